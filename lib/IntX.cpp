/*
 * Turns text into GMP integers after checking every digit itself, and prints them in decimal.
 * Parse wraps TryParse and throws EConvertError on failure. TryParseDecimal takes a stricter path
 * that allows only a sign and decimal digits. Arithmetic and comparison go straight to mpz_class.
 */
#include "IntX.h"

#include "Exceptions.h"

namespace {

int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // 99 is at least any base used, so the digit check rejects every other character.
    return 99;
}

// GMP's own parser accepts blanks between digits and other prefixes, so the digits are checked
// here and handed to it only in a form it reads the same way.
bool ParseImpl(QStringView text, mpz_class& out) {
    QStringView s = text.trimmed();
    bool negative = false;
    int base = 10;
    // A sign rules out the prefixes: "-0x10" fails on the "x", and "-010" is decimal ten, while
    // "010" without a sign is octal eight.
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    } else if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(u"0x") || s.startsWith(u"0X")) {
        base = 16;
        s = s.mid(2);
    } else if (s.startsWith(u'0')) {
        // "0" alone and "00" are zero: the leading zero introduces octal digits, perhaps none.
        base = 8;
        s = s.mid(1);
        if (s.isEmpty()) {
            out = 0;
            return true;
        }
    }
    // A bare prefix or sign, such as "$", "0x" or "+", has no digits and fails.
    if (s.isEmpty())
        return false;
    std::string digits;
    digits.reserve(static_cast<size_t>(s.size()));
    for (QChar c : s) {
        if (DigitValue(c) >= base)
            return false;
        // Every character that passed the check is ASCII, so narrowing it to char keeps it.
        digits.push_back(static_cast<char>(c.unicode()));
    }
    if (out.set_str(digits, base) != 0)
        return false;
    if (negative)
        out = -out;
    return true;
}

} // namespace

TIntX TIntX::Parse(QStringView text) {
    TIntX result;
    if (!TryParse(text, result))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

bool TIntX::TryParse(QStringView text, TIntX& result) {
    mpz_class v;
    if (!ParseImpl(text, v))
        return false;
    // result is assigned only after a full parse, so a failure leaves it unchanged.
    result.FValue = std::move(v);
    return true;
}

bool TIntX::TryParseDecimal(QStringView text, TIntX& result) {
    QStringView s = text.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty())
        return false;
    std::string digits;
    digits.reserve(static_cast<size_t>(s.size()));
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        digits.push_back(static_cast<char>(c.unicode()));
    }
    mpz_class v;
    if (v.set_str(digits, 10) != 0)
        return false;
    if (negative)
        v = -v;
    result.FValue = std::move(v);
    return true;
}

QString TIntX::ToString() const {
    return QString::fromLatin1(FValue.get_str(10));
}
