// The converging streaks: the burst that fills gv_sp3_streaks (guest 0x8013EEC0), the streak
// line pass that moves and draws them (0x8013F06C) and the shield-raise burst (0x80140F68).
//
// Burst, a0 = the object, a1 = wide (non-zero) or small (0); a leaf without a frame. For the
// 32 records in address order, with X, Y, Z the low halves of the object's position and R the
// upper byte of each new seed (seed := seed x 5 + 1): life 32; kind R & 1; delay R & 15; then
//   wide:  x = X + (R - 128) x 16, y = Y + 16 R - 2638, focus_dy -590, z = Z + (R - 128) x 16;
//   small: x = X + (R - 128) x 8,  y = Y - 4 R,         focus_dy -64,  z = Z + (R - 128) x 8.
// Five draws per record in the order kind, delay, x, y, z; positions stored as halfwords.
//
// Line pass, a0 = the object. Move: every live record waits out its delay, else loses a
// frame of life and eases toward its focus point (object x, object y + focus_dy, object z):
// c := (7 c + focus) / 8 toward zero. Draw: the view loaded (res_load_rotation,
// res_load_translation), then for every live record without a delay, in address order: RTPS
// of its point, depth SZ3 / 4; a depth outside 1..4095 ends the drawing for this frame. Kind 1
// spawns group 0xCF at the record (gv_sp3_fx_params); kind 0 projects the focus point too and
// links a 24-byte line packet - draw mode 0xE1000220, shaded semi-transparent line 0x52 from
// the streak in 0xA05A28 to the focus in 0x1E140A - at the head of the depth's ordering-table
// entry. The cursor main_rec.packet_ptr is read once and written back once; the packet area
// is not bounded here. Frame 80 bytes: the focus point at sp+16, the streak's screen word at
// +24, its depth at +28, the focus's screen word at +32; s0..s7 at +40..+68, fp at +72, ra at
// +76. While drawing: s0 the index, s1 the record, s2 the cursor, s3 the ordering table, s4 the
// object, s5 the draw-mode word, s6 0x00FFFFFF, s7 0xFF000000.
//
// Shield-raise burst, a0 = the object, a1 = a point: res_start_area_effect(point, 0, 0x101,
// 0x800) three times, the volley at the point (func_8013DFB0), shield 15 and timer 30, a small
// streak burst, res_shake_camera(1), res_play_sound(0x27) and (0x92). Frame 32 bytes: s0 (the
// object), s1 (the point), s2 (rounds left) at sp+16..+24, ra at +28.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"
#include "shared/frame_buffer.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
using S = sp3_streak_rec;
using O = sp3_obj_rec;

constexpr uint32_t streak_life = 32;
constexpr int16_t wide_rise = -2638, wide_focus = -590, small_focus = -64;

constexpr uint32_t gte_cmd_rtps = 0x4A180001;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t ot_first0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t draw_mode = 0xE1000220;
constexpr uint32_t line_first = 0x52A05A28;          // the command with the streak's colour
constexpr uint32_t line_second = 0x001E140A;         // the focus point's colour
constexpr uint8_t line_words = 5;
constexpr int16_t line_size = 24;
constexpr uint32_t streak_group = 0xCF;
constexpr int16_t sp_focus = 16, sp_xy = 24, sp_depth = 28, sp_focus_xy = 32;
constexpr uint16_t main_hi = hi(gv_main);
static_assert(hi(packet_ptr) == main_hi && hi(buf_index) == main_hi && hi(ot_first0) == main_hi);

constexpr uint32_t draw_next = 0x8013F328, draw_end = 0x8013F338, draw_group = 0x8013F310;
constexpr uint32_t shield_rounds = 3, area_kind = 0x101, area_size = 0x800;
constexpr uint32_t raised_shield = 15, raised_timer = 30;
constexpr uint32_t raise_sound_a = 0x27, raise_sound_b = 0x92;
}  // namespace

// 7 instructions: one draw of the seed (its page in a2), v0 := the new seed >> 8; a3 scratch,
// FILL in the load's delay slot.
#define DRAW(FILL)                                   \
    SEED_ADVANCE(v0, a3, lo(gv_rand_seed), a2, FILL); \
    r.srl(v0, v0, 8)

// x or z of the burst: BASE + (R - 128) << SHIFT, into v1 (after DRAW).
#define SCATTER(BASE, SHIFT)                         \
    r.andi(v0, v0, 0xFF);                            \
    r.addiu(v0, v0, -128);                           \
    r.sll(v0, v0, SHIFT);                            \
    r.addu(v1, BASE, v0)

