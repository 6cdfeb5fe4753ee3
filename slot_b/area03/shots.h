// The shot pool of the drop-in actors, which area03 carries and area13 carries in part at its
// own places: 20-byte shot records (s16 position +0, s16 velocity +8, life byte +16, owner
// index +18, contact flag +19), the routine that frees them and registers the per-frame
// mover, the free-record search, the record start, the launch from an actor's attach
// points, the mover and its contact step. Each routine is a template over a layout that gives
// its start and the data it reaches; every other code address keeps its distance from the
// routine's start.
//
//   shots_reset    A::reset: life bytes of records A::shot_records - 1 .. 0 at A::shots
//                  cleared, then res_register_routine(A::mover), whose v0 it answers. Frame 24.
//   shot_search    A::search (leaf; changes v0, v1, a0): the highest index whose life byte
//                  (signed) is 0, else -1.
//   shot_start     A::start, calling A::search. a0 = point, a1 = velocity (three s16 each),
//                  a2 = owner index, a3 = contact flag (low bytes kept). No free record: nothing
//                  written, v0 = -4. Else the record takes the point, the velocity, life 8 and
//                  the two bytes (stores +0, +2, +4, +8, +10, +16, +18, +19, +12); v0 = the
//                  record. Frame 40: s0..s3 +16..+28, ra +32.
//   shot_launch    A::launch, calling A::start. a0 = actor: the direction from its second
//                  attach point to its first (actor_rec.attach_b, actor_rec.attach; s16 x, y, z
//                  at each record's start), normalised in the frame and divided by 64 toward
//                  zero, starts a shot at the first point with the actor's own table index
//                  (+0xCB) as owner, the contact flag 0 while the actor plays animation 5, else 1.
//                  Frame 40: vector +16, s0 (first point) +24, s1 (actor) +28, ra +32.
//   shot_mover     A::mover (registered, no argument): every live record from the last down to
//                  record 0 loses a frame of life, moves by its velocity (16-bit sums), shows
//                  res_emit_at_point_v(record, vel y, vel z) there and, with its contact flag
//                  set, runs the contact step. Frame 32: s0 record +16, s1 counter +20, ra +24.
//   shot_contact   A::contact. a0 = shot: owner := gv_actor_table + 228 x the owner index
//                  (unchecked); when res_test_player_near(x, z, 200) answers and |shot y -
//                  player y + 125| <= 200, res_actor_add_sphere_alt(owner, 100, x, y, [z, 0x201,
//                  0x202]), its body not kept. Frame 48: s0 +32, s1 +36, ra +40.
#pragma once

#include "psx_routine.h"
#include "shared/free_record_search.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

// 13 instructions: the life byte in v0 (already lowered) stored for the shot record in REC,
// then its position moved by its velocity (16-bit sums; x and y stored before z). Uses v0,
// v1, a1 and a2; a2 keeps velocity z, a1 velocity y.
#define SHOT_LIFE_AND_MOVE(REC)                    \
    r.sb(v0, area03::shot::life, REC);             \
    r.lhu(v0, area03::shot::x, REC);               \
    r.lhu(v1, area03::shot::vx, REC);              \
    r.lhu(a1, area03::shot::vy, REC);              \
    r.addu(v0, v0, v1);                            \
    r.lhu(v1, area03::shot::y, REC);               \
    r.sh(v0, area03::shot::x, REC);                \
    r.addu(v1, v1, a1);                            \
    r.lhu(v0, area03::shot::z, REC);               \
    r.lhu(a2, area03::shot::vz, REC);              \
    r.sh(v1, area03::shot::y, REC);                \
    r.addu(v0, v0, a2);                            \
    r.sh(v0, area03::shot::z, REC)

namespace shot {
constexpr int16_t x = 0x00, y = 0x02, z = 0x04;
constexpr int16_t vx = 0x08, vy = 0x0A, vz = 0x0C;
constexpr int16_t life = 0x10, owner = 0x12, contact = 0x13;
constexpr int16_t stride = 20;
constexpr int16_t start_life = 8;
constexpr int16_t near_range = 200;                 // on the ground plane
constexpr int16_t level_lift = 125;                 // the window's centre lies this far above the player
constexpr int16_t level_reach = 200;                // and reaches this far either way
constexpr int16_t sphere_radius = 100, sphere_class_a = 0x201, sphere_class_b = 0x202;
constexpr int16_t speed_shift = 6;                  // the unit direction / 64
constexpr uint8_t plain_anim = 5;                   // shots launched in it get no contact step
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
}  // namespace shot

