#pragma once
// What the pages share of the dark look: colours written as 0xRRGGBB, the picture buttons'
// states, and the design fonts with their installed substitutes.

#include "ZqpPngButton.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <array>
#include <iterator>
#include <optional>

class QWidget;

inline QColor Rgb(unsigned v) {
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

inline constexpr TZqpButtonState kButtonStates[] = {TZqpButtonState::Normal, TZqpButtonState::Hot,
                                                    TZqpButtonState::Down, TZqpButtonState::Focused,
                                                    TZqpButtonState::Disabled};

// One state of a picture button: colour, border colour and width, caption and sub-caption.
struct TPngLookRow {
    unsigned Color, Border;
    int BorderWidth;
    unsigned Caption, SubCaption;
};
// Normal, hot, down, focused, disabled.
using TPngLooks = std::array<TPngLookRow, std::size(kButtonStates)>;

// One look of the window: every colour its pages are drawn in, as data that the pages'
// ApplyLooks read, so that each text colour can be measured against its background.

// A tab of the page control in one state; which of its sides have a border stays the page's.
struct TTabLookRow {
    unsigned Color, Text, Border;
};
struct TSheetLook {
    unsigned Page;
    TTabLookRow Active, Inactive, Hot;
};
struct TFrameLook {
    unsigned Window, TitleStrip, TabRow, TabSeparator;
    std::array<TSheetLook, 3> Sheets; // Settings, Test, Progress
    // The Menu button: normal on the tab row without a background of its own, hot, down.
    unsigned MenuButtonText;
    TTabLookRow MenuButtonHot, MenuButtonDown;
    // The menu.
    unsigned Menu, MenuBorder, MenuPictureColumn, MenuPictureLine, MenuText, MenuDisabledText,
        MenuSelectedFrom, MenuSelectedTo, MenuSelectedBorder, MenuSelectedText, MenuSeparator;
    // The hint window.
    unsigned Hint, HintText, HintBorder;
    // A frame drawn around whichever control has the focus; width 0: none, the controls'
    // own focus looks alone.
    unsigned FocusFrame;
    int FocusFrameWidth;
};

// One state of the radio buttons: circle border and background, dot, text.
struct TRadioLookRow {
    unsigned Border, Background, Dot, Text;
};
struct TSpinLook {
    unsigned Field, FieldFocused, Border, Text, Button, ButtonFocused, ButtonDown, ButtonBorder;
};
struct TComboLook {
    unsigned Field, Hot, List, ListSelection, ListSelectionText, Border, Button, Text, Label;
};
struct TCheckLook {
    unsigned Box, BoxFocused, Border, Check, Text;
};
struct TSettingsLook {
    unsigned StartPanel, StartPanelBorder, NumberRow, Label;
    // Normal, hot, down, focused.
    std::array<TRadioLookRow, 4> Radio;
    unsigned RadioDisabledBackground;
    // The disabled radios' text; none: the system's grey text.
    std::optional<unsigned> RadioDisabledText;
    unsigned RadioFocusRect;
    // The Addition / Subtraction choice's own text.
    unsigned MixedText;
    unsigned NumbersPanel, NumbersHeader, NumbersHeaderText, NumbersText, NumbersBorder;
    TSpinLook Spin;
    TComboLook Combo;
    TCheckLook Check;
    TPngLooks LoadSave, Start;
    unsigned LoadSaveFocusRect;
};

struct TAnswerBoxLook {
    unsigned Color, Text, Focused, TextFocused, Disabled, Border;
};
struct TTestLook {
    unsigned Nav, Background, Results;
    TPngLooks StopNext;
    unsigned StopNextFocusRect, Status, Countdown;
    TAnswerBoxLook Answer;
    // The answer box as it tells right and wrong at once (and a wrong key).
    unsigned FeedbackRight, FeedbackWrong;
    unsigned ExpressionFrom, ExpressionTo, ExpressionShadow;
};

// A grid of answers: the rows by verdict and the grid around them.
struct TAnswerGridLook {
    unsigned Right, Wrong, NotAnswered, RowText;
    unsigned Background, GridLines, Selection, SelectionText, Header, HeaderText, Footer,
        FooterText, Indicator, IndicatorMark, ScrollBar, ScrollBarHandle;
};
struct TResultsLook {
    TAnswerGridLook Grid;
    // The summary line: its background when every answer is right and otherwise, and its parts.
    unsigned SummaryAllRight, SummaryNotAllRight, SummaryGood, SummaryWrong, SummaryNotAnswered,
        SummaryPace;
    unsigned Actions, NewBest;
    TPngLooks Buttons;
    unsigned ButtonsFocusRect;
};

struct TTrendLook {
    unsigned Background, Plot, Grid, AxisText, HoverLine, Box, BoxBorder, BoxText, Share, Median;
};
struct TMasteryLook {
    unsigned Background, Text, AxisText, GridLine, Plot;
    // By state (New, Weak, Slow, Mastered): the cell and the mark drawn in it.
    std::array<unsigned, 4> States, Marks;
};
struct TProgressLook {
    unsigned Page, Text;
    TComboLook Combo;
    unsigned Table, TableAlternate, TableText, TableBorder, TableSelection, TableSelectionText,
        TableHeader, TableHeaderText;
    // Back, Delete and the buttons under the map.
    TPngLooks Buttons;
    unsigned ButtonsFocusRect;
    TAnswerGridLook Answers;
    TTrendLook Trend;
    TMasteryLook Mastery;
};

struct TLook {
    TFrameLook Frame;
    TSettingsLook Settings;
    TTestLook Test;
    TResultsLook Results;
    TProgressLook Progress;
};

// The dark look the window is designed with, and the one for low vision: near-white on
// near-black, a bright focus frame.
extern const TLook kDefaultLook;
extern const TLook kHighContrastLook;
inline const TLook& LookOf(bool highContrast) {
    return highContrast ? kHighContrastLook : kDefaultLook;
}

// WCAG's contrast ratio of two colours: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter one first; 1 to 21.
double ContrastRatio(unsigned a, unsigned b);

void SetPngLooks(TZqpPngButton* button, const TPngLooks& looks);

class TZqpBasicSpeedButton;
// The menu button's states; shadow: the window palette's dark colour, for the disabled one.
void SetMenuButtonLooks(TZqpBasicSpeedButton* button, const QColor& shadow, const TFrameLook& look);

class TZQNxPageControl6;
class TZQNxTabSheet;
// The tab row and the Settings, Test and Progress pages.
void ApplyPageLooks(TZQNxPageControl6* pageControl, const std::array<TZQNxTabSheet*, 3>& pages,
                    const TFrameLook& look);

class TNxGrid;
// A grid of answers and its column headers.
void SetAnswerGridColors(TNxGrid* grid, const TAnswerGridLook& look);

class TZQFlatComboBox;
// A list box and the label bound to it.
void SetComboLook(TZQFlatComboBox* box, const TComboLook& look);

struct TZQMenuLook;
// The menu's colours of the look; its sizes stay.
void SetMenuColors(TZQMenuLook& menu, const TFrameLook& look);

// Replaces the font list that FirstInstalledFont consults (tests); empty restores the system's.
void SetInstalledFontsOverride(const std::optional<QStringList>& families);
QString FirstInstalledFont(const QStringList& candidates);
// The named design font when it is installed, else the platform's font, at a pixel size.
QFont DesignFont(const QString& family, int pixelSize);

// The widget's font in the family; an empty one (none installed) keeps its own.
void SetFontFamily(QWidget* widget, const QString& family);

// The families the window's texts take: the first installed of each list, empty where none is.
struct TDesignFonts {
    QString Window;
    QString Bold;
    QString Expression;
};
TDesignFonts InstalledDesignFonts();
