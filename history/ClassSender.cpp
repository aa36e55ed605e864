/*
 * Sends tests waiting in a history file to the class server from a worker thread. Post starts
 * FThread on first use, moves a context object there and makes a single-shot retry timer on it;
 * Poke queues SendNow onto that thread. SendNow opens the history lazily, sends through
 * SendWaiting in batches and sets the next pause from the kind of failure. Signals are raised by
 * queueing a call onto the sender object's own thread. The destructor deletes the timer, port and
 * history on the worker before stopping it.
 */
#include "ClassSender.h"

#include <QFileInfo>
#include <QTimer>

// Each round takes up to batch of the oldest waiting tests, sends them and marks them. It stops on
// an empty list, a send failure or a marking failure. For example, 120 waiting with batch 50 gives
// rounds of 50, 50 and 20, then an empty list, so Sent is 120. A marking failure is reported as
// Unreachable with the history's error, so the sender retries after a pause.
TSendOutcome SendWaiting(THistory& history, TClassServerPort& port, int batch) {
    TSendOutcome outcome;
    for (;;) {
        const QList<THistory::TOutgoing> tests = history.Outgoing(batch);
        if (tests.isEmpty())
            break;
        outcome.Failure = port.Send(tests);
        if (outcome.Failure.Failure != TClassServerPort::TFailure::None)
            break;
        QList<qint64> ids;
        for (const THistory::TOutgoing& t : tests)
            ids.append(t.LocalId);
        // Not marked, they are sent again and the server keeps them once.
        if (!history.MarkSent(ids)) {
            outcome.Failure = {TClassServerPort::TFailure::Unreachable, history.LastError()};
            break;
        }
        outcome.Sent += int(tests.size());
    }
    // Counted after the loop, so it includes whatever a failure left unsent.
    outcome.Waiting = history.OutgoingCount();
    return outcome;
}

TClassSender::TClassSender(const QString& historyFile, TPortMaker makePort, QObject* parent)
    : QObject(parent), FFile(historyFile), FMakePort(std::move(makePort)) {
    FThread.setObjectName(QStringLiteral("class server sender"));
}

// Without any Post there is no thread and no context, so there is nothing to tear down.
TClassSender::~TClassSender() {
    if (!FThread.isRunning())
        return;
    // Blocking, because timer, port and history live on FThread and must be deleted there; queued
    // work ahead of this call runs first. It must not be called from FThread itself, since a
    // blocking queued call to its own thread deadlocks.
    QMetaObject::invokeMethod(
        FContext.get(),
        [this] {
            delete FRetry;
            FRetry = nullptr;
            FPort.reset();
            FHistory.reset();
        },
        Qt::BlockingQueuedConnection);
    FThread.quit();
    FThread.wait();
    FContext.reset();
}

// The pauses are atomics, so they may be set from any thread while a send runs; a pause already
// started is not changed.
void TClassSender::SetPauses(int firstMs, int longestMs, int refusedMs) {
    FFirstPauseMs = firstMs;
    FLongestPauseMs = longestMs;
    FRefusedPauseMs = refusedMs;
}

// The timer setup is queued before the work, and queued calls to one object run in order, so
// FRetry exists before any work uses it.
void TClassSender::Post(std::function<void()> work) {
    if (!FThread.isRunning()) {
        FContext = std::make_unique<QObject>();
        FContext->moveToThread(&FThread);
        FThread.start();
        QMetaObject::invokeMethod(
            FContext.get(),
            [this] {
                FRetry = new QTimer();
                FRetry->setSingleShot(true);
                // The context object is the receiver here, so SendNow runs on FThread.
                connect(FRetry, &QTimer::timeout, FContext.get(), [this] { SendNow(); });
            },
            Qt::QueuedConnection);
    }
    QMetaObject::invokeMethod(FContext.get(), std::move(work), Qt::QueuedConnection);
}

void TClassSender::Poke() {
    Post([this] {
        // A pause runs after a failure: the timer tries again, not every new test; the new
        // test is counted at once all the same.
        if (!FRetry->isActive()) {
            SendNow();
        } else if (FHistory) {
            const int count = FHistory->OutgoingCount();
            QMetaObject::invokeMethod(
                this, [this, count, reason = FLastReason] { emit waiting(count, reason); },
                Qt::QueuedConnection);
        }
    });
}

// An empty blocking call returns once everything queued before it has run.
void TClassSender::Wait() {
    if (FThread.isRunning())
        QMetaObject::invokeMethod(
            FContext.get(), [] {}, Qt::BlockingQueuedConnection);
}

void TClassSender::SendNow() {
    // The writer makes and mends the file; a file not there yet has nothing waiting.
    if (!FHistory) {
        // Runs on every attempt while FHistory is null, including after the reset below.
        if (FBeforeOpen)
            FBeforeOpen();
        if (!QFileInfo::exists(FFile))
            return;
        FHistory = std::make_unique<THistory>(FFile);
    }
    // A history that is not writable gets one reopen. If that fails, it is dropped and no retry
    // timer starts, so only the next Poke tries again.
    if (FHistory->State() != THistoryState::Writable &&
        FHistory->OpenExisting() != THistoryState::Writable) {
        FHistory.reset();
        return;
    }
    // Nothing waits: zero is reported without a reason, and no port is made.
    if (FHistory->OutgoingCount() == 0) {
        QMetaObject::invokeMethod(
            this, [this] { emit waiting(0, QString()); }, Qt::QueuedConnection);
        return;
    }
    // The port is made on this thread at the first real send and kept after that.
    if (!FPort)
        FPort = FMakePort();
    const TSendOutcome outcome = SendWaiting(*FHistory, *FPort, FBatch);
    const TClassServerPort::TResult failure = outcome.Failure;
    const int count = outcome.Waiting;
    // Unreachable: the first pause is FFirstPauseMs, then it doubles up to the longest, for
    // example 2000, 4000, …, 32000, 60000, 60000. Success and refusal reset FPauseMs, so the next
    // unreachable run starts short again. Success also re-arms the once-only refusal notice.
    switch (failure.Failure) {
    case TClassServerPort::TFailure::None:
        FPauseMs = 0;
        FRefusalTold = false;
        break;
    case TClassServerPort::TFailure::Unreachable:
        FPauseMs =
            FPauseMs == 0 ? FFirstPauseMs.load() : std::min(FPauseMs * 2, FLongestPauseMs.load());
        FRetry->start(FPauseMs);
        break;
    case TClassServerPort::TFailure::Refused:
        FPauseMs = 0;
        FRetry->start(FRefusedPauseMs);
        if (!FRefusalTold) {
            FRefusalTold = true;
            const THistoryNotice n{THistoryNotice::nkServerRefused, FFile, failure.Reason};
            QMetaObject::invokeMethod(
                this, [this, n] { emit notice(n); }, Qt::QueuedConnection);
        }
        break;
    }
    const QString reason = failure.Reason;
    // Kept for Poke during a pause; it is empty after a success.
    FLastReason = reason;
    QMetaObject::invokeMethod(
        this, [this, count, reason] { emit waiting(count, reason); }, Qt::QueuedConnection);
}
