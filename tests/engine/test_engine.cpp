// Number texts, the random source, the generator and the test list with its scoring.
#include "Exceptions.h"
#include "Generator.h"
#include "RandomInt.h"
#include "TestKind.h"

#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Shorthand for a range from min to max; the third flag is always false here and the range is
// active unless told otherwise.
TNumoraGeneratorNumberDef Def(int min, int max, bool active = true) {
    return {min, max, false, active};
}

// Draws operands from single-value ranges so that the expression is known in advance.
TNumoraExpression Build(TTestType kind, const QList<int>& operands) {
    // One definition per operand, so the operand count of the expression equals the list size.
    QList<TNumoraGeneratorNumberDef> defs;
    for (int v : operands)
        defs.append(Def(v, v));
    TNumoraExpression e;
    // qFatal stops the whole run instead of failing one test, since no expression would be left to
    // compare.
    if (!GenerateExpression(defs, kind, e))
        qFatal("generation failed");
    return e;
}
} // namespace

// Lets QTest::addColumn and QFETCH carry the operation kind inside the data rows.
Q_DECLARE_METATYPE(TTestType)

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void intToStrGrouped_data();
    void intToStrGrouped();
    void insertNumSeparators_data();
    void insertNumSeparators();
    void insertNumSeparatorsCount();
    void randomSourceSteps();
    void randomIntRules();
    void randomIntWholeRangeAndExtremes();
    void expressions_data();
    void expressions();
    void mixedKindDrawsOperatorPerOperand();
    void generateStatus();
    void seedReproducesTest();
    void divisionExpressionText();
    void divisionNeverByZero();
    void divisionIsExact_data();
    void divisionIsExact();
    void resultsAgreeWithExactEvaluation();
    void ownSeedIgnoresSharedSource();
    void neighbouringSeedsStartApart();
    void clearedAndCopiedRecords();
    void setUserResult();
    void scoring();
    void score_data();
    void score();
    void unansweredStrings();
};

// Each row pairs a value with its text, grouped in threes by a space; the last row is the one int
// whose negation does not fit in an int.
void TestEngine::intToStrGrouped_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("7") << 7 << "7";
    QTest::newRow("1000") << 1000 << "1 000";
    QTest::newRow("1234") << 1234 << "1 234";
    QTest::newRow("100000") << 100000 << "100 000";
    QTest::newRow("1000000") << 1000000 << "1 000 000";
    QTest::newRow("-100") << -100 << "-100";
    QTest::newRow("-123456") << -123456 << "-123 456";
    QTest::newRow("-999999") << -999999 << "-999 999";
    QTest::newRow("min int") << int(-2147483647 - 1) << "-2 147 483 648";
}

void TestEngine::intToStrGrouped() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(IntToStrGrouped(value, u' '), text);
}

// Each row pairs a plain decimal text with the text after separators are inserted; a fraction
// after the point is left ungrouped.
void TestEngine::insertNumSeparators_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << "0"
                       << "0";
    QTest::newRow("123 has none") << "123"
                                  << "123";
    QTest::newRow("1234567") << "1234567"
                             << "1 234 567";
    QTest::newRow("-100") << "-100"
                          << "-100";
    QTest::newRow("-1000") << "-1000"
                           << "-1 000";
    QTest::newRow("-123456") << "-123456"
                             << "-123 456";
    QTest::newRow("fraction kept") << "12345.678"
                                   << "12 345.678";
    // Thirty-seven digits, far past any built-in integer, still group in threes: 12 separators.
    QTest::newRow("10^36") << "1" + QString(36, u'0')
                           << "1 000 000 000 000 000 000 000 000 000 000 000 000";
}

void TestEngine::insertNumSeparators() {
    QFETCH(QString, number);
    QFETCH(QString, text);
    // The arguments are the separator, a group size of 3 and a cap of 1024 separators, which none
    // of the rows reach.
    QCOMPARE(InsertNumSeparators(number, QStringLiteral(" "), 3, 1024), text);
}

void TestEngine::insertNumSeparatorsCount() {
    // A text of 40 digits gets 13 separators, and never more than the cap.
    QCOMPARE(InsertNumSeparators(QString(40, u'9'), QStringLiteral(" "), 3, 1024).count(u' '), 13);
    QCOMPARE(InsertNumSeparators(QString(40, u'9'), QStringLiteral(" "), 3, 2).count(u' '), 2);
}

