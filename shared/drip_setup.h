// The drip points' set-up, carried by area06, area10, area11 and area18 at their own
// addresses with their own 32 records and count byte: it turns the area's effect block
// (main_rec.effect_data) into drip records. No arguments.
//
//   The count byte := 0. A block whose u16 tag at +0 is not 0x452E or whose byte +2 is not
//   0x46 yields v0 = 1 (the count stays 0). Else the count := the block's byte +4, then 32
//   when that is more; 0 yields v0 = 0 at once. Entry i (16 bytes from block + 8: s16 x, y, z
//   at +2, +4, +6, u16 interval at +10) fills record i (32 bytes from A::records): active 0,
//   pos and origin the point (x, y, z each to both), floor_y :=
//   res_get_floor_height(x, y + 512, z), and when that (s16) is above the point (less than y)
//   the answer of a second query from y + 4096, whatever it is; countdown 1 and interval the
//   entry's. The count byte is read again after every record. v0 = 0.
//
//   An interval of 0 is kept as 1: the update reloads the countdown from it and takes one off
//   before it tests for 0, so 0 would hold the point's next drop back for 65536 frames.
//
// Frame 32 bytes: s0 (the record) at sp+16, s1 (the entry) at +20, s2 (the index) at +24,
// ra at +28. Blocks at the same distances from the start in every carrier; the return points
// are A::setup + 0xE0 and + 0x10C.
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace shared {
using namespace psx;

struct drip_rec {
    static constexpr uint32_t size = 32;
    static constexpr uint32_t pos = 0x00;          // s16 x, y, z: the drop
    static constexpr uint32_t floor_y = 0x06;      // s16: floor under the point
    static constexpr uint32_t origin = 0x08;       // s16 x, y, z: the point
    static constexpr uint32_t active = 0x0E;       // u8: 0 waiting, 1 a drop under way
    static constexpr uint32_t frame = 0x0F;        // u8: frames of the drop (or of its splash)
    static constexpr uint32_t word_10 = 0x10;      // s16: cleared at a start, not read
    static constexpr uint32_t fall_speed = 0x12;   // s16: units per frame downward
    static constexpr uint32_t word_14 = 0x14;      // s16: cleared at a start, not read
    static constexpr uint32_t stage = 0x16;        // u8: 0 forming and falling, 1 splash
    static constexpr uint32_t countdown = 0x18;    // u16: frames to the next drop
    static constexpr uint32_t interval = 0x1A;     // u16: the countdown's reload
    static constexpr uint32_t tex = 0x1C;          // u8 u, v of the sprite, then 15 and the height
};
constexpr uint32_t drip_records = 32;

// effect_block: u16 tag, u8 header byte, u8, u8 count, 16-byte entries from +8.
struct effect_block {
    static constexpr uint32_t tag = 0x00;
    static constexpr uint32_t header = 0x02;
    static constexpr uint32_t count = 0x04;
    static constexpr uint32_t entries = 0x08;
};
struct effect_entry {
    static constexpr uint32_t size = 16;
    static constexpr uint32_t pos = 0x02;          // s16 x, y, z
    static constexpr uint32_t interval = 0x0A;     // u16
};
constexpr uint16_t effect_tag = 0x452E;
constexpr uint8_t effect_header = 0x46;
constexpr uint32_t effect_data_word = gv_main + main_rec::effect_data;   // 0x800F459C

// The interval just loaded into v0: 0 is kept as 1.
PSX_INLINE void interval_at_least_one(Cpu& r) {
    if (r.get(v0) == 0) r.set(v0, 1);
}

PSX_CODE(drip_setup)
  static constexpr uint32_t S = A::setup;
  static constexpr uint32_t count = A::records + drip_rec::size * drip_records;
  BLOCK(S, 17)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.lui(v0, hi(count));
    r.sb(zero, lo(count), v0);                    // no points until the block is read
    r.lui(v0, hi(effect_data_word));
    r.lw(a0, lo(effect_data_word), v0);
    r.nop();
    r.lhu(v1, effect_block::tag, a0);
    r.li(a2, effect_header);
    r.ori(v0, zero, effect_tag);
    r.addiu(s1, a0, effect_block::entries);
    r.nop();
    BNE(v1, v0, S + 0x54, r.nop());
  BLOCK(S + 0x44, 4)
    r.lbu(v1, effect_block::header, a0);
    r.nop();
    BEQ(v1, a2, S + 0x5C, r.nop());
  BLOCK(S + 0x54, 2)                              // not an effect block
    J(S + 0x144, r.li(v0, 1));
  BLOCK(S + 0x5C, 7)
    r.lui(v1, hi(count));
    r.lbu(v0, effect_block::count, a0);
    r.li(a2, drip_records);
    r.sb(v0, lo(count), v1);
    r.sltiu(v0, v0, drip_records + 1);
    BNE(v0, zero, S + 0x7C, r.nop());
  BLOCK(S + 0x78, 1)
    r.sb(a2, lo(count), v1);                      // at most 32 points
  BLOCK(S + 0x7C, 4)
    r.lbu(v0, lo(count), v1);
    r.nop();
    BEQ(v0, zero, S + 0x140, r.nop());
  BLOCK(S + 0x8C, 3)
    r.lui(s0, hi(A::records));
    r.addiu(s0, s0, lo(A::records));
    r.move(s2, zero);
  // ---- per entry: the point into pos and origin, then the floor under it ----
  BLOCK(S + 0x98, 18)
    r.sb(zero, drip_rec::active, s0);
    r.lhu(v0, effect_entry::pos, s1);
    r.nop();
    r.sh(v0, drip_rec::pos, s0);
    r.sh(v0, drip_rec::origin, s0);
    r.lhu(v0, effect_entry::pos + 2, s1);
    r.nop();
    r.sh(v0, drip_rec::pos + 2, s0);
    r.sh(v0, drip_rec::origin + 2, s0);
    r.lhu(v0, effect_entry::pos + 4, s1);
    r.nop();
    r.sh(v0, drip_rec::pos + 4, s0);
    r.sh(v0, drip_rec::origin + 4, s0);
    r.lh(a0, effect_entry::pos, s1);
    r.lh(a1, effect_entry::pos + 2, s1);
    r.lh(a2, effect_entry::pos + 4, s1);
    JAL(res_get_floor_height, r.addiu(a1, a1, 512));
  BLOCK(S + 0xE0, 7)
    r.lh(v1, effect_entry::pos + 2, s1);
    r.sh(v0, drip_rec::floor_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, S + 0x114, r.nop());
  BLOCK(S + 0xFC, 4)                              // floor above the point: ask from further down
    r.lh(a0, effect_entry::pos, s1);
    r.lh(a2, effect_entry::pos + 4, s1);
    JAL(res_get_floor_height, r.addiu(a1, v1, 4096));
  BLOCK(S + 0x10C, 2)
    r.sh(v0, drip_rec::floor_y, s0);
    r.nop();
  BLOCK(S + 0x114, 11)
    r.li(v0, 1);
    r.sh(v0, drip_rec::countdown, s0);            // the first drop in the next update
    r.lhu(v0, effect_entry::interval, s1);
    interval_at_least_one(r);
    r.addiu(s2, s2, 1);
    r.sh(v0, drip_rec::interval, s0);
    r.lui(v1, hi(count));
    r.lbu(v1, lo(count), v1);
    r.addiu(s1, s1, effect_entry::size);
    r.slt(v0, s2, v1);
    BNE(v0, zero, S + 0x98, r.addiu(s0, s0, drip_rec::size));
  BLOCK(S + 0x140, 1)
    r.move(v0, zero);
  BLOCK(S + 0x144, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace shared
