// The main window's test flow: parameters, validation, a run expression by expression, and the
// results view, driven through keys as a user drives it.
#include "FileSizeLimit.h"
#include "FormFixture.h"
#include "NxGrid.h"
#include "RandomInt.h"
#include "ZQAction.h"
#include "ZQBeep.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHtmlLabel.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpPanel.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
QString Cell(TFormMain* f, TNxColumn* col, int row) {
    // DrawText returns the text as displayed, so checks see formatting such as "1.500" and "3 000"
    // rather than raw values.
    return Control<TNxGrid>(f, "ngResult")->DrawText(col->Index(), row);
}
} // namespace

class TestFormRun : public QObject {
    Q_OBJECT
private slots:
    // The C locale fixes how decimals and grouping look in the checked text, and seed 99 makes the
    // drawn expressions repeat from run to run.
    void init() {
        QLocale::setDefault(QLocale::c());
        RandomSeed(99);
    }
    void defaultsAndBounds();
    void rowSwitches();
    void checkTestParams_data();
    void checkTestParams();
    void wrongRangesShowOneErrorBox();
    void countReadClampedToOneAtLeast();
    void kindCaptions_data();
    void kindCaptions();
    void fullRunAllRight();
    void mixedRunColoursAndSummary();
    void answersParsedAsTyped();
    void emptyAnswerFlashesAndRecordsNothing();
    void invalidAnswerKeepsExpressionAndTime();
    void stopAfterTwoAnswers();
    void stopBeforeAnyAnswer();
    void notAnsweredTranslated();
    void spinBoxGivesWhatItShows_data();
    void spinBoxGivesWhatItShows();
    void enterOnSettingsPageShowsTestPage();
    void f9DuringTestRestarts();
    void kindActionWhileRunningDoesNothing();
    void generationFailureLeavesState();
    void divisionRunShowsSignAndVerdicts();
    void divisorOfOnlyZeroCannotBeCreated();
    void expressionClockOffCostsNothing();
    void expressionClockRunsPerExpression();
    void reportWrittenOnlyWhenAsked();
    void reportOnFullDiskKeepsOldReport();
    void reportOpenedWhereWritten();
};

void TestFormRun::defaultsAndBounds() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* spedCalculations = Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations");
    // There are six number rows. Each starts at 2 .. 50 and is held to ±10 000 000, and only the
    // first two are enabled by default.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(RowMin(f, i)->Value(), 2);
        QCOMPARE(RowMax(f, i)->Value(), 50);
        QCOMPARE(RowMin(f, i)->MinValue(), -10000000);
        QCOMPARE(RowMax(f, i)->MaxValue(), 10000000);
        QCOMPARE(RowMin(f, i)->isEnabled(), i < 2);
    }
    QCOMPARE(spedCalculations->Value(), 10);
    QCOMPARE(spedCalculations->MinValue(), 1);
    QCOMPARE(spedCalculations->MaxValue(), 100);
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestAddition")->isChecked());
    QVERIFY(Control<TZQRRadioButton>(f, "rbTestDivision")->isVisible());
    QVERIFY(!Control<TZQRRadioButton>(f, "rbTestDivision")->isChecked());
    QVERIFY(!Control<TZQAction>(f, "actStopTest")->isEnabled());
    QVERIFY(!Control<TZQAction>(f, "actNextExpression")->isEnabled());
    QVERIFY(!Control<TZQValidEdit>(f, "edResult")->isEnabled());
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             QStringLiteral(" Press F9 to run test "));
    QCOMPARE(f->windowTitle(), QStringLiteral("Numora 1.0  [64-bit]"));
    RowMin(f, 0)->SetValue(-99999999);
    // A value below the bound is clamped to -10 000 000 rather than refused.
    QCOMPARE(RowMin(f, 0)->Value(), -10000000);
}

void TestFormRun::rowSwitches() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Row 4 is switched on while rows 2 and 3 stay off, to show that rows need not be enabled in
    // order.
    QTest::mouseClick(RowSwitch(f, 4), Qt::LeftButton);
    QVERIFY(RowSwitch(f, 4)->isChecked());
    QVERIFY(RowMin(f, 4)->isEnabled() && RowMax(f, 4)->isEnabled());
    QVERIFY(!RowMin(f, 2)->isEnabled() && !RowMin(f, 3)->isEnabled());
    SetRange(f, 4, 7, 8);
    const QList<TNumoraGeneratorNumberDef> defs = SettingsOf(f)->Params().NumberDefs();
    // NumberDefs holds only the active rows, in row order, so switched-on row 4 comes third, at
    // index 2.
    QCOMPARE(defs.size(), 3);
    QCOMPARE(defs[2].Min, 7);
    QCOMPARE(defs[2].Max, 8);
    QVERIFY(defs[2].Active && !defs[2].Reserved);
    // Switching a row off from code disables its boxes as a click does, and drops it from
    // NumberDefs again.
    RowSwitch(f, 4)->setChecked(false); // from code, as a loaded file does
    QVERIFY(!RowMin(f, 4)->isEnabled());
    QCOMPARE(SettingsOf(f)->Params().NumberDefs().size(), 2);
}

