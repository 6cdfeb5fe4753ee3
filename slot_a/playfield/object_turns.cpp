// The direction object passes and the heading turn. The passes take a0 = obj_rec and pose
// it with a matrix of their own in gv_player_matrix (rotation from two vectors in the
// scratchpad, translation x, y, 0xA40, then gv_view_matrix x it and res_set_model_view into
// gv_model_view), which the object update pass draws right after with res_draw_model_d.
//
// Homing flyer (guest 0x8013C5F0), kind word 4: z := 0xA40. While play_rec.variant is not
// 1: gv_rand_seed steps (seed * 5 + 1) and a high byte below 2 fires the three-shot spread
// func_801395B8(&pos, &dir, 1); func_80138958(x + vel.x, y + vel.y) not 0 moves it by
// dir >> 8; the heading (dir.x, dir.y, 0) at 0x1F800020 is turned by func_8013C4D4 toward
// the normalised direction to its target (0x1F800030, low halves of the s32 words) by at
// most 11 and stored back into dir. Loop B: the vectors (-4096, 0, 0) and (0, 0, 4096).
// Frame 32: s0 +16 (the scratchpad, then gv_player_matrix), s1 +20 (obj), ra +24.
//
// Spinning drifter (0x8013C368), kind word 5: z := 0xA40; while play_rec.variant is not 1
// pos += dir >> 8 and the first vector is (dir.x, dir.y, 0), in loop B (-4096, 0, 0); the
// second (0, 0, 4096); then an identity at 0x1F800000 turned about z by frame_count << 5
// and combined into the rotation with res_mul_matrix_c; loop B halves the matrix
// (res_scale_matrix_b by three words 0x800 at 0x1F800040).
// Frame 32: s0 +16 (the scratchpad), s1 +20 (gv_player_matrix), s2 +24 (obj), ra +28.
//
// Heading turn (0x8013C4D4): a0 = goal, a1 = heading (s16 x, y, z; the result), a2 = the
// largest turn. d = (goal . heading) >> 12 over x and y; d below res_cos(limit): the heading
// goes through an identity at 0x1F800000 turned about x by -limit when c = (goal.x heading.y
// - goal.y heading.x) / 4096 (toward zero) is above 0, else by +limit (res_apply_matrix);
// otherwise the goal's 8 bytes are copied over it. Then res_normalize_vector in place.
// Frame 40: s0 +16 (d, then the test), s1 +20 (heading), s2 +24 (goal), s3 +28 (limit),
// ra +32.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t variant_word = gv_play + play_rec::variant;
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t sp_first = 0x20, sp_second = 0x28, sp_goal = 0x30, sp_scale = 0x40;
}  // namespace

// ---- spinning drifter ----
// "Further resume pcs (block starts)": "pass 5: 0x8013C478, 0x8013C498".
PSX_BODY_ACCEPTS(8013C368, 8013C420, 8013C428, 8013C43C, 8013C448, 8013C478, 8013C494, 8013C498,
                 8013C4A8, 8013C4BC)
