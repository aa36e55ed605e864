// Worksheets: the test the Settings page sets, or the test file loaded there with its seed, on
// paper with its answer key, printed through Qt's preview or saved as a PDF file.
#include "FormMain.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "SettingsPage.h"
#include "Worksheet.h"
#include "ZQAction.h"

#include <QLocale>
#include <QThread>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// An action's caption as a box's title: without its trailing dots or ellipsis and accelerator.
QString TitleOf(const TZQAction* action) {
    QString title = action->text();
    title.remove(u'&');
    while (title.endsWith(u'.') || title.endsWith(QChar(0x2026)))
        title.chop(1);
    return title.trimmed();
}
} // namespace

std::optional<TWorksheet> TFormMain::ChooseWorksheet(const TZQAction* action) {
    // A box in the middle of a test would take its keys and its time.
    if (TestRunning())
        return std::nullopt;
    // The same checks as before a test of the setup: the sheet asks what the test would.
    const QString wrong = FSettingsPage->WrongRowsText();
    if (!wrong.isEmpty()) {
        Dialogs().ErrorBox(this, wrong, RegisteredText("IncorrectTestSettings"_L1));
        return std::nullopt;
    }
    const std::optional<TTestType> kind = FSettingsPage->SelectedKind();
    if (!kind) {
        Dialogs().MessageDlg(this, RegisteredText("SelectTest"_L1), AppParams.AppFullName);
        return std::nullopt;
    }
    const TTestParams params = FSettingsPage->Params();
    if (!DivisorsPossible(*kind, params))
        return std::nullopt;
    TWorksheetChoice choice = FWorksheetChoice;
    if (!Dialogs().WorksheetChoice(this, TitleOf(action), params.Seed.has_value(), choice))
        return std::nullopt;
    FWorksheetChoice = choice;
    const std::optional<QList<TWorksheetSheet>> sheets =
        WorksheetSheets(*kind, params, choice.Copies);
    if (!sheets) {
        Dialogs().MessageDlg(this, RegisteredText("CannotCreateTest"_L1), AppParams.AppFullName);
        return std::nullopt;
    }
    return TWorksheet{WorksheetTexts(*kind, params), *sheets, choice.WithKey};
}

void TFormMain::actPrintWorksheetExecute() {
    const std::optional<TWorksheet> worksheet = ChooseWorksheet(actPrintWorksheet);
    if (!worksheet)
        return;
    // The paper of the user's region; the preview's page setup changes it.
    Dialogs().PrintPreview(
        this, WorksheetPageLayout(WorksheetPageSize(QLocale())),
        [&worksheet](QPagedPaintDevice& device) { PaintWorksheet(device, *worksheet); });
}

void TFormMain::actSaveWorksheetExecute() {
    const std::optional<TWorksheet> worksheet = ChooseWorksheet(actSaveWorksheet);
    if (!worksheet)
        return;
    const QString fileName =
        Dialogs().SaveFileName(this, RegisteredText("PdfFilter"_L1), QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return;
    // A hundred sheets take a good part of a second: drawn off the window's thread, one file at
    // a time.
    WaitForWorksheet();
    auto error = std::make_shared<std::optional<EFileError>>();
    QThread* writer = QThread::create(
        [worksheet = *worksheet, fileName, paper = WorksheetPageSize(QLocale()), error] {
            try {
                WriteWorksheetPdf(fileName, worksheet, paper);
            } catch (const EFileError& e) {
                *error = e;
            }
        });
    writer->setObjectName(u"tmWorksheetWriter"_s);
    writer->setParent(this);
    connect(writer, &QThread::finished, this, [this, writer, error] {
        writer->deleteLater();
        if (*error)
            WorksheetNotWritten(FileErrorText(**error));
    });
    FWorksheetWriter = writer;
    writer->start();
}

void TFormMain::WorksheetNotWritten(const QString& text) {
    // A box in the middle of a test would take the Enter meant for an answer.
    if (TestRunning()) {
        FDeferredWorksheetError = text;
        return;
    }
    Dialogs().ErrorBox(this, text, AppParams.AppName);
}

void TFormMain::WaitForWorksheet() {
    if (FWorksheetWriter)
        FWorksheetWriter->wait();
}
