#include "History.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

// Step i brings a file from version i to version i + 1. A step is never changed once shipped;
// a new column or index is a new step.
const QStringList& MigrationStep(int fromVersion) {
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE tests ("
                           " id INTEGER PRIMARY KEY,"
                           " started_at TEXT NOT NULL,"
                           " kind TEXT NOT NULL,"
                           " operands INTEGER NOT NULL,"
                           " ranges TEXT NOT NULL,"
                           " expressions INTEGER NOT NULL,"
                           " answered INTEGER NOT NULL,"
                           " correct INTEGER NOT NULL,"
                           " total_ms INTEGER NOT NULL,"
                           " stopped INTEGER NOT NULL CHECK (stopped IN (0, 1)),"
                           " test_file TEXT)"),
            QStringLiteral("CREATE TABLE answers ("
                           " test_id INTEGER NOT NULL REFERENCES tests(id) ON DELETE CASCADE,"
                           " position INTEGER NOT NULL CHECK (position >= 1),"
                           " expression TEXT NOT NULL,"
                           " valid_result TEXT NOT NULL,"
                           " user_result TEXT,"
                           " correct INTEGER CHECK (correct IN (0, 1)),"
                           " time_ms INTEGER,"
                           " PRIMARY KEY (test_id, position))"),
            // started_at carries its own offset, so only its instant orders tests.
            QStringLiteral("CREATE INDEX tests_by_time ON tests (julianday(started_at))"),
            QStringLiteral(
                "CREATE INDEX tests_by_setup ON tests (kind, ranges, julianday(started_at))"),
        },
        {
            QStringLiteral("ALTER TABLE answers ADD COLUMN first_key_ms INTEGER"),
            // Medians walk each test's times in order instead of sorting them.
            QStringLiteral("CREATE INDEX answers_by_time ON answers (test_id, time_ms)"),
        },
        {
            // A retry keeps pointing at nothing rather than vanish with the test it retried.
            QStringLiteral("ALTER TABLE tests ADD COLUMN retry_of INTEGER"
                           " REFERENCES tests(id) ON DELETE SET NULL"),
            QStringLiteral("ALTER TABLE tests ADD COLUMN time_limit_s INTEGER"
                           " CHECK (time_limit_s > 0)"),
        },
        {
            // The mastery map looks up the answers of its facts by their texts.
            QStringLiteral("CREATE INDEX answers_by_expression ON answers (expression)"),
        },
        {
            // The summary of each fact; facts_folded holds the threshold it was folded with,
            // and no row while it has to be folded again, as for a file from before.
            QStringLiteral("CREATE TABLE facts ("
                           " kind TEXT NOT NULL,"
                           " op INTEGER NOT NULL,"
                           " a INTEGER NOT NULL,"
                           " b INTEGER NOT NULL,"
                           " state INTEGER NOT NULL,"
                           " review_stage INTEGER NOT NULL,"
                           " due TEXT,"
                           " recent TEXT NOT NULL,"
                           " PRIMARY KEY (kind, op, a, b)) WITHOUT ROWID"),
            QStringLiteral("CREATE TABLE facts_folded (fluency_ms INTEGER NOT NULL)"),
        },
        {
            // Kept as each test is stored, so that no list or best reads the answers again;
            // the tests stored before are given theirs by the step's own code.
            QStringLiteral("ALTER TABLE tests ADD COLUMN median_ms REAL"),
            // When each fact became mastered or stopped being: a large setup's line over time.
            QStringLiteral("CREATE TABLE fact_changes ("
                           " kind TEXT NOT NULL,"
                           " op INTEGER NOT NULL,"
                           " a INTEGER NOT NULL,"
                           " b INTEGER NOT NULL,"
                           " at TEXT NOT NULL,"
                           " mastered INTEGER NOT NULL CHECK (mastered IN (0, 1)))"),
            QStringLiteral("CREATE INDEX fact_changes_by_fact ON fact_changes (kind, op, a, b)"),
            // A fact is folded again from its last wrong answer: that is found among its wrong
            // answers alone, and the answers since then from the first test after it. The
            // index on the expression alone is a part of the second.
            QStringLiteral("CREATE INDEX answers_wrong ON answers (expression, test_id)"
                           " WHERE correct IS NOT 1"),
            QStringLiteral("CREATE INDEX answers_by_expression_test ON answers (expression,"
                           " test_id)"),
            QStringLiteral("DROP INDEX answers_by_expression"),
            // A stored test is compared with the bests of its setup on these alone: each holds
            // only the tests that can hold a best, in the order of that best.
            QStringLiteral("CREATE INDEX tests_perfect_median ON tests (kind, ranges, median_ms)"
                           " WHERE expressions > 0 AND correct = expressions"
                           " AND median_ms IS NOT NULL"),
            QStringLiteral("CREATE INDEX tests_fastest_whole ON tests (kind, ranges, expressions,"
                           " total_ms) WHERE stopped = 0 AND correct = expressions"),
            QStringLiteral("CREATE INDEX tests_most_accurate ON tests (kind, ranges,"
                           " CAST(correct AS REAL) / expressions) WHERE stopped = 0"
                           " AND expressions > 0"),
            // Deleting a test looks for the retries that point at it.
            QStringLiteral("CREATE INDEX tests_by_retry ON tests (retry_of)"
                           " WHERE retry_of IS NOT NULL"),
            // What the Progress page lists of every setup and day, kept as tests come and go.
            QStringLiteral("CREATE TABLE setups ("
                           " kind TEXT NOT NULL,"
                           " ranges TEXT NOT NULL,"
                           " tests INTEGER NOT NULL,"
                           " last REAL NOT NULL,"
                           " PRIMARY KEY (kind, ranges)) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO setups SELECT kind, ranges, count(*),"
                           " coalesce(max(julianday(started_at)), 0) FROM tests"
                           " GROUP BY kind, ranges"),
            QStringLiteral("CREATE TABLE days ("
                           " day TEXT PRIMARY KEY,"
                           " tests INTEGER NOT NULL) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO days SELECT substr(started_at, 1, 10), count(*) FROM tests"
                           " GROUP BY 1"),
            // Folded again, with the changes this time.
            QStringLiteral("DELETE FROM facts_folded"),
        },
        {
            // Each test's own id beyond this file, so that the class server stores it once
            // however often it is sent, and who took it; the step's code fills both in for
            // the tests stored before.
            QStringLiteral("ALTER TABLE tests ADD COLUMN uid TEXT"),
            QStringLiteral("ALTER TABLE tests ADD COLUMN learner TEXT"),
            // The tests still to be sent to the class server; a test deleted here is not sent.
            QStringLiteral("CREATE TABLE outbox ("
                           " test_id INTEGER PRIMARY KEY REFERENCES tests(id) ON DELETE CASCADE)"),
        },
    };
    static_assert(THistory::SchemaVersion == 7, "one migration step per version");
    return steps.at(fromVersion);
}

