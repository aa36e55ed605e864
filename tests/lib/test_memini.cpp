// TZqpMemIniFile: loading, typed reads and writes, the file it writes and the window position.
#include "Exceptions.h"
#include "FileSizeLimit.h"
#include "MemIniFile.h"
#include "TestFiles.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for a window: it holds a rectangle and a maximized flag and appends the name of each
// getter and setter to Calls as it runs, so a test can check which members the position code
// touches and in what order.
class TFakeForm : public TFormPositionTarget {
public:
    // Every key written or read for this form starts with this name, as in "FormMain.Left".
    QString FormName() const override { return QStringLiteral("FormMain"); }
    bool IsMaximized() const override {
        Log("IsMaximized");
        return Maximized;
    }
    int Left() const override {
        Log("Left");
        return Geometry.x();
    }
    int Top() const override {
        Log("Top");
        return Geometry.y();
    }
    int OuterWidth() const override {
        Log("OuterWidth");
        return Geometry.width();
    }
    int OuterHeight() const override {
        Log("OuterHeight");
        return Geometry.height();
    }
    // moveLeft keeps the width, so SetLeft(5) on (100, 80) 640 x 480 gives (5, 80) 640 x 480,
    // while setWidth and setHeight keep the top-left corner.
    void SetLeft(int v) override {
        Log("SetLeft");
        Geometry.moveLeft(v);
    }
    void SetTop(int v) override {
        Log("SetTop");
        Geometry.moveTop(v);
    }
    void SetOuterWidth(int v) override {
        Log("SetOuterWidth");
        Geometry.setWidth(v);
    }
    void SetOuterHeight(int v) override {
        Log("SetOuterHeight");
        Geometry.setHeight(v);
    }

    // These start values are the geometry readFormPosition_data expects when the file has no keys
    // for the form.
    bool Maximized = false;
    QRect Geometry{100, 80, 640, 480};
    // Mutable because the const getters log as well.
    mutable QStringList Calls;

private:
    // Latin-1 is enough here because every logged name is a plain ASCII literal.
    void Log(const char* call) const { Calls.append(QString::fromLatin1(call)); }
};

// Builds the array from a C string, so it stops at the first NUL byte; a row that needs a NUL
// inside passes an explicit length.
QByteArray Utf8(const char* text) {
    return QByteArray(text);
}

} // namespace

// Each private slot is one test function, and Qt Test calls init before each of them.
class TestMemIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();

    // Each slot ending in _data only adds columns and named rows; Qt Test then runs the slot of
    // the same name once per row, where QFETCH reads that row's values.
    void encodings_data();
    void encodings();
    void fileWithoutMarkUsesLocaleCodec();
    void secondMarkIsContent();
    void wellFormed_data();
    void wellFormed();
    void bytesReadAsFileWould();
    void trimsAndDropsCommentsAndLinesBeforeFirstSection();
    void lineWithoutEqualsNeverMatches();
    void namesIgnoreCase();
    void duplicateSections();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void writeTypedValues();
    void writeStringPlacesLines();
    void currentSection();
    void updateFileBytes();
    void updateFileUtf16();
    void missingFileStartsEmpty();
    void unreadableFileThrows();
    void failedWriteNamesFile();
    void interruptedWriteKeepsOldFile();
    void updateOnDestroy();
    void writeFormPosition();
    void writeFormPositionMaximized();
    void readFormPosition_data();
    void readFormPosition();
    void readFormPositionAppliesEachValueAtOnce();

private:
    // Writes raw bytes into the current temporary folder and returns the full path; the default
    // name t.ini is the one interruptedWriteKeepsOldFile expects to find alone in the folder.
    QString WriteFile(const QByteArray& bytes, const QString& name = QStringLiteral("t.ini"));

    // Held by pointer so init can swap in a new, empty folder for every test; replacing it
    // destroys the old QTemporaryDir, which by default deletes its folder.
    std::unique_ptr<QTemporaryDir> FDir;
};

// Fails the current test at once if no temporary folder could be made, since every later path is
// built from it.
void TestMemIniFile::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

