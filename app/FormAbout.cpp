/*
 * Shows the About dialog, whose text starts as a markup template. FixHtmlText fills the template's
 * placeholders from AppParams and the language file into FFilledText. Render turns that into HTML
 * through AboutMarkupToHtml and gives it to a rich-text label. Render runs again whenever the link
 * under the pointer changes, so that link is drawn in the hot colour. The event filter clears that
 * link when the pointer leaves the label, and SetLang sets the title again and refills the text.
 */
#include "FormAbout.h"

#include "Looks.h"

#include "AboutMarkup.h"
#include "AppParams.h"
#include "AppStrings.h"
#include "LangMgr.h"
#include "WindowGeometry.h"
#include "ZQAction.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// The lines are joined with CR LF into one string; each %NAME% placeholder is filled later by
// FixHtmlText, not here.
QString AboutTemplate() {
    const QStringList lines{
        "<bbc:#596066><fn:Verdana>",
        "",
        "<c><fn:Verdana><fs:15><b>%APP_NAME%</b></fs></fn>",
        "",
        "<fs:11>Version %APP_VERSION%</fs>",
        "<fs:10>%APP_DATE%</fs>",
        "<fs:10>%APP_LICENSE%</fs>",
        "<fs:10>%APP_AUTHOR%</fs>",
        "",
        "<fs:10><a:%APP_URL%>%APP_URL%</a>",
        "",
        "<a:https://numora.example.org/donate><b><fs:11>:: %DONATION% ::</fs></b></a></fs></c>",
        "",
        "",
        "<bbc:#4A5155><ln:#313639>",
        "",
        "<c><fn:Tahoma><fs:11>Open source projects used in the program</fs></fn></c>",
        "",
        "",
        "<li>Qt 6 Widgets: <a:https://www.qt.io>https://www.qt.io</a>",
        "<li>Qt 6 Core: <a:https://doc.qt.io/qt-6/qtcore-index.html>"
        "https://doc.qt.io/qt-6/qtcore-index.html</a>",
        "<li>GNU Multiple Precision Arithmetic Library: <a:https://gmplib.org>"
        "https://gmplib.org</a>",
        "<li>Qt SVG: <a:https://doc.qt.io/qt-6/qtsvg-index.html>"
        "https://doc.qt.io/qt-6/qtsvg-index.html</a>",
        "<li>SQLite: <a:https://www.sqlite.org>https://www.sqlite.org</a>",
        "<li>CMake: <a:https://cmake.org>https://cmake.org</a>",
        "</fs></fn>",
    };
    return lines.join(QStringLiteral("\r\n"));
}

// Built with a fixed size, modal and on top; the constructor ends by filling and rendering the
// text, so the label is never empty once built.
TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setModal(true);
    setFixedSize(652, 529);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x44, 0x44, 0x44));
    setPalette(pal);
    setFont(DesignFont(QStringLiteral("Segoe UI"), 12));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    htt = new QLabel(this);
    htt->setObjectName(QStringLiteral("htt"));
    htt->setTextFormat(Qt::RichText);
    htt->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    htt->setOpenExternalLinks(true); // the desktop's default handler opens them
    htt->setWordWrap(true);
    htt->setAutoFillBackground(true);
    htt->setFrameShape(QFrame::Box);
    // With a frame a label indents its text by half an "x"; the backgrounds must reach the frame.
    htt->setIndent(0);
    layout->addWidget(htt);
    connect(htt, &QLabel::linkHovered, this, [this](const QString& link) {
        // The label reports the same link again after each new text; draw only on a change.
        if (link == FHotLink)
            return;
        FHotLink = link;
        Render();
    });
    // The label reports no change of link when the pointer leaves it straight from a link.
    htt->installEventFilter(this);

    actEsc = new TZQAction(this);
    actEsc->setObjectName(QStringLiteral("actEsc"));
    actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actEsc);
    connect(actEsc, &QAction::triggered, this, &QDialog::close);

    // FormCreate
    setWindowTitle(QStringLiteral("About"));
    FHtmlTemplate = AboutTemplate();
    FixHtmlText();
}

