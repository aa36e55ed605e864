#pragma once
// The Progress page: the setups tests were done with, the trend of the chosen one with its
// personal bests, the practice days, and the past tests newest first. Opening a test shows its
// rows as the results grid does, with the thinking time (to the first key) and the typing time
// (from there to Enter) apart; from there it can be deleted, after a question.
//
// The page only reads the history it is given and reads it again when told to; it never owns it.

#include "HistoryRecords.h"
#include "Mastery.h"

#include <QWidget>

class QLabel;
class QTableView;
class QStackedWidget;
class THistory;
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
    // Waits for a map still being read.
    ~TProgressPage() override;

    void SetHistory(THistory* history);
    THistory* History() const { return FHistory; }
    // Reads the history again and keeps the chosen setup when it is still there.
    void Reload();
    // Takes the texts of the language in force.
    void ApplyTexts();

    // The tests of the list, newest first, as last read.
    const QList<THistoryEntry>& Tests() const { return FTests; }
    const QList<THistorySetup>& Setups() const { return FSetups; }
    // Shows the rows of the test in that row of the list instead of the list.
    void OpenTest(int row);
    void CloseTest();
    qint64 OpenTestId() const { return FOpenTest ? FOpenTest->Id : 0; }
    // Deletes the open test when the user agrees; true when it was deleted.
    bool DeleteOpenTest();

    // The setup whose mastery map the page shows (nothing: no map) and the fluency threshold;
    // the map is read again with the page.
    void SetMasterySetup(const std::optional<TMasterySetup>& setup, qint64 fluencyMs);
    // The map of a setup as the history holds it now, for today.
    static TMasteryMap ReadMastery(THistory& history, const TMasterySetup& setup, qint64 fluencyMs);
    // The buttons under the map follow these actions.
    void SetMasteryActions(QAction* practise, QAction* exportMap);
    TMasteryChart* MasteryChart() const { return chartMastery; }

    // The text of a test kind word as the program names tests ("Addition test").
    static QString KindTitle(const QString& kind);

Q_SIGNALS:
    void testDeleted(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ApplyLooks();
    void ShowSetup(int index);
    void FillAnswers();
    // Reads the map on a thread of its own: a long history of a large setup takes seconds.
    void ShowMastery();

    THistory* FHistory = nullptr;
    QList<THistorySetup> FSetups;
    QList<THistoryEntry> FTests;
    std::optional<THistoryTest> FOpenTest;
    bool FStale = true;
    std::optional<TMasterySetup> FMasterySetup;
    qint64 FFluencyMs = 3000;
    // Only the map of the latest read is shown.
    quint64 FMasteryRead = 0;
    QList<QThread*> FMasteryReaders;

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
    TMasteryChart* chartMastery = nullptr;
    TZqpPngButton* btnPractiseWeakFacts = nullptr;
    TZqpPngButton* btnExportMastery = nullptr;
};

// Seconds with the given decimals in the regional format: 1234 ms and 2 give "1.23".
QString SecondsText(double ms, int decimals);
