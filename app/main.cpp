// Start-up: fill the application parameters, create both windows, bring the chosen language
// into force and run the message loop until the main window closes.
#include "AppParams.h"
#include "AppStrings.h"
#include "FormAbout.h"
#include "FormMain.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    // Under a file-size limit a write that crosses it then fails and is reported, rather than
    // ending the program before it could say so.
    std::signal(SIGXFSZ, SIG_IGN);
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
