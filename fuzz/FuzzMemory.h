#pragma once

#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The peak of this process's resident memory (VmHWM), in bytes; 0 where the
// kernel does not tell it.
inline std::int64_t fuzzPeakMemory()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmHWM: %lld kB", &kilobytes) == 1)
            break;
    std::fclose(status);
    return std::int64_t(kilobytes) * 1024;
}

// The memory one input takes: a reader that lets a small input hold memory
// far beyond its size is at fault even when it ends well, and libFuzzer's own
// limit (2 GB for the whole process) is too loose to tell. The peak is first
// brought down to what is resident now (Linux 4.0 and later), so each input
// is measured alone; where the kernel refuses, only growth past the peak of
// earlier inputs is seen.
class FuzzMemoryWatch
{
public:
    FuzzMemoryWatch()
    {
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        m_start = fuzzPeakMemory();
    }

    // Room for the libraries' fixed costs (64 MB), or bytesPerInputByte for
    // each byte of the input when that is more.
    void check(std::size_t inputSize, std::int64_t bytesPerInputByte) const
    {
        const std::int64_t growth = fuzzPeakMemory() - m_start;
        const std::int64_t allowed = std::max<std::int64_t>(64 << 20, bytesPerInputByte * std::int64_t(inputSize));
        fuzzCheck(growth <= allowed, "a memória cresce na proporção da entrada",
                  QStringLiteral("o pico subiu %1 MB para uma entrada de %2 bytes").arg(growth >> 20).arg(inputSize));
    }

private:
    std::int64_t m_start = 0;
};
