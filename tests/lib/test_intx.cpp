/*
 * Checks TIntX, an integer type whose values here go past 64 bits. Parse accepts "$" and "0x"/"0X"
 * hex, octal after a leading zero, and decimal, with optional sign and blanks around the text.
 * TryParseDecimal reads leading zeros as decimal and takes no hex. On bad text, Parse throws
 * EConvertError, while TryParse and TryParseDecimal return false and leave their target as it was.
 * The last tests check that sums, differences and products stay exact and that copies do not share
 * their value.
 */
#include "Exceptions.h"
#include "IntX.h"

#include <QTest>

class TestIntX : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void parseFails_data();
    void parseFails();
    void parseDecimal_data();
    void parseDecimal();
    void parseDecimalFails_data();
    void parseDecimalFails();
    void arithmeticIsExact();
    void copiesAreIndependent();
};

// A leading zero means octal ("010" is 8) only without a sign. A sign switches to decimal, so
// "-012" is -12 and "-010" is -10.
void TestIntX::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("dollar hex") << "$FF"
                                << "255";
    QTest::newRow("0x hex") << "0xff"
                            << "255";
    QTest::newRow("0X hex") << "0X1f"
                            << "31";
    QTest::newRow("octal") << "010"
                           << "8";
    QTest::newRow("sign makes decimal") << "-012"
                                        << "-12";
    QTest::newRow("minus octal-looking") << "-010"
                                         << "-10";
    QTest::newRow("plus") << "+7"
                          << "7";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("double zero") << "00"
                                 << "0";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("blanks around") << "  42 "
                                   << "42";
    QTest::newRow("big") << "123456789012345678901234567890"
                         << "123456789012345678901234567890";
    QTest::newRow("big negative") << "-99999999999999999999"
                                  << "-99999999999999999999";
}

void TestIntX::parse() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(TIntX::Parse(text).ToString(), value);
}

// "08" fails because a leading zero makes the rest octal. A sign before "$" is rejected, and only
// ASCII digits count.
void TestIntX::parseFails_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("8 is no octal digit") << "08";
    QTest::newRow("trailing letter") << "12a";
    QTest::newRow("empty") << "";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("lone plus") << "+";
    QTest::newRow("lone dollar") << "$";
    QTest::newRow("lone 0x") << "0x";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("minus inside") << "1-2";
    QTest::newRow("hex after sign") << "-$10";
    QTest::newRow("binary prefix") << "0b101";
    QTest::newRow("non-ascii digit") << QString::fromUtf8("\u0661\u0662");
}

// v starts at 5, so the last check shows that a failed TryParse does not write the target.
void TestIntX::parseFails() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(EConvertError, TIntX::Parse(text));
    TIntX v(5);
    QVERIFY(!TIntX::TryParse(text, v));
    QCOMPARE(v.ToString(), QStringLiteral("5"));
}

// Unlike Parse, leading zeros stay decimal here: "08" is 8 and "-010" is -10.
void TestIntX::parseDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("leading zero") << "010"
                                  << "10";
    QTest::newRow("minus, leading zero") << "-010"
                                         << "-10";
    QTest::newRow("8 after a zero") << "08"
                                    << "8";
    QTest::newRow("9 after zeros") << "0009"
                                   << "9";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("double zero") << "00"
                                 << "0";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    QTest::newRow("plus") << "+7"
                          << "7";
    QTest::newRow("blanks around") << "  42 "
                                   << "42";
    QTest::newRow("big negative") << "-0123456789012345678901234567890"
                                  << "-123456789012345678901234567890";
}

void TestIntX::parseDecimal() {
    QFETCH(QString, text);
    QFETCH(QString, value);
    TIntX v(5);
    QVERIFY(TIntX::TryParseDecimal(text, v));
    QCOMPARE(v.ToString(), value);
}

void TestIntX::parseDecimalFails_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("two minus signs") << "--5";
    QTest::newRow("minus inside") << "1-2";
    QTest::newRow("trailing minus") << "12-";
    QTest::newRow("blank inside") << "1 2";
    QTest::newRow("dollar hex") << "$FF";
    QTest::newRow("0x hex") << "0x10";
    QTest::newRow("hex digit") << "1a";
    QTest::newRow("non-ascii digit") << QString::fromUtf8("\u0661\u0662");
}

void TestIntX::parseDecimalFails() {
    QFETCH(QString, text);
    TIntX v(5);
    QVERIFY(!TIntX::TryParseDecimal(text, v));
    QCOMPARE(v.ToString(), QStringLiteral("5"));
}

// Six factors of 1000000 give 10^36, a "1" and 36 zeros, far past 64 bits. 2147483647 squared is
// 4611686014132420609. -2147483647 - 1 is written that way because 2147483648 does not fit in an
// int; adding -1 leaves the 32-bit range.
void TestIntX::arithmeticIsExact() {
    TIntX product(1);
    for (int i = 0; i < 6; ++i)
        product = product * TIntX(1000000);
    QCOMPARE(product.ToString(), QStringLiteral("1") + QString(36, u'0'));
    const TIntX big = TIntX(2147483647) * TIntX(2147483647);
    QCOMPARE(big.ToString(), QStringLiteral("4611686014132420609"));
    QCOMPARE((TIntX(-5) - TIntX(7)).ToString(), QStringLiteral("-12"));
    QCOMPARE((TIntX(-2147483647 - 1) + TIntX(-1)).ToString(), QStringLiteral("-2147483649"));
    QVERIFY(TIntX(0) == TIntX());
    QVERIFY(TIntX(3) != TIntX(-3));
    // "$7" (hex) and "007" (octal) both parse to 7.
    QVERIFY(TIntX::Parse(u"$7") == TIntX::Parse(u"007"));
}

// Changing b after copying must leave a at 10.
void TestIntX::copiesAreIndependent() {
    TIntX a(10);
    TIntX b = a;
    b = b + TIntX(1);
    QCOMPARE(a.ToString(), QStringLiteral("10"));
    QCOMPARE(b.ToString(), QStringLiteral("11"));
}

QTEST_GUILESS_MAIN(TestIntX)
#include "test_intx.moc"
