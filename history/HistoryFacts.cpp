// What the mastery map reads: the answers of a setup's facts.

#include "History.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// Turns one stored answer row into a TFactAnswer. A null verdict column means the answer was never
// given, so Answered is false and Right stays false; a verdict of 0 gives Answered true and Right
// false. A null time leaves its optional empty, and a null user result becomes an empty string.
TFactAnswer AnswerOfRow(const QDateTime& when, const QVariant& correct, const QVariant& timeMs,
                        const QVariant& firstKeyMs, const QVariant& userResult) {
    TFactAnswer a;
    a.When = when;
    a.Answered = !correct.isNull();
    a.Right = a.Answered && correct.toInt() != 0;
    if (!timeMs.isNull())
        a.TimeMs = timeMs.toLongLong();
    if (!firstKeyMs.isNull())
        a.FirstKeyMs = firstKeyMs.toLongLong();
    a.UserResult = userResult.toString();
    return a;
}

// The newest answers of a summary, one array per answer: its test's start as stored, the
// verdict (null: not answered), both times and what was typed.
QString RecentText(const QList<TFactAnswer>& answers) {
    // Each answer becomes a five-element array: the test's start as HistoryTimeText writes it, 1
    // or 0 or null for the verdict, the two times as numbers or null, and the typed text.
    // RecentFromText reads this back position by position, so the two must keep the same element
    // order.
    QJsonArray list;
    auto ms = [](const std::optional<qint64>& v) {
        // JSON has no integer type, so a millisecond count is stored as a double; an absent time
        // is written as null.
        return v ? QJsonValue(double(*v)) : QJsonValue();
    };
    for (const TFactAnswer& a : answers)
        list.append(QJsonArray{HistoryTimeText(a.When),
                               a.Answered ? QJsonValue(a.Right ? 1 : 0) : QJsonValue(),
                               ms(a.TimeMs), ms(a.FirstKeyMs), a.UserResult});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// An empty or malformed text parses to an empty array, which gives an empty list. A missing
// element reads as undefined, so a short array yields an unanswered answer with no times. Only the
// time decides whether an entry is kept.
QList<TFactAnswer> RecentFromText(const QString& text) {
    QList<TFactAnswer> answers;
    // Written by this program as whole milliseconds; anything else is no time.
    auto ms = [](const QJsonValue& v) -> std::optional<qint64> {
        const double d = v.toDouble(-1);
        if (!v.isDouble() || !(d >= 0 && d <= 9.0e15) || d != std::floor(d))
            return std::nullopt;
        return qint64(d);
    };
    for (const QJsonValue& item : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonArray a = item.toArray();
        TFactAnswer answer;
        answer.When = HistoryTimeFromText(a.at(0).toString());
        // Only a number counts as a verdict: 1 gives a right answer, 0 a wrong one, and null or a
        // missing element an unanswered one.
        answer.Answered = a.at(1).isDouble();
        answer.Right = answer.Answered && a.at(1).toInt() != 0;
        answer.TimeMs = ms(a.at(2));
        answer.FirstKeyMs = ms(a.at(3));
        answer.UserResult = a.at(4).toString();
        // An entry whose time does not parse is dropped, because FeedFact and the lateness check
        // in FoldStored compare these times.
        if (answer.When.isValid())
            answers.append(answer);
    }
    return answers;
}

// Reads four consecutive columns starting at first: state, review_stage, due and recent. A state
// outside the enum is clamped, so with four states a stored 7 becomes 3. A null reads as 0. A due
// date that does not parse as ISO gives an invalid QDate.
TFactRecord RecordOfRow(const QSqlQuery& q, int first) {
    TFactRecord r;
    r.Status.State = TFactState(std::clamp(q.value(first).toInt(), 0, FactStateCount - 1));
    // The stage indexes the review days: one read back out of range would reach past them.
    r.Status.ReviewStage = std::clamp(q.value(first + 1).toInt(), -1, int(ReviewDays.size()) - 1);
    r.Status.Due = QDate::fromString(q.value(first + 2).toString(), Qt::ISODate);
    r.Answers = RecentFromText(q.value(first + 3).toString());
    return r;
}

// The query must already be prepared with WriteRecordSql, whose eight placeholders take these
// values in this order. An invalid due date is bound as a typed null string, so the column stores
// NULL rather than an empty text.
bool WriteRecord(QSqlQuery& q, const QString& kind, const TFact& fact, const TFactRecord& r) {
    q.bindValue(0, kind);
    q.bindValue(1, int(fact.Op));
    q.bindValue(2, fact.A);
    q.bindValue(3, fact.B);
    q.bindValue(4, int(r.Status.State));
    q.bindValue(5, r.Status.ReviewStage);
    q.bindValue(6, r.Status.Due.isValid() ? QVariant(r.Status.Due.toString(Qt::ISODate))
                                          : QVariant(QMetaType::fromType<QString>()));
    q.bindValue(7, RecentText(r.Answers));
    return q.exec();
}

// Built once and reused by every writer of fact records. With INSERT OR REPLACE, a row that
// collides with an existing one on a uniqueness constraint of the facts table replaces it instead
// of failing.
const QString& WriteRecordSql() {
    static const QString sql = QStringLiteral(
        "INSERT OR REPLACE INTO facts (kind, op, a, b, state, review_stage, due, recent)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

// A plain INSERT, unlike the record statement: every mastery change adds a row, and rows are only
// removed by the DELETE statements further down.
const QString& WriteChangeSql() {
    static const QString sql = QStringLiteral(
        "INSERT INTO fact_changes (kind, op, a, b, at, mastered) VALUES (?, ?, ?, ?, ?, ?)");
    return sql;
}

// Binds in the order of WriteChangeSql's six placeholders. The change time is stored as the same
// text that started_at uses, so julianday() can compare the two.
bool WriteChange(QSqlQuery& q, const QString& kind, const TFactChange& c) {
    q.bindValue(0, kind);
    q.bindValue(1, int(c.Fact.Op));
    q.bindValue(2, c.Fact.A);
    q.bindValue(3, c.Fact.B);
    q.bindValue(4, HistoryTimeText(c.When));
    q.bindValue(5, c.Mastered ? 1 : 0);
    return q.exec();
}

// Feeds the answer and notes when the fact became mastered or stopped being.
void FeedNoting(TFactRecord& record, const TFact& fact, const TFactAnswer& answer, qint64 fluencyMs,
                QList<TFactChange>& changes) {
    // Compares mastery before and after feeding. A change is logged only when the state crosses
    // into or out of Mastered, stamped with the answer's time; a move between two non-mastered
    // states logs nothing.
    const bool was = record.Status.State == TFactState::Mastered;
    FeedFact(record, answer, fluencyMs, RecentFactAnswers);
    const bool is = record.Status.State == TFactState::Mastered;
    if (was != is)
        changes.append({fact, answer.When, is});
}

} // namespace

// Collects every stored answer of each fact the setup holds, across all two-operand tests of its
// kind. Each list is ordered by time, then test id, then position. If the query fails, the error
// goes to Recover and the result is empty, just as when nothing has been answered yet.
QHash<TFact, QList<TFactAnswer>> THistory::FactAnswers(const TMasterySetup& setup) {
    QHash<TFact, QList<TFactAnswer>> byFact;
    if (!Usable())
        return byFact;
    // Only a setup that reports Small() lists its expression texts. A larger one reads all of the
    // kind's answers and relies on Holds to filter them.
    const QStringList texts = setup.Small() ? TextsOfSetup(setup) : QStringList();
    // With texts, the answers are found by them first (CROSS JOIN keeps that order), so only
    // the answers of the map's facts are read, never the kind's whole history.
    QString sql =
        QStringLiteral("SELECT t.started_at, a.expression, a.correct, a.time_ms, a.first_key_ms,"
                       " a.user_result, t.id, a.position FROM answers a ") +
        (texts.isEmpty() ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN")) +
        QStringLiteral(" tests t ON t.id = a.test_id WHERE t.kind = ? AND t.operands = 2");
    // One placeholder per text, so three texts give "IN (?,?,?)".
    if (!texts.isEmpty()) {
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < texts.size(); ++i)
            marks += QStringLiteral(",?");
        sql += QStringLiteral(" AND a.expression IN (") + marks + u')';
    }
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    query.prepare(sql);
    // Bound in the order the placeholders appear: the kind first, then the texts.
    query.addBindValue(setup.Kind);
    for (const QString& t : texts)
        query.addBindValue(t);
    if (!query.exec()) {
        Recover(query.lastError());
        return byFact;
    }
    // The answers of one test share the parse of its time.
    QHash<QString, QDateTime> times;
    struct TPlaced {
        qint64 Test;
        int Position;
        TFactAnswer Answer;
    };
    QHash<TFact, QList<TPlaced>> placed;
    qint64 skipped = 0;
    while (query.next()) {
        // Expressions that parse to no fact, or to a fact outside the setup, are passed over
        // without being counted as skipped.
        const std::optional<TFact> fact = FactOfText(setup.Rule, query.value(1).toString());
        if (!fact || !setup.Holds(*fact))
            continue;
        const QString timeText = query.value(0).toString();
        auto time = times.constFind(timeText);
        if (time == times.cend())
            time = times.insert(timeText, HistoryTimeFromText(timeText));
        // An answer of no known time cannot be placed among the others.
        if (!time->isValid()) {
            ++skipped;
            continue;
        }
        // The test id and position are kept beside the answer so that answers with equal times can
        // still be ordered.
        placed[*fact].append(
            {query.value(6).toLongLong(), query.value(7).toInt(),
             AnswerOfRow(*time, query.value(2), query.value(3), query.value(4), query.value(5))});
    }
    if (skipped > 0)
        qWarning("history %s: %lld stored answers of no readable time were left out",
                 qPrintable(FFileName), static_cast<long long>(skipped));
    byFact.reserve(placed.size());
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        QList<TPlaced>& list = it.value();
        // Answers of one test share a time, so within a test they fall in position order, and
        // tests that started at the same moment fall in id order.
        std::sort(list.begin(), list.end(), [](const TPlaced& x, const TPlaced& y) {
            if (x.Answer.When != y.Answer.When)
                return x.Answer.When < y.Answer.When;
            return std::pair(x.Test, x.Position) < std::pair(y.Test, y.Position);
        });
        QList<TFactAnswer>& answers = byFact[it.key()];
        answers.reserve(list.size());
        for (TPlaced& p : list)
            answers.append(std::move(p.Answer));
    }
    return byFact;
}

// No row, or a failed query, gives no threshold. FoldStored then does nothing, and FoldedMastery
// reports that there are no summaries.
std::optional<qint64> THistory::FoldedFluencyMs() {
    QSqlQuery q(FDb);
    if (!q.exec(QStringLiteral("SELECT fluency_ms FROM facts_folded")) || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// Folds a newly stored test into the fact summaries without rebuilding the rest. When the
// summaries have never been folded, there is nothing to update, so it returns true. On a database
// failure it stores the failure in *error and returns false, so error must not be null.
bool THistory::FoldStored(const THistoryTest& test, QSqlError* error) {
    const TFactRule rule = FactRuleOf(test.Kind);
    if (test.Operands != 2 || rule == TFactRule::None)
        return true;
    const std::optional<qint64> fluencyMs = FoldedFluencyMs();
    if (!fluencyMs)
        return true;
    // As the answers are read back: the time as stored, the expressions in their order.
    const QDateTime when = HistoryTimeFromText(HistoryTimeText(test.StartedAt));
    QList<const THistoryAnswer*> inOrder;
    for (const THistoryAnswer& a : test.Answers)
        inOrder.append(&a);
    // A stable sort keeps answers that share a position in the order the test lists them.
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const auto* x, const auto* y) { return x->Position < y->Position; });
    QHash<TFact, TFactRecord> records;
    QList<TFact> order;
    QStringList texts;
    QSqlQuery read(FDb);
    read.prepare(QStringLiteral("SELECT state, review_stage, due, recent FROM facts"
                                " WHERE kind = ? AND op = ? AND a = ? AND b = ?"));
    bool late = false;
    // The first pass reads each distinct fact's stored record once and remembers the order in
    // which facts first appear. texts gathers every expression that parsed, duplicates included,
    // for a possible refold.
    for (const THistoryAnswer* a : std::as_const(inOrder)) {
        const std::optional<TFact> fact = FactOfText(rule, a->Expression);
        if (!fact)
            continue;
        texts.append(a->Expression);
        if (records.contains(*fact))
            continue;
        read.bindValue(0, test.Kind);
        read.bindValue(1, int(fact->Op));
        read.bindValue(2, fact->A);
        read.bindValue(3, fact->B);
        if (!read.exec()) {
            *error = read.lastError();
            return false;
        }
        const TFactRecord& r =
            *records.insert(*fact, read.next() ? RecordOfRow(read, 0) : TFactRecord());
        read.finish();
        order.append(*fact);
        // Fed out of order, the fold would differ from the answers' own order: the facts of
        // this test are folded again from their answers, the test's own among them.
        if (!r.Answers.isEmpty() && r.Answers.constLast().When > when)
            late = true;
    }
    // The refold starts at this test's time, with these facts and the expressions just seen.
    if (late)
        return RefoldFacts(test.Kind, order, *fluencyMs, texts, error,
                           HistoryTimeText(test.StartedAt));
    QList<TFactChange> changes;
    for (const THistoryAnswer* a : std::as_const(inOrder)) {
        const std::optional<TFact> fact = FactOfText(rule, a->Expression);
        if (!fact)
            continue;
        // What reading the row back gives: a verdict only where it was answered.
        TFactAnswer answer;
        answer.When = when;
        answer.Answered = a->Correct.has_value();
        // An unanswered answer has no verdict, so value_or(false) leaves Right false, matching
        // what AnswerOfRow gives for a null column.
        answer.Right = a->Correct.value_or(false);
        answer.TimeMs = a->TimeMs;
        answer.FirstKeyMs = a->FirstKeyMs;
        answer.UserResult = a->UserResult.value_or(QString());
        // The fact was parsed the same way in the first pass, so its record already exists in the
        // map.
        FeedNoting(records[*fact], *fact, answer, *fluencyMs, changes);
    }
    QSqlQuery write(FDb);
    write.prepare(WriteRecordSql());
    // Each fact's record is written once, in order of first appearance. The changes are written
    // after all records.
    for (const TFact& f : std::as_const(order))
        if (!WriteRecord(write, test.Kind, f, records.value(f))) {
            *error = write.lastError();
            return false;
        }
    QSqlQuery change(FDb);
    change.prepare(WriteChangeSql());
    for (const TFactChange& c : std::as_const(changes))
        if (!WriteChange(change, test.Kind, c)) {
            *error = change.lastError();
            return false;
        }
    return true;
}

namespace {

// n = 3 gives "?,?,?". Any n of 1 or less gives a single "?".
QString Marks(qsizetype n) {
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < n; ++i)
        marks += QStringLiteral(",?");
    return marks;
}

} // namespace

