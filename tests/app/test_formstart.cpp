// A test started from the command line (Autostart): the language its window speaks, and the
// moment its first expression is timed from. The run's locale is Polish (see main).
#include "LangFixture.h"
#include "TestFiles.h"
#include "ZQFlatComboBox.h"
#include "ZQFlatSpinEditUnit.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"

#include <QLocale>
#include <QTest>

namespace {
const QString kTestFile = QStringLiteral("start.NmrTest");
} // namespace

class TestFormStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void autostartSpeaksLanguage_data();
    void autostartSpeaksLanguage();
    void autostartTimedFromShowing();
    void startInShownWindowTimedAtOnce();
};

void TestFormStart::initTestCase() {
    // What the first start picks depends on it; without it the rows below prove nothing.
    QCOMPARE(QLocale::system().language(), QLocale::Polish);
}

void TestFormStart::autostartSpeaksLanguage_data() {
    QTest::addColumn<QString>("settings"); // null: no settings file, the first start
    QTest::addColumn<QString>("fileKeys");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("first start: the locale's") << QString() << QString() << "Test dodawania"
                                               << " Naciśnij F9 ";
    QTest::newRow("later start: LanguageIni") << "LanguageIni=German.ini\r\n"
                                              << QString() << "Additionstest"
                                              << " F9 drücken ";
    QTest::newRow("later start without a language") << "" << QString() << "Addition test"
                                                    << " Press F9 to run test ";
    QTest::newRow("the test file names the language") << "LanguageIni=German.ini\r\n"
                                                      << "LanguageIni=Polish.ini\r\n"
                                                      << "Test dodawania"
                                                      << " Naciśnij F9 ";
}

void TestFormStart::autostartSpeaksLanguage() {
    QFETCH(QString, settings);
    QFETCH(QString, fileKeys);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    TLangFormFixture lf;
    if (settings.isNull())
        QFile::remove(AppParams.IniFile);
    else
        lf.WriteSettings(settings);
    lf.WriteLang(QStringLiteral("Polish.ini"), QStringLiteral("Polish"), QStringLiteral("Polski"),
                 {{QStringLiteral("TestTitle_Addition"), QStringLiteral("Test dodawania")},
                  {QStringLiteral("PressF9ToRun"), QStringLiteral("Naciśnij F9")}});
    lf.WriteLang(QStringLiteral("German.ini"), QStringLiteral("German"), QStringLiteral("Deutsch"),
                 {{QStringLiteral("TestTitle_Addition"), QStringLiteral("Additionstest")},
                  {QStringLiteral("PressF9ToRun"), QStringLiteral("F9 drücken")}});
    WriteText(lf.Fx.Path(kTestFile), QStringLiteral("[MAIN]\r\nAutostart=1\r\nTestType=Addition\r\n"
                                                    "Calculations=2\r\n") +
                                         fileKeys);
    TFormMain* f = lf.Start({kTestFile});
    QVERIFY(f->TestRunning());
    QCOMPARE(f->windowTitle(), AppParams.AppFullName + QStringLiteral(" - ") + title);
    // The rest of start-up brings the same language into force, once.
    QCOMPARE(Control<TZQFlatComboBox>(f, "cbLang")->currentIndex() >= 0,
             title != QLatin1StringView("Addition test"));
    QVERIFY(lf.Fx.Fake.Shown.isEmpty());
    QTest::keyClick(f, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Control<TZQShadowLabel>(f, "lblExpression")->Caption(), prompt);
}

void TestFormStart::autostartTimedFromShowing() {
    TFormFixture fx;
    WriteText(fx.Path(kTestFile),
              QStringLiteral("[MAIN]\r\nAutostart=1\r\nTestType=Addition\r\nCalculations=3\r\n"));
    fx.Form = std::make_unique<TFormMain>(QStringList{kTestFile});
    TFormMain* f = fx.Form.get();
    QVERIFY(f->TestRunning());
    // Whatever the rest of start-up takes, the user cannot see the expression yet.
    gFixtureNow += 3000;
    f->show();
    QApplication::setActiveWindow(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    gFixtureNow += 1200;
    Answer(f, QStringLiteral("1"));
    gFixtureNow += 800;
    Answer(f, QStringLiteral("1"));
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 1200);
    QCOMPARE(f->CurrentTest()->Expressions(1).TimeMs, 800);
    // Showing the window again later restarts nothing.
    gFixtureNow += 500;
    f->hide();
    f->show();
    gFixtureNow += 100;
    Answer(f, QStringLiteral("1"));
    QCOMPARE(f->CurrentTest()->Expressions(2).TimeMs, 600);
}

void TestFormStart::startInShownWindowTimedAtOnce() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
    QTest::keyClick(f, Qt::Key_F9);
    gFixtureNow += 700;
    f->hide(); // a window shown again does not move the start of a running expression
    f->show();
    gFixtureNow += 300;
    Answer(f, QStringLiteral("1"));
    QCOMPARE(f->CurrentTest()->Expressions(0).TimeMs, 1000);
}

int main(int argc, char* argv[]) {
    // The system locale is read from the environment once; the whole run is Polish.
    qputenv("LC_ALL", "pl_PL.UTF-8");
    QApplication app(argc, argv);
    TestFormStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_formstart.moc"
