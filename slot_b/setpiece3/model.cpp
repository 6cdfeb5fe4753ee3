// The object's model draw (guest 0x8013DB94) and the model pass (0x8013DDC4) that calls it
// once per frame with a0 = gv_sp3_obj.
//
// Model pass: the scale S by gv_sp3_ctl.phase p and its countdown c - 20 and above 1.0 (no
// bob); 0x13 1.5; 2 (8192 - 256 c, 8192 + 256 c, 8192 - 256 c); 4 (1024 + 256 c, 32768 -
// 1024 c, 1024 + 256 c); 3 (8192 - 1024 c, 8192 + 4096 c, 8192 - 1024 c) while c is below 8,
// else nothing at all is done this frame; any other 1.8. Below 20 the object bobs: bob_angle
// := (bob_angle + 68) rem 4096 (sign kept), y += res_sin(it) >> 6 for the draw. The tint T
// pulses with gv_sp3_pulse_tick t once hits are 2 or fewer: hits 2: n = t & 15 folded at 8,
// T = 0x10000 | n << 4; hits 0, 1: n = t & 7 folded at 4, T = 0x10000 | n << 5; else 0.
// Then the draw (record, &S, T), y restored and t := (t + 1) & 0xFF.
//
// Model draw, a0 = record, a1 = scale, a2 = tint; v0 = 1 when culled, else 0: the view loaded;
// the low halves of the position projected (res_project_point); culled unless the screen x
// is -128..512, y -128..440 and the depth 1..4096. The matrix is built from the facing and
// scaled by S. While the closing sequence runs the facing turns by 113 about y (identity,
// res_rotate_matrix_y, res_apply_matrix in place), and once its last stage is over the
// matrix is squashed by (4096 - 128 k, 4096 + 1024 k, 4096 - 128 k), k = end_squash, and the
// facing turns a second time. res_prepare_model(record, 3), res_update_model(record); then
// in phases 2..4 and the closing sequence the resident route (res_prepare_draw_e with the u16
// at +6 of the player's data block, res_draw_model_e), else the scene library's colour draw
// (func_8013D0A0) with T.
//
// Frames: the pass 48 bytes (S at sp+16, s0 the record at +32, s1 the saved y at +36, ra at
// +40); the draw 112 bytes (the point at sp+16, the work matrix at +24, the squash vector at
// +56, the screen word at +72, the depth at +76; s0..s5 at +80..+100, ra at +104). In the
// draw s0 = the record, s1 = S (then k), s2 = T, s3 = the view (then the work matrix, then
// gv_model_view), s4 = the control block, s5 = &facing.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"

using namespace psx;

namespace {
using O = sp3_obj_rec;
using C = sp3_ctl_rec;
constexpr uint32_t model_draw = 0x8013DB94;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint32_t player_data = gv_player + player_rec::data_ptr;
constexpr int16_t sp_point = 16, sp_work = 24, sp_squash = 56, sp_screen = 72, sp_depth = 76;
constexpr int16_t sp_scale = 16;

constexpr int16_t screen_left = 128;
constexpr uint32_t screen_span = 641, depth_limit = 4097;
constexpr int16_t screen_top = -128, screen_bottom = 441;
constexpr uint32_t turn = 113;
constexpr uint32_t draw_prepare = 0x8013DD08, draw_exit = 0x8013DDA0;

constexpr uint32_t bob_step = 68;
constexpr uint32_t pass_bob = 0x8013DEBC, pass_tint = 0x8013DEF8, pass_draw = 0x8013DF70;
constexpr uint32_t pass_exit = 0x8013DF9C;
}  // namespace

