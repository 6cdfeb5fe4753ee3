// area06's drip point set-up (shared/drip_setup.h), called through a routine pointer of the
// resident program: 32 records at 0x801422E8, count byte 0x801426E8.
#include "shared/drip_setup.h"

namespace {
struct Drips {
    static constexpr uint32_t setup = 0x8013FFC8;
    static constexpr uint32_t records = 0x801422E8;
};
}  // namespace

PSX_ROUTINE_USING(8013FFC8, shared::drip_setup<Drips>, 801400A8, 801400D4)
