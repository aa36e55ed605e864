// Facts, their states and their reviews, from answer histories written as short strings; and
// the answers of a setup's facts read back from a real history file.
#include "History.h"
#include "Mastery.h"
#include "RawDb.h"

#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <random>

namespace {

// The day that every day number in the short answer strings counts from; the tests also pass
// kDay0.addDays(n) as the day a map or practice is judged on.
const QDate kDay0(2025, 3, 1);

// "1R2.5k1" is an answer on day 1 after kDay0, right, 2.5 s to Enter, 1 s to the first key;
// W is wrong, U unanswered (no times). Answers are blank-separated, oldest first.
QList<TFactAnswer> Answers(const QString& steps) {
    // Each blank-separated item becomes one answer, appended in the order written, so the list
    // runs oldest first as long as the day numbers never go down.
    QList<TFactAnswer> list;
    for (const QString& item : steps.split(u' ', Qt::SkipEmptyParts)) {
        qsizetype i = 0;
        // The leading digits are the day offset and the character right after them is the verdict,
        // so "12R1" is day 12, right. An item must start with a digit and carry a verdict.
        while (item.at(i).isDigit())
            ++i;
        TFactAnswer a;
        // Each answer is at 10:00 UTC on its day, plus one second for every answer before it in
        // the list. Two answers on the same day still get distinct, rising times: "2R1 2R1" as the
        // third and fourth items land at 10:00:02 and 10:00:03.
        a.When = QDateTime(kDay0.addDays(item.first(i).toInt()), QTime(10, 0), Qt::UTC)
                     .addSecs(list.size());
        const QChar verdict = item.at(i);
        a.Answered = verdict != u'U';
        a.Right = verdict == u'R';
        // Whatever follows the verdict is split on 'k': "2.5k1" gives ["2.5", "1"]. For "U" it
        // gives one empty part, which is never read because an unanswered item takes no times.
        const QStringList times = item.sliced(i + 1).split(u'k');
        if (a.Answered) {
            // Seconds become milliseconds, rounded: "3.001" gives 3001 ms, one past the 3000 ms
            // threshold that most tests here use.
            a.TimeMs = qRound64(times.value(0).toDouble() * 1000);
            // Only an item with a "k" part sets the first-key time; otherwise this function leaves
            // FirstKeyMs untouched.
            if (times.size() > 1)
                a.FirstKeyMs = qRound64(times.value(1).toDouble() * 1000);
        }
        list.append(a);
    }
    return list;
}

// Shorthand for the multiplication fact drawn as a × b. Through FactOfDraw, Times(2, 3) and
// Times(3, 2) give the same fact, as the map tests rely on.
TFact Times(qint64 a, qint64 b) {
    return FactOfDraw(TFactRule::Multiplication, a, b);
}

// Random tests of a setup's facts, as the window stores them: the texts the generator writes,
// about one answer in six wrong or unanswered, times around the threshold, now and then no
// thinking time, and now and then two tests started at the same moment.
struct TRandomTests {
    // The setup whose cells supply every expression; its Kind is copied into each test.
    TMasterySetup Setup;
    // A fixed seed, so every run stores the same sequence of tests and answers and a failing check
    // can be reproduced.
    std::mt19937 Random{7};
    // The start time, 09:00 at +01:00 on the first day. It only moves forward as tests are drawn.
    QDateTime When{QDate(2025, 3, 1), QTime(9, 0), QTimeZone(3600)};

