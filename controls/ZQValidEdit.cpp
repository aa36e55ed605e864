#include "ZQValidEdit.h"

#include <QValidator>

namespace {
// Strips the characters that are not allowed instead of refusing the whole change, so that a
// paste of "12a" still inserts "12".
class TZQCharSetValidator : public QValidator {
public:
    TZQCharSetValidator(const QString& chars, QObject* parent)
        : QValidator(parent), FChars(chars) {}

    State validate(QString& input, int& pos) const override {
        if (FChars.isEmpty())
            return Acceptable;
        QString kept;
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (FChars.contains(input.at(i)))
                kept += input.at(i);
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }

private:
    QString FChars;
};
} // namespace

TZQValidEdit::TZQValidEdit(QWidget* parent) : QLineEdit(parent) {
    ApplyColors();
}

void TZQValidEdit::showEvent(QShowEvent* event) {
    if (FColorsPending)
        ApplyColors();
    QLineEdit::showEvent(event);
}

void TZQValidEdit::SetValidChars(const QString& chars) {
    FValidChars = chars;
    delete validator();
    setValidator(chars.isEmpty() ? nullptr : new TZQCharSetValidator(chars, this));
}

void TZQValidEdit::SetColor(const QColor& color) {
    FColor = color;
    ApplyColors();
}

void TZQValidEdit::SetTextColor(const QColor& color) {
    FTextColor = color;
    ApplyColors();
}

void TZQValidEdit::SetColorFocused(const QColor& color) {
    FColorFocused = color;
    ApplyColors();
}

void TZQValidEdit::SetTextColorFocused(const QColor& color) {
    FTextColorFocused = color;
    ApplyColors();
}

void TZQValidEdit::SetColorDisabled(const QColor& color) {
    FColorDisabled = color;
    ApplyColors();
}

void TZQValidEdit::SetTextColorDisabled(const QColor& color) {
    FTextColorDisabled = color;
    ApplyColors();
}

void TZQValidEdit::SetBorderColor(const QColor& color) {
    FBorderColor = color;
    ApplyColors();
}

void TZQValidEdit::ApplyColors() {
    // The style sheet is set as the box is first shown and whenever a colour changes after
    // that: every setting of it restyles the box, and until it is shown nothing needs it.
    FColorsPending = !isVisible();
    if (FColorsPending)
        return;
    const QString border = FBorderColor.isValid()
                               ? QString(QStringLiteral("1px solid ") + FBorderColor.name())
                               : QStringLiteral("none");
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: %3; }"
                                 "QLineEdit:focus { background: %4; color: %5; }"
                                 "QLineEdit:disabled { background: %6; color: %7; }")
                      .arg(FColor.name(), FTextColor.name(), border, FColorFocused.name(),
                           FTextColorFocused.name(), FColorDisabled.name(),
                           FTextColorDisabled.name()));
}
