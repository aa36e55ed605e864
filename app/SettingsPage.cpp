// The Settings page: its controls, their looks and texts, and the parameters they show.
#include "SettingsPage.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "KindTexts.h"
#include "LangMgr.h"
#include "Looks.h"
#include "SvgIcon.h"
#include "ZQAccessible.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQLabel.h"
#include "ZQRRadioButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The foot of the left column holds two boxes with their labels above them, closer than
// elsewhere: the column has no more room.
constexpr int kColumnLabelSpacing = 4;
// Clearance TLabelRoom adds above the learner's and language labels, on top of the label's height
// and kColumnLabelSpacing. For example, a 16-pixel label asks 16 + 4 + 2 = 22 pixels before the
// layout's own spacing is taken off.
constexpr int kColumnLabelClearance = 2;
// The time limit's label as it was designed, with room to spare under the row above.
constexpr int kTimeLimitLabelClearance = 8;

// Room above a box for its bound label, which lies outside the layout: as tall as the label
// with clearance above it, so that a larger text makes more room. A change of the label's text
// or font asks the layout again, as any change of a child of its widget does.
class TLabelRoom : public QSpacerItem {
public:
    // The box and layout are only pointed to, not owned. The box must outlive the room, and its
    // BoundLabel() is read on every size query. The spacer starts at 0×0 because every size it
    // reports comes from the sizeHint override.
    TLabelRoom(const TZQFlatComboBox* box, const QBoxLayout* layout, int clearance)
        : QSpacerItem(0, 0), FBox(box), FLayout(layout), FClearance(clearance) {}
    // Worked case for the left column: a label 16 high, label spacing 4 and clearance 2 need 22
    // pixels. The left layout's spacing of 6 already lies above the box, so the room is 22 - 6 =
    // 16.
    QSize sizeHint() const override {
        const QLabel* label = FBox->BoundLabel();
        // An empty label needs no room at all. The max with 0 then keeps the result from going
        // negative, since 0 minus the spacing would be below zero.
        const int needed = label->text().isEmpty()
                               ? 0
                               : label->sizeHint().height() + FBox->LabelSpacing() + FClearance;
        // The layout's spacing above the box is part of the room.
        return {0, std::max(0, needed - FLayout->spacing())};
    }
    // Minimum and maximum both equal the hint, so the layout can neither squeeze nor stretch the
    // room. It changes only when the label's height or text changes the hint.
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return sizeHint(); }
    // Expands in no direction, so spare height in the column goes to the stretches rather than to
    // the label room.
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    // Pointer to the box whose bound label is measured; the box is parented to the page's panel,
    // not to the room.
    const TZQFlatComboBox* FBox;
    // The layout owns the room.
    const QBoxLayout* FLayout;
    // Extra pixels above the label: kColumnLabelClearance in the left column,
    // kTimeLimitLabelClearance for the time limit.
    int FClearance;
};

// A label's text without its colon ("Number of expressions:", "Nombre d'expressions :").
QString WithoutColon(QString text) {
    // Outer whitespace goes first. The loop then strips any mix of trailing colons, spaces and
    // no-break spaces, so "Nombre d'expressions :" loses " :" and becomes "Nombre d'expressions".
    // A text made only of these characters ends up empty.
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(u' ') || text.endsWith(QChar(0x00A0)))
        text.chop(1);
    return text;
}

} // namespace

// The sheet is the QObject parent, so the page is deleted with it. Build runs before the timer
// exists; only StartRepaint and Repaint use the timer.
TSettingsPage::TSettingsPage(QWidget* sheet) : QObject(sheet) {
    setObjectName(QStringLiteral("pgSettings"));
    Build(sheet);
    tmRepaint = new QTimer(this);
    tmRepaint->setObjectName(QStringLiteral("tmRepaint"));
    // The 100 ms delay lets several StartRepaint calls fold into one Repaint, because start()
    // restarts a running timer. Repaint stops the timer, so each burst repaints once.
    tmRepaint->setInterval(100);
    connect(tmRepaint, &QTimer::timeout, this, &TSettingsPage::Repaint);
}

