// The sparks of gv_stage_effects: the burst that starts all 32 (guest 0x8013E098) and their
// step and drawing (0x8013E22C).
//
// The burst: a0 = the point (three s16). All 32 entries of
// gv_stage_effects, 31 down to 0, are refilled whatever they hold: life 6, delay = bits 8-9
// of one draw, then offsets dx, dy, dz = ((r >> 8) - 128) x 4 from three more draws (-512..
// 508), pos = point + offset, and vel = (point - pos) / 6 toward zero per axis (the
// difference passes through the stack as an s16; the division is the high word of
// d x 0x2AAAAAAB, plus 1 for a negative d). A draw is n = 5 x seed + 1 with its low 16 bits
// stored back; the fourth draw's seed is stored after the position. Leaf.
//
// Frame 8: the three differences at sp+0..+4. t0 = the point, a2 = the entry, t2 = entries
// left after it, t3 = 6, a3 = the seed's page, t1 = 0x2AAAAAAB.
//
// The step, entries 31 down to 0: a live spark (life > 0) with a delay only counts the
// delay down; without one it loses a frame of life and moves by vel (16-bit wrap). Then the
// view (gv_view_matrix) is loaded into the GTE and, 31 down to 0 again, every live spark
// without a delay is drawn: its head through RTPS gives SXY2 and the depth SZ3 >> 2; a
// depth outside 1..4095 ends the drawing pass for this call (the entries after it are not
// drawn). The tail pos - 2 vel goes through RTPS too, and a 24-byte packet at the packet
// cursor - tag with 5 words, draw mode 0xE100023C, semi-transparent shaded line 0x52 from
// the head in colour (c, c / 2, c), c = (-128 - 8 life) & 0xFF, to the tail in black - is
// linked at the head of the depth's ordering-table entry. main_rec.packet_ptr is stored
// back at the end.
// Frame 56: s0..s2 at sp+40..+48, ra at +52; tail point at sp+16, head SXY at +24, depth at
// +28, tail SXY at +32. s0 = gv_view_matrix; in the drawing pass t0 counts the entries,
// a1 = the entry, a3 = the packet, a2 = the packet + 20, t3 = the ordering table, t5, t9,
// t1, t2, s1, s2 = 0xE100023C, 0x52000000, 0x00FFFFFF, 0xFF000000, 5 and -128.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t last = stage_effect_count - 1;
constexpr int16_t last_offset = static_cast<int16_t>(last * stage_effect_rec::size);
constexpr uint32_t spark_life = 6;
constexpr int16_t x = stage_effect_rec::pos, y = stage_effect_rec::pos + 2, z = stage_effect_rec::pos + 4;
constexpr int16_t vx = stage_effect_rec::vel, vy = stage_effect_rec::vel + 2, vz = stage_effect_rec::vel + 4;

// The drawing pass.
constexpr uint32_t gte_cmd_rtps = 0x4A180001;         // RTPS: vertex 0
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;   // entry 0 of buffer 0
constexpr uint32_t draw_mode = 0xE100023C;            // texture page 12, semi-transparency 1, dithering
constexpr uint32_t line_cmd = 0x52000000;             // shaded line, semi-transparent
constexpr uint8_t line_words = 5;
constexpr int16_t line_size = 24;
constexpr int16_t sp_tail = 16, sp_head_xy = 24, sp_depth = 28, sp_tail_xy = 32;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi && hi(ot_first0) == main_hi);
}  // namespace

// One velocity component: (point - pos) on the axis at `off`, through the stack, / 6.
#define SPARK_VELOCITY(off, vel, slot)            \
    r.lhu(v0, (off), t0);                         \
    r.lhu(v1, (off), a2);                         \
    r.nop();                                      \
    r.subu(v0, v0, v1);                           \
    r.sh(v0, (slot), sp);                         \
    r.lh(v0, (slot), sp);                         \
    r.nop();                                      \
    r.mult(v0, t1);                               \
    r.sra(v0, v0, 31);                            \
    r.mfhi(v1);                                   \
    r.subu(v1, v1, v0);                           \
    r.sh(v1, (vel), a2)

// An offset from the draw in v0: ((n & 0xFFFF) >> 8) - 128, times 4, into rd.
#define SPARK_OFFSET(rd)                          \
    r.andi(v0, v0, 0xFFFF);                       \
    r.srl(v0, v0, 8);                             \
    r.addiu(v0, v0, -128);                        \
    r.sll(rd, v0, 2)

