/*
 * Paints a flat check box with a square box, a drawn tick and a caption beside it, and gives its
 * Click signal to any change of the checked state. The colour setters each store one colour and
 * ask for a repaint. Layout asks sizeHint for the box, the spacing and the caption. The box, the
 * tick and the focus rectangle are all drawn in paintEvent from the current enabled, hover, focus,
 * down and checked states.
 */
#include "ZQFlatCheckBox.h"

#include <QPainter>
#include <QPainterPath>

TZQFlatCheckBox::TZQFlatCheckBox(QWidget* parent) : QAbstractButton(parent) {
    // Without this the box never toggles, so toggled would never fire and isChecked would stay
    // false.
    setCheckable(true);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    // The box takes focus by Tab and by click, so its focused look and the dotted focus rectangle
    // can show.
    setFocusPolicy(Qt::StrongFocus);
    // toggled covers user clicks, the keyboard and setChecked alike.
    connect(this, &QAbstractButton::toggled, this, &TZQFlatCheckBox::Click);
}

TZQFlatCheckBox::TZQFlatCheckBox(const QString& caption, QWidget* parent)
    : TZQFlatCheckBox(parent) {
    setText(caption);
}

void TZQFlatCheckBox::SetCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

void TZQFlatCheckBox::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TZQFlatCheckBox::SetColorFocused(const QColor& color) {
    FColorFocused = color;
    update();
}

void TZQFlatCheckBox::SetColorBorder(const QColor& color) {
    FColorBorder = color;
    update();
}

void TZQFlatCheckBox::SetColorCheck(const QColor& color) {
    FColorCheck = color;
    update();
}

void TZQFlatCheckBox::SetTextColor(const QColor& color) {
    FTextColor = color;
    update();
}

void TZQFlatCheckBox::SetTextColorDisabled(const QColor& color) {
    FTextColorDisabled = color;
    update();
}

QSize TZQFlatCheckBox::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Box 14, spacing 6, the caption's advance and 4 pixels of room; for example, a 50-pixel
    // caption in a 16-pixel font gives 74 by 20.
    return {BoxSize + Spacing + fm.horizontalAdvance(text()) + 4, qMax(BoxSize, fm.height()) + 4};
}

bool TZQFlatCheckBox::hitButton(const QPoint& pos) const {
    // Any point inside the widget counts, so a click on the caption toggles the box too.
    return rect().contains(pos);
}

void TZQFlatCheckBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool enabled = isEnabled();
    // The box starts one pixel in from the left and is centred vertically; a 20-pixel height puts
    // its top at 3.
    const QRect box(1, (height() - BoxSize) / 2, BoxSize, BoxSize);
    const bool lit = enabled && (underMouse() || hasFocus() || isDown());
    p.fillRect(box, lit ? FColorFocused : FColor);
    p.setPen(FColorBorder);
    // A one-pixel pen drawn on the full rectangle would reach one pixel past the fill, so the
    // frame is shrunk to stay on it.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (isChecked()) {
        QColor check = FColorCheck;
        if (!enabled)
            check.setAlpha(120);
        QPainterPath tick;
        // The tick runs in an 8-by-8 square inside the 14-pixel box: from the middle of its left
        // edge down to 40% across the bottom, then up to the top right.
        const QRectF b = QRectF(box).adjusted(3, 3, -3, -3);
        tick.moveTo(b.left(), b.center().y());
        tick.lineTo(b.left() + b.width() * 0.4, b.bottom() - 0.5);
        tick.lineTo(b.right(), b.top() + 0.5);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(check, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(tick);
        // Only the tick is smoothed, and the text and frames that follow are drawn without it.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    // The caption begins after the box and the spacing: box.right() is 14, so the text starts at
    // 21.
    const int textLeft = box.right() + 1 + Spacing;
    const QRect textRect(textLeft, 0, width() - textLeft, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic;
    p.setPen(enabled ? FTextColor : FTextColorDisabled);
    p.drawText(textRect, flags, text());
    if (hasFocus()) {
        QPen pen(FColorBorder);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        // The dotted rectangle hugs the caption's drawn bounds, widened by 2 and 1 pixels, and is
        // clipped one pixel inside the widget so that its right and bottom lines stay visible.
        p.drawRect(p.boundingRect(textRect, flags, text())
                       .adjusted(-2, -1, 2, 1)
                       .intersected(rect().adjusted(0, 0, -1, -1)));
    }
}
