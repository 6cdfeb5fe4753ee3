// The push of the player away from an entity: its start (guest 0x8013F694) and its
// per-frame step (guest 0x8013F520).
//
// Start, a0 = the entity, a1 = divisor (12 for a hit, 24 for the near push, 20 in the idle
// pass): does nothing while a push runs (push_timer non-zero). Otherwise the unit vector from
// the entity toward the player (res_normalize_vector of the 16-bit differences of x and z),
// each component divided by the divisor (truncating), is the push vector, with 20 frames to
// run; then effect 0x112 at the player raised by 128, the push effect definition at the
// entity's x and z and the player's height, a camera shake of strength 0, sounds 0x82 and
// 0x4B and the strong vibration (func_8013D000).
// Frame: 56 bytes, s0..s3 at sp+32..sp+44, ra at sp+48; the point at sp+24, the fifth
// argument word at sp+16. s0 = gv_player, s1 = the divisor, s2 = sp4_mode, s3 = the entity.
//
// Step, every frame of both per-frame routines: player_point = (x, y - 128, z) of the player
// (low halves). While a push runs: the timer counts down, the player's displacement takes
// x = push x / 2 and z = push z (y untouched), the push decays to 7/8 (truncating), and on
// the steps where the new timer is a multiple of 4 an arc starts at a random point around
// the player (three seed draws) toward player_point (func_8013E500 with 1, 8 and 0x20).
// Frame: 40 bytes, ra at sp+32; the arc's start at sp+24, the fifth argument at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t vibration_strong = 0x8013D000;
constexpr uint32_t arc_start = 0x8013E500;   // a0 = start, a1 = target, a2 = spread, a3 = steps, sp+16 = life

constexpr uint32_t push_frames = 20;
constexpr uint32_t push_effect = 0x112;
constexpr int16_t raise = -128;               // points 128 above the player
constexpr uint32_t sound_a = 0x82, sound_b = 0x4B;

constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t player_x = static_cast<int16_t>(gv_player + actor_rec::pos + 0 - player_page);
constexpr int16_t player_y = static_cast<int16_t>(gv_player + actor_rec::pos + 4 - player_page);
constexpr int16_t player_z = static_cast<int16_t>(gv_player + actor_rec::pos + 8 - player_page);
constexpr int16_t player_dx = static_cast<int16_t>(gv_player + 0x30 - player_page);   // actor_rec displacement x
constexpr int16_t player_dz = static_cast<int16_t>(gv_player + 0x38 - player_page);   // displacement z
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);

constexpr uint32_t arc_spread = 1, arc_steps = 8, arc_life = 0x20;
}  // namespace

