// The history as CSV: one row per answer with its test's columns, for spreadsheets and scripts.

#include "History.h"

#include <QIODevice>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// tests.correct counts a test's right answers, answers.correct judges one: two names.
constexpr const char* kHeader =
    "test_id,started_at,kind,operands,ranges,expressions,answered,correct,total_ms,stopped,"
    "test_file,position,expression,valid_result,user_result,answer_correct,time_ms,first_key_ms"
    "\r\n";

enum TColumnType { ctInteger, ctText };
constexpr TColumnType kColumnTypes[] = {
    ctInteger, ctText, ctText,    ctInteger, ctText, ctInteger, ctInteger, ctInteger, ctInteger,
    ctInteger, ctText, ctInteger, ctText,    ctText, ctText,    ctInteger, ctInteger, ctInteger,
};
constexpr int kColumnCount = sizeof(kColumnTypes) / sizeof(kColumnTypes[0]);

constexpr qsizetype kFlushSize = 1 << 16;

} // namespace

void AppendCsvField(QByteArray& out, QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    // Quoted only where RFC 4180 needs it, so that plain fields stay readable.
    bool quote = false;
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

qint64 THistory::ExportCsv(QIODevice& out, QString* error) {
    const auto fail = [&](const QString& reason) {
        FLastError = reason;
        if (error)
            *error = reason;
        return qint64(-1);
    };
    if (!Usable())
        return fail(FLastError.isEmpty() ? QStringLiteral("the history is not open") : FLastError);
    // One read transaction: a test stored meanwhile by another program is in or out whole.
    ExecSql(QStringLiteral("BEGIN"));
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    const bool ok = query.exec(QStringLiteral(
        "SELECT t.id, t.started_at, t.kind, t.operands, t.ranges, t.expressions, t.answered,"
        " t.correct, t.total_ms, t.stopped, t.test_file, a.position, a.expression,"
        " a.valid_result, a.user_result, a.correct, a.time_ms, a.first_key_ms"
        " FROM tests t LEFT JOIN answers a ON a.test_id = t.id"
        " ORDER BY julianday(t.started_at), t.id, a.position"));
    if (!ok) {
        const QSqlError e = query.lastError();
        query = QSqlQuery();
        ExecSql(QStringLiteral("ROLLBACK"));
        Recover(e);
        return fail(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    }
    QByteArray buffer(kHeader);
    buffer.reserve(kFlushSize + 4096);
    qint64 rows = 0;
    QString writeError;
    while (query.next()) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0)
                buffer += ',';
            const QVariant v = query.value(c);
            if (v.isNull())
                continue;
            if (kColumnTypes[c] == ctInteger)
                buffer += QByteArray::number(v.toLongLong());
            else
                AppendCsvField(buffer, v.toString());
        }
        buffer += "\r\n";
        ++rows;
        if (buffer.size() >= kFlushSize) {
            if (out.write(buffer) != buffer.size()) {
                writeError = out.errorString();
                break;
            }
            buffer.clear();
        }
    }
    const QSqlError readError = query.lastError();
    query = QSqlQuery();
    ExecSql(QStringLiteral("COMMIT"));
    if (writeError.isEmpty() && out.write(buffer) != buffer.size())
        writeError = out.errorString();
    if (!writeError.isEmpty())
        return fail(writeError);
    if (readError.isValid())
        return fail(readError.databaseText().isEmpty() ? readError.text()
                                                       : readError.databaseText());
    return rows;
}

qint64 THistory::ExportCsv(const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        FLastError = file.errorString();
        if (error)
            *error = FLastError;
        return -1;
    }
    const qint64 rows = ExportCsv(file, error);
    if (rows < 0) {
        file.cancelWriting();
        return -1;
    }
    if (!file.commit()) {
        FLastError = file.errorString();
        if (error)
            *error = FLastError;
        return -1;
    }
    return rows;
}
