// The main window's geometry rules: the size presets from the design size, centring and keeping a
// window on the screen. The windows' own use of them is in the shell and About tests.
#include "WindowGeometry.h"

#include <QTest>

// Checks the pure geometry functions on numbers alone, so no window or screen is involved and the
// test runs GUI-less.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void designSizePercent_data();
    void designSizePercent();
    void centredOn_data();
    void centredOn();
    void keptInside_data();
    void keptInside();
};

void TestGeometry::designSizePercent_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSize>("size");
    // At 100% the design size itself, 692 x 426; the other rows scale both sides and round to the
    // nearest pixel.
    QTest::newRow("100") << 100 << QSize(692, 426);
    QTest::newRow("120") << 120 << QSize(830, 511);  // 830.4, 511.2
    QTest::newRow("140") << 140 << QSize(969, 596);  // 968.8, 596.4
    QTest::newRow("160") << 160 << QSize(1107, 682); // 1107.2, 681.6
    QTest::newRow("200") << 200 << QSize(1384, 852);
    QTest::newRow("50") << 50 << QSize(346, 213);
}

void TestGeometry::designSizePercent() {
    QFETCH(int, percent);
    QFETCH(QSize, size);
    QCOMPARE(DesignSizePercent(percent), size);
}

void TestGeometry::centredOn_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("at");
    // (1280 - 692) / 2 = 294 and (800 - 426) / 2 = 187, offset by the area's top-left corner.
    QTest::newRow("even sizes") << QRect(0, 0, 1280, 800) << QSize(692, 426) << QPoint(294, 187);
    QTest::newRow("odd sizes: halves rounded down")
        << QRect(0, 0, 1281, 801) << QSize(693, 427) << QPoint(294, 187);
    // x = -1920 + (3200 - 692) / 2 = -1920 + 1254 = -666, and y = (1080 - 426) / 2 = 327: a
    // negative origin is kept, not clamped.
    QTest::newRow("desktop left of the origin")
        << QRect(-1920, 0, 3200, 1080) << QSize(692, 426) << QPoint(-666, 327);
    // (640 - 1384) / 2 = -372 and (480 - 852) / 2 = -186: centring alone never clamps, even when
    // the result is negative.
    QTest::newRow("larger than the area")
        << QRect(0, 0, 640, 480) << QSize(1384, 852) << QPoint(-372, -186);
}

void TestGeometry::centredOn() {
    QFETCH(QRect, area);
    QFETCH(QSize, outer);
    QFETCH(QPoint, at);
    QCOMPARE(CenteredOn(area, outer), at);
}

void TestGeometry::keptInside_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("kept");
    // The area is 1280 x 770 below a 30-pixel panel.
    QTest::newRow("inside") << QPoint(100, 100) << QSize(652, 529) << QPoint(100, 100);
    // Each side is clamped on its own: x goes up to the left edge 0, y down to the panel's bottom
    // at 30.
    QTest::newRow("left and above") << QPoint(-40, 10) << QSize(652, 529) << QPoint(0, 30);
    // 1000 + 652 passes 1280 and 700 + 529 passes 800, so the window is pulled back until its far
    // edges touch the area's far edges.
    QTest::newRow("right and below")
        << QPoint(1000, 700) << QSize(652, 529) << QPoint(1280 - 652, 800 - 529);
    // 628 + 652 = 1280 and 271 + 529 = 800: touching the far edge counts as inside and moves
    // nothing.
    QTest::newRow("exactly at the far edges")
        << QPoint(628, 271) << QSize(652, 529) << QPoint(628, 271);
    // When the window cannot fit, the top-left corner wins over the far edges, so the title bar
    // stays reachable.
    QTest::newRow("larger than the area: top-left")
        << QPoint(500, 500) << QSize(1400, 900) << QPoint(0, 30);
}

void TestGeometry::keptInside() {
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(QPoint, kept);
    // The area starts at y 30 and is 770 high, so its bottom edge is at 800, as the expected
    // points use.
    QCOMPARE(KeptInside(at, size, QRect(0, 30, 1280, 770)), kept);
}

QTEST_GUILESS_MAIN(TestGeometry)
#include "test_geometry.moc"
