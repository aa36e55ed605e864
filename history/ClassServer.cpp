/*
 * Talks to the PostgreSQL class server through Qt SQL. It checks and opens a libpq key=value
 * setting, splits the built-in schema into statements, and stores classes and memberships in one
 * transaction. It reads class lists from CSV and sorts failures into lasting and passing.
 * TPostgresPort connects on demand in Send and stores each batch of tests with their answers in
 * one transaction. Failed rolls back and drops the connection and all prepared queries, so the
 * next Send connects anew.
 */
#include "ClassServer.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The schema as resources/classserver/schema.sql has it, written in by the build.
const char* const kSchemaText =
#include "ClassServerSchema.inc"
    ;

// libpq's keys, for "key = value" pairs with blanks round '=' and values in single quotes.
QList<std::pair<QString, QString>> Pairs(const QString& text, bool* ok) {
    // The \G anchor makes each match start where the previous one ended, so any gap leaves the
    // rest unparsed. A value is a single-quoted string with backslash escapes, quotes kept, or a
    // run of chars that are neither blanks nor quotes. For example, "host=db port = 5432" gives
    // (host, db) and (port, 5432).
    QList<std::pair<QString, QString>> pairs;
    static const QRegularExpression pair(
        QStringLiteral(R"(\G\s*([A-Za-z_]+)\s*=\s*('(?:[^'\\]|\\.)*'|[^\s']*)\s*)"));
    qsizetype at = 0;
    *ok = true;
    while (at < text.size()) {
        const QRegularExpressionMatch m = pair.match(text, at);
        if (!m.hasMatch() || m.capturedLength() == 0) {
            *ok = text.mid(at).trimmed().isEmpty();
            break;
        }
        pairs.append({m.captured(1), m.captured(2)});
        at = m.capturedEnd();
    }
    return pairs;
}

// Uses the statement's first line that is not blank and not a "--" comment, with a trailing "("
// chopped off. For example, "CREATE TABLE numora.tests (" gives "CREATE TABLE numora.tests".
QString StepWords(const QString& statement) {
    for (const QString& line : statement.split(u'\n')) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("--")))
            return t.endsWith(u'(') ? t.chopped(1).trimmed() : t;
    }
    return statement.trimmed();
}

// Runs a query that is already prepared; on failure it leaves the driver's text in error.
bool Exec(QSqlQuery& q, QString* error) {
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

// Decided from the text alone, before any connection. A ';' anywhere, an unparsable setting or an
// empty one is Malformed. A user or password key, in any case, is Credentials. For example,
// "host=db user=x" gives Credentials.
TClassServerSetting CheckClassServerSetting(const QString& connInfo) {
    bool ok = false;
    const auto pairs = Pairs(connInfo, &ok);
    if (connInfo.contains(u';') || !ok || pairs.isEmpty())
        return TClassServerSetting::Malformed;
    for (const auto& [key, value] : pairs) {
        Q_UNUSED(value);
        if (key.compare(QStringLiteral("password"), Qt::CaseInsensitive) == 0 ||
            key.compare(QStringLiteral("user"), Qt::CaseInsensitive) == 0)
            return TClassServerSetting::Credentials;
    }
    return TClassServerSetting::Usable;
}

bool OpenClassServer(QSqlDatabase& db, const QString& connectionName, const QString& connInfo,
                     QString* error) {
    const QString driver = QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("Qt's PostgreSQL driver is not installed");
        return false;
    }
    db = QSqlDatabase::addDatabase(driver, connectionName);
    // The check is on the whole text, so the word anywhere, even inside a quoted value, stops the
    // default being added.
    QString options = connInfo;
    // A lost server is told, not waited for without end.
    if (!connInfo.contains(QStringLiteral("connect_timeout")))
        options += QStringLiteral(" connect_timeout=10");
    // The whole setting goes to libpq as connect options; no host or database name is set on db.
    db.setConnectOptions(options);
    if (!db.open()) {
        // libpq's own words, on one line, without the driver's "Unable to connect".
        const QSqlError e = db.lastError();
        *error = (e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText()).simplified();
        return false;
    }
    return true;
}

