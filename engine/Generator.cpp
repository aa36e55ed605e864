#include "Generator.h"

#include "RandomInt.h"
#include "TestKind.h"

#include <limits>

namespace {
constexpr std::int32_t kDrawFailed = std::numeric_limits<std::int32_t>::max();

// The operands of a division are drawn as for the other kinds, the first as the quotient and
// the later ones as divisors; the dividend shown first is their product, so that every step,
// taken from the left, divides exactly and the result is the quotient.
bool GenerateDivision(const QList<TNumoraGeneratorNumberDef>& numberDefs, TRandomSource& source,
                      TNumoraExpression& e) {
    const QChar blank = u' ';
    const QChar sign = OperatorGlyph('/');
    QString divisors;
    TIntX dividend;
    int shownAt = -1;
    bool first = true;
    for (qsizetype p = 0; p < numberDefs.size(); ++p) {
        const TNumoraGeneratorNumberDef& def = numberDefs.at(p);
        if (!def.Active)
            continue;
        const std::int32_t n = RandomInt(source, def.Min, def.Max, kDrawFailed, false, 20);
        // A range of only 0 gives 0 without a draw: no divisor can come from it.
        if (n == kDrawFailed || (!first && n == 0))
            return false;
        const QString g = IntToStrGrouped(n, blank);
        if (first) {
            dividend = TIntX(n);
            e.ValidResult = TIntX(n);
            shownAt = int(p);
        } else {
            dividend = dividend * TIntX(n);
            divisors += u' ' + sign + u' ' + (n >= 0 ? g : QString(QStringLiteral("(") + g + u')'));
        }
        first = false;
    }
    if (shownAt < 0)
        return true;
    // The dividend may pass 64 bits: its digits are grouped from its decimal text.
    const QString shown = InsertNumSeparators(dividend.ToString(), QString(blank), 3, 1024);
    e.Expression = shown + divisors;
    return true;
}

} // namespace

bool GenerateExpression(const QList<TNumoraGeneratorNumberDef>& numberDefs, TTestType testType,
                        TNumoraExpression& e) {
    return GenerateExpression(numberDefs, testType, SharedRandom(), e);
}

bool GenerateExpression(const QList<TNumoraGeneratorNumberDef>& numberDefs, TTestType testType,
                        TRandomSource& source, TNumoraExpression& e) {
    const char kindOperator = KindOf(testType).Operator;
    ClearExpression(e);
    if (kindOperator == '/')
        return GenerateDivision(numberDefs, source, e);
    e.ValidResult = kindOperator == '*' ? 1 : 0;
    const QChar blank = u' ';
    // Operands are negated as 64-bit values: the most negative 32-bit operand has no 32-bit
    // opposite.
    auto g = [blank](std::int64_t v) -> QString { return IntToStrGrouped64(v, blank); };
    // " + 5", or the operator and a negative operand in brackets: " * (-5)".
    auto term = [&g](char op, std::int64_t n) -> QString {
        const QString sign = u' ' + QString(OperatorGlyph(op)) + u' ';
        return n >= 0 ? QString(sign + g(n)) : QString(sign + u'(' + g(n) + u')');
    };
    bool first = true;
    for (qsizetype p = 0; p < numberDefs.size(); ++p) {
        const TNumoraGeneratorNumberDef& def = numberDefs.at(p);
        if (!def.Active)
            continue;
        const std::int32_t n = RandomInt(source, def.Min, def.Max, kDrawFailed, false, 20);
        if (n == kDrawFailed)
            return false;
        const TIntX bn(n);
        // The mixed kind draws the operator of every operand, the first included, after the
        // operand's own draw.
        const char op =
            kindOperator ? kindOperator : (RandomInt(source, 1, 2, -1, false, 20) == 1 ? '+' : '-');
        if (first) {
            e.Expression += g(n);
            e.ValidResult = bn;
        } else if (op == '+') {
            // A negative operand is added as its opposite subtracted.
            e.Expression += n >= 0 ? term('+', n) : term('-', -std::int64_t(n));
            e.ValidResult = e.ValidResult + bn;
        } else if (op == '-') {
            e.Expression += term('-', n);
            e.ValidResult = e.ValidResult - bn;
        } else {
            e.Expression += term('*', n);
            e.ValidResult = e.ValidResult * bn;
        }
        first = false;
    }
    return true;
}

int TNumoraGenerator::AddNumberDef(const TNumoraGeneratorNumberDef& def) {
    FNumberDefs.append(def);
    return static_cast<int>(FNumberDefs.size() - 1);
}

void TNumoraGenerator::Generate(TNumoraTest& test) {
    // A seeded test draws from a source of its own, the same on every run.
    TRandomSource own(MixedSeed(FSeed.value_or(0)));
    TRandomSource& source = FSeed ? own : SharedRandom();
    TNumoraExpression e;
    for (std::int32_t i = 0; i < FExpressionCount; ++i) {
        ClearExpression(e);
        if (!GenerateExpression(FNumberDefs, FTestType, source, e)) {
            FStatus = gsFailure;
            return;
        }
        test.Add(e);
    }
    FStatus = gsSuccess;
}
