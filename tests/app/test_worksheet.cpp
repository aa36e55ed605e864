// Worksheets read back from their PDF files as poppler reads them: a seeded test file gives on
// paper the expressions its run asks, in that order, and a key of the results the engine judges
// by; copies without a seed differ, with one they are alike; the numbering goes on over pages;
// the longest expressions are whole and inside the page; the key can be left out; the paper
// follows the region and the words the language.
#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "Generator.h"
#include "MemIniFile.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "TestKind.h"
#include "TestResult.h"
#include "TestRun.h"
#include "Worksheet.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif

// Lets TTestType values be a QTest data column in longOperandsWhole_data.
Q_DECLARE_METATYPE(TTestType)

namespace {

// A test file as a teacher saves one: the kind, the count, the ranges (a third and further row
// switched on when given) and the seed when there is one.
QByteArray TestFile(const char* kind, int count, const QList<std::pair<int, int>>& rows,
                    std::optional<std::uint32_t> seed, int timeLimit = 0) {
    // Writes the [MAIN] section with CRLF line ends. Rows are numbered from 1 as Number1, Number2,
    // and so on.
    QByteArray text = "[MAIN]\r\nTestType=" + QByteArray(kind) +
                      "\r\nCalculations=" + QByteArray::number(count) + "\r\n";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // Rows from index FixedRows on get an Active key; rows below it are written without one.
        if (i >= TTestParams::FixedRows)
            text += "Number" + n + "Active=1\r\n";
        text += "Number" + n + "Min=" + QByteArray::number(rows.at(i).first) + "\r\n";
        text += "Number" + n + "Max=" + QByteArray::number(rows.at(i).second) + "\r\n";
    }
    // The Seed key is written whenever a seed is given, including 0.
    if (seed)
        text += "Seed=" + QByteArray::number(*seed) + "\r\n";
    // TimeLimit is written only for positive values; 0 leaves the test untimed.
    if (timeLimit > 0)
        text += "TimeLimit=" + QByteArray::number(timeLimit) + "\r\n";
    return kBom + text;
}

// What a run of the file asks, one expression after another as each answer comes, and the
// results its judging gives them.
struct TAsked {
    QList<TPdfItem> Expressions;
    QList<TPdfItem> Results;
};

// Reads the file through the same ini reader and ReadTestParams as the program. A kind that does
// not read falls back to addition. It creates and begins a run, records each expression numbered
// from 1, and answers "0" to move on until `most` are asked or the run stops giving Next. It then
// stops the run, judges it, and pairs each row's ValidText with the same number. A failed Create
// or Begin gives empty lists, which fail the callers' count checks.
TAsked AskedByRun(const QString& file, int most) {
    TZqpMemIniFile ini(file, QStringConverter::Utf8);
    ini.SetCurrentSection(kTestFileSection);
    TTestParams params;
    ReadTestParams(ini, params);
    TTestRun run;
    TAsked asked;
    if (!run.Create(params.Kind.value_or(ttAddition), params) || !run.Begin())
        return asked;
    for (int no = 1; no <= most; ++no) {
        asked.Expressions.append({no, run.Expression().Expression});
        // The answer only moves the run on; whether it is right does not matter, since the key
        // holds the valid result.
        if (run.Answer(QStringLiteral("0")) != TAnswerOutcome::Next)
            break;
    }
    run.Stop();
    const TTestResult result = ResultOfRun(run, false);
    for (qsizetype i = 0; i < asked.Expressions.size(); ++i)
        asked.Results.append({int(i + 1), result.Rows.at(i).ValidText});
    return asked;
}

// Numbers a drawn sheet's items from 1, taking either the expression or the result. This gives the
// same shape as items read back from the PDF.
QList<TPdfItem> ItemsOf(const TWorksheetSheet& sheet, bool key) {
    QList<TPdfItem> items;
    for (qsizetype i = 0; i < sheet.Items.size(); ++i)
        items.append({int(i + 1), key ? sheet.Items.at(i).Result : sheet.Items.at(i).Expression});
    return items;
}

// The pages of a worksheet document: each sheet's pages, then each key's, told apart by the
// key's title; every sheet or key starts on a page with its head.
struct TReadSheets {
    QList<QStringList> Sheets; // the pages of each
    QList<QStringList> Keys;
};

