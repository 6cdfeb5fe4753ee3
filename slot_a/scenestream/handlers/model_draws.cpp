// The model record handlers: a0 = stream_cmd_rec, a1 = its payload; the record's param byte
// names the scene entry, whose scene_inst_rec comes from 0x801398D0 (no instance: the
// handler does nothing more). Every draw notes its handler and payload in
// gv_ss_last_model_handler / gv_ss_last_model_payload right after the lookup, fills the
// four halfwords of gv_ss_model_draw_params and hands the instance to the draw 0x8013B9B0
// with gv_model_view.
//
// Single-matrix draws (0x80137DB4 scaled pose, 0x80138F90 pose, 0x80138404 matrix): the
// local matrix at sp+16 from the payload (0x80139668, or the 32 bytes copied with plain
// word loads), times gv_view_matrix, res_set_model_view(instance, local, gv_model_view);
// parameters 0, 0, 0, 0; the ordering table of the current buffer moved on by 16 x (the
// low 4 bits of the model's u16 +2). With bit 0 of the entry's flag byte the draw is made
// in white: res_set_scene_color(255, 255, 255) before, the colour of gv_render_cfg +0x20
// after. Frame 72: matrix sp+16, s0 instance, s1 payload and then the parameter block, s2
// the record, s3 gv_model_view at sp+48..60, ra at sp+64.
//
// Per-part draws (0x80137F64 scaled poses, 0x80138254 poses, 0x801385CC matrices; with a
// leading halfword h: 0x80138D60, 0x80138E1C, 0x80138ED8): one matrix per part
// (0x8013973C with the form, or 0x8013980C) from the payload (a1, or a1 + 4 after h);
// parameters +0 = 0, +4 = 2, +6 = 0, +2 = 0 or h x 64; the table's first entry; the flag
// byte is not consulted. The three with h note 0x80137F64 or 0x801385CC as their handler.
// Frame 32: s0 instance at sp+16 (s1 payload at sp+20 where h is read), ra at sp+24; the
// others keep the payload in the caller's argument slot at sp+36.
//
// Colour derivation (0x80139124): res_set_mix_color(r, g, b) from payload +0..+2, then for
// each of the model's colour_count words res_mix_color(base word, the u32 factor at
// payload +4 read with a plain word load, working word). Frame 40: s0 base colour word, s1
// payload, s2 words left, s3 working colour word at sp+16..28, ra at sp+32.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t inst_of_entry = 0x801398D0;
constexpr uint32_t flags_of_entry = 0x80139DE4;
constexpr uint32_t pose_matrix = 0x80139668;
constexpr uint32_t part_pose_matrices = 0x8013973C;
constexpr uint32_t part_matrices = 0x8013980C;
constexpr uint32_t draw_instance = 0x8013B9B0;

constexpr uint32_t buf_index_addr = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t scene_color = gv_render_cfg + render_cfg_rec::color;   // u8 r, g, b
constexpr uint16_t ss_hi = 0x8014;
constexpr uint16_t main_hi = hi(buf_index_addr);
static_assert(hi(ot_first0) == main_hi);
static_assert(hi(gv_ss_last_model_handler) == ss_hi && hi(gv_ss_last_model_payload) == ss_hi &&
              hi(gv_ss_model_draw_params) == ss_hi);
static_assert(frame_buf_rec::size == 8 * (16 * 129 - 1), "the buffer offset is ((129 b) x 16 - b) x 8");
constexpr int16_t params_lo(uint32_t field) { return lo(gv_ss_model_draw_params + field); }
}  // namespace

// a0 := the current buffer's first ordering-table entry (v0, v1 change).
#define TABLE_START()                                        \
    r.lui(v1, main_hi);                                      \
    r.lw(v0, lo(buf_index_addr), v1);                        \
    r.addiu(v1, v1, lo(ot_first0));                          \
    FB_TIMES_BUF(a0, v0);                                    \
    r.addu(a0, a0, v1);

// 14 instructions: the draw 0x8013B9B0(the current buffer's first ordering-table entry,
// gv_model_view, the instance in s0, gv_ss_model_draw_params).
#define DRAW_AT_TABLE_START()                                \
    TABLE_START()                                            \
    r.lui(a1, hi(gv_model_view));                            \
    r.addiu(a1, a1, lo(gv_model_view));                      \
    r.move(a2, s0);                                          \
    r.lui(a3, ss_hi);                                        \
    JAL(draw_instance, r.addiu(a3, a3, params_lo(0)));

