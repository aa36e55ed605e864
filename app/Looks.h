#pragma once
// What the pages share of the dark look: colours written as 0xRRGGBB, the picture buttons'
// states, and the design fonts with their installed substitutes.

#include "ZqpPngButton.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <array>
#include <iterator>
#include <optional>

class QWidget;

inline QColor Rgb(unsigned v) {
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

inline constexpr TZqpButtonState kButtonStates[] = {TZqpButtonState::Normal, TZqpButtonState::Hot,
                                                    TZqpButtonState::Down, TZqpButtonState::Focused,
                                                    TZqpButtonState::Disabled};

// One state of a picture button: colour, border colour and width, caption and sub-caption.
struct TPngLookRow {
    unsigned Color, Border;
    int BorderWidth;
    unsigned Caption, SubCaption;
};
using TPngLooks = std::array<TPngLookRow, std::size(kButtonStates)>;

// Normal, hot, down, focused, disabled.
inline constexpr TPngLooks kLoadSaveLooks{{{0x3264AF, 0x28508A, 1, 0xD9E3F4, 0x9BB8E3},
                                           {0x145CD3, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC},
                                           {0x1B68E9, 0x0D52D2, 1, 0xFFFFFF, 0xB9CDEC},
                                           {0x1355C4, 0x0D52D2, 2, 0xFFFFFF, 0xB9CDEC},
                                           {0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0}}};
inline constexpr TPngLooks kStopNextLooks{{{0x1E1E1E, 0x363636, 1, 0xCDCDCD, 0xCDCDCD},
                                           {0x3F3F3F, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD},
                                           {0x0A0A0A, 0x363636, 1, 0xCDCDCD, 0xCDCDCD},
                                           {0x333333, 0x5B5B5B, 1, 0xCDCDCD, 0xCDCDCD},
                                           {0x292929, 0x353535, 1, 0x626262, 0x626262}}};
inline constexpr TPngLooks kStartLooks{{{0x3D9659, 0x27613A, 1, 0xE8E8E8, 0xE8E8E8},
                                        {0x46AC67, 0x27613A, 1, 0xF5F5F5, 0xF5F5F5},
                                        {0x3F9A5C, 0x204F2F, 1, 0xDADADA, 0xDADADA},
                                        {0x3D9659, 0x204F2F, 2, 0xE8E8E8, 0xE8E8E8},
                                        {0xF4F4F4, 0xADB2B5, 1, 0xA0A0A0, 0xA0A0A0}}};

void SetPngLooks(TZqpPngButton* button, const TPngLooks& looks);

class TZqpBasicSpeedButton;
// The menu button's states; shadow: the window palette's dark colour, for the disabled one.
void SetMenuButtonLooks(TZqpBasicSpeedButton* button, const QColor& shadow);

class TZQNxPageControl6;
class TZQNxTabSheet;
// The tab row and the Settings, Test and Progress pages.
void ApplyPageLooks(TZQNxPageControl6* pageControl, const std::array<TZQNxTabSheet*, 3>& pages);

// Replaces the font list that FirstInstalledFont consults (tests); empty restores the system's.
void SetInstalledFontsOverride(const std::optional<QStringList>& families);
QString FirstInstalledFont(const QStringList& candidates);
// The named design font when it is installed, else the platform's font, at a pixel size.
QFont DesignFont(const QString& family, int pixelSize);

// The widget's font in the family; an empty one (none installed) keeps its own.
void SetFontFamily(QWidget* widget, const QString& family);

// The families the window's texts take: the first installed of each list, empty where none is.
struct TDesignFonts {
    QString Window;
    QString Bold;
    QString Expression;
};
TDesignFonts InstalledDesignFonts();
