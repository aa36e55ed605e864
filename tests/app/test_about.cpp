// The About window: its filled text, its caption and donation line in the active language,
// closing with Esc, and the converter from its markup to the rich text the label renders.
#include "AboutMarkup.h"
#include "LangFixture.h"
#include "LangMgr.h"
#include "ZQAction.h"
#include "ZQFlatComboBox.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

namespace {

// The colours Look hands the converter for links at rest and for the hovered link; the tests
// compare rendered anchor foregrounds against these same values, so changing one here changes what
// every link check expects.
const QColor kLink(0xFF, 0xD9, 0x55);
const QColor kHotLink(0xFF, 0xCB, 0x17);

// The look each conversion in this file uses unless a test copies and changes it: ListIndent 50 is
// the left margin bulletIndented expects, and ExtraLineSpacing 1 is the line height lineSpacing
// expects. Background keeps TAboutLook's own default.
TAboutLook Look() {
    TAboutLook look;
    look.LinkColor = kLink;
    look.HotLinkColor = kHotLink;
    look.ListIndent = 50;
    look.ExtraLineSpacing = 1;
    return look;
}

// The rich text as the label lays it out.
struct TRendered {
    // Lays out HTML as it is given, such as the label's text after the About window has filled it.
    explicit TRendered(const QString& html) { Doc.setHtml(html); }
    // Converts About markup with the shared look first; hotLink is the href to draw hot, empty for
    // none.
    explicit TRendered(const QString& markup, const QString& hotLink) {
        Doc.setHtml(AboutMarkupToHtml(markup, Look(), hotLink).Html);
    }
    // The format of the last character of the first occurrence of text.
    QTextCursor Find(const QString& text) const {
        // A null cursor when the text is absent, which is how the tests check that something is
        // not shown.
        return Doc.find(text, 0, QTextDocument::FindCaseSensitively);
    }
    QTextDocument Doc;
};

// Recurses into every child frame, so a table nested inside another table is collected too, each
// parent before its descendants.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

// An invalid QColor when the cursor is in no table or its table has no brush; tests use isValid()
// to tell a line without a background of its own from one with any colour.
QColor TableColour(const QTextCursor& at) {
    const QTextTable* table = at.currentTable();
    if (!table || table->format().background().style() == Qt::NoBrush)
        return QColor();
    return table->format().background().color();
}

// True for any alignment that includes horizontal centring, Qt::AlignCenter among them.
bool Centred(const QTextCursor& at) {
    return at.blockFormat().alignment() & Qt::AlignHCenter;
}

// Distinct hrefs of anchor fragments whose underline equals the flag, in document order; a link
// split over several fragments is listed once, so an empty list for true means no link is drawn
// underlined.
QStringList AnchorsUnderlined(const QTextDocument& doc, bool underlined) {
    QStringList hrefs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor() && f.fontUnderline() == underlined && !hrefs.contains(f.anchorHref()))
                hrefs.append(f.anchorHref());
        }
    return hrefs;
}

// Runs the About action, which shows the window modally, and hands the shown window to check.
void WhileAboutShown(TFormMain* f, TFormAbout* about, const std::function<void()>& check) {
    // ran shows that check ran at all; without it a timer that never fired would let the test pass
    // with nothing checked.
    bool ran = false;
    // A zero-delay timer fires only once an event loop turns, here the modal loop the About action
    // enters, so check sees the window shown; with about as context the call is dropped if about
    // is destroyed first.
    QTimer::singleShot(0, about, [&] {
        ran = true;
        check();
    });
    // Never leave the test hanging in the modal loop, and fail when this had to end it.
    bool forced = false;
    // The guard is local, so it is destroyed on return and cannot fire into a later test; it ends
    // the modal loop only if the window is still visible after 3000 ms.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, about, [about, &forced] {
        if (about->isVisible()) {
            forced = true;
            about->done(0);
        }
    });
    guard.start(3000);
    // Trigger returns only when the modal loop has ended; a failing QVERIFY inside check returns
    // from check alone, and the test is still marked failed.
    QVERIFY(Trigger(f, "actAbout"));
    QVERIFY(ran);
    QVERIFY2(!forced, "the About window stayed open");
}

} // namespace

