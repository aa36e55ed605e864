#pragma once

#include <QAbstractButton>

// The states in which the buttons of this library have a look of their own.
enum class TZqpButtonState { Normal, Hot, Down, Focused, Disabled };

inline constexpr int ZqpButtonStateCount = 5;

// The state a button is drawn in: disabled first, then pressed, pointed at, focused.
inline TZqpButtonState ZqpCurrentState(const QAbstractButton& button) {
    if (!button.isEnabled())
        return TZqpButtonState::Disabled;
    if (button.isDown())
        return TZqpButtonState::Down;
    if (button.underMouse())
        return TZqpButtonState::Hot;
    if (button.hasFocus())
        return TZqpButtonState::Focused;
    return TZqpButtonState::Normal;
}
