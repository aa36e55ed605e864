// The results grid, its colours, the summary line and the report file.
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "FormMain.h"
#include "NxGrid.h"
#include "TextFile.h"
#include "ZQAction.h"
#include "ZQHtmlLabel.h"

#include <QFileInfo>
#include <QLocale>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
const QColor kRightColor(0x9A, 0xCB, 0xAF);
const QColor kWrongColor(0xE7, 0xB3, 0xA9);
// Neither right nor wrong: a plain grey beside the dark look's greys, as light as the other two.
const QColor kNotAnsweredColor(0xB4, 0xB4, 0xB4);
// Five blanks between the parts of the summary; plain blanks would collapse into one in HTML.
const QString kSummaryGap = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
} // namespace

void TFormMain::DisplayResult() {
    const TNumoraTest& test = FRun->Test();
    ngResult->ClearRows();
    htlblResult->setText(QString());
    FReportFile.clear();
    if (AppParams.AutoSaveLastTest) {
        // The path is taken now: a later change of the current folder must not make "Open
        // report" open another file.
        const QString report = QFileInfo(QStringLiteral("LastTest.html")).absoluteFilePath();
        QString error;
        if (SaveTextToFile(report, test.GetHtmlReport(), QStringConverter::Utf8, &error)) {
            FReportFile = report;
        } else if (!FReportFailureTold) {
            // The results stand without it; but an older report there is not this test's.
            FReportFailureTold = true;
            Dialogs().ErrorBox(this,
                               GetLangText(QStringLiteral("ReportNotWritten"),
                                           BuiltInText("ReportNotWritten"_L1), {report, error}),
                               AppParams.AppName);
        }
    }
    actOpenReport->setEnabled(!FReportFile.isEmpty());
    // The verdict that the row's colour shows, in words.
    QString verdictWords[3];
    verdictWords[int(TNumoraVerdict::Right)] =
        GetLangString(QStringLiteral("AccRight"), QStringLiteral("right"));
    verdictWords[int(TNumoraVerdict::Wrong)] =
        GetLangString(QStringLiteral("AccWrong"), QStringLiteral("wrong"));
    verdictWords[int(TNumoraVerdict::NotAnswered)] =
        GetLangString(QStringLiteral("AccNotAnswered"), QStringLiteral("not answered"));
    for (int i = 0; i < test.Count(); ++i) {
        const TNumoraExpression& e = test.Expressions(i);
        const int row = ngResult->AddRow();
        ngResult->SetCell(colResultNo->Index(), row, ngResult->RowCount());
        ngResult->SetCell(colResultExpression->Index(), row, e.Expression);
        ngResult->SetCell(colResultValidValue->Index(), row, ValidResultStr(e));
        ngResult->SetCell(colResultUserValue->Index(), row, UserResultStr(e));
        // An unanswered row has no time, and no verdict but the dash.
        ngResult->SetCell(colResultTime->Index(), row,
                          e.Answered ? QVariant(e.TimeMs) : QVariant());
        const TNumoraVerdict verdict = TNumoraTest::Verdict(e);
        ngResult->SetCell(colResultOK->Index(), row,
                          verdict == TNumoraVerdict::NotAnswered
                              ? QVariant(QStringLiteral("\u2013"))
                              : QVariant(verdict == TNumoraVerdict::Right));
        ngResult->SetRowDescription(row, verdictWords[int(verdict)]);
        ngResult->SetCellAccessibleText(colResultOK->Index(), row, verdictWords[int(verdict)]);
    }
    const TNumoraScore score = test.Score();
    colResultTime->SetFooter(MsToTimeStr(score.TotalMs, QStringLiteral(" "), QStringLiteral("m"),
                                         QString(), QStringLiteral("s")));
    const QString veryGood =
        GetLangString(QStringLiteral("VeryGood"), QStringLiteral("Very good!"));
    const QString good = GetLangString(QStringLiteral("Good"), QStringLiteral("Good:"));
    const QString wrongText = GetLangString(QStringLiteral("Wrong"), QStringLiteral("Wrong:"));
    // A timed test is measured by its pace.
    QString perMinute;
    if (score.RightPerMinute)
        perMinute = kSummaryGap + QStringLiteral("<font color=\"#1F1F1F\">") +
                    GetLangString(QStringLiteral("RightPerMinute"),
                                  QStringLiteral("Right answers per minute:")) +
                    u' ' + QLocale().toString(*score.RightPerMinute, 'f', 1) +
                    QStringLiteral("</font>");
    if (score.AllRight()) {
        htlblResult->SetColor(kRightColor);
        htlblResult->setText(QStringLiteral("<p align=\"center\"><font color=\"#2F7559\">") +
                             veryGood + QStringLiteral("</font>") + perMinute +
                             QStringLiteral("</p>"));
        return;
    }
    auto part = [](const char* color, const QString& label, int n, float share) -> QString {
        return QStringLiteral("<font color=\"") + QLatin1StringView(color) + QStringLiteral("\">") +
               label + u' ' + QString::number(n) + QStringLiteral(" (") + FormatPercent(share) +
               QStringLiteral(")</font>");
    };
    QString summary = QStringLiteral("<p align=\"center\">") +
                      part("#2F7559", good, score.Right, score.RightShare) + kSummaryGap +
                      part("#782C2C", wrongText, score.Wrong, score.WrongShare);
    if (score.NotAnswered > 0)
        summary += kSummaryGap + part("#4A4A4A",
                                      GetLangString(QStringLiteral("NotAnswered"),
                                                    QStringLiteral("Not answered:")),
                                      score.NotAnswered, score.NotAnsweredShare);
    htlblResult->SetColor(kWrongColor);
    htlblResult->setText(summary + perMinute + QStringLiteral("</p>"));
}

void TFormMain::FocusResults() {
    QTableWidget* table = ngResult->Table();
    // The current cell only: a selected row would hide its verdict colour.
    if (table->rowCount() > 0)
        table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    table->setFocus();
}

void TFormMain::ngResultCellColoring(int col, int row, QColor& cellColor, QColor& gridColor,
                                     bool selected) {
    Q_UNUSED(col);
    Q_UNUSED(gridColor);
    if (selected)
        return;
    if (row < 0 || row >= ngResult->RowCount())
        return;
    const QVariant ok = ngResult->Cell(colResultOK->Index(), row);
    if (ok.typeId() != QMetaType::Bool)
        cellColor = kNotAnsweredColor;
    else
        cellColor = ok.toBool() ? kRightColor : kWrongColor;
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
