#pragma once
// The results of the test that ended: the grid with a row per expression coloured by its
// verdict, the summary line, the report file, a line for new bests and the buttons under them.
// Everything it shows comes from one TTestResult.

#include "Looks.h"
#include "TestResult.h"

#include <QObject>
#include <QString>
#include <optional>

class QColor;
class QLabel;
class QWidget;
class TNxColumn;
class TNxGrid;
class TZQAction;
class TZQHtmlLabel;
class TZqpPngButton;
class TZqpSimplePanel;
struct TDesignFonts;
struct THistoryNewBests;

struct TResultsActions {
    TZQAction* OpenReport = nullptr;
    TZQAction* RetryMistakes = nullptr;
    TZQAction* ExportHistory = nullptr;
};

class TResultsView : public QObject {
    Q_OBJECT
public:
    // Builds the view into host, a panel with a vertical layout.
    TResultsView(TZqpSimplePanel* host, const TResultsActions& actions);

    // Shows the result and, when the settings ask for it, writes its report.
    void Show(const TTestResult& result);
    // A new test begins: the old results' report and bests are no longer on offer.
    void Clear();
    // The grid takes the focus on its first row, where a screen reader starts reading.
    void Focus();
    void ShowNewBests(const THistoryNewBests& bests);
    // The report of the results shown, as written; empty when it could not be.
    QString ReportFile() const { return FReportFile; }
    // Makes the grid's table now, so that the first results show at once.
    void Prepare();

    void ApplyNames();
    void ApplyLooks(const TResultsLook& look);
    void PrepareLooks(const TDesignFonts& fonts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The buttons under the results in one row, or in two where one is too narrow for them.
    void ArrangeActions();
    bool FActionsInTwoRows = false;
    void Build();
    void CellColoring(int col, int row, QColor& cellColor, QColor& gridColor, bool selected);
    void WriteReport(const TTestResult& result);
    void NameTable();
    // The summary line of the score shown, in the look's colours.
    void ShowSummary();

    TResultsActions FActions;
    TZqpSimplePanel* pnTestResult = nullptr;
    TNxGrid* ngResult = nullptr;
    TNxColumn* colResultNo = nullptr;
    TNxColumn* colResultExpression = nullptr;
    TNxColumn* colResultValidValue = nullptr;
    TNxColumn* colResultUserValue = nullptr;
    TNxColumn* colResultTime = nullptr;
    TNxColumn* colResultOK = nullptr;
    TZQHtmlLabel* htlblResult = nullptr;
    TZqpSimplePanel* pnResultActions = nullptr;
    QLabel* lblNewBest = nullptr;
    TZqpPngButton* btnOpenReport = nullptr;
    TZqpPngButton* btnRetryMistakes = nullptr;
    TZqpPngButton* btnExportHistory = nullptr;
    // The verdict of each row shown, which its colour gives.
    QList<TNumoraVerdict> FVerdicts;
    std::optional<TNumoraScore> FShownScore;
    TResultsLook FLook = kDefaultLook.Results;
    QString FReportFile;
    // A report that cannot be written is told once while the program runs.
    bool FReportFailureTold = false;
};

// Draws the integer milliseconds of the time column as seconds.
void colResultTimeGetDrawText(QString& text);
