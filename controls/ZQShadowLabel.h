#pragma once

#include <QStringList>
#include <QWidget>

// A large label whose text is filled with a vertical gradient and drawn over a drop shadow.
// The shadow has its own text, normally the same; the label's size follows its texts.
// With a maximum width the label never grows wider: a text that does not fit is drawn smaller,
// down to the minimum pixel size, and below that broken onto more lines (before an operator
// sign when the text has one, else between words), each line centred.
class TZQShadowLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQShadowLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QString ShadowCaption() const { return FShadowCaption; }
    void SetShadowCaption(const QString& caption);
    // The text and its shadow together, as the window always sets them.
    void SetCaptionAndShadow(const QString& caption);

    QColor GradientTop() const { return FGradientTop; }
    QColor GradientBottom() const { return FGradientBottom; }
    void SetGradient(const QColor& top, const QColor& bottom);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor& color);
    QPoint ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(const QPoint& offset);

    // 0: no limit.
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int width);
    // The smallest pixel size a text is shrunk to before it is broken onto another line.
    int MinFontPixelSize() const { return FMinPixelSize; }
    void SetMinFontPixelSize(int pixels);
    // The caption as laid out, and the pixel size its lines are drawn in.
    QStringList Lines() const { return FLines; }
    int FittedPixelSize() const { return FPixelSize; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TextsChanged();
    void NotifyNameChanged();
    void Relayout();
    QFont FittedFont() const;

    QString FCaption;
    QString FShadowCaption;
    QColor FGradientTop{0x40, 0x40, 0x40};
    QColor FGradientBottom{Qt::black};
    QColor FShadowColor{0xB0, 0xB0, 0xB0};
    QPoint FShadowOffset{2, 2};
    int FMaxWidth = 0;
    int FMinPixelSize = 8;
    QStringList FLines;
    QStringList FShadowLines;
    int FPixelSize = 0;
};

// The places where a text may be broken: before each operator sign that stands between blanks
// (" + ", " - ", " * ", " × ", " ÷ ", " / ", " = "), or, when it has none, at each blank.
// Returns the pieces; joined with blanks after trimming they give the text again.
QStringList ZQBreakPieces(const QString& text);
// Breaks pieces into the given number of lines so that the widest line is as narrow as it can
// be; each line is its pieces joined by a blank.
QStringList ZQBalancedLines(const QStringList& pieces, int lineCount, const QFontMetrics& fm);