void TestEngine::randomSourceSteps() {
    // Seed 0 makes the trace below start from s = 0.
    RandomSeed(0);
    // s := s * 134775813 + 1, draw (w * s) div 2^32.
    QCOMPARE(RandomDraw(100), 0u); // s = 1
    QCOMPARE(RandomState(), 1u);
    QCOMPARE(RandomDraw(0x80000000u), 67387907u); // s = 134775814
    QCOMPARE(RandomState(), 134775814u);
    // From 0xFFFFFFFF the step wraps: s = 2^32 - 134775812 = 0xF7F77BFC, and 10 * 4160191484 div
    // 2^32 = 9.
    RandomSeed(0xFFFFFFFFu);
    QCOMPARE(RandomDraw(10), 9u); // s = 0xF7F77BFC
}

void TestEngine::randomIntRules() {
    // The arguments are min, max, the value given back on failure, whether 0 may be drawn, and the
    // number of tries.
    RandomSeed(42);
    // A reversed range gives back the failure value at once.
    QCOMPARE(RandomInt(5, 1, -7, true, 20), -7);
    QCOMPARE(RandomInt(0, 0, -7, false, 20), 0); // one-value ranges draw nothing
    QCOMPARE(RandomInt(-3, -3, -7, false, 20), -3);
    // None of the three calls above advanced the source: reversed and one-value ranges consume no
    // draw.
    QCOMPARE(RandomState(), 42u);
    // With zero tries nothing is drawn, so the failure value comes back.
    QCOMPARE(RandomInt(-1, 1, -7, false, 0), -7); // no tries
    for (int i = 0; i < 2000; ++i) {
        // With 0 not allowed, the range 0..5 only yields 1..5; with 0 allowed, -4..4 stays within
        // bounds.
        const int v = RandomInt(0, 5, -7, false, 20);
        QVERIFY(v >= 1 && v <= 5);
        const int w = RandomInt(-4, 4, -7, true, 20);
        QVERIFY(w >= -4 && w <= 4);
    }
    // Every value of a small range turns up.
    QSet<int> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(RandomInt(-2, 2, 99, true, 1));
    QCOMPARE(seen, (QSet<int>{-2, -1, 0, 1, 2}));
}

void TestEngine::randomIntWholeRangeAndExtremes() {
    RandomSeed(7);
    const int lo = -2147483647 - 1;
    // From seed 7 the full int range draws its lowest value.
    QCOMPARE(RandomInt(lo, 2147483647, 0, true, 20), lo);
    // The whole range keeps giving its lowest value, which is not zero: no hang, no failure.
    QList<TNumoraGeneratorNumberDef> defs{Def(lo, 2147483647), Def(lo, 2147483647)};
    TNumoraExpression e;
    // Two such operands sum to -4294967296, outside int, so the result is held as a TIntX and
    // printed without grouping.
    QVERIFY(GenerateExpression(defs, ttAddition, e));
    QCOMPARE(e.Expression, QStringLiteral("-2 147 483 648 - 2 147 483 648"));
    QCOMPARE(e.ValidResult.ToString(), QStringLiteral("-4294967296"));
    // The mixed kind also succeeds on the full range.
    QVERIFY(GenerateExpression(defs, ttAdditionSubtraction, e));
    // The largest value is the generator's failure mark.
    QVERIFY(!GenerateExpression({Def(2147483647, 2147483647)}, ttAddition, e));
    // One reversed range among the definitions makes the whole expression fail.
    QVERIFY(!GenerateExpression({Def(0, 0), Def(3, 1)}, ttAddition, e));
}

