// The practice history on real SQLite files in a temporary folder: round trips, the schema and
// its migration, the queries of the Progress page, the CSV export and every fault the file can
// have (damaged, newer, unwritable, full, locked, shared by two programs).
#include "FileSizeLimit.h"
#include "History.h"
#include "RawDb.h"
#include "StoredTest.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <unistd.h>

namespace {

// Parses with milliseconds and an offset or Z, so "2025-01-01T00:00:00.000Z" becomes a UTC time;
// text it cannot read gives an invalid QDateTime rather than an error.
QDateTime At(const QString& iso) {
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

// Builds a right answer whose expression and result follow from the position alone: position 2
// gives "2 + 20" with 22 as both the valid and the user's result. The CSV expectations further
// down rely on exactly these texts.
THistoryAnswer Right(int position, qint64 timeMs, qint64 firstKeyMs = 300) {
    const QString r = QString::number(position * 11);
    return {
        position,  QStringLiteral("%1 + %2").arg(position).arg(position * 10), r, r, true, timeMs,
        firstKeyMs};
}

// Keeps the expression, times and first key of a right answer, so the answer still counts as
// answered; only the user's result "-1" and the verdict make it wrong.
THistoryAnswer Wrong(int position, qint64 timeMs, qint64 firstKeyMs = 300) {
    THistoryAnswer a = Right(position, timeMs, firstKeyMs);
    a.UserResult = QStringLiteral("-1");
    a.Correct = false;
    return a;
}

// Clears all four optional fields, which is what the history reads as not answered; the migration
// test counts rows where these are NULL, and the broken-test rows set one back to make a
// contradiction.
THistoryAnswer NotAnswered(int position) {
    THistoryAnswer a = Right(position, 0);
    a.UserResult.reset();
    a.Correct.reset();
    a.TimeMs.reset();
    a.FirstKeyMs.reset();
    return a;
}

// The stored test of these answers, started at an ISO time.
THistoryTest MakeTest(const QList<THistoryAnswer>& answers, const QString& startedAt,
                      const QString& kind = QStringLiteral("Addition"),
                      const QString& ranges = QStringLiteral("1..99;1..99")) {
    // StoredTest takes the counts from the answers, so a test built here is consistent; rows that
    // set Answered, Correct or TotalMs by hand afterwards make it disagree on purpose.
    return StoredTest(At(startedAt), kind, ranges, answers);
}

// Takes the test by value and sets the id a store assigned, because read-back tests carry their id
// while the test handed to Store did not have it.
THistoryTest WithId(THistoryTest t, qint64 id) {
    t.Id = id;
    return t;
}

// The first layout, before the time to the first key was kept, with one test (id 7).
void MakeVersion1(const QString& file) {
    {
        // Writes through a raw connection so the file has exactly the old layout; the inner block
        // closes it before the caller opens a THistory, and any failed QVERIFY returns from this
        // function early.
        TRawDb raw(file);
        QVERIFY(raw.Ok());
        // The columns of the first layout: none of retry_of, time_limit_s, median_ms, uid or
        // learner, which the migration tests expect the current schema to add after stopped and
        // test_file.
        QVERIFY(raw.Exec(QStringLiteral(
            "CREATE TABLE tests (id INTEGER PRIMARY KEY, started_at TEXT NOT NULL, kind TEXT NOT "
            "NULL, operands INTEGER NOT NULL, ranges TEXT NOT NULL, expressions INTEGER NOT NULL, "
            "answered INTEGER NOT NULL, correct INTEGER NOT NULL, total_ms INTEGER NOT NULL, "
            "stopped INTEGER NOT NULL CHECK (stopped IN (0, 1)), test_file TEXT)")));
        // No first_key_ms here, so answers of this layout read back without a time to the first
        // key; the position check and the composite key still apply.
        QVERIFY(raw.Exec(QStringLiteral(
            "CREATE TABLE answers (test_id INTEGER NOT NULL REFERENCES tests(id) ON DELETE "
            "CASCADE, position INTEGER NOT NULL CHECK (position >= 1), expression TEXT NOT NULL, "
            "valid_result TEXT NOT NULL, user_result TEXT, correct INTEGER CHECK (correct IN (0, "
            "1)), time_ms INTEGER, PRIMARY KEY (test_id, position))")));
        // Both indexes are part of the old layout the migration starts from, so it meets them as a
        // real file of that version would have them.
        QVERIFY(raw.Exec(
            QStringLiteral("CREATE INDEX tests_by_time ON tests (julianday(started_at))")));
        QVERIFY(raw.Exec(QStringLiteral(
            "CREATE INDEX tests_by_setup ON tests (kind, ranges, julianday(started_at))")));
        // The test with id 7 starts at +02:00 and has two answers, one right; later tests read it
        // back by this id and export it.
        QVERIFY(raw.Exec(QStringLiteral(
            "INSERT INTO tests VALUES (7, '2024-06-01T10:00:00.000+02:00', 'Addition', 2, "
            "'1..9;1..9', 2, 2, 1, 3000, 0, NULL)")));
        // The second answer is wrong, "9" for "4 + 4", with 2000 ms: migrationFromVersion1 checks
        // that both survive the migration unchanged.
        QVERIFY(raw.Exec(QStringLiteral("INSERT INTO answers VALUES (7, 1, '1 + 2', '3', '3', 1, "
                                        "1000), (7, 2, '4 + 4', '8', '9', 0, 2000)")));
        // The version number in the header is what tells the history which migration steps the
        // file still needs.
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 1")));
    }
}

} // namespace

// Lets THistoryTest be a column of test data and be compared with QCOMPARE, which the data-driven
// tests below need.
Q_DECLARE_METATYPE(THistoryTest)

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs private slots in the order declared and calls init before each one, so this
    // first test also gets a fresh folder and an empty notice list.
    void timeTextsReadAsTheGeneralParserDoes();
    void init();
    void storeAndReadBack_data();
    void storeAndReadBack();
    void newestFirstByInstant();
    void medianOfAnsweredTimes_data();
    void medianOfAnsweredTimes();
    void migrationFromEmpty_data();
    void migrationFromEmpty();
    void migrationFromVersion1();
    void migrationFromVersion2();
    void learnerAndIdsOfAnOlderFile_data();
    void learnerAndIdsOfAnOlderFile();
    // Unlike the others, these tests turn on sending to the server before storing, since only
    // tests stored while it is on are expected to wait.
    void outboxHoldsWhatWaitsForTheServer();
    void newerVersionOpenedReadOnly();
    void damagedFileMovedAside_data();
    void damagedFileMovedAside();
    void damageFoundWhileStoring();
    void unwritableFolder();
    void fullDiskStoresWholeOrNothing();
    void brokenTestStoresNothing_data();
    void brokenTestStoresNothing();
    // Holds a write lock from a second connection, the one fault here that goes away without
    // touching the file.
    void lockedDatabase();
    void twoProcessesStoring_data();
    void twoProcessesStoring();
    void deleteRemovesAnswers();
    void setupsMostRecentFirst();
    void trendOfOneSetup();
    void bestsOfSetup();
    void newBests();
    void derivedFromTheListAgree();
    void practiceDays_data();
    void practiceDays();
    void csvField_data();
    void csvField();
    void csvReadsBackWithPython();
    void csvExportFailureKeepsOldFile();
    void openExistingCreatesNothing();
    void tablesNotMatchingTheVersion_data();
    void tablesNotMatchingTheVersion();
    void readingForExportTouchesNothing_data();
    void readingForExportTouchesNothing();
    void craftedRowsLeaveOtherFacts_data();
    void craftedRowsLeaveOtherFacts();
    void craftedSummaryRead();
    void storedOnlyIfNew();

private:
    // The file sits in the folder made new by init, so each test function starts without a history
    // file unless it writes one.
    QString File() const { return FDir->filePath(QStringLiteral("history.sqlite")); }
    // Collects the notices of a history for the test to check.
    void Watch(THistory& h) {
        // The handler captures this, so it must not outlive the test object; every notice the
        // history raises is appended for the checks to count.
        h.SetNoticeHandler([this](const THistoryNotice& n) { FNotices.append(n); });
    }

    // Replaced in init; the old folder is removed with everything in it when the pointer lets go
    // of it.
    std::unique_ptr<QTemporaryDir> FDir;
    // Counted by most tests: zero notices on success, exactly one for a fault that must be told
    // once.
    QList<THistoryNotice> FNotices;
};

void TestHistory::init() {
    // A new temporary folder per test function keeps files, .bad copies and exports of one test
    // away from the next.
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Notices from an earlier test function would otherwise make the size checks fail.
    FNotices.clear();
}

void TestHistory::storeAndReadBack_data() {
    // Each row below is a whole test, stored and read back by storeAndReadBack.
    QTest::addColumn<THistoryTest>("test");
    // The two first-key times differ, so a mix-up between answers would show in the comparison.
    QTest::newRow("finished, all right")
        << MakeTest({Right(1, 1200, 450), Right(2, 900, 610)}, "2025-03-01T21:05:57.120+01:00");
    // A Z time, another kind and ranges with a different width check that kind and ranges are
    // stored as given.
    QTest::newRow("finished with a wrong answer")
        << MakeTest({Right(1, 1500), Wrong(2, 3100, 2900), Right(3, 800)},
                    "2025-03-02T08:00:00.000Z", "Multiplication", "2..9;10..99");
    // A stopped test with a first key at 0 ms and two unanswered expressions: zero must come back
    // as zero, and the unanswered rows as empty.
    THistoryTest stopped =
        MakeTest({Right(1, 1000, 0), Wrong(2, 2000), NotAnswered(3), NotAnswered(4)},
                 "2025-12-31T23:59:59.999-05:30", "Subtraction");
    // Set by hand so the total cannot be rebuilt from the answer times; it must be stored as
    // given.
    stopped.TotalMs = 4321; // the clock ran on into the expression that was stopped
    QTest::newRow("stopped, two not answered") << stopped;
    // Ranges with three parts, a zero-width range and large negative bounds, all kept as one text.
    THistoryTest texts = MakeTest({Right(1, 700)}, "2024-02-29T12:00:00.000+14:00",
                                  "AdditionSubtraction", "-10000000..10000000;0..0;-5..5");
    // A path with letters beyond ASCII, a comma and quotes, to be kept byte for byte.
    texts.TestFile = QString::fromUtf8("/home/zoë/Übungen, \"schnell\"/Tägliches.NmrTest");
    // A minus sign that is not the ASCII hyphen and a blank inside the number, which must not be
    // normalised.
    texts.Answers[0].Expression = QString::fromUtf8("−7 000 + 12");
    QTest::newRow("test file and texts beyond ASCII") << texts;
}

