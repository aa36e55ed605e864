/*
 * Reads an INI document from bytes into ordered sections of typed items, answers key lookups
 * through a lazily built hash index, and writes the whole document back. Loading decodes the bytes
 * and splits the lines. Each trimmed line becomes a header, a comment, a key-value item or a text
 * item, and the lines before any header go into an unnamed first section. FindKey builds the
 * section's index on first use, and the non-const Items() clears it. The destructor calls
 * UpdateFile unless UpdateOnDestroy was turned off.
 */
#include "IniFile.h"

#include "AsciiCase.h"
#include "Exceptions.h"
#include "IniText.h"
#include "TextFile.h"

#include <QHashFunctions>
#include <cstdint>

namespace {
// FNV-1a over the ASCII-folded text, from the process's hash seed, so that keys equal but for
// ASCII case meet and a file cannot be made to collide on purpose.
std::size_t FoldedHash(QStringView key) {
    // Mixing in the seed makes slot positions differ from process to process. Folding each
    // character to upper case makes "key" and "KEY" hash alike.
    std::uint64_t h = 14695981039346656037ull ^ std::uint64_t(QHashSeed::globalSeed());
    for (QChar c : key) {
        h ^= UpperCaseAsciiChar(c.unicode());
        h *= 1099511628211ull;
    }
    // Only the low bits survive the mask, so the high bits are folded down to take part in
    // choosing the slot.
    return std::size_t(h ^ (h >> 29));
}
} // namespace

void TZQIniSection::BuildIndex() const {
    // The size is a power of two, at least 16 and at least twice the item count, so a mask can
    // replace the modulo and at least half the slots stay free. For example, 20 items give 16,
    // then 32, then 64 slots.
    std::size_t size = 16;
    while (size < std::size_t(FItems.size()) * 2)
        size *= 2;
    FIndex.assign(size, -1);
    const std::size_t mask = size - 1;
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        const TZQIniItem& item = FItems[i];
        if (item.Kind != TZQIniItemKind::KeyValue)
            continue;
        // Linear probing. It always ends because free slots outnumber items. A later duplicate of
        // a key is not inserted.
        for (std::size_t slot = FoldedHash(item.Key) & mask;; slot = (slot + 1) & mask) {
            if (FIndex[slot] < 0) {
                FIndex[slot] = qint32(i);
                break;
            }
            // The first item of a key is the one that is found.
            if (SameTextAscii(FItems[FIndex[slot]].Key, item.Key))
                break;
        }
    }
}

const TZQIniItem* TZQIniSection::FindKey(QStringView key) const {
    // Once built, the index has at least 16 slots, so it is rebuilt only after Items() has cleared
    // it.
    if (FIndex.empty())
        BuildIndex();
    const std::size_t mask = FIndex.size() - 1;
    // The probe stops at the first free slot. The first key-value item of a folded key is the one
    // returned.
    for (std::size_t slot = FoldedHash(key) & mask; FIndex[slot] >= 0; slot = (slot + 1) & mask) {
        const TZQIniItem& item = FItems[FIndex[slot]];
        if (SameTextAscii(item.Key, key))
            return &item;
    }
    return nullptr;
}

bool TZQIniSection::TryReadString(QStringView key, QString& value) const {
    const TZQIniItem* item = FindKey(key);
    // On a miss, value keeps what the caller passed in.
    if (item)
        value = item->Value;
    return item != nullptr;
}

QString TZQIniSection::ReadString(QStringView key, const QString& defaultValue) const {
    const TZQIniItem* item = FindKey(key);
    return item ? item->Value : defaultValue;
}

TZQIniFile::TZQIniFile(const QString& fileName, QStringConverter::Encoding encoding)
    : FFileName(fileName), FEncoding(encoding) {
    LoadFromFile();
}

TZQIniFile::~TZQIniFile() {
    if (!FUpdateOnDestroy)
        return;
    try {
        UpdateFile();
    } catch (const EFileError&) {
    }
}

void TZQIniFile::LoadFromFile() {
    // When ReadWholeFile yields no bytes, the document stays with no sections at all, not even the
    // unnamed one.
    FSections.clear();
    if (const std::optional<QByteArray> bytes = ReadWholeFile(FFileName))
        LoadFromBytes(*bytes);
}

void TZQIniFile::LoadFromBytes(const QByteArray& bytes) {
    FSections.clear();
    // The unnamed section always comes first. Text() writes no header for it.
    FSections.push_back(std::make_unique<TZQIniSection>(QString()));
    TZQIniSection* section = FSections.back().get();
    ForEachLine(DecodeText(bytes, FEncoding), [&](QStringView rawLine) {
        const QStringView line = TrimmedBlanks(rawLine);
        if (line.isEmpty())
            return;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            FSections.push_back(
                std::make_unique<TZQIniSection>(TrimBlanks(line.sliced(1, line.size() - 2))));
            section = FSections.back().get();
        } else if (line.startsWith(u';')) {
            section->Items().append(
                {TZQIniItemKind::Comment, QString(), line.sliced(1).toString()});
        } else if (const qsizetype eq = line.indexOf(u'='); eq >= 0) {
            // Key and value are slices of the trimmed line and are not trimmed further. "a = b"
            // gives the key "a " and the value " b".
            section->Items().append({TZQIniItemKind::KeyValue, line.first(eq).toString(),
                                     line.sliced(eq + 1).toString()});
        } else {
            section->Items().append({TZQIniItemKind::Text, QString(), line.toString()});
        }
    });
}

TZQIniSection* TZQIniFile::GetSection(QStringView name, bool create) {
    // Linear scan with ASCII folding. The first match wins when names repeat.
    for (const auto& section : FSections) {
        if (SameTextAscii(section->Name(), name))
            return section.get();
    }
    if (!create)
        return nullptr;
    FSections.push_back(std::make_unique<TZQIniSection>(name.toString()));
    return FSections.back().get();
}

const TZQIniSection* TZQIniFile::GetSection(QStringView name) const {
    // With create false, nothing is appended, so the document is not changed.
    return const_cast<TZQIniFile*>(this)->GetSection(name, false);
}

QString TZQIniFile::Text() const {
    QString text;
    for (const auto& section : FSections) {
        if (!section->Name().isEmpty())
            text += u'[' + section->Name() + u']' + FLineBreak;
        for (const TZQIniItem& item : section->Items()) {
            switch (item.Kind) {
            case TZQIniItemKind::KeyValue:
                text += item.Key + u'=' + item.Value + FLineBreak;
                break;
            case TZQIniItemKind::Comment:
                text += u';' + item.Value + FLineBreak;
                break;
            case TZQIniItemKind::Text:
                text += item.Value + FLineBreak;
                break;
            }
        }
        // Each section ends with an empty line, the always-present unnamed one included. The
        // output therefore starts with a line break even when nothing came before the first
        // header.
        text += FLineBreak;
    }
    return text;
}

void TZQIniFile::UpdateFile() const {
    // A blank name means the document has no file to go to.
    if (IsBlank(FFileName))
        return;
    try {
        WriteWholeFile(FFileName, EncodeTextLines(Text(), FEncoding));
    } catch (const EFileError&) {
        if (!FIgnoreSaveErrors)
            throw;
    }
}