PSX_ROUTINE(8013DB94, 8013DBD0, 8013DBD8, 8013DC04, 8013DC60, 8013DC6C, 8013DC8C, 8013DC98, 8013DCA8,
            8013DCCC, 8013DCF8, 8013DD08, 8013DD14, 8013DD1C, 8013DD64, 8013DD78, 8013DD9C)
  BLOCK(0x8013DB94, 15)
    r.addiu(sp, sp, -112);
    r.sw(s0, 80, sp);
    r.sw(s1, 84, sp);
    r.sw(s2, 88, sp);
    r.sw(s3, 92, sp);
    r.sw(s4, 96, sp);
    r.sw(s5, 100, sp);
    r.sw(ra, 104, sp);
    r.move(s0, a0);                                   // the record
    r.move(s1, a1);                                   // the scale
    r.move(s2, a2);                                   // the tint
    r.lui(s3, hi(gv_view_matrix));
    r.addiu(s3, s3, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s3));
  BLOCK(0x8013DBD0, 2)
    JAL(res_load_translation, r.move(a0, s3));
  BLOCK(0x8013DBD8, 11)
    r.lhu(v0, O::pos_x, s0);
    r.lhu(v1, O::pos_y, s0);
    r.lhu(a0, O::pos_z, s0);
    r.sh(v0, sp_point, sp);
    r.sh(v1, sp_point + 2, sp);
    r.sh(a0, sp_point + 4, sp);
    r.addiu(a0, sp, sp_point);
    r.addiu(a1, sp, sp_screen);
    r.addiu(a2, sp, sp_depth);
    JAL(res_project_point, r.move(a3, a2));
  // ---- the cull: v0 = 1 goes out with every branch taken ----
  BLOCK(0x8013DC04, 7)
    r.lhu(v1, sp_screen, sp);
    r.move(a3, v0);                                   // the depth
    r.addiu(v1, v1, screen_left);
    r.andi(v1, v1, 0xFFFF);
    r.sltiu(v1, v1, screen_span);
    BEQ(v1, zero, draw_exit, r.li(v0, 1));
  BLOCK(0x8013DC20, 5)
    r.lh(v1, sp_screen + 2, sp);
    r.nop();
    r.slti(a0, v1, screen_top);
    BNE(a0, zero, draw_exit, r.nop());
  BLOCK(0x8013DC34, 3)
    r.slti(a0, v1, screen_bottom);
    BEQ(a0, zero, draw_exit, r.nop());
  BLOCK(0x8013DC40, 3)
    r.slti(a0, a3, depth_limit);
    BEQ(a0, zero, draw_exit, r.nop());
  BLOCK(0x8013DC4C, 2)
    BLEZ(a3, draw_exit, r.addiu(a0, s0, O::facing));
  // ---- the matrix ----
  BLOCK(0x8013DC54, 3)
    r.lw(a1, O::matrix, s0);
    JAL(res_make_model_matrix, r.nop());
  BLOCK(0x8013DC60, 3)
    r.lw(a0, O::matrix, s0);
    JAL(res_scale_matrix, r.move(a1, s1));
  BLOCK(0x8013DC6C, 5)
    r.lui(s4, hi(gv_sp3_ctl));
    r.lbu(v0, lo(gv_sp3_ctl + C::end_seq), s4);
    r.addiu(s4, s4, lo(gv_sp3_ctl));
    BEQ(v0, zero, draw_prepare, r.addiu(s5, s0, O::facing));
  BLOCK(0x8013DC80, 3)                                // the closing sequence: a turn about y
    r.addiu(s3, sp, sp_work);
    JAL(res_make_identity_matrix, r.move(a0, s3));
  BLOCK(0x8013DC8C, 3)
    r.li(a0, turn);
    JAL(res_rotate_matrix_y, r.move(a1, s3));
  BLOCK(0x8013DC98, 4)
    r.move(a0, s3);
    r.move(a1, s5);
    JAL(res_apply_matrix, r.move(a2, s5));
  BLOCK(0x8013DCA8, 4)
    r.lbu(v0, C::end_stage, s4);
    r.nop();
    BNE(v0, zero, draw_prepare, r.nop());
  BLOCK(0x8013DCB8, 5)                                // after the final burst: the squash
    r.lhu(s1, C::end_squash, s4);                     // k
    r.addiu(a0, sp, sp_squash);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 16));
  BLOCK(0x8013DCCC, 11)
    r.li(v1, 4096);
    r.sll(v0, s1, 7);
    r.subu(v0, v1, v0);
    r.sw(v0, sp_squash, sp);
    r.sw(v0, sp_squash + 8, sp);
    r.sll(v0, s1, 10);
    r.addu(v0, v1, v0);
    r.sw(v0, sp_squash + 4, sp);
    r.lw(a0, O::matrix, s0);
    JAL(res_scale_matrix, r.addiu(a1, sp, sp_squash));
  BLOCK(0x8013DCF8, 4)                                // and a second turn
    r.move(a0, s3);
    r.move(a1, s5);
    JAL(res_apply_matrix, r.move(a2, s5));
  BLOCK(0x8013DD08, 3)
    r.move(a0, s0);
    JAL(res_prepare_model, r.li(a1, 3));
  BLOCK(0x8013DD14, 2)
    JAL(res_update_model, r.move(a0, s0));
  // ---- the draw route ----
  BLOCK(0x8013DD1C, 6)
    r.lbu(v0, C::phase, s4);
    r.nop();
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 3);
    BNE(v0, zero, 0x8013DD44, r.nop());
  BLOCK(0x8013DD34, 4)
    r.lbu(v0, C::end_seq, s4);
    r.nop();
    BEQ(v0, zero, 0x8013DD80, r.nop());
  BLOCK(0x8013DD44, 8)                                // phases 2..4 and the closing: the resident route
    r.lui(v0, hi(player_data));
    r.lw(v0, lo(player_data), v0);
    r.lui(s3, hi(gv_model_view));
    r.addiu(s3, s3, lo(gv_model_view));
    r.lhu(a1, 6, v0);
    r.move(a0, s3);
    JAL(res_prepare_draw_e, r.nop());
  BLOCK(0x8013DD64, 5)
    r.lui(v0, hi(ot_ptr));
    r.lw(a0, lo(ot_ptr), v0);
    r.move(a1, s3);
    JAL(res_draw_model_e, r.move(a2, s0));
  BLOCK(0x8013DD78, 2)
    J(draw_exit, r.move(v0, zero));
  BLOCK(0x8013DD80, 7)                                // the colour draw with the tint
    r.lui(v0, hi(ot_ptr));
    r.lw(a0, lo(ot_ptr), v0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    r.move(a2, s0);
    JAL(colour_draw, r.move(a3, s2));
  BLOCK(0x8013DD9C, 1)
    r.move(v0, zero);
  BLOCK(0x8013DDA0, 9)
    r.lw(ra, 104, sp);
    r.lw(s5, 100, sp);
    r.lw(s4, 96, sp);
    r.lw(s3, 92, sp);
    r.lw(s2, 88, sp);
    r.lw(s1, 84, sp);
    r.lw(s0, 80, sp);
    JR(ra, r.addiu(sp, sp, 112));
PSX_END

// The three words of S at sp+16 from V (x, z) and W (y).
#define SCALE3(V, W)                 \
    r.sw(V, sp_scale, sp);           \
    r.sw(W, sp_scale + 4, sp)

PSX_ROUTINE(8013DDC4, 8013DEE8, 8013DF84)
  BLOCK(0x8013DDC4, 12)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.sw(s1, 36, sp);
    r.sw(ra, 40, sp);
    r.move(s0, a0);                                   // the record
    r.lw(s1, O::pos_y, a0);                           // y, restored after the draw
    r.lui(v1, hi(gv_sp3_ctl));
    r.lbu(v0, lo(gv_sp3_ctl + C::phase), v1);
    r.nop();
    r.sltiu(a0, v0, 20);
    BNE(a0, zero, 0x8013DE08, r.li(a0, 0x13));
  BLOCK(0x8013DDF4, 5)                                // 20 and above: 1.0, no bob
    r.li(v0, 4096);
    SCALE3(v0, v0);
    J(pass_tint, r.sw(v0, sp_scale + 8, sp));
  BLOCK(0x8013DE08, 2)
    BNE(v0, a0, 0x8013DE24, r.li(a0, 2));
  BLOCK(0x8013DE10, 5)                                // 0x13: 1.5
    r.li(a1, 0x1800);
    SCALE3(a1, a1);
    J(pass_bob, r.sw(a1, sp_scale + 8, sp));
  BLOCK(0x8013DE24, 2)
    BNE(v0, a0, 0x8013DE4C, r.lw(a1, lo(gv_sp3_ctl + C::countdown), v1));
  BLOCK(0x8013DE2C, 8)                                // 2: narrowing, growing taller
    r.sll(a1, a1, 8);
    r.li(a2, 8192);
    r.subu(a3, a2, a1);
    r.addu(a1, a2, a1);
    SCALE3(a3, a1);
    J(pass_bob, r.sw(a3, sp_scale + 8, sp));
  BLOCK(0x8013DE4C, 3)
    r.li(a0, 4);
    BNE(v0, a0, 0x8013DE7C, r.li(a0, 3));
  BLOCK(0x8013DE58, 9)                                // 4: back from a tall, narrow shape
    r.sll(a3, a1, 8);
    r.addiu(a3, a3, 1024);
    r.sll(a1, a1, 10);
    r.li(a2, 32768);
    r.subu(a1, a2, a1);
    SCALE3(a3, a1);
    J(pass_bob, r.sw(a3, sp_scale + 8, sp));
  BLOCK(0x8013DE7C, 2)
    BNE(v0, a0, 0x8013DEAC, r.slti(a0, a1, 8));
  BLOCK(0x8013DE84, 2)                                // 3: hidden from 8 on
    BEQ(a0, zero, pass_exit, r.sll(a3, a1, 10));
  BLOCK(0x8013DE8C, 8)
    r.li(a2, 8192);
    r.subu(a3, a2, a3);
    r.sll(a1, a1, 12);
    r.addu(a1, a2, a1);
    SCALE3(a3, a1);
    J(pass_bob, r.sw(a3, sp_scale + 8, sp));
  BLOCK(0x8013DEAC, 4)                                // any other phase below 20: 1.8
    r.li(a1, 0x1CCC);
    SCALE3(a1, a1);
    r.sw(a1, sp_scale + 8, sp);
  BLOCK(0x8013DEBC, 11)                               // the bob
    r.lh(v0, O::bob_angle, s0);
    r.nop();
    r.addiu(a0, v0, bob_step);
    r.sra(v1, a0, 31);                                // rem 4096, keeping the sign
    r.srl(v1, v1, 20);
    r.addu(v1, a0, v1);
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(a0, a0, v1);
    JAL(res_sin, r.sh(a0, O::bob_angle, s0));
  BLOCK(0x8013DEE8, 4)
    r.lw(v1, O::pos_y, s0);
    r.sra(v0, v0, 6);
    r.addu(v1, v1, v0);
    r.sw(v1, O::pos_y, s0);
  // ---- the tint ----
  BLOCK(0x8013DEF8, 7)
    r.lbu(v1, O::hits, s0);
    r.lui(v0, hi(gv_sp3_pulse_tick));
    r.lw(a0, lo(gv_sp3_pulse_tick), v0);
    r.move(a2, zero);
    r.li(v0, 2);
    BNE(v1, v0, 0x8013DF3C, r.nop());
  BLOCK(0x8013DF14, 4)                                // 2 hits left: 0 .. 112 and back over 16
    r.andi(a0, a0, 15);
    r.sltiu(v0, a0, 8);
    BNE(v0, zero, 0x8013DF2C, r.nop());
  BLOCK(0x8013DF24, 2)
    r.li(v0, 15);
    r.subu(a0, v0, a0);
  BLOCK(0x8013DF2C, 4)
    r.sll(a0, a0, 4);
    r.lui(v0, 1);
    J(pass_draw, r.or_(a2, a0, v0));
  BLOCK(0x8013DF3C, 3)
    r.sltiu(v0, v1, 2);
    BEQ(v0, zero, pass_draw, r.nop());
  BLOCK(0x8013DF48, 4)                                // 0 or 1 left: 0 .. 96 and back over 8
    r.andi(a0, a0, 7);
    r.sltiu(v0, a0, 4);
    BNE(v0, zero, 0x8013DF60, r.nop());
  BLOCK(0x8013DF58, 2)
    r.li(v0, 7);
    r.subu(a0, v0, a0);
  BLOCK(0x8013DF60, 4)
    r.sll(a0, a0, 5);
    r.lui(v0, 1);
    r.or_(a2, a0, v0);
    r.nop();
  BLOCK(0x8013DF70, 5)
    r.move(a0, s0);
    r.addiu(a1, sp, sp_scale);
    r.nop();
    JAL(model_draw, r.nop());
  BLOCK(0x8013DF84, 6)
    r.lui(v1, hi(gv_sp3_pulse_tick));
    r.lw(v0, lo(gv_sp3_pulse_tick), v1);
    r.sw(s1, O::pos_y, s0);                           // y as it was
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFF);
    r.sw(v0, lo(gv_sp3_pulse_tick), v1);
  BLOCK(0x8013DF9C, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef SCALE3
