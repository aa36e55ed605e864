// Test files, the settings file, the language from the locale, the command line and dropped
// files, each on real files in the fixture's folder.
#include "EngineFixtures.h"
#include "FileSizeLimit.h"
#include "FormFixture.h"
#include "History.h"
#include "KindTexts.h"
#include "Learners.h"
#include "MemIniFile.h"
#include "RandomInt.h"
#include "TestFiles.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace {

// The file the test keys of these parameters make, as the engine writes it; the window must
// write the same for what it shows.
QByteArray TestFileOf(const TTestParams& params) {
    // The expected bytes come from the engine's own writer in a temporary folder that is removed
    // when dir goes out of scope, so nothing lands in the fixture's folder.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expected.NmrTest"));
    // Written with the same ini class and WriteTestParams the program uses, so key order and line
    // ends match what the window writes.
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.SetCurrentSection(QStringLiteral("MAIN"));
    WriteTestParams(ini, params);
    // The file reaches the disk only when UpdateFile is called, so it must come before ReadBytes.
    ini.UpdateFile();
    return ReadBytes(path);
}

// A kind's word, beside that of the kind the window shows.
using ::KindWord;

// The using-declaration above keeps the outer KindWord visible beside this overload; without it
// the declaration here would hide the outer one inside this namespace, and KindWord(k.Kind) below
// would not compile.
QString KindWord(TFormMain* f) {
    // Returns the word of the first kind whose radio button is checked, in the order TestKinds
    // lists them.
    for (const TTestKind& k : TestKinds)
        if (Control<TZQRRadioButton>(f, QLatin1StringView(KindTextsOf(k.Kind).RadioName))
                ->isChecked())
            return KindWord(k.Kind);
    // With no button checked there is no kind, which saveWithoutKindLeavesTestTypeOut brings
    // about.
    return KindWord(std::nullopt);
}

// The test parameters as the Settings page shows them, one "name=value" entry each, so that a
// failed comparison names the entry.
QStringList Params(TFormMain* f) {
    // The entries are in a fixed order, so QCOMPARE on two lists finds a changed value as well as
    // a missing or extra entry.
    QStringList p;
    p << QStringLiteral("Calculations=%1")
             .arg(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value());
    for (int i = 0; i < 6; ++i) {
        const int n = i + 1;
        // Only rows 3 to 6 have a switch; for them Enabled is 1 only while both spin boxes are
        // enabled, so switching row 6 on gives "Number6Active=1" and "Number6Enabled=1".
        if (i >= 2) {
            p << QStringLiteral("Number%1Active=%2").arg(n).arg(RowSwitch(f, i)->isChecked());
            p << QStringLiteral("Number%1Enabled=%2")
                     .arg(n)
                     .arg(RowMin(f, i)->isEnabled() && RowMax(f, i)->isEnabled());
        }
        p << QStringLiteral("Number%1Min=%2").arg(n).arg(RowMin(f, i)->Value());
        p << QStringLiteral("Number%1Max=%2").arg(n).arg(RowMax(f, i)->Value());
    }
    // The kind comes last, as the word KindWord gives for the checked button.
    p << QStringLiteral("TestType=") + KindWord(f);
    return p;
}

// Sends a drag-enter and then a drop carrying file URLs straight to the window; sendEvent delivers
// both synchronously, so the load is done when Drop returns.
void Drop(TFormMain* f, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    QMimeData mime;
    mime.setUrls(urls);
    // Qt hands a drop only to the widget that accepted the drag when it entered.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    // A failed QVERIFY returns from Drop only; the test function goes on after the recorded
    // failure.
    QVERIFY(enter.isAccepted());
    // The drop uses the same point and the same mime data, which stays alive on the stack until
    // Drop returns.
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &drop);
}

// The expressions of the test the window holds, in order.
QStringList Expressions(TFormMain* f) {
    // CurrentTest must be set, as after F9, since its count and expressions are read without a
    // check.
    QStringList texts;
    for (int i = 0; i < f->CurrentTest()->Count(); ++i)
        texts.append(f->CurrentTest()->Expressions(i).Expression);
    return texts;
}

// A division test of 20 expressions over wide ranges of both signs, with the given Seed line.
void WriteSeededFile(const QString& path, const QByteArray& seedLine) {
    // The Seed line comes last; an empty seedLine leaves only a blank line there, which counts as
    // a file with no seed.
    const QByteArray text = "[MAIN]\nTestType=Division\nCalculations=20\nNumber1Min=-10000000\n"
                            "Number1Max=10000000\nNumber2Min=-999\nNumber2Max=999\n"
                            "Number3Active=1\nNumber3Min=-9\nNumber3Max=9\n" +
                            seedLine + "\n";
    WriteBytes(path, Crlf(text.constData()));
}

// Loads the file and runs its test twice through F9; the expressions of both runs.
std::pair<QStringList, QStringList> TwoRuns(TFormMain* f, const QString& path) {
    // Both runs use the parameters just loaded, so the lists can differ only through how the
    // random draws are seeded.
    f->LoadTestFromFile(path, false);
    QTest::keyClick(f, Qt::Key_F9);
    const QStringList first = Expressions(f);
    QTest::keyClick(f, Qt::Key_F9); // stops the first and starts the second
    return {first, Expressions(f)};
}

// The message text as the window shows it: two sentences joined by CRLF, with the path inserted
// unchanged between quotes.
QString ExpectedWrongFormat(const QString& path) {
    return QStringLiteral("Wrong file format!\r\nCould not load test from file \"") + path +
           QStringLiteral("\".");
}

// Clamping is checked against the primary screen's full geometry.
QSize ScreenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// A regular file whose reads fail even for root; nothing on the path may ever be written.
const QString kUnreadableFile = QStringLiteral("/proc/self/mem");

// True only when the path is a regular file that opens for reading and a full read then fails;
// tests that need such a file skip otherwise.
bool UnreadableFileAvailable() {
    QFile file(kUnreadableFile);
    if (!QFileInfo(kUnreadableFile).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // The bytes read are thrown away; only the error state the read leaves matters.
    file.readAll();
    return file.error() != QFileDevice::NoError;
}

// The ASCII text as UTF-16 LE with its byte-order mark, as another program may save a file.
QByteArray Utf16Le(const QByteArray& text) {
    // The byte-order mark is given with an explicit length; each ASCII byte is then followed by a
    // zero byte, so "A" becomes FF FE 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// 64 shifted left by 30 is 68 719 476 736, the number TooLargeText shows; the cast to qint64 comes
// first because the shift does not fit in an int.
const qint64 kHugeSize = qint64(64) << 30;

// A sparse file of 64 GB: read whole, it would take minutes and more memory than there is.
bool MakeHugeFile(const QString& path) {
    // open must succeed before resize is tried; a false result makes the callers skip.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(kHugeSize);
}

// The size in the message matches kHugeSize grouped by blanks, and the limit 4 194 304 is 4 × 1024
// × 1024 bytes.
QString TooLargeText(const QString& path) {
    return QStringLiteral("The file \"") + path +
           QStringLiteral("\" is too large to be read: 68 719 476 736 bytes (at most 4 194 304).");
}

// A named pipe, or a link to /dev/zero: opened, the one waits for ever, the other never ends.
void MakeOddFile(const QString& path, bool pipe) {
    // QCOMPARE and QVERIFY return from this helper on failure; the pipe is made with mode 0600,
    // and on the other branch QFile::link creates a symbolic link.
    if (pipe)
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
}

// stat follows the symbolic link, so a link to /dev/zero reports a character device and a pipe
// reports a FIFO; a regular file put in their place fails both.
bool IsOddFile(const QString& path, bool pipe) {
    // The stat buffer is zero-initialised before use.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           (pipe ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode));
}

// A file passes only if it decodes as UTF-8 without error and holds no NUL character.
bool IsUtf8Text(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(bytes);
    // UTF-16 text of ASCII is valid UTF-8 byte for byte, "[" being 5B 00, so the NUL check is what
    // rejects it.
    return !utf8.hasError() && !text.contains(QChar(u'\0'));
}

} // namespace

// QtTest runs each private slot as a test; every test builds its own TFormFixture, and the data
// slots feed their rows to the test of the same name.
class TestFormFiles : public QObject {
    Q_OBJECT
private slots:
    // Puts the default locale back before every test, so none depends on a locale an earlier test
    // or the machine set.
    void init() { QLocale::setDefault(QLocale::c()); }

    // Writing test files.
    void saveNewFileIsTheDefaultFile();
    void saveWithoutKindLeavesTestTypeOut();
    void saveActionUsesTheDialog();
    void saveActionCancelledWritesNothing();
    void seedGivesTheSameExpressions();
    void saveOptionWritesKeepsOrDropsSeed();
    void settingsFileHoldsNoSeed();
    // A _data slot gives its rows to the slot of the same name, which then runs once per row.
    void saveDialogShowsTheOption_data();
    void saveDialogShowsTheOption();
    void expressionClockSetting();
    void saveFailureReportedOldFileKept();

    // Reading test files.
    void loadValues_data();
    void loadValues();
    void loadRoundTrip();
    void wrongFormat_data();
    void wrongFormat();
    void wrongFormatPathShownAsIs_data();
    void wrongFormatPathShownAsIs();
    void missingFileOrFolderIgnored_data();
    void missingFileOrFolderIgnored();
    void unreadableTestFileReported();

    // The Load action and dropped files.
    void loadActionStopsRunningTest_data();
    void loadActionStopsRunningTest();
    void autostartIgnoredByActionAndDrop_data();
    void autostartIgnoredByActionAndDrop();
    void programKeysIgnoredByActionAndDrop_data();
    void programKeysIgnoredByActionAndDrop();
    void dropLoadsFirstItemOnly_data();
    void dropLoadsFirstItemOnly();

    // The settings file.
    void firstRun_data();
    void firstRun();
    void initLang_data();
    void initLang();
    void languageIni_data();
    void languageIni();
    void windowPositionClamped_data();
    void windowPositionClamped();
    void closeWritesWindowPosition_data();
    void closeWritesWindowPosition();
    void escExit_data();
    void escExit();
    void learnerSetting_data();
    void learnerSetting();
    void learnerOnlyFromTheSettingsFile_data();
    void learnerOnlyFromTheSettingsFile();
    void rewriteKeepsHandAddedKeys();
    void wrongSettingsFileReportedThenRewritten();
    void settingsNotWritableStillCloses();
    void settingsUnreadableStillStarts_data();
    void settingsUnreadableStillStarts();

    // Files that cannot be read or written.
    void fullDiskSaveKeepsOldFile_data();
    void fullDiskSaveKeepsOldFile();
    void unreadableSettingsSetAside_data();
    void unreadableSettingsSetAside();
    void settingsThatCannotBeSetAsideAreNotWritten();
    void saveOverUnreadableFileAsks_data();
    void saveOverUnreadableFileAsks();
    void oddSettingsFileNeitherHangsNorIsReplaced_data();
    void oddSettingsFileNeitherHangsNorIsReplaced();
    void oddTestFilesSkipped_data();
    void oddTestFilesSkipped();
    void hugeTestFileReported_data();
    void hugeTestFileReported();
    void presetBesideReadOnlyProgram_data();
    void presetBesideReadOnlyProgram();

    // The command line.
    void commandLineAutostart_data();
    void commandLineAutostart();
    void commandLineIgnored_data();
    void commandLineIgnored();
    void commandLineWrongFormat();
    void commandLineCarriesProgramKeys();
};

// A window made by the fixture with nothing changed must save exactly the bytes that the engine
// writes for a default TTestParams, so the controls' starting values and the engine's defaults
// have to agree key by key.
void TestFormFiles::saveNewFileIsTheDefaultFile() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString path = fx.Path(QStringLiteral("new.NmrTest"));
    f->SaveTestToFile(path, SettingsOf(f)->SelectedKind(), false);
    QCOMPARE(ReadBytes(path), TestFileOf(TTestParams()));
}

