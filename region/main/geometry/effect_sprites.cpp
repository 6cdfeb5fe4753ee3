// The effect sprite pass (0x8010C2FC) and one effect's sprite (0x8010C0A4).
//
// 0x8010C2FC: with f = gv_scene_flags & 0x1000 (the second view), the GTE gets projection
// distance 2048, screen offset (160, 112) and view A's rotation and translation; every
// record of gv_effect_table whose life is not 0 is drawn into gv_ot3d_a (a1 = its last entry,
// a2 = f). With f, view B is loaded (distance and offset stay) and every live record is drawn
// again into gv_ot3d_b, shrunk (a2 = 0x1000). The GTE keeps the last view's matrix.
// Frame 40 bytes: s0..s3 at sp+16..+28, ra at sp+32. s0 the record, s1 the index, s2 f,
// s3 the view.
//
// 0x8010C0A4, a0 = the record, a1 = the table's last entry, a2 = the shrink flag (its low 16
// bits): the record's position goes through RTPS; at p = gv_packet_ptr the 12 bytes of a
// draw-mode primitive are taken at once (the cursor moves to q = p + 12), and the quad at q
// gets its length byte 9 and its colour word 0x2F000000 | grey x 0x010101 with
// grey = min(16 life + 32, 128). z = SZ3 >> 2 (logical); z <= 0 ends it. The half-size is
// s = (((size x scale) >> 4) << 11) / z, at most 96 (as s16), and with the shrink flag
// (s + 16) >> 1 when it is 17 or more. k = z - 516: only k (16 bits, unsigned) below 1023 is
// drawn, at the entry E = a1 - 4k. The draw mode (0x8011C2A4: p, drawing to the display off,
// dither on, the descriptor's page & 0xFF9F, no window) and then the quad are linked at E
// (0x8011C204), so the GPU meets the quad first; the quad's corners are the screen word
// SXY2 -/+ s in x and -/+ s in y (plain 32-bit sums of s and s << 16), its texture
// coordinates, colour table and page the descriptor's; the cursor then moves past it
// (p + 52). A record culled by depth keeps its 12 bytes used and links nothing.
// Frame 56 bytes: the window argument at sp+16, s0..s5 at sp+24..+44, ra at sp+48. s0 the
// record, s1 the entry, s2 p (then q), s3 the screen word, s4 the half-size, s5 the
// descriptor.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/body.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/screen.h"

using namespace psx;
using namespace region;

namespace {
namespace fx = effect_rec;                      // the records of gv_effect_table
constexpr uint32_t rtps = 0x00180001;
constexpr int16_t packet_ptr = gp_rel(gv_packet_ptr), flags = gp_rel(gv_scene_flags),
                  ot_a = gp_rel(gv_ot3d_a), ot_b = gp_rel(gv_ot3d_b);
constexpr int16_t last_entry = 4092;
constexpr int16_t window = 16;                 // frame: the draw mode's fifth argument
constexpr int16_t quad = 12;                   // the quad after the draw-mode primitive
constexpr int16_t quad_len = 3, quad_colour = 4, quad_tl = 8, quad_tl_uv = 12, quad_clut = 14, quad_tr = 16,
                  quad_tr_uv = 20, quad_tpage = 22, quad_bl = 24, quad_bl_uv = 28, quad_br = 32, quad_br_uv = 36;
constexpr uint8_t quad_words = 9;
constexpr uint32_t sprite_done = 0x8010C2C8, sprite_return = 0x8010C2D8;
constexpr uint32_t pass_loop_a = 0x8010C358, pass_loop_b = 0x8010C3C8, pass_exit = 0x8010C408;
}  // namespace

// Corner word at q + AT: the screen word s3 with the half-size s4 (sign-extended) added in x
// by OPX and in y (s4 << 16) by OPY (six instructions).
#define CORNER(AT, OPX, OPY)        \
    r.sll(v1, s4, 16);              \
    r.sra(v1, v1, 16);              \
    r.OPX(v0, s3, v1);              \
    r.sll(v1, v1, 16);              \
    r.OPY(v0, v0, v1);              \
    r.sw(v0, AT, s2);

