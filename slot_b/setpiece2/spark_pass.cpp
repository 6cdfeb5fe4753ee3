// The spark pass (guest 0x8013E6E4): moves and draws the 32 sparks of sp2_sparks once per
// call of the main sequencer's closing run. No arguments, no result.
//
// Move, sparks 0 up to 31: a spark with steps 0 is dead and left; one with a delay counts it
// down and does not move; otherwise it loses a step and pos += vel (16-bit wrap).
// Draw: the view (gv_view_matrix) is loaded into the GTE once, main_rec.packet_ptr and the
// current frame buffer's ordering table are read once; then, 0 up to 31, every spark with
// steps and without a delay is projected with RTPS (screen position SXY2, depth SZ3 >> 2).
// A depth outside 1..4095 ends the drawing phase at once (later sparks give nothing in this
// call). A spark flagged spawns_group asks res_spawn_effect_group(0xD1 + colour, the spark,
// sp2_group_params, 0); any other is drawn as a streak: the tail pos - 8 vel goes through
// RTPS too, and a 24-byte packet - tag with 5 words, draw mode 0xE100023C, semi-transparent
// shaded line 0x52 from the spark in sp2_spark_colours[colour] to the tail in black - is
// linked at the head of the depth's ordering-table entry. The cursor stays in s2 across the
// group calls and is stored back once at the end; the packet area is not bounded here.
//
// Frame 80 bytes: the tail point at sp+16, the spark's screen position at +24, the depth at
// +28, the tail's screen position at +32; s0..s7 at +40..+68, fp at +72, ra at +76. While
// drawing: s0 the index, s1 the spark, s2 the cursor, s3 the ordering table, s4 the draw-mode
// word, s5 0x52000000, s6 0x00FFFFFF, s7 0xFF000000.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint32_t gte_cmd_rtps = 0x4A180001;         // RTPS: vertex 0
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // entry 0 of buffer 0
constexpr uint32_t draw_mode = 0xE100023C;            // texture page 12, semi-transparency 1, dithering
constexpr uint32_t line_cmd = 0x52000000;             // shaded line, semi-transparent
constexpr uint8_t line_words = 5;
constexpr int16_t line_size = 24;
constexpr int16_t sp_tail = 16, sp_head_xy = 24, sp_depth = 28, sp_tail_xy = 32;
constexpr uint32_t group_kind = 0xD1;                 // + the colour index
constexpr uint16_t main_hi = hi(gv_main);

using S = sp2_spark_rec;
constexpr uint32_t step = 0x8013E980, end = 0x8013E990, group = 0x8013E960;
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi && hi(ot_first0) == main_hi);
}  // namespace

// One axis of the move: the halfword at `off` += the velocity's (16-bit wrap).
#define SPARK_MOVE(off)                      \
    r.lhu(v0, (off), v1);                    \
    r.lhu(a1, S::vel + (off), v1);           \
    r.nop();                                 \
    r.addu(v0, v0, a1);                      \
    r.sh(v0, (off), v1)

// One axis of the tail: pos - 8 vel, to the stack point.
#define SPARK_TAIL(off)                      \
    r.lh(v1, S::vel + (off), s1);            \
    r.lhu(v0, (off), s1);                    \
    r.sll(v1, v1, 3);                        \
    r.subu(v0, v0, v1);                      \
    r.sh(v0, sp_tail + (off), sp)

// The body is "a second translation of the same guest code from 0x8013E7AC on".
PSX_BODY_ACCEPTS(8013E6E4, 8013E7AC, 8013E7B4, 8013E808, 8013E818, 8013E828, 8013E868, 8013E878, 8013E960,
                 8013E980, 8013E990)
