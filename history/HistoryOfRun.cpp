#include "HistoryOfRun.h"

#include "TestKind.h"
#include "TestRun.h"

THistoryTest HistoryTestOf(const TTestRun& run, bool stopped,
                           const std::optional<QString>& testFile) {
    const TNumoraTest& test = run.Test();
    THistoryTest h;
    h.StartedAt = run.StartedAt();
    h.Kind = QString::fromUtf8(KindOf(run.Kind()).FileWord);
    QList<std::pair<qint64, qint64>> ranges;
    for (const TNumoraGeneratorNumberDef& d : run.Params().NumberDefs())
        ranges.append({d.Min, d.Max});
    h.Operands = int(ranges.size());
    h.Ranges = HistoryRangesText(ranges);
    h.Expressions = test.Count();
    h.Stopped = stopped;
    h.TestFile = testFile;
    if (run.Params().TimeLimit > 0)
        h.TimeLimitS = run.Params().TimeLimit;
    for (int i = 0; i < test.Count(); ++i) {
        const TNumoraExpression& e = test.Expressions(i);
        THistoryAnswer a;
        a.Position = i + 1;
        a.Expression = e.Expression;
        a.ValidResult = e.ValidResult.ToString();
        if (e.Answered) {
            a.UserResult = e.UserResult.ToString();
            a.Correct = TNumoraTest::IsCorrect(e);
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
    if (test.TimedMs() > 0)
        h.TotalMs = test.TimedMs();
    return h;
}

bool WorthStoring(const THistoryTest& test) {
    return test.Expressions > 0 && (!test.Stopped || test.Answered > 0);
}
