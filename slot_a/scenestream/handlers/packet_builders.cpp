// Packet builders that write whole GPU primitives themselves at main_rec.packet_ptr and
// link them into the current buffer's ordering table (the link step: shared/frame_buffer.h).
//
//   0x80138354  fade rectangle: a1 = fade record (u8 r, g, b, blend mode); a0 is not read.
//               P is linked at entry 0 (drawn last) first; then the 20-byte packet: count 4,
//               draw mode 0xE1000000 | (mode & 3) << 5, then a semi-transparent rectangle
//               (0x63) in r, g, b at (0, 0), 384 x 240. Cursor + 20. A leaf; the closing fade
//               of the teardown calls it once per fade frame.
//   0x801388F0  overlay-quad handler (a0 = record, a1 = payload): res_memset zeroes a local
//               rectangle, the payload's halfwords +0, +2, +4 are copied into it (nothing reads
//               it afterwards), and when main_rec.scene_byte_9753 is 7 the quad 0x80138980 is
//               drawn. The arguments are kept in the caller's argument area (sp+32, sp+36).
//               Frame 32: the rectangle at sp+16, ra at sp+24. Its calls return to 0x80138910
//               and 0x80138970.
//   0x80138980  overlay quad: a 40-byte semi-transparent textured quad (code 0x2C, read back
//               and made (code & 0xFE) | 2), colour 128, 128, 128, screen 220..364 x 170..206,
//               texture (64, 192)..(255, 239), CLUT 0x3830, page 0x002C, linked at entry 1.
//               Cursor + 40. A leaf; the halfwords +30 and +38 are not written.
//   0x801391C8  captured-screen quads (a1 = payload; s = its low halfword, read with one
//               plain word load). R = (0, display-area y of the current buffer, 384, 240) is
//               read before any call. M = s on the diagonal, 0 elsewhere, its translation
//               zeroed by res_memset; V = the eight vertices of gv_ss_capture_verts;
//               M = gv_camera_matrix x M (res_mul_matrix_b). For k = 3..0 res_apply_matrix(M,
//               V[k], V[k]) and V[k] += (192, 120); the first quad (opaque textured, 0x2D,
//               page 0x010A, texture (0, 30)..(191, 209)) at P with V[0..3], linked at entry 1;
//               k = 7..4 likewise, the second quad (page 0x010D) with V[4..7]; a flat quad
//               (0x28, colour 1, 1, 1, the whole screen); cursor stored. When
//               gv_ss_capture_pending is set it is cleared and a copy of R to (640, 0) is
//               linked at entry 1 too (cursor + 24 more).
//               Frame 144: R at sp+16, M at sp+24, V at sp+56, s0 at sp+120 (the vertex
//               walked), s1 at sp+124 (the last vertex of the walk), s2 at sp+128 (P), s3 at
//               sp+132 (&gv_main), ra at sp+136. The calls return to 0x8013927C (memset),
//               0x8013932C (product), 0x80139344 and 0x80139468 (the two vertex walks) and
//               0x80139614 (the capture copy).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t overlay_switch = gv_main + main_rec::scene_byte_9753;   // 0x800F5AA3
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi && hi(ss_ot0) == main_hi &&
              hi(overlay_switch) == main_hi);
constexpr uint32_t overlay_quad = 0x80138980;

// GPU words of the packets.
constexpr uint32_t gp0_draw_mode = 0xE1000000;
constexpr uint32_t gp0_rect_semi = 0x63;            // monochrome rectangle, semi-transparent
constexpr uint32_t gp0_quad_textured = 0x2C;        // textured four-point polygon
constexpr uint32_t gp0_quad_raw = 0x2D;             // the same, texture not blended
constexpr uint32_t gp0_quad_flat = 0x28;           // flat four-point polygon
constexpr uint32_t overlay_clut = 0x3830;
constexpr uint32_t overlay_tpage = 0x002C;
constexpr uint32_t capture_tpage_left = 0x010A;
constexpr uint32_t capture_tpage_right = 0x010D;
constexpr uint32_t capture_x = 640;                 // where the captured picture goes in VRAM