// Rows give the kind, the operand values, the shown text and the exact result. Addition folds a
// negative operand's sign into the operator, subtraction, multiplication and division put it in
// parentheses, and a negative first operand stays bare.
void TestEngine::expressions_data() {
    QTest::addColumn<TTestType>("kind");
    QTest::addColumn<QList<int>>("operands");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // Worked: 12 - 5 + 7 = 14.
    QTest::newRow("add") << ttAddition << QList<int>{12, -5, 7} << "12 - 5 + 7"
                         << "14";
    QTest::newRow("add negative second") << ttAddition << QList<int>{10, -100} << "10 - 100"
                                         << "-90";
    QTest::newRow("add negative first") << ttAddition << QList<int>{-7, 3} << "-7 + 3"
                                        << "-4";
    QTest::newRow("sub") << ttSubtraction << QList<int>{12, -5} << "12 - (-5)"
                         << "17";
    QTest::newRow("sub to zero") << ttSubtraction << QList<int>{-100, -100} << "-100 - (-100)"
                                 << "0";
    QTest::newRow("sub three") << ttSubtraction << QList<int>{50, 8, 2} << "50 - 8 - 2"
                               << "40";
    QTest::newRow("mul negatives") << ttMultiplication << QList<int>{-3, -4} << "-3 * (-4)"
                                   << "12";
    QTest::newRow("mul grouped") << ttMultiplication << QList<int>{1500, 2} << "1 500 * 2"
                                 << "3000";
    // 10^36 overflows 64 bits, so this row only passes through TIntX arithmetic.
    QTest::newRow("mul six millions")
        << ttMultiplication << QList<int>(6, 1000000)
        << "1 000 000 * 1 000 000 * 1 000 000 * 1 000 000 * 1 000 000 * 1 000 000"
        << "1" + QString(36, u'0');
    QTest::newRow("mul by zero") << ttMultiplication << QList<int>{0, 5} << "0 * 5"
                                 << "0";
    // A division is drawn as quotient and divisors; the dividend shown is their product.
    QTest::newRow("div") << ttDivision << QList<int>{7, 3} << "21 \u00F7 3"
                         << "7";
    QTest::newRow("div negative quotient") << ttDivision << QList<int>{-7, 3} << "-21 \u00F7 3"
                                           << "-7";
    QTest::newRow("div negative divisor") << ttDivision << QList<int>{7, -3} << "-21 \u00F7 (-3)"
                                          << "7";
    QTest::newRow("div both negative") << ttDivision << QList<int>{-7, -3} << "21 \u00F7 (-3)"
                                       << "-7";
    QTest::newRow("div zero quotient") << ttDivision << QList<int>{0, 5} << "0 \u00F7 5"
                                       << "0";
    // Worked: the dividend 12 * 5 * (-2) = -120, then -120 / 5 = -24 and -24 / (-2) = 12.
    QTest::newRow("div three") << ttDivision << QList<int>{12, 5, -2} << "-120 \u00F7 5 \u00F7 (-2)"
                               << "12";
    QTest::newRow("div grouped") << ttDivision << QList<int>{1500, 2} << "3 000 \u00F7 2"
                                 << "1500";
    // The dividend (10^7)^6 = 10^42 prints as 1 followed by 14 groups of " 000".
    QTest::newRow("div six of ten million")
        << ttDivision << QList<int>(6, 10000000)
        << QStringLiteral("1") + QStringLiteral(" 000").repeated(14) +
               QStringLiteral(" \u00F7 10 000 000").repeated(5)
        << "10000000";
}

void TestEngine::expressions() {
    QFETCH(TTestType, kind);
    QFETCH(QList<int>, operands);
    QFETCH(QString, text);
    QFETCH(QString, value);
    // Single-value ranges make generation fixed, so no seed is needed.
    const TNumoraExpression e = Build(kind, operands);
    QCOMPARE(e.Expression, text);
    // ValidResult prints as plain digits with no separators, unlike the expression text.
    QCOMPARE(e.ValidResult.ToString(), value);
}

void TestEngine::mixedKindDrawsOperatorPerOperand() {
    // The mixed kind draws one operator per operand, the first included; one-value ranges
    // draw nothing, so the operators come straight from the random source.
    const QList<int> operands{8, -3, -4, 10};
    // For each seed the operators are first predicted by replaying the same draws the generator
    // makes, then the generator runs again from that seed.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        RandomSeed(seed);
        QList<bool> plus;
        for (int i = 0; i < operands.size(); ++i)
            plus.append(RandomInt(1, 2, -1, false, 20) == 1);
        // Reseeding rewinds the source, so Build sees the draws that were just predicted.
        RandomSeed(seed);
        const TNumoraExpression e = Build(ttAdditionSubtraction, operands);
        QString text = QStringLiteral("8");
        long long v = 8;
        for (int i = 1; i < operands.size(); ++i) {
            const int n = operands[i];
            if (plus[i])
                text += n >= 0 ? QStringLiteral(" + %1").arg(n) : QStringLiteral(" - %1").arg(-n);
            else
                text += n >= 0 ? QStringLiteral(" - %1").arg(n) : QStringLiteral(" - (%1)").arg(n);
            // The expected value follows each operator applied to the signed operand, with a
            // 64-bit accumulator.
            v += plus[i] ? n : -n;
        }
        QCOMPARE(e.Expression, text);
        QCOMPARE(e.ValidResult.ToString(), QString::number(v));
        // This runs only when a seed yields that operator pattern. Worked: 8 - (-3) - 4 + 10 = 8 +
        // 3 - 4 + 10 = 17.
        if (!plus[0] && !plus[1] && plus[2] && plus[3]) {
            QCOMPARE(e.Expression, QStringLiteral("8 - (-3) - 4 + 10"));
            QCOMPARE(e.ValidResult.ToString(), QStringLiteral("17"));
        }
    }
}

