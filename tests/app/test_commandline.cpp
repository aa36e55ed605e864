// The command line: which arguments are options, the program's or Qt's, which stay for the
// window; the texts of --help in the language of the settings; and the real program, which
// answers --help, --version and a wrong option without a display.
#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "PdfText.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif
#ifndef NUMORA_EXE
#error "NUMORA_EXE must name the built program"
#endif

// Registered so that both enums can be table columns and be read with QFETCH.
Q_DECLARE_METATYPE(TCommandAction)
Q_DECLARE_METATYPE(TCommandError)

namespace {

// A folder laid out as the installed program's: the executable (copied when asked), lang/ with
// the shipped files, and the settings file when its lines are given.
struct TProgramDir {
    // Removed together with the copied program and files when the struct goes out of scope.
    QTemporaryDir Dir;

    // A null settings array means no settings file at all, as at a first start. Any other array is
    // written after the UTF-8 byte-order mark and a "[MAIN]" line with CRLF, so even an empty one
    // gives a settings file. Failures to copy the language files are not checked. Failing to copy
    // the program ends the whole run, because no program test can go on without it.
    explicit TProgramDir(const QByteArray& settings, bool withExecutable = false) {
        QDir().mkpath(Path(QStringLiteral("lang")));
        const QDir shipped(QStringLiteral(NUMORA_LANG_DIR));
        for (const QString& name : shipped.entryList({QStringLiteral("*.ini")}, QDir::Files))
            QFile::copy(shipped.filePath(name), Path(QStringLiteral("lang/") + name));
        if (!settings.isNull())
            WriteBytes(Path(QStringLiteral("numora.ini")), "\xEF\xBB\xBF[MAIN]\r\n" + settings);
        if (withExecutable && !QFile::copy(QStringLiteral(NUMORA_EXE), Executable()))
            qFatal("cannot copy the program");
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // The path InitAppParams is given and the copied program's name; its settings file is then
    // "numora.ini" in the same folder.
    QString Executable() const { return Path(QStringLiteral("numora")); }
};

struct TRun {
    // Stays -1 when the program did not end normally, for example when it was killed after the
    // timeout.
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the program with no display at all, so that any attempt at a window would end it with
// an error of Qt's instead of the expected answer. The runtime folder is a session's own, as a
// user's login has one.
TRun RunProgram(const QString& executable, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1StringView(name));
    // Replaces the Polish LC_ALL that main puts into this process's environment, which the child
    // would otherwise inherit. Without a settings file the program therefore starts in English,
    // and the rows of program_data expect English.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Lives until RunProgram returns, which is after the child has ended or been killed.
    const QTemporaryDir runtime;
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.start(executable, arguments);
    // After 30 seconds the process is killed; it then has a crash exit status, so Code becomes -1
    // and the test's exit-code check fails.
    if (!p.waitForFinished(30000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// The test functions run in declaration order, and cleanup runs after each one. Freeing the
// language manager there keeps a language loaded by one test, for example German, from carrying
// over into the next.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void parse_data();
    void parse();
    void windowArguments();
    void helpLaidOut();
    void helpInLanguageInForce_data();
    void helpInLanguageInForce();
    void errorTexts_data();
    void errorTexts();
    void program_data();
    void program();
    void programSpeaksLanguageOfSettings();
    void programWritesWorksheet();
    void programWorksheetFails_data();
    void programWorksheetFails();

private:
    // It becomes the current folder for the whole run and holds the files whose names look like
    // options.
    QTemporaryDir FWork;
};

void TestCommandLine::initTestCase() {
    QVERIFY(FWork.isValid());
    // Relative names in the rows below are read from here.
    QVERIFY(QDir::setCurrent(FWork.path()));
    // Only arguments that are existing files ending in .NmrTest escape being read as options. The
    // rows suggest the ending is matched without regard to case ("--help.nmrtest"). "-notes.txt"
    // exists but has the wrong ending, and "-folder.NmrTest" is a folder, so both are expected to
    // be unknown options.
    WriteBytes(QStringLiteral("plain.NmrTest"), "[MAIN]\r\n");
    WriteBytes(QStringLiteral("-dash.NmrTest"), "[MAIN]\r\n");
    WriteBytes(QStringLiteral("--help.nmrtest"), "[MAIN]\r\n");
    WriteBytes(QStringLiteral("-notes.txt"), "text");
    QVERIFY(QDir().mkdir(QStringLiteral("-folder.NmrTest")));
    // What the first start picks depends on it (see main).
    QCOMPARE(QLocale::system().language(), QLocale::Polish);
}

void TestCommandLine::cleanup() {
    FreeLangMgr();
}

// The option column means different things: the option at fault for errors, the file for an
// export, and for a worksheet the test file, PDF, number of copies and key flag joined by blanks.
void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TCommandAction>("action");
    QTest::addColumn<TCommandError>("error");
    QTest::addColumn<QString>("option"); // the one at fault, or the export file
    const auto run = TCommandAction::caRun;
    const auto none = TCommandError::ceNone;
    const auto unknown = TCommandError::ceUnknownOption;
    const auto missing = TCommandError::ceMissingValue;
    const auto error = TCommandAction::caError;
    const auto help = TCommandAction::caHelp;
    const auto version = TCommandAction::caVersion;
    const auto exportHistory = TCommandAction::caExportHistory;

    // Expected precedence, from the rows: an error, then help, then version, then export, then
    // worksheet, then run.
    QTest::newRow("nothing") << QStringList() << run << none << "";
    QTest::newRow("a test file") << QStringList{"plain.NmrTest"} << run << none << "";
    QTest::newRow("a test file that starts with a dash")
        << QStringList{"-dash.NmrTest"} << run << none << "";
    QTest::newRow("a test file named like an option")
        << QStringList{"--help.nmrtest"} << run << none << "";
    // "-gone.NmrTest" was never created, so its ending alone does not keep it from being an
    // option.
    QTest::newRow("a missing test file with a dash")
        << QStringList{"-gone.NmrTest"} << error << unknown << "-gone.NmrTest";
    QTest::newRow("another file with a dash")
        << QStringList{"-notes.txt"} << error << unknown << "-notes.txt";
    QTest::newRow("a folder named like a test file")
        << QStringList{"-folder.NmrTest"} << error << unknown << "-folder.NmrTest";
    // Parsing does not judge the number of files; what is left is for the window to handle.
    QTest::newRow("two files: left to the window")
        << QStringList{"plain.NmrTest", "other"} << run << none << "";
    QTest::newRow("a lone dash") << QStringList{"-"} << run << none << "";
    QTest::newRow("--help") << QStringList{"--help"} << help << none << "";
    QTest::newRow("-h") << QStringList{"-h"} << help << none << "";
    QTest::newRow("--version") << QStringList{"--version"} << version << none << "";
    QTest::newRow("-v") << QStringList{"-v"} << version << none << "";
    QTest::newRow("help wins over version") << QStringList{"--version", "-h"} << help << none << "";
    QTest::newRow("help beside a test file")
        << QStringList{"plain.NmrTest", "--help"} << help << none << "";
    QTest::newRow("a wrong option wins over help")
        << QStringList{"--help", "--bogus"} << error << unknown << "--bogus";
    // Only the first unknown option is reported, in argument order.
    QTest::newRow("the first wrong option")
        << QStringList{"-x", "--bogus"} << error << unknown << "-x";
    // Help takes no value, so "=yes" makes the whole argument unknown. Short options cannot be
    // combined, and one dash before a long name is not accepted.
    QTest::newRow("no value for --help")
        << QStringList{"--help=yes"} << error << unknown << "--help=yes";
    QTest::newRow("no bundled short options") << QStringList{"-hv"} << error << unknown << "-hv";
    QTest::newRow("one dash for a long option")
        << QStringList{"-help"} << error << unknown << "-help";
    QTest::newRow("export with its file")
        << QStringList{"--export-history", "out.csv"} << exportHistory << none << "out.csv";
    QTest::newRow("export with =")
        << QStringList{"--export-history=a b.csv"} << exportHistory << none << "a b.csv";
    // The export file is the next argument taken as it is, even when it looks like an option. An
    // empty value, after a blank or after "=", counts as missing.
    QTest::newRow("export takes the next argument whatever it is")
        << QStringList{"--export-history", "--help"} << exportHistory << none << "--help";
    QTest::newRow("version wins over export")
        << QStringList{"--export-history", "a.csv", "-v"} << version << none << "";
    QTest::newRow("export without a file")
        << QStringList{"--export-history"} << error << missing << "--export-history";
    QTest::newRow("export with an empty file")
        << QStringList{"--export-history", ""} << error << missing << "--export-history";
    QTest::newRow("export with an empty =")
        << QStringList{"--export-history="} << error << missing << "--export-history";
    // Qt's own options are skipped together with their values, whether separate or joined by "=".
    // That is why "--bogus" after "-qwindowtitle" is a title and not an unknown option.
    QTest::newRow("Qt's option with its value")
        << QStringList{"-style", "fusion", "plain.NmrTest"} << run << none << "";
    QTest::newRow("Qt's option with two dashes")
        << QStringList{"--platform", "offscreen"} << run << none << "";
    QTest::newRow("Qt's value is not read as an option")
        << QStringList{"-qwindowtitle", "--bogus"} << run << none << "";
    QTest::newRow("Qt's option joined to its value")
        << QStringList{"-stylesheet=x.qss"} << run << none << "";
    // "-reverse" takes no value, so the "--help" after it still counts.
    QTest::newRow("Qt's flag") << QStringList{"-reverse", "--help"} << help << none << "";
    // "--" ends the options: nothing after it is read as one, but options before it still act.
    QTest::newRow("after -- nothing is an option")
        << QStringList{"--", "--help", "-x"} << run << none << "";
    QTest::newRow("before -- options count")
        << QStringList{"-v", "--", "--help"} << version << none << "";
    const auto worksheet = TCommandAction::caWorksheet;
    const auto badCopies = TCommandError::ceBadCopies;
    const auto alone = TCommandError::ceWithoutWorksheet;
    // Without --copies or --no-key a worksheet gets one copy and the answer key. The two arguments
    // after --worksheet are taken whatever they look like, and the other options may stand before
    // or after it.
    QTest::newRow("worksheet") << QStringList{"--worksheet", "a.NmrTest", "a.pdf"} << worksheet
                               << none << "a.NmrTest a.pdf 1 key";
    QTest::newRow("worksheet with its options, either side")
        << QStringList{"--copies", "30", "--worksheet", "plain.NmrTest", "b.pdf", "--no-key"}
        << worksheet << none << "plain.NmrTest b.pdf 30 no key";
    QTest::newRow("copies with =") << QStringList{"--worksheet", "a", "b", "--copies=100"}
                                   << worksheet << none << "a b 100 key";
    QTest::newRow("worksheet takes the next two arguments whatever they are")
        << QStringList{"--worksheet", "--help", "-x"} << worksheet << none << "--help -x 1 key";
    QTest::newRow("export wins over worksheet")
        << QStringList{"--worksheet", "a", "b", "--export-history", "c.csv"} << exportHistory
        << none << "c.csv";
    QTest::newRow("worksheet without its PDF")
        << QStringList{"--worksheet", "a.NmrTest"} << error << missing << "--worksheet";
    QTest::newRow("worksheet with an empty PDF")
        << QStringList{"--worksheet", "a.NmrTest", ""} << error << missing << "--worksheet";
    QTest::newRow("copies without a number")
        << QStringList{"--worksheet", "a", "b", "--copies"} << error << missing << "--copies";
    // Copies must be a whole number from 1 to 100: 0, 101, -3 and "3x" all give ceBadCopies. The
    // option named in the error is "--copies" itself and not its value.
    QTest::newRow("copies of none") << QStringList{"--worksheet", "a", "b", "--copies", "0"}
                                    << error << badCopies << "--copies";
    QTest::newRow("copies beyond the most")
        << QStringList{"--worksheet", "a", "b", "--copies=101"} << error << badCopies << "--copies";
    QTest::newRow("negative copies") << QStringList{"--worksheet", "a", "b", "--copies", "-3"}
                                     << error << badCopies << "--copies";
    QTest::newRow("copies that are no number")
        << QStringList{"--worksheet", "a", "b", "--copies", "3x"} << error << badCopies
        << "--copies";
    // --copies and --no-key without --worksheet are errors, and they are reported even when --help
    // is present.
    QTest::newRow("copies without a worksheet")
        << QStringList{"--copies", "3"} << error << alone << "--copies";
    QTest::newRow("no key without a worksheet")
        << QStringList{"--no-key", "plain.NmrTest"} << error << alone << "--no-key";
    QTest::newRow("help does not hide copies without a worksheet")
        << QStringList{"--help", "--copies", "2"} << error << alone << "--copies";
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(TCommandAction, action);
    QFETCH(TCommandError, error);
    QFETCH(QString, option);
    const TCommandLine c = ParseCommandLine(arguments);
    QCOMPARE(c.Action, action);
    QCOMPARE(c.Error, error);
    // For a worksheet the four fields are joined in the same form as the option column, with the
    // key flag written as "key" or "no key".
    if (action == TCommandAction::caWorksheet)
        QCOMPARE(QStringList({c.WorksheetTest, c.WorksheetPdf, QString::number(c.Copies),
                              c.WithKey ? QStringLiteral("key") : QStringLiteral("no key")})
                     .join(u' '),
                 option);
    else
        QCOMPARE(action == TCommandAction::caExportHistory ? c.ExportFile : c.Option, option);
    // The export file must stay empty for every other action, so that an error or a help request
    // does not also leave a file to export to.
    if (action != TCommandAction::caExportHistory)
        QVERIFY(c.ExportFile.isEmpty());
}

void TestCommandLine::windowArguments() {
    // Qt has taken its own options out; the window's one-file rule sees what is left.
    QCOMPARE(WindowArguments({"--", "-dash.NmrTest"}), QStringList{"-dash.NmrTest"});
    QCOMPARE(WindowArguments({"a.NmrTest"}), QStringList{"a.NmrTest"});
    // Only the first "--" is dropped; a second one is an ordinary argument for the window.
    QCOMPARE(WindowArguments({"a", "--", "--"}), (QStringList{"a", "--"}));
    QCOMPARE(WindowArguments({}), QStringList());
}

void TestCommandLine::helpLaidOut() {
    // Only the built-in strings are registered and no language file is loaded, so the help is
    // expected in English.
    RegisterTextStrings();
    // At 79 columns the descriptions can stand beside the option names; at 40 some have to move
    // under them. Every line must fit the width in both cases.
    for (const int width : {79, 40}) {
        const QStringList lines = HelpText(width).split(u'\n');
        QCOMPARE(lines.constFirst(), QStringLiteral("Usage: numora [OPTION]... [TEST-FILE]"));
        QCOMPARE(lines.constLast(), QString()); // ends with a line break
        for (const QString& line : lines)
            QVERIFY2(line.size() <= width, qPrintable(line));
        // Each option's description starts in one column: beside the names, or under them.
        QList<qsizetype> columns;
        for (const QString& name :
             {QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
              QStringLiteral("--export-history FILE"), QStringLiteral("--worksheet TEST-FILE PDF"),
              QStringLiteral("--copies N"), QStringLiteral("--no-key")}) {
            // The first line whose trimmed text starts with the name is taken as that option's
            // row; the name must be indented by at least two blanks.
            const auto row = std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) {
                return l.trimmed().startsWith(name);
            });
            QVERIFY2(row != lines.cend(), qPrintable(name));
            QVERIFY(row->indexOf(name) >= 2);
            const qsizetype after = row->indexOf(name) + name.size();
            // When nothing follows the name, the description is on the next line and must be
            // indented by more than two blanks. Otherwise at least two blanks must separate it
            // from the name: "--copies N" at column 2 ends at 12, so its description may start at
            // 14 at the earliest.
            const bool under = row->mid(after).trimmed().isEmpty();
            const QString& line = under ? *(row + 1) : *row;
            qsizetype text = under ? 0 : after;
            while (text < line.size() && line.at(text) == u' ')
                ++text;
            QVERIFY(text > (under ? 2 : after + 1));
            columns.append(text);
        }
        // All six columns must equal the first one.
        QCOMPARE(columns.count(columns.constFirst()), 6);
        // The lines are joined and the blanks collapsed, so that phrases wrapped over several
        // lines can still be found.
        const QString all = lines.join(u' ').simplified();
        QVERIFY(all.contains(QStringLiteral("write the practice history to FILE as CSV")));
        QVERIFY(
            all.contains(QStringLiteral("write the worksheet of TEST-FILE, with its answer key")));
        QVERIFY(all.contains(QStringLiteral("with --worksheet: leave the answer key out")));
        QVERIFY(all.contains(QStringLiteral(
            "TEST-FILE: when it is the only argument and an existing file ending in .NmrTest")));
        QVERIFY(all.endsWith(QStringLiteral("Any other arguments are ignored.")));
    }
}

void TestCommandLine::helpInLanguageInForce_data() {
    // The rows expect German from a LanguageIni line, and English when there is no such line or
    // the named file is absent. A settings file without TestType is not used and gives English. A
    // FormMain.Left line gives the locale's language, as at a first start.
    QTest::addColumn<QByteArray>("settings"); // null: no settings file, a first start
    QTest::addColumn<QString>("usage");
    QTest::newRow("first start: the locale's")
        << QByteArray() << "Użycie: numora [OPCJA]... [PLIK-TESTU]";
    QTest::newRow("the settings' language")
        << QByteArray("TestType=Addition\r\nLanguageIni=German.ini\r\n")
        << "Aufruf: numora [OPTION]... [TESTDATEI]";
    QTest::newRow("settings without a language")
        << QByteArray("TestType=Addition\r\n") << "Usage: numora [OPTION]... [TEST-FILE]";
    QTest::newRow("settings of the wrong format are not used")
        << QByteArray("LanguageIni=German.ini\r\n") << "Usage: numora [OPTION]... [TEST-FILE]";
    QTest::newRow("a language file that is not there")
        << QByteArray("TestType=Addition\r\nLanguageIni=Klingon.ini\r\n")
        << "Usage: numora [OPTION]... [TEST-FILE]";
    QTest::newRow("a window position: a first start again")
        << QByteArray("TestType=Addition\r\nFormMain.Left=10\r\n")
        << "Użycie: numora [OPCJA]... [PLIK-TESTU]";
}

void TestCommandLine::helpInLanguageInForce() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, usage);
    // No program is copied: only the folder, its lang/ files and its settings are needed for
    // InitAppParams and LoadCommandLineLanguage.
    const TProgramDir dir(settings);
    InitAppParams(dir.Executable());
    LoadCommandLineLanguage();
    QCOMPARE(HelpText().section(u'\n', 0, 0), usage);
}