void TestFormRun::checkTestParams_data() {
    QTest::addColumn<QList<int>>("wrongRows");
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<QString>("message");
    const QString m1 =
        QStringLiteral("The minimum value of the 1st number is greater than the maximum value!");
    const QString m6 =
        QStringLiteral("The minimum value of the 6th number is greater than the maximum value!");
    QTest::newRow("all valid") << QList<int>{} << QList<int>{} << QString();
    QTest::newRow("unchecked row ignored") << QList<int>{2} << QList<int>{} << QString();
    // Rows 0 and 1 are always active. Row 5 counts only because it is checked, while a wrong row 2
    // left unchecked is ignored. The messages are joined by CRLF in row order.
    QTest::newRow("rows 1 and 6") << QList<int>{0, 5} << QList<int>{5}
                                  << m1 + QStringLiteral("\r\n") + m6;
    QTest::newRow("row 6 alone") << QList<int>{5} << QList<int>{5} << m6;
}

void TestFormRun::checkTestParams() {
    QFETCH(QList<int>, wrongRows);
    QFETCH(QList<int>, checkedRows);
    QFETCH(QString, message);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Equal bounds are valid, so only the rows made 5 .. 4 produce messages.
    SetRange(f, 1, 9, 9); // equal bounds are valid
    for (int r : checkedRows)
        RowSwitch(f, r)->setChecked(true);
    for (int r : wrongRows)
        SetRange(f, r, 5, 4);
    QCOMPARE(SettingsOf(f)->WrongRowsText(), message);
}

void TestFormRun::wrongRangesShowOneErrorBox() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Row 1 gets a minimum above its maximum, which the message calls the 2nd number.
    SetRange(f, 1, 10, 1);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Error - Incorrect test settings"));
    QVERIFY(fx.Fake.Shown[0].Text.contains(QStringLiteral("2nd number")));
    QVERIFY(!f->TestRunning());
    // After the error the settings page stays in front, so the user can correct the range there.
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetSettings"));
}

void TestFormRun::countReadClampedToOneAtLeast() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* spedCalculations = Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations");
    // The count is read from the text as it stands, clamped to 1 .. 100, and the box is rewritten
    // with what was read: "0" becomes 1 and "250" becomes 100.
    spedCalculations->setText(QStringLiteral("0")); // typed, not yet confirmed
    QCOMPARE(SettingsOf(f)->Params().ExpressionCount(), 1);
    QCOMPARE(spedCalculations->text(),
             QStringLiteral("1")); // shown as it was read
    spedCalculations->setText(QStringLiteral("250"));
    QCOMPARE(SettingsOf(f)->Params().ExpressionCount(), 100);
    QCOMPARE(spedCalculations->text(), QStringLiteral("100"));
    spedCalculations->setText(QStringLiteral("1"));
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    // A count of 1 gives a test of one expression, shown as "1 / 1".
    QCOMPARE(f->CurrentTest()->Count(), 1);
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("1 / 1"));
}

void TestFormRun::kindCaptions_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expression");
    QTest::newRow("addition") << "rbTestAddition"
                              << "Addition test"
                              << "3 + 4";
    QTest::newRow("subtraction") << "rbTestSubtraction"
                                 << "Subtration test"
                                 << "3 - 4";
    QTest::newRow("multiplication") << "rbTestMultiplication"
                                    << "Multiplication test"
                                    << "3 * 4";
    // In the mixed kind the sign between the operands is drawn, so only the first operand and its
    // space are fixed.
    QTest::newRow("mixed") << "rbTestAdditionSubtraction"
                           << "Addition and Subtraction test"
                           << "3 ";
    // The dividend shown is the product of the operands, 3 × 4 = 12, so the division comes out
    // even with 4.
    QTest::newRow("division") << "rbTestDivision"
                              << "Division test"
                              << "12 \u00F7 4";
}

