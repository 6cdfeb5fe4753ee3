// The hit meter's HUD drawing, once per frame of a match that shows the meter: 0x8010E9D8
// loads v0 = (s16) gv_buffer and a1 = (s16) gv_meter_value and runs on into 0x8010E9E0, which
// works on the current buffer's copies only (b = gv_buffer, read afresh wherever a packet's
// address is formed) and links every packet into entry 13 of the current 2D table
// (gv_ot2d + 52, read afresh for each link):
// 1. the value needle from a1, 2. the best needle from gv_param16 (0x8010E8C4 sets the
//    vertices; each needle is then linked);
// 3. the record label while bit 3 of gv_record_flash is set;
// 4. the right labels, the dial, the left labels, the panel's draw mode;
// 5. for each number (best peak at (236, 168), best hit count at (236, 196), last peak at
//    (20, 168), hit count at (20, 196)): packet j = 0..3 of the current group at (x, y) with
//    the texture coordinates of sprite 15 moved 12 texels right per unit of digit j, linked;
//    x advances by the row's step byte j;
// 6. the font's draw mode.
// Linked at the head of the entry each time, the packets are drawn in the reverse order.
// Frame 56 bytes: s0..s7 at sp+16..+44, fp at sp+48, ra at sp+52. s0 the needle, s2 the digit
// packet, s3 x, s4 j, s5 the row's steps, s6 the row's y.
//
// 0x8010E8C4, a0 = a needle packet, a1 = the value (s16): theta = v x 1024 / 4000 (1024ths of a
// turn, toward zero, by the multiply with 0x10624DD3); with S(k) = gv_sine_table[(theta + k) &
// 1023], the tip (vertex 1) lies at (48 + (13 S(0) >> 9), 128 - (13 S(256) >> 9)), the sides at
// (48 +/- (S(256) >> 8), 128 -/+ (S(512) >> 8)) (vertices 0 and 3) and the tail (vertex 2) at
// (48 + (S(512) >> 7), 128 - (S(768) >> 7)). One block, no frame.
#include <initializer_list>

#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/hit_meter.h"
#include "guest/region/render.h"

using namespace psx;
using namespace region;

namespace {
namespace num = region_hud_number_rec;
namespace np = needle_packet;
namespace sp_ = sprite_packet;
constexpr int16_t buffer = gp_rel(gv_buffer), ot2d = gp_rel(gv_ot2d), best = gp_rel(gv_param16),
                  flash = gp_rel(gv_record_flash), steps_top = gp_rel(gv_digit_steps_top);
constexpr uint32_t font_uv = gv_image_table + image_rec::size * meter_font_image + image_rec::u;
constexpr uint32_t needle_magic = 0x10624DD3;   // 2^40 / 4000, rounded up
constexpr int16_t needle_shift = 8;
constexpr uint32_t panel_links = 0x8010EAB0;
}  // namespace

// v1 := b x 20 with b the current buffer (four instructions after the load in the caller's
// first slot).
#define TIMES20(RD)                  \
    r.sll(RD, v0, 2);                \
    r.addu(RD, RD, v0);              \
    r.sll(RD, RD, 2);

// Packet PKT + 20 b (or + 12 b with TIMES12) linked into entry 13 (ten instructions).
#define LINK_SPRITE(PKT)             \
    r.lh(v0, buffer, gp);            \
    r.lw(a0, ot2d, gp);              \
    TIMES20(v1)                      \
    r.lui(a1, hi(PKT));              \
    r.addiu(a1, a1, lo(PKT));        \
    r.addu(a1, a1, v1);              \
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));

#define LINK_MODE(PKT)               \
    r.lh(v0, buffer, gp);            \
    r.lw(a0, ot2d, gp);              \
    r.sll(v1, v0, 1);                \
    r.addu(v1, v1, v0);              \
    r.sll(v1, v1, 2);                \
    r.lui(a1, hi(PKT));              \
    r.addiu(a1, a1, lo(PKT));        \
    r.addu(a1, a1, v1);              \
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));

// The needle in s0 linked (four instructions).
#define LINK_NEEDLE()                \
    r.lw(a0, ot2d, gp);              \
    r.move(a1, s0);                  \
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_sprites));

