#pragma once
// What the window calls each test kind: the radio button of the Settings page and the action
// that choose it, with their English captions, and the caption a running test gives the window.
// The language table registers its kind rows from here.

#include "TestKind.h"

#include <QString>
#include <array>

struct TKindTexts {
    TTestType Kind;
    const char* TitleKey;      // language key of the caption a running test gives the window
    const char* TitleText;     // the text registered for that key ("Subtration test" as ever)
    const char* TitleFallback; // the caption where the key has no text at all
    const char* RadioName;     // the radio button of the Settings page
    const char* RadioCaption;
    const char* ActionName; // the action that runs a test of this kind
    const char* ActionCaption;
    const char* ActionHint;
    const char* WorksheetKey; // language key of the title of a worksheet of this kind
    const char* WorksheetText;
};

// In the order of the kinds' codes, so that a kind indexes its own row.
inline constexpr std::array<TKindTexts, 5> KindTexts{{
    {ttAddition, "TestTitle_Addition", "Addition test", "Addition test", "rbTestAddition",
     "Addition", "actRunAdditionTest", "Addition", "Run Addition test", "WorksheetAddition",
     "Addition"},
    {ttSubtraction, "TestTitle_Subtraction", "Subtration test", "Subtraction test",
     "rbTestSubtraction", "Subtraction", "actRunSubtractionTest", "Subtraction",
     "Run Subtraction test", "WorksheetSubtraction", "Subtraction"},
    {ttMultiplication, "TestTitle_Multiplication", "Multiplication test", "Multiplication test",
     "rbTestMultiplication", "Multiplication", "actRunMultiplicationTest", "Multiplication",
     "Run Multiplication test", "WorksheetMultiplication", "Multiplication"},
    {ttAdditionSubtraction, "TestTitle_AdditionAndSubtraction", "Addition and Subtraction test",
     "Addition and Subtraction test", "rbTestAdditionSubtraction", "Addition / Subtraction",
     "actRunAdditionSubtractionTest", "", "", "WorksheetAdditionSubtraction",
     "Addition and subtraction"},
    {ttDivision, "TestTitle_Division", "Division test", "Division test", "rbTestDivision",
     "Division", "actRunDivisionTest", "Division", "Run Division test", "WorksheetDivision",
     "Division"},
}};

static_assert(RowsInCodeOrder(KindTexts));

// The radio buttons from the top of the Settings page: the mixed kind before multiplication.
inline constexpr std::array<TTestType, 5> KindPageOrder{
    ttAddition, ttSubtraction, ttAdditionSubtraction, ttMultiplication, ttDivision};

const TKindTexts& KindTextsOf(TTestType kind);
// The caption of a running test of the kind, in the language in force.
QString KindTitle(TTestType kind);
