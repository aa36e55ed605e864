// The sending of stored tests to the class server, against a server of the test's own that
// fails as real ones do: out of reach, refusing, losing the connection before or after its
// commit, or taking too long. However it fails, every test gets there once, the oldest first,
// and the history on this computer never waits for it.
#include "ClassSender.h"
#include "HistoryWriter.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using TFailure = TClassServerPort::TFailure;

// What the server does with one batch.
enum class TStep {
    Take,        // stores it and says so
    Unreachable, // no connection: stores nothing
    Refuse,      // a refusal: stores nothing
    DropBefore,  // the connection is lost before the commit: stores nothing
    DropAfter,   // lost after the commit: stored, but the sender hears a failure
    Slow,        // no answer in time: stores nothing
};

// A server that keeps each test once by its uid, as ON CONFLICT (id) DO NOTHING does.
class TFakeServer : public TClassServerPort {
public:
    explicit TFakeServer(QList<TStep> steps) : FSteps(std::move(steps)) {}
    TResult Send(const QList<THistory::TOutgoing>& tests) override {
        QMutexLocker lock(&FMutex);
        const TStep step = FSteps.isEmpty() ? TStep::Take : FSteps.takeFirst();
        ++Calls;
        for (const THistory::TOutgoing& t : tests)
            Offered.append(t.Uid);
        switch (step) {
        case TStep::Unreachable:
            return {TFailure::Unreachable, QStringLiteral("could not connect to server")};
        case TStep::Refuse:
            return {TFailure::Refused,
                    QStringLiteral("password authentication failed for user \"a\"")};
        case TStep::DropBefore:
            return {TFailure::Unreachable, QStringLiteral("server closed the connection")};
        case TStep::Slow:
            QThread::msleep(50);
            return {TFailure::Unreachable, QStringLiteral("timeout expired")};
        case TStep::Take:
        case TStep::DropAfter:
            for (const THistory::TOutgoing& t : tests)
                if (!Stored.contains(t.Uid)) {
                    Stored.append(t.Uid);
                    Started.append(t.Test.StartedAt);
                    Answers += int(t.Test.Answers.size());
                }
            if (step == TStep::DropAfter)
                return {TFailure::Unreachable, QStringLiteral("server closed the connection")};
            return {};
        }
        return {};
    }

    QMutex FMutex;
    QList<TStep> FSteps;
    int Calls = 0;
    QStringList Offered;
    QStringList Stored;
    QList<QDateTime> Started;
    int Answers = 0;
};

// A server that holds each send until the test lets it go.
class THeldServer : public TClassServerPort {
public:
    TResult Send(const QList<THistory::TOutgoing>& tests) override {
        Entered.release();
        Release.acquire();
        Sent += int(tests.size());
        return {};
    }
    QSemaphore Entered;
    QSemaphore Release;
    std::atomic<int> Sent = 0;
};

THistoryTest MakeTest(int day) {
    THistoryTest t;
    t.StartedAt = QDateTime(QDate(2025, 3, day), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    t.Kind = QStringLiteral("Addition");
    t.Operands = 2;
    t.Ranges = QStringLiteral("1..9;1..9");
    t.Expressions = 2;
    t.Answered = 2;
    t.Correct = 1;
    t.TotalMs = 2500;
    for (int p = 1; p <= 2; ++p) {
        THistoryAnswer a;
        a.Position = p;
        a.Expression = QStringLiteral("%1 + 1").arg(p);
        a.ValidResult = QString::number(p + 1);
        a.UserResult = p == 1 ? a.ValidResult : QStringLiteral("0");
        a.Correct = p == 1;
        a.TimeMs = 1000 + p;
        t.Answers.append(a);
    }
    return t;
}

} // namespace

Q_DECLARE_METATYPE(THistoryNotice)

class TestClassSender : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyTestArrivesOnceOldestFirst_data();
    void everyTestArrivesOnceOldestFirst();
    void refusalToldOnceUntilTakenAgain();
    void unreachableWaitsAndCounts();
    void historyNeverWaitsForTheServer();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString File() const { return FDir->filePath(QStringLiteral("history.sqlite")); }
    // Five tests stored out of the order they were taken in, all waiting for the server.
    void StoreFive(THistory& h) {
        h.SetSendToServer(true);
        for (const int day : {4, 1, 5, 3, 2})
            QVERIFY(h.Store(MakeTest(day)) > 0);
    }
};

void TestClassSender::init() {
    FDir = std::make_unique<QTemporaryDir>();
    qRegisterMetaType<THistoryNotice>();
}

void TestClassSender::everyTestArrivesOnceOldestFirst_data() {
    QTest::addColumn<QList<TStep>>("steps");
    QTest::addColumn<int>("roundsWithFailure");
    QTest::newRow("taken at once") << QList<TStep>{} << 0;
    QTest::newRow("out of reach, then taken") << QList<TStep>{TStep::Unreachable} << 1;
    QTest::newRow("refused, then taken") << QList<TStep>{TStep::Refuse, TStep::Refuse} << 2;
    QTest::newRow("dropped before the commit") << QList<TStep>{TStep::Take, TStep::DropBefore} << 1;
    QTest::newRow("dropped after the commit")
        << QList<TStep>{TStep::DropAfter, TStep::Take, TStep::DropAfter} << 2;
    QTest::newRow("too slow") << QList<TStep>{TStep::Slow, TStep::Take, TStep::Slow} << 2;
}

