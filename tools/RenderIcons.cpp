// Build tool: rasterises an SVG icon at the sizes the window first draws it, at one and two
// device pixels per point, so that start-up shows the icons without reading any SVG.
//   numora_render_icons OUT-DIR FILE.svg WxH [WxH ...]
// writes OUT-DIR/<name>.size (the picture's own size, "W H") and OUT-DIR/<name>_<w>x<h>.argb,
// the pixels as the program draws them (premultiplied ARGB, 32 bits each in the machine's byte
// order): the program takes them as they are, without an image decoder.
#include "SvgRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT-DIR FILE.svg WxH [WxH ...]\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString svg = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot read %s or make %s\n", argv[2], argv[1]);
        return 1;
    }
    const QString name = QFileInfo(svg).completeBaseName();
    QFile size(out.filePath(name + QStringLiteral(".size")));
    const QSize own = renderer.defaultSize();
    if (!size.open(QIODevice::WriteOnly) ||
        size.write(QStringLiteral("%1 %2\n").arg(own.width()).arg(own.height()).toLatin1()) < 0)
        return 1;
    for (int i = 3; i < argc; ++i) {
        const QStringList wh = QString::fromLatin1(argv[i]).split(u'x');
        const QSize at(wh.value(0).toInt(), wh.value(1).toInt());
        if (at.isEmpty()) {
            std::fprintf(stderr, "bad size %s\n", argv[i]);
            return 2;
        }
        for (const int scale : {1, 2}) {
            const QSize px = at * scale;
            const QImage image = RenderSvg(renderer, px);
            QFile file(out.filePath(
                QStringLiteral("%1_%2x%3.argb").arg(name).arg(px.width()).arg(px.height())));
            const qint64 bytes = qint64(px.width()) * px.height() * 4;
            if (image.bytesPerLine() != px.width() * 4 || !file.open(QIODevice::WriteOnly) ||
                file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
    }
    return 0;
}