// A page whose trimmed text starts with the key title belongs to the keys, any other to the
// sheets. A page with a head, or the first page of its kind, opens a new group. Pages without a
// head continue the group before them, so a sheet's continuation pages stay with it.
TReadSheets ReadSheets(const QStringList& pages, const QString& keyTitle, const QString& name) {
    TReadSheets read;
    for (const QString& page : pages) {
        const bool key = page.trimmed().startsWith(keyTitle);
        QList<QStringList>& into = key ? read.Keys : read.Sheets;
        // A first page has the name line, or on a key the ranges below the title.
        const bool first = key ? page.contains(QStringLiteral("Numbers:")) : page.contains(name);
        if (first || into.isEmpty())
            into.append(QStringList());
        into.last().append(page);
    }
    return read;
}

// Sorting by number makes the order in which the pages' items were read irrelevant.
QList<TPdfItem> ItemsOfPages(const QStringList& pages, bool key) {
    QList<TPdfItem> items;
    for (const QString& page : pages)
        items += PageItems(page, key);
    std::sort(items.begin(), items.end(),
              [](const TPdfItem& a, const TPdfItem& b) { return a.No < b.No; });
    return items;
}

// English texts; wordsOfLanguage checks that the key title is absent once German is chosen.
const QString kKeyTitle = QStringLiteral("Answer key");
const QString kName = QStringLiteral("Name:");

// Each given row is switched on in order, and the seed is set. Count is left as it is, so callers
// that need one set it themselves.
TTestParams ParamsOf(const QList<std::pair<int, int>>& rows, std::optional<std::uint32_t> seed) {
    TTestParams p;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        p.Rows[size_t(i)].Min = rows.at(i).first;
        p.Rows[size_t(i)].Max = rows.at(i).second;
        p.Rows[size_t(i)].Active = true;
    }
    p.Seed = seed;
    return p;
}

} // namespace

// Every file a test writes goes into the one temporary folder FDir, through Path.
class TestWorksheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void seededFileAsItsRun_data();
    void seededFileAsItsRun();
    void copiesWithoutSeedDiffer();
    void copiesOfSeedAlike();
    void numberedOnOverPages_data();
    void numberedOnOverPages();
    void longOperandsWhole_data();
    void longOperandsWhole();
    void withoutKey();
    void paperOfRegion_data();
    void paperOfRegion();
    void wordsOfLanguage();

private:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // Writes the worksheet of the file as the command line does; its pages' text.
    QStringList CommandPages(const QString& file, const QStringList& options = {});

    QTemporaryDir FDir;
};

void TestWorksheet::initTestCase() {
    QVERIFY(FDir.isValid());
    // The program's settings are placed in the temporary folder; wordsOfLanguage later writes
    // AppParams.IniFile and a lang folder there.
    InitAppParams(Path(QStringLiteral("numora")));
}

// Text strings are registered before each test and the language manager freed after it, so the
// German loaded in wordsOfLanguage does not carry into other tests.
void TestWorksheet::init() {
    RegisterTextStrings();
}

void TestWorksheet::cleanup() {
    FreeLangMgr();
}

// Removes the last output first, so a failed command cannot leave an earlier test's pages to be
// read. A command line that does not parse as a worksheet action returns no pages. So does a
// nonzero exit, after its error text is printed as a warning. An empty list then fails the
// callers' sheet counts.
QStringList TestWorksheet::CommandPages(const QString& file, const QStringList& options) {
    const QString pdf = Path(QStringLiteral("out.pdf"));
    QFile::remove(pdf);
    const TCommandLine c =
        ParseCommandLine(QStringList{QStringLiteral("--worksheet"), file, pdf} + options);
    if (c.Action != TCommandAction::caWorksheet)
        return {};
    QString errors;
    QTextStream err(&errors);
    if (WorksheetCommand(c, err) != 0) {
        err.flush();
        qWarning("%s", qPrintable(errors));
        return {};
    }
    return PdfPages(pdf);
}

