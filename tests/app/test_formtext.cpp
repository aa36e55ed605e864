// The size of the window's texts: the keys step it between 100 % and 200 %, every text-bearing
// control takes it, the settings file keeps it, a new look keeps it, and at 200 % no text of
// Settings, a running test, the results or Progress is cut at the Compact or the Bigger size.
#include "CutTexts.h"
#include "FormFixture.h"
#include "NxGrid.h"
#include "ProgressPage.h"
#include "TestFiles.h"
#include "TextScale.h"
#include "ZQFlatComboBox.h"
#include "ZQHtmlLabel.h"
#include "ZQNxPageControl.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpPngButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

// A font's size in the unit it was given in.
double SizeOf(const QFont& font) {
    // Fonts here are given either in pixels or in points. A pixel-sized font reports a point size
    // below zero, and a point-sized one reports no pixel size, so the positive of the two is
    // taken. Sizes compared by the tests below must therefore come from fonts given in the same
    // unit.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Each Ctrl+Plus is one step up. The rows of keysStepTheScale_data show a step is 25 %, so four
// presses from normal reach 200 %, and further presses stay there.
void PressLarger(TFormMain* f, int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(f, Qt::Key_Plus, Qt::ControlModifier);
}

// The window's text scale as its settings file holds it.
QByteArray StoredScale() {
    // The file is read raw, and the first "TextScale=" counts. An absent key gives an empty array,
    // which is what keysStepTheScale expects of a window that was never scaled.
    const QByteArray ini = ReadBytes(AppParams.IniFile);
    const qsizetype at = ini.indexOf("TextScale=");
    if (at < 0)
        return {};
    const qsizetype end = ini.indexOf('\r', at);
    // 10 is the length of "TextScale=", so the value starts right after the equals sign and runs
    // up to the line's carriage return.
    return ini.mid(at + 10, end - at - 10).trimmed();
}

// A test of two multiplications, begun.
void BeginTest(TFormMain* f) {
    // Each operand's range is narrowed to one value, 3 and 4. Every expression of the test is then
    // the same one, and the answers typed later ("12", "11") are known in advance.
    SetRange(f, 0, 3, 3);
    SetRange(f, 1, 4, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    // F9 starts the test, so the ranges and the count must be set before it; the test is begun
    // with the values in force at that moment.
    QTest::keyClick(f, Qt::Key_F9);
}

} // namespace

class TestFormText : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with the C locale as default, so no locale set by an earlier test changes
    // how the window formats numbers.
    void init() { QLocale::setDefault(QLocale::c()); }
    void keysStepTheScale_data();
    void keysStepTheScale();
    void everyTextScaled();
    void keptForTheNextStart_data();
    void keptForTheNextStart();
    void lookSwitchKeepsTheScale();
    void learnerBoxKeepsItsLook();
    void nothingCutAtTheLargest_data();
    void nothingCutAtTheLargest();
};

void TestFormText::keysStepTheScale_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("percent");
    // Keys are kept as plain ints, because the column is a QList<int>; they are cast back to
    // Qt::Key when pressed.
    const int larger = Qt::Key_Plus;
    const int equal = Qt::Key_Equal;
    const int smaller = Qt::Key_Minus;
    const int normal = Qt::Key_0;
    // The percentages trace 25 % steps clamped to 100..200. For example, six presses up stop at
    // 200, and up, up, normal, up gives 125: Ctrl+0 resets the step count, not only the font.
    QTest::newRow("none") << QList<int>{} << 100;
    QTest::newRow("one larger") << QList<int>{larger} << 125;
    QTest::newRow("ctrl+= as larger") << QList<int>{equal, equal} << 150;
    QTest::newRow("three larger") << QList<int>{larger, larger, larger} << 175;
    QTest::newRow("four larger") << QList<int>{larger, larger, larger, larger} << 200;
    QTest::newRow("stops at 200") << QList<int>{larger, larger, larger, larger, larger, larger}
                                  << 200;
    QTest::newRow("back down") << QList<int>{larger, larger, larger, smaller} << 150;
    QTest::newRow("stops at 100") << QList<int>{larger, smaller, smaller, smaller} << 100;
    QTest::newRow("normal again") << QList<int>{larger, larger, larger, normal} << 100;
    QTest::newRow("larger after normal") << QList<int>{larger, larger, normal, larger} << 125;
}

