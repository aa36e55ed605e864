/*
 * Holds the number-formatting helpers used for expressions and reports, together with the test's
 * checked access to its expression list. Digit grouping works on decimal text, so values of any
 * width get separators. Each indexed member calls CheckIndex before it touches FExpressions. A
 * verdict comes only from an answered expression's two results. The score and the HTML report both
 * come from ResultOfTest.
 */
#include "Test.h"

#include "Exceptions.h"
#include "TestResult.h"
#include "TimeLogger.h"

#include <QDateTime>
#include <QLocale>

void ClearExpression(TNumoraExpression& e) {
    e = TNumoraExpression();
}

QString IntToStrGrouped64(std::int64_t value, QChar separator) {
    // Work on the magnitude as unsigned so that the most negative value has one too.
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    const QString digits = QString::number(magnitude);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative)
        out += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit whose count of following digits is a multiple of 3:
        // for "1234567" it goes before positions 1 and 4, giving "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString IntToStrGrouped(std::int32_t value, QChar separator) {
    return IntToStrGrouped64(value, separator);
}

QString InsertNumSeparators(const QString& number, const QString& separator, int groupLength,
                            int maxSeparators) {
    // The locale's decimal point is tried before '.', and only the text before that point is
    // grouped; without a point the whole text is grouped.
    qsizetype end = number.indexOf(QLocale().decimalPoint());
    if (end < 0)
        end = number.indexOf(u'.');
    if (end < 0)
        end = number.size();
    QString intPart = number.left(end);
    const QString rest = number.mid(end);
    if (groupLength > 0) {
        int inserted = 0;
        // Inserting from the right keeps the earlier positions valid. For "-123456" with groups of
        // 3, insertion happens at positions 4 and then 1, giving "- 123 456".
        for (qsizetype pos = intPart.size() - groupLength; pos >= 0 && inserted < maxSeparators;
             pos -= groupLength, ++inserted)
            intPart.insert(pos, separator);
    }
    // A group that ends exactly at the front leaves a separator at the start or just after the
    // minus sign; both are dropped, so "- 123 456" becomes "-123 456".
    if (!separator.isEmpty()) {
        if (intPart.startsWith(separator))
            intPart.remove(0, separator.size());
        if (intPart.startsWith(u'-') && QStringView(intPart).mid(1).startsWith(separator))
            intPart.remove(1, separator.size());
    }
    return intPart + rest;
}

double PercentOf(double a, double b) {
    // A zero base gives 0 instead of dividing.
    if (b == 0)
        return 0;
    return a * 100 / b;
}

QString FormatPercent(float value) {
    return QLocale().toString(static_cast<double>(value), 'f', 1) + u'%';
}

void TNumoraTest::CheckIndex(int index) const {
    // Every indexed member calls this first, so an index outside 0 .. Count() - 1 throws before
    // any access.
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

const TNumoraExpression& TNumoraTest::Expressions(int index) const {
    CheckIndex(index);
    return FExpressions.at(index);
}

void TNumoraTest::SetUserResult(int index, const TIntX& value, std::int32_t timeMs) {
    CheckIndex(index);
    TNumoraExpression e = FExpressions.at(index);
    e.UserResult = value;
    e.TimeMs = timeMs;
    // Verdict compares results only for expressions marked answered.
    e.Answered = true;
    FExpressions[index] = e;
}

void TNumoraTest::SetFirstKeyTime(int index, std::int32_t firstKeyMs) {
    CheckIndex(index);
    FExpressions[index].FirstKeyMs = firstKeyMs;
}

TNumoraVerdict TNumoraTest::Verdict(const TNumoraExpression& e) {
    if (!e.Answered)
        return TNumoraVerdict::NotAnswered;
    return e.ValidResult == e.UserResult ? TNumoraVerdict::Right : TNumoraVerdict::Wrong;
}

TNumoraScore TNumoraTest::Score() const {
    return ResultOfTest(*this).Score;
}

void TNumoraTest::KeepFirst(int count) {
    // A negative count, or one at or beyond Count(), leaves the list as it is.
    if (count >= 0 && count < Count())
        FExpressions.remove(count, Count() - count);
}

QString ReportDateTimeText(const QDateTime& when, const QLocale& locale) {
    // The long time format is the one with seconds; drop its zone letters (outside quotes)
    // and the blank they leave behind.
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (QChar c : longFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (c == u't' && !quoted)
            continue;
        // Leading spaces, and a space after another space (left where zone letters were dropped),
        // are skipped.
        if (c.isSpace() && (format.isEmpty() || format.back().isSpace()))
            continue;
        format += c;
    }
    // A zone written in brackets leaves the brackets empty.
    format.remove(QStringLiteral("()"));
    format.remove(QStringLiteral("[]"));
    format = format.trimmed();
    // A format left without a seconds field falls back to a fixed 24-hour form.
    if (!format.contains(u's'))
        format = QStringLiteral("HH:mm:ss");
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), format);
}

QString ValidResultStr(const TNumoraExpression& e) {
    return InsertNumSeparators(e.ValidResult.ToString(), QStringLiteral(" "), 3, 1024);
}

QString UserResultStr(const TNumoraExpression& e) {
    // An unanswered expression shows empty text rather than a number.
    if (!e.Answered)
        return QString();
    return InsertNumSeparators(e.UserResult.ToString(), QStringLiteral(" "), 3, 1024);
}

QString TNumoraTest::GetHtmlReport() const {
    return HtmlReport(ResultOfTest(*this));
}