    THistoryTest Next(int answers = 6) {
        const QList<TMasteryCell> cells = CellsOf(Setup);
        THistoryTest t;
        // Step 0 (one draw in four) keeps the previous start, giving two tests at the same moment.
        // Step 1 moves on 10 minutes. Steps 2 and 3 move on one to three whole days.
        const int step = int(Random() % 4);
        When = When.addSecs(step == 0 ? 0 : step == 1 ? 600 : 86400 * int(Random() % 3 + 1));
        t.StartedAt = When;
        t.Kind = Setup.Kind;
        t.Operands = 2;
        t.Ranges = QStringLiteral("any");
        for (int i = 0; i < answers; ++i) {
            // A few cells often, so that some facts get long histories.
            const qsizetype few =
                Random() % 4 != 0 ? std::min<qsizetype>(cells.size(), 5) : cells.size();
            const TMasteryCell& c = cells.at(Random() % few);
            THistoryAnswer a;
            a.Position = i + 1;
            // The expression text is what ExpressionOfCell writes for the cell, so reading the
            // history back must turn it into the cell's fact again.
            a.Expression = ExpressionOfCell(Setup, c)->Expression;
            a.ValidResult = QStringLiteral("1");
            // Verdict 0 (1 in 12) leaves the answer unanswered, with no user result, verdict or
            // times. Verdict 1 marks it wrong, and the other ten mark it right. The Correct flag
            // carries the verdict on its own; it does not follow from comparing the texts.
            const int verdict = int(Random() % 12);
            if (verdict != 0) {
                a.UserResult = QString::number(verdict);
                a.Correct = verdict != 1;
                // Between 1000 and 4999 ms, straddling the 3000 ms threshold, so both fast and
                // slow right answers occur.
                a.TimeMs = 1000 + qint64(Random() % 4000);
                // Two answers in three get a first-key time between 500 and 3499 ms; the rest have
                // none.
                if (Random() % 3 != 0)
                    a.FirstKeyMs = 500 + qint64(Random() % 3000);
                ++t.Answered;
                t.Correct += *a.Correct ? 1 : 0;
            }
            t.Answers.append(a);
        }
        // Expressions counts every answer, unanswered ones included.
        t.Expressions = int(t.Answers.size());
        return t;
    }
};

// What the answers read back make of the setup's facts, as a summary keeps them.
QHash<TFact, TFactRecord> FoldedFromAnswers(THistory& h, const TMasterySetup& setup,
                                            qint64 fluencyMs) {
    // Folds every answer read back for the setup at the given threshold, judged on kDay0. It gives
    // the records the kept summaries are compared against.
    QHash<TFact, TFactRecord> records =
        MasteryMapOf(setup, h.FactAnswers(setup), fluencyMs, kDay0).Facts;
    for (TFactRecord& r : records)
        r.Answers = r.Answers.mid(std::max<qsizetype>(0, r.Answers.size() - RecentFactAnswers));
    return records;
}

// A table cell or half cell of an exported page: its attributes and its text, unescaped.
struct TPageCell {
    // Attribute name to unescaped value. A repeated name keeps its last value.
    QMap<QString, QString> Attributes;
    QString Text;
};

// "&amp;" is replaced last, so an escaped "&amp;lt;" becomes the literal "&lt;" and not "<".
QString Unescaped(QString s) {
    return s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The elements of the page with that tag and class, in page order.
QList<TPageCell> CellsOfPage(const QString& html, const QString& tag, const QString& cssClass) {
    // Matches name="value" pairs; a value cannot itself contain a double quote.
    static const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    // Matches <tag attributes>text</tag> only where the text holds no '<', so an element with
    // nested markup is not collected.
    const QRegularExpression element(u'<' + tag + QStringLiteral(" ([^>]*)>([^<]*)</") + tag +
                                     u'>');
    QList<TPageCell> cells;
    for (const QRegularExpressionMatch& m : element.globalMatch(html)) {
        TPageCell c;
        for (const QRegularExpressionMatch& a : attribute.globalMatch(m.captured(1)))
            c.Attributes.insert(a.captured(1), Unescaped(a.captured(2)));
        c.Text = Unescaped(m.captured(2));
        // The class must equal cssClass exactly; an element whose class attribute lists more names
        // is skipped.
        if (c.Attributes.value(QStringLiteral("class")) == cssClass)
            cells.append(c);
    }
    return cells;
}

// Fixed English texts, so the exported page can be compared with literal titles and legend
// strings.
TMasteryHtmlTexts EnglishTexts() {
    TMasteryHtmlTexts t;
    t.Title = QStringLiteral("Map");
    // In the order the map's counts and states use: New, Weak, Slow, Mastered. mapCounts expects
    // {4, 1, 0, 1} as four new, one weak, none slow, one mastered.
    t.States = {QStringLiteral("New"), QStringLiteral("Weak"), QStringLiteral("Known but slow"),
                QStringLiteral("Mastered")};
    t.Digits = QStringLiteral("%s × %s digits");
    t.Fact = QStringLiteral("Operands");
    t.NotAsked = QStringLiteral("Not asked yet");
    t.Right = QStringLiteral("right");
    t.Wrong = QStringLiteral("wrong");
    t.NotAnswered = QStringLiteral("not answered");
    return t;
}

} // namespace

// These declarations let the enums sit in QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(TFactState)
Q_DECLARE_METATYPE(TFactRule)

class TestMastery : public QObject {
    Q_OBJECT
private slots:
    // QTest runs the slots in the order declared. For a slot with a matching _data slot, it runs
    // the test once per row that the _data slot adds.
    void stateOfAnswers_data();
    void stateOfAnswers();
    void factsOfTexts_data();
    void factsOfTexts();
    void reviewDue_data();
    void reviewDue();
    void mapCounts();
    void largeSetupClasses();
    void exportedCellsCarryMarks_data();
    void exportedCellsCarryMarks();
    void exportedColoursStandApart();
    void practiceOrder();
    void practiceTexts();
    void answersFromHistory();
    void summariesMatchAnswers_data();
    void summariesMatchAnswers();
    void summariesOfAnOlderFile();
    void keptFiguresMatchReading_data();
    void keptFiguresMatchReading();
};

void TestMastery::stateOfAnswers_data() {
    QTest::addColumn<QString>("answers");
    QTest::addColumn<TFactState>("state");
    QTest::newRow("never asked") << "" << TFactState::New;
    // A single answer is never enough to master a fact, however fast.
    QTest::newRow("one fast answer") << "0R1" << TFactState::Slow;
    QTest::newRow("two fast, same day") << "0R1 0R2" << TFactState::Slow;
    // Two fast right answers are needed, and they must fall on different days. The same two
    // answers on one day leave the fact slow.
    QTest::newRow("two fast, two days") << "0R1 1R2" << TFactState::Mastered;
    // 3000 ms exactly still counts as fast, so the threshold is inclusive.
    QTest::newRow("at the threshold") << "0R3 1R3" << TFactState::Mastered;
    // 3001 ms, one past the threshold, makes the last answer slow.
    QTest::newRow("just over it") << "0R3 1R3.001" << TFactState::Slow;
    QTest::newRow("right but slow") << "0R5 1R6" << TFactState::Slow;
    QTest::newRow("wrong after mastery") << "0R1 1R1 2W1" << TFactState::Weak;
    QTest::newRow("unanswered after mastery") << "0R1 1R1 2U" << TFactState::Weak;
    // One wrong answer among the last few keeps the fact weak, even when it is followed by a fast
    // right answer.
    QTest::newRow("wrong one before last") << "0R1 1W1 2R1" << TFactState::Weak;
    QTest::newRow("only wrong") << "0W1" << TFactState::Weak;
    // Two later fast right answers on different days outweigh the wrong one before them.
    QTest::newRow("mistake long ago") << "0W1 1R1 2R1" << TFactState::Mastered;
    // When a first-key time is given, it is what gets judged. 1 s and 2 s to the first key are
    // fast, though 5 s and 6 s to Enter are not.
    QTest::newRow("thinking time is judged") << "0R5k1 1R6k2" << TFactState::Mastered;
    // A first key after 3.2 s makes the first answer slow, however quick Enter follows.
    QTest::newRow("slow thinking, fast enter") << "0R3.5k3.2 1R2k1" << TFactState::Slow;
    QTest::newRow("mastered, asked twice a day") << "0R1 1R1 2R1 2R1" << TFactState::Mastered;
    QTest::newRow("mastered, then slow") << "0R1 1R1 2R5" << TFactState::Slow;
}

void TestMastery::stateOfAnswers() {
    QFETCH(QString, answers);
    QFETCH(TFactState, state);
    // Every row is judged with a 3000 ms threshold.
    QCOMPARE(FactStatusOf(Answers(answers), 3000).State, state);
}

void TestMastery::factsOfTexts_data() {
    QTest::addColumn<TFactRule>("rule");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("7*8 8*7") << TFactRule::Multiplication << "7 * 8"
                             << "8 * 7" << true;
    QTest::newRow("negatives") << TFactRule::Multiplication << "-3 * (-4)"
                               << "-4 * (-3)" << true;
    // A number grouped with a space, "1 500", reads as 1500, and the product is still order-free.
    QTest::newRow("grouped") << TFactRule::Multiplication << "1 500 * 2"
                             << "2 * 1 500" << true;
    QTest::newRow("8-7 7-8") << TFactRule::Subtraction << "8 - 7"
                             << "7 - 8" << false;
    // Subtracting a negative is a fact of its own, not the same as subtracting its size.
    QTest::newRow("minus a negative") << TFactRule::Subtraction << "12 - (-5)"
                                      << "12 - 5" << false;
    // Under the addition rule, "12 - 5" reads as adding -5 to 12, so it matches "-5 + 12".
    QTest::newRow("plus a negative") << TFactRule::Addition << "12 - 5"
                                     << "-5 + 12" << true;
    // The mixed rule keeps plus and minus apart, while each half stays order-free for plus.
    QTest::newRow("mixed, by operator") << TFactRule::AdditionSubtraction << "7 + 3"
                                        << "7 - 3" << false;
    QTest::newRow("mixed plus") << TFactRule::AdditionSubtraction << "7 + 3"
                                << "3 + 7" << true;
    QTest::newRow("division") << TFactRule::Division << "56 \u00F7 8"
                              << "56 \u00F7 7" << false;
}

void TestMastery::factsOfTexts() {
    QFETCH(TFactRule, rule);
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, same);
    const std::optional<TFact> a = FactOfText(rule, one);
    const std::optional<TFact> b = FactOfText(rule, other);
    // Both texts must parse; a text that gives no fact fails the row.
    QVERIFY(a && b);
    QCOMPARE(*a == *b, same);
}

