/*
 * Tracks how well single arithmetic facts are known, for one setup of a kind and two operand
 * ranges. Expression texts and drawn operand pairs are both turned into a canonical TFact, with
 * operands ordered for commutative operators. Each fact's answers, in time order, pass through
 * TFactProgress to give Weak, Slow or Mastered, along with a spaced review date. A TMasteryMap
 * counts the states per cell for a small setup, or per class of operand digit counts with a daily
 * mastered share for a large one. PracticeCells picks facts for the next test, and
 * ExpressionOfCell and TextsOfSetup turn cells back into expression texts.
 */
#include "Mastery.h"

#include "Generator.h"
#include "RandomInt.h"
#include "TestKind.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <limits>

namespace {

// The smaller operand goes first, so the two orders of a commutative pair give one fact: 5 and 3
// become {op, 3, 5}.
TFact Unordered(TFactOp op, qint64 a, qint64 b) {
    return a <= b ? TFact{op, a, b} : TFact{op, b, a};
}

// Strips one pair of enclosing parentheses and reports whether it was there, then reads the
// integer with all inner blanks removed, so digit groups such as "1 000" give 1000. Empty text and
// a leading "+" are refused.
std::optional<qint64> ParseOperand(QStringView text, bool* inParentheses) {
    QString s = text.trimmed().toString();
    *inParentheses = s.startsWith(u'(') && s.endsWith(u')');
    if (*inParentheses)
        s = s.mid(1, s.size() - 2);
    s.remove(u' ');
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (!ok || s.isEmpty() || s.startsWith(u'+'))
        return std::nullopt;
    return v;
}

// Review and mastery of one fact, answer by answer.
struct TFactProgress {
    qint64 FluencyMs = 0;
    std::optional<TFactAnswer> Previous;
    TFactStatus Status;

