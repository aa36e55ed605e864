#include "SpokenText.h"

#include "AppStrings.h"
#include "TestKind.h"
#include "TimeLogger.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace {
// Three digits, and no fourth, after the blank at pos: a digit group of the same number.
bool GroupFollows(const QString& text, qsizetype pos) {
    if (pos + 3 >= text.size())
        return false;
    for (qsizetype k = pos + 1; k <= pos + 3; ++k)
        if (!text.at(k).isDigit())
            return false;
    return pos + 4 == text.size() || !text.at(pos + 4).isDigit();
}
} // namespace

QString SpokenExpression(const QString& expression, const TSpokenWords& words) {
    QStringList out;
    const qsizetype n = expression.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = expression.at(i);
        if (c.isDigit()) {
            // Digits, and groups of three after a single blank, make one number.
            QString number;
            while (i < n) {
                if (expression.at(i).isDigit()) {
                    number += expression.at(i++);
                } else if (expression.at(i) == u' ' && GroupFollows(expression, i)) {
                    ++i;
                } else {
                    break;
                }
            }
            out.append(number);
            continue;
        }
        ++i;
        if (c.isSpace() || c == u'(' || c == u')')
            continue;
        // The signs the generator writes; also the typographic minus and times.
        if (c == OperatorGlyph('+'))
            out.append(words.Plus);
        else if (c == OperatorGlyph('-') || c == QChar(0x2212))
            out.append(words.Minus);
        else if (c == OperatorGlyph('*') || c == QChar(0x00D7))
            out.append(words.Times);
        else if (c == OperatorGlyph('/'))
            out.append(words.DividedBy);
        else
            out.append(QString(c));
    }
    return out.join(u' ');
}

TSpokenWords SpokenWordsOfLanguage() {
    return {LangText("SpokenPlus", "plus"), LangText("SpokenMinus", "minus"),
            LangText("SpokenTimes", "times"), LangText("SpokenDividedBy", "divided by")};
}

QString SpokenSeconds(std::int64_t ms) {
    // Whole seconds past the 32 bits of the formatter are no time a test takes.
    const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, INT32_MAX));
    return RegisteredText(QLatin1StringView("AccSeconds"), {MsToSecStr(clamped, 0, 3)});
}
