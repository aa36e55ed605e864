/*
 * Makes large, repeatable practice histories and caches them on disk by size, generator version,
 * seed and month. One seeded TRandom drives everything. TMaker spreads the tests asked for over
 * days and picks a setup from Plans by how far through the history the day lies. Draw builds
 * expressions through the mastery cells or the engine, and Answered simulates times and mistakes
 * that shrink with practice. Tests go to THistory::StoreBatch in batches of 500, then the facts
 * are folded once. CachedHistoryFixture builds a file beside the final one and renames it into
 * place, and CopiedHistoryFixture gives a caller its own copy.
 */
#include "HistoryFixture.h"

#include "Generator.h"
#include "History.h"
#include "RandomInt.h"
#include "StoredTest.h"
#include "TestKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// splitmix64: the same numbers from a seed with every compiler and library, unlike <random>'s
// distributions.
class TRandom {
public:
    explicit TRandom(quint64 seed) : FState(seed) {}
    quint64 Next() {
        quint64 z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits of a draw, scaled into [0, 1): as many bits as a double holds exactly.
    double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }
    qint64 Between(qint64 low, qint64 high) {
        // Both ends are included, so Between(5, 14) gives one of 10 values.
        return low + qint64(Next() % quint64(high - low + 1));
    }
    bool Chance(double p) { return Uniform() < p; }
    double Normal() {
        // Box–Muller. u1 is taken from (0, 1], so the logarithm never sees 0.
        const double u1 = 1.0 - Uniform();
        const double u2 = Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }
    // exp of a normal with mean 0 has median 1, so LogNormal(1500, 0.33) falls below 1500 half the
    // time.
    double LogNormal(double median, double sigma) { return median * std::exp(sigma * Normal()); }
    // Walks the running sum of the weights, which need not add up to 1. With weights 4, 6 and 2, a
    // point at 0.45 of the total (5.4) passes the first weight, leaving 1.4, and falls in the
    // second. The last entry catches a point left at the total by rounding. The list must not be
    // empty.
    template <typename T> const T& Pick(const QList<std::pair<T, double>>& weighted) {
        double total = 0;
        for (const auto& w : weighted)
            total += w.second;
        double at = Uniform() * total;
        for (const auto& w : weighted) {
            if (at < w.second)
                return w.first;
            at -= w.second;
        }
        return weighted.constLast().first;
    }

private:
    quint64 FState;
};

// One step of the generator used as a hash, for seeds and for the per-fact hardness.
quint64 Mix(quint64 v) {
    return TRandom(v).Next();
}

// A setup the user practises, with its share of the tests while it is in use: from and to are
// parts of the whole span, so a shorter history still goes through most of them.
struct TPlan {
    TTestType Type;
    QList<std::pair<qint64, qint64>> Ranges;
    double Weight;
    double From;
    double To;
};

// Each row gives the kind, the operand ranges, the weight and the span of the history when the
// setup is used, from 0 (first day) to 1 (last). For example, the 1..10 additions appear only in
// the first 30% of days.
const QList<TPlan>& Plans() {
    static const QList<TPlan> plans = {
        {ttAddition, {{1, 10}, {1, 10}}, 4, 0.0, 0.3},
        {ttAddition, {{1, 20}, {1, 20}}, 6, 0.0, 0.8},
        {ttAddition, {{10, 99}, {10, 99}}, 2, 0.3, 1.0},
        {ttSubtraction, {{1, 20}, {1, 20}}, 4, 0.0, 0.7},
        {ttSubtraction, {{10, 99}, {1, 9}}, 2, 0.4, 1.0},
        {ttSubtraction, {{1, 100}, {1, 100}}, 1, 0.6, 1.0},
        {ttMultiplication, {{2, 9}, {2, 9}}, 14, 0.0, 1.0},
        {ttMultiplication, {{1, 10}, {1, 10}}, 4, 0.0, 0.5},
        {ttMultiplication, {{2, 12}, {2, 12}}, 6, 0.2, 1.0},
        {ttMultiplication, {{1, 20}, {1, 20}}, 4, 0.4, 1.0},
        {ttMultiplication, {{11, 99}, {2, 9}}, 3, 0.45, 1.0},
        {ttMultiplication, {{2, 99}, {2, 99}}, 4, 0.5, 1.0},
        {ttDivision, {{2, 9}, {2, 9}}, 5, 0.15, 1.0},
        {ttDivision, {{2, 12}, {2, 12}}, 3, 0.4, 1.0},
        {ttDivision, {{2, 20}, {2, 9}}, 1.5, 0.6, 1.0},
        {ttAdditionSubtraction, {{1, 20}, {1, 20}}, 4, 0.1, 1.0},
        {ttAdditionSubtraction, {{1, 50}, {1, 50}}, 2, 0.5, 1.0},
        {ttAddition, {{1, 20}, {1, 20}, {1, 20}}, 1.5, 0.3, 1.0},
        {ttAdditionSubtraction, {{1, 50}, {1, 50}, {1, 50}}, 1, 0.6, 1.0},
        {ttMultiplication, {{2, 9}, {2, 9}, {2, 9}}, 1, 0.5, 1.0},
        {ttDivision, {{2, 9}, {2, 9}, {2, 9}}, 0.5, 0.7, 1.0},
    };
    return plans;
}

