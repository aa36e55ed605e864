/*
 * Holds the process-wide language manager and its MAIN section, along with two tables that feed
 * them. One table lists the main window's components and how each is registered; the other lists
 * every program text key with its built-in English. RegisterAppStrings finds each component by
 * object name, registers it, adds the radio button of each test kind, and then calls
 * RegisterTextStrings; a run without a window calls RegisterTextStrings alone. Every lookup goes
 * through GetLangString, which reads the section once it exists and otherwise returns the built-in
 * text with escapes converted, so texts can be asked for before registration or after FreeLangMgr.
 */
#include "AppStrings.h"

#include "AppParams.h"
#include "Exceptions.h"
#include "KindTexts.h"
#include "LangMgr.h"
#include "LangMgrHelper.h"

#include <QObject>

// Created only by CreateLangMgr and deleted by FreeLangMgr; null before the first creation and
// after freeing.
TLangMgr* LangMgr = nullptr;
// A section inside LangMgr. It is null until registration and is cleared by FreeLangMgr; while it
// is null, GetLangString falls back to the built-in text.
TLangSection* LangSectionMain = nullptr;

namespace {

// The section of a language file that holds the window's texts.
const QString kLangSection = QStringLiteral("MAIN");

// Chooses which TLangSection calls a kComponents row makes. rkControlAndComponent makes both the
// AddControl and the AddComponent call.
enum TRegKind { rkAction, rkControl, rkLabel, rkComponent, rkControlAndComponent };

// One row of kComponents. Path and Text are read only for rkComponent and rkControlAndComponent
// rows and are null in every other row.
struct TRegEntry {
    // The object name the row is looked up by: the main window itself or one of its children.
    const char* Name;
    TRegKind Kind;
    const char* Path; // property path for components
    const char* Text; // built-in text for that path
};

// In registration order; action, control and label rows take the component's own texts.
const TRegEntry kComponents[] = {
    {"actClose", rkAction, nullptr, nullptr},
    {"actMinimizeToTray", rkAction, nullptr, nullptr},
    {"sheetSettings", rkControl, nullptr, nullptr},
    {"sheetTest", rkControl, nullptr, nullptr},
    {"sheetProgress", rkControl, nullptr, nullptr},
    {"sbtnMenu", rkControl, nullptr, nullptr},
    {"actRunTest", rkAction, nullptr, nullptr},
    {"actStopTest", rkAction, nullptr, nullptr},
    {"actSize_Compact", rkAction, nullptr, nullptr},
    {"actSize_Small", rkAction, nullptr, nullptr},
    {"actSize_Medium", rkAction, nullptr, nullptr},
    {"actSize_Big", rkAction, nullptr, nullptr},
    {"actSize_Bigger", rkAction, nullptr, nullptr},
    {"actAbout", rkAction, nullptr, nullptr},
    {"actShowProgress", rkAction, nullptr, nullptr},
    {"actOpenTest", rkAction, nullptr, nullptr},
    {"btnOpenTest", rkControlAndComponent, "Appearance.SubCaption", "Load test settings from file"},
    {"actSaveTest", rkAction, nullptr, nullptr},
    {"actExportHistory", rkAction, nullptr, nullptr},
    {"actOpenReport", rkAction, nullptr, nullptr},
    {"actRetryMistakes", rkAction, nullptr, nullptr},
    {"actRepeatTest", rkAction, nullptr, nullptr},
    {"cbTimeLimit", rkComponent, "BoundLabel.Caption", "Time limit:"},
    {"chInstantFeedback", rkControl, nullptr, nullptr},
    {"actPractiseWeakFacts", rkAction, nullptr, nullptr},
    {"actExportMastery", rkAction, nullptr, nullptr},
    {"btnSaveTest", rkControlAndComponent, "Appearance.SubCaption", "Save test settings to file"},
    {"btnRunTest", rkControl, nullptr, nullptr},
    {"chShowExpressionClock", rkControl, nullptr, nullptr},
    {"cbLang", rkComponent, "BoundLabel.Caption", "Language:"},
    {"pnNumbers", rkControl, nullptr, nullptr},
    {"lblNumberMin", rkLabel, nullptr, nullptr},
    {"lblNumberMax", rkLabel, nullptr, nullptr},
    {"lblNumber1", rkLabel, nullptr, nullptr},
    {"lblNumber2", rkLabel, nullptr, nullptr},
    {"chNumber3", rkControl, nullptr, nullptr},
    {"chNumber4", rkControl, nullptr, nullptr},
    {"chNumber5", rkControl, nullptr, nullptr},
    {"chNumber6", rkControl, nullptr, nullptr},
    {"lblExpressionCount", rkLabel, nullptr, nullptr},
    {"actNextExpression", rkAction, nullptr, nullptr},
    {"colResultNo", rkComponent, "Header.Caption", "No"},
    {"colResultExpression", rkComponent, "Header.Caption", "Expression"},
    {"colResultValidValue", rkComponent, "Header.Caption", "Valid result"},
    {"colResultUserValue", rkComponent, "Header.Caption", "User result"},
    {"colResultTime", rkComponent, "Header.Caption", "Time [s]"},
    // The window's looks.
    {"actHighContrast", rkAction, nullptr, nullptr},
    // The size of the window's texts.
    {"actTextLarger", rkAction, nullptr, nullptr},
    {"actTextSmaller", rkAction, nullptr, nullptr},
    {"actTextNormal", rkAction, nullptr, nullptr},
    // Children who share one login.
    {"cbLearner", rkComponent, "BoundLabel.Caption", "Learner:"},
    // Worksheets.
    {"actPrintWorksheet", rkAction, nullptr, nullptr},
    {"actSaveWorksheet", rkAction, nullptr, nullptr},
    {"btnPrintWorksheet", rkControl, nullptr, nullptr},
};

// Key and built-in English of every text registered by RegisterTextStrings; BuiltInText searches
// it in order. "\\n" in the source leaves a backslash and an n in the text, for escape conversion
// in GetLangString. "%s" marks a placeholder that GetLangText fills from its arguments in turn.
const char* const kStrings[][2] = {
    {"PressF9ToRun", "Press F9 to run test"},
    {"VeryGood", "Very good!"},
    {"Good", "Good:"},
    {"Wrong", "Wrong:"},
    {"NotAnswered", "Not answered:"},
    {"CannotCreateTest", "Can not create numora test. Try to change some settings."},
    {"DivisorOnlyZero", "Division is not possible: the range of the %s holds only 0, and no number "
                        "can be divided by 0. Change that range."},
    {"Donation", "Donation"},
    {"TestStopped", "Test stopped!"},
    {"MinGreaterThanMax_1",
     "The minimum value of the 1st number is greater than the maximum value!"},
    {"MinGreaterThanMax_2",
     "The minimum value of the 2nd number is greater than the maximum value!"},
    {"MinGreaterThanMax_3",
     "The minimum value of the 3rd number is greater than the maximum value!"},
    {"MinGreaterThanMax_4",
     "The minimum value of the 4th number is greater than the maximum value!"},
    {"MinGreaterThanMax_5",
     "The minimum value of the 5th number is greater than the maximum value!"},
    {"MinGreaterThanMax_6",
     "The minimum value of the 6th number is greater than the maximum value!"},
    {"IncorrectTestSettings", "Error - Incorrect test settings"},
    {"SelectTest", "Please select a test type and try again"},
    {"SaveSameExpressions", "Same expressions every time"},
    {"ExpressionClock", "%s s"},
    {"InvalidFileFormat", "Wrong file format!\\nCould not load test from file \"%s\"."},
    {"SettingsFileKept", "%s\\nThe settings file has been kept as \"%s\"; a new one will be "
                         "written when the program closes."},
    {"SettingsFileNotKept", "%s\\nThe settings file could not be kept aside (%s), so the "
                            "program will not write over it."},
    {"LanguageFilesLeftOut",
     "These language files could not be read and are left out of the list:\\n%s"},
    {"ReplaceUnreadableFile", "%s\\nReplace it with the test settings?"},
    {"ButtonOK", "OK"},
    {"EditCut", "Cut"},
    {"EditCopy", "Copy"},
    {"EditPaste", "Paste"},
    {"EditSelectAll", "Select All"},
    {"SpokenPlus", "plus"},
    {"SpokenMinus", "minus"},
    {"SpokenTimes", "times"},
    {"SpokenDividedBy", "divided by"},
    {"AccAnswer", "Answer"},
    {"AccResults", "Results"},
    {"AccIncrease", "Increase"},
    {"AccDecrease", "Decrease"},
    {"AccMinimum", "minimum"},
    {"AccMaximum", "maximum"},
    {"AccRight", "right"},
    {"AccWrong", "wrong"},
    {"AccNotAnswered", "not answered"},
    {"AccVerdict", "Verdict"},
    {"AccFeedbackWrong", "wrong, %s is %s"},
    {"AccResultsSummary", "Results: %s right, %s wrong, %s not answered, total time %s"},
    {"AccSeconds", "%s seconds"},
    {"AccPastTests", "Past tests"},
    {"AccAnswers", "Answers"},
    {"CmdLineUsage", "Usage: %s [OPTION]... [TEST-FILE]"},
    {"CmdLineOptions", "Options:"},
    {"CmdLineFileArg", "FILE"},
    {"CmdLineHelpOption", "show this help and exit"},
    {"CmdLineVersionOption", "show the version and exit"},
    {"CmdLineExportOption", "write the practice history to %s as CSV and exit"},
    {"CmdLineTestFileRule",
     "TEST-FILE: when it is the only argument and an existing file ending in .NmrTest in any "
     "letter case, the test file is loaded at start together with the program settings it "
     "holds, and its test starts at once when its Autostart key is 1. Any other arguments are "
     "ignored."},
    {"CmdLineUnknownOption", "unknown option \"%s\"; \"%s\" lists the options"},
    {"CmdLineMissingValue", "the option \"%s\" needs a value; \"%s\" lists the options"},
    {"ProgressSetup", "Setup:"},
    {"ProgressRight", "Right"},
    {"ProgressMedian", "Median time per answer"},
    {"ProgressNoTests", "No tests yet: every test whose results are shown is kept here."},
    {"ProgressDays", "Days in a row: %s"},
    {"ProgressThisWeek", "Tests this week: %s"},
    {"ProgressBestMedian", "Fastest median time at 100 % right: %s s"},
    {"ProgressNoBestMedian", "No test all right yet."},
    {"ProgressBestWhole", "Fastest test of %s expressions, all right: %s"},
    {"ProgressBestAccuracy", "Best accuracy: %s of %s right"},
    {"ProgressBack", "< Back"},
    {"ProgressDelete", "Delete test..."},
    {"colProgressDate", "Date"},
    {"colProgressKind", "Test"},
    {"colProgressRanges", "Ranges"},
    {"colProgressRight", "Right"},
    {"colProgressMedian", "Median [s]"},
    {"colProgressTotal", "Total time"},
    {"colAnswerThinking", "Thinking [s]"},
    {"colAnswerTyping", "Typing [s]"},
    {"DeleteTestQuestion", "Delete the test of %s from the history? This cannot be undone."},
    {"HistoryNotDeleted", "The test could not be deleted from the history \"%s\": %s"},
    {"HistoryMovedAside",
     "The practice history was damaged. It was kept as \"%s\" and a new one was started."},
    {"HistoryNewerVersion", "The practice history \"%s\" was written by a newer version of Numora. "
                            "It is shown, but no test is stored in it."},
    {"HistoryNotStored", "Tests cannot be stored in the practice history \"%s\": %s"},
    {"HistoryWaiting", "The practice history \"%s\" cannot be written just now (%s). Your tests "
                       "are kept and will be stored as soon as it can be written."},
    {"HistoryStoredLater", "The tests that were waiting have been stored in the practice history."},
    {"ProgressSending", "Waiting to be sent to the class server: %s"},
    {"ClassServerRefusedTests", "The class server refused the tests: %s. They are kept on this "
                                "computer and sent again later."},
    {"HistoryExportFailed", "Could not export the practice history to \"%s\": %s"},
    {"NewBestMedian", "New best: your fastest median time at 100 % right!"},
    {"NewBestWhole", "New best: your fastest test of this length!"},
    {"NewBestAccuracy", "New best: your most accurate test of this setup!"},
    {"CsvFilter", "CSV files (*.csv)"},
    {"ReportNotOpened", "The report \"%s\" could not be opened."},
    {"ReportNotWritten", "The report \"%s\" could not be written: %s"},
    {"TimeLimitOff", "Off"},
    {"TimeLimitMinutes", "%s min"},
    {"TimeLimitSeconds", "%s s"},
    {"TimeLeft", "Time left: %s"},
    {"TimeIsUp", "Time is up!"},
    {"RightPerMinute", "Right answers per minute:"},
    {"MasteryTitle", "Mastery"},
    {"MasteryOfSetup", "Mastery: %s  %s"},
    {"MasteryNew", "New"},
    {"MasteryWeak", "Weak"},
    {"MasterySlow", "Known but slow"},
    {"MasteryMastered", "Mastered"},
    {"MasteryNoSetup", "The mastery map shows the facts of a test of two operands: switch the "
                       "operands 3 to 6 off on the Settings page."},
    {"MasteryDigits", "%s × %s digits"},
    {"MasteryOverTime", "Mastered over time"},
    {"MasteryNotAsked", "Not asked yet"},
    {"MasteryNeedsTwoOperands", "Practising facts needs a test of two operands with valid "
                                "ranges: switch the operands 3 to 6 off on the Settings page."},
    {"MasteryNothingToPractise", "Every fact of this setup is mastered and none is due for "
                                 "review today: there is nothing to practise."},
    {"MasteryExportFailed", "Could not save the mastery map to \"%s\": %s"},
    {"HtmlFilter", "HTML pages (*.html)"},
    {"MasteryExportCreated", "Made on %s"},
    {"MasteryFactColumn", "Operands"},
    {"ButtonYes", "&Yes"},
    {"ButtonNo", "&No"},
    {"DurationMinSec", "%sm %ss"},
    {"SecondsUnit", "%s s"},
    {"CmdLineSetupServerOption",
     "lay out the class server's schema and roles on the server that ClassServer in the "
     "settings file names, add the classes of the CSV (lines of class,teacher|pupil,user) and "
     "exit; run once by the school's administrator with an owner role"},
    {"ClassServerNotSet", "No class server is set: ClassServer in \"%s\" is empty."},
    {"ClassServerMalformed",
     "ClassServer is not used: it is no list of key=value pairs (without \";\")."},
    {"ClassServerCredentials",
     "ClassServer is not used: it names a user or a password. User names and passwords come "
     "from libpq's service file, ~/.pgpass, the environment or Kerberos."},
    {"ClassServerRefused", "The class server refused: %s"},
    {"ClassServerReady", "The class server is set up: %s steps, %s classes."},
    {"ClassListBadLine", "Line %s of \"%s\" is not class,teacher|pupil,user: %s"},
    {"WorksheetNumbers", "Numbers: %s"},
    {"WorksheetRange", "%s to %s"},
    {"WorksheetTimeLimit", "Time limit: %s"},
    {"WorksheetName", "Name:"},
    {"WorksheetDate", "Date:"},
    {"WorksheetKeyTitle", "Answer key"},
    {"WorksheetSheetOf", "Sheet %s of %s"},
    {"WorksheetPageOf", "Page %s of %s"},
    {"WorksheetCopies", "Copies:"},
    {"WorksheetWithKey", "With the answer key"},
    {"WorksheetCopiesDiffer",
     "Each copy is a sheet of its own, with other expressions and its own answer key."},
    {"WorksheetCopiesSame",
     "The test gives the same expressions every time: every copy is the same sheet."},
    {"PdfFilter", "PDF files (*.pdf)"},
    {"ButtonCancel", "Cancel"},
    {"CmdLineTestFileArg", "TEST-FILE"},
    {"CmdLineWorksheetOption",
     "write the worksheet of %s, with its answer key after it, to the file PDF and exit"},
    {"CmdLineCopiesOption", "with %s: N sheets, each with other expressions and its own answer "
                            "key unless the test file has a seed (1 without the option)"},
    {"CmdLineNoKeyOption", "with %s: leave the answer key out"},
    {"CmdLineBadCopies",
     "the option \"%s\" needs a number from 1 to %s, not \"%s\"; \"%s\" lists the options"},
    {"CmdLineNeedsWorksheet", "the option \"%s\" goes with \"%s\"; \"%s\" lists the options"},
};

// File errors: the language key of each kind; the English text is the library's own.
const std::pair<TFileErrorKind, const char*> kFileErrorKeys[] = {
    {TFileErrorKind::Open, "FileOpenError"},    {TFileErrorKind::Read, "FileReadError"},
    {TFileErrorKind::Write, "FileWriteError"},  {TFileErrorKind::NotRegular, "FileNotRegular"},
    {TFileErrorKind::TooLarge, "FileTooLarge"}, {TFileErrorKind::Move, "FileMoveError"},
};

} // namespace

