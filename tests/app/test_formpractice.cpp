// Practice in the main window: the mistakes asked again, the same test once more, a timed test
// that ends by itself, and instant feedback, all driven through the window's keys and actions on
// the stopwatch the fixture holds.
#include "FormFixture.h"
#include "History.h"
#include "HistoryWriter.h"
#include "Looks.h"
#include "RandomInt.h"
#include "ZQFlatComboBox.h"
#include "ZQHtmlLabel.h"
#include "ZQShadowLabel.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

// A test of count expressions of two operands from 1 to 20.
void Prepare(TFormMain* f, int count) {
    // Rows are zero-based: rows 0 and 1 are the first and second operands, each held to 1 .. 20.
    SetRange(f, 0, 1, 20);
    SetRange(f, 1, 1, 20);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(count);
}

const TNumoraExpression& OnScreen(TFormMain* f) {
    // CurrentExpressionNo counts from 1, so the index into Expressions is one less; with the first
    // expression on screen the number is 1 and the index 0.
    return f->CurrentTest()->Expressions(f->CurrentExpressionNo() - 1);
}

// Answers the expression on screen after ms: "R" right, "W" wrong (every result is positive).
void AnswerAs(TFormMain* f, QChar how, int ms) {
    // The fixture's clock moves before the answer, so ms becomes the time measured for this
    // expression; three AnswerAs calls of 100 ms each give 100 ms per expression.
    gFixtureNow += ms;
    // Any character other than 'R' answers "-1".
    Answer(f, how == u'R' ? OnScreen(f).ValidResult.ToString() : QStringLiteral("-1"));
}

// Each expression of the test on screen as "text=result".
QStringList Asked(TFormMain* f) {
    QStringList asked;
    // Only the current test is read, so after a retry the list holds just that retry's
    // expressions, which is what the comparisons with the mistakes rely on.
    for (int i = 0; i < f->CurrentTest()->Count(); ++i) {
        const TNumoraExpression& e = f->CurrentTest()->Expressions(i);
        asked << e.Expression + u'=' + e.ValidResult.ToString();
    }
    return asked;
}

bool Enabled(TFormMain* f, const char* action) {
    return Control<TZQAction>(f, QLatin1StringView(action))->isEnabled();
}

// The stored tests, oldest first, once the writer has stored all it was handed.
QList<THistoryTest> Stored(TFormMain* f) {
    // The writer is waited for and pending events are run before the history file is opened
    // afresh, so the read sees every test handed over so far.
    f->History().Writer().Wait();
    QCoreApplication::processEvents();
    THistory h(AppParams.HistoryFile);
    QList<THistoryTest> tests;
    // An unavailable history gives an empty list, so the callers' size checks fail instead of
    // indexing into nothing.
    if (h.OpenExisting() == THistoryState::Unavailable)
        return tests;
    const QList<THistoryEntry> entries = h.Tests();
    // The entries are walked from the back so the list comes out oldest first, as the callers
    // expect: tests[0] is the first run.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        tests << it->Test;
    return tests;
}

void SetTimeLimit(TFormMain* f, int seconds) {
    auto* cb = Control<TZQFlatComboBox>(f, "cbTimeLimit");
    // findData finds the item whose data is the number of seconds. If no such choice exists,
    // QVERIFY records the failure and returns from this helper only, and the caller goes on with
    // the old limit.
    const int i = cb->findData(seconds);
    QVERIFY(i >= 0);
    cb->setCurrentIndex(i);
}

QString Summary(TFormMain* f) {
    return Control<TZQHtmlLabel>(f, "htlblResult")->text();
}

} // namespace

class TestFormPractice : public QObject {
    Q_OBJECT
private slots:
    // Each slot gets a fresh fixture and window. The C locale fixes how numbers such as "2.0" and
    // "1 / 3" are written. Seed 17 makes the drawn expressions the same on every run.
    void init() {
        QLocale::setDefault(QLocale::c());
        RandomSeed(17);
    }
    void againActions_data();
    void againActions();
    void retryHoldsExactlyTheMistakes();
    void repeatRunsTheSameTestAsANewOne();
    void timedTestEndsByItself();
    void timeLimitFromATestFile();
    void instantFeedbackAddsNoTime();
    void instantFeedbackCountsInTheLimit();
    void instantFeedbackSetting();
};

void TestFormPractice::againActions_data() {
    // The answers given ("R" right, "W" wrong), then whether the test is stopped.
    QTest::addColumn<QString>("answers");
    // The last column says whether Retry is expected to be enabled: only when some expression was
    // answered wrong or left unanswered.
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("retry");
    QTest::newRow("all right") << "RRR" << false << false;
    QTest::newRow("one wrong") << "RWR" << false << true;
    QTest::newRow("stopped with one unanswered") << "RR" << true << true;
    QTest::newRow("stopped before any answer") << "" << true << true;
}