void TestHistory::storeAndReadBack() {
    QFETCH(THistoryTest, test);
    qint64 id = 0;
    {
        THistory h(File());
        Watch(h);
        QCOMPARE(h.Open(), THistoryState::Writable);
        // A positive id means stored; every refusal in these tests returns 0.
        id = h.Store(test);
        QVERIFY(id > 0);
    }
    // Read back through a new connection: what is compared came from the file.
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const std::optional<THistoryTest> back = h.Test(id);
    QVERIFY(back);
    // Compares the whole test, answers included, with the id it was given.
    QCOMPARE(*back, WithId(test, id));
    // QDateTime equality compares instants only, so the offset is checked on its own; a test
    // stored at +01:00 must not come back as UTC.
    QCOMPARE(back->StartedAt.offsetFromUtc(), test.StartedAt.offsetFromUtc());
    // The text form must also match, which catches a change of milliseconds or of how the offset
    // is written.
    QCOMPARE(HistoryTimeText(back->StartedAt), HistoryTimeText(test.StartedAt));
    // The list does not carry answers, so the expected entry below drops them before the
    // comparison.
    const QList<THistoryEntry> list = h.Tests();
    QCOMPARE(list.size(), 1);
    THistoryTest listed = WithId(test, id);
    listed.Answers.clear();
    QCOMPARE(list.first().Test, listed);
    // A successful store and read must raise no notice at all.
    QVERIFY(FNotices.isEmpty());
}

void TestHistory::newestFirstByInstant() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // By the text the +02:00 test would come last; by the clock it is the earliest.
    const qint64 a = h.Store(MakeTest({Right(1, 1)}, "2025-05-01T10:00:00.000+02:00"));
    const qint64 b = h.Store(MakeTest({Right(1, 1)}, "2025-05-01T09:30:00.000Z"));
    const qint64 c = h.Store(MakeTest({Right(1, 1)}, "2025-05-01T08:00:00.000-03:00"));
    const qint64 d = h.Store(MakeTest({Right(1, 1)}, "2025-05-01T09:30:00.000Z"));
    QList<qint64> order;
    for (const THistoryEntry& e : h.Tests())
        order.append(e.Test.Id);
    // b and d start at the same instant; d, stored later, is expected first.
    QCOMPARE(order, (QList<qint64>{c, d, b, a}));
}

void TestHistory::medianOfAnsweredTimes_data() {
    QTest::addColumn<QList<THistoryAnswer>>("answers");
    QTest::addColumn<double>("median"); // < 0: none
    QTest::newRow("one") << QList<THistoryAnswer>{Right(1, 5000)} << 5000.0;
    // Sorted, the times are 1000, 2000 and 3000, so the median is 2000; the wrong answer counts
    // because it was answered.
    QTest::newRow("odd, unsorted")
        << QList<THistoryAnswer>{Right(1, 3000), Right(2, 1000), Wrong(3, 2000)} << 2000.0;
    // Sorted 1000, 2000, 3000, 4000: the middle two give (2000 + 3000) / 2 = 2500.
    QTest::newRow("even: mean of the middle two")
        << QList<THistoryAnswer>{Right(1, 4000), Right(2, 1000), Right(3, 3000), Right(4, 2000)}
        << 2500.0;
    // Only 1000 and 3000 have a time, so the median is their mean, 2000; the unanswered positions
    // add nothing.
    QTest::newRow("not answered left out")
        << QList<THistoryAnswer>{Right(1, 1000), NotAnswered(2), Right(3, 3000), NotAnswered(4)}
        << 2000.0;
    // Sorted 700, 700, 9000: the middle is 700, however far off the last one is.
    QTest::newRow("equal times") << QList<THistoryAnswer>{Right(1, 700), Right(2, 700),
                                                          Right(3, 9000)}
                                 << 700.0;
    // With no time at all there is no median, which the negative expected value marks.
    QTest::newRow("none answered") << QList<THistoryAnswer>{NotAnswered(1), NotAnswered(2)} << -1.0;
}

void TestHistory::medianOfAnsweredTimes() {
    QFETCH(QList<THistoryAnswer>, answers);
    QFETCH(double, median);
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // A neighbour with other times makes sure the median looks at its own test only.
    h.Store(MakeTest({Right(1, 1), Right(2, 99999)}, "2025-01-01T00:00:00.000Z"));
    const qint64 id = h.Store(MakeTest(answers, "2025-01-02T00:00:00.000Z"));
    QVERIFY(id > 0);
    const QList<THistoryEntry> list = h.Tests();
    QCOMPARE(list.size(), 2);
    // The test under check is the newer one, so it heads the list.
    QCOMPARE(list.first().Test.Id, id);
    if (median < 0)
        QVERIFY(!list.first().MedianMs);
    else
        QCOMPARE(list.first().MedianMs.value_or(-1), median);
}

void TestHistory::migrationFromEmpty_data() {
    QTest::addColumn<int>("start"); // 0: no file, 1: a file of no bytes, 2: a database, no tables
    QTest::newRow("no file") << 0;
    QTest::newRow("file of no bytes") << 1;
    QTest::newRow("database without tables") << 2;
}

void TestHistory::migrationFromEmpty() {
    QFETCH(int, start);
    // An existing file of no bytes, which the history must treat as a new database rather than as
    // damage.
    if (start == 1)
        WriteBytes(File(), {});
    if (start == 2) {
        // A page size and a VACUUM make the raw connection write a real database header with no
        // tables in it.
        TRawDb raw(File());
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA page_size = 1024")));
        QVERIFY(raw.Exec(QStringLiteral("VACUUM")));
    }
    {
        THistory h(File());
        Watch(h);
        QCOMPARE(h.Open(), THistoryState::Writable);
        // One unanswered answer, so exactly one answer row is expected to hold NULL in all three
        // optional columns.
        QVERIFY(h.Store(MakeTest({Right(1, 10), NotAnswered(2)}, "2025-01-01T00:00:00.000Z")) > 0);
    }
    TRawDb raw(File());
    // After the first store the header holds the current schema version, whichever of the three
    // empty starts was used.
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), THistory::SchemaVersion);
    // WAL mode is kept in the file itself, which is why a fresh raw connection can read it back.
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // Columns are listed in the order they were created; a column added anywhere but at the end
    // would change this text and the CSV column order with it.
    QCOMPARE(
        raw.Value(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                 "pragma_table_info('tests') ORDER BY cid)"))
            .toString(),
        QStringLiteral("id,started_at,kind,operands,ranges,expressions,answered,correct,"
                       "total_ms,stopped,test_file,retry_of,time_limit_s,median_ms,uid,learner"));
    QCOMPARE(raw.Value(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                      "pragma_table_info('answers') ORDER BY cid)"))
                 .toString(),
             QStringLiteral("test_id,position,expression,valid_result,user_result,correct,time_ms,"
                            "first_key_ms"));
    // The key of an answer is the test and its position, in that order.
    QCOMPARE(raw.Value(QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                      "pragma_table_info('answers') WHERE pk > 0 ORDER BY pk)"))
                 .toString(),
             QStringLiteral("test_id,position"));
    // Only the not-answered row has all three empty: none of the right answer's values were lost.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM answers WHERE user_result IS NULL AND "
                                      "correct IS NULL AND time_ms IS NULL"))
                 .toInt(),
             1);
    QVERIFY(FNotices.isEmpty());
}

void TestHistory::migrationFromVersion1() {
    MakeVersion1(File());
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Id 7 is the test written into the first layout; the migration must keep both it and its id.
    const std::optional<THistoryTest> old = h.Test(7);
    QVERIFY(old);
    QCOMPARE(old->Answers.size(), 2);
    // The wrong answer's "9" and its 2000 ms come through the migration as they were.
    QCOMPARE(old->Answers[1].UserResult, std::optional<QString>(QStringLiteral("9")));
    QCOMPARE(old->Answers[1].TimeMs, std::optional<qint64>(2000));
    // Version 1 had no first-key column, so neither old answer may read back with one.
    QVERIFY(!old->Answers[0].FirstKeyMs);
    QVERIFY(!old->Answers[1].FirstKeyMs);
    const THistoryTest fresh = MakeTest({Right(1, 900, 333)}, "2025-01-01T00:00:00.000Z");
    const qint64 id = h.Store(fresh);
    // A test stored after the migration keeps its 333 ms first key, so the new column is in use.
    QCOMPARE(h.Test(id), std::optional<THistoryTest>(WithId(fresh, id)));
    QCOMPARE(h.Tests().size(), 2);
    // Closed first so the raw connection reads the header the history left behind.
    h.Close();
    TRawDb raw(File());
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), THistory::SchemaVersion);
    QVERIFY(FNotices.isEmpty());
}

// The tests of a file from before learners belong to the learner of the program that brings it
// up, each with an id of its own; none of them waits for the server, which they never knew.
void TestHistory::learnerAndIdsOfAnOlderFile_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("version 5") << 5;
    QTest::newRow("version 6") << 6;
}

