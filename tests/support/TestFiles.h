#pragma once
// Files as the tests write and compare them: bytes in and out, INI lines with CR LF, and lists
// of "name=value" entries that name what differs when a comparison fails.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QByteArray kBom("\xEF\xBB\xBF");

// Lines written with "\n" as the files hold them, with CR LF.
QByteArray Crlf(const char* text);

// The file made to hold these bytes and nothing else; a file that cannot be written fails the
// test.
void WriteBytes(const QString& path, const QByteArray& bytes);
// The same for a text, as UTF-8 without a byte-order mark.
void WriteText(const QString& path, const QString& text);

// The file's bytes, or "<unreadable>" when it cannot be read, so that a comparison shows why.
QByteArray ReadBytes(const QString& path);

// The entries with some of them replaced ("Calculations=3"); a change whose name is in no entry
// is added, so that a misspelt name fails the comparison.
QStringList With(QStringList entries, const QStringList& changes);
