#include "HistoryCommand.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "History.h"
#include "LangMgrHelper.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

int ExportHistory(const QString& target, QTextStream& err) {
    const QString lead = QStringLiteral("numora: ");
    const auto failed = [&](const QString& reason) {
        err << lead << ConvertEscapes(RegisteredText("HistoryExportFailed"_L1), target, reason)
            << '\n';
        return 1;
    };
    THistory history(AppParams.HistoryFile);
    // An export only reads: a missing history is not made, a damaged one is told and left
    // where it is, an older or newer one is read as it is.
    if (history.OpenForReading() == THistoryState::Unavailable)
        return failed(AppParams.HistoryFile + QStringLiteral(": ") + history.LastError());
    QString error;
    if (history.ExportCsv(target, &error) < 0)
        return failed(error);
    return 0;
}
