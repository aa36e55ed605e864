/*
 * Turns the argument list into one TCommandLine and carries out what it asks for without a window.
 * ParseCommandLine reads the arguments once. It passes over plain arguments, test files and the
 * options Qt takes for itself, records the program's own options in flags, and stops at the first
 * bad one through a lambda that fills in Action, Error and Option. After the loop, a fixed order
 * of precedence picks one action. RunCommandLine then acts on that choice: every action except
 * version and run loads the language first, because its texts come from the language manager. The
 * exit code is 0 on success, 1 when the work failed and 2 for a wrong command line; caRun returns
 * nullopt so that the window starts.
 */
#include "CommandLine.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "ClassServer.h"
#include "Exceptions.h"
#include "HistoryCommand.h"
#include "LangMgr.h"
#include "LangMgrHelper.h"
#include "MemIniFile.h"
#include "ProgramSettings.h"
#include "TextFile.h"
#include "Worksheet.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

// The program's own long options; --export-history and --copies also accept their value joined by
// '=', as in "--copies=3".
const QString kExportHistory = QStringLiteral("--export-history");
const QString kSetupClassServer = QStringLiteral("--setup-class-server");
const QString kWorksheet = QStringLiteral("--worksheet");
const QString kCopies = QStringLiteral("--copies");
const QString kNoKey = QStringLiteral("--no-key");

// A count of copies: decimal digits alone, within 1 .. kWorksheetCopiesMax.
std::optional<int> ParseCopies(const QString& text) {
    // The length limit and the digit-only loop run before toInt, so "+5" or " 5", which toInt
    // would accept, are refused; "007" passes both checks, is read as 7 and is then checked
    // against the range.
    if (text.isEmpty() || text.size() > 4)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = text.toInt();
    if (n < 1 || n > kWorksheetCopiesMax)
        return std::nullopt;
    return n;
}

// The options QGuiApplication, QApplication and the xcb platform take out of the command line
// themselves (with one dash or two), first those that take the next argument as their value.
const char* const kQtValueOptions[] = {"platform",      "platformpluginpath",
                                       "platformtheme", "plugin",
                                       "qmljsdebugger", "qwindowgeometry",
                                       "qwindowicon",   "qwindowtitle",
                                       "session",       "style",
                                       "stylesheet",    "display",
                                       "geometry",      "name",
                                       "title",         "visual"};
const char* const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
// These also come as "-style=fusion".
const char* const kQtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

// 0: not Qt's; 1: Qt's, alone; 2: Qt's, with the next argument as its value.
int QtOptionArity(const QString& argument) {
    // Drops the first dash and then one more if there is one, so "-style" and "--style" both give
    // "style"; "---style" gives "-style" and matches nothing.
    QString name = argument.mid(1);
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    // Joined forms are tried first with startsWith, so "-style=fusion" counts as one argument and
    // the next argument is kept; "-style" alone falls through to kQtValueOptions and takes the
    // next argument as its value.
    for (const char* o : kQtJoinedOptions)
        if (name.startsWith(QLatin1StringView(o)))
            return 1;
    for (const char* o : kQtFlagOptions)
        if (name == QLatin1StringView(o))
            return 1;
    for (const char* o : kQtValueOptions)
        if (name == QLatin1StringView(o))
            return 2;
    // ParseCommandLine reports any other argument that starts with a dash as ceUnknownOption.
    return 0;
}

// Shorthand for RegisteredText with a Latin-1 key.
QString Text(const char* key) {
    return RegisteredText(QLatin1StringView(key));
}

QString CommandName() {
    return QLatin1StringView(kCommandName);
}

// Breaks a paragraph into lines of at most width columns at blanks; a longer word stands alone.
QStringList Wrap(const QString& paragraph, int width) {
    QStringList lines;
    QString line;
    // Empty parts are skipped, so runs of blanks collapse into one; an empty or all-blank
    // paragraph gives no lines.
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        // Without the isEmpty test, a word wider than width would push an empty line first; with
        // it, such a word stands alone on its own line, which is wider than width.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines.append(line);
            line.clear();
        }
        // Example: "aa bb cc" at width 5: "aa" starts the line, "aa bb" is 5 wide and still fits,
        // and adding "cc" would make 8, so the result is "aa bb" and "cc".
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

