// The export of the practice history from the command line, without a window: what it writes,
// its exit codes and its messages.
#include "AppParams.h"
#include "AppStrings.h"
#include "CommandLine.h"
#include "History.h"
#include "Learners.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// The program's answer to these arguments, as main gives it.
std::optional<int> Run(const QStringList& arguments, QTextStream& err) {
    // Standard output goes to a string the test can check: the export must write only its file and
    // its messages to err, and anything printed is reported as a warning.
    QString out;
    QTextStream outStream(&out);
    // An empty optional means the arguments are no command, and the caller goes on to open a
    // window.
    const std::optional<int> code = RunCommandLine(ParseCommandLine(arguments), outStream, err);
    // Both streams are flushed so the test sees every message before it reads the text.
    err.flush();
    outStream.flush();
    if (!out.isEmpty())
        qWarning("printed on standard output: %s", qPrintable(out));
    return code;
}

} // namespace

// Each test works in a new temporary folder that InitAppParams points the program's files at, so
// no test sees another's history or settings.
class TestHistoryCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void notACommand();
    void exportsEveryAnswer();
    void exportsTheLearnersHistory();
    void failures_data();
    void failures();

private:
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestHistoryCommand::init() {
    FDir = std::make_unique<QTemporaryDir>();
    InitAppParams(FDir->filePath(QStringLiteral("numora")));
    // The history file sits in the same folder as the name given to InitAppParams, under
    // history.sqlite.
    QCOMPARE(AppParams.HistoryFile, FDir->filePath(QStringLiteral("history.sqlite")));
}

void TestHistoryCommand::cleanup() {
    FreeLangMgr();
}

// Neither no arguments nor a bare test file name is a command, and neither may write anything to
// err.
void TestHistoryCommand::notACommand() {
    QString text;
    QTextStream err(&text);
    QVERIFY(!Run({}, err));
    QVERIFY(!Run({QStringLiteral("Daily.NmrTest")}, err));
    QVERIFY(text.isEmpty());
}

void TestHistoryCommand::exportsEveryAnswer() {
    {
        THistory h(AppParams.HistoryFile);
        THistoryTest t;
        t.StartedAt = QDateTime::fromString(QStringLiteral("2025-01-01T10:00:00.000+01:00"),
                                            Qt::ISODateWithMs);
        t.Kind = QStringLiteral("Addition");
        t.Operands = 2;
        t.Ranges = QStringLiteral("1..9;1..9");
        t.Expressions = t.Answered = t.Correct = 2;
        t.TotalMs = 3000;
        t.Answers = {
            {1, QStringLiteral("1 + 2"), QStringLiteral("3"), QStringLiteral("3"), true, 1000, 400},
            {2, QStringLiteral("4 + 4"), QStringLiteral("8"), QStringLiteral("8"), true, 2000,
             900}};
        // A stored test gives a positive result.
        QVERIFY(h.Store(t) > 0);
    }
    const QString csv = FDir->filePath(QStringLiteral("out.csv"));
    QString text;
    QTextStream err(&text);
    // A successful export exits with code 0 and prints nothing to err.
    QCOMPARE(Run({QStringLiteral("--export-history"), csv}, err), 0);
    QVERIFY(text.isEmpty());
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, two answers, and the empty rest after the last break
    QVERIFY(lines[0].startsWith("test_id,started_at,"));
    // The correct flag is written as 1, two empty fields follow, and each line ends in a carriage
    // return before the line break.
    QVERIFY(lines[1].contains(",1,1 + 2,3,3,1,1000,400,,\r"));
    QVERIFY(lines[2].contains(",2,4 + 4,8,8,1,2000,900,,\r"));
}

