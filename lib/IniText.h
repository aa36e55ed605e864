#pragma once
// Reading rules the two INI classes share: byte-order marks, decoding, line trimming.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringView>

// The text without leading and trailing blanks and control characters (everything up to U+0020).
QString TrimBlanks(QStringView text);

// True for a text that is empty or holds only blanks and control characters.
bool IsBlank(QStringView text);

// The encoding a byte-order mark at the start stands for (UTF-8, UTF-16 LE or BE); without a
// mark the locale's 8-bit codec.
QStringConverter::Encoding DetectEncoding(const QByteArray& bytes);

// Decodes the bytes in the encoding after skipping that encoding's byte-order mark, if any.
// Invalid bytes become replacement characters; no error is raised, but wellFormed (when given)
// tells whether the bytes were valid text of that encoding without a NUL character.
QString DecodeText(const QByteArray& bytes, QStringConverter::Encoding encoding,
                   bool* wellFormed = nullptr);