bool IsTestFileArgument(const QString& argument) {
    // The answer depends on the file system at the moment of the call. The suffix after the last
    // dot is upper-cased, so the letter case of the extension does not matter.
    const QFileInfo file(argument);
    return file.isFile() && file.suffix().toUpper() == QLatin1StringView("NMRTEST");
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine result;
    bool help = false;
    bool version = false;
    std::optional<QString> exportFile;
    std::optional<QString> classFile;
    bool worksheet = false;
    bool copies = false;
    bool noKey = false;
    // Every early return goes through fail, which returns the partly filled result; fields set
    // before the error, such as WorksheetTest or Copies, stay in it.
    const auto fail = [&](TCommandError error, const QString& option) {
        result.Action = TCommandAction::caError;
        result.Error = error;
        result.Option = option;
        return result;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Arguments after "--" are never examined, even when they look like options;
        // WindowArguments removes the "--" itself later.
        if (a == QLatin1StringView("--"))
            break;
        // Plain arguments, a lone "-" and an existing test file whose name starts with a dash are
        // not options, so the loop passes over them.
        if (!a.startsWith(u'-') || a.size() == 1 || IsTestFileArgument(a))
            continue;
        if (a == QLatin1StringView("-h") || a == QLatin1StringView("--help")) {
            help = true;
        } else if (a == QLatin1StringView("-v") || a == QLatin1StringView("--version")) {
            version = true;
        } else if (a == kExportHistory) {
            // The value must exist and must not be empty; it is not checked for a leading dash, so
            // "--export-history --help" takes "--help" as the file name.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                return fail(TCommandError::ceMissingValue, a);
            exportFile = arguments.at(++i);
        } else if (a.startsWith(kExportHistory + u'=')) {
            const QString value = a.mid(kExportHistory.size() + 1);
            if (value.isEmpty())
                return fail(TCommandError::ceMissingValue, kExportHistory);
            exportFile = value;
        } else if (a == kWorksheet) {
            // The test file and the PDF, whatever they look like.
            if (i + 2 >= arguments.size() || arguments.at(i + 1).isEmpty() ||
                arguments.at(i + 2).isEmpty())
                return fail(TCommandError::ceMissingValue, a);
            worksheet = true;
            result.WorksheetTest = arguments.at(i + 1);
            result.WorksheetPdf = arguments.at(i + 2);
            // Steps over both values, so neither the test file nor the PDF name is read as an
            // option.
            i += 2;
        } else if (a == kCopies || a.startsWith(kCopies + u'=')) {
            // joined is true for "--copies=N". In the separate form, the next argument is consumed
            // as the value even when it is empty, and an empty value then gives ceMissingValue.
            const bool joined = a != kCopies;
            if (!joined && i + 1 >= arguments.size())
                return fail(TCommandError::ceMissingValue, kCopies);
            const QString value = joined ? a.mid(kCopies.size() + 1) : arguments.at(++i);
            if (value.isEmpty())
                return fail(TCommandError::ceMissingValue, kCopies);
            const std::optional<int> count = ParseCopies(value);
            if (!count) {
                // Value keeps the text at fault for ErrorText; for example, "--copies=0" fails the
                // range check and the message shows "0".
                result.Value = value;
                return fail(TCommandError::ceBadCopies, kCopies);
            }
            result.Copies = *count;
            copies = true;
        } else if (a == kNoKey) {
            noKey = true;
            // Clearing WithKey is all the result needs; noKey only feeds the check after the loop.
            result.WithKey = false;
        } else if (a == kSetupClassServer) {
            // The classes' CSV, when the next argument is no option.
            const QString next = arguments.value(i + 1);
            const bool withFile = !next.isEmpty() && !next.startsWith(u'-');
            // An empty ClassFile means no classes; the optional still records that the option was
            // given at all.
            classFile = withFile ? arguments.at(++i) : QString();
        } else if (const int arity = QtOptionArity(a)) {
            // A Qt option with a value skips one more argument; if that value is missing at the
            // end of the list, i simply moves past the end and the loop stops.
            i += arity - 1;
        } else {
            return fail(TCommandError::ceUnknownOption, a);
        }
    }
    // The worksheet's own options mean nothing alone: a mistake worth telling.
    if (!worksheet && (copies || noKey))
        return fail(TCommandError::ceWithoutWorksheet, copies ? kCopies : kNoKey);
    // The first flag set wins; later options were still checked for errors but are ignored. With
    // no flag set, Action stays caRun.
    if (help) {
        result.Action = TCommandAction::caHelp;
    } else if (version) {
        result.Action = TCommandAction::caVersion;
    } else if (exportFile) {
        result.Action = TCommandAction::caExportHistory;
        result.ExportFile = *exportFile;
    } else if (worksheet) {
        result.Action = TCommandAction::caWorksheet;
    } else if (classFile) {
        result.Action = TCommandAction::caSetupClassServer;
        result.ClassFile = *classFile;
    }
    return result;
}