void TestWorksheet::seededFileAsItsRun_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count"); // on the sheet
    // Seeds include 0 and the largest 32-bit value; some rows have negative operands, and
    // three-row files switch on a third range.
    QTest::newRow("addition") << TestFile("Addition", 30, {{2, 500}, {2, 500}}, 20261216) << 30;
    QTest::newRow("subtraction, negative operands")
        << TestFile("Subtraction", 12, {{-99, 99}, {-999, 999}, {-9, 9}}, 7) << 12;
    QTest::newRow("addition and subtraction")
        << TestFile("Addition_Subtraction", 20, {{1, 99}, {1, 99}, {1, 99}}, 4294967295u) << 20;
    QTest::newRow("multiplication")
        << TestFile("Multiplication", 25, {{-12, 12}, {2, 12}}, 0) << 25;
    QTest::newRow("division") << TestFile("Division", 16,
                                          {{-10000000, 10000000}, {-999, 999}, {-99, 99}}, 20261217)
                              << 16;
    // A timed test has no count: its sheet holds the start of what its run would ask.
    QTest::newRow("timed") << TestFile("Addition", 10, {{2, 50}, {2, 50}}, 99, 120)
                           << kWorksheetTimedCount;
}

// The sheet must show the run's first `count` expressions in order, and the key the results the
// run is judged by.
void TestWorksheet::seededFileAsItsRun() {
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    const QString testFile = Path(QStringLiteral("seeded.NmrTest"));
    WriteBytes(testFile, file);
    const TAsked asked = AskedByRun(testFile, count);
    QCOMPARE(asked.Expressions.size(), count);
    const TReadSheets read = ReadSheets(CommandPages(testFile), kKeyTitle, kName);
    QCOMPARE(read.Sheets.size(), 1);
    QCOMPARE(read.Keys.size(), 1);
    QCOMPARE(ItemsOfPages(read.Sheets.constFirst(), false), asked.Expressions);
    QCOMPARE(ItemsOfPages(read.Keys.constFirst(), true), asked.Results);
}

void TestWorksheet::copiesWithoutSeedDiffer() {
    const QString testFile = Path(QStringLiteral("drawn.NmrTest"));
    WriteBytes(testFile, TestFile("Multiplication", 10, {{2, 99}, {2, 99}}, std::nullopt));
    // "--copies" with its number as a separate argument.
    const QStringList pages =
        CommandPages(testFile, {QStringLiteral("--copies"), QStringLiteral("3")});
    const TReadSheets read = ReadSheets(pages, kKeyTitle, kName);
    QCOMPARE(read.Sheets.size(), 3);
    QCOMPARE(read.Keys.size(), 3);
    QList<QList<TPdfItem>> sheets;
    for (int s = 0; s < 3; ++s) {
        const QString label = QStringLiteral("Sheet %1 of 3").arg(s + 1);
        // Each copy's first sheet page and first key page carry its "Sheet n of 3" label.
        QVERIFY2(read.Sheets.at(s).constFirst().contains(label), qPrintable(label));
        QVERIFY2(read.Keys.at(s).constFirst().contains(label), qPrintable(label));
        sheets.append(ItemsOfPages(read.Sheets.at(s), false));
        QCOMPARE(sheets.last().size(), 10);
        QCOMPARE(ItemsOfPages(read.Keys.at(s), true).size(), 10);
    }
    QVERIFY(sheets.at(0) != sheets.at(1));
    QVERIFY(sheets.at(0) != sheets.at(2));
    QVERIFY(sheets.at(1) != sheets.at(2));
    // Each key is its own sheet's: the drawn sheets, written as the command writes them.
    TTestParams params = ParamsOf({{2, 99}, {2, 99}}, std::nullopt);
    params.Count = 10;
    const auto drawn = WorksheetSheets(ttMultiplication, params, 2);
    QVERIFY(drawn);
    const TWorksheet ws{WorksheetTexts(ttMultiplication, params), *drawn, true};
    const QString pdf = Path(QStringLiteral("two.pdf"));
    WriteWorksheetPdf(pdf, ws, QPageSize(QPageSize::A4));
    const TReadSheets two = ReadSheets(PdfPages(pdf), kKeyTitle, kName);
    QCOMPARE(two.Sheets.size(), 2);
    // The two drawn sheets must differ; otherwise a key paired with the wrong sheet would still
    // match.
    QVERIFY(ItemsOf(drawn->at(0), false) != ItemsOf(drawn->at(1), false));
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(ItemsOfPages(two.Sheets.at(s), false), ItemsOf(drawn->at(s), false));
        QCOMPARE(ItemsOfPages(two.Keys.at(s), true), ItemsOf(drawn->at(s), true));
    }
}

