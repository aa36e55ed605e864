#pragma once
// The texts of a page that the user cannot read whole: a text wider or taller than its control,
// cut short with an ellipsis, or a control that reaches out of sight.

#include "NxGrid.h"
#include "TextScale.h"
#include "ZQFlatComboBox.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPngButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>

// The caption font a picture button draws with.
inline QFont CaptionFont(const TZqpPngButton* b) {
    const auto& look = b->Look(TZqpButtonState::Normal);
    return look.CaptionFont ? ScaledFont(*look.CaptionFont, b->TextScale()) : b->font();
}

// Layouts follow a new text when the events they posted are handled, as on screen.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Whether a part of the widget lies outside an ancestor, which cuts it off; the content of a
// scroll area may, as it is scrolled into view.
inline bool OutsideItsParents(const QWidget* w) {
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        const QRect mapped(w->mapTo(a, QPoint(0, 0)), w->size());
        if (!a->rect().contains(mapped))
            return true;
        const QWidget* view = a->parentWidget();
        const auto* scroll =
            qobject_cast<const QAbstractScrollArea*>(view ? view->parentWidget() : nullptr);
        if (scroll && scroll->viewport() == view)
            return false;
        if (a->isWindow())
            break;
    }
    return false;
}

// Every visible text of the page that its control does not hold whole, or that is cut off.
inline QStringList CutTexts(const QWidget* page) {
    QStringList problems;
    const auto inside = [&problems](const QWidget* w) {
        if (OutsideItsParents(w))
            problems.append(QStringLiteral("%1 %2 in %3 reaches out of sight")
                                .arg(QLatin1StringView(w->metaObject()->className()),
                                     w->objectName(), w->parentWidget()->objectName()));
    };
    const auto report = [&problems](const QWidget* w, const QString& text, int needed, int room) {
        if (needed > room)
            problems.append(QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                                .arg(w->objectName(), text)
                                .arg(needed)
                                .arg(room));
    };
    for (const QLabel* l : page->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty())
            continue;
        inside(l);
        const QRect room = l->contentsRect();
        if (l->wordWrap() || Qt::mightBeRichText(l->text())) {
            report(l, l->text(),
                   l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height(),
                   l->height());
            if (!l->wordWrap())
                report(l, l->text(), l->sizeHint().width(), l->width());
        } else {
            const QFontMetrics fm(l->font());
            report(l, l->text(), fm.horizontalAdvance(l->text()), room.width());
            report(l, l->text(), fm.height(), room.height());
        }
    }
    for (const QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        inside(b);
        if (const auto* png = qobject_cast<const TZqpPngButton*>(b)) {
            const QFontMetrics fm(CaptionFont(png));
            // Each line whole: one, or two where the button wraps its caption.
            const QStringList lines = png->CaptionLines();
            for (const QString& line : lines) {
                if (line.contains(QChar(0x2026)))
                    problems.append(png->objectName() + QStringLiteral(" caption cut: ") + line);
                report(png, line, fm.horizontalAdvance(line), png->TextRoom());
            }
            if (lines.join(u' ') != png->Caption().simplified())
                problems.append(png->objectName() + QStringLiteral(" caption shown as ") +
                                lines.join(u'|'));
            report(png, png->Caption(),
                   png->hasHeightForWidth() ? png->heightForWidth(png->width())
                                            : png->sizeHint().height(),
                   png->height());
            for (const QString& line : png->SubCaptionLines())
                if (line.contains(QChar(0x2026)))
                    problems.append(png->objectName() + QStringLiteral(" sub-caption cut: ") +
                                    line);
        } else if (const auto* speed = qobject_cast<const TZqpBasicSpeedButton*>(b);
                   speed && !speed->ShowCaption()) {
            continue; // a picture alone; its caption is its tool tip
        } else {
            report(b, b->text(), b->sizeHint().width(), b->width());
            report(b, b->text(), b->sizeHint().height(), b->height());
        }
    }
    for (const TNxGrid* grid : page->findChildren<TNxGrid*>()) {
        if (!grid->isVisible() || !grid->HasTable())
            continue;
        inside(grid);
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            const TNxColumn* col = grid->Columns(i);
            if (grid->Table()->isColumnHidden(i))
                continue;
            report(col->Grid(), col->HeaderObj()->Caption(), grid->HeaderTextWidth(i),
                   col->Width());
            const QFontMetrics fm(col->Font);
            report(col->Grid(), col->objectName(), fm.height(),
                   grid->Table()->verticalHeader()->defaultSectionSize());
            for (int row = 0; row < grid->RowCount(); ++row)
                if (grid->ShownText(i, row).contains(QChar(0x2026)))
                    problems.append(grid->objectName() + QStringLiteral(" cell cut: ") +
                                    grid->ShownText(i, row));
        }
    }
    if (const auto* lbl = page->findChild<TZQShadowLabel*>(QStringLiteral("lblExpression"));
        lbl && lbl->isVisible()) {
        if (lbl->geometry().left() < 0 || lbl->geometry().right() >= lbl->parentWidget()->width())
            problems.append(QStringLiteral("lblExpression outside its page"));
        if (lbl->geometry().bottom() >=
            page->findChild<TZQValidEdit*>(QStringLiteral("edResult"))->geometry().top())
            problems.append(QStringLiteral("lblExpression reaches the answer box"));
    }
    // A list's label lies outside the layout, over the room left for it: nothing else of its
    // parent may lie there.
    for (const TZQBoundLabel* l : page->findChildren<TZQBoundLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        for (const QWidget* other :
             l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            // A plain widget draws nothing: it may keep that room free.
            if (other != l && other->isVisible() &&
                other->metaObject() != &QWidget::staticMetaObject &&
                other->geometry().intersects(l->geometry()))
                problems.append(QStringLiteral("the label \"%1\" lies over %2")
                                    .arg(l->text(), other->objectName()));
    }
    // The answer box holds a line of its font.
    if (const auto* ed = page->findChild<TZQValidEdit*>(QStringLiteral("edResult"));
        ed && ed->isVisible())
        report(ed, QStringLiteral("answer"), QFontMetrics(ed->font()).height(),
               ed->contentsRect().height());
    return problems;
}
