// The language files shipped with the program: each is offered in the language list, holds
// every text the program registers, keeps the placeholders the code fills in, and is UTF-8
// with a byte-order mark (its Info names are read with byte-order-mark detection).
#include "AppStrings.h"
#include "FormFixture.h"
#include "IniFile.h"
#include "LangMgr.h"
#include "LangMgrHelper.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif

namespace {

// The shipped files are read, never written back.
struct TReadOnlyIni : TZQIniFile {
    // The files are read as UTF-8, and with writing on destroy turned off the destructor leaves
    // each file as it was.
    explicit TReadOnlyIni(const QString& path) : TZQIniFile(path, QStringConverter::Utf8) {
        SetUpdateOnDestroy(false);
    }
};

// The folder comes from the build, and compiling stops at the #error above if the build leaves it
// out.
const QString kLangDir = QStringLiteral(NUMORA_LANG_DIR);

QStringList ShippedFiles() {
    QStringList paths;
    // Takes every *.ini, hidden ones included, sorted by name without regard to case, so the data
    // rows always come in the same order.
    const QFileInfoList entries = QDir(kLangDir).entryInfoList(
        {QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        paths.append(entry.absoluteFilePath());
    return paths;
}

// Shared by the three _data functions: one row per shipped file, named after its file name so a
// failure says which file.
void AddFileRows() {
    QTest::addColumn<QString>("path");
    for (const QString& path : ShippedFiles())
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

int Count(const QString& text, const QString& what) {
    return int(text.count(what));
}

} // namespace

// initTestCase fills FRegistered once from a real main window, and each data row then checks one
// shipped file against that map.
class TestLangFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFileListed();
    void holdsEveryRegisteredKey_data() { AddFileRows(); }
    void holdsEveryRegisteredKey();
    void keepsPlaceholders_data() { AddFileRows(); }
    void keepsPlaceholders();
    void utf8WithByteOrderMark_data() { AddFileRows(); }
    void utf8WithByteOrderMark();
    void englishFileMatchesBuiltInTexts();

private:
    // Language-file key -> built-in English text, as a real main window registers them.
    QMap<QString, QString> FRegistered;
};

void TestLangFiles::initTestCase() {
    // The fixture lives only in initTestCase: the window registers its texts, those are copied
    // into FRegistered, and the window is destroyed on return.
    TFormFixture fx;
    fx.Create();
    QVERIFY(LangSectionMain);
    int componentKeys = 0;
    for (const auto& [name, item] : LangSectionMain->Components()) {
        for (auto it = item.Properties.cbegin(); it != item.Properties.cend(); ++it) {
            // Joins component name, separator and property, giving keys such as
            // rbTestDivision.Caption and cbLearner.BoundLabel.Caption, which the checks below look
            // up.
            FRegistered.insert(
                ComponentPropertyKey(name, LangSectionMain->PropertySeparator(), it.key()),
                it.value());
            ++componentKeys;
        }
    }
    const QHash<QString, QString>& strings = LangSectionMain->Strings();
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        FRegistered.insert(it.key(), it.value());
    // 59 components with 87 property texts, and 162 texts of their own.
    QCOMPARE(int(LangSectionMain->Components().size()), 59);
    QCOMPARE(componentKeys, 87);
    QCOMPARE(int(strings.size()), 162);
    QVERIFY(strings.contains(QStringLiteral("MasterySlow")));
    QVERIFY(strings.contains(QStringLiteral("NotAnswered")));
    QVERIFY(strings.contains(QStringLiteral("FileTooLarge")));
    QVERIFY(strings.contains(QStringLiteral("ButtonOK")));
    QVERIFY(strings.contains(QStringLiteral("CmdLineUsage")));
    QVERIFY(strings.contains(QStringLiteral("HistoryNotStored")));
    QVERIFY(strings.contains(QStringLiteral("AccAnswer")));
    QVERIFY(strings.contains(QStringLiteral("SpokenTimes")));
    for (const char* key :
         {"TestTitle_Division", "SaveSameExpressions", "ExpressionClock", "SpokenDividedBy",
          "rbTestDivision.Caption", "chShowExpressionClock.Caption", "cbLearner.BoundLabel.Caption",
          "actPrintWorksheet.Caption", "actSaveWorksheet.Hint", "btnPrintWorksheet.Caption",
          "WorksheetKeyTitle", "WorksheetAdditionSubtraction", "CmdLineWorksheetOption"})
        QVERIFY2(FRegistered.contains(QLatin1StringView(key)), key);
    // 87 property texts and 162 strings make 249 keys, so no string key clashes with a component
    // key.
    QCOMPARE(FRegistered.size(), 249);
    // At least two files are needed for the duplicate-name check in everyFileListed to mean
    // anything.
    QVERIFY(ShippedFiles().size() >= 2);
}

void TestLangFiles::everyFileListed() {
    TLangMgr mgr;
    mgr.ScanLanguageFiles(kLangDir, QStringLiteral("ini"));
    const QStringList files = ShippedFiles();
    // The manager finds exactly the files on disk, no more and no fewer.
    QCOMPARE(mgr.LanguageFiles().Count(), files.size());
    QSet<QString> names;
    for (const QString& path : files) {
        // A negative index means the manager did not take this file into its list.
        const int index = mgr.IndexOfLanguageFile(path);
        QVERIFY2(index >= 0, qPrintable(path));
        const TLangIniListItem& item = mgr.LanguageFiles().GetItems(index);
        QVERIFY2(!item.LangNameInEnglish.isEmpty() && !item.LangNameNative.isEmpty(),
                 qPrintable(path));
        names.insert(item.LangNameInEnglish);
    }
    // Two entries of the same name could not be told apart in the list.
    QCOMPARE(names.size(), files.size());
}

void TestLangFiles::holdsEveryRegisteredKey() {
    QFETCH(QString, path);
    const TReadOnlyIni ini(path);
    const TZQIniSection* main = ini.GetSection(u"MAIN");
    QVERIFY(main);
    QStringList missing;
    QStringList empty;
    for (auto it = FRegistered.cbegin(); it != FRegistered.cend(); ++it) {
        // A missing key is always reported. An empty value only counts as a fault where the
        // English text is not empty too.
        if (!main->KeyExists(it.key()))
            missing.append(it.key());
        else if (main->ReadString(it.key(), QString()).isEmpty() && !it.value().isEmpty())
            empty.append(it.key());
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(u' ')));
    QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("empty: ") + empty.join(u' ')));
    // A key the program does not register is never read: a misspelt one, or a second copy
    // of a key that the first one hides.
    QStringList unknown;
    QSet<QString> seen;
    // Only key-value items count, so the section's other kinds of line are passed over.
    for (const TZQIniItem& item : main->Items()) {
        if (item.Kind != TZQIniItemKind::KeyValue)
            continue;
        // The first copy of a registered key is accepted and recorded in seen, and any later copy
        // is reported as unread.
        if (!FRegistered.contains(item.Key) || seen.contains(item.Key))
            unknown.append(item.Key);
        seen.insert(item.Key);
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("unread: ") + unknown.join(u' ')));
}

