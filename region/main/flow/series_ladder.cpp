// The series' opponent ladder (guest 0x80117484..0x80117827), built once per series right
// after player 1 has chosen. a0 = player 1's character; v0 is left holding gv_ranking.
//
// 1. Keys: for each roster character i = 0..19, index[i] = i and, with two draws r1, r2 of
//    the generator 0x80111C1C, key[i] = 256 - (256 x strength[i]) / 6 + (r1 & 63) + (r2 & 63)
//    + 1024 - 63 (the division toward zero): a stronger character gets a lower key, and the
//    jitter lets characters two strength steps apart change places.
// 2. A selection sort on ascending keys (equal keys stay), moving the indexes along.
// 3. Rows 0..4 take the characters at sorted positions p = 19 k / 4 (0, 4, 9, 14, 19); where
//    that is player 1's own character, the one a place above (p - 1, or 1 when p is 0).
// 4. Each row's record, from five more draws in this order: wins w = (5 (5 - k) + (r1 & 3) +
//    (r2 & 3) - 3) / 4 held within 1..9; knock-out wins w - x with x = (k + 4) w / 10 +
//    (r3 & 3) - 2 held within 0..w; losses (r4 & 3) + (r5 & 3) - 3, at least 0.
// 5. Row 5: player 1's character with an empty record.
// The generator runs exactly 65 times. Every value is kept as a 16-bit halfword.
// Frame 128: index[20] at sp+16, key[20] at sp+56, s0..s6 +96..+120, ra +124; s0 the
// character or row, s1 the strength entry or the row's address, s2 / s3 the entries of the
// two arrays, s4 the first draw's bits, s5 the key's strength term, s6 player 1's character.
#include "psx_routine.h"
#include "guest/region/game_services.h"
#include "guest/region/main.h"
#include "guest/region/modes.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t index_at = 16, key_at = 56;
namespace rk = ranking_rec;
constexpr uint32_t positions = roster_size;

// 3 instructions: RD := RS + N as a halfword.
#define SHORT_ADD(RD, RS, N)                                            \
    r.addiu(RD, RS, N);                                                 \
    r.sll(RD, RD, 16);                                                  \
    r.sra(RD, RD, 16);
}  // namespace

// 3 instructions ending a block, then the one-instruction block at B: R as a halfword, held
// at 0 at least.
#define SHORT_AT_LEAST_0(R, B)                                          \
    r.sll(R, R, 16);                                                    \
    r.sra(R, R, 16);                                                    \
    BGEZ(R, (B) + 4, r.nop());                                          \
  BLOCK((B), 1)                                                         \
    r.move(R, zero);