// A plan made ready to draw from. Kind is the stored kind word, RangesText the stored ranges, and
// From, To and Weight are copied from the plan.
struct TSetup {
    TTestType Type = ttAddition;
    QString Kind;
    QList<std::pair<qint64, qint64>> Ranges;
    QString RangesText;
    std::optional<TMasterySetup> Mastery; // two operands only
    double Weight = 0;
    double From = 0;
    double To = 1;
    int Done = 0; // tests so far: practice makes faster and surer
};

TSetup SetupOf(TTestType type, const QList<std::pair<qint64, qint64>>& ranges) {
    TSetup s;
    s.Type = type;
    s.Kind = QString::fromLatin1(KindOf(type).FileWord);
    s.Ranges = ranges;
    s.RangesText = HistoryRangesText(ranges);
    // Only two-operand setups get a mastery setup. Longer ones are drawn by the engine in Draw.
    if (ranges.size() == 2)
        s.Mastery = MasterySetupOf(s.Kind, ranges);
    return s;
}

// One expression as shown, with what the user makes of it.
struct TDrawn {
    QString Expression;
    QString Valid;
    qint64 ValidValue = 0;
    qint64 Step = 1;     // a neighbouring fact lies this far off
    double MedianMs = 0; // of this user's time to Enter, before practice
    double Mistake = 0;  // chance of a wrong answer, before practice
};

// Some facts are harder than others, the same ones throughout the history.
double Hardness(TTestType type, qint64 a, qint64 b) {
    // Hashes the kind and both operands into u in [0, 1) and returns a factor from 0.85 up to just
    // under 1.45. Cubing u keeps most facts near 0.85 and makes few much harder. Addition and
    // multiplication sort their operands first, so 3 + 7 and 7 + 3 share one factor.
    const bool unordered = type == ttAddition || type == ttMultiplication;
    if (unordered && a > b)
        std::swap(a, b);
    const double u =
        double(Mix(quint64(type) << 48 ^ quint64(a) << 24 ^ quint64(b)) >> 11) * 0x1.0p-53;
    return 0.85 + 0.6 * u * u * u;
}

// The median time of one step of a calculation, growing with its operands.
double StepMs(TTestType type, qint64 a, qint64 b) {
    // The time grows as a power below 1 of the operands' size. Adding 30 and 40 gives 1100 ×
    // 7^0.38 ≈ 1100 × 2.09 ≈ 2300 ms before hardness. Facts with 1 or 10, and for multiplication
    // and division also 2 or less or 11, take 70% of that.
    a = std::abs(a);
    b = std::abs(b);
    double ms = 0;
    bool easy = false;
    switch (type) {
    case ttAddition:
        ms = 1100 * std::pow(std::max(1.0, double(a + b) / 10), 0.38);
        easy = a == 1 || b == 1 || a == 10 || b == 10;
        break;
    case ttSubtraction:
    case ttAdditionSubtraction:
        ms = 1300 * std::pow(std::max(1.0, double(std::max(a, b)) / 10), 0.38);
        easy = a == 1 || b == 1 || a == 10 || b == 10;
        break;
    case ttMultiplication:
    case ttDivision:
        ms = 1800 * std::pow(std::max(1.0, double(a * b) / 20), 0.35) +
             (type == ttDivision ? 400 : 0);
        easy = a <= 2 || b <= 2 || a == 10 || b == 10 || a == 11 || b == 11;
        break;
    }
    return (easy ? 0.7 : 1.0) * ms * Hardness(type, a, b);
}