void TSettingsPage::Build(QWidget* sheet) {
    // This layout is installed on the sheet. BuildNumbers fetches it again through sheet->layout()
    // with a static_cast, so it must stay a QHBoxLayout.
    auto* page = new QHBoxLayout(sheet);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(10);

    pnStartTest = new TZqpPanel(sheet);
    pnStartTest->setObjectName(QStringLiteral("pnStartTest"));
    // The column is 282 wide. With 10-pixel margins on each side that leaves 262, the fixed width
    // given to Load and Save below.
    pnStartTest->setFixedWidth(282);
    page->addWidget(pnStartTest);
    auto* left = new QVBoxLayout(pnStartTest);
    // A little less above and below than beside: the column is full, and a sub-caption of two
    // lines makes Load and Save taller in some languages.
    left->setContentsMargins(10, 8, 10, 8);
    left->setSpacing(6);
    btnRunTest = new TZqpPngButton(pnStartTest);
    btnRunTest->setObjectName(QStringLiteral("btnRunTest"));
    btnRunTest->SetCaption(QStringLiteral("Start test (F9)"));
    btnRunTest->setToolTip(QStringLiteral("Run selected test"));
    btnRunTest->setIcon(SvgIcon(QStringLiteral(":/icons/action_play.svg")));
    btnRunTest->setFixedHeight(32);
    btnRunTest->setIconSize(QSize(16, 16));
    // The page does not run the test itself; a click is only forwarded as runRequested.
    connect(btnRunTest, &QAbstractButton::clicked, this, &TSettingsPage::runRequested);
    left->addWidget(btnRunTest);

    // Every kind radio comes from here, parented to the left panel and 24 high. Sharing one parent
    // makes the visible ones mutually exclusive.
    auto radio = [this](const char* name, const QString& caption) {
        auto* rb = new TZQRRadioButton(pnStartTest);
        rb->setObjectName(QLatin1StringView(name));
        rb->SetCaption(caption);
        rb->setFixedHeight(24);
        return rb;
    };
    // On the page the mixed kind comes before multiplication. The kinds stand a little closer
    // than the rest of the column, which leaves room for the learner's box at its foot.
    auto* kinds = new QVBoxLayout;
    kinds->setSpacing(2);
    left->addLayout(kinds);
    // FKindRadios is indexed by kind, while the order they appear in comes from KindPageOrder.
    // SelectedKind later walks TestKinds instead.
    for (TTestType kind : KindPageOrder) {
        const TKindTexts& k = KindTextsOf(kind);
        FKindRadios[kind] = radio(k.RadioName, QString::fromUtf8(k.RadioCaption));
        kinds->addWidget(FKindRadios[kind]);
    }
    // rbT is the look template. ApplyLooks styles it, and CopyLooks copies that look onto the kind
    // radios; it is hidden and never added to a layout.
    rbT = radio("rbT", QStringLiteral("rbT"));
    rbT->hide();
    // Kept for its looks: a screen reader must not find it.
    ZQSetAccessibleOnlyWhenShown(rbT);
    // Without this, rbT, a sibling of the kind radios, would belong to their exclusive group.
    // Checking it would then uncheck the chosen kind.
    rbT->setAutoExclusive(false);
    // Addition starts checked, so SelectedKind has a kind until ShowParams sets another. A loaded
    // test without a kind leaves the current choice in place.
    FKindRadios[ttAddition]->setChecked(true);
    // The stretch pushes Load, Save and the two boxes down to the foot of the column.
    left->addStretch(1);

    btnOpenTest = new TZqpPngButton(pnStartTest);
    btnOpenTest->setObjectName(QStringLiteral("btnOpenTest"));
    btnOpenTest->SetCaption(QStringLiteral("Load test..."));
    btnOpenTest->SetSubCaption(QStringLiteral("Load test settings from file"));
    btnOpenTest->setIcon(SvgIcon(QStringLiteral(":/icons/open.svg")));
    // 44 high as designed; a sub-caption that needs a second line in some language makes it
    // taller rather than being cut.
    btnOpenTest->setFixedWidth(262);
    btnOpenTest->setMinimumHeight(44);
    btnOpenTest->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(btnOpenTest, &QAbstractButton::clicked, this, &TSettingsPage::openRequested);
    left->addWidget(btnOpenTest);
    btnSaveTest = new TZqpPngButton(pnStartTest);
    btnSaveTest->setObjectName(QStringLiteral("btnSaveTest"));
    btnSaveTest->SetCaption(QStringLiteral("Save test..."));
    btnSaveTest->SetSubCaption(QStringLiteral("Save test settings to file"));
    btnSaveTest->setIcon(SvgIcon(QStringLiteral(":/icons/save.svg")));
    btnSaveTest->setFixedWidth(262);
    btnSaveTest->setMinimumHeight(44);
    btnSaveTest->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(btnSaveTest, &QAbstractButton::clicked, this, &TSettingsPage::saveRequested);
    left->addWidget(btnSaveTest);
    // Auto start stays hidden and outside the layout; AutoStart only reads its check state.
    chAutoStart = new TZQFlatCheckBox(pnStartTest);
    chAutoStart->setObjectName(QStringLiteral("chAutoStart"));
    chAutoStart->SetCaption(QStringLiteral("Auto start"));
    chAutoStart->hide();
    ZQSetAccessibleOnlyWhenShown(chAutoStart);
    cbLearner = new TZQFlatComboBox(pnStartTest);
    cbLearner->setObjectName(QStringLiteral("cbLearner"));
    cbLearner->BoundLabel()->SetCaption(QStringLiteral("Learner:"));
    cbLearner->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Above);
    cbLearner->SetLabelSpacing(kColumnLabelSpacing);
    // The room goes in just before the box, so it lies above it, where the bound label is placed
    // by the Above position.
    left->addItem(new TLabelRoom(cbLearner, left, kColumnLabelClearance));
    cbLearner->SetSizeFromItems(false);
    cbLearner->SetEditable();
    left->addWidget(cbLearner);
    // A name chosen from the list, or typed and confirmed with Enter or by leaving the box.
    connect(cbLearner, &QComboBox::activated, this,
            [this](int index) { emit learnerChosen(cbLearner->itemText(index)); });
    // Leaving the box or pressing Enter ends the edit. ConfirmTypedLearner emits only when the
    // text was typed, because picking an item from the list sets the text without marking it
    // modified, so a pick is not reported twice.
    connect(cbLearner->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { ConfirmTypedLearner(); });
    cbLang = new TZQFlatComboBox(pnStartTest);
    cbLang->setObjectName(QStringLiteral("cbLang"));
    cbLang->BoundLabel()->SetCaption(QStringLiteral("Language:"));
    cbLang->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Above);
    cbLang->SetLabelSpacing(kColumnLabelSpacing);
    left->addItem(new TLabelRoom(cbLang, left, kColumnLabelClearance));
    // The column sets its width; the field shows a shorter name where a long one does not fit.
    cbLang->SetSizeFromItems(false);
    left->addWidget(cbLang);
    // Clearing and refilling the list in FillLanguages also changes the index. FFillingLanguages
    // keeps those changes from being reported as the user's choice.
    connect(cbLang, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FFillingLanguages)
            emit languageChosen(index);
    });
    // BuildNumbers needs the sheet's layout that Build installed at its start.
    BuildNumbers(sheet);
}

