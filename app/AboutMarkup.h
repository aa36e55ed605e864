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

struct TAboutLook {
    // The label's own background, behind the lines before the first background tag.
    QColor Background;
    QColor LinkColor;
    // The link under the pointer takes this colour and is underlined; other links are not.
    QColor HotLinkColor;
    int ListIndent = 0;       // pixels in front of a list item
    int ExtraLineSpacing = 0; // pixels between lines
};

// hotLink: the address of the link under the pointer, if any.
TAboutHtml AboutMarkupToHtml(const QString& markup, const TAboutLook& look,
                             const QString& hotLink = QString());