void TestHistory::learnerAndIdsOfAnOlderFile() {
    QFETCH(int, version);
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        // Three tests on consecutive days at +01:00, each with one right and one wrong answer.
        for (int i = 0; i < 3; ++i)
            QVERIFY(h.Store(MakeTest({Right(1, 900 + i), Wrong(2, 1200)},
                                     QStringLiteral("2025-01-0%1T10:00:00.000+01:00").arg(i + 1))) >
                    0);
    }
    {
        TRawDb raw(File());
        // Turns the file back to the given version through the raw connection; what follows treats
        // it as a file of that version.
        QVERIFY(TakeBackToVersion(raw, version));
    }
    THistory h(File());
    Watch(h);
    // Learner and sending are set before Open, so the migration inside Open is where the older
    // tests get their learner.
    h.SetLearner(QStringLiteral("Anna"));
    h.SetSendToServer(true);
    QCOMPARE(h.Open(), THistoryState::Writable);
    QCOMPARE(h.Tests().size(), 3);
    // Nothing waits for the server even with sending on: tests migrated from an older file are not
    // put in the outbox.
    QCOMPARE(h.OutgoingCount(), 0);
    h.Close();
    TRawDb raw(File());
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), THistory::SchemaVersion);
    // group_concat skips NULLs, so this shows that Anna is the only learner written, not alone
    // that every row has one.
    QCOMPARE(raw.Value(QStringLiteral("SELECT group_concat(DISTINCT learner) FROM tests")),
             QVariant(QStringLiteral("Anna")));
    // The pattern matches lowercase version 4 UUID text with a variant digit of 8, 9, a or b;
    // three distinct matches mean each old test got an id of its own.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(DISTINCT uid) FROM tests WHERE uid GLOB"
                                      " '[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                                      "[0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-4"
                                      "[0-9a-f][0-9a-f][0-9a-f]-[89ab][0-9a-f][0-9a-f][0-9a-f]-"
                                      "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]"
                                      "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]'"))
                 .toInt(),
             3);
    QVERIFY(FNotices.isEmpty());
}

// Tests stored while a server is set wait for it, the oldest first, with what the server keeps
// of them; a test sent, or deleted here, waits no more.
void TestHistory::outboxHoldsWhatWaitsForTheServer() {
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Stored before sending is turned on, so it is not among the three counted as waiting below.
    QVERIFY(h.Store(MakeTest({Right(1, 500)}, "2025-01-05T10:00:00.000Z")) > 0);
    h.SetSendToServer(true);
    const THistoryTest late = MakeTest({Right(1, 700), Wrong(2, 900)}, "2025-01-07T10:00:00.000Z");
    const THistoryTest early = MakeTest({Right(1, 600)}, "2025-01-06T10:00:00.000Z");
    const THistoryTest gone = MakeTest({Wrong(1, 800)}, "2025-01-08T10:00:00.000Z");
    // The later test is stored first: the outbox order checked below must come from the start
    // times, not from the order of storing.
    const qint64 lateId = h.Store(late);
    const qint64 earlyId = h.Store(early);
    const qint64 goneId = h.Store(gone);
    QCOMPARE(h.OutgoingCount(), 3);
    // Deleting a waiting test takes it out of the outbox, leaving two.
    QVERIFY(h.Delete(goneId));
    const QList<THistory::TOutgoing> out = h.Outgoing(10);
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0].Test, WithId(early, earlyId));
    QCOMPARE(out[1].Test, WithId(late, lateId));
    // The late test's answered times are 700 and 900, so the median sent along with it is 800.
    QCOMPARE(out[1].MedianMs, std::optional<double>(800));
    // The uid must parse as a UUID and differ between tests, since the server keeps one copy per
    // uid.
    QVERIFY(!QUuid::fromString(out[0].Uid).isNull());
    QVERIFY(out[0].Uid != out[1].Uid);
    // The number given caps the batch: a limit of 1 returns only the oldest.
    QCOMPARE(h.Outgoing(1).size(), 1);
    // Marked by the local id; afterwards only the late test waits, with the same uid as before.
    QVERIFY(h.MarkSent({earlyId}));
    QCOMPARE(h.OutgoingCount(), 1);
    QCOMPARE(h.Outgoing(10).at(0).Uid, out[1].Uid);
    QVERIFY(FNotices.isEmpty());
}

// The layout before retries and time limits: its tests read back as neither, and new ones keep
// both; a retry outlives the test it retried.
void TestHistory::migrationFromVersion2() {
    // Version 2 is built on the first layout: the answers gain first_key_ms and an index, then the
    // header says 2.
    MakeVersion1(File());
    {
        TRawDb raw(File());
        QVERIFY(raw.Exec(QStringLiteral("ALTER TABLE answers ADD COLUMN first_key_ms INTEGER")));
        QVERIFY(
            raw.Exec(QStringLiteral("CREATE INDEX answers_by_time ON answers (test_id, time_ms)")));
        // Only the first answer gets a first key, so a read that filled both would show.
        QVERIFY(
            raw.Exec(QStringLiteral("UPDATE answers SET first_key_ms = 400 WHERE position = 1")));
        QVERIFY(raw.Exec(QStringLiteral("PRAGMA user_version = 2")));
    }
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::Writable);
    const std::optional<THistoryTest> old = h.Test(7);
    QVERIFY(old);
    // The old test had no retry link and no time limit, and must read back with neither.
    QVERIFY(!old->RetryOf);
    QVERIFY(!old->TimeLimitS);
    QCOMPARE(old->Answers[0].FirstKeyMs, std::optional<qint64>(400));
    THistoryTest retry = MakeTest({Wrong(1, 700)}, "2025-01-01T00:00:00.000Z");
    // The retry points at the old test by its id.
    retry.RetryOf = 7;
    const qint64 retryId = h.Store(retry);
    QVERIFY(retryId > 0);
    QCOMPARE(h.Test(retryId), std::optional<THistoryTest>(WithId(retry, retryId)));
    THistoryTest timed = MakeTest({Right(1, 900), NotAnswered(2)}, "2025-01-02T00:00:00.000Z");
    // Not stopped yet with an unanswered expression, as when the time ran out; a limit of 3
    // seconds is kept with it.
    timed.Stopped = false;
    timed.TimeLimitS = 3;
    const qint64 timedId = h.Store(timed);
    QCOMPARE(h.Test(timedId), std::optional<THistoryTest>(WithId(timed, timedId)));
    // A limit of 0 is no limit, and the file says so with NULL only.
    timed.TimeLimitS = 0;
    // A limit of 0 is refused with a return of 0 and one notice, counted at the end.
    QCOMPARE(h.Store(timed), qint64(0));
    // The retried test is deleted; the retry stays and only loses its link, so two tests remain.
    QVERIFY(h.Delete(7));
    QVERIFY(!h.Test(retryId)->RetryOf);
    QCOMPARE(h.Tests().size(), 2);
    h.Close();
    TRawDb raw(File());
    QCOMPARE(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), THistory::SchemaVersion);
    QCOMPARE(FNotices.size(), 1); // the refused limit of 0
}

void TestHistory::newerVersionOpenedReadOnly() {
    const THistoryTest test = MakeTest({Right(1, 500)}, "2025-01-01T00:00:00.000Z");
    qint64 id = 0;
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        id = h.Store(test);
    }
    {
        TRawDb raw(File());
        // A version one past the program's own stands for a file written by a later program.
        QVERIFY(
            raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(THistory::SchemaVersion + 1)));
    }
    // Bytes taken before opening are compared at the end: opening, reading, a refused store and a
    // refused delete must not change the file.
    const QByteArray before = ReadBytes(File());
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::ReadOnly);
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNewerVersion);
    QCOMPARE(FNotices[0].File, File());
    // The reason carries the file's version as plain digits.
    QCOMPARE(FNotices[0].Reason, QString::number(THistory::SchemaVersion + 1));
    QCOMPARE(h.Test(id), std::optional<THistoryTest>(WithId(test, id)));
    // In read-only state a store returns 0 and a delete returns false, while reading still works.
    QCOMPARE(h.Store(test), qint64(0));
    QVERIFY(!h.Delete(id));
    QCOMPARE(h.Tests().size(), 1);
    h.Close();
    // Announced once when opened; the refused store adds no second message.
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(ReadBytes(File()), before);
}

void TestHistory::damagedFileMovedAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("[Main]\r\nTestType=Addition\r\n");
    // The two-argument constructor keeps the NUL at the end of the header text; the filler makes
    // the file 4096 bytes in all.
    QByteArray header("SQLite format 3\0", 16);
    header += QByteArray(4080, '\xA5');
    QTest::newRow("header, then noise") << header;
}

void TestHistory::damagedFileMovedAside() {
    QFETCH(QByteArray, bytes);
    WriteBytes(File(), bytes);
    THistory h(File());
    Watch(h);
    // A damaged file still opens writable: it is moved to .bad, its bytes unchanged, and a new one
    // started.
    QCOMPARE(h.Open(), THistoryState::Writable);
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkMovedAside);
    QCOMPARE(FNotices[0].File, File() + QStringLiteral(".bad"));
    QVERIFY(!FNotices[0].Reason.isEmpty());
    QCOMPARE(ReadBytes(File() + QStringLiteral(".bad")), bytes);
    const THistoryTest test = MakeTest({Right(1, 500)}, "2025-01-01T00:00:00.000Z");
    const qint64 id = h.Store(test);
    QCOMPARE(h.Test(id), std::optional<THistoryTest>(WithId(test, id)));
    // The store into the new file adds no notice: the move is told once.
    QCOMPARE(FNotices.size(), 1);
}

void TestHistory::damageFoundWhileStoring() {
    // A sound header and schema over pages that are noise: found by the first write.
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        // Forty tests of three answers each make the file span more than two pages, which is
        // checked below.
        for (int i = 0; i < 40; ++i)
            QVERIFY(h.Store(MakeTest({Right(1, 1), Right(2, 2), Right(3, 3)},
                                     "2025-01-01T00:00:00.000Z")) > 0);
    }
    QByteArray bytes = ReadBytes(File());
    // SQLite keeps the page size big-endian in bytes 16 and 17 of the header.
    const int pageSize =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    QVERIFY(bytes.size() > 2 * pageSize);
    // Starting at the page size leaves the whole first page intact and overwrites every later
    // page.
    for (qsizetype i = pageSize; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x5A ^ (i * 7));
    WriteBytes(File(), bytes);

    THistory h(File());
    Watch(h);
    // The result of Open is not checked: the damage may only be found once the history writes.
    h.Open();
    const THistoryTest test = MakeTest({Right(1, 500), Wrong(2, 700)}, "2025-02-01T00:00:00.000Z");
    // The store succeeds into a new file after the damaged one was set aside during it.
    const qint64 id = h.Store(test);
    QVERIFY(id > 0);
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkMovedAside);
    // The .bad copy holds exactly the damaged bytes, and only the new test is in the history.
    QCOMPARE(ReadBytes(File() + QStringLiteral(".bad")), bytes);
    QCOMPARE(h.Tests().size(), 1);
    QCOMPARE(h.Test(id), std::optional<THistoryTest>(WithId(test, id)));
}

