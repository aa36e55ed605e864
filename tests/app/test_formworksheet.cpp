// The worksheet from the window: the menu's print and save, the Settings page's button, the
// box of copies and key, and what the preview and the PDF file hold, read back with poppler.
#include "FormFixture.h"
#include "PdfText.h"
#include "TestFiles.h"
#include "TestResult.h"
#include "Worksheet.h"
#include "ZqpPngButton.h"

#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

// Joins the items of the given pages in page order into one list, so a whole run can be compared
// against the numbered rows that Asked builds; the key flag goes unchanged to PageItems for every
// page.
QList<TPdfItem> ItemsOfPages(const QStringList& pages, bool key) {
    QList<TPdfItem> items;
    for (const QString& page : pages)
        items += PageItems(page, key);
    return items;
}

// The test the window holds now: what its run asks, and the results it is judged by.
QList<TPdfItem> Asked(TFormMain* f, bool key) {
    const TTestResult result = ResultOfTest(*f->CurrentTest());
    QList<TPdfItem> items;
    // Row i becomes item i + 1, so a three-row result gives items 1, 2 and 3; this matches the
    // numbering the pages are compared with. The key flag picks the valid answer text over the
    // expression text.
    for (qsizetype i = 0; i < result.Rows.size(); ++i)
        items.append({int(i + 1),
                      key ? result.Rows.at(i).ValidText : result.Rows.at(i).Expression.Expression});
    return items;
}

// Marks an answer-key page: with a key chosen, the preview's key pages contain this title, and
// sheets saved without a key must not contain it.
const QString kKeyTitle = QStringLiteral("Answer key");

} // namespace

// Each slot starts from a fresh fixture and window made in init and dropped in cleanup. The fake's
// counters, the Shown list and the preset choices therefore never carry over from one test to the
// next.
class TestFormWorksheet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewOfLoadedFileIsItsRun();
    void savedAsPdfWithChosenCopies();
    void cancelledBoxDoesNothing();
    void wrongSetupIsTold_data();
    void wrongSetupIsTold();
    void settingsButtonPrints();
    void nothingWhileTestRuns();
    void unwritableFileIsTold();

private:
    QStringList PreviewPages() const;

    // Owns the fixture and through it the window; FForm is only a pointer to the window that
    // Create returns.
    std::unique_ptr<TFormFixture> FFx;
    TFormMain* FForm = nullptr;
};

// QTest runs this before every test function, so each test gets a new fixture and form.
void TestFormWorksheet::init() {
    FFx = std::make_unique<TFormFixture>();
    FForm = FFx->Create();
}

void TestFormWorksheet::cleanup() {
    // The fixture goes first and the pointer is cleared after it, so no test is left holding a
    // pointer to a destroyed window.
    FFx.reset();
    FForm = nullptr;
}

// The fake keeps the preview only as bytes. They are written to preview.pdf so PdfPages can read
// them, and each call overwrites the file with the latest preview.
QStringList TestFormWorksheet::PreviewPages() const {
    const QString pdf = FFx->Path(QStringLiteral("preview.pdf"));
    WriteBytes(pdf, FFx->Fake.PreviewPdf);
    return PdfPages(pdf);
}

