/*
 * Holds the table of the main window's actions and builds one `TZQAction` from the fields of a
 * row. `MakeMainAction` uses only its arguments, so a caller can pass each field of a
 * `MainActionDefs` row or a row of its own.
 */
#include "MainActions.h"

#include "SvgIcon.h"
#include "ZQAction.h"

#include <QWidget>

// Rows with an empty caption and hint, such as `actSwitchTab` or `actEsc`, carry only a key. The
// array size must match the rows: more rows do not compile, and fewer would leave trailing rows
// with null name, caption and hint pointers, which `MakeMainAction` would pass to
// `QLatin1StringView` and `QString::fromUtf8`.
const std::array<TMainActionDef, 31> MainActionDefs{{
    {"actRunTest", "Start test", "Run selected test", Qt::Key_F9, "action_play"},
    {"actStopTest", "Stop test", "Stop test", Qt::CTRL | Qt::SHIFT | Qt::Key_F9, nullptr},
    {"actNextExpression", "Next >", "Next expression (Enter)", QKeyCombination(), nullptr},
    {"actOpenTest", "Load test...", "Load test from file", Qt::CTRL | Qt::Key_O, "open"},
    {"actSaveTest", "Save test...", "Save test settings to file...", Qt::CTRL | Qt::Key_S, "save"},
    {"actPrintWorksheet", "Print worksheet...",
     "Print the test as a worksheet on paper, with its answer key", Qt::CTRL | Qt::Key_P, "print"},
    {"actSaveWorksheet", "Save worksheet as PDF...",
     "Save the test as a worksheet with its answer key in a PDF file", QKeyCombination(), nullptr},
    {"actExportHistory", "Export history...", "Export the practice history as a CSV file",
     Qt::CTRL | Qt::Key_E, nullptr},
    {"actOpenReport", "Open report", "Open the report of the test in the browser",
     Qt::CTRL | Qt::Key_R, nullptr},
    {"actRetryMistakes", "Retry mistakes", "Run a test of the wrong and unanswered expressions",
     Qt::Key_F8, nullptr},
    {"actRepeatTest", "Repeat test", "Run the same expressions once more", Qt::SHIFT | Qt::Key_F9,
     nullptr},
    {"actPractiseWeakFacts", "Practise weak facts",
     "A test of the weak, slow and new facts of the setup, and of those due for review", Qt::Key_F7,
     nullptr},
    {"actExportMastery", "Export map...", "Save the mastery map as an HTML page", QKeyCombination(),
     nullptr},
    {"actHighContrast", "High contrast", "Show the window in high contrast: light text on black",
     QKeyCombination(), nullptr},
    {"actTextLarger", "Larger text", "Show every text of the window larger",
     Qt::CTRL | Qt::Key_Plus, nullptr},
    {"actTextSmaller", "Smaller text", "Show every text of the window smaller",
     Qt::CTRL | Qt::Key_Minus, nullptr},
    {"actTextNormal", "Normal text", "Show every text of the window at its normal size",
     Qt::CTRL | Qt::Key_0, nullptr},
    {"actMinimizeToTray", "Minimize to system tray", "Minimize to system tray",
     Qt::CTRL | Qt::SHIFT | Qt::Key_M, "Tray"},
    {"actClose", "Exit", "", QKeyCombination(), "close_window"},
    {"actAbout", "About...", "About...", Qt::CTRL | Qt::SHIFT | Qt::Key_F1, "info"},
    {"actSwitchTab", "", "", Qt::CTRL | Qt::Key_Tab, nullptr},
    {"actSwitchTabBack", "", "", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, nullptr},
    {"actShowProgress", "Progress", "Show the trend, the bests and the mastery map of your tests",
     Qt::CTRL | Qt::Key_H, nullptr},
    {"actSize_Compact", "Window size - Compact", "", Qt::CTRL | Qt::Key_1, nullptr},
    {"actSize_Small", "Window size - Small", "", Qt::CTRL | Qt::Key_2, nullptr},
    {"actSize_Medium", "Window size - Medium", "", Qt::CTRL | Qt::Key_3, nullptr},
    {"actSize_Big", "Window size - Big", "", Qt::CTRL | Qt::Key_4, nullptr},
    {"actSize_Bigger", "Window size - Bigger", "", Qt::CTRL | Qt::Key_5, nullptr},
    {"actShowMenu", "", "", Qt::Key_F10, nullptr},
    {"actEsc", "", "", Qt::Key_Escape, nullptr},
    {"actReloadLanguageFile", "", "", Qt::CTRL | Qt::SHIFT | Qt::Key_F12, nullptr},
}};

TZQAction* MakeMainAction(QWidget* window, const char* name, const char* caption, const char* hint,
                          QKeyCombination keys, const char* icon) {
    // The window becomes the action's parent, so Qt deletes it with the window.
    auto* a = new TZQAction(window);
    a->setObjectName(QLatin1StringView(name));
    a->SetCaption(QString::fromUtf8(caption));
    a->SetHint(QString::fromUtf8(hint));
    // A default `QKeyCombination` holds `Key_unknown`, and a combined value of 0 holds no key
    // either; either way the action gets no shortcut.
    if (keys.key() != Qt::Key_unknown && keys.toCombined() != 0) {
        a->setShortcut(QKeySequence(keys));
        // `WindowShortcut` lets the key fire while any widget of this window has the focus, not
        // only a widget the action is shown on.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // The name is turned into a resource path, e.g. "open" becomes ":/icons/open.svg".
    if (icon)
        a->setIcon(
            SvgIcon(QStringLiteral(":/icons/") + QLatin1StringView(icon) + QStringLiteral(".svg")));
    // A `QAction`'s shortcut only fires when the action belongs to a widget that is shown; adding
    // it to the window is enough for that.
    window->addAction(a); // shortcuts work without a menu bar
    return a;
}
