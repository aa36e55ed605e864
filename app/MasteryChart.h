#pragma once
// The mastery map of one setup, drawn with QPainter in the window's look: a cell per pair of
// operands (first operand down, second across) coloured by the state of its fact and marked
// with it (a check mark, a wave, a cross, none for new), and a legend with the counts. The mixed
// kind shows two halves per cell, plus on the left, minus on the right. A setup too large for cells
// shows its states per size class of the operands and the share mastered over time instead. The
// pointer over a cell shows the fact's last answers.

#include "Looks.h"
#include "Mastery.h"

#include <QWidget>
#include <optional>

class TMasteryChart : public QWidget {
    Q_OBJECT
public:
    explicit TMasteryChart(QWidget* parent = nullptr);

    void SetMap(std::optional<TMasteryMap> map);
    const std::optional<TMasteryMap>& Map() const { return FMap; }

    struct TTexts {
        std::array<QString, FactStateCount> States;
        QString Empty;    // shown without a setup of two operands
        QString Digits;   // "%s × %s digits"
        QString OverTime; // heading of the share mastered over time
        QString NotAsked;
        QString Right;
        QString Wrong;
        QString NotAnswered;
        QString Seconds = QStringLiteral("%s s");
    };
    void SetTexts(const TTexts& texts);
    const TTexts& Texts() const { return FTexts; }

    // Where each cell is drawn (small setups), in the order of CellsOf.
    QRect CellRect(int index) const;
    // The cell at a point, -1 for none.
    int CellAt(const QPoint& pos) const;
    // What the pointer shows over that cell.
    QString CellToolTip(int index) const;
    // The mark drawn inside it, which tells its state without its colour (FactStateMark).
    QString CellMark(int index) const;

    void SetLook(const TMasteryLook& look);
    QColor StateColor(TFactState state) const;
    QColor MarkColor(TFactState state) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct TGeometry {
        QRect Grid;
        int Cell = 0;
        int Rows = 0;
        int Cols = 0;
    };
    TGeometry Geometry() const;
    void PaintGrid(QPainter& p, const TGeometry& g);
    void PaintClasses(QPainter& p);
    int PaintLegend(QPainter& p, int top);
    // Where each entry of the legend goes below its top, in as many rows as the width needs.
    QList<QRect> LegendPlaces() const;
    QString LegendText(TFactState state) const;

    TMasteryLook FLook;
    std::optional<TMasteryMap> FMap;
    QList<TMasteryCell> FCells;
    QList<qint64> FRows;
    QList<qint64> FCols;
    TTexts FTexts;
};
