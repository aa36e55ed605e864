// The Test page: the expression and the answer box, their clocks and the answer's way to the run.
#include "TestPage.h"

#include "TextScale.h"

#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "Looks.h"
#include "SpokenText.h"
#include "TestRun.h"
#include "ZQAccessible.h"
#include "ZQAction.h"
#include "ZQMenuStyler.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;

TTestPage::TTestPage(QWidget* sheet, TZQAction* stopAction, TZQAction* nextAction)
    : QObject(sheet), actStopTest(stopAction), actNextExpression(nextAction) {
    setObjectName(QStringLiteral("pgTest"));
    Build(sheet);
    tmTimeLimit = new QTimer(this);
    tmTimeLimit->setObjectName(QStringLiteral("tmTimeLimit"));
    // Often enough that the countdown never skips a second.
    tmTimeLimit->setInterval(100);
    connect(tmTimeLimit, &QTimer::timeout, this, &TTestPage::TimeLimitTimer);
    tmFeedback = new QTimer(this);
    tmFeedback->setObjectName(QStringLiteral("tmFeedback"));
    tmFeedback->setSingleShot(true);
    connect(tmFeedback, &QTimer::timeout, this, &TTestPage::FeedbackTimer);
}

void TTestPage::SetSwitches(std::function<bool()> showExpressionClock,
                            std::function<bool()> instantFeedback) {
    FShowExpressionClock = std::move(showExpressionClock);
    FInstantFeedback = std::move(instantFeedback);
}

void TTestPage::SetMenuLook(TZQMenuStyler* styler, const QFont& font) {
    FMenuStyler = styler;
    FMenuFont = font;
}

bool TTestPage::Running() const {
    return FRun && FRun->Running();
}

TZqpSimplePanel* TTestPage::ResultsHost() const {
    return pnTestResult;
}

void TTestPage::SetResultsShown(bool shown) {
    pnTestResult->setVisible(shown);
}

bool TTestPage::ResultsShown() const {
    return pnTestResult->isVisible();
}

void TTestPage::FocusAnswer() {
    edResult->setFocus();
}

void TTestPage::PrepareTest() {
    EndFeedback();
    ShowExpressionText(FRun->Test().Expressions(0).Expression, true);
    edResult->clear();
    actNextExpression->setEnabled(true);
    actStopTest->setEnabled(true);
    edResult->setEnabled(true);
    pnTestResult->hide();
}

void TTestPage::StartTest() {
    edResult->setFocus();
    pnTestNav->show();
    FRun->Begin();
    SetStatus(ProgressText());
    const bool timed = FRun->TimeLimitMs() > 0;
    lblCountdown->setVisible(timed);
    if (timed) {
        ShowCountdown();
        tmTimeLimit->start();
    } else {
        tmTimeLimit->stop();
    }
    UpdateExpressionClock();
}

void TTestPage::Answer() {
    if (!FRun || FFlashing || FFeedbackShown)
        return;
    switch (FRun->Answer(edResult->text())) {
    case TAnswerOutcome::Ignored:
        return;
    case TAnswerOutcome::Empty:
        FlashAnswerBox();
        return;
    case TAnswerOutcome::Invalid:
        // Shown by the error dispatcher; the answer stays in the box to be mended.
        throw EConvertError(QStringLiteral("Invalid integer"));
    case TAnswerOutcome::TimeUp:
        emit ended(TTestEnd::TimeUp);
        return;
    case TAnswerOutcome::Finished:
        emit ended(TTestEnd::Finished);
        return;
    case TAnswerOutcome::Next:
        if (!ShowFeedback(FRun->Test().Expressions(FRun->ExpressionNo() - 2)))
            ShowNextExpression();
        return;
    }
}

void TTestPage::ShowEnd(TTestEnd how) {
    if (how == TTestEnd::Finished) {
        const QChar blank = u' ';
        const int count = FRun->Test().Count();
        actNextExpression->setEnabled(false);
        edResult->setEnabled(false);
        pnTestResult->show();
        SetStatus(IntToStrGrouped(count, blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank) + QStringLiteral(" - TEST FINISHED"));
        actStopTest->setEnabled(false);
        pnTestNav->hide();
        UpdateExpressionClock();
        return;
    }
    if (how == TTestEnd::Stopped)
        UpdateExpressionClock();
    EndFeedback();
    actNextExpression->setEnabled(false);
    ShowExpressionText(FIdleExpressionText, false);
    edResult->setEnabled(false);
    actStopTest->setEnabled(false);
    pnTestResult->show();
}

