#include "TextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

class TestTextFile : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data();
    void splitLines();
    void writesBomAndCrLf();
    void failedWriteKeepsOldFile();
    void utf16MarkMatchesBytes();
};

void TestTextFile::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("one") << "a" << QStringList{"a"};
    QTest::newRow("final break ends the line") << "a\r\n" << QStringList{"a"};
    QTest::newRow("mixed breaks") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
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
    for (auto enc : {QStringConverter::Utf16, QStringConverter::Utf16LE, QStringConverter::Utf16BE,
                     QStringConverter::Utf32LE, QStringConverter::Utf32BE}) {
        QVERIFY(SaveTextToFile(name, QString::fromUtf8("z\u00e4"), enc));
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto detected = QStringConverter::encodingForData(bytes);
        QVERIFY(detected.has_value());
        QStringDecoder decoder(*detected);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QCOMPARE(text, QString::fromUtf8("z\u00e4\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
