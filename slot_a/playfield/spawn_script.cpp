// The spawn script and the play state of gameplay loops A and B: the word copy (guest
// 0x8013A760), the object spawner (0x8013A794), the play-state set-up (0x8013B4B4), the
// count of used object slots (0x8013B4F8), the script step (0x8013B530) and the two
// edge-warning setters (0x8013C7F0, 0x8013C7FC).
//
// Word copy, a leaf: a0 = destination, a1 = source, a2 = bytes; copies (a2 + 3) >> 2 words
// (arithmetic shift; none when that is 0 or less) upward.
//
// Spawner: a0 = kind k, a1 = the point {s16 x, s16 y}. limit = play_rec.level / 10 + 2, at
// most 16 (the level is 0..101, so the quotient's sign correction is left out); the first
// free slot among the first `limit` of gv_obj_slots gets the template of kind k
// (gv_obj_templates + 116 k, through the word copy), the point sign-extended as x and y,
// z 0xA40, no chase velocity, play_rec.spawn_dir's x and y as its direction (one word
// copied as it lies), kind word k + 1 and chase target (slot index & 1); v0 = 0. No free
// slot among them: v0 = 1. Frame 48: s0 +16 ... s5 +36, ra +40; across the copy s0 = the
// slot + 0x52 (its object's target halfword), s1 = the slot index, s2 = the slot, s3 = k,
// s4 = the point, s5 = 0xA40.
//
// Script step, once a frame from gameplay loop A: nothing while both slot states are 0;
// else a start delay above 0 counts down, then a wait above 0 counts down; else one
// command of the script at play_rec.script runs (spawn_cmd_rec) and the next command's
// address is stored:
//   1 spawn kind A at (19 B, 12 C) into the scratchpad point 0x1F800000; when it was
//     placed, the first edge its point lies on (B = 127 right, -127 left, C = 127 bottom,
//     -127 top) gets a warning of 30 flashes;
//   2 the same command again next frame while any object slot is used;
//   3 spawn_dir := (64 B, 64 C);  4 wait := B * C;  5 gv_edge_warn[A] := B;
//   6 level + 1, at most 101;  7 the level in the text box in style 2 (its text's
//     characters 6..8: three digits, or MAX from 100 on; nothing at 101);
//   0xFF the script again from gv_spawn_script, from the next frame; anything else: nothing.
// A kind above 4 (it would copy data past gv_obj_templates into a slot) and an edge above 3
// (a store past gv_edge_warn) are refused: the command does nothing and the script goes
// on. Frame 32: s0 +16, s1 +20, ra +24; s0 = the command's address, s1 = gv_play.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t spawn_dir = gv_play + play_rec::spawn_dir;
constexpr uint32_t level = gv_play + play_rec::level;
constexpr uint16_t data_hi = hi(gv_play);
static_assert(hi(level) == data_hi && hi(gv_obj_slots) == data_hi && hi(gv_obj_templates) == data_hi);
constexpr int16_t slot_target = obj_slot_rec::obj + obj_rec::target;   // s0 = slot + 0x52
constexpr uint32_t state0 = gv_slots + slot_rec::state;
constexpr uint32_t state1 = gv_slots + slot_rec::size + slot_rec::state;
static_assert(hi(state0) == hi(state1));
constexpr int16_t slot_limit_max = obj_slot_count;
constexpr uint32_t text_x = 136, text_y = 112, text_hold = 140;
constexpr uint32_t show_level_style = 2;
constexpr int16_t level_max_shown = 100;             // from here on the text reads MAX
constexpr int16_t same_command = -static_cast<int16_t>(spawn_cmd_rec::size);   // with the advance: stay
}  // namespace

// ---- the word copy ----
PSX_ROUTINE(8013A760)
  BLOCK(0x8013A760, 4)
    r.addiu(a2, a2, 3);
    r.sra(a2, a2, 2);
    BLEZ(a2, 0x8013A78C, r.move(v0, zero));
  BLOCK(0x8013A770, 7)
    r.lw(v1, 0, a1);
    r.addiu(v0, v0, 1);
    r.addiu(a1, a1, 4);
    r.sw(v1, 0, a0);
    r.slt(v1, v0, a2);
    BNE(v1, zero, 0x8013A770, r.addiu(a0, a0, 4));
  BLOCK(0x8013A78C, 2)
    JR(ra, r.nop());
PSX_END