void TestClassSender::everyTestArrivesOnceOldestFirst() {
    QFETCH(QList<TStep>, steps);
    QFETCH(int, roundsWithFailure);
    THistory h(File());
    QCOMPARE(h.Open(), THistoryState::Writable);
    StoreFive(h);
    // One test stored without a server waits for none.
    h.SetSendToServer(false);
    QVERIFY(h.Store(MakeTest(6)) > 0);
    TFakeServer server(steps);
    int failures = 0;
    for (int round = 0; round < 10; ++round) {
        const TSendOutcome out = SendWaiting(h, server, 2);
        if (out.Failure.Failure != TFailure::None) {
            ++failures;
            QVERIFY(!out.Failure.Reason.isEmpty());
            QVERIFY(out.Waiting > 0);
        } else {
            QCOMPARE(out.Waiting, 0);
            break;
        }
    }
    QCOMPARE(failures, roundsWithFailure);
    QCOMPARE(server.Stored.size(), 5);
    QCOMPARE(server.Answers, 10);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(server.Started.at(i).date().day(), i + 1);
    QCOMPARE(h.OutgoingCount(), 0);
    // A batch sent again after a failure carries the same ids: the server tells them apart.
    for (const QString& uid : std::as_const(server.Offered))
        QVERIFY(server.Stored.contains(uid));
}

void TestClassSender::refusalToldOnceUntilTakenAgain() {
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        StoreFive(h);
    }
    auto* server =
        new TFakeServer({TStep::Refuse, TStep::Refuse, TStep::Refuse, TStep::Take, TStep::Refuse});
    TClassSender sender(File(), [server] { return std::unique_ptr<TClassServerPort>(server); });
    sender.SetPauses(5, 10, 5);
    QSignalSpy notices(&sender, &TClassSender::notice);
    QSignalSpy waiting(&sender, &TClassSender::waiting);
    sender.Poke();
    // Tried again on its own after each pause, and told once, in the server's words.
    QTRY_VERIFY(!waiting.isEmpty() && waiting.constLast().at(0).toInt() == 0);
    QCOMPARE(notices.size(), 1);
    const auto n = notices.at(0).at(0).value<THistoryNotice>();
    QCOMPARE(n.Kind, THistoryNotice::nkServerRefused);
    QVERIFY(n.Reason.contains(QStringLiteral("password authentication failed")));
    QCOMPARE(waiting.at(0).at(0).toInt(), 5);
    QVERIFY(waiting.at(0).at(1).toString().contains(QStringLiteral("password")));
    // Refused again after it took tests: told again.
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        h.SetSendToServer(true);
        QVERIFY(h.Store(MakeTest(9)) > 0);
    }
    sender.Poke();
    QTRY_VERIFY(waiting.constLast().at(0).toInt() == 0 && notices.size() == 2);
    sender.Wait();
    QCOMPARE(server->Stored.size(), 6);
}

void TestClassSender::unreachableWaitsAndCounts() {
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        StoreFive(h);
    }
    auto* server = new TFakeServer({TStep::Unreachable, TStep::Unreachable, TStep::Unreachable});
    TClassSender sender(File(), [server] { return std::unique_ptr<TClassServerPort>(server); });
    // Long enough for a test stored meanwhile to be counted before the next try.
    sender.SetPauses(1000, 1000, 1000);
    QSignalSpy notices(&sender, &TClassSender::notice);
    QSignalSpy waiting(&sender, &TClassSender::waiting);
    sender.Poke();
    QTRY_VERIFY(!waiting.isEmpty());
    QCOMPARE(waiting.at(0).at(0).toInt(), 5);
    QCOMPARE(waiting.at(0).at(1).toString(), QStringLiteral("could not connect to server"));
    // A test stored during the pause is counted at once, and sent with the others.
    {
        THistory h(File());
        QCOMPARE(h.Open(), THistoryState::Writable);
        h.SetSendToServer(true);
        QVERIFY(h.Store(MakeTest(9)) > 0);
    }
    sender.Poke();
    QTRY_COMPARE(waiting.size(), 2);
    QCOMPARE(waiting.at(1).at(0).toInt(), 6);
    QCOMPARE(waiting.at(1).at(1).toString(), QStringLiteral("could not connect to server"));
    QTRY_VERIFY_WITH_TIMEOUT(waiting.constLast().at(0).toInt() == 0, 10000);
    // A server out of reach is only counted: no box for every lost connection.
    QVERIFY(notices.isEmpty());
    QVERIFY(waiting.constLast().at(1).toString().isEmpty());
    sender.Wait();
    // Three tries that failed, then all six in one batch.
    QCOMPARE(server->Calls, 4);
    QCOMPARE(server->Stored.size(), 6);
}

// While a send hangs, the writer stores the next test and tells so.
void TestClassSender::historyNeverWaitsForTheServer() {
    THistoryWriter writer(File());
    writer.SetSendToServer(true);
    auto* server = new THeldServer;
    TClassSender sender(File(), [server] { return std::unique_ptr<TClassServerPort>(server); });
    sender.SetBeforeOpen([&writer] { writer.Wait(); });
    QSignalSpy stored(&writer, &THistoryWriter::stored);
    writer.Store(MakeTest(1), 1);
    QTRY_COMPARE(stored.size(), 1);
    sender.Poke();
    QVERIFY(server->Entered.tryAcquire(1, 10000));
    writer.Store(MakeTest(2), 2);
    QTRY_COMPARE(stored.size(), 2);
    QVERIFY(stored.at(1).at(1).toLongLong() > 0);
    QCOMPARE(server->Sent.load(), 0);
    server->Release.release(2);
    sender.Poke();
    sender.Wait();
    QCOMPARE(server->Sent.load(), 2);
}

QTEST_GUILESS_MAIN(TestClassSender)
#include "test_classsender.moc"
