// The guardian's defeat and its debris.
//
// 0x8013E674 (a0 = the guardian, once per frame of state 21) is area03's debris step
// (slot_b/area03/debris.h) over area07's pool gv_debris_pool: six fragments of 132 bytes, one
// pool for the whole module with no owner, so every guardian in state 21 steps all six. An
// active fragment moves by its velocity, falls (vel y += 7), and lands once its y is below the
// guardian's home y (active := 0, effect 0x102 at 50 above home y, sound 0x6E for the
// guardian); otherwise it spins and, unless res_test_point_culled rejects it, is drawn into
// the ordering table of main_rec.buf_index with its two trail effects.
//
// 0x8013EADC (a0 = the guardian, from state 5 when its timer is out) ends the dying state: the
// two defeat effects at P = the position's low halves, sound 0x4D, res_spawn_effect_xyz at the
// position, state 21 with res_param2 0 and aux_count 1, a 60-frame actor timer, the six
// fragments launched (0x8013E388), the defeat reported and the new state entered, in that
// order. Frame 40 bytes: P at sp+16, s0 (the defeat effects' definitions) at sp+24, s1 (the
// guardian) +28, ra +32.
#include "slot_b/area03/debris.h"
#include "guest/area07/guardian_fx.h"

using namespace psx;

namespace {
struct Debris {
    static constexpr uint32_t step = area07::debris_step;
    static constexpr uint32_t table = area07::gv_debris_pool;
    static constexpr int16_t count = area07::debris_count;
};

constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t state_defeated = 21;
constexpr int16_t defeated_frames = 60;
constexpr int16_t snd_defeat = 0x4D;
}  // namespace

PSX_ROUTINE_USING(8013E674, area03::debris_step_routine<Debris>, 8013E748, 8013E754, 8013E7E8, 8013E7FC, 8013E808,
                  8013E810, 8013E83C, 8013E848, 8013E850)

PSX_ROUTINE(8013EADC, 8013EB1C, 8013EB28, 8013EB34, 8013EB48, 8013EB68, 8013EB70, 8013EB78, 8013EB80)
  BLOCK(0x8013EADC, 16)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lhu(v0, pos_x, a0);                             // P: the position's low halves
    r.lhu(v1, pos_y, a0);
    r.lhu(a1, pos_z, a0);
    r.lui(s0, hi(area07::defeat_fx));
    r.addiu(s0, s0, lo(area07::defeat_fx));
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a1, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_emit_effect_at, r.move(a1, s0));
  BLOCK(0x8013EB1C, 3)                                // the second definition at the same P
    r.addiu(a0, sp, 16);
    JAL(res_emit_effect_at, r.addiu(a1, s0, area07::defeat_fx_size));
  BLOCK(0x8013EB28, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, snd_defeat));
  BLOCK(0x8013EB34, 5)
    r.lh(a0, pos_x, s1);
    r.lh(a1, pos_y, s1);
    r.lh(a2, pos_z, s1);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x8013EB48, 8)                                // state 21 before its timer is armed
    r.li(v0, state_defeated);
    r.sb(v0, actor_rec::state, s1);
    r.sb(zero, actor_rec::res_param2, s1);
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s1);
    r.move(a0, s1);
    JAL(res_run_actor_timer, r.li(a1, defeated_frames));
  BLOCK(0x8013EB68, 2)
    JAL(area07::debris_launch, r.move(a0, s1));
  BLOCK(0x8013EB70, 2)
    JAL(res_note_actor_defeat, r.move(a0, s1));
  BLOCK(0x8013EB78, 2)
    JAL(res_enter_actor_state, r.move(a0, s1));
  BLOCK(0x8013EB80, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
