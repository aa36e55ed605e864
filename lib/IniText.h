#pragma once
// Reading rules the two INI classes share: whole-file input, byte-order marks, line trimming.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringView>
#include <optional>

// The text without leading and trailing blanks and control characters (everything up to U+0020).
QString TrimBlanks(QStringView text);

// True for a text that is empty or holds only blanks and control characters.
bool IsBlank(QStringView text);

// The whole file, or nothing when it does not exist. A file that exists but cannot be read
// throws EFileError naming the file.
std::optional<QByteArray> ReadWholeFile(const QString& fileName);

// The encoding a byte-order mark at the start stands for (UTF-8, UTF-16 LE or BE); without a
// mark the locale's 8-bit codec.
QStringConverter::Encoding DetectEncoding(const QByteArray& bytes);

// Decodes the bytes in the encoding after skipping that encoding's byte-order mark, if any.
// Invalid bytes become replacement characters; no error is raised.
QString DecodeText(const QByteArray& bytes, QStringConverter::Encoding encoding);