    // Fast means right, with a judged time known and at most FluencyMs: with 3000, a right answer
    // judged at 3000 ms is fast, one at 3001 is not, and one with no judged time never is.
    bool Fast(const TFactAnswer& a) const {
        const std::optional<qint64> ms = a.JudgedMs();
        return a.Right && ms && *ms <= FluencyMs;
    }
    // The state comes from this answer and the one before. A wrong answer, or any answer straight
    // after a wrong one, makes the fact Weak. Two fast right answers on different days make it
    // Mastered. Any other answer makes it Slow, including a first fast answer or a second fast one
    // the same day before mastery.
    void Feed(const TFactAnswer& a) {
        const bool wrong = !a.Right;
        const bool previousWrong = Previous && !Previous->Right;
        const QDate day = a.When.date();
        if (wrong || previousWrong) {
            Status = {TFactState::Weak, -1, {}};
        } else if (Previous && Fast(a) && Fast(*Previous) && Status.State == TFactState::Mastered &&
                   Previous->When.date() == day) {
            // Asked again the same day: it stays mastered, and the review is not moved on.
        } else if (Previous && Fast(a) && Fast(*Previous) && Previous->When.date() != day) {
            if (Status.State != TFactState::Mastered) {
                // Newly mastered: review stage 0, due ReviewDays[0] days after this answer.
                Status = {TFactState::Mastered, 0, day.addDays(ReviewDays[0])};
            } else if (day >= Status.Due) {
                // A review on or after its day moves it on; one before it changes nothing.
                const int stage = std::min(Status.ReviewStage + 1, int(ReviewDays.size()) - 1);
                Status = {TFactState::Mastered, stage, day.addDays(ReviewDays[stage])};
            }
        } else {
            Status = {TFactState::Slow, -1, {}};
        }
        // Set after the status, so the next answer is judged against this one.
        Previous = a;
    }
};

// Counts the cells of the setup's grid that show the fact. A commutative fact with different
// operands can sit at (A, B) and at (B, A), so with both ranges holding 3 and 5, {Plus, 3, 5}
// gives 2 while {Plus, 4, 4} gives 1.
qint64 CellsOfFact(const TMasterySetup& s, const TFact& f) {
    switch (s.Rule) {
    case TFactRule::Addition:
    case TFactRule::Multiplication:
        if (f.A == f.B)
            return s.First.Holds(f.A) && s.Second.Holds(f.B) ? 1 : 0;
        return qint64(s.First.Holds(f.A) && s.Second.Holds(f.B)) +
               qint64(s.First.Holds(f.B) && s.Second.Holds(f.A));
    case TFactRule::AdditionSubtraction:
        if (f.Op == TFactOp::Plus) {
            if (f.A == f.B)
                return s.First.Holds(f.A) && s.Second.Holds(f.B) ? 1 : 0;
            // Under the mixed kind, FactOfDraw writes plus with a negative second operand as a
            // minus, so a plus fact fills a cell only where that cell's second operand is not
            // negative.
            return qint64(s.First.Holds(f.A) && s.Second.Holds(f.B) && f.B >= 0) +
                   qint64(s.First.Holds(f.B) && s.Second.Holds(f.A) && f.A >= 0);
        }
        // a - c is drawn as minus c, or as plus -c.
        return qint64(s.First.Holds(f.A) && s.Second.Holds(f.B)) +
               qint64(f.B > 0 && s.First.Holds(f.A) && s.Second.Holds(-f.B));
    case TFactRule::Subtraction:
    case TFactRule::Division:
        // Order matters here, so the fact fills only its own cell.
        return s.First.Holds(f.A) && s.Second.Holds(f.B) ? 1 : 0;
    case TFactRule::None:
        break;
    }
    return 0;
}

// A cell of the fact, for its size class.
TMasteryCell CellOfFact(const TMasterySetup& s, const TFact& f) {
    // The fact is shown as stored when the ranges hold it; otherwise a mixed-kind minus is shown
    // as plus its opposite, and any other fact with its operands swapped. The minus flag is set
    // only for a mixed-kind minus shown as itself.
    if (s.First.Holds(f.A) && s.Second.Holds(f.B))
        return {f.A, f.B, f.Op == TFactOp::Minus && s.Rule == TFactRule::AdditionSubtraction, f};
    if (s.Rule == TFactRule::AdditionSubtraction && f.Op == TFactOp::Minus)
        return {f.A, -f.B, false, f};
    return {f.B, f.A, false, f};
}

qint64 ClassCells(const TFactRange& r, int digits) {
    qint64 lo = 1;
    for (int i = 1; i < digits; ++i)
        lo *= 10;
    const qint64 hi = lo * 10 - 1;
    // The one-digit class starts at 0, so each half counts 0 once before the correction below.
    const qint64 low = digits == 1 ? 0 : lo;
    auto overlap = [](qint64 a, qint64 b, qint64 c, qint64 d) {
        return std::max<qint64>(0, std::min(b, d) - std::max(a, c) + 1);
    };
    qint64 n = overlap(r.Min, r.Max, low, hi) + overlap(r.Min, r.Max, -hi, -low);
    // 0 lies in both halves of the one-digit class and is drawn only as the whole range.
    if (digits == 1 && r.Min <= 0 && r.Max >= 0)
        n -= r.Min == r.Max ? 1 : 2;
    return n;
}

// The counts of a small setup: each fact once, however many cells show it.
void CountCells(TMasteryMap& map) {
    // Facts with no record count as New through StateOf.
    QSet<TFact> seen;
    for (const TMasteryCell& c : CellsOf(map.Setup))
        if (!seen.contains(c.Fact)) {
            seen.insert(c.Fact);
            ++map.Counts[int(map.StateOf(c.Fact))];
        }
}

} // namespace

// Kinds known to KindFromFileWord map by their test type. Division is recognised by its word
// alone, trimmed and in any case, and every other kind has no fact rule.
TFactRule FactRuleOf(const QString& kindWord) {
    if (const std::optional<TTestType> kind = KindFromFileWord(kindWord)) {
        switch (*kind) {
        case ttAddition:
            return TFactRule::Addition;
        case ttSubtraction:
            return TFactRule::Subtraction;
        case ttMultiplication:
            return TFactRule::Multiplication;
        case ttAdditionSubtraction:
            return TFactRule::AdditionSubtraction;
        default:
            break;
        }
    }
    if (kindWord.trimmed().compare(QLatin1StringView("Division"), Qt::CaseInsensitive) == 0)
        return TFactRule::Division;
    return TFactRule::None;
}

// Hashes the operator and both operands, matching the fields that TFact equality compares, so QSet
// and QHash of facts work.
size_t qHash(const TFact& fact, size_t seed) {
    return qHashMulti(seed, int(fact.Op), fact.A, fact.B);
}