PSX_ROUTINE(8013EEC0)
  BLOCK(0x8013EEC0, 8)
    r.lhu(t2, O::pos_x, a0);
    r.lhu(t3, O::pos_y, a0);
    r.lhu(t4, O::pos_z, a0);
    r.lui(t0, hi(gv_sp3_streaks));
    r.addiu(t0, t0, lo(gv_sp3_streaks));
    r.li(t1, sp3_streak_count - 1);
    r.lui(a2, hi(gv_rand_seed));
    r.li(t5, streak_life);
  BLOCK(0x8013EEE0, 18)                               // loop head: the record at t0
    DRAW(r.sb(t5, S::life, t0));
    r.andi(v1, v0, 1);                                // kind
    DRAW(r.sb(v1, S::kind, t0));
    r.andi(v1, v0, 15);                               // delay
    BEQ(a1, zero, 0x8013EFBC, r.sb(v1, S::delay, t0));
  // ---- wide ----
  BLOCK(0x8013EF28, 37)
    DRAW(r.nop());
    SCATTER(t2, 4);
    DRAW(r.sh(v1, S::pos, t0));
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 4);
    r.addu(v0, t3, v0);
    r.addiu(v1, v0, wide_rise);
    DRAW(r.sh(v1, S::pos + 2, t0));
    r.li(v1, wide_focus);
    r.sh(v1, S::focus_dy, t0);
    SCATTER(t4, 4);
    J(0x8013F048, r.sh(v1, S::pos + 4, t0));
  // ---- small ----
  BLOCK(0x8013EFBC, 35)
    DRAW(r.nop());
    SCATTER(t2, 3);
    DRAW(r.sh(v1, S::pos, t0));
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 2);
    r.subu(v1, t3, v0);
    DRAW(r.sh(v1, S::pos + 2, t0));
    r.li(v1, small_focus);
    r.sh(v1, S::focus_dy, t0);
    SCATTER(t4, 3);
    r.sh(v1, S::pos + 4, t0);
  BLOCK(0x8013F048, 3)
    r.addiu(t1, t1, -1);
    BGEZ(t1, 0x8013EEE0, r.addiu(t0, t0, S::size));
  BLOCK(0x8013F054, 2)
    JR(ra, r.nop());
PSX_END

#undef DRAW
#undef SCATTER

// One axis of the easing: the halfword at OFF := (7 c + the object's word at OBJ [+ DY]) / 8.
#define EASE_AXIS(off, obj, DY)                      \
    r.lh(v0, (off), v1);                             \
    r.lw(a0, (obj), s4);                             \
    DY;                                              \
    r.sll(t0, v0, 3);                                \
    r.subu(t0, t0, v0);                              \
    r.addu(t0, t0, a0);                              \
    r.sra(a0, t0, 31);                               \
    r.srl(a0, a0, 29);                               \
    r.addu(t0, t0, a0);                              \
    r.sra(t0, t0, 3);                                \
    r.sh(t0, (off), v1)