void TestFormPractice::againActions() {
    QFETCH(QString, answers);
    QFETCH(bool, stop);
    QFETCH(bool, retry);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Before any test, neither action has anything to work on.
    QVERIFY(!Enabled(f, "actRetryMistakes"));
    QVERIFY(!Enabled(f, "actRepeatTest"));
    Prepare(f, 3);
    QVERIFY(Trigger(f, "actRunTest"));
    // While a test runs, both actions stay off.
    QVERIFY(!Enabled(f, "actRetryMistakes"));
    QVERIFY(!Enabled(f, "actRepeatTest"));
    for (QChar c : answers)
        AnswerAs(f, c, 100);
    // "RRR" and "RWR" answer all three expressions, so the test ends by itself; only the shorter
    // rows need the stop.
    if (stop)
        QVERIFY(Trigger(f, "actStopTest"));
    QVERIFY(!f->TestRunning());
    QCOMPARE(Enabled(f, "actRetryMistakes"), retry);
    // Repeat is on after every ending, whether the test finished or was stopped.
    QVERIFY(Enabled(f, "actRepeatTest"));
    auto* button = Control<QWidget>(f, "btnRetryMistakes");
    QVERIFY(button->isVisible());
    // The button follows the action: it is visible in every case, and enabled exactly when Retry
    // is.
    QCOMPARE(button->isEnabled(), retry);
}

void TestFormPractice::retryHoldsExactlyTheMistakes() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 6);
    QVERIFY(Trigger(f, "actRunTest"));
    // Five of six are answered, with wrong answers at indexes 1 and 3. The stop leaves index 5
    // open, and an unanswered expression counts as a mistake too, which gives the three mistakes
    // below.
    for (QChar c : QStringLiteral("RWRWR"))
        AnswerAs(f, c, 100);
    QVERIFY(Trigger(f, "actStopTest"));
    const QStringList first = Asked(f);
    const QStringList mistakes{first[1], first[3], first[5]};

    // F8 starts the retry from the keyboard; the later retry goes through actRetryMistakes
    // instead.
    QTest::keyClick(f, Qt::Key_F8);
    QVERIFY(f->TestRunning());
    QCOMPARE(Asked(f), mistakes);
    // The status shows the expression number and then the count of the retry, not of the first
    // test.
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("1 / 3"));
    // Nothing of the first answers came along.
    QVERIFY(!OnScreen(f).Answered);
    AnswerAs(f, u'W', 300);
    AnswerAs(f, u'R', 300);
    AnswerAs(f, u'R', 300);
    // After three answers the retry of three ends by itself, with one of them wrong.
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->CurrentTest()->Score().Wrong, 1);

    // A retry of the retry asks its one mistake.
    QVERIFY(Trigger(f, "actRetryMistakes"));
    // Only mistakes[0] was answered wrong in the retry, so the retry of the retry asks just that
    // one.
    QCOMPARE(Asked(f), QStringList{mistakes[0]});
    AnswerAs(f, u'R', 200);
    // With every answer right there are no mistakes left, so Retry goes off.
    QVERIFY(!Enabled(f, "actRetryMistakes"));

    const QList<THistoryTest> tests = Stored(f);
    QCOMPARE(tests.size(), 3);
    QVERIFY(!tests[0].RetryOf);
    QCOMPARE(tests[0].Expressions, 6);
    // Each RetryOf points to the Id of the test just before it, making a chain, not a link back to
    // the original.
    QCOMPARE(tests[1].RetryOf, std::optional<qint64>(tests[0].Id));
    QCOMPARE(tests[1].Expressions, 3);
    QCOMPARE(tests[1].Correct, 2);
    QCOMPARE(tests[2].RetryOf, std::optional<qint64>(tests[1].Id));
    // A new test of its own is no retry.
    QTest::keyClick(f, Qt::Key_F9);
    AnswerAs(f, u'R', 100);
    QVERIFY(Trigger(f, "actStopTest"));
    const QList<THistoryTest> after = Stored(f);
    QCOMPARE(after.size(), 4);
    QVERIFY(!after[3].RetryOf);
}

void TestFormPractice::repeatRunsTheSameTestAsANewOne() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 4);
    QVERIFY(Trigger(f, "actRunTest"));
    for (QChar c : QStringLiteral("RWRR"))
        AnswerAs(f, c, 100);
    // The test has ended after its fourth answer, and Asked reads it before Shift+F9 replaces the
    // current test.
    const QStringList first = Asked(f);
    QTest::keyClick(f, Qt::Key_F9, Qt::ShiftModifier);
    QVERIFY(f->TestRunning());
    // The same expressions come back in the same order. Since "RRRR" then gives all right, none of
    // the first run's answers carried over.
    QCOMPARE(Asked(f), first);
    for (QChar c : QStringLiteral("RRRR"))
        AnswerAs(f, c, 100);
    QVERIFY(f->CurrentTest()->Score().AllRight());
    QVERIFY(Enabled(f, "actRepeatTest"));
    const QList<THistoryTest> tests = Stored(f);
    QCOMPARE(tests.size(), 2);
    // A repeat is stored as a test of its own, not as a retry.
    QVERIFY(!tests[1].RetryOf);
    QCOMPARE(tests[1].Correct, 4);
}

