#include "TestRun.h"

bool TTestRun::Create(TTestType kind, const TTestParams& params) {
    if (FRunning)
        return false;
    FTest.Clear();
    TNumoraGenerator generator(kind);
    for (const TNumoraGeneratorNumberDef& def : params.NumberDefs())
        generator.AddNumberDef(def);
    generator.SetExpressionCount(params.ExpressionCount());
    generator.SetSeed(params.Seed);
    generator.Generate(FTest);
    FKind = kind;
    FParams = params;
    return generator.Status() == gsSuccess;
}

bool TTestRun::Begin() {
    if (FTest.Count() == 0)
        return false;
    FExpressionNo = 1;
    FRunning = true;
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
    // Every try ends the clock, and only a shown expression starts it: the time of an
    // expression runs from its showing to the answer that is taken, failed tries included.
    FClock.EndLog();
    TIntX value;
    if (!TIntX::TryParseDecimal(answer, value))
        return TAnswerOutcome::Invalid;
    FTest.SetUserResult(FExpressionNo - 1, value,
                        static_cast<std::int32_t>(FClock.ElapsedTimeMs()));
    if (FExpressionNo == FTest.Count()) {
        FRunning = false;
        return TAnswerOutcome::Finished;
    }
    ++FExpressionNo;
    FClock.StartLog();
    return TAnswerOutcome::Next;
}

bool TTestRun::Stop() {
    const bool wasRunning = FRunning;
    FRunning = false;
    FClock.EndLog();
    return wasRunning;
}

bool TTestRun::KeyTyped() {
    if (!FRunning || Expression().FirstKeyMs >= 0)
        return false;
    FTest.SetFirstKeyTime(FExpressionNo - 1, static_cast<std::int32_t>(FClock.RunningTimeMs()));
    return true;
}

void TTestRun::RestartClock() {
    FClock.StartLog();
    if (FRunning)
        FTest.SetFirstKeyTime(FExpressionNo - 1, -1);
}
