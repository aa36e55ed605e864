// Work in the window's thread from a confirmed answer to the next expression on screen.
#include "AppParams.h"
#include "Dialogs.h"
#include "FormMain.h"
#include "RandomInt.h"
#include "ZQAction.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQValidEdit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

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
    form.spedCalculations->SetValue(100);
    // 99 answers per round: the last one would end the test and fill the results instead.
    QBENCHMARK {
        form.actRunTest->trigger();
        for (int i = 0; i < 99; ++i) {
            form.edResult->setText(QStringLiteral("1 234"));
            form.actNextExpression->trigger();
            QCoreApplication::processEvents(); // the repaint of the new expression
        }
        form.actStopTest->trigger();
    }
    QCOMPARE(form.CurrentExpressionNo(), 100);
}

QTEST_MAIN(BenchWindow)
#include "bench_window.moc"
