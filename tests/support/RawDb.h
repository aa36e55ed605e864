#pragma once
// A connection of the test's own to a history file, beside the history's: to look at the file,
// change it behind the history's back, or hold it as another program would.

#include <QSqlQuery>
#include <QString>
#include <QVariant>

class TRawDb {
public:
    explicit TRawDb(const QString& file);
    ~TRawDb();
    TRawDb(const TRawDb&) = delete;
    TRawDb& operator=(const TRawDb&) = delete;

    bool Ok() const { return FOk; }
    // Runs the statement; a failure is logged with its reason.
    bool Exec(const QString& sql);
    // The first column of the statement's first row; invalid when there is none.
    QVariant Value(const QString& sql);
    // A statement on this connection, for a caller that runs several.
    QSqlQuery Query() const;

private:
    QString FName;
    bool FOk = false;
};

// Takes a file of the current layout back to the layout of an older version (5 or 6) as the
// program of that version laid it out, and sets that version; false when a step failed.
bool TakeBackToVersion(TRawDb& raw, int version);
