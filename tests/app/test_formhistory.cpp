// The main window and the practice history: the file opened only after the first frame, each
// test whose results are shown stored with its thinking and typing times, a failure told once
// with the results left on screen, a new best announced, the Progress tab, the export and the
// report, all through the window's controls.
#include "FormFixture.h"
#include "History.h"
#include "HistoryWriter.h"
#include "Learners.h"
#include "NxGrid.h"
#include "ProgressPage.h"
#include "RawDb.h"
#include "TestFiles.h"
#include "ZQAction.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQNxPageControl.h"
#include "ZQRRadioButton.h"
#include "ZQValidEdit.h"
#include "ZqpPanel.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// A test of count expressions "3 + 4" (7 is right).
void Prepare(TFormMain* f, int count) {
    SetRange(f, 0, 3, 3);
    SetRange(f, 1, 4, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(count);
}

// Thinks for thinkMs, types the answer a key at a time typeMs apart, and presses Enter.
void Answer(TFormMain* f, const QString& text, int thinkMs, int typeMs) {
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    gFixtureNow += thinkMs;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0)
            gFixtureNow += typeMs;
        QTest::keyClicks(edResult, text.mid(i, 1));
    }
    QTest::keyClick(edResult, Qt::Key_Return);
}

// Every test the writer was handed is stored and its answer delivered.
void Settle(TFormMain* f) {
    f->History().Writer().Wait();
    QCoreApplication::processEvents();
}

QList<THistoryEntry> Stored(const QString& file = AppParams.HistoryFile) {
    THistory h(file);
    return h.OpenExisting() == THistoryState::Unavailable ? QList<THistoryEntry>() : h.Tests();
}

void ShowSheet(TFormMain* f, const char* sheet) {
    Control<TZQNxPageControl6>(f, "pcMain")
        ->SetActivePage(Control<TZQNxTabSheet>(f, QLatin1StringView(sheet)));
}

// Types a name into the learner box on the Settings page, as a user does, and presses Enter.
void TypeLearner(TFormMain* f, const QString& name) {
    ShowSheet(f, "sheetSettings");
    QLineEdit* edit = Control<TZQFlatComboBox>(f, "cbLearner")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Chooses the learner in the opened list of the learner box, as the arrow keys and Enter do.
[[nodiscard]] bool ChooseLearner(TFormMain* f, const QString& name) {
    ShowSheet(f, "sheetSettings");
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    const int row = cbLearner->findText(name);
    if (row < 0) {
        qWarning("%s is not in the list", qPrintable(name));
        return false;
    }
    cbLearner->showPopup();
    QAbstractItemView* list = cbLearner->view();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    return true;
}

// The learner of every test of the file, as its column holds them.
QString StoredLearners(const QString& file) {
    TRawDb raw(file);
    return raw.Value(QStringLiteral("SELECT group_concat(DISTINCT learner) FROM tests")).toString();
}

} // namespace

class TestFormHistory : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void openedOnlyAfterFirstFrame();
    void finishedTestStoredWithTimes();
    void stoppedTests_data();
    void stoppedTests();
    void testFileNamedWhileItsSettingsStay();
    void failureToldOnceResultsStay();
    void damagedFileMovedAsideOnce();
    void noticeWaitsForTheEndOfTheTest();
    void fluencyFromTheSettingsOnly();
    void newBestAnnounced();
    void progressTabShowsStoredTests();
    void divisionStoredByItsWord();
    void exportHistoryWritesCsv();
    void openReportOpensLastTest();
    void practiseWeakFactsFirst();
    void exportMasteryMap();
    void learnersKeepTheirOwnTests();
    void learnerNotTaken_data();
    void learnerNotTaken();
    void learnerBoxOffWhileTestRuns_data();
    void learnerBoxOffWhileTestRuns();
    void loginNameIsTheDefaultLearner();
    void writerBeforeFinishesItsTests();
    void readsFollowTheLearner();
};

