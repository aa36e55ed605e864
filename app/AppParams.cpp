#include "AppParams.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

TAppParams AppParams;

QString AppDirOf(const QString& executablePath) {
    const qsizetype slash = executablePath.lastIndexOf(u'/');
    QString dir = slash >= 0 ? executablePath.left(slash + 1) : QString();
    if (dir.endsWith(u'.'))
        dir.chop(1);
    if (dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

QString SettingsFileFor(const QString& executablePath, bool exeDirWritable) {
    // The executable has no extension here, so ".ini" is appended rather than swapped in.
    const QString besideExe = executablePath + QStringLiteral(".ini");
    if (exeDirWritable)
        return besideExe;
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Without a home there is nowhere better; the write at exit then fails quietly.
    if (configDir.isEmpty() || !QDir().mkpath(configDir))
        return besideExe;
    return configDir + u'/' + QFileInfo(besideExe).fileName();
}

QString HistoryFileFor(const QString& executablePath, bool exeDirWritable) {
    const QString name = QStringLiteral("history.sqlite");
    const QString besideExe = QFileInfo(executablePath).absolutePath() + u'/' + name;
    if (exeDirWritable)
        return besideExe;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dataDir.isEmpty() || !QDir().mkpath(dataDir))
        return besideExe;
    return dataDir + u'/' + name;
}

QString SettingsFileToRead() {
    // exists() follows links; a dangling link or a pipe of that name still hides the preset.
    const QFileInfo own(AppParams.IniFile);
    if (own.exists() || own.isSymLink() || AppParams.PresetIniFile.isEmpty())
        return AppParams.IniFile;
    return QFileInfo::exists(AppParams.PresetIniFile) ? AppParams.PresetIniFile : AppParams.IniFile;
}

void InitAppParams(const QString& executablePath) {
    TAppParams p;
    p.AppName = QStringLiteral("Numora");
    p.AppVersion = QStringLiteral("1.0");
    p.AppDate = QStringLiteral("2020.10.25");
    p.AppFullName = p.AppName + u' ' + p.AppVersion + QStringLiteral("  [") + QStringLiteral("64") +
                    QStringLiteral("-bit]");
    p.AppUrl = QStringLiteral("https://numora.example.org");
    // QFileInfo asks the system (access()), so a read-only mount or a missing folder counts too.
    const bool exeDirWritable = QFileInfo(QFileInfo(executablePath).absolutePath()).isWritable();
    p.IniFile = SettingsFileFor(executablePath, exeDirWritable);
    const QString besideExe = executablePath + QStringLiteral(".ini");
    p.PresetIniFile = p.IniFile == besideExe ? QString() : besideExe;
    p.HistoryFile = HistoryFileFor(executablePath, exeDirWritable);
    p.AppDir = AppDirOf(executablePath);
    p.LangDir = p.AppDir + QStringLiteral("/lang");
    p.LicenseText = QStringLiteral("License: <b>MIT</b>, free and open source\r\n"
                                   "Provided as is, without warranty of any kind");
    p.AutoSaveLastTest = true;
    p.AutoStart = false;
    AppParams = p;
}
