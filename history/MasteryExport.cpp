// The mastery map as a page of its own, for a teacher or a parent.

#include "Mastery.h"

#include <QLocale>

namespace {

// Every text that comes from the language or the data passes through here before it reaches the
// page, so a <, &, or quote in a title, word or fact text cannot break the markup or close a
// title="…" attribute early.
QString Escaped(const QString& s) {
    return s.toHtmlEscaped();
}

// The separator passed to IntToStrGrouped64 is a plain space, and it is used for every number on
// the page: headings, counts and the operands in cell titles.
QString Grouped(qint64 v) {
    return IntToStrGrouped64(v, u' ');
}

// A swatch of the state's colour with its mark, as the legend and the headings show it.
QString Swatch(TFactState s) {
    // The page's style for i gives every swatch a fixed 16px square, so the new state, whose mark
    // is empty, still shows as a coloured square.
    return QStringLiteral("<i style=\"background:") + QLatin1StringView(FactStateColor(s)) +
           QStringLiteral(";color:") + QLatin1StringView(FactStateMarkColor(s)) +
           QStringLiteral("\">") + FactStateMark(s) + QStringLiteral("</i>");
}

// Mastered first, new last: the legend, the large table's headings and its columns all use this
// order. Because it differs from the enum's order, counts and words are looked up with int(s),
// never by position.
constexpr TFactState kLegendOrder[] = {TFactState::Mastered, TFactState::Slow, TFactState::Weak,
                                       TFactState::New};

// For a small setup these are counts of distinct facts, for a large one counts of pairs, as the
// map filled them.
QString Counts(const std::array<qint64, FactStateCount>& counts, const TMasteryHtmlTexts& texts) {
    QString html = QStringLiteral("<p class=\"legend\">");
    for (const TFactState s : kLegendOrder)
        html += QStringLiteral("<span>") + Swatch(s) + Escaped(texts.States[int(s)]) +
                QStringLiteral(": ") + Grouped(counts[int(s)]) + QStringLiteral("</span> ");
    return html + QStringLiteral("</p>\n");
}

// A cell of the map: its colour and mark, and what the pointer shows over it.
QString Cell(const char* tag, const char* cssClass, const TMasteryMap& map,
             const TMasteryCell& cell, const TFactCellTexts& texts) {
    // The state comes from the map, so a fact with no record shows as new. The cell's title is the
    // escaped FactCellText, and its line breaks stay inside the attribute.
    const TFactState s = map.StateOf(cell.Fact);
    return u'<' + QLatin1StringView(tag) + QStringLiteral(" class=\"") +
           QLatin1StringView(cssClass) + QStringLiteral("\" style=\"background:") +
           QLatin1StringView(FactStateColor(s)) + QStringLiteral(";color:") +
           QLatin1StringView(FactStateMarkColor(s)) + QStringLiteral("\" title=\"") +
           Escaped(FactCellText(map, cell, texts)) + QStringLiteral("\">") + FactStateMark(s) +
           QStringLiteral("</") + QLatin1StringView(tag) + u'>';
}

} // namespace

// Fills the first two %s in turn, first digits then second; a missing %s is skipped and a third is
// left alone. For example, "%s × %s digits" with 2 and 1 gives "2 × 1 digits". Searching from the
// start again is fine because an inserted number never contains %s.
QString SizeClassText(const QString& pattern, const TSizeClass& c) {
    QString text = pattern;
    for (const int n : {c.FirstDigits, c.SecondDigits}) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            text.replace(at, 2, QString::number(n));
    }
    return text;
}

// After the switch, a value outside the enum gets the new state's colour.
const char* FactStateColor(TFactState state) {
    switch (state) {
    case TFactState::New:
        // Light, not dark: a dark grey is lost on the page's own grey.
        return "#C8C8C8";
    case TFactState::Weak:
        return "#B5524A";
    case TFactState::Slow:
        return "#C79A3A";
    case TFactState::Mastered:
        return "#3F9A5C";
    }
    return "#C8C8C8";
}

// Only the weak state gets the white mark.
const char* FactStateMarkColor(TFactState state) {
    // Whichever of near-black and white stands out more on the state's colour.
    return state == TFactState::Weak ? "#FFFFFF" : "#1A1A1A";
}

// The new state has an empty mark, so its cells are blank and only the colour tells them apart.
QString FactStateMark(TFactState state) {
    switch (state) {
    case TFactState::New:
        return {};
    case TFactState::Weak:
        return QStringLiteral("\u2717");
    case TFactState::Slow:
        return QStringLiteral("~");
    case TFactState::Mastered:
        return QStringLiteral("\u2713");
    }
    return {};
}