// Reads the text of a two-operand expression back into its fact under the rule, or gives nothing.
// Each operator glyph is searched with a blank on each side, and finding a second operator of any
// kind ends the parse.
std::optional<TFact> FactOfText(TFactRule rule, QStringView text) {
    // The operator stands between blanks; a digit group's blank never has a sign after it.
    static constexpr char kOps[] = {'+', '-', '*', '/'};
    static const std::array<QString, 4> ops = [] {
        std::array<QString, 4> texts;
        for (int i = 0; i < 4; ++i)
            texts[size_t(i)] = u' ' + QString(OperatorGlyph(kOps[i])) + u' ';
        return texts;
    }();
    qsizetype at = -1;
    int which = -1;
    for (int i = 0; i < 4; ++i) {
        const qsizetype p = text.indexOf(ops[size_t(i)]);
        if (p < 0)
            continue;
        if (at >= 0)
            return std::nullopt; // more than two operands
        at = p;
        which = i;
        // The same operator again after this one means more than two operands.
        if (text.indexOf(ops[size_t(i)], p + 3) >= 0)
            return std::nullopt;
    }
    if (at < 0)
        return std::nullopt;
    bool firstParens = false;
    bool secondParens = false;
    const std::optional<qint64> a = ParseOperand(text.first(at), &firstParens);
    const std::optional<qint64> b = ParseOperand(text.sliced(at + 3), &secondParens);
    // The first operand is never in parentheses. The second is in parentheses exactly when it is
    // negative, so a bare negative or a bracketed non-negative second operand is refused.
    if (!a || !b || firstParens || (secondParens && *b >= 0) || (!secondParens && *b < 0))
        return std::nullopt;
    const char op = kOps[which];
    switch (rule) {
    case TFactRule::Addition:
        if (op == '+')
            return Unordered(TFactOp::Plus, *a, *b);
        // Here the second operand is not negative, so a minus under Addition reads as plus its
        // opposite: 9 minus 4 gives {Plus, -4, 9}.
        if (op == '-' && !secondParens)
            return Unordered(TFactOp::Plus, *a, -*b);
        break;
    case TFactRule::Subtraction:
        if (op == '-')
            return TFact{TFactOp::Minus, *a, *b};
        break;
    case TFactRule::Multiplication:
        if (op == '*')
            return Unordered(TFactOp::Times, *a, *b);
        break;
    case TFactRule::AdditionSubtraction:
        if (op == '+')
            return Unordered(TFactOp::Plus, *a, *b);
        if (op == '-')
            return TFact{TFactOp::Minus, *a, *b};
        break;
    case TFactRule::Division:
        // Read back from a file, the dividend may be anything: the one quotient past 64 bits
        // would trap.
        if (op == '/' && *b != 0 && !(*a == std::numeric_limits<qint64>::min() && *b == -1) &&
            *a % *b == 0)
            return TFact{TFactOp::Divide, *a / *b, *b};
        break;
    case TFactRule::None:
        break;
    }
    return std::nullopt;
}

// The fact of a drawn pair under the rule. For the mixed kind without minus, 5 with -3 gives
// {Minus, 5, 3} and 5 with 3 gives {Plus, 3, 5}.
TFact FactOfDraw(TFactRule rule, qint64 first, qint64 second, bool minus) {
    switch (rule) {
    case TFactRule::Addition:
        return Unordered(TFactOp::Plus, first, second);
    case TFactRule::Subtraction:
        return {TFactOp::Minus, first, second};
    case TFactRule::Multiplication:
        return Unordered(TFactOp::Times, first, second);
    case TFactRule::AdditionSubtraction:
        // Plus a negative operand is written as minus its opposite.
        if (minus)
            return {TFactOp::Minus, first, second};
        return second >= 0 ? Unordered(TFactOp::Plus, first, second)
                           : TFact{TFactOp::Minus, first, -second};
    case TFactRule::Division:
        return {TFactOp::Divide, first, second};
    case TFactRule::None:
        break;
    }
    // A rule with no facts gives the default fact.
    return {};
}