void TestEngine::generateStatus() {
    {
        TNumoraGenerator g(ttAddition);
        // A new generator reports gsNone until Generate runs.
        QCOMPARE(g.Status(), gsNone);
        g.AddNumberDef(Def(5, 1));
        g.AddNumberDef(Def(1, 2));
        g.SetExpressionCount(10);
        TNumoraTest test;
        // The reversed range 5..1 fails the first expression, so nothing is added.
        g.Generate(test);
        QCOMPARE(g.Status(), gsFailure);
        QCOMPARE(test.Count(), 0);
    }
    {
        // The largest 32-bit value is the failure mark: with the range 2147483646 ..
        // 2147483647 each expression fails on one draw in two. Find a seed whose first
        // expression succeeds and whose second fails.
        std::uint32_t seed = 0;
        // Replays the generator's single draw per expression on the shared source to find a seed
        // giving the value 2147483646 first and then 2147483647.
        for (;; ++seed) {
            RandomSeed(seed);
            if (RandomInt(2147483646, 2147483647, 0, false, 20) == 2147483646 &&
                RandomInt(2147483646, 2147483647, 0, false, 20) == 2147483647)
                break;
        }
        RandomSeed(seed);
        TNumoraGenerator g(ttAddition);
        g.AddNumberDef(Def(2147483646, 2147483647));
        g.SetExpressionCount(3);
        TNumoraTest test;
        // No own seed is set, so the generator draws from the shared source seeded above.
        g.Generate(test);
        QCOMPARE(g.Status(), gsFailure);
        // The first expression is kept and generation stops at the failing second one, with the
        // third never tried.
        QCOMPARE(test.Count(), 1);
    }
    {
        TNumoraGenerator g(ttAddition);
        g.AddNumberDef(Def(0, 0));
        g.AddNumberDef(Def(0, 5));
        // A count of zero succeeds and adds nothing.
        g.SetExpressionCount(0);
        TNumoraTest test;
        g.Generate(test);
        QCOMPARE(g.Status(), gsSuccess);
        QCOMPARE(test.Count(), 0);
        g.SetExpressionCount(50);
        // A blank record put in by hand shows that Generate keeps what the test already holds.
        test.Add(TNumoraExpression{});
        g.Generate(test); // appends, does not clear
        QCOMPARE(g.Status(), gsSuccess);
        QCOMPARE(test.Count(), 51);
        // Starts at 1 to skip the blank record; the fixed first operand 0 and a non-negative
        // second give every text the "0 + " start.
        for (int i = 1; i < test.Count(); ++i)
            QVERIFY(test.Expressions(i).Expression.startsWith(QStringLiteral("0 + ")));
    }
}

void TestEngine::seedReproducesTest() {
    // Reseeding the shared source inside the lambda makes each call start from the same state.
    auto make = [](std::uint32_t seed) {
        RandomSeed(seed);
        TNumoraGenerator g(ttAdditionSubtraction);
        for (int i = 0; i < 4; ++i)
            g.AddNumberDef(Def(-10000000, 10000000));
        g.SetExpressionCount(30);
        TNumoraTest test;
        g.Generate(test);
        QStringList texts;
        for (int i = 0; i < test.Count(); ++i)
            texts << test.Expressions(i).Expression + u'=' +
                         test.Expressions(i).ValidResult.ToString();
        return texts;
    };
    const QStringList a = make(2024);
    QCOMPARE(a.size(), 30);
    QCOMPARE(make(2024), a);
    // A neighbouring seed gives a different test.
    QVERIFY(make(2025) != a);
}

void TestEngine::divisionExpressionText() {
    // The dividend as shown, grouped, then each divisor after the division sign.
    const TNumoraExpression e = Build(ttDivision, {-4, 25, 10});
    QCOMPARE(e.Expression, QStringLiteral("-1 000 \u00F7 25 \u00F7 10"));
}