void TTestPage::ShowEndStatus(TTestEnd how) {
    if (how == TTestEnd::TimeUp) {
        SetStatus(GetLangString(QStringLiteral("TimeIsUp"), QStringLiteral("Time is up!")));
        ShowCountdown();
    } else if (how == TTestEnd::Stopped) {
        SetStatus(GetLangString(QStringLiteral("TestStopped"), QStringLiteral("Test stopped!")));
    }
}

void TTestPage::AfterEnd() {
    tmTimeLimit->stop();
    UpdateExpressionClock();
}

bool TTestPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnTestBg && event->type() == QEvent::Resize) {
        const int navH = pnTestNav->isVisible() ? pnTestNav->height() : 0;
        pnTestNav->setGeometry(0, pnTestBg->height() - pnTestNav->height(), pnTestBg->width(),
                               pnTestNav->height());
        pnTestResult->setGeometry(0, 0, pnTestBg->width(), pnTestBg->height() - navH);
        CenterControls();
    } else if (watched == pnTestNav &&
               (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const int navH = event->type() == QEvent::Show ? pnTestNav->height() : 0;
        pnTestResult->setGeometry(0, 0, pnTestBg->width(), pnTestBg->height() - navH);
    }
    return QObject::eventFilter(watched, event);
}

void TTestPage::ApplyTexts() {
    FIdleExpressionText =
        u' ' + GetLangString(QStringLiteral("PressF9ToRun"), FIdleExpressionText).trimmed() + u' ';
    if (!Running())
        ShowExpressionText(FIdleExpressionText, false);
}

void TTestPage::ApplyNames() {
    edResult->setAccessibleName(LangText("AccAnswer", "Answer"));
    if (Running())
        ShowExpressionText(FRun->Expression().Expression, true);
}

void TTestPage::ApplyLooks(const TTestLook& look) {
    pnTestNav->SetColor(Rgb(look.Nav));
    pnTestBg->SetColor(Rgb(look.Background));
    pnTestResult->SetColor(Rgb(look.Results));
    SetPngLooks(btnStopTest, look.StopNext);
    btnStopTest->SetFocusRectColor(Rgb(look.StopNextFocusRect));
    btnStopTest->SetCaptionAlignment(Qt::AlignCenter);
    {
        QPalette pal = lblStatus->palette();
        pal.setColor(QPalette::WindowText, Rgb(look.Status));
        lblStatus->setPalette(pal);
        QFont f = lblStatus->font();
        f.setPixelSize(15);
        lblStatus->setFont(f);
        lblExpressionClock->setPalette(pal);
        QFont c = lblExpressionClock->font();
        c.setPixelSize(20);
        lblExpressionClock->setFont(c);
        // The time left stands out from the count beside it.
        pal.setColor(QPalette::WindowText, Rgb(look.Countdown));
        lblCountdown->setPalette(pal);
        f.setPixelSize(18);
        f.setBold(true);
        lblCountdown->setFont(f);
    }
    edResult->SetColor(Rgb(look.Answer.Color));
    edResult->SetTextColor(Rgb(look.Answer.Text));
    edResult->SetColorFocused(Rgb(look.Answer.Focused));
    edResult->SetTextColorFocused(Rgb(look.Answer.TextFocused));
    edResult->SetColorDisabled(Rgb(look.Answer.Disabled));
    edResult->SetBorderColor(Rgb(look.Answer.Border));
    edResult->setFixedHeight(70);
    // Two thirds of the design size still reads at a glance; smaller, a second line is the
    // better choice.
    lblExpression->SetMinFontPixelSize(24);
    lblExpression->SetGradient(Rgb(look.ExpressionFrom), Rgb(look.ExpressionTo));
    lblExpression->SetShadowColor(Rgb(look.ExpressionShadow));
    btnNextExpression->CopyAppearanceFrom(*btnStopTest);
    FFeedbackRight = Rgb(look.FeedbackRight);
    FFeedbackWrong = Rgb(look.FeedbackWrong);
}

void TTestPage::PrepareLooks(const TDesignFonts& fonts) {
    SetFontFamily(lblExpression, fonts.Expression);
    SetFontFamily(edResult, fonts.Expression);
    lblStatus->clear();
    lblExpression->SetCaptionAndShadow(FIdleExpressionText);
    btnStopTest->SetFontNameAndSize(fonts.Window, 12);
    btnNextExpression->CopyAppearanceFrom(*btnStopTest);
    edResult->clear();
}

