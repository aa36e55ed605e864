// The results grid, its colours, the summary line and the report file.
#include "AppParams.h"
#include "AppStrings.h"
#include "FormMain.h"
#include "NxGrid.h"
#include "TextFile.h"
#include "ZQHtmlLabel.h"

namespace {
const QColor kRightColor(0x9A, 0xCB, 0xAF);
const QColor kWrongColor(0xE7, 0xB3, 0xA9);
// Five blanks between the parts of the summary; plain blanks would collapse into one in HTML.
const QString kSummaryGap = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
} // namespace

void TFormMain::DisplayResult() {
    ngResult->ClearRows();
    htlblResult->setText(QString());
    if (AppParams.AutoSaveLastTest) {
        // The report is a convenience: a folder without write access simply leaves no file.
        try {
            SaveTextToFile(QStringLiteral("LastTest.html"), FCurrentTest->GetHtmlReport(),
                           QStringConverter::Utf8);
        } catch (...) {
        }
    }
    int right = 0;
    int wrong = 0;
    std::int64_t totalMs = 0;
    bool allRight = true;
    for (int i = 0; i < FCurrentTest->Count(); ++i) {
        const TNumoraExpression& e = FCurrentTest->Expressions(i);
        if (e.ValidResult != e.UserResult)
            allRight = false;
        const int row = ngResult->AddRow();
        const bool ok = e.UserResult == e.ValidResult;
        ngResult->SetCell(colResultNo->Index(), row, ngResult->RowCount());
        ngResult->SetCell(colResultExpression->Index(), row, e.Expression);
        ngResult->SetCell(colResultValidValue->Index(), row, ValidResultStr(e));
        ngResult->SetCell(colResultUserValue->Index(), row, UserResultStr(e));
        ngResult->SetCell(colResultTime->Index(), row, e.TimeMs);
        ngResult->SetCell(colResultOK->Index(), row, ok);
        totalMs += e.TimeMs;
        (ok ? right : wrong) += 1;
    }
    colResultTime->SetFooter(MsToTimeStr(totalMs, QStringLiteral(" "), QStringLiteral("m"),
                                         QString(), QStringLiteral("s")));
    const QString veryGood =
        GetLangString(QStringLiteral("VeryGood"), QStringLiteral("Very good!"));
    const QString good = GetLangString(QStringLiteral("Good"), QStringLiteral("Good:"));
    const QString wrongText = GetLangString(QStringLiteral("Wrong"), QStringLiteral("Wrong:"));
    const float rightShare = static_cast<float>(PercentOf(right, FCurrentTest->Count()));
    const float wrongShare = static_cast<float>(PercentOf(wrong, FCurrentTest->Count()));
    if (allRight) {
        htlblResult->SetColor(kRightColor);
        htlblResult->setText(QStringLiteral("<p align=\"center\"><font color=\"#2F7559\">") +
                             veryGood + QStringLiteral("</font></p>"));
        return;
    }
    htlblResult->SetColor(kWrongColor);
    htlblResult->setText(QStringLiteral("<p align=\"center\"><font color=\"#2F7559\">") + good +
                         u' ' + QString::number(right) + QStringLiteral(" (") +
                         FormatPercent(rightShare) + QStringLiteral(")</font>") + kSummaryGap +
                         QStringLiteral("<font color=\"#782C2C\">") + wrongText + u' ' +
                         QString::number(wrong) + QStringLiteral(" (") + FormatPercent(wrongShare) +
                         QStringLiteral(")</font></p>"));
}

void TFormMain::ngResultCellColoring(int col, int row, QColor& cellColor, QColor& gridColor,
                                     bool selected) {
    Q_UNUSED(col);
    Q_UNUSED(gridColor);
    if (selected)
        return;
    if (row >= 0 && row < ngResult->RowCount())
        cellColor = ngResult->Cell(colResultOK->Index(), row).toBool() ? kRightColor : kWrongColor;
}

// Draws the integer milliseconds of the time column as seconds.
void colResultTimeGetDrawText(QString& text) {
    bool ok = false;
    const int ms = text.toInt(&ok);
    if (ok)
        text = MsToSecStr(ms, 0, 3);
}

void SetGridFont(TNxGrid* grid, const QString& fontName, int size) {
    QFont f = grid->font();
    if (!fontName.isEmpty())
        f.setFamily(fontName);
    f.setPointSize(size);
    grid->SetGridFont(f);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        TNxColumn* c = grid->Columns(i);
        c->Font = f;
        c->HeaderObj()->Font = f;
    }
    grid->UpdateHeaders();
}