void TestMastery::reviewDue_data() {
    // Fast right answers on these days (after kDay0), then the day the fact is next due.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("dueDay");
    // Worked from the rows: mastery on day 1 is due a day later. Reviews on time then move the due
    // day on by 3, 7, 14 and 30 days, giving days 5, 12, 26 and 56.
    QTest::newRow("just mastered") << "0R1 1R1" << 0 << 2;
    QTest::newRow("first review") << "0R1 1R1 2R1" << 1 << 5;
    // A review before the due day changes neither stage nor due day.
    QTest::newRow("early review keeps the day") << "0R1 1R1 2R1 3R1" << 1 << 5;
    QTest::newRow("second review") << "0R1 1R1 2R1 5R1" << 2 << 12;
    // A review four days late counts from the day it was made: 9 + 7 gives day 16.
    QTest::newRow("late review moves on") << "0R1 1R1 2R1 9R1" << 2 << 16;
    QTest::newRow("fourth review") << "0R1 1R1 2R1 5R1 12R1 26R1" << 4 << 56;
    // Past the fourth stage the interval stays at 30 days: 56 + 30 gives 86.
    QTest::newRow("stays at thirty") << "0R1 1R1 2R1 5R1 12R1 26R1 56R1" << 4 << 86;
    // The wrong answer on day 6 resets the reviews. Mastery comes again with the answers on days 7
    // and 8, and is due a day later, on day 9.
    QTest::newRow("a wrong answer starts over") << "0R1 1R1 2R1 5R1 6W1 7R1 8R1" << 0 << 9;
}

void TestMastery::reviewDue() {
    QFETCH(QString, answers);
    QFETCH(int, stage);
    QFETCH(int, dueDay);
    const TFactStatus status = FactStatusOf(Answers(answers), 3000);
    QCOMPARE(status.State, TFactState::Mastered);
    QCOMPARE(status.ReviewStage, stage);
    QCOMPARE(status.Due, kDay0.addDays(dueDay));
    // DueOn is false the day before the due day, and true on it and on every later day checked.
    QVERIFY(!status.DueOn(kDay0.addDays(dueDay - 1)));
    QVERIFY(status.DueOn(kDay0.addDays(dueDay)));
    QVERIFY(status.DueOn(kDay0.addDays(dueDay + 40)));
}

void TestMastery::mapCounts() {
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Multiplication"), {{1, 3}, {1, 3}});
    QVERIFY(setup && setup->Small());
    QHash<TFact, QList<TFactAnswer>> answers;
    answers[Times(2, 3)] = Answers("0W1");
    answers[Times(1, 1)] = Answers("0R1 1R1");
    // 4 × 1 lies outside both 1..3 ranges, so it is neither counted nor recorded.
    answers[Times(4, 1)] = Answers("0W1"); // outside the ranges
    const TMasteryMap map = MasteryMapOf(*setup, answers, 3000, kDay0.addDays(1));
    // Nine cells, six facts: 2*3 and 3*2 are one.
    QCOMPARE(CellsOf(*setup).size(), 9);
    // Six distinct facts in all: 2 × 3 is weak, 1 × 1 was mastered with fast answers on days 0 and
    // 1, and the other four are new.
    QCOMPARE(map.Counts, (std::array<qint64, 4>{4, 1, 0, 1}));
    // 3 × 2 is looked up as the same fact as the recorded 2 × 3.
    QCOMPARE(map.StateOf(Times(3, 2)), TFactState::Weak);
    QVERIFY(!map.RecordOf(Times(1, 4)));
}