void TestFormWorksheet::previewOfLoadedFileIsItsRun() {
    const QString file = FFx->Path(QStringLiteral("class.NmrTest"));
    // The Seed line fixes the expressions, so the preview drawn now and the run started later with
    // F9 must ask the same ones.
    WriteBytes(file, Crlf("[MAIN]\nTestType=Division\nCalculations=12\nNumber1Min=-999\n"
                          "Number1Max=999\nNumber2Min=-99\nNumber2Max=99\nNumber3Active=1\n"
                          "Number3Min=2\nNumber3Max=9\nSeed=424242\n"));
    FForm->LoadTestFromFile(file, false);
    // One copy with its key (Copies 1, WithKey true), so the preview has exactly two pages: the
    // sheet, then its key.
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{1, true};
    QVERIFY(Trigger(FForm, QStringLiteral("actPrintWorksheet")));
    QCOMPARE(FFx->Fake.Previews, 1);
    QCOMPARE(FFx->Fake.Shown.size(), 1);
    QCOMPARE(FFx->Fake.Shown.constFirst().Kind, QStringLiteral("worksheet"));
    QCOMPARE(FFx->Fake.Shown.constFirst().Caption, QStringLiteral("Print worksheet"));
    // A file with a Seed makes the box say "seeded"; in savedAsPdfWithChosenCopies the unseeded
    // form leaves this text empty.
    QCOMPARE(FFx->Fake.Shown.constFirst().Text, QStringLiteral("seeded"));
    // On the paper of the region, with the margins the sheet is laid out in.
    QCOMPARE(FFx->Fake.PreviewLayout.pageSize().id(), WorksheetPageSize(QLocale()).id());
    QCOMPARE(FFx->Fake.PreviewLayout.orientation(), QPageLayout::Portrait);
    const QStringList pages = PreviewPages();
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(1).contains(kKeyTitle));
    // F9 asks the very expressions the preview shows.
    QTest::keyClick(FForm, Qt::Key_F9);
    // Asked reads CurrentTest, so the run must really have started before the comparisons below.
    QVERIFY(FForm->TestRunning());
    // Page 0 holds the questions and page 1 the answers, checked against the expressions and the
    // valid texts of the same run.
    QCOMPARE(ItemsOfPages({pages.at(0)}, false), Asked(FForm, false));
    QCOMPARE(ItemsOfPages({pages.at(1)}, true), Asked(FForm, true));
}

void TestFormWorksheet::savedAsPdfWithChosenCopies() {
    // Rows 0 and 1 get the range 10..99 and the count is set to 8, so every saved sheet must hold
    // 8 items.
    SetRange(FForm, 0, 10, 99);
    SetRange(FForm, 1, 10, 99);
    Control<TZQFlatIntegerSpinEdit>(FForm, QStringLiteral("spedCalculations"))->SetValue(8);
    const QString pdf = FFx->Path(QStringLiteral("sheets.pdf"));
    // The file name the fake save dialog hands back; saving goes to this path.
    FFx->Fake.NextFileName = pdf;
    // Three copies without a key: the PDF must have three pages and no key title.
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{3, false};
    QVERIFY(Trigger(FForm, QStringLiteral("actSaveWorksheet")));
    QCOMPARE(FFx->Fake.Shown.size(), 1);
    QCOMPARE(FFx->Fake.Shown.constFirst().Caption, QStringLiteral("Save worksheet as PDF"));
    QCOMPARE(FFx->Fake.Shown.constFirst().Text, QString());
    QCOMPARE(FFx->Fake.LastFilter, QStringLiteral("PDF files (*.pdf)"));
    QCOMPARE(FFx->Fake.LastSuffix, QStringLiteral("pdf"));
    // Written off the window's thread; the file appears whole, by its rename.
    QTRY_VERIFY(QFile::exists(pdf));
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QList<QList<TPdfItem>> sheets;
    for (int s = 0; s < 3; ++s) {
        QVERIFY(pages.at(s).contains(QStringLiteral("Sheet %1 of 3").arg(s + 1)));
        QVERIFY(!pages.at(s).contains(kKeyTitle));
        sheets.append(PageItems(pages.at(s), false));
        QCOMPARE(sheets.last().size(), 8);
    }
    // Only neighbouring sheets are compared, so this shows that copies differ, not that all three
    // are distinct.
    QVERIFY(sheets.at(0) != sheets.at(1) && sheets.at(1) != sheets.at(2));
    // The box offers what was chosen last.
    FFx->Fake.NextWorksheetChoice.reset();
    QVERIFY(Trigger(FForm, QStringLiteral("actSaveWorksheet")));
    QVERIFY(FFx->Fake.LastWorksheetChoice);
    QCOMPARE(FFx->Fake.LastWorksheetChoice->Copies, 3);
    QCOMPARE(FFx->Fake.LastWorksheetChoice->WithKey, false);
}

// No worksheet choice is preset here, so both boxes are cancelled. Each box is still shown (two
// entries), but no save dialog is asked for (empty filter), nothing is previewed and no file is
// written.
void TestFormWorksheet::cancelledBoxDoesNothing() {
    const QString pdf = FFx->Path(QStringLiteral("never.pdf"));
    FFx->Fake.NextFileName = pdf;
    QVERIFY(Trigger(FForm, QStringLiteral("actSaveWorksheet")));
    QVERIFY(Trigger(FForm, QStringLiteral("actPrintWorksheet")));
    QCOMPARE(FFx->Fake.Shown.size(), 2);
    QCOMPARE(FFx->Fake.LastFilter, QString());
    QCOMPARE(FFx->Fake.Previews, 0);
    QVERIFY(!QFile::exists(pdf));
}

