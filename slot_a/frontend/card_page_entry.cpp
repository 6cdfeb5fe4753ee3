// The card screens' page entry (guest 0x8013CD1C): enters page a0 and runs its entry
// action. The page number is stored in fe_card_page first (also for pages outside 14..49,
// which get no action); the action is picked through fe_card_enter_table (page - 14), and
// the translated code leaves to the host at the table's word, which re-enters here at that
// action. Every action ends in the common exit (0x8013D188), which returns v0 = 0.
//
// The actions:
//   0x8013CD5C  fe_card_page_stamp := res_wait_vsync(-1)
//   0x8013CD70  prepare the transfer (below)
//   0x8013D030  a1 = 0: the card's count block into fe_card_value[6..11], fe_card_choice := 0;
//               a1 != 0 keeps the shown values
//   0x8013D08C  apply the transfer: fe_card_anim_count := 0; with fe_card_choice set the
//               game's counts grow by the amounts; then the card data block's count block
//               := the work block's
//   0x8013D150  fe_choice_index := 1
//   0x8013D158  fe_card_confirm := 0, fe_choice_index := 1
//   0x8013D170  fe_card_attempts := 0
//   0x8013D17C  card_status_rec.info := 11
//
// Preparing the transfer. With fe_card_choice 0 the card is to store the game's single
// value: the shown card value restarts from 0 and the work block gets the card's counts and
// fe_card_value[0]. Otherwise the card's five counts go to the game: fe_card_base takes a
// copy of the shown values and each amount is what the card holds, cut to what fills the
// game's count up to its cap (100 for count 1, 99 for counts 2 and 3; counts 4 and 5 also
// by the new totals of counts 2 and 3). The card gives the amount the game takes, except
// for counts 2 and 3: of those the card gives its whole count even when the game takes
// less, so the card keeps 0 of them, as the count animation shows (the confirmed card
// sequence then clears the work block's counts through 0x8013E188 in any case). The card's
// remaining counts (base - what it gives) go into the work block. A card count below zero
// offers nothing: it is taken as 0, so no amount is ever negative because of the card, the
// game's counts cannot be driven below zero or wrapped by the later 16-bit and 8-bit sums,
// and the card keeps that count as it is. (A game count already above its cap still gives
// a negative amount that brings it down to the cap; for counts 1, 4 and 5 the card keeps
// the difference.)
//
// Frame: 24 bytes, ra at sp+20, s0 at sp+16; s0 = 99 while the amounts are computed.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_pages.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
// fe_card_value, fe_card_delta and fe_card_base are reached from one upper half.
constexpr uint16_t arr_hi = hi(fe_card_value);
constexpr int16_t val(int i) { return lo(fe_card_value + 2 * static_cast<uint32_t>(i)); }
constexpr int16_t dlt(int i) { return lo(fe_card_delta + 2 * static_cast<uint32_t>(i)); }
constexpr int16_t bas(int i) { return lo(fe_card_base + 2 * static_cast<uint32_t>(i)); }
static_assert(hi(fe_card_value + 22) == arr_hi && hi(fe_card_delta) == arr_hi && hi(fe_card_delta + 22) == arr_hi &&
              hi(fe_card_base) == arr_hi && hi(fe_card_base + 22) == arr_hi);

constexpr uint32_t card_data_ptr = gv_card_status + card_status_rec::data_ptr;
constexpr uint32_t card_kind = gv_card_status + card_status_rec::info;

// The game's five counts in main_rec, reached from one upper half.
constexpr uint32_t game_count1 = gv_main + card_snapshot_src1;  // u16
constexpr uint32_t game_count2 = gv_main + card_snapshot_src2;  // u16
constexpr uint32_t game_count3 = gv_main + card_snapshot_src3;  // u16
constexpr uint32_t game_count4 = gv_main + card_snapshot_src4;  // u8
constexpr uint32_t game_count5 = gv_main + card_snapshot_src5;  // u8
constexpr uint16_t main_counts_hi = hi(game_count1);
static_assert(hi(game_count2) == main_counts_hi && hi(game_count3) == main_counts_hi &&
              hi(game_count4) == main_counts_hi && hi(game_count5) == main_counts_hi);
static_assert(hi(gv_card_counts + 24) == hi(gv_card_counts));
}  // namespace

// 4 instructions: fe_card_base[I] and [I + 1] := fe_card_value[I] and [I + 1]; a2 = their
// upper half.
#define VALUES_TO_BASE(I)                      \
    r.lhu(v0, val(I), a2);                     \
    r.lhu(v1, val((I) + 1), a2);               \
    r.sh(v0, bas(I), a2);                      \
    r.sh(v1, bas((I) + 1), a2)

