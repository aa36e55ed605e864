/*
 * A proxy style that draws whole menus itself: the panel with its picture column and border, and
 * each item with its selection gradient, check mark or icon, caption and shortcut. The menu lays
 * items out from sizeFromContents and pixelMetric and paints them through drawControl. All of
 * these use the same constants and the look's PictureColumnWidth, so they must be changed
 * together. Colours are read from FLook at paint time, so SetLook shows on the next repaint.
 */
#include "ZQMenuStyler.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
constexpr int ItemHeight = 22;
constexpr int SeparatorHeight = 7;
constexpr int TextGap = 8;      // between the picture column and the caption
constexpr int ShortcutGap = 28; // between the caption and the shortcut
constexpr int RightMargin = 14;
constexpr int IconSize = 16;
} // namespace

TZQMenuStyler::TZQMenuStyler(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
}

void TZQMenuStyler::Apply(QMenu* menu, const QFont& font) {
    // A widget does not take ownership of a style set on it, so the styler must outlive every menu
    // it is applied to.
    menu->setStyle(this);
    menu->setFont(font);
}

int TZQMenuStyler::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
    // A one-pixel panel leaves room for the border drawn in drawPrimitive. With no horizontal
    // margin, the items start at x = 1.
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
        return 0;
    case PM_MenuVMargin:
        return 2;
    case PM_SmallIconSize:
        return IconSize;
    case PM_MenuDesktopFrameWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TZQMenuStyler::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    // Zero keeps a disabled item under the pointer from being shown as active. drawControl
    // likewise never treats a disabled item as selected.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void TZQMenuStyler::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelMenu) {
        const QRect r = option->rect;
        // The column is inset by one pixel at the left, top and bottom, so the border drawn last
        // stays clear. With width 28 and r.left() 0, the column covers x 1 to 28 and its line sits
        // at x 29.
        painter->fillRect(r, FLook.Color);
        painter->fillRect(
            QRect(r.left() + 1, r.top() + 1, FLook.PictureColumnWidth, r.height() - 2),
            FLook.PictureColumnColor);
        painter->fillRect(
            QRect(r.left() + 1 + FLook.PictureColumnWidth, r.top() + 1, 1, r.height() - 2),
            FLook.PictureColumnLineColor);
        painter->save();
        painter->setPen(FLook.BorderColor);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_FrameMenu) {
        painter->save();
        painter->setPen(FLook.BorderColor);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TZQMenuStyler::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element == CE_MenuEmptyArea)
        return; // the panel shows through
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = item->rect;
    // The items start right of the panel's border; the column is measured from there.
    const int columnRight = r.left() + FLook.PictureColumnWidth;
    painter->save();
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // The separator starts half a gap past the column line and ends 4 pixels before the item's
        // right edge. For example, with columnRight 29 and r.right() 199 it runs from x 34, 162
        // wide, to x 195.
        painter->fillRect(QRect(columnRight + 1 + TextGap / 2, r.center().y(),
                                r.right() - columnRight - TextGap, 1),
                          FLook.SeparatorColor);
        painter->restore();
        return;
    }
    const bool enabled = item->state & State_Enabled;
    // Selection only counts for enabled items, matching the style hint.
    const bool selected = enabled && (item->state & State_Selected);
    if (selected) {
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, FLook.SelectedColorFrom);
        fill.setColorAt(1, FLook.SelectedColorTo);
        painter->fillRect(r, fill);
        painter->setPen(FLook.SelectedBorderColor);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // A checked item shows the tick in place of its icon. Unchecked and non-checkable items fall
    // back to the icon, if any.
    if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        // A check mark in the picture column, in the item's text colour.
        const double c = r.left() + FLook.PictureColumnWidth / 2.0;
        const double m = r.top() + r.height() / 2.0;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(!enabled   ? FLook.DisabledTextColor
                             : selected ? FLook.SelectedTextColor
                                        : FLook.TextColor,
                             2));
        // A tick about 10 pixels wide, centred on the column, with its low point 3.5 pixels below
        // the item's middle.
        const QPointF mark[] = {{c - 5, m}, {c - 1.5, m + 3.5}, {c + 5, m - 4}};
        painter->drawPolyline(mark, 3);
        painter->setRenderHint(QPainter::Antialiasing, false);
    } else if (!item->icon.isNull()) {
        const QRect iconRect(r.left() + (FLook.PictureColumnWidth - IconSize) / 2,
                             r.top() + (r.height() - IconSize) / 2, IconSize, IconSize);
        item->icon.paint(painter, iconRect, Qt::AlignCenter,
                         enabled ? QIcon::Normal : QIcon::Disabled);
    }
    QString text = item->text;
    QString shortcut;
    // The menu passes the shortcut after a tab in the item text. The text is split so that the
    // caption is drawn on the left and the shortcut on the right of the same rect.
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text = text.left(tab);
    }
    painter->setFont(item->font);
    painter->setPen(!enabled   ? FLook.DisabledTextColor
                    : selected ? FLook.SelectedTextColor
                               : FLook.TextColor);
    // With columnRight 29 and r.right() 199, the text starts at x 38 and is 199 − 29 − 8 − 14 =
    // 148 wide. That leaves RightMargin clear before the item's edge.
    const QRect textRect(columnRight + 1 + TextGap, r.top(),
                         r.right() - columnRight - TextGap - RightMargin, r.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    if (!shortcut.isEmpty())
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    painter->restore();
}

QSize TZQMenuStyler::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    if (item->menuItemType == QStyleOptionMenuItem::Separator)
        return {size.width(), SeparatorHeight};
    // The menu adds the widest shortcut itself; the gap before it is ours.
    const int width =
        FLook.PictureColumnWidth + 1 + TextGap + size.width() +
        (item->text.contains(u'\t') || item->reservedShortcutWidth > 0 ? ShortcutGap : 0) +
        RightMargin;
    // At least ItemHeight, or the content height plus 6 when the font is taller.
    return {width, qMax(ItemHeight, size.height() + 6)};
}
