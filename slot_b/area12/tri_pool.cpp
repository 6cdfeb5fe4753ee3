// area12's copy of area02's triangle particle pool (slot_b/area02/tri_pool.h), 0x2410 bytes
// below area02's, with its own pool of 64 records at 0x80141948.
#include "slot_b/area02/tri_pool.h"

namespace {
struct TriPool {
    static constexpr uint32_t spawn = 0x8013FC70;
    static constexpr uint32_t pass = 0x8013FDF0;
    static constexpr uint32_t burst = 0x8014022C;
    static constexpr uint32_t pool = 0x80141948;
};
}  // namespace

PSX_ROUTINE_USING(8013FC70, area02::tri_spawn<TriPool>)
PSX_ROUTINE_USING(8013FDF0, area02::tri_pass<TriPool>, 80140050, 80140078, 80140080, 80140088)
PSX_ROUTINE_USING(8014022C, area02::tri_burst<TriPool>, 80140250, 80140270, 80140288)
