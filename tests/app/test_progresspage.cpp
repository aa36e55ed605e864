// The Progress page on a real history file: the list newest first, a test's rows with thinking
// and typing time, the trend and bests of the chosen setup, practice days, deleting after a
// question, and reading only once the page is seen.
#include "FormFixture.h"
#include "History.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "Looks.h"
#include "MasteryChart.h"
#include "NxGrid.h"
#include "ProgressPage.h"
#include "StoredTest.h"
#include "TrendChart.h"
#include "ZQFlatComboBox.h"
#include "ZqpPngButton.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QThread>

namespace {

THistoryAnswer Answer(int position, std::optional<bool> correct, qint64 timeMs = 0,
                      qint64 firstKeyMs = 0) {
    THistoryAnswer a;
    a.Position = position;
    a.Expression = QStringLiteral("%1 + 1").arg(position);
    a.ValidResult = QString::number(position + 1);
    if (correct) {
        a.UserResult = *correct ? a.ValidResult : QStringLiteral("0");
        a.Correct = correct;
        a.TimeMs = timeMs;
        a.FirstKeyMs = firstKeyMs;
    }
    return a;
}

// The stored test of these answers, of two operands whatever its ranges say.
THistoryTest MakeTest(const QDateTime& startedAt, const QString& kind, const QString& ranges,
                      const QList<THistoryAnswer>& answers) {
    THistoryTest t = StoredTest(startedAt, kind, ranges, answers);
    t.Operands = 2;
    return t;
}

// The text with each "~" a no-break space, which holds a number to the word after it.
QString Held(const char* text) {
    return QString::fromUtf8(text).replace(u'~', QChar(0x00A0));
}

template <typename T> T* Child(QWidget& page, const char* name) {
    T* child = page.findChild<T*>(QLatin1StringView(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

} // namespace

// Every read the page asked for is on it.
#define SETTLE(page) QTRY_VERIFY(!(page).Busy())

class TestProgressPage : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsOnlyOnceSeen();
    void emptyHistory();
    void listNewestFirst();
    void setupChoosesTrendAndBests();
    void openTestShowsThinkingAndTyping();
    void practiceDaysOfToday();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void masteryMapOfSetup();
    void masteryMarksOfHalves_data();
    void masteryMarksOfHalves();
    void longListReadByPages();
    void busyMarkAfterAFrame();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<THistoryWriter> FWriter;
    std::unique_ptr<THistoryReader> FReader;
    TFakeDialogs FDialogs;
    qint64 FOld = 0, FNew = 0, FOther = 0;
};

void TestProgressPage::init() {
    // The page writes dates for English in the user's own region.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    FDir = std::make_unique<QTemporaryDir>();
    FHistory = std::make_unique<THistory>(FDir->filePath(QStringLiteral("history.sqlite")));
    QCOMPARE(FHistory->Open(), THistoryState::Writable);
    FDialogs = TFakeDialogs();
    SetDialogs(&FDialogs);
    const QDateTime now = QDateTime::currentDateTime();
    const QString add = QStringLiteral("Addition");
    const QString r = QStringLiteral("1..99;1..99");
    FOld = FHistory->Store(MakeTest(now.addDays(-3), add, r,
                                    {Answer(1, true, 2000, 800), Answer(2, true, 4000, 1500)}));
    FOther = FHistory->Store(MakeTest(now.addDays(-2), QStringLiteral("Multiplication"),
                                      QStringLiteral("2..9;2..9"), {Answer(1, false, 5000, 100)}));
    FNew = FHistory->Store(MakeTest(
        now.addSecs(-60), add, r,
        {Answer(1, true, 1200, 700), Answer(2, false, 1800, 900), Answer(3, std::nullopt)}));
    QVERIFY(FOld > 0 && FOther > 0 && FNew > 0);
    FWriter = std::make_unique<THistoryWriter>(FHistory->FileName());
    FReader = std::make_unique<THistoryReader>(FHistory->FileName());
}

void TestProgressPage::cleanup() {
    SetDialogs(nullptr);
    FReader.reset();
    FWriter.reset();
    FHistory.reset();
    FDir.reset();
}

void TestProgressPage::readsOnlyOnceSeen() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    QVERIFY(page.Tests().isEmpty());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    QCOMPARE(page.Tests().size(), 3);
    // A test stored while the page is hidden is read when it is seen again.
    page.hide();
    FHistory->Store(MakeTest(QDateTime::currentDateTime(), QStringLiteral("Subtraction"),
                             QStringLiteral("1..9"), {Answer(1, true, 100, 50)}));
    page.Reload();
    QVERIFY(!page.Busy());
    QCOMPARE(page.Tests().size(), 3);
    page.show();
    SETTLE(page);
    QCOMPARE(page.Tests().size(), 4);
}

void TestProgressPage::emptyHistory() {
    THistoryReader empty(FDir->filePath(QStringLiteral("empty.sqlite")));
    TProgressPage page;
    page.SetHistory(&empty);
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    QCOMPARE(Child<QTableView>(page, "tvProgressTests")->model()->rowCount(), 0);
    QCOMPARE(Child<TZQFlatComboBox>(page, "cbProgressSetup")->count(), 0);
    QVERIFY(Child<TTrendChart>(page, "chartProgress")->Entries().isEmpty());
    QVERIFY(Child<QLabel>(page, "lblProgressBests")->text().isEmpty());
    page.OpenTest(0);
    QCOMPARE(page.OpenTestId(), qint64(0));
}

void TestProgressPage::listNewestFirst() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    const QAbstractItemModel* list = Child<QTableView>(page, "tvProgressTests")->model();
    const auto cell = [list](int col, int row) { return list->index(row, col).data().toString(); };
    QCOMPARE(list->rowCount(), 3);
    // date, kind, ranges, right of answered, median seconds, total time
    QCOMPARE(cell(1, 0), QStringLiteral("Addition test"));
    QCOMPARE(cell(2, 0), QStringLiteral("1..99;1..99"));
    QCOMPARE(cell(3, 0), QStringLiteral("1 / 2"));
    QCOMPARE(cell(4, 0), QStringLiteral("1.50"));
    QCOMPARE(cell(5, 0), QStringLiteral("0m 03.000s"));
    QCOMPARE(cell(1, 1), QStringLiteral("Multiplication test"));
    QCOMPARE(cell(3, 2), QStringLiteral("2 / 2"));
    QCOMPARE(cell(4, 2), QStringLiteral("3.00"));
    QCOMPARE(page.Tests().constFirst().Test.Id, FNew);
    QCOMPARE(page.Tests().constLast().Test.Id, FOld);
}