void TestEngine::divisionNeverByZero() {
    TNumoraExpression e;
    // A divisor range of only 0 cannot give a divisor: the expression, and the test, fail.
    QVERIFY(!GenerateExpression({Def(1, 9), Def(0, 0)}, ttDivision, e));
    QVERIFY(!GenerateExpression({Def(1, 9), Def(2, 3), Def(0, 0)}, ttDivision, e));
    TNumoraGenerator g(ttDivision);
    // The generator fails on its first expression, so the test stays empty.
    g.AddNumberDef(Def(-5, 5));
    g.AddNumberDef(Def(0, 0));
    g.SetExpressionCount(3);
    TNumoraTest test;
    g.Generate(test);
    QCOMPARE(g.Status(), gsFailure);
    QCOMPARE(test.Count(), 0);
    // A quotient of 0 is fine: 0 divided by anything else is 0.
    QVERIFY(GenerateExpression({Def(0, 0), Def(3, 3)}, ttDivision, e));
    QCOMPARE(e.Expression, QStringLiteral("0 \u00F7 3"));
    // Ranges around 0 draw divisors that are never 0; the ranges -1 .. 1 leave only -1 and 1.
    RandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        // Checks both forms a zero divisor could take: a bare "÷ 0" or a parenthesised "(0)".
        QVERIFY(GenerateExpression({Def(-3, 3), Def(-1, 1), Def(-1, 1)}, ttDivision, e));
        QVERIFY2(!e.Expression.contains(QStringLiteral("\u00F7 0")) &&
                     !e.Expression.contains(QStringLiteral("(0)")),
                 qPrintable(e.Expression));
    }
}

void TestEngine::divisionIsExact_data() {
    // Flat list read two at a time as one range per operand, quotient range first.
    QTest::addColumn<QList<int>>("ranges"); // min, max pairs
    QTest::newRow("2, positive") << QList<int>{1, 99, 1, 99};
    QTest::newRow("2, negative") << QList<int>{-99, -1, -99, -1};
    QTest::newRow("3, mixed") << QList<int>{-50, 50, -9, 9, -9, 9};
    QTest::newRow("4, mixed") << QList<int>{-1000, 1000, -20, 20, 2, 5, -7, -2};
    QTest::newRow("5, extremes") << QList<int>{-10000000, 10000000, -10000000, 10000000,
                                               -10000000, 10000000, -10000000, 10000000,
                                               -10000000, 10000000};
    QTest::newRow("6, extremes") << QList<int>{-10000000, 10000000, -10000000, 10000000,
                                               -10000000, 10000000, -10000000, 10000000,
                                               -10000000, 10000000, -10000000, 10000000};
}

void TestEngine::divisionIsExact() {
    // The dividend is the result times every divisor, so taken from the left every step
    // divides exactly and the last one gives the result.
    QFETCH(QList<int>, ranges);
    QList<TNumoraGeneratorNumberDef> defs;
    // A trailing unpaired value would be ignored.
    for (int i = 0; i + 1 < ranges.size(); i += 2)
        defs.append(Def(ranges[i], ranges[i + 1]));
    RandomSeed(11);
    for (int n = 0; n < 300; ++n) {
        TNumoraExpression e;
        QVERIFY(GenerateExpression(defs, ttDivision, e));
        // Splitting on the spaced division sign gives the dividend followed by one part per
        // divisor.
        QStringList parts = e.Expression.split(QStringLiteral(" \u00F7 "));
        QCOMPARE(parts.size(), defs.size());
        auto value = [](QString t) {
            // Strips the grouping spaces and the parentheses around negative divisors so the part
            // parses as a plain number.
            t.remove(u' ').remove(u'(').remove(u')');
            return t;
        };
        const QString dividend = value(parts.takeFirst());
        // Rebuilding the dividend as result times each divisor, in TIntX, avoids overflow with six
        // ten-million operands.
        TIntX product = e.ValidResult;
        for (const QString& part : parts) {
            TIntX d;
            QVERIFY(TIntX::TryParseDecimal(value(part), d));
            QVERIFY2(d != TIntX(0), qPrintable(e.Expression));
            product = product * d;
        }
        // The rebuilt product and the shown dividend agree digit for digit.
        QCOMPARE(product.ToString(), dividend);
    }
}

