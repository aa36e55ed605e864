#include "IniText.h"

#include "TextFile.h"

#include <QStringDecoder>

namespace {
bool IsBlankChar(QChar c) {
    return c.unicode() <= u' ';
}
} // namespace

QStringView TrimmedBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankChar(text[begin]))
        ++begin;
    while (end > begin && IsBlankChar(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimBlanks(QStringView text) {
    return TrimmedBlanks(text).toString();
}

bool IsBlank(QStringView text) {
    for (QChar c : text) {
        if (!IsBlankChar(c))
            return false;
    }
    return true;
}

QStringConverter::Encoding DetectEncoding(const QByteArray& bytes) {
    for (QStringConverter::Encoding encoding :
         {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        if (bytes.startsWith(ByteOrderMark(encoding)))
            return encoding;
    }
    return QStringConverter::System;
}

QString DecodeText(const QByteArray& bytes, QStringConverter::Encoding encoding, bool* wellFormed) {
    QString text;
    bool valid = true;
    // The generic UTF-16 and UTF-32 decoders read the mark themselves to learn the byte order.
    if (encoding == QStringConverter::Utf16 || encoding == QStringConverter::Utf32) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        text = decoder.decode(bytes);
        valid = !decoder.hasError();
    } else {
        // Exactly one mark is skipped: a second one is content, as it would be in the middle.
        const QByteArray mark = ByteOrderMark(encoding);
        QByteArrayView body(bytes);
        if (!mark.isEmpty() && body.startsWith(mark))
            body = body.sliced(mark.size());
        // Stateless: a sequence cut off at the end is an error, not silently dropped.
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom |
                                             QStringConverter::Flag::Stateless);
        text = decoder.decode(body);
        valid = !decoder.hasError();
    }
    if (wellFormed)
        *wellFormed = valid && !text.contains(QChar(u'\0'));
    return text;
}
