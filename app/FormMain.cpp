// Creation of the main window, its actions and the shell around the test: window sizes,
// tray icon, menu, keys, dropped files and closing.
#include "FormMain.h"
#include "History.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "ProgressPage.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FormAbout.h"
#include "NxGrid.h"
#include "SvgIcon.h"
#include "WindowGeometry.h"
#include "ZQAccessible.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQHtmlLabel.h"
#include "ZQLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

// The icons live in the static core library; make sure its resources are linked in.
static void InitNumoraResources() {
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(iconcache);
}

namespace {
std::optional<bool> gTrayOverride;
} // namespace

bool TFormMain::TrayAvailable() {
    if (gTrayOverride)
        return *gTrayOverride;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TFormMain::SetTrayAvailableOverride(std::optional<bool> available) {
    gTrayOverride = available;
}

TFormMain::TFormMain(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
    InitNumoraResources();
    setObjectName(QStringLiteral("FormMain"));
    setAcceptDrops(true);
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
    struct TActionDef {
        TZQAction** Member;
        const char* Name;
        const char* Caption;
        const char* Hint;
        QKeySequence Shortcut;
        const char* Icon;
        void (TFormMain::*Handler)();
    };
    const TActionDef defs[] = {
        {&actRunTest, "actRunTest", "Start test", "Run selected test", QKeySequence(Qt::Key_F9),
         "action_play", &TFormMain::actRunTestExecute},
        {&actStopTest, "actStopTest", "Stop test", "Stop test",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9), nullptr, &TFormMain::actStopTestExecute},
        {&actNextExpression,
         "actNextExpression",
         "Next >",
         "Next expression (Enter)",
         {},
         nullptr,
         &TFormMain::actNextExpressionExecute},
        {&actOpenTest, "actOpenTest", "Load test...", "Load test from file",
         QKeySequence(Qt::CTRL | Qt::Key_O), "open", &TFormMain::actOpenTestExecute},
        {&actSaveTest, "actSaveTest", "Save test...", "Save test settings to file...",
         QKeySequence(Qt::CTRL | Qt::Key_S), "save", &TFormMain::actSaveTestExecute},
        {&actExportHistory,
         "actExportHistory",
         "Export history...",
         "Export the practice history as a CSV file",
         {},
         nullptr,
         &TFormMain::actExportHistoryExecute},
        {&actOpenReport,
         "actOpenReport",
         "Open report",
         "Open the report of the test in the browser",
         {},
         nullptr,
         &TFormMain::actOpenReportExecute},
        {&actRetryMistakes, "actRetryMistakes", "Retry mistakes",
         "Run a test of the wrong and unanswered expressions", QKeySequence(Qt::Key_F8), nullptr,
         &TFormMain::actRetryMistakesExecute},
        {&actRepeatTest, "actRepeatTest", "Repeat test", "Run the same expressions once more",
         QKeySequence(Qt::SHIFT | Qt::Key_F9), nullptr, &TFormMain::actRepeatTestExecute},
        {&actPractiseWeakFacts, "actPractiseWeakFacts", "Practise weak facts",
         "A test of the weak, slow and new facts of the setup, and of those due for review",
         QKeySequence(Qt::Key_F7), nullptr, &TFormMain::actPractiseWeakFactsExecute},
        {&actExportMastery,
         "actExportMastery",
         "Export map...",
         "Save the mastery map as an HTML page",
         {},
         nullptr,
         &TFormMain::actExportMasteryExecute},
        {&actMinimizeToTray, "actMinimizeToTray", "Minimize to system tray",
         "Minimize to system tray", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M), "Tray",
         &TFormMain::actMinimizeToTrayExecute},
        {&actClose, "actClose", "Exit", "", {}, "close_window", nullptr},
        {&actAbout, "actAbout", "About...", "About...",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1), "info", &TFormMain::actAboutExecute},
        {&actSwitchTab, "actSwitchTab", "", "", QKeySequence(Qt::CTRL | Qt::Key_Tab), nullptr,
         &TFormMain::actSwitchTabExecute},
        {&actSize_Compact, "actSize_Compact", "Window size - Compact", "",
         QKeySequence(Qt::CTRL | Qt::Key_1), nullptr, nullptr},
        {&actSize_Small, "actSize_Small", "Window size - Small", "",
         QKeySequence(Qt::CTRL | Qt::Key_2), nullptr, nullptr},
        {&actSize_Medium, "actSize_Medium", "Window size - Medium", "",
         QKeySequence(Qt::CTRL | Qt::Key_3), nullptr, nullptr},
        {&actSize_Big, "actSize_Big", "Window size - Big", "", QKeySequence(Qt::CTRL | Qt::Key_4),
         nullptr, nullptr},
        {&actSize_Bigger, "actSize_Bigger", "Window size - Bigger", "",
         QKeySequence(Qt::CTRL | Qt::Key_5), nullptr, nullptr},
        {&actShowMenu, "actShowMenu", "", "", QKeySequence(Qt::Key_F10), nullptr,
         &TFormMain::actShowMenuExecute},
        {&actEsc, "actEsc", "", "", QKeySequence(Qt::Key_Escape), nullptr, nullptr},
        {&actReloadLanguageFile, "actReloadLanguageFile", "", "",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), nullptr,
         &TFormMain::actReloadLanguageFileExecute},
    };
    auto add = [this](const char* name, const char* caption, const char* hint,
                      const QKeySequence& shortcut, const char* icon) {
        auto* a = new TZQAction(this);
        a->setObjectName(QLatin1StringView(name));
        a->SetCaption(QString::fromUtf8(caption));
        a->SetHint(QString::fromUtf8(hint));
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (icon)
            a->setIcon(SvgIcon(QStringLiteral(":/icons/") + QLatin1StringView(icon) +
                               QStringLiteral(".svg")));
        addAction(a); // shortcuts work without a menu bar
        return a;
    };
    for (const TActionDef& d : defs) {
        TZQAction* a = add(d.Name, d.Caption, d.Hint, d.Shortcut, d.Icon);
        *d.Member = a;
        if (d.Handler) {
            const auto handler = d.Handler;
            connect(a, &QAction::triggered, this,
                    [this, handler] { Execute([this, handler] { (this->*handler)(); }); });
        }
    }
    for (const TTestKind& k : TestKinds) {
        TZQAction* a = add(k.ActionName, k.ActionCaption, k.ActionHint, {}, nullptr);
        FKindActions[k.Kind] = a;
        const TTestType kind = k.Kind;
        connect(a, &QAction::triggered, this,
                [this, kind] { Execute([this, kind] { actRunKindTestExecute(kind); }); });
    }
    const std::pair<TZQAction*, int> sizes[] = {
        {actSize_Compact, 100}, {actSize_Small, 120},  {actSize_Medium, 140},
        {actSize_Big, 160},     {actSize_Bigger, 200},
    };
    for (const auto& [action, percent] : sizes) {
        const int p = percent;
        connect(action, &QAction::triggered, this, [this, p] { SetWindowSizePercent(p); });
    }
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(actEsc, &QAction::triggered, this, &QWidget::close);
    actStopTest->setEnabled(false);
    actNextExpression->setEnabled(false);
    actOpenReport->setEnabled(false);
    actRetryMistakes->setEnabled(false);
    actRepeatTest->setEnabled(false);
}

