// The screen overlay builder (guest 0x8013EE04), the last builder of every active frame.
//
// With the view matrix loaded, packets at main_rec.packet_ptr (stored back at the end), each
// linked at the head of ordering-table entry 1 of the current buffer, in this order:
//   - white dots (GP0 0x69) closing in on the screen centre (192, 120) one pixel a frame in a
//     3-frame cycle: pairs at (a, 120), (384 - a, 120) for a = f mod 3, + 3, ... below 184,
//     then (192, a), (192, 240 - a) below 112 (f = sp4_mode_rec.frame_count);
//   - the fixed screen sprite of sp4_screen_sprite unless (launch_wait & 7) >= 5;
//   - the 48 x 16 label at the player's screen point less (64, 32);
//   - while player_dist < 1148, on frames with (f & 7) < 3, a red-tinted additive textured
//     quad over (88, 56)..(296, 184);
//   - a full-screen additive gradient quad (GP0 0x3A) with colour ((170 - 4 c) << 16) |
//     ((60 - 2 c) << 8) | (6 c + 40) at two corners, c = hit_timer, or in the ring effect's
//     flames ((170 - 8 k) << 16) | ((64 - 4 k) << 8) | (12 k + 40) with k = counter & 15
//     mirrored to 0..7; its draw mode 0xE1000220 linked after it;
//   - the 92 x 113 sprite at the aim point's projection (one RTPS), its top row no higher
//     than 130, moved by the shake (4 s across, s down) and the impact.
// Frame: 24 bytes, s0 at sp+16, ra at sp+20; s0 = the view matrix, then the scratchpad. t0 =
// the packet cursor, t1 = ordering-table entry 1, t5 = the mode block's page.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"
#include "slot_b/setpiece4/packet_link.h"

using namespace psx;

namespace {
constexpr uint32_t gte_cmd_rtps = 0x4A180001;
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_sxy = static_cast<int16_t>(gv_sp_sxy - scratch);
constexpr uint32_t ot_base = 0x800EC3D0, ot_size = 16504;
constexpr int16_t packet_ptr_off = static_cast<int16_t>(gv_main + main_rec::packet_ptr - 0x800F0000);
constexpr int16_t buf_index_off = static_cast<int16_t>(gv_main + main_rec::buf_index - 0x800F0000);
constexpr uint32_t screen_w = 384, screen_h = 240, centre_x = 192;
constexpr int16_t dots_x_end = 184, dots_y_end = 112, warn_dist = 1148, aim_row_min = 130;
static_assert(hi(sp4_mode) == hi(sp4_mode + 0x3F));
}  // namespace


// A white dot at the position word in v1, written at t0 (tag word in t3, command word in t4),
// linked, and the cursor moved on: 15 instructions.
#define PUT_DOT                                              \
    r.sw(t3, 0, t0);                                         \
    r.sw(t4, 4, t0);                                         \
    r.sw(v1, 8, t0);                                         \
    LINK_AT_HEAD(t0, t1, 0, a0, a0);                         \
    r.addiu(t0, t0, 12)

// Blocks of the body and those "only in the plain function": "21 of 22; 8013EE04".
PSX_BODY_ACCEPTS(8013EE04, 8013EE20, 8013EE28, 8013EE9C, 8013EF3C, 8013EF4C, 8013EFE4, 8013EFFC, 8013F0AC,
                 8013F15C, 8013F168, 8013F21C, 8013F270, 8013F288, 8013F290, 8013F2C8, 8013F3A8, 8013F40C,
                 8013F410, 8013F4D8)