void TestFormHistory::openedOnlyAfterFirstFrame() {
    TFormFixture fx;
    fx.Form = std::make_unique<TFormMain>();
    QCoreApplication::processEvents();
    QVERIFY(!fx.Form->History().Started());
    QVERIFY(!QFile::exists(AppParams.HistoryFile));
    // Nor is the login's name looked up for the learner box.
    auto* cbLearner = Control<TZQFlatComboBox>(fx.Form.get(), "cbLearner");
    QCOMPARE(cbLearner->count(), 0);
    fx.Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(fx.Form.get()));
    QTRY_VERIFY(fx.Form->History().Started());
    QTRY_COMPARE(cbLearner->currentText(), DefaultLearner());
    fx.Form->History().Writer().Wait();
    QVERIFY(QFile::exists(AppParams.HistoryFile));
    QVERIFY(Stored().isEmpty());
    // Nothing is made on the Progress tab until it is opened.
    QVERIFY(!fx.Form->ProgressPage());
}

void TestFormHistory::finishedTestStoredWithTimes() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 3);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 800, 0);
    Answer(f, QStringLiteral("17"), 300, 250); // wrong, typed in two keys
    // A key the box refuses changes nothing: the thinking time runs on.
    QTest::keyClicks(Control<TZQValidEdit>(f, "edResult"), QStringLiteral("x"));
    Answer(f, QStringLiteral("7"), 450, 0);
    QVERIFY(!f->TestRunning());
    Settle(f);
    const QList<THistoryEntry> tests = Stored();
    QCOMPARE(tests.size(), 1);
    THistory h(AppParams.HistoryFile);
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    const std::optional<THistoryTest> t = h.Test(tests[0].Test.Id);
    QVERIFY(t);
    QCOMPARE(t->Kind, QStringLiteral("Addition"));
    QCOMPARE(t->Ranges, QStringLiteral("3..3;4..4"));
    QCOMPARE(t->Expressions, 3);
    QCOMPARE(t->Answered, 3);
    QCOMPARE(t->Correct, 2);
    QCOMPARE(t->TotalMs, 800 + 550 + 450);
    QVERIFY(!t->Stopped);
    QCOMPARE(t->TestFile, std::nullopt);
    QCOMPARE(t->Answers.size(), 3);
    const qint64 times[][2] = {{800, 800}, {550, 300}, {450, 450}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(t->Answers[i].TimeMs.value_or(-1), times[i][0]);
        QCOMPARE(t->Answers[i].FirstKeyMs.value_or(-1), times[i][1]);
    }
    QCOMPARE(t->Answers[1].UserResult, std::optional(QStringLiteral("17")));
    QCOMPARE(t->Answers[1].Correct, std::optional(false));
    // The results view is as it always was.
    QCOMPARE(Control<TNxGrid>(f, "ngResult")->RowCount(), 3);
    QVERIFY(fx.Fake.Shown.isEmpty());
}

void TestFormHistory::stoppedTests_data() {
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("stored");
    QTest::newRow("stopped before any answer: not kept") << 0 << 0;
    QTest::newRow("stopped after one answer: kept") << 1 << 1;
}

void TestFormHistory::stoppedTests() {
    QFETCH(int, answers);
    QFETCH(int, stored);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 4);
    QTest::keyClick(f, Qt::Key_F9);
    for (int i = 0; i < answers; ++i)
        Answer(f, QStringLiteral("7"), 200, 0);
    gFixtureNow += 100;
    QTest::keyClicks(Control<TZQValidEdit>(f, "edResult"), QStringLiteral("7"));
    QVERIFY(Trigger(f, QStringLiteral("actStopTest")));
    Settle(f);
    const QList<THistoryEntry> tests = Stored();
    QCOMPARE(tests.size(), stored);
    if (stored == 0)
        return;
    THistory h(AppParams.HistoryFile);
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    const std::optional<THistoryTest> t = h.Test(tests[0].Test.Id);
    QVERIFY(t->Stopped);
    QCOMPARE(t->Answered, 1);
    QCOMPARE(t->Answers.size(), 4);
    // The expression on screen when the test stopped had a key but keeps no answer and no times.
    QCOMPARE(t->Answers[1].UserResult, std::nullopt);
    QCOMPARE(t->Answers[1].FirstKeyMs, std::nullopt);
    QCOMPARE(t->Answers[1].TimeMs, std::nullopt);
}

