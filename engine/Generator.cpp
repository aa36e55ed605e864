#include "Generator.h"

#include "RandomInt.h"
#include "TestKind.h"

#include <limits>

namespace {
constexpr std::int32_t kDrawFailed = std::numeric_limits<std::int32_t>::max();
}

bool GenerateExpression(const QList<TNumoraGeneratorNumberDef>& numberDefs, TTestType testType,
                        TNumoraExpression& e) {
    const char kindOperator = KindOf(testType).Operator;
    ClearExpression(e);
    e.ValidResult = kindOperator == '*' ? 1 : 0;
    const QChar blank = u' ';
    // Operands are negated as 64-bit values: the most negative 32-bit operand has no 32-bit
    // opposite.
    auto g = [blank](std::int64_t v) -> QString { return IntToStrGrouped64(v, blank); };
    auto plusTerm = [&g](std::int64_t n) -> QString {
        return n >= 0 ? QString(QStringLiteral(" + ") + g(n))
                      : QString(QStringLiteral(" - ") + g(-n));
    };
    auto minusTerm = [&g](std::int64_t n) -> QString {
        return n >= 0 ? QString(QStringLiteral(" - ") + g(n))
                      : QString(QStringLiteral(" - (") + g(n) + u')');
    };
    auto timesTerm = [&g](std::int64_t n) -> QString {
        return n >= 0 ? QString(QStringLiteral(" * ") + g(n))
                      : QString(QStringLiteral(" * (") + g(n) + u')');
    };
    bool first = true;
    for (qsizetype p = 0; p < numberDefs.size(); ++p) {
        const TNumoraGeneratorNumberDef& def = numberDefs.at(p);
        if (!def.Active)
            continue;
        const std::int32_t n = RandomInt(def.Min, def.Max, kDrawFailed, false, 20);
        if (n == kDrawFailed)
            return false;
        const TIntX bn(n);
        // The mixed kind draws the operator of every operand, the first included, after the
        // operand's own draw.
        const char op =
            kindOperator ? kindOperator : (RandomInt(1, 2, -1, false, 20) == 1 ? '+' : '-');
        if (first) {
            e.Expression += g(n);
            e.ValidResult = bn;
        } else if (op == '+') {
            e.Expression += plusTerm(n);
            e.ValidResult = e.ValidResult + bn;
        } else if (op == '-') {
            e.Expression += minusTerm(n);
            e.ValidResult = e.ValidResult - bn;
        } else {
            e.Expression += timesTerm(n);
            e.ValidResult = e.ValidResult * bn;
        }
        first = false;
        if (p < 6) {
            TNumoraTestDisplayNumber& d = e.Numbers[static_cast<size_t>(p)];
            d.Used = true;
            d.NumberStr = g(n);
            d.ExtraStr.clear();
            d.SignStr = QChar::fromLatin1(op);
        }
    }
    return true;
}

int TNumoraGenerator::AddNumberDef(const TNumoraGeneratorNumberDef& def) {
    FNumberDefs.append(def);
    return static_cast<int>(FNumberDefs.size() - 1);
}

void TNumoraGenerator::Generate(TNumoraTest& test) {
    TNumoraExpression e;
    for (std::int32_t i = 0; i < FExpressionCount; ++i) {
        ClearExpression(e);
        if (!GenerateExpression(FNumberDefs, FTestType, e)) {
            FStatus = gsFailure;
            return;
        }
        test.Add(e);
    }
    FStatus = gsSuccess;
}
