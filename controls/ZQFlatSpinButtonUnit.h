#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QTimer>

// Colours of one flat spin button; the highlight and shadow are the inner top-left and
// bottom-right lines, the border the outer frame (and the arrow).
struct TZQSpinButtonColors {
    QColor Color{0xD4, 0xD4, 0xD4};
    QColor ColorFocused{0xE4, 0xE4, 0xE4};
    QColor ColorDown{0xB8, 0xB8, 0xB8};
    QColor ColorBorder{0x80, 0x80, 0x80};
    QColor ColorHighlight{Qt::white};
    QColor ColorShadow{0x80, 0x80, 0x80};

    bool operator==(const TZQSpinButtonColors&) const = default;
};

// A flat speed button that repeats its click while it is held: the first repeat comes 400 ms
// after the press, then one every 100 ms; releasing over the button clicks once more.
class TZQTimerSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class TArrow { Up, Down };

    explicit TZQTimerSpeedButton(TArrow arrow, QWidget* parent = nullptr);

    TArrow Arrow() const { return FArrow; }
    const TZQSpinButtonColors& Colors() const { return FColors; }
    void SetColors(const TZQSpinButtonColors& colors);
    // Drawn in the focused colour while the control it serves has the keyboard focus.
    bool FocusedLook() const { return FFocusedLook; }
    void SetFocusedLook(bool focused);
    bool RepeatActive() const { return FRepeatTimer.isActive(); }

    static constexpr int FirstRepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RepeatTick();

    TArrow FArrow;
    TZQSpinButtonColors FColors;
    bool FFocusedLook = false;
    QTimer FRepeatTimer;
};

// The pair of up and down buttons at the right edge of the integer spin box, side by side
// (up at the left), sharing one pixel column.
class TZQSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TZQSpinButton(QWidget* parent = nullptr);

    TZQTimerSpeedButton* UpButton() const { return FUpButton; }
    TZQTimerSpeedButton* DownButton() const { return FDownButton; }
    // The button that Space clicks while the spin button has the focus.
    TZQTimerSpeedButton* FocusedButton() const { return FFocusedButton; }
    void SetFocusedButton(TZQTimerSpeedButton* button);
    // The widget that takes the keyboard focus when a button is pressed.
    QWidget* FocusControl() const { return FFocusControl; }
    void SetFocusControl(QWidget* control) { FFocusControl = control; }
    void SetFocusedLook(bool focused);

    static constexpr int DefaultWidth = 22;

Q_SIGNALS:
    void upClick();
    void downClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ButtonPressed();
    void LayoutButtons();

    TZQTimerSpeedButton* FUpButton;
    TZQTimerSpeedButton* FDownButton;
    TZQTimerSpeedButton* FFocusedButton;
    QPointer<QWidget> FFocusControl;
};
