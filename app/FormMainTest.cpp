// Test parameters, their validation and the run of one test.
#include "FormMain.h"
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "HistoryWriter.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQLabel.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>

// Builds the parameters from the controls as they are now. Optional rows, from FixedRows on, also
// record their check box, while fixed rows keep the Active and Enabled that TTestParams gives
// them. The seed comes from FSeed, not from a control.
TTestParams TFormMain::Params() const {
    TTestParams p;
    p.Count = spedCalculations->Value();
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        TOperandRow& row = p.Rows[i];
        row.Min = spedMin[i]->Value();
        row.Max = spedMax[i]->Value();
        // Active is the tick itself and Enabled is whether the box can be used at all, so a ticked
        // but disabled row can be told apart.
        if (i >= TTestParams::FixedRows) {
            row.Active = chNumber[i]->isChecked();
            row.Enabled = chNumber[i]->isEnabled();
        }
    }
    p.Kind = SelectedTestKind();
    p.Seed = FSeed;
    p.TimeLimit = cbTimeLimit->currentData().toInt();
    return p;
}

// The reverse of Params: rows, count, seed and time limit are written back to the controls. The
// kind radio is only set when params.Kind holds a value; otherwise the current choice stays.
void TFormMain::ShowParams(const TTestParams& params) {
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        if (i >= TTestParams::FixedRows)
            chNumber[i]->setChecked(params.Rows[i].Active);
        spedMin[i]->SetValue(params.Rows[i].Min);
        spedMax[i]->SetValue(params.Rows[i].Max);
    }
    spedCalculations->SetValue(params.Count);
    FSeed = params.Seed;
    // This also enables or disables spedCalculations to match the limit, as InitControls does.
    FillTimeLimitCombo(params.TimeLimit);
    if (params.Kind)
        FKindRadios[*params.Kind]->setChecked(true);
}

// FUpdatingControls stays raised only for this call; the scope guard lowers it even if a step
// throws.
void TFormMain::InitControls() {
    FUpdatingControls = true;
    const auto guard = qScopeGuard([this] { FUpdatingControls = false; });
    for (int i = TTestParams::FixedRows; i < TTestParams::RowCount; ++i) {
        const bool on = chNumber[i]->isChecked();
        spedMin[i]->setEnabled(on);
        spedMax[i]->setEnabled(on);
    }
    // A count of expressions only makes sense without a time limit (item data 0), because a timed
    // test runs until the time is up.
    spedCalculations->setEnabled(cbTimeLimit->currentData().toInt() == 0);
}

// Fills the limit box with the fixed choices plus the asked value, and selects it. For example,
// seconds 90 gives 0, 60, 120, 300, 90, shown as Off, 1 min, 2 min, 5 min and "90 s", with index 4
// selected.
void TFormMain::FillTimeLimitCombo(int seconds) {
    QList<int> choices{0, 60, 120, 300};
    // A file may ask for any number of seconds: it is shown as it is.
    if (!choices.contains(seconds))
        choices.append(seconds);
    // Blocks the box's signals, so clearing and refilling it fires no change handlers while it is
    // half built.
    const QSignalBlocker block(cbTimeLimit);
    cbTimeLimit->clear();
    for (int s : choices) {
        QString text;
        if (s == 0)
            text = GetLangString(QStringLiteral("TimeLimitOff"), QStringLiteral("Off"));
        else if (s % 60 == 0)
            text = GetLangText(QStringLiteral("TimeLimitMinutes"), QStringLiteral("%s min"),
                               {QString::number(s / 60)});
        else
            text = GetLangText(QStringLiteral("TimeLimitSeconds"), QStringLiteral("%s s"),
                               {QString::number(s)});
        cbTimeLimit->addItem(text, s);
    }
    // indexOf always finds seconds, because any value not in the list was appended above.
    cbTimeLimit->setCurrentIndex(int(choices.indexOf(seconds)));
    // The null check matters because spedCalculations may not exist yet when this runs.
    if (spedCalculations)
        spedCalculations->setEnabled(seconds == 0);
}

