/*
 * Runs the practice history on a worker thread. Public calls queue work through Post to a context
 * object that lives on that thread, and results come back as queued signals on the owner's thread.
 * Tests wait in FQueue, and Drain stores them oldest first through THistory::TryStore; when the
 * file is only busy for now, it pauses on a single-shot timer whose delay doubles. A test that
 * asked again an earlier one's mistakes names it by ticket, and FIds turns that ticket into its id
 * once it is stored. Tests still queued when the writer is destroyed go to a JSON pending file,
 * which History() reads back once, ahead of new tests.
 */
#include "HistoryWriter.h"

#include "History.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSaveFile>
#include <QTimer>

namespace {

constexpr int kFirstRetryMs = 1000;
// A held file is tried every few seconds at most: cheap, and the tests are in soon after.
constexpr int kLongestRetryMs = 10000;
// Far more than any number of tests a run could leave waiting.
constexpr qint64 kPendingFileLimit = 64 * 1024 * 1024;
// Tickets of tests read back from the pending file; the window's own never get this high.
constexpr quint64 kPendingTicket = quint64(1) << 63;

// JSON numbers are doubles, exact up to 2^53, so values within the reader's 2^50 bound come back
// unchanged; nullopt is written as null.
QJsonValue JsonOf(const std::optional<qint64>& v) {
    return v ? QJsonValue(double(*v)) : QJsonValue();
}

// The pending file's form of a test: one key per field, null for each nullopt, read back by
// TestOfJson with the same keys.
QJsonObject JsonOf(const THistoryTest& t) {
    QJsonArray answers;
    for (const THistoryAnswer& a : t.Answers)
        answers.append(QJsonObject{
            {QStringLiteral("position"), a.Position},
            {QStringLiteral("expression"), a.Expression},
            {QStringLiteral("valid_result"), a.ValidResult},
            {QStringLiteral("user_result"),
             a.UserResult ? QJsonValue(*a.UserResult) : QJsonValue()},
            {QStringLiteral("correct"), a.Correct ? QJsonValue(*a.Correct) : QJsonValue()},
            {QStringLiteral("time_ms"), JsonOf(a.TimeMs)},
            {QStringLiteral("first_key_ms"), JsonOf(a.FirstKeyMs)},
        });
    return QJsonObject{
        {QStringLiteral("started_at"), HistoryTimeText(t.StartedAt)},
        {QStringLiteral("kind"), t.Kind},
        {QStringLiteral("operands"), t.Operands},
        {QStringLiteral("ranges"), t.Ranges},
        {QStringLiteral("expressions"), t.Expressions},
        {QStringLiteral("answered"), t.Answered},
        {QStringLiteral("correct"), t.Correct},
        {QStringLiteral("total_ms"), double(t.TotalMs)},
        {QStringLiteral("stopped"), t.Stopped},
        {QStringLiteral("test_file"), t.TestFile ? QJsonValue(*t.TestFile) : QJsonValue()},
        {QStringLiteral("retry_of"), JsonOf(t.RetryOf)},
        {QStringLiteral("time_limit_s"), t.TimeLimitS ? QJsonValue(*t.TimeLimitS) : QJsonValue()},
        {QStringLiteral("answers"), answers},
    };
}

// Read back from a file, every value is checked: a whole number in its bounds, text as text.
struct TJsonReader {
    // Sticky: the first bad value sets it false for good, and that value is returned as 0 or the
    // default text; the caller checks it once at the end.
    bool Ok = true;

