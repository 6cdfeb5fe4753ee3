// The model steps that the object drawers and the scene pass share: the GTE set-up for a
// view, the flat step (every depth index 0, the model linked into one entry) and the sorted
// step (depth index SZ3 + offset, out of 0..4091 on either side 0), each followed by the
// primitive-list renderer. Each is written once and placed at a given guest address.
#pragma once

#include <algorithm>

#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/render.h"

namespace region_render {
using namespace psx;
using namespace region;

constexpr uint32_t rtps = 0x00180001;   // RTPS, sf = 1
constexpr uint16_t depth_page = hi(depth_array);
constexpr int16_t depth_limit = 4092;
constexpr uint16_t far_depth_hi = 0x0FFC;   // 4092 << 16: its low half, 0, is what is stored
constexpr int16_t view_distance = 2048, centre_x = 160, centre_y = 112;
constexpr int16_t depth_base = 2048;   // the screen depth of depth index 0

// The vertex count just loaded into `reg` stays within the stored-vertex limit: the position
// buffers and the depth array hold 512 vertices, so a larger model stores no more than that.
PSX_INLINE void cap_vertex_count(Cpu& r, Reg reg) {
    r.set(reg, std::min<uint32_t>(r.get(reg), stored_vertex_limit));
}

}  // namespace region_render

// The 32 bytes of a matrix_rec at SRC + OFF into the frame at sp + DST (16 instructions).
#define COPY_MATRIX(DST, SRC, OFF)                       \
    _Pragma("GCC unroll 64")                             \
    for (int16_t w = 0; w < 32; w += 8) {                \
        r.lw(v0, (OFF) + w, SRC);                        \
        r.lw(v1, (OFF) + w + 4, SRC);                    \
        r.sw(v0, (DST) + w, sp);                         \
        r.sw(v1, (DST) + w + 4, sp);                     \
    }

// GTE set-up for the view in register V at guest address S: projection distance 2048, screen
// centre (160, 112), rotation and translation of V. Nine instructions in four blocks.
#define MODEL_VIEW_SETUP(S, V)                                        \
  BLOCK(S, 2)                                                         \
    JAL(rg_set_projection, r.li(a0, region_render::view_distance)); \
  BLOCK((S) + 8, 3)                                                   \
    r.li(a0, region_render::centre_x);                                \
    JAL(rg_set_screen_offset, r.li(a1, region_render::centre_y));        \
  BLOCK((S) + 20, 2)                                                  \
    JAL(rg_load_rotation, r.move(a0, V));                          \
  BLOCK((S) + 28, 2)                                                  \
    JAL(rg_load_translation, r.move(a0, V));

// Flat step at S: model M, view V (registers kept across the calls), position buffer at
// sp + BUF; `table` (the call's delay slot) puts the entry into a3. 30 instructions; the
// renderer returns to S + 120.
#define FLAT_STEP(S, M, V, table, BUF)                                \
  MODEL_VIEW_SETUP(S, V)                                              \
  BLOCK((S) + 36, 6)                                                  \
    r.lhu(v1, poly_model::vertex_count, M);                           \
    region_render::cap_vertex_count(r, v1);                           \
    r.lw(v0, poly_model::vertices, M);                                \
    r.addiu(a1, sp, BUF);                                             \
    r.lui(a0, region_render::depth_page);                             \
    BEQ(v1, zero, (S) + 100, r.addu(v0, M, v0));                      \
  BLOCK((S) + 60, 10)                                                 \
    r.lwc2(gte_vxy0, 0, v0);                                          \
    r.lwc2(gte_vz0, 4, v0);                                           \
    r.addiu(v1, v1, -1);                                              \
    r.cop2(region_render::rtps);                                      \
    r.addiu(v0, v0, 8);                                               \
    r.swc2(gte_sxy2, 0, a1);                                          \
    r.sh(zero, 0, a0);                                                \
    r.addiu(a1, a1, 4);                                               \
    BNE(v1, zero, (S) + 60, r.addiu(a0, a0, 2));                      \
  BLOCK((S) + 100, 5)                                                 \
    r.move(a0, M);                                                    \
    r.addiu(a1, sp, BUF);                                             \
    r.lui(a2, region_render::depth_page);                             \
    JAL(rg_prim_render, table);

// The sorted step's vertices at B: model M, depth offset in register OFF, position buffer at
// sp + BUF; `table` puts the table into a3 (kept through the loop). Vertex i + 1 is loaded
// and projected while vertex i's results are stored; a model without vertices branches to
// ZERO. 30 instructions; the loop's end runs on at B + 120.
#define SORTED_VERTICES(B, M, OFF, table, BUF, ZERO)                  \
  BLOCK(B, 11)                                                        \
    r.lhu(v1, poly_model::vertex_count, M);                           \
    region_render::cap_vertex_count(r, v1);                           \
    r.lw(v0, poly_model::vertices, M);                                \
    r.addiu(a1, sp, BUF);                                             \
    r.lui(a0, region_render::depth_page);                             \
    table;                                                            \
    r.addu(v0, M, v0);                                                \
    r.lwc2(gte_vxy0, 0, v0);                                          \
    r.lwc2(gte_vz0, 4, v0);                                           \
    r.cop2(region_render::rtps);                                      \
    BEQ(v1, zero, ZERO, r.addiu(v0, v0, 8));                          \
  BLOCK((B) + 44, 10)                                                 \
    r.lwc2(gte_vxy0, 0, v0);                                          \
    r.lwc2(gte_vz0, 4, v0);                                           \
    r.swc2(gte_sxy2, 0, a1);                                          \
    r.mfc2(t0, gte_sz3);                                              \
    r.addiu(v1, v1, -1);                                              \
    r.andi(v1, v1, 0xFFFF);                                           \
    r.addu(t0, t0, OFF);                                              \
    r.sltiu(t1, t0, region_render::depth_limit);                      \
    BNE(t1, zero, (B) + 96, r.nop());                                 \
  BLOCK((B) + 84, 2)                      /* out of range: 0 */       \
    BLTZ(t0, (B) + 96, r.move(t0, zero));                             \
  BLOCK((B) + 92, 1)                                                  \
    r.lui(t0, region_render::far_depth_hi);                           \
  BLOCK((B) + 96, 6)                                                  \
    r.sh(t0, 0, a0);                                                  \
    r.addiu(a0, a0, 2);                                               \
    r.addiu(a1, a1, 4);                                               \
    r.cop2(region_render::rtps);                                      \
    BNE(v1, zero, (B) + 44, r.addiu(v0, v0, 8));

// The renderer's call after a sorted step at C: model M, position buffer at sp + BUF, the
// table end a3 + 4092. 5 instructions.
#define SORTED_CALL(C, M, BUF)                                        \
  BLOCK(C, 5)                                                         \
    r.move(a0, M);                                                    \
    r.addiu(a1, sp, BUF);                                             \
    r.lui(a2, region_render::depth_page);                             \
    JAL(rg_prim_render, r.addiu(a3, a3, 4092));

// Sorted step at S: the GTE set-up for V, the vertices and the call (44 instructions); the
// renderer returns to S + 176.
#define SORTED_STEP(S, M, V, OFF, table, BUF)                         \
  MODEL_VIEW_SETUP(S, V)                                              \
  SORTED_VERTICES((S) + 36, M, OFF, table, BUF, (S) + 156)            \
  SORTED_CALL((S) + 156, M, BUF)
