/*
 * Paints a button with an icon on the left, a caption and an optional sub-caption. The sub-caption
 * lives in a separate appearance object whose changed signal triggers relayout and repaint. Each
 * of the five states has a look with its colours and optional fonts. Size queries use the Normal
 * look, while painting uses the current state's. The text layout functions take a room width, so
 * sizeHint, heightForWidth and paintEvent break lines the same way: TwoLines splits a text into at
 * most two lines, then eliding trims any overflow. A QAction can be bound; its changes are copied
 * into the button, and a click triggers it.
 */
#include "ZqpPngButton.h"

#include <QAction>
#include <QPainter>
#include <QtMath>

// Emits changed only when the text really differs.
void TZqpPngButtonAppearance::SetSubCaption(const QString& text) {
    if (FSubCaption == text)
        return;
    FSubCaption = text;
    Q_EMIT changed();
}

TZqpPngButton::TZqpPngButton(QWidget* parent)
    : QAbstractButton(parent), FAppearance(new TZqpPngButtonAppearance(this)) {
    setAttribute(Qt::WA_Hover); // repainted as the pointer comes and goes: the hot look
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(24, 24));
    // A new sub-caption can change both the size and the drawing, so both are refreshed.
    connect(FAppearance, &TZqpPngButtonAppearance::changed, this, [this] {
        updateGeometry();
        update();
    });
    FLooks[int(TZqpButtonState::Hot)].Color = QColor(0xE5, 0xF1, 0xFB);
    FLooks[int(TZqpButtonState::Hot)].BorderColor = QColor(0x00, 0x78, 0xD7);
    FLooks[int(TZqpButtonState::Down)].Color = QColor(0xCC, 0xE4, 0xF7);
    FLooks[int(TZqpButtonState::Down)].BorderColor = QColor(0x00, 0x54, 0x99);
    FLooks[int(TZqpButtonState::Focused)].BorderColor = QColor(0x00, 0x78, 0xD7);
    FLooks[int(TZqpButtonState::Focused)].BorderWidth = 2;
    auto& disabled = FLooks[int(TZqpButtonState::Disabled)];
    disabled.Color = QColor(0xF4, 0xF4, 0xF4);
    disabled.BorderColor = QColor(0xAD, 0xB2, 0xB5);
    // The disabled caption and sub-caption share one grey.
    disabled.CaptionColor = disabled.SubCaptionColor = QColor(0xA0, 0xA0, 0xA0);
}

void TZqpPngButton::SetCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

void TZqpPngButton::SetLook(TZqpButtonState state, const TZqpPngButtonLook& look) {
    FLooks[int(state)] = look;
    update();
}

void TZqpPngButton::SetFocusRectColor(const QColor& color) {
    FFocusRectColor = color;
    update();
}

void TZqpPngButton::SetShowFocusRect(bool show) {
    FShowFocusRect = show;
    update();
}

void TZqpPngButton::SetMargin(int margin) {
    FMargin = qMax(0, margin);
    updateGeometry();
    update();
}

void TZqpPngButton::SetSpacing(int spacing) {
    FSpacing = qMax(0, spacing);
    updateGeometry();
    update();
}

