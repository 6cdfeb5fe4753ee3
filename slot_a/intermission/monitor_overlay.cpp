// The intermission screen's monitor look (guest 0x80138490), drawn every running frame after
// the models. No arguments are read. Everything is linked into the entry main_rec.ot_ptr
// names (entry 0 of the table in use, drawn last).
//
// 1. band = 260 - frame_count mod 300. For row = 1, 3 .. 239 a shaded, semi-transparent line
//    (0x52) from (0, row) to (384, row) in a 120-byte slot, its left end 0x202020 and its
//    right end 0x101010 when |band - row| <= 25, the other way round otherwise (the colour
//    words are written before the count and code bytes); then a draw-mode primitive
//    0xE1000240 (subtractive) in a 48-byte slot. The cursor is stored.
// 2. gv_inter_glitch_timer: c = the timer, stored as c - 1; threshold (fp) = 10 when
//    c <= 10, else 0; when c <= 0 the seed is advanced and the timer reloaded with
//    20 + (random byte mod 200).
// 3. For row = 0, 2 .. 238, vy = base + row (base 256 when main_rec.buf_index is not 0): the
//    seed is advanced; when its random byte mod 100 is not above the threshold it is advanced
//    again and d = 2 (sp+24, the spread 4 shifted right by one) + random byte mod 4 (signed).
//    d > 0 shifts the row right: a copy of (0, 254, 384-d, 1) to (d, vy), then one of
//    (0, vy, 384, 1) to (0, 254); the second is drawn first, so the row goes to the scratch
//    row 254 and comes back d pixels on. d < 0 would shift it left by -d: (-d, 254, 384+d, 1)
//    to (0, vy), then the same save; d = 0 nothing. With the spread of 4, d is 2 to 5.
//    The copies' destinations are handed over as s16. The cursor is stored.
// The seed: gv_rand_seed = seed * 5 + 1 (16 bits), its random byte bits 8-15.
//
// Frame 72: rectangle at sp+16, the least shift at sp+24, s0..s7 at sp+32..sp+60, fp at sp+64,
// ra at sp+68. s0 = cursor, s1 = d, s2 = the entry, s3 = vy, s4 = 4, s5 = 1, s6 = row,
// s7 = 0x800B0000, fp = threshold; t0 = band during the lines. The copies return to
// 0x80138758 and 0x80138794 (left), 0x801387DC and 0x80138818 (right).
#include "psx_routine.h"
#include "guest/intermission/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint16_t main_hi = hi(gv_main);
constexpr int16_t frame_count = lo(gv_main + main_rec::frame_count);
constexpr int16_t packet_ptr = lo(gv_main + main_rec::packet_ptr);
constexpr int16_t ot_ptr = lo(gv_main + main_rec::ot_ptr);
constexpr int16_t buf_index = lo(gv_main + main_rec::buf_index);
static_assert(hi(gv_main + main_rec::buf_index) == main_hi);
constexpr uint16_t seed_hi = hi(gv_rand_seed);       // s7
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint16_t timer_hi = hi(gv_inter_glitch_timer);
constexpr int16_t timer = lo(gv_inter_glitch_timer);

constexpr uint32_t band_start = 260, band_period = 300, band_half = 25;
constexpr uint32_t dark = 0x101010, darker = 0x202020;
constexpr uint32_t gp0_line_shaded_semi = 0x52;
constexpr uint32_t line_words = 4;
constexpr uint32_t draw_mode_subtract = 0xE1000240;
constexpr uint32_t line_slot = 120, mode_slot = 48;
constexpr uint32_t copy_prim_size = 24;
constexpr uint32_t screen_w = 384;
constexpr uint32_t rows = 240;
constexpr uint32_t scratch_row = 254;
constexpr uint32_t burst_threshold = 10;
constexpr uint32_t timer_min = 20, timer_spread = 200;
constexpr uint32_t jitter_range = 100;
constexpr uint32_t shift_spread = 4;
constexpr int16_t fr_rect = 16, fr_least = 24;
}  // namespace