PSX_ROUTINE(8013EE04, 8013EE20, 8013EE28)
  BLOCK(0x8013EE04, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(ra, 20, sp);
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013EE20, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013EE28, 29)  // the frame's packet area, its ordering table, the dot phase
    r.lui(v0, 0x800F);
    r.lw(v1, buf_index_off, v0);
    r.lw(t0, packet_ptr_off, v0);
    r.li(a0, ot_size);
    r.mult(v1, a0);
    r.lui(t1, hi(ot_base));
    r.addiu(t1, t1, lo(ot_base));
    r.lui(t5, hi(sp4_mode));
    r.lw(a1, lo(sp4_mode + sp4_mode_rec::frame_count), t5);
    r.mflo(v1);
    r.addu(t1, t1, v1);
    r.addiu(t1, t1, 4);                               // entry 1
    r.li(v0, 3);
    r.div(a1, v0);
    r.li(t9, 0x00FFFFFF);
    r.lui(t2, 0xFF00);
    r.lui(t3, 0x0200);                                // a dot: 2 words
    r.li(t4, 0x69FFFFFF);
    r.lui(s0, scratch >> 16);
    r.mflo(v0);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.subu(t6, a1, v1);                                // r = f mod 3
    r.move(t7, t6);
    r.slti(v0, t7, dots_x_end);
    BEQ(v0, zero, 0x8013EF3C, r.nop());
  BLOCK(0x8013EE9C, 40)  // a dot pair on y = 120, closing in
    r.lui(v1, 120);
    r.andi(a2, t7, 0xFFFF);
    r.or_(v1, v1, a2);
    PUT_DOT;
    r.li(a2, screen_w);
    r.subu(a2, a2, t7);
    r.andi(a2, a2, 0xFFFF);
    r.lui(v1, 120);
    r.or_(v1, v1, a2);
    PUT_DOT;
    r.addiu(t7, t7, 3);
    r.slti(v0, t7, dots_x_end);
    BNE(v0, zero, 0x8013EE9C, r.nop());
  BLOCK(0x8013EF3C, 4)
    r.move(t7, t6);
    r.slti(v0, t7, dots_y_end);
    BEQ(v0, zero, 0x8013EFE4, r.nop());
  BLOCK(0x8013EF4C, 38)  // a dot pair on x = 192
    r.sll(v1, t7, 16);
    r.ori(v1, v1, centre_x);
    PUT_DOT;
    r.li(a2, screen_h);
    r.subu(a2, a2, t7);
    r.sll(v1, a2, 16);
    r.ori(v1, v1, centre_x);
    PUT_DOT;
    r.addiu(t7, t7, 3);
    r.slti(v0, t7, dots_y_end);
    BNE(v0, zero, 0x8013EF4C, r.nop());
  BLOCK(0x8013EFE4, 6)  // the screen sprite, hidden on 3 of 8 frames of a launch hold
    r.lw(v0, lo(sp4_mode + sp4_mode_rec::launch_wait), t5);
    r.nop();
    r.andi(v0, v0, 7);
    r.sltiu(v0, v0, 5);
    BEQ(v0, zero, 0x8013F0AC, r.nop());
  BLOCK(0x8013EFFC, 44)
    r.lui(a3, hi(sp4_screen_sprite));
    r.addiu(a3, a3, lo(sp4_screen_sprite));
    r.lui(v0, 0x0500);
    r.sw(v0, 0, t0);
    r.li(v0, 0xE1000208);
    r.sw(v0, 4, t0);
    r.lui(v0, 0x6700);
    r.sw(v0, 8, t0);
    r.lh(v0, 6, a3);
    r.lhu(v1, 4, a3);
    r.sll(v0, v0, 16);
    r.or_(v0, v0, v1);
    r.sw(v0, 12, t0);
    r.lbu(v0, 1, a3);
    r.lbu(v1, 0, a3);
    r.sll(v0, v0, 8);
    r.or_(v0, v0, v1);
    r.lui(v1, 0x3877);
    r.or_(v0, v0, v1);
    r.sw(v0, 16, t0);
    r.lbu(v0, 3, a3);
    r.lbu(v1, 2, a3);
    r.sll(v0, v0, 16);
    r.or_(v0, v0, v1);
    r.sw(v0, 20, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 24);
  BLOCK(0x8013F0AC, 44)  // the label at the player; the warning while near entity 0
    r.lui(v0, 0x0500);
    r.sw(v0, 0, t0);
    r.li(v0, 0xE1000208);
    r.sw(v0, 4, t0);
    r.lui(v0, 0x6700);
    r.sw(v0, 8, t0);
    r.lh(v0, lo(sp4_mode + sp4_mode_rec::player_sy), t5);
    r.lh(v1, lo(sp4_mode + sp4_mode_rec::player_sx), t5);
    r.addiu(v0, v0, -32);
    r.sll(v0, v0, 16);
    r.addiu(v1, v1, -64);
    r.andi(v1, v1, 0xFFFF);
    r.or_(v0, v0, v1);
    r.sw(v0, 12, t0);
    r.li(v0, 0x3877A830);
    r.sw(v0, 16, t0);
    r.li(v0, 0x00100030);
    r.sw(v0, 20, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 24);
    r.lw(v0, lo(sp4_mode + sp4_mode_rec::player_dist), t5);
    r.nop();
    r.slti(v0, v0, warn_dist);
    BEQ(v0, zero, 0x8013F21C, r.andi(a1, a1, 7));
  BLOCK(0x8013F15C, 3)
    r.sltiu(v0, a1, 3);
    BEQ(v0, zero, 0x8013F21C, r.nop());
  BLOCK(0x8013F168, 45)  // the tinted quad over the middle
    r.lui(v0, 0x0900);
    r.sw(v0, 0, t0);
    r.li(v0, 0x2E000040);
    r.sw(v0, 4, t0);
    r.li(v0, 0x00380058);
    r.sw(v0, 8, t0);
    r.li(v0, 0x3877C000);
    r.sw(v0, 12, t0);
    r.li(v0, 0x00380128);
    r.sw(v0, 16, t0);
    r.li(v0, 0x0028C068);
    r.sw(v0, 20, t0);
    r.li(v0, 0x00B80058);
    r.sw(v0, 24, t0);
    r.li(v0, 0xD300);
    r.sh(v0, 28, t0);
    r.li(v0, 0x00B80128);
    r.sw(v0, 32, t0);
    r.li(v0, 0xD368);
    r.sh(v0, 36, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 40);
  BLOCK(0x8013F21C, 21)  // the gradient colour from the hit timer
    r.lw(a2, lo(sp4_mode + sp4_mode_rec::hit_timer), t5);
    r.lui(a3, hi(sp4_effect));
    r.lbu(v0, lo(sp4_effect + sp4_effect_rec::state), a3);
    r.li(v1, 2);
    r.sll(a0, a2, 2);
    r.li(a1, 170);
    r.subu(a1, a1, a0);
    r.sll(a1, a1, 16);                                // (170 - 4 c) << 16
    r.sll(a0, a2, 1);
    r.li(v1, 60);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 8);
    r.or_(a1, a1, v1);                                // | (60 - 2 c) << 8
    r.sll(a0, a2, 1);
    r.addu(a0, a0, a2);
    r.sll(a0, a0, 1);
    r.addiu(a0, a0, 40);
    r.or_(t8, a1, a0);                                // | 6 c + 40
    r.li(v1, 2);
    BNE(v0, v1, 0x8013F2C8, r.nop());
  BLOCK(0x8013F270, 6)  // or pulsing in the flames
    r.lhu(v0, lo(sp4_effect + sp4_effect_rec::counter), a3);
    r.nop();
    r.andi(v0, v0, 15);
    r.slti(v1, v0, 8);
    BNE(v1, zero, 0x8013F290, r.nop());
  BLOCK(0x8013F288, 2)
    r.li(v1, 15);
    r.subu(v0, v1, v0);
  BLOCK(0x8013F290, 14)
    r.sll(a0, v0, 3);
    r.li(a1, 170);
    r.subu(a1, a1, a0);
    r.sll(a1, a1, 16);
    r.sll(a0, v0, 2);
    r.li(v1, 64);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 8);
    r.or_(a1, a1, v1);
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.addiu(a0, a0, 40);
    r.or_(t8, a1, a0);
  BLOCK(0x8013F2C8, 56)  // the gradient quad, then its draw mode (drawn first)
    r.lui(v0, 0x0800);
    r.sw(v0, 0, t0);
    r.lui(v0, 0x3A00);
    r.sw(v0, 4, t0);
    r.sw(zero, 8, t0);
    r.sw(t8, 12, t0);
    r.li(v0, screen_w);
    r.sw(v0, 16, t0);
    r.sw(t8, 20, t0);
    r.lui(v0, screen_h);
    r.sw(v0, 24, t0);
    r.sw(zero, 28, t0);
    r.li(v0, 0x00F00180);                             // (384, 240)
    r.sw(v0, 32, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 36);
    r.lui(v0, 0x0100);
    r.sw(v0, 0, t0);
    r.li(v0, 0xE1000220);
    r.sw(v0, 4, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 8);
  BLOCK(0x8013F3A8, 25)  // the large sprite at the aim point, no higher than row 130
    r.lw(v0, lo(sp4_mode + sp4_mode_rec::aim_point), t5);
    r.lw(v1, lo(sp4_mode + sp4_mode_rec::aim_point + 4), t5);
    r.mtc2(v0, gte_vxy0);
    r.mtc2(v1, gte_vz0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.swc2(gte_sxy2, sp_sxy, s0);
    r.lh(a0, sp_sxy + 0, s0);
    r.lh(a1, sp_sxy + 2, s0);
    r.nop();
    r.addiu(a1, a1, -32);
    r.sll(v0, a1, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, aim_row_min);
    BEQ(v0, zero, 0x8013F410, r.nop());
  BLOCK(0x8013F40C, 1)
    r.li(a1, aim_row_min);
  BLOCK(0x8013F410, 50)
    r.lw(v0, lo(sp4_mode + sp4_mode_rec::shake_offset), t5);
    r.lh(v1, lo(sp4_mode + sp4_mode_rec::impact), t5);
    r.addu(a1, a1, v0);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 16);
    r.sll(v0, v0, 2);
    r.addu(a0, a0, v0);
    r.addiu(a0, a0, -46);
    r.andi(a0, a0, 0xFFFF);
    r.or_(a1, a1, a0);
    r.lui(v0, 0x0500);
    r.sw(v0, 0, t0);
    r.li(v0, 0xE1000286);
    r.sw(v0, 4, t0);
    r.lui(v0, 0x6500);
    r.sw(v0, 8, t0);
    r.sw(a1, 12, t0);
    r.li(v0, 0x3FE04852);
    r.sw(v0, 16, t0);
    r.li(v0, 0x0071005C);
    r.sw(v0, 20, t0);
    LINK_AT_HEAD_MASKS(t0, t1);
    r.addiu(t0, t0, 24);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x8013F4D8, 6)
    r.lui(v0, 0x800F);
    r.sw(t0, packet_ptr_off, v0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef PUT_DOT