// Each slot builds its own fixture or window, so no state but the application's globals passes
// between slots.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot, so each one starts from the same default locale whatever the
    // machine's.
    void init() { QLocale::setDefault(QLocale::c()); }
    void builtInTexts();
    void translatedCaptionAndDonation();
    void builtOnFirstOpen();
    void licenceRenderedBold();
    void escClosesOnlyAbout_data();
    void escClosesOnlyAbout();
    void withoutLanguageSection();
    void hoveredLinkUnderlined();
    void hotLinkDroppedWhenPointerLeaves_data();
    void hotLinkDroppedWhenPointerLeaves();
    void backgroundsReachTheFrame();

    void inlineFormats_data();
    void inlineFormats();
    void centredLines();
    void bulletIndented();
    void backgroundFromLineDown();
    void leadingBackgroundAddsNoLine();
    void horizontalLine();
    void lineSpacing();
    void textEscapedAndStrayTagsHarmless();
};

// No language file is written, so the About window shows its built-in English texts.
void TestAbout::builtInTexts() {
    TLangFormFixture lf;
    lf.Start();
    TFormAbout* about = lf.About();
    QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
    const QString text = about->FilledText();
    // Link target and link text; the donation page's address may start with it.
    const QRegularExpression home(QRegularExpression::escape(AppParams.AppUrl) +
                                  QStringLiteral("(?![\\w/.])"));
    // The lookahead keeps a longer address that begins with the home address, such as a page under
    // it, from counting, so exactly the target and the text of one link remain.
    QCOMPARE(text.count(home), 2);
    QVERIFY(text.contains(QStringLiteral("<a:") + AppParams.AppUrl + u'>' + AppParams.AppUrl +
                          QStringLiteral("</a>")));
    QVERIFY(text.contains(QStringLiteral("<b>Numora</b>")));
    QVERIFY(text.contains(QStringLiteral("Version 1.0")));
    QVERIFY(text.contains(QStringLiteral("2020.10.25")));
    // The licence's lines stand between line breaks of their own.
    QVERIFY(text.contains(QStringLiteral("\r\n") + AppParams.LicenseText + QStringLiteral("\r\n")));
    QVERIFY(text.contains(QStringLiteral(":: Donation ::")));
    // Every %-delimited placeholder, %DONATION% among them, must have been replaced.
    QVERIFY(!text.contains(u'%'));

    // The label shows the home page as a link whose text is the address.
    const TRendered shown(about->htt->text());
    // The label's text is already HTML, so it is laid out as it stands rather than converted
    // again.
    const QTextCursor url = shown.Find(AppParams.AppUrl);
    QVERIFY(!url.isNull());
    QCOMPARE(url.charFormat().anchorHref(), AppParams.AppUrl);
}

void TestAbout::translatedCaptionAndDonation() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("actAbout.Caption"), QStringLiteral("O programie...")},
                  {QStringLiteral("Donation"), QStringLiteral("Darowizna")}});
    TFormMain* f = lf.Start();
    // Picking the entry switches language while the About window already exists, so its caption
    // and donation line must follow the change.
    Control<TZQFlatComboBox>(f, "cbLang")->setCurrentIndex(0);
    QCOMPARE(lf.About()->windowTitle(), QStringLiteral("O programie..."));
    const QString text = lf.About()->FilledText();
    QVERIFY(text.contains(QStringLiteral(":: Darowizna ::")));
    // The translated word replaces the placeholder entirely; no English copy is left beside it.
    QVERIFY(!text.contains(QStringLiteral("Donation")));
    // The rest stays as the template has it.
    QVERIFY(text.contains(QStringLiteral("Version 1.0")));
    QVERIFY(text.contains(QStringLiteral("Open source projects used in the program")));
    // The history is kept with SQLite, which is named with the other components.
    QVERIFY(text.contains(QStringLiteral("<li>SQLite: <a:https://www.sqlite.org>")));
    const TRendered shown(lf.About()->htt->text());
    QVERIFY(!shown.Find(QStringLiteral(":: Darowizna ::")).isNull());
}