// Rebuilds one fact's summary starting from a wrong or unanswered answer before changedAt. It
// returns true once written. It returns false after putting the SQL error in *error. It returns
// nullopt when no starting answer is found, when a text list is empty, or after four attempts, and
// RefoldFacts then folds the fact from its first answer.
std::optional<bool> THistory::RefoldFactSince(const QString& kind, const TFact& fact,
                                              const QStringList& texts, qint64 fluencyMs,
                                              const QString& changedAt, QSqlError* error) {
    // A wrong (or unanswered) answer makes a fact weak whatever came before it, so the fold
    // from the last one before the change gives what folding every answer gives. Its newest
    // answers must all come after it, or an earlier one is taken.
    const TFactRule rule = FactRuleOf(kind);
    // Starts at the change, and each retry moves it back to the wrong answer the previous attempt
    // started from, so each search looks further into the past.
    QVariant before = changedAt;
    for (int attempt = 0; attempt < 4 && !texts.isEmpty(); ++attempt) {
        // Any wrong answer before the change will do, not only the last: for each text the
        // one of the newest test by id, found walking its wrong answers back from the end.
        // The planner would walk every answer of the expression without being told.
        QSqlQuery wrong(FDb);
        // IS NOT 1 matches both 0 and NULL, so an unanswered attempt counts as a wrong one here.
        wrong.prepare(QStringLiteral(
            "SELECT julianday(t.started_at) AS jd FROM answers a INDEXED BY answers_wrong"
            " CROSS JOIN tests t ON t.id = a.test_id WHERE a.expression = ?"
            " AND a.correct IS NOT 1 AND t.kind = ? AND t.operands = 2 AND jd < julianday(?)"
            " ORDER BY a.test_id DESC LIMIT 1"));
        std::optional<double> found;
        for (const QString& t : texts) {
            wrong.bindValue(0, t);
            wrong.bindValue(1, kind);
            wrong.bindValue(2, before);
            if (!wrong.exec()) {
                *error = wrong.lastError();
                return false;
            }
            // found keeps the latest julianday over all texts. For example, if one text's match is
            // at 100.5 and another's at 110.25, the fold starts at 110.25.
            if (wrong.next())
                found =
                    std::max(found.value_or(wrong.value(0).toDouble()), wrong.value(0).toDouble());
            wrong.finish();
        }
        if (!found)
            return std::nullopt;
        const double since = *found;
        // The first test since then, on the index of the time: the fact's answers from there
        // on are read on the index of the expressions, from that test's id.
        QSqlQuery firstId(FDb);
        firstId.prepare(
            // Without being told, the planner walks the ids from the first test instead.
            QStringLiteral("SELECT min(id) FROM tests INDEXED BY tests_by_time"
                           " WHERE julianday(started_at) >= ?"));
        // min() over no rows still returns one row holding NULL, so next() succeeds. That NULL
        // reads as id 0, which lets every test id through the filter.
        firstId.addBindValue(since);
        if (!firstId.exec() || !firstId.next()) {
            *error = firstId.lastError();
            return false;
        }
        const qint64 fromId = firstId.value(0).toLongLong();
        firstId.finish();
        QSqlQuery q(FDb);
        q.setForwardOnly(true);
        // The id filter narrows the search on the answers index. The julianday filter still
        // excludes tests that have a higher id but started earlier.
        q.prepare(QStringLiteral(
                      "SELECT t.started_at, a.expression, a.correct, a.time_ms, a.first_key_ms,"
                      " a.user_result FROM answers a CROSS JOIN tests t ON t.id = a.test_id"
                      " WHERE a.expression IN (") +
                  Marks(texts.size()) +
                  QStringLiteral(") AND a.test_id >= ? AND julianday(t.started_at) >= ?"
                                 " AND t.kind = ? AND t.operands = 2"
                                 " ORDER BY julianday(t.started_at), t.id, a.position"));
        for (const QString& t : texts)
            q.addBindValue(t);
        q.addBindValue(fromId);
        q.addBindValue(since);
        q.addBindValue(kind);
        if (!q.exec()) {
            *error = q.lastError();
            return false;
        }
        TFactRecord record;
        QList<TFactChange> changes;
        QString resetAt;
        qsizetype fed = 0;
        while (q.next()) {
            // Several texts may share an expression list with other facts, so only rows that parse
            // to this exact fact are fed.
            if (FactOfText(rule, q.value(1).toString()) != fact)
                continue;
            const QDateTime when = HistoryTimeFromText(q.value(0).toString());
            if (!when.isValid())
                continue;
            const TFactAnswer answer =
                AnswerOfRow(when, q.value(2), q.value(3), q.value(4), q.value(5));
            if (resetAt.isEmpty()) {
                // Right answers before the first wrong one are skipped. For example, the sequence
                // right, right, wrong, right starts feeding at the third answer, and resetAt keeps
                // that answer's stored time text.
                if (answer.Right)
                    continue;
                resetAt = q.value(0).toString();
            }
            FeedNoting(record, fact, answer, fluencyMs, changes);
            ++fed;
        }
        if (q.lastError().isValid()) {
            *error = q.lastError();
            return false;
        }
        q.finish();
        if (resetAt.isEmpty())
            return std::nullopt;
        // Fewer answers than RecentFactAnswers would leave the record's recent list shorter than a
        // full fold gives. The search is retried from before this wrong answer.
        if (fed < RecentFactAnswers) {
            before = resetAt;
            continue;
        }
        // The changes up to the wrong answer stand; a wrong answer changes nothing after it
        // within its own test.
        QSqlQuery forget(FDb);
        // The strict > keeps changes stamped exactly at resetAt, that is those of the wrong
        // answer's own test. Every later change of the fact is replaced by the freshly computed
        // ones.
        forget.prepare(
            QStringLiteral("DELETE FROM fact_changes WHERE kind = ? AND op = ? AND a = ? AND b = ?"
                           " AND julianday(at) > julianday(?)"));
        forget.addBindValue(kind);
        forget.addBindValue(int(fact.Op));
        forget.addBindValue(fact.A);
        forget.addBindValue(fact.B);
        forget.addBindValue(resetAt);
        QSqlQuery write(FDb);
        write.prepare(WriteRecordSql());
        QSqlQuery change(FDb);
        change.prepare(WriteChangeSql());
        // If forget succeeded, the error reported is the write's.
        if (!forget.exec() || !WriteRecord(write, kind, fact, record)) {
            *error = forget.lastError().isValid() ? forget.lastError() : write.lastError();
            return false;
        }
        for (const TFactChange& c : std::as_const(changes))
            if (!WriteChange(change, kind, c)) {
                *error = change.lastError();
                return false;
            }
        return true;
    }
    return std::nullopt;
}

