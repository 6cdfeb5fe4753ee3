// The monitor-look overlay (guest 0x8013AF50), a stream command handler that reads neither
// its record nor a0 and a1. Everything is linked into the entry main_rec.ot_ptr names
// (entry 0 of the table in use, drawn last), base = 256 when main_rec.buf_index is not 0,
// else 0.
//
// 1. The scratch-row copy: (0, base+254, 384, 1) to (0, base+255).
// 2. band = 260 - frame_count mod 300. For row = 1, 3 .. 239 a shaded, semi-transparent
//    line (0x52) from (0, row) to (384, row) in a 120-byte slot, its left end 0x202020 and
//    its right end 0x101010 when |band - row| <= 25, the other way round otherwise (the
//    colour words are written before the count and code bytes); then a draw-mode primitive
//    0xE1000240 (subtractive) in a 48-byte slot. The cursor is stored.
// 3. scene_glitch_timer: c = the timer, stored as c - 1; threshold (sp+24) = 10 when
//    c <= 10, else 0; when c <= 0 the seed is advanced and the timer reloaded with
//    20 + (random byte mod 200).
// 4. For row = 0, 2 .. 238: the seed is advanced, and when its random byte mod 100 is not
//    above the threshold it is advanced again and the row is shifted right by
//    d = 2 (sp+28) + random byte mod 4 (s5): a copy of (0, base+255, 384-d, 1) to (d, vy),
//    then one of (0, vy, 384, 1) to (0, base+255), vy = base + row; the second is drawn
//    first. The cursor is stored.
// The seed: gv_rand_seed = seed * 5 + 1 (16 bits), its random byte bits 8-15.
//
// Frame 72: rectangle at sp+16, threshold at sp+24, the least shift at sp+28, s0..s7 at
// sp+32..sp+60, fp at sp+64, ra at sp+68. s0 = 0x800F0000 (then the shift d), s1 = cursor,
// s2 = the entry, s3 = base + row, s4 = base + 255, s5 = 4, s6 = 1, s7 = row,
// fp = 0x800B0000. The copy calls return to 0x8013AFC8 (scratch row), 0x8013B2F0 and
// 0x8013B32C (a row shift).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint16_t main_hi = 0x800F;                 // s0: the page of gv_main's words
constexpr int16_t frame_count = lo(gv_main + main_rec::frame_count);
constexpr int16_t packet_ptr = lo(gv_main + main_rec::packet_ptr);
constexpr int16_t ot_ptr = lo(gv_main + main_rec::ot_ptr);
constexpr int16_t buf_index = lo(gv_main + main_rec::buf_index);
static_assert(hi(gv_main + main_rec::buf_index) == main_hi && hi(gv_main) == main_hi);
constexpr uint16_t seed_hi = hi(gv_rand_seed);       // fp
constexpr int16_t seed = lo(gv_rand_seed);

constexpr uint32_t band_start = 260, band_period = 300, band_half = 25;
constexpr uint32_t dark = 0x101010, darker = 0x202020;
constexpr uint32_t gp0_line_shaded_semi = 0x52;
constexpr uint32_t draw_mode_subtract = 0xE1000240;
constexpr uint32_t line_slot = 120, mode_slot = 48;
constexpr uint32_t rows = 240;
constexpr uint32_t burst_threshold = 10;
constexpr uint32_t timer_min = 20, timer_spread = 200;
constexpr uint32_t jitter_range = 100;
constexpr uint32_t shift_least = 2, shift_spread = 4;
constexpr int16_t fr_rect = 16, fr_threshold = 24, fr_least = 28;
}  // namespace

// The line of row s7 at the cursor, colours LEFT and RIGHT, then the jump to LINKED.
#define SS_SCANLINE(LEFT, RIGHT)                                           \
    r.li(v0, LEFT);                                                        \
    r.sw(v0, 4, s1);                                                       \
    r.li(v0, RIGHT);                                                       \
    r.sw(v0, 12, s1);                                                      \
    r.li(v0, 4);                                                           \
    r.sb(v0, 3, s1);                                                       \
    r.li(v0, gp0_line_shaded_semi);                                        \
    r.sb(v0, 7, s1);                                                       \
    r.sh(zero, 8, s1);                                                     \
    r.sh(s7, 10, s1);                                                      \
    r.li(v0, ss_screen_w);                                                 \
    r.sh(v0, 16, s1);                                                      \
    r.sh(s7, 18, s1)

