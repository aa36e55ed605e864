/*
 * Creates actions from a caption and parent, and sets one hint text as both tool tip and status
 * tip.
 */
#include "ZQAction.h"

TZQAction::TZQAction(QObject* parent) : QAction(parent) {}

TZQAction::TZQAction(const QString& caption, QObject* parent) : QAction(caption, parent) {}

void TZQAction::SetHint(const QString& hint) {
    setToolTip(hint);
    setStatusTip(hint);
}
