#pragma once
// The program's one language manager, its MAIN section, and the table of every translatable
// text and component property with its built-in English text.

#include <QString>
#include <QStringList>

class EFileError;
class QObject;
class TFormAbout;
class TLangMgr;
class TLangSection;

extern TLangMgr* LangMgr;
extern TLangSection* LangSectionMain;

// Creates LangMgr when missing and lets it scan the language folder.
void CreateLangMgr();
// Registers the components of the main window (found by object name) and the texts.
void RegisterAppStrings(QObject* mainWindow);
// Registers the texts alone, creating the manager and the section when missing: for the
// command line, which has no window.
void RegisterTextStrings();
void FreeLangMgr();

// The text of a key in the active language; the built-in text, escapes converted, before the
// section exists.
QString GetLangString(const QString& key, const QString& defaultText);
// The built-in English text of a key registered by RegisterTextStrings; empty for another.
QString BuiltInText(QLatin1StringView key);
// GetLangString with its "%s" placeholders filled by the arguments in turn.
QString GetLangText(const QString& key, const QString& defaultText, const QStringList& arguments);
// GetLangString of a key and English text written in the code.
QString LangText(const char* key, const char* english);
// The text of a key registered by RegisterTextStrings, its built-in text written there alone;
// with arguments, its placeholders filled.
QString RegisteredText(QLatin1StringView key);
QString RegisteredText(QLatin1StringView key, const QStringList& arguments);
// A file error in the active language: what failed, the file and the system's reason.
QString FileErrorText(const EFileError& error);
// The language files that could not be read, named in one message; empty: none.
QString UnreadableLanguageFilesText();
