// The HTML result page and the file it is written to.
#include "Generator.h"
#include "TextFile.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Each operand definition carries the value v in both of its first two fields, which pins every
// operand to that value so the generated expression, its valid result and its row text are known
// in advance.
TNumoraExpression Fixed(TTestType kind, const QList<int>& operands) {
    QList<TNumoraGeneratorNumberDef> defs;
    for (int v : operands)
        defs.append({v, v, false, true});
    TNumoraExpression e;
    GenerateExpression(defs, kind, e);
    return e;
}

// The head ends with the header cells of the table.
constexpr int kHead = 27;

QStringList Lines(const QString& html) {
    // The report ends with CRLF, so the split leaves one empty last piece; dropping it makes the
    // size the count of real lines, e.g. "a\r\nb\r\n" gives 2, not 3.
    QStringList lines = html.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList Summary(const QStringList& lines) {
    // The five value rows after the row table.
    const qsizetype at = lines.indexOf(QStringLiteral("<div style=\"margin-top: 20px;\">"));
    return lines.mid(at + 2, lines.size() - at - 2 - 5);
}
} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each one starts from the C locale, including those after
    // largeResultAndDecimalSeparator, which switches the default to Polish.
    void init() { QLocale::setDefault(QLocale::c()); }
    void emptyTest();
    void rowsAndSummary();
    void stoppedTest();
    void stoppedBeforeAnyAnswer();
    void dateTimeText_data();
    void dateTimeText();
    void largeResultAndDecimalSeparator();
    void totalTimeText_data();
    void totalTimeText();
    void fileBytes();
};

void TestReport::emptyTest() {
    TNumoraTest test;
    const QString html = test.GetHtmlReport();
    // A line that is exactly "<tr>" only opens an expression row, so none may appear when nothing
    // was added.
    QVERIFY(!html.contains(u'\n' + QStringLiteral("<tr>\r\n")));
    const QStringList lines = Lines(html);
    // 27 head lines plus 13 lines for the table end, the summary block and the page end.
    QCOMPARE(lines.size(), kHead + 13);
    QCOMPARE(lines[3], QStringLiteral("<title>Numroa Test Result</title>"));
    QCOMPARE(lines[19], QStringLiteral(".td_none { background: #E4E4E4; color: #6A6A6A; }"));
    QCOMPARE(lines[20], QStringLiteral("</style>"));
    QCOMPARE(lines[kHead - 3], QStringLiteral("<h1>Numora Test Result</h1>"));
    QCOMPARE(lines[kHead - 1],
             QStringLiteral("<th>No</th><th>Expression</th><th>Valid result</th><th>User "
                            "result</th><th>Correct</th><th>Time [s]</th>"));
    QCOMPARE(lines[kHead], QStringLiteral("</table>"));
    const QStringList s = Summary(lines);
    QCOMPARE(s.size(), 5);
    QCOMPARE(s[0], QStringLiteral("<tr><td>All reults</td><td>0</td></tr>"));
    QCOMPARE(s[1], QStringLiteral("<tr><td>Valid results</td><td>0 (0.0%)</td></tr>"));
    QCOMPARE(s[2], QStringLiteral("<tr><td>Wrong results</td><td>0 (0.0%)</td></tr>"));
    QCOMPARE(s[3], QStringLiteral("<tr><td>Total time</td><td>0m 00.000s</td></tr>"));
    QVERIFY(s[4].startsWith(QStringLiteral("<tr><td>Date &amp; time</td><td>")));
    QVERIFY(html.endsWith(QStringLiteral("</div>\r\n</div>\r\n</body>\r\n</html>\r\n")));
}