void TestHistory::unwritableFolder() {
    // Permission bits do not stop root; a regular file where the folder should be does.
    const QString blocker = FDir->filePath(QStringLiteral("blocker"));
    // A regular file where the folder should be, so the history's path below it can never be
    // created.
    WriteBytes(blocker, "x");
    const QString file = blocker + QStringLiteral("/history.sqlite");
    THistory h(file);
    Watch(h);
    // With no file possible the state is Unavailable rather than a failed open.
    QCOMPARE(h.Open(), THistoryState::Unavailable);
    const THistoryTest test = MakeTest({Right(1, 500)}, "2025-01-01T00:00:00.000Z");
    // The copy shows that failing stores leave the caller's test as it was.
    const THistoryTest copy = test;
    QCOMPARE(h.Store(test), qint64(0));
    // A second failure adds no second notice: the fault is told once, with the file and a reason.
    QCOMPARE(h.Store(test), qint64(0));
    QCOMPARE(test, copy);
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNotStored);
    QCOMPARE(FNotices[0].File, file);
    QVERIFY(!FNotices[0].Reason.isEmpty());
    QVERIFY(h.Tests().isEmpty());
    // The blocking file is left as it was.
    QCOMPARE(ReadBytes(blocker), QByteArray("x"));
}

void TestHistory::fullDiskStoresWholeOrNothing() {
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::Writable);
    const THistoryTest small = MakeTest({Right(1, 500)}, "2025-01-01T00:00:00.000Z");
    QVERIFY(h.Store(small) > 0);
    QList<THistoryAnswer> many;
    for (int p = 1; p <= 400; ++p)
        many.append(Right(p, 1000 + p));
    const THistoryTest big = MakeTest(many, "2025-01-02T00:00:00.000Z");

    // The limit on the size of a file this process writes stands in for a full disk: nothing
    // may grow past what is on disk now, whoever runs the test.
    const qint64 limit =
        std::max(QFileInfo(File()).size(), QFileInfo(File() + QStringLiteral("-wal")).size());
    qint64 failed1 = -1;
    qint64 failed2 = -1;
    // The limit holds only while the lambda runs; the stores after it have room again.
    WithFileSizeLimit(static_cast<rlim_t>(limit), [&] {
        failed1 = h.Store(big);
        failed2 = h.Store(big);
    });

    // Both large stores return 0 and only one notice is raised for the two.
    QCOMPARE(failed1, qint64(0));
    QCOMPARE(failed2, qint64(0));
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNotStored);
    QVERIFY(!FNotices[0].Reason.isEmpty());
    // With room again the same history goes on; the failed tests left no trace.
    const qint64 id = h.Store(big);
    QVERIFY(id > 0);
    QCOMPARE(h.Tests().size(), 2);
    QCOMPARE(h.Test(id)->Answers.size(), 400);
    h.Close();
    TRawDb raw(File());
    // 401 answer rows, one from the small test and 400 from the big one: the failed tries left
    // none.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 401);
    QCOMPARE(FNotices.size(), 1);
}

void TestHistory::brokenTestStoresNothing_data() {
    QTest::addColumn<THistoryTest>("test");
    // The third answer repeats a position: the database refuses it after two were written.
    QTest::newRow("position repeated") << MakeTest(
        {Right(1, 1), Right(2, 2), Right(2, 3), Right(4, 4)}, "2025-01-01T00:00:00.000Z");
    // Two counted as answered though the second answer has no result.
    THistoryTest counts = MakeTest({Right(1, 1), NotAnswered(2)}, "2025-01-01T00:00:00.000Z");
    counts.Answered = 2;
    QTest::newRow("answered count too high") << counts;
    // Two counted as right though the second answer is wrong.
    counts = MakeTest({Right(1, 1), Wrong(2, 1)}, "2025-01-01T00:00:00.000Z");
    counts.Correct = 2;
    QTest::newRow("correct count too high") << counts;
    // An unanswered row with a time but no result or verdict.
    THistoryTest timed = MakeTest({Right(1, 1), NotAnswered(2)}, "2025-01-01T00:00:00.000Z");
    timed.Answers[1].TimeMs = 500;
    QTest::newRow("unanswered row with a time") << timed;
    // An answered row without a verdict.
    THistoryTest judged = MakeTest({Right(1, 1)}, "2025-01-01T00:00:00.000Z");
    judged.Answers[0].Correct.reset();
    QTest::newRow("answered row without a verdict") << judged;
}

void TestHistory::brokenTestStoresNothing() {
    QFETCH(THistoryTest, test);
    THistory h(File());
    Watch(h);
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Every broken test is refused as a whole with 0 and one notice, and nothing shows in the
    // list.
    QCOMPARE(h.Store(test), qint64(0));
    QVERIFY(h.Tests().isEmpty());
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNotStored);
    QVERIFY(!FNotices[0].Reason.isEmpty());
    h.Close();
    TRawDb raw(File());
    // No answer rows at all: the two written before the repeated position must have been undone
    // with the rest.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 0);
}

void TestHistory::lockedDatabase() {
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    TRawDb other(File());
    // An exclusive transaction with an uncommitted insert holds the write lock until the rollback
    // below.
    QVERIFY(other.Exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QVERIFY(other.Exec(QStringLiteral("INSERT INTO tests (started_at, kind, operands, ranges, "
                                      "expressions, answered, correct, total_ms, stopped) VALUES "
                                      "('2025-01-01T00:00:00.000Z', 'Addition', 1, '1..2', 0, 0, "
                                      "0, 0, 0)")));
    THistory h(File(), 100);
    Watch(h);
    // Reading needs no lock in WAL mode: the history opens while the other holds the write.
    QCOMPARE(h.Open(), THistoryState::Writable);
    const THistoryTest test = MakeTest({Right(1, 500)}, "2025-01-02T00:00:00.000Z");
    // The store fails while the lock is held, with a notice whose reason names the lock.
    QCOMPARE(h.Store(test), qint64(0));
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNotStored);
    QVERIFY2(FNotices[0].Reason.contains(QStringLiteral("locked")), qPrintable(FNotices[0].Reason));
    // The other connection's uncommitted test is not seen.
    QVERIFY(h.Tests().isEmpty());
    // Once the lock is gone the same history stores, and no further notice is raised.
    QVERIFY(other.Exec(QStringLiteral("ROLLBACK")));
    const qint64 id = h.Store(test);
    QVERIFY(id > 0);
    QCOMPARE(h.Tests().size(), 1);
    QCOMPARE(FNotices.size(), 1);
}

void TestHistory::twoProcessesStoring_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("new file") << false;
    QTest::newRow("existing file") << true;
}

void TestHistory::twoProcessesStoring() {
    QFETCH(bool, fileExists);
    if (fileExists) {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    // Each program stores 60 tests of 30 answers under its own kind, A or B.
    const int count = 60;
    const int answers = 30;
    QProcess a;
    QProcess b;
    const QStringList argsA{File(), QStringLiteral("A"), QString::number(count),
                            QString::number(answers)};
    QStringList argsB = argsA;
    argsB[1] = QStringLiteral("B");
    // HISTORY_WRITER names the history_writer program built for the test; both run at the same
    // time on one file.
    a.start(QStringLiteral(HISTORY_WRITER), argsA);
    b.start(QStringLiteral(HISTORY_WRITER), argsB);
    QVERIFY(a.waitForFinished(60000));
    QVERIFY(b.waitForFinished(60000));
    // A writer exits 0 only when every one of its tests was stored; its standard error is shown if
    // not.
    QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
    QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());

    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const QList<THistorySetup> setups = h.Setups();
    // Each kind is one setup with all 60 of its tests.
    QCOMPARE(setups.size(), 2);
    for (const THistorySetup& s : setups)
        QCOMPARE(s.Tests, count);
    h.Close();
    TRawDb raw(File());
    // 2 × 60 × 30 = 3600 answers, none lost between the two programs.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM answers")).toInt(),
             2 * count * answers);
    // Every test has all 30 of its answers: no test was half written while the other program
    // stored.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM (SELECT test_id FROM answers GROUP BY "
                                      "test_id HAVING count(*) = %1)")
                           .arg(answers))
                 .toInt(),
             2 * count);
}

void TestHistory::deleteRemovesAnswers() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const qint64 keep = h.Store(MakeTest({Right(1, 1), Right(2, 2)}, "2025-01-01T00:00:00.000Z"));
    const qint64 gone =
        h.Store(MakeTest({Right(1, 1), Right(2, 2), Right(3, 3)}, "2025-01-02T00:00:00.000Z"));
    // Deleting the same test twice gives true then false; the error text is shown if the first
    // fails.
    QVERIFY2(h.Delete(gone), qPrintable(h.LastError()));
    QVERIFY(!h.Delete(gone));
    QVERIFY(!h.Test(gone));
    QCOMPARE(h.Tests().size(), 1);
    QCOMPARE(h.Tests().first().Test.Id, keep);
    QCOMPARE(h.Test(keep)->Answers.size(), 2);
    h.Close();
    TRawDb raw(File());
    // Only the two answers of the kept test remain: the deleted test's three went with it.
    QCOMPARE(raw.Value(QStringLiteral("SELECT count(*) FROM answers")).toInt(), 2);
}

void TestHistory::setupsMostRecentFirst() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const QString add = QStringLiteral("Addition");
    const QString mul = QStringLiteral("Multiplication");
    // Addition over 1..9 on the 1st and 3rd, Multiplication on the 5th, Addition over 1..99 on the
    // 4th; by latest start that is mul, then add 1..99, then add 1..9 with two tests.
    h.Store(MakeTest({Right(1, 1)}, "2025-01-01T00:00:00.000Z", add, "1..9"));
    h.Store(MakeTest({Right(1, 1)}, "2025-01-05T00:00:00.000Z", mul, "1..9"));
    h.Store(MakeTest({Right(1, 1)}, "2025-01-03T00:00:00.000Z", add, "1..9"));
    h.Store(MakeTest({Right(1, 1)}, "2025-01-04T00:00:00.000Z", add, "1..99"));
    QCOMPARE(h.Setups(),
             (QList<THistorySetup>{{mul, "1..9", 1}, {add, "1..99", 1}, {add, "1..9", 2}}));
}

