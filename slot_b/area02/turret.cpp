// area02's pop-up turret (slot_b/area02/turret.h) at its own addresses, with the overlay's
// state table, extra model records and rise effect definitions.
#include "guest/area02/shots.h"
#include "guest/area02/turret.h"
#include "slot_b/area02/turret.h"

namespace {
struct Turret {
    static constexpr uint32_t root = turret_root;
    static constexpr uint32_t model_setup = turret_model_setup;
    static constexpr uint32_t home_effects = turret_home_effects;
    static constexpr uint32_t rise_step = turret_rise_step;
    static constexpr uint32_t record2 = turret_record2;
    static constexpr uint32_t hit_test = turret_hit_test;
    static constexpr uint32_t activation = turret_activation;
    static constexpr uint32_t hit_response = turret_hit_response;
    static constexpr uint32_t marker = turret_marker;
    static constexpr uint32_t refire_delay = turret_refire_delay;
    static constexpr uint32_t extra_model_setup = ::extra_model_setup;
    static constexpr uint32_t extra_model_draw = ::extra_model_draw;
    static constexpr uint32_t shot_pool_start = ::shot_pool_start;
    static constexpr uint32_t shot_launch = ::shot_launch;
    static constexpr uint32_t front_sphere = front_sphere_step;
    static constexpr uint32_t burst = burst_step;
    static constexpr uint32_t models = gv_extra_models;
    static constexpr uint32_t state_table = gv_turret_state_table;
    static constexpr uint32_t effect_defs = gv_home_effect_defs;
};
}  // namespace

PSX_ROUTINE_USING(8013FD8C, area02::model_setup<Turret>, 8013FDB4, 8013FDC4, 8013FDD4, 8013FDE4, 8013FDEC)
PSX_ROUTINE_USING(8013FE00, area02::home_effects<Turret>, 8013FE40, 8013FEB0, 8013FECC)
PSX_ROUTINE_USING(8013FEE8, area02::rise_step<Turret>, 8013FF64, 8013FF84, 8013FF90, 8013FFB8, 8013FFEC,
                  8013FFF8, 80140004, 80140018, 80140030, 80140044, 8014008C)
PSX_ROUTINE_USING(801400A4, area02::record2<Turret>, 8014017C)
PSX_ROUTINE_USING(8014018C, area02::hit_test<Turret>, 801401C0, 801401D4, 801401F8)
PSX_ROUTINE_USING(8014020C, area02::activation<Turret>)
PSX_ROUTINE_USING(80140298, area02::hit_response<Turret>, 801402D0, 801402E4, 80140330, 8014033C, 80140390,
                  801403B0, 801403BC, 80140428, 8014046C, 80140480)
PSX_ROUTINE_USING(801404A4, area02::marker<Turret>, 801404DC)
PSX_ROUTINE_USING(801404EC, area02::refire_delay<Turret>, 80140520)
PSX_ROUTINE_USING(801407DC, area02::root<Turret>, 80140884, 80140890, 801408AC, 801408DC, 801408F8, 80140900,
                  80140910, 80140D80, 80140D88, 80140D90, 80140D98)
