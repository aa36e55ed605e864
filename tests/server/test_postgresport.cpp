// The sender's connection to a real class server, started by tests/server/test-class-server.sh
// with the schema laid out and the roles pupil_a (a pupil) and teacher_t (a teacher) whose
// passwords are in $PGPASSFILE. What the server keeps is read back as the owner.
#include "ClassServer.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

using TFailure = TClassServerPort::TFailure;

// There is no user or password here. Each test sets PGUSER, and libpq takes the password from the
// file named by PGPASSFILE.
QString ConnInfo() {
    return QStringLiteral("host=%1 port=%2 dbname=numora")
        .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"));
}

// Builds a test of the given number of expressions whose values must survive the round trip: a
// start at UTC+1, a file name with quotes, the last answer left unanswered, and even positions
// typed as SQL text. With 3 answers, position 1 is right, 2 is wrong and 3 is open, which gives
// Answered 2 and Correct 1.
THistory::TOutgoing Outgoing(int answers) {
    THistory::TOutgoing o;
    // Each call gets a fresh id, so counting by id sees only this run's rows.
    o.Uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    o.MedianMs = 1234.5;
    THistoryTest& t = o.Test;
    // 21:05:57.120 at an offset of 3600 s is read back below as 20:05:57.120 in UTC.
    t.StartedAt = QDateTime(QDate(2025, 3, 1), QTime(21, 5, 57, 120), Qt::OffsetFromUTC, 3600);
    t.Kind = QStringLiteral("Multiplication");
    t.Operands = 2;
    t.Ranges = QStringLiteral("2..9;2..9");
    t.Expressions = answers;
    t.TotalMs = 9000;
    t.TimeLimitS = 60;
    t.TestFile = QStringLiteral("/home/a/it's \"mine\".NmrTest");
    for (int p = 1; p <= answers; ++p) {
        THistoryAnswer a;
        a.Position = p;
        a.Expression = QStringLiteral("%1 × 3").arg(p);
        a.ValidResult = QString::number(p * 3);
        // The last one unanswered: NULLs go as NULLs.
        if (p < answers) {
            a.UserResult = p % 2 ? a.ValidResult : QStringLiteral("'; DROP TABLE x; --");
            a.Correct = p % 2 == 1;
            a.TimeMs = 1000 + p;
            a.FirstKeyMs = 300 + p;
            ++t.Answered;
            t.Correct += p % 2;
        }
        t.Answers.append(a);
    }
    return o;
}

// A connection of the owner's, to see what the server keeps.
class TOwner {
public:
    // A second connection under its own name, so that it lives beside the port's connection and
    // logs in as PG_OWNER. Ok tells whether it opened, and each test checks it before use.
    TOwner() {
        FDb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("owner"));
        FDb.setConnectOptions(ConnInfo() + QStringLiteral(" user=") +
                              qEnvironmentVariable("PG_OWNER"));
        Ok = FDb.open();
        if (!Ok)
            qWarning() << FDb.lastError().text();
    }
    ~TOwner() {
        // FDb is emptied before removeDatabase, which expects that no QSqlDatabase still holds the
        // connection.
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("owner"));
    }
    // Runs one statement with positional values and returns the first column of the first row. If
    // the statement fails or yields no row, it warns and returns an invalid QVariant. That is why
    // the UPDATE statements here carry RETURNING.
    QVariant Value(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(FDb);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return {};
        }
        return q.value(0);
    }
    bool Ok = false;

private:
    QSqlDatabase FDb;
};

} // namespace

class TestPostgresPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void storedOnceAsItself();
    void droppedInTheMiddleStoresNothing();
    void failuresTold_data();
    void failuresTold();
};

void TestPostgresPort::initTestCase() {
    // QSKIP in initTestCase skips every test of the class.
    if (qEnvironmentVariable("PGHOST").isEmpty())
        QSKIP("needs the server of tests/server/test-class-server.sh");
}

