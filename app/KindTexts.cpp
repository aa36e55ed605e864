/*
 * Looks up a kind's row of the text table, and its caption in the language in force.
 */
#include "KindTexts.h"

#include "AppStrings.h"

const TKindTexts& KindTextsOf(TTestType kind) {
    return KindTexts.at(kind);
}

QString KindTitle(TTestType kind) {
    const TKindTexts& k = KindTextsOf(kind);
    return GetLangString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleFallback));
}