// Unticking every kind button leaves SelectedKind empty; the file saved that way must lack
// TestType, and the same window must then reject it as no test file.
void TestFormFiles::saveWithoutKindLeavesTestTypeOut() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Every kind has its radio button: with none of them checked there is no kind.
    auto* rbTestAddition = Control<TZQRRadioButton>(f, "rbTestAddition");
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
    // exclusivity is switched off first; without this the kind would stay Addition.
    rbTestAddition->setAutoExclusive(false);
    rbTestAddition->setChecked(false);
    QVERIFY(!SettingsOf(f)->SelectedKind());
    const QString path = fx.Path(QStringLiteral("nokind.NmrTest"));
    f->SaveTestToFile(path, SettingsOf(f)->SelectedKind(), false);
    TTestParams noKind;
    // The expected file is built from default parameters with the kind cleared, so the only
    // difference from the default file is the missing TestType line.
    noKind.Kind.reset();
    QCOMPARE(ReadBytes(path), TestFileOf(noKind));
    // Such a file is not a test file any more.
    f->LoadTestFromFile(path, false);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, ExpectedWrongFormat(path));
}

// Ctrl+S goes through the save action and the fake dialog, and the file written must match the
// engine's bytes for the parameters shown on the Settings page.
void TestFormFiles::saveActionUsesTheDialog() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Control<TZQRRadioButton>(f, "rbTestAdditionSubtraction")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(42);
    RowSwitch(f, 3)->setChecked(true);
    // These are the operand limits that loadValues shows reads are clamped to, so saving them
    // proves the limits themselves are written unchanged.
    RowMin(f, 3)->SetValue(-10000000);
    RowMax(f, 5)->SetValue(10000000);
    const QString path = fx.Path(QStringLiteral("saved.NmrTest"));
    fx.Fake.NextFileName = path;
    // The fake dialog answers with NextFileName and records the filter and suffix it was asked
    // for, which the two checks below read back.
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.Fake.LastFilter, QStringLiteral("Numora test (*.NmrTest)"));
    QCOMPARE(fx.Fake.LastSuffix, QStringLiteral("NmrTest"));
    // Only the values changed on the controls are set here; everything else stays at the
    // TTestParams defaults, which the window is expected to share.
    TTestParams shown;
    shown.Kind = ttAdditionSubtraction;
    shown.Count = 42;
    shown.Rows[3].Active = true;
    shown.Rows[3].Min = -10000000;
    shown.Rows[5].Max = 10000000;
    QCOMPARE(ReadBytes(path), TestFileOf(shown));
    // A successful save reports nothing.
    QVERIFY(fx.Fake.Shown.isEmpty());
}

// A cleared NextFileName stands for a cancelled dialog: no file may appear in the fixture's
// folder, which also shows that creating the window writes no file there.
void TestFormFiles::saveActionCancelledWritesNothing() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    fx.Fake.NextFileName.clear();
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(QDir(fx.Dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(fx.Fake.Shown.isEmpty());
}

// Each pass builds a window of its own and seeds the shared random source differently, so equal
// expressions across passes can only come from the file's Seed line.
void TestFormFiles::seedGivesTheSameExpressions() {
    const QString path = QStringLiteral("seeded.NmrTest");
    QStringList seeded;
    for (int window = 0; window < 2; ++window) {
        // A window of its own each time, the shared source elsewhere: as two program starts.
        TFormFixture fx;
        // Seeds 1 and 5000 for the global source; if the file's seed were ignored, the two windows
        // would be expected to draw different expressions.
        RandomSeed(window == 0 ? 1 : 5000);
        // The file is written before the window exists, and written again below under the same
        // name with other Seed lines; each TwoRuns reloads it.
        WriteSeededFile(fx.Path(path), "Seed=3141592653");
        TFormMain* f = fx.Create();
        const auto [first, second] = TwoRuns(f, fx.Path(path));
        QCOMPARE(first.size(), 20);
        QCOMPARE(second, first);
        // The first window's expressions become the reference; the second window, started from
        // another global seed, must draw the same twenty.
        if (window == 0)
            seeded = first;
        else
            QCOMPARE(first, seeded);
        // A seed one higher must give other expressions that still repeat from run to run.
        WriteSeededFile(fx.Path(path), "Seed=3141592654");
        const auto [other, otherAgain] = TwoRuns(f, fx.Path(path));
        QCOMPARE(otherAgain, other);
        QVERIFY(other != seeded);
        // Without a seed, or with one that is none, each run draws afresh.
        for (const char* line : {"", "Seed=-1", "Seed=4294967296", "Seed=twelve"}) {
            WriteSeededFile(fx.Path(path), line);
            const auto [a, b] = TwoRuns(f, fx.Path(path));
            QVERIFY2(a != b, line);
            QVERIFY(a != seeded);
        }
    }
}

// Walks the seed through the save dialog's option: unticked writes none, ticked draws and writes
// one, left as shown keeps it, unticked again removes it, and a cancelled dialog changes nothing.
void TestFormFiles::saveOptionWritesKeepsOrDropsSeed() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString path = fx.Path(QStringLiteral("class.NmrTest"));
    // Reads the written file back: no Seed key gives nullopt; a Seed key that ParseSeed rejects
    // gives 0 with a warning, so such a key never looks the same as a missing one.
    auto seedIn = [&path]() -> std::optional<std::uint32_t> {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        if (!ini.ValueExists(QStringLiteral("MAIN"), QStringLiteral("Seed")))
            return std::nullopt;
        const std::optional<std::uint32_t> seed =
            ParseSeed(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("Seed"), QString()));
        if (!seed)
            qWarning("the Seed written is no seed");
        return seed ? seed : std::optional<std::uint32_t>(0);
    };
    fx.Fake.NextFileName = path;
    // A test without a seed: the box starts unticked, and left so writes no Seed.
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(fx.Fake.LastOptionCaption, QStringLiteral("Same expressions every time"));
    QCOMPARE(fx.Fake.LastOptionShown, std::optional(false));
    QCOMPARE(seedIn(), std::nullopt);
    // Ticked, it writes a seed that the file then gives back.
    fx.Fake.NextOption = true;
    // Reseeding the global source to 77 here and again before FreshSeed replays the same draw, so
    // the written seed must equal the next FreshSeed value.
    RandomSeed(77);
    QVERIFY(Trigger(f, "actSaveTest"));
    const std::optional<std::uint32_t> seed = seedIn();
    QVERIFY(seed);
    RandomSeed(77);
    QCOMPARE(*seed, FreshSeed()); // drawn, not a constant
    // Loading the file again must put the same seed into the parameters the window holds.
    f->LoadTestFromFile(path, false);
    QCOMPARE(SettingsOf(f)->Params().Seed, seed);
    // Saved again as shown, the seed stays the same.
    fx.Fake.NextOption.reset();
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(fx.Fake.LastOptionShown, std::optional(true));
    QCOMPARE(seedIn(), seed);
    // Unticked, the seed goes from the file and from the test.
    fx.Fake.NextOption = false;
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(seedIn(), std::nullopt);
    QCOMPARE(SettingsOf(f)->Params().Seed, std::nullopt);
    // A cancelled dialog changes nothing, whatever became of the box.
    f->LoadTestFromFile(path, false);
    fx.Fake.NextOption = true;
    fx.Fake.NextFileName.clear();
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(SettingsOf(f)->Params().Seed, std::nullopt);
}

// A seed in the settings file is neither applied nor written back, while one from a test file
// given on the command line is applied but never reaches the settings file.
void TestFormFiles::settingsFileHoldsNoSeed() {
    // A seed comes with a test file: the settings neither keep one nor give one.
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nTestType=Division\nSeed=12\n"));
    WriteSeededFile(fx.Path(QStringLiteral("s.NmrTest")), "Seed=34");
    // The window is built directly with the file name as its one argument; the name is relative,
    // and the fixture's folder is where it is looked up.
    fx.Form = std::make_unique<TFormMain>(QStringList{QStringLiteral("s.NmrTest")});
    TFormMain* f = fx.Form.get();
    QCOMPARE(SettingsOf(f)->Params().Seed, std::optional<std::uint32_t>(34));
    // Closing writes the settings; the written text must keep TestType but contain no Seed line,
    // even though a seed is in force.
    QVERIFY(f->close());
    const QByteArray written = ReadBytes(AppParams.IniFile);
    QVERIFY2(!written.contains("Seed="), written.constData());
    QVERIFY(written.contains("TestType=Division\r\n"));
    // The first window is destroyed, the settings file is restored with its Seed=12 line, and a
    // plain new window must start with no seed at all.
    fx.Form.reset();
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nTestType=Division\nSeed=12\n"));
    QCOMPARE(SettingsOf(fx.Create())->Params().Seed, std::nullopt);
}

// Four rows cover the box's starting state crossed with whether the user clicks it once.
void TestFormFiles::saveDialogShowsTheOption_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("unticked, left") << false << false;
    QTest::newRow("unticked, ticked") << false << true;
    QTest::newRow("ticked, left") << true << false;
    QTest::newRow("ticked, unticked") << true << true;
}

// The singleShot callback runs once the event loop inside SaveFileNameWithOption is running, and
// drives the modal dialog from inside it.
void TestFormFiles::saveDialogShowsTheOption() {
    // The program's own dialog, answered as a user would: the box is under the file list with
    // its caption, and the state the user leaves comes back.
    QFETCH(bool, shown);
    QFETCH(bool, clicked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("typed"));
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The callback looks for the active modal widget; a QVERIFY inside the lambda only returns
        // from the lambda, the failure is still recorded.
        if (!dlg)
            return;
        // The box is found by its object name; seen records caption and state as, for example,
        // "Same every time [x]".
        auto* box = dlg->findChild<QCheckBox*>(QStringLiteral("chDialogOption"));
        if (box) {
            seen =
                box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
            QVERIFY(box->isVisible());
            if (clicked)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        }
        // Typed into the name box and confirmed with Enter, as a user saves.
        auto* nameBox = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox);
        nameBox->setText(path);
        // Enter in the name box accepts the dialog, so SaveFileNameWithOption returns with the
        // typed name.
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    bool option = shown;
    TDialogs real;
    const QString name = real.SaveFileNameWithOption(
        nullptr, QStringLiteral("Numora test (*.NmrTest)"), QStringLiteral("NmrTest"),
        QStringLiteral("Same every time"), option);
    QCOMPARE(seen, QStringLiteral("Same every time") +
                       (shown ? QStringLiteral(" [x]") : QStringLiteral(" [ ]")));
    // The typed name has no extension, so the dialog adds the default suffix: "typed" comes back
    // as "typed.NmrTest".
    QCOMPARE(name, path + QStringLiteral(".NmrTest"));
    // The returned option is the starting state flipped by a click: shown true and clicked true
    // gives false.
    QCOMPARE(option, shown != clicked);
}

