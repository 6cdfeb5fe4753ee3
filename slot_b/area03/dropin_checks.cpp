// The drop-in actor's checks around its state machine, its removal and its animation start.
//
// Check (0x8013F8BC, a0 = the actor; v0 1 = end the frame, else 0), three branches in turn:
//   suspended (actor_rec.suspend non-zero): the loop sound stopped (0x8013F1B0); anim_prev :=
//     9 with hit_timer 0, else 5 with the player within 1000 of pos x, z (the selectors of
//     animation 5 written), else 8; more than 0x600 below home y: the removal; answers 1
//   hit (flags bit 20, cleared): hit_timer 0: state 12, animation 9, a 30-frame timer,
//     work_dd 0; else the player within 1000: state 10, animation 5, loop sound 0x65; else
//     state 9, animation 8, work_dd 0; answers 0
//   contact: work_dd set, link kind 0xB, the linked body's class word not 0x0Dxx and its kind
//     not 2: anim_prev := anim, the resting animation anim2 started, res_return_actor_idle
//     and res_reset_actor_action; answers 1; else 0
// The body res_find_body returns is used without a test. Frame 32 bytes: s0 (the body) at
// sp+16, s1 (the actor) at sp+20, ra at sp+24.
//
// Removal (0x8013F800, a0 = the actor): gv_awake_count - 1; at 0 event (15, 30, 0) is posted;
// res_remove_actor(actor, 1). A removal that finds the count at 0 (every awake instance
// already gone: an instance that never woke falling out while suspended) leaves it at 0 and
// posts nothing, where the guest wrapped the count to 0xFFFFFFFF and no later removal could
// post the event again. Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//
// Animation start (0x8013F1F4, a0 = the actor, a1 = n; a leaf): anim := n, anim_frame := the
// first frame of entry n; for n = 8, 5 or 9 the selectors of both attach points (second
// select_a, first select_a, first select_b, second select_b):
//   8: 17, 17, 229, 0xFFFF     5: 16, 16, 203, 197     9: 7, 7, 93, 94
#include "psx_routine.h"
#include "guest/area03/dropin.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t sel_a = attach_point_rec::select_a, sel_b = attach_point_rec::select_b;

constexpr uint32_t loop_sound_start = 0x8013F170;
constexpr uint32_t loop_sound_stop = 0x8013F1B0;

constexpr int16_t near_range = 1000;
constexpr int16_t fall_out = 0x600;
constexpr uint16_t hit_bit_hi = 0x0010;       // flags bit 20
constexpr uint16_t keep_hit_hi = 0xFFEF;      // flags & 0xFFEFFFFF
constexpr int16_t stricken_frames = 30;
constexpr int16_t near_sound = 0x65;
constexpr int16_t contact_kind = 0xB;
constexpr uint16_t class_high = 0xFF00;
constexpr int16_t class_excluded = 0xD00;
constexpr int16_t kind_excluded = 2;
constexpr int16_t removal_event = 15, removal_value = 30;

constexpr uint32_t ret_0 = 0x8013FABC;
constexpr uint32_t ret_tail = 0x8013FAC0;

// The removal's count (v0, just loaded) is 0: nothing to take away.
PSX_INLINE bool nobody_awake(Cpu& r) { return r.get(v0) == 0; }
}  // namespace

// ---- the animation start ----