    qint64 Integer(const QJsonValue& v, qint64 min, qint64 max) {
        const double d = v.toDouble(-1e300);
        // A missing key or a non-number fails isDouble. The bounds are checked before qint64(d),
        // so an out-of-range double is never converted, and d != qint64(d) rejects fractions: for
        // operands, 2.5 fails and so does 7, which is past the 1..6 bound.
        if (!v.isDouble() || !(d >= double(min) && d <= double(max)) || d != qint64(d)) {
            Ok = false;
            return 0;
        }
        return qint64(d);
    }
    std::optional<qint64> OptionalInteger(const QJsonValue& v, qint64 min, qint64 max) {
        // Only an explicit null means nothing: a missing key reads as undefined, not null, and
        // then fails as an integer.
        if (v.isNull())
            return std::nullopt;
        return Integer(v, min, max);
    }
    QString Text(const QJsonValue& v) {
        Ok = Ok && v.isString();
        return v.toString();
    }
    std::optional<QString> OptionalText(const QJsonValue& v) {
        if (v.isNull())
            return std::nullopt;
        return Text(v);
    }
};

std::optional<THistoryTest> TestOfJson(const QJsonObject& o) {
    constexpr qint64 kMaxCount = 1000000;
    constexpr qint64 kMaxMs = qint64(1) << 50;
    TJsonReader r;
    THistoryTest t;
    t.StartedAt = HistoryTimeFromText(r.Text(o.value(QStringLiteral("started_at"))));
    t.Kind = r.Text(o.value(QStringLiteral("kind")));
    t.Operands = int(r.Integer(o.value(QStringLiteral("operands")), 1, 6));
    t.Ranges = r.Text(o.value(QStringLiteral("ranges")));
    t.Expressions = int(r.Integer(o.value(QStringLiteral("expressions")), 0, kMaxCount));
    t.Answered = int(r.Integer(o.value(QStringLiteral("answered")), 0, kMaxCount));
    t.Correct = int(r.Integer(o.value(QStringLiteral("correct")), 0, kMaxCount));
    t.TotalMs = r.Integer(o.value(QStringLiteral("total_ms")), 0, kMaxMs);
    const QJsonValue stopped = o.value(QStringLiteral("stopped"));
    // stopped must be a JSON boolean; any other value refuses the test.
    r.Ok = r.Ok && stopped.isBool();
    t.Stopped = stopped.toBool();
    t.TestFile = r.OptionalText(o.value(QStringLiteral("test_file")));
    t.RetryOf = r.OptionalInteger(o.value(QStringLiteral("retry_of")), 1, kMaxMs);
    // A bad value still yields a present 0 here, but Ok is already false, so the whole test is
    // refused.
    if (const auto limit = r.OptionalInteger(o.value(QStringLiteral("time_limit_s")), 1, 86400))
        t.TimeLimitS = int(*limit);
    const QJsonValue answers = o.value(QStringLiteral("answers"));
    // The answers must be an array, and started_at must parse to a valid time.
    r.Ok = r.Ok && answers.isArray() && t.StartedAt.isValid();
    for (const QJsonValue& item : answers.toArray()) {
        // A non-object item becomes an empty object whose fields all fail, and item.isObject() is
        // checked below as well.
        const QJsonObject a = item.toObject();
        THistoryAnswer answer;
        answer.Position = int(r.Integer(a.value(QStringLiteral("position")), 1, kMaxCount));
        answer.Expression = r.Text(a.value(QStringLiteral("expression")));
        answer.ValidResult = r.Text(a.value(QStringLiteral("valid_result")));
        answer.UserResult = r.OptionalText(a.value(QStringLiteral("user_result")));
        const QJsonValue correct = a.value(QStringLiteral("correct"));
        r.Ok = r.Ok && item.isObject() && (correct.isNull() || correct.isBool());
        if (correct.isBool())
            answer.Correct = correct.toBool();
        answer.TimeMs = r.OptionalInteger(a.value(QStringLiteral("time_ms")), 0, kMaxMs);
        answer.FirstKeyMs = r.OptionalInteger(a.value(QStringLiteral("first_key_ms")), 0, kMaxMs);
        t.Answers.append(answer);
    }
    // One bad field refuses the whole test, as does anything InconsistencyOf reports about its
    // counts and answers.
    if (!r.Ok || !InconsistencyOf(t).isEmpty())
        return std::nullopt;
    return t;
}

} // namespace

// Starts no thread; the first Post makes the thread and its context.
THistoryWriter::THistoryWriter(const QString& fileName, QObject* parent, int busyTimeoutMs)
    : QObject(parent), FFileName(fileName), FBusyTimeoutMs(busyTimeoutMs),
      FLearner(DefaultLearner()) {
    FThread.setObjectName(QStringLiteral("history writer"));
}

