// Start-up: fill the application parameters, create both windows, bring the chosen language
// into force and run the message loop until the main window closes.
#include "AppParams.h"
#include "AppStrings.h"
#include "FormAbout.h"
#include "FormMain.h"
#include "LangMgr.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InitAppParams(QCoreApplication::applicationFilePath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/numora.svg")));

    TFormMain formMain(QCoreApplication::arguments().mid(1));
    TFormAbout formAbout(&formMain);
    formMain.SetAboutForm(&formAbout);

    if (LangMgr && QFileInfo(AppParams.LangFile).isFile())
        LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    formMain.InitLanguageCombo();
    formMain.SetLang();
    formAbout.SetLang();

    formMain.show();
    return QApplication::exec();
}
