#include "HistorySession.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "ClassServer.h"
#include "History.h"
#include "HistoryOfRun.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "ProgressPage.h"
#include "TestResult.h"

#include "UiLocale.h"
#include <QDateTime>
#include <QLocale>
#include <QSaveFile>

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

THistoryWriter& THistorySession::Writer() {
    if (!FWriter) {
        FWriter = std::make_unique<THistoryWriter>(AppParams.HistoryFile);
        FWriter->SetFluencyMs(FFluencyMs);
        connect(FWriter.get(), &THistoryWriter::stored, this,
                [this](quint64 ticket, qint64 id, const THistoryNewBests& bests) {
                    if (id != 0)
                        emit stored(ticket == FStoreTicket, bests);
                });
        connect(FWriter.get(), &THistoryWriter::notice, this, &THistorySession::notice);
        if (!FClassServer.isEmpty()) {
            FWriter->SetSendToServer(true);
            // The driver is loaded on the sender's thread at its first send, never before.
            FSender = std::make_unique<TClassSender>(
                AppParams.HistoryFile,
                [connInfo = FClassServer]() -> std::unique_ptr<TClassServerPort> {
                    return std::make_unique<TPostgresPort>(connInfo);
                });
            THistoryWriter* writer = FWriter.get();
            FSender->SetBeforeOpen([writer] { writer->Wait(); });
            connect(FWriter.get(), &THistoryWriter::stored, FSender.get(),
                    [this](quint64, qint64 id) {
                        if (id > 0)
                            FSender->Poke();
                    });
            connect(FSender.get(), &TClassSender::notice, this, &THistorySession::notice);
            connect(FSender.get(), &TClassSender::waiting, this,
                    [this](int count, const QString& reason) {
                        if (count == FSendWaiting && reason == FSendFailure)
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
        FReader = std::make_unique<THistoryReader>(AppParams.HistoryFile);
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
