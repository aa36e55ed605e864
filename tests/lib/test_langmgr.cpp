// The language manager with its helpers: properties by name, escapes, the list of language
// files and loading a language into registered texts and components.
#include "Exceptions.h"
#include "IniFile.h"
#include "LangMgr.h"
#include "LangMgrHelper.h"
#include "MemIniFile.h"
#include "RTTI.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Reached through TControl's Header property, so a key such as "colNo.Header.Caption" writes
// FCaption here.
class THeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
public:
    using QObject::QObject;
    QString FCaption;
};

// Reached through Appearance, so "Appearance.SubCaption" needs a second object hop with another
// type.
class TAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SubCaption MEMBER FSubCaption)
public:
    using QObject::QObject;
    QString FSubCaption;
};

// Stands for the program's controls and actions: string properties Caption and Hint, others
// that are not strings, and objects of their own.
class TControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(QString Hint MEMBER FHint)
    Q_PROPERTY(int Tag MEMBER FTag)
    Q_PROPERTY(QByteArray Data MEMBER FData)
    Q_PROPERTY(QString Fixed READ Fixed)
    Q_PROPERTY(THeader* Header READ Header)
    Q_PROPERTY(TAppearance* Appearance READ Appearance)
    Q_PROPERTY(QObject* Nothing READ Nothing)
public:
    // The object name is the component name used in language keys, such as "actRun" in
    // "actRun.Caption".
    explicit TControl(const QString& name, const QString& caption = QString(),
                      const QString& hint = QString())
        : FCaption(caption), FHint(hint) {
        setObjectName(name);
    }
    // Has no WRITE, so SetPropertyText must refuse it while GetPropertyText still reads it.
    QString Fixed() const { return QStringLiteral("fixed"); }
    THeader* Header() const { return FHeader; }
    TAppearance* Appearance() const { return FAppearance; }
    // Returns a null object, so GetObjectProperty yields null even though the property exists.
    QObject* Nothing() const { return nullptr; }

    QString FCaption;
    QString FHint;
    int FTag = 0;
    // A non-string property that every test expects unchanged after texts are set.
    QByteArray FData = "data";
    // Parented to the control, so it is deleted with it. setPropertyText compares this pointer to
    // show that the Header property is never replaced.
    THeader* FHeader = new THeader(this);
    TAppearance* FAppearance = new TAppearance(this);
};

// Adds a property of its own, so name lookups must find properties declared by the subclass as
// well as those of TControl and QObject.
class TDerivedControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Extra MEMBER FExtra)
public:
    using TControl::TControl;
    QString FExtra = QStringLiteral("extra");
};

// Has a Hint but no Caption, so AddControl registers no property for it.
class THintOnly : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Hint MEMBER FHint)
public:
    explicit THintOnly(const QString& name) { setObjectName(name); }
    QString FHint = QStringLiteral("hint");
};

class TestLangMgr : public QObject {
    Q_OBJECT
private slots:
    void init();

    void getPropertyText_data();
    void getPropertyText();
    void setPropertyText_data();
    void setPropertyText();
    void dynamicPropertiesAreNotSeen();
    void getObjectProperty_data();
    void getObjectProperty();

    void convertEscapes_data();
    void convertEscapes();

    void getString();
    void registration();
    void addComponentKeepsFirstItem();

    void scanListsNamedFilesOnly();
    void scanMatchesTheEndingInAnyCase();
    void namesReadAsTheIniReaderReadsThem_data();
    void namesReadAsTheIniReaderReadsThem();
    void missingFolderListsNothing();
    void scanSkipsWhatItCannotRead();
    void indexOfLanguageFileUsesFullUpperCase();
    void sections();

    void loadAndApply();
    void laterFileKeepsEarlierTranslations();
    void invalidIndexChangesNothing_data();
    void invalidIndexChangesNothing();
    void unlistedFileIsNotLoaded();
    void missingSectionOrFileChangesNothing();
    void unreadableLanguageFileThrows();
    void destroyedComponentIsSkipped();
    void longTextsAreCut_data();
    void longTextsAreCut();
    void fillPlaceholders_data();
    void fillPlaceholders();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes);
    void MakeLanguageFolder();
    void Register(TLangSection& section);

    // Made afresh in init for each test, with FLangDir holding the language files and a "sub"
    // folder that the scan must not enter.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FLangDir;
    // Held by unique_ptr so destroyedComponentIsSkipped can delete controls in the middle of a
    // test. init makes new ones, so texts applied in one test never carry over.
    std::unique_ptr<TControl> FAction, FHeadCtl, FTagCtl, FSheet, FLabel, FCaseCtl;
};

void TestLangMgr::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FLangDir = FDir->filePath(QStringLiteral("lang"));
    QVERIFY(QDir().mkpath(FLangDir + QStringLiteral("/sub")));
    FAction = std::make_unique<TControl>(QStringLiteral("actRun"), QStringLiteral("Start test"),
                                         QStringLiteral("Run selected test"));
    FHeadCtl = std::make_unique<TControl>(QStringLiteral("colNo"));
    FTagCtl = std::make_unique<TControl>(QStringLiteral("ctlTag"));
    FSheet = std::make_unique<TControl>(QStringLiteral("sheetTest"), QStringLiteral("Test"));
    FLabel = std::make_unique<TControl>(QStringLiteral("lblBlank"), QStringLiteral("Blank"));
    FCaseCtl = std::make_unique<TControl>(QStringLiteral("ctlCase"), QStringLiteral("case"));
}

