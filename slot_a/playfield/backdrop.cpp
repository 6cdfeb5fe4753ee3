// The scrolling backdrop that every screen of the module draws behind its own picture: the
// dot table's set-up (guest 0x80137874), run once by the root when the module starts, and
// the backdrop of one frame (0x80137934).
//
// Set-up: gv_dot_table := res_alloc(768) (not tested); then for each of the 64 dot_rec (the
// table address read again in every pass): step gv_rand_seed2, x := seed2 AND 511; step
// gv_rand_seed, speed := ((seed >> 8) AND 3) + 1; step gv_rand_seed2 again, y :=
// (seed2 AND 0xFFFF) >> 8; colour := 0x00FFFFFF (in the delay slot of the loop branch). A
// seed step is seed * 5 + 1 in 32 bits from the u16 value, stored back as a halfword.
// Frame 24 bytes: s0 at sp+16 holds 0x80140000 across res_alloc (gv_dot_table is s0 - 904),
// ra at sp+20. Loop registers: a3 the pass count 1..64, a1 = 12 x pass, a2 the dot, t3 the
// seeds' upper half, t2 the colour.
//
// One frame, with c = gv_backdrop_scroll, p = c >> 4 and q = c >> 3 (arithmetic): every
// packet is built at the cursor and linked at the head of E, the last entry (4095) of the
// current buffer's ordering table, whose list is drawn first; the cursor is read from
// main_rec.packet_ptr at the start and stored back once at the end.
//   Picture A for -255 <= p <= 255 at y p + 128, picture B for p > 512 at y min(p - 640, 0):
//   each a 256 x 128 and a 128 x 128 sprite (x 0 and 256, u = v = 0).
//   Six small sprites, sprite k for first_k <= q <= last_k at y q - offset_k.
//   The 64 dots: both seeds stepped; a one-pixel rectangle at the dot's position in colour
//   (seed2 << 8 | seed >> 8) OR 0x808080; then y += speed, and a dot whose new y (as s16)
//   is 241 or more starts again at the top at a random x, speed and colour word.
//   The 384 x 240 black field last, so that it is drawn before everything else.
// Sprite packet (24 bytes, 5 words): draw-mode word 0xE1000000 | mode, command byte 0x65
// at +11 (its colour bytes are not written), s16 x and y, u | v << 8, palette, w | h << 16.
// Dot packet (12 bytes): colour word with command 0x68 over its top byte, x and y as the
// dot's word +0. Field packet (16 bytes): command 0x60, black, 0, 0, 384 x 240.
// Then c + 1 while the two slot_rec.state bytes sum to more than 0, else
// res_approach_value(c, 0, 8); at most 14400; stored. A call adds at most 1024 bytes of
// packets; the callers leave that room.
// Frame 24 bytes, s0 at sp+16, ra at sp+20; only the frame lives across res_approach_value,
// which returns to 0x80137F24. Registers: t6 c, t0 cursor, t4 the current table (t3 = E in
// the dot loop), t2 p then the seeds' upper half (a3 too), a1 q then the dot + 8, t1 the
// pictures' y then the dot count, a2 the small sprites' y then the dot packet + 2, t5 the
// dot, s0 = 2, t9 = 0x68, t8 = 0x808080, t7 = 0xFF00FF in the dot loop.
#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/playfield/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint16_t hi16(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
constexpr uint16_t lo16(uint32_t v) { return static_cast<uint16_t>(v); }

constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint16_t main_hi = hi(gv_main);
constexpr uint32_t gv_ot0 = gv_main + main_rec::buf + frame_buf_rec::ot;    // buffer 0's table
constexpr int16_t ot_last_off = frame_buf_rec::ot_last - frame_buf_rec::ot;  // entry 4095
constexpr int16_t ot_last_link = ot_last_off + 2;     // its link bytes, reached with lwl / swl
constexpr uint32_t slot0_state = gv_slots + slot_rec::state;
constexpr uint32_t slot1_state = gv_slots + slot_rec::size + slot_rec::state;
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi);
static_assert(hi(slot0_state) == hi(slot1_state));
static_assert(hi(gv_rand_seed) == hi(gv_rand_seed2));

