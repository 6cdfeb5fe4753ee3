// The pop-up turret, an actor kind that area02 carries and area12 carries again at its own
// addresses: one source, instantiated per carrier with a layout of its routine addresses and
// overlay data (slot_b/area02/turret.cpp, slot_b/area12/turret.cpp).
//
// The turret lies lowered, 104 units below its home point, until the resident program writes
// event 1; it then rises (state 2: the rise sequence below), turns toward the player and, once
// its countdown has run out and the player is in its view cone, plays its firing animation and
// lobs one shell from the overlay's shot pool (states 3 and 4). Counted hits make the raised
// turret recoil (state 5); the fifth, or any while it is not raised, throws it up (state 6) and
// it lands as a smoking wreck (state 7). The state cases are reached through the overlay's state
// table: the routine leaves with the table word as the next pc and is resumed at the case.
//
// Layout A (guest addresses):
//   A::root, A::model_setup, A::home_effects, A::rise_step, A::record2, A::hit_test,
//   A::activation, A::hit_response, A::marker, A::refire_delay   the kind's routines
//   A::extra_model_setup, A::extra_model_draw, A::shot_pool_start, A::shot_launch,
//   A::front_sphere, A::burst                                      the actor library's
//   A::models          the four 112-byte extra model records (record 2 the raised top)
//   A::state_table     six words: the cases of states 2 to 7
//   A::effect_defs     two variants of two 84-byte effect definitions (the rise's)
#pragma once

#include "psx_routine.h"
#include "shared/actor_mends.h"
#include "shared/anim_entry.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area02 {
using namespace psx;

namespace turret {
constexpr uint32_t player_x = gv_player + actor_rec::pos;        // 0x800EC204
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;    // 0x800EC20C
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t model_size = 112;
constexpr int16_t pos_y = actor_rec::pos + 4;
constexpr int16_t pos_z = actor_rec::pos + 8;
constexpr int16_t home_y = actor_rec::home + 2;
constexpr int16_t vel_y = actor_rec::vel + 2;
constexpr int16_t clock = model_rec::anim_frame;   // record 0's frame word: the rise clock

// set-up
constexpr uint16_t hit_class_b = 0xC101;
constexpr int16_t hits = 5;
constexpr int16_t radius = 250;
constexpr int16_t height = 490;
constexpr int16_t lowered_by = 104;
constexpr int16_t attach_kind = 7;
constexpr int16_t attach_id = 217;
constexpr int16_t anim_initial = 2;
// the rise
constexpr uint16_t loop_sound = 0x70AE;
constexpr int16_t loop_range = 0x1000;
constexpr int16_t clock_sound_on = 1;
constexpr int16_t clock_sound_off = 24;
constexpr int16_t clock_variant1 = 20;
constexpr int16_t clock_climb = 39;
constexpr int16_t clock_done = 55;
constexpr int16_t rise_param = 10;
constexpr int16_t climb_frames = 13;
constexpr int16_t climb_step = 8;
constexpr int16_t cue_rise = 0x5C;
constexpr int16_t cue_top = 0x5E;
// hits
constexpr int16_t hit_link_kind = 0xB;
constexpr int16_t near_distance = 0x1200;
constexpr uint16_t class_mask = 0xFF00;
constexpr int16_t class_counted = 0x800;
constexpr int16_t snd_not_counted = 0x67;
constexpr int16_t snd_spent = 0x60;
constexpr int16_t snd_recoil = 0x78;
constexpr int16_t snd_destroyed = 0x79;
constexpr int16_t fx_hit_a = 5;
constexpr int16_t fx_hit_b = 0x108;
constexpr int16_t fx_destroyed = 0x102;
constexpr int16_t fx_destroyed_height = 300;
constexpr int16_t wreck_model = 0x8D;
constexpr int16_t throw_speed = -90;
constexpr int16_t turn_at_once = 0x1000;
// watching and firing
constexpr int16_t view_angle = 90;
constexpr int16_t view_half = 0xB50;
constexpr int16_t view_range = 0x1200;
constexpr int16_t shell_frame = 15;
constexpr int16_t shell_height = 200;
constexpr int16_t shell_forward = 450;
constexpr int16_t first_countdown = 15;
constexpr int16_t near_countdown = 30;
constexpr int16_t near_range = 1024;
constexpr int16_t marker_lift = 240;
constexpr int16_t marker_kind = 2;
// falling and the wreck
constexpr int16_t gravity = 7;
constexpr int16_t spin = 5;
constexpr int16_t land_above = 100;
constexpr int16_t snd_landed = 77;
constexpr int16_t snd_wreck = 91;
constexpr int16_t smoke_kind = 7;
constexpr int16_t smoke_lift = 300;
constexpr int16_t area_fx_size = 256;
}  // namespace turret

