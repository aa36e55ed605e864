// The run of a test without a window: its transitions from one answer to the next, driven by a
// clock the test sets.
#include "EngineFixtures.h"
#include "FakeClock.h"
#include "TestRun.h"

#include <QTest>

#include <algorithm>

namespace {

// Maps each outcome to the word the step lists use, so a mismatch shows both outcomes by name. A
// value outside the enumerators falls out of the switch and gives "?", which matches no step.
const char* OutcomeName(TAnswerOutcome outcome) {
    switch (outcome) {
    case TAnswerOutcome::Ignored:
        return "ignored";
    case TAnswerOutcome::Empty:
        return "empty";
    case TAnswerOutcome::Invalid:
        return "invalid";
    case TAnswerOutcome::Next:
        return "next";
    case TAnswerOutcome::Finished:
        return "finished";
    case TAnswerOutcome::TimeUp:
        return "time up";
    }
    return "?";
}

// Each expression of the test as "answer@ms", or "-" while it has no answer, followed by
// "^ms" of its first key when one was taken.
QStringList Answers(const TNumoraTest& test) {
    QStringList answers;
    for (int i = 0; i < test.Count(); ++i) {
        const TNumoraExpression& e = test.Expressions(i);
        // UserResult is the answer as it was read, not as it was typed, so " 1 000 " shows as
        // "1000" and "010" as "10". TimeMs is the time from the showing of the expression to its
        // answer.
        QString a = e.Answered ? QStringLiteral("%1@%2").arg(e.UserResult.ToString()).arg(e.TimeMs)
                               : QStringLiteral("-");
        // A negative FirstKeyMs means no key was taken for that expression, so nothing is
        // appended.
        if (e.FirstKeyMs >= 0)
            a += u'^' + QString::number(e.FirstKeyMs);
        answers << a;
    }
    return answers;
}

} // namespace

// QTest runs each private slot as a test function and feeds every row of a "_data" slot to the
// slot of the same name. initTestCase runs once before all of them and cleanupTestCase once after.
class TestTestRun : public QObject {
    Q_OBJECT
private slots:
    // Every tick the run reads comes from FakeClock, so the tests move time only by changing
    // gFakeNow. The cleanup hands back nullptr after the last test.
    void initTestCase() { SetPreciseTickSource(FakeClock); }
    void cleanupTestCase() { SetPreciseTickSource(nullptr); }
    void transitions_data();
    void transitions();
    void createFromGivenExpressions();
    void timedTest_data();
    void timedTest();
    void timedTestOfGivenExpressions();
};