void TestFormRun::kindCaptions() {
    QFETCH(QString, radio);
    QFETCH(QString, title);
    QFETCH(QString, expression);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 3, 3);
    SetRange(f, 1, 4, 4);
    f->findChild<TZQRRadioButton*>(radio)->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(f->windowTitle(), QStringLiteral("Numora 1.0  [64-bit] - ") + title);
    QVERIFY(Control<TZQShadowLabel>(f, "lblExpression")->Caption().startsWith(expression));
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetTest"));
    // Starting a test moves to the test page and puts the focus in the answer box, ready for
    // typing.
    QVERIFY(Control<TZQValidEdit>(f, "edResult")->hasFocus());
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("1 / 10"));
}

void TestFormRun::fullRunAllRight() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* lblStatus = Control<QLabel>(f, "lblStatus");
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    auto* colResultTime = Control<TNxColumn>(f, "colResultTime");
    auto* htlblResult = Control<TZQHtmlLabel>(f, "htlblResult");
    SetRange(f, 0, 12, 12);
    SetRange(f, 1, -5, -5);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    // A negative second operand is shown as a subtraction: 12 + (-5) appears as "12 - 5", with
    // valid result 7.
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(), QStringLiteral("12 - 5"));
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(lblStatus->text(), QStringLiteral("%1 / 3").arg(i));
        // 1 500 ms per answer gives "1.500" in each row and 4 500 ms in the footer, written as "0m
        // 04.500s".
        gFixtureNow += 1500;
        Answer(f, QStringLiteral("7"));
    }
    QVERIFY(!f->TestRunning());
    QCOMPARE(lblStatus->text(), QStringLiteral("3 / 3 - TEST FINISHED"));
    QVERIFY(!Control<TZQValidEdit>(f, "edResult")->isEnabled());
    QVERIFY(!Control<TZQAction>(f, "actStopTest")->isEnabled() &&
            !Control<TZQAction>(f, "actNextExpression")->isEnabled());
    QVERIFY(Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
    QVERIFY(!Control<TZqpSimplePanel>(f, "pnTestNav")->isVisible());
    QCOMPARE(ngResult->RowCount(), 3);
    QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultNo"), 2), QStringLiteral("3"));
    QCOMPARE(Cell(f, colResultTime, 0), QStringLiteral("1.500"));
    QCOMPARE(colResultTime->Footer(), QStringLiteral("0m 04.500s"));
    QCOMPARE(htlblResult->text(),
             QStringLiteral("<p align=\"center\"><font color=\"#2F7559\">Very good!</font></p>"));
    // With every answer right, the summary reads "Very good!" on the green colour, and right rows
    // use the same green.
    QCOMPARE(htlblResult->Color(), QColor(0x9A, 0xCB, 0xAF));
    QCOMPARE(ngResult->CellColor(1, 0), QColor(0x9A, 0xCB, 0xAF));
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("LastTest.html"))));
}

void TestFormRun::mixedRunColoursAndSummary() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* htlblResult = Control<TZQHtmlLabel>(f, "htlblResult");
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    SetRange(f, 0, 1500, 1500);
    SetRange(f, 1, 2, 2);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    // Numbers of four digits or more are grouped with a space: 1500 shows as "1 500".
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(), QStringLiteral("1 500 * 2"));
    // An answer typed with a group space is read as 3000, so the first answer is right.
    Answer(f, QStringLiteral("3 000"));
    Answer(f, QStringLiteral("3001"));
    Answer(f, QStringLiteral("3000"));
    QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultValidValue"), 1), QStringLiteral("3 000"));
    QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultUserValue"), 1), QStringLiteral("3 001"));
    // 2 of 3 right gives 66.7% and 1 of 3 gives 33.3%, each rounded to one decimal.
    QCOMPARE(
        htlblResult->text(),
        QStringLiteral(
            "<p align=\"center\"><font color=\"#2F7559\">Good: 2 (66.7%)</font>"
            "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#782C2C\">Wrong: 1 (33.3%)</font></p>"));
    // A single wrong answer turns the summary background red.
    QCOMPARE(htlblResult->Color(), QColor(0xE7, 0xB3, 0xA9));
    const QColor wrong(0xE7, 0xB3, 0xA9), right(0x9A, 0xCB, 0xAF);
    QCOMPARE(ngResult->CellColor(0, 1), wrong);
    QCOMPARE(ngResult->CellColor(3, 0), right);
    ngResult->SelectRow(1);
    // In the selected row the selection colour replaces the verdict colour, while the row below
    // keeps its green.
    QVERIFY(ngResult->CellColor(0, 1) != wrong); // the selection colour shows
    QCOMPARE(ngResult->CellColor(0, 2), right);
}

