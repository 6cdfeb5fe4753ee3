// The guardian's small routines.
//
// 0x8013EE38 (a0 = the guardian, a1 = the rise, its low half signed): the twin shot, two calls
// of the shot launcher 0x8013D2E8, both 0xC8 ahead and aimed at the player: side 0xC8 with the
// floor query, then side -0xC8 without. The launcher's results are not looked at. Frame 40
// bytes: its fifth and sixth arguments at sp+16, +20, s0 (1) +24, s1 (the rise) +28, s2 (the
// guardian) +32, ra +36.
//
// 0x8013F724 (a0 = the guardian, a1 = the speed in whole units): actor_rec.speed := a1 << 3
// (three fraction bits), flags bit 16 cleared, sound 0xA8. Frame 24 bytes: ra at sp+16.
//
// 0x8013F80C (a0 = the guardian): at the record res_attach_actor_object gave the guardian
// (actor_rec.attach), puffs (spread 0xC8, 4, colour 0x645050) and a sphere of radius 0xC8;
// v0 = the sphere's body_rec. Frame 32 bytes: s0 (the record) at sp+16, s1 (the guardian)
// +20, ra +24.
//
// 0x8013F9C0 (a0 = the guardian, a1 = a distance added to the range): v0 = res_test_player_near
// (home x, home z, actor_rec.range's second word + a1) as it comes. Frame 24 bytes: ra at
// sp+16.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t shot_side = 0xC8, shot_ahead = 0xC8;
constexpr uint32_t speed_keep = 0xFFFEFFFF;           // flags without bit 16
constexpr int16_t charge_sound = 0xA8;
constexpr int16_t puff_spread = 0xC8, puff_count = 4;
constexpr uint32_t puff_colour = 0x645050;
constexpr int16_t attach_radius = 0xC8;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
}  // namespace

PSX_ROUTINE(8013EE38, 8013EE74, 8013EE90)
  BLOCK(0x8013EE38, 15)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(s1, 28, sp);
    r.sll(s1, a1, 16);
    r.sra(s1, s1, 16);                                // the rise
    r.sw(s0, 24, sp);
    r.li(s0, 1);
    r.sw(ra, 36, sp);
    r.sw(s0, 16, sp);                                 // aimed
    r.sw(s0, 20, sp);                                 // with the floor query
    r.li(a1, shot_side);
    r.move(a2, s1);
    JAL(area07::shot_launch, r.li(a3, shot_ahead));
  BLOCK(0x8013EE74, 7)                                // the other side, no floor query
    r.move(a0, s2);
    r.li(a1, -shot_side);
    r.move(a2, s1);
    r.li(a3, shot_ahead);
    r.sw(s0, 16, sp);
    JAL(area07::shot_launch, r.sw(zero, 20, sp));
  BLOCK(0x8013EE90, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013F724, 8013F750)
  BLOCK(0x8013F724, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v1, speed_keep);
    r.lw(v0, actor_rec::flags, a0);
    r.sll(a1, a1, 3);
    r.sh(a1, actor_rec::speed, a0);
    r.li(a1, charge_sound);
    r.and_(v0, v0, v1);
    JAL(res_play_actor_sound, r.sw(v0, actor_rec::flags, a0));
  BLOCK(0x8013F750, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013F80C, 8013F83C, 8013F84C)
  BLOCK(0x8013F80C, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.move(s1, a0);
    r.li(a1, puff_spread);
    r.li(a2, puff_count);
    r.li(a3, puff_colour);
    r.lw(s0, actor_rec::attach, a0);
    JAL(res_spawn_puffs, r.move(a0, s0));
  BLOCK(0x8013F83C, 4)
    r.move(a0, s1);
    r.move(a1, s0);
    JAL(res_actor_add_sphere_at, r.li(a2, attach_radius));
  BLOCK(0x8013F84C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F9C0, 8013F9E4)
  BLOCK(0x8013F9C0, 9)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(v0, a0);
    r.lh(a2, actor_rec::range_b, v0);
    r.lh(a0, home_x, v0);
    r.addu(a2, a2, a1);
    r.lh(a1, home_z, v0);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013F9E4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