void TFormMain::ExecuteKindAction(TTestType kind) {
    FKindActions[kind]->trigger();
}

void TFormMain::BuildMenu() {
    popMainMenu = new QMenu(this);
    popMainMenu->setObjectName(QStringLiteral("popMainMenu"));
    const QList<QAction*> entries{
        actRunTest,       actStopTest,    actRetryMistakes, actRepeatTest, nullptr,
        actOpenTest,      actSaveTest,    actExportHistory, nullptr,       actPractiseWeakFacts,
        actExportMastery, nullptr,        actSize_Compact,  actSize_Small, actSize_Medium,
        actSize_Big,      actSize_Bigger, nullptr,          actAbout,      actMinimizeToTray,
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
    // every control of every page being told of a new font and measuring itself again. The
    // look sets the same font later, which then changes nothing.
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
    connect(sbtnMenu, &QAbstractButton::clicked, this, &TFormMain::sbtnMenuClick);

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
    ApplyPageLooks();
    sheetSettings->SetTabIcon(SvgIcon(QStringLiteral(":/icons/gear_20.svg")));
    sheetTest->SetTabIcon(SvgIcon(QStringLiteral(":/icons/calc_20.svg")));
    sheetProgress->SetTabIcon(SvgIcon(QStringLiteral(":/icons/chart_20.svg")));

    sbtnMenuTest = new TZqpBasicSpeedButton(pcMain);
    sbtnMenuTest->setObjectName(QStringLiteral("sbtnMenuTest"));
    sbtnMenuTest->SetShowCaption(false);
    sbtnMenuTest->setIcon(SvgIcon(QStringLiteral(":/icons/menu.svg")));
    sbtnMenuTest->resize(47, 22);
    connect(sbtnMenuTest, &QAbstractButton::clicked, this, &TFormMain::sbtnMenuClick);

    BuildSettingsPage();
    BuildTestPage();
    BuildMenu();

    tmRepaint = new QTimer(this);
    tmRepaint->setObjectName(QStringLiteral("tmRepaint"));
    tmRepaint->setInterval(100);
    connect(tmRepaint, &QTimer::timeout, this, &TFormMain::tmRepaintTimer);
    tmTimeLimit = new QTimer(this);
    tmTimeLimit->setObjectName(QStringLiteral("tmTimeLimit"));
    // Often enough that the countdown never skips a second.
    tmTimeLimit->setInterval(100);
    connect(tmTimeLimit, &QTimer::timeout, this,
            [this] { Execute([this] { tmTimeLimitTimer(); }); });
    tmFeedback = new QTimer(this);
    tmFeedback->setObjectName(QStringLiteral("tmFeedback"));
    tmFeedback->setSingleShot(true);
    connect(tmFeedback, &QTimer::timeout, this, [this] { Execute([this] { tmFeedbackTimer(); }); });
    connect(pcMain, &TZQNxPageControl6::activeChange, this, [this] { CenterTestControls(); });
    qApp->installEventFilter(this);
    ApplyDesignLooks();
}

void TFormMain::BuildSettingsPage() {
    auto* page = new QHBoxLayout(sheetSettings);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(10);

    pnStartTest = new TZqpPanel(sheetSettings);
    pnStartTest->setObjectName(QStringLiteral("pnStartTest"));
    pnStartTest->setFixedWidth(282);
    page->addWidget(pnStartTest);
    auto* left = new QVBoxLayout(pnStartTest);
    left->setContentsMargins(10, 10, 10, 10);
    left->setSpacing(6);
    btnRunTest = new TZqpPngButton(pnStartTest);
    btnRunTest->setObjectName(QStringLiteral("btnRunTest"));
    btnRunTest->SetCaption(QStringLiteral("Start test (F9)"));
    btnRunTest->setToolTip(QStringLiteral("Run selected test"));
    btnRunTest->setIcon(SvgIcon(QStringLiteral(":/icons/action_play.svg")));
    btnRunTest->setFixedHeight(32);
    btnRunTest->setIconSize(QSize(16, 16));
    connect(btnRunTest, &QAbstractButton::clicked, this,
            [this] { Execute([this] { actRunTestExecute(); }); });
    left->addWidget(btnRunTest);
    left->addSpacing(4);

    auto radio = [this](const char* name, const QString& caption) {
        auto* rb = new TZQRRadioButton(pnStartTest);
        rb->setObjectName(QLatin1StringView(name));
        rb->SetCaption(caption);
        rb->setFixedHeight(24);
        return rb;
    };
    // On the page the mixed kind comes before multiplication.
    for (TTestType kind :
         {ttAddition, ttSubtraction, ttAdditionSubtraction, ttMultiplication, ttDivision}) {
        const TTestKind& k = KindOf(kind);
        FKindRadios[kind] = radio(k.RadioName, QString::fromUtf8(k.RadioCaption));
        left->addWidget(FKindRadios[kind]);
    }
    rbT = radio("rbT", QStringLiteral("rbT"));
    rbT->hide();
    // Kept for its looks: a screen reader must not find it.
    ZQSetAccessibleOnlyWhenShown(rbT);
    rbT->setAutoExclusive(false);
    FKindRadios[ttAddition]->setChecked(true);
    left->addStretch(1);

    btnOpenTest = new TZqpPngButton(pnStartTest);
    btnOpenTest->setObjectName(QStringLiteral("btnOpenTest"));
    btnOpenTest->SetCaption(QStringLiteral("Load test..."));
    btnOpenTest->SetSubCaption(QStringLiteral("Load test settings from file"));
    btnOpenTest->setIcon(SvgIcon(QStringLiteral(":/icons/open.svg")));
    // 44 high as designed; a sub-caption that needs a second line in some language makes it
    // taller rather than being cut.
    btnOpenTest->setFixedWidth(262);
    btnOpenTest->setMinimumHeight(44);
    btnOpenTest->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(btnOpenTest, &QAbstractButton::clicked, this,
            [this] { Execute([this] { actOpenTestExecute(); }); });
    left->addWidget(btnOpenTest);
    btnSaveTest = new TZqpPngButton(pnStartTest);
    btnSaveTest->setObjectName(QStringLiteral("btnSaveTest"));
    btnSaveTest->SetCaption(QStringLiteral("Save test..."));
    btnSaveTest->SetSubCaption(QStringLiteral("Save test settings to file"));
    btnSaveTest->setIcon(SvgIcon(QStringLiteral(":/icons/save.svg")));
    btnSaveTest->setFixedWidth(262);
    btnSaveTest->setMinimumHeight(44);
    btnSaveTest->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(btnSaveTest, &QAbstractButton::clicked, this,
            [this] { Execute([this] { actSaveTestExecute(); }); });
    left->addWidget(btnSaveTest);
    chAutoStart = new TZQFlatCheckBox(pnStartTest);
    chAutoStart->setObjectName(QStringLiteral("chAutoStart"));
    chAutoStart->SetCaption(QStringLiteral("Auto start"));
    chAutoStart->hide();
    ZQSetAccessibleOnlyWhenShown(chAutoStart);
    left->addSpacing(22);
    cbLang = new TZQFlatComboBox(pnStartTest);
    cbLang->setObjectName(QStringLiteral("cbLang"));
    cbLang->BoundLabel()->SetCaption(QStringLiteral("Language:"));
    cbLang->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Above);
    // The column sets its width; the field shows a shorter name where a long one does not fit.
    cbLang->SetSizeFromItems(false);
    left->addWidget(cbLang);
    connect(cbLang, &QComboBox::currentIndexChanged, this,
            [this](int index) { Execute([this, index] { cbLangChange(index); }); });

    pnNumbers = new TZQHeaderPanel(sheetSettings);
    pnNumbers->setObjectName(QStringLiteral("pnNumbers"));
    pnNumbers->SetCaption(QStringLiteral("Numbers"));
    page->addWidget(pnNumbers, 1);
    auto* grid = new QVBoxLayout(pnNumbers);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSpacing(4);
    auto* titles = new QHBoxLayout;
    titles->addSpacing(118);
    lblNumberMin =
        new TZQLabel(QStringLiteral("lblNumberMin"), QStringLiteral("Minimum"), pnNumbers);
    lblNumberMax =
        new TZQLabel(QStringLiteral("lblNumberMax"), QStringLiteral("Maximum"), pnNumbers);
    titles->addWidget(lblNumberMin, 1);
    titles->addWidget(lblNumberMax, 1);
    grid->addLayout(titles);

    const TTestParams defaults;
    static const char* const captions[] = {"1st number", "2nd number", "3rd number",
                                           "4th number", "5th number", "6th number"};
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* row = new TZqpSimplePanel(pnNumbers);
        row->setObjectName(QStringLiteral("pnNumber") + n);
        pnNumber[i] = row;
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(6, 2, 6, 2);
        rl->setSpacing(8);
        QWidget* caption = nullptr;
        if (i < TTestParams::FixedRows) {
            auto* l =
                new TZQLabel(QStringLiteral("lblNumber") + n, QLatin1StringView(captions[i]), row);
            (i == 0 ? lblNumber1 : lblNumber2) = l;
            caption = l;
        } else {
            auto* ch = new TZQFlatCheckBox(row);
            ch->setObjectName(QStringLiteral("chNumber") + n);
            ch->SetCaption(QLatin1StringView(captions[i]));
            chNumber[i] = ch;
            caption = ch;
            connect(ch, &TZQFlatCheckBox::Click, this, [this] { InitControls(); });
        }
        caption->setFixedWidth(104);
        rl->addWidget(caption);
        for (int m = 0; m < 2; ++m) {
            auto* sp = new TZQFlatIntegerSpinEdit(row);
            sp->setObjectName(QStringLiteral("spedNumber") + n +
                              (m == 0 ? QStringLiteral("Min") : QStringLiteral("Max")));
            sp->SetValue(m == 0 ? defaults.Rows[i].Min : defaults.Rows[i].Max);
            (m == 0 ? spedMin : spedMax)[i] = sp;
            rl->addWidget(sp, 1);
        }
        grid->addWidget(row);
    }
    auto* countRow = new QHBoxLayout;
    lblExpressionCount = new TZQLabel(QStringLiteral("lblExpressionCount"),
                                      QStringLiteral("Number of expressions:"), pnNumbers);
    spedCalculations = new TZQFlatIntegerSpinEdit(pnNumbers);
    spedCalculations->setObjectName(QStringLiteral("spedCalculations"));
    spedCalculations->SetMinValue(TTestParams::CountMin);
    spedCalculations->SetMaxValue(TTestParams::CountMax);
    spedCalculations->SetValue(defaults.Count);
    spedCalculations->setFixedWidth(120);
    countRow->addSpacing(6);
    countRow->addWidget(lblExpressionCount);
    countRow->addWidget(spedCalculations);
    countRow->addStretch(1);
    grid->addSpacing(6);
    grid->addLayout(countRow);
    // Room above the box for its label.
    grid->addSpacing(24);
    auto* limitRow = new QHBoxLayout;
    cbTimeLimit = new TZQFlatComboBox(pnNumbers);
    cbTimeLimit->setObjectName(QStringLiteral("cbTimeLimit"));
    cbTimeLimit->BoundLabel()->SetCaption(QStringLiteral("Time limit:"));
    cbTimeLimit->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Above);
    cbTimeLimit->setFixedWidth(160);
    cbTimeLimit->SetSizeFromItems(false);
    FillTimeLimitCombo(0);
    // A limit makes the number of expressions open-ended.
    connect(cbTimeLimit, &QComboBox::currentIndexChanged, this, [this] { InitControls(); });
    limitRow->addSpacing(6);
    limitRow->addWidget(cbTimeLimit);
    limitRow->addStretch(1);
    grid->addLayout(limitRow);
    // Under the time limit, where the page has room; the left column is full. So is instant
    // feedback below it.
    chShowExpressionClock = new TZQFlatCheckBox(pnNumbers);
    chShowExpressionClock->setObjectName(QStringLiteral("chShowExpressionClock"));
    chShowExpressionClock->SetCaption(QStringLiteral("Show the time of each expression"));
    connect(chShowExpressionClock, &TZQFlatCheckBox::Click, this,
            [this] { UpdateExpressionClock(); });
    auto* clockRow = new QHBoxLayout;
    clockRow->addSpacing(6);
    clockRow->addWidget(chShowExpressionClock);
    clockRow->addStretch(1);
    grid->addSpacing(10);
    grid->addLayout(clockRow);
    chInstantFeedback = new TZQFlatCheckBox(pnNumbers);
    chInstantFeedback->setObjectName(QStringLiteral("chInstantFeedback"));
    chInstantFeedback->SetCaption(QStringLiteral("Instant feedback"));
    auto* feedbackRow = new QHBoxLayout;
    feedbackRow->addSpacing(6);
    feedbackRow->addWidget(chInstantFeedback);
    feedbackRow->addStretch(1);
    grid->addSpacing(10);
    grid->addLayout(feedbackRow);
    grid->addStretch(1);
    spedT = new TZQFlatIntegerSpinEdit(pnNumbers);
    spedT->setObjectName(QStringLiteral("spedT"));
    spedT->hide();
    ZQSetAccessibleOnlyWhenShown(spedT);
}