void TestHistory::trendOfOneSetup() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const QString mul = QStringLiteral("Multiplication");
    // Stored first but started a day later, so it comes second in the trend, which runs from the
    // oldest start.
    const qint64 second =
        h.Store(MakeTest({Right(1, 2000), Wrong(2, 4000)}, "2025-01-02T00:00:00.000Z", mul));
    // Same kind, other ranges: not part of the trend.
    h.Store(MakeTest({Right(1, 100)}, "2025-01-01T12:00:00.000Z", mul, "1..9;1..9"));
    // Another kind with the default ranges: not part of the trend either.
    h.Store(MakeTest({Right(1, 100)}, "2025-01-01T12:00:00.000Z"));
    // One right of four gives 0.25; the answered times 3000 and 1000 give a median of 2000.
    const qint64 first =
        h.Store(MakeTest({Right(1, 3000), Wrong(2, 1000), NotAnswered(3), NotAnswered(4)},
                         "2025-01-01T00:00:00.000Z", mul));
    const QList<THistoryEntry> trend = h.Trend(mul, QStringLiteral("1..99;1..99"));
    QCOMPARE(trend.size(), 2);
    QCOMPARE(trend[0].Test.Id, first);
    QCOMPARE(ShareRight(trend[0].Test), 0.25);
    QCOMPARE(trend[0].MedianMs.value_or(-1), 2000.0);
    QCOMPARE(trend[1].Test.Id, second);
    // One right of two gives 0.5; 2000 and 4000 give 3000.
    QCOMPARE(ShareRight(trend[1].Test), 0.5);
    QCOMPARE(trend[1].MedianMs.value_or(-1), 3000.0);
    // The ranges must match as a whole text: a single part finds nothing.
    QVERIFY(h.Trend(mul, QStringLiteral("1..99")).isEmpty());
}

void TestHistory::bestsOfSetup() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Faster but not all right, so no best median; the perfect ones decide.
    h.Store(MakeTest({Right(1, 100), Wrong(2, 100)}, "2025-01-01T00:00:00.000Z"));
    const qint64 perfectSlow =
        h.Store(MakeTest({Right(1, 3000), Right(2, 3000)}, "2025-01-02T00:00:00.000Z"));
    const qint64 perfectFast =
        h.Store(MakeTest({Right(1, 2000), Right(2, 2000)}, "2025-01-03T00:00:00.000Z"));
    // As fast as the test before it, so the earlier one keeps the fastest median.
    h.Store(MakeTest({Right(1, 2000), Right(2, 2000)}, "2025-01-04T00:00:00.000Z"));
    // Stopped: never the fastest whole test however short.
    h.Store(MakeTest({Right(1, 10), NotAnswered(2)}, "2025-01-05T00:00:00.000Z"));
    // Three wrong answers in 900 ms each: the only test of length three, expected to win nothing.
    const qint64 threeFast = h.Store(
        MakeTest({Wrong(1, 900), Wrong(2, 900), Wrong(3, 900)}, "2025-01-06T00:00:00.000Z"));
    // Another kind, outside the setup asked for.
    h.Store(MakeTest({Right(1, 1)}, "2025-01-07T00:00:00.000Z", QStringLiteral("Subtraction")));

    const THistoryBests bests = h.Bests(QStringLiteral("Addition"), QStringLiteral("1..99;1..99"));
    QVERIFY(bests.FastestPerfectMedian);
    QCOMPARE(bests.FastestPerfectMedian->Test.Id, perfectFast);
    QCOMPARE(bests.FastestPerfectMedian->MedianMs.value_or(-1), 2000.0);
    // A time is a best only with every expression right: the faster tests with mistakes,
    // and the three all wrong, win nothing.
    QCOMPARE(bests.FastestWhole.size(), 1);
    // The one whole-test best is for two expressions; no entry exists for the length of the
    // all-wrong test.
    QCOMPARE(bests.FastestWhole[0].Test.Expressions, 2);
    QCOMPARE(bests.FastestWhole[0].Test.Id, perfectFast);
    Q_UNUSED(threeFast);
    // Accuracy has its own best: the first test all right.
    QVERIFY(bests.MostAccurate);
    // The perfect tests tie on accuracy, and the earliest of them is the expected best.
    QCOMPARE(bests.MostAccurate->Test.Id, perfectSlow);
    // Ranges with no tests give no best of any kind.
    const THistoryBests none = h.Bests(QStringLiteral("Addition"), QStringLiteral("1..9"));
    QVERIFY(!none.FastestPerfectMedian);
    QVERIFY(none.FastestWhole.isEmpty());
    QVERIFY(!none.MostAccurate);
}

void TestHistory::newBests() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Each step is a test to store and the three bests it is expected to set against those stored
    // before it.
    struct TStep {
        THistoryTest Test;
        bool PerfectMedian;
        bool Whole;
        bool Accuracy;
    };
    const QString small = QStringLiteral("1..9;1..9");
    const TStep steps[] = {
        // The first test of a setup has nothing to beat.
        {MakeTest({Right(1, 3000), Right(2, 3000)}, "2025-01-01T00:00:00.000Z"), false, false,
         false},
        {MakeTest({Right(1, 2000), Right(2, 2000)}, "2025-01-02T00:00:00.000Z"), true, true, false},
        // As fast as the best: no new best.
        {MakeTest({Right(1, 2000), Right(2, 2000)}, "2025-01-03T00:00:00.000Z"), false, false,
         false},
        // Faster but wrong: no record is won by rushing.
        {MakeTest({Right(1, 500), Wrong(2, 500)}, "2025-01-04T00:00:00.000Z"), false, false, false},
        {MakeTest({Right(1, 1900), Right(2, 1900)}, "2025-01-05T00:00:00.000Z"), true, true, false},
        // Of another length: its first of that length.
        {MakeTest({Right(1, 10), Right(2, 10), Right(3, 10)}, "2025-01-06T00:00:00.000Z"), true,
         false, false},
        {MakeTest({Right(1, 5), NotAnswered(2)}, "2025-01-07T00:00:00.000Z"), false, false, false},
        // Another setup: more right than before is a best of its own, however slow.
        {MakeTest({Wrong(1, 900), Right(2, 900)}, "2025-01-08T00:00:00.000Z",
                  QStringLiteral("Addition"), small),
         false, false, false},
        {MakeTest({Right(1, 5000), Right(2, 5000)}, "2025-01-09T00:00:00.000Z",
                  QStringLiteral("Addition"), small),
         false, false, true},
    };
    // The step number goes into each failure message, since the loop runs one QVERIFY for all
    // steps.
    int n = 0;
    for (const TStep& s : steps) {
        const qint64 id = h.Store(s.Test);
        // Asked right after storing, so each test is measured against the ones stored before it.
        const THistoryNewBests got = h.NewBests(id);
        QVERIFY2(got.PerfectMedian == s.PerfectMedian, qPrintable(QString::number(n)));
        QVERIFY2(got.Whole == s.Whole, qPrintable(QString::number(n)));
        QVERIFY2(got.Accuracy == s.Accuracy, qPrintable(QString::number(n)));
        QCOMPARE(got.Any(), s.PerfectMedian || s.Whole || s.Accuracy);
        ++n;
    }
    // An id with no test gives no best.
    QVERIFY(!h.NewBests(9999).Any());
}

void TestHistory::derivedFromTheListAgree() {
    // What the page works out from one read of the list is what the queries give.
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const QString add = QStringLiteral("Addition");
    const QString mul = QStringLiteral("Multiplication");
    // In UTC the first is the 11th and the second the 10th; by the user's own day they are the
    // 10th and 11th, so tests fall on the 10th, 11th, 11th, 12th and 12th.
    const char* const times[] = {"2025-03-10T23:30:00.000-05:00", "2025-03-11T00:30:00.000+02:00",
                                 "2025-03-11T08:00:00.000Z", "2025-03-12T08:00:00.000Z",
                                 "2025-03-12T08:00:00.000Z"};
    int i = 0;
    for (const char* t : times) {
        // Even steps store Multiplication, odd ones Addition, each with a second, faster Addition
        // test at the same time.
        h.Store(MakeTest({Right(1, 1000 + 100 * i), Wrong(2, 2000), NotAnswered(3)}, t,
                         i % 2 ? add : mul));
        h.Store(MakeTest({Right(1, 900 + 10 * i), Right(2, 1000)}, t, add));
        ++i;
    }
    const QList<THistoryEntry> list = h.Tests();
    QCOMPARE(list.size(), 10);
    // The trend worked out from the one list must equal the trend query for both kinds.
    for (const QString& kind : {add, mul})
        QCOMPARE(TrendOf(list, kind, QStringLiteral("1..99;1..99")),
                 h.Trend(kind, QStringLiteral("1..99;1..99")));
    const THistoryBests bests = BestsOf(TrendOf(list, add, QStringLiteral("1..99;1..99")));
    QCOMPARE(bests.FastestPerfectMedian,
             h.Bests(add, QStringLiteral("1..99;1..99")).FastestPerfectMedian);
    // Today on the last day of tests, the day after and a day in the middle.
    for (const QDate& today : {QDate(2025, 3, 12), QDate(2025, 3, 13), QDate(2025, 3, 11)})
        QCOMPARE(PracticeOf(TestsPerDay(list), today, Qt::Monday), h.Practice(today, Qt::Monday));
    // The days 10, 11 and 12 make a streak of three up to the 12th.
    QCOMPARE(h.Practice(QDate(2025, 3, 12), Qt::Monday).StreakDays, 3);
}

