// The history as CSV: one row per answer with its test's columns, for spreadsheets and scripts.

#include "History.h"

#include <QIODevice>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <span>

namespace {

// tests.correct counts a test's right answers, answers.correct judges one: two names.
constexpr const char* kHeader =
    "test_id,started_at,kind,operands,ranges,expressions,answered,correct,total_ms,stopped,"
    "test_file,position,expression,valid_result,user_result,answer_correct,time_ms,first_key_ms,"
    "retry_of,time_limit_s\r\n";

// A test's own columns are written once into a prefix and a tail that each of its answer rows
// repeats: the answers are then read with their eight columns instead of twenty. The columns
// added later come last, so that every earlier column keeps its place.
enum TColumnType { ctInteger, ctText };
constexpr TColumnType kTestColumnTypes[] = {ctInteger, ctText,    ctText,    ctInteger, ctText,
                                            ctInteger, ctInteger, ctInteger, ctInteger, ctInteger,
                                            ctText,    ctInteger, ctInteger};
constexpr int kTestPrefixColumns = 11;
// test_id, read to follow the tests, then the answer's columns from position on.
constexpr TColumnType kAnswerColumnTypes[] = {ctInteger, ctInteger, ctText,    ctText,
                                              ctText,    ctInteger, ctInteger, ctInteger};
constexpr int kAnswerEmptyFields = 7;

// The query's columns first..end - 1, each written as types says of it.
void AppendRow(QByteArray& out, const QSqlQuery& query, std::span<const TColumnType> types,
               int first, int end) {
    for (int c = first; c < end; ++c) {
        if (c > first)
            out += ',';
        const QVariant v = query.value(c);
        if (v.isNull())
            continue;
        if (types[size_t(c)] == ctInteger)
            out += QByteArray::number(v.toLongLong());
        else
            AppendCsvField(out, v.toString());
    }
}

struct TTestPrefix {
    qint64 Id;
    QByteArray Fields; // the test's first columns and the comma after them
    QByteArray Tail;   // a comma and its last columns
};

constexpr qsizetype kFlushSize = 1 << 16;

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// A spreadsheet runs a field that starts like a formula, even one read from a CSV file; a
// quote in front keeps it text. A plain negative integer is still read as the number it is.
bool CsvFieldLooksLikeFormula(const QByteArray& utf8) {
    if (utf8.isEmpty())
        return false;
    switch (utf8.front()) {
    case '=':
    case '+':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '-':
        return utf8.size() == 1 || !std::all_of(utf8.cbegin() + 1, utf8.cend(), IsAsciiDigit);
    default:
        return false;
    }
}

} // namespace

void AppendCsvField(QByteArray& out, QStringView text) {
    QByteArray utf8 = text.toUtf8();
    if (CsvFieldLooksLikeFormula(utf8))
        utf8.prepend('\'');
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
    // One read transaction: a test stored meanwhile by another program is in or out whole,
    // and both reads below see the same tests.
    ExecSql(QStringLiteral("BEGIN"));
    const auto readFailed = [&](QSqlQuery& query) {
        const QSqlError e = query.lastError();
        query = QSqlQuery();
        ExecSql(QStringLiteral("ROLLBACK"));
        Recover(e);
        return fail(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    };
    QList<TTestPrefix> tests;
    {
        QSqlQuery query(FDb);
        query.setForwardOnly(true);
        // A file of an older version read as it is has no columns of the later ones.
        if (!query.exec(QStringLiteral(
                            "SELECT id, started_at, kind, operands, ranges, expressions, answered,"
                            " correct, total_ms, stopped, test_file, ") +
                        (FVersion >= 3 ? QStringLiteral("retry_of, time_limit_s")
                                       : QStringLiteral("NULL, NULL")) +
                        QStringLiteral(" FROM tests ORDER BY julianday(started_at), id")))
            return readFailed(query);
        while (query.next()) {
            TTestPrefix t{query.value(0).toLongLong(), {}, {}};
            AppendRow(t.Fields, query, kTestColumnTypes, 0, kTestPrefixColumns);
            t.Fields += ',';
            t.Tail += ',';
            AppendRow(t.Tail, query, kTestColumnTypes, kTestPrefixColumns,
                      int(std::size(kTestColumnTypes)));
            tests.append(std::move(t));
        }
        if (query.lastError().isValid())
            return readFailed(query);
    }
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT a.test_id, a.position, a.expression, a.valid_result,"
                                   " a.user_result, a.correct, a.time_ms, ") +
                    (FVersion >= 2 ? QStringLiteral("a.first_key_ms") : QStringLiteral("NULL")) +
                    QStringLiteral(" FROM tests t JOIN answers a ON a.test_id = t.id"
                                   " ORDER BY julianday(t.started_at), t.id, a.position")))
        return readFailed(query);

    QByteArray buffer(kHeader);
    buffer.reserve(kFlushSize + 4096);
    qint64 rows = 0;
    QString writeError;
    qsizetype next = 0;   // the test of the rows being written
    bool written = false; // whether tests[next] has had a row
    const auto flush = [&] {
        if (buffer.size() < kFlushSize)
            return true;
        if (out.write(buffer) != buffer.size()) {
            writeError = out.errorString();
            return false;
        }
        buffer.clear();
        return true;
    };
    // Moves on to the test of the given id; one passed without a row of its own (a test
    // without answers) still gets one, with the answer's fields empty.
    const auto moveTo = [&](qint64 id) {
        for (; next < tests.size() && tests[next].Id != id; ++next, written = false) {
            if (written)
                continue;
            buffer += tests[next].Fields;
            buffer += QByteArray(kAnswerEmptyFields - 1, ',');
            buffer += tests[next].Tail;
            buffer += "\r\n";
            ++rows;
        }
    };
    while (query.next()) {
        moveTo(query.value(0).toLongLong());
        if (next == tests.size())
            break; // not inside the transaction: both reads saw the same tests
        buffer += tests[next].Fields;
        AppendRow(buffer, query, kAnswerColumnTypes, 1, int(std::size(kAnswerColumnTypes)));
        buffer += tests[next].Tail;
        buffer += "\r\n";
        ++rows;
        written = true;
        if (!flush())
            break;
    }
    const QSqlError readError = query.lastError();
    query = QSqlQuery();
    ExecSql(QStringLiteral("COMMIT"));
    if (writeError.isEmpty()) {
        moveTo(-1);
        if (out.write(buffer) != buffer.size())
            writeError = out.errorString();
    }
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
