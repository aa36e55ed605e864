// The main window holds its texts: a long expression fits the page at every window size; in
// every shipped language each text fits its control at the Compact size, and every text of the
// Progress page at the Compact and the Bigger size; the results grid's columns hold their
// headers, a long value is cut short with the whole text as a tool tip, and the grid is drawn in
// the dark colours of the look.
#include "CutTexts.h"
#include "HistoryWriter.h"
#include "LangFixture.h"
#include "MasteryChart.h"
#include "NxGrid.h"
#include "ProgressPage.h"
#include "TrendChart.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQLabel.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif

namespace {

const QString kLangDir = QStringLiteral(NUMORA_LANG_DIR);

QStringList ShippedFiles() {
    return QDir(kLangDir).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
}

// Six operands, each of them the given value, in a multiplication test of one expression.
void SixOperands(TFormMain* f, int value) {
    for (int i = 0; i < 6; ++i) {
        if (i >= 2)
            RowSwitch(f, i)->setChecked(true);
        RowMin(f, i)->SetValue(value);
        RowMax(f, i)->SetValue(value);
    }
    SettingsOf(f)->UpdateEnabled();
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
}

// Where the label breaks a long expression: only before an operator sign.
bool BrokenBetweenOperands(const QStringList& lines) {
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines[i].startsWith(QStringLiteral("* ")))
            return false;
    return true;
}

// The label is inside the page, above the answer box, and not drawn below its floor unless
// each operand already has a line of its own.
QString LabelProblem(TFormMain* f) {
    const TZQShadowLabel* l = Control<TZQShadowLabel>(f, "lblExpression");
    const QRect g = l->geometry();
    if (g.left() < 0 || g.right() >= Control<TZqpPanel>(f, "pnTestBg")->width())
        return QStringLiteral("label %1..%2 outside the page of width %3")
            .arg(g.left())
            .arg(g.right())
            .arg(Control<TZqpPanel>(f, "pnTestBg")->width());
    if (g.bottom() >= Control<TZQValidEdit>(f, "edResult")->geometry().top())
        return QStringLiteral("label reaches down to the answer box");
    if (l->FittedPixelSize() < l->MinFontPixelSize() &&
        l->Lines().size() < ZQBreakPieces(l->Caption()).size())
        return QStringLiteral("drawn at %1 px on %2 lines")
            .arg(l->FittedPixelSize())
            .arg(l->Lines().size());
    if (l->Lines().size() > 1 && l->Lines().join(u' ') != l->Caption().trimmed())
        return QStringLiteral("lines do not give the text again: ") + l->Lines().join(u'|');
    return {};
}

// A control that a layout sizes is wide enough for what its text needs.
void CheckHint(QStringList& problems, const QWidget* w, const QString& text) {
    if (w->sizeHint().width() > w->width())
        problems.append(
            w->objectName() + QStringLiteral(" \"") + text +
            QStringLiteral("\" needs %1 px, has %2").arg(w->sizeHint().width()).arg(w->width()));
}

void CheckFits(QStringList& problems, const QString& what, const QString& text, const QFont& font,
               int room) {
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed > room)
        problems.append(what + QStringLiteral(" \"") + text +
                        QStringLiteral("\" needs %1 px, has %2").arg(needed).arg(room));
}

void CheckNotCut(QStringList& problems, const QString& what, const QString& shown) {
    if (shown.contains(QChar(0x2026)))
        problems.append(what + QStringLiteral(" cut short: ") + shown);
}

// Eight tests of six multiplications of 2..9 by 2..9, taken in the window: the second with one
// wrong answer, so that the trend, the bests and the mastery map all have something to show, and
// more rows than the list shows at the Compact size.
constexpr int kSeededTests = 8;

