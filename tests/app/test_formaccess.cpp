// The main window as assistive technology meets it, through Qt's accessibility interfaces: the
// names and roles of its controls in the language in force, a tree without the controls nobody
// ever sees, the expression in words announced once per expression, where the focus lands, and
// the results grid read as a table.
#include "AccessibleEvents.h"
#include "FormFixture.h"
#include "LangFixture.h"
#include "NxGrid.h"
#include "RandomInt.h"
#include "SpokenText.h"
#include "ZQFlatCheckBox.h"
#include "ZQFlatComboBox.h"
#include "ZQRRadioButton.h"
#include "ZQShadowLabel.h"
#include "ZQValidEdit.h"

#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#ifndef NUMORA_LANG_DIR
#error "NUMORA_LANG_DIR must name the folder of the shipped language files"
#endif

namespace {
const QString kLangDir = QStringLiteral(NUMORA_LANG_DIR);

QAccessibleInterface* Iface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Qt 6.4 makes a new header cell on every call, registers it nowhere and never frees it: the
// reader frees what it is given, through the cache, as interfaces may only be deleted there.
QStringList TakeHeaderNames(const QList<QAccessibleInterface*>& cells) {
    QStringList names;
    for (QAccessibleInterface* cell : cells)
        names << cell->text(QAccessible::Name);
    for (QAccessibleInterface* cell : cells)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    return names;
}

QString NameOf(QObject* o) {
    return Iface(o)->text(QAccessible::Name);
}

struct TNode {
    QAccessibleInterface* Iface;
    QString Path;
};

// Every interface of the tree under the window, as the bridge walks it.
QList<TNode> Tree(QAccessibleInterface* root) {
    QList<TNode> list;
    std::function<void(QAccessibleInterface*, const QString&)> walk =
        [&](QAccessibleInterface* node, const QString& path) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* c = node->child(i);
                if (!c)
                    continue;
                const QString p =
                    path + QStringLiteral(" > ") +
                    (c->object() ? c->object()->objectName() : QStringLiteral("(virtual)")) +
                    QStringLiteral(" '") + c->text(QAccessible::Name) + u'\'';
                list.append({c, p});
                // The results' cells are reached through the table interface.
                if (c->role() != QAccessible::Table)
                    walk(c, p);
            }
        };
    walk(root, QString());
    return list;
}

// Fails on a focusable control that can be seen and has no name, and on a control that is
// never seen by anyone.
void CheckTree(TFormMain* f) {
    static const char* const never[] = {"rbT",        "spedT",    "chAutoStart",
                                        "pnAppTitle", "sbtnMenu", "sheetHidden"};
    for (const TNode& n : Tree(Iface(f))) {
        const QAccessible::State s = n.Iface->state();
        QVERIFY2(!s.focusable || s.invisible || !n.Iface->text(QAccessible::Name).isEmpty(),
                 qPrintable(QStringLiteral("unnamed focusable control: ") + n.Path));
        for (const char* name : never)
            QVERIFY2(!n.Iface->object() ||
                         n.Iface->object()->objectName() != QLatin1StringView(name),
                     qPrintable(QStringLiteral("never visible, but in the tree: ") + n.Path));
        QCOMPARE(n.Iface->parent()->indexOfChild(n.Iface) >= 0, true);
    }
}

bool InTree(TFormMain* f, QObject* o) {
    for (const TNode& n : Tree(Iface(f)))
        if (n.Iface->object() == o)
            return true;
    return false;
}

QAccessibleInterface* TabList(TFormMain* f) {
    return Iface(Control(f, "pcMain"))->child(0);
}

// A window in the language of a shipped file ("" for the built-in English texts).
struct TLangWindow {
    explicit TLangWindow(const QString& langFile, const QString& alsoThere = QString()) {
        if (!alsoThere.isEmpty())
            QFile::copy(kLangDir + u'/' + alsoThere, Lf.LangPath(alsoThere));
        if (!langFile.isEmpty()) {
            QFile::copy(kLangDir + u'/' + langFile, Lf.LangPath(langFile));
            Lf.WriteSettings(QStringLiteral("LanguageIni=") + langFile + QStringLiteral("\r\n"));
        }
        Form = Lf.Start();
    }
    TLangFormFixture Lf;
    TFormMain* Form;
};
} // namespace

