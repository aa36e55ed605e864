#pragma once
// Turns a test kind, two to six operand ranges and a count into the expressions of a test.

#include "Test.h"

#include <QList>
#include <cstdint>
#include <optional>

class TRandomSource;

struct TNumoraGeneratorNumberDef {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    bool Reserved = false;
    bool Active = false;
};

enum TGeneratorStatus : std::uint8_t { gsNone = 0, gsSuccess = 1, gsFailure = 2 };

// Builds one expression into e; false when a draw failed (e is then half-built).
bool GenerateExpression(const QList<TNumoraGeneratorNumberDef>& numberDefs, TTestType testType,
                        TNumoraExpression& e);
// The same, drawing from the given source instead of the shared one.
bool GenerateExpression(const QList<TNumoraGeneratorNumberDef>& numberDefs, TTestType testType,
                        TRandomSource& source, TNumoraExpression& e);

class TNumoraGenerator {
public:
    explicit TNumoraGenerator(TTestType testType) : FTestType(testType) {}

    int AddNumberDef(const TNumoraGeneratorNumberDef& def);
    void SetExpressionCount(std::int32_t count) { FExpressionCount = count; }
    std::int32_t ExpressionCount() const { return FExpressionCount; }
    // With a seed the test is drawn from a source of its own started there; without one from
    // the shared source.
    void SetSeed(std::optional<std::uint32_t> seed) { FSeed = seed; }
    std::optional<std::uint32_t> Seed() const { return FSeed; }
    TTestType TestType() const { return FTestType; }
    const QList<TNumoraGeneratorNumberDef>& NumberDefs() const { return FNumberDefs; }
    TGeneratorStatus Status() const { return FStatus; }

    // Appends to the test without clearing it; the caller clears it first.
    void Generate(TNumoraTest& test);

private:
    QList<TNumoraGeneratorNumberDef> FNumberDefs;
    TTestType FTestType;
    TGeneratorStatus FStatus = gsNone;
    std::int32_t FExpressionCount = 0;
    std::optional<std::uint32_t> FSeed;
};
