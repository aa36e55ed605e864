// What the controls that paint themselves tell assistive technology, read through Qt's own
// accessibility interfaces as the platform bridge reads them: roles, names, values, states, the
// shape of the tree and the events that announce a change.
#include "AccessibleEvents.h"
#include "ZQAccessible.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQNxPageControl.h"
#include "ZQShadowLabel.h"
#include "ZqpPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
int CountEvents(QAccessible::Event type, const QAccessibleInterface* iface) {
    return static_cast<int>(AccessibleEvents(type, iface).size());
}

QAccessibleInterface* Iface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// The tree as the bridge walks it: each child names its parent, and the parent finds it again
// at its index.
void CheckTreeConsistent(QAccessibleInterface* node, int depth = 0) {
    // The depth limit stops a tree in which a child names one of its ancestors as its child, which
    // would otherwise recurse without end. QVERIFY returns only from the current call, which is
    // why the loop checks for failure at each level.
    QVERIFY(node && node->isValid());
    QVERIFY(depth < 30);
    for (int i = 0; i < node->childCount(); ++i) {
        // A null child at an index below childCount() means the count and the children disagree.
        // The message names the index and the parent so the failing node can be found.
        QAccessibleInterface* c = node->child(i);
        QVERIFY2(
            c,
            qPrintable(QStringLiteral("child %1 of %2").arg(i).arg(node->text(QAccessible::Name))));
        // Both directions must agree: the child reports this node as its parent, and the node
        // finds the child again at the same index.
        QCOMPARE(c->parent(), node);
        QCOMPARE(node->indexOfChild(c), i);
        CheckTreeConsistent(c, depth + 1);
        // QVERIFY and QCOMPARE leave only the innermost recursive call. Without this check the
        // outer levels would keep walking and report more failures after the first one.
        if (QTest::currentTestFailed())
            return;
    }
}

// Collects the objects behind every interface below node, depth first in child order, without the
// node itself. A child with no object of its own adds nothing to the list, but its descendants are
// still searched. Tests can therefore find a widget wherever it sits under the control.
QList<QObject*> TreeObjects(QAccessibleInterface* node) {
    QList<QObject*> list;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* c = node->child(i);
        if (c->object())
            list.append(c->object());
        list.append(TreeObjects(c));
    }
    return list;
}
} // namespace

// Each test builds its own controls. The log of recorded accessibility events is shared by all
// tests, so init empties it before every test and tests clear it again right before the step they
// measure.
class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    // Recording starts once for the whole run. If it cannot start, no event count in any test
    // would mean anything, so the run fails here.
    void initTestCase() { QVERIFY(StartRecordingAccessibleEvents()); }
    void init() { gAccessibleEvents.clear(); }

    void pageControlIsTabList();
    void tabsFollowActivePageAndCaptions();
    void tabPressActivates();
    void shadowLabelNameAndEvents_data();
    void shadowLabelNameAndEvents();
    void spinEditRoleValueText();
    void spinEditValueEvents();
    void spinEditReadOnlyNotEditable();
    void panelLeavesOutHiddenTemplates_data();
    void panelLeavesOutHiddenTemplates();
    void headerPanelIsNamedGroup();
    void comboSaysItsValue();
};

void TestAccessible::pageControlIsTabList() {
    TZQNxPageControl6 pc;
    TZQNxTabSheet* a = pc.AddPage(QStringLiteral("Settings"));
    TZQNxTabSheet* b = pc.AddPage(QStringLiteral("Test"));
    TZQNxTabSheet* hidden = pc.AddPage(QStringLiteral("Templates"));
    hidden->SetTabVisible(false);
    auto* corner = new QWidget(&pc);
    pc.resize(300, 200);
    pc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pc));

    // The page control is shown and exposed first, so the tab rectangles checked below are real
    // screen positions.
    QAccessibleInterface* iface = Iface(&pc);
    // The first child of the control is expected to be the tab list.
    QAccessibleInterface* list = iface->child(0);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), 2); // the hidden tab is no tab anyone can reach
    QCOMPARE(list->child(0)->role(), QAccessible::PageTab);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Settings"));
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Test"));
    // Tab rectangles are reported in screen coordinates. The control-local TabRect is therefore
    // moved to global coordinates with mapToGlobal before comparing.
    QCOMPARE(list->child(0)->rect(),
             QRect(pc.mapToGlobal(pc.TabRect(a).topLeft()), pc.TabRect(a).size()));
    // The pages sit beside the tab list, not inside the stack; a page with a hidden tab only
    // while it is active.
    const QList<QObject*> children = TreeObjects(iface);
    QVERIFY(children.contains(a));
    QVERIFY(children.contains(b));
    QVERIFY(children.contains(corner));
    QVERIFY(!children.contains(hidden));
    QCOMPARE(Iface(a)->text(QAccessible::Name), QStringLiteral("Settings"));
    // Activating the page whose tab is hidden brings that page into the tree. The tab list still
    // counts only the 2 visible tabs.
    pc.SetActivePage(hidden);
    QVERIFY(TreeObjects(iface).contains(hidden));
    QCOMPARE(list->childCount(), 2);
    // The tree is checked after the switch, because adding the active hidden page must keep
    // parents and indexes in step.
    CheckTreeConsistent(iface);
}

