// The frame of the main window: creation, sizes, centring, menu, pages, tray, Esc and the
// looks that controls copy from each other.
#include "FocusFrame.h"
#include "FormFixture.h"
#include "Looks.h"
#include "NxGrid.h"
#include "TestFiles.h"
#include "TrayIcon.h"
#include "ZQAction.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQHtmlLabel.h"
#include "ZQMenuStyler.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQValidEdit.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Qt Test runs each private slot below as a test function, in declaration order, and each test
// builds its own form through a fresh TFormFixture so no window state carries over between tests.
class TestFormShell : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after every test function, so a tray or font override set by one test
    // cannot leak into the next; std::nullopt drops the override.
    void cleanup() {
        TTrayIcon::SetAvailableOverride(std::nullopt);
        SetInstalledFontsOverride(std::nullopt);
    }
    // Each *_data slot fills a table and Qt Test then runs the matching slot once per row, with
    // QFETCH reading that row's columns.
    void actionsAndShortcuts_data();
    void actionsAndShortcuts();
    void menuOrder();
    void minimumSizeAndCompact();
    void sizePresets_data();
    void sizePresets();
    void f10OpensMenuUnderVisibleButton();
    void ctrlTabSwitchesPages();
    void tabStopsAtChosenKindAndPastResults();
    void trayRoundTrip();
    void noTrayMinimizes();
    void escFollowsSettings_data();
    void escFollowsSettings();
    void copiedLooks();
    void highContrastSwitchedLive();
    void highContrastFromSettings_data();
    void highContrastFromSettings();
    void fontChoice_data();
    void fontChoice();
    void commandLineAutostartOpensTestPage();
};

// An empty caption marks actions that have no caption, and the empty QKeySequence on the Exit row
// means that action has no shortcut at all.
void TestFormShell::actionsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("run") << "actRunTest"
                         << "Start test" << QKeySequence(Qt::Key_F9);
    QTest::newRow("stop") << "actStopTest"
                          << "Stop test" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9);
    QTest::newRow("open") << "actOpenTest"
                          << "Load test..." << QKeySequence(Qt::CTRL | Qt::Key_O);
    QTest::newRow("save") << "actSaveTest"
                          << "Save test..." << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("tray") << "actMinimizeToTray"
                          << "Minimize to system tray"
                          << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    QTest::newRow("about") << "actAbout"
                           << "About..." << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1);
    QTest::newRow("tab") << "actSwitchTab"
                         << "" << QKeySequence(Qt::CTRL | Qt::Key_Tab);
    QTest::newRow("compact") << "actSize_Compact"
                             << "Window size - Compact" << QKeySequence(Qt::CTRL | Qt::Key_1);
    QTest::newRow("bigger") << "actSize_Bigger"
                            << "Window size - Bigger" << QKeySequence(Qt::CTRL | Qt::Key_5);
    QTest::newRow("menu") << "actShowMenu"
                          << "" << QKeySequence(Qt::Key_F10);
    QTest::newRow("esc") << "actEsc"
                         << "" << QKeySequence(Qt::Key_Escape);
    QTest::newRow("reload") << "actReloadLanguageFile"
                            << "" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12);
    QTest::newRow("exit") << "actClose"
                          << "Exit" << QKeySequence();
}

void TestFormShell::actionsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The action is found by its objectName, and QVERIFY returns from the test when it is missing,
    // so the comparisons below never touch a null pointer.
    auto* a = f->findChild<TZQAction*>(name);
    QVERIFY(a);
    QCOMPARE(a->Caption(), caption);
    QCOMPARE(a->shortcut(), shortcut);
}

