// The integer spin box's text reader on arbitrary text: whatever the box holds reads as the
// integer it spells (decimal, or hexadecimal after "$" or "0x", blanks between digit groups
// ignored), clamped to the range, or, for text that spells none, as the last valid value; the
// box then shows what was read. Every value written reads back as itself, clamped.
#include "ZQFlatSpinEditUnit.h"

#include <QApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
const qint32 kMin = -1000;
const qint32 kMax = 1000;
const qint32 kLastValid = 7;

// What the text spells, worked out on its own: std::nullopt for no 32-bit integer.
std::optional<qint32> Spelled(const QString& text) {
    static const QRegularExpression form(QStringLiteral("\\A([+-]?)(\\$|0[xX])?([0-9a-fA-F]+)\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hex = m.capturedLength(2) > 0;
    const QString digits = m.captured(3);
    qint64 magnitude = 0;
    for (QChar c : digits) {
        const int d = c.isDigit() ? c.unicode() - u'0' : c.toLower().unicode() - u'a' + 10;
        if (!hex && d > 9)
            return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + d;
        if (magnitude > qint64(1) << 32)
            return std::nullopt;
    }
    const qint64 value = m.captured(1) == u"-" ? -magnitude : magnitude;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The box is a widget; Qt's own command-line options must not eat the fuzzer's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_spinedit";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TZQFlatIntegerSpinEdit box;
    box.SetMinValue(kMin);
    box.SetMaxValue(kMax);
    box.SetValue(kLastValid);
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    box.setText(typed);

    const QString held = box.text();
    QString plain = held;
    plain.remove(TZQFlatIntegerSpinEdit::Separator);
    const std::optional<qint32> spelled = Spelled(plain);
    const qint32 read = box.Value();
    if (read != (spelled ? qBound(kMin, *spelled, kMax) : kLastValid))
        std::abort();
    // A valid value in the range keeps its text as typed; anything else shows what was read.
    if (spelled && *spelled == read) {
        if (box.text() != held)
            std::abort();
    } else if (box.text() != TZQFlatIntegerSpinEdit::FormatValue(read)) {
        std::abort();
    }

    // Written, any value reads back clamped, and its text is grouped in threes.
    const qint32 written =
        qint32(std::clamp(qint64(read) * 997, qint64(std::numeric_limits<qint32>::min()),
                          qint64(std::numeric_limits<qint32>::max())));
    box.SetValue(written);
    const qint32 clamped = qBound(kMin, written, kMax);
    if (box.Value() != clamped)
        std::abort();
    if (TZQFlatIntegerSpinEdit::ParseValue(QString(box.text()).remove(u' ')) != clamped)
        std::abort();
    static const QRegularExpression grouped(QStringLiteral("\\A-?[0-9]{1,3}( [0-9]{3})*\\z"));
    if (!grouped.match(box.text()).hasMatch())
        std::abort();
    return 0;
}
