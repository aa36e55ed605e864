#pragma once
// The size of every text of the window, in per cent of its design. Each widget with a font of
// its own keeps its designed font and fixed sizes once, and is shown at the scale; those that
// inherit their font follow their parent. Nothing here runs while the scale is 100 %.

#include <QFont>

class QWidget;
class QLayout;
class QScrollArea;

QFont ScaledFont(const QFont& design, int percent);
int ScaledLength(int design, int percent);
// The scale the widget's window shows, for the controls made or given a font after its last pass.
int TextScale(const QWidget* widget);
// The widget's font as designed, shown at the scale in force.
void SetDesignFont(QWidget* widget, const QFont& font);
// Every widget under root (root's own size excluded) at percent: fonts and the fixed sizes
// that hold text.
void ScaleWidgetTree(QWidget* root, int percent);
// The content of the page, in a scroll area of its own that shows its bars only when the content
// needs more room than the page has. Made once; the page's controls keep their names.
QScrollArea* ScrollPageContent(QWidget* page);
// The layout that holds the page's content, inside its scroll area once it has one.
QLayout* PageContentLayout(QWidget* page);