void TZqpPngButton::SetCaptionAlignment(Qt::Alignment alignment) {
    // Only the horizontal part is kept, because paintEvent adds AlignVCenter itself.
    FCaptionAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TZqpPngButton::SetWrapCaption(bool wrap) {
    // Setting the same value does nothing.
    if (FWrapCaption == wrap)
        return;
    FWrapCaption = wrap;
    updateGeometry();
    update();
}

// Copies the looks, focus frame, margin, spacing, alignment, wrapping, text scale, font and icon
// size. The caption, sub-caption, icon and bound action are not copied.
void TZqpPngButton::CopyAppearanceFrom(const TZqpPngButton& other) {
    FLooks = other.FLooks;
    FFocusRectColor = other.FFocusRectColor;
    FShowFocusRect = other.FShowFocusRect;
    FMargin = other.FMargin;
    FSpacing = other.FSpacing;
    FCaptionAlignment = other.FCaptionAlignment;
    FWrapCaption = other.FWrapCaption;
    FTextScale = other.FTextScale;
    setFont(other.font());
    setIconSize(other.iconSize());
    updateGeometry();
    update();
}

// An empty name is ignored. The widget font and each look's own caption font take the family, and
// also the size when pointSize is positive. Sub-caption fonts take only the family and keep their
// size. Looks without a font of their own follow the widget font.
void TZqpPngButton::SetFontNameAndSize(const QString& name, int pointSize) {
    if (name.isEmpty())
        return;
    auto apply = [&](QFont& f, bool withSize) {
        f.setFamily(name);
        if (withSize && pointSize > 0)
            f.setPointSize(pointSize);
    };
    QFont f = font();
    apply(f, true);
    setFont(f);
    for (auto& look : FLooks) {
        if (look.CaptionFont)
            apply(*look.CaptionFont, true);
        if (look.SubCaptionFont)
            apply(*look.SubCaptionFont, false);
    }
    updateGeometry();
    update();
}

// The previous action's two connections are dropped first, so the button follows at most one
// action; a null action just unbinds. The caption, enabled state, tooltip and icon are copied now
// and again on each changed signal.
void TZqpPngButton::SetAction(QAction* action) {
    disconnect(FActionChanged);
    disconnect(FClickTriggers);
    FAction = action;
    if (!action)
        return;
    FActionChanged = connect(action, &QAction::changed, this, &TZqpPngButton::SyncFromAction);
    FClickTriggers = connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
    SyncFromAction();
}

void TZqpPngButton::SyncFromAction() {
    if (!FAction)
        return;
    SetCaption(FAction->text());
    setEnabled(FAction->isEnabled());
    setToolTip(FAction->toolTip());
    // An action without an icon leaves the button's current icon in place.
    if (!FAction->icon().isNull())
        setIcon(FAction->icon());
}

namespace {
// At 100 the font is returned as it is. A pixel-sized font is rounded and kept at 1 pixel or more:
// 13 pixels at 150 gives 19.5, which rounds to 20. A font with neither size positive comes back
// unchanged.
QFont ScaledBy(QFont f, int percent) {
    if (percent == 100)
        return f;
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * percent / 100.0)));
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * percent / 100.0);
    return f;
}
} // namespace

void TZqpPngButton::SetTextScale(int percent) {
    if (percent == FTextScale)
        return;
    FTextScale = percent;
    updateGeometry();
    update();
}

// A look's own font is scaled by FTextScale; without one, the widget font is used unscaled.
QFont TZqpPngButton::CaptionFontOf(const TZqpPngButtonLook& look) const {
    return look.CaptionFont ? ScaledBy(*look.CaptionFont, FTextScale) : font();
}

// Without its own font, the sub-caption uses the widget font at 85 percent and unscaled: 10 points
// becomes 8.5, and 20 pixels becomes 17.
QFont TZqpPngButton::SubCaptionFontOf(const TZqpPngButtonLook& look) const {
    if (look.SubCaptionFont)
        return ScaledBy(*look.SubCaptionFont, FTextScale);
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else
        f.setPixelSize(qMax(1, int(f.pixelSize() * 0.85)));
    return f;
}

// Room is the width less the margin on both sides and, when there is an icon, the icon and
// spacing. Example: width 120, margin 6, a 24 pixel icon and spacing 4 give x = 34 and room = 80.
int TZqpPngButton::TextRoomFor(int width) const {
    const int x = FMargin + (icon().isNull() ? 0 : iconSize().width() + FSpacing);
    return qMax(0, width - FMargin - x);
}

int TZqpPngButton::TextRoom() const {
    return TextRoomFor(width());
}

namespace {
// The text on one line where it fits the room, else as many words as fit on the first line and
// the rest on the second; fits tells whether a piece fits.
template <class TFits> QStringList TwoLines(const QString& text, TFits fits) {
    // The first word is always taken even when it alone overruns, so the first line is never empty
    // while there are words. Everything left goes on the second line whatever its width. Example:
    // if "Save all" fits but "Save all files" does not, the lines are "Save all" and "files".
    if (fits(text))
        return {text};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    for (; used < words.size(); ++used) {
        const QString longer = first.isEmpty() ? words[used] : first + u' ' + words[used];
        if (!first.isEmpty() && !fits(longer))
            break;
        first = longer;
    }
    QStringList lines{first};
    if (used < words.size())
        lines.append(words.mid(used).join(u' '));
    return lines;
}

// Measured unrounded, as eliding measures.
qreal CaptionAdvance(const QFontMetricsF& fm, const QString& text) {
    return fm.horizontalAdvance(text);
}
} // namespace

