/*
 * Builds fixed parameters whose rows each hold one value, so every expression is 3 + 4. Also names
 * a kind from kKinds, giving "none" for no kind or one not in the table.
 */
#include "EngineFixtures.h"

TTestParams SevenParams(int count, bool thirdRow) {
    TTestParams p;
    p.Count = count;
    p.Rows[0].Min = p.Rows[0].Max = 3;
    p.Rows[1].Min = p.Rows[1].Max = 4;
    if (thirdRow) {
        p.Rows[2].Active = true;
        p.Rows[2].Min = p.Rows[2].Max = 1;
    }
    return p;
}

QString KindWord(std::optional<TTestType> kind) {
    if (kind)
        for (const TKindRow& row : kKinds)
            if (row.Kind == *kind)
                return QLatin1StringView(row.Word);
    return QStringLiteral("none");
}
