// The shot renderers of the playfield: the player shots (guest 0x80139888) and the object
// shots (0x80139A74), run once per frame. Each loads gv_view_matrix into the GTE
// (res_load_rotation, res_load_translation), then walks its list in index order: an entry
// in flight is freed when it lies outside x -0x600..0x600 (tested as (x + 0x600) <= 0xC00
// unsigned) or y -0x4C0..0x4C0, and is drawn and moved once more either way: the point
// (x + a, y + a, 0xA40) goes through RTPS, a packet is built at the packet cursor and linked
// at the head of the ordering-table word main_rec.ot_ptr names, and the shot moves by
// dir >> k. The cursor is stored back once at the end; nothing bounds the packet area (960
// bytes for 24 player shots, 768 for 32 object shots).
//
// Player shots (a = 0, k = 5): a 40-byte textured quad 0x2F (semi-transparent, raw texture)
// laid along the direction: with S the projected point, d = dir >> 8 and h = d >> 1, the
// corners S + d + (hy, -hx), S + d - (hy, -hx), S + (hy, -hx), S - (hy, -hx), texels
// (0, 0), (31, 0), (0, 31), (31, 31), palette 0x3ADF, page 0x0038. Frame 64: the vertex at
// sp+16 (RTPS writes the projected point back over it), s0 at sp+40 (gv_view_matrix),
// s1 +44 (cursor), s2 +48 (the ordering-table word), s3 +52 (the entry), s4 +56 (its index),
// ra +60. The calls return to 0x801398C4 and 0x801398CC.
//
// Object shots (a = -0x40, k = 8): a 24-byte sprite 0x65 (opaque, raw texture) under draw
// mode 0xE1000227, the projected point as its corner, 16 x 16 texels at u = 0xC0 + 16 ((i +
// (main_rec.frame_count >> 2)) & 3), palette 0x391F. Frame 64: the vertex at sp+16, the
// cursor kept at sp+24 across the calls, s0 at sp+40 (gv_view_matrix, then the cursor),
// s1 +44 (the ordering-table word), s2 +48 (frame_count >> 2), s3 +52 (the index), ra +56.
// The calls return to 0x80139AB4 and 0x80139ABC.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
static_assert(hi(packet_ptr) == hi(ot_ptr) && hi(packet_ptr) == hi(frame_count));
constexpr uint32_t rtps = 0x180001;               // sf = 1, lm = 0
constexpr int16_t vertex = 0x10, cursor_spill = 0x18;
constexpr int16_t x_reach = 0x600, y_reach = 0x4C0;
constexpr uint32_t plane_z = play_plane_z;
// Player-shot quad.
constexpr uint32_t quad_size = 40, quad_words = 9, gp0_quad_textured_semi_raw = 0x2F;
constexpr uint32_t quad_clut = 0x3ADF, quad_tpage = 0x0038, quad_far = 0x1F;
// Object-shot sprite.
constexpr uint32_t sprite_size = 24, sprite_words = 5, gp0_sprite_raw = 0x65;
constexpr uint32_t sprite_draw_mode = 0xE1000227, sprite_clut = 0x391F, sprite_cell = 16, sprite_u0 = 0xC0;
}  // namespace

