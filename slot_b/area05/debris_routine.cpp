// area05's debris routine 0x8013E1E0, registered by the pushing object's set-up and called by
// the resident program once per frame without arguments: it steps every record of the debris
// pool (guest/area05/debris.h) and draws each one above its floor as a textured quad, one
// 40-byte packet (GPU command 0x2D) linked into the ordering table of the buffer being built.
//
// Per record, in pool order:
//   - a free record (active byte 0) is passed over: it is neither moved nor drawn. (The guest
//     code stepped every record whatever its active byte, so a free one kept falling - on
//     and on, past its floor and through the 16-bit wrap - and was drawn again whenever its
//     y came back above its floor: quads that nothing had started.)
//   - age + 1; pos += vel (16-bit halfwords); vel y + 1, held at 12 once it is 11 to 14
//     ((v - 11) & 0xFFFF < 4, so other values, negative ones too, just grow);
//   - below its floor (floor < pos y, signed): active = 0, the record is done;
//   - angles += spins, each & 0xFFF; res_make_rot_matrix (angles, the frame's matrix at
//     sp+16), the position as its translation, res_mul_matrix (the view copy at 0x1F800018,
//     sp+16, 0x1F800038), res_load_rotation and res_load_translation of 0x1F800038 (the
//     translation the product leaves there is what places the quad);
//   - corners 0-2 of spin_quad_verts through RTPT into scratchpad +8, +0xC, +0x10, the depth
//     d = SZ3 >> 2 at +4; not drawn unless 1 <= d <= 4095 and corner 0 lies within x -32..416
//     and y -32..272 (corners 1-3 are not tested);
//   - corner 3 through RTPS into +0x14; the packet at the cursor (tag count 9, 0x2D000000,
//     the corners with the texture words 0x7DEDC0E0, 0x001BC0F7, 0xE7E0 and 0xE7F7; the
//     halfwords +30 and +38 are not written), linked at the head of entry d: its tag keeps its
//     count byte and takes the entry's link, the entry keeps its top byte and points at it.
// After the 64th record main_rec.packet_ptr = the advanced cursor.
//
// Frame 88 bytes: the record's matrix_rec at sp+16 (translation at sp+36..+44), s0..s7 at
// sp+48..+76, fp at +80, ra at +84. Across the calls: s0 = record + 8, s1 = cursor + 36,
// s2 = 0x1F800000, s3 = the cursor, s4 = the record, s5 = 0x00FFFFFF, s6 = 0x1F800038,
// s7 = the record's number, fp = the ordering table.
#include "psx_routine.h"
#include "guest/area05/debris.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"
#include "shared/ot_link.h"

using namespace psx;
using namespace area05;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_depth = 0x04;         // u32 ordering-table entry of the quad
constexpr int16_t sp_corners = 0x08;       // u32 screen points of corners 0, 1, 2
constexpr int16_t sp_corner3 = 0x14;       // u32 screen point of corner 3
constexpr int16_t sp_view = 0x18;          // matrix_rec: the view matrix's copy
constexpr int16_t sp_quad = 0x38;          // matrix_rec: the quad's composed matrix
constexpr int16_t local_matrix = 16;       // the frame's matrix_rec
constexpr int16_t local_translation = local_matrix + 20;
constexpr int16_t fall_limit = 12;
constexpr uint32_t ot_base = gv_main + main_rec::buf + frame_buf_rec::ot;
static_assert(ot_base == 0x800EC3D0);
constexpr uint32_t gte_cmd_rtps = 0x4A180001;
// The packet, from s1 = its address + 36.
constexpr int16_t pk_count = -33, pk_cmd = -32, pk_xy0 = -28, pk_uv0 = -24, pk_xy1 = -20, pk_uv1 = -16;
constexpr int16_t pk_xy2 = -12, pk_uv2 = -8, pk_xy3 = -4, pk_uv3 = 0;
constexpr uint32_t quad_words = 9;
constexpr uint16_t quad_cmd_hi = 0x2D00;
constexpr uint32_t uv0_clut = 0x7DEDC0E0, uv1_page = 0x001BC0F7;
constexpr uint16_t uv2 = 0xE7E0, uv3 = 0xE7F7;
constexpr uint32_t packet_size = 40;
// Fields of the record as s0 (the record + 8) reaches them.
constexpr int16_t at_s0(uint32_t field) { return static_cast<int16_t>(static_cast<int32_t>(field) - 8); }