// Each line is "class,role,user", role teacher or pupil in any case, with fields trimmed; blank
// lines and '#' lines are skipped. The first bad line stops the read with its 1-based number and
// trimmed text, and classes keeps what came before it. For example, "7a,Teacher,t1" then
// "7a,pupil,p1" gives one class with one teacher and one pupil.
bool ReadClassLists(const QByteArray& csv, QList<TClassList>& classes, int* badLine,
                    QString* badText) {
    classes.clear();
    const QStringList lines = QString::fromUtf8(csv).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u',');
        const QString role = parts.value(1).trimmed().toLower();
        // A comma inside a user name gives more than three parts and rejects the line.
        if (parts.size() != 3 || parts.at(0).trimmed().isEmpty() ||
            parts.at(2).trimmed().isEmpty() ||
            (role != QStringLiteral("teacher") && role != QStringLiteral("pupil"))) {
            *badLine = int(i + 1);
            *badText = line;
            return false;
        }
        const QString name = parts.at(0).trimmed();
        auto it = std::find_if(classes.begin(), classes.end(),
                               [&](const TClassList& c) { return c.Name == name; });
        if (it == classes.end()) {
            classes.append({name, {}, {}});
            it = classes.end() - 1;
        }
        (role == QStringLiteral("teacher") ? it->Teachers : it->Pupils)
            .append(parts.at(2).trimmed());
    }
    return true;
}

// Statements are ended by a line holding only ";", and lines starting with "--" are dropped. Text
// after the last ";" line is not returned.
QStringList ClassServerSchema() {
    QStringList statements;
    QString current;
    for (const QString& line : QString::fromUtf8(kSchemaText).split(u'\n')) {
        if (line.trimmed() == QStringLiteral(";")) {
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
        } else if (!line.trimmed().startsWith(QStringLiteral("--"))) {
            current += line + u'\n';
        }
    }
    return statements;
}

// Everything runs in one transaction, so any failure rolls back the schema steps and every class
// already stored.
bool SetupClassServer(QSqlDatabase& db, const QList<TClassList>& classes,
                      const std::function<void(const QString&)>& says, QString* error) {
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    const auto fail = [&] {
        db.rollback();
        return false;
    };
    // Each step is told here; the server's notices of steps already done would repeat them.
    QSqlQuery quiet(db);
    // The result is not checked; SET LOCAL lasts only until the transaction ends.
    quiet.exec(QStringLiteral("SET LOCAL client_min_messages = warning"));
    for (const QString& statement : ClassServerSchema()) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            *error = q.lastError().text();
            return fail();
        }
        says(StepWords(statement));
    }
    for (const TClassList& c : classes) {
        QSqlQuery add(db);
        // DO NOTHING keeps an existing class, and RETURNING would give no row then, so the id is
        // read by a separate SELECT.
        add.prepare(QStringLiteral(
            "INSERT INTO numora.classes (name) VALUES (?) ON CONFLICT (name) DO NOTHING"));
        add.addBindValue(c.Name);
        QSqlQuery id(db);
        id.prepare(QStringLiteral("SELECT id FROM numora.classes WHERE name = ?"));
        id.addBindValue(c.Name);
        if (!Exec(add, error) || !Exec(id, error) || !id.next()) {
            // The error is still empty when both queries ran but the SELECT found no row.
            if (error->isEmpty())
                *error = QStringLiteral("the class %1 was not stored").arg(c.Name);
            return fail();
        }
        const qint64 classId = id.value(0).toLongLong();
        // Teachers come first, then pupils, each with its own membership table and group role.
        for (const auto& [users, table, group] :
             {std::tuple{&c.Teachers, "class_teachers", "numora_teacher"},
              std::tuple{&c.Pupils, "class_pupils", "numora_pupil"}}) {
            for (const QString& user : *users) {
                QSqlQuery member(db);
                // The table name goes into the SQL text, not a bound value; it only ever comes
                // from the two literals above.
                member.prepare(QStringLiteral("INSERT INTO numora.%1 VALUES (?, ?)"
                                              " ON CONFLICT DO NOTHING")
                                   .arg(QLatin1StringView(table)));
                member.addBindValue(classId);
                member.addBindValue(user);
                if (!Exec(member, error))
                    return fail();
                // The group role is given by the server's own quoting of the name.
                QSqlQuery grant(db);
                grant.prepare(
                    QStringLiteral("SELECT format('GRANT %I TO %I', ?::text, rolname) FROM pg_roles"
                                   " WHERE rolname = ?"));
                grant.addBindValue(QLatin1StringView(group));
                grant.addBindValue(user);
                if (!Exec(grant, error))
                    return fail();
                if (grant.next()) {
                    QSqlQuery run(db);
                    if (!run.exec(grant.value(0).toString())) {
                        *error = run.lastError().text();
                        return fail();
                    }
                    says(
                        QStringLiteral("%1: %2 of %3, in %4")
                            .arg(user, QLatin1StringView(group), c.Name, QLatin1StringView(table)));
                } else {
                    says(
                        QStringLiteral("%1: in %2 of %3; no such role yet, so no %4")
                            .arg(user, QLatin1StringView(table), c.Name, QLatin1StringView(group)));
                }
            }
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return fail();
    }
    return true;
}