// Collects one message per row whose minimum exceeds its maximum, and returns true only when there
// are none. For row index 2 the key is "MinGreaterThanMax_3" and the default text says "3rd".
bool TFormMain::CheckTestParams(QString& msg) const {
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    msg.clear();
    for (int row : Params().WrongRows()) {
        const QString key = QStringLiteral("MinGreaterThanMax_%1").arg(row + 1);
        const QString def = QStringLiteral("The minimum value of the %1 number is greater "
                                           "than the maximum value!")
                                .arg(QLatin1StringView(ordinals[row]));
        // Each message is preceded by CRLF, and trimmed() then drops the leading one.
        msg += QStringLiteral("\r\n") + GetLangString(key, def);
    }
    msg = msg.trimmed();
    return msg.isEmpty();
}

// Any running test is stopped first, through the Stop action, so the new one starts from an ended
// state.
void TFormMain::actRunTestExecute() {
    actStopTest->trigger();
    QString msg;
    if (!CheckTestParams(msg)) {
        Dialogs().ErrorBox(this, msg,
                           GetLangString(QStringLiteral("IncorrectTestSettings"),
                                         QStringLiteral("Error - Incorrect test settings")));
        return;
    }
    // With no kind selected, nothing runs and the user is asked to choose one.
    if (const std::optional<TTestType> kind = SelectedTestKind())
        ExecuteKindAction(*kind);
    else
        Dialogs().MessageDlg(
            this,
            GetLangString(QStringLiteral("SelectTest"),
                          QStringLiteral("Please select a test type and try again")),
            AppParams.AppFullName);
}

// Does nothing while a test runs. Otherwise it sets the title to the kind's name, then creates and
// begins the test.
void TFormMain::actRunKindTestExecute(TTestType kind) {
    if (TestRunning())
        return;
    // A test started this way is new, not a retry, so it points at no earlier test.
    FRetryOfTicket.reset();
    const TTestKind& k = KindOf(kind);
    const QString title =
        GetLangString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleDefault));
    setWindowTitle(AppParams.AppFullName + QStringLiteral(" - ") + title);
    if (CreateTest(kind))
        BeginTest();
}

int TFormMain::ExpressionCountFromBox() const {
    return Params().ExpressionCount();
}

QList<TNumoraGeneratorNumberDef> TFormMain::NumberDefs() const {
    return Params().NumberDefs();
}

// Creates FRun on first use, then builds the test. Before building, it refuses a division whose
// divisor range is only 0.
bool TFormMain::CreateTest(TTestType kind) {
    if (!FRun)
        FRun = std::make_unique<TTestRun>();
    const TTestParams params = Params();
    // A divisor drawn from a range of only 0 makes every division impossible: say which.
    if (KindOf(kind).Operator == '/') {
        // Rows from index 1 on are checked, and row 0 is skipped. A row counts when it is fixed,
        // or when it is both enabled and ticked; an unticked optional row cannot draw a zero.
        for (int i = 1; i < TTestParams::RowCount; ++i) {
            const TOperandRow& r = params.Rows[size_t(i)];
            if ((i < TTestParams::FixedRows || (r.Enabled && r.Active)) && r.Min == 0 &&
                r.Max == 0) {
                // Row 1 has a plain label rather than a check box, so its name is taken from
                // lblNumber2. For example, a second row with Min 0 and Max 0 names that label.
                Dialogs().MessageDlg(
                    this,
                    GetLangText(QStringLiteral("DivisorOnlyZero"),
                                BuiltInText(QLatin1StringView("DivisorOnlyZero")),
                                {i == 1 ? lblNumber2->text() : chNumber[i]->Caption()}),
                    AppParams.AppFullName);
                // The grid still shows the previous run, which this failed attempt no longer
                // matches.
                actRetryMistakes->setEnabled(false);
                actRepeatTest->setEnabled(false);
                return false;
            }
        }
    }
    if (!FRun->Create(kind, params)) {
        Dialogs().MessageDlg(
            this,
            GetLangString(
                QStringLiteral("CannotCreateTest"),
                QStringLiteral("Can not create numora test. Try to change some settings.")),
            AppParams.AppFullName);
        // The results on screen are no longer the run's.
        actRetryMistakes->setEnabled(false);
        actRepeatTest->setEnabled(false);
        return false;
    }
    return true;
}

