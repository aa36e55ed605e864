#include "MasteryChart.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor kBackground(0x5A, 0x5A, 0x5A);
const QColor kText(0xE5, 0xE5, 0xE5);
const QColor kAxisText(0xC8, 0xC8, 0xC8);
const QColor kGridLine(0x5A, 0x5A, 0x5A);
const QColor kPlot(0x4D, 0x4D, 0x4D);
constexpr int kLegendHeight = 20;
constexpr int kMaxCell = 26;
// Answers the pointer lists, newest first.
constexpr qsizetype kTipAnswers = RecentFactAnswers;

QColor StateColor(TFactState s) {
    return QColor(QLatin1StringView(FactStateColor(s)));
}

const TFactState kLegendOrder[] = {TFactState::Mastered, TFactState::Slow, TFactState::Weak,
                                   TFactState::New};

QString Grouped(qint64 v) {
    return IntToStrGrouped64(v, u' ');
}

} // namespace

TMasteryChart::TMasteryChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(180, 120);
    FTexts.States = {QStringLiteral("New"), QStringLiteral("Weak"),
                     QStringLiteral("Known but slow"), QStringLiteral("Mastered")};
}

QSize TMasteryChart::sizeHint() const {
    return {260, 240};
}

void TMasteryChart::SetMap(std::optional<TMasteryMap> map) {
    FMap = std::move(map);
    FCells = FMap ? CellsOf(FMap->Setup) : QList<TMasteryCell>();
    FRows = FMap && FMap->Setup.Small() ? FMap->Setup.First.Values() : QList<qint64>();
    FCols = FMap && FMap->Setup.Small() ? FMap->Setup.Second.Values() : QList<qint64>();
    update();
}

void TMasteryChart::SetTexts(const TTexts& texts) {
    FTexts = texts;
    update();
}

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
    const int h = height() - labelH - kLegendHeight * 2 - 6;
    g.Cell = std::clamp(std::min(w / g.Cols, h / g.Rows), 3, kMaxCell);
    g.Grid = QRect(labelW, labelH, g.Cell * g.Cols, g.Cell * g.Rows);
    return g;
}

QRect TMasteryChart::CellRect(int index) const {
    const TGeometry g = Geometry();
    if (g.Cell == 0 || index < 0 || index >= FCells.size())
        return {};
    const bool halves = FMap->Setup.Rule == TFactRule::AdditionSubtraction;
    const int pair = halves ? index / 2 : index;
    const int row = pair / g.Cols;
    const int col = pair % g.Cols;
    QRect r(g.Grid.left() + col * g.Cell, g.Grid.top() + row * g.Cell, g.Cell, g.Cell);
    if (halves) {
        const int half = g.Cell / 2;
        r = index % 2 == 0 ? QRect(r.left(), r.top(), half, g.Cell)
                           : QRect(r.left() + half, r.top(), g.Cell - half, g.Cell);
    }
    return r;
}

int TMasteryChart::CellAt(const QPoint& pos) const {
    const TGeometry g = Geometry();
    if (g.Cell == 0 || !g.Grid.contains(pos))
        return -1;
    const int col = (pos.x() - g.Grid.left()) / g.Cell;
    const int row = (pos.y() - g.Grid.top()) / g.Cell;
    const int pair = row * g.Cols + col;
    if (FMap->Setup.Rule != TFactRule::AdditionSubtraction)
        return pair < FCells.size() ? pair : -1;
    const int index = pair * 2 + ((pos.x() - g.Grid.left()) % g.Cell >= g.Cell / 2 ? 1 : 0);
    return index < FCells.size() ? index : -1;
}

QString TMasteryChart::CellToolTip(int index) const {
    if (!FMap || index < 0 || index >= FCells.size())
        return {};
    const TMasteryCell& c = FCells.at(index);
    const std::optional<TNumoraExpression> e = ExpressionOfCell(FMap->Setup, c);
    QString tip =
        (e ? e->Expression : Grouped(c.First) + QStringLiteral(", ") + Grouped(c.Second)) +
        QStringLiteral(" — ") + FTexts.States[int(FMap->StateOf(c.Fact))];
    const TFactRecord* record = FMap->RecordOf(c.Fact);
    if (!record)
        return tip + u'\n' + FTexts.NotAsked;
    const QLocale locale;
    for (int i = int(record->Answers.size()) - 1, n = 0; i >= 0 && n < kTipAnswers; --i, ++n) {
        const TFactAnswer& a = record->Answers.at(i);
        // The day and time as the test wrote them: the user's own clock at the time.
        const QDateTime when = a.When;
        QString line = locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
                       locale.toString(when.time(), QStringLiteral("HH:mm")) +
                       QStringLiteral("   ") +
                       (!a.Answered ? FTexts.NotAnswered
                        : a.Right   ? FTexts.Right
                                    : FTexts.Wrong);
        if (const std::optional<qint64> ms = a.JudgedMs())
            line += QStringLiteral("   ") + locale.toString(double(*ms) / 1000.0, 'f', 1) +
                    QStringLiteral(" s");
        tip += u'\n' + line;
    }
    return tip;
}