// Each row holds the same error in English, with straight quotes, and in German, with German
// quotation marks; every message ends with a line break.
void TestCommandLine::errorTexts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("unknown") << QStringList{"--bogus"}
                             << "numora: unknown option \"--bogus\"; \"numora --help\" lists the "
                                "options\n"
                             << "numora: unbekannte Option „--bogus“; „numora --help“ listet die "
                                "Optionen auf\n";
    QTest::newRow("bad copies")
        << QStringList{"--worksheet", "a", "b", "--copies", "zero"}
        << "numora: the option \"--copies\" needs a number from 1 to 100, not \"zero\"; "
           "\"numora --help\" lists the options\n"
        << "numora: die Option „--copies“ braucht eine Zahl von 1 bis 100, nicht „zero“; "
           "„numora --help“ listet die Optionen auf\n";
    QTest::newRow("no key alone")
        << QStringList{"--no-key"}
        << "numora: the option \"--no-key\" goes with \"--worksheet\"; \"numora --help\" lists "
           "the options\n"
        << "numora: die Option „--no-key“ gehört zu „--worksheet“; „numora --help“ listet die "
           "Optionen auf\n";
    QTest::newRow("missing value")
        << QStringList{"--export-history"}
        << "numora: the option \"--export-history\" needs a value; \"numora --help\" lists the "
           "options\n"
        << "numora: die Option „--export-history“ braucht einen Wert; „numora --help“ listet "
           "die Optionen auf\n";
}

