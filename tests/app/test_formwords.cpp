// Every shipped language, as a user of it sees the window: at Compact and at Bigger, no text of
// the Settings page, a running test, the results or Progress (its list and a past test opened)
// is cut, none is the English text where the language file translates it, and Qt's own texts,
// the Yes/No question, dates and durations are in the language.
#include "CutTexts.h"
#include "Dialogs.h"
#include "LangFixture.h"
#include "LangMgr.h"
#include "ProgressPage.h"
#include "UiLocale.h"
#include "ZQFlatComboBox.h"
#include "ZQHeaderPanel.h"
#include "ZQNxPageControl.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif

namespace {

// The folder is fixed when the tests are built. Every .ini file in it becomes two rows of
// everyPageInTheLanguage.
const QString kLangDir = QStringLiteral(NUMORA_LANG_DIR);

using TTexts = QHash<QString, QString>;

// The keys and texts of a language file, the first of a key counting.
TTexts ReadTexts(const QString& file) {
    // An unreadable file stops the whole run. Lines starting with ';' or '[' are skipped, as are
    // lines without a key before '='. Values are trimmed, keys are not.
    QFile f(kLangDir + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file));
    TTexts texts;
    for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // The byte order mark is dropped from each line; without that, the file's first key would
        // carry it and never match.
        line.remove(u'\r').remove(QChar(0xFEFF));
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !line.startsWith(u';') && !line.startsWith(u'['))
            texts.insert(line.first(eq), line.sliced(eq + 1).trimmed());
    }
    return texts;
}

QString Plain(QString text) {
    // The '&' mnemonic marks are dropped and a written "\n" becomes a space, so "&Run\ntest" and
    // "Run test" compare equal.
    return text.remove(u'&').replace(QStringLiteral("\\n"), QStringLiteral(" ")).trimmed();
}

// The English texts that the language translates, each with the keys that have it: a text
// counts as left in English when every key of that English text is translated.
QHash<QString, QStringList> TranslatedEnglish(const TTexts& english, const TTexts& language) {
    // Suppose English gives "OK" to keys A and B, and the language translates only A. Then "OK"
    // lands in kept and is not flagged, because a shown "OK" may be B's. A key the language lacks
    // falls back to its English text, so it counts as kept. LangName keys are never checked.
    QHash<QString, QStringList> keys;
    QSet<QString> kept;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QString text = Plain(it.value());
        if (text.isEmpty() || it.key().startsWith(QStringLiteral("LangName")))
            continue;
        if (Plain(language.value(it.key(), it.value())) == text)
            kept.insert(text);
        else
            keys[text].append(it.key());
    }
    // Kept texts are removed only after the loop, since a kept key may come after keys of the same
    // text were already collected.
    for (const QString& text : kept)
        keys.remove(text);
    return keys;
}

// Every text the user sees or hears of the visible controls under the widget.
QStringList ShownTexts(const QWidget* root) {
    // Each entry is the widget's object name, a tab, then the text, and check splits them again at
    // that tab. Empty or blank texts are left out.
    QStringList texts;
    const auto add = [&texts](const QWidget* w, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append(w->objectName() + u'\t' + text);
    };
    // Only visible widgets count, at any depth under the root. The chain below takes the first
    // type that matches, so a widget adds at most one kind of caption besides its tooltip and
    // accessible texts.
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        add(w, w->toolTip());
        add(w, w->accessibleName());
        add(w, w->accessibleDescription());
        if (const auto* l = qobject_cast<const QLabel*>(w))
            add(w, l->text());
        else if (const auto* png = qobject_cast<const TZqpPngButton*>(w)) {
            add(w, png->Caption());
            add(w, png->SubCaption());
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            add(w, b->text());
        else if (const auto* cb = qobject_cast<const TZQFlatComboBox*>(w))
            add(w, cb->ShownText());
        else if (const auto* panel = qobject_cast<const TZQHeaderPanel*>(w))
            add(w, panel->Caption());
        else if (const auto* sheet = qobject_cast<const TZQNxTabSheet*>(w))
            add(w, sheet->Caption());
        else if (const auto* grid = qobject_cast<const TNxGrid*>(w)) {
            for (int i = 0; i < grid->ColumnCount(); ++i)
                add(w, grid->Columns(i)->HeaderObj()->Caption());
        } else if (const auto* view = qobject_cast<const QTableView*>(w); view && view->model()) {
            for (int i = 0; i < view->model()->columnCount(); ++i)
                add(w, view->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
    return texts;
}

} // namespace

class TestFormWords : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void everyPageInTheLanguage_data();
    void everyPageInTheLanguage();
    void qtTextsDatesAndQuestion_data();
    void qtTextsDatesAndQuestion();
};

void TestFormWords::everyPageInTheLanguage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sizeKey");
    for (const QString& file :
         QDir(kLangDir).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
        QTest::addRow("%s compact", qPrintable(file)) << file << int(Qt::Key_1);
        QTest::addRow("%s bigger", qPrintable(file)) << file << int(Qt::Key_5);
    }
}

