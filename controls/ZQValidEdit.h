#pragma once

#include <QLineEdit>

// A line edit that admits only the characters of ValidChars, whether typed, pasted or dropped
// (others are dropped from the inserted text), with its own colours when normal, focused and
// disabled. An empty ValidChars admits everything.
class TZQValidEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TZQValidEdit(QWidget* parent = nullptr);

    QString ValidChars() const { return FValidChars; }
    void SetValidChars(const QString& chars);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color);
    QColor ColorFocused() const { return FColorFocused; }
    void SetColorFocused(const QColor& color);
    QColor TextColorFocused() const { return FTextColorFocused; }
    void SetTextColorFocused(const QColor& color);
    QColor ColorDisabled() const { return FColorDisabled; }
    void SetColorDisabled(const QColor& color);
    QColor TextColorDisabled() const { return FTextColorDisabled; }
    void SetTextColorDisabled(const QColor& color);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyColors();

    QString FValidChars;
    QColor FColor{Qt::white};
    QColor FTextColor{Qt::black};
    QColor FColorFocused{Qt::white};
    QColor FTextColorFocused{Qt::black};
    QColor FColorDisabled{0xF0, 0xF0, 0xF0};
    QColor FTextColorDisabled{0x80, 0x80, 0x80};
    QColor FBorderColor; // invalid: no border
    // The colours have changed since the style sheet was last set.
    bool FColorsPending = true;
};
