// Creation of the main window, its actions, the run of a test between the pages, and the shell
// around them: window sizes, tray icon, menu, keys, dropped files and closing.
#include "FormMain.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FocusFrame.h"
#include "FormAbout.h"
#include "HistorySession.h"
#include "KindTexts.h"
#include "Looks.h"
#include "MainActions.h"
#include "ProgressPage.h"
#include "ResultsView.h"
#include "SettingsPage.h"
#include "SvgIcon.h"
#include "TestPage.h"
#include "TestRun.h"
#include "TextScale.h"
#include "TrayIcon.h"
#include "WindowGeometry.h"
#include "ZQAccessible.h"
#include "ZQAction.h"
#include "ZQHtmlLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>

// The icons live in the static core library; make sure its resources are linked in.
static void InitNumoraResources() {
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(iconcache);
}

TFormMain::TFormMain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    InitNumoraResources();
    setObjectName(kSettingsWindowName);
    setAcceptDrops(true);
    FHistory = new THistorySession(this);
    FTray = new TTrayIcon(this);
    connect(FHistory, &THistorySession::stored, this, &TFormMain::HistoryStored);
    connect(FHistory, &THistorySession::notice, this, &TFormMain::HistoryNotice);
    connect(FHistory, &THistorySession::sendWaitingChanged, this, [this] {
        if (FProgressPage)
            FProgressPage->SetSendWaiting(FHistory->SendWaiting(), FHistory->SendFailure());
    });
    BuildControls();
    FormCreate(arguments);
}

TFormMain::~TFormMain() {
    if (!FClosed)
        FormClose();
}

void TFormMain::Execute(const std::function<void()>& command) {
    try {
        command();
    } catch (const EFileError& e) {
        Dialogs().ErrorBox(this, FileErrorText(e), AppParams.AppFullName);
    } catch (const EZQError& e) {
        Dialogs().ErrorBox(this, e.Message(), AppParams.AppFullName);
    } catch (const std::exception& e) {
        Dialogs().ErrorBox(this, QString::fromUtf8(e.what()), AppParams.AppFullName);
    }
}

