// The test kinds and the test parameters without a window: the kind table's look-ups, the range
// check, the generator's input and the keys of a test file, read from and written to real files.
#include "EngineFixtures.h"
#include "MemIniFile.h"
#include "TestFiles.h"
#include "TestKind.h"
#include "TestParams.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The operand keys that the default parameters write after Number1Min.
const char* const kDefaultRowsAfterNumber1Min = "Number1Max=50\n"
                                                "Number2Min=2\n"
                                                "Number2Max=50\n"
                                                "Number3Active=0\n"
                                                "Number3Min=2\n"
                                                "Number3Max=50\n"
                                                "Number4Active=0\n"
                                                "Number4Min=2\n"
                                                "Number4Max=50\n"
                                                "Number5Active=0\n"
                                                "Number5Min=2\n"
                                                "Number5Max=50\n"
                                                "Number6Active=0\n"
                                                "Number6Min=2\n"
                                                "Number6Max=50\n";

// What the default parameters write into a new file.
const QByteArray kDefaultTestFile = kBom + Crlf("[MAIN]\nCalculations=10\nNumber1Min=2\n") +
                                    Crlf(kDefaultRowsAfterNumber1Min) +
                                    Crlf("TestType=Addition\n\n");

// Turns a kind table's char* word into a QString so that it can be compared with KindWord.
QString S(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// The parameters one "name=value" entry each, so that a failed comparison names the entry.
QStringList Entries(const TTestParams& p) {
    QStringList e;
    // The order follows the keys of a test file, so that a list mismatch points at the key that
    // differs.
    e << QStringLiteral("Calculations=%1").arg(p.Count);
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const int n = i + 1;
        // Rows 1 and 2 have no switch, so an entry exists only for rows 3 to 6. This matches
        // kDefaultRowsAfterNumber1Min. Enabled gets no entry at all.
        if (i >= 2)
            e << QStringLiteral("Number%1Active=%2").arg(n).arg(p.Rows[i].Active);
        e << QStringLiteral("Number%1Min=%2").arg(n).arg(p.Rows[i].Min);
        e << QStringLiteral("Number%1Max=%2").arg(n).arg(p.Rows[i].Max);
    }
    e << QStringLiteral("TimeLimit=%1").arg(p.TimeLimit);
    e << QStringLiteral("TestType=") + KindWord(p.Kind);
    // Writing "none" for an absent seed keeps it apart from a seed of 0.
    e << QStringLiteral("Seed=") + (p.Seed ? QString::number(*p.Seed) : QStringLiteral("none"));
    return e;
}

// Rows given as "min..max", "min..max on", "min..max on off" (checked, disabled).
TTestParams WithRows(const QStringList& rows) {
    TTestParams p;
    // Rows beyond the given list keep their defaults: 2..50, switched on only for rows 1 and 2,
    // and enabled.
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList parts = rows[i].split(u' ');
        // Splitting on ".." keeps a minus sign with its number, so "-3..-3" gives -3 and -3.
        const QStringList range = parts[0].split(QStringLiteral(".."));
        p.Rows[i].Min = range[0].toInt();
        p.Rows[i].Max = range[1].toInt();
        // Rows 1 and 2 keep their default Active value, since they have no switch to turn off.
        if (i >= 2)
            p.Rows[i].Active = parts.contains(QStringLiteral("on"));
        // Enabled is set for every row, rows 1 and 2 included, so "off" can disable a row of any
        // index.
        p.Rows[i].Enabled = !parts.contains(QStringLiteral("off"));
    }
    return p;
}

} // namespace

// Lets QTest data columns and QFETCH carry an optional kind and an optional seed.
Q_DECLARE_METATYPE(std::optional<TTestType>)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)

class TestTestParams : public QObject {
    Q_OBJECT
private slots:
    void kindTable();
    void kindFromFileWord_data();
    void kindFromFileWord();
    void defaults();
    void wrongRows_data();
    void wrongRows();
    void numberDefs_data();
    void numberDefs();
    void expressionCount_data();
    void expressionCount();