void TFormMain::BuildTestPage() {
    auto* layout = new QVBoxLayout(sheetTest);
    layout->setContentsMargins(0, 0, 0, 0);
    pnTestBg = new TZqpPanel(sheetTest);
    pnTestBg->setObjectName(QStringLiteral("pnTestBg"));
    layout->addWidget(pnTestBg);
    pnTestBg->installEventFilter(this);

    lblExpression = new TZQShadowLabel(pnTestBg);
    lblExpression->setObjectName(QStringLiteral("lblExpression"));
    edResult = new TZQValidEdit(pnTestBg);
    edResult->SetValidChars(QStringLiteral(" -0123456789"));
    edResult->setObjectName(QStringLiteral("edResult"));
    edResult->setAlignment(Qt::AlignCenter);
    edResult->setEnabled(false);
    // Room between a long answer and the box's edges.
    edResult->setTextMargins(12, 0, 12, 0);
    edResult->setContextMenuPolicy(Qt::CustomContextMenu);
    // The thinking time ends at the first key that puts something in the box; a refused key
    // leaves it empty and changes nothing.
    connect(edResult, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (FRun && !text.isEmpty())
            FRun->KeyTyped();
    });
    connect(edResult, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        std::unique_ptr<QMenu> menu(CreateAnswerBoxMenu());
        menu->exec(edResult->mapToGlobal(pos));
    });

    // Made visible, with its timer, only while a test runs with the clock switched on.
    lblExpressionClock = new QLabel(pnTestBg);
    lblExpressionClock->setObjectName(QStringLiteral("lblExpressionClock"));
    lblExpressionClock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblExpressionClock->hide();

    pnTestNav = new TZqpSimplePanel(pnTestBg);
    pnTestNav->setObjectName(QStringLiteral("pnTestNav"));
    pnTestNav->setFixedHeight(54);
    pnTestNav->installEventFilter(this);
    auto* nav = new QHBoxLayout(pnTestNav);
    nav->setContentsMargins(6, 6, 6, 6);
    btnStopTest = new TZqpPngButton(pnTestNav);
    btnStopTest->setObjectName(QStringLiteral("btnStopTest"));
    btnStopTest->SetAction(actStopTest);
    btnStopTest->setFixedSize(132, 42);
    lblStatus = new QLabel(pnTestNav);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    btnNextExpression = new TZqpPngButton(pnTestNav);
    btnNextExpression->setObjectName(QStringLiteral("btnNextExpression"));
    btnNextExpression->SetAction(actNextExpression);
    btnNextExpression->setFixedSize(132, 42);
    lblCountdown = new QLabel(pnTestNav);
    lblCountdown->setObjectName(QStringLiteral("lblCountdown"));
    lblCountdown->setAlignment(Qt::AlignCenter);
    lblCountdown->hide();
    nav->addWidget(btnStopTest);
    nav->addWidget(lblStatus, 1);
    nav->addWidget(lblCountdown);
    nav->addWidget(btnNextExpression);

    pnTestResult = new TZqpSimplePanel(pnTestBg);
    pnTestResult->setObjectName(QStringLiteral("pnTestResult"));
    pnTestResult->hide();
    auto* res = new QVBoxLayout(pnTestResult);
    res->setContentsMargins(0, 0, 0, 0);
    res->setSpacing(0);
    ngResult = new TNxGrid(pnTestResult);
    ngResult->setObjectName(QStringLiteral("ngResult"));
    colResultNo = ngResult->AddColumn(QStringLiteral("colResultNo"), TNxColumn::ckNumber,
                                      QStringLiteral("No"));
    colResultExpression = ngResult->AddColumn(QStringLiteral("colResultExpression"),
                                              TNxColumn::ckText, QStringLiteral(" Expression"));
    colResultValidValue = ngResult->AddColumn(QStringLiteral("colResultValidValue"),
                                              TNxColumn::ckText, QStringLiteral("Valid result"));
    colResultUserValue = ngResult->AddColumn(QStringLiteral("colResultUserValue"),
                                             TNxColumn::ckText, QStringLiteral("User result"));
    colResultTime = ngResult->AddColumn(QStringLiteral("colResultTime"), TNxColumn::ckNumber,
                                        QStringLiteral("Time [s]"));
    colResultOK =
        ngResult->AddColumn(QStringLiteral("colResultOK"), TNxColumn::ckCheckBox, QString());
    colResultNo->SetWidth(40);
    colResultExpression->SetWidth(240);
    colResultExpression->Alignment = Qt::AlignLeft;
    colResultExpression->Padding = 4;
    colResultValidValue->SetWidth(100);
    colResultUserValue->SetWidth(100);
    colResultTime->SetWidth(90);
    colResultTime->OnGetDrawText = colResultTimeGetDrawText;
    colResultOK->SetVisible(false);
    ngResult->OnCellColoring = [this](int c, int r, QColor& cell, QColor& gridColor, bool sel) {
        ngResultCellColoring(c, r, cell, gridColor, sel);
    };
    res->addWidget(ngResult, 1);
    htlblResult = new TZQHtmlLabel(pnTestResult);
    htlblResult->setObjectName(QStringLiteral("htlblResult"));
    htlblResult->setFixedHeight(40);
    res->addWidget(htlblResult);
    BuildResultActions();
}