// The line of row s6 at the cursor, colours LEFT and RIGHT. 15 instructions.
#define MO_SCANLINE(LEFT, RIGHT)                                           \
    r.li(v0, LEFT);                                                        \
    r.sw(v0, 4, s0);                                                       \
    r.li(v0, RIGHT);                                                       \
    r.sw(v0, 12, s0);                                                      \
    r.li(v0, line_words);                                                  \
    r.sb(v0, 3, s0);                                                       \
    r.li(v0, gp0_line_shaded_semi);                                        \
    r.sb(v0, 7, s0);                                                       \
    r.sh(zero, 8, s0);                                                     \
    r.sh(s6, 10, s0);                                                      \
    r.li(v0, screen_w);                                                    \
    r.sh(v0, 16, s0);                                                      \
    r.sh(s6, 18, s0)

// The line linked, its draw mode built and linked; the cursor past both but the last 48
// (left to the caller). 14 instructions.
#define MO_LINE_AND_MODE()                                                 \
    OT_LINK(s0, s2, v0, v1);                                               \
    r.addiu(s0, s0, line_slot);                                            \
    r.li(v0, 1);                                                           \
    r.sb(v0, 3, s0);                                                       \
    r.li(v0, draw_mode_subtract);                                          \
    r.sw(v0, 4, s0);                                                       \
    OT_LINK(s0, s2, v0, v1)

// The seed advanced; v0 = its random byte. 8 instructions.
#define MO_NEXT_RANDOM()                                                   \
    r.lhu(v0, seed, s7);                                                   \
    r.nop();                                                               \
    r.sll(v1, v0, 2);                                                      \
    r.addu(v0, v0, v1);                                                    \
    r.addiu(v0, v0, 1);                                                    \
    r.sh(v0, seed, s7);                                                    \
    r.andi(v0, v0, 0xFFFF);                                                \
    r.srl(v0, v0, 8)

// The copy primitive just built at the cursor linked; the cursor past it. 5 instructions.
#define MO_LINK_COPY()                                                     \
    OT_LINK(s0, s2, v0, v1);                                               \
    r.addiu(s0, s0, copy_prim_size)

// The copy just built linked, then the row's own copy built: (0, vy, 384, 1) to (0, 254).
// One block of 15 at B.
#define MO_ROW_TO_SCRATCH(B)                                               \
  BLOCK((B), 15)                                                           \
    MO_LINK_COPY();                                                        \
    r.sh(zero, fr_rect + 0, sp);                                           \
    r.sh(s3, fr_rect + 2, sp);                                             \
    r.li(v0, screen_w);                                                    \
    r.sh(v0, fr_rect + 4, sp);                                             \
    r.sh(s5, fr_rect + 6, sp);                                             \
    r.move(a0, s0);                                                        \
    r.addiu(a1, sp, fr_rect);                                              \
    r.move(a2, zero);                                                      \
    JAL(res_init_vram_copy_prim, r.li(a3, scratch_row));

