// Start-up of the real main and About windows, as main.cpp builds them, shown once.
#include "AppParams.h"
#include "AppStrings.h"
#include "FormAbout.h"
#include "FormMain.h"
#include "LangMgr.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InitAppParams(QCoreApplication::applicationFilePath());
    TFormMain formMain(QCoreApplication::arguments().mid(1));
    TFormAbout formAbout(&formMain);
    formMain.SetAboutForm(&formAbout);
    if (LangMgr && QFileInfo(AppParams.LangFile).isFile())
        LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    formMain.InitLanguageCombo();
    formMain.SetLang();
    formAbout.SetLang();
    return RunUntilShown(formMain);
}
