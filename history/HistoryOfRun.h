#pragma once
// What the history keeps of a test the engine has run: its columns and one row per expression.

#include "HistoryRecords.h"

class TTestRun;
struct TTestResult;

// The run's last test as the history stores it. testFile: the test file its settings came from.
// Only answered expressions carry an answer, a verdict and times; a thinking time never exceeds
// the time to Enter.
THistoryTest HistoryTestOf(const TTestResult& result, const std::optional<QString>& testFile);
THistoryTest HistoryTestOf(const TTestRun& run, bool stopped,
                           const std::optional<QString>& testFile);

// Whether a test whose results are shown is kept: finished, or stopped with an answer.
bool WorthStoring(const THistoryTest& test);
