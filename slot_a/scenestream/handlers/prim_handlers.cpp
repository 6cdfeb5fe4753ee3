// Stream command handlers that queue GPU primitives at ordering-table entry 4095 of the
// current buffer (the entry drawn first) or set the scene colour (a0 = the command record,
// not read; a1 = its payload; no result):
//
//   0x8013818C  frame-select copy. Payload: rectangle x, y, w, h (s16, s16, u16, u16) and
//               u16 n at +8. A local copy of the rectangle gets x += n * w (16-bit sum);
//               res_init_vram_copy_prim(P, &local, x, y) builds a 24-byte copy of that
//               rectangle onto the payload's (x, y); P is linked at entry 4095 (buf_index read
//               after the call) and the cursor advances by 24.
//               Frame 40: local rectangle at sp+16, s0 (P) at sp+24, s1 (&gv_main) at sp+28,
//               ra at sp+32. The call returns to 0x80138204.
//   0x801382FC  scene colour: the four payload bytes go to gv_render_cfg +0x20..+0x23, then
//               res_set_scene_color(r, g, b) with the three bytes read back from there.
//               Frame 24, ra at sp+16. The call returns to 0x80138334.
//   0x80138730  staged copy pair (payload: see stage_pair_payload). The copy chain restarts
//               at entry 4095 of the current buffer when gv_ss_copy_chain_frame differs from
//               main_rec.frame_count. When S.w (s16 at +28) is not 0, S is copied to
//               (880, 64); then A and B, taken relative to S and re-based at (880, 64), are
//               copied from there to their destinations. Each copy is linked at the word
//               gv_ss_copy_chain_tail names, and becomes the new tail, so the copies of a
//               frame run in the order they were built. The cursor advances by 72 (48 without
//               the staging copy).
//               Frame 40: local rectangle at sp+16, s0 (payload) at sp+24, s1 (P) at sp+28,
//               s2 (&gv_main) at sp+32, ra at sp+36. The calls return to 0x801387B4 (staging),
//               0x80138828 (A) and 0x80138898 (B).
//   0x80138AC8  drawing-state primitive: shared/flag_prim.h (the intermission overlay carries
//               the same code at 0x80137CD4).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"
#include "shared/flag_prim.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t cfg_color = gv_render_cfg + render_cfg_rec::color;   // 0x800EBFC0: r, g, b, x
constexpr int16_t to_ot_last = ss_main_to_ot_last;
static_assert(hi(gv_ss_copy_chain_frame) == hi(gv_ss_copy_chain_tail));
constexpr int16_t rect_w = 4, rect_h = 6;            // rectangle fields
constexpr int16_t frame_n = 8;                       // frame-select payload: n

struct SceneFlagPrim {
    static constexpr uint32_t code = 0x80138AC8;
};
}  // namespace

// ---- frame-select copy ----
PSX_ROUTINE(8013818C, 80138204)
  BLOCK(0x8013818C, 30)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(gv_main));
    r.addiu(s1, s1, lo(gv_main));
    r.sw(s0, 24, sp);
    r.sw(ra, 32, sp);
    r.lwl(v0, 3, a1);                                 // the rectangle, unaligned: x, y
    r.lwr(v0, 0, a1);
    r.nop();
    r.swl(v0, 19, sp);
    r.swr(v0, 16, sp);
    r.lwl(v1, 7, a1);                                 // w, h
    r.lwr(v1, 4, a1);
    r.nop();
    r.swl(v1, 23, sp);
    r.swr(v1, 20, sp);
    r.lhu(v0, frame_n, a1);                           // n
    r.lhu(v1, 16 + rect_w, sp);                       // w
    r.nop();
    r.mult(v0, v1);
    r.lw(s0, main_rec::packet_ptr, s1);               // P
    r.lhu(v0, 16, sp);                                // x
    r.lh(a2, 0, a1);                                  // destination: the payload's x, y
    r.lh(a3, 2, a1);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.sh(v0, 16, sp);                                 // x + n * w
    r.move(a0, s0);
    JAL(res_init_vram_copy_prim, r.addiu(a1, sp, 16));
  BLOCK(0x80138204, 20)
    r.lw(v1, main_rec::buf_index, s1);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s1);
    r.addiu(v0, v0, to_ot_last);                      // entry 4095
    OT_LINK(s0, v0, v1, a0);
    r.addiu(s0, s0, ss_copy_prim_size);
    r.sw(s0, main_rec::packet_ptr, s1);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- scene colour ----
