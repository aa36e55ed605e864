#pragma once
// Millisecond stopwatch and the texts with which times are shown.

#include <QString>
#include <cstdint>

// Current time of the program's millisecond clock; only differences mean anything.
std::int64_t PreciseTickCountMs();

// Replaces the clock (nullptr restores the steady clock); lets tests drive the stopwatch.
using TTickSource = std::int64_t (*)();
void SetPreciseTickSource(TTickSource source);

class TClassTimeLogger {
public:
    TClassTimeLogger();

    void StartLog() { FStartTime = PreciseTickCountMs(); }
    void EndLog() { FEndTime = PreciseTickCountMs(); }
    // Reads no clock: the span between the last StartLog and the last EndLog.
    std::int64_t ElapsedTimeMs() const { return FEndTime - FStartTime; }
    // The span from the last StartLog to now, leaving the end as it is.
    std::int64_t RunningTimeMs() const { return PreciseTickCountMs() - FStartTime; }

private:
    std::int64_t FStartTime = 0;
    std::int64_t FEndTime = 0;
    std::int64_t FCreateTime = 0;
};

QString PadLeft(const QString& text, int length, QChar padding);
// 4207 with (0, 3) gives "4.207".
QString MsToSecStr(std::int32_t ms, std::uint8_t secDigits, std::uint8_t msDigits);
// 185002 with (" ", "m", "", "s") gives "3m 05.002s"; minutes are never carried into hours.
QString MsToTimeStr(std::int64_t ms, const QString& separator, const QString& minSuffix,
                    const QString& secSuffix, const QString& msSuffix);