// Row 1 is 12 + -5 + 7 = 14 and is answered right, row 2 is 3 000 but answered 3 001, and row 3 is
// 12 - -5 = 17, matched by the parsed answer. The total time is 4207 + 45 + 61000 = 65252 ms,
// shown as 1m 05.252s, and 2 of 3 right gives 66.7%.
void TestReport::rowsAndSummary() {
    TNumoraTest test;
    test.Add(Fixed(ttAddition, {12, -5, 7}));
    test.Add(Fixed(ttMultiplication, {1500, 2}));
    test.Add(Fixed(ttSubtraction, {12, -5}));
    test.SetUserResult(0, TIntX(14), 4207);
    test.SetUserResult(1, TIntX(3001), 45);
    test.SetUserResult(2, TIntX::Parse(u"021"), 61000); // octal 17
    const QStringList lines = Lines(test.GetHtmlReport());
    QCOMPARE(lines.size(), kHead + 3 * 8 + 13);
    // Rows are 8 lines each, so the second row starts 8 lines after kHead.
    const QStringList row2 = lines.mid(kHead + 8, 8);
    const QStringList expected{
        "<tr>",
        "  <td class=\"td_no\">2</td>",
        "  <td class=\"td_e\">1 500 * 2</td>",
        "  <td class=\"td_v\">3 000</td>",
        "  <td class=\"td_v\">3 001</td>",
        "  <td class=\"td_wrong\">No</td>",
        "  <td class=\"td_v\">0.045</td>",
        "</tr>",
    };
    QCOMPARE(row2, expected);
    QCOMPARE(lines[kHead + 5], QStringLiteral("  <td class=\"td_good\">Yes</td>"));
    QCOMPARE(lines[kHead + 6], QStringLiteral("  <td class=\"td_v\">4.207</td>"));
    QCOMPARE(lines[kHead + 16 + 6], QStringLiteral("  <td class=\"td_v\">61.000</td>"));
    const QStringList s = Summary(lines);
    QCOMPARE(s.size(), 5); // no row for unanswered expressions when there are none
    QCOMPARE(s[0], QStringLiteral("<tr><td>All reults</td><td>3</td></tr>"));
    QCOMPARE(s[1], QStringLiteral("<tr><td>Valid results</td><td>2 (66.7%)</td></tr>"));
    QCOMPARE(s[2], QStringLiteral("<tr><td>Wrong results</td><td>1 (33.3%)</td></tr>"));
    QCOMPARE(s[3], QStringLiteral("<tr><td>Total time</td><td>1m 05.252s</td></tr>"));
    // The default locale is C here, so only the date part and the space after it are matched; the
    // time part depends on the clock.
    const QLocale loc;
    QVERIFY(s[4].startsWith(QStringLiteral("<tr><td>Date &amp; time</td><td>") +
                            loc.toString(QDate::currentDate(), QLocale::ShortFormat) + u' '));
    QVERIFY(s[4].endsWith(QStringLiteral("</td></tr>")));
}

// The first two answers are 0 + 1 = 1, right, and 1 + 1 = 2, answered 3, wrong. The other nine
// rows stay unanswered, which adds a "Not answered" summary row, hence 14 tail lines instead of
// 13. With 11 rows, 1 is 9.1% and 9 is 81.8%.
void TestReport::stoppedTest() {
    TNumoraTest test;
    for (int i = 0; i < 10; ++i)
        test.Add(Fixed(ttAddition, {i, 1}));
    test.Add(Fixed(ttSubtraction, {4, 4})); // unanswered, valid 0: still not answered
    test.SetUserResult(0, TIntX(1), 1000);
    test.SetUserResult(1, TIntX(3), 2000);
    const QStringList lines = Lines(test.GetHtmlReport());
    QCOMPARE(lines.size(), kHead + 11 * 8 + 14);
    const QStringList unanswered = lines.mid(kHead + 8 * 10, 8);
    const QStringList expected{
        "<tr>",
        "  <td class=\"td_no\">11</td>",
        "  <td class=\"td_e\">4 - 4</td>",
        "  <td class=\"td_v\">0</td>",
        "  <td class=\"td_v\"></td>",
        QStringLiteral("  <td class=\"td_none\">\u2013</td>"),
        "  <td class=\"td_v\"></td>",
        "</tr>",
    };
    QCOMPARE(unanswered, expected);
    // The sixth row was never answered, so its user result cell is empty, not 0.
    QCOMPARE(lines[kHead + 8 * 5 + 4], QStringLiteral("  <td class=\"td_v\"></td>"));
    QCOMPARE(lines[kHead + 8 * 1 + 5], QStringLiteral("  <td class=\"td_wrong\">No</td>"));
    QCOMPARE(lines[kHead + 8 * 9 + 1], QStringLiteral("  <td class=\"td_no\">10</td>"));
    const QStringList s = Summary(lines);
    QCOMPARE(s.size(), 6);
    QCOMPARE(s[0], QStringLiteral("<tr><td>All reults</td><td>11</td></tr>"));
    QCOMPARE(s[1], QStringLiteral("<tr><td>Valid results</td><td>1 (9.1%)</td></tr>"));
    QCOMPARE(s[2], QStringLiteral("<tr><td>Wrong results</td><td>1 (9.1%)</td></tr>"));
    QCOMPARE(s[3], QStringLiteral("<tr><td>Not answered</td><td>9 (81.8%)</td></tr>"));
    QCOMPARE(s[4], QStringLiteral("<tr><td>Total time</td><td>0m 03.000s</td></tr>"));
}

// Every valid result is 0, the same as an unanswered row's stored value, yet all three rows still
// show the dash. No row shows Yes and no row shows a 0.000 time.
void TestReport::stoppedBeforeAnyAnswer() {
    TNumoraTest test;
    for (int i = 0; i < 3; ++i)
        test.Add(Fixed(ttMultiplication, {0, 7})); // 0: the value an unanswered row holds
    const QString html = test.GetHtmlReport();
    QCOMPARE(html.count(QStringLiteral("  <td class=\"td_none\">\u2013</td>\r\n")), 3);
    QVERIFY(!html.contains(QStringLiteral("td_good\">")));
    QVERIFY(!html.contains(QStringLiteral(">0.000<")));
    const QStringList s = Summary(Lines(html));
    QCOMPARE(s[1], QStringLiteral("<tr><td>Valid results</td><td>0 (0.0%)</td></tr>"));
    QCOMPARE(s[2], QStringLiteral("<tr><td>Wrong results</td><td>0 (0.0%)</td></tr>"));
    QCOMPARE(s[3], QStringLiteral("<tr><td>Not answered</td><td>3 (100.0%)</td></tr>"));
    QCOMPARE(s[4], QStringLiteral("<tr><td>Total time</td><td>0m 00.000s</td></tr>"));
}

