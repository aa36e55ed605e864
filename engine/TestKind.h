#pragma once
// The five test kinds as the engine knows them: the word in test files and the operator between
// operands. What the window calls them (radio buttons, actions, captions) is the window's own
// table (app/KindTexts.h).

#include "Test.h"

#include <QChar>
#include <QStringView>
#include <array>
#include <optional>

struct TTestKind {
    TTestType Kind;
    const char* FileWord; // the value of TestType= in test files
    // '+', '-', '*' or '/' (shown as the division sign); 0 where each operand draws '+' or '-'
    char Operator;
};

// In the order of the kinds' codes, so that a kind indexes its own row.
inline constexpr std::array<TTestKind, 5> TestKinds{{
    {ttAddition, "Addition", '+'},
    {ttSubtraction, "Subtraction", '-'},
    {ttMultiplication, "Multiplication", '*'},
    {ttAdditionSubtraction, "Addition_Subtraction", 0},
    {ttDivision, "Division", '/'},
}};

// Whether each row of a table of kinds sits at its kind's code, so that a kind indexes its row.
template <typename Rows> constexpr bool RowsInCodeOrder(const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Kind != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder(TestKinds));

const TTestKind& KindOf(TTestType kind);
// The kind a file word names: blanks around it are dropped and letters compared in ASCII case
// only, as the files have always been read. Nothing for any other word.
std::optional<TTestType> KindFromFileWord(QStringView word);

// The sign an operator is written with in an expression: '+', '-', '*' and the division sign
// for '/'. The generator writes it, the fact reader and the spoken text read it.
QChar OperatorGlyph(char op);
