// The mastery map over a history of 1 000 000 answers of two-operand tests: read and drawn for
// 12 x 12 facts, the practice of weak facts built, and a setup too large for cells counted.
// Two histories: answers spread over operands 2..99, and every multiplication answer inside
// the 12 x 12 table, half the history. The facts' summaries are folded once, as the writer does
// for a file from before them; the small map reads them, the large setup every answer.
#include "History.h"
#include "MasteryChart.h"
#include "ProgressPage.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

constexpr int kTests = 10000;
constexpr int kAnswers = 100;

// Half the tests multiplication, half addition, one every 50 minutes; about one answer in
// seven wrong. first/second: SQL of the operands from the answer's number i.
void Generate(const QString& file, const QString& first, const QString& second) {
    {
        THistory h(file);
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "generate");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        QVERIFY2(q.exec(QStringLiteral(
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < %1) INSERT INTO tests (id, started_at, kind, operands, ranges, "
                            "expressions, answered, correct, total_ms, stopped, test_file) SELECT "
                            "i, strftime('%Y-%m-%dT%H:%M:%S', "
                            "'2024-01-01', '+' || (i * 3000) || ' seconds') || '.000+01:00', "
                            "CASE WHEN i % 2 = 0 THEN 'Multiplication' ELSE 'Addition' END, 2, "
                            "'1..12;1..12', %2, %2, %2, 0, 0, NULL FROM n")
                            .arg(kTests)
                            .arg(kAnswers)),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral(
                            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < %1) INSERT INTO answers SELECT i / %2 + 1, i % %2 + 1, (%3) || "
                            "CASE WHEN (i / %2 + 1) % 2 = 0 THEN ' * ' ELSE ' + ' END || (%4), "
                            "'0', '0', CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END, 800 + abs(random() "
                            "% 4000), 200 + abs(random() % 900) FROM n")
                            .arg(kTests * kAnswers - 1)
                            .arg(kAnswers)
                            .arg(first, second)),
                 qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        QVERIFY(q.exec(QStringLiteral("ANALYZE")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

TMasterySetup Setup(qint64 max) {
    return *MasterySetupOf(QStringLiteral("Multiplication"), {{2, max}, {2, max}});
}

} // namespace

class BenchMastery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void map12_data();
    void map12();
    void weakTest_data();
    void weakTest();
    void weakTestFromMap();
    void largeSetup();

private:
    void AddRows();
    QTemporaryDir FDir;
    std::unique_ptr<THistory> FSpread;
    std::unique_ptr<THistory> FTables;
};

void BenchMastery::initTestCase() {
    QVERIFY(FDir.isValid());
    const QString spread = FDir.filePath(QStringLiteral("spread.sqlite"));
    Generate(spread, QStringLiteral("i % 98 + 2"), QStringLiteral("i / 98 % 98 + 2"));
    const QString tables = FDir.filePath(QStringLiteral("tables.sqlite"));
    Generate(tables, QStringLiteral("i % 11 + 2"), QStringLiteral("i / 11 % 11 + 2"));
    if (QTest::currentTestFailed())
        return;
    FSpread = std::make_unique<THistory>(spread);
    FTables = std::make_unique<THistory>(tables);
    QCOMPARE(FSpread->Open(), THistoryState::Writable);
    QCOMPARE(FTables->Open(), THistoryState::Writable);
    // What the writer does once for a file from before the summaries, or a new threshold.
    for (THistory* h : {FSpread.get(), FTables.get()}) {
        const double t0 = CpuMs();
        QVERIFY(h->FoldFacts(3000));
        qInfo("%.0f ms of processor time to fold the summaries of %s", CpuMs() - t0,
              qPrintable(QFileInfo(h->FileName()).fileName()));
    }
}

void BenchMastery::AddRows() {
    QTest::addColumn<bool>("tables");
    QTest::newRow("answers spread over 2..99") << false;
    QTest::newRow("all inside the tables") << true;
}

void BenchMastery::map12_data() {
    AddRows();
}

// From the history to the map painted: the page's read of the facts and one full paint.
void BenchMastery::map12() {
    QFETCH(bool, tables);
    THistory& history = tables ? *FTables : *FSpread;
    TMasteryChart chart;
    chart.resize(290, 260);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        chart.SetMap(TProgressPage::ReadMastery(history, Setup(13), 3000));
        chart.render(&image);
    }
    QVERIFY(chart.Map()->Facts.size() > 0);
    qInfo("%.1f ms of processor time per map, %lld facts answered", (CpuMs() - t0) / runs,
          qint64(chart.Map()->Facts.size()));
}

void BenchMastery::weakTest_data() {
    AddRows();
}

// The practice test of 100 expressions: the facts read, chosen and written by the generator.
void BenchMastery::weakTest() {
    QFETCH(bool, tables);
    THistory& history = tables ? *FTables : *FSpread;
    const TMasterySetup setup = Setup(13);
    QList<TNumoraExpression> expressions;
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        const TMasteryMap map = TProgressPage::ReadMastery(history, setup, 3000);
        expressions.clear();
        for (const TMasteryCell& c : PracticeCells(map, 100))
            expressions.append(*ExpressionOfCell(setup, c));
    }
    QVERIFY(!expressions.isEmpty() && expressions.size() <= 100);
    qInfo("%.1f ms of processor time per test of %lld expressions", (CpuMs() - t0) / runs,
          qint64(expressions.size()));
}

// The same test from a map already read, as when the page has just shown it.
void BenchMastery::weakTestFromMap() {
    const TMasterySetup setup = Setup(13);
    const TMasteryMap map = TProgressPage::ReadMastery(*FSpread, setup, 3000);
    QList<TNumoraExpression> expressions;
    QBENCHMARK {
        expressions.clear();
        for (const TMasteryCell& c : PracticeCells(map, 100))
            expressions.append(*ExpressionOfCell(setup, c));
    }
    QVERIFY(!expressions.isEmpty() && expressions.size() <= 100);
}

// 2..99 x 2..99 is too large for cells: every multiplication answer is read and counted.
void BenchMastery::largeSetup() {
    TMasteryChart chart;
    chart.resize(290, 260);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        chart.SetMap(TProgressPage::ReadMastery(*FSpread, Setup(99), 3000));
        chart.render(&image);
    }
    QVERIFY(!chart.Map()->Classes.isEmpty());
    qInfo("%.1f ms of processor time per map", (CpuMs() - t0) / runs);
}

QTEST_MAIN(BenchMastery)
#include "bench_mastery.moc"
