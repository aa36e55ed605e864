/*
 * Exercises the text-file helpers through Qt Test: splitting lines, saving text with a byte-order
 * mark and CRLF breaks, whole-file writes and bounded reads, and moving a file aside. Most cases
 * build their own entries in a QTemporaryDir and call one helper. They then check both the outcome
 * (a return value, an empty optional, or an EFileError with its kind, size, limit, reason and
 * message) and what was left on disk. Each _data slot adds the columns and rows that the slot of
 * the same name fetches. Several cases rely on POSIX calls and on /dev/zero or /proc.
 */
#include "Exceptions.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

// QTest runs the private slots in declaration order, and each slot ending in _data feeds the rows
// for its namesake.
class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data();
    void splitLines();
    void writesBomAndCrLf();
    void failedWriteKeepsOldFile();
    void utf16MarkMatchesBytes();
    void writeOverLimitKeepsOldFile_data();
    void writeOverLimitKeepsOldFile();
    void writeFollowsLinkAndKeepsMode();
    void writeOverOtherThanFileRefused_data();
    void writeOverOtherThanFileRefused();
    void readRegularFilesOnly_data();
    void readRegularFilesOnly();
    void readMissing_data();
    void readMissing();
    void readBound_data();
    void readBound();
    void hugeFileRefusedUnread();
    void readErrorGivesReason();
    void moveAsideReplacesOlder();
    void moveAsideNeverOverFolder();
};

void TestTextFile::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // An empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "a" << QStringList{"a"};
    // A trailing break closes the last line rather than opening an empty one, so "a\r\n" yields
    // only "a".
    QTest::newRow("final break ends the line") << "a\r\n" << QStringList{"a"};
    // CR, LF and CRLF each count as one break; CRLF must not produce an empty line between its two
    // characters.
    QTest::newRow("mixed breaks") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
    // Inner empty lines survive while the final "\n" still adds none: three lines, not four.
    QTest::newRow("empty lines kept") << "a\n\nb\n" << QStringList{"a", "", "b"};
}

void TestTextFile::splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitTextLines(text), lines);
}

void TestTextFile::writesBomAndCrLf() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    // LF and lone CR both come back as CRLF, and a final CRLF is added although the text ends
    // without a break; ä becomes two UTF-8 bytes after the three-byte mark.
    QVERIFY(SaveTextToFile(name, QString::fromUtf8("zä\nb\rc"), QStringConverter::Utf8));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBFz\xC3\xA4\r\nb\r\nc\r\n"));
}