QString TestMemIniFile::WriteFile(const QByteArray& bytes, const QString& name) {
    const QString path = FDir->filePath(name);
    WriteBytes(path, bytes);
    return path;
}

// Builds one text in three byte forms, each with its mark: UTF-8, UTF-16 LE and UTF-16 BE, so one
// lookup can check every decoding path.
void TestMemIniFile::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding"); // -1: none given
    const QString text = QStringLiteral("[Main]\r\nName=Zażółć Ωμέγα\r\n");
    const QByteArray utf8 = text.toUtf8();
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    // All characters here lie in the basic plane, so each QChar is one UTF-16 unit and splits into
    // two bytes; for example 'Ω' (U+03A9) gives A9 03 in LE and 03 A9 in BE.
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    const QByteArray mark("\xEF\xBB\xBF");
    // Rows with -1 rely on the mark alone; the rows that give an encoding check that a named codec
    // still skips a leading mark of its own kind.
    QTest::newRow("UTF-8 mark, detected") << mark + utf8 << -1;
    QTest::newRow("UTF-16 LE mark, detected") << le << -1;
    QTest::newRow("UTF-16 BE mark, detected") << be << -1;
    QTest::newRow("UTF-8 given, with mark") << mark + utf8 << int(QStringConverter::Utf8);
    QTest::newRow("UTF-8 given, without mark") << utf8 << int(QStringConverter::Utf8);
    QTest::newRow("UTF-16 LE given") << le << int(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE given") << be << int(QStringConverter::Utf16BE);
}

// Looks up "MAIN" and "name" against "[Main]" and "Name=", so every row also checks that names
// match regardless of case.
void TestMemIniFile::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    const QString path = WriteFile(bytes);
    // Both arms yield the same unique_ptr type; -1 picks the constructor that detects the encoding
    // and any other value picks the one that is given it.
    const auto ini =
        encoding < 0 ? std::make_unique<TZqpMemIniFile>(path)
                     : std::make_unique<TZqpMemIniFile>(path, QStringConverter::Encoding(encoding));
    QCOMPARE(ini->ReadString(QStringLiteral("MAIN"), QStringLiteral("name"), QString()),
             QStringLiteral("Zażółć Ωμέγα"));
}

void TestMemIniFile::fileWithoutMarkUsesLocaleCodec() {
    // Latin-1 bytes that are no valid UTF-8: read exactly as the locale's codec reads them.
    const QByteArray value("caf\xE9 \xC3\xA9");
    const QString path = WriteFile("[S]\nK=" + value + "\n");
    TZqpMemIniFile ini(path);
    // The expected text comes from the system codec itself, so the comparison holds under any
    // locale.
    QStringDecoder system(QStringConverter::System);
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
             QString(system.decode(value)));
}

// Only the first mark is taken as a mark; the second decodes to U+FEFF as ordinary text.
void TestMemIniFile::secondMarkIsContent() {
    const QString path = WriteFile("\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nK=1\r\n");
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    // The line begins with U+FEFF, so it is no header and lies before any section.
    QVERIFY(!ini.SectionExists(QStringLiteral("S")));
    // Writing back yields just the UTF-8 mark: no section was parsed, and the line before any
    // section is dropped.
    ini.UpdateFile();
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF"));
}

