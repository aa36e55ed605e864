// The practice history seen from the window: the writer's answers about the tests shown, the
// Progress page, the exports and F7's practice of the weak facts.
#include "FormMain.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "History.h"
#include "HistoryReader.h"
#include "HistorySession.h"
#include "KindTexts.h"
#include "Learners.h"
#include "Looks.h"
#include "Mastery.h"
#include "ProgressPage.h"
#include "ResultsView.h"
#include "SettingsPage.h"
#include "SvgIcon.h"
#include "TestPage.h"
#include "TestRun.h"
#include "TextScale.h"
#include "ZQAction.h"
#include "ZQNxPageControl.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLayout>
#include <QTimer>
#include <QUrl>
#include <QWindow>

using namespace Qt::StringLiterals;

std::function<void(QString)> TFormMain::ExportFailure(QLatin1StringView key,
                                                      const QString& fileName) {
    // An export that failed is told with the file and the reason; one that worked says nothing.
    return [this, key, fileName](const QString& error) {
        if (!error.isEmpty())
            Dialogs().ErrorBox(this, RegisteredText(key, {fileName, error}), AppParams.AppName);
    };
}

THistorySession& TFormMain::History() {
    return *FHistory;
}

bool TFormMain::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    // The window has just drawn a frame: only now is the file opened, in the background, and
    // the results table made, so that the first results show at once.
    // An update before the window is exposed draws nothing, so it does not count.
    if (event->type() == QEvent::UpdateRequest && !FHistoryOpenQueued && !FClosed &&
        windowHandle() && windowHandle()->isExposed()) {
        FHistoryOpenQueued = true;
        QTimer::singleShot(0, this, [this] {
            if (FClosed)
                return;
            FHistory->Open();
            ShowLearners();
            ReadLearners();
            FResultsView->Prepare();
            if (QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/numora.svg")));
        });
    }
    return result;
}

void TFormMain::ChooseLearner(const QString& typed) {
    // Leaving the box as the window closes.
    if (FClosed)
        return;
    const std::optional<QString> name = LearnerName(typed);
    if (!name && !typed.trimmed().isEmpty())
        Dialogs().Beep();
    // The test under way, or the weak facts F7 is reading, are the current learner's.
    if (!name || TestRunning() || FPractiseReading) {
        ShowLearners();
        return;
    }
    // The login's own name is the default learner, whose file is the history of old.
    const QString learner = *name == DefaultLearner() ? QString() : *name;
    if (learner != FHistory->Learner()) {
        FHistory->SetLearner(learner);
        FSettings.Learner = learner;
        if (FProgressPage)
            FProgressPage->SetHistory(&FHistory->Reader(), &FHistory->Writer());
        // Kept at once: the next start is the new learner's, whatever happens meanwhile.
        if (!FKeepSettingsFile)
            SaveTestToFile(AppParams.IniFile, FSettingsPage->SelectedKind(), true);
        ReadLearners();
    }
    ShowLearners();
}

void TFormMain::ShowLearners() {
    QStringList learners = FKnownLearners;
    // Until the others are read, the login's own learner, once the first frame is drawn.
    if (learners.isEmpty() && FHistoryOpenQueued)
        learners.append(DefaultLearner());
    const QString current = FHistory->LearnerName();
    // A new learner's file is made at the first test.
    if (!learners.contains(current))
        learners.append(current);
    FSettingsPage->ShowLearners(learners, current);
}

void TFormMain::ReadLearners() {
    // Only the newest read counts: an older one may come back after it.
    const quint64 read = ++FLearnersRead;
    FHistory->ReadLearners(this, [this, read](QStringList learners) {
        if (read != FLearnersRead)
            return;
        FKnownLearners = std::move(learners);
        ShowLearners();
    });
}

void TFormMain::HistoryStored(bool current, const THistoryNewBests& bests) {
    if (FProgressPage)
        FProgressPage->Reload();
    // Only over the results it belongs to.
    if (current && !TestRunning() && FTestPage->ResultsShown() && bests.Any())
        FResultsView->ShowNewBests(bests);
}

