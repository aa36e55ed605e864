#include "IniFile.h"

#include "AsciiCase.h"
#include "Exceptions.h"
#include "IniText.h"
#include "TextFile.h"

namespace {
QString UpperCaseAscii(QStringView text) {
    QString upper(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        upper[i] = QChar(UpperCaseAsciiChar(text[i].unicode()));
    return upper;
}
} // namespace

const TZQIniItem* TZQIniSection::FindKey(QStringView key) const {
    if (!FIndex) {
        FIndex = std::make_unique<QHash<QString, qsizetype>>();
        FIndex->reserve(FItems.size());
        // Backwards, so that the first item of a key is the one that stays.
        for (qsizetype i = FItems.size() - 1; i >= 0; --i) {
            if (FItems[i].Kind == TZQIniItemKind::KeyValue)
                FIndex->insert(UpperCaseAscii(FItems[i].Key), i);
        }
    }
    const auto it = FIndex->constFind(UpperCaseAscii(key));
    return it == FIndex->cend() ? nullptr : &FItems[*it];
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
    FSections.clear();
    if (const std::optional<QByteArray> bytes = ReadWholeFile(FFileName))
        LoadFromBytes(*bytes);
}

void TZQIniFile::LoadFromBytes(const QByteArray& bytes) {
    FSections.clear();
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
            section->Items().append({TZQIniItemKind::KeyValue, line.first(eq).toString(),
                                     line.sliced(eq + 1).toString()});
        } else {
            section->Items().append({TZQIniItemKind::Text, QString(), line.toString()});
        }
    });
}

TZQIniSection* TZQIniFile::GetSection(QStringView name, bool create) {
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
        text += FLineBreak;
    }
    return text;
}

void TZQIniFile::UpdateFile() const {
    if (IsBlank(FFileName))
        return;
    try {
        WriteWholeFile(FFileName, EncodeTextLines(Text(), FEncoding));
    } catch (const EFileError&) {
        if (!FIgnoreSaveErrors)
            throw;
    }
}
