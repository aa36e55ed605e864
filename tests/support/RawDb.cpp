#include "RawDb.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

namespace {
int gConnections = 0;
} // namespace

TRawDb::TRawDb(const QString& file) : FName(QStringLiteral("raw-%1").arg(++gConnections)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    FOk = db.open();
}

TRawDb::~TRawDb() {
    QSqlDatabase::database(FName, false).close();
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
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

QSqlQuery TRawDb::Query() const {
    return QSqlQuery(QSqlDatabase::database(FName, false));
}
