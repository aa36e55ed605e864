// Test files, the settings file, the locale's language, the command line and dropped files.
#include "AppParams.h"
#include "AppStrings.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FormMain.h"
#include "IniText.h"
#include "LangMgrHelper.h"
#include "MemIniFile.h"
#include "RandomInt.h"
#include "TextFile.h"
#include "WindowGeometry.h"
#include "ZQAction.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQRRadioButton.h"

#include <QFileInfo>
#include <QLocale>

namespace {

const QString kMain = QStringLiteral("MAIN");
// A settings file that cannot be read is kept under its name with this added.
const QString kSetAsideSuffix = QStringLiteral(".bad");
const QString kShowExpressionClock = QStringLiteral("ShowExpressionClock");

QString WrongFormatText(const QString& fileName) {
    return GetLangText(QStringLiteral("InvalidFileFormat"),
                       QStringLiteral("Wrong file format!\\nCould not load test from file \"%s\"."),
                       {fileName});
}

// Primary language identifiers of the locale table and the files they choose.
struct TLangFileEntry {
    QLocale::Language Language;
    int PrimaryId;
    const char* File;
};

const TLangFileEntry kLangFiles[] = {
    {QLocale::Arabic, 1, "Arabic.ini"},
    {QLocale::Bulgarian, 2, "Bulgarian.ini"},
    {QLocale::Chinese, 4, "Chinese_Simplified.ini"},
    {QLocale::Czech, 5, "Czech.ini"},
    {QLocale::Danish, 6, "Danish.ini"},
    {QLocale::German, 7, "German.ini"},
    {QLocale::Greek, 8, "Greek.ini"},
    {QLocale::English, 9, "English.ini"},
    {QLocale::Spanish, 10, "Spanish.ini"},
    {QLocale::Finnish, 11, "Finnish.ini"},
    {QLocale::French, 12, "French.ini"},
    {QLocale::Hebrew, 13, "Hebrew.ini"},
    {QLocale::Hungarian, 14, "Hungarian.ini"},
    {QLocale::Icelandic, 15, "Icelandic.ini"},
    {QLocale::Italian, 16, "Italian.ini"},
    {QLocale::Japanese, 17, "Japanese.ini"},
    {QLocale::Korean, 18, "Korean.ini"},
    {QLocale::Dutch, 19, "Dutch.ini"},
    {QLocale::NorwegianBokmal, 20, "Norwegian.ini"},
    {QLocale::NorwegianNynorsk, 20, "Norwegian.ini"},
    {QLocale::Polish, 21, "Polish.ini"},
    {QLocale::Portuguese, 22, "Portuguese_BR.ini"},
    {QLocale::Romanian, 24, "Romanian.ini"},
    {QLocale::Russian, 25, "Russian.ini"},
    {QLocale::Croatian, 26, "Croatian.ini"},
    {QLocale::Serbian, 26, "Croatian.ini"},
    {QLocale::Slovak, 27, "Slovak.ini"},
    {QLocale::Albanian, 28, "Albanian.ini"},
    {QLocale::Swedish, 29, "Swedish.ini"},
    {QLocale::Thai, 30, "Thai.ini"},
    {QLocale::Turkish, 31, "Turkish.ini"},
    {QLocale::Ukrainian, 34, "Ukrainian.ini"},
    {QLocale::Belarusian, 35, "Belarusian.ini"},
    {QLocale::Slovenian, 36, "Slovenian.ini"},
    {QLocale::Estonian, 37, "Estonian.ini"},
    {QLocale::Latvian, 38, "Latvian.ini"},
    {QLocale::Lithuanian, 39, "Lithuanian.ini"},
    {QLocale::Vietnamese, 42, "Vietnamese.ini"},
};

} // namespace

QString LanguageFileForLocale(const QLocale& locale) {
    for (const TLangFileEntry& e : kLangFiles)
        if (e.Language == locale.language())
            return QLatin1StringView(e.File);
    return QStringLiteral("English.ini");
}

std::optional<TTestType> TFormMain::SelectedTestKind() const {
    for (const TTestKind& k : TestKinds)
        if (FKindRadios[k.Kind]->isChecked())
            return k.Kind;
    return std::nullopt;
}

