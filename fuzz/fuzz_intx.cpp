// The big-integer parses on arbitrary text: a text that parses gives the value its digits spell
// in its base (the decimal parse: always base ten), worked out digit by digit with the
// integer's own arithmetic, and the decimal text of every value parses back to the same value.
#include "IntX.h"

#include <QRegularExpression>
#include <cstdlib>

namespace {
// Sign, base prefix and digits as the parse reads them: a sign makes the digits decimal;
// without one "$" or "0x" means hexadecimal and a leading "0" octal. The decimal parse knows
// no prefixes.
std::optional<TIntX> Spelled(QStringView text, bool decimalOnly) {
    static const QRegularExpression form(
        QStringLiteral("\\A([+-]?)(\\$|0[xX]|0)?([0-9a-zA-Z]*)\\z"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const bool sign = m.capturedLength(1) > 0;
    QString prefix = m.captured(2);
    QString digits = m.captured(3);
    if ((sign || decimalOnly) && !prefix.isEmpty()) {
        // Decimal digits only: the prefix's "0" is one, "$" and "x" are none.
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
    for (const bool decimalOnly : {false, true}) {
        TIntX parsed;
        const bool ok =
            decimalOnly ? TIntX::TryParseDecimal(text, parsed) : TIntX::TryParse(text, parsed);
        const std::optional<TIntX> expected = Spelled(text, decimalOnly);
        if (ok != expected.has_value())
            std::abort();
        if (!ok)
            continue;
        if (parsed != *expected)
            std::abort();
        TIntX again;
        if (!TIntX::TryParse(parsed.ToString(), again) || again != parsed)
            std::abort();
    }
    return 0;
}
