// The results view: grid, colours, summary line, report file and the buttons under them.
#include "ResultsView.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "HistoryRecords.h"
#include "Looks.h"
#include "NxGrid.h"
#include "SpokenText.h"
#include "TextFile.h"
#include "TimeLogger.h"
#include "ZQAccessible.h"
#include "ZQAction.h"
#include "ZQHtmlLabel.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Five blanks between the parts of the summary; plain blanks would collapse into one in HTML.
const QString kSummaryGap = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");

// Applies one font to the grid, to every column's cells and to every column's header, so that none
// keeps an older font. An empty family name keeps the grid's own family and changes only the point
// size. The headers are rebuilt afterwards so that their height follows the new size.
void SetGridFont(TNxGrid* grid, const QString& fontName, int size) {
    QFont f = grid->font();
    if (!fontName.isEmpty())
        f.setFamily(fontName);
    f.setPointSize(size);
    grid->SetGridFont(f);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TNxColumn* c = grid->Columns(i);
        c->Font = f;
        c->HeaderObj()->Font = f;
    }
    grid->UpdateHeaders();
}
} // namespace

// The host panel is the parent, so the view is deleted with it. The grid and the buttons are built
// at once, so every widget pointer is set once the constructor returns.
TResultsView::TResultsView(TZqpSimplePanel* host, const TResultsActions& actions)
    : QObject(host), FActions(actions), pnTestResult(host) {
    setObjectName(u"pgResults"_s);
    Build();
}

// The host must already hold a vertical box layout: the grid, the summary, the new-best line and
// the button panel are stacked into it in that order.
void TResultsView::Build() {
    ngResult = new TNxGrid(pnTestResult);
    ngResult->setObjectName(QStringLiteral("ngResult"));
    // The columns stand in this order: number, expression, right value, user value, time and
    // verdict. The time cell holds whole milliseconds and is turned into seconds only when drawn.
    // The verdict column stays hidden, but its cells still carry the verdict for a screen reader.
    colResultNo = ngResult->AddColumn(QStringLiteral("colResultNo"), TNxColumn::ckNumber,
                                      QStringLiteral("No"));
    colResultExpression = ngResult->AddColumn(QStringLiteral("colResultExpression"),
                                              TNxColumn::ckText, QStringLiteral(" Expression"));
    colResultValidValue = ngResult->AddColumn(QStringLiteral("colResultValidValue"),
                                              TNxColumn::ckText, QStringLiteral("Valid result"));
    colResultUserValue = ngResult->AddColumn(QStringLiteral("colResultUserValue"),
                                             TNxColumn::ckText, QStringLiteral("User result"));
    colResultTime = ngResult->AddColumn(QStringLiteral("colResultTime"), TNxColumn::ckNumber,
                                        QStringLiteral("Time [s]"));
    colResultOK =
        ngResult->AddColumn(QStringLiteral("colResultOK"), TNxColumn::ckCheckBox, QString());
    colResultNo->SetWidth(40);
    colResultExpression->SetWidth(240);
    colResultExpression->Alignment = Qt::AlignLeft;
    colResultExpression->Padding = 4;
    colResultValidValue->SetWidth(100);
    colResultUserValue->SetWidth(100);
    colResultTime->SetWidth(90);
    colResultTime->OnGetDrawText = colResultTimeGetDrawText;
    colResultOK->SetVisible(false);
    // Each cell's colour comes from the verdict stored for its row in FVerdicts, which Show fills
    // in the same order as the rows.
    ngResult->OnCellColoring = [this](int c, int r, QColor& cell, QColor& gridColor, bool sel) {
        CellColoring(c, r, cell, gridColor, sel);
    };
    auto* res = static_cast<QVBoxLayout*>(pnTestResult->layout());
    res->addWidget(ngResult, 1);
    htlblResult = new TZQHtmlLabel(pnTestResult);
    htlblResult->setObjectName(QStringLiteral("htlblResult"));
    htlblResult->setFixedHeight(40);
    res->addWidget(htlblResult);
    // A new best gets a line of its own across the results, above their buttons.
    lblNewBest = new QLabel(pnTestResult);
    lblNewBest->setObjectName(u"lblNewBest"_s);
    lblNewBest->setWordWrap(true);
    lblNewBest->setAlignment(Qt::AlignCenter);
    lblNewBest->setContentsMargins(8, 4, 8, 0);
    lblNewBest->setAutoFillBackground(true);
    lblNewBest->hide();
    // It comes a moment after the results, while a screen reader reads the grid.
    ZQSetAccessibleNotification(lblNewBest);
    pnResultActions = new TZqpSimplePanel(pnTestResult);
    pnResultActions->setObjectName(u"pnResultActions"_s);
    // As high as its buttons need: one row, or two where larger texts make them too wide.
    pnResultActions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QGridLayout(pnResultActions);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);
    // Column 0 takes all the spare width, so the buttons, placed from column 1 on, stand at the
    // right.
    row->setColumnStretch(0, 1);
    btnOpenReport = new TZqpPngButton(pnResultActions);
    btnOpenReport->setObjectName(u"btnOpenReport"_s);
    btnOpenReport->SetAction(FActions.OpenReport);
    btnRetryMistakes = new TZqpPngButton(pnResultActions);
    btnRetryMistakes->setObjectName(u"btnRetryMistakes"_s);
    btnRetryMistakes->SetAction(FActions.RetryMistakes);
    btnExportHistory = new TZqpPngButton(pnResultActions);
    btnExportHistory->setObjectName(u"btnExportHistory"_s);
    btnExportHistory->SetAction(FActions.ExportHistory);
    // ArrangeActions counts each button as at least this minimum width, even when its size hint is
    // smaller.
    for (TZqpPngButton* b : {btnRetryMistakes, btnOpenReport, btnExportHistory}) {
        b->setMinimumWidth(150);
        b->setFixedHeight(30);
    }
    ArrangeActions();
    // Resize, show and layout requests of the button panel lead back to ArrangeActions through
    // eventFilter.
    pnResultActions->installEventFilter(this);
    res->addWidget(lblNewBest);
    res->addWidget(pnResultActions);
    // Tab goes through the buttons in the order they stand.
    QWidget::setTabOrder(btnRetryMistakes, btnOpenReport);
    QWidget::setTabOrder(btnOpenReport, btnExportHistory);
}