// The expected size is the window's starting size times percent / 100. With a starting size of 8,
// the "three larger" row expects 8 * 175 / 100 = 14.
void TestFormText::keysStepTheScale() {
    QFETCH(QList<int>, keys);
    QFETCH(int, percent);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The base size is measured before any key is pressed, from the same form the keys then scale.
    const double windowFont = SizeOf(f->font());
    for (int key : keys)
        QTest::keyClick(f, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(SizeOf(f->font()), windowFont * percent / 100.0);
    // Every step is written at once; a window never scaled writes no key.
    if (keys.isEmpty())
        QCOMPARE(StoredScale(), QByteArray());
    else
        QCOMPARE(StoredScale(), QByteArray::number(percent));
    // The window's size is not the text's.
    QCOMPARE(f->frameGeometry().size(), QSize(692, 426));
}

void TestFormText::everyTextScaled() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    BeginTest(f);
    QVERIFY(f->TestRunning());
    // Settle lets the start of the test lay out and scale its controls before their sizes and
    // heights are recorded.
    Settle();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* btnStopTest = Control<TZqpPngButton>(f, "btnStopTest");
    auto* btnRunTest = Control<TZqpPngButton>(f, "btnRunTest");
    auto* btnOpenTest = Control<TZqpPngButton>(f, "btnOpenTest");
    auto* lblStatus = Control<QLabel>(f, "lblStatus");
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    const double expression = SizeOf(lblExpression->font());
    const double answer = SizeOf(edResult->font());
    const double stop = SizeOf(CaptionFont(btnStopTest));
    const double run = SizeOf(CaptionFont(btnRunTest));
    const double open = SizeOf(CaptionFont(btnOpenTest));
    const double status = SizeOf(lblStatus->font());
    const int answerHeight = edResult->height();
    const int stopHeight = btnStopTest->height();
    const int tabHeight = pcMain->TabHeight();
    // At 100 % the expression is 36, so after the four steps below it must be 72.
    QCOMPARE(expression, 36.0);

    // Four steps from 100 % reach 200 %, which is why every font, height and tab height below must
    // exactly double.
    PressLarger(f, 4);
    Settle();
    QCOMPARE(SizeOf(lblExpression->font()), 2 * expression);
    QCOMPARE(SizeOf(edResult->font()), 2 * answer);
    QCOMPARE(SizeOf(CaptionFont(btnStopTest)), 2 * stop);
    QCOMPARE(SizeOf(CaptionFont(btnRunTest)), 2 * run);
    QCOMPARE(SizeOf(CaptionFont(btnOpenTest)), 2 * open);
    QCOMPARE(SizeOf(lblStatus->font()), 2 * status);
    QCOMPARE(edResult->height(), 2 * answerHeight);
    QCOMPARE(btnStopTest->height(), 2 * stopHeight);
    QCOMPARE(pcMain->TabHeight(), 2 * tabHeight);

    // The results: a grid cell, its header and rows, the summary.
    Answer(f, QStringLiteral("12"));
    // The second answer ends the two-expression test, so the results page is filled while the text
    // is still at 200 %.
    Answer(f, QStringLiteral("11"));
    QVERIFY(!f->TestRunning());
    Settle();
    auto* ngResult = Control<TNxGrid>(f, "ngResult");
    auto* htlblResult = Control<TZQHtmlLabel>(f, "htlblResult");
    // The results are measured at 200 %, so after Ctrl+0 each must be half. The integer halving of
    // row and summaryHeight only holds if those heights are even at 200 %.
    const double cell = SizeOf(ngResult->Columns(1)->Font);
    const double header = SizeOf(ngResult->Columns(1)->HeaderObj()->Font);
    const double summary = SizeOf(htlblResult->font());
    const int row = ngResult->Table()->verticalHeader()->defaultSectionSize();
    const int summaryHeight = htlblResult->height();
    // Ctrl+0 goes straight back to 100 % from 200 %, without stepping.
    QTest::keyClick(f, Qt::Key_0, Qt::ControlModifier);
    Settle();
    QCOMPARE(SizeOf(ngResult->Columns(1)->Font), cell / 2);
    QCOMPARE(SizeOf(ngResult->Columns(1)->HeaderObj()->Font), header / 2);
    QCOMPARE(SizeOf(htlblResult->font()), summary / 2);
    QCOMPARE(ngResult->Table()->verticalHeader()->defaultSectionSize(), row / 2);
    QCOMPARE(htlblResult->height(), summaryHeight / 2);
    // The running test's controls, no longer shown, are back at the sizes recorded before any
    // step.
    QCOMPARE(SizeOf(lblExpression->font()), expression);
    QCOMPARE(edResult->height(), answerHeight);
}

