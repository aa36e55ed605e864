#pragma once
// The main window's actions as data: name (which the language files and the tests use), English
// caption and hint, key and icon. The window makes them and binds its handlers by name.

#include <QKeyCombination>
#include <array>

class QWidget;
class TZQAction;

struct TMainActionDef {
    const char* Name;
    const char* Caption;
    const char* Hint;
    QKeyCombination Keys; // QKeyCombination() (Key_unknown): no key
    const char* Icon;     // a file of :/icons without ".svg"; null: none
};

extern const std::array<TMainActionDef, 31> MainActionDefs;

// An action of the window, its key working without a menu bar.
TZQAction* MakeMainAction(QWidget* window, const char* name, const char* caption, const char* hint,
                          QKeyCombination keys, const char* icon);
