#pragma once
// One ended test, judged once: every row's verdict and display texts and the score. The results
// grid, its colours, the report, the history record and retry all read this one value.

#include "Test.h"
#include "TestParams.h"

#include <QDateTime>
#include <QList>

class TTestRun;

struct TTestResultRow {
    TNumoraExpression Expression;
    TNumoraVerdict Verdict = TNumoraVerdict::NotAnswered;
    // The results as shown: digits grouped, nothing for an unanswered row.
    QString ValidText;
    QString UserText;
};

struct TTestResult {
    TTestType Kind = ttAddition;
    TTestParams Params;
    QDateTime StartedAt;
    // Ended by the user, not by itself.
    bool Stopped = false;
    // A timed test ran this long, by its own clock; 0 for an untimed test.
    std::int64_t TimedMs = 0;
    QList<TTestResultRow> Rows;
    TNumoraScore Score;

    // The rows asked again by "Retry mistakes": wrong and unanswered.
    QList<TNumoraExpression> Mistakes() const;
    QList<TNumoraExpression> Expressions() const;
    bool HasMistakes() const { return Score.Right < Score.Count; }
};

// The test as it stands; without a run, kind, parameters and start stay unset.
TTestResult ResultOfTest(const TNumoraTest& test);
// The run's last test.
TTestResult ResultOfRun(const TTestRun& run, bool stopped);
// The HTML page of the result (LastTest.html), in the words and layout the report has always had.
QString HtmlReport(const TTestResult& result);