void TFormMain::HistoryNotice(const THistoryNotice& notice) {
    // A box in the middle of a test would take the Enter meant for an answer and its time
    // would count in the answer: it waits for the end of the test.
    if (TestRunning()) {
        FDeferredNotices.append(notice);
        return;
    }
    if (notice.Kind == THistoryNotice::nkMovedAside)
        FHistory->ReopenReader();
    const QString text = THistorySession::NoticeText(notice);
    if (text.isEmpty())
        return;
    if (notice.Kind == THistoryNotice::nkStoredLater)
        Dialogs().MessageDlg(this, text, AppParams.AppName);
    else
        Dialogs().ErrorBox(this, text, AppParams.AppName);
}

void TFormMain::ShowProgressPage() {
    if (!FProgressPage) {
        FProgressPage = new TProgressPage(sheetProgress);
        FProgressPage->setObjectName(u"pgProgress"_s);
        FProgressPage->ApplyLooks(LookOf(FSettings.HighContrast).Progress);
        PageContentLayout(sheetProgress)->addWidget(FProgressPage);
        FProgressPage->SetMasteryActions(actPractiseWeakFacts, actExportMastery);
        FProgressPage->SetMasterySetup(FSettingsPage->MasterySetup(), FHistory->FluencyMs());
        FProgressPage->SetHistory(&FHistory->Reader(), &FHistory->Writer());
        FProgressPage->SetSendWaiting(FHistory->SendWaiting(), FHistory->SendFailure());
        FProgressPage->show();
        if (FShownTextScale != kTextScaleNormal)
            ApplyTextScale();
    }
    FProgressPage->SetMasterySetup(FSettingsPage->MasterySetup(), FHistory->FluencyMs());
    // Tests the writer has not finished yet come with its `stored`, which reads the page again.
    FProgressPage->Reload();
}

void TFormMain::actExportHistoryExecute() {
    const QString fileName = Dialogs().SaveFileName(
        this, GetLangString(u"CsvFilter"_s, u"CSV files (*.csv)"_s), u"csv"_s);
    if (fileName.isEmpty())
        return;
    FHistory->ExportCsv(this, fileName, ExportFailure("HistoryExportFailed"_L1, fileName));
}

void TFormMain::actOpenReportExecute() {
    const QString file = FResultsView->ReportFile();
    const QString report = file.isEmpty() ? QFileInfo(u"LastTest.html"_s).absoluteFilePath() : file;
    if (file.isEmpty() || !QFileInfo(report).isFile() ||
        !Dialogs().OpenUrl(QUrl::fromLocalFile(report)))
        Dialogs().ErrorBox(this, RegisteredText("ReportNotOpened"_L1, {report}), AppParams.AppName);
}

void TFormMain::actPractiseWeakFactsExecute() {
    if (TestRunning() || FPractiseReading)
        return;
    FSettingsPage->ConfirmTypedLearner();
    const std::optional<TMasterySetup> setup = FSettingsPage->MasterySetup();
    if (!setup) {
        Dialogs().MessageDlg(this, RegisteredText("MasteryNeedsTwoOperands"_L1),
                             AppParams.AppFullName);
        return;
    }
    TTestParams params = FSettingsPage->Params();
    // A chosen list, like a retry: a time limit would cut it short, and it retries no test.
    params.TimeLimit = 0;
    FPractiseReading = true;
    FHistory->ReadPractice(
        this, *setup, params.ExpressionCount(),
        [this, params](QList<TNumoraExpression> expressions) {
            FPractiseReading = false;
            // Another test began meanwhile: it keeps the window.
            if (TestRunning() || FClosed)
                return;
            FHistory->SetRetryOf(std::nullopt);
            if (expressions.isEmpty() || !FRun->CreateFrom(*params.Kind, params, expressions)) {
                Dialogs().MessageDlg(this, RegisteredText("MasteryNothingToPractise"_L1),
                                     AppParams.AppFullName);
                return;
            }
            SetTestTitle(*params.Kind);
            BeginTest();
        });
}

void TFormMain::actExportMasteryExecute() {
    const std::optional<TMasterySetup> setup = FSettingsPage->MasterySetup();
    if (!setup) {
        Dialogs().MessageDlg(this, RegisteredText("MasteryNeedsTwoOperands"_L1),
                             AppParams.AppFullName);
        return;
    }
    const QString fileName =
        Dialogs().SaveFileName(this, RegisteredText("HtmlFilter"_L1), u"html"_s);
    if (fileName.isEmpty())
        return;
    FHistory->ExportMastery(this, *setup, THistorySession::MasteryExportTexts(*setup), fileName,
                            ExportFailure("MasteryExportFailed"_L1, fileName));
}
