// The class server under a class's load, against the PostgreSQL of scripts/bench-class-server:
//   bench_classserver one START_MS      one program's writer and sender: waits for the instant
//                                       START_MS (ms since the epoch), stores one test, sends
//                                       it, and prints how long after START_MS it was on the
//                                       server
//   bench_classserver queue COUNT       COUNT tests waiting in a history after an outage, sent
//                                       at once; prints the time and the tests per second
// The server's connection is the environment's (PGHOST, PGPORT, PGUSER, PGPASSFILE).
#include "ClassServer.h"
#include "HistoryWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

QString ConnInfo() {
    return QStringLiteral("host=%1 port=%2 dbname=numora")
        .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"));
}

THistoryTest MakeTest(int i) {
    THistoryTest t;
    t.StartedAt = QDateTime::currentDateTime().addSecs(-86400 + i);
    t.Kind = QStringLiteral("Multiplication");
    t.Operands = 2;
    t.Ranges = QStringLiteral("2..9;2..9");
    t.Expressions = 10;
    t.TotalMs = 0;
    for (int p = 1; p <= 10; ++p) {
        THistoryAnswer a;
        a.Position = p;
        const int x = 2 + (i + p) % 8;
        const int y = 2 + (i * 3 + p) % 8;
        a.Expression = QStringLiteral("%1 × %2").arg(x).arg(y);
        a.ValidResult = QString::number(x * y);
        a.UserResult = p % 4 ? a.ValidResult : QString::number(x * y + 1);
        a.Correct = p % 4 != 0;
        a.TimeMs = 900 + 37 * p;
        a.FirstKeyMs = 400 + 11 * p;
        t.TotalMs += *a.TimeMs;
        ++t.Answered;
        t.Correct += *a.Correct ? 1 : 0;
        t.Answers.append(a);
    }
    return t;
}

// Runs the event loop until the sender says nothing waits.
bool SentAll(TClassSender& sender, int seconds) {
    QEventLoop loop;
    bool done = false;
    QObject::connect(&sender, &TClassSender::waiting, &loop, [&](int count, const QString& why) {
        if (!why.isEmpty())
            std::fprintf(stderr, "waiting %d: %s\n", count, qPrintable(why));
        if (count == 0) {
            done = true;
            loop.quit();
        }
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    sender.Poke();
    loop.exec();
    return done;
}

int One(qint64 startMs) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite"));
    THistoryWriter writer(file);
    writer.SetSendToServer(true);
    TClassSender sender(file, [] { return std::make_unique<TPostgresPort>(ConnInfo()); });
    sender.SetBeforeOpen([&writer] { writer.Wait(); });
    sender.SetPauses(50, 1000, 1000);
    writer.Open();
    writer.Wait();
    const qint64 wait = startMs - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(quint64(wait));
    writer.Store(MakeTest(0), 1);
    writer.Wait();
    if (!SentAll(sender, 60)) {
        std::fprintf(stderr, "not sent within 60 s\n");
        return 1;
    }
    std::printf("%lld\n", QDateTime::currentMSecsSinceEpoch() - startMs);
    return 0;
}

int Queue(int count) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("history.sqlite"));
    {
        THistory h(file);
        h.SetSendToServer(true);
        if (h.Open() != THistoryState::Writable)
            return 1;
        QList<THistoryTest> tests;
        for (int i = 0; i < count; ++i)
            tests.append(MakeTest(i));
        if (h.StoreBatch(tests) != count) {
            std::fprintf(stderr, "%s\n", qPrintable(h.LastError()));
            return 1;
        }
    }
    TClassSender sender(file, [] { return std::make_unique<TPostgresPort>(ConnInfo()); });
    QElapsedTimer timer;
    timer.start();
    if (!SentAll(sender, 600))
        return 1;
    const double s = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%d tests (10 answers each) sent in %.2f s: %.0f tests/s\n", count, s,
                double(count) / s);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("one"))
        return One(args.at(2).toLongLong());
    if (args.size() == 3 && args.at(1) == QStringLiteral("queue"))
        return Queue(args.at(2).toInt());
    std::fprintf(stderr, "usage: bench_classserver one START_MS | queue COUNT\n");
    return 2;
}