PSX_ROUTINE(8013C368, 8013C420, 8013C428, 8013C43C, 8013C448, 8013C494, 8013C4A8, 8013C4BC)
  BLOCK(0x8013C368, 15)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(scratch));
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.li(v0, 0xA40);
    r.sw(v0, obj_rec::pos + 8, s2);
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.nop();
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013C3E4, r.nop());                    // loop B: no drift
  BLOCK(0x8013C3A4, 16)
    // the drift: pos += dir >> 8; the first vector (dir.x, dir.y, 0)
    r.lh(v0, obj_rec::dir + 0, s2);
    r.lw(v1, obj_rec::pos + 0, s2);
    r.sra(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::pos + 0, s2);
    r.lh(v0, obj_rec::dir + 2, s2);
    r.lw(v1, obj_rec::pos + 4, s2);
    r.sra(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::pos + 4, s2);
    r.lhu(v0, obj_rec::dir + 0, s2);
    r.lhu(v1, obj_rec::dir + 2, s2);
    r.sh(v0, sp_first + 0, s0);
    r.sh(v1, sp_first + 2, s0);
    J(0x8013C3F4, r.sh(zero, sp_first + 4, s0));
  BLOCK(0x8013C3E4, 4)
    // facing (-4096, 0, 0)
    r.li(v0, -4096);
    r.sh(v0, sp_first + 0, s0);
    r.sh(zero, sp_first + 2, s0);
    r.sh(zero, sp_first + 4, s0);
  BLOCK(0x8013C3F4, 11)
    // the second vector (0, 0, 4096); the rotation into gv_player_matrix
    r.li(v0, 4096);
    r.sh(zero, sp_second + 0, s0);
    r.sh(zero, sp_second + 2, s0);
    r.sh(v0, sp_second + 4, s0);
    r.lui(s1, hi(gv_player_matrix));
    r.addiu(s1, s1, lo(gv_player_matrix));
    r.addiu(a0, s0, sp_first);
    r.addiu(a1, s0, sp_second);
    r.move(a2, s1);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(0x8013C420, 2)
    // the spin: frame count x 32 about z, combined into the rotation
    JAL(res_make_identity_matrix, r.move(a0, s0));
  BLOCK(0x8013C428, 5)
    r.lui(v0, hi(gv_main));
    r.lw(a0, lo(gv_main), v0);
    r.move(a1, s0);
    JAL(res_rotate_matrix_z, r.sll(a0, a0, 5));
  BLOCK(0x8013C43C, 3)
    r.move(a0, s1);
    JAL(res_mul_matrix_c, r.move(a1, s0));
  BLOCK(0x8013C448, 12)
    // translation x, y, 0xA40
    r.lw(v0, obj_rec::pos + 0, s2);
    r.li(v1, 0xA40);
    r.sw(v0, matrix_rec::t + 0, s1);
    r.sw(v1, matrix_rec::t + 8, s1);
    r.lw(v0, obj_rec::pos + 4, s2);
    r.nop();
    r.sw(v0, matrix_rec::t + 4, s1);
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013C498, r.lui(a0, hi(gv_view_matrix)));
  BLOCK(0x8013C478, 7)
    // loop B: half size
    r.li(v0, 0x800);
    r.sw(v0, sp_scale + 0, s0);
    r.sw(v0, sp_scale + 4, s0);
    r.sw(v0, sp_scale + 8, s0);
    r.move(a0, s1);
    JAL(res_scale_matrix_b, r.addiu(a1, s0, sp_scale));
  BLOCK(0x8013C494, 1)
    r.lui(a0, hi(gv_view_matrix));
  BLOCK(0x8013C498, 4)
    // view x object, then the model view for the draw
    r.addiu(a0, a0, lo(gv_view_matrix));
    r.move(a1, s1);
    JAL(res_mul_matrix, r.move(a2, s1));
  BLOCK(0x8013C4A8, 5)
    r.move(a0, s2);
    r.move(a1, s1);
    r.lui(a2, hi(gv_model_view));
    JAL(res_set_model_view, r.addiu(a2, a2, lo(gv_model_view)));
  BLOCK(0x8013C4BC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- heading turn ----
// "Further resume pcs (block starts)": "turn routine: 0x8013C53C, 0x8013C578, 0x8013C57C, 0x8013C588,
// 0x8013C58C, 0x8013C5AC, 0x8013C5CC".
PSX_BODY_ACCEPTS(8013C4D4, 8013C530, 8013C53C, 8013C544, 8013C578, 8013C57C, 8013C588, 8013C58C,
                 8013C594, 8013C5A4, 8013C5AC, 8013C5CC, 8013C5D4)
PSX_ROUTINE(8013C4D4, 8013C530, 8013C544, 8013C594, 8013C5A4, 8013C5D4)
  BLOCK(0x8013C4D4, 23)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s3, 28, sp);
    r.move(s3, a2);
    r.sw(ra, 32, sp);
    r.sw(s0, 16, sp);
    // d = (goal . heading) >> 12 over x and y
    r.lh(v0, 0, s2);
    r.lh(v1, 0, s1);
    r.lh(a0, 2, s2);
    r.lh(a1, 2, s1);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.sra(s0, v0, 12);
    JAL(res_cos, r.move(a0, s3));
  BLOCK(0x8013C530, 3)
    // further apart than the largest turn: turn by it, else take the goal
    r.slt(s0, s0, v0);
    BEQ(s0, zero, 0x8013C5AC, r.move(a0, s1));
  BLOCK(0x8013C53C, 2)
    JAL(res_make_identity_matrix, r.lui(a0, hi(scratch)));
  BLOCK(0x8013C544, 13)
    // c = goal.x heading.y - goal.y heading.x, / 4096 toward zero; c > 0 turns by -limit
    r.lh(v0, 0, s2);
    r.lh(v1, 2, s1);
    r.lh(a0, 2, s2);
    r.lh(a1, 0, s1);
    r.mult(v0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(v1);
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x8013C57C, r.nop());
  BLOCK(0x8013C578, 1)
    r.addiu(v0, v0, 4095);
  BLOCK(0x8013C57C, 3)
    r.sra(v0, v0, 12);
    BLEZ(v0, 0x8013C58C, r.move(a0, s3));
  BLOCK(0x8013C588, 1)
    r.negu(a0, s3);
  BLOCK(0x8013C58C, 2)
    JAL(res_rotate_matrix_x, r.lui(a1, hi(scratch)));
  BLOCK(0x8013C594, 4)
    r.lui(a0, hi(scratch));
    r.move(a1, s1);
    JAL(res_apply_matrix, r.move(a2, s1));
  BLOCK(0x8013C5A4, 2)
    J(0x8013C5CC, r.move(a0, s1));
  BLOCK(0x8013C5AC, 8)
    // the 8 bytes of the goal over the heading
    r.lwl(v0, 3, s2);
    r.lwr(v0, 0, s2);
    r.lwl(v1, 7, s2);
    r.lwr(v1, 4, s2);
    r.swl(v0, 3, s1);
    r.swr(v0, 0, s1);
    r.swl(v1, 7, s1);
    r.swr(v1, 4, s1);
  BLOCK(0x8013C5CC, 2)
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013C5D4, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- homing flyer ----
// "Further resume pcs (block starts)": "pass 4: 0x8013C680, 0x8013C6B0, 0x8013C780".
PSX_BODY_ACCEPTS(8013C5F0, 8013C65C, 8013C678, 8013C680, 8013C6B0, 8013C730, 8013C748, 8013C780,
                 8013C79C, 8013C7C8, 8013C7DC)