void TestTestRun::transitions_data() {
    // Steps: "create N" (a test of N expressions "3 + 4"), "create fails" (a range that cannot
    // be drawn from), "create refused" (while a test runs), "begin", "+ms" (the clock moves on),
    // "stop", "restart clock", "key" (a key typed in the answer box, "key ignored" when that
    // takes nothing) and "answer:<typed>:<outcome>".
    QTest::addColumn<QStringList>("steps");
    // The state after the last step: whether the test still runs, the number of the expression
    // reached, and Answers() of the test.
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("expressionNo");
    QTest::addColumn<QStringList>("answers");

    // Begin at 1000 shows the first expression. The answer at 1500 is timed 500 and shows the
    // second, so the next answer at 1800 is timed 300.
    QTest::newRow("right to the end")
        << QStringList{"create 2", "begin", "+500", "answer:7:next", "+300", "answer:7:finished"}
        << false << 2 << QStringList{"7@500", "7@300"};
    QTest::newRow("wrong answers are recorded as typed")
        << QStringList{"create 2", "begin", "+10", "answer:8:next", "+20", "answer:-7:finished"}
        << false << 2 << QStringList{"8@10", "-7@20"};
    QTest::newRow("blanks dropped")
        << QStringList{"create 2",           "begin", "+5", "answer: 1 000 :next", "+5",
                       "answer:- 7:finished"}
        << false << 2 << QStringList{"1000@5", "-7@5"};
    QTest::newRow("decimal whatever zeros lead")
        << QStringList{"create 3", "begin", "answer:010:next", "answer:-010:next",
                       "answer:08:finished"}
        << false << 3 << QStringList{"10@0", "-10@0", "8@0"};
    // Neither empty answer resets the expression's clock, so the answer after 200 + 300 is timed
    // 500. The second expression is now shown but unanswered, and the test still runs.
    QTest::newRow("empty refused while the clock runs on")
        << QStringList{"create 2",      "begin", "+200",         "answer:   :empty",
                       "answer::empty", "+300",  "answer:7:next"}
        << true << 2 << QStringList{"7@500", "-"};
    // Invalid tries keep the same start as well, so 700 + 300 gives 1000.
    QTest::newRow("invalid keeps the expression and its time")
        << QStringList{"create 2",         "begin", "+700",         "answer:1-2:invalid",
                       "answer:-:invalid", "+300",  "answer:7:next"}
        << true << 2 << QStringList{"7@1000", "-"};
    QTest::newRow("a wrong try then empty: the time runs from the showing")
        << QStringList{"create 1", "begin",          "+100", "answer:7-:invalid",
                       "+100",     "answer: :empty", "+100", "answer:7:finished"}
        << false << 1 << QStringList{"7@300"};
    QTest::newRow("ignored after the last")
        << QStringList{"create 1",         "begin",           "+40", "answer:7:finished", "+40",
                       "answer:8:ignored", "answer: :ignored"}
        << false << 1 << QStringList{"7@40"};
    // Before Begin, ExpressionNo is 0 and the answer changes nothing.
    QTest::newRow("ignored before the first begin")
        << QStringList{"create 2", "answer:7:ignored"} << false << 0 << QStringList{"-", "-"};
    // Stop ends the test on the second expression, so ExpressionNo stays 2 and later answers are
    // ignored.
    QTest::newRow("stop leaves the rest unanswered")
        << QStringList{"create 3", "begin",           "+100", "answer:7:next", "+50",
                       "stop",     "answer:7:ignored"}
        << false << 2 << QStringList{"7@100", "-", "-"};
    QTest::newRow("stop before any answer")
        << QStringList{"create 2", "begin", "+100", "stop"} << false << 1 << QStringList{"-", "-"};
    QTest::newRow("a new test after a stop")
        << QStringList{"create 2", "begin", "answer:7:next", "stop",
                       "create 3", "begin", "+60",           "answer:7:next"}
        << true << 2 << QStringList{"7@60", "-", "-"};
    QTest::newRow("no new test while one runs")
        << QStringList{"create 2",         "begin", "+10", "answer:7:next", "create refused", "+10",
                       "answer:7:finished"}
        << false << 2 << QStringList{"7@10", "7@10"};
    // A failed Create after a finished test leaves the test with no expressions, while
    // ExpressionNo still reads 2.
    QTest::newRow("a failed draw after a test")
        << QStringList{"create 2", "begin", "answer:7:next", "answer:7:finished", "create fails"}
        << false << 2 << QStringList{};
    QTest::newRow("a failed draw cannot begin")
        << QStringList{"create fails", "begin refused", "answer:7:ignored"} << false << 0
        << QStringList{};
    // RestartClock moves the shown expression's start to now, so the 400 ms before it are not
    // counted.
    QTest::newRow("the clock restarts where the window shows the expression late")
        << QStringList{"create 1", "begin", "+400", "restart clock", "+150", "answer:7:finished"}
        << false << 1 << QStringList{"7@150"};
    // Only the first key of an expression is taken: the key at 300 gives ^300 and the one at 500
    // is ignored. The second expression is shown at 1600, so its key at 1650 gives ^50 and its
    // answer at 1700 is timed 100.
    QTest::newRow("thinking to the first key, typing to Enter")
        << QStringList{"create 2", "begin",         "+300", "key", "+200", "key ignored",
                       "+100",     "answer:7:next", "+50",  "key", "+50",  "answer:7:finished"}
        << false << 2 << QStringList{"7@600^300", "7@100^50"};
    QTest::newRow("a failed try keeps the first key")
        << QStringList{"create 1", "begin",       "+100",
                       "key",      "+100",        "answer:7x:invalid",
                       "+100",     "key ignored", "answer:7:finished"}
        << false << 1 << QStringList{"7@300^100"};
    QTest::newRow("a key at once takes no time")
        << QStringList{"create 1", "begin", "key", "+80", "answer:7:finished"} << false << 1
        << QStringList{"7@80^0"};
    QTest::newRow("an answer without a key has no thinking time")
        << QStringList{"create 2", "begin", "+90", "answer:7:next",
                       "+10",      "key",   "+10", "answer:7:finished"}
        << false << 2 << QStringList{"7@90", "7@20^10"};
    QTest::newRow("no key is taken while no test runs")
        << QStringList{"create 1", "key ignored",       "begin",
                       "+30",      "answer:7:finished", "key ignored"}
        << false << 1 << QStringList{"7@30"};
    // The restart also drops the key taken before it. The second key comes 40 after the restart,
    // and the answer 100 after it.
    QTest::newRow("the clock restarts: a key before it is dropped")
        << QStringList{"create 1", "begin",         "+100",
                       "key",      "restart clock", "+40",
                       "key",      "+60",           "answer:7:finished"}
        << false << 1 << QStringList{"7@100^40"};
    // A stopped expression has no answer, yet it keeps the first key, shown as "-^100".
    QTest::newRow("a stopped expression keeps its key but no answer")
        << QStringList{"create 2", "begin", "+100", "key", "stop", "key ignored"} << false << 1
        << QStringList{"-^100", "-"};
    QTest::newRow("a new test starts without keys")
        << QStringList{"create 1",          "begin",    "+5",    "key",
                       "answer:7:finished", "create 1", "begin", "+9",
                       "answer:7:finished"}
        << false << 1 << QStringList{"7@9"};
}