PSX_ROUTINE(8013F694, 8013F700, 8013F7D8, 8013F80C, 8013F814, 8013F81C, 8013F824, 8013F82C)
  BLOCK(0x8013F694, 13)
    r.addiu(sp, sp, -56);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(sp4_mode));
    r.addiu(s2, s2, lo(sp4_mode));
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.move(s3, a0);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.lh(v0, sp4_mode_rec::push_timer, s2);
    r.sw(s0, 32, sp);
    BNE(v0, zero, 0x8013F82C, r.lui(s0, hi(gv_player)));   // a push runs: nothing
  BLOCK(0x8013F6C8, 14)                               // the direction from the entity to the player
    r.addiu(s0, s0, lo(gv_player));
    r.lhu(v0, actor_rec::pos + 0, s0);
    r.lhu(v1, sp4_entity_rec::pos_x, s3);
    r.nop();
    r.subu(v0, v0, v1);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.lhu(a1, sp4_entity_rec::pos_z, s3);
    r.sh(v0, 24, sp);
    r.subu(a0, a0, a1);
    r.sh(zero, 26, sp);
    r.sh(a0, 28, sp);
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013F700, 5)                                // each component / the divisor
    r.lh(v0, 24, sp);
    r.lh(a2, 26, sp);
    r.lh(a3, 28, sp);
    DIV_CHECKED(0x8013F70C, v0, s1)
  BLOCK(0x8013F730, 6)
    r.mflo(a0);
    r.li(v1, push_frames);
    r.sh(v1, sp4_mode_rec::push_timer, s2);
    r.sh(a0, sp4_mode_rec::push_vel + 0, s2);
    DIV_CHECKED(0x8013F740, a2, s1)
  BLOCK(0x8013F764, 6)
    r.mflo(v0);
    r.sh(v0, sp4_mode_rec::push_vel + 2, s2);
    r.nop();
    r.nop();
    DIV_CHECKED(0x8013F774, a3, s1)
  BLOCK(0x8013F798, 16)                               // effect 0x112 at the player, 128 up
    r.mflo(v0);
    r.sh(v0, sp4_mode_rec::push_vel + 4, s2);
    r.lw(v0, actor_rec::pos + 0, s0);
    r.nop();
    r.sh(v0, 24, sp);
    r.lw(v0, actor_rec::pos + 4, s0);
    r.nop();
    r.addiu(v0, v0, raise);
    r.sh(v0, 26, sp);
    r.lw(v0, actor_rec::pos + 8, s0);
    r.nop();
    r.sh(v0, 28, sp);
    r.li(a0, push_effect);
    r.addiu(a1, sp, 24);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013F7D8, 13)                               // the push effect at the entity, player height
    r.lhu(v0, sp4_entity_rec::pos_x, s3);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.lhu(a0, sp4_entity_rec::pos_z, s3);
    r.sh(v0, 24, sp);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(sp4_push_effect_def));
    r.addiu(a1, a1, lo(sp4_push_effect_def));
    r.li(a2, 1);
    r.sw(zero, 16, sp);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F80C, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013F814, 2)
    JAL(res_play_sound, r.li(a0, sound_a));
  BLOCK(0x8013F81C, 2)
    JAL(res_play_sound, r.li(a0, sound_b));
  BLOCK(0x8013F824, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x8013F82C, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// Blocks of the body and those "only in the plain function": "1 of 10; 8013F520, 8013F568,
// 8013F59C, 8013F5A0, 8013F5BC, 8013F5C0, 8013F5D8, 8013F5DC, 8013F5F0".
PSX_BODY_ACCEPTS(8013F520, 8013F684)
PSX_ROUTINE(8013F520, 8013F684)
  BLOCK(0x8013F520, 18)                               // the arcs' target point, every frame
    r.addiu(sp, sp, -40);
    r.lui(v0, player_page >> 16);
    r.lhu(t5, player_x, v0);
    r.lhu(t6, player_y, v0);
    r.lhu(t7, player_z, v0);
    r.lui(a2, hi(sp4_mode));
    r.addiu(a2, a2, lo(sp4_mode));
    r.sw(ra, 32, sp);
    r.addiu(v1, t6, raise);
    r.sh(t5, sp4_mode_rec::player_point + 0, a2);
    r.sh(v1, sp4_mode_rec::player_point + 2, a2);
    r.sh(t7, sp4_mode_rec::player_point + 4, a2);
    r.lh(v0, sp4_mode_rec::push_timer, a2);
    r.lui(t0, player_page >> 16);
    r.lui(t1, 0x800B);
    r.nop();
    BEQ(v0, zero, 0x8013F684, r.addiu(v0, v0, -1));   // no push runs
  BLOCK(0x8013F568, 13)                               // t = timer - 1; the displacement
    r.sh(v0, sp4_mode_rec::push_timer, a2);
    r.andi(t4, v0, 3);
    r.lh(v0, sp4_mode_rec::push_vel + 0, a2);
    r.lh(a3, sp4_mode_rec::push_vel + 4, a2);
    r.srl(v1, v0, 31);
    r.addu(v1, v0, v1);
    r.sra(v1, v1, 1);                                 // x / 2 toward zero
    r.sw(v1, player_dx, t0);
    r.sll(v1, v0, 3);
    r.subu(v1, v1, v0);                               // 7 x
    r.sw(a3, player_dz, t0);
    BGEZ(v1, 0x8013F5A0, r.nop());
  BLOCK(0x8013F59C, 1)
    r.addiu(v1, v1, 7);
  BLOCK(0x8013F5A0, 7)
    r.sra(v1, v1, 3);
    r.lh(v0, sp4_mode_rec::push_vel + 2, a2);
    r.sh(v1, sp4_mode_rec::push_vel + 0, a2);
    r.sll(v1, v0, 3);
    r.subu(v1, v1, v0);                               // 7 y
    BGEZ(v1, 0x8013F5C0, r.nop());
  BLOCK(0x8013F5BC, 1)
    r.addiu(v1, v1, 7);
  BLOCK(0x8013F5C0, 6)
    r.sra(v1, v1, 3);
    r.sh(v1, sp4_mode_rec::push_vel + 2, a2);
    r.sll(v1, a3, 3);
    r.subu(v1, v1, a3);                               // 7 z
    BGEZ(v1, 0x8013F5DC, r.nop());
  BLOCK(0x8013F5D8, 1)
    r.addiu(v1, v1, 7);
  BLOCK(0x8013F5DC, 5)
    r.sra(v1, v1, 3);
    r.sh(v1, sp4_mode_rec::push_vel + 4, a2);
    r.lhu(v0, seed_off, t1);
    BNE(t4, zero, 0x8013F684, r.nop());               // arcs on every fourth step only
  BLOCK(0x8013F5F0, 37)                               // three draws: an arc from around the player
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t1);
    r.srl(a0, v0, 8);
    r.andi(a0, a0, 0xFF);                             // r1
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t1);
    r.srl(a1, v0, 8);
    r.andi(a1, a1, 0xFF);                             // r2
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_off, t1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);                             // r3
    r.addiu(a0, a0, -128);
    r.sll(a0, a0, 1);
    r.addu(a0, t5, a0);
    r.sh(a0, 24, sp);                                 // x + 2 (r1 - 128)
    r.subu(a1, t6, a1);
    r.sh(a1, 26, sp);                                 // y - r2
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 1);
    r.addu(v0, t7, v0);
    r.sh(v0, 28, sp);                                 // z + 2 (r3 - 128)
    r.addiu(a0, sp, 24);
    r.addiu(a1, a2, sp4_mode_rec::player_point);
    r.li(a2, arc_spread);
    r.li(v0, arc_life);
    r.sw(v0, 16, sp);
    r.nop();
    r.nop();
    JAL(arc_start, r.li(a3, arc_steps));
  BLOCK(0x8013F684, 4)
    r.lw(ra, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
