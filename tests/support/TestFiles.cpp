/*
 * Writes and reads test files, and edits "name=value" lists. A failed write fails the running test
 * through QTest checks.
 */
#include "TestFiles.h"

#include <QFile>
#include <QTest>

QByteArray Crlf(const char* text) {
    return QByteArray(text).replace("\n", "\r\n");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // WriteOnly truncates a file already there, so only these bytes remain.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

void WriteText(const QString& path, const QString& text) {
    WriteBytes(path, text.toUtf8());
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

QStringList With(QStringList entries, const QStringList& changes) {
    for (const QString& change : changes) {
        // The '=' is part of the compared name, so "A" does not match "AB=2"; every entry with
        // that name is replaced, not only the first.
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
