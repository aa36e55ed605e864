/*
 * Paints flat panels. PaintBackground fills the background and each visible border side, and both
 * TZqpSimplePanel and the captioned TZqpPanel use it. Border and padding setters end in
 * UpdateMargins, which keeps the contents margins equal to the padding plus the visible border
 * widths. That keeps child layouts and the caption rectangle inside the border.
 */
#include "ZqpPanel.h"

#include "ZQAccessible.h"

#include <QPainter>

TZqpSimplePanel::TZqpSimplePanel(QWidget* parent) : QWidget(parent) {
    ZQInstallAccessibleFactory();
    // The background fill covers every pixel, so Qt need not erase before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TZqpSimplePanel::SetColor(const QColor& color) {
    FColor = color;
    update();
}

// Maps a side to its slot in FBorders: left, top, right, bottom. Any value not listed falls to the
// bottom slot, 3.
int TZqpSimplePanel::SideIndex(Qt::Edge side) {
    switch (side) {
    case Qt::LeftEdge:
        return 0;
    case Qt::TopEdge:
        return 1;
    case Qt::RightEdge:
        return 2;
    case Qt::BottomEdge:
        break;
    }
    return 3;
}

void TZqpSimplePanel::SetBorder(Qt::Edge side, const TZqpBorderSide& border) {
    FBorders[SideIndex(side)] = border;
    // After the copy, the width is clamped to be non-negative.
    FBorders[SideIndex(side)].Width = qMax(0, border.Width);
    UpdateMargins();
    update();
}

void TZqpSimplePanel::SetBorders(Qt::Edges sides, const QColor& color, int width) {
    for (Qt::Edge side : {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge})
        FBorders[SideIndex(side)] = {sides.testFlag(side), color, qMax(0, width)};
    UpdateMargins();
    update();
}

void TZqpSimplePanel::SetPadding(const QMargins& padding) {
    FPadding = padding;
    // Padding only moves the contents, so no repaint is requested.
    UpdateMargins();
}

void TZqpSimplePanel::UpdateMargins() {
    auto width = [this](int i) { return FBorders[i].Visible ? FBorders[i].Width : 0; };
    // Example: padding of 4 all round and a visible left border 2 wide give margins of 6, 4, 4, 4.
    setContentsMargins(FPadding + QMargins(width(0), width(1), width(2), width(3)));
}

void TZqpSimplePanel::PaintBackground(QPainter& painter) const {
    const QRect r = rect();
    painter.fillRect(r, FColor);
    // Sides are filled left, right, top, bottom, so the top and bottom bands cover the corners.
    const auto& [left, top, right, bottom] = FBorders;
    if (left.Visible)
        painter.fillRect(QRect(r.left(), r.top(), left.Width, r.height()), left.Color);
    if (right.Visible)
        painter.fillRect(QRect(r.right() - right.Width + 1, r.top(), right.Width, r.height()),
                         right.Color);
    if (top.Visible)
        painter.fillRect(QRect(r.left(), r.top(), r.width(), top.Width), top.Color);
    if (bottom.Visible)
        painter.fillRect(QRect(r.left(), r.bottom() - bottom.Width + 1, r.width(), bottom.Width),
                         bottom.Color);
}

void TZqpSimplePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintBackground(p);
}

TZqpPanel::TZqpPanel(QWidget* parent) : TZqpSimplePanel(parent) {}

void TZqpPanel::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

void TZqpPanel::SetCaptionColor(const QColor& color) {
    FCaptionColor = color;
    update();
}

void TZqpPanel::SetCaptionAlignment(Qt::Alignment alignment) {
    FCaptionAlignment = alignment;
    update();
}

void TZqpPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintBackground(p);
    if (FCaption.isEmpty())
        return;
    p.setPen(FCaptionColor);
    p.setFont(font());
    // The caption is drawn on one line within the contents rectangle, inset a further 4 pixels on
    // the left and right.
    p.drawText(contentsRect().adjusted(4, 0, -4, 0), int(FCaptionAlignment) | Qt::TextSingleLine,
               FCaption);
}
