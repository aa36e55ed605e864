#pragma once
// Whole-file text output.

#include <QString>
#include <QStringConverter>

// Writes the text's lines (split at CR LF, CR or LF), each ended by CR LF, after the encoding's
// byte-order mark. The write is atomic: on failure it returns false and an earlier file stays.
bool SaveTextToFile(const QString& fileName, const QString& text,
                    QStringConverter::Encoding encoding);

// The lines of a text as a string list holds them: a final line break ends the last line
// rather than starting an empty one.
QStringList SplitTextLines(const QString& text);

// The byte-order mark of an encoding (empty for encodings without one).
QByteArray ByteOrderMark(QStringConverter::Encoding encoding);
