// Start-up: read the command line, fill the application parameters, create the main window,
// bring the chosen language into force and run the message loop until the main window closes.
#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "FormMain.h"

#include <QApplication>
#include <QTextStream>
#include <csignal>
#include <memory>

int main(int argc, char* argv[]) {
    // Under a file-size limit a write that crosses it then fails and is reported, rather than
    // ending the program before it could say so.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine commandLine = ParseCommandLine(arguments);
    // What needs no window needs no display either: it runs before any window code.
    if (commandLine.Action != TCommandAction::caRun) {
        // A worksheet is drawn with fonts, which take a GUI application; the offscreen platform
        // gives it one without a display.
        std::unique_ptr<QCoreApplication> app;
        if (commandLine.Action == TCommandAction::caWorksheet) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        InitAppParams(QCoreApplication::applicationFilePath());
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int code = RunCommandLine(commandLine, out, err).value_or(2);
        FreeLangMgr();
        return code;
    }

    QApplication app(argc, argv);
    InitAppParams(QCoreApplication::applicationFilePath());
    const std::unique_ptr<TFormMain> formMain =
        CreateStartupWindow(QCoreApplication::arguments().mid(1));
    formMain->show();
    return QApplication::exec();
}