// Shows "number / count" for a counted test and the number alone for a timed one, with a blank as
// the separator between digit groups.
QString TFormMain::ProgressText() const {
    const QChar blank = u' ';
    const QString no = IntToStrGrouped(FRun->ExpressionNo(), blank);
    // A timed test has no last expression to count towards.
    if (FRun->TimeLimitMs() > 0)
        return no;
    return no + QStringLiteral(" / ") + IntToStrGrouped(FRun->Test().Count(), blank);
}

// Resets the screen for the test's first expression and then starts the run. EndFeedback clears
// any colour left from a feedback flash of the last test.
void TFormMain::BeginTest() {
    const TNumoraTest& test = FRun->Test();
    EndFeedback();
    actRetryMistakes->setEnabled(false);
    actRepeatTest->setEnabled(false);
    DisplayExpression(test.Expressions(0));
    edResult->clear();
    actNextExpression->setEnabled(true);
    actStopTest->setEnabled(true);
    edResult->setEnabled(true);
    pnTestResult->hide();
    lblNewBest->hide();
    actOpenReport->setEnabled(false);
    pcMain->SetActivePage(sheetTest);
    edResult->setFocus();
    pnTestNav->show();
    // Started while the window is created (a test file with Autostart): the user sees the
    // first expression only when the window is shown.
    FStartLogOnShow = !FShownOnce;
    // An auto-started test: the history is opened now, not at its first store, so that what
    // it finds is known by the end of the test.
    if (FStartLogOnShow)
        HistoryWriter().Open();
    // SetStatus comes after Begin because ProgressText reads the run's expression number.
    FRun->Begin();
    SetStatus(ProgressText());
    const bool timed = FRun->TimeLimitMs() > 0;
    lblCountdown->setVisible(timed);
    if (timed) {
        // The countdown is drawn at once, so it does not wait for the first tick of tmTimeLimit.
        ShowCountdown();
        tmTimeLimit->start();
    } else {
        tmTimeLimit->stop();
    }
    UpdateExpressionClock();
}

// Shows and ticks the clock only while a test runs with the option ticked; otherwise it stops the
// timer and hides the label. The timer is created on first need, with the form as its parent.
void TFormMain::UpdateExpressionClock() {
    const bool on = TestRunning() && chShowExpressionClock->isChecked();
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
        connect(tmExpressionClock, &QTimer::timeout, this, [this] { ShowExpressionClockTime(); });
    }
    ShowExpressionClockTime();
    lblExpressionClock->show();
    lblExpressionClock->raise();
    tmExpressionClock->start();
}

