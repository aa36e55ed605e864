// Fonts, colours and the looks that controls copy from the hidden template controls.
#include "FormMain.h"

#include "NxGrid.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQHtmlLabel.h"
#include "ZQLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <array>
#include <iterator>

namespace {
// When set, FirstInstalledFont searches this list instead of the font database;
// SetInstalledFontsOverride sets or clears it.
std::optional<QStringList> gFontsOverride;
// The installed families, asked of the font database once.
std::optional<QStringList> gInstalledFonts;

// Unpacks a 0xRRGGBB value. For example, 0x123456 gives red 0x12, green 0x34 and blue 0x56; bits
// above the lowest 24 are dropped.
QColor Rgb(unsigned v) {
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
} // namespace

// Passing std::nullopt returns lookups to the database list, which is then read, or reused if it
// was already read.
void SetInstalledFontsOverride(const std::optional<QStringList>& families) {
    gFontsOverride = families;
}

// Starts from the application font so that its other properties carry over. The family is replaced
// only when FirstInstalledFont finds it, while the pixel size is always set.
QFont DesignFont(const QString& family, int pixelSize) {
    // A family that is not installed makes every text lookup search for a substitute; the
    // platform's own font looks the same as that substitute and costs nothing.
    QFont f = QApplication::font();
    if (!FirstInstalledFont({family}).isEmpty())
        f.setFamily(family);
    f.setPixelSize(pixelSize);
    return f;
}

// The database is asked only on the first lookup made without an override, and its answer is
// cached, so fonts installed later are not seen. The match ignores case and returns the candidate
// as spelled in the list; if none matches, the result is an empty string.
QString FirstInstalledFont(const QStringList& candidates) {
    if (!gFontsOverride && !gInstalledFonts)
        gInstalledFonts = QFontDatabase::families();
    const QStringList& installed = gFontsOverride ? *gFontsOverride : *gInstalledFonts;
    for (const QString& name : candidates)
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    return {};
}

void TFormMain::PrepareControls() {
    // The Settings page is the one shown first.
    pcMain->SetActivePage(sheetSettings);
    // Each control takes the first installed family of its list and keeps its own where none is.
    const QString windowFont = FirstInstalledFont(
        {QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    FBoldFontName = FirstInstalledFont({QStringLiteral("Open Sans Semibolddd"),
                                        QStringLiteral("Segoe UI Semibold"),
                                        QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    const QString exprFont = FirstInstalledFont(
        {QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
         QStringLiteral("Fira Mono"), QStringLiteral("Roboto Mono"), QStringLiteral("Consolas"),
         QStringLiteral("Courier New")});
    // An empty family means no candidate was installed; that widget is skipped and keeps its font.
    const std::pair<QWidget*, QString> families[] = {
        {this, windowFont},        {htlblResult, FBoldFontName}, {pcMain, windowFont},
        {lblExpression, exprFont}, {edResult, exprFont},
    };
    for (const auto& [widget, family] : families) {
        if (family.isEmpty())
            continue;
        // Only the family changes; the size and weight the widget already has are kept.
        QFont f = widget->font();
        f.setFamily(family);
        widget->setFont(f);
    }
    lblStatus->clear();

    // Controls that copy the look of a designed one. The mixed kind keeps a look of its own.
    for (TZQRRadioButton* rb : FKindRadios)
        if (rb != FKindRadios[ttAdditionSubtraction])
            rb->CopyAppearanceFrom(*rbT);
    // Each row's minimum and maximum boxes take the template's colours and the same operand range.
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        for (TZQFlatIntegerSpinEdit* sp : {spedMin[i], spedMax[i]}) {
            sp->CopyColorsFrom(*spedT);
            sp->SetMinValue(TTestParams::OperandMin);
            sp->SetMaxValue(TTestParams::OperandMax);
        }
    }
    spedCalculations->CopyColorsFrom(*spedT);
    {
        // The menu button's normal look gets a transparent border before sbtnMenuTest copies it.
        // Copying first would leave the copy without that border.
        TZqpSpeedButtonLook look = sbtnMenu->Look(TZqpBasicSpeedButton::TState::Normal);
        look.TransparentBorder = true;
        sbtnMenu->SetLook(TZqpBasicSpeedButton::TState::Normal, look);
        sbtnMenuTest->CopyLookFrom(*sbtnMenu);
    }
    // The panels fill their parents through layouts; the window takes the panel's colour.
    {
        // The window's background follows pnBg, so any area the panels leave uncovered matches
        // them.
        QPalette pal = palette();
        pal.setColor(QPalette::Window, pnBg->Color());
        setPalette(pal);
    }
    actStopTest->setEnabled(false);
    lblExpression->SetCaptionAndShadow(FIdleExpressionText);
    // The copies below come after their sources' fonts are set, so they read sources that are
    // already finished.
    btnOpenTest->SetFontNameAndSize(FBoldFontName, 10);
    btnSaveTest->CopyAppearanceFrom(*btnOpenTest);
    btnStopTest->SetFontNameAndSize(windowFont, 12);
    btnNextExpression->CopyAppearanceFrom(*btnStopTest);
    btnRunTest->SetFontNameAndSize(windowFont, 12);
    edResult->clear();
    SetGridFont(ngResult, windowFont, 10);
    // Every column header takes the colours and point size of colResultNo's header, which
    // ApplyDesignLooks sets. UpdateHeaders then makes the change show.
    const TNxColumnHeader* first = colResultNo->HeaderObj();
    for (int i = 0; i < ngResult->ColumnCount(); ++i) {
        TNxColumnHeader* h = ngResult->Columns(i)->HeaderObj();
        h->Color = first->Color;
        h->FontColor = first->FontColor;
        h->Font.setPointSize(first->Font.pointSize());
    }
    ngResult->UpdateHeaders();
}

namespace {

// The order here is the row order of every look table below: row i is applied to kButtonStates[i].
constexpr TZqpButtonState kButtonStates[] = {TZqpButtonState::Normal, TZqpButtonState::Hot,
                                             TZqpButtonState::Down, TZqpButtonState::Focused,
                                             TZqpButtonState::Disabled};

// One state of a picture button: colour, border colour and width, caption and sub-caption.
struct TPngLookRow {
    // Each colour is a packed 0xRRGGBB value, turned into a QColor by Rgb.
    unsigned Color, Border;
    int BorderWidth;
    unsigned Caption, SubCaption;
};
using TPngLooks = std::array<TPngLookRow, std::size(kButtonStates)>;

// Normal, hot, down, focused, disabled.
constexpr TPngLooks kLoadSaveLooks{{{0x3264AF, 0x28508A, 1, 0xD9E3F4, 0x9BB8E3},
                                    {0x145CD3, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC},
                                    {0x1B68E9, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC},
                                    {0x1355C4, 0x0D52D2, 2, 0xFFFFFF, 0xB9CDEC},
                                    {0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0}}};
// The same table serves Stop, Next, Retry mistakes, Open report and Export history.
constexpr TPngLooks kStopNextLooks{{{0x1E1E1E, 0x363636, 1, 0xCDCDCD, 0xCDCDCD},
                                    {0x3F3F3F, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD},
                                    {0x0A0A0A, 0x363636, 1, 0xCDCDCD, 0xCDCDCD},
                                    {0x333333, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD},
                                    {0x292929, 0x353535, 1, 0x626262, 0x626262}}};
constexpr TPngLooks kStartLooks{{{0x3D9659, 0x27613A, 1, 0xE8E8E8, 0xE8E8E8},
                                 {0x46AC67, 0x27613A, 1, 0xF5F5F5, 0xF5F5F5},
                                 {0x3F9A5C, 0x204F2F, 1, 0xDADADA, 0xDADADA},
                                 {0x3D9659, 0x204F2F, 2, 0xE8E8E8, 0xE8E8E8},
                                 {0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0}}};

// Sets all five states. Because TPngLooks has exactly as many rows as kButtonStates, a table with
// a wrong row count does not compile.
void SetPngLooks(TZqpPngButton* button, const TPngLooks& looks) {
    for (std::size_t i = 0; i < looks.size(); ++i) {
        TZqpPngButtonLook l;
        l.Color = Rgb(looks[i].Color);
        l.BorderColor = Rgb(looks[i].Border);
        l.BorderWidth = looks[i].BorderWidth;
        l.CaptionColor = Rgb(looks[i].Caption);
        l.SubCaptionColor = Rgb(looks[i].SubCaption);
        button->SetLook(kButtonStates[i], l);
    }
}

// One state of the radio buttons: circle border and background, dot, text.
struct TRadioLookRow {
    // kRadioLooks has four rows, so the loop in ApplyDesignLooks stops before Disabled, which is
    // built separately from the palette.
    unsigned Border, Background, Dot, Text;
};
// Normal, hot, down, focused; the disabled look follows the palette.
constexpr TRadioLookRow kRadioLooks[] = {
    {0x7F7F7F, 0x414141, 0xA3A3A3, 0xE6E6E6},
    {0x7F7F7F, 0x2E2E2E, 0xA3A3A3, 0xF0F0F0},
    {0x7F7F7F, 0x141414, 0xA3A3A3, 0xF0F0F0},
    {0x7F7F7F, 0x1D1D1D, 0xA3A3A3, 0xF0F0F0},
};

// One state of a tab: colour, text, border and the sides that have it.
struct TTabLookRow {
    unsigned Color, Text, Border;
    // Only the listed sides of the tab get a border.
    Qt::Edges Sides;
};
// One sheet's page colour and its tab's looks when active, inactive and hot.
struct TSheetLooks {
    unsigned PageColor;
    TTabLookRow Active, Inactive, Hot;
};

} // namespace

// The page control's and its pages' looks, given while the pages are still empty: a page's
// colour then reaches each control as it is made, instead of every control of the page being
// told of a new palette.
void TFormMain::ApplyPageLooks() {
    // The padding set here is left, 4 at the top and 8 on the right. SetLang later replaces only
    // the left padding, with the menu button's width plus 4.
    pcMain->SetTabRowColor(Rgb(0x3A3A3A));
    pcMain->SetTabHeight(22);
    pcMain->SetInactiveTabOffset(2);
    pcMain->SetSeparatorColor(Rgb(0x6B6B6B));
    pcMain->SetTabRowPadding(pcMain->TabRowPaddingLeft(), 4, 8);
    pcMain->SetTabPadding(QMargins(22, 2, 22, 2));
    pcMain->SetBoldActiveCaption(true);
    pcMain->SetTabIconSize(QSize(20, 20));
    {
        using T = TZQNxTabSheet::TTabState;
        // An empty edge set: the active tab is drawn with no border sides.
        constexpr Qt::Edges none{};
        const std::pair<TZQNxTabSheet*, TSheetLooks> sheets[] = {
            {sheetSettings,
             {0x6B6B6B,
              {0x6B6B6B, 0xFFFFFF, 0x6B6B6B, none},
              {0x454545, 0xE4E4E4, 0x747474, Qt::TopEdge | Qt::LeftEdge},
              {0x282828, 0xFFFFFF, 0x007CE1, Qt::TopEdge | Qt::LeftEdge}}},
            {sheetTest,
             {0x616161,
              {0x747474, 0xFFFFFF, 0x747474, none},
              {0x454545, 0xE4E4E4, 0x747474, Qt::TopEdge | Qt::RightEdge},
              {0x282828, 0xFFFFFF, 0x007CE1, Qt::TopEdge | Qt::RightEdge}}},
            {sheetProgress,
             {0x5A5A5A,
              {0x747474, 0xFFFFFF, 0x747474, none},
              {0x454545, 0xE4E4E4, 0x747474, Qt::TopEdge | Qt::RightEdge},
              {0x282828, 0xFFFFFF, 0x007CE1, Qt::TopEdge | Qt::RightEdge}}},
        };
        // Each sheet gets its page colour first, then the three tab states in turn.
        for (const auto& [sheet, looks] : sheets) {
            sheet->SetPageColor(Rgb(looks.PageColor));
            for (const auto& [state, row] :
                 {std::pair{T::Active, looks.Active}, std::pair{T::Inactive, looks.Inactive},
                  std::pair{T::Hot, looks.Hot}}) {
                TZQTabLook l;
                l.Color = Rgb(row.Color);
                l.TextColor = Rgb(row.Text);
                l.BorderColor = Rgb(row.Border);
                l.BorderSides = row.Sides;
                sheet->SetTabLook(state, l);
            }
        }
    }
}

void TFormMain::ApplyTestPageFonts() {
    // Each size is a font of its own to load and measure with: the Settings page, shown
    // first, does without them.
    if (FTestPageFontsApplied)
        return;
    // Set before the work, so later calls return at once.
    FTestPageFontsApplied = true;
    // Only the pixel size changes; the family from PrepareControls stays.
    QFont f = edResult->font();
    f.setPixelSize(45);
    edResult->setFont(f);
    QFont g = lblExpression->font();
    g.setPixelSize(36);
    lblExpression->setFont(g);
}

// The looks the window is designed with; PrepareControls then copies the shared ones.
void TFormMain::ApplyDesignLooks() {
    // The palette's dark colour is used for the menu button's disabled look and the radio buttons'
    // disabled circle and dot.
    const QColor shadow = palette().color(QPalette::Dark);
    setFont(DesignFont(QStringLiteral("Segoe UI"), 12));
    // Each panel's fill colour.
    const std::pair<TZqpSimplePanel*, unsigned> panels[] = {
        {pnBg, 0x626262},      {pnAppTitle, 0x3A3A3A}, {pnStartTest, 0x5F5F5F},
        {pnTestNav, 0x454545}, {pnTestBg, 0x616161},   {pnTestResult, 0x747474},
    };
    for (const auto& [panel, color] : panels)
        panel->SetColor(Rgb(color));
    for (TZqpSimplePanel* p : pnNumber)
        p->SetColor(Rgb(0x616161));
    // The start panel is framed on all four sides.
    pnStartTest->SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge,
                            Rgb(0x3F3F3F));

    // Menu buttons: the hidden one is designed, the visible one copies it.
    {
        using S = TZqpBasicSpeedButton::TState;
        // Rows exist for Normal, Hot, Down and Disabled only; the Focused state is not set here.
        struct {
            S State;
            QColor Color, Font, Border;
            bool TransparentBackground;
        } const looks[] = {
            {S::Normal, Qt::transparent, Rgb(0xCECECE), Qt::transparent, true},
            {S::Hot, Rgb(0x005AA4), Qt::white, Rgb(0x0070CA), false},
            {S::Down, Rgb(0x00569D), Qt::white, Rgb(0x0072CE), false},
            {S::Disabled, Qt::transparent, shadow, shadow, true},
        };
        // Every state gets a border width of 1 and no transparent border. PrepareControls later
        // makes the Normal border transparent.
        for (const auto& row : looks) {
            TZqpSpeedButtonLook l;
            l.Color = row.Color;
            l.FontColor = row.Font;
            l.BorderColor = row.Border;
            l.BorderWidth = 1;
            l.TransparentBackground = row.TransparentBackground;
            l.TransparentBorder = false;
            sbtnMenu->SetLook(row.State, l);
        }
    }

    // Load and Save, Stop and Next, Start.
    for (TZqpPngButton* b : {btnOpenTest, btnSaveTest}) {
        // Margin and spacing suit the left-aligned captions of both buttons.
        b->SetMargin(14);
        b->SetSpacing(14);
        b->SetCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Only btnOpenTest and btnStopTest are styled here. PrepareControls makes btnSaveTest and
    // btnNextExpression copy them, so this method has to run first.
    SetPngLooks(btnOpenTest, kLoadSaveLooks);
    btnOpenTest->SetFocusRectColor(Rgb(0x24AAD0));
    SetPngLooks(btnStopTest, kStopNextLooks);
    btnStopTest->SetFocusRectColor(Rgb(0x4B4B4B));
    btnStopTest->SetCaptionAlignment(Qt::AlignCenter);
    SetPngLooks(btnRunTest, kStartLooks);
    for (TZqpPngButton* b : {btnRetryMistakes, btnOpenReport, btnExportHistory}) {
        SetPngLooks(b, kStopNextLooks);
        b->SetCaptionAlignment(Qt::AlignCenter);
    }
    pnResultActions->SetColor(Rgb(0x454545));
    {
        // The new-best label's background is the result actions panel's colour.
        QPalette pal = lblNewBest->palette();
        pal.setColor(QPalette::Window, Rgb(0x454545));
        pal.setColor(QPalette::WindowText, Rgb(0x6FC493));
        lblNewBest->setPalette(pal);
        QFont f = lblNewBest->font();
        f.setBold(true);
        lblNewBest->setFont(f);
    }
    btnRunTest->SetCaptionAlignment(Qt::AlignCenter);

    for (QLabel* l : {static_cast<QLabel*>(lblNumber1), static_cast<QLabel*>(lblNumber2),
                      static_cast<QLabel*>(lblNumberMin), static_cast<QLabel*>(lblNumberMax),
                      static_cast<QLabel*>(lblExpressionCount)}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xE5E5E5));
        l->setPalette(pal);
    }
    {
        // This palette serves three labels. The clock takes it before the colour below is changed
        // for the countdown.
        QPalette pal = lblStatus->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xCFCFCF));
        lblStatus->setPalette(pal);
        QFont f = lblStatus->font();
        f.setPixelSize(15);
        lblStatus->setFont(f);
        lblExpressionClock->setPalette(pal);
        QFont c = lblExpressionClock->font();
        c.setPixelSize(20);
        lblExpressionClock->setFont(c);
        // The time left stands out from the count beside it.
        pal.setColor(QPalette::WindowText, Rgb(0xF2C14E));
        lblCountdown->setPalette(pal);
        // f still holds lblStatus's font, so the countdown uses that font at 18 pixels and bold.
        f.setPixelSize(18);
        f.setBold(true);
        lblCountdown->setFont(f);
    }
    // The results grid in the results panel's colours; its header, footer and row indicator in
    // those of the navigation bar below it.
    {
        // The colours of the results grid.
        TNxGridColors c;
        c.Color = Rgb(0x747474);
        c.FontColor = Rgb(0x1E1E1E);
        c.GridLines = Rgb(0x5E5E5E);
        c.Selection = Rgb(0x005AA4);
        c.SelectionText = Qt::white;
        c.Footer = Rgb(0x454545);
        c.FooterFont = Rgb(0xE4E4E4);
        c.Indicator = Rgb(0x454545);
        c.IndicatorMark = Rgb(0xCFCFCF);
        c.ScrollBar = Rgb(0x5A5A5A);
        c.ScrollBarHandle = Rgb(0x8C8C8C);
        ngResult->SetColors(c);
        // Only this header is coloured; PrepareControls copies it to every column.
        colResultNo->HeaderObj()->Color = Rgb(0x454545);
        colResultNo->HeaderObj()->FontColor = Rgb(0xE4E4E4);
    }

