// Learners who share one login: the name a learner may have, the history file each name gets
// beside the default learner's, and the learners found again from the files of the folder.
#include "History.h"
#include "Learners.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool Touch(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

class TestLearners : public QObject {
    Q_OBJECT
private slots:
    void historyFileOfName_data();
    void historyFileOfName();
    void knownLearnersFoundAgain();
    void knownLearnersIgnoreOtherFiles();
    void defaultLearnerAloneInAnEmptyFolder();
};

void TestLearners::historyFileOfName_data() {
    QTest::addColumn<QString>("typed");
    // The file's name in the folder; empty: the default learner's own file.
    QTest::addColumn<QString>("file");
    // The name the learner has; empty: none, the name is not taken.
    QTest::addColumn<QString>("name");
    const QString login = DefaultLearner();
    const QString forty(kLearnerNameMax, u'x');
    QTest::newRow("plain") << "Anna"
                           << "history-Anna.sqlite"
                           << "Anna";
    QTest::newRow("letters, digits, _ and - as they are") << "Ben-2_x"
                                                          << "history-Ben-2_x.sqlite"
                                                          << "Ben-2_x";
    QTest::newRow("blanks around trimmed, inside encoded") << "  Anna Lena \t"
                                                           << "history-Anna%20Lena.sqlite"
                                                           << "Anna Lena";
    QTest::newRow("parent folder") << "../x"
                                   << "history-%2E%2E%2Fx.sqlite"
                                   << "../x";
    QTest::newRow("slash") << "a/b"
                           << "history-a%2Fb.sqlite"
                           << "a/b";
    QTest::newRow("dot") << "."
                         << "history-%2E.sqlite"
                         << ".";
    QTest::newRow("percent sign encoded itself") << "%41"
                                                 << "history-%2541.sqlite"
                                                 << "%41";
    QTest::newRow("Cyrillic") << QStringLiteral("Анна") << "history-%D0%90%D0%BD%D0%BD%D0%B0.sqlite"
                              << QStringLiteral("Анна");
    QTest::newRow("Chinese") << QStringLiteral("李华") << "history-%E6%9D%8E%E5%8D%8E.sqlite"
                             << QStringLiteral("李华");
    QTest::newRow("decomposed accent composed")
        << QStringLiteral("Zoe\u0301") << "history-Zo%C3%A9.sqlite" << QStringLiteral("Zo\u00E9");
    QTest::newRow("forty characters") << forty << "history-" + forty + ".sqlite" << forty;
    QTest::newRow("forty-one characters") << forty + u'x' << ""
                                          << "";
    // Characters, not UTF-16 units: each of these four takes two.
    const QString script = QString(QStringLiteral("\U0001D49C")).repeated(4);
    QTest::newRow("counted in characters")
        << QString(36, u'x') + script
        << "history-" + QString(36, u'x') + QString("%F0%9D%92%9C").repeated(4) + ".sqlite"
        << QString(36, u'x') + script;
    QTest::newRow("forty Chinese characters: too long for a file name")
        << QString(QStringLiteral("李")).repeated(kLearnerNameMax) << ""
        << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << ""
                                 << "";
    QTest::newRow("tab inside") << "An\tna"
                                << ""
                                << "";
    QTest::newRow("control character") << QStringLiteral("An\u0001na") << ""
                                       << "";
    QTest::newRow("escape") << QStringLiteral("\u001B[31mAnna") << ""
                            << "";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'a' << ""
                                    << "";
    QTest::newRow("the login's name") << login << "" << login;
    QTest::newRow("the login's name with blanks") << "  " + login + " "
                                                  << "" << login;
}

void TestLearners::historyFileOfName() {
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(QString, name);
    const QString defaultFile = QStringLiteral("/home/kids/.local/share/Numora/history.sqlite");
    const QString expected =
        file.isEmpty() ? defaultFile : QStringLiteral("/home/kids/.local/share/Numora/") + file;
    QCOMPARE(LearnerHistoryFile(defaultFile, typed), expected);
    QCOMPARE(LearnerName(typed), name.isEmpty() ? std::nullopt : std::optional(name));
    // Whatever the name, the file stays in the folder, and no name is a file of the
    // history's own (its pending file, a file moved aside).
    QCOMPARE(QFileInfo(LearnerHistoryFile(defaultFile, typed)).absolutePath(),
             QFileInfo(defaultFile).absolutePath());
    QVERIFY(LearnerHistoryFile(defaultFile, typed).endsWith(QStringLiteral(".sqlite")));
}

void TestLearners::knownLearnersFoundAgain() {
    QTemporaryDir dir;
    const QString defaultFile = dir.filePath(QStringLiteral("history.sqlite"));
    const QStringList names{QStringLiteral("ben"),  QStringLiteral("Anna"),
                            QStringLiteral("../x"), QStringLiteral("%41"),
                            QStringLiteral("李华"), QStringLiteral("Anna Lena"),
                            QStringLiteral("Ben")};
    for (const QString& name : names)
        QVERIFY(Touch(LearnerHistoryFile(defaultFile, name)));
    QVERIFY(Touch(defaultFile));
    // The default learner first, then by name, letter case aside.
    const QStringList expected{
        DefaultLearner(),       QStringLiteral("%41"),       QStringLiteral("../x"),
        QStringLiteral("Anna"), QStringLiteral("Anna Lena"), QStringLiteral("Ben"),
        QStringLiteral("ben"),  QStringLiteral("李华")};
    QCOMPARE(KnownLearners(defaultFile), expected);
    // Each name found leads to the file it was found by.
    for (const QString& name : KnownLearners(defaultFile).mid(1))
        QVERIFY2(QFile::exists(LearnerHistoryFile(defaultFile, name)), qPrintable(name));
}

void TestLearners::knownLearnersIgnoreOtherFiles() {
    QTemporaryDir dir;
    const QString defaultFile = dir.filePath(QStringLiteral("history.sqlite"));
    QVERIFY(Touch(dir.filePath(QStringLiteral("history-Anna.sqlite"))));
    for (const char* other : {
             "history-%41.sqlite",    // "A" spelled otherwise
             "history-%2e.sqlite",    // lower-case digits
             "history-.sqlite",       // no name
             "history-%20.sqlite",    // a blank alone
             "history-A%2.sqlite",    // a broken escape
             "history-%C3.sqlite",    // no UTF-8
             "history-%09Tab.sqlite", // a control character
             "history-a b.sqlite",    // a blank not encoded
             "history-Anna.sqlite.pending",
             "history-Anna.sqlite.bad",
             "history-Anna.sqlite-wal",
             "history.sqlite.pending",
             "history-Anna.db",
             "other.sqlite",
         })
        QVERIFY2(Touch(dir.filePath(QLatin1StringView(other))), other);
    // The default learner's name spelled as a learner's file is not a second default learner.
    QVERIFY(Touch(dir.filePath("history-" + EncodedLearner(DefaultLearner()) + ".sqlite")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("history-Folder.sqlite")));
    QCOMPARE(KnownLearners(defaultFile), (QStringList{DefaultLearner(), QStringLiteral("Anna")}));
}

void TestLearners::defaultLearnerAloneInAnEmptyFolder() {
    QTemporaryDir dir;
    QCOMPARE(KnownLearners(dir.filePath(QStringLiteral("history.sqlite"))),
             QStringList{DefaultLearner()});
    QCOMPARE(KnownLearners(dir.filePath(QStringLiteral("missing/history.sqlite"))),
             QStringList{DefaultLearner()});
}

QTEST_GUILESS_MAIN(TestLearners)
#include "test_learners.moc"