void TestFormHistory::testFileNamedWhileItsSettingsStay() {
    TFormFixture fx;
    const QString file = fx.Path(QStringLiteral("Drill, \"one\".NmrTest"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[MAIN]\r\nTestType=Addition\r\nNumber1Min=3\r\nNumber1Max=3\r\nNumber2Min=4\r\n"
                  "Number2Max=4\r\nCalculations=1\r\n");
    }
    TFormMain* f = fx.Create({file});
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 100, 0);
    // Settings changed after loading: the next test is no longer the file's.
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 100, 0);
    Answer(f, QStringLiteral("7"), 100, 0);
    Settle(f);
    const QList<THistoryEntry> tests = Stored(); // newest first
    QCOMPARE(tests.size(), 2);
    QCOMPARE(tests[1].Test.Expressions, 1);
    QCOMPARE(tests[1].Test.TestFile, std::optional(file));
    QCOMPARE(tests[0].Test.TestFile, std::nullopt);
}

void TestFormHistory::failureToldOnceResultsStay() {
    TFormFixture fx;
    // A regular file where the folder should be: permission bits would not stop root.
    QFile blocker(fx.Path(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppParams.HistoryFile = fx.Path(QStringLiteral("blocker/history.sqlite"));
    TFormMain* f = fx.Create();
    for (int run = 0; run < 2; ++run) {
        Prepare(f, 2);
        QTest::keyClick(f, Qt::Key_F9);
        Answer(f, QStringLiteral("7"), 100, 0);
        Answer(f, QStringLiteral("8"), 100, 0);
        Settle(f);
        QVERIFY(Control<TZqpSimplePanel>(f, "pnTestResult")->isVisible());
        QCOMPARE(Control<TNxGrid>(f, "ngResult")->RowCount(), 2);
    }
    QList<TRecordedDialog> errors;
    for (const TRecordedDialog& d : fx.Fake.Shown)
        if (d.Kind == QStringLiteral("error"))
            errors.append(d);
    // Two tests, one message: both wait to be stored, and that is told once.
    QCOMPARE(errors.size(), 1);
    for (const TRecordedDialog& d : errors)
        QVERIFY2(d.Text.startsWith(QStringLiteral("The practice history \"")) &&
                     d.Text.contains(QStringLiteral("blocker/history.sqlite\" cannot be written "
                                                    "just now")),
                 qPrintable(d.Text));
}

void TestFormHistory::damagedFileMovedAsideOnce() {
    TFormFixture fx;
    const QByteArray junk(8192, 'x');
    {
        QFile f(AppParams.HistoryFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    TFormMain* f = fx.Create();
    QTRY_VERIFY(f->History().Started());
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 100, 0);
    Settle(f);
    // Opening the Progress tab reads the new file; the damage is not told twice.
    Control<TZQNxPageControl6>(f, "pcMain")
        ->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("error"));
    QCOMPARE(fx.Fake.Shown[0].Text,
             QStringLiteral("The practice history was damaged. It was kept as \"%1.bad\" and a "
                            "new one was started.")
                 .arg(AppParams.HistoryFile));
    QFile bad(AppParams.HistoryFile + QStringLiteral(".bad"));
    QVERIFY(bad.open(QIODevice::ReadOnly));
    QCOMPARE(bad.readAll(), junk);
    QCOMPARE(Stored().size(), 1);
    QTRY_COMPARE(f->ProgressPage()->Tests().size(), 1);
    QCOMPARE(fx.Fake.Shown.size(), 1);
}

// An auto-started test from the command line: the history is opened before its first
// expression, and what it finds is told only when the test has ended, so that no box takes
// the Enter of an answer or counts in its time.
void TestFormHistory::noticeWaitsForTheEndOfTheTest() {
    TFormFixture fx;
    {
        QFile f(AppParams.HistoryFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QString path = fx.Path(QStringLiteral("auto.NmrTest"));
    {
        QFile test(path);
        QVERIFY(test.open(QIODevice::WriteOnly));
        test.write("[MAIN]\r\nTestType=Addition\r\nAutostart=1\r\nCalculations=2\r\n"
                   "Number1Min=3\r\nNumber1Max=3\r\nNumber2Min=4\r\nNumber2Max=4\r\n");
    }
    TFormMain* f = fx.Create({path});
    QVERIFY(f->TestRunning());
    QVERIFY(f->History().Started());
    f->History().Writer().Wait();
    QCoreApplication::processEvents();
    QVERIFY(QFile::exists(AppParams.HistoryFile + QStringLiteral(".bad")));
    Answer(f, QStringLiteral("7"), 400, 0);
    QCoreApplication::processEvents();
    QVERIFY(fx.Fake.Shown.isEmpty());
    Answer(f, QStringLiteral("7"), 600, 0);
    QVERIFY(!f->TestRunning());
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 400);
    QCOMPARE(f->CurrentTest()->Expressions(1).TimeMs, 600);
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QVERIFY(fx.Fake.Shown[0].Text.startsWith(QStringLiteral("The practice history was damaged.")));
    Settle(f);
    QCOMPARE(Stored().size(), 1);
}

// FluencySeconds is the program's setting: a test file opened at start never changes it, so
// the summaries are not made again for another threshold.
void TestFormHistory::fluencyFromTheSettingsOnly() {
    TFormFixture fx;
    {
        QFile ini(AppParams.IniFile);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[MAIN]\r\nTestType=Addition\r\nFluencySeconds=1.5\r\n");
    }
    for (const char* own : {"", "FluencySeconds=7\r\n"}) {
        const QString path = fx.Path(QStringLiteral("t.NmrTest"));
        QFile test(path);
        QVERIFY(test.open(QIODevice::WriteOnly | QIODevice::Truncate));
        test.write(QByteArray("[MAIN]\r\nTestType=Multiplication\r\n") + own);
        test.close();
        TFormMain* f = fx.Create({path});
        QTRY_VERIFY(f->History().Started());
        Settle(f);
        THistory h(AppParams.HistoryFile);
        QCOMPARE(h.Open(), THistoryState::Writable);
        // Folded for 1.5 s, the settings' threshold, and for nothing else.
        const std::optional<TMasterySetup> setup =
            MasterySetupOf(QStringLiteral("Addition"), {{1, 9}, {1, 9}});
        QVERIFY2(h.FoldedFacts(*setup, 1500), own);
        QVERIFY(!h.FoldedFacts(*setup, 3000));
        fx.Form.reset();
    }
}

void TestFormHistory::newBestAnnounced() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* lblNewBest = Control<QLabel>(f, "lblNewBest");
    Prepare(f, 2);
    // The first test of a setup beats nothing; a slower one neither; a faster one does.
    const int thinking[] = {900, 1200, 400};
    const bool announced[] = {false, false, true};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(f, Qt::Key_F9);
        QVERIFY(!lblNewBest->isVisible());
        Answer(f, QStringLiteral("7"), thinking[i], 0);
        Answer(f, QStringLiteral("7"), thinking[i], 0);
        Settle(f);
        QCOMPARE(lblNewBest->isVisible(), announced[i]);
    }
    QCOMPARE(lblNewBest->text(), QStringLiteral("New best: your fastest median time at 100 % "
                                                "right!\nNew best: your fastest test of this "
                                                "length!"));
    // A new test takes the announcement away.
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(!lblNewBest->isVisible());
}

void TestFormHistory::progressTabShowsStoredTests() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    auto* sheetProgress = Control<TZQNxTabSheet>(f, "sheetProgress");
    QCOMPARE(pcMain->IndexOf(sheetProgress),
             pcMain->IndexOf(Control<TZQNxTabSheet>(f, "sheetTest")) + 1);
    QCOMPARE(sheetProgress->Caption(), QStringLiteral("Progress"));
    Prepare(f, 2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 300, 0);
    Answer(f, QStringLiteral("7"), 300, 0);
    // Opened by a click on its tab, as a user opens it.
    QTest::mouseClick(pcMain, Qt::LeftButton, {}, pcMain->TabRect(sheetProgress).center());
    QCOMPARE(pcMain->ActivePage(), sheetProgress);
    TProgressPage* page = f->ProgressPage();
    QVERIFY(page);
    QVERIFY(page->isVisible());
    // Read off the window's thread: the page follows.
    QTRY_COMPARE(page->Tests().size(), 1);
    auto* list = Control<QTableView>(page, "tvProgressTests");
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 4).data().toString(), QStringLiteral("0.30"));
    // A test done while the page is not seen is there when it is seen again.
    pcMain->SetActivePage(Control<TZQNxTabSheet>(f, "sheetSettings"));
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 100, 0);
    Answer(f, QStringLiteral("7"), 100, 0);
    pcMain->SetActivePage(sheetProgress);
    QTRY_COMPARE(page->Tests().size(), 2);
    QCOMPARE(list->model()->rowCount(), 2);
}

