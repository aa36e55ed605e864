#pragma once
// Reads the practice history on a thread of its own, so that a long history never holds up the
// window. Each read is a function of the reader's connection, run there in the order asked;
// its result goes to the done function on the asking thread, unless the owner given with it
// has gone meanwhile.

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class THistory;

class THistoryReader : public QObject {
    Q_OBJECT
public:
    explicit THistoryReader(const QString& fileName, QObject* parent = nullptr);
    // Waits for the read under way; those not begun are dropped.
    ~THistoryReader() override;

    const QString& FileName() const { return FFileName; }
    // Run on the reader's thread before each opening of the file, and before each read with
    // waitForWriter: the writer opens (and mends) the file first, and what it was handed before
    // the read is in the file when the read begins.
    void SetWriterWait(std::function<void()> opened, std::function<void()> idle);

    template <typename R>
    void Read(QObject* owner, std::function<R(THistory&)> work, std::function<void(R)> done,
              bool waitForWriter = false) {
        Post(
            [this, guard = QPointer<QObject>(owner), work = std::move(work),
             done = std::move(done)](THistory& history) mutable {
                auto result = std::make_shared<R>(work(history));
                QMetaObject::invokeMethod(
                    this,
                    [guard = std::move(guard), done = std::move(done), result] {
                        if (guard)
                            done(std::move(*result));
                    },
                    Qt::QueuedConnection);
            },
            waitForWriter);
    }
    // The file was replaced (moved aside and begun again): it is opened anew at the next read.
    void Reopen();
    // Blocks until every read asked for so far is done and its result posted.
    void Wait();
    // Reads asked for and not yet done.
    int Pending() const { return FPending; }

private:
    void Post(std::function<void(THistory&)> work, bool waitForWriter);
    THistory& History();

    QString FFileName;
    QThread FThread;
    std::unique_ptr<QObject> FContext;
    // Lives on FThread.
    std::unique_ptr<THistory> FHistory;
    std::function<void()> FWriterOpened;
    std::function<void()> FWriterIdle;
    std::atomic<bool> FStopping = false;
    std::atomic<bool> FReopen = false;
    std::atomic<int> FPending = 0;
};
