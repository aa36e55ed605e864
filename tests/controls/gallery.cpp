// Shows every control of the library in its states, in the looks of the main window, for a
// screenshot (scripts/gallery-screenshot). Focused looks are pictures of the live control taken
// while it had the focus, since only one control of a window can have it at a time.

#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHeaderPanel.h"
#include "ZQHtmlLabel.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {
// Builds one window that holds two page controls styled like the main window, one opened on its
// Settings page and one on its Test page, and below them a grid with each control in its normal,
// hot, down, focused and disabled look. Small helpers set colours, sizes and painted icons on each
// control, and the grid rows are first gathered as TStateRow records, then laid out. Hot looks are
// forced with the under-mouse attribute, down looks with setDown, and disabled looks by disabling
// the widget. Once the window is shown, a timer gives each focus-cell control the focus in turn
// and swaps it for a picture, then focuses a spin box on the Settings page and shows a hint. The
// title leaves "preparing" only after that timer has run.
QColor C(const char* hex) {
    return QColor(QLatin1String(hex));
}

// Keeps the order of the given list, not the database's, so the first preferred family that is
// installed wins; the match is exact and case-sensitive, and an empty string means none was found.
QString FirstInstalledFont(const QStringList& names) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : names)
        if (installed.contains(name))
            return name;
    return {};
}

// Small pictures drawn here, so the gallery needs no resources.
QIcon PaintedIcon(const QString& kind, int size = 20) {
    // The transparent fill leaves only the strokes visible; a kind that matches none of the
    // branches gives a blank icon of the requested size.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = C("#E4E4E4");
    if (kind == QLatin1String("gear")) {
        p.setPen(QPen(ink, 2.5));
        p.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
        // Moving the origin to the centre lets every spoke be drawn with the same coordinates and
        // then turned, 8 × 45° = 360°; with size 20 the ring spans 6 to 14 and each spoke runs 5.6
        // to 9 pixels out from the centre.
        p.translate(size / 2.0, size / 2.0);
        for (int i = 0; i < 8; ++i) {
            p.drawLine(QPointF(0, size * 0.28), QPointF(0, size * 0.45));
            p.rotate(45);
        }
    } else if (kind == QLatin1String("calc")) {
        // With size 20 the body is 13 × 17, the display bar is 8 wide, and the 3 × 3 keys sit at x
        // 6, 8.67 and 11.33 and y 10, 13 and 16.
        p.setPen(QPen(ink, 1.5));
        p.drawRoundedRect(QRectF(3.5, 1.5, size - 7, size - 3), 2, 2);
        p.fillRect(QRectF(6, 4, size - 12, 4), ink);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.fillRect(QRectF(6 + c * (size - 12) / 3.0, 10 + r * 3, 2, 2), ink);
    } else if (kind == QLatin1String("menu")) {
        // Three 2-pixel bars at y 5, 9.5 and 14, each size - 6 wide, so 14 pixels for the default
        // size of 20.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(3, 5 + i * 4.5, size - 6, 2), ink);
    }
    return QIcon(pixmap);
}

// Builds one state's look from colour strings read by C; a name QColor cannot parse gives an
// invalid colour instead of an error.
TZqpPngButtonLook PngLook(const char* color, const char* border, int width, const char* caption,
                          const char* sub) {
    TZqpPngButtonLook look;
    look.Color = C(color);
    look.BorderColor = C(border);
    look.BorderWidth = width;
    look.CaptionColor = C(caption);
    look.SubCaptionColor = C(sub);
    return look;
}

// The Focused state differs from Hot mainly by its 2-pixel border; the margin, spacing, left
// caption and 24-pixel icon make room for the icon and the sub-caption line.
void LoadSaveLook(TZqpPngButton* b) {
    b->SetLook(TZqpButtonState::Normal, PngLook("#3264AF", "#28508A", 1, "#D9E3F4", "#9BB8E3"));
    b->SetLook(TZqpButtonState::Hot, PngLook("#145CD3", "#0D52D2", 1, "#FFFFFF", "#B9CDEC"));
    b->SetLook(TZqpButtonState::Down, PngLook("#1B68E9", "#0D52D2", 1, "#FFFFFF", "#B9CDEC"));
    b->SetLook(TZqpButtonState::Focused, PngLook("#1355C4", "#0D52D2", 2, "#FFFFFF", "#B9CDEC"));
    b->SetLook(TZqpButtonState::Disabled, PngLook("#F4F4F4", "#ADB2B5", 1, "#A0A0A0", "#A0A0A0"));
    b->SetFocusRectColor(C("#24AAD0"));
    b->SetMargin(14);
    b->SetSpacing(14);
    b->SetCaptionAlignment(Qt::AlignLeft);
    b->setIconSize(QSize(24, 24));
}

