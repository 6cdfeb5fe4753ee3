// area02's triangle particle pool (slot_b/area02/tri_pool.h) at its own addresses: the pool
// gv_tri_particles, the spawn, the burst at a point and the per-frame pass.
#include "slot_b/area02/tri_pool.h"

namespace {
struct TriPool {
    static constexpr uint32_t spawn = 0x80142080;
    static constexpr uint32_t pass = 0x80142200;
    static constexpr uint32_t burst = 0x8014263C;
    static constexpr uint32_t pool = gv_tri_particles;
};
}  // namespace

PSX_ROUTINE_USING(80142080, area02::tri_spawn<TriPool>)
PSX_ROUTINE_USING(80142200, area02::tri_pass<TriPool>, 80142460, 80142488, 80142490, 80142498)
PSX_ROUTINE_USING(8014263C, area02::tri_burst<TriPool>, 80142660, 80142680, 80142698)
