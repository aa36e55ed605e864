// The main window's test flow: parameters, validation, a run expression by expression, and the
// results view, driven through keys as a user drives it.
#include "FormFixture.h"
#include "NxGrid.h"
#include "RandomInt.h"
#include "ZQAction.h"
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
#include <QTest>

namespace {
void SetRange(TFormMain* f, int row, int min, int max) {
    f->spedMin[row]->SetValue(min);
    f->spedMax[row]->SetValue(max);
}

void Answer(TFormMain* f, const QString& text) {
    f->edResult->clear();
    QTest::keyClicks(f->edResult, text);
    QTest::keyClick(f->edResult, Qt::Key_Return);
}

QString Cell(TFormMain* f, TNxColumn* col, int row) {
    return f->ngResult->DrawText(col->Index(), row);
}
} // namespace

class TestFormRun : public QObject {
    Q_OBJECT
private slots:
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
    void enterOnSettingsPageShowsTestPage();
    void f9DuringTestRestarts();
    void kindActionWhileRunningDoesNothing();
    void generationFailureLeavesState();
    void reportWrittenOnlyWhenAsked();
};

void TestFormRun::defaultsAndBounds() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(f->spedMin[i]->Value(), 2);
        QCOMPARE(f->spedMax[i]->Value(), 50);
        QCOMPARE(f->spedMin[i]->MinValue(), -10000000);
        QCOMPARE(f->spedMax[i]->MaxValue(), 10000000);
        QCOMPARE(f->spedMin[i]->isEnabled(), i < 2);
    }
    QCOMPARE(f->spedCalculations->Value(), 10);
    QCOMPARE(f->spedCalculations->MinValue(), 1);
    QCOMPARE(f->spedCalculations->MaxValue(), 100);
    QVERIFY(f->rbTestAddition->isChecked());
    QVERIFY(!f->rbTestDivision->isVisible());
    QVERIFY(!f->actStopTest->isEnabled());
    QVERIFY(!f->actNextExpression->isEnabled());
    QVERIFY(!f->edResult->isEnabled());
    QCOMPARE(f->lblExpression->Caption(), QStringLiteral(" Press F9 to run test "));
    QCOMPARE(f->windowTitle(), QStringLiteral("Numora 1.0  [64-bit]"));
    f->spedMin[0]->SetValue(-99999999);
    QCOMPARE(f->spedMin[0]->Value(), -10000000);
}

void TestFormRun::rowSwitches() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::mouseClick(f->chNumber[4], Qt::LeftButton);
    QVERIFY(f->chNumber[4]->isChecked());
    QVERIFY(f->spedMin[4]->isEnabled() && f->spedMax[4]->isEnabled());
    QVERIFY(!f->spedMin[2]->isEnabled() && !f->spedMin[3]->isEnabled());
    SetRange(f, 4, 7, 8);
    const QList<TNumoraGeneratorNumberDef> defs = f->NumberDefs();
    QCOMPARE(defs.size(), 3);
    QCOMPARE(defs[2].Min, 7);
    QCOMPARE(defs[2].Max, 8);
    QVERIFY(defs[2].Active && !defs[2].Reserved);
    f->chNumber[4]->setChecked(false); // from code, as a loaded file does
    QVERIFY(!f->spedMin[4]->isEnabled());
    QCOMPARE(f->NumberDefs().size(), 2);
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
    SetRange(f, 1, 9, 9); // equal bounds are valid
    for (int r : checkedRows)
        f->chNumber[r]->setChecked(true);
    for (int r : wrongRows)
        SetRange(f, r, 5, 4);
    QString msg = QStringLiteral("stale");
    QCOMPARE(f->CheckTestParams(msg), message.isEmpty());
    QCOMPARE(msg, message);
}

void TestFormRun::wrongRangesShowOneErrorBox() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 1, 10, 1);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Caption, QStringLiteral("Error - Incorrect test settings"));
    QVERIFY(fx.Fake.Shown[0].Text.contains(QStringLiteral("2nd number")));
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->pcMain->ActivePage(), f->sheetSettings);
}

