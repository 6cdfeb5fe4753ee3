// The character model renderer (guest 0x80101620): a0 = region_player_rec, a1 = model copy
// (s16, 0 or 1), a2 = view matrix_rec, a3 = a 1024-entry 3D table (entry 0), sp+16 = pass
// (s16), sp+20 = alternate-vertex flag (low 16 bits).
//
// Model: the flag is cleared when anim_mark (+956) is 0; alt = block + [block + 4(n - 1)] +
// 4 in gv_model_block for n = anim_mark. For part i of the part_list (data[2]: s16 count,
// 10-byte entries whose s16 +0 is the part's vertex count N), the view combined with xform[i]
// (rotation product; translation rotated at full precision plus the view's) is loaded, and
// the part's N vertices (from the model's array, or from alt for part 2 with the flag set;
// the array advances by 8N either way) are projected with RTPS into the position buffer at
// sp+16 and the depth array, depth index SZ3 - 2048 (0 outside 0..4091 on either side).
// Then func_80100CC0(data[copy], sp+16, 0x1F800000, a3 + 4092). At most 512 vertices are
// stored over all parts, and a part with a negative count projects none.
//
// Pulse sprite (mode < 20, and frame (+808) != 0 or hud_vals[0] < 0x1800): level =
// (sine[(cycle_phase >> 2) & 1023] >> 4) + 64 as grey; the point of xform[13]'s translation
// (low halves) projected with the view gives (sx, sy) and q = SZ3 >> 2; half-size s = 0x7000
// / max(q, 512); quad quads_b + 80 x buffer + 40 x pass gets 0x2E000000 | grey and the corners
// (sx -+ s, sy -+ s); the entry a3 + 4092 - 4e, e = (s16)(q - 528) within 0..1023, takes
// the draw mode modes_b + 24 x buffer + 12 x pass, then the quad.
//
// Floor patches (anchor k = 0 and 1, only 1 for mode >= 20): with the anchor (x, z) at
// +788 + 8k and the reference point (rx, rz) at hit_point, x' = x - 96 - ((x - rx) >> 1),
// z' = z - 112 - ((z - rz) >> 1); the points P1 = (x, 0, z), P2 = (x', 0, z'), P3 = P2 +
// (192, 0, 0), P4 = P2 + (0, 0, 224), P5 = P2 + (192, 0, 224) are projected; quad A (P2,
// P1, P3, P5) and quad B (P2, P1, P4, P5) of quads_a + 320 x buffer + 160 x pass + 80k go,
// after the draw mode modes_a + 48 x buffer + 12 (2 pass + k), into the entry a3 + 4092 - 4e,
// e = (SZ3 of P1 - 2000) >> 2 within 0..1023.
//
// Frame: 2200 bytes; the position buffer at sp+16, the combined matrix at sp+2064, the
// projected point's outputs at sp+2096/+2100, the vector to project at sp+2104, alt at
// sp+2112, the position and depth cursors at sp+2116/+2120, the part count at sp+2124,
// s0..s7, fp, ra at sp+2128..+2164, the floor points' screen words at sp+2168..+2184, the
// projection's scratch word at sp+2196. s0 = player, s1 = view, s2 = table, s3 = pass, s4 =
// flag, s5 = model (then x'), s6 = part entry (then k), s7 = part i (then the entry, z'),
// fp = vertex array (then grey, e).
#include <algorithm>

#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "model_steps.h"

using namespace psx;
using namespace region;
using namespace region_render;
namespace pr = region_player_rec;

namespace {
constexpr int16_t frame = 2200, buffer = 16, combined = 2064, point_xy = 2096, point_aux = 2100,
                  point = 2104, alt_word = 2112, pos_cursor = 2116, depth_cursor = 2120,
                  part_count = 2124, saves = 2128, floor_xy = 2168, scratch = 2196;
constexpr int16_t arg_pass = frame + 16, arg_flag = frame + 20;
constexpr int16_t part_entry = 10, alt_part = 2;
constexpr int16_t matrix_size = 32, translation = 20;
constexpr int16_t effects_mode_limit = 20;
constexpr int32_t pulse_hud_limit = 0x1800;
constexpr int16_t pulse_level_base = 64;
constexpr int16_t pulse_size_floor = 512, pulse_depth_base = 528, order_limit = 1024;
constexpr uint32_t pulse_size_scale = 0x7000;
constexpr uint16_t pulse_code_hi = 0x2E00;
constexpr int16_t floor_depth_base = 500;       // (SZ3 - 2000) >> 2 = (SZ3 >> 2) - 500
constexpr int16_t floor_dx = 96, floor_dz = 112, floor_w = 192, floor_h = 224;
constexpr int16_t quad_set = 320, quad_pass = 160, quad_anchor = 80, quad_size = 40;
constexpr int16_t mode_set = 48, mode_size = 12;
constexpr int16_t pulse_set = 80, pulse_mode_set = 24;
}  // namespace