// Captured-screen frame.
constexpr int16_t fr_rect = 16;
constexpr int16_t fr_m = 24;
constexpr int16_t fr_v = 56;
constexpr int16_t v_at(int k) { return static_cast<int16_t>(fr_v + 8 * k); }
}  // namespace

// ---- fade rectangle ----
PSX_ROUTINE(80138354)
  BLOCK(0x80138354, 41)
    r.lui(t0, main_hi);
    r.lw(a0, lo(packet_ptr), t0);                     // P
    r.lw(v1, lo(buf_index), t0);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(v1, t0, lo(ss_ot0));
    r.addu(v1, v0, v1);                               // entry 0: drawn last
    OT_LINK(a0, v1, a2, v0);
    r.li(v0, 4);                                      // four command words
    r.sb(v0, 3, a0);
    r.lbu(v0, 3, a1);                                 // blend mode
    r.lui(v1, static_cast<uint16_t>(gp0_draw_mode >> 16));
    r.andi(v0, v0, 3);
    r.sll(v0, v0, 5);
    r.or_(v0, v0, v1);
    r.sw(v0, 4, a0);
    r.lbu(v0, 0, a1);                                 // r, g, b
    r.nop();
    r.sb(v0, 8, a0);
    r.lbu(v0, 1, a1);
    r.nop();
    r.sb(v0, 9, a0);
    r.lbu(v0, 2, a1);
    r.li(v1, gp0_rect_semi);
    r.sb(v0, 10, a0);
    r.sb(v1, 11, a0);
    r.sw(zero, 12, a0);                               // x 0, y 0
    r.li(v0, ss_screen_w);
    r.sh(v0, 16, a0);
    r.li(v0, ss_screen_h);
    r.sh(v0, 18, a0);
    r.addiu(a0, a0, ss_fade_packet_size);
    JR(ra, r.sw(a0, lo(packet_ptr), t0));
PSX_END