// Measures the width the visible buttons need in one row: the side margins plus, for each button,
// the larger of its hint and its minimum width plus one spacing. With 8-pixel margins, 8-pixel
// spacing and three 150-pixel buttons this gives 16 + 3 × 158 = 490, so a 480-pixel panel takes
// two rows. Until the panel has been given a size, it keeps one row.
void TResultsView::ArrangeActions() {
    auto* grid = static_cast<QGridLayout*>(pnResultActions->layout());
    const QList<TZqpPngButton*> buttons{btnRetryMistakes, btnOpenReport, btnExportHistory};
    const QMargins m = grid->contentsMargins();
    int need = m.left() + m.right();
    for (const TZqpPngButton* b : buttons)
        if (!b->isHidden())
            need += std::max(b->sizeHint().width(), b->minimumWidth()) + grid->spacing();
    const int width = pnResultActions->width();
    const bool twoRows = pnResultActions->testAttribute(Qt::WA_Resized) && need > width;
    // Once the buttons are placed, they are moved only when the number of rows changes. Re-adding
    // widgets posts a layout request, and that request comes back through eventFilter, so without
    // this check every request would place the buttons again.
    if (grid->count() > 0 && twoRows == FActionsInTwoRows)
        return;
    FActionsInTwoRows = twoRows;
    for (TZqpPngButton* b : buttons)
        grid->removeWidget(b);
    // In two rows, retry and report share the first row, and export spans both of their columns
    // below them.
    if (twoRows) {
        grid->addWidget(btnRetryMistakes, 0, 1);
        grid->addWidget(btnOpenReport, 0, 2);
        grid->addWidget(btnExportHistory, 1, 1, 1, 2);
    } else {
        for (int i = 0; i < int(buttons.size()); ++i)
            grid->addWidget(buttons.at(i), 0, i + 1);
    }
}

