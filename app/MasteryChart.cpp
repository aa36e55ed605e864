/*
 * Draws the mastery map of one setup and tells, as a tooltip, what the cell under the pointer
 * holds. `SetMap` stores the map and derives its cells and, for small setups only, the operand
 * values of the rows and columns. `paintEvent` then draws either the cell grid (`PaintGrid`) or,
 * for larger setups, a bar per size class plus a line of the share mastered over time
 * (`PaintClasses`). Layout is never cached: `Geometry` and `LegendPlaces` recompute it from the
 * current size, font and legend counts on every paint, hit test and tooltip. `SetMap`, `SetTexts`
 * and `SetLook` each schedule a repaint.
 */
#include "MasteryChart.h"

#include "Looks.h"

#include "UiLocale.h"
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// Smallest height of a legend row, the side of its colour square, and the largest side a grid cell
// may take.
constexpr int kLegendHeight = 20;
constexpr int kLegendSwatch = 14;
constexpr int kMaxCell = 26;
// Smaller than this, a cell has no room for its mark.
constexpr int kMinMarkCell = 8;

// The order of the legend entries and of the parts of each size-class bar; `PaintLegend` pairs the
// i-th place from `LegendPlaces` with the i-th state here.
const TFactState kLegendOrder[] = {TFactState::Mastered, TFactState::Slow, TFactState::Weak,
                                   TFactState::New};

// The number as text by `IntToStrGrouped64`, with a space as its group separator.
QString Grouped(qint64 v) {
    return IntToStrGrouped64(v, u' ');
}

} // namespace