void TestEngine::resultsAgreeWithExactEvaluation() {
    // Python's exact fractions evaluate every text as written: the results must agree, and a
    // division that was not exact at some step, or by zero, would show.
    const QList<TNumoraGeneratorNumberDef> sixMixed{
        Def(-10000000, 10000000), Def(-10000000, 10000000), Def(-999, 999), Def(-9, 9),
        Def(-10000000, -1),       Def(1, 10000000)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expressions.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    RandomSeed(2026);
    int lines = 0;
    // For each kind and each operand count from 2 to 6, 200 expressions are written as lines of
    // text, a tab and the result.
    for (const TTestKind& k : TestKinds) {
        for (int operands = 2; operands <= 6; ++operands) {
            // Takes the first operands ranges, so the operand count equals that number.
            const QList<TNumoraGeneratorNumberDef> defs = sixMixed.first(operands);
            for (int n = 0; n < 200; ++n) {
                TNumoraExpression e;
                QVERIFY(GenerateExpression(defs, k.Kind, e));
                // Written as UTF-8 because the division sign is not ASCII.
                file.write((e.Expression + u'\t' + e.ValidResult.ToString() + u'\n').toUtf8());
                ++lines;
            }
        }
    }
    // Fixed divisions with the largest dividends and every sign.
    for (const QList<int>& operands :
         {QList<int>(6, 10000000), QList<int>(6, -10000000), QList<int>{-10000000, 10000000},
          QList<int>{10000000, -1, -1, -1, -1, -10000000}}) {
        const TNumoraExpression e = Build(ttDivision, operands);
        file.write((e.Expression + u'\t' + e.ValidResult.ToString() + u'\n').toUtf8());
        ++lines;
    }
    file.close();
    // The count assumes five entries in TestKinds: 5 kinds × 5 operand counts × 200, plus the 4
    // fixed divisions.
    QCOMPARE(lines, 5 * 5 * 200 + 4);
    QProcess python;
    // The script path comes from the EVAL_EXPRESSIONS macro, and the file path is its only
    // argument.
    python.start(QStringLiteral("python3"), {QStringLiteral(EVAL_EXPRESSIONS), path});
    QVERIFY(python.waitForFinished(60000));
    // A zero exit code means every line agreed; otherwise the script's output becomes the failure
    // message.
    QVERIFY2(
        python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
        QByteArray(python.readAllStandardOutput() + python.readAllStandardError()).constData());
}

void TestEngine::ownSeedIgnoresSharedSource() {
    // A seeded test gives the same expressions whatever was drawn before, leaves the shared
    // source as it was, and draws as the shared source would from the same seed.
    auto make = [](std::optional<std::uint32_t> seed, TTestType kind) {
        TNumoraGenerator g(kind);
        g.AddNumberDef(Def(-10000000, 10000000));
        g.AddNumberDef(Def(-9, 9));
        g.AddNumberDef(Def(2, 50));
        g.SetExpressionCount(25);
        // An empty optional makes the generator draw from the shared source.
        g.SetSeed(seed);
        TNumoraTest test;
        g.Generate(test);
        QStringList texts;
        for (int i = 0; i < test.Count(); ++i)
            texts << test.Expressions(i).Expression;
        return texts;
    };
    for (TTestType kind : {ttAdditionSubtraction, ttDivision}) {
        RandomSeed(1);
        const QStringList a = make(4242, kind);
        QCOMPARE(a.size(), 25);
        // The shared source is untouched by a run that has its own seed.
        QCOMPARE(RandomState(), std::uint32_t(1));
        RandomSeed(999);
        // Disturbing the shared source before a seeded run leaves its output unchanged.
        RandomDraw(10);
        QCOMPARE(make(4242, kind), a);
        QVERIFY(make(4243, kind) != a);
        // The shared source seeded with MixedSeed(4242) draws what own seed 4242 draws, so an own
        // seed goes through MixedSeed.
        RandomSeed(MixedSeed(4242));
        QCOMPARE(make(std::nullopt, kind), a);
        // Without an own seed, the run advanced the shared source.
        QVERIFY(RandomState() != MixedSeed(4242));
    }
}

void TestEngine::neighbouringSeedsStartApart() {
    auto firstOperands = [](std::uint32_t from, std::uint32_t to) {
        QList<int> firsts;
        for (std::uint32_t seed = from; seed <= to; ++seed) {
            TNumoraGenerator g(ttAddition);
            g.AddNumberDef(Def(1, 10));
            g.AddNumberDef(Def(1, 10));
            g.SetExpressionCount(1);
            g.SetSeed(seed);
            TNumoraTest test;
            g.Generate(test);
            // The text before the first space is the first operand, in 1..10 and so never grouped.
            firsts << test.Expressions(0).Expression.section(u' ', 0, 0).toInt();
        }
        return firsts;
    };
    // Unmixed, seeds 1, 2 and 3 all began with 1, and 1000 to 1029 climbed 4, 5, 5, 5, 6, ...
    const QList<int> small = firstOperands(1, 3);
    // Seeds 1, 2 and 3 give three different first operands.
    QVERIFY2(small[0] != small[1] && small[1] != small[2] && small[0] != small[2],
             qPrintable(QStringLiteral("%1 %2 %3").arg(small[0]).arg(small[1]).arg(small[2])));
    const QList<int> run = firstOperands(1000, 1029);
    int climbs = 0;
    // Counts steps that do not go down; 30 seeds give 29 steps, and at least 25 of them would mean
    // the run mostly climbs.
    for (qsizetype i = 1; i < run.size(); ++i)
        climbs += run[i] >= run[i - 1] ? 1 : 0;
    QVERIFY2(climbs < 25, qPrintable(QString::number(climbs)));
    // All ten values of 1..10 appear among the thirty seeds.
    QCOMPARE(QSet<int>(run.cbegin(), run.cend()).size(), 10);
}

void TestEngine::clearedAndCopiedRecords() {
    TNumoraExpression e = Build(ttAddition, {3, 4});
    e.UserResult = TIntX(9);
    e.TimeMs = 55;
    // Records copy by value: changes to the copy leave the original's text and result alone.
    TNumoraExpression copy = e;
    copy.Expression += QStringLiteral("x");
    copy.ValidResult = copy.ValidResult + TIntX(1);
    QCOMPARE(e.Expression, QStringLiteral("3 + 4"));
    QCOMPARE(e.ValidResult.ToString(), QStringLiteral("7"));
    e.Answered = true;
    // A copy also carries the answered flag.
    TNumoraExpression answered = e;
    QVERIFY(answered.Answered);
    // Clearing leaves the text empty, both results at 0, the time at 0, the flag unset and
    // FirstKeyMs at -1.
    ClearExpression(e);
    QVERIFY(!e.Answered);
    QVERIFY(e.Expression.isEmpty());
    QCOMPARE(e.TimeMs, 0);
    QVERIFY(e.ValidResult == e.UserResult);
    QCOMPARE(e.ValidResult.ToString(), QStringLiteral("0"));
    QCOMPARE(e.FirstKeyMs, -1);
}

void TestEngine::setUserResult() {
    TNumoraTest test;
    test.Add(Build(ttAddition, {1, 2}));
    test.Add(Build(ttAddition, {3, 4}));
    // The arguments are the index, the answer and the time in ms.
    test.SetUserResult(1, TIntX(5), 100);
    // A second answer overwrites both the value and the time.
    test.SetUserResult(1, TIntX(7), 250); // only the second answer stays
    QCOMPARE(test.Expressions(1).UserResult.ToString(), QStringLiteral("7"));
    QCOMPARE(test.Expressions(1).TimeMs, 250);
    // Answering does not touch the text.
    QCOMPARE(test.Expressions(1).Expression, QStringLiteral("3 + 4"));
    QCOMPARE(test.Expressions(0).TimeMs, 0);
    QVERIFY(test.Expressions(1).Answered);
    QVERIFY(!test.Expressions(0).Answered);
    // Indexes outside 0..Count-1, either side, throw EListError, for reads as well as writes.
    QVERIFY_THROWS_EXCEPTION(EListError, test.SetUserResult(2, TIntX(1), 1));
    QVERIFY_THROWS_EXCEPTION(EListError, test.SetUserResult(-1, TIntX(1), 1));
    QVERIFY_THROWS_EXCEPTION(EListError, test.Expressions(2));
    // The failed calls added nothing.
    QCOMPARE(test.Count(), 2);
    // An unanswered record holds 0 as its answer.
    QCOMPARE(test.Expressions(0).UserResult.ToString(), QStringLiteral("0"));
    test.Clear();
    QCOMPARE(test.Count(), 0);
}

void TestEngine::scoring() {
    // The C locale pins the decimal point for FormatPercent; the default is reset at the end so
    // later tests do not inherit German.
    QLocale::setDefault(QLocale::c());
    TNumoraTest test;
    QCOMPARE(test.CorrectCount(), 0);
    // No expressions gives 0 rather than a division by zero.
    QCOMPARE(PercentOf(0, 0), 0.0);
    test.Add(Build(ttAddition, {1, 2}));
    test.Add(Build(ttAddition, {2, 2}));
    test.Add(Build(ttSubtraction, {2, 2})); // never answered: not right, valid result 0 or not
    // Expression 1 (2 + 2 answered 5) is wrong and expression 2 is unanswered, so a count of 1
    // requires this parse to give 3.
    test.SetUserResult(0, TIntX::Parse(u"$3"), 10);
    test.SetUserResult(1, TIntX(5), 10);
    QCOMPARE(test.CorrectCount(), 1);
    QCOMPARE(TNumoraTest::Verdict(test.Expressions(2)), TNumoraVerdict::NotAnswered);
    // One decimal, rounded: 2/3 = 66.666… gives "66.7%".
    QCOMPARE(FormatPercent(float(PercentOf(2, 3))), QStringLiteral("66.7%"));
    QCOMPARE(FormatPercent(float(PercentOf(1, 3))), QStringLiteral("33.3%"));
    QCOMPARE(FormatPercent(float(PercentOf(3, 3))), QStringLiteral("100.0%"));
    // Worked: 0 - 1000 = -1000, grouped as "-1 000".
    QCOMPARE(ValidResultStr(Build(ttSubtraction, {0, 1000})), QStringLiteral("-1 000"));
    QLocale::setDefault(QLocale(QLocale::German));
    // The German locale switches the decimal mark to a comma.
    QCOMPARE(FormatPercent(float(PercentOf(2, 3))), QStringLiteral("66,7%"));
    QLocale::setDefault(QLocale::c());
}

void TestEngine::score_data() {
    // Every expression is 2 - 2, whose value is 0, the value an unanswered one holds too.
    // answers: one entry per expression, the answer or -1 for none.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("counts"); // right, wrong, not answered
    QTest::addColumn<QStringList>("shares");
    QTest::addColumn<bool>("allRight");
    // With no expressions all shares are 0.0% and AllRight still holds.
    QTest::newRow("empty") << QList<int>{} << QList<int>{0, 0, 0}
                           << QStringList{"0.0%", "0.0%", "0.0%"} << true;
    QTest::newRow("stopped before any answer")
        << QList<int>{-1, -1, -1, -1, -1, -1} << QList<int>{0, 0, 6}
        << QStringList{"0.0%", "0.0%", "100.0%"} << false;
    QTest::newRow("a typed 0 is an answer") << QList<int>{0, -1} << QList<int>{1, 0, 1}
                                            << QStringList{"50.0%", "0.0%", "50.0%"} << false;
    QTest::newRow("one of each") << QList<int>{0, 7, -1} << QList<int>{1, 1, 1}
                                 << QStringList{"33.3%", "33.3%", "33.3%"} << false;
    QTest::newRow("all answered right") << QList<int>{0, 0, 0} << QList<int>{3, 0, 0}
                                        << QStringList{"100.0%", "0.0%", "0.0%"} << true;
    QTest::newRow("all answered, one wrong") << QList<int>{0, 0, 0, 1} << QList<int>{3, 1, 0}
                                             << QStringList{"75.0%", "25.0%", "0.0%"} << false;
}

void TestEngine::score() {
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, counts);
    QFETCH(QStringList, shares);
    QFETCH(bool, allRight);
    QLocale::setDefault(QLocale::c());
    TNumoraTest test;
    std::int64_t recorded = 0;
    for (int i = 0; i < answers.size(); ++i) {
        test.Add(Build(ttSubtraction, {2, 2}));
        if (answers[i] >= 0) {
            // Answered expression i is given a time of 100 * (i + 1) ms; recorded sums only those,
            // e.g. 100 + 200 = 300 for "one of each".
            test.SetUserResult(i, TIntX(answers[i]), 100 * (i + 1));
            recorded += 100 * (i + 1);
        }
    }
    const TNumoraScore s = test.Score();
    QCOMPARE(s.Count, answers.size());
    QCOMPARE(QList<int>({s.Right, s.Wrong, s.NotAnswered}), counts);
    QCOMPARE(QStringList({FormatPercent(s.RightShare), FormatPercent(s.WrongShare),
                          FormatPercent(s.NotAnsweredShare)}),
             shares);
    // The three shares add up to 100 only when there are expressions.
    if (s.Count > 0)
        QVERIFY(qAbs(s.RightShare + s.WrongShare + s.NotAnsweredShare - 100.0f) < 0.001f);
    QCOMPARE(s.AllRight(), allRight);
    QCOMPARE(s.TotalMs, recorded);
    // CorrectCount and the score's right count agree.
    QCOMPARE(test.CorrectCount(), counts[0]);
}

void TestEngine::unansweredStrings() {
    TNumoraTest test;
    test.Add(Build(ttSubtraction, {2, 2}));
    test.Add(Build(ttSubtraction, {2, 2}));
    test.SetUserResult(1, TIntX(0), 5);
    // An unanswered 0 and a typed 0 do not look alike.
    QCOMPARE(UserResultStr(test.Expressions(0)), QString());
    QCOMPARE(UserResultStr(test.Expressions(1)), QStringLiteral("0"));
    // The valid result shows even when unanswered.
    QCOMPARE(ValidResultStr(test.Expressions(0)), QStringLiteral("0"));
}

// Builds a QCoreApplication main without any GUI; the moc include that follows supplies the
// Q_OBJECT code for this class.
QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
