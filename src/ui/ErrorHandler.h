#pragma once

#include <exception>
#include <utility>

#include <QString>

namespace ui {

// The text of an error as the user should read it (our errors carry UTF-8).
QString errorMessage(const std::exception& error);

// The general error handler: an error that escapes a user action is shown in
// an error box with its own text and the program keeps running.
void showEscapedError(const std::exception& error);
void showUnknownError();

// Runs one user action under the general handler; false when it failed.
template <typename Action>
bool runUserAction(Action&& action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::exception& error) {
        showEscapedError(error);
    } catch (...) {
        showUnknownError();
    }
    return false;
}

} // namespace ui