THistoryWriter::~THistoryWriter() {
    // A writer whose thread never ran has nothing queued and nothing open.
    if (!FThread.isRunning())
        return;
    // The connection belongs to the thread that opened it and is closed there. What cannot
    // be stored now is kept for the next start.
    QMetaObject::invokeMethod(
        FContext.get(),
        [this] {
            // One last try for the queue without waiting for the retry pause; SavePending keeps
            // whatever is still left.
            if (!FQueue.isEmpty()) {
                FRetryTimer->stop();
                Drain();
                SavePending();
            }
            delete FRetryTimer;
            FRetryTimer = nullptr;
            FHistory.reset();
        },
        Qt::BlockingQueuedConnection);
    // The context object is destroyed only after the thread has stopped.
    FThread.quit();
    FThread.wait();
    FContext.reset();
}

// The timer is made by the first event queued to the context, so any work posted later finds
// FRetryTimer set. It is made and started on the writer thread, because a QTimer must be started
// from its own thread.
void THistoryWriter::StartThread() {
    if (FThread.isRunning())
        return;
    FContext = std::make_unique<QObject>();
    FContext->moveToThread(&FThread);
    FThread.start();
    QMetaObject::invokeMethod(
        FContext.get(),
        [this] {
            FRetryTimer = new QTimer();
            FRetryTimer->setSingleShot(true);
            // With FContext as the receiver, each timeout runs Drain on the writer thread.
            connect(FRetryTimer, &QTimer::timeout, FContext.get(), [this] { Drain(); });
        },
        Qt::QueuedConnection);
}

// Work runs on the writer thread in the order it is posted; the thread is started on first use.
void THistoryWriter::Post(std::function<void()> work) {
    StartThread();
    QMetaObject::invokeMethod(FContext.get(), std::move(work), Qt::QueuedConnection);
}

// Notices are emitted on the owner's thread through a queued call on this object, each carrying
// the history's file name.
void THistoryWriter::Tell(THistoryNotice::TKind kind, const QString& reason) {
    const THistoryNotice n{kind, FFileName, reason};
    QMetaObject::invokeMethod(
        this, [this, n] { emit notice(n); }, Qt::QueuedConnection);
}

// Makes the THistory on first use, with the learner and sending chosen so far. It reopens the
// history whenever it is closed and loads the pending file once. Each Drain calls it first, so a
// file that could not be opened is tried again on the next store or retry.
THistory& THistoryWriter::History() {
    if (!FHistory) {
        FHistory = std::make_unique<THistory>(FFileName, FBusyTimeoutMs);
        FHistory->SetLearner(FLearner);
        FHistory->SetSendToServer(FSendToServer);
        FHistory->SetNoticeHandler([this](const THistoryNotice& n) {
            // Whether a test waits or is lost is the writer's to tell.
            if (n.Kind != THistoryNotice::nkNotStored)
                QMetaObject::invokeMethod(
                    this, [this, n] { emit notice(n); }, Qt::QueuedConnection);
        });
    }
    if (FHistory->State() == THistoryState::Closed)
        FHistory->Open();
    // Atomic, because Opened() reads it from the owner's thread.
    FOpened = true;
    if (!FPendingLoaded) {
        FPendingLoaded = true;
        LoadPending();
    }
    return *FHistory;
}

void THistoryWriter::SetLearner(const QString& learner) {
    // Before the thread runs nothing else touches it; the thread is not started for this.
    if (!FThread.isRunning()) {
        FLearner = learner;
        return;
    }
    // Once the thread runs, FLearner is touched only there, so the change is posted and runs after
    // all work already queued.
    Post([this, learner] {
        FLearner = learner;
        if (FHistory)
            FHistory->SetLearner(learner);
    });
}

void THistoryWriter::SetSendToServer(bool send) {
    if (!FThread.isRunning()) {
        FSendToServer = send;
        return;
    }
    Post([this, send] {
        FSendToServer = send;
        if (FHistory)
            FHistory->SetSendToServer(send);
    });
}