void TestFormHistory::divisionStoredByItsWord() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 2);
    Control<TZQRRadioButton>(f, "rbTestDivision")->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("3"), 300, 0);
    Answer(f, QStringLiteral("4"), 300, 0);
    Settle(f);
    const QList<THistoryEntry> tests = Stored();
    QCOMPARE(tests.size(), 1);
    THistory h(AppParams.HistoryFile);
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    const std::optional<THistoryTest> t = h.Test(tests[0].Test.Id);
    QVERIFY(t);
    QCOMPARE(t->Kind, QStringLiteral("Division"));
    QCOMPARE(t->Answers.size(), 2);
    QCOMPARE(t->Answers[0].Expression, QStringLiteral("12 \u00F7 4"));
    QCOMPARE(t->Answers[0].Correct, std::optional(true));
    QCOMPARE(t->Answers[1].Correct, std::optional(false));
    // The Progress page names the kind by its title.
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    pcMain->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    QVERIFY(f->ProgressPage());
    auto* list = Control<QTableView>(f->ProgressPage(), "tvProgressTests");
    QTRY_COMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("Division test"));
}

void TestFormHistory::exportHistoryWritesCsv() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 500, 0);
    Answer(f, QStringLiteral("12"), 400, 100);
    fx.Fake.NextFileName = fx.Path(QStringLiteral("out.csv"));
    QVERIFY(Trigger(f, QStringLiteral("actExportHistory")));
    QCOMPARE(fx.Fake.LastFilter, QStringLiteral("CSV files (*.csv)"));
    // Written off the window's thread.
    QTRY_VERIFY(QFile::exists(fx.Fake.NextFileName));
    QFile csv(fx.Fake.NextFileName);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // the header, two answers and what follows the last break
    QVERIFY(lines[0].startsWith("test_id,started_at,"));
    QVERIFY2(lines[1].endsWith(",1,3 + 4,7,7,1,500,500,,\r"), lines[1].constData());
    QVERIFY2(lines[2].endsWith(",2,3 + 4,7,12,0,500,400,,\r"), lines[2].constData());
    // Cancelled: nothing is written, nothing is said.
    fx.Fake.NextFileName.clear();
    QVERIFY(Trigger(f, QStringLiteral("actExportHistory")));
    QVERIFY(fx.Fake.Shown.isEmpty());
}

