#include "TextFile.h"

#include <QSaveFile>
#include <QStringEncoder>
#include <QSysInfo>

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray ByteOrderMark(QStringConverter::Encoding encoding) {
    switch (encoding) {
    case QStringConverter::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case QStringConverter::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case QStringConverter::Utf16:
        // The plain UTF-16 encoder writes the host's byte order.
        return QSysInfo::ByteOrder == QSysInfo::BigEndian ? QByteArray("\xFE\xFF", 2)
                                                          : QByteArray("\xFF\xFE", 2);
    case QStringConverter::Utf32LE:
        return QByteArray("\xFF\xFE\x00\x00", 4);
    case QStringConverter::Utf32BE:
        return QByteArray("\x00\x00\xFE\xFF", 4);
    default:
        return {};
    }
}

bool SaveTextToFile(const QString& fileName, const QString& text,
                    QStringConverter::Encoding encoding) {
    QString body;
    const QStringList lines = SplitTextLines(text);
    for (const QString& line : lines)
        body += line + QStringLiteral("\r\n");
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    QByteArray bytes = ByteOrderMark(encoding);
    bytes += encoder.encode(body);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
