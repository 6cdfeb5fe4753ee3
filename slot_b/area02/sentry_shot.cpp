// The scanning sentry's particle shot and its contact reset.
//
// 0x8014105C (a0 = the actor, a1 = lift, a2 = forward distance taken as s16): particles
// from a point near the actor toward the point 128 above the player. The aim vector at
// sp+24 is player pos - (actor x, actor y + 128 - lift, actor z) in the low 16 bits,
// made a 4.12 unit vector by res_normalize_vector in place; each component divided by the
// signed byte at gv_particle_divisor (32 when that byte is 0, the quotient toward zero)
// is the launch velocity. The start point at sp+16 is the actor's position pushed along
// actor_rec.work_vec x / z by the distance ((w * d) >> 12, rounding down) and raised by
// the lift. res_actor_emit_particles(sp+16, actor, 2, sp+24) ends it; its v0 is answered.
// Frame 56 bytes: s0 (sp+24) at sp+32, s1 (divisor) +36, s2 (actor) +40, s3 (lift) +44,
// s4 (distance) +48, ra +52.
//
// 0x80141214 (a0 = the actor): that launch from the actor's own position (lift 0,
// distance 0), then sound 160. Frame 24 bytes: s0 at sp+16, ra at sp+20.
//
// 0x8014124C (a0 = the actor): a link of kind 0xB (bits 28-31) hands the actor to
// res_return_actor_idle and res_reset_actor_action; any other kind does nothing. Frame 24
// bytes: s0 at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/area02/sentry.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));

constexpr int16_t start = 16, aim = 24;        // the two s16 records of the frame
constexpr int16_t aim_rise = 128;              // the aim ends this far above the player
constexpr int16_t default_divisor = 32;
constexpr int16_t particle_kind = 2;
constexpr int16_t shot_sound = 160;
constexpr int16_t reset_kind = 0xB;
}  // namespace

PSX_ROUTINE(8014105C, 801410E8, 801411F4)
  BLOCK(0x8014105C, 14)
    r.addiu(sp, sp, -56);
    r.sw(s2, 40, sp);
    r.move(s2, a0);
    r.sw(s3, 44, sp);
    r.move(s3, a1);
    r.sw(s4, 48, sp);
    r.move(s4, a2);
    r.lui(v0, hi(gv_particle_divisor));
    r.lb(v0, lo(gv_particle_divisor), v0);
    r.sw(ra, 52, sp);
    r.sw(s1, 36, sp);
    r.sw(s0, 32, sp);
    BNE(v0, zero, 0x80141098, r.move(s1, v0));
  BLOCK(0x80141094, 1)
    r.li(s1, default_divisor);
  BLOCK(0x80141098, 20)                               // the aim vector, made unit length
    r.lui(v1, hi(player_x));
    r.lhu(v0, lo(player_x), v1);
    r.lhu(a0, pos_x, s2);
    r.addiu(s0, sp, aim);
    r.subu(v0, v0, a0);
    r.sh(v0, aim, sp);
    r.lhu(a0, pos_y, s2);
    r.lhu(v0, lo(player_y), v1);
    r.addiu(a0, a0, aim_rise);
    r.subu(v0, v0, a0);
    r.addu(v0, v0, s3);
    r.sh(v0, aim + 2, sp);
    r.lhu(v0, lo(player_z), v1);
    r.lhu(v1, pos_z, s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, aim + 4, sp);
    r.move(a0, s0);
    JAL(res_normalize_vector, r.move(a1, s0));
  BLOCK(0x801410E8, 5)                                // the velocity: each component / divisor
    r.lh(v0, 0, s0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x801410F4, v0, s1);
  BLOCK(0x80141118, 6)
    r.mflo(v0);
    r.sh(v0, 0, s0);
    r.lh(v0, 2, s0);
    r.nop();
    DIV_CHECKED(0x80141128, v0, s1);
  BLOCK(0x8014114C, 6)
    r.mflo(v0);
    r.sh(v0, 2, s0);
    r.lh(v0, 4, s0);
    r.nop();
    DIV_CHECKED(0x8014115C, v0, s1);
  BLOCK(0x80141180, 29)                               // the start point
    r.mflo(v0);
    r.sh(v0, 4, s0);
    r.sll(a0, s4, 16);
    r.sra(a0, a0, 16);
    r.lh(v0, dir_x, s2);
    r.nop();
    r.mult(v0, a0);
    r.lhu(v1, pos_x, s2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, start, sp);
    r.lhu(v0, pos_y, s2);
    r.nop();
    r.subu(v0, v0, s3);
    r.sh(v0, start + 2, sp);
    r.lh(v0, dir_z, s2);
    r.nop();
    r.mult(v0, a0);
    r.lhu(v1, pos_z, s2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, start + 4, sp);
    r.addiu(a0, sp, start);
    r.move(a1, s2);
    r.li(a2, particle_kind);
    JAL(res_actor_emit_particles, r.move(a3, s0));
  BLOCK(0x801411F4, 8)
    r.lw(ra, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE(80141214, 80141230, 8014123C)
  BLOCK(0x80141214, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a1, zero);
    JAL(sentry_particles, r.move(a2, zero));
  BLOCK(0x80141230, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, shot_sound));
  BLOCK(0x8014123C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8014124C, 80141278, 80141280)
  BLOCK(0x8014124C, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, reset_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x80141280, r.nop());                // no body of kind 0xB in contact
  BLOCK(0x80141270, 2)
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(0x80141278, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x80141280, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
