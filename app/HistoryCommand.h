#pragma once
// What the program does from the command line without a window: `numora --export-history
// FILE.csv` writes the practice history as CSV and ends.

#include <QStringList>
#include <optional>

class QTextStream;

// Runs the command the arguments (without the program name) ask for and returns its exit code:
// 0 on success, otherwise non-zero with a message on err. nullopt: no such command, the window
// is wanted. AppParams must be filled.
std::optional<int> RunHistoryCommand(const QStringList& arguments, QTextStream& err);