// Replays the answers from a fresh state in the order given; MasteryMapOf sorts them by time
// before calling.
TFactStatus FactStatusOf(const QList<TFactAnswer>& answers, qint64 fluencyMs) {
    TFactProgress progress{fluencyMs, std::nullopt, {}};
    for (const TFactAnswer& a : answers)
        progress.Feed(a);
    return progress.Status;
}

// Moves a stored record on by one answer without replaying the others, because its status and last
// answer are all that TFactProgress needs. With keep 3 and three answers stored, the append makes
// four and the oldest is dropped. A negative keep keeps every answer.
void FeedFact(TFactRecord& record, const TFactAnswer& answer, qint64 fluencyMs, qsizetype keep) {
    TFactProgress progress{fluencyMs, std::nullopt, record.Status};
    if (!record.Answers.isEmpty())
        progress.Previous = record.Answers.constLast();
    progress.Feed(answer);
    record.Status = progress.Status;
    record.Answers.append(answer);
    if (keep >= 0 && record.Answers.size() > keep)
        record.Answers.remove(0, record.Answers.size() - keep);
}

qint64 TFactRange::Count() const {
    if (Min > Max)
        return 0;
    if (Min == Max)
        return 1;
    return Max - Min + 1 - (Min <= 0 && Max >= 0 ? 1 : 0);
}

// Walks every integer from Min to Max and keeps those Holds accepts, lowest first.
QList<qint64> TFactRange::Values() const {
    QList<qint64> values;
    for (qint64 v = Min; v <= Max; ++v)
        if (Holds(v))
            values.append(v);
    return values;
}

// One cell per pair of counted operands, and twice that for the mixed kind, which draws each pair
// as a plus and as a minus: ranges of 9 and 9 values give 81, or 162 when mixed.
qint64 TMasterySetup::CellCount() const {
    const qint64 pairs = First.Count() * Second.Count();
    return Rule == TFactRule::AdditionSubtraction ? pairs * 2 : pairs;
}

bool TMasterySetup::Holds(const TFact& fact) const {
    return CellsOfFact(*this, fact) > 0;
}

// A setup needs a kind with a fact rule and exactly two operand ranges, and it must have at least
// one cell, so an empty range gives none.
std::optional<TMasterySetup> MasterySetupOf(const QString& kindWord,
                                            const QList<std::pair<qint64, qint64>>& ranges) {
    const TFactRule rule = FactRuleOf(kindWord);
    if (rule == TFactRule::None || ranges.size() != 2)
        return std::nullopt;
    TMasterySetup s{
        kindWord, rule, {ranges[0].first, ranges[0].second}, {ranges[1].first, ranges[1].second}};
    if (s.CellCount() == 0)
        return std::nullopt;
    return s;
}

// Lists the grid row by row, over First and then Second. For the mixed kind each pair gives a plus
// cell and then a minus cell; a setup that is not Small() gives no cells.
QList<TMasteryCell> CellsOf(const TMasterySetup& setup) {
    QList<TMasteryCell> cells;
    if (!setup.Small())
        return cells;
    const QList<qint64> seconds = setup.Second.Values();
    for (const qint64 a : setup.First.Values())
        for (const qint64 b : seconds) {
            cells.append({a, b, false, FactOfDraw(setup.Rule, a, b, false)});
            if (setup.Rule == TFactRule::AdditionSubtraction)
                cells.append({a, b, true, FactOfDraw(setup.Rule, a, b, true)});
        }
    return cells;
}

// Counts the digits of the magnitude, ignoring the sign: -120 has 3 and 0 has 1.
int DigitCount(qint64 v) {
    int digits = 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10)
        ++digits;
    return digits;
}

// A fact with no record is New.
TFactState TMasteryMap::StateOf(const TFact& fact) const {
    const auto it = Facts.constFind(fact);
    return it == Facts.cend() ? TFactState::New : it->Status.State;
}

// The pointer points into Facts and is valid only while the map is not changed.
const TFactRecord* TMasteryMap::RecordOf(const TFact& fact) const {
    const auto it = Facts.constFind(fact);
    return it == Facts.cend() ? nullptr : &*it;
}

