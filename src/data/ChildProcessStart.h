#pragma once

#include <mutex>
#include <shared_mutex>

// A child process shares this process's open files from its fork until it
// closes them or runs its program, an instant later, or longer on a loaded
// machine. The embedded engine locks a database file exclusively when it
// opens it, and the lock belongs to the open file: a child still holding the
// file the engine has just closed makes the engine's next open of that
// database fail with "Database already opened with engine instance,
// incompatible with current". So no database is opened while a child process
// is being started from another thread.
namespace child_process_start {

// Held while a database is opened; many at once.
std::shared_lock<std::shared_mutex> openingDatabase();

// Held while a child process is started, until it no longer holds this
// process's files.
std::unique_lock<std::shared_mutex> startingChild();

} // namespace child_process_start