// Every column arrives as it was, the learner is the database user, and a batch sent again
// stores nothing twice.
void TestPostgresPort::storedOnceAsItself() {
    // libpq takes the user from PGUSER, so the port logs in as the pupil while the owner
    // connection names its own user.
    qputenv("PGUSER", "pupil_a");
    TOwner owner;
    QVERIFY(owner.Ok);
    // The 1200-answer test makes a large batch. Together the two tests hold 3 + 1200 answer rows,
    // the count expected below.
    const QList<THistory::TOutgoing> batch = {Outgoing(3), Outgoing(1200)};
    {
        // The port is destroyed at the end of the block, before the owner reads anything back.
        TPostgresPort port(ConnInfo());
        QCOMPARE(int(port.Send(batch).Failure), int(TFailure::None));
        // The same batch is sent a second time. It reports no failure, and the counts below show
        // nothing was added.
        QCOMPARE(int(port.Send(batch).Failure), int(TFailure::None));
    }
    const QString uid = batch[0].Uid;
    QCOMPARE(owner
                 .Value(QStringLiteral("SELECT count(*) FROM numora.tests WHERE id IN (?, ?)"),
                        {batch[0].Uid, batch[1].Uid})
                 .toInt(),
             2);
    QCOMPARE(owner
                 .Value(QStringLiteral("SELECT count(*) FROM numora.answers WHERE test_id IN"
                                       " (?, ?)"),
                        {batch[0].Uid, batch[1].Uid})
                 .toInt(),
             1203);
    // Outgoing sets no learner, yet pupil_a comes back because the server takes it from the
    // connecting role. The columns are joined with '|' into one string, and stopped reads f
    // because this test was not stopped.
    QCOMPARE(owner
                 .Value(QStringLiteral(
                            "SELECT concat_ws('|', learner, to_char(started_at AT TIME ZONE 'UTC',"
                            " 'YYYY-MM-DD HH24:MI:SS.MS'), kind, operands, ranges, expressions,"
                            " answered, correct, total_ms, stopped, time_limit_s, median_ms,"
                            " test_file) FROM numora.tests WHERE id = ?"),
                        {uid})
                 .toString(),
             QStringLiteral("pupil_a|2025-03-01 20:05:57.120|Multiplication|2|2..9;2..9|3|2|1|"
                            "9000|f|60|1234.5|/home/a/it's \"mine\".NmrTest"));
    // The answers are joined in position order, with NULL shown as '-' or -1. The third answer's
    // user_result, correct, time_ms and first_key_ms come back NULL, and the SQL typed as an
    // answer is stored as text.
    QCOMPARE(owner
                 .Value(QStringLiteral("SELECT string_agg(concat_ws('|', position, expression,"
                                       " valid_result, coalesce(user_result, '-'),"
                                       " coalesce(correct::text, '-'), coalesce(time_ms, -1),"
                                       " coalesce(first_key_ms, -1)), ';' ORDER BY position)"
                                       " FROM numora.answers WHERE test_id = ?"),
                        {uid})
                 .toString(),
             QStringLiteral("1|1 × 3|3|3|true|1001|301;2|2 × 3|6|'; DROP TABLE x; --|false|1002|"
                            "302;3|3 × 3|9|-|-|-1|-1"));
}

// The connection is cut by the server half way through a batch: nothing of it is kept, the
// sender hears it passes, and the next send stores the whole batch once.
void TestPostgresPort::droppedInTheMiddleStoresNothing() {
    qputenv("PGUSER", "pupil_a");
    TOwner owner;
    QVERIFY(owner.Ok);
    const QList<THistory::TOutgoing> batch = {Outgoing(2), Outgoing(2), Outgoing(2)};
    TPostgresPort port(ConnInfo());
    int written = 0;
    // The port calls this after each test it writes. At the second test, the owner ends every
    // server process of pupil_a, which cuts the port's connection with the batch half written.
    port.SetAfterEachTest([&] {
        if (++written == 2)
            owner.Value(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM"
                                       " pg_stat_activity WHERE usename = 'pupil_a'"));
    });
    const TClassServerPort::TResult cut = port.Send(batch);
    // The cut counts as Unreachable and carries a reason. The count below shows that none of the
    // three tests was kept.
    QCOMPARE(int(cut.Failure), int(TFailure::Unreachable));
    QVERIFY(!cut.Reason.isEmpty());
    const QString count = QStringLiteral("SELECT count(*) FROM numora.tests WHERE id IN (?, ?, ?)");
    const QVariantList ids = {batch[0].Uid, batch[1].Uid, batch[2].Uid};
    QCOMPARE(owner.Value(count, ids).toInt(), 0);
    // With the hook gone, the same port object sends again and stores all three tests once.
    port.SetAfterEachTest(nullptr);
    QCOMPARE(int(port.Send(batch).Failure), int(TFailure::None));
    QCOMPARE(owner.Value(count, ids).toInt(), 3);
}