void TestWorksheet::copiesOfSeedAlike() {
    const QString testFile = Path(QStringLiteral("class.NmrTest"));
    WriteBytes(testFile, TestFile("Addition_Subtraction", 14, {{-50, 50}, {1, 20}}, 31));
    const TAsked asked = AskedByRun(testFile, 14);
    const TReadSheets read =
        ReadSheets(CommandPages(testFile, {QStringLiteral("--copies=4")}), kKeyTitle, kName);
    QCOMPARE(read.Sheets.size(), 4);
    QCOMPARE(read.Keys.size(), 4);
    for (int s = 0; s < 4; ++s) {
        QVERIFY(
            read.Sheets.at(s).constFirst().contains(QStringLiteral("Sheet %1 of 4").arg(s + 1)));
        QCOMPARE(ItemsOfPages(read.Sheets.at(s), false), asked.Expressions);
        QCOMPARE(ItemsOfPages(read.Keys.at(s), true), asked.Results);
    }
}

void TestWorksheet::numberedOnOverPages_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sheetPages");
    // 5 items fit on one sheet page, while 200 fill 5.
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("200") << 200 << 5;
}

void TestWorksheet::numberedOnOverPages() {
    QFETCH(int, count);
    QFETCH(int, sheetPages);
    // More than a test file holds: drawn straight from the generator.
    TNumoraGenerator generator(ttAddition);
    generator.AddNumberDef({2, 9999, false, true});
    generator.AddNumberDef({2, 999, false, true});
    generator.SetExpressionCount(count);
    generator.SetSeed(5);
    TNumoraTest test;
    generator.Generate(test);
    QCOMPARE(test.Count(), count);
    const TWorksheetSheet sheet{WorksheetItems(test)};
    const TWorksheet ws{
        WorksheetTexts(ttAddition, ParamsOf({{2, 9999}, {2, 999}}, 5)), {sheet}, true};
    const QString pdf = Path(QStringLiteral("long.pdf"));
    WriteWorksheetPdf(pdf, ws, QPageSize(QPageSize::A4));
    const QStringList pages = PdfPages(pdf);
    const TReadSheets read = ReadSheets(pages, kKeyTitle, kName);
    QCOMPARE(read.Sheets.size(), 1);
    QCOMPARE(read.Sheets.constFirst().size(), sheetPages);
    // Every expression on some page, once, numbered on from page to page.
    QCOMPARE(ItemsOfPages(read.Sheets.constFirst(), false), ItemsOf(sheet, false));
    QCOMPARE(ItemsOfPages(read.Keys.constFirst(), true), ItemsOf(sheet, true));
    // Holds the last number on the previous page, so each page must begin one past it and the last
    // page must end on count.
    int before = 0;
    for (int p = 0; p < sheetPages; ++p) {
        const QList<TPdfItem> items = PageItems(read.Sheets.constFirst().at(p), false);
        QVERIFY(!items.isEmpty());
        QCOMPARE(items.constFirst().No, before + 1);
        before = items.constLast().No;
        // The "Page n of m" line is expected only when the sheet has more than one page.
        if (sheetPages > 1)
            QVERIFY(read.Sheets.constFirst().at(p).contains(
                QStringLiteral("Page %1 of %2").arg(p + 1).arg(sheetPages)));
        else
            QVERIFY(!read.Sheets.constFirst().at(p).contains(QStringLiteral("Page ")));
    }
    QCOMPARE(before, count);
}

void TestWorksheet::longOperandsWhole_data() {
    // One row per kind, named by the kind's file word.
    QTest::addColumn<TTestType>("kind");
    // Six operands of eight digits, the widest the Settings page allows.
    for (TTestType kind :
         {ttAddition, ttSubtraction, ttAdditionSubtraction, ttMultiplication, ttDivision})
        QTest::newRow(KindOf(kind).FileWord) << kind;
}

