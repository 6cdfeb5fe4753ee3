// area10's copy of the drip point set-up (shared/drip_setup.h), 0x2FC8 bytes below area06's:
// 32 records at 0x80141350, count byte 0x80141750. Only the start is exported; the plain
// routine resumes at its return points 0x8013D0E0 and 0x8013D10C.
#include "shared/drip_setup.h"

namespace {
struct Drips {
    static constexpr uint32_t setup = 0x8013D000;
    static constexpr uint32_t records = 0x80141350;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, shared::drip_setup<Drips>)
