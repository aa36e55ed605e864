/*
 * A page control that paints its own tab row and shows its pages in a QStackedWidget placed below
 * that row. LayoutTabs recomputes tab geometry on every paint and hit test from the visible pages
 * in stack order, the paddings and the font. Setters therefore only repaint, or also move the
 * stack through UpdateStack when the row height changes. Sheets emit tabChanged on any change to
 * their tab, and the control repaints on it; the stack's currentChanged drives activeChange. The
 * hot tab follows mouse moves and is cleared when the pointer leaves the control or enters any of
 * its direct children.
 */
#include "ZQNxPageControl.h"

#include "ZQAccessible.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

TZQNxTabSheet::TZQNxTabSheet(QWidget* parent) : QWidget(parent) {
    ZQInstallAccessibleFactory();
    setAutoFillBackground(true);
    // Gives auto-fill the default page colour from the start. The tabChanged emitted here has no
    // receiver yet.
    SetPageColor(FPageColor);
    // Only the Color of the active and hot looks differs from the TZQTabLook defaults. The
    // inactive look keeps every default, including no border sides.
    FLooks[int(TTabState::Active)].Color = Qt::white;
    FLooks[int(TTabState::Hot)].Color = QColor(0xE5, 0xF1, 0xFB);
}

void TZQNxTabSheet::SetCaption(const QString& caption) {
    FCaption = caption;
    Q_EMIT tabChanged();
}

void TZQNxTabSheet::SetTabIcon(const QIcon& icon) {
    FIcon = icon;
    Q_EMIT tabChanged();
}

void TZQNxTabSheet::SetTabVisible(bool visible) {
    FTabVisible = visible;
    Q_EMIT tabChanged();
}

void TZQNxTabSheet::SetPageColor(const QColor& color) {
    FPageColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    Q_EMIT tabChanged();
}

void TZQNxTabSheet::SetTabLook(TTabState state, const TZQTabLook& look) {
    FLooks[int(state)] = look;
    Q_EMIT tabChanged();
}

TZQNxPageControl6* TZQNxTabSheet::PageControl() const {
    // Pages live in the control's stack, so the control is the grandparent.
    QWidget* stack = parentWidget();
    // Null for a page that is not inside a page control's stack.
    return stack ? qobject_cast<TZQNxPageControl6*>(stack->parentWidget()) : nullptr;
}

TZQNxPageControl6::TZQNxPageControl6(QWidget* parent)
    : QWidget(parent), FStack(new QStackedWidget(this)) {
    ZQInstallAccessibleFactory();
    setMouseTracking(true);
    // Also fires when the first page lands in an empty stack and becomes current, so activeChange
    // reports that page too.
    connect(FStack, &QStackedWidget::currentChanged, this, [this] {
        update();
        ZQNotifyActiveTabChanged(this);
        Q_EMIT activeChange(ActivePage());
    });
    // Places the stack under the row at the initial size; resizeEvent repeats this.
    UpdateStack();
}

TZQNxTabSheet* TZQNxPageControl6::AddPage(TZQNxTabSheet* page) {
    // One connection per added page. It lasts until the page or the control is destroyed.
    connect(page, &TZQNxTabSheet::tabChanged, this, [this] {
        update();
        ZQNotifyTabsChanged(this);
    });
    // addWidget reparents the page to the stack, which PageControl relies on to find the control
    // as its grandparent.
    FStack->addWidget(page);
    update();
    return page;
}

TZQNxTabSheet* TZQNxPageControl6::AddPage(const QString& caption) {
    // Created without a parent; the stack takes it over in AddPage.
    auto* page = new TZQNxTabSheet;
    page->SetCaption(caption);
    return AddPage(page);
}

int TZQNxPageControl6::PageCount() const {
    return FStack->count();
}

TZQNxTabSheet* TZQNxPageControl6::Page(int index) const {
    return qobject_cast<TZQNxTabSheet*>(FStack->widget(index));
}

int TZQNxPageControl6::IndexOf(const TZQNxTabSheet* page) const {
    return FStack->indexOf(const_cast<TZQNxTabSheet*>(page));
}

TZQNxTabSheet* TZQNxPageControl6::ActivePage() const {
    return qobject_cast<TZQNxTabSheet*>(FStack->currentWidget());
}

void TZQNxPageControl6::SetActivePage(TZQNxTabSheet* page) {
    // Null and pages of other controls are ignored, so the stack never adopts a foreign widget.
    if (page && IndexOf(page) >= 0)
        FStack->setCurrentWidget(page);
}

int TZQNxPageControl6::ActivePageIndex() const {
    return FStack->currentIndex();
}

