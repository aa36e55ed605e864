/*
 * Lays out and paints a label whose caption and shadow caption must fit within a maximum width.
 * Every change to a text, the shadow offset, the width limit, the minimum size or the font goes
 * through TextsChanged. TextsChanged reruns Relayout to choose FPixelSize, FLines and
 * FShadowLines, then refreshes the size hint, resizes the label, repaints it and may announce a
 * new accessible name. Relayout first tries one line, then more lines balanced by ZQBalancedLines
 * over the pieces from ZQBreakPieces, shrinking the font at each line count until both texts fit.
 * sizeHint and paintEvent only read that stored layout through FittedFont, so Relayout must have
 * run before either is used.
 */
#include "ZQShadowLabel.h"

#include "ZQAccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <limits>

namespace {
// Blank pixels on every side of the text. Relayout subtracts them from the room it allows, and
// sizeHint and paintEvent add them back.
constexpr int TextMargin = 4;
// A text that cannot fit even one piece a line at the minimum size is drawn smaller still
// rather than cut; this is where that ends.
constexpr int LastResortPixelSize = 6;

bool IsOperatorSign(QChar c) {
    return QStringView(u"+-*\u00D7\u00F7/=").contains(c);
}

// Returns 0 for an empty list.
int WidestLine(const QStringList& lines, const QFontMetrics& fm) {
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}
} // namespace