void TestProgressPage::setupChoosesTrendAndBests() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    auto* setup = Child<TZQFlatComboBox>(page, "cbProgressSetup");
    auto* chart = Child<TTrendChart>(page, "chartProgress");
    auto* bests = Child<QLabel>(page, "lblProgressBests");
    // The most recently used setup comes first and is shown.
    QCOMPARE(setup->count(), 2);
    QVERIFY(setup->itemText(0).startsWith(QStringLiteral("Addition test")));
    QVERIFY(setup->itemText(0).endsWith(QStringLiteral("(2)")));
    QCOMPARE(chart->Entries().size(), 2);
    QCOMPARE(chart->Entries().constFirst().Test.Id, FOld);
    // A wrapped line never parts a number from its unit.
    QVERIFY2(bests->text().contains(Held("100~% right: 3.00~s")), qPrintable(bests->text()));
    QVERIFY(bests->text().contains(Held("Fastest test of 2~expressions, all right: 0m 06.000s")));
    QVERIFY2(bests->text().contains(Held("Best accuracy: 2~of 2~right")),
             qPrintable(bests->text()));
    setup->setCurrentIndex(1);
    SETTLE(page);
    QCOMPARE(chart->Entries().size(), 1);
    QCOMPARE(chart->Entries().constFirst().Test.Id, FOther);
    QVERIFY(bests->text().contains(QStringLiteral("No test all right yet.")));
    // Its one test, all wrong, is the best accuracy there is; no time is a best.
    QVERIFY(bests->text().contains(Held("Best accuracy: 0~of 1~right")));
    QVERIFY(!bests->text().contains(QStringLiteral("Fastest test")));
    // The choice stays when the history is read again.
    page.Reload();
    SETTLE(page);
    QCOMPARE(setup->currentIndex(), 1);
    QCOMPARE(chart->Entries().constFirst().Test.Id, FOther);
}