void TestLangFiles::keepsPlaceholders() {
    QFETCH(QString, path);
    const TReadOnlyIni ini(path);
    const TZQIniSection* main = ini.GetSection(u"MAIN");
    QVERIFY(main);
    int checked = 0;
    for (auto it = FRegistered.cbegin(); it != FRegistered.cend(); ++it) {
        const QString& english = it.value();
        const QString translated = main->ReadString(it.key(), QString());
        // The marks are the two characters %s and the two characters backslash-n as written in the
        // file, not a real line break.
        for (const QString& mark : {QStringLiteral("%s"), QStringLiteral("\\n")}) {
            // A mark in either text is checked, so a translation that adds a mark fails as well as
            // one that drops it.
            if (!english.contains(mark) && !translated.contains(mark))
                continue;
            ++checked;
            QVERIFY2(Count(translated, mark) == Count(english, mark),
                     qPrintable(it.key() + QStringLiteral(": ") + translated));
        }
    }
    // InvalidFileFormat holds both.
    QVERIFY(checked >= 2);
}

void TestLangFiles::utf8WithByteOrderMark() {
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
    // A byte sequence that is not UTF-8 sets the decoder's error flag.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    QVERIFY2(!utf8.hasError(), "not valid UTF-8");
    // A replacement character written into the file is valid UTF-8, so it is checked for on its
    // own.
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
}

void TestLangFiles::englishFileMatchesBuiltInTexts() {
    // Choosing English must bring back the program's own texts.
    const TReadOnlyIni ini(kLangDir + QStringLiteral("/English.ini"));
    const TZQIniSection* main = ini.GetSection(u"MAIN");
    QVERIFY(main);
    for (auto it = FRegistered.cbegin(); it != FRegistered.cend(); ++it)
        QCOMPARE(main->ReadString(it.key(), QStringLiteral("<missing>")), it.value());
}

QTEST_MAIN(TestLangFiles)
#include "test_langfiles.moc"
