#pragma once

#include <QtGlobal>

namespace ui {

// A progress bar as work without widgets sees it: modules move it, the program
// binds it to a bar on screen and tests to a recorder.
class ProgressGauge
{
public:
    virtual ~ProgressGauge() = default;
    // Shows the position at once, even while the work blocks the event loop.
    virtual void setPosition(qint64 position) = 0;
};

} // namespace ui
