#pragma once
// A practice history as a user builds it over years, for the benchmarks: about ten tests a day
// with days missed and busy ones, over some twenty setups that come and go, the expressions
// written by the program's own generator, times and mistakes that grow with the operands and
// shrink with practice, timed and stopped tests, retries. Made from a seed, so the same
// arguments always give the same history; stored as the program stores it, kept figures and
// fact summaries included.

#include "HistoryRecords.h"
#include "Mastery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Raised whenever the generator changes what it makes, so that no cached file of an older one
// is read.
inline constexpr int kHistoryFixtureVersion = 6;
inline constexpr int kTenYearTests = 36500;
inline constexpr int kOneYearTests = 3650;
inline constexpr quint32 kHistoryFixtureSeed = 1;

struct THistoryFixtureParams {
    int Tests = kTenYearTests;
    quint32 Seed = kHistoryFixtureSeed;
    // The day of the newest tests; null: today. The history spans Tests / 10 days up to it.
    QDate LastDay;
};

// Writes the history into a new file (one already there is replaced); false with the reason.
bool MakeHistoryFixture(const QString& file, const THistoryFixtureParams& params, QString* error);

// What the benchmarks look up in a made history.
struct THistoryFixture {
    QString File;
    int Tests = 0;
    qint64 Answers = 0;
    QDate LastDay; // the day of the newest test: "today" for its reads
    qint64 NewestId = 0;
    THistorySetup Busiest; // the setup of the most tests
};

// Reads the facts above from a history file.
std::optional<THistoryFixture> ReadHistoryFixture(const QString& file, QString* error);

// The made history of that many tests, from a cache that is kept between runs and made anew
// each month (so that it ends near today): in $NUMORA_HISTORY_CACHE, else in the build folder.
std::optional<THistoryFixture> CachedHistoryFixture(int tests, QString* error);

// The size of history the benchmarks read: $NUMORA_BENCH_TESTS tests (kOneYearTests for a
// year), else ten years.
int BenchFixtureTests();

// The history file and its log, copied whole, to be written without touching the original.
bool CopyHistoryFile(const QString& from, const QString& to, QString* error);
// The cached history the benchmarks read, copied whole to file; its File is the cached one.
std::optional<THistoryFixture> CopiedHistoryFixture(const QString& file, QString* error);

// The setups whose mastery the benchmarks read: the most practised small table, the most
// practised table beyond 12 x 12 that still has cells, and one too large for cells.
TMasterySetup FixtureSmallSetup();  // Multiplication 2..9 x 2..9
TMasterySetup FixtureTablesSetup(); // Multiplication 2..12 x 2..12
TMasterySetup FixtureLargeSetup();  // Multiplication 2..99 x 2..99

// One finished test of the setup as the generator makes them, every expression answered: what
// the benchmarks store.
THistoryTest FixtureTest(const QString& kind, const QList<std::pair<qint64, qint64>>& ranges,
                         int expressions, const QDateTime& startedAt, quint32 seed);
