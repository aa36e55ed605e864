/*
 * Gives the program's own controls Qt accessibility interfaces so that a screen reader's tree
 * follows what the window shows. Factory, installed once by ZQInstallAccessibleFactory, picks an
 * interface class from a widget's notification property or its class name, and returns null for
 * anything else so Qt's defaults apply. Panels and page controls build their child lists again on
 * each query through TreeChildren, which drops widgets marked to be listed only when shown. Tabs,
 * the tab list and a read-only combo's value have no widget; their owner registers them lazily,
 * caches the ids and deletes them in its destructor, and they find that owner again through
 * PageControlInterface or their combo pointer. The ZQNotify and ZQAnnounce functions send events
 * to these interfaces and return at once while accessibility is inactive.
 */
#include "ZQAccessible.h"

#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQNxPageControl.h"
#include "ZQShadowLabel.h"
#include "ZqpPanel.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QWindow>

namespace {

// Property names stored on widgets: the first is set by ZQSetAccessibleOnlyWhenShown and read by
// TreeChildren, the second is set by ZQSetAccessibleNotification and read by Factory.
const char* const kOnlyWhenShown = "zqAccessibleOnlyWhenShown";
const char* const kNotification = "zqAccessibleNotification";

// The child widgets as QAccessibleWidget lists them, without the hidden template controls.
QList<QWidget*> TreeChildren(const QWidget* parent, const QWidget* skip = nullptr) {
    QList<QWidget*> list;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // A null cast, the skipped widget, a window or a menu never becomes a child of the panel.
        if (!w || w == skip || w->isWindow() || qobject_cast<QMenu*>(w))
            continue;
        // Only marked widgets drop out while hidden; an unmarked hidden widget stays in the list.
        if (ZQAccessibleOnlyWhenShown(w) && w->isHidden())
            continue;
        list.append(w);
    }
    return list;
}

// Gives -1 for a null interface, for one with no object (a tab, a tab list or a combo value) and
// for a widget not in the list.
int IndexIn(const QList<QWidget*>& list, const QAccessibleInterface* child) {
    if (!child || !child->object())
        return -1;
    return static_cast<int>(list.indexOf(qobject_cast<QWidget*>(child->object())));
}

