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

namespace {
std::optional<QStringList> gFontsOverride;

QColor Rgb(unsigned v) {
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
} // namespace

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
    const QStringList installed = gFontsOverride ? *gFontsOverride : QFontDatabase::families();
    for (const QString& name : candidates)
        if (installed.contains(name, Qt::CaseInsensitive))
            return name;
    return {};
}

void TFormMain::PrepareControls() {
    // 1
    pcMain->SetActivePage(sheetSettings);
    // 2
    const QString windowFont = FirstInstalledFont(
        {QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    if (!windowFont.isEmpty()) {
        QFont f = font();
        f.setFamily(windowFont);
        setFont(f);
    }
    // 3
    FBoldFontName = FirstInstalledFont({QStringLiteral("Open Sans Semibolddd"),
                                        QStringLiteral("Segoe UI Semibold"),
                                        QStringLiteral("Segoe UI"), QStringLiteral("Tahoma")});
    if (!FBoldFontName.isEmpty()) {
        QFont f = htlblResult->font();
        f.setFamily(FBoldFontName);
        htlblResult->setFont(f);
    }
    // 4
    lblStatus->clear();
    if (!windowFont.isEmpty()) {
        QFont f = pcMain->font();
        f.setFamily(windowFont);
        pcMain->setFont(f);
    }
    // 5
    const QString exprFont = FirstInstalledFont(
        {QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"),
         QStringLiteral("Fira Mono"), QStringLiteral("Roboto Mono"), QStringLiteral("Consolas"),
         QStringLiteral("Courier New")});
    if (!exprFont.isEmpty()) {
        QFont f = lblExpression->font();
        f.setFamily(exprFont);
        lblExpression->setFont(f);
        QFont g = edResult->font();
        g.setFamily(exprFont);
        edResult->setFont(g);
    }
    // 6
    for (TZQRRadioButton* rb :
         {rbTestAddition, rbTestSubtraction, rbTestMultiplication, rbTestDivision})
        rb->CopyAppearanceFrom(*rbT);
    // 7, 8
    for (int i = 0; i < 6; ++i) {
        for (TZQFlatIntegerSpinEdit* sp : {spedMin[i], spedMax[i]}) {
            sp->CopyColorsFrom(*spedT);
            sp->SetMinValue(-10000000);
            sp->SetMaxValue(10000000);
        }
    }
    spedCalculations->CopyColorsFrom(*spedT);
    // 9
    {
        TZqpSpeedButtonLook look = sbtnMenu->Look(TZqpBasicSpeedButton::TState::Normal);
        look.TransparentBorder = true;
        sbtnMenu->SetLook(TZqpBasicSpeedButton::TState::Normal, look);
        sbtnMenuTest->CopyLookFrom(*sbtnMenu);
    }
    // 10: the panels fill their parents through layouts; the window takes the panel's colour.
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, pnBg->Color());
        setPalette(pal);
    }
    // 11
    actStopTest->setEnabled(false);
    // 12
    lblExpression->SetCaptionAndShadow(FIdleExpressionText);
    // 13
    btnOpenTest->SetFontNameAndSize(FBoldFontName, 10);
    btnSaveTest->CopyAppearanceFrom(*btnOpenTest);
    // 14
    btnStopTest->SetFontNameAndSize(windowFont, 12);
    btnNextExpression->CopyAppearanceFrom(*btnStopTest);
    btnRunTest->SetFontNameAndSize(windowFont, 12);
    // 15
    edResult->clear();
    // 16
    SetGridFont(ngResult, windowFont, 10);
    const TNxColumnHeader* first = colResultNo->HeaderObj();
    for (int i = 0; i < ngResult->ColumnCount(); ++i) {
        TNxColumnHeader* h = ngResult->Columns(i)->HeaderObj();
        h->Color = first->Color;
        h->FontColor = first->FontColor;
        h->Font.setPointSize(first->Font.pointSize());
    }
    ngResult->UpdateHeaders();
    // 17
    btnNextExpression->CopyAppearanceFrom(*btnStopTest);
}

