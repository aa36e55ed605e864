#pragma once
// `numora --export-history FILE.csv`: the practice history written as CSV without a window.

#include <QString>

class QTextStream;

// Writes the history of the learner the settings file names (AppParams.HistoryFile for the
// login's own) to target and returns the exit code: 0 on success, otherwise 1 with one line on
// err. A missing history is not created.
int ExportHistory(const QString& target, QTextStream& err);