void TSettingsPage::BuildNumbers(QWidget* sheet) {
    // Build must already have installed a QHBoxLayout on the sheet.
    auto* page = static_cast<QHBoxLayout*>(sheet->layout());

    pnNumbers = new TZQHeaderPanel(sheet);
    pnNumbers->setObjectName(QStringLiteral("pnNumbers"));
    pnNumbers->SetCaption(QStringLiteral("Numbers"));
    // Stretch 1 gives the Numbers panel all the width the fixed 282-pixel column leaves.
    page->addWidget(pnNumbers, 1);
    auto* grid = new QVBoxLayout(pnNumbers);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSpacing(4);
    auto* titles = new QHBoxLayout;
    // Aligns the Minimum and Maximum titles over the spin boxes. The 118 is a row's left margin of
    // 6, the caption's fixed 104 and the row spacing of 8.
    titles->addSpacing(118);
    lblNumberMin =
        new TZQLabel(QStringLiteral("lblNumberMin"), QStringLiteral("Minimum"), pnNumbers);
    lblNumberMax =
        new TZQLabel(QStringLiteral("lblNumberMax"), QStringLiteral("Maximum"), pnNumbers);
    titles->addWidget(lblNumberMin, 1);
    titles->addWidget(lblNumberMax, 1);
    grid->addLayout(titles);

    // A default-constructed TTestParams gives the spin boxes their first values, before any file
    // or parameters are shown.
    const TTestParams defaults;
    // Indexed by row number, so it holds a caption for each of the six rows counted by
    // TTestParams::RowCount.
    static const char* const captions[] = {"1st number", "2nd number", "3rd number",
                                           "4th number", "5th number", "6th number"};
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const QString n = QString::number(i + 1);
        auto* row = new TZqpSimplePanel(pnNumbers);
        row->setObjectName(QStringLiteral("pnNumber") + n);
        pnNumber[i] = row;
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(6, 2, 6, 2);
        rl->setSpacing(8);
        QWidget* caption = nullptr;
        // Rows below FixedRows are always in the test and get a plain label. Only rows 0 and 1
        // have a field to keep their label, and chNumber is filled only for the rest.
        if (i < TTestParams::FixedRows) {
            auto* l =
                new TZQLabel(QStringLiteral("lblNumber") + n, QLatin1StringView(captions[i]), row);
            (i == 0 ? lblNumber1 : lblNumber2) = l;
            caption = l;
        } else {
            auto* ch = new TZQFlatCheckBox(row);
            ch->setObjectName(QStringLiteral("chNumber") + n);
            ch->SetCaption(QLatin1StringView(captions[i]));
            chNumber[i] = ch;
            caption = ch;
            // Ticking or unticking a row enables or disables its Min and Max boxes through
            // UpdateEnabled.
            connect(ch, &TZQFlatCheckBox::Click, this, &TSettingsPage::UpdateEnabled);
        }
        caption->setFixedWidth(104);
        rl->addWidget(caption);
        for (int m = 0; m < 2; ++m) {
            auto* sp = new TZQFlatIntegerSpinEdit(row);
            sp->setObjectName(QStringLiteral("spedNumber") + n +
                              (m == 0 ? QStringLiteral("Min") : QStringLiteral("Max")));
            // Only the starting values are set here; PrepareLooks sets the operand range of these
            // boxes later.
            sp->SetValue(m == 0 ? defaults.Rows[i].Min : defaults.Rows[i].Max);
            (m == 0 ? spedMin : spedMax)[i] = sp;
            rl->addWidget(sp, 1);
        }
        grid->addWidget(row);
    }
    auto* countRow = new QHBoxLayout;
    lblExpressionCount = new TZQLabel(QStringLiteral("lblExpressionCount"),
                                      QStringLiteral("Number of expressions:"), pnNumbers);
    spedCalculations = new TZQFlatIntegerSpinEdit(pnNumbers);
    spedCalculations->setObjectName(QStringLiteral("spedCalculations"));
    // Count limits come from TTestParams, so the box cannot ask for more or fewer expressions than
    // the parameters allow.
    spedCalculations->SetMinValue(TTestParams::CountMin);
    spedCalculations->SetMaxValue(TTestParams::CountMax);
    spedCalculations->SetValue(defaults.Count);
    spedCalculations->setFixedWidth(120);
    // The label names the box; without the tie a screen reader reads it as a stray text.
    lblExpressionCount->setBuddy(spedCalculations);
    countRow->addSpacing(6);
    countRow->addWidget(lblExpressionCount);
    countRow->addWidget(spedCalculations);
    countRow->addStretch(1);
    grid->addSpacing(6);
    grid->addLayout(countRow);
    auto* limitRow = new QHBoxLayout;
    cbTimeLimit = new TZQFlatComboBox(pnNumbers);
    cbTimeLimit->setObjectName(QStringLiteral("cbTimeLimit"));
    cbTimeLimit->BoundLabel()->SetCaption(QStringLiteral("Time limit:"));
    cbTimeLimit->SetLabelPosition(TZQFlatComboBox::TLabelPosition::Above);
    // Room above the box for its label, which grows with the text.
    grid->addItem(new TLabelRoom(cbTimeLimit, grid, kTimeLimitLabelClearance));
    cbTimeLimit->setFixedWidth(160);
    cbTimeLimit->SetSizeFromItems(false);
    // Filled before spedCalculations exists; FillTimeLimitCombo tests that pointer for this
    // reason.
    FillTimeLimitCombo(0);
    // A limit makes the number of expressions open-ended.
    connect(cbTimeLimit, &QComboBox::currentIndexChanged, this, &TSettingsPage::UpdateEnabled);
    limitRow->addSpacing(6);
    limitRow->addWidget(cbTimeLimit);
    limitRow->addStretch(1);
    // Beside the limit, where the row has room: the left column is full.
    btnPrintWorksheet = new TZqpPngButton(pnNumbers);
    btnPrintWorksheet->setObjectName(QStringLiteral("btnPrintWorksheet"));
    btnPrintWorksheet->SetCaption(QStringLiteral("Worksheet..."));
    btnPrintWorksheet->setToolTip(
        QStringLiteral("Print the test as a worksheet on paper, with its answer key"));
    btnPrintWorksheet->setIcon(SvgIcon(QStringLiteral(":/icons/print.svg")));
    btnPrintWorksheet->setIconSize(QSize(16, 16));
    btnPrintWorksheet->setFixedHeight(28);
    connect(btnPrintWorksheet, &QAbstractButton::clicked, this, &TSettingsPage::worksheetRequested);
    // Aligned to the row's bottom, so the 28-high button stays level with the foot of the
    // time-limit box.
    limitRow->addWidget(btnPrintWorksheet, 0, Qt::AlignBottom);
    grid->addLayout(limitRow);
    // Under the time limit, where the page has room; the left column is full. So is instant
    // feedback below it.
    chShowExpressionClock = new TZQFlatCheckBox(pnNumbers);
    chShowExpressionClock->setObjectName(QStringLiteral("chShowExpressionClock"));
    chShowExpressionClock->SetCaption(QStringLiteral("Show the time of each expression"));
    // The page reports the switch at once through clockSwitched. Instant feedback has no such
    // signal and is only read through InstantFeedback.
    connect(chShowExpressionClock, &TZQFlatCheckBox::Click, this, &TSettingsPage::clockSwitched);
    auto* clockRow = new QHBoxLayout;
    clockRow->addSpacing(6);
    clockRow->addWidget(chShowExpressionClock);
    clockRow->addStretch(1);
    grid->addSpacing(10);
    grid->addLayout(clockRow);
    chInstantFeedback = new TZQFlatCheckBox(pnNumbers);
    chInstantFeedback->setObjectName(QStringLiteral("chInstantFeedback"));
    chInstantFeedback->SetCaption(QStringLiteral("Instant feedback"));
    auto* feedbackRow = new QHBoxLayout;
    feedbackRow->addSpacing(6);
    feedbackRow->addWidget(chInstantFeedback);
    feedbackRow->addStretch(1);
    grid->addSpacing(10);
    grid->addLayout(feedbackRow);
    grid->addStretch(1);
    // spedT is the spin-box template: styled in ApplyLooks, copied by CopyLooks, hidden and
    // outside any layout.
    spedT = new TZQFlatIntegerSpinEdit(pnNumbers);
    spedT->setObjectName(QStringLiteral("spedT"));
    spedT->hide();
    ZQSetAccessibleOnlyWhenShown(spedT);
}

