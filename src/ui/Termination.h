#pragma once

#include <functional>

namespace ui {

// Asks the application to end once the current step or user action is over.
// The program binds it to the event loop's quit; tests read the request.
void requestTermination();
bool terminationRequested();
void setTerminationHandler(std::function<void()> handler);
// Forgets a request (tests).
void clearTerminationRequest();

} // namespace ui
