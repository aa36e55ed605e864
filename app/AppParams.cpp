#include "AppParams.h"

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

void InitAppParams(const QString& executablePath) {
    TAppParams p;
    p.AppName = QStringLiteral("Numora");
    p.AppVersion = QStringLiteral("1.0");
    p.AppDate = QStringLiteral("2020.10.25");
    p.AppFullName = p.AppName + u' ' + p.AppVersion + QStringLiteral("  [") + QStringLiteral("64") +
                    QStringLiteral("-bit]");
    p.AppUrl = QStringLiteral("https://numora.example.org");
    // The executable has no extension here, so ".ini" is appended rather than swapped in.
    p.IniFile = executablePath + QStringLiteral(".ini");
    p.AppDir = AppDirOf(executablePath);
    p.LangDir = p.AppDir + QStringLiteral("/lang");
    p.LicenseText = QStringLiteral("License: <b>MIT</b>, free and open source\r\n"
                                   "Provided as is, without warranty of any kind");
    p.AutoSaveLastTest = true;
    p.AutoStart = false;
    AppParams = p;
}