// The home-point effects (a0 = actor, a1 = variant 0 or 1): on frames whose frame_count has
// both low bits clear, res_emit_effect twice at the turret's home point (s16 x, y, z, then a
// 0 halfword, copied to sp+24), with the variant's two definitions. Frame 64 bytes: s0-s3 at
// sp+40, ra at sp+56; s3 the actor, s0 the variant times 168, s1 the definitions, s2 the point.
PSX_CODE(home_effects)
  BLOCK(A::home_effects, 12)
    r.addiu(sp, sp, -64);
    r.sw(s3, 52, sp);
    r.move(s3, a0);
    r.sw(s1, 44, sp);
    r.sw(s0, 40, sp);
    r.sw(ra, 56, sp);
    r.sw(s2, 48, sp);
    r.lui(v0, hi(turret::frame_count));
    r.lw(v0, lo(turret::frame_count), v0);
    r.andi(v0, v0, 3);
    BNE(v0, zero, A::home_effects + 0xCC, r.move(s0, a1));
  BLOCK(A::home_effects + 0x30, 4)
    r.addiu(a0, sp, 32);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(A::home_effects + 0x40, 28)
    r.lhu(v0, actor_rec::home, s3);
    r.lhu(v1, actor_rec::home + 2, s3);
    r.lhu(a0, actor_rec::home + 4, s3);
    r.sh(v0, 32, sp);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    r.lwl(v0, 35, sp);                                 // the point's eight bytes, as two words
    r.lwr(v0, 32, sp);
    r.lwl(v1, 39, sp);
    r.lwr(v1, 36, sp);
    r.swl(v0, 27, sp);
    r.swr(v0, 24, sp);
    r.swl(v1, 31, sp);
    r.swr(v1, 28, sp);
    r.sll(v0, s0, 2);                                  // 168 v = ((4v + v) 4 + v) 8
    r.addu(v0, v0, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s0);
    r.sll(s0, v0, 3);
    r.lui(s1, hi(A::effect_defs));
    r.addiu(s1, s1, lo(A::effect_defs));
    r.addu(a1, s0, s1);
    r.addiu(s2, sp, 24);
    r.move(a0, s2);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(A::home_effects + 0xB0, 7)                     // the variant's second definition
    r.addiu(a1, s1, 84);
    r.addu(a1, s0, a1);
    r.move(a0, s2);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(A::home_effects + 0xCC, 7)
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// One frame of the rise (a0 = actor; v0 = 1 once it is complete). Phase actor_rec.timer: 0
// steps the clock (record 0's frame word) 1..39 with the loop sound from clock 1 to 24, cue
// 0x5C at 24 and the home effects (variant 0 below clock 20); at 39 phase 1 starts
// (res_param2 10, the loop sound again, countdown 13). Phase 1 climbs 8 a frame until the
// countdown has run out, then stops the sound: phase 2 steps the clock on to 55 (cue 0x5E at
// 24) and then answers 1. Any other phase answers 0. Frame 32 bytes: s0 (the actor) at sp+16,
// s1 (record 0) at sp+20, ra at sp+24.
PSX_CODE(rise_step)
  BLOCK(A::rise_step, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lbu(v1, actor_rec::timer, a0);
    r.li(v0, 1);
    r.lui(s1, hi(A::models));
    BEQ(v1, v0, A::rise_step + 0x124, r.addiu(s1, s1, lo(A::models)));
  BLOCK(A::rise_step + 0x28, 3)
    r.slti(v0, v1, 2);
    BEQ(v0, zero, A::rise_step + 0x3C, r.li(v0, 2));
  BLOCK(A::rise_step + 0x34, 2)                        // phase 0
    J(A::rise_step + 0x54, r.nop());
  BLOCK(A::rise_step + 0x3C, 2)
    BNE(v1, v0, A::rise_step + 0x4C, r.nop());
  BLOCK(A::rise_step + 0x44, 2)                        // phase 2
    J(A::rise_step + 0x168, r.nop());
  BLOCK(A::rise_step + 0x4C, 2)                        // phase 3 and above: nothing
    J(A::rise_step + 0x1A8, r.move(v0, zero));
  // ---- phase 0: the clock up to 39 ----
  BLOCK(A::rise_step + 0x54, 6)
    r.lhu(v0, turret::clock, s1);
    r.li(v1, turret::clock_sound_on);
    r.addiu(v0, v0, 1);
    r.sh(v0, turret::clock, s1);
    BNE(v0, v1, A::rise_step + 0x84, r.li(v1, turret::clock_sound_off));
  BLOCK(A::rise_step + 0x6C, 4)                        // clock 1: the loop sound starts
    r.li(a0, turret::loop_sound);
    r.li(a1, turret::loop_range);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(A::rise_step + 0x7C, 2)
    J(A::rise_step + 0xA8, r.sb(v0, actor_rec::sound, s0));
  BLOCK(A::rise_step + 0x84, 3)
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, v1, A::rise_step + 0xA8, r.nop());
  BLOCK(A::rise_step + 0x90, 3)                        // clock 24: the loop sound stops
    r.lb(a0, actor_rec::sound, s0);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(A::rise_step + 0x9C, 3)
    shared::drop_sound_handle(r, s0);                  // the lowering stops no other owner's sound
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, turret::cue_rise));
  BLOCK(A::rise_step + 0xA8, 5)                        // the home effects, variant by the clock
    r.lhu(v0, turret::clock, s1);
    r.nop();
    r.sltiu(v0, v0, turret::clock_variant1);
    BEQ(v0, zero, A::rise_step + 0xC4, r.move(a0, s0));
  BLOCK(A::rise_step + 0xBC, 2)
    J(A::rise_step + 0xC8, r.move(a1, zero));
  BLOCK(A::rise_step + 0xC4, 1)
    r.li(a1, 1);
  BLOCK(A::rise_step + 0xC8, 2)
    JAL(A::home_effects, r.nop());
  BLOCK(A::rise_step + 0xD0, 5)
    r.lhu(v0, turret::clock, s1);
    r.nop();
    r.sltiu(v0, v0, turret::clock_climb);
    BNE(v0, zero, A::rise_step + 0x1A4, r.li(v1, turret::rise_param));
  BLOCK(A::rise_step + 0xE4, 8)                        // clock 39: the climb begins
    r.li(v0, 1);
    r.sb(v1, actor_rec::res_param2, s0);
    r.sb(v0, actor_rec::timer, s0);
    r.li(a0, turret::loop_sound);
    r.li(a1, turret::loop_range);
    r.addiu(a2, s0, actor_rec::pos);
    JAL(res_start_loop_sound, r.nop());
  BLOCK(A::rise_step + 0x104, 3)
    r.sb(v0, actor_rec::sound, s0);
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(A::rise_step + 0x110, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, turret::climb_frames));
  BLOCK(A::rise_step + 0x11C, 2)
    J(A::rise_step + 0x1A4, r.nop());
  // ---- phase 1: the climb ----
  BLOCK(A::rise_step + 0x124, 3)
    r.move(a0, s0);
    JAL(A::home_effects, r.li(a1, 1));
  BLOCK(A::rise_step + 0x130, 6)
    r.lw(v0, turret::pos_y, s0);
    r.move(a0, s0);
    r.addiu(v0, v0, -turret::climb_step);
    r.sw(v0, turret::pos_y, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(A::rise_step + 0x148, 2)
    BNE(v0, zero, A::rise_step + 0x1A4, r.nop());
  BLOCK(A::rise_step + 0x150, 3)                       // countdown out: the loop sound stops
    r.lb(a0, actor_rec::sound, s0);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(A::rise_step + 0x15C, 3)
    shared::drop_sound_handle(r, s0);
    r.li(v0, 2);
    J(A::rise_step + 0x1A4, r.sb(v0, actor_rec::timer, s0));
  // ---- phase 2: the clock on to 55 ----
  BLOCK(A::rise_step + 0x168, 5)
    r.lhu(v1, turret::clock, s1);
    r.nop();
    r.sltiu(v0, v1, turret::clock_done);
    BNE(v0, zero, A::rise_step + 0x184, r.addiu(v1, v1, 1));
  BLOCK(A::rise_step + 0x17C, 2)                       // complete
    J(A::rise_step + 0x1A8, r.li(v0, 1));
  BLOCK(A::rise_step + 0x184, 5)
    r.sh(v1, turret::clock, s1);
    r.andi(v1, v1, 0xFFFF);
    r.li(v0, turret::clock_sound_off);
    BNE(v1, v0, A::rise_step + 0x1A4, r.move(a0, s0));
  BLOCK(A::rise_step + 0x198, 3)
    r.li(a1, turret::cue_top);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(A::rise_step + 0x1A4, 1)
    r.move(v0, zero);
  BLOCK(A::rise_step + 0x1A8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The hit test (a0 = actor; v0 = 1 for a hit that counts): a contact of link kind 0xB, the
// player within 0x1200 of the turret's ground point, and the contacting body's class word
// with 0x08 in its high byte. Kind 0xB and the player near with another class: sound 0x67.
// Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
PSX_CODE(hit_test)
  BLOCK(A::hit_test, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, a0);
    r.li(v1, turret::hit_link_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, A::hit_test + 0x70, r.move(v0, zero));
  BLOCK(A::hit_test + 0x24, 4)
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, turret::pos_z, s0);
    JAL(res_test_player_near, r.li(a2, turret::near_distance));
  BLOCK(A::hit_test + 0x34, 2)
    BEQ(v0, zero, A::hit_test + 0x70, r.nop());
  BLOCK(A::hit_test + 0x3C, 3)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(A::hit_test + 0x48, 5)
    r.lh(v0, body_rec::class_a, v0);
    r.li(v1, turret::class_counted);
    r.andi(v0, v0, turret::class_mask);
    BNE(v0, v1, A::hit_test + 0x64, r.move(a0, s0));
  BLOCK(A::hit_test + 0x5C, 2)                         // counted
    J(A::hit_test + 0x70, r.li(v0, 1));
  BLOCK(A::hit_test + 0x64, 2)
    JAL(res_play_actor_sound, r.li(a1, turret::snd_not_counted));
  BLOCK(A::hit_test + 0x6C, 1)
    r.move(v0, zero);
  BLOCK(A::hit_test + 0x70, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The hit response (a0 = actor; v0 = 1 when a counted hit was handled). Not in states 5 and
// 2. A counted hit spawns effects 5 and 0x108 at the turret and clears aux_count; with no hits
// left it only plays 0x60. Otherwise one hit fewer: hits left and the raised flag set make it
// recoil (state 5, anim 4, sound 0x78), else it is destroyed (hits 0, effect 0x102, sound
// 0x79, aux_count 2, vel y -90, state 6, work_d4 pair 0, flags bit 0 and 23 clear and bit 22
// set, anim 1, model 0x8D); both then face the player at once. Frame 56 bytes: s0 (the point
// copy sp+24) at sp+40, s1 (the actor) at sp+44, s2 (5) at sp+48, ra at sp+52.
PSX_CODE(hit_response)
  BLOCK(A::hit_response, 10)
    r.addiu(sp, sp, -56);
    r.sw(s1, 44, sp);
    r.move(s1, a0);
    r.sw(ra, 52, sp);
    r.sw(s2, 48, sp);
    r.sw(s0, 40, sp);
    r.lbu(v1, actor_rec::state, a0);
    r.li(s2, 5);
    BEQ(v1, s2, A::hit_response + 0x1F0, r.li(v0, 2));
  BLOCK(A::hit_response + 0x28, 2)
    BEQ(v1, v0, A::hit_response + 0x1F0, r.nop());
  BLOCK(A::hit_response + 0x30, 2)
    JAL(A::hit_test, r.nop());
  BLOCK(A::hit_response + 0x38, 2)
    BEQ(v0, zero, A::hit_response + 0x1F0, r.addiu(a0, sp, 32));
  BLOCK(A::hit_response + 0x40, 3)
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(A::hit_response + 0x4C, 19)                    // the effect point: the turret's low halves
    r.lhu(v0, actor_rec::pos, s1);
    r.lhu(v1, turret::pos_y, s1);
    r.lhu(a0, turret::pos_z, s1);
    r.sh(v0, 32, sp);
    r.sh(v1, 34, sp);
    r.sh(a0, 36, sp);
    r.lwl(v0, 35, sp);
    r.lwr(v0, 32, sp);
    r.lwl(v1, 39, sp);
    r.lwr(v1, 36, sp);
    r.addiu(s0, sp, 24);
    r.swl(v0, 27, sp);
    r.swr(v0, 24, sp);
    r.swl(v1, 31, sp);
    r.swr(v1, 28, sp);
    r.move(a0, s2);
    r.move(a1, s0);
    JAL(res_spawn_effect, r.nop());
  BLOCK(A::hit_response + 0x98, 3)
    r.li(a0, turret::fx_hit_b);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(A::hit_response + 0xA4, 4)
    r.lbu(v0, actor_rec::hit_timer, s1);
    r.sh(zero, actor_rec::aux_count, s1);
    BEQ(v0, zero, A::hit_response + 0x1DC, r.addiu(v0, v0, -1));
  BLOCK(A::hit_response + 0xB4, 5)
    r.sb(v0, actor_rec::hit_timer, s1);
    r.andi(v0, v0, 0xFF);
    r.lw(v1, actor_rec::flags, s1);
    BEQ(v0, zero, A::hit_response + 0x100, r.sw(zero, 16, sp));
  BLOCK(A::hit_response + 0xC8, 5)
    r.lw(v0, actor_rec::anim_table, s1);
    r.andi(v1, v1, 1);
    r.lhu(a0, 4 * 4, v0);                              // first frame of animation 4
    BEQ(v1, zero, A::hit_response + 0x100, r.nop());
  BLOCK(A::hit_response + 0xDC, 7)                     // raised with hits left: recoil
    r.li(v0, 4);
    r.sb(s2, actor_rec::state, s1);
    r.sb(v0, actor_rec::anim, s1);
    r.sh(a0, actor_rec::anim_frame, s1);
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, turret::snd_recoil));
  BLOCK(A::hit_response + 0xF8, 2)
    J(A::hit_response + 0x194, r.nop());
  BLOCK(A::hit_response + 0x100, 6)                    // destruction
    r.sb(zero, actor_rec::hit_timer, s1);
    r.move(a0, s1);
    r.li(a1, turret::fx_destroyed);
    r.move(a2, zero);
    JAL(res_spawn_actor_effect, r.li(a3, turret::fx_destroyed_height));
  BLOCK(A::hit_response + 0x118, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, turret::snd_destroyed));
  BLOCK(A::hit_response + 0x124, 27)
    r.li(v0, 2);
    r.sh(v0, actor_rec::aux_count, s1);
    r.li(v0, turret::throw_speed);
    r.sh(v0, turret::vel_y, s1);
    r.li(v0, 6);
    r.sb(v0, actor_rec::state, s1);
    r.sh(zero, actor_rec::work_d4 + 2, s1);
    r.sh(zero, actor_rec::work_d4, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.li(v1, -2);
    r.and_(v0, v0, v1);                                // bit 0
    r.sw(v0, actor_rec::flags, s1);
    r.lui(v1, 0xFF3F);                                 // bits 22 and 23
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.li(v1, 1);
    r.sb(v1, actor_rec::anim, s1);
    r.lui(v1, 0x0040);                                 // bit 22
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.nop();
    r.lhu(v0, 1 * 4, v0);                              // first frame of animation 1
    r.move(a0, s1);
    r.sh(v0, actor_rec::anim_frame, s1);
    JAL(res_set_object_model, r.li(a1, turret::wreck_model));
  BLOCK(A::hit_response + 0x190, 1)
    r.nop();
  BLOCK(A::hit_response + 0x194, 16)                   // face the player at once
    r.lui(v1, hi(turret::player_x));
    r.lhu(v0, lo(turret::player_x), v1);
    r.lhu(a0, lo(turret::player_z), v1);
    r.lhu(v1, actor_rec::pos, s1);
    r.lhu(a2, turret::pos_z, s1);
    r.subu(v0, v0, v1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.subu(a0, a0, a2);
    r.sll(a2, a0, 16);
    r.sra(a2, a2, 16);
    r.li(v0, turret::turn_at_once);
    r.sw(v0, 16, sp);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.move(a0, s1));
  BLOCK(A::hit_response + 0x1D4, 2)
    J(A::hit_response + 0x1F4, r.li(v0, 1));
  BLOCK(A::hit_response + 0x1DC, 3)                    // no hits left: the sound only
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, turret::snd_spent));
  BLOCK(A::hit_response + 0x1E8, 2)
    J(A::hit_response + 0x1F4, r.li(v0, 1));
  BLOCK(A::hit_response + 0x1F0, 1)
    r.move(v0, zero);
  BLOCK(A::hit_response + 0x1F4, 6)
    r.lw(ra, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

// Model and shot set-up (a0 = actor): the four extra model records bound to the turret with
// the ids 133, 134, 180 and 135, actor_rec.timer (the rise's phase) 0, then the shot pool
// restarted. Frame 32 bytes: s0 (the records) at sp+16, s1 (the actor) at sp+20, ra at sp+24.
PSX_CODE(model_setup)
  BLOCK(A::model_setup, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(A::models));
    r.addiu(s0, s0, lo(A::models));
    r.sw(ra, 24, sp);
    r.move(a1, s0);
    JAL(A::extra_model_setup, r.li(a2, 133));
  BLOCK(A::model_setup + 0x28, 4)
    r.move(a0, s1);
    r.addiu(a1, s0, turret::model_size);
    JAL(A::extra_model_setup, r.li(a2, 134));
  BLOCK(A::model_setup + 0x38, 4)
    r.move(a0, s1);
    r.addiu(a1, s0, 2 * turret::model_size);
    JAL(A::extra_model_setup, r.li(a2, 180));
  BLOCK(A::model_setup + 0x48, 4)
    r.move(a0, s1);
    r.addiu(a1, s0, 3 * turret::model_size);
    JAL(A::extra_model_setup, r.li(a2, 135));
  BLOCK(A::model_setup + 0x58, 2)
    JAL(A::shot_pool_start, r.sb(zero, actor_rec::timer, s1));
  BLOCK(A::model_setup + 0x60, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Activation, a leaf (a0 = actor): no hits left writes aux_count 2 and ignores events; event 1
// toggles flags bit 0 and starts state 2 with animation 0 (now raised) or 1 (now lowered).
PSX_CODE(activation)
  BLOCK(A::activation, 4)
    r.lbu(v0, actor_rec::hit_timer, a0);
    r.nop();
    BEQ(v0, zero, A::activation + 0x7C, r.li(v1, 1));
  BLOCK(A::activation + 0x10, 4)
    r.lbu(a1, actor_rec::event, a0);
    r.nop();
    BNE(a1, v1, A::activation + 0x84, r.nop());
  BLOCK(A::activation + 0x20, 5)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v1, v0, 1);
    BNE(v1, zero, A::activation + 0x58, r.li(v1, 2));
  BLOCK(A::activation + 0x34, 9)                       // lowered: raise
    r.ori(v0, v0, 1);
    r.sw(v0, actor_rec::flags, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.sb(v1, actor_rec::state, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(A::activation + 0x58, 9)                       // raised: lower (animation 1, the event)
    r.li(a2, -2);
    r.and_(v0, v0, a2);
    r.sw(v0, actor_rec::flags, a0);
    r.lw(v0, actor_rec::anim_table, a0);
    r.sb(v1, actor_rec::state, a0);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.sb(a1, actor_rec::anim, a0);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
  BLOCK(A::activation + 0x7C, 2)
    r.li(v0, 2);
    r.sh(v0, actor_rec::aux_count, a0);
  BLOCK(A::activation + 0x84, 2)
    JR(ra, r.nop());
PSX_END

// Record 2, the raised top (a0 = actor): while res_param2 is set, flags bit 0 is set and
// aux_count is not 1, the record takes the turret's position and direction (+0x60..+0x67),
// its frame word steps (4..18 while recoiling, else 0..3) and it is drawn. Frame 24 bytes, ra
// at sp+16; a2 = record 2.
PSX_CODE(record2)
  BLOCK(A::record2, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::res_param2, a0);
    r.lui(a2, hi(A::models + 2 * turret::model_size));
    r.addiu(a2, a2, lo(A::models + 2 * turret::model_size));
    BEQ(v0, zero, A::record2 + 0xD8, r.nop());
  BLOCK(A::record2 + 0x1C, 5)
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, A::record2 + 0xD8, r.nop());
  BLOCK(A::record2 + 0x30, 4)
    r.lhu(v1, actor_rec::aux_count, a0);
    r.li(v0, 1);
    BEQ(v1, v0, A::record2 + 0xD8, r.nop());
  BLOCK(A::record2 + 0x40, 25)
    r.lw(v0, actor_rec::pos, a0);
    r.nop();
    r.sw(v0, model_rec::pos, a2);
    r.lw(v0, turret::pos_y, a0);
    r.nop();
    r.sw(v0, model_rec::pos + 4, a2);
    r.lw(v0, turret::pos_z, a0);
    r.nop();
    r.sw(v0, model_rec::pos + 8, a2);
    r.lwl(v0, actor_rec::work_vec + 3, a0);            // the eight bytes at +0x60, as two words
    r.lwr(v0, actor_rec::work_vec, a0);
    r.lwl(v1, actor_rec::work_vec + 7, a0);
    r.lwr(v1, actor_rec::work_vec + 4, a0);
    r.swl(v0, model_rec::dir + 3, a2);
    r.swr(v0, model_rec::dir, a2);
    r.swl(v1, model_rec::dir + 7, a2);
    r.swr(v1, model_rec::dir + 4, a2);
    r.lhu(v1, model_rec::anim_frame, a2);
    r.lbu(a0, actor_rec::state, a0);
    r.li(v0, 5);
    r.addiu(a1, v1, 1);
    r.sh(a1, model_rec::anim_frame, a2);
    r.andi(a1, a1, 0xFFFF);
    BNE(a0, v0, A::record2 + 0xC0, r.addiu(v0, v1, -2));
  BLOCK(A::record2 + 0xA4, 5)                          // recoiling: frames 4..18
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, 16);
    r.nop();
    BNE(v0, zero, A::record2 + 0xD0, r.nop());
  BLOCK(A::record2 + 0xB8, 2)
    J(A::record2 + 0xCC, r.li(v1, 4));
  BLOCK(A::record2 + 0xC0, 3)                          // otherwise frames 0..3
    r.sltiu(v0, a1, 4);
    BNE(v0, zero, A::record2 + 0xD0, r.move(v1, zero));
  BLOCK(A::record2 + 0xCC, 1)
    r.sh(v1, model_rec::anim_frame, a2);
  BLOCK(A::record2 + 0xD0, 2)
    JAL(A::extra_model_draw, r.li(a0, 2));
  BLOCK(A::record2 + 0xD8, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The marker (a0 = actor, a1 = flag): res_spawn_marker at (pos x, the attached record's y at
// +2 plus 240, pos z), kind 2, a2 = 1 for a non-zero flag. Frame 32 bytes, ra at sp+24; the
// point at sp+16.
PSX_CODE(marker)
  BLOCK(A::marker, 14)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lw(v0, actor_rec::attach, a0);
    r.lhu(v1, actor_rec::pos, a0);
    r.lhu(a2, turret::pos_z, a0);
    r.lhu(v0, 2, v0);
    r.sh(v1, 16, sp);
    r.addiu(v0, v0, turret::marker_lift);
    r.sh(v0, 18, sp);
    r.sh(a2, 20, sp);
    r.sltu(a2, zero, a1);
    r.addiu(a0, sp, 16);
    JAL(res_spawn_marker, r.li(a1, turret::marker_kind));
  BLOCK(A::marker + 0x38, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The re-fire delay (a0 = actor; v0 = frames): d = res_vector_length of the ground distance
// to the player (whole words); 30 below 1024, else 50 d / 3584 (the high word of a signed
// multiply by 0x92492493, plus 50 d, shifted by 11, less the sign). Frame 24 bytes, ra at
// sp+16.
PSX_CODE(refire_delay)
  BLOCK(A::refire_delay, 13)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(turret::player_x));
    r.lw(v0, lo(turret::player_x), v1);
    r.lw(a2, lo(turret::player_z), v1);
    r.lw(v1, actor_rec::pos, a0);
    r.lw(a3, turret::pos_z, a0);
    r.nop();
    r.subu(a0, v0, v1);
    r.subu(a2, a2, a3);
    r.move(a1, zero);
    JAL(res_vector_length, r.nop());
  BLOCK(A::refire_delay + 0x34, 4)
    r.move(a0, v0);
    r.slti(v0, v0, turret::near_range);
    BNE(v0, zero, A::refire_delay + 0x78, r.sll(v1, a0, 1));
  BLOCK(A::refire_delay + 0x44, 13)
    r.addu(v1, v1, a0);                                // 50 d = ((2d + d) 8 + d) 2
    r.sll(v1, v1, 3);
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 1);
    r.lui(v0, 0x9249);
    r.ori(v0, v0, 0x2493);
    r.mult(v1, v0);
    r.mfhi(a1);
    r.addu(a1, a1, v1);
    r.sra(a1, a1, 11);
    r.sra(v1, v1, 31);
    J(A::refire_delay + 0x7C, r.subu(v0, a1, v1));
  BLOCK(A::refire_delay + 0x78, 1)
    r.li(v0, turret::near_countdown);
  BLOCK(A::refire_delay + 0x7C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The turn toward the player of states 3 and 4: res_turn_actor_toward (actor, dx, dz, 0, the
// turret's turn rate) with dx, dz the s16 differences of the low halves. 17 instructions.
#define TURRET_TURN()                                       \
    r.lui(v1, hi(turret::player_x));                        \
    r.lhu(v0, lo(turret::player_x), v1);                    \
    r.lhu(a0, lo(turret::player_z), v1);                    \
    r.lhu(v1, actor_rec::pos, s0);                          \
    r.lhu(a2, turret::pos_z, s0);                           \
    r.subu(v0, v0, v1);                                     \
    r.sll(a1, v0, 16);                                      \
    r.sra(a1, a1, 16);                                      \
    r.subu(a0, a0, a2);                                     \
    r.sll(a2, a0, 16);                                      \
    r.sra(a2, a2, 16);                                      \
    r.lh(v0, actor_rec::turn_rate, s0);                     \
    r.move(a3, zero);                                       \
    r.nop();                                                \
    r.sw(v0, 16, sp);                                       \
    JAL(res_turn_actor_toward, r.move(a0, s0))

// The update routine (a0 = actor). Frame 48 bytes: s0 (the actor) at sp+32, s1 at sp+36 (-1 in
// state 2), ra at sp+40; sp+16 the fifth argument; sp+24 the smoke point of state 7.
//
// Set-up (flags bit 3 clear): hit class 0/0xC101, 5 hits, res_param2 0, flags read once and
// stored three times (bits 0, 12, 15, 25 clear and 24 set; again; with 13 set, radius 250
// between), height 490, the attached object (7, 217), res_enter_actor_state, work_de 0,
// res_actor_init_free (actor, 1) with a spawn parameter, animation 2, pos y = home y, home y
// 104 up, the model set-up; then bit 3.
// Every frame: res_actor_begin_frame; a handled hit skips to the draws; else the activation,
// event 0, the state's case through A::state_table (states 2..7, others none), the front
// sphere; then extra models 0 and 1 drawn and record 2.
PSX_CODE(root)
  BLOCK(A::root, 11)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.li(v1, turret::hit_class_b);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, A::root + 0x110, r.li(v0, turret::hits));
  BLOCK(A::root + 0x2C, 31)                            // one-time set-up
    r.sh(v1, actor_rec::hit_class_b, s0);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.li(v1, -2);                                      // bits 0, 12, 15 and 25 clear
    r.and_(v0, v0, v1);
    r.li(v1, -4097);
    r.and_(v0, v0, v1);
    r.lui(v1, 0xFFFF);
    r.ori(v1, v1, 0x7FFF);
    r.and_(v0, v0, v1);
    r.lui(v1, 0xFDFF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, 0x0100);                                 // bit 24 set
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, turret::radius);
    r.sh(v1, actor_rec::radius, s0);
    r.ori(v0, v0, 0x2000);                             // bit 13 set
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, turret::height);
    r.sh(v0, actor_rec::height, s0);
    r.move(a0, s0);
    r.li(a1, turret::attach_kind);
    r.nop();
    JAL(res_attach_actor_object, r.li(a2, turret::attach_id));
  BLOCK(A::root + 0xA8, 3)
    r.sw(v0, actor_rec::attach, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(A::root + 0xB4, 4)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.sb(zero, actor_rec::work_de, s0);
    BEQ(v0, zero, A::root + 0xD0, r.nop());
  BLOCK(A::root + 0xC4, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(A::root + 0xD0, 12)                            // the lowered pose
    r.lw(v0, actor_rec::anim_table, s0);
    r.lh(v1, turret::home_y, s0);
    r.nop();
    r.lhu(v0, turret::anim_initial * anim_entry::size, v0);
    r.li(a0, turret::anim_initial);
    r.sb(a0, actor_rec::anim, s0);
    r.sw(v1, turret::pos_y, s0);
    r.addiu(v1, v1, -turret::lowered_by);
    r.sh(v1, turret::home_y, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(A::model_setup, r.move(a0, s0));
  BLOCK(A::root + 0x100, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(A::root + 0x110, 3)                            // every frame
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(A::root + 0x11C, 2)
    JAL(A::hit_response, r.move(a0, s0));
  BLOCK(A::root + 0x124, 2)
    BNE(v0, zero, A::root + 0x5A4, r.nop());
  BLOCK(A::root + 0x12C, 2)
    JAL(A::activation, r.move(a0, s0));
  BLOCK(A::root + 0x134, 6)
    r.lbu(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::event, s0);
    r.addiu(v1, v0, -2);
    r.sltiu(v0, v1, 6);
    BEQ(v0, zero, A::root + 0x59C, r.nop());
  BLOCK(A::root + 0x14C, 8)                            // the case word of the state table
    r.sll(v1, v1, 2);
    r.lui(v0, hi(A::state_table));
    r.addiu(v0, v0, lo(A::state_table));
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    JR(v0, r.nop());
  // ---- state 5: recoiling until the animation ends ----
  BLOCK(A::root + 0x16C, 10)
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, anim_entry::last, v1);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, A::root + 0x59C, r.nop());
  BLOCK(A::root + 0x194, 8)
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a1, zero);
    J(A::root + 0x594, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 6: thrown and falling ----
  BLOCK(A::root + 0x1B4, 18)
    r.li(v0, 2);
    r.sh(v0, actor_rec::aux_count, s0);
    r.lhu(v0, turret::vel_y, s0);
    r.lw(v1, turret::pos_y, s0);
    r.addiu(v0, v0, turret::gravity);
    r.sh(v0, turret::vel_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, v0);
    r.sw(v1, turret::pos_y, s0);
    r.lhu(v0, actor_rec::work_d4, s0);
    r.lhu(v1, actor_rec::work_d4 + 2, s0);
    r.addiu(v0, v0, turret::spin);
    r.addiu(v1, v1, turret::spin);
    r.sh(v0, actor_rec::work_d4, s0);
    r.sh(v1, actor_rec::work_d4 + 2, s0);
    JAL(A::burst, r.move(a0, s0));
  BLOCK(A::root + 0x1FC, 7)
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(a1, anim_entry::last, v1);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(A::root + 0x218, 6)
    r.lh(v0, turret::home_y, s0);
    r.lw(v1, turret::pos_y, s0);
    r.addiu(v0, v0, turret::land_above);
    r.slt(v1, v0, v1);
    BEQ(v1, zero, A::root + 0x59C, r.li(v1, 7));
  BLOCK(A::root + 0x230, 5)                            // landed
    r.sw(v0, turret::pos_y, s0);
    r.sb(v1, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, turret::snd_landed));
  BLOCK(A::root + 0x244, 5)
    r.lh(a0, actor_rec::pos, s0);
    r.lh(a1, turret::pos_y, s0);
    r.lh(a2, turret::pos_z, s0);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(A::root + 0x258, 2)
    J(A::root + 0x59C, r.nop());
  // ---- state 7: the wreck ----
  BLOCK(A::root + 0x260, 9)
    r.li(v0, 2);
    r.sh(v0, actor_rec::aux_count, s0);
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(a1, anim_entry::last, v1);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(A::root + 0x284, 14)                           // smoke on 5 frames of every 20
    r.lui(v0, hi(turret::frame_count));
    r.lw(v1, lo(turret::frame_count), v0);
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(v1, v0);
    r.mfhi(v0);
    r.srl(v0, v0, 4);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);
    r.subu(v1, v1, a0);
    r.sltiu(v1, v1, 5);
    BEQ(v1, zero, A::root + 0x59C, r.lui(a1, hi(gv_rand_seed2)));
  BLOCK(A::root + 0x2BC, 38)                           // the smoke point, three draws of seed 2
    r.lhu(v0, lo(gv_rand_seed2), a1);
    r.lhu(t0, actor_rec::pos, s0);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed2), a1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 1);
    r.addu(v0, t0, v0);
    r.addiu(v0, v0, -256);
    r.sh(v0, 24, sp);
    r.lhu(v0, lo(gv_rand_seed2), a1);
    r.lhu(t0, turret::pos_y, s0);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed2), a1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.subu(t0, t0, v0);
    r.addiu(t0, t0, -turret::smoke_lift);
    r.sh(t0, 26, sp);
    r.lhu(v0, lo(gv_rand_seed2), a1);
    r.lhu(t0, turret::pos_z, s0);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed2), a1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 1);
    r.addu(v0, t0, v0);
    r.addiu(v0, v0, -256);
    r.sh(v0, 28, sp);
    r.li(a0, turret::smoke_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 24));
  BLOCK(A::root + 0x354, 5)
    r.addiu(a0, s0, actor_rec::pos);
    r.li(a1, 1);
    r.move(a2, zero);
    JAL(res_start_area_effect, r.li(a3, turret::area_fx_size));
  BLOCK(A::root + 0x368, 11)                           // one chance in 16 of the wreck sound
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xF);
    BNE(v0, zero, A::root + 0x59C, r.move(a0, s0));
  BLOCK(A::root + 0x394, 2)
    JAL(res_play_actor_sound, r.li(a1, turret::snd_wreck));
  BLOCK(A::root + 0x39C, 2)
    J(A::root + 0x59C, r.nop());
  // ---- state 2: lowered, or rising ----
  BLOCK(A::root + 0x3A4, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.andi(v0, v0, 1);
    BNE(v0, zero, A::root + 0x3F8, r.li(s1, -1));
  BLOCK(A::root + 0x3B8, 5)                            // lowered: the pose again, every frame
    r.lh(v0, turret::home_y, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.addiu(v0, v0, turret::lowered_by);
    JAL(res_enter_actor_state, r.sw(v0, turret::pos_y, s0));
  BLOCK(A::root + 0x3CC, 3)
    r.sb(zero, actor_rec::work_de, s0);
    JAL(A::model_setup, r.move(a0, s0));
  BLOCK(A::root + 0x3D8, 4)
    r.lb(a0, actor_rec::sound, s0);
    r.nop();
    BEQ(a0, s1, A::root + 0x3F0, r.nop());
  BLOCK(A::root + 0x3E8, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(A::root + 0x3F0, 2)
    J(A::root + 0x59C, r.sb(s1, actor_rec::sound, s0));
  BLOCK(A::root + 0x3F8, 2)                            // raised: the rise
    JAL(A::rise_step, r.move(a0, s0));
  BLOCK(A::root + 0x400, 2)
    BEQ(v0, zero, A::root + 0x59C, r.nop());
  BLOCK(A::root + 0x408, 8)                            // risen: watching, countdown 15
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.li(a1, turret::first_countdown);
    J(A::root + 0x594, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 3: watching ----
  BLOCK(A::root + 0x428, 17)
    TURRET_TURN();
  BLOCK(A::root + 0x46C, 3)
    r.move(a0, s0);
    JAL(A::marker, r.move(a1, zero));
  BLOCK(A::root + 0x478, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(A::root + 0x484, 2)
    BNE(v0, zero, A::root + 0x59C, r.li(a1, turret::view_angle));
  BLOCK(A::root + 0x48C, 4)
    r.move(a0, s0);
    r.li(a2, turret::view_half);
    JAL(res_test_player_in_view, r.li(a3, turret::view_range));
  BLOCK(A::root + 0x49C, 2)
    BEQ(v0, zero, A::root + 0x59C, r.li(v0, 4));
  BLOCK(A::root + 0x4A4, 7)                            // seen: the firing animation
    r.sb(v0, actor_rec::state, s0);
    r.li(v1, 3);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(v1, actor_rec::anim, s0);
    r.lhu(v0, 3 * anim_entry::size + anim_entry::first, v0);
    J(A::root + 0x59C, r.sh(v0, actor_rec::anim_frame, s0));
  // ---- state 4: firing ----
  BLOCK(A::root + 0x4C0, 17)
    TURRET_TURN();
  BLOCK(A::root + 0x504, 9)                            // the shell on frame first + 15
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(v0, anim_entry::first, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, turret::shell_frame);
    BNE(v1, v0, A::root + 0x540, r.move(a0, s0));
  BLOCK(A::root + 0x528, 5)
    r.move(a1, zero);
    r.li(a2, turret::shell_height);
    r.li(a3, turret::shell_forward);
    JAL(A::shot_launch, r.sw(zero, 16, sp));
  BLOCK(A::root + 0x53C, 1)
    r.move(a0, s0);
  BLOCK(A::root + 0x540, 2)
    JAL(A::marker, r.li(a1, 1));
  BLOCK(A::root + 0x548, 10)
    ANIM_ENTRY(v1, v0, s0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lhu(v1, anim_entry::last, v1);
    r.nop();
    r.sltu(v0, v0, v1);
    BNE(v0, zero, A::root + 0x59C, r.li(v0, 3));
  BLOCK(A::root + 0x570, 7)                            // fired: watching, the re-fire delay
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(A::refire_delay, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(A::root + 0x58C, 2)
    r.move(a1, v0);
    r.nop();
  // ---- the common end ----
  BLOCK(A::root + 0x594, 2)                            // a1 = the countdown to arm
    JAL(res_run_actor_timer, r.move(a0, s0));
  BLOCK(A::root + 0x59C, 2)
    JAL(A::front_sphere, r.move(a0, s0));
  BLOCK(A::root + 0x5A4, 2)
    JAL(A::extra_model_draw, r.move(a0, zero));
  BLOCK(A::root + 0x5AC, 2)
    JAL(A::extra_model_draw, r.li(a0, 1));
  BLOCK(A::root + 0x5B4, 2)
    JAL(A::record2, r.move(a0, s0));
  BLOCK(A::root + 0x5BC, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef TURRET_TURN

}  // namespace area02