QStringList WindowArguments(QStringList qtArguments) {
    // removeOne drops only the first "--"; any later "--" stays among the window's arguments.
    qtArguments.removeOne(QStringLiteral("--"));
    return qtArguments;
}

QString HelpText(int width) {
    // The placeholders shown for the file arguments, in the loaded language.
    const QString file = Text("CmdLineFileArg");
    const QString testFile = Text("CmdLineTestFileArg");
    struct TOptionRow {
        QString Names;
        QString Description;
    };
    const QString lead = QStringLiteral("    ");
    // Options with a short form start at the left; the others are led by four blanks, the width of
    // "-h, ", so their long names line up under "--help".
    const TOptionRow rows[] = {
        {QStringLiteral("-h, --help"), Text("CmdLineHelpOption")},
        {QStringLiteral("-v, --version"), Text("CmdLineVersionOption")},
        {lead + kExportHistory + u' ' + file, ConvertEscapes(Text("CmdLineExportOption"), file)},
        {lead + kWorksheet + u' ' + testFile + QStringLiteral(" PDF"),
         ConvertEscapes(Text("CmdLineWorksheetOption"), testFile)},
        {lead + kCopies + QStringLiteral(" N"),
         ConvertEscapes(Text("CmdLineCopiesOption"), kWorksheet)},
        {lead + kNoKey, ConvertEscapes(Text("CmdLineNoKeyOption"), kWorksheet)},
        {lead + kSetupClassServer + QStringLiteral(" [CSV]"), Text("CmdLineSetupServerOption")},
    };
    // column is the width of the widest option names.
    qsizetype column = 0;
    for (const TOptionRow& r : rows)
        column = std::max(column, r.Names.size());
    QString text = ConvertEscapes(Text("CmdLineUsage"), CommandName()) + u'\n' + u'\n' +
                   Text("CmdLineOptions") + u'\n';
    // Example: with the widest names 30 wide, the margin is 2+30+2 = 34; at width 79 that leaves
    // 45 columns, at least 24, so descriptions go beside the names.
    const QString margin(2 + column + 2, u' ');
    // Beside the names while a description has room there, else under them, indented.
    const bool beside = width - int(margin.size()) >= 24;
    // When there is too little room, each description goes on its own lines under its names,
    // indented by eight blanks and wrapped to width minus eight.
    const QString indent = beside ? margin : QString(8, u' ');
    for (const TOptionRow& r : rows) {
        const QString names = QStringLiteral("  ") + r.Names;
        const QStringList lines = Wrap(r.Description, width - int(indent.size()));
        if (!beside)
            text += names + u'\n';
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += (i == 0 && beside ? names.leftJustified(margin.size()) : indent) + lines.at(i) +
                    u'\n';
    }
    text += u'\n';
    // The closing note about test files is wrapped to the full width, without indent.
    const QString rule = Text("CmdLineTestFileRule");
    for (const QString& line : Wrap(rule, width))
        text += line + u'\n';
    return text;
}