void TestFormShell::menuOrder() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* popMainMenu = Control<QMenu>(f, "popMainMenu");
    QStringList entries;
    // Separators become "-" so that the comparison below checks their positions as well as the
    // named entries.
    for (QAction* a : popMainMenu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    const QStringList expected{"actRunTest",
                               "actStopTest",
                               "actRetryMistakes",
                               "actRepeatTest",
                               "-",
                               "actOpenTest",
                               "actSaveTest",
                               "actOpenReport",
                               "actExportHistory",
                               "-",
                               "actPrintWorksheet",
                               "actSaveWorksheet",
                               "-",
                               "actShowProgress",
                               "actPractiseWeakFacts",
                               "actExportMastery",
                               "-",
                               "actTextLarger",
                               "actTextSmaller",
                               "actTextNormal",
                               "-",
                               "actSize_Compact",
                               "actSize_Small",
                               "actSize_Medium",
                               "actSize_Big",
                               "actSize_Bigger",
                               "actHighContrast",
                               "-",
                               "actAbout",
                               "actMinimizeToTray",
                               "-",
                               "actClose"};
    // The whole list is compared at once, so any added, missing or reordered entry fails here.
    QCOMPARE(entries, expected);
    QVERIFY(!popMainMenu->actions().at(1)->isEnabled()); // Stop follows its action
    // Index 0 is actRunTest in the list above, and its menu entry is expected to carry an icon.
    QVERIFY(!popMainMenu->actions().at(0)->icon().isNull());
}

void TestFormShell::minimumSizeAndCompact() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // 692x426 is both the start size and the smallest allowed, measured on frameGeometry, so the
    // window frame is included; QTRY_COMPARE waits for the size to settle after showing.
    QTRY_COMPARE(f->frameGeometry().size(), QSize(692, 426)); // the start size is outer too
    f->resize(300, 200);
    // Resizing below the minimum is clamped back to it.
    QCOMPARE(f->frameGeometry().size(), QSize(692, 426));
    f->resize(1000, 700);
    // Ctrl+1 is actSize_Compact, so from 1000x700 it returns the frame to 692x426.
    QTest::keyClick(f, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(f->frameGeometry().size(), QSize(692, 426));
}

void TestFormShell::sizePresets_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QSize>("size");
    // The presets are about 1.2, 1.4, 1.6 and 2 times the compact 692x426; for example, Bigger is
    // 692*2 by 426*2, which is 1384x852.
    QTest::newRow("small") << int(Qt::Key_2) << QSize(830, 511);
    QTest::newRow("medium") << int(Qt::Key_3) << QSize(969, 596);
    QTest::newRow("big") << int(Qt::Key_4) << QSize(1107, 682);
    QTest::newRow("bigger") << int(Qt::Key_5) << QSize(1384, 852);
}

void TestFormShell::sizePresets() {
    QFETCH(int, key);
    QFETCH(QSize, size);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(f->frameGeometry().size(), size);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Integer halves are used, so on a desktop 1920 wide the Small preset, 830 wide, is expected
    // at left 960-415=545.
    QCOMPARE(f->frameGeometry().left(), desktop.width() / 2 - size.width() / 2);
    QCOMPARE(f->frameGeometry().top(), desktop.height() / 2 - size.height() / 2);
    // The answer box follows the window width.
    QCOMPARE(f->findChild<QWidget*>(QStringLiteral("edResult"))->width(), f->width() - 200);
}

void TestFormShell::f10OpensMenuUnderVisibleButton() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* sbtnMenuTest = Control<TZqpBasicSpeedButton>(f, "sbtnMenuTest");
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    auto* popMainMenu = Control<QMenu>(f, "popMainMenu");
    // The separate menu button is hidden and the one placed on the page control's tab row is shown
    // instead.
    QVERIFY(!Control<TZqpBasicSpeedButton>(f, "sbtnMenu")->isVisible());
    QVERIFY(sbtnMenuTest->isVisible());
    QCOMPARE(sbtnMenuTest->parentWidget(), static_cast<QWidget*>(pcMain));
    QCOMPARE(sbtnMenuTest->geometry(), QRect(2, 6, 47, 22));
    // 51 is past the button's right edge at 2+47=49, so the tabs begin clear of the button.
    QCOMPARE(pcMain->TabRowPaddingLeft(), 51);
    // The zero-delay timer is queued before the key press and runs once the event loop turns again
    // after F10 has opened the menu; it checks that the menu sits at the button's lower-left
    // corner in screen coordinates, then closes it so QTRY_VERIFY below can finish.
    QTimer::singleShot(0, f, [popMainMenu, sbtnMenuTest] {
        QVERIFY(popMainMenu->isVisible());
        QCOMPARE(popMainMenu->pos(), sbtnMenuTest->mapToGlobal(QPoint(0, sbtnMenuTest->height())));
        popMainMenu->close();
    });
    QTest::keyClick(f, Qt::Key_F10);
    QTRY_VERIFY(!popMainMenu->isVisible());
}

