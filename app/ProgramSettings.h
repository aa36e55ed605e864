#pragma once
// The program's own keys of the settings file, each named with its default once, beside the
// test keys (ReadTestParams / WriteTestParams); and the reading of that file at start-up, with
// the choice of language it implies, for the window and the command line alike.

#include "Exceptions.h"
#include "HistoryRecords.h"
#include "MemIniFile.h"

#include <QString>
#include <memory>
#include <optional>

#include <QLocale>

// The window's name, which the settings file keys its position with ("FormMain.Left").
inline constexpr QLatin1StringView kSettingsWindowName("FormMain");

// The text sizes the window steps through, in per cent.
inline constexpr int kTextScaleNormal = 100;
inline constexpr int kTextScaleMax = 200;
inline constexpr int kTextScaleStep = 25;

struct TProgramSettings {
    bool AutoSaveLastTest = true;
    // Escape closes the window.
    bool EscExit = false;
    bool ShowExpressionClock = false;
    bool InstantFeedback = false;
    // Answers judged within this are fast (FluencySeconds, the settings file's alone).
    qint64 FluencyMs = kFluencyMsDefault;
    // The language file the settings name (LanguageIni), a name in the language folder.
    QString LanguageIni;
    // The window in its high contrast look.
    bool HighContrast = false;
    // Every text of the window at this size, in per cent of its design (TextScale).
    int TextScale = kTextScaleNormal;
    // The class server's connection (ClassServer, the settings file's alone); empty: none.
    QString ClassServer;
    // Who takes the tests (Learner, the settings file's alone); empty: the login's own learner.
    QString Learner;
};

// The program's keys of a test or settings file's MAIN section; a key that is missing keeps the
// value of current. FluencySeconds, ClassServer and Learner only from the settings file
// (settingsFile): a test file opened later never changes them.
TProgramSettings ReadProgramSettings(const TZqpMemIniFile& ini, const TProgramSettings& current,
                                     bool settingsFile);
// Writes them into the MAIN section, keeping every other key. The switches that are off are
// written only where the file has them already: a settings file never written with them keeps
// its layout.
void WriteProgramSettings(TZqpMemIniFile& ini, const TProgramSettings& settings);
// The Autostart key of a test file.
// The class server's connection text of the settings file; empty: none.
QString ReadClassServerSetting();
// The learner the settings file names, read as the window reads it; empty: the login's own. For
// the command line, which has no window.
QString ReadLearnerSetting();
bool ReadAutostart(const TZqpMemIniFile& ini);

// A file about to be written over, read as it is to keep what else it holds; exists tells
// whether there was anything. The problem when it cannot be read as the format, since writing
// its garbled reading back would destroy it; throws for a folder or pipe of that name.
std::optional<QString> ReadFileToUpdate(const QString& fileName, TZqpMemIniFile& ini, bool& exists);
// The installation's settings beside the program, where there are any: the start of a user's own.
void LoadPresetSettings(TZqpMemIniFile& ini);
// A settings file that cannot be read is kept under its name with this added.
inline const QString kSetAsideSuffix = QStringLiteral(".bad");
// Moves the settings file that cannot be read aside and says so, problem first; where it cannot
// be moved, keepFile is set: it is never written over.
QString SetSettingsFileAside(const QString& problem, bool& keepFile);
// "Wrong file format!" for the file, in the language in force.
QString WrongFormatText(const QString& fileName);

// The settings file as start-up reads it, once, for both the first-run check and the settings
// themselves.
struct TSettingsRead {
    QString FileName;
    // Null when there is no such file or it could not be read.
    std::unique_ptr<TZqpMemIniFile> Ini;
    std::optional<EFileError> Error;
    // The file's own encoding, for the first-run check, when it is not the one it is read in.
    std::unique_ptr<TZqpMemIniFile> AsEncoded;
};
TSettingsRead ReadSettingsFile();
// No window position stored yet: the program has not been closed since it was installed.
bool FirstRun(const TSettingsRead& settings);
bool FirstRun();

// The language file for the locale in the language folder, on a first run only.
void InitLang(const TSettingsRead& settings);
void InitLang(const QLocale& locale);
void InitLang();
QString LanguageFileForLocale(const QLocale& locale);
// The language a file name of the locale table stands for (any letter case); AnyLanguage for
// another name.
QLocale::Language LanguageOfFileName(const QString& fileName);
// Takes a LanguageIni value as the language file when it names a file of the language folder.
void ApplyLanguageSetting(const QString& name);
// The language that the settings file names, read as the window reads it; for the command line,
// which has no window.
void ReadLanguageSetting();