// The same parse result is turned into text twice, first with the built-in strings and then after
// German is loaded from settings. The message is expected to follow the language in force when
// ErrorText is called, not when the arguments were parsed.
void TestCommandLine::errorTexts() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);
    QFETCH(QString, german);
    const TCommandLine c = ParseCommandLine(arguments);
    QCOMPARE(c.Action, TCommandAction::caError);
    RegisterTextStrings();
    QCOMPARE(ErrorText(c), english);
    FreeLangMgr();
    const TProgramDir dir("TestType=Addition\r\nLanguageIni=German.ini\r\n");
    InitAppParams(dir.Executable());
    LoadCommandLineLanguage();
    QCOMPARE(ErrorText(c), german);
}

// The expected exit codes are 0 for help and version, 2 for a command-line error, and 1 for a
// failure while carrying out a valid command.
void TestCommandLine::program_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the start of what is printed there
    QTest::addColumn<QString>("err"); // <dir>: the program's folder
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Numora 1.0\n"
                               << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "Usage: numora [OPTION]... [TEST-FILE]\n\nOptions:\n"
                            << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "numora: unknown option \"--bogus\"; \"numora --help\" "
                                       "lists the options\n";
    QTest::newRow("export without a file")
        << QStringList{"--export-history"} << 2 << ""
        << "numora: the option \"--export-history\" needs a value; \"numora --help\" lists the "
           "options\n";
    // The history is only read: an export makes none where there is none.
    QTest::newRow("export without a history")
        << QStringList{"--export-history", "out.csv"} << 1 << ""
        << "numora: Could not export the practice history to \"out.csv\": "
           "<dir>/history.sqlite: no such file\n";
}

