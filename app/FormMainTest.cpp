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

void TFormMain::InitControls() {
    FUpdatingControls = true;
    const auto guard = qScopeGuard([this] { FUpdatingControls = false; });
    for (int i = 2; i < 6; ++i) {
        const bool on = chNumber[i]->isChecked();
        spedMin[i]->setEnabled(on);
        spedMax[i]->setEnabled(on);
    }
}

bool TFormMain::CheckTestParams(QString& msg) const {
    msg.clear();
    for (int i = 0; i < 6; ++i) {
        if (i >= 2 && !chNumber[i]->isChecked())
            continue;
        if (spedMin[i]->Value() > spedMax[i]->Value()) {
            const QString key = QStringLiteral("MinGreaterThanMax_%1").arg(i + 1);
            static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
            const QString def = QStringLiteral("The minimum value of the %1 number is greater "
                                               "than the maximum value!")
                                    .arg(QLatin1StringView(ordinals[i]));
            msg += QStringLiteral("\r\n") + GetLangString(key, def);
        }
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
    if (rbTestAddition->isChecked())
        actRunAdditionTest->trigger();
    else if (rbTestSubtraction->isChecked())
        actRunSubtractionTest->trigger();
    else if (rbTestMultiplication->isChecked())
        actRunMultiplicationTest->trigger();
    else if (rbTestAdditionSubtraction->isChecked())
        actRunAdditionSubtractionTest->trigger();
    else
        Dialogs().MessageDlg(
            this,
            GetLangString(QStringLiteral("SelectTest"),
                          QStringLiteral("Please select a test type and try again")),
            AppParams.AppFullName);
}

void TFormMain::actRunKindTestExecute(TTestType kind) {
    if (FTestRunning)
        return;
    QString title;
    switch (kind) {
    case ttAddition:
        title =
            GetLangString(QStringLiteral("TestTitle_Addition"), QStringLiteral("Addition test"));
        break;
    case ttSubtraction:
        title = GetLangString(QStringLiteral("TestTitle_Subtraction"),
                              QStringLiteral("Subtraction test"));
        break;
    case ttMultiplication:
        title = GetLangString(QStringLiteral("TestTitle_Multiplication"),
                              QStringLiteral("Multiplication test"));
        break;
    case ttAdditionSubtraction:
        title = GetLangString(QStringLiteral("TestTitle_AdditionAndSubtraction"),
                              QStringLiteral("Addition and Subtraction test"));
        break;
    }
    setWindowTitle(AppParams.AppFullName + QStringLiteral(" - ") + title);
    if (CreateTest(kind))
        BeginTest();
}

int TFormMain::ExpressionCountFromBox() const {
    // A typed count is read before the box clamps it on leaving; the generator must never
    // see fewer than one expression, since the first one is shown at once.
    return std::clamp(spedCalculations->Value(), 1, 100);
}

QList<TNumoraGeneratorNumberDef> TFormMain::NumberDefs() const {
    QList<TNumoraGeneratorNumberDef> defs;
    for (int i = 0; i < 6; ++i) {
        if (i >= 2 && !(chNumber[i]->isEnabled() && chNumber[i]->isChecked()))
            continue;
        defs.append({spedMin[i]->Value(), spedMax[i]->Value(), false, true});
    }
    return defs;
}

bool TFormMain::CreateTest(TTestType kind) {
    const int count = ExpressionCountFromBox();
    if (!FCurrentTest)
        FCurrentTest = std::make_unique<TNumoraTest>();
    FCurrentTest->Clear();
    TNumoraGenerator generator(kind);
    for (const TNumoraGeneratorNumberDef& def : NumberDefs())
        generator.AddNumberDef(def);
    generator.SetExpressionCount(count);
    generator.Generate(*FCurrentTest);
    if (generator.Status() != gsSuccess) {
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
    FCurrentExpressionNo = 1;
    DisplayExpression(FCurrentTest->Expressions(0));
    edResult->clear();
    actNextExpression->setEnabled(true);
    actStopTest->setEnabled(true);
    edResult->setEnabled(true);
    pnTestResult->hide();
    pcMain->SetActivePage(sheetTest);
    SetStatus(QStringLiteral("1 / ") + IntToStrGrouped(FCurrentTest->Count(), u' '));
    edResult->setFocus();
    FTestRunning = true;
    pnTestNav->show();
    // Started while the window is created (a test file with Autostart): the user sees the
    // first expression only when the window is shown.
    FStartLogOnShow = !FShownOnce;
    FTimeLogger->StartLog();
}

void TFormMain::DisplayExpression(const TNumoraExpression& e) {
    lblExpression->SetCaptionAndShadow(e.Expression);
    CenterExpressionLabel();
}

void TFormMain::CenterExpressionLabel() {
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
    if (FTestRunning && edResult->isEnabled())
        edResult->setFocus();
}

void TFormMain::RecordAnswer(const QString& answer) {
    FTimeLogger->EndLog();
    TIntX value;
    // The box admits only digits, blanks and "-": a leading zero is a habit, not an octal prefix.
    if (!TIntX::TryParseDecimal(answer, value))
        throw EConvertError(QStringLiteral("Invalid integer"));
    if (FCurrentExpressionNo >= 1 && FCurrentExpressionNo <= FCurrentTest->Count())
        FCurrentTest->SetUserResult(FCurrentExpressionNo - 1, value,
                                    static_cast<std::int32_t>(FTimeLogger->ElapsedTimeMs()));
}

void TFormMain::actNextExpressionExecute() {
    if (!FCurrentTest || FFlashing)
        return;
    QString answer = edResult->text().trimmed();
    answer.remove(u' ');
    if (answer.isEmpty()) {
        FlashAnswerBox();
        return;
    }
    const QChar blank = u' ';
    const int count = FCurrentTest->Count();
    if (FCurrentExpressionNo == count) {
        RecordAnswer(answer);
        actNextExpression->setEnabled(false);
        edResult->setEnabled(false);
        FTestRunning = false;
        pnTestResult->show();
        SetStatus(IntToStrGrouped(count, blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank) + QStringLiteral(" - TEST FINISHED"));
        actStopTest->setEnabled(false);
        pnTestNav->hide();
        DisplayResult();
    } else {
        RecordAnswer(answer);
        DisplayExpression(FCurrentTest->Expressions(FCurrentExpressionNo));
        edResult->clear();
        edResult->setFocus();
        FCurrentExpressionNo += 1;
        SetStatus(IntToStrGrouped(FCurrentExpressionNo, blank) + QStringLiteral(" / ") +
                  IntToStrGrouped(count, blank));
        actNextExpression->setEnabled(true);
        FTimeLogger->StartLog();
    }
}

void TFormMain::actStopTestExecute() {
    FTestRunning = false;
    actNextExpression->setEnabled(false);
    lblExpression->SetCaptionAndShadow(FIdleExpressionText);
    CenterExpressionLabel();
    edResult->setEnabled(false);
    actStopTest->setEnabled(false);
    FTimeLogger->EndLog();
    pnTestResult->show();
    DisplayResult();
    SetStatus(GetLangString(QStringLiteral("TestStopped"), QStringLiteral("Test stopped!")));
}

void TFormMain::tmRepaintTimer() {
    for (TZqpSimplePanel* p : pnNumber)
        p->repaint();
    for (int i = 0; i < 6; ++i) {
        spedMin[i]->FullRedraw();
        spedMax[i]->FullRedraw();
    }
    spedCalculations->FullRedraw();
    tmRepaint->stop();
}
