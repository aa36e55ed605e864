#include "HistorySession.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "ClassServer.h"
#include "History.h"
#include "HistoryOfRun.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "Learners.h"
#include "ProgressPage.h"
#include "TestResult.h"

#include "UiLocale.h"
#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {
// A failed write is told once while the program runs, whichever window or connection saw it.
bool gNotStoredReported = false;
} // namespace

THistorySession::THistorySession(QObject* parent) : QObject(parent) {}

THistorySession::~THistorySession() {
    Close();
}

void THistorySession::SetFluencyMs(qint64 fluencyMs) {
    FFluencyMs = fluencyMs;
    if (FWriter)
        FWriter->SetFluencyMs(fluencyMs);
}

QString THistorySession::LearnerName() const {
    return FLearner.isEmpty() ? DefaultLearner() : FLearner;
}

QString THistorySession::FileName() const {
    return LearnerHistoryFile(AppParams.HistoryFile, FLearner);
}

void THistorySession::SetLearner(const QString& learner) {
    if (learner == FLearner)
        return;
    const QString before = FileName();
    FLearner = learner;
    // The results on screen were the learner before's: a retry of them retries no test of
    // the new learner's file.
    FShownTicket.reset();
    FRetryOfTicket.reset();
    if (FWriter && FileName() != before)
        Retire();
}

void THistorySession::Retire() {
    auto retiring = std::make_shared<TRetiring>();
    retiring->Writer = std::move(FWriter);
    retiring->Reader = std::move(FReader);
    retiring->Sender = std::move(FSender);
    FRetiring.append(retiring);
    // The new learner's count comes with their sender's first try.
    if (FSendWaiting != 0 || !FSendFailure.isEmpty()) {
        FSendWaiting = 0;
        FSendFailure.clear();
        emit sendWaitingChanged();
    }
    THistoryWriter* writer = retiring->Writer.get();
    THistoryReader* reader = retiring->Reader.get();
    RunOffThread(
        // The reads asked for are done and their answers posted, the tests handed over stored
        // or waiting, and what came of them posted too.
        [writer, reader] {
            if (reader)
                reader->Wait();
            writer->Wait();
        },
        [this, weak = std::weak_ptr<TRetiring>(retiring)] {
            const std::shared_ptr<TRetiring> done = weak.lock();
            if (!done)
                return;
            FRetiring.removeOne(done);
            // Nothing of theirs reaches the window any more. Their destructors close the
            // connections, and the writer keeps what a held file still refuses for the next
            // start: that may wait, so it is done off the window's thread.
            disconnect(done->Writer.get(), nullptr, this, nullptr);
            done->Writer->moveToThread(nullptr);
            if (done->Reader)
                done->Reader->moveToThread(nullptr);
            if (done->Sender) {
                disconnect(done->Sender.get(), nullptr, this, nullptr);
                done->Sender->moveToThread(nullptr);
            }
            RunOffThread([done] {
                done->Reader.reset();
                done->Writer.reset();
                done->Sender.reset();
            });
        });
}

void THistorySession::RunOffThread(std::function<void()> work, std::function<void()> finished) {
    QThread* thread = QThread::create(std::move(work));
    thread->setParent(this);
    FThreads.append(thread);
    connect(thread, &QThread::finished, this, [this, thread, finished = std::move(finished)] {
        FThreads.removeOne(thread);
        thread->deleteLater();
        if (finished)
            finished();
    });
    thread->start();
}

void THistorySession::ReadLearners(QObject* owner, std::function<void(QStringList)> done) {
    RunOffThread([this, defaultFile = AppParams.HistoryFile, guard = QPointer<QObject>(owner),
                  done = std::move(done)]() mutable {
        QStringList learners = KnownLearners(defaultFile);
        QMetaObject::invokeMethod(
            this,
            [guard = std::move(guard), done = std::move(done), learners = std::move(learners)] {
                if (guard)
                    done(learners);
            },
            Qt::QueuedConnection);
    });
}

