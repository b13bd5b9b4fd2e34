#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// What a Firebird status vector says, read once: the engine's error codes in
// the order given and the operating system's error passed on with them.
struct FirebirdStatusVector
{
    std::vector<std::intptr_t> codes;
    std::intptr_t unixError = 0;
    std::intptr_t windowsError = 0;

    // A null vector reads as empty.
    static FirebirdStatusVector read(const std::intptr_t* status);
    bool has(std::intptr_t code) const;
    bool hasAnyOf(std::initializer_list<std::intptr_t> wanted) const;
};