    // Radio button template and the Addition / Subtraction choice's own look.
    {
        // rbT is the template that PrepareControls copies to every kind radio except the mixed
        // one.
        rbT->SetCircleSize(16);
        rbT->SetDotMargin(3);
        rbT->SetSpacing(8);
        for (std::size_t i = 0; i < std::size(kRadioLooks); ++i) {
            TZQRadioLook l;
            l.CircleBorder = Rgb(kRadioLooks[i].Border);
            l.CircleBackground = Rgb(kRadioLooks[i].Background);
            l.Dot = Rgb(kRadioLooks[i].Dot);
            l.TextColor = Rgb(kRadioLooks[i].Text);
            rbT->SetLook(kButtonStates[i], l);
        }
        // The disabled look takes its border, dot and text colours from the window palette.
        TZQRadioLook disabled;
        disabled.CircleBorder = shadow;
        disabled.CircleBackground = Rgb(0xA7A7A7);
        disabled.Dot = shadow;
        disabled.TextColor = palette().color(QPalette::Disabled, QPalette::WindowText);
        rbT->SetLook(TZqpButtonState::Disabled, disabled);
        // The mixed choice copies the template and then changes only its Normal text colour.
        // PrepareControls skips it, so this colour is not overwritten.
        TZQRRadioButton* mixed = FKindRadios[ttAdditionSubtraction];
        mixed->CopyAppearanceFrom(*rbT);
        TZQRadioLook own = rbT->Look(TZqpButtonState::Normal);
        own.TextColor = Rgb(0xDCDCDC);
        mixed->SetLook(TZqpButtonState::Normal, own);
    }
    // Spin box template.
    spedT->SetColorFlat(Rgb(0x414141));
    // spedT is the template whose colours PrepareControls copies to every operand box and to
    // spedCalculations.
    spedT->SetColorFocused(Rgb(0x2E2E2E));
    spedT->SetColorBorder(Rgb(0x1D1D1D));
    spedT->SetFontColor(Rgb(0xE2E2E2));
    {
        // Both spin buttons share one colour set.
        TZQSpinButtonColors c;
        c.Color = Rgb(0x828282);
        c.ColorFocused = Rgb(0x9A9A9A);
        c.ColorDown = Rgb(0x868686);
        c.ColorBorder = Rgb(0x1D1D1D);
        c.ColorHighlight = Rgb(0x1D1D1D);
        c.ColorShadow = Rgb(0x1D1D1D);
        spedT->SetButtonUpColors(c);
        spedT->SetButtonDownColors(c);
    }
    // The "Numbers" panel, the language list, the answer box and the expression label.
    pnNumbers->SetColor(Rgb(0x535353));
    // Header height and colours of the "Numbers" panel.
    pnNumbers->SetHeaderHeight(22);
    pnNumbers->SetHeaderColor(Rgb(0x404040));
    pnNumbers->SetHeaderTextColor(Rgb(0xC1C1C1));
    pnNumbers->SetTextColor(Rgb(0xD6D6D6));
    pnNumbers->SetBorderColor(Rgb(0x313131));
    // Both combo boxes look the same, and so do their bound labels.
    for (TZQFlatComboBox* cb : {cbLang, cbTimeLimit}) {
        cb->SetColor(Rgb(0x414141));
        cb->SetColorHot(Rgb(0x2E2E2E));
        cb->SetListColor(Rgb(0x292929));
        cb->SetListSelectionColor(Rgb(0x005AA4));
        cb->SetListSelectionTextColor(Qt::white);
        cb->SetBorderColor(Rgb(0x1D1D1D));
        cb->SetButtonColor(Rgb(0x828282));
        // Equal to Rgb(0xC0C0C0).
        cb->SetTextColor(QColor(0xC0, 0xC0, 0xC0));
        QPalette pal = cb->BoundLabel()->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xE5E5E5));
        cb->BoundLabel()->setPalette(pal);
    }
    // Only number check boxes 2 to 5 are styled here.
    for (TZQFlatCheckBox* ch : {chNumber[2], chNumber[3], chNumber[4], chNumber[5],
                                chInstantFeedback, chShowExpressionClock}) {
        ch->SetColor(Rgb(0x414141));
        ch->SetColorFocused(Rgb(0x2E2E2E));
        ch->SetColorBorder(Rgb(0x1D1D1D));
        ch->SetColorCheck(Rgb(0xE2E2E2));
        ch->SetTextColor(Rgb(0xE5E5E5));
    }
    // The answer box's colours for the normal, focused and disabled states.
    edResult->SetColor(Rgb(0x2C2C2C));
    edResult->SetTextColor(Rgb(0xCACACA));
    edResult->SetColorFocused(Rgb(0x3C3C3C));
    edResult->SetTextColorFocused(Rgb(0xD8D8D8));
    edResult->SetColorDisabled(Rgb(0x515151));
    edResult->SetBorderColor(Rgb(0x1D1D1D));
    // Fixed height for the answer box.
    edResult->setFixedHeight(70);
    // Two thirds of the design size still reads at a glance; smaller, a second line is the
    // better choice.
    lblExpression->SetMinFontPixelSize(24);
    // The expression label's gradient and shadow colours.
    lblExpression->SetGradient(Rgb(0xD8D8D8), Rgb(0xC1C1C1));
    lblExpression->SetShadowColor(Rgb(0x2D2D2D));
    // The menu's dark look.
    amsDark = new TZQMenuStyler(this);
    // The menu styler is owned by the window. It styles popMainMenu with the same design font as
    // the window.
    amsDark->setObjectName(QStringLiteral("amsDark"));
    amsDark->Apply(popMainMenu, DesignFont(QStringLiteral("Segoe UI"), 12));
}