void TestFormRun::answersParsedAsTyped() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* colResultUserValue = Control<TNxColumn>(f, "colResultUserValue");
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    SetRange(f, 0, 1, 1);
    SetRange(f, 1, 1, 1);
    // Every expression is 1 + 1 = 2. Only "002" matches, and only that last row is marked right.
    const QStringList typed{"010", "-010", "08", "0", " 1 000 ", "-5", "002"};
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(int(typed.size()));
    QTest::keyClick(f, Qt::Key_F9);
    for (const QString& t : typed)
        Answer(f, t);
    QVERIFY(fx.Fake.Shown.isEmpty()); // no "Invalid integer" on the way
    QVERIFY(!f->TestRunning());
    // Decimal, whatever zeros lead: a leading zero is a habit, not an octal prefix.
    const QStringList stored{"10", "-10", "8", "0", "1000", "-5", "2"};
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(f->CurrentTest()->Expressions(i).UserResult.ToString(), stored[i]);
    QCOMPARE(Cell(f, colResultUserValue, 0), QStringLiteral("10"));
    QCOMPARE(Cell(f, colResultUserValue, 6), QStringLiteral("2"));
    QCOMPARE(Control<TNxGrid>(f, "ngResult")
                 ->Cell(Control<TNxColumn>(f, "colResultOK")->Index(), 6)
                 .toBool(),
             true);
    // Letters never reach the box, typed or pasted.
    edResult->setEnabled(true);
    edResult->clear();
    QTest::keyClicks(edResult, QStringLiteral("4a$x5"));
    // The box keeps only the digits, so letters and signs never reach the answer.
    QCOMPARE(edResult->text(), QStringLiteral("45"));
}

void TestFormRun::emptyAnswerFlashesAndRecordsNothing() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("   "));
    // A blank answer gives one beep. The expression number stays, no time is recorded, and no
    // message box is shown.
    QCOMPARE(fx.Fake.Beeps, 1);
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("1 / 10"));
    QVERIFY(edResult->isVisible());
    QVERIFY(edResult->isEnabled());
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 0);
    QVERIFY(fx.Fake.Shown.isEmpty());
}

void TestFormRun::invalidAnswerKeepsExpressionAndTime() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 2, 2);
    SetRange(f, 1, 3, 3);
    QTest::keyClick(f, Qt::Key_F9);
    gFixtureNow += 700;
    // "1-2" is not an integer. A message says so, and the expression and the typed text both stay.
    Answer(f, QStringLiteral("1-2"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, QStringLiteral("Invalid integer"));
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(Control<TZQValidEdit>(f, "edResult")->text(), QStringLiteral("1-2"));
    Answer(f, QStringLiteral("-"));
    QCOMPARE(fx.Fake.Shown.size(), 2);
    QCOMPARE(fx.Fake.Shown[1].Text, QStringLiteral("Invalid integer"));
    gFixtureNow += 300;
    Answer(f, QStringLiteral("5"));
    QCOMPARE(f->CurrentExpressionNo(), 2);
    // The time runs from when the expression was shown, so the failed tries count: 700 + 300 = 1
    // 000 ms.
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 1000); // both tries counted
}