// The record at s4 is free: it is passed over.
PSX_INLINE bool quad_free(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    return r.ctx->read8(r.get(s4) + debris_rec::active) == 0;
}
}  // namespace

// 8 instructions: the view matrix's eight words from the address in v0 to s2 + sp_view.
#define VIEW_COPY_HALF(K)                        \
    r.lw(t0, (K) + 0, v0);                       \
    r.lw(t1, (K) + 4, v0);                       \
    r.lw(t2, (K) + 8, v0);                       \
    r.lw(t3, (K) + 12, v0);                      \
    r.sw(t0, sp_view + (K) + 0, s2);             \
    r.sw(t1, sp_view + (K) + 4, s2);             \
    r.sw(t2, sp_view + (K) + 8, s2);             \
    r.sw(t3, sp_view + (K) + 12, s2)

// 5 instructions: one angle += its spin, & 0xFFF, with the halfwords already in A and S.
#define SPIN_ANGLE(A, S, OFF)                    \
    r.addu(A, A, S);                             \
    r.andi(A, A, 0xFFF);                         \
    r.sh(A, debris_rec::angle + (OFF), s4)

// "Besides its four extra entries it resumes at its block starts 0x8013E2B0, 0x8013E308, 0x8013E310,
// 0x8013E328, 0x8013E330, 0x8013E414, 0x8013E434, 0x8013E440, 0x8013E448, 0x8013E514 and
// 0x8013E528; the routine's start 0x8013E1E0 belongs to the plain translation only".
PSX_BODY_ACCEPTS(8013E1E0, 8013E374, 8013E39C, 8013E3A4, 8013E3AC, 8013E2B0, 8013E308, 8013E310, 8013E328,
                 8013E330, 8013E414, 8013E434, 8013E440, 8013E448, 8013E514, 8013E528)
