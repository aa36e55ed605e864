// The practice history seen from the window: every test whose results are shown is handed to
// the writer, the Progress page reads the file on its own connection, and the results view
// offers the report and the export.
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "FormMain.h"
#include "History.h"
#include "HistoryOfRun.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "Mastery.h"
#include "NxGrid.h"
#include "ProgressPage.h"
#include "SvgIcon.h"
#include "ZQAction.h"
#include "ZQNxPageControl.h"
#include "ZqpPanel.h"
#include "ZqpPngButton.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

QString Text(QLatin1StringView key) {
    return GetLangString(key, BuiltInText(key));
}

// A failed write is told once while the program runs, whichever window or connection saw it.
bool gNotStoredReported = false;

} // namespace

THistoryWriter& TFormMain::HistoryWriter() {
    if (!FHistoryWriter) {
        FHistoryWriter = std::make_unique<THistoryWriter>(AppParams.HistoryFile);
        FHistoryWriter->SetFluencyMs(FFluencyMs);
        connect(FHistoryWriter.get(), &THistoryWriter::stored, this, &TFormMain::HistoryStored);
        connect(FHistoryWriter.get(), &THistoryWriter::notice, this, &TFormMain::HistoryNotice);
    }
    return *FHistoryWriter;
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
            HistoryWriter().Open();
            ngResult->Table();
            if (QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/numora.svg")));
        });
    }
    return result;
}

void TFormMain::BuildResultActions() {
    // A new best gets a line of its own across the results, above their buttons.
    lblNewBest = new QLabel(pnTestResult);
    lblNewBest->setObjectName(u"lblNewBest"_s);
    lblNewBest->setWordWrap(true);
    lblNewBest->setAlignment(Qt::AlignCenter);
    lblNewBest->setContentsMargins(8, 4, 8, 0);
    lblNewBest->setAutoFillBackground(true);
    lblNewBest->hide();
    pnResultActions = new TZqpSimplePanel(pnTestResult);
    pnResultActions->setObjectName(u"pnResultActions"_s);
    pnResultActions->setFixedHeight(40);
    auto* row = new QHBoxLayout(pnResultActions);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    btnOpenReport = new TZqpPngButton(pnResultActions);
    btnOpenReport->setObjectName(u"btnOpenReport"_s);
    btnOpenReport->SetAction(actOpenReport);
    btnRetryMistakes = new TZqpPngButton(pnResultActions);
    btnRetryMistakes->setObjectName(u"btnRetryMistakes"_s);
    btnRetryMistakes->SetAction(actRetryMistakes);
    btnExportHistory = new TZqpPngButton(pnResultActions);
    btnExportHistory->setObjectName(u"btnExportHistory"_s);
    btnExportHistory->SetAction(actExportHistory);
    row->addStretch(1);
    for (TZqpPngButton* b : {btnRetryMistakes, btnOpenReport, btnExportHistory}) {
        b->setMinimumWidth(150);
        b->setFixedHeight(30);
        row->addWidget(b);
    }
    auto* results = static_cast<QVBoxLayout*>(pnTestResult->layout());
    results->addWidget(lblNewBest);
    results->addWidget(pnResultActions);

    connect(pcMain, &TZQNxPageControl6::activeChange, this, [this](TZQNxTabSheet* page) {
        if (page == sheetProgress)
            Execute([this] { ShowProgressPage(); });
    });
}

void TFormMain::StoreShownTest(bool stopped) {
    lblNewBest->hide();
    ++FStoreTicket;
    const TTestRun& run = *FRun;
    const bool ofFile =
        FLoadedTestParams && *FLoadedTestParams == run.Params() && run.Params().Kind == run.Kind();
    const THistoryTest test =
        HistoryTestOf(run, stopped, ofFile ? std::optional(FLoadedTestFile) : std::nullopt);
    FShownTicket.reset();
    if (WorthStoring(test)) {
        HistoryWriter().Store(test, FStoreTicket, FRetryOfTicket);
        FShownTicket = FStoreTicket;
    }
}

void TFormMain::HistoryStored(quint64 ticket, qint64 id, const THistoryNewBests& bests) {
    if (id == 0)
        return;
    if (FProgressPage)
        FProgressPage->Reload();
    // Only over the results it belongs to.
    if (ticket != FStoreTicket || TestRunning() || !pnTestResult->isVisible() || !bests.Any())
        return;
    QStringList lines;
    if (bests.PerfectMedian)
        lines.append(Text("NewBestMedian"_L1));
    if (bests.Whole)
        lines.append(Text("NewBestWhole"_L1));
    if (bests.Accuracy)
        lines.append(Text("NewBestAccuracy"_L1));
    lblNewBest->setText(lines.join(u'\n'));
    lblNewBest->show();
}

