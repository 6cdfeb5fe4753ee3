// area18's copy of the drip point set-up (shared/drip_setup.h), 0x1DE8 bytes below area06's:
// 32 records at 0x8013F3B0, count byte 0x8013F7B0.
#include "shared/drip_setup.h"

namespace {
struct Drips {
    static constexpr uint32_t setup = 0x8013E1E0;
    static constexpr uint32_t records = 0x8013F3B0;
};
}  // namespace

PSX_ROUTINE_USING(8013E1E0, shared::drip_setup<Drips>, 8013E2C0, 8013E2EC)