// The clock box is clicked, the window closed so the settings are written, and a second window
// must read the box back ticked.
void TestFormFiles::expressionClockSetting() {
    // Off at first; the settings file keeps it, and a test file given to the program can
    // carry it as it carries the other settings.
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* box = Control<TZQFlatCheckBox>(f, "chShowExpressionClock");
    QVERIFY(!box->isChecked());
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // Closing writes the settings file; the key must stand on a line of its own between CRLF line
    // ends.
    QVERIFY(f->close());
    QVERIFY(ReadBytes(AppParams.IniFile).contains("\r\nShowExpressionClock=1\r\n"));
    fx.Form.reset();
    QVERIFY(Control<TZQFlatCheckBox>(fx.Create(), "chShowExpressionClock")->isChecked());
    fx.Form.reset();
    // A test file that turns the clock off, given on the command line of the next window, must
    // override the ticked value of the settings file.
    WriteBytes(fx.Path(QStringLiteral("c.NmrTest")),
               Crlf("[MAIN]\nTestType=Addition\nShowExpressionClock=0\n"));
    fx.Form = std::make_unique<TFormMain>(QStringList{QStringLiteral("c.NmrTest")});
    QVERIFY(!Control<TZQFlatCheckBox>(fx.Form.get(), "chShowExpressionClock")->isChecked());
    // Loaded through the Load action, a test file leaves the settings alone.
    fx.Form.reset();
    f = fx.Create();
    box = Control<TZQFlatCheckBox>(f, "chShowExpressionClock");
    QVERIFY(!box->isChecked()); // as the window given the file left the settings
    // The box is ticked by hand and then a file with ShowExpressionClock=0 is loaded directly; the
    // box must stay ticked.
    box->setChecked(true);
    f->LoadTestFromFile(fx.Path(QStringLiteral("c.NmrTest")), false);
    QVERIFY(box->isChecked());
}

// A regular file stands where the folder of the chosen path should be, so the save must fail; the
// failure is reported once, as an error naming the path, and the blocker keeps its bytes.
void TestFormFiles::saveFailureReportedOldFileKept() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString blocker = fx.Path(QStringLiteral("blocker"));
    WriteBytes(blocker, "not a folder\r\n");
    fx.Fake.NextFileName = blocker + QStringLiteral("/x.NmrTest");
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QVERIFY2(fx.Fake.Shown[0].Text.contains(fx.Fake.NextFileName),
             qPrintable(fx.Fake.Shown[0].Text));
    QCOMPARE(ReadBytes(blocker), QByteArray("not a folder\r\n"));
    // The window goes on as before.
    QVERIFY(f->isVisible());
    // The window keeps its default expression count of 10, so the failed save changed none of the
    // settings.
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
}

// Each row gives a file's bytes and the Params entries that must differ after it is loaded, in the
// "name=value" form Params builds.
void TestFormFiles::loadValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("changes");
    // Before each load: Subtraction, row 6 switched on, everything else at its default. How each
    // key is read is the engine's; here every control takes what was read.
    QTest::newRow("lower-case section and key")
        << Crlf("[main]\ntesttype=multiplication\n")
        << QStringList{QStringLiteral("TestType=Multiplication")};
    // The file gives the kind the window already shows and nothing else, so no entry may change.
    QTest::newRow("keys missing, controls kept")
        << Crlf("[MAIN]\nTestType=Subtraction\n") << QStringList{};
    // Values beyond ten million in size are clamped to -10000000 and 10000000.
    QTest::newRow("operands clamped to the limits")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber1Min=-99999999\nNumber2Max=99999999\n")
        << QStringList{QStringLiteral("Number1Min=-10000000"),
                       QStringLiteral("Number2Max=10000000")};
    // An expression count of 0 is read as 1.
    QTest::newRow("count 0 reads as 1") << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=0\n")
                                        << QStringList{QStringLiteral("Calculations=1")};
    // Any nonzero Active value switches the row on, and the row's spin boxes become enabled with
    // it.
    QTest::newRow("any integer but 0 switches a row on")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber3Active=2\n")
        << QStringList{QStringLiteral("Number3Active=1"), QStringLiteral("Number3Enabled=1")};
    QTest::newRow("0 switches a row off")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber6Active=0\n")
        << QStringList{QStringLiteral("Number6Active=0"), QStringLiteral("Number6Enabled=0")};
    // Row i gets -(i+1) and i+1 as its bounds, so row 4 reads -4 and 4; i<5 switches rows 3 to 5
    // on and row 6 off, which also disables row 6's spin boxes.
    TTestParams every;
    every.Count = 100;
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        every.Rows[i] = {-(i + 1), i + 1, i < 5, true};
    }
    every.Kind = ttMultiplication;
    // This file is built by TestFileOf, so it is exactly the text the engine writes for these
    // parameters.
    QTest::newRow("every key") << TestFileOf(every)
                               << QStringList{"Calculations=100", "Number1Min=-1",
                                              "Number1Max=1",     "Number2Min=-2",
                                              "Number2Max=2",     "Number3Active=1",
                                              "Number3Enabled=1", "Number3Min=-3",
                                              "Number3Max=3",     "Number4Active=1",
                                              "Number4Enabled=1", "Number4Min=-4",
                                              "Number4Max=4",     "Number5Active=1",
                                              "Number5Enabled=1", "Number5Min=-5",
                                              "Number5Max=5",     "Number6Active=0",
                                              "Number6Enabled=0", "Number6Min=-6",
                                              "Number6Max=6",     "TestType=Multiplication"};
}

// Loads each row's file into a window set to Subtraction with row 6 switched on, then compares the
// Params entries before and after.
void TestFormFiles::loadValues() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, changes);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // These two changes from the defaults make a file that leaves keys out visibly different from
    // one that resets them.
    Control<TZQRRadioButton>(f, "rbTestSubtraction")->setChecked(true);
    RowSwitch(f, 5)->setChecked(true);
    const QStringList before = Params(f);
    const QString path = fx.Path(QStringLiteral("t.NmrTest"));
    WriteBytes(path, content);
    f->LoadTestFromFile(path, false);
    const QStringList after = Params(f);
    // The expected list is the earlier one with the row's changes; as a QStringList comparison,
    // order and every entry count.
    QCOMPARE(after, With(before, changes));
    // The kind recorded by the last load must match the kind the radio buttons now show.
    QCOMPARE(KindWord(f->LastLoadedTestKind()), KindWord(f));
    QVERIFY(fx.Fake.Shown.isEmpty());
    QCOMPARE(ReadBytes(path), content); // the reader never writes
}

// Sets every control to a distinct value, saves, resets everything, loads the file, and the Params
// entries must come back unchanged.
void TestFormFiles::loadRoundTrip() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* spedCalculations = Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations");
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    spedCalculations->SetValue(77);
    for (int i = 0; i < 6; ++i) {
        // Row i runs from -1000*(i+1) to 1000*(i+1)+1, so row 3 spans -3000 to 3001; no two rows
        // and no minimum and maximum share a value.
        RowMin(f, i)->SetValue(-1000 * (i + 1));
        RowMax(f, i)->SetValue(1000 * (i + 1) + 1);
    }
    // Rows 3 and 5 are switched on while 4 and 6 stay off, so the switches are checked in both
    // states.
    RowSwitch(f, 2)->setChecked(true);
    RowSwitch(f, 4)->setChecked(true);
    const QStringList saved = Params(f);
    const QString path = fx.Path(QStringLiteral("round.NmrTest"));
    f->SaveTestToFile(path, SettingsOf(f)->SelectedKind(), false);
    // Every control is moved away from the saved value, so the load must restore each one rather
    // than leave it in place.
    Control<TZQRRadioButton>(f, "rbTestAddition")->setChecked(true);
    spedCalculations->SetValue(1);
    for (int i = 0; i < 6; ++i) {
        RowMin(f, i)->SetValue(0);
        RowMax(f, i)->SetValue(0);
        if (i >= 2)
            RowSwitch(f, i)->setChecked(false);
    }
    f->LoadTestFromFile(path, false);
    QCOMPARE(Params(f), saved);
    // The load must also record the kind the file held.
    QCOMPARE(f->LastLoadedTestKind(), ttMultiplication);
}

void TestFormFiles::wrongFormat_data() {
    // Which files are test files is the engine's; here what the window does with one that is not.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no MAIN section")
        << Crlf("[Other]\nTestType=Addition\nCalculations=3\nAutostart=0\n");
    QTest::newRow("MAIN without TestType") << Crlf("[MAIN]\nCalculations=3\nAutostart=0\n");
    // Builds 512 bytes from (i*73+11)&0xFF: 73 is odd, so every byte value appears exactly once in
    // each block of 256; i=0 gives 11 and i=1 gives 84.
    QByteArray garbage;
    for (int i = 0; i < 512; ++i)
        garbage.append(char((i * 73 + 11) & 0xFF));
    QTest::newRow("garbage bytes") << garbage;
}

// A good load first sets the kind, the controls and the autostart flag; the bad file that follows
// must leave all of them as they were and give exactly one error.
void TestFormFiles::wrongFormat() {
    QFETCH(QByteArray, content);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // A good load first, so that the kind and the flag it left can be seen to stay.
    const QString good = fx.Path(QStringLiteral("good.NmrTest"));
    // Autostart=1 in a test file loaded this way sets AppParams.AutoStart, as the next check
    // shows, without starting a test.
    WriteBytes(good, Crlf("[MAIN]\nTestType=Multiplication\nCalculations=5\nAutostart=1\n"));
    f->LoadTestFromFile(good, false);
    QCOMPARE(f->LastLoadedTestKind(), ttMultiplication);
    // This flag is global, so the check after the bad load shows the rejected file did not clear
    // it.
    QVERIFY(AppParams.AutoStart);
    const QStringList before = Params(f);

    const QString path = fx.Path(QStringLiteral("bad.NmrTest"));
    WriteBytes(path, content);
    f->LoadTestFromFile(path, false);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Numora"));
    QCOMPARE(fx.Fake.Shown[0].Text, ExpectedWrongFormat(path));
    QCOMPARE(Params(f), before);
    QCOMPARE(f->LastLoadedTestKind(), ttMultiplication);
    QVERIFY(AppParams.AutoStart);
    // The rejected file is never rewritten.
    QCOMPARE(ReadBytes(path), content);
}

// The folder and file names hold printf placeholders, backslash sequences, markup and QString::arg
// markers; the message must show them literally, with no formatting or rich text applied to the
// path.
void TestFormFiles::wrongFormatPathShownAsIs_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("placeholder") << ""
                                 << "a%sb%s.NmrTest";
    QTest::newRow("backslash n and t") << ""
                                       << "new\\nline\\tab.NmrTest";
    QTest::newRow("markup") << "<b>bold<"
                            << "&amp; <i>x<.NmrTest";
    // "100%" as a folder and "%1 %2" in the name would change if the path were passed through
    // another arg() after being put into the message text.
    QTest::newRow("arg markers") << "100%"
                                 << "%1 %2.NmrTest";
}

