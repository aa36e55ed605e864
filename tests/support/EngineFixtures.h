#pragma once
// Test parameters and kinds as the tests of the engine and of what builds on it use them.

#include "Mastery.h"
#include "Test.h"
#include "TestParams.h"

#include <QString>
#include <optional>

// Parameters whose every expression is "3 + 4" (7 is right), with a third row 1..1 when asked.
TTestParams SevenParams(int count, bool thirdRow = false);

// Each kind with the word test files and the history write for it and the rule its facts
// follow, spelt out here rather than taken from the engine's table, which the tests check.
struct TKindRow {
    TTestType Kind;
    const char* Word;
    TFactRule Rule;
};
inline constexpr TKindRow kKinds[] = {
    {ttAddition, "Addition", TFactRule::Addition},
    {ttSubtraction, "Subtraction", TFactRule::Subtraction},
    {ttMultiplication, "Multiplication", TFactRule::Multiplication},
    {ttAdditionSubtraction, "Addition_Subtraction", TFactRule::AdditionSubtraction},
    {ttDivision, "Division", TFactRule::Division},
};

// The kind's word from the table above; "none" for no kind.
QString KindWord(std::optional<TTestType> kind);