void TZQNxPageControl6::SetActivePageIndex(int index) {
    if (index >= 0 && index < PageCount())
        FStack->setCurrentIndex(index);
}

void TZQNxPageControl6::SetTabRowColor(const QColor& color) {
    FTabRowColor = color;
    update();
}

void TZQNxPageControl6::SetTabHeight(int height) {
    // At least one pixel, so the row and the stack's top never collapse to a zero-height tab row.
    FTabHeight = qMax(1, height);
    UpdateStack();
}

void TZQNxPageControl6::SetTabRowPadding(int left, int top, int right) {
    FPadLeft = qMax(0, left);
    FPadTop = qMax(0, top);
    FPadRight = qMax(0, right);
    UpdateStack();
}

void TZQNxPageControl6::SetTabPadding(const QMargins& padding) {
    FTabPadding = padding;
    update();
}

void TZQNxPageControl6::SetInactiveTabOffset(int pixels) {
    FInactiveOffset = qMax(0, pixels);
    update();
}

void TZQNxPageControl6::SetSeparatorColor(const QColor& color) {
    FSeparatorColor = color;
    update();
}

void TZQNxPageControl6::SetBoldActiveCaption(bool bold) {
    FBoldActive = bold;
    update();
}

void TZQNxPageControl6::SetTabIconSize(const QSize& size) {
    FIconSize = size;
    update();
}

QRect TZQNxPageControl6::TabRowRect() const {
    return {0, 0, width(), FPadTop + FTabHeight};
}

void TZQNxPageControl6::UpdateStack() {
    const int rowHeight = FPadTop + FTabHeight;
    // The stack fills everything below the row. Its height clamps at zero when the control is
    // shorter than the row.
    FStack->setGeometry(0, rowHeight, width(), qMax(0, height() - rowHeight));
    // Widgets placed on the tab row are children of this control; keep them above the stack.
    FStack->lower();
    update();
}

QList<TZQNxPageControl6::TTabGeometry> TZQNxPageControl6::LayoutTabs() const {
    QList<TTabGeometry> tabs;
    QFont bold = font();
    bold.setBold(true);
    // Widths are measured in the bold font so that tabs keep their places when one activates.
    const QFontMetrics fm(FBoldActive ? bold : font());
    const TZQNxTabSheet* active = ActivePage();
    int x = FPadLeft;
    for (int i = 0; i < PageCount(); ++i) {
        // Hidden tabs are skipped without leaving a gap, so later tabs move left.
        TZQNxTabSheet* page = Page(i);
        if (!page->TabVisible())
            continue;
        // With the default padding of 12 + 12, a caption 40 pixels wide gives 64. An icon adds 16,
        // plus the 5-pixel gap when there is a caption, giving 85.
        int w = FTabPadding.left() + FTabPadding.right() + fm.horizontalAdvance(page->Caption());
        if (!page->TabIcon().isNull())
            w += FIconSize.width() + (page->Caption().isEmpty() ? 0 : 5);
        // Every tab ends at the row's bottom, so an inactive tab is shorter. With top padding 4,
        // height 22 and offset 2, the active tab spans y 4 to 25 and an inactive one spans y 6 to
        // 25.
        const int top = FPadTop + (page == active ? 0 : FInactiveOffset);
        tabs.append({page, QRect(x, top, w, FPadTop + FTabHeight - top)});
        x += w;
    }
    return tabs;
}

QRect TZQNxPageControl6::TabRect(const TZQNxTabSheet* page) const {
    for (const auto& tab : LayoutTabs())
        if (tab.Page == page)
            return tab.Rect;
    // Empty for a hidden tab or for a page not in this control.
    return {};
}

TZQNxTabSheet* TZQNxPageControl6::PageAt(const QPoint& pos) const {
    for (const auto& tab : LayoutTabs())
        if (tab.Rect.contains(pos))
            return tab.Page;
    return nullptr;
}

QSize TZQNxPageControl6::sizeHint() const {
    const QSize stack = FStack->sizeHint();
    // At least 200 wide; the height adds the tab row above the stack's own hint.
    return {qMax(stack.width(), 200), stack.height() + FPadTop + FTabHeight};
}

