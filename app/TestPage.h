#pragma once
// The Test page: the expression, the answer box, the clocks and the navigation bar under them.
// It shows the run (TTestRun) and hands it each answer; how a test ends is the window's, told
// by ended(). The results view fills ResultsHost(), a panel the page lays out over itself.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <functional>

class QMenu;
class QLabel;
class QTimer;
class QWidget;
class TTestRun;
class TZQAction;
class TZQMenuStyler;
class TZQShadowLabel;
class TZQValidEdit;
class TZqpPanel;
class TZqpPngButton;
class TZqpSimplePanel;
struct TDesignFonts;
struct TNumoraExpression;
struct TTestLook;

// How a test on the page came to its end.
enum class TTestEnd { Finished, TimeUp, Stopped };

class TTestPage : public QObject {
    Q_OBJECT
public:
    // Stop and Next are the window's actions, which the page's buttons show.
    TTestPage(QWidget* sheet, TZQAction* stopAction, TZQAction* nextAction);

    void SetRun(TTestRun* run) { FRun = run; }
    // The switches of the Settings page, asked as an expression is shown or answered.
    void SetSwitches(std::function<bool()> showExpressionClock,
                     std::function<bool()> instantFeedback);

    // A test about to begin: its first expression, the box emptied and enabled, the results
    // hidden.
    void PrepareTest();
    // It begins: the box takes the focus and the run's clock starts.
    void StartTest();
    // Hands the answer box's text to the run (the Next action).
    void Answer();
    // The end as the page shows it, before the results; then the line that says how it ended.
    void ShowEnd(TTestEnd how);
    void ShowEndStatus(TTestEnd how);
    // After the results of any test are shown.
    void AfterEnd();
    // Brings the page's box the focus while a test runs on another page.
    void FocusAnswer();
    // The expression clock switched on or off.
    void UpdateExpressionClock();

    bool Running() const;
    TZqpSimplePanel* ResultsHost() const;
    void SetResultsShown(bool shown);
    bool ResultsShown() const;
    QString IdleExpressionText() const { return FIdleExpressionText; }
    // Lays the expression and the box out for the page's size.
    void CenterControls();

    // The answer box's context menu, in the menu's look and the language's texts; the caller
    // owns it.
    QMenu* CreateAnswerBoxMenu();
    void SetMenuLook(TZQMenuStyler* styler, const QFont& font);
    // "wrong, 8 times 3 is 24": the feedback of a wrong answer as a screen reader says it.
    static QString SpokenFeedbackWrong(const TNumoraExpression& answered);

    void ApplyTexts();
    void ApplyNames();
    void ApplyLooks(const TTestLook& look);
    void PrepareLooks(const TDesignFonts& fonts);

signals:
    void ended(TTestEnd how);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* sheet);
    void ShowExpressionText(const QString& text, bool expression);
    void CenterExpressionLabel();
    // The answer box's top edge: the expression label stands above it.
    int AnswerTop() const;
    void ApplyTestPageFonts();
    void SetStatus(const QString& text);
    QString ProgressText() const;
    void FlashAnswerBox();
    void ShowExpressionClockTime();
    void PlaceExpressionClock();
    void ShowCountdown();
    bool ShowFeedback(const TNumoraExpression& answered);
    void EndFeedback();
    void FeedbackTimer();
    void TimeLimitTimer();
    void ShowNextExpression();

    // Room kept free on each side of the expression label.
    static constexpr int kExpressionSideMargin = 10;
    // Room left between the answer box and the bar under it.
    static constexpr int kAnswerBottomGap = 8;

    TZQAction* actStopTest = nullptr;
    TZQAction* actNextExpression = nullptr;
    TZqpPanel* pnTestBg = nullptr;
    TZQShadowLabel* lblExpression = nullptr;
    TZQValidEdit* edResult = nullptr;
    TZqpSimplePanel* pnTestNav = nullptr;
    TZqpPngButton* btnStopTest = nullptr;
    TZqpPngButton* btnNextExpression = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblExpressionClock = nullptr;
    // Ticks the expression clock; made the first time the clock is shown.
    QTimer* tmExpressionClock = nullptr;
    // The time left of a timed test.
    QLabel* lblCountdown = nullptr;
    TZqpSimplePanel* pnTestResult = nullptr;
    // Notices the end of a timed test and refreshes its countdown; the run keeps the time.
    QTimer* tmTimeLimit = nullptr;
    // The moment an answer is shown right or wrong before the next expression.
    QTimer* tmFeedback = nullptr;

    TTestRun* FRun = nullptr;
    TZQMenuStyler* FMenuStyler = nullptr;
    QFont FMenuFont;
    QString FIdleExpressionText = QStringLiteral(" Press F9 to run test ");
    std::function<bool()> FShowExpressionClock = [] { return false; };
    std::function<bool()> FInstantFeedback = [] { return false; };
    bool FFlashing = false;
    // Between an answer and the next expression while its feedback shows.
    bool FFeedbackShown = false;
    QColor FFeedbackRight;
    QColor FFeedbackWrong;
    QColor FFeedbackOldColor;
    QColor FFeedbackOldFocused;
    bool FTestPageFontsApplied = false;
};