// 6 instructions: one step of the seed SEED (page register BASE): v1 := SEED x 5 + 1, stored
// back as a halfword (v0 holds the old seed).
#define BD_STEP_SEED(SEED, BASE)                                                 \
    r.lhu(v0, lo(SEED), BASE);                                                   \
    r.nop();                                                                     \
    r.sll(v1, v0, 2);                                                            \
    r.addu(v1, v1, v0);                                                          \
    r.addiu(v1, v1, 1);                                                          \
    r.sh(v1, lo(SEED), BASE)

// Sprites.
constexpr uint32_t sprite_words = 5;
constexpr uint32_t sprite_size = 24;
constexpr uint32_t gp0_draw_mode = 0xE1000000;
constexpr uint32_t gp0_sprite = 0x65;                 // textured rectangle of any size, raw texture
constexpr uint32_t picture_right_x = 256;
constexpr uint32_t pal_picture_a = 0x3FA0;
constexpr uint32_t pal_picture_b = 0x3FE0;
constexpr uint16_t mode_a_left = 0x2AB, mode_a_right = 0x2AD;
constexpr uint16_t mode_b_left = 0x2A8, mode_b_right = 0x2AA;
// One part of a picture: a 128-row sprite, W wide, at x 0 (PICTURE_AT_LEFT) or
// picture_right_x (PICTURE_AT_RIGHT) and y t1, with the draw mode 0xE1000000 | MODE and
// the palette PAL, linked at the head of the last entry (t4 the current table, t0 the
// cursor, moved past it).
#define PICTURE_AT_LEFT r.sh(zero, 12, t0)
#define PICTURE_AT_RIGHT (r.li(v0, picture_right_x), r.sh(v0, 12, t0))
#define PICTURE_PART(MODE, SET_X, PAL, W)                                       \
    r.li(v0, sprite_words);                                                      \
    r.sb(v0, 3, t0);                                                             \
    r.lui(v0, hi16(gp0_draw_mode));                                              \
    r.ori(v0, v0, (MODE));                                                       \
    r.sw(v0, 4, t0);                                                             \
    r.li(v0, gp0_sprite);                                                        \
    r.sb(v0, 11, t0);                                                            \
    SET_X;                                                                       \
    r.sh(t1, 14, t0);                                                            \
    r.sh(zero, 16, t0);                                                          \
    r.li(v0, (PAL));                                                             \
    r.sh(v0, 18, t0);                                                            \
    r.lui(v0, 128);                                                              \
    r.ori(v0, v0, (W));                                                          \
    r.sw(v0, 20, t0);                                                            \
    r.lwl(v0, ot_last_link, t4);                                                 \
    r.sll(v1, t0, 8);                                                            \
    r.swl(v1, ot_last_link, t4);                                                 \
    r.swl(v0, 2, t0);                                                            \
    r.addiu(t0, t0, sprite_size)

// Small sprite k of the backdrop, two blocks at B: shown while FIRST <= q <= LAST (one
// unsigned compare), at y = q - OFF, else on to NEXT; a W x H sprite at (X, y) with the
// draw mode 0xE1000000 | MODE, u | v << 8 = UV and the palette CLUT, linked at the head of
// the last entry (t4 the current table, t0 the cursor).
#define SMALL_SPRITE(B, FIRST, LAST, OFF, NEXT, MODE, X, UV, CLUT, W, H)          \
  BLOCK((B), 4)                                                                  \
    r.addiu(v0, a1, -(FIRST));                                                   \
    r.sltiu(v0, v0, (LAST) - (FIRST) + 1);                                       \
    BEQ(v0, zero, (NEXT), r.addiu(a2, a1, -(OFF)));                              \
  BLOCK((B) + 16, 22)                                                            \
    r.li(v0, sprite_words);                                                      \
    r.sb(v0, 3, t0);                                                             \
    r.lui(v0, hi16(gp0_draw_mode));                                              \
    r.ori(v0, v0, (MODE));                                                       \
    r.sw(v0, 4, t0);                                                             \
    r.li(v0, gp0_sprite);                                                        \
    r.sb(v0, 11, t0);                                                            \
    r.li(v0, (X));                                                               \
    r.sh(v0, 12, t0);                                                            \
    r.sh(a2, 14, t0);                                                            \
    r.li(v0, (UV));                                                              \
    r.sh(v0, 16, t0);                                                            \
    r.li(v0, (CLUT));                                                            \
    r.sh(v0, 18, t0);                                                            \
    r.lui(v0, (H));                                                              \
    r.ori(v0, v0, (W));                                                          \
    r.sw(v0, 20, t0);                                                            \
    r.lwl(v0, ot_last_link, t4);                                                 \
    r.sll(v1, t0, 8);                                                            \
    r.swl(v1, ot_last_link, t4);                                                 \
    r.swl(v0, 2, t0);                                                            \
    r.addiu(t0, t0, sprite_size);