    void isTestFile_data();
    void isTestFile();
    void read_data();
    void read();
    void readSeed_data();
    void readSeed();
    void writeSeed();
    void writeNewFile();
    void writeOverExistingKeepsOtherContent();
    void writeWithoutKindLeavesTestTypeOut();
    void roundTrip();
    void writeTimeLimit();
};

void TestTestParams::kindTable() {
    // Each kind finds its own row, with the word of the files and its operator's sign.
    const char operators[] = {'+', '-', '*', 0, '/'};
    for (TTestType kind :
         {ttAddition, ttSubtraction, ttMultiplication, ttAdditionSubtraction, ttDivision}) {
        const TTestKind& k = KindOf(kind);
        QCOMPARE(k.Kind, kind);
        QCOMPARE(S(k.FileWord), KindWord(kind));
        QCOMPARE(k.Operator, operators[kind]);
        QCOMPARE(KindFromFileWord(QString::fromLatin1(k.FileWord)), std::optional(kind));
    }
    // Exactly five kinds exist, and the value one past the last one makes KindOf throw instead of
    // reading past the table.
    QCOMPARE(TestKinds.size(), std::size_t(5));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, KindOf(TTestType(5)));
    // The signs the generator writes and the fact reader and spoken text read.
    QCOMPARE(OperatorGlyph('+'), QChar(u'+'));
    QCOMPARE(OperatorGlyph('*'), QChar(u'*'));
    // Division is shown as U+00F7, not as the '/' the kind table holds.
    QCOMPARE(OperatorGlyph('/'), QChar(0x00F7));
}

// Case is ignored and surrounding blanks and tabs are trimmed. A blank inside, a prefix, a longer
// word, another word for the same operation and a numeric code all give no kind.
void TestTestParams::kindFromFileWord_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<std::optional<TTestType>>("kind");
    QTest::newRow("lower case") << "multiplication" << std::optional(ttMultiplication);
    QTest::newRow("mixed case, blanks around")
        << "  addition_SUBTRACTION \t" << std::optional(ttAdditionSubtraction);
    QTest::newRow("upper case") << "SUBTRACTION" << std::optional(ttSubtraction);
    QTest::newRow("blank inside") << "Addition Subtraction" << std::optional<TTestType>();
    QTest::newRow("Division") << " division " << std::optional(ttDivision);
    QTest::newRow("Divide") << "Divide" << std::optional<TTestType>();
    QTest::newRow("empty") << "" << std::optional<TTestType>();
    QTest::newRow("prefix only") << "Additio" << std::optional<TTestType>();
    QTest::newRow("longer") << "Additions" << std::optional<TTestType>();
    // Only a to z fold: a capital I with a dot is another letter.
    QTest::newRow("dotted capital I")
        << QString::fromUtf8("MULT\u0130PLICATION") << std::optional<TTestType>();
    QTest::newRow("code as a number") << "2" << std::optional<TTestType>();
}

void TestTestParams::kindFromFileWord() {
    QFETCH(QString, word);
    QFETCH(std::optional<TTestType>, kind);
    QCOMPARE(KindFromFileWord(word), kind);
}

// The defaults are 10 expressions of Addition over rows of 2..50. Only the first two rows are
// switched on, so the generator gets two operands. Every row is enabled, and no row is wrong.
void TestTestParams::defaults() {
    const TTestParams p;
    QCOMPARE(p.Count, 10);
    QCOMPARE(p.Kind, std::optional(ttAddition));
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        QCOMPARE(p.Rows[i].Min, 2);
        QCOMPARE(p.Rows[i].Max, 50);
        QCOMPARE(p.Rows[i].Active, i < 2);
        QVERIFY(p.Rows[i].Enabled);
    }
    QCOMPARE(p.NumberDefs().size(), 2);
    QVERIFY(p.WrongRows().isEmpty());
}

