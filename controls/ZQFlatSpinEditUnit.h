#pragma once

#include "ZQFlatSpinButtonUnit.h"

#include <QLineEdit>
#include <optional>

// A flat one-line box holding a signed 32-bit integer, shown with its digits grouped in threes
// ("10 000 000"), kept in [MinValue, MaxValue] when written, left or stepped, and stepped by
// the Up and Down keys and by two spin buttons that repeat while held.
//
// Value is read from the text, and whoever reads it gets what the box shows after the read:
// text that is no integer is put back to the last valid value (with a beep), and a value
// outside the range is clamped and shown clamped; leaving the box does the same. When
// MinValue equals MaxValue the range is not enforced at all. The wheel steps by Increment per
// notch, PageUp and PageDown by ten Increments.
class TZQFlatIntegerSpinEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(QColor ColorFlat READ ColorFlat WRITE SetColorFlat)
    Q_PROPERTY(QColor ColorFocused READ ColorFocused WRITE SetColorFocused)
    Q_PROPERTY(QColor ColorBorder READ ColorBorder WRITE SetColorBorder)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(bool UseAdvColors READ UseAdvColors WRITE SetUseAdvColors)
    Q_PROPERTY(int AdvColorFocused READ AdvColorFocused WRITE SetAdvColorFocused)
    Q_PROPERTY(int AdvColorBorder READ AdvColorBorder WRITE SetAdvColorBorder)

