// The language list of the main window and the texts a language file brings: what changes at
// once, what waits for the prompt to be shown again, reloading and the start-up order.
#include "Dialogs.h"
#include "KindTexts.h"
#include "LangFixture.h"
#include "LangMgr.h"
#include "NxGrid.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQHeaderPanel.h"
#include "ZQLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPngButton.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <functional>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TShownText {
    const char* Key;
    const char* English;
    // Reads the text from the live window, not from the loaded file, so a key that is loaded but
    // never applied to its control shows up as a mismatch.
    std::function<QString(TFormMain*)> Shown;
};

// Finds the header item of the grid's underlying table at the column's own index. When the table
// has no item there it returns an empty string, so a check against any non-empty expected text
// fails with a readable message instead of dereferencing null.
QString HeaderText(TFormMain* f, TNxColumn* col) {
    const QTableWidgetItem* item =
        Control<TNxGrid>(f, "ngResult")->Table()->horizontalHeaderItem(col->Index());
    return item ? item->text() : QString();
}

// The texts that a language file sets on the window's controls, and where the user sees each.
const QList<TShownText>& ShownTexts() {
    // Built once on first call and shared by every test. The lambdas capture nothing and read from
    // whichever window they are given. The number switches are read by row: chNumber3 maps to
    // RowSwitch(f, 2) and chNumber6 to RowSwitch(f, 5), one less than the number in the key.
    static const QList<TShownText> texts{
        {"sheetSettings.Caption", "Settings",
         [](TFormMain* f) { return Control<TZQNxTabSheet>(f, "sheetSettings")->Caption(); }},
        {"sheetTest.Caption", "Test",
         [](TFormMain* f) { return Control<TZQNxTabSheet>(f, "sheetTest")->Caption(); }},
        {"sheetProgress.Caption", "Progress",
         [](TFormMain* f) { return Control<TZQNxTabSheet>(f, "sheetProgress")->Caption(); }},
        {"sbtnMenu.Caption", "Menu",
         [](TFormMain* f) { return Control<TZqpBasicSpeedButton>(f, "sbtnMenu")->Caption(); }},
        // The results view's buttons take their actions' texts.
        {"actOpenReport.Caption", "Open report",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnOpenReport")->Caption(); }},
        {"btnRunTest.Caption", "Start test (F9)",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnRunTest")->Caption(); }},
        {"btnOpenTest.Caption", "Load test...",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnOpenTest")->Caption(); }},
        {"btnOpenTest.Appearance.SubCaption", "Load test settings from file",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnOpenTest")->SubCaption(); }},
        {"btnSaveTest.Caption", "Save test...",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnSaveTest")->Caption(); }},
        {"btnSaveTest.Appearance.SubCaption", "Save test settings to file",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnSaveTest")->SubCaption(); }},
        {"btnPrintWorksheet.Caption", "Worksheet...",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnPrintWorksheet")->Caption(); }},
        // The button says what it does in its action's words.
        {"actPrintWorksheet.Hint", "Print the test as a worksheet on paper, with its answer key",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnPrintWorksheet")->toolTip(); }},
        {"rbTestAddition.Caption", "Addition",
         [](TFormMain* f) { return Control<TZQRRadioButton>(f, "rbTestAddition")->Caption(); }},
        {"rbTestSubtraction.Caption", "Subtraction",
         [](TFormMain* f) { return Control<TZQRRadioButton>(f, "rbTestSubtraction")->Caption(); }},
        {"rbTestAdditionSubtraction.Caption", "Addition / Subtraction",
         [](TFormMain* f) {
             // kindTexts checks this same designed caption again, so a change to the design text
             // has to be made in both places.
             return Control<TZQRRadioButton>(f, "rbTestAdditionSubtraction")->Caption();
         }},
        {"rbTestMultiplication.Caption", "Multiplication",
         [](TFormMain* f) {
             return Control<TZQRRadioButton>(f, "rbTestMultiplication")->Caption();
         }},
        {"cbLang.BoundLabel.Caption", "Language:",
         [](TFormMain* f) { return Control<TZQFlatComboBox>(f, "cbLang")->BoundLabel()->text(); }},
        {"pnNumbers.Caption", "Numbers",
         [](TFormMain* f) { return Control<TZQHeaderPanel>(f, "pnNumbers")->Caption(); }},
        {"lblNumberMin.Caption", "Minimum",
         [](TFormMain* f) { return Control<TZQLabel>(f, "lblNumberMin")->text(); }},
        {"lblNumberMax.Caption", "Maximum",
         [](TFormMain* f) { return Control<TZQLabel>(f, "lblNumberMax")->text(); }},
        {"lblNumber1.Caption", "1st number",
         [](TFormMain* f) { return Control<TZQLabel>(f, "lblNumber1")->text(); }},
        {"lblNumber2.Caption", "2nd number",
         [](TFormMain* f) { return Control<TZQLabel>(f, "lblNumber2")->text(); }},
        {"chNumber3.Caption", "3rd number",
         [](TFormMain* f) { return RowSwitch(f, 2)->Caption(); }},
        {"chNumber6.Caption", "6th number",
         [](TFormMain* f) { return RowSwitch(f, 5)->Caption(); }},
        {"lblExpressionCount.Caption", "Number of expressions:",
         [](TFormMain* f) { return Control<TZQLabel>(f, "lblExpressionCount")->text(); }},
        {"actNextExpression.Caption", "Next >",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnNextExpression")->text(); }},
        {"actStopTest.Caption", "Stop test",
         [](TFormMain* f) { return Control<TZqpPngButton>(f, "btnStopTest")->text(); }},
        {"actRunTest.Hint", "Run selected test",
         [](TFormMain* f) { return Control<TZQAction>(f, "actRunTest")->toolTip(); }},
        {"colResultNo.Header.Caption", "No",
         [](TFormMain* f) { return HeaderText(f, Control<TNxColumn>(f, "colResultNo")); }},
        {"colResultExpression.Header.Caption", "Expression",
         [](TFormMain* f) { return HeaderText(f, Control<TNxColumn>(f, "colResultExpression")); }},
        {"colResultValidValue.Header.Caption", "Valid result",
         [](TFormMain* f) { return HeaderText(f, Control<TNxColumn>(f, "colResultValidValue")); }},
        {"colResultUserValue.Header.Caption", "User result",
         [](TFormMain* f) { return HeaderText(f, Control<TNxColumn>(f, "colResultUserValue")); }},
        {"colResultTime.Header.Caption", "Time [s]",
         [](TFormMain* f) { return HeaderText(f, Control<TNxColumn>(f, "colResultTime")); }},
    };
    return texts;
}

// The popup menu's actions, in menu order, with the English caption of each.
const QList<QPair<QString, QString>>& MenuCaptions() {
    // The order must match the non-separator actions of popMainMenu exactly, because MenuTexts and
    // ExpectedMenuTexts are compared as whole lists. The menu keys are separate from the button
    // keys: actRunTest's menu caption is "Start test", while btnRunTest shows "Start test (F9)".
    static const QList<QPair<QString, QString>> captions{
        {QStringLiteral("actRunTest"), QStringLiteral("Start test")},
        {QStringLiteral("actStopTest"), QStringLiteral("Stop test")},
        {QStringLiteral("actRetryMistakes"), QStringLiteral("Retry mistakes")},
        {QStringLiteral("actRepeatTest"), QStringLiteral("Repeat test")},
        {QStringLiteral("actOpenTest"), QStringLiteral("Load test...")},
        {QStringLiteral("actSaveTest"), QStringLiteral("Save test...")},
        {QStringLiteral("actOpenReport"), QStringLiteral("Open report")},
        {QStringLiteral("actExportHistory"), QStringLiteral("Export history...")},
        {QStringLiteral("actPrintWorksheet"), QStringLiteral("Print worksheet...")},
        {QStringLiteral("actSaveWorksheet"), QStringLiteral("Save worksheet as PDF...")},
        {QStringLiteral("actShowProgress"), QStringLiteral("Progress")},
        {QStringLiteral("actPractiseWeakFacts"), QStringLiteral("Practise weak facts")},
        {QStringLiteral("actExportMastery"), QStringLiteral("Export map...")},
        {QStringLiteral("actTextLarger"), QStringLiteral("Larger text")},
        {QStringLiteral("actTextSmaller"), QStringLiteral("Smaller text")},
        {QStringLiteral("actTextNormal"), QStringLiteral("Normal text")},
        {QStringLiteral("actSize_Compact"), QStringLiteral("Window size - Compact")},
        {QStringLiteral("actSize_Small"), QStringLiteral("Window size - Small")},
        {QStringLiteral("actSize_Medium"), QStringLiteral("Window size - Medium")},
        {QStringLiteral("actSize_Big"), QStringLiteral("Window size - Big")},
        {QStringLiteral("actSize_Bigger"), QStringLiteral("Window size - Bigger")},
        {QStringLiteral("actHighContrast"), QStringLiteral("High contrast")},
        {QStringLiteral("actAbout"), QStringLiteral("About...")},
        {QStringLiteral("actMinimizeToTray"), QStringLiteral("Minimize to system tray")},
        {QStringLiteral("actClose"), QStringLiteral("Exit")},
    };
    return captions;
}

// Puts "Xx " in front of the English text, so "Settings" becomes "Xx Settings". A control the file
// never reached keeps its design text, which can never equal the prefixed text.
QString Translated(const QString& english) {
    return QStringLiteral("Xx ") + english;
}

// Every text of the tables above, each the English text with "Xx " in front.
TLangEntries XxEntries() {
    TLangEntries entries;
    // Keys from the control table are taken verbatim. Their English text is read as UTF-8 before
    // the prefix is added.
    for (const TShownText& t : ShownTexts())
        entries.append({QLatin1StringView(t.Key), Translated(QString::fromUtf8(t.English))});
    // Menu keys are the action name plus ".Caption", so actAbout gives the key "actAbout.Caption"
    // with the value "Xx About...". actOpenReport and actStopTest appear in both tables with the
    // same English text, so each of their keys is appended twice with one and the same value.
    for (const auto& [action, caption] : MenuCaptions())
        entries.append({action + QStringLiteral(".Caption"), Translated(caption)});
    // The prompt's translation is "Xx Press F9", not a prefixed copy of the design prompt " Press
    // F9 to run test ". The window shows it as " Xx Press F9 ", with one blank on each side.
    entries.append({QStringLiteral("PressF9ToRun"), Translated(QStringLiteral("Press F9"))});
    return entries;
}

// Collects the captions of the popup menu's actions in menu order.
QStringList MenuTexts(TFormMain* f) {
    auto* menu = f->findChild<QMenu*>(QStringLiteral("popMainMenu"));
    // Returns a one-item list naming the missing menu, so the list comparison fails with a
    // readable difference instead of dereferencing null.
    if (!menu)
        return {QStringLiteral("<no popMainMenu>")};
    QStringList texts;
    // Separators carry no caption and have no entry in MenuCaptions, so they are skipped.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts.append(a->text());
    return texts;
}

QStringList ExpectedMenuTexts(bool translated) {
    QStringList texts;
    // Builds the expected list in MenuCaptions' order, prefixed when the Xx file is in force.
    for (const auto& entry : MenuCaptions())
        texts.append(translated ? Translated(entry.second) : entry.second);
    return texts;
}

// The texts as designed, or as the Xx file translates them. The expression column is designed
// with a leading blank that its registered text does not have.
void CheckShownTexts(TFormMain* f, bool translated) {
    for (const TShownText& t : ShownTexts()) {
        const QString english = QString::fromUtf8(t.English);
        QString expected = translated ? Translated(english) : english;
        // This exception applies only to design texts. The Xx file replaces the header with "Xx
        // Expression", which is built from the registered text without the blank.
        if (!translated && qstrcmp(t.Key, "colResultExpression.Header.Caption") == 0)
            expected = QStringLiteral(" Expression");
        const QString shown = t.Shown(f);
        // QVERIFY2 puts the key next to the text actually shown in the failure message. A failure
        // returns only from this helper: it is recorded, and the calling test goes on to its next
        // check.
        QVERIFY2(shown == expected,
                 qPrintable(QLatin1StringView(t.Key) + QStringLiteral(": ") + shown));
    }
    // The whole menu is compared after the controls, so one misplaced or untranslated entry shows
    // as a single list difference.
    QCOMPARE(MenuTexts(f), ExpectedMenuTexts(translated));
}

void Choose(TFormMain* f, int index) {
    // setCurrentIndex makes the window react as it does to a choice by the user. Qt emits no
    // change signal when the index is already current, so choosing the current entry again does
    // nothing. A freshly started window has index -1, so choosing 0 always counts as a change.
    Control<TZQFlatComboBox>(f, "cbLang")->setCurrentIndex(index);
}

} // namespace

// Qt Test runs every private slot as a test and calls init before each one.
class TestFormLang : public QObject {
    Q_OBJECT
private slots:
    // Resets the default locale before each test, so text formatted through the default locale
    // starts the same in every test whatever an earlier test left behind.
    void init() { QLocale::setDefault(QLocale::c()); }
    void kindTexts();
    void noLanguageFiles_data();
    void noLanguageFiles();
    void comboNames_data();
    void comboNames();
    void choosingLanguageUpdatesAtOnce();
    void choosingDeletedFileKeepsTexts();
    void changeDuringTestKeepsExpression();
    void reloadShowsEditedFile();
    void promptHasOneBlankEachSide_data();
    void promptHasOneBlankEachSide();
    void invalidFileFormatTranslated_data();
    void invalidFileFormatTranslated();
    void startupLanguage_data();
    void startupLanguage();
    void unreadableLanguageFilesLeftOut_data();
    void unreadableLanguageFilesLeftOut();
    void longTextCutInControl();
    void messageBoxDarkWithOwnTexts();
    void answerBoxMenuInLookAndLanguage();
};

// Two ways for no language to exist. The fixture's own lang folder is left empty, or it is deleted
// before start-up, so the scan meets a missing folder.
void TestFormLang::noLanguageFiles_data() {
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("empty language folder") << true;
    QTest::newRow("no language folder") << false;
}

void TestFormLang::noLanguageFiles() {
    QFETCH(bool, folderExists);
    TLangFormFixture lf;
    if (!folderExists)
        QVERIFY(QDir(lf.Fx.Path(QStringLiteral("lang"))).removeRecursively());
    TFormMain* f = lf.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    auto* sbtnMenuTest = Control<TZqpBasicSpeedButton>(f, "sbtnMenuTest");
    // No file means nothing can be selected: the list has no entries, the index stays -1 and no
    // language path is recorded.
    QCOMPARE(cbLang->count(), 0);
    QCOMPARE(cbLang->currentIndex(), -1);
    QVERIFY(AppParams.LangFile.isEmpty());
    // The design texts stay, including the header's own leading blank.
    CheckShownTexts(f, false);
    QCOMPARE(HeaderText(f, Control<TNxColumn>(f, "colResultExpression")),
             QStringLiteral(" Expression"));
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             QStringLiteral(" Press F9 to run test "));
    // sbtnMenuTest is not in the control table. Its caption and tooltip follow the
    // sbtnMenu.Caption key, as the Xx and Polish tests show.
    QCOMPARE(sbtnMenuTest->Caption(), QStringLiteral("Menu"));
    QCOMPARE(sbtnMenuTest->toolTip(), QStringLiteral("Menu"));
    // The About dialog's title follows the actAbout.Caption key.
    QCOMPARE(lf.About()->windowTitle(), QStringLiteral("About..."));
}

// The list entry is the English name, then two blanks, a hyphen and two blanks, then the native
// name. Identical names are shown once. The comparison is case-sensitive, so "German" and "german"
// both appear. Non-ASCII names pass through unchanged.
void TestFormLang::comboNames_data() {
    QTest::addColumn<QString>("nameInEnglish");
    QTest::addColumn<QString>("nameNative");
    QTest::addColumn<QString>("entry");
    QTest::newRow("equal names once") << "English"
                                      << "English"
                                      << "English";
    QTest::newRow("two names") << "Polish"
                               << "Polski"
                               << "Polish  -  Polski";
    QTest::newRow("names differing in case") << "German"
                                             << "german"
                                             << "German  -  german";
    QTest::newRow("non-ASCII native name") << "Ukrainian" << QStringLiteral("Українська")
                                           << QStringLiteral("Ukrainian  -  Українська");
}

void TestFormLang::comboNames() {
    QFETCH(QString, nameInEnglish);
    QFETCH(QString, nameNative);
    QFETCH(QString, entry);
    TLangFormFixture lf;
    // The file brings only its names and no texts, so it affects nothing but the list entry.
    lf.WriteLang(QStringLiteral("One.ini"), nameInEnglish, nameNative, {});
    TFormMain* f = lf.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    QCOMPARE(cbLang->count(), 1);
    QCOMPARE(cbLang->itemText(0), entry);
    // Nothing chosen yet: no entry is selected.
    QCOMPARE(cbLang->currentIndex(), -1);
}

void TestFormLang::choosingLanguageUpdatesAtOnce() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("English.ini"), QStringLiteral("English"),
                 QStringLiteral("English"), {});
    // English.ini has no keys and Xx.ini has every key from both tables plus the prompt. This
    // shows both that a choice applies texts and that a later choice of a keyless file changes
    // nothing.
    lf.WriteLang(QStringLiteral("Xx.ini"), QStringLiteral("Xx"), QStringLiteral("Xx"), XxEntries());
    TFormMain* f = lf.Start();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    auto* sbtnMenuTest = Control<TZqpBasicSpeedButton>(f, "sbtnMenuTest");
    QCOMPARE(Control<TZQFlatComboBox>(f, "cbLang")->count(), 2);
    CheckShownTexts(f, false);
    // Reads the raw bytes of the settings file. An unopenable file gives an empty array, so a
    // settings file that is missing both before and after also compares equal.
    const auto settingsText = [] {
        QFile file(AppParams.IniFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray settingsBefore = settingsText();

    // Index 1 is Xx, which comes after English in the list.
    Choose(f, 1);
    CheckShownTexts(f, true);
    QCOMPARE(lblExpression->Caption(), QStringLiteral(" Xx Press F9 "));
    // The shadow layer must be updated together with the caption, or the label would show two
    // different texts.
    QCOMPARE(lblExpression->ShadowCaption(), QStringLiteral(" Xx Press F9 "));
    QCOMPARE(sbtnMenuTest->Caption(), QStringLiteral("Xx Menu"));
    QCOMPARE(sbtnMenuTest->toolTip(), QStringLiteral("Xx Menu"));
    QCOMPARE(lf.About()->windowTitle(), QStringLiteral("Xx About..."));
    // The recorded choice is the full path inside the language folder, not the bare file name.
    QCOMPARE(AppParams.LangFile, lf.LangPath(QStringLiteral("Xx.ini")));
    // No message may appear: applying a language that loads correctly is silent.
    QVERIFY(lf.Fx.Fake.Shown.isEmpty());
    // The choice reaches the settings file only at exit.
    QCOMPARE(settingsText(), settingsBefore);

    // A file that lacks the keys keeps the texts of the one before it.
    Choose(f, 0);
    // The texts stay translated because English.ini brings no keys to replace the Xx ones.
    CheckShownTexts(f, true);
    QCOMPARE(AppParams.LangFile, lf.LangPath(QStringLiteral("English.ini")));
}

// The list was filled at start-up, so the entry of the deleted file is still offered.
void TestFormLang::choosingDeletedFileKeepsTexts() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Xx.ini"), QStringLiteral("Xx"), QStringLiteral("Xx"), XxEntries());
    TFormMain* f = lf.Start();
    QVERIFY(QFile::remove(lf.LangPath(QStringLiteral("Xx.ini"))));
    // The file is gone by the time it is chosen. Texts stay as designed, no message appears, and
    // the choice is still recorded.
    Choose(f, 0);
    CheckShownTexts(f, false);
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             QStringLiteral(" Press F9 to run test "));
    // The choice is remembered as made; the settings file stores it at exit.
    QCOMPARE(AppParams.LangFile, lf.LangPath(QStringLiteral("Xx.ini")));
    QVERIFY(lf.Fx.Fake.Shown.isEmpty());
}

void TestFormLang::changeDuringTestKeepsExpression() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Xx.ini"), QStringLiteral("Xx"), QStringLiteral("Xx"), XxEntries());
    TFormMain* f = lf.Start();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    // F9 starts a test, after which the expression label holds a live expression instead of the
    // prompt.
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    const QString expression = lblExpression->Caption();
    // The plus sign tells a running expression apart from any prompt text.
    QVERIFY(expression.contains(u'+'));

    // A language change during a test must not overwrite the expression being answered. Only the
    // stored idle prompt and the other controls, such as the tab caption, change at once.
    Choose(f, 0);
    QCOMPARE(lblExpression->Caption(), expression);
    QCOMPARE(lblExpression->ShadowCaption(), expression);
    QCOMPARE(TestPageOf(f)->IdleExpressionText(), QStringLiteral(" Xx Press F9 "));
    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetTest")->Caption(), QStringLiteral("Xx Test"));

    // Stopping the test puts the stored idle prompt back into both layers of the label. That
    // prompt is now the one from the language chosen during the test.
    QVERIFY(Trigger(f, "actStopTest"));
    QVERIFY(!f->TestRunning());
    QCOMPARE(lblExpression->Caption(), QStringLiteral(" Xx Press F9 "));
    QCOMPARE(lblExpression->ShadowCaption(), QStringLiteral(" Xx Press F9 "));
}

void TestFormLang::reloadShowsEditedFile() {
    TLangFormFixture lf;
    // The path is taken before writing so the file can be overwritten in place later.
    const QString path = lf.LangPath(QStringLiteral("Xx.ini"));
    lf.WriteLang(QStringLiteral("Xx.ini"), QStringLiteral("Xx"), QStringLiteral("Xx"), XxEntries());
    TFormMain* f = lf.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    Choose(f, 0);
    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetTest")->Caption(), QStringLiteral("Xx Test"));

    // Overwrites the chosen file with only three keys, each with a value unlike anything the Xx
    // file had.
    WriteLangFile(path, QStringLiteral("Xx"), QStringLiteral("Xx"),
                  {{QStringLiteral("sheetTest.Caption"), QStringLiteral("Edited")},
                   {QStringLiteral("actAbout.Caption"), QStringLiteral("Edited about")},
                   {QStringLiteral("PressF9ToRun"), QStringLiteral("Edited prompt")}});
    // A file added after the start is not offered before the next start.
    lf.WriteLang(QStringLiteral("Yy.ini"), QStringLiteral("Yy"), QStringLiteral("Yy"), {});
    // Ctrl+Shift+F12 reloads the chosen file in place. The list is not scanned again, so the new
    // Yy file stays out of it and the count stays 1.
    QTest::keyClick(f, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetTest")->Caption(), QStringLiteral("Edited"));
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             QStringLiteral(" Edited prompt "));
    // The About dialog picks up the reloaded actAbout.Caption as well.
    QCOMPARE(lf.About()->windowTitle(), QStringLiteral("Edited about"));
    // Keys the edited file no longer has keep their texts.
    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetSettings")->Caption(), QStringLiteral("Xx Settings"));
    QCOMPARE(cbLang->count(), 1);
    // The selection and the recorded path survive the reload unchanged.
    QCOMPARE(cbLang->currentIndex(), 0);
    QCOMPARE(AppParams.LangFile, path);
}

// Values are given as they are written into the file. "\\t" and "\\n" put a backslash sequence
// into the file, which the reader turns into a tab or a line break. Outer blanks, tabs and line
// breaks are all trimmed, inner ones are kept, and then one blank is added on each side.
void TestFormLang::promptHasOneBlankEachSide_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no blanks") << "Naciśnij F9"
                               << " Naciśnij F9 ";
    QTest::newRow("leading blanks") << "   Naciśnij F9"
                                    << " Naciśnij F9 ";
    QTest::newRow("tabs both sides") << "\\tNaciśnij F9\\t"
                                     << " Naciśnij F9 ";
    QTest::newRow("line breaks both sides") << "\\nNaciśnij F9\\n"
                                            << " Naciśnij F9 ";
    QTest::newRow("inner blanks kept") << "Naciśnij  F9"
                                       << " Naciśnij  F9 ";
}

void TestFormLang::promptHasOneBlankEachSide() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("PressF9ToRun"), value}});
    TFormMain* f = lf.Start();
    Choose(f, 0);
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(), shown);
    // The stored idle text gets the same form as the label, so it is restored the same way after a
    // test ends.
    QCOMPARE(TestPageOf(f)->IdleExpressionText(), shown);
}

