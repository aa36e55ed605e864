// Start-up of the program's window, built as main.cpp builds it, shown once.
#include "AppParams.h"
#include "FormMain.h"
#include "StartupProbe.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    startup_probe::Mark("main");
    QApplication app(argc, argv);
    startup_probe::Mark("app");
    InitAppParams(QCoreApplication::applicationFilePath());
    const std::unique_ptr<TFormMain> formMain =
        CreateStartupWindow(QCoreApplication::arguments().mid(1));
    return RunUntilShown(*formMain);
}
