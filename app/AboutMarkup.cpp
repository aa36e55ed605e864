/*
 * Turns the About window's line-based markup into Qt rich text, one paragraph per input line. A
 * single regular expression finds the tags in each line. A tag may set line state (centring,
 * bullet), start a coloured full-width table, insert a thin coloured rule, or push or pop an
 * inline span. The span stack lasts across lines: each paragraph reopens every span still open and
 * closes them in reverse at its end, so each paragraph is well-formed on its own. The openBlock
 * closure and the paragraph loop share one html buffer and the table bookkeeping.
 */
#include "AboutMarkup.h"

#include <QList>
#include <QRegularExpression>

namespace {

// One open inline style on the stack. Open is replayed at the start of each later line, and again
// after a span beneath it is closed.
struct TSpan {
    QString Tag;  // b, fn, fs, a
    QString Open; // the HTML that opens it
};

// The closing tag for a span kind. Both fn and fs open a <span>, so any tag other than a or b
// closes with </span>.
QString CloseOf(const QString& tag) {
    return tag == QLatin1StringView("a")   ? QStringLiteral("</a>")
           : tag == QLatin1StringView("b") ? QStringLiteral("</b>")
                                           : QStringLiteral("</span>");
}

} // namespace

TAboutHtml AboutMarkupToHtml(const QString& markup, const TAboutLook& look,
                             const QString& hotLink) {
    // Matches <name>, </name> and <name:arg>. Group 1 is the slash, group 2 the letters of the
    // name, and group 3 the argument up to the next '>', so an argument cannot hold '>'. For
    // example, "<fs:14>" gives an empty group 1, tag "fs" and argument "14". Text such as "<3"
    // matches nothing and passes through as escaped text.
    static const QRegularExpression tagRe(QStringLiteral("<(/?)([a-zA-Z]+)(?::([^>]*))?>"));
    TAboutHtml out;
    QString html;
    QList<TSpan> spans; // open inline styles, reopened on every line
    // Set by <c> and cleared by </c>; it carries over from line to line until cleared.
    bool centred = false;
    // Each background runs in a full-width table of its own. A table that got nothing yet is
    // dropped when the next background starts, so that it adds no empty line at the top.
    bool inBlock = false;
    // Offset in html where the current table begins, so that an unused table can be cut off whole
    // with truncate.
    qsizetype blockStart = 0;
    bool blockUsed = false;
    // Ends the current table before starting a new one: an unused table is removed entirely, a
    // used one is closed. An invalid colour leaves bgcolor out, so the label's own background
    // shows through.
    auto openBlock = [&](const QColor& colour) {
        if (inBlock && !blockUsed)
            html.truncate(blockStart);
        else if (inBlock)
            html += QStringLiteral("</td></tr></table>");
        blockStart = html.size();
        blockUsed = false;
        html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"");
        if (colour.isValid())
            html += QStringLiteral(" bgcolor=\"") + colour.name() + u'"';
        html += QStringLiteral("><tr><td>");
        inBlock = true;
    };
    // The first table always opens. Every paragraph therefore sits inside a table, and the closing
    // tags after the loop always have one to close.
    openBlock(look.Background);

    // "\r\n" is listed first so that it counts as one break, not two. Empty markup still gives one
    // line, which becomes a single &nbsp; paragraph.
    const QStringList lines = markup.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& line : lines) {
        QString body;
        bool bullet = false;
        bool hasText = false;
        // Starts from the centring carried in, so a line that begins centred stays centred even if
        // </c> appears in it. Since alignment belongs to the whole paragraph, a <c> anywhere in
        // the line centres all of it.
        bool lineCentred = centred;
        for (const TSpan& s : spans)
            body += s.Open;
        // End of the last tag matched; the text between tags is escaped and appended from here.
        qsizetype pos = 0;
        // Only non-empty text sets hasText, so a line holding nothing but tags counts as having no
        // text.
        auto appendText = [&](QStringView text) {
            if (!text.isEmpty())
                hasText = true;
            body += text.toString().toHtmlEscaped();
        };
        auto it = tagRe.globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // The plain text before this tag.
            appendText(QStringView(line).mid(pos, m.capturedStart() - pos));
            pos = m.capturedEnd();
            const bool closing = !m.captured(1).isEmpty();
            // The tag name is lowercased, so <B> acts as <b>; the argument keeps its case.
            const QString tag = m.captured(2).toLower();
            const QString arg = m.captured(3);
            if (tag == QLatin1StringView("c")) {
                centred = !closing;
                lineCentred = lineCentred || centred;
            } else if (tag == QLatin1StringView("li")) {
                // Unlike centring, a bullet applies to the current line only, since it is reset at
                // the start of each line.
                bullet = !closing;
            } else if (tag == QLatin1StringView("bbc") && !closing) {
                // A colour name Qt cannot parse makes the tag do nothing. Each valid one also
                // overwrites TrailingBackground, so the last valid <bbc> in the markup wins.
                if (const QColor colour(arg); colour.isValid()) {
                    openBlock(colour);
                    out.TrailingBackground = colour;
                }
            } else if (tag == QLatin1StringView("ln") && !closing) {
                // An empty line of fixed 1-pixel height in a coloured table: rich text knows
                // no thinner rule in a colour of its own.
                if (const QColor colour(arg); colour.isValid()) {
                    // The rule goes straight into html rather than into body. It therefore lands
                    // before this line's paragraph, wherever the tag stands in the line.
                    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" "
                                           "cellpadding=\"0\" bgcolor=\"") +
                            colour.name() +
                            QStringLiteral("\"><tr><td><p style=\"margin:0; line-height:1px; "
                                           "-qt-line-height-type:fixed\"></p></td></tr></table>");
                    // Marks the table as used, so that a following <bbc> closes it instead of
                    // truncating the rule away.
                    blockUsed = true;
                }
            } else if (tag == QLatin1StringView("b") || tag == QLatin1StringView("fn") ||
                       tag == QLatin1StringView("fs") || tag == QLatin1StringView("a")) {
                if (closing) {
                    // Close the innermost span of that kind; a closer without opener is ignored.
                    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
                        if (spans[i].Tag == tag) {
                            // HTML spans must nest, so every span above the matched one is closed
                            // too, then reopened in order. Example: with a stack of b, fs, a, a
                            // </b> emits </a></span></b>, removes b, and reopens fs and a.
                            for (qsizetype j = spans.size() - 1; j >= i; --j)
                                body += CloseOf(spans[j].Tag);
                            spans.remove(i);
                            for (qsizetype j = i; j < spans.size(); ++j)
                                body += spans[j].Open;
                            break;
                        }
                    }
                } else {
                    // The argument is HTML-escaped before it goes into an attribute, so a quote in
                    // it cannot end the attribute early.
                    TSpan s{tag, {}};
                    if (tag == QLatin1StringView("b"))
                        s.Open = QStringLiteral("<b>");
                    else if (tag == QLatin1StringView("fn"))
                        s.Open = QStringLiteral("<span style=\"font-family:'") +
                                 arg.toHtmlEscaped() + QStringLiteral("'\">");
                    else if (tag == QLatin1StringView("fs"))
                        s.Open = QStringLiteral("<span style=\"font-size:") + arg.toHtmlEscaped() +
                                 QStringLiteral("pt\">");
                    else {
                        // Rich text underlines every link; only the one under the pointer is.
                        const bool hot = !hotLink.isEmpty() && arg == hotLink;
                        s.Open = QStringLiteral("<a href=\"") + arg.toHtmlEscaped() +
                                 QStringLiteral("\" style=\"color:") +
                                 (hot ? look.HotLinkColor : look.LinkColor).name() +
                                 (hot ? QStringLiteral("; text-decoration:underline\">")
                                      : QStringLiteral("; text-decoration:none\">"));
                    }
                    // Stays on the stack, and is reopened on every later line, until a matching
                    // closer removes it.
                    spans.append(s);
                    body += s.Open;
                }
            }
        }
        appendText(QStringView(line).mid(pos));
        // Closes the open spans in reverse for this paragraph only; they stay on the stack for the
        // next line.
        for (qsizetype j = spans.size() - 1; j >= 0; --j)
            body += CloseOf(spans[j].Tag);
        // A line with no text, whether empty or made only of tags, becomes a non-breaking space so
        // that the paragraph keeps its line height.
        if (!hasText)
            body = QStringLiteral("&nbsp;");
        QString style = QStringLiteral("margin:0;");
        // Zero or negative spacing adds nothing to the style.
        if (look.ExtraLineSpacing > 0)
            style += QStringLiteral("line-height:%1px; -qt-line-height-type:line-distance;")
                         .arg(look.ExtraLineSpacing);
        // A bullet line is indented by ListIndent, and it is aligned left even when centring is
        // on.
        if (bullet)
            style += QStringLiteral("margin-left:%1px;").arg(look.ListIndent);
        // Any paragraph marks the table as used, so the next background closes it rather than
        // dropping it.
        blockUsed = true;
        html += QStringLiteral("<p align=\"") +
                (lineCentred && !bullet ? QStringLiteral("center") : QStringLiteral("left")) +
                QStringLiteral("\" style=\"") + style + QStringLiteral("\">") +
                (bullet ? QStringLiteral("\u2022&nbsp;&nbsp;") : QString()) + body +
                QStringLiteral("</p>");
    }
    // Closes the last table; one is always open at this point.
    html += QStringLiteral("</td></tr></table>");
    out.Html = html;
    return out;
}
