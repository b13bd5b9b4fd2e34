#pragma once

#include "data/ConnectionParams.h"

#include <memory>

class FirebirdSession;

// Starting the embedded engine on a database (its plugins, character sets,
// lock and shared-memory files) takes longer than building the main window,
// so start-up does both at once: a worker thread attaches while the window is
// built, and the program's first attachment with the same parameters takes
// that one over instead of attaching again. No statement runs on it before.
namespace engine_warm_up {

// Starts the warm-up for a database; ignored while one is pending.
// Whatever goes wrong stays in the worker: the real attachment meets the same
// problem and reports it.
void start(const ConnectionParams& params);
// Ends a pending warm-up, waiting for it, and hands its session over when it
// attached with the same parameters; otherwise nullptr, and an attachment made
// with other parameters is let go. Called by every Firebird attachment, so the
// engine is never started from two threads at once.
std::unique_ptr<FirebirdSession> take(const ConnectionParams& params);
// Ends a pending warm-up, waiting for it, and lets its attachment go. The
// program calls it before it ends, in case nothing attached meanwhile.
void finish();

} // namespace engine_warm_up
