// The player step (guest 0x80139BF8), once per frame from both gameplay loops, and the
// object slot reset (0x8013A29C).
//
// Player step, no arguments, no result. For slot i = 0 then 1 (S = gv_slots + 56 i, M =
// gv_player_models + 116 i, n = i + 1), on S.state read once:
//   0: nothing. 1: func_8013AE64(i) (spends a spare ship), then as 2. 2: func_8013AFC0(i)
//   (one frame of the fly-in).
//   3 and above, in play:
//   - S.level := play_rec.level; func_80139F80(i) (collisions), func_8013BAC0(i) (pick-ups);
//   - dx = S.stick move x >> 2, dy = move y >> 2 (arithmetic); x = M.pos.x + dx,
//     y = M.pos.y + dy, clamped to -0x540..0x540 and -0x3C0..0x3C0 unless play_rec.variant
//     is 1 (loop B), and stored;
//   - M.up.x := res_approach_value(M.up.x, -128 dx, 0x80), then M.up.y likewise with dy
//     (the goals from before the clamp);
//   - M.guard 0 or odd: func_8013AF14(M) draws the ship (a protected ship blinks);
//   - S.aim_mag > 0x78 and frame_count & 3 == 0: by M.weapon 0, 1, 2 the shot emitter
//     func_8013966C, func_801396F4 or func_8013978C(&M.pos, &S.aim_dir, n), then for any
//     level res_play_sound(0x4F).
// Then, when both slots' states are above 2: dx = x0 - x1, dy = y0 - y1 of the two ships,
// q = dx^2 + dy^2 by the GTE (SQR on the low 16 bits); the scratchpad vector (dx, dy, 0),
// (1, 0, 0) when both are 0; if q <= 0x23FFF (closer than 384 units) it is normalised by
// res_normalize_vector_l in place and each ship is put 192 units from the midpoint along it:
// mid +- ((n * 192) >> 12) per axis, ship 0 on the plus side.
//
// Frame 0x38: s0 +0x10 ... s7 +0x2C, fp +0x30, ra +0x34. Across the calls s3 = i, s4 = n,
// s1 = S, s5 = S - 0x10, s6 = 116 i, s0 = M, s2 = dy, s7 = 1, fp = gv_play; around the
// normalisation s0 = 0x1F800000, s3, s4 = x0, y0 and s2, s1 = x1, y1.
//
// Object slot reset, a leaf: obj_slot_rec.kind := 0 for slot 15 down to 0, then
// gv_destroy_count := 0.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t slot_minus_16 = -0x10;             // s5 = S - 0x10
constexpr int16_t level_via_s5 = slot_rec::level + 0x10;
constexpr int16_t stick_move_x = slot_rec::stick + 2, stick_move_y = slot_rec::stick + 3;
constexpr int16_t field_half_w = 0x540, field_half_h = 0x3C0;
constexpr uint32_t ease_rate = 0x80;
constexpr int16_t fire_above = 0x78;
constexpr int16_t sound_shot = 0x4F;
constexpr uint32_t state0 = gv_slots + slot_rec::state;
constexpr uint32_t state1 = gv_slots + slot_rec::size + slot_rec::state;
constexpr uint32_t x0 = gv_player_models + obj_rec::pos, y0 = x0 + 4;
constexpr uint32_t x1 = gv_player_models + obj_rec::size + obj_rec::pos, y1 = x1 + 4;
constexpr uint16_t page = hi(state0);
static_assert(hi(state1) == page && hi(x0) == page && hi(y0) == page && hi(x1) == page && hi(y1) == page);
constexpr uint32_t apart_sq_max = 0x23FFF;           // 384^2 - 1
constexpr uint32_t last_obj_slot = gv_obj_slots + obj_slot_rec::size * (obj_slot_count - 1);
}  // namespace

