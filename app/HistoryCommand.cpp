#include "HistoryCommand.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "History.h"
#include "LangMgrHelper.h"
#include "Learners.h"
#include "ProgramSettings.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

int ExportHistory(const QString& target, QTextStream& err) {
    const QString lead = QStringLiteral("numora: ");
    const auto failed = [&](const QString& reason) {
        err << lead << ConvertEscapes(RegisteredText("HistoryExportFailed"_L1), target, reason)
            << '\n';
        return 1;
    };
    // The learner's own, as the window would show it.
    const QString file = LearnerHistoryFile(AppParams.HistoryFile, ReadLearnerSetting());
    THistory history(file);
    // An export only reads: a missing history is not made, a damaged one is told and left
    // where it is, an older or newer one is read as it is.
    if (history.OpenForReading() == THistoryState::Unavailable)
        return failed(file + QStringLiteral(": ") + history.LastError());
    QString error;
    if (history.ExportCsv(target, &error) < 0)
        return failed(error);
    return 0;
}