class TestFormAccess : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(StartRecordingAccessibleEvents()); }
    void init() {
        QLocale::setDefault(QLocale::c());
        RandomSeed(7);
        gAccessibleEvents.clear();
    }
    void spokenExpression_data();
    void spokenExpression();
    void namesAndRoles_data();
    void namesAndRoles();
    void tabListHasThePagesTabs();
    void languageListLabelled();
    void learnerBoxLabelled();
    void treeWithoutNeverVisibleControls_data();
    void treeWithoutNeverVisibleControls();
    void expressionAnnouncedOncePerExpression();
    void feedbackSaidThroughAnswerBox();
    void spokenWordsFollowLanguageDuringTest();
    void focusLandsOnAnswerThenResults_data();
    void focusLandsOnAnswerThenResults();
    void resultsReadAsTable();
    void groupedNumbersReadAsOne();
};

void TestFormAccess::spokenExpression_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("negative operand in brackets")
        << QStringLiteral("12 * (-5)") << QStringLiteral("12 times minus 5");
    QTest::newRow("negative first operand")
        << QStringLiteral("-12 + 3") << QStringLiteral("minus 12 plus 3");
    QTest::newRow("minus a negative")
        << QStringLiteral("7 - (-2)") << QStringLiteral("7 minus minus 2");
    // Grouped digits are one number, not "10, 0, 0".
    QTest::newRow("grouped digits")
        << QStringLiteral("10 000 000 - (-2 000)") << QStringLiteral("10000000 minus minus 2000");
    QTest::newRow("smallest integer") << QStringLiteral("-2 147 483 648 * (-1)")
                                      << QStringLiteral("minus 2147483648 times minus 1");
    // A blank and three digits after an operator are the next operand, not a digit group.
    QTest::newRow("operands of three digits")
        << QStringLiteral("12 - 345 + 678") << QStringLiteral("12 minus 345 plus 678");
    QTest::newRow("six operands") << QStringLiteral("1 + 2 - 3 + 4 - 5 + 6")
                                  << QStringLiteral("1 plus 2 minus 3 plus 4 minus 5 plus 6");
    QTest::newRow("division") << QStringLiteral("-12 000 \u00F7 (-4) \u00F7 3")
                              << QStringLiteral("minus 12000 divided by minus 4 divided by 3");
    QTest::newRow("one number") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("empty") << QString() << QString();
}

void TestFormAccess::spokenExpression() {
    QFETCH(QString, expression);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenExpression(expression, TSpokenWords()), spoken);
    // Words of more than one word stay whole.
    const TSpokenWords russian{QStringLiteral("плюс"), QStringLiteral("минус"),
                               QStringLiteral("умножить на"), QStringLiteral("разделить на")};
    QString expected = spoken;
    expected.replace(QStringLiteral("times"), QStringLiteral("умножить на"))
        .replace(QStringLiteral("divided by"), QStringLiteral("разделить на"))
        .replace(QStringLiteral("minus"), QStringLiteral("минус"))
        .replace(QStringLiteral("plus"), QStringLiteral("плюс"));
    QCOMPARE(SpokenExpression(expression, russian), expected);
}

