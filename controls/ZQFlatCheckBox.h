#pragma once

#include <QAbstractButton>

// A flat check box. Its Click signal fires on every change of the checked state, whether the
// user or code (setChecked) made it, so that whatever depends on the box always follows it.
class TZQFlatCheckBox : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQFlatCheckBox(QWidget* parent = nullptr);
    TZQFlatCheckBox(const QString& caption, QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    // Box background, and the box background while pointed at or focused.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    QColor ColorFocused() const { return FColorFocused; }
    void SetColorFocused(const QColor& color);
    QColor ColorBorder() const { return FColorBorder; }
    void SetColorBorder(const QColor& color);
    QColor ColorCheck() const { return FColorCheck; }
    void SetColorCheck(const QColor& color);
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color);
    QColor TextColorDisabled() const { return FTextColorDisabled; }
    void SetTextColorDisabled(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int BoxSize = 14;
    static constexpr int Spacing = 6;

    QColor FColor{Qt::white};
    QColor FColorFocused{0xE5, 0xF1, 0xFB};
    QColor FColorBorder{0x80, 0x80, 0x80};
    QColor FColorCheck{0x20, 0x20, 0x20};
    QColor FTextColor{Qt::black};
    QColor FTextColorDisabled{0x90, 0x90, 0x90};
};
