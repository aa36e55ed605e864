// What the window tells assistive technology: the names of the controls whose captions do not
// name them, in the language in force, and the expression in words as it changes.
#include "AppStrings.h"
#include "FormMain.h"
#include "NxGrid.h"
#include "SpokenText.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQLabel.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"

#include <QTableWidget>

namespace {
QString Lang(const char* key, const char* english) {
    return GetLangString(QLatin1StringView(key), QString::fromUtf8(english));
}

// A label's text without its colon ("Number of expressions:", "Nombre d'expressions :").
QString WithoutColon(QString text) {
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(u' ') || text.endsWith(QChar(0x00A0)))
        text.chop(1);
    return text;
}
} // namespace

void TFormMain::SetAccessibleTexts() {
    edResult->setAccessibleName(Lang("AccAnswer", "Answer"));
    ngResult->SetTableAccessibleName(Lang("AccResults", "Results"));
    // The verdict column is not drawn, but its cells say in words what the colours show.
    ngResult->SetHeaderAccessibleText(colResultOK->Index(), Lang("AccVerdict", "Verdict"));
    const QString increase = Lang("AccIncrease", "Increase");
    const QString decrease = Lang("AccDecrease", "Decrease");
    auto nameBox = [&](TZQFlatIntegerSpinEdit* box, const QString& name) {
        box->setAccessibleName(name);
        box->SpinButton()->UpButton()->setAccessibleName(increase);
        box->SpinButton()->DownButton()->setAccessibleName(decrease);
    };
    const QString minimum = Lang("AccMinimum", "minimum");
    const QString maximum = Lang("AccMaximum", "maximum");
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const QString row = i < TTestParams::FixedRows ? (i == 0 ? lblNumber1 : lblNumber2)->text()
                                                       : chNumber[i]->Caption();
        nameBox(spedMin[i], row.trimmed() + QStringLiteral(", ") + minimum);
        nameBox(spedMax[i], row.trimmed() + QStringLiteral(", ") + maximum);
    }
    nameBox(spedCalculations, WithoutColon(lblExpressionCount->text()));
    // Named by its label, so that it has a name even while it lists no language.
    cbLang->setAccessibleName(WithoutColon(cbLang->BoundLabel()->text()));
    cbTimeLimit->setAccessibleName(WithoutColon(cbTimeLimit->BoundLabel()->text()));
    if (TestRunning())
        ShowExpressionText(FRun->Expression().Expression, true);
}

TSpokenWords TFormMain::SpokenWords() {
    return {Lang("SpokenPlus", "plus"), Lang("SpokenMinus", "minus"), Lang("SpokenTimes", "times"),
            Lang("SpokenDividedBy", "divided by")};
}

void TFormMain::ShowExpressionText(const QString& text, bool expression) {
    // The label's name changes once with each expression, which a screen reader announces;
    // the answer box, which has the focus, carries it as its description. Named before the
    // caption changes, an expression is never announced as drawn ("12 * (-5)").
    const QString spoken = expression ? SpokenExpression(text, SpokenWords()) : QString();
    if (expression)
        lblExpression->setAccessibleName(spoken);
    lblExpression->SetCaptionAndShadow(text);
    CenterExpressionLabel();
    if (!expression)
        lblExpression->setAccessibleName(QString());
    edResult->setAccessibleDescription(spoken);
}