// Draws one operand per range. Two-operand setups go through the mastery cell, so the expression
// is the fact that cell stands for. Other setups go through the engine's generator, seeded from
// this TRandom. Returns false only when no expression comes out; otherwise it fills d with the
// text, the result, the median time and the mistake chance.
bool Draw(const TSetup& s, TRandom& r, TDrawn& d) {
    QList<qint64> ops;
    for (const auto& [min, max] : s.Ranges)
        ops.append(r.Between(min, max));
    std::optional<TNumoraExpression> e;
    if (s.Mastery) {
        const bool minus = s.Type == ttAdditionSubtraction && r.Chance(0.5);
        e = ExpressionOfCell(*s.Mastery,
                             TMasteryCell{ops[0], ops[1], minus,
                                          FactOfDraw(s.Mastery->Rule, ops[0], ops[1], minus)});
    } else {
        // The engine draws the mixed kind's operators itself.
        QList<TNumoraGeneratorNumberDef> defs;
        for (const qint64 v : ops)
            defs.append({std::int32_t(v), std::int32_t(v), false, true});
        TRandomSource source(std::uint32_t(r.Next()));
        e.emplace();
        if (!GenerateExpression(defs, s.Type, source, *e))
            e.reset();
    }
    if (!e)
        return false;
    d.Expression = e->Expression;
    d.Valid = e->ValidResult.ToString();
    d.ValidValue = d.Valid.toLongLong();
    // In a times table a neighbouring fact is off by the last factor: 7 × 8 = 56, off by 8, is 48,
    // the answer to 6 × 8. Other kinds use 1.
    d.Step = s.Type == ttMultiplication ? std::max<qint64>(1, ops.constLast()) : 1;
    // A longer calculation is a chain of steps on the running value.
    qint64 running = ops[0];
    double ms = 0;
    for (qsizetype i = 1; i < ops.size(); ++i) {
        // Each step after the first costs 90% of its time, and the running value feeds the next
        // step. So 3 × 4 × 5 costs StepMs(3, 4) plus 0.9 × StepMs(12, 5). Division carries on with
        // the latest operand.
        ms += StepMs(s.Type, running, ops[i]) * (i > 1 ? 0.9 : 1.0);
        running = s.Type == ttMultiplication ? running * ops[i]
                  : s.Type == ttDivision     ? ops[i]
                                             : running + ops[i];
    }
    d.MedianMs = ms;
    // The mistake chance grows with the time and is capped at 18%. 1500 ms gives 4%, and 6000 ms
    // gives 0.04 × 4^0.8 ≈ 12.1%.
    d.Mistake = std::min(0.18, 0.04 * std::pow(ms / 1500, 0.8));
    return true;
}

// The usual slips: 30% off by one, 20% off by ten, 30% off by Step, and the rest off by up to 9
// either way. Only that last case can hit the right value, and such a draw is made again.
qint64 WrongValue(const TDrawn& d, TRandom& r) {
    for (;;) {
        const double u = r.Uniform();
        const qint64 sign = r.Chance(0.5) ? 1 : -1;
        qint64 w = 0;
        if (u < 0.3)
            w = d.ValidValue + sign;
        else if (u < 0.5)
            w = d.ValidValue + 10 * sign;
        else if (u < 0.8)
            w = d.ValidValue + d.Step * sign;
        else
            w = d.ValidValue + r.Between(-9, 9);
        if (w != d.ValidValue)
            return w;
    }
}

// How the user is on one day: practice with the setup and the day's form.
struct TMood {
    double Speed = 1;     // times the median
    double Care = 1;      // times the chance of a mistake
    bool FirstKey = true; // a program from before the thinking time kept none
};

// Practice brings Speed down from 1.32 × form towards 0.82 × form, and Care from 1.35 towards
// 0.75. After 120 tests, Speed is form × (0.82 + 0.5/e) ≈ 1.00 × form.
TMood MoodOf(const TSetup& s, double dayForm, bool firstKey) {
    return {dayForm * (0.82 + 0.5 * std::exp(-s.Done / 120.0)),
            0.75 + 0.6 * std::exp(-s.Done / 150.0), firstKey};
}

THistoryAnswer Answered(const TDrawn& d, int position, const TMood& m, double careTimes,
                        TRandom& r) {
    THistoryAnswer a;
    a.Position = position;
    a.Expression = d.Expression;
    a.ValidResult = d.Valid;
    // careTimes of 0.5 halves the mistake chance on a retry.
    const bool right = !r.Chance(d.Mistake * m.Care * careTimes);
    const qint64 typed = right ? d.ValidValue : WrongValue(d, r);
    a.UserResult = QString::number(typed);
    a.Correct = right;
    // Spread around the day's median, with wrong answers 20% slower, then held between 350 ms and
    // 2 minutes.
    const double ms = r.LogNormal(d.MedianMs * m.Speed, 0.33) * (right ? 1.0 : 1.2);
    a.TimeMs = std::clamp<qint64>(qint64(ms), 350, 120000);
    // In 1% of answers the first-key time stays unset even when kept. The typing time grows with
    // the digits typed. If the time left after typing is under 120 ms, 60% of the answer time is
    // used instead: TimeMs 500 with typing 400 leaves 100, so 300 is stored.
    if (m.FirstKey && !r.Chance(0.01)) {
        const qint64 typing = qint64(r.LogNormal(200 + 160 * double(a.UserResult->size()), 0.25));
        a.FirstKeyMs = *a.TimeMs - typing >= 120 ? *a.TimeMs - typing : *a.TimeMs * 6 / 10;
    }
    return a;
}