// The filter only reacts and passes every event on, so the panel still handles all of them itself.
bool TResultsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnResultActions &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
         event->type() == QEvent::Show))
        ArrangeActions();
    return QObject::eventFilter(watched, event);
}

void TResultsView::WriteReport(const TTestResult& result) {
    // The old path is dropped first. A skipped or failed save then leaves no path, and Show
    // disables "Open report" because of that.
    FReportFile.clear();
    if (!AppParams.AutoSaveLastTest)
        return;
    // The path is taken now: a later change of the current folder must not make "Open
    // report" open another file.
    const QString report = QFileInfo(QStringLiteral("LastTest.html")).absoluteFilePath();
    QString error;
    if (SaveTextToFile(report, HtmlReport(result), QStringConverter::Utf8, &error)) {
        FReportFile = report;
    } else if (!FReportFailureTold) {
        // The results stand without it; but an older report there is not this test's.
        FReportFailureTold = true;
        Dialogs().ErrorBox(pnTestResult->window(),
                           RegisteredText("ReportNotWritten"_L1, {report, error}),
                           AppParams.AppName);
    }
}

// The report is written before the rows are filled, so the enabled state of "Open report" matches
// this result.
void TResultsView::Show(const TTestResult& result) {
    ngResult->ClearRows();
    htlblResult->setText(QString());
    WriteReport(result);
    FActions.OpenReport->setEnabled(!FReportFile.isEmpty());
    // The verdict that the row's colour shows, in words.
    QString verdictWords[3];
    verdictWords[int(TNumoraVerdict::Right)] =
        GetLangString(QStringLiteral("AccRight"), QStringLiteral("right"));
    verdictWords[int(TNumoraVerdict::Wrong)] =
        GetLangString(QStringLiteral("AccWrong"), QStringLiteral("wrong"));
    verdictWords[int(TNumoraVerdict::NotAnswered)] =
        GetLangString(QStringLiteral("AccNotAnswered"), QStringLiteral("not answered"));
    // FVerdicts is rebuilt alongside the rows, so index i always holds the verdict of grid row i.
    FVerdicts.clear();
    const TSpokenWords words = SpokenWordsOfLanguage();
    for (const TTestResultRow& r : result.Rows) {
        const TNumoraExpression& e = r.Expression;
        const int row = ngResult->AddRow();
        // The row is already added when the count is taken, so the numbers start at 1.
        ngResult->SetCell(colResultNo->Index(), row, ngResult->RowCount());
        ngResult->SetCell(colResultExpression->Index(), row, e.Expression);
        ngResult->SetCellAccessibleText(colResultExpression->Index(), row,
                                        SpokenExpression(e.Expression, words));
        ngResult->SetCell(colResultValidValue->Index(), row, r.ValidText);
        ngResult->SetCell(colResultUserValue->Index(), row, r.UserText);
        // A number is read as one: "1 276" would be heard as 1 and 276.
        ngResult->SetCellAccessibleText(colResultValidValue->Index(), row,
                                        QString(r.ValidText).remove(u' '));
        ngResult->SetCellAccessibleText(colResultUserValue->Index(), row,
                                        QString(r.UserText).remove(u' '));
        // An unanswered row has no time, and no verdict but the dash.
        ngResult->SetCell(colResultTime->Index(), row,
                          e.Answered ? QVariant(e.TimeMs) : QVariant());
        if (e.Answered)
            ngResult->SetCellAccessibleText(colResultTime->Index(), row, SpokenSeconds(e.TimeMs));
        const TNumoraVerdict verdict = r.Verdict;
        FVerdicts.append(verdict);
        // An unanswered row shows a dash in the verdict cell; any other row holds true or false
        // for the check box.
        ngResult->SetCell(colResultOK->Index(), row,
                          verdict == TNumoraVerdict::NotAnswered
                              ? QVariant(QStringLiteral("\u2013"))
                              : QVariant(verdict == TNumoraVerdict::Right));
        ngResult->SetRowDescription(row, verdictWords[int(verdict)]);
        ngResult->SetCellAccessibleText(colResultOK->Index(), row, verdictWords[int(verdict)]);
    }
    const TNumoraScore& score = result.Score;
    // The footer of the time column shows the total time of the whole test.
    colResultTime->SetFooter(MsToTimeStr(score.TotalMs, QStringLiteral(" "), QStringLiteral("m"),
                                         QString(), QStringLiteral("s")));
    // The score is kept so that the summary and the table's name can be built again when the looks
    // or the language change.
    FShownScore = score;
    NameTable();
    ShowSummary();
}

