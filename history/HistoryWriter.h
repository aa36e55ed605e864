#pragma once
// Stores tests in the practice history on a thread of its own, so that a slow disk or another
// program holding the file never holds up the window. The file is opened there on first use;
// what comes of each store, and every notice, is told back on the owner's thread.
//
// A test that cannot be stored just now (the file locked, the disk full, the folder missing)
// waits and is tried again, oldest first, with growing pauses. What still waits when the
// writer goes away is kept in a small file beside the history and stored at the next start.

#include "HistoryRecords.h"

#include <QHash>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class THistory;
class QTimer;

class THistoryWriter : public QObject {
    Q_OBJECT
public:
    explicit THistoryWriter(const QString& fileName, QObject* parent = nullptr,
                            int busyTimeoutMs = 3000);
    // Waits for the tests already handed over: they are stored before the program ends, or
    // kept in the pending file when the history cannot take them.
    ~THistoryWriter() override;

    const QString& FileName() const { return FFileName; }
    // Where waiting tests are kept between runs.
    QString PendingFileName() const { return FFileName + QStringLiteral(".pending"); }

    // The threshold the facts' summaries are kept for; set before the first Open or Store.
    void SetFluencyMs(qint64 fluencyMs) { FFluencyMs = fluencyMs; }
    // Who takes the tests stored from now on (DefaultLearner() unless set), and whether each
    // then waits in the file's outbox for the class server.
    void SetLearner(const QString& learner);
    void SetSendToServer(bool send);
    // Opens the file in the background, ahead of the first store, stores what waited from an
    // earlier run and brings the facts' summaries up to date.
    void Open();
    // Hands the test over; `stored` follows once it is stored (or can never be). ticket is
    // the caller's own mark of it. retryOf: the ticket of a test handed over before whose
    // mistakes this one asked again; the test then points at that one's id, once it is known.
    void Store(const THistoryTest& test, quint64 ticket,
               std::optional<quint64> retryOf = std::nullopt);
    // Deletes the stored test; `deleted` follows.
    void Delete(qint64 id);
    // Blocks until everything handed over so far has been tried; its signals are then posted.
    // Safe from any thread but the writer's own.
    void Wait();
    // Opened (or found unusable) at least once.
    bool Opened() const;

Q_SIGNALS:
    // id 0: the test can never be stored (the notice says why, once).
    void stored(quint64 ticket, qint64 id, const THistoryNewBests& bests);
    void notice(const THistoryNotice& notice);
    // ok false: nothing was deleted, for the reason given.
    void deleted(qint64 id, bool ok, const QString& reason);

private:
    struct TQueued {
        THistoryTest Test;
        quint64 Ticket = 0;
        std::optional<quint64> RetryOf;
        bool FromPending = false;
    };

    void StartThread();
    void Post(std::function<void()> work);
    void Tell(THistoryNotice::TKind kind, const QString& reason = QString());
    // Run on the writer's thread.
    THistory& History();
    void Drain();
    void LoadPending();
    void SavePending();

    QString FFileName;
    int FBusyTimeoutMs;
    QThread FThread;
    // Live on FThread; only the work posted there touches them.
    std::unique_ptr<QObject> FContext;
    std::unique_ptr<THistory> FHistory;
    QTimer* FRetryTimer = nullptr;
    QList<TQueued> FQueue;
    int FRetryDelayMs = 0;
    // Waiting told in this spell of failures; the end of the waiting still to be told.
    bool FWaitingTold = false;
    bool FStoredLaterDue = false;
    bool FNotStoredTold = false;
    bool FPendingLoaded = false;
    quint64 FPendingTickets = 0;
    // The ids the tickets were stored under.
    QHash<quint64, qint64> FIds;
    std::atomic<bool> FOpened = false;
    std::atomic<qint64> FFluencyMs = kFluencyMsDefault;
    // Live on FThread once it runs; set here before.
    QString FLearner;
    bool FSendToServer = false;
};