THistoryWriter& THistorySession::Writer() {
    if (!FWriter) {
        FWriter = std::make_unique<THistoryWriter>(FileName());
        THistoryWriter* writer = FWriter.get();
        writer->SetFluencyMs(FFluencyMs);
        writer->SetLearner(LearnerName());
        connect(writer, &THistoryWriter::stored, this,
                [this, writer](quint64 ticket, qint64 id, const THistoryNewBests& bests) {
                    if (id == 0)
                        return;
                    if (writer == FWriter.get())
                        emit stored(ticket == FStoreTicket, bests);
                    // The writer of a learner before, who is back: the test is in the file
                    // read now, but none on screen.
                    else if (writer->FileName() == FileName())
                        emit stored(false, THistoryNewBests());
                });
        connect(writer, &THistoryWriter::notice, this, &THistorySession::notice);
        if (!FClassServer.isEmpty()) {
            writer->SetSendToServer(true);
            // The driver is loaded on the sender's thread at its first send, never before.
            FSender = std::make_unique<TClassSender>(
                FileName(), [connInfo = FClassServer]() -> std::unique_ptr<TClassServerPort> {
                    return std::make_unique<TPostgresPort>(connInfo);
                });
            TClassSender* sender = FSender.get();
            sender->SetBeforeOpen([writer] { writer->Wait(); });
            connect(writer, &THistoryWriter::stored, sender, [sender](quint64, qint64 id) {
                if (id > 0)
                    sender->Poke();
            });
            connect(sender, &TClassSender::notice, this, &THistorySession::notice);
            connect(sender, &TClassSender::waiting, this,
                    [this, sender](int count, const QString& reason) {
                        // A learner's before, still sending what was left: not the page's.
                        if (sender != FSender.get() ||
                            (count == FSendWaiting && reason == FSendFailure))
                            return;
                        FSendWaiting = count;
                        FSendFailure = reason;
                        emit sendWaitingChanged();
                    });
        }
    }
    return *FWriter;
}

THistoryReader& THistorySession::Reader() {
    if (!FReader) {
        THistoryWriter* writer = &Writer();
        writer->Open();
        // A learner switched to: what waited of theirs goes out too.
        if (FSender)
            FSender->Poke();
        FReader = std::make_unique<THistoryReader>(writer->FileName());
        // Waited for on the reader's thread, never on the window's: the writer opens the file
        // first, so that a damaged one is moved aside once, by one connection.
        const auto wait = [writer] { writer->Wait(); };
        FReader->SetWriterWait(wait, wait);
    }
    return *FReader;
}

void THistorySession::Open() {
    Writer().Open();
    // What waited from an earlier run goes out once the file is open.
    if (FSender)
        FSender->Poke();
}

void THistorySession::Close() {
    FReader.reset();
    // The writer hands its last tests to the file first; they are sent at the next start.
    FWriter.reset();
    // The learners before: their writers store what they were handed before the program ends.
    for (QThread* thread : std::as_const(FThreads))
        thread->wait();
    FRetiring.clear();
    FSender.reset();
}

void THistorySession::ReopenReader() {
    if (FReader)
        FReader->Reopen();
}

void THistorySession::Store(const TTestResult& result, const std::optional<QString>& testFile) {
    ++FStoreTicket;
    const THistoryTest test = HistoryTestOf(result, testFile);
    FShownTicket.reset();
    if (WorthStoring(test)) {
        Writer().Store(test, FStoreTicket, FRetryOfTicket);
        FShownTicket = FStoreTicket;
    }
}

void THistorySession::ExportCsv(QObject* owner, const QString& fileName,
                                std::function<void(QString)> done) {
    Reader().Read<QString>(
        owner,
        [fileName](THistory& history) {
            QString error;
            if (history.ExportCsv(fileName, &error) < 0)
                return error.isEmpty() ? history.LastError() : error;
            return QString();
        },
        std::move(done), true);
}

