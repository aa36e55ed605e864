#include "ZQFlatComboBox.h"

#include "ZQAccessible.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QtMath>

namespace {
// Room left and right of the field's text.
constexpr int TextLeft = 5;
constexpr int TextRight = 4;
} // namespace

void TZQBoundLabel::SetCaption(const QString& caption) {
    setText(caption);
    Q_EMIT captionChanged();
}

TZQFlatComboBox::TZQFlatComboBox(QWidget* parent)
    : QComboBox(parent), FBoundLabel(new TZQBoundLabel(parent)) {
    setEditable(false);
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    FBoundLabel->setVisible(false);
    // A screen reader names the list by its label.
    FBoundLabel->setBuddy(this);
    connect(FBoundLabel, &TZQBoundLabel::captionChanged, this, &TZQFlatComboBox::PlaceLabel);
    ZQInstallAccessibleFactory();
    // Told once what the change sets off is done: a new language renames every control, and
    // Orca passes over what comes amid such a flood of changes.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (hasFocus())
            QTimer::singleShot(0, this, [this] { ZQNotifyComboValueChanged(this); });
    });
}

void TZQFlatComboBox::SetSizeFromItems(bool fromItems) {
    FSizeFromItems = fromItems;
    updateGeometry();
}

QSize TZQFlatComboBox::sizeHint() const {
    if (FSizeFromItems)
        return QComboBox::sizeHint();
    // As the box measures itself while it has no items.
    const QFontMetrics fm = fontMetrics();
    const QSize text(7 * fm.horizontalAdvance(u'x'),
                     qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
}

QSize TZQFlatComboBox::minimumSizeHint() const {
    return FSizeFromItems ? QComboBox::minimumSizeHint() : sizeHint();
}

void TZQFlatComboBox::PrepareList() {
    // The list, with its frame, view and scroll bars, is made only when it is first opened:
    // a box that is never opened does not pay for it at start-up.
    if (FList)
        return;
    // The styled delegate honours the list's palette; the style's menu delegate would not.
    setItemDelegate(new QStyledItemDelegate(this));
    FList = view();
    FList->installEventFilter(this);
    // The opened list is as wide as its widest entry, so it never needs to scroll sideways.
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TZQFlatComboBox::showPopup() {
    PrepareList();
    // The list's colours go into a style sheet, whose every setting restyles the list: it is
    // set once, when the list is first opened after a change of colour.
    if (FListColorsChanged)
        ApplyListColors();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + 2 * view()->frameWidth() + 16);
    QComboBox::showPopup();
}

bool TZQFlatComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the opened list closes the list, and nothing else: without this the window's
    // own Escape shortcut would take the key as well.
    if (watched == FList && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

TZQFlatComboBox::~TZQFlatComboBox() {
    delete FBoundLabel;
}

void TZQFlatComboBox::SetLabelPosition(TLabelPosition position) {
    FLabelPosition = position;
    PlaceLabel();
}

void TZQFlatComboBox::SetEditable() {
    // Not setEditable(true): that makes the opened list's frame and view at once, which a box
    // pays for only when it is first opened (PrepareList).
    setLineEdit(new QLineEdit(this));
    setInsertPolicy(QComboBox::NoInsert);
    // A completion would turn a new name that begins an old one into the old one.
    setCompleter(nullptr);
    QLineEdit* edit = lineEdit();
    edit->setFrame(false);
    edit->setTextMargins(0, 0, 0, 0);
    ApplyEditColors();
    PlaceEdit();
}

void TZQFlatComboBox::ApplyEditColors() {
    if (!lineEdit())
        return;
    // The field's own colour shows through, hot or not.
    QPalette pal = lineEdit()->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, FTextColor);
    QColor disabled = FTextColor;
    disabled.setAlpha(130);
    pal.setColor(QPalette::Disabled, QPalette::Text, disabled);
    lineEdit()->setPalette(pal);
}

void TZQFlatComboBox::PlaceEdit() {
    // Where the read-only box draws its text; the line edit keeps a margin of its own.
    if (QLineEdit* edit = lineEdit())
        edit->setGeometry(rect().adjusted(TextLeft - 2, 1, -ButtonWidth - TextRight + 2, -1));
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
    // A label without a parent would become a window of its own. A box that is not shown keeps
    // its label hidden and unmeasured: the box's show places it, once its text and font are
    // final.
    if (!parentWidget() || !isVisible() || FBoundLabel->text().isEmpty()) {
        FBoundLabel->setVisible(false);
        return;
    }
    FBoundLabel->adjustSize();
    const QSize ls = FBoundLabel->size();
    if (FLabelPosition == TLabelPosition::Left)
        FBoundLabel->move(x() - FLabelSpacing - ls.width(), y() + (height() - ls.height()) / 2);
    else
        FBoundLabel->move(x(), y() - FLabelSpacing - ls.height());
    FBoundLabel->setVisible(true);
}

void TZQFlatComboBox::moveEvent(QMoveEvent* event) {
    QComboBox::moveEvent(event);
    PlaceLabel();
}

void TZQFlatComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    PlaceEdit();
    PlaceLabel();
}

void TZQFlatComboBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    PlaceEdit();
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
    // The box places its line edit anew as its style or font changes, and gives it its own
    // palette as its palette changes (a new parent's, say): the field's colours go again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        PlaceEdit();
    else if (event->type() == QEvent::PaletteChange)
        ApplyEditColors();
}

void TZQFlatComboBox::SetColor(const QColor& color) {
    FColor = color;
    update();
}

void TZQFlatComboBox::SetColorHot(const QColor& color) {
    FColorHot = color;
    FListColorsChanged = true;
    update();
}

void TZQFlatComboBox::SetListColor(const QColor& color) {
    FListColor = color;
    FListColorsChanged = true;
    update();
}

void TZQFlatComboBox::SetListSelectionColor(const QColor& color) {
    FListSelectionColor = color;
    FListColorsChanged = true;
    update();
}

void TZQFlatComboBox::SetListSelectionTextColor(const QColor& color) {
    FListSelectionTextColor = color;
    FListColorsChanged = true;
    update();
}

void TZQFlatComboBox::SetBorderColor(const QColor& color) {
    FBorderColor = color;
    FListColorsChanged = true;
    update();
}

void TZQFlatComboBox::SetButtonColor(const QColor& color) {
    FButtonColor = color;
    update();
}

void TZQFlatComboBox::SetTextColor(const QColor& color) {
    FTextColor = color;
    FListColorsChanged = true;
    ApplyEditColors();
    update();
}

void TZQFlatComboBox::ApplyListColors() {
    FListColorsChanged = false;
    QAbstractItemView* list = view();
    const QColor selection = FListSelectionColor.isValid() ? FListSelectionColor : FColorHot;
    const QColor selectionText =
        FListSelectionTextColor.isValid() ? FListSelectionTextColor : FTextColor;
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, FListColor);
    pal.setColor(QPalette::Window, FListColor);
    pal.setColor(QPalette::Text, FTextColor);
    pal.setColor(QPalette::Highlight, selection);
    pal.setColor(QPalette::HighlightedText, selectionText);
    list->setPalette(pal);
    // A style sheet replaces the palette, so the colours go into it too.
    const QString sheet =
        QStringLiteral("QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                       " outline: 0; selection-background-color: %4; selection-color: %5; }")
            .arg(FListColor.name(), FTextColor.name(), FBorderColor.name(), selection.name(),
                 selectionText.name());
    list->setStyleSheet(sheet);
    // The frame around the list takes the list's colour as well, so no light edge shows.
    if (QWidget* frame = list->parentWidget()) {
        QPalette framePal = frame->palette();
        framePal.setColor(QPalette::Window, FListColor);
        framePal.setColor(QPalette::Base, FListColor);
        frame->setPalette(framePal);
    }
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
    // An editable box's line edit shows the text itself.
    if (isEditable())
        return;
    const QRect textRect = r.adjusted(TextLeft, 0, -ButtonWidth - TextRight, 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

int TZQFlatComboBox::TextRoom() const {
    return qMax(0, width() - TextLeft - ButtonWidth - TextRight);
}

QString TZQFlatComboBox::ShownText() const {
    const QFontMetrics fm = fontMetrics();
    const int room = TextRoom();
    const QString text = currentText();
    if (fm.horizontalAdvance(text) <= room)
        return text;
    const QString shortText = currentData(ShortTextRole).toString();
    if (!shortText.isEmpty()) {
        if (fm.horizontalAdvance(shortText) <= room)
            return shortText;
        return fm.elidedText(shortText, Qt::ElideRight, room);
    }
    return fm.elidedText(text, Qt::ElideRight, room);
}

bool TZQFlatComboBox::event(QEvent* event) {
    // The whole text as a tool tip when the field shows less of it.
    if (event->type() == QEvent::ToolTip) {
        if (ShownText() != currentText()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), currentText(), this);
            return true;
        }
        if (toolTip().isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
    }
    return QComboBox::event(event);
}