QString VersionText() {
    // Uses no translated text, which is why RunCommandLine prints it without loading a language.
    return AppParams.AppName + u' ' + AppParams.AppVersion + u'\n';
}

QString ErrorText(const TCommandLine& commandLine) {
    const QString helpCommand = CommandName() + QStringLiteral(" --help");
    QString message;
    // ceNone shares the unknown-option text, so a result marked caError with no error kind still
    // prints a message.
    switch (commandLine.Error) {
    case TCommandError::ceMissingValue:
        message = ConvertEscapes(Text("CmdLineMissingValue"), commandLine.Option, helpCommand);
        break;
    case TCommandError::ceBadCopies:
        // The maximum goes into the message next to the refused value, so it shows the allowed
        // range.
        message = RegisteredText(QLatin1StringView("CmdLineBadCopies"),
                                 {commandLine.Option, QString::number(kWorksheetCopiesMax),
                                  commandLine.Value, helpCommand});
        break;
    case TCommandError::ceWithoutWorksheet:
        message = RegisteredText(QLatin1StringView("CmdLineNeedsWorksheet"),
                                 {commandLine.Option, kWorksheet, helpCommand});
        break;
    case TCommandError::ceUnknownOption:
    case TCommandError::ceNone:
        message = ConvertEscapes(Text("CmdLineUnknownOption"), commandLine.Option, helpCommand);
        break;
    }
    return CommandName() + QStringLiteral(": ") + message + u'\n';
}

void LoadCommandLineLanguage() {
    // If the settings cannot be read, the file error leaves this try early, but the language
    // manager below is still created.
    try {
        InitLang();
        ReadLanguageSetting();
    } catch (const EFileError&) {
        // Settings that cannot be read leave the language of the locale or none, as at a start.
    }
    // The manager is created and the texts are registered even when the settings failed, so the
    // built-in texts are there for Text().
    CreateLangMgr();
    RegisterTextStrings();
    try {
        // Only an existing file is tried; an unreadable one keeps the texts already registered.
        if (QFileInfo(AppParams.LangFile).isFile())
            LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    } catch (const EFileError&) {
        // A language file that cannot be read leaves the built-in texts.
    }
}

