// Loading a language file of 200 keys into 100 registered components and applying it; and
// loading files of 100 000 and 1 000 000 keys, with the program's hundred texts registered or
// with every key registered. Every key is found through the section's index, so the time grows
// with the number of keys, not with its square.
#include "IniFile.h"
#include "LangMgr.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

class TBenchControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER FCaption)
    Q_PROPERTY(QString Hint MEMBER FHint)
public:
    QString FCaption;
    QString FHint;
};

class BenchLang : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadLanguageFile();
    void applyToComponents();
    void loadManyKeys_data();
    void loadManyKeys();

private:
    QTemporaryDir FDir;
    QString FFile;
    std::vector<std::unique_ptr<TBenchControl>> FControls;
    TLangMgr FMgr;
};

void BenchLang::initTestCase() {
    QVERIFY(FDir.isValid());
    TLangSection& section = *FMgr.AddSection(QStringLiteral("MAIN"));
    QByteArray text("\xEF\xBB\xBF[Info]\r\nLangName_InEnglish=Polish\r\nLangName_Native=Polski\r\n"
                    "\r\n[MAIN]\r\n");
    for (int i = 0; i < 100; ++i) {
        auto control = std::make_unique<TBenchControl>();
        control->setObjectName(QStringLiteral("actCommand%1").arg(i));
        control->FCaption = QStringLiteral("Command %1").arg(i);
        control->FHint = QStringLiteral("Runs command %1").arg(i);
        section.AddAction(control.get(), true, true);
        const QByteArray name = control->objectName().toUtf8();
        text += name + ".Caption=Polecenie " + QByteArray::number(i) + "\r\n";
        text += name + ".Hint=Uruchamia\\npolecenie " + QByteArray::number(i) + "\r\n";
        FControls.push_back(std::move(control));
    }
    FFile = FDir.filePath(QStringLiteral("pl.ini"));
    WriteBytes(FFile, text);
}

void BenchLang::loadLanguageFile() {
    QBENCHMARK {
        FMgr.LoadLanguageFile(FFile);
    }
    QCOMPARE(FControls[42]->FCaption, QStringLiteral("Polecenie 42"));
    QCOMPARE(FControls[42]->FHint, QStringLiteral("Uruchamia\r\npolecenie 42"));
}

void BenchLang::applyToComponents() {
    QBENCHMARK {
        FMgr.GetSection(0)->ApplyToComponents();
    }
}

void BenchLang::loadManyKeys_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("registered");
    // The program registers about a hundred texts; the worst case registers every key.
    QTest::newRow("100 000 keys, 100 registered") << 100000 << 100;
    QTest::newRow("1 000 000 keys, 100 registered") << 1000000 << 100;
    QTest::newRow("100 000 keys, all registered") << 100000 << 100000;
    QTest::newRow("1 000 000 keys, all registered") << 1000000 << 1000000;
}

void BenchLang::loadManyKeys() {
    QFETCH(int, keys);
    QFETCH(int, registered);
    // Far above what a language file may be on disk; read from memory, as the file's content.
    QByteArray text("\xEF\xBB\xBF[Info]\r\nLangName_InEnglish=Many\r\nLangName_Native=Many\r\n"
                    "\r\n[MAIN]\r\n");
    TLangMgr mgr;
    TLangSection& section = *mgr.AddSection(QStringLiteral("MAIN"));
    const int step = keys / registered;
    for (int i = 0; i < keys; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % step == 0)
            section.AddString(QString::fromLatin1("Text" + n), QString::fromLatin1("English " + n));
        // Written in the other case, so that every lookup folds the letters.
        text += "TEXT" + n + "=Tekst " + n + "\r\n";
    }
    // The document is freed after the measurement: loading is what is timed.
    TZQIniFile ini(QString(), QStringConverter::Utf8);
    ini.SetUpdateOnDestroy(false);
    QBENCHMARK_ONCE {
        ini.LoadFromBytes(text);
        mgr.LoadLanguage(ini);
    }
    const int last = (registered - 1) * step;
    QCOMPARE(section.GetString(QStringLiteral("Text%1").arg(last), QString()),
             QStringLiteral("Tekst %1").arg(last));
}

QTEST_GUILESS_MAIN(BenchLang)
#include "bench_lang.moc"