// ---- single-matrix draws ----

// Block X (10): frame, record and payload kept, instance lookup.
#define SINGLE_HEAD(X)                                       \
  BLOCK((X), 10)                                             \
    r.addiu(sp, sp, -72);                                    \
    r.sw(s0, 48, sp);                                        \
    r.sw(s1, 52, sp);                                        \
    r.sw(s2, 56, sp);                                        \
    r.sw(s3, 60, sp);                                        \
    r.sw(ra, 64, sp);                                        \
    r.move(s1, a1);                                          \
    r.move(s2, a0);                                          \
    JAL(inst_of_entry, r.lbu(a0, stream_cmd_rec::param, a0));

// 4 instructions: the local matrix at sp+16 := gv_view_matrix times itself.
#define SINGLE_TIMES_VIEW()                                  \
    r.lui(a0, hi(gv_view_matrix));                           \
    r.addiu(a0, a0, lo(gv_view_matrix));                     \
    r.addiu(a1, sp, 16);                                     \
    JAL(res_mul_matrix, r.addiu(a2, sp, 16));

// Block V (6): res_set_model_view(instance, the local matrix, s3 := gv_model_view).
#define SINGLE_SET_VIEW(V)                                   \
  BLOCK((V), 6)                                              \
    r.move(a0, s0);                                          \
    r.addiu(a1, sp, 16);                                     \
    r.lui(s3, hi(gv_model_view));                            \
    r.addiu(s3, s3, lo(gv_model_view));                      \
    JAL(res_set_model_view, r.move(a2, s3));

// Blocks from M (11): the matrix times gv_view_matrix, then res_set_model_view.
#define SINGLE_VIEW(M)                                       \
  BLOCK((M), 5)                                              \
    SINGLE_TIMES_VIEW()                                      \
  SINGLE_SET_VIEW((M) + 0x14)

// The parameters 0, 0, 0, 0 (s1 := the block), then the flag byte of the entry.
#define SINGLE_PARAMS_AND_FLAGS()                            \
    r.lbu(a0, stream_cmd_rec::param, s2);                    \
    r.lui(s1, ss_hi);                                        \
    r.addiu(s1, s1, params_lo(0));                           \
    r.sh(zero, model_draw_params::zero, s1);                 \
    r.sh(zero, model_draw_params::lead, s1);                 \
    r.sh(zero, model_draw_params::mode, s1);                 \
    r.sh(zero, model_draw_params::unused, s1);               \
    JAL(flags_of_entry, r.nop());

// Blocks from T (flag byte in v0) to the end (7 blocks, 0xF0 bytes): the draw, in white
// when bit 0 is set.
#define SINGLE_DRAW(T)                                                      \
  BLOCK((T), 3)                                                             \
    r.andi(v0, v0, 1);                                                      \
    BEQ(v0, zero, (T) + 0x8C, r.nop());                                     \
  BLOCK((T) + 0x0C, 4)                                                      \
    r.li(a0, 255);                                                          \
    r.li(a1, 255);                                                          \
    JAL(res_set_scene_color, r.li(a2, 255));                                \
  BLOCK((T) + 0x1C, 19)                                                     \
    r.lui(v1, main_hi);                                                     \
    r.lw(v0, lo(buf_index_addr), v1);                                       \
    r.lw(v1, scene_inst_rec::model, s0);                                    \
    r.sll(a0, v0, 7);                                                       \
    r.addu(a0, a0, v0);                                                     \
    r.sll(a0, a0, 4);                                                       \
    r.subu(a0, a0, v0);                                                     \
    r.lhu(v1, scene_model_hdr::step, v1);                                   \
    r.sll(a0, a0, 3);                                                       \
    r.andi(v1, v1, 15);                                                     \
    r.sll(v1, v1, 4);                                                       \
    r.lui(v0, hi(ot_first0));                                               \
    r.addiu(v0, v0, lo(ot_first0));                                         \
    r.addu(a0, a0, v0);                                                     \
    r.addu(a0, a0, v1);                                                     \
    r.move(a1, s3);                                                         \
    r.move(a2, s0);                                                         \
    JAL(draw_instance, r.move(a3, s1));                                     \
  BLOCK((T) + 0x68, 7)                  /* back to the render colour */     \
    r.lui(v1, hi(scene_color));                                          \
    r.addiu(v1, v1, lo(scene_color));                                    \
    r.lbu(a0, 0, v1);                                                       \
    r.lbu(a1, 1, v1);                                                       \
    r.lbu(a2, 2, v1);                                                       \
    JAL(res_set_scene_color, r.nop());                                      \
  BLOCK((T) + 0x84, 2)                                                      \
    J((T) + 0xD4, r.nop());                                                 \
  BLOCK((T) + 0x8C, 18)                 /* the draw in the scene colour */  \
    r.lui(v1, main_hi);                                                     \
    r.lw(v0, lo(buf_index_addr), v1);                                       \
    r.lw(t0, scene_inst_rec::model, s0);                                    \
    r.sll(a0, v0, 7);                                                       \
    r.addu(a0, a0, v0);                                                     \
    r.sll(a0, a0, 4);                                                       \
    r.subu(a0, a0, v0);                                                     \
    r.lhu(t0, scene_model_hdr::step, t0);                                   \
    r.sll(a0, a0, 3);                                                       \
    r.andi(t0, t0, 15);                                                     \
    r.sll(t0, t0, 4);                                                       \
    r.addiu(v1, v1, lo(ot_first0));                                         \
    r.addu(a0, a0, v1);                                                     \
    r.addu(a0, a0, t0);                                                     \
    r.move(a1, s3);                                                         \
    r.move(a2, s0);                                                         \
    JAL(draw_instance, r.move(a3, s1));                                     \
  BLOCK((T) + 0xD4, 7)                                                      \
    r.lw(ra, 64, sp);                                                       \
    r.lw(s3, 60, sp);                                                       \
    r.lw(s2, 56, sp);                                                       \
    r.lw(s1, 52, sp);                                                       \
    r.lw(s0, 48, sp);                                                       \
    JR(ra, r.addiu(sp, sp, 72));