public:
    explicit TZQFlatIntegerSpinEdit(QWidget* parent = nullptr);

    qint32 MinValue() const { return FMinValue; }
    void SetMinValue(qint32 value) { FMinValue = value; }
    qint32 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint32 value) { FMaxValue = value; }
    qint32 Increment() const { return FIncrement; }
    void SetIncrement(qint32 value) { FIncrement = value; }

    // Confirms the text (ConfirmText) and gives the value it then shows.
    qint32 Value();
    // Clamps, then shows the value with grouped digits (textChanged fires as usual); the value
    // becomes the one that text which is no number is put back to.
    void SetValue(qint32 value);
    // Text that is no 32-bit integer goes back to the last valid value, with a beep; a value
    // outside the range is written clamped. A valid value inside the range keeps its text as
    // typed. Returns the value the box shows.
    qint32 ConfirmText();
    // The value the text stands for, read without confirming it: the last valid value while
    // the text is no integer, clamped to the range.
    qint32 ValueShown() const;
    qint32 ClampToRange(qint32 value) const;
    void StepUp();
    void StepDown();

    // False: typing, cutting and pasting are refused; the keys and buttons still step.
    bool EditorEnabled() const { return FEditorEnabled; }
    void SetEditorEnabled(bool enabled);
    // True: stepping only beeps, and the text cannot be edited. Use this rather than
    // QLineEdit::setReadOnly, which the box drives itself.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool autoSelect) { FAutoSelect = autoSelect; }

    static constexpr QChar Separator = QLatin1Char(' ');
    // Decimal text with the separator before every third digit from the right.
    static QString FormatValue(qint32 value);
    // Decimal with optional sign, or hexadecimal after "$" or "0x"; nullopt for anything else
    // or a value outside the 32-bit range. Separators must be removed before.
    static std::optional<qint32> ParseValue(QStringView text);

    TZQSpinButton* SpinButton() const { return FButton; }

    QColor ColorFlat() const { return FColorFlat; }
    void SetColorFlat(const QColor& color);
    QColor ColorFocused() const { return FColorFocused; }
    void SetColorFocused(const QColor& color);
    QColor ColorBorder() const { return FColorBorder; }
    void SetColorBorder(const QColor& color);
    QColor FontColor() const { return FFontColor; }
    void SetFontColor(const QColor& color);
    // Advanced colours: the focused field and the border are derived from ColorFlat, lighter
    // by AdvColorFocused percent and darker by AdvColorBorder percent.
    bool UseAdvColors() const { return FUseAdvColors; }
    void SetUseAdvColors(bool use);
    int AdvColorFocused() const { return FAdvColorFocused; }
    void SetAdvColorFocused(int percent);
    int AdvColorBorder() const { return FAdvColorBorder; }
    void SetAdvColorBorder(int percent);
    // The colours actually drawn, with UseAdvColors taken into account.
    QColor EffectiveColorFocused() const;
    QColor EffectiveColorBorder() const;

    TZQSpinButtonColors ButtonUpColors() const { return FButton->UpButton()->Colors(); }
    void SetButtonUpColors(const TZQSpinButtonColors& colors);
    TZQSpinButtonColors ButtonDownColors() const { return FButton->DownButton()->Colors(); }
    void SetButtonDownColors(const TZQSpinButtonColors& colors);

    QColor ButtonUpColor() const { return ButtonUpColors().Color; }
    void SetButtonUpColor(const QColor& c) { SetUp(&TZQSpinButtonColors::Color, c); }
    QColor ButtonUpColorFocused() const { return ButtonUpColors().ColorFocused; }
    void SetButtonUpColorFocused(const QColor& c) { SetUp(&TZQSpinButtonColors::ColorFocused, c); }
    QColor ButtonUpColorDown() const { return ButtonUpColors().ColorDown; }
    void SetButtonUpColorDown(const QColor& c) { SetUp(&TZQSpinButtonColors::ColorDown, c); }
    QColor ButtonUpColorBorder() const { return ButtonUpColors().ColorBorder; }
    void SetButtonUpColorBorder(const QColor& c) { SetUp(&TZQSpinButtonColors::ColorBorder, c); }
    QColor ButtonUpColorHighlight() const { return ButtonUpColors().ColorHighlight; }
    void SetButtonUpColorHighlight(const QColor& c) {
        SetUp(&TZQSpinButtonColors::ColorHighlight, c);
    }
    QColor ButtonUpColorShadow() const { return ButtonUpColors().ColorShadow; }
    void SetButtonUpColorShadow(const QColor& c) { SetUp(&TZQSpinButtonColors::ColorShadow, c); }

    QColor ButtonDownColor() const { return ButtonDownColors().Color; }
    void SetButtonDownColor(const QColor& c) { SetDown(&TZQSpinButtonColors::Color, c); }
    QColor ButtonDownColorFocused() const { return ButtonDownColors().ColorFocused; }
    void SetButtonDownColorFocused(const QColor& c) {
        SetDown(&TZQSpinButtonColors::ColorFocused, c);
    }
    QColor ButtonDownColorDown() const { return ButtonDownColors().ColorDown; }
    void SetButtonDownColorDown(const QColor& c) { SetDown(&TZQSpinButtonColors::ColorDown, c); }
    QColor ButtonDownColorBorder() const { return ButtonDownColors().ColorBorder; }
    void SetButtonDownColorBorder(const QColor& c) {
        SetDown(&TZQSpinButtonColors::ColorBorder, c);
    }
    QColor ButtonDownColorHighlight() const { return ButtonDownColors().ColorHighlight; }
    void SetButtonDownColorHighlight(const QColor& c) {
        SetDown(&TZQSpinButtonColors::ColorHighlight, c);
    }
    QColor ButtonDownColorShadow() const { return ButtonDownColors().ColorShadow; }
    void SetButtonDownColorShadow(const QColor& c) {
        SetDown(&TZQSpinButtonColors::ColorShadow, c);
    }

    // Takes over the field, border, font and all twelve button colours (with the advanced
    // colour settings) of the other box.
    void CopyColorsFrom(const TZQFlatIntegerSpinEdit& other);
    // Repaints the box and both spin buttons and re-applies the field colour.
    void FullRedraw();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Distance of the client area from the outer edge; the spin button is placed in it.
    static constexpr int FrameInset = 3;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool IsValidChar(QChar c) const;
    bool CanEdit() const { return FEditorEnabled && !FReadOnly; }
    void PasteFiltered();
    void InsertFiltered(const QString& text);
    void Step(qint64 delta);
    void ApplyFieldColors();
    void UpdateLayout();
    void SetUp(QColor TZQSpinButtonColors::*field, const QColor& color);
    void SetDown(QColor TZQSpinButtonColors::*field, const QColor& color);

    qint32 FMinValue = 0;
    qint32 FMaxValue = 0;
    qint32 FIncrement = 1;
    qint32 FLastValid = 0;
    int FWheelRemainder = 0; // eighths of a degree not yet stepped (fine-grained wheels)
    bool FEditorEnabled = true;
    bool FReadOnly = false;
    bool FAutoSelect = true;
    QColor FColorFlat{Qt::white};
    QColor FColorFocused{Qt::white};
    QColor FColorBorder{0x80, 0x80, 0x80};
    QColor FFontColor{Qt::black};
    bool FUseAdvColors = false;
    int FAdvColorFocused = 10;
    int FAdvColorBorder = 50;
    TZQSpinButton* FButton;
};