// Each row starts from a fresh run. The loop performs the steps in order, and the test function
// fails at the first step whose result differs from what the row expects.
void TestTestRun::transitions() {
    QFETCH(QStringList, steps);
    QFETCH(bool, running);
    QFETCH(int, expressionNo);
    QFETCH(QStringList, answers);
    // The clock starts at 1000, so each recorded time is a difference from the tick when the
    // expression was shown, never the clock's value.
    gFakeNow = 1000;
    TTestRun run;
    QVERIFY(!run.Running());
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("create "))) {
            const QString what = step.mid(7);
            if (what == QLatin1String("fails")) {
                TTestParams wrong = SevenParams(5);
                // The existing comment already explains this line.
                wrong.Rows[1].Min = 9; // above its maximum
                QVERIFY2(!run.Create(ttAddition, wrong), qPrintable(step));
            } else if (what == QLatin1String("refused")) {
                const int before = run.Test().Count();
                // A different kind and count are asked for, so a replacement would show in the
                // count checked next.
                QVERIFY2(!run.Create(ttMultiplication, SevenParams(9)), qPrintable(step));
                QCOMPARE(run.Test().Count(), before);
            } else {
                QVERIFY2(run.Create(ttAddition, SevenParams(what.toInt())), qPrintable(step));
            }
        } else if (step == QLatin1String("begin")) {
            QVERIFY(run.Begin());
            // Begin shows the first expression, and numbering starts at 1.
            QCOMPARE(run.ExpressionNo(), 1);
        } else if (step == QLatin1String("begin refused")) {
            QVERIFY(!run.Begin());
        } else if (step.startsWith(u'+')) {
            // mid(1) drops the '+', and only the fake clock moves.
            gFakeNow += step.mid(1).toInt();
        } else if (step == QLatin1String("stop")) {
            QVERIFY(run.Stop());
        } else if (step == QLatin1String("key")) {
            QVERIFY(run.KeyTyped());
        } else if (step == QLatin1String("key ignored")) {
            QVERIFY(!run.KeyTyped());
        } else if (step == QLatin1String("restart clock")) {
            run.RestartClock();
        } else if (step.startsWith(QLatin1String("answer:"))) {
            // parts[1] is the typed text with its blanks, and "answer::empty" gives an empty one.
            // parts[2] is the expected outcome, such as "time up". Typed text cannot hold a ':'.
            const QStringList parts = step.split(u':');
            // QCOMPARE on two C strings compares their contents, not their addresses.
            QCOMPARE(OutcomeName(run.Answer(parts[1])), qPrintable(parts[2]));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        if (run.Running()) // the expression on screen is always one of the test
            QCOMPARE(run.Expression().Expression, QStringLiteral("3 + 4"));
    }
    QCOMPARE(run.Running(), running);
    QCOMPARE(run.ExpressionNo(), expressionNo);
    // Comparing whole lists also checks the number of expressions in the test.
    QCOMPARE(Answers(run.Test()), answers);
}

