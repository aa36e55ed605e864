#pragma once
// Stores tests in the practice history on a thread of its own, so that a slow disk or another
// program holding the file never holds up the window. The file is opened there on first use;
// what comes of each store, and every notice, is told back on the owner's thread.

#include "HistoryRecords.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class THistory;

class THistoryWriter : public QObject {
    Q_OBJECT
public:
    explicit THistoryWriter(const QString& fileName, QObject* parent = nullptr);
    // Waits for the tests already handed over: they are stored before the program ends.
    ~THistoryWriter() override;

    const QString& FileName() const { return FFileName; }

    // Opens the file in the background, ahead of the first store.
    void Open();
    // Hands the test over; `stored` follows. ticket is the caller's own mark of it.
    void Store(const THistoryTest& test, quint64 ticket);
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
    std::atomic<bool> FOpened = false;
};