void TestAccessible::tabsFollowActivePageAndCaptions() {
    TZQNxPageControl6 pc;
    TZQNxTabSheet* a = pc.AddPage(QStringLiteral("One"));
    TZQNxTabSheet* b = pc.AddPage(QStringLiteral("Two"));
    pc.show();
    // These interfaces are fetched once and read again after the page and caption change, so they
    // must stay valid and report the new state.
    QAccessibleInterface* list = Iface(&pc)->child(0);
    QAccessibleInterface* tabA = list->child(0);
    QAccessibleInterface* tabB = list->child(1);
    QVERIFY(tabA->state().selectable);
    QVERIFY(tabA->state().selected);
    QVERIFY(!tabB->state().selected);

    // Clearing just before the switch drops the events from construction and show(), so the counts
    // below cover only SetActivePage.
    gAccessibleEvents.clear();
    pc.SetActivePage(b);
    QVERIFY(!tabA->state().selected);
    QVERIFY(tabB->state().selected);
    // Both tabs report the change of their selected state.
    QCOMPARE(CountEvents(QAccessible::StateChanged, tabA), 1);
    QCOMPARE(CountEvents(QAccessible::StateChanged, tabB), 1);
    // Each event for tab B carries the selected flag in its mask of changed states.
    for (const TAccessibleEvent& e : AccessibleEvents(QAccessible::StateChanged, tabB))
        QVERIFY(e.Changed.selected);

    gAccessibleEvents.clear();
    a->SetCaption(QStringLiteral("Eins"));
    QCOMPARE(tabA->text(QAccessible::Name), QStringLiteral("Eins"));
    // The test requires only that the caption change is announced. More than one NameChanged event
    // is accepted.
    QVERIFY(CountEvents(QAccessible::NameChanged, tabA) >= 1);
}

void TestAccessible::tabPressActivates() {
    TZQNxPageControl6 pc;
    pc.AddPage(QStringLiteral("One"));
    TZQNxTabSheet* b = pc.AddPage(QStringLiteral("Two"));
    pc.show();
    QAccessibleInterface* tabB = Iface(&pc)->child(0)->child(1);
    QAccessibleActionInterface* action = tabB->actionInterface();
    QVERIFY(action);
    // The tab offers exactly one action, press, and pressing it makes its page active.
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pc.ActivePage(), b);
    // A disabled control switches no page.
    pc.SetActivePageIndex(0);
    // The control is disabled after page 0 has been activated again. A press on tab B must leave
    // the index at 0, and tab B must report the disabled state it takes from the control.
    pc.setEnabled(false);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pc.ActivePageIndex(), 0);
    QVERIFY(tabB->state().disabled);
}

void TestAccessible::shadowLabelNameAndEvents_data() {
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("expectedName");
    // eventsOnCaption is how many NameChanged events SetCaptionAndShadow must raise, depending on
    // whether the owner has named the label.
    QTest::addColumn<int>("eventsOnCaption");
    // Unnamed, the label is read as drawn (without the blanks that pad the idle text).
    QTest::newRow("caption") << QString() << QStringLiteral("Press F9 to run test") << 1;
    // Named by its owner (the expression in words), a new caption alone announces nothing.
    QTest::newRow("named") << QStringLiteral("12 times minus 5")
                           << QStringLiteral("12 times minus 5") << 0;
}

