// The model primitive-list renderer (guest 0x80100CC0): a0 = poly_model, a1 = position
// buffer (one screen-position word per vertex), a2 = depth array (u16 per vertex), a3 = the
// ordering-table entry that ordering index 0 goes to (the table's last entry).
//
// For each of the model's groups (word +16, counted down as a 32-bit value; offsets at +20)
// the type t = (s16)(type - 8) picks one of eight record layouts through the handler table
// at 0x80100000 (t unsigned below 8, else the group is skipped). A handler walks the group's
// records (u16 count, 0 = none): the position words p_k = [a1 + o_k] of the record's vertex
// offsets face the viewer when func_8011CDA4(p0, p1, p2) >= 0, a quad also when its second
// half func_8011CDA4(p1, p3, p2) >= 0. A facing polygon gets its positions written into the
// packet of the buffer being built (record + packet bytes x (s16)gv_buffer), its ordering
// index q from the depths z_k = [a2 + o_k / 2] (triangle: func_8011CC64(z0, z1, z2); quad:
// (z0 + z1 + z2 + z3) >> 4), and is linked at a3 - 4q by func_8011C204.
//
// Frame: 80 bytes; a0..a3 stored in the caller's slots (sp+80..+92), s0..s7, fp, ra at
// sp+16..+52, the record's position words at sp+56..+68. s0 = positions, s1 = depths,
// s2 = table end, s3 = groups left, s4 = the next group offset, s5 = the record, s6 =
// records left, s7 = the model, fp = the packet.
#include "psx_routine.h"
#include "guest/region/render.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t walk_group = 0x80100D1C;
constexpr uint32_t walk_table = 0x80100D4C;
constexpr uint32_t next_group = 0x80100D64;
constexpr uint32_t walk_end = 0x80100D70;
constexpr int16_t p0 = 56, p1 = 60, p2 = 64, p3 = 68;

// One record layout: packet bytes, position-word offsets in the packet, vertex-offset
// offsets in the record, record stride.
struct Layout {
    int16_t packet;
    int16_t pos[4];
    int16_t vo[4];
    int16_t stride;
};
constexpr Layout tex_tri{32, {8, 16, 24, 0}, {64, 68, 72, 0}, 76};
constexpr Layout tex_quad{40, {8, 16, 24, 32}, {80, 84, 88, 92}, 96};
constexpr Layout shaded_tex_tri{40, {8, 20, 32, 0}, {80, 84, 88, 0}, 92};
constexpr Layout shaded_tex_quad{52, {8, 20, 32, 44}, {104, 108, 112, 116}, 120};
constexpr Layout flat_tri{20, {8, 12, 16, 0}, {40, 44, 48, 0}, 52};
constexpr Layout flat_quad{24, {8, 12, 16, 20}, {48, 52, 56, 60}, 64};
constexpr Layout shaded_tri{28, {8, 16, 24, 0}, {56, 60, 64, 0}, 68};
constexpr Layout shaded_quad{36, {8, 16, 24, 32}, {72, 76, 80, 84}, 88};

constexpr uint32_t tri_bytes = 204, quad_bytes = 284;
constexpr uint32_t h_tex_tri = 0x80100DA0;
constexpr uint32_t h_tex_quad = h_tex_tri + tri_bytes;
constexpr uint32_t h_shaded_tex_tri = h_tex_quad + quad_bytes;
constexpr uint32_t h_shaded_tex_quad = h_shaded_tex_tri + tri_bytes;
constexpr uint32_t h_flat_tri = h_shaded_tex_quad + quad_bytes;
constexpr uint32_t h_flat_quad = h_flat_tri + tri_bytes;
constexpr uint32_t h_shaded_tri = h_flat_quad + quad_bytes;
constexpr uint32_t h_shaded_quad = h_shaded_tri + tri_bytes;
static_assert(h_shaded_quad + quad_bytes <= rg_char_render);
static_assert(rg_prim_handlers[0] == h_tex_tri && rg_prim_handlers[1] == h_tex_quad &&
              rg_prim_handlers[2] == h_shaded_tex_tri && rg_prim_handlers[3] == h_shaded_tex_quad &&
              rg_prim_handlers[4] == h_flat_tri && rg_prim_handlers[5] == h_flat_quad &&
              rg_prim_handlers[6] == h_shaded_tri && rg_prim_handlers[7] == h_shaded_quad);
}  // namespace