// Declares which inputs count as well formed: decoding must give no invalid sequence and no NUL
// character.
void TestMemIniFile::wellFormed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding"); // -1: none given
    QTest::addColumn<bool>("wellFormed");
    // 18 bytes: a 2-byte mark plus the 8 characters of "[MAIN]\r\n" at 2 bytes each; read as UTF-8
    // the zero bytes are NULs.
    const QByteArray utf16le("\xFF\xFE[\0M\0A\0I\0N\0]\0\r\0\n\0", 18);
    const int utf8 = int(QStringConverter::Utf8);
    QTest::newRow("UTF-8 with mark")
        << QByteArray("\xEF\xBB\xBF[MAIN]\r\nK=\xC3\xA4\r\n") << utf8 << true;
    // An empty file has nothing to reject and counts as well formed.
    QTest::newRow("empty") << QByteArray() << utf8 << true;
    QTest::newRow("UTF-16 read as UTF-8") << utf16le << utf8 << false;
    QTest::newRow("UTF-16 without mark read as UTF-8") << utf16le.mid(2) << utf8 << false;
    QTest::newRow("Latin-1 byte read as UTF-8")
        << QByteArray("[MAIN]\nK=caf\xE9\n") << utf8 << false;
    // "\xC3" opens a two-byte sequence, but the file ends before the second byte.
    QTest::newRow("sequence cut off at the end") << QByteArray("[MAIN]\nK=\xC3") << utf8 << false;
    // The explicit length 12 keeps the NUL and the 'b' after it; a C-string constructor would cut
    // the text at the NUL.
    QTest::newRow("NUL byte") << QByteArray("[MAIN]\nK=a\0b\n", 12) << utf8 << false;
    // With no encoding given, the mark selects UTF-16 and the same bytes decode cleanly.
    QTest::newRow("UTF-16 by its mark") << utf16le << -1 << true;
}

void TestMemIniFile::wellFormed() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(bool, wellFormed);
    const QString path = WriteFile(bytes);
    const auto ini =
        encoding < 0 ? std::make_unique<TZqpMemIniFile>(path)
                     : std::make_unique<TZqpMemIniFile>(path, QStringConverter::Encoding(encoding));
    QCOMPARE(ini->WellFormed(), wellFormed);
    // A later clean load counts afresh.
    ini->LoadFromBytes("[MAIN]\nK=1\n");
    QVERIFY(ini->WellFormed());
}

// Checks that LoadFromBytes parses exactly as loading a file does, and that Bytes gives the text
// UpdateFile writes.
void TestMemIniFile::bytesReadAsFileWould() {
    // Holds a mark, a comment before any section and a key and value padded with blanks, so
    // trimming and dropping both come into play.
    const QByteArray bytes("\xEF\xBB\xBF; note\r\n[S]\r\n K = v \r\n[T]\r\nX=1\r\n");
    TZqpMemIniFile fromFile(WriteFile(bytes), QStringConverter::Utf8);
    const QString other = FDir->filePath(QStringLiteral("other.ini"));
    TZqpMemIniFile fromBytes(other, QStringConverter::Utf8);
    fromBytes.LoadFromBytes(bytes);
    QCOMPARE(fromBytes.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()),
             QStringLiteral("v"));
    // Equal serialized output shows both objects hold the same sections, keys and values.
    QCOMPARE(fromBytes.Bytes(), fromFile.Bytes());
    // Nothing is read from or written to the file until asked.
    QVERIFY(!QFileInfo::exists(other));
    fromBytes.UpdateFile();
    // The file written holds exactly what Bytes returned.
    QCOMPARE(ReadBytes(other), fromFile.Bytes());
}

