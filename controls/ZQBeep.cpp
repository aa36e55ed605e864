/*
 * Sends every beep through one stored handler, or to the system beep when no handler is set.
 */
#include "ZQBeep.h"

#include <QApplication>

namespace {
std::function<void()>& BeepHandler() {
    // A function-local static, made on first use and shared by ZQBeep and SetBeepHandler.
    static std::function<void()> handler;
    return handler;
}
} // namespace

void ZQBeep() {
    if (const auto& handler = BeepHandler())
        handler();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler) {
    BeepHandler() = std::move(handler);
}