void TestFormRun::countReadClampedToOneAtLeast() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    f->spedCalculations->setText(QStringLiteral("0")); // typed, not yet confirmed
    QCOMPARE(f->ExpressionCountFromBox(), 1);
    f->spedCalculations->setText(QStringLiteral("250"));
    QCOMPARE(f->ExpressionCountFromBox(), 100);
    f->spedCalculations->setText(QStringLiteral("1"));
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    QCOMPARE(f->CurrentTest()->Count(), 1);
    QCOMPARE(f->lblStatus->text(), QStringLiteral("1 / 1"));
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
    QTest::newRow("mixed") << "rbTestAdditionSubtraction"
                           << "Addition and Subtraction test"
                           << "3 ";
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
    QVERIFY(f->lblExpression->Caption().startsWith(expression));
    QCOMPARE(f->pcMain->ActivePage(), f->sheetTest);
    QVERIFY(f->edResult->hasFocus());
    QCOMPARE(f->lblStatus->text(), QStringLiteral("1 / 10"));
}

void TestFormRun::fullRunAllRight() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 12, 12);
    SetRange(f, 1, -5, -5);
    f->spedCalculations->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(f->lblExpression->Caption(), QStringLiteral("12 - 5"));
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(f->lblStatus->text(), QStringLiteral("%1 / 3").arg(i));
        gFixtureNow += 1500;
        Answer(f, QStringLiteral("7"));
    }
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->lblStatus->text(), QStringLiteral("3 / 3 - TEST FINISHED"));
    QVERIFY(!f->edResult->isEnabled());
    QVERIFY(!f->actStopTest->isEnabled() && !f->actNextExpression->isEnabled());
    QVERIFY(f->pnTestResult->isVisible());
    QVERIFY(!f->pnTestNav->isVisible());
    QCOMPARE(f->ngResult->RowCount(), 3);
    QCOMPARE(Cell(f, f->colResultNo, 2), QStringLiteral("3"));
    QCOMPARE(Cell(f, f->colResultTime, 0), QStringLiteral("1.500"));
    QCOMPARE(f->colResultTime->Footer(), QStringLiteral("0m 04.500s"));
    QCOMPARE(f->htlblResult->text(),
             QStringLiteral("<p align=\"center\"><font color=\"#2F7559\">Very good!</font></p>"));
    QCOMPARE(f->htlblResult->Color(), QColor(0x9A, 0xCB, 0xAF));
    QCOMPARE(f->ngResult->CellColor(1, 0), QColor(0x9A, 0xCB, 0xAF));
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("LastTest.html"))));
}

void TestFormRun::mixedRunColoursAndSummary() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 1500, 1500);
    SetRange(f, 1, 2, 2);
    f->rbTestMultiplication->setChecked(true);
    f->spedCalculations->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(f->lblExpression->Caption(), QStringLiteral("1 500 * 2"));
    Answer(f, QStringLiteral("3 000"));
    Answer(f, QStringLiteral("3001"));
    Answer(f, QStringLiteral("3000"));
    QCOMPARE(Cell(f, f->colResultValidValue, 1), QStringLiteral("3 000"));
    QCOMPARE(Cell(f, f->colResultUserValue, 1), QStringLiteral("3 001"));
    QCOMPARE(
        f->htlblResult->text(),
        QStringLiteral(
            "<p align=\"center\"><font color=\"#2F7559\">Good: 2 (66.7%)</font>"
            "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"#782C2C\">Wrong: 1 (33.3%)</font></p>"));
    QCOMPARE(f->htlblResult->Color(), QColor(0xE7, 0xB3, 0xA9));
    const QColor wrong(0xE7, 0xB3, 0xA9), right(0x9A, 0xCB, 0xAF);
    QCOMPARE(f->ngResult->CellColor(0, 1), wrong);
    QCOMPARE(f->ngResult->CellColor(3, 0), right);
    f->ngResult->SelectRow(1);
    QVERIFY(f->ngResult->CellColor(0, 1) != wrong); // the selection colour shows
    QCOMPARE(f->ngResult->CellColor(0, 2), right);
}

void TestFormRun::answersParsedAsTyped() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 1, 1);
    SetRange(f, 1, 1, 1);
    f->spedCalculations->SetValue(5);
    QTest::keyClick(f, Qt::Key_F9);
    const QStringList typed{QStringLiteral("010"), QStringLiteral("-010"),
                            QStringLiteral(" 1 000 "), QStringLiteral("-5"), QStringLiteral("2")};
    for (const QString& t : typed)
        Answer(f, t);
    const QStringList stored{"8", "-10", "1000", "-5", "2"};
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(f->CurrentTest()->Expressions(i).UserResult.ToString(), stored[i]);
    // Letters never reach the box, typed or pasted.
    f->edResult->setEnabled(true);
    f->edResult->clear();
    QTest::keyClicks(f->edResult, QStringLiteral("4a$x5"));
    QCOMPARE(f->edResult->text(), QStringLiteral("45"));
}