// Lowercased substring matching, with passing phrases checked first. "password authentication
// failed" is lasting; "the database system is starting up" is not. Unmatched text counts as
// passing, so it is retried with growing pauses.
bool ConnectRefusalLasting(const QString& reason) {
    const QString r = reason.toLower();
    // A server starting or stopping, or full, takes connections again soon.
    for (const char* passing :
         {"the database system is", "too many connections", "remaining connection slots"})
        if (r.contains(QLatin1StringView(passing)))
            return false;
    for (const char* lasting :
         {"password", "authentication", "does not exist", "permission denied", "pg_hba.conf",
          "certificate", "invalid connection option", "missing \"=\"", "definition of service",
          "driver is not installed", "not a member", "sslmode"})
        if (r.contains(QLatin1StringView(lasting)))
            return true;
    return false;
}

bool StatementFailureLasting(const QSqlError& error) {
    const QString state = error.nativeErrorCode();
    // No state: the connection itself broke.
    if (state.size() != 5)
        return false;
    // Passing SQLSTATEs: 08 connection, 53 resources, 57P operator intervention, 57014 cancel
    // (also statement_timeout), 40001 serialization, 40P01 deadlock, 55P03 lock, 58 system.
    // Anything else, such as 42501 no privilege or 42P01 missing table, is lasting.
    for (const char* passing : {"08", "53", "57P", "57014", "40001", "40P01", "55P03", "58"})
        if (state.startsWith(QLatin1StringView(passing)))
            return false;
    return true;
}

namespace {
// Each port gets its own Qt connection name, so ports never share a QSqlDatabase connection.
QString NextPortName() {
    static std::atomic<int> counter = 0;
    return QStringLiteral("numora-class-server-") + QString::number(++counter);
}
// Postgres takes at most 65535 parameters to a statement.
constexpr int kAnswerRowsPerStatement = 1000;
// 1000 rows × 8 columns is 8000 parameters per statement, well under the limit.
constexpr int kAnswerColumns = 8;
} // namespace

TPostgresPort::TPostgresPort(const QString& connInfo)
    : FConnInfo(connInfo), FName(NextPortName()) {}