// Reads the test back from the controls. Rows at or above FixedRows take Active from their check
// box and Enabled from whether that box can be used. The seed has no control, so the FSeed saved
// by ShowParams is passed on unchanged.
TTestParams TSettingsPage::Params() const {
    TTestParams p;
    p.Count = spedCalculations->Value();
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        TOperandRow& row = p.Rows[i];
        row.Min = spedMin[i]->Value();
        row.Max = spedMax[i]->Value();
        if (i >= TTestParams::FixedRows) {
            row.Active = chNumber[i]->isChecked();
            row.Enabled = chNumber[i]->isEnabled();
        }
    }
    p.Kind = SelectedKind();
    p.Seed = FSeed;
    // The seconds are the item data set in FillTimeLimitCombo; an empty list gives an invalid
    // value, which reads as 0.
    p.TimeLimit = cbTimeLimit->currentData().toInt();
    return p;
}

// The reverse of Params for the values it shows. The time limit is refilled, which also enables or
// disables the count box; a missing kind leaves the checked radio as it is.
void TSettingsPage::ShowParams(const TTestParams& params) {
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        if (i >= TTestParams::FixedRows)
            chNumber[i]->setChecked(params.Rows[i].Active);
        spedMin[i]->SetValue(params.Rows[i].Min);
        spedMax[i]->SetValue(params.Rows[i].Max);
    }
    spedCalculations->SetValue(params.Count);
    FSeed = params.Seed;
    FillTimeLimitCombo(params.TimeLimit);
    if (params.Kind)
        FKindRadios[*params.Kind]->setChecked(true);
}