QStringList TZqpPngButton::SubCaptionLinesFor(const QFontMetrics& fm, int room) const {
    const QString text = SubCaption();
    if (text.isEmpty())
        return {};
    // Only lines that overrun the room are elided. An empty sub-caption gives no lines, so it
    // takes no height.
    const auto fits = [&](const QString& t) { return fm.horizontalAdvance(t) <= room; };
    QStringList lines = TwoLines(text, fits);
    for (QString& line : lines)
        if (!fits(line))
            line = fm.elidedText(line, Qt::ElideRight, room);
    return lines;
}

QStringList TZqpPngButton::CaptionLinesFor(const TZqpPngButtonLook& look, int room) const {
    const QFont font = CaptionFontOf(look);
    const QFontMetrics fm(font);
    const QFontMetricsF fmf(font);
    // Each line, wrapped or not, then goes through elidedText. Without wrapping there is a single
    // line.
    QStringList lines =
        FWrapCaption
            ? TwoLines(text(), [&](const QString& t) { return CaptionAdvance(fmf, t) <= room; })
            : QStringList{text()};
    for (QString& line : lines)
        line = fm.elidedText(line, Qt::ElideRight, room, Qt::TextHideMnemonic);
    return lines;
}

// Uses the current state's look and the actual width, as painted.
QStringList TZqpPngButton::CaptionLines() const {
    return CaptionLinesFor(FLooks[int(State())], TextRoom());
}

QStringList TZqpPngButton::SubCaptionLines() const {
    const auto& look = FLooks[int(State())];
    return SubCaptionLinesFor(QFontMetrics(SubCaptionFontOf(look)), TextRoom());
}

// Stacks the caption lines and then the sub-caption lines. The total is at least the icon height,
// plus 6 pixels above and below. Example: two caption lines of height 16 and spacing 18 give 34,
// and one sub-caption line of 13 gives 47. With a 24 pixel icon the height is 59.
int TZqpPngButton::HeightFor(int captionLines, int subLines) const {
    const auto& look = FLooks[int(TZqpButtonState::Normal)];
    const QFontMetrics captionMetrics(CaptionFontOf(look));
    const QFontMetrics subMetrics(SubCaptionFontOf(look));
    int textHeight = captionMetrics.height() + (captionLines - 1) * captionMetrics.lineSpacing();
    if (subLines > 0)
        textHeight += subMetrics.height() + (subLines - 1) * subMetrics.lineSpacing();
    return qMax(textHeight, icon().isNull() ? 0 : iconSize().height()) + 2 * 6;
}

QSize TZqpPngButton::sizeHint() const {
    const auto& look = FLooks[int(TZqpButtonState::Normal)];
    const QFontMetrics subMetrics(SubCaptionFontOf(look));
    // Rounded up, with a pixel to spare: eliding measures the caption unrounded.
    int textWidth = qCeil(QFontMetricsF(CaptionFontOf(look)).horizontalAdvance(text())) + 1;
    // A button held to its width wraps; any other one grows wide enough for one line.
    const bool fixedWidth = minimumWidth() == maximumWidth();
    // Only a fixed-width button counts its wrapped lines at its actual width.
    const int captionLines = fixedWidth ? int(CaptionLinesFor(look, TextRoom()).size()) : 1;
    int subLines = 0;
    if (!SubCaption().isEmpty()) {
        // The width must cover the wider of the caption and the unbroken sub-caption.
        textWidth = qMax(textWidth, subMetrics.horizontalAdvance(SubCaption()));
        subLines = fixedWidth ? int(SubCaptionLinesFor(subMetrics, TextRoom()).size()) : 1;
    }
    const bool hasIcon = !icon().isNull();
    const int width = 2 * FMargin + textWidth + (hasIcon ? iconSize().width() + FSpacing : 0);
    return {width, HeightFor(captionLines, subLines)};
}

QSize TZqpPngButton::minimumSizeHint() const {
    if (!FWrapCaption)
        return QAbstractButton::minimumSizeHint();
    // As narrow as the caption's wider line where it is broken at its best space.
    const QFontMetricsF fm(CaptionFontOf(FLooks[int(TZqpButtonState::Normal)]));
    const QStringList words = text().split(u' ', Qt::SkipEmptyParts);
    // Tries every split between words into two lines and keeps the smallest wider half. Example:
    // with "Open" 30, "recent file" 60, "Open recent" 70 and "file" 20, the best is 60. A single
    // word leaves the whole text.
    qreal narrowest = CaptionAdvance(fm, text());
    for (qsizetype i = 1; i < words.size(); ++i)
        narrowest = qMin(narrowest, qMax(CaptionAdvance(fm, words.mid(0, i).join(u' ')),
                                         CaptionAdvance(fm, words.mid(i).join(u' '))));
    int textWidth = qCeil(narrowest) + 1;
    if (!SubCaption().isEmpty()) {
        // The sub-caption's longest word, which its two lines cannot break.
        const QFontMetrics subMetrics(SubCaptionFontOf(FLooks[int(TZqpButtonState::Normal)]));
        for (const QString& word : SubCaption().split(u' ', Qt::SkipEmptyParts))
            textWidth = qMax(textWidth, subMetrics.horizontalAdvance(word));
    }
    const bool hasIcon = !icon().isNull();
    const int width = 2 * FMargin + textWidth + (hasIcon ? iconSize().width() + FSpacing : 0);
    // Height comes from heightForWidth at that width, so the wrapped lines are counted.
    return {width, heightForWidth(width)};
}

