// Stores COUNT tests of ANSWERS answers each under the kind TAG into the history FILE, one after
// another as fast as it can; the test of two programs sharing one file runs two of these at once.
// Exits 0 when every test was stored.
#include "History.h"
#include "StoredTest.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "usage: history_writer FILE TAG COUNT ANSWERS\n";
        return 2;
    }
    THistory history(args.at(1), 10000);
    history.SetNoticeHandler([](const THistoryNotice& n) {
        QTextStream(stderr) << "notice " << n.Kind << ": " << n.File << ": " << n.Reason << '\n';
    });
    const QString tag = args.at(2);
    const int count = args.at(3).toInt();
    const int answers = args.at(4).toInt();
    int stored = 0;
    for (int i = 0; i < count; ++i) {
        QList<THistoryAnswer> right;
        for (int p = 1; p <= answers; ++p) {
            const QString sum = QString::number(p + i);
            right.append(THistoryAnswer{p, QStringLiteral("%1 + %2").arg(p).arg(i), sum, sum, true,
                                        1000, 400});
        }
        if (history.Store(StoredTest(QDateTime::currentDateTime(), tag, QStringLiteral("1..9;1..9"),
                                     right)) > 0)
            ++stored;
    }
    QTextStream(stdout) << stored << '\n';
    return stored == count ? 0 : 1;
}