void TestHistory::practiceDays_data() {
    QTest::addColumn<QStringList>("startedAt");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("firstDayOfWeek");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("thisWeek");
    QTest::addColumn<int>("todayCount");
    // 2025-03-12 is a Wednesday.
    const QDate wed(2025, 3, 12);
    QTest::newRow("nothing") << QStringList() << wed << int(Qt::Monday) << 0 << 0 << 0;
    // Days 12, 12, 11, 10 and 8: a streak of three, four tests in the week from Monday the 10th,
    // two today.
    QTest::newRow("three days to today")
        << QStringList{"2025-03-12T09:00:00.000Z", "2025-03-12T18:00:00.000Z",
                       "2025-03-11T09:00:00.000Z", "2025-03-10T09:00:00.000Z",
                       "2025-03-08T09:00:00.000Z"}
        << wed << int(Qt::Monday) << 3 << 4 << 2;
    // No test today yet: the days 11 and 10 still make a streak of two.
    QTest::newRow("none today yet: the streak holds")
        << QStringList{"2025-03-11T09:00:00.000Z", "2025-03-10T09:00:00.000Z"} << wed
        << int(Qt::Monday) << 2 << 2 << 0;
    // Nothing on the 11th, so only today counts for the streak.
    QTest::newRow("a missed day ends it")
        << QStringList{"2025-03-12T09:00:00.000Z", "2025-03-10T09:00:00.000Z"} << wed
        << int(Qt::Monday) << 1 << 2 << 1;
    // The last test was two days before today: the streak is 0, and Monday the 10th still counts
    // for the week.
    QTest::newRow("last test two days ago")
        << QStringList{"2025-03-10T09:00:00.000Z"} << wed << int(Qt::Monday) << 0 << 1 << 0;
    // From Sunday the week is the 9th to the 15th, so the test on the 9th counts and the 8th does
    // not; no test on the 11th or 12th gives a streak of 0.
    QTest::newRow("week from Sunday")
        << QStringList{"2025-03-09T09:00:00.000Z", "2025-03-08T09:00:00.000Z"} << wed
        << int(Qt::Sunday) << 0 << 1 << 0;
    // A week that starts on Wednesday holds only today, though the streak still reaches back a
    // day.
    QTest::newRow("week from Wednesday is today only")
        << QStringList{"2025-03-12T09:00:00.000Z", "2025-03-11T09:00:00.000Z"} << wed
        << int(Qt::Wednesday) << 2 << 1 << 1;
    // 00:30 at +02:00 is the day before in UTC; the user's own calendar day counts.
    QTest::newRow("the day as the user lived it")
        << QStringList{"2025-03-12T00:30:00.000+02:00", "2025-03-11T23:30:00.000-05:00"} << wed
        << int(Qt::Monday) << 2 << 2 << 1;
    // 28 and 29 February and 1 March 2024 are three days in a row.
    QTest::newRow("across a year and a leap day")
        << QStringList{"2024-02-28T10:00:00.000Z", "2024-02-29T10:00:00.000Z",
                       "2024-03-01T10:00:00.000Z"}
        << QDate(2024, 3, 1) << int(Qt::Monday) << 3 << 3 << 1;
    // A test on the 20th is after today: it neither extends the streak nor counts for a week
    // ending on the 16th.
    QTest::newRow("future test ignored for the streak")
        << QStringList{"2025-03-20T09:00:00.000Z", "2025-03-12T09:00:00.000Z"} << wed
        << int(Qt::Monday) << 1 << 1 << 1;
}

void TestHistory::practiceDays() {
    QFETCH(QStringList, startedAt);
    QFETCH(QDate, today);
    QFETCH(int, firstDayOfWeek);
    QFETCH(int, streak);
    QFETCH(int, thisWeek);
    QFETCH(int, todayCount);
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    for (const QString& s : startedAt)
        QVERIFY(h.Store(MakeTest({Right(1, 1)}, s)) > 0);
    // The column holds the day as an int, cast back to the enum the query takes.
    const THistoryPractice p = h.Practice(today, static_cast<Qt::DayOfWeek>(firstDayOfWeek));
    QCOMPARE(p.StreakDays, streak);
    QCOMPARE(p.TestsThisWeek, thisWeek);
    QCOMPARE(p.TestsToday, todayCount);
    // The last day is valid exactly when there is any test.
    QCOMPARE(p.LastDay.isValid(), !startedAt.isEmpty());
}

void TestHistory::csvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << "12 + 3" << QByteArray("12 + 3");
    QTest::newRow("empty") << "" << QByteArray("");
    // A comma makes the field quoted.
    QTest::newRow("comma") << "1..9;1,5" << QByteArray("\"1..9;1,5\"");
    // Inside quotes each quote is doubled.
    QTest::newRow("quotes doubled") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    // Text beyond ASCII is written as UTF-8 bytes.
    QTest::newRow("beyond ASCII, UTF-8")
        << QString::fromUtf8("Zoë − 7") << QByteArray("Zo\xC3\xAB \xE2\x88\x92 7");
    // Semicolons and blanks need no quotes.
    QTest::newRow("semicolon and blanks stay bare") << " a;b " << QByteArray(" a;b ");
    // What a spreadsheet would run as a formula gets a quote in front.
    QTest::newRow("equals") << "=1+2" << QByteArray("'=1+2");
    QTest::newRow("plus") << "+12" << QByteArray("'+12");
    QTest::newRow("minus, a range") << "-5..5;1..9" << QByteArray("'-5..5;1..9");
    QTest::newRow("at") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << "\tx" << QByteArray("'\tx");
    // A carriage return first gets the quote in front, and then the whole field is quoted because
    // of the carriage return.
    QTest::newRow("carriage return first, quoted") << "\rx" << QByteArray("\"'\rx\"");
    // The formula quote goes inside the field's own quotes, and the quotes in the text are
    // doubled.
    QTest::newRow("formula and quotes") << "=a,\"b\"" << QByteArray("\"'=a,\"\"b\"\"\"");
    // A minus alone, before a blank or before anything other than ASCII digits to the end gets the
    // quote.
    QTest::newRow("minus alone") << "-" << QByteArray("'-");
    QTest::newRow("minus and a blank") << "- 5" << QByteArray("'- 5");
    QTest::newRow("minus, digits, then more") << "-12a" << QByteArray("'-12a");
    // Digits outside ASCII do not make a number here.
    QTest::newRow("minus and digits beyond ASCII")
        << QString::fromUtf8("-\u0661\u0662") << QByteArray("'-\xD9\xA1\xD9\xA2");
    // Numbers stay numbers.
    QTest::newRow("negative integer") << "-7" << QByteArray("-7");
    QTest::newRow("negative zero") << "-0" << QByteArray("-0");
    // Left bare though it fits no 64-bit integer: only the characters decide.
    QTest::newRow("negative, past 64 bits")
        << "-123456789012345678901234567890" << QByteArray("-123456789012345678901234567890");
    QTest::newRow("signs after the first character") << "1 - 2 = -1" << QByteArray("1 - 2 = -1");
    // Only the first character can make a formula; a leading blank leaves the rest as it is.
    QTest::newRow("blank before equals") << " =1" << QByteArray(" =1");
    // A line feed first makes the field quoted but adds no formula quote.
    QTest::newRow("line feed first, quoted only") << "\n=1" << QByteArray("\"\n=1\"");
}

void TestHistory::csvField() {
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    // Starting with "x" shows the field is appended to what is already there.
    QByteArray out("x");
    AppendCsvField(out, text);
    QCOMPARE(out, QByteArray("x") + field);
}

void TestHistory::csvReadsBackWithPython() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // A range that starts with a minus, and a file name with a comma, quotes and a line break.
    THistoryTest odd =
        MakeTest({Right(1, 1200, 450), NotAnswered(2)}, "2025-03-01T21:05:57.120+01:00",
                 QStringLiteral("Addition"), QStringLiteral("-5..5;1..9"));
    odd.TestFile = QString::fromUtf8("/home/zoë/a, \"b\"\r\nc.NmrTest");
    odd.Answers[0].Expression = QString::fromUtf8("−5 + 1,5 \"x\"");
    const THistoryTest plain = MakeTest({Wrong(1, 800, 20)}, "2025-03-01T20:00:00.000Z",
                                        QStringLiteral("Multiplication"), QStringLiteral("2..9"));
    // A test with no answers at all.
    THistoryTest none = MakeTest({}, "2025-03-02T00:00:00.000Z", QStringLiteral("Addition"),
                                 QStringLiteral("1..2"));
    none.TestFile = QStringLiteral("=HYPERLINK(\"https://example.org\",\"x\")");
    const qint64 oddId = h.Store(odd);
    const qint64 noneId = h.Store(none);
    // The retry and the time limit come last, after the answer's columns.
    THistoryTest retry = plain;
    retry.RetryOf = oddId;
    retry.TimeLimitS = 90;
    const qint64 plainId = h.Store(retry);
    const QString csv = FDir->filePath(QStringLiteral("out.csv"));
    QString error;
    // Four data rows: two answers of the odd test, one of the retry, and one for the test without
    // answers.
    QCOMPARE(h.ExportCsv(csv, &error), qint64(4));
    QVERIFY(error.isEmpty());
    const QByteArray bytes = ReadBytes(csv);
    QVERIFY(bytes.startsWith("test_id,started_at,"));
    // Lines end in carriage return and line feed.
    QVERIFY(bytes.endsWith("\r\n"));

    QProcess python;
    // The CSV_TO_JSON script reads the file with Python's CSV reader and prints the rows as a JSON
    // array of arrays.
    python.start(QStringLiteral("python3"), {QStringLiteral(CSV_TO_JSON), csv});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The header and the four data rows.
    QCOMPARE(rows.size(), 5);
    const auto row = [&](int i) {
        QStringList r;
        for (const QJsonValue& v : rows[i].toArray())
            r.append(v.toString());
        return r;
    };
    // Fields between bars: the rows below are long.
    const auto fields = [](const QString& bars) { return bars.split(u'|'); };
    QCOMPARE(row(0), fields(QStringLiteral(
                         "test_id|started_at|kind|operands|ranges|expressions|answered|correct|"
                         "total_ms|stopped|test_file|position|expression|valid_result|user_result|"
                         "answer_correct|time_ms|first_key_ms|retry_of|time_limit_s")));
    // The UTC test started earlier than the +01:00 one, so it comes first.
    const QString oddText = QString::number(oddId);
    // 20:00 UTC is earlier than 21:05 at +01:00, which is 20:05 UTC, so the retry comes first; its
    // Z time is written as +00:00.
    QCOMPARE(row(1), fields(QString::number(plainId) +
                            QStringLiteral("|2025-03-01T20:00:00.000+00:00|Multiplication|1|2..9|"
                                           "1|1|0|800|0||1|1 + 10|11|-1|0|800|20|") +
                            oddText + QStringLiteral("|90")));
    // A range that starts with a minus would be a formula to a spreadsheet: it keeps a quote.
    const QString oddTest = oddText +
                            QStringLiteral("|2025-03-01T21:05:57.120+01:00|Addition|2|"
                                           "'-5..5;1..9|2|1|1|1200|1|") +
                            *odd.TestFile;
    // The first answer of the odd test: a time of 1200, a first key of 450, no retry and no limit.
    QCOMPARE(row(2), fields(oddTest + u'|' + QStringLiteral("1|") + odd.Answers[0].Expression +
                            QStringLiteral("|11|11|1|1200|450||")));
    // The unanswered answer keeps its expression and valid result; the six fields after them are
    // empty.
    QCOMPARE(row(3), fields(oddTest + QStringLiteral("|2|2 + 20|22||||||")));
    // A test without answers keeps its row, the answer's fields empty; its formula of a file
    // name is read as text.
    QCOMPARE(row(4), fields(QString::number(noneId) +
                            QStringLiteral("|2025-03-02T00:00:00.000+00:00|Addition|1|1..2|0|0|0|"
                                           "0|0|'") +
                            *none.TestFile + QStringLiteral("|||||||||")));
}