// ---- the spawner ----
// The body of the spawner, "from 0x8013A840 to its return (resume pcs: its blocks 0x8013A840 and
// 0x8013A89C)".
PSX_BODY_ACCEPTS(8013A794, 8013A840, 8013A89C)
PSX_ROUTINE(8013A794, 8013A840)
  BLOCK(0x8013A794, 30)
    r.addiu(sp, sp, -48);
    r.sw(s3, 28, sp);
    r.move(s3, a0);
    r.sw(s4, 32, sp);
    r.move(s4, a1);
    r.li(v0, obj_rec::size);
    r.mult(a0, v0);                                   // 116 k
    r.lui(t2, data_hi);
    r.lw(v1, lo(level), t2);
    r.sw(s5, 36, sp);
    r.li(s5, play_plane_z);
    r.mflo(a1);
    r.lui(v0, 0x6666);
    r.ori(v0, v0, 0x6667);
    r.mult(v1, v0);                                   // level / 10 by the reciprocal
    r.addiu(v0, t2, lo(gv_obj_templates));
    r.addu(a1, a1, v0);                               // the template
    r.sw(s2, 24, sp);
    r.addiu(s2, t2, lo(gv_obj_slots));
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s0, 16, sp);
    r.addiu(s0, s2, slot_target);
    r.sw(ra, 40, sp);
    r.mfhi(v0);
    r.sra(v0, v0, 2);
    r.addiu(t0, v0, 2);                               // the limit
    r.slti(v0, t0, slot_limit_max + 1);
    BNE(v0, zero, 0x8013A810, r.lw(v1, obj_slot_rec::kind, s2));
  BLOCK(0x8013A80C, 1)
    r.li(t0, slot_limit_max);
  // ---- the first free slot below the limit ----
  BLOCK(0x8013A810, 2)
    BEQ(v1, zero, 0x8013A838, r.addiu(a0, s2, obj_slot_rec::obj));
  BLOCK(0x8013A818, 6)
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, obj_slot_rec::size);
    r.lw(v1, obj_slot_rec::kind, s2);
    r.slt(v0, s1, t0);
    BNE(v0, zero, 0x8013A810, r.addiu(s0, s0, obj_slot_rec::size));
  BLOCK(0x8013A830, 2)                                // none: v0 = 1
    J(0x8013A89C, r.li(v0, 1));
  BLOCK(0x8013A838, 2)                                // the template into the slot
    JAL(copy_words, r.li(a2, obj_rec::size));
  BLOCK(0x8013A840, 23)
    r.addiu(a0, s2, obj_slot_rec::obj);
    r.lhu(v0, 0, s4);
    r.lhu(v1, 2, s4);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sw(v0, obj_rec::pos + 0, a0);
    r.sw(v1, obj_rec::pos + 4, a0);
    r.sw(s5, obj_rec::pos + 8, a0);
    r.sw(zero, obj_rec::vel + 0, a0);
    r.sw(zero, obj_rec::vel + 4, a0);
    r.lui(v0, hi(spawn_dir));
    r.addiu(v0, v0, lo(spawn_dir));
    r.lwl(v1, 3, v0);                                 // x and y as one word
    r.lwr(v1, 0, v0);
    r.swl(v1, obj_rec::dir + 3, a0);
    r.swr(v1, obj_rec::dir + 0, a0);
    r.addiu(v0, s3, 1);
    r.sw(v0, obj_slot_rec::kind, s2);
    r.andi(v0, s1, 1);
    r.sh(v0, 0, s0);                                  // chase target: even slots 0, odd 1
    r.move(v0, zero);
  BLOCK(0x8013A89C, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the play state's set-up, a leaf ----
PSX_ROUTINE(8013B4B4)
  BLOCK(0x8013B4B4, 17)
    r.lui(v1, hi(gv_play));
    r.addiu(v1, v1, lo(gv_play));
    r.lui(v0, hi(gv_spawn_script));
    r.addiu(v0, v0, lo(gv_spawn_script));
    r.sw(v0, play_rec::script, v1);
    r.li(v0, 0x1000);
    r.sh(v0, play_rec::spawn_dir + 2, v1);
    r.lui(v0, hi(gv_level_text));
    r.addiu(v0, v0, lo(gv_level_text));
    r.sw(v0, play_rec::level_text, v1);
    r.li(v0, play_start_delay);
    r.sh(zero, play_rec::spawn_dir + 0, v1);
    r.sh(zero, play_rec::spawn_dir + 4, v1);
    r.sw(zero, play_rec::wait, v1);
    r.sw(zero, play_rec::level, v1);
    JR(ra, r.sw(v0, play_rec::start_delay, v1));
PSX_END

// ---- the object slots in use, a leaf ----
PSX_ROUTINE(8013B4F8)
  BLOCK(0x8013B4F8, 4)
    r.move(v0, zero);
    r.lui(v1, hi(gv_obj_slots));
    r.addiu(v1, v1, lo(gv_obj_slots));
    r.li(a0, obj_slot_count - 1);
  BLOCK(0x8013B508, 4)
    r.lw(a1, obj_slot_rec::kind, v1);
    r.nop();
    BEQ(a1, zero, 0x8013B51C, r.addiu(v1, v1, obj_slot_rec::size));
  BLOCK(0x8013B518, 1)
    r.addiu(v0, v0, 1);
  BLOCK(0x8013B51C, 3)
    r.addiu(a0, a0, -1);
    BGEZ(a0, 0x8013B508, r.nop());
  BLOCK(0x8013B528, 2)
    JR(ra, r.nop());
PSX_END

// ---- the script step ----
// dst := src / 10 (signed: the high word of src * 0x66666667 in t3, shifted right by 2,
// plus one for a negative src); tmp is scratch.
#define TENTH(dst, src, tmp)    \
    r.mult(src, t3);            \
    r.mfhi(dst);                \
    r.sra(dst, dst, 2);         \
    r.sra(tmp, src, 31);        \
    r.subu(dst, dst, tmp);
// rem := src - 10 q; tmp is scratch.
#define LESS_TENS(rem, src, q, tmp) \
    r.sll(tmp, q, 2);               \
    r.addu(tmp, tmp, q);            \
    r.sll(tmp, tmp, 1);             \
    r.subu(rem, src, tmp);

// The body "holds only the guest blocks that its entries reach, and accepts their starts as resume
// pcs: 0x8013B648, 0x8013B650, ... 0x8013B878, 0x8013B87C".
PSX_BODY_ACCEPTS(8013B530, 8013B648, 8013B69C, 8013B6AC, 8013B720, 8013B768, 8013B870,
                 8013B650, 8013B660, 8013B668, 8013B670, 8013B678, 8013B688, 8013B690, 8013B694,
                 8013B6B4, 8013B77C, 8013B798, 8013B860, 8013B874, 8013B878, 8013B87C)
PSX_ROUTINE(8013B530, 8013B648, 8013B69C, 8013B6AC, 8013B720, 8013B768, 8013B870)
  BLOCK(0x8013B530, 14)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_play));
    r.addiu(s1, s1, lo(gv_play));
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lw(s0, play_rec::script, s1);
    r.lui(v1, hi(state0));
    r.lbu(v0, lo(state0), v1);
    r.lbu(v1, lo(state1), v1);
    r.nop();
    r.addu(v0, v0, v1);
    BEQ(v0, zero, 0x8013B878, r.nop());               // no slot in use: nothing
  BLOCK(0x8013B568, 4)                                // the start delay
    r.lw(v0, play_rec::start_delay, s1);
    r.nop();
    BLEZ(v0, 0x8013B584, r.addiu(v0, v0, -1));
  BLOCK(0x8013B578, 3)
    r.sw(v0, play_rec::start_delay, s1);
    J(0x8013B87C, r.lw(ra, 24, sp));
  BLOCK(0x8013B584, 4)                                // the wait
    r.lw(v0, play_rec::wait, s1);
    r.nop();
    BLEZ(v0, 0x8013B5A0, r.addiu(v0, v0, -1));
  BLOCK(0x8013B594, 3)
    r.sw(v0, play_rec::wait, s1);
    J(0x8013B87C, r.lw(ra, 24, sp));
  // ---- one command, by its opcode ----
  BLOCK(0x8013B5A0, 4)
    r.lbu(v1, spawn_cmd_rec::opcode, s0);
    r.li(v0, spawn_op_wait_clear);
    BEQ(v1, v0, 0x8013B6A4, r.li(v0, spawn_op_direction));
  BLOCK(0x8013B5B0, 2)
    BEQ(v1, v0, 0x8013B6BC, r.li(v0, spawn_op_wait));
  BLOCK(0x8013B5B8, 2)
    BEQ(v1, v0, 0x8013B6DC, r.li(v0, spawn_op_edge_warn));
  BLOCK(0x8013B5C0, 2)
    BEQ(v1, v0, 0x8013B6FC, r.li(v0, spawn_op_level_up));
  BLOCK(0x8013B5C8, 2)
    BEQ(v1, v0, 0x8013B728, r.li(v0, spawn_op_show_level));
  BLOCK(0x8013B5D0, 2)
    BEQ(v1, v0, 0x8013B74C, r.li(v0, spawn_op_restart));
  BLOCK(0x8013B5D8, 2)
    BNE(v1, v0, 0x8013B5EC, r.li(v0, spawn_op_spawn));
  BLOCK(0x8013B5E0, 3)                                // restart: the first command
    r.lui(s0, hi(gv_spawn_script));
    J(0x8013B874, r.addiu(s0, s0, lo(gv_spawn_script)));
  BLOCK(0x8013B5EC, 2)
    BNE(v1, v0, 0x8013B870, r.nop());                 // 0, 8..0xFE: nothing
  // ---- 1: spawn ----
  BLOCK(0x8013B5F4, 19)
    r.lb(v0, spawn_cmd_rec::x, s0);
    r.nop();
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, v0);                               // 19 B
    r.lui(a1, hi(scratch));
    r.sh(v1, 0, a1);
    r.lb(v0, spawn_cmd_rec::y, s0);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);                                 // 12 C
    r.sh(v1, 2, a1);
    r.lbu(a0, spawn_cmd_rec::arg, s0);
    r.nop();
    r.sltiu(v0, a0, obj_kind_count);
    BEQ(v0, zero, 0x8013B870, r.nop());               // no such kind: refused
  BLOCK(0x8013B640, 2)
    JAL(spawn_object, r.nop());
  BLOCK(0x8013B648, 2)
    BNE(v0, zero, 0x8013B870, r.lb(v1, spawn_cmd_rec::x, s0));   // not placed: no warning
  BLOCK(0x8013B650, 4)                                // the edge of the point
    r.li(a1, 127);
    r.li(v0, -127);
    BEQ(v1, a1, 0x8013B690, r.li(a0, edge_left));
  BLOCK(0x8013B660, 2)
    BEQ(v1, v0, 0x8013B694, r.lb(v1, spawn_cmd_rec::y, s0));
  BLOCK(0x8013B668, 2)
    BNE(v1, a1, 0x8013B678, r.li(a0, edge_bottom));
  BLOCK(0x8013B670, 2)
    J(0x8013B694, r.nop());
  BLOCK(0x8013B678, 4)
    r.move(a0, zero);                                 // edge_top
    r.li(v0, -127);
    BNE(v1, v0, 0x8013B870, r.nop());                 // inside: no warning
  BLOCK(0x8013B688, 2)
    J(0x8013B694, r.nop());
  BLOCK(0x8013B690, 1)
    r.li(a0, edge_right);
  BLOCK(0x8013B694, 2)
    JAL(set_edge_warning, r.li(a1, edge_spawn_warning));
  BLOCK(0x8013B69C, 2)
    J(0x8013B870, r.nop());
  // ---- 2: wait until no slot is used ----
  BLOCK(0x8013B6A4, 2)
    JAL(count_objects, r.nop());
  BLOCK(0x8013B6AC, 2)
    BEQ(v0, zero, 0x8013B870, r.nop());
  BLOCK(0x8013B6B4, 2)
    J(0x8013B870, r.addiu(s0, s0, same_command));
  // ---- 3: direction ----
  BLOCK(0x8013B6BC, 8)
    r.lb(v0, spawn_cmd_rec::x, s0);
    r.lb(v1, spawn_cmd_rec::y, s0);
    r.nop();
    r.sll(v0, v0, 6);
    r.sll(v1, v1, 6);
    r.sh(v0, play_rec::spawn_dir + 0, s1);
    J(0x8013B870, r.sh(v1, play_rec::spawn_dir + 2, s1));
  // ---- 4: wait ----
  BLOCK(0x8013B6DC, 8)
    r.lb(v0, spawn_cmd_rec::x, s0);
    r.lb(v1, spawn_cmd_rec::y, s0);
    r.nop();
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    J(0x8013B870, r.sw(v0, play_rec::wait, s1));
  // ---- 5: an edge warning ----
  BLOCK(0x8013B6FC, 7)
    r.lbu(a0, spawn_cmd_rec::arg, s0);
    r.lb(a1, spawn_cmd_rec::x, s0);
    r.nop();
    r.sltiu(v0, a0, edge_count);
    r.nop();
    BEQ(v0, zero, 0x8013B870, r.nop());               // no such edge: refused
  BLOCK(0x8013B718, 2)
    JAL(set_edge_warning, r.nop());
  BLOCK(0x8013B720, 2)
    J(0x8013B870, r.nop());
  // ---- 6: level up ----
  BLOCK(0x8013B728, 6)
    r.lw(v0, play_rec::level, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.slti(v1, v0, play_level_max);
    BNE(v1, zero, 0x8013B870, r.sw(v0, play_rec::level, s1));
  BLOCK(0x8013B740, 3)
    r.li(v0, play_level_max);
    J(0x8013B870, r.sw(v0, play_rec::level, s1));
  // ---- 7: show the level ----
  BLOCK(0x8013B74C, 5)
    r.lw(v1, play_rec::level, s1);
    r.nop();
    r.li(v0, play_level_max);
    BEQ(v1, v0, 0x8013B870, r.nop());                 // 101: nothing
  BLOCK(0x8013B760, 2)
    JAL(set_text_style, r.li(a0, show_level_style));
  BLOCK(0x8013B768, 5)
    r.lw(v1, play_rec::level, s1);
    r.lw(a2, play_rec::level_text, s1);
    r.slti(v0, v1, level_max_shown);
    BNE(v0, zero, 0x8013B798, r.nop());
  BLOCK(0x8013B77C, 7)                                // 100: MAX
    r.li(v0, 'M');
    r.sb(v0, 6, a2);
    r.li(v0, 'A');
    r.sb(v0, 7, a2);
    r.li(v0, 'X');
    J(0x8013B860, r.sb(v0, 8, a2));
  BLOCK(0x8013B798, 50)                               // three digits, the level read for each
    r.lui(t0, 0x51EB);
    r.ori(t0, t0, 0x851F);
    r.mult(v1, t0);                                   // n / 100
    r.lui(t3, 0x6666);
    r.ori(t3, t3, 0x6667);
    r.mfhi(t0);
    r.sra(t0, t0, 5);
    r.sra(t1, v1, 31);
    r.subu(t0, t0, t1);
    TENTH(t1, t0, t2)                                 // (n / 100) mod 10
    LESS_TENS(t0, t0, t1, t2)
    r.lw(v1, play_rec::level, s1);
    r.addiu(t0, t0, '0');
    r.sb(t0, 6, a2);
    TENTH(t0, v1, t1)                                 // (n / 10) mod 10
    TENTH(t1, t0, t2)
    LESS_TENS(t0, t0, t1, t2)
    r.addiu(t0, t0, '0');
    r.sb(t0, 7, a2);
    r.lw(v1, play_rec::level, s1);
    r.nop();
    TENTH(t0, v1, t1)                                 // n mod 10
    LESS_TENS(t0, v1, t0, t1)
    r.addiu(t0, t0, '0');
    r.sb(t0, 8, a2);
  BLOCK(0x8013B860, 4)
    r.li(a0, text_x);
    r.li(a1, text_y);
    JAL(open_text_box, r.li(a3, text_hold));
  // ---- the next command, and the return ----
  BLOCK(0x8013B870, 1)
    r.addiu(s0, s0, spawn_cmd_rec::size);
  BLOCK(0x8013B874, 1)
    r.sw(s0, play_rec::script, s1);
  BLOCK(0x8013B878, 1)
    r.lw(ra, 24, sp);
  BLOCK(0x8013B87C, 4)
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef TENTH
#undef LESS_TENS

// ---- the edge warnings: all cleared; one set (leaves) ----
PSX_ROUTINE(8013C7F0)
  BLOCK(0x8013C7F0, 3)
    r.lui(v0, hi(gv_edge_warn));
    JR(ra, r.sw(zero, lo(gv_edge_warn), v0));
PSX_END

PSX_ROUTINE(8013C7FC)
  BLOCK(0x8013C7FC, 5)
    r.lui(v0, hi(gv_edge_warn));
    r.addiu(v0, v0, lo(gv_edge_warn));
    r.addu(a0, a0, v0);
    JR(ra, r.sb(a1, 0, a0));
PSX_END
