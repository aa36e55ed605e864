// What the history keeps of a test the engine ran, and the writer that stores it on its own
// thread: stored whole before the writer goes away, the file opened only when asked, a failure
// told once.
#include "EngineFixtures.h"
#include "FakeClock.h"
#include "History.h"
#include "HistoryOfRun.h"
#include "HistoryWriter.h"
#include "RawDb.h"
#include "TestRun.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

THistoryTest Finished(int ms) {
    TTestRun run;
    run.Create(ttAddition, SevenParams(2));
    run.Begin();
    gFakeNow += ms;
    run.Answer(QStringLiteral("7"));
    gFakeNow += ms;
    run.Answer(QStringLiteral("7"));
    return HistoryTestOf(run, false, std::nullopt);
}

// Another program's exclusive hold on the file, for as long as it lives.
class TLock : public TRawDb {
public:
    explicit TLock(const QString& file) : TRawDb(file) { Exec(QStringLiteral("BEGIN EXCLUSIVE")); }
};

} // namespace

Q_DECLARE_METATYPE(THistoryNewBests)

class TestHistoryWriter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void ofRunStopped();
    void ofRunFinishedWithThreeOperands();
    void thinkingNeverAboveTheTimeToEnter();
    void worthStoring_data();
    void worthStoring();
    void opensOnlyWhenAsked();
    void storesAndTellsNewBests();
    void destructionStoresWhatWasHandedOver();
    void failureToldOnce();
    void lockedTestsKeptAndStoredOnce();
    void pendingFileReadWithCare();
    void retryPointsAtTheRetriedTest();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString File() const { return FDir->filePath(QStringLiteral("history.sqlite")); }
};

void TestHistoryWriter::initTestCase() {
    SetPreciseTickSource(FakeClock);
    qRegisterMetaType<THistoryNewBests>();
}

void TestHistoryWriter::cleanupTestCase() {
    SetPreciseTickSource(nullptr);
}

void TestHistoryWriter::init() {
    FDir = std::make_unique<QTemporaryDir>();
    gFakeNow = 1000;
}

