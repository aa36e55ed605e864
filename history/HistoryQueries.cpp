// What the Progress page reads: the list of tests, one test's answers, trends, bests and days.

#include "History.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The thirteen columns TestFromRow reads by position; ReadEntries appends the median after them,
// so the median is read at index 13.
const QString kTestColumns =
    QStringLiteral("id, started_at, kind, operands, ranges, expressions, answered, correct,"
                   " total_ms, stopped, test_file, retry_of, time_limit_s");

// Expects a row whose first columns follow kTestColumns in order; a NULL test file, retry or time
// limit leaves that optional unset.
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

// Empty for SQL NULL, otherwise the value converted to T, so a stored zero stays distinct from a
// missing value.
template <typename T> std::optional<T> Optional(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.value<T>();
}

} // namespace

// Walks the entries in the order given and skips the one whose id is leaveOut. A stopped test can
// still hold the fastest perfect median, but only finished tests count for the fastest whole test
// and the most accurate. FastestWhole keeps one entry per expression count, in ascending count
// because it comes from a QMap.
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
        // Strictly greater only, so of equal shares the first entry met stays; with Trend's
        // oldest-first order, that is the earliest test.
        if (!bests.MostAccurate || ShareRight(t) > ShareRight(bests.MostAccurate->Test))
            bests.MostAccurate = e;
    }
    bests.FastestWhole = whole.values();
    return bests;
}

// Walks the newest-first list from its end, so the trend comes out oldest first, holding only
// tests whose kind and ranges text match exactly.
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
    // Days back to the week's first day: a Thursday (4) with Monday (1) first gives (4-1+7)%7 = 3
    // days back; with Sunday (7) first it gives (4-7+7)%7 = 4.
    const QDate weekStart = today.addDays(-((today.dayOfWeek() - firstDayOfWeek + 7) % 7));
    // Days after today are not counted in the week.
    for (auto it = testsPerDay.lowerBound(weekStart); it != testsPerDay.cend() && it.key() <= today;
         ++it)
        practice.TestsThisWeek += it.value();
    // A streak not yet extended today still counts: with no test today it runs back from
    // yesterday, and it is zero when neither day has a test.
    QDate day = testsPerDay.contains(today) ? today : today.addDays(-1);
    while (testsPerDay.contains(day)) {
        ++practice.StreakDays;
        day = day.addDays(-1);
    }
    return practice;
}

// Tests with an invalid start time are left out of the day counts.
QMap<QDate, int> TestsPerDay(const QList<THistoryEntry>& entries) {
    QMap<QDate, int> perDay;
    for (const THistoryEntry& e : entries)
        if (e.Test.StartedAt.isValid())
            ++perDay[e.Test.StartedAt.date()];
    return perDay;
}

// condition and order are pasted into the SQL text, and values bind to the ? marks of condition in
// order. Returns an empty list if the history is not usable or the query fails, after handing the
// error to Recover.
QList<THistoryEntry> THistory::ReadEntries(const QString& condition, const QVariantList& values,
                                           const QString& order) {
    QList<THistoryEntry> entries;
    if (!Usable())
        return entries;
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    // A file of an older layout, only read, has no kept medians: they are worked out.
    const bool kept = FVersion >= 6;
    query.prepare(QStringLiteral("SELECT ") + kTestColumns +
                  (kept ? QStringLiteral(", median_ms") : QStringLiteral(", NULL")) +
                  QStringLiteral(" FROM tests WHERE ") + condition + QStringLiteral(" ORDER BY ") +
                  order);
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        Recover(query.lastError());
        return entries;
    }
    while (query.next()) {
        const QVariant median = query.value(13);
        entries.append(THistoryEntry{
            TestFromRow(query), median.isNull() ? std::nullopt : std::optional(median.toDouble())});
    }
    // Releases this statement's result before FillMedians runs further statements on the same
    // connection.
    query.finish();
    if (!kept)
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
    // For n answers the median starts at offset (n-1)/2 and spans 2 - n%2 times: n = 5 takes one
    // time at offset 2, while n = 4 averages two times at offset 1.
    for (const int n : std::as_const(counts)) {
        QSqlQuery query(FDb);
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("SELECT id, (SELECT avg(time_ms) FROM (SELECT a.time_ms FROM answers a"
                           " WHERE a.test_id = tests.id AND a.time_ms IS NOT NULL"
                           " ORDER BY a.time_ms LIMIT ? OFFSET ?)) FROM tests WHERE (") +
            condition + QStringLiteral(") AND answered = ?"));
        // Binds follow the ? marks in the text: LIMIT, OFFSET, then the condition's values, then
        // the answered count.
        query.addBindValue(2 - n % 2);
        query.addBindValue((n - 1) / 2);
        for (const QVariant& v : values)
            query.addBindValue(v);
        query.addBindValue(n);
        // A failing statement stops the filling; medians found for earlier counts are not applied
        // either, and the entries keep the medians they had.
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