void TestFormHistory::openReportOpensLastTest() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* actOpenReport = Control<TZQAction>(f, "actOpenReport");
    QVERIFY(!actOpenReport->isEnabled());
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(!actOpenReport->isEnabled());
    Answer(f, QStringLiteral("7"), 100, 0);
    QVERIFY(Control<QWidget>(f, "btnOpenReport")->isVisible());
    QVERIFY(Trigger(f, QStringLiteral("actOpenReport")));
    QCOMPARE(fx.Fake.OpenedUrls,
             QList<QUrl>{QUrl::fromLocalFile(fx.Path(QStringLiteral("LastTest.html")))});
    // Without a report file there is nothing to open.
    AppParams.AutoSaveLastTest = false;
    QFile::remove(fx.Path(QStringLiteral("LastTest.html")));
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 100, 0);
    QVERIFY(!actOpenReport->isEnabled());
    AppParams.AutoSaveLastTest = true;
}

// A fact answered wrong comes first in the practice, then the facts never asked, never more
// than the count; the practice is stored as a test of the setup.
void TestFormHistory::practiseWeakFactsFirst() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("8"), 300, 0);
    SetRange(f, 0, 2, 4);
    SetRange(f, 1, 3, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(4);
    QTest::keyClick(f, Qt::Key_F7);
    // The map is read off the window's thread first.
    QTRY_VERIFY(f->TestRunning());
    QStringList asked;
    for (int i = 0; i < f->CurrentTest()->Count(); ++i)
        asked.append(f->CurrentTest()->Expressions(i).Expression);
    QCOMPARE(asked, (QStringList{"3 + 4", "2 + 3", "2 + 4", "3 + 3"}));
    for (const char* a : {"7", "5", "6", "6"})
        Answer(f, QLatin1StringView(a), 300, 0);
    Settle(f);
    const QList<THistoryEntry> stored = Stored();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].Test.Ranges, QStringLiteral("2..4;3..4"));
    QCOMPARE(stored[0].Test.Correct, 4);
    // Three operands: no facts to practise, and the window says so.
    RowSwitch(f, 2)->setChecked(true);
    QVERIFY(Trigger(f, QStringLiteral("actPractiseWeakFacts")));
    QVERIFY(!f->TestRunning());
    QCOMPARE(fx.Fake.Shown.size(), 1);
    QCOMPARE(fx.Fake.Shown[0].Kind, QStringLiteral("message"));
    QVERIFY2(fx.Fake.Shown[0].Text.contains(QStringLiteral("two operands")),
             qPrintable(fx.Fake.Shown[0].Text));
}