PSX_ROUTINE(80117484)
  BLOCK(0x80117484, 16)
    r.addiu(sp, sp, -128);
    r.save(96, s0, s1, s2, s3, s4, s5, s6, ra);
    r.sll(s6, a0, 16);
    r.sra(s6, s6, 16);
    r.move(s0, zero);
    r.addiu(s2, sp, index_at);
    r.addiu(s3, sp, key_at);
    r.lui(s1, hi(gv_char_strength));
    r.addiu(s1, s1, lo(gv_char_strength));
  BLOCK(0x801174C4, 14)                 // character i: its strength term, then two draws
    r.sh(s0, 0, s2);
    r.lh(v0, 0, s1);
    r.lui(v1, 0x2AAA);
    r.ori(v1, v1, 0xAAAB);              // (2^32 + 2) / 6
    r.sll(v0, v0, 8);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(a0);
    r.subu(a0, a0, v0);                 // 256 x strength / 6, toward zero
    r.li(v0, 256);
    r.subu(s5, v0, a0);
    r.addiu(s1, s1, 2);
    JAL(rg_rand_next, r.addiu(s2, s2, 2));
  BLOCK(0x801174FC, 2)
    JAL(rg_rand_next, r.andi(s4, v0, 63));
  BLOCK(0x80117504, 10)
    r.andi(v0, v0, 63);
    r.addu(v0, s4, v0);
    r.addiu(v0, v0, 1024);
    r.addu(v0, s5, v0);
    r.addiu(v0, v0, -63);
    r.sh(v0, 0, s3);
    r.addiu(s0, s0, 1);
    r.slti(v1, s0, positions);
    BNE(v1, zero, 0x801174C4, r.addiu(s3, s3, 2));
  BLOCK(0x8011752C, 1)                  // the sort: i = 0..18, j = i + 1..19
    r.move(t0, zero);
  BLOCK(0x80117530, 3)
    SHORT_ADD(t1, t0, 1)
  BLOCK(0x8011753C, 10)                 // key[j] below key[i]: the two exchanged
    r.sll(v0, t1, 1);
    r.addu(v1, sp, v0);
    r.lh(a0, key_at, v1);
    r.sll(v0, t0, 1);
    r.addu(a1, sp, v0);
    r.lh(a2, key_at, a1);
    r.nop();
    r.slt(v0, a0, a2);
    BEQ(v0, zero, 0x8011757C, r.nop());
  BLOCK(0x80117564, 6)
    r.lhu(a3, index_at, a1);
    r.lhu(v0, index_at, v1);
    r.sh(a3, index_at, v1);
    r.sh(v0, index_at, a1);
    r.sh(a0, key_at, a1);
    r.sh(a2, key_at, v1);
  BLOCK(0x8011757C, 6)
    SHORT_ADD(t1, t1, 1)
    r.slti(v0, t1, positions);
    BNE(v0, zero, 0x8011753C, r.nop());
  BLOCK(0x80117594, 6)
    SHORT_ADD(t0, t0, 1)
    r.slti(v0, t0, positions - 1);
    BNE(v0, zero, 0x80117530, r.nop());
  BLOCK(0x801175AC, 3)                  // the opponents: rows k = 0..4
    r.move(t0, zero);
    r.la(t2, gv_ranking);
  BLOCK(0x801175B8, 6)
    r.sll(v1, t0, 4);
    r.sll(v0, t0, 1);
    r.addu(v1, v1, v0);
    r.addu(v1, v1, t0);                 // 19 k
    BGEZ(v1, 0x801175D4, r.nop());
  BLOCK(0x801175D0, 1)
    r.addiu(v1, v1, 3);
  BLOCK(0x801175D4, 9)                  // p = 19 k / 4
    r.sra(v1, v1, 2);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sll(v0, v1, 1);
    r.addu(v0, sp, v0);
    r.lh(a0, index_at, v0);
    r.nop();
    BNE(a0, s6, 0x80117620, r.nop());
  BLOCK(0x801175F8, 2)                  // player 1's own: the place above
    BNE(v1, zero, 0x80117608, r.nop());
  BLOCK(0x80117600, 2)
    J(0x80117614, r.li(v1, 1));
  BLOCK(0x80117608, 3)
    SHORT_ADD(v1, v1, -1)
  BLOCK(0x80117614, 3)
    r.sll(v0, v1, 1);
    r.addu(v0, sp, v0);
    r.lh(a0, index_at, v0);
  BLOCK(0x80117620, 9)
    r.sll(v0, t0, 3);
    r.addu(v0, v0, t2);
    r.sh(a0, rk::character, v0);
    SHORT_ADD(t0, t0, 1)
    r.slti(v0, t0, 5);
    BNE(v0, zero, 0x801175B8, r.nop());
  BLOCK(0x80117644, 4)                  // the records: rows k = 0..4
    r.move(s0, zero);
    r.lui(s1, hi(gv_ranking));
    J(0x801176AC, r.addiu(s1, s1, lo(gv_ranking)));
  BLOCK(0x801176AC, 2)
    JAL(rg_rand_next, r.nop());
  BLOCK(0x801176B4, 2)
    JAL(rg_rand_next, r.andi(s4, v0, 3));
  BLOCK(0x801176BC, 14)                 // wins
    r.andi(v0, v0, 3);
    r.addu(v0, s4, v0);
    r.li(v1, 5);
    r.subu(v1, v1, s0);
    r.sll(a0, v1, 2);
    r.addu(v1, a0, v1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);                  // 5 (5 - k)
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, -3);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BGEZ(v0, 0x801176F8, r.nop());
  BLOCK(0x801176F4, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x801176F8, 6)
    r.sra(s5, v0, 2);
    r.sll(v0, s5, 16);
    r.sra(s5, v0, 16);
    r.slti(v0, s5, 1);
    BEQ(v0, zero, 0x80117714, r.nop());
  BLOCK(0x80117710, 1)
    r.li(s5, 1);
  BLOCK(0x80117714, 3)
    r.slti(v0, s5, 10);
    BNE(v0, zero, 0x80117724, r.nop());
  BLOCK(0x80117720, 1)
    r.li(s5, 9);
  BLOCK(0x80117724, 3)
    r.sh(s5, rk::wins, s1);
    JAL(rg_rand_next, r.nop());
  BLOCK(0x80117730, 18)                 // knock-out wins: w - x
    r.lh(v1, rk::wins, s1);
    r.addiu(a0, s0, 4);
    r.mult(a0, v1);
    r.andi(a1, v0, 3);
    r.mflo(a0);                         // (k + 4) w
    r.lui(v1, 0x6666);
    r.ori(v1, v1, 0x6667);              // 2^34 / 10, rounded up
    r.mult(a0, v1);
    r.sra(a0, a0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 2);
    r.subu(v1, v1, a0);
    r.addu(v1, v1, a1);
    r.addiu(v1, v1, -2);
    SHORT_AT_LEAST_0(v1, 0x80117778)
  BLOCK(0x8011777C, 5)
    r.lh(v0, rk::wins, s1);
    r.nop();
    r.slt(a0, v0, v1);
    BEQ(a0, zero, 0x80117794, r.nop());
  BLOCK(0x80117790, 1)
    r.move(v1, v0);
  BLOCK(0x80117794, 4)
    r.subu(v0, v0, v1);
    r.sh(v0, rk::kos, s1);
    JAL(rg_rand_next, r.nop());
  BLOCK(0x801177A4, 2)
    JAL(rg_rand_next, r.andi(s4, v0, 3));
  BLOCK(0x801177AC, 7)                  // losses
    r.andi(v0, v0, 3);
    r.addu(v0, s4, v0);
    r.addiu(v0, v0, -3);
    SHORT_AT_LEAST_0(v0, 0x801177C8)
  BLOCK(0x801177CC, 7)
    r.sh(v0, rk::losses, s1);
    SHORT_ADD(s0, s0, 1)
    r.slti(v0, s0, 5);
    BNE(v0, zero, 0x801176AC, r.addiu(s1, s1, ranking_size));
  BLOCK(0x801177E8, 16)                 // row 5: player 1, no record
    r.la(v0, gv_ranking);
    r.sh(s6, 5 * ranking_size + rk::character, v0);
    r.sh(zero, 5 * ranking_size + rk::wins, v0);
    r.sh(zero, 5 * ranking_size + rk::losses, v0);
    r.sh(zero, 5 * ranking_size + rk::kos, v0);
    r.restore(96, s0, s1, s2, s3, s4, s5, s6, ra);
    JR(ra, r.addiu(sp, sp, 128));
PSX_END