void TestHistory::csvExportFailureKeepsOldFile() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    h.Store(MakeTest({Right(1, 1)}, "2025-01-01T00:00:00.000Z"));
    const QString blocker = FDir->filePath(QStringLiteral("blocker"));
    WriteBytes(blocker, "old");
    QString error;
    // The path lies below a regular file, so the export fails with -1 and an error text, and the
    // file is left as it was.
    QCOMPARE(h.ExportCsv(blocker + QStringLiteral("/out.csv"), &error), qint64(-1));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadBytes(blocker), QByteArray("old"));
    // A closed history exports nothing and says so; the file there stays as it was.
    h.Close();
    const QString csv = FDir->filePath(QStringLiteral("kept.csv"));
    WriteBytes(csv, "kept");
    // A closed history returns -1 and leaves an existing file at that path untouched.
    QCOMPARE(h.ExportCsv(csv, &error), qint64(-1));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadBytes(csv), QByteArray("kept"));
}

void TestHistory::openExistingCreatesNothing() {
    THistory h(File());
    Watch(h);
    // With no file, OpenExisting gives Unavailable with one notice and does not create one.
    QCOMPARE(h.OpenExisting(), THistoryState::Unavailable);
    QVERIFY(!QFile::exists(File()));
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkNotStored);
    {
        THistory writer(File());
        QCOMPARE(writer.Open(), THistoryState::Writable);
        writer.Store(MakeTest({Right(1, 1)}, "2025-01-01T00:00:00.000Z"));
    }
    THistory reader(File());
    // An existing file opens writable through the same call.
    QCOMPARE(reader.OpenExisting(), THistoryState::Writable);
    QCOMPARE(reader.Tests().size(), 1);
}

void TestHistory::tablesNotMatchingTheVersion_data() {
    QTest::addColumn<QStringList>("damage");
    QTest::newRow("answers and facts dropped")
        << QStringList{"DROP TABLE answers", "DROP TABLE facts"};
    // With every table gone the header still holds the current version.
    QTest::newRow("version 5 without any table") << QStringList{
        "DROP TABLE answers", "DROP TABLE facts", "DROP TABLE facts_folded", "DROP TABLE tests"};
    // The index comes first because SQLite refuses to drop a column an index uses.
    QTest::newRow("a column of version 2 missing") << QStringList{
        "DROP INDEX answers_by_time", "ALTER TABLE answers DROP COLUMN first_key_ms"};
    // The header says 3 while the tables have the first layout.
    QTest::newRow("version 3 in the header, version 1 tables")
        << QStringList{"DROP TABLE facts", "DROP TABLE facts_folded", "DROP INDEX tests_by_retry",
                       "ALTER TABLE tests DROP COLUMN retry_of", "PRAGMA user_version = 3"};
}

// Tables that do not match the version would lose every test stored into them: the file is
// set aside and a new one started.
void TestHistory::tablesNotMatchingTheVersion() {
    QFETCH(QStringList, damage);
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        QVERIFY(h.Store(MakeTest({Right(1, 10)}, "2025-01-01T00:00:00.000Z")) > 0);
    }
    {
        TRawDb raw(File());
        for (const QString& sql : damage)
            QVERIFY(raw.Exec(sql));
    }
    THistory h(File());
    Watch(h);
    // The history opens writable on a new file, the old one kept as .bad, with a reason that
    // mentions what is missing.
    QCOMPARE(h.Open(), THistoryState::Writable);
    QCOMPARE(FNotices.size(), 1);
    QCOMPARE(FNotices[0].Kind, THistoryNotice::nkMovedAside);
    QVERIFY2(FNotices[0].Reason.contains(QStringLiteral("missing")),
             qPrintable(FNotices[0].Reason));
    QVERIFY(QFile::exists(File() + QStringLiteral(".bad")));
    const THistoryTest test = MakeTest({Right(1, 500), Wrong(2, 700)}, "2025-01-02T00:00:00.000Z");
    const qint64 id = h.Store(test);
    QVERIFY(id > 0);
    QCOMPARE(h.Test(id), std::optional<THistoryTest>(WithId(test, id)));
    QCOMPARE(FNotices.size(), 1);
}

void TestHistory::readingForExportTouchesNothing_data() {
    QTest::addColumn<int>("kind"); // 0 noise, 1 tables missing, 2 version 1, 3 no file
    QTest::addColumn<bool>("readable");
    QTest::newRow("not a database") << 0 << false;
    QTest::newRow("tables missing") << 1 << false;
    QTest::newRow("version 1, read as it is") << 2 << true;
    QTest::newRow("no file") << 3 << false;
}

// An export only reads: the user's file is never moved, migrated or created.
void TestHistory::readingForExportTouchesNothing() {
    QFETCH(int, kind);
    QFETCH(bool, readable);
    // A valid header followed by filler, not a readable database.
    if (kind == 0)
        WriteBytes(File(), QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5A'));
    if (kind == 1) {
        {
            THistory h(File());
            QCOMPARE(h.Open(), THistoryState::Writable);
        }
        TRawDb raw(File());
        // The file is left at the current version with one table gone.
        QVERIFY(raw.Exec(QStringLiteral("DROP TABLE answers")));
    }
    if (kind == 2)
        MakeVersion1(File());
    const QByteArray before = ReadBytes(File());
    THistory h(File());
    // Only the version 1 file can be read, as it is and without a migration; the others are
    // Unavailable with an error text.
    QCOMPARE(h.OpenForReading(), readable ? THistoryState::ReadOnly : THistoryState::Unavailable);
    QCOMPARE(h.LastError().isEmpty(), readable);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    // This overload writes to a device; the buffer stands in for a file.
    const qint64 rows = h.ExportCsv(out, &error);
    h.Close();
    // The version 1 test has two answers, so two rows.
    QCOMPARE(rows, readable ? qint64(2) : qint64(-1));
    if (readable) {
        const QList<QByteArray> lines = out.data().split('\n');
        // The columns of later versions are empty, in their places.
        QVERIFY2(lines.value(1).startsWith("7,2024-06-01T10:00:00.000+02:00,Addition,2,"),
                 lines.value(1).constData());
        // The first answer's time of 1000, then empty first key, retry and limit; splitting on
        // line feeds leaves the carriage return at the end.
        QVERIFY2(lines.value(1).endsWith(",1000,,,\r"), lines.value(1).constData());
    }
    // The file is unchanged, exists just where it did, and no .bad copy was made.
    QCOMPARE(ReadBytes(File()), before);
    QCOMPARE(QFile::exists(File()), kind != 3);
    QVERIFY(!QFile::exists(File() + QStringLiteral(".bad")));
}

void TestHistory::craftedRowsLeaveOtherFacts_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("startedAt");
    const QString at = QStringLiteral("2025-02-01T09:00:00.000Z");
    const QString division = QStringLiteral("Division");
    // The quotient of these two has no 64-bit value: the division trapped.
    QTest::newRow("INT64_MIN by -1")
        << division << QString::fromUtf8("-9223372036854775808 \u00F7 (-1)") << at;
    QTest::newRow("INT64_MIN by 1")
        << division << QString::fromUtf8("-9223372036854775808 \u00F7 1") << at;
    QTest::newRow("by 0") << division << QString::fromUtf8("12 \u00F7 0") << at;
    QTest::newRow("past 64 bits") << division << QString::fromUtf8("99999999999999999999 \u00F7 3")
                                  << at;
    QTest::newRow("past 64 bits, times")
        << QStringLiteral("Multiplication") << QStringLiteral("3 * 18446744073709551616") << at;
    QTest::newRow("extreme minus")
        << QStringLiteral("Addition_Subtraction")
        << QStringLiteral("-9223372036854775808 - (-9223372036854775808)") << at;
    QTest::newRow("extreme plus") << QStringLiteral("Addition")
                                  << QStringLiteral("9223372036854775807 - 9223372036854775807")
                                  << at;
    QTest::newRow("garbage") << division << QString::fromUtf8("\u00F7\u00F7 ( ) \u00F7") << at;
    // No expression at all.
    QTest::newRow("empty") << QStringLiteral("Addition") << QString() << at;
    QTest::newRow("unknown kind") << QStringLiteral("Juggling") << QStringLiteral("3 + 4") << at;
    // A start time that is not a time.
    QTest::newRow("time no time") << QStringLiteral("Addition") << QStringLiteral("3 + 4")
                                  << QStringLiteral("yesterday");
}

