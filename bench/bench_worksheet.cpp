// Worksheets as a class needs them: the sheets drawn and the PDF document written for 30 copies
// of a 30-expression test, for 100 copies of 100, and for one sheet of six 8-digit operands
// that is set smaller and wrapped. The window writes the file off its own thread; this is the
// time that thread takes.
#include "AppStrings.h"
#include "Worksheet.h"

#include <QTest>

Q_DECLARE_METATYPE(TTestType)

class BenchWorksheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTextStrings(); }
    void cleanupTestCase() { FreeLangMgr(); }
    void drawSheets_data() { Cases(); }
    void drawSheets();
    void writePdf_data() { Cases(); }
    void writePdf();

private:
    static void Cases();
    static TTestParams ParamsOf(int rows, std::int32_t min, std::int32_t max, int count);
};

void BenchWorksheet::Cases() {
    QTest::addColumn<TTestType>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("copies");
    QTest::newRow("class: 30 copies of 30") << ttAddition << 2 << 2 << 99 << 30 << 30;
    QTest::newRow("100 copies of 100") << ttMultiplication << 2 << 2 << 99 << 100 << 100;
    QTest::newRow("six 8-digit operands, 100")
        << ttDivision << 6 << -10000000 << 10000000 << 100 << 1;
}

TTestParams BenchWorksheet::ParamsOf(int rows, std::int32_t min, std::int32_t max, int count) {
    TTestParams p;
    for (int i = 0; i < rows; ++i)
        p.Rows[size_t(i)] = {min, max, true, true};
    p.Count = count;
    return p;
}

void BenchWorksheet::drawSheets() {
    QFETCH(TTestType, kind);
    QFETCH(int, rows);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, count);
    QFETCH(int, copies);
    const TTestParams params = ParamsOf(rows, min, max, count);
    qsizetype drawn = 0;
    QBENCHMARK {
        drawn = WorksheetSheets(kind, params, copies)->size();
    }
    QCOMPARE(drawn, copies);
}

void BenchWorksheet::writePdf() {
    QFETCH(TTestType, kind);
    QFETCH(int, rows);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, count);
    QFETCH(int, copies);
    const TTestParams params = ParamsOf(rows, min, max, count);
    const TWorksheet ws{WorksheetTexts(kind, params), *WorksheetSheets(kind, params, copies), true};
    qsizetype bytes = 0;
    QBENCHMARK {
        bytes = WorksheetPdf(ws, QPageSize(QPageSize::A4)).size();
    }
    QVERIFY(bytes > 0);
}

QTEST_MAIN(BenchWorksheet)
#include "bench_worksheet.moc"