// A retry or a practice set runs the expressions it is given, in order and without the answers
// and times they had.
void TestTestRun::createFromGivenExpressions() {
    // The first run gets an answer "8", timed 50 with a key at 50, so the copied expressions
    // arrive carrying an answer, a time and a key.
    gFakeNow = 1000;
    TTestRun first;
    QVERIFY(first.Create(ttAddition, SevenParams(3)));
    QVERIFY(first.Begin());
    gFakeNow += 50;
    QVERIFY(first.KeyTyped());
    QCOMPARE(first.Answer(QStringLiteral("8")), TAnswerOutcome::Next);
    QList<TNumoraExpression> given{first.Test().Expressions(0)};
    TNumoraExpression other = first.Test().Expressions(1);
    // The second expression is changed to "10 - 2" with result 8, so the new run must keep the
    // given text and result rather than draw its own.
    other.Expression = QStringLiteral("10 - 2");
    other.ValidResult = TIntX(8);
    given << other;

    TTestRun run;
    // An empty list is refused.
    QVERIFY(!run.CreateFrom(ttSubtraction, SevenParams(2), {}));
    QVERIFY(run.CreateFrom(ttSubtraction, SevenParams(2), given));
    QCOMPARE(run.Kind(), ttSubtraction);
    // The given answers, times and keys are all cleared.
    QCOMPARE(Answers(run.Test()), (QStringList{"-", "-"}));
    QCOMPARE(run.Test().Expressions(1).Expression, QStringLiteral("10 - 2"));
    QVERIFY(run.Begin());
    // Although the kind is subtraction, the first given expression is still "3 + 4", since the
    // kind does not redraw them.
    QCOMPARE(run.Expression().Expression, QStringLiteral("3 + 4"));
    QVERIFY(!run.CreateFrom(ttAddition, SevenParams(1), given)); // refused while it runs
    gFakeNow += 20;
    QCOMPARE(run.Answer(QStringLiteral("7")), TAnswerOutcome::Next);
    // The answer at the same tick as the showing is timed 0. "8" counts as right because it
    // matches the changed ValidResult.
    QCOMPARE(run.Answer(QStringLiteral("8")), TAnswerOutcome::Finished);
    QCOMPARE(Answers(run.Test()), (QStringList{"7@20", "8@0"}));
    QCOMPARE(run.Test().Score().Right, 2);
}