void TestTextFile::failedWriteKeepsOldFile() {
    QTemporaryDir dir;
    // A path below a regular file can never be created, whoever runs the test.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The target lies inside "blocker", so the save fails; reading blocker afterwards shows the
    // failure left the existing file's bytes untouched.
    QVERIFY(!SaveTextToFile(blocker + QStringLiteral("/x.html"), QStringLiteral("new"),
                            QStringConverter::Utf8));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

void TestTextFile::utf16MarkMatchesBytes() {
    // Whatever the encoder's byte order, the file must read back through its own mark.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("u16.txt"));
    // Covers UTF-16 and UTF-32 in each fixed byte order, plus UTF-16 whose order the encoder
    // chooses.
    for (auto enc : {QStringConverter::Utf16, QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                     QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
        QVERIFY(SaveTextToFile(name, QString::fromUtf8("z\u00e4"), enc));
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // encodingForData picks the encoding from the mark alone, so a mark that disagreed with
        // the byte order written would decode to the wrong text.
        const auto detected = QStringConverter::encodingForData(bytes);
        QVERIFY(detected.has_value());
        QStringDecoder decoder(*detected);
        QString text = decoder.decode(bytes);
        // The decoder may keep the mark as U+FEFF; stripping it leaves only the content and the
        // added CRLF to compare.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QCOMPARE(text, QString::fromUtf8("z\u00e4\r\n"));
    }
}

void TestTextFile::writeOverLimitKeepsOldFile_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("limit");
    // Qt buffers 16 KB before it writes: a short text fails only when the file is committed.
    QTest::newRow("shorter than the write buffer") << 300 << 64;
    // With 100000 bytes against a limit of 4096 the buffer overflows, so the write fails while
    // still writing rather than at commit.
    QTest::newRow("longer than the write buffer") << 100000 << 4096;
    // A limit of zero makes even the first byte too many.
    QTest::newRow("nothing may be written") << 10 << 0;
}

void TestTextFile::writeOverLimitKeepsOldFile() {
    QFETCH(int, length);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    // The old content has a mark and CRLF breaks, so any partial overwrite would differ from it
    // byte for byte.
    const QByteArray old("\xEF\xBB\xBF[MAIN]\r\nCalculations=7\r\n\r\n");
    WriteBytes(name, old);
    bool saved = true;
    QString error;
    // The save runs inside WithFileSizeLimit with the row's limit, and the checks below expect it
    // to fail with EFBIG.
    WithFileSizeLimit(rlim_t(limit), [&] {
        saved = SaveTextToFile(name, QString(length, u'x'), QStringConverter::Utf8, &error);
    });
    QVERIFY(!saved);
    QVERIFY2(error.contains(name), qPrintable(error));
    // The error text must carry both the file name and the system's text for EFBIG, so a caller
    // can show which file failed and why.
    QVERIFY2(error.contains(qt_error_string(EFBIG)), qPrintable(error));
    QCOMPARE(ReadBytes(name), old);
    // No half-written temporary file stays behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("settings.ini")});
}

void TestTextFile::writeFollowsLinkAndKeepsMode() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    WriteBytes(target, "old");
    // Mode 0640 is set so that a write which recreated the target instead of rewriting it would
    // show up in the final mode check.
    QCOMPARE(chmod(QFile::encodeName(target).constData(), 0640), 0);
    QVERIFY(QFile::link(target, link));
    // Writing through the link must change the target's bytes and leave the link a link, not a
    // regular file in its place.
    WriteWholeFile(link, "new");
    QCOMPARE(ReadBytes(target), QByteArray("new"));
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
}

void TestTextFile::writeOverOtherThanFileRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a device") << "device";
}

namespace {
// Makes a pipe, a folder or a link to /dev/zero at the path.
void MakeOddEntry(const QString& path, const QString& kind) {
    // Any kind other than "fifo" or "folder" makes the link to the device.
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
}

// stat follows links, so the "device" kind matches the character device the link points to; a path
// stat cannot reach gives false.
bool IsOddEntry(const QString& path, const QString& kind) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (kind == u"fifo")
        return S_ISFIFO(st.st_mode);
    if (kind == u"folder")
        return S_ISDIR(st.st_mode);
    return S_ISCHR(st.st_mode);
}
} // namespace

void TestTextFile::writeOverOtherThanFileRefused() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numora.ini"));
    MakeOddEntry(path, kind);
    try {
        // The write must throw NotRegular, naming the path both in FileName and in the message.
        WriteWholeFile(path, "[MAIN]\r\n");
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QCOMPARE(e.Kind(), TFileErrorKind::NotRegular);
        QCOMPARE(e.FileName(), path);
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
    // The entry must still be of its kind, so the refused write neither removed nor replaced it.
    QVERIFY(IsOddEntry(path, kind));
}

void TestTextFile::readRegularFilesOnly_data() {
    // Reuses the same three rows, so reads are refused for exactly the kinds writes are.
    writeOverOtherThanFileRefused_data();
}

void TestTextFile::readRegularFilesOnly() {
    // Opened, a pipe without a writer would wait for ever and /dev/zero would never end.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.ini"));
    MakeOddEntry(path, kind);
    try {
        // ReadWholeFile must throw NotRegular instead of opening these entries.
        ReadWholeFile(path);
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QCOMPARE(e.Kind(), TFileErrorKind::NotRegular);
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
}

void TestTextFile::readMissing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << "missing.ini";
    // This path lies below the regular file "file", so it can never exist.
    QTest::newRow("below a file") << "file/x.ini";
    // The link points to "gone", which is never created.
    QTest::newRow("dangling link") << "dangling.ini";
    QTest::newRow("empty name") << "";
}