// The packet of the buffer being built: fp := s5 + packet bytes x (s16)gv_buffer, with the
// three position words a0..a2 loaded from the frame.
#define PRIM_PACKET(L)                          \
    r.lh(v0, gp_rel(gv_buffer), gp);            \
    r.li(v1, (L).packet);                       \
    r.mult(v0, v1);                             \
    r.lw(a0, p0, sp);                           \
    r.lw(a1, p1, sp);                           \
    r.lw(a2, p2, sp);

// The three vertices' position words into the frame (a0..a2 hold them after it).
#define PRIM_POSITIONS3(L)                      \
    r.lw(v0, (L).vo[0], s5);                    \
    r.lw(v1, (L).vo[1], s5);                    \
    r.lw(a2, (L).vo[2], s5);                    \
    r.addu(v0, s0, v0);                         \
    r.addu(v1, s0, v1);                         \
    r.addu(a2, s0, a2);                         \
    r.lw(a0, 0, v0);                            \
    r.lw(a1, 0, v1);                            \
    r.lw(a2, 0, a2);                            \
    r.sw(a0, p0, sp);                           \
    r.sw(a1, p1, sp);

// The first three vertices' depth indices into a0..a2 (the third loaded by the caller).
#define PRIM_DEPTHS3(L)                         \
    r.lw(v0, (L).vo[0], s5);                    \
    r.lw(v1, (L).vo[1], s5);                    \
    r.lw(a2, (L).vo[2], s5);                    \
    r.srl(v0, v0, 1);                           \
    r.srl(v1, v1, 1);                           \
    r.srl(a2, a2, 1);                           \
    r.addu(v0, s1, v0);                         \
    r.addu(v1, s1, v1);                         \
    r.addu(a2, s1, a2);                         \
    r.lhu(a0, 0, v0);                           \
    r.lhu(a1, 0, v1);

// The record loop's end: the next record, or the next group.
#define PRIM_NEXT(H, L, at_skip)                               \
  BLOCK(at_skip, 4)                                            \
    r.addiu(s6, s6, -1);                                       \
    r.andi(s6, s6, 0xFFFF);                                    \
    BNE(s6, zero, (H) + 8, r.addiu(s5, s5, (L).stride));       \
  BLOCK((at_skip) + 16, 2)                                     \
    J(next_group, r.nop());

// A triangle layout's handler at H (51 instructions).
#define PRIM_TRIANGLES(H, L)                                   \
  BLOCK(H, 2)                                                  \
    BEQ(s6, zero, next_group, r.nop());                        \
  BLOCK((H) + 8, 13)                                           \
    PRIM_POSITIONS3(L)                                         \
    JAL(rg_winding, r.sw(a2, p2, sp));                 \
  BLOCK((H) + 60, 2)                                           \
    BLTZ(v0, (H) + 180, r.nop());                              \
  BLOCK((H) + 68, 24)                                          \
    PRIM_PACKET(L)                                             \
    r.mflo(v0);                                                \
    r.addu(fp, s5, v0);                                        \
    r.sw(a0, (L).pos[0], fp);                                  \
    r.sw(a1, (L).pos[1], fp);                                  \
    r.sw(a2, (L).pos[2], fp);                                  \
    PRIM_DEPTHS3(L)                                            \
    JAL(rg_average_z3, r.lhu(a2, 0, a2));                    \
  BLOCK((H) + 164, 4)                                          \
    r.sll(v0, v0, 2);                                          \
    r.subu(a0, s2, v0);                                        \
    JAL(rg_ot_link, r.move(a1, fp));                           \
  PRIM_NEXT(H, L, (H) + 180)

