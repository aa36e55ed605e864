/*
 * Checks the time-formatting helpers against fixed tables, and checks the stopwatch
 * TClassTimeLogger against a clock the test moves. The stopwatch test installs FakeClock as the
 * tick source and sets gFakeNow before each StartLog, EndLog and ElapsedTimeMs. cleanup hands
 * SetPreciseTickSource a null source after every test function, which undoes FakeClock before
 * realClockCountsMilliseconds reads the clock.
 */
#include "FakeClock.h"
#include "TimeLogger.h"

#include <QTest>

class TestTimeLogger : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function, so FakeClock is taken out even when a
    // comparison in stopwatch fails and returns early.
    void cleanup() { SetPreciseTickSource(nullptr); }
    void msToSecStr_data();
    void msToSecStr();
    void msToTimeStr_data();
    void msToTimeStr();
    void padLeft();
    void stopwatch();
    void realClockCountsMilliseconds();
};

void TestTimeLogger::msToSecStr_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("4207") << 4207 << "4.207";
    QTest::newRow("45") << 45 << "0.045";
    QTest::newRow("61000") << 61000 << "61.000";
    QTest::newRow("0") << 0 << "0.000";
    QTest::newRow("999") << 999 << "0.999";
    QTest::newRow("1000") << 1000 << "1.000";
}

void TestTimeLogger::msToSecStr() {
    QFETCH(int, ms);
    QFETCH(QString, text);
    // The rows show three decimals always kept and no minutes, so 45 ms gives 0.045 and 61000 ms
    // gives 61.000.
    QCOMPARE(MsToSecStr(ms, 0, 3), text);
}

void TestTimeLogger::msToTimeStr_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0m 00.000s";
    QTest::newRow("42318") << qint64(42318) << "0m 42.318s";
    QTest::newRow("59999") << qint64(59999) << "0m 59.999s";
    QTest::newRow("60000") << qint64(60000) << "1m 00.000s";
    QTest::newRow("65432") << qint64(65432) << "1m 05.432s";
    QTest::newRow("185002") << qint64(185002) << "3m 05.002s";
    QTest::newRow("an hour stays minutes") << qint64(3600000) << "60m 00.000s";
}

void TestTimeLogger::msToTimeStr() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    // The four strings are the separator and units seen in the expected text. 65432 ms is 1 minute
    // and 5432 ms, shown as 1m 05.432s with the seconds padded to two digits.
    QCOMPARE(
        MsToTimeStr(ms, QStringLiteral(" "), QStringLiteral("m"), QString(), QStringLiteral("s")),
        text);
}

void TestTimeLogger::padLeft() {
    QCOMPARE(PadLeft(QStringLiteral("7"), 3, u'0'), QStringLiteral("007"));
    QCOMPARE(PadLeft(QStringLiteral("1234"), 3, u'0'), QStringLiteral("1234"));
    QCOMPARE(PadLeft(QString(), 2, u'x'), QStringLiteral("xx"));
}

void TestTimeLogger::stopwatch() {
    SetPreciseTickSource(FakeClock);
    gFakeNow = 1000;
    // The logger is made while the fake clock reads 1000, and that is the start the existing
    // comment subtracts. StartLog at 1500 then moves the start.
    TClassTimeLogger t;
    // Before the first EndLog the end time is 0: the span is minus the start time.
    QCOMPARE(t.ElapsedTimeMs(), qint64(-1000));
    gFakeNow = 1500;
    t.StartLog();
    gFakeNow = 1750;
    t.EndLog();
    QCOMPARE(t.ElapsedTimeMs(), qint64(250));
    gFakeNow = 2100;
    t.EndLog();
    QCOMPARE(t.ElapsedTimeMs(), qint64(600)); // both measured from the same start
    gFakeNow = 9999;
    QCOMPARE(t.ElapsedTimeMs(), qint64(600)); // reads no clock
}

void TestTimeLogger::realClockCountsMilliseconds() {
    const std::int64_t a = PreciseTickCountMs();
    QTest::qSleep(30);
    const std::int64_t b = PreciseTickCountMs();
    // Only a lower bound is checked, since qSleep may sleep longer on a busy machine. On failure
    // the message shows the span measured.
    QVERIFY2(b - a >= 30, qPrintable(QString::number(b - a)));
}

QTEST_GUILESS_MAIN(TestTimeLogger)
#include "test_timelogger.moc"