void TestCommandLine::program() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Each row gets its own copy of the program and no settings file, so the locale set in
    // RunProgram decides the language.
    const TProgramDir dir(QByteArray(), true);
    const TRun r = RunProgram(dir.Executable(), arguments);
    QCOMPARE(r.Code, code);
    if (out.isEmpty())
        QCOMPARE(r.Out, QString());
    else
        QVERIFY2(r.Out.startsWith(out), qPrintable(r.Out));
    // An error is one line and nothing else: no message of Qt's about a display.
    QCOMPARE(r.Err, QString(err).replace(QStringLiteral("<dir>"), dir.Dir.path()));
    // None of these runs may leave behind a settings file or a history file.
    QVERIFY(!QFile::exists(dir.Path(QStringLiteral("numora.ini"))));
    QVERIFY(!QFile::exists(dir.Path(QStringLiteral("history.sqlite"))));
}

void TestCommandLine::programSpeaksLanguageOfSettings() {
    // The settings name Polish, which must win over the child's C.UTF-8 locale for the help text
    // and for the error message.
    const TProgramDir dir("TestType=Addition\r\nLanguageIni=Polish.ini\r\n", true);
    TRun r = RunProgram(dir.Executable(), {QStringLiteral("-h")});
    QCOMPARE(r.Code, 0);
    QVERIFY2(r.Out.startsWith(QStringLiteral("Użycie: numora [OPCJA]... [PLIK-TESTU]\n\nOpcje:\n")),
             qPrintable(r.Out));
    QVERIFY(r.Out.contains(QStringLiteral("--export-history PLIK")));
    r = RunProgram(dir.Executable(), {QStringLiteral("-x")});
    QCOMPARE(r.Code, 2);
    QCOMPARE(r.Err, QStringLiteral("numora: nieznana opcja „-x”; „numora --help” wyświetla listę "
                                   "opcji\n"));
}

