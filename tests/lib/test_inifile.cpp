// TZQIniFile: the ordered document, its matching rules and its written form, and how it reads
// the same file differently from TZqpMemIniFile.
#include "Exceptions.h"
#include "IniFile.h"
#include "MemIniFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Each test function gets its own temporary folder through FDir, so files written by one test are
// never seen by the next.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void readersDiffer_data();
    void readersDiffer();
    void itemsKeepOrderAndKind();
    void markOfTheEncodingIsSkipped();
    void missingFileHasNoSections();
    void unreadableFileThrows();
    void duplicateSections();
    void keyLookupFirstMatchWins_data();
    void keyLookupFirstMatchWins();
    void changedItemsAreFound();
    void getSectionCreates();
    void textOfEmptyUnnamedSection();
    void updateFileWritesMarkAndText();
    void blankFileNameWritesNothing();
    void failedWrite();
    void updateOnDestroy();

private:
    QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("t.ini"));

    // Replaced in init before every test function, which destroys the previous QTemporaryDir and,
    // by Qt's default, removes its folder.
    std::unique_ptr<QTemporaryDir> FDir;
};

// QTest calls a private slot named init before each test function. The check stops the test early
// when the temporary folder could not be made.
void TestIniFile::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

// Writes the bytes into a file in this test's temporary folder and returns its full path, so every
// test starts from exact file contents.
QString TestIniFile::WriteFile(const QByteArray& bytes, const QString& name) {
    const QString path = FDir->filePath(name);
    WriteBytes(path, bytes);
    return path;
}

// Each row gives the same bytes to both readers. For example, in "blanks around =", TZqpMemIniFile
// trims "Caption" and "Start", so it finds "Start" and rewrites the line as "Caption=Start".
// TZQIniFile keeps the key as "Caption " and the value as " Start" and leaves the line as it was.
// Other rows show that only TZQIniFile keeps lines before the first header, in an unnamed section
// read with the section name "", and keeps comments when writing. Only TZqpMemIniFile matches
// non-ASCII letters in any case.
void TestIniFile::readersDiffer_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("memValue"); // "-" when not found
    QTest::addColumn<QString>("zqValue");
    QTest::addColumn<QByteArray>("memWritten"); // UpdateFile, without the mark
    QTest::addColumn<QByteArray>("zqText");
    const struct {
        const char* row;
        const char* content;
        const char* section;
        const char* key;
        const char* memValue;
        const char* zqValue;
        const char* memWritten;
        const char* zqText;
    } rows[] = {
        {"blanks around =", "[S]\nCaption = Start\n", "S", "Caption", "Start", "-",
         "[S]\r\nCaption=Start\r\n\r\n", "\r\n[S]\r\nCaption = Start\r\n\r\n"},
        {"blanks around =, key with its blank", "[S]\nCaption = Start\n", "S", "Caption ", "-",
         " Start", "[S]\r\nCaption=Start\r\n\r\n", "\r\n[S]\r\nCaption = Start\r\n\r\n"},
        {"line beginning with ;", "[S]\n;Caption=x\n", "S", ";Caption", "-", "-", "[S]\r\n\r\n",
         "\r\n[S]\r\n;Caption=x\r\n\r\n"},
        {"lines before the first header", "Caption=x\n[S]\n", "", "Caption", "-", "x",
         "[S]\r\n\r\n", "Caption=x\r\n\r\n[S]\r\n\r\n"},
        {"line without =", "[S]\nplain text\n", "S", "plain text", "-", "-",
         "[S]\r\nplain text\r\n\r\n", "\r\n[S]\r\nplain text\r\n\r\n"},
        {"ASCII case", "[main]\nkey=1\n", "MAIN", "KEY", "1", "1", "[main]\r\nkey=1\r\n\r\n",
         "\r\n[main]\r\nkey=1\r\n\r\n"},
        {"non-ASCII case", "[ärger]\nschlüssel=1\n", "ÄRGER", "SCHLÜSSEL", "1", "-",
         "[ärger]\r\nschlüssel=1\r\n\r\n", "\r\n[ärger]\r\nschlüssel=1\r\n\r\n"},
    };
    // Section and key go through fromUtf8 because the non-ASCII rows hold UTF-8 literals. The
    // content stays as bytes, so each reader decodes the file itself.
    for (const auto& r : rows)
        QTest::newRow(r.row) << QByteArray(r.content) << QString::fromUtf8(r.section)
                             << QString::fromUtf8(r.key) << QString::fromUtf8(r.memValue)
                             << QString::fromUtf8(r.zqValue) << QByteArray(r.memWritten)
                             << QByteArray(r.zqText);
}