void TestAbout::builtOnFirstOpen() {
    TLangFormFixture lf;
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("actAbout.Caption"), QStringLiteral("O programie...")},
                  {QStringLiteral("Donation"), QStringLiteral("Darowizna")}});
    // The settings name the language file, so ApplyStartupLanguage brings Polish into force before
    // any About window exists.
    lf.WriteSettings(QStringLiteral("LanguageIni=Polish.ini\r\n"));
    TFormMain* f = lf.StartWithoutAbout();
    QVERIFY(!f->AboutFormIfBuilt());
    QVERIFY(!f->findChild<TFormAbout*>());
    // Each opening shows the one window, built the first time in the language in force.
    QList<TFormAbout*> shown;
    for (int i = 0; i < 2; ++i) {
        // Each pass queues one check on f that finds the modal widget, records it, and closes it
        // so Trigger can return; a null is recorded too, so the count below still proves the
        // action ran.
        QTimer::singleShot(0, f, [&] {
            auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
            shown.append(about);
            if (!about)
                return;
            QCOMPARE(about->windowTitle(), QStringLiteral("O programie..."));
            QVERIFY(about->FilledText().contains(QStringLiteral(":: Darowizna ::")));
            QVERIFY(
                !TRendered(about->htt->text()).Find(QStringLiteral(":: Darowizna ::")).isNull());
            about->done(0);
        });
        QVERIFY(Trigger(f, "actAbout"));
    }
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.at(0));
    // The same pointer both times: the window is built on the first opening and reused after that.
    QCOMPARE(shown.at(1), shown.at(0));
    QCOMPARE(f->AboutFormIfBuilt(), shown.at(0));
    // Only one About window exists among the main window's children.
    QCOMPARE(f->findChildren<TFormAbout*>().size(), 1);
}

void TestAbout::licenceRenderedBold() {
    TLangFormFixture lf;
    lf.Start();
    // The licence template itself must carry the bold tag, or the checks below would prove
    // nothing.
    QVERIFY(AppParams.LicenseText.contains(QStringLiteral("<b>MIT</b>")));
    QVERIFY(lf.About()->htt->text().contains(QStringLiteral("<b>")));
    const TRendered shown(lf.About()->htt->text());
    const QTextCursor mit = shown.Find(QStringLiteral("MIT"));
    QVERIFY(!mit.isNull());
    QCOMPARE(mit.charFormat().fontWeight(), int(QFont::Bold));
    const QTextCursor rest = shown.Find(QStringLiteral("free and open source"));
    QVERIFY(!rest.isNull());
    // The text around the tag stays below bold weight, so the bold ends at its closing tag.
    QVERIFY(rest.charFormat().fontWeight() < QFont::Bold);
    // The tag is turned into formatting and never shows as literal text.
    QVERIFY(shown.Find(QStringLiteral("<b>")).isNull());
}

// With EscExit set the main window's own Esc action is enabled and could close it too; both rows
// must close only the About window.
void TestAbout::escClosesOnlyAbout_data() {
    QTest::addColumn<bool>("escExit");
    QTest::newRow("Esc does not close the main window") << false;
    QTest::newRow("Esc closes the main window") << true;
}