// A panel: its children less the template controls it holds while they are hidden.
class TPanelAccessible : public QAccessibleWidget {
public:
    explicit TPanelAccessible(QWidget* w, QAccessible::Role role = QAccessible::Client)
        : QAccessibleWidget(w, role) {}
    // Each query walks the children again, so childCount, child and indexOfChild agree with the
    // current visibility without any cache to keep in step.
    int childCount() const override { return static_cast<int>(TreeChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> list = TreeChildren(widget());
        // An index outside the list yields null rather than reading past it.
        return index >= 0 && index < list.size()
                   ? QAccessible::queryAccessibleInterface(list[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return IndexIn(TreeChildren(widget()), child);
    }
};

// A header panel is a group named by its caption.
class THeaderPanelAccessible : public TPanelAccessible {
public:
    explicit THeaderPanelAccessible(QWidget* w) : TPanelAccessible(w, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        // An accessible name set on the widget always wins; the caption is used only when that
        // name is empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TZQHeaderPanel*>(widget())->Caption();
        return TPanelAccessible::text(t);
    }
};

// The expression label: static text whose name is the spoken form the window gives it, or
// else the caption as drawn.
class TShadowLabelAccessible : public QAccessibleWidget {
public:
    explicit TShadowLabelAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TZQShadowLabel*>(widget())->Caption().trimmed();
        return QAccessibleWidget::text(t);
    }
};

// The integer spin box: a spin box with a value, and the text of its field.
class TSpinEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface,
                            public QAccessibleValueInterface {
public:
    explicit TSpinEditAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
    TZQFlatIntegerSpinEdit* Edit() const { return static_cast<TZQFlatIntegerSpinEdit*>(widget()); }

    // Qt finds each extra interface only through this cast; without it the text, editing and value
    // bases would never be reached and only the widget's role would be reported.
    void* interface_cast(QAccessible::InterfaceType t) override {
        switch (t) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(t);
        }
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        // A write of the value is refused unless the field could be typed in; other text kinds go
        // to the base class.
        if (t == QAccessible::Value && Editable())
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // editable and readOnly are always set as opposites, both from Editable.
        s.editable = Editable();
        s.readOnly = !Editable();
        return s;
    }

    // Text.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // There is at most one selection, index 0; any other index, or no selected text, reports
        // the empty range 0 to 0. With "1234" and "23" selected, start is 1 and end 1 + 2 = 3.
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + static_cast<int>(Edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        // The field takes a start and a length, so the end is turned into a length: start 1 and
        // end 3 select two characters.
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        // mid takes a length, end - start: start 1 and end 3 of "1234" give "23".
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString t = Edit()->text();
        if (offset < 0 || offset >= t.size())
            return QRect();
        // The field centres its text like a line edit without a frame; near enough for a
        // magnifier to follow.
        const QFontMetrics fm(Edit()->font());
        const QRect r = Edit()->contentsRect();
        // x0 is where the text begins: right-aligned text ends at the contents' right edge, so it
        // starts one text width before it; otherwise it starts after the left margin. With right
        // edge 100 and text width 30, x0 is 70, and offset 1 behind a first character 8 wide
        // starts at 78.
        const int x0 = Edit()->alignment() & Qt::AlignRight
                           ? r.right() - fm.horizontalAdvance(t)
                           : r.left() + Edit()->textMargins().left();
        const QRect local(x0 + fm.horizontalAdvance(t.left(offset)), r.top(),
                          fm.horizontalAdvance(t.at(offset)), r.height());
        // The rectangle is built in the field's coordinates and moved to screen coordinates, which
        // accessibility rectangles use.
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int end) override { Edit()->setCursorPosition(end); }
    // No formatting: the whole text is one run from 0 to the character count.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // Editable text: only where the user could type it.
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // The text is rebuilt and set whole: insertText passes equal start and end so nothing is
    // removed, deleteText passes an empty string. A field that cannot be typed in ignores all
    // three silently.
    void replaceText(int start, int end, const QString& text) override {
        if (!Editable())
            return;
        QString t = Edit()->text();
        t.replace(start, end - start, text);
        Edit()->setText(t);
    }

    // Value.
    QVariant currentValue() const override { return Edit()->ValueShown(); }
    // Unlike replaceText, only ReadOnly blocks this; a field whose editor is disabled still takes
    // a value from here.
    void setCurrentValue(const QVariant& value) override {
        if (!Edit()->ReadOnly())
            Edit()->SetValue(value.toInt());
    }
    QVariant maximumValue() const override {
        // When MinValue equals MaxValue the bounds reported are INT_MIN to INT_MAX rather than a
        // single point.
        return Edit()->MinValue() == Edit()->MaxValue() ? QVariant(INT_MAX)
                                                        : QVariant(Edit()->MaxValue());
    }
    QVariant minimumValue() const override {
        return Edit()->MinValue() == Edit()->MaxValue() ? QVariant(INT_MIN)
                                                        : QVariant(Edit()->MinValue());
    }
    QVariant minimumStepSize() const override { return Edit()->Increment(); }

private:
    // Typing needs both an enabled editor and a field that is not read-only.
    bool Editable() const { return Edit()->EditorEnabled() && !Edit()->ReadOnly(); }
};

// Declared ahead so the tab interfaces can reach their page control's interface before its class
// is defined.
class TPageControlAccessible;

TPageControlAccessible* PageControlInterface(TZQNxPageControl6* control);

// Pages with a visible tab, in page order, null pages skipped; this order is the tab list's child
// order, used by childCount, child, indexOfChild and the notifications alike.
QList<TZQNxTabSheet*> TabPages(const TZQNxPageControl6* control) {
    QList<TZQNxTabSheet*> list;
    for (int i = 0; i < control->PageCount(); ++i)
        if (TZQNxTabSheet* p = control->Page(i); p && p->TabVisible())
            list.append(p);
    return list;
}

// One tab of the tab row; it has no widget of its own.
class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Held through QPointer: once the control or page is destroyed, isValid turns false and the
    // methods return empty values instead of touching it.
    TTabAccessible(TZQNxPageControl6* control, TZQNxTabSheet* page)
        : FControl(control), FPage(page) {}
    bool isValid() const override { return FControl && FPage; }
    // With no object, Qt cannot reach this interface from a widget; it is found only through the
    // id the page control keeps.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return FControl ? FControl->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && FPage ? FPage->Caption() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return QRect();
        // TabRect is in the control's coordinates and is mapped to the screen.
        const QRect r = FControl->TabRect(FPage);
        return QRect(FControl->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = FControl->ActivePage() == FPage;
        s.disabled = !FControl->isEnabled();
        // offscreen always mirrors invisible; a hidden control hides every tab.
        s.invisible = !FControl->isVisible() || !FPage->TabVisible();
        s.offscreen = s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // Pressing activates the page only while the tab is valid and the control is enabled;
        // otherwise the action does nothing.
        if (name == pressAction() && isValid() && FControl->isEnabled())
            FControl->SetActivePage(FPage);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    TZQNxTabSheet* Page() const { return FPage; }

private:
    QPointer<TZQNxPageControl6> FControl;
    QPointer<TZQNxTabSheet> FPage;
};

// The tab row as a page tab list; it has no widget of its own either.
class TTabListAccessible : public QAccessibleInterface {
public:
    explicit TTabListAccessible(TZQNxPageControl6* control) : FControl(control) {}
    bool isValid() const override { return FControl; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return FControl ? FControl->window()->windowHandle() : nullptr;
    }
    // Hit test in tab order: the first tab whose screen rectangle holds the point wins, and child
    // creates each tab's interface on demand.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FControl.data());
    }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override {
        return FControl ? static_cast<int>(TabPages(FControl).size()) : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Any PageTab interface given here is taken to be a TTabAccessible, which the static_cast
        // relies on.
        if (!FControl || !child || child->role() != QAccessible::PageTab)
            return -1;
        const auto* tab = static_cast<const TTabAccessible*>(child);
        return static_cast<int>(TabPages(FControl).indexOf(tab->Page()));
    }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!FControl)
            return QRect();
        const QRect r = FControl->TabRowRect();
        return QRect(FControl->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTabList; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // Only invisible is set; the tab list is never selectable or focused itself.
        s.invisible = !FControl || !FControl->isVisible();
        return s;
    }