void TestFormWords::everyPageInTheLanguage() {
    QFETCH(QString, file);
    QFETCH(int, sizeKey);
    // The English texts are worked out once, from the shipped files, before the window starts.
    const QHash<QString, QStringList> english =
        TranslatedEnglish(ReadTexts(QStringLiteral("English.ini")), ReadTexts(file));
    TLangFormFixture fx;
    // The language file is copied into the fixture's language folder. The settings then select it
    // and pin the test to two multiplications of 3 by 4.
    QFile::copy(kLangDir + u'/' + file, fx.LangPath(file));
    fx.WriteSettings(QStringLiteral("LanguageIni=") + file +
                     QStringLiteral("\r\nTestType=Multiplication\r\nCalculations=2\r\n"
                                    "Number1Min=3\r\nNumber1Max=3\r\nNumber2Min=4\r\n"
                                    "Number2Max=4\r\n"));
    TFormMain* f = fx.Start();
    QTest::keyClick(f, Qt::Key(sizeKey), Qt::ControlModifier);
    auto* pcMain = Control<TZQNxPageControl6>(f, "pcMain");
    QStringList problems;
    const auto check = [&](const QString& page) {
        Settle();
        for (const QString& p : CutTexts(pcMain))
            problems.append(page + QStringLiteral(": ") + p);
        // Every visible text of the whole window is checked on each page, not only the texts of
        // pcMain.
        for (const QString& shown : ShownTexts(f)) {
            const QString text = Plain(shown.section(u'\t', 1));
            if (english.contains(text))
                problems.append(page + QStringLiteral(": ") + shown.section(u'\t', 0, 0) +
                                QStringLiteral(" shows the English \"") + text +
                                QStringLiteral("\" of ") + english.value(text).join(u','));
        }
    };
    check(QStringLiteral("Settings"));
    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    check(QStringLiteral("running test"));
    Answer(f, QStringLiteral("12"));
    Answer(f, QStringLiteral("11"));
    QVERIFY(!f->TestRunning());
    check(QStringLiteral("results"));
    pcMain->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    QVERIFY(f->ProgressPage());
    QTRY_COMPARE(f->ProgressPage()->Tests().size(), 1);
    check(QStringLiteral("Progress"));
    auto* past = f->findChild<QTableView*>(QStringLiteral("tvProgressTests"));
    QVERIFY(past);
    // Focus and a current row must be set before Return, so the key opens the first past test. The
    // retried check then waits for its answers grid to show.
    past->setFocus();
    past->setCurrentIndex(past->model()->index(0, 0));
    QTest::keyClick(past, Qt::Key_Return);
    QTRY_VERIFY(f->findChild<TNxGrid*>(QStringLiteral("ngProgressAnswers"))->isVisible());
    check(QStringLiteral("past test"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void TestFormWords::qtTextsDatesAndQuestion_data() {
    QTest::addColumn<QString>("file");
    // An empty translation means that no Qt translation is in force, as with English.
    QTest::addColumn<QString>("translation"); // Qt's own, loaded for the language
    QTest::addColumn<QString>("keys");        // Ctrl+Shift+F9 as the menu names it
    QTest::addColumn<QString>("date");        // a past test's date and time on Progress
    QTest::addColumn<QString>("total");       // its total time; a number keeps its unit
    QTest::newRow("English") << "English.ini"
                             << ""
                             << "Ctrl+Shift+F9"
                             << R"(^\d{1,2}/\d{1,2}/\d\d \d\d:\d\d$)"
                             << R"(^0m[ \x{a0}]0\d\.\d{3}s$)";
    QTest::newRow("German") << "German.ini"
                            << "qtbase_de"
                            << "Strg+Umschalt+F9"
                            << R"(^\d\d\.\d\d\.\d\d \d\d:\d\d$)"
                            << R"(^0[ \x{a0}]min[ \x{a0}]0\d,\d{3}[ \x{a0}]s$)";
    QTest::newRow("French") << "French.ini"
                            << "qtbase_fr"
                            << "Ctrl+Maj+F9"
                            << R"(^\d\d/\d\d/\d{4} \d\d:\d\d$)"
                            << R"(^0[ \x{a0}]min[ \x{a0}]0\d,\d{3}[ \x{a0}]s$)";
    QTest::newRow("Russian") << "Russian.ini"
                             << "qtbase_ru"
                             << "Ctrl+Shift+F9"
                             << R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d$)"
                             << R"(^0[ \x{a0}]мин[ \x{a0}]0\d,\d{3}[ \x{a0}]с$)";
    QTest::newRow("Portuguese") << "Portuguese_BR.ini"
                                << "qtbase_pt_BR"
                                << "Ctrl+Shift+F9"
                                << R"(^\d\d/\d\d/\d{4} \d\d:\d\d$)"
                                << R"(^0[ \x{a0}]min[ \x{a0}]0\d,\d{3}[ \x{a0}]s$)";
}

void TestFormWords::qtTextsDatesAndQuestion() {
    QFETCH(QString, file);
    QFETCH(QString, translation);
    QFETCH(QString, keys);
    QFETCH(QString, date);
    QFETCH(QString, total);
    const TTexts texts = ReadTexts(file);
    TLangFormFixture fx;
    QFile::copy(kLangDir + u'/' + file, fx.LangPath(file));
    // English.ini is copied as well, so the switch back to English at the end finds it. The
    // English row has already copied it.
    if (file != QStringLiteral("English.ini"))
        QFile::copy(kLangDir + QStringLiteral("/English.ini"),
                    fx.LangPath(QStringLiteral("English.ini")));
    fx.WriteSettings(QStringLiteral("LanguageIni=") + file +
                     QStringLiteral("\r\nTestType=Multiplication\r\nCalculations=2\r\n"
                                    "Number1Min=3\r\nNumber1Max=3\r\nNumber2Min=4\r\n"
                                    "Number2Max=4\r\n"));
    TFormMain* f = fx.Start();
    QCOMPARE(QtTranslationInForce(), translation);
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9).toString(QKeySequence::NativeText),
             keys);

    QTest::keyClick(f, Qt::Key_F9);
    QVERIFY(f->TestRunning());
    Answer(f, QStringLiteral("12"));
    Answer(f, QStringLiteral("11"));
    QVERIFY(!f->TestRunning());
    Control<TZQNxPageControl6>(f, "pcMain")
        ->SetActivePage(Control<TZQNxTabSheet>(f, "sheetProgress"));
    QTRY_COMPARE(f->ProgressPage()->Tests().size(), 1);
    auto* past = f->findChild<QTableView*>(QStringLiteral("tvProgressTests"));
    const QString shownDate = past->model()->index(0, 0).data().toString();
    // Column 0 of the past tests holds the date and time, and column 5 holds the total time.
    const QString shownTotal = past->model()->index(0, 5).data().toString();
    QVERIFY2(QRegularExpression(date).match(shownDate).hasMatch(), qPrintable(shownDate));
    QVERIFY2(QRegularExpression(total).match(shownTotal).hasMatch(), qPrintable(shownTotal));

    // The question before a deletion, as the real dialog asks it.
    QStringList buttons;
    // A zero timer fires once an event loop runs, here inside the modal loop of Confirm. It reads
    // the buttons and answers No, so Confirm must return false.
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* b : box->buttons())
            buttons.append(b->text());
        box->button(QMessageBox::No)->click();
    });
    TDialogs real;
    QVERIFY(!real.Confirm(f, QStringLiteral("?"), QStringLiteral("Numora")));
    // Both lists are sorted, so the order the dialog puts its buttons in does not matter.
    buttons.sort();
    QStringList wanted{texts.value(QStringLiteral("ButtonYes")),
                       texts.value(QStringLiteral("ButtonNo"))};
    wanted.sort();
    QCOMPARE(buttons, wanted);

    // Switched to English, Qt's texts are English again.
    Control<TZQFlatComboBox>(f, "cbLang")
        ->setCurrentIndex(LangMgr->IndexOfLanguageFile(fx.LangPath(QStringLiteral("English.ini"))));
    QCOMPARE(QtTranslationInForce(), QString());
    QCOMPARE(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9).toString(QKeySequence::NativeText),
             QStringLiteral("Ctrl+Shift+F9"));
}

QTEST_MAIN(TestFormWords)
#include "test_formwords.moc"