void TTestPage::Build(QWidget* sheet) {
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    pnTestBg = new TZqpPanel(sheet);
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
}

QString TTestPage::ProgressText() const {
    const QChar blank = u' ';
    const QString no = IntToStrGrouped(FRun->ExpressionNo(), blank);
    // A timed test has no last expression to count towards.
    if (FRun->TimeLimitMs() > 0)
        return no;
    return no + QStringLiteral(" / ") + IntToStrGrouped(FRun->Test().Count(), blank);
}

void TTestPage::UpdateExpressionClock() {
    const bool on = Running() && FShowExpressionClock();
    if (!on) {
        if (tmExpressionClock)
            tmExpressionClock->stop();
        lblExpressionClock->hide();
        return;
    }
    if (!tmExpressionClock) {
        tmExpressionClock = new QTimer(this);
        tmExpressionClock->setObjectName(QStringLiteral("tmExpressionClock"));
        // A tenth of a second is shown: four ticks a second keep it moving without a load.
        tmExpressionClock->setInterval(250);
        connect(tmExpressionClock, &QTimer::timeout, this, &TTestPage::ShowExpressionClockTime);
    }
    ShowExpressionClockTime();
    lblExpressionClock->show();
    lblExpressionClock->raise();
    tmExpressionClock->start();
}

void TTestPage::ShowExpressionClockTime() {
    if (!Running()) {
        UpdateExpressionClock();
        return;
    }
    const std::int64_t ms = FRun->ShownMs();
    // Tenths of a second, cut rather than rounded: the clock never runs ahead of the time.
    const QString seconds = QString::number(ms / 1000) + u'.' + QString::number(ms / 100 % 10);
    lblExpressionClock->setText(
        GetLangText(QStringLiteral("ExpressionClock"), QStringLiteral("%s s"), {seconds}));
    lblExpressionClock->adjustSize();
    PlaceExpressionClock();
}

void TTestPage::PlaceExpressionClock() {
    const int margin = 12;
    lblExpressionClock->move(pnTestBg->width() - lblExpressionClock->width() - margin, margin);
}

void TTestPage::CenterExpressionLabel() {
    // A page not yet laid out has a made-up size: fitting the text to it would try one font
    // size after another for nothing. Its first real size comes with a resize event.
    if (!pnTestBg->testAttribute(Qt::WA_Resized))
        return;
    // Laid out, the page is about to be shown: it needs its large fonts from now on.
    ApplyTestPageFonts();
    // The label never grows past the page: a long expression is drawn smaller or on two lines.
    // Its bottom edge stays put, so that a second line never runs into the answer box.
    lblExpression->SetMaxWidth(pnTestBg->width() - 2 * kExpressionSideMargin);
    const int v = AnswerTop();
    lblExpression->move(pnTestBg->width() / 2 - lblExpression->width() / 2,
                        v - lblExpression->height() - 20);
}

int TTestPage::AnswerTop() const {
    const int room = pnTestBg->height() - (pnTestNav->isVisible() ? pnTestNav->height() : 0);
    // Mid-page, or higher where a large answer box would reach into the bar below it.
    return std::max(0, std::min(room / 2, room - edResult->height() - kAnswerBottomGap));
}

void TTestPage::CenterControls() {
    const int v = AnswerTop();
    CenterExpressionLabel();
    const int w = std::max(pnTestBg->window()->width() - 200, 50);
    edResult->setGeometry(pnTestBg->width() / 2 - w / 2, v, w, edResult->height());
    PlaceExpressionClock();
}

void TTestPage::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TTestPage::FlashAnswerBox() {
    if (FFlashing)
        return;
    FFlashing = true;
    const auto guard = qScopeGuard([this] { FFlashing = false; });
    const QColor old = edResult->Color();
    edResult->SetColor(FFeedbackWrong);
    Dialogs().Beep();
    QPointer<TTestPage> self(this);
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        if (!self)
            return;
        edResult->setVisible(!edResult->isVisible());
        QDeadlineTimer wait(125);
        while (!wait.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, int(wait.remainingTime()));
            if (!self)
                return;
        }
    }
    edResult->show();
    edResult->SetColor(old);
    // A Stop test that arrived during the flash has disabled the box: leave it so.
    if (Running() && edResult->isEnabled())
        edResult->setFocus();
}

