// The central object's phase machine (guest 0x8013F464 .. 0x8013FFFB), run once per frame of
// the mode by the resident program: the first form's frame, its phase cases and its tail.
//
// Frame entry: nothing at all while gv_sp3_ctl.gate is set. Phases 20 and above go whole to
// the late-phase routine 0x80140FFC (a0 still holds the phase; that routine does not read it).
// Otherwise gv_sp3_target := the object's position 590 higher (y - 590, low halves), and -
// unless in phase 19 - the facing becomes the unit vector toward the player in the ground plane
// (res_normalize_vector). The phase then picks its case through the image's table
// gv_sp3_early_phase_table (phases 1..19, by phase - 1); phase 0, and a phase whose table word
// is the tail itself, run no case. Every case ends at the tail.
//   1  idle: action 0; unarmed, one chance in 64 (seed bits 8-13) to start the attack
//      (phase 10, action 2, looping sound 174); armed, the wait counts down (a wait of 0
//      never fires) and at 0 the teleport starts: armed - 1, phase 2, action 7 held, countdown
//      0, point effects (1, -1100, 8) and (1, -450, 0), three emits of definition 4 with a
//      random vector and a3 = 6, 4, 2, sound 173, guard 0;
//   2  teleport out: countdown + 1; on 12 the volley, phase 3, effect 0x112, countdown 0, an
//      emit of definition 3 (2, 6);
//   3  hidden: countdown + 1; on 30 a placement point other than last_spot (seed bits 8-10,
//      drawn again while equal) becomes the position, countdown 0, phase 4, action 8 held,
//      sound 172;
//   4  teleport in: countdown + 1; on 1 point effects (1, 1024, 8), (1, 600, 0) and an emit of
//      definition 5 (2, 6); on 16 the volley, phase 1, armed 0;
//   10 opening: when the action has played, phase 11, action 3, countdown 40, the wide
//      streak burst;
//   11 charge: countdown - 1; at 0 phase 12, action 4, countdown 0, looping 174 stopped and
//      175 started, sound 178;
//   12 release: when the action has played, phase 13, action 5, countdown 120, point effect
//      (1, 310, 0), the bomb launched from the target, effect 0x112, an emit of definition 3
//      (1, 0) along the facing, looping 175 stopped and 176 started;
//   13 hold: countdown - 1; at 0 phase 14, action 6, looping 176 stopped;
//   14 closing: when the action has played, phase 1, action 0, a teleport armed (1) 60 + seed
//      bits 8-12 frames ahead;
//   18 hurt: when the action has played, phase 1, action 0;
//   19 leap: body radius and height 1; sparks at a random point around the target (and one
//      time in eight a flash with sound 108); the object drifts toward the arena centre
//      (-256, -256) by the unit direction / 96 and moves by vel y, which grows by 2 up to 32;
//      bob angle 0; from y -2432 on it lands: effects at (x, -2624, z), particles, shake 2,
//      sound 108, the strong vibration, the second-form set-up, phase 20, velocity (dir / 128
//      per axis, -48) and guard 0.
// Tail: phase 11 emits its aura - definition 6 on an odd countdown, definition 5 on a
// countdown divisible by 4, both with a random vector - and phases 11 and 12 start the area
// effect; the guard counts down; a contact of link kind 11 is the hit reaction: in phase 1
// with no guard it lands (particles, shake 1, a hit point; with points left the hurt - effect
// at the target, phase 18, action 1 held, sounds 108 then 179 - else the leap - sounds 179
// then 108, phase 19, vel y -30 - then guard 0xFFFF and the strong vibration); in any other
// phase or with a guard it is deflected (effect 0x117, shake 0, sound 96, the strong
// vibration, guard raised to 16). Contacts of other kinds do nothing. Last the per-frame
// calls: animation step, model pass, bomb, particles, shards and streak lines.
//
// Frame: 80 bytes. sp+16 the fifth argument of res_emit_effect; sp+24 the vector toward the
// player; sp+32 a random vector, the leap's spark point and then its direction; sp+40 the
// landing point; s0 .. s6 at sp+48 .. sp+72, ra at sp+76. s2 holds the object throughout.
// Every draw is one step of gv_rand_seed (seed * 5 + 1), its bits taken from the new value;
// a random vector component is (new >> 4) & 0xFF0.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
using O = sp3_obj_rec;

