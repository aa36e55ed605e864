/*
 * Supplies a millisecond clock that tests can replace through a function pointer, which the
 * stopwatch class reads when built, started and ended; also pads and formats millisecond counts as
 * seconds, or as minutes and seconds.
 */
#include "TimeLogger.h"

#include <chrono>

namespace {
TTickSource gTickSource = nullptr;
}

std::int64_t PreciseTickCountMs() {
    if (gTickSource)
        return gTickSource();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetPreciseTickSource(TTickSource source) {
    gTickSource = source;
}

TClassTimeLogger::TClassTimeLogger() {
    FStartTime = PreciseTickCountMs();
    FCreateTime = FStartTime;
    (void)FCreateTime;
}

QString PadLeft(const QString& text, int length, QChar padding) {
    if (text.size() >= length)
        return text;
    // A text already at or beyond the length comes back unchanged and is never cut.
    return QString(length - text.size(), padding) + text;
}

QString MsToSecStr(std::int32_t ms, std::uint8_t secDigits, std::uint8_t msDigits) {
    const std::int32_t s = ms / 1000;
    const std::int32_t r = ms % 1000;
    return PadLeft(QString::number(s), secDigits, u'0') + u'.' +
           PadLeft(QString::number(r), msDigits, u'0');
}

QString MsToTimeStr(std::int64_t ms, const QString& separator, const QString& minSuffix,
                    const QString& secSuffix, const QString& msSuffix) {
    // 61500 ms gives 1 minute with 1500 left, so 1 second and 500 ms; seconds pad to two digits,
    // milliseconds to three.
    const std::int64_t n = ms / 60000;
    const std::int64_t r = n > 0 ? ms - n * 60000 : ms;
    const std::int64_t s = r / 1000;
    const std::int64_t q = r - s * 1000;
    return QString::number(n) + minSuffix + separator + PadLeft(QString::number(s), 2, u'0') +
           secSuffix + u'.' + PadLeft(QString::number(q), 3, u'0') + msSuffix;
}
