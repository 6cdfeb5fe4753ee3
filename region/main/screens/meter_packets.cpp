// The hit meter's HUD packets, built once per match (0x8010DF90), and the set-up of one
// number record (0x8010DAFC).
//
// 0x8010DAFC, a0 = a region_hud_number_rec, a1 = the value (16 bits): R.value := v; with
// x = (s16)v, digit i := the low byte of x / gv_digit_divisors_init[i] and x := the
// remainder (no absolute value here); then all 16 digit packets (both groups) get the tag
// 0x04000000, command 0x65, sprite 15's colour table (read for each packet) and the size
// 12 x 16. Their places and texture coordinates are left to the HUD drawing. A leaf without a
// frame; t0 counts the packets of a group, t1 walks them, t3 counts the groups.
//
// 0x8010DF90, for buffer b = 0, then 1: the value needle's tag and command; the best needle
// as a copy of its 36 bytes; the two needles' colours; the font's draw mode (0x8011C2A4 with
// sprite 15's page, no window); the dial and the two left labels from sprite 16 (texture
// coordinates T16 plus 0, 0x0040, 0x1840, colour tables C16 plus 0, 1, 2); the panel's draw
// mode (sprite 16's page); the record label (T16 + 0x3040, C16 + 3); the two right labels as
// copies of the left ones moved to x 232. Then the four number records by 0x8010DAFC with 0,
// and the meter reset 0x8010DC54.
// Frame 64 bytes: the draw mode's window argument at sp+16, s0..s5 at sp+24..+44, ra at
// sp+48. s0 = b, s1 = 36 b, s2 = 12 b, s3 = 20 b, s4 = sprite 16, s5 = sprite 15.
#include <initializer_list>

#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/hit_meter.h"

using namespace psx;
using namespace region;

namespace {
namespace num = region_hud_number_rec;
namespace sp_ = sprite_packet;
namespace np = needle_packet;
constexpr int16_t divisors_init = gp_rel(gv_digit_divisors_init);
constexpr uint32_t font = gv_image_table + image_rec::size * meter_font_image;
constexpr uint32_t panel = gv_image_table + image_rec::size * meter_panel_image;
constexpr int16_t window = 16;
constexpr uint16_t sprite_tag_hi = 0x0400, needle_tag_hi = 0x0800;
constexpr uint32_t group_loop = 0x8010DC04, packet_loop = 0x8010DC08, buffer_loop = 0x8010DFD0;
constexpr uint16_t packets_hi = hi(gv_meter_dial);   // every sprite of the panel lies in this page

// The needles' colours: the value needle's tip and sides, its tail; the best needle's.
constexpr int16_t value_r = 109, value_g = 219, value_tail_r = 67, value_tail_g = 134;
constexpr int16_t best_r = 181, best_tail_r = 57;
constexpr int16_t uv_top = 0x0040, uv_bottom = 0x1840, uv_record = 0x3040;
constexpr int16_t dial_x = 16, dial_y = 96, dial_size = 64;
constexpr int16_t label_x = 16, label_top_y = 164, label_bottom_y = 192, label_w = 72, label_h = 24;
constexpr int16_t label_right_x = 232;
constexpr int16_t record_x = 244, record_y = 140, record_w = 58, record_h = 17;
}  // namespace

// Halfword offset of a sprite packet's field from t2 = hi(sprites) + 20 b.
constexpr int16_t pkt_at(uint32_t packet, int16_t field) { return static_cast<int16_t>(lo(packet) + field); }

// Tag, command and place of the sprite packet P (t2-relative; eight instructions).
#define SPRITE_HEAD(P, X, Y)                  \
    r.lui(v0, sprite_tag_hi);                 \
    r.sw(v0, pkt_at(P, 0), t2);                   \
    r.li(v0, sp_::raw);                       \
    r.sb(v0, pkt_at(P, sp_::code), t2);           \
    r.li(v0, X);                              \
    r.sh(v0, pkt_at(P, sp_::x), t2);              \
    r.li(v0, Y);                              \
    r.sh(v0, pkt_at(P, sp_::y), t2);

// Texture coordinates and colour table of sprite 16 plus UV and CLUT, one after the other
// (eight instructions).
#define SPRITE_IMAGE(P, UV, CLUT)             \
    r.lhu(v0, image_rec::u, s4);              \
    r.nop();                                  \
    r.addiu(v0, v0, UV);                      \
    r.sh(v0, pkt_at(P, sp_::uv), t2);             \
    r.lhu(v0, image_rec::clut, s4);           \
    r.nop();                                  \
    r.addiu(v0, v0, CLUT);                    \
    r.sh(v0, pkt_at(P, sp_::clut), t2);

// The same, the two loads first (six instructions).
#define SPRITE_IMAGE_PAIRED(P, UV, CLUT)      \
    r.lhu(v0, image_rec::u, s4);              \
    r.lhu(v1, image_rec::clut, s4);           \
    r.addiu(v0, v0, UV);                      \
    r.addiu(v1, v1, CLUT);                    \
    r.sh(v0, pkt_at(P, sp_::uv), t2);             \
    r.sh(v1, pkt_at(P, sp_::clut), t2);

