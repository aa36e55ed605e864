// Test parameters, their validation and the run of one test.
#include "FormMain.h"
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatSpinEditUnit.h"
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
#include <QTimer>

TTestParams TFormMain::Params() const {
    TTestParams p;
    p.Count = spedCalculations->Value();
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        TOperandRow& row = p.Rows[i];
        row.Min = spedMin[i]->Value();
        row.Max = spedMax[i]->Value();
        if (i >= TTestParams::FixedRows) {
            row.Active = chNumber[i]->isChecked();
            row.Enabled = chNumber[i]->isEnabled();
        }
    }
    p.Kind = SelectedTestKind();
    p.Seed = FSeed;
    return p;
}

void TFormMain::ShowParams(const TTestParams& params) {
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        if (i >= TTestParams::FixedRows)
            chNumber[i]->setChecked(params.Rows[i].Active);
        spedMin[i]->SetValue(params.Rows[i].Min);
        spedMax[i]->SetValue(params.Rows[i].Max);
    }
    spedCalculations->SetValue(params.Count);
    FSeed = params.Seed;
    if (params.Kind)
        FKindRadios[*params.Kind]->setChecked(true);
}

void TFormMain::InitControls() {
    FUpdatingControls = true;
    const auto guard = qScopeGuard([this] { FUpdatingControls = false; });
    for (int i = TTestParams::FixedRows; i < TTestParams::RowCount; ++i) {
        const bool on = chNumber[i]->isChecked();
        spedMin[i]->setEnabled(on);
        spedMax[i]->setEnabled(on);
    }
}

bool TFormMain::CheckTestParams(QString& msg) const {
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    msg.clear();
    for (int row : Params().WrongRows()) {
        const QString key = QStringLiteral("MinGreaterThanMax_%1").arg(row + 1);
        const QString def = QStringLiteral("The minimum value of the %1 number is greater "
                                           "than the maximum value!")
                                .arg(QLatin1StringView(ordinals[row]));
        msg += QStringLiteral("\r\n") + GetLangString(key, def);
    }
    msg = msg.trimmed();
    return msg.isEmpty();
}

void TFormMain::actRunTestExecute() {
    actStopTest->trigger();
    QString msg;
    if (!CheckTestParams(msg)) {
        Dialogs().ErrorBox(this, msg,
                           GetLangString(QStringLiteral("IncorrectTestSettings"),
                                         QStringLiteral("Error - Incorrect test settings")));
        return;
    }
    if (const std::optional<TTestType> kind = SelectedTestKind())
        ExecuteKindAction(*kind);
    else
        Dialogs().MessageDlg(
            this,
            GetLangString(QStringLiteral("SelectTest"),
                          QStringLiteral("Please select a test type and try again")),
            AppParams.AppFullName);
}

void TFormMain::actRunKindTestExecute(TTestType kind) {
    if (TestRunning())
        return;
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

bool TFormMain::CreateTest(TTestType kind) {
    if (!FRun)
        FRun = std::make_unique<TTestRun>();
    if (!FRun->Create(kind, Params())) {
        Dialogs().MessageDlg(
            this,
            GetLangString(
                QStringLiteral("CannotCreateTest"),
                QStringLiteral("Can not create numora test. Try to change some settings.")),
            AppParams.AppFullName);
        return false;
    }
    return true;
}

void TFormMain::BeginTest() {
    const TNumoraTest& test = FRun->Test();
    DisplayExpression(test.Expressions(0));
    edResult->clear();
    actNextExpression->setEnabled(true);
    actStopTest->setEnabled(true);
    edResult->setEnabled(true);
    pnTestResult->hide();
    lblNewBest->hide();
    actOpenReport->setEnabled(false);
    pcMain->SetActivePage(sheetTest);
    SetStatus(QStringLiteral("1 / ") + IntToStrGrouped(test.Count(), u' '));
    edResult->setFocus();
    pnTestNav->show();
    // Started while the window is created (a test file with Autostart): the user sees the
    // first expression only when the window is shown.
    FStartLogOnShow = !FShownOnce;
    FRun->Begin();
    UpdateExpressionClock();
}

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
    // The label never grows past the page: a long expression is drawn smaller or on two lines.
    // Its bottom edge stays put, so that a second line never runs into the answer box.
    lblExpression->SetMaxWidth(pnTestBg->width() - 2 * kExpressionSideMargin);
    const int v = (pnTestBg->height() - (pnTestNav->isVisible() ? pnTestNav->height() : 0)) / 2;
    lblExpression->move(pnTestBg->width() / 2 - lblExpression->width() / 2,
                        v - lblExpression->height() - 20);
}

void TFormMain::CenterTestControls() {
    const int v = (pnTestBg->height() - (pnTestNav->isVisible() ? pnTestNav->height() : 0)) / 2;
    CenterExpressionLabel();
    const int w = std::max(width() - 200, 50);
    edResult->setGeometry(pnTestBg->width() / 2 - w / 2, v, w, edResult->height());
    PlaceExpressionClock();
}

void TFormMain::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->repaint();
}

void TFormMain::FlashAnswerBox() {
    if (FFlashing)
        return;
    FFlashing = true;
    const auto guard = qScopeGuard([this] { FFlashing = false; });
    const QColor old = edResult->Color();
    edResult->SetColor(QColor(0xB2, 0x22, 0x22));
    Dialogs().Beep();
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
    edResult->show();
    edResult->SetColor(old);
    // A Stop test that arrived during the flash has disabled the box: leave it so.
    if (TestRunning() && edResult->isEnabled())
        edResult->setFocus();
}

void TFormMain::RecordAnswer(const QString& typed) {
    const QChar blank = u' ';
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
    case TAnswerOutcome::Finished:
        actNextExpression->setEnabled(false);
        edResult->setEnabled(false);
        pnTestResult->show();
        SetStatus(IntToStrGrouped(count, blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank) + QStringLiteral(" - TEST FINISHED"));
        actStopTest->setEnabled(false);
        pnTestNav->hide();
        UpdateExpressionClock();
        DisplayResult();
        StoreShownTest(false);
        FocusResults();
        return;
    case TAnswerOutcome::Next:
        DisplayExpression(FRun->Expression());
        if (lblExpressionClock->isVisible())
            ShowExpressionClockTime();
        edResult->clear();
        edResult->setFocus();
        SetStatus(IntToStrGrouped(FRun->ExpressionNo(), blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank));
        actNextExpression->setEnabled(true);
        return;
    }
}

void TFormMain::actNextExpressionExecute() {
    if (!FRun || FFlashing)
        return;
    RecordAnswer(edResult->text());
}

void TFormMain::actStopTestExecute() {
    FRun->Stop();
    UpdateExpressionClock();
    actNextExpression->setEnabled(false);
    ShowExpressionText(FIdleExpressionText, false);
    edResult->setEnabled(false);
    actStopTest->setEnabled(false);
    pnTestResult->show();
    DisplayResult();
    StoreShownTest(true);
    FocusResults();
    SetStatus(GetLangString(QStringLiteral("TestStopped"), QStringLiteral("Test stopped!")));
}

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