// Places in this routine.
constexpr uint32_t tail = 0x8013FD08;
constexpr uint32_t aura_area = 0x8013FE60;
constexpr uint32_t guard_step = 0x8013FE78;
constexpr uint32_t hit_test = 0x8013FE8C;
constexpr uint32_t hit_join = 0x8013FF54;
constexpr uint32_t deflect = 0x8013FF68;
constexpr uint32_t per_frame = 0x8013FFA4;
constexpr uint32_t epilogue = 0x8013FFD4;

constexpr int16_t frame = 80, arg5 = 16, to_player = 24, rand_vec = 32, landing = 40;
constexpr int16_t seed_lo = lo(gv_rand_seed);
constexpr uint32_t phase_byte = gv_sp3_ctl + sp3_ctl_rec::phase;
constexpr uint32_t countdown = gv_sp3_ctl + sp3_ctl_rec::countdown;
constexpr int16_t cd = sp3_ctl_rec::countdown;     // within gv_sp3_ctl
constexpr int16_t target_from_ctl = static_cast<int16_t>(int32_t(gv_sp3_target) - int32_t(gv_sp3_ctl));
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = gv_player + actor_rec::pos + 8;
static_assert(hi(player_x) == hi(player_z));
static_assert(hi(gv_sp3_target) == hi(gv_sp3_ctl) && hi(countdown) == hi(gv_sp3_ctl));

constexpr int16_t target_rise = -590;
constexpr uint32_t late_from = 20, leap_phase = 19, contact_kind = 11;
constexpr uint32_t def_teleport = sp3_emit_def(4), def_out = sp3_emit_def(3), def_in = sp3_emit_def(5);
constexpr uint32_t def_launch = sp3_emit_def(3), aura_even = sp3_emit_def(5), aura_odd = sp3_emit_def(6);
constexpr int16_t arena_centre = -256, landing_y = -2624, land_from = -2432;
constexpr uint32_t area_kind = 0x101, area_size = 3000;
}  // namespace

// 3 instructions: a random vector component, (V >> 4) & 0xFF0, stored at OFF(BASE); T scratch.
#define RANDOM_COMPONENT(V, T, OFF, BASE) \
    r.srl(T, V, 4);                       \
    r.andi(T, T, 0xFF0);                  \
    r.sh(T, (OFF), BASE)

// 27 instructions: three random components at OFF(BASE), each from a fresh read of the seed
// at seed_lo(PAGE); FILL sits in the first load's delay slot.
#define RANDOM_VECTOR(PAGE, OFF, BASE, FILL)              \
    SEED_ADVANCE(v0, v1, seed_lo, PAGE, FILL);            \
    RANDOM_COMPONENT(v0, a0, (OFF), BASE);                \
    SEED_ADVANCE(v0, v1, seed_lo, PAGE, r.nop());         \
    RANDOM_COMPONENT(v0, a0, (OFF) + 2, BASE);            \
    SEED_ADVANCE(v0, v1, seed_lo, PAGE, r.nop());         \
    RANDOM_COMPONENT(v0, a0, (OFF) + 4, BASE)

