// The edge indicators of gameplay loop A (guest 0x8013C810), once per frame after the HUD:
// for each screen edge whose flash time in gv_edge_warn is non-zero, a row or column of
// 32 x 32 semi-transparent textured sprites along that edge, and the flash time counted
// down by one. It draws only when main_rec.frame_count is even, so an edge with flash time
// n shows on the next n even frames; an odd frame returns at once (v0 = 1) and writes
// nothing.
//
//   edge 0 top     12 sprites at x = 0, 32 .. 352, y = 8
//   edge 1 bottom  12 sprites at x = 0, 32 .. 352, y = 224
//   edge 2 left     7 sprites at x = 0, y = 8, 40 .. 200
//   edge 3 right    7 sprites at x = 352, y = 8, 40 .. 200
//
// Each sprite is a 24-byte packet at the cursor: count 5, draw mode 0xE1000238, GP0 0x66
// in colour 0x606060, the corner, texture (0, 32), palette 0x3A9F and size 32 x 32; it is
// linked at the head of the entry main_rec.ot_ptr names, so the GPU meets the sprites in
// the reverse of their building order. The cursor main_rec.packet_ptr is stored back once
// after the four edges (v0 = 0x800F0000). Nothing bounds the packets (at most 38, 912
// bytes): the frame's packet area must have the room.
//
// A leaf without a frame. Registers: a2 the cursor, a0 = a2 + 2 (the packet's fields are
// stored from it), a3 the entry, a1 the edge's running x (edges 0, 1) or y (edges 2, 3),
// t0-t7 the packet's constant fields, loaded at the start of each edge, v1 the flash times
// (0x80140000 until the first edge's test); the link clobbers v1, so each later edge loads
// the address again.
#include "psx_routine.h"
#include "shared/frame_buffer.h"
#include "guest/playfield/records.h"
#include "guest/records.h"

using namespace psx;

namespace {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(frame_count) == main_hi && hi(packet_ptr) == main_hi && hi(ot_ptr) == main_hi);
constexpr uint32_t data_page = 0x80140000;
static_assert(hi(gv_edge_warn) == data_page >> 16);

constexpr uint32_t sprite_colour = 0x00606060;
constexpr uint32_t sprite_words = 5;
constexpr uint32_t sprite_mode = 0xE1000238;    // texture page (512, 256), mode 1, 4-bit, dithered
constexpr uint32_t sprite_command = 0x66;       // textured rectangle, semi-transparent, blended
constexpr uint32_t sprite_uv = 0x2000;          // u 0, v 32
constexpr uint32_t sprite_size = 0x00200020;    // 32 x 32
constexpr uint32_t sprite_clut = 0x3A9F;        // palette at (496, 234)
constexpr int16_t packet_size = 24;
constexpr int16_t step = 32;
constexpr int16_t top_y = 8, bottom_y = 224, right_x = 352;
constexpr int16_t row_end = 384;                // x of the sprite after the last of a row
constexpr int16_t column_end = 208;             // y limit of a column (8 .. 200)
}  // namespace

// 13 or 14 instructions: the edge's flash time v0 - 1 stored at E (already lowered in the
// test's delay slot), a0 := a2 + 2, a1 := FIRST, and the constant fields into t0-t7 (t4
// holds the row's y, which a column does not need).
#define EI_EDGE_START(E, FIRST)                                       \
    r.sb(v0, (E), v1);                                                \
    r.addiu(a0, a2, 2);                                               \
    r.li(a1, (FIRST));                                                \
    r.li(t0, sprite_colour);                                          \
    r.li(t1, sprite_words);                                           \
    r.li(t2, sprite_mode);                                            \
    r.li(t3, sprite_command)
#define EI_EDGE_CONSTANTS                                             \
    r.li(t5, sprite_uv);                                              \
    r.li(t6, sprite_size);                                            \
    r.li(t7, sprite_clut)

// 4 instructions: the head of a sprite packet (colour, count, draw mode, command).
#define EI_PACKET_HEAD                                                \
    r.sw(t0, 6, a0);                                                  \
    r.sb(t1, 1, a0);                                                  \
    r.sw(t2, 2, a0);                                                  \
    r.sb(t3, 9, a0)

