/*
 * Implements TZqpMemIniFile, which reads a whole file into memory, decodes it and parses it into
 * ordered sections of key lines, and writes the file back in one piece. Reads find a section with
 * FindSection and a key with IndexOfKey, both case-insensitive and taking the first match. Writes
 * change only the in-memory lines until Bytes or UpdateFile serializes them with the encoding
 * chosen at load. The overloads without a section go through CurrentSection. Integers are parsed
 * here as hexadecimal or decimal, and window positions pass through a TFormPositionTarget.
 */
#include "MemIniFile.h"

#include "Exceptions.h"
#include "IniText.h"
#include "TextFile.h"

#include <limits>

TFormPositionTarget::~TFormPositionTarget() = default;

namespace {

// The section CurrentSection falls back to when no section, or a blank one, has been set.
const QString MainSection = QStringLiteral("MAIN");

// Returns -1 for any character that is not a hexadecimal digit, which makes ParseHex reject the
// whole value.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Hexadecimal digits up to 32 bits; FFFFFFFF is -1, as the bits say.
bool ParseHex(QStringView digits, qint32& value) {
    // Nine digits overflow at once: "100000000" exceeds the 32-bit maximum after its last digit
    // and is rejected. Leading zeros are harmless because n stays small.
    if (digits.isEmpty())
        return false;
    quint64 n = 0;
    for (QChar c : digits) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        n = n * 16 + quint64(d);
        if (n > std::numeric_limits<quint32>::max())
            return false;
    }
    // Going through quint32 keeps the bit pattern, so "80000000" gives the smallest qint32 and
    // "FFFFFFFF" gives -1.
    value = qint32(quint32(n));
    return true;
}

