#pragma once
// The five test kinds and every name that stands for one: the word in test files, the language
// key and English text of the window caption, the radio button and the action that choose it
// with their English captions, and the operator between operands. Code that maps a kind to
// anything goes through this table.

#include "Test.h"

#include <QStringView>
#include <array>
#include <optional>

struct TTestKind {
    TTestType Kind;
    const char* FileWord;     // the value of TestType= in test files
    const char* TitleKey;     // language key of the caption a running test gives the window
    const char* TitleDefault; // the caption's text where no language text is found
    const char* RadioName;    // the radio button of the Settings page
    const char* RadioCaption;
    const char* ActionName; // the action that runs a test of this kind
    const char* ActionCaption;
    const char* ActionHint;
    // '+', '-', '*' or '/' (shown as the division sign); 0 where each operand draws '+' or '-'
    char Operator;
};

// In the order of the kinds' codes, so that a kind indexes its own row.
inline constexpr std::array<TTestKind, 5> TestKinds{{
    {ttAddition, "Addition", "TestTitle_Addition", "Addition test", "rbTestAddition", "Addition",
     "actRunAdditionTest", "Addition", "Run Addition test", '+'},
    {ttSubtraction, "Subtraction", "TestTitle_Subtraction", "Subtraction test", "rbTestSubtraction",
     "Subtraction", "actRunSubtractionTest", "Subtraction", "Run Subtraction test", '-'},
    {ttMultiplication, "Multiplication", "TestTitle_Multiplication", "Multiplication test",
     "rbTestMultiplication", "Multiplication", "actRunMultiplicationTest", "Multiplication",
     "Run Multiplication test", '*'},
    {ttAdditionSubtraction, "Addition_Subtraction", "TestTitle_AdditionAndSubtraction",
     "Addition and Subtraction test", "rbTestAdditionSubtraction", "Addition / Subtraction",
     "actRunAdditionSubtractionTest", "", "", 0},
    {ttDivision, "Division", "TestTitle_Division", "Division test", "rbTestDivision", "Division",
     "actRunDivisionTest", "Division", "Run Division test", '/'},
}};

const TTestKind& KindOf(TTestType kind);
// The kind a file word names: blanks around it are dropped and letters compared in ASCII case
// only, as the files have always been read. Nothing for any other word.
std::optional<TTestType> KindFromFileWord(QStringView word);