#define SPRITE_SIZE(P, W, H)                  \
    r.li(v0, W);                              \
    r.sh(v0, pkt_at(P, sp_::w), t2);              \
    r.li(v0, H);                              \
    r.sh(v0, pkt_at(P, sp_::h), t2);

// The 20 bytes of sprite SRC copied to DST, then DST moved to (X, Y) (15 instructions).
#define SPRITE_COPY(DST, SRC, X, Y)           \
    r.lw(v0, pkt_at(SRC, 0), t2);                 \
    r.lw(v1, pkt_at(SRC, 4), t2);                 \
    r.sw(v0, pkt_at(DST, 0), t2);                 \
    r.sw(v1, pkt_at(DST, 4), t2);                 \
    r.lw(v0, pkt_at(SRC, 8), t2);                 \
    r.lw(v1, pkt_at(SRC, 12), t2);                \
    r.sw(v0, pkt_at(DST, 8), t2);                 \
    r.sw(v1, pkt_at(DST, 12), t2);                \
    r.lw(v0, pkt_at(SRC, 16), t2);                \
    r.nop();                                  \
    r.sw(v0, pkt_at(DST, 16), t2);                \
    r.li(v0, X);                              \
    r.sh(v0, pkt_at(DST, sp_::x), t2);            \
    r.li(v0, Y);                              \
    r.sh(v0, pkt_at(DST, sp_::y), t2);

// The draw mode at BASE + s2 with the page of the sprite at IMG (s16), no window (twelve
// instructions, the call's delay slot included).
#define DRAW_MODE(BASE, IMG)                  \
    r.lui(a0, hi(BASE));                      \
    r.addu(a0, a0, s2);                       \
    r.addiu(a0, a0, lo(BASE));                \
    r.lhu(a3, image_rec::tpage, IMG);         \
    r.nop();                                  \
    r.sll(a3, a3, 16);                        \
    r.sra(a3, a3, 16);                        \
    r.sw(zero, window, sp);                   \
    r.move(a1, zero);                         \
    r.move(a2, zero);                         \
    JAL(rg_draw_mode_packet, r.nop());

// Digit I's quotient stored and the next division begun (nine instructions before the
// division's checks).
#define NEXT_DIGIT(I, D)                      \
    r.mflo(v0);                               \
    r.mfhi(a1);                               \
    r.sb(v0, num::digits + (I), a0);          \
    r.sll(a1, a1, 16);                        \
    r.sra(a1, a1, 16);                        \
    r.lh(v1, divisors_init + 2 * ((I) + 1), gp); \
    r.nop();                                  \
    DIV_CHECKED(D, a1, v1)