void TestHistoryWriter::ofRunStopped() {
    TTestRun run;
    QVERIFY(run.Create(ttAddition, SevenParams(3)));
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(run.Begin());
    gFakeNow += 300;
    QVERIFY(run.KeyTyped());
    gFakeNow += 200;
    QCOMPARE(run.Answer(QStringLiteral("7")), TAnswerOutcome::Next);
    gFakeNow += 100; // answered without a key of its own, as a paste through the menu would not be
    QCOMPARE(run.Answer(QStringLiteral("8")), TAnswerOutcome::Next);
    gFakeNow += 50;
    QVERIFY(run.KeyTyped()); // the third is stopped after a key: it keeps no time
    QVERIFY(run.Stop());
    const THistoryTest t =
        HistoryTestOf(run, true, QStringLiteral("/home/u/Daily drill, \"hard\".NmrTest"));
    QVERIFY(t.StartedAt >= before.addSecs(-1) && t.StartedAt <= QDateTime::currentDateTime());
    QCOMPARE(t.Kind, QStringLiteral("Addition"));
    QCOMPARE(t.Operands, 2);
    QCOMPARE(t.Ranges, QStringLiteral("3..3;4..4"));
    QCOMPARE(t.Expressions, 3);
    QCOMPARE(t.Answered, 2);
    QCOMPARE(t.Correct, 1);
    QCOMPARE(t.TotalMs, 600);
    QVERIFY(t.Stopped);
    QCOMPARE(t.TestFile, std::optional(QStringLiteral("/home/u/Daily drill, \"hard\".NmrTest")));
    const QList<THistoryAnswer> expected{
        {1, QStringLiteral("3 + 4"), QStringLiteral("7"), QStringLiteral("7"), true, 500, 300},
        {2, QStringLiteral("3 + 4"), QStringLiteral("7"), QStringLiteral("8"), false, 100,
         std::nullopt},
        {3, QStringLiteral("3 + 4"), QStringLiteral("7"), std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
    };
    QCOMPARE(t.Answers, expected);
    QVERIFY(InconsistencyOf(t).isEmpty());
}

void TestHistoryWriter::ofRunFinishedWithThreeOperands() {
    TTestRun run;
    QVERIFY(run.Create(ttMultiplication, SevenParams(1, true)));
    QVERIFY(run.Begin());
    gFakeNow += 40;
    run.KeyTyped();
    gFakeNow += 60;
    QCOMPARE(run.Answer(QStringLiteral("12")), TAnswerOutcome::Finished);
    const THistoryTest t = HistoryTestOf(run, false, std::nullopt);
    QCOMPARE(t.Kind, QStringLiteral("Multiplication"));
    QCOMPARE(t.Operands, 3);
    QCOMPARE(t.Ranges, QStringLiteral("3..3;4..4;1..1"));
    QCOMPARE(t.Answers.size(), 1);
    QCOMPARE(t.Answers[0].Expression, QStringLiteral("3 * 4 * 1"));
    QCOMPARE(t.Answers[0].Correct, std::optional(true));
    QCOMPARE(t.Answers[0].TimeMs, std::optional<qint64>(100));
    QCOMPARE(t.Answers[0].FirstKeyMs, std::optional<qint64>(40));
    QVERIFY(!t.Stopped);
    QCOMPARE(t.TestFile, std::nullopt);
}

void TestHistoryWriter::thinkingNeverAboveTheTimeToEnter() {
    // The window restarts the clock when it is first shown; a key taken before that and an
    // answer after it must still give a thinking time within the answer's time.
    TTestRun run;
    QVERIFY(run.Create(ttAddition, SevenParams(1)));
    QVERIFY(run.Begin());
    gFakeNow += 500;
    QVERIFY(run.KeyTyped());
    run.RestartClock();
    gFakeNow += 20;
    QCOMPARE(run.Answer(QStringLiteral("7")), TAnswerOutcome::Finished);
    const THistoryTest t = HistoryTestOf(run, false, std::nullopt);
    QCOMPARE(t.Answers[0].TimeMs, std::optional<qint64>(20));
    QCOMPARE(t.Answers[0].FirstKeyMs, std::nullopt);
}

void TestHistoryWriter::worthStoring_data() {
    QTest::addColumn<int>("answers"); // answered before the end, of 2
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("worth");
    QTest::newRow("finished") << 2 << false << true;
    QTest::newRow("stopped after one answer") << 1 << true << true;
    QTest::newRow("stopped before any answer") << 0 << true << false;
}

void TestHistoryWriter::worthStoring() {
    QFETCH(int, answers);
    QFETCH(bool, stopped);
    QFETCH(bool, worth);
    TTestRun run;
    QVERIFY(run.Create(ttAddition, SevenParams(2)));
    QVERIFY(run.Begin());
    for (int i = 0; i < answers; ++i)
        run.Answer(QStringLiteral("7"));
    if (stopped)
        QVERIFY(run.Stop());
    QCOMPARE(run.Running(), false);
    QCOMPARE(WorthStoring(HistoryTestOf(run, stopped, std::nullopt)), worth);
}

void TestHistoryWriter::opensOnlyWhenAsked() {
    {
        THistoryWriter writer(File());
        writer.Wait();
        QVERIFY(!writer.Opened());
        QVERIFY(!QFile::exists(File()));
        writer.Open();
        writer.Wait();
        QVERIFY(writer.Opened());
        QVERIFY(QFile::exists(File()));
    }
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    QVERIFY(h.Tests().isEmpty());
}

void TestHistoryWriter::storesAndTellsNewBests() {
    THistoryWriter writer(File());
    writer.SetFluencyMs(2500);
    QSignalSpy stored(&writer, &THistoryWriter::stored);
    QSignalSpy notices(&writer, &THistoryWriter::notice);
    const THistoryTest slow = Finished(900);
    const THistoryTest fast = Finished(400);
    writer.Store(slow, 7);
    writer.Store(fast, 8);
    writer.Wait();
    QTRY_COMPARE(stored.size(), 2);
    QCOMPARE(notices.size(), 0);
    QCOMPARE(stored[0][0].toULongLong(), 7u);
    QCOMPARE(stored[1][0].toULongLong(), 8u);
    const qint64 slowId = stored[0][1].toLongLong();
    const qint64 fastId = stored[1][1].toLongLong();
    QVERIFY(slowId > 0 && fastId > slowId);
    // The first of a setup beats nothing; the second is faster both ways.
    QVERIFY(!stored[0][2].value<THistoryNewBests>().Any());
    QVERIFY(stored[1][2].value<THistoryNewBests>().PerfectMedian);
    QVERIFY(stored[1][2].value<THistoryNewBests>().Whole);
    THistory h(File());
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    std::optional<THistoryTest> back = h.Test(fastId);
    QVERIFY(back);
    THistoryTest expected = fast;
    expected.Id = fastId;
    // Stored to the millisecond, as started_at keeps it.
    expected.StartedAt = HistoryTimeFromText(HistoryTimeText(fast.StartedAt));
    QCOMPARE(*back, expected);
    // The facts' summaries are kept for the writer's threshold, every answer fed.
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Addition"), {{3, 3}, {4, 4}});
    QVERIFY(setup);
    QVERIFY(!h.FoldedFacts(*setup, 3000));
    const std::optional<QHash<TFact, TFactRecord>> facts = h.FoldedFacts(*setup, 2500);
    QVERIFY(facts);
    QCOMPARE(facts->size(), 1);
    QCOMPARE(facts->begin()->Answers.size(), 4);
    QCOMPARE(facts->begin()->Status.State, TFactState::Slow); // all on one day
}

void TestHistoryWriter::destructionStoresWhatWasHandedOver() {
    {
        THistoryWriter writer(File());
        for (int i = 0; i < 20; ++i)
            writer.Store(Finished(100 + i), quint64(i));
        // No Wait: the program closing right after its last test.
    }
    THistory h(File());
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    QCOMPARE(h.Tests().size(), 20);
}

void TestHistoryWriter::failureToldOnce() {
    // A regular file where the folder should be: permission bits would not stop root.
    const QString blocker = FDir->filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    THistoryWriter writer(blocker + QStringLiteral("/history.sqlite"));
    QSignalSpy stored(&writer, &THistoryWriter::stored);
    QSignalSpy notices(&writer, &THistoryWriter::notice);
    writer.Store(Finished(100), 1);
    writer.Store(Finished(100), 2);
    writer.Wait();
    // Both wait; that is told once, with the reason.
    QTRY_COMPARE(notices.size(), 1);
    const auto n = notices[0][0].value<THistoryNotice>();
    QCOMPARE(n.Kind, THistoryNotice::nkWaiting);
    QVERIFY(n.File.endsWith(QStringLiteral("blocker/history.sqlite")));
    QVERIFY(!n.Reason.isEmpty());
    QCOMPARE(stored.size(), 0);
    // Once the folder can be made, the writer's next try stores them, oldest first.
    QVERIFY(QFile::remove(blocker));
    QVERIFY(QDir().mkdir(blocker));
    QTRY_COMPARE_WITH_TIMEOUT(stored.size(), 2, 10000);
    QVERIFY(stored[0][1].toLongLong() > 0);
    QCOMPARE(stored[0][0].toULongLong(), 1u);
    QCOMPARE(stored[1][0].toULongLong(), 2u);
    QTRY_COMPARE(notices.size(), 2);
    QCOMPARE(notices[1][0].value<THistoryNotice>().Kind, THistoryNotice::nkStoredLater);
}

// Another program holds the file for longer than any busy wait: the tests are kept, across a
// restart if need be, and stored once each.
void TestHistoryWriter::lockedTestsKeptAndStoredOnce() {
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    const THistoryTest first = Finished(100);
    const THistoryTest second = Finished(200);
    const THistoryTest third = Finished(300);
    {
        TLock lock(File());
        THistoryWriter writer(File(), nullptr, 50);
        QSignalSpy notices(&writer, &THistoryWriter::notice);
        QSignalSpy stored(&writer, &THistoryWriter::stored);
        writer.Store(first, 1);
        writer.Store(second, 2, 1); // a retry of the first
        writer.Wait();
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].value<THistoryNotice>().Kind, THistoryNotice::nkWaiting);
        QVERIFY2(notices[0][0].value<THistoryNotice>().Reason.contains(QStringLiteral("locked")),
                 qPrintable(notices[0][0].value<THistoryNotice>().Reason));
        QCOMPARE(stored.size(), 0);
        // The program ends while the file is still held.
    }
    QVERIFY(QFile::exists(File() + QStringLiteral(".pending")));
    {
        THistory h(File());
        QCOMPARE(h.OpenExisting(), THistoryState::Writable);
        QVERIFY(h.Tests().isEmpty());
    }
    // A copy of the pending file, as if a crash had come between storing and removing it.
    QVERIFY(
        QFile::copy(File() + QStringLiteral(".pending"), FDir->filePath(QStringLiteral("copy"))));
    {
        THistoryWriter writer(File(), nullptr, 50);
        QSignalSpy stored(&writer, &THistoryWriter::stored);
        QSignalSpy notices(&writer, &THistoryWriter::notice);
        writer.Open();
        writer.Store(third, 3);
        writer.Wait();
        QTRY_COMPARE(stored.size(), 3);
        QCOMPARE(stored[2][0].toULongLong(), 3u);
        // The user heard they were waiting; now that they are stored, that is told.
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].value<THistoryNotice>().Kind, THistoryNotice::nkStoredLater);
    }
    QVERIFY(!QFile::exists(File() + QStringLiteral(".pending")));
    QVERIFY(
        QFile::rename(FDir->filePath(QStringLiteral("copy")), File() + QStringLiteral(".pending")));
    {
        THistoryWriter writer(File(), nullptr, 50);
        writer.Open();
        writer.Wait();
    }
    QVERIFY(!QFile::exists(File() + QStringLiteral(".pending")));
    THistory h(File());
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    const QList<THistoryEntry> tests = h.Tests();
    QCOMPARE(tests.size(), 3);
    // Oldest first as handed over, the retry still pointing at the test it retried.
    const std::optional<THistoryTest> a = h.Test(tests[2].Test.Id);
    const std::optional<THistoryTest> b = h.Test(tests[1].Test.Id);
    QCOMPARE(a->Answers, first.Answers);
    QCOMPARE(a->TotalMs, first.TotalMs);
    QCOMPARE(b->TotalMs, second.TotalMs);
    QCOMPARE(b->RetryOf, std::optional<qint64>(a->Id));
    QCOMPARE(h.Test(tests[0].Test.Id)->TotalMs, third.TotalMs);
}