// Sets only the five looks and the focus-rect colour, so margin, spacing and alignment stay at the
// button's own values; Next receives the same look by copying it from Stop.
void StopNextLook(TZqpPngButton* b) {
    b->SetLook(TZqpButtonState::Normal, PngLook("#1E1E1E", "#363636", 1, "#CDCDCD", "#CDCDCD"));
    b->SetLook(TZqpButtonState::Hot, PngLook("#3F3F3F", "#5B5B5B", 1, "#CDCDCD", "#CDCDCD"));
    b->SetLook(TZqpButtonState::Down, PngLook("#0A0A0A", "#363636", 1, "#CDCDCD", "#CDCDCD"));
    b->SetLook(TZqpButtonState::Focused, PngLook("#333333", "#5B5B5B", 1, "#CDCDCD", "#CDCDCD"));
    b->SetLook(TZqpButtonState::Disabled, PngLook("#292929", "#353535", 1, "#626262", "#626262"));
    b->SetFocusRectColor(C("#4B4B4B"));
}

// Sets no focus-rect colour, unlike the two other button looks, so the button keeps whatever
// colour it had.
void StartLook(TZqpPngButton* b) {
    b->SetLook(TZqpButtonState::Normal, PngLook("#3D9659", "#27613A", 1, "#E8E8E8", "#E8E8E8"));
    b->SetLook(TZqpButtonState::Hot, PngLook("#46AC67", "#27613A", 1, "#F5F5F5", "#F5F5F5"));
    b->SetLook(TZqpButtonState::Down, PngLook("#3F9A5C", "#204F2F", 1, "#DADADA", "#DADADA"));
    b->SetLook(TZqpButtonState::Focused, PngLook("#3D9659", "#204F2F", 2, "#E8E8E8", "#E8E8E8"));
    b->SetLook(TZqpButtonState::Disabled, PngLook("#F4F4F4", "#ADB2B5", 1, "#A0A0A0", "#A0A0A0"));
}

void MenuButtonLook(TZqpBasicSpeedButton* b) {
    using TState = TZqpBasicSpeedButton::TState;
    // Taken from the application palette, so the disabled menu look follows the platform's Dark
    // role rather than a fixed colour.
    const QColor shadow = QApplication::palette().color(QPalette::Active, QPalette::Dark);
    b->SetLook(TState::Normal, {C("#3A3A3A"), C("#CECECE"), C("#3A3A3A"), 1, true, true});
    b->SetLook(TState::Hot, {C("#005AA4"), Qt::white, C("#0070CA"), 1, false, false});
    b->SetLook(TState::Down, {C("#00569D"), Qt::white, C("#0072CE"), 1, false, false});
    b->SetLook(TState::Disabled, {C("#3A3A3A"), shadow, shadow, 1, true, false});
    b->setIcon(PaintedIcon(QStringLiteral("menu")));
    b->setIconSize(QSize(20, 20));
}

// The template radio button rbT.
void RadioTemplate(TZQRRadioButton* rb) {
    // Configures the hidden template that the Settings page and the state table copy; its disabled
    // look uses palette roles, so it follows the platform palette.
    const QColor shadow = QApplication::palette().color(QPalette::Active, QPalette::Dark);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    rb->SetLook(TZqpButtonState::Normal, {C("#7F7F7F"), C("#414141"), C("#A3A3A3"), C("#E6E6E6")});
    rb->SetLook(TZqpButtonState::Hot, {C("#7F7F7F"), C("#2E2E2E"), C("#A3A3A3"), C("#F0F0F0")});
    rb->SetLook(TZqpButtonState::Down, {C("#7F7F7F"), C("#141414"), C("#A3A3A3"), C("#F0F0F0")});
    rb->SetLook(TZqpButtonState::Focused, {C("#7F7F7F"), C("#1D1D1D"), C("#A3A3A3"), C("#F0F0F0")});
    rb->SetLook(TZqpButtonState::Disabled, {shadow, C("#A7A7A7"), shadow, grey});
    rb->SetFocusRectColor(C("#414141"));
    rb->SetCircleSize(16);
    rb->SetDotMargin(3);
    rb->SetSpacing(8);
}