void TestCommandLine::programWritesWorksheet() {
    const TProgramDir dir(QByteArray(), true);
    // The test file asks for six multiplications; Seed is the same on every run.
    WriteBytes(dir.Path(QStringLiteral("class.NmrTest")),
               "[MAIN]\r\nTestType=Multiplication\r\nCalculations=6\r\nNumber1Min=2\r\n"
               "Number1Max=9\r\nNumber2Min=2\r\nNumber2Max=9\r\nSeed=77\r\n");
    const QString pdf = dir.Path(QStringLiteral("class.pdf"));
    const TRun r = RunProgram(dir.Executable(), {QStringLiteral("--worksheet"),
                                                 dir.Path(QStringLiteral("class.NmrTest")), pdf,
                                                 QStringLiteral("--copies"), QStringLiteral("2")});
    QCOMPARE(r.Err, QString());
    QCOMPARE(r.Out, QString());
    QCOMPARE(r.Code, 0);
    const QStringList pages = PdfPages(pdf);
    // Two sheets, then two keys, each sheet with its six expressions.
    QCOMPARE(pages.size(), 4);
    QCOMPARE(PageItems(pages.at(0), false).size(), 6);
    // The second sheet is expected to carry the same expressions as the first. The second argument
    // of PageItems tells a key page, read with its answers, from a sheet page.
    QCOMPARE(PageItems(pages.at(1), false), PageItems(pages.at(0), false));
    QCOMPARE(PageItems(pages.at(3), true).size(), 6);
    QVERIFY(pages.at(1).contains(QStringLiteral("Sheet 2 of 2")));
    QVERIFY(!QFile::exists(dir.Path(QStringLiteral("numora.ini"))));
    QVERIFY(!QFile::exists(dir.Path(QStringLiteral("history.sqlite"))));
}

