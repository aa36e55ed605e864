/*
 * Gives each SVG picture one shared QIcon whose engine makes a pixmap for each size and mode once
 * and keeps it. A request scales the picture's default size into the asked size. It then takes the
 * build's premultiplied pixels from the resources when they exist for exactly that size, and
 * otherwise draws the SVG through the image reader. Pixmaps in modes other than Normal go through
 * the style's generated icon pixmap. The default size comes from a ".size" resource next to the
 * cached pixels, or else from the SVG itself, and it is read only once.
 */
#include "SvgIcon.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <memory>
#include <optional>

namespace {

class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(const QString& fileName) : FFileName(fileName) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual = DefaultSize();
        if (!actual.isNull())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Width goes in the high 32 bits and height in the low 32, so a 20x16 request gets the key
        // 0x0000001400000010 and each size has its own entry.
        const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
        // Disabled pixmaps are cached apart from the normal ones, so the two looks of one size
        // never overwrite each other.
        QHash<quint64, QPixmap>& cache = mode == QIcon::Disabled ? FDisabled : FNormal;
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        QPixmap pm;
        const QSize actual = actualSize(size, mode, state);
        QImage image = Rasterised(actual);
        // The SVG is read only when the build has no pixels that fit this size.
        if (image.isNull() && !actual.isEmpty())
            image = Drawn(actual);
        if (!image.isNull()) {
            pm = QPixmap::fromImage(image);
            // The style's generated look needs a full QApplication; under a plain QGuiApplication
            // the pixmap stays as rasterised.
            if (mode != QIcon::Normal &&
                qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option(0);
                option.palette = QGuiApplication::palette();
                const QPixmap generated =
                    QApplication::style()->generatedIconPixmap(mode, pm, &option);
                if (!generated.isNull())
                    pm = generated;
            }
        }
        // A null pixmap is cached too, so a picture that fails at this size is not tried again.
        cache.insert(key, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize pixmapSize = rect.size();
        // The pixmap is asked for in device pixels: a 20x20 rect on a device with ratio 2 asks for
        // 40x40.
        if (painter->device())
            pixmapSize *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
    }

    QIconEngine* clone() const override { return new TSvgIconEngine(FFileName); }
    QString key() const override { return QStringLiteral("numora-svg"); }

private:
    // ":/icons/gear_20.svg" has its build-time pixels under ":/iconcache/gear_20".
    QString CachePath(const QString& suffix) const {
        // Only the text before the first dot of the file name is kept, so anything after a second
        // dot is lost from the cache name.
        return QStringLiteral(":/iconcache/") + FFileName.section(u'/', -1).section(u'.', 0, 0) +
               suffix;
    }

    QSize DefaultSize() {
        if (!FDefaultSize) {
            QFile file(CachePath(QStringLiteral(".size")));
            QSize size;
            if (file.open(QIODevice::ReadOnly)) {
                // The size file must hold exactly two whitespace-separated numbers; anything else
                // falls back to the size the SVG reports.
                const QList<QByteArray> wh = file.readAll().simplified().split(' ');
                if (wh.size() == 2)
                    size = QSize(wh[0].toInt(), wh[1].toInt());
            }
            // Kept in the optional whatever the outcome, so neither the file nor the SVG is asked
            // again.
            FDefaultSize = size.isValid() ? size : QImageReader(FFileName, "svg").size();
        }
        return *FDefaultSize;
    }

    // The build's pixels for this size, or nothing.
    QImage Rasterised(const QSize& size) const {
        if (size.isEmpty())
            return {};
        const QResource pixels(
            CachePath(QStringLiteral("_%1x%2.argb").arg(size.width()).arg(size.height())));
        // Only uncompressed data of exactly width times height times four bytes can be wrapped: a
        // 20x20 icon needs 1600 bytes.
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != qint64(size.width()) * size.height() * 4)
            return {};
        // The resource lives as long as the program; the pixmap made of it copies it anyway.
        return QImage(pixels.data(), size.width(), size.height(), size.width() * 4,
                      QImage::Format_ARGB32_Premultiplied);
    }

    // Any other size is drawn from the picture by Qt's SVG image plugin, which draws it as the
    // build did: the program does not load the SVG library unless it needs it.
    QImage Drawn(const QSize& size) const {
        QImageReader reader(FFileName, "svg");
        reader.setScaledSize(size);
        const QImage image = reader.read();
        // If the reader fails or gives any other size, the result is a null image, and the caller
        // then caches a null pixmap.
        return image.size() == size ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    : QImage();
    }

    QString FFileName;
    std::optional<QSize> FDefaultSize;
    QHash<quint64, QPixmap> FNormal;
    QHash<quint64, QPixmap> FDisabled;
};

} // namespace

QIcon SvgIcon(const QString& fileName) {
    // One icon per picture, shared by every control that shows it; the pixmaps go before the
    // application does.
    static QHash<QString, QIcon>* icons = nullptr;
    // The hash is created on first use and deleted by Qt's post routine as the application object
    // goes, so its pixmaps do not outlive it.
    if (!icons) {
        icons = new QHash<QString, QIcon>;
        qAddPostRoutine([] {
            delete icons;
            icons = nullptr;
        });
    }
    auto it = icons->find(fileName);
    if (it == icons->end())
        it = icons->insert(fileName, QIcon(new TSvgIconEngine(fileName)));
    return *it;
}
