#include "TextScale.h"

#include "NxGrid.h"
#include "ZQNxPageControl.h"
#include "ZqpPngButton.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>

namespace {

// Dynamic properties holding what a widget was designed with, kept at its first scaling.
const char* const kDesignFont = "numoraDesignFont";
const char* const kDesignMin = "numoraDesignMin";
const char* const kDesignMax = "numoraDesignMax";
const char* const kDesignTabHeight = "numoraDesignTabHeight";
const char* const kDesignSection = "numoraDesignSection";
// The scale a window shows, on the window.
const char* const kShownScale = "numoraTextScale";

// A grid scales its cells, rows and header itself.
bool InsideGrid(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const TNxGrid*>(p))
            return true;
    return false;
}

int ScaledBound(int design, int percent) {
    // 0 and "no limit" stay what they are.
    if (design <= 0 || design >= QWIDGETSIZE_MAX)
        return design;
    return std::min(ScaledLength(design, percent), QWIDGETSIZE_MAX);
}

// Heights grow with the text; a width only where it is fixed, since a minimum width beside a
// text that grows would only make the row wider than it needs.
QSize ScaledBound(QSize design, int percent, bool fixedWidth) {
    return {fixedWidth ? ScaledBound(design.width(), percent) : design.width(),
            ScaledBound(design.height(), percent)};
}

// The widget's own font as designed, kept the first time it is seen. A widget seen first while
// the text is already scaled, whose font is its parent's, inherits it and is left to follow.
void KeepDesign(QWidget* w, int shownScale) {
    if (!w->property(kDesignMin).isValid()) {
        w->setProperty(kDesignMin, w->minimumSize());
        w->setProperty(kDesignMax, w->maximumSize());
    }
    const QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    // Views and headers take the application's font for their class, not their parent's.
    const bool view = qobject_cast<QAbstractItemView*>(w) != nullptr;
    const bool own =
        w->testAttribute(Qt::WA_SetFont) || view || (parent && parent->font() != w->font());
    if (!own || w->property(kDesignFont).isValid())
        return;
    // A view, a header among them, never follows its parent's font, even when they match.
    if (!view && shownScale != 100 && parent && parent->font() == w->font())
        return;
    w->setProperty(kDesignFont, w->font());
}

void ApplyScale(QWidget* w, int percent) {
    if (auto* grid = qobject_cast<TNxGrid*>(w)) {
        grid->SetTextScale(percent);
        return;
    }
    if (auto* header = qobject_cast<QHeaderView*>(w);
        header && header->orientation() == Qt::Vertical) {
        if (!header->property(kDesignSection).isValid())
            header->setProperty(kDesignSection, header->defaultSectionSize());
        header->setDefaultSectionSize(
            ScaledLength(header->property(kDesignSection).toInt(), percent));
    }
    // Columns as wide as their larger texts; the last one stretches where it is told to.
    if (auto* header = qobject_cast<QHeaderView*>(w);
        header && header->orientation() == Qt::Horizontal) {
        if (!header->property(kDesignSection).isValid()) {
            QVariantList widths;
            for (int i = 0; i < header->count(); ++i)
                widths.append(header->sectionSize(i));
            header->setProperty(kDesignSection, widths);
        }
        const QVariantList widths = header->property(kDesignSection).toList();
        for (int i = 0; i < int(widths.size()) && i < header->count(); ++i)
            header->resizeSection(i, ScaledLength(widths.at(i).toInt(), percent));
    }
    if (auto* button = qobject_cast<TZqpPngButton*>(w))
        button->SetTextScale(percent);
    if (auto* pages = qobject_cast<TZQNxPageControl6*>(w)) {
        if (!pages->property(kDesignTabHeight).isValid())
            pages->setProperty(kDesignTabHeight, pages->TabHeight());
        pages->SetTabHeight(ScaledLength(pages->property(kDesignTabHeight).toInt(), percent));
    }
    const QVariant font = w->property(kDesignFont);
    if (font.isValid())
        w->setFont(ScaledFont(font.value<QFont>(), percent));
    // A header under a style sheet draws its sections in the sheet's font, not its own.
    if (auto* header = qobject_cast<QHeaderView*>(w); header && font.isValid()) {
        const QFont f = ScaledFont(font.value<QFont>(), percent);
        header->setStyleSheet(
            percent == 100 || f.pointSizeF() <= 0
                ? QString()
                : QStringLiteral("QHeaderView::section { font-size: %1pt; }").arg(f.pointSizeF()));
    }
    const QSize designMin = w->property(kDesignMin).toSize();
    const QSize designMax = w->property(kDesignMax).toSize();
    const bool fixedWidth = designMin.width() == designMax.width();
    // A drop-down list's least width is there for its entries' text, which grows.
    const QSize min = ScaledBound(designMin, percent, fixedWidth || qobject_cast<QComboBox*>(w));
    const QSize max = ScaledBound(designMax, percent, fixedWidth);
    if (min != w->minimumSize())
        w->setMinimumSize(min);
    if (max != w->maximumSize())
        w->setMaximumSize(max);
}

} // namespace

QFont ScaledFont(const QFont& design, int percent) {
    QFont f = design;
    if (design.pixelSize() > 0)
        f.setPixelSize(std::max(1, ScaledLength(design.pixelSize(), percent)));
    else if (design.pointSizeF() > 0)
        f.setPointSizeF(design.pointSizeF() * percent / 100.0);
    return f;
}

int ScaledLength(int design, int percent) {
    return qRound(design * percent / 100.0);
}

int TextScale(const QWidget* widget) {
    const QVariant shown = widget->window()->property(kShownScale);
    return shown.isValid() ? shown.toInt() : 100;
}

void SetDesignFont(QWidget* widget, const QFont& font) {
    const int percent = TextScale(widget);
    // Unscaled, the next pass reads the design from the font itself.
    if (percent == 100 && !widget->property(kDesignFont).isValid()) {
        widget->setFont(font);
        return;
    }
    widget->setProperty(kDesignFont, font);
    widget->setFont(ScaledFont(font, percent));
}

void ScaleWidgetTree(QWidget* root, int percent) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.removeIf([root](const QWidget* w) { return InsideGrid(w, root); });
    // Every design is read before any font changes: a change of a parent's font would reach the
    // children that take only its size.
    if (root->testAttribute(Qt::WA_SetFont) && !root->property(kDesignFont).isValid())
        root->setProperty(kDesignFont, root->font());
    const int shown = TextScale(root);
    for (QWidget* w : widgets)
        KeepDesign(w, shown);
    root->window()->setProperty(kShownScale, percent);
    if (const QVariant font = root->property(kDesignFont); font.isValid())
        root->setFont(ScaledFont(font.value<QFont>(), percent));
    for (QWidget* w : widgets)
        ApplyScale(w, percent);
}

QScrollArea* ScrollPageContent(QWidget* page) {
    if (auto* made = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    auto* content = new QWidget;
    // The layout and the controls it holds move into the scrolled content.
    if (QLayout* layout = page->layout())
        content->setLayout(layout);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The page's own colour shows through.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    return scroll;
}

QLayout* PageContentLayout(QWidget* page) {
    if (auto* scroll = page->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        return scroll->widget()->layout();
    return page->layout();
}
