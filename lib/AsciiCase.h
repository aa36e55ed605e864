#pragma once
// Case folding of the ASCII letters a to z only, the way the language files and the run-time
// property names are matched; other letters must match exactly.

#include <QString>
#include <QStringView>

inline char16_t UpperCaseAsciiChar(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

inline bool SameTextAscii(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (UpperCaseAsciiChar(a[i].unicode()) != UpperCaseAsciiChar(b[i].unicode()))
            return false;
    }
    return true;
}
