#pragma once
// The trend of one setup: share right and median time per answer of each test, oldest on the
// left, drawn with QPainter in the dark look. Both series share the grid: share right on the
// left axis (0..100 %), the median in seconds on the right. The pointer picks the nearest test
// and its values are shown beside it.

#include "HistoryRecords.h"
#include "Looks.h"

#include <QWidget>
#include <optional>

class TTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TTrendChart(QWidget* parent = nullptr);

    // The tests of one setup, oldest first.
    void SetEntries(const QList<THistoryEntry>& entries);
    const QList<THistoryEntry>& Entries() const { return FEntries; }
    // Legend and pointer texts, and what is shown while there is nothing to draw.
    void SetTexts(const QString& shareRight, const QString& medianTime, const QString& empty);

    // The test under the pointer, -1 for none, and the text shown for it.
    int HoverIndex() const { return FHover; }
    QString HoverText() const;

    // The geometry the chart draws with; tests look at the pixels there.
    QRect PlotRect() const;
    // Where each text is drawn, as wide as it measures: the legend's two, the axes', then the
    // dates'. No two of them overlap.
    QList<QRect> TextRects() const;
    QPointF SharePoint(int index) const;
    std::optional<QPointF> MedianPoint(int index) const;
    // The value of the top grid line of the right axis, in seconds.
    double MedianAxisMax() const { return FMedianAxisMax; }

    void SetLook(const TTrendLook& look);
    // The series' colours in the dark look.
    static const QColor ShareColor;
    static const QColor MedianColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TText {
        QRect Rect;
        QString Text;
    };
    // Where the plot and every text around it go at the chart's size, font and texts.
    struct TPlace {
        QRect Plot;
        QList<QRect> LegendMarks;
        QList<TText> Legend;
        QList<TText> Axes;
    };
    TPlace Place() const;
    // The dates under the plot that have room.
    QList<TText> Dates(const QRect& plot) const;
    QString RightAxisText(int step) const;
    double X(const QRect& plot, int index) const;
    QPointF SharePoint(const QRect& plot, int index) const;
    std::optional<QPointF> MedianPoint(const QRect& plot, int index) const;
    void SetHover(int index);

    TTrendLook FLook;
    QList<THistoryEntry> FEntries;
    QString FShareText = QStringLiteral("Right");
    QString FMedianText = QStringLiteral("Median time");
    QString FEmptyText;
    double FMedianAxisMax = 1.0;
    int FHover = -1;
};

// The smallest round top for a seconds axis of four steps that holds the value: 3.1 gives 4,
// 7.3 gives 8, 13 gives 20.
double NiceAxisMax(double value);
