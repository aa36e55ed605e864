#include "Worksheet.h"

#include "AppStrings.h"
#include "Exceptions.h"
#include "KindTexts.h"
#include "LangMgrHelper.h"
#include "RandomInt.h"
#include "TestResult.h"
#include "TestRun.h"
#include "TextFile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Sizes in points, as on paper.
constexpr qreal kTitlePt = 16;
constexpr qreal kSubtitlePt = 10;
constexpr qreal kNameLinePt = 11;
constexpr qreal kItemPt = 13;
constexpr qreal kKeyPt = 11;
constexpr qreal kFooterPt = 9;
// A long expression is first set smaller, down to this share of the size, before it wraps.
constexpr qreal kLeastShrink = 0.8;
constexpr int kMostItemColumns = 4;
constexpr int kMostKeyColumns = 6;
constexpr qreal kMarginMm = 15;

// Drawn on the device in its own pixels; these turn paper sizes into them.
struct TUnits {
    qreal Dpi;
    qreal Mm(qreal mm) const { return mm * Dpi / 25.4; }
    qreal Pt(qreal pt) const { return pt * Dpi / 72; }
};

QFont PrintFont(qreal points, bool bold = false) {
    // DejaVu ships with the program's dependencies; its digits are all of one width, so that
    // the columns of numbers line up.
    QFont font(u"DejaVu Sans"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A text cut into the pieces a line may end after: an expression before each operator, so
// that a number is never split; a piece wider than a whole line also between its groups.
QStringList BreakPieces(const QString& text) {
    static const QRegularExpression beforeOperator(u" (?=[-+*\u00F7] )"_s);
    return text.split(beforeOperator);
}

// The lines the text takes in width: pieces joined by a blank while they fit. A single piece
// that is wider is broken between its groups of digits; no part of a line is ever cut.
QStringList WrapText(const QString& text, qreal width, const QFontMetricsF& fm) {
    if (fm.horizontalAdvance(text) <= width)
        return {text};
    QStringList pieces;
    for (const QString& piece : BreakPieces(text)) {
        if (fm.horizontalAdvance(piece) <= width) {
            pieces.append(piece);
            continue;
        }
        // An operator stays with the group after it.
        QStringList groups = piece.split(u' ');
        if (groups.size() > 1 && groups.constFirst().size() == 1 &&
            !groups.constFirst().at(0).isDigit()) {
            groups[1] = groups.constFirst() + u' ' + groups.at(1);
            groups.removeFirst();
        }
        pieces += groups;
    }
    QStringList lines;
    QString line;
    for (const QString& piece : std::as_const(pieces)) {
        const QString longer = line.isEmpty() ? piece : line + u' ' + piece;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = piece;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// How the numbered items of one kind of page sit: in columns of rows, each item its number,
// its text on one or more lines and, on a sheet, the room for the answer.
struct TGrid {
    QFont Font;
    int Columns = 1;
    qreal ColumnWidth = 0;
    qreal ColumnGap = 0;
    qreal LabelWidth = 0;
    qreal TextWidth = 0; // the widest text, or the room a wrapped one has
    qreal LineHeight = 0;
    qreal RowHeight = 0;
    int Lines = 1;
};

struct TPageFrame {
    QFont Title, Subtitle, NameLine, Footer, Heading;
};

qreal LabelWidth(const QFontMetricsF& fm, qsizetype items) {
    return fm.horizontalAdvance(QString::number(std::max<qsizetype>(items, 1)) + u'.') +
           fm.horizontalAdvance(u"  "_s);
}

// The grid of a sheet: as many columns as the widest expression allows with room beside it
// for the answer; a test too wide for one column is set smaller, then wrapped.
TGrid SheetGrid(const TWorksheet& ws, qreal width, const TUnits& u, const QPaintDevice& device) {
    qsizetype most = 0;
    QStringList expressions;
    QStringList results;
    for (const TWorksheetSheet& s : ws.Sheets) {
        most = std::max(most, s.Items.size());
        for (const TWorksheetItem& item : s.Items) {
            expressions.append(item.Expression);
            results.append(item.Result);
        }
    }
    TGrid g;
    g.ColumnGap = u.Mm(8);
    const auto widest = [](const QStringList& texts, const QFontMetricsF& fm) {
        qreal w = 0;
        for (const QString& t : texts)
            w = std::max(w, fm.horizontalAdvance(t));
        return w;
    };
    // Handwriting is larger than print: the answer gets half as much room again as its printed
    // result would take, and never less than a few centimetres.
    const auto answerWidth = [&](const QFontMetricsF& fm) {
        return std::min(width * 0.4, std::max(u.Mm(28), widest(results, fm) * 1.5));
    };
    // The full size wherever one column holds the widest expression; only a wider one is set
    // smaller, and the columns are counted at the size chosen.
    bool fits = false;
    for (qreal points = kItemPt; !fits && points >= kItemPt * kLeastShrink - 0.01; points -= 0.5) {
        const QFont font = PrintFont(points);
        const QFontMetricsF fm(font, &device);
        const qreal label = LabelWidth(fm, most);
        const qreal fixed = label + fm.horizontalAdvance(u" = "_s) + answerWidth(fm);
        const qreal text = widest(expressions, fm);
        for (int columns = kMostItemColumns; columns >= 1 && !fits; --columns) {
            const qreal column = (width - (columns - 1) * g.ColumnGap) / columns;
            fits = fixed + text <= column;
            if (fits) {
                g.Font = font;
                g.Columns = columns;
                g.ColumnWidth = column;
                g.LabelWidth = label;
                g.TextWidth = text;
            }
        }
    }
    if (!fits) {
        g.Font = PrintFont(kItemPt * kLeastShrink);
        const QFontMetricsF fm(g.Font, &device);
        g.Columns = 1;
        g.ColumnWidth = width;
        g.LabelWidth = LabelWidth(fm, most);
        g.TextWidth = width - g.LabelWidth - fm.horizontalAdvance(u" = "_s) - answerWidth(fm);
        for (const QString& e : std::as_const(expressions))
            g.Lines = std::max(g.Lines, int(WrapText(e, g.TextWidth, fm).size()));
    }
    const QFontMetricsF fm(g.Font, &device);
    g.LineHeight = fm.lineSpacing();
    // A line of its own below each expression: room for a hand that writes larger.
    g.RowHeight = g.Lines * g.LineHeight + fm.lineSpacing() * 1.1;
    return g;
}

// The grid of a key: as many columns of results as the widest leaves room for.
TGrid KeyGrid(const TWorksheet& ws, qreal width, const TUnits& u, const QPaintDevice& device) {
    TGrid g;
    g.Font = PrintFont(kKeyPt);
    g.ColumnGap = u.Mm(6);
    const QFontMetricsF fm(g.Font, &device);
    qsizetype most = 0;
    qreal text = 0;
    for (const TWorksheetSheet& s : ws.Sheets) {
        most = std::max(most, s.Items.size());
        for (const TWorksheetItem& item : s.Items)
            text = std::max(text, fm.horizontalAdvance(item.Result));
    }
    g.LabelWidth = LabelWidth(fm, most);
    g.Columns = 1;
    for (int columns = kMostKeyColumns; columns >= 1; --columns) {
        const qreal column = (width - (columns - 1) * g.ColumnGap) / columns;
        if (g.LabelWidth + text <= column || columns == 1) {
            g.Columns = columns;
            g.ColumnWidth = column;
            break;
        }
    }
    g.TextWidth = std::min(text, g.ColumnWidth - g.LabelWidth);
    for (const TWorksheetSheet& s : ws.Sheets)
        for (const TWorksheetItem& item : s.Items)
            g.Lines = std::max(g.Lines, int(WrapText(item.Result, g.TextWidth, fm).size()));
    g.LineHeight = fm.lineSpacing();
    g.RowHeight = g.Lines * g.LineHeight + fm.lineSpacing() * 0.45;
    return g;
}

class TWorksheetPainter {
public:
    TWorksheetPainter(QPagedPaintDevice& device, QPainter& painter, const TWorksheet& ws)
        : FDevice(device), FPainter(painter), FWs(ws), FUnits{qreal(device.logicalDpiY())} {
        FWidth = device.width();
        FHeight = device.height();
        FFrame.Title = PrintFont(kTitlePt, true);
        FFrame.Heading = PrintFont(kNameLinePt, true);
        FFrame.Subtitle = PrintFont(kSubtitlePt);
        FFrame.NameLine = PrintFont(kNameLinePt);
        FFrame.Footer = PrintFont(kFooterPt);
    }

    void PaintAll() {
        const TGrid sheetGrid = SheetGrid(FWs, FWidth, FUnits, FDevice);
        const TGrid keyGrid = KeyGrid(FWs, FWidth, FUnits, FDevice);
        const int sheets = int(FWs.Sheets.size());
        for (int s = 0; s < sheets; ++s)
            PaintItems(s, sheetGrid, false);
        if (FWs.WithKey)
            for (int s = 0; s < sheets; ++s)
                PaintItems(s, keyGrid, true);
    }

private:
    QString SheetLabel(int sheet) const {
        if (FWs.Sheets.size() < 2)
            return {};
        return FillPlaceholders(FWs.Texts.SheetOf,
                                {QString::number(sheet + 1), QString::number(FWs.Sheets.size())});
    }

    void NextPage() {
        if (FPagesPainted++ > 0)
            FDevice.newPage();
    }

    // A text wrapped at its words into the width from the top y; returns the y below it.
    qreal Paragraph(const QFont& font, const QString& text, qreal y, qreal width, bool paint) {
        FPainter.setFont(font);
        FPainter.setPen(Qt::black);
        const QRectF box(0, y, width, FHeight);
        const int flags = Qt::AlignLeft | Qt::TextWordWrap;
        const QRectF used = FPainter.boundingRect(box, flags, text);
        if (paint)
            FPainter.drawText(box, flags, text);
        return y + used.height();
    }

    // The head of a page: on a sheet's first page the title, the ranges and the line for name
    // and date; on a later page the title alone. Returns the y below it. Without paint it is
    // only measured: text drawn even where it cannot be seen would still be in the document.
    qreal Head(int sheet, bool key, bool first, bool paint) {
        const QString label = SheetLabel(sheet);
        const QFont& titleFont = first ? FFrame.Title : FFrame.Heading;
        qreal labelWidth = 0;
        if (!label.isEmpty()) {
            labelWidth = QFontMetricsF(FFrame.Subtitle, &FDevice).horizontalAdvance(label);
            if (paint) {
                FPainter.setFont(FFrame.Subtitle);
                const qreal baseline = QFontMetricsF(titleFont, &FDevice).ascent();
                FPainter.drawText(QPointF(FWidth - labelWidth, baseline), label);
            }
            labelWidth += FUnits.Mm(4);
        }
        const QString title = key ? FWs.Texts.KeyTitle : FWs.Texts.Title;
        qreal y = Paragraph(titleFont, title, 0, FWidth - labelWidth, paint);
        if (first) {
            if (key)
                y = Paragraph(FFrame.Heading, FWs.Texts.Title, y + FUnits.Pt(2), FWidth, paint);
            y = Paragraph(FFrame.Subtitle, FWs.Texts.Subtitle, y + FUnits.Pt(2), FWidth, paint);
            if (!key)
                y = PaintNameLine(y + FUnits.Mm(5), paint);
        }
        y += FUnits.Mm(3);
        if (paint) {
            FPainter.setPen(QPen(Qt::black, FUnits.Pt(0.5)));
            FPainter.drawLine(QPointF(0, y), QPointF(FWidth, y));
        }
        return y + FUnits.Mm(5);
    }

    qreal PaintNameLine(qreal y, bool paint) {
        const QFontMetricsF fm(FFrame.NameLine, &FDevice);
        if (!paint)
            return y + fm.lineSpacing();
        FPainter.setFont(FFrame.NameLine);
        const qreal baseline = y + fm.ascent();
        const qreal gap = FUnits.Mm(2);
        const qreal dateAt = FWidth * 0.64;
        const QPen line(Qt::black, FUnits.Pt(0.6));
        const auto field = [&](const QString& caption, qreal from, qreal to) {
            FPainter.setPen(Qt::black);
            FPainter.drawText(QPointF(from, baseline), caption);
            FPainter.setPen(line);
            const qreal start = from + fm.horizontalAdvance(caption) + gap;
            FPainter.drawLine(
                QPointF(start, baseline + FUnits.Pt(2)),
                QPointF(std::max(to, start + FUnits.Mm(20)), baseline + FUnits.Pt(2)));
        };
        field(FWs.Texts.Name, 0, dateAt - FUnits.Mm(8));
        field(FWs.Texts.Date, dateAt, FWidth);
        FPainter.setPen(Qt::black);
        return y + fm.lineSpacing();
    }

    void PaintFooter(int page, int pages) {
        if (pages < 2)
            return;
        FPainter.setFont(FFrame.Footer);
        FPainter.setPen(Qt::black);
        const QString text =
            FillPlaceholders(FWs.Texts.PageOf, {QString::number(page), QString::number(pages)});
        FPainter.drawText(QRectF(0, FHeight - FooterHeight(), FWidth, FooterHeight()),
                          Qt::AlignHCenter | Qt::AlignBottom, text);
    }

    qreal FooterHeight() const {
        return QFontMetricsF(FFrame.Footer, &FDevice).lineSpacing() + FUnits.Mm(2);
    }

    // One sheet's expressions, or its key, on as many pages as they need; numbered from 1 on,
    // down each column of a page and on over the pages.
    void PaintItems(int sheet, const TGrid& grid, bool key) {
        const QList<TWorksheetItem>& items = FWs.Sheets.at(sheet).Items;
        const qreal bottom = FHeight - FooterHeight();
        const auto rowsBelow = [&](qreal top) {
            return std::max(1, int(std::floor((bottom - top) / grid.RowHeight)));
        };
        // The first page has the taller head; the count of pages follows from both.
        const int firstRows = rowsBelow(Head(sheet, key, true, false));
        const int laterRows = rowsBelow(Head(sheet, key, false, false));
        const int firstCount = firstRows * grid.Columns;
        const int laterCount = laterRows * grid.Columns;
        const int n = int(items.size());
        const int pages = n <= firstCount ? 1 : 1 + (n - firstCount + laterCount - 1) / laterCount;
        int next = 0;
        for (int page = 1; page <= pages; ++page) {
            NextPage();
            const qreal top = Head(sheet, key, page == 1, true);
            const int capacity = page == 1 ? firstCount : laterCount;
            const int count = std::min(capacity, n - next);
            // Filled down the columns, each column as long as the page's share needs.
            const int rows = std::max(1, (count + grid.Columns - 1) / grid.Columns);
            for (int k = 0; k < count; ++k) {
                const qreal x = (k / rows) * (grid.ColumnWidth + grid.ColumnGap);
                const qreal y = top + (k % rows) * grid.RowHeight;
                PaintItem(grid, next + k, items.at(next + k), key, x, y);
            }
            next += count;
            PaintFooter(page, pages);
        }
    }

    void PaintItem(const TGrid& grid, int index, const TWorksheetItem& item, bool key, qreal x,
                   qreal y) {
        FPainter.setFont(grid.Font);
        FPainter.setPen(Qt::black);
        const QFontMetricsF fm(grid.Font, &FDevice);
        const qreal baseline = y + fm.ascent();
        const QString label = QString::number(index + 1) + u'.';
        const qreal labelRight = x + grid.LabelWidth - fm.horizontalAdvance(u"  "_s);
        FPainter.drawText(QPointF(labelRight - fm.horizontalAdvance(label), baseline), label);
        const QString& text = key ? item.Result : item.Expression;
        const QStringList lines = WrapText(text, grid.TextWidth, fm);
        const qreal textX = x + grid.LabelWidth;
        for (qsizetype i = 0; i < lines.size(); ++i)
            FPainter.drawText(QPointF(textX, baseline + i * grid.LineHeight), lines.at(i));
        if (key)
            return;
        // The equals sign in one column for the whole sheet, and the answer's line after it.
        const qreal last = baseline + (lines.size() - 1) * grid.LineHeight;
        const qreal equalsX = textX + grid.TextWidth + fm.horizontalAdvance(u" "_s);
        FPainter.drawText(QPointF(equalsX, last), u"="_s);
        const qreal lineFrom = equalsX + fm.horizontalAdvance(u"= "_s);
        const qreal lineTo = x + grid.ColumnWidth;
        FPainter.setPen(QPen(QColor(0x55, 0x55, 0x55), FUnits.Pt(0.6)));
        FPainter.drawLine(QPointF(lineFrom, last + FUnits.Pt(3)),
                          QPointF(lineTo, last + FUnits.Pt(3)));
    }

    QPagedPaintDevice& FDevice;
    QPainter& FPainter;
    const TWorksheet& FWs;
    TUnits FUnits;
    TPageFrame FFrame;
    qreal FWidth = 0;
    qreal FHeight = 0;
    int FPagesPainted = 0;
};

// "-5 to 50", a range of one number as that number; digits grouped with blanks that never break.
QString RangeText(const TOperandRow& row) {
    const QChar keep(0x00A0);
    if (row.Min == row.Max)
        return IntToStrGrouped(row.Min, keep);
    return GetLangText(u"WorksheetRange"_s, BuiltInText("WorksheetRange"_L1),
                       {IntToStrGrouped(row.Min, keep), IntToStrGrouped(row.Max, keep)});
}

} // namespace

QList<TWorksheetItem> WorksheetItems(const TNumoraTest& test) {
    QList<TWorksheetItem> items;
    const TTestResult result = ResultOfTest(test);
    items.reserve(result.Rows.size());
    for (const TTestResultRow& row : result.Rows)
        items.append({row.Expression.Expression, row.ValidText});
    return items;
}

std::optional<QList<TWorksheetSheet>> WorksheetSheets(TTestType kind, const TTestParams& params,
                                                      int copies) {
    QList<TWorksheetSheet> sheets;
    for (int c = 0; c < copies; ++c) {
        if (params.Seed && !sheets.isEmpty()) {
            sheets.append(sheets.constFirst());
            continue;
        }
        TTestParams own = params;
        if (!own.Seed)
            own.Seed = FreshSeed();
        TTestRun run;
        if (!run.Create(kind, own))
            return std::nullopt;
        TNumoraTest& test = run.Test();
        if (own.TimeLimit > 0)
            test.KeepFirst(kWorksheetTimedCount);
        sheets.append({WorksheetItems(test)});
    }
    return sheets;
}

TWorksheetTexts WorksheetTexts(TTestType kind, const TTestParams& params) {
    TWorksheetTexts t;
    const TKindTexts& k = KindTextsOf(kind);
    t.Title = GetLangString(QLatin1StringView(k.WorksheetKey), QString::fromUtf8(k.WorksheetText));
    QStringList ranges;
    for (int i = 0; i < TTestParams::RowCount; ++i) {
        const TOperandRow& row = params.Rows[size_t(i)];
        if (i < TTestParams::FixedRows || (row.Enabled && row.Active))
            ranges.append(RangeText(row));
    }
    t.Subtitle = RegisteredText("WorksheetNumbers"_L1, {ranges.join(u", "_s)});
    if (params.TimeLimit > 0) {
        const int s = params.TimeLimit;
        const QString limit = s % 60 == 0
                                  ? RegisteredText("TimeLimitMinutes"_L1, {QString::number(s / 60)})
                                  : RegisteredText("TimeLimitSeconds"_L1, {QString::number(s)});
        t.Subtitle += u"  \u00B7  "_s + RegisteredText("WorksheetTimeLimit"_L1, {limit});
    }
    t.Name = RegisteredText("WorksheetName"_L1);
    t.Date = RegisteredText("WorksheetDate"_L1);
    t.KeyTitle = RegisteredText("WorksheetKeyTitle"_L1);
    t.SheetOf = RegisteredText("WorksheetSheetOf"_L1);
    t.PageOf = RegisteredText("WorksheetPageOf"_L1);
    return t;
}

QPageSize WorksheetPageSize(const QLocale& locale) {
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize(QPageSize::Letter);
    // The countries that print on Letter beside the United States.
    static const QLocale::Territory letter[] = {QLocale::Canada,
                                                QLocale::Mexico,
                                                QLocale::Chile,
                                                QLocale::Colombia,
                                                QLocale::Venezuela,
                                                QLocale::Philippines,
                                                QLocale::PuertoRico,
                                                QLocale::Guatemala,
                                                QLocale::CostaRica,
                                                QLocale::Panama,
                                                QLocale::ElSalvador,
                                                QLocale::Nicaragua,
                                                QLocale::DominicanRepublic,
                                                QLocale::Honduras,
                                                QLocale::Belize};
    if (std::find(std::begin(letter), std::end(letter), locale.territory()) != std::end(letter))
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

QPageLayout WorksheetPageLayout(const QPageSize& size) {
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

bool PaintWorksheet(QPagedPaintDevice& device, const TWorksheet& worksheet) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    TWorksheetPainter(device, painter, worksheet).PaintAll();
    return painter.end();
}

QByteArray WorksheetPdf(const TWorksheet& worksheet, const QPageSize& size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(WorksheetPageLayout(size));
        writer.setTitle(worksheet.Texts.Title);
        writer.setCreator(u"Numora"_s);
        if (!PaintWorksheet(writer, worksheet))
            return {};
    }
    return bytes;
}

void WriteWorksheetPdf(const QString& fileName, const TWorksheet& worksheet,
                       const QPageSize& size) {
    const QByteArray pdf = WorksheetPdf(worksheet, size);
    if (pdf.isEmpty())
        throw EFileError(TFileErrorKind::Write, fileName, u"PDF"_s);
    WriteWholeFile(fileName, pdf);
}