namespace {

TZqpPngButtonLook PngLook(unsigned color, unsigned border, int borderWidth, unsigned caption,
                          unsigned subCaption) {
    TZqpPngButtonLook l;
    l.Color = Rgb(color);
    l.BorderColor = Rgb(border);
    l.BorderWidth = borderWidth;
    l.CaptionColor = Rgb(caption);
    l.SubCaptionColor = Rgb(subCaption);
    return l;
}

void SetPngLooks(TZqpPngButton* b, const TZqpPngButtonLook& normal, const TZqpPngButtonLook& hot,
                 const TZqpPngButtonLook& down, const TZqpPngButtonLook& focused,
                 const TZqpPngButtonLook& disabled) {
    b->SetLook(TZqpButtonState::Normal, normal);
    b->SetLook(TZqpButtonState::Hot, hot);
    b->SetLook(TZqpButtonState::Down, down);
    b->SetLook(TZqpButtonState::Focused, focused);
    b->SetLook(TZqpButtonState::Disabled, disabled);
}

TZqpSpeedButtonLook SpeedLook(QColor color, QColor font, QColor border, bool transparentBg,
                              bool transparentBorder) {
    TZqpSpeedButtonLook l;
    l.Color = color;
    l.FontColor = font;
    l.BorderColor = border;
    l.BorderWidth = 1;
    l.TransparentBackground = transparentBg;
    l.TransparentBorder = transparentBorder;
    return l;
}

} // namespace

