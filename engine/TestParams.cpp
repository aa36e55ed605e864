/*
 * Turns test parameters into the keys of an INI section and back, and into the ranges the
 * generator draws from. Reading and writing work on the file's current section; only IsTestFile
 * names MAIN itself. Each integer read is held to its bounds, and a missing key keeps what params
 * held, except Seed, which the file alone decides.
 */
#include "TestParams.h"

#include "MemIniFile.h"
#include "TestKind.h"

#include <algorithm>

namespace {

const QString kMain = kTestFileSection;
const QString kTestType = QStringLiteral("TestType");
const QString kCount = QStringLiteral("Calculations");
const QString kSeed = QStringLiteral("Seed");
const QString kTimeLimit = QStringLiteral("TimeLimit");

struct TRowKeys {
    QString Min, Max, Active;
};

// Keys count rows from 1: row index 0 gives Number1Min, Number1Max and Number1Active.
TRowKeys KeysOf(int row) {
    const QString n = QString::number(row + 1);
    return {QStringLiteral("Number") + n + QStringLiteral("Min"),
            QStringLiteral("Number") + n + QStringLiteral("Max"),
            QStringLiteral("Number") + n + QStringLiteral("Active")};
}

// Example: 20000000 read from a file becomes 10000000, and -20000000 becomes -10000000.
std::int32_t Operand(std::int32_t v) {
    return std::clamp(v, TTestParams::OperandMin, TTestParams::OperandMax);
}

} // namespace

// Only rows 1 and 2 start checked; rows 3 to 6 stay off until a file or the window turns them on.
TTestParams::TTestParams() {
    for (int i = 0; i < FixedRows; ++i)
        Rows[i].Active = true;
}

QList<int> TTestParams::WrongRows() const {
    QList<int> wrong;
    for (int i = 0; i < RowCount; ++i)
        if ((i < FixedRows || Rows[i].Active) && Rows[i].Min > Rows[i].Max)
            wrong.append(i);
    return wrong;
}

QList<TNumoraGeneratorNumberDef> TTestParams::NumberDefs() const {
    QList<TNumoraGeneratorNumberDef> defs;
    for (int i = 0; i < RowCount; ++i) {
        if (i >= FixedRows && !(Rows[i].Enabled && Rows[i].Active))
            continue;
        defs.append({Rows[i].Min, Rows[i].Max, false, true});
    }
    return defs;
}

std::int32_t TTestParams::ExpressionCount() const {
    // Example: a typed 0 gives 1 and 250 gives 100, so the generator gets between 1 and 100.
    return std::clamp(Count, CountMin, CountMax);
}

std::optional<std::uint32_t> ParseSeed(QStringView text) {
    text = text.trimmed();
    int base = 10;
    // The size test keeps a bare "0x" out of this branch: the zero loop leaves "x", and the digit
    // check rejects it.
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        text = text.sliced(2);
        base = 16;
    } else if (text.startsWith(u'$')) {
        text = text.sliced(1);
        base = 16;
    } else if (text.startsWith(u'+')) {
        text = text.sliced(1);
    }
    // Leading zeros spell nothing, as in the file's other integers; of the digits after them,
    // not so many that the value could wrap.
    while (text.size() > 1 && text.front() == u'0')
        text = text.sliced(1);
    // Digits only: no sign, no blanks inside.
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    // Only ASCII digits pass, since isDigit alone would also take digits of other scripts, which
    // the later conversion is not meant to read.
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) &&
            !(base == 16 && QStringView(u"abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, base);
    // Example: "$FFFFFFFF" gives 4294967295, while "4294967296" passes the digit check but is
    // above the 32-bit bound and gives nothing.
    if (!ok || v > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

bool IsTestFile(const TZqpMemIniFile& ini) {
    // MAIN is looked up by name, whatever section is current.
    return ini.SectionExists(kMain) && ini.ValueExists(kMain, kTestType);
}

void ReadTestParams(TZqpMemIniFile& ini, TTestParams& params) {
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const TRowKeys k = KeysOf(i);
        TOperandRow& row = params.Rows[i];
        // Active is read only for rows 3 to 6, whose check box it is. Min and Max are clamped each
        // on its own, so a row may still read with Min above Max; WrongRows reports that.
        if (i >= TTestParams::FixedRows)
            row.Active = ini.ReadBool(k.Active, row.Active);
        row.Min = Operand(ini.ReadInteger(k.Min, row.Min));
        row.Max = Operand(ini.ReadInteger(k.Max, row.Max));
    }
    params.Count = std::clamp(ini.ReadInteger(kCount, params.Count), TTestParams::CountMin,
                              TTestParams::CountMax);
    params.TimeLimit =
        std::clamp(ini.ReadInteger(kTimeLimit, params.TimeLimit), 0, TTestParams::TimeLimitMax);
    // A missing TestType reads as "Addition", and an unknown word falls back to ttAddition through
    // value_or.
    params.Kind = KindFromFileWord(ini.ReadString(kTestType, QStringLiteral("Addition")))
                      .value_or(ttAddition);
    // No default is passed on: a missing or unreadable Seed clears any seed params held.
    params.Seed = ParseSeed(ini.ReadString(kSeed, QString()));
}

void WriteTestParams(TZqpMemIniFile& ini, const TTestParams& params) {
    ini.WriteInteger(kCount, params.Count);
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const TRowKeys k = KeysOf(i);
        if (i >= TTestParams::FixedRows)
            ini.WriteBool(k.Active, params.Rows[i].Active);
        ini.WriteInteger(k.Min, params.Rows[i].Min);
        ini.WriteInteger(k.Max, params.Rows[i].Max);
    }
    // Files without a limit keep the layout they always had.
    if (params.TimeLimit != 0 || ini.ValueExists(ini.CurrentSection(), kTimeLimit))
        ini.WriteInteger(kTimeLimit, params.TimeLimit);
    // Without a kind, the TestType key is left as the file has it, not removed.
    if (params.Kind)
        ini.WriteString(kTestType, QLatin1StringView(KindOf(*params.Kind).FileWord));
    // The seed is written in decimal, whatever base it was read in; ParseSeed reads that back
    // alike.
    if (params.Seed)
        ini.WriteString(kSeed, QString::number(*params.Seed));
    else
        ini.DeleteKey(ini.CurrentSection(), kSeed);
}
