// The mastery map over a generated ten-year history (HistoryFixture.h), whose facts'
// summaries were folded as the writer folds them: the map of the 12 x 12 tables read and drawn,
// the practice of weak facts built, the summaries with their changes read for a small and a
// large setup, and, for comparison, the large setup counted from every answer of its kind.
#include "CpuTime.h"
#include "History.h"
#include "HistoryFixture.h"
#include "MasteryChart.h"
#include "ProgressPage.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

qint64 Answered(const QHash<TFact, QList<TFactAnswer>>& answers) {
    qint64 n = 0;
    for (const QList<TFactAnswer>& list : answers)
        n += list.size();
    return n;
}

} // namespace

class BenchMastery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void map12();
    void weakTest();
    void weakTestFromMap();
    void largeSetup();
    void foldedMastery_data();
    void foldedMastery();
    void factAnswers_data();
    void factAnswers();
    void foldAgain();

private:
    QTemporaryDir FDir;
    THistoryFixture FFixture;
    std::unique_ptr<THistory> FHistory;
};

void BenchMastery::initTestCase() {
    QVERIFY(FDir.isValid());
    QString error;
    const QString file = FDir.filePath(QStringLiteral("history.sqlite"));
    const std::optional<THistoryFixture> f = CopiedHistoryFixture(file, &error);
    QVERIFY2(f, qPrintable(error));
    FFixture = *f;
    FHistory = std::make_unique<THistory>(file);
    QCOMPARE(FHistory->Open(), THistoryState::Writable);
    // Folded when the fixture was made: nothing to do.
    QVERIFY(FHistory->FoldFacts(3000));
}

// From the history to the map painted: the page's read of the facts and one full paint.
void BenchMastery::map12() {
    TMasteryChart chart;
    chart.resize(290, 260);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        chart.SetMap(TProgressPage::ReadMastery(*FHistory, FixtureTablesSetup(), 3000));
        chart.render(&image);
    }
    QVERIFY(chart.Map()->Facts.size() > 0);
    qInfo("%.1f ms of processor time per map, %lld facts answered", (CpuMs() - t0) / runs,
          qint64(chart.Map()->Facts.size()));
}

// The practice test of 100 expressions: the facts read, chosen and written by the generator.
void BenchMastery::weakTest() {
    const TMasterySetup setup = FixtureTablesSetup();
    QList<TNumoraExpression> expressions;
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        const TMasteryMap map = TProgressPage::ReadMastery(*FHistory, setup, 3000);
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
    const TMasterySetup setup = FixtureTablesSetup();
    const TMasteryMap map = TProgressPage::ReadMastery(*FHistory, setup, 3000);
    QList<TNumoraExpression> expressions;
    QBENCHMARK {
        expressions.clear();
        for (const TMasteryCell& c : PracticeCells(map, 100))
            expressions.append(*ExpressionOfCell(setup, c));
    }
    QVERIFY(!expressions.isEmpty() && expressions.size() <= 100);
}

// 2..99 x 2..99 read and drawn as the page reads it.
void BenchMastery::largeSetup() {
    TMasteryChart chart;
    chart.resize(290, 260);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    const double t0 = CpuMs();
    int runs = 0;
    QBENCHMARK {
        ++runs;
        chart.SetMap(TProgressPage::ReadMastery(*FHistory, FixtureLargeSetup(), 3000));
        chart.render(&image);
    }
    QVERIFY(!chart.Map()->Classes.isEmpty());
    qInfo("%.1f ms of processor time per map", (CpuMs() - t0) / runs);
}

void BenchMastery::foldedMastery_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("2..9 x 2..9") << false;
    QTest::newRow("2..99 x 2..99") << true;
}

// The summaries and the changes of mastery made into the map, without a look at the answers.
void BenchMastery::foldedMastery() {
    QFETCH(bool, large);
    const TMasterySetup setup = large ? FixtureLargeSetup() : FixtureSmallSetup();
    TMasteryMap map;
    qsizetype changes = 0;
    QBENCHMARK {
        std::optional<THistory::TFoldedMastery> folded = FHistory->FoldedMastery(setup, 3000, true);
        QVERIFY(folded);
        changes = folded->Changes.size();
        map = MasteryMapOfRecords(setup, std::move(folded->Records), FFixture.LastDay,
                                  folded->Changes);
    }
    QVERIFY(!map.Facts.isEmpty());
    qInfo("%lld facts answered, %lld changes of mastery, %lld days on the line",
          qint64(map.Facts.size()), qint64(changes), qint64(map.MasteredOverTime.size()));
}

void BenchMastery::factAnswers_data() {
    QTest::addColumn<bool>("withMap");
    QTest::newRow("read") << false;
    QTest::newRow("read and map") << true;
}

// The large setup from every two-operand answer of its kind, as before the summaries.
void BenchMastery::factAnswers() {
    QFETCH(bool, withMap);
    const TMasterySetup setup = FixtureLargeSetup();
    qint64 answers = 0;
    QBENCHMARK {
        QHash<TFact, QList<TFactAnswer>> byFact = FHistory->FactAnswers(setup);
        answers = Answered(byFact);
        if (withMap)
            QVERIFY(
                !MasteryMapOf(setup, std::move(byFact), 3000, FFixture.LastDay).Classes.isEmpty());
    }
    QVERIFY(answers > 0);
    qInfo("%lld answers of the setup's facts", answers);
}

// Every answer folded again, as for another fluency threshold: once, on a copy.
void BenchMastery::foldAgain() {
    const QString file = FDir.filePath(QStringLiteral("fold.sqlite"));
    QString error;
    QVERIFY2(CopyHistoryFile(FFixture.File, file, &error), qPrintable(error));
    THistory h(file);
    QCOMPARE(h.Open(), THistoryState::Writable);
    bool folded = false;
    const double t0 = CpuMs();
    QBENCHMARK_ONCE {
        folded = h.FoldFacts(2500);
    }
    QVERIFY(folded);
    qInfo("%.0f ms of processor time", CpuMs() - t0);
}

QTEST_MAIN(BenchMastery)
#include "bench_mastery.moc"
