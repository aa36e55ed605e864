#pragma once
// Reading rules the two INI classes share: byte-order marks, decoding, line trimming.

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringView>

// The text without leading and trailing blanks and control characters (everything up to U+0020).
QString TrimBlanks(QStringView text);
QStringView TrimmedBlanks(QStringView text);

// Calls line(QStringView) for each line of the text, split at CR LF, CR or LF; a final line
// break ends the last line rather than starting an empty one (as SplitTextLines), without a
// copy of any line.
template <typename F> void ForEachLine(QStringView text, F&& line) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            line(text.sliced(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        line(text.sliced(start));
}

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
