#pragma once

#include "ZqpButtonState.h"

#include <QAbstractButton>
#include <array>

// The colours of a radio button in one state.
struct TZQRadioLook {
    QColor CircleBorder{0x7F, 0x7F, 0x7F};
    QColor CircleBackground{Qt::white};
    QColor Dot{0x30, 0x30, 0x30};
    QColor TextColor{Qt::black};

    bool operator==(const TZQRadioLook&) const = default;
};

// A radio button drawn in its own colours: a circle, a dot inside it when checked, and the
// caption right of it. Buttons with the same parent form one exclusive group.
class TZQRRadioButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQRRadioButton(QWidget* parent = nullptr);
    TZQRRadioButton(const QString& caption, QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    const TZQRadioLook& Look(TZqpButtonState state) const { return FLooks[int(state)]; }
    void SetLook(TZqpButtonState state, const TZQRadioLook& look);
    TZqpButtonState State() const { return ZqpCurrentState(*this); }

    int CircleSize() const { return FCircleSize; }
    void SetCircleSize(int size);
    // Pixels between the circle's border and the dot.
    int DotMargin() const { return FDotMargin; }
    void SetDotMargin(int margin);
    // Pixels between the circle and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    // The dotted frame around the caption while focused; an invalid colour draws none.
    QColor FocusRectColor() const { return FFocusRectColor; }
    void SetFocusRectColor(const QColor& color);

    // Takes over the state looks, sizes, spacing, focus frame colour and font.
    void CopyAppearanceFrom(const TZQRRadioButton& other);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The Tab key's one stop among the auto-exclusive buttons beside it.
    void TakeGroupTabStop();

    std::array<TZQRadioLook, ZqpButtonStateCount> FLooks;
    int FCircleSize = 16;
    int FDotMargin = 3;
    int FSpacing = 8;
    QColor FFocusRectColor{0x80, 0x80, 0x80};
};
