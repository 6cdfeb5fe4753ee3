// area20's scene-exit task: its initialisation (0x8013D000), its step routine (0x8013D010) and
// the collision-body routine (0x8013D290) the step routine calls, all with a0 = the task_rec
// except the body routine.
//
// The exit box: centre x task_rec.link (+0x08), centre z +0x0C, half widths +0x0E (x) and +0x10
// (z); a point is inside when |dz| < half z and |dx| < half x (z first, signed, strict).
//
// Step (frame 24: s0 the task at sp+0x10, ra at sp+0x14; v0 0 on every path), on task_rec.step:
//   0  the player inside: step 1, main_rec.scene_sub 2, res_request_scene (0x12, scene_id, 2),
//      bodies on every mode-4 object (list 15); else the first mode-4 object of gv_object_slots
//      inside: step 2, its index in task_rec +0x14, its body (list 14)
//   1  bodies on every mode-4 object (list 15)
//   2  the player inside: step 3, res_request_scene (0x1A, scene_id, scene_sub); the chosen
//      object's body (list 14) in every case
//   3  the chosen object's body (list 14)
//   any other step: nothing.
//
// Bodies (a0 the list kind, a1 a record index or negative for every mode-4 record; frame 56: the
// direction (0x1000, 0, 0) at sp+0x10 with its fourth halfword unset, s0-s5 from sp+0x18, ra at
// sp+0x30): each res_alloc_body body (none: skipped) gets the 8 direction bytes, the record's
// x, y, radius 512, class words 0, z, and res_link_body (kind, body, gv_player).
#include "psx_routine.h"
#include "guest/area20/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/copy8.h"

using namespace psx;
using namespace area20;

namespace {
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t main_high = gv_main + 0x8000;       // the base the task reaches main_rec through
constexpr int16_t scene_id = main_rec::scene_id - 0x8000, scene_sub = main_rec::scene_sub - 0x8000;
constexpr int16_t centre_x = task_rec::link, centre_z = task_rec::arg, half_x = task_rec::arg_0e, half_z = task_rec::arg_10;
constexpr int16_t chosen = 0x14;                       // task_rec +0x14: the chosen record's index
constexpr uint32_t high_base = 0x800F0000;             // s3 of the body routine
constexpr int16_t player_from_high = static_cast<int16_t>(gv_player - high_base);
constexpr uint32_t slots_high = gv_object_slots & 0xFFFF0000u;
constexpr int16_t slots_low = static_cast<int16_t>(gv_object_slots & 0xFFFF);
constexpr int16_t dir_one = 0x1000;
static_assert(hi(player_x) == hi(player_z));
static_assert(hi(main_high) == (main_high >> 16));
}  // namespace

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 4)
    r.sh(zero, task_rec::step, a0);
    r.sh(zero, 0x16, a0);
    JR(ra, r.move(v0, zero));
PSX_END

// One axis of the exit box over four blocks from `a` (A of `n` instructions, then 2, 2 and 4):
// `load` (n - 4 instructions) puts the point's coordinate in v0 (the centre is in a3), a2 := the
// half width at `half`; a0 := |point - centre|; outside goes on at `out`, `delay` in the
// branch's delay either way.
#define BOX_AXIS(a, n, load, half, out, delay)        \
  BLOCK(a, n)                                         \
    load;                                             \
    r.lh(a2, half, s0);                               \
    r.subu(v1, v0, a3);                               \
    BGEZ(v1, (a) + 4 * (n) + 8, r.nop());             \
  BLOCK((a) + 4 * (n), 2)                             \
    J((a) + 4 * (n) + 16, r.subu(a0, a3, v0));        \
  BLOCK((a) + 4 * (n) + 8, 2)                         \
    r.subu(a0, v0, a3);                               \
    r.nop();                                          \
  BLOCK((a) + 4 * (n) + 16, 4)                        \
    r.slt(v0, a0, a2);                                \
    r.nop();                                          \
    BEQ(v0, zero, out, delay);

#define PLAYER_COORD(at)                              \
    r.lui(a1, hi(at));                                \
    r.lw(v0, lo(at), a1)

#define RECORD_COORD(off)                             \
    r.lw(v0, off, t1);                                \
    r.nop()