void TestFormAccess::namesAndRoles_data() {
    QTest::addColumn<QString>("langFile");
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const int spin = QAccessible::SpinBox;
    const int edit = QAccessible::EditableText;
    const int button = QAccessible::Button;
    struct TRow {
        const char* Object;
        int Role;
        const char* En;
        const char* De;
        const char* Fr;
    };
    const TRow rows[] = {
        {"edResult", edit, "Answer", "Antwort", "Réponse"},
        {"spedNumber1Min", spin, "1st number, minimum", "1. Zahl, Minimum", "1er nombre, minimum"},
        {"spedNumber2Max", spin, "2nd number, maximum", "2. Zahl, Maximum", "2e nombre, maximum"},
        {"spedNumber6Max", spin, "6th number, maximum", "6. Zahl, Maximum", "6e nombre, maximum"},
        // The label's colon (and the blank before a French one) is no part of the name.
        {"spedCalculations", spin, "Number of expressions", "Anzahl der Aufgaben",
         "Nombre d'opérations"},
        {"spedNumber3Min.up", button, "Increase", "Erhöhen", "Augmenter"},
        {"spedCalculations.down", button, "Decrease", "Verringern", "Diminuer"},
        {"lblExpression", QAccessible::StaticText, "Press F9 to run test",
         "Drücken Sie F9, um den Test zu starten", nullptr},
        {"pnNumbers", QAccessible::Grouping, "Numbers", "Zahlen", nullptr},
        {"sheetSettings", QAccessible::Pane, "Settings", "Einstellungen", "Paramètres"},
        {"ngResult.table", QAccessible::Table, "Results", "Ergebnisse", "Résultats"},
    };
    const std::pair<const char*, int> langs[] = {{"", 0}, {"German.ini", 1}, {"French.ini", 2}};
    for (const auto& [file, column] : langs)
        for (const TRow& r : rows) {
            const char* name = column == 0 ? r.En : column == 1 ? r.De : r.Fr;
            if (!name)
                continue;
            QTest::addRow("%s %s", *file ? file : "built-in", r.Object)
                << QString::fromLatin1(file) << QString::fromLatin1(r.Object) << r.Role
                << QString::fromUtf8(name);
        }
}

void TestFormAccess::namesAndRoles() {
    QFETCH(QString, langFile);
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    TLangWindow w(langFile);
    const QString base = object.section(u'.', 0, 0);
    const QString part = object.section(u'.', 1);
    QObject* o = Control(w.Form, base);
    if (part == QLatin1StringView("up"))
        o = static_cast<TZQFlatIntegerSpinEdit*>(o)->SpinButton()->UpButton();
    else if (part == QLatin1StringView("down"))
        o = static_cast<TZQFlatIntegerSpinEdit*>(o)->SpinButton()->DownButton();
    else if (part == QLatin1StringView("table"))
        o = static_cast<TNxGrid*>(o)->Table();
    QCOMPARE(int(Iface(o)->role()), role);
    QCOMPARE(NameOf(o), name);
}

void TestFormAccess::tabListHasThePagesTabs() {
    TLangWindow w(QStringLiteral("German.ini"));
    QAccessibleInterface* list = TabList(w.Form);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), 3);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Einstellungen"));
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Test"));
    QCOMPARE(list->child(2)->text(QAccessible::Name), QStringLiteral("Fortschritt"));
    QVERIFY(list->child(0)->state().selected);
    QTest::keyClick(w.Form, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(list->child(1)->state().selected);
    QVERIFY(!list->child(0)->state().selected);
}

void TestFormAccess::languageListLabelled() {
    TLangWindow w(QStringLiteral("German.ini"));
    auto* cbLang = Control<TZQFlatComboBox>(w.Form, "cbLang");
    QAccessibleInterface* iface = Iface(cbLang);
    // Named by its label and its entry, which Orca says as the focus comes in; the label
    // still names the list it labels, so that it is read as no stray text.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Sprache: German  -  Deutsch"));
    const auto labels = Iface(cbLang->BoundLabel())->relations(QAccessible::Labelled);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), cbLang);
    // Without an entry it still has a name.
    cbLang->clear();
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Sprache"));
}

