/*
 * Keeps the chosen locale and Qt's own translator in two file-scope globals that ApplyUiLocale
 * replaces on each call. UiLocale and the duration texts read the locale from there, falling back
 * to US English in the user's region until ApplyUiLocale has run. The locale comes from the
 * language file's Info Locale when that names a known one, else from its file name, and Qt's
 * qtbase translation is loaded for every language but English.
 */
#include "UiLocale.h"

#include "AppParams.h"
#include "AppStrings.h"
#include "LangMgr.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <optional>

namespace {
std::optional<QLocale> gUiLocale;
// Owns the installed translator so that it can be removed from the application before another is
// loaded.
std::unique_ptr<QTranslator> gQtTranslator;

// The user's own locale where it speaks the language, so that its region's dates stay (en_GB,
// de_AT, pt_PT); the language's own otherwise.
QLocale InRegion(const QLocale& language) {
    const QLocale user;
    return user.language() == language.language() ? user : language;
}

QString PadLeft2(qint64 n) {
    return QString::number(n).rightJustified(2, u'0');
}
} // namespace

QLocale UiLocale() {
    return gUiLocale ? *gUiLocale : InRegion(QLocale(QLocale::English, QLocale::UnitedStates));
}

QLocale LocaleOfLanguageFile(const QString& fileName, const QString& infoLocale) {
    if (!infoLocale.isEmpty()) {
        const QLocale named(infoLocale);
        // QLocale turns a name it does not know into C.
        if (named.language() != QLocale::C)
            return named;
    }
    if (!fileName.isEmpty()) {
        const QLocale::Language language = LanguageOfFileName(QFileInfo(fileName).fileName());
        if (language != QLocale::AnyLanguage)
            return QLocale(language);
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void ApplyUiLocale() {
    QString infoLocale;
    // The Info section's Locale is looked up only when a language manager exists and knows the
    // file; otherwise the file name decides.
    if (LangMgr && !AppParams.LangFile.isEmpty()) {
        const int index = LangMgr->IndexOfLanguageFile(AppParams.LangFile);
        if (index >= 0)
            infoLocale = LangMgr->LanguageFiles().GetItems(index).Locale;
    }
    gUiLocale = InRegion(AppParams.LangFile.isEmpty()
                             ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : LocaleOfLanguageFile(AppParams.LangFile, infoLocale));
    // Without an application object only the locale is set, since no translator can be installed.
    if (!QCoreApplication::instance())
        return;
    // The old translator goes first, so switching to English leaves Qt's texts untranslated rather
    // than in the previous language.
    if (gQtTranslator) {
        QCoreApplication::removeTranslator(gQtTranslator.get());
        gQtTranslator.reset();
    }
    if (gUiLocale->language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets, the dialogs and the key names.
    if (translator->load(*gUiLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        // Kept only when loading succeeded; a language with no qtbase file leaves none in force.
        gQtTranslator = std::move(translator);
    }
}

QString QtTranslationInForce() {
    return gQtTranslator ? QFileInfo(gQtTranslator->filePath()).completeBaseName() : QString();
}

QString DurationText(qint64 ms) {
    // Example: 65897 ms gives minutes 1 and rest 5897, so the seconds are "05" and "897" joined by
    // the locale's decimal point.
    const qint64 minutes = ms / 60000;
    const qint64 rest = ms - minutes * 60000;
    const QString seconds = PadLeft2(rest / 1000) + UiLocale().decimalPoint() +
                            QString::number(rest % 1000).rightJustified(3, u'0');
    return RegisteredText(QLatin1StringView("DurationMinSec"), {QString::number(minutes), seconds});
}

QString SecondsUnitText(const QString& number) {
    return RegisteredText(QLatin1StringView("SecondsUnit"), {number});
}