// A row is wrong only when its minimum exceeds its maximum. Rows 3 to 6 are judged only when
// switched on, and a disabled row is still judged. Indexes are zero-based and come in row order.
void TestTestParams::wrongRows_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<int>>("wrong");
    QTest::newRow("equal bounds are valid") << QStringList{"9..9", "-3..-3"} << QList<int>{};
    QTest::newRow("row 2") << QStringList{"1..2", "10..1"} << QList<int>{1};
    QTest::newRow("unchecked row not judged")
        << QStringList{"1..2", "1..2", "5..4"} << QList<int>{};
    QTest::newRow("checked row judged") << QStringList{"1..2", "1..2", "5..4 on"} << QList<int>{2};
    QTest::newRow("checked and disabled row judged too")
        << QStringList{"1..2", "1..2", "1..2", "5..4 on off"} << QList<int>{3};
    QTest::newRow("rows 1 and 6 in row order")
        << QStringList{"5..4", "1..2", "1..2", "1..2", "1..2", "5..4 on"} << QList<int>{0, 5};
    // At the limits of ±10000000, the swapped pair of row 1 is wrong and the full range of row 2
    // is not.
    QTest::newRow("extremes") << QStringList{"10000000..-10000000", "-10000000..10000000"}
                              << QList<int>{0};
}

void TestTestParams::wrongRows() {
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, wrong);
    QCOMPARE(WithRows(rows).WrongRows(), wrong);
}

// Rows 1 and 2 always go. Rows 3 to 6 go only when switched on and enabled, and the order of rows
// is kept.
void TestTestParams::numberDefs_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("ranges");
    QTest::newRow("two rows") << QStringList{"1..2", "3..4"} << QStringList{"1..2", "3..4"};
    // Without "on", rows 3 and 4 stay off.
    QTest::newRow("rows 3 and 4 off, 5 on")
        << QStringList{"1..2", "3..4", "5..6", "7..8", "9..10 on"}
        << QStringList{"1..2", "3..4", "9..10"};
    QTest::newRow("checked but disabled row left out")
        << QStringList{"1..2", "3..4", "5..6 on off", "7..8 on"}
        << QStringList{"1..2", "3..4", "7..8"};
    // Rows 1 and 2 have no check box: they always go, wrong or not.
    QTest::newRow("fixed rows go as they are")
        << QStringList{"9..1 on off", "3..4"} << QStringList{"9..1", "3..4"};
    QTest::newRow("all six") << QStringList{"1..1",    "2..2",    "3..3 on",
                                            "4..4 on", "5..5 on", "6..6 on"}
                             << QStringList{"1..1", "2..2", "3..3", "4..4", "5..5", "6..6"};
}

void TestTestParams::numberDefs() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, ranges);
    QStringList got;
    for (const TNumoraGeneratorNumberDef& d : WithRows(rows).NumberDefs()) {
        // Every definition handed to the generator is marked active and not reserved, whatever the
        // row's own switches.
        QVERIFY(d.Active && !d.Reserved);
        got << QStringLiteral("%1..%2").arg(d.Min).arg(d.Max);
    }
    QCOMPARE(got, ranges);
}

// The count is clamped to 1..100.
void TestTestParams::expressionCount_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expressions");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("-5") << -5 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("250") << 250 << 100;
    // Written as -2147483647 - 1 because 2147483648 alone is not an int literal. The smallest int
    // must clamp to 1 without overflowing.
    QTest::newRow("min int") << int(-2147483647 - 1) << 1;
}

void TestTestParams::expressionCount() {
    QFETCH(int, count);
    QFETCH(int, expressions);
    TTestParams p;
    p.Count = count;
    QCOMPARE(p.ExpressionCount(), expressions);
}

