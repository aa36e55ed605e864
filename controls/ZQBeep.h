#pragma once

#include <functional>

// The one place the control library sounds the system beep. Tests swap the handler to count
// beeps instead of hearing them.
void ZQBeep();

// An empty handler restores the default (QApplication::beep).
void SetBeepHandler(std::function<void()> handler);
