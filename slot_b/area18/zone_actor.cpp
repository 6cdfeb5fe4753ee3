// area18's zone actor kind: eight routines from 0x8013D000 to 0x8013D660. The kind has no state
// machine and never calls res_actor_begin_frame; its update routine runs a fixed sequence every
// frame: the zone point, the random effect, the cycle value handed to the move routines, the zone
// reaction and the contact sphere.
//
// Update (0x8013D518, a0 = the actor; frame 24: s0 at sp+16, ra at sp+20): the set-up while flags
// bit 3 is clear - class words 0 and 0xC000, flag_8e 0, radius 0, flags bits 0 and 12 cleared
// (zone mode outside), actor_rec.timer 0 and actor_rec.sphere 0 (the guest left both as the
// resident program had them: a first contact query then asked for a sphere this actor never
// made), res_actor_init_linked (a, 0) and res_actor_init_free (a, 1) when spawn_param is
// non-zero, flags bit 6, 250 in +0x06 and +0x0A of the actor's scene entry, animation 0 and
// flags bit 3 - then the sequence; res_actor_prepare_move (a, cycle value 8..20, 0, 0) and
// res_move_actor follow the cycle value.
//
// Random effect (0x8013D000; frame 40: the effect point at sp+24, ra at sp+32): gv_rand_seed
// advanced; when bits 8-13 of the new seed are clear, res_emit_effect (point 200 behind the
// actor, 0x8013F1C0, 1, 0, 0).
//
// Cycle value (0x8013D0B0; a1 upper, a2 lower; frame 32: s0, s1, ra from sp+16): the frame's
// place in the current animation entry as an angle, three quarters of a turn on, through res_sin:
// (sin x (h - l)) >> 13 + (h + l) / 2.
//
// Zone tests (0x8013D1C4 entry, frame 24 with ra at sp+16; 0x8013D224 exit, frame 24 with s0, ra):
// the zone point's height against the player's (|dy| < 50 to enter, <= 50 to stay), then
// res_test_player_near at 200 (enter) or 250 (stay).
//
// Zone reaction (0x8013D294; frame 24: s0, ra): outside, the entry test sets flags bit 0;
// inside, the exit test clears it; either change starts the reaction animation (1) unless it
// runs. While it runs: sound 173 on its first frame + 15, idle again on its last frame.
//
// Zone point (0x8013D3B8, leaf): aux_point y - 180 and pos x, z 150 behind the actor along
// work_vec, into the one zone point at 0x800E77A8.
//
// Contact sphere (0x8013D430; frame 40: stack words 5-7 at sp+16, s0 at sp+32, ra at sp+36): a
// running timer only counts down; contact code 6 arms it with 10; else a sphere of radius 200,
// 350 ahead of the actor and 250 above it, classes 0 and 0x101, kept in actor_rec.sphere.
#include "psx_routine.h"
#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "shared/set_up_mark.h"
#include "shared/sin_span.h"

using namespace psx;
using namespace area18;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t aux_y = actor_rec::aux_point + 2;
constexpr int16_t zone_x = lo(zone_point), zone_y = lo(zone_point) + 2, zone_z = lo(zone_point) + 4;
constexpr uint32_t scene_entries = gv_main + main_rec::scene_entries;
constexpr int16_t entry1_first = anim_entry::size + anim_entry::first;
constexpr int16_t entry1_last = anim_entry::size + anim_entry::last;

constexpr int16_t class_b_value = static_cast<int16_t>(0xC000);
constexpr int16_t scene_base = 250;
constexpr int16_t cycle_upper = 20, cycle_lower = 8;
constexpr int16_t entry_height = 50, stay_height = 51;   // |dy| below these
constexpr int16_t entry_distance = 200, stay_distance = 250;
constexpr int16_t point_lift = -180;
constexpr int16_t sound_frame = 15;
constexpr int16_t contact_touched = 6, contact_cooldown = 10;
constexpr int16_t sphere_radius = 200, sphere_lift = -250, sphere_class_b = 0x101;
constexpr int16_t quarter_turns_3 = 3072;
static_assert(hi(zone_point) == hi(zone_point + 4));

// The actor in s0 starts with no contact cool-down and no sphere of its own.
PSX_INLINE void clear_contact_state(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write8(r.get(s0) + actor_rec::timer, 0);
    r.ctx->write32(r.get(s0) + actor_rec::sphere, 0);
}

