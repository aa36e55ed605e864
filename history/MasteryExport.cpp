// The mastery map as a page of its own, for a teacher or a parent.

#include "Mastery.h"

namespace {

QString Escaped(const QString& s) {
    return s.toHtmlEscaped();
}

QString Grouped(qint64 v) {
    return IntToStrGrouped64(v, u' ');
}

QString Counts(const std::array<qint64, FactStateCount>& counts, const TMasteryHtmlTexts& texts) {
    QString html = QStringLiteral("<p class=\"legend\">");
    for (const TFactState s :
         {TFactState::Mastered, TFactState::Slow, TFactState::Weak, TFactState::New}) {
        html += QStringLiteral("<span><i style=\"background:") +
                QLatin1StringView(FactStateColor(s)) + QStringLiteral("\"></i>") +
                Escaped(texts.States[int(s)]) + QStringLiteral(": ") + Grouped(counts[int(s)]) +
                QStringLiteral("</span> ");
    }
    return html + QStringLiteral("</p>\n");
}

} // namespace

QString SizeClassText(const QString& pattern, const TSizeClass& c) {
    QString text = pattern;
    for (const int n : {c.FirstDigits, c.SecondDigits}) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            text.replace(at, 2, QString::number(n));
    }
    return text;
}

const char* FactStateColor(TFactState state) {
    switch (state) {
    case TFactState::New:
        return "#4A4A4A";
    case TFactState::Weak:
        return "#B5524A";
    case TFactState::Slow:
        return "#C79A3A";
    case TFactState::Mastered:
        return "#3F9A5C";
    }
    return "#4A4A4A";
}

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
            "td.c { width: 22px; height: 22px; border: 1px solid #5A5A5A; padding: 0; }\n"
            "td.h { padding: 0; border: 1px solid #5A5A5A; }\n"
            "td.h div { height: 22px; width: 11px; display: inline-block; }\n"
            ".legend span { margin-right: 14px; white-space: nowrap; }\n"
            ".legend i { display: inline-block; width: 12px; height: 12px;"
            " margin-right: 4px; vertical-align: -1px; }\n"
            "td.n { text-align: right; padding: 2px 8px; }\n"
            "</style></head><body>\n<h2>") +
        Escaped(texts.Title) + QStringLiteral("</h2>\n<p>") + Escaped(texts.Created) +
        QStringLiteral("</p>\n");
    html += Counts(map.Counts, texts);
    if (s.Small()) {
        const QList<qint64> rows = s.First.Values();
        const QList<qint64> cols = s.Second.Values();
        const bool halves = s.Rule == TFactRule::AdditionSubtraction;
        html += QStringLiteral("<table>\n<tr><th></th>");
        for (const qint64 c : cols)
            html += QStringLiteral("<th>") + Grouped(c) + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
        const QList<TMasteryCell> cells = CellsOf(s);
        qsizetype i = 0;
        for (const qint64 r : rows) {
            html += QStringLiteral("<tr><th>") + Grouped(r) + QStringLiteral("</th>");
            for (qsizetype c = 0; c < cols.size(); ++c) {
                if (halves) {
                    html += QStringLiteral("<td class=\"h\">");
                    for (int h = 0; h < 2; ++h)
                        html += QStringLiteral("<div style=\"background:") +
                                QLatin1StringView(FactStateColor(map.StateOf(cells[i++].Fact))) +
                                QStringLiteral("\"></div>");
                    html += QStringLiteral("</td>");
                } else {
                    html += QStringLiteral("<td class=\"c\" style=\"background:") +
                            QLatin1StringView(FactStateColor(map.StateOf(cells[i++].Fact))) +
                            QStringLiteral("\"></td>");
                }
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    } else {
        html += QStringLiteral("<table>\n<tr><th>") + Escaped(texts.Fact) + QStringLiteral("</th>");
        for (const TFactState st :
             {TFactState::Mastered, TFactState::Slow, TFactState::Weak, TFactState::New})
            html += QStringLiteral("<th style=\"color:") + QLatin1StringView(FactStateColor(st)) +
                    QStringLiteral("\">") + Escaped(texts.States[int(st)]) +
                    QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
        for (const TSizeClassCounts& c : map.Classes) {
            const QString digits = SizeClassText(texts.Digits, c.Class);
            html += QStringLiteral("<tr><th>") + Escaped(digits) + QStringLiteral("</th>");
            for (const TFactState st :
                 {TFactState::Mastered, TFactState::Slow, TFactState::Weak, TFactState::New})
                html += QStringLiteral("<td class=\"n\">") + Grouped(c.Counts[int(st)]) +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}
