#include "KindTexts.h"

#include "AppStrings.h"

namespace {
constexpr bool RowsInCodeOrder() {
    for (std::size_t i = 0; i < KindTexts.size(); ++i)
        if (KindTexts[i].Kind != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder());
} // namespace

const TKindTexts& KindTextsOf(TTestType kind) {
    return KindTexts.at(kind);
}

QString KindTitle(TTestType kind) {
    const TKindTexts& k = KindTextsOf(kind);
    return GetLangString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleFallback));
}
