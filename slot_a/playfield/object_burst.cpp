// The object burst (guest 0x80136000): every live object of gv_obj_slots goes up in a
// resident effect of kind 0x105 at its position and its slot is freed. The end-of-play
// step runs it once, when the play is over.
//
// For slot n = 0..15 (slot at gv_obj_slots + 120 n): a slot whose kind word is non-zero is
// live; its position (the object record's s32 x, y, z at slot +0x28, +0x2C, +0x30) is
// halved with an arithmetic shift and kept as three s16 at sp+16..sp+21, res_spawn_effect
// (0x105, sp + 16) starts the effect, and the kind word is cleared. The record itself keeps
// its values. a0 is set to the effect kind in the delay slot of the slot test, so also for
// a free slot; a2 and a3 are not set.
//
// Frame: 40 bytes, the effect point at sp+16, s0 at sp+24, s1 at sp+28, s2 at sp+32, ra at
// sp+36. Across the call s1 = the slot, s0 = s1 + 4 (its object record) and s2 = the slot
// number; the call returns to 0x8013606C.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t burst_effect = 0x105;
constexpr int16_t pos_x = static_cast<int16_t>(obj_rec::pos);       // from the object record
constexpr int16_t pos_y = static_cast<int16_t>(obj_rec::pos + 4);
constexpr int16_t pos_z = static_cast<int16_t>(obj_rec::pos + 8);
constexpr int16_t point = 16;                                       // the effect point in the frame
}  // namespace

PSX_ROUTINE(80136000, 8013606C)
  BLOCK(0x80136000, 9)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, zero);                                 // slot number
    r.sw(s1, 28, sp);
    r.lui(s1, hi(gv_obj_slots));
    r.addiu(s1, s1, lo(gv_obj_slots));                // slot 0
    r.sw(s0, 24, sp);
    r.addiu(s0, s1, obj_slot_rec::obj);               // its object record
    r.sw(ra, 36, sp);
  BLOCK(0x80136024, 4)                                // one slot
    r.lw(v0, obj_slot_rec::kind, s1);
    r.nop();
    BEQ(v0, zero, 0x80136070, r.li(a0, burst_effect));   // free: next slot
  BLOCK(0x80136034, 14)                               // live: the effect at half its position
    r.lw(v0, pos_x, s0);
    r.nop();
    r.sra(v0, v0, 1);
    r.sh(v0, point, sp);
    r.lw(v0, pos_y, s0);
    r.nop();
    r.sra(v0, v0, 1);
    r.sh(v0, point + 2, sp);
    r.lw(v0, pos_z, s0);
    r.nop();
    r.sra(v0, v0, 1);
    r.addiu(a1, sp, point);
    JAL(res_spawn_effect, r.sh(v0, point + 4, sp));
  BLOCK(0x8013606C, 1)
    r.sw(zero, obj_slot_rec::kind, s1);               // the slot is free
  BLOCK(0x80136070, 5)
    r.addiu(s1, s1, obj_slot_rec::size);
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, obj_slot_count);
    BNE(v0, zero, 0x80136024, r.addiu(s0, s0, obj_slot_rec::size));
  BLOCK(0x80136084, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