// The looks the window is designed with; PrepareControls then copies the shared ones.
void TFormMain::ApplyDesignLooks() {
    const QColor shadow = palette().color(QPalette::Dark);
    pnBg->SetColor(Rgb(0x626262));
    pnAppTitle->SetColor(Rgb(0x3A3A3A));
    { setFont(DesignFont(QStringLiteral("Segoe UI"), 12)); }

    // Menu buttons: the hidden one is designed, the visible one copies it.
    using S = TZqpBasicSpeedButton::TState;
    sbtnMenu->SetLook(S::Normal,
                      SpeedLook(Qt::transparent, Rgb(0xCECECE), Qt::transparent, true, false));
    sbtnMenu->SetLook(S::Hot, SpeedLook(Rgb(0x005AA4), Qt::white, Rgb(0x0070CA), false, false));
    sbtnMenu->SetLook(S::Down, SpeedLook(Rgb(0x00569D), Qt::white, Rgb(0x0072CE), false, false));
    sbtnMenu->SetLook(S::Disabled, SpeedLook(Qt::transparent, shadow, shadow, true, false));

    // Load and Save.
    for (TZqpPngButton* b : {btnOpenTest, btnSaveTest}) {
        b->SetMargin(14);
        b->SetSpacing(14);
        b->SetCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    SetPngLooks(btnOpenTest, PngLook(0x3264AF, 0x28508A, 1, 0xD9E3F4, 0x9BB8E3),
                PngLook(0x145CD3, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC),
                PngLook(0x1B68E9, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC),
                PngLook(0x1355C4, 0x0D52D2, 2, 0xFFFFFF, 0xB9CDEC),
                PngLook(0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0));
    btnOpenTest->SetFocusRectColor(Rgb(0x24AAD0));
    // Stop and Next.
    SetPngLooks(btnStopTest, PngLook(0x1E1E1E, 0x363636, 1, 0xCDCDCD, 0xCDCDCD),
                PngLook(0x3F3F3F, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD),
                PngLook(0x0A0A0A, 0x363636, 1, 0xCDCDCD, 0xCDCDCD),
                PngLook(0x333333, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD),
                PngLook(0x292929, 0x353535, 1, 0x626262, 0x626262));
    btnStopTest->SetFocusRectColor(Rgb(0x4B4B4B));
    btnStopTest->SetCaptionAlignment(Qt::AlignCenter);
    // Start.
    SetPngLooks(btnRunTest, PngLook(0x3D9659, 0x27613A, 1, 0xE8E8E8, 0xE8E8E8),
                PngLook(0x46AC67, 0x27613A, 1, 0xF5F5F5, 0xF5F5F5),
                PngLook(0x3F9A5C, 0x204F2F, 1, 0xDADADA, 0xDADADA),
                PngLook(0x3D9659, 0x204F2F, 2, 0xE8E8E8, 0xE8E8E8),
                PngLook(0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0));
    btnRunTest->SetCaptionAlignment(Qt::AlignCenter);

    pnStartTest->SetColor(Rgb(0x5F5F5F));
    pnStartTest->SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge,
                            Rgb(0x3F3F3F));
    for (TZqpSimplePanel* p : pnNumber)
        p->SetColor(Rgb(0x616161));
    for (QLabel* l : {static_cast<QLabel*>(lblNumber1), static_cast<QLabel*>(lblNumber2),
                      static_cast<QLabel*>(lblNumberMin), static_cast<QLabel*>(lblNumberMax),
                      static_cast<QLabel*>(lblExpressionCount)}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xE5E5E5));
        l->setPalette(pal);
    }
    pnTestNav->SetColor(Rgb(0x454545));
    {
        QPalette pal = lblStatus->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xCFCFCF));
        lblStatus->setPalette(pal);
        QFont f = lblStatus->font();
        f.setPixelSize(15);
        lblStatus->setFont(f);
    }
    pnTestBg->SetColor(Rgb(0x616161));
    pnTestResult->SetColor(Rgb(0x747474));
    // The results grid in the results panel's colours; its header, footer and row indicator in
    // those of the navigation bar below it.
    {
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
        colResultNo->HeaderObj()->Color = Rgb(0x454545);
        colResultNo->HeaderObj()->FontColor = Rgb(0xE4E4E4);
    }

    // Radio button template and the Addition / Subtraction choice's own look.
    {
        rbT->SetCircleSize(16);
        rbT->SetDotMargin(3);
        rbT->SetSpacing(8);
        auto look = [](unsigned border, unsigned bg, unsigned dot, unsigned text) {
            TZQRadioLook l;
            l.CircleBorder = Rgb(border);
            l.CircleBackground = Rgb(bg);
            l.Dot = Rgb(dot);
            l.TextColor = Rgb(text);
            return l;
        };
        rbT->SetLook(TZqpButtonState::Normal, look(0x7F7F7F, 0x414141, 0xA3A3A3, 0xE6E6E6));
        rbT->SetLook(TZqpButtonState::Hot, look(0x7F7F7F, 0x2E2E2E, 0xA3A3A3, 0xF0F0F0));
        rbT->SetLook(TZqpButtonState::Down, look(0x7F7F7F, 0x141414, 0xA3A3A3, 0xF0F0F0));
        rbT->SetLook(TZqpButtonState::Focused, look(0x7F7F7F, 0x1D1D1D, 0xA3A3A3, 0xF0F0F0));
        TZQRadioLook disabled;
        disabled.CircleBorder = shadow;
        disabled.CircleBackground = Rgb(0xA7A7A7);
        disabled.Dot = shadow;
        disabled.TextColor = palette().color(QPalette::Disabled, QPalette::WindowText);
        rbT->SetLook(TZqpButtonState::Disabled, disabled);
        rbTestAdditionSubtraction->CopyAppearanceFrom(*rbT);
        TZQRadioLook own = rbT->Look(TZqpButtonState::Normal);
        own.TextColor = Rgb(0xDCDCDC);
        rbTestAdditionSubtraction->SetLook(TZqpButtonState::Normal, own);
    }
    // Spin box template.
    spedT->SetColorFlat(Rgb(0x414141));
    spedT->SetColorFocused(Rgb(0x2E2E2E));
    spedT->SetColorBorder(Rgb(0x1D1D1D));
    spedT->SetFontColor(Rgb(0xE2E2E2));
    {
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
    // Page control.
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
        auto tab = [](unsigned color, unsigned text, unsigned border, Qt::Edges sides) {
            TZQTabLook l;
            l.Color = Rgb(color);
            l.TextColor = Rgb(text);
            l.BorderColor = Rgb(border);
            l.BorderSides = sides;
            return l;
        };
        sheetSettings->SetPageColor(Rgb(0x6B6B6B));
        sheetSettings->SetTabLook(T::Active, tab(0x6B6B6B, 0xFFFFFF, 0x6B6B6B, {}));
        sheetSettings->SetTabLook(T::Inactive,
                                  tab(0x454545, 0xE4E4E4, 0x747474, Qt::TopEdge | Qt::LeftEdge));
        sheetSettings->SetTabLook(T::Hot,
                                  tab(0x282828, 0xFFFFFF, 0x007CE1, Qt::TopEdge | Qt::LeftEdge));
        sheetTest->SetPageColor(Rgb(0x616161));
        sheetTest->SetTabLook(T::Active, tab(0x747474, 0xFFFFFF, 0x747474, {}));
        sheetTest->SetTabLook(T::Inactive,
                              tab(0x454545, 0xE4E4E4, 0x747474, Qt::TopEdge | Qt::RightEdge));
        sheetTest->SetTabLook(T::Hot,
                              tab(0x282828, 0xFFFFFF, 0x007CE1, Qt::TopEdge | Qt::RightEdge));
    }
    // The "Numbers" panel, the language list, the answer box and the expression label.
    pnNumbers->SetColor(Rgb(0x535353));
    pnNumbers->SetHeaderHeight(22);
    pnNumbers->SetHeaderColor(Rgb(0x404040));
    pnNumbers->SetHeaderTextColor(Rgb(0xC1C1C1));
    pnNumbers->SetTextColor(Rgb(0xD6D6D6));
    pnNumbers->SetBorderColor(Rgb(0x313131));
    cbLang->SetColor(Rgb(0x414141));
    cbLang->SetColorHot(Rgb(0x2E2E2E));
    cbLang->SetListColor(Rgb(0x292929));
    cbLang->SetListSelectionColor(Rgb(0x005AA4));
    cbLang->SetListSelectionTextColor(Qt::white);
    cbLang->SetBorderColor(Rgb(0x1D1D1D));
    cbLang->SetButtonColor(Rgb(0x828282));
    cbLang->SetTextColor(QColor(0xC0, 0xC0, 0xC0));
    {
        QPalette pal = cbLang->BoundLabel()->palette();
        pal.setColor(QPalette::WindowText, Rgb(0xE5E5E5));
        cbLang->BoundLabel()->setPalette(pal);
    }
    for (TZQFlatCheckBox* ch : {chNumber[2], chNumber[3], chNumber[4], chNumber[5]}) {
        ch->SetColor(Rgb(0x414141));
        ch->SetColorFocused(Rgb(0x2E2E2E));
        ch->SetColorBorder(Rgb(0x1D1D1D));
        ch->SetColorCheck(Rgb(0xE2E2E2));
        ch->SetTextColor(Rgb(0xE5E5E5));
    }
    edResult->SetColor(Rgb(0x2C2C2C));
    edResult->SetTextColor(Rgb(0xCACACA));
    edResult->SetColorFocused(Rgb(0x3C3C3C));
    edResult->SetTextColorFocused(Rgb(0xD8D8D8));
    edResult->SetColorDisabled(Rgb(0x515151));
    edResult->SetBorderColor(Rgb(0x1D1D1D));
    {
        QFont f = edResult->font();
        f.setPixelSize(45);
        edResult->setFont(f);
        edResult->setFixedHeight(70);
        QFont g = lblExpression->font();
        g.setPixelSize(36);
        lblExpression->setFont(g);
        // Two thirds of the design size still reads at a glance; smaller, a second line is
        // the better choice.
        lblExpression->SetMinFontPixelSize(24);
    }
    lblExpression->SetGradient(Rgb(0xD8D8D8), Rgb(0xC1C1C1));
    lblExpression->SetShadowColor(Rgb(0x2D2D2D));
    // The program's hints in the dark look.
    auto* hint = new TZqpHtmlHint(this);
    hint->SetFont(DesignFont(QStringLiteral("Segoe UI"), 13));
    hint->Apply();

    // The menu's dark look.
    amsDark = new TZQMenuStyler(this);
    amsDark->setObjectName(QStringLiteral("amsDark"));
    amsDark->Apply(popMainMenu, DesignFont(QStringLiteral("Segoe UI"), 12));
}