PSX_ROUTINE(80138490, 80138758, 80138794, 801387DC, 80138818)
  BLOCK(0x80138490, 21)
    r.addiu(sp, sp, -72);
    r.sw(s0, 32, sp);
    r.lui(v0, main_hi);
    r.lw(s0, packet_ptr, v0);                         // cursor
    r.sw(s2, 40, sp);
    r.lw(s2, ot_ptr, v0);                             // the entry
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, frame_count, v0);
    r.li(v1, band_period);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.li(v1, band_start);
    r.subu(t0, v1, v0);                               // band
    r.li(s6, 1);                                      // row 1
  // ---- the scan-lines ----
  BLOCK(0x801384E4, 3)
    r.subu(v0, t0, s6);
    BGEZ(v0, 0x801384F4, r.nop());
  BLOCK(0x801384F0, 1)
    r.negu(v0, v0);
  BLOCK(0x801384F4, 3)
    r.slti(v0, v0, band_half + 1);
    BEQ(v0, zero, 0x8013857C, r.nop());
  BLOCK(0x80138500, 31)                               // inside the band: reversed gradient
    MO_SCANLINE(darker, dark);
    MO_LINE_AND_MODE();
    J(0x801385F4, r.addiu(s0, s0, mode_slot));
  BLOCK(0x8013857C, 30)
    MO_SCANLINE(dark, darker);
    MO_LINE_AND_MODE();
    r.addiu(s0, s0, mode_slot);
  BLOCK(0x801385F4, 4)
    r.addiu(s6, s6, 2);
    r.slti(v0, s6, rows);
    BNE(v0, zero, 0x801384E4, r.nop());
  // ---- the jitter timer ----
  BLOCK(0x80138604, 10)
    r.lui(v0, main_hi);
    r.sw(s0, packet_ptr, v0);
    r.lui(a0, timer_hi);
    r.lw(v0, timer, a0);                              // c
    r.nop();
    r.addiu(v1, v0, -1);
    r.sw(v1, timer, a0);
    r.slti(v1, v0, burst_threshold + 1);
    BEQ(v1, zero, 0x80138630, r.move(fp, zero));
  BLOCK(0x8013862C, 1)
    r.li(fp, burst_threshold);
  BLOCK(0x80138630, 2)
    BGTZ(v0, 0x8013866C, r.lui(s7, seed_hi));
  BLOCK(0x80138638, 13)                               // reload: 20 + random byte mod 200
    MO_NEXT_RANDOM();
    r.li(v1, timer_spread);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.addiu(v0, v0, timer_min);
    r.sw(v0, timer, a0);
  // ---- the row jitter ----
  BLOCK(0x8013866C, 9)
    r.lui(v0, main_hi);
    r.lw(v0, buf_index, v0);
    r.li(s4, shift_spread);
    r.sltu(v0, zero, v0);
    r.sll(s3, v0, 8);                                 // vy = base + row 0
    r.move(s6, zero);
    r.li(s5, 1);
    r.sra(v0, s4, 1);
    r.sw(v0, fr_least, sp);
  BLOCK(0x80138690, 14)
    MO_NEXT_RANDOM();
    r.li(v1, jitter_range);
    r.divu(v0, v1);
    r.mfhi(v0);
    r.slt(v0, fp, v0);
    BNE(v0, zero, 0x8013882C, r.nop());               // above the threshold: row unchanged
  BLOCK(0x801386C8, 10)                               // d = least + random byte mod spread
    MO_NEXT_RANDOM();
    DIV_CHECKED(0x801386E8, v0, s4)
  BLOCK(0x8013870C, 6)
    r.mfhi(v0);
    r.lw(v1, fr_least, sp);
    r.nop();
    r.addu(s1, v0, v1);                               // d
    BGEZ(s1, 0x8013879C, r.nop());
  BLOCK(0x80138724, 13)                               // left by -d: (-d, 254, 384+d, 1) to (0, vy)
    r.negu(v0, s1);
    r.sh(v0, fr_rect + 0, sp);
    r.li(v0, scratch_row);
    r.sh(v0, fr_rect + 2, sp);
    r.addiu(v0, s1, screen_w);
    r.sh(v0, fr_rect + 4, sp);
    r.sh(s5, fr_rect + 6, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, fr_rect);
    r.move(a2, zero);
    r.sll(v0, s3, 16);
    JAL(res_init_vram_copy_prim, r.sra(a3, v0, 16));
  MO_ROW_TO_SCRATCH(0x80138758)
  BLOCK(0x80138794, 2)
    J(0x80138818, r.nop());
  BLOCK(0x8013879C, 2)
    BLEZ(s1, 0x8013882C, r.nop());
  BLOCK(0x801387A4, 14)                               // right by d: (0, 254, 384-d, 1) to (d, vy)
    r.sh(zero, fr_rect + 0, sp);
    r.li(v0, scratch_row);
    r.sh(v0, fr_rect + 2, sp);
    r.li(v0, screen_w);
    r.subu(v0, v0, s1);
    r.sh(v0, fr_rect + 4, sp);
    r.sh(s5, fr_rect + 6, sp);
    r.move(a0, s0);
    r.addiu(a1, sp, fr_rect);
    r.sll(a2, s1, 16);
    r.sra(a2, a2, 16);
    r.sll(v0, s3, 16);
    JAL(res_init_vram_copy_prim, r.sra(a3, v0, 16));
  MO_ROW_TO_SCRATCH(0x801387DC)
  BLOCK(0x80138818, 5)
    MO_LINK_COPY();
  BLOCK(0x8013882C, 4)
    r.addiu(s6, s6, 2);
    r.slti(v0, s6, rows);
    BNE(v0, zero, 0x80138690, r.addiu(s3, s3, 2));
  BLOCK(0x8013883C, 14)
    r.lui(v0, main_hi);
    r.sw(s0, packet_ptr, v0);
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

#undef MO_SCANLINE
#undef MO_LINE_AND_MODE
#undef MO_NEXT_RANDOM
#undef MO_LINK_COPY
#undef MO_ROW_TO_SCRATCH
