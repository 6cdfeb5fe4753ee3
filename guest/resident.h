// Guest addresses of the resident program's routines (guest code 0x80010000-0x80100000)
// that the modules call by guest call: arguments in a0-a3 (fifth and later at sp+16),
// result in v0. What each caller passes and relies on is stated with the caller and, in
// short, in the table.
//
// The routines are listed once, in guest/resident.tsv; the build generates
// guest/resident_table.h from it, a constant per routine.
#pragma once

#include <cstdint>

namespace psx_resident {

// A resident routine whose guest address is not known yet stands for the placeholder
// address P, which no guest memory holds: a call that reaches a host anyway is an unknown
// pc there and runs no other code. Every use instantiates this function, which `used`
// keeps in the module as a symbol naming P, so that the layout step can tell which
// modules call routines whose address is unset.
template <uint32_t P>
[[gnu::used]] constexpr uint32_t unset_address() {
    return P;
}

}  // namespace psx_resident

#include "guest/resident_table.h"