void TakeMultiplicationTests(TFormMain* f) {
    SetRange(f, 0, 2, 9);
    SetRange(f, 1, 2, 9);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(6);
    for (int test = 0; test < kSeededTests; ++test) {
        QTest::keyClick(f, Qt::Key_F9);
        for (int i = 0; i < 6; ++i) {
            gFixtureNow += 900 + 150 * i;
            const TNumoraExpression& e =
                f->CurrentTest()->Expressions(f->CurrentExpressionNo() - 1);
            Answer(f, test == 1 && i == 2 ? QStringLiteral("1") : e.ValidResult.ToString());
        }
    }
    f->History().Writer().Wait();
    QCoreApplication::processEvents();
}

// The words of a text that a wrapped line may not break: a no-break space holds its neighbours.
QStringList UnbreakableWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\n' || c == u'\t') {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Every visible label, button and column of the page that does not show its text whole.
QStringList ProgressProblems(const QWidget* page) {
    QStringList problems;
    const auto report = [&problems](const QWidget* w, const QString& text, int needed, int room) {
        if (needed > room)
            problems.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                .arg(w->objectName(), text)
                                .arg(needed)
                                .arg(room));
    };
    const auto inside = [&problems](const QWidget* w, const QString& text) {
        if (OutsideItsParents(w))
            problems.append(w->objectName() + QStringLiteral(" \"") + text +
                            QStringLiteral("\" reaches out of its parent"));
    };
    for (const QLabel* l : page->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty())
            continue;
        inside(l, l->text());
        const QFontMetrics fm(l->font());
        const int room = l->contentsRect().width();
        if (l->wordWrap()) {
            for (const QString& word : UnbreakableWords(l->text()))
                report(l, word, fm.horizontalAdvance(word), room);
            report(l, l->text(), l->heightForWidth(l->width()), l->height());
        } else {
            for (const QString& line : l->text().split(u'\n'))
                report(l, line, fm.horizontalAdvance(line), room);
            report(l, l->text(), l->sizeHint().height(), l->height());
        }
    }
    for (const TZqpPngButton* b : page->findChildren<TZqpPngButton*>()) {
        if (!b->isVisible() || b->Caption().isEmpty())
            continue;
        inside(b, b->Caption());
        const QStringList lines = b->CaptionLines();
        for (const QString& line : lines)
            CheckNotCut(problems, b->objectName(), line);
        if (lines.join(u' ') != b->Caption().simplified())
            problems.append(b->objectName() + QStringLiteral(" shows \"") + lines.join(u'|') +
                            QStringLiteral("\" of \"") + b->Caption() + u'"');
        report(b, b->Caption(),
               b->hasHeightForWidth() ? b->heightForWidth(b->width()) : b->sizeHint().height(),
               b->height());
    }
    for (const TZQFlatComboBox* cb : page->findChildren<TZQFlatComboBox*>())
        if (cb->isVisible())
            CheckNotCut(problems, cb->objectName(), cb->ShownText());
    // The trend's legend and axis texts keep apart, inside the chart.
    if (const auto* chart = page->findChild<TTrendChart*>(QStringLiteral("chartProgress"))) {
        const QList<QRect> rects = chart->TextRects();
        for (qsizetype i = 0; i < rects.size(); ++i) {
            if (!chart->rect().contains(rects[i]))
                problems.append(QStringLiteral("chart text %1 outside the chart").arg(i));
            for (qsizetype j = i + 1; j < rects.size(); ++j)
                if (rects[i].intersects(rects[j]))
                    problems.append(QStringLiteral("chart texts %1 and %2 overlap").arg(i).arg(j));
        }
    }
    const auto* list = page->findChild<QTableView*>(QStringLiteral("tvProgressTests"));
    if (list && list->isVisible()) {
        inside(list, QString());
        const QHeaderView* header = list->horizontalHeader();
        const int room = list->viewport()->width();
        report(list, QStringLiteral("headers"), header->sizeHint().height(), header->height());
        for (int i = 0; i < header->count(); ++i) {
            const QString name = list->model()->headerData(i, Qt::Horizontal).toString();
            const int left = header->sectionViewportPosition(i);
            const int width = header->sectionSize(i);
            if (list->isColumnHidden(i) || left < 0 || left + width > room)
                problems.append(QStringLiteral("column %1 at %2..%3 of a list %4 px wide")
                                    .arg(name)
                                    .arg(left)
                                    .arg(left + width)
                                    .arg(room));
            report(list, name, header->sectionSizeHint(i), width);
            // A cell's text, wrapped at its width, takes no more lines than its row holds; one cut
            // short names its whole text in its tool tip.
            const QFontMetricsF fm(list->font());
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, i);
                const QString text = index.data().toString();
                const QSize hint = list->sizeHintForIndex(index);
                const qreal room = width - (hint.width() - std::ceil(fm.horizontalAdvance(text)));
                const QRectF wrapped =
                    fm.boundingRect(QRectF(0, 0, room, 10000), Qt::TextWordWrap, text);
                const bool whole =
                    wrapped.width() <= room &&
                    wrapped.height() <= list->rowHeight(row) - (hint.height() - fm.height());
                if (!whole && index.data(Qt::ToolTipRole).toString() != text)
                    problems.append(name + QStringLiteral(" cell cut without its tool tip: ") +
                                    text);
            }
        }
    }
    return problems;
}

} // namespace