void TestFormText::keptForTheNextStart_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("percent");
    // A stored value outside 100..200 is clamped: 500 gives 200 and 50 gives 100. A value that is
    // not a number falls back to 100.
    QTest::newRow("150") << QByteArray("150") << 150;
    QTest::newRow("200") << QByteArray("200") << 200;
    QTest::newRow("above the largest") << QByteArray("500") << 200;
    QTest::newRow("below normal") << QByteArray("50") << 100;
    QTest::newRow("nonsense") << QByteArray("large") << 100;
}

void TestFormText::keptForTheNextStart() {
    QFETCH(QByteArray, stored);
    QFETCH(int, percent);
    double windowFont = 0;
    {
        TFormFixture fx;
        windowFont = SizeOf(fx.Create()->font());
    }
    TFormFixture fx;
    // The file is written before Create, so the stored scale is read at start-up.
    WriteBytes(AppParams.IniFile, "[MAIN]\r\nTestType=Addition\r\nTextScale=" + stored + "\r\n");
    TFormMain* f = fx.Create();
    QCOMPARE(SizeOf(f->font()), windowFont * percent / 100.0);
    // Closed and started again, after one step down.
    QTest::keyClick(f, Qt::Key_Minus, Qt::ControlModifier);
    // One step down from the loaded percent, never below 100. For example, 200 gives 175, while
    // 100 stays 100 for the "below normal" and "nonsense" rows.
    const int after = std::max(percent - 25, 100);
    // Destroying the form closes the window. The key is read only after that, and the next Create
    // loads it from the same settings file.
    fx.Form.reset();
    QCOMPARE(StoredScale(), QByteArray::number(after));
    TFormMain* again = fx.Create();
    QCOMPARE(SizeOf(again->font()), windowFont * after / 100.0);
}

void TestFormText::lookSwitchKeepsTheScale() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    BeginTest(f);
    Settle();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* lblStatus = Control<QLabel>(f, "lblStatus");
    auto* btnStopTest = Control<TZqpPngButton>(f, "btnStopTest");
    // Three steps give 175 %. The answer box's height must then be its base of 70 scaled to 175 %,
    // as ScaledLength works it out.
    PressLarger(f, 3);
    Settle();
    const double expression = SizeOf(lblExpression->font());
    const double status = SizeOf(lblStatus->font());
    const double stop = SizeOf(CaptionFont(btnStopTest));
    const int answerHeight = edResult->height();
    QCOMPARE(answerHeight, ScaledLength(70, 175));
    // The look is switched twice, to high contrast and back. Each switch must leave every size
    // taken at 175 % as it was.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(Trigger(f, QStringLiteral("actHighContrast")));
        Settle();
        QCOMPARE(SizeOf(lblExpression->font()), expression);
        QCOMPARE(SizeOf(lblStatus->font()), status);
        QCOMPARE(SizeOf(CaptionFont(btnStopTest)), stop);
        QCOMPARE(edResult->height(), answerHeight);
    }
}