QString TestLangMgr::WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(FLangDir).filePath(name);
    WriteBytes(path, bytes);
    return path;
}

// The scan lists .hidden.ini, en.ini, other.ini, pl.ini and Zh.ini, in that order, so pl.ini has
// index 3 and other.ini index 2. It skips sub/de.ini (in a subfolder), nonative.ini (no native
// name) and notes.txt (wrong ending). pl.ini has the UTF-8 mark and CRLF line ends. Its MAIN
// section tests case folding ("COLNO.appearance.SUBCAPTION"), a key with a blank
// ("lblBlank.Caption "), an empty value, an integer property and a key nobody registered.
void TestLangMgr::MakeLanguageFolder() {
    const QByteArray mark("\xEF\xBB\xBF");
    WriteFile(QStringLiteral("pl.ini"),
              mark + "[Info]\r\nLangName_InEnglish=Polish\r\nLangName_Native=Polski\r\n"
                     "[MAIN]\r\n"
                     "; translated by hand\r\n"
                     "actRun.Caption=Uruchom\r\n"
                     "actRun.Hint=Uruchom test\\nteraz\r\n"
                     "colNo.Header.Caption=Nr\r\n"
                     "COLNO.appearance.SUBCAPTION=Podpis\\tz tabem\r\n"
                     "ctlTag.Tag=5\r\n"
                     "ctlTag.Header.Caption=Tag header\r\n"
                     "sheetTest.Caption=Test PL\r\n"
                     "lblBlank.Caption =Spacja\r\n"
                     "ctlCase.caption=Wielko\xc5\x9b\xc4\x87\r\n"
                     "PressF9ToRun=Naci\xc5\x9bnij F9\r\n"
                     "Empty=\r\n"
                     "Unregistered=ignored\r\n");
    WriteFile(QStringLiteral("en.ini"), "[Info]\nLangName_InEnglish=English\n"
                                        "LangName_Native=English\n[MAIN]\nactRun.Caption=Run\n");
    WriteFile(QStringLiteral("Zh.ini"),
              mark +
                  "[Info]\nLangName_InEnglish=Chinese\nLangName_Native=\xe4\xb8\xad\xe6\x96\x87\n");
    WriteFile(QStringLiteral(".hidden.ini"),
              "[Info]\nLangName_InEnglish=Hidden\nLangName_Native=Ukryty\n");
    WriteFile(QStringLiteral("sub/de.ini"),
              "[Info]\nLangName_InEnglish=German\nLangName_Native=Deutsch\n");
    WriteFile(QStringLiteral("nonative.ini"), "[Info]\nLangName_InEnglish=None\n"
                                              "[MAIN]\nactRun.Caption=Never\n");
    WriteFile(QStringLiteral("notes.txt"),
              "[Info]\nLangName_InEnglish=Text\nLangName_Native=Text\n");
    WriteFile(QStringLiteral("other.ini"),
              "[Info]\nLangName_InEnglish=Other\nLangName_Native=Inny\n"
              "[MAIN]\nactRun.Caption=Inne uruchom\n");
}

// The two AddComponent calls for colNo return the same item, so its properties add up. "Tag" is
// registered as text although the property is an int. AddLabel with (true, false) registers only
// Caption, as registration shows for the opposite flags.
void TestLangMgr::Register(TLangSection& section) {
    section.AddAction(FAction.get(), true, true);
    section.AddComponent(FHeadCtl.get())
        .AddProperty(QStringLiteral("Header.Caption"), QStringLiteral("No"));
    section.AddComponent(FHeadCtl.get())
        .AddProperty(QStringLiteral("Appearance.SubCaption"), QStringLiteral("Sub"));
    section.AddComponent(FTagCtl.get()).AddProperty(QStringLiteral("Tag"), QStringLiteral("7"));
    section.AddComponent(FTagCtl.get())
        .AddProperty(QStringLiteral("Header.Caption"), QStringLiteral("tag head"));
    section.AddControl(FSheet.get());
    section.AddLabel(FLabel.get(), true, false);
    section.AddComponent(FCaseCtl.get())
        .AddProperty(QStringLiteral("caption"), QStringLiteral("case"));
    section.AddString(QStringLiteral("PressF9ToRun"), QStringLiteral("Press F9 to run test"));
    section.AddString(QStringLiteral("Empty"), QStringLiteral("not empty"));
    section.AddString(QStringLiteral("Untouched"), QStringLiteral("Stays"));
}

// ---- properties by name

void TestLangMgr::getPropertyText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // "-": the default
    const struct {
        const char* row;
        const char* name;
        const char* expected;
    } rows[] = {
        {"exact", "Caption", "cap"},
        {"lower case", "caption", "cap"},
        {"mixed case", "hINT", "hint"},
        {"read-only string", "FIXED", "fixed"},
        {"inherited from QObject", "objectname", "ctl"},
        {"declared by the subclass", "extra", "extra"},
        {"integer", "Tag", "-"},
        {"byte array", "Data", "-"},
        {"object", "Header", "-"},
        {"missing", "Title", "-"},
        {"dotted capital I is no ASCII letter", "CAPT\u0130ON", "-"},
    };
    for (const auto& r : rows)
        QTest::newRow(r.row) << QString::fromUtf8(r.name) << QString::fromUtf8(r.expected);
}