// The columns each version's tables have, as the steps above lay them out.
struct TSchemaTable {
    int Since;
    const char* Table;
    QStringList Columns;
};

const QList<TSchemaTable>& SchemaTables() {
    static const QList<TSchemaTable> tables = {
        {1,
         "tests",
         {"id", "started_at", "kind", "operands", "ranges", "expressions", "answered", "correct",
          "total_ms", "stopped", "test_file"}},
        {1,
         "answers",
         {"test_id", "position", "expression", "valid_result", "user_result", "correct",
          "time_ms"}},
        {2, "answers", {"first_key_ms"}},
        {3, "tests", {"retry_of", "time_limit_s"}},
        {5, "facts", {"kind", "op", "a", "b", "state", "review_stage", "due", "recent"}},
        {5, "facts_folded", {"fluency_ms"}},
        {6, "tests", {"median_ms"}},
        {6, "fact_changes", {"kind", "op", "a", "b", "at", "mastered"}},
        {6, "setups", {"kind", "ranges", "tests", "last"}},
        {6, "days", {"day", "tests"}},
        {7, "tests", {"uid", "learner"}},
        {7, "outbox", {"test_id"}},
    };
    return tables;
}

// A random (version 4) UUID made by SQLite, one per row of an UPDATE.
const QString kNewUidSql = QStringLiteral(
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' ||"
    " substr(hex(randomblob(2)), 2) || '-' || substr('89ab', 1 + (random() & 3), 1) ||"
    " substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("numora-history-") + QString::number(counter.fetchAndAddRelaxed(1));
}

