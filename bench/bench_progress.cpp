// The Progress page over a large generated history: reading it and painting it when the page
// is opened, and the trend chart of 5 000 tests painted alone.
#include "HistoryFixture.h"
#include "ProgressPage.h"
#include "TrendChart.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <ctime>

class BenchProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openPage();
    void paintChart();

private:
    QTemporaryDir FDir;
    std::unique_ptr<THistory> FHistory;
};

void BenchProgress::initTestCase() {
    QVERIFY(FDir.isValid());
    const QString file = FDir.filePath(QStringLiteral("large.sqlite"));
    GenerateHistory(file);
    if (QTest::currentTestFailed())
        return;
    FHistory = std::make_unique<THistory>(file);
    QCOMPARE(FHistory->Open(), THistoryState::Writable);
}

void BenchProgress::openPage() {
    // From the tab clicked to the page painted: every read of the page and one full paint.
    timespec t0{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    int runs = 0;
    QBENCHMARK {
        ++runs;
        TProgressPage page;
        page.resize(692, 400);
        page.SetHistory(FHistory.get());
        page.show();
        page.repaint();
        QCOMPARE(page.Tests().size(), kTests);
    }
    // The processor time as well: on a shared machine the wall clock also counts the others.
    timespec t1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    qInfo("%.1f ms of processor time per opening",
          ((t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6) / runs);
}

void BenchProgress::paintChart() {
    TTrendChart chart;
    chart.resize(680, 200);
    chart.SetEntries(
        FHistory->Trend(QStringLiteral("Multiplication"), QStringLiteral("2..99;2..99")));
    QCOMPARE(chart.Entries().size(), kTests / 2);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        chart.render(&image);
    }
}

QTEST_MAIN(BenchProgress)
#include "bench_progress.moc"