// The control's object name is "ctl", which the row for objectname expects.
void TestLangMgr::getPropertyText() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TDerivedControl control(QStringLiteral("ctl"), QStringLiteral("cap"), QStringLiteral("hint"));
    QCOMPARE(GetPropertyText(&control, name, QStringLiteral("-")), expected);
}

void TestLangMgr::setPropertyText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("exact") << "Caption" << true;
    QTest::newRow("upper case") << "CAPTION" << true;
    QTest::newRow("subclass, mixed case") << "eXtRa" << true;
    QTest::newRow("read-only") << "Fixed" << false;
    QTest::newRow("integer") << "Tag" << false;
    QTest::newRow("byte array") << "Data" << false;
    QTest::newRow("object") << "Header" << false;
    QTest::newRow("missing") << "Title" << false;
}

// SetPropertyText returns true only for a writable QString property. Whatever the name, the int,
// byte array and object properties keep their values, so "12" is never converted into Tag.
void TestLangMgr::setPropertyText() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    TDerivedControl control(QStringLiteral("ctl"), QStringLiteral("cap"));
    THeader* header = control.FHeader;
    QCOMPARE(SetPropertyText(&control, name, QStringLiteral("12")), written);
    if (written)
        QCOMPARE(GetPropertyText(&control, name, QString()), QStringLiteral("12"));
    QCOMPARE(control.FTag, 0);
    QCOMPARE(control.FData, QByteArray("data"));
    QCOMPARE(control.FHeader, header);
}

// A dynamic property set with setProperty is not in the meta-object, so neither function sees it
// and its value stays. A null object makes Get return the default, Set return false and
// GetObjectProperty return null.
void TestLangMgr::dynamicPropertiesAreNotSeen() {
    TControl control(QStringLiteral("ctl"));
    control.setProperty("Dynamic", QStringLiteral("dyn"));
    QCOMPARE(GetPropertyText(&control, QStringLiteral("Dynamic"), QStringLiteral("-")),
             QStringLiteral("-"));
    QVERIFY(!SetPropertyText(&control, QStringLiteral("Dynamic"), QStringLiteral("x")));
    QCOMPARE(control.property("Dynamic").toString(), QStringLiteral("dyn"));
    QVERIFY(!SetPropertyText(nullptr, QStringLiteral("Caption"), QStringLiteral("x")));
    QCOMPARE(GetPropertyText(nullptr, QStringLiteral("Caption"), QStringLiteral("-")),
             QStringLiteral("-"));
    QCOMPARE(GetObjectProperty(nullptr, QStringLiteral("Header")), nullptr);
}

void TestLangMgr::getObjectProperty_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // class name, "-" for none
    QTest::newRow("header") << QStringLiteral("header") << QStringLiteral("THeader");
    QTest::newRow("appearance") << QStringLiteral("APPEARANCE") << QStringLiteral("TAppearance");
    QTest::newRow("empty object") << QStringLiteral("Nothing") << QStringLiteral("-");
    QTest::newRow("string") << QStringLiteral("Caption") << QStringLiteral("-");
    QTest::newRow("missing") << QStringLiteral("Footer") << QStringLiteral("-");
}

// The class name of the returned object proves which property was followed; "-" stands for a null
// result.
void TestLangMgr::getObjectProperty() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TDerivedControl control(QStringLiteral("ctl"));
    const QObject* object = GetObjectProperty(&control, name);
    QCOMPARE(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("-"),
             expected);
}

// ---- escapes

void TestLangMgr::convertEscapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");
    const struct {
        const char* row;
        const char* text;
        const char* a;
        const char* b;
        const char* expected;
    } rows[] = {
        {"line break", "one\\ntwo", "", "", "one\r\ntwo"},
        {"tab", "a\\tb", "", "", "a\tb"},
        {"upper case is no escape", "a\\Nb\\Tc", "", "", "a\\Nb\\Tc"},
        {"several", "\\n\\n\\t", "", "", "\r\n\r\n\t"},
        {"placeholders kept without arguments", "%s and %s", "", "", "%s and %s"},
        {"both filled", "%s and %s", "A", "B", "A and B"},
        {"first only", "%s and %s", "A", "", "A and %s"},
        {"second alone fills the first", "%s and %s", "", "B", "B and %s"},
        {"no placeholder", "plain", "A", "B", "plain"},
        {"path argument stays", "File %s\\nnot found", "C:\\new\\table.ini", "",
         "File C:\\new\\table.ini\r\nnot found"},
        {"placeholder inside an argument", "%s / %s", "100%s", "B", "100%s / B"},
    };
    for (const auto& r : rows)
        QTest::newRow(r.row) << QString::fromUtf8(r.text) << QString::fromUtf8(r.a)
                             << QString::fromUtf8(r.b) << QString::fromUtf8(r.expected);
}

void TestLangMgr::convertEscapes() {
    QFETCH(QString, text);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(ConvertEscapes(text, a, b), expected);
}

// ---- a section's registrations