void THistorySession::ReadPractice(QObject* owner, const TMasterySetup& setup, int count,
                                   std::function<void(QList<TNumoraExpression>)> done) {
    const qint64 fluencyMs = FFluencyMs;
    Reader().Read<QList<TNumoraExpression>>(
        owner,
        [setup, count, fluencyMs](THistory& history) {
            const TMasteryMap map = TProgressPage::ReadMastery(history, setup, fluencyMs, false);
            QList<TNumoraExpression> expressions;
            for (const TMasteryCell& c : PracticeCells(map, count))
                if (const std::optional<TNumoraExpression> e = ExpressionOfCell(setup, c))
                    expressions.append(*e);
            return expressions;
        },
        std::move(done), true);
}

void THistorySession::ExportMastery(QObject* owner, const TMasterySetup& setup,
                                    const TMasteryHtmlTexts& texts, const QString& fileName,
                                    std::function<void(QString)> done) {
    const qint64 fluencyMs = FFluencyMs;
    // Read and written on the reader's thread; only a failure comes back.
    Reader().Read<QString>(
        owner,
        [setup, fluencyMs, texts, fileName](THistory& history) {
            const TMasteryMap map = TProgressPage::ReadMastery(history, setup, fluencyMs, false);
            QSaveFile file(fileName);
            const QByteArray html = MasteryHtml(map, texts).toUtf8();
            if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() ||
                !file.commit())
                return file.errorString().isEmpty() ? u"?"_s : file.errorString();
            return QString();
        },
        std::move(done), true);
}

TMasteryHtmlTexts THistorySession::MasteryExportTexts(const TMasterySetup& setup) {
    TMasteryHtmlTexts texts;
    texts.Title = TProgressPage::KindTitle(setup.Kind) + u"  "_s +
                  HistoryRangesText(
                      {{setup.First.Min, setup.First.Max}, {setup.Second.Min, setup.Second.Max}});
    const QLocale locale = UiLocale();
    texts.Locale = locale;
    texts.Seconds = RegisteredText("SecondsUnit"_L1);
    texts.Created =
        RegisteredText("MasteryExportCreated"_L1,
                       {locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat)});
    // The words of the map on screen, so that the page reads as the window does.
    texts.States = {GetLangString(u"MasteryNew"_s, u"New"_s),
                    GetLangString(u"MasteryWeak"_s, u"Weak"_s),
                    GetLangString(u"MasterySlow"_s, u"Known but slow"_s),
                    GetLangString(u"MasteryMastered"_s, u"Mastered"_s)};
    texts.Digits = GetLangString(u"MasteryDigits"_s, u"%s × %s digits"_s);
    texts.Fact = RegisteredText("MasteryFactColumn"_L1);
    texts.NotAsked = RegisteredText("MasteryNotAsked"_L1);
    texts.Right = RegisteredText("AccRight"_L1);
    texts.Wrong = RegisteredText("AccWrong"_L1);
    texts.NotAnswered = RegisteredText("AccNotAnswered"_L1);
    return texts;
}

QString THistorySession::NoticeText(const THistoryNotice& notice) {
    switch (notice.Kind) {
    case THistoryNotice::nkMovedAside:
        return RegisteredText("HistoryMovedAside"_L1, {notice.File});
    case THistoryNotice::nkNewerVersion:
        return RegisteredText("HistoryNewerVersion"_L1, {notice.File});
    case THistoryNotice::nkNotStored:
        if (gNotStoredReported)
            return {};
        gNotStoredReported = true;
        return RegisteredText("HistoryNotStored"_L1, {notice.File, notice.Reason});
    case THistoryNotice::nkWaiting:
        return RegisteredText("HistoryWaiting"_L1, {notice.File, notice.Reason});
    case THistoryNotice::nkStoredLater:
        return RegisteredText("HistoryStoredLater"_L1);
    case THistoryNotice::nkServerRefused:
        return RegisteredText("ClassServerRefusedTests"_L1, {notice.Reason});
    }
    return {};
}