// One scanline row (s7) from block B: the reversed band test, the line in either colour
// order, its draw mode; then the row advances by 2. 55 instructions.
#define SS_SCANLINE_ROW(B)                                                 \
  BLOCK(B, 3)                                                              \
    r.subu(v0, t0, s7);                                                    \
    BGEZ(v0, (B) + 0x10, r.nop());                                         \
  BLOCK((B) + 0x0C, 1)                                                     \
    r.subu(v0, zero, v0);                                                  \
  BLOCK((B) + 0x10, 3)                                                     \
    r.slti(v0, v0, band_half + 1);                                         \
    BEQ(v0, zero, (B) + 0x60, r.nop());                                    \
  BLOCK((B) + 0x1C, 17)                                                    \
    SS_SCANLINE(darker, dark);                                             \
    J((B) + 0x9C, r.nop());                                                \
  BLOCK((B) + 0x60, 15)                                                    \
    SS_SCANLINE(dark, darker);                                             \
  BLOCK((B) + 0x9C, 16)                                                    \
    OT_LINK(s1, s2, v0, v1);                                               \
    r.addiu(s1, s1, line_slot);                                            \
    r.li(v0, 1);                                                           \
    r.sb(v0, 3, s1);                                                       \
    r.li(v0, draw_mode_subtract);                                          \
    r.sw(v0, 4, s1);                                                       \
    OT_LINK(s1, s2, v0, v1);                                               \
    r.addiu(s1, s1, mode_slot);                                            \
    r.addiu(s7, s7, 2);

// The seed advanced; v0 = its random byte.
#define SS_NEXT_RANDOM()                                                   \
    r.lhu(v0, seed, fp);                                                   \
    r.nop();                                                               \
    r.sll(v1, v0, 2);                                                      \
    r.addu(v0, v0, v1);                                                    \
    r.addiu(v0, v0, 1);                                                    \
    r.sh(v0, seed, fp);                                                    \
    r.andi(v0, v0, 0xFFFF);                                                \
    r.srl(v0, v0, 8)

