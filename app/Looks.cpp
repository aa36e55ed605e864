/*
 * Turns the colour and font records of a look into settings on the window's own widgets: buttons,
 * page tabs, the answer grid, combo boxes, menus and menu buttons. Each colour goes through Rgb on
 * its way to the widget. Fonts are chosen by family name from the installed families, which are
 * read once and cached, or from a list that SetInstalledFontsOverride puts in their place.
 * ContrastRatio compares two colours by their relative luminance.
 */
#include "Looks.h"

#include "NxGrid.h"
#include "ZQFlatComboBox.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZqpBasicSpeedButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>
#include <cmath>

namespace {
// When set, FirstInstalledFont matches against this list, and the font database is not asked at
// all.
std::optional<QStringList> gFontsOverride;
// The installed families, asked of the font database once.
std::optional<QStringList> gInstalledFonts;
// Relative luminance of a 0xRRGGBB value, 0 for black to 1 for white. Each channel is masked to
// its byte, so bits above 24 are ignored. A byte scaled to 0..1 is linear up to 0.04045, otherwise
// raised to the power 2.4. The channels are weighted 0.2126, 0.7152 and 0.0722: pure green
// 0x00FF00 gives 0.7152.
double Luminance(unsigned rgb) {
    auto channel = [](unsigned v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

} // namespace

// The i-th row of looks is given to the state kButtonStates[i]: the two go by the same index.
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

// The override is checked before the cache, so setting it takes effect even after a first lookup.
// A reset to nullopt falls back to the cache, or to a first read of the database.
void SetInstalledFontsOverride(const std::optional<QStringList>& families) {
    gFontsOverride = families;
}

// Starts from the application font so that its other attributes are kept; the pixel size is always
// set.
QFont DesignFont(const QString& family, int pixelSize) {
    // A family that is not installed makes every text lookup search for a substitute; the
    // platform's own font looks the same as that substitute and costs nothing.
    QFont f = QApplication::font();
    if (!FirstInstalledFont({family}).isEmpty())
        f.setFamily(family);
    f.setPixelSize(pixelSize);
    return f;
}

// Returns the candidate as spelled in the list, not as installed, since matching ignores case.
// Returns empty when nothing matches or the list is empty. The database is read at the first call
// made without an override.
QString FirstInstalledFont(const QStringList& candidates) {
    if (!gFontsOverride && !gInstalledFonts)
        gInstalledFonts = QFontDatabase::families();
    const QStringList& installed = gFontsOverride ? *gFontsOverride : *gInstalledFonts;
    for (const QString& name : candidates)
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    return {};
}

// An empty family leaves the widget's font alone, so a failed FirstInstalledFont can be passed
// straight in.
void SetFontFamily(QWidget* widget, const QString& family) {
    if (family.isEmpty())
        return;
    QFont f = widget->font();
    f.setFamily(family);
    widget->setFont(f);
}

// Each role takes the first family of its list that is installed, or empty when none is. For
// example, with only Tahoma installed, all three are "Tahoma".
TDesignFonts InstalledDesignFonts() {
    TDesignFonts f;
    f.Window = FirstInstalledFont(
        {QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    f.Bold = FirstInstalledFont({QStringLiteral("Open Sans Semibolddd"),
                                 QStringLiteral("Segoe UI Semibold"), QStringLiteral("Segoe UI"),
                                 QStringLiteral("Tahoma")});
    f.Expression = FirstInstalledFont({QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"),
                                       QStringLiteral("Tahoma"), QStringLiteral("Fira Mono"),
                                       QStringLiteral("Roboto Mono"), QStringLiteral("Consolas"),
                                       QStringLiteral("Courier New")});
    return f;
}

// The argument order does not matter. The ratio runs from 1 for equal colours to 21 for black
// against white, which is 1.05 divided by 0.05.
double ContrastRatio(unsigned a, unsigned b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The page control's and its pages' looks, given while the pages are still empty: a page's
// colour then reaches each control as it is made, instead of every control of the page being
// told of a new palette.
void ApplyPageLooks(TZQNxPageControl6* pcMain, const std::array<TZQNxTabSheet*, 3>& pages,
                    const TFrameLook& look) {
    pcMain->SetTabRowColor(Rgb(look.TabRow));
    pcMain->SetTabHeight(22);
    pcMain->SetInactiveTabOffset(2);
    pcMain->SetSeparatorColor(Rgb(look.TabSeparator));
    // The left padding is read back and passed through unchanged.
    pcMain->SetTabRowPadding(pcMain->TabRowPaddingLeft(), 4, 8);
    pcMain->SetTabPadding(QMargins(22, 2, 22, 2));
    pcMain->SetBoldActiveCaption(true);
    pcMain->SetTabIconSize(QSize(20, 20));
    using T = TZQNxTabSheet::TTabState;
    // The Settings tab, first in the row, has its border on the left; the others on the right.
    const Qt::Edges sides[] = {Qt::TopEdge | Qt::LeftEdge, Qt::TopEdge | Qt::RightEdge,
                               Qt::TopEdge | Qt::RightEdge};
    // pages, look.Sheets and sides go by the same index. The active tab gets no border sides; the
    // inactive and hot tabs get their page's sides.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const TSheetLook& sheet = look.Sheets[i];
        pages[i]->SetPageColor(Rgb(sheet.Page));
        for (const auto& [state, row, edges] : {std::tuple{T::Active, sheet.Active, Qt::Edges{}},
                                                std::tuple{T::Inactive, sheet.Inactive, sides[i]},
                                                std::tuple{T::Hot, sheet.Hot, sides[i]}}) {
            TZQTabLook l;
            l.Color = Rgb(row.Color);
            l.TextColor = Rgb(row.Text);
            l.BorderColor = Rgb(row.Border);
            l.BorderSides = edges;
            pages[i]->SetTabLook(state, l);
        }
    }
}

void SetAnswerGridColors(TNxGrid* grid, const TAnswerGridLook& look) {
    TNxGridColors c;
    c.Color = Rgb(look.Background);
    c.FontColor = Rgb(look.RowText);
    c.GridLines = Rgb(look.GridLines);
    c.Selection = Rgb(look.Selection);
    c.SelectionText = Rgb(look.SelectionText);
    c.Footer = Rgb(look.Footer);
    c.FooterFont = Rgb(look.FooterText);
    c.Indicator = Rgb(look.Indicator);
    c.IndicatorMark = Rgb(look.IndicatorMark);
    c.ScrollBar = Rgb(look.ScrollBar);
    c.ScrollBarHandle = Rgb(look.ScrollBarHandle);
    grid->SetColors(c);
    // Only the columns present at the call are recoloured. UpdateHeaders comes after the loop so
    // that the new header colours are shown.
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TNxColumnHeader* h = grid->Columns(i)->HeaderObj();
        h->Color = Rgb(look.Header);
        h->FontColor = Rgb(look.HeaderText);
    }
    grid->UpdateHeaders();
}

void SetComboLook(TZQFlatComboBox* cb, const TComboLook& look) {
    cb->SetColor(Rgb(look.Field));
    cb->SetColorHot(Rgb(look.Hot));
    cb->SetListColor(Rgb(look.List));
    cb->SetListSelectionColor(Rgb(look.ListSelection));
    cb->SetListSelectionTextColor(Rgb(look.ListSelectionText));
    cb->SetBorderColor(Rgb(look.Border));
    cb->SetButtonColor(Rgb(look.Button));
    cb->SetTextColor(Rgb(look.Text));
    // The label bound to the combo takes its text colour through a copy of its palette.
    QPalette pal = cb->BoundLabel()->palette();
    pal.setColor(QPalette::WindowText, Rgb(look.Label));
    cb->BoundLabel()->setPalette(pal);
}

// Only fills m; the menu look reaches a menu wherever m is applied.
void SetMenuColors(TZQMenuLook& m, const TFrameLook& look) {
    m.Color = Rgb(look.Menu);
    m.BorderColor = Rgb(look.MenuBorder);
    m.PictureColumnColor = Rgb(look.MenuPictureColumn);
    m.PictureColumnLineColor = Rgb(look.MenuPictureLine);
    m.TextColor = Rgb(look.MenuText);
    m.DisabledTextColor = Rgb(look.MenuDisabledText);
    m.SelectedColorFrom = Rgb(look.MenuSelectedFrom);
    m.SelectedColorTo = Rgb(look.MenuSelectedTo);
    m.SelectedBorderColor = Rgb(look.MenuSelectedBorder);
    m.SelectedTextColor = Rgb(look.MenuSelectedText);
    m.SeparatorColor = Rgb(look.MenuSeparator);
}

void SetMenuButtonLooks(TZqpBasicSpeedButton* button, const QColor& shadow,
                        const TFrameLook& look) {
    using S = TZqpBasicSpeedButton::TState;
    struct {
        S State;
        QColor Color, Font, Border;
        bool TransparentBackground;
    } const looks[] = {
        {S::Normal, Qt::transparent, Rgb(look.MenuButtonText), Qt::transparent, true},
        {S::Hot, Rgb(look.MenuButtonHot.Color), Rgb(look.MenuButtonHot.Text),
         Rgb(look.MenuButtonHot.Border), false},
        {S::Down, Rgb(look.MenuButtonDown.Color), Rgb(look.MenuButtonDown.Text),
         Rgb(look.MenuButtonDown.Border), false},
        {S::Disabled, Qt::transparent, shadow, shadow, true},
    };
    // Normal and Disabled keep a transparent background; Disabled draws its text and border in
    // shadow. Every state gets a border of width 1 that is not transparent.
    for (const auto& row : looks) {
        TZqpSpeedButtonLook l;
        l.Color = row.Color;
        l.FontColor = row.Font;
        l.BorderColor = row.Border;
        l.BorderWidth = 1;
        l.TransparentBackground = row.TransparentBackground;
        l.TransparentBorder = false;
        button->SetLook(row.State, l);
    }
}
