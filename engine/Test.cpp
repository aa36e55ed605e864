#include "Test.h"

#include "Exceptions.h"
#include "TimeLogger.h"

#include <QDateTime>
#include <QLocale>

void ClearExpression(TNumoraExpression& e) {
    e.Expression.clear();
    e.ReservedText.clear();
    e.ValidResult = 0;
    e.UserResult = 0;
    e.TimeMs = 0;
    e.FirstKeyMs = -1;
    e.Answered = false;
    for (TNumoraTestDisplayNumber& n : e.Numbers) {
        n.Used = false;
        n.NumberStr.clear();
        n.ExtraStr.clear();
        n.SignStr.clear();
    }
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
    qsizetype end = number.indexOf(QLocale().decimalPoint());
    if (end < 0)
        end = number.indexOf(u'.');
    if (end < 0)
        end = number.size();
    QString intPart = number.left(end);
    const QString rest = number.mid(end);
    if (groupLength > 0) {
        int inserted = 0;
        for (qsizetype pos = intPart.size() - groupLength; pos >= 0 && inserted < maxSeparators;
             pos -= groupLength, ++inserted)
            intPart.insert(pos, separator);
    }
    if (!separator.isEmpty()) {
        if (intPart.startsWith(separator))
            intPart.remove(0, separator.size());
        if (intPart.startsWith(u'-') && QStringView(intPart).mid(1).startsWith(separator))
            intPart.remove(1, separator.size());
    }
    return intPart + rest;
}

double PercentOf(double a, double b) {
    if (b == 0)
        return 0;
    return a * 100 / b;
}

QString FormatPercent(float value) {
    return QLocale().toString(static_cast<double>(value), 'f', 1) + u'%';
}

void TNumoraTest::CheckIndex(int index) const {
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
    TNumoraScore s;
    s.Count = Count();
    for (const TNumoraExpression& e : FExpressions) {
        switch (Verdict(e)) {
        case TNumoraVerdict::Right:
            ++s.Right;
            break;
        case TNumoraVerdict::Wrong:
            ++s.Wrong;
            break;
        case TNumoraVerdict::NotAnswered:
            ++s.NotAnswered;
            break;
        }
        s.TotalMs += e.TimeMs;
    }
    s.RightShare = static_cast<float>(PercentOf(s.Right, s.Count));
    s.WrongShare = static_cast<float>(PercentOf(s.Wrong, s.Count));
    s.NotAnsweredShare = static_cast<float>(PercentOf(s.NotAnswered, s.Count));
    // A timed test took the whole of its time, the expression open at its end included.
    if (FTimedMs > 0) {
        s.RightPerMinute = s.Right * 60000.0 / double(FTimedMs);
        s.TotalMs = FTimedMs;
    }
    return s;
}

void TNumoraTest::KeepFirst(int count) {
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
        if (c.isSpace() && (format.isEmpty() || format.back().isSpace()))
            continue;
        format += c;
    }
    // A zone written in brackets leaves the brackets empty.
    format.remove(QStringLiteral("()"));
    format.remove(QStringLiteral("[]"));
    format = format.trimmed();
    if (!format.contains(u's'))
        format = QStringLiteral("HH:mm:ss");
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), format);
}

QString ValidResultStr(const TNumoraExpression& e) {
    return InsertNumSeparators(e.ValidResult.ToString(), QStringLiteral(" "), 3, 1024);
}

QString UserResultStr(const TNumoraExpression& e) {
    if (!e.Answered)
        return QString();
    return InsertNumSeparators(e.UserResult.ToString(), QStringLiteral(" "), 3, 1024);
}

