/*
 * Opens a SQLite connection of its own for each TRawDb, under a name no other connection in the
 * process has, runs statements on it, and closes and unregisters it when the object is destroyed.
 * TakeBackToVersion runs a list of layout steps through that connection and sets user_version only
 * at the end.
 */
#include "RawDb.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

namespace {
// Numbers the connection names ("raw-1", "raw-2", ...), so that two objects on the same file never
// take each other's place among Qt's named connections.
int gConnections = 0;
} // namespace

TRawDb::TRawDb(const QString& file) : FName(QStringLiteral("raw-%1").arg(++gConnections)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    db.setDatabaseName(file);
    // A statement that meets a lock held by another connection waits up to 2000 ms before it fails
    // as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    // The constructor does not fail on its own; a caller learns from Ok() whether the file opened.
    FOk = db.open();
}

TRawDb::~TRawDb() {
    QSqlDatabase::database(FName, false).close();
    // The handle fetched above is a temporary, so no copy of the connection is alive when it is
    // removed.
    QSqlDatabase::removeDatabase(FName);
}

bool TRawDb::Exec(const QString& sql) {
    QSqlQuery q = Query();
    const bool ok = q.exec(sql);
    if (!ok)
        qWarning() << sql << q.lastError().text();
    return ok;
}

QVariant TRawDb::Value(const QString& sql) {
    QSqlQuery q = Query();
    // The result is invalid both when the statement fails and when it returns no rows; a caller
    // cannot tell these apart.
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

QSqlQuery TRawDb::Query() const {
    return QSqlQuery(QSqlDatabase::database(FName, false));
}

bool TakeBackToVersion(TRawDb& raw, int version) {
    QList<const char*> steps = {"DROP TABLE outbox", "ALTER TABLE tests DROP COLUMN uid",
                                "ALTER TABLE tests DROP COLUMN learner"};
    if (version <= 5)
        steps += {"DROP TABLE fact_changes",
                  "DROP TABLE setups",
                  "DROP TABLE days",
                  "DROP INDEX tests_perfect_median",
                  "DROP INDEX tests_fastest_whole",
                  "DROP INDEX tests_most_accurate",
                  "DROP INDEX tests_by_retry",
                  "ALTER TABLE tests DROP COLUMN median_ms",
                  "DROP INDEX answers_wrong",
                  "DROP INDEX answers_by_expression_test",
                  "CREATE INDEX answers_by_expression ON answers (expression)"};
    // The steps run in the listed order and stop at the first that fails, leaving the earlier ones
    // applied and user_version unchanged.
    for (const char* sql : steps)
        if (!raw.Exec(QLatin1StringView(sql)))
            return false;
    return raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}