// A quad layout's handler at H (71 instructions).
#define PRIM_QUADS(H, L)                                       \
  BLOCK(H, 2)                                                  \
    BEQ(s6, zero, next_group, r.nop());                        \
  BLOCK((H) + 8, 18)                                           \
    r.lw(t0, (L).vo[3], s5);                                   \
    r.nop();                                                   \
    r.addu(t0, s0, t0);                                        \
    r.lw(t0, 0, t0);                                           \
    PRIM_POSITIONS3(L)                                         \
    r.sw(t0, p3, sp);                                          \
    JAL(rg_winding, r.sw(a2, p2, sp));                 \
  BLOCK((H) + 80, 2)                                           \
    BGEZ(v0, (H) + 112, r.nop());                              \
  BLOCK((H) + 88, 4)                      /* second half */    \
    r.lw(a0, p1, sp);                                          \
    r.lw(a1, p3, sp);                                          \
    JAL(rg_winding, r.lw(a2, p2, sp));                 \
  BLOCK((H) + 104, 2)                                          \
    BLTZ(v0, (H) + 260, r.nop());                              \
  BLOCK((H) + 112, 37)                                         \
    PRIM_PACKET(L)                                             \
    r.lw(a3, p3, sp);                                          \
    r.mflo(v0);                                                \
    r.addu(fp, s5, v0);                                        \
    r.sw(a0, (L).pos[0], fp);                                  \
    r.sw(a1, (L).pos[1], fp);                                  \
    r.sw(a2, (L).pos[2], fp);                                  \
    r.sw(a3, (L).pos[3], fp);                                  \
    r.lw(t0, (L).vo[3], s5);                                   \
    PRIM_DEPTHS3(L)                                            \
    r.lhu(a2, 0, a2);                                          \
    r.srl(t0, t0, 1);                                          \
    r.addu(t0, s1, t0);                                        \
    r.lhu(t0, 0, t0);                                          \
    r.addu(v0, a0, a1);                                        \
    r.addu(v0, v0, a2);                                        \
    r.addu(v0, v0, t0);                                        \
    r.srl(v0, v0, 4);                                          \
    r.sll(v0, v0, 2);                                          \
    r.subu(a0, s2, v0);                                        \
    JAL(rg_ot_link, r.move(a1, fp));                           \
  PRIM_NEXT(H, L, (H) + 260)

PSX_ROUTINE(80100CC0)
  BLOCK(0x80100CC0, 23)
    r.addiu(sp, sp, -80);
    r.sw(a0, 80, sp);
    r.sw(a1, 84, sp);
    r.sw(a2, 88, sp);
    r.sw(a3, 92, sp);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.move(s7, a0);
    r.move(s0, a1);
    r.move(s1, a2);
    r.move(s2, a3);
    r.lw(s3, poly_model::group_count, a0);
    r.nop();
    BEQ(s3, zero, walk_end, r.addiu(s4, a0, poly_model::groups));
  // ---- the next group: its layout handler, or none ----
  BLOCK(walk_group, 12)
    r.lw(v0, 0, s4);
    r.nop();
    r.addu(v0, s7, v0);
    r.lhu(s6, poly_group::count, v0);
    r.lhu(v1, poly_group::type, v0);
    r.addiu(s5, v0, poly_group::records);
    r.addiu(v1, v1, -static_cast<int16_t>(poly_type_first));
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sltiu(v0, v1, poly_layout_count);
    BEQ(v0, zero, next_group, r.sll(v1, v1, 2));
  BLOCK(walk_table, 6)
    r.lui(at, hi(rg_prim_types));
    r.addu(at, at, v1);
    r.lw(v0, lo(rg_prim_types), at);
    r.nop();
    JR_TABLE(v0, r.nop(), h_tex_tri, h_tex_quad, h_shaded_tex_tri, h_shaded_tex_quad, h_flat_tri, h_flat_quad,
             h_shaded_tri, h_shaded_quad);
  BLOCK(next_group, 3)
    r.addiu(s3, s3, -1);
    BNE(s3, zero, walk_group, r.addiu(s4, s4, 4));
  BLOCK(walk_end, 12)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 80));
  // ---- the eight layout handlers, in the program's order ----
  PRIM_TRIANGLES(h_tex_tri, tex_tri)
  PRIM_QUADS(h_tex_quad, tex_quad)
  PRIM_TRIANGLES(h_shaded_tex_tri, shaded_tex_tri)
  PRIM_QUADS(h_shaded_tex_quad, shaded_tex_quad)
  PRIM_TRIANGLES(h_flat_tri, flat_tri)
  PRIM_QUADS(h_flat_quad, flat_quad)
  PRIM_TRIANGLES(h_shaded_tri, shaded_tri)
  PRIM_QUADS(h_shaded_quad, shaded_quad)
PSX_END
