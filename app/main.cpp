// Start-up: fill the application parameters, create both windows, bring the chosen language
// into force and run the message loop until the main window closes.
#include "AppParams.h"
#include "AppStrings.h"
#include "FormAbout.h"
#include "FormMain.h"
#include "HistoryCommand.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // A command without a window needs no display: it runs before any window code.
    if (argc > 1 && qstrcmp(argv[1], "--export-history") == 0) {
        QCoreApplication app(argc, argv);
        InitAppParams(QCoreApplication::applicationFilePath());
        QTextStream err(stderr);
        return RunHistoryCommand(QCoreApplication::arguments().mid(1), err).value_or(2);
    }
    QApplication app(argc, argv);
    InitAppParams(QCoreApplication::applicationFilePath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/numora.svg")));

    TFormMain formMain(QCoreApplication::arguments().mid(1));
    TFormAbout formAbout(&formMain);
    formMain.SetAboutForm(&formAbout);

    ApplyStartupLanguage(formMain, formAbout);

    formMain.show();
    return QApplication::exec();
}