// Rebuilds the listed facts' summaries and change logs from their stored answers. With changedAt,
// each fact first tries RefoldFactSince, and only the facts it cannot start fall back to a fold
// from the first answer. knownTexts carries expressions just seen, which may not be among
// TextsOfFact's spellings. It returns false with *error set on any SQL failure.
bool THistory::RefoldFacts(const QString& kind, const QList<TFact>& requested, qint64 fluencyMs,
                           const QStringList& knownTexts, QSqlError* error,
                           const QString& changedAt) {
    const TFactRule rule = FactRuleOf(kind);
    if (requested.isEmpty() || rule == TFactRule::None)
        return true;
    QList<TFact> facts;
    if (changedAt.isEmpty()) {
        facts = requested;
    } else {
        for (const TFact& f : requested) {
            QStringList texts = TextsOfFact(kind, f);
            // Adds the known texts that parse to this fact and are missing from TextsOfFact's
            // list.
            for (const QString& t : knownTexts)
                if (!texts.contains(t) && FactOfText(rule, t) == f)
                    texts.append(t);
            const std::optional<bool> done =
                RefoldFactSince(kind, f, texts, fluencyMs, changedAt, error);
            // false means the error has already been filled in, so it is passed straight up.
            if (done && !*done)
                return false;
            // No wrong answer to start from: folded from its first answer.
            if (!done)
                facts.append(f);
        }
        if (facts.isEmpty())
            return true;
    }
    // Every text these facts are written in, looked up on the index of the expressions.
    QSet<QString> seen(knownTexts.cbegin(), knownTexts.cend());
    for (const TFact& f : facts)
        for (const QString& t : TextsOfFact(kind, f))
            seen.insert(t);
    const QStringList texts(seen.cbegin(), seen.cend());
    const QSet<TFact> wanted(facts.cbegin(), facts.cend());
    QHash<TFact, TFactRecord> records;
    QList<TFactChange> changes;
    // With no texts, nothing is read. The facts are still deleted below, and no record is written
    // for them.
    if (!texts.isEmpty()) {
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < texts.size(); ++i)
            marks += QStringLiteral(",?");
        QSqlQuery q(FDb);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
                      "SELECT t.started_at, a.expression, a.correct, a.time_ms, a.first_key_ms,"
                      " a.user_result FROM answers a CROSS JOIN tests t ON t.id = a.test_id"
                      " WHERE t.kind = ? AND t.operands = 2 AND a.expression IN (") +
                  marks + QStringLiteral(") ORDER BY julianday(t.started_at), t.id, a.position"));
        q.addBindValue(kind);
        for (const QString& t : texts)
            q.addBindValue(t);
        if (!q.exec()) {
            *error = q.lastError();
            return false;
        }
        // Rows arrive in time, test and position order, so each fact is fed in the same order as a
        // full fold.
        while (q.next()) {
            const std::optional<TFact> fact = FactOfText(rule, q.value(1).toString());
            const QDateTime when = HistoryTimeFromText(q.value(0).toString());
            if (!fact || !wanted.contains(*fact) || !when.isValid())
                continue;
            FeedNoting(records[*fact], *fact,
                       AnswerOfRow(when, q.value(2), q.value(3), q.value(4), q.value(5)), fluencyMs,
                       changes);
        }
        if (q.lastError().isValid()) {
            *error = q.lastError();
            return false;
        }
    }
    // Each refolded fact loses both its record and its whole change log before the new ones are
    // written. A fact that has no answers left ends up with no row at all.
    QSqlQuery forget(FDb);
    QSqlQuery forgetChanges(FDb);
    forget.prepare(
        QStringLiteral("DELETE FROM facts WHERE kind = ? AND op = ? AND a = ? AND b = ?"));
    forgetChanges.prepare(
        QStringLiteral("DELETE FROM fact_changes WHERE kind = ? AND op = ? AND a = ? AND b = ?"));
    for (const TFact& f : facts)
        for (QSqlQuery* d : {&forget, &forgetChanges}) {
            d->bindValue(0, kind);
            d->bindValue(1, int(f.Op));
            d->bindValue(2, f.A);
            d->bindValue(3, f.B);
            if (!d->exec()) {
                *error = d->lastError();
                return false;
            }
        }
    QSqlQuery write(FDb);
    write.prepare(WriteRecordSql());
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        if (!WriteRecord(write, kind, it.key(), it.value())) {
            *error = write.lastError();
            return false;
        }
    QSqlQuery change(FDb);
    change.prepare(WriteChangeSql());
    for (const TFactChange& c : std::as_const(changes))
        if (!WriteChange(change, kind, c)) {
            *error = change.lastError();
            return false;
        }
    return true;
}