private:
    QPointer<TZQNxPageControl6> FControl;
};

// The page control: its tab list first, then the pages anyone can reach (a page whose tab is
// hidden only while it is active), then its other children, such as a button on the tab row.
// The stack that holds the pages is left out.
class TPageControlAccessible : public QAccessibleWidget {
public:
    explicit TPageControlAccessible(TZQNxPageControl6* w)
        : QAccessibleWidget(w, QAccessible::LayeredPane) {}
    // The tab list and tabs live in QAccessible's registry by id; deleting them here keeps them
    // from outliving the control's interface.
    ~TPageControlAccessible() override {
        if (FTabListId)
            QAccessible::deleteAccessibleInterface(FTabListId);
        for (QAccessible::Id id : std::as_const(FTabIds))
            QAccessible::deleteAccessibleInterface(id);
    }
    TZQNxPageControl6* Control() const { return static_cast<TZQNxPageControl6*>(widget()); }

    QAccessibleInterface* TabList() {
        // An id of 0 means not yet registered; after the first call the same registered interface
        // is returned each time.
        if (!FTabListId)
            FTabListId =
                QAccessible::registerAccessibleInterface(new TTabListAccessible(Control()));
        return QAccessible::accessibleInterface(FTabListId);
    }
    QAccessibleInterface* Tab(TZQNxTabSheet* page) {
        // operator[] inserts a zero id for a page seen for the first time, and it is registered on
        // the spot; entries stay in the hash until the destructor, even for pages later removed.
        QAccessible::Id& id = FTabIds[page];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TTabAccessible(Control(), page));
        return QAccessible::accessibleInterface(id);
    }

    QList<QWidget*> Children() const {
        QList<QWidget*> list;
        const TZQNxPageControl6* c = Control();
        for (int i = 0; i < c->PageCount(); ++i)
            if (TZQNxTabSheet* p = c->Page(i); p && (p->TabVisible() || p == c->ActivePage()))
                list.append(p);
        // The stack is the first page's parent, or else a direct QStackedWidget child; passing it
        // as skip keeps it out while the pages are listed directly.
        QWidget* stack = c->PageCount() > 0 ? c->Page(0)->parentWidget() : nullptr;
        if (!stack)
            stack = c->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
        list.append(TreeChildren(c, stack));
        return list;
    }
    // Index 0 is always the tab list, so the count is one more than the widgets listed.
    int childCount() const override { return 1 + static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        // Lazy registration changes the cached ids inside a const query, hence the const_cast.
        auto* self = const_cast<TPageControlAccessible*>(this);
        if (index == 0)
            return self->TabList();
        const QList<QWidget*> list = Children();
        // Index i maps to list[i - 1]: with two pages and one button, indices 1 to 3 map to the
        // list's 0 to 2, and 4 gives null.
        return index > 0 && index <= list.size()
                   ? QAccessible::queryAccessibleInterface(list[index - 1])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Any PageTabList interface without an object is taken for this control's tab list.
        if (child && child->role() == QAccessible::PageTabList && !child->object())
            return 0;
        const int i = IndexIn(Children(), child);
        // Shifted by one past the tab list; -1 stays -1.
        return i < 0 ? -1 : i + 1;
    }

