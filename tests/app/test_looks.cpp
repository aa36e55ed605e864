// The contrast of every text of the window against the ground it is drawn on, measured from the
// looks' own tables: 4.5:1 at the least in the dark look, 7:1 in high contrast.
#include "Looks.h"
#include "Mastery.h"

#include <QSet>
#include <QTest>
#include <functional>

namespace {

using TPick = std::function<unsigned(const TLook&)>;

// A text colour and the colour behind it.
struct TTextPair {
    QString Name;
    TPick Text;
    TPick Ground;
};

// The order must match the element order of TPngLooks, because AddButton indexes each button's
// table with the position of the name here; the kind choices on the Settings page use only the
// first four entries.
const char* const kStateNames[] = {"normal", "hot", "down", "focused", "disabled"};

// Caption and sub-caption of each state of a picture button, on the button's own colour.
void AddButton(QList<TTextPair>& pairs, const QString& name,
               std::function<const TPngLooks&(const TLook&)> looks) {
    // Each of the five states adds two pairs, a caption and a sub-caption, so every button gives
    // ten rows named like "Start caption, hot" that kDesignedBelow can match exactly.
    for (std::size_t i = 0; i < std::size(kStateNames); ++i) {
        const QString state = QLatin1StringView(kStateNames[i]);
        pairs.append({name + QStringLiteral(" caption, ") + state,
                      [looks, i](const TLook& l) { return looks(l)[i].Caption; },
                      [looks, i](const TLook& l) { return looks(l)[i].Color; }});
        pairs.append({name + QStringLiteral(" sub-caption, ") + state,
                      [looks, i](const TLook& l) { return looks(l)[i].SubCaption; },
                      [looks, i](const TLook& l) { return looks(l)[i].Color; }});
    }
}

// A grid's own colour shows only below its last row, where it has no text.
void AddGrid(QList<TTextPair>& pairs, const QString& name,
             std::function<const TAnswerGridLook&(const TLook&)> grid) {
    // All three rows draw the same RowText, so one text colour is checked against each of the
    // three row grounds in turn.
    const std::pair<const char*, unsigned TAnswerGridLook::*> rows[] = {
        {"right row", &TAnswerGridLook::Right},
        {"wrong row", &TAnswerGridLook::Wrong},
        {"unanswered row", &TAnswerGridLook::NotAnswered}};
    // The init-capture copies the member pointer into the lambda, so the picker still works after
    // the loop's binding is gone.
    for (const auto& [row, ground] : rows)
        pairs.append({name + u' ' + QLatin1StringView(row),
                      [grid](const TLook& l) { return grid(l).RowText; },
                      [grid, g = ground](const TLook& l) { return grid(l).*g; }});
    // Unlike the rows, each of these parts has a text member and a ground member of its own.
    const std::tuple<const char*, unsigned TAnswerGridLook::*, unsigned TAnswerGridLook::*>
        parts[] = {{"selection", &TAnswerGridLook::SelectionText, &TAnswerGridLook::Selection},
                   {"header", &TAnswerGridLook::HeaderText, &TAnswerGridLook::Header},
                   {"footer", &TAnswerGridLook::FooterText, &TAnswerGridLook::Footer},
                   {"row indicator", &TAnswerGridLook::IndicatorMark, &TAnswerGridLook::Indicator}};
    for (const auto& [part, text, ground] : parts)
        pairs.append({name + u' ' + QLatin1StringView(part),
                      [grid, t = text](const TLook& l) { return grid(l).*t; },
                      [grid, g = ground](const TLook& l) { return grid(l).*g; }});
}

// The label's ground is passed in by the caller because the label sits on the panel around the
// combo, not on the combo. The same Settings.Combo look is checked on both StartPanel and
// NumbersPanel.
void AddCombo(QList<TTextPair>& pairs, const QString& name,
              std::function<const TComboLook&(const TLook&)> combo, TPick labelGround) {
    // The field and its hot state share one text colour, so that colour must meet the ratio on
    // both grounds.
    const std::tuple<const char*, unsigned TComboLook::*, unsigned TComboLook::*> parts[] = {
        {"field", &TComboLook::Text, &TComboLook::Field},
        {"field, hot", &TComboLook::Text, &TComboLook::Hot},
        {"list", &TComboLook::Text, &TComboLook::List},
        {"list selection", &TComboLook::ListSelectionText, &TComboLook::ListSelection}};
    for (const auto& [part, text, ground] : parts)
        pairs.append({name + u' ' + QLatin1StringView(part),
                      [combo, t = text](const TLook& l) { return combo(l).*t; },
                      [combo, g = ground](const TLook& l) { return combo(l).*g; }});
    // The label colour comes from the combo's look, but its ground comes from the caller's picker.
    pairs.append({name + QStringLiteral(" label"),
                  [combo](const TLook& l) { return combo(l).Label; }, std::move(labelGround)});
}

// Every text of the window with its ground, by the name a failure reports.
QList<TTextPair> TextPairs() {
    // The order of appends is the order of rows in everyText_data, so every call must build the
    // same list.
    QList<TTextPair> p;
    // The frame: the tabs of each page, the Menu button, the menu and the hint window.
    const char* const sheets[] = {"Settings", "Test", "Progress"};
    // The index i selects Frame.Sheets[i], so this array must follow the order of the sheets in
    // the frame's table.
    for (std::size_t i = 0; i < std::size(sheets); ++i) {
        const QString sheet = QLatin1StringView(sheets[i]);
        // Each tab gives three pairs, active, inactive and hot, and each picks the Text and Color
        // of the same sheet-state record.
        for (const auto& [state, row] :
             {std::pair{"active", &TSheetLook::Active},
              std::pair{"inactive", &TSheetLook::Inactive}, std::pair{"hot", &TSheetLook::Hot}})
            p.append({sheet + QStringLiteral(" tab, ") + QLatin1StringView(state),
                      [i, r = row](const TLook& l) { return (l.Frame.Sheets[i].*r).Text; },
                      [i, r = row](const TLook& l) { return (l.Frame.Sheets[i].*r).Color; }});
    }
    // In its normal state the Menu button has no colour of its own and is checked against the tab
    // row it sits on.
    p.append({"Menu button", [](const TLook& l) { return l.Frame.MenuButtonText; },
              [](const TLook& l) { return l.Frame.TabRow; }});
    p.append({"Menu button, hot", [](const TLook& l) { return l.Frame.MenuButtonHot.Text; },
              [](const TLook& l) { return l.Frame.MenuButtonHot.Color; }});
    p.append({"Menu button, down", [](const TLook& l) { return l.Frame.MenuButtonDown.Text; },
              [](const TLook& l) { return l.Frame.MenuButtonDown.Color; }});
    p.append({"menu item", [](const TLook& l) { return l.Frame.MenuText; },
              [](const TLook& l) { return l.Frame.Menu; }});
    p.append({"menu item, disabled", [](const TLook& l) { return l.Frame.MenuDisabledText; },
              [](const TLook& l) { return l.Frame.Menu; }});
    // The selected item is drawn on a span from MenuSelectedFrom to MenuSelectedTo, so its text is
    // checked at both ends. That holds the ratio at the ends; points in between are not checked.
    p.append({"menu item, selected", [](const TLook& l) { return l.Frame.MenuSelectedText; },
              [](const TLook& l) { return l.Frame.MenuSelectedFrom; }});
    p.append({"menu item, selected end", [](const TLook& l) { return l.Frame.MenuSelectedText; },
              [](const TLook& l) { return l.Frame.MenuSelectedTo; }});
    p.append({"hint", [](const TLook& l) { return l.Frame.HintText; },
              [](const TLook& l) { return l.Frame.Hint; }});

    // Settings.
    for (std::size_t i = 0; i < 4; ++i)
        p.append({QStringLiteral("kind choice, ") + QLatin1StringView(kStateNames[i]),
                  [i](const TLook& l) { return l.Settings.Radio[i].Text; },
                  [](const TLook& l) { return l.Settings.StartPanel; }});
    // The mixed choice has its own text colour but shares the radio buttons' StartPanel ground.
    p.append({"mixed kind choice", [](const TLook& l) { return l.Settings.MixedText; },
              [](const TLook& l) { return l.Settings.StartPanel; }});
    // One Label colour serves two grounds, the operand row and the Numbers panel, so it is checked
    // on each.
    p.append({"operand row label", [](const TLook& l) { return l.Settings.Label; },
              [](const TLook& l) { return l.Settings.NumberRow; }});
    p.append({"Numbers label", [](const TLook& l) { return l.Settings.Label; },
              [](const TLook& l) { return l.Settings.NumbersPanel; }});
    p.append({"Numbers header", [](const TLook& l) { return l.Settings.NumbersHeaderText; },
              [](const TLook& l) { return l.Settings.NumbersHeader; }});
    p.append({"Numbers text", [](const TLook& l) { return l.Settings.NumbersText; },
              [](const TLook& l) { return l.Settings.NumbersPanel; }});
    // The spin box text is checked on the plain field and on the focused field, since focus
    // changes only the ground.
    p.append({"spin box", [](const TLook& l) { return l.Settings.Spin.Text; },
              [](const TLook& l) { return l.Settings.Spin.Field; }});
    p.append({"spin box, focused", [](const TLook& l) { return l.Settings.Spin.Text; },
              [](const TLook& l) { return l.Settings.Spin.FieldFocused; }});
    // The same combo look is used with a different label ground here and in the call that follows.
    AddCombo(
        p, QStringLiteral("language list"),
        [](const TLook& l) -> auto& { return l.Settings.Combo; },
        [](const TLook& l) { return l.Settings.StartPanel; });
    AddCombo(
        p, QStringLiteral("time limit list"),
        [](const TLook& l) -> auto& { return l.Settings.Combo; },
        [](const TLook& l) { return l.Settings.NumbersPanel; });
    // The check box text, like the label, is checked on both the number row and the Numbers panel.
    p.append({"operand switch", [](const TLook& l) { return l.Settings.Check.Text; },
              [](const TLook& l) { return l.Settings.NumberRow; }});
    p.append({"switch", [](const TLook& l) { return l.Settings.Check.Text; },
              [](const TLook& l) { return l.Settings.NumbersPanel; }});
    // This adds ten rows for the Load/Save buttons; most of their dark-look rows appear in
    // kDesignedBelow.
    AddButton(
        p, QStringLiteral("Load/Save"),
        [](const TLook& l) -> auto& { return l.Settings.LoadSave; });
    AddButton(
        p, QStringLiteral("Start"), [](const TLook& l) -> auto& { return l.Settings.Start; });

    // Test.
    p.append({"status", [](const TLook& l) { return l.Test.Status; },
              [](const TLook& l) { return l.Test.Nav; }});
    // The countdown shares the navigation bar's ground with the status text.
    p.append({"time left", [](const TLook& l) { return l.Test.Countdown; },
              [](const TLook& l) { return l.Test.Nav; }});
    // Each answer state pairs its own text with its own ground.
    p.append({"answer", [](const TLook& l) { return l.Test.Answer.Text; },
              [](const TLook& l) { return l.Test.Answer.Color; }});
    p.append({"answer, focused", [](const TLook& l) { return l.Test.Answer.TextFocused; },
              [](const TLook& l) { return l.Test.Answer.Focused; }});
    // A right or wrong flash replaces the answer's ground, so both the plain and the focused text
    // colours are checked on each flash colour.
    for (const auto& [name, flash] : {std::pair{"answer, right", &TTestLook::FeedbackRight},
                                      std::pair{"answer, wrong", &TTestLook::FeedbackWrong}}) {
        p.append({QLatin1StringView(name), [](const TLook& l) { return l.Test.Answer.Text; },
                  [f = flash](const TLook& l) { return l.Test.*f; }});
        p.append({QLatin1StringView(name) + QStringLiteral(", focused"),
                  [](const TLook& l) { return l.Test.Answer.TextFocused; },
                  [f = flash](const TLook& l) { return l.Test.*f; }});
    }
    // The expression's text runs from ExpressionFrom to ExpressionTo over one Background, so each
    // end colour is checked on that ground.
    p.append({"expression, top", [](const TLook& l) { return l.Test.ExpressionFrom; },
              [](const TLook& l) { return l.Test.Background; }});
    p.append({"expression, bottom", [](const TLook& l) { return l.Test.ExpressionTo; },
              [](const TLook& l) { return l.Test.Background; }});
    // The Stop/Next button gets the same ten caption and sub-caption rows as the other picture
    // buttons.
    AddButton(
        p, QStringLiteral("Stop/Next"), [](const TLook& l) -> auto& { return l.Test.StopNext; });

    // Results.
    AddGrid(
        p, QStringLiteral("results"), [](const TLook& l) -> auto& { return l.Results.Grid; });
    // "Good" and "pace" texts are checked on both the all-right ground and the not-all-right
    // ground, because either can be behind them. Wrong and not-answered texts appear only on the
    // not-all-right ground.
    const std::tuple<const char*, unsigned TResultsLook::*, unsigned TResultsLook::*> summary[] = {
        {"summary good, all right", &TResultsLook::SummaryGood, &TResultsLook::SummaryAllRight},
        {"summary good", &TResultsLook::SummaryGood, &TResultsLook::SummaryNotAllRight},
        {"summary wrong", &TResultsLook::SummaryWrong, &TResultsLook::SummaryNotAllRight},
        {"summary not answered", &TResultsLook::SummaryNotAnswered,
         &TResultsLook::SummaryNotAllRight},
        {"summary pace, all right", &TResultsLook::SummaryPace, &TResultsLook::SummaryAllRight},
        {"summary pace", &TResultsLook::SummaryPace, &TResultsLook::SummaryNotAllRight},
        {"new best", &TResultsLook::NewBest, &TResultsLook::Actions}};
    // Each summary row reads its text and ground members straight from l.Results.
    for (const auto& [name, text, ground] : summary)
        p.append({QLatin1StringView(name), [t = text](const TLook& l) { return l.Results.*t; },
                  [g = ground](const TLook& l) { return l.Results.*g; }});
    // The results page buttons use the same per-state table as the other picture buttons.
    AddButton(
        p, QStringLiteral("results button"),
        [](const TLook& l) -> auto& { return l.Results.Buttons; });

    // Progress: the page, its lists, the trend and the mastery map.
    p.append({"Progress text", [](const TLook& l) { return l.Progress.Text; },
              [](const TLook& l) { return l.Progress.Page; }});
    // On Progress, the combo's label lies on the page ground.
    AddCombo(
        p, QStringLiteral("setup list"), [](const TLook& l) -> auto& { return l.Progress.Combo; },
        [](const TLook& l) { return l.Progress.Page; });
    // Plain and alternate table rows share TableText, so that one colour is checked against both
    // row grounds.
    p.append({"tests list", [](const TLook& l) { return l.Progress.TableText; },
              [](const TLook& l) { return l.Progress.Table; }});
    p.append({"tests list, other rows", [](const TLook& l) { return l.Progress.TableText; },
              [](const TLook& l) { return l.Progress.TableAlternate; }});
    p.append({"tests list selection", [](const TLook& l) { return l.Progress.TableSelectionText; },
              [](const TLook& l) { return l.Progress.TableSelection; }});
    p.append({"tests list header", [](const TLook& l) { return l.Progress.TableHeaderText; },
              [](const TLook& l) { return l.Progress.TableHeader; }});
    // The Progress buttons add ten more state rows.
    AddButton(
        p, QStringLiteral("Progress button"),
        [](const TLook& l) -> auto& { return l.Progress.Buttons; });
    // The answers grid on Progress gets the same rows and parts as the results grid, read from its
    // own look.
    AddGrid(
        p, QStringLiteral("answers of a test"),
        [](const TLook& l) -> auto& { return l.Progress.Answers; });
    // The axis text is checked on the background and also on the plot, where the "no tests"
    // message is drawn. Share and median texts are checked on the box ground.
    const std::tuple<const char*, unsigned TTrendLook::*, unsigned TTrendLook::*> trend[] = {
        {"trend axis", &TTrendLook::AxisText, &TTrendLook::Background},
        {"trend, no tests", &TTrendLook::AxisText, &TTrendLook::Plot},
        {"trend box", &TTrendLook::BoxText, &TTrendLook::Box},
        {"trend box, share right", &TTrendLook::Share, &TTrendLook::Box},
        {"trend box, median", &TTrendLook::Median, &TTrendLook::Box}};
    // Every trend row picks both of its colours from l.Progress.Trend.
    for (const auto& [name, text, ground] : trend)
        p.append({QLatin1StringView(name),
                  [t = text](const TLook& l) { return l.Progress.Trend.*t; },
                  [g = ground](const TLook& l) { return l.Progress.Trend.*g; }});
    // "map share mastered" checks the axis text on the plot ground, not on the background.
    const std::tuple<const char*, unsigned TMasteryLook::*, unsigned TMasteryLook::*> map[] = {
        {"map text", &TMasteryLook::Text, &TMasteryLook::Background},
        {"map axis", &TMasteryLook::AxisText, &TMasteryLook::Background},
        {"map share mastered", &TMasteryLook::AxisText, &TMasteryLook::Plot}};
    // These three rows read both colours from l.Progress.Mastery.
    for (const auto& [name, text, ground] : map)
        p.append({QLatin1StringView(name),
                  [t = text](const TLook& l) { return l.Progress.Mastery.*t; },
                  [g = ground](const TLook& l) { return l.Progress.Mastery.*g; }});
    // A new fact has no mark.
    const char* const states[] = {"weak", "slow", "mastered"};
    // The loop starts at 1, so state 0 is never checked. The names are shifted by one, so
    // states[0] names state 1; for s = 3 the row is "map mark, mastered", with Marks[3] on
    // States[3].
    for (std::size_t s = 1; s < FactStateCount; ++s)
        p.append({QStringLiteral("map mark, ") + QLatin1StringView(states[s - 1]),
                  [s](const TLook& l) { return l.Progress.Mastery.Marks[s]; },
                  [s](const TLook& l) { return l.Progress.Mastery.States[s]; }});
    // The list is returned by value, and each test that calls TextPairs builds a fresh copy.
    return p;
}

// The dark look's texts below 4.5:1 whose colours are part of the window's design and stay:
// the Load and Save buttons' light blue sub-captions and their disabled grey, the Start
// button's light text on green, the Stop and Next buttons' disabled grey, the summary's green
// "Good" on its green and pink backgrounds, and the expression's grey gradient on the Test page.
const QSet<QString> kDesignedBelow{"Load/Save sub-caption, normal",
                                   "Load/Save sub-caption, hot",
                                   "Load/Save sub-caption, down",
                                   "Load/Save sub-caption, focused",
                                   "Load/Save caption, disabled",
                                   "Load/Save sub-caption, disabled",
                                   "Start caption, normal",
                                   "Start caption, hot",
                                   "Start caption, down",
                                   "Start caption, focused",
                                   "Start caption, disabled",
                                   "Start sub-caption, normal",
                                   "Start sub-caption, hot",
                                   "Start sub-caption, down",
                                   "Start sub-caption, focused",
                                   "Start sub-caption, disabled",
                                   "Stop/Next caption, disabled",
                                   "Stop/Next sub-caption, disabled",
                                   "summary good, all right",
                                   "summary good",
                                   "expression, top",
                                   "expression, bottom"};

} // namespace

