#pragma once

#include <chrono>

// Pauses between the tries of a write that other workstations keep getting in
// first: a short random pause, allowed to grow after each refusal, so that
// workstations that met once do not meet again at the same moment. The tries
// stop once the time since the first one reaches the bound.
class ContentionBackoff
{
public:
    explicit ContentionBackoff(std::chrono::milliseconds bound);

    // Waits before the next try; false, at once, when the bound is spent.
    bool pause();

private:
    std::chrono::milliseconds m_bound;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    int m_pauses = 0;
};
