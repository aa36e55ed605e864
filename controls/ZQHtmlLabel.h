#pragma once

#include <QFont>
#include <QLabel>
#include <QObject>

// A label that renders a small HTML subset (paragraphs with alignment, font colours) with its
// text vertically centred on an opaque background of its own colour.
class TZQHtmlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZQHtmlLabel(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    QString Caption() const { return text(); }
    void SetCaption(const QString& html) { setText(html); }

private:
    QColor FColor{Qt::white};
};

// The dark hint window of the program: makes every tool tip of the application use these
// colours and font. Apply() after the application style is set, because it wraps that style.
class TZqpHtmlHint : public QObject {
    Q_OBJECT
public:
    explicit TZqpHtmlHint(QObject* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color) { FColor = color; }
    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor& color) { FTextColor = color; }
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& color) { FBorderColor = color; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont& font) { FFont = font; }

    void Apply();

private:
    QColor FColor{0x3B, 0x3B, 0x3B};
    QColor FTextColor{0xD3, 0xD3, 0xD3};
    QColor FBorderColor{0x31, 0x31, 0x31};
    QFont FFont;
};
