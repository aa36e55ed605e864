// The practice history on a generated ten-year history (HistoryFixture.h): the reads of
// the Progress page and of the export, and the writes of a test stored or deleted, each on a
// copy of the cached file so that the cache is never written.
#include "CpuTime.h"
#include "History.h"
#include "HistoryFixture.h"
#include "HistoryWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

class BenchHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void testsPage();
    void testsNewestFirst();
    void setups();
    void trendOfBusiestSetup();
    void bestsOfBusiestSetup();
    void newBestsOfNewest();
    void practice();
    void storeHundredAnswers();
    void handOverToWriter();
    void deleteTest();
    void exportRows();

private:
    // A copy of the fixture of its own for each case that writes.
    QString Copy(const QString& name);
    QTemporaryDir FDir;
    THistoryFixture FFixture;
    std::unique_ptr<THistory> FHistory;
};

namespace {

QList<std::pair<qint64, qint64>> RangesOf(const QString& text) {
    QList<std::pair<qint64, qint64>> ranges;
    for (const QString& row : text.split(u';')) {
        const QStringList ends = row.split(QStringLiteral(".."));
        ranges.append({ends.value(0).toLongLong(), ends.value(1).toLongLong()});
    }
    return ranges;
}

} // namespace

void BenchHistory::initTestCase() {
    QVERIFY(FDir.isValid());
    QElapsedTimer t;
    t.start();
    QString error;
    const std::optional<THistoryFixture> f = CachedHistoryFixture(BenchFixtureTests(), &error);
    QVERIFY2(f, qPrintable(error));
    FFixture = *f;
    qInfo("fixture %s: %d tests, %lld answers up to %s, busiest setup %s %s (%d tests); ready "
          "in %lld ms",
          qPrintable(FFixture.File), FFixture.Tests, FFixture.Answers,
          qPrintable(FFixture.LastDay.toString(Qt::ISODate)), qPrintable(FFixture.Busiest.Kind),
          qPrintable(FFixture.Busiest.Ranges), FFixture.Busiest.Tests, t.elapsed());
    FHistory = std::make_unique<THistory>(Copy(QStringLiteral("read.sqlite")));
    QCOMPARE(FHistory->Open(), THistoryState::Writable);
}

QString BenchHistory::Copy(const QString& name) {
    const QString file = FDir.filePath(name);
    QString error;
    if (!CopyHistoryFile(FFixture.File, file, &error))
        qFatal("%s", qPrintable(error));
    return file;
}

// One page of the list of past tests, as a long history is shown.
void BenchHistory::testsPage() {
    QList<THistoryEntry> page;
    QBENCHMARK {
        page = FHistory->TestsPage(0, 200);
    }
    QCOMPARE(page.size(), 200);
    QCOMPARE(page.constFirst().Test.Id, FFixture.NewestId);
}

void BenchHistory::testsNewestFirst() {
    QList<THistoryEntry> tests;
    const double cpu0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        tests = FHistory->Tests();
        ++runs;
    }
    qInfo("%.1f ms of processor time per call", (CpuMs() - cpu0) / runs);
    QCOMPARE(tests.size(), FFixture.Tests);
}

void BenchHistory::setups() {
    QList<THistorySetup> setups;
    QBENCHMARK {
        setups = FHistory->Setups();
    }
    QVERIFY(setups.contains(FFixture.Busiest));
}

void BenchHistory::trendOfBusiestSetup() {
    QList<THistoryEntry> trend;
    const double cpu0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        trend = FHistory->Trend(FFixture.Busiest.Kind, FFixture.Busiest.Ranges);
        ++runs;
    }
    qInfo("%.1f ms of processor time per call", (CpuMs() - cpu0) / runs);
    QCOMPARE(trend.size(), FFixture.Busiest.Tests);
}

void BenchHistory::bestsOfBusiestSetup() {
    THistoryBests bests;
    QBENCHMARK {
        bests = FHistory->Bests(FFixture.Busiest.Kind, FFixture.Busiest.Ranges);
    }
    QVERIFY(bests.FastestPerfectMedian && bests.MostAccurate && !bests.FastestWhole.isEmpty());
}

// What the results of a test just stored show of its bests.
void BenchHistory::newBestsOfNewest() {
    QBENCHMARK {
        FHistory->NewBests(FFixture.NewestId);
    }
}

void BenchHistory::practice() {
    THistoryPractice p;
    QBENCHMARK {
        p = FHistory->Practice(FFixture.LastDay, Qt::Monday);
    }
    QVERIFY(p.TestsToday > 0 && p.StreakDays > 0);
    qInfo("streak %d days, %d tests this week, %d today", p.StreakDays, p.TestsThisWeek,
          p.TestsToday);
}

// A test of 100 answers of the busiest setup stored after all the others, with the bests its
// results then show: the answers also fed into their facts' summaries.
void BenchHistory::storeHundredAnswers() {
    THistory h(Copy(QStringLiteral("store.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    QVERIFY(h.FoldFacts(3000));
    const QDateTime after(FFixture.LastDay.addDays(1), QTime(7, 0), QTimeZone(3600));
    const THistoryTest test =
        FixtureTest(FFixture.Busiest.Kind, RangesOf(FFixture.Busiest.Ranges), 100, after, 7);
    QCOMPARE(test.Answers.size(), 100);
    qint64 id = 0;
    QBENCHMARK {
        id = h.Store(test);
        h.NewBests(id);
    }
    QVERIFY(id > 0);
}

// What the window's thread spends on a test it stores: the hand-over to the writer thread, and
// apart from that how long the writer takes until the test is in the file.
void BenchHistory::handOverToWriter() {
    THistoryWriter writer(Copy(QStringLiteral("writer.sqlite")));
    writer.Open();
    writer.Wait();
    const QDateTime after(FFixture.LastDay.addDays(1), QTime(7, 0), QTimeZone(3600));
    const THistoryTest test =
        FixtureTest(FFixture.Busiest.Kind, RangesOf(FFixture.Busiest.Ranges), 100, after, 8);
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

// The newest tests of the busiest setup deleted one by one: each folds its facts' summaries
// again from their own answers.
void BenchHistory::deleteTest() {
    THistory h(Copy(QStringLiteral("delete.sqlite")));
    QCOMPARE(h.Open(), THistoryState::Writable);
    QList<THistoryEntry> trend = h.Trend(FFixture.Busiest.Kind, FFixture.Busiest.Ranges);
    QVERIFY(!trend.isEmpty());
    bool deleted = true;
    QBENCHMARK {
        deleted = !trend.isEmpty() && h.Delete(trend.takeLast().Test.Id) && deleted;
    }
    QVERIFY(deleted);
}

void BenchHistory::exportRows() {
    QFile out(QStringLiteral("/dev/null"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    qint64 rows = 0;
    QElapsedTimer t;
    qint64 ns = 0;
    double cpu = 0;
    int runs = 0;
    QBENCHMARK {
        t.start();
        const double cpu0 = CpuMs();
        QString error;
        rows = FHistory->ExportCsv(out, &error);
        cpu += CpuMs() - cpu0;
        ns += t.nsecsElapsed();
        ++runs;
    }
    QCOMPARE(rows, FFixture.Answers);
    // The processor time as well: on a shared machine the wall clock also counts the others.
    qInfo("export: %.0f rows per second (%.0f per second of processor time)",
          double(rows) * runs / (double(ns) / 1e9), double(rows) * runs / (cpu / 1e3));
}

QTEST_GUILESS_MAIN(BenchHistory)
#include "bench_history.moc"
