#include "business/ContentionBackoff.h"

#include <algorithm>
#include <random>
#include <thread>

namespace {

// The longest single pause, in microseconds: one counter write through a
// server takes about a millisecond, so a few of them.
constexpr int kLongestPauseUs = 32000;

} // namespace

ContentionBackoff::ContentionBackoff(std::chrono::milliseconds bound) : m_bound(bound) {}

bool ContentionBackoff::pause()
{
    using namespace std::chrono;
    const auto left = m_bound - duration_cast<microseconds>(steady_clock::now() - m_start);
    if (left <= microseconds(0))
        return false;
    static thread_local std::mt19937 random{std::random_device{}()};
    const int ceiling = std::min(kLongestPauseUs, 500 << std::min(m_pauses, 6));
    ++m_pauses;
    const microseconds wait(std::uniform_int_distribution<int>(ceiling / 4, ceiling)(random));
    std::this_thread::sleep_for(std::min<microseconds>(wait, left));
    return true;
}