bool TMasteryChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = CellAt(help->pos());
        if (cell >= 0)
            QToolTip::showText(help->globalPos(), CellToolTip(cell), this, CellRect(cell));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

int TMasteryChart::PaintLegend(QPainter& p, int top) {
    const QFontMetrics fm(font());
    int x = 4;
    int y = top;
    for (const TFactState s : kLegendOrder) {
        const QString text =
            FTexts.States[int(s)] + QStringLiteral(": ") + Grouped(FMap->Counts[int(s)]);
        const int w = 16 + fm.horizontalAdvance(text) + 12;
        if (x > 4 && x + w > width()) {
            x = 4;
            y += kLegendHeight;
        }
        p.fillRect(QRect(x, y + (kLegendHeight - 11) / 2, 11, 11), StateColor(s));
        p.setPen(kText);
        p.drawText(QRect(x + 16, y, w, kLegendHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += w;
    }
    return y + kLegendHeight;
}

void TMasteryChart::PaintGrid(QPainter& p, const TGeometry& g) {
    const QFontMetrics fm(font());
    p.setPen(kAxisText);
    // Labels only where they fit; every one when the cells are wide enough.
    const int colStep =
        std::max(1, (fm.horizontalAdvance(Grouped(FCols.constLast())) + 4) / g.Cell + 1);
    for (int c = 0; c < g.Cols; c += colStep)
        p.drawText(QRect(g.Grid.left() + c * g.Cell - 10, 0, g.Cell + 20, g.Grid.top()),
                   Qt::AlignCenter, Grouped(FCols.at(c)));
    const int rowStep = std::max(1, fm.height() / g.Cell + (fm.height() % g.Cell ? 1 : 0));
    for (int r = 0; r < g.Rows; r += rowStep)
        p.drawText(QRect(0, g.Grid.top() + r * g.Cell - 4, g.Grid.left() - 4, g.Cell + 8),
                   Qt::AlignRight | Qt::AlignVCenter, Grouped(FRows.at(r)));
    for (int i = 0; i < FCells.size(); ++i)
        p.fillRect(CellRect(i), StateColor(FMap->StateOf(FCells.at(i).Fact)));
    // Thin lines between cells once they are large enough to carry them.
    if (g.Cell >= 6) {
        p.setPen(kGridLine);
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
    int y = PaintLegend(p, 0) + 4;
    const int labelW = 110;
    const int rowH = fm.height() + 4;
    for (const TSizeClassCounts& c : FMap->Classes) {
        if (y + rowH > height() - 56 - fm.height() - 8)
            break;
        p.setPen(kText);
        p.drawText(QRect(4, y, labelW - 8, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   SizeClassText(FTexts.Digits, c.Class));
        qint64 total = 0;
        for (const qint64 n : c.Counts)
            total += n;
        const QRect bar(labelW, y + 2, width() - labelW - 6, rowH - 4);
        double x = bar.left();
        for (const TFactState s : kLegendOrder) {
            const double w = total > 0 ? bar.width() * double(c.Counts[int(s)]) / double(total) : 0;
            p.fillRect(QRectF(x, bar.top(), w, bar.height()), StateColor(s));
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
    p.setPen(kText);
    p.drawText(QRect(4, plot.top() - fm.height() - 2, width() - 8, fm.height()),
               Qt::AlignLeft | Qt::AlignVCenter, FTexts.OverTime);
    p.fillRect(plot, kPlot);
    const QList<TMasteredShare>& share = FMap->MasteredOverTime;
    if (share.isEmpty())
        return;
    const qint64 days = std::max<qint64>(1, share.constFirst().Day.daysTo(share.constLast().Day));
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
    p.setPen(kAxisText);
    p.drawText(plot.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop,
               QLocale().toString(top * 100, 'f', 1) + u'%');
}

void TMasteryChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    if (!FMap) {
        p.setPen(kText);
        p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, FTexts.Empty);
        return;
    }
    if (FMap->Setup.Small())
        PaintGrid(p, Geometry());
    else
        PaintClasses(p);
}