PSX_ROUTINE(8013C5F0, 8013C65C, 8013C678, 8013C730, 8013C748, 8013C79C, 8013C7C8, 8013C7DC)
  BLOCK(0x8013C5F0, 12)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    r.li(v0, 0xA40);
    r.sw(v0, obj_rec::pos + 8, s1);
    r.lui(v0, hi(variant_word));
    r.lh(v0, lo(variant_word), v0);
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013C760, r.lui(s0, hi(scratch)));   // loop B: no movement, no shots
  BLOCK(0x8013C620, 12)
    // a spread in 2 of 256: seed * 5 + 1, its high byte below 2
    r.lui(a0, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a0);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), a0);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013C65C, r.addiu(a0, s1, obj_rec::pos));
  BLOCK(0x8013C650, 3)
    r.addiu(a1, s1, obj_rec::dir);
    JAL(object_spread, r.li(a2, 1));
  BLOCK(0x8013C65C, 7)
    // the cell at pos + vel
    r.lw(a0, obj_rec::pos + 0, s1);
    r.lw(v0, obj_rec::vel + 0, s1);
    r.lw(a1, obj_rec::pos + 4, s1);
    r.lw(v1, obj_rec::vel + 4, s1);
    r.addu(a0, a0, v0);
    JAL(claim_cell, r.addu(a1, a1, v1));
  BLOCK(0x8013C678, 2)
    BEQ(v0, zero, 0x8013C6B0, r.nop());                // the cell is taken: no move
  BLOCK(0x8013C680, 12)
    // pos += dir >> 8
    r.lw(v1, obj_rec::pos + 0, s1);
    r.lh(v0, obj_rec::dir + 0, s1);
    r.nop();
    r.sra(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::pos + 0, s1);
    r.lw(v1, obj_rec::pos + 4, s1);
    r.lh(v0, obj_rec::dir + 2, s1);
    r.nop();
    r.sra(v0, v0, 8);
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::pos + 4, s1);
  BLOCK(0x8013C6B0, 32)
    // the heading (dir.x, dir.y, 0), the second vector (0, 0, 4096) and the direction to the
    // target (low halves of the s32 words), normalised
    r.lhu(v0, obj_rec::dir + 0, s1);
    r.nop();
    r.sh(v0, sp_first + 0, s0);
    r.lhu(v0, obj_rec::dir + 2, s1);
    r.nop();
    r.sh(v0, sp_first + 2, s0);
    r.sh(zero, sp_first + 4, s0);
    r.li(v0, 4096);
    r.sh(zero, sp_second + 0, s0);
    r.sh(zero, sp_second + 2, s0);
    r.sh(v0, sp_second + 4, s0);
    r.lhu(v0, obj_rec::target, s1);
    r.nop();
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_chase_targets));
    r.addu(v1, v1, v0);
    r.lw(v1, lo(gv_chase_targets), v1);
    r.nop();
    r.lhu(a0, obj_rec::pos + 0, s1);
    r.lhu(v0, 0, v1);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, sp_goal + 0, s0);
    r.lhu(a1, obj_rec::pos + 4, s1);
    r.lhu(v1, 4, v1);
    r.nop();
    r.subu(v1, v1, a1);
    r.sh(v1, sp_goal + 2, s0);
    r.sh(zero, sp_goal + 4, s0);
    r.addiu(a0, s0, sp_goal);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013C730, 6)
    // the heading turned toward it by at most 11
    r.lui(a0, hi(scratch));
    r.addiu(a0, a0, sp_goal);
    r.addiu(a1, s0, sp_first);
    r.li(a2, 11);
    JAL(turn_heading, r.nop());
  BLOCK(0x8013C748, 6)
    r.lhu(v0, sp_first + 0, s0);
    r.nop();
    r.sh(v0, obj_rec::dir + 0, s1);
    r.lhu(v0, sp_first + 2, s0);
    J(0x8013C780, r.sh(v0, obj_rec::dir + 2, s1));
  BLOCK(0x8013C760, 8)
    // loop B: facing (-4096, 0, 0), second vector (0, 0, 4096)
    r.li(v0, -4096);
    r.sh(v0, sp_first + 0, s0);
    r.sh(zero, sp_first + 2, s0);
    r.sh(zero, sp_first + 4, s0);
    r.li(v0, 4096);
    r.sh(zero, sp_second + 0, s0);
    r.sh(zero, sp_second + 2, s0);
    r.sh(v0, sp_second + 4, s0);
  BLOCK(0x8013C780, 7)
    // the rotation into gv_player_matrix, translation x, y, 0xA40, view x object, model view
    r.addiu(a0, s0, sp_first);
    r.addiu(a1, s0, sp_second);
    r.lui(s0, hi(gv_player_matrix));
    r.addiu(s0, s0, lo(gv_player_matrix));
    r.move(a2, s0);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(0x8013C79C, 11)
    r.lw(v0, obj_rec::pos + 0, s1);
    r.li(v1, 0xA40);
    r.sw(v0, matrix_rec::t + 0, s0);
    r.lw(v0, obj_rec::pos + 4, s1);
    r.sw(v1, matrix_rec::t + 8, s0);
    r.sw(v0, matrix_rec::t + 4, s0);
    r.lui(a0, hi(gv_view_matrix));
    r.addiu(a0, a0, lo(gv_view_matrix));
    r.move(a1, s0);
    JAL(res_mul_matrix, r.move(a2, s0));
  BLOCK(0x8013C7C8, 5)
    r.move(a0, s1);
    r.move(a1, s0);
    r.lui(a2, hi(gv_model_view));
    JAL(res_set_model_view, r.addiu(a2, a2, lo(gv_model_view)));
  BLOCK(0x8013C7DC, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