// The looks themselves are never changed: each slot reads the static tables through LookOf and
// kDefaultLook.
class TestLooks : public QObject {
    Q_OBJECT
private slots:
    // This supplies rows that pin ContrastRatio to fixed, known results before it is trusted on
    // the looks.
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void everyText_data();
    void everyText();
    // This keeps kDesignedBelow from hiding colours that later rise above 4.5:1 or names that no
    // longer exist.
    void designedExceptionsAreStillBelow();
    // This ties the on-screen map colours to the strings used for the exported page.
    void mapColoursAsExported();
};

// Colours are 0xRRGGBB integers, the same form the look tables hold.
void TestLooks::ratioOfKnownPairs_data() {
    QTest::addColumn<unsigned>("a");
    QTest::addColumn<unsigned>("b");
    QTest::addColumn<double>("ratio");
    // Using the WCAG ratio (L1 + 0.05) / (L2 + 0.05), white has a luminance of 1 and black 0, so
    // the ratio is 1.05 / 0.05 = 21.
    QTest::newRow("black on white") << 0x000000u << 0xFFFFFFu << 21.0;
    // The lighter colour always goes on top, so swapping the arguments gives the same 21.
    QTest::newRow("either order") << 0xFFFFFFu << 0x000000u << 21.0;
    // Equal luminances give (L + 0.05) / (L + 0.05) = 1, whatever the grey.
    QTest::newRow("same colour") << 0x5A5A5Au << 0x5A5A5Au << 1.0;
    // The grey that WCAG's examples put at 4.5:1 on white, and the new colour on the map's page.
    QTest::newRow("767676 on white") << 0x767676u << 0xFFFFFFu << 4.54;
    // Two close dark greys give only about 1.28:1.
    QTest::newRow("4A4A4A on 5A5A5A") << 0x4A4A4Au << 0x5A5A5Au << 1.28;
}