PSX_ROUTINE(8013F464,
    8013F4BC, 8013F520, 8013FD08, 8013FDC8, 8013FE60, 8013FE78, 8013FFAC, 8013FFB4, 8013FFBC,
    8013FFC4, 8013FFCC, 8013FFD4,
    8013F554, 8013F560, 8013F5A0, 8013F5AC, 8013F5B4, 8013F608, 8013F614, 8013F63C, 8013F650,
    8013F6CC, 8013F6DC, 8013F6E4, 8013F718, 8013F720, 8013F72C, 8013F74C, 8013F754, 8013F7E4,
    8013F7F0, 8013F800, 8013F808, 8013F840, 8013F854, 8013F870, 8013F890, 8013F898,
    8013F8A0, 8013F8B8, 8013F8C4, 8013F8DC, 8013F8E4, 8013F908, 8013F914, 8013F920, 8013F928,
    8013F930, 8013F938, 8013F95C, 8013F968, 8013F98C, 8013F994, 8013F9A0, 8013F9C0, 8013F9C8,
    8013F9D0, 8013F9D8, 8013F9FC, 8013FA08, 8013FA10, 8013FA18, 8013FA30, 8013FA3C,
    8013FA70, 8013FA88, 8013FA94, 8013FA9C, 8013FB4C, 8013FB58, 8013FB88, 8013FB90, 8013FBBC,
    8013FC9C, 8013FCA4, 8013FCAC, 8013FCB4, 8013FCBC, 8013FCC4, 8013FCCC, 8013FED0, 8013FED8,
    8013FEFC, 8013FF04, 8013FF0C, 8013FF2C, 8013FF34, 8013FF40, 8013FF4C, 8013FF54, 8013FF60,
    8013FF74, 8013FF7C, 8013FF84, 8013FF8C)
  // ---- entry ----
  BLOCK(0x8013F464, 17)
    r.addiu(sp, sp, -frame);
    r.sw(s2, 56, sp);
    r.la(s2, gv_sp3_obj);
    r.sw(s0, 48, sp);
    r.la(s0, gv_sp3_ctl);
    r.sw(ra, 76, sp);
    r.sw(s6, 72, sp);
    r.sw(s5, 68, sp);
    r.sw(s4, 64, sp);
    r.sw(s3, 60, sp);
    r.sw(s1, 52, sp);
    r.lbu(v0, sp3_ctl_rec::gate, s0);
    r.nop();
    BNE(v0, zero, epilogue, r.lbu(a0, sp3_ctl_rec::phase, s0));   // held: nothing runs
  BLOCK(0x8013F4A8, 3)
    r.sltiu(v0, a0, late_from);
    BNE(v0, zero, 0x8013F4C4, r.nop());
  BLOCK(0x8013F4B4, 2)                                 // the second form: its own routine
    JAL(late_phases, r.nop());
  BLOCK(0x8013F4BC, 2)
    J(epilogue, r.nop());
  BLOCK(0x8013F4C4, 11)                                // the effect point, 590 above the object
    r.lhu(v0, O::pos_x, s2);
    r.lhu(v1, O::pos_y, s2);
    r.lhu(a1, O::pos_z, s2);
    r.addiu(v1, v1, target_rise);
    r.sh(v0, target_from_ctl, s0);
    r.sh(v1, target_from_ctl + 2, s0);
    r.sh(a1, target_from_ctl + 4, s0);
    r.lbu(v1, sp3_ctl_rec::phase, s0);
    r.li(v0, leap_phase);
    BEQ(v1, v0, 0x8013F520, r.lui(v1, hi(player_x)));   // the leap keeps its facing
  BLOCK(0x8013F4F0, 12)                                // face the player in the ground plane
    r.lhu(v0, lo(player_x), v1);
    r.lhu(a0, O::pos_x, s2);
    r.lhu(a1, lo(player_z), v1);
    r.lhu(a2, O::pos_z, s2);
    r.subu(v0, v0, a0);
    r.sh(v0, to_player, sp);
    r.subu(a1, a1, a2);
    r.sh(zero, to_player + 2, sp);
    r.sh(a1, to_player + 4, sp);
    r.addiu(a0, sp, to_player);
    JAL(res_normalize_vector, r.addiu(a1, s2, O::facing));
  BLOCK(0x8013F520, 7)                                 // the phase's case
    r.lui(v1, hi(phase_byte));
    r.lbu(v0, lo(phase_byte), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v1, v0, sp3_early_phases);
    BEQ(v1, zero, tail, r.sll(v0, v0, 2));
  BLOCK(0x8013F53C, 6)
    r.lui(at, hi(gv_sp3_early_phase_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_sp3_early_phase_table), at);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x8013F554, 0x8013F6E4, 0x8013F754, 0x8013F808, 0x8013F8A0, 0x8013F8E4,
             0x8013F938, 0x8013F9D8, 0x8013FA18, 0x8013FA70, 0x8013FA9C, tail);
  // ---- phase 1: idle ----
  BLOCK(0x8013F554, 3)
    r.move(a0, s2);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x8013F560, 4)
    r.lbu(v0, O::teleport_armed, s2);
    r.nop();
    BNE(v0, zero, 0x8013F5BC, r.lui(v1, hi(gv_rand_seed)));
  BLOCK(0x8013F570, 10)                                // unarmed: one chance in 64 to attack
    SEED_ADVANCE(v0, a0, seed_lo, v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F598, 2)
    JAL(set_phase, r.li(a0, 10));
  BLOCK(0x8013F5A0, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 2));
  BLOCK(0x8013F5AC, 2)
    JAL(loop_sound_start, r.li(a0, 174));
  BLOCK(0x8013F5B4, 2)
    J(tail, r.nop());
  BLOCK(0x8013F5BC, 4)                                 // armed: a wait of 0 never fires
    r.lh(v0, O::teleport_wait, s2);
    r.nop();
    BEQ(v0, zero, tail, r.addiu(v0, v0, -1));
  BLOCK(0x8013F5CC, 4)
    r.sh(v0, O::teleport_wait, s2);
    r.sll(v0, v0, 16);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F5DC, 11)                                // the teleport starts
    r.lbu(v0, O::teleport_armed, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, O::teleport_armed, s2);
    r.lui(s3, hi(gv_rand_seed));
    r.lui(s4, hi(gv_sp3_target));
    r.addiu(s5, sp, rand_vec);
    r.li(s1, 3);
    r.lui(s6, hi(def_teleport));
    JAL(set_phase, r.li(a0, 2));
  BLOCK(0x8013F608, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 7));
  BLOCK(0x8013F614, 10)
    r.li(v0, 1);
    r.sb(v0, O::anim_hold, s2);
    r.lui(v1, hi(countdown));
    r.sw(zero, lo(countdown), v1);
    r.la(a0, gv_sp3_target);
    r.li(a1, 1);
    r.li(a2, -1100);
    JAL(res_start_point_effect, r.li(a3, 8));
  BLOCK(0x8013F63C, 5)
    r.addiu(a0, s4, lo(gv_sp3_target));
    r.li(a1, 1);
    r.li(a2, -450);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013F650, 31)                                // three emits: a3 = 6, 4, 2
    SEED_ADVANCE(v0, v1, seed_lo, s3, r.nop());
    RANDOM_COMPONENT(v0, a0, 0, s5);
    SEED_ADVANCE(v0, v1, seed_lo, s3, r.sll(a3, s1, 1));
    RANDOM_COMPONENT(v0, a0, 2, s5);
    SEED_STEP(v0, v1, seed_lo, s3);
    RANDOM_COMPONENT(v0, a0, 4, s5);
    r.addiu(a0, s4, lo(gv_sp3_target));
    r.addiu(a1, s6, lo(def_teleport));
    r.li(a2, 1);
    r.sw(s5, arg5, sp);
    JAL(res_emit_effect, r.addiu(s1, s1, -1));
  BLOCK(0x8013F6CC, 2)
    BNE(s1, zero, 0x8013F650, r.nop());
  BLOCK(0x8013F6D4, 2)
    JAL(res_play_sound, r.li(a0, 173));
  BLOCK(0x8013F6DC, 2)                                 // the teleport ends any guard
    J(tail, r.sh(zero, O::guard, s2));
  // ---- phase 2: teleport out ----
  BLOCK(0x8013F6E4, 9)
    r.la(s1, gv_sp3_ctl);
    r.lw(v0, cd, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, cd, s1);
    r.slti(v0, v0, 12);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F708, 4)
    r.la(s0, gv_sp3_target);
    JAL(volley, r.move(a0, s0));
  BLOCK(0x8013F718, 2)
    JAL(set_phase, r.li(a0, 3));
  BLOCK(0x8013F720, 3)
    r.li(a0, 0x112);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013F72C, 8)
    r.sw(zero, cd, s1);
    r.move(a0, s0);
    r.la(a1, def_out);
    r.li(a2, 2);
    r.sw(zero, arg5, sp);
    JAL(res_emit_effect, r.li(a3, 6));
  BLOCK(0x8013F74C, 2)
    J(tail, r.nop());
  // ---- phase 3: hidden, then another placement point ----
  BLOCK(0x8013F754, 8)
    r.lui(v1, hi(countdown));
    r.lw(v0, lo(countdown), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(countdown), v1);
    r.slti(v0, v0, 30);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F774, 13)                                // drawn again while it is the last one
    r.lui(a1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed_lo, a1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(a0, v0, 7);
    r.lbu(v1, O::last_spot, s2);
    r.nop();
    BEQ(a0, v1, 0x8013F774, r.nop());
  BLOCK(0x8013F7A8, 15)
    r.sb(a0, O::last_spot, s2);
    r.sll(v0, a0, 3);
    r.la(v1, gv_sp3_spots);
    r.addu(v0, v0, v1);
    r.lh(v1, 0, v0);
    r.lh(a1, 2, v0);
    r.lh(a2, 4, v0);
    r.sw(v1, O::pos_x, s2);
    r.sw(a1, O::pos_y, s2);
    r.sw(a2, O::pos_z, s2);
    r.lui(v0, hi(countdown));
    r.sw(zero, lo(countdown), v0);
    JAL(set_phase, r.li(a0, 4));
  BLOCK(0x8013F7E4, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 8));
  BLOCK(0x8013F7F0, 4)
    r.li(v0, 1);
    r.sb(v0, O::anim_hold, s2);
    JAL(res_play_sound, r.li(a0, 172));
  BLOCK(0x8013F800, 2)
    J(tail, r.nop());
  // ---- phase 4: teleport in ----
  BLOCK(0x8013F808, 9)
    r.la(s1, gv_sp3_ctl);
    r.lw(v0, cd, s1);
    r.lui(s0, hi(gv_sp3_target));
    r.addiu(v0, v0, 1);
    r.sw(v0, cd, s1);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013F870, r.addiu(s0, s0, lo(gv_sp3_target)));
  BLOCK(0x8013F82C, 5)                                 // its first frame: the arrival effects
    r.move(a0, s0);
    r.li(a1, 1);
    r.li(a2, 1024);
    JAL(res_start_point_effect, r.li(a3, 8));
  BLOCK(0x8013F840, 5)
    r.move(a0, s0);
    r.li(a1, 1);
    r.li(a2, 600);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013F854, 7)
    r.move(a0, s0);
    r.la(a1, def_in);
    r.li(a2, 2);
    r.sw(zero, arg5, sp);
    JAL(res_emit_effect, r.li(a3, 6));
  BLOCK(0x8013F870, 5)
    r.lw(v0, cd, s1);
    r.nop();
    r.slti(v0, v0, 16);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F884, 3)
    r.move(a0, s0);
    JAL(volley, r.nop());
  BLOCK(0x8013F890, 2)
    JAL(set_phase, r.li(a0, 1));
  BLOCK(0x8013F898, 2)                                 // the teleport is used up
    J(tail, r.sb(zero, O::teleport_armed, s2));
  // ---- phase 10: opening ----
  BLOCK(0x8013F8A0, 4)
    r.lbu(v0, O::anim_playing, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F8B0, 2)
    JAL(set_phase, r.li(a0, 11));
  BLOCK(0x8013F8B8, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 3));
  BLOCK(0x8013F8C4, 6)
    r.li(v0, 40);
    r.lui(at, hi(countdown));
    r.sw(v0, lo(countdown), at);
    r.move(a0, s2);
    JAL(streak_burst, r.li(a1, 1));
  BLOCK(0x8013F8DC, 2)
    J(tail, r.nop());
  // ---- phase 11: charge ----
  BLOCK(0x8013F8E4, 7)
    r.la(s0, gv_sp3_ctl);
    r.lw(v0, cd, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    BNE(v0, zero, tail, r.sw(v0, cd, s0));
  BLOCK(0x8013F900, 2)
    JAL(set_phase, r.li(a0, 12));
  BLOCK(0x8013F908, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 4));
  BLOCK(0x8013F914, 3)
    r.sw(zero, cd, s0);
    JAL(loop_sound_stop, r.li(a0, 174));
  BLOCK(0x8013F920, 2)
    JAL(loop_sound_start, r.li(a0, 175));
  BLOCK(0x8013F928, 2)
    JAL(res_play_sound, r.li(a0, 178));
  BLOCK(0x8013F930, 2)
    J(tail, r.nop());
  // ---- phase 12: release ----
  BLOCK(0x8013F938, 4)
    r.lbu(v0, O::anim_playing, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F948, 5)
    r.la(s1, gv_sp3_ctl);
    r.lui(s0, hi(gv_sp3_target));
    JAL(set_phase, r.li(a0, 13));
  BLOCK(0x8013F95C, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 5));
  BLOCK(0x8013F968, 9)
    r.li(v0, 120);
    r.sw(v0, cd, s1);
    r.addiu(s0, s0, lo(gv_sp3_target));
    r.move(a0, s0);
    r.li(a1, 1);
    r.li(a2, 310);
    r.move(a3, zero);
    JAL(res_start_point_effect, r.nop());
  BLOCK(0x8013F98C, 2)                                 // the bomb leaves from the effect point
    JAL(bomb_launch, r.move(a0, s0));
  BLOCK(0x8013F994, 3)
    r.li(a0, 0x112);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013F9A0, 8)
    r.move(a0, s0);
    r.la(a1, def_launch);
    r.li(a2, 1);
    r.addiu(v0, s2, O::facing);
    r.sw(v0, arg5, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F9C0, 2)
    JAL(loop_sound_stop, r.li(a0, 175));
  BLOCK(0x8013F9C8, 2)
    JAL(loop_sound_start, r.li(a0, 176));
  BLOCK(0x8013F9D0, 2)
    J(tail, r.nop());
  // ---- phase 13: hold ----
  BLOCK(0x8013F9D8, 7)
    r.lui(v1, hi(countdown));
    r.lw(v0, lo(countdown), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(countdown), v1);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013F9F4, 2)
    JAL(set_phase, r.li(a0, 14));
  BLOCK(0x8013F9FC, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 6));
  BLOCK(0x8013FA08, 2)
    JAL(loop_sound_stop, r.li(a0, 176));
  BLOCK(0x8013FA10, 2)
    J(tail, r.nop());
  // ---- phase 14: closing ----
  BLOCK(0x8013FA18, 4)
    r.lbu(v0, O::anim_playing, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013FA28, 2)
    JAL(set_phase, r.li(a0, 1));
  BLOCK(0x8013FA30, 3)
    r.move(a0, s2);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x8013FA3C, 13)                                // the next teleport: 60 .. 91 frames
    r.lui(a0, hi(gv_rand_seed));
    r.li(v1, 1);
    SEED_ADVANCE(v0, a1, seed_lo, a0, r.sb(v1, O::teleport_armed, s2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x1F);
    r.addiu(v0, v0, 60);
    J(tail, r.sh(v0, O::teleport_wait, s2));
  // ---- phase 18: hurt ----
  BLOCK(0x8013FA70, 4)
    r.lbu(v0, O::anim_playing, s2);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013FA80, 2)
    JAL(set_phase, r.li(a0, 1));
  BLOCK(0x8013FA88, 3)
    r.move(a0, s2);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x8013FA94, 2)
    J(tail, r.nop());
  // ---- phase 19: the leap ----
  BLOCK(0x8013FA9C, 44)                                // sparks around the target
    r.li(v0, 1);
    r.sh(v0, O::radius, s2);
    r.sh(v0, O::height, s2);
    r.lui(s0, hi(gv_rand_seed));
    r.addiu(s1, sp, rand_vec);
    r.la(a2, gv_sp3_target);
    SEED_ADVANCE(v0, v1, seed_lo, s0, r.nop());
    r.lhu(a0, 0, a2);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, -128);
    r.sh(v0, 0, s1);
    SEED_ADVANCE(v0, v1, seed_lo, s0, r.lhu(a0, 2, a2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 1);
    r.addu(v0, a0, v0);
    r.sh(v0, 2, s1);
    SEED_ADVANCE(v0, v1, seed_lo, s0, r.lhu(a0, 4, a2));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, -128);
    r.sh(v0, 4, s1);
    JAL(res_emit_at_point, r.move(a0, s1));
  BLOCK(0x8013FB4C, 3)
    r.li(a0, 7);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x8013FB58, 10)                                // one time in eight a flash
    SEED_ADVANCE(v0, v1, seed_lo, s0, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x8013FB90, r.move(a1, s1));
  BLOCK(0x8013FB80, 2)
    JAL(res_spawn_effect, r.li(a0, 0x102));
  BLOCK(0x8013FB88, 2)
    JAL(res_play_sound, r.li(a0, 108));
  BLOCK(0x8013FB90, 11)                                // the direction to the arena centre
    r.lhu(v0, O::pos_x, s2);
    r.lhu(v1, O::pos_z, s2);
    r.li(a0, arena_centre);
    r.subu(v0, a0, v0);
    r.subu(v1, a0, v1);
    r.sh(v0, 0, s1);
    r.sh(zero, 2, s1);
    r.sh(v1, 4, s1);
    r.move(a0, s1);
    JAL(res_normalize_vector, r.move(a1, s1));
  BLOCK(0x8013FBBC, 32)                                // rise or fall, drift by direction / 96
    r.lw(v0, O::pos_y, s2);
    r.lh(v1, O::vel_y, s2);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, O::pos_y, s2);
    r.lh(v0, 0, s1);
    r.lui(a2, 0x2AAA);
    r.ori(a2, a2, 0xAAAB);
    r.mult(v0, a2);
    r.lh(v1, 4, s1);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.nop();
    r.nop();
    r.mult(v1, a2);
    r.sra(a0, a0, 4);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.lw(v0, O::pos_x, s2);
    r.sra(v1, v1, 31);
    r.addu(v0, v0, a0);
    r.sw(v0, O::pos_x, s2);
    r.mfhi(a0);
    r.sra(a0, a0, 4);
    r.subu(a0, a0, v1);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.lw(v0, O::pos_z, s2);
    r.nop();
    r.addu(v0, v0, a0);
    r.sw(v0, O::pos_z, s2);
  BLOCK(0x8013FC3C, 5)                                 // the fall speeds up to 32
    r.lh(v0, O::vel_y, s2);
    r.nop();
    r.slti(v1, v0, 32);
    BEQ(v1, zero, 0x8013FC54, r.addiu(v0, v0, 2));
  BLOCK(0x8013FC50, 1)
    r.sh(v0, O::vel_y, s2);
  BLOCK(0x8013FC54, 6)
    r.sh(zero, O::bob_angle, s2);
    r.lw(v0, O::pos_y, s2);
    r.nop();
    r.slti(v0, v0, land_from);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8013FC6C, 12)                                // the landing
    r.lw(v0, O::pos_x, s2);
    r.lw(v1, O::pos_z, s2);
    r.li(a1, landing_y);
    r.sh(v0, landing, sp);
    r.sh(a1, landing + 2, sp);
    r.sh(v1, landing + 4, sp);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.sll(a2, v1, 16);
    r.nop();
    JAL(res_spawn_effect_xyz, r.sra(a2, a2, 16));
  BLOCK(0x8013FC9C, 2)
    JAL(particles_burst, r.addiu(a0, sp, landing));
  BLOCK(0x8013FCA4, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x8013FCAC, 2)
    JAL(res_play_sound, r.li(a0, 108));
  BLOCK(0x8013FCB4, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x8013FCBC, 2)
    JAL(second_form_setup, r.nop());
  BLOCK(0x8013FCC4, 2)
    JAL(set_phase, r.li(a0, 20));
  BLOCK(0x8013FCCC, 15)                                // the second form's first bounce
    r.lh(v0, 0, s1);
    r.lh(v1, 4, s1);
    r.sra(a0, v0, 31);
    r.srl(a0, a0, 25);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 7);
    r.sra(a0, v1, 31);
    r.srl(a0, a0, 25);
    r.addu(v1, v1, a0);
    r.sra(v1, v1, 7);
    r.li(a0, -48);
    r.sh(v0, O::vel_x, s2);
    r.sh(a0, O::vel_y, s2);
    r.sh(v1, O::vel_z, s2);
    r.sh(zero, O::guard, s2);
  // ---- the tail: the aura of phases 11 and 12 ----
  BLOCK(0x8013FD08, 5)
    r.lui(v0, hi(phase_byte));
    r.lbu(v1, lo(phase_byte), v0);
    r.li(v0, 12);
    BEQ(v1, v0, aura_area, r.li(v0, 11));
  BLOCK(0x8013FD1C, 2)
    BNE(v1, v0, guard_step, r.lui(v0, hi(countdown)));
  BLOCK(0x8013FD24, 5)
    r.lw(s1, lo(countdown), v0);
    r.nop();
    r.andi(v0, s1, 1);
    BEQ(v0, zero, 0x8013FDC8, r.lui(s3, hi(gv_rand_seed)));
  BLOCK(0x8013FD38, 36)                                // odd countdown: definition 6
    RANDOM_VECTOR(s3, rand_vec, sp, r.nop());
    r.la(a0, gv_sp3_target);
    r.la(a1, aura_odd);
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, sp, rand_vec);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  BLOCK(0x8013FDC8, 3)
    r.andi(v0, s1, 3);
    BNE(v0, zero, aura_area, r.nop());
  BLOCK(0x8013FDD4, 35)                                // countdown divisible by 4: definition 5
    RANDOM_VECTOR(s3, rand_vec, sp, r.nop());
    r.addiu(a0, s0, target_from_ctl);
    r.la(a1, aura_even);
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, sp, rand_vec);
    JAL(res_emit_effect, r.sw(v0, arg5, sp));
  BLOCK(0x8013FE60, 6)
    r.la(a0, gv_sp3_target);
    r.move(a1, zero);
    r.li(a2, area_kind);
    JAL(res_start_area_effect, r.li(a3, area_size));
  // ---- guard countdown and the hit reaction ----
  BLOCK(0x8013FE78, 4)
    r.lhu(v0, O::guard, s2);
    r.nop();
    BEQ(v0, zero, hit_test, r.addiu(v0, v0, -1));
  BLOCK(0x8013FE88, 1)
    r.sh(v0, O::guard, s2);
  BLOCK(0x8013FE8C, 5)
    r.lw(v0, O::link, s2);
    r.li(v1, contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, per_frame, r.lui(s1, hi(phase_byte)));
  BLOCK(0x8013FEA0, 4)                                 // lands only in phase 1 with no guard
    r.lbu(s3, lo(phase_byte), s1);
    r.li(v0, 1);
    BNE(s3, v0, deflect, r.addiu(s0, s1, lo(gv_sp3_target)));
  BLOCK(0x8013FEB0, 4)
    r.lhu(v0, O::guard, s2);
    r.nop();
    BNE(v0, zero, deflect, r.nop());
  BLOCK(0x8013FEC0, 4)                                 // the hit lands
    r.la(a0, gv_sp3_target);
    JAL(particles_burst, r.nop());
  BLOCK(0x8013FED0, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013FED8, 7)
    r.lbu(v0, O::hits, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, O::hits, s2);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013FF1C, r.nop());
  BLOCK(0x8013FEF4, 2)                                 // the last hit point: the leap
    JAL(res_play_sound, r.li(a0, 179));
  BLOCK(0x8013FEFC, 2)
    JAL(res_play_sound, r.li(a0, 108));
  BLOCK(0x8013FF04, 2)
    JAL(set_phase, r.li(a0, leap_phase));
  BLOCK(0x8013FF0C, 4)
    r.li(v0, -30);
    r.sh(v0, O::vel_y, s2);
    J(hit_join, r.nop());
  BLOCK(0x8013FF1C, 4)                                 // points left: hurt
    r.lh(a0, 0, s0);
    r.lh(a1, 2, s0);
    JAL(res_spawn_effect_xyz, r.lh(a2, 4, s0));
  BLOCK(0x8013FF2C, 2)
    JAL(set_phase, r.li(a0, 18));
  BLOCK(0x8013FF34, 3)
    r.move(a0, s2);
    JAL(start_action, r.li(a1, 1));
  BLOCK(0x8013FF40, 3)
    r.sb(s3, O::anim_hold, s2);                        // s3 is the phase, 1: held
    JAL(res_play_sound, r.li(a0, 108));
  BLOCK(0x8013FF4C, 2)
    JAL(res_play_sound, r.li(a0, 179));
  BLOCK(0x8013FF54, 3)                                 // no second hit until the next teleport
    r.li(v0, 0xFFFF);
    JAL(strong_vibration, r.sh(v0, O::guard, s2));
  BLOCK(0x8013FF60, 2)
    J(per_frame, r.nop());
  BLOCK(0x8013FF68, 3)                                 // deflected
    r.li(a0, 0x117);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013FF74, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013FF7C, 2)
    JAL(res_play_sound, r.li(a0, 96));
  BLOCK(0x8013FF84, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x8013FF8C, 5)                                 // a guard of at least 16
    r.lhu(v0, O::guard, s2);
    r.nop();
    r.sltiu(v0, v0, 16);
    BEQ(v0, zero, per_frame, r.li(v0, 16));
  BLOCK(0x8013FFA0, 1)
    r.sh(v0, O::guard, s2);
  // ---- the frame's passes ----
  BLOCK(0x8013FFA4, 2)
    JAL(anim_step, r.move(a0, s2));
  BLOCK(0x8013FFAC, 2)
    JAL(model_pass, r.move(a0, s2));
  BLOCK(0x8013FFB4, 2)
    JAL(bomb_pass, r.nop());
  BLOCK(0x8013FFBC, 2)
    JAL(particles_step, r.nop());
  BLOCK(0x8013FFC4, 2)
    JAL(shards_step, r.nop());
  BLOCK(0x8013FFCC, 2)
    JAL(streak_pass, r.move(a0, s2));
  BLOCK(0x8013FFD4, 10)
    r.lw(ra, 76, sp);
    r.lw(s6, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