// Blocks X + 0x28 (3 + 8): the instance kept (none: to the end at E), the last-draw words,
// then the local matrix from the pose at a1 in the given form.
#define SINGLE_POSE(X, FORM, E)                              \
  BLOCK((X) + 0x28, 3)                                       \
    r.move(s0, v0);                                          \
    BEQ(v0, zero, (E), r.lui(v0, ss_hi));                    \
  BLOCK((X) + 0x34, 8)                                       \
    r.la(v1, (X));                                           \
    r.sw(v1, lo(gv_ss_last_model_handler), v0);              \
    r.sw(s1, lo(gv_ss_last_model_payload), v0);              \
    r.addiu(a0, sp, 16);                                     \
    r.move(a1, s1);                                          \
    JAL(pose_matrix, r.li(a2, (FORM)));

PSX_ROUTINE(80137DB4, 80137DDC, 80137E08, 80137E1C, 80137E34, 80137E74, 80137E90, 80137EDC, 80137EF8,
            80137F48)
  SINGLE_HEAD(0x80137DB4)
  SINGLE_POSE(0x80137DB4, 1, 0x80137F48)
  SINGLE_VIEW(0x80137E08)
  // The return address of the flag lookup lies 28 bytes further on than in the sibling
  // handlers: nops fill the room.
  BLOCK(0x80137E34, 16)
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    SINGLE_PARAMS_AND_FLAGS()
  SINGLE_DRAW(0x80137E74)
PSX_END

PSX_ROUTINE(80138F90, 80138FB8, 80138FE4, 80138FF8, 80139010, 80139034, 80139050, 8013909C, 801390B8,
            80139108)
  SINGLE_HEAD(0x80138F90)
  SINGLE_POSE(0x80138F90, 0, 0x80139108)
  SINGLE_VIEW(0x80138FE4)
  BLOCK(0x80139010, 9)
    SINGLE_PARAMS_AND_FLAGS()
  SINGLE_DRAW(0x80139034)
PSX_END

PSX_ROUTINE(80138404, 8013842C, 801384A0, 801384B8, 801384DC, 801384F8, 80138544, 80138560, 801385B0)
  SINGLE_HEAD(0x80138404)
  BLOCK(0x8013842C, 3)
    r.move(s0, v0);
    BEQ(v0, zero, 0x801385B0, r.nop());
  BLOCK(0x80138438, 26)                               // the payload's matrix, word by word
    r.lw(v0, 0, s1);
    r.lw(v1, 4, s1);
    r.lw(a0, 8, s1);
    r.lw(a1, 12, s1);
    r.sw(v0, 16, sp);
    r.sw(v1, 20, sp);
    r.sw(a0, 24, sp);
    r.sw(a1, 28, sp);
    r.lw(v0, 16, s1);
    r.lw(v1, 20, s1);
    r.lw(a0, 24, s1);
    r.lw(a1, 28, s1);
    r.sw(v0, 32, sp);
    r.sw(v1, 36, sp);
    r.sw(a0, 40, sp);
    r.sw(a1, 44, sp);
    r.lui(v0, ss_hi);
    r.la(v1, 0x80138404);
    r.sw(v1, lo(gv_ss_last_model_handler), v0);
    r.sw(s1, lo(gv_ss_last_model_payload), v0);
    SINGLE_TIMES_VIEW()
  SINGLE_SET_VIEW(0x801384A0)
  BLOCK(0x801384B8, 9)
    SINGLE_PARAMS_AND_FLAGS()
  SINGLE_DRAW(0x801384DC)
