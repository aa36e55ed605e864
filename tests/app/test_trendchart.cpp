// The trend chart: where each test's values are drawn, the axis of seconds, the values shown
// for the test under the pointer, and the legend and axis texts kept apart at any width.
#include "TrendChart.h"

#include <QImage>
#include <QTest>
#include <QtMath>

namespace {

// Every expression counts as answered, so the right share is Correct / Expressions. A missing
// median stands for a test with no timed answer. StartedAt is parsed as ISO with milliseconds, and
// the kind is always Addition.
THistoryEntry Entry(qint64 id, const QString& startedAt, int expressions, int correct,
                    std::optional<double> medianMs) {
    THistoryEntry e;
    e.Test.Id = id;
    e.Test.StartedAt = QDateTime::fromString(startedAt, Qt::ISODateWithMs);
    e.Test.Kind = QStringLiteral("Addition");
    e.Test.Expressions = expressions;
    e.Test.Answered = expressions;
    e.Test.Correct = correct;
    e.MedianMs = medianMs;
    return e;
}

// The three-test fixture: all right at 1 s, half right at 3 s, nothing right nor timed.
QList<THistoryEntry> ThreeTests() {
    // The shares are 4/4 = 1.0, 2/4 = 0.5 and 0/4 = 0. The medians are 1 s and 3 s, so the median
    // axis rounds 3 up to a top of 4, as in the "just over three" row of niceAxisMax.
    return {Entry(1, "2025-03-01T10:00:00.000Z", 4, 4, 1000),
            Entry(2, "2025-03-02T10:00:00.000Z", 4, 2, 3000),
            Entry(3, "2025-03-03T10:00:00.000Z", 4, 0, std::nullopt)};
}

// Compares red, green and blue separately with a tolerance below 12 and ignores alpha.
// Anti-aliased or blended pixels of a series still count as its colour this way.
bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

} // namespace

// Each slot builds its own chart, mostly 420×260. Geometry is read through PlotRect, SharePoint,
// MedianPoint and TextRects, so the pixel checks sample exactly where the chart says it drew.
class TestTrendChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void niceAxisMax_data();
    void niceAxisMax();
    void pointsFollowTheValues();
    void seriesDrawnAtTheirPoints();
    void denseLineJoinsItsColumns();
    void pointerShowsNearestTest();
    void emptyChartHasNothingToPoint();
    void textsKeepApart_data();
    void textsKeepApart();
};

// Fixes the default QLocale to C for the whole run, so anything formatted through the default
// locale gives the same text on every machine, as the hover-text checks expect.
void TestTrendChart::initTestCase() {
    QLocale::setDefault(QLocale::c());
}

// Each row pairs a value with the top the axis rounds it up to. A value already on such a top
// keeps it (4 → 4), and zero still gets a top of 1, so the axis has a height even with nothing to
// show.
void TestTrendChart::niceAxisMax_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("top");
    QTest::newRow("nothing") << 0.0 << 1.0;
    QTest::newRow("just over three") << 3.1 << 4.0;
    QTest::newRow("exactly four") << 4.0 << 4.0;
    QTest::newRow("seven") << 7.3 << 8.0;
    QTest::newRow("thirteen") << 13.0 << 20.0;
    QTest::newRow("below a second") << 0.7 << 0.8;
    QTest::newRow("a minute and a half") << 95.0 << 100.0;
}

void TestTrendChart::niceAxisMax() {
    QFETCH(double, value);
    QFETCH(double, top);
    QCOMPARE(NiceAxisMax(value), top);
}

// Three tests give two equal steps across the plot: x = left, left + width/2 and left + width.
void TestTrendChart::pointsFollowTheValues() {
    TTrendChart chart;
    chart.resize(420, 260);
    chart.SetEntries(ThreeTests());
    const QRect plot = chart.PlotRect();
    // The larger median, 3 s, rounds up to 4.
    QCOMPARE(chart.MedianAxisMax(), 4.0);
    // Oldest on the left edge, newest on the right, evenly between.
    QCOMPARE(chart.SharePoint(0).x(), double(plot.left()));
    QCOMPARE(chart.SharePoint(2).x(), double(plot.left() + plot.width()));
    QCOMPARE(chart.SharePoint(1).x(), plot.left() + plot.width() / 2.0);
    // A share of 1.0 lies on the top edge and 0 on top + height, one row past QRect::bottom().
    QCOMPARE(chart.SharePoint(0).y(), double(plot.top()));
    QCOMPARE(chart.SharePoint(1).y(), plot.top() + plot.height() / 2.0);
    QCOMPARE(chart.SharePoint(2).y(), double(plot.top() + plot.height()));
    // 1 s on a 4 s axis is a quarter of the way up, hence three quarters of the height down from
    // the top. 3 s lies a quarter down.
    QCOMPARE(chart.MedianPoint(0)->y(), plot.top() + plot.height() * 0.75);
    QCOMPARE(chart.MedianPoint(1)->y(), plot.top() + plot.height() * 0.25);
    // The third test has no median, so MedianPoint gives an empty value; only the first two are
    // dereferenced.
    QVERIFY(!chart.MedianPoint(2));
}