// ---- overlay-quad handler ----
PSX_ROUTINE(801388F0, 80138910, 80138970)
  BLOCK(0x801388F0, 8)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.sw(a0, 32, sp);                                 // the arguments, in the caller's area
    r.sw(a1, 36, sp);
    r.addiu(a0, sp, 16);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80138910, 22)
    r.lw(v0, 36, sp);                                 // the payload's first three halfwords
    r.nop();
    r.lhu(v1, 0, v0);
    r.nop();
    r.sh(v1, 16, sp);
    r.lw(v0, 36, sp);
    r.nop();
    r.lhu(v1, 2, v0);
    r.nop();
    r.sh(v1, 18, sp);
    r.lw(v0, 36, sp);
    r.nop();
    r.lhu(v1, 4, v0);
    r.nop();
    r.sh(v1, 20, sp);
    r.lui(v0, hi(overlay_switch));
    r.lbu(v0, lo(overlay_switch), v0);
    r.nop();
    r.andi(v0, v0, 0xFF);
    r.li(v1, 7);
    BNE(v0, v1, 0x80138970, r.nop());
  BLOCK(0x80138968, 2)
    JAL(overlay_quad, r.nop());
  BLOCK(0x80138970, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- overlay quad ----
PSX_ROUTINE(80138980)
  BLOCK(0x80138980, 59)
    r.lui(t0, main_hi);
    r.lw(a0, lo(packet_ptr), t0);                     // P
    r.li(v0, 9);                                      // nine command words
    r.sb(v0, 3, a0);
    r.li(v0, gp0_quad_textured);
    r.sb(v0, 7, a0);
    r.li(v0, 128);                                    // r, g, b
    r.sb(v0, 4, a0);
    r.sb(v0, 5, a0);
    r.sb(v0, 6, a0);
    r.lbu(v0, 7, a0);                                 // blended, semi-transparent
    r.nop();
    r.andi(v0, v0, 0xFE);
    r.ori(v0, v0, 2);
    r.sb(v0, 7, a0);
    r.li(v0, 220);                                    // vertices (220, 170), (364, 170), (220, 206), (364, 206)
    r.sh(v0, 8, a0);
    r.li(v1, 170);
    r.sh(v1, 10, a0);
    r.li(a1, 364);
    r.sh(a1, 16, a0);
    r.sh(v1, 18, a0);
    r.sh(v0, 24, a0);
    r.li(v1, 206);
    r.sh(v1, 26, a0);
    r.sh(a1, 32, a0);
    r.sh(v1, 34, a0);
    r.li(v0, 64);                                     // texture (64, 192), (255, 192), (64, 239), (255, 239)
    r.sb(v0, 12, a0);
    r.li(v1, 192);
    r.sb(v1, 13, a0);
    r.li(a1, 255);
    r.sb(a1, 20, a0);
    r.sb(v1, 21, a0);
    r.sb(v0, 28, a0);
    r.li(v1, 239);
    r.sb(v1, 29, a0);
    r.sb(a1, 36, a0);
    r.sb(v1, 37, a0);
    r.li(v0, overlay_clut);
    r.sh(v0, 14, a0);
    r.li(v0, overlay_tpage);
    r.sh(v0, 22, a0);
    r.lw(v1, lo(buf_index), t0);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addiu(v1, t0, lo(ss_ot0 + 4));
    r.addu(v1, v0, v1);                               // entry 1
    OT_LINK(a0, v1, a1, v0);
    r.addiu(a0, a0, ss_quad_packet_size);
    JR(ra, r.sw(a0, lo(packet_ptr), t0));
PSX_END

// ---- captured-screen quads ----
// The vertex walk's step: V[k] (s0) += (192, 120), then the previous vertex while s0 has not
// passed s1.
#define SS_VERTEX_STEP(HEAD)                                                \
    r.lhu(v0, 0, s0);                                                       \
    r.lhu(v1, 2, s0);                                                       \
    r.addiu(v0, v0, ss_screen_w / 2);                                       \
    r.addiu(v1, v1, ss_screen_h / 2);                                       \
    r.sh(v0, 0, s0);                                                        \
    r.sh(v1, 2, s0);                                                        \
    r.addiu(s0, s0, -8);                                                    \
    r.sltu(v0, s0, s1);                                                     \
    BEQ(v0, zero, HEAD, r.nop())

// x and y of V[K] to the quad's halfwords at +AT and +AT+2.
#define SS_COPY_XY(K, AT)                                                   \
    r.lh(v0, v_at(K), sp);                                                  \
    r.nop();                                                                \
    r.sh(v0, AT, s2);                                                       \
    r.lh(v0, v_at(K) + 2, sp);                                              \
    r.nop();                                                                \
    r.sh(v0, AT + 2, s2)

// A textured quad at P (s2) with the vertices V[K..K+3] and texture page TPAGE: count 9,
// code 0x2D, the four x, y, texture (0, 30), (191, 30), (0, 209), (191, 209).
#define SS_CAPTURE_QUAD(K, TPAGE)                                           \
    r.li(v0, 9);                                                            \
    r.sb(v0, 3, s2);                                                        \
    r.li(v0, gp0_quad_raw);                                                 \
    r.sb(v0, 7, s2);                                                        \
    SS_COPY_XY(K, 8);                                                       \
    SS_COPY_XY(K + 1, 16);                                                  \
    SS_COPY_XY(K + 2, 24);                                                  \
    SS_COPY_XY(K + 3, 32);                                                  \
    r.li(v1, 30);                                                           \
    r.li(a0, 191);                                                          \
    r.li(a1, 209);                                                          \
    r.sb(zero, 12, s2);                                                     \
    r.sb(v1, 13, s2);                                                       \
    r.sb(a0, 20, s2);                                                       \
    r.sb(v1, 21, s2);                                                       \
    r.sb(zero, 28, s2);                                                     \
    r.sb(a1, 29, s2);                                                       \
    r.sb(a0, 36, s2);                                                       \
    r.sb(a1, 37, s2);                                                       \
    r.li(v0, TPAGE);                                                        \
    r.sh(v0, 22, s2)

// Link P (s2) at entry 1 of the current buffer (13 instructions).
#define SS_LINK_ENTRY1()                                                    \
    r.lw(v1, main_rec::buf_index, s3);                                      \
    r.nop();                                                                \
    FB_TIMES_BUF(v0, v1);                                                   \
    r.addu(v0, v0, s3);                                                     \
    r.addiu(v0, v0, ss_main_to_ot1);                                        \
    OT_LINK(s2, v0, v1, a0)

// A word of gv_ss_capture_verts (t0 = its address) into V.
#define SS_COPY_VERT_WORD(W)                                                \
    r.lw(v0, 4 * (W), t0);                                                  \
    r.nop();                                                                \
    r.sw(v0, fr_v + 4 * (W), sp)

PSX_ROUTINE(801391C8, 8013927C, 8013932C, 80139344, 80139468, 80139614)
  BLOCK(0x801391C8, 45)
    r.addiu(sp, sp, -144);
    r.sw(s3, 132, sp);
    r.lui(s3, hi(gv_main));
    r.addiu(s3, s3, lo(gv_main));                     // &gv_main
    r.sw(ra, 136, sp);
    r.sw(s2, 128, sp);
    r.sw(s1, 124, sp);
    r.sw(s0, 120, sp);
    r.lw(v1, main_rec::buf_index, s3);
    r.lw(a2, 0, a1);                                  // s: the payload word's low half
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s3);
    r.lhu(v0, ss_main_to_disp_y, v0);                 // R = (0, display-area y, 384, 240)
    r.sh(zero, fr_rect, sp);
    r.sh(v0, fr_rect + 2, sp);
    r.li(v0, ss_screen_w);
    r.sh(v0, fr_rect + 4, sp);
    r.li(v0, ss_screen_h);
    r.sh(v0, fr_rect + 6, sp);
    r.sh(a2, fr_m + 0, sp);                           // M: s on the diagonal, 0 elsewhere
    r.sh(zero, fr_m + 2, sp);
    r.sh(zero, fr_m + 4, sp);
    r.sh(zero, fr_m + 6, sp);
    r.sh(a2, fr_m + 8, sp);
    r.sh(zero, fr_m + 10, sp);
    r.sh(zero, fr_m + 12, sp);
    r.sh(zero, fr_m + 14, sp);
    r.sh(a2, fr_m + 16, sp);
    r.lui(t0, hi(gv_ss_capture_verts));               // V: vertices 0 and 1
    r.lw(t1, lo(gv_ss_capture_verts), t0);
    r.lw(t2, lo(gv_ss_capture_verts) + 4, t0);
    r.lw(t3, lo(gv_ss_capture_verts) + 8, t0);
    r.lw(t4, lo(gv_ss_capture_verts) + 12, t0);
    r.sw(t1, v_at(0), sp);
    r.sw(t2, v_at(0) + 4, sp);
    r.sw(t3, v_at(1), sp);
    r.sw(t4, v_at(1) + 4, sp);
    r.addiu(a0, sp, fr_m + matrix_rec::t);            // M's translation
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 12));
  BLOCK(0x8013927C, 44)
    r.lui(t0, hi(gv_ss_capture_verts));               // V: vertices 2 to 7
    r.addiu(t0, t0, lo(gv_ss_capture_verts));
    SS_COPY_VERT_WORD(4);
    SS_COPY_VERT_WORD(5);
    SS_COPY_VERT_WORD(6);
    SS_COPY_VERT_WORD(7);
    SS_COPY_VERT_WORD(8);
    SS_COPY_VERT_WORD(9);
    SS_COPY_VERT_WORD(10);
    SS_COPY_VERT_WORD(11);
    SS_COPY_VERT_WORD(12);
    SS_COPY_VERT_WORD(13);
    SS_COPY_VERT_WORD(14);
    SS_COPY_VERT_WORD(15);
    r.lui(a0, hi(gv_camera_matrix));
    r.addiu(a0, a0, lo(gv_camera_matrix));
    r.addiu(a1, sp, fr_m);
    r.move(a2, a1);
    JAL(res_mul_matrix_b, r.nop());                   // M = camera x M
  BLOCK(0x8013932C, 2)
    r.addiu(s0, sp, v_at(3));                         // k = 3 .. 0
    r.addiu(s1, sp, v_at(0));
  BLOCK(0x80139334, 4)
    r.addiu(a0, sp, fr_m);
    r.move(a1, s0);
    JAL(res_apply_matrix, r.move(a2, s0));
  BLOCK(0x80139344, 10)
    SS_VERTEX_STEP(0x80139334);
  BLOCK(0x8013936C, 59)
    r.lw(s2, main_rec::packet_ptr, s3);               // P
    r.nop();
    SS_CAPTURE_QUAD(0, capture_tpage_left);
    SS_LINK_ENTRY1();
    r.addiu(s2, s2, ss_quad_packet_size);
    r.addiu(s0, sp, v_at(7));                         // k = 7 .. 4
    r.addiu(s1, sp, v_at(4));
  BLOCK(0x80139458, 4)
    r.addiu(a0, sp, fr_m);
    r.move(a1, s0);
    JAL(res_apply_matrix, r.move(a2, s0));
  BLOCK(0x80139468, 10)
    SS_VERTEX_STEP(0x80139458);
  BLOCK(0x80139490, 90)
    SS_CAPTURE_QUAD(4, capture_tpage_right);
    SS_LINK_ENTRY1();
    r.addiu(s2, s2, ss_quad_packet_size);
    r.li(v0, 5);                                      // the dark full-screen quad
    r.sb(v0, 3, s2);
    r.li(v0, 1);                                      // r, g, b = 1
    r.sb(v0, 4, s2);
    r.sb(v0, 5, s2);
    r.sb(v0, 6, s2);
    r.li(v0, gp0_quad_flat);
    r.sb(v0, 7, s2);
    r.sw(zero, 8, s2);                                // (0, 0), (384, 0), (0, 240), (384, 240)
    r.li(v0, ss_screen_w);
    r.sw(v0, 12, s2);
    r.lui(v1, ss_screen_h);
    r.sw(v1, 16, s2);
    r.or_(v0, v0, v1);
    r.sw(v0, 20, s2);
    SS_LINK_ENTRY1();
    r.addiu(s2, s2, ss_flat_quad_packet_size);
    r.sw(s2, main_rec::packet_ptr, s3);
    r.lui(v0, hi(gv_ss_capture_pending));
    r.lw(v0, lo(gv_ss_capture_pending), v0);
    r.nop();
    BEQ(v0, zero, 0x8013964C, r.nop());
  BLOCK(0x801395F8, 7)                                // capture the displayed picture once
    r.lui(at, hi(gv_ss_capture_pending));
    r.sw(zero, lo(gv_ss_capture_pending), at);
    r.move(a0, s2);
    r.addiu(a1, sp, fr_rect);
    r.li(a2, capture_x);
    JAL(res_init_vram_copy_prim, r.move(a3, zero));
  BLOCK(0x80139614, 14)
    r.lw(v1, main_rec::buf_index, s3);                // link the copy at entry 1
    r.sll(a0, s2, 8);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s3);
    r.addiu(v0, v0, ss_main_to_ot1);
    r.lwl(v1, 2, v0);
    r.swl(a0, 2, v0);
    r.swl(v1, 2, s2);
    r.addiu(s2, s2, ss_copy_prim_size);
    r.sw(s2, main_rec::packet_ptr, s3);
  BLOCK(0x8013964C, 7)
    r.lw(ra, 136, sp);
    r.lw(s3, 132, sp);
    r.lw(s2, 128, sp);
    r.lw(s1, 124, sp);
    r.lw(s0, 120, sp);
    JR(ra, r.addiu(sp, sp, 144));
PSX_END

#undef SS_VERTEX_STEP
#undef SS_CAPTURE_QUAD
#undef SS_COPY_XY
#undef SS_LINK_ENTRY1
#undef SS_COPY_VERT_WORD