void TestIniFile::readersDiffer() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, memValue);
    QFETCH(QString, zqValue);
    QFETCH(QByteArray, memWritten);
    QFETCH(QByteArray, zqText);
    const QString path = WriteFile(content);
    const QString none = QStringLiteral("-");

    // The memory reader is opened first and writes last, so both readers see the original bytes
    // and only UpdateFile changes the file.
    TZqpMemIniFile mem(path, QStringConverter::Utf8);
    QCOMPARE(mem.ReadString(section, key, none), memValue);
    QCOMPARE(mem.ValueExists(section, key), memValue != none);

    TZQIniFile zq(path, QStringConverter::Utf8);
    // Without this, the destructor of zq would rewrite the file when the function returns.
    zq.SetUpdateOnDestroy(false);
    // GetSection returns null for an absent section, as the missing-file test shows, so the
    // missing case reads as "-".
    const TZQIniSection* s = zq.GetSection(section);
    const QString zqRead = s ? s->ReadString(key, none) : none;
    QCOMPARE(zqRead, zqValue);
    QCOMPARE(s && s->KeyExists(key), zqValue != none);
    QCOMPARE(zq.Text().toUtf8(), zqText);

    mem.UpdateFile();
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF") + memWritten);
}

// Each line is trimmed before it is classified. "  ; note  " becomes a Comment holding " note"
// (the ";" is removed, the blank after it stays), and "[  Sec  ]" becomes the name "Sec". "a=b=c"
// splits at the first "=". "=empty key" gives the key "". The tab-only line adds no item, so Sec
// holds 4 items.
void TestIniFile::itemsKeepOrderAndKind() {
    const QString path = WriteFile("  loose text  \n"
                                   "[  Sec  ]\n"
                                   "  ; note  \n"
                                   "a=b=c\n"
                                   "=empty key\n"
                                   "\t\n"
                                   "value=\n");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QCOMPARE(ini.SectionCount(), 2);
    QCOMPARE(ini.Section(0).Name(), QString());
    QCOMPARE(ini.Section(0).Items().size(), 1);
    QCOMPARE(ini.Section(0).Items().at(0).Kind, TZQIniItemKind::Text);
    QCOMPARE(ini.Section(0).Items().at(0).Value, QStringLiteral("loose text"));

    const TZQIniSection* sec = ini.GetSection(u"SEC");
    QVERIFY(sec);
    QCOMPARE(sec->Name(), QStringLiteral("Sec"));
    const QList<TZQIniItem>& items = sec->Items();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0].Kind, TZQIniItemKind::Comment);
    QCOMPARE(items[0].Value, QStringLiteral(" note"));
    QCOMPARE(items[1].Kind, TZQIniItemKind::KeyValue);
    QCOMPARE(items[1].Key, QStringLiteral("a"));
    QCOMPARE(items[1].Value, QStringLiteral("b=c"));
    QCOMPARE(sec->ReadString(u"", QStringLiteral("d")), QStringLiteral("empty key"));
    QVERIFY(sec->KeyExists(u"VALUE"));
    // An empty value still counts as present: ReadString returns the empty value, not the default
    // "d".
    QCOMPARE(sec->ReadString(u"value", QStringLiteral("d")), QString());
    // A comment's text is never matched as a key.
    QVERIFY(!sec->KeyExists(u" note"));
}