namespace {

// The state's mark drawn as lines, as thick as the box allows and the same in any font: a check
// mark, a wave or a cross in the middle of the box.
void DrawStateMark(QPainter& p, const QRectF& box, TFactState state, const QColor& color) {
    // The mark takes 62 % of the box's shorter side. For a 14×14 legend square, size is 8.68, h
    // 4.34, and the pen max(2, 1.45) = 2. A shorter side below about 6.45 gives size < 4, and
    // nothing is drawn.
    const double size = std::min(box.width(), box.height()) * 0.62;
    if (state == TFactState::New || size < 4)
        return;
    const QPointF c = box.center();
    const double h = size / 2;
    QPainterPath path;
    switch (state) {
    case TFactState::Mastered:
        // Tick: from the left middle down to a low point left of centre, then up to the upper
        // right.
        path.moveTo(c.x() - h, c.y());
        path.lineTo(c.x() - h * 0.25, c.y() + h * 0.75);
        path.lineTo(c.x() + h, c.y() - h * 0.75);
        break;
    case TFactState::Slow:
        // Two mirrored cubic curves meeting at the centre, so the wave is point-symmetric about
        // it.
        path.moveTo(c.x() - h, c.y() + h * 0.15);
        path.cubicTo(c.x() - h * 0.5, c.y() - h * 0.7, c.x() - h * 0.1, c.y() - h * 0.2, c.x(),
                     c.y());
        path.cubicTo(c.x() + h * 0.1, c.y() + h * 0.2, c.x() + h * 0.5, c.y() + h * 0.7, c.x() + h,
                     c.y() - h * 0.15);
        break;
    case TFactState::Weak:
        // Two diagonals spanning 80 % of the half-size each way.
        path.moveTo(c.x() - h * 0.8, c.y() - h * 0.8);
        path.lineTo(c.x() + h * 0.8, c.y() + h * 0.8);
        path.moveTo(c.x() + h * 0.8, c.y() - h * 0.8);
        path.lineTo(c.x() - h * 0.8, c.y() + h * 0.8);
        break;
    case TFactState::New:
        break;
    }
    // `save`/`restore` hand the caller back its own pen, brush and antialiasing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, std::max(2.0, size / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

} // namespace

TMasteryChart::TMasteryChart(QWidget* parent)
    : QWidget(parent), FLook(kDefaultLook.Progress.Mastery) {
    setMouseTracking(true);
    setMinimumSize(180, 120);
    // English names until `SetTexts` replaces them; `LegendText` indexes them by `int(state)`, so
    // their order follows `TFactState`'s values.
    FTexts.States = {QStringLiteral("New"), QStringLiteral("Weak"),
                     QStringLiteral("Known but slow"), QStringLiteral("Mastered")};
}

QSize TMasteryChart::sizeHint() const {
    return {260, 240};
}

void TMasteryChart::SetMap(std::optional<TMasteryMap> map) {
    FMap = std::move(map);
    // Cells exist for any map, but rows and columns only for small setups. For large setups
    // `Geometry` therefore yields `Cell` 0, which makes `CellRect` empty and `CellAt` -1.
    FCells = FMap ? CellsOf(FMap->Setup) : QList<TMasteryCell>();
    FRows = FMap && FMap->Setup.Small() ? FMap->Setup.First.Values() : QList<qint64>();
    FCols = FMap && FMap->Setup.Small() ? FMap->Setup.Second.Values() : QList<qint64>();
    update();
}

void TMasteryChart::SetTexts(const TTexts& texts) {
    FTexts = texts;
    update();
}

// Gives `Cell` 0 when there are no rows or columns, which the other methods treat as "no grid".
// The row labels' width is measured on the last row value.
TMasteryChart::TGeometry TMasteryChart::Geometry() const {
    TGeometry g;
    if (FRows.isEmpty() || FCols.isEmpty())
        return g;
    const QFontMetrics fm(font());
    const int labelW = fm.horizontalAdvance(Grouped(FRows.constLast())) + 6;
    const int labelH = fm.height() + 2;
    g.Rows = int(FRows.size());
    g.Cols = int(FCols.size());
    const int w = width() - labelW - 4;
    // Room under the cells for every row of the legend.
    const int h = height() - labelH - (LegendPlaces().constLast().bottom() + 1) - 6;
    // Example: width 260 and label width 30 give w = 226, so 22 per column with 10 columns. Height
    // 240, label height 18 and one legend row of 20 give h = 196, so 19 per row with 10 rows; the
    // cell is 19. The cell is clamped to 3..26 even if 3 no longer fits.
    g.Cell = std::clamp(std::min(w / g.Cols, h / g.Rows), 3, kMaxCell);
    g.Grid = QRect(labelW, labelH, g.Cell * g.Cols, g.Cell * g.Rows);
    return g;
}

QRect TMasteryChart::CellRect(int index) const {
    const TGeometry g = Geometry();
    if (g.Cell == 0 || index < 0 || index >= FCells.size())
        return {};
    // In the mixed rule two consecutive indices share one operand pair: the even index gets the
    // left half and the odd one the right.
    const bool halves = FMap->Setup.Rule == TFactRule::AdditionSubtraction;
    const int pair = halves ? index / 2 : index;
    const int row = pair / g.Cols;
    const int col = pair % g.Cols;
    QRect r(g.Grid.left() + col * g.Cell, g.Grid.top() + row * g.Cell, g.Cell, g.Cell);
    if (halves) {
        const int half = g.Cell / 2;
        // With an odd cell the right half takes the extra pixel: for Cell 19, the left half is 9
        // wide and the right 10. Index 5 with 10 columns is pair 2, row 0, column 2, right half.
        r = index % 2 == 0 ? QRect(r.left(), r.top(), half, g.Cell)
                           : QRect(r.left() + half, r.top(), g.Cell - half, g.Cell);
    }
    return r;
}

int TMasteryChart::CellAt(const QPoint& pos) const {
    const TGeometry g = Geometry();
    // A nonzero `Cell` implies rows exist, which `SetMap` only sets together with a map, so `FMap`
    // is safe to use below.
    if (g.Cell == 0 || !g.Grid.contains(pos))
        return -1;
    const int col = (pos.x() - g.Grid.left()) / g.Cell;
    const int row = (pos.y() - g.Grid.top()) / g.Cell;
    const int pair = row * g.Cols + col;
    if (FMap->Setup.Rule != TFactRule::AdditionSubtraction)
        return pair < FCells.size() ? pair : -1;
    // Matches `CellRect`'s split: with Cell 19 an offset of 0..8 is the left half and 9..18 the
    // right.
    const int index = pair * 2 + ((pos.x() - g.Grid.left()) % g.Cell >= g.Cell / 2 ? 1 : 0);
    return index < FCells.size() ? index : -1;
}

QString TMasteryChart::CellToolTip(int index) const {
    if (!FMap || index < 0 || index >= FCells.size())
        return {};
    return FactCellText(*FMap, FCells.at(index),
                        {FTexts.States, FTexts.NotAsked, FTexts.Right, FTexts.Wrong,
                         FTexts.NotAnswered, FTexts.Seconds, UiLocale()});
}

QString TMasteryChart::CellMark(int index) const {
    if (!FMap || index < 0 || index >= FCells.size())
        return {};
    return FactStateMark(FMap->StateOf(FCells.at(index).Fact));
}

void TMasteryChart::SetLook(const TMasteryLook& look) {
    FLook = look;
    update();
}

QColor TMasteryChart::StateColor(TFactState state) const {
    return Rgb(FLook.States[std::size_t(state)]);
}

QColor TMasteryChart::MarkColor(TFactState state) const {
    return Rgb(FLook.Marks[std::size_t(state)]);
}

bool TMasteryChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Returning true also when hiding keeps `QWidget` from showing the widget's own `toolTip`
        // instead. Passing `CellRect` makes Qt hide the tip once the pointer leaves that cell.
        const int cell = CellAt(help->pos());
        if (cell >= 0)
            QToolTip::showText(help->globalPos(), CellToolTip(cell), this, CellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

QString TMasteryChart::LegendText(TFactState s) const {
    // E.g. "Mastered: 1 234". It needs a map; it is reached only from painting with a map and from
    // `Geometry` once rows exist.
    return FTexts.States[int(s)] + QStringLiteral(": ") + Grouped(FMap->Counts[int(s)]);
}

// Entries are laid out left to right from x = 4 and wrap to a new row when the next one would pass
// the widget's width. The first entry of a row never wraps, so a single entry wider than the
// widget stays on its own row.
QList<QRect> TMasteryChart::LegendPlaces() const {
    const QFontMetrics fm(font());
    QList<QRect> places;
    int x = 4;
    int y = 0;
    // A row as high as the text needs, also at a larger text size.
    const int rowHeight = std::max(kLegendHeight, fm.height() + 2);
    for (const TFactState s : kLegendOrder) {
        // Square, a 4-pixel gap, the text, and 10 pixels before the next entry.
        const int w = kLegendSwatch + 4 + fm.horizontalAdvance(LegendText(s)) + 10;
        if (x > 4 && x + w > width()) {
            x = 4;
            y += rowHeight;
        }
        places.append(QRect(x, y, w, rowHeight));
        x += w;
    }
    return places;
}

int TMasteryChart::PaintLegend(QPainter& p, int top) {
    const QList<QRect> places = LegendPlaces();
    for (qsizetype i = 0; i < places.size(); ++i) {
        const TFactState s = kLegendOrder[i];
        const QRect place = places.at(i).translated(0, top);
        // The square is centred vertically in its row.
        const QRect swatch(place.left(), place.top() + (place.height() - kLegendSwatch) / 2,
                           kLegendSwatch, kLegendSwatch);
        p.fillRect(swatch, StateColor(s));
        DrawStateMark(p, swatch, s, MarkColor(s));
        p.setPen(Rgb(FLook.Text));
        p.drawText(place.adjusted(kLegendSwatch + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   LegendText(s));
    }
    // The y just below the legend's last row, where the caller may continue drawing.
    return top + places.constLast().bottom() + 1;
}

void TMasteryChart::PaintGrid(QPainter& p, const TGeometry& g) {
    const QFontMetrics fm(font());
    p.setPen(Rgb(FLook.AxisText));
    // Labels only where they fit; every one when the cells are wide enough.
    const int colStep =
        std::max(1, (fm.horizontalAdvance(Grouped(FCols.constLast())) + 4) / g.Cell + 1);
    for (int c = 0; c < g.Cols; c += colStep)
        p.drawText(QRect(g.Grid.left() + c * g.Cell - 10, 0, g.Cell + 20, g.Grid.top()),
                   Qt::AlignCenter, Grouped(FCols.at(c)));
    // Rounds font height / cell up: height 16 with cell 19 gives 1, with cell 8 gives 2.
    const int rowStep = std::max(1, fm.height() / g.Cell + (fm.height() % g.Cell ? 1 : 0));
    for (int r = 0; r < g.Rows; r += rowStep)
        p.drawText(QRect(0, g.Grid.top() + r * g.Cell - 4, g.Grid.left() - 4, g.Cell + 8),
                   Qt::AlignRight | Qt::AlignVCenter, Grouped(FRows.at(r)));
    for (int i = 0; i < FCells.size(); ++i) {
        const QRect cell = CellRect(i);
        const TFactState state = FMap->StateOf(FCells.at(i).Fact);
        p.fillRect(cell, StateColor(state));
        // Inside the lines between cells, where there are any.
        if (std::min(cell.width(), cell.height()) >= kMinMarkCell)
            DrawStateMark(p, QRectF(cell).adjusted(1, 1, 0, 0), state, MarkColor(state));
    }
    // Thin lines between cells once they are large enough to carry them.
    if (g.Cell >= 6) {
        p.setPen(Rgb(FLook.GridLine));
        for (int c = 0; c <= g.Cols; ++c)
            p.drawLine(g.Grid.left() + c * g.Cell, g.Grid.top(), g.Grid.left() + c * g.Cell,
                       g.Grid.bottom() + 1);
        for (int r = 0; r <= g.Rows; ++r)
            p.drawLine(g.Grid.left(), g.Grid.top() + r * g.Cell, g.Grid.right() + 1,
                       g.Grid.top() + r * g.Cell);
    }
    PaintLegend(p, g.Grid.bottom() + 6);
}

void TMasteryChart::PaintClasses(QPainter& p) {
    const QFontMetrics fm(font());
    // Legend first, at the top, then a row per size class below it.
    int y = PaintLegend(p, 0) + 4;
    const int labelW = 110;
    const int rowH = fm.height() + 4;
    for (const TSizeClassCounts& c : FMap->Classes) {
        // Stops adding rows once one would reach into the room kept for the heading and the plot
        // at the bottom.
        if (y + rowH > height() - 56 - fm.height() - 8)
            break;
        p.setPen(Rgb(FLook.Text));
        p.drawText(QRect(4, y, labelW - 8, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   SizeClassText(FTexts.Digits, c.Class));
        qint64 total = 0;
        for (const qint64 n : c.Counts)
            total += n;
        const QRect bar(labelW, y + 2, width() - labelW - 6, rowH - 4);
        double x = bar.left();
        for (const TFactState s : kLegendOrder) {
            // Each state's part is its share of the class's total, in legend order. A class with
            // no facts gets an empty bar, since `total` 0 gives every part width 0.
            const double w = total > 0 ? bar.width() * double(c.Counts[int(s)]) / double(total) : 0;
            const QRectF part(x, bar.top(), w, bar.height());
            p.fillRect(part, StateColor(s));
            if (w >= kMinMarkCell)
                DrawStateMark(p, part, s, MarkColor(s));
            x += w;
        }
        y += rowH;
    }
    // The share mastered over time, 0..100 % from the first day with answers to the last, under
    // its heading across the whole width.
    const int plotTop = std::max(y + fm.height() + 8, height() - 56);
    const QRect plot(4, plotTop, width() - 10, height() - plotTop - 2);
    if (plot.height() < 16)
        return;
    p.setPen(Rgb(FLook.Text));
    p.drawText(QRect(4, plot.top() - fm.height() - 2, width() - 8, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, FTexts.OverTime);
    p.fillRect(plot, Rgb(FLook.Plot));
    const QList<TMasteredShare>& share = FMap->MasteredOverTime;
    if (share.isEmpty())
        return;
    // Days span at least 1, so a history of a single day does not divide by zero; all its points
    // then sit at the left edge.
    const qint64 days = std::max<qint64>(1, share.constFirst().Day.daysTo(share.constLast().Day));
    // The vertical scale runs to the highest share (at least 0.01), not to 1. The label drawn at
    // the top gives that value: a highest share of 0.42 reads "42.0%".
    double top = 0.01;
    for (const TMasteredShare& s : share)
        top = std::max(top, s.Share);
    QPolygonF line;
    for (const TMasteredShare& s : share)
        line << QPointF(plot.left() + plot.width() * double(share.constFirst().Day.daysTo(s.Day)) /
                                          double(days),
                        plot.bottom() - plot.height() * s.Share / top);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(StateColor(TFactState::Mastered), 2));
    p.drawPolyline(line);
    p.setPen(Rgb(FLook.AxisText));
    p.drawText(plot.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
               UiLocale().toString(top * 100, 'f', 1) + u'%');
}

void TMasteryChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Rgb(FLook.Background));
    // Without a map only the `Empty` text is shown, wrapped and centred.
    if (!FMap) {
        p.setPen(Rgb(FLook.Text));
        p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, FTexts.Empty);
        return;
    }
    if (FMap->Setup.Small())
        PaintGrid(p, Geometry());
    else
        PaintClasses(p);
}
