/*
 * Implements a rich-text label that paints its own background colour, and a hint object that
 * restyles every tool tip in the application. The label keeps its colour in the palette's Window
 * role, which auto-fill paints as its background. Apply either recolours an already installed tool
 * tip proxy style or installs a new one over a fresh copy of the current style. It then sets the
 * tool tip palette and font. The proxy style and the QToolTip settings belong to the whole
 * application, so the last Apply wins.
 */
#include "ZQHtmlLabel.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>

TZQHtmlLabel::TZQHtmlLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    // Pushes the default colour into the palette. Otherwise auto-fill would paint the inherited
    // Window colour until SetColor is first called.
    SetColor(FColor);
}

void TZQHtmlLabel::SetColor(const QColor& color) {
    FColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

namespace {
// Draws the tool tip panel with the hint's own border, which the palette cannot give.
class TZqpHintStyle : public QProxyStyle {
public:
    TZqpHintStyle(QStyle* base, QColor background, QColor border)
        : QProxyStyle(base), FBackground(background), FBorder(border) {}

    void SetColors(QColor background, QColor border) {
        FBackground = background;
        FBorder = border;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Only the tip panel is replaced. The whole rect is filled, and the outline is shrunk by
        // one pixel because a one-pixel drawRect covers one pixel past the right and bottom edges.
        if (element == PE_PanelTipLabel) {
            painter->save();
            painter->fillRect(option->rect, FBackground);
            painter->setPen(FBorder);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    QColor FBackground;
    QColor FBorder;
};
} // namespace

TZqpHtmlHint::TZqpHtmlHint(QObject* parent) : QObject(parent) {
    FFont.setFamily(QStringLiteral("Segoe UI"));
    FFont.setPixelSize(13);
}

void TZqpHtmlHint::Apply() {
    // The style first: installing one resets the tool tip's font to the theme's.
    if (auto* hintStyle = dynamic_cast<TZqpHintStyle*>(QApplication::style())) {
        hintStyle->SetColors(FColor, FBorderColor);
    } else {
        // A fresh base style: the proxy owns it, and the old style goes with the application.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        QApplication::setStyle(new TZqpHintStyle(base, FColor, FBorderColor));
    }
    QPalette pal = QToolTip::palette();
    // All three groups get the colours, so a tip looks the same whether its window is active,
    // inactive or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::ToolTipBase, FColor);
        pal.setColor(group, QPalette::ToolTipText, FTextColor);
        pal.setColor(group, QPalette::Window, FColor);
        pal.setColor(group, QPalette::WindowText, FTextColor);
    }
    QToolTip::setPalette(pal);
    QToolTip::setFont(FFont);
}
