// The Progress page over a generated ten-year history (HistoryFixture.h): reading it and
// painting it when the page is opened, and the trend chart of the busiest setup painted alone.
#include "CpuTime.h"
#include "History.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"
#include "ProgressPage.h"
#include "TrendChart.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class BenchProgress : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openPage();
    void paintChart();

private:
    QTemporaryDir FDir;
    THistoryFixture FFixture;
    std::unique_ptr<THistory> FHistory;
    std::unique_ptr<THistoryReader> FReader;
};

void BenchProgress::initTestCase() {
    QVERIFY(FDir.isValid());
    QString error;
    const QString file = FDir.filePath(QStringLiteral("history.sqlite"));
    const std::optional<THistoryFixture> f = CopiedHistoryFixture(file, &error);
    QVERIFY2(f, qPrintable(error));
    FFixture = *f;
    FHistory = std::make_unique<THistory>(file);
    QCOMPARE(FHistory->Open(), THistoryState::Writable);
    FReader = std::make_unique<THistoryReader>(file);
}

void BenchProgress::openPage() {
    // From the tab clicked to the page painted: every read of the page, on the reader's
    // thread, its results shown, and one full paint.
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        TProgressPage page;
        page.resize(692, 400);
        page.SetHistory(FReader.get());
        page.show();
        while (page.Busy()) {
            FReader->Wait();
            QCoreApplication::processEvents();
        }
        page.repaint();
        QCOMPARE(page.TestCount(), FFixture.Tests);
        QCOMPARE(page.Tests().size(), std::min(FFixture.Tests, TProgressPage::TestsPageSize));
    }
    // The processor time as well: on a shared machine the wall clock also counts the others.
    qInfo("%.1f ms of processor time per opening", (CpuMs() - t0) / runs);
}

void BenchProgress::paintChart() {
    TTrendChart chart;
    chart.resize(680, 200);
    chart.SetEntries(FHistory->Trend(FFixture.Busiest.Kind, FFixture.Busiest.Ranges));
    QCOMPARE(chart.Entries().size(), FFixture.Busiest.Tests);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK {
        chart.render(&image);
    }
}

QTEST_MAIN(BenchProgress)
#include "bench_progress.moc"
