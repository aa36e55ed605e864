/*
 * A radio button that paints itself, with a look for each button state: a circle with a dot when
 * checked, a caption and a dotted focus frame. Checking a button moves the Tab stop of its
 * auto-exclusive group to it by adjusting the siblings' focus policies. Setters that change the
 * size call updateGeometry before update, so layouts pick up the new sizeHint.
 */
#include "ZQRRadioButton.h"

#include <QPainter>

TZQRRadioButton::TZQRRadioButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setAutoExclusive(true);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    setFocusPolicy(Qt::StrongFocus);
    // Tab reaches a group at its chosen button, as arrows move within it; Qt itself settles
    // that only once a button of the group has had the focus.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            TakeGroupTabStop();
    });
    auto& disabled = FLooks[int(TZqpButtonState::Disabled)];
    // The disabled look greys the circle border and the dot alike. Down and Hot change only the
    // circle background.
    disabled.CircleBorder = disabled.Dot = QColor(0xA0, 0xA0, 0xA0);
    disabled.CircleBackground = QColor(0xF0, 0xF0, 0xF0);
    disabled.TextColor = QColor(0x6D, 0x6D, 0x6D);
    FLooks[int(TZqpButtonState::Down)].CircleBackground = QColor(0xCC, 0xE4, 0xF7);
    FLooks[int(TZqpButtonState::Hot)].CircleBackground = QColor(0xE5, 0xF1, 0xFB);
}

TZQRRadioButton::TZQRRadioButton(const QString& caption, QWidget* parent)
    : TZQRRadioButton(parent) {
    setText(caption);
}

void TZQRRadioButton::TakeGroupTabStop() {
    // Buttons that are not auto-exclusive, or have no parent, keep their focus policy. The group
    // is taken as the auto-exclusive radio buttons that are direct children of the same parent.
    if (!autoExclusive() || !parentWidget())
        return;
    const auto siblings =
        parentWidget()->findChildren<TZQRRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (TZQRRadioButton* b : siblings) {
        if (!b->autoExclusive())
            continue;
        const Qt::FocusPolicy p = b->focusPolicy();
        // Only the TabFocus bit is toggled, so the other buttons keep click focus. The StrongFocus
        // set in the constructor becomes ClickFocus on them.
        b->setFocusPolicy(b == this ? Qt::FocusPolicy(p | Qt::TabFocus)
                                    : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
}

void TZQRRadioButton::SetCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

void TZQRRadioButton::SetLook(TZqpButtonState state, const TZQRadioLook& look) {
    FLooks[int(state)] = look;
    update();
}

void TZQRRadioButton::SetCircleSize(int size) {
    // The circle is kept at least 4 pixels across.
    FCircleSize = qMax(4, size);
    updateGeometry();
    update();
}

void TZQRRadioButton::SetDotMargin(int margin) {
    FDotMargin = qMax(0, margin);
    update();
}

void TZQRRadioButton::SetSpacing(int spacing) {
    FSpacing = qMax(0, spacing);
    updateGeometry();
    update();
}

void TZQRRadioButton::SetFocusRectColor(const QColor& color) {
    FFocusRectColor = color;
    update();
}

void TZQRRadioButton::CopyAppearanceFrom(const TZQRRadioButton& other) {
    FLooks = other.FLooks;
    FCircleSize = other.FCircleSize;
    FDotMargin = other.FDotMargin;
    FSpacing = other.FSpacing;
    FFocusRectColor = other.FFocusRectColor;
    setFont(other.font());
    updateGeometry();
    update();
}

QSize TZQRRadioButton::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Width is the circle, the spacing, the caption and 4 pixels of slack. Height is the larger of
    // the circle and the font height, plus 4.
    return {FCircleSize + FSpacing + fm.horizontalAdvance(text()) + 4,
            qMax(FCircleSize, fm.height()) + 4};
}

bool TZQRRadioButton::hitButton(const QPoint& pos) const {
    // The whole widget is clickable, caption included, not only the circle.
    return rect().contains(pos);
}

void TZQRRadioButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& look = FLooks[int(State())];
    const int top = (height() - FCircleSize) / 2;
    // Half-pixel offset keeps the 1-pixel circle border sharp.
    const QRectF circle(1.5, top + 0.5, FCircleSize - 1, FCircleSize - 1);
    p.setPen(QPen(look.CircleBorder, 1));
    p.setBrush(look.CircleBackground);
    p.drawEllipse(circle);
    if (isChecked()) {
        // The dot is inset by 1 plus the margin from the circle's full square. For example, size
        // 13 with margin 3 gives a dot 13 − 2 × 4 = 5 pixels wide.
        const qreal inset = 1 + FDotMargin;
        p.setPen(Qt::NoPen);
        p.setBrush(look.Dot);
        p.drawEllipse(
            QRectF(1, top, FCircleSize, FCircleSize).adjusted(inset, inset, -inset, -inset));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    const int textLeft = 1 + FCircleSize + FSpacing;
    const QRect textRect(textLeft, 0, width() - textLeft, height());
    p.setPen(look.TextColor);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic;
    p.drawText(textRect, flags, text());
    if (hasFocus() && FFocusRectColor.isValid()) {
        // The frame hugs the drawn caption, grown by 2 pixels sideways and 1 vertically. It is
        // then clipped to the widget so all four sides stay visible.
        QRect frame = p.boundingRect(textRect, flags, text()).adjusted(-2, -1, 2, 1);
        frame = frame.intersected(rect().adjusted(0, 0, -1, -1));
        QPen pen(FFocusRectColor);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
    }
}