// Places a file without TestType under the odd name and checks the single message against the
// absolute path built by plain concatenation.
void TestFormFiles::wrongFormatPathShownAsIs() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QDir dir(fx.Dir.path());
    // Only the rows with a folder create one and step into it, so those paths carry the odd
    // characters in two parts.
    if (!folder.isEmpty()) {
        QVERIFY(dir.mkdir(folder));
        QVERIFY(dir.cd(folder));
    }
    const QString path = dir.filePath(name);
    WriteBytes(path, Crlf("[MAIN]\nCalculations=3\n"));
    f->LoadTestFromFile(path, false);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, ExpectedWrongFormat(QFileInfo(path).absoluteFilePath()));
}

// A path that does not exist, a folder named like a test file, and an empty name.
void TestFormFiles::missingFileOrFolderIgnored_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.NmrTest";
    QTest::newRow("folder") << "folder.NmrTest";
    QTest::newRow("empty name") << "";
}

// Loading any of these must change nothing, show nothing and leave the Esc action enabled.
void TestFormFiles::missingFileOrFolderIgnored() {
    QFETCH(QString, name);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The folder exists in every row; it is only named by the "folder" row.
    QVERIFY(QDir(fx.Dir.path()).mkdir(QStringLiteral("folder.NmrTest")));
    const QStringList before = Params(f);
    // An empty name is passed as a null QString, not as the fixture's folder; this call passes
    // true as the second argument where the other loads pass false.
    f->LoadTestFromFile(name.isEmpty() ? QString() : fx.Path(name), true);
    QCOMPARE(Params(f), before);
    QVERIFY(fx.Fake.Shown.isEmpty());
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
}

// Skipped where the helper finds no file whose reads fail; otherwise the Load action must give one
// error naming the file, not the wrong-format text, and change nothing.
void TestFormFiles::unreadableTestFileReported() {
    if (!UnreadableFileAvailable())
        QSKIP("no file here whose reads fail");
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QStringList before = Params(f);
    fx.Fake.NextFileName = kUnreadableFile;
    QVERIFY(Trigger(f, "actOpenTest"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QVERIFY2(fx.Fake.Shown[0].Text.contains(kUnreadableFile), qPrintable(fx.Fake.Shown[0].Text));
    QVERIFY(!fx.Fake.Shown[0].Text.startsWith(QStringLiteral("Wrong file format")));
    QCOMPARE(Params(f), before);
}

void TestFormFiles::loadActionStopsRunningTest_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("file chosen") << false;
    QTest::newRow("dialog cancelled") << true;
}

// Ctrl+O while a test runs must stop the test before the dialog, even when the dialog is then
// cancelled.
void TestFormFiles::loadActionStopsRunningTest() {
    QFETCH(bool, cancel);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString path = fx.Path(QStringLiteral("t.NmrTest"));
    WriteBytes(path, Crlf("[MAIN]\nTestType=Multiplication\nCalculations=5\n"));
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    const QStringList before = Params(f);
    // An empty file name stands for a cancelled dialog; the other row chooses the file.
    fx.Fake.NextFileName = cancel ? QString() : path;
    QTest::keyClick(f, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!f->TestRunning());
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("Test stopped!"));
    // The open filter spells the extension in lower case, while the save filter in
    // saveActionUsesTheDialog keeps its capitals; the default suffix is the same for both.
    QCOMPARE(fx.Fake.LastFilter, QStringLiteral("Numora test (*.nmrtest)"));
    QCOMPARE(fx.Fake.LastSuffix, QStringLiteral("NmrTest"));
    // Loading changes only the kind and the count, both given in the file.
    const QStringList loaded =
        With(before, {QStringLiteral("TestType=Multiplication"), QStringLiteral("Calculations=5")});
    QCOMPARE(Params(f), cancel ? before : loaded);
    QVERIFY(fx.Fake.Shown.isEmpty());
}

void TestFormFiles::autostartIgnoredByActionAndDrop_data() {
    QTest::addColumn<bool>("drop");
    QTest::newRow("Load action") << false;
    QTest::newRow("drop") << true;
}

// Autostart=1 in a file read through the Load action or a drop must not start the test: the
// Settings page stays in front, the label shows the idle text and the title carries no test name.
void TestFormFiles::autostartIgnoredByActionAndDrop() {
    QFETCH(bool, drop);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString path = fx.Path(QStringLiteral("auto.NmrTest"));
    WriteBytes(path, Crlf("[MAIN]\nAutostart=1\nTestType=Multiplication\n"));
    if (drop) {
        Drop(f, {path});
    } else {
        fx.Fake.NextFileName = path;
        QVERIFY(Trigger(f, "actOpenTest"));
    }
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestMultiplication")->isChecked()); // the file was read
    QVERIFY(!f->TestRunning());
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetSettings"));
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             TestPageOf(f)->IdleExpressionText());
    // The title is the program's full name alone; compare commandLineAutostart, where a running
    // test adds " - " and the test's title.
    QCOMPARE(f->windowTitle(), AppParams.AppFullName);
    QVERIFY(fx.Fake.Shown.isEmpty());
}

void TestFormFiles::programKeysIgnoredByActionAndDrop_data() {
    QTest::addColumn<bool>("drop");
    QTest::newRow("Load action") << false;
    QTest::newRow("drop") << true;
}

// A file read through the Load action or a drop gives only its test keys; window position,
// maximized state, language, auto-save and EscExit keys in it are left out.
void TestFormFiles::programKeysIgnoredByActionAndDrop() {
    QFETCH(bool, drop);
    TFormFixture fx;
    // The language file named by the test file exists, so only the program's choice to skip the
    // key can keep LangFile empty.
    WriteBytes(fx.Path(QStringLiteral("lang/Polish.ini")),
               Crlf("[Info]\nLangName_InEnglish=Polish\n"));
    TFormMain* f = fx.Create();
    auto* actEsc = Control<TZQAction>(f, "actEsc");
    // Geometry and the two global settings are recorded before the load and compared after it.
    const QRect geometry = f->frameGeometry();
    QVERIFY(actEsc->isEnabled());
    QVERIFY(AppParams.AutoSaveLastTest);
    QVERIFY(AppParams.LangFile.isEmpty());
    const QString path = fx.Path(QStringLiteral("keys.NmrTest"));
    WriteBytes(path, Crlf("[MAIN]\nFormMain.Maximized=1\nFormMain.Left=300\nFormMain.Top=200\n"
                          "FormMain.Width=760\nFormMain.Height=500\nLanguageIni=Polish.ini\n"
                          "AutoSaveLastTest=0\nEscExit=0\nCalculations=7\n"
                          "TestType=Subtraction\n"));
    if (drop) {
        Drop(f, {path});
    } else {
        fx.Fake.NextFileName = path;
        QVERIFY(Trigger(f, "actOpenTest"));
    }
    // The count and the kind show the file was read; everything after it shows the program keys
    // were not applied.
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 7);
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestSubtraction")->isChecked());
    QCOMPARE(f->frameGeometry(), geometry);
    QVERIFY(!f->isMaximized());
    QVERIFY(AppParams.LangFile.isEmpty());
    QVERIFY(AppParams.AutoSaveLastTest);
    QVERIFY(actEsc->isEnabled());
}

// Rows give the dropped names and the expression count expected after the drop; 10 is the window's
// default, meaning nothing was loaded.
void TestFormFiles::dropLoadsFirstItemOnly_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("calculations");
    // a.NmrTest holds 3 expressions, b.NmrTest is no test file, c.NmrTest holds 4.
    QTest::newRow("two files") << QStringList{"a.NmrTest", "c.NmrTest"} << 3;
    // Only the first item is read, so a second file that would be rejected gives no message.
    QTest::newRow("second would be rejected") << QStringList{"a.NmrTest", "b.NmrTest"} << 3;
    // A dropped folder loads nothing, and when it comes first the file after it is never reached.
    QTest::newRow("folder") << QStringList{"folder"} << 10;
    QTest::newRow("folder first") << QStringList{"folder", "c.NmrTest"} << 10;
    // A drop does not check the extension, unlike the command line in commandLineIgnored.
    QTest::newRow("any extension") << QStringList{"d.txt"} << 6;
    QTest::newRow("nothing") << QStringList{} << 10;
}

// Writes the four files and a folder, drops the row's items in order, and checks the count and
// that nothing was reported.
void TestFormFiles::dropLoadsFirstItemOnly() {
    QFETCH(QStringList, names);
    QFETCH(int, calculations);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // TestType=X is not a kind name, yet the rows expect a, c and d to load without any message.
    WriteBytes(fx.Path(QStringLiteral("a.NmrTest")), Crlf("[MAIN]\nTestType=X\nCalculations=3\n"));
    WriteBytes(fx.Path(QStringLiteral("b.NmrTest")), Crlf("[MAIN]\nCalculations=5\n"));
    WriteBytes(fx.Path(QStringLiteral("c.NmrTest")), Crlf("[MAIN]\nTestType=X\nCalculations=4\n"));
    WriteBytes(fx.Path(QStringLiteral("d.txt")), Crlf("[MAIN]\nTestType=X\nCalculations=6\n"));
    QVERIFY(QDir(fx.Dir.path()).mkdir(QStringLiteral("folder")));
    QStringList paths;
    for (const QString& n : names)
        paths.append(fx.Path(n));
    Drop(f, paths);
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), calculations);
    QVERIFY(fx.Fake.Shown.isEmpty());
}

// A first run is a missing settings file, a folder in its place, or a MAIN section whose
// FormMain.Left is above 0; Left 0, negative, missing, not a number, or in another section is not
// a first run.
void TestFormFiles::firstRun_data() {
    QTest::addColumn<QString>("kind"); // "none", "file" or "folder"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("no settings file") << "none" << QByteArray() << true;
    QTest::newRow("Left above 0") << "file" << Crlf("[MAIN]\nFormMain.Left=10\n") << true;
    QTest::newRow("Left 0") << "file" << Crlf("[MAIN]\nFormMain.Left=0\n") << false;
    QTest::newRow("Left below 0") << "file" << Crlf("[MAIN]\nFormMain.Left=-5\n") << false;
    QTest::newRow("Left missing") << "file" << Crlf("[MAIN]\nTestType=Addition\n") << false;
    QTest::newRow("Left not a number") << "file" << Crlf("[MAIN]\nFormMain.Left=ten\n") << false;
    QTest::newRow("Left in another section")
        << "file" << Crlf("[Other]\nFormMain.Left=10\n") << false;
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The same Left=10 as the second row, stored as UTF-16 with its byte-order mark, is still read
    // as a first run.
    QTest::newRow("UTF-16 with mark")
        << "file" << QByteArray(le.encode(QStringLiteral("[MAIN]\r\nFormMain.Left=10\r\n")))
        << true;
    QTest::newRow("folder in its place") << "folder" << QByteArray() << true;
}

// Sets up the settings path as the row says and calls FirstRun without creating a window.
void TestFormFiles::firstRun() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, firstRun);
    TFormFixture fx;
    if (kind == QLatin1StringView("file"))
        WriteBytes(AppParams.IniFile, content);
    else if (kind == QLatin1StringView("folder"))
        QVERIFY(QDir().mkpath(AppParams.IniFile));
    QCOMPARE(FirstRun(), firstRun);
}