// The user result, correctness and times stay unset.
THistoryAnswer Unanswered(const TDrawn& d, int position) {
    THistoryAnswer a;
    a.Position = position;
    a.Expression = d.Expression;
    a.ValidResult = d.Valid;
    return a;
}

// Fills only what the setup and start fix. Answers, counts and times are added by the caller.
THistoryTest TestOf(const TSetup& s, const QDateTime& startedAt) {
    THistoryTest t;
    t.StartedAt = startedAt;
    t.Kind = s.Kind;
    t.Operands = int(s.Ranges.size());
    t.Ranges = s.RangesText;
    return t;
}

// Summer time from the last Sunday of March to the last Sunday of October, as in much of
// Europe: the offset of the user's clock on that day.
int OffsetOn(const QDate& day) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so % 7 steps back 0 days from a Sunday and n
    // days from weekday n. A month ending on a Wednesday steps back 3 days. The March change day
    // already counts as summer, and the October one as winter.
    const auto lastSunday = [&](int month) {
        const QDate end(day.year(), month, QDate(day.year(), month, 1).daysInMonth());
        return end.addDays(-(end.dayOfWeek() % 7));
    };
    return day >= lastSunday(3) && day < lastSunday(10) ? 7200 : 3600;
}

// Turns the parameters into stored tests. Run walks the days in order, MakeTest builds each test
// at the cursor in time order, and Store writes them in batches. FRandom is the only source of
// chance, so one seed and size always give the same sequence of draws.
class TMaker {
public:
    // The seed is mixed with the number of tests, so histories of different sizes differ under one
    // seed. Without a LastDay the history ends today.
    explicit TMaker(const THistoryFixtureParams& p)
        : FParams(p), FRandom(Mix(p.Seed) ^ quint64(p.Tests)),
          FLastDay(p.LastDay.isValid() ? p.LastDay : QDate::currentDate()) {
        for (const TPlan& plan : Plans()) {
            TSetup s = SetupOf(plan.Type, plan.Ranges);
            s.Weight = plan.Weight;
            s.From = plan.From;
            s.To = plan.To;
            FSetups.append(s);
        }
    }

    bool Run(THistory& history, QString* error);

private:
    QList<int> TestsPerDay(int days);
    TSetup& ChooseSetup(double when);
    int ChooseCount(const TSetup& s);
    // One test started at the cursor; the cursor moves on past it and its results.
    bool MakeTest(TSetup& s, QDateTime& cursor, double dayForm, bool firstKey, THistoryTest& t);
    bool Store(THistory& history, bool last, QString* error);

    THistoryFixtureParams FParams;
    TRandom FRandom;
    QDate FLastDay;
    QList<TSetup> FSetups;
    // Tests made but not yet written. Store empties it.
    QList<THistoryTest> FBatch;
    // The id the next test is counted to get, starting at 1 in a new file, as MakeHistoryFixture
    // checks. A retry names the test it repeats by this id.
    qint64 FNextId = 1;
    // The wrong and unanswered expressions of the test just done, for a retry.
    QList<TDrawn> FMissed;
    qint64 FMissedOf = 0;
    // Compared by address. FSetups is filled only in the constructor, so the pointers into it stay
    // valid.
    const TSetup* FMissedSetup = nullptr;
};

