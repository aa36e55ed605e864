/*
 * Exercises the flat button controls and reads the results back through signals, properties and
 * grabbed pixels. The tests cover repainting as the pointer enters and leaves, the check box's
 * Click signal on real changes only, and copying looks between picture buttons, speed buttons and
 * radio buttons while each target keeps its own caption and check state. They also cover per-state
 * painting and a picture button following a TZQAction. Helpers build looks whose fields all
 * differ, so a field copied or drawn from the wrong place shows up in a comparison.
 */
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQRRadioButton.h"
#include "ZqpBasicSpeedButton.h"
#include "ZqpPngButton.h"

#include <QCommonStyle>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {
// The five states for which picture-button and radio looks are set and compared. The speed button
// has its own TState with four values.
constexpr TZqpButtonState AllStates[] = {TZqpButtonState::Normal, TZqpButtonState::Hot,
                                         TZqpButtonState::Down, TZqpButtonState::Focused,
                                         TZqpButtonState::Disabled};

// Distinct colours, so that a field copied from the wrong place shows.
QColor Shade(int n) {
    // Each channel multiplies n by a different factor modulo 256. For example, n=1 gives (37, 71,
    // 113) and n=2 gives (74, 142, 226), so neighbouring values differ in every channel.
    return QColor::fromRgb((n * 37) % 256, (n * 71) % 256, (n * 113) % 256);
}

// Each field is taken from a different offset of n. For example, n=5 gives border width 1+5%3=3, a
// 13-point caption font and an 11-point subcaption font, with the two fonts in different families.
TZqpPngButtonLook DistinctPngLook(int n) {
    TZqpPngButtonLook look;
    look.Color = Shade(n);
    look.BorderColor = Shade(n + 1);
    look.BorderWidth = 1 + n % 3;
    look.CaptionColor = Shade(n + 2);
    look.SubCaptionColor = Shade(n + 3);
    QFont caption(QStringLiteral("DejaVu Sans"));
    caption.setPointSize(8 + n);
    look.CaptionFont = caption;
    QFont sub(QStringLiteral("DejaVu Serif"));
    sub.setPointSize(6 + n);
    look.SubCaptionFont = sub;
    return look;
}

QColor PixelOf(QWidget& widget, QPoint pos) {
    // grab() renders the widget as it would paint now, so the pixel shows what the control draws
    // for its current state.
    return widget.grab().toImage().pixelColor(pos);
}

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
public:
    // Counting starts when the filter is installed; earlier paints are not counted. Count is
    // public so the test can read it.
    explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Count;
        // The event is passed on to the base filter, so counting does not swallow the paint.
        return QObject::eventFilter(watched, event);
    }
};

// Builds one control of the named kind. Any kind not matched falls through to a picture button,
// which is how the "picture button" row gets one.
QWidget* NewHoverControl(const QString& kind, QWidget* parent) {
    if (kind == QLatin1String("check box"))
        return new TZQFlatCheckBox(QStringLiteral("3rd number"), parent);
    if (kind == QLatin1String("radio button"))
        return new TZQRRadioButton(QStringLiteral("Addition"), parent);
    if (kind == QLatin1String("combo box")) {
        auto* c = new TZQFlatComboBox(parent);
        c->addItem(QStringLiteral("English"));
        return c;
    }
    if (kind == QLatin1String("speed button")) {
        auto* b = new TZqpBasicSpeedButton(parent);
        b->SetCaption(QStringLiteral("Menu"));
        return b;
    }
    auto* b = new TZqpPngButton(parent);
    b->SetCaption(QStringLiteral("Load test..."));
    return b;
}
} // namespace

class TestButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hoverRepaints_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"check box", "radio button", "combo box", "speed button", "picture button"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void hoverRepaints() {
        // The hot look must show as the pointer comes and goes, without any other event.
        QFETCH(QString, kind);
        QWidget window;
        window.resize(300, 100);
        QWidget* control = NewHoverControl(kind, &window);
        // The platform's style would switch hover events on for buttons itself; a plain one
        // leaves that to the control.
        QCommonStyle plain;
        // A plain style does not turn hover events on, so a repaint below has to come from the
        // control itself.
        control->setStyle(&plain);
        control->setGeometry(100, 30, 120, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pointer is moved away and the test waits until it has left. The entry that follows
        // is then a real change of hover state.
        QTest::mouseMove(&window, QPoint(10, 10));
        QTRY_VERIFY(!control->underMouse());
        QTest::qWait(50); // the first paints are over
        // The counter is installed only after the first paints have settled, so it counts just the
        // paints caused by hovering.
        TPaintCounter paints(control);
        QTest::mouseMove(control, QPoint(60, 15));
        QTRY_VERIFY(control->underMouse());
        QTRY_VERIFY(paints.Count > 0);
        // The leave must cause more paints than the entry already did, so a control that repaints
        // only on entry fails here.
        const int afterEnter = paints.Count;
        QTest::mouseMove(&window, QPoint(10, 10));
        QTRY_VERIFY(!control->underMouse());
        QTRY_VERIFY(paints.Count > afterEnter);
    }
    void checkBoxClickOnEveryChange_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("code") << "code";
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("space key") << "space";
    }
    void checkBoxClickOnEveryChange() {
        QFETCH(QString, how);
        // mouseClick hits the widget's centre by default. Sizing the box to its size hint puts
        // that centre on the box's own area.
        TZQFlatCheckBox box(QStringLiteral("3rd number"), nullptr);
        box.resize(box.sizeHint());
        QSignalSpy clicks(&box, &TZQFlatCheckBox::Click);
        auto change = [&] {
            if (how == QLatin1String("code"))
                box.setChecked(!box.isChecked());
            else if (how == QLatin1String("mouse"))
                QTest::mouseClick(&box, Qt::LeftButton);
            else
                QTest::keyClick(&box, Qt::Key_Space);
        };
        // The box starts unchecked. Each change, by code, mouse or space key, must flip the state
        // and raise exactly one Click.
        change();
        QVERIFY(box.isChecked());
        QCOMPARE(clicks.count(), 1);
        change();
        QVERIFY(!box.isChecked());
        QCOMPARE(clicks.count(), 2);
    }

    void checkBoxSilentWithoutChange() {
        TZQFlatCheckBox box;
        box.setChecked(true);
        QSignalSpy clicks(&box, &TZQFlatCheckBox::Click);
        // Setting the state it already has is no change and raises no Click.
        box.setChecked(true);
        QCOMPARE(clicks.count(), 0);
    }

    void pngButtonCopyAppearance() {
        TZqpPngButton source;
        for (TZqpButtonState state : AllStates)
            source.SetLook(state, DistinctPngLook(int(state) * 5));
        source.SetFocusRectColor(QColor(0x24, 0xAA, 0xD0));
        source.SetShowFocusRect(false);
        source.SetMargin(14);
        source.SetSpacing(13);
        source.SetCaptionAlignment(Qt::AlignLeft);
        source.setIconSize(QSize(32, 32));
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(10);
        source.setFont(font);
        source.SetCaption(QStringLiteral("Load test..."));
        source.SetSubCaption(QStringLiteral("Load test settings from file"));

        TZqpPngButton target;
        target.SetCaption(QStringLiteral("Save test..."));
        target.SetSubCaption(QStringLiteral("Save test settings to file"));
        // The target's captions were set beforehand. The checks below require everything else to
        // come from the source while both captions stay the target's own.
        target.CopyAppearanceFrom(source);

        for (TZqpButtonState state : AllStates)
            QCOMPARE(target.Look(state), source.Look(state));
        QCOMPARE(target.FocusRectColor(), source.FocusRectColor());
        QCOMPARE(target.ShowFocusRect(), false);
        QCOMPARE(target.Margin(), 14);
        QCOMPARE(target.Spacing(), 13);
        QCOMPARE(target.CaptionAlignment(), Qt::AlignLeft);
        QCOMPARE(target.iconSize(), QSize(32, 32));
        QCOMPARE(target.font(), font);
        QCOMPARE(target.Caption(), "Save test...");
        QCOMPARE(target.SubCaption(), "Save test settings to file");
    }

    void pngButtonFontNameAndSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedFamily");
        QTest::addColumn<int>("expectedSize");
        QTest::newRow("name and size") << "DejaVu Serif"
                                       << "DejaVu Serif" << 14;
        QTest::newRow("empty name keeps the font") << ""
                                                   << "DejaVu Sans" << 9;
    }
    void pngButtonFontNameAndSize() {
        QFETCH(QString, name);
        QFETCH(QString, expectedFamily);
        QFETCH(int, expectedSize);
        TZqpPngButton button;
        QFont start(QStringLiteral("DejaVu Sans"));
        start.setPointSize(9);
        button.setFont(start);
        // Every state's look gets the button font as caption font and a 7-point subcaption font.
        // The checks below then show which fonts SetFontNameAndSize changes.
        for (TZqpButtonState state : AllStates) {
            TZqpPngButtonLook look = button.Look(state);
            look.CaptionFont = start;
            QFont sub = start;
            sub.setPointSize(7);
            look.SubCaptionFont = sub;
            button.SetLook(state, look);
        }
        button.SetFontNameAndSize(name, 14);
        QCOMPARE(button.font().family(), expectedFamily);
        QCOMPARE(button.font().pointSize(), expectedSize);
        for (TZqpButtonState state : AllStates) {
            const TZqpPngButtonLook& look = button.Look(state);
            // In the row with a name, the caption fonts take both family and size. The subcaption
            // fonts take the family but keep their 7 points.
            QCOMPARE(look.CaptionFont->family(), expectedFamily);
            QCOMPARE(look.CaptionFont->pointSize(), expectedSize);
            QCOMPARE(look.SubCaptionFont->family(), expectedFamily);
            QCOMPARE(look.SubCaptionFont->pointSize(), 7);
        }
    }

    void pngButtonDrawsStateLook_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("look");
        QTest::newRow("normal") << "normal" << int(TZqpButtonState::Normal);
        QTest::newRow("down") << "down" << int(TZqpButtonState::Down);
        QTest::newRow("focused") << "focused" << int(TZqpButtonState::Focused);
        QTest::newRow("disabled") << "disabled" << int(TZqpButtonState::Disabled);
    }
    void pngButtonDrawsStateLook() {
        QFETCH(QString, state);
        QFETCH(int, look);
        QWidget window;
        auto* button = new TZqpPngButton(&window);
        auto* other = new TZqpPngButton(&window);
        // Away from the window's corner, where the pointer rests on the offscreen platform.
        other->move(20, 80);
        button->setGeometry(20, 20, 262, 44);
        for (TZqpButtonState s : AllStates) {
            TZqpPngButtonLook l = DistinctPngLook(int(s) * 4);
            // Only the focused look has a 2-pixel border, so its border-to-face boundary falls one
            // pixel further in than in the other states.
            l.BorderWidth = s == TZqpButtonState::Focused ? 2 : 1;
            button->SetLook(s, l);
        }
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus goes to the other button, so the button under test is not focused in the
        // normal, down and disabled rows.
        other->setFocus();
        if (state == QLatin1String("down"))
            button->setDown(true);
        else if (state == QLatin1String("focused"))
            button->setFocus();
        else if (state == QLatin1String("disabled"))
            button->setEnabled(false);
        QCOMPARE(int(button->State()), look);
        const TZqpPngButtonLook& expected = button->Look(TZqpButtonState(look));
        // The corner pixel is border. At y=20, x=BorderWidth-1 is the last border column and
        // x=BorderWidth the first face column: for example x=0 and x=1 in the normal look, and x=1
        // and x=2 in the focused look.
        QCOMPARE(PixelOf(*button, QPoint(0, 0)), expected.BorderColor);
        QCOMPARE(PixelOf(*button, QPoint(expected.BorderWidth - 1, 20)), expected.BorderColor);
        QCOMPARE(PixelOf(*button, QPoint(expected.BorderWidth, 20)), expected.Color);
    }

    void pngButtonFollowsAction() {
        QWidget window;
        TZQAction action(QStringLiteral("Next >"), &window);
        action.SetHint(QStringLiteral("Next expression (Enter)"));
        auto* button = new TZqpPngButton(&window);
        button->SetAction(&action);
        QMenu menu(&window);
        menu.addAction(&action);
        QCOMPARE(button->Caption(), "Next >");
        QCOMPARE(button->toolTip(), "Next expression (Enter)");

        // As a language file sets it: by property name.
        QVERIFY(action.setProperty("Caption", QStringLiteral("Weiter >")));
        QVERIFY(action.setProperty("Hint", QStringLiteral("Nächster Ausdruck")));
        QCOMPARE(button->Caption(), "Weiter >");
        // The button exposes the caption as a property too, so it can be read by name as well.
        QCOMPARE(button->property("Caption").toString(), "Weiter >");
        QCOMPARE(button->toolTip(), "Nächster Ausdruck");
        QCOMPARE(menu.actions().value(0)->text(), "Weiter >");
        // The action's Hint becomes both the button's tool tip and the action's status tip.
        QCOMPARE(action.statusTip(), "Nächster Ausdruck");
        QCOMPARE(action.property("Hint").toString(), "Nächster Ausdruck");

        // The button's enabled state follows the action's.
        action.setEnabled(false);
        QVERIFY(!button->isEnabled());
        action.setEnabled(true);
        QVERIFY(button->isEnabled());
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);

        // After detaching, the action's text no longer reaches the caption, and a click triggers
        // nothing, so the count stays at 1.
        button->SetAction(nullptr);
        action.setText(QStringLiteral("Other"));
        QCOMPARE(button->Caption(), "Weiter >");
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
    }

    void speedButtonCopyLook_data() {
        QTest::addColumn<bool>("sourceShows");
        QTest::addColumn<bool>("targetShows");
        QTest::newRow("target keeps caption hidden") << true << false;
        // The rows give source and target opposite ShowCaption settings, so the checks below show
        // that CopyLookFrom leaves this setting as the target had it.
        QTest::newRow("target keeps caption shown") << false << true;
    }
    void speedButtonCopyLook() {
        QFETCH(bool, sourceShows);
        QFETCH(bool, targetShows);
        using TState = TZqpBasicSpeedButton::TState;
        const TState states[] = {TState::Normal, TState::Hot, TState::Down, TState::Disabled};
        TZqpBasicSpeedButton source;
        for (TState state : states) {
            // n is the state's value times 3. The look takes three shades, a border width of 1+n%2
            // and the two transparency flags, so each state's look differs from the others'.
            const int n = int(state) * 3;
            source.SetLook(
                state, {Shade(n), Shade(n + 1), Shade(n + 2), 1 + n % 2, n % 2 == 0, n % 3 == 0});
        }
        source.SetShowCaption(sourceShows);
        source.SetSpacing(9);
        source.setIconSize(QSize(20, 20));
        source.SetCaption(QStringLiteral("Menu"));
        TZqpBasicSpeedButton target;
        target.SetShowCaption(targetShows);
        target.SetCaption(QStringLiteral("Own"));
        target.CopyLookFrom(source);
        for (TState state : states)
            QCOMPARE(target.Look(state), source.Look(state));
        QCOMPARE(target.Spacing(), 9);
        QCOMPARE(target.iconSize(), QSize(20, 20));
        QCOMPARE(target.ShowCaption(), targetShows);
        QCOMPARE(target.Caption(), "Own");
    }

    void speedButtonTransparency_data() {
        QTest::addColumn<bool>("transparentBackground");
        QTest::addColumn<bool>("transparentBorder");
        QTest::addColumn<QColor>("inside");
        QTest::addColumn<QColor>("edge");
        const QColor parent(0x3A, 0x3A, 0x3A);
        const QColor face(0x00, 0x5A, 0xA4);
        const QColor border(0x00, 0x70, 0xCA);
        QTest::newRow("opaque") << false << false << face << border;
        QTest::newRow("transparent background") << true << false << parent << border;
        QTest::newRow("transparent border") << false << true << face << face;
        QTest::newRow("both transparent") << true << true << parent << parent;
    }
    void speedButtonTransparency() {
        QFETCH(bool, transparentBackground);
        QFETCH(bool, transparentBorder);
        QFETCH(QColor, inside);
        QFETCH(QColor, edge);
        QWidget strip;
        strip.setAutoFillBackground(true);
        QPalette pal = strip.palette();
        pal.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3A));
        strip.setPalette(pal);
        strip.resize(60, 30);
        // The button sits at (5, 5) in a strip filled with 0x3A grey. Any transparent part
        // therefore shows that grey in the grabbed image.
        auto* button = new TZqpBasicSpeedButton(&strip);
        button->setGeometry(5, 5, 40, 20);
        button->SetLook(TZqpBasicSpeedButton::TState::Normal,
                        {QColor(0x00, 0x5A, 0xA4), Qt::white, QColor(0x00, 0x70, 0xCA), 1,
                         transparentBackground, transparentBorder});
        const QImage image = strip.grab().toImage();
        // (8, 8) lies 3 pixels inside the button's top-left corner, on its face. (5, 5) is that
        // corner pixel, on the 1-pixel border.
        QCOMPARE(image.pixelColor(8, 8), inside);
        QCOMPARE(image.pixelColor(5, 5), edge);
    }

    void radioButtonsAreExclusive() {
        QWidget panel;
        auto* addition = new TZQRRadioButton(QStringLiteral("Addition"), &panel);
        auto* subtraction = new TZQRRadioButton(QStringLiteral("Subtraction"), &panel);
        auto* division = new TZQRRadioButton(QStringLiteral("Division"), &panel);
        // The hidden button still belongs to the same group of siblings, as the check at the end
        // shows.
        division->hide();
        addition->setChecked(true);
        // The button is sized to its size hint so the click at its centre lands on it.
        subtraction->resize(subtraction->sizeHint());
        QTest::mouseClick(subtraction, Qt::LeftButton);
        QVERIFY(subtraction->isChecked());
        QVERIFY(!addition->isChecked());
        // Clicking the checked button again leaves it checked.
        QTest::mouseClick(subtraction, Qt::LeftButton);
        QVERIFY(subtraction->isChecked()); // a checked radio button stays checked
        // Checking the hidden button from code clears the one that was checked.
        division->setChecked(true);
        QVERIFY(!subtraction->isChecked());
    }

    void radioDrawsItsColours_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("checked") << true << true;
        QTest::newRow("unchecked") << false << true;
        QTest::newRow("disabled checked") << true << false;
    }
    void radioDrawsItsColours() {
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        TZQRRadioButton radio(QStringLiteral("Addition"), nullptr);
        const TZQRadioLook normal{QColor(0x7F, 0x7F, 0x7F), QColor(0x41, 0x41, 0x41),
                                  QColor(0xA3, 0xA3, 0xA3), QColor(0xE6, 0xE6, 0xE6)};
        const TZQRadioLook disabled{QColor(0x80, 0x80, 0x80), QColor(0xA7, 0xA7, 0xA7),
                                    QColor(0x70, 0x70, 0x70), QColor(0x6D, 0x6D, 0x6D)};
        radio.SetLook(TZqpButtonState::Normal, normal);
        radio.SetLook(TZqpButtonState::Disabled, disabled);
        radio.resize(120, 20);
        radio.setChecked(checked);
        radio.setEnabled(enabled);
        const TZQRadioLook& look = enabled ? normal : disabled;
        const QImage image = radio.grab().toImage();
        // cy is the middle of the vertically centred circle. For example, a height of 20 and a
        // CircleSize of 14 give (20-14)/2+7 = 10.
        const int cy = (radio.height() - radio.CircleSize()) / 2 + radio.CircleSize() / 2;
        // The circle starts 1 pixel from the left edge, so its middle lies half the circle size
        // further right.
        const int cx = 1 + radio.CircleSize() / 2;
        QCOMPARE(image.pixelColor(cx, cy), checked ? look.Dot : look.CircleBackground);
        // Just inside the circle, outside the dot (3 pixels of margin).
        QCOMPARE(image.pixelColor(cx - radio.CircleSize() / 2 + 2, cy), look.CircleBackground);
    }

    void radioCopyAppearance() {
        TZQRRadioButton source(QStringLiteral("Template"), nullptr);
        for (TZqpButtonState state : AllStates) {
            const int n = int(state) * 4;
            source.SetLook(state, {Shade(n), Shade(n + 1), Shade(n + 2), Shade(n + 3)});
        }
        source.SetCircleSize(18);
        source.SetDotMargin(4);
        source.SetSpacing(10);
        source.SetFocusRectColor(QColor(0x41, 0x41, 0x41));
        TZQRRadioButton target(QStringLiteral("Addition"), nullptr);
        target.setChecked(true);
        // The radio copy must leave the target's caption and checked state as they were, while
        // taking the looks, sizes, spacing and focus colour.
        target.CopyAppearanceFrom(source);
        for (TZqpButtonState state : AllStates)
            QCOMPARE(target.Look(state), source.Look(state));
        QCOMPARE(target.CircleSize(), 18);
        QCOMPARE(target.DotMargin(), 4);
        QCOMPARE(target.Spacing(), 10);
        QCOMPARE(target.FocusRectColor(), QColor(0x41, 0x41, 0x41));
        QCOMPARE(target.Caption(), "Addition");
        QVERIFY(target.isChecked());
    }
};

QTEST_MAIN(TestButtons)
#include "test_buttons.moc"
