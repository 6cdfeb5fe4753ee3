// setpiece4 carries area03's bouncing particle pool (slot_b/area03/particle_pool.h) 0x3D60
// higher, without the routine that frees all records: the spawn, the frame step (entered
// once a frame by the resident program) and the burst, its pool at 0x80141880.
#include "slot_b/area03/particle_pool.h"

namespace {
struct BouncePool {
    static constexpr uint32_t spawn = 0x80140D88;
    static constexpr uint32_t pass = 0x80140F78;
    static constexpr uint32_t burst = 0x80141418;
    static constexpr uint32_t pool = 0x80141880;
};
}  // namespace

PSX_ROUTINE_USING(80140D88, area03::bounce_spawn<BouncePool>, 80140DC8)
PSX_ROUTINE_USING(80140F78, area03::bounce_pass<BouncePool>, 801411AC, 801411DC, 80141238, 80141260, 80141268,
                  80141270)
PSX_ROUTINE_USING(80141418, area03::bounce_burst<BouncePool>, 80141448, 80141464, 80141470, 80141484)