// s2 := the record's packet 0 of the current group, s3 := the first x, s4 := 0 (ten
// instructions).
#define DIGITS_START(REC, X)         \
    r.lh(v0, buffer, gp);            \
    r.nop();                         \
    r.sll(v1, v0, 2);                \
    r.addu(v1, v1, v0);              \
    r.sll(v1, v1, 5);                \
    r.lui(s2, hi((REC) + num::sprites)); \
    r.addiu(s2, s2, lo((REC) + num::sprites)); \
    r.addu(s2, s2, v1);              \
    r.li(s3, X);                     \
    r.move(s4, zero);

// The row's steps and y, then DIGITS_START (13 instructions).
#define DIGITS_ROW(REC, X, STEPS, Y) \
    r.lui(s5, hi(STEPS));            \
    r.addiu(s5, s5, lo(STEPS));      \
    r.li(s6, Y);                     \
    DIGITS_START(REC, X)

// Packet j of the record placed and linked (20 instructions, from the loop head L), then x
// moved on and the loop closed (nine instructions at L + 80).
#define DIGITS_LOOP(L, REC)                           \
  BLOCK(L, 20)                                        \
    r.sh(s3, sp_::x, s2);                             \
    r.sh(s6, sp_::y, s2);                             \
    r.lui(v0, hi(font_uv));                           \
    r.lhu(v0, lo(font_uv), v0);                       \
    r.nop();                                          \
    r.lui(v1, hi((REC) + num::digits));               \
    r.addu(v1, v1, s4);                               \
    r.lbu(v1, lo((REC) + num::digits), v1);           \
    r.nop();                                          \
    r.andi(v1, v1, 0xFF);                             \
    r.sll(a0, v1, 1);                                 \
    r.addu(a0, a0, v1);                               \
    r.sll(a0, a0, 2);                                 \
    r.addu(v0, v0, a0);                               \
    r.sh(v0, sp_::uv, s2);                            \
    r.lw(a0, ot2d, gp);                               \
    r.nop();                                          \
    r.addiu(a0, a0, ot2d_sprites);                    \
    JAL(rg_ot_link, r.move(a1, s2));                  \
  BLOCK((L) + 80, 9)                                  \
    r.addu(v0, s5, s4);                               \
    r.lbu(v0, 0, v0);                                 \
    r.nop();                                          \
    r.addu(s3, s3, v0);                               \
    r.addiu(s4, s4, 1);                               \
    r.addiu(s2, s2, sp_::size);                       \
    r.slti(v0, s4, meter_digit_count);                \
    BNE(v0, zero, L, r.nop());

PSX_ROUTINE(8010E8C4)
  BLOCK(0x8010E8C4, 69)
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(v0, a1, 10);                                // theta = v x 1024 / 4000
    r.lui(v1, needle_magic >> 16);
    r.ori(v1, v1, needle_magic & 0xFFFF);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, needle_shift);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.la(t4, gv_sine_table);
    r.andi(t0, v1, 1023);                             // S(0), S(256), S(512), S(768)
    r.sll(t0, t0, 1);
    r.addu(t0, t0, t4);
    r.lh(t0, 0, t0);
    _Pragma("GCC unroll 64")
    for (Reg t : {t1, t2, t3}) {
        r.addiu(t, v1, t == t1 ? 256 : t == t2 ? 512 : 768);
        r.andi(t, t, 1023);
        r.sll(t, t, 1);
        r.addu(t, t, t4);
        r.lh(t, 0, t);
    }
    r.nop();
    r.sll(v0, t0, 1);                                 // the tip: 13 / 512 of the amplitude out
    r.addu(v0, v0, t0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, t0);
    r.sra(v0, v0, 9);
    r.addiu(v0, v0, needle_centre_x);
    r.sh(v0, np::x + np::stride * 1, a0);
    r.sll(v0, t1, 1);
    r.addu(v0, v0, t1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, t1);
    r.sra(v0, v0, 9);
    r.li(v1, needle_centre_y);
    r.subu(v0, v1, v0);
    r.sh(v0, np::y + np::stride * 1, a0);
    r.sra(v0, t1, 8);                                 // the sides
    r.addiu(v0, v0, needle_centre_x);
    r.sh(v0, np::x + np::stride * 0, a0);
    r.sra(a1, t2, 8);
    r.subu(v0, v1, a1);
    r.sh(v0, np::y + np::stride * 0, a0);
    r.li(a2, needle_centre_x);
    r.sra(v0, t1, 8);
    r.subu(v0, a2, v0);
    r.sh(v0, np::x + np::stride * 3, a0);
    r.addiu(v0, a1, needle_centre_y);
    r.sh(v0, np::y + np::stride * 3, a0);
    r.sra(v0, t2, 7);                                 // the tail
    r.addiu(v0, v0, needle_centre_x);
    r.sh(v0, np::x + np::stride * 2, a0);
    r.sra(v0, t3, 7);
    r.subu(v0, v1, v0);
    r.sh(v0, np::y + np::stride * 2, a0);
    JR(ra, r.nop());