// Newest first; of tests started at the same moment, the larger id comes first.
QList<THistoryEntry> THistory::Tests() {
    return ReadEntries(QStringLiteral("1"), {},
                       QStringLiteral("julianday(started_at) DESC, id DESC"));
}

// A negative offset or limit is clamped to zero, and both go into the SQL text as numbers rather
// than bound values.
QList<THistoryEntry> THistory::TestsPage(int offset, int limit) {
    // The order walks the index on the time: a page costs its own rows, not the history's.
    return ReadEntries(QStringLiteral("1"), {},
                       QStringLiteral("julianday(started_at) DESC, id DESC LIMIT ") +
                           QString::number(std::max(0, limit)) + QStringLiteral(" OFFSET ") +
                           QString::number(std::max(0, offset)));
}

// Zero both when the history is empty and when the count cannot be read.
int THistory::TestCount() {
    if (!Usable())
        return 0;
    QSqlQuery query(FDb);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM tests")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Reads the test's columns first, then its answers in position order; a missing test or a failed
// answers query gives nothing, with the error handed to Recover.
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
        // correct is stored as an integer: any nonzero value reads as right, and NULL leaves the
        // verdict unset.
        if (const auto c = Optional<int>(answers.value(4)))
            a.Correct = *c != 0;
        a.TimeMs = Optional<qint64>(answers.value(5));
        a.FirstKeyMs = Optional<qint64>(answers.value(6));
        test.Answers.append(a);
    }
    return test;
}

// Each kind and ranges pair with its test count, most recently used first; the pairs come from the
// setups table from version 6, and before that they are grouped from the tests.
QList<THistorySetup> THistory::Setups() {
    QList<THistorySetup> setups;
    if (!Usable())
        return setups;
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    // Kept as tests are stored; a file of an older layout, only read, is counted.
    if (!query.exec(FVersion >= 6 ? QStringLiteral("SELECT kind, ranges, tests FROM setups"
                                                   " ORDER BY last DESC")
                                  : QStringLiteral("SELECT kind, ranges, count(*),"
                                                   " max(julianday(started_at)) AS last FROM tests"
                                                   " GROUP BY kind, ranges ORDER BY last DESC"))) {
        Recover(query.lastError());
        return setups;
    }
    while (query.next())
        setups.append(THistorySetup{query.value(0).toString(), query.value(1).toString(),
                                    query.value(2).toInt()});
    return setups;
}

// Oldest first, which BestsOf relies on so that the earlier of two equal tests keeps a best.
QList<THistoryEntry> THistory::Trend(const QString& kind, const QString& ranges) {
    return ReadEntries(QStringLiteral("kind = ? AND ranges = ?"), {kind, ranges},
                       QStringLiteral("julianday(started_at), id"));
}

THistoryBests THistory::Bests(const QString& kind, const QString& ranges) {
    return BestsOf(Trend(kind, ranges), 0);
}

// Tells which bests the stored test beats among the other tests of its kind and ranges, each found
// by one LIMIT 1 query. A best counts only if another test held it before and this test is
// strictly better, so the first test of a setup sets no new best.
THistoryNewBests THistory::NewBests(qint64 id) {
    THistoryNewBests result;
    if (!Usable())
        return result;
    QSqlQuery self(FDb);
    self.prepare(QStringLiteral("SELECT kind, ranges, expressions, correct, stopped, total_ms, ") +
                 (FVersion >= 6 ? QStringLiteral("median_ms") : QStringLiteral("NULL")) +
                 QStringLiteral(" FROM tests WHERE id = ?"));
    self.addBindValue(id);
    if (!self.exec() || !self.next())
        return result;
    const QString kind = self.value(0).toString();
    const QString ranges = self.value(1).toString();
    THistoryTest t;
    t.Expressions = self.value(2).toInt();
    t.Correct = self.value(3).toInt();
    t.Stopped = self.value(4).toInt() != 0;
    t.TotalMs = self.value(5).toLongLong();
    const QVariant median = self.value(6);
    // Frees the statement before the lambda runs its own queries on the connection.
    self.finish();
    // Each best of the others is the first row of an index of its own (tests_perfect_median,
    // tests_fastest_whole, tests_most_accurate): a look at the kept figures, never a walk
    // through the setup's tests. The conditions repeat those of the indexes.
    const auto first = [&](const QString& columns, const QString& condition, const QString& order,
                           const QVariantList& extra) -> QSqlQuery {
        QSqlQuery q(FDb);
        q.prepare(QStringLiteral("SELECT ") + columns +
                  QStringLiteral(" FROM tests WHERE kind = ? AND ranges = ? AND ") + condition +
                  QStringLiteral(" AND id <> ? ORDER BY ") + order + QStringLiteral(" LIMIT 1"));
        q.addBindValue(kind);
        q.addBindValue(ranges);
        for (const QVariant& v : extra)
            q.addBindValue(v);
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return QSqlQuery();
        return q;
    };
    const bool allRight = t.Expressions > 0 && t.Correct == t.Expressions;
    // Files before version 6 keep no median, so this best is never set for them.
    if (allRight && !median.isNull() && FVersion >= 6) {
        const QSqlQuery before = first(QStringLiteral("median_ms"),
                                       QStringLiteral("expressions > 0 AND correct = expressions"
                                                      " AND median_ms IS NOT NULL"),
                                       QStringLiteral("median_ms"), {});
        result.PerfectMedian = before.isValid() && median.toDouble() < before.value(0).toDouble();
    }
    if (!t.Stopped && allRight) {
        const QSqlQuery before = first(QStringLiteral("total_ms"),
                                       QStringLiteral("stopped = 0 AND correct = expressions"
                                                      " AND expressions = ?"),
                                       QStringLiteral("total_ms"), {t.Expressions});
        result.Whole = before.isValid() && t.TotalMs < before.value(0).toLongLong();
    }
    if (!t.Stopped && t.Expressions > 0) {
        const QSqlQuery before =
            first(QStringLiteral("correct, expressions"),
                  QStringLiteral("stopped = 0 AND expressions > 0"),
                  QStringLiteral("CAST(correct AS REAL) / expressions DESC"), {});
        if (before.isValid()) {
            // The same division as ShareRight, so that equal shares compare equal.
            THistoryTest other;
            other.Correct = before.value(0).toInt();
            other.Expressions = before.value(1).toInt();
            result.Accuracy = ShareRight(t) > ShareRight(other);
        }
    }
    return result;
}

