// The guardian's hit reaction, the last call of its common tail (a0 = the guardian).
//
// It acts when actor_rec.link reports link kind 0xB (a hit), the guardian has hit_timer left
// and is not in state 6 (its recoil jump). The body that hit is looked up by its id (the low
// 12 bits of the link word; the body is used as found, the link names it) and its kind asked:
// kind 2, or res_test_other_in_view (guardian, 180, 0, 0) answering 0, turns the hit aside
// (sound 0x67 and res_spawn_actor_burst_b toward the body: body x - x, y - body y, body z - z,
// each the s16 of the difference of low halves). Otherwise the guardian takes it: timer 0,
// turn rate 0x5B, res_return_actor_idle, res_reset_actor_action and its looping sound
// stopped; then state 20 with animation anim2 from its first frame (anim_prev the same), or,
// when hit_timer has come to 0, state 5 with a 30-frame timer and no suspension; last its
// heading turned at once (rate 0x1000) away from the player (x - player x, z - player z).
// Frame 40 bytes: the turn rate at sp+16, s0 (the guardian) +24, s1 (the body) +28, ra +32.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/area07/player.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
using area07::gv_player_x;
using area07::gv_player_z;
static_assert(hi(gv_player_x) == hi(gv_player_z));
constexpr int16_t link_hit = 0xB;
constexpr int16_t id_mask = 0xFFF;
constexpr int16_t kind_aside = 2;                     // a body of this kind is always turned aside
constexpr int16_t view_cone = 0xB4;
constexpr int16_t state_recoil_jump = 6, state_recoil = 20, state_dying = 5;
constexpr int16_t turn_rate = 0x5B;
constexpr int16_t dying_frames = 0x1E;
constexpr int16_t turn_at_once = 0x1000;
constexpr int16_t aside_sound = 0x67;
}  // namespace

// RD := s16(low half at A - low half at B), from halfwords already loaded into A and B.
#define S16_DIFF(RD, A, B) \
    r.subu(RD, A, B);      \
    r.sll(RD, RD, 16);     \
    r.sra(RD, RD, 16)

PSX_ROUTINE(8013F4B4, 8013F508, 8013F518, 8013F534, 8013F54C, 8013F554, 8013F55C, 8013F5B0, 8013F5F8, 8013F608,
            8013F64C)
  BLOCK(0x8013F4B4, 10)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, link_hit);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013F64C, r.nop());                 // no hit reported
  BLOCK(0x8013F4DC, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F64C, r.nop());
  BLOCK(0x8013F4EC, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_recoil_jump);
    BEQ(v1, v0, 0x8013F64C, r.nop());
  BLOCK(0x8013F4FC, 3)                                // the body that hit
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, id_mask));
  BLOCK(0x8013F508, 4)
    r.lhu(a0, actor_rec::link, s0);
    r.move(s1, v0);
    JAL(res_get_body_kind, r.andi(a0, a0, id_mask));
  BLOCK(0x8013F518, 3)
    r.li(v1, kind_aside);
    BEQ(v0, v1, 0x8013F600, r.move(a0, s0));
  BLOCK(0x8013F524, 4)
    r.li(a1, view_cone);
    r.move(a2, zero);
    JAL(res_test_other_in_view, r.move(a3, zero));
  BLOCK(0x8013F534, 2)
    BEQ(v0, zero, 0x8013F600, r.li(v0, turn_rate));
  BLOCK(0x8013F53C, 4)                                // the guardian takes the hit
    r.sb(zero, actor_rec::timer, s0);
    r.sh(v0, actor_rec::turn_rate, s0);
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(0x8013F54C, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013F554, 2)
    JAL(area07::loop_sound_stop, r.move(a0, s0));
  BLOCK(0x8013F55C, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F5A0, r.li(v1, state_dying));
  BLOCK(0x8013F56C, 13)                               // recoil: anim2 from its first frame
    r.li(v0, state_recoil);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::state, s0);
    r.lbu(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lbu(a0, actor_rec::anim, s0);
    r.sb(a0, actor_rec::anim_prev, s0);
    r.sll(a0, a0, 2);
    r.addu(a0, a0, v1);
    r.lhu(v0, anim_entry::first, a0);
    r.nop();
    J(0x8013F5B4, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013F5A0, 4)                                // no hit_timer left: dying
    r.sb(v1, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, dying_frames));
  BLOCK(0x8013F5B0, 1)
    r.sb(zero, actor_rec::suspend, s0);
  BLOCK(0x8013F5B4, 17)                               // turn away from the player
    r.lhu(v1, pos_x, s0);
    r.lui(v0, hi(gv_player_x));
    r.lhu(a1, lo(gv_player_x), v0);
    r.lhu(a2, pos_z, s0);
    r.lhu(v0, lo(gv_player_z), v0);
    r.nop();
    S16_DIFF(a1, v1, a1);
    S16_DIFF(a2, a2, v0);
    r.li(v0, turn_at_once);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013F5F8, 2)
    J(0x8013F64C, r.nop());
  BLOCK(0x8013F600, 2)                                // turned aside
    JAL(res_play_sound, r.li(a0, aside_sound));
  BLOCK(0x8013F608, 17)
    r.lhu(v0, body_rec::pos, s1);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, pos_y, s0);
    S16_DIFF(a1, v0, v1);
    r.lhu(v0, body_rec::pos + 4, s1);
    r.lhu(v1, pos_z, s0);
    S16_DIFF(a2, a2, v0);
    r.lhu(v0, body_rec::pos + 8, s1);
    S16_DIFF(a3, v0, v1);
    JAL(res_spawn_actor_burst_b, r.move(a0, s0));
  BLOCK(0x8013F64C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef S16_DIFF
