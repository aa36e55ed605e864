// TZQIniFile on arbitrary bytes, in memory: every section and key found again by its own name,
// and once written the document reads back to the same text.
#include "AsciiCase.h"
#include "IniFile.h"
#include "TextFile.h"

#include <cstdlib>

namespace {
QString Reloaded(const QString& text, QStringConverter::Encoding encoding) {
    TZQIniFile ini(QString(), encoding);
    ini.LoadFromBytes(EncodeTextLines(text, encoding));
    return ini.Text();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    ini.LoadFromBytes(bytes);
    for (int i = 0; i < ini.SectionCount(); ++i) {
        const TZQIniSection& section = ini.Section(i);
        if (!ini.GetSection(section.Name()))
            std::abort();
        for (const TZQIniItem& item : section.Items()) {
            if (item.Kind == TZQIniItemKind::KeyValue && !section.KeyExists(item.Key))
                std::abort();
        }
        section.ReadString(u"Caption", QString());
    }
    // The index finds the first of keys equal but for ASCII case, as a scan from the top does:
    // checked for the last key of each section, which keeps the run linear.
    for (int i = 0; i < ini.SectionCount(); ++i) {
        const QList<TZQIniItem>& items = std::as_const(ini.Section(i)).Items();
        const TZQIniItem* last = nullptr;
        for (const TZQIniItem& item : items) {
            if (item.Kind == TZQIniItemKind::KeyValue)
                last = &item;
        }
        if (!last)
            continue;
        for (const TZQIniItem& first : items) {
            if (first.Kind == TZQIniItemKind::KeyValue && SameTextAscii(first.Key, last->Key)) {
                if (ini.Section(i).ReadString(last->Key, QString()) != first.Value)
                    std::abort();
                break;
            }
        }
    }
    ini.GetSection(u"MAIN", true);

    // The first write may still merge a section without a name ("[]") into the one before it,
    // since such a section has no header; after that the text is stable.
    const QString once = Reloaded(ini.Text(), QStringConverter::Utf8);
    if (Reloaded(once, QStringConverter::Utf8) != once)
        std::abort();
    return 0;
}