// Returns the first kind in TestKinds order whose radio is checked, or nothing when none is.
std::optional<TTestType> TSettingsPage::SelectedKind() const {
    for (const TTestKind& k : TestKinds)
        if (FKindRadios[k.Kind]->isChecked())
            return k.Kind;
    return std::nullopt;
}

// Each optional row's Min and Max follow its check box. The number of expressions can be set only
// while the time limit is Off (0 seconds).
void TSettingsPage::UpdateEnabled() {
    for (int i = TTestParams::FixedRows; i < TTestParams::RowCount; ++i) {
        const bool on = chNumber[i]->isChecked();
        spedMin[i]->setEnabled(on);
        spedMax[i]->setEnabled(on);
    }
    spedCalculations->setEnabled(cbTimeLimit->currentData().toInt() == 0);
}

// With 90 seconds the list becomes 0, 60, 120, 300, 90: the odd value is appended last, not
// sorted, and shown through TimeLimitSeconds as 90 s. 120 divides by 60 and shows as 2 min.
void TSettingsPage::FillTimeLimitCombo(int seconds) {
    QList<int> choices{0, 60, 120, 300};
    // A file may ask for any number of seconds: it is shown as it is.
    if (!choices.contains(seconds))
        choices.append(seconds);
    // Clearing and refilling would fire currentIndexChanged and so UpdateEnabled on a half-built
    // list. With signals blocked, the count box's state is set once at the end instead.
    const QSignalBlocker block(cbTimeLimit);
    cbTimeLimit->clear();
    for (int s : choices) {
        QString text;
        if (s == 0)
            text = GetLangString(QStringLiteral("TimeLimitOff"), QStringLiteral("Off"));
        else if (s % 60 == 0)
            text = GetLangText(QStringLiteral("TimeLimitMinutes"), QStringLiteral("%s min"),
                               {QString::number(s / 60)});
        else
            text = GetLangText(QStringLiteral("TimeLimitSeconds"), QStringLiteral("%s s"),
                               {QString::number(s)});
        cbTimeLimit->addItem(text, s);
    }
    // Always found, since a missing value was appended above.
    cbTimeLimit->setCurrentIndex(int(choices.indexOf(seconds)));
    if (spedCalculations)
        spedCalculations->setEnabled(seconds == 0);
}

// One line per row whose minimum exceeds its maximum, in the order WrongRows gives. The key uses
// the 1-based row, so row 2 reads MinGreaterThanMax_3 with "3rd" in the default. The leading line
// break of the first entry is trimmed away, and no wrong rows give an empty text.
QString TSettingsPage::WrongRowsText() const {
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    QString msg;
    for (int row : Params().WrongRows()) {
        const QString key = QStringLiteral("MinGreaterThanMax_%1").arg(row + 1);
        const QString def = QStringLiteral("The minimum value of the %1 number is greater "
                                           "than the maximum value!")
                                .arg(QLatin1StringView(ordinals[row]));
        msg += QStringLiteral("\r\n") + GetLangString(key, def);
    }
    return msg.trimmed();
}