void TFormMain::HistoryNotice(const THistoryNotice& notice) {
    // A box in the middle of a test would take the Enter meant for an answer and its time
    // would count in the answer: it waits for the end of the test.
    if (TestRunning()) {
        FDeferredNotices.append(notice);
        return;
    }
    // A new file was begun: the reader's connection still points at the one moved aside.
    if (notice.Kind == THistoryNotice::nkMovedAside && FHistoryReader)
        FHistoryReader->Reopen();
    QString text;
    switch (notice.Kind) {
    case THistoryNotice::nkMovedAside:
        text =
            GetLangText(u"HistoryMovedAside"_s, BuiltInText("HistoryMovedAside"_L1), {notice.File});
        break;
    case THistoryNotice::nkNewerVersion:
        text = GetLangText(u"HistoryNewerVersion"_s, BuiltInText("HistoryNewerVersion"_L1),
                           {notice.File});
        break;
    case THistoryNotice::nkNotStored:
        if (gNotStoredReported)
            return;
        gNotStoredReported = true;
        text = GetLangText(u"HistoryNotStored"_s, BuiltInText("HistoryNotStored"_L1),
                           {notice.File, notice.Reason});
        break;
    case THistoryNotice::nkWaiting:
        text = GetLangText(u"HistoryWaiting"_s, BuiltInText("HistoryWaiting"_L1),
                           {notice.File, notice.Reason});
        break;
    case THistoryNotice::nkStoredLater:
        Dialogs().MessageDlg(this, Text("HistoryStoredLater"_L1), AppParams.AppName);
        return;
    }
    Dialogs().ErrorBox(this, text, AppParams.AppName);
}

void TFormMain::ShowDeferredNotices() {
    const QList<THistoryNotice> notices = std::exchange(FDeferredNotices, {});
    for (const THistoryNotice& n : notices)
        HistoryNotice(n);
}

THistoryReader& TFormMain::HistoryReader() {
    if (!FHistoryReader) {
        THistoryWriter* writer = &HistoryWriter();
        writer->Open();
        FHistoryReader = std::make_unique<THistoryReader>(AppParams.HistoryFile);
        // Waited for on the reader's thread, never on the window's: the writer opens the file
        // first, so that a damaged one is moved aside once, by one connection.
        const auto wait = [writer] { writer->Wait(); };
        FHistoryReader->SetWriterWait(wait, wait);
    }
    return *FHistoryReader;
}

void TFormMain::ShowProgressPage() {
    if (!FProgressPage) {
        FProgressPage = new TProgressPage(sheetProgress);
        FProgressPage->setObjectName(u"pgProgress"_s);
        sheetProgress->layout()->addWidget(FProgressPage);
        FProgressPage->SetMasteryActions(actPractiseWeakFacts, actExportMastery);
        FProgressPage->SetMasterySetup(MasterySetup(), FFluencyMs);
        FProgressPage->SetHistory(&HistoryReader(), &HistoryWriter());
        FProgressPage->show();
    }
    FProgressPage->SetMasterySetup(MasterySetup(), FFluencyMs);
    // Tests the writer has not finished yet come with its `stored`, which reads the page again.
    FProgressPage->Reload();
}

void TFormMain::actExportHistoryExecute() {
    const QString fileName = Dialogs().SaveFileName(
        this, GetLangString(u"CsvFilter"_s, u"CSV files (*.csv)"_s), u"csv"_s);
    if (fileName.isEmpty())
        return;
    // Written on the reader's thread once the tests handed over are in the file.
    HistoryReader().Read<QString>(
        this,
        [fileName](THistory& history) {
            QString error;
            if (history.ExportCsv(fileName, &error) < 0)
                return error.isEmpty() ? history.LastError() : error;
            return QString();
        },
        [this, fileName](QString error) {
            if (!error.isEmpty())
                Dialogs().ErrorBox(this,
                                   GetLangText(u"HistoryExportFailed"_s,
                                               BuiltInText("HistoryExportFailed"_L1),
                                               {fileName, error}),
                                   AppParams.AppName);
        },
        true);
}

void TFormMain::actOpenReportExecute() {
    const QString report =
        FReportFile.isEmpty() ? QFileInfo(u"LastTest.html"_s).absoluteFilePath() : FReportFile;
    if (FReportFile.isEmpty() || !QFileInfo(report).isFile() ||
        !Dialogs().OpenUrl(QUrl::fromLocalFile(report)))
        Dialogs().ErrorBox(
            this, GetLangText(u"ReportNotOpened"_s, BuiltInText("ReportNotOpened"_L1), {report}),
            AppParams.AppName);
}