QString ErrorText(const QSqlError& error) {
    return HistoryErrorText(error);
}

bool IsDamage(const QSqlError& error) {
    const int code = SqliteCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

} // namespace

QString HistoryErrorText(const QSqlError& error) {
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

int SqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

QString DefaultLearner() {
    // The system's own name of the login; the environment only where it has none.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("learner") : user;
}

THistory::THistory(const QString& fileName, int busyTimeoutMs)
    : FFileName(fileName), FConnectionName(NextConnectionName()), FBusyTimeoutMs(busyTimeoutMs),
      FLearner(DefaultLearner()) {}

THistory::~THistory() {
    Close();
}

void THistory::SetNoticeHandler(std::function<void(const THistoryNotice&)> handler) {
    FNoticeHandler = std::move(handler);
}

void THistory::Notify(THistoryNotice::TKind kind, const QString& file, const QString& reason) {
    if (FNoticeHandler)
        FNoticeHandler(THistoryNotice{kind, file, reason});
}

void THistory::ReportNotStored(const QString& reason) {
    FLastError = reason;
    if (FNotStoredReported)
        return;
    FNotStoredReported = true;
    Notify(THistoryNotice::nkNotStored, FFileName, reason);
}

void THistory::Close() {
    if (FDb.isValid())
        FDb.close();
    FDb = QSqlDatabase();
    if (QSqlDatabase::contains(FConnectionName))
        QSqlDatabase::removeDatabase(FConnectionName);
    FState = THistoryState::Closed;
}

THistoryState THistory::Open() {
    return OpenConnection(true);
}

THistoryState THistory::OpenExisting() {
    return OpenConnection(false);
}

THistoryState THistory::OpenForReading() {
    Close();
    FReadOnly = true;
    QString reason;
    const QFileInfo info(FFileName);
    QSqlError error;
    if (!info.exists())
        reason = QStringLiteral("no such file");
    else if (!info.isFile())
        reason = QStringLiteral("not a regular file");
    else if (Connect(true, &reason)) {
        const int version = ReadUserVersion(&error);
        if (version < 0)
            reason = ErrorText(error);
        else if (version <= SchemaVersion)
            reason = SchemaMismatch(version);
        if (reason.isEmpty()) {
            FVersion = version;
            FState = THistoryState::ReadOnly;
            return FState;
        }
    }
    Close();
    FState = THistoryState::Unavailable;
    FLastError = reason;
    Notify(THistoryNotice::nkNotStored, FFileName, reason);
    return FState;
}

bool THistory::Connect(bool readOnly, QString* reason) {
    Close();
    FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    FDb.setDatabaseName(FFileName);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(FBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    FDb.setConnectOptions(options);
    if (FDb.open())
        return true;
    *reason = ErrorText(FDb.lastError());
    return false;
}

THistoryState THistory::OpenConnection(bool create) {
    FReadOnly = false;
    QString reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QFileInfo info(FFileName);
        if (info.exists() && !info.isFile()) {
            reason = QStringLiteral("not a regular file");
            break;
        }
        if (!create && !info.exists()) {
            reason = QStringLiteral("no such file");
            break;
        }
        if (!Connect(false, &reason))
            break;
        QSqlError error;
        int version = ReadUserVersion(&error);
        // Tables that do not match the version would lose every test stored into them.
        if (version >= 1 && version <= SchemaVersion) {
            if (const QString mismatch = SchemaMismatch(version); !mismatch.isEmpty()) {
                reason = mismatch;
                if (attempt == 0 && MoveAside(reason))
                    continue;
                break;
            }
        }
        if (version >= 0 && version < SchemaVersion) {
            // WAL lets a second running program read and write beside this one.
            ExecSql(QStringLiteral("PRAGMA journal_mode = WAL"));
            version = Migrate(&error);
        }
        if (version < 0) {
            reason = ErrorText(error);
            if (IsDamage(error) && attempt == 0 && MoveAside(reason))
                continue;
            break;
        }
        if (version > SchemaVersion) {
            // Never write what a newer program laid out; reading its known columns is safe.
            if (!Connect(true, &reason))
                break;
            FVersion = version;
            FState = THistoryState::ReadOnly;
            Notify(THistoryNotice::nkNewerVersion, FFileName, QString::number(version));
            return FState;
        }
        FVersion = SchemaVersion;
        ExecSql(QStringLiteral("PRAGMA foreign_keys = ON"));
        // A commit is safe from a crash of the program without waiting for the disk.
        ExecSql(QStringLiteral("PRAGMA synchronous = NORMAL"));
        FState = THistoryState::Writable;
        return FState;
    }
    Close();
    FState = THistoryState::Unavailable;
    FLastError = reason;
    if (FTellOpenFailure)
        ReportNotStored(reason);
    return FState;
}

bool THistory::ExecSql(const QString& sql, QSqlError* error) {
    QSqlQuery query(FDb);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

int THistory::ReadUserVersion(QSqlError* error) {
    QSqlQuery query(FDb);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        *error = query.lastError();
        return -1;
    }
    const int version = query.value(0).toInt();
    // The header alone says little; reading the schema finds a file that is no database.
    QSqlQuery schema(FDb);
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !schema.next()) {
        *error = schema.lastError();
        return -1;
    }
    return version;
}