PSX_ROUTINE(80139BF8, 80139C8C, 80139C94, 80139CAC, 80139CB4, 80139D54, 80139D6C, 80139D90,
            80139DFC, 80139E14, 80139E28, 80139E30, 80139EF0)
  BLOCK(0x80139BF8, 21)
    r.addiu(sp, sp, -0x38);
    r.sw(s7, 0x2C, sp);
    r.li(s7, 1);
    r.sw(fp, 0x30, sp);
    r.lui(fp, hi(gv_play));
    r.addiu(fp, fp, lo(gv_play));
    r.sw(s6, 0x28, sp);
    r.move(s6, zero);
    r.sw(s5, 0x24, sp);
    r.lui(s5, hi(gv_slots + slot_minus_16));
    r.addiu(s5, s5, lo(gv_slots + slot_minus_16));
    r.sw(s4, 0x20, sp);
    r.li(s4, 1);
    r.sw(s3, 0x1C, sp);
    r.move(s3, zero);
    r.sw(s1, 0x14, sp);
    r.lui(s1, hi(gv_slots));
    r.addiu(s1, s1, lo(gv_slots));
    r.sw(ra, 0x34, sp);
    r.sw(s2, 0x18, sp);
    r.sw(s0, 0x10, sp);
  // ---- per slot: by the state byte ----
  BLOCK(0x80139C4C, 4)
    r.lbu(v1, slot_rec::state, s1);
    r.nop();
    BEQ(v1, s7, 0x80139C84, r.slti(v0, v1, 2));
  BLOCK(0x80139C5C, 2)
    BNE(v0, zero, 0x80139C74, r.li(v0, 2));
  BLOCK(0x80139C64, 2)
    BEQ(v1, v0, 0x80139C8C, r.nop());
  BLOCK(0x80139C6C, 2)
    J(0x80139C9C, r.nop());
  BLOCK(0x80139C74, 2)
    BEQ(v1, zero, 0x80139E30, r.nop());
  BLOCK(0x80139C7C, 2)
    J(0x80139C9C, r.nop());
  BLOCK(0x80139C84, 2)                                // joined: spend a spare ship
    JAL(lose_ship, r.move(a0, s3));
  BLOCK(0x80139C8C, 2)                                // entering: the fly-in
    JAL(fly_in, r.move(a0, s3));
  BLOCK(0x80139C94, 2)
    J(0x80139E30, r.nop());
  // ---- in play ----
  BLOCK(0x80139C9C, 4)
    r.lw(v0, play_rec::level, fp);
    r.move(a0, s3);
    JAL(collision_test, r.sw(v0, level_via_s5, s5));
  BLOCK(0x80139CAC, 2)
    JAL(take_markers, r.move(a0, s3));
  BLOCK(0x80139CB4, 15)                               // movement
    r.lui(v0, hi(gv_player_models));
    r.addiu(v0, v0, lo(gv_player_models));
    r.addu(s0, s6, v0);
    r.lb(v0, stick_move_x, s1);
    r.lb(v1, stick_move_y, s1);
    r.lw(a1, obj_rec::pos + 0, s0);
    r.lw(a2, obj_rec::pos + 4, s0);
    r.sra(a3, v0, 2);                                 // dx
    r.sra(s2, v1, 2);                                 // dy
    r.addu(a1, a1, a3);
    r.addu(a2, a2, s2);
    r.lh(v0, play_rec::variant, fp);
    r.nop();
    BEQ(v0, s7, 0x80139D38, r.nop());                 // loop B: no clamp
  BLOCK(0x80139CF0, 3)
    r.slti(v0, a1, -field_half_w);
    BEQ(v0, zero, 0x80139D04, r.nop());
  BLOCK(0x80139CFC, 2)
    J(0x80139D14, r.li(a1, static_cast<uint32_t>(-field_half_w)));
  BLOCK(0x80139D04, 3)
    r.slti(v0, a1, field_half_w + 1);
    BNE(v0, zero, 0x80139D14, r.nop());
  BLOCK(0x80139D10, 1)
    r.li(a1, field_half_w);
  BLOCK(0x80139D14, 3)
    r.slti(v0, a2, -field_half_h);
    BEQ(v0, zero, 0x80139D28, r.nop());
  BLOCK(0x80139D20, 2)
    J(0x80139D38, r.li(a2, static_cast<uint32_t>(-field_half_h)));
  BLOCK(0x80139D28, 3)
    r.slti(v0, a2, field_half_h + 1);
    BNE(v0, zero, 0x80139D38, r.nop());
  BLOCK(0x80139D34, 1)
    r.li(a2, field_half_h);
  BLOCK(0x80139D38, 7)
    r.sw(a1, obj_rec::pos + 0, s0);
    r.sw(a2, obj_rec::pos + 4, s0);
    r.lh(a0, obj_rec::up + 0, s0);                    // banking: ease toward -128 dx
    r.sll(a1, a3, 7);
    r.negu(a1, a1);
    JAL(res_approach_value, r.li(a2, ease_rate));
  BLOCK(0x80139D54, 6)
    r.sh(v0, obj_rec::up + 0, s0);
    r.lh(a0, obj_rec::up + 2, s0);
    r.sll(a1, s2, 7);
    r.negu(a1, a1);
    JAL(res_approach_value, r.li(a2, ease_rate));
  BLOCK(0x80139D6C, 5)
    r.sh(v0, obj_rec::up + 2, s0);
    r.lhu(v0, obj_rec::guard, s0);
    r.nop();
    BEQ(v0, zero, 0x80139D88, r.andi(v0, v0, 1));
  BLOCK(0x80139D80, 2)
    BEQ(v0, zero, 0x80139D90, r.nop());               // protected, even frame: hidden
  BLOCK(0x80139D88, 2)
    JAL(draw_ship, r.move(a0, s0));
  // ---- firing ----
  BLOCK(0x80139D90, 5)
    r.lh(v0, slot_rec::aim_mag, s1);
    r.nop();
    r.slti(v0, v0, fire_above + 1);
    BNE(v0, zero, 0x80139E30, r.nop());
  BLOCK(0x80139DA4, 6)
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x80139E30, r.nop());
  BLOCK(0x80139DBC, 4)
    r.lw(v1, obj_rec::weapon, s0);
    r.nop();
    BEQ(v1, s7, 0x80139E04, r.slti(v0, v1, 2));
  BLOCK(0x80139DCC, 2)
    BNE(v0, zero, 0x80139DE4, r.li(v0, 2));
  BLOCK(0x80139DD4, 2)
    BEQ(v1, v0, 0x80139E1C, r.addiu(a1, s1, slot_rec::aim_dir));
  BLOCK(0x80139DDC, 2)
    J(0x80139E28, r.nop());                           // no emitter for this level
  BLOCK(0x80139DE4, 2)
    BNE(v1, zero, 0x80139E28, r.nop());
  BLOCK(0x80139DEC, 4)
    r.addiu(a0, s0, obj_rec::pos);
    r.addiu(a1, s1, slot_rec::aim_dir);
    JAL(emit_single, r.move(a2, s4));
  BLOCK(0x80139DFC, 2)
    J(0x80139E28, r.nop());
  BLOCK(0x80139E04, 4)
    r.addiu(a0, s0, obj_rec::pos);
    r.addiu(a1, s1, slot_rec::aim_dir);
    JAL(emit_double, r.move(a2, s4));
  BLOCK(0x80139E14, 2)
    J(0x80139E28, r.nop());
  BLOCK(0x80139E1C, 3)
    r.addiu(a0, s0, obj_rec::pos);
    JAL(emit_three, r.move(a2, s4));
  BLOCK(0x80139E28, 2)
    JAL(res_play_sound, r.li(a0, sound_shot));
  // ---- the slot's step is over ----
  BLOCK(0x80139E30, 7)
    r.addiu(s3, s3, 1);
    r.addiu(s4, s4, 1);
    r.addiu(s6, s6, obj_rec::size);
    r.addiu(s5, s5, slot_rec::size);
    r.slti(v0, s3, 2);
    BNE(v0, zero, 0x80139C4C, r.addiu(s1, s1, slot_rec::size));
  // ---- both in play and closer than 384 units: push them apart ----
  BLOCK(0x80139E4C, 6)
    r.lui(v0, page);
    r.lbu(v1, lo(state0), v0);
    r.nop();
    r.sltiu(v1, v1, 3);
    BNE(v1, zero, 0x80139F50, r.nop());
  BLOCK(0x80139E64, 5)
    r.lbu(v0, lo(state1), v0);
    r.nop();
    r.sltiu(v0, v0, 3);
    BNE(v0, zero, 0x80139F50, r.nop());
  BLOCK(0x80139E78, 17)
    r.lui(v0, page);
    r.lw(s3, lo(x0), v0);
    r.lw(s4, lo(y0), v0);
    r.lw(s2, lo(x1), v0);
    r.lw(s1, lo(y1), v0);
    r.subu(v1, s3, s2);                               // dx
    r.subu(a0, s4, s1);                               // dy
    r.mtc2(v1, gte_ir1);
    r.mtc2(a0, gte_ir2);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_sqr);
    r.lui(s0, hi(scratch));
    r.sw(zero, 8, s0);
    r.sw(a0, 4, s0);
    BNE(v1, zero, 0x80139EC8, r.sw(v1, 0, s0));
  BLOCK(0x80139EBC, 2)
    BNE(a0, zero, 0x80139EC8, r.li(v0, 1));
  BLOCK(0x80139EC4, 1)                                // on the same point: apart along x
    r.sw(v0, 0, s0);
  BLOCK(0x80139EC8, 8)
    r.mfc2(v0, gte_mac1);
    r.mfc2(v1, gte_mac2);
    r.li(a0, apart_sq_max);
    r.addu(v0, v0, v1);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x80139F50, r.move(a0, s0));
  BLOCK(0x80139EE8, 2)
    JAL(res_normalize_vector_l, r.move(a1, s0));
  BLOCK(0x80139EF0, 24)
    r.lw(v0, 0, s0);                                  // the unit vector
    r.nop();
    r.sll(a2, v0, 1);
    r.addu(a2, a2, v0);
    r.sll(a2, a2, 6);
    r.lw(v1, 4, s0);
    r.sra(a2, a2, 12);                                // ox = 192 nx >> 12
    r.sll(a3, v1, 1);
    r.addu(a3, a3, v1);
    r.sll(a3, a3, 6);
    r.sra(a3, a3, 12);                                // oy
    r.addu(a0, s3, s2);
    r.sra(a0, a0, 1);                                 // the midpoint
    r.addu(a1, s4, s1);
    r.sra(a1, a1, 1);
    r.lui(v0, page);
    r.addu(v1, a0, a2);
    r.sw(v1, lo(x0), v0);
    r.addu(v1, a1, a3);
    r.sw(v1, lo(y0), v0);
    r.subu(v1, a0, a2);
    r.sw(v1, lo(x1), v0);
    r.subu(v1, a1, a3);
    r.sw(v1, lo(y1), v0);
  BLOCK(0x80139F50, 12)
    r.lw(ra, 0x34, sp);
    r.lw(fp, 0x30, sp);
    r.lw(s7, 0x2C, sp);
    r.lw(s6, 0x28, sp);
    r.lw(s5, 0x24, sp);
    r.lw(s4, 0x20, sp);
    r.lw(s3, 0x1C, sp);
    r.lw(s2, 0x18, sp);
    r.lw(s1, 0x14, sp);
    r.lw(s0, 0x10, sp);
    JR(ra, r.addiu(sp, sp, 0x38));
PSX_END

PSX_ROUTINE(8013A29C)
  BLOCK(0x8013A29C, 4)
    r.lui(v1, hi(last_obj_slot));
    r.li(a0, static_cast<uint32_t>(-1));
    r.addiu(v1, v1, lo(last_obj_slot));
    r.li(v0, obj_slot_count - 1);
  BLOCK(0x8013A2AC, 4)
    r.sw(zero, obj_slot_rec::kind, v1);
    r.addiu(v0, v0, -1);
    BNE(v0, a0, 0x8013A2AC, r.addiu(v1, v1, static_cast<int16_t>(-static_cast<int32_t>(obj_slot_rec::size))));
  BLOCK(0x8013A2BC, 3)
    r.lui(at, hi(gv_destroy_count));
    JR(ra, r.sw(zero, lo(gv_destroy_count), at));
PSX_END
