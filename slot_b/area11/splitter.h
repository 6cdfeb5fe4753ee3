// The splitting actor that area11 (from 0x8013FA08) and area13 (from 0x8013D000) carry as the
// same ten guest routines: one update routine for three sizes of one creature, large (type
// 0x67), medium (0x68) and small (0x69). A hit turns a large or medium actor into the next
// smaller type, launched upward and sideways, and launches a waiting partner of that type
// from its placement group the opposite way; a small one that touches something bursts and
// is removed.
//
//   A::root     (a0 = actor, once per frame; frame 40: s0 the actor +32, ra +36, the sphere's
//               stack arguments +16..+24) first update: the gate; a blocking large actor
//               removes the actor (res_remove_actor (actor, 0)) before any set-up, else the
//               set-up and flags bit 3. res_actor_begin_frame (actor, radius); a reported hit
//               (bit 20): the hit response, bit 20 cleared; the height rule; then on the state
//               (compared with 2, then 1, then 3): 1 active (res_test_player_near_point about
//               home with the range: near res_apply_actor_rate (actor, 14), far
//               res_apply_actor_speed (actor, 14, 0); res_apply_actor_velocity with a1 as left;
//               contact 6: small burst and removal, else state 3 and the timer armed with 60;
//               no contact: this frame's sphere of radius + 50 half the height above pos,
//               kept in actor_rec.sphere), 2 waiting (res_test_actor_trigger: velocity 0,
//               state 1, animation 0), 3 recovering (res_prime_actor_motion_b (actor, 14),
//               res_apply_actor_velocity, the timer step: state 1 once it has run out). Last
//               the animation cues - but not for an actor the burst has removed: its frame
//               ends with the removal (the guest code went on to the cues).
//   A::setup    (a0 = actor; frame 24: s0 +16, ra +20) model 0x69 set and tested, turn rate
//               0x5B, anim2 2, class A 1; by type (0x68 first, then below 0x69 and 0x67, then
//               0x69; others end here) res_param2, radius, shadow size, class B, hit_timer (the
//               small type res_param3 0 too), then state and animation (1 and 0 large, 2 and 2
//               otherwise) from the animation's first frame.
//   A::search   (a0 = actor, a1 = type, a2 = flags bit 4 wanted; leaf) the first entry of the
//               actor table's gv_area_vars entries (read once; 0 or fewer: none) other than the
//               actor's own index (s8 +0xCB) with that type and bit whose home x halfword and
//               word +0x9C (home y and z) equal the actor's; v0 its address, else 0.
//   A::gate     (a0 = actor; frame 24: ra +16) a medium actor: the search for a large one
//               with bit 4 set; any other type: 0.
//   A::launch   (a0 = actor, a1 = vel x, a2 = vel z; leaf) vel y -45, vel x, vel z; flags bit
//               5 cleared, bit 10 set.
//   A::split    (a0 = actor, a1 = the next type; frame 40: s0 the partner +16, s1 the actor
//               +20, s2 vel z +24, s3 vel x +28, s4 the type +32, ra +36) the velocity 15
//               across the 4.12 work_vec (x = (-15 z) >> 12, z = (15 x) >> 12); a partner of
//               the new type with bit 4 clear gets the actor's position
//               (res_link_actor_point (partner, &pos, own index)) and is launched that way; the
//               actor takes the new type, is launched the opposite way and set up again.
//   A::hit      (a0 = actor; frame 24: s0 +16, ra +20) large: split to medium, medium: split
//               to small; then every type res_spawn_actor_burst (actor, 0, 0, 0).
//   A::burst    (a0 = actor; frame 24: s0 +16, ra +20) res_spawn_actor_burst (actor, 0, 0,
//               0), res_remove_actor (actor, 1).
//   A::height   (a0 = actor; leaf) base 280 large, 140 medium, 70 any other; flags bit 2 set:
//               height = base, clear: base + 2 (pos y - aux y), kept as 16 bits.
//   A::cues     (a0 = actor; frame 40: s0 +24, s1 the frame offset +28, ra +32, the fifth
//               argument +16) nothing in state 2; at frame offset 6 sound 0x68 while the
//               player is within 0x800 of the ground point, at 21 res_spawn_actor_effect
//               (actor, 5, 0, 0, 0).
//
// Layout: A::setup, A::search, A::gate, A::launch, A::split, A::hit, A::burst, A::height,
// A::cues, A::root, all at their fixed distances from A::setup (Splitter<Base> below).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/set_up_mark.h"