int SetupClassServerCommand(const QString& classFile, QTextStream& out, QTextStream& err) {
    // Each failure writes one line to err and returns 1; the server is contacted only after both
    // the setting and the CSV have been accepted.
    const QString connInfo = ReadClassServerSetting();
    if (connInfo.isEmpty()) {
        err << ConvertEscapes(Text("ClassServerNotSet"), AppParams.IniFile) << u'\n';
        return 1;
    }
    switch (CheckClassServerSetting(connInfo)) {
    case TClassServerSetting::Usable:
        break;
    case TClassServerSetting::Malformed:
        err << Text("ClassServerMalformed") << u'\n';
        return 1;
    case TClassServerSetting::Credentials:
        err << Text("ClassServerCredentials") << u'\n';
        return 1;
    }
    QList<TClassList> classes;
    if (!classFile.isEmpty()) {
        std::optional<QByteArray> csv;
        try {
            csv = ReadWholeFile(classFile);
        } catch (const EFileError& e) {
            err << FileErrorText(e) << u'\n';
            return 1;
        }
        int line = 0;
        QString text;
        if (!csv || !ReadClassLists(*csv, classes, &line, &text)) {
            err << RegisteredText(QLatin1StringView("ClassListBadLine"),
                                  {QString::number(line), classFile, text})
                << u'\n';
            return 1;
        }
    }
    // Starts as a failure; only a finished setup sets it to 0.
    int result = 1;
    {
        QSqlDatabase db;
        QString error;
        if (!OpenClassServer(db, QStringLiteral("numora-setup"), connInfo, &error)) {
            err << ConvertEscapes(Text("ClassServerRefused"), error) << u'\n';
        } else {
            // steps counts the lines the callback printed; the final message reports it together
            // with the number of classes.
            int steps = 0;
            const bool done = SetupClassServer(
                db, classes,
                [&](const QString& step) {
                    out << QStringLiteral("  ") << step << u'\n';
                    ++steps;
                },
                &error);
            if (done) {
                out << ConvertEscapes(Text("ClassServerReady"), QString::number(steps),
                                      QString::number(classes.size()))
                    << u'\n';
                result = 0;
            } else {
                err << ConvertEscapes(Text("ClassServerRefused"), error) << u'\n';
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("numora-setup"));
    return result;
}

int WorksheetCommand(const TCommandLine& commandLine, QTextStream& err) {
    const QString lead = CommandName() + QStringLiteral(": ");
    const QString& testFile = commandLine.WorksheetTest;
    // Every failure goes through failed: one line on err after the command name, and exit code 1.
    const auto failed = [&](QString message) {
        // A message of the window's may break its line as Windows does.
        err << lead << message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << u'\n';
        return 1;
    };
    std::optional<QByteArray> bytes;
    try {
        bytes = ReadWholeFile(testFile);
    } catch (const EFileError& e) {
        return failed(FileErrorText(e));
    }
    // No bytes and no exception: the file is opened once more only to obtain the system's error
    // string for the message.
    if (!bytes) {
        QFile missing(testFile);
        missing.open(QIODevice::ReadOnly);
        return failed(
            FileErrorText(EFileError(TFileErrorKind::Open, testFile, missing.errorString())));
    }
    // The bytes are parsed in memory as UTF-8; IsTestFile turns away any other kind of file before
    // any parameter is read.
    TZqpMemIniFile ini(QString(), QStringConverter::Utf8);
    ini.LoadFromBytes(*bytes);
    if (!IsTestFile(ini))
        return failed(WrongFormatText(testFile));
    ini.SetCurrentSection(kTestFileSection);
    TTestParams params;
    ReadTestParams(ini, params);
    // A test file that names no kind is treated as addition.
    const TTestType kind = params.Kind.value_or(ttAddition);
    const std::optional<QList<TWorksheetSheet>> sheets =
        WorksheetSheets(kind, params, commandLine.Copies);
    // nullopt means the sheets could not be made for these parameters and this number of copies.
    if (!sheets)
        return failed(RegisteredText(QLatin1StringView("CannotCreateTest")));
    const TWorksheet worksheet{WorksheetTexts(kind, params), *sheets, commandLine.WithKey};
    try {
        // The page size follows the default QLocale.
        WriteWorksheetPdf(commandLine.WorksheetPdf, worksheet, WorksheetPageSize(QLocale()));
    } catch (const EFileError& e) {
        return failed(FileErrorText(e));
    }
    return 0;
}

std::optional<int> RunCommandLine(const TCommandLine& commandLine, QTextStream& out,
                                  QTextStream& err) {
    // Version needs no language; every other action that prints loads it first.
    switch (commandLine.Action) {
    case TCommandAction::caRun:
        return std::nullopt;
    case TCommandAction::caVersion:
        out << VersionText();
        return 0;
    case TCommandAction::caHelp:
        LoadCommandLineLanguage();
        out << HelpText();
        return 0;
    case TCommandAction::caError:
        LoadCommandLineLanguage();
        err << ErrorText(commandLine);
        return 2;
    case TCommandAction::caExportHistory:
        LoadCommandLineLanguage();
        return ExportHistory(commandLine.ExportFile, err);
    case TCommandAction::caWorksheet:
        LoadCommandLineLanguage();
        return WorksheetCommand(commandLine, err);
    case TCommandAction::caSetupClassServer:
        LoadCommandLineLanguage();
        return SetupClassServerCommand(commandLine.ClassFile, out, err);
    }
    // Reached only for a value outside the enum, which is treated as a wrong command line.
    return 2;
}