void TestFormShell::ctrlTabSwitchesPages() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    auto* sheetSettings = Control<TZQNxTabSheet>(f, "sheetSettings");
    // The form starts on the Settings page.
    QCOMPARE(pcMain->ActivePage(), sheetSettings);
    auto* sheetTest = Control<TZQNxTabSheet>(f, "sheetTest");
    auto* sheetProgress = Control<TZQNxTabSheet>(f, "sheetProgress");
    // Round every visible tab, forwards and back, by either pair of keys; the hidden page is
    // never among them, and the focus goes with the page.
    struct TStep {
        // One key press and the page expected to be active after it.
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TZQNxTabSheet* Page;
    };
    // From Settings, three Ctrl+Tab presses visit Test, Progress and Settings again, so the last
    // page wraps to the first; Ctrl+Shift+Backtab and Ctrl+PageUp step back, and Ctrl+PageDown
    // steps forward.
    const TStep steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, sheetTest},
        {Qt::Key_Tab, Qt::ControlModifier, sheetProgress},
        {Qt::Key_Tab, Qt::ControlModifier, sheetSettings},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheetProgress},
        {Qt::Key_PageUp, Qt::ControlModifier, sheetTest},
        {Qt::Key_PageDown, Qt::ControlModifier, sheetProgress},
        {Qt::Key_PageDown, Qt::ControlModifier, sheetSettings},
        {Qt::Key_PageUp, Qt::ControlModifier, sheetProgress},
    };
    for (const TStep& s : steps) {
        QTest::keyClick(f, s.Key, s.Modifiers);
        QCOMPARE(pcMain->ActivePage(), s.Page);
        QWidget* focus = QApplication::focusWidget();
        // On failure the message names the widget that holds the focus, or "none".
        QVERIFY2(focus && s.Page->isAncestorOf(focus),
                 qPrintable(focus ? focus->objectName() : QStringLiteral("none")));
    }
    QVERIFY(!Control<TZQNxTabSheet>(f, "sheetHidden")->TabVisible());
    // The menu's entry reaches the Progress page from any page.
    QTest::keyClick(f, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pcMain->ActivePage(), sheetSettings);
    QVERIFY(Trigger(f, "actShowProgress"));
    QCOMPARE(pcMain->ActivePage(), sheetProgress);
}

void TestFormShell::tabStopsAtChosenKindAndPastResults() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* multiplication = Control<TZQRRadioButton>(f, "rbTestMultiplication");
    auto* start = Control<TZqpPngButton>(f, "btnRunTest");
    // Checking the radio button first decides which one of the group the Tab key stops at.
    multiplication->setChecked(true);
    // Tab reaches the kinds at the chosen one, and Shift+Tab from the one after the group too.
    start->setFocus();
    // Tab from the Start button enters the group only at the checked button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), multiplication);
    QTest::keyClick(multiplication, Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    // The next Tab leaves the group entirely, so the radio buttons form a single stop.
    QVERIFY(!qobject_cast<TZQRRadioButton*>(after));
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), multiplication);
    // Choosing another kind moves the stop with it.
    Control<TZQRRadioButton>(f, "rbTestAddition")->setChecked(true);
    start->setFocus();
    QTest::keyClick(start, Qt::Key_Tab);
    // The stop follows the checked button, here Addition rather than Multiplication.
    QCOMPARE(QApplication::focusWidget(), Control<TZQRRadioButton>(f, "rbTestAddition"));

    // The results grid is one stop: Tab goes on to the buttons under it.
    SetRange(f, 0, 2, 2);
    // Three calculations are set up, started with F9 and each answered "5"; after the last answer
    // the results grid has the focus.
    SetRange(f, 1, 3, 3);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    for (int i = 0; i < 3; ++i)
        Answer(f, QStringLiteral("5"));
    QTableWidget* table = Control<TNxGrid>(f, "ngResult")->Table();
    QCOMPARE(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    // Arrow keys move within the grid, and the next Tab leaves the grid for a button instead of
    // walking its cells.
    QCOMPARE(table->currentRow(), 1);
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(qobject_cast<TZqpPngButton*>(QApplication::focusWidget()));
}