void TestTextFile::readMissing() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    WriteBytes(dir.filePath(QStringLiteral("file")), "x");
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                        dir.filePath(QStringLiteral("dangling.ini"))));
    // An empty name is passed as a null QString, not joined to the folder; every row must give an
    // empty optional rather than throw.
    QVERIFY(!ReadWholeFile(name.isEmpty() ? QString() : dir.filePath(name)).has_value());
}

void TestTextFile::readBound_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << 0 << false;
    // With a bound of 10, exactly 10 bytes are read while 11 are refused.
    QTest::newRow("at the bound") << 10 << false;
    QTest::newRow("one byte over") << 11 << true;
}

void TestTextFile::readBound() {
    QFETCH(int, size);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.NmrTest"));
    WriteBytes(path, QByteArray(size, 'a'));
    try {
        // The second argument is the bound in bytes; on refusal the error carries both the file's
        // actual size and that bound.
        const std::optional<QByteArray> bytes = ReadWholeFile(path, 10);
        QVERIFY(!refused);
        QVERIFY(bytes.has_value());
        QCOMPARE(bytes->size(), size);
    } catch (const EFileError& e) {
        QVERIFY(refused);
        QCOMPARE(e.Kind(), TFileErrorKind::TooLarge);
        QCOMPARE(e.Size(), size);
        QCOMPARE(e.Limit(), 10);
    }
}

void TestTextFile::hugeFileRefusedUnread() {
    // A sparse file of 64 GB: read whole, it would take minutes and more memory than there is.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.NmrTest"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 64 << 30 is 68 719 476 736 bytes, the figure the message spells out with spaces between
    // groups of three digits.
    const qint64 size = qint64(64) << 30;
    // resize extends the file without writing data; where the file system refuses a sparse file
    // this size, the case is skipped.
    if (!f.resize(size))
        QSKIP("this file system takes no sparse file of 64 GB");
    f.close();
    try {
        // Called with no bound, so the default applies; the expected message puts it at 4 194 304
        // bytes.
        ReadWholeFile(path);
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QCOMPARE(e.Kind(), TFileErrorKind::TooLarge);
        QCOMPARE(e.Size(), size);
        QCOMPARE(e.Message(), QStringLiteral("The file \"") + path +
                                  QStringLiteral("\" is too large to be read: 68 719 476 736 bytes "
                                                 "(at most 4 194 304)."));
    }
}

void TestTextFile::readErrorGivesReason() {
    // Reading the start of a process's own memory fails, whoever runs the test.
    const QString path = QStringLiteral("/proc/self/mem");
    if (!QFileInfo(path).isFile())
        QSKIP("no /proc here");
    try {
        ReadWholeFile(path);
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QCOMPARE(e.Kind(), TFileErrorKind::Read);
        // The reason is the system's text for EIO, and the message appends it after the quoted
        // file name.
        QCOMPARE(e.Reason(), qt_error_string(EIO));
        QCOMPARE(e.Message(),
                 QStringLiteral("Cannot read file \"/proc/self/mem\": ") + qt_error_string(EIO));
    }
}

void TestTextFile::moveAsideReplacesOlder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numora.ini"));
    WriteBytes(path, "new garbage");
    WriteBytes(path + QStringLiteral(".bad"), "old garbage");
    // The call returns the new name, the path plus the suffix, and an older file already there is
    // replaced by the newer content.
    QCOMPARE(MoveFileAside(path, QStringLiteral(".bad")), path + QStringLiteral(".bad"));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(ReadBytes(path + QStringLiteral(".bad")), QByteArray("new garbage"));
}

void TestTextFile::moveAsideNeverOverFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numora.ini"));
    WriteBytes(path, "garbage");
    // A folder occupies the name the file would be moved to.
    QVERIFY(QDir().mkdir(path + QStringLiteral(".bad")));
    try {
        // The move must throw a Move error, naming the path and giving a non-empty reason.
        MoveFileAside(path, QStringLiteral(".bad"));
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QCOMPARE(e.Kind(), TFileErrorKind::Move);
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        QVERIFY(!e.Reason().isEmpty());
    }
    // The refused move leaves both the file and the folder as they were.
    QCOMPARE(ReadBytes(path), QByteArray("garbage"));
    QVERIFY(QFileInfo(path + QStringLiteral(".bad")).isDir());
}

// The macro makes a main that runs the slots without a GUI application; the moc include follows
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
