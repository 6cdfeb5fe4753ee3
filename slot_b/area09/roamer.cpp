// The roamer's set-up (0x8013E320) and update routine (0x8013E40C, a0 = the roamer's
// actor_rec, kept in s0), once per frame (guest/area09/roamer.h): the set-up while flags bit
// 3 is clear (then bit 3, on the flag word read again), res_actor_begin_frame with the
// radius, the event reaction, the footsteps, the footfall dust and the hit reaction; aux_count
// 1 while no hit is left; then state - 1 (unsigned) below 5 indexes roamer_state_table, whose
// word is the case to run (any other word is left to the host at that pc). Every case ends at
// the end step 0x8013E7C0, which places the front body. The cases:
//   1 roam       the roaming step; with no hit left and the heading within 4 of
//                gv_turn_heading (no wrap at 4096): state 5, the animation kept
//   2 flinch     sound 175 at the animation's first frame + 30; at the end: 3 with animation
//                1 and the actor timer armed with 180
//   3 charge     the patrol about home at speed 7 and the attack sphere; once the timer has
//                run out and the animation has ended: 4 with animation 4, speed 56
//   4 slow down  speed - 1 while not 0, the patrol at speed >> 3; at the end: 1 with
//                animation 0
//   5 final      animation 0 roams, animation 7 plays sound 175 at its first frame + 10; at
//                the end animation 0 leads to 6, 6 to 5, any other to 7 (draw (seed x 5 + 1
//                low half) >> 8, mod 10, below 4) or else 5
// Frame 32 bytes: the patrol's speed argument at sp+16, s0 at sp+24, ra at sp+28.
// The set-up (frame 32, s0 = the actor at sp+16, s1 = gv_front_body at sp+20, ra at sp+24):
// size 300 / 600, class words 0 / 0xC000, turn rate 22, three hits, no hit pending, flags
// bit 12 cleared and bit 9 set; res_init_actor_range with the second range word;
// gv_roam_radius 1000, speed 0; the front body's size and class words, its place, and its
// entry into list kind 5 with the actor as owner; animation 0; object kind 0x30 at the actor.
#include "psx_routine.h"
#include "guest/area09/roamer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"
#include "slot_b/area09/kind_update.h"

using namespace psx;
using namespace area09;

namespace {
constexpr int16_t frame_size = 32, save_s0 = 24, save_ra = 28, arg5 = 16;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr uint32_t end_step = roamer_end_step;

// Set-up values.
constexpr int16_t roamer_size = 300, roamer_height = 600, roamer_turn_rate = 22, hits = 3;
constexpr uint32_t roamer_class_b = 0xC000, front_class_b = 0x8103;
constexpr int16_t clear_bit12 = ~0x1000, set_bit9 = 0x200, roam_radius = 1000;
constexpr int16_t front_radius = 160, front_height = 280, front_class_a = 1, front_list = 5;
constexpr int16_t object_kind = 0x30;

// States, animations, sounds and speeds.
constexpr int16_t no_aux = 1, charge_state = 3, charge_anim = 1, slow_state = 4, slow_anim = 4;
constexpr int16_t roam_state = 1, final_state = 5, cry = 175, flinch_cue = 30, final_cue = 10;
constexpr int16_t charge_speed = 7, charge_frames = 180, slow_start = 56, speed_shift = 3;
constexpr int16_t near_heading = 5, cry_anim = 7, turn_anim = 6, stay_anim = 5;
constexpr uint32_t tenth = 0xCCCCCCCD;             // x / 10 = x * tenth >> 35
constexpr int16_t tenth_shift = 3, choose_cry = 4;
}  // namespace