// A missing or unreadable test file and a PDF that cannot be written end with code 1. Option
// errors end with code 2, even when the test file is valid.
void TestCommandLine::programWorksheetFails_data() {
    QTest::addColumn<QByteArray>("file"); // the test file's content; null: none at all
    QTest::addColumn<QString>("pdf");     // in the program's folder
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err"); // the start of it; <dir>: the program's folder
    const QByteArray good = "[MAIN]\r\nTestType=Addition\r\n";
    QTest::newRow("no test file")
        << QByteArray() << "a.pdf" << QStringList() << 1
        << "numora: Cannot open file \"<dir>/class.NmrTest\": No such file or directory\n";
    QTest::newRow("no test in the file")
        << QByteArray("[MAIN]\r\nCalculations=5\r\n") << "a.pdf" << QStringList() << 1
        << "numora: Wrong file format!\nCould not load test from file \"<dir>/class.NmrTest\".\n";
    QTest::newRow("PDF in a folder that is not there")
        << good << "none/a.pdf" << QStringList() << 1
        << "numora: Cannot write file \"<dir>/none/a.pdf\"";
    QTest::newRow("no number of copies") << good << "a.pdf" << QStringList{"--copies"} << 2
                                         << "numora: the option \"--copies\" needs a value";
    QTest::newRow("too many copies")
        << good << "a.pdf" << QStringList{"--copies", "1000"} << 2
        << "numora: the option \"--copies\" needs a number from 1 to 100, not \"1000\"";
}

