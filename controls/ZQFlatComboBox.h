#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>

// The label a flat combo box keeps beside it; language files set its text as
// BoundLabel.Caption.
class TZQBoundLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    using QLabel::QLabel;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

Q_SIGNALS:
    void captionChanged();
};

// A flat drop-down list with a label bound to it, read-only unless made editable. The label
// lives beside the box in the same parent, left of it or above it, and follows the box when it
// moves, resizes, shows or hides.
class TZQFlatComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QObject* BoundLabel READ BoundLabelObject CONSTANT)
public:
    enum class TLabelPosition { Left, Above };

    explicit TZQFlatComboBox(QWidget* parent = nullptr);
    ~TZQFlatComboBox() override;

    TZQBoundLabel* BoundLabel() const { return FBoundLabel; }
    QObject* BoundLabelObject() const { return FBoundLabel; }
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition position);
    // Pixels between the label and the box.
    int LabelSpacing() const { return FLabelSpacing; }
    void SetLabelSpacing(int spacing);
    // A box whose text may be typed: a flat line edit takes the place of the field's text, in
    // its colours. What is typed is never added to the list by the box itself, nor completed.
    void SetEditable();

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    // Field colour while pointed at or focused.
    QColor ColorHot() const { return FColorHot; }
    void SetColorHot(const QColor& color);
    // Background of the opened list.
    QColor ListColor() const { return FListColor; }
    void SetListColor(const QColor& color);
    // The item under the pointer in the opened list; invalid: the hot colour.
    QColor ListSelectionColor() const { return FListSelectionColor; }
    void SetListSelectionColor(const QColor& color);
    QColor ListSelectionTextColor() const { return FListSelectionTextColor; }
    void SetListSelectionTextColor(const QColor& color);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& color);
    QColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(const QColor& color);
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color);

    // False: the box asks for the size of an empty box, not for the width of its widest item.
    // For a box whose width its layout or a fixed width sets: measuring every item for a
    // width nobody uses costs a font for each script among them.
    bool SizeFromItems() const { return FSizeFromItems; }
    void SetSizeFromItems(bool fromItems);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void showPopup() override;

    static constexpr int ButtonWidth = 17;
    // An item may carry a shorter text under this role; the field shows it when the item's
    // own text does not fit, and only when that does not fit either is the text cut short.
    static constexpr int ShortTextRole = Qt::UserRole + 1;
    // The text the field shows for the current item, and the room it has for it.
    QString ShownText() const;
    int TextRoom() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlaceLabel();
    void PlaceEdit();
    void ApplyEditColors();
    void PrepareList();
    void ApplyListColors();

    QPointer<TZQBoundLabel> FBoundLabel;
    TLabelPosition FLabelPosition = TLabelPosition::Left;
    int FLabelSpacing = 6;
    QColor FColor{Qt::white};
    QColor FColorHot{0xF0, 0xF6, 0xFC};
    QColor FListColor{Qt::white};
    QColor FListSelectionColor;
    QColor FListSelectionTextColor;
    QColor FBorderColor{0x80, 0x80, 0x80};
    QColor FButtonColor{0xD4, 0xD4, 0xD4};
    QColor FTextColor{Qt::black};
    // The list has yet to take the colours.
    bool FListColorsChanged = true;
    bool FSizeFromItems = true;
    // The opened list, once it has been given its delegate and filter.
    QPointer<QAbstractItemView> FList;
};