void TestFormShell::trayRoundTrip() {
    // Forcing tray availability makes the test independent of whether the machine has a system
    // tray.
    TTrayIcon::SetAvailableOverride(true);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QVERIFY(Trigger(f, "actMinimizeToTray"));
    QVERIFY(!f->isVisible());
    auto* ti = Control<QSystemTrayIcon>(f, "ti");
    QCOMPARE(ti->toolTip(), AppParams.AppFullName);
    QVERIFY(!ti->icon().isNull());
    QVERIFY(ti->isVisible());
    // Emitting activated directly stands in for a click on the icon; it must show the window again
    // and hide the icon.
    emit ti->activated(QSystemTrayIcon::Trigger);
    QVERIFY(f->isVisible());
    QVERIFY(!ti->isVisible());
}

void TestFormShell::noTrayMinimizes() {
    // With no tray, the same action still fires but only minimizes the window and keeps it
    // visible.
    TTrayIcon::SetAvailableOverride(false);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    QVERIFY(Trigger(f, "actMinimizeToTray"));
    QVERIFY(f->isVisible());
    // Either check is accepted, since isMinimized and the window-state flag can be updated at
    // different times on some platforms.
    QVERIFY(f->isMinimized() || f->windowState().testFlag(Qt::WindowMinimized));
    // No icon was shown, if one was made at all.
    const auto* ti = f->findChild<QSystemTrayIcon*>(QStringLiteral("ti"));
    QVERIFY(!ti || !ti->isVisible());
}

void TestFormShell::escFollowsSettings_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("closes");
    // A missing settings file lets Esc close the window, while a file without the EscExit key
    // keeps it open, so a missing file and a missing key are told apart.
    QTest::newRow("no settings file") << QByteArray() << true;
    QTest::newRow("EscExit absent") << QByteArray("[MAIN]\r\nTestType=Addition\r\n") << false;
    QTest::newRow("EscExit 1") << QByteArray("[MAIN]\r\nTestType=Addition\r\nEscExit=1\r\n")
                               << true;
    QTest::newRow("EscExit 0") << QByteArray("[MAIN]\r\nTestType=Addition\r\nEscExit=0\r\n")
                               << false;
}

void TestFormShell::escFollowsSettings() {
    QFETCH(QByteArray, settings);
    QFETCH(bool, closes);
    TFormFixture fx;
    // An empty QByteArray means no file is written, and the file is written before Create so the
    // form reads it at start-up.
    if (!settings.isEmpty())
        WriteBytes(AppParams.IniFile, settings);
    TFormMain* f = fx.Create();
    QTest::keyClick(f, Qt::Key_Escape);
    // A closed window counts as not visible, so closes compares against !isVisible.
    QCOMPARE(!f->isVisible(), closes);
}

void TestFormShell::copiedLooks() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* btnOpenTest = Control<TZqpPngButton>(f, "btnOpenTest");
    auto* btnStopTest = Control<TZqpPngButton>(f, "btnStopTest");
    auto* rbT = Control<TZQRRadioButton>(f, "rbT");
    auto* sbtnMenuTest = Control<TZqpBasicSpeedButton>(f, "sbtnMenuTest");
    // Each pair must match in all five button states, not just the normal one.
    for (TZqpButtonState s : {TZqpButtonState::Normal, TZqpButtonState::Hot, TZqpButtonState::Down,
                              TZqpButtonState::Focused, TZqpButtonState::Disabled}) {
        QCOMPARE(Control<TZqpPngButton>(f, "btnSaveTest")->Look(s), btnOpenTest->Look(s));
        QCOMPARE(Control<TZqpPngButton>(f, "btnNextExpression")->Look(s), btnStopTest->Look(s));
        QCOMPARE(Control<TZQRRadioButton>(f, "rbTestAddition")->Look(s), rbT->Look(s));
        QCOMPARE(Control<TZQRRadioButton>(f, "rbTestMultiplication")->Look(s), rbT->Look(s));
    }
    QCOMPARE(btnOpenTest->Look(TZqpButtonState::Normal).Color, QColor(0x32, 0x64, 0xAF));
    QCOMPARE(btnStopTest->Look(TZqpButtonState::Normal).Color, QColor(0x1E, 0x1E, 0x1E));
    // Addition and Multiplication share rbT's look, while AdditionSubtraction has its own.
    QVERIFY(
        Control<TZQRRadioButton>(f, "rbTestAdditionSubtraction")->Look(TZqpButtonState::Normal) !=
        rbT->Look(TZqpButtonState::Normal));
    using S = TZqpBasicSpeedButton::TState;
    for (S s : {S::Normal, S::Hot, S::Down, S::Disabled})
        QCOMPARE(sbtnMenuTest->Look(s), Control<TZqpBasicSpeedButton>(f, "sbtnMenu")->Look(s));
    QVERIFY(!sbtnMenuTest->ShowCaption());
    QCOMPARE(RowMin(f, 3)->ColorFlat(), QColor(0x41, 0x41, 0x41));
    QCOMPARE(Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->ButtonUpColors(),
             Control<TZQFlatIntegerSpinEdit>(f, "spedT")->ButtonUpColors());
    // The form's palette carries the dark window colour.
    QCOMPARE(f->palette().color(QPalette::Window), QColor(0x62, 0x62, 0x62));
}