QMenu* TFormMain::CreateAnswerBoxMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popAnswerBox"));
    const bool hasSelection = edResult->hasSelectedText();
    const bool writable = !edResult->isReadOnly() && edResult->isEnabled();
    struct TEntry {
        const char* Key;
        const char* Text;
        QKeySequence::StandardKey Keys;
        std::function<void()> Run;
        bool Enabled;
    };
    const TEntry entries[] = {
        {"EditCut", "Cut", QKeySequence::Cut, [this] { edResult->cut(); },
         hasSelection && writable},
        {"EditCopy", "Copy", QKeySequence::Copy, [this] { edResult->copy(); }, hasSelection},
        {"EditPaste", "Paste", QKeySequence::Paste, [this] { edResult->paste(); },
         writable && !QGuiApplication::clipboard()->text().isEmpty()},
        {"EditSelectAll", "Select All", QKeySequence::SelectAll, [this] { edResult->selectAll(); },
         !edResult->text().isEmpty()},
    };
    for (const TEntry& e : entries) {
        if (e.Keys == QKeySequence::SelectAll)
            menu->addSeparator();
        QAction* a =
            menu->addAction(GetLangString(QLatin1StringView(e.Key), QLatin1StringView(e.Text)));
        a->setObjectName(QLatin1StringView(e.Key));
        a->setShortcut(e.Keys);
        a->setShortcutVisibleInContextMenu(true);
        a->setEnabled(e.Enabled);
        connect(a, &QAction::triggered, edResult, e.Run);
    }
    amsDark->Apply(menu, popMainMenu->font());
    return menu;
}