// The learner box is named by its label and the learner, as the language list is; the name is
// typed into its one child, a text of the same name.
void TestFormAccess::learnerBoxLabelled() {
    TLangWindow w(QStringLiteral("German.ini"));
    // Started again with a learner of the settings: the window writes them as it closes.
    w.Lf.Fx.Form.reset();
    w.Lf.WriteSettings(QStringLiteral("LanguageIni=German.ini\r\nLearner=Anna\r\n"));
    w.Form = w.Lf.Start();
    auto* cbLearner = Control<TZQFlatComboBox>(w.Form, "cbLearner");
    QAccessibleInterface* iface = Iface(cbLearner);
    QCOMPARE(iface->role(), QAccessible::ComboBox);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Wer übt: Anna"));
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface* text = iface->child(0);
    QVERIFY(text);
    QCOMPARE(text->object(), cbLearner->lineEdit());
    QCOMPARE(iface->indexOfChild(text), 0);
    QCOMPARE(text->role(), QAccessible::EditableText);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Wer übt"));
    QCOMPARE(text->text(QAccessible::Value), QStringLiteral("Anna"));
    QCOMPARE(text->parent()->object(), cbLearner);
    const auto labels = Iface(cbLearner->BoundLabel())->relations(QAccessible::Labelled);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), cbLearner);
}

void TestFormAccess::treeWithoutNeverVisibleControls_data() {
    QTest::addColumn<int>("answers"); // -1: the Settings page only
    QTest::newRow("settings page") << -1;
    QTest::newRow("running test") << 1;
    QTest::newRow("results") << 2;
}

void TestFormAccess::treeWithoutNeverVisibleControls() {
    QFETCH(int, answers);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    if (answers >= 0) {
        QTest::keyClick(f, Qt::Key_F9);
        for (int i = 0; i < answers; ++i)
            Answer(f, QStringLiteral("1"));
    }
    CheckTree(f);
    // What is there to see is there to read.
    for (const char* name : {"btnRunTest", "rbTestAddition", "rbTestMultiplication", "cbLang",
                             "cbLearner", "chNumber3", "spedNumber6Max", "spedCalculations",
                             "lblExpression", "edResult", "lblStatus", "sbtnMenuTest"})
        QVERIFY2(InTree(f, Control(f, QLatin1StringView(name))), name);
    if (answers == 2) {
        QVERIFY(InTree(f, Control<TNxGrid>(f, "ngResult")->Table()));
        QVERIFY(InTree(f, Control(f, "htlblResult")));
        QCOMPARE(NameOf(Control(f, "lblStatus")), QStringLiteral("2 / 2 - TEST FINISHED"));
        QCOMPARE(NameOf(Control(f, "htlblResult")).simplified(),
                 QStringLiteral("Good: 0 (0.0%) Wrong: 2 (100.0%)"));
    } else if (answers == 1) {
        QCOMPARE(NameOf(Control(f, "lblStatus")), QStringLiteral("2 / 2"));
    }
}

void TestFormAccess::expressionAnnouncedOncePerExpression() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* label = Control<TZQShadowLabel>(f, "lblExpression");
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    SetRange(f, 0, -30, 30);
    SetRange(f, 1, -30, 30);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(4);
    QAccessibleInterface* iface = Iface(label);
    gAccessibleEvents.clear();
    QTest::keyClick(f, Qt::Key_F9);
    QStringList heard;
    for (int i = 0; i < 4; ++i) {
        const QString shown = label->Caption();
        const QString spoken = SpokenExpression(shown, TSpokenWords());
        QCOMPARE(iface->text(QAccessible::Name), spoken);
        QCOMPARE(Iface(edResult)->text(QAccessible::Description), spoken);
        // One change per expression, carrying the new words, never the drawn signs.
        const QList<TAccessibleEvent> events = AccessibleEvents(QAccessible::NameChanged, iface);
        QCOMPARE(events.size(), i + 1);
        QCOMPARE(events.last().Name, spoken);
        heard.append(spoken);
        Answer(f, QStringLiteral("0"));
    }
    QVERIFY(!f->TestRunning());
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected.append(SpokenExpression(f->CurrentTest()->Expressions(i).Expression, {}));
    QCOMPARE(heard, expected);
    QVERIFY(heard.join(u' ').contains(QStringLiteral("times")));
    QCOMPARE(AccessibleEvents(QAccessible::NameChanged, iface).size(), 4);
    // The box keeps the focus from one expression to the next: each after the first is also
    // said through it, as text that came in, which a screen reader speaks after Enter.
    QCOMPARE(InsertedTexts(Iface(edResult)), expected.mid(1));
}

