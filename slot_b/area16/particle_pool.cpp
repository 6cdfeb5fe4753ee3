// area16 carries area03's bouncing particle pool (slot_b/area03/particle_pool.h) and the
// actor effect emitters (slot_b/area03/actor_emitters.h) at the same addresses, its pool
// at 0x8013FAD0.
#include "slot_b/area03/actor_emitters.h"
#include "slot_b/area03/particle_pool.h"

namespace {
struct BouncePool {
    static constexpr uint32_t free_all = 0x8013D000;
    static constexpr uint32_t spawn = 0x8013D028;
    static constexpr uint32_t pass = 0x8013D218;
    static constexpr uint32_t burst = 0x8013D6B8;
    static constexpr uint32_t pool = 0x8013FAD0;
};
struct Emitters {
    static constexpr uint32_t effect7 = 0x8013D73C;
    static constexpr uint32_t area = 0x8013D840;
    static constexpr uint32_t emit = 0x8013D8A8;
    static constexpr uint32_t ring = 0x8013D9A8;
    static constexpr uint32_t every = 0x8013DAC8;
};
}  // namespace

PSX_ROUTINE_USING(8013D000, area03::bounce_free_all<BouncePool>)
PSX_ROUTINE_USING(8013D028, area03::bounce_spawn<BouncePool>, 8013D068)
PSX_ROUTINE_USING(8013D218, area03::bounce_pass<BouncePool>, 8013D44C, 8013D47C, 8013D4D8, 8013D500, 8013D508,
                  8013D510)
PSX_ROUTINE_USING(8013D6B8, area03::bounce_burst<BouncePool>, 8013D6E8, 8013D704, 8013D710, 8013D724)
PSX_ROUTINE_USING(8013D73C, area03::emitter_effect7<Emitters>, 8013D7C0, 8013D80C, 8013D82C)
PSX_ROUTINE_USING(8013D840, area03::emitter_area<Emitters>, 8013D864, 8013D898)
PSX_ROUTINE_USING(8013D8A8, area03::emitter_emit<Emitters>, 8013D92C, 8013D978, 8013D994)
PSX_ROUTINE_USING(8013D9A8, area03::emitter_ring<Emitters>, 8013DA30, 8013DA78, 8013DA98, 8013DAA4, 8013DAB0)
PSX_ROUTINE_USING(8013DAC8, area03::emitter_every<Emitters>, 8013DB24)