// With no result shown, the summary is emptied. A test with all answers right gets only the praise
// line; otherwise the right and wrong counts with their shares are shown, and the unanswered count
// joins them only when it is above zero. The pace is added after either form.
void TResultsView::ShowSummary() {
    if (!FShownScore) {
        htlblResult->setText(QString());
        return;
    }
    const TNumoraScore& score = *FShownScore;
    const QString veryGood =
        GetLangString(QStringLiteral("VeryGood"), QStringLiteral("Very good!"));
    const QString good = GetLangString(QStringLiteral("Good"), QStringLiteral("Good:"));
    const QString wrongText = GetLangString(QStringLiteral("Wrong"), QStringLiteral("Wrong:"));
    // Wraps what follows in a font tag with the colour as an upper-case hex name.
    auto font = [](unsigned color) -> QString {
        return QStringLiteral("<font color=\"") + Rgb(color).name().toUpper() +
               QStringLiteral("\">");
    };
    // A timed test is measured by its pace.
    QString perMinute;
    // The pace has one decimal in the regional format: 12.345 becomes "12.3" in English and "12,3"
    // in German.
    if (score.RightPerMinute)
        perMinute = kSummaryGap + font(FLook.SummaryPace) +
                    GetLangString(QStringLiteral("RightPerMinute"),
                                  QStringLiteral("Right answers per minute:")) +
                    u' ' + QLocale().toString(*score.RightPerMinute, 'f', 1) +
                    QStringLiteral("</font>");
    if (score.AllRight()) {
        htlblResult->SetColor(Rgb(FLook.SummaryAllRight));
        htlblResult->setText(QStringLiteral("<p align=\"center\">") + font(FLook.SummaryGood) +
                             veryGood + QStringLiteral("</font>") + perMinute +
                             QStringLiteral("</p>"));
        return;
    }
    auto part = [&font](unsigned color, const QString& label, int n, float share) -> QString {
        return font(color) + label + u' ' + QString::number(n) + QStringLiteral(" (") +
               FormatPercent(share) + QStringLiteral(")</font>");
    };
    QString summary = QStringLiteral("<p align=\"center\">") +
                      part(FLook.SummaryGood, good, score.Right, score.RightShare) + kSummaryGap +
                      part(FLook.SummaryWrong, wrongText, score.Wrong, score.WrongShare);
    if (score.NotAnswered > 0)
        summary += kSummaryGap + part(FLook.SummaryNotAnswered,
                                      GetLangString(QStringLiteral("NotAnswered"),
                                                    QStringLiteral("Not answered:")),
                                      score.NotAnswered, score.NotAnsweredShare);
    htlblResult->SetColor(Rgb(FLook.SummaryNotAllRight));
    htlblResult->setText(summary + perMinute + QStringLiteral("</p>"));
}

