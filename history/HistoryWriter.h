#pragma once
// Stores tests in the practice history on a thread of its own, so that a slow disk or another
// program holding the file never holds up the window. The file is opened there on first use;
// what comes of each store, and every notice, is told back on the owner's thread.

#include "HistoryRecords.h"

#include <QHash>
#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class THistory;

class THistoryWriter : public QObject {
    Q_OBJECT
public:
    explicit THistoryWriter(const QString& fileName, QObject* parent = nullptr);
    // Waits for the tests already handed over: they are stored before the program ends.
    ~THistoryWriter() override;

    const QString& FileName() const { return FFileName; }

    // The threshold the facts' summaries are kept for; set before the first Open or Store.
    void SetFluencyMs(qint64 fluencyMs) { FFluencyMs = fluencyMs; }
    // Opens the file in the background, ahead of the first store, and brings the facts'
    // summaries up to date.
    void Open();
    // Hands the test over; `stored` follows. ticket is the caller's own mark of it.
    // retryOf: the ticket of a test handed over before whose mistakes this one asked again;
    // the test then points at that one's id, once it is known here.
    void Store(const THistoryTest& test, quint64 ticket,
               std::optional<quint64> retryOf = std::nullopt);
    // Blocks until everything handed over so far is done; its signals are then posted.
    void Wait();
    // Opened (or found unusable) at least once.
    bool Opened() const;

Q_SIGNALS:
    // id 0: the test was not stored (the notice says why, once).
    void stored(quint64 ticket, qint64 id, const THistoryNewBests& bests);
    void notice(const THistoryNotice& notice);

private:
    void StartThread();
    void Post(std::function<void()> work);
    // Runs on the writer's thread.
    THistory& History();

    QString FFileName;
    QThread FThread;
    // Lives on FThread; only the work posted there touches it.
    std::unique_ptr<QObject> FContext;
    std::unique_ptr<THistory> FHistory;
    // The ids the tickets were stored under; only the work posted there touches it.
    QHash<quint64, qint64> FIds;
    std::atomic<bool> FOpened = false;
    std::atomic<qint64> FFluencyMs = 3000;
};