void TestAbout::escClosesOnlyAbout() {
    QFETCH(bool, escExit);
    TLangFormFixture lf;
    if (escExit)
        lf.WriteSettings(QStringLiteral("EscExit=1\r\n"));
    TFormMain* f = lf.Start();
    QCOMPARE(Control<TZQAction>(f, "actEsc")->isEnabled(), escExit);
    TFormAbout* about = lf.About();
    bool shown = false;
    // Esc is sent only after the About window is active, because key shortcuts reach only the
    // active window.
    WhileAboutShown(f, about, [&] {
        shown = about->isVisible();
        QApplication::setActiveWindow(about);
        if (!QTest::qWaitForWindowActive(about))
            qWarning("About window did not become active");
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QVERIFY(shown);
    QVERIFY(!about->isVisible());
    QVERIFY(f->isVisible());
    QVERIFY(LangSectionMain); // the main window's close handler did not run
    // It can be shown again.
    shown = false;
    WhileAboutShown(f, about, [&] {
        shown = about->isVisible();
        // The second opening closes through the About window's own Esc action instead of a key
        // press, so both routes are covered.
        QVERIFY(Trigger(about, "actEsc"));
    });
    QVERIFY(shown);
    QVERIFY(!about->isVisible());
    QVERIFY(f->isVisible());
}

void TestAbout::withoutLanguageSection() {
    // A fresh folder with no settings or language file leaves LangSectionMain empty, so the About
    // window below keeps its template texts.
    InitAppParams(QDir::tempPath() + QStringLiteral("/numora"));
    QVERIFY(!LangSectionMain);
    TFormAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QVERIFY(about.FilledText().contains(QStringLiteral(":: %DONATION% ::")));
    QVERIFY(about.FilledText().contains(QStringLiteral("Version 1.0")));
    // SetLang without a language section changes neither caption nor placeholder.
    about.SetLang();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QVERIFY(about.FilledText().contains(QStringLiteral("%DONATION%")));
}

void TestAbout::hoveredLinkUnderlined() {
    InitAppParams(QDir::tempPath() + QStringLiteral("/numora"));
    TFormAbout about;
    // At rest every link is drawn without underline and in the link colour.
    const TRendered idle(about.htt->text());
    QVERIFY(AnchorsUnderlined(idle.Doc, true).isEmpty());
    QVERIFY(AnchorsUnderlined(idle.Doc, false).contains(AppParams.AppUrl));
    QCOMPARE(idle.Find(AppParams.AppUrl).charFormat().foreground().color(), kLink);

    // The signal is emitted as the label emits it when the pointer enters a link; the window
    // rebuilds the label's text so that only the hovered href is underlined and drawn in the hot
    // colour.
    emit about.htt->linkHovered(AppParams.AppUrl);
    const TRendered hot(about.htt->text());
    QCOMPARE(AnchorsUnderlined(hot.Doc, true), QStringList{AppParams.AppUrl});
    QCOMPARE(hot.Find(AppParams.AppUrl).charFormat().foreground().color(), kHotLink);
    QVERIFY(AnchorsUnderlined(hot.Doc, false).size() >= 2); // the donation and project links

    // An empty href, as the label sends when the pointer leaves a link, restores the resting look.
    emit about.htt->linkHovered(QString());
    const TRendered left(about.htt->text());
    QVERIFY(AnchorsUnderlined(left.Doc, true).isEmpty());
}

// Two events after which the pointer can no longer be on a link though no empty linkHovered
// arrives.
void TestAbout::hotLinkDroppedWhenPointerLeaves_data() {
    QTest::addColumn<int>("event");
    QTest::newRow("pointer leaves the text") << int(QEvent::Leave);
    QTest::newRow("window hidden") << int(QEvent::Hide);
}

void TestAbout::hotLinkDroppedWhenPointerLeaves() {
    QFETCH(int, event);
    InitAppParams(QDir::tempPath() + QStringLiteral("/numora"));
    TFormAbout about;
    emit about.htt->linkHovered(AppParams.AppUrl);
    QCOMPARE(AnchorsUnderlined(TRendered(about.htt->text()).Doc, true),
             QStringList{AppParams.AppUrl});
    // Straight off the link and out of the label: the label itself reports no change of link.
    QEvent e{QEvent::Type(event)};
    // The event goes straight to the label, as Qt delivers it when the pointer leaves or the
    // window hides.
    QApplication::sendEvent(about.htt, &e);
    QVERIFY(AnchorsUnderlined(TRendered(about.htt->text()).Doc, true).isEmpty());
    // The same link is drawn hot again when the pointer comes back to it.
    emit about.htt->linkHovered(AppParams.AppUrl);
    QCOMPARE(AnchorsUnderlined(TRendered(about.htt->text()).Doc, true),
             QStringList{AppParams.AppUrl});
}

void TestAbout::backgroundsReachTheFrame() {
    InitAppParams(QDir::tempPath() + QStringLiteral("/numora"));
    TFormAbout about;
    // A fixed size and an activated layout give the label its final geometry before it is grabbed.
    about.resize(652, 529);
    about.layout()->activate();
    const QImage shot = about.htt->grab().toImage();
    const int fw = about.htt->frameWidth();
    QVERIFY(fw > 0);
    // Samples on the middle column: row 0 is the frame, row fw the first row inside it, and height
    // - fw - 1 the last row inside it at the bottom.
    const int mid = shot.width() / 2;
    // The frame, then at once the upper background, down to the foot in the lower one.
    QCOMPARE(QColor(shot.pixel(mid, 0)), QColor(0xE9, 0xE9, 0xE9));
    QCOMPARE(QColor(shot.pixel(mid, fw)), QColor(0x59, 0x60, 0x66));
    // At the left edge just inside the frame, a quarter of the way down, the upper background must
    // reach the frame too.
    QCOMPARE(QColor(shot.pixel(fw, shot.height() / 4)), QColor(0x59, 0x60, 0x66));
    QCOMPARE(QColor(shot.pixel(mid, shot.height() - fw - 1)), QColor(0x4A, 0x51, 0x55));
}

// Each row gives markup, the word to look up and its expected format; an empty family or 0 points
// means the property must be absent, not merely default.
void TestAbout::inlineFormats_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family"); // empty: not set
    QTest::addColumn<double>("points");  // 0: not set
    QTest::addColumn<QString>("href");   // empty: no link
    QTest::newRow("b") << "a <b>word</b> c"
                       << "word" << true << "" << 0.0 << "";
    QTest::newRow("after b closes") << "<b>a</b> word"
                                    << "word" << false << "" << 0.0 << "";
    QTest::newRow("fn") << "<fn:Verdana>word</fn>"
                        << "word" << false << "Verdana" << 0.0 << "";
    QTest::newRow("fs") << "<fs:15>word</fs>"
                        << "word" << false << "" << 15.0 << "";
    QTest::newRow("a") << "see <a:https://e.org/x?a=1&b=2>word</a>"
                       << "word" << false << "" << 0.0 << "https://e.org/x?a=1&b=2";
    QTest::newRow("nested") << "<fn:Tahoma><fs:11><b>word</b></fs></fn>"
                            << "word" << true << "Tahoma" << 11.0 << "";
    QTest::newRow("open across lines") << "<fs:10><b>a\r\nword</b></fs>"
                                       << "word" << true << "" << 10.0 << "";
    // Closing </fs> before </b> ends the size but leaves bold open for the word after it.
    QTest::newRow("inner closes first") << "<fs:12><b>a</fs> word</b>"
                                        << "word" << true << "" << 0.0 << "";
}

void TestAbout::inlineFormats() {
    QFETCH(QString, markup);
    QFETCH(QString, word);
    QFETCH(bool, bold);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QString, href);
    const TRendered r(markup, QString());
    const QTextCursor c = r.Find(word);
    QVERIFY(!c.isNull());
    const QTextCharFormat f = c.charFormat();
    // Compared as at least Bold, so a heavier weight also counts as bold.
    QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
    if (family.isEmpty())
        QVERIFY(!f.hasProperty(QTextFormat::FontFamilies));
    else
        QCOMPARE(f.fontFamilies().toStringList(), QStringList{family});
    if (points == 0.0)
        QVERIFY(!f.hasProperty(QTextFormat::FontPointSize));
    else
        QCOMPARE(f.fontPointSize(), points);
    QCOMPARE(f.isAnchor(), !href.isEmpty());
    QCOMPARE(f.anchorHref(), href);
    // A link at rest has the link colour and no underline; both change only when it is hovered.
    if (!href.isEmpty()) {
        QCOMPARE(f.foreground().color(), kLink);
        QVERIFY(!f.fontUnderline());
    }
}

