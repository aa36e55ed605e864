/*
 * Runs history reads on a worker thread. Post starts that thread on first use, with a context
 * object living there, queues each job onto it in order, and counts the job in FPending until it
 * has run. History creates, reopens and opens the THistory connection on that thread, and the
 * destructor resets the connection there before stopping the thread. Wait flushes the queue with
 * an empty blocking call.
 */
#include "HistoryReader.h"

#include "History.h"

THistoryReader::THistoryReader(const QString& fileName, QObject* parent)
    : QObject(parent), FFileName(fileName) {
    FThread.setObjectName(QStringLiteral("history reader"));
}

THistoryReader::~THistoryReader() {
    if (!FThread.isRunning())
        return;
    // Jobs that run after this skip their work but still lower the pending count.
    FStopping = true;
    // The connection belongs to the thread that opened it and is closed there.
    QMetaObject::invokeMethod(
        FContext.get(), [this] { FHistory.reset(); }, Qt::BlockingQueuedConnection);
    FThread.quit();
    FThread.wait();
    FContext.reset();
}

void THistoryReader::SetWriterWait(std::function<void()> opened, std::function<void()> idle) {
    FWriterOpened = std::move(opened);
    FWriterIdle = std::move(idle);
}

void THistoryReader::Post(std::function<void(THistory&)> work, bool waitForWriter) {
    if (!FThread.isRunning()) {
        FContext = std::make_unique<QObject>();
        FContext->moveToThread(&FThread);
        FThread.start();
    }
    ++FPending;
    QMetaObject::invokeMethod(
        FContext.get(),
        [this, work = std::move(work), waitForWriter] {
            if (!FStopping) {
                if (waitForWriter && FWriterIdle)
                    FWriterIdle();
                work(History());
            }
            --FPending;
        },
        Qt::QueuedConnection);
}

THistory& THistoryReader::History() {
    // Reopen's flag is read and cleared in one step, so each request gives exactly one new
    // connection.
    if (FReopen.exchange(false) || !FHistory)
        FHistory = std::make_unique<THistory>(FFileName);
    // A file not there yet, or not readable now, is tried again at the next read.
    if (FHistory->State() == THistoryState::Closed ||
        FHistory->State() == THistoryState::Unavailable) {
        if (FWriterOpened)
            FWriterOpened();
        FHistory->OpenForReading();
    }
    return *FHistory;
}

void THistoryReader::Reopen() {
    FReopen = true;
}

void THistoryReader::Wait() {
    if (FThread.isRunning())
        QMetaObject::invokeMethod(
            FContext.get(), [] {}, Qt::BlockingQueuedConnection);
}