// Shows what loading discards: lines before the first header, comments (also indented ones) and
// blank lines, while names and values lose their outer blanks.
void TestMemIniFile::trimsAndDropsCommentsAndLinesBeforeFirstSection() {
    const QString path = WriteFile(Utf8("Before=1\n"
                                        "; leading comment\n"
                                        "  [  Sec  ]  \n"
                                        "\t Key \t=\t Value with  blanks \x01\n"
                                        "   ;Hidden=2\n"
                                        "\n"
                                        "   \n"
                                        "Empty=\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    // No unnamed section is made for lines that come before the first header.
    QVERIFY(!ini.SectionExists(QString()));
    QVERIFY(!ini.ValueExists(QStringLiteral("Sec"), QStringLiteral("Before")));
    QVERIFY(!ini.ValueExists(QStringLiteral("Sec"), QStringLiteral(";Hidden")));
    // The trailing blank and the \x01 control character are both trimmed, but the double blank
    // inside the value stays.
    QCOMPARE(ini.ReadString(QStringLiteral("Sec"), QStringLiteral("Key"), QString()),
             QStringLiteral("Value with  blanks"));
    // A key with nothing after '=' exists with an empty value, and that value wins over the
    // default "d".
    QVERIFY(ini.ValueExists(QStringLiteral("Sec"), QStringLiteral("Empty")));
    QCOMPARE(ini.ReadString(QStringLiteral("Sec"), QStringLiteral("Empty"), QStringLiteral("d")),
             QString());
}

// A line without '=' is neither a key nor an empty-named key, and a value is split only at its
// first '='.
void TestMemIniFile::lineWithoutEqualsNeverMatches() {
    const QString path = WriteFile(Utf8("[S]\nplain\nA=x=y\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QVERIFY(!ini.ValueExists(QStringLiteral("S"), QStringLiteral("plain")));
    QVERIFY(!ini.ValueExists(QStringLiteral("S"), QString()));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()),
             QStringLiteral("x=y"));
    // Kept and written back as it was read.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("1"));
    ini.UpdateFile();
    // The output shows the rules every write follows: a UTF-8 mark first, CRLF line ends, a new
    // key after the last line of its section, and a blank line after each section.
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF[S]\r\nplain\r\nA=x=y\r\nB=1\r\n\r\n"));
}

// The case is ignored for non-ASCII letters as well, as with "Ä" and "ä" or "Ü" and "ü".
void TestMemIniFile::namesIgnoreCase() {
    const QString path = WriteFile(Utf8("[Ärger]\nSchlüssel=1\n[main]\nkey=2\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QCOMPARE(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("KEY"), QString()),
             QStringLiteral("2"));
    QCOMPARE(ini.ReadString(QStringLiteral("ärger"), QStringLiteral("SCHLÜSSEL"), QString()),
             QStringLiteral("1"));
    QVERIFY(ini.SectionExists(QStringLiteral("ÄRGER")));
}

// With two sections of the same name, reads and writes use only the first; the second stays and is
// written back under its own spelling and in its place.
void TestMemIniFile::duplicateSections() {
    const QString path = WriteFile(Utf8("[MAIN]\nA=first\n[Other]\nX=1\n[main]\nA=second\nB=2\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QCOMPARE(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("A"), QString()),
             QStringLiteral("first"));
    QVERIFY(!ini.ValueExists(QStringLiteral("MAIN"), QStringLiteral("B")));
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("C"), QStringLiteral("3"));
    ini.UpdateFile();
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "[MAIN]\r\nA=first\r\nC=3\r\n\r\n"
                                         "[Other]\r\nX=1\r\n\r\n"
                                         "[main]\r\nA=second\r\nB=2\r\n\r\n"));
}

// -77 marks a rejected value. Hex needs a "0x", "0X" or "$" prefix and at least one digit after
// it, a sign is allowed only on decimal numbers, and the result must fit 32 bits.
void TestMemIniFile::readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    const int d = -77;
    QTest::newRow("0x hexadecimal") << Utf8("0x1F") << 31;
    QTest::newRow("0X upper case") << Utf8("0X1f") << 31;
    QTest::newRow("dollar hexadecimal") << Utf8("$1F") << 31;
    QTest::newRow("hex digits alone") << Utf8("1F") << d;
    QTest::newRow("blanks trimmed on load") << Utf8("  7  ") << 7;
    QTest::newRow("0x alone is two characters") << Utf8("0x") << d;
    QTest::newRow("dollar alone") << Utf8("$") << d;
    QTest::newRow("0x with a sign") << Utf8("0x-1") << d;
    QTest::newRow("sign before dollar") << Utf8("-$1F") << d;
    QTest::newRow("zero") << Utf8("0") << 0;
    QTest::newRow("negative") << Utf8("-12") << -12;
    QTest::newRow("plus sign") << Utf8("+12") << 12;
    QTest::newRow("sign alone") << Utf8("-") << d;
    QTest::newRow("largest") << Utf8("2147483647") << 2147483647;
    // Spelled through long long because 2147483648 is no int literal, so negating it would not
    // give an int.
    QTest::newRow("smallest") << Utf8("-2147483648") << int(-2147483648LL);
    QTest::newRow("above 32 bits") << Utf8("2147483648") << d;
    QTest::newRow("below 32 bits") << Utf8("-2147483649") << d;
    QTest::newRow("many digits") << Utf8("99999999999999999999999") << d;
    // Hex takes all 32 bits as they stand, so 0xFFFFFFFF reads as -1, while $100000000 (2^32)
    // needs a 33rd bit and is rejected.
    QTest::newRow("all 32 bits in hex") << Utf8("0xFFFFFFFF") << -1;
    QTest::newRow("hex above 32 bits") << Utf8("$100000000") << d;
    QTest::newRow("decimal point") << Utf8("1.5") << d;
    QTest::newRow("inner blank") << Utf8("1 2") << d;
    QTest::newRow("empty") << Utf8("") << d;
    QTest::newRow("word") << Utf8("seven") << d;
}