// An optional sign followed by at least one digit; a lone "-" or "+" is rejected.
bool ParseDecimal(QStringView text, qint32& value) {
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return false;
    qint64 n = 0;
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
        // Allowing one past the maximum lets "-2147483648" through. The qint64 accumulator cannot
        // overflow because the bound is checked after each digit.
        if (n > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    if (negative)
        n = -n;
    // Rejects the positive case that the loop still allowed, for example "2147483648".
    if (n > std::numeric_limits<qint32>::max())
        return false;
    value = qint32(n);
    return true;
}

bool ParseIniInteger(QStringView text, qint32& value) {
    // "0x" alone is only two characters, so it falls through to ParseDecimal and fails. "$" alone
    // reaches ParseHex empty and fails too.
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X")))
        return ParseHex(text.sliced(2), value);
    if (text.startsWith(u'$'))
        return ParseHex(text.sliced(1), value);
    return ParseDecimal(text, value);
}

// Below the lower bound gives the lower bound, else above the upper bound the upper one; on a
// screen too small for both the lower bound wins.
int Clamp(int value, int low, int high) {
    // Checking low first makes the lower bound win: with a screen 30 wide, high is -20 and 70
    // gives 0.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

// No encoding is given, so FEncoding stays empty and the encoding is detected from the bytes.
TZqpMemIniFile::TZqpMemIniFile(const QString& fileName) : FFileName(fileName) {
    Load();
}

TZqpMemIniFile::TZqpMemIniFile(const QString& fileName, QStringConverter::Encoding encoding)
    : TZqpMemIniFile(fileName, encoding, false) {}

TZqpMemIniFile::TZqpMemIniFile(const QString& fileName, QStringConverter::Encoding encoding,
                               bool updateOnDestroy)
    : FFileName(fileName), FEncoding(encoding), FUpdateOnDestroy(updateOnDestroy) {
    Load();
}

TZqpMemIniFile::~TZqpMemIniFile() {
    // Only an instance created or set with UpdateOnDestroy writes itself back.
    if (!FUpdateOnDestroy)
        return;
    try {
        UpdateFile();
    } catch (const EFileError&) {
    }
}

void TZqpMemIniFile::Load() {
    const std::optional<QByteArray> bytes = ReadWholeFile(FFileName);
    if (bytes) {
        LoadFromBytes(*bytes);
        return;
    }
    // No bytes: the content starts empty and counts as well-formed, and it is later written with
    // the given encoding or the system one.
    FSections.clear();
    FWellFormed = true;
    FWriteEncoding = FEncoding.value_or(QStringConverter::System);
}

void TZqpMemIniFile::LoadFromBytes(const QByteArray& bytes) {
    FSections.clear();
    // A given encoding wins over the one detected from the bytes and is also used for writing
    // back.
    FWriteEncoding = FEncoding.value_or(DetectEncoding(bytes));
    const QString text = DecodeText(bytes, FWriteEncoding, &FWellFormed);
    TSection* section = nullptr;
    ForEachLine(text, [&](QStringView rawLine) {
        const QStringView line = TrimmedBlanks(rawLine);
        // Blank lines and ";" comments are dropped here, so UpdateFile does not write them back.
        if (line.isEmpty() || line.startsWith(u';'))
            return;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            FSections.push_back({TrimBlanks(line.sliced(1, line.size() - 2)), {}});
            // The pointer is taken again after each push_back because the vector may reallocate.
            section = &FSections.back();
            return;
        }
        // Lines before the first header belong to no section and are dropped.
        if (!section)
            return;
        // The split is at the first "=", so "a = b = c" gives key "a" and value "b = c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            section->Lines.push_back({line.toString(), QString(), false});
        else
            section->Lines.push_back(
                {TrimBlanks(line.first(eq)), TrimBlanks(line.sliced(eq + 1)), true});
    });
}

const TZqpMemIniFile::TSection* TZqpMemIniFile::FindSection(const QString& name) const {
    for (const TSection& section : FSections) {
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

TZqpMemIniFile::TSection* TZqpMemIniFile::FindSection(const QString& name) {
    // Shares the const search; the result points into this object's own non-const sections.
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

qsizetype TZqpMemIniFile::IndexOfKey(const TSection& section, const QString& key) {
    for (qsizetype i = 0; i < qsizetype(section.Lines.size()); ++i) {
        const TLine& line = section.Lines[i];
        // Lines without "=" are skipped, so they can never be read, replaced or deleted as keys.
        if (line.HasValue && line.Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TZqpMemIniFile::CurrentSection() {
    // The fallback is stored, so later calls return "MAIN" without checking again.
    if (IsBlank(FCurrentSection))
        FCurrentSection = MainSection;
    return FCurrentSection;
}

QString TZqpMemIniFile::ReadString(const QString& section, const QString& key,
                                   const QString& defaultValue) const {
    const TSection* s = FindSection(section);
    if (!s)
        return defaultValue;
    const qsizetype i = IndexOfKey(*s, key);
    // A key that is present with an empty value gives the empty string, not the default.
    return i >= 0 ? s->Lines[i].Value : defaultValue;
}

QString TZqpMemIniFile::ReadString(const QString& key, const QString& defaultValue) {
    return ReadString(CurrentSection(), key, defaultValue);
}

void TZqpMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    TSection* s = FindSection(section);
    if (!s) {
        // A new section takes the caller's spelling and goes after all existing ones.
        FSections.push_back({section, {}});
        s = &FSections.back();
    }
    // The caller's spelling of the key replaces the one in the file.
    const qsizetype i = IndexOfKey(*s, key);
    if (i >= 0)
        s->Lines[i] = {key, value, true};
    else
        s->Lines.push_back({key, value, true});
}

void TZqpMemIniFile::WriteString(const QString& key, const QString& value) {
    WriteString(CurrentSection(), key, value);
}

qint32 TZqpMemIniFile::ReadInteger(const QString& section, const QString& key,
                                   qint32 defaultValue) const {
    qint32 value = 0;
    // A missing key reads as an empty string, which fails to parse and so gives the default.
    return ParseIniInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

qint32 TZqpMemIniFile::ReadInteger(const QString& key, qint32 defaultValue) {
    return ReadInteger(CurrentSection(), key, defaultValue);
}

void TZqpMemIniFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

void TZqpMemIniFile::WriteInteger(const QString& key, qint32 value) {
    WriteInteger(CurrentSection(), key, value);
}

bool TZqpMemIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default is passed as 1 or 0, so an unparsable value gives it back, while "2" reads as
    // true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TZqpMemIniFile::ReadBool(const QString& key, bool defaultValue) {
    return ReadBool(CurrentSection(), key, defaultValue);
}

void TZqpMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TZqpMemIniFile::WriteBool(const QString& key, bool value) {
    WriteBool(CurrentSection(), key, value);
}

void TZqpMemIniFile::WriteFormPosition(const QString& section, const TFormPositionTarget& form) {
    const QString name = form.FormName();
    const bool maximized = form.IsMaximized();
    WriteBool(section, name + QStringLiteral(".Maximized"), maximized);
    // Position keys written earlier are not removed here; they stay in the section as they were.
    if (maximized)
        return;
    WriteInteger(section, name + QStringLiteral(".Left"), form.Left());
    WriteInteger(section, name + QStringLiteral(".Top"), form.Top());
    WriteInteger(section, name + QStringLiteral(".Width"), form.OuterWidth());
    WriteInteger(section, name + QStringLiteral(".Height"), form.OuterHeight());
}

void TZqpMemIniFile::WriteFormPosition(const TFormPositionTarget& form) {
    WriteFormPosition(CurrentSection(), form);
}

void TZqpMemIniFile::ReadFormPosition(const QString& section, TFormPositionTarget& form,
                                      const QSize& screen) const {
    // An empty size lifts the upper bound to the int maximum, and subtracting 50 from it cannot
    // overflow.
    const bool bounded = !screen.isEmpty();
    const int w = bounded ? screen.width() : std::numeric_limits<int>::max();
    const int h = bounded ? screen.height() : std::numeric_limits<int>::max();
    const QString name = form.FormName();
    // Each value is applied before the next default is taken from the form.
    form.SetLeft(
        Clamp(ReadInteger(section, name + QStringLiteral(".Left"), form.Left()), 0, w - 50));
    // With a 1920x1080 screen, Left 2000 becomes 1870 and a stored Width of 30 becomes 50.
    form.SetTop(Clamp(ReadInteger(section, name + QStringLiteral(".Top"), form.Top()), 0, h - 50));
    form.SetOuterWidth(
        Clamp(ReadInteger(section, name + QStringLiteral(".Width"), form.OuterWidth()), 50, w));
    form.SetOuterHeight(
        Clamp(ReadInteger(section, name + QStringLiteral(".Height"), form.OuterHeight()), 50, h));
}

void TZqpMemIniFile::ReadFormPosition(TFormPositionTarget& form, const QSize& screen) {
    ReadFormPosition(CurrentSection(), form, screen);
}

bool TZqpMemIniFile::SectionExists(const QString& section) const {
    return FindSection(section) != nullptr;
}

void TZqpMemIniFile::DeleteKey(const QString& section, const QString& key) {
    TSection* s = FindSection(section);
    if (!s)
        return;
    // The search is repeated after each erase so that duplicate lines of the key all go; erasing
    // shifts the lines after it.
    for (qsizetype i; (i = IndexOfKey(*s, key)) >= 0;)
        s->Lines.erase(s->Lines.begin() + i);
}

bool TZqpMemIniFile::ValueExists(const QString& section, const QString& key) const {
    const TSection* s = FindSection(section);
    return s && IndexOfKey(*s, key) >= 0;
}

QString TZqpMemIniFile::Content() const {
    QString text;
    qsizetype length = 0;
    for (const TSection& section : FSections) {
        // The reservation is an estimate: 6 covers the brackets, the header's CR LF and the empty
        // line after the section, and 3 covers "=" and CR LF.
        length += section.Name.size() + 6;
        for (const TLine& line : section.Lines)
            length += line.Key.size() + line.Value.size() + 3;
    }
    text.reserve(length);
    const QString lineBreak = QStringLiteral("\r\n");
    for (const TSection& section : FSections) {
        text += u'[' + section.Name + u']' + lineBreak;
        for (const TLine& line : section.Lines) {
            if (line.HasValue)
                text += line.Key + u'=' + line.Value + lineBreak;
            else
                text += line.Key + lineBreak;
        }
        // The empty line that ends every section, the last one included.
        text += lineBreak;
    }
    return text;
}

QByteArray TZqpMemIniFile::Bytes() const {
    // Encodes with the encoding chosen when the file was loaded, or the one given at construction.
    return EncodeTextLines(Content(), FWriteEncoding);
}

void TZqpMemIniFile::UpdateFile() const {
    // Any error from WriteWholeFile reaches the caller; the destructor is the only caller that
    // swallows it.
    WriteWholeFile(FFileName, Bytes());
}