// A file counts only when its first [MAIN] section, in any letter case, holds a TestType key, even
// one with an empty value. Keys before any section, a bare TestType line without "=", a second
// [MAIN] section, empty content and a lone mark do not count.
void TestTestParams::isTestFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("testFile");
    QTest::newRow("TestType alone") << Crlf("[MAIN]\nTestType=Addition\n") << true;
    QTest::newRow("empty TestType") << Crlf("[MAIN]\nTestType=\n") << true;
    QTest::newRow("lower-case section and key") << Crlf("[main]\ntesttype=x\n") << true;
    QTest::newRow("TestType in the second of two MAIN sections")
        << Crlf("[MAIN]\nCalculations=3\n[MAIN]\nTestType=Addition\n") << false;
    QTest::newRow("no MAIN section")
        << Crlf("[Other]\nTestType=Addition\nCalculations=3\nAutostart=0\n") << false;
    QTest::newRow("MAIN without TestType")
        << Crlf("[MAIN]\nCalculations=3\nAutostart=0\n") << false;
    QTest::newRow("TestType before the first section")
        << Crlf("TestType=Addition\n[MAIN]\nCalculations=3\n") << false;
    QTest::newRow("TestType as a line without =")
        << Crlf("[MAIN]\nTestType\nCalculations=3\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("only a mark") << kBom << false;
    const QString valid = QStringLiteral("[MAIN]\r\nCalculations=3\r\nTestType=Addition\r\n");
    // WriteBom puts a UTF-16 mark before the LE text; the BE text gets none. Both hold a valid
    // file, but the reader opens them as UTF-8, and neither is expected to count.
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 LE with mark") << QByteArray(le.encode(valid)) << false;
    QStringEncoder be(QStringConverter::Utf16BE);
    QTest::newRow("UTF-16 BE without mark") << QByteArray(be.encode(valid)) << false;
    QByteArray garbage;
    // A fixed 512-byte pattern, the same on every run.
    for (int i = 0; i < 512; ++i)
        garbage.append(char((i * 73 + 11) & 0xFF));
    QTest::newRow("garbage bytes") << garbage << false;
}

void TestTestParams::isTestFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, testFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.NmrTest"));
    // The bytes go to a real file in a temporary directory, which is removed when dir goes out of
    // scope.
    WriteBytes(path, content);
    // IsTestFile gets the file as loaded, with no section chosen first.
    const TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QCOMPARE(IsTestFile(ini), testFile);
}