void TestAbout::centredLines() {
    // A <c> spanning lines centres each of them; the trailing x<c>inline</c> checks that a tag in
    // mid line centres its whole block, since alignment belongs to the block.
    const TRendered r(QStringLiteral("left\r\n<c>one\r\ntwo</c>\r\nafter\r\nx<c>inline</c>"),
                      QString());
    QVERIFY(!Centred(r.Find(QStringLiteral("left"))));
    QVERIFY(Centred(r.Find(QStringLiteral("one"))));
    QVERIFY(Centred(r.Find(QStringLiteral("two"))));
    QVERIFY(!Centred(r.Find(QStringLiteral("after"))));
    QVERIFY(Centred(r.Find(QStringLiteral("inline"))));
}

void TestAbout::bulletIndented() {
    // The head is centred, so the item's not being centred shows that centring ends with its line.
    const TRendered r(QStringLiteral("<c>head</c>\r\n<li>GMP: <a:https://gmplib.org>gmp</a>\r\n"
                                     "plain"),
                      QString());
    const QTextCursor item = r.Find(QStringLiteral("GMP"));
    QCOMPARE(item.blockFormat().leftMargin(), 50.0);
    // The item's block opens with a bullet character, U+2022, before its text.
    QVERIFY(item.block().text().startsWith(u'\u2022'));
    QVERIFY(!Centred(item));
    QCOMPARE(r.Find(QStringLiteral("gmp")).charFormat().anchorHref(),
             QStringLiteral("https://gmplib.org"));
    // The item ends with its line.
    const QTextCursor plain = r.Find(QStringLiteral("plain"));
    QCOMPARE(plain.blockFormat().leftMargin(), 0.0);
    QVERIFY(!plain.block().text().startsWith(u'\u2022'));
}

