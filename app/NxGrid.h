#pragma once
// The results grid: typed columns addressed by name (their header captions are translatable),
// a footer row, a row indicator, per-cell colouring and a per-column draw-text hook. It paints
// every part itself in colours of its own, so that it takes the window's look whatever the
// platform's style. A column is never narrower than its header text; a cell text wider than
// its column is cut short with "…" and shown whole in a tool tip.
// The table itself is made only when it is first shown or used: a window that starts with its
// results hidden does not pay for a table nobody sees yet.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QTableWidget;
class TNxGrid;

class TNxColumnHeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit TNxColumnHeader(QObject* parent) : QObject(parent) {}
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    QColor Color = QColor(0xEE, 0xEE, 0xEE);
    QColor FontColor = Qt::black;
    QFont Font;
    // What assistive technology reads instead of the caption; empty: the caption.
    QString AccessibleText;

private:
    QString FCaption;
};

class TNxColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Header READ Header)
public:
    enum TKind { ckNumber, ckText, ckCheckBox };
    TNxColumn(TNxGrid* grid, const QString& name, TKind kind);
    QObject* Header() const { return FHeader; }
    TNxColumnHeader* HeaderObj() const { return FHeader; }
    TKind Kind() const { return FKind; }
    int Index() const;
    TNxGrid* Grid() const { return FGrid; }

    // The width the column is designed with; it is widened to its header text when needed.
    void SetWidth(int width);
    int DesignWidth() const { return FDesignWidth; }
    int Width() const;
    void SetVisible(bool visible);
    void SetFooter(const QString& text);
    QString Footer() const { return FFooter; }
    Qt::Alignment Alignment = Qt::AlignCenter;
    Qt::Alignment FooterAlignment = Qt::AlignCenter;
    int Padding = 0;
    QFont Font;
    // Called with the text about to be drawn for a cell of this column; may change it.
    std::function<void(QString& text)> OnGetDrawText;

private:
    friend class TNxGrid;
    TNxGrid* FGrid;
    TNxColumnHeader* FHeader;
    TKind FKind;
    QString FFooter;
    int FDesignWidth = 100;
    bool FVisible = true;
};

// The colours of the grid's parts; cells take Color unless the colouring hook changes it.
struct TNxGridColors {
    QColor Color{Qt::white};
    QColor FontColor{Qt::black};
    QColor GridLines{0xC0, 0xC0, 0xC0};
    QColor Selection{0x30, 0x8C, 0xC6};
    QColor SelectionText{Qt::white};
    QColor Footer{0xEE, 0xEE, 0xEE};
    QColor FooterFont{Qt::black};
    QColor Indicator{0xEE, 0xEE, 0xEE};
    QColor IndicatorMark{0x60, 0x60, 0x60};
    QColor ScrollBar{0xE0, 0xE0, 0xE0};
    QColor ScrollBarHandle{0xA0, 0xA0, 0xA0};
};

class TNxGrid : public QWidget {
    Q_OBJECT
public:
    explicit TNxGrid(QWidget* parent = nullptr);

    TNxColumn* AddColumn(const QString& name, TNxColumn::TKind kind, const QString& caption);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TNxColumn* Columns(int index) const { return FColumns.at(index); }

    int RowCount() const;
    int AddRow();
    void ClearRows();
    void SetCell(int col, int row, const QVariant& value);
    QVariant Cell(int col, int row) const;
    // What assistive technology says of every cell of the row beside its text, such as its
    // verdict, which the grid shows only as a colour.
    void SetRowDescription(int row, const QString& text);
    // What assistive technology reads for a cell instead of its drawn text (a tick, say).
    void SetCellAccessibleText(int col, int row, const QString& text);
    // What assistive technology reads for a column's header instead of its caption.
    void SetHeaderAccessibleText(int col, const QString& text);
    bool IsRowSelected(int row) const;
    void SelectRow(int row);
    // The text a cell shows after the column's draw-text hook.
    QString DrawText(int col, int row) const;
    // That text as it fits the column: cut short with "…" when it is wider.
    QString ShownText(int col, int row) const;
    // The whole text when the cell shows it cut short, else empty.
    QString CellToolTip(int col, int row) const;
    // The room a column has for its cell texts and for its header text.
    int TextRoom(int col) const;
    // The narrowest a column may be so that its header text shows whole.
    int HeaderTextWidth(int col) const;
    // The colour a cell is painted in, after the colouring hook.
    QColor CellColor(int col, int row) const;

    void SetRowHeight(int height);
    void SetHeaderHeight(int height);
    void SetGridFont(const QFont& font);
    // Its fonts, rows, header and footer at percent of their design, which it keeps from the
    // first call.
    void SetTextScale(int percent);
    // The table, made now if it was not yet.
    QTableWidget* Table() const;
    bool HasTable() const { return FTable != nullptr; }
    // The name assistive technology gives the table.
    void SetTableAccessibleName(const QString& name);
    QWidget* Footer() const { return FFooter; }
    const TNxGridColors& Colors() const { return FColors; }
    void SetColors(const TNxGridColors& colors);

    // Cell colouring: column, row, changeable cell and grid-line colours, whether selected.
    std::function<void(int col, int row, QColor& cellColor, QColor& gridColor, bool selected)>
        OnCellColoring;

    void UpdateHeaders();

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class TNxColumn;
    friend class TNxGridDelegate;
    QTableWidget* MakeTable();
    void FitColumnWidths();
    void ApplyColors();

    QTableWidget* FTable = nullptr;
    QWidget* FFooter;
    // As designed; shown at FTextScale.
    int FRowHeight = 22;
    int FHeaderHeight = 22;
    int FTextScale = 100;
    struct TDesignFonts {
        QFont Grid;
        QList<QFont> Cells;
        QList<QFont> Headers;
    };
    std::optional<TDesignFonts> FDesignFonts;
    QString FTableAccessibleName;
    QList<TNxColumn*> FColumns;
    TNxGridColors FColors;
};
