#pragma once

#include <QAbstractButton>
#include <array>

// The look of a speed button in one state. A transparent background or border lets the
// parent show through instead of Color or BorderColor.
struct TZqpSpeedButtonLook {
    QColor Color{0xE1, 0xE1, 0xE1};
    QColor FontColor{Qt::black};
    QColor BorderColor{0xAD, 0xAD, 0xAD};
    int BorderWidth = 1;
    bool TransparentBackground = false;
    bool TransparentBorder = false;

    bool operator==(const TZqpSpeedButtonLook&) const = default;
};

// A flat button that takes no focus, with a picture and a caption that can be hidden, and a
// look for each of its four states.
class TZqpBasicSpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    enum class TState { Normal, Hot, Down, Disabled };

    explicit TZqpBasicSpeedButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool show);
    // Space between the picture and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);

    const TZqpSpeedButtonLook& Look(TState state) const { return FLooks[int(state)]; }
    void SetLook(TState state, const TZqpSpeedButtonLook& look);
    TState State() const;

    // Takes over the four state looks and the button-wide look (spacing, picture size), but
    // not ShowCaption, the caption or the picture.
    void CopyLookFrom(const TZqpBasicSpeedButton& other);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<TZqpSpeedButtonLook, 4> FLooks;
    bool FShowCaption = true;
    int FSpacing = 4;
};
