#pragma once
// The About window's text is written in a small markup of its own (font, size, bold, centred
// lines, links, bullets, background from a line down, horizontal lines); this turns it into
// the rich text a QLabel renders.

#include <QColor>
#include <QString>

struct TAboutHtml {
    QString Html;
    // The colour of the last background, which runs on to the bottom of the label.
    QColor TrailingBackground;
};

TAboutHtml AboutMarkupToHtml(const QString& markup, const QColor& linkColor, int listIndent);
