// The sliding split-screen record handler (guest 0x80139FB8; a0, a1 not read). Each call
// opens the seam near the middle of the 384 x 240 screen by gv_ss_split_step pixels
// (gv_ss_split_pos := pos + step; a value above 192 as s16 starts again at the step) and
// draws the picture on display (the texture pages lie at the display area's y, Y) back
// into the frame as two halves: the left one sampled S pixels to the right of where it is
// drawn, the right one S pixels to the left; the band between them is not drawn.
//
// With S = the step, P = the new opening, L = its low byte, and C = main_rec.packet_ptr at
// entry, five packets, each linked at the head of ordering-table entry 0 of the current
// buffer as soon as it is filled (drawn last, in the reverse order):
//   1 sprite 0x65 at C:       (0, 0) 192 - P x 240, u = S
//   2 quad 0x2D at C + 80:    (192-P, 85) (208-P, 95) (192-P, 155) (208-P, 145),
//                             u = S-L-64 / S-L-48, v = y, page res_get_tpage(2, 0, 0, Y)
//   3 sprite 0x65 at C + 240: (P + 208, 0) 176 x 240, u = L + 16 - S
//   4 quad 0x2D at C + 320:   (P+192, 0) (P+208, 0) (P+192, 85) (P+208, 95),
//                             u = L-S / L-S+16, v = y, page res_get_tpage(2, 0, 192, Y)
//   5 quad 0x2D at C + 480:   (P+192, 155) (P+208, 145) (P+192, 240) (P+208, 240), u as 4,
//                             on quad 4's page
// The cursor is stored before each packet after the first and at the end: it moves by four
// times each packet's size (80 after a sprite, 160 after a quad) to C + 640, which is also
// the result. Colours and palettes are not written.
//
// Frame 40: s0 S, s1 P, s2 Y (then quad 4's page), s3 the packet at sp+16..28, ra at sp+32.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t buf_index_addr = gv_main + main_rec::buf_index;
constexpr uint32_t packet_ptr_addr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t disp_y0 = gv_main + main_rec::buf + frame_buf_rec::disp_env + disp_env_rec::y;
constexpr uint16_t main_hi = hi(buf_index_addr);
constexpr uint16_t ss_hi = hi(gv_ss_split_pos);
static_assert(hi(packet_ptr_addr) == main_hi && hi(ot_first0) == main_hi && hi(disp_y0) == main_hi);
static_assert(hi(gv_ss_split_step) == ss_hi);
constexpr uint8_t gp0_sprite_raw = 0x65;   // textured rectangle of free size, raw texture
constexpr uint8_t gp0_quad_raw = 0x2D;     // textured four-point polygon, raw texture
}  // namespace

// Links the packet at P at the head of ordering-table entry 0 of the current buffer: the
// entry's 24-bit link goes into the packet's tag, the packet's address into the entry
// (t0..t2 change).
#define LINK(P)                                              \
    r.lui(t0, main_hi);                                      \
    r.lw(t1, lo(buf_index_addr), t0);                        \
    r.addiu(t0, t0, lo(ot_first0));                          \
    FB_TIMES_BUF(t2, t1);                                    \
    r.addu(t0, t0, t2);                                      \
    OT_LINK((P), t0, t1, t2);

// 4 instructions: the head of the packet at s3, its word count WORDS in the tag's top byte
// and the command CODE in the top byte of its first word.
#define PACKET_HEAD(WORDS, CODE)                             \
    r.li(v0, WORDS);                                         \
    r.sb(v0, 3, s3);                                         \
    r.li(v0, CODE);                                          \
    r.sb(v0, 7, s3)

// 16 instructions: the packet at s3 linked, then s3 and main_rec.packet_ptr moved on by
// SIZE bytes to the next packet.
#define LINK_AND_STEP(SIZE)                                  \
    LINK(s3)                                                 \
    r.addiu(s3, s3, SIZE);                                   \
    r.lui(v1, main_hi);                                      \
    r.sw(s3, lo(packet_ptr_addr), v1)

// 11 instructions: a vertex of quad 2 at OFF in the packet at s3, read back from
// gv_ss_split_pos through a1: x = X - the opening, y = Y, u = S - L + DU, v = Y.
#define LEFT_VERTEX(OFF, X, Y, DU)                           \
    r.lhu(v0, lo(gv_ss_split_pos), a1);                      \
    r.li(v1, X);                                             \
    r.subu(v1, v1, v0);                                      \
    r.sh(v1, OFF, s3);                                       \
    r.li(v0, Y);                                             \
    r.sh(v0, (OFF) + 2, s3);                                 \
    r.andi(v1, s1, 0xFF);                                    \
    r.subu(v1, s0, v1);                                      \
    r.addiu(v1, v1, DU);                                     \
    r.sb(v1, (OFF) + 4, s3);                                 \
    r.sb(v0, (OFF) + 5, s3)

// 4 instructions: x = the opening (gv_ss_split_pos through a1) + X, at OFF in the packet at s3.
#define RIGHT_X(OFF, X)                                      \
    r.lhu(v0, lo(gv_ss_split_pos), a1);                      \
    r.nop();                                                 \
    r.addiu(v0, v0, X);                                      \
    r.sh(v0, OFF, s3)