// Rows give the locale, the language files present, the settings file and the file InitLang must
// leave in force; Prior.ini is the one in force before the call.
void TestFormFiles::initLang_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<QString>("expected");    // file name in lang/
    const QStringList all{"English.ini",   "Polish.ini",     "Croatian.ini",
                          "Norwegian.ini", "German.ini",     "Portuguese_BR.ini",
                          "Ukrainian.ini", "Vietnamese.ini", "Chinese_Simplified.ini"};
    const QByteArray none;
    QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << all << none
                            << "Polish.ini";
    // Without Polish.ini the Polish locale keeps the language in force; it does not fall back to
    // English.ini.
    QTest::newRow("Polish without its file, no fallback")
        << QLocale(QLocale::Polish, QLocale::Poland) << QStringList{"English.ini"} << none
        << "Prior.ini";
    // A language with no file of its own falls back to English.ini, but only when that file
    // exists, as the next row shows.
    QTest::newRow("unlisted language")
        << QLocale(QLocale::Swahili, QLocale::Kenya) << all << none << "English.ini";
    QTest::newRow("unlisted language without English.ini")
        << QLocale(QLocale::Catalan) << QStringList{"Polish.ini"} << none << "Prior.ini";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << all << none
                             << "English.ini";
    QTest::newRow("C locale") << QLocale::c() << all << none << "English.ini";
    QTest::newRow("German of Austria")
        << QLocale(QLocale::German, QLocale::Austria) << all << none << "German.ini";
    // Several locales share one file: Serbian goes to Croatian.ini, both Norwegian forms to
    // Norwegian.ini, Portuguese of Portugal to Portuguese_BR.ini and Traditional Chinese to
    // Chinese_Simplified.ini.
    QTest::newRow("Serbian shares Croatian")
        << QLocale(QLocale::Serbian) << all << none << "Croatian.ini";
    QTest::newRow("Nynorsk") << QLocale(QLocale::NorwegianNynorsk) << all << none
                             << "Norwegian.ini";
    QTest::newRow("Bokmal") << QLocale(QLocale::NorwegianBokmal) << all << none << "Norwegian.ini";
    QTest::newRow("Portuguese of Portugal")
        << QLocale(QLocale::Portuguese, QLocale::Portugal) << all << none << "Portuguese_BR.ini";
    QTest::newRow("Traditional Chinese")
        << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan) << all
        << none << "Chinese_Simplified.ini";
    QTest::newRow("Ukrainian") << QLocale(QLocale::Ukrainian) << all << none << "Ukrainian.ini";
    QTest::newRow("Vietnamese") << QLocale(QLocale::Vietnamese) << all << none << "Vietnamese.ini";
    // With a settings file whose Left is 0 it is no first run, so the locale is not consulted and
    // Prior.ini stays.
    QTest::newRow("settings with Left 0: not a first run")
        << QLocale(QLocale::Polish) << all << Crlf("[MAIN]\nFormMain.Left=0\n") << "Prior.ini";
    QTest::newRow("settings with Left above 0: a first run")
        << QLocale(QLocale::Polish) << all << Crlf("[MAIN]\nFormMain.Left=5\n") << "Polish.ini";
}

// Creates the row's language files, sets Prior.ini as the language in force and calls InitLang
// with the row's locale.
void TestFormFiles::initLang() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, settings);
    QFETCH(QString, expected);
    TFormFixture fx;
    // Each language file holds only an empty Info section; InitLang is expected to go by the file
    // names alone.
    for (const QString& name : files)
        WriteBytes(fx.Path(QStringLiteral("lang/") + name), Crlf("[Info]\n"));
    // Prior.ini exists in every row, so keeping it is never down to a missing file.
    WriteBytes(fx.Path(QStringLiteral("lang/Prior.ini")), Crlf("[Info]\n"));
    if (!settings.isEmpty())
        WriteBytes(AppParams.IniFile, settings);
    AppParams.LangFile = AppParams.LangDir + QStringLiteral("/Prior.ini");
    InitLang(locale);
    QCOMPARE(AppParams.LangFile, AppParams.LangDir + u'/' + expected);
}

// LanguageIni is taken only as the name of an existing file directly in the language folder; an
// empty value, the folder itself, a path leading out and a subfolder all leave no language file.
void TestFormFiles::languageIni_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // file name in lang/, empty for none
    QTest::newRow("file in the language folder") << "Polish.ini"
                                                 << "Polish.ini";
    // Bare.ini has no Info section, yet the row expects it to be accepted.
    QTest::newRow("file without a language list") << "Bare.ini"
                                                  << "Bare.ini";
    QTest::newRow("file missing") << "Missing.ini"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("the language folder itself") << "."
                                                << "";
    QTest::newRow("outside the language folder") << "../numora.ini"
                                                 << "";
    QTest::newRow("in a folder below") << "sub/Polish.ini"
                                       << "";
}

// The settings file carries the row's LanguageIni value; after the window is created LangFile must
// be the full path of the expected file, or empty.
void TestFormFiles::languageIni() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    TFormFixture fx;
    WriteBytes(fx.Path(QStringLiteral("lang/Polish.ini")),
               Crlf("[Info]\nLangName_InEnglish=Polish\nLangName_Native=Polski\n"));
    WriteBytes(fx.Path(QStringLiteral("lang/Bare.ini")), Crlf("[MAIN]\nactClose.Caption=X\n"));
    // sub/Polish.ini exists, so the subfolder row is rejected for its folder part and not for a
    // missing file.
    QVERIFY(QDir(fx.Path(QStringLiteral("lang"))).mkdir(QStringLiteral("sub")));
    WriteBytes(fx.Path(QStringLiteral("lang/sub/Polish.ini")), Crlf("[Info]\n"));
    // Left 0: no first run, so the locale does not choose a language.
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nFormMain.Left=0\nTestType=Addition\n"
                                       "LanguageIni=") +
                                      value.toUtf8() + "\r\n");
    fx.Create();
    QCOMPARE(AppParams.LangFile,
             expected.isEmpty() ? QString() : AppParams.LangDir + u'/' + expected);
}

// The expected value is a base (screen width, screen height or none) plus an offset; for example
// Left=5000 must become the screen width minus 50.
void TestFormFiles::windowPositionClamped_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("base"); // "screen width", "screen height" or "none"
    QTest::addColumn<int>("offset");
    QTest::newRow("Left far right") << "Left" << 5000 << "screen width" << -50;
    QTest::newRow("Left below 0") << "Left" << -30 << "none" << 0;
    QTest::newRow("Left inside") << "Left" << 40 << "none" << 40;
    QTest::newRow("Top far down") << "Top" << 5000 << "screen height" << -50;
    QTest::newRow("Top below 0") << "Top" << -1 << "none" << 0;
    // A width of 10 is raised to the window's minimum width of 692; a height of 10 to the minimum
    // height of 426.
    QTest::newRow("Width 10: the minimum width") << "Width" << 10 << "none" << 692;
    QTest::newRow("Width beyond the screen") << "Width" << 100000 << "screen width" << 0;
    QTest::newRow("Height 10: the minimum height") << "Height" << 10 << "none" << 426;
    QTest::newRow("Height beyond the screen") << "Height" << 100000 << "screen height" << 0;
    QTest::newRow("Width inside") << "Width" << 700 << "none" << 700;
}

// Writes one FormMain key, creates the window, and compares the matching side of the frame
// geometry with the expected value.
void TestFormFiles::windowPositionClamped() {
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(QString, base);
    QFETCH(int, offset);
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nTestType=Addition\nFormMain.") + key.toUtf8() +
                                      '=' + QByteArray::number(value) + "\r\n");
    TFormMain* f = fx.Create();
    const QSize screen = ScreenSize();
    // Starts from the offset and adds the primary screen's width or height when the row asks for
    // it.
    int expected = offset;
    if (base == QLatin1StringView("screen width"))
        expected += screen.width();
    else if (base == QLatin1StringView("screen height"))
        expected += screen.height();
    // The window's minimum size holds over the screen size.
    if (key == QLatin1StringView("Width"))
        expected = qMax(expected, 692);
    if (key == QLatin1StringView("Height"))
        expected = qMax(expected, 426);
    // The frame geometry is used, so the stored position and size include the window frame.
    const QRect g = f->frameGeometry();
    const int actual = key == QLatin1StringView("Left")    ? g.left()
                       : key == QLatin1StringView("Top")   ? g.top()
                       : key == QLatin1StringView("Width") ? g.width()
                                                           : g.height();
    QCOMPARE(actual, expected);
}

void TestFormFiles::closeWritesWindowPosition_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << false;
    QTest::newRow("maximized") << true;
}

// The stored geometry must come back exactly; at close the position lines are written back the
// same whether or not the window was maximized, and only the Maximized key differs.
void TestFormFiles::closeWritesWindowPosition() {
    QFETCH(bool, maximized);
    TFormFixture fx;
    const QByteArray position = Crlf("FormMain.Left=11\nFormMain.Top=12\nFormMain.Width=700\n"
                                     "FormMain.Height=430\n");
    WriteBytes(AppParams.IniFile,
               Crlf("[MAIN]\nFormMain.Maximized=0\n") + position + Crlf("TestType=Addition\n"));
    TFormMain* f = fx.Create();
    // Left, top, width and height of the frame must equal the stored 11, 12, 700 and 430.
    QCOMPARE(f->frameGeometry(), QRect(11, 12, 700, 430));
    if (maximized) {
        f->showMaximized();
        // The maximized state is waited for with QTRY_VERIFY, since the window system may report
        // it later than showMaximized returns.
        QTRY_VERIFY(f->isMaximized());
    }
    QVERIFY(f->close());
    const QByteArray text = ReadBytes(AppParams.IniFile);
    // The expected head of the file: Maximized, then the four position keys, then TestType, then
    // an empty LanguageIni, in that order.
    const QByteArray expected =
        Crlf(maximized ? "[MAIN]\nFormMain.Maximized=1\n" : "[MAIN]\nFormMain.Maximized=0\n") +
        position + Crlf("TestType=Addition\nLanguageIni=\n");
    // The written file starts with kBom, so only startsWith is checked and the keys after
    // LanguageIni are not compared here.
    QVERIFY2(text.startsWith(QByteArray(kBom + expected)), text.constData());
}

// Escape closes the window only when actEsc is enabled: enabled without a settings file, when
// EscExit is 1, and when the settings file is not recognised; disabled when the key is missing, 0
// or a word.
void TestFormFiles::escExit_data() {
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no settings file") << QByteArray() << true;
    QTest::newRow("EscExit missing") << Crlf("[MAIN]\nTestType=Addition\n") << false;
    QTest::newRow("EscExit 1") << Crlf("[MAIN]\nTestType=Addition\nEscExit=1\n") << true;
    QTest::newRow("EscExit 0") << Crlf("[MAIN]\nTestType=Addition\nEscExit=0\n") << false;
    QTest::newRow("EscExit a word") << Crlf("[MAIN]\nTestType=Addition\nEscExit=on\n") << false;
    QTest::newRow("settings not recognised") << Crlf("[MAIN]\nEscExit=0\n") << true;
}

// After Escape the window is hidden exactly when the action was enabled.
void TestFormFiles::escExit() {
    QFETCH(QByteArray, settings);
    QFETCH(bool, enabled);
    TFormFixture fx;
    if (!settings.isEmpty())
        WriteBytes(AppParams.IniFile, settings);
    TFormMain* f = fx.Create();
    QCOMPARE(Control<TZQAction>(f, "actEsc")->isEnabled(), enabled);
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(f->isVisible(), !enabled);
}