void TestTestRun::timedTest_data() {
    // A test of 3 + 4 with a limit of seconds, then the steps: "+ms" (the clock moves on),
    // "answer:<typed>:<outcome>", "hold" (between answers, nothing on screen), "restart clock"
    // (the next one shown), "up" (the window notices the end), "not up", "stop".
    QTest::addColumn<int>("limitS");
    // limitS is the limit in seconds. timedMs is the expected TimedMs, and rightPerMinute is right
    // answers scaled to 60000 ms of that time.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<qint64>("timedMs");
    QTest::addColumn<double>("rightPerMinute");

    // "8" is wrong for 3 + 4, so one right answer in 3000 ms gives 20 per minute. The third
    // expression was shown but not answered.
    QTest::newRow("ends at the limit, the open one unanswered")
        << 3 << QStringList{"+1000", "answer:7:next", "+1000", "answer:8:next",
                            "+999",  "not up",        "+1",    "up"}
        << QStringList{"7@1000", "8@1000", "-"} << qint64(3000) << 20.0;
    // The clock ran 75000 ms, but TimedMs stops at the 60000 limit, so one right gives 1.0.
    QTest::newRow("noticed late, the test still ran its limit")
        << 60 << QStringList{"+30000", "answer:7:next", "+45000", "up"}
        << QStringList{"7@30000", "-"} << qint64(60000) << 1.0;
    // The answer at 2100 ms is past the 2000 limit. It is refused with "time up" and not recorded,
    // leaving one right in 2000 ms, so 30.
    QTest::newRow("an answer after the limit is not taken")
        << 2 << QStringList{"+500", "answer:7:next", "+1600", "answer:7:time up"}
        << QStringList{"7@500", "-"} << qint64(2000) << 30.0;
    // Past the limit, an empty answer still reports "empty" rather than "time up".
    QTest::newRow("an empty answer after the limit changes nothing")
        << 1 << QStringList{"+1200", "answer: :empty", "up"} << QStringList{"-"} << qint64(1000)
        << 0.0;
    // The hold stops the expression's own clock, but the limit keeps running: 900 + 1000 + 1100
    // reach 3000.
    QTest::newRow("the time between answers counts")
        << 3 << QStringList{"+900",          "answer:7:next", "hold",   "+1000", "not up",
                            "restart clock", "+1099",         "not up", "+1",    "up"}
        << QStringList{"7@900", "-"} << qint64(3000) << 20.0;
    // The next expression was never shown, so it is not kept in the test, and Answers has one
    // entry.
    QTest::newRow("the limit can run out between answers")
        << 2 << QStringList{"+900", "answer:7:next", "hold", "+1100", "up"} << QStringList{"7@900"}
        << qint64(2000) << 30.0;
    // The limit counts from the RestartClock, not from Begin: the 5000 ms before the restart leave
    // the full 2000 still to come.
    QTest::newRow("begins when the first expression is shown")
        << 2 << QStringList{"+5000", "restart clock", "+1999", "not up", "+1", "up"}
        << QStringList{"-"} << qint64(2000) << 0.0;
    // Two right in the 30000 ms before the stop give 4 per minute.
    QTest::newRow("stopped early: per minute of the time it ran")
        << 60 << QStringList{"+10000", "answer:7:next", "+5000", "answer:7:next", "+15000", "stop"}
        << QStringList{"7@10000", "7@5000", "-"} << qint64(30000) << 4.0;
    QTest::newRow("stopped while between answers: the next one was never seen")
        << 60 << QStringList{"+5500", "answer:7:next", "hold", "+500", "stop"}
        << QStringList{"7@5500"} << qint64(6000) << 10.0;
}

