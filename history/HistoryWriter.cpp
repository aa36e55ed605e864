#include "HistoryWriter.h"

#include "History.h"

#include <QMetaObject>

THistoryWriter::THistoryWriter(const QString& fileName, QObject* parent)
    : QObject(parent), FFileName(fileName) {
    FThread.setObjectName(QStringLiteral("history writer"));
}

THistoryWriter::~THistoryWriter() {
    if (!FThread.isRunning())
        return;
    // The connection belongs to the thread that opened it and is closed there.
    QMetaObject::invokeMethod(
        FContext.get(), [this] { FHistory.reset(); }, Qt::BlockingQueuedConnection);
    FThread.quit();
    FThread.wait();
    FContext.reset();
}

void THistoryWriter::StartThread() {
    if (FThread.isRunning())
        return;
    FContext = std::make_unique<QObject>();
    FContext->moveToThread(&FThread);
    FThread.start();
}

void THistoryWriter::Post(std::function<void()> work) {
    StartThread();
    QMetaObject::invokeMethod(FContext.get(), std::move(work), Qt::QueuedConnection);
}

THistory& THistoryWriter::History() {
    if (!FHistory) {
        FHistory = std::make_unique<THistory>(FFileName);
        FHistory->SetNoticeHandler([this](const THistoryNotice& n) {
            QMetaObject::invokeMethod(
                this, [this, n] { emit notice(n); }, Qt::QueuedConnection);
        });
    }
    if (FHistory->State() == THistoryState::Closed)
        FHistory->Open();
    FOpened = true;
    return *FHistory;
}

void THistoryWriter::Open() {
    Post([this] { History().FoldFacts(FFluencyMs); });
}

void THistoryWriter::Store(const THistoryTest& test, quint64 ticket,
                           std::optional<quint64> retryOf) {
    Post([this, test, ticket, retryOf] {
        THistory& h = History();
        THistoryTest toStore = test;
        // Work runs in the order it was handed over: the retried test is done by now.
        if (retryOf && FIds.value(*retryOf) > 0)
            toStore.RetryOf = FIds.value(*retryOf);
        const qint64 id = h.Store(toStore);
        if (id > 0)
            FIds.insert(ticket, id);
        const THistoryNewBests bests = id > 0 ? h.NewBests(id) : THistoryNewBests();
        QMetaObject::invokeMethod(
            this, [this, ticket, id, bests] { emit stored(ticket, id, bests); },
            Qt::QueuedConnection);
        // Nothing to do unless this test could not be fed into the summaries.
        h.FoldFacts(FFluencyMs);
    });
}

void THistoryWriter::Wait() {
    if (FThread.isRunning())
        QMetaObject::invokeMethod(
            FContext.get(), [] {}, Qt::BlockingQueuedConnection);
}

bool THistoryWriter::Opened() const {
    return FOpened;
}
