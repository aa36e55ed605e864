#pragma once
// What the controls tell assistive technology: the interfaces of the controls that paint
// themselves (the page control and its tabs, the expression label, the integer spin box) and of
// the panels that hold template controls, which never show and so are left out of the tree.

class QString;
class QWidget;
class TZQFlatComboBox;
class TZQNxPageControl6;

// Installs the factory of the controls' interfaces once; every such control calls it as it is
// created, so that no interface is ever asked for before.
void ZQInstallAccessibleFactory();

// Marks a control that is kept only as a template or for a kind not offered yet: while it is
// hidden its panel leaves it out of the accessibility tree.
void ZQSetAccessibleOnlyWhenShown(QWidget* widget);
bool ZQAccessibleOnlyWhenShown(const QWidget* widget);

// Tells assistive technology that the active page of the control has changed, or that the tabs
// (captions, visibility) have.
void ZQNotifyActiveTabChanged(TZQNxPageControl6* control);
void ZQNotifyTabsChanged(TZQNxPageControl6* control);

// Says a text through the focused text box, as text that came into it: Orca speaks a text change
// of the focused box after Enter, where it ignores a changed name or description, and Qt has no
// announcement event of its own. The box's text itself stays as it is.
void ZQAnnounce(QWidget* focusedBox, const QString& text);

// A control that assistive technology presents as a notification when it is shown, whatever has
// the focus: the name is its text (a label's) or its accessible name.
void ZQSetAccessibleNotification(QWidget* widget);

// Tells a screen reader the new value of a focused, closed drop-down list; the list calls it.
void ZQNotifyComboValueChanged(TZQFlatComboBox* combo);