PSX_ROUTINE(801382FC, 80138334)
  BLOCK(0x801382FC, 14)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lwl(v0, 3, a1);                                 // the four payload bytes, unaligned
    r.lwr(v0, 0, a1);
    r.lui(at, hi(cfg_color));
    r.sw(v0, lo(cfg_color), at);
    r.lui(a0, hi(cfg_color));
    r.lbu(a0, lo(cfg_color), a0);                     // r, g, b read back
    r.lui(a1, hi(cfg_color + 1));
    r.lbu(a1, lo(cfg_color + 1), a1);
    r.lui(a2, hi(cfg_color + 2));
    r.lbu(a2, lo(cfg_color + 2), a2);
    JAL(res_set_scene_color, r.nop());
  BLOCK(0x80138334, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- staged copy pair ----
// 10 instructions: the x and y of the rectangle at RECT in the record (s0), moved as S was
// moved to the stage: x - (S.x - 880), y - (S.y - 64), to sp+16 and sp+18.
#define SS_STAGED_XY(RECT)                                                  \
    r.lhu(v0, stage_pair_payload::s, s0);                                   \
    r.lhu(v1, (RECT), s0);                                                  \
    r.addiu(v0, v0, -static_cast<int16_t>(ss_stage_x));                     \
    r.subu(v1, v1, v0);                                                     \
    r.sh(v1, 16, sp);                                                       \
    r.lhu(v0, stage_pair_payload::s + 2, s0);                               \
    r.lhu(v1, (RECT) + 2, s0);                                              \
    r.addiu(v0, v0, -static_cast<int16_t>(ss_stage_y));                     \
    r.subu(v1, v1, v0);                                                     \
    r.sh(v1, 18, sp)

// The link of each copy: P (s1) at the word the tail names; the tail becomes P; P += 24.
#define SS_LINK_AT_TAIL()                                                   \
    r.lui(v1, hi(gv_ss_copy_chain_tail));                                   \
    r.lw(v1, lo(gv_ss_copy_chain_tail), v1);                                \
    OT_LINK(s1, v1, a0, v0);                                                \
    r.lui(at, hi(gv_ss_copy_chain_tail));                                   \
    r.sw(s1, lo(gv_ss_copy_chain_tail), at);                                \
    r.addiu(s1, s1, ss_copy_prim_size)

PSX_ROUTINE(80138730, 801387B4, 80138828, 80138898)
  BLOCK(0x80138730, 12)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.lui(s2, hi(gv_main));
    r.addiu(s2, s2, lo(gv_main));
    r.sw(s0, 24, sp);
    r.move(s0, a1);                                   // payload
    r.lui(v1, hi(gv_ss_copy_chain_frame));
    r.lw(v1, lo(gv_ss_copy_chain_frame), v1);
    r.lw(v0, main_rec::frame_count, s2);
    r.sw(ra, 36, sp);
    BEQ(v1, v0, 0x80138794, r.sw(s1, 28, sp));       // same frame: the chain goes on
  BLOCK(0x80138760, 13)                               // a new frame: restart at entry 4095
    r.lui(at, hi(gv_ss_copy_chain_frame));
    r.sw(v0, lo(gv_ss_copy_chain_frame), at);
    r.lw(v1, main_rec::buf_index, s2);
    r.nop();
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s2);
    r.addiu(v0, v0, to_ot_last);
    r.lui(at, hi(gv_ss_copy_chain_tail));
    r.sw(v0, lo(gv_ss_copy_chain_tail), at);
  BLOCK(0x80138794, 4)
    r.lh(v0, stage_pair_payload::s + rect_w, s0);     // S.w
    r.lw(s1, main_rec::packet_ptr, s2);               // P
    BEQ(v0, zero, 0x801387D8, r.move(a0, s1));        // S not staged in this call
  BLOCK(0x801387A4, 4)                                // S to (880, 64), read in the record
    r.addiu(a1, s0, stage_pair_payload::s);
    r.li(a2, ss_stage_x);
    JAL(res_init_vram_copy_prim, r.li(a3, ss_stage_y));
  BLOCK(0x801387B4, 9)
    SS_LINK_AT_TAIL();
  BLOCK(0x801387D8, 20)                               // A: (A.x - (S.x - 880), A.y - (S.y - 64), A.w, A.h)
    SS_STAGED_XY(stage_pair_payload::a);
    r.lhu(v0, stage_pair_payload::a + rect_w, s0);
    r.nop();
    r.sh(v0, 16 + rect_w, sp);
    r.lhu(v0, stage_pair_payload::a + rect_h, s0);
    r.lh(a2, stage_pair_payload::a_dest, s0);
    r.sh(v0, 16 + rect_h, sp);
    r.lh(a3, stage_pair_payload::a_dest + 2, s0);
    r.move(a0, s1);
    JAL(res_init_vram_copy_prim, r.addiu(a1, sp, 16));
  BLOCK(0x80138828, 28)
    SS_LINK_AT_TAIL();
    SS_STAGED_XY(stage_pair_payload::b);                // B, likewise
    r.lhu(v0, stage_pair_payload::b + rect_w, s0);
    r.lhu(v1, stage_pair_payload::b + rect_h, s0);
    r.lh(a2, stage_pair_payload::b_dest, s0);
    r.sh(v0, 16 + rect_w, sp);
    r.sh(v1, 16 + rect_h, sp);
    r.lh(a3, stage_pair_payload::b_dest + 2, s0);
    r.move(a0, s1);
    JAL(res_init_vram_copy_prim, r.addiu(a1, sp, 16));
  BLOCK(0x80138898, 16)
    SS_LINK_AT_TAIL();
    r.sw(s1, main_rec::packet_ptr, s2);
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef SS_LINK_AT_TAIL
#undef SS_STAGED_XY

// ---- drawing-state primitive ----
PSX_ROUTINE_USING(80138AC8, shared::flag_prim<SceneFlagPrim>, 80138AF0)
