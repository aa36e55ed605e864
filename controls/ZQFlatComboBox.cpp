#include "ZQFlatComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

void TZQBoundLabel::SetCaption(const QString& caption) {
    setText(caption);
    Q_EMIT captionChanged();
}

TZQFlatComboBox::TZQFlatComboBox(QWidget* parent)
    : QComboBox(parent), FBoundLabel(new TZQBoundLabel(parent)) {
    setEditable(false);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    // The styled delegate honours the list's palette; the style's menu delegate would not.
    setItemDelegate(new QStyledItemDelegate(this));
    FBoundLabel->setVisible(false);
    connect(FBoundLabel, &TZQBoundLabel::captionChanged, this, &TZQFlatComboBox::PlaceLabel);
    ApplyListColors();
}

TZQFlatComboBox::~TZQFlatComboBox() {
    delete FBoundLabel;
}

void TZQFlatComboBox::SetLabelPosition(TLabelPosition position) {
    FLabelPosition = position;
    PlaceLabel();
}

void TZQFlatComboBox::SetLabelSpacing(int spacing) {
    FLabelSpacing = spacing;
    PlaceLabel();
}

void TZQFlatComboBox::PlaceLabel() {
    if (!FBoundLabel)
        return;
    if (FBoundLabel->parentWidget() != parentWidget())
        FBoundLabel->setParent(parentWidget());
    FBoundLabel->adjustSize();
    const QSize ls = FBoundLabel->size();
    if (FLabelPosition == TLabelPosition::Left)
        FBoundLabel->move(x() - FLabelSpacing - ls.width(), y() + (height() - ls.height()) / 2);
    else
        FBoundLabel->move(x(), y() - FLabelSpacing - ls.height());
    // A label without a parent would become a window of its own.
    FBoundLabel->setVisible(parentWidget() && isVisibleTo(parentWidget()) &&
                            !FBoundLabel->text().isEmpty());
}

void TZQFlatComboBox::moveEvent(QMoveEvent* event) {
    QComboBox::moveEvent(event);
    PlaceLabel();
}

void TZQFlatComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    PlaceLabel();
}

void TZQFlatComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    PlaceLabel();
}

void TZQFlatComboBox::hideEvent(QHideEvent* event) {
    QComboBox::hideEvent(event);
    PlaceLabel();
}

void TZQFlatComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        PlaceLabel();
    else if (event->type() == QEvent::FontChange && FBoundLabel) {
        FBoundLabel->setFont(font());
        PlaceLabel();
    }
}

void TZQFlatComboBox::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TZQFlatComboBox::SetColorHot(const QColor& color) {
    FColorHot = color;
    ApplyListColors();
}

void TZQFlatComboBox::SetListColor(const QColor& color) {
    FListColor = color;
    ApplyListColors();
}

void TZQFlatComboBox::SetBorderColor(const QColor& color) {
    FBorderColor = color;
    ApplyListColors();
}

void TZQFlatComboBox::SetButtonColor(const QColor& color) {
    FButtonColor = color;
    update();
}

void TZQFlatComboBox::SetTextColor(const QColor& color) {
    FTextColor = color;
    ApplyListColors();
}

void TZQFlatComboBox::ApplyListColors() {
    QAbstractItemView* list = view();
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, FListColor);
    pal.setColor(QPalette::Window, FListColor);
    pal.setColor(QPalette::Text, FTextColor);
    pal.setColor(QPalette::Highlight, FColorHot);
    pal.setColor(QPalette::HighlightedText, FTextColor);
    list->setPalette(pal);
    list->setStyleSheet(QStringLiteral("QAbstractItemView { border: 1px solid %1; outline: 0; }")
                            .arg(FBorderColor.name()));
    update();
}

void TZQFlatComboBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool lit = isEnabled() && (underMouse() || hasFocus());
    p.fillRect(r, lit ? FColorHot : FColor);
    const QRect button(r.right() - ButtonWidth + 1, r.top(), ButtonWidth, r.height());
    p.fillRect(button, FButtonColor);
    p.setPen(FBorderColor);
    p.drawLine(button.topLeft(), button.bottomLeft());
    p.drawRect(r.adjusted(0, 0, -1, -1));

    QPainterPath arrow;
    const QPointF c = QRectF(button).center();
    arrow.moveTo(c.x() - 3.5, c.y() - 1.5);
    arrow.lineTo(c.x() + 3.5, c.y() - 1.5);
    arrow.lineTo(c.x(), c.y() + 2);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    QColor arrowColor = FBorderColor;
    if (!isEnabled())
        arrowColor.setAlpha(110);
    p.fillPath(arrow, arrowColor);
    p.setRenderHint(QPainter::Antialiasing, false);

    QColor text = FTextColor;
    if (!isEnabled())
        text.setAlpha(130);
    p.setPen(text);
    const QRect textRect = r.adjusted(5, 0, -ButtonWidth - 4, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(currentText(), Qt::ElideRight, textRect.width()));
}