// Each row lists only the entries that the read changes. The rules are: missing keys keep their
// values, operands are clamped to ±10000000, the count is clamped to 1..100 and the time limit to
// 0..3600. Text that is not an integer leaves the value as it was, and only the first [MAIN]
// section is read.
void TestTestParams::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("changes");
    // Before each read: Subtraction, row 6 switched on, everything else at its default.
    QTest::newRow("lower-case section and key")
        << Crlf("[main]\ntesttype=multiplication\n")
        << QStringList{QStringLiteral("TestType=Multiplication")};
    QTest::newRow("Division reads as Division")
        << Crlf("[MAIN]\nTestType=Division\n") << QStringList{QStringLiteral("TestType=Division")};
    QTest::newRow("empty kind reads as Addition")
        << Crlf("[MAIN]\nTestType=\n") << QStringList{QStringLiteral("TestType=Addition")};
    // Blanks around the key are trimmed as well as blanks around the value.
    QTest::newRow("kind trimmed, any letter case")
        << Crlf("[MAIN]\nTestType =  addition_SUBTRACTION  \n")
        << QStringList{QStringLiteral("TestType=Addition_Subtraction")};
    QTest::newRow("keys missing, values kept")
        << Crlf("[MAIN]\nTestType=Subtraction\n") << QStringList{};
    QTest::newRow("operands clamped to the limits")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber1Min=-99999999\nNumber2Max=99999999\n"
                "Number3Min=10000001\nNumber3Max=-10000001\n")
        << QStringList{QStringLiteral("Number1Min=-10000000"),
                       QStringLiteral("Number2Max=10000000"), QStringLiteral("Number3Min=10000000"),
                       QStringLiteral("Number3Max=-10000000")};
    QTest::newRow("count 0 reads as 1") << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=0\n")
                                        << QStringList{QStringLiteral("Calculations=1")};
    QTest::newRow("count 101 reads as 100")
        << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=101\n")
        << QStringList{QStringLiteral("Calculations=100")};
    QTest::newRow("count abc keeps the value")
        << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=abc\n") << QStringList{};
    // The value is not wrapped: 4294967306 - 2^32 would read as 10, which the clamp would then
    // accept.
    QTest::newRow("count beyond 32 bits keeps the value")
        << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=4294967306\n") << QStringList{};
    // Both the $ and the 0x forms of hexadecimal are read.
    QTest::newRow("hexadecimal integers")
        << Crlf("[MAIN]\nTestType=Subtraction\nCalculations=$1F\nNumber1Max=0x40\n")
        << QStringList{QStringLiteral("Calculations=31"), QStringLiteral("Number1Max=64")};
    QTest::newRow("any integer but 0 switches a row on")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber3Active=2\n")
        << QStringList{QStringLiteral("Number3Active=1")};
    // The starting parameters have row 3 off and row 6 on, so leaving both switches as they are
    // means no change.
    QTest::newRow("a word leaves the switch")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber3Active=yes\nNumber6Active=true\n")
        << QStringList{};
    QTest::newRow("0 switches a row off") << Crlf("[MAIN]\nTestType=Subtraction\nNumber6Active=0\n")
                                          << QStringList{QStringLiteral("Number6Active=0")};
    QTest::newRow("rows 1 and 2 have no switch")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber1Active=0\nNumber2Active=0\n")
        << QStringList{};
    QTest::newRow("values of a row that stays off")
        << Crlf("[MAIN]\nTestType=Subtraction\nNumber4Active=0\nNumber4Min=-7\nNumber4Max=7\n")
        << QStringList{QStringLiteral("Number4Min=-7"), QStringLiteral("Number4Max=7")};
    // Every key is given, so the list of changes covers all entries but TimeLimit. Number6Active=0
    // switches off the row that started on.
    QTest::newRow("every key, with mark")
        << kBom + Crlf("[MAIN]\nCalculations=100\nNumber1Min=-1\nNumber1Max=1\nNumber2Min=-2\n"
                       "Number2Max=2\nNumber3Active=1\nNumber3Min=-3\nNumber3Max=3\n"
                       "Number4Active=1\nNumber4Min=-4\nNumber4Max=4\nNumber5Active=1\n"
                       "Number5Min=-5\nNumber5Max=5\nNumber6Active=0\nNumber6Min=-6\n"
                       "Number6Max=6\nTestType=Multiplication\n")
        << QStringList{"Calculations=100", "Number1Min=-1", "Number1Max=1",
                       "Number2Min=-2",    "Number2Max=2",  "Number3Active=1",
                       "Number3Min=-3",    "Number3Max=3",  "Number4Active=1",
                       "Number4Min=-4",    "Number4Max=4",  "Number5Active=1",
                       "Number5Min=-5",    "Number5Max=5",  "Number6Active=0",
                       "Number6Min=-6",    "Number6Max=6",  "TestType=Multiplication"};
    QTest::newRow("bare LF, blanks around =")
        << QByteArray("[MAIN]\n  Calculations = 12 \nTestType=Subtraction\n")
        << QStringList{QStringLiteral("Calculations=12")};
    QTest::newRow("first MAIN of two")
        << Crlf("[MAIN]\nTestType=Addition\n[MAIN]\nTestType=Multiplication\nCalculations=9\n")
        << QStringList{QStringLiteral("TestType=Addition")};
    QTest::newRow("a time limit of seconds") << Crlf("[MAIN]\nTestType=Subtraction\nTimeLimit=3\n")
                                             << QStringList{QStringLiteral("TimeLimit=3")};
    QTest::newRow("time limit 0 is none") << Crlf("[MAIN]\nTestType=Subtraction\nTimeLimit=0\n")
                                          << QStringList{QStringLiteral("TimeLimit=0")};
    QTest::newRow("negative time limit reads as none")
        << Crlf("[MAIN]\nTestType=Subtraction\nTimeLimit=-30\n")
        << QStringList{QStringLiteral("TimeLimit=0")};
    QTest::newRow("time limit above an hour reads as an hour")
        << Crlf("[MAIN]\nTestType=Subtraction\nTimeLimit=86400\n")
        << QStringList{QStringLiteral("TimeLimit=3600")};
    QTest::newRow("time limit 1m keeps the value")
        << Crlf("[MAIN]\nTestType=Subtraction\nTimeLimit=1m\n") << QStringList{};
    QTest::newRow("keys of another section ignored")
        << Crlf("[Other]\nCalculations=3\n[MAIN]\nTestType=Addition\n")
        << QStringList{QStringLiteral("TestType=Addition")};
}

