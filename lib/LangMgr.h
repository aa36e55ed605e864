#pragma once
// The language manager. The program registers each translatable text under a key with its
// built-in English text, and each translatable component property with its design-time text;
// loading a language file replaces the registered texts by those the file holds and writes the
// component texts into the components at once. Texts are held raw; escapes are converted each
// time a text is handed out or written into a component.
//
// A language file is read as UTF-8 with TZQIniFile. Its section Info names the language
// (LangName_InEnglish, LangName_Native); each other section belongs to the TLangSection of that
// name and holds text keys and component keys "name.property" or "name.object.property".

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Exceptions.h"

class QObject;
class TZQIniFile;

// Texts taken from a language file are cut to this many characters: real ones are a line or
// two, and a control handed a megabyte of text stalls the window.
inline constexpr qsizetype MaxLanguageTextLength = 1024;

struct TLangIniListItem {
    QString FileName;
    QString LangNameInEnglish;
    QString LangNameNative;
    // The locale the file is written for ("de_DE"), from its Info key Locale; empty when the
    // file names none.
    QString Locale;
};

// The language files that name their language.
class TLangIniList {
public:
    int Count() const { return int(FItems.size()); }
    // Throws EListError for an index outside the list.
    const TLangIniListItem& GetItems(int index) const;

    // Appends the files directly in the folder (hidden ones included) whose names end in
    // "." + extension, sorted without regard to case, that have both names in Info. A missing
    // folder adds nothing. Entries that are no regular files (pipes, devices, folders) are
    // skipped without being opened; a file that cannot be read is left out and its error kept
    // in ReadErrors.
    void Scan(const QString& folder, const QString& extension);
    // The item of a file with that content (read with byte-order-mark detection), or nothing
    // when its Info section lacks a name.
    std::optional<TLangIniListItem> ItemOf(const QString& fileName, const QByteArray& bytes) const;
    // The files that Scan left out because they could not be read, in scan order.
    const std::vector<EFileError>& ReadErrors() const { return FReadErrors; }
    // "English name + separator + native name", or the one name when both are equal.
    void FillNames(QStringList& list, const QString& separator) const;
    // Compares the paths in full upper case; -1 when not listed.
    int IndexOfFileName(const QString& fileName) const;

    QString InfoSection() const { return FInfoSection; }
    QString KeyNameInEnglish() const { return FKeyNameInEnglish; }
    QString KeyNameNative() const { return FKeyNameNative; }

private:
    QList<TLangIniListItem> FItems;
    std::vector<EFileError> FReadErrors;
    const QString FInfoSection = QStringLiteral("Info");
    const QString FKeyNameInEnglish = QStringLiteral("LangName_InEnglish");
    const QString FKeyNameNative = QStringLiteral("LangName_Native");
    const QString FKeyLocale = QStringLiteral("Locale");
};

// The texts of one component by property path. The component is watched: once it is destroyed
// its texts are no longer applied.
struct TLangComponentItem {
    QPointer<QObject> Component;
    // A component has a few texts: a map's node each costs far less than the table a
    // hash makes at its first entry, and there is one item for every control.
    QMap<QString, QString> Properties;

    void AddProperty(const QString& propertyPath, const QString& text);
    void AddCaption(const QString& text) { AddProperty(QStringLiteral("Caption"), text); }
    QString GetProperty(const QString& propertyPath, const QString& defaultValue) const;
};

class TLangSection {
public:
    explicit TLangSection(const QString& name);

    TLangSection(const TLangSection&) = delete;
    TLangSection& operator=(const TLangSection&) = delete;

    QString Name() const { return FName; }
    QString PropertySeparator() const { return FPropertySeparator; }
    const QHash<QString, QString>& Strings() const { return FStrings; }
    const std::map<QString, TLangComponentItem>& Components() const { return FComponents; }

    // Registers or replaces a text.
    void AddString(const QString& key, const QString& text);
    // The key's text, else the default; either with escapes converted.
    QString GetString(const QString& key, const QString& defaultValue) const;

    // The item of the component's object name, created when the name is new; an existing item
    // is returned unchanged, also when another component of that name registered it. The
    // reference stays valid for the section's life.
    TLangComponentItem& AddComponent(QObject* component);
    // AddComponent, then "Caption" with the current caption when the control has a readable
    // string property Caption.
    TLangComponentItem& AddControl(QObject* control);
    // AddComponent, then "Caption" and/or "Hint" with the object's current texts (read through
    // its properties Caption and Hint), also when they are empty.
    TLangComponentItem& AddAction(QObject* action, bool caption, bool hint);
    TLangComponentItem& AddLabel(QObject* label, bool caption, bool hint);
    TLangComponentItem* TryGetComponentItem(const QString& componentName);
    const TLangComponentItem* TryGetComponentItem(const QString& componentName) const;
    // The registered text of that property, else the default; escapes are not converted.
    QString GetComponentProperty(const QString& componentName, const QString& propertyPath,
                                 const QString& defaultValue) const;

    // Takes from the file's section of this name the value of every registered key it has, cut
    // to MaxLanguageTextLength; texts whose keys are missing keep what they had.
    void LoadFromIni(const TZQIniFile& ini);
    // Writes every registered property text, escapes converted, into its component; paths or
    // properties that do not exist or are no strings are skipped.
    void ApplyToComponents() const;

private:
    TLangComponentItem& AddTexts(QObject* object, bool caption, bool hint);

    QString FName;
    QString FPropertySeparator = QStringLiteral(".");
    QHash<QString, QString> FStrings;
    // A node map: the references AddComponent hands out survive later registrations.
    std::map<QString, TLangComponentItem> FComponents;
};

class TLangMgr {
public:
    TLangMgr();
    ~TLangMgr();

    TLangMgr(const TLangMgr&) = delete;
    TLangMgr& operator=(const TLangMgr&) = delete;

    const TLangIniList& LanguageFiles() const { return FLanguageFiles; }
    int ActiveLanguageIndex() const { return FActiveLanguageIndex; }

    TLangSection* AddSection(const QString& name);
    int SectionCount() const { return int(FSections.size()); }
    // Throws EListError for an index outside the list.
    TLangSection* GetSection(int index) const;

    void ScanLanguageFiles(const QString& folder, const QString& extension);
    void FillLanguageNames(QStringList& list, const QString& separator) const;
    int IndexOfLanguageFile(const QString& fileName) const;
    // The path at the index, or an empty string for an index outside the list.
    QString GetLanguageFileName(int index) const;

    // A valid index becomes active and its file is loaded; any other sets the index to -1 and
    // leaves every text as it is.
    void SetActiveLanguageByIndex(int index);
    // Only a listed file is loaded.
    void SetActiveLanguageByFileName(const QString& fileName);
    // Loads every section from the file and applies it; a missing file does nothing, one that
    // cannot be read throws EFileError.
    void LoadLanguageFile(const QString& fileName);
    // The same with a document already read.
    void LoadLanguage(const TZQIniFile& ini);

private:
    TLangIniList FLanguageFiles;
    std::vector<std::unique_ptr<TLangSection>> FSections;
    int FActiveLanguageIndex = -1;
};
