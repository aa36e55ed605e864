#include "HistoryCommand.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "History.h"
#include "LangMgrHelper.h"

#include <QTextStream>

namespace {
const QString kExportOption = QStringLiteral("--export-history");
} // namespace

std::optional<int> RunHistoryCommand(const QStringList& arguments, QTextStream& err) {
    if (arguments.isEmpty() || arguments.constFirst() != kExportOption)
        return std::nullopt;
    if (arguments.size() != 2 || arguments.at(1).isEmpty()) {
        err << "usage: numora " << kExportOption << " FILE.csv\n";
        return 2;
    }
    const QString target = arguments.at(1);
    const auto failed = [&](const QString& reason) {
        err << ConvertEscapes(GetLangString(QStringLiteral("HistoryExportFailed"),
                                            QStringLiteral("Could not export the practice history "
                                                           "to \"%s\": %s")),
                              target, reason)
            << '\n';
        return 1;
    };
    THistory history(AppParams.HistoryFile);
    QString notice;
    history.SetNoticeHandler([&](const THistoryNotice& n) {
        if (n.Kind == THistoryNotice::nkMovedAside)
            err << ConvertEscapes(GetLangString(QStringLiteral("HistoryMovedAside"),
                                                QStringLiteral("The practice history was damaged. "
                                                               "It was kept as \"%s\" and a new "
                                                               "one was started.")),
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
