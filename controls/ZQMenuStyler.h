#pragma once

#include <QFont>
#include <QProxyStyle>

class QMenu;

// The colours of a dark menu: its panel with a picture column on the left, the items, the
// selected item and the separators.
struct TZQMenuLook {
    QColor Color{0x40, 0x40, 0x40};
    QColor BorderColor{0x24, 0x24, 0x24};
    QColor PictureColumnColor{0x28, 0x28, 0x28};
    int PictureColumnWidth = 28;
    // The line between the picture column and the items.
    QColor PictureColumnLineColor{0x31, 0x31, 0x31};
    QColor TextColor{0xD3, 0xD3, 0xD3};
    QColor DisabledTextColor{0x80, 0x80, 0x80};
    // The selected item is filled with a horizontal gradient between these two.
    QColor SelectedColorFrom{0x16, 0x16, 0x16};
    QColor SelectedColorTo{0x1E, 0x1E, 0x1E};
    QColor SelectedBorderColor{0x1E, 0x1E, 0x1E};
    QColor SelectedTextColor{0xF3, 0xF3, 0xF3};
    QColor SeparatorColor{0x28, 0x28, 0x28};

    bool operator==(const TZQMenuLook&) const = default;
};

// Draws the menus it is given in one look, whatever the platform's style: a style of its own
// on each menu, over a fresh copy of the application's style.
class TZQMenuStyler : public QProxyStyle {
    Q_OBJECT
public:
    explicit TZQMenuStyler(QObject* parent = nullptr);

    const TZQMenuLook& Look() const { return FLook; }
    void SetLook(const TZQMenuLook& look) { FLook = look; }
    // The menu is drawn by this styler from now on, in the given font.
    void Apply(QMenu* menu, const QFont& font);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    TZQMenuLook FLook;
};
