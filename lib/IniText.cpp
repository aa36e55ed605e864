#include "IniText.h"

#include "Exceptions.h"
#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
bool IsBlankChar(QChar c) {
    return c.unicode() <= u' ';
}
} // namespace

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankChar(text[begin]))
        ++begin;
    while (end > begin && IsBlankChar(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool IsBlank(QStringView text) {
    for (QChar c : text) {
        if (!IsBlankChar(c))
            return false;
    }
    return true;
}

std::optional<QByteArray> ReadWholeFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(
            QStringLiteral("Cannot read file \"%1\": %2").arg(fileName, file.errorString()));
    return bytes;
}

QStringConverter::Encoding DetectEncoding(const QByteArray& bytes) {
    for (QStringConverter::Encoding encoding :
         {QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        if (bytes.startsWith(ByteOrderMark(encoding)))
            return encoding;
    }
    return QStringConverter::System;
}

QString DecodeText(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    // The generic UTF-16 and UTF-32 decoders read the mark themselves to learn the byte order.
    if (encoding == QStringConverter::Utf16 || encoding == QStringConverter::Utf32) {
        QStringDecoder decoder(encoding);
        return decoder.decode(bytes);
    }
    // Exactly one mark is skipped: a second one is content, as it would be in the middle.
    const QByteArray mark = ByteOrderMark(encoding);
    QByteArrayView body(bytes);
    if (!mark.isEmpty() && body.startsWith(mark))
        body = body.sliced(mark.size());
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(body);
}
