// The drifting-triangle drawer (guest 0x80104434): a0 = view matrix_rec, a1 = the last entry
// of a 1024-entry 3D table. After the GTE set-up for the view, record i = 0..79 of
// gv_drift_recs has its shape (phase & 31 of gv_drift_shapes) copied into the frame with the
// record's x, y, z added to each vertex (16-bit sums); the three vertices go through RTPT,
// then the record moves: x := ((x + 514 + (i & 1)) & 0x3FF) - 512, y := (y + 2) | 0xFE00,
// phase += 1, z := ((z + 513 + (i & 1)) & 0x3FF) - 512, and record i + 1 is prepared while
// the GTE works. A 20-byte three-point polygon (tag 0x04000000, colour word
// gv_drift_colours[i & 7], the three screen positions) is written at gv_packet_ptr; with
// depth = (SZ3 - 2048) >> 2 (low 16 bits) below 1024 it is linked at a1 - 4 x depth and the
// cursor advances by 20, else the next triangle overwrites it.
//
// Frame: 80 bytes; the prepared shape at sp+16..+39, the depth halfword at sp+40, s0..s3 at
// sp+48..+60, ra at sp+64. s0 = record, s1 = i, s2 = table end, s3 = view.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/render.h"
#include "model_steps.h"

using namespace psx;
using namespace region;
using namespace region_render;

namespace {
constexpr int16_t shape_copy = 16, depth_word = 40;
constexpr int16_t x_step = 514, z_step = 513, y_step = 2;
constexpr int16_t drift_depth_base = 2048, drift_depth_limit = 1024;
constexpr uint16_t triangle_tag_hi = 0x0400;   // ot_tag of length 4
constexpr int16_t triangle_size = 20;
constexpr uint32_t gte_cmd_rtpt_sf = 0x00280030;
constexpr int16_t last_record = drift_count - 1;
constexpr uint32_t loop = 0x80104534;
constexpr uint32_t after_prepare = 0x80104670;
constexpr uint32_t next_record = 0x801046E4;
}  // namespace

// One vertex k of the shape at t0 plus the record's position (t1, t2, t3) into the frame.
#define DRIFT_VERTEX(k)                                    \
    r.lh(t4, drift_shape_vertex * (k) + 0, t0);            \
    r.lh(t5, drift_shape_vertex * (k) + 2, t0);            \
    r.lh(t6, drift_shape_vertex * (k) + 4, t0);            \
    r.lhu(t7, drift_shape_vertex * (k) + 6, t0);           \
    r.addu(t4, t4, t1);                                    \
    r.addu(t5, t5, t2);                                    \
    r.addu(t6, t6, t3);                                    \
    r.sh(t4, shape_copy + drift_shape_vertex * (k) + 0, sp); \
    r.sh(t5, shape_copy + drift_shape_vertex * (k) + 2, sp); \
    r.sh(t6, shape_copy + drift_shape_vertex * (k) + 4, sp); \
    r.sh(t7, shape_copy + drift_shape_vertex * (k) + 6, sp);

// The record at REC prepared: its shape with its position added, in the frame (44
// instructions).
#define DRIFT_PREPARE(REC)                                 \
    r.lhu(v0, drift_rec::phase, REC);                      \
    r.lh(t1, drift_rec::x, REC);                           \
    r.lh(t2, drift_rec::y, REC);                           \
    r.lh(t3, drift_rec::z, REC);                           \
    r.andi(v0, v0, drift_shape_count - 1);                 \
    r.sll(v1, v0, 1);                                      \
    r.addu(v1, v1, v0);                                    \
    r.sll(v1, v1, 3);                                      \
    r.la(t0, gv_drift_shapes);                             \
    r.addu(t0, t0, v1);                                    \
    DRIFT_VERTEX(0)                                        \
    DRIFT_VERTEX(1)                                        \
    DRIFT_VERTEX(2)