// What the pending file holds is read back as outside input: what is not a test is left out.
void TestHistoryWriter::pendingFileReadWithCare() {
    THistoryTest good = Finished(100);
    {
        TLock lock(File());
        THistoryWriter writer(File(), nullptr, 50);
        writer.Store(good, 1);
        writer.Wait();
    }
    QFile pending(File() + QStringLiteral(".pending"));
    QVERIFY(pending.open(QIODevice::ReadOnly));
    QByteArray bytes = pending.readAll();
    pending.close();
    // A second test whose counts disagree with its answers, one with a time past any clock,
    // and no test at all.
    const QByteArray test =
        bytes.mid(bytes.indexOf('[') + 1, bytes.lastIndexOf(']') - bytes.indexOf('[') - 1);
    QByteArray wrongCounts = test;
    wrongCounts.replace("\"correct\":2", "\"correct\":1");
    QByteArray hugeTime = test;
    hugeTime.replace("\"total_ms\":", "\"total_ms\":1e300,\"x\":");
    bytes = "{\"tests\":[" + test + "," + wrongCounts + "," + hugeTime + ",7,null]}";
    QVERIFY(pending.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pending.write(bytes);
    pending.close();
    {
        THistoryWriter writer(File(), nullptr, 50);
        writer.Open();
        writer.Wait();
    }
    THistory h(File());
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    QCOMPARE(h.Tests().size(), 1);
    QVERIFY(!QFile::exists(File() + QStringLiteral(".pending")));
}

// A retry is handed over before the id of the test it retried has come back to the window.
void TestHistoryWriter::retryPointsAtTheRetriedTest() {
    THistoryWriter writer(File());
    QSignalSpy stored(&writer, &THistoryWriter::stored);
    writer.Store(Finished(900), 1);
    writer.Store(Finished(800), 2, 1);
    writer.Store(Finished(700), 3, 2);  // a retry of the retry
    writer.Store(Finished(600), 4, 99); // a ticket never stored points at nothing
    writer.Wait();
    QTRY_COMPARE(stored.size(), 4);
    QList<qint64> ids;
    for (const QList<QVariant>& s : stored)
        ids << s[1].toLongLong();
    THistory h(File());
    QCOMPARE(h.OpenExisting(), THistoryState::Writable);
    QVERIFY(!h.Test(ids[0])->RetryOf);
    QCOMPARE(h.Test(ids[1])->RetryOf, std::optional<qint64>(ids[0]));
    QCOMPARE(h.Test(ids[2])->RetryOf, std::optional<qint64>(ids[1]));
    QVERIFY(!h.Test(ids[3])->RetryOf);
}

QTEST_GUILESS_MAIN(TestHistoryWriter)
#include "test_historywriter.moc"