// The current index is cleared first, so setting the first cell afterwards is a change of the
// current item that a screen reader announces.
void TResultsView::Focus() {
    QTableWidget* table = ngResult->Table();
    // The first row becomes current only once the table has the focus: a screen reader reads
    // the row that becomes current in the focused table, not the one it finds there. The
    // current cell only: a selected row would hide its verdict colour.
    table->setCurrentIndex(QModelIndex());
    table->setFocus();
    if (table->rowCount() > 0)
        table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

// Without a shown score the table is named only "Results"; with one, the name also gives the
// right, wrong and unanswered counts and the total time.
void TResultsView::NameTable() {
    // The summary is in the table's name, which a screen reader says as the focus comes in.
    QString name = LangText("AccResults", "Results");
    if (FShownScore)
        name = RegisteredText("AccResultsSummary"_L1, {QString::number(FShownScore->Right),
                                                       QString::number(FShownScore->Wrong),
                                                       QString::number(FShownScore->NotAnswered),
                                                       SpokenSeconds(FShownScore->TotalMs)});
    ngResult->SetTableAccessibleName(name);
}

// A selected cell keeps its selection colour, and a row with no stored verdict keeps the grid's
// colour.
void TResultsView::CellColoring(int col, int row, QColor& cellColor, QColor& gridColor,
                                bool selected) {
    Q_UNUSED(col);
    Q_UNUSED(gridColor);
    if (selected)
        return;
    if (row < 0 || row >= FVerdicts.size())
        return;
    switch (FVerdicts.at(row)) {
    case TNumoraVerdict::Right:
        cellColor = Rgb(FLook.Grid.Right);
        break;
    case TNumoraVerdict::Wrong:
        cellColor = Rgb(FLook.Grid.Wrong);
        break;
    case TNumoraVerdict::NotAnswered:
        cellColor = Rgb(FLook.Grid.NotAnswered);
        break;
    }
}

// Draws the integer milliseconds of the time column as seconds.
void colResultTimeGetDrawText(QString& text) {
    // Text that is not a whole number, such as the empty cell of an unanswered row, is drawn as it
    // stands.
    bool ok = false;
    const int ms = text.toInt(&ok);
    if (ok)
        text = MsToSecStr(ms, 0, 3);
}

// The grid keeps its rows until the next Show; only the new-best line and "Open report" are reset
// here.
void TResultsView::Clear() {
    lblNewBest->hide();
    FActions.OpenReport->setEnabled(false);
}

// Each new best that is set adds one line, in the order median, whole test, accuracy.
void TResultsView::ShowNewBests(const THistoryNewBests& bests) {
    QStringList lines;
    if (bests.PerfectMedian)
        lines.append(RegisteredText("NewBestMedian"_L1));
    if (bests.Whole)
        lines.append(RegisteredText("NewBestWhole"_L1));
    if (bests.Accuracy)
        lines.append(RegisteredText("NewBestAccuracy"_L1));
    lblNewBest->setText(lines.join(u'\n'));
    lblNewBest->show();
}

// Asks the grid for its table ahead of use; the table itself is not kept.
void TResultsView::Prepare() {
    ngResult->Table();
}

void TResultsView::ApplyNames() {
    NameTable();
    // The verdict column is not drawn, but its cells say in words what the colours show.
    ngResult->SetHeaderAccessibleText(colResultOK->Index(), LangText("AccVerdict", "Verdict"));
}

void TResultsView::ApplyLooks(const TResultsLook& look) {
    // The looks are stored before the summary is rebuilt, because ShowSummary takes its colours
    // from FLook.
    FLook = look;
    for (TZqpPngButton* b : {btnRetryMistakes, btnOpenReport, btnExportHistory}) {
        SetPngLooks(b, look.Buttons);
        b->SetFocusRectColor(Rgb(look.ButtonsFocusRect));
        b->SetCaptionAlignment(Qt::AlignCenter);
    }
    pnResultActions->SetColor(Rgb(look.Actions));
    {
        // The new-best line shares the button panel's background and is drawn in bold in its own
        // text colour.
        QPalette pal = lblNewBest->palette();
        pal.setColor(QPalette::Window, Rgb(look.Actions));
        pal.setColor(QPalette::WindowText, Rgb(look.NewBest));
        lblNewBest->setPalette(pal);
        QFont f = lblNewBest->font();
        f.setBold(true);
        lblNewBest->setFont(f);
    }
    // The results grid in the results panel's colours; its header, footer and row indicator in
    // those of the navigation bar below it.
    SetAnswerGridColors(ngResult, look.Grid);
    ShowSummary();
}

void TResultsView::PrepareLooks(const TDesignFonts& fonts) {
    SetFontFamily(htlblResult, fonts.Bold);
    // Cells and headers get the window font at 10 points, and then every header is given the point
    // size of the number column's header.
    SetGridFont(ngResult, fonts.Window, 10);
    const TNxColumnHeader* first = colResultNo->HeaderObj();
    for (int i = 0; i < ngResult->ColumnCount(); ++i)
        ngResult->Columns(i)->HeaderObj()->Font.setPointSize(first->Font.pointSize());
    ngResult->UpdateHeaders();
}