PSX_ROUTINE(8010C0A4)
  BLOCK(0x8010C0A4, 26)
    r.addiu(sp, sp, -56);
    r.save(24, s0, s1, s2, s3, s4, s5, ra);
    r.move(s0, a0);
    r.move(s1, a1);
    r.lwc2(gte_vxy0, fx::pos + 0, a0);
    r.lwc2(gte_vz0, fx::pos + 4, a0);
    r.lw(s2, packet_ptr, gp);
    r.nop();
    r.addiu(v0, s2, quad);                            // the draw mode's 12 bytes taken
    r.sw(v0, packet_ptr, gp);
    r.cop2(rtps);
    r.li(v1, quad_words);
    r.sb(v1, quad_len, v0);
    r.lbu(v1, fx::life, s0);                          // grey 16 life + 32
    r.nop();
    r.sll(v1, v1, 4);
    r.addiu(v1, v1, 32);
    r.slti(t0, v1, effect_grey_max + 1);
    BNE(t0, zero, 0x8010C110, r.nop());
  BLOCK(0x8010C10C, 1)
    r.li(v1, effect_grey_max);
  BLOCK(0x8010C110, 13)
    r.lui(t0, hi(effect_grey_cmd));
    r.sll(t1, v1, 16);
    r.or_(t0, t0, t1);
    r.sll(t1, v1, 8);
    r.or_(t0, t0, t1);
    r.or_(t0, t0, v1);
    r.sw(t0, quad_colour, v0);
    r.mfc2(v1, gte_sz3);
    r.mfc2(s3, gte_sxy2);
    r.nop();
    r.srl(v1, v1, 2);                                 // z
    BLEZ(v1, sprite_return, r.nop());
  BLOCK(0x8010C144, 9)                                // s = (((size x scale) >> 4) << 11) / z
    r.lbu(a0, fx::size, s0);
    r.lbu(t0, fx::scale, s0);
    r.nop();
    r.mult(a0, t0);
    r.mflo(a0);
    r.sra(a0, a0, 4);
    r.sll(a0, a0, 11);
    DIV_CHECKED(0x8010C160, a0, v1)
  BLOCK(0x8010C184, 6)
    r.mflo(s4);
    r.sll(v0, s4, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, effect_size_max + 1);
    BNE(v0, zero, 0x8010C1A0, r.nop());
  BLOCK(0x8010C19C, 1)
    r.li(s4, effect_size_max);
  BLOCK(0x8010C1A0, 3)
    r.andi(a2, a2, 0xFFFF);
    BEQ(a2, zero, 0x8010C1C8, r.nop());
  BLOCK(0x8010C1AC, 5)                                // shrunk while the second view is on
    r.sll(v0, s4, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, effect_shrink_above + 1);
    BNE(v0, zero, 0x8010C1C8, r.nop());
  BLOCK(0x8010C1C0, 2)
    r.addiu(s4, s4, effect_shrink_above);
    r.sra(s4, s4, 1);
  BLOCK(0x8010C1C8, 5)                                // k = z - 516 in 0..1022
    r.addiu(v1, v1, -effect_depth_near);
    r.andi(v0, v1, 0xFFFF);
    r.sltiu(v0, v0, effect_depth_span);
    BEQ(v0, zero, sprite_return, r.sll(v1, v1, 2));
  BLOCK(0x8010C1DC, 11)                               // the draw mode with the sprite's page
    r.lw(s5, fx::image, s0);
    r.nop();
    r.lhu(a3, image_rec::tpage, s5);
    r.subu(s1, s1, v1);                               // E = a1 - 4k
    r.sw(zero, window, sp);
    r.move(a0, s2);
    r.andi(a3, a3, effect_tpage_mask);
    r.move(a1, zero);
    r.li(a2, 1);
    JAL(rg_draw_mode_packet, r.nop());
  BLOCK(0x8010C208, 5)
    r.move(a0, s1);
    r.move(a1, s2);
    r.addiu(s2, s2, quad);                            // s2 = q
    JAL(rg_ot_link, r.nop());
  BLOCK(0x8010C21C, 43)                               // the quad's corners and texture words
    CORNER(quad_tl, subu, subu)
    CORNER(quad_tr, addu, subu)
    CORNER(quad_bl, subu, addu)
    CORNER(quad_br, addu, addu)
    r.lw(s5, fx::image, s0);
    r.nop();
    r.lhu(v0, image_rec::u, s5);                      // top-left, colour table
    r.lhu(v1, image_rec::clut, s5);
    r.sh(v0, quad_tl_uv, s2);
    r.sh(v1, quad_clut, s2);
    r.lhu(v0, image_rec::u + 2, s5);                  // top-right, page
    r.lhu(v1, image_rec::tpage, s5);
    r.sh(v0, quad_tr_uv, s2);
    r.sh(v1, quad_tpage, s2);
    r.lhu(v0, image_rec::u + 4, s5);                  // bottom-left
    r.nop();
    r.sh(v0, quad_bl_uv, s2);
    r.lhu(v0, image_rec::u + 6, s5);                  // bottom-right
    r.nop();
    r.sh(v0, quad_br_uv, s2);
    r.move(a0, s1);
    JAL(rg_ot_link, r.move(a1, s2));
  BLOCK(sprite_done, 4)                               // p + 52
    r.lw(v0, packet_ptr, gp);
    r.nop();
    r.addiu(v0, v0, effect_packets - quad);
    r.sw(v0, packet_ptr, gp);
  BLOCK(sprite_return, 9)
    r.restore(24, s0, s1, s2, s3, s4, s5, ra);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// From L: records s0 (index s1) 0..7 whose life is not 0 drawn into the 3D table at gp + OT