void TestLangMgr::getString() {
    TLangSection section(QStringLiteral("MAIN"));
    QCOMPARE(section.Name(), QStringLiteral("MAIN"));
    QCOMPARE(section.PropertySeparator(), QStringLiteral("."));
    QCOMPARE(section.GetString(QStringLiteral("Nope"), QStringLiteral("Line\\nbreak")),
             QStringLiteral("Line\r\nbreak"));
    section.AddString(QStringLiteral("Key"), QStringLiteral("First"));
    section.AddString(QStringLiteral("Key"), QStringLiteral("a\\tb"));
    QCOMPARE(section.GetString(QStringLiteral("Key"), QStringLiteral("d")), QStringLiteral("a\tb"));
    QCOMPARE(section.GetString(QStringLiteral("KEY"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(section.Strings().value(QStringLiteral("Key")), QStringLiteral("a\\tb"));
}

// AddAction's flags choose Caption and Hint. An empty caption is still registered, so
// GetComponentProperty returns "" rather than the default. Component names are matched exactly
// ("ACTRUN" gives null). AddCaption and GetProperty store and return text raw, with "\n" left as
// it is, unlike GetString.
void TestLangMgr::registration() {
    TLangSection section(QStringLiteral("MAIN"));
    TControl action(QStringLiteral("actEmpty"));
    THintOnly hintOnly(QStringLiteral("hintOnly"));
    section.AddAction(FAction.get(), true, true);
    section.AddAction(&action, true, false);
    section.AddLabel(FLabel.get(), false, true);
    section.AddControl(FSheet.get());
    section.AddControl(&hintOnly);

    auto properties = [&](const QString& name) {
        QStringList keys = section.TryGetComponentItem(name)->Properties.keys();
        keys.sort();
        return keys;
    };
    QCOMPARE(properties(QStringLiteral("actRun")), QStringList({"Caption", "Hint"}));
    QCOMPARE(section.GetComponentProperty(QStringLiteral("actRun"), QStringLiteral("Hint"), {}),
             QStringLiteral("Run selected test"));
    QCOMPARE(properties(QStringLiteral("actEmpty")), QStringList{"Caption"});
    QCOMPARE(section.GetComponentProperty(QStringLiteral("actEmpty"), QStringLiteral("Caption"),
                                          QStringLiteral("d")),
             QString());
    QCOMPARE(properties(QStringLiteral("lblBlank")), QStringList{"Hint"});
    QCOMPARE(properties(QStringLiteral("sheetTest")), QStringList{"Caption"});
    QCOMPARE(properties(QStringLiteral("hintOnly")), QStringList());
    QCOMPARE(section.TryGetComponentItem(QStringLiteral("nobody")), nullptr);
    QCOMPARE(section.TryGetComponentItem(QStringLiteral("ACTRUN")), nullptr);
    QCOMPARE(section.GetComponentProperty(QStringLiteral("nobody"), QStringLiteral("Caption"),
                                          QStringLiteral("d")),
             QStringLiteral("d"));

    TLangComponentItem& item = section.AddComponent(FHeadCtl.get());
    item.AddCaption(QStringLiteral("Raw\\n"));
    QCOMPARE(item.GetProperty(QStringLiteral("Caption"), {}), QStringLiteral("Raw\\n"));
    QCOMPARE(item.GetProperty(QStringLiteral("Hint"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(section.GetComponentProperty(QStringLiteral("colNo"), QStringLiteral("Caption"), {}),
             QStringLiteral("Raw\\n"));
}

// A second control with the same object name gets the first item. The item still points at the
// first control, but AddControl overwrites its Caption with "second".
void TestLangMgr::addComponentKeepsFirstItem() {
    TLangSection section(QStringLiteral("MAIN"));
    TControl first(QStringLiteral("twin"), QStringLiteral("first"));
    TControl second(QStringLiteral("twin"), QStringLiteral("second"));
    TLangComponentItem& item = section.AddControl(&first);
    // Later registrations must not move an item handed out before.
    for (int i = 0; i < 100; ++i)
        section.AddComponent(FAction.get());
    TLangComponentItem& again = section.AddControl(&second);
    QCOMPARE(&again, &item);
    QCOMPARE(item.Component.data(), &first);
    QCOMPARE(item.GetProperty(QStringLiteral("Caption"), {}), QStringLiteral("second"));
}

// ---- the list of language files

void TestLangMgr::scanListsNamedFilesOnly() {
    MakeLanguageFolder();
    TLangMgr mgr;
    QCOMPARE(mgr.ActiveLanguageIndex(), -1);
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    QStringList files;
    for (int i = 0; i < mgr.LanguageFiles().Count(); ++i)
        files.append(QFileInfo(mgr.GetLanguageFileName(i)).fileName());
    QCOMPARE(files, QStringList({".hidden.ini", "en.ini", "other.ini", "pl.ini", "Zh.ini"}));
    QCOMPARE(mgr.GetLanguageFileName(0), QDir(FLangDir).filePath(QStringLiteral(".hidden.ini")));

    QStringList names{QStringLiteral("stale")};
    mgr.FillLanguageNames(names, QStringLiteral("  -  "));
    QCOMPARE(names, QStringList({"Hidden  -  Ukryty", "English", "Other  -  Inny",
                                 "Polish  -  Polski", QStringLiteral("Chinese  -  中文")}));

    QCOMPARE(mgr.GetLanguageFileName(-1), QString());
    QCOMPARE(mgr.GetLanguageFileName(5), QString());
    QVERIFY_THROWS_EXCEPTION(EListError, mgr.LanguageFiles().GetItems(5));
    QCOMPARE(mgr.IndexOfLanguageFile(QDir(FLangDir).filePath(QStringLiteral("sub/de.ini"))), -1);
    QCOMPARE(mgr.IndexOfLanguageFile(QDir(FLangDir).filePath(QStringLiteral("nonative.ini"))), -1);
}

// The ending is matched ignoring case and must follow a dot at the very end. ".ini" counts;
// "xini", "a.ini.bak", "a.inix" and "ini.txt" do not. The listed order ignores case.
void TestLangMgr::scanMatchesTheEndingInAnyCase() {
    const QByteArray info("[Info]\nLangName_InEnglish=X\nLangName_Native=Y\n");
    for (const char* name :
         {"UPPER.INI", "mixed.Ini", "plain.ini", ".ini", "xini", "a.ini.bak", "a.inix", "ini.txt"})
        WriteFile(QString::fromLatin1(name), info);
    TLangMgr mgr;
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    QStringList files;
    for (int i = 0; i < mgr.LanguageFiles().Count(); ++i)
        files.append(QFileInfo(mgr.GetLanguageFileName(i)).fileName());
    QCOMPARE(files, QStringList({".ini", "mixed.Ini", "plain.ini", "UPPER.INI"}));
}

// Neither a missing folder nor an empty path throws, and FillLanguageNames then empties the list,
// dropping "stale".
void TestLangMgr::missingFolderListsNothing() {
    TLangMgr mgr;
    mgr.ScanLanguageFiles(FDir->filePath(QStringLiteral("none")), QStringLiteral("ini"));
    mgr.ScanLanguageFiles(QString(), QStringLiteral("ini"));
    QCOMPARE(mgr.LanguageFiles().Count(), 0);
    QStringList names{QStringLiteral("stale")};
    mgr.FillLanguageNames(names, QStringLiteral(" - "));
    QCOMPARE(names, QStringList());
}

// Besides the five language files, the folder gets a pipe, a link to a device, a folder, an
// unreadable file and a sparse 8 GiB file (8 << 30 bytes). The list must stay the same five files.
// ReadErrors is expected to hold two entries, big.ini and then locked.ini: big.ini reported as
// TooLarge with its real size, locked.ini as an Open or Read failure with a reason.
void TestLangMgr::scanSkipsWhatItCannotRead() {
    MakeLanguageFolder();
    const QString dir = FLangDir + u'/';
    // Opened, the pipe would wait for a writer and the device would never end.
    QCOMPARE(mkfifo(QFile::encodeName(dir + QStringLiteral("fifo.ini")).constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir + QStringLiteral("zero.ini")));
    QVERIFY(QDir().mkdir(dir + QStringLiteral("folder.ini")));
    // A file whose reads fail: without read permission, or, for root whom permissions do not
    // stop, a link to the start of a process's memory.
    const QString locked = dir + QStringLiteral("locked.ini");
    if (geteuid() == 0) {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), locked));
    } else {
        WriteFile(QStringLiteral("locked.ini"),
                  "[Info]\nLangName_InEnglish=X\nLangName_Native=X\n");
        // An empty permission set removes every read bit, so opening fails for a user other than
        // root.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    }
    // Larger than any language file; sparse, so that reading it would take for ever.
    QFile big(dir + QStringLiteral("big.ini"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(8) << 30));
    big.close();

    TLangMgr mgr;
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    QStringList files;
    for (int i = 0; i < mgr.LanguageFiles().Count(); ++i)
        files.append(QFileInfo(mgr.GetLanguageFileName(i)).fileName());
    QCOMPARE(files, QStringList({".hidden.ini", "en.ini", "other.ini", "pl.ini", "Zh.ini"}));
    // The pipe, the device and the folder are no language files; the other two are reported.
    const std::vector<EFileError>& errors = mgr.LanguageFiles().ReadErrors();
    QCOMPARE(errors.size(), std::size_t(2));
    QCOMPARE(errors[0].FileName(), dir + QStringLiteral("big.ini"));
    QCOMPARE(errors[0].Kind(), TFileErrorKind::TooLarge);
    QCOMPARE(errors[0].Size(), qint64(8) << 30);
    QCOMPARE(errors[1].FileName(), locked);
    QVERIFY(errors[1].Kind() == TFileErrorKind::Read || errors[1].Kind() == TFileErrorKind::Open);
    QVERIFY(!errors[1].Reason().isEmpty());
}

// Paths are compared after full upper-casing, in which "ß" becomes "SS". So "STRASSE.INI", which
// replaces the last 10 characters "straße.ini", matches, and so does the lower-case path. An extra
// character does not match.
void TestLangMgr::indexOfLanguageFileUsesFullUpperCase() {
    WriteFile(QStringLiteral("straße.ini"),
              "[Info]\nLangName_InEnglish=Street\nLangName_Native=Straße\n");
    TLangMgr mgr;
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    QCOMPARE(mgr.LanguageFiles().Count(), 1);
    const QString listed = mgr.GetLanguageFileName(0);
    QCOMPARE(mgr.IndexOfLanguageFile(listed), 0);
    QCOMPARE(mgr.IndexOfLanguageFile(listed.toLower()), 0);
    QCOMPARE(
        mgr.IndexOfLanguageFile(listed.left(listed.size() - 10) + QStringLiteral("STRASSE.INI")),
        0);
    QCOMPARE(mgr.IndexOfLanguageFile(listed + QStringLiteral("x")), -1);
}

// AddSection returns sections in the order added. GetSection throws EListError for -1 and for the
// count.
void TestLangMgr::sections() {
    TLangMgr mgr;
    TLangSection* main = mgr.AddSection(QStringLiteral("MAIN"));
    TLangSection* other = mgr.AddSection(QStringLiteral("Other"));
    QCOMPARE(mgr.SectionCount(), 2);
    QCOMPARE(mgr.GetSection(0), main);
    QCOMPARE(mgr.GetSection(1), other);
    QVERIFY_THROWS_EXCEPTION(EListError, mgr.GetSection(2));
    QVERIFY_THROWS_EXCEPTION(EListError, mgr.GetSection(-1));
}

// ---- loading a language

void TestLangMgr::loadAndApply() {
    MakeLanguageFolder();
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    Register(section);
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    const QString pl = QDir(FLangDir).filePath(QStringLiteral("pl.ini"));
    const QByteArray before = ReadBytes(pl);

    mgr.SetActiveLanguageByFileName(pl);
    QCOMPARE(mgr.ActiveLanguageIndex(), 3);

    QCOMPARE(FAction->FCaption, QStringLiteral("Uruchom"));
    QCOMPARE(FAction->FHint, QStringLiteral("Uruchom test\r\nteraz"));
    QCOMPARE(FHeadCtl->FHeader->FCaption, QStringLiteral("Nr"));
    QCOMPARE(FHeadCtl->FAppearance->FSubCaption, QStringLiteral("Podpis\tz tabem"));
    QCOMPARE(FTagCtl->FTag, 0);
    QCOMPARE(FTagCtl->FHeader->FCaption, QStringLiteral("Tag header"));
    QCOMPARE(FSheet->FCaption, QStringLiteral("Test PL"));
    // "lblBlank.Caption =" is another key; the design-time text is written back.
    QCOMPARE(FLabel->FCaption, QStringLiteral("Blank"));
    QCOMPARE(FCaseCtl->FCaption, QStringLiteral("Wielkość"));

    QCOMPARE(section.GetString(QStringLiteral("PressF9ToRun"), {}), QStringLiteral("Naciśnij F9"));
    QCOMPARE(section.GetString(QStringLiteral("Empty"), QStringLiteral("d")), QString());
    QCOMPARE(section.GetString(QStringLiteral("Untouched"), {}), QStringLiteral("Stays"));
    QVERIFY(!section.Strings().contains(QStringLiteral("Unregistered")));
    // Held raw, converted when handed out.
    QCOMPARE(section.GetComponentProperty(QStringLiteral("actRun"), QStringLiteral("Hint"), {}),
             QStringLiteral("Uruchom test\\nteraz"));
    QCOMPARE(section.GetComponentProperty(QStringLiteral("ctlTag"), QStringLiteral("Tag"), {}),
             QStringLiteral("5"));

    // pl.ini must match the bytes read before loading, so loading a language does not rewrite its
    // file.
    QFile after(pl);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestLangMgr::laterFileKeepsEarlierTranslations() {
    MakeLanguageFolder();
    TLangMgr mgr;
    Register(*mgr.AddSection(QStringLiteral("MAIN")));
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    mgr.SetActiveLanguageByIndex(3); // pl.ini
    FSheet->FCaption = QStringLiteral("changed meanwhile");
    mgr.SetActiveLanguageByIndex(2); // other.ini: only actRun.Caption
    QCOMPARE(mgr.ActiveLanguageIndex(), 2);
    QCOMPARE(FAction->FCaption, QStringLiteral("Inne uruchom"));
    QCOMPARE(FAction->FHint, QStringLiteral("Uruchom test\r\nteraz"));
    QCOMPARE(FSheet->FCaption, QStringLiteral("Test PL"));
}

void TestLangMgr::invalidIndexChangesNothing_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("number of files") << 5;
}

// An index outside the list resets the active index to -1. It applies nothing, so the caption set
// by hand stays, and the texts from pl.ini stay registered.
void TestLangMgr::invalidIndexChangesNothing() {
    QFETCH(int, index);
    MakeLanguageFolder();
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    Register(section);
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    QCOMPARE(mgr.LanguageFiles().Count(), 5);
    mgr.SetActiveLanguageByIndex(3);
    FAction->FCaption = QStringLiteral("set by hand");
    mgr.SetActiveLanguageByIndex(index);
    QCOMPARE(mgr.ActiveLanguageIndex(), -1);
    QCOMPARE(FAction->FCaption, QStringLiteral("set by hand"));
    QCOMPARE(section.GetComponentProperty(QStringLiteral("actRun"), QStringLiteral("Caption"), {}),
             QStringLiteral("Uruchom"));
    QCOMPARE(section.GetString(QStringLiteral("PressF9ToRun"), {}), QStringLiteral("Naciśnij F9"));
}

// A file outside the list is neither loaded nor made active, whether it lacks a native name or
// lies in a subfolder. The caption loaded from en.ini (index 1) stays.
void TestLangMgr::unlistedFileIsNotLoaded() {
    MakeLanguageFolder();
    TLangMgr mgr;
    Register(*mgr.AddSection(QStringLiteral("MAIN")));
    mgr.ScanLanguageFiles(FLangDir, QStringLiteral("ini"));
    mgr.SetActiveLanguageByIndex(1);
    QCOMPARE(FAction->FCaption, QStringLiteral("Run"));
    mgr.SetActiveLanguageByFileName(QDir(FLangDir).filePath(QStringLiteral("nonative.ini")));
    QCOMPARE(mgr.ActiveLanguageIndex(), -1);
    mgr.SetActiveLanguageByFileName(QDir(FLangDir).filePath(QStringLiteral("sub/de.ini")));
    QCOMPARE(FAction->FCaption, QStringLiteral("Run"));
}

void TestLangMgr::missingSectionOrFileChangesNothing() {
    MakeLanguageFolder();
    TLangMgr mgr;
    TLangSection& other = *mgr.AddSection(QStringLiteral("Elsewhere"));
    other.AddComponent(FAction.get()).AddCaption(QStringLiteral("Mine"));
    // For a missing file nothing is applied, not even the registered "Mine", so the control keeps
    // its own caption.
    mgr.LoadLanguageFile(FDir->filePath(QStringLiteral("missing.ini")));
    QCOMPARE(FAction->FCaption, QStringLiteral("Start test"));
    // No section "Elsewhere" in the file: the registered text is applied as it is.
    mgr.LoadLanguageFile(QDir(FLangDir).filePath(QStringLiteral("pl.ini")));
    QCOMPARE(FAction->FCaption, QStringLiteral("Mine"));
}

void TestLangMgr::unreadableLanguageFileThrows() {
    TLangMgr mgr;
    mgr.AddSection(QStringLiteral("MAIN"));
    // A folder given as the language file throws EFileError.
    QVERIFY_THROWS_EXCEPTION(EFileError, mgr.LoadLanguageFile(FLangDir));
}

// After FAction and FHeadCtl are deleted, their items hold a null component. Loading skips them
// and still applies the others, such as the sheet caption.
void TestLangMgr::destroyedComponentIsSkipped() {
    MakeLanguageFolder();
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    Register(section);
    FAction.reset();
    FHeadCtl.reset();
    mgr.LoadLanguageFile(QDir(FLangDir).filePath(QStringLiteral("pl.ini")));
    QCOMPARE(section.TryGetComponentItem(QStringLiteral("actRun"))->Component.data(), nullptr);
    QCOMPARE(FSheet->FCaption, QStringLiteral("Test PL"));
}

// The smile is one character stored as two UTF-16 units. With one unit left before the cap, the
// whole pair is dropped, leaving cap - 1 characters. With two units left, the pair fits exactly
// and only the "d" after it is cut.
void TestLangMgr::longTextsAreCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("applied");
    const QString a1024(MaxLanguageTextLength, u'a');
    const QString smile = QStringLiteral("\U0001F600");
    QTest::newRow("at the cap") << a1024 << a1024;
    QTest::newRow("one over") << a1024 + u'b' << a1024;
    QTest::newRow("a megabyte") << QString(1 << 20, u'c') << QString(MaxLanguageTextLength, u'c');
    // A character of two halves is never cut in two.
    QTest::newRow("pair across the cap")
        << a1024.left(MaxLanguageTextLength - 1) + smile << a1024.left(MaxLanguageTextLength - 1);
    QTest::newRow("pair before the cap") << a1024.left(MaxLanguageTextLength - 2) + smile + u'd'
                                         << a1024.left(MaxLanguageTextLength - 2) + smile;
}

// The same text goes into a component property and a registered string, so the cut is checked on
// both paths. LoadLanguage takes a document already in memory, so no file is read.
void TestLangMgr::longTextsAreCut() {
    QFETCH(QString, text);
    QFETCH(QString, applied);
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    section.AddAction(FAction.get(), true, false);
    section.AddString(QStringLiteral("PressF9ToRun"), QStringLiteral("Press F9 to run test"));
    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.LoadFromBytes((QStringLiteral("[MAIN]\nactRun.Caption=") + text +
                       QStringLiteral("\nPressF9ToRun=") + text + u'\n')
                          .toUtf8());
    mgr.LoadLanguage(ini);
    QCOMPARE(FAction->FCaption, applied);
    QCOMPARE(section.GetString(QStringLiteral("PressF9ToRun"), QString()), applied);
}

// Arguments fill placeholders in order. Extra arguments are ignored, missing ones leave "%s", and
// an inserted argument is not searched again.
void TestLangMgr::fillPlaceholders_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("filled");
    QTest::newRow("in order") << "%s: %s bytes (at most %s)" << QStringList{"f", "5", "4"}
                              << "f: 5 bytes (at most 4)";
    QTest::newRow("fewer arguments") << "%s and %s" << QStringList{"a"} << "a and %s";
    QTest::newRow("more arguments") << "only %s" << QStringList{"a", "b"} << "only a";
    QTest::newRow("argument holding a placeholder")
        << "%s / %s" << QStringList{"%s%s", "b"} << "%s%s / b";
    QTest::newRow("no placeholder") << "plain" << QStringList{"a"} << "plain";
}

void TestLangMgr::fillPlaceholders() {
    QFETCH(QString, text);
    QFETCH(QStringList, arguments);
    QFETCH(QString, filled);
    QCOMPARE(FillPlaceholders(text, arguments), filled);
}

// Each row's bytes go both to TLangIniList::ItemOf and to TZqpMemIniFile. A file is listed only
// when both names can be read from the first [Info] section. The UTF-16 row uses CR-only line ends
// and drops the array's final null unit. In "a value with =", "[x=..." has no closing bracket and
// so is no header, and the values "a=b" and "[c]" are kept whole.
void TestLangMgr::namesReadAsTheIniReaderReadsThem_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("listed");
    const QByteArray names = "LangName_InEnglish=Polish\r\nLangName_Native=Polski\r\n";
    static constexpr char16_t utf16[] = u"[Info]\rLangName_InEnglish=Greek\r"
                                        u"LangName_Native=\u0395\u03bb";
    QTest::newRow("plain") << QByteArray("[Info]\r\n" + names + "[MAIN]\r\nA=b\r\n") << true;
    QTest::newRow("UTF-8 mark, LF, blanks, letter case")
        << QByteArray("\xEF\xBB\xBF ; note\n [ info ] \n langname_inenglish = Polish \n"
                      "LANGNAME_NATIVE\t=\tPolski\n")
        << true;
    QTest::newRow("UTF-16 LE mark")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(utf16), sizeof(utf16) - sizeof(char16_t))
        << true;
    QTest::newRow("the first key of a name counts")
        << QByteArray("[Info]\r\n" + names + "LangName_Native=Other\r\n") << true;
    QTest::newRow("only the first Info section counts")
        << QByteArray("[Info]\r\nLangName_InEnglish=Polish\r\n[MAIN]\r\n"
                      "LangName_Native=Main\r\n[Info]\r\nLangName_Native=Later\r\n")
        << false;
    QTest::newRow("names after the Info section's end")
        << QByteArray("[Info]\r\n[MAIN]\r\n" + names) << false;
    QTest::newRow("names before any section") << QByteArray(names + "[Info]\r\n") << false;
    QTest::newRow("a line without =")
        << QByteArray("[Info]\r\nLangName_InEnglish\r\nLangName_Native=Polski\r\n") << false;
    QTest::newRow("empty values, no final break")
        << QByteArray("[Info]\r\nLangName_InEnglish=\r\nLangName_Native=") << true;
    QTest::newRow("a value with = and a bracketed key")
        << QByteArray("[Info]\r\n[x=LangName_Native=Polski\r\nLangName_InEnglish=a=b\r\n"
                      "LangName_Native=[c]\r\n")
        << true;
    QTest::newRow("empty") << QByteArray() << false;
    // Files longer than the piece read first: the names (or the section's end) beyond it, a line
    // across its end, a second key of a name beyond it, and lines that end without a line feed.
    QByteArray filler;
    // Adds lines of the form "KeyN=some text of the program" until the filler holds at least 3000
    // bytes.
    for (int i = 0; filler.size() < 3000; ++i)
        filler += "Key" + QByteArray::number(i) + "=some text of the program\r\n";
    QTest::newRow("names after a long comment")
        << QByteArray("; " + QByteArray(3000, 'x') + "\r\n[Info]\r\n" + names) << true;
    QTest::newRow("names at the end of a long Info section")
        << QByteArray("[Info]\r\n" + filler + names + "[MAIN]\r\n" + filler) << true;
    QTest::newRow("a name on the line across the piece's end")
        << QByteArray("[Info]\r\n" + filler.first(2000) + "\r\n" + names + filler) << true;
    QTest::newRow("one name in the piece, the other beyond it")
        << QByteArray("[Info]\r\nLangName_InEnglish=Polish\r\n" + filler +
                      "LangName_Native=Polski\r\nLangName_InEnglish=Other\r\n")
        << true;
    QTest::newRow("the Info section ends beyond the piece without a name")
        << QByteArray("[Info]\r\nLangName_InEnglish=Polish\r\n" + filler + "[MAIN]\r\n" + names)
        << false;
    // Removing every LF leaves CR as the only line end throughout the long file.
    QByteArray crOnly = "[Info]\r" + filler + names;
    crOnly.replace('\n', "");
    QTest::newRow("carriage returns only, long") << crOnly << true;
}

