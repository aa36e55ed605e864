#pragma once
// The main window: the shell around the pages (sizes, tray, menu, keys, close), the actions,
// the files and the wiring between the pages, the run and the history.
//   SettingsPage  the parameters            TestPage      the expression and the answer box
//   ResultsView   the results of a test     ProgressPage  the history read back
//   HistorySession the writer and reader    ProgramSettings the settings file's own keys
// One answer: TTestPage::Answer hands the typed text to TTestRun::Answer; when the test ends,
// the window judges it once (ResultOfRun), and the results view, the history (HistoryTestOf,
// THistoryWriter::Store) and retry all read that one TTestResult.
// Every command runs through Execute(), which shows an escaping error in an error box.

#include "Dialogs.h"
#include "FormAbout.h"
#include "ProgramSettings.h"
#include "TestKind.h"
#include "TestResult.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QMenu;
class QThread;
class THistorySession;
class TProgressPage;
class TResultsView;
class TSettingsPage;
class TTestPage;
class TTestRun;
class TTrayIcon;
class TZQAction;
class TZQMenuStyler;
class TZQNxPageControl6;
class TZQNxTabSheet;
class TZqpBasicSpeedButton;
class TZqpSimplePanel;
class TZqpMemIniFile;
struct TLook;
struct TWorksheet;
enum class TTestEnd;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    explicit TFormMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The About window, built on first use; AboutFormIfBuilt: null until then.
    TFormAbout* AboutForm();
    TFormAbout* AboutFormIfBuilt() const { return FFormAbout; }

    // The test files: the page's parameters written to one, or one read into the page.
    void SaveTestToFile(const QString& fileName, std::optional<TTestType> kind,
                        bool loadAppSettings);
    void LoadTestFromFile(const QString& fileName, bool loadAppSettings);
    TTestType LastLoadedTestKind() const { return FLastLoadedTestKind; }

    // The run, from the window's creation to its closing.
    TNumoraTest* CurrentTest() const;
    bool TestRunning() const;
    int CurrentExpressionNo() const;

    // The practice history; the file is opened after the first frame or at the first store.
    THistorySession& History();
    // The Progress page, made when its tab is first opened (nullptr until then).
    TProgressPage* ProgressPage() const { return FProgressPage; }

    // Start-up, once the About window may exist: the language file loaded when it is there, the
    // list filled and the texts applied, unreadable language files told.
    void ApplyStartupLanguage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Execute(const std::function<void()>& command);
    void BuildControls();
    void CreateActions();
    void BuildMenu();
    void ApplyLooks(const TLook& look);
    void PrepareLooks();
    // The looks copied from the designed controls to those that share them.
    void CopyLooks();
    // Every page in the look chosen, at once.
    void SetHighContrast(bool on);
    void actHighContrastExecute();
    // Every text of the window at percent of its design, clamped to the steps; kept in the
    // settings file at once.
    void SetTextScale(int percent);
    void ChangeTextScale(int percent);
    // The scale shown again, after anything that sets designed fonts and sizes anew.
    void ApplyTextScale();
    void FormCreate(const QStringList& arguments);
    void FormClose();

    // The run.
    void actRunTestExecute();
    void RunKind(TTestType kind);
    bool CreateTest(TTestType kind);
    void BeginTest();
    void TestEnded(TTestEnd how);
    void actStopTestExecute();
    void actRetryMistakesExecute();
    void actRepeatTestExecute();
    // Runs the given expressions as a test of their own.
    void RunExpressions(TTestType kind, TTestParams params,
                        const QList<TNumoraExpression>& expressions);
    void SetTestTitle(TTestType kind);
    // The results on screen are no longer the run's.
    void DisableAgain();

    // Files and settings; the program's settings as the window holds them now.
    TProgramSettings ShownSettings() const;
    void LoadTestFromIni(TZqpMemIniFile& ini, const QString& fileName, bool loadAppSettings);
    void LoadSettings(const TSettingsRead& settings);
    void SettingsFileUnreadable(const QString& fileName, const QString& problem);
    void actOpenTestExecute();
    void actSaveTestExecute();

    // Worksheets: the test as the page sets it, on paper.
    // The divisions of the setup can be drawn; if not, says which range holds only 0.
    bool DivisorsPossible(TTestType kind, const TTestParams& params);
    // The worksheet of the setup with the copies and key the user chooses in a box titled as
    // the action is; nothing when the setup is wrong or the user cancels.
    std::optional<TWorksheet> ChooseWorksheet(const TZQAction* action);
    void actPrintWorksheetExecute();
    void actSaveWorksheetExecute();
    // Tells why a worksheet could not be written, after the test that runs.
    void WorksheetNotWritten(const QString& text);
    // Until the PDF being written is done.
    void WaitForWorksheet();

    // Language.
    void LoadStartupLanguage();
    void SetLang();
    void ChooseLanguage(int index);
    void actReloadLanguageFileExecute();
    // The next visible tab (step 1) or the one before (-1), round the row.
    void SwitchTab(int step);
    // A page made active with the focus on it.
    void ShowPage(TZQNxTabSheet* page);
    void ReportUnreadableLanguageFiles();

    // Shell.
    void SetWindowSizePercent(int percent);
    void UpdateMinimumSize();
    void CenterForm();
    void ShowMenu();

    // History.
    // Switches to the learner typed or chosen on the Settings page, when it is a name a learner
    // may have and no test is under way; the box shows the learner in force either way.
    void ChooseLearner(const QString& typed);
    void ShowLearners();
    void ReadLearners();
    void HistoryStored(bool current, const THistoryNewBests& bests);
    void HistoryNotice(const THistoryNotice& notice);
    void ShowProgressPage();
    void actExportHistoryExecute();
    std::function<void(QString)> ExportFailure(QLatin1StringView key, const QString& fileName);
    void actOpenReportExecute();
    void actPractiseWeakFactsExecute();
    void actExportMasteryExecute();

    // Controls of the shell, named as the language files and the settings name them.
    TZqpSimplePanel* pnBg = nullptr;
    TZqpSimplePanel* pnAppTitle = nullptr;
    TZqpBasicSpeedButton* sbtnMenu = nullptr;
    TZqpBasicSpeedButton* sbtnMenuTest = nullptr;
    TZQNxPageControl6* pcMain = nullptr;
    TZQNxTabSheet* sheetSettings = nullptr;
    TZQNxTabSheet* sheetTest = nullptr;
    TZQNxTabSheet* sheetProgress = nullptr;
    TZQNxTabSheet* sheetHidden = nullptr;
    QMenu* popMainMenu = nullptr;
    TZQMenuStyler* amsDark = nullptr;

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
    TZQAction* actSwitchTabBack = nullptr;
    TZQAction* actShowProgress = nullptr;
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
    TZQAction* actHighContrast = nullptr;
    TZQAction* actTextLarger = nullptr;
    TZQAction* actTextSmaller = nullptr;
    TZQAction* actTextNormal = nullptr;
    TZQAction* actPrintWorksheet = nullptr;
    TZQAction* actSaveWorksheet = nullptr;

    TSettingsPage* FSettingsPage = nullptr;
    TTestPage* FTestPage = nullptr;
    TResultsView* FResultsView = nullptr;
    TProgressPage* FProgressPage = nullptr;
    THistorySession* FHistory = nullptr;
    TTrayIcon* FTray = nullptr;
    // Only in the high contrast look.
    QPointer<QWidget> FFocusFrame;
    QPointer<TFormAbout> FFormAbout;

    // The window is the run's view: it shows the run and hands it the answers.
    std::unique_ptr<TTestRun> FRun;
    // The test whose results are on screen, judged once as it ended.
    std::optional<TTestResult> FShownResult;
    TProgramSettings FSettings;
    TTestType FLastLoadedTestKind = ttAddition;
    QList<THistoryNotice> FDeferredNotices;
    // The learners that have a history file, as last read; the default learner until then.
    QStringList FKnownLearners;
    quint64 FLearnersRead = 0;
    // Where the settings came from and what they were, for the test_file column.
    QString FLoadedTestFile;
    std::optional<TTestParams> FLoadedTestParams;
    bool FClosed = false;
    // The text scale the controls show; 100 until the first change.
    int FShownTextScale = kTextScaleNormal;
    QFont FHintDesignFont;
    // The settings file could not be read, nor moved aside: it is never written over.
    bool FKeepSettingsFile = false;
    bool FStartupLanguageLoaded = false;
    bool FShownOnce = false;
    // A test that began before the window was first shown is timed from the showing.
    bool FStartLogOnShow = false;
    bool FHistoryOpenQueued = false;
    // F7 waits for its map; a second press meanwhile does nothing.
    bool FPractiseReading = false;
    // The copies and key chosen for the last worksheet, offered again for the next.
    TWorksheetChoice FWorksheetChoice;
    // A PDF file of a worksheet is written on a thread of its own; the window closes after it.
    QPointer<QThread> FWorksheetWriter;
    // Why the last one could not be written, kept while a test runs.
    std::optional<QString> FDeferredWorksheetError;
};

// The program's window as the program starts it: the window built from the command line
// (without the program name) and the chosen language in force; not shown.
std::unique_ptr<TFormMain> CreateStartupWindow(const QStringList& arguments);