void TFormMain::SaveTestToFile(const QString& fileName, std::optional<TTestType> kind,
                               bool loadAppSettings) {
    // The file as it is, to keep what else it holds; unless it cannot be read as the format,
    // since writing its garbled reading back would destroy it.
    TZqpMemIniFile ini(QString(), QStringConverter::Utf8);
    std::optional<QByteArray> bytes;
    std::optional<QString> problem;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EFileError& e) {
        if (e.Kind() == TFileErrorKind::NotRegular)
            throw;
        problem = FileErrorText(e);
    }
    if (bytes) {
        ini.LoadFromBytes(*bytes);
        if (!ini.WellFormed())
            problem = WrongFormatText(fileName);
    }
    if (problem) {
        if (loadAppSettings) {
            MoveFileAside(fileName, kSetAsideSuffix);
        } else if (!Dialogs().Confirm(this,
                                      GetLangText(QStringLiteral("ReplaceUnreadableFile"),
                                                  QStringLiteral("%s\\nReplace it with the test "
                                                                 "settings?"),
                                                  {*problem}),
                                      AppParams.AppName)) {
            return;
        }
        ini.LoadFromBytes(QByteArray());
    } else if (loadAppSettings && !bytes && !AppParams.PresetIniFile.isEmpty()) {
        // The first settings of the user's own start from the installation's, hand-made keys
        // such as EscExit included.
        try {
            if (const std::optional<QByteArray> preset = ReadWholeFile(AppParams.PresetIniFile))
                ini.LoadFromBytes(*preset);
            if (!ini.WellFormed())
                ini.LoadFromBytes(QByteArray());
        } catch (const EFileError&) {
            // A preset that cannot be read was reported at start-up; the new file starts empty.
        }
    }
    ini.SetCurrentSection(kMain);
    if (loadAppSettings) {
        ini.WriteFormPosition(TWindowPosition(this, objectName()));
        ini.WriteString(QStringLiteral("LanguageIni"),
                        AppParams.LangFile.isEmpty() ? QString()
                                                     : QFileInfo(AppParams.LangFile).fileName());
        ini.WriteBool(QStringLiteral("AutoSaveLastTest"), AppParams.AutoSaveLastTest);
        // Off unless chosen: a settings file never written with it keeps its layout.
        if (chInstantFeedback->isChecked() ||
            ini.ValueExists(kMain, QStringLiteral("InstantFeedback")))
            ini.WriteBool(QStringLiteral("InstantFeedback"), chInstantFeedback->isChecked());
        if (chShowExpressionClock->isChecked() || ini.ValueExists(kMain, kShowExpressionClock))
            ini.WriteBool(kShowExpressionClock, chShowExpressionClock->isChecked());
    }
    TTestParams params = Params();
    params.Kind = kind;
    // A seed belongs to the test file it came with: the next start draws afresh.
    if (loadAppSettings)
        params.Seed.reset();
    WriteTestParams(ini, params);
    WriteWholeFile(fileName, ini.Bytes());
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
        FLoadedTestParams = Params();
    }
}

void TFormMain::LoadTestFromIni(TZqpMemIniFile& ini, const QString& fileName,
                                bool loadAppSettings) {
    if (!IsTestFile(ini)) {
        Dialogs().ErrorBox(this, WrongFormatText(fileName), AppParams.AppName);
        return;
    }
    ini.SetCurrentSection(kMain);
    TTestParams params = Params();
    ReadTestParams(ini, params);
    ShowParams(params);
    FLastLoadedTestKind = params.Kind.value_or(ttAddition);
    AppParams.AutoStart = ini.ReadBool(QStringLiteral("Autostart"), false);
    if (loadAppSettings) {
        TWindowPosition pos(this, objectName());
        ini.ReadFormPosition(pos, PrimaryScreenSize());
        ApplyLanguageSetting(ini.ReadString(QStringLiteral("LanguageIni"), AppParams.LangFile));
        AppParams.AutoSaveLastTest =
            ini.ReadBool(QStringLiteral("AutoSaveLastTest"), AppParams.AutoSaveLastTest);
        actEsc->setEnabled(ini.ReadBool(QStringLiteral("EscExit"), false));
        chShowExpressionClock->setChecked(
            ini.ReadBool(kShowExpressionClock, chShowExpressionClock->isChecked()));
        chInstantFeedback->setChecked(
            ini.ReadBool(QStringLiteral("InstantFeedback"), chInstantFeedback->isChecked()));
    }
}

void TFormMain::ReadFluencySetting(TZqpMemIniFile& ini) {
    // Seconds with a point as decimal separator, as in any INI file; nonsense keeps 3.
    bool ok = false;
    const double fluency =
        ini.ReadString(kMain, QStringLiteral("FluencySeconds"), QStringLiteral("3"))
            .trimmed()
            .toDouble(&ok);
    FFluencyMs = ok && fluency > 0 && fluency <= 600 ? qRound64(fluency * 1000) : 3000;
}

void TFormMain::ApplyLanguageSetting(const QString& name) {
    // Only a file of the language folder itself: a name with a folder part ("../x.ini", or
    // the full path that stands in as the default) names something else.
    const QString lang = AppParams.LangDir + u'/' + name;
    if (!name.contains(u'/') && QFileInfo(lang).isFile())
        AppParams.LangFile = lang;
}

void TFormMain::ReadLanguageSetting() {
    if (!QFileInfo(AppParams.IniFile).isFile())
        return;
    TZqpMemIniFile ini(AppParams.IniFile, QStringConverter::Utf8);
    // A settings file of the wrong format is not used at all, as when the window reads it.
    if (ini.SectionExists(kMain) && ini.ValueExists(kMain, QStringLiteral("TestType")))
        ApplyLanguageSetting(
            ini.ReadString(kMain, QStringLiteral("LanguageIni"), AppParams.LangFile));
}

