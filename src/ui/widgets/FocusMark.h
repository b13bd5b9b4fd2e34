#pragma once

#include <QColor>

namespace ui {

// The focus mark on the assistant's navy pages: a light yellow 2-pixel line,
// 3:1 or more against the navy, the blue of the buttons and the fields'
// grey border it replaces.
inline constexpr int kFocusMarkWidth = 2;
inline QColor focusMarkColour()
{
    return {255, 235, 59};
}

} // namespace ui
