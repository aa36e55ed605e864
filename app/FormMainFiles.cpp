// Test files, the settings file, dropped files and the language of the window.
#include "FormMain.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FormAbout.h"
#include "HistorySession.h"
#include "LangMgr.h"
#include "MemIniFile.h"
#include "ProgressPage.h"
#include "RandomInt.h"
#include "ResultsView.h"
#include "SettingsPage.h"
#include "TestPage.h"
#include "TestRun.h"
#include "TextFile.h"
#include "UiLocale.h"
#include "WindowGeometry.h"
#include "ZQAction.h"
#include "ZQNxPageControl.h"
#include "ZqpBasicSpeedButton.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

void TFormMain::SaveTestToFile(const QString& fileName, std::optional<TTestType> kind,
                               bool loadAppSettings) {
    // The file as it is, to keep what else it holds; unless it cannot be read as the format,
    // since writing its garbled reading back would destroy it.
    TZqpMemIniFile ini(QString(), QStringConverter::Utf8);
    bool exists = false;
    const std::optional<QString> problem = ReadFileToUpdate(fileName, ini, exists);
    if (problem) {
        if (loadAppSettings) {
            MoveFileAside(fileName, kSetAsideSuffix);
        } else if (!Dialogs().Confirm(this, RegisteredText("ReplaceUnreadableFile"_L1, {*problem}),
                                      AppParams.AppName)) {
            return;
        }
        ini.LoadFromBytes(QByteArray());
    } else if (loadAppSettings && !exists) {
        LoadPresetSettings(ini);
    }
    ini.SetCurrentSection(kTestFileSection);
    if (loadAppSettings) {
        ini.WriteFormPosition(TWindowPosition(this, objectName()));
        WriteProgramSettings(ini, ShownSettings());
    }
    TTestParams params = FSettingsPage->Params();
    params.Kind = kind;
    // A seed belongs to the test file it came with: the next start draws afresh.
    if (loadAppSettings)
        params.Seed.reset();
    WriteTestParams(ini, params);
    WriteWholeFile(fileName, ini.Bytes());
}

TProgramSettings TFormMain::ShownSettings() const {
    TProgramSettings s = FSettings;
    s.LanguageIni =
        AppParams.LangFile.isEmpty() ? QString() : QFileInfo(AppParams.LangFile).fileName();
    s.AutoSaveLastTest = AppParams.AutoSaveLastTest;
    s.ShowExpressionClock = FSettingsPage->ShowExpressionClock();
    s.InstantFeedback = FSettingsPage->InstantFeedback();
    s.Learner = FHistory->Learner();
    return s;
}

void TFormMain::LoadTestFromFile(const QString& fileName, bool loadAppSettings) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || !info.isFile())
        return;
    TZqpMemIniFile ini(fileName, QStringConverter::Utf8);
    LoadTestFromIni(ini, info.absoluteFilePath(), loadAppSettings);
    // A test is of this file while the settings stay as the file left them; the settings
    // file, read the same way, names no test file.
    if (IsTestFile(ini)) {
        FLoadedTestFile = info.absoluteFilePath();
        FLoadedTestParams = FSettingsPage->Params();
    }
}

void TFormMain::LoadTestFromIni(TZqpMemIniFile& ini, const QString& fileName,
                                bool loadAppSettings) {
    if (!IsTestFile(ini)) {
        Dialogs().ErrorBox(this, WrongFormatText(fileName), AppParams.AppName);
        return;
    }
    ini.SetCurrentSection(kTestFileSection);
    TTestParams params = FSettingsPage->Params();
    ReadTestParams(ini, params);
    FSettingsPage->ShowParams(params);
    FLastLoadedTestKind = params.Kind.value_or(ttAddition);
    AppParams.AutoStart = ReadAutostart(ini);
    if (loadAppSettings) {
        TWindowPosition pos(this, objectName());
        ini.ReadFormPosition(pos, PrimaryScreenSize());
        TProgramSettings current = ShownSettings();
        current.EscExit = false;
        // The fluency threshold is the settings file's alone: a test file never changes it.
        FSettings = ReadProgramSettings(ini, current, false);
        ApplyLanguageSetting(FSettings.LanguageIni);
        AppParams.AutoSaveLastTest = FSettings.AutoSaveLastTest;
        actEsc->setEnabled(FSettings.EscExit);
        FSettingsPage->SetSwitches(FSettings.ShowExpressionClock, FSettings.InstantFeedback);
        if (FSettings.HighContrast != actHighContrast->isChecked())
            SetHighContrast(FSettings.HighContrast);
        SetTextScale(FSettings.TextScale);
    }
}

