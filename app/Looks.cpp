#include "Looks.h"

#include "ZQNxPageControl.h"
#include "ZqpBasicSpeedButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace {
std::optional<QStringList> gFontsOverride;
// The installed families, asked of the font database once.
std::optional<QStringList> gInstalledFonts;
// One state of a tab: colour, text, border and the sides that have it.
struct TTabLookRow {
    unsigned Color, Text, Border;
    Qt::Edges Sides;
};
struct TSheetLooks {
    unsigned PageColor;
    TTabLookRow Active, Inactive, Hot;
};

} // namespace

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

void SetInstalledFontsOverride(const std::optional<QStringList>& families) {
    gFontsOverride = families;
}

QFont DesignFont(const QString& family, int pixelSize) {
    // A family that is not installed makes every text lookup search for a substitute; the
    // platform's own font looks the same as that substitute and costs nothing.
    QFont f = QApplication::font();
    if (!FirstInstalledFont({family}).isEmpty())
        f.setFamily(family);
    f.setPixelSize(pixelSize);
    return f;
}

QString FirstInstalledFont(const QStringList& candidates) {
    if (!gFontsOverride && !gInstalledFonts)
        gInstalledFonts = QFontDatabase::families();
    const QStringList& installed = gFontsOverride ? *gFontsOverride : *gInstalledFonts;
    for (const QString& name : candidates)
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    return {};
}

void SetFontFamily(QWidget* widget, const QString& family) {
    if (family.isEmpty())
        return;
    QFont f = widget->font();
    f.setFamily(family);
    widget->setFont(f);
}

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

// The page control's and its pages' looks, given while the pages are still empty: a page's
// colour then reaches each control as it is made, instead of every control of the page being
// told of a new palette.
void ApplyPageLooks(TZQNxPageControl6* pcMain, const std::array<TZQNxTabSheet*, 3>& pages) {
    TZQNxTabSheet* sheetSettings = pages[0];
    TZQNxTabSheet* sheetTest = pages[1];
    TZQNxTabSheet* sheetProgress = pages[2];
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

void SetMenuButtonLooks(TZqpBasicSpeedButton* button, const QColor& shadow) {
    using S = TZqpBasicSpeedButton::TState;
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
