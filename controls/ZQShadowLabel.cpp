#include "ZQShadowLabel.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int TextMargin = 4;
}

TZQShadowLabel::TZQShadowLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TZQShadowLabel::SetCaption(const QString& caption) {
    FCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetShadowCaption(const QString& caption) {
    FShadowCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetCaptionAndShadow(const QString& caption) {
    FCaption = caption;
    FShadowCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetGradient(const QColor& top, const QColor& bottom) {
    FGradientTop = top;
    FGradientBottom = bottom;
    update();
}

void TZQShadowLabel::SetShadowColor(const QColor& color) {
    FShadowColor = color;
    update();
}

void TZQShadowLabel::SetShadowOffset(const QPoint& offset) {
    FShadowOffset = offset;
    TextsChanged();
}

void TZQShadowLabel::TextsChanged() {
    updateGeometry();
    adjustSize();
    update();
}

void TZQShadowLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        TextsChanged();
}

QSize TZQShadowLabel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const int textWidth =
        qMax(fm.horizontalAdvance(FCaption), fm.horizontalAdvance(FShadowCaption));
    return {textWidth + 2 * TextMargin + qAbs(FShadowOffset.x()),
            fm.height() + 2 * TextMargin + qAbs(FShadowOffset.y())};
}

void TZQShadowLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    // The text sits at the top left when the shadow falls right and down, and the other way.
    const QPoint origin(TextMargin + qMax(0, -FShadowOffset.x()),
                        TextMargin + qMax(0, -FShadowOffset.y()) + fm.ascent());
    QPainterPath shadow;
    shadow.addText(origin + FShadowOffset, font(), FShadowCaption);
    p.fillPath(shadow, FShadowColor);

    QPainterPath text;
    text.addText(origin, font(), FCaption);
    QLinearGradient gradient(0, origin.y() - fm.ascent(), 0, origin.y() + fm.descent());
    gradient.setColorAt(0, FGradientTop);
    gradient.setColorAt(1, FGradientBottom);
    p.fillPath(text, gradient);
}