// Only a wrapping button's height depends on its width.
bool TZqpPngButton::hasHeightForWidth() const {
    return FWrapCaption;
}

// Uses the Normal look's fonts whatever the current state.
int TZqpPngButton::heightForWidth(int width) const {
    if (!FWrapCaption)
        return QAbstractButton::heightForWidth(width);
    const auto& look = FLooks[int(TZqpButtonState::Normal)];
    const int room = TextRoomFor(width);
    return HeightFor(int(CaptionLinesFor(look, room).size()),
                     int(SubCaptionLinesFor(QFontMetrics(SubCaptionFontOf(look)), room).size()));
}

void TZqpPngButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TZqpButtonState state = State();
    const auto& look = FLooks[int(state)];
    const QRect r = rect();
    // The background is always filled in the look's colour; there is no transparent option.
    p.fillRect(r, look.Color);
    if (look.BorderWidth > 0) {
        const int w = look.BorderWidth;
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), look.BorderColor);
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), look.BorderColor);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), look.BorderColor);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), look.BorderColor);
    }

    // The icon sits at the left margin, centred vertically. The text area runs from after the icon
    // and spacing to the right margin.
    int x = FMargin;
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const QRect iconRect(x, (height() - is.height()) / 2, is.width(), is.height());
        icon().paint(&p, iconRect, Qt::AlignCenter,
                     state == TZqpButtonState::Disabled ? QIcon::Disabled : QIcon::Normal);
        x += is.width() + FSpacing;
    }
    const QRect textArea(x, 0, qMax(0, width() - FMargin - x), height());
    const QFont captionFont = CaptionFontOf(look);
    const QFont subFont = SubCaptionFontOf(look);
    const QFontMetrics captionMetrics(captionFont);
    const QFontMetrics subMetrics(subFont);
    const QStringList captionLines = CaptionLinesFor(look, textArea.width());
    const QStringList subLines = SubCaptionLinesFor(subMetrics, textArea.width());
    const bool hasSub = !subLines.isEmpty();
    const int captionHeight =
        captionMetrics.height() + int(captionLines.size() - 1) * captionMetrics.lineSpacing();
    const int blockHeight =
        captionHeight +
        (hasSub ? subMetrics.height() + int(subLines.size() - 1) * subMetrics.lineSpacing() : 0);
    // The caption and sub-caption are centred vertically as one block. Each line is drawn in its
    // own rectangle of font height, stepped by the line spacing.
    const int top = (height() - blockHeight) / 2;
    const int flags =
        int(FCaptionAlignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic;
    p.setFont(captionFont);
    p.setPen(look.CaptionColor);
    for (int i = 0; i < captionLines.size(); ++i)
        p.drawText(QRect(textArea.left(), top + i * captionMetrics.lineSpacing(), textArea.width(),
                         captionMetrics.height()),
                   flags, captionLines[i]);
    if (hasSub) {
        p.setFont(subFont);
        p.setPen(look.SubCaptionColor);
        for (int i = 0; i < subLines.size(); ++i) {
            const QRect subRect(textArea.left(), top + captionHeight + i * subMetrics.lineSpacing(),
                                textArea.width(), subMetrics.height());
            p.drawText(subRect, flags, subLines[i]);
        }
    }

    // The dotted frame appears only with focus, with the flag set and with a valid colour. The
    // inset clears the border plus 2 pixels. The extra - 1 on the right and bottom offsets the
    // one-pixel pen, which draws past the rectangle's right and bottom edges.
    if (hasFocus() && FShowFocusRect && FFocusRectColor.isValid()) {
        const int inset = qMax(1, look.BorderWidth) + 2;
        QPen pen(FFocusRectColor);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}
