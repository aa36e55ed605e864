#pragma once
// The Progress page: the setups tests were done with, the trend of the chosen one with its
// personal bests, the practice days, and the past tests newest first. Opening a test shows its
// rows as the results grid does, with the thinking time (to the first key) and the typing time
// (from there to Enter) apart; from there it can be deleted, after a question.
//
// The page reads the history through the reader it is given, on the reader's thread, and shows
// each result when it is there, with a busy mark when that takes longer than a frame; it reads
// again when told to. The past tests are read a page at a time as the list is scrolled.

#include "HistoryRecords.h"
#include "Looks.h"
#include "Mastery.h"

#include <QWidget>
#include <array>

class QLabel;
class QTableView;
class QStackedWidget;
class THistory;
class THistoryReader;
class THistoryWriter;
class QProgressBar;
class QTimer;
class TProgressTestsModel;
class TNxGrid;
class TTrendChart;
class TMasteryChart;
class QAction;
class QThread;
class TZQFlatComboBox;
class TZqpPngButton;

class TProgressPage : public QWidget {
    Q_OBJECT
public:
    explicit TProgressPage(QWidget* parent = nullptr);
    ~TProgressPage() override;

    // Reads through reader; deletes through writer (none: nothing is deleted).
    void SetHistory(THistoryReader* reader, THistoryWriter* writer = nullptr);
    THistoryReader* Reader() const { return FReader; }
    // Reads the history again and keeps the chosen setup when it is still there.
    void Reload();
    // Reads asked for and not shown yet.
    bool Busy() const { return FReadsUnderWay > 0; }
    // The past tests are read this many at a time.
    static constexpr int TestsPageSize = 200;
    // How many tests the history holds, as last read.
    int TestCount() const { return FTestCount; }
    // Takes the texts of the language in force.
    void ApplyTexts();
    void ApplyLooks(const TProgressLook& look);

    // The tests of the list read so far, newest first.
    const QList<THistoryEntry>& Tests() const { return FTests; }
    const QList<THistorySetup>& Setups() const { return FSetups; }
    // Shows the rows of the test in that row of the list instead of the list.
    void OpenTest(int row);
    void CloseTest();
    qint64 OpenTestId() const { return FOpenTest ? FOpenTest->Id : 0; }
    // Asks the writer to delete the open test when the user agrees; true when asked.
    // testDeleted follows once it is gone, or the user is told why not.
    bool DeleteOpenTest();

    // The setup whose mastery map the page shows (nothing: no map) and the fluency threshold;
    // the map is read again with the page.
    void SetMasterySetup(const std::optional<TMasterySetup>& setup, qint64 fluencyMs);
    // The map of a setup as the history holds it now, for today.
    // withLine: a large setup's "mastered over time" too, which only the page draws.
    static TMasteryMap ReadMastery(THistory& history, const TMasterySetup& setup, qint64 fluencyMs,
                                   bool withLine = true);
    // The buttons under the map follow these actions.
    void SetMasteryActions(QAction* practise, QAction* exportMap);
    TMasteryChart* MasteryChart() const { return chartMastery; }

    // How many tests wait for the class server (0: none, the line is hidden) and why.
    void SetSendWaiting(int count, const QString& reason);

    // The text of a test kind word as the program names tests ("Addition test").
    static QString KindTitle(const QString& kind);

Q_SIGNALS:
    void testDeleted(qint64 id);
    // Every read asked for is on the page.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowSetup(int index);
    void FillAnswers();
    void ShowTrend(const QList<THistoryEntry>& trend);
    void ShowDays(const THistoryPractice& days);
    void ShowMastery();
    // The list asks for more rows as it is scrolled.
    bool CanFetchMore() const;
    void FetchMore();
    void Deleted(qint64 id, bool ok, const QString& reason);
    void BeginRead();
    void EndRead();
    // The past tests' columns fill the list: each as wide as its header and the widest text of
    // the rows read so far, the kind and the ranges cut short where that is too wide; where one
    // line is too narrow for that, headers and rows take two.
    void MeasureTestRows(int first, int last);
    void FitTestColumns();
    void FitTestColumnsOnce();

    THistoryReader* FReader = nullptr;
    THistoryWriter* FWriter = nullptr;
    int FReadsUnderWay = 0;
    // Only the latest read of each kind is shown.
    quint64 FPageRead = 0;
    quint64 FSetupRead = 0;
    quint64 FTestRead = 0;
    bool FFetching = false;
    int FTestCount = 0;
    qint64 FDeleting = 0;
    QTimer* FBusyTimer = nullptr;
    QProgressBar* pbProgressBusy = nullptr;
    QList<THistorySetup> FSetups;
    QList<THistoryEntry> FTests;
    std::optional<THistoryTest> FOpenTest;
    bool FStale = true;
    std::optional<TMasterySetup> FMasterySetup;
    qint64 FFluencyMs = kFluencyMsDefault;
    quint64 FMasteryRead = 0;
    TProgressLook FLook = kDefaultLook.Progress;
    // The widest text of each column so far, on one line and broken onto two.
    std::array<int, 6> FTestTextWidths{};
    std::array<int, 6> FTestTextWidths2{};
    QStringList FTestHeaders;
    bool FFittingColumns = false;
    bool FRefitAgain = false;
    bool FRefitPosted = false;

    TZQFlatComboBox* cbProgressSetup = nullptr;
    TTrendChart* chartProgress = nullptr;
    QLabel* lblProgressBests = nullptr;
    QLabel* lblProgressDays = nullptr;
    QStackedWidget* stProgress = nullptr;
    QTableView* tvProgressTests = nullptr;
    TProgressTestsModel* FTestsModel = nullptr;
    QWidget* pnProgressTest = nullptr;
    QLabel* lblProgressTest = nullptr;
    TNxGrid* ngProgressAnswers = nullptr;
    TZqpPngButton* btnProgressBack = nullptr;
    TZqpPngButton* btnProgressDelete = nullptr;
    QLabel* lblMastery = nullptr;
    QLabel* lblProgressSending = nullptr;
    int FSendWaiting = 0;
    TMasteryChart* chartMastery = nullptr;
    TZqpPngButton* btnPractiseWeakFacts = nullptr;
    TZqpPngButton* btnExportMastery = nullptr;
};

// Seconds with the given decimals in the regional format: 1234 ms and 2 give "1.23".
QString SecondsText(double ms, int decimals);
