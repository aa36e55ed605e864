// What the history reads back from its stored rows, on arbitrary input: the whole input as an
// expression text under every kind's rule and as a start time, and its bytes as operands, times
// and answers. A fact read from any text is one its rule can hold and reads back from the text
// the engine writes for it; the engine's own texts give the fact that was drawn and its
// calculation is the stored result; a start time reads back as the instant it was; and a
// fact's summary fed answer by answer is the fold of all its answers at once.
#include "EngineFixtures.h"
#include "History.h"
#include "Mastery.h"
#include "TestKind.h"
#include "TestParams.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iterator>

namespace {
// The engine draws its operands within these bounds (the generator takes the largest 32-bit
// value for a failed draw).
bool FitsOperand(qint64 v) {
    return v >= TTestParams::OperandMin && v <= TTestParams::OperandMax;
}

TMasterySetup SetupOf(const TKindRow& r) {
    TMasterySetup s;
    s.Kind = QLatin1StringView(KindOf(r.Kind).FileWord);
    s.Rule = r.Rule;
    return s;
}

// A big integer holds any 64-bit value, though it is made from 32 bits only.
TIntX Big(qint64 v) {
    return TIntX::Parse(QString::number(v));
}

// The value the fact's calculation gives, for its expression's stored result.
TIntX ValueOf(const TFact& f) {
    switch (f.Op) {
    case TFactOp::Plus:
        return Big(f.A) + Big(f.B);
    case TFactOp::Minus:
        return Big(f.A) - Big(f.B);
    case TFactOp::Times:
        return Big(f.A) * Big(f.B);
    case TFactOp::Divide:
        return Big(f.A); // the quotient
    }
    std::abort();
}

// A fact the rule can hold: its operator, unordered operands smaller first, a divisor that
// divides.
void CheckFact(TFactRule rule, const TFact& f) {
    const bool ordered = f.A <= f.B;
    switch (rule) {
    case TFactRule::Addition:
        if (f.Op != TFactOp::Plus || !ordered)
            std::abort();
        break;
    case TFactRule::Subtraction:
        if (f.Op != TFactOp::Minus)
            std::abort();
        break;
    case TFactRule::Multiplication:
        if (f.Op != TFactOp::Times || !ordered)
            std::abort();
        break;
    case TFactRule::AdditionSubtraction:
        if (!(f.Op == TFactOp::Minus || (f.Op == TFactOp::Plus && ordered)))
            std::abort();
        break;
    case TFactRule::Division: {
        qint64 dividend = 0;
        if (f.Op != TFactOp::Divide || f.B == 0 || __builtin_mul_overflow(f.A, f.B, &dividend))
            std::abort();
        break;
    }
    case TFactRule::None:
        std::abort();
    }
}

// The engine's text of a pair drawn as the fact's operands must give the fact.
void CheckDrawn(const TKindRow& r, qint64 first, qint64 second, bool minus) {
    const TMasterySetup setup = SetupOf(r);
    const TFact drawn = FactOfDraw(r.Rule, first, second, minus);
    const std::optional<TNumoraExpression> e =
        ExpressionOfCell(setup, {first, second, minus, drawn});
    if (!e) {
        // Only a division by nothing cannot be drawn.
        if (!(r.Rule == TFactRule::Division && second == 0))
            std::abort();
        return;
    }
    const std::optional<TFact> read = FactOfText(r.Rule, e->Expression);
    if (!read || *read != drawn || ValueOf(*read) != e->ValidResult)
        std::abort();
}

void CheckText(const QString& text) {
    if (FactOfText(TFactRule::None, text))
        std::abort();
    for (const TKindRow& r : kKinds) {
        const std::optional<TFact> f = FactOfText(r.Rule, text);
        if (!f)
            continue;
        CheckFact(r.Rule, *f);
        if (!FitsOperand(f->A) || !FitsOperand(f->B))
            continue;
        // A plus of the mixed kind is drawn only with a second operand of 0 or more.
        if (r.Rule == TFactRule::AdditionSubtraction && f->Op == TFactOp::Plus && f->B < 0)
            continue;
        CheckDrawn(r, f->A, f->B, f->Op == TFactOp::Minus);
    }
}

void CheckTimeText(const QDateTime& t) {
    const QString text = HistoryTimeText(t);
    const QDateTime back = HistoryTimeFromText(text);
    if (!back.isValid() || back != t || back.offsetFromUtc() != t.offsetFromUtc() ||
        HistoryTimeText(back) != text)
        std::abort();
}

bool Fast(const TFactAnswer& a, qint64 fluencyMs) {
    const std::optional<qint64> ms = a.JudgedMs();
    return a.Right && ms && *ms <= fluencyMs;
}

// What the summary of a fact says of its answers, oldest first.
void CheckStatus(const TFactStatus& s, const QList<TFactAnswer>& answers, qint64 fluencyMs) {
    const TFactAnswer& last = answers.constLast();
    const TFactAnswer* previous = answers.size() > 1 ? &answers.at(answers.size() - 2) : nullptr;
    const bool weak = !last.Right || (previous && !previous->Right);
    if (s.State == TFactState::New || (s.State == TFactState::Weak) != weak)
        std::abort();
    if (s.State == TFactState::Mastered) {
        if (s.ReviewStage < 0 || s.ReviewStage >= int(ReviewDays.size()) || !s.Due.isValid() ||
            !previous || !Fast(last, fluencyMs) || !Fast(*previous, fluencyMs))
            std::abort();
    } else if (s.ReviewStage != -1 || !s.Due.isNull()) {
        std::abort();
    }
}

void CheckFolds(FuzzedDataProvider& in) {
    const qint64 fluencyMs = in.ConsumeBool() ? in.ConsumeIntegralInRange<qint64>(0, 10000)
                                              : in.ConsumeIntegral<qint64>();
    if (FactStatusOf({}, fluencyMs) != TFactStatus{})
        std::abort();
    qint64 ms = in.ConsumeIntegralInRange<qint64>(0, qint64(4102444800000)); // to 2100
    TFactRecord all;
    TFactRecord recent;
    const int count = in.ConsumeIntegralInRange(0, 16);
    for (int i = 0; i < count; ++i) {
        // Answers come in time order, each in the offset of its own test.
        ms += in.ConsumeIntegralInRange<qint64>(0, qint64(4) * 24 * 3600 * 1000);
        TFactAnswer a;
        a.When = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC,
                                                in.ConsumeIntegralInRange(-48, 56) * 15 * 60);
        a.Answered = in.ConsumeBool();
        a.Right = a.Answered && in.ConsumeBool();
        if (a.Answered) {
            a.TimeMs = in.ConsumeIntegral<qint64>();
            if (in.ConsumeBool())
                a.FirstKeyMs = in.ConsumeIntegralInRange<qint64>(-10, 20000);
            a.UserResult = QString::fromStdString(in.ConsumeRandomLengthString(24));
        }
        const TFactStatus before = all.Status;
        FeedFact(all, a, fluencyMs);
        FeedFact(recent, a, fluencyMs, RecentFactAnswers);
        CheckStatus(all.Status, all.Answers, fluencyMs);
        const TFactStatus& s = all.Status;
        if (s.State == TFactState::Mastered) {
            // Reviews only move on while it stays mastered; it is first mastered on a day of
            // its own.
            if (before.State == TFactState::Mastered) {
                if (s.ReviewStage < before.ReviewStage || s.Due < before.Due)
                    std::abort();
            } else if (s.ReviewStage != 0 ||
                       all.Answers.at(all.Answers.size() - 2).When.date() == a.When.date()) {
                std::abort();
            }
        }
        // The newest answers alone say as much as all of them.
        if (recent.Status != s || recent.Answers != all.Answers.mid(std::max<qsizetype>(
                                                        0, all.Answers.size() - RecentFactAnswers)))
            std::abort();
    }
    if (FactStatusOf(all.Answers, fluencyMs) != all.Status)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Stored texts are short; a long one only makes every parse slower.
    if (size > 1024)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckText(text);
    const QDateTime parsed = HistoryTimeFromText(text);
    if (parsed.isValid())
        CheckTimeText(parsed);

    FuzzedDataProvider in(data, size);
    const qint64 first =
        in.ConsumeIntegralInRange(TTestParams::OperandMin, TTestParams::OperandMax);
    const qint64 second =
        in.ConsumeIntegralInRange(TTestParams::OperandMin, TTestParams::OperandMax);
    // One kind a run: the fuzzer picks it.
    const TKindRow& r = kKinds[in.ConsumeIntegralInRange<size_t>(0, std::size(kKinds) - 1)];
    CheckDrawn(r, first, second, r.Rule == TFactRule::AdditionSubtraction && in.ConsumeBool());
    // A start time as the program writes it: years it can be used in, offsets of whole
    // minutes as time zones have them.
    const qint64 ms = in.ConsumeIntegralInRange<qint64>(0, qint64(253370764800000)); // 9998
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        CheckTimeText(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        break;
    case 1:
        CheckTimeText(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime));
        break;
    default:
        CheckTimeText(QDateTime::fromMSecsSinceEpoch(
            ms, Qt::OffsetFromUTC, in.ConsumeIntegralInRange(-16 * 60, 16 * 60) * 60));
        break;
    }
    CheckFolds(in);
    return 0;
}
