#pragma once
// The practice history: every test whose results were shown, kept in one SQLite file through
// Qt Sql. A history that cannot be opened or written never stops a test: each method reports
// what went wrong through the notices and returns an empty result, and the caller goes on.
//
// Several running programs may share the file: it is kept in WAL mode with a busy timeout, and
// every write is one immediate transaction, so a test is stored whole or not at all.

#include "HistoryRecords.h"
#include "Mastery.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QSqlError;
class QSqlQuery;
class QIODevice;

enum class THistoryState {
    Closed,      // not opened yet
    Writable,    // open, the schema up to date
    ReadOnly,    // written by a newer program: read, never written
    Unavailable, // could not be opened; Store tries again
};

class THistory {
public:
    // The schema this program writes; files of a lower version are brought up to it on open.
    static constexpr int SchemaVersion = 7;

    explicit THistory(const QString& fileName, int busyTimeoutMs = 3000);
    ~THistory();
    THistory(const THistory&) = delete;
    THistory& operator=(const THistory&) = delete;

    const QString& FileName() const { return FFileName; }
    THistoryState State() const { return FState; }

    // Who the tests stored from now on were taken by; DefaultLearner() unless set. The tests of
    // a file from before learners were kept are given to this learner when it is brought up.
    void SetLearner(const QString& learner) { FLearner = learner; }
    const QString& Learner() const { return FLearner; }
    // Each test stored from now on waits in the outbox until it is on the class server.
    void SetSendToServer(bool send) { FSendToServer = send; }

    // The tests waiting for the class server, the oldest first, with their answers.
    struct TOutgoing {
        qint64 LocalId = 0;
        QString Uid;
        std::optional<double> MedianMs;
        THistoryTest Test;
    };
    QList<TOutgoing> Outgoing(int limit);
    int OutgoingCount();
    // These are on the server now; false with the reason (LastError()).
    bool MarkSent(const QList<qint64>& localIds);

    // Receives every notice; without one they are dropped. A failure to store is told once
    // for the life of this object, however often it happens.
    void SetNoticeHandler(std::function<void(const THistoryNotice&)> handler);

    // Opens the file, creating it and its folder's entry when missing, and migrates its schema
    // forward. A damaged file is moved aside as FileName() + ".bad" and a new one started.
    THistoryState Open();
    // The same for a file that must already exist.
    THistoryState OpenExisting();
    // Reads a file that must exist as it is, for an export: opened read-only, never migrated,
    // never moved aside; a damaged one is Unavailable with the reason (LastError()).
    THistoryState OpenForReading();
    void Close();

    // Stores the test and its answers in one transaction and returns the new id; 0 when
    // nothing was stored. The test's own Id is not used; its Answered and Correct must be the
    // counts of its answers, and only answered rows carry a verdict and a time.
    qint64 Store(const THistoryTest& test);
    // The same without telling: what came of it, for a caller that keeps what could not be
    // stored and tries again. onlyIfNew: a test already stored (the same start, setup and
    // counts) is not stored twice, its id is returned.
    struct TStoreResult {
        qint64 Id = 0;
        QString Reason;
        // Trying again cannot help: the test itself is wrong, or the file is never written.
        bool Lasting = false;
    };
    TStoreResult TryStore(const THistoryTest& test, bool onlyIfNew = false);
    // Stores the tests in one transaction, as Store does each: for a history made at once.
    // Returns how many were stored, or -1 with the reason (LastError()) and none stored.
    int StoreBatch(const QList<THistoryTest>& tests);
    // Deletes the test; the summaries of its facts are folded again from their own answers.
    bool Delete(qint64 id);
    // Why the last write or export failed.
    const QString& LastError() const { return FLastError; }

    // Every stored test, newest first, without answers.
    QList<THistoryEntry> Tests();
    // At most limit of them from offset on: what a list shows of a long history.
    QList<THistoryEntry> TestsPage(int offset, int limit);
    int TestCount();
    // One test with its answers in position order.
    std::optional<THistoryTest> Test(qint64 id);

    // The setups tests were done with, the most recently used first.
    QList<THistorySetup> Setups();
    // The tests of one setup, oldest first: share right and median time over time.
    QList<THistoryEntry> Trend(const QString& kind, const QString& ranges);
    THistoryBests Bests(const QString& kind, const QString& ranges);
    // What the stored test beat among the other tests of its setup.
    THistoryNewBests NewBests(qint64 id);
    // Days are the calendar days written in started_at, the user's own at the time of the test.
    THistoryPractice Practice(const QDate& today, Qt::DayOfWeek firstDayOfWeek);

    // The answers of the setup's facts in the two-operand tests of its kind, by fact, each
    // list oldest first. A small setup is looked up by its texts; a large one reads the kind.
    // Each list in the order the answers were given: by the start of their tests, then by the
    // order of storing and of the expressions.
    QHash<TFact, QList<TFactAnswer>> FactAnswers(const TMasterySetup& setup);

    // Every fact's status and newest answers are kept in a summary, fed as tests are stored,
    // so that the map never folds a long history again. The summary holds for one fluency
    // threshold; it is folded again from every answer for another one, or after a test was
    // deleted or one was stored that started before an answer already in the summary.
    // Returns whether the summary is up to date for the threshold; false when not writable.
    bool FoldFacts(qint64 fluencyMs);
    // The summaries of the setup's facts, when they are up to date for the threshold.
    std::optional<QHash<TFact, TFactRecord>> FoldedFacts(const TMasterySetup& setup,
                                                         qint64 fluencyMs);
    // The same with, on request, the changes of the facts' mastery that a large setup's line
    // over time is drawn from.
    struct TFoldedMastery {
        QHash<TFact, TFactRecord> Records;
        QList<TFactChange> Changes;
    };
    std::optional<TFoldedMastery> FoldedMastery(const TMasterySetup& setup, qint64 fluencyMs,
                                                bool withChanges);

