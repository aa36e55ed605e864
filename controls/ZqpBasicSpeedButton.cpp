/*
 * Paints a flat button that never takes focus. State() chooses one of four looks: disabled before
 * pressed, pressed before pointed at, otherwise normal. Each setter stores its value and repaints.
 * Setters that change the size also call updateGeometry, so layouts reread sizeHint. sizeHint and
 * paintEvent measure the picture, spacing and caption the same way, so the drawn content fits the
 * hinted size.
 */
#include "ZqpBasicSpeedButton.h"

#include <QPainter>

TZqpBasicSpeedButton::TZqpBasicSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    // By default the normal and disabled looks let the parent show through, while the hot and down
    // looks have their own fill and border.
    FLooks[int(TState::Normal)].TransparentBackground = true;
    FLooks[int(TState::Hot)].Color = QColor(0xE5, 0xF1, 0xFB);
    FLooks[int(TState::Hot)].BorderColor = QColor(0x00, 0x78, 0xD7);
    FLooks[int(TState::Down)].Color = QColor(0xCC, 0xE4, 0xF7);
    FLooks[int(TState::Down)].BorderColor = QColor(0x00, 0x54, 0x99);
    auto& disabled = FLooks[int(TState::Disabled)];
    disabled.TransparentBackground = true;
    // The disabled caption and border share one grey.
    disabled.FontColor = disabled.BorderColor = QColor(0xA0, 0xA0, 0xA0);
}

void TZqpBasicSpeedButton::SetCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

void TZqpBasicSpeedButton::SetShowCaption(bool show) {
    FShowCaption = show;
    updateGeometry();
    update();
}

void TZqpBasicSpeedButton::SetSpacing(int spacing) {
    // Negative spacing is clamped to 0.
    FSpacing = qMax(0, spacing);
    updateGeometry();
    update();
}

void TZqpBasicSpeedButton::SetLook(TState state, const TZqpSpeedButtonLook& look) {
    FLooks[int(state)] = look;
    update();
}

// There is no focused state, since the button takes no focus.
TZqpBasicSpeedButton::TState TZqpBasicSpeedButton::State() const {
    if (!isEnabled())
        return TState::Disabled;
    if (isDown())
        return TState::Down;
    if (underMouse())
        return TState::Hot;
    return TState::Normal;
}

void TZqpBasicSpeedButton::CopyLookFrom(const TZqpBasicSpeedButton& other) {
    FLooks = other.FLooks;
    FSpacing = other.FSpacing;
    setIconSize(other.iconSize());
    updateGeometry();
    update();
}

QSize TZqpBasicSpeedButton::sizeHint() const {
    const bool hasIcon = !icon().isNull();
    const bool hasText = FShowCaption && !text().isEmpty();
    int w = 0;
    int h = fontMetrics().height();
    if (hasIcon) {
        w += iconSize().width();
        h = qMax(h, iconSize().height());
    }
    if (hasText)
        w += (hasIcon ? FSpacing : 0) + fontMetrics().horizontalAdvance(text());
    // Pads 6 pixels on each side and 4 above and below. Example: a 16 pixel icon, spacing 4, a
    // caption 40 wide and a font 15 high give w = 60 and h = 16, so the hint is 72 by 24.
    return {w + 12, h + 8};
}

void TZqpBasicSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TState state = State();
    const auto& look = FLooks[int(state)];
    const QRect r = rect();
    if (!look.TransparentBackground)
        p.fillRect(r, look.Color);
    // Each side is a band BorderWidth thick inside the rectangle. r.bottom() and r.right() are the
    // last pixel, hence the + 1. Corners are filled twice in the same colour.
    if (!look.TransparentBorder && look.BorderWidth > 0) {
        const int w = look.BorderWidth;
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), look.BorderColor);
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), look.BorderColor);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), look.BorderColor);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), look.BorderColor);
    }

    // Picture and caption are centred together.
    const bool hasIcon = !icon().isNull();
    const bool hasText = FShowCaption && !text().isEmpty();
    const int textWidth = hasText ? fontMetrics().horizontalAdvance(text()) : 0;
    const int contentWidth =
        (hasIcon ? iconSize().width() : 0) + (hasIcon && hasText ? FSpacing : 0) + textWidth;
    // While pressed, the picture and caption shift one pixel right and one down.
    int x = (width() - contentWidth) / 2 + (state == TState::Down ? 1 : 0);
    const int dy = state == TState::Down ? 1 : 0;
    if (hasIcon) {
        const QRect iconRect(x, (height() - iconSize().height()) / 2 + dy, iconSize().width(),
                             iconSize().height());
        icon().paint(&p, iconRect, Qt::AlignCenter,
                     state == TState::Disabled ? QIcon::Disabled : QIcon::Normal);
        x += iconSize().width() + FSpacing;
    }
    if (hasText) {
        p.setPen(look.FontColor);
        // The caption gets the space from x to the right edge at full height, shifted by dy.
        // TextHideMnemonic keeps ampersand markers from showing as underlines.
        p.drawText(QRect(x, dy, width() - x, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic,
                   text());
    }
}