// The template spin box spedT.
void SpinTemplate(TZQFlatIntegerSpinEdit* s) {
    // The same colour set is used for both the up and the down button, so the two arrows always
    // look alike.
    s->SetColorFlat(C("#414141"));
    s->SetColorFocused(C("#2E2E2E"));
    s->SetColorBorder(C("#1D1D1D"));
    s->SetFontColor(C("#E2E2E2"));
    const TZQSpinButtonColors buttons{C("#828282"), C("#9A9A9A"), C("#868686"),
                                      C("#1D1D1D"), C("#1D1D1D"), C("#1D1D1D")};
    s->SetButtonUpColors(buttons);
    s->SetButtonDownColors(buttons);
}

// Only colours are set; the caller supplies the caption and the checked state.
void CheckBoxLook(TZQFlatCheckBox* ch) {
    ch->SetColor(C("#414141"));
    ch->SetColorFocused(C("#2E2E2E"));
    ch->SetColorBorder(C("#1D1D1D"));
    ch->SetColorCheck(C("#E2E2E2"));
    ch->SetTextColor(C("#E5E5E5"));
    ch->SetTextColorDisabled(C("#9A9A9A"));
}

void ComboLook(TZQFlatComboBox* cb) {
    cb->SetColor(C("#414141"));
    cb->SetColorHot(C("#2E2E2E"));
    cb->SetListColor(C("#292929"));
    cb->SetBorderColor(C("#1D1D1D"));
    cb->SetButtonColor(C("#828282"));
    cb->SetTextColor(C("silver"));
    // Adds items on each call, so it must run once per combo box, as it does here on freshly made
    // boxes.
    cb->addItems({QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Polski")});
}

void AnswerBoxLook(TZQValidEdit* ed) {
    // Spaces, minus and digits only, which is why the sample texts "6 912" and "-12 345" are
    // accepted with their digit-group spaces.
    ed->SetValidChars(QStringLiteral(" -0123456789"));
    ed->SetColor(C("#2C2C2C"));
    ed->SetTextColor(C("#CACACA"));
    ed->SetColorFocused(C("#3C3C3C"));
    ed->SetTextColorFocused(C("#D8D8D8"));
    ed->SetColorDisabled(C("#515151"));
    ed->SetTextColorDisabled(C("#8A8A8A"));
    ed->setAlignment(Qt::AlignCenter);
}

void SetTextColor(QWidget* w, const QColor& color) {
    // Works on a copy of the palette and changes only WindowText, leaving the widget's other roles
    // as they were.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// The default colour is built anew on each call that leaves it out.
QLabel* Label(const QString& text, QWidget* parent, const QColor& color = C("#E5E5E5")) {
    auto* label = new QLabel(text, parent);
    SetTextColor(label, color);
    return label;
}

// Each inactive or hot tab has borders on its top edge and on its outer side, the left one for
// Settings and the right one for Test; active tabs get an invalid colour and no edges.
void PageLook(TZQNxPageControl6* pc, TZQNxTabSheet* settings, TZQNxTabSheet* test) {
    using TState = TZQNxTabSheet::TTabState;
    pc->SetTabRowColor(C("#3A3A3A"));
    pc->SetTabHeight(22);
    pc->SetInactiveTabOffset(2);
    pc->SetSeparatorColor(C("#6B6B6B"));
    pc->SetTabRowPadding(40, 4, 8);
    pc->SetTabPadding(QMargins(22, 2, 22, 2));
    pc->SetBoldActiveCaption(true);
    pc->SetTabIconSize(QSize(16, 16));
    settings->SetPageColor(C("#6B6B6B"));
    settings->SetTabLook(TState::Active, {C("#6B6B6B"), Qt::white, QColor(), {}});
    settings->SetTabLook(TState::Inactive,
                         {C("#454545"), C("#E4E4E4"), C("#747474"), Qt::TopEdge | Qt::LeftEdge});
    settings->SetTabLook(TState::Hot,
                         {C("#282828"), Qt::white, C("#007CE1"), Qt::TopEdge | Qt::LeftEdge});
    settings->SetTabIcon(PaintedIcon(QStringLiteral("gear")));
    test->SetPageColor(C("#616161"));
    test->SetTabLook(TState::Active, {C("#747474"), Qt::white, QColor(), {}});
    test->SetTabLook(TState::Inactive,
                     {C("#454545"), C("#E4E4E4"), C("#747474"), Qt::TopEdge | Qt::RightEdge});
    test->SetTabLook(TState::Hot,
                     {C("#282828"), Qt::white, C("#007CE1"), Qt::TopEdge | Qt::RightEdge});
    test->SetTabIcon(PaintedIcon(QStringLiteral("calc")));
}

TZQNxPageControl6* MakePageControl(QWidget* parent, TZQNxTabSheet*& settings,
                                   TZQNxTabSheet*& test) {
    // Fills the two out-parameters with its first two pages, so callers can style and fill them
    // after it returns.
    auto* pc = new TZQNxPageControl6(parent);
    QFont tabFont = pc->font();
    tabFont.setPointSize(9);
    pc->setFont(tabFont);
    settings = pc->AddPage(QStringLiteral("Settings"));
    test = pc->AddPage(QStringLiteral("Test"));
    // A third page with no caption and a hidden tab is added, so only two tabs are visible.
    pc->AddPage(QString())->SetTabVisible(false);
    PageLook(pc, settings, test);
    // The menu button is a child of the page control, placed at its top-left corner over the tab
    // row rather than inside a page.
    auto* menu = new TZqpBasicSpeedButton(pc);
    MenuButtonLook(menu);
    menu->SetShowCaption(false);
    menu->SetCaption(QStringLiteral("Menu"));
    menu->SetHint(QStringLiteral("Menu"));
    menu->setGeometry(6, 2, 28, 24);
    return pc;
}

void FillSettingsPage(TZQNxTabSheet* page, TZQFlatIntegerSpinEdit& spinTemplate,
                      TZQRRadioButton& radioTemplate, TZQFlatIntegerSpinEdit*& focusTarget) {
    // Fills a Settings page; focusTarget receives the minimum spin box of the second number row,
    // to be focused after the snapshots.
    auto* start = new TZqpPanel(page);
    start->setGeometry(10, 10, 210, 200);
    start->SetColor(C("#5F5F5F"));
    start->SetBorders(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, C("#3F3F3F"));
    auto* run = new TZqpPngButton(start);
    StartLook(run);
    run->SetCaption(QStringLiteral("Start test (F9)"));
    run->setToolTip(QStringLiteral("Run selected test"));
    run->setObjectName(QStringLiteral("btnRunTest"));
    run->setGeometry(10, 10, 190, 32);
    const QStringList kinds = {QStringLiteral("Addition"), QStringLiteral("Subtraction"),
                               QStringLiteral("Addition / Subtraction"),
                               QStringLiteral("Multiplication")};
    for (int i = 0; i < kinds.size(); ++i) {
        auto* rb = new TZQRRadioButton(kinds[i], start);
        // Every radio but the third copies the template's full appearance; the third changes only
        // its Normal look, so its other states keep the control's own looks.
        if (i != 2)
            rb->CopyAppearanceFrom(radioTemplate);
        else
            rb->SetLook(TZqpButtonState::Normal,
                        {C("#7F7F7F"), C("#5F5F5F"), C("#D0D0D0"), C("#FFFFFF")});
        rb->setGeometry(14, 56 + i * 30, 190, 24);
        // Only the first radio starts checked.
        rb->setChecked(i == 0);
    }

    auto* load = new TZqpPngButton(page);
    LoadSaveLook(load);
    load->SetFontNameAndSize(QApplication::font().family(), 10);
    load->SetCaption(QStringLiteral("Load test..."));
    load->SetSubCaption(QStringLiteral("Load test settings from file"));
    load->setIcon(page->style()->standardIcon(QStyle::SP_DialogOpenButton));
    load->setGeometry(10, 222, 262, 44);
    auto* save = new TZqpPngButton(page);
    // Copies the look, font, margins and icon size set on load, then overrides only its own texts
    // and icon.
    save->CopyAppearanceFrom(*load);
    save->SetCaption(QStringLiteral("Save test..."));
    save->SetSubCaption(QStringLiteral("Save test settings to file"));
    save->setIcon(page->style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setGeometry(10, 274, 262, 44);

    auto* lang = new TZQFlatComboBox(page);
    ComboLook(lang);
    // The caption goes on the combo box's bound label, which is recoloured separately because the
    // box's colours do not reach it.
    lang->BoundLabel()->SetCaption(QStringLiteral("Language:"));
    SetTextColor(lang->BoundLabel(), C("#E5E5E5"));
    lang->setGeometry(90, 340, 180, 22);

    auto* numbers = new TZQHeaderPanel(page);
    numbers->setGeometry(285, 10, 400, 300);
    numbers->SetCaption(QStringLiteral("Numbers"));
    numbers->SetColor(C("#535353"));
    numbers->SetHeaderHeight(22);
    numbers->SetHeaderColor(C("#404040"));
    numbers->SetHeaderTextColor(C("#C1C1C1"));
    numbers->SetTextColor(C("#D6D6D6"));
    numbers->SetBorderColor(C("#313131"));
    Label(QStringLiteral("Minimum"), numbers, C("#D6D6D6"))->move(150, 30);
    Label(QStringLiteral("Maximum"), numbers, C("#D6D6D6"))->move(270, 30);
    const QStringList rowNames = {QStringLiteral("1st number"), QStringLiteral("2nd number"),
                                  QStringLiteral("3rd number"), QStringLiteral("4th number"),
                                  QStringLiteral("5th number"), QStringLiteral("6th number")};
    // Seven rows: 0–1 with plain labels, 2–5 with check boxes, and 6 with the expression count;
    // rowNames has six entries, so index 6 is never read from it.
    for (int i = 0; i < 7; ++i) {
        auto* row = new TZqpSimplePanel(numbers);
        row->SetColor(C("#616161"));
        row->setGeometry(6, 50 + i * 34, 388, 30);
        QWidget* caption = nullptr;
        bool enabled = true;
        if (i < 2) {
            caption = Label(rowNames[i], row);
        } else if (i < 6) {
            auto* ch = new TZQFlatCheckBox(rowNames[i], row);
            CheckBoxLook(ch);
            // Rows 2 and 4 start checked; the spin boxes of an unchecked row are disabled, tying
            // their state to the check box.
            ch->setChecked(i == 2 || i == 4);
            enabled = ch->isChecked();
            caption = ch;
        } else {
            caption = Label(QStringLiteral("Number of expressions:"), row);
        }
        caption->setGeometry(8, 4, i < 6 ? 140 : 250, 22);
        // Number rows get a minimum and a maximum spin box; the count row gets one, placed in the
        // second column's position.
        for (int column = 0; column < (i < 6 ? 2 : 1); ++column) {
            auto* spin = new TZQFlatIntegerSpinEdit(row);
            spin->CopyColorsFrom(spinTemplate);
            if (i < 6) {
                spin->SetMinValue(-10000000);
                spin->SetMaxValue(10000000);
                // The minimum column always shows 2; the maximum shows 1000000 on row 1 and 50
                // elsewhere, so row 0 reads 2 and 50, and row 1 reads 2 and 1000000.
                spin->SetValue(column == 0 ? 2 : (i == 1 ? 1000000 : 50));
            } else {
                spin->SetMinValue(1);
                spin->SetMaxValue(100);
                spin->SetValue(10);
            }
            // x 148 only for the minimum column of number rows; the maximum column and the count
            // row's single box use 266.
            spin->setGeometry(column == 0 && i < 6 ? 148 : 266, 4, 112, 22);
            spin->setEnabled(enabled);
            if (i == 1 && column == 0)
                focusTarget = spin;
        }
    }
}

void FillTestPage(TZQNxTabSheet* page) {
    // Fills a Test page on a 470 × 404 panel; the widths below are centred against that 470.
    auto* bg = new TZqpPanel(page);
    bg->SetColor(C("#616161"));
    bg->setGeometry(0, 0, 470, 404);
    auto* expression = new TZQShadowLabel(bg);
    QFont big = expression->font();
    big.setPixelSize(36);
    expression->setFont(big);
    expression->SetGradient(C("#D8D8D8"), C("#C1C1C1"));
    expression->SetShadowColor(C("#2D2D2D"));
    expression->SetCaptionAndShadow(QStringLiteral("1 234 + 5 678 ="));
    // Centres by the label's width as it stands now, so the font and caption must be set before
    // this move.
    expression->move((470 - expression->width()) / 2, 30);
    auto* answer = new TZQValidEdit(bg);
    AnswerBoxLook(answer);
    QFont answerFont = answer->font();
    answerFont.setPixelSize(30);
    answer->setFont(answerFont);
    // The sample answer contains only characters allowed by AnswerBoxLook.
    answer->setText(QStringLiteral("6 912"));
    answer->setGeometry(60, 100, 350, 52);
    auto* summary = new TZQHtmlLabel(bg);
    summary->SetColor(C("#747474"));
    summary->setGeometry(0, 250, 470, 40);
    summary->setText(
        QStringLiteral("<p align=\"center\"><font color=\"#A6F0A6\">Right: 9 (90.0%)</font> &nbsp; "
                       "<font color=\"#FFB0B0\">Wrong: 1 (10.0%)</font> &nbsp; "
                       "<font color=\"#FFFFFF\">Total time: 12.345 s</font></p>"));
    auto* nav = new TZqpSimplePanel(bg);
    nav->SetColor(C("#454545"));
    nav->setGeometry(0, 344, 470, 60);
    auto* stop = new TZqpPngButton(nav);
    StopNextLook(stop);
    stop->SetFontNameAndSize(QApplication::font().family(), 12);
    stop->SetCaption(QStringLiteral("Stop test"));
    stop->setGeometry(10, 9, 132, 42);
    auto* status = Label(QStringLiteral("Expression 10 of 10"), nav, C("#CFCFCF"));
    QFont statusFont = status->font();
    statusFont.setPixelSize(15);
    status->setFont(statusFont);
    // adjustSize makes the label fit its 15-pixel text before its size is used to centre it both
    // ways within the 470 × 60 bar.
    status->adjustSize();
    status->move((470 - status->width()) / 2, (60 - status->height()) / 2);
    auto* next = new TZqpPngButton(nav);
    next->CopyAppearanceFrom(*stop);
    // The action owns Next's caption and hint; parented to the button, it is destroyed with it.
    auto* actNext = new TZQAction(QStringLiteral("Next >"), next);
    actNext->SetHint(QStringLiteral("Next expression (Enter)"));
    next->SetAction(actNext);
    next->setGeometry(328, 9, 132, 42);
}

// One row of the state table: a control per state, or a picture of it focused.
struct TStateRow {
    // A null cell is drawn in the table as a grey dash, which is how states a control lacks are
    // shown.
    QString Name;
    QWidget* Normal = nullptr;
    QWidget* Hot = nullptr;
    QWidget* Down = nullptr;
    QWidget* Focused = nullptr; // a live control to photograph while it has the focus
    QWidget* Disabled = nullptr;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // If neither family is installed, the application keeps its default font.
    const QString windowFont =
        FirstInstalledFont({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    if (!windowFont.isEmpty())
        QApplication::setFont(QFont(windowFont, 9));
    // The hint object lives until main returns, so what Apply sets up stays in force during exec.
    TZqpHtmlHint hint;
    hint.Apply();

    TZqpSimplePanel window;
    // The title stays "preparing" until the timer has taken the snapshots, and only then is set to
    // its final text.
    window.setWindowTitle(QStringLiteral("preparing"));
    window.SetColor(C("#626262"));
    window.resize(1200, 820);

    // The hidden templates, as on the main window's Settings page.
    TZQFlatIntegerSpinEdit spinTemplate;
    // The templates have no parent and are never shown; they live until main returns, outlasting
    // every CopyAppearanceFrom and CopyColorsFrom call that reads them.
    SpinTemplate(&spinTemplate);
    TZQRRadioButton radioTemplate;
    RadioTemplate(&radioTemplate);

    TZQNxTabSheet* settings = nullptr;
    TZQNxTabSheet* test = nullptr;
    TZQFlatIntegerSpinEdit* focusTarget = nullptr;
    // Each page control gets both pages, but this one fills only its Settings page and the second
    // fills only its Test page.
    auto* pcSettings = MakePageControl(&window, settings, test);
    pcSettings->setGeometry(10, 10, 700, 430);
    FillSettingsPage(settings, spinTemplate, radioTemplate, focusTarget);
    pcSettings->SetActivePage(settings);
    TZQNxTabSheet* settings2 = nullptr;
    TZQNxTabSheet* test2 = nullptr;
    auto* pcTest = MakePageControl(&window, settings2, test2);
    pcTest->setGeometry(720, 10, 470, 430);
    FillTestPage(test2);
    pcTest->SetActivePage(test2);

    // The table of states.
    auto* table = new TZqpSimplePanel(&window);
    table->SetColor(C("#5A5A5A"));
    table->SetBorders(Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge, C("#3F3F3F"));
    table->setGeometry(10, 450, 1180, 360);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(14);
    const QStringList headers = {QString(),
                                 QStringLiteral("normal"),
                                 QStringLiteral("hot"),
                                 QStringLiteral("down"),
                                 QStringLiteral("focused"),
                                 QStringLiteral("disabled")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(Label(headers[c], table, C("#FFFFFF")), 0, c);

    // Builds a row of five independent buttons styled by the given function; only the Down cell is
    // pressed, the Hot and Disabled looks are applied later for all rows.
    auto pngRow = [&](const QString& name, auto look, QSize size, bool sub) {
        TStateRow row{name};
        // Cell order matches the table columns: normal, hot, down, focused, disabled.
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Down, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* b = new TZqpPngButton(table);
            look(b);
            b->SetCaption(name);
            if (sub) {
                b->SetSubCaption(QStringLiteral("Load test settings from file"));
                b->setIcon(table->style()->standardIcon(QStyle::SP_DialogOpenButton));
            }
            b->setFixedSize(size);
            *cell = b;
        }
        static_cast<QAbstractButton*>(row.Down)->setDown(true);
        return row;
    };
    QList<TStateRow> rows;
    rows << pngRow(QStringLiteral("Load test..."), LoadSaveLook, QSize(190, 44), true);
    rows << pngRow(QStringLiteral("Stop test"), StopNextLook, QSize(132, 42), false);
    rows << pngRow(QStringLiteral("Start test (F9)"), StartLook, QSize(180, 32), false);
    {
        TStateRow row{QStringLiteral("Menu")};
        // No Focused cell, so the menu row shows a dash in the focused column.
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Down, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* b = new TZqpBasicSpeedButton(table);
            MenuButtonLook(b);
            b->SetCaption(QStringLiteral("Menu"));
            b->setFixedSize(80, 26);
            *cell = b;
        }
        static_cast<QAbstractButton*>(row.Down)->setDown(true);
        rows << row;
    }
    // Builds the radio row with each state as its own radio button on the table.
    auto radioRow = [&] {
        TStateRow row{QStringLiteral("Addition")};
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Down, &row.Focused, &row.Disabled};
        auto* group = new QWidget(table); // its own exclusive group
        group->hide();
        for (QWidget** cell : cells) {
            auto* rb = new TZQRRadioButton(QStringLiteral("Addition"), table);
            // Without this, radios sharing the table as parent would uncheck one another, and only
            // one cell could show a checked look.
            rb->setAutoExclusive(false);
            rb->CopyAppearanceFrom(radioTemplate);
            rb->setFixedSize(160, 24);
            *cell = rb;
        }
        // Normal, Focused and Disabled show the checked look; Hot and Down stay unchecked.
        static_cast<QAbstractButton*>(row.Normal)->setChecked(true);
        static_cast<QAbstractButton*>(row.Down)->setDown(true);
        static_cast<QAbstractButton*>(row.Disabled)->setChecked(true);
        static_cast<QAbstractButton*>(row.Focused)->setChecked(true);
        return row;
    };
    rows << radioRow();
    {
        TStateRow row{QStringLiteral("3rd number")};
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Down, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* ch = new TZQFlatCheckBox(QStringLiteral("3rd number"), table);
            CheckBoxLook(ch);
            ch->setFixedSize(140, 24);
            *cell = ch;
        }
        // Normal and Disabled are checked; Hot, Down and Focused show the unchecked box.
        static_cast<QAbstractButton*>(row.Normal)->setChecked(true);
        static_cast<QAbstractButton*>(row.Down)->setDown(true);
        static_cast<QAbstractButton*>(row.Disabled)->setChecked(true);
        rows << row;
    }
    {
        TStateRow row{QStringLiteral("spin box")};
        // A spin box has no hot cell here.
        QWidget** cells[] = {&row.Normal, &row.Down, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* spin = new TZQFlatIntegerSpinEdit(table);
            spin->CopyColorsFrom(spinTemplate);
            spin->SetMinValue(-10000000);
            spin->SetMaxValue(10000000);
            spin->SetValue(-1234567);
            spin->setFixedSize(130, 22);
            *cell = spin;
        }
        // The down look is shown by holding the up arrow pressed, not the edit itself.
        static_cast<TZQFlatIntegerSpinEdit*>(row.Down)->SpinButton()->UpButton()->setDown(true);
        rows << row;
    }
    {
        TStateRow row{QStringLiteral("language list")};
        // No Down cell for combo boxes, so that column shows a dash.
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* cb = new TZQFlatComboBox(table);
            ComboLook(cb);
            cb->setFixedSize(150, 22);
            *cell = cb;
        }
        rows << row;
    }
    {
        TStateRow row{QStringLiteral("learner list (editable)")};
        QWidget** cells[] = {&row.Normal, &row.Hot, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* cb = new TZQFlatComboBox(table);
            ComboLook(cb);
            // Same look as the language list, but with an editable field, whose focus look can
            // differ.
            cb->SetEditable();
            cb->setFixedSize(150, 22);
            *cell = cb;
        }
        rows << row;
    }
    {
        TStateRow row{QStringLiteral("answer box")};
        // Only normal, focused and disabled cells; the other two columns show dashes.
        QWidget** cells[] = {&row.Normal, &row.Focused, &row.Disabled};
        for (QWidget** cell : cells) {
            auto* ed = new TZQValidEdit(table);
            AnswerBoxLook(ed);
            ed->setText(QStringLiteral("-12 345"));
            ed->setFixedSize(150, 28);
            *cell = ed;
        }
        rows << row;
    }

    // Row 0 holds the headers and rows 1 to rows.size() the controls; stretching the next row
    // packs them at the top.
    grid->setRowStretch(rows.size() + 1, 1);
    QList<QPair<QWidget*, QLabel*>> snapshots;
    for (int r = 0; r < rows.size(); ++r) {
        const TStateRow& row = rows[r];
        // Row labels sit in column 0, so state column c goes into grid column c + 1.
        grid->addWidget(Label(row.Name, table), r + 1, 0);
        QWidget* cells[] = {row.Normal, row.Hot, row.Down, row.Focused, row.Disabled};
        for (int c = 0; c < 5; ++c) {
            if (!cells[c]) {
                grid->addWidget(Label(QStringLiteral("—"), table, C("#9A9A9A")), r + 1, c + 1);
                continue;
            }
            // The focused column gets an empty picture sized like the control, since only one
            // control can hold the focus; the timer later fills it.
            if (c == 3) {
                auto* picture = new QLabel(table);
                // The fixed size set when the row was built is the size the picture reserves.
                picture->setFixedSize(cells[c]->size());
                snapshots.append({cells[c], picture});
                grid->addWidget(picture, r + 1, c + 1);
                // The live control stays in the layout's care but out of sight.
                cells[c]->move(-1000, -1000);
                continue;
            }
            grid->addWidget(cells[c], r + 1, c + 1);
        }
        // Marks the widget as under the mouse, so a control that checks underMouse() paints its
        // hot look with no pointer present.
        if (row.Hot)
            row.Hot->setAttribute(Qt::WA_UnderMouse, true);
        // Disabled last, after all other state changes on it have been made.
        if (row.Disabled)
            row.Disabled->setEnabled(false);
    }

    window.show();
    // Runs 300 ms after show from the event loop; the lambda captures main's locals by reference,
    // and they live until app.exec returns.
    QTimer::singleShot(300, &window, [&] {
        // Focus only takes effect in the active window, so activate it before handing focus
        // around.
        window.activateWindow();
        for (auto& [control, picture] : snapshots) {
            // Photograph at the control's own place, with the table's background.
            picture->hide();
            // The picture's geometry is where the layout put it, so the control is photographed in
            // its own cell.
            control->setGeometry(picture->geometry());
            control->show();
            control->setFocus(Qt::TabFocusReason);
            // Lets the focus change and the repaint be processed before the grab; without it the
            // picture could show the unfocused look.
            QApplication::processEvents();
            // Through the table, so that controls without a background of their own show on it.
            picture->setPixmap(table->grab(control->geometry()));
            // Each control is hidden again before the next one takes the focus, leaving only its
            // picture in the cell.
            control->hide();
            picture->show();
        }
        // The focus then ends on the Settings page's spin box, so the live page also shows a
        // focused control.
        if (focusTarget)
            focusTarget->setFocus(Qt::TabFocusReason);
        // A hint in the empty corner of the Settings page, to show the dark hint look.
        if (auto* run = window.findChild<QWidget*>(QStringLiteral("btnRunTest")))
            QToolTip::showText(window.mapToGlobal(QPoint(300, 385)), run->toolTip(), run);
        // Set last, so a changed title shows that snapshots, focus and hint are all in place.
        window.setWindowTitle(QStringLiteral("Numora controls gallery"));
    });
    return app.exec();
}