void TestLooks::ratioOfKnownPairs() {
    QFETCH(unsigned, a);
    QFETCH(unsigned, b);
    QFETCH(double, ratio);
    // The expected values are rounded to two decimals, so a difference under 0.01 passes. The
    // message prints the actual ratio on failure.
    QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(a, b))));
}

void TestLooks::everyText_data() {
    QTest::addColumn<bool>("highContrast");
    QTest::addColumn<int>("pair");
    // A row stores the index of its pair and not the pair itself. everyText rebuilds the list and
    // finds the same pair only because TextPairs is deterministic.
    const QList<TTextPair> pairs = TextPairs();
    // Each pair gives two rows, dark first, named like "dark: hint" and "high contrast: hint".
    for (const bool high : {false, true})
        for (int i = 0; i < pairs.size(); ++i)
            QTest::addRow("%s: %s", high ? "high contrast" : "dark", qPrintable(pairs[i].Name))
                << high << i;
}

void TestLooks::everyText() {
    QFETCH(bool, highContrast);
    QFETCH(int, pair);
    // This list is built again for every row, and the index from the data table selects the pair.
    const QList<TTextPair> pairs = TextPairs();
    const TTextPair& p = pairs.at(pair);
    // LookOf(false) is the dark look and LookOf(true) is high contrast, matching the thresholds
    // below.
    const TLook& look = LookOf(highContrast);
    // The exceptions apply only to the dark look; in high contrast every listed pair must reach
    // 7:1.
    if (!highContrast && kDesignedBelow.contains(p.Name))
        QSKIP("the window's design fixes these colours");
    // The pickers are called with the look chosen for this row, so the same pair reads different
    // tables in the two looks.
    const double ratio = ContrastRatio(p.Text(look), p.Ground(look));
    const double least = highContrast ? 7.0 : 4.5;
    // The failure message prints both colours as six lowercase hex digits and the ratio to two
    // decimals, for example "767676 on ffffff: 4.54:1".
    QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                            .arg(p.Text(look), 6, 16, QLatin1Char('0'))
                                            .arg(p.Ground(look), 6, 16, QLatin1Char('0'))
                                            .arg(ratio, 0, 'f', 2)));
}