PSX_ROUTINE(8013F1F4)
  BLOCK(0x8013F1F4, 11)
    r.lw(v0, actor_rec::anim_table, a0);
    r.andi(v1, a1, 0xFF);
    r.sb(a1, actor_rec::anim, a0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.lhu(v0, anim_entry::first, v1);
    r.lw(a2, actor_rec::attach, a0);                  // first point
    r.lw(a3, actor_rec::attach_b, a0);                // second point
    r.li(v1, dropin_anim::far_attack);
    BEQ(a1, v1, 0x8013F278, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013F220, 3)
    r.slti(v0, a1, 9);
    BEQ(v0, zero, 0x8013F250, r.li(v0, dropin_anim::near_a));
  BLOCK(0x8013F22C, 2)
    BNE(a1, v0, 0x8013F294, r.li(v0, 16));
  BLOCK(0x8013F234, 7)                                // 5
    r.sh(v0, sel_a, a3);
    r.sh(v0, sel_a, a2);
    r.li(v0, 0xCB);
    r.sh(v0, sel_b, a2);
    r.li(v0, 0xC5);
    J(0x8013F294, r.sh(v0, sel_b, a3));
  BLOCK(0x8013F250, 3)
    r.li(v0, dropin_anim::windup);
    BNE(a1, v0, 0x8013F294, r.li(v0, 7));
  BLOCK(0x8013F25C, 7)                                // 9
    r.sh(v0, sel_a, a3);
    r.sh(v0, sel_a, a2);
    r.li(v0, 0x5D);
    r.sh(v0, sel_b, a2);
    r.li(v0, 0x5E);
    J(0x8013F294, r.sh(v0, sel_b, a3));
  BLOCK(0x8013F278, 7)                                // 8
    r.li(v0, 17);
    r.sh(v0, sel_a, a3);
    r.sh(v0, sel_a, a2);
    r.li(v0, 0xE5);
    r.sh(v0, sel_b, a2);
    r.li(v0, -1);
    r.sh(v0, sel_b, a3);
  BLOCK(0x8013F294, 2)
    JR(ra, r.nop());
PSX_END

// ---- the removal ----

PSX_ROUTINE(8013F800, 8013F834, 8013F840)
  BLOCK(0x8013F800, 11)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lui(v1, hi(gv_awake_count));
    r.lw(v0, lo(gv_awake_count), v1);
    if (nobody_awake(r)) GOTO_BLOCK(0x8013F834);
    r.li(a1, removal_value);
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(gv_awake_count), v1);
    BNE(v0, zero, 0x8013F834, r.li(a0, removal_event));
  BLOCK(0x8013F82C, 2)                                // the last one: the event
    JAL(res_post_event, r.move(a2, zero));
  BLOCK(0x8013F834, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013F840, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the check ----

PSX_ROUTINE(8013F8BC, 8013F8E8, 8013F908, 8013F964, 8013F9A8, 8013F9C0, 8013F9CC, 8013F9E8, 8013FA18,
            8013FA50, 8013FA60, 8013FAAC, 8013FAB4)
  BLOCK(0x8013F8BC, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lbu(v0, actor_rec::suspend, s1);
    r.nop();
    BEQ(v0, zero, 0x8013F96C, r.nop());
  BLOCK(0x8013F8E0, 2)                                // suspended
    JAL(loop_sound_stop, r.move(a0, s1));
  BLOCK(0x8013F8E8, 4)
    r.lbu(v0, actor_rec::hit_timer, s1);
    r.nop();
    BEQ(v0, zero, 0x8013F938, r.li(v1, dropin_anim::windup));
  BLOCK(0x8013F8F8, 4)
    r.lw(a0, pos_x, s1);
    r.lw(a1, pos_z, s1);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(0x8013F908, 2)
    BEQ(v0, zero, 0x8013F938, r.li(v1, dropin_anim::far_attack));
  BLOCK(0x8013F910, 10)                               // near: animation 5's selectors
    r.lw(a0, actor_rec::attach, s1);
    r.lw(v0, actor_rec::attach_b, s1);
    r.li(a1, 16);
    r.sh(a1, sel_a, v0);
    r.sh(a1, sel_a, a0);
    r.li(a1, 0xCB);
    r.sh(a1, sel_b, a0);
    r.li(a1, 0xC5);
    r.sh(a1, sel_b, v0);
    r.li(v1, dropin_anim::near_a);
  BLOCK(0x8013F938, 9)
    r.sb(v1, actor_rec::anim_prev, s1);
    r.lh(v0, home_y, s1);
    r.nop();
    r.addiu(v0, v0, fall_out);
    r.lw(v1, pos_y, s1);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013F964, r.nop());
  BLOCK(0x8013F95C, 2)                                // fallen out: removed
    JAL(dropin_remove, r.move(a0, s1));
  BLOCK(0x8013F964, 2)
    J(ret_tail, r.li(v0, 1));
  BLOCK(0x8013F96C, 5)                                // a hit?
    r.lw(v0, actor_rec::flags, s1);
    r.lui(v1, hit_bit_hi);
    r.and_(v1, v0, v1);
    BEQ(v1, zero, 0x8013FA24, r.lui(v1, keep_hit_hi));
  BLOCK(0x8013F980, 7)
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.lbu(v0, actor_rec::hit_timer, s1);
    r.nop();
    BEQ(v0, zero, 0x8013F9F0, r.lw(a0, pos_x, s1));
  BLOCK(0x8013F99C, 3)
    r.lw(a1, pos_z, s1);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(0x8013F9A8, 2)
    BEQ(v0, zero, 0x8013F9D4, r.li(v0, 10));
  BLOCK(0x8013F9B0, 4)                                // near: state 10
    r.sb(v0, actor_rec::state, s1);
    r.move(a0, s1);
    JAL(dropin_anim_start, r.li(a1, dropin_anim::near_a));
  BLOCK(0x8013F9C0, 3)
    r.move(a0, s1);
    JAL(loop_sound_start, r.li(a1, near_sound));
  BLOCK(0x8013F9CC, 2)
    J(ret_0, r.nop());
  BLOCK(0x8013F9D4, 5)                                // far: state 9
    r.li(v0, 9);
    r.sb(v0, actor_rec::state, s1);
    r.move(a0, s1);
    JAL(dropin_anim_start, r.li(a1, dropin_anim::far_attack));
  BLOCK(0x8013F9E8, 2)
    J(0x8013FA18, r.nop());
  BLOCK(0x8013F9F0, 10)                               // no strength left: state 12
    r.li(v0, 12);
    r.sb(v0, actor_rec::state, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.li(v0, dropin_anim::windup);
    r.sb(v0, actor_rec::anim, s1);
    r.lhu(v0, dropin_anim::windup * anim_entry::size + anim_entry::first, v1);
    r.move(a0, s1);
    r.sh(v0, actor_rec::anim_frame, s1);
    JAL(res_run_actor_timer, r.li(a1, stricken_frames));
  BLOCK(0x8013FA18, 3)
    r.sb(zero, actor_rec::work_dd, s1);
    J(ret_0, r.move(v0, zero));
  BLOCK(0x8013FA24, 4)                                // contact with a body
    r.lbu(v0, actor_rec::work_dd, s1);
    r.nop();
    BEQ(v0, zero, ret_0, r.nop());
  BLOCK(0x8013FA34, 5)
    r.lw(v0, actor_rec::link, s1);
    r.li(v1, contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, ret_0, r.lhu(a0, actor_rec::link, s1));
  BLOCK(0x8013FA48, 2)
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013FA50, 4)
    r.move(s0, v0);
    r.lhu(a0, actor_rec::link, s1);
    JAL(res_get_body_kind, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013FA60, 6)
    r.lh(v1, body_rec::class_a, s0);
    r.nop();
    r.andi(v1, v1, class_high);
    r.li(a0, class_excluded);
    BEQ(v1, a0, ret_0, r.li(v1, kind_excluded));
  BLOCK(0x8013FA78, 2)
    BEQ(v0, v1, ret_0, r.nop());
  BLOCK(0x8013FA80, 11)                               // the resting animation
    r.lbu(v0, actor_rec::anim, s1);
    r.lbu(v1, actor_rec::anim2, s1);
    r.sb(v0, actor_rec::anim_prev, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.sb(v1, actor_rec::anim, s1);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.lhu(v0, anim_entry::first, v1);
    r.move(a0, s1);
    JAL(res_return_actor_idle, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013FAAC, 2)
    JAL(res_reset_actor_action, r.move(a0, s1));
  BLOCK(0x8013FAB4, 2)
    J(ret_tail, r.li(v0, 1));
  BLOCK(0x8013FABC, 1)
    r.move(v0, zero);
  BLOCK(0x8013FAC0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