namespace area11 {
using namespace psx;

// The ten routines from the set-up at Base on.
template <uint32_t Base>
struct Splitter {
    static constexpr uint32_t setup = Base;
    static constexpr uint32_t search = Base + 0x130;
    static constexpr uint32_t gate = Base + 0x1CC;
    static constexpr uint32_t launch = Base + 0x200;
    static constexpr uint32_t split = Base + 0x228;
    static constexpr uint32_t hit = Base + 0x2DC;
    static constexpr uint32_t burst = Base + 0x33C;
    static constexpr uint32_t height = Base + 0x378;
    static constexpr uint32_t cues = Base + 0x3D8;
    static constexpr uint32_t root = Base + 0x484;
};

namespace splitter {
constexpr int16_t large = 0x67, medium = 0x68, small = 0x69;
constexpr int16_t model = 0x69, turn_rate = 0x5B, anim2 = 2, class_a = 1;
// Per type: res_param2, radius, shadow size, class B, hit_timer.
constexpr int16_t large_param = 16, large_radius = 110, large_shadow = 80, large_timer = 30;
constexpr int16_t medium_param = 12, medium_radius = 55, medium_shadow = 40, medium_timer = 20;
constexpr int16_t small_param = 7, small_radius = 27, small_shadow = 20, small_timer = 2;
constexpr uint16_t large_class = 0x8203, medium_class = 0x8202, small_class = 0x8103;
constexpr int16_t active = 1, waiting = 2, recovering = 3;
constexpr int16_t active_anim = 0, waiting_anim = 2;
constexpr int16_t large_base = 280, medium_base = 140, small_base = 70;
constexpr int16_t launch_vel_y = -45, keep_bit5 = ~0x20, set_bit10 = 0x400;
constexpr int16_t across = 15;                        // the split's speed across work_vec
constexpr int16_t motion_rate = 14, contact_hit = 6, recovery_frames = 60, timer_step = -1;
constexpr int16_t sphere_margin = 50;
constexpr int16_t cue_sound_frame = 6, cue_effect_frame = 21, cue_near = 0x800;
constexpr int16_t cue_sound = 0x68, cue_effect = 5;
constexpr int16_t frame_size = 40, save_s0 = 32, save_ra = 36, arg5 = 16, arg6 = 20, arg7 = 24;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr int16_t home_yz = actor_rec::home + 2;      // the word of home y and z
constexpr int16_t aux_y = actor_rec::aux_point + 2;
constexpr int16_t work_x = actor_rec::work_vec, work_z = actor_rec::work_vec + 4;
constexpr int16_t first_of(int16_t anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
}  // namespace splitter

// 4 instructions with the delay slot: res_spawn_actor_burst (a0, 0, 0, 0).
#define SPLITTER_BURST_CALL()            \
    r.move(a1, zero);                    \
    r.move(a2, zero);                    \
    JAL(res_spawn_actor_burst, r.move(a3, zero))

// ---- set-up ----
PSX_CODE(splitting_setup)
  using namespace splitter;
  static constexpr uint32_t S = A::setup;
  static constexpr uint32_t medium_values = S + 0xA0, at_least_small = S + 0xCC, waiting_tail = S + 0x104;
  static constexpr uint32_t done = S + 0x120;
  BLOCK(S, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_set_object_model, r.li(a1, model));
  BLOCK(S + 0x18, 3)
    r.move(a0, s0);
    JAL(res_test_object_model, r.li(a1, model));
  BLOCK(S + 0x24, 10)                                 // the common values
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, anim2);
    r.sb(v0, actor_rec::anim2, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.lbu(v1, actor_rec::type, s0);
    r.li(v0, medium);
    BEQ(v1, v0, medium_values, r.slti(v0, v1, small));
  BLOCK(S + 0x4C, 2)
    BEQ(v0, zero, at_least_small, r.li(v0, large));
  BLOCK(S + 0x54, 2)
    BNE(v1, v0, done, r.nop());                       // below 0x69 but not large
  BLOCK(S + 0x5C, 17)                                 // large: active at once
    r.li(v0, large_param);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, large_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, large_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, large_class);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, large_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, active);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, first_of(active_anim), v0);
    J(done, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(medium_values, 11)
    r.li(v0, medium_param);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, medium_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, medium_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, medium_class);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, medium_timer);
    J(waiting_tail, r.sb(v0, actor_rec::hit_timer, s0));
  BLOCK(at_least_small, 3)
    r.li(v0, small);
    BNE(v1, v0, done, r.nop());                       // above the three types
  BLOCK(S + 0xD8, 11)
    r.li(v0, small_param);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, small_radius);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, small_shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, small_class);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, small_timer);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.sb(zero, actor_rec::res_param3, s0);
  BLOCK(waiting_tail, 7)                              // medium and small: waiting
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, waiting);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(waiting_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(done, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the placement-group search ----
PSX_CODE(splitting_search)
  static constexpr uint32_t S = A::search;
  static constexpr uint32_t loop = S + 0x20, next = S + 0x80, none = S + 0x90;
  BLOCK(S, 5)
    r.lui(v0, hi(gv_area_vars));
    r.lh(a3, lo(gv_area_vars), v0);                   // the entries to scan, read once
    r.nop();
    BLEZ(a3, none, r.move(t0, zero));
  BLOCK(S + 0x14, 3)
    r.lb(t1, actor_rec::index, a0);
    r.lui(v1, hi(gv_actor_table));
    r.addiu(v1, v1, lo(gv_actor_table));
  BLOCK(loop, 2)
    BEQ(t0, t1, next, r.nop());                       // the actor itself
  BLOCK(S + 0x28, 4)
    r.lbu(v0, actor_rec::type, v1);
    r.nop();
    BNE(v0, a1, next, r.nop());
  BLOCK(S + 0x38, 6)
    r.lw(v0, actor_rec::flags, v1);
    r.nop();
    r.srl(v0, v0, 4);
    r.andi(v0, v0, 1);
    BNE(v0, a2, next, r.nop());
  BLOCK(S + 0x50, 5)
    r.lh(v0, splitter::home_x, v1);
    r.lh(t2, splitter::home_x, a0);
    r.nop();
    BNE(v0, t2, next, r.nop());
  BLOCK(S + 0x64, 5)
    r.lw(v0, splitter::home_yz, v1);
    r.lw(t2, splitter::home_yz, a0);
    r.nop();
    BNE(v0, t2, next, r.nop());
  BLOCK(S + 0x78, 2)                                  // the first match
    JR(ra, r.move(v0, v1));
  BLOCK(next, 4)
    r.addiu(t0, t0, 1);
    r.slt(v0, t0, a3);
    BNE(v0, zero, loop, r.addiu(v1, v1, actor_rec::size));
  BLOCK(none, 3)
    r.move(v0, zero);
    JR(ra, r.nop());
PSX_END

// ---- the set-up gate ----
PSX_CODE(splitting_gate)
  static constexpr uint32_t S = A::gate;
  BLOCK(S, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v1, actor_rec::type, a0);
    r.li(v0, splitter::medium);
    BNE(v1, v0, S + 0x24, r.move(v0, zero));          // not medium: nothing blocks it
  BLOCK(S + 0x18, 3)
    r.li(a1, splitter::large);
    JAL(A::search, r.li(a2, 1));
  BLOCK(S + 0x24, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the launch ----
PSX_CODE(splitting_launch)
  using namespace splitter;
  BLOCK(A::launch, 10)
    r.li(v0, launch_vel_y);
    r.sh(v0, vel_y, a0);
    r.lw(v0, actor_rec::flags, a0);
    r.li(v1, keep_bit5);
    r.sh(a1, vel_x, a0);
    r.sh(a2, vel_z, a0);
    r.and_(v0, v0, v1);
    r.ori(v0, v0, set_bit10);
    JR(ra, r.sw(v0, actor_rec::flags, a0));
PSX_END

// ---- the split ----
PSX_CODE(splitting_split)
  using namespace splitter;
  static constexpr uint32_t S = A::split;
  static constexpr uint32_t own_turn = S + 0x78;
  BLOCK(S, 19)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s4, 32, sp);
    r.move(s4, a1);
    r.sw(ra, 36, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(v1, work_z, a0);
    r.lh(v0, work_x, a0);
    r.sll(a3, v1, 4);                                 // -15 z
    r.subu(v1, v1, a3);
    r.sll(a3, v0, 4);                                 // 15 x
    r.subu(a3, a3, v0);
    r.sra(s3, v1, 12);
    r.sra(s2, a3, 12);
    JAL(A::search, r.move(a2, zero));                 // a partner of the new type, bit 4 clear
  BLOCK(S + 0x4C, 3)
    r.move(s0, v0);
    BEQ(s0, zero, own_turn, r.move(a0, s0));
  BLOCK(S + 0x58, 4)                                  // the partner: the actor's point, launched
    r.addiu(a1, s1, actor_rec::pos);
    r.lb(a2, actor_rec::index, s1);
    JAL(res_link_actor_point, r.nop());
  BLOCK(S + 0x68, 4)
    r.move(a0, s0);
    r.move(a1, s3);
    JAL(A::launch, r.move(a2, s2));
  BLOCK(own_turn, 5)                                  // the actor: the new type, the other way
    r.sb(s4, actor_rec::type, s1);
    r.move(a0, s1);
    r.negu(a1, s3);
    JAL(A::launch, r.negu(a2, s2));
  BLOCK(S + 0x8C, 2)
    JAL(A::setup, r.move(a0, s1));
  BLOCK(S + 0x94, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the hit response ----
PSX_CODE(splitting_hit)
  using namespace splitter;
  static constexpr uint32_t S = A::hit;
  static constexpr uint32_t to_medium = S + 0x30, split = S + 0x34, burst = S + 0x3C;
  BLOCK(S, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::type, a0);
    r.li(v0, large);
    BEQ(v1, v0, to_medium, r.li(v0, medium));
  BLOCK(S + 0x20, 2)
    BNE(v1, v0, burst, r.nop());                      // small or any other: the burst alone
  BLOCK(S + 0x28, 2)
    J(split, r.li(a1, small));
  BLOCK(to_medium, 1)
    r.li(a1, medium);
  BLOCK(split, 2)
    JAL(A::split, r.move(a0, s0));
  BLOCK(burst, 5)
    r.move(a0, s0);
    SPLITTER_BURST_CALL();
  BLOCK(S + 0x50, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- burst and removal ----
PSX_CODE(splitting_burst)
  static constexpr uint32_t S = A::burst;
  BLOCK(S, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    SPLITTER_BURST_CALL();
  BLOCK(S + 0x20, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(S + 0x2C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the height rule ----
PSX_CODE(splitting_height)
  using namespace splitter;
  static constexpr uint32_t S = A::height;
  static constexpr uint32_t not_large = S + 0x18, medium_base_at = S + 0x20, rule = S + 0x24;
  static constexpr uint32_t stretched = S + 0x40;
  BLOCK(S, 4)
    r.lbu(v1, actor_rec::type, a0);
    r.li(v0, large);
    BNE(v1, v0, not_large, r.li(v0, medium));
  BLOCK(S + 0x10, 2)
    J(rule, r.li(a1, large_base));
  BLOCK(not_large, 2)
    BNE(v1, v0, rule, r.li(a1, small_base));
  BLOCK(medium_base_at, 1)
    r.li(a1, medium_base);
  BLOCK(rule, 5)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 4);
    BEQ(v0, zero, stretched, r.nop());
  BLOCK(S + 0x38, 2)                                  // a fixed height
    JR(ra, r.sh(a1, actor_rec::height, a0));
  BLOCK(stretched, 8)                                 // stretched down to the aux point
    r.lw(v0, pos_y, a0);
    r.lh(v1, aux_y, a0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 1);
    r.addu(v0, a1, v0);
    JR(ra, r.sh(v0, actor_rec::height, a0));
PSX_END

// ---- the animation cues ----
PSX_CODE(splitting_cues)
  using namespace splitter;
  static constexpr uint32_t S = A::cues;
  static constexpr uint32_t effect_test = S + 0x78, done = S + 0x98;
  BLOCK(S, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lbu(v1, actor_rec::state, a0);
    r.li(v0, waiting);
    BEQ(v1, v0, done, r.nop());
  BLOCK(S + 0x24, 11)
    ANIM_FRAME_OFFSET(s0);                            // v1 = the frame offset
    r.li(v0, cue_sound_frame);
    BNE(v1, v0, effect_test, r.move(s1, v1));
  BLOCK(S + 0x50, 4)
    r.lw(a0, pos_x, s0);
    r.lw(a1, pos_z, s0);
    JAL(res_test_player_near, r.li(a2, cue_near));
  BLOCK(S + 0x60, 2)
    BEQ(v0, zero, done, r.move(a0, s0));
  BLOCK(S + 0x68, 2)
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(S + 0x70, 2)
    J(done, r.nop());
  BLOCK(effect_test, 3)
    r.li(v0, cue_effect_frame);
    BNE(s1, v0, done, r.move(a0, s0));
  BLOCK(S + 0x84, 5)
    r.li(a1, cue_effect);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_spawn_actor_effect, r.sw(zero, arg5, sp));
  BLOCK(done, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the update routine ----
PSX_CODE(splitting_root)
  using namespace splitter;
  static constexpr uint32_t S = A::root;
  static constexpr uint32_t begin_frame = S + 0x60, height_rule = S + 0xA0, active_step = S + 0xE4;
  static constexpr uint32_t not_below_3 = S + 0xD0, sphere_request = S + 0x17C;
  static constexpr uint32_t recover_step = S + 0x1D0, wait_step = S + 0x1FC;
  static constexpr uint32_t cues = S + 0x230, leave = S + 0x238;
  BLOCK(S, 10)
    ACTOR_OPEN_SET_UP_TEST(frame_size, save_s0, save_ra, begin_frame);   // set up already: on
  BLOCK(S + 0x28, 2)
    JAL(A::gate, r.nop());
  BLOCK(S + 0x30, 2)
    BEQ(v0, zero, S + 0x48, r.move(a0, s0));
  BLOCK(S + 0x38, 2)                                  // blocked: out before any set-up
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(S + 0x40, 2)
    J(leave, r.nop());
  BLOCK(S + 0x48, 2)
    JAL(A::setup, r.nop());
  BLOCK(S + 0x50, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(begin_frame, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(S + 0x6C, 6)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 20);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, height_rule, r.nop());
  BLOCK(S + 0x84, 2)                                  // a reported hit, whatever the state
    JAL(A::hit, r.move(a0, s0));
  BLOCK(S + 0x8C, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 0xFFEF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(height_rule, 2)
    JAL(A::height, r.move(a0, s0));
  BLOCK(S + 0xA8, 4)                                  // the state: 2, then 1, then 3
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, waiting);
    BEQ(v1, v0, wait_step, r.slti(v0, v1, recovering));
  BLOCK(S + 0xB8, 2)
    BEQ(v0, zero, not_below_3, r.li(v0, active));
  BLOCK(S + 0xC0, 2)
    BEQ(v1, v0, active_step, r.nop());
  BLOCK(S + 0xC8, 2)
    J(cues, r.nop());
  BLOCK(not_below_3, 3)
    r.li(v0, recovering);
    BEQ(v1, v0, recover_step, r.move(a0, s0));
  BLOCK(S + 0xDC, 2)
    J(cues, r.nop());
  // ---- 1 active ----
  BLOCK(active_step, 7)
    r.lh(v0, actor_rec::range, s0);
    r.lh(a1, home_x, s0);
    r.lw(a2, pos_y, s0);
    r.lh(a3, home_z, s0);
    r.sw(v0, arg5, sp);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(S + 0x100, 2)
    BNE(v0, zero, S + 0x118, r.move(a0, s0));
  // A zero answer (the player near home) applies the rate, any other the speed, as the
  // branch and the resident routine's answer have it: the state summary's "speed near,
  // rate far" reads them the other way round and yields to them.
  BLOCK(S + 0x108, 2)                                 // the player near home
    JAL(res_apply_actor_rate, r.li(a1, motion_rate));
  BLOCK(S + 0x110, 2)
    J(S + 0x124, r.nop());
  BLOCK(S + 0x118, 3)                                 // far from it
    r.li(a1, motion_rate);
    JAL(res_apply_actor_speed, r.move(a2, zero));
  BLOCK(S + 0x124, 2)                                 // a1 as the motion call left it
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(S + 0x12C, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(S + 0x138, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, sphere_request, r.li(v0, small));
  BLOCK(S + 0x144, 4)
    r.lbu(v1, actor_rec::type, s0);
    r.nop();
    BNE(v1, v0, S + 0x164, r.li(v0, recovering));
  BLOCK(S + 0x154, 2)                                 // a small one bursts
    JAL(A::burst, r.move(a0, s0));
  BLOCK(S + 0x15C, 2)
    GOTO_BLOCK_ALWAYS(leave);                              // removed: its frame ends here, no cues
    J(cues, r.nop());
  BLOCK(S + 0x164, 4)                                 // a bigger one recovers for 60 frames
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, recovery_frames));
  BLOCK(S + 0x174, 2)
    J(cues, r.nop());
  BLOCK(sphere_request, 19)                           // no contact: this frame's sphere
    r.lh(v0, pos_z, s0);
    r.lh(v1, actor_rec::hit_class, s0);
    r.lh(a0, actor_rec::hit_class_b, s0);
    r.lhu(a1, actor_rec::radius, s0);
    r.lh(a2, pos_x, s0);
    r.lhu(a3, pos_y, s0);
    r.lh(t0, actor_rec::height, s0);
    r.sw(v0, arg5, sp);
    r.sw(v1, arg6, sp);
    r.sw(a0, arg7, sp);
    r.addiu(a1, a1, sphere_margin);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sra(t0, t0, 1);                                 // half the height above pos
    r.subu(a3, a3, t0);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    JAL(res_actor_add_sphere, r.move(a0, s0));
  BLOCK(S + 0x1C8, 2)
    J(cues, r.sw(v0, actor_rec::sphere, s0));
  // ---- 3 recovering (a0 = the actor from the dispatch) ----
  BLOCK(recover_step, 2)
    JAL(res_prime_actor_motion_b, r.li(a1, motion_rate));
  BLOCK(S + 0x1D8, 2)
    JAL(res_apply_actor_velocity, r.move(a0, s0));
  BLOCK(S + 0x1E0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, timer_step));
  BLOCK(S + 0x1EC, 2)
    BNE(v0, zero, cues, r.li(v0, active));
  BLOCK(S + 0x1F4, 2)
    J(cues, r.sb(v0, actor_rec::state, s0));
  // ---- 2 waiting ----
  BLOCK(wait_step, 2)
    JAL(res_test_actor_trigger, r.move(a0, s0));
  BLOCK(S + 0x204, 2)
    BEQ(v0, zero, cues, r.li(v0, active));
  BLOCK(S + 0x20C, 9)                                 // triggered: active from rest
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, vel_z, s0);
    r.sh(zero, vel_y, s0);
    r.sh(zero, vel_x, s0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(active_anim), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(cues, 2)
    JAL(A::cues, r.move(a0, s0));
  BLOCK(leave, 4)
    r.lw(ra, save_ra, sp);
    r.lw(s0, save_s0, sp);
    JR(ra, r.addiu(sp, sp, frame_size));
PSX_END

}  // namespace area11
