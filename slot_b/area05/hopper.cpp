// The hopper (update routine 0x80141588, a0 = actor, once per frame) and its subroutines: the
// hop launch 0x801412C4, the proximity sound cue 0x801413AC (slot_b/area05/proximity_cue.h),
// the effect puffs 0x801413F8 and the idle step 0x80141504.
//
// The update routine runs the kind's set-up once (flags bit 3): shadow 100, turn rate 91,
// radius 90, height 160, anim2 1, res_param2 5, res_param3 1, state 1, animation 0 from its
// first frame plus 17 k remainder its length (k the s8 at +0xCB; a zero length leaves 17 k).
// Every frame then res_actor_begin_frame and, on actor_rec.state:
//   1 idle: the puffs and the idle step; at the animation's last frame the wind-up (state 2,
//     animation 2 from its first frame);
//   2 wind-up: the idle step; from frame first + 7 on the hop launch (state 3);
//   3 airborne: timer + 1, cue 104 at timer 2; res_test_actor_trigger non-zero: state 4, vel
//     y 0, vel x and z halved (arithmetic), cue 71; past frame first + 30 a sphere of radius
//     110 80 above the actor (classes 0xA01, 0x203);
//   4 landing: res_move_actor; at the animation's last frame idle again (state 1, animation 0
//     from its first frame);
//   any other state nothing more.
// Frame 48 bytes: s0 (the actor) at sp+32, s1 (2 from each dispatch on) at +36, ra at +40;
// sp+16..+24 carry the sphere's fifth to seventh arguments.
//
//   0x801412C4  hop launch (a0 = actor): vel y -98, state 3; the target is the player when
//               res_test_player_near (home x, home z, range) says so, else home;
//               res_vector_length (dx, 0, dz) unless both differences are within 19 (its
//               answer unused); move_result and timer 0; vel x, z = (10 work_vec x, z) >> 12.
//               Frame 24 bytes: s0 (the actor) at sp+16, ra at +20.
//   0x801413F8  effect puffs (a0 = actor): at frames first + 10 and first + 17 of the current
//               animation res_spawn_actor_effect (actor, 4, f + s, 100, at sp+16 the z side)
//               with f = work_vec scaled to 125 and s = it turned a quarter (-z, x) scaled to
//               25, then with f - s, then the cue 186. Frame 48 bytes: s1..s4 (fx, fz, sx, sz)
//               at sp+28..+40, s0 (the actor) at +24, ra at +44.
//   0x80141504  idle step (a0 = actor): res_step_actor_anim when the player is near home
//               (res_test_player_near (home x, home z, range)), else res_turn_actor_toward
//               home (16-bit differences, a3 0, the turn rate at sp+16). Frame 32 bytes: s0
//               (the actor) at sp+24, ra at +28.
#include "psx_routine.h"
#include "guest/area05/flyer_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area05/kind_steps.h"
#include "slot_b/area05/proximity_cue.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t shadow = 100, turn_rate = 91, hopper_radius = 90, hopper_height = 160;
constexpr int16_t anim2 = 1, param2 = 5, param3 = 1;
constexpr int16_t hop_rise = -98;
constexpr int16_t near_axis = 20;                    // both differences below: no length asked
constexpr int16_t effect_kind = 4;
constexpr int16_t effect_height = 100;
constexpr int16_t puff_frame_a = 10, puff_frame_b = 17;
constexpr int16_t puff_sound = 186;
constexpr int16_t launch_frame = 7;
constexpr int16_t sphere_frame = 30;
constexpr int16_t rise_sound = 104, trigger_sound = 71;
constexpr int16_t sphere_radius = 110, sphere_above = 80;
constexpr int16_t sphere_class_a = 0xA01, sphere_class_b = 0x203;
constexpr uint32_t wind_up_anim = 2 * anim_entry::size;
constexpr uint32_t exit_block = 0x801416A0;

struct Area05Cue {
    static constexpr uint32_t cue = hopper_cue;
    static constexpr int16_t distance = 0x400;
};
}  // namespace

// v0 := the first frame of the current animation of the actor in s0 (v1 scratch). 5
// instructions.
#define FIRST_FRAME()                                 \
    ANIM_ENTRY(v0, v1, s0);                           \
    r.lhu(v0, anim_entry::first, v0)

// RD := (K x the s16 in RS) >> 12 for K = 125 (x 31 x 4 + 1). 5 instructions.
#define TIMES_125(RD, RS)                             \
    r.sll(v0, RS, 5);                                 \
    r.subu(v0, v0, RS);                               \
    r.sll(v0, v0, 2);                                 \
    r.addu(v0, v0, RS);                               \
    r.sra(RD, v0, 12)
// The same for K = 25 (x 3 x 8 + 1). 5 instructions.
#define TIMES_25(RD, RS)                              \
    r.sll(v0, RS, 1);                                 \
    r.addu(v0, v0, RS);                               \
    r.sll(v0, v0, 3);                                 \
    r.addu(v0, v0, RS);                               \
    r.sra(RD, v0, 12)
