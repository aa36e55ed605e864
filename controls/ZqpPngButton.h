#pragma once

#include "ZqpButtonState.h"

#include <QAbstractButton>
#include <QPointer>
#include <array>
#include <optional>

class QAction;

// The look of a picture button in one state.
struct TZqpPngButtonLook {
    QColor Color{0xE1, 0xE1, 0xE1};
    QColor BorderColor{0xAD, 0xAD, 0xAD};
    int BorderWidth = 1;
    QColor CaptionColor{Qt::black};
    QColor SubCaptionColor{0x50, 0x50, 0x50};
    // Empty: the button's font (the sub-caption at 85 % of its size).
    std::optional<QFont> CaptionFont;
    std::optional<QFont> SubCaptionFont;

    bool operator==(const TZqpPngButtonLook&) const = default;
};

// The object behind a picture button's "Appearance" property; language files set
// Appearance.SubCaption through it.
class TZqpPngButtonAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SubCaption READ SubCaption WRITE SetSubCaption)
public:
    using QObject::QObject;

    QString SubCaption() const { return FSubCaption; }
    void SetSubCaption(const QString& text);

Q_SIGNALS:
    void changed();

private:
    QString FSubCaption;
};

// A painted button with a picture, a caption and an optional second, smaller line (the
// sub-caption), and a look of its own for each state. A sub-caption too wide for the button
// wraps onto a second line, and the button's height hint grows to hold it; so does the caption
// of a button told to wrap it, whose least width is then that of its wider line. It can follow an
// action: it then shows the action's caption, hint, picture and enabled state, and a click triggers
// the action.
class TZqpPngButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QObject* Appearance READ AppearanceObject CONSTANT)
public:
    explicit TZqpPngButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    QString SubCaption() const { return FAppearance->SubCaption(); }
    void SetSubCaption(const QString& text) { FAppearance->SetSubCaption(text); }
    TZqpPngButtonAppearance* Appearance() const { return FAppearance; }
    QObject* AppearanceObject() const { return FAppearance; }

    const TZqpPngButtonLook& Look(TZqpButtonState state) const { return FLooks[int(state)]; }
    void SetLook(TZqpButtonState state, const TZqpPngButtonLook& look);
    TZqpButtonState State() const { return ZqpCurrentState(*this); }

    QColor FocusRectColor() const { return FFocusRectColor; }
    void SetFocusRectColor(const QColor& color);
    bool ShowFocusRect() const { return FShowFocusRect; }
    void SetShowFocusRect(bool show);
    // Space between the left edge and the picture, and between the picture and the captions.
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    // Qt::AlignLeft or Qt::AlignHCenter (within the room right of the picture).
    Qt::Alignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(Qt::Alignment alignment);
    // A caption too wide for one line goes on two, broken at a space, rather than cut short.
    bool WrapCaption() const { return FWrapCaption; }
    void SetWrapCaption(bool wrap);

    // Takes over everything that is look: the state looks, focus rectangle, margin, spacing,
    // alignment, font and picture size; not the captions, the picture or the action.
    void CopyAppearanceFrom(const TZqpPngButton& other);
    // One font name and size for the button and every state look; sub-caption fonts take the
    // name only. An empty name changes nothing.
    void SetFontNameAndSize(const QString& name, int pointSize);

    // The state looks' own fonts at percent of their size; the button's font is scaled with
    // the window's.
    int TextScale() const { return FTextScale; }
    void SetTextScale(int percent);

    QAction* Action() const { return FAction; }
    void SetAction(QAction* action);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // The caption as it is drawn at the button's current width: one line, or two where it wraps,
    // each cut short with "…" only when it cannot be held otherwise.
    QStringList CaptionLines() const;
    // The sub-caption as it is drawn at the button's current width: one or two lines, the
    // second cut short with "…" only when even two lines cannot hold it.
    QStringList SubCaptionLines() const;
    // The room right of the picture that the captions have.
    int TextRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SyncFromAction();
    QFont CaptionFontOf(const TZqpPngButtonLook& look) const;
    QFont SubCaptionFontOf(const TZqpPngButtonLook& look) const;
    QStringList SubCaptionLinesFor(const QFontMetrics& fm, int room) const;
    QStringList CaptionLinesFor(const TZqpPngButtonLook& look, int room) const;
    int TextRoomFor(int width) const;
    int HeightFor(int captionLines, int subLines) const;

    TZqpPngButtonAppearance* FAppearance;
    std::array<TZqpPngButtonLook, ZqpButtonStateCount> FLooks;
    QColor FFocusRectColor{0x24, 0xAA, 0xD0};
    bool FShowFocusRect = true;
    int FMargin = 8;
    int FSpacing = 8;
    Qt::Alignment FCaptionAlignment = Qt::AlignHCenter;
    bool FWrapCaption = false;
    int FTextScale = 100;
    QPointer<QAction> FAction;
    QMetaObject::Connection FActionChanged;
    QMetaObject::Connection FClickTriggers;
};
