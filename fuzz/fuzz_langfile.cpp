// A language file of arbitrary bytes, in memory: loaded into a registered section and applied to
// a small object with string, non-string and object properties, and read for the language list.
#include "IniFile.h"
#include "LangMgr.h"

#include <QObject>
#include <cstdlib>

namespace {
class THeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
public:
    QString FCaption;
};

class TTarget : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(QString Hint MEMBER FHint)
    Q_PROPERTY(int Tag MEMBER FTag)
    Q_PROPERTY(THeader* Header READ Header)
    Q_PROPERTY(QObject* Nothing READ Nothing)
public:
    TTarget() { setObjectName(QStringLiteral("actRun")); }
    THeader* Header() { return &FHeader; }
    QObject* Nothing() const { return nullptr; }

    QString FCaption = QStringLiteral("Start");
    QString FHint = QStringLiteral("Run");
    int FTag = 0;
    THeader FHeader;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TTarget target;
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    section.AddAction(&target, true, true);
    TLangComponentItem& item = section.AddComponent(&target);
    item.AddProperty(QStringLiteral("Header.Caption"), QStringLiteral("No"));
    item.AddProperty(QStringLiteral("Tag"), QStringLiteral("1"));
    item.AddProperty(QStringLiteral("Nothing.Caption"), QStringLiteral("x"));
    item.AddProperty(QStringLiteral("Header.Missing.Caption"), QStringLiteral("x"));
    section.AddString(QStringLiteral("PressF9ToRun"), QStringLiteral("Press F9 to run test"));
    section.AddString(QStringLiteral("Format"), QStringLiteral("%s of %s"));

    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    ini.LoadFromBytes(bytes);
    mgr.LoadLanguage(ini);
    section.GetString(QStringLiteral("PressF9ToRun"), QString());
    section.GetString(QStringLiteral("Format"), QString());
    // Escapes only shorten a text, so no control ever gets more than the cap.
    if (target.FCaption.size() > MaxLanguageTextLength ||
        target.FHeader.FCaption.size() > MaxLanguageTextLength)
        std::abort();

    // The list reads the same bytes again, with byte-order-mark detection.
    mgr.LanguageFiles().ItemOf(QStringLiteral("lang.ini"), bytes);
    return 0;
}

#include "fuzz_langfile.moc"