namespace {

// A large setup is counted in pairs of operands, per size class.
void CountClasses(TMasteryMap& map) {
    // Every cell of every class up to eight digits per operand first counts as New. Each recorded
    // fact then moves its cells from New to its own state, in the class of the cell CellOfFact
    // shows it in, and the map's totals add up the classes.
    const TMasterySetup& setup = map.Setup;
    QHash<std::pair<int, int>, qsizetype> classIndex;
    // Classes are made on first use, and the hash keeps each pair of digit counts at one index in
    // map.Classes.
    auto classOf = [&](int d1, int d2) -> TSizeClassCounts& {
        const auto key = std::pair(d1, d2);
        auto it = classIndex.constFind(key);
        if (it == classIndex.cend()) {
            it = classIndex.insert(key, map.Classes.size());
            map.Classes.append(TSizeClassCounts{{d1, d2}, {}});
        }
        return map.Classes[*it];
    };
    const int mult = setup.Rule == TFactRule::AdditionSubtraction ? 2 : 1;
    for (int d1 = 1; d1 <= 8; ++d1)
        for (int d2 = 1; d2 <= 8; ++d2) {
            const qint64 n = ClassCells(setup.First, d1) * ClassCells(setup.Second, d2) * mult;
            if (n > 0)
                classOf(d1, d2).Counts[int(TFactState::New)] += n;
        }
    for (auto it = map.Facts.cbegin(); it != map.Facts.cend(); ++it) {
        const qint64 cells = CellsOfFact(setup, it.key());
        const TMasteryCell c = CellOfFact(setup, it.key());
        TSizeClassCounts& cls = classOf(DigitCount(c.First), DigitCount(c.Second));
        cls.Counts[int(TFactState::New)] -= cells;
        cls.Counts[int(it->Status.State)] += cells;
    }
    // Sorted by digit counts, so the list reads in size order whatever the order of the records.
    std::sort(map.Classes.begin(), map.Classes.end(), [](const auto& x, const auto& y) {
        return std::pair(x.Class.FirstDigits, x.Class.SecondDigits) <
               std::pair(y.Class.FirstDigits, y.Class.SecondDigits);
    });
    for (const TSizeClassCounts& c : std::as_const(map.Classes))
        for (int s = 0; s < FactStateCount; ++s)
            map.Counts[s] += c.Counts[s];
}

// The share at the end of each day with a change; the history keeps only the changes, so a
// day on which nothing changed has no point of its own.
void MasteredOverTimeOf(TMasteryMap& map, QList<TFactChange> changes) {
    // Each change moves the mastered count by the fact's cells: with 200 cells, a first day on
    // which facts worth 3 cells became mastered and 1 lost it gives the point 2 / 200 = 0.01.
    const TMasterySetup& setup = map.Setup;
    // A stable sort, so changes at the same moment keep the order they were given in.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TFactChange& x, const TFactChange& y) { return x.When < y.When; });
    const double total = double(setup.CellCount());
    qint64 mastered = 0;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const TFactChange& c = changes.at(i);
        // Changes of facts outside the setup are skipped.
        if (!setup.Holds(c.Fact))
            continue;
        mastered += (c.Mastered ? 1 : -1) * CellsOfFact(setup, c.Fact);
        const QDate day = c.When.date();
        // A point is written after the last change of each day.
        if (i + 1 == changes.size() || changes.at(i + 1).When.date() != day)
            map.MasteredOverTime.append({day, double(mastered) / total});
    }
}

} // namespace

// Builds the map from records that already carry their status, such as those FeedFact keeps, so no
// answers are replayed. Facts outside the setup or with no answers are left out, and the records
// are taken by value so that each kept one can be moved in.
TMasteryMap MasteryMapOfRecords(const TMasterySetup& setup, QHash<TFact, TFactRecord> records,
                                const QDate& today, const QList<TFactChange>& changes) {
    TMasteryMap map;
    map.Setup = setup;
    map.Today = today;
    for (auto it = records.begin(); it != records.end(); ++it)
        if (setup.Holds(it.key()) && !it->Answers.isEmpty())
            map.Facts.insert(it.key(), std::move(it.value()));
    if (setup.Small()) {
        CountCells(map);
        return map;
    }
    CountClasses(map);
    MasteredOverTimeOf(map, changes);
    return map;
}