class TestFormFit : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void longExpressionFitsEverySize_data();
    void longExpressionFitsEverySize();
    void textsFitInEveryLanguage_data();
    void textsFitInEveryLanguage();
    void progressFitsInEveryLanguage_data();
    void progressFitsInEveryLanguage();
    void longValueCutShortWithToolTip();
    void gridDrawnInTheLook();
};

void TestFormFit::longExpressionFitsEverySize_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("operand");
    QTest::addColumn<QString>("expression");
    const QString negative = QStringLiteral(
        "-10 000 000 * (-10 000 000) * (-10 000 000) * (-10 000 000) * (-10 000 000) * "
        "(-10 000 000)");
    const QString positive = QStringLiteral(
        "10 000 000 * 10 000 000 * 10 000 000 * 10 000 000 * 10 000 000 * 10 000 000");
    const std::pair<const char*, int> sizes[] = {
        {"compact", Qt::Key_1}, {"small", Qt::Key_2},  {"medium", Qt::Key_3},
        {"big", Qt::Key_4},     {"bigger", Qt::Key_5},
    };
    for (const auto& [name, key] : sizes) {
        QTest::addRow("%s negative", name) << key << -10000000 << negative;
        QTest::addRow("%s positive", name) << key << 10000000 << positive;
    }
}

