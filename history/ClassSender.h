#pragma once
// Sends the tests that wait in a history's outbox to the class server, on a thread of its own:
// the local file is written first and never waits for the server, and a server that is slow
// or gone holds up nothing but the sending.
//
// Each batch goes in one transaction and is marked sent here only once the server committed
// it; a batch whose answer was lost is sent again, and the server stores each test once, by
// its id. A server that cannot be reached is tried again with growing pauses; one that refuses
// (a wrong password, no rights, another layout) is told once, in its own words, and tried again
// far less often. Nothing is ever dropped.

#include "History.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QTimer;

// A class server as the sender sees it.
class TClassServerPort {
public:
    enum class TFailure { None, Unreachable, Refused };
    struct TResult {
        TFailure Failure = TFailure::None;
        QString Reason;
    };
    virtual ~TClassServerPort() = default;
    // Stores the tests, each at most once by its uid, all or none.
    virtual TResult Send(const QList<THistory::TOutgoing>& tests) = 0;
};

// Sends what waits, oldest first, batch tests at a time, until nothing waits or the server
// fails; what was sent is marked so in the history.
struct TSendOutcome {
    int Sent = 0;
    int Waiting = 0;
    TClassServerPort::TResult Failure;
};
TSendOutcome SendWaiting(THistory& history, TClassServerPort& port, int batch);

class TClassSender : public QObject {
    Q_OBJECT
public:
    using TPortMaker = std::function<std::unique_ptr<TClassServerPort>()>;
    // makePort is called on the sender's thread, at the first send.
    TClassSender(const QString& historyFile, TPortMaker makePort, QObject* parent = nullptr);
    // Waits for the batch under way; what still waits is sent at the next start.
    ~TClassSender() override;

    // The pauses after a failure: from first doubling up to longest while the server cannot be
    // reached, refusedMs after a refusal.
    void SetPauses(int firstMs, int longestMs, int refusedMs);
    void SetBatch(int tests) { FBatch = tests; }
    // Run on the sender's thread before the file is first opened: the writer opens and mends
    // it first.
    void SetBeforeOpen(std::function<void()> wait) { FBeforeOpen = std::move(wait); }
    // Something new may wait: sent now, unless a pause after a failure runs.
    void Poke();
    // Blocks until the work asked for so far is done and its signals posted.
    void Wait();

Q_SIGNALS:
    // After every attempt: how many tests wait, and, when the last attempt failed, why.
    void waiting(int count, const QString& reason);
    // A refusal, once until the server takes tests again.
    void notice(const THistoryNotice& notice);

private:
    void Post(std::function<void()> work);
    void SendNow();

    QString FFile;
    TPortMaker FMakePort;
    std::function<void()> FBeforeOpen;
    QThread FThread;
    std::unique_ptr<QObject> FContext;
    // Live on FThread.
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<TClassServerPort> FPort;
    QTimer* FRetry = nullptr;
    int FPauseMs = 0;
    bool FRefusalTold = false;
    QString FLastReason;
    std::atomic<int> FFirstPauseMs = 2000;
    std::atomic<int> FLongestPauseMs = 60000;
    std::atomic<int> FRefusedPauseMs = 300000;
    std::atomic<int> FBatch = 50;
};
