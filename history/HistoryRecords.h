#pragma once
// What the practice history keeps of a test and its answers, as plain values: one field per
// column of the database, std::nullopt where the column holds NULL. The history knows nothing
// of the engine's types; the caller fills these from the test it has just shown.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// An answer right within this many milliseconds is fast, unless the settings say otherwise.
inline constexpr qint64 kFluencyMsDefault = 3000;

struct THistoryAnswer {
    int Position = 0; // 1-based, as in the results grid
    QString Expression;
    QString ValidResult;
    std::optional<QString> UserResult; // nullopt: not answered
    std::optional<bool> Correct;
    std::optional<qint64> TimeMs;     // expression shown to Enter
    std::optional<qint64> FirstKeyMs; // expression shown to the first key typed

    bool operator==(const THistoryAnswer&) const = default;
};

struct THistoryTest {
    qint64 Id = 0; // given by the database; 0 before the test is stored
    QDateTime StartedAt;
    QString Kind; // the test file's TestType word
    int Operands = 0;
    QString Ranges; // "min..max" per active row, ";"-separated
    int Expressions = 0;
    int Answered = 0;
    int Correct = 0;
    qint64 TotalMs = 0;
    bool Stopped = false;
    std::optional<QString> TestFile;
    // The stored test whose wrong and unanswered expressions this test asked again.
    std::optional<qint64> RetryOf;
    // Seconds of a timed test.
    std::optional<int> TimeLimitS;
    QList<THistoryAnswer> Answers;

    bool operator==(const THistoryTest&) const = default;
};

// The ranges column of a test: {{1, 99}, {-5, 5}} gives "1..99;-5..5".
QString HistoryRangesText(const QList<std::pair<qint64, qint64>>& rows);

// Share of the whole test answered right, 0..1; a stopped test counts its unanswered rows.
double ShareRight(const THistoryTest& test);

// A stored test as the lists and the chart show it: its columns without the answers, and the
// median time of its answered expressions (nullopt when none was answered).
struct THistoryEntry {
    THistoryTest Test;
    std::optional<double> MedianMs;

    bool operator==(const THistoryEntry&) const = default;
};

// One kind and ranges, as chosen for the trend, with how many tests were done with it.
struct THistorySetup {
    QString Kind;
    QString Ranges;
    int Tests = 0;

    bool operator==(const THistorySetup&) const = default;
};

// The best tests of one setup. Whole-test times are only comparable between tests of the same
// length, so the fastest finished test is kept per number of expressions.
// A time counts only with every expression right, so that no record is won by rushing;
// accuracy has a best of its own.
struct THistoryBests {
    std::optional<THistoryEntry> FastestPerfectMedian; // every expression right
    QList<THistoryEntry> FastestWhole;         // finished tests all right, by expression count
    std::optional<THistoryEntry> MostAccurate; // the largest share right of a finished test
};

// Which bests a just-stored test has beaten; the first test of a setup beats nothing.
struct THistoryNewBests {
    bool PerfectMedian = false;
    bool Whole = false;
    bool Accuracy = false;

    bool Any() const { return PerfectMedian || Whole || Accuracy; }
};

struct THistoryPractice {
    // Days in a row with at least one test, counted back from today, or from yesterday while
    // there is no test today yet (a streak lasts until a day is missed).
    int StreakDays = 0;
    int TestsThisWeek = 0;
    int TestsToday = 0;
    QDate LastDay; // null when nothing is stored

    bool operator==(const THistoryPractice&) const = default;
};

// What the history tells its owner; the window turns each into a text of the language files.
struct THistoryNotice {
    enum TKind {
        nkMovedAside,    // damaged file kept as File, a new history started
        nkNewerVersion,  // written by a newer program: read, but nothing is stored
        nkNotStored,     // cannot be opened or written; told once while the program runs
        nkWaiting,       // cannot be written just now: the tests wait and are tried again
        nkStoredLater,   // the tests that waited are stored now
        nkServerRefused, // the class server refused the tests (Reason); they wait
    };
    TKind Kind = nkNotStored;
    QString File;
    QString Reason;
};