// The learner's box is typed into a line edit, which Qt gives the box's palette whenever that
// changes, as it does when the page begins to scroll for a larger text: the field's colours
// stay at every size and in either look.
void TestFormText::learnerBoxKeepsItsLook() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    QLineEdit* edit = cbLearner->lineEdit();
    // Faults are gathered rather than asserted, so one run reports every size and look at which
    // the box goes wrong.
    QStringList problems;
    const auto check = [&](const QString& when) {
        Settle();
        // A transparent base leaves the combo box to paint the field, so any opaque base means the
        // line edit paints over it.
        if (edit->palette().color(QPalette::Base).alpha() != 0)
            problems.append(when + QStringLiteral(": the line edit has a ground of its own"));
        if (edit->palette().color(QPalette::Text) != cbLearner->TextColor())
            problems.append(when + QStringLiteral(": text %1, the box's %2")
                                       .arg(edit->palette().color(QPalette::Text).name(),
                                            cbLearner->TextColor().name()));
        // Right of the name, inside the line edit: the field's colour, hot or not.
        const QImage image = cbLearner->grab().toImage();
        // The line edit's geometry is in the combo box's coordinates, and the grab is of the combo
        // box, so the point lands inside the edit. Two pixels in from its right edge lies past the
        // learner's name.
        const QColor ground =
            image.pixelColor(edit->geometry().right() - 2, edit->geometry().center().y());
        if (ground != cbLearner->Color() && ground != cbLearner->ColorHot())
            problems.append(when + QStringLiteral(": the field shows %1").arg(ground.name()));
    };
    check(QStringLiteral("100 %"));
    // Four single steps, each checked, cover 125, 150, 175 and 200 %.
    for (int step = 1; step <= 4; ++step) {
        PressLarger(f, 1);
        check(QStringLiteral("%1 %").arg(100 + 25 * step));
    }
    // The look is switched at 200 %, and switched back at that size too.
    QVERIFY(Trigger(f, QStringLiteral("actHighContrast")));
    check(QStringLiteral("high contrast"));
    QVERIFY(Trigger(f, QStringLiteral("actHighContrast")));
    check(QStringLiteral("designed look"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestFormText::nothingCutAtTheLargest_data() {
    QTest::addColumn<int>("sizeKey");
    // Ctrl+1 and Ctrl+5 pick the Compact and the Bigger size. The size is picked before the text
    // is scaled to 200 %.
    QTest::newRow("compact") << int(Qt::Key_1);
    QTest::newRow("bigger") << int(Qt::Key_5);
}

void TestFormText::nothingCutAtTheLargest() {
    QFETCH(int, sizeKey);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key(sizeKey), Qt::ControlModifier);
    PressLarger(f, 4);
    Settle();
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    QStringList problems;
    // CutTexts looks at the page shown in pcMain, so each check comes after that page has been
    // brought up and settled.
    const auto check = [&](const QString& page) {
        Settle();
        for (const QString& p : CutTexts(pcMain))
            problems.append(page + QStringLiteral(": ") + p);
    };
    check(QStringLiteral("Settings"));
    // Settings scrolls where it has no room for its larger texts, at Compact.
    if (sizeKey == Qt::Key_1)
        QVERIFY(Control<TZQNxTabSheet>(f, "sheetSettings")->findChild<QScrollArea*>());
    BeginTest(f);
    QVERIFY(f->TestRunning());
    check(QStringLiteral("running test"));
    Answer(f, QStringLiteral("12"));
    Answer(f, QStringLiteral("11"));
    QVERIFY(!f->TestRunning());
    check(QStringLiteral("results"));
    // The Progress page exists once it is shown, and it fills its list of past tests later, hence
    // the retried comparison.
    pcMain->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    QVERIFY(f->ProgressPage());
    QTRY_COMPARE(f->ProgressPage()->Tests().size(), 1);
    // The past tests' headers grow with their rows, although the page was made at this size.
    auto* past = f->findChild<QTableView*>(QStringLiteral("tvProgressTests"));
    QVERIFY(past);
    // The header must match the table's point size.
    QCOMPARE(past->horizontalHeader()->font().pointSizeF(), past->font().pointSizeF());
    check(QStringLiteral("Progress"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestFormText)
#include "test_formtext.moc"