// Creates the manager only when missing, but scans the language folder on every call, so a second
// call scans it again with the same manager.
void CreateLangMgr() {
    if (!LangMgr)
        LangMgr = new TLangMgr;
    // Scans for files with the "ini" extension in the language folder set by InitAppParams.
    LangMgr->ScanLanguageFiles(AppParams.LangDir, QStringLiteral("ini"));
}

// Order of work: the section first, then the table's components, then the test kinds' radio
// buttons, and then the texts. LangSectionMain is set first, so RegisterTextStrings at the end
// reuses it rather than adding a section of its own.
void RegisterAppStrings(QObject* mainWindow) {
    if (!LangMgr)
        CreateLangMgr();
    LangSectionMain = LangMgr->AddSection(kLangSection);
    for (const TRegEntry& r : kComponents) {
        const QString name = QLatin1StringView(r.Name);
        // findChild searches children only, so a row naming the window itself is matched by
        // comparing the window's own object name first.
        QObject* obj =
            mainWindow->objectName() == name ? mainWindow : mainWindow->findChild<QObject*>(name);
        // A component the table names but the window lacks ends the program, so kComponents and
        // the window's object names must be kept in step.
        if (!obj)
            qFatal("RegisterAppStrings: no component named %s", r.Name);
        switch (r.Kind) {
        case rkAction:
            LangSectionMain->AddAction(obj, true, true);
            break;
        case rkControl:
            LangSectionMain->AddControl(obj);
            break;
        case rkLabel:
            LangSectionMain->AddLabel(obj, true, false);
            break;
        case rkControlAndComponent:
            LangSectionMain->AddControl(obj);
            // The property path and its built-in English are registered on the component object,
            // in addition to the AddControl call made just above.
            LangSectionMain->AddComponent(obj).AddProperty(QLatin1StringView(r.Path),
                                                           QString::fromUtf8(r.Text));
            break;
        case rkComponent:
            LangSectionMain->AddComponent(obj).AddProperty(QLatin1StringView(r.Path),
                                                           QString::fromUtf8(r.Text));
            break;
        }
    }
    // The radio buttons are not listed in kComponents; one is registered per entry of
    // KindPageOrder, by the name that KindTextsOf gives. A missing one is just as fatal.
    for (TTestType kind : KindPageOrder) {
        const char* name = KindTextsOf(kind).RadioName;
        QObject* radio = mainWindow->findChild<QObject*>(QLatin1StringView(name));
        if (!radio)
            qFatal("RegisterAppStrings: no component named %s", name);
        LangSectionMain->AddControl(radio);
    }
    // The texts come last, after every component has been registered on the section.
    RegisterTextStrings();
}