void TestFormFit::longExpressionFitsEverySize() {
    QFETCH(int, key);
    QFETCH(int, operand);
    QFETCH(QString, expression);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    SixOperands(f, operand);
    QTest::keyClick(f, Qt::Key(key), Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    QCOMPARE(lblExpression->Caption(), expression);
    const QString problem = LabelProblem(f);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(BrokenBetweenOperands(lblExpression->Lines()),
             qPrintable(lblExpression->Lines().join(u'|')));
    // The page's large fonts, given as it was first shown.
    QCOMPARE(lblExpression->font().pixelSize(), 36);
    QCOMPARE(Control<TZQValidEdit>(f, "edResult")->font().pixelSize(), 45);
    // Never more than the design size, and only as small as the page asks for.
    QVERIFY(lblExpression->FittedPixelSize() <= 36);

    // Going back to Compact while the expression is shown lays it out again.
    QTest::keyClick(f, Qt::Key_1, Qt::ControlModifier);
    const QString compact = LabelProblem(f);
    QVERIFY2(compact.isEmpty(), qPrintable(compact));
    QVERIFY(lblExpression->Lines().size() >= 2);
}

void TestFormFit::textsFitInEveryLanguage_data() {
    QTest::addColumn<QString>("file");
    for (const QString& file : ShippedFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestFormFit::textsFitInEveryLanguage() {
    QFETCH(QString, file);
    TLangFormFixture fx;
    QFile::copy(kLangDir + u'/' + file, fx.LangPath(file));
    fx.WriteSettings(QStringLiteral("LanguageIni=") + file + QStringLiteral("\r\n"));
    TFormMain* f = fx.Start();
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    auto* sheetTest = Control<TZQNxTabSheet>(f, "sheetTest");
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    auto* pnNumbers = Control<TZQHeaderPanel>(f, "pnNumbers");
    auto* btnRunTest = Control<TZqpPngButton>(f, "btnRunTest");
    auto* lblExpression = Control<TZQShadowLabel>(f, "lblExpression");
    QCOMPARE(cbLang->currentIndex(), 0); // the one file, in force
    QCOMPARE(f->frameGeometry().size(), QSize(692, 426));
    Settle();
    QStringList problems;

    // Tabs end left of the tab row's right padding.
    for (const TZQNxTabSheet* page : {Control<TZQNxTabSheet>(f, "sheetSettings"), sheetTest})
        if (pcMain->TabRect(page).right() >= pcMain->width() - pcMain->TabRowPaddingRight())
            problems.append(QStringLiteral("tab ") + page->Caption() +
                            QStringLiteral(" off the row"));

    // The Settings page.
    for (const TZQRRadioButton* rb : {Control<TZQRRadioButton>(f, "rbTestAddition"),
                                      Control<TZQRRadioButton>(f, "rbTestSubtraction"),
                                      Control<TZQRRadioButton>(f, "rbTestAdditionSubtraction"),
                                      Control<TZQRRadioButton>(f, "rbTestMultiplication")})
        CheckHint(problems, rb, rb->text());
    for (const QLabel* l : {static_cast<const QLabel*>(Control<TZQLabel>(f, "lblNumberMin")),
                            static_cast<const QLabel*>(Control<TZQLabel>(f, "lblNumberMax")),
                            static_cast<const QLabel*>(Control<TZQLabel>(f, "lblNumber1")),
                            static_cast<const QLabel*>(Control<TZQLabel>(f, "lblNumber2")),
                            static_cast<const QLabel*>(Control<TZQLabel>(f, "lblExpressionCount")),
                            static_cast<const QLabel*>(cbLang->BoundLabel()),
                            static_cast<const QLabel*>(cbLearner->BoundLabel())})
        CheckHint(problems, l, l->text());
    for (int i = 2; i < 6; ++i)
        CheckHint(problems, RowSwitch(f, i), RowSwitch(f, i)->text());
    CheckFits(problems, QStringLiteral("pnNumbers"), pnNumbers->Caption(), pnNumbers->font(),
              pnNumbers->width() - 8);
    for (const TZqpPngButton* b :
         {Control<TZqpPngButton>(f, "btnOpenTest"), Control<TZqpPngButton>(f, "btnSaveTest")}) {
        CheckFits(problems, b->objectName(), b->Caption(), b->font(), b->TextRoom());
        for (const QString& line : b->SubCaptionLines())
            CheckNotCut(problems, b->objectName() + QStringLiteral(" sub-caption"), line);
        if (b->SubCaptionLines().join(u' ') != b->SubCaption())
            problems.append(b->objectName() + QStringLiteral(" sub-caption lost words"));
    }
    CheckFits(problems, QStringLiteral("btnRunTest"), btnRunTest->Caption(), btnRunTest->font(),
              btnRunTest->TextRoom());
    CheckNotCut(problems, QStringLiteral("cbLang"), cbLang->ShownText());
    CheckNotCut(problems, QStringLiteral("cbLearner"), cbLearner->ShownText());
    // Nothing of the left panel runs out at its foot, and each of its controls and labels has a
    // place of its own.
    auto* pnStartTest = Control<TZqpPanel>(f, "pnStartTest");
    const QRect panel = pnStartTest->rect();
    if (cbLang->geometry().bottom() >= panel.bottom())
        problems.append(QStringLiteral("the language list runs out of its panel"));
    QList<const QWidget*> column;
    for (const QWidget* w : pnStartTest->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            column.append(w);
    QVERIFY(column.contains(cbLearner) && column.contains(cbLearner->BoundLabel()));
    // A bound label has no name of its own: its text says which it is.
    const auto name = [](const QWidget* w) {
        const auto* label = qobject_cast<const QLabel*>(w);
        return w->objectName().isEmpty() && label ? label->text() : w->objectName();
    };
    for (qsizetype i = 0; i < column.size(); ++i)
        for (qsizetype j = i + 1; j < column.size(); ++j)
            if (column[i]->geometry().intersects(column[j]->geometry()))
                problems.append(QStringLiteral("%1 and %2 overlap in the left panel")
                                    .arg(name(column[i]), name(column[j])));

    // The Test page: the prompt, the buttons of the bottom bar.
    pcMain->SetActivePage(sheetTest);
    Settle();
    if (const QString p = LabelProblem(f); !p.isEmpty())
        problems.append(QStringLiteral("prompt: ") + p);
    if (lblExpression->FittedPixelSize() < lblExpression->MinFontPixelSize())
        problems.append(QStringLiteral("prompt below the floor"));
    for (const TZqpPngButton* b :
         {Control<TZqpPngButton>(f, "btnStopTest"), Control<TZqpPngButton>(f, "btnNextExpression")})
        CheckFits(problems, b->objectName(), b->Caption(), b->font(), b->TextRoom());

    // The results grid: every column at least as wide as its header text.
    for (TNxColumn* col :
         {Control<TNxColumn>(f, "colResultNo"), Control<TNxColumn>(f, "colResultExpression"),
          Control<TNxColumn>(f, "colResultValidValue"), Control<TNxColumn>(f, "colResultUserValue"),
          Control<TNxColumn>(f, "colResultTime")})
        CheckFits(problems, col->objectName(), col->HeaderObj()->Caption(), col->HeaderObj()->Font,
                  col->Width() - 8);

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void TestFormFit::progressFitsInEveryLanguage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sizeKey");
    QTest::addColumn<bool>("seeded");
    for (const QString& file : ShippedFiles())
        for (const auto& [size, key] : {std::pair{"compact", Qt::Key_1}, {"bigger", Qt::Key_5}})
            for (const bool seeded : {false, true})
                QTest::addRow("%s %s %s", qPrintable(file), size, seeded ? "seeded" : "empty")
                    << file << int(key) << seeded;
}

void TestFormFit::progressFitsInEveryLanguage() {
    QFETCH(QString, file);
    QFETCH(int, sizeKey);
    QFETCH(bool, seeded);
    TLangFormFixture fx;
    QFile::copy(kLangDir + u'/' + file, fx.LangPath(file));
    fx.WriteSettings(QStringLiteral("LanguageIni=") + file + QStringLiteral("\r\n"));
    TFormMain* f = fx.Start();
    if (seeded)
        TakeMultiplicationTests(f);
    QTest::keyClick(f, Qt::Key(sizeKey), Qt::ControlModifier);
    Control<TZQNxPageControl6>(f, "pcMain")
        ->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    TProgressPage* page = f->ProgressPage();
    QVERIFY(page);
    QTRY_VERIFY(!page->Busy());
    // The map of the setup on the Settings page shows with or without tests.
    QVERIFY(page->MasteryChart()->Map().has_value());
    QCOMPARE(page->Tests().size(), seeded ? kSeededTests : 0);
    QCOMPARE(Control<QLabel>(page, "lblProgressBests")->text().isEmpty(), !seeded);
    Settle();
    // At the Compact size the list scrolls, and its scroll bar takes room from the columns.
    if (seeded && sizeKey == Qt::Key_1)
        QVERIFY(Control<QTableView>(page, "tvProgressTests")->verticalScrollBar()->isVisible());
    QStringList problems = ProgressProblems(page);

    // A test opened shows its own buttons and heading.
    if (seeded) {
        page->OpenTest(0);
        QTRY_VERIFY(!page->Busy());
        QCOMPARE(Control<QStackedWidget>(page, "stProgress")->currentWidget(),
                 Control<QWidget>(page, "pnProgressTest"));
        Settle();
        for (const QString& p : ProgressProblems(page))
            problems.append(QStringLiteral("open test: ") + p);
        // And the list again after it.
        page->CloseTest();
        Settle();
        for (const QString& p : ProgressProblems(page))
            problems.append(QStringLiteral("back: ") + p);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void TestFormFit::longValueCutShortWithToolTip() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* colResultValidValue = Control<TNxColumn>(f, "colResultValidValue");
    auto* colResultUserValue = Control<TNxColumn>(f, "colResultUserValue");
    SixOperands(f, 10000000);
    QTest::keyClick(f, Qt::Key_F9);
    QTest::keyClicks(edResult, QStringLiteral("7"));
    QTest::keyClick(edResult, Qt::Key_Return);
    QVERIFY(Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
    TNxGrid* g = Control<TNxGrid>(f, "ngResult");
    const int valid = colResultValidValue->Index();
    const QString whole = g->DrawText(valid, 0);
    QCOMPARE(whole, QStringLiteral("1") + QString(QStringLiteral(" 000")).repeated(14));
    QVERIFY(g->ShownText(valid, 0).endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(colResultValidValue->Font).horizontalAdvance(g->ShownText(valid, 0)) <=
            g->TextRoom(valid));
    QCOMPARE(g->CellToolTip(valid, 0), whole);
    // A value that fits shows whole and has no tool tip.
    QCOMPARE(g->ShownText(colResultUserValue->Index(), 0), QStringLiteral("7"));
    QVERIFY(g->CellToolTip(colResultUserValue->Index(), 0).isEmpty());
    QVERIFY(g->CellToolTip(Control<TNxColumn>(f, "colResultNo")->Index(), 0).isEmpty());

    // Resting the pointer on the cell shows the whole value.
    QTableWidget* table = g->Table();
    const QPoint at = table->visualRect(table->model()->index(0, valid)).center();
    QHelpEvent help(QEvent::ToolTip, at, table->viewport()->mapToGlobal(at));
    QApplication::sendEvent(table->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), whole);
    QToolTip::hideText();
}

void TestFormFit::gridDrawnInTheLook() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
    TNxGrid* g = Control<TNxGrid>(f, "ngResult");
    const QImage image = g->grab().toImage();
    QTableWidget* table = g->Table();
    const QColor panel(0x74, 0x74, 0x74), bar(0x45, 0x45, 0x45);
    const int headerY = table->horizontalHeader()->height() / 2;
    const int lastRight = table->horizontalHeader()->sectionViewportPosition(4) +
                          table->horizontalHeader()->sectionSize(4) +
                          table->verticalHeader()->width();
    // One header colour from the first column to the far right: no second strip.
    QCOMPARE(image.pixelColor(table->verticalHeader()->width() + 3, headerY), bar);
    QCOMPARE(image.pixelColor((lastRight + image.width()) / 2, headerY), bar);
    // The area below the rows, the footer and the row indicator.
    const int belowRows = table->horizontalHeader()->height() + 2 * 22 + 20;
    QVERIFY(belowRows < image.height() - g->Footer()->height());
    QCOMPARE(image.pixelColor(image.width() / 2, belowRows), panel);
    QCOMPARE(image.pixelColor(image.width() - 5, image.height() - g->Footer()->height() / 2), bar);
    QCOMPARE(image.pixelColor(2, belowRows), bar);
    // The rows keep their colours of right and wrong.
    QCOMPARE(image.pixelColor(table->verticalHeader()->width() + 3,
                              table->horizontalHeader()->height() + 11),
             g->CellColor(0, 0));
}

QTEST_MAIN(TestFormFit)
#include "test_formfit.moc"