void THistoryWriter::Open() {
    Post([this] {
        History();
        // While a retry pause runs, the timer drains the queue when it ends.
        if (!FRetryTimer->isActive())
            Drain();
        FHistory->FoldFacts(FFluencyMs);
    });
}

void THistoryWriter::Store(const THistoryTest& test, quint64 ticket,
                           std::optional<quint64> retryOf) {
    Post([this, test, ticket, retryOf] {
        // FromPending false: this test was handed over in this run.
        FQueue.append(TQueued{test, ticket, retryOf, false});
        // The first call may load tests from an earlier run, and they go ahead of this one.
        History();
        // While a pause runs the file was busy a moment ago: the timer tries again.
        if (!FRetryTimer->isActive())
            Drain();
    });
}

// Stores from the front until the queue is empty or the history is busy for now. Each test that is
// done, stored or refused for good, gets its stored signal in queue order.
void THistoryWriter::Drain() {
    THistory& h = History();
    bool storedAny = false;
    while (!FQueue.isEmpty()) {
        const TQueued& q = FQueue.constFirst();
        THistoryTest toStore = q.Test;
        // Stored in the order they were handed over: the retried test is done by now.
        if (q.RetryOf && FIds.value(*q.RetryOf) > 0)
            toStore.RetryOf = FIds.value(*q.RetryOf);
        const THistory::TStoreResult result = h.TryStore(toStore, q.FromPending);
        // Id 0 with Lasting false means the failure may pass, so the test stays at the front and
        // everything behind it waits too.
        if (result.Id == 0 && !result.Lasting) {
            if (!FWaitingTold) {
                FWaitingTold = true;
                Tell(THistoryNotice::nkWaiting, result.Reason);
            }
            FStoredLaterDue = true;
            // Doubles per failure in a row, capped: 1000, 2000, 4000, 8000, then 10000 ms for
            // every further try.
            FRetryDelayMs =
                FRetryDelayMs == 0 ? kFirstRetryMs : std::min(FRetryDelayMs * 2, kLongestRetryMs);
            FRetryTimer->start(FRetryDelayMs);
            return;
        }
        // Copied out because removeFirst destroys the entry that q refers to.
        const quint64 ticket = q.Ticket;
        const bool fromPending = q.FromPending;
        FQueue.removeFirst();
        if (result.Id > 0) {
            storedAny = true;
            FIds.insert(ticket, result.Id);
        } else if (!result.Reason.isEmpty() && !FNotStoredTold) {
            FNotStoredTold = true;
            Tell(THistoryNotice::nkNotStored, result.Reason);
        }
        // Bests are looked up only for a test that was stored; a dropped one gets no new bests.
        const THistoryNewBests bests = result.Id > 0 ? h.NewBests(result.Id) : THistoryNewBests();
        const qint64 id = result.Id;
        QMetaObject::invokeMethod(
            this, [this, ticket, id, bests] { emit stored(ticket, id, bests); },
            Qt::QueuedConnection);
        // Every test of the earlier run is in the history now: its file has done its work.
        if (fromPending && std::none_of(FQueue.cbegin(), FQueue.cend(),
                                        [](const TQueued& t) { return t.FromPending; }))
            QFile::remove(PendingFileName());
    }
    // Reaching this point means the queue is empty. The spell of failures ends, so the next one
    // starts again at kFirstRetryMs and is told again.
    FRetryDelayMs = 0;
    FWaitingTold = false;
    // Due only after a spell that told nkWaiting, or after tests were loaded from an earlier run.
    if (FStoredLaterDue) {
        FStoredLaterDue = false;
        Tell(THistoryNotice::nkStoredLater);
    }
    // Nothing to do unless a test could not be fed into the summaries.
    if (storedAny)
        h.FoldFacts(FFluencyMs);
}

