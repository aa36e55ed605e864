// Work in the window's thread from a confirmed answer to the next expression on screen.
#include "AppParams.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "FormMain.h"
#include "HistoryFixture.h"
#include "HistorySession.h"
#include "HistoryWriter.h"
#include "ProgressPage.h"
#include "RandomInt.h"
#include "ZQAction.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQNxPageControl.h"
#include "ZQValidEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class BenchWindow : public QObject {
    Q_OBJECT
private slots:
    void nextExpression();
    void progressClick();
};

void BenchWindow::nextExpression() {
    QTemporaryDir dir;
    // The working directory moves into the temporary one, so anything the form writes by relative
    // path lands there and is removed with it.
    QDir::setCurrent(dir.path());
    InitAppParams(dir.filePath(QStringLiteral("numora")));
    AppParams.AutoSaveLastTest = false;
    // The fixed seed gives every run the same expressions.
    RandomSeed(1);
    TFormMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The test length is 100, and the inner loop answers only 99. The form starts on expression 1
    // and each Enter moves it on, so the check after the loop expects 100.
    Control<TZQFlatIntegerSpinEdit>(&form, QStringLiteral("spedCalculations"))->SetValue(100);
    auto* answerBox = Control<TZQValidEdit>(&form, QStringLiteral("edResult"));
    // Each answer is timed alone, from the confirmed Enter to the repainted window; starting
    // and ending the test are not part of it.
    QList<qint64> ns;
    for (int round = 0; round < 20; ++round) {
        QVERIFY(Trigger(&form, QStringLiteral("actRunTest")));
        QCoreApplication::processEvents();
        for (int i = 0; i < 99; ++i) {
            // The same text is typed each time: what is timed is the handling of Enter, not
            // whether the answer is right.
            answerBox->setText(QStringLiteral("1 234"));
            QElapsedTimer t;
            t.start();
            QTest::keyClick(answerBox, Qt::Key_Return);
            // One pass of the event loop lets the new expression be painted before the clock is
            // read.
            QCoreApplication::processEvents(); // the repaint of the new expression
            ns.append(t.nsecsElapsed());
        }
        QCOMPARE(form.CurrentExpressionNo(), 100);
        QVERIFY(Trigger(&form, QStringLiteral("actStopTest")));
    }
    // After sorting, 20 rounds of 99 give 1980 times. The median is index 990, the 90th percentile
    // index 1782 (1980·9/10), and the maximum the last.
    std::sort(ns.begin(), ns.end());
    const double medianMs = ns.at(ns.size() / 2) / 1e6;
    qInfo("answers: %lld, median %.3f ms, 90th percentile %.3f ms, max %.3f ms",
          static_cast<long long>(ns.size()), medianMs, ns.at(ns.size() * 9 / 10) / 1e6,
          ns.last() / 1e6);
    // The median is reported as the benchmark result in place of a QBENCHMARK mean.
    QTest::setBenchmarkResult(medianMs, QTest::WalltimeMilliseconds);
}

// The Progress tab clicked on the ten-year history: how long until the window has handled the
// click and drawn its next frame, and until the page shows everything it read.
void BenchWindow::progressClick() {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    InitAppParams(dir.filePath(QStringLiteral("numora")));
    AppParams.HistoryFile = dir.filePath(QStringLiteral("history.sqlite"));
    QString error;
    const std::optional<THistoryFixture> fixture =
        CopiedHistoryFixture(AppParams.HistoryFile, &error);
    QVERIFY2(fixture, qPrintable(error));
    TFormMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The writer is opened and waited on before the first click, so opening the history file is
    // not counted in any round.
    form.History().Writer().Open();
    form.History().Writer().Wait();
    auto* pcMain = Control<TZQNxPageControl6>(&form, QStringLiteral("pcMain"));
    auto* progress = Control<TZQNxTabSheet>(&form, QStringLiteral("sheetProgress"));
    auto* settings = Control<TZQNxTabSheet>(&form, QStringLiteral("sheetSettings"));
    QList<qint64> frameNs, completeNs;
    for (int round = 0; round < 15; ++round) {
        // Settings is made active first, so that each round's click really switches to Progress.
        pcMain->SetActivePage(settings);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(pcMain, Qt::LeftButton, {}, pcMain->TabRect(progress).center());
        QCoreApplication::processEvents(); // the frame that follows the click
        frameNs.append(t.nsecsElapsed());
        TProgressPage* page = form.ProgressPage();
        QVERIFY(page);
        // Waiting only while the page is busy matters: a page that has already loaded sends no
        // further loaded signal, so an unconditional wait would run out its 30 s.
        if (page->Busy()) {
            QSignalSpy loaded(page, &TProgressPage::loaded);
            QVERIFY(loaded.wait(30000));
        }
        // Another pass paints what the page has just received before the clock is read.
        QCoreApplication::processEvents();
        completeNs.append(t.nsecsElapsed());
        QVERIFY(!page->Tests().isEmpty());
    }
    // With 15 rounds the median is index 7 and the maximum the last element.
    std::sort(frameNs.begin(), frameNs.end());
    std::sort(completeNs.begin(), completeNs.end());
    qInfo("%d tests: next frame median %.2f ms, max %.2f ms; page complete median %.2f ms, max "
          "%.2f ms",
          fixture->Tests, frameNs.at(frameNs.size() / 2) / 1e6, frameNs.last() / 1e6,
          completeNs.at(completeNs.size() / 2) / 1e6, completeNs.last() / 1e6);
    QTest::setBenchmarkResult(completeNs.at(completeNs.size() / 2) / 1e6,
                              QTest::WalltimeMilliseconds);
}

QTEST_MAIN(BenchWindow)
#include "bench_window.moc"
