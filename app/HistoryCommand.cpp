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
        err << lead
            << ConvertEscapes(GetLangString(QStringLiteral("HistoryExportFailed"),
                                            BuiltInText("HistoryExportFailed"_L1)),
                              target, reason)
            << '\n';
        return 1;
    };
    THistory history(AppParams.HistoryFile);
    QString notice;
    history.SetNoticeHandler([&](const THistoryNotice& n) {
        if (n.Kind == THistoryNotice::nkMovedAside)
            err << lead
                << ConvertEscapes(GetLangString(QStringLiteral("HistoryMovedAside"),
                                                BuiltInText("HistoryMovedAside"_L1)),
                                  n.File)
                << '\n';
        else if (n.Kind == THistoryNotice::nkNotStored)
            notice = n.File + QStringLiteral(": ") + n.Reason;
    });
    // A missing history is not made by an export; a newer one is read as it is.
    if (history.OpenExisting() == THistoryState::Unavailable)
        return failed(notice);
    QString error;
    if (history.ExportCsv(target, &error) < 0)
        return failed(error);
    return 0;
}