// Rows give the MAIN line of the settings file, the learner expected in force and the Learner line
// expected at close; an empty learner stands for the login's own name.
void TestFormFiles::learnerSetting_data() {
    QTest::addColumn<QString>("line");    // of the settings file's MAIN section; empty: none
    QTest::addColumn<QString>("learner"); // in force; empty: the login's own
    QTest::addColumn<QString>("written"); // the line at close; empty: none
    QTest::newRow("never set") << ""
                               << ""
                               << "";
    QTest::newRow("a learner") << "Learner=Anna"
                               << "Anna"
                               << "Learner=Anna";
    // Blanks around the name are trimmed, both in use and when written back.
    QTest::newRow("blanks around") << "Learner=  Ben  "
                                   << "Ben"
                                   << "Learner=Ben";
    QTest::newRow("Cyrillic") << QStringLiteral("Learner=Анна") << QStringLiteral("Анна")
                              << QStringLiteral("Learner=Анна");
    QTest::newRow("empty") << "Learner="
                           << ""
                           << "Learner=";
    // A value equal to the login's own name and one longer than kLearnerNameMax both leave no
    // named learner and are written back as an empty Learner key.
    QTest::newRow("the login's name") << "Learner=" + DefaultLearner() << ""
                                      << "Learner=";
    QTest::newRow("too long") << "Learner=" + QString(kLearnerNameMax + 1, u'x') << ""
                              << "Learner=";
    // A name with folder parts is kept as it is; learnerSetting checks that its history file still
    // lies in the fixture's folder.
    QTest::newRow("a folder part") << "Learner=../../etc/x"
                                   << "../../etc/x"
                                   << "Learner=../../etc/x";
}

// The learner the settings file names is in force from the start, with its own history file,
// and goes back into the file as it was; a user who never named one gets no key.
void TestFormFiles::learnerSetting() {
    QFETCH(QString, line);
    QFETCH(QString, learner);
    QFETCH(QString, written);
    TFormFixture fx;
    // WriteText is used here, not WriteBytes with Crlf, because the Cyrillic row needs the text
    // encoded.
    WriteText(AppParams.IniFile,
              QStringLiteral("[MAIN]\r\nTestType=Addition\r\n") + line + QStringLiteral("\r\n"));
    TFormMain* f = fx.Create();
    QCOMPARE(f->History().Learner(), learner);
    // The history file name is derived from the program's history file and the learner, and its
    // folder must be the fixture's folder for every row.
    QCOMPARE(f->History().FileName(), LearnerHistoryFile(AppParams.HistoryFile, learner));
    QCOMPARE(QFileInfo(f->History().FileName()).absolutePath(), fx.Dir.path());
    // A learner the settings name is shown from the start, the login's own once it is looked up.
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    // A named learner is in the list at once; for the others the login's name arrives later, which
    // the QTRY_COMPARE waits for.
    if (!learner.isEmpty())
        QCOMPARE(cbLearner->currentText(), learner);
    QTRY_COMPARE(cbLearner->currentText(), learner.isEmpty() ? DefaultLearner() : learner);
    QVERIFY(f->close());
    // Splits the written file on CRLF and keeps the lines beginning "Learner=": there must be
    // exactly the expected one, or none.
    const QStringList lines =
        QString::fromUtf8(ReadBytes(AppParams.IniFile)).split(QStringLiteral("\r\n"));
    const QStringList keys = lines.filter(QRegularExpression(QStringLiteral("^Learner=")));
    QCOMPARE(keys, written.isEmpty() ? QStringList() : QStringList{written});
}

void TestFormFiles::learnerOnlyFromTheSettingsFile_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("command line") << "command line";
    QTest::newRow("Load action") << "Load action";
    QTest::newRow("drop") << "drop";
}

// A test file is the class's, not a child's: its Learner key changes nobody's history.
void TestFormFiles::learnerOnlyFromTheSettingsFile() {
    // The settings file names one learner and the test file another; whichever way the test file
    // arrives, its expression count is taken and the learner stays the settings file's.
    QFETCH(QString, how);
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nTestType=Addition\nLearner=Anna\n"));
    const QString path = fx.Path(QStringLiteral("class.NmrTest"));
    WriteBytes(path, Crlf("[MAIN]\nTestType=Subtraction\nLearner=Zed\nCalculations=7\n"));
    // Only the command-line row passes the test file as an argument; the other two use the Load
    // action or a drop after creation.
    TFormMain* f =
        fx.Create(how == QStringLiteral("command line") ? QStringList{path} : QStringList());
    if (how == QStringLiteral("drop")) {
        Drop(f, {path});
    } else if (how == QStringLiteral("Load action")) {
        fx.Fake.NextFileName = path;
        QVERIFY(Trigger(f, "actOpenTest"));
    }
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 7);
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QVERIFY(f->close());
    // Exactly one Learner line with the settings file's value is written back at close.
    QCOMPARE(ReadBytes(AppParams.IniFile).count("\r\nLearner=Anna\r\n"), 1);
}

// A settings file with a section of its own and an unknown key is rewritten at close keeping both,
// the known keys updated in place and the missing ones added after them.
void TestFormFiles::rewriteKeepsHandAddedKeys() {
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[Other]\n"
                                       "Note=kept\n"
                                       "[MAIN]\n"
                                       "EscExit=1\n"
                                       "FormMain.Left=20\n"
                                       "Autostart=1\n"
                                       "Custom=x\n"
                                       "TestType=Multiplication\n"));
    TFormMain* f = fx.Create();
    QVERIFY(!f->TestRunning()); // Autostart counts for a file on the command line only
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestMultiplication")->isChecked());
    const QRect g = f->frameGeometry();
    // Left comes from the file; Top, Width and Height are not in it, so the expected text below
    // takes them from the geometry the window got.
    QCOMPARE(g.left(), 20);
    QVERIFY(f->close());
    // Expected: the BOM, the Other section first with a blank line after it, the MAIN keys in
    // their old order, then the keys the window adds; rows 1 and 2 have no Active key and every
    // section ends with a blank line.
    const QByteArray expected =
        kBom +
        Crlf("[Other]\nNote=kept\n\n[MAIN]\nEscExit=1\nFormMain.Left=20\nAutostart=1\n"
             "Custom=x\nTestType=Multiplication\nFormMain.Maximized=0\n") +
        "FormMain.Top=" + QByteArray::number(g.top()) +
        "\r\nFormMain.Width=" + QByteArray::number(g.width()) +
        "\r\nFormMain.Height=" + QByteArray::number(g.height()) +
        Crlf("\nLanguageIni=\nAutoSaveLastTest=1\nCalculations=10\n"
             "Number1Min=2\nNumber1Max=50\nNumber2Min=2\nNumber2Max=50\n"
             "Number3Active=0\nNumber3Min=2\nNumber3Max=50\n"
             "Number4Active=0\nNumber4Min=2\nNumber4Max=50\n"
             "Number5Active=0\nNumber5Min=2\nNumber5Max=50\n"
             "Number6Active=0\nNumber6Min=2\nNumber6Max=50\n\n");
    QCOMPARE(ReadBytes(AppParams.IniFile), expected);
}

// A settings file without TestType is reported as wrong format and its values go unused, but at
// close its keys are rewritten in place, with Calculations=10 over the 5 and EscExit=0 kept.
void TestFormFiles::wrongSettingsFileReportedThenRewritten() {
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nCalculations=5\nEscExit=0\n[Other]\nX=1\n"));
    TFormMain* f = fx.Create();
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Numora"));
    QCOMPARE(fx.Fake.Shown[0].Text, ExpectedWrongFormat(AppParams.IniFile));
    // The default count and an enabled Esc action show nothing of the rejected file was applied.
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
    QVERIFY(f->close());
    const QByteArray text = ReadBytes(AppParams.IniFile);
    QVERIFY2(text.contains(Crlf("[MAIN]\nCalculations=10\nEscExit=0\nFormMain.Maximized=0\n")),
             text.constData());
    // TestType is added as the last key of MAIN, before the kept Other section.
    QVERIFY2(text.contains(Crlf("Number6Max=50\nTestType=Addition\n\n[Other]\nX=1\n\n")),
             text.constData());
}

// The settings path lies under a regular file, so reading at start finds nothing and says nothing,
// while writing at close must fail once, with an error naming the path.
void TestFormFiles::settingsNotWritableStillCloses() {
    TFormFixture fx;
    // Permission bits do not stop root; a regular file where a folder should be does.
    const QString blocker = fx.Path(QStringLiteral("blocker"));
    WriteBytes(blocker, "old content\r\n");
    AppParams.IniFile = blocker + QStringLiteral("/numora.ini");
    TFormMain* f = fx.Create();
    QVERIFY(fx.Fake.Shown.isEmpty());
    // close still returns true and the window is hidden, even though the write failed.
    QVERIFY(f->close());
    QVERIFY(!f->isVisible());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QVERIFY2(fx.Fake.Shown[0].Text.contains(AppParams.IniFile), qPrintable(fx.Fake.Shown[0].Text));
    QCOMPARE(ReadBytes(blocker), QByteArray("old content\r\n"));
    // Destroying the closed window does not try again.
    fx.Form.reset();
    QCOMPARE(fx.Fake.Shown.size(), 1);
}

void TestFormFiles::settingsUnreadableStillStarts_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("folder named like the settings file") << true;
    QTest::newRow("file whose reads fail") << false;
}

// Either a folder stands where the settings file should be, or the settings path is the file whose
// reads fail; the window must still start with the default values.
void TestFormFiles::settingsUnreadableStillStarts() {
    QFETCH(bool, folder);
    if (!folder && !UnreadableFileAvailable())
        QSKIP("no file here whose reads fail");
    TFormFixture fx;
    // Whatever happens, the window never writes its settings there.
    const auto restore =
        qScopeGuard([&fx] { AppParams.IniFile = fx.Path(QStringLiteral("numora.ini")); });
    if (folder) {
        // The folder holds a file, whose bytes are read again after the close to show nothing
        // inside was touched.
        QVERIFY(QDir().mkpath(AppParams.IniFile));
        WriteBytes(AppParams.IniFile + QStringLiteral("/inside"), "x");
    } else {
        AppParams.IniFile = kUnreadableFile;
    }
    TFormMain* f = fx.Create();
    QVERIFY(f->isVisible());
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestAddition")->isChecked());
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
    // A file that cannot be read is reported once; a folder is no settings file at all.
    QCOMPARE(fx.Fake.Shown.size(), folder ? 0 : 1);
    if (!folder) {
        QVERIFY2(fx.Fake.Shown[0].Text.contains(kUnreadableFile),
                 qPrintable(fx.Fake.Shown[0].Text));
        // The settings path is moved back to the fixture's file before the close, so the write at
        // exit goes there.
        AppParams.IniFile = fx.Path(QStringLiteral("numora.ini"));
    }
    // Messages from the start are cleared, so the count checked after the close covers the close
    // alone.
    fx.Fake.Shown.clear();
    QVERIFY(f->close());
    QVERIFY(!f->isVisible());
    if (folder) {
        QVERIFY(QFileInfo(AppParams.IniFile).isDir());
        QCOMPARE(ReadBytes(AppParams.IniFile + QStringLiteral("/inside")), QByteArray("x"));
        QCOMPARE(fx.Fake.Shown.size(), 1); // the write at exit fails
    }
}

