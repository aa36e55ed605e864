/*
 * Converts the program's settings between an in-memory INI and a TProgramSettings, all in the
 * kMain section, and picks the first-run state and language file. ReadSettingsFile loads the file
 * SettingsFileToRead names into a UTF-8 INI. When the bytes carry a UTF-16 byte-order mark, it
 * adds a second copy read with the default converter, and FirstRun reads that copy.
 * ReadProgramSettings lays file values over current ones, and WriteProgramSettings writes back
 * only what is needed. Other readers open AppParams.IniFile on their own, and the last helpers
 * load, preset or set aside a settings file for updating.
 */
#include "ProgramSettings.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "History.h"
#include "IniText.h"
#include "Learners.h"
#include "TestParams.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The settings share the test files' section name; IsTestFile below decides whether a settings
// file is usable.
const QString kMain = kTestFileSection;
const QString kLanguageIni = QStringLiteral("LanguageIni");
const QString kAutoSaveLastTest = QStringLiteral("AutoSaveLastTest");
const QString kEscExit = QStringLiteral("EscExit");
const QString kShowExpressionClock = QStringLiteral("ShowExpressionClock");
const QString kInstantFeedback = QStringLiteral("InstantFeedback");
const QString kFluencySeconds = QStringLiteral("FluencySeconds");
const QString kClassServer = QStringLiteral("ClassServer");
const QString kAutostart = QStringLiteral("Autostart");
const QString kHighContrast = QStringLiteral("HighContrast");
const QString kTextScale = QStringLiteral("TextScale");
const QString kLearner = QStringLiteral("Learner");

// Seconds with a point as decimal separator, as in any INI file; nonsense keeps the default.
qint64 ReadFluencyMs(const TZqpMemIniFile& ini) {
    bool ok = false;
    const double fluency =
        ini.ReadString(kMain, kFluencySeconds, QString()).trimmed().toDouble(&ok);
    return ok && fluency > 0 && fluency <= 600 ? qRound64(fluency * 1000) : kFluencyMsDefault;
}

// Primary language identifiers of the locale table and the files they choose.
struct TLangFileEntry {
    QLocale::Language Language;
    int PrimaryId;
    const char* File;
};

// Each lookup takes the first matching entry, so Norwegian.ini maps back to NorwegianBokmal and
// Croatian.ini to Croatian; the lookups here never read the middle number.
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

TProgramSettings ReadProgramSettings(const TZqpMemIniFile& ini, const TProgramSettings& current,
                                     bool settingsFile) {
    // Keys absent from the file keep their current values, except LanguageIni, which falls back to
    // empty.
    TProgramSettings s = current;
    s.LanguageIni = ini.ReadString(kMain, kLanguageIni, QString());
    s.AutoSaveLastTest = ini.ReadBool(kMain, kAutoSaveLastTest, current.AutoSaveLastTest);
    s.EscExit = ini.ReadBool(kMain, kEscExit, current.EscExit);
    s.ShowExpressionClock = ini.ReadBool(kMain, kShowExpressionClock, current.ShowExpressionClock);
    s.InstantFeedback = ini.ReadBool(kMain, kInstantFeedback, current.InstantFeedback);
    s.HighContrast = ini.ReadBool(kMain, kHighContrast, current.HighContrast);
    // A value above kTextScaleMax becomes kTextScaleMax, and one below kTextScaleNormal becomes
    // kTextScaleNormal.
    s.TextScale = std::clamp(ini.ReadInteger(kMain, kTextScale, current.TextScale),
                             kTextScaleNormal, kTextScaleMax);
    // Fluency, class server and learner come only from the settings file; for any other INI they
    // keep their current values.
    if (settingsFile) {
        s.FluencyMs = ReadFluencyMs(ini);
        s.ClassServer = ini.ReadString(kMain, kClassServer, QString()).trimmed();
        // A name that is none, or the login's own, is the default learner.
        const std::optional<QString> learner = LearnerName(ini.ReadString(kMain, kLearner, {}));
        s.Learner = learner && *learner != DefaultLearner() ? *learner : QString();
    }
    return s;
}