// The UTF-8 mark is dropped before parsing, so the first line is the header "[Info]" and not a
// text line. Lookups fold ASCII case ("info", "NAME").
void TestIniFile::markOfTheEncodingIsSkipped() {
    const QString path = WriteFile("\xEF\xBB\xBF[Info]\r\nName=Polski\r\n");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QVERIFY(ini.GetSection(u"Info"));
    QCOMPARE(ini.GetSection(u"info")->ReadString(u"NAME", QString()), QStringLiteral("Polski"));
}

// A missing file is no error. It gives zero sections, not even the unnamed one, and an empty Text.
void TestIniFile::missingFileHasNoSections() {
    const QString path = FDir->filePath(QStringLiteral("missing.ini"));
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QCOMPARE(ini.SectionCount(), 0);
    QVERIFY(!ini.GetSection(u""));
    QCOMPARE(ini.Text(), QString());
}

// A folder at the path cannot be read as a file. The constructor throws EFileError, and the test
// expects the path in its message.
void TestIniFile::unreadableFileThrows() {
    const QString path = FDir->filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkdir(path));
    try {
        TZQIniFile ini(path, QStringConverter::Utf8);
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
}

// Sections named alike in other ASCII case stay separate. GetSection returns the first one in file
// order, and Text writes both.
void TestIniFile::duplicateSections() {
    const QString path = WriteFile("[MAIN]\nA=first\n[main]\nA=second\n");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QCOMPARE(ini.GetSection(u"Main")->ReadString(u"A", QString()), QStringLiteral("first"));
    QCOMPARE(ini.Text(), QStringLiteral("\r\n[MAIN]\r\nA=first\r\n\r\n[main]\r\nA=second\r\n\r\n"));
}

void TestIniFile::keyLookupFirstMatchWins_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "-" when not found
    QTest::newRow("first of two") << "Caption"
                                  << "first";
    QTest::newRow("ASCII case folded") << "CAPTION"
                                       << "first";
    QTest::newRow("other letters exact") << "Zażółć"
                                         << "lower";
    QTest::newRow("other letters differ") << "ZAżÓŁĆ"
                                          << "-";
    QTest::newRow("blank kept in the key") << "Hint "
                                           << "spaced";
    QTest::newRow("comment is no key") << "Comment"
                                       << "-";
    QTest::newRow("text line is no key") << "plain text"
                                         << "-";
}

void TestIniFile::keyLookupFirstMatchWins() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    // With an empty file name, nothing is read from disk; LoadFromBytes fills the document
    // instead.
    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.LoadFromBytes(QStringLiteral("[MAIN]\nCaption=first\ncaption=second\nZażółć=lower\n"
                                     "ZAŻÓŁĆ=upper\nHint =spaced\n;Comment=x\nplain text\n")
                          .toUtf8());
    const TZQIniSection* main = ini.GetSection(u"MAIN");
    QVERIFY(main);
    QCOMPARE(main->KeyExists(key), value != u"-");
    QCOMPARE(main->ReadString(key, QStringLiteral("-")), value);
}

// Items prepended after loading are found at once. The first match in list order wins, so "a=0",
// now before "A=1", gives "0".
void TestIniFile::changedItemsAreFound() {
    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.LoadFromBytes("[MAIN]\nA=1\n");
    TZQIniSection* main = ini.GetSection(u"MAIN", false);
    QVERIFY(!main->KeyExists(u"B"));
    main->Items().prepend({TZQIniItemKind::KeyValue, QStringLiteral("b"), QStringLiteral("2")});
    main->Items().prepend({TZQIniItemKind::KeyValue, QStringLiteral("a"), QStringLiteral("0")});
    QCOMPARE(main->ReadString(u"B", QString()), QStringLiteral("2"));
    QCOMPARE(main->ReadString(u"A", QString()), QStringLiteral("0"));
}

