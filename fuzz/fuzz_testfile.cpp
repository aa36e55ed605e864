// A test file of arbitrary bytes, in memory, read as the program reads one: whatever is read
// lies within the bounds, keys the file lacks keep the values held before, a seed is what its
// text spells, and the parameters written back over the file they came from (a garbled one:
// into a new file) read back as themselves.
#include "MemIniFile.h"
#include "TestKind.h"
#include "TestParams.h"

#include <QRegularExpression>
#include <array>
#include <cstdlib>

namespace {
const QString kMain = QStringLiteral("MAIN");

// The seed a text spells, worked out on its own: decimal with an optional "+", or hexadecimal
// after "$" or "0x", any number of digits, within 32 bits unsigned.
std::optional<std::uint32_t> SpelledSeed(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("\\A(?:\\+?([0-9]+)|(?:\\$|0[xX])([0-9a-fA-F]+))\\z"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const bool hex = m.capturedLength(2) > 0;
    std::uint64_t value = 0;
    for (const QChar c : m.captured(hex ? 2 : 1)) {
        const char16_t u = c.toLower().unicode();
        value = value * (hex ? 16 : 10) + (u <= u'9' ? u - u'0' : u - u'a' + 10);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

// Not the defaults, so that a key read wrongly or a value left alone shows.
TTestParams Before() {
    TTestParams p;
    p.Count = 37;
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        p.Rows[i].Min = -3 - i;
        p.Rows[i].Max = 11 * (i + 1);
        p.Rows[i].Active = i < TTestParams::FixedRows || i % 2 == 0;
    }
    p.TimeLimit = 90;
    p.Kind = ttMultiplication;
    p.Seed = 12345;
    return p;
}

// The keys of each operand row: minimum, maximum, check box.
struct TRowKeys {
    QString Min, Max, Active;
};
const std::array<TRowKeys, TTestParams::RowCount> kRowKeys = [] {
    std::array<TRowKeys, TTestParams::RowCount> keys;
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const QString n = QStringLiteral("Number") + QString::number(i + 1);
        keys[i] = {n + QStringLiteral("Min"), n + QStringLiteral("Max"),
                   n + QStringLiteral("Active")};
    }
    return keys;
}();

TTestParams ReadBack(const QByteArray& bytes) {
    TZqpMemIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    if (!IsTestFile(ini))
        std::abort();
    TTestParams p;
    ReadTestParams(ini, p);
    return p;
}

// checkedRow: the row whose keys are looked up; each lookup walks the lines, so one row a run.
void CheckRead(TZqpMemIniFile& ini, const TTestParams& before, const TTestParams& p,
               int checkedRow) {
    const auto has = [&ini](const QString& key) { return ini.ValueExists(kMain, key); };
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const TOperandRow& row = p.Rows[i];
        for (const std::int32_t v : {row.Min, row.Max})
            if (v < TTestParams::OperandMin || v > TTestParams::OperandMax)
                std::abort();
        if (row.Enabled != before.Rows[i].Enabled)
            std::abort();
        if (i < TTestParams::FixedRows && row.Active != before.Rows[i].Active)
            std::abort();
        if (i != checkedRow)
            continue;
        if (!has(kRowKeys[i].Min) && row.Min != before.Rows[i].Min)
            std::abort();
        if (!has(kRowKeys[i].Max) && row.Max != before.Rows[i].Max)
            std::abort();
        // The first rows have no check box, and no key says otherwise.
        if (i >= TTestParams::FixedRows && !has(kRowKeys[i].Active) &&
            row.Active != before.Rows[i].Active)
            std::abort();
    }
    if (p.Count < TTestParams::CountMin || p.Count > TTestParams::CountMax)
        std::abort();
    if (!has(QStringLiteral("Calculations")) && p.Count != before.Count)
        std::abort();
    if (p.TimeLimit < 0 || p.TimeLimit > TTestParams::TimeLimitMax)
        std::abort();
    if (!has(QStringLiteral("TimeLimit")) && p.TimeLimit != before.TimeLimit)
        std::abort();
    // A kind is always read, Addition for a word that names none.
    if (!p.Kind)
        std::abort();
    const QString word = ini.ReadString(kMain, QStringLiteral("TestType"), QString());
    if (KindFromFileWord(word).has_value() && *p.Kind != *KindFromFileWord(word))
        std::abort();
    // The seed is the file's own, never the one held before.
    const QString seedText = ini.ReadString(kMain, QStringLiteral("Seed"), QString());
    if (p.Seed != SpelledSeed(seedText) || ParseSeed(seedText) != p.Seed)
        std::abort();
    if (p.Seed && ParseSeed(QString::number(*p.Seed)) != p.Seed)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A test file is some twenty short lines. Every one of a run's hundred lookups walks the
    // lines, so a longer input only makes the run slower; the INI readers have targets of
    // their own for long files.
    if (size > 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The program's own reading: the byte-order mark chooses the encoding.
    TZqpMemIniFile ini{QString()};
    ini.LoadFromBytes(bytes);
    if (IsTestFile(ini) != ini.ValueExists(kMain, QStringLiteral("TestType")))
        std::abort();
    const TTestParams before = Before();
    TTestParams p = before;
    ReadTestParams(ini, p);
    CheckRead(ini, before, p, size > 0 ? data[size - 1] % TTestParams::RowCount : 0);

    // Saved over the file it came from, which keeps its other keys; a garbled reading is
    // never written back, and is saved as a new file instead.
    if (ini.WellFormed()) {
        WriteTestParams(ini, p);
        if (ReadBack(ini.Bytes()) != p)
            std::abort();
    } else {
        TZqpMemIniFile fresh(QString(), QStringConverter::Utf8);
        WriteTestParams(fresh, p);
        if (ReadBack(fresh.Bytes()) != p)
            std::abort();
    }

    // A seed of its own, whatever the file holds: every spelling of the value reads as it.
    const std::uint32_t seed =
        std::uint32_t(qHash(bytes, 0)) ^ (size > 0 ? std::uint32_t(data[0]) << 24 : 0u);
    const QString digits = QString::number(seed);
    const QString hex = QString::number(seed, 16);
    for (const QString& text :
         QStringList{digits, u'+' + digits, u'$' + hex, u"0x" + hex.toUpper()})
        if (ParseSeed(text) != seed)
            std::abort();
    return 0;
}