void TestTrendChart::seriesDrawnAtTheirPoints() {
    TTrendChart chart;
    chart.resize(420, 260);
    chart.SetEntries(ThreeTests());
    // grab() renders the widget into a pixmap without it being shown on screen.
    const QImage image = chart.grab().toImage();
    const auto at = [&](QPointF p) { return image.pixelColor(p.toPoint()); };
    // The first share point sits on the plot's top-left corner, so the pixel one step inside the
    // plot is sampled.
    QVERIFY(Near(at(chart.SharePoint(0) + QPointF(1, 1)), TTrendChart::ShareColor));
    QVERIFY(Near(at(chart.SharePoint(1)), TTrendChart::ShareColor));
    QVERIFY(Near(at(*chart.MedianPoint(0)), TTrendChart::MedianColor));
    QVERIFY(Near(at(*chart.MedianPoint(1)), TTrendChart::MedianColor));
    // No median for the last test: no yellow anywhere on its vertical line.
    const int x = int(chart.SharePoint(2).x()) - 1;
    for (int y = chart.PlotRect().top(); y < chart.PlotRect().bottom() - 4; ++y)
        QVERIFY2(!Near(image.pixelColor(x, y), TTrendChart::MedianColor),
                 qPrintable(QString::number(y)));
}

void TestTrendChart::denseLineJoinsItsColumns() {
    // Far more tests than pixel columns: all right for the first half, none right after.
    QList<THistoryEntry> entries;
    // 3000 tests at one time stamp: shares of 1 for the first 1500 and 0 for the rest, each with a
    // 3000 ms median.
    for (int i = 0; i < 3000; ++i)
        entries.append(Entry(i + 1, "2025-03-01T10:00:00.000Z", 4, i < 1500 ? 4 : 0, 3000));
    TTrendChart chart;
    chart.resize(420, 260);
    chart.SetEntries(entries);
    const QRect plot = chart.PlotRect();
    // With more tests than pixel columns, several tests must share a column, which is the case
    // under test.
    QVERIFY(entries.size() > plot.width());
    const QImage image = chart.grab().toImage();
    const auto share = [&](int x, int y) {
        return Near(image.pixelColor(x, y), TTrendChart::ShareColor);
    };
    // A quarter and three quarters across lie well inside the all-right and none-right halves.
    const int early = plot.left() + plot.width() / 4;
    const int late = plot.left() + plot.width() * 3 / 4;
    QVERIFY(share(early, plot.top()));
    QVERIFY(!share(early, plot.top() + plot.height() / 2));
    QVERIFY(share(late, plot.bottom()));
    QVERIFY(!share(late, plot.top() + plot.height() / 2));
    // Where the line falls, one column carries it all the way down.
    bool joined = false;
    // The drop from top to bottom falls near the middle column. Within three columns either side
    // of it, some single column must be in the share colour at 2/5, 1/2 and 3/5 of the height, so
    // the fall is one joined vertical run.
    for (int x = plot.left() + plot.width() / 2 - 3; x <= plot.left() + plot.width() / 2 + 3; ++x)
        joined = joined || (share(x, plot.top() + plot.height() * 2 / 5) &&
                            share(x, plot.top() + plot.height() / 2) &&
                            share(x, plot.top() + plot.height() * 3 / 5));
    QVERIFY(joined);
    // The median holds at 3 s: the right axis tops at 4 s, the line runs a quarter down.
    QCOMPARE(chart.MedianAxisMax(), 4.0);
    // 3 s on a 4 s axis is drawn a quarter of the height below the top, checked at the early
    // column.
    QVERIFY(
        Near(image.pixelColor(early, plot.top() + plot.height() / 4), TTrendChart::MedianColor));
}

