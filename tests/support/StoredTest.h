#pragma once
// Tests as the program stores them in the history, built by the tests from their answers.

#include "HistoryRecords.h"

// The test's Answered, Correct and TotalMs counted from its answers.
void CountAnswers(THistoryTest& test);

// A test whose counts follow from its answers: as many operands as ranges, stopped when an
// expression was left unanswered.
THistoryTest StoredTest(const QDateTime& startedAt, const QString& kind, const QString& ranges,
                        const QList<THistoryAnswer>& answers);