void TestFormRun::stopAfterTwoAnswers() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    auto* colResultUserValue = Control<TNxColumn>(f, "colResultUserValue");
    auto* htlblResult = Control<TZQHtmlLabel>(f, "htlblResult");
    auto* lblStatus = Control<QLabel>(f, "lblStatus");
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* colResultTime = Control<TNxColumn>(f, "colResultTime");
    SetRange(f, 0, 3, 3);
    // 3 + (-3) = 0, so the valid result 0 is also the value an unanswered row holds.
    SetRange(f, 1, -3, -3); // valid result 0, the value an unanswered row holds as well
    QTest::keyClick(f, Qt::Key_F9);
    gFixtureNow += 250;
    Answer(f, QStringLiteral("0"));
    gFixtureNow += 250;
    Answer(f, QStringLiteral("1"));
    // Ctrl+Shift+F9 stops the test; the expression line returns to the prompt shown before any
    // test.
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!f->TestRunning());
    QCOMPARE(lblStatus->text(), QStringLiteral("Test stopped!"));
    QVERIFY(Control<TZqpSimplePanel>(f, "pnTestNav")->isVisible());
    QVERIFY(Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
    QVERIFY(!edResult->isEnabled());
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(),
             QStringLiteral(" Press F9 to run test "));
    // A stopped test still lists all 10 expressions, with 8 of them unanswered.
    QCOMPARE(ngResult->RowCount(), 10);
    // A typed 0 is shown and judged; an unanswered row shows nothing and is neither.
    QCOMPARE(Cell(f, colResultUserValue, 0), QStringLiteral("0"));
    QCOMPARE(Cell(f, colResultTime, 0), QStringLiteral("0.250"));
    QCOMPARE(ngResult->CellColor(0, 0), QColor(0x9A, 0xCB, 0xAF));
    QCOMPARE(ngResult->CellColor(0, 1), QColor(0xE7, 0xB3, 0xA9));
    for (int row = 2; row < 10; ++row) {
        QCOMPARE(Cell(f, colResultUserValue, row), QString());
        QCOMPARE(Cell(f, colResultTime, row), QString());
        QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultOK"), row), QStringLiteral("\u2013"));
        // Unanswered rows show no value and no time, the OK column shows a dash, and the row is
        // grey.
        QCOMPARE(ngResult->CellColor(3, row), QColor(0xB4, 0xB4, 0xB4));
    }
    // The footer sums only the answered times: 250 + 250 = 500 ms.
    QCOMPARE(colResultTime->Footer(), QStringLiteral("0m 00.500s"));
    QCOMPARE(htlblResult->text(),
             QStringLiteral(
                 "<p align=\"center\"><font color=\"#2F7559\">Good: 1 (10.0%)</font>"
                 "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#782C2C\">Wrong: 1 (10.0%)</font>"
                 "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#4A4A4A\">Not answered: 8 "
                 "(80.0%)</font></p>"));
    QCOMPARE(htlblResult->Color(), QColor(0xE7, 0xB3, 0xA9));
    // Nothing happens on Enter now.
    QTest::keyClick(edResult, Qt::Key_Return);
    QCOMPARE(lblStatus->text(), QStringLiteral("Test stopped!"));
}

