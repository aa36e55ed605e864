// Writes a generated practice history, for the end-to-end tests and by hand:
//   numora_make_history FILE [TESTS] [SEED]   a new history of TESTS tests (36500: ten years)
//                                              ending today; FILE is replaced
//   numora_make_history --cached [TESTS]      the benchmarks' cached history, made when
//                                              missing; prints its path
#include "HistoryFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHashFunctions>
#include <QStringList>
#include <cstdio>

namespace {

int Usage() {
    std::fputs("usage: numora_make_history FILE [TESTS] [SEED]\n"
               "       numora_make_history --cached [TESTS]\n",
               stderr);
    return 2;
}

bool Number(const QString& text, qint64 max, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 1 && value <= max;
}

} // namespace

int main(int argc, char** argv) {
    // The summaries are written in the order of hashes: the same file from the same arguments.
    QHashSeed::setDeterministicGlobalSeed();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.size() > 3)
        return Usage();
    qint64 tests = kTenYearTests;
    if (args.size() >= 2 && !Number(args[1], 10000000, tests))
        return Usage();
    QString error;
    QElapsedTimer timer;
    timer.start();
    if (args[0] == QStringLiteral("--cached")) {
        if (args.size() > 2)
            return Usage();
        const std::optional<THistoryFixture> f = CachedHistoryFixture(int(tests), &error);
        if (!f) {
            std::fprintf(stderr, "numora_make_history: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(f->File));
        return 0;
    }
    THistoryFixtureParams params;
    params.Tests = int(tests);
    if (args.size() == 3) {
        qint64 seed = 0;
        if (!Number(args[2], 0xFFFFFFFFLL, seed))
            return Usage();
        params.Seed = quint32(seed);
    }
    if (!MakeHistoryFixture(args[0], params, &error)) {
        std::fprintf(stderr, "numora_make_history: %s\n", qPrintable(error));
        return 1;
    }
    const std::optional<THistoryFixture> f = ReadHistoryFixture(args[0], &error);
    if (!f) {
        std::fprintf(stderr, "numora_make_history: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stderr, "%s: %d tests, %lld answers up to %s, made in %.1f s\n",
                 qPrintable(f->File), f->Tests, static_cast<long long>(f->Answers),
                 qPrintable(f->LastDay.toString(Qt::ISODate)), double(timer.elapsed()) / 1000);
    return 0;
}
