#include "FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

TFocusFrame::TFocusFrame(QWidget* window, const QColor& color, int width)
    : QWidget(window), FColor(color), FWidth(width) {
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
    window->installEventFilter(this);
    Follow(QApplication::focusWidget());
}

void TFocusFrame::Follow(QWidget* focused) {
    for (const QPointer<QWidget>& w : std::as_const(FWatched))
        if (w && w != window())
            w->removeEventFilter(this);
    FWatched.clear();
    // Only the window's own controls: a menu or a dialog over it draws its own focus.
    FTarget = focused && focused != this && focused->window() == window() ? focused : nullptr;
    // The control moves with each of its parents, which tell it nothing.
    for (QWidget* w = FTarget; w && w != window(); w = w->parentWidget()) {
        w->installEventFilter(this);
        FWatched.append(w);
    }
    Place();
}

void TFocusFrame::Place() {
    if (!FTarget || !FTarget->isVisible()) {
        hide();
        return;
    }
    const QRect inner(FTarget->mapTo(window(), QPoint(0, 0)), FTarget->size());
    // A control as wide as the window has its frame just inside the window's edges.
    const QRect outer =
        inner.adjusted(-FWidth, -FWidth, FWidth, FWidth).intersected(window()->rect());
    setGeometry(outer);
    // Only the frame itself covers the window: the control inside stays as it draws itself.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(FWidth, FWidth, -FWidth, -FWidth))));
    raise();
    show();
    update();
}

bool TFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        Place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFocusFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FColor);
}