// Blocks B (7) and B + 28 (1): stores the amount just found for count K - 1 on the game's
// and the card's side, then loads the card's count K into v1, taken as 0 when negative (a
// card can never make an amount negative). The amount's cap follows at B + 32.
#define STORE_AMOUNT_LOAD_CARD_COUNT(B, K)     \
  BLOCK(B, 7)                                  \
    r.lui(a2, arr_hi);                         \
    r.sh(v1, dlt((K) - 1), a2);                \
    r.sh(v1, dlt((K) + 5), a2);                \
    r.lh(v1, val((K) + 6), a2);                \
    r.nop();                                   \
    BGEZ(v1, (B) + 0x20, r.nop());             \
  BLOCK((B) + 0x1C, 1)                         \
    r.move(v1, zero);

// Blocks B (6) and B + 24 (1): after count 2 or 3 (K - 1), whose card side is already
// stored: stores its amount on the game's side only, then loads the card's count K into
// v1, taken as 0 when negative. The amount's cap follows at B + 28.
#define STORE_GAME_AMOUNT_LOAD_CARD_COUNT(B, K) \
  BLOCK(B, 6)                                  \
    r.lui(a2, arr_hi);                         \
    r.sh(v1, dlt((K) - 1), a2);                \
    r.lh(v1, val((K) + 6), a2);                \
    r.nop();                                   \
    BGEZ(v1, (B) + 0x1C, r.nop());             \
  BLOCK((B) + 0x18, 1)                         \
    r.move(v1, zero);

// The amount for count 2 or 3 (K), blocks B (8) and B + 32 (1): v1 = what the card offers,
// which is also what the card gives (its whole count, 0 when negative); v0 := the game's
// count K; when their sum passes 99 (s0) the amount becomes 99 - v0.
#define AMOUNT_CAPPED_AT_99(B, K)              \
  BLOCK(B, 8)                                  \
    r.lui(a2, arr_hi);                         \
    r.sh(v1, dlt((K) + 6), a2);                \
    r.lh(v0, val(K), a2);                      \
    r.nop();                                   \
    r.addu(a0, v0, v1);                        \
    r.slt(a1, s0, a0);                         \
    BEQ(a1, zero, (B) + 0x24, r.nop());        \
  BLOCK((B) + 0x20, 1)                         \
    r.subu(v1, s0, v0);

// The amount for count 4 or 5 (K), blocks B (9), B + 36 (2), B + 44 (2) and B + 52 (1):
// v1 = what the card offers, t1 := the game's count K, a3 := count BY's new total (its
// value plus its amount). A sum above a3 cuts the amount to a3 - t1; otherwise a sum above
// 99 (s0) cuts it to 99 - t1.
#define AMOUNT_CAPPED_BY_COUNT(B, K, BY)        \
  BLOCK(B, 9)                                  \
    r.lui(a2, arr_hi);                         \
    r.lh(v0, val(BY), a2);                      \
    r.lh(a3, dlt(BY), a2);                      \
    r.lh(t1, val(K), a2);                      \
    r.addu(a3, v0, a3);                        \
    r.addu(a0, t1, v1);                        \
    r.slt(a1, a3, a0);                         \
    BEQ(a1, zero, (B) + 0x2C, r.slt(a1, s0, a0)); \
  BLOCK((B) + 0x24, 2)                         \
    J((B) + 0x38, r.subu(v1, a3, t1));         \
  BLOCK((B) + 0x2C, 2)                         \
    BEQ(a1, zero, (B) + 0x38, r.nop());        \
  BLOCK((B) + 0x34, 1)                         \
    r.subu(v1, s0, t1);

// 5 instructions: work word at t0 + OFF := fe_card_base[I] - fe_card_delta[I], what the
// card keeps of its count once it has given fe_card_delta[I].
#define CARD_KEEPS(I, OFF)                     \
    r.lh(v0, bas(I), a2);                      \
    r.lh(v1, dlt(I), a2);                      \
    r.nop();                                   \
    r.subu(v0, v0, v1);                        \
    r.sw(v0, OFF, t0)

