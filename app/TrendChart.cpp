#include "TrendChart.h"

#include "Looks.h"

#include "UiLocale.h"
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kGridSteps = 4;
constexpr int kMarginLeft = 46;
constexpr int kMarginRight = 52;
constexpr int kMarginTop = 26;
constexpr int kMarginBottom = 24;
// A legend entry: its colour mark with the room after it, and the gap to the next entry.
constexpr int kLegendMark = 18;
constexpr int kLegendGap = 16;
// Between the plot and an axis text beside it, and between texts above one another.
constexpr int kAxisGap = 6;
constexpr int kTextGap = 2;
// The legend keeps this far from the chart's edges where it has a band of its own.
constexpr int kEdge = 4;
// Each text's rectangle is as wide as it measures: a glyph reaching past it is not cut.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;

// A line through many more points than the plot has pixel columns is drawn as what it looks
// like: per column one bar from its lowest to its highest point, reaching back to where the
// line left the column before, so that the bars join. Far cheaper than stroking every point.
void DrawDenseLine(QPainter& p, const QPolygonF& line, const QColor& color) {
    if (line.isEmpty())
        return;
    int column = int(std::floor(line.first().x()));
    double low = line.first().y();
    double high = low;
    double last = low;
    const auto bar = [&] { p.fillRect(QRectF(column - 1, low - 1, 2, high - low + 2), color); };
    for (const QPointF& pt : line) {
        const int c = int(std::floor(pt.x()));
        if (c != column) {
            bar();
            column = c;
            low = high = last; // joined to the column before
        }
        low = std::min(low, pt.y());
        high = std::max(high, pt.y());
        last = pt.y();
    }
    bar();
}

QString SecondsText(double seconds) {
    return SecondsUnitText(UiLocale().toString(seconds, 'f', seconds < 10 ? 2 : 1));
}

QString PercentText(double share) {
    return UiLocale().toString(share * 100, 'f', 1) + u'%';
}

} // namespace

const QColor TTrendChart::ShareColor = Rgb(kDefaultLook.Progress.Trend.Share);
const QColor TTrendChart::MedianColor = Rgb(kDefaultLook.Progress.Trend.Median);

double NiceAxisMax(double value) {
    if (!(value > 0))
        return 1.0;
    for (double decade = 0.01;; decade *= 10)
        for (const double m : {1.0, 2.0, 2.5, 5.0})
            if (kGridSteps * m * decade >= value * (1 - 1e-12))
                return kGridSteps * m * decade;
}

void TTrendChart::SetLook(const TTrendLook& look) {
    FLook = look;
    update();
}

TTrendChart::TTrendChart(QWidget* parent) : QWidget(parent), FLook(kDefaultLook.Progress.Trend) {
    setMouseTracking(true);
    setMinimumSize(240, 140);
}

void TTrendChart::SetEntries(const QList<THistoryEntry>& entries) {
    FEntries = entries;
    double top = 0;
    for (const THistoryEntry& e : FEntries)
        if (e.MedianMs)
            top = std::max(top, *e.MedianMs / 1000.0);
    FMedianAxisMax = NiceAxisMax(top);
    FHover = -1;
    update();
}

void TTrendChart::SetTexts(const QString& shareRight, const QString& medianTime,
                           const QString& empty) {
    FShareText = shareRight;
    FMedianText = medianTime;
    FEmptyText = empty;
    update();
}

QString TTrendChart::RightAxisText(int step) const {
    const double part = 1.0 - double(step) / kGridSteps;
    return SecondsUnitText(UiLocale().toString(part * FMedianAxisMax, 'g', 3));
}

