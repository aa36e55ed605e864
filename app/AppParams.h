#pragma once
// Process-wide names, version, paths and the two flags that several windows read.

#include <QString>

struct TAppParams {
    QString AppName;
    QString AppVersion;
    QString AppDate;
    QString AppFullName;
    QString AppUrl;
    QString AppDir;
    QString LangDir;
    QString LangFile;
    QString IniFile;
    // The login's own learner's practice history; the other learners' lie beside it
    // (LearnerHistoryFile).
    QString HistoryFile;
    // The settings file beside the executable when IniFile lies elsewhere (the executable's
    // folder takes no writes): a preconfigured installation's settings, read while IniFile
    // does not exist and never written. Empty when IniFile is that file itself.
    QString PresetIniFile;
    QString LicenseText;
    bool AutoSaveLastTest = true;
    bool AutoStart = false;
};

extern TAppParams AppParams;

// Fills AppParams from the path of the executable. Called once at start-up; tests call it with
// a path of their own so that the settings and language files live in a folder of theirs.
void InitAppParams(const QString& executablePath);

// The folder of a path with one trailing "." and then a trailing "/" removed.
QString AppDirOf(const QString& executablePath);

// The settings file: beside the executable while its folder takes writes (a portable copy),
// otherwise the same file name in the user's configuration folder, created here, so that an
// installed program keeps its settings (PresetIniFile then names the one beside it). The
// writability is passed in because a process running as root may write anywhere whatever the
// permission bits say.
QString SettingsFileFor(const QString& executablePath, bool exeDirWritable);

// The settings file to read: IniFile when there is anything of that name, else PresetIniFile
// when that exists, else IniFile.
QString SettingsFileToRead();

// The practice history: beside the settings file by the same rule, the executable's folder while
// it takes writes, otherwise the user's data folder (created here).
QString HistoryFileFor(const QString& executablePath, bool exeDirWritable);
