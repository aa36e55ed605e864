/*
 * Builds a grid widget over a QTableWidget that it creates only on first show or first need, and
 * paints cells, headers, row indicator and footer itself in TNxGridColors. Settings made before
 * the table exists are kept in the grid and its columns: columns, visibility, heights, scale,
 * accessible names and colours. MakeTable applies them all at once, and after that each setter
 * also pushes its value into the table. The delegate and header view ask the grid for colours,
 * fonts and elided text at each paint, and the footer follows the header's section geometry and
 * scroll. FitColumnWidths recomputes all column widths together from design width, text scale and
 * header text.
 */
#include "NxGrid.h"

#include "TextScale.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
// Room on each side of a header text, so that it never touches the section lines.
constexpr int HeaderTextPadding = 6;
// Room on each side of a cell text besides the column's own padding.
constexpr int CellTextPadding = 2;
} // namespace

// Stores the caption and, when the header belongs to a column, refreshes every header and refits
// widths, since a longer caption can widen its column; without a table that refresh does nothing.
void TNxColumnHeader::SetCaption(const QString& caption) {
    FCaption = caption;
    if (auto* col = qobject_cast<TNxColumn*>(parent()))
        col->Grid()->UpdateHeaders();
}

// The grid owns the column as its QObject parent, and the column owns its header; the name becomes
// the column's object name.
TNxColumn::TNxColumn(TNxGrid* grid, const QString& name, TKind kind)
    : QObject(grid), FGrid(grid), FHeader(new TNxColumnHeader(this)), FKind(kind) {
    setObjectName(name);
}

// A linear search of the grid's column list, one step per column before this one; a column not in
// the list gives -1.
int TNxColumn::Index() const {
    return static_cast<int>(FGrid->FColumns.indexOf(const_cast<TNxColumn*>(this)));
}

// Keeps the design width and refits all columns, so the shown width is the larger of the scaled
// design width and the header text width; before the table exists only the value is kept.
void TNxColumn::SetWidth(int width) {
    FDesignWidth = width;
    FGrid->FitColumnWidths();
}

// The shown width, not the design width; asking for it makes the table if it does not exist yet.
int TNxColumn::Width() const {
    return FGrid->Table()->columnWidth(Index());
}

// The flag is kept so that MakeTable hides the column when it makes the table later.
void TNxColumn::SetVisible(bool visible) {
    FVisible = visible;
    if (FGrid->FTable)
        FGrid->FTable->setColumnHidden(Index(), !visible);
}

// Only repaints the footer, which reads the text at its next paint.
void TNxColumn::SetFooter(const QString& text) {
    FFooter = text;
    FGrid->FFooter->update();
}

// Paints every cell flat and shows a tool tip only for cells whose text is cut short.
class TNxGridDelegate : public QStyledItemDelegate {
public:
    explicit TNxGridDelegate(TNxGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    // The colouring hook sees the default colour (selection or normal) and may replace both the
    // fill and the grid-line colour. Each cell draws only its bottom and right lines, and the
    // neighbours above and to the left draw the others, so no line is doubled. Text is inset by
    // the column's Padding plus CellTextPadding on each side: Padding 3 gives 5 pixels. TextRoom
    // assumes the same room when ShownText elides, so the elided text fits the rect drawn here.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        const TNxGridColors& colors = FGrid->Colors();
        QColor cell = selected ? colors.Selection : colors.Color;
        QColor gridColor = colors.GridLines;
        if (FGrid->OnCellColoring)
            FGrid->OnCellColoring(col, row, cell, gridColor, selected);
        p->save();
        p->fillRect(option.rect, cell);
        p->setPen(gridColor);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        const TNxColumn* c = FGrid->Columns(col);
        p->setFont(c->Font);
        p->setPen(selected ? colors.SelectionText : colors.FontColor);
        const int inset = c->Padding + CellTextPadding;
        const QRect r = option.rect.adjusted(inset, 0, -inset, 0);
        p->drawText(r, static_cast<int>(c->Alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                    FGrid->ShownText(col, row));
        p->restore();
    }

    // Tool tips come from CellToolTip; any other help event, or a position outside a cell, goes to
    // the base class.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = FGrid->CellToolTip(index.column(), index.row());
        // A cell whose text fits hides any tip still showing from another cell and returns true,
        // so the base class shows nothing.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        // Passing the cell rect makes the tip go away once the mouse leaves that cell.
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        return true;
    }

private:
    TNxGrid* FGrid;
};

