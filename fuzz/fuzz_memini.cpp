// TZqpMemIniFile on arbitrary bytes: loaded with and without an encoding, read, changed and
// written to another file, which must read back as written and write itself again unchanged.
#include "FuzzFiles.h"
#include "MemIniFile.h"

#include <QStringList>
#include <cstdlib>

namespace {
const QStringList Sections{QStringLiteral("MAIN"), QStringLiteral("main"), QString(),
                           QStringLiteral("Info")};
const QStringList Keys{QStringLiteral("Key"), QStringLiteral("A"), QString(),
                       QStringLiteral("FormMain.Left")};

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

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = WriteFuzzFile("in.ini", data, size);
    const QString work = WriteFuzzFile("work.ini", data, size);

    TZqpMemIniFile detected(path);
    ReadAll(detected);
    TZqpMemIniFile utf16(path, QStringConverter::Utf16BE);
    ReadAll(utf16);

    TZqpMemIniFile utf8(work, QStringConverter::Utf8);
    ReadAll(utf8);
    utf8.SetCurrentSection(QStringLiteral("  "));
    utf8.WriteString(QStringLiteral("Key"), QStringLiteral("value"));
    utf8.WriteInteger(QStringLiteral("Count"), -5);
    utf8.WriteFormPosition(TForm());
    utf8.UpdateFile();
    const QByteArray written = ReadBytes(work);

    TZqpMemIniFile again(work, QStringConverter::Utf8);
    if (again.ReadString(QStringLiteral("MAIN"), QStringLiteral("Key"), QString()) !=
            QStringLiteral("value") ||
        again.ReadInteger(QStringLiteral("MAIN"), QStringLiteral("Count"), 0) != -5)
        std::abort();
    again.UpdateFile();
    if (ReadBytes(work) != written)
        std::abort();
    return 0;
}
