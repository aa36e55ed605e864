#pragma once
// The geometry of the main window: its design size, the size presets, centring on the desktop,
// keeping a window on the screen, and its outer size (frame included) as the settings file and
// the INI layer see it.

#include "MemIniFile.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The outer size the main window is designed at; it is also its minimum.
inline constexpr QSize kDesignSize(692, 426);

// The design size scaled by a percentage, rounded to whole pixels.
QSize DesignSizePercent(int percent);
// The top-left corner that centres an outer size on a rectangle (integer halves, as designed).
QPoint CenteredOn(const QRect& area, const QSize& outer);
// The corner moved as little as it takes to keep the size inside the area; where the size is
// larger, its top-left stays at the area's.
QPoint KeptInside(const QPoint& at, const QSize& size, const QRect& area);
// The size of the primary screen, and nothing where there is none.
QSize PrimaryScreenSize();

// The frame around a window's client area, as far as it is known (nothing before it is shown).
QSize FrameExtra(const QWidget* window);
// Sets the outer size. Before the window is first shown its frame is unknown: the size waits and
// is applied once the window is on the screen.
void SetOuterSize(QWidget* window, const QSize& size);

// A window as the INI layer sees it: outer frame position and size, under a form name.
class TWindowPosition : public TFormPositionTarget {
public:
    TWindowPosition(QWidget* window, QString formName);
    QString FormName() const override { return FFormName; }
    bool IsMaximized() const override;
    int Left() const override;
    int Top() const override;
    int OuterWidth() const override;
    int OuterHeight() const override;
    void SetLeft(int left) override;
    void SetTop(int top) override;
    void SetOuterWidth(int width) override;
    void SetOuterHeight(int height) override;

private:
    QSize OuterSize() const;
    QWidget* FWindow;
    QString FFormName;
};
