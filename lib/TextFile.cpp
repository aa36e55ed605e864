#include "TextFile.h"

#include "Exceptions.h"
#include "IniText.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) {
    return qt_error_string(error);
}

} // namespace

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    ForEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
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

std::optional<QByteArray> ReadWholeFile(const QString& fileName, qint64 maxSize) {
    if (fileName.isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(fileName);
    // Looked at before it is opened: opening a named pipe for reading waits for a writer.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw EFileError(TFileErrorKind::Open, fileName, SystemReason(errno));
    }
    if (!S_ISREG(st.st_mode))
        throw EFileError(TFileErrorKind::NotRegular, fileName);
    if (st.st_size > maxSize)
        throw EFileError(TFileErrorKind::TooLarge, fileName, QString(), st.st_size, maxSize);

    // Opened without waiting, and looked at again, in case something else took its place.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EFileError(TFileErrorKind::Open, fileName, SystemReason(errno));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        throw EFileError(TFileErrorKind::Read, fileName, SystemReason(errno));
    if (!S_ISREG(st.st_mode))
        throw EFileError(TFileErrorKind::NotRegular, fileName);
    if (st.st_size > maxSize)
        throw EFileError(TFileErrorKind::TooLarge, fileName, QString(), st.st_size, maxSize);

    // The size is only a hint (files of the system report 0); the bound holds for what is read.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size) + 1);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError(TFileErrorKind::Read, fileName, SystemReason(errno));
        }
        if (n == 0)
            break;
        if (bytes.size() + n > maxSize)
            throw EFileError(TFileErrorKind::TooLarge, fileName, QString(), bytes.size() + n,
                             maxSize);
        bytes.append(chunk, qsizetype(n));
    }
    return bytes;
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    // Renaming over a pipe or a device would replace something that is no file of ours.
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EFileError(TFileErrorKind::NotRegular, fileName);
    QSaveFile file(fileName);
    // Unbuffered, so that a write the system refuses fails here rather than unseen at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(TFileErrorKind::Write, fileName, file.errorString());
    // A write the system cuts short is tried again for the rest, which then gives the reason.
    for (qsizetype written = 0; written < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw EFileError(TFileErrorKind::Write, fileName, reason);
        }
        written += qsizetype(n);
    }
    // Some file systems report a lack of space only when the data reach the disk.
    if (::fsync(file.handle()) != 0) {
        const QString reason = SystemReason(errno);
        file.cancelWriting();
        throw EFileError(TFileErrorKind::Write, fileName, reason);
    }
    if (!file.commit())
        throw EFileError(TFileErrorKind::Write, fileName, file.errorString());
}

QByteArray EncodeTextLines(const QString& text, QStringConverter::Encoding encoding) {
    QString body;
    body.reserve(text.size() + text.size() / 16 + 2);
    ForEachLine(text, [&body](QStringView line) {
        body += line;
        body += u"\r\n";
    });
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    QByteArray bytes = ByteOrderMark(encoding);
    bytes += encoder.encode(body);
    return bytes;
}

bool SaveTextToFile(const QString& fileName, const QString& text,
                    QStringConverter::Encoding encoding, QString* error) {
    try {
        WriteWholeFile(fileName, EncodeTextLines(text, encoding));
        return true;
    } catch (const EFileError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

QString MoveFileAside(const QString& fileName, const QString& suffix) {
    const QString target = fileName + suffix;
    const QByteArray to = QFile::encodeName(target);
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw EFileError(TFileErrorKind::Move, fileName, SystemReason(EEXIST));
    if (::rename(QFile::encodeName(fileName).constData(), to.constData()) != 0)
        throw EFileError(TFileErrorKind::Move, fileName, SystemReason(errno));
    return target;
}