// Gives each day a weight, zero for holidays and missed days, and splits FParams.Tests by weight.
// Each day takes the whole part of its share, and the rest go one by one to the days with the
// largest fractions, so the counts add up to exactly Tests. Shares of 2.6, 1.3 and 1.1 out of 5
// give 2, 1 and 1, and the one left over goes to the first day.
QList<int> TMaker::TestsPerDay(int days) {
    const QDate first = FLastDay.addDays(-(days - 1));
    QList<double> weight(days, 0.0);
    int away = 0;
    for (int d = 0; d < days; ++d) {
        if (away > 0) {
            --away;
            continue;
        }
        // A holiday about twice a year, and single days missed.
        if (FRandom.Chance(2.0 / 365)) {
            away = int(FRandom.Between(5, 14));
            continue;
        }
        if (FRandom.Chance(0.1))
            continue;
        double w = std::min(3.0, FRandom.LogNormal(1, 0.4));
        if (first.addDays(d).dayOfWeek() >= Qt::Saturday)
            w *= 1.3;
        if (FRandom.Chance(0.04))
            w *= 2.2;
        weight[d] = w;
    }
    // The history ends with a day of tests: its newest day is the one asked about.
    weight[days - 1] = std::max(weight[days - 1], 1.0);
    // The last day's weight of at least 1 keeps total above zero for the division below.
    double total = 0;
    for (const double w : std::as_const(weight))
        total += w;
    QList<int> counts(days, 0);
    QList<std::pair<double, int>> rest;
    int given = 0;
    for (int d = 0; d < days; ++d) {
        const double share = FParams.Tests * weight[d] / total;
        counts[d] = int(share);
        given += counts[d];
        rest.append({share - counts[d], d});
    }
    // stable_sort keeps earlier days first among equal fractions, so the split depends on the seed
    // alone.
    std::stable_sort(rest.begin(), rest.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    for (qsizetype i = 0; given < FParams.Tests; ++i, ++given)
        ++counts[rest[i % rest.size()].second];
    return counts;
}

// Only setups whose span holds when take part. The 2..9 multiplication plan spans 0 to 1, so Pick
// never gets an empty list.
TSetup& TMaker::ChooseSetup(double when) {
    QList<std::pair<int, double>> weighted;
    for (qsizetype i = 0; i < FSetups.size(); ++i)
        if (when >= FSetups[i].From && when <= FSetups[i].To)
            weighted.append({int(i), FSetups[i].Weight});
    return FSetups[FRandom.Pick(weighted)];
}

// Picks a test length by weight. Small mastery setups favour 20 and allow up to 100, larger ones
// stop at 30, and setups without mastery, those of three operands, favour 10.
int TMaker::ChooseCount(const TSetup& s) {
    static const QList<std::pair<int, double>> small = {{10, 16}, {15, 2},  {20, 30}, {25, 14},
                                                        {30, 18}, {50, 13}, {100, 7}};
    static const QList<std::pair<int, double>> large = {{10, 30}, {20, 40}, {25, 15}, {30, 15}};
    static const QList<std::pair<int, double>> longer = {{10, 45}, {20, 40}, {30, 15}};
    if (!s.Mastery)
        return FRandom.Pick(longer);
    return FRandom.Pick(s.Mastery->Small() ? small : large);
}

bool TMaker::MakeTest(TSetup& s, QDateTime& cursor, double dayForm, bool firstKey,
                      THistoryTest& t) {
    t = TestOf(s, cursor);
    const TMood mood = MoodOf(s, dayForm, firstKey);
    QList<TDrawn> drawn;
    qint64 shownMs = 0;
    // A retry follows only a test of the same setup that left expressions missed, one time in
    // four. Run clears FMissed at each day and session, so a retry never reaches past its session.
    const bool retry = !FMissed.isEmpty() && FMissedSetup == &s && FRandom.Chance(0.25);
    if (retry) {
        // The wrong and unanswered expressions asked again, now mostly right.
        t.RetryOf = FMissedOf;
        drawn = FMissed;
        for (qsizetype i = 0; i < drawn.size(); ++i)
            t.Answers.append(Answered(drawn[i], int(i) + 1, mood, 0.5, FRandom));
    } else if (s.Mastery && s.Mastery->Small() && FRandom.Chance(0.06)) {
        // Timed: answered until the time is up; the expression then on screen stays open.
        const int limit = FRandom.Pick(QList<std::pair<int, double>>{{60, 5}, {120, 3}, {300, 2}});
        t.TimeLimitS = limit;
        qint64 elapsed = 0;
        // Up to 1000 draws. The answer that would reach the limit is stored unanswered and ends
        // the test.
        for (int p = 1; p <= 1000; ++p) {
            TDrawn d;
            if (!Draw(s, FRandom, d))
                return false;
            drawn.append(d);
            THistoryAnswer a = Answered(d, p, mood, 1.0, FRandom);
            if (elapsed + *a.TimeMs >= limit * 1000LL) {
                t.Answers.append(Unanswered(d, p));
                break;
            }
            elapsed += *a.TimeMs;
            t.Answers.append(a);
        }
    } else {
        const int count = ChooseCount(s);
        // Now and then stopped part way: the rest of the rows stay unanswered.
        const int stopAt =
            count > 1 && FRandom.Chance(0.03) ? int(FRandom.Between(1, count - 1)) : count;
        for (int p = 1; p <= count; ++p) {
            TDrawn d;
            if (!Draw(s, FRandom, d))
                return false;
            drawn.append(d);
            if (p <= stopAt) {
                t.Answers.append(Answered(d, p, mood, 1.0, FRandom));
            } else {
                if (p == stopAt + 1)
                    shownMs = qint64(FRandom.Uniform() * d.MedianMs);
                t.Answers.append(Unanswered(d, p));
            }
        }
        t.Stopped = stopAt < count;
    }
    t.Expressions = int(t.Answers.size());
    CountAnswers(t);
    // A timed test's TotalMs becomes its whole limit after CountAnswers, so 60 s gives 60000.
    if (t.TimeLimitS)
        t.TotalMs = *t.TimeLimitS * 1000LL;
    if (FRandom.Chance(0.1))
        t.TestFile = QStringLiteral("/home/user/Tests/%1 %2.NmrTest")
                         .arg(s.Kind, QString(s.RangesText).replace(u';', u' '));
    FMissed.clear();
    // Every answer not known to be right, the unanswered ones included, is kept for a retry in
    // position order. drawn and Answers hold the expressions in the same order.
    for (qsizetype i = 0; i < t.Answers.size(); ++i)
        if (!t.Answers[i].Correct.value_or(false))
            FMissed.append(drawn[i]);
    // FNextId counts tests in the order they are made and stored, so FMissedOf is this test's id
    // in a new file.
    FMissedOf = FNextId++;
    FMissedSetup = &s;
    ++s.Done;
    // The time on screen, the results looked at, sometimes the settings changed.
    const qint64 wallMs = t.TotalMs + shownMs + 600LL * t.Expressions +
                          FRandom.Between(8000, 60000) +
                          (FRandom.Chance(0.2) ? FRandom.Between(10000, 120000) : 0);
    cursor = cursor.addMSecs(wallMs);
    return true;
}

bool TMaker::Store(THistory& history, bool last, QString* error) {
    // Writes only when 500 tests are waiting, or at the end when any are. StoreBatch must report
    // every test of the batch stored.
    if (FBatch.size() < 500 && !(last && !FBatch.isEmpty()))
        return true;
    if (history.StoreBatch(FBatch) != FBatch.size()) {
        *error = QStringLiteral("storing failed: ") + history.LastError();
        return false;
    }
    FBatch.clear();
    return true;
}

bool TMaker::Run(THistory& history, QString* error) {
    // About ten tests a day and at least one day, so 3650 tests give (3650 + 5) / 10 = 365 days.
    const int days = std::max(1, (FParams.Tests + 5) / 10);
    const QList<int> perDay = TestsPerDay(days);
    const QDate first = FLastDay.addDays(-(days - 1));
    // The first tenth of the history was kept by a program that recorded no thinking time.
    const int firstKeyFrom = days / 10;
    // Sessions may start at 7:00, 12:00, 17:00 and 19:30, each moved up to 90 minutes and 59.999 s
    // later.
    static const int sessionStarts[] = {7 * 60, 12 * 60, 17 * 60, 19 * 60 + 30};
    for (int d = 0; d < days; ++d) {
        const int count = perDay[d];
        if (count == 0)
            continue;
        const QDate day = first.addDays(d);
        // when runs from 0 on the first day to 1 on the last, for ChooseSetup. A one-day history
        // counts as its end.
        const double when = days > 1 ? double(d) / (days - 1) : 1.0;
        const double form = FRandom.LogNormal(1, 0.08);
        // One session up to 5 tests, one or two up to 14, and two or three above that. Removing
        // random entries from chosen keeps the start times that remain in order.
        const int sessions = count <= 5    ? 1
                             : count <= 14 ? 1 + int(FRandom.Chance(0.6))
                                           : 2 + int(FRandom.Chance(0.5));
        QList<int> chosen{0, 1, 2, 3};
        while (chosen.size() > sessions)
            chosen.removeAt(FRandom.Between(0, chosen.size() - 1));
        // One fixed offset serves the whole day, so no day is split by a change of offset.
        const QTimeZone zone(OffsetOn(day));
        QDateTime cursor(day, QTime(0, 0), zone);
        FMissed.clear();
        for (int k = 0; k < sessions; ++k) {
            const QDateTime start =
                QDateTime(day, QTime(0, 0), zone)
                    .addSecs(60LL * (sessionStarts[chosen[k]] + FRandom.Between(0, 90)) +
                             FRandom.Between(0, 59))
                    .addMSecs(FRandom.Between(0, 999));
            // A session never starts before the previous one's last test has ended.
            cursor = std::max(cursor, start);
            // Tests are split evenly, with the first sessions taking the remainder: 7 tests in 2
            // sessions give 4 and 3.
            const int tests = count / sessions + (k < count % sessions ? 1 : 0);
            TSetup* s = &ChooseSetup(when);
            for (int i = 0; i < tests; ++i) {
                // Each further test keeps the current setup with a 65% chance.
                if (i > 0 && !FRandom.Chance(0.65))
                    s = &ChooseSetup(when);
                THistoryTest t;
                if (!MakeTest(*s, cursor, form, d >= firstKeyFrom, t)) {
                    *error = QStringLiteral("the generator drew no expression for %1 %2")
                                 .arg(s->Kind, s->RangesText);
                    return false;
                }
                FBatch.append(std::move(t));
                if (!Store(history, false, error))
                    return false;
            }
            // Retries don't cross into the next session.
            FMissed.clear();
        }
    }
    return Store(history, true, error);
}

// Removes the database and its SQLite -wal and -shm files. Returns false if any of them exists and
// could not be removed.
bool RemoveHistoryFile(const QString& file) {
    bool ok = true;
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFile::exists(file + suffix))
            ok = QFile::remove(file + suffix) && ok;
    return ok;
}

