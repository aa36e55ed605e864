#pragma once
// The practice history as the window uses it: the writer that stores each test shown, the
// reader that reads the file off the window's thread, both for the file of the learner in
// force, and the tickets that tie the writer's answers to the results on screen. Nothing here
// waits on the window's thread.

#include "HistoryRecords.h"
#include "Mastery.h"
#include "Test.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TClassSender;
class QThread;
class THistoryReader;
class THistoryWriter;
struct TTestResult;

class THistorySession : public QObject {
    Q_OBJECT
public:
    explicit THistorySession(QObject* parent = nullptr);
    ~THistorySession() override;

    // The class server's connection text of the settings file; empty: none. Set before the
    // writer is made: every test stored from then on is also sent there.
    void SetClassServer(const QString& connInfo) { FClassServer = connInfo; }
    // How many tests wait for the class server, as last heard, and why when it failed.
    int SendWaiting() const { return FSendWaiting; }
    const QString& SendFailure() const { return FSendFailure; }

    // Answers judged within this are fast.
    void SetFluencyMs(qint64 fluencyMs);
    qint64 FluencyMs() const { return FFluencyMs; }
    // Whose tests are stored and read: each learner has a history file of their own. Empty: the
    // login's own learner, whose file is AppParams.HistoryFile. A switch lets the writer and
    // reader of the learner before finish what they were handed, off the window's thread; the
    // next use makes those of the new learner's file.
    void SetLearner(const QString& learner);
    const QString& Learner() const { return FLearner; }
    // The name stored with each test: Learner(), or DefaultLearner() for the login's own.
    QString LearnerName() const;
    // The history file of the learner.
    QString FileName() const;
    // The learners that have a history file (KnownLearners), read off the window's thread; done
    // runs on the window's thread, and not at all once owner is gone.
    void ReadLearners(QObject* owner, std::function<void(QStringList)> done);

    // Made on first use, for the learner's file; the file is opened by Open(), on its thread.
    THistoryWriter& Writer();
    // Reads the history off the window's thread; the file is opened by the writer first.
    THistoryReader& Reader();
    bool Started() const { return FWriter != nullptr; }
    void Open();
    // The tests handed over are stored and both connections let go, those of learners before
    // too.
    void Close();
    // A new file was begun: the reader's connection still points at the one moved aside.
    void ReopenReader();

    // Hands the test whose results are now shown to the writer, when it is worth keeping.
    void Store(const TTestResult& result, const std::optional<QString>& testFile);
    // The test on screen as it was handed over (nothing when it was not kept).
    std::optional<quint64> ShownTicket() const { return FShownTicket; }
    // The next test stored asks again the mistakes of the test of this ticket.
    void SetRetryOf(std::optional<quint64> ticket) { FRetryOfTicket = ticket; }

    // Reading jobs, each done on the reader's thread once the tests handed over are in the file;
    // done runs on the window's thread, and not at all once owner is gone.
    void ExportCsv(QObject* owner, const QString& fileName, std::function<void(QString)> done);
    void ReadPractice(QObject* owner, const TMasterySetup& setup, int count,
                      std::function<void(QList<TNumoraExpression>)> done);
    void ExportMastery(QObject* owner, const TMasterySetup& setup, const TMasteryHtmlTexts& texts,
                       const QString& fileName, std::function<void(QString)> done);

    // The words of an exported map in the language in force, as the window shows the map.
    static TMasteryHtmlTexts MasteryExportTexts(const TMasterySetup& setup);
    // The words of a notice in the language in force; empty when it is not to be told.
    static QString NoticeText(const THistoryNotice& notice);

signals:
    // A test was stored; current: it is the one whose results are on screen.
    void stored(bool current, const THistoryNewBests& bests);
    void notice(const THistoryNotice& notice);
    // The count of tests waiting for the class server changed, or why they wait.
    void sendWaitingChanged();

private:
    // A writer and reader of a learner before, until they have done what they were handed.
    struct TRetiring {
        std::unique_ptr<THistoryWriter> Writer;
        // Let go first: its reads may wait for the writer.
        std::unique_ptr<THistoryReader> Reader;
        // Let go last: it sends what the writer stored, or leaves it for the next start.
        std::unique_ptr<TClassSender> Sender;
    };
    void Retire();
    // Runs work on a thread of its own, which Close() waits for.
    void RunOffThread(std::function<void()> work, std::function<void()> finished = {});

    std::unique_ptr<THistoryWriter> FWriter;
    std::unique_ptr<THistoryReader> FReader;
    std::unique_ptr<TClassSender> FSender;
    QString FClassServer;
    int FSendWaiting = 0;
    QString FSendFailure;
    QString FLearner;
    QList<std::shared_ptr<TRetiring>> FRetiring;
    QList<QThread*> FThreads;
    qint64 FFluencyMs = kFluencyMsDefault;
    // Marks the test the results view shows, so that a late answer of the writer about an
    // older test is not announced over a newer one.
    quint64 FStoreTicket = 0;
    std::optional<quint64> FShownTicket;
    std::optional<quint64> FRetryOfTicket;
};
