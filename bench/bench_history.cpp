// The practice history: storing one test, and the reads of the Progress page and the export on
// a large generated history (10 000 tests of 100 answers, one setup holding half of them).
#include "History.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

class BenchHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storeHundredAnswers();
    void testsNewestFirst();
    void trendOfLargestSetup();
    void bestsAndPractice();
    void exportRows();

private:
    QString Large() const { return FDir.filePath(QStringLiteral("large.sqlite")); }
    QTemporaryDir FDir;
};

namespace {

constexpr int kTests = 10000;

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
constexpr int kAnswers = 100;

THistoryTest HundredAnswers() {
    THistoryTest t;
    t.StartedAt = QDateTime::currentDateTime();
    t.Kind = QStringLiteral("Multiplication");
    t.Operands = 2;
    t.Ranges = QStringLiteral("2..99;2..99");
    t.Expressions = kAnswers;
    t.Answered = kAnswers;
    t.TotalMs = 0;
    for (int p = 1; p <= kAnswers; ++p) {
        const QString valid = QString::number(p * 37);
        const bool right = p % 7 != 0;
        t.Answers.append(THistoryAnswer{p, QStringLiteral("%1 \u00D7 37").arg(p), valid,
                                        right ? valid : QStringLiteral("1"), right, 1500 + p * 13,
                                        400 + p});
        t.Correct += right ? 1 : 0;
        t.TotalMs += 1500 + p * 13;
    }
    return t;
}

// Filled by SQL itself: storing 10 000 tests one by one would time the generator, not the reads.
void Generate(const QString& file) {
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
        // Half the tests in one setup, the rest over three others; one test every 50 minutes.
        QVERIFY2(
            q.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "%1) INSERT INTO tests SELECT i, strftime('%Y-%m-%dT%H:%M:%S', '2024-01-01', "
                    "'+' || (i * 3000) || ' seconds') || '.000+01:00', CASE WHEN i % 2 = 0 THEN "
                    "'Multiplication' WHEN i % 3 = 0 THEN 'Addition' ELSE 'Subtraction' END, 2, "
                    "CASE WHEN i % 2 = 0 THEN '2..99;2..99' ELSE '1..' || (i % 3 + 9) || "
                    "';1..99' END, %2, %2, %2 - i % 5, 0, i % 10 = 0, NULL FROM n")
                    .arg(kTests)
                    .arg(kAnswers)),
            qPrintable(q.lastError().text()));
        QVERIFY2(
            q.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO answers SELECT i / %2 + 1, i % %2 + 1, (i % 97) || ' "
                       "\u00D7 ' || (i % 89), CAST((i % 97) * (i % 89) AS TEXT), CASE WHEN i % 11 "
                       "= 0 THEN NULL ELSE CAST((i % 97) * (i % 89) AS TEXT) END, CASE WHEN i % 11 "
                       "= 0 THEN NULL ELSE 1 END, CASE WHEN i % 11 = 0 THEN NULL ELSE 800 + "
                       "abs(random() % 4000) END, CASE WHEN i % 11 = 0 THEN NULL ELSE 200 + "
                       "abs(random() % 900) END FROM n")
                       .arg(kTests * kAnswers - 1)
                       .arg(kAnswers)),
            qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral(
            "UPDATE tests SET total_ms = (SELECT sum(time_ms) FROM answers WHERE test_id = id),"
            " answered = (SELECT count(user_result) FROM answers WHERE test_id = id),"
            " correct = (SELECT count(*) FROM answers WHERE test_id = id AND correct = 1)")));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        QVERIFY(q.exec(QStringLiteral("ANALYZE")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

} // namespace

void BenchHistory::initTestCase() {
    QVERIFY(FDir.isValid());
    QElapsedTimer t;
    t.start();
    Generate(Large());
    qInfo("generated %d tests, %d answers in %lld ms", kTests, kTests * kAnswers, t.elapsed());
}

void BenchHistory::storeHundredAnswers() {
    THistory h(FDir.filePath(QStringLiteral("store.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    const THistoryTest test = HundredAnswers();
    QBENCHMARK {
        QVERIFY(h.Store(test) > 0);
    }
}

void BenchHistory::testsNewestFirst() {
    THistory h(Large());
    QCOMPARE(h.Open(), THistoryState::Writable);
    QList<THistoryEntry> tests;
    const double cpu0 = CpuSeconds();
    int runs = 0;
    QBENCHMARK {
        tests = h.Tests();
        ++runs;
    }
    qInfo("%.1f ms of processor time per call", (CpuSeconds() - cpu0) * 1000 / runs);
    QCOMPARE(tests.size(), kTests);
}

void BenchHistory::trendOfLargestSetup() {
    THistory h(Large());
    QCOMPARE(h.Open(), THistoryState::Writable);
    QList<THistoryEntry> trend;
    const double cpu0 = CpuSeconds();
    int runs = 0;
    QBENCHMARK {
        trend = h.Trend(QStringLiteral("Multiplication"), QStringLiteral("2..99;2..99"));
        ++runs;
    }
    qInfo("%.1f ms of processor time per call", (CpuSeconds() - cpu0) * 1000 / runs);
    QCOMPARE(trend.size(), kTests / 2);
}

void BenchHistory::bestsAndPractice() {
    THistory h(Large());
    QCOMPARE(h.Open(), THistoryState::Writable);
    QBENCHMARK {
        h.Setups();
        h.Practice(QDate(2025, 2, 1), Qt::Monday);
    }
}

void BenchHistory::exportRows() {
    THistory h(Large());
    QCOMPARE(h.Open(), THistoryState::Writable);
    const QString csv = FDir.filePath(QStringLiteral("out.csv"));
    qint64 rows = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    double cpu = 0;
    int runs = 0;
    QBENCHMARK {
        t.start();
        const double cpu0 = CpuSeconds();
        QString error;
        rows = h.ExportCsv(csv, &error);
        cpu += CpuSeconds() - cpu0;
        ns += t.nsecsElapsed();
        ++runs;
    }
    QCOMPARE(rows, qint64(kTests) * kAnswers);
    // The processor time as well: on a shared machine the wall clock also counts the others.
    qInfo("export: %.0f rows per second (%.0f per second of processor time)",
          double(rows) * runs / (double(ns) / 1e9), double(rows) * runs / cpu);
}

QTEST_GUILESS_MAIN(BenchHistory)
#include "bench_history.moc"
