// The drop-in actor: its update routine with the state machine, its set-up and its contact
// sphere.
//
// Update (0x8013FD38, a0 = the actor), once per frame: while flags bit 3 is clear the set-up
// (0x8013FBDC), then bit 3; res_actor_begin_frame(actor, radius); the damage effects
// (0x8013F718); the suspend, hit and contact check (0x8013F8BC), whose non-zero answer ends
// the frame at once; res_step_actor_anim; state - 1 (unsigned) below 13 indexes
// ov_dropin_state_table, whose word is the case to run (any other word is left to the host
// at that pc); the contact sphere (0x8013FB24) at the end of every frame. The cases, in the
// table's order:
//    1 0x8013FE5C  waiting above home: player within 0x800 of home x, z and -200 < home y -
//                  player y < 200: gv_awake_count + 1, state 2
//    2 0x8013FEC8  waiting for the others: gv_awake_count = gv_spawn_count: state 3,
//                  animation 12, res_param2 12, vel y 0, res_apply_actor_param
//    3 0x8013FF18  dropping: a second animation step, vel y + 7, the step bounded by first
//                  frame + 40; landed: state 5, sounds 0x4B and 0x8D, the landing effect
//    4 0x8013FFB4  idle: the attack choice (0x8013F318)
//    5 0x8013FF8C  landing: a second animation step; ended: state 4, animation 0
//    6 0x80140014  wind-up: ended: state 7, animation 10
//    7 0x80140058  main attack: particles between the attach points with sides 0 and 4;
//                  ended: the close-range break (0x8013FAD4), else state 8 and a 20-frame
//                  timer
//    8 0x801400C8  pause: the step bounded by the first frame, the close-range break, else
//                  the timer; run out: state 11, animation 11
//    9 0x8014011C  far attack: its volley; frame >= last - 1 (signed): work_dd 1, state 11,
//                  animation 0
//   10 0x8014016C  near reaction: the stream; ended with animation 5: animation 6; ended
//                  otherwise: state 11, animation 7, the loop sound stopped (0x8013F1B0)
//   11 0x8013FFC4  recovery: ended: the attack choice; none: state 4, animation 0 (the
//                  exit states 5 and 11 share, fed the not-ended flag or the choice)
//   12 0x8013FDD8  stricken: frames first .. first + 3 repeat, the emitter 0x8013DAC8, the
//                  timer; run out: the defeat start (0x8013F850)
//   13 0x8013FE30  breaking apart: the debris step (0x8013ECCC), the timer; run out: the
//                  removal (0x8013F800)
// An animation has ended when anim_frame is not below the last frame of entry anim
// (unsigned); starting animation n is anim := n, anim_frame := the entry's first frame.
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//
// Set-up (0x8013FBDC): shadow 300, turn rate 0x5B, radius 230, height 400, anim2 4,
// res_param1 7, res_param3 6, no looping sound; flags bits 24, 21 and 13 set, 25 and 12
// cleared; res_param2 0, work_dd 1, hit_timer 20; the attach points of slot gv_spawn_count
// with selectors 7 / 0x5D and 7 / 0x5E; the shot pool reset (0x8013EEDC); state 1, work_de
// and timer 0, pos y 3000 higher; res_enter_actor_state; gv_awake_count 0 and gv_spawn_count
// + 1. Frame 32 bytes: s0 (the actor), s1 (0x800E77A0), s2 (1), ra at sp+16..sp+28.
//
// The slot table holds two slots. The guest indexes it with gv_spawn_count unbounded, so a
// third set-up wrote its selectors into the debris records behind the table; here a count of
// 2 or more takes the second slot.
//
// Contact sphere (0x8013FB24): none while res_param2 is 0 or in states 12 and 13; work_de
// counts a pause down; else res_actor_sphere_contact(actor, 1) = 6 starts a 10-frame pause,
// any other answer makes a new sphere of radius 280 at (pos x, pos y - 200, pos z) with
// class words 0 and 0x100, kept in sphere2. Frame 40 bytes: the stack arguments at
// sp+16..sp+24, s0 (the actor) at sp+32, ra at sp+36.
#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "guest/area03/dropin.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/state_dispatch.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t spawn_base = gv_spawn_count - 1;   // s1 in the set-up: the count is byte +1
constexpr int16_t spawn_at = static_cast<int16_t>(gv_spawn_count - spawn_base);