// Rebuilds every fact summary and change log of every kind, for the given fluency threshold. It
// needs a writable history. BEGIN IMMEDIATE takes SQLite's write lock at once, so no other writer
// can interleave between the check below and the rewrite.
bool THistory::FoldFacts(qint64 fluencyMs) {
    if (FState != THistoryState::Writable)
        return false;
    if (FoldedFluencyMs() == fluencyMs)
        return true;
    QSqlError error;
    const auto fail = [&](const QSqlError& e) {
        ExecSql(QStringLiteral("ROLLBACK"));
        Recover(e);
        return false;
    };
    if (!ExecSql(QStringLiteral("BEGIN IMMEDIATE"), &error))
        return fail(error);
    // Another program may have folded them while this one waited.
    if (FoldedFluencyMs() == fluencyMs)
        return ExecSql(QStringLiteral("COMMIT"));
    // Clearing facts_folded first means that a rebuild interrupted before COMMIT leaves, after
    // rollback, the old threshold together with the old summaries.
    if (!ExecSql(QStringLiteral("DELETE FROM facts"), &error) ||
        !ExecSql(QStringLiteral("DELETE FROM fact_changes"), &error) ||
        !ExecSql(QStringLiteral("DELETE FROM facts_folded"), &error))
        return fail(error);
    QSqlQuery q(FDb);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT t.kind, t.started_at, a.expression, a.correct, a.time_ms, a.first_key_ms,"
            " a.user_result FROM tests t JOIN answers a ON a.test_id = t.id"
            " WHERE t.operands = 2 ORDER BY julianday(t.started_at), t.id, a.position")))
        return fail(q.lastError());
    // Records and change lists are grouped per kind. Each kind's rule is looked up once and
    // cached.
    QHash<QString, QHash<TFact, TFactRecord>> byKind;
    QHash<QString, QList<TFactChange>> changesByKind;
    QHash<QString, TFactRule> rules;
    QString timeText;
    QDateTime when;
    qint64 skipped = 0;
    while (q.next()) {
        const QString kind = q.value(0).toString();
        auto rule = rules.constFind(kind);
        if (rule == rules.cend())
            rule = rules.insert(kind, FactRuleOf(kind));
        const std::optional<TFact> fact = FactOfText(*rule, q.value(2).toString());
        // The answers of one test are adjacent in this order, so their time text is parsed once
        // and reused.
        if (const QString t = q.value(1).toString(); t != timeText) {
            timeText = t;
            when = HistoryTimeFromText(t);
        }
        // Two operands of a kind with facts always make a fact: what does not is damaged.
        if (!fact || !when.isValid()) {
            ++skipped;
            continue;
        }
        // byKind and changesByKind create entries on first use, so a kind appears only once it has
        // at least one fact.
        FeedNoting(byKind[kind][*fact], *fact,
                   AnswerOfRow(when, q.value(3), q.value(4), q.value(5), q.value(6)), fluencyMs,
                   changesByKind[kind]);
    }
    if (q.lastError().isValid())
        return fail(q.lastError());
    q.finish();
    // Rows counted as skipped are reported together once, rather than per row.
    if (skipped > 0)
        qWarning("history %s: %lld stored answers could not be read as facts and were left out",
                 qPrintable(FFileName), static_cast<long long>(skipped));
    QSqlQuery write(FDb);
    write.prepare(WriteRecordSql());
    for (auto k = byKind.cbegin(); k != byKind.cend(); ++k)
        for (auto f = k->cbegin(); f != k->cend(); ++f)
            if (!WriteRecord(write, k.key(), f.key(), f.value()))
                return fail(write.lastError());
    QSqlQuery change(FDb);
    change.prepare(WriteChangeSql());
    for (auto k = changesByKind.cbegin(); k != changesByKind.cend(); ++k)
        for (const TFactChange& c : k.value())
            if (!WriteChange(change, k.key(), c))
                return fail(change.lastError());
    // The threshold row is written last, inside the same transaction, so FoldedFluencyMs equals
    // fluencyMs only once every record and change has been committed.
    QSqlQuery folded(FDb);
    folded.prepare(QStringLiteral("INSERT INTO facts_folded (fluency_ms) VALUES (?)"));
    folded.addBindValue(fluencyMs);
    if (!folded.exec())
        return fail(folded.lastError());
    if (!ExecSql(QStringLiteral("COMMIT"), &error))
        return fail(error);
    return true;
}