// Callable without a window: it creates the manager and the section when either is missing, so it
// works both on its own and from RegisterAppStrings.
void RegisterTextStrings() {
    if (!LangMgr)
        CreateLangMgr();
    if (!LangSectionMain)
        LangSectionMain = LangMgr->AddSection(kLangSection);
    // One string per row of kStrings, the key as Latin-1 and the English decoded as UTF-8, so
    // non-ASCII characters such as "×" survive.
    for (const auto& s : kStrings)
        LangSectionMain->AddString(QLatin1StringView(s[0]), QString::fromUtf8(s[1]));
    // Each test kind adds two keys of its own, its title and its worksheet heading. These are not
    // in kStrings, so BuiltInText returns empty for them.
    for (const TKindTexts& k : KindTexts) {
        LangSectionMain->AddString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleText));
        LangSectionMain->AddString(QLatin1StringView(k.WorksheetKey),
                                   QString::fromUtf8(k.WorksheetText));
    }
    // The English of each file error key comes from EFileError::EnglishText rather than from
    // kStrings, so FileErrorText and this registration use the same default.
    for (const auto& [kind, key] : kFileErrorKeys)
        LangSectionMain->AddString(QLatin1StringView(key), EFileError::EnglishText(kind));
}

// After this, lookups return built-in texts again, and CreateLangMgr would make a new manager and
// rescan.
void FreeLangMgr() {
    delete LangMgr;
    LangMgr = nullptr;
    LangSectionMain = nullptr;
}