PSX_ROUTINE(8013CD1C)
  BLOCK(0x8013CD1C, 8)
    r.addiu(sp, sp, -24);
    r.lui(at, hi(fe_card_page));
    r.sh(a0, lo(fe_card_page), at);
    r.addiu(v0, a0, -14);
    r.sltiu(v1, v0, 36);
    r.sw(ra, 20, sp);
    BEQ(v1, zero, 0x8013D188, r.sw(s0, 16, sp));
  BLOCK(0x8013CD3C, 8)
    r.sll(v0, v0, 2);
    r.lui(v1, hi(fe_card_enter_table));
    r.addiu(v1, v1, lo(fe_card_enter_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());
  // ---- time stamp: fe_card_page_stamp := res_wait_vsync(-1) ----
  BLOCK(0x8013CD5C, 2)
    JAL(res_wait_vsync, r.li(a0, -1));
  BLOCK(0x8013CD64, 3)
    r.lui(at, hi(fe_card_page_stamp));
    J(0x8013D188, r.sw(v0, lo(fe_card_page_stamp), at));
  // ---- prepare transfer: t0 = the work block's count block, read once ----
  BLOCK(0x8013CD70, 7)
    r.lui(v0, hi(card_data_ptr));
    r.lw(t0, lo(card_data_ptr), v0);
    r.lui(v0, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v0);
    r.addiu(t0, t0, card_block_counts);
    BNE(v0, zero, 0x8013CDD4, r.lui(a2, arr_hi));
  // choice 0: the single value is stored. The shown card value restarts from 0, the work
  // block gets the card's counts and the game's single value.
  BLOCK(0x8013CD8C, 18)
    r.sh(zero, val(6), a2);
    r.lui(a0, hi(gv_card_counts));
    r.addiu(a0, a0, lo(gv_card_counts));
    r.lw(v0, 0, a0);
    r.lw(v1, 4, a0);
    r.sw(v0, 0, t0);
    r.sw(v1, 4, t0);
    r.lw(v0, 8, a0);
    r.lw(v1, 12, a0);
    r.sw(v0, 8, t0);
    r.sw(v1, 12, t0);
    r.lw(v0, 16, a0);
    r.lw(v1, 20, a0);
    r.sw(v0, 16, t0);
    r.sw(v1, 20, t0);
    r.lh(v0, val(0), a2);
    J(0x8013D188, r.sw(v0, 24, t0));
  // choice 1: the five counts are taken. s0 = 99, the cap of counts 2..5.
  BLOCK(0x8013CDD4, 29)
    r.li(s0, 99);
    // fe_card_base := fe_card_value, index by index
    VALUES_TO_BASE(0);
    VALUES_TO_BASE(2);
    VALUES_TO_BASE(4);
    VALUES_TO_BASE(6);
    VALUES_TO_BASE(8);
    VALUES_TO_BASE(10);
    // count 1, cap 100. v1 = the card's count (a negative count offers nothing), v0 = the
    // game's; the amount is the card's count when the sum stays within the cap, else what
    // fills the game's count up to it.
    r.lh(v1, val(7), a2);
    r.nop();
    BGEZ(v1, 0x8013CE4C, r.nop());
  BLOCK(0x8013CE48, 1)
    r.move(v1, zero);
  BLOCK(0x8013CE4C, 7)
    r.lui(a2, arr_hi);
    r.lh(v0, val(1), a2);
    r.nop();
    r.addu(a0, v0, v1);
    r.slti(a1, a0, 101);
    BNE(a1, zero, 0x8013CE70, r.nop());
  BLOCK(0x8013CE68, 2)
    r.li(a1, 100);
    r.subu(v1, a1, v0);
  // count 2, cap 99; the card gives its whole count
  STORE_AMOUNT_LOAD_CARD_COUNT(0x8013CE70, 2)
  AMOUNT_CAPPED_AT_99(0x8013CE90, 2)
  // count 3, cap 99; the card gives its whole count
  STORE_GAME_AMOUNT_LOAD_CARD_COUNT(0x8013CEB4, 3)
  AMOUNT_CAPPED_AT_99(0x8013CED0, 3)
  // count 4: capped by count 2's new total (a3 = top) and by 99; t1 = the game's count
  STORE_GAME_AMOUNT_LOAD_CARD_COUNT(0x8013CEF4, 4)
  AMOUNT_CAPPED_BY_COUNT(0x8013CF10, 4, 2)
  // count 5: capped by count 3's new total and by 99
  STORE_AMOUNT_LOAD_CARD_COUNT(0x8013CF48, 5)
  AMOUNT_CAPPED_BY_COUNT(0x8013CF68, 5, 3)
  BLOCK(0x8013CFA0, 36)
    r.lui(a2, arr_hi);
    r.sh(v1, dlt(5), a2);
    r.sh(v1, dlt(11), a2);
    // the card keeps its counts less what it gives: work words 0..4 hold counts 1, 5, 4, 3, 2
    CARD_KEEPS(7, 0);
    CARD_KEEPS(11, 4);
    CARD_KEEPS(10, 8);
    CARD_KEEPS(9, 12);
    CARD_KEEPS(8, 16);
    // words 5 and 6 as the card data block has them
    r.lui(a0, hi(gv_card_counts));
    r.addiu(a0, a0, lo(gv_card_counts));
    r.lw(v0, 20, a0);
    r.lw(v1, 24, a0);
    r.sw(v0, 20, t0);
    r.sw(v1, 24, t0);
    J(0x8013D188, r.nop());
  // ---- load card values (a1 = 1 keeps the shown values) ----
  BLOCK(0x8013D030, 2)
    BNE(a1, zero, 0x8013D188, r.lui(v1, hi(gv_card_counts)));
  BLOCK(0x8013D038, 21)
    r.addiu(v1, v1, lo(gv_card_counts));
    r.lui(a0, arr_hi);
    r.lhu(v0, 24, v1);
    r.nop();
    r.sh(v0, val(6), a0);
    r.lhu(v0, 0, v1);
    r.nop();
    r.sh(v0, val(7), a0);
    r.lhu(v0, 16, v1);
    r.nop();
    r.sh(v0, val(8), a0);
    r.lhu(v0, 12, v1);
    r.nop();
    r.sh(v0, val(9), a0);
    r.lhu(v0, 8, v1);
    r.lhu(a1, 4, v1);
    r.sh(v0, val(10), a0);
    r.lui(at, hi(fe_card_choice));
    r.sw(zero, lo(fe_card_choice), at);
    J(0x8013D188, r.sh(a1, val(11), a0));
  // ---- apply transfer ----
  BLOCK(0x8013D08C, 7)
    r.lui(at, hi(fe_card_anim_count));
    r.sw(zero, lo(fe_card_anim_count), at);
    r.lui(v0, hi(fe_card_choice));
    r.lw(v0, lo(fe_card_choice), v0);
    r.nop();
    BEQ(v0, zero, 0x8013D110, r.lui(a0, main_counts_hi));
  // the game's counts grow by the amounts: three halfwords, then two bytes
  BLOCK(0x8013D0A8, 26)
    r.lui(a1, arr_hi);
    r.lhu(v0, lo(game_count1), a0);
    r.lhu(v1, dlt(1), a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, lo(game_count1), a0);
    r.lhu(v0, lo(game_count2), a0);
    r.lhu(v1, dlt(2), a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, lo(game_count2), a0);
    r.lhu(v0, lo(game_count3), a0);
    r.lhu(v1, dlt(3), a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, lo(game_count3), a0);
    r.lbu(v0, lo(game_count4), a0);
    r.lbu(v1, dlt(4), a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, lo(game_count4), a0);
    r.lbu(v0, lo(game_count5), a0);
    r.lbu(v1, dlt(5), a1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sb(v0, lo(game_count5), a0);
  // the card data block's count block := the work block's (pointer read afresh)
  BLOCK(0x8013D110, 6)
    r.lui(v0, hi(card_data_ptr));
    r.lw(v1, lo(card_data_ptr), v0);
    r.lui(a0, hi(gv_card_counts));
    r.addiu(a0, a0, lo(gv_card_counts));
    r.move(a1, zero);
    r.addiu(v1, v1, card_block_counts);
  BLOCK(0x8013D128, 8)
    r.lw(v0, 0, v1);
    r.nop();
    r.addiu(a1, a1, 1);
    r.sw(v0, 0, a0);
    r.addiu(v1, v1, 4);
    r.slti(v0, a1, 7);
    BNE(v0, zero, 0x8013D128, r.addiu(a0, a0, 4));
  BLOCK(0x8013D148, 2)
    J(0x8013D188, r.nop());
  // ---- cursor on the second item ----
  BLOCK(0x8013D150, 2)
    J(0x8013D164, r.li(v0, 1));
  // ---- confirmation: fe_card_confirm := 0, cursor on the second item ----
  BLOCK(0x8013D158, 3)
    r.lui(at, hi(fe_card_confirm));
    r.sw(zero, lo(fe_card_confirm), at);
    r.li(v0, 1);
  BLOCK(0x8013D164, 3)
    r.lui(at, hi(fe_choice_index));
    J(0x8013D188, r.sh(v0, lo(fe_choice_index), at));
  // ---- attempts := 0 ----
  BLOCK(0x8013D170, 3)
    r.lui(at, hi(fe_card_attempts));
    J(0x8013D188, r.sh(zero, lo(fe_card_attempts), at));
  // ---- status kind := 11 ----
  BLOCK(0x8013D17C, 3)
    r.li(v0, 11);
    r.lui(at, hi(card_kind));
    r.sh(v0, lo(card_kind), at);
  BLOCK(0x8013D188, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));

PSX_END