void TFormMain::CreateActions() {
    using THandler = void (TFormMain::*)();
    struct TBinding {
        const char* Name;
        TZQAction** Member;
        THandler Handler; // null: connected below, or none
    };
    const TBinding bindings[] = {
        {"actRunTest", &actRunTest, &TFormMain::actRunTestExecute},
        {"actStopTest", &actStopTest, &TFormMain::actStopTestExecute},
        {"actNextExpression", &actNextExpression, nullptr},
        {"actOpenTest", &actOpenTest, &TFormMain::actOpenTestExecute},
        {"actSaveTest", &actSaveTest, &TFormMain::actSaveTestExecute},
        {"actPrintWorksheet", &actPrintWorksheet, &TFormMain::actPrintWorksheetExecute},
        {"actSaveWorksheet", &actSaveWorksheet, &TFormMain::actSaveWorksheetExecute},
        {"actExportHistory", &actExportHistory, &TFormMain::actExportHistoryExecute},
        {"actOpenReport", &actOpenReport, &TFormMain::actOpenReportExecute},
        {"actRetryMistakes", &actRetryMistakes, &TFormMain::actRetryMistakesExecute},
        {"actRepeatTest", &actRepeatTest, &TFormMain::actRepeatTestExecute},
        {"actPractiseWeakFacts", &actPractiseWeakFacts, &TFormMain::actPractiseWeakFactsExecute},
        {"actExportMastery", &actExportMastery, &TFormMain::actExportMasteryExecute},
        {"actHighContrast", &actHighContrast, &TFormMain::actHighContrastExecute},
        {"actTextLarger", &actTextLarger, nullptr},
        {"actTextSmaller", &actTextSmaller, nullptr},
        {"actTextNormal", &actTextNormal, nullptr},
        {"actMinimizeToTray", &actMinimizeToTray, nullptr},
        {"actClose", &actClose, nullptr},
        {"actAbout", &actAbout, nullptr},
        {"actSwitchTab", &actSwitchTab, nullptr},
        {"actSwitchTabBack", &actSwitchTabBack, nullptr},
        {"actShowProgress", &actShowProgress, nullptr},
        {"actSize_Compact", &actSize_Compact, nullptr},
        {"actSize_Small", &actSize_Small, nullptr},
        {"actSize_Medium", &actSize_Medium, nullptr},
        {"actSize_Big", &actSize_Big, nullptr},
        {"actSize_Bigger", &actSize_Bigger, nullptr},
        {"actShowMenu", &actShowMenu, &TFormMain::ShowMenu},
        {"actEsc", &actEsc, nullptr},
        {"actReloadLanguageFile", &actReloadLanguageFile, &TFormMain::actReloadLanguageFileExecute},
    };
    for (const TMainActionDef& d : MainActionDefs) {
        const auto b =
            std::find_if(std::begin(bindings), std::end(bindings),
                         [&d](const TBinding& b) { return qstrcmp(b.Name, d.Name) == 0; });
        if (b == std::end(bindings))
            qFatal("no member for the action %s", d.Name);
        TZQAction* a = MakeMainAction(this, d.Name, d.Caption, d.Hint, d.Keys, d.Icon);
        *b->Member = a;
        if (const THandler handler = b->Handler)
            connect(a, &QAction::triggered, this,
                    [this, handler] { Execute([this, handler] { (this->*handler)(); }); });
    }
    for (const TKindTexts& k : KindTexts) {
        TZQAction* a =
            MakeMainAction(this, k.ActionName, k.ActionCaption, k.ActionHint, {}, nullptr);
        FKindActions[k.Kind] = a;
        const TTestType kind = k.Kind;
        connect(a, &QAction::triggered, this,
                [this, kind] { Execute([this, kind] { RunKind(kind); }); });
    }
    for (const auto& [action, percent] : {std::pair{actSize_Compact, 100},
                                          {actSize_Small, 120},
                                          {actSize_Medium, 140},
                                          {actSize_Big, 160},
                                          {actSize_Bigger, 200}})
        connect(action, &QAction::triggered, this,
                [this, p = percent] { SetWindowSizePercent(p); });
    // Ctrl+= is the same key as Ctrl++ without Shift on many keyboards.
    actTextLarger->setShortcuts(
        {actTextLarger->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(actTextLarger, &QAction::triggered, this,
            [this] { ChangeTextScale(FSettings.TextScale + kTextScaleStep); });
    connect(actTextSmaller, &QAction::triggered, this,
            [this] { ChangeTextScale(FSettings.TextScale - kTextScaleStep); });
    connect(actTextNormal, &QAction::triggered, this,
            [this] { ChangeTextScale(kTextScaleNormal); });
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(actMinimizeToTray, &QAction::triggered, FTray, &TTrayIcon::Minimize);
    connect(actAbout, &QAction::triggered, this,
            [this] { Execute([this] { AboutForm()->ShowCenteredOver(this); }); });
    // Each as Qt's tab widgets do: Ctrl+Tab and Ctrl+PageDown forward, with Shift or PageUp back.
    actSwitchTab->setShortcuts(
        {actSwitchTab->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
    actSwitchTabBack->setShortcuts({actSwitchTabBack->shortcut(),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                    QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
    connect(actSwitchTab, &QAction::triggered, this, [this] { SwitchTab(1); });
    connect(actSwitchTabBack, &QAction::triggered, this, [this] { SwitchTab(-1); });
    connect(actShowProgress, &QAction::triggered, this, [this] { ShowPage(sheetProgress); });
    connect(actNextExpression, &QAction::triggered, this,
            [this] { Execute([this] { FTestPage->Answer(); }); });
    connect(actEsc, &QAction::triggered, this, &QWidget::close);
    actStopTest->setEnabled(false);
    actNextExpression->setEnabled(false);
    actOpenReport->setEnabled(false);
    actRetryMistakes->setEnabled(false);
    actRepeatTest->setEnabled(false);
    actHighContrast->setCheckable(true);
}

void TFormMain::SwitchTab(int step) {
    QList<TZQNxTabSheet*> tabs;
    for (int i = 0; i < pcMain->PageCount(); ++i)
        if (TZQNxTabSheet* p = pcMain->Page(i); p->TabVisible())
            tabs.append(p);
    if (tabs.isEmpty())
        return;
    const auto n = tabs.size();
    const auto at = std::max<qsizetype>(tabs.indexOf(pcMain->ActivePage()), 0);
    ShowPage(tabs.at((at + step % n + n) % n));
}

void TFormMain::ShowPage(TZQNxTabSheet* page) {
    pcMain->SetActivePage(page);
    // The focus goes with the page: on a page left behind, keys would reach nothing in sight.
    if (page == sheetTest && FTestPage->Running()) {
        FTestPage->FocusAnswer();
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && page->isAncestorOf(focus) && focus->isVisible())
        return;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TFormMain::BuildMenu() {
    popMainMenu = new QMenu(this);
    popMainMenu->setObjectName(QStringLiteral("popMainMenu"));
    const QList<QAction*> entries{actRunTest,       actStopTest,       actRetryMistakes,
                                  actRepeatTest,    nullptr,           actOpenTest,
                                  actSaveTest,      actOpenReport,     actExportHistory,
                                  nullptr,          actPrintWorksheet, actSaveWorksheet,
                                  nullptr,          actShowProgress,   actPractiseWeakFacts,
                                  actExportMastery, nullptr,           actTextLarger,
                                  actTextSmaller,   actTextNormal,     nullptr,
                                  actSize_Compact,  actSize_Small,     actSize_Medium,
                                  actSize_Big,      actSize_Bigger,    actHighContrast,
                                  nullptr,          actAbout,          actMinimizeToTray,
                                  nullptr,          actClose};
    for (QAction* a : entries) {
        if (a)
            popMainMenu->addAction(a);
        else
            popMainMenu->addSeparator();
    }
}

void TFormMain::BuildControls() {
    CreateActions();
    // The window's font before any control exists: each takes it as it is made, instead of
    // every control of every page being told of a new font and measuring itself again.
    setFont(DesignFont(QStringLiteral("Segoe UI"), 12));
    // The program's hints in the dark look. Their style becomes the application's: installed
    // before the controls exist, it polishes each as it is made, instead of every one of them
    // being told of a new style.
    auto* hint = new TZqpHtmlHint(this);
    hint->SetFont(DesignFont(QStringLiteral("Segoe UI"), 13));
    hint->Apply();
    pnBg = new TZqpSimplePanel(this);
    pnBg->setObjectName(QStringLiteral("pnBg"));
    setCentralWidget(pnBg);
    auto* bgLayout = new QVBoxLayout(pnBg);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    bgLayout->setSpacing(0);

    pnAppTitle = new TZqpSimplePanel(pnBg);
    pnAppTitle->setObjectName(QStringLiteral("pnAppTitle"));
    pnAppTitle->setFixedHeight(30);
    bgLayout->addWidget(pnAppTitle);
    sbtnMenu = new TZqpBasicSpeedButton(pnAppTitle);
    sbtnMenu->setObjectName(QStringLiteral("sbtnMenu"));
    sbtnMenu->SetCaption(QStringLiteral("Menu"));
    sbtnMenu->setGeometry(2, 2, 47, 26);
    connect(sbtnMenu, &QAbstractButton::clicked, this, &TFormMain::ShowMenu);

    pcMain = new TZQNxPageControl6(pnBg);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    bgLayout->addWidget(pcMain, 1);
    sheetSettings = pcMain->AddPage(QStringLiteral("Settings"));
    sheetSettings->setObjectName(QStringLiteral("sheetSettings"));
    sheetTest = pcMain->AddPage(QStringLiteral("Test"));
    sheetTest->setObjectName(QStringLiteral("sheetTest"));
    sheetProgress = pcMain->AddPage(QStringLiteral("Progress"));
    sheetProgress->setObjectName(QStringLiteral("sheetProgress"));
    // The page itself is made when the tab is first opened.
    auto* progressLayout = new QVBoxLayout(sheetProgress);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    sheetHidden = pcMain->AddPage(QString());
    sheetHidden->setObjectName(QStringLiteral("sheetHidden"));
    sheetHidden->SetTabVisible(false);
    ApplyPageLooks(pcMain, {sheetSettings, sheetTest, sheetProgress}, kDefaultLook.Frame);
    sheetSettings->SetTabIcon(SvgIcon(QStringLiteral(":/icons/gear_20.svg")));
    sheetTest->SetTabIcon(SvgIcon(QStringLiteral(":/icons/calc_20.svg")));
    sheetProgress->SetTabIcon(SvgIcon(QStringLiteral(":/icons/chart_20.svg")));

    sbtnMenuTest = new TZqpBasicSpeedButton(pcMain);
    sbtnMenuTest->setObjectName(QStringLiteral("sbtnMenuTest"));
    sbtnMenuTest->SetShowCaption(false);
    sbtnMenuTest->setIcon(SvgIcon(QStringLiteral(":/icons/menu.svg")));
    sbtnMenuTest->resize(47, 22);
    connect(sbtnMenuTest, &QAbstractButton::clicked, this, &TFormMain::ShowMenu);

    FSettingsPage = new TSettingsPage(sheetSettings);
    connect(FSettingsPage, &TSettingsPage::runRequested, this,
            [this] { Execute([this] { actRunTestExecute(); }); });
    connect(FSettingsPage, &TSettingsPage::openRequested, this,
            [this] { Execute([this] { actOpenTestExecute(); }); });
    connect(FSettingsPage, &TSettingsPage::saveRequested, this,
            [this] { Execute([this] { actSaveTestExecute(); }); });
    connect(FSettingsPage, &TSettingsPage::worksheetRequested, actPrintWorksheet,
            &QAction::trigger);
    connect(FSettingsPage, &TSettingsPage::languageChosen, this,
            [this](int index) { Execute([this, index] { ChooseLanguage(index); }); });
    connect(FSettingsPage, &TSettingsPage::learnerChosen, this,
            [this](const QString& name) { Execute([this, name] { ChooseLearner(name); }); });
    FTestPage = new TTestPage(sheetTest, actStopTest, actNextExpression);
    FTestPage->SetSwitches([this] { return FSettingsPage->ShowExpressionClock(); },
                           [this] { return FSettingsPage->InstantFeedback(); });
    connect(FSettingsPage, &TSettingsPage::clockSwitched, FTestPage,
            &TTestPage::UpdateExpressionClock);
    connect(FTestPage, &TTestPage::ended, this,
            [this](TTestEnd how) { Execute([this, how] { TestEnded(how); }); });
    FResultsView = new TResultsView(FTestPage->ResultsHost(),
                                    {actOpenReport, actRetryMistakes, actExportHistory});
    connect(pcMain, &TZQNxPageControl6::activeChange, this, [this](TZQNxTabSheet* page) {
        if (page == sheetProgress)
            Execute([this] { ShowProgressPage(); });
        // The learner's box is off while a test runs. It is turned off where it comes into
        // sight, not as the test begins: a screen reader then hears of nothing but the test.
        if (page == sheetSettings && TestRunning())
            FSettingsPage->SetLearnerEnabled(false);
    });
    BuildMenu();
    connect(pcMain, &TZQNxPageControl6::activeChange, this,
            [this] { FTestPage->CenterControls(); });
    qApp->installEventFilter(this);
    // The menu's dark look.
    amsDark = new TZQMenuStyler(this);
    amsDark->setObjectName(QStringLiteral("amsDark"));
    amsDark->Apply(popMainMenu, DesignFont(QStringLiteral("Segoe UI"), 12));
    FTestPage->SetMenuLook(amsDark, popMainMenu->font());
    ApplyLooks(kDefaultLook);
}

// The looks the window is designed with, or the high contrast ones; CopyLooks then hands them
// to the controls that share them.
void TFormMain::ApplyLooks(const TLook& look) {
    pnBg->SetColor(Rgb(look.Frame.Window));
    pnAppTitle->SetColor(Rgb(look.Frame.TitleStrip));
    FSettingsPage->ApplyLooks(palette(), look.Settings);
    FTestPage->ApplyLooks(look.Test);
    FResultsView->ApplyLooks(look.Results);
    if (FProgressPage)
        FProgressPage->ApplyLooks(look.Progress);
    // Menu buttons: the hidden one is designed, the visible one copies it.
    SetMenuButtonLooks(sbtnMenu, palette().color(QPalette::Dark), look.Frame);
    TZQMenuLook menu = amsDark->Look();
    SetMenuColors(menu, look.Frame);
    amsDark->SetLook(menu);
    if (auto* hint = findChild<TZqpHtmlHint*>()) {
        hint->SetColor(Rgb(look.Frame.Hint));
        hint->SetTextColor(Rgb(look.Frame.HintText));
        hint->SetBorderColor(Rgb(look.Frame.HintBorder));
    }
    delete FFocusFrame;
    if (look.Frame.FocusFrameWidth > 0)
        FFocusFrame = new TFocusFrame(this, Rgb(look.Frame.FocusFrame), look.Frame.FocusFrameWidth);
}

void TFormMain::CopyLooks() {
    TZqpSpeedButtonLook look = sbtnMenu->Look(TZqpBasicSpeedButton::TState::Normal);
    look.TransparentBorder = true;
    sbtnMenu->SetLook(TZqpBasicSpeedButton::TState::Normal, look);
    sbtnMenuTest->CopyLookFrom(*sbtnMenu);
    // The panels fill their parents through layouts; the window takes the panel's colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pnBg->Color());
    setPalette(pal);
}

void TFormMain::PrepareLooks() {
    pcMain->SetActivePage(sheetSettings);
    // Each control takes the first installed family of its list and keeps its own where none is.
    const TDesignFonts fonts = InstalledDesignFonts();
    SetFontFamily(this, fonts.Window);
    SetFontFamily(pcMain, fonts.Window);
    FResultsView->PrepareLooks(fonts);
    FTestPage->PrepareLooks(fonts);
    FSettingsPage->PrepareLooks(fonts);
    CopyLooks();
    actStopTest->setEnabled(false);
}

void TFormMain::SetHighContrast(bool on) {
    FSettings.HighContrast = on;
    actHighContrast->setChecked(on);
    const TLook& look = LookOf(on);
    ApplyPageLooks(pcMain, {sheetSettings, sheetTest, sheetProgress}, look.Frame);
    ApplyLooks(look);
    FSettingsPage->CopyLooks();
    CopyLooks();
    // The looks set designed fonts and sizes again.
    if (FShownTextScale != kTextScaleNormal)
        ApplyTextScale();
    update();
    for (QWidget* w : findChildren<QWidget*>())
        w->update();
}

void TFormMain::actHighContrastExecute() {
    SetHighContrast(actHighContrast->isChecked());
    // Kept at once: the look matters most to the one who needs it, whatever happens later.
    if (!FKeepSettingsFile)
        SaveTestToFile(AppParams.IniFile, FSettingsPage->SelectedKind(), true);
}

void TFormMain::SetTextScale(int percent) {
    FSettings.TextScale = std::clamp(percent, kTextScaleNormal, kTextScaleMax);
    if (FSettings.TextScale == FShownTextScale)
        return;
    FShownTextScale = FSettings.TextScale;
    ApplyTextScale();
}

void TFormMain::ChangeTextScale(int percent) {
    const int before = FSettings.TextScale;
    SetTextScale(percent);
    if (FSettings.TextScale != before && !FKeepSettingsFile)
        SaveTestToFile(AppParams.IniFile, FSettingsPage->SelectedKind(), true);
}

void TFormMain::ApplyTextScale() {
    const int percent = FShownTextScale;
    // Settings and Progress scroll where their larger texts need more room than the window has.
    if (percent != kTextScaleNormal) {
        ScrollPageContent(sheetSettings);
        ScrollPageContent(sheetProgress);
    }
    ScaleWidgetTree(this, percent);
    if (auto* hint = findChild<TZqpHtmlHint*>()) {
        if (FHintDesignFont == QFont())
            FHintDesignFont = hint->Font();
        hint->SetFont(ScaledFont(FHintDesignFont, percent));
        hint->Apply();
    }
    sbtnMenuTest->setGeometry(2, pcMain->TabRowPaddingTop() + 2, ScaledLength(47, percent),
                              pcMain->TabHeight());
    pcMain->SetTabRowPadding(sbtnMenuTest->width() + 4, pcMain->TabRowPaddingTop(),
                             pcMain->TabRowPaddingRight());
    FTestPage->CenterControls();
}

void TFormMain::FormCreate(const QStringList& arguments) {
    pnAppTitle->hide();
    // Its menu button lives on the tab row instead; the hidden one is not for screen readers.
    ZQSetAccessibleOnlyWhenShown(pnAppTitle);
    setWindowTitle(AppParams.AppFullName);
    QGuiApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(AppParams.AppFullName);
    setMinimumSize(kDesignSize);
    SetOuterSize(this, kDesignSize);
    PrepareLooks();
    // A settings file that cannot be read must not keep the window from coming up.
    // The settings file is read once, for the language of a first run and for the settings.
    const TSettingsRead settings = ReadSettingsFile();
    Execute([&settings] { InitLang(settings); });
    CreateLangMgr();
    RegisterAppStrings(this);
    FTestPage->ApplyNames();
    FResultsView->ApplyNames();
    FSettingsPage->ApplyNames();
    Execute([this, &settings] { LoadSettings(settings); });
    // A learner the settings name, alone: the others, and the login's own name, are looked up
    // once the window is on screen.
    if (!FHistory->Learner().isEmpty())
        ShowLearners();
    FRun = std::make_unique<TTestRun>();
    FTestPage->SetRun(FRun.get());
    sbtnMenuTest->setParent(pcMain);
    sbtnMenuTest->setGeometry(2, pcMain->TabRowPaddingTop() + 2, sbtnMenuTest->width(),
                              pcMain->TabHeight());
    sbtnMenuTest->show();
    sbtnMenuTest->raise();
    pcMain->SetTabRowPadding(sbtnMenuTest->width() + 4, pcMain->TabRowPaddingTop(),
                             pcMain->TabRowPaddingRight());
    if (arguments.size() == 1) {
        const QFileInfo file(arguments.constFirst());
        if (IsTestFileArgument(file.filePath())) {
            // Only the file's own Autostart counts: one that is rejected must not start the test
            // of the settings file.
            AppParams.AutoStart = false;
            Execute([this, &file] { LoadTestFromFile(file.absoluteFilePath(), true); });
            if (AppParams.AutoStart) {
                // The test's caption is looked up as it starts: the language of the settings,
                // of the file or of the locale must be in force by then.
                LoadStartupLanguage();
                FSettingsPage->UpdateEnabled();
                FKindActions[FLastLoadedTestKind]->trigger();
            }
        }
    }
    FSettingsPage->UpdateEnabled();
    FTestPage->CenterControls();
    FSettingsPage->StartRepaint();
}

void TFormMain::FormClose() {
    FClosed = true;
    WaitForWorksheet();
    // Closing must succeed even where the settings cannot be written; the old file stays whole.
    Execute([this] {
        if (!FKeepSettingsFile)
            SaveTestToFile(AppParams.IniFile, FSettingsPage->SelectedKind(), true);
    });
    // The tests handed over are stored before the program ends; the page lets go of the
    // connection that goes with it.
    if (FProgressPage)
        FProgressPage->SetHistory(nullptr, nullptr);
    FHistory->Close();
    FTestPage->SetRun(nullptr);
    FRun.reset();
    FreeLangMgr();
}

TNumoraTest* TFormMain::CurrentTest() const {
    return FRun ? &FRun->Test() : nullptr;
}

bool TFormMain::TestRunning() const {
    return FRun && FRun->Running();
}

int TFormMain::CurrentExpressionNo() const {
    return FRun ? FRun->ExpressionNo() : 0;
}

void TFormMain::actRunTestExecute() {
    actStopTest->trigger();
    const QString wrong = FSettingsPage->WrongRowsText();
    if (!wrong.isEmpty()) {
        Dialogs().ErrorBox(this, wrong,
                           GetLangString(QStringLiteral("IncorrectTestSettings"),
                                         QStringLiteral("Error - Incorrect test settings")));
        return;
    }
    if (const std::optional<TTestType> kind = FSettingsPage->SelectedKind())
        FKindActions[*kind]->trigger();
    else
        Dialogs().MessageDlg(
            this,
            GetLangString(QStringLiteral("SelectTest"),
                          QStringLiteral("Please select a test type and try again")),
            AppParams.AppFullName);
}

void TFormMain::SetTestTitle(TTestType kind) {
    setWindowTitle(AppParams.AppFullName + QStringLiteral(" - ") + KindTitle(kind));
}

void TFormMain::RunKind(TTestType kind) {
    if (TestRunning())
        return;
    // A name typed into the learner box and the test started from there: the test is theirs.
    FSettingsPage->ConfirmTypedLearner();
    FHistory->SetRetryOf(std::nullopt);
    SetTestTitle(kind);
    if (CreateTest(kind))
        BeginTest();
}

void TFormMain::DisableAgain() {
    actRetryMistakes->setEnabled(false);
    actRepeatTest->setEnabled(false);
}

bool TFormMain::CreateTest(TTestType kind) {
    const TTestParams params = FSettingsPage->Params();
    if (!DivisorsPossible(kind, params)) {
        DisableAgain();
        return false;
    }
    if (!FRun->Create(kind, params)) {
        Dialogs().MessageDlg(
            this,
            GetLangString(
                QStringLiteral("CannotCreateTest"),
                QStringLiteral("Can not create numora test. Try to change some settings.")),
            AppParams.AppFullName);
        DisableAgain();
        return false;
    }
    return true;
}

bool TFormMain::DivisorsPossible(TTestType kind, const TTestParams& params) {
    // A divisor drawn from a range of only 0 makes every division impossible: say which.
    if (KindOf(kind).Operator != '/')
        return true;
    for (int i = 1; i < TTestParams::RowCount; ++i) {
        const TOperandRow& r = params.Rows[size_t(i)];
        if ((i < TTestParams::FixedRows || (r.Enabled && r.Active)) && r.Min == 0 && r.Max == 0) {
            Dialogs().MessageDlg(this,
                                 RegisteredText(QLatin1StringView("DivisorOnlyZero"),
                                                {FSettingsPage->RowCaption(i)}),
                                 AppParams.AppFullName);
            return false;
        }
    }
    return true;
}

void TFormMain::BeginTest() {
    DisableAgain();
    FTestPage->PrepareTest();
    FResultsView->Clear();
    pcMain->SetActivePage(sheetTest);
    // Started while the window is created (a test file with Autostart): the user sees the
    // first expression only when the window is shown.
    FStartLogOnShow = !FShownOnce;
    // An auto-started test: the history is opened now, not at its first store, so that what
    // it finds is known by the end of the test.
    if (FStartLogOnShow)
        FHistory->Open();
    FTestPage->StartTest();
}

void TFormMain::actStopTestExecute() {
    FRun->Stop();
    TestEnded(TTestEnd::Stopped);
}

void TFormMain::TestEnded(TTestEnd how) {
    FTestPage->ShowEnd(how);
    FSettingsPage->SetLearnerEnabled(true);
    // Judged once: the grid, its colours, the report, the history and retry read this.
    FShownResult = ResultOfRun(*FRun, how == TTestEnd::Stopped);
    FResultsView->Show(*FShownResult);
    const TTestParams& params = FShownResult->Params;
    const bool ofFile =
        FLoadedTestParams && *FLoadedTestParams == params && params.Kind == FShownResult->Kind;
    FHistory->Store(*FShownResult, ofFile ? std::optional(FLoadedTestFile) : std::nullopt);
    FResultsView->Focus();
    FTestPage->ShowEndStatus(how);
    FTestPage->AfterEnd();
    actRetryMistakes->setEnabled(FShownResult->HasMistakes());
    actRepeatTest->setEnabled(!FShownResult->Rows.isEmpty());
    for (const THistoryNotice& n : std::exchange(FDeferredNotices, {}))
        HistoryNotice(n);
    if (const std::optional<QString> error = std::exchange(FDeferredWorksheetError, {}))
        WorksheetNotWritten(*error);
}

void TFormMain::RunExpressions(TTestType kind, TTestParams params,
                               const QList<TNumoraExpression>& expressions) {
    // A fixed list: a limit would cut it short.
    params.TimeLimit = 0;
    FSettingsPage->ConfirmTypedLearner();
    SetTestTitle(kind);
    FHistory->SetRetryOf(std::nullopt);
    if (FRun->CreateFrom(kind, params, expressions))
        BeginTest();
}

void TFormMain::actRetryMistakesExecute() {
    if (TestRunning() || !FShownResult || !FShownResult->HasMistakes())
        return;
    // The test on screen, as it was handed to the history (nothing when it was not kept).
    const std::optional<quint64> retried = FHistory->ShownTicket();
    RunExpressions(FShownResult->Kind, FShownResult->Params, FShownResult->Mistakes());
    FHistory->SetRetryOf(retried);
}

void TFormMain::actRepeatTestExecute() {
    if (TestRunning() || !FShownResult || FShownResult->Rows.isEmpty())
        return;
    RunExpressions(FShownResult->Kind, FShownResult->Params, FShownResult->Expressions());
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!FClosed)
        FormClose();
    FTray->Hide();
    event->accept();
    if (FFormAbout)
        FFormAbout->close();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FTestPage->CenterControls();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && TestRunning()) {
        // Enter is taken once, here, whichever widget of this window has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w &&
            w->window() == this && !key->isAutoRepeat()) {
            if (pcMain->ActivePage() != sheetTest) {
                pcMain->SetActivePage(sheetTest);
                FTestPage->FocusAnswer();
            } else {
                actNextExpression->trigger();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event) {
    // Every item keeps its place, so that only the first one dropped is ever loaded.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(url.isLocalFile() ? url.toLocalFile() : QString());
    event->acceptProposedAction();
    Execute([this, paths] {
        LoadTestFromFile(paths.isEmpty() ? QString() : paths.constFirst(), false);
    });
}

void TFormMain::UpdateMinimumSize() {
    // The minimum is an outer size; the frame is known only once the window is shown.
    setMinimumSize(kDesignSize - FrameExtra(this));
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    UpdateMinimumSize();
    FShownOnce = true;
    if (FStartLogOnShow) {
        FStartLogOnShow = false;
        if (FRun)
            FRun->RestartClock();
    }
}

void TFormMain::SetWindowSizePercent(int percent) {
    UpdateMinimumSize();
    resize(DesignSizePercent(percent) - FrameExtra(this));
    FTestPage->CenterControls();
    CenterForm();
    FSettingsPage->UpdateEnabled();
}

void TFormMain::CenterForm() {
    move(CenteredOn(QGuiApplication::primaryScreen()->virtualGeometry(), frameGeometry().size()));
}

std::unique_ptr<TFormMain> CreateStartupWindow(const QStringList& arguments) {
    // The window icon is set once the first frame is on screen (TFormMain::event): drawing it
    // at every size the window manager may want would hold up that frame.
    auto form = std::make_unique<TFormMain>(WindowArguments(arguments));
    form->ApplyStartupLanguage();
    return form;
}

TFormAbout* TFormMain::AboutForm() {
    if (!FFormAbout) {
        FFormAbout = new TFormAbout(this);
        FFormAbout->SetLang();
        if (FShownTextScale != kTextScaleNormal)
            ApplyTextScale();
    }
    return FFormAbout;
}

void TFormMain::ShowMenu() {
    popMainMenu->popup(sbtnMenuTest->mapToGlobal(QPoint(0, sbtnMenuTest->height())));
}