void TestAbout::backgroundFromLineDown() {
    // Each <bbc:colour> starts a background at its line that lasts until the next tag; the first
    // two lines share one colour and the third gets another.
    const QString markup =
        QStringLiteral("top\r\n<bbc:#596066>first\r\nsecond\r\n<bbc:#4A5155>third");
    const TAboutHtml html = AboutMarkupToHtml(markup, Look(), QString());
    // The last colour runs on to the bottom of the label.
    QCOMPARE(html.TrailingBackground, QColor(0x4A, 0x51, 0x55));
    const TRendered r(html.Html);
    QVERIFY(!TableColour(r.Find(QStringLiteral("top"))).isValid());
    QCOMPARE(TableColour(r.Find(QStringLiteral("first"))), QColor(0x59, 0x60, 0x66));
    QCOMPARE(TableColour(r.Find(QStringLiteral("second"))), QColor(0x59, 0x60, 0x66));
    QCOMPARE(TableColour(r.Find(QStringLiteral("third"))), QColor(0x4A, 0x51, 0x55));
    // Markup without a background tag leaves TrailingBackground invalid, so nothing is painted
    // below the text.
    QVERIFY(!AboutMarkupToHtml(QStringLiteral("plain"), Look(), QString())
                 .TrailingBackground.isValid());

    // Lines before the first background tag stand on the label's own background.
    TAboutLook black = Look();
    // With a look background set, the lines before the first tag get a table in that colour
    // instead of none.
    black.Background = Qt::black;
    const TRendered own(AboutMarkupToHtml(markup, black, QString()).Html);
    QCOMPARE(TableColour(own.Find(QStringLiteral("top"))), QColor(Qt::black));
    QCOMPARE(TableColour(own.Find(QStringLiteral("first"))), QColor(0x59, 0x60, 0x66));
}