void TestFormAccess::feedbackSaidThroughAnswerBox() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    SetRange(f, 0, 12, 12);
    SetRange(f, 1, -5, -5);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    Control<TZQFlatCheckBox>(f, "chInstantFeedback")->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    gAccessibleEvents.clear();
    Answer(f, QStringLiteral("60"));
    // A wrong answer is told with its right result, the numbers as numbers.
    QCOMPARE(InsertedTexts(Iface(edResult)),
             QStringList{QStringLiteral("wrong, 12 times minus 5 is minus 60")});
    QTRY_COMPARE(InsertedTexts(Iface(edResult)).size(), 2);
    QCOMPARE(InsertedTexts(Iface(edResult)).last(), QStringLiteral("12 times minus 5"));
    gAccessibleEvents.clear();
    Answer(f, QStringLiteral("-60"));
    QCOMPARE(InsertedTexts(Iface(edResult)), QStringList{QStringLiteral("right")});
    QTRY_COMPARE(InsertedTexts(Iface(edResult)).size(), 2);
}

void TestFormAccess::spokenWordsFollowLanguageDuringTest() {
    TLangWindow w(QStringLiteral("German.ini"), QStringLiteral("French.ini"));
    TFormMain* f = w.Form;
    SetRange(f, 0, 12, 12);
    SetRange(f, 1, -5, -5);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    QTest::keyClick(f, Qt::Key_F9);
    auto* label = Control<TZQShadowLabel>(f, "lblExpression");
    QCOMPARE(NameOf(label), QStringLiteral("12 mal minus 5"));
    // Another language chosen during the test speaks the expression in its words at once.
    auto* cbLang = Control<TZQFlatComboBox>(f, "cbLang");
    const int french = cbLang->findText(QStringLiteral("Français"), Qt::MatchContains);
    QVERIFY(french >= 0);
    cbLang->setCurrentIndex(french);
    QCOMPARE(NameOf(label), QStringLiteral("12 fois moins 5"));
    QCOMPARE(NameOf(Control(f, "edResult")), QStringLiteral("Réponse"));
    QCOMPARE(label->Caption(), QStringLiteral("12 * (-5)"));
}

void TestFormAccess::focusLandsOnAnswerThenResults_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("finished") << false;
    QTest::newRow("stopped") << true;
}

void TestFormAccess::focusLandsOnAnswerThenResults() {
    QFETCH(bool, stop);
    TFormFixture fx;
    TFormMain* f = fx.Create();
    auto* edResult = Control<TZQValidEdit>(f, "edResult");
    QTableWidget* table = Control<TNxGrid>(f, "ngResult")->Table();
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(2);
    QTest::keyClick(f, Qt::Key_F9);
    QCOMPARE(QApplication::focusWidget(), edResult);
    QVERIFY(Iface(edResult)->state().focused);
    Answer(f, QStringLiteral("1"));
    QCOMPARE(QApplication::focusWidget(), edResult);
    if (stop)
        QVERIFY(Trigger(f, QStringLiteral("actStopTest")));
    else
        Answer(f, QStringLiteral("1"));
    QVERIFY(!f->TestRunning());
    QCOMPARE(QApplication::focusWidget(), table);
    // On the first row, which a screen reader reads first; no row is selected, so that every
    // row keeps its verdict's colour.
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(table->selectedItems().isEmpty());
    QAccessibleInterface* focus = Iface(f)->focusChild();
    QVERIFY(focus);
    QCOMPARE(focus->role(), QAccessible::Cell);
    QCOMPARE(focus->text(QAccessible::Name), QStringLiteral("1"));
}