// Each row pairs a locale with the time text expected after that locale's short date.
void TestReport::dateTimeText_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("time");
    // 21:05:57 on 5 March 2024: the locale's short date, its time with seconds, no zone.
    QTest::newRow("C") << QLocale::c() << "21:05:57";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "21:05:57";
    QTest::newRow("Polish") << QLocale(QLocale::Polish, QLocale::Poland) << "21:05:57";
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "21:05:57";
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << "9:05:57 PM";
    QTest::newRow("zone first") << QLocale(QLocale::Chinese, QLocale::China) << "21:05:57";
    QTest::newRow("Korean") << QLocale(QLocale::Korean, QLocale::SouthKorea)
                            << QString::fromUtf8("오후 9시 5분 57초");
    const QLocale persian(QLocale::Persian, QLocale::Iran); // the zone in brackets
    // The expected time is formatted by the Persian locale itself with the pattern H:mm:ss, so it
    // uses whatever digits that locale writes.
    QTest::newRow("zone in brackets") << persian << persian.toString(QTime(21, 5, 57), u"H:mm:ss");
}

void TestReport::dateTimeText() {
    QFETCH(QLocale, locale);
    QFETCH(QString, time);
    const QDateTime when(QDate(2024, 3, 5), QTime(21, 5, 57));
    const QString zone = when.timeZoneAbbreviation();
    const QString text = ReportDateTimeText(when, locale);
    QCOMPARE(text, locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat) + u' ' + time);
    // The zone check is skipped when the local zone has no abbreviation, since every text contains
    // an empty string.
    QVERIFY2(zone.isEmpty() || !text.contains(zone), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1StringView("UTC")), qPrintable(text));
}

// 1000000 raised to the sixth power is 10^36, a 1 followed by twelve groups of 000. The
// plain-space grouping matches the one seen under the C locale, while the percentages take the
// Polish decimal comma. With one right answer and two unanswered rows, the split is 33,3% and
// 66,7%.
void TestReport::largeResultAndDecimalSeparator() {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TNumoraTest test;
    test.Add(Fixed(ttMultiplication, QList<int>(6, 1000000)));
    test.Add(Fixed(ttAddition, {1, 1}));
    test.Add(Fixed(ttAddition, {1, 1}));
    test.SetUserResult(1, TIntX(2), 1);
    const QString html = test.GetHtmlReport();
    QVERIFY(html.contains(QStringLiteral(
        "  <td class=\"td_v\">1 000 000 000 000 000 000 000 000 000 000 000 000</td>\r\n")));
    QVERIFY(html.contains(QStringLiteral("<td>1 (33,3%)</td>")));
    QVERIFY(html.contains(QStringLiteral("<td>2 (66,7%)</td>")));
}

// Minutes are not carried into hours, so one hour prints as 60m.
void TestReport::totalTimeText_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("59999") << 59999 << "0m 59.999s";
    QTest::newRow("60000") << 60000 << "1m 00.000s";
    QTest::newRow("3600000") << 3600000 << "60m 00.000s";
}

void TestReport::totalTimeText() {
    QFETCH(int, ms);
    QFETCH(QString, text);
    TNumoraTest test;
    test.Add(Fixed(ttAddition, {1, 1}));
    test.Add(Fixed(ttAddition, {1, 1}));
    // ms / 2 and ms - ms / 2 add back to ms even when ms is odd, e.g. 59999 splits into 29999 and
    // 30000.
    test.SetUserResult(0, TIntX(2), ms / 2);
    test.SetUserResult(1, TIntX(2), ms - ms / 2);
    QVERIFY(test.GetHtmlReport().contains(QStringLiteral("<tr><td>Total time</td><td>") + text +
                                          QStringLiteral("</td></tr>")));
}

void TestReport::fileBytes() {
    TNumoraTest test;
    test.Add(Fixed(ttAddition, {2, 3}));
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("LastTest.html"));
    const QString html = test.GetHtmlReport();
    QVERIFY(SaveTextToFile(name, html, QStringConverter::Utf8));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with the three-byte UTF-8 byte order mark, and the page itself follows it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<!DOCTYPE html>\r\n"));
    QVERIFY(bytes.endsWith("</html>\r\n"));
    // Past the mark, the bytes are exactly the page encoded as UTF-8.
    QCOMPARE(bytes.mid(3), html.toUtf8());
    QVERIFY(!bytes.mid(3).contains("\n\n"));
    // Every line feed belongs to a CRLF pair, so no bare LF line ends reach the file.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestReport)
#include "test_report.moc"