QString THistory::SchemaMismatch(int version) {
    for (const TSchemaTable& t : SchemaTables()) {
        if (t.Since > version)
            continue;
        QSqlQuery q(FDb);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(QString::fromLatin1(t.Table));
        if (!q.exec())
            return ErrorText(q.lastError());
        QStringList have;
        while (q.next())
            have.append(q.value(0).toString());
        if (have.isEmpty())
            return QStringLiteral("the table %1 of version %2 is missing")
                .arg(QLatin1StringView(t.Table))
                .arg(version);
        for (const QString& c : t.Columns)
            if (!have.contains(c))
                return QStringLiteral("the column %1.%2 of version %3 is missing")
                    .arg(QLatin1StringView(t.Table), c)
                    .arg(version);
    }
    return {};
}

int THistory::Migrate(QSqlError* error) {
    // Immediate: a second program opening the same new file waits here and then finds the
    // schema done instead of creating it twice.
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), error))
        return -1;
    const int version = ReadUserVersion(error);
    if (version < 0 || version > SchemaVersion) {
        ExecSql(QStringLiteral("ROLLBACK"));
        return version;
    }
    for (int v = version; v < SchemaVersion; ++v) {
        for (const QString& sql : MigrationStep(v)) {
            if (!ExecSql(sql, error)) {
                ExecSql(QStringLiteral("ROLLBACK"));
                return -1;
            }
        }
        if ((v == 5 && !KeepMedians(error)) || (v == 6 && !KeepUidsAndLearner(error))) {
            ExecSql(QStringLiteral("ROLLBACK"));
            return -1;
        }
    }
    if (!ExecSql(QStringLiteral("PRAGMA user_version = ") + QString::number(SchemaVersion),
                 error) ||
        !ExecSql(QStringLiteral("COMMIT"), error)) {
        ExecSql(QStringLiteral("ROLLBACK"));
        return -1;
    }
    return SchemaVersion;
}

bool THistory::MoveAside(const QString& reason) {
    Close();
    const QString bad = FFileName + QStringLiteral(".bad");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(bad + suffix);
    if (!QFile::rename(FFileName, bad))
        return false;
    // The log belongs to the damaged file; left here it would be replayed into the new one.
    if (QFile::exists(FFileName + QStringLiteral("-wal")))
        QFile::rename(FFileName + QStringLiteral("-wal"), bad + QStringLiteral("-wal"));
    QFile::remove(FFileName + QStringLiteral("-shm"));
    Notify(THistoryNotice::nkMovedAside, bad, reason);
    return true;
}