QString CacheDir() {
    // The NUMORA_HISTORY_CACHE variable comes first, then a folder set at build time, then one
    // under the temp folder.
    const QString env = qEnvironmentVariable("NUMORA_HISTORY_CACHE");
    if (!env.isEmpty())
        return env;
#ifdef NUMORA_HISTORY_CACHE_DIR
    return QStringLiteral(NUMORA_HISTORY_CACHE_DIR);
#else
    return QDir::tempPath() + QStringLiteral("/numora-history-cache");
#endif
}

} // namespace

// Any old file is removed first. If anything fails later, the half-made file is removed too, after
// THistory has closed at the end of the block.
bool MakeHistoryFixture(const QString& file, const THistoryFixtureParams& params, QString* error) {
    if (params.Tests < 1) {
        *error = QStringLiteral("no tests to make");
        return false;
    }
    if (!RemoveHistoryFile(file)) {
        *error = QStringLiteral("cannot replace ") + file;
        return false;
    }
    bool ok = false;
    {
        THistory history(file);
        if (history.Open() != THistoryState::Writable) {
            *error = QStringLiteral("cannot open: ") + history.LastError();
            return false;
        }
        // The ids of retries are counted from the first one this file gives.
        if (history.TestCount() != 0) {
            *error = QStringLiteral("not a new file");
            return false;
        }
        TMaker maker(params);
        ok = maker.Run(history, error);
        // As the writer does once for a history without summaries.
        if (ok && !history.FoldFacts(3000)) {
            *error = QStringLiteral("folding the facts failed: ") + history.LastError();
            ok = false;
        }
        // Checks that every test asked for was stored.
        if (ok && history.TestCount() != params.Tests) {
            *error =
                QStringLiteral("%1 tests stored of %2").arg(history.TestCount()).arg(params.Tests);
            ok = false;
        }
    }
    if (!ok)
        RemoveHistoryFile(file);
    return ok;
}

