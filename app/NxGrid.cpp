#include "NxGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

void TNxColumnHeader::SetCaption(const QString& caption) {
    FCaption = caption;
    if (auto* col = qobject_cast<TNxColumn*>(parent()))
        col->Grid()->UpdateHeaders();
}

TNxColumn::TNxColumn(TNxGrid* grid, const QString& name, TKind kind)
    : QObject(grid), FGrid(grid), FHeader(new TNxColumnHeader(this)), FKind(kind) {
    setObjectName(name);
}

int TNxColumn::Index() const {
    return static_cast<int>(FGrid->FColumns.indexOf(const_cast<TNxColumn*>(this)));
}

void TNxColumn::SetWidth(int width) {
    FGrid->FTable->setColumnWidth(Index(), width);
}

void TNxColumn::SetVisible(bool visible) {
    FGrid->FTable->setColumnHidden(Index(), !visible);
}

void TNxColumn::SetFooter(const QString& text) {
    FFooter = text;
    FGrid->FFooter->update();
}

class TNxGridDelegate : public QStyledItemDelegate {
public:
    explicit TNxGridDelegate(TNxGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int col = index.column();
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        QColor cell = selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white);
        QColor gridColor(0xC0, 0xC0, 0xC0);
        if (FGrid->OnCellColoring)
            FGrid->OnCellColoring(col, row, cell, gridColor, selected);
        p->save();
        p->fillRect(option.rect, cell);
        p->setPen(gridColor);
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        const TNxColumn* c = FGrid->Columns(col);
        p->setFont(c->Font);
        p->setPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black));
        const QRect r = option.rect.adjusted(c->Padding + 2, 0, -(c->Padding + 2), 0);
        p->drawText(r, static_cast<int>(c->Alignment | Qt::AlignVCenter),
                    FGrid->DrawText(col, row));
        p->restore();
    }

private:
    TNxGrid* FGrid;
};

namespace {
// Footer row drawn under the columns, following their widths and the horizontal scroll.
class TNxFooter : public QWidget {
public:
    TNxFooter(TNxGrid* grid, QWidget* parent) : QWidget(parent), FGrid(grid) { setFixedHeight(22); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xEE, 0xEE, 0xEE));
        QHeaderView* h = FGrid->Table()->horizontalHeader();
        const int x0 = FGrid->Table()->verticalHeader()->width() + FGrid->Table()->frameWidth();
        for (int i = 0; i < FGrid->ColumnCount(); ++i) {
            if (h->isSectionHidden(i))
                continue;
            const TNxColumn* c = FGrid->Columns(i);
            const QRect r(x0 + h->sectionViewportPosition(i), 0, h->sectionSize(i), height());
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(Qt::black);
            p.setFont(c->Font);
            p.drawText(r.adjusted(2, 0, -2, 0),
                       static_cast<int>(c->FooterAlignment | Qt::AlignVCenter), c->Footer());
        }
    }

private:
    TNxGrid* FGrid;
};
} // namespace

TNxGrid::TNxGrid(QWidget* parent) : QWidget(parent), FTable(new QTableWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FTable);
    FFooter = new TNxFooter(this, this);
    layout->addWidget(FFooter);
    FTable->setItemDelegate(new TNxGridDelegate(this));
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->horizontalHeader()->setSectionsMovable(false);
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->verticalHeader()->setDefaultSectionSize(22);
    FTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->verticalHeader()->setFixedWidth(14); // row indicator
    FTable->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    FTable->setShowGrid(false);
    FTable->setCornerButtonEnabled(false);
    FTable->horizontalHeader()->setFixedHeight(22);
    connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, FFooter,
            qOverload<>(&QWidget::update));
    connect(FTable->horizontalScrollBar(), &QAbstractSlider::valueChanged, FFooter,
            qOverload<>(&QWidget::update));
}

TNxColumn* TNxGrid::AddColumn(const QString& name, TNxColumn::TKind kind, const QString& caption) {
    auto* c = new TNxColumn(this, name, kind);
    c->HeaderObj()->SetCaption(caption);
    c->Font = font();
    c->HeaderObj()->Font = font();
    FColumns.append(c);
    FTable->setColumnCount(ColumnCount());
    UpdateHeaders();
    return c;
}

void TNxGrid::UpdateHeaders() {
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
    }
}

int TNxGrid::RowCount() const {
    return FTable->rowCount();
}

int TNxGrid::AddRow() {
    const int row = FTable->rowCount();
    FTable->insertRow(row);
    auto* v = new QTableWidgetItem(QString());
    FTable->setVerticalHeaderItem(row, v);
    return row;
}

void TNxGrid::ClearRows() {
    FTable->clearSelection();
    FTable->setRowCount(0);
}

void TNxGrid::SetCell(int col, int row, const QVariant& value) {
    auto* item = FTable->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        FTable->setItem(row, col, item);
    }
    item->setData(Qt::UserRole, value);
    item->setData(Qt::DisplayRole, value.toString());
}

QVariant TNxGrid::Cell(int col, int row) const {
    const auto* item = FTable->item(row, col);
    return item ? item->data(Qt::UserRole) : QVariant();
}

bool TNxGrid::IsRowSelected(int row) const {
    return FTable->selectionModel()->isRowSelected(row, {});
}

void TNxGrid::SelectRow(int row) {
    FTable->selectRow(row);
}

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

QColor TNxGrid::CellColor(int col, int row) const {
    const bool selected = IsRowSelected(row);
    QColor cell = selected ? FTable->palette().color(QPalette::Highlight) : QColor(Qt::white);
    QColor gridColor(0xC0, 0xC0, 0xC0);
    if (OnCellColoring)
        OnCellColoring(col, row, cell, gridColor, selected);
    return cell;
}

void TNxGrid::SetRowHeight(int height) {
    FTable->verticalHeader()->setDefaultSectionSize(height);
}

void TNxGrid::SetHeaderHeight(int height) {
    FTable->horizontalHeader()->setFixedHeight(height);
}

void TNxGrid::SetGridFont(const QFont& f) {
    setFont(f);
    FTable->setFont(f);
    FFooter->setFont(f);
}