// Leave or Hide with a hot link set clears it and redraws, so the link does not stay lit; with no
// hot link nothing is rendered again.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == htt && (event->type() == QEvent::Leave || event->type() == QEvent::Hide) &&
        !FHotLink.isEmpty()) {
        FHotLink.clear();
        Render();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::FixHtmlText() {
    QString s = FHtmlTemplate;
    // Replaces only the first match, and leaves the text as it is when the placeholder is absent.
    auto first = [&s](const QString& what, const QString& with) {
        const qsizetype at = s.indexOf(what);
        if (at >= 0)
            s.replace(at, what.size(), with);
    };
    first(QStringLiteral("%APP_NAME%"), AppParams.AppName);
    first(QStringLiteral("%APP_VERSION%"), AppParams.AppVersion);
    first(QStringLiteral("%APP_DATE%"), AppParams.AppDate);
    // The licence is wrapped in line breaks, so it stands on lines of its own in the rendered
    // text.
    first(QStringLiteral("%APP_LICENSE%"),
          QStringLiteral("\r\n") + AppParams.LicenseText + QStringLiteral("\r\n"));
    first(QStringLiteral("%APP_AUTHOR%"), QStringLiteral("The Numora developers"));
    // Every match is replaced here, not only the first: %APP_URL% appears twice in the template,
    // as the link target and as its shown text.
    s.replace(QStringLiteral("%APP_URL%"), AppParams.AppUrl);
    // Without a language section, %DONATION% stays in the text unreplaced.
    if (LangSectionMain)
        first(QStringLiteral("%DONATION%"),
              LangSectionMain->GetString(QStringLiteral("Donation"), QStringLiteral("Donation")));
    FFilledText = s;
    Render();
}

void TFormAbout::Render() {
    TAboutLook look;
    look.Background = QColor(Qt::black);
    look.LinkColor = QColor(0xFF, 0xD9, 0x55);
    look.HotLinkColor = QColor(0xFF, 0xCB, 0x17);
    look.ListIndent = 50;
    look.ExtraLineSpacing = 1;
    // Rebuilt from FFilledText on every call; FHotLink picks which link is drawn in HotLinkColor
    // instead of LinkColor.
    const TAboutHtml html = AboutMarkupToHtml(FFilledText, look, FHotLink);
    htt->setText(QStringLiteral("<div style=\"color:#E9E9E9\">") + html.Html +
                 QStringLiteral("</div>"));
    QPalette pal = htt->palette();
    // A valid TrailingBackground lets the label's fill below the last line match the last
    // background the markup set; otherwise the fill is black.
    pal.setColor(QPalette::Window,
                 html.TrailingBackground.isValid() ? html.TrailingBackground : look.Background);
    pal.setColor(QPalette::WindowText, QColor(0xE9, 0xE9, 0xE9));
    htt->setPalette(pal);
}

// Does nothing until a language section exists; after one is loaded, the title and the donation
// text follow it.
void TFormAbout::SetLang() {
    if (!LangSectionMain)
        return;
    setWindowTitle(LangSectionMain->GetComponentProperty(
        QStringLiteral("actAbout"), QStringLiteral("Caption"), QStringLiteral("About")));
    FixHtmlText();
}

void TFormAbout::ShowCenteredOver(QWidget* owner) {
    const QSize outer = frameGeometry().size();
    // The dialog's centre is placed on the owner's: an owner centred at (500, 400) and a 652×529
    // frame give (174, 136) before KeptInside adjusts it.
    QPoint at = owner->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Over a small main window near a screen edge the centred place would cut the text off.
    if (const QScreen* screen = owner->screen())
        at = KeptInside(at, outer, screen->availableGeometry());
    move(at);
    exec();
}