namespace {
// What the looks give a few controls of every page, to compare one look with another.
struct TLookSnapshot {
    // Defaulting operator== compares every field member by member, so a single comparison of two
    // snapshots catches any change to a colour, the menu look or the summary text.
    QColor Window, Background, TabRow, Load, Save, Start, Stop, Next, Radio, Spin, Nav, Answer;
    TZQMenuLook Menu;
    QString Summary;
    QColor SummaryColor;
    bool operator==(const TLookSnapshot&) const = default;
};

// The lambda returns the Normal-state colour of a PNG button found by name.
TLookSnapshot Snapshot(TFormMain* f) {
    using S = TZqpButtonState;
    auto normal = [f](const char* name) {
        return Control<TZqpPngButton>(f, name)->Look(S::Normal).Color;
    };
    TLookSnapshot s;
    s.Window = f->palette().color(QPalette::Window);
    s.Background = Control<TZqpSimplePanel>(f, "pnBg")->Color();
    s.TabRow = Control<TZQNxPageControl6>(f, "pcMain")->TabRowColor();
    s.Load = normal("btnOpenTest");
    s.Save = normal("btnSaveTest");
    s.Start = normal("btnRunTest");
    s.Stop = normal("btnStopTest");
    s.Next = normal("btnNextExpression");
    s.Radio = Control<TZQRRadioButton>(f, "rbTestMultiplication")->Look(S::Normal).TextColor;
    s.Spin = RowMin(f, 0)->ColorFlat();
    s.Nav = Control<TZqpSimplePanel>(f, "pnTestNav")->Color();
    s.Answer = Control<TZQValidEdit>(f, "edResult")->Color();
    // The menu styler is found by object name without a check, so the form must contain one named
    // amsDark.
    s.Menu = f->findChild<TZQMenuStyler*>(QStringLiteral("amsDark"))->Look();
    auto* summary = Control<TZQHtmlLabel>(f, "htlblResult");
    s.Summary = summary->text();
    s.SummaryColor = summary->Color();
    return s;
}
} // namespace