// Reads the caption as currently shown, so accessible names follow translated texts.
QString TSettingsPage::RowCaption(int row) const {
    if (row < TTestParams::FixedRows)
        return (row == 0 ? lblNumber1 : lblNumber2)->text();
    return chNumber[row]->Caption();
}

// No setup without a kind or while any row has Min above Max. Otherwise each defined number
// contributes its range under the kind's file word.
std::optional<TMasterySetup> TSettingsPage::MasterySetup() const {
    const TTestParams params = Params();
    if (!params.Kind || !params.WrongRows().isEmpty())
        return std::nullopt;
    QList<std::pair<qint64, qint64>> ranges;
    for (const TNumoraGeneratorNumberDef& d : params.NumberDefs())
        ranges.append({d.Min, d.Max});
    return MasterySetupOf(QLatin1StringView(KindOf(*params.Kind).FileWord), ranges);
}

bool TSettingsPage::ShowExpressionClock() const {
    return chShowExpressionClock->isChecked();
}

bool TSettingsPage::InstantFeedback() const {
    return chInstantFeedback->isChecked();
}

void TSettingsPage::SetSwitches(bool showExpressionClock, bool instantFeedback) {
    chShowExpressionClock->setChecked(showExpressionClock);
    chInstantFeedback->setChecked(instantFeedback);
}

bool TSettingsPage::AutoStart() const {
    return chAutoStart->isChecked();
}

// The scope guard clears FFillingLanguages on every way out. Without a LangMgr the list stays
// empty and nothing is selected.
void TSettingsPage::FillLanguages() {
    FFillingLanguages = true;
    const auto guard = qScopeGuard([this] { FFillingLanguages = false; });
    QStringList names;
    if (LangMgr)
        LangMgr->FillLanguageNames(names, QStringLiteral("  -  "));
    cbLang->clear();
    cbLang->addItems(names);
    // Where "Portuguese (Brazil)  -  Português (Brasil)" does not fit, the field shows the
    // language's own name.
    for (int i = 0; LangMgr && i < cbLang->count() && i < LangMgr->LanguageFiles().Count(); ++i)
        cbLang->setItemData(i, LangMgr->LanguageFiles().GetItems(i).LangNameNative,
                            TZQFlatComboBox::ShortTextRole);
    // A language file not found, or an index outside the list, leaves no language selected.
    const int index = LangMgr ? LangMgr->IndexOfLanguageFile(AppParams.LangFile) : -1;
    cbLang->setCurrentIndex(index >= 0 && index < cbLang->count() ? index : -1);
}

// Refreshing the list replaces the edit text. Someone typing, with focus and a modified text,
// would lose it. For example, "Ann" half typed is put back and marked modified, so leaving the box
// still confirms it.
void TSettingsPage::ShowLearners(const QStringList& learners, const QString& current) {
    QLineEdit* edit = cbLearner->lineEdit();
    const bool typing = edit->hasFocus() && edit->isModified();
    const QString typed = edit->text();
    const QSignalBlocker block(cbLearner);
    cbLearner->clear();
    cbLearner->addItems(learners);
    const qsizetype index = learners.indexOf(current);
    // A current name not in the list gives index -1, which clears the selection; the name is then
    // shown as edit text instead.
    cbLearner->setCurrentIndex(int(index));
    if (index < 0)
        cbLearner->setEditText(current);
    if (typing) {
        edit->setText(typed);
        edit->setModified(true);
    }
}

// Only a typed, still-unconfirmed text is reported; a text set by the list or by ShowLearners is
// not.
void TSettingsPage::ConfirmTypedLearner() {
    QLineEdit* edit = cbLearner->lineEdit();
    if (!edit->isModified())
        return;
    // Confirmed: what the window shows next is no longer being typed.
    edit->setModified(false);
    emit learnerChosen(edit->text());
}

void TSettingsPage::SetLearnerEnabled(bool enabled) {
    cbLearner->setEnabled(enabled);
}

// Refilling with the current seconds retranslates Off, min and s without changing the choice. Each
// tooltip falls back to the one the button already has when the action has none.
void TSettingsPage::ApplyTexts() {
    FillTimeLimitCombo(cbTimeLimit->currentData().toInt());
    // The buttons do what their actions do, and say so in the actions' words.
    if (LangSectionMain) {
        btnRunTest->setToolTip(LangSectionMain->GetComponentProperty(
            QStringLiteral("actRunTest"), QStringLiteral("Hint"), btnRunTest->toolTip()));
        btnPrintWorksheet->setToolTip(LangSectionMain->GetComponentProperty(
            QStringLiteral("actPrintWorksheet"), QStringLiteral("Hint"),
            btnPrintWorksheet->toolTip()));
    }
    ApplyAccessibleNames();
}