// Fails for a file that won't open as writable and for one that holds no test. The first entry of
// Tests() is taken as the newest, for NewestId and LastDay.
std::optional<THistoryFixture> ReadHistoryFixture(const QString& file, QString* error) {
    THistory history(file);
    if (history.OpenExisting() != THistoryState::Writable) {
        *error = QStringLiteral("cannot open %1: %2").arg(file, history.LastError());
        return std::nullopt;
    }
    THistoryFixture f;
    f.File = file;
    const QList<THistoryEntry> tests = history.Tests();
    f.Tests = int(tests.size());
    // Every test keeps a row per expression, the unanswered ones included.
    for (const THistoryEntry& e : tests)
        f.Answers += e.Test.Expressions;
    if (tests.isEmpty()) {
        *error = file + QStringLiteral(" holds no test");
        return std::nullopt;
    }
    f.NewestId = tests.constFirst().Test.Id;
    f.LastDay = tests.constFirst().Test.StartedAt.date();
    // Busiest is the setup with the most tests. On a tie, the first one listed stays.
    for (const THistorySetup& s : history.Setups())
        if (s.Tests > f.Busiest.Tests)
            f.Busiest = s;
    return f;
}

std::optional<THistoryFixture> CachedHistoryFixture(int tests, QString* error) {
    const QDate today = QDate::currentDate();
    const QString dir = CacheDir();
    // The name reads history-v<version>-<tests>-seed<seed>-<yyyy-MM>.sqlite. A new month or
    // generator version makes a new file, and the old ones are removed once it is in place.
    const QString stem = QStringLiteral("history-v%1-%2-seed%3-")
                             .arg(kHistoryFixtureVersion)
                             .arg(tests)
                             .arg(kHistoryFixtureSeed);
    const QString file =
        dir + u'/' + stem + today.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".sqlite");
    if (!QFileInfo::exists(file)) {
        if (!QDir().mkpath(dir)) {
            *error = QStringLiteral("cannot make the folder ") + dir;
            return std::nullopt;
        }
        // Made beside and renamed when whole, so that no run ever finds half a history.
        const QString part =
            file + u'.' + QString::number(QCoreApplication::applicationPid()) + u'~';
        THistoryFixtureParams params;
        params.Tests = tests;
        params.LastDay = today;
        if (!MakeHistoryFixture(part, params, error))
            return std::nullopt;
        // Closed, SQLite has written its log back and removed it: the file is whole alone.
        if (QFile::exists(part + QStringLiteral("-wal"))) {
            RemoveHistoryFile(part);
            *error = QStringLiteral("the made history kept its log: ") + part;
            return std::nullopt;
        }
        // Another run may have put its own in place meanwhile: the same history.
        if (!QFile::rename(part, file)) {
            RemoveHistoryFile(part);
            if (!QFileInfo::exists(file)) {
                *error = QStringLiteral("cannot put the history in place: ") + file;
                return std::nullopt;
            }
        }
        // Those of other months and older versions of the generator.
        for (const QString& old :
             QDir(dir).entryList({QStringLiteral("history-v*-%1-seed%2-*.sqlite")
                                      .arg(tests)
                                      .arg(kHistoryFixtureSeed)},
                                 QDir::Files))
            if (dir + u'/' + old != file)
                RemoveHistoryFile(dir + u'/' + old);
    }
    return ReadHistoryFixture(file, error);
}

