#pragma once
// The command line: the program's own options, the options Qt takes for itself, and the test
// file. It is read before any window exists, so that --help, --version and a wrong option
// need no display and open no window.

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

enum class TCommandAction {
    caRun,
    caHelp,
    caVersion,
    caExportHistory,
    caWorksheet,
    caSetupClassServer,
    caError
};
enum class TCommandError {
    ceNone,
    ceUnknownOption,
    ceMissingValue,
    ceBadCopies,       // --copies with no whole number in 1 .. kWorksheetCopiesMax
    ceWithoutWorksheet // --copies or --no-key without --worksheet
};

struct TCommandLine {
    TCommandAction Action = TCommandAction::caRun;
    TCommandError Error = TCommandError::ceNone;
    QString Option;     // the option at fault
    QString ExportFile; // the file of --export-history
    QString ClassFile;  // the classes' CSV of --setup-class-server; empty: none
    QString Value;      // the value at fault
    // --worksheet TEST-FILE PDF [--copies N] [--no-key]
    QString WorksheetTest;
    QString WorksheetPdf;
    int Copies = 1;
    bool WithKey = true;
};

// The command name the texts show.
inline constexpr char kCommandName[] = "numora";

// An existing file whose extension is ".NmrTest" in any letter case. Such an argument is never
// read as an option, whatever its first character.
bool IsTestFileArgument(const QString& argument);

// Reads the arguments (without the program name). The first option that is neither the
// program's nor Qt's is the error; otherwise --help wins over --version, --version over
// --export-history, that over --worksheet and that over --setup-class-server [CSV]. "--" ends
// the options. Without an option of its own the window runs.
TCommandLine ParseCommandLine(const QStringList& arguments);

// The arguments the window gets: those Qt left over, without the "--" that ended the options.
QStringList WindowArguments(QStringList qtArguments);

// The texts, in the language of the language manager when one is loaded. The help is wrapped
// at width columns.
QString HelpText(int width = 79);
QString VersionText();
QString ErrorText(const TCommandLine& commandLine);

// Brings the language into force that the window would speak at this start (the locale's on a
// first run, else that of the settings file), without a window. AppParams must be filled.
void LoadCommandLineLanguage();

// Carries out what the command line asks for without a window and returns the exit code: 0,
// 1 when the work failed, 2 for a wrong command line. nullopt: the window is wanted.
// AppParams must be filled.
// Lays out the class server's schema (and the classes of the CSV, when named) on the server the
// settings file's ClassServer names, saying each step on out; returns the exit code.
int SetupClassServerCommand(const QString& classFile, QTextStream& out, QTextStream& err);
// Writes the worksheet of the command line's test file as its PDF file; returns the exit code:
// 0, or 1 with one message on err when the test file cannot be read or the PDF not written.
// Needs a QGuiApplication, which may run on the offscreen platform.
int WorksheetCommand(const TCommandLine& commandLine, QTextStream& err);

std::optional<int> RunCommandLine(const TCommandLine& commandLine, QTextStream& out,
                                  QTextStream& err);