void TestFormRun::stopBeforeAnyAnswer() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    SetRange(f, 0, 0, 0);
    SetRange(f, 1, 9, 9);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")
        ->setChecked(true); // 0 * 9: every result is 0
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(6);
    QTest::keyClick(f, Qt::Key_F9);
    // 900 ms pass without any answer, and none of that time reaches the footer, which stays at 0.
    gFixtureNow += 900;
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ngResult->RowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultValidValue"), row), QStringLiteral("0"));
        QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultUserValue"), row), QString());
        QCOMPARE(ngResult->CellColor(1, row), QColor(0xB4, 0xB4, 0xB4));
    }
    QCOMPARE(Control<TNxColumn>(f, "colResultTime")->Footer(), QStringLiteral("0m 00.000s"));
    QCOMPARE(Control<TZQHtmlLabel>(f, "htlblResult")->text(),
             QStringLiteral(
                 "<p align=\"center\"><font color=\"#2F7559\">Good: 0 (0.0%)</font>"
                 "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#782C2C\">Wrong: 0 (0.0%)</font>"
                 "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#4A4A4A\">Not answered: 6 "
                 "(100.0%)</font></p>"));
    QFile report(fx.Path(QStringLiteral("LastTest.html")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // Each of the six unanswered rows appears in the report as a dash cell.
    QCOMPARE(html.count(QStringLiteral("td_none\">\u2013<")), 6);
    QVERIFY(html.contains(QStringLiteral("<tr><td>Valid results</td><td>0 (0.0%)</td></tr>")));
    QVERIFY(html.contains(QStringLiteral("<tr><td>Not answered</td><td>6 (100.0%)</td></tr>")));
}

void TestFormRun::notAnsweredTranslated() {
    TFormFixture fx;
    {
        QFile lang(fx.Path(QStringLiteral("lang/Test.ini")));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        // The language file has an Info section naming the language, and a MAIN section that sets
        // only the text for not answered.
        lang.write("[Info]\r\nLangName_InEnglish=Test\r\nLangName_Native=Test\r\n[MAIN]\r\n"
                   "NotAnswered=Ohne Antwort:\r\n");
    }
    TFormMain* f = fx.Create();
    // The language is set after the window exists, then applied through the same path as at
    // startup.
    AppParams.LangFile = fx.Path(QStringLiteral("lang/Test.ini"));
    f->ApplyStartupLanguage();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(Control<TZQHtmlLabel>(f, "htlblResult")
                ->text()
                .contains(QStringLiteral(">Ohne Antwort: 1 (50.0%)</font>")));
}

void TestFormRun::spinBoxGivesWhatItShows_data() {
    QTest::addColumn<QString>("minTyped");
    QTest::addColumn<QString>("maxTyped");
    QTest::addColumn<QString>("minShown");
    QTest::addColumn<QString>("maxShown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("expression");
    // Row 1 holds 7 .. 7, row 2 holds 4 .. 4; the typing stays in the box when F9 comes.
    QTest::newRow("minus between digits") << "1-5"
                                          << ""
                                          << "7"
                                          << "7" << 1 << "7 + 4";
    QTest::newRow("lone minus") << "-"
                                << ""
                                << "7"
                                << "7" << 1 << "7 + 4";
    // Text beyond a bound is rewritten to the bound in grouped form, with no beep.
    QTest::newRow("beyond the bound, not confirmed") << "99999999"
                                                     << "99999999"
                                                     << "10 000 000"
                                                     << "10 000 000" << 0 << "10 000 000 + 4";
    // The minimum is clamped and regrouped, while the maximum's typed "-10000000" is within the
    // bound and stays exactly as typed.
    QTest::newRow("below the bound") << "-20000000"
                                     << "-10000000"
                                     << "-10 000 000"
                                     << "-10000000" << 0 << "-10 000 000 + 4";
}

void TestFormRun::spinBoxGivesWhatItShows() {
    QFETCH(QString, minTyped);
    QFETCH(QString, maxTyped);
    QFETCH(QString, minShown);
    QFETCH(QString, maxShown);
    QFETCH(int, beeps);
    QFETCH(QString, expression);
    TFormFixture fx;
    int boxBeeps = 0;
    // The box beeps go to a counter here, and the scope guard puts back the default handler even
    // when a check returns early.
    SetBeepHandler([&boxBeeps] { ++boxBeeps; });
    const auto restoreBeep = qScopeGuard([] { SetBeepHandler({}); });
    TFormMain* f = fx.Create();
    SetRange(f, 0, 7, 7);
    SetRange(f, 1, 4, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    auto typeOver = [](TZQFlatIntegerSpinEdit* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
    };
    typeOver(RowMin(f, 0), minTyped);
    if (!maxTyped.isEmpty())
        typeOver(RowMax(f, 0), maxTyped); // leaves the Minimum box, types into the Maximum
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(RowMin(f, 0)->text(), minShown);
    QCOMPARE(RowMax(f, 0)->text(), maxShown);
    QCOMPARE(boxBeeps, beeps);
    QVERIFY(fx.Fake.Shown.isEmpty());
    QVERIFY(f->TestRunning());
    for (int i = 0; i < f->CurrentTest()->Count(); ++i)
        QCOMPARE(f->CurrentTest()->Expressions(i).Expression, expression);
}

void TestFormRun::enterOnSettingsPageShowsTestPage() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    QTest::keyClick(f, Qt::Key_F9);
    // The typed "4" is left in the answer box but not confirmed.
    QTest::keyClicks(edResult, QStringLiteral("4"));
    pcMain->SetActivePage(Control<TZQNxTabSheet>(f, "sheetSettings"));
    RowMin(f, 0)->setFocus();
    QTest::keyClick(RowMin(f, 0), Qt::Key_Return);
    // Enter on the settings page during a test brings the test page back and confirms nothing: the
    // expression is still unanswered, holding 0.
    QCOMPARE(pcMain->ActivePage(), Control<TZQNxTabSheet>(f, "sheetTest"));
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(f->CurrentTest()->Expressions(0).UserResult.ToString(), QStringLiteral("0"));
    // One press confirms one answer.
    QTest::keyClick(edResult, Qt::Key_Return);
    QCOMPARE(f->CurrentExpressionNo(), 2);
}

void TestFormRun::f9DuringTestRestarts() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QCOMPARE(f->CurrentExpressionNo(), 2);
    // F9 during a test ends it, showing its 10 rows of results, and at once starts a new test from
    // expression 1.
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(Control<TNxGrid>(f, "ngResult")->RowCount(),
             10); // the stopped test's results were shown
    QVERIFY(!Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
}

void TestFormRun::kindActionWhileRunningDoesNothing() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    QTest::keyClick(f, Qt::Key_F9);
    const QString title = f->windowTitle();
    const QString expr = lblExpression->Caption();
    // Triggering a kind action during a test neither changes the title nor draws a new expression.
    QVERIFY(Trigger(f, "actRunMultiplicationTest"));
    QCOMPARE(f->windowTitle(), title);
    QCOMPARE(lblExpression->Caption(), expr);
}

void TestFormRun::generationFailureLeavesState() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // A range of 9 .. 1 is left in place, because the kind action starts the generator without
    // checking the settings first.
    SetRange(f, 0, 9, 1); // the kind action checks nothing itself
    QVERIFY(Trigger(f, "actRunAdditionTest"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("message"));
    QCOMPARE(fx.Fake.Shown[0].Text,
             QStringLiteral("Can not create numora test. Try to change some settings."));
    // A failed generation shows a plain message captioned with the application's full name, and
    // leaves the settings page in front.
    QCOMPARE(fx.Fake.Shown[0].Caption, AppParams.AppFullName);
    QVERIFY(!f->TestRunning());
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetSettings"));
}

void TestFormRun::divisionRunShowsSignAndVerdicts() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 7, 7);
    SetRange(f, 1, -3, -3);
    RowSwitch(f, 4)->setChecked(true);
    // With row 4 on, the dividend is the product of the three operands: 7 × (-3) × 1000 = -21000,
    // and dividing by -3 and then 1 000 gives 7.
    SetRange(f, 4, 1000, 1000);
    Control<TZQRRadioButton>(f, "rbTestDivision")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    // A negative divisor is put in brackets, and numbers are grouped.
    const QString text = QStringLiteral("-21 000 \u00F7 (-3) \u00F7 1 000");
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(), text);
    Answer(f, QStringLiteral("7"));
    Answer(f, QStringLiteral("-7"));
    Answer(f, QStringLiteral("7"));
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    const QColor wrong(0xE7, 0xB3, 0xA9), right(0x9A, 0xCB, 0xAF);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultExpression"), row), text);
        QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultValidValue"), row), QStringLiteral("7"));
        // Only the middle answer, -7, is wrong.
        QCOMPARE(ngResult->CellColor(0, row), row == 1 ? wrong : right);
    }
    QCOMPARE(Cell(f, Control<TNxColumn>(f, "colResultUserValue"), 1), QStringLiteral("-7"));
    QFile report(fx.Path(QStringLiteral("LastTest.html")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(report.readAll()).contains(text));
}