void TestAccessible::shadowLabelNameAndEvents() {
    QFETCH(QString, accessibleName);
    QFETCH(QString, expectedName);
    QFETCH(int, eventsOnCaption);
    TZQShadowLabel label;
    QAccessibleInterface* iface = Iface(&label);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    // In the caption row the name passed is a null QString, which leaves the label unnamed. The
    // name is set before the log is cleared, so its own events stay out of the count below.
    label.setAccessibleName(accessibleName);
    gAccessibleEvents.clear();
    label.SetCaptionAndShadow(QStringLiteral(" Press F9 to run test "));
    QCOMPARE(iface->text(QAccessible::Name), expectedName);
    QCOMPARE(CountEvents(QAccessible::NameChanged, iface), eventsOnCaption);
    gAccessibleEvents.clear();
    // Whether or not the label was named before, setting a name changes what is read and raises
    // exactly one NameChanged.
    label.setAccessibleName(QStringLiteral("7 plus 3"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("7 plus 3"));
    QCOMPARE(CountEvents(QAccessible::NameChanged, iface), 1);
}

void TestAccessible::spinEditRoleValueText() {
    TZQFlatIntegerSpinEdit box;
    box.SetMinValue(-100);
    box.SetMaxValue(2000000);
    box.SetIncrement(5);
    box.SetValue(1234567);
    box.setAccessibleName(QStringLiteral("1st number, minimum"));
    QAccessibleInterface* iface = Iface(&box);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("1st number, minimum"));
    // The value text is the grouped display form: 1234567 reads as "1 234 567", digits grouped by
    // threes with spaces.
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("1 234 567"));
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->state().editable);

    QAccessibleValueInterface* value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 1234567);
    QCOMPARE(value->minimumValue().toInt(), -100);
    QCOMPARE(value->maximumValue().toInt(), 2000000);
    QCOMPARE(value->minimumStepSize().toInt(), 5);
    // Set from assistive technology, the value is kept in range like any other.
    value->setCurrentValue(5000000);
    // 5000000 is above the maximum of 2000000, so it is clamped to 2000000 and shown as "2 000
    // 000".
    QCOMPARE(box.text(), QStringLiteral("2 000 000"));
    QCOMPARE(value->currentValue().toInt(), 2000000);

    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    // "2 000 000" has 9 characters: seven digits and two spaces.
    QCOMPARE(text->characterCount(), 9);
    QCOMPARE(text->text(0, 5), QStringLiteral("2 000"));
    // Selection 0 from offset 2 to 5 covers the "000" after "2 ". Reading it back gives the same
    // offsets, and exactly one selection.
    text->setSelection(0, 2, 5);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 5);
    QCOMPARE(text->selectionCount(), 1);
    // Typed text that is no number yet leaves the value it stood for.
    box.setText(QStringLiteral("12x"));
    QCOMPARE(value->currentValue().toInt(), 2000000);
    QVERIFY(iface->editableTextInterface());
    // Replacing the 3 characters of "12x" with "-7" gives a number again. It lies inside -100 to
    // 2000000, so the value follows it unchanged.
    iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("-7"));
    QCOMPARE(value->currentValue().toInt(), -7);

    // The spin buttons are children of the box, where a screen reader finds them.
    box.SpinButton()->UpButton()->setAccessibleName(QStringLiteral("Increase"));
    const QList<QObject*> children = TreeObjects(iface);
    QVERIFY(children.contains(box.SpinButton()->UpButton()));
    QVERIFY(children.contains(box.SpinButton()->DownButton()));
    QCOMPARE(Iface(box.SpinButton()->UpButton())->text(QAccessible::Name),
             QStringLiteral("Increase"));
    QCOMPARE(Iface(box.SpinButton()->UpButton())->role(), QAccessible::Button);
    // The spin buttons must also keep parent and index links consistent, like any other node in
    // the tree.
    CheckTreeConsistent(iface);
}

void TestAccessible::spinEditValueEvents() {
    TZQFlatIntegerSpinEdit box;
    box.SetMinValue(0);
    box.SetMaxValue(100);
    // The start value is set before the log is cleared, so it adds no ValueChanged event to the
    // list.
    box.SetValue(10);
    QAccessibleInterface* iface = Iface(&box);
    gAccessibleEvents.clear();
    // From 10, StepUp gives 11 and the two clicks on the down button give 10 and then 9, all one
    // unit apart. Each step must raise one ValueChanged event carrying the new value, in this
    // order.
    box.StepUp();
    box.SpinButton()->DownButton()->click();
    box.SpinButton()->DownButton()->click();
    QList<int> values;
    for (const TAccessibleEvent& e : AccessibleEvents(QAccessible::ValueChanged, iface))
        values.append(e.Value.toInt());
    QCOMPARE(values, (QList<int>{11, 10, 9}));
}

void TestAccessible::spinEditReadOnlyNotEditable() {
    TZQFlatIntegerSpinEdit box;
    box.SetMinValue(0);
    box.SetMaxValue(100);
    box.SetValue(10);
    box.SetReadOnly(true);
    QAccessibleInterface* iface = Iface(&box);
    // Read-only is reported as not editable and as readOnly.
    QVERIFY(!iface->state().editable);
    QVERIFY(iface->state().readOnly);
    // Both ways in from assistive technology are tried: setting the value and replacing the text.
    // Neither may change the box, which still shows "10".
    iface->valueInterface()->setCurrentValue(50);
    iface->editableTextInterface()->replaceText(0, 2, QStringLiteral("99"));
    QCOMPARE(box.text(), QStringLiteral("10"));
}