// A row that cannot be read is skipped; every other fact reads as it would without it.
void TestHistory::craftedRowsLeaveOtherFacts() {
    QFETCH(QString, kind);
    QFETCH(QString, expression);
    QFETCH(QString, startedAt);
    // Builds a file the same way twice, with or without the crafted test, so the two can be
    // compared.
    const auto fill = [](const QString& file, bool crafted, const QString& kind,
                         const QString& expression, const QString& startedAt) {
        {
            THistory h(file);
            QCOMPARE(h.Open(), THistoryState::Writable);
            // Folding first creates the summary tables the cleanup at the end of this lambda
            // deletes from.
            QVERIFY(h.FoldFacts(3000));
            THistoryTest add = MakeTest({Right(1, 900), Wrong(2, 4000)}, "2025-01-01T08:00:00.000Z",
                                        QStringLiteral("Addition"), QStringLiteral("1..99;1..99"));
            QVERIFY(h.Store(add) > 0);
            THistoryTest div = MakeTest({Right(1, 900)}, "2025-01-02T08:00:00.000Z",
                                        QStringLiteral("Division"), QStringLiteral("1..9;1..9"));
            div.Answers[0].Expression = QString::fromUtf8("42 \u00F7 6");
            div.Answers[0].ValidResult = QStringLiteral("7");
            div.Answers[0].UserResult = QStringLiteral("7");
            QVERIFY(h.Store(div) > 0);
        }
        TRawDb raw(file);
        if (crafted) {
            // Id 100 is free in a file with two tests; the kind and start time come from the row.
            QVERIFY(
                raw.Exec(QStringLiteral("INSERT INTO tests (id, started_at, kind, operands, ranges,"
                                        " expressions, answered, correct, total_ms, stopped) VALUES"
                                        " (100, '%1', '%2', 2, '1..9;1..9', 1, 1, 1, 900, 0)")
                             .arg(startedAt, kind)));
            QString text = expression;
            // Quotes are doubled so the expression fits inside the SQL literal.
            text.replace(u'\'', QStringLiteral("''"));
            QVERIFY(raw.Exec(QStringLiteral("INSERT INTO answers VALUES (100, 1, '%1', '1', '1',"
                                            " 1, 900, 300)")
                                 .arg(text)));
        }
        // The summaries to be made again from every answer, as after a deleted test.
        QVERIFY(raw.Exec(QStringLiteral("DELETE FROM facts_folded")));
    };
    // The plain file, without the crafted test, gives the facts expected.
    const QString plain = FDir->filePath(QStringLiteral("plain.sqlite"));
    fill(plain, false, kind, expression, startedAt);
    fill(File(), true, kind, expression, startedAt);
    // Reads each setup's facts into text lines; the fixed texts for a failed fold make the
    // comparison fail.
    const auto read = [](const QString& file) {
        THistory h(file);
        h.Open();
        QStringList facts;
        if (!h.FoldFacts(3000))
            return QStringList{QStringLiteral("not folded")};
        for (const auto& [kindWord, ranges] :
             {std::pair(QStringLiteral("Addition"),
                        QList<std::pair<qint64, qint64>>{{1, 99}, {1, 99}}),
              std::pair(QStringLiteral("Division"),
                        QList<std::pair<qint64, qint64>>{{1, 9}, {1, 9}})}) {
            // Both setups are known kinds with valid ranges, so the optional is dereferenced
            // without a check.
            const std::optional<TMasterySetup> setup = MasterySetupOf(kindWord, ranges);
            const auto folded = h.FoldedFacts(*setup, 3000);
            if (!folded)
                return QStringList{QStringLiteral("no summaries")};
            for (auto it = folded->cbegin(); it != folded->cend(); ++it)
                facts << QStringLiteral("%1 %2 %3 %4: state %5, %6 answers")
                             .arg(kindWord)
                             .arg(int(it.key().Op))
                             .arg(it.key().A)
                             .arg(it.key().B)
                             .arg(int(it->Status.State))
                             .arg(it->Answers.size());
            facts << QStringLiteral("%1 answers by text: %2")
                         .arg(kindWord)
                         .arg(h.FactAnswers(*setup).size());
        }
        // Sorted so that the order of the folded map does not matter.
        facts.sort();
        return facts;
    };
    const QStringList expected = read(plain);
    // Five lines, two of them the per-setup counts by text, leave three fact lines.
    QCOMPARE(expected.size(), 5);
    // The crafted row is skipped: the other file's facts come out line for line the same.
    QCOMPARE(read(File()), expected);
}

// A summary row read back with values this program never writes.
void TestHistory::craftedSummaryRead() {
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        QVERIFY(h.FoldFacts(3000));
    }
    {
        TRawDb raw(File());
        // Rows with values at the ends of a 32-bit integer, a text and a NULL where values are
        // read, an answer list mixing numbers, a time that is no time and an element that is not a
        // list, and text that is not JSON.
        QVERIFY(raw.Exec(QStringLiteral(
            "INSERT INTO facts VALUES ('Addition', 0, 3, 4, 3, 2147483647, 'never',"
            " '[[\"2025-01-01T00:00:00.000Z\", 1, 1e300, -5, 7], [\"no time\", 1, 10, 5, \"7\"],"
            " 42, [\"2025-01-02T00:00:00.000Z\", 1, 900, 300, \"7\"]]'),"
            " ('Addition', 0, 3, 5, 3, -2147483648, NULL, 'not json')")));
    }
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    // Ranges 3..3 and 4..5 cover the two facts the crafted rows describe.
    const std::optional<TMasterySetup> setup =
        MasterySetupOf(QStringLiteral("Addition"), {{3, 3}, {4, 5}});
    const auto folded = h.FoldedFacts(*setup, 3000);
    QVERIFY(folded);
    const TFactRecord r = folded->value(TFact{TFactOp::Plus, 3, 4});
    // A stage beyond the table is read as its last stage.
    QCOMPARE(r.Status.ReviewStage, int(ReviewDays.size()) - 1);
    // Only the answers with a time of their own are kept, and no time that was never one.
    QCOMPARE(r.Answers.size(), 2);
    QVERIFY(!r.Answers[0].TimeMs);
    QVERIFY(!r.Answers[0].FirstKeyMs);
    QCOMPARE(r.Answers[1].TimeMs, std::optional<qint64>(900));
    // The row whose answers are not JSON reads with stage -1.
    QCOMPARE(folded->value(TFact{TFactOp::Plus, 3, 5}).Status.ReviewStage, -1);
    // Fed with new answers on top of them, on later days: the review moves on within its days.
    for (const char* day : {"2025-03-01T08:00:00.000Z", "2025-03-09T08:00:00.000Z"}) {
        THistoryTest t = MakeTest({Right(1, 500), Right(2, 500)}, day, QStringLiteral("Addition"),
                                  QStringLiteral("3..3;4..5"));
        t.Answers[0].Expression = QStringLiteral("3 + 4");
        t.Answers[1].Expression = QStringLiteral("3 + 5");
        t.Answers[0].ValidResult = QStringLiteral("7");
        t.Answers[0].UserResult = QStringLiteral("7");
        t.Answers[1].ValidResult = QStringLiteral("8");
        t.Answers[1].UserResult = QStringLiteral("8");
        QVERIFY(h.Store(t) > 0);
    }
    const auto after = h.FoldedFacts(*setup, 3000);
    QVERIFY(after);
    // Two right answers on the 1st and 9th of March leave the second fact mastered.
    QCOMPARE(after->value(TFact{TFactOp::Plus, 3, 5}).Status.State, TFactState::Mastered);
    // Reviewed past its day at the last stage it stays there; the review before its day
    // changes nothing.
    const TFactStatus reviewed = after->value(TFact{TFactOp::Plus, 3, 4}).Status;
    QCOMPARE(reviewed.State, TFactState::Mastered);
    QCOMPARE(reviewed.ReviewStage, int(ReviewDays.size()) - 1);
    // Due the last review interval after the 1st of March.
    QCOMPARE(reviewed.Due, QDate(2025, 3, 1).addDays(ReviewDays.back()));
}

// A test kept for later may have been stored meanwhile: it is stored once.
void TestHistory::storedOnlyIfNew() {
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const THistoryTest test = MakeTest({Right(1, 500), Wrong(2, 700)}, "2025-01-02T00:00:00.000Z");
    // With the check on, the same test stored again returns the id it already has instead of a new
    // one.
    const THistory::TStoreResult first = h.TryStore(test, true);
    QVERIFY(first.Id > 0);
    QCOMPARE(h.TryStore(test, true).Id, first.Id);
    THistoryTest other = test;
    // One millisecond more is a different test and gets a new id.
    other.TotalMs += 1;
    QVERIFY(h.TryStore(other, true).Id > first.Id);
    QCOMPARE(h.Tests().size(), 2);
    // Without the check the same test is simply stored again, as any other.
    QVERIFY(h.TryStore(test).Id > first.Id);
    QCOMPARE(h.Tests().size(), 3);
    THistoryTest broken = test;
    broken.Correct = 2;
    // A test whose counts contradict its answers is refused with 0 and Lasting set.
    const THistory::TStoreResult refused = h.TryStore(broken, true);
    QCOMPARE(refused.Id, qint64(0));
    QVERIFY(refused.Lasting);
}

// The quick reading of stored times gives exactly what the general ISO parser gives, offset and
// the kind of time it is included, and refuses what it refuses.
void TestHistory::timeTextsReadAsTheGeneralParserDoes() {
    // Valid times with a range of offsets, then texts both parsers must refuse: a day that does
    // not exist, an hour of 24, offsets out of range, a letter or byte among the digits, no
    // milliseconds, a blank for the T, a Z, empty text and junk.
    for (const char* text : {"2025-03-01T21:05:57.120+01:00", "2025-07-31T23:59:59.999+02:00",
                             "2024-02-29T00:00:00.000-05:30", "1999-12-31T12:00:00.000+14:00",
                             "2025-03-01T21:05:57.120+00:00", "2025-03-01T21:05:57.120-00:00",
                             "2025-02-29T10:00:00.000+01:00", "2025-03-01T24:00:00.000+01:00",
                             "2025-03-01T21:05:57.120+15:00", "2025-03-01T21:05:57.120+01:60",
                             "2025-03-01T21:05:57.1x0+01:00",
                             "2025-03-01T21:05:57.120+\xB0"
                             "1:00",
                             "2025-03-01T21:05:57+01:00", "2025-03-01 21:05:57.120+01:00",
                             "2025-03-01T21:05:57.120Z", "", "junk"}) {
        // An invalid byte reads as U+FFFD, far past the digits.
        const QString t = QString::fromUtf8(text);
        // The history's own reader against Qt's ISO reader for the same text.
        const QDateTime quick = HistoryTimeFromText(t);
        const QDateTime general = QDateTime::fromString(t, Qt::ISODateWithMs);
        // Both must agree on validity; only where both read a time are the values compared.
        QVERIFY2(quick.isValid() == general.isValid(), text);
        if (!general.isValid())
            continue;
        // Equality compares instants only, so the time spec, the offset and the local date and
        // time are checked one by one.
        QVERIFY2(quick == general, text);
        QVERIFY2(quick.timeSpec() == general.timeSpec(), text);
        QVERIFY2(quick.offsetFromUtc() == general.offsetFromUtc(), text);
        QVERIFY2(quick.date() == general.date() && quick.time() == general.time(), text);
    }
}

// Runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
