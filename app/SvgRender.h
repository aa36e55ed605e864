#pragma once
// One picture drawn at one size, the same way when the program runs and when the build
// rasterises its start-up icons ahead, so that both give the same pixels.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

inline QImage RenderSvg(QSvgRenderer& renderer, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter p(&image);
    renderer.render(&p);
    p.end();
    return image;
}