// LanguageIni and AutoSaveLastTest are always written. Each other key is written when it differs
// from its default or already exists. So a file gains no key just for a default, while a stored
// key stays current: HighContrast turned off writes false over a stored true. EscExit, fluency and
// class server are never written here.
void WriteProgramSettings(TZqpMemIniFile& ini, const TProgramSettings& settings) {
    ini.WriteString(kMain, kLanguageIni, settings.LanguageIni);
    ini.WriteBool(kMain, kAutoSaveLastTest, settings.AutoSaveLastTest);
    if (settings.InstantFeedback || ini.ValueExists(kMain, kInstantFeedback))
        ini.WriteBool(kMain, kInstantFeedback, settings.InstantFeedback);
    if (settings.ShowExpressionClock || ini.ValueExists(kMain, kShowExpressionClock))
        ini.WriteBool(kMain, kShowExpressionClock, settings.ShowExpressionClock);
    if (settings.HighContrast || ini.ValueExists(kMain, kHighContrast))
        ini.WriteBool(kMain, kHighContrast, settings.HighContrast);
    if (settings.TextScale != kTextScaleNormal || ini.ValueExists(kMain, kTextScale))
        ini.WriteInteger(kMain, kTextScale, settings.TextScale);
    if (!settings.Learner.isEmpty() || ini.ValueExists(kMain, kLearner))
        ini.WriteString(kMain, kLearner, settings.Learner);
}

// A missing key means false.
bool ReadAutostart(const TZqpMemIniFile& ini) {
    return ini.ReadBool(kMain, kAutostart, false);
}

// Returns with neither Ini nor Error when the path is no regular file or ReadWholeFile gives no
// bytes; a read error is kept in Error, with no Ini.
TSettingsRead ReadSettingsFile() {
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
        // Made with the converter's default encoding, unlike Ini.
        read.AsEncoded = std::make_unique<TZqpMemIniFile>(QString());
        read.AsEncoded->LoadFromBytes(*bytes);
    }
    return read;
}

bool FirstRun() {
    return FirstRun(ReadSettingsFile());
}

// True when nothing could be read. Otherwise true only when the settings window's stored Left is
// above zero, a missing key counting as 0.
bool FirstRun(const TSettingsRead& settings) {
    // Settings that cannot be read count as none; reading them for real reports the error.
    const TZqpMemIniFile* ini = settings.AsEncoded ? settings.AsEncoded.get() : settings.Ini.get();
    if (!ini)
        return true;
    return ini->ReadInteger(kMain, kSettingsWindowName + QStringLiteral(".Left"), 0) > 0;
}

// Only the language is compared, not the country: a German locale gives German.ini, and an
// unlisted language gives English.ini.
QString LanguageFileForLocale(const QLocale& locale) {
    for (const TLangFileEntry& e : kLangFiles)
        if (e.Language == locale.language())
            return QLatin1StringView(e.File);
    return QStringLiteral("English.ini");
}

// Case-insensitive, so "german.INI" gives German; an unlisted name gives AnyLanguage.
QLocale::Language LanguageOfFileName(const QString& fileName) {
    for (const TLangFileEntry& e : kLangFiles)
        if (fileName.compare(QLatin1StringView(e.File), Qt::CaseInsensitive) == 0)
            return e.Language;
    return QLocale::AnyLanguage;
}

namespace {
// LangFile changes only when the chosen file exists in LangDir; otherwise it stays as it was.
void InitLangForFirstRun(const QLocale& locale) {
    const QString path = AppParams.LangDir + u'/' + LanguageFileForLocale(locale);
    if (QFileInfo(path).isFile())
        AppParams.LangFile = path;
}
} // namespace

void InitLang() {
    InitLang(QLocale::system());
}

// Uses settings already read, so the file is not read again.
void InitLang(const TSettingsRead& settings) {
    if (FirstRun(settings))
        InitLangForFirstRun(QLocale::system());
}

// Reads the settings file again through FirstRun().
void InitLang(const QLocale& locale) {
    if (FirstRun())
        InitLangForFirstRun(locale);
}

