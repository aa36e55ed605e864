/*
 * Checks an integer spin edit that writes its value with digit groups, reads typed text back
 * (signs, blanks, hex), clamps to a range and steps by keys, wheel and its two buttons, and beeps
 * when it refuses input. Before each test, init builds a fresh window holding the box and a line
 * edit and waits until it is active, so that the focus moves made by Enter and Leave take effect.
 * Every beep goes through the handler installed in initTestCase, which counts into FBeeps. FBeeps
 * is zeroed per test, so each check counts only what that test caused. Each test with a _data
 * function runs once per row.
 */
#include "ZQBeep.h"
#include "ZQFlatSpinEditUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <limits>
#include <memory>

// The extremes of a 32-bit value, used by the grouping and saturation rows; the lowest one, -2 147
// 483 648, has a magnitude one above the highest, so no positive qint32 holds it.
constexpr qint32 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint32 Int32Max = std::numeric_limits<qint32>::max();

// A window with the box and a second widget to move the focus to.
class TestSpinEdit : public QObject {
    Q_OBJECT

private:
    // Owns one window per test: init creates it and cleanup resets it, which also deletes the box
    // and the line edit as its children, so FBox and FOther are valid only inside one test.
    std::unique_ptr<QWidget> FWindow;
    TZQFlatIntegerSpinEdit* FBox = nullptr;
    QLineEdit* FOther = nullptr;
    // Counts calls to the beep handler; init sets it to zero after the window is shown, so beeps
    // while showing do not count.
    int FBeeps = 0;

    // In these tests a range whose minimum equals its maximum (0 and 0, or 5 and 5) limits
    // nothing, as the "no range" rows show.
    void SetRange(qint32 min, qint32 max) {
        FBox->SetMinValue(min);
        FBox->SetMaxValue(max);
    }
    // Focus goes to the line edit, so the box loses focus and confirms its typing; a failed check
    // here returns from this helper only, while QTest still records the failure.
    void Leave() {
        FOther->setFocus(Qt::TabFocusReason);
        QVERIFY(FOther->hasFocus());
    }
    // Tab focus, as a user who tabs into the box would give it.
    void Enter() {
        FBox->setFocus(Qt::TabFocusReason);
        QVERIFY(FBox->hasFocus());
    }
    // Replaces the whole text by typing, as a user does after tabbing into the box.
    void TypeOver(const QString& keys) {
        // Focus comes first, then selectAll, so the keys replace the whole text instead of adding
        // to it; the typed text stays unconfirmed until the box is left or read.
        Enter();
        FBox->selectAll();
        QTest::keyClicks(FBox, keys);
    }

private Q_SLOTS:
    void initTestCase() {
        // The lambda captures this, so it must be removed in cleanupTestCase before the test
        // object goes away.
        SetBeepHandler([this] { ++FBeeps; });
    }
    // An empty function removes the counting handler again.
    void cleanupTestCase() { SetBeepHandler({}); }

    void init() {
        FWindow = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(FWindow.get());
        FBox = new TZQFlatIntegerSpinEdit(FWindow.get());
        FOther = new QLineEdit(FWindow.get());
        layout->addWidget(FBox);
        layout->addWidget(FOther);
        FWindow->resize(200, 100);
        FWindow->show();
        FWindow->activateWindow();
        // Until the window is active, setFocus in Enter and Leave would not move the focus and
        // their checks would fail.
        QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
        // Zeroed last, so any beep caused while the window was set up is not counted.
        FBeeps = 0;
    }
    // Deleting the window deletes the box with it, so no state carries over to the next test.
    void cleanup() { FWindow.reset(); }

    // Groups of three digits counted from the right, joined by one space; the sign is never
    // followed by a separator, so -100 stays "-100".
    void writingGroupsDigits_data() {
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "0";
        QTest::newRow("three digits") << 999 << "999";
        QTest::newRow("four digits") << 1000 << "1 000";
        QTest::newRow("seven digits") << 1234567 << "1 234 567";
        QTest::newRow("ten million") << 10000000 << "10 000 000";
        QTest::newRow("negative four digits") << -1234 << "-1 234";
        QTest::newRow("no separator after sign") << -100 << "-100";
        QTest::newRow("negative six digits") << -100000 << "-100 000";
        QTest::newRow("lowest") << Int32Min << "-2 147 483 648";
        QTest::newRow("highest") << Int32Max << "2 147 483 647";
    }
    // Reading the value back proves the reader accepts the grouping spaces that writing put in.
    void writingGroupsDigits() {
        QFETCH(qint32, value);
        QFETCH(QString, text);
        FBox->SetValue(value);
        QCOMPARE(FBox->text(), text);
        QCOMPARE(FBox->Value(), value);
    }