// The code looks for blank, sign, blank and cuts before the sign, so each sign opens the next
// piece. Example: "12 + 3 = 15" finds blanks at 2 and 6 and gives "12", "+ 3", "= 15". The loop
// starts at 1 and stops two characters short of the end, so a sign at the very start or end is
// never a break. With no sign break it splits at blanks and drops empty runs; an empty text gives
// an empty list.
QStringList ZQBreakPieces(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 1; i + 2 < text.size(); ++i) {
        if (text.at(i) == u' ' && IsOperatorSign(text.at(i + 1)) && text.at(i + 2) == u' ') {
            pieces.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    if (!pieces.isEmpty()) {
        pieces.append(text.mid(start).trimmed());
        return pieces;
    }
    return text.split(u' ', Qt::SkipEmptyParts);
}

// lineCount is clamped to between 1 and the number of pieces. An empty list gives one empty line.
// The inner loops start at m and at m - 1 so that each of the m lines gets at least one piece.
QStringList ZQBalancedLines(const QStringList& pieces, int lineCount, const QFontMetrics& fm) {
    const int k = int(pieces.size());
    lineCount = qBound(1, lineCount, qMax(1, k));
    if (k == 0)
        return {QString()};
    auto width = [&](int from, int to) {
        return fm.horizontalAdvance(pieces.mid(from, to - from).join(u' '));
    };
    // best[m][j]: the narrowest widest line that puts the first j pieces on m lines.
    constexpr int None = std::numeric_limits<int>::max();
    // Cells left at None cannot be reached and are skipped below. from records where the last line
    // of each best layout begins.
    QList<QList<int>> best(lineCount + 1, QList<int>(k + 1, None));
    QList<QList<int>> from(lineCount + 1, QList<int>(k + 1, 0));
    best[0][0] = 0;
    for (int m = 1; m <= lineCount; ++m)
        for (int j = m; j <= k; ++j)
            for (int i = m - 1; i < j; ++i) {
                if (best[m - 1][i] == None)
                    continue;
                // This is the widest line when line m takes pieces i to j - 1 after the best
                // layout of the first i pieces on m - 1 lines. Because the test is a strict
                // less-than, the earliest i wins a tie.
                const int widest = qMax(best[m - 1][i], width(i, j));
                if (widest < best[m][j]) {
                    best[m][j] = widest;
                    from[m][j] = i;
                }
            }
    QStringList lines;
    // Walks back from all k pieces on lineCount lines. Each step follows from to the start of that
    // line, prepends the line, and continues with the pieces before it.
    for (int m = lineCount, j = k; m > 0; --m) {
        const int i = from[m][j];
        lines.prepend(pieces.mid(i, j - i).join(u' '));
        j = i;
    }
    return lines;
}

// Relayout runs here so that FLines and FPixelSize hold a layout before the first sizeHint or
// paint. With the translucent background, only the text and its shadow are painted.
TZQShadowLabel::TZQShadowLabel(QWidget* parent) : QWidget(parent) {
    ZQInstallAccessibleFactory();
    setAttribute(Qt::WA_TranslucentBackground);
    Relayout();
}

// Nothing is built when no accessibility client is active.
void TZQShadowLabel::NotifyNameChanged() {
    // The caption is the label's name unless the owner has named it otherwise.
    if (!accessibleName().isEmpty() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TZQShadowLabel::SetCaption(const QString& caption) {
    FCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetShadowCaption(const QString& caption) {
    FShadowCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetCaptionAndShadow(const QString& caption) {
    FCaption = caption;
    FShadowCaption = caption;
    TextsChanged();
}

void TZQShadowLabel::SetGradient(const QColor& top, const QColor& bottom) {
    FGradientTop = top;
    FGradientBottom = bottom;
    update();
}

void TZQShadowLabel::SetShadowColor(const QColor& color) {
    FShadowColor = color;
    update();
}

void TZQShadowLabel::SetShadowOffset(const QPoint& offset) {
    FShadowOffset = offset;
    TextsChanged();
}

// A negative width counts as 0, meaning no limit. An unchanged width skips the relayout.
void TZQShadowLabel::SetMaxWidth(int width) {
    width = qMax(0, width);
    if (width == FMaxWidth)
        return;
    FMaxWidth = width;
    TextsChanged();
}

// The size is kept at no less than 1 pixel.
void TZQShadowLabel::SetMinFontPixelSize(int pixels) {
    FMinPixelSize = qMax(1, pixels);
    TextsChanged();
}

// Relayout comes first so that updateGeometry and adjustSize see the new sizeHint; adjustSize then
// resizes the label to that hint.
void TZQShadowLabel::TextsChanged() {
    Relayout();
    updateGeometry();
    adjustSize();
    update();
    NotifyNameChanged();
}

// A new font changes the base pixel size and every measure, so the whole layout is redone.
void TZQShadowLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        TextsChanged();
}

// Returns the widget's font at the pixel size Relayout chose.
QFont TZQShadowLabel::FittedFont() const {
    QFont f = font();
    f.setPixelSize(FPixelSize);
    return f;
}

// Starts from one line per text at the font's own pixel size, which is the layout kept when there
// is no width limit. room also subtracts the horizontal shadow offset, since the shadow widens the
// drawn text. Example: a limit of 200 and an offset of (2, 2) give 200 - 8 - 2 = 190.
void TZQShadowLabel::Relayout() {
    const int base = QFontInfo(font()).pixelSize();
    FPixelSize = base;
    FLines = QStringList{FCaption};
    FShadowLines = QStringList{FShadowCaption};
    const int room = FMaxWidth - 2 * TextMargin - qAbs(FShadowOffset.x());
    if (FMaxWidth <= 0)
        return;
    QFont f = font();
    // Both texts must fit at one size, because they are drawn in one font. The lambda changes f as
    // it measures.
    auto fits = [&](const QStringList& lines, const QStringList& shadow, int pixels) {
        f.setPixelSize(pixels);
        const QFontMetrics fm(f);
        return qMax(WidestLine(lines, fm), WidestLine(shadow, fm)) <= room;
    };
    const QStringList pieces = ZQBreakPieces(FCaption);
    const QStringList shadowPieces = ZQBreakPieces(FShadowCaption);
    // Line counts run from 1 to the larger piece count, and at least 1.
    const int maxLines = int(qMax(qMax(pieces.size(), shadowPieces.size()), qsizetype(1)));
    // The floor never exceeds the base size, so a small widget font is never enlarged.
    const int floor = qMin(FMinPixelSize, base);
    // Fewer lines first; on each count the largest size that fits. The last resort, one piece
    // a line, may go below the floor.
    for (int n = 1; n <= maxLines; ++n) {
        // Lines are balanced with base-size metrics, even when they end up drawn smaller.
        f.setPixelSize(base);
        const QFontMetrics baseMetrics(f);
        const QStringList lines =
            n == 1 ? QStringList{FCaption} : ZQBalancedLines(pieces, n, baseMetrics);
        const QStringList shadow =
            n == 1 ? QStringList{FShadowCaption} : ZQBalancedLines(shadowPieces, n, baseMetrics);
        // Only the last count may go below the floor. Example: base 24, minimum 8 and three
        // pieces: counts 1 and 2 try 24 down to 8, and count 3 tries 24 down to 6.
        const int lowest = n == maxLines ? qMin(floor, LastResortPixelSize) : floor;
        for (int pixels = base; pixels >= lowest; --pixels) {
            if (fits(lines, shadow, pixels)) {
                FPixelSize = pixels;
                FLines = lines;
                FShadowLines = shadow;
                return;
            }
        }
    }
    // Nothing fits at all (a single piece wider than the room at the smallest size).
    FPixelSize = qMin(LastResortPixelSize, base);
    // The most lines at the last-resort size are kept even though the widest still overruns the
    // room.
    FLines = maxLines == 1 ? QStringList{FCaption}
                           : ZQBalancedLines(pieces, maxLines, QFontMetrics(FittedFont()));
    FShadowLines = maxLines == 1
                       ? QStringList{FShadowCaption}
                       : ZQBalancedLines(shadowPieces, maxLines, QFontMetrics(FittedFont()));
}

// Height is one line's height plus the line spacing for each further line. Width is the wider of
// caption and shadow, since both share one font. The absolute shadow offsets are added because the
// shadow extends the drawing in either direction.
QSize TZQShadowLabel::sizeHint() const {
    const QFontMetrics fm(FittedFont());
    const int textWidth = qMax(WidestLine(FLines, fm), WidestLine(FShadowLines, fm));
    const int lines = int(qMax(FLines.size(), FShadowLines.size()));
    const int textHeight = fm.height() + (lines - 1) * fm.lineSpacing();
    return {textWidth + 2 * TextMargin + qAbs(FShadowOffset.x()),
            textHeight + 2 * TextMargin + qAbs(FShadowOffset.y())};
}

void TZQShadowLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = FittedFont();
    const QFontMetrics fm(f);
    // Uses the label's actual width rather than FMaxWidth, so lines centre in the label as it is
    // laid out.
    const int room = width() - 2 * TextMargin - qAbs(FShadowOffset.x());
    // The text sits at the top left when the shadow falls right and down, and the other way.
    const QPoint origin(TextMargin + qMax(0, -FShadowOffset.x()),
                        TextMargin + qMax(0, -FShadowOffset.y()) + fm.ascent());
    // x centres each line within room. origin is the first line's baseline, and each later line
    // steps down by the line spacing.
    auto lineAt = [&](const QString& line, int index) {
        const int x = (room - fm.horizontalAdvance(line)) / 2;
        return origin + QPoint(x, index * fm.lineSpacing());
    };
    // All shadow lines go into one path, filled once in a flat colour before the text so the text
    // lies on top.
    QPainterPath shadow;
    for (int i = 0; i < FShadowLines.size(); ++i)
        shadow.addText(lineAt(FShadowLines[i], i) + FShadowOffset, f, FShadowLines[i]);
    p.fillPath(shadow, FShadowColor);

    for (int i = 0; i < FLines.size(); ++i) {
        QPainterPath text;
        const QPoint at = lineAt(FLines[i], i);
        text.addText(at, f, FLines[i]);
        // The gradient runs from the top of each line's ascent to the bottom of its descent, so
        // every line gets the full colour run rather than one band of it.
        QLinearGradient gradient(0, at.y() - fm.ascent(), 0, at.y() + fm.descent());
        gradient.setColorAt(0, FGradientTop);
        gradient.setColorAt(1, FGradientBottom);
        p.fillPath(text, gradient);
    }
}
