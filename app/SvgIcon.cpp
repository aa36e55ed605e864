#include "SvgIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <memory>

namespace {

class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(const QString& fileName) : FFileName(fileName) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual = Renderer().defaultSize();
        if (!actual.isNull())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
        QHash<quint64, QPixmap>& cache = mode == QIcon::Disabled ? FDisabled : FNormal;
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
        QPixmap pm;
        const QSize actual = actualSize(size, mode, state);
        if (Renderer().isValid() && !actual.isEmpty()) {
            QImage image(actual, QImage::Format_ARGB32_Premultiplied);
            image.fill(0x00000000);
            QPainter p(&image);
            Renderer().render(&p);
            p.end();
            pm = QPixmap::fromImage(image);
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
        cache.insert(key, pm);
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize pixmapSize = rect.size();
        if (painter->device())
            pixmapSize *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
    }

    QIconEngine* clone() const override { return new TSvgIconEngine(FFileName); }
    QString key() const override { return QStringLiteral("numora-svg"); }

private:
    QSvgRenderer& Renderer() {
        if (!FRenderer)
            FRenderer = std::make_unique<QSvgRenderer>(FFileName);
        return *FRenderer;
    }

    QString FFileName;
    std::unique_ptr<QSvgRenderer> FRenderer;
    QHash<quint64, QPixmap> FNormal;
    QHash<quint64, QPixmap> FDisabled;
};

} // namespace

QIcon SvgIcon(const QString& fileName) {
    // One icon per picture, shared by every control that shows it; the pixmaps go before the
    // application does.
    static QHash<QString, QIcon>* icons = nullptr;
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
