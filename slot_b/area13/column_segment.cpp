// The column segment (object kind 0x1A, spawned and numbered by the column base): its
// update routine and the two small routines that only it calls.
//
// func_8013E2BC (a0 = the segment; frame 32: s0 segment +16, s1 base +20, ra +24). The base is
// the actor-table entry named by the segment's first +0xCA byte (signed, unchecked), found
// afresh on every call. Set-up once (flags bit 3): turn rate 22, param2 16, hit_timer 12,
// radius 140, height 280, shadow 0, param3 0; flags bit 12 cleared, bit 21 set, stored, then
// bit 19 := bit 0 of the segment's number (actor_rec.timer), stored again; facing from the
// base; state 1, animation 0. Then every call: suspend non-zero ends it; flags bit 20 (the hit
// the resident program reports) runs the defeat and ends it before res_actor_begin_frame;
// else begin-frame, the hit test and state - 1 (unsigned) below 5 through the table at
// 0x80141168 (any other word is left to the host at that pc):
//   wait      the base in state 2: state 2, animation 1
//   wait      the base in state 3: state 3, animation 2
//   active    facing, a shot; a mode other than 0: the next state from it
//   strike    animation stepped to its last frame, facing, a shot; a mode other than 1: the
//             next state from it
//   drop      a shot; numbered above the struck segment: pos y := home y + drop_y; mode 0:
//             state 3, animation 2
//
// func_8013E22C (a0 = segment, a1 = base; frame 24: s0 +16, ra +20): a = base angle2 + spin
// (flags bit 19 set) or base angle2 - (spin - 4096); angle2 := a less 4096 x trunc(a / 4096)
// (the remainder keeps a's sign); work_vec x := res_cos(angle2), then z := res_sin(angle2).
//
// func_8013E1A0 (a0 = segment; leaf): by the column's mode, 0: state 3, animation 2; 1: state
// 4, 2: state 5, each on animation 3 from its first frame plus the segment's number (16-bit);
// any other mode: nothing.
#include "psx_routine.h"
#include "guest/area13/column.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area13;

namespace {
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t face_x = actor_rec::work_vec, face_z = actor_rec::work_vec + 4;
constexpr int16_t base_index = actor_rec::offset_ca;   // s8: the base's actor-table index
constexpr int16_t number = actor_rec::timer;           // u8: the segment's number in the column
constexpr int16_t first_frame = anim_entry::first;
constexpr int16_t frames_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim); }

constexpr int16_t turn = 22, param2 = 16, hit_frames = 12, radius = 140, height = 280;
constexpr int16_t keep_bit12 = -0x1001;                // flags & 0xFFFFEFFF
constexpr int16_t bit21_hi = 0x0020;                   // 0x200000
constexpr uint16_t not_bit19_hi = 0xFFF7, not_bit19_lo = 0xFFFF;
constexpr int16_t side_shift = 19;                     // flags bit 19: the turning side
constexpr int16_t hit_bit_hi = 0x0010;                 // flags bit 20: hit reported
constexpr int16_t setup_done = 8;
constexpr int16_t full_turn = 4096;

constexpr uint32_t ret = 0x8013E568;
}  // namespace

// 10 instructions in two blocks at AT and AT + 0x10: the base (s1) in state STATE: the
// segment (s0) takes that state and animation ANIM from its first frame; either way on to
// the routine's end.
#define WAIT_FOR_BASE(AT, STATE, ANIM)                                       \
  BLOCK(AT, 4)                                                               \
    r.lbu(v1, actor_rec::state, s1);                                         \
    r.li(v0, STATE);                                                         \
    BNE(v1, v0, ret, r.lw(v1, actor_rec::anim_table, s0));                   \
  BLOCK((AT) + 0x10, 6)                                                      \
    r.sb(v0, actor_rec::state, s0);                                          \
    r.li(v0, ANIM);                                                          \
    r.sb(v0, actor_rec::anim, s0);                                           \
    r.lhu(v1, frames_of(ANIM) + first_frame, v1);                            \
    J(ret, r.sh(v1, actor_rec::anim_frame, s0))

