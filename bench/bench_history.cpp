// The practice history: storing one test, and the reads of the Progress page and the export on
// a large generated history (10 000 tests of 100 answers, one setup holding half of them).
#include "HistoryFixture.h"
#include "HistoryWriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

class BenchHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storeHundredAnswers();
    void handOverToWriter();
    void testsNewestFirst();
    void trendOfLargestSetup();
    void bestsAndPractice();
    void exportRows();

private:
    QString Large() const { return FDir.filePath(QStringLiteral("large.sqlite")); }
    QTemporaryDir FDir;
};

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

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
        t.Answers.append(THistoryAnswer{p, QStringLiteral("%1 * 37").arg(p), valid,
                                        right ? valid : QStringLiteral("1"), right, 1500 + p * 13,
                                        400 + p});
        t.Correct += right ? 1 : 0;
        t.TotalMs += 1500 + p * 13;
    }
    return t;
}

} // namespace

void BenchHistory::initTestCase() {
    QVERIFY(FDir.isValid());
    QElapsedTimer t;
    t.start();
    GenerateHistory(Large());
    if (QTest::currentTestFailed())
        return;
    qInfo("generated %d tests, %d answers in %lld ms", kTests, kTests * kAnswers, t.elapsed());
}

void BenchHistory::storeHundredAnswers() {
    THistory h(FDir.filePath(QStringLiteral("store.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    // As the writer keeps it: every answer also fed into its fact's summary.
    QVERIFY(h.FoldFacts(3000));
    const THistoryTest test = HundredAnswers();
    QBENCHMARK {
        QVERIFY(h.Store(test) > 0);
    }
}

// What the window's thread spends on a test it stores: the hand-over to the writer thread, and
// apart from that how long the writer takes until the test is in the file.
void BenchHistory::handOverToWriter() {
    THistoryWriter writer(FDir.filePath(QStringLiteral("writer.sqlite")));
    writer.Open();
    writer.Wait();
    const THistoryTest test = HundredAnswers();
    const int runs = 200;
    QElapsedTimer t;
    qint64 handOverNs = 0;
    t.start();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer h;
        h.start();
        writer.Store(test, quint64(i));
        handOverNs += h.nsecsElapsed();
    }
    writer.Wait();
    qInfo("hand-over %.1f us per test on the caller's thread; %.2f ms per test until stored",
          double(handOverNs) / runs / 1000.0, double(t.nsecsElapsed()) / runs / 1e6);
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