// The menu switches every page to high contrast and back at once, keeps the choice in the
// settings file, and the dark look comes back exactly as it was.
void TestFormShell::highContrastSwitchedLive() {
    // Two calculations are answered 7 and 8, which ends the test so that a result summary is on
    // screen before the look is switched.
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 3, 3);
    SetRange(f, 1, 4, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"));
    Answer(f, QStringLiteral("8"));
    QVERIFY(!f->TestRunning());
    auto* action = Control<TZQAction>(f, "actHighContrast");
    QVERIFY(action->isCheckable() && !action->isChecked());
    const TLookSnapshot dark = Snapshot(f);
    // The dark look has no focus frame.
    QVERIFY(!f->findChild<TFocusFrame*>());

    QVERIFY(Trigger(f, QStringLiteral("actHighContrast")));
    QVERIFY(action->isChecked());
    const TLookSnapshot high = Snapshot(f);
    // Each switched colour is compared against the kHighContrastLook table through Rgb.
    QCOMPARE(high.Window, QColor(Qt::black));
    QCOMPARE(high.Background, Rgb(kHighContrastLook.Frame.Window));
    QCOMPARE(high.Load, Rgb(kHighContrastLook.Settings.LoadSave[0].Color));
    QCOMPARE(high.Stop, Rgb(kHighContrastLook.Test.StopNext[0].Color));
    QCOMPARE(high.Menu.TextColor, Rgb(kHighContrastLook.Frame.MenuText));
    // The controls that share a look share the new one.
    QCOMPARE(high.Save, high.Load);
    QCOMPARE(high.Next, high.Stop);
    QCOMPARE(high.Radio, Rgb(kHighContrastLook.Settings.Radio[0].Text));
    QCOMPARE(high.Spin, Rgb(kHighContrastLook.Settings.Spin.Field));
    // The summary of the test shown is written again in the look's colours.
    QCOMPARE(high.SummaryColor, Rgb(kHighContrastLook.Results.SummaryNotAllRight));
    // QColor::name() gives a lower-case #rrggbb string, so it is upper-cased to match how the
    // summary HTML writes colours.
    QVERIFY2(high.Summary.contains(Rgb(kHighContrastLook.Results.SummaryWrong).name().toUpper()),
             qPrintable(high.Summary));
    // The same number of <font> tags shows the summary is rebuilt with the same structure, and
    // only its colours change.
    QCOMPARE(high.Summary.count(QStringLiteral("<font")),
             dark.Summary.count(QStringLiteral("<font")));
    // A frame in the focus colour around whatever has the focus.
    auto* frame = f->findChild<TFocusFrame*>();
    QVERIFY(frame);
    Control<TZQNxPageControl6>(f, "pcMain")
        ->SetActivePage(Control<TZQNxTabSheet>(f, "sheetSettings"));
    RowMin(f, 0)->setFocus();
    // QTRY_COMPARE waits because the frame follows the focus only after the focus change is
    // processed.
    QTRY_COMPARE(frame->Target(), static_cast<QWidget*>(RowMin(f, 0)));
    QVERIFY(frame->isVisible());
    const int w = kHighContrastLook.Frame.FocusFrameWidth;
    // The frame wraps the target in form coordinates and is w larger on every side; with w=2, a
    // 50x20 widget at (10,10) gives a frame at (8,8) sized 54x24.
    QCOMPARE(
        frame->geometry(),
        QRect(RowMin(f, 0)->mapTo(f, QPoint(0, 0)), RowMin(f, 0)->size()).adjusted(-w, -w, w, w));
    // The choice is written to the settings file straight away, before the window closes.
    QVERIFY(ReadBytes(AppParams.IniFile).contains("HighContrast=1"));

    QVERIFY(Trigger(f, QStringLiteral("actHighContrast")));
    QVERIFY(!action->isChecked());
    // Switching back restores every snapshot field to the value it had before.
    QVERIFY(Snapshot(f) == dark);
    // QTRY_VERIFY allows the frame to go away on a later pass of the event loop.
    QTRY_VERIFY(!f->findChild<TFocusFrame*>());
    QVERIFY(ReadBytes(AppParams.IniFile).contains("HighContrast=0"));
}

void TestFormShell::highContrastFromSettings_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("high");
    QTest::newRow("on") << QByteArray("[MAIN]\r\nTestType=Addition\r\nHighContrast=1\r\n") << true;
    QTest::newRow("off") << QByteArray("[MAIN]\r\nTestType=Addition\r\nHighContrast=0\r\n")
                         << false;
    // A file without the key starts in the dark look.
    QTest::newRow("no key") << QByteArray("[MAIN]\r\nTestType=Addition\r\n") << false;
}

