// area12's copy of the pop-up turret (slot_b/area02/turret.h), 0x1928 bytes below area02's,
// with area12's own state table and extra model records: the update routine, its set-up and
// per-frame subroutines, the rise, the hit test and the hit response, each with the entries
// at its calls' return addresses; the state cases are resumed through the update routine.
//
// The home-point effects (0x8013E4D8) stay guest code: the overlay data that area12's copy
// reads its effect definitions from is not placed, so the rise calls the routine by its
// guest address and the host runs it. The front sphere and the burst are area12's copies
// at 0x8013EC50 and 0x8013ED48. The actor library lies 0x2134 below area02's here (model
// slots 0x8013D37C and 0x8013D41C after the orbit view, launch 0x8013D4FC, shot pool start
// 0x8013DC14, which ends where the diving flyer's routines begin at 0x8013DC58). The update
// routine ends at 0x8013F484, where area12's own actor kind begins.
#include "slot_b/area02/turret.h"

namespace {
constexpr uint32_t kind_shift = 0x1928;
struct Turret {
    static constexpr uint32_t root = 0x801407DC - kind_shift;            // 0x8013EEB4
    static constexpr uint32_t model_setup = 0x8013FD8C - kind_shift;     // 0x8013E464
    static constexpr uint32_t home_effects = 0x8013FE00 - kind_shift;    // 0x8013E4D8, guest code
    static constexpr uint32_t rise_step = 0x8013FEE8 - kind_shift;       // 0x8013E5C0
    static constexpr uint32_t record2 = 0x801400A4 - kind_shift;         // 0x8013E77C
    static constexpr uint32_t hit_test = 0x8014018C - kind_shift;        // 0x8013E864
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
static_assert(Turret::root == 0x8013EEB4 && Turret::model_setup == 0x8013E464 && Turret::home_effects == 0x8013E4D8 &&
              Turret::rise_step == 0x8013E5C0 && Turret::record2 == 0x8013E77C && Turret::hit_test == 0x8013E864 &&
              Turret::activation == 0x8013E8E4 && Turret::hit_response == 0x8013E970 &&
              Turret::marker == 0x8013EB7C && Turret::refire_delay == 0x8013EBC4);
}  // namespace

PSX_ROUTINE_USING(8013E464, area02::model_setup<Turret>, 8013E48C, 8013E49C, 8013E4AC, 8013E4BC, 8013E4C4)
PSX_ROUTINE_USING(8013E5C0, area02::rise_step<Turret>, 8013E63C, 8013E65C, 8013E668, 8013E690, 8013E6C4,
                  8013E6D0, 8013E6DC, 8013E6F0, 8013E708, 8013E71C, 8013E764)
PSX_ROUTINE_USING(8013E77C, area02::record2<Turret>, 8013E854)
PSX_ROUTINE_USING(8013E864, area02::hit_test<Turret>, 8013E898, 8013E8AC, 8013E8D0)
PSX_ROUTINE_USING(8013E8E4, area02::activation<Turret>)
PSX_ROUTINE_USING(8013E970, area02::hit_response<Turret>, 8013E9A8, 8013E9BC, 8013EA08, 8013EA14, 8013EA68,
                  8013EA88, 8013EA94, 8013EB00, 8013EB44, 8013EB58)
PSX_ROUTINE_USING(8013EB7C, area02::marker<Turret>, 8013EBB4)
PSX_ROUTINE_USING(8013EBC4, area02::refire_delay<Turret>, 8013EBF8)
PSX_ROUTINE_USING(8013EEB4, area02::root<Turret>, 8013EF5C, 8013EF68, 8013EF84, 8013EFB4, 8013EFD0, 8013EFD8,
                  8013EFE8, 8013F458, 8013F460, 8013F468, 8013F470)
