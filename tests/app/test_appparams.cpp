// The application parameters: names, the paths worked out from the executable's path and where
// the settings file goes when the executable's folder takes no writes.
#include "AppParams.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestAppParams : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void derivedPaths_data();
    void derivedPaths();
    void namesAndStartValues();
    void settingsFile_data();
    void settingsFile();
    void initChoosesByFolder_data();
    void initChoosesByFolder();
    void configFolderThatCannotBeMade();
    void historyFile_data();
    void historyFile();

private:
    // Points inside FDir; init sets it as XDG_CONFIG_HOME before each test, so settings files
    // never reach the user's own configuration folder.
    QString ConfigHome() const { return FDir.filePath(QStringLiteral("config")); }
    // The settings path the tests expect when the executable's folder takes no writes: the
    // configuration folder, then a subfolder named like the application name set in initTestCase,
    // then the file.
    QString FallbackFile() const { return ConfigHome() + QStringLiteral("/numora/numora.ini"); }
    QString DataHome() const { return FDir.filePath(QStringLiteral("data")); }
    // The history path the tests expect in the same case, built the same way but under the data
    // folder instead of the configuration folder.
    QString FallbackHistory() const {
        return DataHome() + QStringLiteral("/numora/history.sqlite");
    }

    // One temporary folder for the whole run; it is removed with everything in it when the test
    // object is destroyed.
    QTemporaryDir FDir;
    // The values from before the run, which cleanupTestCase puts back; qgetenv gives an empty
    // array both for an unset and for an empty variable.
    QByteArray FOldConfigHome;
    QByteArray FOldDataHome;
};

void TestAppParams::initTestCase() {
    QVERIFY(FDir.isValid());
    // The configuration folder of the user is never touched: it is redirected into FDir, and
    // the application name is the one the installed program has.
    FOldConfigHome = qgetenv("XDG_CONFIG_HOME");
    FOldDataHome = qgetenv("XDG_DATA_HOME");
    // Set before any path is worked out, because the expected fallback paths contain this name as
    // a folder.
    QCoreApplication::setApplicationName(QStringLiteral("numora"));
}

void TestAppParams::init() {
    // Runs before every test function, so each one starts from FDir again even after
    // configFolderThatCannotBeMade points the variable at a plain file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
}