// Spin boxes are named from their row caption, e.g. "1st number, minimum". Their arrow buttons get
// the same Increase and Decrease names in every box.
void TSettingsPage::ApplyAccessibleNames() {
    const QString increase = LangText("AccIncrease", "Increase");
    const QString decrease = LangText("AccDecrease", "Decrease");
    auto nameBox = [&](TZQFlatIntegerSpinEdit* box, const QString& name) {
        box->setAccessibleName(name);
        box->SpinButton()->UpButton()->setAccessibleName(increase);
        box->SpinButton()->DownButton()->setAccessibleName(decrease);
    };
    const QString minimum = LangText("AccMinimum", "minimum");
    const QString maximum = LangText("AccMaximum", "maximum");
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const QString row = RowCaption(i);
        nameBox(spedMin[i], row.trimmed() + QStringLiteral(", ") + minimum);
        nameBox(spedMax[i], row.trimmed() + QStringLiteral(", ") + maximum);
    }
    // The count box is named after its label without the colon, e.g. "Number of expressions".
    nameBox(spedCalculations, WithoutColon(lblExpressionCount->text()));
    // Named by its label, so that it has a name even while it lists no language.
    cbLang->setAccessibleName(WithoutColon(cbLang->BoundLabel()->text()));
    // The text the name is typed into says what it is for, as the box does.
    cbLearner->setAccessibleName(WithoutColon(cbLearner->BoundLabel()->text()));
    // The line edit inside the editable box gets the box's name, so focus on either reads the
    // same.
    cbLearner->lineEdit()->setAccessibleName(cbLearner->accessibleName());
    cbTimeLimit->setAccessibleName(WithoutColon(cbTimeLimit->BoundLabel()->text()));
}

// The window's Dark colour serves as the disabled radio's border and dot.
void TSettingsPage::ApplyLooks(const QPalette& windowPalette, const TSettingsLook& look) {
    const QColor shadow = windowPalette.color(QPalette::Dark);
    pnStartTest->SetColor(Rgb(look.StartPanel));
    for (TZqpSimplePanel* p : pnNumber)
        p->SetColor(Rgb(look.NumberRow));
    pnStartTest->SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge,
                            Rgb(look.StartPanelBorder));
    // Load and Save, Start.
    for (TZqpPngButton* b : {btnOpenTest, btnSaveTest}) {
        b->SetMargin(14);
        b->SetSpacing(14);
        b->SetCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Only Load gets these looks. Save copies them from Load in CopyLooks, so the two change
    // together only when CopyLooks runs after this.
    SetPngLooks(btnOpenTest, look.LoadSave);
    btnOpenTest->SetFocusRectColor(Rgb(look.LoadSaveFocusRect));
    SetPngLooks(btnPrintWorksheet, look.LoadSave);
    btnPrintWorksheet->SetFocusRectColor(Rgb(look.LoadSaveFocusRect));
    btnPrintWorksheet->SetMargin(8);
    btnPrintWorksheet->SetSpacing(8);
    btnPrintWorksheet->SetCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetPngLooks(btnRunTest, look.Start);
    btnRunTest->SetFocusRectColor(Rgb(look.LoadSaveFocusRect));
    btnRunTest->SetCaptionAlignment(Qt::AlignCenter);
    for (QLabel* l : {static_cast<QLabel*>(lblNumber1), static_cast<QLabel*>(lblNumber2),
                      static_cast<QLabel*>(lblNumberMin), static_cast<QLabel*>(lblNumberMax),
                      static_cast<QLabel*>(lblExpressionCount)}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Rgb(look.Label));
        l->setPalette(pal);
    }
    // Radio button template and the Addition / Subtraction choice's own look.
    {
        rbT->SetCircleSize(16);
        rbT->SetDotMargin(3);
        rbT->SetSpacing(8);
        // look.Radio is read in step with kButtonStates: the i-th look belongs to the i-th state.
        for (std::size_t i = 0; i < look.Radio.size(); ++i) {
            TZQRadioLook l;
            l.CircleBorder = Rgb(look.Radio[i].Border);
            l.CircleBackground = Rgb(look.Radio[i].Background);
            l.Dot = Rgb(look.Radio[i].Dot);
            l.TextColor = Rgb(look.Radio[i].Text);
            rbT->SetLook(kButtonStates[i], l);
        }
        rbT->SetFocusRectColor(Rgb(look.RadioFocusRect));
        TZQRadioLook disabled;
        disabled.CircleBorder = shadow;
        disabled.CircleBackground = Rgb(look.RadioDisabledBackground);
        disabled.Dot = shadow;
        // A look may give its own disabled text colour; otherwise the palette's disabled window
        // text is used.
        disabled.TextColor = look.RadioDisabledText
                                 ? Rgb(*look.RadioDisabledText)
                                 : windowPalette.color(QPalette::Disabled, QPalette::WindowText);
        rbT->SetLook(TZqpButtonState::Disabled, disabled);
        // The mixed kind copies the template, then overrides only its Normal text colour.
        // CopyLooks skips it so that colour is kept.
        TZQRRadioButton* mixed = FKindRadios[ttAdditionSubtraction];
        mixed->CopyAppearanceFrom(*rbT);
        TZQRadioLook own = rbT->Look(TZqpButtonState::Normal);
        own.TextColor = Rgb(look.MixedText);
        mixed->SetLook(TZqpButtonState::Normal, own);
    }
    // Spin box template.
    spedT->SetColorFlat(Rgb(look.Spin.Field));
    spedT->SetColorFocused(Rgb(look.Spin.FieldFocused));
    spedT->SetColorBorder(Rgb(look.Spin.Border));
    spedT->SetFontColor(Rgb(look.Spin.Text));
    {
        TZQSpinButtonColors c;
        c.Color = Rgb(look.Spin.Button);
        c.ColorFocused = Rgb(look.Spin.ButtonFocused);
        c.ColorDown = Rgb(look.Spin.ButtonDown);
        c.ColorBorder = Rgb(look.Spin.ButtonBorder);
        // Highlight and shadow take the border colour, so the spin buttons show no raised edge.
        c.ColorHighlight = Rgb(look.Spin.ButtonBorder);
        c.ColorShadow = Rgb(look.Spin.ButtonBorder);
        spedT->SetButtonUpColors(c);
        spedT->SetButtonDownColors(c);
    }
    // The "Numbers" panel and the lists.
    pnNumbers->SetColor(Rgb(look.NumbersPanel));
    pnNumbers->SetHeaderHeight(22);
    pnNumbers->SetHeaderColor(Rgb(look.NumbersHeader));
    pnNumbers->SetHeaderTextColor(Rgb(look.NumbersHeaderText));
    pnNumbers->SetTextColor(Rgb(look.NumbersText));
    pnNumbers->SetBorderColor(Rgb(look.NumbersBorder));
    for (TZQFlatComboBox* cb : {cbLearner, cbLang, cbTimeLimit})
        SetComboLook(cb, look.Combo);
    // These are the check boxes of rows 3 to 6, the ones past FixedRows, plus the two switches.
    for (TZQFlatCheckBox* ch : {chNumber[2], chNumber[3], chNumber[4], chNumber[5],
                                chInstantFeedback, chShowExpressionClock}) {
        ch->SetColor(Rgb(look.Check.Box));
        ch->SetColorFocused(Rgb(look.Check.BoxFocused));
        ch->SetColorBorder(Rgb(look.Check.Border));
        ch->SetColorCheck(Rgb(look.Check.Check));
        ch->SetTextColor(Rgb(look.Check.Text));
    }
}