void TestPostgresPort::failuresTold_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("connInfo");
    QTest::addColumn<QString>("passFile");
    QTest::addColumn<QString>("ownerSql");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("words");
    // The password file written in failuresTold holds a password that is not the role's.
    const QString wrong = QDir::temp().filePath(QStringLiteral("numora-wrong-pgpass"));
    QTest::newRow("wrong password") << "pupil_a" << ConnInfo() << wrong << ""
                                    << int(TFailure::Refused) << "password authentication failed";
    QTest::newRow("no such role") << "nobody_here" << ConnInfo() << ""
                                  << "" << int(TFailure::Refused) << "password";
    QTest::newRow("a teacher takes no test") << "teacher_t" << ConnInfo() << ""
                                             << "" << int(TFailure::Refused) << "permission denied";
    // libpq reads a host starting with / as a socket folder. With no such folder the server is
    // unreachable, and the path shows up in the reason.
    QTest::newRow("server not there")
        << "pupil_a" << QStringLiteral("host=/nonexistent port=5432 dbname=numora") << ""
        << "" << int(TFailure::Unreachable) << "/nonexistent";
    // The owner sets the stored schema version to 2 before the send. The port refuses that layout
    // and names the version.
    QTest::newRow("a newer layout")
        << "pupil_a" << ConnInfo() << ""
        << "UPDATE numora.schema_version SET version = 2" << int(TFailure::Refused) << "version 2";
    // A password in the connection setting is refused, and failuresTold also checks that the
    // reason never repeats it.
    QTest::newRow("a password in the setting")
        << "pupil_a" << ConnInfo() + QStringLiteral(" password=secret") << ""
        << "" << int(TFailure::Refused) << "password";
}

void TestPostgresPort::failuresTold() {
    QFETCH(QString, user);
    QFETCH(QString, connInfo);
    QFETCH(QString, passFile);
    QFETCH(QString, ownerSql);
    QFETCH(int, failure);
    QFETCH(QString, words);
    TOwner owner;
    QVERIFY(owner.Ok);
    const QByteArray realPassFile = qgetenv("PGPASSFILE");
    // However the test ends, this puts PGPASSFILE back and, for a row that changed the layout,
    // sets the version back to 1. Later rows run against the same server.
    const auto restore = qScopeGuard([&] {
        qputenv("PGPASSFILE", realPassFile);
        if (!ownerSql.isEmpty())
            owner.Value(QStringLiteral("UPDATE numora.schema_version SET version = 1 RETURNING 1"));
    });
    if (!passFile.isEmpty()) {
        QFile f(passFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The line matches any host, port and database for pupil_a. libpq ignores a password file
        // that others can read, hence the owner-only permissions set next.
        f.write("*:*:*:pupil_a:not-the-password\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", passFile.toLocal8Bit());
    }
    qputenv("PGUSER", user.toUtf8());
    if (!ownerSql.isEmpty())
        owner.Value(ownerSql + QStringLiteral(" RETURNING version"));
    const THistory::TOutgoing test = Outgoing(2);
    TClassServerPort::TResult result;
    {
        // The port is destroyed before the checks, so its connection is gone by the time the owner
        // counts.
        TPostgresPort port(connInfo);
        result = port.Send({test});
    }
    QCOMPARE(int(result.Failure), failure);
    QVERIFY2(result.Reason.contains(words), qPrintable(result.Reason));
    QVERIFY(!result.Reason.contains(QStringLiteral("secret")));
    // After any of these failures, the test must not be on the server.
    QCOMPARE(
        owner.Value(QStringLiteral("SELECT count(*) FROM numora.tests WHERE id = ?"), {test.Uid})
            .toInt(),
        0);
}

QTEST_GUILESS_MAIN(TestPostgresPort)
#include "test_postgresport.moc"
