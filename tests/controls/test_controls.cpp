/*
 * Qt Test cases for the custom controls, each building its own widgets and checking them through
 * their public setters, geometry queries, signals and the pixels of grabbed or rendered images.
 * FindProperty and SetByPath resolve a dotted property path through the Qt meta-object system,
 * ignoring case, and write the final property. TPageControlFixture builds one three-page control
 * whose paddings and colours several tab tests measure against. CountPixels counts exact colour
 * matches in an image. Slots ending in _data fill tables that the same-named slot reads with
 * QFETCH, so those tests run once per row.
 */
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQHeaderPanel.h"
#include "ZQHtmlLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {
// Finds a property the way language files address one: by name, ignoring ASCII case. Fails the
// lookup when two properties differ only in case.
QMetaProperty FindProperty(const QObject* object, const QByteArray& name) {
    const QMetaObject* meta = object->metaObject();
    QMetaProperty found;
    int matches = 0;
    // propertyCount includes inherited properties, so QObject's own properties are scanned too;
    // matches counts every hit so that a duplicate differing only in case can be detected.
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (qstricmp(meta->property(i).name(), name.constData()) == 0) {
            found = meta->property(i);
            ++matches;
        }
    // A default-constructed QMetaProperty is invalid, so both no match and two or more matches
    // make callers see isValid() as false.
    return matches == 1 ? found : QMetaProperty();
}

// Sets "Caption" or "Appearance.SubCaption" on an object; false when the path does not resolve.
bool SetByPath(QObject* object, const QString& path, const QString& value) {
    // Every part but the last names a property holding an object to descend into:
    // "Appearance.SubCaption" makes one hop to Appearance, then writes SubCaption on that object.
    const QStringList parts = path.split(u'.');
    // i + 1 < size stops before the leaf; with a single part such as "Caption" the loop does not
    // run and the leaf is written on the object itself.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QMetaProperty link = FindProperty(object, parts[i].toLatin1());
        if (!link.isValid())
            return false;
        object = link.read(object).value<QObject*>();
        // A link property whose value is not a non-null QObject pointer ends the walk with false
        // instead of dereferencing null.
        if (!object)
            return false;
    }
    const QMetaProperty leaf = FindProperty(object, parts.last().toLatin1());
    // The QString value is handed to write as a variant; a read-only or missing leaf, or a write
    // that fails, all return false.
    return leaf.isValid() && leaf.isWritable() && leaf.write(object, value);
}

// A page control with three pages in the colours of the main window.
struct TPageControlFixture {
    // Owned by value, so the pages and their tabs live exactly as long as the fixture.
    TZQNxPageControl6 Control;
    TZQNxTabSheet* Settings;
    TZQNxTabSheet* Test;
    TZQNxTabSheet* Hidden;

    // The paddings fix the tab rectangles the tests check: hiddenTabTakesNoPlace expects the first
    // tab at x 40, and tabsDrawPerPageColours expects the active tab's top at y 4.
    TPageControlFixture() {
        Control.resize(400, 200);
        Control.SetTabRowColor(QColor(0x3A, 0x3A, 0x3A));
        Control.SetTabRowPadding(40, 4, 8);
        Control.SetTabPadding(QMargins(22, 2, 22, 2));
        Settings = Control.AddPage(QStringLiteral("Settings"));
        Test = Control.AddPage(QStringLiteral("Test"));
        // The third page has an empty caption and a hidden tab, so it exists as page index 2 while
        // taking no room in the tab row.
        Hidden = Control.AddPage(QString());
        Hidden->SetTabVisible(false);
        // The look fields act as fill, text colour, border colour and bordered edges, as the pixel
        // checks in tabsDrawPerPageColours bear out: the active look has no border colour, and the
        // inactive look is darker with borders on its top and left.
        for (TZQNxTabSheet* page : {Settings, Test, Hidden}) {
            page->SetTabLook(TZQNxTabSheet::TTabState::Active,
                             {QColor(0x6B, 0x6B, 0x6B), Qt::white, QColor(), {}});
            page->SetTabLook(TZQNxTabSheet::TTabState::Inactive,
                             {QColor(0x45, 0x45, 0x45), QColor(0xE4, 0xE4, 0xE4),
                              QColor(0x74, 0x74, 0x74), Qt::TopEdge | Qt::LeftEdge});
        }
        // The two visible pages get different colours, so a single pixel in the page area tells
        // which page is shown.
        Settings->SetPageColor(QColor(0x6B, 0x6B, 0x6B));
        Test->SetPageColor(QColor(0x61, 0x61, 0x61));
    }
};

// Compares colours exactly, so antialiased pixels near the colour are not counted; callers only
// ask for more than zero or more than twenty matches.
int CountPixels(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color;
    return n;
}
} // namespace