void TTestPage::ShowNextExpression() {
    ShowExpressionText(FRun->Expression().Expression, true);
    if (lblExpressionClock->isVisible())
        ShowExpressionClockTime();
    edResult->clear();
    edResult->setFocus();
    // The box keeps the focus, so a screen reader would not notice the new expression.
    ZQAnnounce(edResult, edResult->accessibleDescription());
    SetStatus(ProgressText());
    actNextExpression->setEnabled(true);
}

bool TTestPage::ShowFeedback(const TNumoraExpression& answered) {
    if (!FInstantFeedback())
        return false;
    // The moment belongs to no expression: neither times nor the limit run on.
    FRun->HoldClock();
    FFeedbackShown = true;
    const bool right = TNumoraTest::IsCorrect(answered);
    FFeedbackOldColor = edResult->Color();
    FFeedbackOldFocused = edResult->ColorFocused();
    const QColor flash = right ? FFeedbackRight : FFeedbackWrong;
    edResult->SetColor(flash);
    edResult->SetColorFocused(flash);
    edResult->setReadOnly(true);
    actNextExpression->setEnabled(false);
    if (!right)
        ShowExpressionText(answered.Expression + QStringLiteral(" = ") + ValidResultStr(answered),
                           false);
    ZQAnnounce(edResult, right ? LangText("AccRight", "right") : SpokenFeedbackWrong(answered));
    // A wrong answer stays long enough to read the right result.
    tmFeedback->start(right ? 300 : 1000);
    return true;
}

void TTestPage::EndFeedback() {
    tmFeedback->stop();
    if (!FFeedbackShown)
        return;
    FFeedbackShown = false;
    edResult->SetColor(FFeedbackOldColor);
    edResult->SetColorFocused(FFeedbackOldFocused);
    edResult->setReadOnly(false);
}

void TTestPage::FeedbackTimer() {
    EndFeedback();
    if (!Running())
        return;
    ShowNextExpression();
    FRun->RestartClock();
}

void TTestPage::TimeLimitTimer() {
    if (!Running()) {
        tmTimeLimit->stop();
        return;
    }
    if (FRun->TimeUp()) {
        FRun->EndIfTimeUp();
        emit ended(TTestEnd::TimeUp);
        return;
    }
    ShowCountdown();
}

void TTestPage::ShowCountdown() {
    // Whole seconds rounded up: "0:00" only once the time is up.
    const std::int64_t seconds = (FRun->RemainingMs() + 999) / 1000;
    const QString time =
        QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    lblCountdown->setText(
        GetLangText(QStringLiteral("TimeLeft"), QStringLiteral("Time left: %s"), {time}));
}

void TTestPage::ApplyTestPageFonts() {
    // Each size is a font of its own to load and measure with: the Settings page, shown
    // first, does without them.
    if (FTestPageFontsApplied)
        return;
    FTestPageFontsApplied = true;
    QFont f = edResult->font();
    f.setPixelSize(45);
    SetDesignFont(edResult, f);
    QFont g = lblExpression->font();
    g.setPixelSize(36);
    SetDesignFont(lblExpression, g);
}

QString TTestPage::SpokenFeedbackWrong(const TNumoraExpression& answered) {
    const TSpokenWords words = SpokenWordsOfLanguage();
    return RegisteredText("AccFeedbackWrong"_L1,
                          {SpokenExpression(answered.Expression, words),
                           SpokenExpression(ValidResultStr(answered), words)});
}

void TTestPage::ShowExpressionText(const QString& text, bool expression) {
    // The label's name changes once with each expression, which a screen reader announces;
    // the answer box, which has the focus, carries it as its description. Named before the
    // caption changes, an expression is never announced as drawn ("12 * (-5)").
    const QString spoken = expression ? SpokenExpression(text, SpokenWordsOfLanguage()) : QString();
    if (expression)
        lblExpression->setAccessibleName(spoken);
    lblExpression->SetCaptionAndShadow(text);
    CenterExpressionLabel();
    if (!expression)
        lblExpression->setAccessibleName(QString());
    edResult->setAccessibleDescription(spoken);
}

QMenu* TTestPage::CreateAnswerBoxMenu() {
    auto* menu = new QMenu(pnTestBg->window());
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
    if (FMenuStyler)
        FMenuStyler->Apply(menu, FMenuFont);
    return menu;
}