void TestMemIniFile::readInteger() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // Each row's value becomes the single key K of section S.
    const QString path = WriteFile("[S]\r\nK=" + value + "\r\n");
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), -77), expected);
}

// ReadBool goes through the integer reading: any nonzero number is true, for example "$2" reads as
// 2 and so true, and zero is false. Text such as "true" or "yes" is no number and gives the
// default.
void TestMemIniFile::readBool_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");
    QTest::newRow("-1") << Utf8("K=-1") << false << true;
    QTest::newRow("1") << Utf8("K=1") << false << true;
    QTest::newRow("hexadecimal 2") << Utf8("K=$2") << false << true;
    QTest::newRow("0") << Utf8("K=0") << true << false;
    QTest::newRow("true, default false") << Utf8("K=true") << false << false;
    QTest::newRow("true, default true") << Utf8("K=true") << true << true;
    QTest::newRow("yes, default false") << Utf8("K=yes") << false << false;
    QTest::newRow("missing, default true") << Utf8("Other=0") << true << true;
}

void TestMemIniFile::readBool() {
    QFETCH(QByteArray, line);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);
    const QString path = WriteFile("[S]\r\n" + line + "\r\n");
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QCOMPARE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), defaultValue), expected);
}

// WriteInteger stores plain decimal text and WriteBool stores "1" or "0"; reading the smallest int
// back checks the round trip at the edge of the range.
void TestMemIniFile::writeTypedValues() {
    TZqpMemIniFile ini(FDir->filePath(QStringLiteral("new.ini")), QStringConverter::Utf8);
    // Written as -2147483647 - 1 because 2147483648 does not fit an int.
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Neg"), -2147483647 - 1);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Pos"), 42);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("On"), true);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("Off"), false);
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Neg"), QString()),
             QStringLiteral("-2147483648"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Pos"), QString()),
             QStringLiteral("42"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("On"), QString()),
             QStringLiteral("1"));
    QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("Off"), QString()),
             QStringLiteral("0"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Neg"), 0), -2147483647 - 1);
}

// Replacing a key keeps its line in place but takes the spelling of the write ("FIRST"); a new key
// goes to the end of its section and a new section to the end of the file.
void TestMemIniFile::writeStringPlacesLines() {
    const QString path = WriteFile(Utf8("[A]\nfirst=1\nsecond=2\n[B]\nx=1\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.WriteString(QStringLiteral("a"), QStringLiteral("FIRST"), QStringLiteral("one"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("third"), QString());
    ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    ini.UpdateFile();
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "[A]\r\nFIRST=one\r\nsecond=2\r\nthird=\r\n\r\n"
                                         "[B]\r\nx=1\r\n\r\n"
                                         "[New]\r\nk=v\r\n\r\n"));
}