// The records part of FoldedMastery, read without the change log.
std::optional<QHash<TFact, TFactRecord>> THistory::FoldedFacts(const TMasterySetup& setup,
                                                               qint64 fluencyMs) {
    std::optional<TFoldedMastery> folded = FoldedMastery(setup, fluencyMs, false);
    if (!folded)
        return std::nullopt;
    return std::move(folded->Records);
}

// Reads the folded records, and optionally the change log, for a setup. It returns nullopt when
// the history is unusable, the schema version differs, BEGIN fails, the summaries were folded with
// another threshold, or a query fails.
std::optional<THistory::TFoldedMastery>
THistory::FoldedMastery(const TMasterySetup& setup, qint64 fluencyMs, bool withChanges) {
    // A newer program may fold its summaries otherwise: they are read only from this layout.
    if (!Usable() || FVersion != SchemaVersion)
        return std::nullopt;
    // One read transaction: the threshold and the summaries from the same moment.
    if (!ExecSql(QStringLiteral("BEGIN")))
        return std::nullopt;
    std::optional<TFoldedMastery> folded;
    if (FoldedFluencyMs() == fluencyMs) {
        // Every operand of a fact lies within the largest magnitude of the ranges (a minus
        // fact of the mixed kind keeps the opposite of a negative second operand).
        const qint64 bound = std::max({std::abs(setup.First.Min), std::abs(setup.First.Max),
                                       std::abs(setup.Second.Min), std::abs(setup.Second.Max)});
        // Fills the five placeholders in order: the kind, then -bound and bound for a, then again
        // for b.
        const auto bind = [&](QSqlQuery& q) {
            q.addBindValue(setup.Kind);
            for (int i = 0; i < 2; ++i) {
                q.addBindValue(-bound);
                q.addBindValue(bound);
            }
        };
        QSqlQuery q(FDb);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT op, a, b, state, review_stage, due, recent FROM facts"
                                 " WHERE kind = ? AND a BETWEEN ? AND ? AND b BETWEEN ? AND ?"));
        bind(q);
        if (q.exec()) {
            folded.emplace();
            while (q.next()) {
                const TFact fact{TFactOp(q.value(0).toInt()), q.value(1).toLongLong(),
                                 q.value(2).toLongLong()};
                if (setup.Holds(fact))
                    folded->Records.insert(fact, RecordOfRow(q, 3));
            }
            if (q.lastError().isValid())
                folded.reset();
        }
        if (folded && withChanges) {
            QSqlQuery c(FDb);
            c.setForwardOnly(true);
            // rowid follows insertion order, so the changes come back in the order the fold wrote
            // them.
            c.prepare(QStringLiteral("SELECT op, a, b, at, mastered FROM fact_changes"
                                     " WHERE kind = ? AND a BETWEEN ? AND ? AND b BETWEEN ? AND ?"
                                     " ORDER BY rowid"));
            bind(c);
            if (!c.exec()) {
                folded.reset();
            } else {
                while (c.next()) {
                    const TFact fact{TFactOp(c.value(0).toInt()), c.value(1).toLongLong(),
                                     c.value(2).toLongLong()};
                    const QDateTime when = HistoryTimeFromText(c.value(3).toString());
                    if (setup.Holds(fact) && when.isValid())
                        folded->Changes.append({fact, when, c.value(4).toInt() != 0});
                }
                if (c.lastError().isValid())
                    folded.reset();
            }
        }
    }
    // Ends the read transaction on every path after a successful BEGIN, whether reading succeeded
    // or not.
    ExecSql(QStringLiteral("COMMIT"));
    return folded;
}
