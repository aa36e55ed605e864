#pragma once
// A PDF document read back as poppler reads it: its text as laid out on the page
// (pdftotext -layout), in the order it was drawn (-raw), and the box of every word (-bbox).
// The tools come with the test list of scripts/deps.sh: one that is missing fails the test.

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <QTest>
#include <algorithm>

// The text poppler's tool prints for the file; on failure the test fails and the text is empty.
inline QString RunPoppler(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForStarted(10000)) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" did not start: poppler-utils missing?")),
                     __FILE__, __LINE__);
        return {};
    }
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" failed: ") +
                                QString::fromUtf8(p.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages' texts; mode "-layout" or "-raw".
inline QStringList PdfPages(const QString& pdf, const QString& mode = QStringLiteral("-layout")) {
    QStringList pages =
        RunPoppler(QStringLiteral("pdftotext"), {mode, pdf, QStringLiteral("-")}).split(u'\f');
    // The text ends with a form feed after the last page.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct TPdfWord {
    int Page = 0; // from 0
    QString Text;
    QRectF Box; // in points, from the page's top left
};

struct TPdfLayout {
    QList<QSizeF> Pages; // in points
    QList<TPdfWord> Words;
};

// Every word with its box, as pdftotext -bbox sees it.
inline TPdfLayout PdfWords(const QString& pdf) {
    const QString html = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|<word xMin=\"([0-9.]+)\" "
                       "yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    TPdfLayout layout;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            layout.Pages.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
            continue;
        }
        TPdfWord w;
        w.Page = int(layout.Pages.size()) - 1;
        w.Box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        w.Text = m.captured(7);
        layout.Words.append(w);
    }
    return layout;
}

// A numbered item of a page: its number and text.
struct TPdfItem {
    int No = 0;
    QString Text;
    bool operator==(const TPdfItem&) const = default;
};

// The items of a page: "12. 3 + 4 =" on a sheet (the text before the equals sign), "12. -7"
// on a key. A number starts a line or follows the gap between two columns.
inline QList<TPdfItem> PageItems(const QString& page, bool key) {
    static const QRegularExpression sheetItem(
        QStringLiteral("(?:^\\s*|\\s{2,})(\\d+)\\. +(\\S.*?) +=(?=\\s|$)"));
    static const QRegularExpression keyItem(
        QStringLiteral("(?:^\\s*|\\s{2,})(\\d+)\\. +(-?\\d{1,3}(?: \\d{3})*)(?=\\s{2,}|$)"));
    QList<TPdfItem> items;
    for (const QString& line : page.split(u'\n')) {
        for (auto it = (key ? keyItem : sheetItem).globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            items.append({m.captured(1).toInt(), m.captured(2)});
        }
    }
    std::sort(items.begin(), items.end(),
              [](const TPdfItem& a, const TPdfItem& b) { return a.No < b.No; });
    return items;
}

// The digits of a text alone, in their order.
inline QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}