    void readingText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<bool>("putBack");
        // The box held 8 before the text was set: what is no number goes back to it.
        QTest::newRow("grouped") << "1 0 0" << 100 << false;
        // Blanks are dropped wherever they stand, including at both ends.
        QTest::newRow("blanks anywhere") << " 4 2 " << 42 << false;
        QTest::newRow("plus sign") << "+5" << 5 << false;
        QTest::newRow("minus and blank") << "- 5" << -5 << false;
        // "$" and "0x" both mark hex; for "-$10" the minus applies to hex 10, which is 16, giving
        // -16.
        QTest::newRow("dollar hex") << "$FF" << 255 << false;
        QTest::newRow("0x hex") << "0x1a" << 26 << false;
        QTest::newRow("negative hex") << "-$10" << -16 << false;
        QTest::newRow("highest") << "2147483647" << Int32Max << false;
        QTest::newRow("lowest") << "-2 147 483 648" << Int32Min << false;
        // One above Int32Max is refused rather than wrapped round, so the box goes back to 8.
        QTest::newRow("above 32 bits") << "2147483648" << 8 << true;
        QTest::newRow("far above 32 bits") << "99999999999999999999" << 8 << true;
        QTest::newRow("letters") << "abc" << 8 << true;
        QTest::newRow("empty") << "" << 8 << true;
        QTest::newRow("lone sign") << "-" << 8 << true;
        QTest::newRow("minus between digits") << "1-5" << 8 << true;
        QTest::newRow("lone hex prefix") << "0x" << 8 << true;
        QTest::newRow("decimal point") << "1.5" << 8 << true;
        // Hex digits count only after a prefix, so "1F" is no number.
        QTest::newRow("hex digit without prefix") << "1F" << 8 << true;
        // A tab is not taken as a blank, so "1\t0" is refused.
        QTest::newRow("tab inside") << "1\t0" << 8 << true;
    }
    void readingText() {
        QFETCH(QString, text);
        QFETCH(qint32, value);
        QFETCH(bool, putBack);
        FBox->SetValue(8); // no range: only the conversion can fail
        // setText only puts the raw text in; the conversion happens when Value is read.
        FBox->setText(text);
        // The first read converts the text; when it fails, the box writes 8 back and beeps once.
        QCOMPARE(FBox->Value(), value);
        // The reader got what the box shows: a number keeps its text, anything else is put back.
        QCOMPARE(FBox->text(), putBack ? QStringLiteral("8") : text);
        QCOMPARE(FBeeps, putBack ? 1 : 0);
        QCOMPARE(FBox->Value(), value);
        QCOMPARE(FBeeps, putBack ? 1 : 0); // the text is a number now
    }

    // Writing clamps to the range: in the "operand range" row, -20 000 000 becomes -10 000 000 and
    // is written with groups.
    void writingClamps_data() {
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("below") << 1 << 100 << 0 << "1";
        QTest::newRow("above") << 1 << 100 << 250 << "100";
        QTest::newRow("inside") << 1 << 100 << 50 << "50";
        QTest::newRow("min equals max: no range") << 0 << 0 << 250 << "250";
        QTest::newRow("min equals max, negative") << 5 << 5 << -3000 << "-3 000";
        QTest::newRow("operand range") << -10000000 << 10000000 << -20000000 << "-10 000 000";
    }
    void writingClamps() {
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(qint32, value);
        QFETCH(QString, text);
        SetRange(min, max);
        FBox->SetValue(value);
        QCOMPARE(FBox->text(), text);
    }

    // A typed value inside the range keeps the text as typed, so "0050" and the ungrouped
    // "1234567" stay. A clamped value is written out again with groups, so "99999999" becomes "10
    // 000 000".
    void confirmingClamps_data() {
        QTest::addColumn<bool>("byReading");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<QString>("textAfter");
        // Each of the seven rows is added twice, once left and once read, giving fourteen test
        // rows.
        struct TRow {
            const char* Name;
            qint32 Min, Max;
            const char* Typed;
            qint32 Value;
            const char* TextAfter;
        };
        const TRow rows[] = {
            {"below range", 1, 100, "0", 1, "1"},
            {"above range", 1, 100, "250", 100, "100"},
            {"inside keeps typed text", 1, 100, "0050", 50, "0050"},
            {"large value inside range", -10000000, 10000000, "1234567", 1234567, "1234567"},
            {"beyond the operand range", -10000000, 10000000, "99999999", 10000000, "10 000 000"},
            {"no range", 0, 0, "250", 250, "250"},
            {"no range, negative", 0, 0, "-99999", -99999, "-99999"},
        };
        // Leaving the box and reading it while the typing is still in it confirm alike.
        for (bool byReading : {false, true})
            for (const TRow& r : rows)
                QTest::addRow("%s, %s", byReading ? "read" : "left", r.Name)
                    << byReading << r.Min << r.Max << r.Typed << r.Value << r.TextAfter;
    }
    void confirmingClamps() {
        QFETCH(bool, byReading);
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(QString, typed);
        QFETCH(qint32, value);
        QFETCH(QString, textAfter);
        SetRange(min, max);
        // Starting at the minimum gives the box a valid value before the typing; with a range of 0
        // and 0 it starts at 0.
        FBox->SetValue(min);
        TypeOver(typed);
        // Nothing is confirmed while typing: the text is exactly what was typed, even when it is
        // out of range.
        QCOMPARE(FBox->text(), typed);
        if (byReading) {
            QCOMPARE(FBox->Value(), value);
            // Reading confirms without moving the focus away.
            QVERIFY(FBox->hasFocus());
        } else {
            Leave();
        }
        QCOMPARE(FBox->text(), textAfter);
        QCOMPARE(FBox->Value(), value);
        // Clamping is no refusal, so it never beeps.
        QCOMPARE(FBeeps, 0);
    }

    void noNumberPutBackToLastValid_data() {
        QTest::addColumn<bool>("byReading");
        QTest::newRow("left") << false;
        QTest::newRow("read") << true;
    }
    void noNumberPutBackToLastValid() {
        QFETCH(bool, byReading);
        SetRange(-10000000, 10000000);
        FBox->SetValue(3);
        // The two ways to confirm: reading the value while the box has focus, or leaving the box
        // and then reading it.
        auto confirm = [&] {
            if (byReading)
                return FBox->Value();
            Leave();
            return FBox->Value();
        };
        // A minus between digits is no number, so the box goes back to the last valid value, 3,
        // and beeps.
        TypeOver("1-5");
        QCOMPARE(confirm(), 3);
        QCOMPARE(FBox->text(), "3");
        QCOMPARE(FBeeps, 1);
        // A number that was confirmed becomes the one to go back to; the typing before it does not.
        TypeOver("12");
        QCOMPARE(confirm(), 12);
        TypeOver("-");
        QCOMPARE(confirm(), 12);
        QCOMPARE(FBox->text(), "12");
        QCOMPARE(FBeeps, 2);
        // Clamped on the way back when the range has narrowed since.
        SetRange(20, 30);
        Enter();
        // setText sets the text directly, without typing, to a text that is no number.
        FBox->setText(QStringLiteral("-"));
        // The value to go back to is 12, which is outside 20 .. 30, so it is clamped to 20.
        QCOMPARE(confirm(), 20);
        QCOMPARE(FBox->text(), "20");
        QCOMPARE(FBeeps, 3);
    }

    // Page keys step ten increments: 5 + 10 * 1 = 15, and 100 - 10 * 5 = 50. In the last row, 2
    // 000 000 000 + 10 * 1 000 000 000 passes Int32Max and stays at 2 147 483 647 instead of
    // wrapping round. A range of 0 and 0 lets 999 + 1 reach "1 000", written with groups.
    void stepping_data() {
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<qint32>("increment");
        QTest::addColumn<qint32>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("up at max stays") << 1 << 100 << 1 << 100 << int(Qt::Key_Up) << "100";
        QTest::newRow("up by 5 stops at max") << 1 << 100 << 5 << 98 << int(Qt::Key_Up) << "100";
        QTest::newRow("down at min stays") << 1 << 100 << 1 << 1 << int(Qt::Key_Down) << "1";
        QTest::newRow("down by 5") << 1 << 100 << 5 << 50 << int(Qt::Key_Down) << "45";
        QTest::newRow("up regroups") << 0 << 0 << 1 << 999 << int(Qt::Key_Up) << "1 000";
        QTest::newRow("down without range") << 0 << 0 << 1 << 0 << int(Qt::Key_Down) << "-1";
        QTest::newRow("saturates at 32 bits")
            << 0 << 0 << 10 << Int32Max << int(Qt::Key_Up) << "2 147 483 647";
        QTest::newRow("page up: ten steps") << 0 << 100 << 1 << 5 << int(Qt::Key_PageUp) << "15";
        QTest::newRow("page down by 5") << 0 << 100 << 5 << 100 << int(Qt::Key_PageDown) << "50";
        QTest::newRow("page up stops at max")
            << 0 << 100 << 1 << 95 << int(Qt::Key_PageUp) << "100";
        QTest::newRow("page down stops at min")
            << -10000000 << 10000000 << 1 << -9999995 << int(Qt::Key_PageDown) << "-10 000 000";
        QTest::newRow("page up saturates at 32 bits")
            << 0 << 0 << 1000000000 << 2000000000 << int(Qt::Key_PageUp) << "2 147 483 647";
    }
    void stepping() {
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(qint32, increment);
        QFETCH(qint32, start);
        QFETCH(int, key);
        QFETCH(QString, text);
        SetRange(min, max);
        FBox->SetIncrement(increment);
        FBox->SetValue(start);
        Enter();
        // Keys are sent to the focused box; stopping at a limit ("up at max stays") is silent, as
        // the zero beep count shows.
        QTest::keyClick(FBox, Qt::Key(key));
        QCOMPARE(FBox->text(), text);
        QCOMPARE(FBeeps, 0);
    }

    void wheelSteps_data() {
        QTest::addColumn<qint32>("increment");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        // The box holds 50 in 0 .. 100; a notch is 120 eighths of a degree.
        QTest::newRow("one notch up") << 1 << QList<int>{120} << "51" << 0;
        QTest::newRow("one notch down by 5") << 5 << QList<int>{-120} << "45" << 0;
        QTest::newRow("two notches at once") << 1 << QList<int>{240} << "52" << 0;
        // Partial deltas add up: 60 + 30 + 30 makes one notch and one step, and the last 60 is
        // left over without a step.
        QTest::newRow("half notches add up") << 1 << QList<int>{60, 30, 30, 60} << "51" << 0;
        QTest::newRow("half notch does nothing") << 1 << QList<int>{60} << "50" << 0;
        // +1, then -1 and -1, from 50 gives 49.
        QTest::newRow("back and forth") << 1 << QList<int>{120, -120, -120} << "49" << 0;
        // 50 + 30 = 80, then 110, which is clamped to 100.
        QTest::newRow("stops at max") << 30 << QList<int>{120, 120} << "100" << 0;
    }
    void wheelSteps() {
        QFETCH(qint32, increment);
        QFETCH(QList<int>, deltas);
        QFETCH(QString, text);
        QFETCH(int, beeps);
        SetRange(0, 100);
        FBox->SetIncrement(increment);
        FBox->SetValue(50);
        // The box is left first, so it steps under the wheel without having the focus.
        Leave();
        const QPointF at = FBox->rect().center();
        for (int delta : deltas) {
            // The angle delta carries the notches; the pixel delta is empty.
            QWheelEvent wheel(at, FBox->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(FBox, &wheel);
            // Every wheel event is accepted, including the half notch that does not step.
            QVERIFY(wheel.isAccepted());
        }
        QCOMPARE(FBox->text(), text);
        QCOMPARE(FBeeps, beeps);
    }

    // A read-only box refuses the wheel step with one beep and keeps its text.
    void wheelWhileReadOnlyBeeps() {
        SetRange(0, 100);
        FBox->SetValue(50);
        FBox->SetReadOnly(true);
        const QPointF at = FBox->rect().center();
        QWheelEvent wheel(at, FBox->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FBox, &wheel);
        QCOMPARE(FBox->text(), "50");
        QCOMPARE(FBeeps, 1);
    }

    void steppingReadsUnconfirmedText() {
        SetRange(1, 100);
        // 250 is typed but not confirmed; the Up key reads it as 250, adds one, and writing clamps
        // 251 to 100.
        TypeOver("250");
        QTest::keyClick(FBox, Qt::Key_Up);
        QCOMPARE(FBox->text(), "100"); // 251, clamped by writing
    }

    // Signs and blanks are let in anywhere while typing, so "12-" is accepted here and judged only
    // when confirmed. A letter, a decimal point and Enter beep. When the editor is disabled,
    // digits, backspace and blanks beep too, while Escape and Delete pass without a beep.
    void typedCharacters_data() {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("beeps");
        // The box holds "12" with the cursor at its end.
        QTest::newRow("digit") << true << int(Qt::Key_5) << "5"
                               << "125" << 0;
        QTest::newRow("minus") << true << int(Qt::Key_Minus) << "-"
                               << "12-" << 0;
        QTest::newRow("plus") << true << int(Qt::Key_Plus) << "+"
                              << "12+" << 0;
        QTest::newRow("separator") << true << int(Qt::Key_Space) << " "
                                   << "12 " << 0;
        QTest::newRow("backspace") << true << int(Qt::Key_Backspace) << "\b"
                                   << "1" << 0;
        QTest::newRow("letter") << true << int(Qt::Key_A) << "a"
                                << "12" << 1;
        QTest::newRow("decimal point") << true << int(Qt::Key_Period) << "."
                                       << "12" << 1;
        QTest::newRow("enter") << true << int(Qt::Key_Return) << "\r"
                               << "12" << 1;
        QTest::newRow("not editable: digit") << false << int(Qt::Key_5) << "5"
                                             << "12" << 1;
        QTest::newRow("not editable: backspace") << false << int(Qt::Key_Backspace) << "\b"
                                                 << "12" << 1;
        QTest::newRow("not editable: separator") << false << int(Qt::Key_Space) << " "
                                                 << "12" << 1;
        QTest::newRow("not editable: escape") << false << int(Qt::Key_Escape) << "\x1b"
                                              << "12" << 0;
        QTest::newRow("not editable: delete key") << false << int(Qt::Key_Delete) << ""
                                                  << "12" << 0;
    }
    void typedCharacters() {
        QFETCH(bool, editorEnabled);
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(QString, textAfter);
        QFETCH(int, beeps);
        FBox->setText(QStringLiteral("12"));
        FBox->SetEditorEnabled(editorEnabled);
        Enter();
        // At 0, Delete has a character after the cursor to remove, so an unchanged "12" shows the
        // key was held back.
        FBox->setCursorPosition(key == Qt::Key_Delete ? 0 : 2);
        // The character exactly as the platform delivers it with the key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(FBox, &press);
        QCOMPARE(FBox->text(), textAfter);
        QCOMPARE(FBeeps, beeps);
    }

    // Typing a digit beeps, yet the Up key and the down button still step, and neither adds a
    // beep.
    void editorDisabledStillSteps() {
        SetRange(1, 100);
        FBox->SetValue(10);
        FBox->SetEditorEnabled(false);
        Enter();
        QTest::keyClick(FBox, Qt::Key_5);
        QCOMPARE(FBox->text(), "10");
        QCOMPARE(FBeeps, 1);
        QTest::keyClick(FBox, Qt::Key_Up);
        QCOMPARE(FBox->text(), "11");
        QTest::mouseClick(FBox->SpinButton()->DownButton(), Qt::LeftButton);
        QCOMPARE(FBox->text(), "10");
        QCOMPARE(FBeeps, 1);
    }

    // Each of the two keys and the button click is refused with a beep, three in all; typing
    // afterwards leaves the text as it was.
    void readOnlyOnlyBeeps() {
        SetRange(1, 100);
        FBox->SetValue(10);
        FBox->SetReadOnly(true);
        Enter();
        QTest::keyClick(FBox, Qt::Key_Up);
        QTest::keyClick(FBox, Qt::Key_Down);
        QTest::mouseClick(FBox->SpinButton()->UpButton(), Qt::LeftButton);
        QCOMPARE(FBox->text(), "10");
        QCOMPARE(FBeeps, 3);
        QTest::keyClicks(FBox, "5");
        QCOMPARE(FBox->text(), "10");
    }

    // The paste is filtered and then put in at the cursor after "5". Characters that are not
    // allowed are dropped with one beep; a clipboard holding only letters adds nothing and beeps
    // once. In "7\n8" the line break is dropped, giving "578". A box whose editor is disabled, or
    // one that is read-only, does not change and does not beep.
    void keyboardPaste_data() {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("beeps");
        const int v = Qt::Key_V;
        const int ctrl = Qt::ControlModifier;
        const int insert = Qt::Key_Insert;
        const int shift = Qt::ShiftModifier;
        // The box holds "5" with the cursor at its end.
        QTest::newRow("digits") << true << false << v << ctrl << "-3 4"
                                << "5-3 4" << 0;
        QTest::newRow("letters refused") << true << false << v << ctrl << "abc"
                                         << "5" << 1;
        QTest::newRow("letters dropped") << true << false << v << ctrl << "12a"
                                         << "512" << 1;
        QTest::newRow("line break dropped") << true << false << v << ctrl << "7\n8"
                                            << "578" << 1;
        QTest::newRow("not editable") << false << false << v << ctrl << "12"
                                      << "5" << 0;
        QTest::newRow("read-only") << true << true << v << ctrl << "12"
                                   << "5" << 0;
        QTest::newRow("shift+insert filtered") << true << false << insert << shift << "1x"
                                               << "51" << 1;
        QTest::newRow("shift+insert not editable") << false << false << insert << shift << "1"
                                                   << "5" << 0;
    }
    void keyboardPaste() {
        QFETCH(bool, editorEnabled);
        QFETCH(bool, readOnly);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, clipboard);
        QFETCH(QString, textAfter);
        QFETCH(int, beeps);
        FBox->setText(QStringLiteral("5"));
        FBox->SetEditorEnabled(editorEnabled);
        FBox->SetReadOnly(readOnly);
        Enter();
        FBox->setCursorPosition(1);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(FBox, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(FBox->text(), textAfter);
        QCOMPARE(FBeeps, beeps);
    }

    // Ctrl+X removes the selected text only when the editor is enabled and the box is not
    // read-only.
    void cutOnlyWhileEditable_data() {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("editable") << true << false << "";
        QTest::newRow("not editable") << false << false << "123";
        QTest::newRow("read-only") << true << true << "123";
    }
    void cutOnlyWhileEditable() {
        QFETCH(bool, editorEnabled);
        QFETCH(bool, readOnly);
        QFETCH(QString, textAfter);
        FBox->setText(QStringLiteral("123"));
        FBox->SetEditorEnabled(editorEnabled);
        FBox->SetReadOnly(readOnly);
        Enter();
        FBox->selectAll();
        QTest::keyClick(FBox, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(FBox->text(), textAfter);
    }

    // This uses the paste action of the line edit's standard context menu, found by its object
    // name "edit-paste". The clipboard "1a2" loses its letter and "12" goes in after "5".
    void contextMenuPasteIsFiltered_data() {
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<bool>("pasteEnabled");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("editable") << true << true << "512";
        QTest::newRow("not editable") << false << false << "5";
    }
    void contextMenuPasteIsFiltered() {
        QFETCH(bool, editorEnabled);
        QFETCH(bool, pasteEnabled);
        QFETCH(QString, textAfter);
        FBox->setText(QStringLiteral("5"));
        FBox->SetEditorEnabled(editorEnabled);
        Enter();
        FBox->setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("1a2"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                FBox->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(FBox, &event);
        // The test expects sendEvent to return with the menu still open as the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-paste"))
                paste = action;
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), pasteEnabled);
        if (paste->isEnabled())
            paste->trigger();
        // Closing the menu before the check keeps it from staying open into the next row.
        menu->close();
        QCOMPARE(FBox->text(), textAfter);
    }

    // The whole text is selected on focus whatever the reason, and the selection includes the
    // group separator.
    void autoSelectOnFocus_data() {
        QTest::addColumn<bool>("autoSelect");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("selected");
        QTest::newRow("on, from code") << true << int(Qt::OtherFocusReason) << "1 234";
        QTest::newRow("on, by tab") << true << int(Qt::TabFocusReason) << "1 234";
        QTest::newRow("off, from code") << false << int(Qt::OtherFocusReason) << "";
        QTest::newRow("off, by tab") << false << int(Qt::TabFocusReason) << "";
    }
    void autoSelectOnFocus() {
        QFETCH(bool, autoSelect);
        QFETCH(int, reason);
        QFETCH(QString, selected);
        FBox->SetValue(1234);
        FBox->SetAutoSelect(autoSelect);
        // The box is left first, so the setFocus that follows is a real change of focus.
        Leave();
        FBox->setFocus(Qt::FocusReason(reason));
        QCOMPARE(FBox->selectedText(), selected);
    }

    // Holding the up button: the press alone does not step, repeats begin after a delay, and the
    // release adds one more step and stops the repeats.
    void spinButtonRepeatsWhileHeld() {
        SetRange(0, 1000);
        FBox->SetValue(10);
        Leave();
        TZQTimerSpeedButton* up = FBox->SpinButton()->UpButton();
        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(up, Qt::LeftButton, {}, up->rect().center());
        QVERIFY(FBox->hasFocus()); // pressing a button moves the focus to the box
        QCOMPARE(FBox->Value(), 10);
        QTest::qWait(250);
        // The first repeat is due at 400 ms; only a clock that stayed well before it can judge.
        if (clock.elapsed() < 350)
            QCOMPARE(FBox->Value(), 10);
        // Waits until well past the first repeat's due time, so at least one repeat has had its
        // chance to fire.
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 600, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(FBox->Value() > 10, 5000);
        const qint32 held = FBox->Value();
        QTest::mouseRelease(up, Qt::LeftButton, {}, up->rect().center());
        // The release steps once more on its own, so the value is one above what holding reached.
        QCOMPARE(FBox->Value(), held + 1);
        QVERIFY(!up->RepeatActive());
        // Waiting after the release proves that no repeat is still running.
        QTest::qWait(300);
        QCOMPARE(FBox->Value(), held + 1);
    }

    void spinButtonClickSteps_data() {
        QTest::addColumn<bool>("upButton");
        QTest::addColumn<QString>("text");
        // Stepping by one from 999 crosses into four digits, and the text is regrouped to "1 000".
        QTest::newRow("up") << true << "1 000";
        QTest::newRow("down") << false << "998";
    }
    void spinButtonClickSteps() {
        QFETCH(bool, upButton);
        QFETCH(QString, text);
        FBox->SetValue(999);
        TZQSpinButton* spin = FBox->SpinButton();
        QTest::mouseClick(upButton ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);
        QCOMPARE(FBox->text(), text);
    }

    // A spin button on its own: Space clicks the focused half, while Up and Down click their own
    // half and also move the focus to it. The focus starts on the up half.
    void spinButtonKeyboard() {
        TZQSpinButton spin;
        spin.setFocusPolicy(Qt::StrongFocus);
        spin.resize(22, 18);
        QSignalSpy ups(&spin, &TZQSpinButton::upClick);
        QSignalSpy downs(&spin, &TZQSpinButton::downClick);
        QCOMPARE(spin.FocusedButton(), spin.UpButton());
        QTest::keyClick(&spin, Qt::Key_Space);
        QCOMPARE(ups.count(), 1);
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(downs.count(), 1);
        QCOMPARE(spin.FocusedButton(), spin.DownButton());
        QTest::keyClick(&spin, Qt::Key_Space);
        QCOMPARE(downs.count(), 2);
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(ups.count(), 2);
        QCOMPARE(spin.FocusedButton(), spin.UpButton());
    }

    void layoutKeepsTextLeftOfButtons() {
        // Without the layout, setGeometry is not undone by it.
        delete FWindow->layout();
        FBox->setGeometry(0, 0, 150, 30);
        const QRect client = FBox->rect().adjusted(
            TZQFlatIntegerSpinEdit::FrameInset, TZQFlatIntegerSpinEdit::FrameInset,
            -TZQFlatIntegerSpinEdit::FrameInset, -TZQFlatIntegerSpinEdit::FrameInset);
        const QRect button = FBox->SpinButton()->geometry().translated(-client.topLeft());
        // Relative to the client area, the 22-pixel-wide button begins 150 - 22 - 5 = 123 pixels
        // in and is 30 - 6 = 24 pixels high.
        QCOMPARE(button, QRect(150 - 22 - 5, 0, 22, 30 - 6));
        const int textRight = FBox->width() - FBox->textMargins().right();
        // The text area stops 22 + 3 pixels short of the client area's right edge, so text never
        // runs under the button.
        QCOMPARE(textRight - client.left(), client.width() - 22 - 3);
        QVERIFY(textRight <= FBox->SpinButton()->geometry().left());
        // The two buttons side by side, sharing one pixel column.
        QCOMPARE(FBox->SpinButton()->UpButton()->geometry(), QRect(0, 0, 11, 24));
        // The down half starts at x 10, the last column of the 11-wide up half.
        QCOMPARE(FBox->SpinButton()->DownButton()->geometry(), QRect(10, 0, 11, 24));
    }

    void heightNeverBelowText() {
        delete FWindow->layout();
        // Asking for 3 pixels is not obeyed: the height becomes the font height plus 7.
        FBox->resize(120, 3);
        QCOMPARE(FBox->height(), FBox->fontMetrics().height() + 7);
        QFont big = FBox->font();
        big.setPixelSize(30);
        FBox->setFont(big);
        // Checked again after the font change, so the least height follows the font.
        FBox->resize(120, 3);
        QCOMPARE(FBox->height(), QFontMetrics(big).height() + 7);
    }

    // Pixels are sampled at the border corner (0, 0), in the field at x 10, and at (3, 3) and (17,
    // 3) inside the button, which fall in the up half and the down half.
    void drawsItsColours() {
        FBox->SetColorFlat(QColor(0x41, 0x41, 0x41));
        FBox->SetColorFocused(QColor(0x2E, 0x2E, 0x2E));
        FBox->SetColorBorder(QColor(0x1D, 0x1D, 0x1D));
        FBox->SetButtonUpColor(QColor(0x82, 0x82, 0x82));
        FBox->SetButtonDownColor(QColor(0x12, 0x34, 0x56));
        Leave();
        FBox->setText(QString()); // no glyph where the field colour is sampled
        const QImage unfocused = FBox->grab().toImage();
        const QPoint upFace = FBox->SpinButton()->geometry().topLeft() + QPoint(3, 3);
        const QPoint downFace = FBox->SpinButton()->geometry().topLeft() + QPoint(17, 3);
        QCOMPARE(unfocused.pixelColor(0, 0), QColor(0x1D, 0x1D, 0x1D));
        QCOMPARE(unfocused.pixelColor(10, FBox->height() / 2), QColor(0x41, 0x41, 0x41));
        QCOMPARE(unfocused.pixelColor(upFace), QColor(0x82, 0x82, 0x82));
        QCOMPARE(unfocused.pixelColor(downFace), QColor(0x12, 0x34, 0x56));
        Enter();
        const QImage focused = FBox->grab().toImage();
        // Once focused, the field takes the focused colour.
        QCOMPARE(focused.pixelColor(10, FBox->height() / 2), QColor(0x2E, 0x2E, 0x2E));
    }

    void copyColorsTakesEveryColour() {
        TZQFlatIntegerSpinEdit source;
        int n = 1;
        // Starting n at 1 and incrementing before use gives n from 2 to 17 over sixteen calls;
        // each call then returns a distinct colour, so a colour copied into the wrong slot would
        // show.
        auto next = [&n] {
            ++n;
            return QColor::fromRgb(n * 7 % 256, n * 13 % 256, n * 29 % 256);
        };
        source.SetColorFlat(next());
        source.SetColorFocused(next());
        source.SetColorBorder(next());
        source.SetFontColor(next());
        source.SetUseAdvColors(true);
        source.SetAdvColorFocused(33);
        source.SetAdvColorBorder(66);
        TZQSpinButtonColors up{next(), next(), next(), next(), next(), next()};
        TZQSpinButtonColors down{next(), next(), next(), next(), next(), next()};
        source.SetButtonUpColors(up);
        source.SetButtonDownColors(down);
        source.SetMinValue(-5);
        source.SetMaxValue(5);

        FBox->CopyColorsFrom(source);
        const QMetaObject* meta = FBox->metaObject();
        // Goes only over the properties that the box's own class declares, and compares those
        // whose name holds "Color", whatever their type.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QByteArray name = property.name();
            const bool isLook = name.contains("Color");
            if (isLook)
                QCOMPARE(property.read(FBox), property.read(&source));
        }
        QCOMPARE(FBox->ButtonUpColors(), up);
        QCOMPARE(FBox->ButtonDownColors(), down);
        QCOMPARE(FBox->ButtonUpColorShadow(), up.ColorShadow);
        QCOMPARE(FBox->ButtonDownColorHighlight(), down.ColorHighlight);
        QCOMPARE(FBox->palette().color(QPalette::Text), source.FontColor());
        // The source's range of -5 to 5 is not copied, so the box keeps the 0 it started with.
        QCOMPARE(FBox->MinValue(), 0); // a range is no colour
        QCOMPARE(FBox->MaxValue(), 0);
    }
};

// QTEST_MAIN builds the application object and runs the private slots in the order they are
// declared; the moc include is needed because the Q_OBJECT class sits in this .cpp file.
QTEST_MAIN(TestSpinEdit)
#include "test_spinedit.moc"