// ItemOf gets the bytes and a file name directly, so nothing is read from disk. When it lists the
// file, both names must equal what the memory reader returns, and the stored file name is the one
// passed in.
void TestLangMgr::namesReadAsTheIniReaderReadsThem() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, listed);
    TZqpMemIniFile ini(QString{});
    ini.LoadFromBytes(bytes);
    const QString info = QStringLiteral("Info");
    const QString english = QStringLiteral("LangName_InEnglish");
    const QString native = QStringLiteral("LangName_Native");
    const TLangIniList list;
    // The "?" defaults never show when the row is listed, since both names exist then.
    const std::optional<TLangIniListItem> item = list.ItemOf(QStringLiteral("x.ini"), bytes);
    QCOMPARE(item.has_value(), listed);
    QCOMPARE(ini.ValueExists(info, english) && ini.ValueExists(info, native), listed);
    if (!item)
        return;
    QCOMPARE(item->FileName, QStringLiteral("x.ini"));
    QCOMPARE(item->LangNameInEnglish, ini.ReadString(info, english, QStringLiteral("?")));
    QCOMPARE(item->LangNameNative, ini.ReadString(info, native, QStringLiteral("?")));
}

QTEST_GUILESS_MAIN(TestLangMgr)
#include "test_langmgr.moc"
