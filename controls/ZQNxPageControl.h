#pragma once

#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class TZQNxPageControl6;

// The look of one tab in one state; borders are drawn only on the given sides.
struct TZQTabLook {
    QColor Color{0xF0, 0xF0, 0xF0};
    QColor TextColor{Qt::black};
    QColor BorderColor{0xA0, 0xA0, 0xA0};
    Qt::Edges BorderSides;

    bool operator==(const TZQTabLook&) const = default;
};

// One page of the page control, with the looks of its tab.
class TZQNxTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    enum class TTabState { Active, Inactive, Hot };

    explicit TZQNxTabSheet(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QIcon TabIcon() const { return FIcon; }
    void SetTabIcon(const QIcon& icon);
    // A page whose tab is hidden can still be made active from code.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    QColor PageColor() const { return FPageColor; }
    void SetPageColor(const QColor& color);
    const TZQTabLook& TabLook(TTabState state) const { return FLooks[int(state)]; }
    void SetTabLook(TTabState state, const TZQTabLook& look);

    TZQNxPageControl6* PageControl() const;

Q_SIGNALS:
    void tabChanged();

private:
    QString FCaption;
    QIcon FIcon;
    bool FTabVisible = true;
    QColor FPageColor{0xF0, 0xF0, 0xF0};
    TZQTabLook FLooks[3];
};

// A page control: a row of tabs painted by the control itself above a stack of pages. Each page
// brings its own tab colours and page colour. Child widgets of the control itself (such as a
// menu button) can sit on the tab row; the left padding keeps the first tab right of them.
class TZQNxPageControl6 : public QWidget {
    Q_OBJECT
public:
    explicit TZQNxPageControl6(QWidget* parent = nullptr);

    // Appends a page (the control takes it over); the first page becomes active.
    TZQNxTabSheet* AddPage(TZQNxTabSheet* page);
    TZQNxTabSheet* AddPage(const QString& caption);
    int PageCount() const;
    TZQNxTabSheet* Page(int index) const;
    int IndexOf(const TZQNxTabSheet* page) const;

    TZQNxTabSheet* ActivePage() const;
    void SetActivePage(TZQNxTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    QColor TabRowColor() const { return FTabRowColor; }
    void SetTabRowColor(const QColor& color);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int height);
    void SetTabRowPadding(int left, int top, int right);
    int TabRowPaddingLeft() const { return FPadLeft; }
    int TabRowPaddingTop() const { return FPadTop; }
    int TabRowPaddingRight() const { return FPadRight; }
    // Room inside each tab around its icon and caption.
    QMargins TabPadding() const { return FTabPadding; }
    void SetTabPadding(const QMargins& padding);
    // Inactive tabs start this many pixels lower than the active one.
    int InactiveTabOffset() const { return FInactiveOffset; }
    void SetInactiveTabOffset(int pixels);
    QColor SeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(const QColor& color);
    bool BoldActiveCaption() const { return FBoldActive; }
    void SetBoldActiveCaption(bool bold);
    QSize TabIconSize() const { return FIconSize; }
    void SetTabIconSize(const QSize& size);

    // The full tab row: padding top plus tab height, over the whole width.
    QRect TabRowRect() const;
    // Where the page's tab is drawn; empty for a hidden tab.
    QRect TabRect(const TZQNxTabSheet* page) const;
    TZQNxTabSheet* PageAt(const QPoint& pos) const;
    // The page whose tab the pointer is over; none once it has left the tab.
    TZQNxTabSheet* HotPage() const { return FHotPage; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void activeChange(TZQNxTabSheet* page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TTabGeometry {
        TZQNxTabSheet* Page;
        QRect Rect;
    };
    QList<TTabGeometry> LayoutTabs() const;
    void UpdateStack();
    void ClearHotPage();

    QStackedWidget* FStack;
    QPointer<TZQNxTabSheet> FHotPage;
    QColor FTabRowColor{0xE0, 0xE0, 0xE0};
    int FTabHeight = 22;
    int FPadLeft = 4;
    int FPadTop = 4;
    int FPadRight = 4;
    QMargins FTabPadding{12, 2, 12, 2};
    int FInactiveOffset = 2;
    QColor FSeparatorColor{0xA0, 0xA0, 0xA0};
    bool FBoldActive = true;
    QSize FIconSize{16, 16};
};