// An empty value means the key is left out, which gives the built-in message. In the file, "\\n"
// becomes "\r\n" in the message. Only the first %s is replaced by the path, so "%s: zły format
// (%s)" keeps its second %s literally.
void TestFormLang::invalidFileFormatTranslated_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // "<path>" stands for the file's path
    QTest::newRow("built-in text") << QString()
                                   << "Wrong file format!\r\nCould not load test from file "
                                      "\"<path>\".";
    QTest::newRow("without placeholder") << "Zły format pliku!"
                                         << "Zły format pliku!";
    QTest::newRow("line break and placeholder") << "Zły format!\\nPlik: %s"
                                                << "Zły format!\r\nPlik: <path>";
    QTest::newRow("placeholder twice") << "%s: zły format (%s)"
                                       << "<path>: zły format (%s)";
}

void TestFormLang::invalidFileFormatTranslated() {
    QFETCH(QString, value);
    QFETCH(QString, message);
    TLangFormFixture lf;
    TLangEntries entries;
    // An empty value is not written at all, so the built-in text is used instead of an empty
    // translation.
    if (!value.isEmpty())
        entries.append({QStringLiteral("InvalidFileFormat"), value});
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 entries);
    TFormMain* f = lf.Start();
    Choose(f, 0);
    // A file of the test extension whose content the loader rejects, which makes it show its
    // invalid-format error.
    const QString bad = lf.Fx.Path(QStringLiteral("bad.NmrTest"));
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[MAIN]\r\nCalculations=5\r\n");
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(bad)});
    // Qt hands a drop only to the widget that accepted the drag when it entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    // The drop goes to the same window and position that accepted the drag enter just before it.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &drop);
    // Exactly one error is shown for the rejected file, and its text is the expected message with
    // the real path in place of <path>.
    QCOMPARE(lf.Fx.Fake.Shown.size(), 1);
    QCOMPARE(lf.Fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(lf.Fx.Fake.Shown[0].Text, QString(message).replace(QStringLiteral("<path>"), bad));
    QCOMPARE(lf.Fx.Fake.Shown[0].Caption, QStringLiteral("Numora"));
}