// Builds the map from raw answers. Each fact's answers are sorted by time, with equal times
// keeping their order, and replayed for its status. For a large setup they are replayed again to
// find each move into or out of Mastered for the chart.
TMasteryMap MasteryMapOf(const TMasterySetup& setup, QHash<TFact, QList<TFactAnswer>> answers,
                         qint64 fluencyMs, const QDate& today) {
    TMasteryMap map;
    map.Setup = setup;
    map.Today = today;
    map.Facts.reserve(answers.size());
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        if (!setup.Holds(it.key()) || it->isEmpty())
            continue;
        QList<TFactAnswer>& list = it.value();
        std::stable_sort(list.begin(), list.end(), [](const TFactAnswer& x, const TFactAnswer& y) {
            return x.When < y.When;
        });
        map.Facts.insert(it.key(), TFactRecord{list, FactStatusOf(list, fluencyMs)});
    }
    if (setup.Small()) {
        CountCells(map);
        return map;
    }
    CountClasses(map);
    QList<TFactChange> changes;
    for (auto it = map.Facts.cbegin(); it != map.Facts.cend(); ++it) {
        TFactProgress p{fluencyMs, std::nullopt, {}};
        for (const TFactAnswer& a : it->Answers) {
            const bool was = p.Status.State == TFactState::Mastered;
            p.Feed(a);
            const bool is = p.Status.State == TFactState::Mastered;
            if (was != is)
                changes.append({it.key(), a.When, is});
        }
    }
    MasteredOverTimeOf(map, std::move(changes));
    return map;
}

// Chooses up to count cells in order of need: Weak facts, then Slow ones, each answered longest
// ago first, then facts never asked, then facts due by Today, earliest due first. Each group only
// fills what the earlier groups leave.
QList<TMasteryCell> PracticeCells(const TMasteryMap& map, int count) {
    QList<TMasteryCell> chosen;
    if (count <= 0)
        return chosen;
    const TMasterySetup& setup = map.Setup;
    QSet<TFact> taken;
    auto lastAnswer = [&map](const TFact& f) {
        const TFactRecord* r = map.RecordOf(f);
        return r && !r->Answers.isEmpty() ? r->Answers.constLast().When : QDateTime();
    };
    // The facts with answers, per group, answered longest ago first.
    for (const TFactState group : {TFactState::Weak, TFactState::Slow}) {
        QList<TFact> facts;
        for (auto it = map.Facts.cbegin(); it != map.Facts.cend(); ++it)
            if (it->Status.State == group)
                facts.append(it.key());
        std::sort(facts.begin(), facts.end(), [&](const TFact& x, const TFact& y) {
            const QDateTime lx = lastAnswer(x), ly = lastAnswer(y);
            if (lx != ly)
                return lx < ly;
            // Equal times are ordered by operator and operands, so the choice never depends on
            // hash order.
            return std::tuple(int(x.Op), x.A, x.B) < std::tuple(int(y.Op), y.A, y.B);
        });
        for (const TFact& f : facts) {
            if (chosen.size() >= count)
                return chosen;
            chosen.append(CellOfFact(setup, f));
            taken.insert(f);
        }
    }
    if (setup.Small()) {
        // New facts are taken in grid order, skipping facts with a record and any already chosen
        // through their other cell.
        for (const TMasteryCell& c : CellsOf(setup)) {
            if (chosen.size() >= count)
                return chosen;
            if (!taken.contains(c.Fact) && !map.Facts.contains(c.Fact)) {
                chosen.append(c);
                taken.insert(c.Fact);
            }
        }
    } else {
        // Drawn as a test draws them; a few misses on asked facts are allowed for.
        const qint64 newCount = map.Counts[int(TFactState::New)];
        // At most 20 draws per wanted cell, so count 5 makes at most 100 draws; when no cell is
        // New, nothing is drawn.
        for (int tries = 0; tries < count * 20 && chosen.size() < count && newCount > 0; ++tries) {
            auto draw = [](const TFactRange& r) -> qint64 {
                return RandomInt(std::int32_t(r.Min), std::int32_t(r.Max),
                                 std::numeric_limits<std::int32_t>::max(), false, 20);
            };
            const qint64 a = draw(setup.First);
            const qint64 b = draw(setup.Second);
            // A draw equal to the int32 maximum, the value passed as RandomInt's third argument,
            // is skipped.
            if (a == std::numeric_limits<std::int32_t>::max() ||
                b == std::numeric_limits<std::int32_t>::max())
                continue;
            const bool minus =
                setup.Rule == TFactRule::AdditionSubtraction && RandomInt(1, 2, -1, false, 20) == 2;
            const TFact f = FactOfDraw(setup.Rule, a, b, minus);
            // A fact already asked or already chosen is a miss and uses up a try.
            if (taken.contains(f) || map.Facts.contains(f))
                continue;
            chosen.append({a, b, minus, f});
            taken.insert(f);
        }
    }
    QList<TFact> due;
    for (auto it = map.Facts.cbegin(); it != map.Facts.cend(); ++it)
        if (it->Status.DueOn(map.Today))
            due.append(it.key());
    // Due facts are ordered by due day, then by their operands.
    std::sort(due.begin(), due.end(), [&map](const TFact& x, const TFact& y) {
        return std::pair(map.Facts.value(x).Status.Due, std::tuple(x.A, x.B)) <
               std::pair(map.Facts.value(y).Status.Due, std::tuple(y.A, y.B));
    });
    for (const TFact& f : due) {
        if (chosen.size() >= count)
            break;
        chosen.append(CellOfFact(setup, f));
    }
    return chosen;
}