void TestFormRun::emptyAnswerFlashesAndRecordsNothing() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("   "));
    QCOMPARE(fx.Fake.Beeps, 1);
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(f->lblStatus->text(), QStringLiteral("1 / 10"));
    QVERIFY(f->edResult->isVisible());
    QVERIFY(f->edResult->isEnabled());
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
    Answer(f, QStringLiteral("1-2"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Text, QStringLiteral("Invalid integer"));
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(f->edResult->text(), QStringLiteral("1-2"));
    Answer(f, QStringLiteral("09")); // 9 is no octal digit
    QCOMPARE(fx.Fake.Shown.size(), 2);
    gFixtureNow += 300;
    Answer(f, QStringLiteral("5"));
    QCOMPARE(f->CurrentExpressionNo(), 2);
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 1000); // both tries counted
}

void TestFormRun::stopAfterTwoAnswers() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 3, 3);
    SetRange(f, 1, -3, -3); // valid result 0: unanswered rows count as right
    QTest::keyClick(f, Qt::Key_F9);
    gFixtureNow += 250;
    Answer(f, QStringLiteral("0"));
    gFixtureNow += 250;
    Answer(f, QStringLiteral("1"));
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->lblStatus->text(), QStringLiteral("Test stopped!"));
    QVERIFY(f->pnTestNav->isVisible());
    QVERIFY(f->pnTestResult->isVisible());
    QVERIFY(!f->edResult->isEnabled());
    QCOMPARE(f->lblExpression->Caption(), QStringLiteral(" Press F9 to run test "));
    QCOMPARE(f->ngResult->RowCount(), 10);
    QCOMPARE(Cell(f, f->colResultUserValue, 5), QStringLiteral("0"));
    QCOMPARE(Cell(f, f->colResultTime, 5), QStringLiteral("0.000"));
    QCOMPARE(f->colResultTime->Footer(), QStringLiteral("0m 00.500s"));
    QVERIFY(f->htlblResult->text().contains(QStringLiteral("Good: 9 (90.0%)")));
    // Nothing happens on Enter now.
    QTest::keyClick(f->edResult, Qt::Key_Return);
    QCOMPARE(f->lblStatus->text(), QStringLiteral("Test stopped!"));
}

void TestFormRun::enterOnSettingsPageShowsTestPage() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_F9);
    QTest::keyClicks(f->edResult, QStringLiteral("4"));
    f->pcMain->SetActivePage(f->sheetSettings);
    f->spedMin[0]->setFocus();
    QTest::keyClick(f->spedMin[0], Qt::Key_Return);
    QCOMPARE(f->pcMain->ActivePage(), f->sheetTest);
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(f->CurrentTest()->Expressions(0).UserResult.ToString(), QStringLiteral("0"));
    // One press confirms one answer.
    QTest::keyClick(f->edResult, Qt::Key_Return);
    QCOMPARE(f->CurrentExpressionNo(), 2);
}

void TestFormRun::f9DuringTestRestarts() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QCOMPARE(f->CurrentExpressionNo(), 2);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    QCOMPARE(f->CurrentExpressionNo(), 1);
    QCOMPARE(f->ngResult->RowCount(), 10); // the stopped test's results were shown
    QVERIFY(!f->pnTestResult->isVisible());
}

void TestFormRun::kindActionWhileRunningDoesNothing() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_F9);
    const QString title = f->windowTitle();
    const QString expr = f->lblExpression->Caption();
    f->actRunMultiplicationTest->trigger();
    QCOMPARE(f->windowTitle(), title);
    QCOMPARE(f->lblExpression->Caption(), expr);
}

void TestFormRun::generationFailureLeavesState() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 9, 1); // the kind action checks nothing itself
    f->actRunAdditionTest->trigger();
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("message"));
    QCOMPARE(fx.Fake.Shown[0].Text,
             QStringLiteral("Can not create numora test. Try to change some settings."));
    QCOMPARE(fx.Fake.Shown[0].Caption, AppParams.AppFullName);
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->pcMain->ActivePage(), f->sheetSettings);
}

void TestFormRun::reportWrittenOnlyWhenAsked() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    AppParams.AutoSaveLastTest = false;
    f->spedCalculations->SetValue(1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1"));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("LastTest.html"))));
    QCOMPARE(f->ngResult->RowCount(), 1);
}

QTEST_MAIN(TestFormRun)
#include "test_formrun.moc"