// If the test has ended since the last tick, this hands back to UpdateExpressionClock, which stops
// the timer.
void TFormMain::ShowExpressionClockTime() {
    if (!TestRunning()) {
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

// Keeps the clock 12 px from the top and right edges. It is called after each text change, because
// adjustSize alters the label's width.
void TFormMain::PlaceExpressionClock() {
    const int margin = 12;
    lblExpressionClock->move(pnTestBg->width() - lblExpressionClock->width() - margin, margin);
}

void TFormMain::DisplayExpression(const TNumoraExpression& e) {
    ShowExpressionText(e.Expression, true);
}

void TFormMain::CenterExpressionLabel() {
    // A page not yet laid out has a made-up size: fitting the text to it would try one font
    // size after another for nothing. Its first real size comes with a resize event.
    if (!pnTestBg->testAttribute(Qt::WA_Resized))
        return;
    // Laid out, the page is about to be shown: it needs its large fonts from now on.
    ApplyTestPageFonts();
    // The label never grows past the page: a long expression is drawn smaller or on two lines.
    // Its bottom edge stays put, so that a second line never runs into the answer box.
    lblExpression->SetMaxWidth(pnTestBg->width() - 2 * kExpressionSideMargin);
    // v is the middle of the page's height above the nav panel. The label ends 20 px above it, and
    // the answer box starts at v.
    const int v = (pnTestBg->height() - (pnTestNav->isVisible() ? pnTestNav->height() : 0)) / 2;
    lblExpression->move(pnTestBg->width() / 2 - lblExpression->width() / 2,
                        v - lblExpression->height() - 20);
}

// The answer box is the form's width less 200, but at least 50, centred with its top at v. For
// example, a form 800 wide gives a box 600 wide.
void TFormMain::CenterTestControls() {
    const int v = (pnTestBg->height() - (pnTestNav->isVisible() ? pnTestNav->height() : 0)) / 2;
    CenterExpressionLabel();
    const int w = std::max(width() - 200, 50);
    edResult->setGeometry(pnTestBg->width() / 2 - w / 2, v, w, edResult->height());
    PlaceExpressionClock();
}

void TFormMain::SetStatus(const QString& text) {
    // repaint() draws the text at once, without waiting for the event loop.
    lblStatus->setText(text);
    lblStatus->repaint();
}

// Beeps and blinks the answer box red three times, about 125 ms each, then restores its colour and
// visibility. Events keep being processed throughout, so FFlashing blocks re-entry, and
// actNextExpressionExecute also checks it.
void TFormMain::FlashAnswerBox() {
    if (FFlashing)
        return;
    FFlashing = true;
    const auto guard = qScopeGuard([this] { FFlashing = false; });
    const QColor old = edResult->Color();
    edResult->SetColor(QColor(0xB2, 0x22, 0x22));
    Dialogs().Beep();
    // The nested event processing may close and destroy the form; the QPointer detects that, and
    // the loop stops before touching members.
    QPointer<TFormMain> self(this);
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
    // Three toggles leave the box hidden, so it is shown again explicitly.
    edResult->show();
    edResult->SetColor(old);
    // A Stop test that arrived during the flash has disabled the box: leave it so.
    if (TestRunning() && edResult->isEnabled())
        edResult->setFocus();
}

void TFormMain::RecordAnswer(const QString& typed) {
    const QChar blank = u' ';
    // The count is read before Answer changes the run's state.
    const int count = FRun->Test().Count();
    switch (FRun->Answer(typed)) {
    case TAnswerOutcome::Ignored:
        return;
    case TAnswerOutcome::Empty:
        FlashAnswerBox();
        return;
    case TAnswerOutcome::Invalid:
        // Shown by the error dispatcher; the answer stays in the box to be mended.
        throw EConvertError(QStringLiteral("Invalid integer"));
    case TAnswerOutcome::TimeUp:
        EndTimedTest();
        return;
    case TAnswerOutcome::Finished:
        actNextExpression->setEnabled(false);
        edResult->setEnabled(false);
        pnTestResult->show();
        // A finished test shows count / count, for example "20 / 20 - TEST FINISHED".
        SetStatus(IntToStrGrouped(count, blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank) + QStringLiteral(" - TEST FINISHED"));
        actStopTest->setEnabled(false);
        pnTestNav->hide();
        UpdateExpressionClock();
        // The grid is filled before the test is stored and before FocusResults puts the current
        // cell in its first row.
        DisplayResult();
        StoreShownTest(false);
        FocusResults();
        AfterTestEnded();
        return;
    case TAnswerOutcome::Next:
        // ExpressionNo counts from 1 and has already moved to the next expression, so subtracting
        // 2 gives the 0-based index of the one just answered; after the 3rd, ExpressionNo is 4 and
        // the index is 2. With feedback off, the next expression is shown at once.
        if (!ShowFeedback(FRun->Test().Expressions(FRun->ExpressionNo() - 2)))
            ShowNextExpression();
        return;
    }
}

void TFormMain::ShowNextExpression() {
    DisplayExpression(FRun->Expression());
    if (lblExpressionClock->isVisible())
        ShowExpressionClockTime();
    edResult->clear();
    edResult->setFocus();
    SetStatus(ProgressText());
    actNextExpression->setEnabled(true);
}

// Returns false when instant feedback is off, so the caller moves on directly. Otherwise it
// colours the box green or red, and tmFeedbackTimer later moves on.
bool TFormMain::ShowFeedback(const TNumoraExpression& answered) {
    if (!chInstantFeedback->isChecked())
        return false;
    // The moment belongs to no expression: neither times nor the limit run on.
    FRun->HoldClock();
    FFeedbackShown = true;
    const bool right = TNumoraTest::IsCorrect(answered);
    // Both colours are saved so that EndFeedback can restore them exactly.
    FFeedbackOldColor = edResult->Color();
    FFeedbackOldFocused = edResult->ColorFocused();
    const QColor flash = right ? QColor(0x2F, 0x8F, 0x5B) : QColor(0xB2, 0x22, 0x22);
    edResult->SetColor(flash);
    edResult->SetColorFocused(flash);
    // The read-only box and the disabled Next action keep a new answer out during the flash, and
    // actNextExpressionExecute checks FFeedbackShown as well.
    edResult->setReadOnly(true);
    actNextExpression->setEnabled(false);
    if (!right)
        ShowExpressionText(answered.Expression + QStringLiteral(" = ") + ValidResultStr(answered),
                           false);
    // A wrong answer stays long enough to read the right result.
    tmFeedback->start(right ? 300 : 1000);
    return true;
}

// The timer is stopped whatever the state, but colours are only restored if feedback was shown, so
// calling this twice does no harm.
void TFormMain::EndFeedback() {
    tmFeedback->stop();
    if (!FFeedbackShown)
        return;
    FFeedbackShown = false;
    edResult->SetColor(FFeedbackOldColor);
    edResult->SetColorFocused(FFeedbackOldFocused);
    edResult->setReadOnly(false);
}

void TFormMain::tmFeedbackTimer() {
    EndFeedback();
    if (!TestRunning())
        return;
    // The next expression is on screen before RestartClock ends the hold that ShowFeedback set, so
    // its time starts when it appears.
    ShowNextExpression();
    FRun->RestartClock();
}

// Each tick either ends the test because its time is up, or redraws the countdown. The timer stops
// itself once no test runs.
void TFormMain::tmTimeLimitTimer() {
    if (!TestRunning()) {
        tmTimeLimit->stop();
        return;
    }
    if (FRun->TimeUp()) {
        FRun->EndIfTimeUp();
        EndTimedTest();
        return;
    }
    ShowCountdown();
}

void TFormMain::ShowCountdown() {
    // Whole seconds rounded up: "0:00" only once the time is up.
    const std::int64_t seconds = (FRun->RemainingMs() + 999) / 1000;
    const QString time =
        QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    lblCountdown->setText(
        GetLangText(QStringLiteral("TimeLeft"), QStringLiteral("Time left: %s"), {time}));
}

// Shared by Stop and time up; stopped is passed on to StoreShownTest. The idle text replaces the
// expression, and the results are shown, stored and focused.
void TFormMain::ShowEndedTest(bool stopped) {
    EndFeedback();
    actNextExpression->setEnabled(false);
    ShowExpressionText(FIdleExpressionText, false);
    edResult->setEnabled(false);
    actStopTest->setEnabled(false);
    pnTestResult->show();
    DisplayResult();
    StoreShownTest(stopped);
    FocusResults();
}

void TFormMain::EndTimedTest() {
    // It ended by itself: a finished test, however many were answered.
    ShowEndedTest(false);
    SetStatus(GetLangString(QStringLiteral("TimeIsUp"), QStringLiteral("Time is up!")));
    ShowCountdown();
    AfterTestEnded();
}

// Stops the limit timer and the clock, and enables Retry only if some expression is not correct
// and Repeat only if the test has any expressions.
void TFormMain::AfterTestEnded() {
    tmTimeLimit->stop();
    UpdateExpressionClock();
    const TNumoraTest& test = FRun->Test();
    bool mistakes = false;
    // The loop ends at the first incorrect expression.
    for (int i = 0; i < test.Count() && !mistakes; ++i)
        mistakes = !TNumoraTest::IsCorrect(test.Expressions(i));
    actRetryMistakes->setEnabled(mistakes);
    actRepeatTest->setEnabled(test.Count() > 0);
    ShowDeferredNotices();
}

// Runs a given list with the last run's kind and parameters, but with no time limit. The window
// title is set again for that kind.
void TFormMain::RunExpressions(const QList<TNumoraExpression>& expressions) {
    const TTestType kind = FRun->Kind();
    TTestParams params = FRun->Params();
    // A fixed list: a limit would cut it short.
    params.TimeLimit = 0;
    const TTestKind& k = KindOf(kind);
    setWindowTitle(AppParams.AppFullName + QStringLiteral(" - ") +
                   GetLangString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleDefault)));
    // Cleared here, so a retry must set it again after this call.
    FRetryOfTicket.reset();
    if (FRun->CreateFrom(kind, params, expressions))
        BeginTest();
}

