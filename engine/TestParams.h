#pragma once
// The parameters of the next test as a plain value: the number of expressions, six operand rows
// and the kind. It holds the range check, the generator's input and the keys of a test file;
// the window only shows it in its controls and reads it back from them.

#include "Generator.h"

#include <QLatin1StringView>
#include <QList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

class TZqpMemIniFile;

struct TOperandRow {
    std::int32_t Min = 2;
    std::int32_t Max = 50;
    // Rows 1 and 2 are always on; rows 3 to 6 have a check box, and it may be disabled.
    bool Active = false;
    bool Enabled = true;

    bool operator==(const TOperandRow&) const = default;
};

struct TTestParams {
    static constexpr int RowCount = 6;
    // Rows below this index have no check box.
    static constexpr int FixedRows = 2;
    static constexpr std::int32_t OperandMin = -10000000;
    static constexpr std::int32_t OperandMax = 10000000;
    static constexpr std::int32_t CountMin = 1;
    static constexpr std::int32_t CountMax = 100;
    // A timed test: seconds, 0 for none. The window offers a few minutes; a file may ask for
    // any number of seconds up to an hour.
    static constexpr std::int32_t TimeLimitMax = 3600;

    TTestParams();

    std::int32_t Count = 10;
    std::array<TOperandRow, RowCount> Rows;
    // Nothing when no kind is chosen; a test file then has no TestType key.
    std::optional<TTestType> Kind = ttAddition;
    // The test's own start of the random source: the same file gives the same expressions on
    // every run. Nothing: drawn from the shared source, different each time.
    std::optional<std::uint32_t> Seed;
    // Seconds; with a limit, expressions keep coming until the time is up.
    std::int32_t TimeLimit = 0;

    // The 0-based rows whose minimum is above their maximum. It judges rows 1 and 2 and every
    // checked row, enabled or not.
    QList<int> WrongRows() const;
    // The ranges the generator draws from: rows 1 and 2, then each row that is checked and
    // enabled, in row order.
    QList<TNumoraGeneratorNumberDef> NumberDefs() const;
    // The count the generator gets: a count typed and not yet confirmed may lie outside the
    // bounds, but the first expression is shown at once, so there is always one at least.
    std::int32_t ExpressionCount() const;

    bool operator==(const TTestParams&) const = default;
};

// The section of a test file, and of the settings file, that holds every key.
inline constexpr QLatin1StringView kTestFileSection("MAIN");
// A test file is an INI file with a MAIN section that holds a TestType key.
bool IsTestFile(const TZqpMemIniFile& ini);
// A Seed value: decimal (a "+" allowed), or hexadecimal after "$" or "0x", as the file's other
// integers, within 0 .. 4294967295; nothing for anything else.
std::optional<std::uint32_t> ParseSeed(QStringView text);
// Reads the test keys of the file's current section. A key that is missing or holds no integer
// keeps the value params has; values are held to the bounds. The kind is read from TestType,
// where an unknown word or an empty one reads as Addition. The seed is the file's own: a file
// without one, or with one that is no unsigned 32-bit integer, has none.
void ReadTestParams(TZqpMemIniFile& ini, TTestParams& params);
// Writes the test keys into the current section, keeping every other key; TestType only when a
// kind is chosen, TimeLimit only when there is one or the file has the key already, Seed only
// when there is one (an old one is removed).
void WriteTestParams(TZqpMemIniFile& ini, const TTestParams& params);
