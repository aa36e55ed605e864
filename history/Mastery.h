#pragma once
// Fact mastery: every pair of operands of a two-operand setup is a fact of its kind, judged on
// its own from its answers in the history. A fact is mastered when its last two answers were
// right within the fluency threshold on two different days; mastered facts come back for review
// at growing intervals, and a wrong answer starts them over.
//
// Facts are read from the expression texts the history already holds, so tests stored before
// there was a map count as well.

#include "Test.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// How a kind writes its two operands, and so which pairs are one fact.
enum class TFactRule : std::uint8_t {
    None,           // no two-operand fact: an unknown kind
    Addition,       // 7 + 8 and 8 + 7, 7 - 3 and -3 + 7 are one fact
    Subtraction,    // ordered
    Multiplication, // 7 * 8 and 8 * 7 are one fact
    // Keyed by the operator shown: "7 + 3" is an addition fact, "7 - 3" a subtraction fact,
    // whichever sign was drawn; what the user calculated is what counts.
    AdditionSubtraction,
    Division, // the quotient and the divisor, ordered
};

TFactRule FactRuleOf(const QString& kindWord);

enum class TFactOp : std::uint8_t { Plus, Minus, Times, Divide };

struct TFact {
    TFactOp Op = TFactOp::Plus;
    qint64 A = 0;
    qint64 B = 0;

    bool operator==(const TFact&) const = default;
};
size_t qHash(const TFact& fact, size_t seed = 0);

// The fact an expression of a two-operand test of that rule shows; nothing for any other text.
std::optional<TFact> FactOfText(TFactRule rule, QStringView text);
// The fact of the operands as drawn, first and second; minus: the operator drawn for the
// second operand of the mixed kind.
TFact FactOfDraw(TFactRule rule, qint64 first, qint64 second, bool minus = false);

enum class TFactState : std::uint8_t { New, Weak, Slow, Mastered };
inline constexpr int FactStateCount = 4;

// One answer to a fact, oldest first in its list.
struct TFactAnswer {
    QDateTime When; // the start of its test, with the user's offset of the time
    bool Right = false;
    bool Answered = false;
    std::optional<qint64> TimeMs;
    std::optional<qint64> FirstKeyMs;
    QString UserResult;

    // Thinking time where it was recorded, else the time to Enter.
    std::optional<qint64> JudgedMs() const { return FirstKeyMs ? FirstKeyMs : TimeMs; }
    bool operator==(const TFactAnswer&) const = default;
};

// Days between the reviews of a fact as it stays mastered.
inline constexpr std::array<int, 5> ReviewDays{1, 3, 7, 14, 30};

struct TFactStatus {
    TFactState State = TFactState::New;
    // While mastered: how many reviews it has passed (0..4) and the day it is next due.
    int ReviewStage = -1;
    QDate Due;

    bool operator==(const TFactStatus&) const = default;
    bool DueOn(const QDate& today) const {
        return State == TFactState::Mastered && Due.isValid() && today >= Due;
    }
};

// The status after the answers, oldest first. fluencyMs: the longest judged time that is fast.
TFactStatus FactStatusOf(const QList<TFactAnswer>& answers, qint64 fluencyMs);

// The answers of one fact and what they make of it.
struct TFactRecord {
    // Oldest first. Kept by the history's summary of the fact, only the newest
    // RecentFactAnswers: all that the map and the practice look at.
    QList<TFactAnswer> Answers;
    TFactStatus Status;

    bool operator==(const TFactRecord&) const = default;
};

inline constexpr qsizetype RecentFactAnswers = 5;

// Feeds one answer, not older than any the record has, into its status; keep: how many of
// the newest answers the record holds afterwards, every one when negative.
void FeedFact(TFactRecord& record, const TFactAnswer& answer, qint64 fluencyMs,
              qsizetype keep = -1);

// One operand range as the generator draws from it: 0 only when it is the whole range.
struct TFactRange {
    qint64 Min = 0;
    qint64 Max = 0;

    qint64 Count() const;
    bool Holds(qint64 v) const { return v >= Min && v <= Max && (v != 0 || Min == Max); }
    QList<qint64> Values() const;
};

// A kind and its two ranges, as the Settings page sets them.
struct TMasterySetup {
    QString Kind; // the test file's word
    TFactRule Rule = TFactRule::None;
    TFactRange First;
    TFactRange Second;

    // The pairs of operands the ranges hold (twice that for the mixed kind, once per operator).
    qint64 CellCount() const;
    // Few enough cells to show each.
    bool Small() const { return CellCount() <= 900; }
    bool Holds(const TFact& fact) const;
};

// A setup of the given kind with exactly two operand ranges; nothing otherwise.
std::optional<TMasterySetup> MasterySetupOf(const QString& kindWord,
                                            const QList<std::pair<qint64, qint64>>& ranges);

// One cell of the map: a pair as drawn and its fact.
struct TMasteryCell {
    qint64 First = 0;
    qint64 Second = 0;
    bool Minus = false; // the mixed kind's subtraction half
    TFact Fact;
};