// The window comes up in the look the settings file names, and leaves its key as it found it.
void TestFormShell::highContrastFromSettings() {
    // Each row's settings are written before Create, so the look is chosen at start-up.
    QFETCH(QByteArray, settings);
    QFETCH(bool, high);
    TFormFixture fx;
    WriteBytes(AppParams.IniFile, settings);
    TFormMain* f = fx.Create();
    QCOMPARE(Control<TZQAction>(f, "actHighContrast")->isChecked(), high);
    QCOMPARE(Control<TZqpSimplePanel>(f, "pnBg")->Color(), Rgb(LookOf(high).Frame.Window));
    // Save copies Load's look in the Focused state under either look.
    QCOMPARE(Control<TZqpPngButton>(f, "btnSaveTest")->Look(TZqpButtonState::Focused),
             Control<TZqpPngButton>(f, "btnOpenTest")->Look(TZqpButtonState::Focused));
    QCOMPARE(bool(f->findChild<TFocusFrame*>()), high);
    QVERIFY(f->close());
    const QByteArray written = ReadBytes(AppParams.IniFile);
    // When the key was absent, closing does not add it; when it was present, its value is written
    // back as it was read.
    QCOMPARE(written.contains("HighContrast="), settings.contains("HighContrast="));
    QCOMPARE(written.contains("HighContrast=1"), high);
}

void TestFormShell::fontChoice_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("windowFont");
    QTest::addColumn<QString>("boldFont");
    // Open Sans is installed in the first row, but the list queried below asks for "Open Sanss",
    // so that row falls through to Segoe UI.
    QTest::newRow("open sans and segoe")
        << QStringList{"Open Sans", "Segoe UI", "Segoe UI Semibold"} << "Segoe UI"
        << "Segoe UI Semibold";
    QTest::newRow("tahoma only") << QStringList{"Tahoma", "DejaVu Sans"} << "Tahoma"
                                 << "Tahoma";
    QTest::newRow("none") << QStringList{"DejaVu Sans"} << ""
                          << "";
}

void TestFormShell::fontChoice() {
    QFETCH(QStringList, installed);
    QFETCH(QString, windowFont);
    QFETCH(QString, boldFont);
    SetInstalledFontsOverride(installed);
    // The rows show that the first listed font that is installed wins, and an empty string comes
    // back when none is installed.
    QCOMPARE(FirstInstalledFont({QStringLiteral("Open Sanss"), QStringLiteral("Segoe UI"),
                                 QStringLiteral("Tahoma")}),
             windowFont);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // The bold design font is Segoe UI Semibold where it exists, Tahoma in the Tahoma row, and
    // empty when neither is installed.
    QCOMPARE(InstalledDesignFonts().Bold, boldFont);
    if (!boldFont.isEmpty()) // the summary's font
        QCOMPARE(Control<TZQHtmlLabel>(f, "htlblResult")->font().family(), boldFont);
    // Only the "none" row reaches here, and it lacks Segoe UI, so the form keeps the application's
    // font.
    if (windowFont.isEmpty()) // the design font, or the platform's where it is missing
        QCOMPARE(f->font().family(), installed.contains(QStringLiteral("Segoe UI"))
                                         ? QStringLiteral("Segoe UI")
                                         : QApplication::font().family());
    else
        QCOMPARE(f->font().family(), windowFont);
}

void TestFormShell::commandLineAutostartOpensTestPage() {
    TFormFixture fx;
    // The file is created inside the fixture's own folder.
    const QString file = fx.Path(QStringLiteral("t.NmrTest"));
    // Each number range is a single value, 4 and 5, so the first expression is fixed; Autostart=1
    // starts the test as soon as the file is loaded.
    WriteBytes(file, "[MAIN]\r\nNumber1Min=4\r\nNumber1Max=4\r\nNumber2Min=5\r\nNumber2Max=5\r\n"
                     "TestType=Multiplication\r\nAutostart=1\r\n");
    // The file path is handed to Create the way a command-line argument would be.
    TFormMain* f = fx.Create({file});
    QVERIFY(f->TestRunning());
    QCOMPARE(Control<TZQNxPageControl6>(f, "pcMain")->ActivePage(),
             Control<TZQNxTabSheet>(f, "sheetTest"));
    // The title gains the kind of the running test after the application name.
    QCOMPARE(f->windowTitle(), AppParams.AppFullName + QStringLiteral(" - Multiplication test"));
    QCOMPARE(f->CurrentTest()->Expressions(0).Expression, QStringLiteral("4 * 5"));
}

// QTEST_MAIN supplies main with a QApplication, and the .moc include is required because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFormShell)
#include "test_formshell.moc"