void TFormMain::LoadSettings(const TSettingsRead& settings) {
    const QString& fileName = settings.FileName;
    if (settings.Error) {
        SettingsFileUnreadable(fileName, FileErrorText(*settings.Error));
        return;
    }
    if (!settings.Ini)
        return;
    // A file that cannot be read as the format is set aside before anything can write over it.
    if (!settings.Ini->WellFormed()) {
        SettingsFileUnreadable(fileName, WrongFormatText(fileName));
        return;
    }
    LoadTestFromIni(*settings.Ini, QFileInfo(fileName).absoluteFilePath(), true);
    // The settings never carry a seed of their own: that stays a test file's. The fluency
    // threshold is the program's alone: a test file opened later never changes it.
    FSettingsPage->SetSeed(std::nullopt);
    if (IsTestFile(*settings.Ini)) {
        FSettings = ReadProgramSettings(*settings.Ini, FSettings, true);
        FHistory->SetFluencyMs(FSettings.FluencyMs);
        FHistory->SetClassServer(FSettings.ClassServer);
        FHistory->SetLearner(FSettings.Learner);
    }
}

void TFormMain::SettingsFileUnreadable(const QString& fileName, const QString& problem) {
    // The installation's file beside a read-only program is never written anyway.
    const QString text =
        fileName == AppParams.IniFile ? SetSettingsFileAside(problem, FKeepSettingsFile) : problem;
    Dialogs().ErrorBox(this, text, AppParams.AppName);
}

void TFormMain::actSaveTestExecute() {
    // Ticked from the start for a test that has a seed, so that saving it again keeps it.
    bool sameExpressions = FSettingsPage->Seed().has_value();
    const QString name = Dialogs().SaveFileNameWithOption(
        this, QStringLiteral("Numora test (*.NmrTest)"), QStringLiteral("NmrTest"),
        GetLangString(QStringLiteral("SaveSameExpressions"),
                      QStringLiteral("Same expressions every time")),
        sameExpressions);
    if (name.isEmpty())
        return;
    if (!sameExpressions)
        FSettingsPage->SetSeed(std::nullopt);
    else if (!FSettingsPage->Seed())
        FSettingsPage->SetSeed(FreshSeed());
    SaveTestToFile(name, FSettingsPage->SelectedKind(), false);
}

void TFormMain::actOpenTestExecute() {
    actStopTest->trigger();
    const QString name = Dialogs().OpenFileName(this, QStringLiteral("Numora test (*.nmrtest)"),
                                                QStringLiteral("NmrTest"));
    if (name.isEmpty())
        return;
    LoadTestFromFile(name, false);
    if (FSettingsPage->AutoStart())
        FKindActions[FLastLoadedTestKind]->trigger();
}

void TFormMain::SetLang() {
    // Qt's own texts and the dates the pages write follow the language file in force.
    ApplyUiLocale();
    sbtnMenuTest->SetCaption(sbtnMenu->Caption());
    sbtnMenuTest->setToolTip(sbtnMenu->Caption());
    pcMain->SetTabRowPadding(sbtnMenuTest->width() + 4, pcMain->TabRowPaddingTop(),
                             pcMain->TabRowPaddingRight());
    FTestPage->ApplyTexts();
    FSettingsPage->ApplyTexts();
    FTestPage->ApplyNames();
    FResultsView->ApplyNames();
    if (FProgressPage)
        FProgressPage->ApplyTexts();
}

void TFormMain::actReloadLanguageFileExecute() {
    if (LangMgr)
        LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    SetLang();
    if (FFormAbout)
        FFormAbout->SetLang();
}

void TFormMain::LoadStartupLanguage() {
    if (FStartupLanguageLoaded)
        return;
    FStartupLanguageLoaded = true;
    // A language file that cannot be read is reported and the program starts in English.
    Execute([] {
        if (LangMgr && QFileInfo(AppParams.LangFile).isFile())
            LangMgr->SetActiveLanguageByFileName(AppParams.LangFile);
    });
}

void TFormMain::ReportUnreadableLanguageFiles() {
    const QString text = UnreadableLanguageFilesText();
    if (!text.isEmpty())
        Dialogs().ErrorBox(this, text, AppParams.AppFullName);
}

void TFormMain::ChooseLanguage(int index) {
    if (!LangMgr)
        return;
    LangMgr->SetActiveLanguageByIndex(index);
    AppParams.LangFile = LangMgr->GetLanguageFileName(index);
    SetLang();
    if (FFormAbout)
        FFormAbout->SetLang();
}

void TFormMain::ApplyStartupLanguage() {
    LoadStartupLanguage();
    FSettingsPage->FillLanguages();
    SetLang();
    if (FFormAbout)
        FFormAbout->SetLang();
    // Once the texts are in the user's language.
    ReportUnreadableLanguageFiles();
}