TTrendChart::TPlace TTrendChart::Place() const {
    const QFontMetrics fm(font());
    const int h = fm.height();
    // The axis texts stand centred on their grid lines, so half a line of each reaches above
    // the top of the plot and below its foot; the dates go under the lowest of them.
    int widestRight = fm.horizontalAdvance(SecondsUnitText(QStringLiteral("0.000")));
    for (int i = 0; i <= kGridSteps; ++i)
        widestRight = std::max(widestRight, fm.horizontalAdvance(RightAxisText(i)));
    const int left =
        std::max(kMarginLeft, fm.horizontalAdvance(QStringLiteral("100%")) + kAxisGap + 2);
    const int right = std::max(kMarginRight, widestRight + kAxisGap + 2);
    const int bottom = std::max(kMarginBottom, (h - h / 2) + kTextGap + h + 2);

    // The legend measured unrounded, as it is drawn and cut short.
    const QFontMetricsF legendMetrics(font());
    const auto legendWidth = [&](const QString& text) {
        return qCeil(legendMetrics.horizontalAdvance(text));
    };
    const QString texts[] = {FShareText, FMedianText};
    const int entries[] = {kLegendMark + legendWidth(texts[0]),
                           kLegendMark + legendWidth(texts[1])};
    const int oneLine = entries[0] + kLegendGap + entries[1];
    int top = 0;
    int lines = 1;
    int legendLeft = left;
    int firstLine = 0; // the middle of the legend's first line
    if (left + oneLine <= width() - right) {
        // Over the plot, where no axis text stands beside it.
        top = std::max(kMarginTop, h + 8);
        firstLine = top / 2;
    } else {
        // Wider than the plot: a band of its own above the top axis texts, on two lines where
        // one does not hold it.
        lines = kEdge + oneLine <= width() - kEdge ? 1 : 2;
        legendLeft =
            lines == 1 ? std::max(kEdge, std::min(left, width() - kEdge - oneLine)) : kEdge;
        top = std::max(kMarginTop, kEdge + lines * h + kTextGap + h / 2 + 1);
        firstLine = kEdge + h / 2;
    }
    TPlace place;
    place.Plot = rect().marginsRemoved({left, top, right, bottom});
    int x = legendLeft;
    int cy = firstLine;
    for (int i = 0; i < 2; ++i) {
        place.LegendMarks.append(QRect(x, cy - 2, 14, 4));
        const int room = std::max(0, width() - kEdge - x - kLegendMark);
        const QString text = legendWidth(texts[i]) <= room
                                 ? texts[i]
                                 : legendMetrics.elidedText(texts[i], Qt::ElideRight, room);
        place.Legend.append({QRect(x + kLegendMark, cy - h / 2, legendWidth(text), h), text});
        if (lines == 2) {
            cy += h;
        } else {
            x += entries[i] + kLegendGap;
        }
    }
    const QRect& plot = place.Plot;
    for (int i = 0; i <= kGridSteps; ++i) {
        const int y = plot.top() + plot.height() * i / kGridSteps;
        const QString share = QString::number(100 - 100 * i / kGridSteps) + u'%';
        const int shareWidth = fm.horizontalAdvance(share);
        place.Axes.append(
            {QRect(plot.left() - kAxisGap - shareWidth, y - h / 2, shareWidth, h), share});
        const QString seconds = RightAxisText(i);
        place.Axes.append(
            {QRect(plot.right() + kAxisGap, y - h / 2, fm.horizontalAdvance(seconds), h), seconds});
    }
    return place;
}

QList<TTrendChart::TText> TTrendChart::Dates(const QRect& plot) const {
    // The first, the last and a few between that do not overlap.
    const QFontMetrics fm(font());
    const int h = fm.height();
    const int top = plot.top() + plot.height() + (h - h / 2) + kTextGap;
    const QLocale locale = UiLocale();
    QList<TText> dates;
    int lastRight = std::numeric_limits<int>::min();
    const int labels = std::min<int>(int(FEntries.size()), std::max(2, plot.width() / 90));
    for (int k = 0; k < labels; ++k) {
        const int index =
            labels == 1 ? 0 : int(std::lround(double(k) * (FEntries.size() - 1) / (labels - 1)));
        const QString text = locale.toString(FEntries.at(index).Test.StartedAt.toLocalTime().date(),
                                             QLocale::ShortFormat);
        const int w = fm.horizontalAdvance(text);
        int x = int(X(plot, index)) - w / 2;
        x = std::clamp(x, 0, width() - w);
        if (x <= lastRight + 8)
            continue;
        dates.append({QRect(x, top, w, h), text});
        lastRight = x + w;
    }
    return dates;
}