// ---- set-up ----
PSX_ROUTINE(8013E320, 8013E388, 8013E3C8, 8013E3D8, 8013E3F8)
  BLOCK(0x8013E320, 26)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.li(v0, roamer_size);
    r.sw(ra, 24, sp);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, roamer_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, roamer_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, roamer_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hits);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.lui(v0, hi(gv_front_body_hit));
    r.sw(zero, lo(gv_front_body_hit), v0);             // a hit still pending is dropped
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, static_cast<uint32_t>(static_cast<int32_t>(clear_bit12)));
    r.sh(zero, actor_rec::hit_class, s0);
    r.and_(v0, v0, v1);
    r.lh(a1, actor_rec::range_b, s0);
    r.ori(v0, v0, set_bit9);
    JAL(res_init_actor_range, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013E388, 16)                                // the shared words and the front body
    r.lui(v1, hi(gv_roam_radius));
    r.li(v0, roam_radius);
    r.sw(v0, lo(gv_roam_radius), v1);
    r.la(s1, gv_front_body);
    r.sh(zero, actor_rec::speed, s0);
    r.li(v0, front_radius);
    r.sh(v0, body_rec::radius, s1);
    r.li(v0, front_height);
    r.sh(v0, body_rec::height, s1);
    r.li(v0, front_class_a);
    r.sh(v0, body_rec::class_a, s1);
    r.li(v0, front_class_b);
    r.sh(v0, body_rec::class_b, s1);
    JAL(roamer_place_body, r.move(a0, s0));
  BLOCK(0x8013E3C8, 4)                                 // placed before it enters the list
    r.li(a0, front_list);
    r.move(a1, s1);
    JAL(res_link_body, r.move(a2, s0));
  BLOCK(0x8013E3D8, 8)                                 // animation 0, then the attached object
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.li(a0, object_kind);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.lb(a2, actor_rec::index, s0);
    JAL(res_spawn_object, r.addiu(a1, s0, actor_rec::pos));
  BLOCK(0x8013E3F8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The patrol about the home point within gv_roam_radius: home x and z loaded, SPEED (the
// instructions that leave the speed in v0), then the speed stored as the stack argument; 6
// instructions with the delay slot beside SPEED's.
#define PATROL_HOME(SPEED)                           \
    r.lh(a1, home_x, s0);                            \
    r.lh(a2, home_z, s0);                            \
    SPEED;                                           \
    r.lui(v1, hi(gv_roam_radius));                   \
    r.lw(a3, lo(gv_roam_radius), v1);                \
    r.sw(v0, arg5, sp);                              \
    JAL(res_patrol_actor_home, r.move(a0, s0))

// ---- the update routine ----
PSX_ROUTINE(8013E40C, 8013E43C, 8013E458, 8013E460, 8013E468, 8013E470, 8013E478, 8013E4C0, 8013E4C8,
            8013E518, 8013E544, 8013E590, 8013E598, 8013E5B8, 8013E5C0, 8013E5CC, 8013E61C, 8013E658,
            8013E698, 8013E6C0, 8013E6EC, 8013E7C8)
  KIND_UPDATE_OPENING(0x8013E40C, roamer_setup);
  BLOCK(0x8013E458, 2)
    JAL(roamer_event_reaction, r.move(a0, s0));
  BLOCK(0x8013E460, 2)
    JAL(roamer_footsteps, r.move(a0, s0));
  BLOCK(0x8013E468, 2)
    JAL(roamer_footfall_dust, r.move(a0, s0));
  BLOCK(0x8013E470, 2)
    JAL(roamer_hit_reaction, r.move(a0, s0));
  BLOCK(0x8013E478, 4)                                 // no hit left: aux_count 1
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, 0x8013E48C, r.li(v0, no_aux));
  BLOCK(0x8013E488, 1)
    r.sh(v0, actor_rec::aux_count, s0);
  STATE_TABLE_DISPATCH(0x8013E48C, roamer_state_count, roamer_state_table, end_step,
    roamer_roam, roamer_flinch, roamer_charge, roamer_slow_down, roamer_final);
  // ---- 1 roam: the roaming step; with no hit left, state 5 near gv_turn_heading ----
  BLOCK(0x8013E4C0, 2)
    JAL(roamer_roam_step, r.move(a0, s0));
  BLOCK(0x8013E4C8, 4)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    BNE(v0, zero, end_step, r.lui(v1, hi(gv_turn_heading)));
  BLOCK(0x8013E4D8, 7)                                 // d = heading - gv_turn_heading in 0..4
    r.lw(v1, lo(gv_turn_heading), v1);
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.subu(a0, v0, v1);
    r.sltiu(a1, a0, near_heading);
    BNE(a1, zero, 0x8013E508, r.nop());
  BLOCK(0x8013E4F4, 2)                                 // or below 0 and gv_turn_heading - heading below 5
    BGEZ(a0, end_step, r.subu(a0, v1, v0));
  BLOCK(0x8013E4FC, 3)
    r.slti(a0, a0, near_heading);
    BEQ(a0, zero, end_step, r.nop());
  BLOCK(0x8013E508, 4)
    r.li(v0, final_state);
    r.sb(v0, actor_rec::state, s0);
    J(end_step, r.nop());
  // ---- 2 flinch: the cry at +30; at the end the charge with the timer armed ----
  BLOCK(0x8013E518, 9)
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(v1, v1, flinch_cue);
    BNE(v0, v1, 0x8013E544, r.move(a0, s0));
  BLOCK(0x8013E53C, 2)
    JAL(res_play_actor_sound, r.li(a1, cry));
  BLOCK(0x8013E544, 10)
    ANIM_BELOW_LAST_KEEP(a1, a2, end_step, r.li(v0, charge_state));
  BLOCK(0x8013E56C, 9)
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, charge_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(charge_anim), a2);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
    r.li(a1, charge_frames);
    JAL(res_run_actor_timer, r.move(a0, s0));
  BLOCK(0x8013E590, 2)
    J(end_step, r.nop());
  // ---- 3 charge: the patrol at speed 7 and the attack sphere until the timer has run out ----
  BLOCK(0x8013E598, 8)
    PATROL_HOME(r.li(v0, charge_speed));
  BLOCK(0x8013E5B8, 2)
    JAL(roamer_attack_sphere, r.move(a0, s0));
  BLOCK(0x8013E5C0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E5CC, 2)
    BNE(v0, zero, end_step, r.nop());                  // the timer still runs
  BLOCK(0x8013E5D4, 10)
    ANIM_BELOW_LAST_KEEP(a1, a2, end_step, r.li(v0, slow_state));
  BLOCK(0x8013E5FC, 8)                                 // 4 with animation 4 and speed 56
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(slow_anim), a2);
    r.li(v0, slow_start);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.sh(v0, actor_rec::speed, s0);
    J(end_step, r.nop());
  // ---- 4 slow down: the speed counted down to 0, the patrol at speed >> 3 ----
  BLOCK(0x8013E61C, 4)
    r.lhu(v0, actor_rec::speed, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E630, r.addiu(v0, v0, -1));
  BLOCK(0x8013E62C, 1)
    r.sh(v0, actor_rec::speed, s0);
  BLOCK(0x8013E630, 10)
    r.lhu(v0, actor_rec::speed, s0);
    PATROL_HOME(r.sll(v0, v0, 16); r.sra(v0, v0, 16 + speed_shift));
  BLOCK(0x8013E658, 10)
    ANIM_BELOW_LAST_KEEP(a1, a2, end_step, r.li(v0, roam_state));
  BLOCK(0x8013E680, 6)                                 // roaming again with animation 0
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(0), a2);
    r.nop();
    J(end_step, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- 5 final: the loop of animations 0, 6, 5 and 7 ----
  BLOCK(0x8013E698, 5)
    r.lbu(v1, actor_rec::anim, s0);
    r.nop();
    r.li(v0, cry_anim);
    BEQ(v1, v0, 0x8013E6C8, r.nop());
  BLOCK(0x8013E6AC, 2)
    BNE(v1, zero, 0x8013E6EC, r.nop());
  BLOCK(0x8013E6B4, 3)                                 // animation 0 roams
    r.move(a0, s0);
    JAL(roamer_roam_step, r.nop());
  BLOCK(0x8013E6C0, 2)
    J(0x8013E6EC, r.nop());
  BLOCK(0x8013E6C8, 7)                                 // animation 7: the cry at +10
    r.lw(v0, actor_rec::anim_table, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, first_of(cry_anim), v0);
    r.nop();
    r.addiu(v0, v0, final_cue);
    BNE(v1, v0, 0x8013E6EC, r.move(a0, s0));
  BLOCK(0x8013E6E4, 2)
    JAL(res_play_actor_sound, r.li(a1, cry));
  BLOCK(0x8013E6EC, 10)                                // at the end of the animation: the next
    ANIM_BELOW_LAST_KEEP(a1, a2, end_step, r.nop());
  BLOCK(0x8013E714, 2)
    BNE(a1, zero, 0x8013E72C, r.li(v0, turn_anim));
  BLOCK(0x8013E71C, 4)                                 // after 0: 6
    r.lhu(v1, first_of(turn_anim), a2);
    r.sb(v0, actor_rec::anim, s0);
    J(end_step, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E72C, 3)
    r.li(v1, turn_anim);
    BNE(a1, v1, 0x8013E74C, r.nop());
  BLOCK(0x8013E738, 5)                                 // after 6: 5
    r.li(v0, stay_anim);
    r.lhu(v1, first_of(stay_anim), a2);
    r.sb(v0, actor_rec::anim, s0);
    J(end_step, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E74C, 21)                                // after any other: 7 or 5 at random
    r.lui(t0, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), t0, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.li(v1, tenth);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, tenth_shift);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 1);
    r.subu(v0, v0, a0);                                // (s >> 8) mod 10
    r.sltiu(v0, v0, choose_cry);
    BEQ(v0, zero, 0x8013E7B0, r.li(v0, cry_anim));
  BLOCK(0x8013E7A0, 4)
    r.lhu(v1, first_of(cry_anim), a2);
    r.sb(v0, actor_rec::anim, s0);
    J(end_step, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013E7B0, 4)
    r.li(v0, stay_anim);
    r.lhu(v1, first_of(stay_anim), a2);
    r.sb(v0, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- the end step: the front body placed ----
  BLOCK(0x8013E7C0, 2)
    JAL(roamer_place_body, r.move(a0, s0));
  BLOCK(0x8013E7C8, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END