void TestFormLang::startupLanguage_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("settingsTab");
    QTest::addColumn<QString>("aboutCaption");
    QTest::newRow("listed file") << "LanguageIni=Polish.ini\r\n"
                                 << 1 << "Ustawienia"
                                 << "O programie...";
    QTest::newRow("file gone") << "LanguageIni=Gone.ini\r\n"
                               << -1 << "Settings"
                               << "About...";
    QTest::newRow("file without Info names") << "LanguageIni=NoInfo.ini\r\n"
                                             << -1 << "Settings"
                                             << "About...";
    QTest::newRow("no language in settings") << "" << -1 << "Settings"
                                             << "About...";
}

void TestFormLang::startupLanguage() {
    QFETCH(QString, settings);
    QFETCH(int, selected);
    QFETCH(QString, settingsTab);
    QFETCH(QString, aboutCaption);
    TLangFormFixture lf;
    lf.WriteSettings(settings);
    lf.WriteLang(QStringLiteral("English.ini"), QStringLiteral("English"),
                 QStringLiteral("English"), {});
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("sheetSettings.Caption"), QStringLiteral("Ustawienia")},
                  {QStringLiteral("sbtnMenu.Caption"), QStringLiteral("Menu główne")},
                  {QStringLiteral("actAbout.Caption"), QStringLiteral("O programie...")},
                  {QStringLiteral("PressF9ToRun"), QStringLiteral("Naciśnij F9")}});
    // Written with empty names, this file is never listed. Its "Nie" text must never reach the
    // settings tab, even when the settings name it.
    lf.WriteLang(QStringLiteral("NoInfo.ini"), QString(), QString(),
                 {{QStringLiteral("sheetSettings.Caption"), QStringLiteral("Nie")}});
    TFormMain* f = lf.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    // Three files were written but only two are listed, because NoInfo.ini is left out.
    QCOMPARE(cbLang->count(), 2);
    QCOMPARE(cbLang->currentIndex(), selected);
    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetSettings")->Caption(), settingsTab);
    QCOMPARE(lf.About()->windowTitle(), aboutCaption);
    if (selected == 1) {
        // The texts that SetLang applies came with it.
        QCOMPARE(lblExpression->Caption(), QStringLiteral(" Naciśnij F9 "));
        // sbtnMenuTest takes the sbtnMenu.Caption value, just as sbtnMenu itself does.
        QCOMPARE(Control<TZqpBasicSpeedButton>(f, "sbtnMenuTest")->Caption(),
                 QStringLiteral("Menu główne"));
        QCOMPARE(AppParams.LangFile, lf.LangPath(QStringLiteral("Polish.ini")));
    } else {
        QCOMPARE(lblExpression->Caption(), QStringLiteral(" Press F9 to run test "));
    }
    // Filling the list at start-up is no choice of the user's and loads nothing again.
    QVERIFY(lf.Fx.Fake.Shown.isEmpty());
}