// The current section is the one used by the overloads that take no section name.
void TestMemIniFile::currentSection() {
    const QString path = WriteFile(Utf8("[MAIN]\nK=main\n[ X]\nK=x\n[Other]\nK=other\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    // Before any call to SetCurrentSection the current section is "MAIN".
    QCOMPARE(ini.CurrentSection(), QStringLiteral("MAIN"));
    QCOMPARE(ini.ReadString(QStringLiteral("K"), QString()), QStringLiteral("main"));

    // A name of only blanks is ignored and the previous section stays current.
    ini.SetCurrentSection(QStringLiteral(" \t "));
    QCOMPARE(ini.CurrentSection(), QStringLiteral("MAIN"));
    ini.SetCurrentSection(QStringLiteral(" X"));
    QCOMPARE(ini.CurrentSection(), QStringLiteral(" X"));
    // Section names are trimmed on load, so the blank keeps " X" apart from "X".
    QCOMPARE(ini.ReadString(QStringLiteral("K"), QStringLiteral("none")), QStringLiteral("none"));

    // The stored name "other" still finds "[Other]", because matching ignores case.
    ini.SetCurrentSection(QStringLiteral("other"));
    QCOMPARE(ini.ReadString(QStringLiteral("K"), QString()), QStringLiteral("other"));
    // These writes go to "[Other]", as the reads with an explicit section show next.
    ini.WriteInteger(QStringLiteral("I"), 5);
    ini.WriteBool(QStringLiteral("B"), true);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("s"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("I"), 0), 5);
    QCOMPARE(ini.ReadInteger(QStringLiteral("I"), 0), 5);
    QCOMPARE(ini.ReadBool(QStringLiteral("B"), false), true);
    QCOMPARE(ini.ReadString(QStringLiteral("Other"), QStringLiteral("S"), QString()),
             QStringLiteral("s"));
}

// Lone LF, lone CR and CRLF all end a line, so "[S2]\r" is its own line; writing back drops
// comments, loose lines and blank lines, rewrites "A = 1" as "A=1", and keeps an empty section as
// its header alone.
void TestMemIniFile::updateFileBytes() {
    const QString path = WriteFile(Utf8("; comment\nLoose=1\n[S1]\n;gone=1\nA = 1\n\n[S2]\r"
                                        "B=2\r\n[Empty]\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.UpdateFile();
    QCOMPARE(ReadBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "[S1]\r\nA=1\r\n\r\n"
                                         "[S2]\r\nB=2\r\n\r\n"
                                         "[Empty]\r\n\r\n"));
}

// UTF-16 LE output starts with its mark and holds the text's UTF-16 units as they are; reading it
// back with no encoding given finds the encoding from that mark.
void TestMemIniFile::updateFileUtf16() {
    const QString path = FDir->filePath(QStringLiteral("u16.ini"));
    {
        // The file does not exist yet, and the object is destroyed before the bytes are compared.
        TZqpMemIniFile ini(path, QStringConverter::Utf16LE);
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("Ω"));
        ini.UpdateFile();
    }
    const QString text = QStringLiteral("[S]\r\nK=Ω\r\n\r\n");
    QByteArray expected("\xFF\xFE", 2);
    expected += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QCOMPARE(ReadBytes(path), expected);
    // No encoding is given, so the mark alone has to select UTF-16 LE.
    TZqpMemIniFile back(path);
    QCOMPARE(back.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
             QStringLiteral("Ω"));
}

// A file that is not there is no error: the object starts empty, reads give their defaults, and
// the file is not created.
void TestMemIniFile::missingFileStartsEmpty() {
    const QString path = FDir->filePath(QStringLiteral("missing.ini"));
    TZqpMemIniFile ini(path);
    QVERIFY(!ini.SectionExists(QStringLiteral("MAIN")));
    QCOMPARE(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("K"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY(!QFile::exists(path));
}

void TestMemIniFile::unreadableFileThrows() {
    // A folder exists but cannot be read as a file, also for root.
    const QString path = FDir->filePath(QStringLiteral("folder.ini"));
    // A folder by that name makes the read fail, and the constructor must throw EFileError with
    // the path in its message.
    QVERIFY(QDir().mkdir(path));
    try {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
}

// The parent of t.ini is a regular file, so no file can be made there; the constructor still
// succeeds and only UpdateFile throws, naming the path, while the blocking file stays as it was.
void TestMemIniFile::failedWriteNamesFile() {
    const QString blocker = WriteFile("not a folder", QStringLiteral("blocker"));
    const QString path = blocker + QStringLiteral("/t.ini");
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    try {
        ini.UpdateFile();
        QFAIL("no exception");
    } catch (const EFileError& e) {
        QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
    }
    QCOMPARE(ReadBytes(blocker), QByteArray("not a folder"));
}

void TestMemIniFile::interruptedWriteKeepsOldFile() {
    // A file-size limit makes the write fail halfway, whoever runs the test.
    const QByteArray old("\xEF\xBB\xBF[S]\r\nK=old\r\n\r\n");
    const QString path = WriteFile(old);
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    // 100000 characters make the output far larger than the 4096-byte limit set below.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QString(100000, u'x'));

    bool thrown = false;
    WithFileSizeLimit(4096, [&] {
        try {
            ini.UpdateFile();
        } catch (const EFileError&) {
            thrown = true;
        }
    });
    // After the failed write the old bytes are still there and t.ini is the only file in the
    // folder.
    QVERIFY(thrown);
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
}

// Only an object built with true as the third argument writes its file when destroyed; both
// constructors default to false, so a and b leave their files as they were.
void TestMemIniFile::updateOnDestroy() {
    const QByteArray old("[S]\nK=1\n");
    const QString one = WriteFile(old, QStringLiteral("one.ini"));
    const QString two = WriteFile(old, QStringLiteral("two.ini"));
    const QString three = WriteFile(old, QStringLiteral("three.ini"));
    {
        TZqpMemIniFile a(one);
        TZqpMemIniFile b(two, QStringConverter::Utf8);
        TZqpMemIniFile c(three, QStringConverter::Utf8, true);
        QVERIFY(!a.UpdateOnDestroy());
        QVERIFY(!b.UpdateOnDestroy());
        QVERIFY(c.UpdateOnDestroy());
    }
    QCOMPARE(ReadBytes(one), old);
    QCOMPARE(ReadBytes(two), old);
    // The rewritten file has the normal output form: a mark, CRLF line ends and a blank line after
    // the section.
    QCOMPARE(ReadBytes(three), QByteArray("\xEF\xBB\xBF[S]\r\nK=1\r\n\r\n"));
}

// Each key is the form name joined to the property name with a dot; Maximized is written as "0",
// and a negative left edge is kept as it is.
void TestMemIniFile::writeFormPosition() {
    TZqpMemIniFile ini(FDir->filePath(QStringLiteral("pos.ini")), QStringConverter::Utf8);
    TFakeForm form;
    form.Geometry = QRect(-20, 30, 700, 500);
    ini.WriteFormPosition(QStringLiteral("Win"), form);
    QCOMPARE(ini.ReadString(QStringLiteral("Win"), QStringLiteral("FormMain.Maximized"), {}),
             QStringLiteral("0"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Win"), QStringLiteral("FormMain.Left"), 0), -20);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Win"), QStringLiteral("FormMain.Top"), 0), 30);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Win"), QStringLiteral("FormMain.Width"), 0), 700);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Win"), QStringLiteral("FormMain.Height"), 0), 500);

    // The overload without a section writes into the current section, "MAIN" here.
    ini.WriteFormPosition(form);
    QVERIFY(ini.ValueExists(QStringLiteral("MAIN"), QStringLiteral("FormMain.Height")));
}