// Copies take the templates' looks as they are when this runs. After a later ApplyLooks, the kind
// radios, spin boxes and Save keep their old look until this runs again.
void TSettingsPage::CopyLooks() {
    // Controls that copy the look of a designed one. The mixed kind keeps a look of its own.
    for (TZQRRadioButton* rb : FKindRadios)
        if (rb != FKindRadios[ttAdditionSubtraction])
            rb->CopyAppearanceFrom(*rbT);
    for (int i = 0; i < TTestParams::RowCount; ++i)
        for (TZQFlatIntegerSpinEdit* sp : {spedMin[i], spedMax[i]})
            sp->CopyColorsFrom(*spedT);
    spedCalculations->CopyColorsFrom(*spedT);
    btnSaveTest->CopyAppearanceFrom(*btnOpenTest);
}

// Operand limits are set here rather than in BuildNumbers. Load's font is set before CopyLooks,
// which copies Load's appearance onto Save; Start's font comes after.
void TSettingsPage::PrepareLooks(const TDesignFonts& fonts) {
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        for (TZQFlatIntegerSpinEdit* sp : {spedMin[i], spedMax[i]}) {
            sp->SetMinValue(TTestParams::OperandMin);
            sp->SetMaxValue(TTestParams::OperandMax);
        }
    }
    btnOpenTest->SetFontNameAndSize(fonts.Bold, 10);
    btnPrintWorksheet->SetFontNameAndSize(fonts.Window, 10);
    CopyLooks();
    btnRunTest->SetFontNameAndSize(fonts.Window, 12);
}

// Each call restarts the timer, so Repaint runs 100 ms after the last call.
void TSettingsPage::StartRepaint() {
    tmRepaint->start();
}

// Repaints the number rows and fully redraws every spin box, then stops the timer so the next
// repaint needs another StartRepaint.
void TSettingsPage::Repaint() {
    for (TZqpSimplePanel* p : pnNumber)
        p->repaint();
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        spedMin[i]->FullRedraw();
        spedMax[i]->FullRedraw();
    }
    spedCalculations->FullRedraw();
    tmRepaint->stop();
}