// The parameters start at a time limit of 120, so the rows for a limit of 0 and a negative limit
// show a change.
void TestTestParams::read() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, changes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.NmrTest"));
    WriteBytes(path, content);
    TTestParams p;
    p.Kind = ttSubtraction;
    p.Rows[5].Active = true;
    p.TimeLimit = 120;
    const QStringList before = Entries(p);
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        // Every read and write in these tests selects MAIN first.
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        ReadTestParams(ini, p);
    }
    QCOMPARE(Entries(p), With(before, changes));
    QCOMPARE(ReadBytes(path), content); // the reader never writes
}

// A seed is an unsigned 32-bit integer in decimal, or in hexadecimal with $ or 0x. Leading zeros
// of any count, a plus sign, surrounding blanks and any letter case of the key are accepted.
// Anything past 4294967295, a sign alone, trailing text, an inner blank or a point gives no seed.
void TestTestParams::readSeed_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<std::optional<std::uint32_t>>("seed");
    const auto none = std::optional<std::uint32_t>();
    // Without a key, the seed of 99 held before is cleared, not kept.
    QTest::newRow("no key") << QByteArray() << none;
    QTest::newRow("0") << QByteArray("Seed=0") << std::optional<std::uint32_t>(0);
    QTest::newRow("decimal") << QByteArray("Seed=123456789")
                             << std::optional<std::uint32_t>(123456789);
    QTest::newRow("largest") << QByteArray("Seed=4294967295")
                             << std::optional<std::uint32_t>(4294967295u);
    QTest::newRow("plus sign, blanks")
        << QByteArray("seed = +42 ") << std::optional<std::uint32_t>(42);
    QTest::newRow("hexadecimal $") << QByteArray("Seed=$ff") << std::optional<std::uint32_t>(255);
    QTest::newRow("hexadecimal 0x")
        << QByteArray("Seed=0xFFFFFFFF") << std::optional<std::uint32_t>(4294967295u);
    QTest::newRow("zeros before the digits")
        << QByteArray("Seed=00000000000000000042") << std::optional<std::uint32_t>(42);
    QTest::newRow("zeros before hexadecimal digits")
        << QByteArray("Seed=$0000000000000000000ff") << std::optional<std::uint32_t>(255);
    QTest::newRow("zeros only") << QByteArray("Seed=00000000000000000000")
                                << std::optional<std::uint32_t>(0);
    // The leading zeros do not hide that the value is one past the largest.
    QTest::newRow("zeros before 2^32") << QByteArray("Seed=000000000000004294967296") << none;
    QTest::newRow("2^32") << QByteArray("Seed=4294967296") << none;
    // The value is 2^64 + 1, which would wrap to 1 in 64-bit arithmetic, yet it gives no seed.
    QTest::newRow("many digits") << QByteArray("Seed=18446744073709551617") << none;
    QTest::newRow("negative") << QByteArray("Seed=-1") << none;
    QTest::newRow("text") << QByteArray("Seed=abc") << none;
    QTest::newRow("number and text") << QByteArray("Seed=12abc") << none;
    QTest::newRow("blank inside") << QByteArray("Seed=1 2") << none;
    QTest::newRow("decimal point") << QByteArray("Seed=1.5") << none;
    QTest::newRow("empty") << QByteArray("Seed=") << none;
    QTest::newRow("sign only") << QByteArray("Seed=+") << none;
    QTest::newRow("hexadecimal without digits") << QByteArray("Seed=$") << none;
}