void TestFormRun::divisorOfOnlyZeroCannotBeCreated() {
    // The ranges are valid, but no divisor can come from 0 .. 0: no test, and the message.
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The second operand can only be 0, which is a valid range but gives no divisor.
    SetRange(f, 1, 0, 0);
    Control<TZQRRadioButton>(f, "rbTestDivision")->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("message"));
    // The message names the range that makes division impossible.
    QCOMPARE(fx.Fake.Shown[0].Text,
             QStringLiteral("Division is not possible: the range of the 2nd number holds only 0, "
                            "and no number can be divided by 0. Change that range."));
    QVERIFY(!f->TestRunning());
    // The other kinds take 0 .. 0 as before.
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    // Multiplication with 0 .. 0 starts without any new message; the count stays at the one from
    // division.
    QCOMPARE(fx.Fake.Shown.size(), 1);
}

void TestFormRun::expressionClockOffCostsNothing() {
    // Switched off, the clock is never made: no timer at start, none during a test.
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* clock = Control<QLabel>(f, "lblExpressionClock");
    QVERIFY(!Control<TZQFlatCheckBox>(f, "chShowExpressionClock")->isChecked());
    // No timer object exists at all while the clock is off.
    QVERIFY(!f->findChild<QTimer*>(QStringLiteral("tmExpressionClock")));
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    QVERIFY(!clock->isVisible());
    Answer(f, QStringLiteral("1"));
    // An answer during a test does not create the timer either.
    QVERIFY(!f->findChild<QTimer*>(QStringLiteral("tmExpressionClock")));
}

void TestFormRun::expressionClockRunsPerExpression() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* clock = Control<QLabel>(f, "lblExpressionClock");
    auto* box = Control<TZQFlatCheckBox>(f, "chShowExpressionClock");
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QVERIFY(!clock->isVisible()); // only while a test runs
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(clock->isVisible());
    // The clock starts from 0.0 s when the expression is shown.
    QCOMPARE(clock->text(), QStringLiteral("0.0 s"));
    auto* timer = f->findChild<QTimer*>(QStringLiteral("tmExpressionClock"));
    QVERIFY(timer && timer->isActive());
    // Tenths are cut, never rounded up: 2.399 s shows 2.3 s.
    gFixtureNow += 2399;
    QTRY_COMPARE(clock->text(), QStringLiteral("2.3 s"));
    gFixtureNow += 60000;
    // 2 399 + 60 000 = 62 399 ms shows as 62.3 s, with the tenths again cut.
    QTRY_COMPARE(clock->text(), QStringLiteral("62.3 s"));
    // The next expression starts from 0, and the answer's time is not touched by the clock.
    Answer(f, QStringLiteral("1"));
    QCOMPARE(clock->text(), QStringLiteral("0.0 s"));
    // The answer's time comes from the fixture's clock, 62 399 ms, not from the clock's display.
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 62399);
    gFixtureNow += 500;
    QTRY_COMPARE(clock->text(), QStringLiteral("0.5 s"));
    // Switched off during the test, it goes at once; on again, it comes back.
    box->setChecked(false); // the box is on the Settings page, behind the test
    QVERIFY(!clock->isVisible());
    QVERIFY(!timer->isActive());
    box->setChecked(true);
    QVERIFY(clock->isVisible() && timer->isActive());
    // Switched on again, the clock shows the current expression's time at once, with no reset to
    // 0.
    QCOMPARE(clock->text(), QStringLiteral("0.5 s"));
    // It ends with the test.
    Answer(f, QStringLiteral("1"));
    QVERIFY(!f->TestRunning());
    QVERIFY(!clock->isVisible());
    QVERIFY(!timer->isActive());
    // The next test starts the clock again, and stopping that test hides it.
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(clock->isVisible());
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!clock->isVisible() && !timer->isActive());
}