void TestMastery::largeSetupClasses() {
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Multiplication"), {{1, 100}, {0, 10}});
    QVERIFY(setup && !setup->Small());
    // 100 first operands times the ten second operands 1..10 give 1000 cells.
    QCOMPARE(setup->CellCount(), 1000); // 0 is never drawn from 0..10
    QHash<TFact, QList<TFactAnswer>> answers;
    answers[Times(7, 8)] = Answers("0W1");
    answers[Times(12, 3)] = Answers("0R1 1R1");
    const TMasteryMap map = MasteryMapOf(*setup, answers, 3000, kDay0.addDays(2));
    QList<std::pair<int, int>> classes;
    QList<std::array<qint64, 4>> counts;
    // One entry per size class. Classes pair the digit counts of the two operands, first 1 to 3
    // digits and second 1 or 2.
    for (const TSizeClassCounts& c : map.Classes) {
        classes.append({c.Class.FirstDigits, c.Class.SecondDigits});
        counts.append(c.Counts);
    }
    QCOMPARE(classes, (QList<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    // 7*8 and 8*7 are both in the ranges; 12*3 only as drawn.
    QCOMPARE(counts[0], (std::array<qint64, 4>{79, 2, 0, 0}));
    // Class 2 × 1 digits has 90 × 9 = 810 cells. 12 × 3 was mastered on day 1, so 809 stay new; 3
    // × 12 is no cell, because 12 lies outside 0..10.
    QCOMPARE(counts[2], (std::array<qint64, 4>{809, 0, 0, 1}));
    // Class 3 × 2 digits is the single cell 100 × 10, still new.
    QCOMPARE(counts[5], (std::array<qint64, 4>{1, 0, 0, 0}));
    // A point on each day the share changed: the first day mastered nothing.
    QCOMPARE(map.MasteredOverTime, (QList<TMasteredShare>{{kDay0.addDays(1), 0.001}}));
}

void TestMastery::exportedCellsCarryMarks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cellTag");
    QTest::addColumn<QString>("cellClass");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("titles");
    // A slow fact's title is the state name, then its one answer. The date, verdict and seconds
    // are written with one decimal.
    const QString slow = QStringLiteral("Known but slow\n2 Mar 2025 10:00   right   4.5 s");
    const QString mastered = QStringLiteral(
        "Mastered\n2 Mar 2025 10:00   right   1.0 s\n1 Mar 2025 10:00   right   1.5 s");
    const QString notAsked = QStringLiteral("New\nNot asked yet");
    // 2 * 2 weak after an unanswered one, 2 * 3 (and so 3 * 2) slow, 3 * 3 mastered.
    QTest::newRow("cells") << "Multiplication"
                           << "td"
                           << "c" << QStringList{"\u2717", "~", "~", "\u2713"}
                           << QStringList{"2 * 2 \u2014 Weak\n2 Mar 2025 10:00   right   4.5 s\n"
                                          "1 Mar 2025 10:00   not answered",
                                          "2 * 3 \u2014 " + slow, "3 * 2 \u2014 " + slow,
                                          "3 * 3 \u2014 " + mastered};
    // The mixed kind: a plus and a minus half per pair, each a fact of its own; 2 + 3 and
    // 3 + 2 are one.
    QTest::newRow("halves") << "Addition_Subtraction"
                            << "div"
                            << "half" << QStringList{"\u2717", "", "~", "", "~", "", "\u2713", ""}
                            << QStringList{"2 + 2 \u2014 Weak\n2 Mar 2025 10:00   right   4.5 s\n"
                                           "1 Mar 2025 10:00   not answered",
                                           "2 - 2 \u2014 " + notAsked,
                                           "2 + 3 \u2014 " + slow,
                                           "2 - 3 \u2014 " + notAsked,
                                           "3 + 2 \u2014 " + slow,
                                           "3 - 2 \u2014 " + notAsked,
                                           "3 + 3 \u2014 " + mastered,
                                           "3 - 3 \u2014 " + notAsked};
}

// Every cell of the exported map has its state's mark and, as its title, its fact, state and
// last answers, newest first: the page reads without its colours.
void TestMastery::exportedCellsCarryMarks() {
    QFETCH(QString, kind);
    QFETCH(QString, cellTag);
    QFETCH(QString, cellClass);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, titles);
    // The C locale makes the dates and numbers on the page independent of the machine's locale;
    // the system default is set back at the end.
    QLocale::setDefault(QLocale::c());
    const std::optional<TMasterySetup> setup = MasterySetupOf(kind, {{2, 3}, {2, 3}});
    QVERIFY(setup);
    const TFactRule rule = setup->Rule;
    QHash<TFact, QList<TFactAnswer>> answers;
    // An unanswered answer before a slow right one leaves 2 × 2 weak, not slow.
    answers[FactOfDraw(rule, 2, 2)] = Answers("0U 1R4.5");
    answers[FactOfDraw(rule, 2, 3)] = Answers("1R4.5");
    answers[FactOfDraw(rule, 3, 3)] = Answers("0R1.5 1R1");
    // The map is judged on day 1, the day of the latest answers.
    const QString html =
        MasteryHtml(MasteryMapOf(*setup, answers, 3000, kDay0.addDays(1)), EnglishTexts());
    // Cells come back in page order, which is the order the expected marks and titles are listed
    // in.
    const QList<TPageCell> cells = CellsOfPage(html, cellTag, cellClass);
    QStringList shownMarks;
    QStringList shownTitles;
    for (const TPageCell& c : cells) {
        shownMarks.append(c.Text);
        shownTitles.append(c.Attributes.value(QStringLiteral("title")));
    }
    QCOMPARE(shownMarks, marks);
    QCOMPARE(shownTitles, titles);
    for (const TPageCell& c : cells) {
        // The mark in a colour of its own on the cell's colour.
        const QString style = c.Attributes.value(QStringLiteral("style"));
        // Each cell must set both a background and a text colour as hex, so its mark has a colour
        // of its own.
        QVERIFY2(style.contains(QStringLiteral("background:#")) &&
                     style.contains(QStringLiteral(";color:#")),
                 qPrintable(style));
    }
    // The legend shows each state's mark beside its name.
    for (const char* legend :
         {"\u2713</i>Mastered: ", "~</i>Known but slow: ", "\u2717</i>Weak: ", "\"></i>New: "})
        QVERIFY2(html.contains(QString::fromUtf8(legend)), legend);
    QLocale::setDefault(QLocale::system());
}