void TestFormWorksheet::wrongSetupIsTold_data() {
    QTest::addColumn<QString>("kind"); // the radio button
    QTest::addColumn<int>("row");      // the row set
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("dialog"); // what is shown instead of the box
    // Addition with 9..2 on row 1 is an error. Division with 0..0 on row 1 is only a message. Both
    // texts name the 2nd number, which row 1 stands for.
    QTest::newRow("minimum above maximum") << "rbTestAddition" << 1 << 9 << 2 << "error";
    QTest::newRow("divisor only 0") << "rbTestDivision" << 1 << 0 << 0 << "message";
}

void TestFormWorksheet::wrongSetupIsTold() {
    QFETCH(QString, kind);
    QFETCH(int, row);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, dialog);
    Control<QAbstractButton>(FForm, kind)->click();
    SetRange(FForm, row, min, max);
    // A ready choice is set, so if no preview appears it is because the setup was refused, not
    // because the box was cancelled.
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{};
    QVERIFY(Trigger(FForm, QStringLiteral("actPrintWorksheet")));
    QCOMPARE(FFx->Fake.Shown.size(), 1);
    QCOMPARE(FFx->Fake.Shown.constFirst().Kind, dialog);
    QVERIFY(FFx->Fake.Shown.constFirst().Text.contains(QStringLiteral("2nd number")));
    QCOMPARE(FFx->Fake.Previews, 0);
}

void TestFormWorksheet::settingsButtonPrints() {
    // Two copies with keys give four pages: both sheets first, then both keys.
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{2, true};
    auto* button = Control<TZqpPngButton>(FForm, QStringLiteral("btnPrintWorksheet"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->Caption(), QStringLiteral("Worksheet..."));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(FFx->Fake.Previews, 1);
    // Two sheets of ten, then their two keys.
    const QStringList pages = PreviewPages();
    QCOMPARE(pages.size(), 4);
    // The keys come after all the sheets rather than between them, on pages 2 and 3.
    QVERIFY(pages.at(2).contains(kKeyTitle) && pages.at(3).contains(kKeyTitle));
    QCOMPARE(PageItems(pages.at(0), false).size(), 10);
    // The last key page also holds all ten answers, so no key is cut short.
    QCOMPARE(PageItems(pages.at(3), true).size(), 10);
}

void TestFormWorksheet::nothingWhileTestRuns() {
    // A run is started first. During it neither action may show a dialog, even with a choice
    // ready, and the run must still be going afterwards.
    QTest::keyClick(FForm, Qt::Key_F9);
    QVERIFY(FForm->TestRunning());
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{};
    QVERIFY(Trigger(FForm, QStringLiteral("actPrintWorksheet")));
    QVERIFY(Trigger(FForm, QStringLiteral("actSaveWorksheet")));
    QVERIFY(FFx->Fake.Shown.isEmpty());
    QVERIFY(FForm->TestRunning());
}

void TestFormWorksheet::unwritableFileIsTold() {
    // The folder does not exist, so the write must fail. The error is expected after the box, as
    // the second entry, and it must name the path.
    const QString pdf = FFx->Path(QStringLiteral("no such folder/sheet.pdf"));
    FFx->Fake.NextFileName = pdf;
    FFx->Fake.NextWorksheetChoice = TWorksheetChoice{};
    QVERIFY(Trigger(FForm, QStringLiteral("actSaveWorksheet")));
    // The failure shows up only once the writing thread finishes, so the count is polled.
    QTRY_COMPARE(FFx->Fake.Shown.size(), 2);
    QCOMPARE(FFx->Fake.Shown.at(1).Kind, QStringLiteral("error"));
    QVERIFY2(FFx->Fake.Shown.at(1).Text.contains(pdf), qPrintable(FFx->Fake.Shown.at(1).Text));
    QVERIFY(!QFile::exists(pdf));
}

// QTEST_MAIN creates a full application object, which the window and the key and mouse clicks
// need.
QTEST_MAIN(TestFormWorksheet)
#include "test_formworksheet.moc"
