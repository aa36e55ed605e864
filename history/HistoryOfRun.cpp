/*
 * Turns a test result into the history's record: the header columns come from the result's
 * parameters, and each row becomes an answer with a 1-based position, in order. Only answered rows
 * add to the answered count, the correct count and the total time. The overload for a run first
 * builds the result with ResultOfRun, then does the same. WorthStoring judges a record only by its
 * expression count, its stopped flag and its answered count.
 */
#include "HistoryOfRun.h"

#include "TestKind.h"
#include "TestResult.h"
#include "TestRun.h"

THistoryTest HistoryTestOf(const TTestResult& result, const std::optional<QString>& testFile) {
    THistoryTest h;
    h.StartedAt = result.StartedAt;
    h.Kind = QString::fromUtf8(KindOf(result.Kind).FileWord);
    QList<std::pair<qint64, qint64>> ranges;
    for (const TNumoraGeneratorNumberDef& d : result.Params.NumberDefs())
        ranges.append({d.Min, d.Max});
    h.Operands = int(ranges.size());
    h.Ranges = HistoryRangesText(ranges);
    h.Expressions = int(result.Rows.size());
    h.Stopped = result.Stopped;
    h.TestFile = testFile;
    if (result.Params.TimeLimit > 0)
        h.TimeLimitS = result.Params.TimeLimit;
    for (int i = 0; i < int(result.Rows.size()); ++i) {
        const TTestResultRow& row = result.Rows.at(i);
        const TNumoraExpression& e = row.Expression;
        THistoryAnswer a;
        a.Position = i + 1;
        a.Expression = e.Expression;
        a.ValidResult = e.ValidResult.ToString();
        if (e.Answered) {
            a.UserResult = e.UserResult.ToString();
            a.Correct = row.Verdict == TNumoraVerdict::Right;
            a.TimeMs = e.TimeMs;
            if (e.FirstKeyMs >= 0)
                a.FirstKeyMs = std::min(e.FirstKeyMs, e.TimeMs);
            ++h.Answered;
            h.Correct += *a.Correct ? 1 : 0;
            h.TotalMs += e.TimeMs;
        }
        h.Answers.append(a);
    }
    // A timed test's total is the time it ran, as its results show it.
    if (result.TimedMs > 0)
        h.TotalMs = result.TimedMs;
    return h;
}

THistoryTest HistoryTestOf(const TTestRun& run, bool stopped,
                           const std::optional<QString>& testFile) {
    return HistoryTestOf(ResultOfRun(run, stopped), testFile);
}

bool WorthStoring(const THistoryTest& test) {
    return test.Expressions > 0 && (!test.Stopped || test.Answered > 0);
}