void TestFormPractice::timedTestEndsByItself() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 5);
    SetTimeLimit(f, 60);
    // With a time limit the count of expressions is turned off in the settings; expressions are
    // drawn only as they are needed.
    QVERIFY(!Control<QWidget>(f, "spedCalculations")->isEnabled());
    QVERIFY(Trigger(f, "actRunTest"));
    auto* countdown = Control<QLabel>(f, "lblCountdown");
    QVERIFY(countdown->isVisible());
    QCOMPARE(countdown->text(), QStringLiteral("Time left: 1:00"));
    // 20 000 + 15 000 + 10 000 = 45 000 ms pass, leaving 15 s of the 60 s limit.
    AnswerAs(f, u'R', 20000);
    AnswerAs(f, u'W', 15000);
    AnswerAs(f, u'R', 10000);
    // With a limit the status shows only the number of the expression on screen, with no total.
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("4"));
    QTRY_COMPARE(countdown->text(), QStringLiteral("Time left: 0:15"));
    // At 59 999 ms, 1 ms is left and the countdown shows 0:01, not 0:00, so the display reaches
    // zero only when the limit is reached.
    gFixtureNow += 14999;
    // The event loop runs for 300 ms so the countdown can update; the test must still be running.
    QTest::qWait(300);
    QVERIFY(f->TestRunning());
    QCOMPARE(countdown->text(), QStringLiteral("Time left: 0:01"));
    gFixtureNow += 1;
    // One more millisecond reaches 60 000 ms, and the test ends on its own through the event loop.
    QTRY_VERIFY(!f->TestRunning());
    QCOMPARE(countdown->text(), QStringLiteral("Time left: 0:00"));
    QCOMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("Time is up!"));
    // The four shown, the open one not answered; none of the rest drawn.
    const TNumoraTest& test = *f->CurrentTest();
    // Three answered plus the one left open; the fifth of the five was never drawn.
    QCOMPARE(test.Count(), 4);
    QVERIFY(!test.Expressions(3).Answered);
    QCOMPARE(test.Score().Right, 2);
    // 2 right answers over the 60 s limit give 2.0 per minute, both in the summary and in the
    // report.
    QVERIFY(Summary(f).contains(QStringLiteral("Right answers per minute: 2.0")));
    QFile report(fx.Path(QStringLiteral("LastTest.html")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().contains("<tr><td>Right answers per minute</td><td>2.0</td></tr>"));
    QVERIFY(Enabled(f, "actRetryMistakes"));
    const QList<THistoryTest> tests = Stored(f);
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests[0].TimeLimitS, std::optional<int>(60));
    QCOMPARE(tests[0].Expressions, 4);
    QCOMPARE(tests[0].Answered, 3);
    // A test ended by its limit counts as not stopped.
    QVERIFY(!tests[0].Stopped);
    // The retry is of the two mistakes, untimed.
    QVERIFY(Trigger(f, "actRetryMistakes"));
    QCOMPARE(f->CurrentTest()->Count(), 2);
    QVERIFY(!countdown->isVisible());
}

