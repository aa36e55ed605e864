// TZqpMemIniFile on arbitrary bytes, in memory: read with and without an encoding, changed and
// written out, which must read back as written and write itself again unchanged.
#include "MemIniFile.h"

#include <QStringList>
#include <cstdlib>

namespace {
// Lookups cross every section with every key, 4 × 4 pairs, covering case variants of MAIN and
// empty names.
const QStringList Sections{QStringLiteral("MAIN"), QStringLiteral("main"), QString(),
                           QStringLiteral("Info")};
const QStringList Keys{QStringLiteral("Key"), QStringLiteral("A"), QString(),
                       QStringLiteral("FormMain.Left")};

// Position target with fixed name, never maximized, starting at 0,0 and 100 × 100; these are the
// values WriteFormPosition stores.
class TForm : public TFormPositionTarget {
public:
    QString FormName() const override { return QStringLiteral("FormMain"); }
    bool IsMaximized() const override { return false; }
    int Left() const override { return FLeft; }
    int Top() const override { return FTop; }
    int OuterWidth() const override { return FWidth; }
    int OuterHeight() const override { return FHeight; }
    void SetLeft(int v) override { FLeft = v; }
    void SetTop(int v) override { FTop = v; }
    void SetOuterWidth(int v) override { FWidth = v; }
    void SetOuterHeight(int v) override { FHeight = v; }

private:
    int FLeft = 0, FTop = 0, FWidth = 100, FHeight = 100;
};

// Results are discarded; only a crash or sanitizer report fails a run here.
void ReadAll(TZqpMemIniFile& ini) {
    for (const QString& s : Sections) {
        ini.SectionExists(s);
        for (const QString& k : Keys) {
            ini.ValueExists(s, k);
            ini.ReadString(s, k, QString());
            ini.ReadInteger(s, k, 0);
            ini.ReadBool(s, k, false);
        }
    }
    TForm form;
    ini.ReadFormPosition(form, QSize(1920, 1080));
}

// No file name: nothing is read from disk, and nothing is written.
void Load(TZqpMemIniFile& ini, const QByteArray& bytes) {
    ini.LoadFromBytes(bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    TZqpMemIniFile detected{QString()};
    Load(detected, bytes);
    ReadAll(detected);
    // The same bytes again, read as UTF-16 big-endian.
    TZqpMemIniFile utf16(QString(), QStringConverter::Utf16BE);
    Load(utf16, bytes);
    ReadAll(utf16);

    TZqpMemIniFile utf8(QString(), QStringConverter::Utf8);
    Load(utf8, bytes);
    ReadAll(utf8);
    // The check below reads Key and Count from MAIN, so a section name of only blanks has to be
    // written as MAIN.
    utf8.SetCurrentSection(QStringLiteral("  "));
    utf8.WriteString(QStringLiteral("Key"), QStringLiteral("value"));
    utf8.WriteInteger(QStringLiteral("Count"), -5);
    utf8.WriteFormPosition(TForm());
    // These bytes are the reference for the read-back and the second write.
    const QByteArray written = utf8.Bytes();

    TZqpMemIniFile again(QString(), QStringConverter::Utf8);
    Load(again, written);
    if (again.ReadString(QStringLiteral("MAIN"), QStringLiteral("Key"), QString()) !=
            QStringLiteral("value") ||
        again.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("Count"), 0) != -5)
        std::abort();
    // What the program writes is always text it can read back without loss.
    if (!again.WellFormed() && utf8.WellFormed())
        std::abort();
    // Loading the written bytes and writing them again must give the same bytes.
    if (again.Bytes() != written)
        std::abort();
    return 0;
}