void TestCommandLine::programWorksheetFails() {
    QFETCH(QByteArray, file);
    QFETCH(QString, pdf);
    QFETCH(QStringList, options);
    QFETCH(int, code);
    QFETCH(QString, err);
    const TProgramDir dir(QByteArray(), true);
    const QString testFile = dir.Path(QStringLiteral("class.NmrTest"));
    if (!file.isNull())
        WriteBytes(testFile, file);
    const TRun r =
        RunProgram(dir.Executable(),
                   QStringList{QStringLiteral("--worksheet"), testFile, dir.Path(pdf)} + options);
    QCOMPARE(r.Code, code);
    // Only the start of the message is compared, because the text after it may vary; "<dir>"
    // stands for the program's temporary folder.
    QVERIFY2(r.Err.startsWith(QString(err).replace(QStringLiteral("<dir>"), dir.Dir.path())),
             qPrintable(r.Err));
    // One message and nothing else, and no file.
    QCOMPARE(r.Err.count(QStringLiteral("numora: ")), 1);
    QCOMPARE(r.Out, QString());
    // A failed run must leave no PDF, not even a partly written one.
    QVERIFY(!QFile::exists(dir.Path(pdf)));
}

// A main of its own in place of QTEST_GUILESS_MAIN, so that LC_ALL is set before the
// QCoreApplication is constructed.
int main(int argc, char* argv[]) {
    // The system locale is read from the environment once; the whole run is Polish.
    qputenv("LC_ALL", "pl_PL.UTF-8");
    QCoreApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_commandline.moc"