void TestAccessible::panelLeavesOutHiddenTemplates_data() {
    QTest::addColumn<bool>("headerPanel");
    QTest::newRow("panel") << false;
    QTest::newRow("header panel") << true;
}

void TestAccessible::panelLeavesOutHiddenTemplates() {
    QFETCH(bool, headerPanel);
    // Both panel kinds are created behind one QWidget pointer, so the same steps run against each
    // of them.
    std::unique_ptr<QWidget> panel(headerPanel ? static_cast<QWidget*>(new TZQHeaderPanel)
                                               : new TZqpPanel);
    auto* shown = new QWidget(panel.get());
    auto* hiddenNow = new QWidget(panel.get()); // hidden for now, as a result panel is
    // A plain child that is hidden stays in the tree, only marked invisible.
    hiddenNow->hide();
    auto* templ = new QWidget(panel.get());
    // Marked with ZQSetAccessibleOnlyWhenShown and then hidden, this child is left out of the tree
    // entirely.
    ZQSetAccessibleOnlyWhenShown(templ);
    templ->hide();
    auto* laterKind = new QWidget(panel.get());
    ZQSetAccessibleOnlyWhenShown(laterKind);
    laterKind->hide();
    panel->show();
    QAccessibleInterface* iface = Iface(panel.get());
    // The list follows the order in which the children were created. Neither marked, hidden child
    // appears in it.
    QCOMPARE(TreeObjects(iface), (QList<QObject*>{shown, hiddenNow}));
    QVERIFY(Iface(hiddenNow)->state().invisible);
    // A marked control that comes to show (a kind that is offered now) is in the tree again.
    laterKind->show();
    QCOMPARE(TreeObjects(iface), (QList<QObject*>{shown, hiddenNow, laterKind}));
    CheckTreeConsistent(iface);
    // templ is still hidden, so the panel does not count it as a child, and its index is -1.
    QCOMPARE(iface->indexOfChild(Iface(templ)), -1);
}

void TestAccessible::headerPanelIsNamedGroup() {
    TZQHeaderPanel panel;
    panel.SetCaption(QStringLiteral("Numbers"));
    QAccessibleInterface* iface = Iface(&panel);
    // The header panel is a named group whose name follows the caption. Each caption change raises
    // exactly one NameChanged event.
    QCOMPARE(iface->role(), QAccessible::Grouping);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Numbers"));
    gAccessibleEvents.clear();
    panel.SetCaption(QStringLiteral("Zahlen"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Zahlen"));
    QCOMPARE(CountEvents(QAccessible::NameChanged, iface), 1);
}

void TestAccessible::comboSaysItsValue() {
    QWidget w;
    auto* combo = new TZQFlatComboBox(&w);
    // The bound label gets its own caption, but the combo must not point to it as its label.
    combo->BoundLabel()->SetCaption(QStringLiteral("Language:"));
    combo->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
    combo->setAccessibleName(QStringLiteral("Language"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAccessibleInterface* iface = Iface(combo);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    // The value is in the name, and the label is no label of the list's, or a screen reader
    // would say the label instead of the name.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Language: English"));
    QVERIFY(iface->relations(QAccessible::Label).isEmpty());
    // The combo has one child: the editable text that holds the current item.
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface* value = iface->child(0);
    QCOMPARE(value->parent(), iface);
    QCOMPARE(iface->indexOfChild(value), 0);
    QVERIFY(value->state().editable);
    QVERIFY(value->textInterface());
    QCOMPARE(value->textInterface()->text(0, value->textInterface()->characterCount()),
             QStringLiteral("English"));

    // Changed without the focus: nothing is said; with it, the new value comes in as text,
    // once what the change set off is done.
    auto* other = new QLineEdit(&w);
    other->show();
    other->setFocus();
    // Focus arrives through events, so QTRY waits until it has actually moved.
    QTRY_VERIFY(other->hasFocus());
    combo->setCurrentIndex(1);
    // The wait lets any delayed announcement run. None may come while another control has the
    // focus.
    QTest::qWait(20);
    QCOMPARE(InsertedTexts(value), QStringList());
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    combo->setCurrentIndex(0);
    // Right after the change nothing has been inserted yet. The announcement comes later, so
    // QTRY_COMPARE waits for exactly one insertion of "English".
    QCOMPARE(InsertedTexts(value), QStringList());
    QTRY_COMPARE(InsertedTexts(value), QStringList{QStringLiteral("English")});
    // The name still says the current item after the change back to index 0.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Language: English"));
}

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