// Queries are deleted and FDb is emptied before removeDatabase, so no handle still uses the
// connection when it is removed.
TPostgresPort::~TPostgresPort() {
    FTestQuery.reset();
    qDeleteAll(FAnswerQueries);
    FAnswerQueries.clear();
    if (FDb.isValid())
        FDb.close();
    FDb = QSqlDatabase();
    if (QSqlDatabase::contains(FName))
        QSqlDatabase::removeDatabase(FName);
}

// Setting problems are refused without touching the network. After opening, the timeout,
// schema-version check and test INSERT must each succeed; failures there go through Failed.
TClassServerPort::TResult TPostgresPort::Connect() {
    switch (CheckClassServerSetting(FConnInfo)) {
    case TClassServerSetting::Usable:
        break;
    case TClassServerSetting::Malformed:
        return {TFailure::Refused, QStringLiteral("the setting ClassServer is not libpq's"
                                                  " key=value form")};
    case TClassServerSetting::Credentials:
        return {TFailure::Refused, QStringLiteral("the setting ClassServer names a user or a"
                                                  " password; they belong in libpq's files")};
    }
    // A connection lost before is let go of whole and made anew.
    FTestQuery.reset();
    qDeleteAll(FAnswerQueries);
    FAnswerQueries.clear();
    if (QSqlDatabase::contains(FName)) {
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    QString error;
    if (!OpenClassServer(FDb, FName, FConnInfo, &error)) {
        FDb.close();
        return {ConnectRefusalLasting(error) ? TFailure::Refused : TFailure::Unreachable,
                error.trimmed()};
    }
    QSqlQuery q(FDb);
    // A statement held up on the server ends, and the test waits for the next try.
    if (!q.exec(QStringLiteral("SET statement_timeout = '60s'")))
        return Failed(q.lastError());
    if (!q.exec(QStringLiteral("SELECT max(version) FROM numora.schema_version")))
        return Failed(q.lastError());
    // An empty table gives NULL, read as 0. A missing table fails the query above with 42P01,
    // which Failed counts as lasting.
    const int version = q.next() ? q.value(0).toInt() : 0;
    if (version != kClassServerSchemaVersion) {
        FDb.close();
        return {TFailure::Refused,
                QStringLiteral("the server's tables are of version %1; this program writes "
                               "version %2")
                    .arg(version)
                    .arg(kClassServerSchemaVersion)};
    }
    FTestQuery = std::make_unique<QSqlQuery>(FDb);
    // RETURNING gives a row only for a new id, which Send uses to skip the answers of a test
    // already stored.
    if (!FTestQuery->prepare(QStringLiteral(
            "INSERT INTO numora.tests (id, started_at, kind, operands, ranges, expressions,"
            " answered, correct, total_ms, stopped, time_limit_s, median_ms, test_file)"
            " VALUES (?::uuid, ?::timestamptz, ?, ?, ?, ?, ?, ?, ?, ?::boolean, ?, ?, ?)"
            " ON CONFLICT (id) DO NOTHING RETURNING id")))
        return Failed(FTestQuery->lastError());
    return {};
}

// The error is classified before the connection closes; rollback only runs on an open connection.
// An empty driver text becomes "the connection was lost".
TClassServerPort::TResult TPostgresPort::Failed(const QSqlError& error) {
    const QString reason = HistoryErrorText(error);
    const bool lasting = StatementFailureLasting(error);
    if (FDb.isOpen())
        FDb.rollback();
    // A connection that broke is made anew; so is one that refused, in case its rights change.
    FTestQuery.reset();
    qDeleteAll(FAnswerQueries);
    FAnswerQueries.clear();
    FDb.close();
    return {lasting ? TFailure::Refused : TFailure::Unreachable,
            reason.isEmpty() ? QStringLiteral("the connection was lost") : reason};
}

// One prepared INSERT is cached per row count, on the current connection; 2500 answers use the
// 1000-row and 500-row statements. Parameters are bound by position, row r starting at r × 8.
QSqlQuery& TPostgresPort::AnswersQuery(int rows) {
    if (QSqlQuery* q = FAnswerQueries.value(rows))
        return *q;
    QString sql = QStringLiteral("INSERT INTO numora.answers (test_id, position, expression,"
                                 " valid_result, user_result, correct, time_ms, first_key_ms)"
                                 " VALUES ");
    for (int i = 0; i < rows; ++i)
        sql += (i ? QStringLiteral(", ") : QString()) +
               QStringLiteral("(?::uuid, ?, ?, ?, ?, ?::boolean, ?, ?)");
    auto* q = new QSqlQuery(FDb);
    q->prepare(sql);
    FAnswerQueries.insert(rows, q);
    return *q;
}

namespace {
QVariant NullableValue(const std::optional<qint64>& v) {
    // A null typed as qint64, not an untyped QVariant.
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<qint64>());
}
} // namespace

