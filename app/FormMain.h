#pragma once
// The main window, a view of the engine: the run of a test (TTestRun), its parameters
// (TTestParams) and the kinds (TestKinds) live there without a window. One class whose code is
// split by concern:
//   FormMain.cpp        creation, actions, shell (sizes, tray, menu, keys, close)
//   FormMainTest.cpp    the parameters in the Settings page, their check, the run on the Test page
//   FormMainResults.cpp results grid, summary and the report file
//   FormMainFiles.cpp   test files, the settings file, command line and dropped files
//   FormMainHistory.cpp the practice history: storing each test shown, the Progress page, the
//                       export and the report
//   FormMainLang.cpp    language list and texts that are not component properties
//   FormMainLook.cpp    fonts, colours and the looks copied from template controls
//   FormMainAccess.cpp  names for assistive technology and the expression in words
// Every command runs through Execute(), which shows an escaping error in an error box.

#include "Exceptions.h"
#include "FormAbout.h"
#include "Generator.h"
#include "HistoryRecords.h"
#include "MemIniFile.h"
#include "Test.h"
#include "TestKind.h"
#include "TestParams.h"
#include "TestRun.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLocale;
class THistory;
class THistoryWriter;
class THistoryReader;
class TProgressPage;
struct TMasterySetup;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TFormAbout;
class TNxColumn;
class TNxGrid;
class TZQAction;
class TZQFlatCheckBox;
class TZQFlatComboBox;
class TZQFlatIntegerSpinEdit;
class TZQHeaderPanel;
class TZQHtmlLabel;
class TZQLabel;
class TZQMenuStyler;
class TZQNxPageControl6;
class TZQNxTabSheet;
class TZQRRadioButton;
class TZQShadowLabel;
class TZQValidEdit;
class TZqpBasicSpeedButton;
class TZqpPanel;
class TZqpPngButton;
class TZqpSimplePanel;
struct TSpokenWords;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    explicit TFormMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The About window, built on first use: start-up never pays for a window seldom opened.
    TFormAbout* AboutForm();
    // The About window when it has been built, else null.
    TFormAbout* AboutFormIfBuilt() const { return FFormAbout; }

    // Runs a command; an exception it raises is shown in an error box and the loop goes on.
    void Execute(const std::function<void()>& command);

    // Test parameters and the run. The parameters as the Settings page shows them, and the
    // page set to show others.
    TTestParams Params() const;
    void ShowParams(const TTestParams& params);
    void InitControls();
    bool CheckTestParams(QString& msg) const;
    bool CreateTest(TTestType kind);
    void BeginTest();
    void DisplayExpression(const TNumoraExpression& e);
    // Shows an expression (or, with expression false, another text such as the idle one) and
    // gives assistive technology its spoken form.
    void ShowExpressionText(const QString& text, bool expression);
    // Names of the controls whose captions do not name them, from the language in force.
    void SetAccessibleTexts();
    static TSpokenWords SpokenWords();
    void CenterExpressionLabel();
    void CenterTestControls();
    // The large fonts of the expression and the answer box, given as the Test page is first
    // laid out.
    void ApplyTestPageFonts();
    // Room kept free on each side of the expression label.
    static constexpr int kExpressionSideMargin = 10;
    void SetStatus(const QString& text);
    void DisplayResult();
    // The results grid takes the focus on its first row, where a screen reader starts reading.
    void FocusResults();
    QList<TNumoraGeneratorNumberDef> NumberDefs() const;
    int ExpressionCountFromBox() const;

    // Files.
    std::optional<TTestType> SelectedTestKind() const;
    void SaveTestToFile(const QString& fileName, std::optional<TTestType> kind,
                        bool loadAppSettings);
    void LoadTestFromFile(const QString& fileName, bool loadAppSettings);
    // The same with the file already read; fileName names it in messages.
    void LoadTestFromIni(TZqpMemIniFile& ini, const QString& fileName, bool loadAppSettings);
    void ReadFluencySetting(TZqpMemIniFile& ini);
    // The settings file as start-up reads it, once, for both the first-run check and the
    // settings themselves.
    struct TSettingsRead {
        QString FileName;
        // Null when there is no such file or it could not be read.
        std::unique_ptr<TZqpMemIniFile> Ini;
        std::optional<EFileError> Error;
        // The file's own encoding, for the first-run check, when it is not the one it is
        // read in.
        std::unique_ptr<TZqpMemIniFile> AsEncoded;
    };
    static TSettingsRead ReadSettings();
    static bool FirstRun(const TSettingsRead& settings);
    static void InitLang(const TSettingsRead& settings);
    void LoadSettings(const TSettingsRead& settings);
    void SaveSettingsToIni();
    static bool FirstRun();
    static void InitLang();
    static void InitLang(const QLocale& locale);
    static void InitLangForFirstRun(const QLocale& locale);
    // The language that the settings file names, read as LoadSettings reads it; for
    // the command line, which has no window.
    static void ReadLanguageSetting();
    static void ApplyLanguageSetting(const QString& name);
    void DropFiles(const QStringList& paths);
    // The language files that could not be read, named in one message (none: no message).
    void ReportUnreadableLanguageFiles();

    // The answer box's context menu, in the menu's look and the language's texts; the caller
    // owns it.
    QMenu* CreateAnswerBoxMenu();

    // Language.
    void InitLanguageCombo();
    void SetLang();
    // Loads the current language file, once: before a test from the command line starts, so
    // that it speaks that language, or else at start-up once both windows exist.
    void LoadStartupLanguage();

    // Shell.
    void CenterForm();
    void SetWindowSizePercent(int percent);
    // Outer size; before the window is first shown it is applied once the frame is known.
    void SetOuterSize(const QSize& size);

    // State that the run and the files share; the run lives from the window's creation to its
    // closing.
    TNumoraTest* CurrentTest() const { return FRun ? &FRun->Test() : nullptr; }
    bool TestRunning() const { return FRun && FRun->Running(); }
    int CurrentExpressionNo() const { return FRun ? FRun->ExpressionNo() : 0; }
    QString IdleExpressionText() const { return FIdleExpressionText; }
    TTestType LastLoadedTestKind() const { return FLastLoadedTestKind; }
    QString FontNameBold() const { return FBoldFontName; }

    // The practice history. The writer is made, and the file opened, only after the window's
    // first frame or at the first test stored, whichever comes first.
    THistoryWriter& HistoryWriter();
    // Reads the history off the window's thread; the file is opened by the writer first.
    bool HistoryStarted() const { return FHistoryWriter != nullptr; }
    // The Progress page, made when its tab is first opened (nullptr until then).
    TProgressPage* ProgressPage() const { return FProgressPage; }

    // Whether the desktop can show the tray icon; the no-tray path minimizes instead.
    static bool TrayAvailable();
    static void SetTrayAvailableOverride(std::optional<bool> available);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Controls, named as the language files and the settings name them; tests reach them by
    // those names.
    TZqpSimplePanel* pnBg = nullptr;
    TZqpSimplePanel* pnAppTitle = nullptr;
    TZqpBasicSpeedButton* sbtnMenu = nullptr;
    TZqpBasicSpeedButton* sbtnMenuTest = nullptr;
    TZQNxPageControl6* pcMain = nullptr;
    TZQNxTabSheet* sheetSettings = nullptr;
    TZQNxTabSheet* sheetTest = nullptr;
    TZQNxTabSheet* sheetProgress = nullptr;
    TZQNxTabSheet* sheetHidden = nullptr;

    TZqpPanel* pnStartTest = nullptr;
    TZqpPngButton* btnRunTest = nullptr;
    std::array<TZQRRadioButton*, TestKinds.size()> FKindRadios{}; // by kind
    TZQRRadioButton* rbT = nullptr;
    TZqpPngButton* btnOpenTest = nullptr;
    TZqpPngButton* btnSaveTest = nullptr;
    TZQFlatComboBox* cbLang = nullptr;
    TZQFlatCheckBox* chAutoStart = nullptr;
    TZQFlatCheckBox* chShowExpressionClock = nullptr;
    TZQFlatCheckBox* chInstantFeedback = nullptr;
    // The limit of a timed test; item data: seconds, 0 for none.
    TZQFlatComboBox* cbTimeLimit = nullptr;

    TZQHeaderPanel* pnNumbers = nullptr;
    TZQLabel* lblNumberMin = nullptr;
    TZQLabel* lblNumberMax = nullptr;
    TZqpSimplePanel* pnNumber[6] = {};
    TZQLabel* lblNumber1 = nullptr;
    TZQLabel* lblNumber2 = nullptr;
    TZQFlatCheckBox* chNumber[6] = {}; // indexes 2..5 for rows 3..6
    TZQFlatIntegerSpinEdit* spedMin[6] = {};
    TZQFlatIntegerSpinEdit* spedMax[6] = {};
    TZQLabel* lblExpressionCount = nullptr;
    TZQFlatIntegerSpinEdit* spedCalculations = nullptr;
    TZQFlatIntegerSpinEdit* spedT = nullptr;

    TZqpPanel* pnTestBg = nullptr;
    TZQShadowLabel* lblExpression = nullptr;
    TZQValidEdit* edResult = nullptr;
    TZqpSimplePanel* pnTestNav = nullptr;
    TZqpPngButton* btnStopTest = nullptr;
    TZqpPngButton* btnNextExpression = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblExpressionClock = nullptr;
    // Ticks the expression clock; made the first time the clock is shown.
    QTimer* tmExpressionClock = nullptr;
    // The time left of a timed test.
    QLabel* lblCountdown = nullptr;
    TZqpSimplePanel* pnTestResult = nullptr;
    TNxGrid* ngResult = nullptr;
    TNxColumn* colResultNo = nullptr;
    TNxColumn* colResultExpression = nullptr;
    TNxColumn* colResultValidValue = nullptr;
    TNxColumn* colResultUserValue = nullptr;
    TNxColumn* colResultTime = nullptr;
    TNxColumn* colResultOK = nullptr;
    TZQHtmlLabel* htlblResult = nullptr;
    TZqpSimplePanel* pnResultActions = nullptr;
    QLabel* lblNewBest = nullptr;
    TZqpPngButton* btnOpenReport = nullptr;
    TZqpPngButton* btnRetryMistakes = nullptr;
    TZqpPngButton* btnExportHistory = nullptr;

    QMenu* popMainMenu = nullptr;
    TZQMenuStyler* amsDark = nullptr;
    // Made by TrayIcon() when first needed.
    QSystemTrayIcon* ti = nullptr;
    QTimer* tmRepaint = nullptr;
    // Notices the end of a timed test and refreshes its countdown; the run keeps the time.
    QTimer* tmTimeLimit = nullptr;
    // The moment an answer is shown right or wrong before the next expression.
    QTimer* tmFeedback = nullptr;

    TZQAction* actRunTest = nullptr;
    TZQAction* actStopTest = nullptr;
    TZQAction* actNextExpression = nullptr;
    std::array<TZQAction*, TestKinds.size()> FKindActions{}; // by kind
    TZQAction* actOpenTest = nullptr;
    TZQAction* actSaveTest = nullptr;
    TZQAction* actMinimizeToTray = nullptr;
    TZQAction* actClose = nullptr;
    TZQAction* actAbout = nullptr;
    TZQAction* actSwitchTab = nullptr;
    TZQAction* actSize_Compact = nullptr;
    TZQAction* actSize_Small = nullptr;
    TZQAction* actSize_Medium = nullptr;
    TZQAction* actSize_Big = nullptr;
    TZQAction* actSize_Bigger = nullptr;
    TZQAction* actShowMenu = nullptr;
    TZQAction* actEsc = nullptr;
    TZQAction* actReloadLanguageFile = nullptr;
    TZQAction* actExportHistory = nullptr;
    TZQAction* actOpenReport = nullptr;
    TZQAction* actRetryMistakes = nullptr;
    TZQAction* actRepeatTest = nullptr;
    TZQAction* actPractiseWeakFacts = nullptr;
    TZQAction* actExportMastery = nullptr;

    void BuildControls();
    void BuildSettingsPage();
    void BuildTestPage();
    void CreateActions();
    void BuildMenu();
    void PrepareControls();
    void ApplyDesignLooks();
    void ApplyPageLooks();
    void UpdateMinimumSize();
    void FormCreate(const QStringList& arguments);
    void FormClose();
    void ExecuteKindAction(TTestType kind);

    void actRunTestExecute();
    void actRunKindTestExecute(TTestType kind);
    void actNextExpressionExecute();
    // Hands the typed text to the run and shows what came of it.
    void RecordAnswer(const QString& typed);
    void FlashAnswerBox();
    // Shows the running time of the expression on screen while a test runs and the clock is
    // switched on, and stops its timer otherwise.
    void UpdateExpressionClock();
    void ShowExpressionClockTime();
    void PlaceExpressionClock();
    void actStopTestExecute();
    // A timed test whose time is up shows its results.
    void EndTimedTest();
    // The test on screen has ended: its results shown and handed to the history.
    void ShowEndedTest(bool stopped);
    // After the results of any test are shown.
    void AfterTestEnded();
    // The place of the expression on screen in the test, as the navigation bar shows it.
    QString ProgressText() const;
    void EndFeedback();
    // What can be asked again of the results on screen.
    void UpdateAgainActions();
    void actRetryMistakesExecute();
    void actRepeatTestExecute();
    // Runs the given expressions as a test of their own.
    void RunExpressions(const QList<TNumoraExpression>& expressions);
    // Timed tests and instant feedback.
    void FillTimeLimitCombo(int seconds);
    void tmTimeLimitTimer();
    void ShowCountdown();
    // Shows the answer just taken as right or wrong; false when feedback is off.
    bool ShowFeedback(const TNumoraExpression& answered);
    void tmFeedbackTimer();
    void ShowNextExpression();
    void actOpenTestExecute();
    void actSaveTestExecute();
    void actMinimizeToTrayExecute();
    void tiClick();
    QSystemTrayIcon* TrayIcon();
    void actAboutExecute();
    void actSwitchTabExecute();
    void actShowMenuExecute();
    void sbtnMenuClick();
    void actReloadLanguageFileExecute();
    void SettingsFileUnreadable(const QString& fileName, const QString& problem);
    void cbLangChange(int index);
    void tmRepaintTimer();
    void ngResultCellColoring(int col, int row, QColor& cellColor, QColor& gridColor,
                              bool selected);

    // History.
    void BuildResultActions();
    // Hands the test whose results are now shown to the writer, when it is worth keeping.
    void StoreShownTest(bool stopped);
    void HistoryStored(quint64 ticket, qint64 id, const THistoryNewBests& bests);
    void HistoryNotice(const THistoryNotice& notice);
    // The history's notices that came while a test ran, shown once it has ended.
    void ShowDeferredNotices();
    THistoryReader& HistoryReader();
    void ShowProgressPage();
    void actExportHistoryExecute();
    void actOpenReportExecute();
    // The setup on the Settings page as the mastery map sees it: nothing unless it has
    // exactly two operands and valid ranges.
    std::optional<TMasterySetup> MasterySetup() const;
    void actPractiseWeakFactsExecute();
    void actExportMasteryExecute();

    // The window is the run's view: it shows the run and hands it the answers.
    std::unique_ptr<TTestRun> FRun;
    QString FIdleExpressionText = QStringLiteral(" Press F9 to run test ");
    bool FUpdatingControls = false;
    TTestType FLastLoadedTestKind = ttAddition;
    QString FBoldFontName;
    bool FFlashing = false;
    // Between an answer and the next expression while its feedback shows.
    bool FFeedbackShown = false;
    QColor FFeedbackOldColor;
    QColor FFeedbackOldFocused;
    bool FClosed = false;
    // The settings file could not be read, nor moved aside: it is never written over.
    bool FKeepSettingsFile = false;
    bool FStartupLanguageLoaded = false;
    bool FShownOnce = false;
    bool FTestPageFontsApplied = false;
    // A test that began before the window was first shown is timed from the showing.
    bool FStartLogOnShow = false;
    QPointer<TFormAbout> FFormAbout;

    std::unique_ptr<THistoryWriter> FHistoryWriter;
    // The page's own connection, on this thread; opened once the writer has opened the file.
    std::unique_ptr<THistoryReader> FHistoryReader;
    // F7 waits for its map; a second press meanwhile does nothing.
    bool FPractiseReading = false;
    TProgressPage* FProgressPage = nullptr;
    // Marks the test the results view shows, so that a late answer of the writer about an
    // older test is not announced over a newer one.
    quint64 FStoreTicket = 0;
    // The ticket of the test on screen when it was handed to the writer.
    std::optional<quint64> FShownTicket;
    // The running test asks again the mistakes of the test of this ticket.
    std::optional<quint64> FRetryOfTicket;
    bool FRunIsRetry = false;
    bool FHistoryOpenQueued = false;
    // Where the settings came from and what they were, for the test_file column.
    QString FLoadedTestFile;
    std::optional<TTestParams> FLoadedTestParams;
    // Answers judged within this are fast (FluencySeconds in the settings).
    qint64 FFluencyMs = 3000;
    // The seed of the test file last loaded, kept with the parameters the page shows.
    std::optional<std::uint32_t> FSeed;
    // The report of the test on screen, as written; empty when it could not be.
    QString FReportFile;
    QList<THistoryNotice> FDeferredNotices;
    // A report that cannot be written is told once while the program runs.
    bool FReportFailureTold = false;
};

// The program's window as the program starts it: the application's icon set, the window built
// from the command line (without the program name) and the chosen language in force; not shown.
std::unique_ptr<TFormMain> CreateStartupWindow(const QStringList& arguments);

// Replaces the font list that FirstInstalledFont consults (tests); empty restores the system's.
void SetInstalledFontsOverride(const std::optional<QStringList>& families);
QString FirstInstalledFont(const QStringList& candidates);
// The named design font when it is installed, else the platform's font, at a pixel size.
QFont DesignFont(const QString& family, int pixelSize);

// Results-grid helpers shared with the look.
void SetGridFont(TNxGrid* grid, const QString& fontName, int size);
void colResultTimeGetDrawText(QString& text);