// The stored vertices stay within the position buffer: the part's count (v1) is at least 0
// and at most the room the cursor (a1) leaves of the buffer at sp+16.
PSX_INLINE void cap_part_count(Cpu& r) {
    const int32_t n = static_cast<int32_t>(r.get(v1));
    const int32_t stored = static_cast<int32_t>((r.get(a1) - (r.get(sp) + buffer)) / 4);
    const int32_t room = std::max<int32_t>(0, static_cast<int32_t>(stored_vertex_limit) - stored);
    r.set(v1, static_cast<uint32_t>(std::clamp(n, 0, room)));
}

// The vector (rx, 0, rz) given as registers into the frame, then projected: its screen
// word into sp + out.
#define FLOOR_POINT(B, X, Z, out)                              \
  BLOCK(B, 8)                                                  \
    r.sh(X, point + 0, sp);                                    \
    r.sh(zero, point + 2, sp);                                 \
    r.sh(Z, point + 4, sp);                                    \
    r.addiu(a0, sp, point);                                    \
    r.addiu(a1, sp, out);                                      \
    r.addiu(a2, sp, scratch);                                  \
    JAL(rg_project_point, r.addiu(a3, sp, scratch));

// The ordering index in v0 within 0..1023, then the entry s2 + 4092 - 4 x index into REG.
#define ORDER_ENTRY(B, REG)                                    \
    BGEZ(v0, (B) + 12, r.nop());                               \
  BLOCK((B) + 8, 1)                                            \
    r.move(v0, zero);                                          \
  BLOCK((B) + 12, 3)                                           \
    r.slti(at, v0, order_limit);                               \
    BNE(at, zero, (B) + 28, r.nop());                          \
  BLOCK((B) + 24, 1)                                           \
    r.li(v0, order_limit - 1);                                 \
  BLOCK((B) + 28, 3)                                           \
    r.sll(v0, v0, 2);                                          \
    r.subu(v0, s2, v0);                                        \
    r.addiu(REG, v0, 4092);