void TestFormPractice::timeLimitFromATestFile() {
    TFormFixture fx;
    const QString file = fx.Path(QStringLiteral("sprint.NmrTest"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The test file is written in the same sectioned form with CRLF line ends that
        // SaveTestToFile produces below.
        out.write("[MAIN]\r\nTestType=Addition\r\nTimeLimit=3\r\n");
    }
    TFormMain* f = fx.Create();
    f->LoadTestFromFile(file, false);
    auto* cb = Control<TZQFlatComboBox>(f, "cbTimeLimit");
    // The 3 seconds read from the file become the current choice, shown as "3 s", and the setting
    // takes the same value.
    QCOMPARE(cb->currentText(), QStringLiteral("3 s"));
    QCOMPARE(SettingsOf(f)->Params().TimeLimit, 3);
    // The offered choices stay.
    QCOMPARE(cb->count(), 5);
    SetTimeLimit(f, 0);
    QCOMPARE(cb->currentText(), QStringLiteral("Off"));
    // Saving writes the current limit, so choosing Off gives TimeLimit=0.
    f->SaveTestToFile(file, ttAddition, false);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QVERIFY(in.readAll().contains("TimeLimit=0\r\n"));
}

void TestFormPractice::instantFeedbackAddsNoTime() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 3);
    // Instant feedback is switched on before the run, so it holds for every answer of this test.
    Control<TZQFlatCheckBox>(f, "chInstantFeedback")->setChecked(true);
    QVERIFY(Trigger(f, "actRunTest"));
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    auto* label = Control<TZQShadowLabel>(f, "lblExpression");
    const QColor normal = edResult->ColorFocused();
    const TNumoraExpression first = OnScreen(f);
    AnswerAs(f, u'W', 500);
    QCOMPARE(edResult->ColorFocused(), Rgb(kDefaultLook.Test.FeedbackWrong));
    // After a wrong answer, the expression line shows the valid result next to the expression.
    QCOMPARE(label->Caption(), first.Expression + QStringLiteral(" = ") + ValidResultStr(first));
    // The moment lasts as long as it likes on the clock: none of it is counted.
    gFixtureNow += 5000;
    // Enter during the moment takes nothing.
    QTest::keyClick(edResult, Qt::Key_Return);
    // The Enter pressed during feedback records nothing: Wrong stays 1, and the second expression
    // is not answered here.
    QCOMPARE(f->CurrentTest()->Score().Wrong, 1);
    // QTRY_ waits until the feedback has ended through the event loop; then the next expression
    // appears and the edit colour is back to normal.
    QTRY_COMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("2 / 3"));
    QCOMPARE(edResult->ColorFocused(), normal);
    AnswerAs(f, u'R', 300);
    QCOMPARE(edResult->ColorFocused(), Rgb(kDefaultLook.Test.FeedbackRight));
    gFixtureNow += 4000;
    QTRY_COMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("3 / 3"));
    AnswerAs(f, u'R', 200);
    // The last answer ends the test at once.
    QVERIFY(!f->TestRunning());
    const TNumoraTest& test = *f->CurrentTest();
    QCOMPARE(test.Expressions(0).TimeMs, 500);
    QCOMPARE(test.Expressions(1).TimeMs, 300);
    QCOMPARE(test.Expressions(2).TimeMs, 200);
    // The 5 000 ms and 4 000 ms spent on feedback are not in any answer's time: 500 + 300 + 200 =
    // 1 000 ms.
    QCOMPARE(test.Score().TotalMs, 1000);
}

void TestFormPractice::instantFeedbackCountsInTheLimit() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 3);
    SetTimeLimit(f, 60);
    Control<TZQFlatCheckBox>(f, "chInstantFeedback")->setChecked(true);
    QVERIFY(Trigger(f, "actRunTest"));
    AnswerAs(f, u'W', 1000);
    // The right result shows for a second, and that second is the user's as well.
    gFixtureNow += 1000;
    QTRY_COMPARE(Control<QLabel>(f, "lblStatus")->text(), QStringLiteral("2"));
    QTRY_COMPARE(Control<QLabel>(f, "lblCountdown")->text(), QStringLiteral("Time left: 0:58"));
    AnswerAs(f, u'W', 2000);
    // The limit runs out while the next feedback shows: the test ends at its limit.
    gFixtureNow += 56000;
    QTRY_VERIFY(!f->TestRunning());
    const TNumoraTest& test = *f->CurrentTest();
    // The third expression is never drawn, because the limit ends the test during the second one's
    // feedback.
    QCOMPARE(test.Count(), 2);
    QCOMPARE(test.TimedMs(), std::int64_t(60000));
    // Its total is the time it ran, not the sum of the answers' times.
    QCOMPARE(test.Score().TotalMs, std::int64_t(60000));
}

void TestFormPractice::instantFeedbackSetting() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* ch = Control<TZQFlatCheckBox>(f, "chInstantFeedback");
    QVERIFY(!ch->isChecked());
    // Each check reads the settings file after close().
    f->close();
    QFile settings(AppParams.IniFile);
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // Off, and never chosen: the settings file has no word of it.
    QVERIFY(!settings.readAll().contains("InstantFeedback"));
    settings.close();
    // A new window from the same fixture reads the same settings file, so it starts with what the
    // last close wrote.
    f = fx.Create();
    ch = Control<TZQFlatCheckBox>(f, "chInstantFeedback");
    ch->setChecked(true);
    f->close();
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("InstantFeedback=1\r\n"));
    settings.close();
    f = fx.Create();
    QVERIFY(Control<TZQFlatCheckBox>(f, "chInstantFeedback")->isChecked());
    Control<TZQFlatCheckBox>(f, "chInstantFeedback")->setChecked(false);
    f->close();
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // Once the setting has been chosen, switching it off writes 0 instead of dropping the key.
    QVERIFY(settings.readAll().contains("InstantFeedback=0\r\n"));
}

QTEST_MAIN(TestFormPractice)
#include "test_formpractice.moc"