void TestFormHistory::exportMasteryMap() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("8"), 300, 0);
    SetRange(f, 0, 3, 4);
    fx.Fake.NextFileName = fx.Path(QStringLiteral("map.html"));
    QVERIFY(Trigger(f, QStringLiteral("actExportMastery")));
    QCOMPARE(fx.Fake.LastFilter, QStringLiteral("HTML pages (*.html)"));
    QTRY_VERIFY(QFile::exists(fx.Fake.NextFileName));
    QFile html(fx.Fake.NextFileName);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    // 3 + 4 weak, 4 + 4 new: one cell of each colour, each with its mark and what the pointer
    // shows over it in the language in force, and the legend.
    QCOMPARE(page.count(QStringLiteral("class=\"c\" style=\"background:#B5524A;")), 1);
    QCOMPARE(page.count(QStringLiteral("class=\"c\" style=\"background:#C8C8C8;")), 1);
    QVERIFY(page.contains(QStringLiteral("title=\"3 + 4 \u2014 Weak\n")));
    QVERIFY(page.contains(QStringLiteral("title=\"4 + 4 \u2014 New\nNot asked yet\"></td>")));
    QVERIFY(page.contains(QStringLiteral("   wrong   ")));
    QVERIFY(page.contains(QStringLiteral("Weak: 1")));
    QVERIFY(page.contains(QStringLiteral("<h2>Addition test  3..4;4..4</h2>")));
}

// Two children on one login: each test goes to the history file of the learner who took it,
// and the Progress page, the list of learners and the settings follow the learner chosen.
void TestFormHistory::learnersKeepTheirOwnTests() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    // Looked up once the window is on screen.
    QTRY_COMPARE(cbLearner->currentText(), DefaultLearner());
    QVERIFY(f->History().Started());
    const QString anna = LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Anna"));
    const QString ben = LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Ben"));

    TypeLearner(f, QStringLiteral("  Anna "));
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QCOMPARE(cbLearner->currentText(), QStringLiteral("Anna"));
    QCOMPARE(ReadBytes(AppParams.IniFile).count("\r\nLearner=Anna\r\n"), 1);
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 300, 0);
    Settle(f);
    ShowSheet(f, "sheetProgress");
    TProgressPage* page = f->ProgressPage();
    QVERIFY(page);
    QTRY_COMPARE(page->Tests().size(), 1);

    // A new learner begins with an empty list.
    TypeLearner(f, QStringLiteral("Ben"));
    QCOMPARE(f->History().Learner(), QStringLiteral("Ben"));
    ShowSheet(f, "sheetProgress");
    auto* list = Control<QTableView>(page, "tvProgressTests");
    QTRY_VERIFY(page->Tests().isEmpty());
    QCOMPARE(list->model()->rowCount(), 0);
    Prepare(f, 2);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 300, 0);
    Answer(f, QStringLiteral("8"), 300, 0);
    Settle(f);
    ShowSheet(f, "sheetProgress");
    QTRY_COMPARE(page->Tests().size(), 1);
    QCOMPARE(page->Tests()[0].Test.Expressions, 2);

    // Both are in the list now, the login's own learner first; back to Anna, her test alone.
    QTRY_COMPARE(cbLearner->count(), 3);
    QCOMPARE(cbLearner->itemText(0), DefaultLearner());
    QCOMPARE(cbLearner->itemText(1), QStringLiteral("Anna"));
    QCOMPARE(cbLearner->itemText(2), QStringLiteral("Ben"));
    QVERIFY(ChooseLearner(f, QStringLiteral("Anna")));
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QCOMPARE(cbLearner->currentText(), QStringLiteral("Anna"));
    ShowSheet(f, "sheetProgress");
    // Ben's one test is listed until Anna's is read.
    QTRY_COMPARE(page->Tests().value(0).Test.Expressions, 1);
    QCOMPARE(page->Tests().size(), 1);
    QCOMPARE(list->model()->rowCount(), 1);

    // Each file holds its learner's tests, stored under the learner's name; the login's own has
    // none.
    f->close();
    QCOMPARE(Stored(anna).size(), 1);
    QCOMPARE(Stored(ben).size(), 1);
    QCOMPARE(StoredLearners(anna), QStringLiteral("Anna"));
    QCOMPARE(StoredLearners(ben), QStringLiteral("Ben"));
    QVERIFY(Stored().isEmpty());
    QCOMPARE(ReadBytes(AppParams.IniFile).count("\r\nLearner=Anna\r\n"), 1);

    // The next start is Anna's.
    fx.Form.reset();
    f = fx.Create();
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QCOMPARE(Control<TZQFlatComboBox>(f, "cbLearner")->currentText(), QStringLiteral("Anna"));
    QCOMPARE(f->History().FileName(), anna);
}

