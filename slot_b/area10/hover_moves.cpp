// The hover actor's movement steps (a0 = the actor unless said otherwise):
//   0x8013D968 clamp          (leaf) a0 = an s32 word, a1 = upper, a2 = lower (the lower bound
//                             tested first): a word outside is set to the bound, v0 = 0; else
//                             v0 = 1, the word left alone.
//   0x8013D9A4 height         a1 = dy, a2 = base y; probe = dy + base. res_query_ground at (pos x,
//                             probe, pos z): class 1 (bits 12-15) and |vel y + dy| below 768: pos
//                             y = floor - 150 while that is above probe + 300 (y grows
//                             downward), else probe + 300 with vel y += dy. Any other class:
//                             the height kept, res_emit_effect at (pos x, -2276, pos z) when
//                             frame_count mod 30 is 0 or 5. Frame 48 bytes: s0 (the actor),
//                             s1 (dy), s2 (probe) at sp+32..+40, ra at sp+44; the fifth
//                             argument at sp+16, the point at sp+24.
//   0x8013DAD8 hover step     dy = player y - pos y (kept at sp+16) clamped to 5; the turn step
//                             res_apply_actor_step(8); the sway 200 sin(heading) >> 12; the
//                             height over home y + vel y + sway. Frame 40 bytes: s0 (the sway)
//                             at sp+24, s1 (the actor) at sp+28, ra at sp+32.
//   0x8013DB6C lunge entry    (leaf) state 2, animation 3 from its first frame, move_result 0,
//                             speed 264, flags bit 16 cleared; v0 = the flags.
//   0x8013DBAC route steer    a1 = rate: vel y = route point y - pos y clamped to 10; then
//                             res_steer_actor_to_point toward the point; v0 = 1 when it answers
//                             non-zero. Frame 40 bytes: s0 (the point), s1 (the actor), s2
//                             (rate << 16) at sp+24..+32, ra at sp+36; dy at sp+16.
//   0x8013DC34 steer step     a1 = rate: route mode the route steer, the lunge entry at the point
//                             and res_move_actor; target mode res_steer_actor_to_point toward
//                             actor_rec.target, the lunge entry when it answers, the hover step
//                             and the x / z move by vel. v0 = 1 at the goal. Frame 32 bytes.
//   0x8013DCF8 arrival test   a1 = d: route mode dx^2 + dz^2 < d^2 toward actor_rec.target (low
//                             32 bits, signed); target mode the hover step, then the ground
//                             check. Arrived: the lunge entry, v0 = 1. Frame 32 bytes.
//   0x8013DDA8 charge step    a1 = speed: res_set_actor_speed, the x / z move by vel, the arrival
//                             test at that distance; v0 its answer. Frame 32 bytes.
#include "psx_routine.h"
#include "guest/area10/hover.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t target_x = actor_rec::target, target_z = actor_rec::target + 4;
constexpr uint16_t global_hi = 0x800F;       // gv_player and gv_main
constexpr int16_t player_y = lo(gv_player + actor_rec::pos + 4);
constexpr int16_t frame_count = lo(gv_main + main_rec::frame_count);

constexpr int16_t water_class = 1, sway_limit = 768, floor_gap = 150, band = 300;
constexpr int16_t emit_period = 30, emit_second = 5, emit_y = -2276;
constexpr int16_t climb = 10, follow = 5, step_turn = 8, sway = 200;
constexpr int16_t lunge_state = 2, lunge_anim = 3, lunge_speed = 264;
constexpr uint32_t clear_bit16 = ~0x10000u;
}  // namespace

// 8 instructions: pos x and pos z of the actor in A on by its vel x and vel z (s16); v0, v1,
// a0 and a1 scratch.
#define MOVE_BY_VEL(A)                               \
    r.lh(v0, vel_x, A);                              \
    r.lw(v1, pos_x, A);                              \
    r.lh(a0, vel_z, A);                              \
    r.lw(a1, pos_z, A);                              \
    r.addu(v1, v1, v0);                              \
    r.addu(a1, a1, a0);                              \
    r.sw(v1, pos_x, A);                              \
    r.sw(a1, pos_z, A)

// 5 instructions in three blocks from AT: a non-zero answer in v0 enters the lunge (actor in
// s0) and makes the result in s1 1; on at AT + 0x14 either way.
#define AT_GOAL_LUNGE(AT)                            \
  BLOCK(AT, 2)                                       \
    BEQ(v0, zero, (AT) + 0x14, r.nop());             \
  BLOCK((AT) + 0x08, 2)                              \
    JAL(hover_enter_lunge, r.move(a0, s0));          \
  BLOCK((AT) + 0x10, 1)                              \
    r.li(s1, 1)

// ---- clamp ----
PSX_ROUTINE(8013D968)
  BLOCK(0x8013D968, 5)
    r.lw(v1, 0, a0);
    r.nop();
    r.slt(v0, v1, a2);
    BEQ(v0, zero, 0x8013D988, r.slt(v0, a1, v1));
  BLOCK(0x8013D97C, 3)                       // below: the lower bound
    r.sw(a2, 0, a0);
    JR(ra, r.move(v0, zero));
  BLOCK(0x8013D988, 2)
    BNE(v0, zero, 0x8013D998, r.nop());
  BLOCK(0x8013D990, 2)                       // inside
    JR(ra, r.li(v0, 1));
  BLOCK(0x8013D998, 3)                       // above: the upper bound
    r.sw(a1, 0, a0);
    JR(ra, r.move(v0, zero));
