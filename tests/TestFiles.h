#pragma once
// Files as the tests write and compare them: bytes in and out, INI lines with CR LF, and lists
// of "name=value" entries that name what differs when a comparison fails.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

inline const QByteArray kBom("\xEF\xBB\xBF");

// Lines written with "\n" as the files hold them, with CR LF.
inline QByteArray Crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// The entries with some of them replaced ("Calculations=3"); a change whose name is in no entry
// is added, so that a misspelt name fails the comparison.
inline QStringList With(QStringList entries, const QStringList& changes) {
    for (const QString& change : changes) {
        const QString name = change.section(u'=', 0, 0) + u'=';
        bool found = false;
        for (QString& entry : entries) {
            if (entry.startsWith(name)) {
                entry = change;
                found = true;
            }
        }
        if (!found)
            entries.append(change);
    }
    return entries;
}
