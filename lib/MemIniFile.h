#pragma once
// TZqpMemIniFile: an INI file held in memory, read and written whole, under the test files and
// the settings file. Sections and keys keep their order and spelling; names are matched without
// regard to case and the first match wins, so of two sections with one name only the first is
// seen (both are written back).

#include <QSize>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <optional>
#include <vector>

// What ReadFormPosition and WriteFormPosition need of a window. The library does not link the
// widgets, so the main window hands an adapter over.
class TFormPositionTarget {
public:
    virtual ~TFormPositionTarget();
    virtual QString FormName() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int OuterWidth() const = 0;
    virtual int OuterHeight() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetOuterWidth(int width) = 0;
    virtual void SetOuterHeight(int height) = 0;
};

class TZqpMemIniFile {
public:
    // Without an encoding the byte-order mark chooses UTF-8 or UTF-16 (LE, BE); a file without
    // one is read with the locale's 8-bit codec. A missing file starts empty; one that exists
    // but cannot be read, is no regular file or is larger than MaxTextFileSize throws
    // EFileError.
    explicit TZqpMemIniFile(const QString& fileName);
    TZqpMemIniFile(const QString& fileName, QStringConverter::Encoding encoding);
    TZqpMemIniFile(const QString& fileName, QStringConverter::Encoding encoding,
                   bool updateOnDestroy);
    // Writes the file when UpdateOnDestroy is on; a failure is swallowed here, since a
    // destructor cannot report it (call UpdateFile to learn of it).
    ~TZqpMemIniFile();

    TZqpMemIniFile(const TZqpMemIniFile&) = delete;
    TZqpMemIniFile& operator=(const TZqpMemIniFile&) = delete;

    QString FileName() const { return FFileName; }

    // Replaces the content by the bytes read as the file's content would be (the same encoding
    // rules); the file name stays where UpdateFile writes.
    void LoadFromBytes(const QByteArray& bytes);
    // False when the content last loaded was not valid text of its encoding or held a NUL
    // character: such a reading is garbled and must not be written back over the file.
    bool WellFormed() const { return FWellFormed; }
    bool UpdateOnDestroy() const { return FUpdateOnDestroy; }
    void SetUpdateOnDestroy(bool value) { FUpdateOnDestroy = value; }

    // An empty or blank section becomes "MAIN" when read, and stays so.
    QString CurrentSection();
    void SetCurrentSection(const QString& section) { FCurrentSection = section; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    QString ReadString(const QString& key, const QString& defaultValue);
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteString(const QString& key, const QString& value);

    // "0x1F" (longer than two characters) and "$1F" are hexadecimal, "-12" and "+12" decimal;
    // anything else, and a value outside 32 bits, gives the default.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    qint32 ReadInteger(const QString& key, qint32 defaultValue);
    void WriteInteger(const QString& section, const QString& key, qint32 value);
    void WriteInteger(const QString& key, qint32 value);

    // Any integer other than 0 is true; words such as "true" give the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool ReadBool(const QString& key, bool defaultValue);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteBool(const QString& key, bool value);

    // Keys: the form's name followed by ".Maximized", ".Left", ".Top", ".Width", ".Height".
    // A maximized form keeps only its Maximized key; reading never looks at Maximized and
    // keeps the window on a screen of the size the caller gives (an empty size: no bound above).
    void WriteFormPosition(const QString& section, const TFormPositionTarget& form);
    void WriteFormPosition(const TFormPositionTarget& form);
    void ReadFormPosition(const QString& section, TFormPositionTarget& form,
                          const QSize& screen) const;
    void ReadFormPosition(TFormPositionTarget& form, const QSize& screen);

    // Removes every line of the key from the section; nothing when there is none.
    void DeleteKey(const QString& section, const QString& key);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Every section as a header, its lines and one empty line, each line ended by CR LF, after
    // the encoding's byte-order mark.
    QByteArray Bytes() const;
    // Writes Bytes() to the file; the old file stays byte for byte on failure, which throws
    // EFileError naming the file with the system's reason.
    void UpdateFile() const;

private:
    // A line "key=value" kept as its two trimmed halves; a line without "=" keeps its text in
    // Key and never matches.
    struct TLine {
        QString Key;
        QString Value;
        bool HasValue = true;
    };
    struct TSection {
        QString Name;
        std::vector<TLine> Lines;
    };

    void Load();
    const TSection* FindSection(const QString& name) const;
    TSection* FindSection(const QString& name);
    static qsizetype IndexOfKey(const TSection& section, const QString& key);
    QString Content() const;

    QString FFileName;
    // Without one given, the encoding found when loading is used for writing.
    std::optional<QStringConverter::Encoding> FEncoding;
    QStringConverter::Encoding FWriteEncoding = QStringConverter::Utf8;
    bool FUpdateOnDestroy = false;
    bool FWellFormed = true;
    QString FCurrentSection;
    std::vector<TSection> FSections;
};
