// The program's icons: drawn as Qt's own SVG icon engine draws the same pictures, in size,
// placement and the disabled look, and each size rasterised once.
#include "SvgIcon.h"
#include "SvgRender.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

namespace {
QImage Painted(const QIcon& icon, const QRect& target, QIcon::Mode mode, qreal dpr) {
    QImage image(QSize(40, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, target, Qt::AlignCenter, mode);
    return image;
}
} // namespace

class TestSvgIcon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Q_INIT_RESOURCE(resources);
        Q_INIT_RESOURCE(iconcache);
    }
    void drawnAsQtDrawsIt_data();
    void drawnAsQtDrawsIt();
    void rasterisedOnce();
    void buildPixelsAreTheDrawnOnes();
    void sharedAndMissing();
};

void TestSvgIcon::drawnAsQtDrawsIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<qreal>("dpr");
    // Sizes as the window uses them; the menu picture is wider than high, the window's icon
    // much larger than drawn.
    QTest::newRow("tab") << "gear_20" << QRect(2, 2, 20, 20) << false << 1.0;
    QTest::newRow("button, larger than the picture")
        << "open" << QRect(3, 5, 24, 24) << false << 1.0;
    QTest::newRow("disabled") << "action_play" << QRect(0, 0, 16, 16) << true << 1.0;
    QTest::newRow("wide picture in a square") << "menu" << QRect(4, 4, 16, 16) << false << 1.0;
    QTest::newRow("window icon") << "numora" << QRect(0, 0, 32, 32) << false << 1.0;
    QTest::newRow("twice the pixels") << "calc_20" << QRect(1, 1, 20, 20) << false << 2.0;
    QTest::newRow("twice the pixels, wide") << "menu" << QRect(0, 0, 16, 16) << false << 2.0;
}

void TestSvgIcon::drawnAsQtDrawsIt() {
    QFETCH(QString, name);
    QFETCH(QRect, target);
    QFETCH(bool, disabled);
    QFETCH(qreal, dpr);
    const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    const QIcon own = SvgIcon(file);
    const QIcon qt(file);
    const QIcon::Mode mode = disabled ? QIcon::Disabled : QIcon::Normal;
    QCOMPARE(own.actualSize(target.size(), mode), qt.actualSize(target.size(), mode));
    const QImage expected = Painted(qt, target, mode, dpr);
    // Something is drawn at all, so an empty picture cannot pass.
    QVERIFY(expected != QImage(expected.size(), expected.format()));
    QCOMPARE(Painted(own, target, mode, dpr), expected);
    // Again, from what was rasterised the first time.
    QCOMPARE(Painted(own, target, mode, dpr), expected);
}

void TestSvgIcon::rasterisedOnce() {
    const QIcon icon = SvgIcon(QStringLiteral(":/icons/save.svg"));
    const QPixmap first = icon.pixmap(QSize(24, 24));
    QVERIFY(!first.isNull());
    QCOMPARE(first.size(), QSize(24, 24));
    QCOMPARE(icon.pixmap(QSize(24, 24)).cacheKey(), first.cacheKey());
    QVERIFY(icon.pixmap(QSize(16, 16)).cacheKey() != first.cacheKey());
    const QPixmap disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled);
    QVERIFY(disabled.cacheKey() != first.cacheKey());
    QVERIFY(disabled.toImage() != first.toImage());
    QCOMPARE(icon.pixmap(QSize(24, 24), QIcon::Disabled).cacheKey(), disabled.cacheKey());
}

// The start-up icons come from pixels the build drew; they must be the picture as drawn now,
// at the size their name gives, and the icon must hand them out.
void TestSvgIcon::buildPixelsAreTheDrawnOnes() {
    const QStringList files = QDir(QStringLiteral(":/iconcache")).entryList({"*.argb"});
    QVERIFY(files.size() >= 14);
    static const QRegularExpression name(QStringLiteral("^(.+)_(\\d+)x(\\d+)\\.argb$"));
    for (const QString& file : files) {
        const QRegularExpressionMatch m = name.match(file);
        QVERIFY2(m.hasMatch(), qPrintable(file));
        const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
        const QString svg = QStringLiteral(":/icons/") + m.captured(1) + QStringLiteral(".svg");
        QSvgRenderer renderer(svg);
        QVERIFY2(renderer.isValid(), qPrintable(svg));
        const QImage drawn = RenderSvg(renderer, size);
        const QResource pixels(QStringLiteral(":/iconcache/") + file);
        QCOMPARE(pixels.size(), drawn.sizeInBytes());
        QVERIFY2(
            QByteArray::fromRawData(reinterpret_cast<const char*>(pixels.data()), pixels.size()) ==
                QByteArray::fromRawData(reinterpret_cast<const char*>(drawn.constBits()),
                                        drawn.sizeInBytes()),
            qPrintable(file));
        QCOMPARE(SvgIcon(svg).pixmap(size).toImage().convertToFormat(drawn.format()), drawn);
    }
}

void TestSvgIcon::sharedAndMissing() {
    // Every control that shows a picture shares its one icon.
    QCOMPARE(SvgIcon(QStringLiteral(":/icons/info.svg")).cacheKey(),
             SvgIcon(QStringLiteral(":/icons/info.svg")).cacheKey());
    QVERIFY(SvgIcon(QStringLiteral(":/icons/info.svg")).cacheKey() !=
            SvgIcon(QStringLiteral(":/icons/Tray.svg")).cacheKey());
    // A picture that is not there draws nothing, as with Qt's engine.
    const QIcon missing = SvgIcon(QStringLiteral(":/icons/none.svg"));
    QVERIFY(missing.pixmap(QSize(16, 16)).isNull());
    QVERIFY(QIcon(QStringLiteral(":/icons/none.svg")).pixmap(QSize(16, 16)).isNull());
}

QTEST_MAIN(TestSvgIcon)
#include "test_svgicon.moc"