void TestTestParams::readSeed() {
    // The parameters held a seed before: a file gives its own seed or none at all.
    QFETCH(QByteArray, line);
    QFETCH(std::optional<std::uint32_t>, seed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.NmrTest"));
    // For "no key", the line is empty, which only adds a blank line after TestType.
    WriteBytes(path, Crlf(QByteArray("[MAIN]\nTestType=Division\n" + line + "\n").constData()));
    TTestParams p;
    p.Seed = 99;
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.SetCurrentSection(QStringLiteral("MAIN"));
    ReadTestParams(ini, p);
    QCOMPARE(p.Seed, seed);
    // The kind is still read whatever the seed line holds.
    QCOMPARE(p.Kind, std::optional(ttDivision));
}

void TestTestParams::writeSeed() {
    // Written after the kind in a new file; saved without one, an old seed goes and nothing
    // else moves.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.NmrTest"));
    TTestParams p;
    p.Seed = 4294967295u;
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, p);
        ini.UpdateFile();
    }
    QByteArray expected = kDefaultTestFile;
    // In a new file, the seed line comes right after TestType.
    expected.replace("TestType=Addition\r\n", "TestType=Addition\r\nSeed=4294967295\r\n");
    QCOMPARE(ReadBytes(path), expected);
    TTestParams read;
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        ReadTestParams(ini, read);
    }
    QCOMPARE(Entries(read), Entries(p));

    // MAIN holds the seed key twice, in two letter cases, and another section holds it too.
    WriteBytes(path, Crlf("[MAIN]\nSEED=5\nNote=x\nSeed=6\nTestType=Addition\n[Other]\nSeed=7\n"));
    p.Seed.reset();
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, p);
        ini.UpdateFile();
    }
    const QByteArray after = ReadBytes(path);
    QVERIFY2(!after.contains("SEED=5") && !after.contains("Seed=6"), after.constData());
    // Both seed lines leave MAIN without a gap, and the other keys keep their order.
    QVERIFY(after.contains(Crlf("[MAIN]\nNote=x\nTestType=Addition\n")));
    // Only MAIN is changed: the seed in the other section stays.
    QVERIFY(after.contains(Crlf("[Other]\nSeed=7\n")));
}

// A limit is written before TestType; none is written only where the file had one, so that a
// file without a limit keeps its layout.
void TestTestParams::writeTimeLimit() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.NmrTest"));
    TTestParams p;
    p.TimeLimit = 120;
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, p);
        ini.UpdateFile();
    }
    // The default file has no TimeLimit line; a set limit adds one just before TestType.
    QCOMPARE(ReadBytes(path), kBom + Crlf("[MAIN]\nCalculations=10\nNumber1Min=2\n") +
                                  Crlf(kDefaultRowsAfterNumber1Min) +
                                  Crlf("TimeLimit=120\nTestType=Addition\n\n"));
    p.TimeLimit = 0;
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, p);
        ini.UpdateFile();
    }
    // The file now holds the key, so a limit of 0 is written as TimeLimit=0 in the same place.
    QVERIFY(ReadBytes(path).contains(Crlf("TimeLimit=0\nTestType=Addition\n")));
}