// ---- player shots ----
PSX_ROUTINE(80139888, 801398C4, 801398CC)
  BLOCK(0x80139888, 15)
    r.addiu(sp, sp, -64);
    r.sw(s0, 40, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(s1, 44, sp);
    r.lui(v0, hi(packet_ptr));
    r.lw(s1, lo(packet_ptr), v0);                     // P
    r.sw(s2, 48, sp);
    r.lw(s2, lo(ot_ptr), v0);                         // T
    r.sw(s3, 52, sp);
    r.sw(s4, 56, sp);
    r.sw(ra, 60, sp);
    r.move(s4, zero);
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x801398C4, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x801398CC, 10)                               // entry i
    r.lui(v0, hi(gv_player_shots));
    r.lw(v0, lo(gv_player_shots), v0);
    r.sll(v1, s4, 1);
    r.addu(v1, v1, s4);
    r.sll(v1, v1, 2);
    r.addu(s3, v0, v1);
    r.lbu(v0, shot_rec::active, s3);
    r.nop();
    BEQ(v0, zero, 0x80139A3C, r.nop());
  BLOCK(0x801398F4, 6)                                // in flight: inside the play area?
    r.lh(a0, shot_rec::pos, s3);
    r.lh(a1, shot_rec::pos + 2, s3);
    r.addiu(v0, a0, x_reach);
    r.sltiu(v0, v0, 2 * x_reach + 1);
    BEQ(v0, zero, 0x80139920, r.nop());
  BLOCK(0x8013990C, 3)
    r.slti(v0, a1, -y_reach);
    BNE(v0, zero, 0x80139920, r.slti(v0, a1, y_reach + 1));
  BLOCK(0x80139918, 2)
    BNE(v0, zero, 0x80139924, r.nop());
  BLOCK(0x80139920, 1)                                // outside: freed, drawn this once
    r.sb(zero, shot_rec::active, s3);
  BLOCK(0x80139924, 70)
    r.sh(a0, vertex, sp);                             // the vertex (x, y, 0xA40)
    r.sh(a1, vertex + 2, sp);
    r.li(v0, plane_z);
    r.sh(v0, vertex + 4, sp);
    r.lh(v0, shot_rec::dir, s3);                      // one step: dir >> 5
    r.nop();
    r.sra(t0, v0, 5);
    r.addu(t0, a0, t0);
    r.sh(t0, shot_rec::pos, s3);
    r.lh(v1, shot_rec::dir + 2, s3);
    r.nop();
    r.sra(t1, v1, 5);
    r.addu(t1, a1, t1);
    r.sh(t1, shot_rec::pos + 2, s3);
    r.lwc2(gte_vxy0, vertex, sp);
    r.lwc2(gte_vz0, vertex + 4, sp);
    r.nop();
    r.nop();
    r.cop2(rtps);
    r.swc2(gte_sxy2, vertex, sp);                     // S over the vertex
    r.lh(t2, vertex, sp);                             // sx
    r.lh(t3, vertex + 2, sp);                         // sy
    r.lh(v0, shot_rec::dir, s3);
    r.lh(v1, shot_rec::dir + 2, s3);
    r.sra(v0, v0, 8);                                 // d
    r.sra(v1, v1, 8);
    r.sra(t4, v0, 1);                                 // h
    r.sra(t5, v1, 1);
    r.addu(t6, t2, v0);                               // S + d
    r.sll(t6, t6, 16);
    r.sra(t6, t6, 16);
    r.addu(t7, t3, v1);
    r.sll(t7, t7, 16);
    r.sra(t7, t7, 16);
    r.addu(t8, t6, t5);                               // vertex 0: the front edge
    r.sh(t8, 8, s1);
    r.subu(t8, t7, t4);
    r.sh(t8, 10, s1);
    r.subu(t8, t6, t5);                               // vertex 1
    r.sh(t8, 16, s1);
    r.addu(t8, t7, t4);
    r.sh(t8, 18, s1);
    r.addu(t8, t2, t5);                               // vertex 2: the back edge
    r.sh(t8, 24, s1);
    r.subu(t8, t3, t4);
    r.sh(t8, 26, s1);
    r.subu(t8, t2, t5);                               // vertex 3
    r.sh(t8, 32, s1);
    r.addu(t8, t3, t4);
    r.sh(t8, 34, s1);
    r.li(v0, quad_words);
    r.sb(v0, 3, s1);
    r.li(v0, gp0_quad_textured_semi_raw);
    r.sb(v0, 7, s1);
    r.sh(zero, 12, s1);                               // u0, v0
    r.li(v0, quad_clut);
    r.sh(v0, 14, s1);
    r.li(v0, quad_far);                               // u1, v1
    r.sh(v0, 20, s1);
    r.li(v0, quad_tpage);
    r.sh(v0, 22, s1);
    r.li(v0, quad_far << 8);                          // u2, v2
    r.sh(v0, 28, s1);
    r.li(v0, quad_far << 8 | quad_far);               // u3, v3
    r.sh(v0, 36, s1);
    OT_LINK(s1, s2, v0, v1);
    r.addiu(s1, s1, quad_size);
  BLOCK(0x80139A3C, 4)
    r.addiu(s4, s4, 1);
    r.slti(v0, s4, player_shot_count);
    BNE(v0, zero, 0x801398CC, r.nop());
  BLOCK(0x80139A4C, 10)
    r.lui(v0, hi(packet_ptr));
    r.sw(s1, lo(packet_ptr), v0);
    r.lw(ra, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- object shots ----
PSX_ROUTINE(80139A74, 80139AB4, 80139ABC)
  BLOCK(0x80139A74, 16)
    r.addiu(sp, sp, -64);
    r.sw(s0, 40, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.sw(s1, 44, sp);
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(s2, 48, sp);
    r.lui(v0, hi(packet_ptr));
    r.sw(s3, 52, sp);
    r.lw(v1, lo(packet_ptr), v0);                     // P
    r.lw(s1, lo(ot_ptr), v0);                         // T
    r.lw(s2, lo(frame_count), v0);
    r.sw(ra, 56, sp);
    r.sw(v1, cursor_spill, sp);
    r.srl(s2, s2, 2);                                 // F
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x80139AB4, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x80139ABC, 2)
    r.lw(s0, cursor_spill, sp);
    r.move(s3, zero);
  BLOCK(0x80139AC4, 10)                               // entry i
    r.lui(v0, hi(gv_object_shots));
    r.lw(v0, lo(gv_object_shots), v0);
    r.sll(v1, s3, 1);
    r.addu(v1, v1, s3);
    r.sll(v1, v1, 2);
    r.addu(t9, v0, v1);
    r.lbu(v0, shot_rec::active, t9);
    r.nop();
    BEQ(v0, zero, 0x80139BC4, r.nop());
  BLOCK(0x80139AEC, 6)
    r.lh(a0, shot_rec::pos, t9);
    r.lh(a1, shot_rec::pos + 2, t9);
    r.addiu(v0, a0, x_reach);
    r.sltiu(v0, v0, 2 * x_reach + 1);
    BEQ(v0, zero, 0x80139B18, r.nop());
  BLOCK(0x80139B04, 3)
    r.slti(v0, a1, -y_reach);
    BNE(v0, zero, 0x80139B18, r.slti(v0, a1, y_reach + 1));
  BLOCK(0x80139B10, 2)
    BNE(v0, zero, 0x80139B1C, r.nop());
  BLOCK(0x80139B18, 1)                                // outside: freed, drawn this once
    r.sb(zero, shot_rec::active, t9);
  BLOCK(0x80139B1C, 42)
    r.addiu(v0, a0, -0x40);                           // the vertex, 0x40 before the shot
    r.sh(v0, vertex, sp);
    r.addiu(v0, a1, -0x40);
    r.sh(v0, vertex + 2, sp);
    r.li(v0, plane_z);
    r.sh(v0, vertex + 4, sp);
    r.lh(v0, shot_rec::dir, t9);                      // one step: dir >> 8
    r.lh(v1, shot_rec::dir + 2, t9);
    r.sra(v0, v0, 8);
    r.sra(v1, v1, 8);
    r.addu(v0, a0, v0);
    r.sh(v0, shot_rec::pos, t9);
    r.addu(v1, a1, v1);
    r.sh(v1, shot_rec::pos + 2, t9);
    r.lwc2(gte_vxy0, vertex, sp);
    r.lwc2(gte_vz0, vertex + 4, sp);
    r.nop();
    r.nop();
    r.cop2(rtps);
    r.swc2(gte_sxy2, 12, s0);                         // the corner
    r.addu(v0, s3, s2);                               // image (i + F) & 3
    r.andi(v0, v0, 3);
    r.sll(v0, v0, 4);
    r.addiu(v0, v0, sprite_u0);
    r.sh(v0, 16, s0);                                 // u, v = 0
    r.li(v0, sprite_words);
    r.sb(v0, 3, s0);
    r.lui(v0, static_cast<uint16_t>(sprite_draw_mode >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(sprite_draw_mode));
    r.sw(v0, 4, s0);
    r.li(v0, gp0_sprite_raw);
    r.sb(v0, 11, s0);
    r.li(v0, sprite_clut);
    r.sh(v0, 18, s0);
    r.li(v0, sprite_cell);
    r.sh(v0, 20, s0);
    r.sh(v0, 22, s0);
    OT_LINK(s0, s1, v0, v1);
    r.addiu(s0, s0, sprite_size);
  BLOCK(0x80139BC4, 4)
    r.addiu(s3, s3, 1);
    r.slti(v0, s3, object_shot_count);
    BNE(v0, zero, 0x80139AC4, r.nop());
  BLOCK(0x80139BD4, 9)
    r.lui(v0, hi(packet_ptr));
    r.sw(s0, lo(packet_ptr), v0);
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