void TestProgressPage::openTestShowsThinkingAndTyping() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    auto* stack = Child<QStackedWidget>(page, "stProgress");
    auto* rows = Child<TNxGrid>(page, "ngProgressAnswers");
    // Opened as a person would: a click on the row, then Enter.
    auto* table = Child<QTableView>(page, "tvProgressTests");
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(page.OpenTestId(), qint64(0));
    QTest::keyClick(table, Qt::Key_Return);
    SETTLE(page);
    QCOMPARE(page.OpenTestId(), FNew);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pnProgressTest"));
    QCOMPARE(rows->RowCount(), 3);
    const QStringList first{"1", "1 + 1", "2", "2", "1.200", "0.700", "0.500"};
    const QStringList notAnswered{"3", "3 + 1", "4", "", "", "", ""};
    for (int c = 0; c < first.size(); ++c) {
        QCOMPARE(rows->DrawText(c, 0), first[c]);
        QCOMPARE(rows->DrawText(c, 2), notAnswered[c]);
    }
    QCOMPARE(rows->DrawText(3, 1), QStringLiteral("0"));
    // Right, wrong and not answered each have their colour.
    const QColor right = rows->CellColor(1, 0);
    const QColor wrong = rows->CellColor(1, 1);
    const QColor none = rows->CellColor(1, 2);
    QVERIFY(right != wrong && wrong != none && right != none);
    QCOMPARE(none.red(), none.green());
    Child<TZqpPngButton>(page, "btnProgressBack")->click();
    QCOMPARE(page.OpenTestId(), qint64(0));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("tvProgressTests"));
}

void TestProgressPage::practiceDaysOfToday() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    const QString days = Child<QLabel>(page, "lblProgressDays")->text();
    // One test a minute ago; the others three and two days ago leave yesterday empty.
    QVERIFY2(days.contains(QStringLiteral("Days in a row: 1")), qPrintable(days));
    QVERIFY(days.contains(QStringLiteral("Tests this week: ")));
}

void TestProgressPage::deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("no keeps it") << false;
    QTest::newRow("yes deletes it") << true;
}

void TestProgressPage::deleteAsksFirst() {
    QFETCH(bool, yes);
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    QSignalSpy deleted(&page, &TProgressPage::testDeleted);
    page.OpenTest(0);
    SETTLE(page);
    FDialogs.ConfirmAnswer = yes;
    Child<TZqpPngButton>(page, "btnProgressDelete")->click();
    SETTLE(page);
    QCOMPARE(FDialogs.Shown.size(), 1);
    QCOMPARE(FDialogs.Shown[0].Kind, QStringLiteral("question"));
    QVERIFY(FDialogs.Shown[0].Text.startsWith(QStringLiteral("Delete the test of ")));
    QCOMPARE(bool(FHistory->Test(FNew)), !yes);
    QCOMPARE(deleted.size(), yes ? 1 : 0);
    QCOMPARE(page.Tests().size(), yes ? 2 : 3);
    QCOMPARE(page.OpenTestId(), yes ? qint64(0) : FNew);
    QCOMPARE(Child<QTableView>(page, "tvProgressTests")->model()->rowCount(), yes ? 2 : 3);
}

