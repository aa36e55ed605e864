// The CSV export on arbitrary texts: the whole input is written as one field, and one or two
// tests made from the input have their texts written as fields or, for one input in 16, are
// stored in a history in memory and exported whole. A strict RFC 4180 reader of our own reads
// every field back to the value it came from, with the quote that keeps a spreadsheet from
// running a formula exactly where such a value needs one; every row has the header's fields,
// and no field starts like a formula except a plain integer.
#include "History.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStringDecoder>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
const QList<QByteArray> kHeader =
    QByteArray("test_id,started_at,kind,operands,ranges,expressions,answered,correct,total_ms,"
               "stopped,test_file,position,expression,valid_result,user_result,answer_correct,"
               "time_ms,first_key_ms,retry_of,time_limit_s")
        .split(',');

struct TField {
    QByteArray Bytes;
    bool Quoted = false;
};
using TRecord = QList<TField>;

// RFC 4180 and nothing more: a field is bare (no quote, comma or line break in it) or quoted
// with its quotes doubled, and every record, the last one too, ends with CR LF.
std::optional<QList<TRecord>> ReadCsv(const QByteArray& s) {
    QList<TRecord> records;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        TRecord record;
        for (;;) {
            TField field;
            if (s[i] == '"') {
                field.Quoted = true;
                for (++i;; ++i) {
                    if (i >= n)
                        return std::nullopt;
                    if (s[i] == '"') {
                        if (i + 1 < n && s[i + 1] == '"')
                            ++i;
                        else
                            break;
                    }
                    field.Bytes += s[i];
                }
                ++i;
            } else {
                for (; i < n && s[i] != ',' && s[i] != '\r' && s[i] != '\n'; ++i) {
                    if (s[i] == '"')
                        return std::nullopt;
                    field.Bytes += s[i];
                }
            }
            record.append(field);
            if (i < n && s[i] == ',') {
                ++i;
                continue;
            }
            if (i + 1 < n && s[i] == '\r' && s[i + 1] == '\n') {
                i += 2;
                break;
            }
            return std::nullopt;
        }
        records.append(record);
    }
    return records;
}

