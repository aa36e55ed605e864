// Generating a large multiplication test and building its report.
#include "Generator.h"
#include "RandomInt.h"

#include <QTest>

class BenchEngine : public QObject {
    Q_OBJECT
private slots:
    void generateMultiplication();
    void htmlReport();
};

namespace {
TNumoraGenerator MakeGenerator() {
    TNumoraGenerator g(ttMultiplication);
    for (int i = 0; i < 6; ++i)
        g.AddNumberDef({-10000000, 10000000, false, true});
    g.SetExpressionCount(100);
    return g;
}
} // namespace

void BenchEngine::generateMultiplication() {
    // The fixed seed makes every run draw the same operands, so timings can be compared between
    // runs.
    RandomSeed(12345);
    TNumoraGenerator g = MakeGenerator();
    QBENCHMARK {
        TNumoraTest test;
        g.Generate(test);
        QCOMPARE(test.Count(), 100);
    }
}

void BenchEngine::htmlReport() {
    RandomSeed(12345);
    TNumoraGenerator g = MakeGenerator();
    TNumoraTest test;
    g.Generate(test);
    // Only the even indices (0, 2, 4, …) get their valid result and a third value of 1234 + i. The
    // odd ones are left unset, so the report holds both kinds of row.
    for (int i = 0; i < test.Count(); i += 2)
        test.SetUserResult(i, test.Expressions(i).ValidResult, 1234 + i);
    QString html;
    QBENCHMARK {
        html = test.GetHtmlReport();
    }
    // The report must end with the closing html tag followed by CR LF.
    QVERIFY(html.endsWith(QStringLiteral("</html>\r\n")));
}

QTEST_GUILESS_MAIN(BenchEngine)
#include "bench_engine.moc"