namespace {
// Header row and row indicator, drawn flat in the grid's colours: the platform's style would
// add its own gradient and a second colour right of the last column.
class TNxHeaderView : public QHeaderView {
public:
    TNxHeaderView(TNxGrid* grid, Qt::Orientation orientation)
        : QHeaderView(orientation, grid), FGrid(grid) {}

protected:
    // The vertical header paints one section per row with only grid lines, plus the triangle on
    // the current row; the horizontal one paints each visible column's header in that header's
    // colours, font and caption.
    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const TNxGridColors& colors = FGrid->Colors();
        if (orientation() == Qt::Vertical) {
            p.fillRect(viewport()->rect(), colors.Indicator);
            const int current = FGrid->Table()->currentRow();
            for (int row = 0; row < count(); ++row) {
                const int y = sectionViewportPosition(row);
                // Rows wholly above or below the viewport are skipped, so the cost follows the
                // visible rows rather than the row count.
                if (y + sectionSize(row) < 0 || y > viewport()->height())
                    continue;
                const QRect r(0, y, viewport()->width(), sectionSize(row));
                p.setPen(colors.GridLines);
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
                if (row == current) {
                    // The indicator's mark: a small triangle pointing at the current row.
                    const QPoint c = r.center();
                    // The mark is 4 pixels wide and 8 tall and points right: a centre of (7, 11)
                    // gives (5, 7), (9, 11) and (5, 15).
                    const QPolygon mark({QPoint(c.x() - 2, c.y() - 4), QPoint(c.x() + 2, c.y()),
                                         QPoint(c.x() - 2, c.y() + 4)});
                    p.setPen(Qt::NoPen);
                    p.setBrush(colors.IndicatorMark);
                    p.drawPolygon(mark);
                }
            }
            return;
        }
        // The area right of the last column takes the first column's header colour, so it reads as
        // more header; with no columns the indicator colour is used.
        const QColor strip =
            FGrid->ColumnCount() > 0 ? FGrid->Columns(0)->HeaderObj()->Color : colors.Indicator;
        p.fillRect(viewport()->rect(), strip);
        for (int col = 0; col < FGrid->ColumnCount(); ++col) {
            // Hidden columns are skipped, so they draw neither caption nor lines.
            if (isSectionHidden(col))
                continue;
            const TNxColumnHeader* h = FGrid->Columns(col)->HeaderObj();
            const QRect r(sectionViewportPosition(col), 0, sectionSize(col), viewport()->height());
            p.fillRect(r, h->Color);
            p.setPen(colors.GridLines);
            p.drawLine(r.topRight(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.setFont(h->Font);
            p.setPen(h->FontColor);
            // HeaderTextPadding on each side here is the same room HeaderTextWidth adds when it
            // sets a column's narrowest width.
            p.drawText(r.adjusted(HeaderTextPadding, 0, -HeaderTextPadding, 0),
                       Qt::AlignCenter | Qt::TextSingleLine, h->Caption());
        }
        // One line along the whole bottom, including the part past the last column.
        p.setPen(colors.GridLines);
        p.drawLine(viewport()->rect().bottomLeft(), viewport()->rect().bottomRight());
    }

private:
    TNxGrid* FGrid;
};

// Footer row drawn under the columns, following their widths and the horizontal scroll.
class TNxFooter : public QWidget {
public:
    // The design height; SetTextScale replaces it with the scaled height.
    TNxFooter(TNxGrid* grid, QWidget* parent) : QWidget(parent), FGrid(grid) { setFixedHeight(22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const TNxGridColors& colors = FGrid->Colors();
        p.fillRect(rect(), colors.Footer);
        p.setPen(colors.GridLines);
        p.drawLine(rect().topLeft(), rect().topRight());
        if (!FGrid->HasTable())
            return;
        QHeaderView* h = FGrid->Table()->horizontalHeader();
        // x0 is where the table's first column starts: past the row indicator and the frame.
        // sectionViewportPosition already counts the horizontal scroll, so the footer's sections
        // move with the table's.
        const int x0 = FGrid->Table()->verticalHeader()->width() + FGrid->Table()->frameWidth();
        // The row indicator's closing line, one pixel left of the first column.
        p.drawLine(QPoint(x0 - 1, 0), QPoint(x0 - 1, height()));
        for (int i = 0; i < FGrid->ColumnCount(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const TNxColumn* c = FGrid->Columns(i);
            const QRect r(x0 + h->sectionViewportPosition(i), 0, h->sectionSize(i), height());
            p.setPen(colors.GridLines);
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(colors.FooterFont);
            p.setFont(c->Font);
            // Footer text is inset only by CellTextPadding, not the column's Padding, and uses the
            // footer's own alignment.
            p.drawText(r.adjusted(CellTextPadding, 0, -CellTextPadding, 0),
                       static_cast<int>(c->FooterAlignment | Qt::AlignVCenter), c->Footer());
        }
    }

private:
    TNxGrid* FGrid;
};
} // namespace

// The stretch at index 0 stands in for the table until MakeTable swaps it out; the footer stays
// below it.
TNxGrid::TNxGrid(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Holds the table's place until it is made.
    layout->addStretch(1);
    FFooter = new TNxFooter(this, this);
    layout->addWidget(FFooter);
}

// Const callers may also make the table through this const_cast, so even Width or TextRoom can
// create it.
QTableWidget* TNxGrid::Table() const {
    return FTable ? FTable : const_cast<TNxGrid*>(this)->MakeTable();
}

// Made before the base show, so the table is already in the layout when the grid first appears.
void TNxGrid::showEvent(QShowEvent* event) {
    MakeTable();
    QWidget::showEvent(event);
}

// Once the table exists it is only returned. Otherwise the table is made and the custom headers
// and delegate installed. Then everything kept while there was no table is replayed: design
// heights at the current text scale, accessible name, column count and visibility, header items
// and widths, and colours. Rows and cells need no replay: AddRow and SetCell make the table first.
QTableWidget* TNxGrid::MakeTable() {
    if (FTable)
        return FTable;
    FTable = new QTableWidget(this);
    FTable->setFont(font());
    FTable->setHorizontalHeader(new TNxHeaderView(this, Qt::Horizontal));
    FTable->setVerticalHeader(new TNxHeaderView(this, Qt::Vertical));
    FTable->setItemDelegate(new TNxGridDelegate(this));
    // Whole rows are selected, several at a time, and cells are never edited in place.
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One stop of the Tab chain: the arrows move inside, Tab goes on to what follows.
    FTable->setTabKeyNavigation(false);
    FTable->setFrameShape(QFrame::NoFrame);
    FTable->horizontalHeader()->setSectionsMovable(false);
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->verticalHeader()->setDefaultSectionSize(ScaledLength(FRowHeight, FTextScale));
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->verticalHeader()->setFixedWidth(14); // row indicator
    FTable->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FTable->setShowGrid(false);
    FTable->setCornerButtonEnabled(false);
    FTable->horizontalHeader()->setFixedHeight(ScaledLength(FHeaderHeight, FTextScale));
    FTable->setAccessibleName(FTableAccessibleName);
    // The footer repaints when a column is resized or the table scrolls sideways, since it draws
    // its own copy of the column geometry.
    connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, FFooter,
            qOverload<>(&QWidget::update));
    connect(FTable->horizontalScrollBar(), &QAbstractSlider::valueChanged, FFooter,
            qOverload<>(&QWidget::update));
    // Repaints the indicator so the triangle follows the current row.
    connect(FTable, &QTableWidget::currentCellChanged, FTable->verticalHeader()->viewport(),
            qOverload<>(&QWidget::update));
    FTable->setColumnCount(ColumnCount());
    for (int i = 0; i < ColumnCount(); ++i)
        FTable->setColumnHidden(i, !FColumns.at(i)->FVisible);
    UpdateHeaders();
    ApplyColors();
    // The QVBoxLayout made in the constructor.
    auto* box = static_cast<QVBoxLayout*>(layout());
    delete box->takeAt(0); // the stretch
    box->insertWidget(0, FTable, 1);
    // A layout shows a late child only by a queued call; whoever asked for the table now
    // may look at it now.
    if (isVisible())
        FTable->show();
    // Laid out now, not at the next turn of the event loop: it may be painted before that.
    box->activate();
    return FTable;
}

// The caption is set before the column joins FColumns, so its UpdateHeaders call does not see it
// yet. Cell and header fonts start as the grid's current font. With a table, a table column is
// added at once and headers are refreshed; without one, MakeTable adds it later.
TNxColumn* TNxGrid::AddColumn(const QString& name, TNxColumn::TKind kind, const QString& caption) {
    auto* c = new TNxColumn(this, name, kind);
    c->HeaderObj()->SetCaption(caption);
    c->Font = font();
    c->HeaderObj()->Font = font();
    FColumns.append(c);
    if (FTable) {
        FTable->setColumnCount(ColumnCount());
        UpdateHeaders();
    }
    return c;
}

// The loop stops at the shorter of FColumns and the table's columns. The items carry caption, font
// and colours for the table's model and assistive technology, while TNxHeaderView paints from the
// column headers directly.
void TNxGrid::UpdateHeaders() {
    if (!FTable)
        return;
    for (int i = 0; i < FColumns.size() && i < FTable->columnCount(); ++i) {
        const TNxColumnHeader* h = FColumns.at(i)->HeaderObj();
        auto* item = FTable->horizontalHeaderItem(i);
        if (!item) {
            item = new QTableWidgetItem;
            FTable->setHorizontalHeaderItem(i, item);
        }
        item->setText(h->Caption());
        item->setFont(h->Font);
        item->setForeground(h->FontColor);
        item->setBackground(h->Color);
        // Only a non-empty AccessibleText is written to the item.
        if (!h->AccessibleText.isEmpty())
            item->setData(Qt::AccessibleTextRole, h->AccessibleText);
    }
    FitColumnWidths();
    FTable->horizontalHeader()->viewport()->update();
}

// The caption's width in the header font plus HeaderTextPadding on both sides and one pixel: a
// 50-pixel caption needs 63.
int TNxGrid::HeaderTextWidth(int col) const {
    const TNxColumnHeader* h = FColumns.at(col)->HeaderObj();
    return QFontMetrics(h->Font).horizontalAdvance(h->Caption()) + 2 * HeaderTextPadding + 1;
}

// Each column gets the larger of its design width scaled by FTextScale and its header text width:
// a design width that scales to 40 beside a header needing 63 gives 63. A width change emits
// sectionResized, which repaints the footer.
void TNxGrid::FitColumnWidths() {
    if (!FTable)
        return;
    for (int i = 0; i < FColumns.size() && i < FTable->columnCount(); ++i)
        FTable->setColumnWidth(
            i, qMax(ScaledLength(FColumns.at(i)->DesignWidth(), FTextScale), HeaderTextWidth(i)));
}

// Kept first, so that MakeTable can apply them when no table exists yet.
void TNxGrid::SetColors(const TNxGridColors& colors) {
    FColors = colors;
    ApplyColors();
}

// The footer exists from the start, so it repaints in any case.
void TNxGrid::ApplyColors() {
    FFooter->update();
    if (!FTable)
        return;
    // The empty area below the rows and the corner between the scroll bars.
    QPalette pal = FTable->palette();
    pal.setColor(QPalette::Base, FColors.Color);
    pal.setColor(QPalette::Window, FColors.Color);
    FTable->setPalette(pal);
    FTable->viewport()->setPalette(pal);
    // %1 is the scroll bar colour, used again for the handle's border; %2 is the handle colour.
    // The arrow buttons shrink to nothing.
    const QString bar = QStringLiteral(
        "QScrollBar { background: %1; border: none; margin: 0; }"
        "QScrollBar:vertical { width: 14px; }"
        "QScrollBar:horizontal { height: 14px; }"
        "QScrollBar::handle { background: %2; border: 1px solid %1; }"
        "QScrollBar::handle:vertical { min-height: 20px; }"
        "QScrollBar::handle:horizontal { min-width: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
    const QString sheet = bar.arg(FColors.ScrollBar.name(), FColors.ScrollBarHandle.name());
    FTable->horizontalScrollBar()->setStyleSheet(sheet);
    FTable->verticalScrollBar()->setStyleSheet(sheet);
    // The corner above the row indicator belongs to the header row.
    if (auto* corner = FTable->findChild<QAbstractButton*>())
        corner->setStyleSheet(QStringLiteral("background: %1; border: none;"
                                             " border-right: 1px solid %2;"
                                             " border-bottom: 1px solid %2;")
                                  .arg(FColors.Indicator.name(), FColors.GridLines.name()));
    // Cells and headers read the colours at paint time, so a repaint is enough.
    FTable->viewport()->update();
    FTable->horizontalHeader()->viewport()->update();
    FTable->verticalHeader()->viewport()->update();
}

// Zero without a table, and does not make one.
int TNxGrid::RowCount() const {
    return FTable ? FTable->rowCount() : 0;
}

// Makes the table if needed, appends one row and returns its index.
int TNxGrid::AddRow() {
    const int row = Table()->rowCount();
    FTable->insertRow(row);
    // The header text stays empty; the accessible text set next counts from one, so row 0 is read
    // as "1".
    auto* v = new QTableWidgetItem(QString());
    // The indicator draws no number, but a screen reader names the row by it.
    v->setData(Qt::AccessibleTextRole, QString::number(row + 1));
    FTable->setVerticalHeaderItem(row, v);
    return row;
}

// Without a table there are no rows, so nothing is done.
void TNxGrid::ClearRows() {
    if (!FTable)
        return;
    FTable->clearSelection();
    FTable->setRowCount(0);
}

// Makes the table and the item when needed. UserRole keeps the raw value for Cell and DisplayRole
// its text. The accessible text comes from DrawText, which reads the UserRole value just stored,
// so it must come after it. A later SetCell recomputes it and replaces any text from
// SetCellAccessibleText.
void TNxGrid::SetCell(int col, int row, const QVariant& value) {
    auto* item = Table()->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        FTable->setItem(row, col, item);
    }
    item->setData(Qt::UserRole, value);
    item->setData(Qt::DisplayRole, value.toString());
    // Read out as drawn (the time column draws its milliseconds as seconds).
    item->setData(Qt::AccessibleTextRole, DrawText(col, row));
}

// Works only on a cell already set: without a table or item nothing happens, and no table is made.
void TNxGrid::SetCellAccessibleText(int col, int row, const QString& text) {
    if (QTableWidgetItem* item = FTable ? FTable->item(row, col) : nullptr)
        item->setData(Qt::AccessibleTextRole, text);
}

// Also kept on the header, so UpdateHeaders and MakeTable write it into items made later.
void TNxGrid::SetHeaderAccessibleText(int col, const QString& text) {
    FColumns.at(col)->HeaderObj()->AccessibleText = text;
    if (QTableWidgetItem* item = FTable ? FTable->horizontalHeaderItem(col) : nullptr)
        item->setData(Qt::AccessibleTextRole, text);
}

void TNxGrid::SetTableAccessibleName(const QString& name) {
    FTableAccessibleName = name;
    if (FTable)
        FTable->setAccessibleName(name);
}

// Only cells that hold an item get the description; cells never set stay without one.
void TNxGrid::SetRowDescription(int row, const QString& text) {
    for (int col = 0; FTable && col < FTable->columnCount(); ++col)
        if (QTableWidgetItem* item = FTable->item(row, col))
            item->setData(Qt::AccessibleDescriptionRole, text);
}

// An invalid QVariant for a cell never set or when there is no table; never makes the table.
QVariant TNxGrid::Cell(int col, int row) const {
    const auto* item = FTable ? FTable->item(row, col) : nullptr;
    return item ? item->data(Qt::UserRole) : QVariant();
}

// False without a table; the empty parent index means the table's own rows.
bool TNxGrid::IsRowSelected(int row) const {
    return FTable && FTable->selectionModel()->isRowSelected(row, {});
}

// Makes the table if needed.
void TNxGrid::SelectRow(int row) {
    Table()->selectRow(row);
}

// A check-box cell holding true gives a tick, false gives an empty string, and the text "-" stays
// "-". The hook runs last, so it sees the tick.
QString TNxGrid::DrawText(int col, int row) const {
    const TNxColumn* c = FColumns.at(col);
    QString text = Cell(col, row).toString();
    // A check-box cell that holds no Boolean (a dash, say) shows its text.
    if (c->Kind() == TNxColumn::ckCheckBox && Cell(col, row).typeId() == QMetaType::Bool)
        text = Cell(col, row).toBool() ? QStringLiteral("\u2713") : QString();
    if (c->OnGetDrawText)
        c->OnGetDrawText(text);
    return text;
}

// A 100-pixel column with Padding 3 leaves 100 - 2 * 5 = 90; never below zero. Makes the table
// when there is none.
int TNxGrid::TextRoom(int col) const {
    const TNxColumn* c = FColumns.at(col);
    return qMax(0, Table()->columnWidth(col) - 2 * (c->Padding + CellTextPadding));
}

// Elided in the column's font, the one paint uses, within TextRoom, so the result fits the rect
// paint draws into.
QString TNxGrid::ShownText(int col, int row) const {
    return QFontMetrics(FColumns.at(col)->Font)
        .elidedText(DrawText(col, row), Qt::ElideRight, TextRoom(col));
}

// Equal shown and full texts mean nothing was cut, so there is no tip.
QString TNxGrid::CellToolTip(int col, int row) const {
    const QString text = DrawText(col, row);
    return ShownText(col, row) == text ? QString() : text;
}

// Makes the same choice as the delegate's paint, but takes selection from the selection model, so
// it can be asked outside painting. A grid colour the hook sets is dropped here.
QColor TNxGrid::CellColor(int col, int row) const {
    const bool selected = IsRowSelected(row);
    QColor cell = selected ? FColors.Selection : FColors.Color;
    QColor gridColor = FColors.GridLines;
    if (OnCellColoring)
        OnCellColoring(col, row, cell, gridColor, selected);
    return cell;
}

// Kept as designed and shown scaled by the current text scale; MakeTable applies it if there is no
// table yet.
void TNxGrid::SetRowHeight(int height) {
    FRowHeight = height;
    if (FTable)
        FTable->verticalHeader()->setDefaultSectionSize(ScaledLength(height, FTextScale));
}

// As SetRowHeight, for the header row.
void TNxGrid::SetHeaderHeight(int height) {
    FHeaderHeight = height;
    if (FTable)
        FTable->horizontalHeader()->setFixedHeight(ScaledLength(height, FTextScale));
}

// The first call records the grid, cell and header fonts as design fonts, and every call scales
// from that record, so 150 after 125 gives 150% of design, not compounded. Columns added after the
// first call are not in the record and keep their fonts. Heights are reapplied at the new scale,
// and UpdateHeaders refits widths to the new header fonts.
void TNxGrid::SetTextScale(int percent) {
    if (!FDesignFonts) {
        TDesignFonts design{font(), {}, {}};
        for (const TNxColumn* c : std::as_const(FColumns)) {
            design.Cells.append(c->Font);
            design.Headers.append(c->HeaderObj()->Font);
        }
        FDesignFonts = design;
    }
    FTextScale = percent;
    SetGridFont(ScaledFont(FDesignFonts->Grid, percent));
    for (qsizetype i = 0; i < FColumns.size() && i < FDesignFonts->Cells.size(); ++i) {
        FColumns[i]->Font = ScaledFont(FDesignFonts->Cells.at(i), percent);
        FColumns[i]->HeaderObj()->Font = ScaledFont(FDesignFonts->Headers.at(i), percent);
    }
    FFooter->setFixedHeight(ScaledLength(22, percent));
    SetRowHeight(FRowHeight);
    SetHeaderHeight(FHeaderHeight);
    UpdateHeaders();
}

// Sets the grid's own font, which AddColumn copies into new columns, and pushes it explicitly to
// the table and footer.
void TNxGrid::SetGridFont(const QFont& f) {
    setFont(f);
    if (FTable)
        FTable->setFont(f);
    FFooter->setFont(f);
}
