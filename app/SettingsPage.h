#pragma once
// The Settings page: the kind of test, the operand ranges, the number of expressions, the time
// limit, the switches of the Test page, the learner box and the language list. The page is the
// parameters' view: Params() reads them, ShowParams() shows others, and each check of theirs
// lives here.

#include "Mastery.h"
#include "Test.h"
#include "TestKind.h"
#include "TestParams.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class QPalette;
class QTimer;
class QWidget;
class TZQFlatCheckBox;
class TZQFlatComboBox;
class TZQFlatIntegerSpinEdit;
class TZQHeaderPanel;
class TZQLabel;
class TZQRRadioButton;
class TZqpPanel;
class TZqpPngButton;
class TZqpSimplePanel;
struct TDesignFonts;
struct TSettingsLook;

class TSettingsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into sheet, named as the language files name them.
    explicit TSettingsPage(QWidget* sheet);

    // The parameters as the page shows them, with the seed of the test file they came from.
    TTestParams Params() const;
    void ShowParams(const TTestParams& params);
    std::optional<TTestType> SelectedKind() const;
    // The seed kept with the parameters; a new draw drops it.
    std::optional<std::uint32_t> Seed() const { return FSeed; }
    void SetSeed(std::optional<std::uint32_t> seed) { FSeed = seed; }
    // Every row whose minimum lies above its maximum, in the language in force; empty: none.
    QString WrongRowsText() const;
    // The caption of an operand row, for messages that name it.
    QString RowCaption(int row) const;

    // The setup as the mastery map sees it: nothing unless it has exactly two operands and
    // valid ranges.
    std::optional<TMasterySetup> MasterySetup() const;

    bool ShowExpressionClock() const;
    bool InstantFeedback() const;
    void SetSwitches(bool showExpressionClock, bool instantFeedback);
    // The hidden "Auto start" box: a test file opened from the page starts at once.
    bool AutoStart() const;

    // Rows and boxes enabled as their switches and the time limit say.
    void UpdateEnabled();
    // The language list from the language manager, the language in force chosen.
    void FillLanguages();
    // The learner box: the learners to choose from, the current one chosen. What is being typed
    // into the box stays.
    void ShowLearners(const QStringList& learners, const QString& current);
    // A name typed into the learner box and not yet confirmed is confirmed now.
    void ConfirmTypedLearner();
    // Off while a test runs: the test is the current learner's.
    void SetLearnerEnabled(bool enabled);
    // Texts that are no component properties, and the accessible names, in the language in force.
    void ApplyTexts();
    // The accessible names alone, for the texts registered but not yet loaded.
    void ApplyNames() { ApplyAccessibleNames(); }
    // The page in the look; windowPalette gives the disabled greys. CopyLooks then hands the
    // hidden template controls' looks on to those that share them.
    void ApplyLooks(const QPalette& windowPalette, const TSettingsLook& look);
    void CopyLooks();
    // The installed fonts, and the looks copied from the hidden template controls.
    void PrepareLooks(const TDesignFonts& fonts);
    // Redraws the boxes once the window is on screen.
    void StartRepaint();

signals:
    void runRequested();
    void openRequested();
    void saveRequested();
    // The test as a worksheet on paper.
    void worksheetRequested();
    // The user chose the language of this index of the list.
    void languageChosen(int index);
    // The user chose a learner of the list, or typed a name and confirmed it: as typed,
    // unchecked.
    void learnerChosen(const QString& name);
    void clockSwitched();

private:
    void Build(QWidget* sheet);
    void BuildNumbers(QWidget* sheet);
    void FillTimeLimitCombo(int seconds);
    void ApplyAccessibleNames();
    void Repaint();

    TZqpPanel* pnStartTest = nullptr;
    TZqpPngButton* btnRunTest = nullptr;
    std::array<TZQRRadioButton*, TestKinds.size()> FKindRadios{}; // by kind
    TZQRRadioButton* rbT = nullptr;
    TZqpPngButton* btnOpenTest = nullptr;
    TZqpPngButton* btnSaveTest = nullptr;
    TZQFlatComboBox* cbLearner = nullptr;
    TZqpPngButton* btnPrintWorksheet = nullptr;
    TZQFlatComboBox* cbLang = nullptr;
    TZQFlatCheckBox* chAutoStart = nullptr;
    TZQFlatCheckBox* chShowExpressionClock = nullptr;
    TZQFlatCheckBox* chInstantFeedback = nullptr;
    // The limit of a timed test; item data: seconds, 0 for none.
    TZQFlatComboBox* cbTimeLimit = nullptr;

    TZQHeaderPanel* pnNumbers = nullptr;
    TZQLabel* lblNumberMin = nullptr;
    TZQLabel* lblNumberMax = nullptr;
    TZqpSimplePanel* pnNumber[6] = {};
    TZQLabel* lblNumber1 = nullptr;
    TZQLabel* lblNumber2 = nullptr;
    TZQFlatCheckBox* chNumber[6] = {}; // indexes 2..5 for rows 3..6
    TZQFlatIntegerSpinEdit* spedMin[6] = {};
    TZQFlatIntegerSpinEdit* spedMax[6] = {};
    TZQLabel* lblExpressionCount = nullptr;
    TZQFlatIntegerSpinEdit* spedCalculations = nullptr;
    TZQFlatIntegerSpinEdit* spedT = nullptr;
    QTimer* tmRepaint = nullptr;

    std::optional<std::uint32_t> FSeed;
    bool FFillingLanguages = false;
};
