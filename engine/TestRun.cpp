#include "TestRun.h"

#include <algorithm>

bool TTestRun::Create(TTestType kind, const TTestParams& params) {
    if (FRunning)
        return false;
    FTest.Clear();
    TNumoraGenerator generator(kind);
    for (const TNumoraGeneratorNumberDef& def : params.NumberDefs())
        generator.AddNumberDef(def);
    generator.SetExpressionCount(params.TimeLimit > 0 ? TimedExpressionCount
                                                      : params.ExpressionCount());
    generator.SetSeed(params.Seed);
    generator.Generate(FTest);
    FKind = kind;
    FParams = params;
    return generator.Status() == gsSuccess;
}

bool TTestRun::CreateFrom(TTestType kind, const TTestParams& params,
                          const QList<TNumoraExpression>& expressions) {
    if (FRunning || expressions.isEmpty())
        return false;
    FTest.Clear();
    for (const TNumoraExpression& asked : expressions) {
        TNumoraExpression e = asked;
        e.UserResult = TIntX();
        e.TimeMs = 0;
        e.FirstKeyMs = -1;
        e.Answered = false;
        FTest.Add(e);
    }
    FKind = kind;
    FParams = params;
    return true;
}

bool TTestRun::Begin() {
    if (FTest.Count() == 0)
        return false;
    FExpressionNo = 1;
    FRunning = true;
    FHeld = false;
    FAnswered = false;
    FRanMs = 0;
    FBeganMs = PreciseTickCountMs();
    FTest.SetTimedMs(0);
    FStartedAt = QDateTime::currentDateTime();
    FClock.StartLog();
    return true;
}

TAnswerOutcome TTestRun::Answer(const QString& typed) {
    if (!FRunning)
        return TAnswerOutcome::Ignored;
    QString answer = typed.trimmed();
    answer.remove(u' ');
    if (answer.isEmpty())
        return TAnswerOutcome::Empty;
    // An answer typed after the limit is too late, however the window came to take it.
    if (EndIfTimeUp())
        return TAnswerOutcome::TimeUp;
    // Every try ends the clock, and only a shown expression starts it: the time of an
    // expression runs from its showing to the answer that is taken, failed tries included.
    FClock.EndLog();
    TIntX value;
    if (!TIntX::TryParseDecimal(answer, value))
        return TAnswerOutcome::Invalid;
    FTest.SetUserResult(FExpressionNo - 1, value,
                        static_cast<std::int32_t>(FClock.ElapsedTimeMs()));
    FAnswered = true;
    if (FExpressionNo == FTest.Count()) {
        FRanMs = PreciseTickCountMs() - FBeganMs;
        FRunning = false;
        CloseTimed();
        return TAnswerOutcome::Finished;
    }
    ++FExpressionNo;
    FClock.StartLog();
    return TAnswerOutcome::Next;
}

bool TTestRun::Stop() {
    const bool wasRunning = FRunning;
    if (wasRunning)
        FRanMs = PreciseTickCountMs() - FBeganMs;
    FRunning = false;
    FClock.EndLog();
    if (wasRunning)
        CloseTimed();
    return wasRunning;
}

void TTestRun::HoldClock() {
    if (FRunning)
        FHeld = true;
}

std::int64_t TTestRun::TimedMs() const {
    return FRunning ? PreciseTickCountMs() - FBeganMs : FRanMs;
}

std::int64_t TTestRun::RemainingMs() const {
    return std::max<std::int64_t>(0, TimeLimitMs() - TimedMs());
}

bool TTestRun::TimeUp() const {
    return FRunning && TimeLimitMs() > 0 && TimedMs() >= TimeLimitMs();
}

bool TTestRun::EndIfTimeUp() {
    if (!TimeUp())
        return false;
    FRunning = false;
    FClock.EndLog();
    // The test ran exactly its limit, however late the window noticed.
    FRanMs = TimeLimitMs();
    CloseTimed();
    return true;
}

void TTestRun::CloseTimed() {
    if (TimeLimitMs() <= 0)
        return;
    // Held, the next expression is chosen but was never seen.
    FTest.KeepFirst(FExpressionNo - (FHeld ? 1 : 0));
    FTest.SetTimedMs(std::min(FRanMs, TimeLimitMs()));
}

bool TTestRun::KeyTyped() {
    if (!FRunning || Expression().FirstKeyMs >= 0)
        return false;
    FTest.SetFirstKeyTime(FExpressionNo - 1, static_cast<std::int32_t>(FClock.RunningTimeMs()));
    return true;
}

void TTestRun::RestartClock() {
    FClock.StartLog();
    FHeld = false;
    // The first expression shown only now (the window was not on screen): the test begins now.
    if (FRunning && !FAnswered)
        FBeganMs = PreciseTickCountMs();
    if (FRunning)
        FTest.SetFirstKeyTime(FExpressionNo - 1, -1);
}