// Gathers the expressions that are not correct and runs only those. It does nothing while a test
// runs or when every expression was correct.
void TFormMain::actRetryMistakesExecute() {
    if (!FRun || TestRunning())
        return;
    QList<TNumoraExpression> mistakes;
    const TNumoraTest& test = FRun->Test();
    for (int i = 0; i < test.Count(); ++i)
        if (!TNumoraTest::IsCorrect(test.Expressions(i)))
            mistakes.append(test.Expressions(i));
    if (mistakes.isEmpty())
        return;
    // The test on screen, as it was handed to the history (nothing when it was not kept).
    const std::optional<quint64> retried = FShownTicket;
    RunExpressions(mistakes);
    // Assigned after RunExpressions, which resets it, and taken from FShownTicket before the new
    // run replaces what is on screen.
    FRetryOfTicket = retried;
}

// Runs every expression of the last test again, in the same order.
void TFormMain::actRepeatTestExecute() {
    if (!FRun || TestRunning() || FRun->Test().Count() == 0)
        return;
    QList<TNumoraExpression> all;
    const TNumoraTest& test = FRun->Test();
    for (int i = 0; i < test.Count(); ++i)
        all.append(test.Expressions(i));
    RunExpressions(all);
}

void TFormMain::actNextExpressionExecute() {
    // Ignored during a flash or a feedback pause, since both are still showing the previous
    // answer.
    if (!FRun || FFlashing || FFeedbackShown)
        return;
    RecordAnswer(edResult->text());
}

void TFormMain::actStopTestExecute() {
    // The run is stopped first, so TestRunning is false when UpdateExpressionClock hides the
    // clock.
    FRun->Stop();
    UpdateExpressionClock();
    ShowEndedTest(true);
    SetStatus(GetLangString(QStringLiteral("TestStopped"), QStringLiteral("Test stopped!")));
    AfterTestEnded();
}

// Fully redraws the parameter panels and spin boxes, then stops its own timer, so each start gives
// a single pass.
void TFormMain::tmRepaintTimer() {
    for (TZqpSimplePanel* p : pnNumber)
        p->repaint();
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        spedMin[i]->FullRedraw();
        spedMax[i]->FullRedraw();
    }
    spedCalculations->FullRedraw();
    tmRepaint->stop();
}