PSX_ROUTINE(8013AF50, 8013AFC8, 8013B2F0, 8013B32C)
  BLOCK(0x8013AF50, 30)
    r.addiu(sp, sp, -72);
    r.sw(s0, 32, sp);
    r.lui(s0, main_hi);
    r.sw(s1, 36, sp);
    r.lw(s1, packet_ptr, s0);                         // cursor
    r.sw(s2, 40, sp);
    r.lw(s2, ot_ptr, s0);                             // the entry
    r.sw(s4, 48, sp);
    r.lw(v0, buf_index, s0);
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sltu(v0, zero, v0);
    r.sll(v0, v0, 8);                                 // base
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s3, 44, sp);
    r.addiu(v1, v0, 254);                             // (0, base+254, 384, 1) to (0, base+255)
    r.sh(v1, fr_rect + 2, sp);
    r.li(v1, ss_screen_w);
    r.sh(v1, fr_rect + 4, sp);
    r.li(s6, 1);
    r.sh(s6, fr_rect + 6, sp);
    r.sh(zero, fr_rect, sp);
    r.addiu(s4, v0, 255);
    r.move(a0, s1);
    r.addiu(a1, sp, fr_rect);
    r.move(a2, zero);
    JAL(res_init_vram_copy_prim, r.move(a3, s4));
  BLOCK(0x8013AFC8, 13)
    OT_LINK(s1, s2, v0, v1);
    r.addiu(s1, s1, ss_copy_prim_size);
    r.lw(v0, frame_count, s0);
    r.li(v1, band_period);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.li(v1, band_start);
    r.subu(t0, v1, v0);                               // band
    r.li(s7, 1);                                      // row 1
    r.nop();
  // The rows, two per pass.
  SS_SCANLINE_ROW(0x8013AFFC)
  SS_SCANLINE_ROW(0x8013B0D8)
  BLOCK(0x8013B1B4, 3)
    r.slti(v0, s7, rows);
    BNE(v0, zero, 0x8013AFFC, r.nop());
  BLOCK(0x8013B1C0, 9)                                // the jitter timer
    r.sw(s1, packet_ptr, s0);
    r.lui(a0, hi(scene_glitch_timer));
    r.lw(v0, lo(scene_glitch_timer), a0);             // c
    r.nop();
    r.addiu(v1, v0, -1);
    r.sw(v1, lo(scene_glitch_timer), a0);
    r.slti(v1, v0, burst_threshold + 1);
    BEQ(v1, zero, 0x8013B1EC, r.sw(zero, fr_threshold, sp));
  BLOCK(0x8013B1E4, 2)
    r.li(v1, burst_threshold);
    r.sw(v1, fr_threshold, sp);
  BLOCK(0x8013B1EC, 2)
    BGTZ(v0, 0x8013B228, r.lui(fp, seed_hi));
  BLOCK(0x8013B1F4, 13)                               // reload: 20 + random byte mod 200
    SS_NEXT_RANDOM();
    r.li(v1, timer_spread);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.addiu(v0, v0, timer_min);
    r.sw(v0, lo(scene_glitch_timer), a0);
  BLOCK(0x8013B228, 7)                                // the row jitter
    r.lw(v0, buf_index, s0);
    r.li(s5, shift_spread);
    r.sltu(v0, zero, v0);
    r.sll(s3, v0, 8);                                 // base + row 0
    r.move(s7, zero);
    r.li(v0, shift_least);
    r.sw(v0, fr_least, sp);
  BLOCK(0x8013B244, 16)
    SS_NEXT_RANDOM();
    r.li(v1, jitter_range);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.lw(v1, fr_threshold, sp);
    r.nop();
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8013B340, r.nop());               // above the threshold: row unchanged
  BLOCK(0x8013B284, 10)                               // d = least + random byte mod spread
    SS_NEXT_RANDOM();
    BNE(s5, zero, 0x8013B2B0, r.divu(v0, s5));
  BLOCK(0x8013B2AC, 1)
    r.brk();
  BLOCK(0x8013B2B0, 16)
    r.mfhi(v0);
    r.lw(v1, fr_least, sp);
    r.nop();
    r.addu(s0, v0, v1);                               // d
    r.sh(zero, fr_rect, sp);                          // (0, base+255, 384-d, 1) to (d, vy)
    r.sh(s4, fr_rect + 2, sp);
    r.li(v0, ss_screen_w);
    r.subu(v0, v0, s0);
    r.sh(v0, fr_rect + 4, sp);
    r.sh(s6, fr_rect + 6, sp);
    r.nop();
    r.move(a0, s1);
    r.addiu(a1, sp, fr_rect);
    r.move(a2, s0);
    JAL(res_init_vram_copy_prim, r.move(a3, s3));
  BLOCK(0x8013B2F0, 15)
    OT_LINK(s1, s2, v0, v1);
    r.addiu(s1, s1, ss_copy_prim_size);
    r.sh(zero, fr_rect, sp);                          // (0, vy, 384, 1) to (0, base+255)
    r.sh(s3, fr_rect + 2, sp);
    r.li(v0, ss_screen_w);
    r.sh(v0, fr_rect + 4, sp);
    r.sh(s6, fr_rect + 6, sp);
    r.move(a0, s1);
    r.addiu(a1, sp, fr_rect);
    r.move(a2, zero);
    JAL(res_init_vram_copy_prim, r.move(a3, s4));
  BLOCK(0x8013B32C, 5)
    OT_LINK(s1, s2, v0, v1);
    r.addiu(s1, s1, ss_copy_prim_size);
  BLOCK(0x8013B340, 4)
    r.addiu(s7, s7, 2);
    r.slti(v0, s7, rows);
    BNE(v0, zero, 0x8013B244, r.addiu(s3, s3, 2));
  BLOCK(0x8013B350, 14)
    r.lui(v0, main_hi);
    r.sw(s1, packet_ptr, v0);
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END

#undef SS_SCANLINE
#undef SS_SCANLINE_ROW
#undef SS_NEXT_RANDOM