// Every private slot is one test case, run by QTEST_MAIN in declaration order; each builds fresh
// widgets, so no state carries from one test to the next.
class TestControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows mix the case of property names ("caption", "HINT", "boundlabel.caption") to
    // exercise the case-insensitive lookup, and include dotted paths to exercise the hop through
    // an object property.
    void propertiesByName_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("picture button caption") << "png"
                                                << "caption";
        QTest::newRow("picture button sub-caption") << "png"
                                                    << "Appearance.SubCaption";
        QTest::newRow("speed button caption") << "speed"
                                              << "Caption";
        QTest::newRow("speed button hint") << "speed"
                                           << "HINT";
        QTest::newRow("radio button") << "radio"
                                      << "Caption";
        QTest::newRow("check box") << "check"
                                   << "Caption";
        QTest::newRow("panel") << "panel"
                               << "Caption";
        QTest::newRow("header panel") << "header"
                                      << "Caption";
        QTest::newRow("page") << "page"
                              << "Caption";
        QTest::newRow("combo box label") << "combo"
                                         << "boundlabel.caption";
        QTest::newRow("action caption") << "action"
                                        << "Caption";
        QTest::newRow("action hint") << "action"
                                     << "Hint";
    }
    // Builds the widget named by kind under a stack parent that deletes it afterwards, writes the
    // path through SetByPath, then reads back what the widget actually shows through the shown
    // callback; the final else serves the "action" rows.
    void propertiesByName() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        // The non-ASCII value checks that the text reaches the widget intact; only the path is
        // turned to Latin-1.
        const QString value = QStringLiteral("Übersetzt");
        QWidget parent;
        std::function<QString()> shown;
        QObject* object = nullptr;
        // Only a path equal to "hint" in any case counts as a hint, so both "HINT" and "Hint" are
        // read back from the tool tip rather than the text.
        const bool hint = path.compare(QLatin1String("hint"), Qt::CaseInsensitive) == 0;
        if (kind == QLatin1String("png")) {
            auto* button = new TZqpPngButton(&parent);
            // Wrapping each lambda in std::function gives both arms of the conditional one type;
            // the captured raw pointers stay valid while parent lives.
            shown = path.contains(QLatin1String("Sub"))
                        ? std::function([=] { return button->SubCaption(); })
                        : std::function([=] { return button->text(); });
            object = button;
        } else if (kind == QLatin1String("speed")) {
            auto* button = new TZqpBasicSpeedButton(&parent);
            shown = hint ? std::function([=] { return button->toolTip(); })
                         : std::function([=] { return button->text(); });
            object = button;
        } else if (kind == QLatin1String("radio")) {
            auto* radio = new TZQRRadioButton(&parent);
            shown = [=] { return radio->text(); };
            object = radio;
        } else if (kind == QLatin1String("check")) {
            auto* box = new TZQFlatCheckBox(&parent);
            shown = [=] { return box->text(); };
            object = box;
        } else if (kind == QLatin1String("panel")) {
            auto* panel = new TZqpPanel(&parent);
            shown = [=] { return panel->Caption(); };
            object = panel;
        } else if (kind == QLatin1String("header")) {
            auto* panel = new TZQHeaderPanel(&parent);
            shown = [=] { return panel->Caption(); };
            object = panel;
        } else if (kind == QLatin1String("page")) {
            auto* control = new TZQNxPageControl6(&parent);
            // Here the page, not the control, is the object written, and its caption is read back
            // from the sheet.
            TZQNxTabSheet* page = control->AddPage(QStringLiteral("Settings"));
            shown = [=] { return page->Caption(); };
            object = page;
        } else if (kind == QLatin1String("combo")) {
            auto* combo = new TZQFlatComboBox(&parent);
            // The path for this row hops through the combo's bound label, so the shown text is
            // read from that label.
            shown = [=] { return combo->BoundLabel()->text(); };
            object = combo;
        } else {
            auto* action = new TZQAction(&parent);
            shown = hint ? std::function([=] { return action->toolTip(); })
                         : std::function([=] { return action->text(); });
            object = action;
        }
        // Both checks are needed: SetByPath returning true only means the property was written,
        // while shown proves the widget displays the new value.
        QVERIFY(SetByPath(object, path, value));
        QCOMPARE(shown(), value);
    }

    void checkBoxDrivesDependentsFromCode() {
        // The window enables a row's boxes from the check box's Click, also after loading.
        TZQFlatCheckBox box;
        QWidget row;
        row.setEnabled(false);
        // The slot reacts to Click, yet the row follows setChecked calls made from code with no
        // mouse input, so Click must also fire on programmatic changes.
        connect(&box, &TZQFlatCheckBox::Click, &row, [&] { row.setEnabled(box.isChecked()); });
        box.setChecked(true);
        QVERIFY(row.isEnabled());
        box.setChecked(false);
        QVERIFY(!row.isEnabled());
    }

    void hiddenTabTakesNoPlace() {
        TPageControlFixture f;
        const QRect settingsTab = f.Control.TabRect(f.Settings);
        QCOMPARE(settingsTab.left(), 40); // the left padding keeps room for the menu button
        QVERIFY(f.Control.TabRect(f.Hidden).isEmpty());
        const QRect testTab = f.Control.TabRect(f.Test);
        // Tabs sit edge to edge: Test starts one pixel after Settings' inclusive right edge, with
        // the hidden page taking no room.
        QCOMPARE(testTab.left(), settingsTab.right() + 1);
        // Hiding Settings moves Test into the first slot, at the 40-pixel left padding.
        f.Settings->SetTabVisible(false);
        QVERIFY(f.Control.TabRect(f.Settings).isEmpty());
        QCOMPARE(f.Control.TabRect(f.Test).left(), 40);
        // Clicking where the hidden tab was selects the tab now there.
        QTest::mouseClick(&f.Control, Qt::LeftButton, {}, QPoint(45, 15));
        QCOMPARE(f.Control.ActivePage(), f.Test);
        // Past the last visible tab there is no page, so PageAt returns null for any point beyond
        // the row's tabs.
        QCOMPARE(f.Control.PageAt(QPoint(testTab.right() + 40, 15)), nullptr);
    }

    void activePageChange() {
        TPageControlFixture f;
        // The first page added is active without any call to SetActivePage.
        QCOMPARE(f.Control.ActivePage(), f.Settings);
        QSignalSpy changes(&f.Control, &TZQNxPageControl6::activeChange);
        // Setting the page that is already active emits no activeChange.
        f.Control.SetActivePage(f.Settings);
        QCOMPARE(changes.count(), 0);
        const QPoint onTestTab = f.Control.TabRect(f.Test).center();
        QTest::mouseClick(&f.Control, Qt::LeftButton, {}, onTestTab);
        QCOMPARE(f.Control.ActivePage(), f.Test);
        QCOMPARE(changes.count(), 1);
        // The signal's first argument is the newly active page.
        QCOMPARE(changes.at(0).at(0).value<TZQNxTabSheet*>(), f.Test);
        f.Control.SetActivePage(f.Hidden); // code may show a page whose tab is hidden
        QCOMPARE(f.Control.ActivePageIndex(), 2);
        // Activating the hidden page from code still counts it at index 2 and emits activeChange
        // again.
        QCOMPARE(changes.count(), 2);
    }

    void tabsDrawPerPageColours() {
        TPageControlFixture f;
        f.Control.SetActivePage(f.Test);
        const QRect active = f.Control.TabRect(f.Test);
        const QRect inactive = f.Control.TabRect(f.Settings);
        QCOMPARE(inactive.top(), active.top() + 2); // inactive tabs sit lower
        // The active tab starts at the row's top padding of 4 and is 22 high, so its inclusive
        // bottom is 4 + 22 - 1 = 25.
        QCOMPARE(active.top(), 4);
        QCOMPARE(active.bottom(), 4 + 22 - 1);
        const QImage image = f.Control.grab().toImage();
        // Sampling three pixels in from the left and one above the bottom lands on the tab fill,
        // clear of the top and left borders.
        QCOMPARE(image.pixelColor(active.left() + 3, active.bottom() - 1),
                 QColor(0x6B, 0x6B, 0x6B));
        QCOMPARE(image.pixelColor(inactive.left() + 3, inactive.bottom() - 1),
                 QColor(0x45, 0x45, 0x45));
        // The inactive tab's left column and top row show its border colour, from the Top and Left
        // edges in its look.
        QCOMPARE(image.pixelColor(inactive.left(), inactive.bottom() - 1),
                 QColor(0x74, 0x74, 0x74));
        QCOMPARE(image.pixelColor(inactive.left() + 3, inactive.top()), QColor(0x74, 0x74, 0x74));
        // Point (1, 1) lies left of the first tab at x 40, inside the tab row's own colour.
        QCOMPARE(image.pixelColor(1, 1), QColor(0x3A, 0x3A, 0x3A));
        // Point (50, 150) lies below the tab row, inside the active Test page, so it shows Test's
        // page colour.
        QCOMPARE(image.pixelColor(50, 150), QColor(0x61, 0x61, 0x61)); // the Test page
        // Exact white pixels inside the active tab can only come from its white caption.
        QVERIFY(CountPixels(image.copy(active), Qt::white) > 0);       // its caption
    }

    void tabRowLeavesRoomForMenuButton() {
        TPageControlFixture f;
        auto* menuButton = new TZqpBasicSpeedButton(&f.Control);
        // The button spans x 4 to 33, inside the 40-pixel left padding of the tab row.
        menuButton->setGeometry(4, 2, 30, 24);
        // Normal and Hot get the same look, so the pixel check holds whether or not the pointer
        // happens to rest over the button.
        for (auto state : {TZqpBasicSpeedButton::TState::Normal, TZqpBasicSpeedButton::TState::Hot})
            menuButton->SetLook(state, {QColor(0x12, 0x34, 0x56), Qt::white,
                                        QColor(0x12, 0x34, 0x56), 1, false, false});
        f.Control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Control));
        // childAt confirms the button is on top at (10, 10) and is not covered by the tab row.
        QVERIFY(f.Control.childAt(10, 10) == menuButton);
        QVERIFY(menuButton->geometry().right() < f.Control.TabRect(f.Settings).left());
        // grab includes child widgets, so (10, 10) shows the button's fill rather than the row
        // colour.
        QCOMPARE(f.Control.grab().toImage().pixelColor(10, 10), QColor(0x12, 0x34, 0x56));
    }

    void panelBordersPerSide() {
        TZqpSimplePanel panel;
        panel.resize(50, 40);
        panel.SetColor(QColor(0x5F, 0x5F, 0x5F));
        // A 3-pixel red border on the left and a 1-pixel blue border on the bottom; the top and
        // right sides get none.
        panel.SetBorder(Qt::LeftEdge, {true, QColor(0xFF, 0, 0), 3});
        panel.SetBorder(Qt::BottomEdge, {true, QColor(0, 0, 0xFF), 1});
        // The contents margins equal each enabled border's width (left 3, bottom 1), so laid-out
        // children stay clear of the borders.
        QCOMPARE(panel.contentsMargins(), QMargins(3, 0, 0, 1));
        const QImage image = panel.grab().toImage();
        // Columns 0 to 2 are the left border, and column 3 is the first column of fill.
        QCOMPARE(image.pixelColor(2, 20), QColor(0xFF, 0, 0));
        QCOMPARE(image.pixelColor(3, 20), QColor(0x5F, 0x5F, 0x5F));
        // The right column and the top row show fill because those sides have no border.
        QCOMPARE(image.pixelColor(49, 20), QColor(0x5F, 0x5F, 0x5F));
        QCOMPARE(image.pixelColor(20, 0), QColor(0x5F, 0x5F, 0x5F));
        QCOMPARE(image.pixelColor(20, 39), QColor(0, 0, 0xFF));
        // An empty set of edges turns every border off and sets the margins back to zero.
        panel.SetBorders({}, Qt::black);
        QCOMPARE(panel.contentsMargins(), QMargins());
        QCOMPARE(panel.grab().toImage().pixelColor(0, 20), QColor(0x5F, 0x5F, 0x5F));
    }

    void headerPanelLook() {
        TZQHeaderPanel panel;
        panel.resize(200, 100);
        panel.SetColor(QColor(0x53, 0x53, 0x53));
        panel.SetHeaderHeight(22);
        panel.SetHeaderColor(QColor(0x40, 0x40, 0x40));
        panel.SetBorderColor(QColor(0x31, 0x31, 0x31));
        panel.SetTextColor(QColor(0xD6, 0xD6, 0xD6));
        // Children lay out below the header.
        QVERIFY(panel.contentsRect().top() > 22);
        // SetTextColor also writes WindowText into the panel's palette.
        QCOMPARE(panel.palette().color(QPalette::WindowText), QColor(0xD6, 0xD6, 0xD6));
        const QImage image = panel.grab().toImage();
        // Sampled in three places: x 0 at mid-height is the border, y 10 lies inside the 22-pixel
        // header, and y 60 lies in the body.
        QCOMPARE(image.pixelColor(0, 50), QColor(0x31, 0x31, 0x31));
        QCOMPARE(image.pixelColor(150, 10), QColor(0x40, 0x40, 0x40));
        QCOMPARE(image.pixelColor(150, 60), QColor(0x53, 0x53, 0x53));
    }

    void comboBoundLabelFollowsBox_data() {
        QTest::addColumn<bool>("above");
        QTest::newRow("left") << false;
        QTest::newRow("above") << true;
    }
    // Runs once with the label left of the box and once with it above.
    void comboBoundLabelFollowsBox() {
        QFETCH(bool, above);
        QWidget page;
        page.resize(400, 200);
        auto* combo = new TZQFlatComboBox(&page);
        combo->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
        combo->SetLabelPosition(above ? TZQFlatComboBox::TLabelPosition::Above
                                      : TZQFlatComboBox::TLabelPosition::Left);
        combo->setGeometry(150, 80, 120, 22);
        combo->BoundLabel()->SetCaption(QStringLiteral("Language:"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        TZQBoundLabel* label = combo->BoundLabel();
        // The label is a sibling in the box's parent rather than a child of the box, so it can be
        // shown outside the box's rectangle.
        QCOMPARE(label->parentWidget(), &page);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), "Language:");
        // check holds the layout rule for both positions: above means the same left edge and
        // ending before the box's top; left means ending before the box's left edge while
        // overlapping it vertically.
        auto check = [&] {
            const QRect l = label->geometry();
            const QRect c = combo->geometry();
            if (above) {
                QCOMPARE(l.left(), c.left());
                QVERIFY(l.bottom() < c.top());
            } else {
                QVERIFY(l.right() < c.left());
                QVERIFY(l.top() < c.bottom() && l.bottom() > c.top());
            }
        };
        check();
        // Moving the box and widening the caption must both place the label again; check runs
        // after each change.
        combo->move(200, 120);
        check();
        combo->BoundLabel()->SetCaption(QStringLiteral("Sprache der Oberfläche:"));
        check();
        // The label's visibility follows the box's in both directions.
        combo->hide();
        QVERIFY(!label->isVisible());
        combo->show();
        QVERIFY(label->isVisible());
    }

    void htmlLabelBackgroundAndMarkup() {
        TZQHtmlLabel label;
        label.resize(300, 40);
        label.SetColor(QColor(0x74, 0x74, 0x74));
        label.setText(QStringLiteral(
            "<p align=\"center\"><font color=\"#FF0000\">Right: 9</font> of 10</p>"));
        const QImage image = label.grab().toImage();
        // Opposite corners show the set background, so the fill covers the whole label, not only
        // the area behind the text.
        QCOMPARE(image.pixelColor(1, 1), QColor(0x74, 0x74, 0x74));
        QCOMPARE(image.pixelColor(299, 39), QColor(0x74, 0x74, 0x74));
        // Red text exists, roughly centred in both directions.
        int minX = 300, maxX = -1, minY = 40, maxY = -1;
        // Builds the bounding box of strongly red pixels; the loose thresholds accept antialiased
        // text.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                    minX = qMin(minX, x);
                    maxX = qMax(maxX, x);
                    minY = qMin(minY, y);
                    maxY = qMax(maxY, y);
                }
            }
        // maxX stays -1 unless at least one red pixel was found.
        QVERIFY(maxX >= 0);
        // A red area starting beyond x 60 of 300 rules out left alignment.
        QVERIFY(minX > 60); // centred, not at the left edge
        // The vertical middle of the red area must lie within 5 pixels of 20, the label's middle;
        // for example red rows 14 to 25 give (14 + 25) / 2 = 19.
        QVERIFY(qAbs((minY + maxY) / 2 - 20) <= 5);
    }

    void darkHintLook() {
        TZqpHtmlHint hint;
        // Apply sets the application-wide tool tip palette and font, which are read back through
        // QToolTip.
        hint.Apply();
        const QPalette pal = QToolTip::palette();
        QCOMPARE(pal.color(QPalette::ToolTipBase), QColor(0x3B, 0x3B, 0x3B));
        QCOMPARE(pal.color(QPalette::ToolTipText), QColor(0xD3, 0xD3, 0xD3));
        QCOMPARE(QToolTip::font().family(), "Segoe UI");
        QCOMPARE(QToolTip::font().pixelSize(), 13);
        // The tool tip panel as the application style draws it.
        auto drawPanel = [] {
            QImage image(40, 20, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOption option;
            option.rect = image.rect();
            QApplication::style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
            return image;
        };
        QImage image = drawPanel();
        // Corner and edge pixels are the border, and the centre is the tool tip base colour.
        QCOMPARE(image.pixelColor(0, 0), QColor(0x31, 0x31, 0x31));
        QCOMPARE(image.pixelColor(39, 10), QColor(0x31, 0x31, 0x31));
        QCOMPARE(image.pixelColor(20, 10), QColor(0x3B, 0x3B, 0x3B));
        // Applying again with other colours renews the look.
        hint.SetBorderColor(QColor(0xFF, 0, 0));
        hint.Apply();
        image = drawPanel();
        QCOMPARE(image.pixelColor(0, 0), QColor(0xFF, 0, 0));
        QCOMPARE(image.pixelColor(20, 10), QColor(0x3B, 0x3B, 0x3B));
    }

    void shadowLabelFollowsText() {
        TZQShadowLabel label;
        QFont font = label.font();
        font.setPixelSize(36);
        label.setFont(font);
        // One call sets both the caption and the shadow caption to the same text.
        label.SetCaptionAndShadow(QStringLiteral("12 + 7"));
        QCOMPARE(label.Caption(), "12 + 7");
        QCOMPARE(label.ShadowCaption(), "12 + 7");
        // The label resizes itself to its size hint on each caption change, so the longer text
        // makes it wider.
        const int shortWidth = label.width();
        label.SetCaptionAndShadow(QStringLiteral("1 234 567 + 7 654 321"));
        QVERIFY(label.width() > shortWidth);
        QCOMPARE(label.size(), label.sizeHint());
        label.SetGradient(QColor(0xD8, 0xD8, 0xD8), QColor(0xC1, 0xC1, 0xC1));
        label.SetShadowColor(QColor(0x2D, 0x2D, 0x2D));
        label.SetShadowOffset(QPoint(3, 3));
        // Rendered onto a transparent image, so background pixels never match the colour checks
        // below.
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        label.render(&image);
        QVERIFY(CountPixels(image, QColor(0x2D, 0x2D, 0x2D)) > 20); // the shadow
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Opaque pixels whose red lies between the gradient's two ends, 0xC1 to 0xD8,
                // count as text; the shadow at 0x2D falls outside that range.
                light += c.alpha() == 255 && c.red() >= 0xC1 && c.red() <= 0xD8;
            }
        QVERIFY(light > 20); // the gradient text
    }

    void validEditRefusesOtherCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");
        // Invalid characters are dropped one by one rather than the whole input being refused:
        // typed "1a2b" keeps "12", and pasted "+1.5" keeps "15".
        QTest::newRow("digits, blank and minus") << "-12 3"
                                                 << ""
                                                 << "-12 3";
        QTest::newRow("typed letters") << "1a2b"
                                       << ""
                                       << "12";
        QTest::newRow("pasted letters") << ""
                                        << "12a"
                                        << "12";
        // Text that is wholly invalid pastes as nothing, so the earlier "5" is left unchanged.
        QTest::newRow("pasted all wrong") << "5"
                                          << "abc"
                                          << "5";
        QTest::newRow("pasted plus and point") << ""
                                               << "+1.5"
                                               << "15";
    }
    void validEditRefusesOtherCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        TZQValidEdit edit;
        edit.SetValidChars(QStringLiteral(" -0123456789"));
        QTest::keyClicks(&edit, typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            // Pasting through the clipboard tests filtering of inserted text, not only of single
            // key presses.
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(edit.text(), text);
    }

    void validEditColours_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("background");
        QTest::newRow("normal") << "normal" << QColor(0x2C, 0x2C, 0x2C);
        QTest::newRow("focused") << "focused" << QColor(0x3C, 0x3C, 0x3C);
        QTest::newRow("disabled") << "disabled" << QColor(0x51, 0x51, 0x51);
        QTest::newRow("recoloured while shown") << "recoloured" << QColor(0x20, 0x40, 0x60);
    }
    void validEditColours() {
        QFETCH(QString, state);
        QFETCH(QColor, background);
        QWidget window;
        auto* edit = new TZQValidEdit(&window);
        // A plain line edit elsewhere in the window gives focus somewhere else, so the "normal"
        // row checks the edit without focus.
        auto* other = new QLineEdit(&window);
        other->move(0, 50);
        edit->resize(100, 30);
        edit->SetColor(QColor(0x2C, 0x2C, 0x2C));
        edit->SetTextColor(QColor(0xCA, 0xCA, 0xCA));
        edit->SetColorFocused(QColor(0x3C, 0x3C, 0x3C));
        edit->SetTextColorFocused(QColor(0xD8, 0xD8, 0xD8));
        edit->SetColorDisabled(QColor(0x51, 0x51, 0x51));
        window.show();
        window.activateWindow();
        // Focus changes only take effect in an active window, hence the wait before any setFocus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on other in every row, so only the "focused" row moves it onto the edit.
        other->setFocus();
        if (state == QLatin1String("focused"))
            edit->setFocus();
        else if (state == QLatin1String("disabled"))
            edit->setEnabled(false);
        else if (state == QLatin1String("recoloured"))
            edit->SetColor(QColor(0x20, 0x40, 0x60));
        QCOMPARE(edit->grab().toImage().pixelColor(90, 3), background); // clear of text and cursor
    }

    void comboListDarkAndEscapeClosesOnlyIt() {
        QWidget page;
        page.resize(300, 200);
        // A window-level Escape shortcut; escaped counts how often it fires.
        auto* escape = new QAction(&page);
        escape->setShortcut(Qt::Key_Escape);
        page.addAction(escape);
        QSignalSpy escaped(escape, &QAction::triggered);
        auto* combo = new TZQFlatComboBox(&page);
        combo->SetListColor(QColor(0x29, 0x29, 0x29));
        combo->SetTextColor(QColor(0xC0, 0xC0, 0xC0));
        combo->SetListSelectionColor(QColor(0x00, 0x5A, 0xA4));
        combo->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
        combo->setGeometry(10, 10, 150, 22);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // QTRY_VERIFY polls until the popup's list is shown.
        QTRY_VERIFY(list->isVisible());
        // Below the two items the list shows its own colour, and the current item the selection.
        list->resize(list->width(), 100);
        const QImage image = list->grab().toImage();
        // Eight pixels up from the bottom lies below both items, where the list's own colour
        // shows.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 8), QColor(0x29, 0x29, 0x29));
        const QRect first = list->visualRect(list->model()->index(0, 0));
        // The platform style may shade the selection a little.
        const QColor selected = image.pixelColor(first.center().x() + 40, first.center().y());
        QVERIFY2(qAbs(selected.red() - 0x00) <= 4 && qAbs(selected.green() - 0x5A) <= 4 &&
                     qAbs(selected.blue() - 0xA4) <= 4,
                 qPrintable(selected.name()));
        // Escape sent to the open list closes it without reaching the window's shortcut.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(escaped.count(), 0);
        // With the list closed, Escape is the window's again.
        QTest::keyClick(combo, Qt::Key_Escape);
        // With the popup closed, the same key reaches the shortcut exactly once.
        QCOMPARE(escaped.count(), 1);
    }

    // A box whose name may be typed: its line edit lies over the field left of the button, in
    // the field's colours, and what is typed stays as typed, neither completed nor added.
    void editableComboIsFlat() {
        QWidget page;
        page.resize(300, 100);
        auto* combo = new TZQFlatComboBox(&page);
        combo->addItems({QStringLiteral("Anna"), QStringLiteral("Ben")});
        // SetEditable creates the line edit, whose text starts as the first item.
        combo->SetEditable();
        const QColor field(0x3A, 0x3A, 0x3A);
        combo->SetColor(field);
        combo->SetColorHot(field);
        combo->SetTextColor(QColor(0xE0, 0xE0, 0xE0));
        combo->setGeometry(10, 10, 150, 22);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLineEdit* edit = combo->lineEdit();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Anna"));
        // Its list is made when it is first opened, as a read-only box's is.
        QVERIFY(!combo->findChild<QAbstractItemView*>());
        // inner is the box minus a 1-pixel frame and minus the button of ButtonWidth on the right.
        const QRect inner = combo->rect().adjusted(1, 1, -TZQFlatComboBox::ButtonWidth, -1);
        QVERIFY2(inner.contains(edit->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(edit->x())
                                                                  .arg(edit->y())
                                                                  .arg(edit->width())
                                                                  .arg(edit->height())));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0xE0, 0xE0, 0xE0));
        // Past the text, the field's own colour, not a white line edit.
        const QImage image = combo->grab().toImage();
        // Three pixels left of the edit's right edge at mid-height lies past the short text
        // "Anna".
        const QPoint blank = edit->geometry().topRight() + QPoint(-3, edit->height() / 2);
        QCOMPARE(image.pixelColor(blank), field);
        // Typed and confirmed: kept as typed, though it begins an item.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Ann"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("Ann"));
        // The count stays at 2: confirming with Return neither completes "Ann" to "Anna" nor adds
        // it as an item.
        QCOMPARE(combo->count(), 2);
        // The look follows a later change of colour, and stays in a parent of another palette,
        // whose palette Qt hands on to the line edit.
        combo->SetTextColor(QColor(0x10, 0x20, 0x30));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0x10, 0x20, 0x30));
        QWidget other(&page);
        QPalette pal = other.palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        other.setPalette(pal);
        // After moving into a parent with a white Base, the edit's Base stays transparent and its
        // Text keeps the box's colour, so the field colour still shows through.
        combo->setParent(&other);
        QCOMPARE(edit->palette().color(QPalette::Base).alpha(), 0);
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0x10, 0x20, 0x30));
        // A read-only box has none.
        TZQFlatComboBox plain(&page);
        QVERIFY(!plain.lineEdit());
    }

    void comboSizeWithoutItems() {
        QWidget page;
        auto* empty = new TZQFlatComboBox(&page);
        auto* measured = new TZQFlatComboBox(&page);
        auto* unmeasured = new TZQFlatComboBox(&page);
        const QStringList items{QStringLiteral("Ukrainian  -  Українська"),
                                QStringLiteral("Portuguese (Brazil)  -  Português (Brasil)")};
        measured->addItems(items);
        // SetSizeFromItems(false) is set before the items are added, so the long items never widen
        // this box's hint.
        unmeasured->SetSizeFromItems(false);
        unmeasured->addItems(items);
        // The size of an empty box, whatever the items: as high as a box that measures them.
        QCOMPARE(unmeasured->sizeHint(), empty->sizeHint());
        QCOMPARE(unmeasured->minimumSizeHint(), empty->minimumSizeHint());
        // Height is the same whether items are measured or not; only the width depends on them.
        QCOMPARE(unmeasured->sizeHint().height(), measured->sizeHint().height());
        // The measured width exceeds the advance of the longest item's text, so the whole text
        // fits in the box.
        QVERIFY(measured->sizeHint().width() >
                measured->fontMetrics().horizontalAdvance(items.last()));
        QVERIFY(unmeasured->sizeHint().width() < measured->sizeHint().width());
        // Asked to, it measures its items again.
        unmeasured->SetSizeFromItems(true);
        QCOMPARE(unmeasured->sizeHint(), measured->sizeHint());
    }

    void tabLosesHotLookWhenPointerMovesOn() {
        TPageControlFixture f;
        auto* menuButton = new TZqpBasicSpeedButton(&f.Control);
        menuButton->setGeometry(4, 2, 30, 24);
        // Only the Settings and Test pages get the hot look; Hidden has no visible tab to hover.
        for (TZQNxTabSheet* page : {f.Settings, f.Test})
            page->SetTabLook(TZQNxTabSheet::TTabState::Hot,
                             {QColor(0x28, 0x28, 0x28), Qt::white, QColor(0x00, 0x7C, 0xE1),
                              Qt::TopEdge | Qt::LeftEdge});
        f.Control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Control));
        const QPoint onTest = f.Control.TabRect(f.Test).center();
        // A point of the tab's own fill, off its caption and borders.
        const QPoint fill(f.Control.TabRect(f.Test).left() + 4,
                          f.Control.TabRect(f.Test).bottom() - 1);
        // Sends a synthetic move straight to the control, so hot tracking runs without a real
        // cursor.
        auto pointAt = [&](const QPoint& at) {
            QMouseEvent move(QEvent::MouseMove, at, f.Control.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&f.Control, &move);
        };
        auto tabColour = [&] { return f.Control.grab().toImage().pixelColor(fill); };
        // Taken before any move, while Settings is active, so this is Test's inactive fill.
        const QColor inactive = tabColour();
        // Into the page below the tab, and onto the button on the tab row: each a child that
        // the pointer enters without leaving the control.
        for (QWidget* child : {f.Settings->parentWidget(), static_cast<QWidget*>(menuButton)}) {
            pointAt(onTest);
            QCOMPARE(f.Control.HotPage(), f.Test);
            QCOMPARE(tabColour(), QColor(0x28, 0x28, 0x28));
            // Only an Enter reaches the child; the control gets no Leave, yet its hot page must
            // still clear.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), child->mapToGlobal(QPointF(1, 1)));
            QApplication::sendEvent(child, &enter);
            QCOMPARE(f.Control.HotPage(), nullptr);
            QCOMPARE(tabColour(), inactive);
        }
        // Leaving the control itself does the same.
        pointAt(onTest);
        QEvent leave(QEvent::Leave);
        // A plain Leave on the control clears the hot page as well.
        QApplication::sendEvent(&f.Control, &leave);
        QCOMPARE(f.Control.HotPage(), nullptr);
    }

    void menuStylerDrawsPictureColumn() {
        QMenu menu;
        QPixmap picture(16, 16);
        picture.fill(QColor(0xFF, 0x00, 0x00));
        QAction* first = menu.addAction(QIcon(picture), QStringLiteral("Start test"));
        first->setShortcut(Qt::Key_F9);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Exit"));
        TZQMenuStyler styler;
        QFont font;
        font.setPixelSize(12);
        // Apply installs styler as the menu's style, which the identity check that follows
        // confirms.
        styler.Apply(&menu, font);
        QCOMPARE(menu.style(), &styler);
        // adjustSize lays the menu out so actionGeometry returns final rectangles.
        menu.adjustSize();
        const TZQMenuLook& look = styler.Look();
        auto shot = [&] { return menu.grab().toImage(); };
        const QRect item = menu.actionGeometry(first);
        const int y = item.center().y();
        QImage image = shot();
        QCOMPARE(image.pixelColor(0, 0), look.BorderColor);
        // Nine pixels above the first item's centre, at x 3, lies inside the picture column.
        QCOMPARE(image.pixelColor(3, y - 9), look.PictureColumnColor);
        // The column runs from x 1, after the 1-pixel border, to PictureColumnWidth, so its
        // dividing line sits at 1 + PictureColumnWidth.
        QCOMPARE(image.pixelColor(1 + look.PictureColumnWidth, y), look.PictureColumnLineColor);
        // Near the item's right end, off the text and the shortcut, the menu's own colour shows.
        QCOMPARE(image.pixelColor(item.right() - 4, item.top() + 2), look.Color);
        // The picture sits in the column.
        QCOMPARE(image.pixelColor(1 + look.PictureColumnWidth / 2, y), QColor(0xFF, 0x00, 0x00));
        // The separator line runs right of the column; the column goes on beside it.
        const QRect sep = menu.actionGeometry(menu.actions().at(1));
        bool lineFound = false;
        // Scans the separator's whole height at its centre x, since the line's exact row inside
        // the separator is left open.
        for (int sy = sep.top(); sy <= sep.bottom(); ++sy)
            lineFound |= image.pixelColor(sep.center().x(), sy) == look.SeparatorColor;
        QVERIFY(lineFound);
        // The column colour continues at x 3 beside the separator.
        QCOMPARE(image.pixelColor(3, sep.center().y()), look.PictureColumnColor);
        // The selected item: the gradient from its dark left to its lighter right.
        menu.setActiveAction(first);
        image = shot();
        const QColor left = image.pixelColor(item.left() + 2, item.top() + 3);
        const QColor right = image.pixelColor(item.right() - 2, item.top() + 3);
        // A left red below the right red, with both inside 0x16 to 0x1E, shows a gradient
        // lightening from left to right.
        QVERIFY2(left.red() >= 0x16 && left.red() < right.red() && right.red() <= 0x1E,
                 qPrintable(left.name() + QStringLiteral(" ") + right.name()));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot; the moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
