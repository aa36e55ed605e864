// TZQIniFile on arbitrary bytes: every section and key found again by its own name, and once
// written the document reads back to the same text.
#include "FuzzFiles.h"
#include "IniFile.h"

#include <cstdlib>

namespace {
QString WriteAndReload(const QString& path, QStringConverter::Encoding encoding) {
    {
        TZQIniFile ini(path, encoding); // written back on destruction
    }
    TZQIniFile ini(path, encoding);
    ini.SetUpdateOnDestroy(false);
    return ini.Text();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = WriteFuzzFile("in.ini", data, size);

    TZQIniFile ini(path, QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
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
    ini.GetSection(u"MAIN", true);
    ini.Text();

    // The first write may still merge a section without a name ("[]") into the one before it,
    // since such a section has no header; after that the text is stable. Each write is synced
    // to disk, so there is one round only.
    const QString work = WriteFuzzFile("work.ini", data, size);
    const QString once = WriteAndReload(work, QStringConverter::Utf8);
    if (WriteAndReload(work, QStringConverter::Utf8) != once)
        std::abort();
    return 0;
}
