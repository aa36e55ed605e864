#pragma once
// TZQIniFile: an ordered INI document that keeps every line, comments and plain text included,
// in the order of the file. Lines before the first header live in a section without a name.
// Keys and values are kept exactly as written on either side of the first "=", and names are
// matched by folding the ASCII letters only. The language files are read with it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringView>
#include <memory>
#include <vector>

enum class TZQIniItemKind { KeyValue = 0, Comment = 1, Text = 2 };

struct TZQIniItem {
    TZQIniItemKind Kind = TZQIniItemKind::KeyValue;
    QString Key;
    // The value of a key-value line, the text after ";" of a comment, the whole text line.
    QString Value;
};

// Keys are found through an index built on the first lookup, so that looking up every key of
// a large section takes linear time; changing the items through Items() drops the index.
class TZQIniSection {
public:
    explicit TZQIniSection(const QString& name) : FName(name) {}

    QString Name() const { return FName; }
    QList<TZQIniItem>& Items() {
        FIndex.clear();
        return FItems;
    }
    const QList<TZQIniItem>& Items() const { return FItems; }

    bool KeyExists(QStringView key) const { return FindKey(key) != nullptr; }
    QString ReadString(QStringView key, const QString& defaultValue) const;
    // The value of the key in one lookup; false when the key is missing.
    bool TryReadString(QStringView key, QString& value) const;

private:
    const TZQIniItem* FindKey(QStringView key) const;
    void BuildIndex() const;

    QString FName;
    QList<TZQIniItem> FItems;
    // Open addressing over the positions of the first key-value item of each key (ASCII case
    // folded); -1 marks a free slot. Empty until the first lookup. 32 bits are plenty (no
    // memory holds 2^31 items) and keep the table small enough to stay in the cache longer.
    mutable std::vector<qint32> FIndex;
};

class TZQIniFile {
public:
    // Loads the file when it exists (a byte-order mark of the encoding is skipped); one that
    // exists but cannot be read, is no regular file or is larger than MaxTextFileSize throws
    // EFileError.
    TZQIniFile(const QString& fileName, QStringConverter::Encoding encoding);
    // Writes the file when UpdateOnDestroy is on. A failure is swallowed here, since a
    // destructor cannot report it.
    ~TZQIniFile();

    TZQIniFile(const TZQIniFile&) = delete;
    TZQIniFile& operator=(const TZQIniFile&) = delete;

    QString FileName() const { return FFileName; }
    // Replaces the document by the bytes read as the file's content would be.
    void LoadFromBytes(const QByteArray& bytes);
    bool UpdateOnDestroy() const { return FUpdateOnDestroy; }
    void SetUpdateOnDestroy(bool value) { FUpdateOnDestroy = value; }
    bool IgnoreSaveErrors() const { return FIgnoreSaveErrors; }
    void SetIgnoreSaveErrors(bool value) { FIgnoreSaveErrors = value; }

    int SectionCount() const { return int(FSections.size()); }
    TZQIniSection& Section(int index) { return *FSections.at(index); }
    const TZQIniSection& Section(int index) const { return *FSections.at(index); }

    // The first section of that name, or, when none has it, a new one appended when create is
    // set, else nullptr.
    TZQIniSection* GetSection(QStringView name, bool create);
    const TZQIniSection* GetSection(QStringView name) const;

    // Each section as its header (none for an unnamed one) and items, every line ended by CR LF,
    // and an empty line after every section.
    QString Text() const;
    // Writes Text() with the encoding's byte-order mark; nothing for a blank file name. A failed
    // write throws EFileError naming the file and the system's reason unless IgnoreSaveErrors
    // is on; the old file stays byte for byte.
    void UpdateFile() const;

private:
    void LoadFromFile();

    QString FFileName;
    QStringConverter::Encoding FEncoding;
    QString FLineBreak = QStringLiteral("\r\n");
    bool FUpdateOnDestroy = true;
    bool FIgnoreSaveErrors = false;
    std::vector<std::unique_ptr<TZQIniSection>> FSections;
};