// with the flag s2 (three blocks, 16 instructions).
#define PASS_LOOP(L, OT)                                \
  BLOCK(L, 4)                                           \
    r.lbu(v0, fx::life, s0);                            \
    r.nop();                                            \
    BEQ(v0, zero, (L) + 44, r.nop());                   \
  BLOCK((L) + 16, 7)                                    \
    r.lw(a1, OT, gp);                                   \
    r.nop();                                            \
    r.addiu(a1, a1, last_entry);                        \
    r.move(a0, s0);                                     \
    r.move(a2, s2);                                     \
    JAL(rg_effect_sprite, r.nop());                     \
  BLOCK((L) + 44, 5)                                    \
    r.addiu(s1, s1, 1);                                 \
    r.addiu(s0, s0, static_cast<int16_t>(fx::stride));  \
    r.slti(v0, s1, static_cast<int16_t>(effect_count)); \
    BNE(v0, zero, L, r.nop());

PSX_ROUTINE(8010C2FC)
  BLOCK(0x8010C2FC, 13)
    r.addiu(sp, sp, -40);
    r.save(16, s0, s1, s2, s3, ra);
    r.lhu(v0, flags, gp);
    r.nop();
    r.andi(s2, v0, camera_bit::second_view);
    r.la(s0, gv_effect_table);
    JAL(rg_set_projection, r.li(a0, 2048));
  BLOCK(0x8010C330, 3)
    r.li(a0, 160);
    JAL(rg_set_screen_offset, r.li(a1, 112));
  BLOCK(0x8010C33C, 4)                                // view A
    r.lui(s3, hi(gv_region_view_matrix));
    r.addiu(s3, s3, lo(gv_region_view_matrix));
    JAL(rg_load_rotation, r.move(a0, s3));
  BLOCK(0x8010C34C, 2)
    JAL(rg_load_translation, r.move(a0, s3));
  BLOCK(0x8010C354, 1)
    r.move(s1, zero);
  PASS_LOOP(pass_loop_a, ot_a)
  BLOCK(0x8010C398, 2)
    BEQ(s2, zero, pass_exit, r.nop());
  BLOCK(0x8010C3A0, 6)                                // view B, the same records again
    r.lui(s3, hi(gv_region_view_matrix2));
    r.addiu(s3, s3, lo(gv_region_view_matrix2));
    r.la(s0, gv_effect_table);
    JAL(rg_load_rotation, r.move(a0, s3));
  BLOCK(0x8010C3B8, 2)
    JAL(rg_load_translation, r.move(a0, s3));
  BLOCK(0x8010C3C0, 2)
    r.move(s1, zero);
    r.li(s2, camera_bit::second_view);
  PASS_LOOP(pass_loop_b, ot_b)
  BLOCK(pass_exit, 7)
    r.restore(16, s0, s1, s2, s3, ra);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