void TZQNxPageControl6::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect row = TabRowRect();
    p.fillRect(row, FTabRowColor);
    const TZQNxTabSheet* active = ActivePage();
    const auto tabs = LayoutTabs();
    const int rightLimit = width() - FPadRight;
    // Tabs that run past the right padding are cut off at its edge instead of being painted over
    // it.
    p.setClipRect(QRect(0, 0, rightLimit, row.height()));
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        const auto& [page, r] = tabs[i];
        const bool isActive = page == active;
        // Active takes precedence over hot, so hovering the active tab leaves its look unchanged.
        const auto state = isActive           ? TZQNxTabSheet::TTabState::Active
                           : page == FHotPage ? TZQNxTabSheet::TTabState::Hot
                                              : TZQNxTabSheet::TTabState::Inactive;
        const TZQTabLook& look = page->TabLook(state);
        p.fillRect(r, look.Color);
        if (look.BorderSides.testFlag(Qt::TopEdge))
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), look.BorderColor);
        if (look.BorderSides.testFlag(Qt::LeftEdge))
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), look.BorderColor);
        if (look.BorderSides.testFlag(Qt::RightEdge))
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), look.BorderColor);
        if (look.BorderSides.testFlag(Qt::BottomEdge))
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look.BorderColor);
        // A separator between two neighbouring inactive tabs.
        const bool nextInactive = i + 1 < tabs.size() && tabs[i + 1].Page != active;
        if (!isActive && nextInactive && FSeparatorColor.isValid())
            p.fillRect(QRect(r.right(), r.top() + 3, 1, qMax(0, r.height() - 6)), FSeparatorColor);

        QFont f = font();
        // Only the active caption is bold. The layout was measured in bold, so a regular caption
        // leaves slack, which the centring below absorbs.
        f.setBold(isActive && FBoldActive);
        p.setFont(f);
        const QRect content = r.marginsRemoved(FTabPadding);
        const QFontMetrics fm(f);
        const bool hasIcon = !page->TabIcon().isNull();
        const int gap = hasIcon && !page->Caption().isEmpty() ? 5 : 0;
        const int contentWidth =
            (hasIcon ? FIconSize.width() : 0) + gap + fm.horizontalAdvance(page->Caption());
        // Content is centred across the whole tab width, not the padded rect. For example, a tab
        // 85 wide with content 61 wide starts its content 12 pixels in.
        int x = r.left() + (r.width() - contentWidth) / 2;
        if (hasIcon) {
            // The icon height is limited to the tab's height, so a tall icon stays inside a
            // shorter inactive tab.
            const int side = qMin(FIconSize.height(), r.height());
            page->TabIcon().paint(
                &p, QRect(x, r.top() + (r.height() - side) / 2, FIconSize.width(), side));
            x += FIconSize.width() + gap;
        }
        p.setPen(look.TextColor);
        // The caption runs from after the icon to the tab's right edge. Its vertical bounds come
        // from the padded content rect.
        p.drawText(QRect(x, content.top(), r.right() - x, content.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic,
                   page->Caption());
    }
}

void TZQNxPageControl6::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateStack();
}

void TZQNxPageControl6::mousePressEvent(QMouseEvent* event) {
    // Only a left click on a visible tab switches pages. Every other press goes on to QWidget.
    if (event->button() == Qt::LeftButton)
        if (TZQNxTabSheet* page = PageAt(event->position().toPoint())) {
            SetActivePage(page);
            event->accept();
            return;
        }
    QWidget::mousePressEvent(event);
}

void TZQNxPageControl6::mouseMoveEvent(QMouseEvent* event) {
    TZQNxTabSheet* hot = PageAt(event->position().toPoint());
    // Repaints only the tab row, and only when the hot tab actually changes.
    if (hot != FHotPage) {
        FHotPage = hot;
        update(TabRowRect());
    }
    QWidget::mouseMoveEvent(event);
}

void TZQNxPageControl6::leaveEvent(QEvent* event) {
    ClearHotPage();
    QWidget::leaveEvent(event);
}

void TZQNxPageControl6::ClearHotPage() {
    // Nothing is hot, so no repaint is needed.
    if (!FHotPage)
        return;
    FHotPage = nullptr;
    update(TabRowRect());
}

void TZQNxPageControl6::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes every tab's width; the repaint lays the tabs out again.
    if (event->type() == QEvent::FontChange)
        update();
}

void TZQNxPageControl6::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // Every direct child, including the stack and any widget on the tab row, gets this filter, so
    // that its Enter events reach eventFilter.
    if (event->added())
        event->child()->installEventFilter(this);
    else if (event->removed())
        event->child()->removeEventFilter(this);
}

bool TZQNxPageControl6::eventFilter(QObject* watched, QEvent* event) {
    // Moving from a tab onto a child (the pages, a button on the tab row) leaves the tab, but
    // this control is never told: the pointer is still inside it.
    if (event->type() == QEvent::Enter && watched->parent() == this)
        ClearHotPage();
    // The filter only observes; events go on to their targets unchanged.
    return QWidget::eventFilter(watched, event);
}
