// area06's shooter and its shot pool (slot_b/area06/shooter.h): the update routine with its eight
// state handlers, the kind's set-up, the shot set-up, launch and launcher, the per-frame shot
// routine and its floor test, over the overlay's state table, eight shot records and shot model.
#include "guest/area06/shooter.h"
#include "slot_b/area06/shooter.h"

namespace {
struct Shooter {
    static constexpr uint32_t shot_setup = 0x8013E0E0;
    static constexpr uint32_t launcher = 0x8013E164;
    static constexpr uint32_t floor_test = 0x8013E2A4;
    static constexpr uint32_t shot_frame = 0x8013E360;
    static constexpr uint32_t launch = 0x8013E674;
    static constexpr uint32_t setup = 0x8013E698;
    static constexpr uint32_t update = 0x8013E778;
    static constexpr uint32_t model_setup = 0x8013DF78;
    static constexpr uint32_t find_free = 0x8013E128;
    static constexpr uint32_t trail_fx = 0x8013E2E0;
    static constexpr uint32_t end_fx = 0x8013E320;
    static constexpr uint32_t model_draw = 0x8013E018;
    static constexpr uint32_t effect = 0x8013E528;
    static constexpr uint32_t flinch = 0x8013E554;
    static constexpr uint32_t wake = 0x8013E5E4;
    static constexpr uint32_t state_table = area06::gv_shooter_state_table;
    static constexpr uint32_t shots = area06::gv_shot_pool;
    static constexpr uint32_t shot_model = area06::gv_shot_model;
};
using namespace area06;
static_assert(Shooter::shot_setup == shot_setup && Shooter::launcher == shot_launcher &&
              Shooter::floor_test == shot_floor_test && Shooter::shot_frame == shot_frame &&
              Shooter::launch == shot_launch && Shooter::setup == shooter_setup &&
              Shooter::update == shooter_update && Shooter::model_setup == model_slot_setup &&
              Shooter::find_free == shot_find_free && Shooter::trail_fx == shot_trail &&
              Shooter::end_fx == shot_end && Shooter::model_draw == model_draw_scaled &&
              Shooter::effect == actor_effect && Shooter::flinch == contact_reaction &&
              Shooter::wake == face_player && Shooter::state_table == gv_shooter_state_table &&
              Shooter::shots == gv_shot_pool && Shooter::shot_model == gv_shot_model);
}  // namespace

PSX_ROUTINE_USING(8013E0E0, area06::shooting_shot_setup<Shooter>, 8013E0F8)
PSX_ROUTINE_USING(8013E164, area06::shooting_launcher<Shooter>, 8013E190, 8013E1BC, 8013E1C8, 8013E284)
PSX_ROUTINE_USING(8013E2A4, area06::shooting_floor_test<Shooter>, 8013E2C8)
PSX_ROUTINE_USING(8013E360, area06::shooting_shots<Shooter>, 8013E3DC, 8013E418, 8013E424, 8013E458, 8013E464, 8013E4B8,
                  8013E4C4, 8013E4F0)
PSX_ROUTINE_USING(8013E674, area06::shooting_launch<Shooter>, 8013E688)
PSX_ROUTINE_USING(8013E698, area06::shooting_setup<Shooter>, 8013E758, 8013E760, 8013E768)
// The update routine's body holds "all blocks from 0x8013E7A8 on".
PSX_BODY_FROM(8013E778, 0x8013E7A8)
PSX_ROUTINE_USING(8013E778, area06::shooting_update<Shooter>, 8013E7A8, 8013E7C4, 8013E808, 8013E83C, 8013E860,
                  8013E868, 8013E874, 8013E884, 8013E88C, 8013E894, 8013E8E0, 8013E8F4, 8013E920, 8013E938, 8013E99C,
                  8013E9A4, 8013E9E8, 8013E9F0, 8013EA34, 8013EA3C, 8013EA60, 8013EA78, 8013EACC, 8013EAD4, 8013EAE8,
                  8013EB00, 8013EB10, 8013EB6C, 8013EB94, 8013EBBC, 8013EBD8, 8013EC0C, 8013EC34, 8013EC40, 8013EC48,
                  8013EC50)