private:
    QAccessible::Id FTabListId = 0;
    QHash<const TZQNxTabSheet*, QAccessible::Id> FTabIds;
};

// dynamic_cast gives null when the control's interface was not made by Factory, and callers then
// do nothing.
TPageControlAccessible* PageControlInterface(TZQNxPageControl6* control) {
    return control ? dynamic_cast<TPageControlAccessible*>(
                         QAccessible::queryAccessibleInterface(control))
                   : nullptr;
}

QAccessibleInterface* TTabAccessible::parent() const {
    // The parent comes through the control's cached tab list, so a tab's parent is the same object
    // whose child it is.
    TPageControlAccessible* c = PageControlInterface(FControl);
    return c ? c->TabList() : nullptr;
}

QAccessibleInterface* TTabListAccessible::child(int index) const {
    if (!FControl)
        return nullptr;
    const QList<TZQNxTabSheet*> pages = TabPages(FControl);
    TPageControlAccessible* c = PageControlInterface(FControl);
    // child indexes the same TabPages list that childCount counts, so both agree.
    return c && index >= 0 && index < pages.size() ? c->Tab(pages[index]) : nullptr;
}

// A page: named by its caption, and a child of the page control rather than of its stack.
class TTabSheetAccessible : public QAccessibleWidget {
public:
    explicit TTabSheetAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Pane) {}
    TZQNxTabSheet* Sheet() const { return static_cast<TZQNxTabSheet*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Sheet()->Caption();
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* parent() const override {
        // The page control, not the stack, is reported as parent, matching
        // TPageControlAccessible::Children, which lists the page directly.
        if (TZQNxPageControl6* c = Sheet()->PageControl())
            return QAccessible::queryAccessibleInterface(c);
        return QAccessibleWidget::parent();
    }
};

class TComboAccessible;

