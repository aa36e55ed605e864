// Start-up floor of a window that draws text: a Qt Widgets main window showing one label, which
// pays for the font system's first start as any window with text does.
#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    startup_probe::Mark("main");
    QApplication app(argc, argv);
    startup_probe::Mark("app");
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("Press F9 to run test"), &w));
    w.resize(692, 426);
    return RunUntilShown(w);
}