PSX_ROUTINE(80101620)
  BLOCK(0x80101620, 21)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s0, a0);
    r.move(s1, a2);
    r.move(s2, a3);
    r.lh(s3, arg_pass, sp);
    r.lhu(s4, arg_flag, sp);
    r.lh(v0, pr::anim_mark, s0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    BNE(v0, zero, 0x80101678, r.sll(a1, a1, 2));
  BLOCK(0x80101674, 1)                                // no alternate set: the flag is ignored
    r.move(s4, zero);
  BLOCK(0x80101678, 16)                               // alt, the model, the parts
    r.lw(v1, gp_rel(gv_model_block), gp);
    r.sll(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.lw(v0, -4, v0);
    r.addu(a1, s0, a1);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 4);
    r.sw(v0, alt_word, sp);
    r.lw(s5, pr::data, a1);
    r.lw(v0, pr::data + 8, s0);
    r.nop();
    r.lh(v1, 0, v0);
    r.addiu(s6, v0, 2);
    r.sw(v1, part_count, sp);
    JAL(rg_set_projection, r.li(a0, view_distance));
  BLOCK(0x801016B8, 3)
    r.li(a0, centre_x);
    JAL(rg_set_screen_offset, r.li(a1, centre_y));
  BLOCK(0x801016C4, 10)
    r.lw(v0, poly_model::vertices, s5);
    r.addiu(v1, sp, buffer);
    r.sw(v1, pos_cursor, sp);
    r.lui(v1, depth_page);
    r.sw(v1, depth_cursor, sp);
    r.lw(v1, part_count, sp);
    r.addu(fp, s5, v0);
    r.move(s7, zero);
    BLEZ(v1, 0x80101850, r.nop());
  // ---- part i: the view combined with its matrix ----
  BLOCK(0x801016EC, 21)
    COPY_MATRIX(combined, s1, 0)
    r.sll(v0, s7, 5);
    r.addu(v0, s0, v0);
    r.addiu(a1, v0, pr::xform);
    JAL(rg_matrix_product, r.addiu(a0, sp, combined));
  BLOCK(0x80101740, 6)
    r.sll(v0, s7, 5);
    r.addu(v0, s0, v0);
    r.addiu(a1, v0, pr::xform + translation);
    r.move(a0, s1);
    JAL(rg_rotate_v32_full, r.addiu(a2, sp, combined + translation));
  BLOCK(0x80101758, 17)                               // plus the view's translation
    r.lw(v0, combined + 20, sp);
    r.lw(v1, 20, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, combined + 20, sp);
    r.lw(v0, combined + 24, sp);
    r.lw(v1, 24, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, combined + 24, sp);
    r.lw(v0, combined + 28, sp);
    r.lw(v1, 28, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, combined + 28, sp);
    JAL(rg_load_rotation, r.addiu(a0, sp, combined));
  BLOCK(0x8010179C, 2)
    JAL(rg_load_translation, r.addiu(a0, sp, combined));
  BLOCK(0x801017A4, 4)                                // its vertices: the model's, or alt for part 2
    r.lh(v1, 0, s6);
    r.li(v0, alt_part);
    BNE(s7, v0, 0x801017C4, r.move(t2, fp));
  BLOCK(0x801017B4, 2)
    BEQ(s4, zero, 0x801017C4, r.nop());
  BLOCK(0x801017BC, 2)
    r.lw(t2, alt_word, sp);
    r.nop();
  BLOCK(0x801017C4, 10)
    r.sll(v0, v1, 3);
    r.addu(fp, fp, v0);
    r.lw(a1, pos_cursor, sp);
    cap_part_count(r);
    r.lw(a0, depth_cursor, sp);
    r.lwc2(gte_vxy0, 0, t2);
    r.lwc2(gte_vz0, 4, t2);
    r.nop();
    r.cop2(rtps);
    BEQ(v1, zero, 0x80101834, r.addiu(t2, t2, 8));
  // ---- vertex i + 1 projected while vertex i's results are stored ----
  BLOCK(0x801017EC, 9)
    r.lwc2(gte_vxy0, 0, t2);
    r.lwc2(gte_vz0, 4, t2);
    r.swc2(gte_sxy2, 0, a1);
    r.mfc2(t0, gte_sz3);
    r.addiu(v1, v1, -1);
    r.addiu(t0, t0, -depth_base);
    r.sltiu(t1, t0, depth_limit);
    BNE(t1, zero, 0x8010181C, r.nop());
  BLOCK(0x80101810, 2)                                // out of range: 0
    BLTZ(t0, 0x8010181C, r.move(t0, zero));
  BLOCK(0x80101818, 1)
    r.lui(t0, far_depth_hi);
  BLOCK(0x8010181C, 6)
    r.sh(t0, 0, a0);
    r.addiu(a0, a0, 2);
    r.addiu(a1, a1, 4);
    r.cop2(rtps);
    BNE(v1, zero, 0x801017EC, r.addiu(t2, t2, 8));
  BLOCK(0x80101834, 7)                                // the next part
    r.sw(a1, pos_cursor, sp);
    r.sw(a0, depth_cursor, sp);
    r.lw(v0, part_count, sp);
    r.addiu(s7, s7, 1);
    r.slt(v0, s7, v0);
    BNE(v0, zero, 0x801016EC, r.addiu(s6, s6, part_entry));
  BLOCK(0x80101850, 5)                                // the model drawn
    r.move(a0, s5);
    r.addiu(a1, sp, buffer);
    r.lui(a2, depth_page);
    JAL(rg_prim_render, r.addiu(a3, s2, 4092));
  // ---- the pulse sprite ----
  BLOCK(0x80101864, 5)
    r.lh(v0, pr::mode, s0);
    r.nop();
    r.slti(v0, v0, effects_mode_limit);
    BEQ(v0, zero, 0x80101A40, r.nop());
  BLOCK(0x80101878, 4)
    r.lh(v0, pr::frame, s0);
    r.nop();
    BNE(v0, zero, 0x8010189C, r.nop());
  BLOCK(0x80101888, 5)
    r.lw(v0, pr::hud_vals, s0);
    r.nop();
    r.slti(v0, v0, pulse_hud_limit);
    BEQ(v0, zero, 0x80101A40, r.nop());
  BLOCK(0x8010189C, 17)                                  // grey from the sine of the phase
    r.lhu(v0, pr::cycle_phase, s0);
    r.nop();
    r.srl(v0, v0, 2);
    r.andi(v0, v0, 1023);
    r.sll(v0, v0, 1);
    r.lui(at, hi(gv_sine_table));
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_sine_table), at);
    r.nop();
    r.sra(v0, v0, 4);
    r.addiu(v0, v0, pulse_level_base);
    r.sll(v1, v0, 8);
    r.or_(v1, v1, v0);
    r.sll(v0, v0, 16);
    r.or_(fp, v1, v0);
    JAL(rg_load_rotation, r.move(a0, s1));
  BLOCK(0x801018E0, 2)
    JAL(rg_load_translation, r.move(a0, s1));
  BLOCK(0x801018E8, 11)                                // the centre: xform[13]'s translation
    r.lh(v0, render_player::pulse_centre + 0, s0);
    r.lh(v1, render_player::pulse_centre + 4, s0);
    r.lh(a0, render_player::pulse_centre + 8, s0);
    r.sh(v0, point + 0, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, sp, point_xy);
    r.addiu(a2, sp, point_aux);
    JAL(rg_project_point, r.addiu(a3, sp, point_aux));
  BLOCK(0x80101914, 6)                                  // q, and the divisor max(q, 512)
    r.sll(v0, v0, 16);
    r.sra(s7, v0, 16);
    r.slti(v0, s7, pulse_size_floor);
    r.move(v1, s7);
    BEQ(v0, zero, 0x80101930, r.nop());
  BLOCK(0x8010192C, 1)
    r.li(v1, pulse_size_floor);
  BLOCK(0x80101930, 3)
    r.li(v0, pulse_size_scale);
    DIV_CHECKED(0x80101934, v0, v1)
  BLOCK(0x80101958, 34)                             // the quad of this buffer and pass
    r.mflo(t3);
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.li(v1, pulse_set);
    r.mult(v0, v1);
    r.mflo(v0);
    r.li(v1, quad_size);
    r.mult(s3, v1);
    r.addu(v0, s0, v0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.addiu(s6, v0, pr::quads_b);
    r.lui(v0, pulse_code_hi);
    r.or_(v0, fp, v0);
    r.sw(v0, 4, s6);
    r.lh(t0, point_xy + 0, sp);
    r.lh(t1, point_xy + 2, sp);
    r.nop();
    r.subu(v0, t0, t3);
    r.addu(v1, t0, t3);
    r.subu(a0, t1, t3);
    r.addu(a1, t1, t3);
    r.sh(v0, 8, s6);
    r.sh(a0, 10, s6);
    r.sh(v1, 16, s6);
    r.sh(a0, 18, s6);
    r.sh(v0, 24, s6);
    r.sh(a1, 26, s6);
    r.sh(v1, 32, s6);
    r.sh(a1, 34, s6);
    r.addiu(v0, s7, -pulse_depth_base);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    ORDER_ENTRY(0x801019D8, s7)
  BLOCK(0x80101A00, 13)                                 // the draw mode, then the quad
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.li(v1, pulse_mode_set);
    r.mult(v0, v1);
    r.mflo(v0);
    r.li(v1, mode_size);
    r.mult(s3, v1);
    r.addu(v0, s0, v0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.addiu(a1, v0, pr::modes_b);
    r.move(a0, s7);
    JAL(rg_ot_link, r.nop());
  BLOCK(0x80101A34, 3)
    r.move(a0, s7);
    JAL(rg_ot_link, r.move(a1, s6));
  // ---- the floor patches ----
  BLOCK(0x80101A40, 2)
    JAL(rg_load_rotation, r.move(a0, s1));
  BLOCK(0x80101A48, 2)
    JAL(rg_load_translation, r.move(a0, s1));
  BLOCK(0x80101A50, 5)
    r.lh(v0, pr::mode, s0);
    r.nop();
    r.slti(v0, v0, effects_mode_limit);
    BNE(v0, zero, 0x80101A68, r.move(s6, zero));
  BLOCK(0x80101A64, 1)
    r.li(s6, 1);
  BLOCK(0x80101A68, 18)                                 // anchor k: x', z', then P1
    r.sll(v0, s6, 3);
    r.addu(v0, s0, v0);
    r.lh(t0, render_player::floor_anchors + 0, v0);
    r.lh(t1, render_player::floor_anchors + 4, v0);
    r.lh(v0, pr::hit_point + 0, s0);
    r.lh(v1, pr::hit_point + 4, s0);
    r.subu(v0, t0, v0);
    r.sra(v0, v0, 1);
    r.subu(s5, t0, v0);
    r.addiu(s5, s5, -floor_dx);
    r.sll(s5, s5, 16);
    r.sra(s5, s5, 16);
    r.subu(v1, t1, v1);
    r.sra(v1, v1, 1);
    r.subu(s7, t1, v1);
    r.addiu(s7, s7, -floor_dz);
    r.sll(s7, s7, 16);
    r.sra(s7, s7, 16);
  FLOOR_POINT(0x80101AB0, t0, t1, floor_xy + 0)
  BLOCK(0x80101AD0, 1)
    r.addiu(fp, v0, -floor_depth_base);
  FLOOR_POINT(0x80101AD4, s5, s7, floor_xy + 4)
  BLOCK(0x80101AF4, 1)
    r.addiu(v0, s5, floor_w);
  FLOOR_POINT(0x80101AF8, v0, s7, floor_xy + 8)
  BLOCK(0x80101B18, 1)
    r.addiu(v1, s7, floor_h);
  FLOOR_POINT(0x80101B1C, s5, v1, floor_xy + 12)
  BLOCK(0x80101B3C, 2)
    r.addiu(v0, s5, floor_w);
    r.addiu(v1, s7, floor_h);
  FLOOR_POINT(0x80101B44, v0, v1, floor_xy + 16)
  BLOCK(0x80101B64, 31)                                   // quads A and B of this anchor
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.li(v1, quad_set);
    r.mult(v0, v1);
    r.mflo(v0);
    r.li(v1, quad_pass);
    r.mult(s3, v1);
    r.addu(v0, s0, v0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.li(v1, quad_anchor);
    r.mult(s6, v1);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.addiu(s5, v0, pr::quads_a);
    r.lw(v0, floor_xy + 4, sp);
    r.lw(v1, floor_xy + 0, sp);
    r.lw(a0, floor_xy + 8, sp);
    r.lw(a1, floor_xy + 16, sp);
    r.lw(a2, floor_xy + 12, sp);
    r.sw(v0, 8, s5);
    r.sw(v1, 16, s5);
    r.sw(a0, 24, s5);
    r.sw(a1, 32, s5);
    r.sw(v0, quad_size + 8, s5);
    r.sw(v1, quad_size + 16, s5);
    r.sw(a2, quad_size + 24, s5);
    r.sw(a1, quad_size + 32, s5);
    r.sll(v0, fp, 16);
    r.sra(v0, v0, 16);
    ORDER_ENTRY(0x80101BD8, s7)
  BLOCK(0x80101C00, 15)                                 // the draw mode, then A, then B
    r.lh(v0, gp_rel(gv_buffer), gp);
    r.li(v1, mode_set);
    r.mult(v0, v1);
    r.mflo(v0);
    r.sll(v1, s3, 1);
    r.addu(v1, v1, s6);
    r.li(a0, mode_size);
    r.mult(v1, a0);
    r.addu(v0, s0, v0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.addiu(a1, v0, pr::modes_a);
    r.move(a0, s7);
    JAL(rg_ot_link, r.nop());
  BLOCK(0x80101C3C, 3)
    r.move(a0, s7);
    JAL(rg_ot_link, r.move(a1, s5));
  BLOCK(0x80101C48, 3)
    r.move(a0, s7);
    JAL(rg_ot_link, r.addiu(a1, s5, quad_size));
  BLOCK(0x80101C54, 4)
    r.addiu(s6, s6, 1);
    r.slti(v0, s6, 2);
    BNE(v0, zero, 0x80101A68, r.nop());
  BLOCK(0x80101C64, 12)
    r.restore(saves, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
