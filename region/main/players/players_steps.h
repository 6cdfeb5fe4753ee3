// Guest sequences that several routines of the fighter code carry alike: the script walk
// (the two script walkers and the animation step), the placement of both players (the
// player set-up and the placement for the fights) and the return to animation 0.
#pragma once

#include "psx_routine.h"
#include "guest/region/gpu_env.h"
#include "guest/region/players.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"

namespace region_players {

using namespace psx;
using namespace region;
namespace pl = region_player_rec;

constexpr uint32_t player0 = gv_region_players;
constexpr uint32_t player1 = gv_region_players + region_player_size;
constexpr int16_t anim_table_word = gp_rel(gv_anim_table);

}  // namespace region_players

// ---- the script walk: the record in REC, the entry read in ENT, v1 the entry shifted into
// the upper half, a3 = 0x8000 and a2 = 0x8100 ----

// 2 instructions at B: the two class constants.
#define WALK_CONSTANTS(B)                                               \
  BLOCK((B), 2)                                                         \
    r.li(a3, script_mark);                                              \
    r.li(a2, script_end);

// 11 instructions at B, B + 0x10, B + 0x18: the loop head takes the class of the entry; a
// mark goes on at MARK, an end at END; a jump moves the cursor by twice the entry (read as
// s16) and goes on at NEXT (the next entry read).
#define WALK_CLASSES(B, REC, MARK, END, NEXT)                           \
  BLOCK((B), 4)                                                         \
    r.sra(v1, v1, 16);                                                  \
    r.andi(v0, v1, script_class);                                       \
    BEQ(v0, a3, (MARK), r.nop());                                       \
  BLOCK((B) + 0x10, 2)                                                  \
    BEQ(v0, a2, (END), r.sll(v1, v1, 1));                               \
  BLOCK((B) + 0x18, 5)                                                  \
    r.lw(v0, pl::anim_cursor, REC);                                     \
    r.nop();                                                            \
    r.addu(v0, v0, v1);                                                 \
    J((NEXT), r.sw(v0, pl::anim_cursor, REC));

// 2 instructions at B: a mark stores its low byte as anim_mark.
#define WALK_MARK(B, REC, ENT)                                          \
  BLOCK((B), 2)                                                         \
    r.andi(v0, ENT, 0xFF);                                              \
    r.sh(v0, pl::anim_mark, REC);

// 7 instructions at B: the next entry is read into ENT (cursor += 2); another non-index goes
// back to LOOP, an index runs on into the selection at B + 0x1C.
#define WALK_NEXT(B, REC, ENT, LOOP)                                    \
  BLOCK((B), 7)                                                         \
    r.lw(v0, pl::anim_cursor, REC);                                     \
    r.nop();                                                            \
    r.lhu(ENT, 0, v0);                                                  \
    r.addiu(v0, v0, 2);                                                 \
    r.sll(v1, ENT, 16);                                                 \
    BLTZ(v1, (LOOP), r.sw(v0, pl::anim_cursor, REC));

// 4 instructions: v1 := gv_anim_table, v0 := the offset of animation ENT (4 x ENT) added to it,
// ready for the load of the table word.
#define WALK_TABLE_SLOT(ENT)                                            \
    r.lw(v1, region_players::anim_table_word, gp);                      \
    r.sll(v0, ENT, 16);                                                 \
    r.sra(v0, v0, 14);                                                  \
    r.addu(v0, v1, v0);

// ---- the placement of both players for the fights: P0, P1 the records, M player 1's mode,
// T the z value. At the caller's block: 18 instructions up to the branch on the mode; then
// the blocks X (z 128) and X + 4, which holds the z store, M := 2048 and TAIL more of the
// caller's instructions (the heading store first) ----
#define PLAYERS_PLACE(X, P0, P1, M, T, TAIL)                            \
    r.la(P0, region_players::player0);                                  \
    r.la(P1, region_players::player1);                                  \
    r.lh(M, pl::mode, P1);                                              \
    r.li(T, place_z0);                                                  \
    r.sh(T, pl::place + 4, P0);                                         \
    r.sh(zero, pl::index, P0);                                          \
    r.sh(zero, pl::place, P0);                                          \
    r.sh(zero, pl::place + 2, P0);                                      \
    r.sh(zero, pl::heading, P0);                                        \
    r.li(T, 1);                                                         \
    r.sh(T, pl::index, P1);                                             \
    r.sh(zero, pl::place, P1);                                          \
    r.sh(zero, pl::place + 2, P1);                                      \
    r.slti(M, M, mode_tall);                                            \
    BEQ(M, zero, (X) + 4, r.li(T, place_z1_tall));                      \
  BLOCK((X), 1)                                                         \
    r.li(T, place_z1);                                                  \
  BLOCK((X) + 4, 2 + (TAIL))                                            \
    r.sh(T, pl::place + 4, P1);                                         \
    r.li(M, heading1);

// 6 instructions: frame, anim_pos and anim_mark of the record P := 0 and T := the address of
// animation 0 (gv_anim_table + its first word), W the table word; the caller stores T as anim.
#define FIRST_ANIM(P, T, W)                                             \
    r.lw(T, region_players::anim_table_word, gp);                       \
    r.sh(zero, pl::frame, P);                                           \
    r.lw(W, 0, T);                                                      \
    r.sh(zero, pl::anim_pos, P);                                        \
    r.sh(zero, pl::anim_mark, P);                                       \
    r.addu(T, T, W);