// The left-out message is written in the language chosen in the settings when there is one. So the
// chosen file is applied before the message is composed.
void TestFormLang::unreadableLanguageFilesLeftOut_data() {
    QTest::addColumn<bool>("polish");
    QTest::newRow("built-in texts") << false;
    QTest::newRow("in the chosen language") << true;
}

void TestFormLang::unreadableLanguageFilesLeftOut() {
    QFETCH(bool, polish);
    TLangFormFixture lf;
    // FileTooLarge has three placeholders: the path, the file's size and the limit. The read and
    // open errors have two: the path and the system's error text.
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("LanguageFilesLeftOut"), QStringLiteral("Pominięte:\\n%s")},
                  {QStringLiteral("FileTooLarge"), QStringLiteral("Za duży: %s (%s > %s)")},
                  {QStringLiteral("FileReadError"), QStringLiteral("Błąd odczytu %s: %s")},
                  {QStringLiteral("FileOpenError"), QStringLiteral("Błąd otwarcia %s: %s")}});
    if (polish)
        lf.WriteSettings(QStringLiteral("LanguageIni=Polish.ini\r\n"));
    // Opened, the pipe would wait for a writer and the device would never end: start-up would
    // never get to the window.
    QCOMPARE(mkfifo(QFile::encodeName(lf.LangPath(QStringLiteral("Fifo.ini"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lf.LangPath(QStringLiteral("Zero.ini"))));
    // A stray file the program may not read (root, whom permissions do not stop, gets a file
    // whose reads fail), and one far larger than any language file.
    const QString locked = lf.LangPath(QStringLiteral("Locked.ini"));
    // The locked file is built differently depending on whether the test runs as root, and the
    // expected error follows from that choice.
    const bool root = geteuid() == 0;
    if (root) {
        // For root the link opens, but reading it fails, so the expected line is a read error with
        // EIO.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), locked));
    } else {
        lf.WriteLang(QStringLiteral("Locked.ini"), QStringLiteral("Locked"),
                     QStringLiteral("Locked"), {});
        // With no permission bits left, opening fails for a normal user with EACCES, which gives
        // an open error.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    }
    const QString huge = lf.LangPath(QStringLiteral("Huge.ini"));
    QFile big(huge);
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Resized to 8 << 30 = 8 589 934 592 bytes, far above the 4 194 304-byte limit that the
    // expected message states.
    QVERIFY(big.resize(qint64(8) << 30));
    big.close();

    TFormMain* f = lf.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    // A visible window shows that start-up got past the pipe and the device instead of blocking on
    // them.
    QVERIFY(f->isVisible());
    QCOMPARE(cbLang->count(), 1);
    QCOMPARE(cbLang->itemText(0), QStringLiteral("Polish  -  Polski"));
    // Polish is the only listed file, so choosing it in the settings selects index 0.
    QCOMPARE(cbLang->currentIndex(), polish ? 0 : -1);
    // One message names the two files that could not be read; the pipe and the device are no
    // language files and go unmentioned.
    QCOMPARE(lf.Fx.Fake.Shown.size(), 1);
    QCOMPARE(lf.Fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    // Polish row, non-root: "Błąd otwarcia <path>: " followed by the system text for EACCES.
    // English row, root: "Cannot read file \"<path>\": " followed by the text for EIO.
    const QString lockedLine =
        polish ? (root ? QStringLiteral("Błąd odczytu ") : QStringLiteral("Błąd otwarcia ")) +
                     locked + QStringLiteral(": ") + qt_error_string(root ? EIO : EACCES)
               : (root ? QStringLiteral("Cannot read file \"")
                       : QStringLiteral("Cannot open file \"")) +
                     locked + QStringLiteral("\": ") + qt_error_string(root ? EIO : EACCES);
    // Sizes are grouped in threes with blanks in both languages. In the Polish format the three
    // placeholders become the path, 8 589 934 592 and 4 194 304.
    const QString hugeLine =
        polish ? QStringLiteral("Za duży: ") + huge + QStringLiteral(" (8 589 934 592 > 4 194 304)")
               : QStringLiteral("The file \"") + huge +
                     QStringLiteral("\" is too large to be read: 8 589 934 592 bytes (at most "
                                    "4 194 304).");
    // The heading comes first, then the huge file's line, then the locked file's line, each
    // separated by "\r\n".
    QCOMPARE(lf.Fx.Fake.Shown[0].Text,
             (polish ? QStringLiteral("Pominięte:\r\n")
                     : QStringLiteral("These language files could not be read and are left out "
                                      "of the list:\r\n")) +
                 hugeLine + QStringLiteral("\r\n") + lockedLine);
}

// Each value is 1 << 20 = 1 048 576 characters long. The file still stays under the size limit and
// is read: at one byte per 'x' or 'y', the two values take 2 097 152 of the 4 194 304 bytes
// allowed.
void TestFormLang::longTextCutInControl() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Long.ini"), QStringLiteral("Long"), QStringLiteral("Long"),
                 {{QStringLiteral("sheetTest.Caption"), QString(1 << 20, u'x')},
                  {QStringLiteral("PressF9ToRun"), QString(1 << 20, u'y')}});
    lf.WriteSettings(QStringLiteral("LanguageIni=Long.ini\r\n"));
    TFormMain* f = lf.Start();
    QCOMPARE(Control<TZQNxTabSheet>(f, "sheetTest")->Caption(),
             QString(MaxLanguageTextLength, u'x'));
    // The prompt is cut to MaxLanguageTextLength before its two blanks are added, so the idle text
    // is two characters longer than the limit.
    QCOMPARE(TestPageOf(f)->IdleExpressionText(),
             u' ' + QString(MaxLanguageTextLength, u'y') + u' ');
    // Cutting a long text is silent; no message is shown.
    QVERIFY(lf.Fx.Fake.Shown.isEmpty());
}

void TestFormLang::messageBoxDarkWithOwnTexts() {
    TLangFormFixture lf;
    lf.WriteSettings(QStringLiteral("LanguageIni=German.ini\r\n"));
    lf.WriteLang(QStringLiteral("German.ini"), QStringLiteral("German"), QStringLiteral("Deutsch"),
                 {{QStringLiteral("ButtonOK"), QStringLiteral("Gut")}});
    TFormMain* f = lf.Start();
    // The caller owns the box that NewMessageBox returns. The OK button's text comes from the
    // language's ButtonOK key.
    const std::unique_ptr<QMessageBox> box =
        NewMessageBox(f, QMessageBox::Critical, QStringLiteral("Text"), QStringLiteral("Caption"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Caption"));
    QCOMPARE(box->text(), QStringLiteral("Text"));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Gut"));
    QVERIFY(ok->icon().isNull());
    // Sizing the box first makes the grab cover its final layout, so the sampled pixels fall at
    // the intended spots.
    box->adjustSize();
    const QImage image = box->grab().toImage();
    QCOMPARE(image.pixelColor(2, image.height() - 2), QColor(0x45, 0x45, 0x45));
    const QImage button = ok->grab().toImage();
    QCOMPARE(button.pixelColor(3, 3), QColor(0x1E, 0x1E, 0x1E));
}

void TestFormLang::answerBoxMenuInLookAndLanguage() {
    TLangFormFixture lf;
    lf.WriteSettings(QStringLiteral("LanguageIni=German.ini\r\n"));
    lf.WriteLang(QStringLiteral("German.ini"), QStringLiteral("German"), QStringLiteral("Deutsch"),
                 {{QStringLiteral("EditCut"), QStringLiteral("Ausschneiden")},
                  {QStringLiteral("EditCopy"), QStringLiteral("Kopieren")},
                  {QStringLiteral("EditPaste"), QStringLiteral("Einfügen")},
                  {QStringLiteral("EditSelectAll"), QStringLiteral("Alles auswählen")}});
    TFormMain* f = lf.Start();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    // F9 starts a test, which enables the answer box so it takes typing.
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(edResult->isEnabled());
    QTest::keyClicks(edResult, QStringLiteral("1234"));
    // Selects "12" out of "1234". Putting "56" on the clipboard beforehand makes Paste available,
    // so all four entries are enabled.
    edResult->setSelection(0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("56"));
    // The caller owns the returned menu. It is built from the box's state at the moment of the
    // call, so a later change of state needs a new menu.
    const std::unique_ptr<QMenu> menu(TestPageOf(f)->CreateAnswerBoxMenu());
    QCOMPARE(menu->style(), static_cast<QStyle*>(Control<TZQMenuStyler>(f, "amsDark")));
    QStringList texts;
    QList<bool> enabled;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) {
            texts.append(a->text());
            enabled.append(a->isEnabled());
        }
    // The four entries come in the order Cut, Copy, Paste, Select all, each with the language's
    // Edit* text.
    QCOMPARE(texts, QStringList({"Ausschneiden", "Kopieren", "Einfügen", "Alles auswählen"}));
    QCOMPARE(enabled, QList<bool>({true, true, true, true}));
    // Each entry does what it says: cut the selected "12", paste it back at the end.
    menu->actions().at(0)->trigger();
    QCOMPARE(edResult->text(), QStringLiteral("34"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // Moves the cursor to the end without selecting, which also clears the selection.
    edResult->end(false);
    const std::unique_ptr<QMenu> again(TestPageOf(f)->CreateAnswerBoxMenu());
    QVERIFY(!again->actions().at(0)->isEnabled()); // nothing selected: no Cut, no Copy
    QVERIFY(!again->actions().at(1)->isEnabled());
    // Pastes the "12" cut earlier at the end, so "34" becomes "3412".
    again->actions().at(2)->trigger();
    QCOMPARE(edResult->text(), QStringLiteral("3412"));
    // The answer keeps room between its text and the box's edges.
    QVERIFY(edResult->textMargins().left() >= 8 && edResult->textMargins().right() >= 8);
    // A 39-digit answer with the cursor at the start. The cursor rectangle must still begin inside
    // the left margin.
    edResult->setText(QStringLiteral("123456789012345678901234567890123456789"));
    edResult->setCursorPosition(0);
    const QRect cursor = edResult->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(cursor.left() >= edResult->textMargins().left());
}

// Generates main, which creates the application object and runs every test slot of TestFormLang.
QTEST_MAIN(TestFormLang)
void TestFormLang::kindTexts() {
    // The names the language files and the tests use for each kind, and the window's controls
    // of those names.
    const QStringList radios{"rbTestAddition", "rbTestSubtraction", "rbTestMultiplication",
                             "rbTestAdditionSubtraction", "rbTestDivision"};
    // Each list is indexed by kind.Kind, so its entries must stay in the order of the kind values:
    // addition, subtraction, multiplication, addition/subtraction, division.
    const QStringList actions{"actRunAdditionTest", "actRunSubtractionTest",
                              "actRunMultiplicationTest", "actRunAdditionSubtractionTest",
                              "actRunDivisionTest"};
    const QStringList keys{"TestTitle_Addition", "TestTitle_Subtraction",
                           "TestTitle_Multiplication", "TestTitle_AdditionAndSubtraction",
                           "TestTitle_Division"};
    TLangFormFixture lf;
    TFormMain* f = lf.Start();
    for (const TTestKind& kind : TestKinds) {
        // The texts registered for each kind must report the same kind they were looked up with.
        const TKindTexts& k = KindTextsOf(kind.Kind);
        QCOMPARE(k.Kind, kind.Kind);
        QCOMPARE(QLatin1StringView(k.RadioName), radios[kind.Kind]);
        QCOMPARE(QLatin1StringView(k.ActionName), actions[kind.Kind]);
        QCOMPARE(QLatin1StringView(k.TitleKey), keys[kind.Kind]);
        // The results of these lookups are discarded; only the lookups by name matter.
        Control<TZQRRadioButton>(f, radios[kind.Kind]);
        Control<TZQAction>(f, actions[kind.Kind]);
    }
    // Registered as it always was, misspelt; the fallback of an unregistered key is not.
    QCOMPARE(KindTitle(ttSubtraction), QStringLiteral("Subtration test"));
    QCOMPARE(QLatin1StringView(KindTextsOf(ttSubtraction).TitleFallback),
             QStringLiteral("Subtraction test"));
    // Division's registered title and its fallback read the same.
    QCOMPARE(KindTitle(ttDivision), QStringLiteral("Division test"));
    QCOMPARE(Control<TZQRRadioButton>(f, "rbTestAdditionSubtraction")->Caption(),
             QStringLiteral("Addition / Subtraction"));
}

#include "test_formlang.moc"