QString FactCellText(const TMasteryMap& map, const TMasteryCell& cell,
                     const TFactCellTexts& texts) {
    // When ExpressionOfCell returns nothing for the kind, the operands as drawn stand in its
    // place, e.g. "7, 8", still followed by the dash and the state word.
    const std::optional<TNumoraExpression> e = ExpressionOfCell(map.Setup, cell);
    QString text =
        (e ? e->Expression : Grouped(cell.First) + QStringLiteral(", ") + Grouped(cell.Second)) +
        QStringLiteral(" \u2014 ") + texts.States[int(map.StateOf(cell.Fact))];
    const TFactRecord* record = map.RecordOf(cell.Fact);
    if (!record)
        return text + u'\n' + texts.NotAsked;
    const QLocale& locale = texts.Locale;
    // Goes from the newest answer backwards, and n stops it after RecentFactAnswers lines. A
    // record of 8 answers shows those at indices 7 down to 3.
    for (qsizetype i = record->Answers.size() - 1, n = 0; i >= 0 && n < RecentFactAnswers;
         --i, ++n) {
        const TFactAnswer& a = record->Answers.at(i);
        // The day and time as the test wrote them: the user's own clock at the time.
        const QDateTime when = a.When;
        // The date follows the locale's short format and the time is always 24-hour. An answer
        // that was never given reads as not answered, whatever Right holds.
        QString line = locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
                       locale.toString(when.time(), QStringLiteral("HH:mm")) +
                       QStringLiteral("   ") +
                       (!a.Answered ? texts.NotAnswered
                        : a.Right   ? texts.Right
                                    : texts.Wrong);
        // First-key time wins over time to Enter. 2340 ms gives "2.3" in the locale's own decimal
        // sign, and every %s in the pattern is replaced.
        if (const std::optional<qint64> ms = a.JudgedMs())
            line +=
                QStringLiteral("   ") +
                QString(texts.Seconds)
                    .replace(QStringLiteral("%s"), locale.toString(double(*ms) / 1000.0, 'f', 1));
        text += u'\n' + line;
    }
    return text;
}

// The style sits inside the page, so it needs no other file. The title appears twice, as the
// window title and as the heading. Then come the counts, then either the grid or the size-class
// table.
QString MasteryHtml(const TMasteryMap& map, const TMasteryHtmlTexts& texts) {
    const TMasterySetup& s = map.Setup;
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>") +
        Escaped(texts.Title) +
        QStringLiteral(
            "</title>\n<style>\n"
            "body { background: #5A5A5A; color: #E5E5E5; font-family: sans-serif;"
            " margin: 16px; }\n"
            "table { border-collapse: collapse; }\n"
            "th { font-weight: normal; color: #D6D6D6; padding: 1px 4px; }\n"
            "td.c { width: 22px; height: 22px; border: 1px solid #5A5A5A; padding: 0;"
            " text-align: center; font-size: 15px; font-weight: bold; }\n"
            "td.h { padding: 0; border: 1px solid #5A5A5A; white-space: nowrap; }\n"
            "td.h div { height: 22px; width: 11px; display: inline-block; vertical-align: top;"
            " text-align: center; line-height: 22px; font-size: 10px; font-weight: bold; }\n"
            ".legend span { margin-right: 14px; white-space: nowrap; }\n"
            "i { display: inline-block; width: 16px; height: 16px; line-height: 16px;"
            " margin-right: 4px; font-style: normal; font-weight: bold; font-size: 12px;"
            " text-align: center; vertical-align: -3px; }\n"
            "td.n { text-align: right; padding: 2px 8px; }\n"
            "</style></head><body>\n<h2>") +
        Escaped(texts.Title) + QStringLiteral("</h2>\n<p>") + Escaped(texts.Created) +
        QStringLiteral("</p>\n");
    html += Counts(map.Counts, texts);
    // The index i follows CellsOf's order: row by row, second operand across, and for the mixed
    // kind the plus cell before the minus cell. So the nested loops take exactly one cell per
    // column, or two per column for the mixed kind, each as an 11px half of a 22px cell.
    if (s.Small()) {
        const QList<qint64> rows = s.First.Values();
        const QList<qint64> cols = s.Second.Values();
        const bool halves = s.Rule == TFactRule::AdditionSubtraction;
        html += QStringLiteral("<table>\n<tr><th></th>");
        for (const qint64 c : cols)
            html += QStringLiteral("<th>") + Grouped(c) + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
        const QList<TMasteryCell> cells = CellsOf(s);
        const TFactCellTexts cellTexts = texts.CellTexts();
        qsizetype i = 0;
        for (const qint64 r : rows) {
            html += QStringLiteral("<tr><th>") + Grouped(r) + QStringLiteral("</th>");
            for (qsizetype c = 0; c < cols.size(); ++c) {
                if (halves) {
                    html += QStringLiteral("<td class=\"h\">");
                    for (int h = 0; h < 2; ++h)
                        html += Cell("div", "half", map, cells[i++], cellTexts);
                    html += QStringLiteral("</td>");
                } else {
                    html += Cell("td", "c", map, cells[i++], cellTexts);
                }
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    } else {
        // Large setup: one row per size class the map holds, with one count column per state, in
        // the legend's order.
        html += QStringLiteral("<table>\n<tr><th>") + Escaped(texts.Fact) + QStringLiteral("</th>");
        // The state's words in the text colour: a state's colour is no colour for text on the
        // page's grey.
        for (const TFactState st : kLegendOrder)
            html += QStringLiteral("<th>") + Swatch(st) + Escaped(texts.States[int(st)]) +
                    QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
        for (const TSizeClassCounts& c : map.Classes) {
            const QString digits = SizeClassText(texts.Digits, c.Class);
            html += QStringLiteral("<tr><th>") + Escaped(digits) + QStringLiteral("</th>");
            for (const TFactState st : kLegendOrder)
                html += QStringLiteral("<td class=\"n\">") + Grouped(c.Counts[int(st)]) +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}
