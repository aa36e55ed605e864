// Work in the window's thread from a confirmed answer to the next expression on screen.
#include "AppParams.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "FormMain.h"
#include "RandomInt.h"
#include "ZQAction.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQValidEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class BenchWindow : public QObject {
    Q_OBJECT
private slots:
    void nextExpression();
};

void BenchWindow::nextExpression() {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    InitAppParams(dir.filePath(QStringLiteral("numora")));
    AppParams.AutoSaveLastTest = false;
    RandomSeed(1);
    TFormMain form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Control<TZQFlatIntegerSpinEdit>(&form, QStringLiteral("spedCalculations"))->SetValue(100);
    auto* answerBox = Control<TZQValidEdit>(&form, QStringLiteral("edResult"));
    // Each answer is timed alone, from the confirmed Enter to the repainted window; starting
    // and ending the test are not part of it.
    QList<qint64> ns;
    for (int round = 0; round < 20; ++round) {
        QVERIFY(Trigger(&form, QStringLiteral("actRunTest")));
        QCoreApplication::processEvents();
        for (int i = 0; i < 99; ++i) {
            answerBox->setText(QStringLiteral("1 234"));
            QElapsedTimer t;
            t.start();
            QTest::keyClick(answerBox, Qt::Key_Return);
            QCoreApplication::processEvents(); // the repaint of the new expression
            ns.append(t.nsecsElapsed());
        }
        QCOMPARE(form.CurrentExpressionNo(), 100);
        QVERIFY(Trigger(&form, QStringLiteral("actStopTest")));
    }
    std::sort(ns.begin(), ns.end());
    const double medianMs = ns.at(ns.size() / 2) / 1e6;
    qInfo("answers: %lld, median %.3f ms, 90th percentile %.3f ms, max %.3f ms",
          static_cast<long long>(ns.size()), medianMs, ns.at(ns.size() * 9 / 10) / 1e6,
          ns.last() / 1e6);
    QTest::setBenchmarkResult(medianMs, QTest::WalltimeMilliseconds);
}

QTEST_MAIN(BenchWindow)
#include "bench_window.moc"