void TestWorksheet::longOperandsWhole() {
    QFETCH(TTestType, kind);
    const int min = TTestParams::OperandMin;
    const int max = TTestParams::OperandMax;
    // Six active rows mixing OperandMin and OperandMax, so every expression has six operands at or
    // near the widest values.
    TTestParams params =
        ParamsOf({{min, min}, {max, max}, {min, max}, {min, min}, {max, max}, {min, max}}, 11);
    params.Count = 30;
    const auto sheets = WorksheetSheets(kind, params, 1);
    QVERIFY(sheets);
    const TWorksheetSheet& sheet = sheets->constFirst();
    QCOMPARE(sheet.Items.size(), 30);
    // Proves the first expression is really long: over 70 characters.
    QVERIFY(sheet.Items.constFirst().Expression.size() > 70);
    const TWorksheet ws{WorksheetTexts(kind, params), *sheets, true};
    const QString pdf = Path(QStringLiteral("wide.pdf"));
    WriteWorksheetPdf(pdf, ws, QPageSize(QPageSize::Letter));

    // Every digit there, in the order drawn: each item's number, then its text.
    const TReadSheets read = ReadSheets(PdfPages(pdf, QStringLiteral("-raw")), kKeyTitle, kName);
    QCOMPARE(read.Sheets.size(), 1);
    QCOMPARE(read.Keys.size(), 1);
    for (const bool key : {false, true}) {
        const QString digits = DigitsOf((key ? read.Keys : read.Sheets).constFirst().join(u' '));
        qsizetype at = 0;
        for (qsizetype i = 0; i < sheet.Items.size(); ++i) {
            const TWorksheetItem& item = sheet.Items.at(i);
            const QString wanted =
                DigitsOf(QString::number(i + 1) + (key ? item.Result : item.Expression));
            at = digits.indexOf(wanted, at);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("item %1: ").arg(i + 1) +
                                         (key ? item.Result : item.Expression)));
            at += wanted.size();
        }
    }
    // Nothing reaches out of the page's margins, nothing lies over anything else.
    const TPdfLayout layout = PdfWords(pdf);
    QVERIFY(layout.Pages.size() >= 2);
    // A 15 mm margin in points is 15 × 72 / 25.4 ≈ 42.5; one point less (≈ 41.5) leaves room for
    // rounding.
    const qreal margin = 15 * 72 / 25.4 - 1;
    for (int p = 0; p < layout.Pages.size(); ++p) {
        const QRectF inside =
            QRectF(QPointF(0, 0), layout.Pages.at(p)).adjusted(margin, margin, -margin, -margin);
        QList<QRectF> boxes;
        for (const TPdfWord& w : layout.Words)
            if (w.Page == p)
                boxes.append(w.Box);
        // Each page must hold more than 30 words, so the layout checks cover a full page.
        QVERIFY(boxes.size() > 30);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            QVERIFY2(inside.contains(boxes.at(i)), qPrintable(QStringLiteral("page %1").arg(p)));
            for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                // Boxes meeting by less than half a point in width or height count as touching,
                // not overlapping.
                const QRectF both = boxes.at(i).intersected(boxes.at(j));
                QVERIFY2(
                    both.width() < 0.5 || both.height() < 0.5,
                    qPrintable(
                        QStringLiteral("page %1: words %2 and %3 overlap").arg(p).arg(i).arg(j)));
            }
        }
    }
}

void TestWorksheet::withoutKey() {
    const QString testFile = Path(QStringLiteral("nokey.NmrTest"));
    WriteBytes(testFile, TestFile("Addition", 10, {{2, 50}, {2, 50}}, 3));
    const TAsked asked = AskedByRun(testFile, 10);
    const QStringList pages = CommandPages(
        testFile, {QStringLiteral("--no-key"), QStringLiteral("--copies"), QStringLiteral("2")});
    // Two copies without a key give exactly two pages, one sheet each.
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages) {
        QVERIFY(!page.contains(kKeyTitle));
        // The file is seeded, so each copy holds exactly the run's 10 expressions.
        QCOMPARE(PageItems(page, false), asked.Expressions);
    }
}