void TestAbout::leadingBackgroundAddsNoLine() {
    // A background tag on the first line must not push the text down by an empty line.
    auto topOf = [](const QString& markup) {
        TAboutLook look = Look();
        look.Background = Qt::black;
        TRendered r(AboutMarkupToHtml(markup, look, QString()).Html);
        r.Doc.setTextWidth(400);
        const QTextCursor c = r.Find(QStringLiteral("first"));
        return r.Doc.documentLayout()->blockBoundingRect(c.block()).top() +
               (c.currentTable() ? r.Doc.documentLayout()->frameBoundingRect(c.currentTable()).top()
                                 : 0.0);
    };
    QCOMPARE(topOf(QStringLiteral("<bbc:#596066>first")), topOf(QStringLiteral("first")));
    // A tag on a line of its own followed by a line break does push the text down, which shows the
    // measurement can tell the two cases apart.
    QVERIFY(topOf(QStringLiteral("<bbc:#596066>\r\nfirst")) > topOf(QStringLiteral("first")));
}

void TestAbout::horizontalLine() {
    // The line tag becomes a one-cell table with its colour as background; tables are matched by
    // that colour and exactly one must be found.
    TRendered r(QStringLiteral("above\r\n<ln:#313639>below"), QString());
    r.Doc.setTextWidth(400);
    QList<QTextTable*> tables;
    CollectTables(r.Doc.rootFrame(), tables);
    QList<QTextTable*> lines;
    for (QTextTable* t : std::as_const(tables))
        if (t->format().background().style() != Qt::NoBrush &&
            t->format().background().color() == QColor(0x31, 0x36, 0x39))
            lines.append(t);
    QCOMPARE(lines.size(), 1);
    // One pixel high, across the label, without text, between the two lines.
    const QRectF box = r.Doc.documentLayout()->frameBoundingRect(lines[0]);
    // Up to 1.5 allows for layout rounding of a one-pixel line; on failure the message shows the
    // measured height.
    QVERIFY2(box.height() > 0 && box.height() <= 1.5, qPrintable(QString::number(box.height())));
    QCOMPARE(lines[0]->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    QVERIFY(lines[0]->cellAt(0, 0).firstCursorPosition().block().text().isEmpty());
    QVERIFY(lines[0]->firstPosition() < r.Find(QStringLiteral("below")).position());
    QVERIFY(lines[0]->firstPosition() > r.Find(QStringLiteral("above")).position());
}

void TestAbout::lineSpacing() {
    // ExtraLineSpacing 1 from Look becomes a fixed line distance of 1.0 on each block, list items
    // included.
    const TRendered r(QStringLiteral("one\r\n<li>two"), QString());
    for (const QString& word : {QStringLiteral("one"), QStringLiteral("two")}) {
        const QTextBlockFormat f = r.Find(word).blockFormat();
        QCOMPARE(f.lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        QCOMPARE(f.lineHeight(), 1.0);
    }
}

void TestAbout::textEscapedAndStrayTagsHarmless() {
    // Plain <, & and > in the text must appear as written, so the converter escapes them; a
    // closing tag with nothing open leaves the text after it unchanged.
    const TRendered r(QStringLiteral("1 < 2 & 3 > 0\r\n</b>after<x>\r\n<b>open"), QString());
    QVERIFY(!r.Find(QStringLiteral("1 < 2 & 3 > 0")).isNull());
    const QTextCursor after = r.Find(QStringLiteral("after"));
    QVERIFY(!after.isNull());
    QVERIFY(after.charFormat().fontWeight() < QFont::Bold);
    // An unknown tag shows nothing; a tag left open ends with the text.
    QVERIFY(r.Find(QStringLiteral("<x>")).isNull());
    QCOMPARE(r.Find(QStringLiteral("open")).charFormat().fontWeight(), int(QFont::Bold));
    // An empty line keeps its height: it is a line of its own between its neighbours.
    const TRendered gaps(QStringLiteral("a\r\n\r\nb"), QString());
    // The block after the one holding a is the empty line, and b follows it.
    const QTextBlock gap = gaps.Find(QStringLiteral("a")).block().next();
    QVERIFY(gap.isValid());
    QVERIFY(gap.text().trimmed().isEmpty());
    QCOMPARE(gap.next().text(), QStringLiteral("b"));
}

// Creates the application the widgets need and runs each private slot in turn, with init before
// each.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