// The learner the settings name is the one whose tests are written, as the window shows them.
void TestHistoryCommand::exportsTheLearnersHistory() {
    // Stores a one-answer test in the given history file. The expression differs per file, so the
    // exported row shows which file was read.
    const auto store = [](const QString& file, const QString& expression) {
        THistory h(file);
        THistoryTest t;
        t.StartedAt = QDateTime::fromString(QStringLiteral("2025-01-01T10:00:00.000+01:00"),
                                            Qt::ISODateWithMs);
        t.Kind = QStringLiteral("Addition");
        t.Operands = 2;
        t.Ranges = QStringLiteral("1..9;1..9");
        t.Expressions = t.Answered = t.Correct = 1;
        t.TotalMs = 1000;
        t.Answers = {{1, expression, QStringLiteral("3"), QStringLiteral("3"), true, 1000, 400}};
        return h.Store(t) > 0;
    };
    QVERIFY(store(AppParams.HistoryFile, QStringLiteral("1 + 2")));
    QVERIFY(store(LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Anna")),
                  QStringLiteral("2 + 1")));
    const QString csv = FDir->filePath(QStringLiteral("out.csv"));
    // Three settings: no Learner key and an empty Learner both export the main history, with "1 +
    // 2", and Learner=Anna exports Anna's own file, with "2 + 1".
    for (const auto& [setting, expression] :
         {std::pair{"", "1 + 2"}, {"Learner=Anna\r\n", "2 + 1"}, {"Learner=\r\n", "1 + 2"}}) {
        QFile ini(AppParams.IniFile);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The settings file is rewritten in each round, with the learner line appended after the
        // test type.
        ini.write(QByteArray("[MAIN]\r\nTestType=Addition\r\n") + setting);
        ini.close();
        QString text;
        QTextStream err(&text);
        QCOMPARE(Run({QStringLiteral("--export-history"), csv}, err), 0);
        QVERIFY(text.isEmpty());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        // A header, one answer row and the empty rest after the last line break.
        QCOMPARE(lines.size(), 3);
        const QByteArray row = QByteArray(",1,") + expression + ",3,3,1,1000,400,,\r";
        QVERIFY2(lines[1].contains(row), setting);
    }
    // A learner without a history yet has nothing to export, and gets no file for it.
    QFile ini(AppParams.IniFile);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[MAIN]\r\nTestType=Addition\r\nLearner=Ben\r\n");
    ini.close();
    QString text;
    QTextStream err(&text);
    // A missing learner history fails with code 1, and the message names that learner's file.
    QCOMPARE(Run({QStringLiteral("--export-history"), csv}, err), 1);
    QVERIFY2(text.contains(QStringLiteral("history-Ben.sqlite: no such file")), qPrintable(text));
    QVERIFY(!QFile::exists(LearnerHistoryFile(AppParams.HistoryFile, QStringLiteral("Ben"))));
}

void TestHistoryCommand::failures_data() {
    QTest::addColumn<QStringList>("arguments");
    // Code 2 is for a missing option value; every other failure below exits with 1.
    QTest::addColumn<int>("history"); // 0 none, 1 a sound one, 2 a damaged one
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file named") << QStringList{"--export-history"} << 1 << 2
                                   << "numora: the option \"--export-history\" needs a value";
    QTest::newRow("no history yet")
        << QStringList{"--export-history", "out.csv"} << 0 << 1 << "history.sqlite: no such file";
    QTest::newRow("folder cannot be written")
        << QStringList{"--export-history", "blocker/out.csv"} << 1 << 1
        << "numora: Could not export the practice history to \"";
    // Told as found, and left where it is: no new history is started by an export.
    QTest::newRow("damaged history") << QStringList{"--export-history", "out.csv"} << 2 << 1
                                     << "history.sqlite: file is not a database";
}

void TestHistoryCommand::failures() {
    QFETCH(QStringList, arguments);
    QFETCH(int, history);
    QFETCH(int, code);
    QFETCH(QString, message);
    if (history == 1) {
        THistory h(AppParams.HistoryFile);
        // Opening a new history creates a file that can be written to, so the export has something
        // sound to read.
        QCOMPARE(h.Open(), THistoryState::Writable);
    }
    // The 16-byte SQLite header string and 4080 filler bytes make a 4096-byte file that starts
    // like a database but cannot be read as one.
    const QByteArray junk = QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x');
    if (history == 2) {
        QFile f(AppParams.HistoryFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    // Relative names are taken in the test's folder; "blocker" is a file, not a folder.
    QFile blocker(FDir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Every argument except the option itself becomes a path in the test's folder; the "no file
    // named" row has nothing to change.
    for (QString& a : arguments)
        if (a != QStringLiteral("--export-history"))
            a = FDir->filePath(a);
    QString text;
    QTextStream err(&text);
    QCOMPARE(Run(arguments, err), code);
    QVERIFY2(text.contains(message), qPrintable(text));
    // Every message ends with a line break.
    QVERIFY(text.endsWith(u'\n'));
    // A failed export must never offer or start a new history.
    QVERIFY2(!text.contains(QStringLiteral("new one")), qPrintable(text));
    // A missing history stays missing, a damaged one as it was.
    QCOMPARE(QFile::exists(AppParams.HistoryFile), history != 0);
    // No damaged-history copy with the .bad suffix is made, whichever row runs.
    QVERIFY(!QFile::exists(AppParams.HistoryFile + QStringLiteral(".bad")));
    if (history == 2) {
        QFile f(AppParams.HistoryFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), junk);
    }
}

QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "test_historycommand.moc"