    // One CSV row per answer with its test's columns (RFC 4180, UTF-8, a header row), oldest
    // test first. Returns the number of rows written after the header, or -1 with the reason.
    qint64 ExportCsv(QIODevice& out, QString* error);
    // The same into a file, replaced only when the whole export succeeded.
    qint64 ExportCsv(const QString& fileName, QString* error);

private:
    THistoryState OpenConnection(bool create);
    bool Connect(bool readOnly, QString* reason);
    bool ExecSql(const QString& sql, QSqlError* error = nullptr);
    int ReadUserVersion(QSqlError* error);
    // What the file's tables lack of those its version has; empty when nothing.
    QString SchemaMismatch(int version);
    // Returns the version the file has afterwards, or -1 on failure.
    int Migrate(QSqlError* error);
    bool MoveAside(const QString& reason);
    // Handles a failed statement: a damaged file is moved aside and a new one started.
    // Returns true when that happened, so that the caller may try once more.
    bool Recover(const QSqlError& error);
    qint64 StoreOnce(const THistoryTest& test, bool onlyIfNew, QSqlError* error);
    // Inside a transaction: the test's rows and what is kept of them. 0 on failure.
    qint64 InsertTest(const THistoryTest& test, QSqlError* error);
    // The counts of the test's setup and day, one test added or taken (added -1).
    bool KeepCounts(const QString& kind, const QString& ranges, const QString& startedAt, int added,
                    QSqlError* error);
    // The medians of the tests stored before they were kept.
    bool KeepMedians(QSqlError* error);
    // The ids and the learner of the tests stored before they were kept.
    bool KeepUidsAndLearner(QSqlError* error);
    // Inside a transaction: the summaries of these facts folded again from all their answers.
    // knownTexts: texts they are stored under, besides those this program writes.
    // changedAt: the start of the earliest test stored or deleted; given, each fact is folded
    // only from its last wrong answer before that.
    bool RefoldFacts(const QString& kind, const QList<TFact>& facts, qint64 fluencyMs,
                     const QStringList& knownTexts, QSqlError* error,
                     const QString& changedAt = QString());
    // One fact so; nothing when it has no wrong answer to start from, false on failure.
    std::optional<bool> RefoldFactSince(const QString& kind, const TFact& fact,
                                        const QStringList& texts, qint64 fluencyMs,
                                        const QString& changedAt, QSqlError* error);
    // Inside the store's transaction: its answers fed into the summaries of their facts.
    bool FoldStored(const THistoryTest& test, QSqlError* error);
    // The threshold the summaries were folded with; nullopt when they must be folded again.
    std::optional<qint64> FoldedFluencyMs();
    void ReportNotStored(const QString& reason);
    void Notify(THistoryNotice::TKind kind, const QString& file, const QString& reason);
    // A failure to open told once; a caller that tries again tells it itself.
    bool FTellOpenFailure = true;
    // The tests that meet the SQL condition, in the given order, with their medians.
    QList<THistoryEntry> ReadEntries(const QString& condition, const QVariantList& values,
                                     const QString& order);
    void FillMedians(QList<THistoryEntry>& entries, const QString& condition,
                     const QVariantList& values);
    bool Usable() const {
        return FState == THistoryState::Writable || FState == THistoryState::ReadOnly;
    }

    QString FFileName;
    QString FConnectionName;
    int FBusyTimeoutMs;
    THistoryState FState = THistoryState::Closed;
    QSqlDatabase FDb;
    std::function<void(const THistoryNotice&)> FNoticeHandler;
    bool FNotStoredReported = false;
    QString FLastError;
    // The file's schema version as opened: an older one opened for reading lacks columns.
    int FVersion = SchemaVersion;
    bool FReadOnly = false;
    QString FLearner;
    bool FSendToServer = false;
};

// The name of the login: the learner of a user who has named none.
QString DefaultLearner();

// The same, from a list already read: the page reads the tests once and derives the rest.
// The tests of one setup, oldest first, from a list newest first as Tests() gives it.
QList<THistoryEntry> TrendOf(const QList<THistoryEntry>& newestFirst, const QString& kind,
                             const QString& ranges);
// The bests among the tests, leaving out the one with the given id (0: none).
THistoryBests BestsOf(const QList<THistoryEntry>& entries, qint64 leaveOut = 0);
// Tests per calendar day of their own offset, as started_at writes it.
QMap<QDate, int> TestsPerDay(const QList<THistoryEntry>& entries);
THistoryPractice PracticeOf(const QMap<QDate, int>& testsPerDay, const QDate& today,
                            Qt::DayOfWeek firstDayOfWeek);

// started_at as stored: local time with milliseconds and its offset,
// "2025-03-01T21:05:57.120+01:00".
QString HistoryTimeText(const QDateTime& time);
QDateTime HistoryTimeFromText(const QString& text);

// The median time of the test's answered expressions, as the history keeps it.
std::optional<double> MedianTimeOf(const THistoryTest& test);

// Why a test cannot be stored as it is (its counts disagree with its answers); empty when it can.
QString InconsistencyOf(const THistoryTest& test);

// One CSV field, quoted only when it holds a comma, a quote or a line break (RFC 4180). A text
// that a spreadsheet would run as a formula, one that starts with "=", "+", "-", "@", a tab or a
// carriage return, is written with a "'" in front; a plain decimal integer ("-7") never is.
void AppendCsvField(QByteArray& out, QStringView text);

// The database's own words of a failure, else the driver's.
QString HistoryErrorText(const QSqlError& error);

// The primary SQLite result code of a failed statement ("database is locked" is 5).
int SqliteCode(const QSqlError& error);