// Day counts come from the days table from version 6, and otherwise from grouping the first ten
// characters of started_at; a row whose day does not parse as an ISO date is dropped.
THistoryPractice THistory::Practice(const QDate& today, Qt::DayOfWeek firstDayOfWeek) {
    if (!Usable())
        return {};
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    // The date as written is the user's calendar day when the test was done.
    if (!query.exec(FVersion >= 6 ? QStringLiteral("SELECT day, tests FROM days")
                                  : QStringLiteral("SELECT substr(started_at, 1, 10) AS day,"
                                                   " count(*) FROM tests GROUP BY day"))) {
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

// Up to limit tests waiting in the outbox, oldest first, each loaded in full with Test; only a
// history open for writing returns any. Errors go to FLastError rather than Recover.
QList<THistory::TOutgoing> THistory::Outgoing(int limit) {
    QList<TOutgoing> out;
    if (FState != THistoryState::Writable)
        return out;
    QList<std::pair<qint64, TOutgoing>> heads;
    {
        QSqlQuery q(FDb);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT t.id, t.uid, t.median_ms FROM outbox o JOIN tests t"
                                 " ON t.id = o.test_id ORDER BY julianday(t.started_at), t.id"
                                 " LIMIT ?"));
        q.addBindValue(limit);
        if (!q.exec()) {
            FLastError = HistoryErrorText(q.lastError());
            return out;
        }
        while (q.next()) {
            TOutgoing o;
            o.LocalId = q.value(0).toLongLong();
            o.Uid = q.value(1).toString();
            o.MedianMs = Optional<double>(q.value(2));
            heads.append({o.LocalId, o});
        }
    }
    for (auto& [id, o] : heads) {
        std::optional<THistoryTest> test = Test(id);
        // A test without its id was laid out by hand: it cannot be told apart on the server.
        if (!test || o.Uid.isEmpty())
            continue;
        o.Test = std::move(*test);
        out.append(std::move(o));
    }
    return out;
}

// The outbox exists from version 7; earlier files report zero.
int THistory::OutgoingCount() {
    if (!Usable() || FVersion < 7)
        return 0;
    QSqlQuery q(FDb);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM outbox")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// Removes the given tests from the outbox in one transaction: a failing delete or commit rolls
// back and returns false with FLastError set. BEGIN IMMEDIATE takes the write lock at once, so a
// lock held elsewhere fails the call before any delete.
bool THistory::MarkSent(const QList<qint64>& localIds) {
    if (FState != THistoryState::Writable) {
        FLastError = QStringLiteral("the history is not open for writing");
        return false;
    }
    QSqlError error;
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        FLastError = HistoryErrorText(error);
        return false;
    }
    QSqlQuery q(FDb);
    // The statement is prepared once and rebound for each id; an id not in the outbox deletes
    // nothing and causes no error.
    q.prepare(QStringLiteral("DELETE FROM outbox WHERE test_id = ?"));
    for (const qint64 id : localIds) {
        q.bindValue(0, id);
        if (!q.exec()) {
            FLastError = HistoryErrorText(q.lastError());
            ExecSql(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!ExecSql(QStringLiteral("COMMIT"), &error)) {
        FLastError = HistoryErrorText(error);
        ExecSql(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}