// The map of the setup on the Settings page: each cell in the colour of its fact's state, the
// counts per state, and the fact's last answers under the pointer.
void TestProgressPage::masteryMapOfSetup() {
    const QDateTime when(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    THistoryTest t = MakeTest(when, QStringLiteral("Multiplication"), QStringLiteral("2..9;2..9"),
                              {Answer(1, false, 2000, 800), Answer(2, true, 6000, 5000)});
    t.Answers[0].Expression = QStringLiteral("7 * 8");
    t.Answers[1].Expression = QStringLiteral("6 * 9");
    QVERIFY(FHistory->Store(t) > 0);
    TProgressPage page;
    page.SetMasterySetup(MasterySetupOf(QStringLiteral("Multiplication"), {{2, 9}, {2, 9}}), 3000);
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(900, 520);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    auto* chart = Child<TMasteryChart>(page, "chartMastery");
    QVERIFY(chart->Map());
    // 64 cells, 36 facts: 7 * 8 and 8 * 7 are one.
    QCOMPARE(chart->Map()->Counts, (std::array<qint64, 4>{34, 1, 1, 0}));
    const QImage image = chart->grab().toImage();
    auto cellOf = [&](qint64 first, qint64 second) {
        return chart->CellRect(int((first - 2) * 8 + (second - 2)));
    };
    // The colour beside the mark, inside the lines between cells.
    auto colourAt = [&](qint64 first, qint64 second) {
        return image
            .pixelColor((cellOf(first, second).topLeft() + QPoint(3, 3)) * image.devicePixelRatio())
            .name()
            .toUpper();
    };
    // Pixels of the colour in the middle of the cell, where its mark is drawn.
    auto markPixels = [&](qint64 first, qint64 second, const QColor& colour) {
        const QRect cell = cellOf(first, second);
        const QRect middle(cell.center() - QPoint(cell.width() / 4, cell.height() / 4),
                           QSize(cell.width() / 2, cell.height() / 2));
        int n = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                n += image.pixelColor(QPoint(x, y) * image.devicePixelRatio()) == colour ? 1 : 0;
        return n;
    };
    const QString weak = QLatin1StringView(FactStateColor(TFactState::Weak));
    QCOMPARE(colourAt(7, 8), weak);
    QCOMPARE(colourAt(8, 7), weak);
    QCOMPARE(colourAt(9, 6), QLatin1StringView(FactStateColor(TFactState::Slow)));
    QCOMPARE(colourAt(2, 2), QLatin1StringView(FactStateColor(TFactState::New)));
    // Each state also has its mark, so that the map reads without its colours; a new fact none.
    QCOMPARE(chart->CellMark(int((7 - 2) * 8 + (8 - 2))), QStringLiteral("\u2717"));
    QCOMPARE(chart->CellMark(int((9 - 2) * 8 + (6 - 2))), QStringLiteral("~"));
    QCOMPARE(chart->CellMark(0), QString());
    for (const TFactState s : {TFactState::Weak, TFactState::Slow})
        QCOMPARE(chart->MarkColor(s), QColor(QLatin1StringView(FactStateMarkColor(s))));
    QVERIFY(markPixels(7, 8, chart->MarkColor(TFactState::Weak)) >= 8);
    QVERIFY(markPixels(9, 6, chart->MarkColor(TFactState::Slow)) >= 8);
    QCOMPARE(markPixels(2, 2, chart->MarkColor(TFactState::New)), 0);
    QCOMPARE(markPixels(2, 2, QColor(QLatin1StringView(FactStateColor(TFactState::New)))),
             cellOf(2, 2).width() / 2 * (cellOf(2, 2).height() / 2));
    const int cell = chart->CellAt(chart->CellRect((8 - 2) * 8 + (7 - 2)).center());
    QCOMPARE(cell, (8 - 2) * 8 + (7 - 2));
    QCOMPARE(chart->CellToolTip(cell),
             QStringLiteral("8 * 7 — Weak\n01/03/2025 09:30   wrong   0.8 s"));
    QCOMPARE(chart->CellToolTip(0), QStringLiteral("2 * 2 — New\nNot asked yet"));
    // A setup of three operands has no map.
    page.SetMasterySetup(std::nullopt, 3000);
    page.Reload();
    QVERIFY(!chart->Map());
}

void TestProgressPage::masteryMarksOfHalves_data() {
    QTest::addColumn<bool>("highContrast");
    QTest::newRow("dark") << false;
    QTest::newRow("high contrast") << true;
}

// The mixed kind's halves carry their own marks, in either look: 3 + 4 weak beside 3 - 4
// mastered, 4 + 4 slow beside 4 - 4 new.
void TestProgressPage::masteryMarksOfHalves() {
    QFETCH(bool, highContrast);
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Addition_Subtraction"), {{3, 4}, {3, 4}});
    QVERIFY(setup);
    const QDateTime day(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
    auto answer = [](const QDateTime& when, bool right, qint64 ms) {
        TFactAnswer a;
        a.When = when;
        a.Answered = true;
        a.Right = right;
        a.TimeMs = ms;
        return a;
    };
    QHash<TFact, QList<TFactAnswer>> answers;
    answers[FactOfDraw(setup->Rule, 3, 4, false)] = {answer(day, false, 900)};
    answers[FactOfDraw(setup->Rule, 3, 4, true)] = {answer(day, true, 900),
                                                    answer(day.addDays(1), true, 900)};
    answers[FactOfDraw(setup->Rule, 4, 4, false)] = {answer(day, true, 8000)};
    TMasteryChart chart;
    chart.SetLook(LookOf(highContrast).Progress.Mastery);
    chart.SetMap(MasteryMapOf(*setup, answers, 3000, day.date().addDays(1)));
    chart.resize(260, 240);
    const QImage image = chart.grab().toImage();
    const struct {
        int Index;
        TFactState State;
        const char16_t* Mark;
    } halves[] = {{2, TFactState::Weak, u"\u2717"},
                  {3, TFactState::Mastered, u"\u2713"},
                  {6, TFactState::Slow, u"~"},
                  {7, TFactState::New, u""}};
    for (const auto& h : halves) {
        QCOMPARE(chart.Map()->StateOf(CellsOf(*setup).at(h.Index).Fact), h.State);
        QCOMPARE(chart.CellMark(h.Index), QString::fromUtf16(h.Mark));
        const QRect half = chart.CellRect(h.Index);
        QVERIFY(half.width() >= 8);
        // Pixels nearer the mark's colour than the cell's: the mark's edges are smoothed.
        const QColor markColour = chart.MarkColor(h.State);
        const QColor cellColour = chart.StateColor(h.State);
        auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        int mark = 0;
        for (int y = half.top() + 2; y < half.bottom() - 1; ++y)
            for (int x = half.left() + 2; x < half.right() - 1; ++x) {
                const QColor c = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
                mark += distance(c, markColour) < distance(c, cellColour) ? 1 : 0;
            }
        if (h.State == TFactState::New)
            QCOMPARE(mark, 0);
        else
            QVERIFY2(mark >= 3, qPrintable(QString::number(h.Index)));
    }
}

// A long history is read a page at a time as the list is scrolled, newest first throughout.
void TestProgressPage::longListReadByPages() {
    QList<THistoryTest> many;
    const QDateTime start = QDateTime::currentDateTime().addDays(-400);
    for (int i = 0; i < 450; ++i)
        many.append(MakeTest(start.addSecs(i * 3600), QStringLiteral("Subtraction"),
                             QStringLiteral("1..9;1..9"), {Answer(1, true, 1000 + i, 400)}));
    QCOMPARE(FHistory->StoreBatch(many), 450);
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    auto* table = Child<QTableView>(page, "tvProgressTests");
    QCOMPARE(page.TestCount(), 453);
    QCOMPARE(page.Tests().size(), TProgressPage::TestsPageSize);
    QCOMPARE(table->model()->rowCount(), TProgressPage::TestsPageSize);
    // Scrolled to the end, the list asks for the rest, one page at a time.
    for (int i = 0; i < 5 && table->model()->rowCount() < 453; ++i) {
        table->scrollToBottom();
        QTRY_VERIFY(table->model()->rowCount() > TProgressPage::TestsPageSize * (i + 1) ||
                    table->model()->rowCount() == 453);
        SETTLE(page);
    }
    QCOMPARE(table->model()->rowCount(), 453);
    QList<qint64> shown;
    for (const THistoryEntry& e : page.Tests())
        shown.append(e.Test.Id);
    QList<qint64> all;
    for (const THistoryEntry& e : FHistory->Tests())
        all.append(e.Test.Id);
    QCOMPARE(shown, all);
    QCOMPARE(page.Tests().at(3).MedianMs, std::optional<double>(1000 + 449));
}

// A read that takes longer than a frame shows the busy mark; the page stays as it was until the
// results are there, and the mark goes with them.
void TestProgressPage::busyMarkAfterAFrame() {
    TProgressPage page;
    page.SetHistory(FReader.get(), FWriter.get());
    page.resize(700, 460);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    SETTLE(page);
    auto* busy = Child<QProgressBar>(page, "pbProgressBusy");
    QVERIFY(!busy->isVisible());
    // The reader is held by a read of its own before the page asks again.
    std::atomic<bool> release = false;
    FReader->Read<int>(
        &page,
        [&release](THistory&) {
            while (!release)
                QThread::msleep(5);
            return 0;
        },
        [](int) {});
    FHistory->Store(MakeTest(QDateTime::currentDateTime(), QStringLiteral("Subtraction"),
                             QStringLiteral("1..9"), {Answer(1, true, 100, 50)}));
    page.Reload();
    QTRY_VERIFY(busy->isVisible());
    QCOMPARE(page.Tests().size(), 3);
    release = true;
    SETTLE(page);
    QVERIFY(!busy->isVisible());
    QCOMPARE(page.Tests().size(), 4);
}

QTEST_MAIN(TestProgressPage)
#include "test_progresspage.moc"