// For a maximized form only Maximized=1 is written, and no edge or size keys are written.
void TestMemIniFile::writeFormPositionMaximized() {
    TZqpMemIniFile ini(FDir->filePath(QStringLiteral("pos.ini")), QStringConverter::Utf8);
    TFakeForm form;
    form.Maximized = true;
    ini.WriteFormPosition(QStringLiteral("Win"), form);
    QCOMPARE(ini.ReadString(QStringLiteral("Win"), QStringLiteral("FormMain.Maximized"), {}),
             QStringLiteral("1"));
    for (const char* key : {"FormMain.Left", "FormMain.Top", "FormMain.Width", "FormMain.Height"})
        QVERIFY2(!ini.ValueExists(QStringLiteral("Win"), QString::fromLatin1(key)), key);
}

// Each value is held in bounds: left and top at least 0, width and height at least 50, and with a
// valid screen width and height at most the screen's, left at most screen width - 50 and top at
// most screen height - 50.
void TestMemIniFile::readFormPosition_data() {
    const QSize screen(1366, 768);
    const int w = screen.width();
    const int h = screen.height();
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QRect>("expected"); // the form starts at (100, 80) 640 x 480

    QTest::newRow("inside") << screen
                            << Utf8("FormMain.Left=10\nFormMain.Top=20\nFormMain.Width=300\n"
                                    "FormMain.Height=200\n")
                            << QRect(10, 20, 300, 200);
    QTest::newRow("keys missing: the form's own values")
        << screen << Utf8("") << QRect(100, 80, 640, 480);
    QTest::newRow("below the lower bounds")
        << screen
        << Utf8("FormMain.Left=-5\nFormMain.Top=-1\nFormMain.Width=49\nFormMain.Height=-100\n")
        << QRect(0, 0, 50, 50);
    // Traced: Left 1366 becomes 1316, Top 719 becomes 718, Width 1367 becomes 1366, and Height
    // 99999 becomes 768.
    QTest::newRow("above the upper bounds")
        << screen
        << QByteArray("FormMain.Left=" + QByteArray::number(w) +
                      "\nFormMain.Top=" + QByteArray::number(h - 49) +
                      "\nFormMain.Width=" + QByteArray::number(w + 1) + "\nFormMain.Height=99999\n")
        << QRect(w - 50, h - 50, w, h);
    QTest::newRow("on the bounds")
        << screen
        << QByteArray("FormMain.Left=" + QByteArray::number(w - 50) + "\nFormMain.Top=0\n" +
                      "FormMain.Width=" + QByteArray::number(w) + "\nFormMain.Height=50\n")
        << QRect(w - 50, 0, w, 50);
    QTest::newRow("Maximized is not read")
        << screen << Utf8("FormMain.Maximized=1\nFormMain.Left=1\n") << QRect(1, 80, 640, 480);
    // "left" is no number, so Left keeps the form's 100; "0x20" is 32, below the minimum, so it
    // becomes 50.
    QTest::newRow("not a number: the default")
        << screen << Utf8("FormMain.Left=left\nFormMain.Width=0x20\n") << QRect(100, 80, 50, 480);
    // An invalid QSize drops only the upper bounds: 99999 is kept, but Top -3 still becomes 0.
    QTest::newRow("no screen: no bound above")
        << QSize() << Utf8("FormMain.Left=99999\nFormMain.Top=-3\nFormMain.Width=99999\n")
        << QRect(99999, 0, 99999, 480);
    // On 400 x 300, Left 380 becomes 350 and Width 640 becomes 400, and even the missing Height,
    // taken from the form's 480, is cut to 300.
    QTest::newRow("another screen size")
        << QSize(400, 300) << Utf8("FormMain.Left=380\nFormMain.Width=640\n")
        << QRect(350, 80, 400, 300);
}