QString TNumoraTest::GetHtmlReport() const {
    static const char* const head[] = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<title>Numroa Test Result</title>",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">",
        "<style>",
        "body { font-family: \"Open Sans\", \"Segoe UI\", sans-serif; font-size: 11pt; margin: "
        "14px; }",
        "#div_main { padding: 10px; margin: auto; text-align: center;}",
        "h1 { font-size: 16pt; }",
        "h2 { font-size: 14pt; margin-bottom: 4px; }",
        "table, th, td { border: 1px solid #cdcdcd; border-collapse: collapse; margin:auto; }",
        "th { font-size: 10pt; background-color: #eeeeee; padding: 4px; }",
        "tr:hover td { background-color: #FFFCE1 !important; }",
        "td { padding: 2px; padding-left: 4px; padding-right: 4px; text-align: center; "
        "font-size: 10pt; }",
        ".td_no { font-size: 8pt; text-align: center; }",
        ".td_e { font-family: monospace; text-align: center; font-weight: bold; background: "
        "#EEEEEE; }",
        ".td_v { font-family: monospace; text-align: center; }",
        ".td_good { background: #CBEFDA; }",
        ".td_wrong { background: #F7D2D2; color: #A80000; }",
        ".td_none { background: #E4E4E4; color: #6A6A6A; }",
        "</style>",
        "</head>",
        "<body>",
        "<div id=\"div_main\">",
        "<h1>Numora Test Result</h1>",
        "<table>",
        "<th>No</th><th>Expression</th><th>Valid result</th><th>User result</th><th>Correct</"
        "th><th>Time [s]</th>",
    };
    const QString crlf = QStringLiteral("\r\n");
    const QChar blank = u' ';
    QString html;
    html.reserve(2048 + Count() * 320);
    for (const char* line : head)
        html += QLatin1StringView(line) + crlf;

    for (int i = 0; i < Count(); ++i) {
        const TNumoraExpression& e = FExpressions.at(i);
        html += QStringLiteral("<tr>") + crlf;
        html += QStringLiteral("  <td class=\"td_no\">") + IntToStrGrouped(i + 1, blank) +
                QStringLiteral("</td>") + crlf;
        html +=
            QStringLiteral("  <td class=\"td_e\">") + e.Expression + QStringLiteral("</td>") + crlf;
        html += QStringLiteral("  <td class=\"td_v\">") + ValidResultStr(e) +
                QStringLiteral("</td>") + crlf;
        html += QStringLiteral("  <td class=\"td_v\">") + UserResultStr(e) +
                QStringLiteral("</td>") + crlf;
        switch (Verdict(e)) {
        case TNumoraVerdict::Right:
            html += QStringLiteral("  <td class=\"td_good\">Yes</td>");
            break;
        case TNumoraVerdict::Wrong:
            html += QStringLiteral("  <td class=\"td_wrong\">No</td>");
            break;
        case TNumoraVerdict::NotAnswered:
            html += QStringLiteral("  <td class=\"td_none\">\u2013</td>");
            break;
        }
        html += crlf;
        html += QStringLiteral("  <td class=\"td_v\">") +
                (e.Answered ? MsToSecStr(e.TimeMs, 0, 3) : QString()) + QStringLiteral("</td>") +
                crlf;
        html += QStringLiteral("</tr>") + crlf;
    }

    const TNumoraScore score = Score();
    // The page has always summed its times in 32 bits; wrap, do not trap.
    const auto totalMs = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(score.TotalMs)));
    const QString nowText = ReportDateTimeText(QDateTime::currentDateTime(), QLocale());
    auto countAndShare = [&](int n, float share) -> QString {
        return IntToStrGrouped(n, blank) + QStringLiteral(" (") + FormatPercent(share) +
               QStringLiteral(")</td></tr>") + crlf;
    };

    html += QStringLiteral("</table>") + crlf;
    html += QStringLiteral("<div style=\"margin-top: 20px;\">") + crlf;
    html += QStringLiteral("<table>") + crlf;
    html += QStringLiteral("<tr><td>All reults</td><td>") + IntToStrGrouped(Count(), blank) +
            QStringLiteral("</td></tr>") + crlf;
    html += QStringLiteral("<tr><td>Valid results</td><td>") +
            countAndShare(score.Right, score.RightShare);
    html += QStringLiteral("<tr><td>Wrong results</td><td>") +
            countAndShare(score.Wrong, score.WrongShare);
    if (score.NotAnswered > 0)
        html += QStringLiteral("<tr><td>Not answered</td><td>") +
                countAndShare(score.NotAnswered, score.NotAnsweredShare);
    if (score.RightPerMinute)
        html += QStringLiteral("<tr><td>Right answers per minute</td><td>") +
                QLocale().toString(*score.RightPerMinute, 'f', 1) + QStringLiteral("</td></tr>") +
                crlf;
    html += QStringLiteral("<tr><td>Total time</td><td>") +
            MsToTimeStr(totalMs, QStringLiteral(" "), QStringLiteral("m"), QString(),
                        QStringLiteral("s")) +
            QStringLiteral("</td></tr>") + crlf;
    html += QStringLiteral("<tr><td>Date &amp; time</td><td>") + nowText +
            QStringLiteral("</td></tr>") + crlf;
    for (const char* line : {"</table>", "</div>", "</div>", "</body>", "</html>"})
        html += QLatin1StringView(line) + crlf;
    return html;
}
