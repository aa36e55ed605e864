#pragma once
// The locale of the program's language. Qt's own texts (standard buttons, the file dialog, the
// names of keys) and the dates, numbers and durations shown to people follow the chosen language
// file, not the system. Answers are read, and the report written, in the system's locale.

#include <QLocale>
#include <QString>

// The locale of the language in force (English while none is), in the user's own region where
// the system's locale speaks that language.
QLocale UiLocale();
// The locale a language file is written for: the Locale its Info section names, else the
// language its file name stands for in the locale table, else English.
QLocale LocaleOfLanguageFile(const QString& fileName, const QString& infoLocale);
// Makes the locale of AppParams.LangFile the program's and loads Qt's translations for it; for
// English, or a language Qt has no translation of, Qt's texts stay English.
void ApplyUiLocale();
// The name of the Qt translation in force ("qtbase_de"); empty when none is.
QString QtTranslationInForce();

// A duration for people: "1m 05.897s" in English, in the language's words and decimal sign.
QString DurationText(qint64 ms);
// Seconds with the language's unit: "0.65 s".
QString SecondsUnitText(const QString& number);
