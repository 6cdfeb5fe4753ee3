// The pursuer's sensing, shape and state-entry routines (a0 = the actor in each):
//
//   0x8014173C  shape and effect step, a1 = selector: 1 shows model 0x17, 0 model 0xA8, 2
//               model 0xA9, any other value none (tested as a1 == 1, a1 < 2, a1 == 0,
//               a1 == 2); then always res_start_area_effect (&pos, 1, 0, 0xC8); with the
//               player within 0x600 of the actor's ground point it plays sound 0x5B on
//               frames whose count is a multiple of 5, and on the others when bits 8-9 of
//               a fresh draw from gv_rand_seed are both 0. Frame 24 bytes, s0 (the actor) at
//               sp+16, ra at +20.
//   0x80141840  noticing test, a1 = 1: the view cone (res_test_player_in_cone (actor, 90,
//               0xB50)), a1 = 0: the home column (res_test_player_near_point (actor, home x,
//               pos y, home z, sp+16 = the s16 at +0xA6)). v0 = 1 when that test holds and the
//               player's y is at least gv_pursuit_ceiling (not above it), else 0. Frame 40
//               bytes: s0 (the result) at sp+24, s1 and s2 (the level flag) at +28 and +32, ra
//               at +36.
//   0x801418D8  cube test, a1 = half-size: v0 = 1 when on each of x, y and z the distance
//               between the player's and the actor's s32 words is below a1 (the difference
//               taken the other way round where player - actor is negative), else 0. Leaf.
//   0x80141998  enter rest: state 1, animation 0 from its first frame, the timer armed with
//               64 + bits 9-15 of a fresh draw from gv_rand_seed (64..191). Frame 24 bytes,
//               ra at sp+16.
//   0x801419F0  enter pursue: state 3, animation 0 from its first frame, speed 0, flags bit
//               16 set; v0 = the new flags. Leaf.
#include "psx_routine.h"
#include "guest/area02/pursuer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4;
constexpr uint32_t player_z = player_x + 8;

constexpr int16_t model_odd = 0x17, model_even = 0xA8, model_rest = 0xA9;
constexpr int16_t effect_size = 0xC8;
constexpr int16_t near_distance = 0x600;
constexpr int16_t growl = 0x5B;
constexpr int16_t cone_angle = 90, cone_reach = 0xB50;
constexpr uint32_t div5_magic = 0xCCCCCCCD;   // q = (n x this) >> 34 = n / 5
constexpr int16_t rest_wait_base = 64;
constexpr int16_t state_rest = 1, state_pursue = 3;
constexpr uint16_t flag_pursuing = 1;         // bit 16 of actor_rec.flags, as the upper half
}  // namespace

// ---- 0x8014173C: shape, area effect and the occasional sound ----
// The body holds the blocks "from 0x801417A8 on".
PSX_BODY_ACCEPTS(8014173C, 801417A8, 801417B0, 801417BC, 801417CC, 801417D4, 801417FC, 80141824,
                 80141830)
