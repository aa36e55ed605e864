/*
 * Builds the flat spin button pair of an integer spin box from two repeating speed buttons. A
 * speed button starts a timer when the left button presses it down, and while it stays down each
 * tick emits clicked again. TZQSpinButton owns the two buttons and lays them out side by side. It
 * turns their clicks into upClick and downClick, and on each press it moves the keyboard focus to
 * the focus control. The pair handles Space and the arrow keys itself, and its focus events switch
 * both buttons between the plain and the focused look.
 */
#include "ZQFlatSpinButtonUnit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TZQTimerSpeedButton::TZQTimerSpeedButton(TArrow arrow, QWidget* parent)
    : QAbstractButton(parent), FArrow(arrow) {
    // The buttons never take the focus themselves; keys go to the pair or to the control it
    // serves.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    // The timer repeats, and its first start uses the longer first delay that RepeatTick then
    // shortens.
    FRepeatTimer.setSingleShot(false);
    connect(&FRepeatTimer, &QTimer::timeout, this, &TZQTimerSpeedButton::RepeatTick);
}

void TZQTimerSpeedButton::SetColors(const TZQSpinButtonColors& colors) {
    FColors = colors;
    update();
}

void TZQTimerSpeedButton::SetFocusedLook(bool focused) {
    if (FFocusedLook == focused)
        return;
    FFocusedLook = focused;
    update();
}

void TZQTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
    QAbstractButton::mousePressEvent(event);
    // The base class handles the press first, so isDown tells whether this press really pushed the
    // button.
    if (event->button() == Qt::LeftButton && isDown())
        FRepeatTimer.start(FirstRepeatDelayMs);
}

void TZQTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    // Repeating stops wherever the button is released; the base class then sends the last click
    // only if the release is over the button.
    if (event->button() == Qt::LeftButton)
        FRepeatTimer.stop();
    QAbstractButton::mouseReleaseEvent(event);
}

void TZQTimerSpeedButton::RepeatTick() {
    // Setting the interval on the running timer restarts it, so the ticks of a 700 ms hold come at
    // 400, 500, 600 and 700 ms.
    FRepeatTimer.setInterval(RepeatIntervalMs);
    // isDown() turns false while the pointer is dragged off the button, so no repeats then.
    if (isDown())
        Q_EMIT clicked(false);
}

void TZQTimerSpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // A pressed button shows the down colour even while focused.
    const QColor face = isDown()       ? FColors.ColorDown
                        : FFocusedLook ? FColors.ColorFocused
                                       : FColors.Color;
    p.fillRect(r, face);
    // The inner bevel needs at least 3 pixels each way; a smaller button shows only its face and
    // border.
    if (r.width() > 2 && r.height() > 2) {
        const QRect inner = r.adjusted(1, 1, -1, -1);
        // Pressing swaps the light and dark bevel lines, so the face looks sunken.
        const QColor topLeft = isDown() ? FColors.ColorShadow : FColors.ColorHighlight;
        const QColor bottomRight = isDown() ? FColors.ColorHighlight : FColors.ColorShadow;
        p.setPen(topLeft);
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
    }
    p.setPen(FColors.ColorBorder);
    p.drawRect(r.adjusted(0, 0, -1, -1));

    // A small solid triangle centred in the face; pressed buttons shift it by one pixel.
    QColor arrowColor = FColors.ColorBorder;
    if (!isEnabled())
        arrowColor.setAlpha(110);
    const int half = 3;
    const QPointF c = QRectF(r).center() + (isDown() ? QPointF(1, 1) : QPointF(0, 0));
    QPainterPath path;
    if (FArrow == TArrow::Up) {
        // Each triangle is 6 pixels wide and 3 tall, pointing up or down from the centre.
        path.moveTo(c.x() - half, c.y() + 1.5);
        path.lineTo(c.x() + half, c.y() + 1.5);
        path.lineTo(c.x(), c.y() - 1.5);
    } else {
        path.moveTo(c.x() - half, c.y() - 1.5);
        path.lineTo(c.x() + half, c.y() - 1.5);
        path.lineTo(c.x(), c.y() + 1.5);
    }
    path.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, arrowColor);
}

TZQSpinButton::TZQSpinButton(QWidget* parent)
    : QWidget(parent), FUpButton(new TZQTimerSpeedButton(TZQTimerSpeedButton::TArrow::Up, this)),
      FDownButton(new TZQTimerSpeedButton(TZQTimerSpeedButton::TArrow::Down, this)),
      FFocusedButton(FUpButton) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    FUpButton->setObjectName(QStringLiteral("UpButton"));
    FDownButton->setObjectName(QStringLiteral("DownButton"));
    connect(FUpButton, &QAbstractButton::clicked, this, &TZQSpinButton::upClick);
    connect(FDownButton, &QAbstractButton::clicked, this, &TZQSpinButton::downClick);
    connect(FUpButton, &QAbstractButton::pressed, this, &TZQSpinButton::ButtonPressed);
    connect(FDownButton, &QAbstractButton::pressed, this, &TZQSpinButton::ButtonPressed);
    // This is the starting size until the owner sizes the pair; each resize lays out the buttons
    // again.
    resize(DefaultWidth, 16);
}

void TZQSpinButton::SetFocusedButton(TZQTimerSpeedButton* button) {
    // Any other pointer, null included, is ignored, so Space always has a button to click.
    if (button == FUpButton || button == FDownButton)
        FFocusedButton = button;
}

void TZQSpinButton::SetFocusedLook(bool focused) {
    FUpButton->SetFocusedLook(focused);
    FDownButton->SetFocusedLook(focused);
}

void TZQSpinButton::ButtonPressed() {
    // The focus control is held weakly and is null once deleted; the pair itself takes its place
    // only when focusable, which the constructor's NoFocus prevents unless changed.
    QWidget* target = FFocusControl;
    if (!target && focusPolicy() != Qt::NoFocus)
        target = this;
    // Focus moves only to an enabled, focusable control that does not have it yet.
    if (target && target->isEnabled() && target->focusPolicy() != Qt::NoFocus &&
        !target->hasFocus())
        target->setFocus(Qt::MouseFocusReason);
}

void TZQSpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
        // Space repeats the last button that an arrow key chose.
        FFocusedButton->click();
        break;
    case Qt::Key_Up:
        // An arrow key also makes its button the one that Space clicks later.
        SetFocusedButton(FUpButton);
        FUpButton->click();
        break;
    case Qt::Key_Down:
        SetFocusedButton(FDownButton);
        FDownButton->click();
        break;
    default:
        // Other keys go to the base class, which leaves them for the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TZQSpinButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TZQSpinButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Both buttons show the focused look while the pair has the focus.
    SetFocusedLook(true);
}

void TZQSpinButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    SetFocusedLook(false);
}

void TZQSpinButton::LayoutButtons() {
    // Two buttons of half the width that overlap by one pixel column, so that their borders
    // merge into one line (11 + 11 pixels at 0 and 10 for the usual 22).
    const int buttonWidth = (width() + 1) / 2;
    // Rounding up keeps an odd width exactly filled too: 21 gives 11 and 11 at 0 and 10, ending at
    // column 20.
    FUpButton->setGeometry(0, 0, buttonWidth, height());
    FDownButton->setGeometry(buttonWidth - 1, 0, buttonWidth, height());
}