PSX_ROUTINE(8013E6E4, 8013E7AC, 8013E7B4, 8013E980)
  BLOCK(0x8013E6E4, 16)
    r.addiu(sp, sp, -80);
    r.sw(s0, 40, sp);
    r.sw(s1, 44, sp);
    r.sw(s2, 48, sp);
    r.sw(s3, 52, sp);
    r.sw(s4, 56, sp);
    r.sw(s5, 60, sp);
    r.sw(s6, 64, sp);
    r.sw(s7, 68, sp);
    r.sw(fp, 72, sp);
    r.sw(ra, 76, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.lui(v1, hi(sp2_sparks));
    r.addiu(v1, v1, lo(sp2_sparks));
    r.move(a0, zero);
  // ---- the move ----
  BLOCK(0x8013E724, 4)                                // loop head: the spark at v1
    r.lbu(v0, S::steps, v1);
    r.nop();
    BEQ(v0, zero, 0x8013E790, r.nop());
  BLOCK(0x8013E734, 4)
    r.lbu(a1, S::delay, v1);
    r.nop();
    BEQ(a1, zero, 0x8013E750, r.addiu(v0, v0, -1));
  BLOCK(0x8013E744, 3)                                // waiting: count the delay down
    r.addiu(a1, a1, -1);
    J(0x8013E790, r.sb(a1, S::delay, v1));
  BLOCK(0x8013E750, 16)                               // a step off, a move on
    r.sb(v0, S::steps, v1);
    SPARK_MOVE(0);
    SPARK_MOVE(2);
    SPARK_MOVE(4);
  BLOCK(0x8013E790, 5)
    r.addiu(v1, v1, S::size);
    r.addiu(a0, a0, 1);
    r.slti(v0, a0, sp2_spark_count);
    BNE(v0, zero, 0x8013E724, r.nop());
  BLOCK(0x8013E7A4, 2)
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013E7AC, 2)
    JAL(res_load_translation, r.move(a0, s0));
  // ---- the drawing ----
  BLOCK(0x8013E7B4, 21)
    r.lui(v0, main_hi);
    r.lw(s2, lo(packet_ptr), v0);
    r.lw(v1, lo(buf_index), v0);
    r.nop();
    FB_TIMES_BUF(s3, v1);
    r.lui(v1, hi(ot_first0));
    r.addiu(v1, v1, lo(ot_first0));
    r.addu(s3, s3, v1);                               // the ordering table
    r.lui(s4, static_cast<uint16_t>(draw_mode >> 16));
    r.ori(s4, s4, static_cast<uint16_t>(draw_mode));
    r.lui(s5, static_cast<uint16_t>(line_cmd >> 16));
    r.lui(s6, 0x00FF);
    r.ori(s6, s6, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.lui(s1, hi(sp2_sparks));
    r.addiu(s1, s1, lo(sp2_sparks));
    r.move(s0, zero);
  BLOCK(0x8013E808, 4)                                // loop head: the spark at s1
    r.lbu(v0, S::steps, s1);
    r.nop();
    BEQ(v0, zero, step, r.nop());
  BLOCK(0x8013E818, 4)
    r.lbu(v0, S::delay, s1);
    r.nop();
    BNE(v0, zero, step, r.nop());
  BLOCK(0x8013E828, 16)                               // the spark's screen position and depth
    PROJECT_DEPTH_IN_TABLE(s1, S::pos, sp_head_xy, sp_depth);   // out of the table: the phase ends
    BEQ(v0, zero, end, r.nop());
  BLOCK(0x8013E868, 4)
    r.lbu(v0, S::spawns_group, s1);
    r.nop();
    BNE(v0, zero, group, r.nop());
  BLOCK(0x8013E878, 58)                               // a streak: the tail, the line, the link
    SPARK_TAIL(0);
    SPARK_TAIL(2);
    SPARK_TAIL(4);
    r.lwc2(gte_vxy0, sp_tail, sp);
    r.lwc2(gte_vz0, sp_tail + 4, sp);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, sp_tail_xy, sp);
    r.li(v0, line_words);
    r.sb(v0, 3, s2);
    r.sw(s4, 4, s2);
    r.lbu(v0, S::colour, s1);
    r.nop();
    r.sll(v0, v0, 2);
    r.lui(v1, hi(sp2_spark_colours));
    r.addu(v1, v1, v0);
    r.lw(v0, lo(sp2_spark_colours), v1);
    r.nop();
    r.or_(v0, v0, s5);
    r.sw(v0, 8, s2);                                  // the spark's colour
    r.lw(v0, sp_head_xy, sp);
    r.nop();
    r.sw(v0, 12, s2);
    r.sw(zero, 16, s2);                               // the tail's colour: black
    r.lw(v0, sp_tail_xy, sp);
    r.nop();
    r.sw(v0, 20, s2);
    r.lw(v1, sp_depth, sp);
    r.nop();
    r.sll(v1, v1, 2);
    r.addu(v1, v1, s3);                               // the entry of the depth
    OT_LINK_MASKED_FILLED(s2, v1, s6, s7);
    r.addiu(s2, s2, line_size);
    J(step, r.nop());
  BLOCK(0x8013E960, 8)                                // a flagged spark: an effect group instead
    r.lbu(a0, S::colour, s1);
    r.nop();
    r.addiu(a0, a0, group_kind);
    r.move(a1, s1);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013E980, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, sp2_spark_count);
    BNE(v0, zero, 0x8013E808, r.addiu(s1, s1, S::size));
  BLOCK(0x8013E990, 14)
    r.lui(v0, main_hi);
    r.sw(s2, lo(packet_ptr), v0);
    r.lw(ra, 76, sp);
    r.lw(fp, 72, sp);
    r.lw(s7, 68, sp);
    r.lw(s6, 64, sp);
    r.lw(s5, 60, sp);
    r.lw(s4, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END

#undef SPARK_MOVE
#undef SPARK_TAIL