void TestFormHistory::learnerNotTaken_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("beeps");
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("forty-one characters") << QString(kLearnerNameMax + 1, u'x') << 1;
    QTest::newRow("control character") << QStringLiteral("Be\u0007n") << 1;
}

// A name that cannot be a learner's is not taken: the box shows the learner in force again, and
// no file is made for it.
void TestFormHistory::learnerNotTaken() {
    QFETCH(QString, typed);
    QFETCH(int, beeps);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    TypeLearner(f, QStringLiteral("Anna"));
    const QStringList files = QDir(fx.Dir.path()).entryList(QDir::Files);
    QLineEdit* edit = Control<TZQFlatComboBox>(f, "cbLearner")->lineEdit();
    // Pasted, as a key would not put a control character in.
    edit->setFocus();
    edit->setText(typed);
    edit->setModified(true);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QCOMPARE(edit->text(), QStringLiteral("Anna"));
    QCOMPARE(fx.Fake.Beeps, beeps);
    // Leaving the box after that takes nothing either.
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->setFocus();
    QCOMPARE(f->History().Learner(), QStringLiteral("Anna"));
    QCOMPARE(QDir(fx.Dir.path()).entryList(QDir::Files), files);
}

void TestFormHistory::learnerBoxOffWhileTestRuns_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F9, a test of the settings") << int(Qt::Key_F9) << int(Qt::NoModifier);
    QTest::newRow("F7, the weak facts") << int(Qt::Key_F7) << int(Qt::NoModifier);
    QTest::newRow("Shift+F9, the test again") << int(Qt::Key_F9) << int(Qt::ShiftModifier);
}

