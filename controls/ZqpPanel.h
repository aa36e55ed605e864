#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <array>

// One side of a panel's border.
struct TZqpBorderSide {
    bool Visible = false;
    QColor Color{0xA0, 0xA0, 0xA0};
    int Width = 1;

    bool operator==(const TZqpBorderSide&) const = default;
};

// A flat panel: one background colour and a border that is switched on and off per side, each
// side with its own colour and width. The contents margins are the padding plus the visible
// border widths, so layouts inside never cover the border.
class TZqpSimplePanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
public:
    explicit TZqpSimplePanel(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    TZqpBorderSide Border(Qt::Edge side) const { return FBorders[SideIndex(side)]; }
    void SetBorder(Qt::Edge side, const TZqpBorderSide& border);
    // Shows the given sides in one colour and width and hides the others.
    void SetBorders(Qt::Edges sides, const QColor& color, int width = 1);

    QMargins Padding() const { return FPadding; }
    void SetPadding(const QMargins& padding);

protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintBackground(QPainter& painter) const;

private:
    static int SideIndex(Qt::Edge side);
    void UpdateMargins();

    QColor FColor{0xF0, 0xF0, 0xF0};
    std::array<TZqpBorderSide, 4> FBorders; // left, top, right, bottom
    QMargins FPadding;
};

// A flat panel that also shows a caption.
class TZqpPanel : public TZqpSimplePanel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TZqpPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& color);
    Qt::Alignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    QColor FCaptionColor{Qt::black};
    Qt::Alignment FCaptionAlignment = Qt::AlignCenter;
};