// The export writes its colours into the page: the new facts' colour stands apart from the
// page's grey, and every mark from the colour of its cell.
void TestMastery::exportedColoursStandApart() {
    // WCAG's contrast ratio of two colours written #RRGGBB.
    auto luminance = [](QStringView hex) {
        // The two hex digits at the given position, scaled to 0..1 and linearised by the sRGB
        // curve.
        auto channel = [&hex](int at) {
            const double v = hex.sliced(at, 2).toInt(nullptr, 16) / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The channels sit at positions 1, 3 and 5 of "#RRGGBB", weighted for relative luminance.
        return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
    };
    auto ratio = [&](QStringView a, QStringView b) {
        const double la = luminance(a);
        const double lb = luminance(b);
        // The lighter luminance goes over the darker, each plus 0.05, giving 1 to 21. Black on
        // white gives (1 + 0.05) / (0 + 0.05) = 21.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Addition"), {{1, 2}, {1, 2}});
    // With no answers at all, every fact is new, so the New colour is on the page.
    const QString html = MasteryHtml(MasteryMapOf(*setup, {}, 3000, kDay0), EnglishTexts());
    // Captures the page background, written as six upper-case hex digits.
    const QRegularExpression body(QStringLiteral("body \\{ background: (#[0-9A-F]{6});"));
    const QRegularExpressionMatch page = body.match(html);
    QVERIFY(page.hasMatch());
    // Graphics against their ground: 3:1 at the least.
    QVERIFY(ratio(QString::fromLatin1(FactStateColor(TFactState::New)), page.captured(1)) >= 3.0);
    // New has no mark, so only the three states that show one are checked against their cell
    // colour.
    for (const TFactState s : {TFactState::Weak, TFactState::Slow, TFactState::Mastered})
        QVERIFY2(ratio(QString::fromLatin1(FactStateMarkColor(s)),
                       QString::fromLatin1(FactStateColor(s))) >= 4.5,
                 FactStateColor(s));
}

void TestMastery::practiceOrder() {
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Multiplication"), {{1, 3}, {1, 3}});
    QVERIFY(setup);
    QHash<TFact, QList<TFactAnswer>> answers;
    answers[Times(1, 1)] = Answers("0R1 1R1"); // mastered, due on day 2
    // Answers on days 1 and 2 master it on day 2, so it is due on day 3, a day after the map's day
    // 2, and is left out.
    answers[Times(3, 3)] = Answers("1R1 2R1"); // mastered, due on day 3
    answers[Times(1, 2)] = Answers("2R6");     // slow
    answers[Times(2, 3)] = Answers("0R1 2W1"); // weak
    answers[Times(1, 3)] = Answers("1U");      // weak, asked longer ago
    // Judged on day 2. Only 2 × 2 of the six facts was never asked.
    const TMasteryMap map = MasteryMapOf(*setup, answers, 3000, kDay0.addDays(2));
    auto facts = [](const QList<TMasteryCell>& cells) {
        QList<TFact> f;
        for (const TMasteryCell& c : cells)
            f.append(c.Fact);
        return f;
    };
    // The expected order: weak facts, the one asked longer ago first; then slow; then new; then
    // mastered facts due today.
    const QList<TFact> all{Times(1, 3), Times(2, 3), Times(1, 2), Times(2, 2), Times(1, 1)};
    QCOMPARE(facts(PracticeCells(map, 100)), all);
    // A count cuts the list to its first entries, and 0 gives an empty practice.
    for (int count : {0, 1, 2, 4})
        QCOMPARE(facts(PracticeCells(map, count)), all.first(count));
    // Nothing weak, slow, new or due: an empty practice.
    QHash<TFact, QList<TFactAnswer>> known;
    // Every fact mastered on day 1 is due on day 2, so nothing is due on day 1.
    for (const TMasteryCell& c : CellsOf(*setup))
        known[c.Fact] = Answers("0R1 1R1");
    QVERIFY(PracticeCells(MasteryMapOf(*setup, known, 3000, kDay0.addDays(1)), 10).isEmpty());
}

void TestMastery::practiceTexts() {
    const std::optional<TMasterySetup> mixed =
        MasterySetupOf(QStringLiteral("Addition_Subtraction"), {{12, 12}, {-5, -5}});
    QVERIFY(mixed);
    QStringList texts;
    for (const TMasteryCell& c : CellsOf(*mixed)) {
        const std::optional<TNumoraExpression> e = ExpressionOfCell(*mixed, c);
        QVERIFY(e);
        // The text is the expression, " = " and the valid result.
        texts.append(e->Expression + QStringLiteral(" = ") + e->ValidResult.ToString());
        // Each written expression must parse back to the cell's own fact.
        QCOMPARE(FactOfText(mixed->Rule, e->Expression), std::optional(c.Fact));
    }
    // The plus half of 12 and -5 is written as subtracting 5. The minus half keeps the negative in
    // parentheses.
    QCOMPARE(texts, (QStringList{"12 - 5 = 7", "12 - (-5) = 17"}));
    const std::optional<TMasterySetup> big =
        MasterySetupOf(QStringLiteral("Multiplication"), {{1500, 1500}, {-2, -2}});
    const std::optional<TNumoraExpression> e = ExpressionOfCell(*big, CellsOf(*big).at(0));
    // The large operand is grouped with a space and the negative one is bracketed; the result,
    // -3000, is not grouped.
    QCOMPARE(e->Expression, QStringLiteral("1 500 * (-2)"));
    QCOMPARE(e->ValidResult.ToString(), QStringLiteral("-3000"));
}

void TestMastery::answersFromHistory() {
    QTemporaryDir dir;
    THistory h(dir.filePath(QStringLiteral("h.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Stores one test with the range text "1..9;1..9". Every answer is right except two: "8 * 7",
    // which is left unanswered, and "2 * 3", which is answered wrong. Answered ones take 2000 ms,
    // with the first key at 700 ms.
    auto store = [&h](const QString& kind, int operands, const QString& when,
                      const QStringList& texts) {
        THistoryTest t;
        t.StartedAt = HistoryTimeFromText(when);
        t.Kind = kind;
        t.Operands = operands;
        t.Ranges = QStringLiteral("1..9;1..9");
        t.Expressions = int(texts.size());
        for (const QString& text : texts) {
            THistoryAnswer a;
            a.Position = int(t.Answers.size()) + 1;
            a.Expression = text;
            a.ValidResult = QStringLiteral("0");
            if (text != QStringLiteral("8 * 7")) {
                a.UserResult = QStringLiteral("0");
                a.Correct = text != QStringLiteral("2 * 3");
                a.TimeMs = 2000;
                a.FirstKeyMs = 700;
                ++t.Answered;
                t.Correct += *a.Correct ? 1 : 0;
            }
            t.Answers.append(a);
        }
        QVERIFY(h.Store(t) > 0);
    };
    // The later test, a day after the next one. Its 8 × 7 goes unanswered, which makes 7 × 8 weak.
    store(QStringLiteral("Multiplication"), 2, QStringLiteral("2025-03-02T09:00:00.000+01:00"),
          {"8 * 7", "2 * 3", "12 * 3"});
    store(QStringLiteral("Multiplication"), 2, QStringLiteral("2025-03-01T09:00:00.000+01:00"),
          {"7 * 8"});
    // Another kind and a test of three operands; neither should add answers to the multiplication
    // facts.
    store(QStringLiteral("Addition"), 2, QStringLiteral("2025-03-01T09:00:00.000+01:00"),
          {"7 + 8"});
    store(QStringLiteral("Multiplication"), 3, QStringLiteral("2025-03-01T09:00:00.000+01:00"),
          {"7 * 8 * 1"});
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Multiplication"), {{1, 9}, {1, 9}});
    QVERIFY(setup);
    // The small setup is looked up by its texts, the large one by reading the kind.
    const TMasterySetup large{setup->Kind, setup->Rule, {1, 9}, {1, 200}};
    QVERIFY(!large.Small());
    // The small setup yields two facts, 7 × 8 and 2 × 3. The large one adds 12 × 3, read as 3 × 12
    // with 12 in 1..200.
    for (const auto& [s, facts] : {std::pair(*setup, 2), std::pair(large, 3)}) {
        const QHash<TFact, QList<TFactAnswer>> byFact = h.FactAnswers(s);
        QCOMPARE(byFact.size(), facts); // 12 * 3 only where 12 is in the second range
        const QList<TFactAnswer> seven = byFact.value(Times(7, 8));
        // The right 7 × 8 and the unanswered 8 × 7 are one fact with two answers.
        QCOMPARE(seven.size(), 2);
        // The last of those two answers went unanswered, so the fact is weak.
        QCOMPARE(MasteryMapOf(s, byFact, 3000, kDay0).StateOf(Times(7, 8)), TFactState::Weak);
        // The first-key time of a wrong answer is read back as stored.
        QCOMPARE(byFact.value(Times(2, 3)).at(0).FirstKeyMs, std::optional<qint64>(700));
    }
}

void TestMastery::summariesMatchAnswers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("min");
    QTest::addColumn<qint64>("max");
    QTest::newRow("multiplication") << "Multiplication" << qint64(2) << qint64(4);
    QTest::newRow("subtraction") << "Subtraction" << qint64(1) << qint64(3);
    QTest::newRow("mixed, negative") << "Addition_Subtraction" << qint64(-2) << qint64(2);
    QTest::newRow("division") << "Division" << qint64(-3) << qint64(3);
}

// The summaries fed test by test hold what folding every answer gives, through tests stored
// before they were folded, a test older than the last, a deletion and another threshold.
void TestMastery::summariesMatchAnswers() {
    QFETCH(QString, kind);
    QFETCH(qint64, min);
    QFETCH(qint64, max);
    QTemporaryDir dir;
    THistory h(dir.filePath(QStringLiteral("h.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    const std::optional<TMasterySetup> made = MasterySetupOf(kind, {{min, max}, {min, max}});
    QVERIFY(made);
    // The setup made from the row's ranges; the generator's other members keep their defaults.
    TRandomTests tests{*made};
    const TMasterySetup& setup = tests.Setup;
    // The same facts seen as a large setup: its counts and line come from the kept changes.
    TMasterySetup large = setup;
    // One past the small size: the second range widened by 1000, so the large map is built from
    // kept changes.
    large.Second.Max += 1000;
    QVERIFY(!large.Small());
    // Two comparisons per call. The summaries for the setup must equal folding every answer. For
    // the large setup, the kept records and changes must give the same counts, mastered line and
    // class counts as reading every answer.
    auto check = [&](qint64 fluencyMs, const char* when) {
        const std::optional<QHash<TFact, TFactRecord>> folded = h.FoldedFacts(setup, fluencyMs);
        QVERIFY2(folded, when);
        const QHash<TFact, TFactRecord> expected = FoldedFromAnswers(h, setup, fluencyMs);
        QVERIFY2(!expected.isEmpty(), when);
        QVERIFY2(*folded == expected, when);
        const std::optional<THistory::TFoldedMastery> kept =
            h.FoldedMastery(large, fluencyMs, true);
        QVERIFY2(kept, when);
        const TMasteryMap fromKept =
            MasteryMapOfRecords(large, kept->Records, kDay0, kept->Changes);
        const TMasteryMap fromAnswers = MasteryMapOf(large, h.FactAnswers(large), fluencyMs, kDay0);
        QVERIFY2(fromKept.Counts == fromAnswers.Counts, when);
        QVERIFY2(fromKept.MasteredOverTime == fromAnswers.MasteredOverTime, when);
        QCOMPARE(fromKept.Classes.size(), fromAnswers.Classes.size());
        for (qsizetype i = 0; i < fromKept.Classes.size(); ++i)
            QVERIFY2(fromKept.Classes[i].Counts == fromAnswers.Classes[i].Counts, when);
    };
    for (int i = 0; i < 5; ++i)
        QVERIFY(h.Store(tests.Next()) > 0);
    // Tests stored before any fold have no summaries, so nothing is returned until FoldFacts runs.
    QVERIFY(!h.FoldedFacts(setup, 3000)); // stored before there were summaries
    QVERIFY(h.FoldFacts(3000));
    check(3000, "folded from the answers");
    for (int i = 0; i < 40; ++i) {
        // 40 more tests of one to five answers each, checked after every store.
        QVERIFY(h.Store(tests.Next(i % 5 + 1)) > 0);
        check(3000, "fed test by test");
    }
    // The histories reach every state, reviews included.
    QSet<TFactState> states;
    bool reviewed = false;
    for (const TFactRecord& r : FoldedFromAnswers(h, setup, 3000)) {
        states.insert(r.Status.State);
        reviewed = reviewed || r.Status.ReviewStage > 0;
    }
    // Among the records, exactly three distinct states appear, and at least one fact has been
    // reviewed.
    QCOMPARE(states.size(), 3);
    QVERIFY(reviewed);
    QVERIFY(!MasteryMapOf(large, h.FactAnswers(large), 3000, kDay0).MasteredOverTime.isEmpty());
    // Answers of other tests of the kind never reach the setup's facts.
    THistoryTest three = tests.Next();
    // Same kind and setup, but three operands; its answers must leave the summaries as they were.
    three.Operands = 3;
    QVERIFY(h.Store(three) > 0);
    check(3000, "a test of three operands");

    THistoryTest older = tests.Next();
    // Five days before its drawn start, which is earlier than the tests already stored.
    older.StartedAt = older.StartedAt.addDays(-5);
    const qint64 olderId = h.Store(older);
    QVERIFY(olderId > 0);
    // Only the facts of the late test are folded again, and the summaries stay in force.
    check(3000, "after a test older than the last");

    QVERIFY(h.Delete(olderId));
    check(3000, "after a deletion");
    // Deletes the fourth entry that Tests() returns, neither the newest nor the oldest.
    QVERIFY(h.Delete(h.Tests().at(3).Test.Id));
    check(3000, "after deleting a test of the middle");

    // There are no summaries yet for 1500 ms. Once they are folded, the 3000 ms ones are no longer
    // returned.
    QVERIFY(!h.FoldedFacts(setup, 1500));
    QVERIFY(h.FoldFacts(1500));
    check(1500, "another threshold");
    QVERIFY(!h.FoldedFacts(setup, 3000));
    // A test stored after the switch must feed the 1500 ms summaries.
    QVERIFY(h.Store(tests.Next()) > 0);
    check(1500, "fed with the new threshold");
    // What the map shows from the summaries is what it shows from the answers.
    const TMasteryMap fromAnswers = MasteryMapOf(setup, h.FactAnswers(setup), 1500, kDay0);
    const TMasteryMap fromSummaries =
        MasteryMapOfRecords(setup, *h.FoldedFacts(setup, 1500), kDay0);
    QCOMPARE(fromSummaries.Counts, fromAnswers.Counts);
    // value(i) gives a default cell past the end, but the sizes are already checked equal.
    QCOMPARE(PracticeCells(fromSummaries, 10).size(), PracticeCells(fromAnswers, 10).size());
    for (int i = 0; i < 10; ++i)
        QCOMPARE(PracticeCells(fromSummaries, 10).value(i).Fact,
                 PracticeCells(fromAnswers, 10).value(i).Fact);
}

// A file from before the summaries gets them on its first fold; a newer one is never written.
void TestMastery::summariesOfAnOlderFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("h.sqlite"));
    // Dereferenced without a check, as the 1..3 multiplication setup is known to be valid.
    TRandomTests tests{*MasterySetupOf(QStringLiteral("Multiplication"), {{1, 3}, {1, 3}})};
    {
        // The history is closed at the end of this scope, before the raw file is altered.
        THistory h(file);
        QCOMPARE(h.Open(), THistoryState::Writable);
        for (int i = 0; i < 8; ++i)
            QVERIFY(h.Store(tests.Next()) > 0);
    }
    {
        TRawDb raw(file);
        QVERIFY(raw.Ok());
        // After taking the file back to version 5, dropping both fact tables and setting
        // user_version to 4, the file has tests but no summaries.
        QVERIFY(TakeBackToVersion(raw, 5));
        QVERIFY(raw.Exec(QStringLiteral("DROP TABLE facts")));
        QVERIFY(raw.Exec(QStringLiteral("DROP TABLE facts_folded")));
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 4")));
    }
    THistory h(file);
    QCOMPARE(h.Open(), THistoryState::Writable);
    // No summaries exist until the first fold builds them from the stored answers.
    QVERIFY(!h.FoldedFacts(tests.Setup, 3000));
    QVERIFY(h.FoldFacts(3000));
    QCOMPARE(*h.FoldedFacts(tests.Setup, 3000), FoldedFromAnswers(h, tests.Setup, 3000));
    // Closed so that the raw connection can change the version.
    h.Close();
    {
        TRawDb raw(file);
        QVERIFY(raw.Ok());
        // A schema version newer than this code knows.
        QVERIFY(
            raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(THistory::SchemaVersion + 1)));
    }
    // The same object reopens the file, but only for reading; folding is refused and no summaries
    // are returned.
    QCOMPARE(h.Open(), THistoryState::ReadOnly);
    QVERIFY(!h.FoldFacts(3000));
    QVERIFY(!h.FoldedFacts(tests.Setup, 3000));
}

namespace {

// The median as the list shows it, from the answers themselves.
std::optional<double> MedianOfAnswers(const THistoryTest& t) {
    // Only answered answers carry a time, so unanswered ones are left out of the median.
    QList<qint64> times;
    for (const THistoryAnswer& a : t.Answers)
        if (a.TimeMs)
            times.append(*a.TimeMs);
    if (times.isEmpty())
        return std::nullopt;
    std::sort(times.begin(), times.end());
    const qsizetype n = times.size();
    // An odd count takes the middle value: 1000, 2000 and 3000 give 2000. An even count averages
    // the two middle values: 1000, 2000, 3000 and 4000 give 2500.
    return n % 2 ? double(times[n / 2]) : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

// What the test beat, from every test of its setup read in full.
THistoryNewBests NewBestsOfTrend(THistory& h, qint64 id) {
    // Every flag stays as constructed unless a check below sets it, and it stays so too when the
    // test is not found.
    THistoryNewBests r;
    const std::optional<THistoryTest> stored = h.Test(id);
    if (!stored)
        return r;
    // Every test of the same kind and ranges, read in full; BestsOf takes the bests from it with
    // this test's id.
    const QList<THistoryEntry> trend = h.Trend(stored->Kind, stored->Ranges);
    const THistoryBests before = BestsOf(trend, id);
    const THistoryTest& t = *stored;
    const std::optional<double> median = MedianOfAnswers(t);
    // Needs every expression right and at least one timed answer. The median must be strictly
    // lower, so a tie is no new best.
    if (t.Correct == t.Expressions && t.Expressions > 0 && median && before.FastestPerfectMedian)
        r.PerfectMedian = *median < *before.FastestPerfectMedian->MedianMs;
    // A stopped test or one with a mistake never beats a whole time. A whole time is only compared
    // with bests of the same expression count, and it must be strictly faster.
    if (!t.Stopped && t.Correct == t.Expressions && t.Expressions > 0)
        for (const THistoryEntry& b : before.FastestWhole)
            r.Whole =
                r.Whole || (b.Test.Expressions == t.Expressions && t.TotalMs < b.Test.TotalMs);
    // A strictly greater share right than the most accurate test; equal shares do not count.
    if (!t.Stopped && t.Expressions > 0 && before.MostAccurate)
        r.Accuracy = ShareRight(t) > ShareRight(before.MostAccurate->Test);
    return r;
}

} // namespace

void TestMastery::keptFiguresMatchReading_data() {
    QTest::addColumn<QString>("kind");
    // When set, the file is taken back to the version 5 layout before it is opened again.
    QTest::addColumn<bool>("fromVersion5");
    QTest::newRow("multiplication") << "Multiplication" << false;
    QTest::newRow("mixed") << "Addition_Subtraction" << false;
    QTest::newRow("multiplication, from version 5") << "Multiplication" << true;
    QTest::newRow("division, from version 5") << "Division" << true;
}

// What is kept as tests are stored (medians, summaries, changes of mastery) is what reading
// every answer gives, through deletions, a late test, another threshold and a migration.
void TestMastery::keptFiguresMatchReading() {
    QFETCH(QString, kind);
    QFETCH(bool, fromVersion5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("h.sqlite"));
    TRandomTests tests{*MasterySetupOf(kind, {{2, 5}, {2, 5}})};
    TMasterySetup large = tests.Setup;
    // The first range widened by 1000, so this setup is large.
    large.First.Max += 1000;
    auto next = [&](int i) {
        // Every third test has four answers and the rest seven.
        THistoryTest t = tests.Next(i % 3 == 0 ? 4 : 7);
        // Three setups, and some of them stopped or all right.
        t.Ranges = QStringLiteral("r%1").arg(i % 3);
        // Stopped for i = 3, 10, 17 and so on.
        t.Stopped = i % 7 == 3;
        // For i = 1, 5, 9 and so on, wrong answers are turned right and counted. Unanswered ones
        // stay as they are, so a test is all right only when none went unanswered.
        if (i % 4 == 1)
            for (THistoryAnswer& a : t.Answers)
                if (a.UserResult && !*a.Correct) {
                    a.Correct = true;
                    ++t.Correct;
                }
        // The whole time is the sum of the answered times.
        t.TotalMs = 0;
        for (const THistoryAnswer& a : t.Answers)
            t.TotalMs += a.TimeMs.value_or(0);
        return t;
    };
    auto check = [&](THistory& h, qint64 fluencyMs, const char* when) {
        const QList<THistoryEntry> all = h.Tests();
        // Each kept median must equal the median of the test's own answers.
        for (const THistoryEntry& e : all)
            QVERIFY2(e.MedianMs == MedianOfAnswers(*h.Test(e.Test.Id)), when);
        // The kept counts of setups and days, against counting every test.
        QMap<std::pair<QString, QString>, int> perSetup;
        for (const THistoryEntry& e : all)
            ++perSetup[{e.Test.Kind, e.Test.Ranges}];
        const QList<THistorySetup> setups = h.Setups();
        QCOMPARE(setups.size(), perSetup.size());
        for (const THistorySetup& s : setups)
            QVERIFY2(perSetup.value({s.Kind, s.Ranges}) == s.Tests, when);
        // The most recently used setup first.
        QVERIFY2(setups.constFirst().Kind == all.constFirst().Test.Kind &&
                     setups.constFirst().Ranges == all.constFirst().Test.Ranges,
                 when);
        // The kept practice days must match counting every test, with weeks starting on Monday, on
        // the first day, a month later and the day of the newest test.
        for (const QDate& today :
             {kDay0, kDay0.addDays(30), all.constFirst().Test.StartedAt.date()})
            QVERIFY2(h.Practice(today, Qt::Monday) ==
                         PracticeOf(TestsPerDay(all), today, Qt::Monday),
                     when);
        const std::optional<THistory::TFoldedMastery> kept =
            h.FoldedMastery(large, fluencyMs, true);
        QVERIFY2(kept, when);
        const TMasteryMap fromAnswers = MasteryMapOf(large, h.FactAnswers(large), fluencyMs, kDay0);
        const TMasteryMap fromKept =
            MasteryMapOfRecords(large, kept->Records, kDay0, kept->Changes);
        QVERIFY2(fromKept.Counts == fromAnswers.Counts, when);
        QVERIFY2(fromKept.MasteredOverTime == fromAnswers.MasteredOverTime, when);
        // Dereferenced, so summaries must already exist at fluencyMs; every threshold is folded
        // before it is checked.
        QVERIFY2(*h.FoldedFacts(tests.Setup, fluencyMs) ==
                     FoldedFromAnswers(h, tests.Setup, fluencyMs),
                 when);
    };
    {
        THistory h(file);
        QCOMPARE(h.Open(), THistoryState::Writable);
        // Folding before any test is stored gives summaries that each store then feeds.
        QVERIFY(h.FoldFacts(3000));
        int beaten = 0;
        for (int i = 0; i < 60; ++i) {
            const qint64 id = h.Store(next(i));
            QVERIFY(id > 0);
            // The bests kept at storing must agree with recomputing them from the full trend, flag
            // by flag.
            const THistoryNewBests kept = h.NewBests(id);
            const THistoryNewBests read = NewBestsOfTrend(h, id);
            QCOMPARE(kept.PerfectMedian, read.PerfectMedian);
            QCOMPARE(kept.Whole, read.Whole);
            QCOMPARE(kept.Accuracy, read.Accuracy);
            beaten += kept.Any() ? 1 : 0;
        }
        // At least one of the 60 tests must beat a best, or the comparison tests nothing.
        QVERIFY(beaten > 0);
        check(h, 3000, "stored");
        // Tests() lists the newest first, so this deletes the eleventh newest and then the oldest.
        QVERIFY(h.Delete(h.Tests().at(10).Test.Id));
        QVERIFY(h.Delete(h.Tests().constLast().Test.Id));
        check(h, 3000, "after deletions");
        THistoryTest late = next(61);
        // Twenty days before its drawn start, earlier than the tests already stored.
        late.StartedAt = late.StartedAt.addDays(-20);
        QVERIFY(h.Store(late) > 0);
        check(h, 3000, "after a late test");
    }
    if (fromVersion5) {
        // The layout of the version before: no kept medians, no changes.
        TRawDb raw(file);
        QVERIFY(raw.Ok());
        QVERIFY(TakeBackToVersion(raw, 5));
    }
    THistory h(file);
    QCOMPARE(h.Open(), THistoryState::Writable);
    // After the take-back, the summaries are gone until the next fold; without it, they survive
    // the reopening.
    QCOMPARE(h.FoldedFacts(tests.Setup, 3000).has_value(), !fromVersion5);
    QVERIFY(h.FoldFacts(3000));
    check(h, 3000, "opened again");
    QVERIFY(h.FoldFacts(1500));
    check(h, 1500, "another threshold");
    // A store and a deletion after the threshold change must keep the 1500 ms figures in step.
    QVERIFY(h.Store(next(62)) > 0);
    QVERIFY(h.Delete(h.Tests().at(5).Test.Id));
    check(h, 1500, "stored and deleted after");
}

// Runs every slot of TestMastery without a GUI application. The moc output is included because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestMastery)
#include "test_mastery.moc"