PSX_ROUTINE(8013F06C, 8013F184, 8013F18C, 8013F328)
  BLOCK(0x8013F06C, 19)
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
    r.move(s4, a0);                                   // the object
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.lui(s5, static_cast<uint16_t>(draw_mode >> 16));
    r.ori(s5, s5, static_cast<uint16_t>(draw_mode));
    r.lui(v1, hi(gv_sp3_streaks));
    r.addiu(v1, v1, lo(gv_sp3_streaks));
    r.move(a2, zero);
  // ---- the move ----
  BLOCK(0x8013F0B8, 4)                                // loop head: the record at v1
    r.lbu(v0, S::life, v1);
    r.nop();
    BEQ(v0, zero, 0x8013F168, r.nop());
  BLOCK(0x8013F0C8, 4)
    r.lbu(a3, S::delay, v1);
    r.nop();
    BEQ(a3, zero, 0x8013F0E4, r.addiu(v0, v0, -1));
  BLOCK(0x8013F0D8, 3)                                // waiting: count the delay down
    r.addiu(a3, a3, -1);
    J(0x8013F168, r.sb(a3, S::delay, v1));
  BLOCK(0x8013F0E4, 33)                               // a frame of life off, one easing step
    r.sb(v0, S::life, v1);
    EASE_AXIS(0, O::pos_x, (void)0);
    r.lh(v0, 2, v1);
    r.lw(a0, O::pos_y, s4);
    r.lh(t1, S::focus_dy, v1);
    r.sll(t0, v0, 3);
    r.subu(t0, t0, v0);
    r.addu(t0, t0, a0);
    r.addu(t0, t0, t1);
    r.sra(a0, t0, 31);
    r.srl(a0, a0, 29);
    r.addu(t0, t0, a0);
    r.sra(t0, t0, 3);
    r.sh(t0, 2, v1);
    EASE_AXIS(4, O::pos_z, (void)0);
  BLOCK(0x8013F168, 5)
    r.addiu(v1, v1, S::size);
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, sp3_streak_count);
    BNE(v0, zero, 0x8013F0B8, r.nop());
  BLOCK(0x8013F17C, 2)
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x8013F184, 2)
    JAL(res_load_translation, r.move(a0, s0));
  // ---- the drawing ----
  BLOCK(0x8013F18C, 18)
    r.lui(v0, main_hi);
    r.lw(s2, lo(packet_ptr), v0);
    r.lw(v1, lo(buf_index), v0);
    r.nop();
    FB_TIMES_BUF(s3, v1);
    r.lui(v1, hi(ot_first0));
    r.addiu(v1, v1, lo(ot_first0));
    r.addu(s3, s3, v1);                               // the ordering table
    r.lui(s6, 0x00FF);
    r.ori(s6, s6, 0xFFFF);
    r.lui(s7, 0xFF00);
    r.lui(s1, hi(gv_sp3_streaks));
    r.addiu(s1, s1, lo(gv_sp3_streaks));
    r.move(s0, zero);
  BLOCK(0x8013F1D4, 4)                                // loop head: the record at s1
    r.lbu(v0, S::life, s1);
    r.nop();
    BEQ(v0, zero, draw_next, r.nop());
  BLOCK(0x8013F1E4, 4)
    r.lbu(v0, S::delay, s1);
    r.nop();
    BNE(v0, zero, draw_next, r.nop());
  BLOCK(0x8013F1F4, 16)                               // the streak's screen position and depth
    PROJECT_DEPTH_IN_TABLE(s1, S::pos, sp_xy, sp_depth);   // out of the table: the drawing ends
    BEQ(v0, zero, draw_end, r.nop());
  BLOCK(0x8013F234, 4)
    r.lbu(v0, S::kind, s1);
    r.nop();
    BNE(v0, zero, draw_group, r.nop());
  BLOCK(0x8013F244, 51)                               // a line: the focus point, the packet, the link
    r.lhu(v0, O::pos_x, s4);
    r.nop();
    r.sh(v0, sp_focus, sp);
    r.lhu(v0, O::pos_y, s4);
    r.lhu(v1, S::focus_dy, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, sp_focus + 2, sp);
    r.lhu(v0, O::pos_z, s4);
    r.nop();
    r.sh(v0, sp_focus + 4, sp);
    r.lwc2(gte_vxy0, sp_focus, sp);
    r.lwc2(gte_vz0, sp_focus + 4, sp);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.swc2(gte_sxy2, sp_focus_xy, sp);
    r.li(v0, line_words);
    r.sb(v0, 3, s2);
    r.lui(v0, static_cast<uint16_t>(line_first >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(line_first));
    r.sw(v0, 8, s2);
    r.lui(v0, static_cast<uint16_t>(line_second >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(line_second));
    r.sw(v0, 16, s2);
    r.lw(v0, sp_xy, sp);
    r.nop();
    r.sw(v0, 12, s2);
    r.sw(s5, 4, s2);
    r.lw(v0, sp_focus_xy, sp);
    r.nop();
    r.sw(v0, 20, s2);
    r.lw(v1, sp_depth, sp);
    r.nop();
    r.sll(v1, v1, 2);
    r.addu(v1, v1, s3);                               // the entry of the depth
    r.nop();
    OT_LINK_MASKED_FILLED(s2, v1, s6, s7);
    r.addiu(s2, s2, line_size);
    J(draw_next, r.nop());
  BLOCK(0x8013F310, 6)                                // kind 1: an effect group instead
    r.li(a0, streak_group);
    r.move(a1, s1);
    r.lui(a2, hi(gv_sp3_fx_params));
    r.move(a3, zero);
    JAL(res_spawn_effect_group, r.addiu(a2, a2, lo(gv_sp3_fx_params)));
  BLOCK(0x8013F328, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, sp3_streak_count);
    BNE(v0, zero, 0x8013F1D4, r.addiu(s1, s1, S::size));
  BLOCK(0x8013F338, 14)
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

#undef EASE_AXIS

PSX_ROUTINE(80140F68, 80140F9C, 80140FB0, 80140FCC, 80140FD4, 80140FDC, 80140FE4)
  BLOCK(0x80140F68, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.move(s0, a0);                                   // the object
    r.move(s1, a1);                                   // the point
    r.li(s2, shield_rounds - 1);
  BLOCK(0x80140F88, 5)                                // loop head: one area effect
    r.move(a0, s1);
    r.move(a1, zero);
    r.li(a2, area_kind);
    JAL(res_start_area_effect, r.li(a3, area_size));
  BLOCK(0x80140F9C, 3)
    r.addiu(s2, s2, -1);
    BGEZ(s2, 0x80140F88, r.nop());
  BLOCK(0x80140FA8, 2)
    JAL(volley, r.move(a0, s1));
  BLOCK(0x80140FB0, 7)                                // the shield is up before the streaks start
    r.li(v0, raised_shield);
    r.sh(v0, O::shield, s0);
    r.li(v0, raised_timer);
    r.sh(v0, O::timer, s0);
    r.move(a0, s0);
    JAL(streak_burst, r.move(a1, zero));
  BLOCK(0x80140FCC, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80140FD4, 2)
    JAL(res_play_sound, r.li(a0, raise_sound_a));
  BLOCK(0x80140FDC, 2)
    JAL(res_play_sound, r.li(a0, raise_sound_b));
  BLOCK(0x80140FE4, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
