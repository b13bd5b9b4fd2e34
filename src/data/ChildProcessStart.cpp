/*
 * Hands out one process-wide lock, shared for opening databases and exclusive for starting a
 * child, so that holders of the two exclude each other.
 */
#include "data/ChildProcessStart.h"

namespace child_process_start {
namespace {

std::shared_mutex& guard()
{
    static std::shared_mutex mutex;
    return mutex;
}

} // namespace

std::shared_lock<std::shared_mutex> openingDatabase()
{
    return std::shared_lock<std::shared_mutex>(guard());
}

std::unique_lock<std::shared_mutex> startingChild()
{
    return std::unique_lock<std::shared_mutex>(guard());
}

} // namespace child_process_start