void ApplyLanguageSetting(const QString& name) {
    // Only a file of the language folder itself: a name with a folder part ("../x.ini") names
    // something else.
    const QString lang = AppParams.LangDir + u'/' + name;
    // An empty name, or one that is not an existing file, leaves LangFile unchanged.
    if (!name.isEmpty() && !name.contains(u'/') && QFileInfo(lang).isFile())
        AppParams.LangFile = lang;
}

// Reads AppParams.IniFile directly as UTF-8, apart from ReadSettingsFile; a missing file changes
// nothing.
void ReadLanguageSetting() {
    if (!QFileInfo(AppParams.IniFile).isFile())
        return;
    const TZqpMemIniFile ini(AppParams.IniFile, QStringConverter::Utf8);
    // A settings file of the wrong format is not used at all, as when the window reads it.
    if (IsTestFile(ini))
        ApplyLanguageSetting(ini.ReadString(kMain, kLanguageIni, QString()));
}

QString ReadClassServerSetting() {
    if (!QFileInfo(AppParams.IniFile).isFile())
        return {};
    const TZqpMemIniFile ini(AppParams.IniFile, QStringConverter::Utf8);
    // Empty when the file is missing or of the wrong format.
    return IsTestFile(ini) ? ini.ReadString(kMain, kClassServer, QString()).trimmed() : QString();
}

QString ReadLearnerSetting() {
    if (!QFileInfo(AppParams.IniFile).isFile())
        return {};
    const TZqpMemIniFile ini(AppParams.IniFile, QStringConverter::Utf8);
    // Goes through ReadProgramSettings from default settings, so the learner follows the same rule
    // as a full read.
    return IsTestFile(ini) ? ReadProgramSettings(ini, TProgramSettings(), true).Learner : QString();
}

QString WrongFormatText(const QString& fileName) {
    return RegisteredText("InvalidFileFormat"_L1, {fileName});
}

// Returns a message for the user when the file cannot be used, or nullopt when it can be updated.
// A NotRegular error is passed on to the caller; any other read error sets exists and returns its
// text. No bytes means no file: exists becomes false and ini stays untouched. Bytes that are not a
// well-formed INI are still loaded, and the wrong-format text is returned.
std::optional<QString> ReadFileToUpdate(const QString& fileName, TZqpMemIniFile& ini,
                                        bool& exists) {
    std::optional<QByteArray> bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const EFileError& e) {
        if (e.Kind() == TFileErrorKind::NotRegular)
            throw;
        exists = true;
        return FileErrorText(e);
    }
    exists = bytes.has_value();
    if (!bytes)
        return std::nullopt;
    ini.LoadFromBytes(*bytes);
    if (!ini.WellFormed())
        return WrongFormatText(fileName);
    return std::nullopt;
}

// Does nothing without a preset path.
void LoadPresetSettings(TZqpMemIniFile& ini) {
    if (AppParams.PresetIniFile.isEmpty())
        return;
    // The first settings of the user's own start from the installation's, hand-made keys such
    // as EscExit included.
    try {
        if (const std::optional<QByteArray> preset = ReadWholeFile(AppParams.PresetIniFile))
            ini.LoadFromBytes(*preset);
        // A preset that is not a well-formed INI is dropped, leaving ini empty.
        if (!ini.WellFormed())
            ini.LoadFromBytes(QByteArray());
    } catch (const EFileError&) {
        // A preset that cannot be read was reported at start-up; the new file starts empty.
    }
}

// On success returns a message with the problem and the new file name and leaves keepFile as it
// was; on failure sets keepFile and returns the reason instead.
QString SetSettingsFileAside(const QString& problem, bool& keepFile) {
    try {
        const QString kept = MoveFileAside(AppParams.IniFile, kSetAsideSuffix);
        return RegisteredText("SettingsFileKept"_L1, {problem, kept});
    } catch (const EFileError& e) {
        keepFile = true;
        return RegisteredText("SettingsFileNotKept"_L1, {problem, e.Reason()});
    }
}