// The cells of a small setup row by row (first operand down, second across); for the mixed
// kind the plus cell comes before the minus cell of each pair.
QList<TMasteryCell> CellsOf(const TMasterySetup& setup);

// The operand size class of a cell: the digit counts of its operands.
struct TSizeClass {
    int FirstDigits = 1;
    int SecondDigits = 1;

    bool operator==(const TSizeClass&) const = default;
};
int DigitCount(qint64 v);

struct TSizeClassCounts {
    TSizeClass Class;
    std::array<qint64, FactStateCount> Counts{}; // pairs of operands per state
};

// The share of the setup's facts mastered at the end of each day on which it changed.
struct TMasteredShare {
    QDate Day;
    double Share = 0;

    bool operator==(const TMasteredShare&) const = default;
};

// Everything the map shows, from the answers of the setup's facts.
struct TMasteryMap {
    TMasterySetup Setup;
    QDate Today;
    // Only the facts of the setup that have answers; every other fact is new.
    QHash<TFact, TFactRecord> Facts;
    // Distinct facts of the setup per state (small setups) or pairs per state (large ones).
    std::array<qint64, FactStateCount> Counts{};
    // Large setups only.
    QList<TSizeClassCounts> Classes;
    QList<TMasteredShare> MasteredOverTime;

    TFactState StateOf(const TFact& fact) const;
    const TFactRecord* RecordOf(const TFact& fact) const;
};

// A fact became mastered, or stopped being, with an answer of the test that started at When.
struct TFactChange {
    TFact Fact;
    QDateTime When;
    bool Mastered = false;

    bool operator==(const TFactChange&) const = default;
};

// answers: by fact, each list oldest first; facts outside the setup are left out.
TMasteryMap MasteryMapOf(const TMasterySetup& setup, QHash<TFact, QList<TFactAnswer>> answers,
                         qint64 fluencyMs, const QDate& today);

// The same from records already folded, by fact (the history's summaries); records of facts
// outside the setup are left out. A large setup's line over time comes from the changes of
// its facts' mastery, oldest first as the history keeps them.
TMasteryMap MasteryMapOfRecords(const TMasterySetup& setup, QHash<TFact, TFactRecord> records,
                                const QDate& today, const QList<TFactChange>& changes = {});

// The pairs of operands to practise, at most count: weak facts, then slow, then new, then the
// mastered ones due for review. Within each group the facts answered longest ago come first;
// new facts of a small setup come in the map's order, those of a large one are drawn at random.
QList<TMasteryCell> PracticeCells(const TMasteryMap& map, int count);

// The expression of a cell exactly as a test of the setup's kind writes it, drawn by the
// generator from ranges of one value; nothing for a kind it cannot draw.
std::optional<TNumoraExpression> ExpressionOfCell(const TMasterySetup& setup,
                                                  const TMasteryCell& cell);
// The texts under which the answers of a small setup's facts are stored, both orders of an
// unordered fact included.
QStringList TextsOfSetup(const TMasterySetup& setup);

// The texts this program writes the fact in for the kind, in every order and sign it draws.
QStringList TextsOfFact(const QString& kindWord, const TFact& fact);

// The colour of a state, #RRGGBB, the same on screen and in the exported page.
const char* FactStateColor(TFactState state);
// The colour its mark is drawn in on that colour.
const char* FactStateMarkColor(TFactState state);
// The mark inside a cell of the state, so that the map reads without its colours: a check
// mark for mastered, a tilde for known but slow, a cross for weak, none for new.
QString FactStateMark(TFactState state);

// The words a fact's cell is described with.
struct TFactCellTexts {
    std::array<QString, FactStateCount> States;
    QString NotAsked;
    QString Right;
    QString Wrong;
    QString NotAnswered;
    QString Seconds = QStringLiteral("%s s"); // a time of an answer
    // The dates and numbers of the answers are written for it.
    QLocale Locale;
};
// The fact of the cell as a test writes it, its state and its last answers, newest first, one
// a line: what the pointer shows over the cell and the exported cell's title.
QString FactCellText(const TMasteryMap& map, const TMasteryCell& cell, const TFactCellTexts& texts);

// The words the exported page is written in, from the language in force.
struct TMasteryHtmlTexts {
    QString Title;   // the page's heading: the kind and ranges
    QString Created; // when it was made
    std::array<QString, FactStateCount> States;
    QString Digits; // "%s × %s digits", per size class of a large setup
    QString Fact;   // heading of the first column of a large setup's table
    // The answers in the cells' titles.
    QString NotAsked;
    QString Right;
    QString Wrong;
    QString NotAnswered;
    QString Seconds = QStringLiteral("%s s");
    QLocale Locale;

    TFactCellTexts CellTexts() const {
        return {States, NotAsked, Right, Wrong, NotAnswered, Seconds, Locale};
    }
};

// "%s × %s digits" with the digit counts of the class.
QString SizeClassText(const QString& pattern, const TSizeClass& c);

// A page that any browser opens on its own: the map (or, for a large setup, its size classes)
// with the counts, every colour written into the page; each cell carries its state's mark and,
// as its title, its fact, state and last answers.
QString MasteryHtml(const TMasteryMap& map, const TMasteryHtmlTexts& texts);