PSX_END

// ---- per-part draws ----

// Block X (6): frame, payload to the caller's argument slot, instance lookup.
#define PARTS_HEAD(X)                                        \
  BLOCK((X), 6)                                              \
    r.addiu(sp, sp, -32);                                    \
    r.sw(s0, 16, sp);                                        \
    r.sw(ra, 24, sp);                                        \
    r.sw(a1, 36, sp);                                        \
    JAL(inst_of_entry, r.lbu(a0, stream_cmd_rec::param, a0));

// Block X + 0x18 (3): the instance kept; none: to the end at E.
#define PARTS_INSTANCE(X, E)                                 \
  BLOCK((X) + 0x18, 3)                                       \
    r.move(s0, v0);                                          \
    BEQ(v0, zero, (E), r.lui(v0, ss_hi));

// Block D (21): the parameters (+2 = 0), the draw at the table's first entry.
#define PARTS_DRAW(D)                                        \
  BLOCK((D), 21)                                             \
    r.lui(v0, ss_hi);                                        \
    r.li(v1, model_draw_per_part);                           \
    r.sh(zero, params_lo(model_draw_params::zero), v0);      \
    r.sh(v1, params_lo(model_draw_params::mode), v0);        \
    r.sh(zero, params_lo(model_draw_params::unused), v0);    \
    r.sh(zero, params_lo(model_draw_params::lead), v0);      \
    DRAW_AT_TABLE_START()                                    \
  BLOCK((D) + 0x54, 4)                                       \
    r.lw(ra, 24, sp);                                        \
    r.lw(s0, 16, sp);                                        \
    JR(ra, r.addiu(sp, sp, 32));

// Blocks X + 0x24 (8) and on: per-part poses of the given form.
#define PARTS_OF_POSES(X, FORM)                              \
  PARTS_HEAD(X)                                              \
  PARTS_INSTANCE(X, (X) + 0x98)                              \
  BLOCK((X) + 0x24, 8)                                       \
    r.lw(a0, 36, sp);                                        \
    r.la(v1, (X));                                           \
    r.sw(v1, lo(gv_ss_last_model_handler), v0);              \
    r.sw(a0, lo(gv_ss_last_model_payload), v0);              \
    r.move(a1, s0);                                          \
    JAL(part_pose_matrices, r.li(a2, (FORM)));               \
  PARTS_DRAW((X) + 0x44)

PSX_ROUTINE(80137F64, 80137F7C, 80137FA8, 80137FFC)
  PARTS_OF_POSES(0x80137F64, 1)
PSX_END

PSX_ROUTINE(80138254, 8013826C, 80138298, 801382EC)
  PARTS_OF_POSES(0x80138254, 0)
PSX_END

PSX_ROUTINE(801385CC, 801385E4, 8013860C, 80138660)
  PARTS_HEAD(0x801385CC)
  PARTS_INSTANCE(0x801385CC, 0x80138660)
  BLOCK(0x801385F0, 7)
    r.lw(a0, 36, sp);
    r.la(v1, 0x801385CC);
    r.sw(v1, lo(gv_ss_last_model_handler), v0);
    r.sw(a0, lo(gv_ss_last_model_payload), v0);
    JAL(part_matrices, r.move(a1, s0));
  PARTS_DRAW(0x8013860C)
PSX_END

// ---- per-part draws after a leading halfword h ----