// ---- the per-frame update of both players (0x80108594): frame 104, the callee-saved
// registers s0..s7 at +64..+92, fp +96, ra +100; +16..+63 the glove passes' (hits_steps.h) ----

// 59 instructions: a human player's raw control vectors from the sticks of the port whose
// gv_sticks entries a0 points at (gp + 2 x port), into the record REC. The caller's block
// holds the first 18 (up to the first rounding branch); the blocks from X on follow, the
// last with TAIL more of the caller's instructions. Each component is its two products with
// the sine table's entries 288, 32 (the left stick) or 224, 992 (the right stick) summed,
// divided by 1024 toward zero and stored as 16 bits: y1 = -(cos B - sin A), x1 = cos A +
// sin B, x2 = cos C + sin' D, y2 = -(cos D - sin' C) (sin' = entry 992), in the order
// +1906, +1904, +1908, +1910.
#define UPDATE_ROUND_UP(X)                                              \
    BGEZ(v0, (X) + 4, r.nop());                                         \
  BLOCK((X), 1)                                                         \
    r.addiu(v0, v0, 1023);
#define UPDATE_PRODUCTS(M1, V1, M2, V2, OP)                             \
    r.mult(M1, V1);                                                     \
    r.mflo(v0);                                                         \
    r.nop();                                                            \
    r.nop();                                                            \
    r.mult(M2, V2);                                                     \
    r.mflo(a1);                                                         \
    r.OP(v0, v0, a1);
#define UPDATE_HUMAN(X, REC, TAIL)                                      \
    r.lh(t0, gp_rel(gv_sticks + sticks::left_x), a0);                   \
    r.lh(t1, gp_rel(gv_sticks + sticks::left_y), a0);                   \
    r.lh(t2, gp_rel(gv_sticks + sticks::right_x), a0);                  \
    r.lh(t3, gp_rel(gv_sticks + sticks::right_y), a0);                  \
    r.lui(v1, hi(gv_sine_table));                                       \
    r.lh(t4, lo(gv_sine_table + 2 * 288), v1);                          \
    r.lh(t5, lo(gv_sine_table + 2 * 32), v1);                           \
    r.lh(t6, lo(gv_sine_table + 2 * 224), v1);                          \
    r.lh(t7, lo(gv_sine_table + 2 * 992), v1);                          \
    UPDATE_PRODUCTS(t4, t1, t5, t0, subu)                               \
    UPDATE_ROUND_UP(X)                                                  \
  BLOCK((X) + 4, 12)                                                    \
    r.sra(v0, v0, 10);                                                  \
    r.subu(v0, zero, v0);                                               \
    r.sh(v0, pl::control + 2, REC);                                     \
    UPDATE_PRODUCTS(t4, t0, t5, t1, addu)                               \
    UPDATE_ROUND_UP((X) + 52)                                           \
  BLOCK((X) + 56, 11)                                                   \
    r.sra(v0, v0, 10);                                                  \
    r.sh(v0, pl::control, REC);                                         \
    UPDATE_PRODUCTS(t6, t2, t7, t3, addu)                               \
    UPDATE_ROUND_UP((X) + 100)                                          \
  BLOCK((X) + 104, 11)                                                  \
    r.sra(v0, v0, 10);                                                  \
    r.sh(v0, pl::control + 4, REC);                                     \
    UPDATE_PRODUCTS(t6, t3, t7, t2, subu)                               \
    UPDATE_ROUND_UP((X) + 148)                                          \
  BLOCK((X) + 152, 3 + (TAIL))                                          \
    r.sra(v0, v0, 10);                                                  \
    r.subu(v0, zero, v0);                                               \
    r.sh(v0, pl::control + 6, REC);

// 7 instructions at B: the glove passes run at B + 28 only while neither the rest bit 0x100 nor
// bit 0x400 is set (flags & 0x500 = 0: the fight, the timed phases) and bit 0x800 is clear;
// otherwise the update goes on at RECOVERY.
#define UPDATE_GATE(B, RECOVERY)                                        \
  BLOCK((B), 5)                                                         \
    r.lhu(v0, gp_rel(gv_scene_flags), gp);                              \
    r.li(v1, scene_bit::fight_open);                                    \
    r.andi(a0, v0, scene_bit::fight_mask);                              \
    BNE(a0, v1, (RECOVERY), r.andi(v0, v0, scene_bit::passes_off));     \
  BLOCK((B) + 20, 2)                                                    \
    BNE(v0, zero, (RECOVERY), r.nop());

// 12 instructions at B: the registers restored and the return.
#define UPDATE_RETURN(B)                                                \
  BLOCK((B), 12)                                                        \
    r.lw(ra, 100, sp);                                                  \
    r.lw(fp, 96, sp);                                                   \
    r.lw(s7, 92, sp);                                                   \
    r.lw(s6, 88, sp);                                                   \
    r.lw(s5, 84, sp);                                                   \
    r.lw(s4, 80, sp);                                                   \
    r.lw(s3, 76, sp);                                                   \
    r.lw(s2, 72, sp);                                                   \
    r.lw(s1, 68, sp);                                                   \
    r.lw(s0, 64, sp);                                                   \
    JR(ra, r.addiu(sp, sp, 104));