TFormMain::TSettingsRead TFormMain::ReadSettings() {
    TSettingsRead read;
    read.FileName = SettingsFileToRead();
    // A folder or a pipe of that name is no settings file: it is never opened.
    if (!QFileInfo(read.FileName).isFile())
        return read;
    std::optional<QByteArray> bytes;
    try {
        bytes = ReadWholeFile(read.FileName);
    } catch (const EFileError& e) {
        read.Error = e;
        return read;
    }
    if (!bytes)
        return read;
    read.Ini = std::make_unique<TZqpMemIniFile>(QString(), QStringConverter::Utf8);
    read.Ini->LoadFromBytes(*bytes);
    // The first-run check reads the file in the encoding its byte-order mark names; only a
    // file marked as UTF-16 reads differently from UTF-8 there.
    const QStringConverter::Encoding own = DetectEncoding(*bytes);
    if (own == QStringConverter::Utf16LE || own == QStringConverter::Utf16BE) {
        read.AsEncoded = std::make_unique<TZqpMemIniFile>(QString());
        read.AsEncoded->LoadFromBytes(*bytes);
    }
    return read;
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
    FSeed.reset();
    if (IsTestFile(*settings.Ini))
        ReadFluencySetting(*settings.Ini);
}

void TFormMain::SettingsFileUnreadable(const QString& fileName, const QString& problem) {
    // The installation's file beside a read-only program is never written anyway.
    if (fileName != AppParams.IniFile) {
        Dialogs().ErrorBox(this, problem, AppParams.AppName);
        return;
    }
    try {
        const QString kept = MoveFileAside(fileName, kSetAsideSuffix);
        Dialogs().ErrorBox(this,
                           GetLangText(QStringLiteral("SettingsFileKept"),
                                       QStringLiteral("%s\\nThe settings file has been kept as "
                                                      "\"%s\"; a new one will be written when "
                                                      "the program closes."),
                                       {problem, kept}),
                           AppParams.AppName);
    } catch (const EFileError& e) {
        FKeepSettingsFile = true;
        Dialogs().ErrorBox(this,
                           GetLangText(QStringLiteral("SettingsFileNotKept"),
                                       QStringLiteral("%s\\nThe settings file could not be kept "
                                                      "aside (%s), so the program will not write "
                                                      "over it."),
                                       {problem, e.Reason()}),
                           AppParams.AppName);
    }
}

void TFormMain::SaveSettingsToIni() {
    if (FKeepSettingsFile)
        return;
    SaveTestToFile(AppParams.IniFile, SelectedTestKind(), true);
}

bool TFormMain::FirstRun() {
    return FirstRun(ReadSettings());
}

bool TFormMain::FirstRun(const TSettingsRead& settings) {
    // Settings that cannot be read count as none; reading them for real reports the error.
    const TZqpMemIniFile* ini = settings.AsEncoded ? settings.AsEncoded.get() : settings.Ini.get();
    if (!ini)
        return true;
    return ini->ReadInteger(kMain, QStringLiteral("FormMain.Left"), 0) > 0;
}

void TFormMain::InitLang() {
    InitLang(QLocale::system());
}

void TFormMain::InitLang(const TSettingsRead& settings) {
    if (FirstRun(settings))
        InitLangForFirstRun(QLocale::system());
}

void TFormMain::InitLang(const QLocale& locale) {
    if (FirstRun())
        InitLangForFirstRun(locale);
}

void TFormMain::InitLangForFirstRun(const QLocale& locale) {
    const QString path = AppParams.LangDir + u'/' + LanguageFileForLocale(locale);
    if (QFileInfo(path).isFile())
        AppParams.LangFile = path;
}

void TFormMain::actSaveTestExecute() {
    // Ticked from the start for a test that has a seed, so that saving it again keeps it.
    bool sameExpressions = FSeed.has_value();
    const QString name = Dialogs().SaveFileNameWithOption(
        this, QStringLiteral("Numora test (*.NmrTest)"), QStringLiteral("NmrTest"),
        GetLangString(QStringLiteral("SaveSameExpressions"),
                      QStringLiteral("Same expressions every time")),
        sameExpressions);
    if (name.isEmpty())
        return;
    if (!sameExpressions)
        FSeed.reset();
    else if (!FSeed)
        FSeed = FreshSeed();
    SaveTestToFile(name, SelectedTestKind(), false);
}

void TFormMain::actOpenTestExecute() {
    actStopTest->trigger();
    const QString name = Dialogs().OpenFileName(this, QStringLiteral("Numora test (*.nmrtest)"),
                                                QStringLiteral("NmrTest"));
    if (name.isEmpty())
        return;
    LoadTestFromFile(name, false);
    if (chAutoStart->isChecked())
        ExecuteKindAction(FLastLoadedTestKind);
}

void TFormMain::DropFiles(const QStringList& paths) {
    LoadTestFromFile(paths.isEmpty() ? QString() : paths.constFirst(), false);
}
