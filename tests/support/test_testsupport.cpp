// The fixtures the tests build their cases from: what they write and read back, the counts of
// a stored test, and the generated history, the same from the same seed.
#include "History.h"
#include "HistoryFixture.h"
#include "StoredTest.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// An answer to "2 + 2"; with no verdict, UserResult, Correct and TimeMs stay empty, so it counts
// as unanswered and timeMs is ignored.
THistoryAnswer Given(int position, std::optional<bool> correct, qint64 timeMs) {
    THistoryAnswer a{position, QStringLiteral("2 + 2"), QStringLiteral("4"), {}, {}, {}, {}};
    if (correct) {
        a.UserResult = *correct ? QStringLiteral("4") : QStringLiteral("5");
        a.Correct = correct;
        a.TimeMs = timeMs;
    }
    return a;
}

// The tests of a history as stored, oldest first, with their answers.
QList<THistoryTest> StoredTests(const QString& file) {
    THistory h(file);
    QList<THistoryTest> tests;
    // An open that is not writable yields an empty list, which then fails the size comparison.
    if (h.OpenExisting() != THistoryState::Writable)
        return tests;
    const QList<THistoryEntry> entries = h.Tests();
    // Walked backwards so that the result comes out oldest first.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        tests << h.Test(it->Test.Id).value_or(THistoryTest());
    return tests;
}

} // namespace

class TestTestSupport : public QObject {
    Q_OBJECT
private slots:
    void with_data();
    void with();
    void crlf();
    void bytesAndText();
    void storedTest_data();
    void storedTest();
    void countAnswersStartsAfresh();
    void historyFromItsSeed();
};

void TestTestSupport::with_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("replaced in place")
        << QStringList{"A=1", "B=2"} << QStringList{"A=3"} << QStringList{"A=3", "B=2"};
    // "A=" is not a prefix of "AB=9", so "A=1" is kept.
    QTest::newRow("a longer name is another entry")
        << QStringList{"A=1", "AB=2"} << QStringList{"AB=9"} << QStringList{"A=1", "AB=9"};
    // Names are compared case by case, so "a" is a new entry.
    QTest::newRow("an unknown name is added, so that a misspelling shows")
        << QStringList{"A=1"} << QStringList{"a=1"} << QStringList{"A=1", "a=1"};
    QTest::newRow("an empty value") << QStringList{"A=1"} << QStringList{"A="} << QStringList{"A="};
    QTest::newRow("no changes") << QStringList{"A=1"} << QStringList{} << QStringList{"A=1"};
}

void TestTestSupport::with() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, result);
    QCOMPARE(With(entries, changes), result);
}

void TestTestSupport::crlf() {
    QCOMPARE(Crlf("[MAIN]\nA=1\n\n"), QByteArray("[MAIN]\r\nA=1\r\n\r\n"));
    QCOMPARE(Crlf("no break"), QByteArray("no break"));
    QCOMPARE(Crlf(""), QByteArray());
}

void TestTestSupport::bytesAndText() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    // The explicit length keeps the NUL byte that a C-string would end at, so binary bytes and CR
    // LF must pass through unchanged.
    const QByteArray bytes("a\0b\r\n", 5);
    WriteBytes(path, bytes);
    QCOMPARE(ReadBytes(path), bytes);
    // Written again, the file holds the new bytes alone.
    WriteBytes(path, "c");
    QCOMPARE(ReadBytes(path), QByteArray("c"));
    WriteText(path, QStringLiteral("Zażółć"));
    // The UTF-8 bytes of the text, with no byte-order mark in front.
    QCOMPARE(ReadBytes(path), QByteArray("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"));
    QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("missing"))), QByteArray("<unreadable>"));
    // A folder cannot be read as a file, so it too gives the marker.
    QCOMPARE(ReadBytes(dir.path()), QByteArray("<unreadable>"));
}

void TestTestSupport::storedTest_data() {
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QList<THistoryAnswer>>("answers");
    QTest::addColumn<QList<int>>("counts"); // operands, expressions, answered, correct
    QTest::addColumn<qint64>("totalMs");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("all right") << "1..9;1..9"
                               << QList<THistoryAnswer>{Given(1, true, 900), Given(2, true, 1100)}
                               << QList<int>{2, 2, 2, 2} << qint64(2000) << false;
    // The wrong answer's 700 ms is added to the right one's 300 ms: 1000 in all, 1 of 2 correct.
    QTest::newRow("a wrong answer counts its time")
        << "1..9;1..9;1..9" << QList<THistoryAnswer>{Given(1, false, 700), Given(2, true, 300)}
        << QList<int>{3, 2, 2, 1} << qint64(1000) << false;
    // 1 answered of 2 expressions makes it stopped; the unanswered one adds no time.
    QTest::newRow("one left unanswered: stopped")
        << "-5..5" << QList<THistoryAnswer>{Given(1, true, 400), Given(2, std::nullopt, 0)}
        << QList<int>{1, 2, 1, 1} << qint64(400) << true;
    // Operands still come from the ranges; 0 answered of 0 expressions is not stopped.
    QTest::newRow("no answers") << "1..9;1..9" << QList<THistoryAnswer>{} << QList<int>{2, 0, 0, 0}
                                << qint64(0) << false;
}