// 12 instructions: the rest of the packet (texture, size, palette), its link at the head of
// the entry and the step to the next one; the loop goes back to LOOP while a1 < END.
#define EI_PACKET_TAIL(LOOP, END)                                     \
    r.sh(t5, 14, a0);                                                 \
    r.sw(t6, 18, a0);                                                 \
    r.sh(t7, 16, a0);                                                 \
    r.lwl(v0, 2, a3);                                                 \
    r.sll(v1, a2, 8);                                                 \
    r.swl(v1, 2, a3);                                                 \
    r.swl(v0, 0, a0);                                                 \
    r.addiu(a0, a0, packet_size);                                     \
    r.addiu(a1, a1, step);                                            \
    r.slti(v0, a1, (END));                                            \
    BNE(v0, zero, (LOOP), r.addiu(a2, a2, packet_size))

// The 18-instruction loop block at B of a row: the sprite at (a1, t4).
#define EI_ROW_LOOP(B)                                                \
  BLOCK((B), 18)                                                      \
    EI_PACKET_HEAD;                                                   \
    r.sh(a1, 10, a0);                                                 \
    r.sh(t4, 12, a0);                                                 \
    EI_PACKET_TAIL((B), row_end);

// A 6-instruction block at B: the flash time of edge E into v0 (lowered by one in the
// delay slot); 0 goes on at NEXT.
#define EI_EDGE_TEST(B, E, NEXT)                                      \
  BLOCK((B), 6)                                                       \
    r.la(v1, gv_edge_warn);                                          \
    r.lbu(v0, (E), v1);                                               \
    r.nop();                                                          \
    BLEZ(v0, (NEXT), r.addiu(v0, v0, -1));

PSX_ROUTINE(8013C810)
  BLOCK(0x8013C810, 8)
    r.lui(v0, main_hi);
    r.lw(v0, lo(frame_count), v0);
    r.lui(v1, main_hi);
    r.lw(a2, lo(packet_ptr), v1);                     // the cursor
    r.lw(a3, lo(ot_ptr), v1);                         // the entry
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013CA8C, r.lui(v1, hi(data_page)));   // odd frame: nothing
  // ---- edge 0: top row ----
  BLOCK(0x8013C830, 4)
    r.lbu(v0, lo(gv_edge_warn), v1);
    r.addiu(v1, v1, lo(gv_edge_warn));
    BLEZ(v0, 0x8013C8C0, r.addiu(v0, v0, -1));
  BLOCK(0x8013C840, 14)
    EI_EDGE_START(0, 0);
    r.li(t4, top_y);
    EI_EDGE_CONSTANTS;
  EI_ROW_LOOP(0x8013C878)
  // ---- edge 1: bottom row ----
  EI_EDGE_TEST(0x8013C8C0, 1, 0x8013C958)
  BLOCK(0x8013C8D8, 14)
    EI_EDGE_START(1, 0);
    r.li(t4, bottom_y);
    EI_EDGE_CONSTANTS;
  EI_ROW_LOOP(0x8013C910)
  // ---- edge 2: left column ----
  EI_EDGE_TEST(0x8013C958, 2, 0x8013C9EC)
  BLOCK(0x8013C970, 13)
    EI_EDGE_START(2, top_y);
    EI_EDGE_CONSTANTS;
  BLOCK(0x8013C9A4, 18)
    EI_PACKET_HEAD;
    r.sh(zero, 10, a0);
    r.sh(a1, 12, a0);
    EI_PACKET_TAIL(0x8013C9A4, column_end);
  // ---- edge 3: right column ----
  EI_EDGE_TEST(0x8013C9EC, 3, 0x8013CA84)
  BLOCK(0x8013CA04, 13)
    EI_EDGE_START(3, top_y);
    EI_EDGE_CONSTANTS;
  BLOCK(0x8013CA38, 19)
    EI_PACKET_HEAD;
    r.li(v0, right_x);
    r.sh(v0, 10, a0);
    r.sh(a1, 12, a0);
    EI_PACKET_TAIL(0x8013CA38, column_end);
  BLOCK(0x8013CA84, 2)                                // the cursor stored back
    r.lui(v0, main_hi);
    r.sw(a2, lo(packet_ptr), v0);
  BLOCK(0x8013CA8C, 2)
    JR(ra, r.nop());
PSX_END
