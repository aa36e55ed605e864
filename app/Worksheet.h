#pragma once
// A test on paper: the sheets of a setup, each with its answer key, laid out on pages and
// painted on a PDF writer or a printer. The expressions are the run's own (TTestRun::Create) and
// the key holds the results as the results view shows them; nothing here does arithmetic.

#include "Test.h"
#include "TestParams.h"

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

class QLocale;
class QPagedPaintDevice;

// At most this many sheets at once: a class, with room to spare.
inline constexpr int kWorksheetCopiesMax = 100;
// A timed test has no count of its own: its sheet holds the first this many of the expressions
// its run would ask.
inline constexpr int kWorksheetTimedCount = TTestParams::CountMax;

struct TWorksheetItem {
    QString Expression;
    QString Result; // as the results view shows it: digits grouped
};

struct TWorksheetSheet {
    QList<TWorksheetItem> Items;
};

// The words on the paper, in the language in force when they were taken.
struct TWorksheetTexts {
    QString Title;    // the kind
    QString Subtitle; // the ranges, and the time limit of a timed test
    QString Name;
    QString Date;
    QString KeyTitle;
    QString SheetOf; // "Sheet %s of %s"
    QString PageOf;  // "Page %s of %s"
};

struct TWorksheet {
    TWorksheetTexts Texts;
    QList<TWorksheetSheet> Sheets;
    bool WithKey = true;
};

// The items of a test in the order it asks them, each with the result the engine judges by.
QList<TWorksheetItem> WorksheetItems(const TNumoraTest& test);
// The sheets of copies of the setup, drawn as a run of it draws: with the setup's seed every copy
// is the same sheet; without one each copy draws from a seed of its own. Nothing when the
// generator fails (a range that gives no operand).
std::optional<QList<TWorksheetSheet>> WorksheetSheets(TTestType kind, const TTestParams& params,
                                                      int copies);
// The title and the other words of the sheet, in the language in force.
TWorksheetTexts WorksheetTexts(TTestType kind, const TTestParams& params);

// Letter where the region prints on it (the Americas that follow the US), else A4.
QPageSize WorksheetPageSize(const QLocale& locale);
// Portrait, with the margins the sheets are laid out in.
QPageLayout WorksheetPageLayout(const QPageSize& size);

// Paints every page of the worksheet on the device, which has its page layout already: every
// sheet's pages, then every key. False when the device could not be painted on.
bool PaintWorksheet(QPagedPaintDevice& device, const TWorksheet& worksheet);
// The worksheet as a PDF document; empty when it could not be made.
QByteArray WorksheetPdf(const TWorksheet& worksheet, const QPageSize& size);
// Writes WorksheetPdf to the file; throws EFileError naming the file with the reason.
void WriteWorksheetPdf(const QString& fileName, const TWorksheet& worksheet, const QPageSize& size);