QRect TTrendChart::PlotRect() const {
    return Place().Plot;
}

QList<QRect> TTrendChart::TextRects() const {
    const TPlace place = Place();
    QList<QRect> rects;
    for (const QList<TText>* texts : {&place.Legend, &place.Axes})
        for (const TText& t : *texts)
            rects.append(t.Rect);
    for (const TText& t : Dates(place.Plot))
        rects.append(t.Rect);
    return rects;
}

double TTrendChart::X(const QRect& plot, int index) const {
    if (FEntries.size() < 2)
        return plot.left() + plot.width() / 2.0;
    return plot.left() + double(plot.width()) * index / double(FEntries.size() - 1);
}

QPointF TTrendChart::SharePoint(const QRect& plot, int index) const {
    const double share = ShareRight(FEntries.at(index).Test);
    return {X(plot, index), plot.top() + (1.0 - share) * plot.height()};
}

std::optional<QPointF> TTrendChart::MedianPoint(const QRect& plot, int index) const {
    const std::optional<double>& median = FEntries.at(index).MedianMs;
    if (!median)
        return std::nullopt;
    const double part = std::min(1.0, *median / 1000.0 / FMedianAxisMax);
    return QPointF(X(plot, index), plot.top() + (1.0 - part) * plot.height());
}

QPointF TTrendChart::SharePoint(int index) const {
    return SharePoint(PlotRect(), index);
}

std::optional<QPointF> TTrendChart::MedianPoint(int index) const {
    return MedianPoint(PlotRect(), index);
}

QString TTrendChart::HoverText() const {
    if (FHover < 0 || FHover >= FEntries.size())
        return {};
    const THistoryEntry& e = FEntries.at(FHover);
    QString text = UiLocale().toString(e.Test.StartedAt.toLocalTime(), QLocale::ShortFormat) +
                   u'\n' + FShareText + QStringLiteral(": ") + PercentText(ShareRight(e.Test));
    text += u'\n' + FMedianText + QStringLiteral(": ") +
            (e.MedianMs ? SecondsText(*e.MedianMs / 1000.0) : QStringLiteral("–"));
    return text;
}

void TTrendChart::SetHover(int index) {
    if (index == FHover)
        return;
    FHover = index;
    update();
}

void TTrendChart::mouseMoveEvent(QMouseEvent* event) {
    const QRect plot = PlotRect();
    if (FEntries.isEmpty() || !plot.adjusted(-8, -8, 8, 8).contains(event->position().toPoint())) {
        SetHover(-1);
        return;
    }
    int nearest = 0;
    if (FEntries.size() > 1) {
        const double step = double(plot.width()) / double(FEntries.size() - 1);
        nearest = int(std::lround((event->position().x() - plot.left()) / step));
        nearest = std::clamp(nearest, 0, int(FEntries.size()) - 1);
    }
    SetHover(nearest);
}

void TTrendChart::leaveEvent(QEvent* event) {
    SetHover(-1);
    QWidget::leaveEvent(event);
}

void TTrendChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor background = Rgb(FLook.Background);
    const QColor plotColor = Rgb(FLook.Plot);
    const QColor gridColor = Rgb(FLook.Grid);
    const QColor axisText = Rgb(FLook.AxisText);
    const QColor share = Rgb(FLook.Share);
    const QColor median = Rgb(FLook.Median);
    p.fillRect(rect(), background);
    const TPlace place = Place();
    const QRect& plot = place.Plot;
    p.fillRect(plot, plotColor);
    const QFontMetrics fm(font());

    // Grid lines with the share on the left and the seconds on the right of each.
    for (int i = 0; i <= kGridSteps; ++i) {
        const int y = plot.top() + plot.height() * i / kGridSteps;
        p.setPen(gridColor);
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    p.setPen(axisText);
    for (const TText& t : place.Axes)
        p.drawText(t.Rect, kTextFlags, t.Text);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    p.drawLine(plot.topRight(), plot.bottomRight());

    const QColor legendColors[] = {share, median};
    for (int i = 0; i < place.Legend.size(); ++i) {
        p.fillRect(place.LegendMarks.at(i), legendColors[i]);
        p.setPen(axisText);
        p.drawText(place.Legend.at(i).Rect, kTextFlags, place.Legend.at(i).Text);
    }

    if (FEntries.isEmpty()) {
        p.setPen(axisText);
        p.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, FEmptyText);
        return;
    }

    for (const TText& t : Dates(plot))
        p.drawText(t.Rect, kTextFlags, t.Text);

    const bool dense = FEntries.size() > plot.width();
    // Smooth edges where they can be seen; a dense line is drawn by columns without them.
    p.setRenderHint(QPainter::Antialiasing, !dense);
    p.setClipRect(plot.adjusted(-4, -4, 4, 4));
    const bool dots = FEntries.size() < 2 || plot.width() / double(FEntries.size() - 1) >= 6;
    // Share right: one line through every test.
    {
        QPolygonF line;
        line.reserve(FEntries.size());
        for (int i = 0; i < FEntries.size(); ++i)
            line.append(SharePoint(plot, i));
        p.setPen(QPen(share, 2));
        if (dense)
            DrawDenseLine(p, line, share);
        else
            p.drawPolyline(line);
        if (dots) {
            p.setBrush(share);
            for (const QPointF& pt : std::as_const(line))
                p.drawEllipse(pt, 3, 3);
        }
    }
    // Median: a test without an answered expression has none and breaks the line.
    {
        p.setPen(QPen(median, 2));
        p.setBrush(Qt::NoBrush);
        QPolygonF run;
        const auto drawRun = [&] {
            if (dense)
                DrawDenseLine(p, run, median);
            else
                p.drawPolyline(run);
            run.clear();
        };
        for (int i = 0; i < FEntries.size(); ++i) {
            if (const std::optional<QPointF> pt = MedianPoint(plot, i))
                run.append(*pt);
            else if (!run.isEmpty())
                drawRun();
        }
        if (!run.isEmpty())
            drawRun();
        if (dots) {
            p.setBrush(median);
            for (int i = 0; i < FEntries.size(); ++i)
                if (const std::optional<QPointF> pt = MedianPoint(plot, i))
                    p.drawEllipse(*pt, 3, 3);
        }
    }
    p.setClipping(false);

    if (FHover < 0 || FHover >= FEntries.size())
        return;
    // The test under the pointer: its line, its points larger, its values in a box.
    const double hx = X(plot, FHover);
    p.setPen(QPen(Rgb(FLook.HoverLine), 1, Qt::DashLine));
    p.drawLine(QPointF(hx, plot.top()), QPointF(hx, plot.bottom()));
    p.setPen(QPen(plotColor, 2));
    p.setBrush(share);
    p.drawEllipse(SharePoint(plot, FHover), 5, 5);
    if (const std::optional<QPointF> pt = MedianPoint(plot, FHover)) {
        p.setBrush(median);
        p.drawEllipse(*pt, 5, 5);
    }
    const QStringList lines = HoverText().split(u'\n');
    int boxWidth = 0;
    for (const QString& line : lines)
        boxWidth = std::max(boxWidth, fm.horizontalAdvance(line));
    boxWidth += 16;
    const int boxHeight = int(lines.size()) * fm.height() + 10;
    int bx = int(hx) + 12;
    if (bx + boxWidth > plot.right())
        bx = int(hx) - 12 - boxWidth;
    bx = std::max(bx, plot.left());
    const QRect box(bx, plot.top() + 6, boxWidth, boxHeight);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Rgb(FLook.BoxBorder));
    p.setBrush(Rgb(FLook.Box));
    p.drawRect(box);
    const QColor colors[] = {Rgb(FLook.BoxText), share, median};
    for (int i = 0; i < lines.size(); ++i) {
        p.setPen(colors[std::min(i, 2)]);
        p.drawText(QPoint(box.left() + 8, box.top() + 5 + fm.ascent() + i * fm.height()),
                   lines.at(i));
    }
}
