/*
 * Creates the history file through THistory so its schema exists, then fills it over a separate
 * SQLite connection with recursive CTE inserts of tests and answers in one transaction. Test
 * totals are then recomputed from the answers, and ANALYZE gives the planner statistics of the
 * full data.
 */
#pragma once
// A large generated practice history for the benchmarks: 10 000 tests of 100 answers, one
// setup holding half of them.

#include "History.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

constexpr int kTests = 10000;
constexpr int kAnswers = 100;

// Filled by SQL itself: storing 10 000 tests one by one would time the generator, not the reads.
inline void GenerateHistory(const QString& file) {
    {
        // Scoped so the THistory is gone before the raw connection opens the same file.
        THistory h(file);
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    {
        // A named connection keeps clear of the default one; the enclosing block lets db and q go
        // before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "generate");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Both inserts and the update share one transaction. In the tests insert, i = 9 is odd and
        // a multiple of 3, so Addition with ranges 1..9;1..99; i = 10 is Multiplication and marked
        // stopped.
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        // Half the tests in one setup, the rest over three others; one test every 50 minutes.
        QVERIFY2(
            q.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO tests (id, started_at, kind, operands, ranges, "
                       "expressions, answered, correct, total_ms, stopped, test_file) SELECT i, "
                       "strftime('%Y-%m-%dT%H:%M:%S', '2024-01-01', "
                       "'+' || (i * 3000) || ' seconds') || '.000+01:00', CASE WHEN i % 2 = 0 THEN "
                       "'Multiplication' WHEN i % 3 = 0 THEN 'Addition' ELSE 'Subtraction' END, 2, "
                       "CASE WHEN i % 2 = 0 THEN '2..99;2..99' ELSE '1..' || (i % 3 + 9) || "
                       "';1..99' END, %2, %2, %2 - i % 5, 0, i % 10 = 0, NULL FROM n")
                       .arg(kTests)
                       .arg(kAnswers)),
            qPrintable(q.lastError().text()));
        // Answer i goes to test i / 100 + 1 at position i % 100 + 1, so i = 250 is test 3,
        // position 51; every 11th answer is left unanswered, with NULLs.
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
        // The insert's answered, correct and total_ms were placeholders; count(user_result) skips
        // the unanswered NULLs.
        QVERIFY(q.exec(QStringLiteral(
            "UPDATE tests SET total_ms = (SELECT sum(time_ms) FROM answers WHERE test_id = id),"
            " answered = (SELECT count(user_result) FROM answers WHERE test_id = id),"
            " correct = (SELECT count(*) FROM answers WHERE test_id = id AND correct = 1)")));
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        QVERIFY(q.exec(QStringLiteral("ANALYZE")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}