// The kind word is matched without regard to case and with surrounding blanks ignored, and the
// extension in any case; both operands are fixed at 3 and 4, so the first expression is known in
// advance.
void TestFormFiles::commandLineAutostart_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expression");
    QTest::newRow("addition") << "Addition"
                              << "a.NmrTest"
                              << "Addition test"
                              << "3 + 4";
    QTest::newRow("subtraction") << "subtraction"
                                 << "b.nmrtest"
                                 << "Subtration test"
                                 << "3 - 4";
    QTest::newRow("multiplication") << "MULTIPLICATION"
                                    << "c.NMRTEST"
                                    << "Multiplication test"
                                    << "3 * 4";
    // For the mixed kind only "3 " is expected, as the row does not fix the operator that follows.
    QTest::newRow("mixed") << " Addition_Subtraction "
                           << "d.nmrTEST"
                           << "Addition and Subtraction test"
                           << "3 ";
    // The division row expects "12 ÷ 4" from operands fixed at 3 and 4.
    QTest::newRow("division") << "division"
                              << "e.NmrTest"
                              << "Division test"
                              << "12 \u00F7 4";
}

// A file with Autostart=1 on the command line starts its test during construction, before the
// window is shown, and the test goes on once it is shown.
void TestFormFiles::commandLineAutostart() {
    QFETCH(QString, word);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(QString, expression);
    TFormFixture fx;
    // The settings file asks for 9 expressions, so the status "1 / 4" shows the file's count won.
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nTestType=Addition\nCalculations=9\n"));
    WriteBytes(fx.Path(fileName),
               Crlf("[MAIN]\nAutostart=1\nCalculations=4\nNumber1Min=3\nNumber1Max=3\n"
                    "Number2Min=4\nNumber2Max=4\nTestType=") +
                   word.toUtf8() + "\r\n");
    fx.Form = std::make_unique<TFormMain>(QStringList{fileName}); // relative to the folder
    TFormMain* f = fx.Form.get();
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    auto* sheetTest = Control<TZQNxTabSheet>(f, "sheetTest");
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    // Started while the window is still being created.
    QVERIFY(!f->isVisible());
    QVERIFY(f->TestRunning());
    QCOMPARE(pcMain->ActivePage(), sheetTest);
    QCOMPARE(f->windowTitle(), AppParams.AppFullName + QStringLiteral(" - ") + title);
    QVERIFY2(lblExpression->Caption().startsWith(expression), qPrintable(lblExpression->Caption()));
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("1 / 4"));
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QVERIFY(fx.Fake.Shown.isEmpty());
    // Showing the window must neither stop the test nor switch pages.
    f->show();
    QCOMPARE(pcMain->ActivePage(), sheetTest);
    QVERIFY(f->TestRunning());
}

// Only a single argument naming an existing file that ends in .NmrTest is taken; each row breaks
// one of these, and the window must start from the settings file with no test running.
void TestFormFiles::commandLineIgnored_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("two arguments") << QStringList{"t.NmrTest", "t.NmrTest"};
    QTest::newRow("other extension") << QStringList{"t.ini"};
    QTest::newRow("no extension") << QStringList{"t"};
    QTest::newRow("extension not last") << QStringList{"t.NmrTest.txt"};
    QTest::newRow("extension as a name part") << QStringList{"tNmrTest"};
    QTest::newRow("missing file") << QStringList{"missing.NmrTest"};
    QTest::newRow("folder") << QStringList{"folder.NmrTest"};
    QTest::newRow("empty argument") << QStringList{""};
}

void TestFormFiles::commandLineIgnored() {
    QFETCH(QStringList, arguments);
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nCalculations=7\nTestType=Subtraction\n"));
    const QByteArray test = Crlf("[MAIN]\nAutostart=1\nCalculations=3\nTestType=Multiplication\n");
    // A file exists for each name the rows use, so the rejections come from the argument's form
    // and not from a missing file.
    for (const char* name : {"t.NmrTest", "t.ini", "t", "t.NmrTest.txt", "tNmrTest"})
        WriteBytes(fx.Path(QLatin1StringView(name)), test);
    QVERIFY(QDir(fx.Dir.path()).mkdir(QStringLiteral("folder.NmrTest")));
    TFormMain* f = fx.Create(arguments);
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 7);
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestSubtraction")->isChecked());
    QVERIFY(!f->TestRunning());
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetSettings"));
    QVERIFY(fx.Fake.Shown.isEmpty());
}

// A named file without TestType is reported during construction; the window then keeps the
// settings file's values, and neither file's Autostart starts a test.
void TestFormFiles::commandLineWrongFormat() {
    TFormFixture fx;
    // Autostart in the settings file must not start their test when the named file is rejected.
    WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nAutostart=1\nCalculations=7\nEscExit=1\n"
                                       "TestType=Subtraction\n"));
    const QString path = fx.Path(QStringLiteral("bad.NmrTest"));
    // This file's EscExit=0 must not apply, as actEsc stays enabled below.
    WriteBytes(path, Crlf("[MAIN]\nCalculations=3\nAutostart=1\nEscExit=0\n"));
    fx.Form = std::make_unique<TFormMain>(QStringList{path});
    TFormMain* f = fx.Form.get();
    QVERIFY(!f->isVisible());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, ExpectedWrongFormat(path));
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 7);
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestSubtraction")->isChecked());
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
    QVERIFY(!f->TestRunning());
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetSettings"));
}

// A test file named on the command line carries window position, auto-save and language keys into
// the program, but Autostart is not taken from it, and the named file is never written.
void TestFormFiles::commandLineCarriesProgramKeys() {
    TFormFixture fx;
    WriteBytes(fx.Path(QStringLiteral("lang/Polish.ini")),
               Crlf("[Info]\nLangName_InEnglish=Polish\nLangName_Native=Polski\n"));
    WriteBytes(AppParams.IniFile,
               Crlf("[MAIN]\nEscExit=1\nFormMain.Left=40\nAutostart=1\nTestType=Addition\n"));
    const QString path = fx.Path(QStringLiteral("keys.NmrTest"));
    // The named file sets Left and Top, turns auto-save off and chooses Polish, whose language
    // file was written above.
    WriteBytes(path, Crlf("[MAIN]\nFormMain.Left=300\nFormMain.Top=20\nAutoSaveLastTest=0\n"
                          "LanguageIni=Polish.ini\nTestType=Multiplication\n"));
    TFormMain* f = fx.Create({path});
    QCOMPARE(f->frameGeometry().topLeft(), QPoint(300, 20));
    QVERIFY(!Control<TZQAction>(f, "actEsc")->isEnabled()); // the named file has no EscExit
    QVERIFY(!AppParams.AutoSaveLastTest);
    QCOMPARE(AppParams.LangFile, AppParams.LangDir + QStringLiteral("/Polish.ini"));
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestMultiplication")->isChecked());
    QVERIFY(!f->TestRunning()); // nor Autostart
    // Escape must not close the window, as actEsc is disabled.
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(f->isVisible());
    QVERIFY(f->close());
    // The settings file keeps its own EscExit and gets what the window holds now.
    const QByteArray text = ReadBytes(AppParams.IniFile);
    // The settings file keeps its own EscExit and Autostart lines in place and receives the Left,
    // Top and kind now in force.
    QVERIFY2(
        text.startsWith(QByteArray(kBom + Crlf("[MAIN]\nEscExit=1\nFormMain.Left=300\nAutostart=1\n"
                                               "TestType=Multiplication\nFormMain.Maximized=0\n"
                                               "FormMain.Top=20\n"))),
        text.constData());
    QVERIFY2(text.contains(Crlf("LanguageIni=Polish.ini\nAutoSaveLastTest=0\n")), text.constData());
    // The named test file is left byte for byte as it was written.
    QCOMPARE(ReadBytes(path), Crlf("[MAIN]\nFormMain.Left=300\nFormMain.Top=20\n"
                                   "AutoSaveLastTest=0\nLanguageIni=Polish.ini\n"
                                   "TestType=Multiplication\n"));
}

void TestFormFiles::fullDiskSaveKeepsOldFile_data() {
    QTest::addColumn<bool>("settings");
    QTest::newRow("settings file at close") << true;
    QTest::newRow("test file saved") << false;
}

// The process may write no more than the old file's size, so the new, longer text cannot be
// written; the error must name the path with EFBIG's system text, and the old file must stay with
// nothing left beside it.
void TestFormFiles::fullDiskSaveKeepsOldFile() {
    QFETCH(bool, settings);
    TFormFixture fx;
    const QString path = settings ? AppParams.IniFile : fx.Path(QStringLiteral("old.NmrTest"));
    // The old content starts with kBom as a written settings file does; its 7 expressions and
    // Addition are read only in the settings row.
    const QByteArray old = kBom + Crlf("[MAIN]\nCalculations=7\nTestType=Addition\n");
    WriteBytes(path, old);
    TFormMain* f = fx.Create();
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), settings ? 7 : 10);
    // Room for the old file's size, not for the new file.
    WithFileSizeLimit(rlim_t(old.size()), [&] {
        if (settings) {
            QVERIFY(f->close());
        } else {
            fx.Fake.NextFileName = path;
            QVERIFY(Trigger(f, "actSaveTest"));
        }
    });
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    // The message text is built with qt_error_string(EFBIG), the code a write past the process's
    // file size limit gets.
    QCOMPARE(fx.Fake.Shown[0].Text, QStringLiteral("Cannot write file \"") + path +
                                        QStringLiteral("\": ") + qt_error_string(EFBIG));
    QCOMPARE(ReadBytes(path), old);
    const QString name = QFileInfo(path).fileName();
    // Lists every entry, hidden ones included, that starts with the file's name; only the file
    // itself may be there, so no temporary or backup copy is left.
    QCOMPARE(QDir(fx.Dir.path()).entryList({name + u'*'}, QDir::Files | QDir::Hidden),
             QStringList{name});
}

// Rows of settings files that cannot be read as text: UTF-16 with and without its mark, a single
// Latin-1 byte, and a file too large to read; one row also has an older .bad file already there.
void TestFormFiles::unreadableSettingsSetAside_data() {
    QTest::addColumn<QByteArray>("content"); // empty: a huge file
    QTest::addColumn<bool>("olderCopy");
    const QByteArray settings = Crlf("[MAIN]\nEscExit=0\nCalculations=5\nTestType=Addition\n");
    QTest::newRow("UTF-16") << Utf16Le(settings) << false;
    QTest::newRow("UTF-16, older copy replaced") << Utf16Le(settings) << true;
    QTest::newRow("UTF-16 without mark") << Utf16Le(settings).mid(2) << false;
    // The byte 0xE9 on its own is not valid UTF-8, so the whole file is rejected.
    QTest::newRow("Latin-1 byte") << settings + "Name=caf\xE9\r\n" << false;
    QTest::newRow("too large") << QByteArray() << false;
}

