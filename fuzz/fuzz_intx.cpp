// The big-integer parse on arbitrary text: a text that parses gives the value its digits spell
// in its base, worked out digit by digit with the integer's own arithmetic, and the decimal
// text of every value parses back to the same value.
#include "IntX.h"

#include <QRegularExpression>
#include <cstdlib>

namespace {
// Sign, base prefix and digits as the parse reads them: a sign makes the digits decimal;
// without one "$" or "0x" means hexadecimal and a leading "0" octal.
std::optional<TIntX> Spelled(QStringView text) {
    static const QRegularExpression form(
        QStringLiteral("\\A([+-]?)(\\$|0[xX]|0)?([0-9a-zA-Z]*)\\z"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const bool sign = m.capturedLength(1) > 0;
    QString prefix = m.captured(2);
    QString digits = m.captured(3);
    if (sign && !prefix.isEmpty()) {
        // After a sign every character is a decimal digit, the prefix's "0" included.
        if (prefix != u"0")
            return std::nullopt;
        digits.prepend(u'0');
        prefix.clear();
    }
    const int base = prefix.isEmpty() ? 10 : prefix == u"0" ? 8 : 16;
    if (digits.isEmpty() && base != 8)
        return std::nullopt;
    TIntX value(0);
    for (QChar c : digits) {
        const char16_t u = c.toLower().unicode();
        const int d = u <= u'9' ? u - u'0' : u - u'a' + 10;
        if (d >= base)
            return std::nullopt;
        value = value * TIntX(base) + TIntX(d);
    }
    return m.captured(1) == u"-" ? TIntX(0) - value : value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Long inputs make the digit-by-digit reference quadratic; real answers are short.
    if (size > 512)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TIntX parsed;
    const bool ok = TIntX::TryParse(text, parsed);
    const std::optional<TIntX> expected = Spelled(text);
    if (ok != expected.has_value())
        std::abort();
    if (!ok)
        return 0;
    if (parsed != *expected)
        std::abort();
    TIntX again;
    if (!TIntX::TryParse(parsed.ToString(), again) || again != parsed)
        std::abort();
    return 0;
}