// Reads the tests the last run could not store and puts them ahead of the queue, with new tickets
// so that retries can still point at each other.
void THistoryWriter::LoadPending() {
    const QFileInfo info(PendingFileName());
    if (!info.exists())
        return;
    QFile file(PendingFileName());
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (!info.isFile() || info.size() > kPendingFileLimit || !file.open(QIODevice::ReadOnly)) {
        qWarning("history %s: the waiting tests in %s cannot be read: %s", qPrintable(FFileName),
                 qPrintable(PendingFileName()),
                 info.isFile() ? qPrintable(file.errorString()) : "not a regular file");
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // After a parse error there is no array, so nothing loads. The error counts as one skipped
    // entry, and the file is then removed as empty.
    const QJsonArray tests = doc.object().value(QStringLiteral("tests")).toArray();
    // Retries among them point at each other by their place in the file.
    QList<quint64> tickets;
    int skipped = error.error == QJsonParseError::NoError ? 0 : 1;
    QList<TQueued> loaded;
    for (const QJsonValue& item : tests) {
        // Each entry gets a ticket above kPendingTicket, skipped entries too, so tickets[i] stays
        // the ticket of entry i.
        const quint64 ticket = kPendingTicket + ++FPendingTickets;
        tickets.append(ticket);
        const QJsonObject o = item.toObject();
        std::optional<THistoryTest> t = TestOfJson(o);
        if (!t) {
            ++skipped;
            continue;
        }
        std::optional<quint64> retryOf;
        const QJsonValue earlier = o.value(QStringLiteral("retry_of_pending"));
        const double at = earlier.toDouble(-1);
        // retry_of_pending must be the whole-number index of an earlier entry. The current ticket
        // is already in tickets, hence size() - 1: the third entry (size 3) accepts 0 or 1.
        if (earlier.isDouble() && at >= 0 && at < double(tickets.size() - 1) && at == int(at))
            retryOf = tickets.at(int(at));
        loaded.append(TQueued{*t, ticket, retryOf, true});
    }
    if (skipped > 0)
        qWarning("history %s: %d waiting tests in %s could not be read and were left out",
                 qPrintable(FFileName), skipped, qPrintable(PendingFileName()));
    if (loaded.isEmpty()) {
        QFile::remove(PendingFileName());
        return;
    }
    // They are older than anything handed over in this run; the user was told they wait.
    FQueue = loaded + FQueue;
    FStoredLaterDue = true;
}

// Writes the queue in order as {"tests": [...]}. A retry whose original is stored gets that id
// now. One whose original is still queued ahead of it records that entry's index as
// retry_of_pending, which LoadPending turns back into a ticket.
void THistoryWriter::SavePending() {
    QJsonArray tests;
    QHash<quint64, int> places;
    for (const TQueued& q : std::as_const(FQueue)) {
        THistoryTest t = q.Test;
        QJsonObject o;
        if (q.RetryOf && FIds.value(*q.RetryOf) > 0)
            t.RetryOf = FIds.value(*q.RetryOf);
        o = JsonOf(t);
        if (q.RetryOf && places.contains(*q.RetryOf))
            o.insert(QStringLiteral("retry_of_pending"), places.value(*q.RetryOf));
        // Recorded after the test's own lookup, so a test can only point at entries before it.
        places.insert(q.Ticket, int(tests.size()));
        tests.append(o);
    }
    // QSaveFile writes to a temporary file and replaces the old file only on commit, so a failed
    // write leaves the previous contents in place.
    QSaveFile file(PendingFileName());
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("tests"), tests}}).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qWarning("history %s: %d tests that could not be stored are lost: %s cannot be written: %s",
                 qPrintable(FFileName), int(FQueue.size()), qPrintable(PendingFileName()),
                 qPrintable(file.errorString()));
}

// Runs after all work posted before it. A failed delete reports the history's LastError as its
// reason.
void THistoryWriter::Delete(qint64 id) {
    Post([this, id] {
        THistory& h = History();
        const bool ok = h.Delete(id);
        const QString reason = ok ? QString() : h.LastError();
        QMetaObject::invokeMethod(
            this, [this, id, ok, reason] { emit deleted(id, ok, reason); }, Qt::QueuedConnection);
    });
}

// Queues an empty call and blocks on it; because work runs in order, every earlier Post has
// finished when it returns.
void THistoryWriter::Wait() {
    if (FThread.isRunning())
        QMetaObject::invokeMethod(
            FContext.get(), [] {}, Qt::BlockingQueuedConnection);
}

bool THistoryWriter::Opened() const {
    return FOpened;
}