PSX_ROUTINE(8013E1E0, 8013E374, 8013E39C, 8013E3A4, 8013E3AC)
  BLOCK(0x8013E1E0, 52)
    r.addiu(sp, sp, -88);
    r.sw(s2, 56, sp);
    r.lui(s2, hi(scratch));
    r.sw(s7, 76, sp);
    r.move(s7, zero);
    r.sw(s4, 64, sp);
    r.lui(s4, hi(gv_debris_pool));
    r.addiu(s4, s4, lo(gv_debris_pool));
    r.sw(s6, 72, sp);
    r.addiu(s6, s2, sp_quad);
    r.sw(s5, 68, sp);
    r.lui(s5, 0x00FF);
    r.ori(s5, s5, 0xFFFF);
    r.sw(s0, 48, sp);
    r.addiu(s0, s4, 8);
    r.sw(fp, 80, sp);
    r.sw(ra, 84, sp);
    r.sw(s3, 60, sp);
    r.sw(s1, 52, sp);
    r.lui(v0, hi(gv_view_matrix));
    r.addiu(v0, v0, lo(gv_view_matrix));
    VIEW_COPY_HALF(0);
    VIEW_COPY_HALF(16);
    r.lui(v1, hi(gv_main + main_rec::packet_ptr));
    r.lw(s3, lo(gv_main + main_rec::packet_ptr), v1);  // the cursor
    r.nop();
    r.addiu(s1, s3, 36);
    r.lui(v0, hi(gv_main + main_rec::buf_index));
    r.lw(v0, lo(gv_main + main_rec::buf_index), v0);
    r.nop();
    FB_TIMES_BUF(v1, v0);
    r.lui(a0, hi(ot_base));
    r.addiu(a0, a0, lo(ot_base));
    r.addu(fp, v1, a0);                                // the buffer's ordering table
  BLOCK(0x8013E2B0, 22)                                // per record: age, motion, gravity
    if (quad_free(r)) GOTO_BLOCK(0x8013E514);
    r.lbu(v0, debris_rec::age, s4);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, debris_rec::age, s4);
    r.lhu(v0, debris_rec::vel, s4);
    r.lhu(v1, debris_rec::pos, s4);
    r.lhu(a0, debris_rec::pos + 2, s4);
    r.addu(v1, v1, v0);
    r.sh(v1, debris_rec::pos, s4);
    r.lhu(a1, debris_rec::vel + 2, s4);                // w, the fall speed before this frame
    r.lhu(v1, at_s0(debris_rec::pos + 4), s0);
    r.addu(a0, a0, a1);
    r.sh(a0, debris_rec::pos + 2, s4);
    r.lhu(v0, debris_rec::vel + 4, s4);
    r.addiu(a2, a1, 1);
    r.addu(v1, v1, v0);
    r.sh(v1, at_s0(debris_rec::pos + 4), s0);
    r.addiu(v0, a1, -11);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 4);
    BEQ(v0, zero, 0x8013E310, r.sh(a2, debris_rec::vel + 2, s4));
  BLOCK(0x8013E308, 2)                                 // 11 to 14: held at 12
    r.li(v0, fall_limit);
    r.sh(v0, debris_rec::vel + 2, s4);
  BLOCK(0x8013E310, 6)
    r.lh(v0, debris_rec::floor, s4);
    r.lh(v1, debris_rec::pos + 2, s4);
    r.addiu(a0, s0, at_s0(debris_rec::angle));
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013E330, r.nop());
  BLOCK(0x8013E328, 2)                                 // below its floor: the record ends
    J(0x8013E514, r.sb(zero, debris_rec::active, s4));
  BLOCK(0x8013E330, 17)                                // spin, then the quad's rotation
    r.lhu(v0, debris_rec::angle, s4);
    r.lhu(v1, debris_rec::spin, s4);
    r.lhu(a2, debris_rec::angle + 2, s4);
    SPIN_ANGLE(v0, v1, 0);
    r.lhu(v1, debris_rec::spin + 2, s4);
    r.lhu(v0, debris_rec::angle + 4, s4);
    r.lhu(t0, debris_rec::spin + 4, s4);
    SPIN_ANGLE(a2, v1, 2);
    SPIN_ANGLE(v0, t0, 4);
    JAL(res_make_rot_matrix, r.addiu(a1, sp, local_matrix));
  BLOCK(0x8013E374, 10)                                // the position as its translation
    r.lh(v0, at_s0(debris_rec::pos), s0);
    r.lh(v1, at_s0(debris_rec::pos + 2), s0);
    r.lh(a0, at_s0(debris_rec::pos + 4), s0);
    r.sw(v0, local_translation, sp);
    r.sw(v1, local_translation + 4, sp);
    r.sw(a0, local_translation + 8, sp);
    r.addiu(a0, s2, sp_view);
    r.addiu(a1, sp, local_matrix);
    JAL(res_mul_matrix, r.move(a2, s6));
  BLOCK(0x8013E39C, 2)
    JAL(res_load_rotation, r.move(a0, s6));
  BLOCK(0x8013E3A4, 2)
    JAL(res_load_translation, r.move(a0, s6));
  BLOCK(0x8013E3AC, 26)                                // corners 0-2 and the depth
    r.lui(v0, hi(spin_quad_verts));
    r.addiu(v0, v0, lo(spin_quad_verts));
    r.addiu(v1, v0, 8);
    r.addiu(a0, v0, 16);
    r.lwc2(gte_vxy0, 0, v0);
    r.lwc2(gte_vz0, 4, v0);
    r.lwc2(gte_vxy1, 0, v1);
    r.lwc2(gte_vz1, 4, v1);
    r.lwc2(gte_vxy2, 0, a0);
    r.lwc2(gte_vz2, 4, a0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtpt);
    r.swc2(gte_sxy0, sp_corners, s2);
    r.swc2(gte_sxy1, sp_corners + 4, s2);
    r.swc2(gte_sxy2, sp_corners + 8, s2);
    r.mfc2(t4, gte_sz3);
    r.nop();
    r.sra(t4, t4, 2);
    r.sw(t4, sp_depth, s2);
    r.lw(v0, sp_depth, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 4095);
    BEQ(v0, zero, 0x8013E514, r.nop());                // outside the ordering table
  BLOCK(0x8013E414, 8)                                 // corner 0 on or near the screen
    r.lw(v1, sp_corners, s2);
    r.nop();
    r.sll(v0, v1, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, 32);
    r.sltiu(v0, v0, 449);
    BEQ(v0, zero, 0x8013E514, r.sra(v1, v1, 16));
  BLOCK(0x8013E434, 3)
    r.slti(v0, v1, -32);
    BNE(v0, zero, 0x8013E514, r.slti(v0, v1, 273));
  BLOCK(0x8013E440, 2)
    BEQ(v0, zero, 0x8013E514, r.nop());
  BLOCK(0x8013E448, 51)                                // corner 3, the packet and its link
    r.lui(v0, hi(spin_quad_verts + 24));
    r.addiu(v0, v0, lo(spin_quad_verts + 24));
    r.lwc2(gte_vxy0, 0, v0);
    r.lwc2(gte_vz0, 4, v0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, sp_corner3, s2);
    r.li(v0, quad_words);
    r.sb(v0, pk_count, s1);
    r.lui(v0, quad_cmd_hi);
    r.sw(v0, pk_cmd, s1);
    r.lw(v0, sp_corners, s2);
    r.nop();
    r.sw(v0, pk_xy0, s1);
    r.lw(v0, sp_corners + 4, s2);
    r.nop();
    r.sw(v0, pk_xy1, s1);
    r.lw(v0, sp_corners + 8, s2);
    r.nop();
    r.sw(v0, pk_xy2, s1);
    r.li(v0, uv2);
    r.sh(v0, pk_uv2, s1);
    r.lui(v0, static_cast<uint16_t>(uv0_clut >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(uv0_clut));
    r.sw(v0, pk_uv0, s1);
    r.lui(v0, static_cast<uint16_t>(uv1_page >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(uv1_page));
    r.sw(v0, pk_uv1, s1);
    r.li(v0, uv3);
    r.sh(v0, pk_uv3, s1);
    r.lw(v0, sp_corner3, s2);
    r.nop();
    r.sw(v0, pk_xy3, s1);
    r.lui(t0, 0xFF00);
    shared::ot_link_packet(r, sp_depth, s2, fp, s3, s5, t0);
    r.addiu(s1, s1, packet_size);
    r.addiu(s3, s3, packet_size);
  BLOCK(0x8013E514, 5)                                 // the next record
    r.addiu(s7, s7, 1);
    r.addiu(s4, s4, debris_size);
    r.slti(v0, s7, debris_count);
    BNE(v0, zero, 0x8013E2B0, r.addiu(s0, s0, debris_size));
  BLOCK(0x8013E528, 14)
    r.lui(v0, hi(gv_main + main_rec::packet_ptr));
    r.sw(s3, lo(gv_main + main_rec::packet_ptr), v0);
    r.lw(ra, 84, sp);
    r.lw(fp, 80, sp);
    r.lw(s7, 76, sp);
    r.lw(s6, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

#undef SPIN_ANGLE
#undef VIEW_COPY_HALF