PSX_ROUTINE(8013E1A0)
  BLOCK(0x8013E1A0, 5)
    r.lui(v0, hi(col_mode));
    r.lw(v1, lo(col_mode), v0);
    r.li(v0, mode_struck);
    BEQ(v1, v0, 0x8013E1E4, r.li(a1, 4));              // struck: state 4
  BLOCK(0x8013E1B4, 3)
    r.li(v0, mode_destroyed);
    BEQ(v1, v0, 0x8013E1E4, r.li(a1, 5));              // destroyed: state 5
  BLOCK(0x8013E1C0, 2)
    BNE(v1, zero, 0x8013E208, r.li(v0, 3));            // another mode: nothing
  BLOCK(0x8013E1C8, 7)                                 // idle: state 3, animation 2
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v1, frames_of(2) + first_frame, v1);
    JR(ra, r.sh(v1, actor_rec::anim_frame, a0));
  BLOCK(0x8013E1E4, 9)                                 // animation 3, staggered by the number
    r.lw(v1, actor_rec::anim_table, a0);
    r.lbu(v0, number, a0);
    r.lhu(v1, frames_of(3) + first_frame, v1);
    r.sb(a1, actor_rec::state, a0);
    r.addu(v0, v0, v1);
    r.li(v1, 3);
    r.sb(v1, actor_rec::anim, a0);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(0x8013E208, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013E22C, 8013E29C, 8013E2A8)
  BLOCK(0x8013E22C, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, side_shift);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013E264, r.lh(v1, actor_rec::angle2, a1));
  BLOCK(0x8013E254, 4)                                 // bit 19 set: the base's facing + spin
    r.lui(v0, hi(col_spin));
    r.lw(v0, lo(col_spin), v0);
    J(0x8013E274, r.addu(a0, v1, v0));
  BLOCK(0x8013E264, 4)                                 // clear: the base's facing - (spin - 4096)
    r.lui(v0, hi(col_spin));
    r.lw(v0, lo(col_spin), v0);
    r.addiu(v1, v1, full_turn);
    r.subu(a0, v1, v0);
  BLOCK(0x8013E274, 2)                                 // a - 4096 trunc(a / 4096)
    BGEZ(a0, 0x8013E280, r.move(v0, a0));
  BLOCK(0x8013E27C, 1)
    r.addiu(v0, a0, full_turn - 1);
  BLOCK(0x8013E280, 7)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v0, a0, v0);
    r.sh(v0, actor_rec::angle2, s0);
    r.lh(a0, actor_rec::angle2, s0);
    JAL(res_cos, r.nop());
  BLOCK(0x8013E29C, 3)
    r.lh(a0, actor_rec::angle2, s0);
    JAL(res_sin, r.sh(v0, face_x, s0));
  BLOCK(0x8013E2A8, 5)
    r.sh(v0, face_z, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E2BC, 8013E388, 8013E3DC, 8013E3F0, 8013E3F8, 8013E488, 8013E490, 8013E4C8, 8013E4D4,
            8013E4DC, 8013E4F8, 8013E508, 8013E42C, 8013E454, 8013E47C, 8013E4AC, 8013E500)
  BLOCK(0x8013E2BC, 19)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.lb(v0, base_index, s0);
    r.lui(v1, hi(gv_actor_table));
    r.sll(a0, v0, 3);                                  // base = table + 228 index
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.addiu(v1, v1, lo(gv_actor_table));
    r.addu(s1, a0, v1);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013E3B0, r.nop());                // set up already
  BLOCK(0x8013E308, 32)                                // set-up
    r.li(v0, turn);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, hit_frames);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.li(v1, keep_bit12);
    r.and_(v0, v0, v1);
    r.lui(v1, bit21_hi);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lbu(a0, number, s0);                             // bit 19 := bit 0 of the number
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.lui(v1, not_bit19_hi);
    r.ori(v1, v1, not_bit19_lo);
    r.andi(a0, a0, 1);
    r.and_(v0, v0, v1);
    r.sll(a0, a0, side_shift);
    r.or_(v0, v0, a0);
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    JAL(segment_face, r.move(a1, s1));
  BLOCK(0x8013E388, 10)
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_frame, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013E3B0, 4)                                 // every call
    r.lbu(v0, actor_rec::suspend, s0);
    r.nop();
    BNE(v0, zero, ret, r.nop());
  BLOCK(0x8013E3C0, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, hit_bit_hi);
    r.and_(v0, v0, v1);
    BEQ(v0, zero, 0x8013E3E4, r.nop());
  BLOCK(0x8013E3D4, 2)                                 // hit: defeated, no begin-frame
    JAL(segment_defeat, r.move(a0, s0));
  BLOCK(0x8013E3DC, 2)
    J(ret, r.nop());
  BLOCK(0x8013E3E4, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013E3F0, 2)
    JAL(segment_hit_test, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013E3F8, column_states, segment_state_table, ret,
    0x8013E42C, 0x8013E454, 0x8013E47C, 0x8013E4AC, 0x8013E500);
  // ---- wait for the base's states 2 and 3 ----
  WAIT_FOR_BASE(0x8013E42C, 2, 1);
  WAIT_FOR_BASE(0x8013E454, 3, 2);
  // ---- active ----
  BLOCK(0x8013E47C, 3)
    r.move(a0, s0);
    JAL(segment_face, r.move(a1, s1));
  BLOCK(0x8013E488, 2)
    JAL(segment_shot, r.move(a0, s0));
  BLOCK(0x8013E490, 5)
    r.lui(v0, hi(col_mode));
    r.lw(v0, lo(col_mode), v0);
    r.nop();
    BNE(v0, zero, 0x8013E4F0, r.nop());                // the column's mode moved on
  BLOCK(0x8013E4A4, 2)
    J(ret, r.nop());
  // ---- strike reaction ----
  BLOCK(0x8013E4AC, 7)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013E4C8, 3)
    r.move(a0, s0);
    JAL(segment_face, r.move(a1, s1));
  BLOCK(0x8013E4D4, 2)
    JAL(segment_shot, r.move(a0, s0));
  BLOCK(0x8013E4DC, 5)
    r.lui(v0, hi(col_mode));
    r.lw(v1, lo(col_mode), v0);
    r.li(v0, mode_struck);
    BEQ(v1, v0, ret, r.nop());                         // still struck
  BLOCK(0x8013E4F0, 2)                                 // active and strike: follow the mode
    JAL(segment_follow_mode, r.move(a0, s0));
  BLOCK(0x8013E4F8, 2)
    J(ret, r.nop());
  // ---- drop ----
  BLOCK(0x8013E500, 2)
    JAL(segment_shot, r.move(a0, s0));
  BLOCK(0x8013E508, 7)
    r.lui(v1, hi(col_hit_index));
    r.lw(v0, lo(col_hit_index), v1);
    r.lbu(a0, number, s0);
    r.nop();
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x8013E538, r.nop());                // the struck segment or one below it
  BLOCK(0x8013E524, 5)                                 // above it: riding the fall
    r.lh(v0, home_y, s0);
    r.lw(a0, lo(col_drop_y), v1);
    r.nop();
    r.addu(v0, v0, a0);
    r.sw(v0, pos_y, s0);
  BLOCK(0x8013E538, 5)
    r.lui(v0, hi(col_mode));
    r.lw(v0, lo(col_mode), v0);
    r.nop();
    BNE(v0, zero, ret, r.li(v0, 3));
  BLOCK(0x8013E54C, 7)                                 // the column idle again: state 3, animation 2
    START_STATE_ANIM_OF(s0, 2, ret);
  BLOCK(0x8013E568, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