// RD := (10 x the s16 in RS) >> 12, stored at OFF(s0) (a0 scratch). 5 instructions.
#define TIMES_10_TO(OFF, RS)                          \
    r.sll(a0, RS, 2);                                 \
    r.addu(a0, a0, RS);                               \
    r.sll(a0, a0, 1);                                 \
    r.sra(a0, a0, 12);                                \
    r.sh(a0, (OFF), s0)

// ---- the hop launch ----

PSX_ROUTINE(801412C4, 801412F4, 80141364)
  BLOCK(0x801412C4, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lh(a2, actor_rec::range_b, s0);
    r.li(v0, hop_rise);
    r.sh(v0, actor_rec::vel + 2, s0);
    r.li(v0, hopper_airborne);
    JAL(res_test_player_near, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x801412F4, 2)                                // the target: the player near home, else home
    BEQ(v0, zero, 0x8014130C, r.nop());
  BLOCK(0x801412FC, 4)
    r.lui(v1, hi(gv_player + actor_rec::pos));
    r.lw(a0, lo(gv_player + actor_rec::pos), v1);
    J(0x80141314, r.lw(a1, lo(gv_player + actor_rec::pos + 8), v1));
  BLOCK(0x8014130C, 2)
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
  BLOCK(0x80141314, 6)                                // dx, dz; each within 19?
    r.lw(v0, actor_rec::pos, s0);
    r.lw(v1, actor_rec::pos + 8, s0);
    r.subu(v0, a0, v0);
    r.subu(v1, a1, v1);
    BGEZ(v0, 0x80141330, r.move(a0, v0));
  BLOCK(0x8014132C, 1)
    r.negu(a0, v0);
  BLOCK(0x80141330, 3)
    r.slti(a0, a0, near_axis);
    BEQ(a0, zero, 0x80141354, r.nop());
  BLOCK(0x8014133C, 2)
    BGEZ(v1, 0x80141348, r.move(a0, v1));
  BLOCK(0x80141344, 1)
    r.negu(a0, v1);
  BLOCK(0x80141348, 3)
    r.slti(a0, a0, near_axis);
    BNE(a0, zero, 0x80141364, r.nop());
  BLOCK(0x80141354, 4)                                // its answer is not used
    r.move(a0, v0);
    r.move(a1, zero);
    JAL(res_vector_length, r.move(a2, v1));
  BLOCK(0x80141364, 18)                               // the hop along work_vec, 10 a frame
    r.lh(v0, actor_rec::work_vec, s0);
    r.lh(v1, actor_rec::work_vec + 4, s0);
    r.sh(zero, actor_rec::move_result, s0);
    r.sb(zero, actor_rec::timer, s0);
    TIMES_10_TO(actor_rec::vel, v0);
    TIMES_10_TO(actor_rec::vel + 4, v1);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the proximity sound cue ----

PSX_ROUTINE_USING(801413AC, area05::proximity_cue<Area05Cue>, 801413D4, 801413E4)

// ---- the effect puffs ----

PSX_ROUTINE(801413F8, 801414BC, 801414D8, 801414E4)
  BLOCK(0x801413F8, 41)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.lh(v1, actor_rec::work_vec, s0);
    r.lh(a0, actor_rec::work_vec + 4, s0);
    TIMES_125(s1, v1);                                // fx, fz: work_vec to 125
    TIMES_125(s2, a0);
    r.negu(a1, a0);                                   // sx, sz: turned a quarter, to 25
    TIMES_25(s3, a1);
    TIMES_25(s4, v1);
    r.addu(a2, s3, s1);
    ANIM_ENTRY(v0, v1, s0);                           // only at frames first + 10, + 17
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.addiu(a0, v0, puff_frame_a);
    BEQ(v1, a0, 0x801414A4, r.addiu(v0, v0, puff_frame_b));
  BLOCK(0x8014149C, 2)
    BNE(v1, v0, 0x801414E4, r.nop());
  BLOCK(0x801414A4, 6)                                // f + s
    r.move(a0, s0);
    r.li(a1, effect_kind);
    r.addu(v0, s4, s2);
    r.sw(v0, 16, sp);
    JAL(res_spawn_actor_effect, r.li(a3, effect_height));
  BLOCK(0x801414BC, 7)                                // f - s
    r.subu(v0, s2, s4);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    r.li(a1, effect_kind);
    r.subu(a2, s1, s3);
    JAL(res_spawn_actor_effect, r.li(a3, effect_height));
  BLOCK(0x801414D8, 3)
    r.move(a0, s0);
    JAL(hopper_cue, r.li(a1, puff_sound));
  BLOCK(0x801414E4, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the idle step ----

PSX_ROUTINE(80141504, 80141528, 80141538, 80141578)
  BLOCK(0x80141504, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lh(a0, actor_rec::home, s0);
    r.lh(a1, actor_rec::home + 4, s0);
    r.lh(a2, actor_rec::range_b, s0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x80141528, 2)
    BEQ(v0, zero, 0x80141540, r.move(a0, s0));
  BLOCK(0x80141530, 2)                                // the player near home: the animation runs
    JAL(res_step_actor_anim, r.nop());
  BLOCK(0x80141538, 2)
    J(0x80141578, r.nop());
  BLOCK(0x80141540, 14)                               // else turn toward home
    TURN_HOME_ARGS(s0);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x80141578, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(80141588, 80141670, 801416BC, 801416C4, 8014170C, 8014173C, 80141768, 80141770,
            801417AC, 80141808, 80141818)
  BLOCK(0x80141588, 10)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x80141664, r.nop());
  BLOCK(0x801415B0, 30)                               // one-time set-up
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hopper_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, hopper_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, anim2);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, hopper_idle);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v1, anim_entry::first, v0);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lb(a0, actor_rec::index, s0);                   // the starting phase: 17 k rem the length
    r.lhu(a1, anim_entry::last, v0);
    r.nop();
    r.sll(t0, a0, 4);
    r.addu(t0, t0, a0);
    r.subu(a1, a1, v1);
    DIV_CHECKED(0x80141620, t0, a1)
  BLOCK(0x80141644, 8)
    r.mfhi(v0);
    r.nop();
    r.lw(a0, actor_rec::flags, s0);
    r.nop();
    r.ori(a0, a0, set_up_bit);
    r.sw(a0, actor_rec::flags, s0);
    r.addu(v0, v1, v0);
    r.sh(v0, actor_rec::anim_frame, s0);
  // ---- every frame ----
  BLOCK(0x80141664, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x80141670, 4)                                // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(s1, hopper_wind_up);
    BEQ(v1, s1, 0x80141704, r.li(v0, hopper_idle));
  BLOCK(0x80141680, 2)
    BEQ(v1, v0, 0x801416B4, r.li(v0, hopper_airborne));
  BLOCK(0x80141688, 2)
    BEQ(v1, v0, 0x80141744, r.li(v0, hopper_landing));
  BLOCK(0x80141690, 2)
    BEQ(v1, v0, 0x80141810, r.nop());
  BLOCK(0x80141698, 2)
    J(exit_block, r.nop());
  BLOCK(0x801416A0, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
  // ---- state 1: idle ----
  BLOCK(0x801416B4, 2)
    JAL(hopper_puffs, r.move(a0, s0));
  BLOCK(0x801416BC, 2)
    JAL(hopper_idle_step, r.move(a0, s0));
  BLOCK(0x801416C4, 10)
    ANIM_BELOW_LAST(exit_block, r.nop());
  BLOCK(0x801416EC, 6)                                // the animation ended: wind-up
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(s1, actor_rec::state, s0);
    r.sb(s1, actor_rec::anim, s0);
    r.lhu(v0, wind_up_anim + anim_entry::first, v1);
    J(exit_block, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 2: wind-up ----
  BLOCK(0x80141704, 2)
    JAL(hopper_idle_step, r.move(a0, s0));
  BLOCK(0x8014170C, 10)                               // from frame first + 7 on: the hop
    FIRST_FRAME();
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, launch_frame);
    r.sltu(v1, v1, v0);
    BNE(v1, zero, exit_block, r.nop());
  BLOCK(0x80141734, 2)
    JAL(hopper_launch, r.move(a0, s0));
  BLOCK(0x8014173C, 2)
    J(exit_block, r.nop());
  // ---- state 3: airborne ----
  BLOCK(0x80141744, 7)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, actor_rec::timer, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, s1, 0x80141768, r.move(a0, s0));
  BLOCK(0x80141760, 2)
    JAL(hopper_cue, r.li(a1, rise_sound));
  BLOCK(0x80141768, 2)
    JAL(res_test_actor_trigger, r.move(a0, s0));
  BLOCK(0x80141770, 2)
    BEQ(v0, zero, 0x801417AC, r.li(v0, hopper_landing));
  BLOCK(0x80141778, 13)                               // the trigger: landing, the hop slowed
    r.sb(v0, actor_rec::state, s0);
    r.sh(zero, actor_rec::vel + 2, s0);
    r.lh(v0, actor_rec::vel, s0);
    r.nop();
    r.sra(v0, v0, 1);
    r.sh(v0, actor_rec::vel, s0);
    r.lh(v0, actor_rec::vel + 4, s0);
    r.nop();
    r.sra(v0, v0, 1);
    r.sh(v0, actor_rec::vel + 4, s0);
    r.move(a0, s0);
    JAL(hopper_cue, r.li(a1, trigger_sound));
  BLOCK(0x801417AC, 10)                               // past frame first + 30: the sphere
    FIRST_FRAME();
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, sphere_frame);
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, exit_block, r.lh(a3, actor_rec::pos + 4, s0));
  BLOCK(0x801417D4, 13)
    SPHERE_ABOVE(s0, sphere_radius, sphere_above, sphere_class_a, sphere_class_b);
  BLOCK(0x80141808, 2)
    J(exit_block, r.nop());
  // ---- state 4: landing ----
  BLOCK(0x80141810, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80141818, 10)
    ANIM_BELOW_LAST(exit_block, r.nop());
  BLOCK(0x80141840, 7)                                // the animation ended: idle again
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, hopper_idle);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v1);
    J(exit_block, r.sh(v0, actor_rec::anim_frame, s0));
PSX_END