// While a test runs the box is off; a name typed and the next test started by its key from the
// box is taken first, so that the test is that learner's.
void TestFormHistory::learnerBoxOffWhileTestRuns() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* cbLearner = Control<TZQFlatComboBox>(f, "cbLearner");
    Prepare(f, 2);
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    // Off as the Settings page is looked at during the test.
    ShowSheet(f, "sheetSettings");
    QVERIFY(!cbLearner->isEnabled());
    ShowSheet(f, "sheetTest");
    Answer(f, QStringLiteral("7"), 300, 0);
    Answer(f, QStringLiteral("7"), 300, 0);
    QVERIFY(!f->TestRunning());
    QVERIFY(cbLearner->isEnabled());
    TypeLearner(f, QStringLiteral("Ben"));
    QCOMPARE(f->History().Learner(), QStringLiteral("Ben"));
    QLineEdit* edit = cbLearner->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Cleo"));
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // F7 reads Cleo's facts first.
    QTRY_VERIFY(f->TestRunning());
    QCOMPARE(f->History().Learner(), QStringLiteral("Cleo"));
    ShowSheet(f, "sheetSettings");
    QVERIFY(!cbLearner->isEnabled());
    ShowSheet(f, "sheetTest");
    while (f->TestRunning())
        Answer(f,
               f->CurrentTest()->Expressions(f->CurrentExpressionNo() - 1).ValidResult.ToString(),
               300, 0);
    Settle(f);
    QCOMPARE(Stored(LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Cleo"))).size(), 1);
    QVERIFY(Stored(LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Ben"))).isEmpty());
    QCOMPARE(fx.Fake.Beeps, 0);
}

// The login's own name, typed or chosen, is the default learner: the history of old, and no key
// in the settings file of a user who never named another.
void TestFormHistory::loginNameIsTheDefaultLearner() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    // Once the window is on screen, as a user sees it.
    QTRY_COMPARE(Control<TZQFlatComboBox>(f, "cbLearner")->currentText(), DefaultLearner());
    TypeLearner(f, DefaultLearner());
    QVERIFY(f->History().Learner().isEmpty());
    QCOMPARE(f->History().FileName(), AppParams.HistoryFile);
    TypeLearner(f, QStringLiteral("Anna"));
    QVERIFY(ChooseLearner(f, DefaultLearner()));
    QVERIFY(f->History().Learner().isEmpty());
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 300, 0);
    Settle(f);
    QCOMPARE(Stored().size(), 1);
    QCOMPARE(StoredLearners(AppParams.HistoryFile), DefaultLearner());
    f->close();
    QCOMPARE(ReadBytes(AppParams.IniFile).count("\r\nLearner=\r\n"), 1);
}

// A switch right after a test leaves the test with the learner who took it, and a writer held
// up by another program's hold on its file keeps its test for the next start, while the new
// learner goes on.
void TestFormHistory::writerBeforeFinishesItsTests() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    const QString anna = LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Anna"));
    const QString ben = LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Ben"));
    TypeLearner(f, QStringLiteral("Anna"));
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("7"), 300, 0);
    TypeLearner(f, QStringLiteral("Ben"));
    QCOMPARE(f->History().Learner(), QStringLiteral("Ben"));
    QTRY_COMPARE(Stored(anna).size(), 1);
    QVERIFY(Stored(ben).isEmpty());

    TypeLearner(f, QStringLiteral("Anna"));
    {
        TRawDb hold(anna);
        QVERIFY(hold.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QTest::keyClick(f, Qt::Key_F9);
        Answer(f, QStringLiteral("7"), 300, 0);
        TypeLearner(f, QStringLiteral("Ben"));
        QCOMPARE(f->History().Learner(), QStringLiteral("Ben"));
        QTest::keyClick(f, Qt::Key_F9);
        Answer(f, QStringLiteral("7"), 300, 0);
        Settle(f);
        QCOMPARE(Stored(ben).size(), 1);
        // The program ends while Anna's file is still held.
        f->close();
    }
    QVERIFY(QFile::exists(anna + QStringLiteral(".pending")));
    QCOMPARE(Stored(anna).size(), 1);
    fx.Form.reset();
    f = fx.Create();
    QCOMPARE(f->History().Learner(), QStringLiteral("Ben"));
    TypeLearner(f, QStringLiteral("Anna"));
    ShowSheet(f, "sheetProgress");
    QTRY_COMPARE(f->ProgressPage()->Tests().size(), 2);
    QCOMPARE(Stored(anna).size(), 2);
    QCOMPARE(Stored(ben).size(), 1);
}

// The export and F7 read the learner in force: Anna's wrong 3 + 4 is hers alone.
void TestFormHistory::readsFollowTheLearner() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    TypeLearner(f, QStringLiteral("Anna"));
    Prepare(f, 1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("8"), 300, 0);
    Settle(f);
    SetRange(f, 0, 2, 4);
    SetRange(f, 1, 3, 4);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(4);
    const struct {
        const char* Learner;
        int Rows; // of the CSV, after its header
        QStringList Practised;
    } cases[] = {
        {"Ben", 0, {"2 + 3", "2 + 4", "3 + 3", "3 + 4"}},
        {"Anna", 1, {"3 + 4", "2 + 3", "2 + 4", "3 + 3"}},
    };
    for (const auto& c : cases) {
        const QString learner = QLatin1StringView(c.Learner);
        TypeLearner(f, learner);
        QCOMPARE(f->History().Learner(), learner);
        fx.Fake.NextFileName = fx.Path(learner + QStringLiteral(".csv"));
        QVERIFY(Trigger(f, QStringLiteral("actExportHistory")));
        QTRY_VERIFY(QFile::exists(fx.Fake.NextFileName));
        QFile csv(fx.Fake.NextFileName);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(csv.readAll().count('\n'), 1 + c.Rows);
        QTest::keyClick(f, Qt::Key_F7);
        QTRY_VERIFY(f->TestRunning());
        QStringList asked;
        for (int i = 0; i < f->CurrentTest()->Count(); ++i)
            asked.append(f->CurrentTest()->Expressions(i).Expression);
        QCOMPARE(asked, c.Practised);
        // Stopped before an answer: nothing is kept.
        QVERIFY(Trigger(f, QStringLiteral("actStopTest")));
    }
    QVERIFY(fx.Fake.Shown.isEmpty());
}

QTEST_MAIN(TestFormHistory)
#include "test_formhistory.moc"
