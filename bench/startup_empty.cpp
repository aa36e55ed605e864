// Start-up reference: an empty Qt Widgets main window, shown once, then the process ends.
#include "StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(692, 426);
    return RunUntilShown(w);
}