int BenchFixtureTests() {
    bool ok = false;
    // Uses NUMORA_BENCH_TESTS when it is a positive integer, otherwise kTenYearTests.
    const int tests = qEnvironmentVariableIntValue("NUMORA_BENCH_TESTS", &ok);
    return ok && tests > 0 ? tests : kTenYearTests;
}

// Any old copy at the target is removed first. Then the file and, when there is one, its -wal are
// copied, but not -shm.
bool CopyHistoryFile(const QString& from, const QString& to, QString* error) {
    RemoveHistoryFile(to);
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (!suffix.isEmpty() && !QFile::exists(from + suffix))
            continue;
        if (!QFile::copy(from + suffix, to + suffix)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(from + suffix, to + suffix);
            return false;
        }
        // The copies get owner read and write, whatever the source's permissions were.
        QFile::setPermissions(to + suffix, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

std::optional<THistoryFixture> CopiedHistoryFixture(const QString& file, QString* error) {
    // The caller gets its own file, so its writes never reach the shared cached history.
    std::optional<THistoryFixture> f = CachedHistoryFixture(BenchFixtureTests(), error);
    if (f && !CopyHistoryFile(f->File, file, error))
        f.reset();
    return f;
}

TMasterySetup FixtureSmallSetup() {
    // The dereference expects MasterySetupOf to give a setup for these two-operand multiplication
    // ranges.
    return *MasterySetupOf(QStringLiteral("Multiplication"), {{2, 9}, {2, 9}});
}

TMasterySetup FixtureTablesSetup() {
    return *MasterySetupOf(QStringLiteral("Multiplication"), {{2, 12}, {2, 12}});
}

TMasterySetup FixtureLargeSetup() {
    return *MasterySetupOf(QStringLiteral("Multiplication"), {{2, 99}, {2, 99}});
}

// One test as taken by a well-practised user. Done at 1000 makes Speed ≈ 0.82 and Care ≈ 0.75, and
// the same seed gives the same answers. An unknown kind falls back to addition, and if an
// expression can't be drawn, the test keeps the ones drawn so far.
THistoryTest FixtureTest(const QString& kind, const QList<std::pair<qint64, qint64>>& ranges,
                         int expressions, const QDateTime& startedAt, quint32 seed) {
    const std::optional<TTestType> type = KindFromFileWord(kind);
    TSetup s = SetupOf(type.value_or(ttAddition), ranges);
    // Someone who has practised it for years.
    s.Done = 1000;
    TRandom r(Mix(seed));
    const TMood mood = MoodOf(s, 1.0, true);
    THistoryTest t = TestOf(s, startedAt);
    for (int p = 1; p <= expressions; ++p) {
        TDrawn d;
        if (!Draw(s, r, d))
            break;
        t.Answers.append(Answered(d, p, mood, 1.0, r));
    }
    t.Expressions = int(t.Answers.size());
    CountAnswers(t);
    return t;
}