// Blocks X (8) and X + 0x20 (3): frame, payload in s1, instance lookup, the instance kept
// (none: to the end at E).
#define LEAD_HEAD(X, E)                                      \
  BLOCK((X), 8)                                              \
    r.addiu(sp, sp, -32);                                    \
    r.sw(s0, 16, sp);                                        \
    r.sw(s1, 20, sp);                                        \
    r.sw(ra, 24, sp);                                        \
    r.move(s1, a1);                                          \
    r.lbu(a0, stream_cmd_rec::param, a0);                    \
    JAL(inst_of_entry, r.nop());                             \
  BLOCK((X) + 0x20, 3)                                       \
    r.move(s0, v0);                                          \
    BEQ(v0, zero, (E), r.lui(v0, ss_hi));

// Block D (23): the parameters (+2 = h x 64), the draw at the table's first entry.
#define LEAD_DRAW(D)                                         \
  BLOCK((D), 23)                                             \
    r.lhu(v1, 0, s1);                                        \
    r.lui(v0, ss_hi);                                        \
    r.li(a0, model_draw_per_part);                           \
    r.sh(zero, params_lo(model_draw_params::zero), v0);      \
    r.sh(a0, params_lo(model_draw_params::mode), v0);        \
    r.sll(v1, v1, 6);                                        \
    r.sh(zero, params_lo(model_draw_params::unused), v0);    \
    r.sh(v1, params_lo(model_draw_params::lead), v0);        \
    DRAW_AT_TABLE_START()                                    \
  BLOCK((D) + 0x5C, 5)                                       \
    r.lw(ra, 24, sp);                                        \
    r.lw(s1, 20, sp);                                        \
    r.lw(s0, 16, sp);                                        \
    JR(ra, r.addiu(sp, sp, 32));

// The poses after h; the last-draw note names the handler HANDLER.
#define LEAD_POSES(X, FORM, HANDLER)                         \
  LEAD_HEAD(X, (X) + 0xA8)                                   \
  BLOCK((X) + 0x2C, 8)                                       \
    r.la(v1, (HANDLER));                                     \
    r.addiu(a0, s1, 4);                                      \
    r.sw(v1, lo(gv_ss_last_model_handler), v0);              \
    r.sw(a0, lo(gv_ss_last_model_payload), v0);              \
    r.move(a1, s0);                                          \
    JAL(part_pose_matrices, r.li(a2, (FORM)));               \
  LEAD_DRAW((X) + 0x4C)

PSX_ROUTINE(80138D60, 80138D80, 80138DAC, 80138E08)
  LEAD_POSES(0x80138D60, 1, 0x80137F64)
PSX_END

PSX_ROUTINE(80138E1C, 80138E3C, 80138E68, 80138EC4)
  LEAD_POSES(0x80138E1C, 0, 0x80137F64)
PSX_END

PSX_ROUTINE(80138ED8, 80138EF8, 80138F20, 80138F7C)
  LEAD_HEAD(0x80138ED8, 0x80138F7C)
  BLOCK(0x80138F04, 7)
    r.la(v1, 0x801385CC);
    r.addiu(a0, s1, 4);
    r.sw(v1, lo(gv_ss_last_model_handler), v0);
    r.sw(a0, lo(gv_ss_last_model_payload), v0);
    JAL(part_matrices, r.move(a1, s0));
  LEAD_DRAW(0x80138F20)
PSX_END

// ---- colour derivation ----

PSX_ROUTINE(80139124, 80139150, 80139170, 80139198)
  BLOCK(0x80139124, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.lbu(a0, stream_cmd_rec::param, a0);
    r.nop();
    JAL(inst_of_entry, r.nop());
  BLOCK(0x80139150, 3)
    r.move(s0, v0);
    BEQ(v0, zero, 0x801391A8, r.nop());
  BLOCK(0x8013915C, 5)
    r.lbu(a0, 0, s1);
    r.lbu(a1, 1, s1);
    r.lbu(a2, 2, s1);
    JAL(res_set_mix_color, r.nop());
  BLOCK(0x80139170, 6)
    r.lw(v0, scene_inst_rec::model, s0);
    r.lw(s3, scene_inst_rec::colors, s0);
    r.lhu(s2, scene_model_hdr::color_count, v0);
    r.lw(s0, scene_inst_rec::base_colors, s0);
    BEQ(s2, zero, 0x801391A8, r.nop());
  BLOCK(0x80139188, 4)                                // word i
    r.move(a0, s0);
    r.lw(a1, 4, s1);
    JAL(res_mix_color, r.move(a2, s3));
  BLOCK(0x80139198, 4)
    r.addiu(s2, s2, -1);
    r.addiu(s0, s0, 4);
    BNE(s2, zero, 0x80139188, r.addiu(s3, s3, 4));
  BLOCK(0x801391A8, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
