/*
 * Converts between a window's outer size, frame included, and the client size Qt resizes, and
 * gives the INI layer a TWindowPosition that reads and writes the frame's position and outer size.
 * Before a window is first shown its frame is unknown, so SetOuterSize parks the wanted size in a
 * TPendingOuterSize child of the window. OuterSize reports that parked size until the first show,
 * when a queued call subtracts the now known frame and resizes. Helpers centre a size on an area,
 * keep it inside one and scale the design size.
 */
#include "WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

// An outer size waiting for the window's first show, when the frame becomes known. Otherwise
// each start would add the frame to the size that the last exit wrote.
class TPendingOuterSize : public QObject {
public:
    explicit TPendingOuterSize(QWidget* window) : QObject(window), FWindow(window) {
        Size = window->frameGeometry().size();
        window->installEventFilter(this);
    }

    // Only a helper not yet done counts, so one whose resize has run but that deleteLater has not
    // yet removed is ignored.
    static TPendingOuterSize* Of(const QWidget* window) {
        for (QObject* child : window->children()) {
            auto* pending = dynamic_cast<TPendingOuterSize*>(child);
            if (pending && !pending->FDone)
                return pending;
        }
        return nullptr;
    }

    QSize Size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::Show) {
            FWindow->removeEventFilter(this);
            // Queued, so that the window's own show handling has fitted its minimum to the frame.
            QTimer::singleShot(0, this, [this] {
                FDone = true;
                // By now the frame is known, so the stored outer size minus it is the client size.
                FWindow->resize(Size - FrameExtra(FWindow));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* FWindow;
    bool FDone = false;
};

} // namespace

QSize DesignSizePercent(int percent) {
    // Example: 150 % of 692 x 426 gives 1038 x 639.
    return QSize(qRound(kDesignSize.width() * percent / 100.0),
                 qRound(kDesignSize.height() * percent / 100.0));
}

QPoint CenteredOn(const QRect& area, const QSize& outer) {
    return QPoint(area.left() + area.width() / 2 - outer.width() / 2,
                  area.top() + area.height() / 2 - outer.height() / 2);
}

QPoint KeptInside(const QPoint& at, const QSize& size, const QRect& area) {
    // The upper bound is the last corner that still fits; max keeps it no lower than the area's
    // edge, so clamp never gets a high bound below its low one. Example: an area 1920 wide and a
    // size 2000 give max(0, -80) = 0.
    return QPoint(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
}

QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QSize FrameExtra(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
}

void SetOuterSize(QWidget* window, const QSize& size) {
    // A hidden window reuses its waiting helper, so repeated calls before the show keep only the
    // last size.
    if (!window->isVisible()) {
        TPendingOuterSize* pending = TPendingOuterSize::Of(window);
        if (!pending)
            pending = new TPendingOuterSize(window);
        pending->Size = size;
    }
    // Shown, the frame is known; before that this is the best guess until the window shows.
    window->resize(size - FrameExtra(window));
}

TWindowPosition::TWindowPosition(QWidget* window, QString formName)
    : FWindow(window), FFormName(std::move(formName)) {}

bool TWindowPosition::IsMaximized() const {
    return FWindow->isMaximized();
}

int TWindowPosition::Left() const {
    return FWindow->frameGeometry().left();
}

int TWindowPosition::Top() const {
    return FWindow->frameGeometry().top();
}

int TWindowPosition::OuterWidth() const {
    return OuterSize().width();
}

int TWindowPosition::OuterHeight() const {
    return OuterSize().height();
}

void TWindowPosition::SetLeft(int left) {
    // move places the frame, so the unchanged coordinate is read from the frame too.
    FWindow->move(left, FWindow->frameGeometry().top());
}

void TWindowPosition::SetTop(int top) {
    FWindow->move(FWindow->frameGeometry().left(), top);
}

void TWindowPosition::SetOuterWidth(int width) {
    SetOuterSize(FWindow, QSize(width, OuterHeight()));
}

void TWindowPosition::SetOuterHeight(int height) {
    SetOuterSize(FWindow, QSize(OuterWidth(), height));
}

QSize TWindowPosition::OuterSize() const {
    // While a size waits, reading it back gives what was set rather than the frameless guess.
    if (const TPendingOuterSize* pending = TPendingOuterSize::Of(FWindow))
        return pending->Size;
    return FWindow->frameGeometry().size();
}
