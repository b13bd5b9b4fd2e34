/*
 * Walks a raw Firebird status vector once, collecting its error codes and any system error, so
 * that callers can ask for codes without knowing the layout.
 */
#include "data/FirebirdStatusVector.h"

#include <firebird/Interface.h>

#include <algorithm>

FirebirdStatusVector FirebirdStatusVector::read(const std::intptr_t* status)
{
    FirebirdStatusVector out;
    if (!status)
        return out;
    // Arguments are tag and value pairs up to isc_arg_end; tags not listed, such as message
    // strings, are stepped over.
    for (const std::intptr_t* p = status; *p != isc_arg_end;) {
        switch (p[0]) {
        case isc_arg_gds: out.codes.push_back(p[1]); break;
        case isc_arg_unix: out.unixError = p[1]; break;
        case isc_arg_win32: out.windowsError = p[1]; break;
        default: break;
        }
        // A counted string carries its length and its address.
        p += p[0] == isc_arg_cstring ? 3 : 2;
    }
    return out;
}

bool FirebirdStatusVector::has(std::intptr_t code) const
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// An empty list gives false.
bool FirebirdStatusVector::hasAnyOf(std::initializer_list<std::intptr_t> wanted) const
{
    return std::any_of(wanted.begin(), wanted.end(), [this](std::intptr_t code) { return has(code); });
}
