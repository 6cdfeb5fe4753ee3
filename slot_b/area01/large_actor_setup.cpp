// The large actor's set-up (0x80140A18), wake test (0x80140EE0), wake point (0x80140530)
// and defeat event (0x80140F5C). The kind's work words (ov_phase, ov_charge_timer,
// ov_hit_flag, ov_effect_point, ov_charged_flag) are shared by every actor of the kind; each
// set-up resets them.
//
// Set-up, 24-byte frame (s0 at sp+16 the actor, ra at sp+20): shadow 250, turn rate 91,
// hit timer 20, radius 200, height 700, parameter 8, second class word 0xC000, parameter 2
// cleared; flags with bits 12 and 25 cleared and 13, 21, 24 set (three read-modify-writes),
// no looping sound; the two attached objects (kind 18, ids 309 and 302); the work words
// (phase, charge and charged flag 0, hit flag 1); res_enter_actor_state; with a non-zero
// spawn parameter the two placement calls; animation 0 at its first frame; the effect-pool
// set-up (a0 as the last call left it); no previous ribbon record. The state stays as the
// resident program placed it.
//
// Wake test, 24-byte frame (s0 at sp+16, ra at sp+20): while the area's status query says
// on and the second says off, a player near the home point (actor_rec.home x, z within
// actor_rec.range) wakes the actor: state 11, a 60-frame timer, the wake point, phase 2.
//
// Wake point (leaf, v0 and v1 only; v0 ends as &ov_effect_point): the low halves of pos.
// Defeat event, 24-byte frame (ra at sp+16): res_post_event (5, 1, 0), its answer returned.
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t work_hi = hi(ov_phase);
static_assert(hi(ov_effect_point) == work_hi && hi(ov_charged_flag) == work_hi);
constexpr uint16_t flags_keep_12_25_hi = 0xFCFF;       // AND 0xFCFFFFFF
constexpr uint16_t flag_24_hi = 0x0100;
constexpr int16_t flag_12_clear = -4097;               // AND 0xFFFFEFFF
constexpr uint16_t flag_21_hi = 0x0020;
constexpr uint16_t flag_13 = 0x2000;
constexpr uint16_t hit_class_word = 0xC000;
}  // namespace

// ---- 0x80140530: the wake point ----
PSX_ROUTINE(80140530)
  BLOCK(0x80140530, 9)
    r.lhu(v1, actor_rec::pos, a0);
    r.lui(v0, work_hi);
    r.sh(v1, lo(ov_effect_point), v0);
    r.lhu(v1, actor_rec::pos + 4, a0);
    r.addiu(v0, v0, lo(ov_effect_point));
    r.sh(v1, 2, v0);
    r.lhu(v1, actor_rec::pos + 8, a0);
    JR(ra, r.sh(v1, 4, v0));
PSX_END

// ---- 0x80140A18: the one-time set-up ----
PSX_ROUTINE(80140A18, 80140AB0, 80140AC4, 80140AF4, 80140B0C, 80140B18, 80140B2C)
  BLOCK(0x80140A18, 38)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, 250);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 91);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 20);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, large_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, large_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 8);
    r.sb(v0, actor_rec::res_param1, s0);
    r.ori(v0, zero, hit_class_word);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, flags_keep_12_25_hi);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, flag_24_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.addiu(v1, zero, flag_12_clear);
    r.and_(v0, v0, v1);
    r.lui(v1, flag_21_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, -1);
    r.sb(v1, actor_rec::sound, s0);                   // no looping sound
    r.ori(v0, v0, flag_13);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a1, large_attach_kind);
    JAL(res_attach_actor_object, r.li(a2, large_attach_id_a));
  BLOCK(0x80140AB0, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.move(a0, s0);
    r.li(a1, large_attach_kind);
    JAL(res_attach_actor_object, r.li(a2, large_attach_id_b));
  BLOCK(0x80140AC4, 12)                               // the kind's work words
    r.sw(v0, actor_rec::attach_b, s0);
    r.lui(v0, work_hi);
    r.sw(zero, lo(ov_phase), v0);
    r.lui(v0, work_hi);
    r.sw(zero, lo(ov_charge_timer), v0);
    r.lui(v0, work_hi);
    r.sw(zero, lo(ov_charged_flag), v0);
    r.li(v1, 1);
    r.lui(v0, work_hi);
    r.sw(v1, lo(ov_hit_flag), v0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x80140AF4, 4)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x80140B18, r.move(a0, s0));
  BLOCK(0x80140B04, 2)
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x80140B0C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x80140B18, 5)                                // animation 0 at its first frame
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, 0, v0);
    JAL(fx_pool_setup, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x80140B2C, 5)
    r.sb(zero, actor_rec::fx_link, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140EE0: the wake test of the resting state ----
PSX_ROUTINE(80140EE0, 80140EF4, 80140F04, 80140F20, 80140F38, 80140F40)
  BLOCK(0x80140EE0, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    JAL(area_status_on, r.move(s0, a0));
  BLOCK(0x80140EF4, 2)
    BEQ(v0, zero, 0x80140F4C, r.nop());
  BLOCK(0x80140EFC, 2)
    JAL(area_status_b, r.nop());
  BLOCK(0x80140F04, 2)
    BNE(v0, zero, 0x80140F4C, r.nop());
  BLOCK(0x80140F0C, 5)
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lh(a2, actor_rec::range, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x80140F20, 2)
    BEQ(v0, zero, 0x80140F4C, r.li(v0, 11));
  BLOCK(0x80140F28, 4)                                // awake: state 11
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 60));
  BLOCK(0x80140F38, 2)
    JAL(large_mark_wake_point, r.move(a0, s0));
  BLOCK(0x80140F40, 3)
    r.li(v0, 2);
    r.lui(at, work_hi);
    r.sw(v0, lo(ov_phase), at);
  BLOCK(0x80140F4C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140F5C: the event at the end of the defeat ----
PSX_ROUTINE(80140F5C, 80140F74)
  BLOCK(0x80140F5C, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(a0, 5);
    r.li(a1, 1);
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x80140F74, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