// The value a closed drop-down list shows, as a read-only text inside the list: Orca 43 says a
// list's value neither as the focus comes in nor as arrows change it, but it speaks a text
// that comes into such a child after an arrow key.
class TComboValueAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
public:
    explicit TComboValueAccessible(TZQFlatComboBox* combo) : FCombo(combo) {}
    bool isValid() const override { return FCombo; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FCombo ? FCombo->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FCombo.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        // Only the name carries the value; every other kind is empty.
        return t == QAccessible::Name ? Value() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        // The value covers the whole combo box, in screen coordinates.
        return FCombo ? QRect(FCombo->mapToGlobal(QPoint(0, 0)), FCombo->size()) : QRect();
    }
    // Editable in Orca's sense, to be spoken; but no text role, or Orca would call the list
    // an editable one.
    QAccessible::Role role() const override { return QAccessible::Section; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.editable = true;
        s.readOnly = true;
        s.invisible = !FCombo || !FCombo->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                               : nullptr;
    }

    // The text interface only reads the value: no selection, caret at 0, no character geometry,
    // and every setter does nothing.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Value().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Value().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    // Empty once the combo is gone, so every text method then reports nothing.
    QString Value() const { return FCombo ? FCombo->currentText() : QString(); }
    QPointer<TZQFlatComboBox> FCombo;
};

// A drop-down list named with its value ("Language: English"), which Orca says as the focus
// comes in; the bound label is left unsaid as the list's own label, or Orca would say it
// instead of the name.
class TComboAccessible : public QAccessibleWidget {
public:
    explicit TComboAccessible(TZQFlatComboBox* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    ~TComboAccessible() override {
        if (FValueId)
            QAccessible::deleteAccessibleInterface(FValueId);
    }
    TZQFlatComboBox* Combo() const { return static_cast<TZQFlatComboBox*>(widget()); }
    // Same lazy registration as the page control's tab list: id 0 means not yet registered.
    QAccessibleInterface* ValueChild() {
        if (!FValueId)
            FValueId = QAccessible::registerAccessibleInterface(new TComboValueAccessible(Combo()));
        return QAccessible::accessibleInterface(FValueId);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Combo()->currentText();
        if (t == QAccessible::Name) {
            // The name is the accessible name, or else the bound label's text, followed by ": "
            // and the value unless the value is empty: "Level" with "3" gives "Level: 3", with no
            // value just "Level".
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = Combo()->BoundLabel()->text();
            const QString value = Combo()->currentText();
            return value.isEmpty() ? name : name + QStringLiteral(": ") + value;
        }
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> list;
        // Every relation carrying the Label flag is dropped; all others pass through unchanged.
        for (const auto& r : QAccessibleWidget::relations(match))
            if (!(r.second & QAccessible::Label))
                list.append(r);
        return list;
    }
    // There is always exactly one child: the line edit of an editable list, or else the value
    // child.
    int childCount() const override { return 1; }
    // An editable list's line edit is its text; a read-only one's value stands in for it.
    QAccessibleInterface* child(int index) const override {
        if (index != 0)
            return nullptr;
        if (QLineEdit* edit = Combo()->lineEdit())
            return QAccessible::queryAccessibleInterface(edit);
        return const_cast<TComboAccessible*>(this)->ValueChild();
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (QLineEdit* edit = Combo()->lineEdit())
            return child->object() == edit ? 0 : -1;
        // The value child is recognised by its Section role and missing object.
        return child->role() == QAccessible::Section && !child->object() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // expanded holds only while the list's popup view is visible.
        s.expanded = Combo()->view() && Combo()->view()->isVisible();
        return s;
    }

private:
    QAccessible::Id FValueId = 0;
};

// A line that comes and goes with news, such as a new best.
class TNotificationAccessible : public QAccessibleWidget {
public:
    explicit TNotificationAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        // The label's text is the fallback name only for a QLabel with no accessible name; any
        // other widget uses the base class's name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget()))
                return label->text();
        return QAccessibleWidget::text(t);
    }
};

