#pragma once
// Whole-file input and output. Only regular files are read or written over: a folder, a named
// pipe, a device or a socket is never opened, so that nothing can hang or read without end.
// Every error names the file and gives the system's reason.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <optional>

// Real test, settings and language files are a few kilobytes; anything larger is refused.
inline constexpr qint64 MaxTextFileSize = 4 * 1024 * 1024;

// The whole file, or nothing when there is no file at that path. A file larger than maxSize is
// refused before it is read (also one that grows while it is read). Throws EFileError: the path
// is no regular file, too large, or cannot be opened or read.
std::optional<QByteArray> ReadWholeFile(const QString& fileName, qint64 maxSize = MaxTextFileSize);

// Replaces the file's content atomically: the bytes go, unbuffered, into a temporary file beside
// it, which is synced and then renamed over the target, so that every failed write (a full disk,
// a file-size limit) is seen and leaves the old file byte for byte. A link is followed to its
// target. Throws EFileError naming the file with the system's reason.
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);

// The text's lines (split at CR LF, CR or LF), each ended by CR LF, after the encoding's
// byte-order mark.
QByteArray EncodeTextLines(const QString& text, QStringConverter::Encoding encoding);

// Writes EncodeTextLines to the file with WriteWholeFile. On failure returns false with the
// message in error (when given); an earlier file stays.
bool SaveTextToFile(const QString& fileName, const QString& text,
                    QStringConverter::Encoding encoding, QString* error = nullptr);

// Renames the file to its name followed by suffix, replacing an older file of that name (but
// never a folder or anything else that is no regular file or link). Returns the new path;
// throws EFileError (Move) with the system's reason.
QString MoveFileAside(const QString& fileName, const QString& suffix);

// The lines of a text as a string list holds them: a final line break ends the last line
// rather than starting an empty one.
QStringList SplitTextLines(const QString& text);

// The byte-order mark of an encoding (empty for encodings without one).
QByteArray ByteOrderMark(QStringConverter::Encoding encoding);