void TestWorksheet::paperOfRegion_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("size"); // QPageSize::PageSizeId
    QTest::newRow("United States") << "en_US" << int(QPageSize::Letter);
    QTest::newRow("Canada, English") << "en_CA" << int(QPageSize::Letter);
    QTest::newRow("Canada, French") << "fr_CA" << int(QPageSize::Letter);
    QTest::newRow("Mexico") << "es_MX" << int(QPageSize::Letter);
    QTest::newRow("Philippines") << "en_PH" << int(QPageSize::Letter);
    QTest::newRow("United Kingdom") << "en_GB" << int(QPageSize::A4);
    QTest::newRow("Germany") << "de_DE" << int(QPageSize::A4);
    QTest::newRow("Brazil") << "pt_BR" << int(QPageSize::A4);
    QTest::newRow("Spain") << "es_ES" << int(QPageSize::A4);
    // The C locale has no region and is expected to get A4.
    QTest::newRow("no region") << "C" << int(QPageSize::A4);
}

void TestWorksheet::paperOfRegion() {
    QFETCH(QString, locale);
    QFETCH(int, size);
    // The paper is chosen from the locale's region.
    const QPageSize paper = WorksheetPageSize(QLocale(locale));
    QCOMPARE(int(paper.id()), size);
    // The document is on that paper.
    TTestParams params = ParamsOf({{2, 9}, {2, 9}}, 1);
    params.Count = 5;
    // A 5-item sheet with its key is expected to take two pages: one for the sheet and one for the
    // key.
    const TWorksheet ws{WorksheetTexts(ttAddition, params), *WorksheetSheets(ttAddition, params, 1),
                        true};
    const QString pdf = Path(QStringLiteral("paper.pdf"));
    WriteWorksheetPdf(pdf, ws, paper);
    const TPdfLayout layout = PdfWords(pdf);
    QCOMPARE(layout.Pages.size(), 2);
    const QSizeF points = paper.size(QPageSize::Point);
    // Each page must be within one point of the paper's size in points.
    for (const QSizeF& page : layout.Pages) {
        QVERIFY2(qAbs(page.width() - points.width()) < 1,
                 qPrintable(QString::number(page.width())));
        QVERIFY(qAbs(page.height() - points.height()) < 1);
    }
}

void TestWorksheet::wordsOfLanguage() {
    // Frees the strings registered by init, so the German files loaded below take their place.
    FreeLangMgr();
    // The program's folder with the shipped files and German chosen in its settings.
    QDir().mkpath(Path(QStringLiteral("lang")));
    const QDir shipped(QStringLiteral(NUMORA_LANG_DIR));
    QVERIFY(QFile::copy(shipped.filePath(QStringLiteral("German.ini")),
                        Path(QStringLiteral("lang/German.ini"))));
    // The settings file names German.ini as the chosen language, which LoadCommandLineLanguage
    // reads.
    WriteBytes(AppParams.IniFile,
               kBom + QByteArray("[MAIN]\r\nTestType=Addition\r\nLanguageIni=German.ini\r\n"));
    LoadCommandLineLanguage();
    const QString testFile = Path(QStringLiteral("german.NmrTest"));
    // The time limit of 300 s is expected on paper as "Zeitlimit: 5 min", and the ranges as "2 bis
    // 50, -5 bis 5".
    WriteBytes(testFile, TestFile("Subtraction", 8, {{2, 50}, {-5, 5}}, 1, 300));
    // Pages are joined with a form feed and simplified, so line breaks and runs of spaces cannot
    // split the phrases looked for.
    const QString all = CommandPages(testFile, {QStringLiteral("--copies"), QStringLiteral("2")})
                            .join(u'\f')
                            .simplified();
    for (const char* words :
         {"Subtraktion", "Zahlen: 2 bis 50, -5 bis 5", "Zeitlimit: 5 min",
          "Name:", "Datum:", "Lösungen", "Blatt 1 von 2", "Blatt 2 von 2", "Seite 1 von "})
        QVERIFY2(all.contains(QString::fromUtf8(words)), words);
    // No English key title or sheet label may remain.
    QVERIFY(!all.contains(kKeyTitle));
    QVERIFY(!all.contains(QStringLiteral("Sheet ")));
    // The settings file is removed, so no later test in the run picks up German from it.
    QFile::remove(AppParams.IniFile);
}

QTEST_MAIN(TestWorksheet)
#include "test_worksheet.moc"