// Runs each row twice, once with the section named and once through the current section given in
// other case, and checks that reading never asks whether the form is maximized.
void TestMemIniFile::readFormPosition() {
    QFETCH(QSize, screen);
    QFETCH(QByteArray, lines);
    QFETCH(QRect, expected);
    const QString path = WriteFile("[Win]\n" + lines);
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    TFakeForm form;
    ini.ReadFormPosition(QStringLiteral("Win"), form, screen);
    QCOMPARE(form.Geometry, expected);
    QVERIFY(!form.Calls.contains(QStringLiteral("IsMaximized")));

    TFakeForm viaCurrent;
    ini.SetCurrentSection(QStringLiteral("win"));
    ini.ReadFormPosition(viaCurrent, screen);
    QCOMPARE(viaCurrent.Geometry, expected);
}

// Each property is read and then set at once, in the order left, top, width, height, whether or
// not its key is in the file; the value read is the fallback when the key is missing.
void TestMemIniFile::readFormPositionAppliesEachValueAtOnce() {
    const QString path = WriteFile(Utf8("[MAIN]\nFormMain.Left=5\n"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    TFakeForm form;
    ini.ReadFormPosition(form, QSize(1366, 768));
    QCOMPARE(form.Calls, QStringList({"Left", "SetLeft", "Top", "SetTop", "OuterWidth",
                                      "SetOuterWidth", "OuterHeight", "SetOuterHeight"}));
}

// Builds main around a QCoreApplication, so the tests run without a window system.
QTEST_GUILESS_MAIN(TestMemIniFile)
#include "test_memini.moc"