// A timed test runs on the run's own clock; the window only asks whether the time is up.
void TestTestRun::timedTest() {
    QFETCH(int, limitS);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, answers);
    QFETCH(qint64, timedMs);
    QFETCH(double, rightPerMinute);
    // Every row of this test reads its times as differences, so the start at 5000 plays no part in
    // them.
    gFakeNow = 5000;
    TTestParams params = SevenParams(4);
    // The limit is in seconds, as the RemainingMs check shows.
    params.TimeLimit = limitS;
    TTestRun run;
    QVERIFY(run.Create(ttAddition, params));
    // The count asked for does not limit a timed test.
    QCOMPARE(run.Test().Count(), TTestRun::TimedExpressionCount);
    QVERIFY(run.Begin());
    // Right after Begin, with the clock not moved, the whole limit remains.
    QCOMPARE(run.RemainingMs(), qint64(limitS) * 1000);
    for (const QString& step : steps) {
        if (step.startsWith(u'+')) {
            gFakeNow += step.mid(1).toInt();
        } else if (step.startsWith(QLatin1String("answer:"))) {
            const QStringList parts = step.split(u':');
            QCOMPARE(OutcomeName(run.Answer(parts[1])), qPrintable(parts[2]));
        } else if (step == QLatin1String("hold")) {
            run.HoldClock();
        } else if (step == QLatin1String("restart clock")) {
            run.RestartClock();
        } else if (step == QLatin1String("up")) {
            // TimeUp only reports. EndIfTimeUp ends the test and returns true, after which the
            // loop's later checks see it stopped.
            QVERIFY(run.TimeUp());
            QVERIFY(run.EndIfTimeUp());
        } else if (step == QLatin1String("not up")) {
            QVERIFY(!run.TimeUp());
            // While time is left, EndIfTimeUp returns false and the test goes on.
            QVERIFY(!run.EndIfTimeUp());
            QVERIFY(run.Running());
        } else if (step == QLatin1String("stop")) {
            QVERIFY(run.Stop());
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
    // Every row ends the test, by the limit or by a stop. Once ended, EndIfTimeUp returns false
    // again.
    QVERIFY(!run.Running());
    QVERIFY(!run.EndIfTimeUp());
    QCOMPARE(Answers(run.Test()), answers);
    QCOMPARE(run.Test().TimedMs(), timedMs);
    const TNumoraScore score = run.Test().Score();
    // Its total is the whole time it ran, the open expression's included.
    QCOMPARE(score.TotalMs, timedMs);
    QVERIFY(score.RightPerMinute.has_value());
    QCOMPARE(*score.RightPerMinute, rightPerMinute);
    // NotAnswered counts the open expression, but not the unseen ones, which Answers no longer
    // lists.
    QCOMPARE(score.NotAnswered,
             int(std::count(answers.begin(), answers.end(), QStringLiteral("-"))));
    // The report carries the figure only for a timed test.
    QVERIFY(run.Test().GetHtmlReport().contains(QStringLiteral("Right answers per minute")));
}

// Given expressions under a limit: the test ends when they are all answered or the time is up,
// whichever comes first; without a limit nothing is timed.
void TestTestRun::timedTestOfGivenExpressions() {
    // Create with a count of 2 here only supplies expressions to copy. The source run is never
    // begun.
    gFakeNow = 0;
    TTestRun source;
    QVERIFY(source.Create(ttAddition, SevenParams(2)));
    TTestParams params = SevenParams(2);
    params.TimeLimit = 10;
    TTestRun run;
    // Unlike Create under a limit, CreateFrom keeps the given count of 2 rather than
    // TimedExpressionCount.
    QVERIFY(run.CreateFrom(ttAddition, params,
                           {source.Test().Expressions(0), source.Test().Expressions(1)}));
    QCOMPARE(run.Test().Count(), 2);
    QVERIFY(run.Begin());
    gFakeNow += 3000;
    QCOMPARE(run.Answer(QStringLiteral("7")), TAnswerOutcome::Next);
    gFakeNow += 3000;
    // The last answer ends the test at 6000 ms, before the 10-second limit, so TimedMs is 6000.
    // The only right answer gives 10 per minute, since "6" is wrong.
    QCOMPARE(run.Answer(QStringLiteral("6")), TAnswerOutcome::Finished);
    QCOMPARE(run.Test().TimedMs(), qint64(6000));
    QCOMPARE(*run.Test().Score().RightPerMinute, 10.0);

    TTestRun untimed;
    QVERIFY(untimed.CreateFrom(ttAddition, SevenParams(2), {source.Test().Expressions(0)}));
    QVERIFY(untimed.Begin());
    // Without a limit, no amount of time makes the test time up.
    gFakeNow += 999999;
    QVERIFY(!untimed.TimeUp());
    QCOMPARE(untimed.Answer(QStringLiteral("7")), TAnswerOutcome::Finished);
    // An untimed test's score has no per-minute value.
    QVERIFY(!untimed.Test().Score().RightPerMinute);
    QVERIFY(!untimed.Test().GetHtmlReport().contains(QStringLiteral("per minute")));
}

// Builds main for a test that needs no windows and runs every test function of TestTestRun.
QTEST_GUILESS_MAIN(TestTestRun)
#include "test_testrun.moc"