PSX_ROUTINE(80104434)
  BLOCK(0x80104434, 10)
    r.addiu(sp, sp, -80);
    r.save(48, s0, s1, s2, s3, ra);
    r.move(s3, a0);
    r.move(s2, a1);
    JAL(rg_set_projection, r.li(a0, view_distance));
  BLOCK(0x8010445C, 3)
    r.li(a0, centre_x);
    JAL(rg_set_screen_offset, r.li(a1, centre_y));
  BLOCK(0x80104468, 2)
    JAL(rg_load_rotation, r.move(a0, s3));
  BLOCK(0x80104470, 2)
    JAL(rg_load_translation, r.move(a0, s3));
  BLOCK(0x80104478, 47)                               // record 0 prepared
    r.la(s0, gv_drift_recs);
    DRIFT_PREPARE(s0)
    r.move(s1, zero);
  // ---- triangle i ----
  BLOCK(loop, 35)
    r.lwc2(gte_vxy0, shape_copy + 0, sp);
    r.lwc2(gte_vz0, shape_copy + 4, sp);
    r.lwc2(gte_vxy1, shape_copy + 8, sp);
    r.lwc2(gte_vz1, shape_copy + 12, sp);
    r.lwc2(gte_vxy2, shape_copy + 16, sp);
    r.lwc2(gte_vz2, shape_copy + 20, sp);
    r.nop();
    r.cop2(gte_cmd_rtpt_sf);
    // the record moves on
    r.andi(v1, s1, 1);
    r.lhu(v0, drift_rec::x, s0);
    r.nop();
    r.addiu(v0, v0, x_step);
    r.addu(v0, v0, v1);
    r.andi(v0, v0, drift_wrap_mask);
    r.addiu(v0, v0, -drift_wrap_centre);
    r.sh(v0, drift_rec::x, s0);
    r.lhu(v0, drift_rec::y, s0);
    r.nop();
    r.addiu(v0, v0, y_step);
    r.ori(v0, v0, drift_y_floor);
    r.sh(v0, drift_rec::y, s0);
    r.lhu(v0, drift_rec::phase, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, drift_rec::phase, s0);
    r.lhu(v0, drift_rec::z, s0);
    r.nop();
    r.addiu(v0, v0, z_step);
    r.addu(v0, v0, v1);
    r.andi(v0, v0, drift_wrap_mask);
    r.addiu(v0, v0, -drift_wrap_centre);
    r.sh(v0, drift_rec::z, s0);
    r.li(v0, last_record);
    BEQ(s1, v0, after_prepare, r.addiu(a0, s0, drift_rec::size));
  BLOCK(0x801045C0, 44)                               // record i + 1 prepared meanwhile
    DRIFT_PREPARE(a0)
  BLOCK(after_prepare, 23)                            // the packet
    r.mfc2(v0, gte_sz3);
    r.nop();
    r.addiu(v0, v0, -drift_depth_base);
    r.sra(v0, v0, 2);
    r.sh(v0, depth_word, sp);
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.lui(v1, triangle_tag_hi);
    r.sw(v1, 0, a1);
    r.andi(v0, s1, 7);
    r.sll(v0, v0, 2);
    r.lui(at, hi(gv_drift_colours));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_drift_colours), at);
    r.nop();
    r.sw(v0, 4, a1);
    r.swc2(gte_sxy0, 8, a1);
    r.swc2(gte_sxy1, 12, a1);
    r.swc2(gte_sxy2, 16, a1);
    r.lhu(v0, depth_word, sp);
    r.nop();
    r.sltiu(v1, v0, drift_depth_limit);
    BEQ(v1, zero, next_record, r.sll(v0, v0, 2));
  BLOCK(0x801046CC, 2)                                // in range: linked and kept
    JAL(rg_ot_link, r.subu(a0, s2, v0));
  BLOCK(0x801046D4, 4)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.nop();
    r.addiu(v0, v0, triangle_size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
  BLOCK(next_record, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, drift_count);
    BNE(v0, zero, loop, r.addiu(s0, s0, drift_rec::size));
  BLOCK(0x801046F4, 7)
    r.restore(48, s0, s1, s2, s3, ra);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END