bool THistory::Recover(const QSqlError& error) {
    // Opened only to be read, the file is the user's as it is: never moved.
    if (FReadOnly || !IsDamage(error) || !Usable())
        return false;
    if (!MoveAside(ErrorText(error))) {
        FState = THistoryState::Unavailable;
        return false;
    }
    return OpenConnection(true) == THistoryState::Writable;
}

qint64 THistory::Store(const THistoryTest& test) {
    const TStoreResult result = TryStore(test);
    if (result.Id == 0 && !result.Reason.isEmpty())
        ReportNotStored(result.Reason);
    return result.Id;
}

THistory::TStoreResult THistory::TryStore(const THistoryTest& test, bool onlyIfNew) {
    TStoreResult result;
    if (const QString wrong = InconsistencyOf(test); !wrong.isEmpty()) {
        result.Reason = wrong;
        result.Lasting = true;
        return result;
    }
    if (FState == THistoryState::Closed || FState == THistoryState::Unavailable) {
        FTellOpenFailure = false;
        Open();
        FTellOpenFailure = true;
    }
    // A newer file was announced when it was opened; storing nothing is what that said.
    if (FState == THistoryState::ReadOnly) {
        result.Lasting = true;
        return result;
    }
    if (FState != THistoryState::Writable) {
        result.Reason = FLastError;
        return result;
    }
    QSqlError error;
    result.Id = StoreOnce(test, onlyIfNew, &error);
    if (result.Id == 0 && Recover(error))
        result.Id = StoreOnce(test, onlyIfNew, &error);
    if (result.Id == 0)
        result.Reason = ErrorText(error);
    return result;
}

namespace {

QVariant Nullable(const std::optional<QString>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<QString>());
}

QVariant Nullable(const std::optional<qint64>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<qint64>());
}

QVariant Nullable(const std::optional<bool>& v) {
    return v ? QVariant(*v ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

} // namespace

QString HistoryTimeText(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toOffsetFromUtc(offset).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) +
           (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime HistoryTimeFromText(const QString& text) {
    // The form this program writes is read without the general parser, which costs
    // microseconds a row on a long history; any other text goes to it.
    const auto at = [&text](int i) { return text.at(i).unicode(); };
    if (text.size() == 29 && at(4) == '-' && at(7) == '-' && at(10) == 'T' && at(13) == ':' &&
        at(16) == ':' && at(19) == '.' && (at(23) == '+' || at(23) == '-') && at(26) == ':') {
        bool digits = true;
        // A character that is no digit ends the number: the text goes to the general parser.
        const auto number = [&](int from, int length) {
            int v = 0;
            for (int i = from; i < from + length; ++i) {
                const char16_t c = at(i);
                if (c < '0' || c > '9') {
                    digits = false;
                    return 0;
                }
                v = v * 10 + (c - '0');
            }
            return v;
        };
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
        const int hours = number(24, 2);
        const int minutes = number(27, 2);
        const int offset = (hours * 3600 + minutes * 60) * (at(23) == '-' ? -1 : 1);
        // A zero offset is read as UTC by the general parser; that one keeps it.
        if (digits && date.isValid() && time.isValid() && hours <= 14 && minutes < 60 &&
            offset != 0)
            return QDateTime(date, time, Qt::OffsetFromUTC, offset);
    }
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString InconsistencyOf(const THistoryTest& test) {
    int answered = 0;
    int correct = 0;
    for (const THistoryAnswer& a : test.Answers) {
        // Unanswered rows have neither verdict nor time; the medians count on it.
        if (a.Correct.has_value() != a.UserResult.has_value() ||
            a.TimeMs.has_value() != a.UserResult.has_value())
            return QStringLiteral("answer %1 is judged or timed without a user result")
                .arg(a.Position);
        answered += a.UserResult ? 1 : 0;
        correct += a.Correct.value_or(false) ? 1 : 0;
    }
    if (answered != test.Answered || correct != test.Correct)
        return QStringLiteral("the counts of the test do not match its answers");
    return {};
}

qint64 THistory::StoreOnce(const THistoryTest& test, bool onlyIfNew, QSqlError* error) {
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), error))
        return 0;
    const auto fail = [&](const QSqlQuery& failed) {
        *error = failed.lastError();
        ExecSql(QStringLiteral("ROLLBACK"));
        return qint64(0);
    };
    if (onlyIfNew) {
        // Kept for later and perhaps stored meanwhile by another program, or before a crash.
        QSqlQuery same(FDb);
        same.prepare(QStringLiteral(
            "SELECT id FROM tests WHERE started_at = ? AND kind = ? AND ranges = ?"
            " AND expressions = ? AND answered = ? AND correct = ? AND total_ms = ?"));
        for (const QVariant& v :
             {QVariant(HistoryTimeText(test.StartedAt)), QVariant(test.Kind), QVariant(test.Ranges),
              QVariant(test.Expressions), QVariant(test.Answered), QVariant(test.Correct),
              QVariant(test.TotalMs)})
            same.addBindValue(v);
        if (!same.exec())
            return fail(same);
        if (same.next()) {
            const qint64 id = same.value(0).toLongLong();
            same.finish();
            ExecSql(QStringLiteral("COMMIT"));
            return id;
        }
    }
    const qint64 id = InsertTest(test, error);
    if (id == 0) {
        ExecSql(QStringLiteral("ROLLBACK"));
        return 0;
    }
    QSqlQuery commit(FDb);
    if (!commit.exec(QStringLiteral("COMMIT")))
        return fail(commit);
    return id;
}

