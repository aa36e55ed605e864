/*
 * Paints a panel with a filled body, a header strip holding a left-aligned caption, a one-pixel
 * border and a divider under the header. The contents margins reserve the border and the header,
 * so child layouts fill only the body.
 */
#include "ZQHeaderPanel.h"

#include "ZQAccessible.h"

#include <QAccessible>
#include <QPainter>

// paintEvent fills every pixel, so no background is erased first.
TZQHeaderPanel::TZQHeaderPanel(QWidget* parent) : QWidget(parent) {
    ZQInstallAccessibleFactory();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Pushes the default text colour into the palette.
    SetTextColor(FTextColor);
    UpdateMargins();
}

void TZQHeaderPanel::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
    // The caption names the group.
    if (accessibleName().isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TZQHeaderPanel::SetHeaderHeight(int height) {
    // Negative heights become 0.
    FHeaderHeight = qMax(0, height);
    UpdateMargins();
    update();
}

void TZQHeaderPanel::SetHeaderColor(const QColor& color) {
    FHeaderColor = color;
    update();
}

void TZQHeaderPanel::SetHeaderTextColor(const QColor& color) {
    FHeaderTextColor = color;
    update();
}

void TZQHeaderPanel::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TZQHeaderPanel::SetTextColor(const QColor& color) {
    FTextColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
    update();
}

void TZQHeaderPanel::SetBorderColor(const QColor& color) {
    FBorderColor = color;
    update();
}

void TZQHeaderPanel::UpdateMargins() {
    // The top margin covers the 1-pixel border, the header and the divider.
    setContentsMargins(1, FHeaderHeight + 2, 1, 1);
}

void TZQHeaderPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, FColor);
    const QRect header(1, 1, r.width() - 2, FHeaderHeight);
    p.fillRect(header, FHeaderColor);
    p.setPen(FBorderColor);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The divider lies one row below the header: with height 22 the header fills rows 1..22, the
    // line is row 23, and children start at row 24.
    p.drawLine(header.bottomLeft() + QPoint(0, 1), header.bottomRight() + QPoint(0, 1));
    p.setPen(FHeaderTextColor);
    p.drawText(header.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               FCaption);
}