void TFormMain::FormCreate(const QStringList& arguments) {
    pnAppTitle->hide();
    // Its menu button lives on the tab row instead; the hidden one is not for screen readers.
    ZQSetAccessibleOnlyWhenShown(pnAppTitle);
    setWindowTitle(AppParams.AppFullName);
    QGuiApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(AppParams.AppFullName);
    setMinimumSize(kDesignSize);
    SetOuterSize(kDesignSize);
    PrepareControls();
    // A settings file that cannot be read must not keep the window from coming up.
    // The settings file is read once, for the language of a first run and for the settings.
    const TSettingsRead settings = ReadSettings();
    Execute([&settings] { InitLang(settings); });
    CreateLangMgr();
    RegisterAppStrings(this);
    SetAccessibleTexts();
    Execute([this, &settings] { LoadSettings(settings); });
    FRun = std::make_unique<TTestRun>();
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
                InitControls();
                ExecuteKindAction(FLastLoadedTestKind);
            }
        }
    }
    InitControls();
    CenterTestControls();
    tmRepaint->start();
}

void TFormMain::FormClose() {
    FClosed = true;
    // Closing must succeed even where the settings cannot be written; the old file stays whole.
    Execute([this] { SaveSettingsToIni(); });
    // The tests handed over are stored before the program ends; the page lets go of the
    // connection that goes with it.
    if (FProgressPage)
        FProgressPage->SetHistory(nullptr, nullptr);
    FHistoryReader.reset();
    FHistoryWriter.reset();
    FRun.reset();
    FreeLangMgr();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!FClosed)
        FormClose();
    if (ti)
        ti->hide();
    event->accept();
    if (FFormAbout)
        FFormAbout->close();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    CenterTestControls();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnTestBg && event->type() == QEvent::Resize) {
        const int navH = pnTestNav->isVisible() ? pnTestNav->height() : 0;
        pnTestNav->setGeometry(0, pnTestBg->height() - pnTestNav->height(), pnTestBg->width(),
                               pnTestNav->height());
        pnTestResult->setGeometry(0, 0, pnTestBg->width(), pnTestBg->height() - navH);
        CenterTestControls();
    } else if (watched == pnTestNav &&
               (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const int navH = event->type() == QEvent::Show ? pnTestNav->height() : 0;
        pnTestResult->setGeometry(0, 0, pnTestBg->width(), pnTestBg->height() - navH);
    } else if (event->type() == QEvent::KeyPress && TestRunning()) {
        // Enter is taken once, here, whichever widget of this window has the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && w &&
            w->window() == this && !key->isAutoRepeat()) {
            if (pcMain->ActivePage() != sheetTest) {
                pcMain->SetActivePage(sheetTest);
                edResult->setFocus();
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
    Execute([this, paths] { DropFiles(paths); });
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

void TFormMain::SetOuterSize(const QSize& size) {
    ::SetOuterSize(this, size);
}

void TFormMain::SetWindowSizePercent(int percent) {
    UpdateMinimumSize();
    resize(DesignSizePercent(percent) - FrameExtra(this));
    CenterTestControls();
    CenterExpressionLabel();
    CenterForm();
    InitControls();
}

void TFormMain::CenterForm() {
    move(CenteredOn(QGuiApplication::primaryScreen()->virtualGeometry(), frameGeometry().size()));
}

QSystemTrayIcon* TFormMain::TrayIcon() {
    // Made when first needed: making one asks the session bus whether the desktop has a tray,
    // which the first frame need not wait for.
    if (!ti) {
        ti = new QSystemTrayIcon(this);
        ti->setObjectName(QStringLiteral("ti"));
        ti->setIcon(SvgIcon(QStringLiteral(":/icons/numora.svg")));
        ti->setToolTip(AppParams.AppFullName);
        connect(ti, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
                tiClick();
        });
    }
    return ti;
}

void TFormMain::actMinimizeToTrayExecute() {
    if (!TrayAvailable()) {
        // Without a tray the icon could never bring the window back.
        showMinimized();
        return;
    }
    TrayIcon()->show();
    hide();
}

void TFormMain::tiClick() {
    show();
    TrayIcon()->hide();
    raise();
    activateWindow();
}

std::unique_ptr<TFormMain> CreateStartupWindow(const QStringList& arguments) {
    // The window icon is set once the first frame is on screen (TFormMain::event): drawing it
    // at every size the window manager may want would hold up that frame.
    auto form = std::make_unique<TFormMain>(WindowArguments(arguments));
    ApplyStartupLanguage(*form);
    return form;
}

TFormAbout* TFormMain::AboutForm() {
    if (!FFormAbout) {
        FFormAbout = new TFormAbout(this);
        FFormAbout->SetLang();
    }
    return FFormAbout;
}

void TFormMain::actAboutExecute() {
    AboutForm()->ShowCenteredOver(this);
}

void TFormMain::actSwitchTabExecute() {
    pcMain->SetActivePage(pcMain->ActivePage() == sheetSettings ? sheetTest : sheetSettings);
}

void TFormMain::actShowMenuExecute() {
    sbtnMenu->click();
}

void TFormMain::sbtnMenuClick() {
    popMainMenu->popup(sbtnMenuTest->mapToGlobal(QPoint(0, sbtnMenuTest->height())));
}