// 8 and 9 instructions: a vertex of quads 4 and 5 at OFF with y = v = Y (not 0), on the
// near edge (x = opening + 192, u = L - S from t5) or the far one (x = opening + 208,
// u = L - S + 16).
#define RIGHT_NEAR(OFF, Y)                                   \
    RIGHT_X(OFF, 192);                                       \
    r.li(v0, Y);                                             \
    r.sh(v0, (OFF) + 2, s3);                                 \
    r.sb(t5, (OFF) + 4, s3);                                 \
    r.sb(v0, (OFF) + 5, s3)

#define RIGHT_FAR(OFF, Y)                                    \
    RIGHT_X(OFF, 208);                                       \
    r.li(v0, Y);                                             \
    r.sh(v0, (OFF) + 2, s3);                                 \
    r.addiu(v1, t5, 16);                                     \
    r.sb(v1, (OFF) + 4, s3);                                 \
    r.sb(v0, (OFF) + 5, s3)

PSX_ROUTINE(80139FB8, 8013A180, 8013A2FC)
  BLOCK(0x80139FB8, 17)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    // the opening moves on by the step; past 192 it starts again at the step
    r.lui(v1, ss_hi);
    r.lbu(s0, lo(gv_ss_split_step), v1);
    r.lhu(v0, lo(gv_ss_split_pos), v1);
    r.nop();
    r.addu(v0, v0, s0);
    r.sh(v0, lo(gv_ss_split_pos), v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 193);
    BNE(v0, zero, 0x8013A000, r.nop());
  BLOCK(0x80139FFC, 1)
    r.sh(s0, lo(gv_ss_split_pos), v1);
  BLOCK(0x8013A000, 96)
    r.lhu(s1, lo(gv_ss_split_pos), v1);                 // P
    // Y: the display area's y of the current buffer
    r.lui(v1, main_hi);
    r.lw(v0, lo(buf_index_addr), v1);
    r.addiu(v1, v1, lo(disp_y0));
    FB_TIMES_BUF(a0, v0);
    r.addu(a0, a0, v1);
    r.lh(s2, 0, a0);
    // 1: the left half, sprite at C
    r.lui(v1, main_hi);
    r.lw(s3, lo(packet_ptr_addr), v1);
    PACKET_HEAD(4, gp0_sprite_raw);
    r.sh(zero, 8, s3);
    r.sh(zero, 10, s3);
    r.sb(s0, 12, s3);                                   // u = S
    r.sb(zero, 13, s3);
    r.li(v0, 192);
    r.subu(v0, v0, s1);
    r.sh(v0, 16, s3);
    r.li(v0, 240);
    r.sh(v0, 18, s3);
    LINK_AND_STEP(80);
    // 2: the tab of the left half, quad at C + 80
    PACKET_HEAD(9, gp0_quad_raw);
    r.lui(a1, ss_hi);
    LEFT_VERTEX(8, 192, 85, -64);
    LEFT_VERTEX(16, 208, 95, -48);
    LEFT_VERTEX(24, 192, 155, -64);
    LEFT_VERTEX(32, 208, 145, -48);
    r.li(a0, 2);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_tpage, r.move(a3, s2));
  BLOCK(0x8013A180, 95)
    r.sh(v0, 22, s3);
    LINK_AND_STEP(160);
    // 3: the right half, sprite at C + 240
    PACKET_HEAD(4, gp0_sprite_raw);
    r.lui(a1, ss_hi);
    RIGHT_X(8, 208);
    r.sh(zero, 10, s3);
    r.andi(v0, s1, 0xFF);
    r.addiu(v0, v0, 16);
    r.subu(v0, v0, s0);
    r.sb(v0, 12, s3);                                   // u = L + 16 - S
    r.sb(zero, 13, s3);
    r.li(v0, 176);
    r.sh(v0, 16, s3);
    r.li(v0, 240);
    r.sh(v0, 18, s3);
    LINK_AND_STEP(80);
    // 4: the notch of the right half above the tab, quad at C + 320
    PACKET_HEAD(9, gp0_quad_raw);
    r.andi(t5, s1, 0xFF);
    r.subu(t5, t5, s0);                                 // L - S
    RIGHT_X(8, 192);
    r.sh(zero, 10, s3);
    r.sb(t5, 12, s3);
    r.sb(zero, 13, s3);
    RIGHT_X(16, 208);
    r.sh(zero, 18, s3);
    r.addiu(v1, t5, 16);
    r.sb(v1, 20, s3);
    r.sb(zero, 21, s3);
    RIGHT_NEAR(24, 85);
    RIGHT_FAR(32, 95);
    r.li(a0, 2);
    r.move(a1, zero);
    r.li(a2, 192);
    JAL(res_get_tpage, r.move(a3, s2));
  BLOCK(0x8013A2FC, 83)
    r.sh(v0, 22, s3);
    r.move(s2, v0);
    LINK_AND_STEP(160);
    // 5: the notch below the tab, quad at C + 480, on quad 4's page
    PACKET_HEAD(9, gp0_quad_raw);
    r.andi(t5, s1, 0xFF);
    r.subu(t5, t5, s0);
    r.sh(s2, 22, s3);                                   // quad 4's page
    r.lui(a1, ss_hi);
    RIGHT_NEAR(8, 155);
    RIGHT_FAR(16, 145);
    RIGHT_NEAR(24, 240);
    RIGHT_FAR(32, 240);
    LINK(s3)
    r.addiu(v0, s3, 160);
    r.lui(v1, main_hi);
    r.sw(v0, lo(packet_ptr_addr), v1);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
