#pragma once
// A plain label whose text and hint the language files address as Caption and Hint.

#include <QLabel>

class TZQLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    explicit TZQLabel(const QString& name, const QString& caption, QWidget* parent)
        : QLabel(caption, parent) {
        setObjectName(name);
    }
};
