#pragma once
// The records of one test and the list that holds the asked expressions with their answers.
// Scoring is fixed here once; the report and the results view both use it.

#include "IntX.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

enum TTestType : std::uint8_t {
    ttAddition = 0,
    ttSubtraction = 1,
    ttMultiplication = 2,
    ttAdditionSubtraction = 3,
    ttDivision = 4,
};

struct TNumoraExpression {
    QString Expression;
    TIntX ValidResult;
    TIntX UserResult;
    std::int32_t TimeMs = 0;
    // From the showing to the first key typed in the answer box (thinking time); -1: no key.
    std::int32_t FirstKeyMs = -1;
    // Set by SetUserResult only: an expression the user never answered is never right, even
    // when its value is the 0 that UserResult holds until then.
    bool Answered = false;
};

void ClearExpression(TNumoraExpression& e);

// Digits grouped in threes with the separator: -123456 gives "-123 456".
QString IntToStrGrouped(std::int32_t value, QChar separator);
QString IntToStrGrouped64(std::int64_t value, QChar separator);

// Groups the integer part of a number that is already text.
QString InsertNumSeparators(const QString& number, const QString& separator, int groupLength,
                            int maxSeparators);

// a * 100 / b, and 0 when b is 0.
double PercentOf(double a, double b);
// The pattern "0.0%" with the regional decimal separator.
QString FormatPercent(float value);

enum class TNumoraVerdict { Right, Wrong, NotAnswered };

// How a test came out. Shares are of the whole test, so the three add up to 100.
struct TNumoraScore {
    int Count = 0;
    int Right = 0;
    int Wrong = 0;
    int NotAnswered = 0;
    // The recorded times (unanswered expressions have none); for a timed test the time it ran.
    std::int64_t TotalMs = 0;
    float RightShare = 0;
    float WrongShare = 0;
    float NotAnsweredShare = 0;
    // Only for a timed test: right answers per minute of its time.
    std::optional<double> RightPerMinute;
    // Every expression answered, and answered right.
    bool AllRight() const { return Right == Count; }
};

// The date and time of a report: the locale's short date and its time with seconds, without
// the name of the time zone that the long time format of many locales carries.
QString ReportDateTimeText(const QDateTime& when, const QLocale& locale);

class TNumoraTest {
public:
    int Count() const { return static_cast<int>(FExpressions.size()); }
    void Add(const TNumoraExpression& e) { FExpressions.append(e); }
    void Clear() {
        FExpressions.clear();
        FTimedMs = 0;
    }
    // Drops the expressions from count on: a timed test never showed them.
    void KeepFirst(int count);
    // A timed test ran this long, by its own clock; 0 for an untimed test.
    void SetTimedMs(std::int64_t ms) { FTimedMs = ms; }
    std::int64_t TimedMs() const { return FTimedMs; }
    // Throws EListError for a position outside the list.
    const TNumoraExpression& Expressions(int index) const;
    void SetUserResult(int index, const TIntX& value, std::int32_t timeMs);
    void SetFirstKeyTime(int index, std::int32_t firstKeyMs);

    static TNumoraVerdict Verdict(const TNumoraExpression& e);
    static bool IsCorrect(const TNumoraExpression& e) {
        return Verdict(e) == TNumoraVerdict::Right;
    }
    int CorrectCount() const { return Score().Right; }
    // The one scoring of a test; the results view and the report both show this.
    TNumoraScore Score() const;

    QString GetHtmlReport() const;

private:
    void CheckIndex(int index) const;
    QList<TNumoraExpression> FExpressions;
    std::int64_t FTimedMs = 0;
};

QString ValidResultStr(const TNumoraExpression& e);
QString UserResultStr(const TNumoraExpression& e);
