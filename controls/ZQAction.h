#pragma once

#include <QAction>

// An action whose texts language files can set by name: Caption is the text that menus and
// bound buttons show, Hint the tool tip and status tip.
class TZQAction : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    explicit TZQAction(QObject* parent = nullptr);
    TZQAction(const QString& caption, QObject* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& hint);
};