// routines of the kind's other parts
constexpr uint32_t damage_effects = 0x8013F718;
constexpr uint32_t stricken_emitter = 0x8013DAC8;
constexpr uint32_t defeat_start = 0x8013F850;
constexpr uint32_t debris_step = 0x8013ECCC;
constexpr uint32_t landing_effect = 0x8013E990;
constexpr uint32_t attack_particles = 0x8013F390;
constexpr uint32_t far_volley = 0x8013F4C8;
constexpr uint32_t near_stream = 0x8013F630;
constexpr uint32_t loop_sound_stop = 0x8013F1B0;
constexpr uint32_t shot_pool_reset = 0x8013EEDC;

// the cases
constexpr uint32_t c_waiting = 0x8013FE5C;    // state 1
constexpr uint32_t c_others = 0x8013FEC8;     // 2
constexpr uint32_t c_dropping = 0x8013FF18;   // 3
constexpr uint32_t c_idle = 0x8013FFB4;       // 4
constexpr uint32_t c_landing = 0x8013FF8C;    // 5
constexpr uint32_t c_windup = 0x80140014;     // 6
constexpr uint32_t c_attack = 0x80140058;     // 7
constexpr uint32_t c_pause = 0x801400C8;      // 8
constexpr uint32_t c_far = 0x8014011C;        // 9
constexpr uint32_t c_near = 0x8014016C;       // 10
constexpr uint32_t c_recovery = 0x8013FFC4;   // 11
constexpr uint32_t c_stricken = 0x8013FDD8;   // 12
constexpr uint32_t c_breaking = 0x8013FE30;   // 13
constexpr uint32_t idle_exit = 0x8013FFF4;    // v0 zero: state 4, animation 0
constexpr uint32_t frame_end = 0x801401DC;    // the contact sphere, then the return
constexpr uint32_t frame_return = 0x801401E4;

constexpr int16_t entry_first(uint32_t anim) { return static_cast<int16_t>(anim * anim_entry::size + anim_entry::first); }
constexpr int16_t last_at = anim_entry::last;

constexpr int16_t setup_done = 8;
constexpr uint16_t flags_keep_hi = 0xFCFF;    // flags & 0xFCFFFFFF ...
constexpr uint16_t flags_set_hi = 0x0120;     // ... | 0x01000000 | 0x00200000
constexpr int16_t keep_bit12 = -0x1001;       // 0xFFFFEFFF
constexpr uint16_t bit13 = 0x2000;
constexpr int16_t lift = 3000;
constexpr int16_t wake_range = 0x800, wake_height = 200;
constexpr int16_t gravity = 7, drop_frames = 40;
constexpr int16_t land_sound_a = 0x4B, land_sound_b = 0x8D;
constexpr int16_t pause_frames = 20;
constexpr int16_t sphere_radius = 0x118, sphere_lift = 200, sphere_class_b = 0x100;
constexpr int16_t contact_touch = 6, contact_pause = 10;

// The set-up's slot index (v0, just read from gv_spawn_count) kept inside the table.
PSX_INLINE void slot_in_table(Cpu& r) {
    if (r.get(v0) >= attach_slot_count) r.set(v0, attach_slot_count - 1);
}
}  // namespace

// ---- the contact sphere ----