void TestAppParams::cleanupTestCase() {
    // An empty saved value is taken as unset, so the variable is removed rather than set to an
    // empty string.
    if (FOldConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", FOldConfigHome);
    if (FOldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", FOldDataHome);
}

// AppDir is the executable's folder without a trailing slash, so the root folder gives an empty
// AppDir and "/lang". The settings name appends ".ini" to the whole file name and replaces no
// extension: "/srv/numora.bin" gives "/srv/numora.bin.ini".
void TestAppParams::derivedPaths_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QString>("langDir");
    QTest::addColumn<QString>("iniBeside");
    QTest::newRow("folder") << "/opt/apps/numora"
                            << "/opt/apps"
                            << "/opt/apps/lang"
                            << "/opt/apps/numora.ini";
    QTest::newRow("root folder") << "/numora"
                                 << ""
                                 << "/lang"
                                 << "/numora.ini";
    QTest::newRow("blanks and another name") << "/home/ann/Mental maths/trainer"
                                             << "/home/ann/Mental maths"
                                             << "/home/ann/Mental maths/lang"
                                             << "/home/ann/Mental maths/trainer.ini";
    QTest::newRow("name with a dot") << "/srv/numora.bin"
                                     << "/srv"
                                     << "/srv/lang"
                                     << "/srv/numora.bin.ini";
}

void TestAppParams::derivedPaths() {
    QFETCH(QString, exe);
    QFETCH(QString, appDir);
    QFETCH(QString, langDir);
    QFETCH(QString, iniBeside);
    InitAppParams(exe);
    QCOMPARE(AppParams.AppDir, appDir);
    QCOMPARE(AppParams.LangDir, langDir);
    // With writable true, the file beside the executable is expected whatever the folder is.
    QCOMPARE(SettingsFileFor(exe, true), iniBeside);
}

// Values that differ from the start values are set first, so the checks show that InitAppParams
// resets them and does not merely leave them as they were.
void TestAppParams::namesAndStartValues() {
    AppParams.LangFile = QStringLiteral("/somewhere/Polish.ini");
    AppParams.AutoSaveLastTest = false;
    AppParams.AutoStart = true;
    InitAppParams(FDir.filePath(QStringLiteral("numora")));
    QCOMPARE(AppParams.AppName, QStringLiteral("Numora"));
    QCOMPARE(AppParams.AppVersion, QStringLiteral("1.0"));
    QCOMPARE(AppParams.AppDate, QStringLiteral("2020.10.25"));
    // Two blanks before the bracket.
    QCOMPARE(AppParams.AppFullName, QStringLiteral("Numora 1.0  [64-bit]"));
    QVERIFY(AppParams.LangFile.isEmpty());
    QVERIFY(AppParams.AutoSaveLastTest);
    QVERIFY(!AppParams.AutoStart);
}

void TestAppParams::settingsFile_data() {
    QTest::addColumn<QString>("exe");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("fallback");
    QTest::newRow("writable folder") << "/opt/apps/numora" << true << false;
    QTest::newRow("read-only folder") << "/opt/apps/numora" << false << true;
    QTest::newRow("read-only root folder") << "/numora" << false << true;
}

void TestAppParams::settingsFile() {
    QFETCH(QString, exe);
    QFETCH(bool, writable);
    QFETCH(bool, fallback);
    // The folder is removed first, so the existence check below reflects only this call of
    // SettingsFileFor.
    QDir(ConfigHome()).removeRecursively();
    const QString ini = SettingsFileFor(exe, writable);
    QCOMPARE(ini, fallback ? FallbackFile() : exe + QStringLiteral(".ini"));
    // The folder is there for the write at exit; nothing is made when it is not needed.
    QCOMPARE(QFileInfo(FallbackFile()).absoluteDir().exists(), fallback);
}

void TestAppParams::initChoosesByFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fallback");
    // The temporary folder exists and takes writes, so the settings stay beside the executable;
    // "gone/deeper" does not exist, so the fallback is expected.
    QTest::newRow("temporary folder") << FDir.path() << false;
    QTest::newRow("missing folder") << FDir.filePath(QStringLiteral("gone/deeper")) << true;
}

// Here no writable flag is passed: InitAppParams is expected to judge the folder on its own.
void TestAppParams::initChoosesByFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, fallback);
    const QString exe = folder + QStringLiteral("/numora");
    InitAppParams(exe);
    QCOMPARE(AppParams.IniFile, fallback ? FallbackFile() : exe + QStringLiteral(".ini"));
    // The language files stay beside the executable in either case.
    QCOMPARE(AppParams.LangDir, folder + QStringLiteral("/lang"));
}

// A plain file stands where the configuration folder would be, so no folder can be made under it.
// The expected answer is then the path beside the executable, even though the caller said that
// folder takes no writes.
void TestAppParams::configFolderThatCannotBeMade() {
    const QString blocker = FDir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
    QCOMPARE(SettingsFileFor(QStringLiteral("/opt/apps/numora"), false),
             QStringLiteral("/opt/apps/numora.ini"));
}

void TestAppParams::historyFile_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fallback");
    QTest::newRow("temporary folder") << FDir.path() << false;
    QTest::newRow("missing folder") << FDir.filePath(QStringLiteral("gone/deeper")) << true;
}

void TestAppParams::historyFile() {
    QFETCH(QString, folder);
    QFETCH(bool, fallback);
    // The data folder is removed first, so the existence check below shows whether this
    // InitAppParams made it.
    QDir(DataHome()).removeRecursively();
    const QString exe = folder + QStringLiteral("/numora");
    InitAppParams(exe);
    // The same choice as the settings file, in the data folder instead of the configuration.
    QCOMPARE(AppParams.IniFile, fallback ? FallbackFile() : exe + QStringLiteral(".ini"));
    QCOMPARE(AppParams.HistoryFile,
             fallback ? FallbackHistory() : folder + QStringLiteral("/history.sqlite"));
    QCOMPARE(QFileInfo(FallbackHistory()).absoluteDir().exists(), fallback);
    // Only the folder is made; the file waits for the history to be opened.
    QVERIFY(!QFile::exists(AppParams.HistoryFile));
}

QTEST_GUILESS_MAIN(TestAppParams)
#include "test_appparams.moc"