// Writes a cell as the expression a test of the kind would show, by calling GenerateExpression
// with two ranges that each hold only one of the cell's operands. It gives nothing for an unknown
// kind word or a failed generation.
std::optional<TNumoraExpression> ExpressionOfCell(const TMasterySetup& setup,
                                                  const TMasteryCell& cell) {
    std::optional<TTestType> kind = KindFromFileWord(setup.Kind);
    if (!kind)
        return std::nullopt;
    // The mixed kind draws its operator; the kind of that operator writes the same text.
    if (setup.Rule == TFactRule::AdditionSubtraction)
        kind = cell.Minus ? ttSubtraction : ttAddition;
    const auto one = [](qint64 v) {
        return TNumoraGeneratorNumberDef{std::int32_t(v), std::int32_t(v), false, true};
    };
    TNumoraExpression e;
    if (!GenerateExpression({one(cell.First), one(cell.Second)}, *kind, e))
        return std::nullopt;
    return e;
}

// Lists every distinct text a test of the setup can show: each cell, its swap for commutative
// kinds, and for a mixed minus cell with a positive second operand, plus its opposite. seen drops
// repeats, such as the swap of a cell whose two operands are equal. The list is empty for an
// unknown kind or a setup that is not Small().
QStringList TextsOfSetup(const TMasterySetup& setup) {
    QStringList texts;
    if (!KindFromFileWord(setup.Kind))
        return texts;
    QSet<QString> seen;
    auto add = [&](const TMasteryCell& c) {
        if (const std::optional<TNumoraExpression> e = ExpressionOfCell(setup, c))
            if (!seen.contains(e->Expression)) {
                seen.insert(e->Expression);
                texts.append(e->Expression);
            }
    };
    const bool unordered = setup.Rule == TFactRule::Addition ||
                           setup.Rule == TFactRule::Multiplication ||
                           setup.Rule == TFactRule::AdditionSubtraction;
    for (const TMasteryCell& c : CellsOf(setup)) {
        add(c);
        if (unordered && !c.Minus)
            add({c.Second, c.First, false, c.Fact});
        // a - c is also drawn as a plus -c.
        if (setup.Rule == TFactRule::AdditionSubtraction && c.Minus && c.Second > 0)
            add({c.First, -c.Second, false, c.Fact});
    }
    return texts;
}

// Lists every text that reads back to the fact. It builds one-cell setups for (A, B), (B, A) and
// (A, -B), takes their texts, and keeps only those that FactOfText turns into this same fact.
QStringList TextsOfFact(const QString& kindWord, const TFact& fact) {
    const TFactRule rule = FactRuleOf(kindWord);
    QStringList texts;
    auto add = [&](qint64 first, qint64 second) {
        if (const std::optional<TMasterySetup> s =
                MasterySetupOf(kindWord, {{first, first}, {second, second}}))
            for (const QString& t : TextsOfSetup(*s))
                if (FactOfText(rule, t) == fact && !texts.contains(t))
                    texts.append(t);
    };
    add(fact.A, fact.B);
    add(fact.B, fact.A);
    // -B cannot be formed for the smallest qint64, so that candidate is skipped.
    if (fact.B != std::numeric_limits<qint64>::min())
        add(fact.A, -fact.B);
    return texts;
}