std::optional<TMasterySetup> TFormMain::MasterySetup() const {
    const TTestParams params = Params();
    if (!params.Kind || !params.WrongRows().isEmpty())
        return std::nullopt;
    QList<std::pair<qint64, qint64>> ranges;
    for (const TNumoraGeneratorNumberDef& d : params.NumberDefs())
        ranges.append({d.Min, d.Max});
    return MasterySetupOf(QLatin1StringView(KindOf(*params.Kind).FileWord), ranges);
}

void TFormMain::actPractiseWeakFactsExecute() {
    if (TestRunning() || FPractiseReading)
        return;
    const std::optional<TMasterySetup> setup = MasterySetup();
    if (!setup) {
        Dialogs().MessageDlg(this, Text("MasteryNeedsTwoOperands"_L1), AppParams.AppFullName);
        return;
    }
    TTestParams params = Params();
    // A chosen list, like a retry: a time limit would cut it short, and it retries no test.
    params.TimeLimit = 0;
    const int count = params.ExpressionCount();
    const qint64 fluencyMs = FFluencyMs;
    FPractiseReading = true;
    // The map is read on the reader's thread once the tests handed over are in the file.
    HistoryReader().Read<QList<TNumoraExpression>>(
        this,
        [s = *setup, count, fluencyMs](THistory& history) {
            const TMasteryMap map = TProgressPage::ReadMastery(history, s, fluencyMs, false);
            QList<TNumoraExpression> expressions;
            for (const TMasteryCell& c : PracticeCells(map, count))
                if (const std::optional<TNumoraExpression> e = ExpressionOfCell(s, c))
                    expressions.append(*e);
            return expressions;
        },
        [this, params](QList<TNumoraExpression> expressions) {
            FPractiseReading = false;
            // Another test began meanwhile: it keeps the window.
            if (TestRunning() || FClosed)
                return;
            FRetryOfTicket.reset();
            if (!FRun)
                FRun = std::make_unique<TTestRun>();
            if (expressions.isEmpty() || !FRun->CreateFrom(*params.Kind, params, expressions)) {
                Dialogs().MessageDlg(this, Text("MasteryNothingToPractise"_L1),
                                     AppParams.AppFullName);
                return;
            }
            const TTestKind& k = KindOf(*params.Kind);
            setWindowTitle(
                AppParams.AppFullName + u" - "_s +
                GetLangString(QLatin1StringView(k.TitleKey), QString::fromUtf8(k.TitleDefault)));
            BeginTest();
        },
        true);
}

void TFormMain::actExportMasteryExecute() {
    const std::optional<TMasterySetup> setup = MasterySetup();
    if (!setup) {
        Dialogs().MessageDlg(this, Text("MasteryNeedsTwoOperands"_L1), AppParams.AppFullName);
        return;
    }
    const QString fileName = Dialogs().SaveFileName(this, Text("HtmlFilter"_L1), u"html"_s);
    if (fileName.isEmpty())
        return;
    TMasteryHtmlTexts texts;
    texts.Title = TProgressPage::KindTitle(setup->Kind) + u"  "_s +
                  HistoryRangesText({{setup->First.Min, setup->First.Max},
                                     {setup->Second.Min, setup->Second.Max}});
    const QLocale locale;
    texts.Created =
        GetLangText(u"MasteryExportCreated"_s, BuiltInText("MasteryExportCreated"_L1),
                    {locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat)});
    // The words of the map on screen, so that the page reads as the window does.
    texts.States = {GetLangString(u"MasteryNew"_s, u"New"_s),
                    GetLangString(u"MasteryWeak"_s, u"Weak"_s),
                    GetLangString(u"MasterySlow"_s, u"Known but slow"_s),
                    GetLangString(u"MasteryMastered"_s, u"Mastered"_s)};
    texts.Digits = GetLangString(u"MasteryDigits"_s, u"%s × %s digits"_s);
    texts.Fact = Text("MasteryFactColumn"_L1);
    const qint64 fluencyMs = FFluencyMs;
    // Read and written on the reader's thread; only a failure comes back.
    HistoryReader().Read<QString>(
        this,
        [s = *setup, fluencyMs, texts, fileName](THistory& history) {
            const TMasteryMap map = TProgressPage::ReadMastery(history, s, fluencyMs, false);
            QSaveFile file(fileName);
            const QByteArray html = MasteryHtml(map, texts).toUtf8();
            if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() ||
                !file.commit())
                return file.errorString().isEmpty() ? u"?"_s : file.errorString();
            return QString();
        },
        [this, fileName](QString error) {
            if (!error.isEmpty())
                Dialogs().ErrorBox(this,
                                   GetLangText(u"MasteryExportFailed"_s,
                                               BuiltInText("MasteryExportFailed"_L1),
                                               {fileName, error}),
                                   AppParams.AppName);
        },
        true);
}