PSX_CODE(shots_reset)
  static_assert(A::shot_records >= 1 && A::shot_records <= 32);
  BLOCK(A::reset, 6)
    r.addiu(sp, sp, -24);
    r.li(v1, A::shot_records - 1);
    r.lui(v0, hi(A::shots));
    r.addiu(v0, v0, lo(A::shots));
    r.addiu(v0, v0, shot::stride * (A::shot_records - 1));   // the last record first
    r.sw(ra, 16, sp);
  BLOCK(A::reset + 0x18, 4)
    r.sb(zero, shot::life, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::reset + 0x18, r.addiu(v0, v0, -shot::stride));
  BLOCK(A::reset + 0x28, 3)
    r.lui(a0, hi(A::mover));
    JAL(res_register_routine, r.addiu(a0, a0, lo(A::mover)));
  BLOCK(A::reset + 0x34, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(shot_search)
  static_assert(A::shot_records >= 1 && A::shot_records <= 32);
  PSX_FREE_RECORD_SEARCH(A::search, A::shots, A::shot_records, shot::stride, r.lb(v0, shot::life, a0))
PSX_END

PSX_CODE(shot_start)
  BLOCK(A::start, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    JAL(A::search, r.move(s3, a3));                    // the search leaves a1..a3 and s0..s3
  BLOCK(A::start + 0x2C, 4)
    r.move(v1, v0);
    r.li(v0, -1);
    BEQ(v1, v0, A::start + 0x90, r.sll(v0, v1, 2));    // none free: v0 = -4, nothing written
  BLOCK(A::start + 0x3C, 21)
    r.addu(v0, v0, v1);                                // record = shots + 20 index
    r.sll(v0, v0, 2);
    r.lui(v1, hi(A::shots));
    r.addiu(v1, v1, lo(A::shots));
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, s0);
    r.lhu(a0, 2, s0);
    r.lhu(a1, 4, s0);
    r.sh(v1, shot::x, v0);
    r.sh(a0, shot::y, v0);
    r.sh(a1, shot::z, v0);
    r.lhu(v1, 0, s1);
    r.lhu(a0, 2, s1);
    r.lhu(a1, 4, s1);
    r.li(a2, shot::start_life);
    r.sh(v1, shot::vx, v0);
    r.sh(a0, shot::vy, v0);
    r.sb(a2, shot::life, v0);
    r.sb(s2, shot::owner, v0);
    r.sb(s3, shot::contact, v0);
    r.sh(a1, shot::vz, v0);                            // velocity z last
  BLOCK(A::start + 0x90, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(shot_launch)
  BLOCK(A::launch, 23)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lw(v1, actor_rec::attach_b, s1);                 // the second point
    r.lw(s0, actor_rec::attach, s1);                   // the first point
    r.nop();
    r.lhu(v0, 0, s0);
    r.lhu(a0, 0, v1);
    r.lhu(a1, 2, s0);
    r.subu(v0, v0, a0);
    r.lhu(a0, 2, v1);
    r.sh(v0, 16, sp);                                  // first - second, x
    r.lhu(v0, 4, s0);
    r.subu(a1, a1, a0);
    r.lhu(a0, 4, v1);
    r.sh(a1, 18, sp);                                  // y
    r.subu(v0, v0, a0);
    r.sh(v0, 20, sp);                                  // z
    r.addiu(a0, sp, 16);
    JAL(res_normalize_vector, r.addiu(a1, sp, 16));
  BLOCK(A::launch + 0x5C, 4)                           // each component / 64 toward zero
    r.lh(v0, 16, sp);
    r.nop();
    BGEZ(v0, A::launch + 0x70, r.move(v1, v0));
  BLOCK(A::launch + 0x6C, 1)
    r.addiu(v1, v0, 63);
  BLOCK(A::launch + 0x70, 6)
    r.sra(v1, v1, shot::speed_shift);
    r.sh(v1, 16, sp);
    r.lh(v0, 18, sp);
    r.nop();
    BGEZ(v0, A::launch + 0x8C, r.move(v1, v0));
  BLOCK(A::launch + 0x88, 1)
    r.addiu(v1, v0, 63);
  BLOCK(A::launch + 0x8C, 6)
    r.sra(v1, v1, shot::speed_shift);
    r.sh(v1, 18, sp);
    r.lh(v0, 20, sp);
    r.nop();
    BGEZ(v0, A::launch + 0xA8, r.move(v1, v0));
  BLOCK(A::launch + 0xA4, 1)
    r.addiu(v1, v0, 63);
  BLOCK(A::launch + 0xA8, 6)
    r.sra(v1, v1, shot::speed_shift);
    r.sh(v1, 20, sp);
    r.lbu(v1, actor_rec::anim, s1);
    r.li(v0, shot::plain_anim);
    BEQ(v1, v0, A::launch + 0xC4, r.move(a3, zero));   // animation 5: no contact step
  BLOCK(A::launch + 0xC0, 1)
    r.li(a3, 1);
  BLOCK(A::launch + 0xC4, 4)
    r.lb(a2, actor_rec::index, s1);                    // the owner: the actor's own index
    r.move(a0, s0);
    JAL(A::start, r.addiu(a1, sp, 16));
  BLOCK(A::launch + 0xD4, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(shot_mover)
  BLOCK(A::mover, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.li(s1, A::shot_records - 1);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(A::shots));
    r.addiu(s0, s0, lo(A::shots));
    r.addiu(s0, s0, shot::stride * (A::shot_records - 1));   // the last record first
    r.sw(ra, 24, sp);
  BLOCK(A::mover + 0x20, 4)                            // each record
    r.lb(v0, shot::life, s0);
    r.nop();
    BEQ(v0, zero, A::mover + 0x84, r.addiu(v0, v0, -1));   // free
  BLOCK(A::mover + 0x30, 15)
    SHOT_LIFE_AND_MOVE(s0);
    JAL(res_emit_at_point_v, r.move(a0, s0));          // at the new position
  BLOCK(A::mover + 0x6C, 4)
    r.lb(v0, shot::contact, s0);
    r.nop();
    BEQ(v0, zero, A::mover + 0x84, r.nop());
  BLOCK(A::mover + 0x7C, 2)
    JAL(A::contact, r.move(a0, s0));
  BLOCK(A::mover + 0x84, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, A::mover + 0x20, r.addiu(s0, s0, -shot::stride));
  BLOCK(A::mover + 0x90, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(shot_contact)
  using namespace shot;
  BLOCK(A::contact, 18)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.lb(v0, owner, s0);
    r.lui(v1, hi(gv_actor_table));
    r.addiu(v1, v1, lo(gv_actor_table));
    r.sll(a0, v0, 3);                                  // owner = table + 228 index
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.addu(s1, a0, v1);
    r.sw(ra, 40, sp);
    r.lh(a0, x, s0);
    r.lh(a1, z, s0);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(A::contact + 0x48, 2)
    BEQ(v0, zero, A::contact + 0xA0, r.lh(v0, y, s0));   // the player is not near
  BLOCK(A::contact + 0x50, 6)
    r.lui(v1, hi(player_y));
    r.lw(v1, lo(player_y), v1);
    r.addiu(v0, v0, level_lift);
    r.subu(v0, v0, v1);                                // shot y - player y + 125
    BGEZ(v0, A::contact + 0x6C, r.nop());
  BLOCK(A::contact + 0x68, 1)
    r.negu(v0, v0);
  BLOCK(A::contact + 0x6C, 3)
    r.slti(v0, v0, level_reach + 1);
    BEQ(v0, zero, A::contact + 0xA0, r.lh(a2, x, s0));   // not level with the player
  BLOCK(A::contact + 0x78, 10)
    r.lh(a3, y, s0);
    r.lh(v0, z, s0);
    r.li(v1, sphere_class_a);
    r.sw(v0, 16, sp);
    r.li(v0, sphere_class_b);
    r.sw(v1, 20, sp);
    r.sw(v0, 24, sp);
    r.move(a0, s1);
    JAL(res_actor_add_sphere_alt, r.li(a1, sphere_radius));
  BLOCK(A::contact + 0xA0, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

}  // namespace area03
