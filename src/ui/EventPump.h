#pragma once

#include <QElapsedTimer>

namespace ui {

// Keeps the window alive during a long loop on the user-interface thread at
// little cost per step: each step delivers what was posted (repaints, queued
// calls), while the window system, which costs a system call to poll, is
// asked for input and exposure only every few hundredths of a second.
class EventPump
{
public:
    void step();

private:
    QElapsedTimer m_sincePoll;
};

} // namespace ui