void TestTrendChart::pointerShowsNearestTest() {
    TTrendChart chart;
    chart.resize(420, 260);
    // "Right" and "Median" become the prefixes of the hover lines checked below.
    chart.SetTexts(QStringLiteral("Right"), QStringLiteral("Median"), QString());
    chart.SetEntries(ThreeTests());
    // The chart is shown and exposed so the mouse moves arrive as real events.
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // -1 means no test is under the pointer.
    QCOMPARE(chart.HoverIndex(), -1);
    // A little right of the middle test is still nearest to it.
    QTest::mouseMove(&chart, (chart.SharePoint(1) + QPointF(20, 30)).toPoint());
    // QTRY_COMPARE polls, since the hover may only update once the move has gone through the event
    // loop.
    QTRY_COMPARE(chart.HoverIndex(), 1);
    // A share of 2/4 is shown with one decimal, and the 3000 ms median as seconds with two
    // decimals.
    QVERIFY2(chart.HoverText().contains(QStringLiteral("Right: 50.0%")),
             qPrintable(chart.HoverText()));
    QVERIFY(chart.HoverText().contains(QStringLiteral("Median: 3.00 s")));
    QTest::mouseMove(&chart, (chart.SharePoint(2) - QPointF(5, 40)).toPoint());
    QTRY_COMPARE(chart.HoverIndex(), 2);
    QVERIFY(chart.HoverText().contains(QStringLiteral("Right: 0.0%")));
    // A test without a median shows a dash in place of the time.
    QVERIFY(chart.HoverText().contains(QStringLiteral("Median: –")));
    // The box with the values is painted beside the pointer.
    const QImage image = chart.grab().toImage();
    // Counts pixels of exactly 0x292929 in a 40-px band at the plot's top, left of the last point.
    // More than 500 of them means a filled box rather than a stray line.
    int boxPixels = 0;
    for (int y = chart.PlotRect().top(); y < chart.PlotRect().top() + 40; ++y)
        for (int x = chart.PlotRect().left(); x < int(chart.SharePoint(2).x()); ++x)
            boxPixels += image.pixelColor(x, y) == QColor(0x29, 0x29, 0x29) ? 1 : 0;
    QVERIFY(boxPixels > 500);
    // The widget's corner point must clear the hover again.
    QTest::mouseMove(&chart, QPoint(2, 2));
    QTRY_COMPARE(chart.HoverIndex(), -1);
}

// No entries are set, so the chart has nothing to point at.
void TestTrendChart::emptyChartHasNothingToPoint() {
    TTrendChart chart;
    chart.resize(420, 260);
    chart.SetTexts(QStringLiteral("Right"), QStringLiteral("Median"), QStringLiteral("No tests"));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::mouseMove(&chart, chart.PlotRect().center());
    // There is no changing value for a QTRY to wait on, so a short wait lets the move be handled
    // before checking that nothing changed.
    QTest::qWait(20);
    QCOMPARE(chart.HoverIndex(), -1);
    QVERIFY(chart.HoverText().isEmpty());
    // An empty chart's median axis gets the same top as a value of 0 in NiceAxisMax.
    QCOMPARE(chart.MedianAxisMax(), 1.0);
}

// Width is the chart's width in pixels; percent scales its font. The long labels are Ukrainian,
// and 240 px is the narrowest width tried.
void TestTrendChart::textsKeepApart_data() {
    QTest::addColumn<QString>("share");
    QTest::addColumn<QString>("median");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("percent");
    const QString right = QStringLiteral("Right");
    const QString median = QStringLiteral("Median time per answer");
    const QString rightUk = QStringLiteral("Правильно");
    const QString medianUk = QStringLiteral("Медіанний час на відповідь");
    QTest::newRow("short, wide chart") << right << median << 800 << 100;
    QTest::newRow("short, narrowest chart") << right << median << 240 << 100;
    QTest::newRow("long, narrowest chart") << rightUk << medianUk << 240 << 100;
    QTest::newRow("long, just wider than the plot") << rightUk << medianUk << 330 << 100;
    QTest::newRow("long, wide chart") << rightUk << medianUk << 800 << 100;
    QTest::newRow("long, larger text") << rightUk << medianUk << 420 << 200;
    QTest::newRow("long, larger text, wide chart") << rightUk << medianUk << 1200 << 200;
}

void TestTrendChart::textsKeepApart() {
    QFETCH(QString, share);
    QFETCH(QString, median);
    QFETCH(int, width);
    QFETCH(int, percent);
    TTrendChart chart;
    QFont font = chart.font();
    // The font is scaled and the height grows with it: 100% gives 130 + 130 = 260 px, and 200%
    // gives 390 px.
    font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    chart.setFont(font);
    chart.resize(width, 130 + 130 * percent / 100);
    chart.SetTexts(share, median, QString());
    chart.SetEntries(ThreeTests());
    const QFontMetricsF fm(font);
    const QList<QRect> rects = chart.TextRects();
    // The legend's two, the axes' ten, and at least the first and the last date.
    QVERIFY(rects.size() >= 14);
    // The legend whole, above the plot.
    QCOMPARE(rects[0].width(), qCeil(fm.horizontalAdvance(share)));
    QCOMPARE(rects[1].width(), qCeil(fm.horizontalAdvance(median)));
    for (int i = 0; i < 2; ++i)
        QVERIFY(rects[i].bottom() < chart.PlotRect().top());
    // Every text must lie inside the widget, and no two of them may intersect, at any of the
    // table's widths and font sizes.
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY2(chart.rect().contains(rects[i]), qPrintable(QString::number(i)));
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]),
                     qPrintable(QStringLiteral("texts %1 and %2 overlap").arg(i).arg(j)));
    }
}

QTEST_MAIN(TestTrendChart)
#include "test_trendchart.moc"