// An exception that no longer needs to be one is taken off the list.
void TestLooks::designedExceptionsAreStillBelow() {
    // This collects the exception names that match a real pair, for the final comparison.
    QSet<QString> named;
    // The loop walks every pair, but only the names in kDesignedBelow are checked.
    for (const TTextPair& p : TextPairs()) {
        if (!kDesignedBelow.contains(p.Name))
            continue;
        named.insert(p.Name);
        // This is checked against kDefaultLook, the dark look, because only the dark look has
        // exceptions. An exception that now reaches 4.5:1 fails here until it is taken off the
        // list.
        QVERIFY2(ContrastRatio(p.Text(kDefaultLook), p.Ground(kDefaultLook)) < 4.5,
                 qPrintable(p.Name));
    }
    // Any name in kDesignedBelow that matches no pair, for example after a rename, is missing from
    // named, and this comparison fails.
    QCOMPARE(named, kDesignedBelow);
}

// The map on screen in the dark look has the colours of the exported page.
void TestLooks::mapColoursAsExported() {
    // This covers every fact state, including New, for the cell colours.
    for (int s = 0; s < FactStateCount; ++s) {
        // The loop counter is converted to the enum so that the colour functions can be asked per
        // state.
        const auto state = TFactState(s);
        // Rgb turns the table's integer into a QColor, and QColor parses the exported colour name,
        // so the two are compared as colours and not as text.
        QCOMPARE(Rgb(kDefaultLook.Progress.Mastery.States[std::size_t(s)]),
                 QColor(QLatin1StringView(FactStateColor(state))));
        // A new fact draws no mark, so its mark colour is not compared.
        if (state != TFactState::New)
            QCOMPARE(Rgb(kDefaultLook.Progress.Mastery.Marks[std::size_t(s)]),
                     QColor(QLatin1StringView(FactStateMarkColor(state))));
    }
}

// QTEST_MAIN supplies main, which runs every private slot in the order it is declared.
QTEST_MAIN(TestLooks)
#include "test_looks.moc"
