// Three small routines of the main actor, each called with the actor in a0.
//
// Idle return (0x8013E1D0, and its second copy at 0x801401D4 that the large actor
// calls): slot_b/area01/idle_return.h.
//
// Contact reaction (0x8013E1F4, a1 = no-facing flag). Only a body of link kind 11 in
// contact (bits 28-31 of actor_rec.link) counts. res_test_player_in_view (actor, 180, 0,
// 0) is asked first; when it answers non-zero and a1 is 0 the actor faces the player:
// state 11 with animation 8, res_enter_actor_state, res_turn_actor_toward (actor, dx, dz,
// 0, rate 4096 at sp+16) with dx, dz the wrapped 16-bit differences of the player's and
// the actor's low halves of pos x and z, sound 103, flags bit 0 cleared. Otherwise it
// drops its action: res_reset_actor_action, state 5 with animation 6, the idle return.
// Frame: 40 bytes, s0 (the actor) at sp+24, s1 (the player's page) at sp+28, s2 (a1) at
// sp+32, ra at sp+36.
//
// Frame sound cue (0x8013E654, a1 and a2 frame offsets): sound 184 when the animation
// frame minus the first frame of the current animation (32-bit difference of the u16
// values) equals a1, or else a2. Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area01/idle_return.h"

using namespace psx;

namespace {
constexpr uint32_t idle_return = 0x8013E1D0;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
static_assert(hi(player_x) == hi(player_z));

constexpr int16_t link_facing = 11;     // link kind of a body that provokes the actor
constexpr int16_t view_distance = 180;
constexpr int16_t state_close_attack = 11;
constexpr int16_t anim_close_attack = 8;
constexpr int16_t state_bump = 5;
constexpr int16_t anim_bump = 6;
constexpr int16_t snd_face = 103;
constexpr int16_t snd_cue = 184;
constexpr int16_t face_rate = 4096;

struct MainIdleReturn {
    static constexpr uint32_t code = 0x8013E1D0;
};
struct LargeIdleReturn {
    static constexpr uint32_t code = 0x801401D4;
};
}  // namespace

PSX_ROUTINE_USING(8013E1D0, area01::idle_return<MainIdleReturn>, 8013E1E4)
PSX_ROUTINE_USING(801401D4, area01::idle_return<LargeIdleReturn>, 801401E8)

PSX_ROUTINE(8013E1F4, 8013E234, 8013E260, 8013E2A4, 8013E2B0, 8013E2CC, 8013E2F0)
  BLOCK(0x8013E1F4, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s2, 32, sp);
    r.move(s2, a1);
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, link_facing);
    r.srl(v0, v0, 28);                                // link kind
    BNE(v0, v1, 0x8013E2F0, r.move(a0, s0));          // no provoking body: nothing
  BLOCK(0x8013E224, 4)
    r.li(a1, view_distance);
    r.move(a2, zero);
    JAL(res_test_player_in_view, r.move(a3, zero));
  BLOCK(0x8013E234, 2)
    BEQ(v0, zero, 0x8013E2C4, r.lw(v1, actor_rec::anim_table, s0));   // not in view
  BLOCK(0x8013E23C, 2)
    BNE(s2, zero, 0x8013E2C4, r.li(v0, state_close_attack));          // facing not allowed
  // ---- facing branch: close attack toward the player ----
  BLOCK(0x8013E244, 7)
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_close_attack);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_close_attack, v1);
    r.move(a0, s0);
    JAL(res_enter_actor_state, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E260, 17)
    r.lui(s1, hi(player_x));
    r.lhu(v1, lo(player_x), s1);
    r.lhu(a1, actor_rec::pos, s0);
    r.lhu(a2, lo(player_z), s1);
    r.lhu(v0, actor_rec::pos + 8, s0);
    r.subu(a1, v1, a1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // dx
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                // dz
    r.li(v0, face_rate);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.nop());
  BLOCK(0x8013E2A4, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, snd_face));
  BLOCK(0x8013E2B0, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);                               // the strike has not hit yet
    J(0x8013E2F0, r.sw(v0, actor_rec::flags, s0));
  // ---- bump: drop the action ----
  BLOCK(0x8013E2C4, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x8013E2CC, 9)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, state_bump);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_bump);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_bump, v1);
    r.move(a0, s0);
    JAL(idle_return, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013E2F0, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E654, 8013E694)
  BLOCK(0x8013E654, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);                                 // first frame
    r.lhu(v0, actor_rec::anim_frame, a0);
    r.nop();
    r.subu(v0, v0, v1);                               // d
    BEQ(v0, a1, 0x8013E68C, r.nop());
  BLOCK(0x8013E684, 2)
    BNE(v0, a2, 0x8013E694, r.nop());
  BLOCK(0x8013E68C, 2)
    JAL(res_play_actor_sound, r.li(a1, snd_cue));
  BLOCK(0x8013E694, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