// SectionCount includes the unnamed section that comes before "[A]", so the file starts with 2
// sections. With false, a missing section is not made. With true, the existing "A" is returned
// under its stored name and no section is added. A new "B" is appended after it, and Text writes
// it with its items.
void TestIniFile::getSectionCreates() {
    const QString path = WriteFile("[A]\nk=v\n");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QVERIFY(!ini.GetSection(u"B", false));
    TZQIniSection* a = ini.GetSection(u"a", true);
    QCOMPARE(a->Name(), QStringLiteral("A"));
    QCOMPARE(ini.SectionCount(), 2);
    TZQIniSection* b = ini.GetSection(u"B", true);
    QVERIFY(b);
    QCOMPARE(ini.SectionCount(), 3);
    QCOMPARE(ini.GetSection(u"b"), b);
    b->Items().append({TZQIniItemKind::KeyValue, QStringLiteral("x"), QStringLiteral("1")});
    QCOMPARE(ini.Text(), QStringLiteral("\r\n[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n\r\n"));
}

// Blank lines add no items, so the unnamed section is empty, and its text is only the blank line
// that ends every section.
void TestIniFile::textOfEmptyUnnamedSection() {
    const QString path = WriteFile("\n\n");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QCOMPARE(ini.SectionCount(), 1);
    QCOMPARE(ini.Text(), QStringLiteral("\r\n"));
}

// UpdateFile writes the UTF-8 mark and then Text: CRLF line ends, a blank line after each section,
// and "k = v" kept exactly as read.
void TestIniFile::updateFileWritesMarkAndText() {
    const QString path = WriteFile("top\n[S]\n;c\nk = v\n");
    {
        TZQIniFile ini(path, QStringConverter::Utf8);
        ini.SetUpdateOnDestroy(false);
        ini.UpdateFile();
    }
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBFtop\r\n\r\n[S]\r\n;c\r\nk = v\r\n\r\n"));
}

// The current folder is switched to the temporary one, so a file written under the blank name
// would land there and show up in entryList. QDir::Hidden also counts dot files. The old folder is
// restored before the check.
void TestIniFile::blankFileNameWritesNothing() {
    const QString saved = QDir::currentPath();
    QDir::setCurrent(FDir->path());
    {
        TZQIniFile ini(QStringLiteral("  "), QStringConverter::Utf8);
        ini.GetSection(u"S", true);
        ini.UpdateFile();
    }
    QDir::setCurrent(saved);
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The path runs through a regular file, so the write fails and throws EFileError naming the path.
// Once IgnoreSaveErrors is on, the same failure passes silently, and the blocking file keeps its
// bytes.
void TestIniFile::failedWrite() {
    const QString blocker = WriteFile("not a folder", QStringLiteral("blocker"));
    const QString path = blocker + QStringLiteral("/t.ini");
    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    ini.GetSection(u"S", true);
    try {
        ini.UpdateFile();
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
    ini.SetIgnoreSaveErrors(true);
    ini.UpdateFile();
    QCOMPARE(ReadBytes(blocker), QByteArray("not a folder"));
}

// By default a TZQIniFile writes itself back on destruction and reports save errors. on.ini is
// rewritten with the mark and CRLF line ends, while off.ini keeps its LF bytes.
void TestIniFile::updateOnDestroy() {
    const QString on = WriteFile("[S]\nk=v\n", QStringLiteral("on.ini"));
    const QString off = WriteFile("[S]\nk=v\n", QStringLiteral("off.ini"));
    {
        TZQIniFile a(on, QStringConverter::Utf8);
        QVERIFY(a.UpdateOnDestroy());
        QVERIFY(!a.IgnoreSaveErrors());
        TZQIniFile b(off, QStringConverter::Utf8);
        b.SetUpdateOnDestroy(false);
    }
    QCOMPARE(ReadBytes(on), QByteArray("\xEF\xBB\xBF\r\n[S]\r\nk=v\r\n\r\n"));
    QCOMPARE(ReadBytes(off), QByteArray("[S]\nk=v\n"));
    // Destruction cannot report a failure and must not throw.
    {
        // off.ini is a regular file, so this path cannot be created and the write at destruction
        // fails while IgnoreSaveErrors is still off.
        TZQIniFile c(FDir->filePath(QStringLiteral("off.ini/x.ini")), QStringConverter::Utf8);
        c.GetSection(u"S", true);
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