// The notification property is checked first, so a marked widget of any class gets the
// Notification role instead of its class's interface; unmatched class names return null and leave
// Qt's own interface in place.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w)
        return nullptr;
    if (w->property(kNotification).toBool())
        return new TNotificationAccessible(w);
    if (className == QLatin1StringView("TZQFlatComboBox"))
        return new TComboAccessible(static_cast<TZQFlatComboBox*>(w));
    if (className == QLatin1StringView("TZQNxPageControl6"))
        return new TPageControlAccessible(static_cast<TZQNxPageControl6*>(w));
    if (className == QLatin1StringView("TZQNxTabSheet"))
        return new TTabSheetAccessible(w);
    if (className == QLatin1StringView("TZQShadowLabel"))
        return new TShadowLabelAccessible(w);
    if (className == QLatin1StringView("TZQFlatIntegerSpinEdit"))
        return new TSpinEditAccessible(w);
    if (className == QLatin1StringView("TZQHeaderPanel"))
        return new THeaderPanelAccessible(w);
    if (className == QLatin1StringView("TZqpSimplePanel"))
        return new TPanelAccessible(w);
    return nullptr;
}

} // namespace

void ZQInstallAccessibleFactory() {
    // The function-local static runs the installation once however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The widget must not be null; TreeChildren reads the property on each query, so it takes effect
// on the next one.
void ZQSetAccessibleOnlyWhenShown(QWidget* widget) {
    widget->setProperty(kOnlyWhenShown, true);
}

bool ZQAccessibleOnlyWhenShown(const QWidget* widget) {
    return widget->property(kOnlyWhenShown).toBool();
}

void ZQNotifyActiveTabChanged(TZQNxPageControl6* control) {
    // With no assistive technology listening, nothing is sent and no tab interfaces are created.
    if (!QAccessible::isActive())
        return;
    TPageControlAccessible* c = PageControlInterface(control);
    if (!c)
        return;
    QAccessible::State selected;
    selected.selected = true;
    // A selected-state change goes to every visible tab, because the caller does not say which tab
    // lost the selection; each tab's state reports its own current value.
    for (TZQNxTabSheet* page : TabPages(control)) {
        QAccessibleStateChangeEvent event(c->Tab(page), selected);
        QAccessible::updateAccessibility(&event);
    }
    // SelectionWithin is sent only when the active page's tab is visible; a page with a hidden tab
    // has nothing in the tab list to point at.
    if (TZQNxTabSheet* page = control->ActivePage(); page && page->TabVisible()) {
        QAccessibleEvent event(c->TabList(), QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&event);
    }
}

void ZQNotifyTabsChanged(TZQNxPageControl6* control) {
    if (!QAccessible::isActive())
        return;
    TPageControlAccessible* c = PageControlInterface(control);
    if (!c)
        return;
    // NameChanged goes to every visible tab, since the caller does not say which caption changed.
    for (TZQNxTabSheet* page : TabPages(control)) {
        QAccessibleEvent event(c->Tab(page), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// A null box, empty text or inactive accessibility sends nothing. The text is reported as an
// insertion at offset 0 that removes nothing, and the box's own text is left as it is.
void ZQAnnounce(QWidget* focusedBox, const QString& text) {
    if (!QAccessible::isActive() || !focusedBox || text.isEmpty())
        return;
    QAccessibleTextUpdateEvent event(focusedBox, 0, QString(), text);
    // The caret stays where the box has it.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focusedBox))
        if (QAccessibleTextInterface* t = iface->textInterface())
            event.setCursorPosition(t->cursorPosition());
    QAccessible::updateAccessibility(&event);
}

void ZQSetAccessibleNotification(QWidget* widget) {
    // The factory is installed first so that the widget's interface can come from Factory and read
    // the property.
    ZQInstallAccessibleFactory();
    widget->setProperty(kNotification, true);
}

void ZQNotifyComboValueChanged(TZQFlatComboBox* combo) {
    // An editable list's line edit tells of its own text.
    if (!QAccessible::isActive() || !combo->hasFocus() || combo->isEditable())
        return;
    // With the list open, its own items say where the arrows are.
    if (combo->view() && combo->view()->isVisible())
        return;
    // A combo whose interface was not made by Factory has no value child, and nothing is sent.
    auto* iface = dynamic_cast<TComboAccessible*>(QAccessible::queryAccessibleInterface(combo));
    if (!iface)
        return;
    // Only what came in: Orca would say a removed text as well.
    QAccessibleTextUpdateEvent event(iface->ValueChild(), 0, QString(), combo->currentText());
    QAccessible::updateAccessibility(&event);
}