// A linear search over kStrings only. Keys of the test kinds, file errors, components and LangText
// callers are not there and give an empty string.
QString BuiltInText(QLatin1StringView key) {
    for (const auto& s : kStrings)
        if (key == QLatin1StringView(s[0]))
            return QString::fromUtf8(s[1]);
    return QString();
}

// The text is looked up first and its placeholders filled afterwards, so a translated text
// receives the same arguments as the English one.
QString GetLangText(const QString& key, const QString& defaultText, const QStringList& arguments) {
    return FillPlaceholders(GetLangString(key, defaultText), arguments);
}

// For texts whose English is written at the call site instead of in kStrings.
QString LangText(const char* key, const char* english) {
    return GetLangString(QLatin1StringView(key), QString::fromUtf8(english));
}

// A key missing from kStrings gets an empty default, so it shows empty text unless the active
// language defines it.
QString RegisteredText(QLatin1StringView key) {
    return GetLangString(key, BuiltInText(key));
}

QString RegisteredText(QLatin1StringView key, const QStringList& arguments) {
    return GetLangText(key, BuiltInText(key), arguments);
}

// Finds the language key for the error's kind and fills it with the error's own arguments. A kind
// without a row in kFileErrorKeys falls back to error.Message(), untranslated.
QString FileErrorText(const EFileError& error) {
    for (const auto& [kind, key] : kFileErrorKeys) {
        if (kind == error.Kind())
            return GetLangText(QLatin1StringView(key), EFileError::EnglishText(kind),
                               error.Arguments());
    }
    return error.Message();
}

// With no section, the default text is returned with its escapes converted, matching what the
// section does for a registered key.
QString GetLangString(const QString& key, const QString& defaultText) {
    if (LangSectionMain)
        return LangSectionMain->GetString(key, defaultText);
    return ConvertEscapes(defaultText, QString(), QString());
}

// Returns empty when there is no manager or no read errors. Otherwise each unreadable file becomes
// one line, and the lines are joined with "\r\n" into the single argument for the one "%s" of
// LanguageFilesLeftOut.
QString UnreadableLanguageFilesText() {
    if (!LangMgr)
        return {};
    QStringList files;
    // The read errors are those that LanguageFiles reports on the manager, which CreateLangMgr has
    // made scan the language folder.
    for (const EFileError& e : LangMgr->LanguageFiles().ReadErrors())
        files.append(FileErrorText(e));
    if (files.isEmpty())
        return {};
    return RegisteredText(QLatin1StringView("LanguageFilesLeftOut"),
                          {files.join(QStringLiteral("\r\n"))});
}
