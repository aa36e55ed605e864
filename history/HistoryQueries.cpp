// What the Progress page reads: the list of tests, one test's answers, trends, bests and days.

#include "History.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kTestColumns =
    QStringLiteral("id, started_at, kind, operands, ranges, expressions, answered, correct,"
                   " total_ms, stopped, test_file, retry_of, time_limit_s");

THistoryTest TestFromRow(const QSqlQuery& q) {
    THistoryTest t;
    t.Id = q.value(0).toLongLong();
    t.StartedAt = HistoryTimeFromText(q.value(1).toString());
    t.Kind = q.value(2).toString();
    t.Operands = q.value(3).toInt();
    t.Ranges = q.value(4).toString();
    t.Expressions = q.value(5).toInt();
    t.Answered = q.value(6).toInt();
    t.Correct = q.value(7).toInt();
    t.TotalMs = q.value(8).toLongLong();
    t.Stopped = q.value(9).toInt() != 0;
    if (!q.value(10).isNull())
        t.TestFile = q.value(10).toString();
    if (!q.value(11).isNull())
        t.RetryOf = q.value(11).toLongLong();
    if (!q.value(12).isNull())
        t.TimeLimitS = q.value(12).toInt();
    return t;
}

template <typename T> std::optional<T> Optional(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.value<T>();
}

} // namespace

THistoryBests BestsOf(const QList<THistoryEntry>& entries, qint64 leaveOut) {
    THistoryBests bests;
    QMap<int, THistoryEntry> whole;
    for (const THistoryEntry& e : entries) {
        if (e.Test.Id == leaveOut)
            continue;
        const THistoryTest& t = e.Test;
        // Strictly faster only: of equal times the earlier test keeps the best.
        if (t.Expressions > 0 && t.Correct == t.Expressions && e.MedianMs &&
            (!bests.FastestPerfectMedian || *e.MedianMs < *bests.FastestPerfectMedian->MedianMs))
            bests.FastestPerfectMedian = e;
        if (t.Stopped || t.Expressions <= 0)
            continue;
        if (t.Correct == t.Expressions) {
            const auto it = whole.constFind(t.Expressions);
            if (it == whole.cend() || t.TotalMs < it->Test.TotalMs)
                whole.insert(t.Expressions, e);
        }
        if (!bests.MostAccurate || ShareRight(t) > ShareRight(bests.MostAccurate->Test))
            bests.MostAccurate = e;
    }
    bests.FastestWhole = whole.values();
    return bests;
}

QList<THistoryEntry> TrendOf(const QList<THistoryEntry>& newestFirst, const QString& kind,
                             const QString& ranges) {
    QList<THistoryEntry> trend;
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        if (it->Test.Kind == kind && it->Test.Ranges == ranges)
            trend.append(*it);
    return trend;
}

THistoryPractice PracticeOf(const QMap<QDate, int>& testsPerDay, const QDate& today,
                            Qt::DayOfWeek firstDayOfWeek) {
    THistoryPractice practice;
    if (testsPerDay.isEmpty())
        return practice;
    practice.LastDay = testsPerDay.lastKey();
    practice.TestsToday = testsPerDay.value(today);
    const QDate weekStart = today.addDays(-((today.dayOfWeek() - firstDayOfWeek + 7) % 7));
    for (auto it = testsPerDay.lowerBound(weekStart); it != testsPerDay.cend() && it.key() <= today;
         ++it)
        practice.TestsThisWeek += it.value();
    QDate day = testsPerDay.contains(today) ? today : today.addDays(-1);
    while (testsPerDay.contains(day)) {
        ++practice.StreakDays;
        day = day.addDays(-1);
    }
    return practice;
}

QMap<QDate, int> TestsPerDay(const QList<THistoryEntry>& entries) {
    QMap<QDate, int> perDay;
    for (const THistoryEntry& e : entries)
        if (e.Test.StartedAt.isValid())
            ++perDay[e.Test.StartedAt.date()];
    return perDay;
}

QList<THistoryEntry> THistory::ReadEntries(const QString& condition, const QVariantList& values,
                                           const QString& order) {
    QList<THistoryEntry> entries;
    if (!Usable())
        return entries;
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + kTestColumns + QStringLiteral(" FROM tests WHERE ") +
                  condition + QStringLiteral(" ORDER BY ") + order);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        Recover(query.lastError());
        return entries;
    }
    while (query.next())
        entries.append(THistoryEntry{TestFromRow(query), std::nullopt});
    query.finish();
    FillMedians(entries, condition, values);
    return entries;
}

