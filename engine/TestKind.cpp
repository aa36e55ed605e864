/*
 * Looks up a kind's row in the kinds table, finds the kind a test-file word names, and gives the
 * sign written for an operator.
 */
#include "TestKind.h"

#include "AsciiCase.h"

const TTestKind& KindOf(TTestType kind) {
    return TestKinds.at(kind);
}

std::optional<TTestType> KindFromFileWord(QStringView word) {
    const QStringView w = word.trimmed();
    for (const TTestKind& k : TestKinds)
        if (SameTextAscii(w, QString::fromLatin1(k.FileWord)))
            return k.Kind;
    return std::nullopt;
}

QChar OperatorGlyph(char op) {
    return op == '/' ? QChar(0x00F7) : QChar::fromLatin1(op);
}
