/*
 * Builds the ranges text of a test, "min..max" per row joined by ";", and the share of its
 * expressions answered right, which is 0 when it has none.
 */
#include "HistoryRecords.h"

#include <QStringList>

QString HistoryRangesText(const QList<std::pair<qint64, qint64>>& rows) {
    QStringList parts;
    parts.reserve(rows.size());
    for (const auto& [min, max] : rows)
        parts.append(QString::number(min) + QStringLiteral("..") + QString::number(max));
    return parts.join(u';');
}

double ShareRight(const THistoryTest& test) {
    return test.Expressions > 0 ? static_cast<double>(test.Correct) / test.Expressions : 0.0;
}