PSX_ROUTINE(8013E098)
  BLOCK(0x8013E098, 10)
    r.addiu(sp, sp, -8);
    r.move(t0, a0);
    r.lui(a2, hi(gv_stage_effects));
    r.addiu(a2, a2, lo(gv_stage_effects));
    r.addiu(a2, a2, last_offset);                     // entry 31
    r.li(t2, last);
    r.li(t3, spark_life);
    r.lui(a3, hi(gv_rand_seed));
    r.lui(t1, 0x2AAA);
    r.ori(t1, t1, 0xAAAB);
  BLOCK(0x8013E0C0, 89)                               // loop head: the entry at a2
    SEED_ADVANCE(v0, v1, seed, a3, r.sb(t3, stage_effect_rec::life, a2));   // the delay
    r.srl(v1, v0, 8);
    r.andi(v1, v1, 3);
    r.sb(v1, stage_effect_rec::delay, a2);
    SEED_ADVANCE(v0, v1, seed, a3, r.nop());                              // dx
    SPARK_OFFSET(a0);
    SEED_ADVANCE(v0, v1, seed, a3, r.nop());                              // dy
    SPARK_OFFSET(a1);
    r.lhu(v0, seed, a3);                              // dz: its seed is stored below
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(t4, v0, 1);
    r.andi(v0, t4, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(t5, v0, 2);
    r.lhu(v0, x, t0);                                 // the position
    r.nop();
    r.addu(v0, v0, a0);
    r.sh(v0, x, a2);
    r.lhu(v0, y, t0);
    r.nop();
    r.addu(v0, v0, a1);
    r.sh(v0, y, a2);
    r.lhu(v0, z, t0);
    r.sh(t4, seed, a3);
    r.addu(v0, v0, t5);
    r.sh(v0, z, a2);
    SPARK_VELOCITY(x, vx, 0);
    SPARK_VELOCITY(y, vy, 2);
    SPARK_VELOCITY(z, vz, 4);
    r.addiu(t2, t2, -1);
    BGEZ(t2, 0x8013E0C0, r.addiu(a2, a2, -static_cast<int16_t>(stage_effect_rec::size)));
  BLOCK(0x8013E224, 2)
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

#undef SPARK_VELOCITY
#undef SPARK_OFFSET

// One axis of the step: the halfword at `off` += the velocity's (16-bit wrap).
#define SPARK_MOVE(off)                           \
    r.lhu(v0, (off), v1);                         \
    r.lhu(a1, stage_effect_rec::vel + (off), v1); \
    r.nop();                                      \
    r.addu(v0, v0, a1);                           \
    r.sh(v0, (off), v1)

// One axis of the tail: pos - 2 vel, to the stack point at sp+16.
#define SPARK_TAIL(off)                           \
    r.lh(v1, stage_effect_rec::vel + (off), a1);  \
    r.lhu(v0, (off), a1);                         \
    r.sll(v1, v1, 1);                             \
    r.subu(v0, v0, v1);                           \
    r.sh(v0, sp_tail + (off), sp)

// The body "handles the two resume entries and the block starts 0x8013E344, 0x8013E354,
// 0x8013E364, 0x8013E3A4, 0x8013E47C and 0x8013E488".
PSX_BODY_ACCEPTS(8013E22C, 8013E2CC, 8013E2D4, 8013E344, 8013E354, 8013E364, 8013E3A4, 8013E47C, 8013E488)
PSX_ROUTINE(8013E22C, 8013E2CC, 8013E2D4)
  BLOCK(0x8013E22C, 10)
    r.addiu(sp, sp, -56);
    r.sw(s0, 40, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(s2, 48, sp);
    r.sw(s1, 44, sp);
    r.sw(ra, 52, sp);
    r.li(a0, last);
    r.lui(v1, hi(gv_stage_effects + last_offset));
    r.addiu(v1, v1, lo(gv_stage_effects + last_offset));
  // ---- the step pass ----
  BLOCK(0x8013E254, 4)                                // loop head: the entry at v1
    r.lbu(v0, stage_effect_rec::life, v1);
    r.lbu(a1, stage_effect_rec::delay, v1);
    BEQ(v0, zero, 0x8013E2B8, r.nop());
  BLOCK(0x8013E264, 2)
    BEQ(a1, zero, 0x8013E278, r.addiu(v0, v0, -1));
  BLOCK(0x8013E26C, 3)                                // waiting: count the delay down
    r.addiu(a1, a1, -1);
    J(0x8013E2B8, r.sb(a1, stage_effect_rec::delay, v1));
  BLOCK(0x8013E278, 16)                               // a frame off, a step on
    r.sb(v0, stage_effect_rec::life, v1);
    SPARK_MOVE(0);
    SPARK_MOVE(2);
    SPARK_MOVE(4);
  BLOCK(0x8013E2B8, 3)
    r.addiu(a0, a0, -1);
    BGEZ(a0, 0x8013E254, r.addiu(v1, v1, -static_cast<int16_t>(stage_effect_rec::size)));
  BLOCK(0x8013E2C4, 2)
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013E2CC, 2)
    JAL(res_load_translation, r.move(a0, s0));
  // ---- the drawing pass ----
  BLOCK(0x8013E2D4, 28)
    r.lui(v0, main_hi);
    r.lw(a3, lo(packet_ptr), v0);
    r.lw(v1, lo(buf_index), v0);
    r.nop();
    FB_TIMES_BUF(t3, v1);
    r.lui(v1, hi(ot_first0));
    r.addiu(v1, v1, lo(ot_first0));
    r.addu(t3, t3, v1);                               // the ordering table
    r.lui(t5, static_cast<uint16_t>(draw_mode >> 16));
    r.ori(t5, t5, static_cast<uint16_t>(draw_mode));
    r.lui(t9, static_cast<uint16_t>(line_cmd >> 16));
    r.lui(t1, 0x00FF);
    r.ori(t1, t1, 0xFFFF);
    r.lui(t2, 0xFF00);
    r.li(s1, line_words);
    r.li(s2, -128);
    r.addiu(a2, a3, 20);
    r.li(t0, last);
    r.lui(a1, hi(gv_stage_effects));
    r.addiu(a1, a1, lo(gv_stage_effects));
    r.addiu(a1, a1, last_offset);
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x8013E344, 4)                                // loop head: the entry at a1
    r.lbu(v0, stage_effect_rec::life, a1);
    r.nop();
    BEQ(v0, zero, 0x8013E47C, r.nop());
  BLOCK(0x8013E354, 4)
    r.lbu(v0, stage_effect_rec::delay, a1);
    r.nop();
    BNE(v0, zero, 0x8013E47C, r.nop());
  BLOCK(0x8013E364, 16)                               // the head and its depth
    PROJECT_DEPTH_IN_TABLE(a1, stage_effect_rec::pos, sp_head_xy, sp_depth);   // out of the table: the pass ends
    BEQ(v0, zero, 0x8013E488, r.nop());
  BLOCK(0x8013E3A4, 54)                               // the tail, the line, the link
    SPARK_TAIL(0);
    SPARK_TAIL(2);
    SPARK_TAIL(4);
    r.lwc2(gte_vxy0, sp_tail, sp);
    r.lwc2(gte_vz0, sp_tail + 4, sp);
    r.lbu(v0, stage_effect_rec::life, a1);
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, sp_tail_xy, sp);
    r.sll(v0, v0, 3);
    r.subu(v0, s2, v0);
    r.andi(v0, v0, 0xFF);                             // c
    r.sb(s1, 3, a3);
    r.sll(v1, v0, 16);
    r.or_(v1, v1, t9);
    r.sll(a0, v0, 7);
    r.or_(v1, v1, a0);
    r.or_(v1, v1, v0);
    r.sw(v1, 8, a3);                                  // head colour (c, c / 2, c)
    r.sw(zero, 16, a3);                               // tail colour: black
    r.lw(v0, sp_head_xy, sp);
    r.lw(a0, sp_tail_xy, sp);
    r.sw(v0, 12, a3);
    r.sw(t5, 4, a3);
    r.sw(a0, 0, a2);
    r.lw(v1, sp_depth, sp);
    r.nop();
    r.sll(v1, v1, 2);
    r.addu(v1, v1, t3);                               // the entry of the depth
    r.lw(v0, 0, a3);
    r.lw(a0, 0, v1);
    r.and_(v0, v0, t2);
    r.and_(a0, a0, t1);
    r.or_(v0, v0, a0);
    r.sw(v0, 0, a3);
    r.lw(v0, 0, v1);
    r.and_(a0, a3, t1);
    r.and_(v0, v0, t2);
    r.or_(v0, v0, a0);
    r.sw(v0, 0, v1);
    r.addiu(a3, a3, line_size);
    r.addiu(a2, a2, line_size);
  BLOCK(0x8013E47C, 3)
    r.addiu(t0, t0, -1);
    BGEZ(t0, 0x8013E344, r.addiu(a1, a1, -static_cast<int16_t>(stage_effect_rec::size)));
  BLOCK(0x8013E488, 8)
    r.lui(v0, main_hi);
    r.sw(a3, lo(packet_ptr), v0);
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

#undef SPARK_MOVE
#undef SPARK_TAIL