PSX_END

// ---- height over the ground ----
PSX_ROUTINE(8013D9A4, 8013D9D4, 8013DA1C, 8013DAC0)
  BLOCK(0x8013D9A4, 12)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sw(s2, 40, sp);
    r.addu(s2, a1, a2);                      // the probe height
    r.sw(ra, 44, sp);
    r.lw(a0, pos_x, s0);
    r.lw(a2, pos_z, s0);
    JAL(res_query_ground, r.move(a1, s2));
  BLOCK(0x8013D9D4, 5)                       // the surface class
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 12);
    r.li(v1, water_class);
    BNE(v0, v1, 0x8013DA58, r.nop());
  BLOCK(0x8013D9E8, 5)
    r.lh(v0, vel_y, s0);
    r.nop();
    r.addu(v0, v0, s1);
    BGEZ(v0, 0x8013DA00, r.nop());
  BLOCK(0x8013D9FC, 1)
    r.negu(v0, v0);
  BLOCK(0x8013DA00, 3)
    r.slti(v0, v0, sway_limit);
    BEQ(v0, zero, 0x8013DAC0, r.move(a0, s0));   // too far off: nothing changes
  BLOCK(0x8013DA0C, 4)
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013DA1C, 7)
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addiu(v0, v0, -floor_gap);
    r.addiu(v1, s2, band);
    r.slt(a0, v0, v1);
    BEQ(a0, zero, 0x8013DA40, r.nop());
  BLOCK(0x8013DA38, 2)                       // held 150 above the floor
    J(0x8013DAC0, r.sw(v0, pos_y, s0));
  BLOCK(0x8013DA40, 6)                       // free: the band, the offset follows
    r.sw(v1, pos_y, s0);
    r.lhu(v0, vel_y, s0);
    r.nop();
    r.addu(v0, v0, s1);
    J(0x8013DAC0, r.sh(v0, vel_y, s0));
  BLOCK(0x8013DA58, 8)                       // another surface: the effect twice in 30 frames
    r.lui(v0, global_hi);
    r.lw(v0, frame_count, v0);
    r.nop();
    r.li(v1, emit_period);
    r.divu(v0, v1);
    r.mfhi(v0);
    BEQ(v0, zero, 0x8013DA80, r.li(v1, emit_second));
  BLOCK(0x8013DA78, 2)
    BNE(v0, v1, 0x8013DAC0, r.nop());
  BLOCK(0x8013DA80, 16)
    r.lhu(v0, pos_x, s0);
    r.nop();
    r.sh(v0, 24, sp);
    r.li(v0, emit_y);
    r.sh(v0, 26, sp);
    r.lhu(v0, pos_z, s0);
    r.nop();
    r.sh(v0, 28, sp);
    r.addiu(a0, sp, 24);
    r.la(a1, hover_splash_effect);
    r.li(a2, 1);
    r.move(a3, zero);
    r.sw(zero, 16, sp);
    JAL(res_emit_effect, r.nop());
  BLOCK(0x8013DAC0, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- hover step ----
PSX_ROUTINE(8013DAD8, 8013DB08, 8013DB14, 8013DB3C, 8013DB58)
  BLOCK(0x8013DAD8, 12)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.lui(v0, global_hi);
    r.lw(v0, player_y, v0);
    r.lw(v1, pos_y, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.subu(v0, v0, v1);
    r.sw(v0, 16, sp);                        // dy, before any call
    JAL(res_apply_actor_step, r.li(a1, step_turn));
  BLOCK(0x8013DB08, 3)
    r.lh(a0, actor_rec::heading, s1);
    JAL(res_sin, r.nop());
  BLOCK(0x8013DB14, 10)
    r.li(v1, sway);
    r.mult(v0, v1);
    r.addiu(a0, sp, 16);
    r.li(a1, follow);
    r.li(a2, -follow);
    r.mflo(v0);
    r.sra(s0, v0, 12);                       // the sway
    r.nop();
    JAL(hover_clamp, r.nop());
  BLOCK(0x8013DB3C, 7)
    r.lh(v0, home_y, s1);
    r.lh(v1, vel_y, s1);
    r.lw(a1, 16, sp);
    r.addu(v0, v0, v1);
    r.addu(a2, v0, s0);
    JAL(hover_height, r.move(a0, s1));
  BLOCK(0x8013DB58, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- lunge entry ----
PSX_ROUTINE(8013DB6C)
  BLOCK(0x8013DB6C, 16)
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, lunge_state);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, lunge_anim);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v1, anim_entry::size * lunge_anim + anim_entry::first, v1);
    r.li(v0, lunge_speed);
    r.sh(v0, actor_rec::speed, a0);
    r.sh(zero, actor_rec::move_result, a0);
    r.sh(v1, actor_rec::anim_frame, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.li(v1, clear_bit16);                   // lui + ori
    r.and_(v0, v0, v1);
    JR(ra, r.sw(v0, actor_rec::flags, a0));
PSX_END

// ---- route steer ----
PSX_ROUTINE(8013DBAC, 8013DBF8, 8013DC18)
  BLOCK(0x8013DBAC, 19)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(s2, 32, sp);
    r.sll(s2, a1, 16);
    r.sw(ra, 36, sp);
    r.sw(s0, 24, sp);
    r.lbu(v0, actor_rec::flag_8e, a0);
    r.lw(v1, actor_rec::path, a0);
    r.sll(v0, v0, 3);
    r.addu(s0, v1, v0);                      // the route point
    r.lh(v0, route_point_rec::y, s0);
    r.lw(v1, pos_y, s1);
    r.addiu(a0, sp, 16);
    r.subu(v0, v0, v1);
    r.sw(v0, 16, sp);
    r.li(a1, climb);
    JAL(hover_clamp, r.li(a2, -climb));
  BLOCK(0x8013DBF8, 8)
    r.lw(v0, 16, sp);
    r.lh(a1, route_point_rec::x, s0);
    r.lh(a2, route_point_rec::z, s0);
    r.sra(a3, s2, 16);
    r.sh(v0, vel_y, s1);                     // climbs or sinks by at most 10
    r.move(a0, s1);
    JAL(res_steer_actor_to_point, r.nop());
  BLOCK(0x8013DC18, 7)
    r.sltu(v0, zero, v0);
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- steer step ----
PSX_ROUTINE(8013DC34, 8013DC68, 8013DC78, 8013DC84, 8013DCA4, 8013DCB4, 8013DCC0)
  BLOCK(0x8013DC34, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lhu(v0, actor_rec::spawn_param, a0);
    r.move(a3, a1);
    BEQ(v0, zero, 0x8013DC8C, r.move(s1, zero));
  BLOCK(0x8013DC58, 4)                       // route mode
    r.sll(a1, a3, 16);
    r.sra(a1, a1, 16);
    JAL(hover_route_steer, r.nop());
  AT_GOAL_LUNGE(0x8013DC68);
  BLOCK(0x8013DC7C, 2)
    JAL(res_move_actor, r.move(a0, s0));     // also in the frame the point is reached
  BLOCK(0x8013DC84, 2)
    J(0x8013DCE4, r.move(v0, s1));
  BLOCK(0x8013DC8C, 6)                       // target mode
    r.lh(a1, target_x, s0);
    r.lh(a2, target_z, s0);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    JAL(res_steer_actor_to_point, r.move(a0, s0));
  AT_GOAL_LUNGE(0x8013DCA4);
  BLOCK(0x8013DCB8, 2)
    JAL(hover_float, r.move(a0, s0));
  BLOCK(0x8013DCC0, 9)
    MOVE_BY_VEL(s0);
    r.move(v0, s1);
  BLOCK(0x8013DCE4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- arrival test ----
PSX_ROUTINE(8013DCF8, 8013DD70, 8013DD7C, 8013DD8C)
  BLOCK(0x8013DCF8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lhu(v0, actor_rec::spawn_param, a0);
    r.nop();
    BEQ(v0, zero, 0x8013DD68, r.move(s1, zero));
  BLOCK(0x8013DD1C, 17)                      // route mode: within d of the target (squares)
    r.mult(a1, a1);
    r.lh(v0, target_x, s0);
    r.lw(v1, pos_x, s0);
    r.lh(a0, target_z, s0);
    r.mflo(a1);
    r.subu(v0, v0, v1);
    r.lw(v1, pos_z, s0);
    r.mult(v0, v0);
    r.subu(a0, a0, v1);
    r.mflo(v0);
    r.nop();
    r.mult(a0, a0);
    r.mflo(a0);
    r.addu(v0, v0, a0);
    r.slt(v0, v0, a1);
    BNE(v0, zero, 0x8013DD84, r.nop());
  BLOCK(0x8013DD60, 2)
    J(0x8013DD90, r.nop());
  BLOCK(0x8013DD68, 2)                       // target mode: the hover step, the ground check
    JAL(hover_float, r.move(a0, s0));
  BLOCK(0x8013DD70, 3)
    r.move(a0, s0);
    JAL(res_check_actor_ground, r.move(a1, zero));
  AT_GOAL_LUNGE(0x8013DD7C);               // arrived at 0x8013DD84
  BLOCK(0x8013DD90, 6)
    r.move(v0, s1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- charge step ----
PSX_ROUTINE(8013DDA8, 8013DDCC, 8013DDF8)
  BLOCK(0x8013DDA8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sll(s0, a1, 16);
    r.sra(s0, s0, 16);                       // the value as s16
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    JAL(res_set_actor_speed, r.move(a1, s0));
  BLOCK(0x8013DDCC, 11)
    MOVE_BY_VEL(s1);
    r.move(a0, s1);
    JAL(hover_arrival, r.move(a1, s0));
  BLOCK(0x8013DDF8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
