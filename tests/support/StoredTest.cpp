/*
 * Builds tests as stored: StoredTest fills a test from its ranges and answers, and CountAnswers
 * then derives the totals that decide Stopped.
 */
#include "StoredTest.h"

void CountAnswers(THistoryTest& test) {
    test.Answered = 0;
    test.Correct = 0;
    test.TotalMs = 0;
    for (const THistoryAnswer& a : std::as_const(test.Answers)) {
        test.Answered += a.UserResult ? 1 : 0;
        test.Correct += a.Correct.value_or(false) ? 1 : 0;
        test.TotalMs += a.TimeMs.value_or(0);
    }
}

THistoryTest StoredTest(const QDateTime& startedAt, const QString& kind, const QString& ranges,
                        const QList<THistoryAnswer>& answers) {
    THistoryTest t;
    t.StartedAt = startedAt;
    t.Kind = kind;
    // Each ';' separates two ranges: "1..9;1..9" gives 2, and an empty string gives 1.
    t.Operands = int(ranges.count(u';')) + 1;
    t.Ranges = ranges;
    t.Expressions = int(answers.size());
    t.Answers = answers;
    CountAnswers(t);
    // With no answers, 0 < 0, so not stopped.
    t.Stopped = t.Answered < t.Expressions;
    return t;
}
