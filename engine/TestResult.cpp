/*
 * Builds a TTestResult from a test or a run: each expression gets its verdict and result texts
 * once, and the score is counted from those rows, so the grid, report and retry all agree.
 * ResultOfRun lays the run's kind, parameters, start and stop flag over what ResultOfTest gives.
 * HtmlReport renders the rows and score as a standalone page with CRLF line ends: one table of
 * expressions, then a summary of counts, shares, pace, total time and the moment the page was
 * made.
 */
#include "TestResult.h"

#include "TestRun.h"
#include "TimeLogger.h"

#include <QLocale>

namespace {
// One pass counts each verdict and sums the recorded times. Example: 8 rows with 5 right, 2 wrong
// and 1 unanswered give shares of 62.5, 25 and 12.5. With no rows every share is 0, since
// PercentOf gives 0 for a zero total.
TNumoraScore ScoreOf(const QList<TTestResultRow>& rows, std::int64_t timedMs) {
    TNumoraScore s;
    s.Count = int(rows.size());
    for (const TTestResultRow& r : rows) {
        switch (r.Verdict) {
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
        s.TotalMs += r.Expression.TimeMs;
    }
    s.RightShare = static_cast<float>(PercentOf(s.Right, s.Count));
    s.WrongShare = static_cast<float>(PercentOf(s.Wrong, s.Count));
    s.NotAnsweredShare = static_cast<float>(PercentOf(s.NotAnswered, s.Count));
    // A timed test took the whole of its time, the expression open at its end included.
    if (timedMs > 0) {
        // Example: 12 right in a test that ran 120000 ms give 12 * 60000 / 120000 = 6 per minute.
        s.RightPerMinute = s.Right * 60000.0 / double(timedMs);
        s.TotalMs = timedMs;
    }
    return s;
}
} // namespace

TTestResult ResultOfTest(const TNumoraTest& test) {
    TTestResult result;
    // One row per expression, in test order, so row i matches expression i.
    result.Rows.reserve(test.Count());
    for (int i = 0; i < test.Count(); ++i) {
        const TNumoraExpression& e = test.Expressions(i);
        // The verdict and both texts are taken here once; ScoreOf counts these stored verdicts and
        // does not judge the expressions again.
        result.Rows.append({e, TNumoraTest::Verdict(e), ValidResultStr(e), UserResultStr(e)});
    }
    result.TimedMs = test.TimedMs();
    result.Score = ScoreOf(result.Rows, result.TimedMs);
    return result;
}

TTestResult ResultOfRun(const TTestRun& run, bool stopped) {
    // ResultOfTest leaves kind, parameters and start at their defaults; the run's own values
    // replace them here.
    TTestResult result = ResultOfTest(run.Test());
    result.Kind = run.Kind();
    result.Params = run.Params();
    result.StartedAt = run.StartedAt();
    result.Stopped = stopped;
    return result;
}

// Wrong and unanswered rows, in order. The expressions still carry their old answers and times;
// CreateFrom clears them when they are asked again.
QList<TNumoraExpression> TTestResult::Mistakes() const {
    QList<TNumoraExpression> mistakes;
    for (const TTestResultRow& r : Rows)
        if (r.Verdict != TNumoraVerdict::Right)
            mistakes.append(r.Expression);
    return mistakes;
}

QList<TNumoraExpression> TTestResult::Expressions() const {
    QList<TNumoraExpression> all;
    all.reserve(Rows.size());
    for (const TTestResultRow& r : Rows)
        all.append(r.Expression);
    return all;
}

QString HtmlReport(const TTestResult& result) {
    // The fixed lines of the page up to the expression table's column headings, each written with
    // CRLF.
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
    const int count = int(result.Rows.size());
    // About 2 KB of fixed text plus 320 characters a row, so the appends below seldom grow the
    // string.
    html.reserve(2048 + count * 320);
    for (const char* line : head)
        html += QLatin1StringView(line) + crlf;

    for (int i = 0; i < count; ++i) {
        const TTestResultRow& row = result.Rows.at(i);
        const TNumoraExpression& e = row.Expression;
        html += QStringLiteral("<tr>") + crlf;
        // Rows count from 1 in the page, grouped with a blank past a thousand: 1000 shows as "1
        // 000".
        html += QStringLiteral("  <td class=\"td_no\">") + IntToStrGrouped(i + 1, blank) +
                QStringLiteral("</td>") + crlf;
        html +=
            QStringLiteral("  <td class=\"td_e\">") + e.Expression + QStringLiteral("</td>") + crlf;
        html += QStringLiteral("  <td class=\"td_v\">") + row.ValidText + QStringLiteral("</td>") +
                crlf;
        html +=
            QStringLiteral("  <td class=\"td_v\">") + row.UserText + QStringLiteral("</td>") + crlf;
        switch (row.Verdict) {
        case TNumoraVerdict::Right:
            html += QStringLiteral("  <td class=\"td_good\">Yes</td>");
            break;
        case TNumoraVerdict::Wrong:
            html += QStringLiteral("  <td class=\"td_wrong\">No</td>");
            break;
        case TNumoraVerdict::NotAnswered:
            // An en dash marks an unanswered row where the others say Yes or No.
            html += QStringLiteral("  <td class=\"td_none\">\u2013</td>");
            break;
        }
        html += crlf;
        // An unanswered row leaves its time cell empty.
        html += QStringLiteral("  <td class=\"td_v\">") +
                (e.Answered ? MsToSecStr(e.TimeMs, 0, 3) : QString()) + QStringLiteral("</td>") +
                crlf;
        html += QStringLiteral("</tr>") + crlf;
    }

    const TNumoraScore& score = result.Score;
    // The page has always summed its times in 32 bits; wrap, do not trap.
    const auto totalMs = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(score.TotalMs)));
    // The page shows when it was made, not when the test started.
    const QString nowText = ReportDateTimeText(QDateTime::currentDateTime(), QLocale());
    // Each count cell closes its own row: the lambda appends the share, then the cell and row end
    // tags.
    auto countAndShare = [&](int n, float share) -> QString {
        return IntToStrGrouped(n, blank) + QStringLiteral(" (") + FormatPercent(share) +
               QStringLiteral(")</td></tr>") + crlf;
    };

    html += QStringLiteral("</table>") + crlf;
    html += QStringLiteral("<div style=\"margin-top: 20px;\">") + crlf;
    html += QStringLiteral("<table>") + crlf;
    html += QStringLiteral("<tr><td>All reults</td><td>") + IntToStrGrouped(count, blank) +
            QStringLiteral("</td></tr>") + crlf;
    html += QStringLiteral("<tr><td>Valid results</td><td>") +
            countAndShare(score.Right, score.RightShare);
    html += QStringLiteral("<tr><td>Wrong results</td><td>") +
            countAndShare(score.Wrong, score.WrongShare);
    // The Not answered row appears only when some expression was left; the pace row only for a
    // timed test.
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
    // Closes the summary table, its div, the main div, body and html.
    for (const char* line : {"</table>", "</div>", "</div>", "</body>", "</html>"})
        html += QLatin1StringView(line) + crlf;
    return html;
}