// The body "accepts 0x8013D0FC, 0x8013D26C, 0x8013D274 and 0x8013D27C".
PSX_BODY_ACCEPTS(8013D010, 8013D0FC, 8013D26C, 8013D274, 8013D27C)
PSX_ROUTINE(8013D010, 8013D0FC, 8013D26C, 8013D27C)
  BLOCK(0x8013D010, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 0x10, sp);
    r.move(s0, a0);
    r.sw(ra, 0x14, sp);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013D0FC, r.slti(v0, v1, 2));        // step 1: the bodies of every object
  BLOCK(0x8013D030, 2)
    BEQ(v0, zero, 0x8013D048, r.li(v0, 2));
  BLOCK(0x8013D038, 2)
    BEQ(v1, zero, 0x8013D060, r.lh(a3, centre_z, s0));
  BLOCK(0x8013D040, 2)
    J(0x8013D27C, r.nop());                             // negative: nothing
  BLOCK(0x8013D048, 2)
    BEQ(v1, v0, 0x8013D1C8, r.li(v0, 3));
  BLOCK(0x8013D050, 2)
    BEQ(v1, v0, 0x8013D26C, r.nop());
  BLOCK(0x8013D058, 2)
    J(0x8013D27C, r.nop());                             // above 3: nothing
  // step 0: the player in the box?
  BOX_AXIS(0x8013D060, 6, PLAYER_COORD(player_z), half_z, 0x8013D108, r.lh(a3, centre_x, s0))
  BOX_AXIS(0x8013D098, 6, PLAYER_COORD(player_x), half_x, 0x8013D10C, r.move(t0, zero))
  BLOCK(0x8013D0D0, 11)                                 // it is: the exit request
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s0);
    r.lui(v1, hi(main_high));
    r.addiu(v1, v1, lo(main_high));
    r.li(v0, exit_scene_sub);
    r.sh(v0, scene_sub, v1);
    r.lhu(a1, scene_id, v1);
    r.li(a0, exit_request);
    r.li(a2, exit_scene_sub);
    JAL(res_request_scene, r.nop());
  BLOCK(0x8013D0FC, 3)
    r.li(a0, all_objects_list);
    J(0x8013D274, r.li(a1, -1));
  BLOCK(0x8013D108, 1)                                  // else the first mode-4 object in the box
    r.move(t0, zero);
  BLOCK(0x8013D10C, 2)
    r.lui(t1, static_cast<uint16_t>(slots_high >> 16));
    r.addiu(t1, t1, slots_low);
  BLOCK(0x8013D114, 4)
    r.lbu(v0, object_slot_rec::kind, t1);
    r.li(v1, eligible_mode);
    BNE(v0, v1, 0x8013D1AC, r.lh(a3, centre_z, s0));
  BOX_AXIS(0x8013D124, 6, RECORD_COORD(object_slot_rec::pos + 8), half_z, 0x8013D1AC, r.lh(a3, centre_x, s0))
  BOX_AXIS(0x8013D15C, 6, RECORD_COORD(object_slot_rec::pos), half_x, 0x8013D1AC, r.nop())
  BLOCK(0x8013D194, 6)                                  // found: step 2 on this object
    r.li(v0, 2);
    r.sh(v0, task_rec::step, s0);
    r.sh(t0, chosen, s0);
    r.li(a0, chosen_object_list);
    J(0x8013D274, r.move(a1, t0));
  BLOCK(0x8013D1AC, 1)
    r.addiu(t0, t0, 1);
  BLOCK(0x8013D1B0, 4)
    r.slti(v0, t0, object_slot_count);
    r.addiu(t1, t1, object_slot_rec::size);
    BNE(v0, zero, 0x8013D114, r.nop());
  BLOCK(0x8013D1C0, 2)
    J(0x8013D27C, r.nop());
  // step 2: the player in the box?
  BLOCK(0x8013D1C8, 3)
    r.lh(a3, centre_z, s0);
    r.nop();
    r.nop();
  BOX_AXIS(0x8013D1D4, 7, r.nop(); PLAYER_COORD(player_z), half_z, 0x8013D26C, r.lh(a3, centre_x, s0))
  BOX_AXIS(0x8013D210, 6, PLAYER_COORD(player_x), half_x, 0x8013D26C, r.nop())
  BLOCK(0x8013D248, 9)                                  // it is: step 3 and the object's request
    r.li(v0, 3);
    r.sh(v0, task_rec::step, s0);
    r.lui(v1, hi(main_high));
    r.addiu(v1, v1, lo(main_high));
    r.lhu(a1, scene_id, v1);
    r.lhu(a2, scene_sub, v1);
    r.li(a0, object_exit_request);
    JAL(res_request_scene, r.nop());
  BLOCK(0x8013D26C, 2)                                  // steps 2 and 3: the chosen object's body
    r.lh(a1, chosen, s0);
    r.li(a0, chosen_object_list);
  BLOCK(0x8013D274, 2)
    JAL(exit_bodies, r.nop());
  BLOCK(0x8013D27C, 5)
    r.lw(ra, 0x14, sp);
    r.lw(s0, 0x10, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef BOX_AXIS
#undef PLAYER_COORD
#undef RECORD_COORD

// Of the routine's block starts "its body accepts all but the first two", 0x8013D374 among
// them (the record by its index, which only the plain entry's first test reaches).
PSX_BODY_FROM(8013D290, 0x8013D2E4)
PSX_ROUTINE(8013D290, 8013D2FC, 8013D35C, 8013D37C, 8013D3FC)
  BLOCK(0x8013D290, 15)
    r.addiu(sp, sp, -56);
    r.save(0x18, s0, s1, s2, s3, s4, s5, ra);
    r.move(s2, a0);
    r.li(v0, dir_one);                                  // the direction (0x1000, 0, 0)
    r.sh(v0, 0x10, sp);
    r.sh(zero, 0x12, sp);
    r.sh(zero, 0x14, sp);
    BGEZ(a1, 0x8013D374, r.move(s0, a1));
  BLOCK(0x8013D2CC, 6)                                  // every mode-4 record
    r.move(s1, zero);
    r.lui(s3, static_cast<uint16_t>(high_base >> 16));
    r.li(s4, exit_body_radius);
    r.li(s5, eligible_mode);
    r.lui(s0, static_cast<uint16_t>(slots_high >> 16));
    r.addiu(s0, s0, slots_low);
  BLOCK(0x8013D2E4, 4)
    r.lbu(v0, object_slot_rec::kind, s0);
    r.nop();
    BNE(v0, s5, 0x8013D35C, r.nop());
  BLOCK(0x8013D2F4, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(0x8013D2FC, 3)
    r.move(a1, v0);
    BEQ(v0, zero, 0x8013D35C, r.nop());
  BLOCK(0x8013D308, 21)
    COPY8(0x10, sp, body_rec::push, a1);
    r.nop();
    r.lw(v0, object_slot_rec::pos, s0);
    r.lw(v1, object_slot_rec::pos + 4, s0);
    r.sw(v0, body_rec::pos, a1);
    r.sw(v1, body_rec::pos + 4, a1);
    r.sh(s4, body_rec::radius, a1);
    r.sh(zero, body_rec::class_a, a1);
    r.sh(zero, body_rec::class_b, a1);
    r.lw(v0, object_slot_rec::pos + 8, s0);
    r.move(a0, s2);
    r.addiu(a2, s3, player_from_high);
    JAL(res_link_body, r.sw(v0, body_rec::pos + 8, a1));
  BLOCK(0x8013D35C, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, object_slot_count);
    BNE(v0, zero, 0x8013D2E4, r.addiu(s0, s0, object_slot_rec::size));
  BLOCK(0x8013D36C, 2)
    J(0x8013D3FC, r.nop());
  BLOCK(0x8013D374, 2)                                  // one record by its index
    JAL(res_alloc_body, r.nop());
  BLOCK(0x8013D37C, 3)
    r.move(a1, v0);
    BEQ(v0, zero, 0x8013D3FC, r.nop());
  BLOCK(0x8013D388, 29)
    r.sll(v0, s0, 5);
    r.sll(v1, s0, 2);
    r.addu(v0, v0, v1);
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 4);                                   // 592 x index
    r.lui(v1, static_cast<uint16_t>(slots_high >> 16));
    r.addu(s0, v1, v0);
    COPY8(0x10, sp, body_rec::push, a1);
    r.lw(v0, slots_low + object_slot_rec::pos, s0);
    r.lw(v1, slots_low + object_slot_rec::pos + 4, s0);
    r.sw(v0, body_rec::pos, a1);
    r.sw(v1, body_rec::pos + 4, a1);
    r.li(v0, exit_body_radius);
    r.sh(v0, body_rec::radius, a1);
    r.sh(zero, body_rec::class_a, a1);
    r.sh(zero, body_rec::class_b, a1);
    r.lw(v0, slots_low + object_slot_rec::pos + 8, s0);
    r.move(a0, s2);
    r.lui(a2, hi(gv_player));
    r.addiu(a2, a2, lo(gv_player));
    JAL(res_link_body, r.sw(v0, body_rec::pos + 8, a1));
  BLOCK(0x8013D3FC, 10)
    r.restore(0x18, s0, s1, s2, s3, s4, s5, ra);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