// 7 instructions: v1 := the scene entry of the actor in s0 (main_rec.scene_entries + 56 x
// actor_rec.scene_index), read anew.
PSX_INLINE void own_scene_entry(Cpu& r) {
    r.lhu(a2, actor_rec::scene_index, s0);
    r.lui(v1, hi(scene_entries));
    r.lw(v1, lo(scene_entries), v1);
    r.sll(a0, a2, 3);
    r.subu(a0, a0, a2);
    r.sll(a0, a0, 3);
    r.addu(v1, v1, a0);
}
}  // namespace

// ---- random effect ----

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 13)
    r.addiu(sp, sp, -40);
    r.sw(ra, 32, sp);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a2, lo(gv_rand_seed), v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    BNE(v0, zero, 0x8013D0A0, r.nop());                // 63 calls in 64: nothing more
  BLOCK(0x8013D034, 27)                                 // the point 200 behind the actor
    r.lh(v0, dir_x, a0);
    r.lhu(v1, pos_x, a0);
    r.sll(a1, v0, 1);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                                 // 25 x dir x
    r.sra(a1, a1, 9);
    r.subu(v1, v1, a1);
    r.sh(v1, 24, sp);
    r.lhu(v0, pos_y, a0);
    r.lh(v1, dir_z, a0);
    r.sh(v0, 26, sp);
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v1);                                 // 25 x dir z
    r.lhu(v0, pos_z, a0);
    r.sra(a1, a1, 9);
    r.subu(v0, v0, a1);
    r.sh(v0, 28, sp);
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(zone_effect_def));
    r.addiu(a1, a1, lo(zone_effect_def));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x8013D0A0, 4)
    r.lw(ra, 32, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- cycle value ----

PSX_ROUTINE(8013D0B0, 8013D174)
  BLOCK(0x8013D0B0, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.move(s0, a2);
    r.sw(ra, 24, sp);
    r.lbu(v0, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(a1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, a0);
    r.subu(a1, a1, v1);                                 // len
    r.subu(v0, v0, v1);                                 // off
    DIV_CHECKED(0x8013D0EC, v0, a1);
  BLOCK(0x8013D110, 6)
    r.mfhi(v0);                                         // off within the cycle
    r.nop();
    r.nop();
    r.sll(v0, v0, 12);
    DIV_CHECKED(0x8013D120, v0, a1);
  BLOCK(0x8013D144, 5)
    r.mflo(v0);                                         // phase 0..4095
    r.nop();
    r.addiu(a0, v0, quarter_turns_3);
    BGEZ(a0, 0x8013D15C, r.move(v1, a0));
  BLOCK(0x8013D158, 1)
    r.addiu(v1, a0, 4095);
  BLOCK(0x8013D15C, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(a0, a0, v1);                                 // reduced to one turn
    r.sll(a0, a0, 16);
    JAL(res_sin, r.sra(a0, a0, 16));
  BLOCK(0x8013D174, 20)
    SIN_SPAN_RETURN(s1, s0);                            // h in s1, l in s0
PSX_END

// ---- zone tests: the zone point's height against the player's, then the ground distance ----

// 7 instructions: v0 := the zone point's y minus the player's height, a0 := the point's x, a2 the
// point's base; `fill` runs in the height load's delay.
#define ZONE_HEIGHT_DIFFERENCE(fill)                  \
    r.lui(a2, hi(zone_point));                        \
    r.lh(v0, zone_y, a2);                             \
    r.lui(v1, hi(player_height));                     \
    r.lw(v1, lo(player_height), v1);                  \
    r.lh(a0, zone_x, a2);                             \
    fill;                                             \
    r.subu(v0, v0, v1)

PSX_ROUTINE(8013D1C4, 8013D210)
  BLOCK(0x8013D1C4, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    ZONE_HEIGHT_DIFFERENCE(r.nop());
    BGEZ(v0, 0x8013D1F4, r.move(v1, v0));
  BLOCK(0x8013D1F0, 1)
    r.negu(v1, v0);                                     // |dy|
  BLOCK(0x8013D1F4, 3)
    r.slti(v0, v1, entry_height);
    BEQ(v0, zero, 0x8013D214, r.move(v0, zero));
  BLOCK(0x8013D200, 4)
    r.lh(a1, zone_z, a2);
    r.li(a2, entry_distance);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013D210, 1)
    r.sltu(v0, zero, v0);
  BLOCK(0x8013D214, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D224, 8013D274)
  BLOCK(0x8013D224, 12)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    ZONE_HEIGHT_DIFFERENCE(r.li(s0, 1));                // outside unless both tests hold
    BGEZ(v0, 0x8013D258, r.move(v1, v0));
  BLOCK(0x8013D254, 1)
    r.negu(v1, v0);
  BLOCK(0x8013D258, 3)
    r.slti(v0, v1, stay_height);
    BEQ(v0, zero, 0x8013D284, r.move(v0, s0));
  BLOCK(0x8013D264, 4)
    r.lh(a1, zone_z, a2);
    r.li(a2, stay_distance);
    JAL(res_test_player_near, r.nop());
  BLOCK(0x8013D274, 2)
    BEQ(v0, zero, 0x8013D284, r.move(v0, s0));
  BLOCK(0x8013D27C, 2)
    J(0x8013D284, r.move(v0, zero));
  BLOCK(0x8013D284, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef ZONE_HEIGHT_DIFFERENCE

// ---- zone reaction ----

// 4 instructions: on to `runs` when the reaction animation runs already; a1 := the flags word
// either way. Then 5 instructions: the reaction from entry 1's first frame (v0 = 1).
#define START_REACTION(runs)                          \
    r.lbu(v1, actor_rec::anim, s0);                   \
    r.li(v0, 1);                                      \
    BEQ(v1, v0, runs, r.lw(a1, actor_rec::flags, s0))

#define REACTION_FIRST_FRAME()                        \
    r.lw(v1, actor_rec::anim_table, s0);              \
    r.sb(v0, actor_rec::anim, s0);                    \
    r.lhu(v1, entry1_first, v1);                      \
    r.nop();                                          \
    r.sh(v1, actor_rec::anim_frame, s0)

PSX_ROUTINE(8013D294, 8013D2C0, 8013D304, 8013D37C)
  BLOCK(0x8013D294, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, zone_mode_bit);
    BEQ(v0, zero, 0x8013D2FC, r.nop());
  BLOCK(0x8013D2B8, 2)                                  // inside: the exit test
    JAL(zone_exit_test, r.nop());
  BLOCK(0x8013D2C0, 2)
    BEQ(v0, zero, 0x8013D33C, r.nop());
  BLOCK(0x8013D2C8, 4)
    START_REACTION(0x8013D2EC);
  BLOCK(0x8013D2D8, 5)
    REACTION_FIRST_FRAME();
  BLOCK(0x8013D2EC, 4)
    r.li(v0, -2);
    r.and_(a1, a1, v0);
    J(0x8013D33C, r.sw(a1, actor_rec::flags, s0));      // outside
  BLOCK(0x8013D2FC, 2)                                  // outside: the entry test
    JAL(zone_entry_test, r.nop());
  BLOCK(0x8013D304, 2)
    BEQ(v0, zero, 0x8013D33C, r.nop());
  BLOCK(0x8013D30C, 4)
    START_REACTION(0x8013D330);
  BLOCK(0x8013D31C, 5)
    REACTION_FIRST_FRAME();
  BLOCK(0x8013D330, 3)
    r.ori(a1, a1, zone_mode_bit);
    r.sw(a1, actor_rec::flags, s0);                     // inside
    r.nop();
  BLOCK(0x8013D33C, 1)
    r.lbu(v1, actor_rec::anim, s0);
  BLOCK(0x8013D340, 4)
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x8013D3A8, r.nop());                   // idle
  BLOCK(0x8013D350, 8)
    r.lw(a1, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, entry1_first, a1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.nop();
    r.addiu(v0, v0, sound_frame);
    BNE(v1, v0, 0x8013D384, r.nop());
  BLOCK(0x8013D370, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, zone_reaction_sound));
  BLOCK(0x8013D37C, 2)
    J(0x8013D3A8, r.nop());
  BLOCK(0x8013D384, 4)
    r.lhu(v0, entry1_last, a1);
    r.nop();
    BNE(v1, v0, 0x8013D3A8, r.nop());
  BLOCK(0x8013D394, 5)                                  // the reaction is over: idle again
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, a1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.nop();
  BLOCK(0x8013D3A8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef START_REACTION
#undef REACTION_FIRST_FRAME

// ---- zone point ----

// 11 instructions: v1 := the actor's pos word at `pos` + (-150 x its direction halfword at `dir`)
// >> 12.
#define BEHIND_150(dir, pos)                     \
    r.lh(v0, dir, a0);                                \
    r.nop();                                          \
    r.sll(v1, v0, 4);                                 \
    r.subu(v1, v1, v0);                               \
    r.sll(v0, v1, 2);                                 \
    r.addu(v0, v0, v1);                               \
    r.sll(v0, v0, 1);                                 \
    r.negu(v0, v0);                                   \
    r.lhu(v1, pos, a0);                               \
    r.sra(v0, v0, 12);                                \
    r.addu(v1, v1, v0)

PSX_ROUTINE(8013D3B8)
  BLOCK(0x8013D3B8, 30)
    r.lui(a1, hi(zone_point));
    r.lhu(v0, aux_y, a0);
    r.nop();
    r.addiu(v0, v0, point_lift);
    r.sh(v0, zone_y, a1);
    BEHIND_150(dir_x, pos_x);
    r.sh(v1, zone_x, a1);
    BEHIND_150(dir_z, pos_z);
    JR(ra, r.sh(v1, zone_z, a1));
PSX_END

#undef BEHIND_150

// ---- contact sphere ----

// 13 instructions from the direction halfword at `dir`: `dst` := the actor's pos word at `pos` +
// (175 x direction) >> 11, as s16; `fill` runs in the load's delay.
#define AHEAD_175(dir, pos, dst, fill)                \
    r.lh(v0, dir, s0);                                \
    fill;                                             \
    r.sll(v1, v0, 3);                                 \
    r.subu(v1, v1, v0);                               \
    r.sll(v0, v1, 2);                                 \
    r.addu(v0, v0, v1);                               \
    r.sll(v1, v0, 2);                                 \
    r.addu(v1, v1, v0);                               \
    r.lhu(dst, pos, s0);                              \
    r.sra(v1, v1, 11);                                \
    r.addu(dst, dst, v1);                             \
    r.sll(dst, dst, 16);                              \
    r.sra(dst, dst, 16)

PSX_ROUTINE(8013D430, 8013D464, 8013D504)
  BLOCK(0x8013D430, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.nop();
    BEQ(v0, zero, 0x8013D458, r.addiu(v0, v0, -1));
  BLOCK(0x8013D450, 2)                                  // cooling down
    J(0x8013D508, r.sb(v0, actor_rec::timer, s0));
  BLOCK(0x8013D458, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013D464, 3)
    r.li(v1, contact_touched);
    BNE(v0, v1, 0x8013D47C, r.move(a0, s0));
  BLOCK(0x8013D470, 3)
    r.li(v0, contact_cooldown);
    J(0x8013D508, r.sb(v0, actor_rec::timer, s0));
  BLOCK(0x8013D47C, 34)                                 // a new sphere ahead of the actor
    AHEAD_175(dir_x, pos_x, a2, r.sw(zero, 20, sp));
    AHEAD_175(dir_z, pos_z, t0, r.lhu(a3, pos_y, s0));
    r.sw(t0, 16, sp);
    r.addiu(a3, a3, sphere_lift);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere_alt, r.li(a1, sphere_radius));
  BLOCK(0x8013D504, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013D508, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef AHEAD_175

// ---- update routine ----

PSX_ROUTINE(8013D518, 8013D57C, 8013D588, 8013D608, 8013D610, 8013D620, 8013D638, 8013D640, 8013D648, 8013D650)
  BLOCK(0x8013D518, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 8);
    r.lhu(v1, actor_rec::spawn_param, s0);
    BNE(v0, zero, 0x8013D600, r.li(v0, class_b_value));
  BLOCK(0x8013D540, 12)                                 // set-up
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sb(zero, actor_rec::flag_8e, s0);
    r.sh(zero, actor_rec::radius, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(a0, 0xFFFF);
    r.ori(a0, a0, 0xEFFE);
    r.and_(v0, v0, a0);                                 // zone mode outside, bit 12 clear
    clear_contact_state(r);
    r.sw(v0, actor_rec::flags, s0);
    r.nop();
    BEQ(v1, zero, 0x8013D588, r.nop());
  BLOCK(0x8013D570, 3)
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013D57C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013D588, 30)
    r.lw(v0, actor_rec::flags, s0);
    r.li(a1, scene_base);
    r.ori(v0, v0, 0x40);
    r.sw(v0, actor_rec::flags, s0);
    own_scene_entry(r);
    r.sh(a1, 0x06, v1);
    own_scene_entry(r);
    r.sh(a1, 0x0A, v1);
    r.sb(zero, actor_rec::anim, s0);
    ACTOR_SET_UP_DONE();
    r.lw(v0, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013D600, 2)
    JAL(zone_point_update, r.move(a0, s0));
  BLOCK(0x8013D608, 2)
    JAL(zone_random_effect, r.move(a0, s0));
  BLOCK(0x8013D610, 4)
    r.move(a0, s0);
    r.li(a1, cycle_upper);
    JAL(zone_cycle_value, r.li(a2, cycle_lower));
  BLOCK(0x8013D620, 6)
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.move(a0, s0);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x8013D638, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013D640, 2)
    JAL(zone_reaction, r.move(a0, s0));
  BLOCK(0x8013D648, 2)
    JAL(zone_contact_sphere, r.move(a0, s0));
  BLOCK(0x8013D650, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