void TestTestParams::writeNewFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.NmrTest"));
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.SetCurrentSection(QStringLiteral("MAIN"));
    WriteTestParams(ini, TTestParams());
    QVERIFY(!QFile::exists(path)); // nothing is written before the file is updated
    ini.UpdateFile();
    // A new file gets the mark, CRLF line ends, the keys in a fixed order and a closing blank
    // line. It has no TimeLimit or Seed line.
    QCOMPARE(ReadBytes(path), kDefaultTestFile);
}

void TestTestParams::writeOverExistingKeepsOtherContent() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.NmrTest"));
    WriteBytes(path, Crlf("[Other]\n"
                          "Foo=bar\n"
                          "[MAIN]\n"
                          "Unknown1=x\n"
                          "calculations=5\n"
                          "Number1Min=7\n"
                          "Unknown2=y\n"
                          "TestType=Subtraction\n"
                          "[Third]\n"
                          "Number1Min=99\n"));
    TTestParams p;
    p.Kind = ttMultiplication;
    p.Rows[0].Min = -3;
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    ini.SetCurrentSection(QStringLiteral("MAIN"));
    WriteTestParams(ini, p);
    ini.UpdateFile();
    // The result shows how an existing file is rewritten. Known keys are rewritten in place with
    // their own spelling, so calculations becomes Calculations, and the default count of 10
    // replaces 5. Unknown keys keep their places. Missing keys follow the last key of MAIN. A
    // blank line separates sections, the other sections are untouched, and a mark is added.
    QCOMPARE(ReadBytes(path), kBom +
                                  Crlf("[Other]\n"
                                       "Foo=bar\n"
                                       "\n"
                                       "[MAIN]\n"
                                       "Unknown1=x\n"
                                       "Calculations=10\n"
                                       "Number1Min=-3\n"
                                       "Unknown2=y\n"
                                       "TestType=Multiplication\n") +
                                  Crlf(kDefaultRowsAfterNumber1Min) +
                                  Crlf("\n"
                                       "[Third]\n"
                                       "Number1Min=99\n"
                                       "\n"));
}

void TestTestParams::writeWithoutKindLeavesTestTypeOut() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nokind.NmrTest"));
    TTestParams p;
    p.Kind.reset();
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, p);
        ini.UpdateFile();
    }
    QByteArray expected = kDefaultTestFile;
    // Without a kind, the TestType line is the only one left out.
    expected.replace("TestType=Addition\r\n", "");
    QCOMPARE(ReadBytes(path), expected);
    // Such a file is not a test file any more.
    QVERIFY(!IsTestFile(TZqpMemIniFile(path, QStringConverter::Utf8)));
}

void TestTestParams::roundTrip() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.NmrTest"));
    TTestParams saved;
    saved.Kind = ttAdditionSubtraction;
    saved.Count = 77;
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        // Each row gets its own range, e.g. row 6 is -6000..6001, so a key read into the wrong row
        // would show.
        saved.Rows[i].Min = -1000 * (i + 1);
        saved.Rows[i].Max = 1000 * (i + 1) + 1;
    }
    saved.Rows[2].Active = true;
    saved.Rows[4].Active = true;
    saved.Rows[3].Enabled = false; // the file has no key for it
    saved.Seed = 2024;
    {
        TZqpMemIniFile ini(path, QStringConverter::Utf8);
        ini.SetCurrentSection(QStringLiteral("MAIN"));
        WriteTestParams(ini, saved);
        ini.UpdateFile();
    }
    TTestParams read;
    // The count starts at 1, so the 77 compared later can only come from the file.
    read.Count = 1;
    // Row 4 starts disabled here too. The entries hold no Enabled, and the last check confirms the
    // reader leaves it alone.
    read.Rows[3].Enabled = false;
    TZqpMemIniFile ini(path, QStringConverter::Utf8);
    QVERIFY(IsTestFile(ini));
    ini.SetCurrentSection(QStringLiteral("MAIN"));
    ReadTestParams(ini, read);
    QCOMPARE(Entries(read), Entries(saved));
    QVERIFY(!read.Rows[3].Enabled);
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTestParams)
#include "test_testparams.moc"
