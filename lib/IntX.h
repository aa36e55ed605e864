#pragma once
// Arbitrary-precision signed integer: exactly the operations the exercise engine needs.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <gmpxx.h>

class TIntX {
public:
    TIntX() = default;
    TIntX(std::int32_t value) : FValue(static_cast<signed long>(value)) {}

    // Parses with format detection: surrounding white space is ignored; an optional sign makes
    // the digits decimal; without a sign "$" or "0x"/"0X" introduce hexadecimal and a leading
    // "0" octal. Throws EConvertError for anything else.
    static TIntX Parse(QStringView text);
    static bool TryParse(QStringView text, TIntX& result);
    // Decimal only: an optional sign and the digits 0 to 9, white space around ignored; a
    // leading zero is just a zero ("010" is ten). Fails, leaving result alone, on anything else.
    static bool TryParseDecimal(QStringView text, TIntX& result);

    friend TIntX operator+(const TIntX& a, const TIntX& b) { return TIntX(a.FValue + b.FValue); }
    friend TIntX operator-(const TIntX& a, const TIntX& b) { return TIntX(a.FValue - b.FValue); }
    friend TIntX operator*(const TIntX& a, const TIntX& b) { return TIntX(a.FValue * b.FValue); }
    friend bool operator==(const TIntX& a, const TIntX& b) { return cmp(a.FValue, b.FValue) == 0; }
    friend bool operator!=(const TIntX& a, const TIntX& b) { return !(a == b); }

    // Decimal digits, a leading "-" for negative values, "0" for zero.
    QString ToString() const;

private:
    explicit TIntX(mpz_class value) : FValue(std::move(value)) {}
    mpz_class FValue;
};