void THistory::FillMedians(QList<THistoryEntry>& entries, const QString& condition,
                           const QVariantList& values) {
    // SQLite has no median, and LIMIT cannot follow a column. Tests answered the same number
    // of times share their middle positions, so one statement per such number finds the
    // middle one or two times of each test on the index on (test_id, time_ms), unsorted.
    QSet<int> counts;
    for (const THistoryEntry& e : entries)
        if (e.Test.Answered > 0)
            counts.insert(e.Test.Answered);
    QHash<qint64, double> medians;
    medians.reserve(entries.size());
    for (const int n : std::as_const(counts)) {
        QSqlQuery query(FDb);
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT id, (SELECT avg(time_ms) FROM (SELECT a.time_ms FROM answers a"
                           " WHERE a.test_id = tests.id AND a.time_ms IS NOT NULL"
                           " ORDER BY a.time_ms LIMIT ? OFFSET ?)) FROM tests WHERE (") +
            condition + QStringLiteral(") AND answered = ?"));
        query.addBindValue(2 - n % 2);
        query.addBindValue((n - 1) / 2);
        for (const QVariant& v : values)
            query.addBindValue(v);
        query.addBindValue(n);
        if (!query.exec())
            return;
        while (query.next())
            if (!query.value(1).isNull())
                medians.insert(query.value(0).toLongLong(), query.value(1).toDouble());
    }
    for (THistoryEntry& e : entries) {
        const auto it = medians.constFind(e.Test.Id);
        if (it != medians.cend())
            e.MedianMs = *it;
    }
}

QList<THistoryEntry> THistory::Tests() {
    return ReadEntries(QStringLiteral("1"), {},
                       QStringLiteral("julianday(started_at) DESC, id DESC"));
}

std::optional<THistoryTest> THistory::Test(qint64 id) {
    if (!Usable())
        return std::nullopt;
    QSqlQuery query(FDb);
    query.prepare(QStringLiteral("SELECT ") + kTestColumns +
                  QStringLiteral(" FROM tests WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next()) {
        Recover(query.lastError());
        return std::nullopt;
    }
    THistoryTest test = TestFromRow(query);
    QSqlQuery answers(FDb);
    answers.setForwardOnly(true);
    answers.prepare(QStringLiteral(
        "SELECT position, expression, valid_result, user_result, correct, time_ms, first_key_ms"
        " FROM answers WHERE test_id = ? ORDER BY position"));
    answers.addBindValue(id);
    if (!answers.exec()) {
        Recover(answers.lastError());
        return std::nullopt;
    }
    while (answers.next()) {
        THistoryAnswer a;
        a.Position = answers.value(0).toInt();
        a.Expression = answers.value(1).toString();
        a.ValidResult = answers.value(2).toString();
        a.UserResult = Optional<QString>(answers.value(3));
        if (const auto c = Optional<int>(answers.value(4)))
            a.Correct = *c != 0;
        a.TimeMs = Optional<qint64>(answers.value(5));
        a.FirstKeyMs = Optional<qint64>(answers.value(6));
        test.Answers.append(a);
    }
    return test;
}

QList<THistorySetup> THistory::Setups() {
    QList<THistorySetup> setups;
    if (!Usable())
        return setups;
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT kind, ranges, count(*), max(julianday(started_at)) AS "
                                   "last FROM tests GROUP BY kind, ranges ORDER BY last DESC"))) {
        Recover(query.lastError());
        return setups;
    }
    while (query.next())
        setups.append(THistorySetup{query.value(0).toString(), query.value(1).toString(),
                                    query.value(2).toInt()});
    return setups;
}

QList<THistoryEntry> THistory::Trend(const QString& kind, const QString& ranges) {
    return ReadEntries(QStringLiteral("kind = ? AND ranges = ?"), {kind, ranges},
                       QStringLiteral("julianday(started_at), id"));
}

THistoryBests THistory::Bests(const QString& kind, const QString& ranges) {
    return BestsOf(Trend(kind, ranges), 0);
}

THistoryNewBests THistory::NewBests(qint64 id) {
    THistoryNewBests result;
    const std::optional<THistoryTest> stored = Test(id);
    if (!stored)
        return result;
    const QList<THistoryEntry> trend = Trend(stored->Kind, stored->Ranges);
    const auto self = std::find_if(trend.cbegin(), trend.cend(),
                                   [id](const THistoryEntry& e) { return e.Test.Id == id; });
    if (self == trend.cend())
        return result;
    const THistoryBests before = BestsOf(trend, id);
    const THistoryTest& t = self->Test;
    if (t.Expressions > 0 && t.Correct == t.Expressions && self->MedianMs &&
        before.FastestPerfectMedian && *self->MedianMs < *before.FastestPerfectMedian->MedianMs)
        result.PerfectMedian = true;
    if (!t.Stopped && t.Expressions > 0 && t.Correct == t.Expressions) {
        for (const THistoryEntry& best : before.FastestWhole)
            if (best.Test.Expressions == t.Expressions && t.TotalMs < best.Test.TotalMs)
                result.Whole = true;
    }
    if (!t.Stopped && t.Expressions > 0 && before.MostAccurate &&
        ShareRight(t) > ShareRight(before.MostAccurate->Test))
        result.Accuracy = true;
    return result;
}

THistoryPractice THistory::Practice(const QDate& today, Qt::DayOfWeek firstDayOfWeek) {
    if (!Usable())
        return {};
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    // The date as written is the user's calendar day when the test was done.
    if (!query.exec(QStringLiteral(
            "SELECT substr(started_at, 1, 10) AS day, count(*) FROM tests GROUP BY day"))) {
        Recover(query.lastError());
        return {};
    }
    QMap<QDate, int> perDay;
    while (query.next()) {
        const QDate day = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        if (day.isValid())
            perDay.insert(day, query.value(1).toInt());
    }
    return PracticeOf(perDay, today, firstDayOfWeek);
}