void TestFormRun::reportWrittenOnlyWhenAsked() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The setting is changed after the window is created and still takes effect for this run.
    AppParams.AutoSaveLastTest = false;
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("LastTest.html"))));
    // Without the report, the results are still shown.
    QCOMPARE(Control<TNxGrid>(f, "ngResult")->RowCount(), 1);
}

void TestFormRun::reportOnFullDiskKeepsOldReport() {
    TFormFixture fx;
    const QString report = fx.Path(QStringLiteral("LastTest.html"));
    const QByteArray old("<html>the report of the test before</html>\r\n");
    {
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    TFormMain* f = fx.Create();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
    QTest::keyClick(f, Qt::Key_F9);
    // The report needs more room than the old one took.
    WithFileSizeLimit(rlim_t(old.size()), [&] { Answer(f, QStringLiteral("1")); });
    // The results are shown as ever, and the report of the test before is still whole; the
    // failure is told, and that older report is never opened as if it were this test's.
    QCOMPARE(Control<TNxGrid>(f, "ngResult")->RowCount(), 1);
    QVERIFY(!f->TestRunning());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QVERIFY2(fx.Fake.Shown[0].Text.startsWith(QStringLiteral("The report \"") + report +
                                              QStringLiteral("\" could not be written: ")),
             qPrintable(fx.Fake.Shown[0].Text));
    // Open report goes off, so the old file cannot be opened as this test's report.
    QVERIFY(!Control<TZQAction>(f, "actOpenReport")->isEnabled());
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // After the failure only the old LastTest.html remains, with no other file, hidden or not,
    // whose name starts with it.
    QCOMPARE(QDir(fx.Dir.path())
                 .entryList({QStringLiteral("LastTest.html*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("LastTest.html")});
}

// The report is opened where it was written, and a folder that takes no report is told once,
// "Open report" staying off until this test's report exists.
void TestFormRun::reportOpenedWhereWritten() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
    auto* open = Control<TZQAction>(f, "actOpenReport");
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QVERIFY(open->isEnabled());
    const QString written = fx.Path(QStringLiteral("LastTest.html"));
    // A file dialog or a dropped file moves the current folder; the report stays this one.
    QTemporaryDir elsewhere;
    // A LastTest.html is made in the new current folder, so opening by a relative name would find
    // this file instead of the one written.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    QFile other(elsewhere.filePath(QStringLiteral("LastTest.html")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    open->trigger();
    // The report opened is the file at the absolute path where it was written.
    QCOMPARE(fx.Fake.OpenedUrls, QList<QUrl>{QUrl::fromLocalFile(written)});
    // A current folder that cannot take a file: a regular file stands where it would go.
    const QString blocked = elsewhere.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkdir(blocked));
    QVERIFY(QDir::setCurrent(blocked));
    // The current folder is entered and then removed, leaving a current folder where no report can
    // be written.
    QVERIFY(QDir().rmdir(blocked));
    // Two runs in a row fail to write, and Open report stays off after each.
    for (int run = 0; run < 2; ++run) {
        QTest::keyClick(f, Qt::Key_F9);
        Answer(f, QStringLiteral("1"));
        QVERIFY(!f->TestRunning());
        QVERIFY(!open->isEnabled());
    }
    // The fixture's folder becomes current again before the messages are counted.
    QVERIFY(QDir::setCurrent(fx.Dir.path()));
    // Two failed writes gave only one message; the successful write before them gave none.
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QVERIFY2(fx.Fake.Shown[0].Text.contains(QStringLiteral("LastTest.html\" could not be "
                                                           "written: ")),
             qPrintable(fx.Fake.Shown[0].Text));
}

QTEST_MAIN(TestFormRun)
#include "test_formrun.moc"