// Dots.
constexpr uint32_t dot_table_size = dot_count * dot_rec::size;   // 768
constexpr uint32_t dot_words = 2;
constexpr uint32_t dot_packet_size = 12;
constexpr uint32_t gp0_dot = 0x68;                    // one-pixel rectangle
constexpr uint32_t dot_colour_base = 0x00808080;
constexpr uint32_t respawn_colour_base = 0x00FF00FF;
constexpr uint32_t seeded_colour = 0x00FFFFFF;
constexpr uint16_t dot_x_mask = 511;
constexpr int16_t dot_bottom = 241;                   // a dot at this y or below starts again
// The black field.
constexpr uint32_t back_words = 3;
constexpr uint32_t back_size = 16;
constexpr uint32_t gp0_back = 0x60;                   // monochrome rectangle of any size
constexpr uint32_t screen_w = 384, screen_h = 240;
constexpr uint32_t scroll_ease_rate = 8;
static_assert(static_cast<int16_t>(lo(gv_dot_table)) == -904);
}  // namespace

// ---- set-up of the dot table ----
PSX_ROUTINE(80137874, 8013788C)
  BLOCK(0x80137874, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_dot_table));
    r.sw(ra, 20, sp);
    JAL(res_alloc, r.li(a0, dot_table_size));
  BLOCK(0x8013788C, 6)
    r.sw(v0, lo(gv_dot_table), s0);
    r.move(a3, zero);
    r.move(a1, zero);
    r.lui(t3, hi(gv_rand_seed));
    r.lui(t2, hi16(seeded_colour));
    r.ori(t2, t2, lo16(seeded_colour));
  BLOCK(0x801378A4, 32)                               // one dot
    r.lhu(v0, lo(gv_rand_seed2), t3);
    r.lw(a2, lo(gv_dot_table), s0);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(gv_rand_seed2), t3);
    r.addu(a2, a2, a1);
    r.andi(v1, v1, dot_x_mask);
    r.sh(v1, dot_rec::x, a2);
    BD_STEP_SEED(gv_rand_seed, t3);
    r.sra(v1, v1, 8);
    r.andi(v1, v1, 3);
    r.addiu(v1, v1, 1);
    r.sh(v1, dot_rec::speed, a2);                     // 1..4
    r.lhu(v0, lo(gv_rand_seed2), t3);                 // seed2 again, as just stored
    r.addiu(a3, a3, 1);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(gv_rand_seed2), t3);
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 8);
    r.sh(v1, dot_rec::y, a2);                         // 0..255
    r.slti(v0, a3, dot_count);
    r.addiu(a1, a1, dot_rec::size);
    BNE(v0, zero, 0x801378A4, r.sw(t2, dot_rec::colour, a2));
  BLOCK(0x80137924, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the backdrop of one frame ----
PSX_ROUTINE(80137934, 80137F24)
  BLOCK(0x80137934, 22)
    r.addiu(sp, sp, -24);
    r.lui(v0, hi(gv_backdrop_scroll));
    r.lw(t6, lo(gv_backdrop_scroll), v0);         // c
    r.lui(v1, main_hi);
    r.lw(t0, lo(packet_ptr), v1);                 // the packet cursor
    r.lw(v0, lo(buf_index), v1);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    FB_TIMES_BUF(v1, v0);                         // buf_index * 16504
    r.lui(v0, hi(gv_ot0));
    r.addiu(v0, v0, lo(gv_ot0));
    r.addu(t4, v1, v0);                           // the current ordering table
    r.sra(t2, t6, 4);                             // p: the pictures move every 16 frames
    r.sra(a1, t6, 3);                             // q: the small sprites every 8
    r.addiu(v0, t2, 255);
    r.sltiu(v0, v0, 511);
    BEQ(v0, zero, 0x80137A30, r.addiu(t1, t2, 128)); // picture A only for -255 <= p <= 255, at y p + 128
  BLOCK(0x8013798C, 41)
    PICTURE_PART(mode_a_left, PICTURE_AT_LEFT, pal_picture_a, 256);                 // picture A, left part
    PICTURE_PART(mode_a_right, PICTURE_AT_RIGHT, pal_picture_a, 128);               // picture A, right part
  BLOCK(0x80137A30, 3)
    r.addiu(v0, t2, -512);
    BLEZ(v0, 0x80137AEC, r.addiu(t1, t2, -640));  // picture B only for p > 512, at y p - 640
  BLOCK(0x80137A3C, 2)
    BLEZ(t1, 0x80137A48, r.nop());                // but at most 0
  BLOCK(0x80137A44, 1)
    r.move(t1, zero);
  BLOCK(0x80137A48, 41)
    PICTURE_PART(mode_b_left, PICTURE_AT_LEFT, pal_picture_b, 256);                 // picture B, left part
    PICTURE_PART(mode_b_right, PICTURE_AT_RIGHT, pal_picture_b, 128);               // picture B, right part
  // ---- the six small sprites ----
  SMALL_SPRITE(0x80137AEC, 1, 383, 64, 0x80137B54, 0x229, 256, 0x8040, 0x36B7, 64, 64)   // sprite 1: y = q - 64
  SMALL_SPRITE(0x80137B54, 241, 623, 304, 0x80137BBC, 0x229, 32, 0x8000, 0x3677, 64, 64)   // sprite 2: y = q - 304
  SMALL_SPRITE(0x80137BBC, 465, 879, 544, 0x80137C24, 0x22A, 256, 0x8000, 0x3737, 80, 80)   // sprite 3: y = q - 544
  SMALL_SPRITE(0x80137C24, 641, 1023, 704, 0x80137C8C, 0x228, 196, 0x8060, 0x3777, 64, 64)   // sprite 4: y = q - 704
  SMALL_SPRITE(0x80137C8C, 801, 1183, 864, 0x80137CF4, 0x228, 32, 0x80A0, 0x37B7, 80, 64)   // sprite 5: y = q - 864
  SMALL_SPRITE(0x80137CF4, 961, 1407, 1056, 0x80137D5C, 0x228, 256, 0x8000, 0x37F7, 96, 96)   // sprite 6: y = q - 1056
  BLOCK(0x80137D5C, 12)
    r.lui(v0, hi(gv_dot_table));                  // the 64 dots
    r.lw(t5, lo(gv_dot_table), v0);
    r.move(t1, zero);
    r.addiu(t3, t4, ot_last_off);                 // the last entry
    r.lui(t2, hi(gv_rand_seed2));
    r.lui(a3, hi(gv_rand_seed));
    r.li(s0, dot_words);
    r.li(t9, gp0_dot);
    r.lui(t8, hi16(dot_colour_base));
    r.ori(t8, t8, lo16(dot_colour_base));
    r.lui(t7, hi16(respawn_colour_base));
    r.ori(t7, t7, lo16(respawn_colour_base));
  BLOCK(0x80137D8C, 39)
    r.lhu(v1, lo(gv_rand_seed2), t2);             // one dot: both seeds stepped
    r.nop();
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.addiu(a0, v0, 1);
    r.lhu(v1, lo(gv_rand_seed), a3);
    r.nop();
    r.sll(v0, v1, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(a0, lo(gv_rand_seed2), t2);
    r.sh(v0, lo(gv_rand_seed), a3);
    r.andi(a0, a0, 0xFFFF);                       // green, blue from seed2, red from seed
    r.sll(a0, a0, 8);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.or_(a0, a0, v0);
    r.or_(a0, a0, t8);                            // every component bright
    r.sw(a0, 4, t0);
    r.sb(s0, 3, t0);
    r.sb(t9, 7, t0);
    r.lw(v0, dot_rec::x, t5);                     // x and y before the move
    r.addiu(a2, t0, 2);
    r.sw(v0, 8, t0);
    r.lwl(v1, 2, t3);                             // link at the head of the last entry
    r.sll(v0, t0, 8);
    r.swl(v0, 2, t3);
    r.swl(v1, 0, a2);
    r.addiu(t0, t0, dot_packet_size);
    r.lhu(v0, dot_rec::y, t5);                    // the dot falls
    r.lhu(v1, dot_rec::speed, t5);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, dot_rec::y, t5);
    r.lh(v0, dot_rec::y, t5);
    r.nop();
    r.slti(v0, v0, dot_bottom);
    BNE(v0, zero, 0x80137E9C, r.nop());
  BLOCK(0x80137E28, 29)
    r.addiu(a1, t5, dot_rec::colour);             // past the bottom: a new dot at the top
    BD_STEP_SEED(gv_rand_seed2, t2);
    r.andi(v1, v1, dot_x_mask);
    r.sh(v1, dot_rec::x, t5);
    r.sh(zero, dot_rec::y, t5);
    BD_STEP_SEED(gv_rand_seed, a3);
    r.sra(v1, v1, 8);
    r.andi(v1, v1, 3);
    r.addiu(v1, v1, 1);
    r.sh(v1, dot_rec::speed, t5);                 // 1..4
    BD_STEP_SEED(gv_rand_seed, a3);
    r.andi(v1, v1, 0xFF00);
    r.or_(v1, v1, t7);
    r.sw(v1, 0, a1);
  BLOCK(0x80137E9C, 4)
    r.addiu(t1, t1, 1);
    r.slti(v0, t1, dot_count);
    BNE(v0, zero, 0x80137D8C, r.addiu(t5, t5, dot_rec::size));
  BLOCK(0x80137EAC, 24)
    r.li(v0, back_words);                         // the black field, drawn first
    r.sb(v0, 3, t0);
    r.sw(zero, 4, t0);
    r.li(v0, gp0_back);
    r.sb(v0, 7, t0);
    r.sh(zero, 8, t0);
    r.sh(zero, 10, t0);
    r.li(v0, screen_w);
    r.sh(v0, 12, t0);
    r.li(v0, screen_h);
    r.sh(v0, 14, t0);
    r.lwl(v0, ot_last_link, t4);                  // link at the head of the last entry
    r.sll(v1, t0, 8);
    r.swl(v1, ot_last_link, t4);
    r.swl(v0, 2, t0);
    r.addiu(t0, t0, back_size);
    r.lui(v1, hi(slot0_state));                   // slots in play
    r.lbu(v0, lo(slot0_state), v1);
    r.lbu(v1, lo(slot1_state), v1);
    r.lui(a0, main_hi);
    r.sw(t0, lo(packet_ptr), a0);
    r.addu(v0, v0, v1);
    BLEZ(v0, 0x80137F14, r.nop());
  BLOCK(0x80137F0C, 2)
    J(0x80137F28, r.addiu(t6, t6, 1));            // in play: the backdrop scrolls on
  BLOCK(0x80137F14, 4)
    r.move(a0, t6);                               // else it eases back to 0
    r.move(a1, zero);
    JAL(res_approach_value, r.li(a2, scroll_ease_rate));
  BLOCK(0x80137F24, 1)
    r.move(t6, v0);
  BLOCK(0x80137F28, 3)
    r.slti(v0, t6, backdrop_scroll_max + 1);
    BNE(v0, zero, 0x80137F38, r.nop());
  BLOCK(0x80137F34, 1)
    r.li(t6, backdrop_scroll_max);
  BLOCK(0x80137F38, 6)
    r.lui(v0, hi(gv_backdrop_scroll));
    r.sw(t6, lo(gv_backdrop_scroll), v0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef PICTURE_PART
#undef PICTURE_AT_LEFT
#undef PICTURE_AT_RIGHT
#undef SMALL_SPRITE