void TestFormAccess::resultsReadAsTable() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 12, 12);
    SetRange(f, 1, -5, -5);
    Control<TZQRRadioButton>(f, "rbTestMultiplication")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(3);
    QTest::keyClick(f, Qt::Key_F9);
    gFixtureNow += 1500;
    Answer(f, QStringLiteral("-60"));
    gFixtureNow += 2250;
    Answer(f, QStringLiteral("60"));
    QVERIFY(Trigger(f, QStringLiteral("actStopTest"))); // the third is left unanswered
    QAccessibleTableInterface* table =
        Iface(Control<TNxGrid>(f, "ngResult")->Table())->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    // The summary, said as the focus comes into the table.
    QCOMPARE(Iface(Control<TNxGrid>(f, "ngResult")->Table())->text(QAccessible::Name),
             QStringLiteral("Results: 1 right, 1 wrong, 1 not answered, total time 3.750 seconds"));
    const QStringList headers{QStringLiteral("No"),           QStringLiteral("Expression"),
                              QStringLiteral("Valid result"), QStringLiteral("User result"),
                              QStringLiteral("Time [s]"),     QStringLiteral("Verdict")};
    for (int c = 0; c < headers.size(); ++c) {
        QAccessibleTableCellInterface* cell = table->cellAt(0, c)->tableCellInterface();
        const QStringList names = TakeHeaderNames(cell->columnHeaderCells());
        QCOMPARE(names.size(), 1);
        QCOMPARE(names.first().trimmed(), headers[c]);
    }
    struct TRowText {
        const char* Time;
        const char* User;
        const char* Verdict;
    };
    const TRowText rows[] = {{"1.500 seconds", "-60", "right"},
                             {"2.250 seconds", "60", "wrong"},
                             {"", "", "not answered"}};
    for (int r = 0; r < 3; ++r) {
        QAccessibleInterface* no = table->cellAt(r, 0);
        QCOMPARE(no->text(QAccessible::Name), QString::number(r + 1));
        QCOMPARE(TakeHeaderNames(no->tableCellInterface()->rowHeaderCells()).value(0),
                 QString::number(r + 1));
        QCOMPARE(table->cellAt(r, 1)->text(QAccessible::Name), QStringLiteral("12 times minus 5"));
        QCOMPARE(table->cellAt(r, 2)->text(QAccessible::Name), QStringLiteral("-60"));
        QCOMPARE(table->cellAt(r, 3)->text(QAccessible::Name), QLatin1StringView(rows[r].User));
        // Seconds with their unit, not the milliseconds the cell holds.
        QCOMPARE(table->cellAt(r, 4)->text(QAccessible::Name), QLatin1StringView(rows[r].Time));
        // The verdict the row's colour shows, in words: in its own column, which is not
        // drawn, and on every cell of the row.
        QCOMPARE(table->cellAt(r, 5)->text(QAccessible::Name), QLatin1StringView(rows[r].Verdict));
        for (int c = 0; c < 6; ++c)
            QCOMPARE(table->cellAt(r, c)->text(QAccessible::Description),
                     QLatin1StringView(rows[r].Verdict));
    }
}

void TestFormAccess::groupedNumbersReadAsOne() {
    TFormFixture fx;
    TFormMain* f = fx.Create();
    SetRange(f, 0, 1000, 1000);
    SetRange(f, 1, 234, 234);
    Control<TZQRRadioButton>(f, "rbTestAddition")->setChecked(true);
    Control<TZQFlatIntegerSpinEdit>(f, "spedCalculations")->SetValue(1);
    QTest::keyClick(f, Qt::Key_F9);
    Answer(f, QStringLiteral("1235"));
    QTableWidget* grid = Control<TNxGrid>(f, "ngResult")->Table();
    QAccessibleTableInterface* table = Iface(grid)->tableInterface();
    // Drawn in groups, read as the numbers they are.
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("1 234"));
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("1000 plus 234"));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("1234"));
    QCOMPARE(table->cellAt(0, 3)->text(QAccessible::Name), QStringLiteral("1235"));
}

QTEST_MAIN(TestFormAccess)
#include "test_formaccess.moc"
