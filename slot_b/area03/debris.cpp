// area03's defeat of a drop-in actor: the defeat start (0x8013F850), with the landing burst,
// the debris burst and the debris step of slot_b/area03/debris.h over the overlay's one
// fragment table gv_debris.
//
// Defeat start (a0 = actor, from the stricken state once its timer has run out): state 13,
// stored in the delay slot of the burst's call so that the burst already sees it; the debris
// burst; res_run_actor_timer (actor, 60) arms the breaking state's time; res_param2 := 0 and
// res_enter_actor_state; res_note_actor_defeat; sound 77; res_spawn_effect_xyz at the actor
// (the low halves of its position, sign-extended), whose v0 is handed back.
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
#include "slot_b/area03/debris.h"

namespace {
using namespace psx;

struct Debris {
    static constexpr uint32_t landing = area03::landing_burst;
    static constexpr uint32_t burst = area03::debris_burst;
    static constexpr uint32_t step = area03::debris_step;
    static constexpr uint32_t table = area03::gv_debris;
    static constexpr int16_t count = area03::debris_count;
    static constexpr int16_t first_model = area03::debris_first_model;
    static constexpr int16_t in_flight = 1;
    static constexpr uint32_t landing_fx = area03::gv_landing_fx;
};

constexpr int16_t state_breaking = 13;
constexpr int16_t breaking_frames = 60;
constexpr int16_t snd_defeat = 77;
}  // namespace

PSX_ROUTINE_USING(8013E990, area03::debris_landing_routine<Debris>, 8013E9D0)
PSX_ROUTINE_USING(8013E9E0, area03::debris_burst_routine<Debris>, 8013EA40, 8013EA4C)
PSX_ROUTINE_USING(8013ECCC, area03::debris_step_routine<Debris>, 8013EDA0, 8013EDAC, 8013EE40, 8013EE54, 8013EE60, 8013EE68,
                  8013EE94, 8013EEA0, 8013EEA8)

PSX_ROUTINE(8013F850, 8013F86C, 8013F878, 8013F884, 8013F88C, 8013F898, 8013F8AC)
  BLOCK(0x8013F850, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, state_breaking);
    JAL(area03::debris_burst, r.sb(v0, actor_rec::state, a0));
  BLOCK(0x8013F86C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, breaking_frames));
  BLOCK(0x8013F878, 3)
    r.sb(zero, actor_rec::res_param2, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013F884, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013F88C, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, snd_defeat));
  BLOCK(0x8013F898, 5)
    r.lh(a0, actor_rec::pos, s0);
    r.lh(a1, actor_rec::pos + 4, s0);
    r.lh(a2, actor_rec::pos + 8, s0);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x8013F8AC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