// Connects when there is no open connection or prepared test query. The whole batch is one
// transaction, so any failure rolls it all back and SendWaiting marks none of it sent.
TClassServerPort::TResult TPostgresPort::Send(const QList<THistory::TOutgoing>& tests) {
    if (!FDb.isValid() || !FDb.isOpen() || !FTestQuery)
        if (const TResult r = Connect(); r.Failure != TFailure::None)
            return r;
    if (!FDb.transaction())
        return Failed(FDb.lastError());
    for (const THistory::TOutgoing& o : tests) {
        const THistoryTest& t = o.Test;
        QSqlQuery& q = *FTestQuery;
        const QVariantList values = {
            o.Uid,
            HistoryTimeText(t.StartedAt),
            t.Kind,
            t.Operands,
            t.Ranges,
            t.Expressions,
            t.Answered,
            t.Correct,
            t.TotalMs,
            t.Stopped,
            t.TimeLimitS ? QVariant(*t.TimeLimitS) : QVariant(QMetaType::fromType<int>()),
            o.MedianMs ? QVariant(*o.MedianMs) : QVariant(QMetaType::fromType<double>()),
            t.TestFile ? QVariant(*t.TestFile) : QVariant(QMetaType::fromType<QString>())};
        // Positions 0 to 12 follow the 13 placeholders of the test INSERT in order.
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            return Failed(q.lastError());
        // Stored before, in a batch whose commit was not heard of: its answers are there too.
        const bool isNew = q.next();
        // Releases the result before the connection runs the answer statements.
        q.finish();
        for (qsizetype from = 0; isNew && from < t.Answers.size();
             from += kAnswerRowsPerStatement) {
            const int rows =
                int(std::min<qsizetype>(kAnswerRowsPerStatement, t.Answers.size() - from));
            QSqlQuery& a = AnswersQuery(rows);
            for (int r = 0; r < rows; ++r) {
                const THistoryAnswer& answer = t.Answers.at(from + r);
                const int at = r * kAnswerColumns;
                a.bindValue(at, o.Uid);
                a.bindValue(at + 1, answer.Position);
                a.bindValue(at + 2, answer.Expression);
                a.bindValue(at + 3, answer.ValidResult);
                a.bindValue(at + 4, answer.UserResult ? QVariant(*answer.UserResult)
                                                      : QVariant(QMetaType::fromType<QString>()));
                a.bindValue(at + 5, answer.Correct ? QVariant(*answer.Correct)
                                                   : QVariant(QMetaType::fromType<bool>()));
                a.bindValue(at + 6, NullableValue(answer.TimeMs));
                a.bindValue(at + 7, NullableValue(answer.FirstKeyMs));
            }
            if (!a.exec())
                return Failed(a.lastError());
        }
        // Called after each test's statements have run, before the commit.
        if (FAfterEachTest)
            FAfterEachTest();
    }
    if (!FDb.commit())
        return Failed(FDb.lastError());
    return {};
}