PSX_ROUTINE(8013FB24, 8013FB80, 8013FBC8)
  BLOCK(0x8013FB24, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::res_param2, s0);
    r.nop();
    BEQ(v0, zero, 0x8013FBCC, r.nop());               // no sphere before the drop
  BLOCK(0x8013FB44, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 12);
    BEQ(v1, v0, 0x8013FBCC, r.li(v0, 13));
  BLOCK(0x8013FB54, 2)
    BEQ(v1, v0, 0x8013FBCC, r.nop());
  BLOCK(0x8013FB5C, 4)
    r.lbu(v0, actor_rec::work_de, s0);
    r.nop();
    BEQ(v0, zero, 0x8013FB74, r.addiu(v0, v0, -1));
  BLOCK(0x8013FB6C, 2)                                // pause: one frame less
    J(0x8013FBCC, r.sb(v0, actor_rec::work_de, s0));
  BLOCK(0x8013FB74, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.li(a1, 1));
  BLOCK(0x8013FB80, 3)
    r.li(v1, contact_touch);
    BNE(v0, v1, 0x8013FB94, r.li(v0, contact_pause));
  BLOCK(0x8013FB8C, 2)                                // touched: pause
    J(0x8013FBCC, r.sb(v0, actor_rec::work_de, s0));
  BLOCK(0x8013FB94, 13)                               // a new sphere
    r.lh(a2, pos_x, s0);
    r.lhu(v0, pos_y, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, -sphere_lift);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 16, sp);
    r.sw(zero, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013FBC8, 1)
    r.sw(v0, actor_rec::sphere2, s0);
  BLOCK(0x8013FBCC, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the set-up ----

PSX_ROUTINE(8013FBDC, 8013FCEC, 8013FD0C)
  BLOCK(0x8013FBDC, 68)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.li(s2, 1);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.li(v0, 300);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 0x5B);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 230);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 400);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, dropin_anim::rest);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, 7);
    r.sb(v0, actor_rec::res_param1, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.lui(v0, flags_keep_hi);
    r.ori(v0, v0, 0xFFFF);
    r.and_(v1, v1, v0);
    r.lui(v0, flags_set_hi);
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(v0, keep_bit12);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.ori(v1, v1, bit13);
    r.sb(zero, actor_rec::res_param2, s0);
    r.sb(s2, actor_rec::work_dd, s0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(v0, 20);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.la(s1, spawn_base);
    r.lbu(v0, spawn_at, s1);                          // the instance's slot
    slot_in_table(r);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.la(v0, gv_attach_slots);
    r.addu(v1, v1, v0);
    r.sw(v1, actor_rec::attach, s0);
    r.li(v0, 7);
    r.sh(v0, attach_point_rec::select_a, v1);
    r.li(v0, 0x5D);
    r.sh(v0, attach_point_rec::select_b, v1);
    r.lbu(v0, spawn_at, s1);                          // read again for the second point
    slot_in_table(r);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.la(v0, gv_attach_slots + attach_point_rec::size);
    r.addu(v1, v1, v0);
    r.sw(v1, actor_rec::attach_b, s0);
    r.li(v0, 7);
    r.sh(v0, attach_point_rec::select_a, v1);
    r.li(v0, 0x5E);
    JAL(shot_pool_reset, r.sh(v0, attach_point_rec::select_b, v1));
  BLOCK(0x8013FCEC, 8)
    r.sb(s2, actor_rec::state, s0);
    r.sb(zero, actor_rec::work_de, s0);
    r.lw(v0, pos_y, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.addiu(v0, v0, -lift);
    r.sw(v0, pos_y, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013FD0C, 11)
    r.lui(v0, hi(gv_awake_count));
    r.sw(zero, lo(gv_awake_count), v0);
    r.lbu(v0, spawn_at, s1);
    r.lw(ra, 28, sp);
    r.addiu(v0, v0, 1);
    r.sb(v0, spawn_at, s1);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(8013FD38, 8013FD68, 8013FD84, 8013FD8C, 8013FD94, 8013FDA4, 8013FDD8, 8013FE0C, 8013FE18,
            8013FE28, 8013FE30, 8013FE38, 8013FE44, 8013FE54, 8013FE5C, 8013FE6C, 8013FEC8, 8013FF10,
            8013FF18, 8013FF20, 8013FF50, 8013FF58, 8013FF70, 8013FF7C, 8013FF84, 8013FF8C, 8013FF94,
            8013FFB4, 8013FFBC, 8013FFC4, 8013FFF4, 80140014, 80140058, 80140068, 80140078, 801400A8,
            801400C0, 801400C8, 801400E4, 801400EC, 801400FC, 8014011C, 80140124, 8014016C, 80140174,
            801401DC, 801401E4)
  BLOCK(0x8013FD38, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013FD78, r.nop());               // set up already
  BLOCK(0x8013FD5C, 3)
    r.move(a0, s0);
    JAL(dropin_setup, r.nop());
  BLOCK(0x8013FD68, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013FD78, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013FD84, 2)
    JAL(damage_effects, r.move(a0, s0));
  BLOCK(0x8013FD8C, 2)
    JAL(dropin_checks, r.move(a0, s0));
  BLOCK(0x8013FD94, 2)
    BNE(v0, zero, frame_return, r.nop());             // suspended or resting: no more
  BLOCK(0x8013FD9C, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013FDA4, dropin_state_count, ov_dropin_state_table, frame_end,
    c_waiting, c_others, c_dropping, c_idle, c_landing, c_windup, c_attack, c_pause, c_far, c_near,
    c_recovery, c_stricken, c_breaking);
  // ---- 12: stricken ----
  BLOCK(0x8013FDD8, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, anim_entry::first, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, a0, 3);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013FE04, r.nop());
  BLOCK(0x8013FE00, 1)                                // past first + 3: back to the first
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(0x8013FE04, 2)
    JAL(stricken_emitter, r.move(a0, s0));
  BLOCK(0x8013FE0C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FE18, 2)
    BNE(v0, zero, frame_end, r.nop());
  BLOCK(0x8013FE20, 2)
    JAL(defeat_start, r.move(a0, s0));
  BLOCK(0x8013FE28, 2)
    J(frame_end, r.nop());
  // ---- 13: breaking apart ----
  BLOCK(0x8013FE30, 2)
    JAL(debris_step, r.move(a0, s0));
  BLOCK(0x8013FE38, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013FE44, 2)
    BNE(v0, zero, frame_end, r.nop());
  BLOCK(0x8013FE4C, 2)
    JAL(dropin_remove, r.move(a0, s0));
  BLOCK(0x8013FE54, 2)
    J(frame_end, r.nop());
  // ---- 1: waiting above home ----
  BLOCK(0x8013FE5C, 4)
    r.lh(a0, home_x, s0);
    r.lh(a1, home_z, s0);
    JAL(res_test_player_near, r.li(a2, wake_range));
  BLOCK(0x8013FE6C, 2)
    BEQ(v0, zero, frame_end, r.nop());
  BLOCK(0x8013FE74, 7)                                // d = home y - player y
    r.lui(v1, hi(player_y));
    r.lw(v1, lo(player_y), v1);
    r.lh(v0, home_y, s0);
    r.nop();
    r.subu(v0, v0, v1);
    BLTZ(v0, 0x8013FE9C, r.nop());
  BLOCK(0x8013FE90, 3)
    r.slti(v0, v0, wake_height);
    J(0x8013FEA4, r.nop());
  BLOCK(0x8013FE9C, 2)
    r.subu(v0, zero, v0);
    r.slti(v0, v0, wake_height);
  BLOCK(0x8013FEA4, 2)
    BEQ(v0, zero, frame_end, r.nop());
  BLOCK(0x8013FEAC, 7)                                // awake
    r.lui(v1, hi(gv_awake_count));
    r.lw(v0, lo(gv_awake_count), v1);
    r.li(a0, 2);
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_awake_count), v1);
    J(frame_end, r.sb(a0, actor_rec::state, s0));
  // ---- 2: waiting for the others ----
  BLOCK(0x8013FEC8, 7)
    r.lui(v0, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v0);
    r.lui(v1, hi(gv_awake_count));
    r.lw(v1, lo(gv_awake_count), v1);
    r.nop();
    BNE(v0, v1, frame_end, r.li(v0, 3));
  BLOCK(0x8013FEE4, 11)                               // all awake: the drop
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, dropin_anim::drop);
    r.sb(v0, actor_rec::anim, s0);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, vel_y, s0);
    r.lhu(v0, entry_first(dropin_anim::drop), v1);
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_apply_actor_param, r.nop());
  BLOCK(0x8013FF10, 2)
    J(frame_end, r.nop());
  // ---- 3: dropping ----
  BLOCK(0x8013FF18, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FF20, 12)
    r.lhu(v0, vel_y, s0);
    r.lbu(v1, actor_rec::anim, s0);
    r.addiu(v0, v0, gravity);
    r.sh(v0, vel_y, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, v0);
    r.lhu(a1, anim_entry::first, v1);
    r.move(a0, s0);
    r.addiu(a1, a1, drop_frames);
    JAL(res_step_actor_anim_to, r.nop());
  BLOCK(0x8013FF50, 2)
    JAL(res_test_actor_landed, r.move(a0, s0));
  BLOCK(0x8013FF58, 2)
    BEQ(v0, zero, frame_end, r.li(v0, 5));
  BLOCK(0x8013FF60, 4)                                // landed
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound_a));
  BLOCK(0x8013FF70, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, land_sound_b));
  BLOCK(0x8013FF7C, 2)
    JAL(landing_effect, r.move(a0, s0));
  BLOCK(0x8013FF84, 2)
    J(frame_end, r.nop());
  // ---- 5: landing ----
  BLOCK(0x8013FF8C, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013FF94, 8)                                // v0 = not yet ended
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, last_at, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    J(idle_exit, r.sltu(v0, v0, v1));
  // ---- 4: idle ----
  BLOCK(0x8013FFB4, 2)
    JAL(dropin_choose_attack, r.move(a0, s0));
  BLOCK(0x8013FFBC, 2)
    J(frame_end, r.nop());
  // ---- 11: recovery ----
  BLOCK(0x8013FFC4, 10)
    ANIM_BELOW_LAST(frame_end, r.nop());
  BLOCK(0x8013FFEC, 2)
    JAL(dropin_choose_attack, r.move(a0, s0));
  BLOCK(0x8013FFF4, 2)                                // no attack (or landing not ended)
    BNE(v0, zero, frame_end, r.li(v0, 4));
  BLOCK(0x8013FFFC, 6)                                // idle, animation 0
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::idle), v0);
    J(frame_end, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- 6: wind-up ----
  BLOCK(0x80140014, 10)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.lhu(v0, last_at, v0);
    r.nop();
    r.sltu(a0, a0, v0);
    BNE(a0, zero, frame_end, r.li(v0, 7));
  BLOCK(0x8014003C, 7)                                // main attack, animation 10
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, dropin_anim::main_attack);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::main_attack), v1);
    r.nop();
    J(frame_end, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- 7: main attack ----
  BLOCK(0x80140058, 4)
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(attack_particles, r.move(a2, zero));
  BLOCK(0x80140068, 4)
    r.move(a0, s0);
    r.li(a1, 4);
    JAL(attack_particles, r.move(a2, zero));
  BLOCK(0x80140078, 10)
    ANIM_BELOW_LAST(frame_end, r.nop());
  BLOCK(0x801400A0, 2)
    JAL(dropin_close_break, r.move(a0, s0));
  BLOCK(0x801400A8, 2)
    BNE(v0, zero, frame_end, r.li(v0, 8));
  BLOCK(0x801400B0, 4)                                // pause for 20 frames
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, pause_frames));
  BLOCK(0x801400C0, 2)
    J(frame_end, r.nop());
  // ---- 8: pause ----
  BLOCK(0x801400C8, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::first, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x801400E4, 2)
    JAL(dropin_close_break, r.move(a0, s0));
  BLOCK(0x801400EC, 2)
    BNE(v0, zero, frame_end, r.move(a0, s0));
  BLOCK(0x801400F4, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x801400FC, 2)
    BNE(v0, zero, frame_end, r.li(v0, dropin_anim::recovery));
  BLOCK(0x80140104, 6)                                // recovery, animation 11
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::recovery), v1);
    J(frame_end, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- 9: far attack ----
  BLOCK(0x8014011C, 2)
    JAL(far_volley, r.move(a0, s0));
  BLOCK(0x80140124, 10)                               // frame >= last - 1 (signed)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, last_at, v0);
    r.lhu(a0, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, -1);
    r.slt(v0, a0, v0);
    BNE(v0, zero, frame_end, r.li(v0, 1));
  BLOCK(0x8014014C, 8)                                // recovery, animation 0
    r.sb(v0, actor_rec::work_dd, s0);
    r.li(v0, 11);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::idle), v1);
    r.nop();
    J(frame_end, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- 10: near reaction ----
  BLOCK(0x8014016C, 2)
    JAL(near_stream, r.move(a0, s0));
  BLOCK(0x80140174, 10)
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a1, actor_rec::anim_frame, s0);
    r.lhu(v0, last_at, v0);
    r.nop();
    r.sltu(a1, a1, v0);
    BNE(a1, zero, frame_end, r.li(v0, dropin_anim::near_a));
  BLOCK(0x8014019C, 2)
    BNE(a0, v0, 0x801401B8, r.li(v0, dropin_anim::near_b));
  BLOCK(0x801401A4, 5)                                // the second animation
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::near_b), v1);
    r.nop();
    J(frame_end, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801401B8, 9)                                // recovery, animation 7, sound stopped
    r.li(v0, 11);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, dropin_anim::near_end);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, entry_first(dropin_anim::near_end), v1);
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(loop_sound_stop, r.nop());
  // ---- the end of every frame ----
  BLOCK(0x801401DC, 2)
    JAL(dropin_sphere, r.move(a0, s0));
  BLOCK(0x801401E4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