std::optional<double> MedianTimeOf(const THistoryTest& test) {
    // As the stored medians are read: the middle one or two of the answered times.
    QList<qint64> times;
    for (const THistoryAnswer& a : test.Answers)
        if (a.TimeMs)
            times.append(*a.TimeMs);
    const qsizetype n = test.Answered;
    if (n <= 0 || times.isEmpty())
        return std::nullopt;
    std::sort(times.begin(), times.end());
    const qsizetype first = (n - 1) / 2;
    const qsizetype count = std::min<qsizetype>(2 - n % 2, times.size() - first);
    if (first >= times.size() || count <= 0)
        return std::nullopt;
    double sum = 0;
    for (qsizetype i = first; i < first + count; ++i)
        sum += double(times.at(i));
    return sum / double(count);
}

qint64 THistory::InsertTest(const THistoryTest& test, QSqlError* error) {
    QSqlQuery tests(FDb);
    tests.prepare(QStringLiteral(
        "INSERT INTO tests (started_at, kind, operands, ranges, expressions, answered, correct,"
        " total_ms, stopped, test_file, retry_of, time_limit_s, median_ms, uid, learner)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    tests.addBindValue(HistoryTimeText(test.StartedAt));
    tests.addBindValue(test.Kind);
    tests.addBindValue(test.Operands);
    tests.addBindValue(test.Ranges);
    tests.addBindValue(test.Expressions);
    tests.addBindValue(test.Answered);
    tests.addBindValue(test.Correct);
    tests.addBindValue(test.TotalMs);
    tests.addBindValue(test.Stopped ? 1 : 0);
    tests.addBindValue(Nullable(test.TestFile));
    tests.addBindValue(Nullable(test.RetryOf));
    tests.addBindValue(test.TimeLimitS ? QVariant(*test.TimeLimitS)
                                       : QVariant(QMetaType::fromType<int>()));
    const std::optional<double> median = MedianTimeOf(test);
    tests.addBindValue(median ? QVariant(*median) : QVariant(QMetaType::fromType<double>()));
    tests.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    tests.addBindValue(FLearner);
    if (!tests.exec()) {
        *error = tests.lastError();
        return 0;
    }
    const qint64 id = tests.lastInsertId().toLongLong();
    if (FSendToServer) {
        QSqlQuery out(FDb);
        out.prepare(QStringLiteral("INSERT INTO outbox (test_id) VALUES (?)"));
        out.addBindValue(id);
        if (!out.exec()) {
            *error = out.lastError();
            return 0;
        }
    }
    if (!KeepCounts(test.Kind, test.Ranges, HistoryTimeText(test.StartedAt), 1, error))
        return 0;
    QSqlQuery answers(FDb);
    if (!answers.prepare(QStringLiteral(
            "INSERT INTO answers (test_id, position, expression, valid_result, user_result,"
            " correct, time_ms, first_key_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))) {
        *error = answers.lastError();
        return 0;
    }
    for (const THistoryAnswer& a : test.Answers) {
        answers.bindValue(0, id);
        answers.bindValue(1, a.Position);
        answers.bindValue(2, a.Expression);
        answers.bindValue(3, a.ValidResult);
        answers.bindValue(4, Nullable(a.UserResult));
        answers.bindValue(5, Nullable(a.Correct));
        answers.bindValue(6, Nullable(a.TimeMs));
        answers.bindValue(7, Nullable(a.FirstKeyMs));
        if (!answers.exec()) {
            *error = answers.lastError();
            return 0;
        }
    }
    // A summary that cannot be fed is folded again later rather than lose the test.
    QSqlError foldError;
    if (!FoldStored(test, &foldError) &&
        !ExecSql(QStringLiteral("DELETE FROM facts_folded"), error))
        return 0;
    return id;
}

bool THistory::KeepCounts(const QString& kind, const QString& ranges, const QString& startedAt,
                          int added, QSqlError* error) {
    QSqlQuery setup(FDb);
    if (added > 0) {
        setup.prepare(
            QStringLiteral("INSERT INTO setups (kind, ranges, tests, last) VALUES (?, ?, 1,"
                           " coalesce(julianday(?), 0)) ON CONFLICT (kind, ranges) DO UPDATE"
                           " SET tests = tests + 1, last = max(last, excluded.last)"));
        for (const QString& v : {kind, ranges, startedAt})
            setup.addBindValue(v);
    } else {
        // The newest test left of the setup, found on the setup's index.
        setup.prepare(QStringLiteral(
            "UPDATE setups SET tests = tests - 1, last = coalesce((SELECT"
            " max(julianday(started_at)) FROM tests WHERE kind = ? AND ranges = ?), 0)"
            " WHERE kind = ? AND ranges = ?"));
        for (const QString& v : {kind, ranges, kind, ranges})
            setup.addBindValue(v);
    }
    QSqlQuery day(FDb);
    day.prepare(added > 0 ? QStringLiteral("INSERT INTO days (day, tests) VALUES"
                                           " (substr(?, 1, 10), 1) ON CONFLICT (day) DO UPDATE"
                                           " SET tests = tests + 1")
                          : QStringLiteral("UPDATE days SET tests = tests - 1"
                                           " WHERE day = substr(?, 1, 10)"));
    day.addBindValue(startedAt);
    for (QSqlQuery* q : {&setup, &day})
        if (!q->exec()) {
            *error = q->lastError();
            return false;
        }
    if (added < 0)
        for (const char* sql :
             {"DELETE FROM setups WHERE tests <= 0", "DELETE FROM days WHERE tests <= 0"})
            if (!ExecSql(QLatin1StringView(sql), error))
                return false;
    return true;
}

int THistory::StoreBatch(const QList<THistoryTest>& tests) {
    if (FState != THistoryState::Writable)
        return -1;
    for (const THistoryTest& t : tests)
        if (const QString wrong = InconsistencyOf(t); !wrong.isEmpty()) {
            FLastError = wrong;
            return -1;
        }
    QSqlError error;
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        FLastError = ErrorText(error);
        return -1;
    }
    for (const THistoryTest& t : tests)
        if (InsertTest(t, &error) == 0) {
            ExecSql(QStringLiteral("ROLLBACK"));
            FLastError = ErrorText(error);
            return -1;
        }
    if (!ExecSql(QStringLiteral("COMMIT"), &error)) {
        ExecSql(QStringLiteral("ROLLBACK"));
        FLastError = ErrorText(error);
        return -1;
    }
    return int(tests.size());
}

bool THistory::KeepUidsAndLearner(QSqlError* error) {
    // The tests of a file from before belong to the learner whose program opens it first.
    QSqlQuery q(FDb);
    q.prepare(QStringLiteral("UPDATE tests SET learner = ?, uid = ") + kNewUidSql +
              QStringLiteral(" WHERE uid IS NULL"));
    q.addBindValue(FLearner);
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    return true;
}

bool THistory::KeepMedians(QSqlError* error) {
    // Once, for the tests stored before medians were kept: one statement per answered count,
    // as the middle positions are the same for all of them.
    QSqlQuery counts(FDb);
    if (!counts.exec(QStringLiteral("SELECT DISTINCT answered FROM tests WHERE answered > 0"))) {
        *error = counts.lastError();
        return false;
    }
    QList<int> ns;
    while (counts.next())
        ns.append(counts.value(0).toInt());
    counts.finish();
    for (const int n : std::as_const(ns)) {
        QSqlQuery q(FDb);
        q.prepare(QStringLiteral(
            "UPDATE tests SET median_ms = (SELECT avg(time_ms) FROM (SELECT a.time_ms FROM answers"
            " a WHERE a.test_id = tests.id AND a.time_ms IS NOT NULL ORDER BY a.time_ms"
            " LIMIT ? OFFSET ?)) WHERE answered = ?"));
        q.addBindValue(2 - n % 2);
        q.addBindValue((n - 1) / 2);
        q.addBindValue(n);
        if (!q.exec()) {
            *error = q.lastError();
            return false;
        }
    }
    return true;
}

bool THistory::Delete(qint64 id) {
    if (FState != THistoryState::Writable) {
        FLastError = QStringLiteral("the history is not open for writing");
        return false;
    }
    QSqlError error;
    const auto fail = [&](const QSqlError& e) {
        ExecSql(QStringLiteral("ROLLBACK"));
        FLastError = ErrorText(e);
        Recover(e);
        return false;
    };
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), &error))
        return fail(error);
    // The facts it answered, read before it goes: only their summaries are folded again.
    QList<TFact> facts;
    QStringList texts;
    QString kind;
    QString ranges;
    QString startedAt;
    {
        QSqlQuery q(FDb);
        q.prepare(QStringLiteral("SELECT kind, ranges, started_at FROM tests WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec())
            return fail(q.lastError());
        if (q.next()) {
            kind = q.value(0).toString();
            ranges = q.value(1).toString();
            startedAt = q.value(2).toString();
        }
    }
    {
        QSqlQuery q(FDb);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT t.kind, a.expression FROM tests t JOIN answers a"
                                 " ON a.test_id = t.id WHERE t.id = ? AND t.operands = 2"));
        q.addBindValue(id);
        if (!q.exec())
            return fail(q.lastError());
        QSet<TFact> seen;
        while (q.next()) {
            kind = q.value(0).toString();
            const QString text = q.value(1).toString();
            if (const std::optional<TFact> f = FactOfText(FactRuleOf(kind), text)) {
                texts.append(text);
                if (!seen.contains(*f)) {
                    seen.insert(*f);
                    facts.append(*f);
                }
            }
        }
    }
    QSqlQuery query(FDb);
    query.prepare(QStringLiteral("DELETE FROM tests WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return fail(query.lastError());
    const bool deleted = query.numRowsAffected() > 0;
    if (deleted && !KeepCounts(kind, ranges, startedAt, -1, &error))
        return fail(error);
    if (deleted && !facts.isEmpty()) {
        // Summaries that cannot be mended are folded again from every answer.
        const std::optional<qint64> fluencyMs = FoldedFluencyMs();
        QSqlError foldError;
        if (fluencyMs && !RefoldFacts(kind, facts, *fluencyMs, texts, &foldError, startedAt) &&
            !ExecSql(QStringLiteral("DELETE FROM facts_folded"), &error))
            return fail(error);
    }
    if (!ExecSql(QStringLiteral("COMMIT"), &error))
        return fail(error);
    return deleted;
}