// Whether a spreadsheet would take the text for a formula: its first character, unless it is a
// plain integer.
bool Formula(const QString& text) {
    if (text.isEmpty() || !QStringView(u"=+-@\t\r").contains(text.front()))
        return false;
    if (text.front() != u'-' || text.size() == 1)
        return true;
    return !std::all_of(text.cbegin() + 1, text.cend(),
                        [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QByteArray TextField(const QString& text) {
    return ((Formula(text) ? QStringLiteral("'") : QString()) + text).toUtf8();
}

// A text as the history gives it back: SQLite reads the noncharacters U+FFFE and U+FFFF of a
// stored text as U+FFFD.
QByteArray StoredField(QString text) {
    for (QChar& c : text)
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar::ReplacementCharacter;
    return TextField(text);
}

QByteArray Number(qint64 v) {
    return QByteArray::number(v);
}

template <typename T> QByteArray NumberOr(const std::optional<T>& v) {
    return v ? Number(qint64(*v)) : QByteArray();
}

// The fields of each record as they must read back.
void CheckFields(const QList<TRecord>& records) {
    for (const TRecord& r : records) {
        if (r.size() != kHeader.size())
            std::abort();
        for (const TField& f : r) {
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
            const QString text = utf8(f.Bytes);
            if (utf8.hasError() || Formula(text))
                std::abort();
            // Quoted only where RFC 4180 needs it.
            if (f.Quoted && !std::any_of(f.Bytes.cbegin(), f.Bytes.cend(), [](char c) {
                    return c == ',' || c == '"' || c == '\r' || c == '\n';
                }))
                std::abort();
        }
    }
}

QString Text(FuzzedDataProvider& in) {
    return QString::fromStdString(in.ConsumeRandomLengthString(40));
}

// A text as the program stores one. SQLite takes a text that starts with either byte-order
// mark for UTF-16 of that mark's order; no text the program stores starts with one.
QString StoredText(FuzzedDataProvider& in) {
    QString text = Text(in);
    if (text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE)))
        text.prepend(u' ');
    return text;
}

THistoryTest MakeTest(FuzzedDataProvider& in, std::optional<qint64> retryOf) {
    THistoryTest t;
    // Start times of years the program is used in, in offsets that time zones have.
    t.StartedAt =
        QDateTime::fromMSecsSinceEpoch(in.ConsumeIntegralInRange<qint64>(0, 253370764800000),
                                       Qt::OffsetFromUTC, in.ConsumeIntegralInRange(-56, 56) * 900);
    t.Kind = StoredText(in);
    t.Operands = in.ConsumeIntegral<int>();
    t.Ranges = StoredText(in);
    t.Expressions = in.ConsumeIntegral<int>();
    t.TotalMs = in.ConsumeIntegral<qint64>();
    t.Stopped = in.ConsumeBool();
    if (in.ConsumeBool())
        t.TestFile = StoredText(in);
    if (retryOf && in.ConsumeBool())
        t.RetryOf = retryOf;
    if (in.ConsumeBool())
        t.TimeLimitS = in.ConsumeIntegralInRange(1, std::numeric_limits<int>::max());
    const int answers = in.ConsumeIntegralInRange(0, 4);
    int position = 0;
    for (int i = 0; i < answers; ++i) {
        THistoryAnswer a;
        position += in.ConsumeIntegralInRange(1, 1000);
        a.Position = position;
        a.Expression = StoredText(in);
        a.ValidResult = StoredText(in);
        if (in.ConsumeBool()) {
            a.UserResult = StoredText(in);
            a.Correct = in.ConsumeBool();
            a.TimeMs = in.ConsumeIntegral<qint64>();
            ++t.Answered;
            t.Correct += *a.Correct ? 1 : 0;
        }
        if (in.ConsumeBool())
            a.FirstKeyMs = in.ConsumeIntegral<qint64>();
        t.Answers.append(a);
    }
    // Stored in any order of positions; exported in position order.
    if (answers > 1 && in.ConsumeBool())
        std::reverse(t.Answers.begin(), t.Answers.end());
    return t;
}

QList<QByteArray> ExpectedRow(const THistoryTest& t, const THistoryAnswer* a) {
    QList<QByteArray> row{Number(t.Id),
                          StoredField(HistoryTimeText(t.StartedAt)),
                          StoredField(t.Kind),
                          Number(t.Operands),
                          StoredField(t.Ranges),
                          Number(t.Expressions),
                          Number(t.Answered),
                          Number(t.Correct),
                          Number(t.TotalMs),
                          Number(t.Stopped ? 1 : 0),
                          t.TestFile ? StoredField(*t.TestFile) : QByteArray()};
    if (a) {
        row << Number(a->Position) << StoredField(a->Expression) << StoredField(a->ValidResult)
            << (a->UserResult ? StoredField(*a->UserResult) : QByteArray()) << NumberOr(a->Correct)
            << NumberOr(a->TimeMs) << NumberOr(a->FirstKeyMs);
    } else {
        for (int i = 0; i < 7; ++i)
            row << QByteArray();
    }
    row << NumberOr(t.RetryOf) << NumberOr(t.TimeLimitS);
    return row;
}

void CheckOneField(const QString& text) {
    QByteArray out;
    AppendCsvField(out, text);
    const std::optional<QList<TRecord>> read = ReadCsv(out + "\r\n");
    if (!read || read->size() != 1 || read->at(0).size() != 1 ||
        read->at(0).at(0).Bytes != TextField(text))
        std::abort();
}

// Open until the process ends: Qt Sql's own registry of connections is gone by the time the
// destructors of statics run.
THistory& History() {
    static THistory* history = [] {
        auto* h = new THistory(QStringLiteral(":memory:"));
        if (h->Open() != THistoryState::Writable)
            std::abort();
        return h;
    }();
    return *history;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt Sql's drivers are plugins, found through the application.
    static int argc = 1;
    static char name[] = "fuzz_csv";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckOneField(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));

    FuzzedDataProvider in(data, size);
    // The round trip through a history costs SQLite's statements, milliseconds with the
    // sanitizers, where the fields alone take microseconds: one input in 16 takes it. The
    // choice is a hash of the whole input, so that a failing input fails again and no byte
    // that mutations leave alone keeps every mutant on the slow path. Every other input has
    // its texts written as fields.
    const bool whole =
        qHash(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), 0) % 16 == 0;
    QList<THistoryTest> tests;
    const int count = in.ConsumeIntegralInRange(1, 2);
    for (int i = 0; i < count; ++i) {
        THistoryTest t =
            MakeTest(in, tests.isEmpty() ? std::nullopt : std::optional<qint64>(tests[0].Id));
        if (!whole) {
            for (const QString& text : {t.Kind, t.Ranges, t.TestFile.value_or(QString())})
                CheckOneField(text);
            for (const THistoryAnswer& a : std::as_const(t.Answers))
                for (const QString& text :
                     {a.Expression, a.ValidResult, a.UserResult.value_or(QString())})
                    CheckOneField(text);
            continue;
        }
        t.Id = History().Store(t);
        if (t.Id <= 0)
            std::abort();
        tests.append(t);
    }
    if (!whole)
        return 0;
    THistory& h = History();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    const qint64 rows = h.ExportCsv(buffer, &error);
    for (const THistoryTest& t : std::as_const(tests))
        if (!h.Delete(t.Id))
            std::abort();

    // Oldest test first, by the instant; tests that started together in the order stored.
    std::stable_sort(tests.begin(), tests.end(), [](const THistoryTest& x, const THistoryTest& y) {
        return x.StartedAt < y.StartedAt;
    });
    QList<QList<QByteArray>> expected{kHeader};
    for (THistoryTest& t : tests) {
        std::sort(t.Answers.begin(), t.Answers.end(),
                  [](const auto& x, const auto& y) { return x.Position < y.Position; });
        if (t.Answers.isEmpty())
            expected.append(ExpectedRow(t, nullptr));
        for (const THistoryAnswer& a : std::as_const(t.Answers))
            expected.append(ExpectedRow(t, &a));
    }
    if (rows != expected.size() - 1)
        std::abort();
    const std::optional<QList<TRecord>> read = ReadCsv(buffer.data());
    if (!read)
        std::abort();
    CheckFields(*read);
    QList<QList<QByteArray>> fields;
    for (const TRecord& r : *read) {
        QList<QByteArray> f;
        for (const TField& field : r)
            f.append(field.Bytes);
        fields.append(f);
    }
    if (fields != expected)
        std::abort();
    return 0;
}
