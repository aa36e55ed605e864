#pragma once
// A main window with its About window, started as the program starts them, over language files
// that the test writes into the window's language folder.

#include "AppStrings.h"
#include "FormAbout.h"
#include "FormFixture.h"
#include "TestFiles.h"

#include <QFile>
#include <QList>
#include <QPair>

using TLangEntries = QList<QPair<QString, QString>>;

// Writes a language file as the shipped ones are written: UTF-8 with a byte-order mark, CR LF.
// The Info section is left out when both names are empty.
inline void WriteLangFile(const QString& path, const QString& nameInEnglish,
                          const QString& nameNative, const TLangEntries& main) {
    QString text;
    if (!nameInEnglish.isEmpty() || !nameNative.isEmpty())
        text += QStringLiteral("[Info]\r\nLangName_InEnglish=") + nameInEnglish +
                QStringLiteral("\r\nLangName_Native=") + nameNative + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("[MAIN]\r\n");
    for (const auto& [key, value] : main)
        text += key + u'=' + value + QStringLiteral("\r\n");
    WriteBytes(path, kBom + text.toUtf8());
}

class TLangFormFixture {
public:
    // A settings file without a window position, so the locale picks no language of its own.
    TLangFormFixture() { WriteSettings({}); }

    void WriteSettings(const QString& extraLines) {
        WriteText(AppParams.IniFile,
                  QStringLiteral("[MAIN]\r\nTestType=Addition\r\n") + extraLines);
    }
    QString LangPath(const QString& fileName) const {
        return Fx.Path(QStringLiteral("lang/") + fileName);
    }
    void WriteLang(const QString& fileName, const QString& nameInEnglish, const QString& nameNative,
                   const TLangEntries& main) const {
        WriteLangFile(LangPath(fileName), nameInEnglish, nameNative, main);
    }

    // Creates the main window and brings the current language into force, in start-up order.
    // The About window is built before the language comes into force, so that the tests see it
    // follow every change of language as an open one must.
    TFormMain* Start(const QStringList& args = {}) {
        TFormMain* f = Fx.Create(args);
        FAbout = f->AboutForm();
        f->ApplyStartupLanguage();
        return f;
    }
    // The window as the program starts it, the About window not yet built.
    TFormMain* StartWithoutAbout(const QStringList& args = {}) {
        TFormMain* f = Fx.Create(args);
        f->ApplyStartupLanguage();
        return f;
    }
    TFormAbout* About() const { return FAbout; }

    TFormFixture Fx;

private:
    TFormAbout* FAbout = nullptr;
};
