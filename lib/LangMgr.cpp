/*
 * Scans a folder for language files, which are INI files. Each one is read only far enough to know
 * its English name, native name and locale. TLangMgr also holds sections of string texts and
 * component property texts that the program registers with their defaults. Loading a language
 * reads its INI file and replaces each registered text that the file provides, capped in length.
 * Each section then writes its texts into the live components' properties. Sections and items must
 * be registered before a language is loaded, since loading only replaces keys that already exist.
 */
#include "LangMgr.h"

#include "Exceptions.h"
#include "IniFile.h"
#include "IniText.h"
#include "LangMgrHelper.h"
#include "MemIniFile.h"
#include "RTTI.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <algorithm>

namespace {
const QString CaptionProperty = QStringLiteral("Caption");
const QString HintProperty = QStringLiteral("Hint");

QString Capped(const QString& text) {
    if (text.size() <= MaxLanguageTextLength)
        return text;
    // The length is counted in UTF-16 units. When the last kept unit is a high surrogate, it is
    // dropped as well, so the result is one unit shorter than the bound.
    qsizetype length = MaxLanguageTextLength;
    // Never half of a surrogate pair.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
} // namespace

// ---- TLangIniList

const TLangIniListItem& TLangIniList::GetItems(int index) const {
    if (index < 0 || index >= FItems.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems.at(index);
}

void TLangIniList::Scan(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    // QDir given an empty name refers to the current directory, so an empty name is refused first.
    if (folder.isEmpty() || !dir.exists())
        return;
    // The ending is compared here rather than by a name filter, which would start the regular
    // expression engine at start-up for one wildcard.
    const QString ending = u'.' + extension;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    QStringList paths;
    for (const QFileInfo& entry : entries)
        if (entry.fileName().endsWith(ending, Qt::CaseInsensitive))
            paths.append(entry.absoluteFilePath());
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Every candidate is read whole. A read error other than NotRegular is stored and the scan
    // goes on with the next file.
    for (const QString& path : std::as_const(paths)) {
        std::optional<QByteArray> bytes;
        try {
            bytes = ReadWholeFile(path);
        } catch (const EFileError& e) {
            // A pipe or a device is no language file; one that fails to read is reported.
            if (e.Kind() != TFileErrorKind::NotRegular)
                FReadErrors.push_back(e);
            continue;
        }
        if (!bytes)
            continue;
        // A file that lacks either name in its Info section gives no item and is left out of the
        // list.
        if (std::optional<TLangIniListItem> item = ItemOf(path, *bytes))
            FItems.append(*item);
    }
}

std::optional<TLangIniListItem> TLangIniList::ItemOf(const QString& fileName,
                                                     const QByteArray& bytes) const {
    // Only the names and the locale are wanted of a file that holds every text of the program:
    // the lines are read as TZqpMemIniFile reads them (byte-order mark, blanks, the first section
    // and the first key of a name, in any letter case), up to the end of the first Info section.
    std::optional<QString> english;
    std::optional<QString> native;
    std::optional<QString> locale;
    // True once the lines read decide the keys: the Info section has ended, or all were found
    // (a later key of a name does not count).
    auto read = [&](const QString& text) {
        // Each pass starts from no values, so the second pass over the whole file does not mix
        // with the first.
        english.reset();
        native.reset();
        locale.reset();
        bool inInfo = false;
        qsizetype start = 0;
        const qsizetype n = text.size();
        while (start < n) {
            qsizetype end = start;
            while (end < n && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            const QStringView line = TrimmedBlanks(QStringView(text).sliced(start, end - start));
            // A CR LF pair advances two characters; a lone CR or LF advances one.
            start = end + (end + 1 < n && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                // A header after the Info section ends it. Whatever was found so far is final.
                if (inInfo)
                    return true;
                // The flag also goes back to false at any later non-Info header, but a header
                // reached while it is set returns first, so only the first Info section is read.
                inInfo = TrimmedBlanks(line.sliced(1, line.size() - 2))
                             .compare(FInfoSection, Qt::CaseInsensitive) == 0;
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (!inInfo || eq < 0)
                continue;
            const QStringView key = TrimmedBlanks(line.first(eq));
            // A value is taken only if it is still empty, so the first line of each key counts.
            for (auto [wanted, value] :
                 {std::pair{&FKeyNameInEnglish, &english}, std::pair{&FKeyNameNative, &native},
                  std::pair{&FKeyLocale, &locale}})
                if (!*value && key.compare(*wanted, Qt::CaseInsensitive) == 0)
                    *value = TrimBlanks(line.sliced(eq + 1));
            if (english && native && locale)
                return true;
        }
        // The end of the text came without a decision. For the first piece this triggers the pass
        // over the whole file.
        return false;
    };
    const QStringConverter::Encoding encoding = DetectEncoding(bytes);
    // The names stand at the top: only the lines of the first two kilobytes are decoded, and the
    // whole file only when those do not decide. A line feed is a byte of its own, never part of
    // a character, in every encoding but UTF-16, so the piece ends with whole lines.
    constexpr qsizetype FirstPiece = 2048;
    const bool byteLines =
        encoding != QStringConverter::Utf16LE && encoding != QStringConverter::Utf16BE;
    // The piece runs up to and including the first line feed at or after byte 2048. For a
    // 5000-byte file with a line feed at byte 2100, bytes 0 to 2100 are decoded. For UTF-16, or
    // when there is no such line feed, the whole file is decoded once.
    const qsizetype cut = byteLines ? bytes.indexOf('\n', FirstPiece) : -1;
    if (cut < 0 || !read(DecodeText(bytes.first(cut + 1), encoding)))
        read(DecodeText(bytes, encoding));
    // The locale may be missing and becomes empty, but both names are required.
    if (!english || !native)
        return std::nullopt;
    return TLangIniListItem{fileName, *english, *native, locale.value_or(QString())};
}

void TLangIniList::FillNames(QStringList& list, const QString& separator) const {
    list.clear();
    for (const TLangIniListItem& item : FItems) {
        // Equal names are shown once; otherwise they appear as English name, separator, native
        // name.
        if (item.LangNameInEnglish == item.LangNameNative)
            list.append(item.LangNameInEnglish);
        else
            list.append(item.LangNameInEnglish + separator + item.LangNameNative);
    }
}

int TLangIniList::IndexOfFileName(const QString& fileName) const {
    // Paths are compared whole after toUpper, which folds all letters, not ASCII only.
    const QString wanted = fileName.toUpper();
    for (int i = 0; i < FItems.size(); ++i) {
        if (FItems.at(i).FileName.toUpper() == wanted)
            return i;
    }
    return -1;
}

// ---- TLangComponentItem

void TLangComponentItem::AddProperty(const QString& propertyPath, const QString& text) {
    // A path already present gets the new text in place of the old.
    Properties.insert(propertyPath, text);
}

QString TLangComponentItem::GetProperty(const QString& propertyPath,
                                        const QString& defaultValue) const {
    return Properties.value(propertyPath, defaultValue);
}

// ---- TLangSection

TLangSection::TLangSection(const QString& name) : FName(name) {}

void TLangSection::AddString(const QString& key, const QString& text) {
    FStrings.insert(key, text);
}

QString TLangSection::GetString(const QString& key, const QString& defaultValue) const {
    // Escapes are converted at each read, while the stored text stays as written in the file.
    return ConvertEscapes(FStrings.value(key, defaultValue));
}

TLangComponentItem& TLangSection::AddComponent(QObject* component) {
    // Items are keyed by objectName, and a null object gets the empty name. A second object with
    // the same name shares the first one's item, which keeps its first object.
    const QString name = component ? component->objectName() : QString();
    auto [it, inserted] = FComponents.try_emplace(name);
    if (inserted)
        it->second.Component = component;
    return it->second;
}

TLangComponentItem& TLangSection::AddControl(QObject* control) {
    TLangComponentItem& item = AddComponent(control);
    QString caption;
    // Here the caption is added only when it can be read from the control.
    if (TryGetPropertyText(control, CaptionProperty, caption))
        item.AddCaption(caption);
    return item;
}

TLangComponentItem& TLangSection::AddTexts(QObject* object, bool caption, bool hint) {
    TLangComponentItem& item = AddComponent(object);
    // Unlike AddControl, the property is registered even when reading it falls back to the empty
    // default.
    if (caption)
        item.AddProperty(CaptionProperty, GetPropertyText(object, CaptionProperty, QString()));
    if (hint)
        item.AddProperty(HintProperty, GetPropertyText(object, HintProperty, QString()));
    return item;
}

TLangComponentItem& TLangSection::AddAction(QObject* action, bool caption, bool hint) {
    return AddTexts(action, caption, hint);
}

TLangComponentItem& TLangSection::AddLabel(QObject* label, bool caption, bool hint) {
    return AddTexts(label, caption, hint);
}

TLangComponentItem* TLangSection::TryGetComponentItem(const QString& componentName) {
    const auto it = FComponents.find(componentName);
    return it == FComponents.end() ? nullptr : &it->second;
}

const TLangComponentItem* TLangSection::TryGetComponentItem(const QString& componentName) const {
    const auto it = FComponents.find(componentName);
    return it == FComponents.end() ? nullptr : &it->second;
}

QString TLangSection::GetComponentProperty(const QString& componentName,
                                           const QString& propertyPath,
                                           const QString& defaultValue) const {
    const TLangComponentItem* item = TryGetComponentItem(componentName);
    return item ? item->GetProperty(propertyPath, defaultValue) : defaultValue;
}

void TLangSection::LoadFromIni(const TZQIniFile& ini) {
    const TZQIniSection* section = ini.GetSection(FName);
    if (!section)
        return;
    // Only strings already registered are looked up. Keys of the file that are not registered are
    // ignored, and missing keys keep their present text.
    for (auto it = FStrings.begin(); it != FStrings.end(); ++it) {
        if (QString value; section->TryReadString(it.key(), value))
            it.value() = Capped(value);
    }
    for (auto& [name, item] : FComponents) {
        for (auto it = item.Properties.begin(); it != item.Properties.end(); ++it) {
            // The file key is built from the component's name, the separator and the property
            // path.
            const QString key = ComponentPropertyKey(name, FPropertySeparator, it.key());
            if (QString value; section->TryReadString(key, value))
                it.value() = Capped(value);
        }
    }
}

void TLangSection::ApplyToComponents() const {
    for (const auto& [name, item] : FComponents) {
        QObject* component = item.Component.data();
        // An item whose object pointer is null here is skipped.
        if (!component)
            continue;
        for (auto it = item.Properties.cbegin(); it != item.Properties.cend(); ++it) {
            const QString text = ConvertEscapes(it.value());
            QString objectProperty;
            QString rest;
            // A path without an object part is set on the component itself. Otherwise the named
            // object property is resolved first, and the text is dropped when it resolves to
            // nothing.
            if (!SplitPropertyPath(it.key(), objectProperty, rest)) {
                SetPropertyText(component, it.key(), text);
            } else if (QObject* target = GetObjectProperty(component, objectProperty)) {
                SetPropertyText(target, rest, text);
            }
        }
    }
}

// ---- TLangMgr

TLangMgr::TLangMgr() = default;
TLangMgr::~TLangMgr() = default;

TLangSection* TLangMgr::AddSection(const QString& name) {
    // Each section is held by a unique_ptr, so a returned pointer stays valid when the vector
    // grows.
    FSections.push_back(std::make_unique<TLangSection>(name));
    return FSections.back().get();
}

TLangSection* TLangMgr::GetSection(int index) const {
    if (index < 0 || index >= SectionCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FSections[std::size_t(index)].get();
}

void TLangMgr::ScanLanguageFiles(const QString& folder, const QString& extension) {
    FLanguageFiles.Scan(folder, extension);
}

void TLangMgr::FillLanguageNames(QStringList& list, const QString& separator) const {
    FLanguageFiles.FillNames(list, separator);
}

int TLangMgr::IndexOfLanguageFile(const QString& fileName) const {
    return FLanguageFiles.IndexOfFileName(fileName);
}

QString TLangMgr::GetLanguageFileName(int index) const {
    // Out of range gives an empty name, not an exception as GetItems would.
    if (index < 0 || index >= FLanguageFiles.Count())
        return QString();
    return FLanguageFiles.GetItems(index).FileName;
}

void TLangMgr::SetActiveLanguageByIndex(int index) {
    if (index < 0 || index >= FLanguageFiles.Count()) {
        // An index out of range clears the active language and loads nothing, so the current texts
        // stay as they are.
        FActiveLanguageIndex = -1;
        return;
    }
    // The index is set before loading, so it stays set even if the load throws.
    FActiveLanguageIndex = index;
    LoadLanguageFile(FLanguageFiles.GetItems(index).FileName);
}

void TLangMgr::SetActiveLanguageByFileName(const QString& fileName) {
    SetActiveLanguageByIndex(IndexOfLanguageFile(fileName));
}

void TLangMgr::LoadLanguageFile(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return;
    TZQIniFile ini(fileName, QStringConverter::Utf8);
    // The file is only read. With the write on destruction turned off, the destructor leaves it as
    // it was.
    ini.SetUpdateOnDestroy(false);
    LoadLanguage(ini);
}

void TLangMgr::LoadLanguage(const TZQIniFile& ini) {
    // Sections are loaded and applied one after another, in the order they were added.
    for (const auto& section : FSections) {
        section->LoadFromIni(ini);
        section->ApplyToComponents();
    }
}
