// area12's copy of the pop-up turret (slot_b/area02/turret.h): the update routine and its
// set-up and per-frame subroutines, 0x1928 bytes below area02's, with area12's own state
// table and extra model records. Exported by their plain entries; their return points and
// cases are resumed through them.
//
// The turret's other routines (rise, home effects, hit test and response) sit at the same
// distance; the front sphere and the burst are area12's copies at 0x8013EC50 and 0x8013ED48.
// The actor library lies 0x2134 below area02's here (search 0x8013D4C0, launch 0x8013D4FC):
// the model slots follow the orbit viewpoint at 0x8013D37C and 0x8013D41C, and the shot pool
// start at 0x8013DC14 ends where the diving flyer's routines begin (0x8013DC58).
#include "slot_b/area02/turret.h"

namespace {
constexpr uint32_t kind_shift = 0x1928;
struct Turret {
    static constexpr uint32_t root = 0x801407DC - kind_shift;            // 0x8013EEB4
    static constexpr uint32_t model_setup = 0x8013FD8C - kind_shift;     // 0x8013E464
    static constexpr uint32_t rise_step = 0x8013FEE8 - kind_shift;       // 0x8013E5C0
    static constexpr uint32_t record2 = 0x801400A4 - kind_shift;         // 0x8013E77C
    static constexpr uint32_t activation = 0x8014020C - kind_shift;      // 0x8013E8E4
    static constexpr uint32_t hit_response = 0x80140298 - kind_shift;    // 0x8013E970
    static constexpr uint32_t marker = 0x801404A4 - kind_shift;          // 0x8013EB7C
    static constexpr uint32_t refire_delay = 0x801404EC - kind_shift;    // 0x8013EBC4
    static constexpr uint32_t front_sphere = 0x8013EC50;
    static constexpr uint32_t burst = 0x8013ED48;
    static constexpr uint32_t extra_model_setup = 0x8013D37C;
    static constexpr uint32_t extra_model_draw = 0x8013D41C;
    static constexpr uint32_t shot_pool_start = 0x8013DC14;
    static constexpr uint32_t shot_launch = 0x8013D4FC;
    static constexpr uint32_t models = 0x80141788;       // four 112-byte model records
    static constexpr uint32_t state_table = 0x80141370;  // the cases of states 2 to 7
};
static_assert(Turret::root == 0x8013EEB4 && Turret::model_setup == 0x8013E464 && Turret::activation == 0x8013E8E4 &&
              Turret::record2 == 0x8013E77C && Turret::marker == 0x8013EB7C && Turret::refire_delay == 0x8013EBC4);
}  // namespace

PSX_ROUTINE_USING(8013E464, area02::model_setup<Turret>)
PSX_ROUTINE_USING(8013E77C, area02::record2<Turret>)
PSX_ROUTINE_USING(8013E8E4, area02::activation<Turret>)
PSX_ROUTINE_USING(8013EB7C, area02::marker<Turret>)
PSX_ROUTINE_USING(8013EBC4, area02::refire_delay<Turret>)
PSX_ROUTINE_USING(8013EEB4, area02::root<Turret>)