PSX_ROUTINE(8010DAFC)
  BLOCK(0x8010DAFC, 7)
    r.sh(a1, num::value, a0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.lh(v1, divisors_init, gp);
    r.nop();
    DIV_CHECKED(0x8010DB10, a1, v1)
  BLOCK(0x8010DB34, 9)
    NEXT_DIGIT(0, 0x8010DB50)
  BLOCK(0x8010DB74, 9)
    NEXT_DIGIT(1, 0x8010DB90)
  BLOCK(0x8010DBB4, 9)
    NEXT_DIGIT(2, 0x8010DBD0)
  BLOCK(0x8010DBF4, 4)
    r.mflo(v0);
    r.sb(v0, num::digits + 3, a0);
    r.addiu(t1, a0, num::sprites);                    // the 16 digit packets
    r.li(t3, 2);
  BLOCK(group_loop, 1)
    r.li(t0, num::packets);
  BLOCK(packet_loop, 14)
    r.lui(v0, hi(font + image_rec::clut));
    r.lhu(v0, lo(font + image_rec::clut), v0);
    r.li(v1, sp_::raw);
    r.sb(v1, sp_::code, t1);
    r.lui(v1, sprite_tag_hi);
    r.sw(v1, 0, t1);
    r.sh(v0, sp_::clut, t1);
    r.li(v0, digit_width);
    r.sh(v0, sp_::w, t1);
    r.li(v0, digit_height);
    r.sh(v0, sp_::h, t1);
    r.addiu(t0, t0, -1);
    BNE(t0, zero, packet_loop, r.addiu(t1, t1, sp_::size));
  BLOCK(0x8010DC40, 3)
    r.addiu(t3, t3, -1);
    BNE(t3, zero, group_loop, r.nop());
  BLOCK(0x8010DC4C, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8010DF90)
  BLOCK(0x8010DF90, 16)
    r.addiu(sp, sp, -64);
    r.save(24, s0, s1, s2, s3, s4, s5, ra);
    r.la(s4, panel);
    r.la(s5, font);
    r.move(s0, zero);
    r.move(s1, zero);
    r.move(s2, zero);
    r.move(s3, zero);
  BLOCK(buffer_loop, 83)                              // buffer b: the needles, the font's draw mode
    r.lui(t0, hi(gv_needle_value));
    r.addu(t0, t0, s1);
    r.addiu(t0, t0, lo(gv_needle_value));
    r.lui(v0, needle_tag_hi);
    r.sw(v0, 0, t0);
    r.li(v0, np::shaded_quad);
    r.sb(v0, np::code, t0);
    r.lui(t1, hi(gv_needle_best));                    // the best needle: a copy, then its colours
    r.addu(t1, t1, s1);
    r.addiu(t1, t1, lo(gv_needle_best));
    _Pragma("GCC unroll 64")
    for (int16_t w = 0; w < static_cast<int16_t>(np::size); w += 4) {
        r.lw(v0, w, t0);
        r.nop();
        r.sw(v0, w, t1);
    }
    _Pragma("GCC unroll 64")
    for (int16_t k : {0, 1, 3}) {
        r.li(v0, value_r);
        r.sb(v0, np::colour + np::stride * k + 0, t0);
        r.li(v0, value_g);
        r.sb(v0, np::colour + np::stride * k + 1, t0);
        r.sb(zero, np::colour + np::stride * k + 2, t0);
    }
    r.li(v0, value_tail_r);
    r.sb(v0, np::colour + np::stride * 2 + 0, t0);
    r.li(v0, value_tail_g);
    r.sb(v0, np::colour + np::stride * 2 + 1, t0);
    r.sb(zero, np::colour + np::stride * 2 + 2, t0);
    r.li(v0, best_r);
    _Pragma("GCC unroll 64")
    for (int16_t k : {0, 1, 3}) {
        r.sb(v0, np::colour + np::stride * k + 0, t1);
        r.sb(zero, np::colour + np::stride * k + 1, t1);
        r.sb(zero, np::colour + np::stride * k + 2, t1);
    }
    r.li(v0, best_tail_r);
    r.sb(v0, np::colour + np::stride * 2 + 0, t1);
    r.sb(zero, np::colour + np::stride * 2 + 1, t1);
    r.sb(zero, np::colour + np::stride * 2 + 2, t1);
    DRAW_MODE(gv_meter_mode_font, s5)
  BLOCK(0x8010E11C, 68)                               // the dial, the left labels, the panel's draw mode
    r.lui(t2, packets_hi);
    r.addu(t2, t2, s3);
    SPRITE_HEAD(gv_meter_dial, dial_x, dial_y)
    r.lhu(v0, image_rec::u, s4);
    r.lhu(v1, image_rec::clut, s4);
    r.nop();
    r.sh(v0, pkt_at(gv_meter_dial, sp_::uv), t2);
    r.sh(v1, pkt_at(gv_meter_dial, sp_::clut), t2);
    r.li(v0, dial_size);
    r.sh(v0, pkt_at(gv_meter_dial, sp_::w), t2);
    r.sh(v0, pkt_at(gv_meter_dial, sp_::h), t2);
    SPRITE_HEAD(gv_meter_label_top, label_x, label_top_y)
    SPRITE_IMAGE_PAIRED(gv_meter_label_top, uv_top, 1)
    SPRITE_SIZE(gv_meter_label_top, label_w, label_h)
    SPRITE_HEAD(gv_meter_label_bottom, label_x, label_bottom_y)
    SPRITE_IMAGE(gv_meter_label_bottom, uv_bottom, 2)
    SPRITE_SIZE(gv_meter_label_bottom, label_w, label_h)
    DRAW_MODE(gv_meter_mode_panel, s4)
  BLOCK(0x8010E22C, 59)                               // the record label, the right labels
    r.lui(t2, packets_hi);
    r.addu(t2, t2, s3);
    SPRITE_HEAD(gv_meter_record_label, record_x, record_y)
    SPRITE_IMAGE(gv_meter_record_label, uv_record, 3)
    SPRITE_SIZE(gv_meter_record_label, record_w, record_h)
    SPRITE_COPY(gv_meter_label_top_r, gv_meter_label_top, label_right_x, label_top_y)
    SPRITE_COPY(gv_meter_label_bottom_r, gv_meter_label_bottom, label_right_x, label_bottom_y)
    r.addiu(s0, s0, 1);
    r.addiu(s1, s1, np::size);
    r.addiu(s2, s2, draw_mode_packet_size);
    r.addiu(s3, s3, sp_::size);
    r.slti(v0, s0, 2);
    BNE(v0, zero, buffer_loop, r.nop());
  BLOCK(0x8010E318, 4)                                // the numbers, then the meter's reset
    r.la(a0, gv_meter_num_last);
    JAL(rg_meter_number_init, r.move(a1, zero));
  BLOCK(0x8010E328, 4)
    r.la(a0, gv_meter_num_hits);
    JAL(rg_meter_number_init, r.move(a1, zero));
  BLOCK(0x8010E338, 4)
    r.la(a0, gv_meter_num_best);
    JAL(rg_meter_number_init, r.move(a1, zero));
  BLOCK(0x8010E348, 4)
    r.la(a0, gv_meter_num_best_hits);
    JAL(rg_meter_number_init, r.move(a1, zero));
  BLOCK(0x8010E358, 2)
    JAL(rg_meter_reset, r.nop());
  BLOCK(0x8010E360, 9)
    r.restore(24, s0, s1, s2, s3, s4, s5, ra);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