// An unreadable settings file is renamed to the .bad name and reported once; the window uses
// defaults and writes a fresh file at close without merging anything of the old one.
void TestFormFiles::unreadableSettingsSetAside() {
    QFETCH(QByteArray, content);
    QFETCH(bool, olderCopy);
    TFormFixture fx;
    const QString ini = AppParams.IniFile;
    const QString bad = ini + QStringLiteral(".bad");
    if (content.isEmpty()) {
        if (!MakeHugeFile(ini))
            QSKIP("this file system takes no sparse file of 64 GB");
    } else {
        WriteBytes(ini, content);
    }
    // An older file under the .bad name is replaced by the new one, as the content check below
    // shows.
    if (olderCopy)
        WriteBytes(bad, "an older unreadable file");
    TFormMain* f = fx.Create();
    // Nothing of it is used, it is kept whole under the other name, and the user is told so.
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Numora"));
    // The first part of the message is the too-large text or the wrong-format text; the second
    // names the .bad file and says a new file will be written at close.
    QCOMPARE(fx.Fake.Shown[0].Text,
             (content.isEmpty() ? TooLargeText(ini) : ExpectedWrongFormat(ini)) +
                 QStringLiteral("\r\nThe settings file has been kept as \"") + bad +
                 QStringLiteral("\"; a new one will be written when the program closes."));
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
    // The settings file itself is gone, renamed aside rather than copied.
    QVERIFY(!QFileInfo::exists(ini));
    if (content.isEmpty())
        QCOMPARE(QFileInfo(bad).size(), kHugeSize);
    else
        QCOMPARE(ReadBytes(bad), content);

    // The file written at exit is a fresh one: nothing of the garbled reading is merged in.
    QVERIFY(f->close());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    const QByteArray written = ReadBytes(ini);
    // The fresh file starts with kBom and Maximized and ends with TestType and a blank line.
    QVERIFY2(written.startsWith(QByteArray(kBom + Crlf("[MAIN]\nFormMain.Maximized=0\n"))),
             written.constData());
    QVERIFY2(written.endsWith(Crlf("TestType=Addition\n\n")), written.constData());
    // IsUtf8Text rejects the NUL characters a UTF-16 leftover would bring, so this proves no
    // UTF-16 bytes were carried over.
    QVERIFY(IsUtf8Text(written));
    // Neither EscExit nor the Name key of the unreadable file appears in the fresh file.
    QVERIFY2(!written.contains("EscExit") && !written.contains("Name="), written.constData());
    if (!content.isEmpty())
        QCOMPARE(ReadBytes(bad), content);
}

// When a folder already holds the .bad name, the rename fails with EEXIST; the user is told the
// file will not be written, and at close it is neither written nor reported again.
void TestFormFiles::settingsThatCannotBeSetAsideAreNotWritten() {
    TFormFixture fx;
    const QByteArray content = Utf16Le(Crlf("[MAIN]\nEscExit=1\nTestType=Addition\n"));
    WriteBytes(AppParams.IniFile, content);
    // A folder of the name the file would be kept under: it is never replaced.
    const QString bad = AppParams.IniFile + QStringLiteral(".bad");
    QVERIFY(QDir().mkdir(bad));
    TFormMain* f = fx.Create();
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text,
             ExpectedWrongFormat(AppParams.IniFile) +
                 QStringLiteral("\r\nThe settings file could not be kept aside (") +
                 qt_error_string(EEXIST) +
                 QStringLiteral("), so the program will not write over it."));
    QVERIFY(f->close());
    // Still one message after the close: the skipped write is not reported.
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(ReadBytes(AppParams.IniFile), content);
    QVERIFY(QFileInfo(bad).isDir());
}

void TestFormFiles::saveOverUnreadableFileAsks_data() {
    QTest::addColumn<bool>("huge");
    QTest::addColumn<bool>("replace");
    QTest::newRow("UTF-16, kept") << false << false;
    QTest::newRow("UTF-16, replaced") << false << true;
    QTest::newRow("too large, kept") << true << false;
    QTest::newRow("too large, replaced") << true << true;
}

// Saving over a file that cannot be read as text asks first; the fake's answer decides whether the
// file is replaced with a plain default test file or left untouched.
void TestFormFiles::saveOverUnreadableFileAsks() {
    QFETCH(bool, huge);
    QFETCH(bool, replace);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString path = fx.Path(QStringLiteral("other.NmrTest"));
    const QByteArray content = Utf16Le(Crlf("[MAIN]\nOther=keep\nTestType=Addition\n"));
    if (huge) {
        if (!MakeHugeFile(path))
            QSKIP("this file system takes no sparse file of 64 GB");
    } else {
        WriteBytes(path, content);
    }
    fx.Fake.NextFileName = path;
    fx.Fake.ConfirmAnswer = replace;
    QVERIFY(Trigger(f, "actSaveTest"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("question"));
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Numora"));
    // The question repeats why the file could not be read, then asks whether to replace it.
    QCOMPARE(fx.Fake.Shown[0].Text, (huge ? TooLargeText(path) : ExpectedWrongFormat(path)) +
                                        QStringLiteral("\r\nReplace it with the test settings?"));
    if (replace)
        QCOMPARE(ReadBytes(path),
                 TestFileOf(TTestParams())); // never merged into the garbled reading
    else if (huge)
        QCOMPARE(QFileInfo(path).size(), kHugeSize);
    else
        QCOMPARE(ReadBytes(path), content);
}

// Two rows: a named pipe and a symbolic link to /dev/zero stand where the settings file should be.
void TestFormFiles::oddSettingsFileNeitherHangsNorIsReplaced_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("named pipe") << true;
    QTest::newRow("link to /dev/zero") << false;
}

// Neither odd file is read at start, so the window starts silently with defaults; at close one
// message says the file is left as it is, and it must still be the same kind of file.
void TestFormFiles::oddSettingsFileNeitherHangsNorIsReplaced() {
    QFETCH(bool, pipe);
    TFormFixture fx;
    MakeOddFile(AppParams.IniFile, pipe);
    // Opening the pipe would wait for a writer for ever, reading the device would never end.
    TFormMain* f = fx.Create();
    QVERIFY(fx.Fake.Shown.isEmpty());
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
    QVERIFY(Control<TZQAction>(f, "actEsc")->isEnabled());
    QVERIFY(f->close());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, u'"' + AppParams.IniFile +
                                        QStringLiteral("\" is not a regular file; it is left as "
                                                       "it is."));
    QVERIFY(IsOddFile(AppParams.IniFile, pipe));
}

// Six rows: both odd kinds of file, each through the command line, the Load action and a drop.
void TestFormFiles::oddTestFilesSkipped_data() {
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("how");
    for (const char* how : {"command line", "load action", "drop"}) {
        QTest::addRow("named pipe, %s", how) << true << QString::fromLatin1(how);
        QTest::addRow("link to /dev/zero, %s", how) << false << QString::fromLatin1(how);
    }
}

// An odd file is skipped as a folder would be: no message, no change to the parameters, and the
// file itself unchanged.
void TestFormFiles::oddTestFilesSkipped() {
    QFETCH(bool, pipe);
    QFETCH(QString, how);
    TFormFixture fx;
    const QString path = fx.Path(QStringLiteral("odd.NmrTest"));
    MakeOddFile(path, pipe);
    // As a folder is: no test file, nothing opened, nothing said.
    TFormMain* f = fx.Create(how == u"command line" ? QStringList{path} : QStringList());
    // Taken after creation; for the command-line row the file was given during construction, so
    // these checks show no message and an unchanged file.
    const QStringList before = Params(f);
    if (how == u"load action") {
        fx.Fake.NextFileName = path;
        QVERIFY(Trigger(f, "actOpenTest"));
    } else if (how == u"drop") {
        Drop(f, {path});
    }
    QVERIFY(fx.Fake.Shown.isEmpty());
    QCOMPARE(Params(f), before);
    QVERIFY(IsOddFile(path, pipe));
}

// One row for each way a file reaches the window.
void TestFormFiles::hugeTestFileReported_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("command line") << "command line";
    QTest::newRow("load action") << "load action";
    QTest::newRow("drop") << "drop";
}

// A 64 GB sparse test file gets exactly one error with the too-large text, however it arrives, and
// the count stays at its default of 10.
void TestFormFiles::hugeTestFileReported() {
    QFETCH(QString, how);
    TFormFixture fx;
    const QString path = fx.Path(QStringLiteral("huge.NmrTest"));
    if (!MakeHugeFile(path))
        QSKIP("this file system takes no sparse file of 64 GB");
    TFormMain* f = fx.Create(how == u"command line" ? QStringList{path} : QStringList());
    if (how == u"load action") {
        fx.Fake.NextFileName = path;
        QVERIFY(Trigger(f, "actOpenTest"));
    } else if (how == u"drop") {
        Drop(f, {path});
    }
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Text, TooLargeText(path));
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->Value(), 10);
}

// Whether the user already has a settings file of their own beside the preset.
void TestFormFiles::presetBesideReadOnlyProgram_data() {
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("no settings of the user's own") << false;
    QTest::newRow("settings of the user's own") << true;
}

// The installation's preset is read only when the user has no own file, is never written, and the
// user's first own file starts as a copy of it, unknown keys included.
void TestFormFiles::presetBesideReadOnlyProgram() {
    QFETCH(bool, ownFile);
    TFormFixture fx;
    // The executable's folder takes no writes: the user's file lies elsewhere.
    const QString preset = AppParams.IniFile;
    AppParams.PresetIniFile = preset;
    AppParams.IniFile = fx.Path(QStringLiteral("config/numora/numora.ini"));
    // The user's config folder is created in both rows, so only the file's presence differs
    // between them.
    QVERIFY(QDir().mkpath(fx.Path(QStringLiteral("config/numora"))));
    const QByteArray presetBytes =
        Crlf("[MAIN]\nCalculations=7\nEscExit=1\nHand=kept\nTestType=Multiplication\n");
    WriteBytes(preset, presetBytes);
    if (ownFile)
        WriteBytes(AppParams.IniFile, Crlf("[MAIN]\nCalculations=3\nTestType=Subtraction\n"));
    TFormMain* f = fx.Create();
    auto* spedCalculations = Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations");
    QVERIFY(fx.Fake.Shown.isEmpty());
    // The count, kind and Esc state come from the user's file when there is one, otherwise from
    // the preset.
    QCOMPARE(spedCalculations->Value(), ownFile ? 3 : 7);
    QCOMPARE(KindWord(f),
             ownFile ? QStringLiteral("Subtraction") : QStringLiteral("Multiplication"));
    // The user's file has no EscExit, which disables the action as in escExit's "EscExit missing"
    // row; the preset's EscExit=1 enables it.
    QCOMPARE(Control<TZQAction>(f, "actEsc")->isEnabled(), !ownFile);
    // A changed value gives the close something of its own to write into the user's file.
    spedCalculations->SetValue(9);
    QVERIFY(f->close());
    QVERIFY(fx.Fake.Shown.isEmpty());
    // The preset keeps its bytes after the close.
    QCOMPARE(ReadBytes(preset), presetBytes);
    const QByteArray own = ReadBytes(AppParams.IniFile);
    QVERIFY2(own.contains(Crlf("Calculations=9\n")), own.constData());
    // The first file of the user's own starts from the installation's, hand-made keys included.
    QCOMPARE(own.contains(Crlf("EscExit=1\nHand=kept\n")), !ownFile);
}

// The macro builds the application object the widgets need and runs the slots in the order they
// are declared, each data slot's rows once each, calling init before every one.
QTEST_MAIN(TestFormFiles)
#include "test_formfiles.moc"