PSX_ROUTINE(8014173C, 801417A8, 801417BC, 801417CC, 80141830)
  BLOCK(0x8014173C, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.li(v0, 1);
    BEQ(a1, v0, 0x80141780, r.sw(ra, 20, sp));
  BLOCK(0x80141754, 3)
    r.slti(v0, a1, 2);
    BEQ(v0, zero, 0x80141770, r.li(v0, 2));
  BLOCK(0x80141760, 2)
    BEQ(a1, zero, 0x8014178C, r.addiu(a0, s0, actor_rec::pos));
  BLOCK(0x80141768, 2)                               // negative: no model
    J(0x801417B0, r.li(a1, 1));
  BLOCK(0x80141770, 2)
    BEQ(a1, v0, 0x80141798, r.addiu(a0, s0, actor_rec::pos));
  BLOCK(0x80141778, 2)                               // above 2: no model
    J(0x801417B0, r.li(a1, 1));
  BLOCK(0x80141780, 3)                               // 1
    r.move(a0, s0);
    J(0x801417A0, r.li(a1, model_odd));
  BLOCK(0x8014178C, 3)                               // 0
    r.move(a0, s0);
    J(0x801417A0, r.li(a1, model_even));
  BLOCK(0x80141798, 2)                               // 2
    r.move(a0, s0);
    r.li(a1, model_rest);
  BLOCK(0x801417A0, 2)
    JAL(res_set_object_model, r.nop());
  BLOCK(0x801417A8, 2)
    r.addiu(a0, s0, actor_rec::pos);
    r.li(a1, 1);
  BLOCK(0x801417B0, 3)                               // the area effect, in every case
    r.move(a2, zero);
    JAL(res_start_area_effect, r.li(a3, effect_size));
  BLOCK(0x801417BC, 4)
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    JAL(res_test_player_near, r.li(a2, near_distance));
  BLOCK(0x801417CC, 2)
    BEQ(v0, zero, 0x80141830, r.lui(v1, hi(frame_count)));
  BLOCK(0x801417D4, 10)                              // frame count a multiple of 5: the sound
    r.lw(v1, lo(frame_count), v1);
    r.lui(v0, static_cast<uint16_t>(div5_magic >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(div5_magic));
    r.multu(v1, v0);
    r.mfhi(t0);
    r.srl(v0, t0, 2);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    BEQ(v1, a0, 0x80141824, r.nop());
  BLOCK(0x801417FC, 10)                              // else one chance in 4 from the seed
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0x300);
    BNE(v0, zero, 0x80141830, r.nop());
  BLOCK(0x80141824, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, growl));
  BLOCK(0x80141830, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80141840: the noticing test ----
// The body holds "0x80141884, 0x8014188C and 0x801418B0 to 0x801418C0".
PSX_BODY_ACCEPTS(80141840, 80141884, 8014188C, 801418B0, 801418B8, 801418BC, 801418C0)
PSX_ROUTINE(80141840, 80141884, 801418B0)
  BLOCK(0x80141840, 13)
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);
    r.lui(v1, hi(gv_pursuit_ceiling));
    r.lw(v1, lo(gv_pursuit_ceiling), v1);
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.sw(s1, 28, sp);
    r.slt(s1, v0, v1);                               // above the ceiling
    r.xori(s1, s1, 1);                               // the level flag
    r.sw(s2, 32, sp);
    r.move(s2, s1);
    BEQ(a1, zero, 0x80141894, r.sw(ra, 36, sp));
  BLOCK(0x80141874, 4)                               // the view cone
    r.li(a1, cone_angle);
    r.li(a2, cone_reach);
    JAL(res_test_player_in_cone, r.move(s0, zero));
  BLOCK(0x80141884, 2)
    BEQ(v0, zero, 0x801418BC, r.nop());
  BLOCK(0x8014188C, 2)
    J(0x801418BC, r.move(s0, s2));
  BLOCK(0x80141894, 7)                               // the range around the home column
    r.lh(v0, actor_rec::range_b, a0);
    r.lh(a1, actor_rec::home, a0);
    r.lw(a2, actor_rec::pos + 4, a0);
    r.lh(a3, actor_rec::home + 4, a0);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.move(s0, zero));
  BLOCK(0x801418B0, 2)
    BEQ(v0, zero, 0x801418BC, r.nop());
  BLOCK(0x801418B8, 1)
    r.move(s0, s1);
  BLOCK(0x801418BC, 1)
    r.move(v0, s0);
  BLOCK(0x801418C0, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// The y or z test: the actor's word at `pos` (v1) against the player's in a2, v0 = |player -
// actor| < a1 (t1 = player - actor); the blocks up to the join at `at` + 0x28.
#define PSX_NEAR_ON_AXIS(at, pos)                                            \
  BLOCK(at, 6)                                                               \
    r.lw(v1, pos, a0);                                                       \
    r.nop();                                                                 \
    r.subu(t1, a2, v1);                                                      \
    r.slt(v0, t1, a1);                                                       \
    BLTZ(t1, (at) + 0x20, r.nop());                                          \
  BLOCK((at) + 0x18, 2)                                                      \
    J((at) + 0x28, r.nop());                                                 \
  BLOCK((at) + 0x20, 2)                                                      \
    r.subu(v0, v1, a2);                                                      \
    r.slt(v0, v0, a1);

// ---- 0x801418D8: the player inside the cube of half-size a1 ----
// Per axis: the player's word (v0 for x, a2 for y and z), v1 = the actor's, t1 = player -
// actor; v0 = the axis passes. An axis that fails returns its v0 (0); t0 is the result.
PSX_ROUTINE(801418D8)
  BLOCK(0x801418D8, 7)                               // x
    r.lui(v0, hi(player_x));
    r.lw(v1, actor_rec::pos, a0);
    r.lw(v0, lo(player_x), v0);
    r.move(t0, zero);                                // result 0
    r.subu(t1, v0, v1);
    BLTZ(t1, 0x80141900, r.nop());
  BLOCK(0x801418F4, 3)
    r.slt(v0, t1, a1);
    J(0x80141908, r.nop());
  BLOCK(0x80141900, 2)
    r.subu(v0, v1, v0);
    r.slt(v0, v0, a1);
  BLOCK(0x80141908, 4)
    r.lui(a2, hi(player_y));
    r.lw(a2, lo(player_y), a2);
    BEQ(v0, zero, 0x80141990, r.nop());
  PSX_NEAR_ON_AXIS(0x80141918, actor_rec::pos + 4)        // y
  BLOCK(0x80141940, 4)
    r.lui(a2, hi(player_z));
    r.lw(a2, lo(player_z), a2);
    BEQ(v0, zero, 0x80141990, r.nop());
  PSX_NEAR_ON_AXIS(0x80141950, actor_rec::pos + 8)        // z
  BLOCK(0x80141978, 4)
    r.nop();
    r.nop();
    BEQ(v0, zero, 0x8014198C, r.nop());
  BLOCK(0x80141988, 1)                               // all three pass
    r.li(t0, 1);
  BLOCK(0x8014198C, 1)
    r.move(v0, t0);
  BLOCK(0x80141990, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x80141998: enter rest ----
// The body holds its entry "0x801419E0" alone.
PSX_BODY_ACCEPTS(80141998, 801419E0)
PSX_ROUTINE(80141998, 801419E0)
  BLOCK(0x80141998, 18)
    r.addiu(sp, sp, -24);
    r.li(v0, state_rest);
    r.sb(v0, actor_rec::state, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a1, lo(gv_rand_seed), v1, r.lw(a2, actor_rec::anim_table, a0));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    r.lhu(a2, anim_entry::first, a2);
    r.sw(ra, 16, sp);
    r.addiu(a1, v0, rest_wait_base);
    JAL(res_run_actor_timer, r.sh(a2, actor_rec::anim_frame, a0));
  BLOCK(0x801419E0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x801419F0: enter pursue ----
PSX_ROUTINE(801419F0)
  BLOCK(0x801419F0, 12)
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, state_pursue);
    r.sb(v0, actor_rec::state, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.sh(zero, actor_rec::speed, a0);
    r.lhu(v1, anim_entry::first, v1);
    r.lui(a1, flag_pursuing);
    r.or_(v0, v0, a1);
    r.sw(v0, actor_rec::flags, a0);
    JR(ra, r.sh(v1, actor_rec::anim_frame, a0));
PSX_END
