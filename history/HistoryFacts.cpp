// What the mastery map reads: the answers of a setup's facts.

#include "History.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

QHash<TFact, QList<TFactAnswer>> THistory::FactAnswers(const TMasterySetup& setup) {
    QHash<TFact, QList<TFactAnswer>> byFact;
    if (!Usable())
        return byFact;
    const QStringList texts = setup.Small() ? TextsOfSetup(setup) : QStringList();
    // With texts, the answers are found by them first (CROSS JOIN keeps that order), so only
    // the answers of the map's facts are read, never the kind's whole history.
    QString sql =
        QStringLiteral("SELECT t.started_at, a.expression, a.correct, a.time_ms, a.first_key_ms,"
                       " a.user_result FROM answers a ") +
        (texts.isEmpty() ? QStringLiteral("JOIN") : QStringLiteral("CROSS JOIN")) +
        QStringLiteral(" tests t ON t.id = a.test_id WHERE t.kind = ? AND t.operands = 2");
    if (!texts.isEmpty()) {
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < texts.size(); ++i)
            marks += QStringLiteral(",?");
        sql += QStringLiteral(" AND a.expression IN (") + marks + u')';
    }
    QSqlQuery query(FDb);
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(setup.Kind);
    for (const QString& t : texts)
        query.addBindValue(t);
    if (!query.exec()) {
        Recover(query.lastError());
        return byFact;
    }
    // The answers of one test share the parse of its time.
    QHash<QString, QDateTime> times;
    while (query.next()) {
        const std::optional<TFact> fact = FactOfText(setup.Rule, query.value(1).toString());
        if (!fact || !setup.Holds(*fact))
            continue;
        const QString timeText = query.value(0).toString();
        auto time = times.constFind(timeText);
        if (time == times.cend())
            time = times.insert(timeText, HistoryTimeFromText(timeText));
        TFactAnswer a;
        a.When = *time;
        const QVariant correct = query.value(2);
        a.Answered = !correct.isNull();
        a.Right = a.Answered && correct.toInt() != 0;
        if (const QVariant v = query.value(3); !v.isNull())
            a.TimeMs = v.toLongLong();
        if (const QVariant v = query.value(4); !v.isNull())
            a.FirstKeyMs = v.toLongLong();
        a.UserResult = query.value(5).toString();
        byFact[*fact].append(a);
    }
    return byFact;
}