PSX_END

PSX_DECLARE(8010E9E0)

PSX_ROUTINE(8010E9D8)
  BLOCK(0x8010E9D8, 2)
    r.lh(v0, buffer, gp);
    r.lh(a1, gp_rel(gv_meter_value), gp);
    FALLTHROUGH(8010E9E0);
PSX_END

PSX_ROUTINE(8010E9E0)
  BLOCK(0x8010E9E0, 19)                               // the value needle
    r.addiu(sp, sp, -56);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(s0, hi(gv_needle_value));
    r.addiu(s0, s0, lo(gv_needle_value));
    r.addu(s0, s0, v1);
    JAL(rg_meter_needle, r.move(a0, s0));
  BLOCK(0x8010EA2C, 4)
    LINK_NEEDLE()
  BLOCK(0x8010EA3C, 10)                               // the best needle
    r.lh(v0, buffer, gp);
    r.lh(a1, best, gp);
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(s0, hi(gv_needle_best));
    r.addiu(s0, s0, lo(gv_needle_best));
    r.addu(s0, s0, v1);
    JAL(rg_meter_needle, r.move(a0, s0));
  BLOCK(0x8010EA64, 4)
    LINK_NEEDLE()
  BLOCK(0x8010EA74, 5)                                // the record label while it flashes
    r.lhu(v0, flash, gp);
    r.nop();
    r.andi(v0, v0, meter_flash_bit);
    BEQ(v0, zero, panel_links, r.nop());
  BLOCK(0x8010EA88, 10)
    LINK_SPRITE(gv_meter_record_label)
  BLOCK(panel_links, 13)                              // the panel
    r.lh(v0, buffer, gp);
    r.addiu(s5, gp, steps_top);
    TIMES20(v1)
    r.lui(a1, hi(gv_meter_label_top_r));
    r.addiu(a1, a1, lo(gv_meter_label_top_r));
    r.addu(a1, a1, v1);
    r.lw(a0, ot2d, gp);
    r.li(s6, digits_row_top);
    r.addiu(a0, a0, ot2d_sprites);
    JAL(rg_ot_link, r.nop());
  BLOCK(0x8010EAE4, 10)
    LINK_SPRITE(gv_meter_label_bottom_r)
  BLOCK(0x8010EB0C, 10)
    LINK_SPRITE(gv_meter_dial)
  BLOCK(0x8010EB34, 10)
    LINK_SPRITE(gv_meter_label_top)
  BLOCK(0x8010EB5C, 10)
    LINK_SPRITE(gv_meter_label_bottom)
  BLOCK(0x8010EB84, 10)
    LINK_MODE(gv_meter_mode_panel)
  BLOCK(0x8010EBAC, 10)                               // the numbers
    DIGITS_START(gv_meter_num_best, digits_right)
  DIGITS_LOOP(0x8010EBD4, gv_meter_num_best)
  BLOCK(0x8010EC48, 13)
    DIGITS_ROW(gv_meter_num_best_hits, digits_right, gv_digit_steps_bottom, digits_row_bottom)
  DIGITS_LOOP(0x8010EC7C, gv_meter_num_best_hits)
  BLOCK(0x8010ECF0, 13)
    DIGITS_ROW(gv_meter_num_last, digits_left, gv_digit_steps_top, digits_row_top)
  DIGITS_LOOP(0x8010ED24, gv_meter_num_last)
  BLOCK(0x8010ED98, 13)
    DIGITS_ROW(gv_meter_num_hits, digits_left, gv_digit_steps_bottom, digits_row_bottom)
  DIGITS_LOOP(0x8010EDCC, gv_meter_num_hits)
  BLOCK(0x8010EE40, 10)                               // the font's draw mode, last
    LINK_MODE(gv_meter_mode_font)
  BLOCK(0x8010EE68, 12)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
