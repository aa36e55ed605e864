#pragma once
// The run of one test without a window: the test list, the stopwatch, whether a test runs and
// which expression is on screen. A window shows the run and hands it the typed answers; each
// answer comes back as an outcome the window turns into its controls.

#include "Test.h"
#include "TestParams.h"
#include "TimeLogger.h"

#include <QDateTime>

enum class TAnswerOutcome : std::uint8_t {
    Ignored,  // no test runs: nothing changes
    Empty,    // only blanks: nothing is recorded and the clock runs on
    Invalid,  // no integer: nothing is recorded, the expression stays and its time runs on
    Next,     // recorded; the next expression is on screen and timed from now
    Finished, // the last expression recorded; the test has ended
    TimeUp,   // a timed test was over before this answer: not recorded; the test has ended
};

class TTestRun {
public:
    // A timed test draws this many expressions and ends earlier only when all are answered.
    static constexpr int TimedExpressionCount = 1000;

    // Drops the previous test and generates one of the kind from the parameters. False when a
    // draw failed (the expressions drawn before it stay, never shown) and, changing nothing,
    // while a test runs.
    bool Create(TTestType kind, const TTestParams& params);
    // Drops the previous test and takes the given expressions instead of drawing new ones, in
    // their order and without their answers or times: a retry or a chosen practice set. False,
    // changing nothing, while a test runs or for an empty list.
    bool CreateFrom(TTestType kind, const TTestParams& params,
                    const QList<TNumoraExpression>& expressions);
    // Puts the first expression on screen and starts its clock; false for a test without any.
    bool Begin();
    // The typed text without its blanks, as a decimal integer: "010" is ten.
    TAnswerOutcome Answer(const QString& typed);
    // Ends the test early; the expression on screen keeps no answer. False when none runs.
    bool Stop();
    // The first key typed for the expression on screen: its thinking time is taken now, once.
    // Later keys, failed tries included, leave it. False when nothing was taken.
    bool KeyTyped();
    // Times the expression on screen from now: the window could not show it before. A key
    // taken before belongs to the old timing and is dropped.
    void RestartClock();
    // Takes the expression on screen away until RestartClock shows the next one. The limit of
    // a timed test runs on meanwhile: it is the time the user sees pass.
    void HoldClock();

    // A timed test: its limit, its time used so far (from the first expression shown, the
    // moments between answers included) and whether the limit is reached. An untimed test is
    // never up.
    std::int64_t TimeLimitMs() const { return std::int64_t(FParams.TimeLimit) * 1000; }
    std::int64_t TimedMs() const;
    std::int64_t RemainingMs() const;
    bool TimeUp() const;
    // Ends a running test whose time is up; the expression on screen keeps no answer. False,
    // changing nothing, when it is not.
    bool EndIfTimeUp();

    bool Running() const { return FRunning; }
    // How long the expression on screen has been shown so far; 0 while no test runs.
    // Held between an answer and the next expression, nothing is shown: 0 as well.
    std::int64_t ShownMs() const { return FRunning && !FHeld ? FClock.RunningTimeMs() : 0; }
    // 1-based; 0 before the first test begins. It stays on the last one shown when a test ends.
    int ExpressionNo() const { return FExpressionNo; }
    const TNumoraTest& Test() const { return FTest; }
    TNumoraTest& Test() { return FTest; }
    // What the test was made of, as last created.
    TTestType Kind() const { return FKind; }
    const TTestParams& Params() const { return FParams; }
    // The wall-clock time of the last Begin, with the local offset.
    const QDateTime& StartedAt() const { return FStartedAt; }
    // The expression on screen (throws EListError before the first test begins).
    const TNumoraExpression& Expression() const { return FTest.Expressions(FExpressionNo - 1); }

private:
    // A timed test keeps only what was shown and the time it ran.
    void CloseTimed();

    TNumoraTest FTest;
    TClassTimeLogger FClock;
    TTestType FKind = ttAddition;
    TTestParams FParams;
    QDateTime FStartedAt;
    bool FRunning = false;
    int FExpressionNo = 0;
    // When the test began on the program's clock, and how long it ran once ended.
    std::int64_t FBeganMs = 0;
    std::int64_t FRanMs = 0;
    // Whether no expression is on screen, and whether any answer was taken yet.
    bool FHeld = false;
    bool FAnswered = false;
};
