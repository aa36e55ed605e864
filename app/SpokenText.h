#pragma once
// Texts as a screen reader should speak them.

#include <QString>

#include <cstdint>

// The words for the signs of an expression, in the language in force.
struct TSpokenWords {
    QString Plus = QStringLiteral("plus");
    QString Minus = QStringLiteral("minus");
    QString Times = QStringLiteral("times");
    QString DividedBy = QStringLiteral("divided by");
};

// An expression as words: "12 * (-5)" is "12 times minus 5", "10 000 + 3" is "10000 plus 3"
// (a grouped number would be read digit group by digit group). Brackets are dropped; a sign
// before a digit is read as minus.
QString SpokenExpression(const QString& expression, const TSpokenWords& words);

// The words of the language in force.
TSpokenWords SpokenWordsOfLanguage();
// A time in milliseconds as seconds with their unit: "1.234 seconds".
QString SpokenSeconds(std::int64_t ms);