void TestTestSupport::storedTest() {
    QFETCH(QString, ranges);
    QFETCH(QList<THistoryAnswer>, answers);
    QFETCH(QList<int>, counts);
    QFETCH(qint64, totalMs);
    QFETCH(bool, stopped);
    // A fixed time with an offset, which must come back unchanged in StartedAt.
    const QDateTime at =
        QDateTime::fromString(QStringLiteral("2025-03-01T09:00:00.000+01:00"), Qt::ISODateWithMs);
    const THistoryTest t = StoredTest(at, QStringLiteral("Addition"), ranges, answers);
    QCOMPARE(t.StartedAt, at);
    QCOMPARE(t.Kind, QStringLiteral("Addition"));
    QCOMPARE(t.Ranges, ranges);
    QCOMPARE((QList<int>{t.Operands, t.Expressions, t.Answered, t.Correct}), counts);
    QCOMPARE(t.TotalMs, totalMs);
    QCOMPARE(t.Stopped, stopped);
    QCOMPARE(t.Answers, answers);
    // StoredTest leaves the id at zero and the test file, retry and time limit unset.
    QCOMPARE(t.Id, qint64(0));
    QVERIFY(!t.TestFile && !t.RetryOf && !t.TimeLimitS);
}

void TestTestSupport::countAnswersStartsAfresh() {
    THistoryTest t;
    // Stale counts, so that the result shows CountAnswers replaces them: 250 + 750 = 1000 ms, 2
    // answered, 1 correct.
    t.Answered = t.Correct = 7;
    t.TotalMs = 99999;
    t.Answers = {Given(1, true, 250), Given(2, false, 750), Given(3, std::nullopt, 0)};
    CountAnswers(t);
    QCOMPARE(t.Answered, 2);
    QCOMPARE(t.Correct, 1);
    QCOMPARE(t.TotalMs, qint64(1000));
}

// The same seed and last day give the same history; another seed another one.
void TestTestSupport::historyFromItsSeed() {
    QTemporaryDir dir;
    THistoryFixtureParams params;
    params.Tests = 40;
    params.Seed = 11;
    // A fixed last day keeps both files alike whatever day the test runs; a null one would mean
    // today.
    params.LastDay = QDate(2025, 6, 30);
    QString error;
    const QString a = dir.filePath(QStringLiteral("a.sqlite"));
    const QString b = dir.filePath(QStringLiteral("b.sqlite"));
    const QString c = dir.filePath(QStringLiteral("c.sqlite"));
    QVERIFY2(MakeHistoryFixture(a, params, &error), qPrintable(error));
    QVERIFY2(MakeHistoryFixture(b, params, &error), qPrintable(error));
    // Only the seed differs for the third file.
    params.Seed = 12;
    QVERIFY2(MakeHistoryFixture(c, params, &error), qPrintable(error));

    const QList<THistoryTest> first = StoredTests(a);
    QCOMPARE(first.size(), 40);
    QCOMPARE(StoredTests(b), first);
    QVERIFY(StoredTests(c) != first);
    // Each stored as the program stores one: its counts follow from its answers.
    for (const THistoryTest& t : first) {
        THistoryTest counted = t;
        CountAnswers(counted);
        // TotalMs is compared only for tests without a time limit.
        if (!t.TimeLimitS)
            QCOMPARE(counted.TotalMs, t.TotalMs);
        QCOMPARE(counted.Answered, t.Answered);
        QCOMPARE(counted.Correct, t.Correct);
        // Every expression is stored with an answer.
        QCOMPARE(t.Expressions, int(t.Answers.size()));
    }
    const std::optional<THistoryFixture> read = ReadHistoryFixture(a, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->Tests, 40);
    QCOMPARE(read->LastDay, params.LastDay);
    qint64 answers = 0;
    for (const THistoryTest& t : first)
        answers += t.Expressions;
    // The read count of answers is the sum of all tests' expressions.
    QCOMPARE(read->Answers, answers);

    // No tests is refused with this message, even though the path is one already written.
    params.Tests = 0;
    QVERIFY(!MakeHistoryFixture(c, params, &error));
    QCOMPARE(error, QStringLiteral("no tests to make"));
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "test_testsupport.moc"
