// area14's chaser actor (update routine 0x8013D738, a0 = its actor_rec, once per frame from
// the resident actor loop) and its routines. It floats 300 above home, drifts about it
// (state 1, hover) and, once the player is within 511 in height with the near-point test
// clear, chases (state 2): looping sound 0x70AF, a trail of effect groups 0xCA/0xCB from its
// attached object, a steady turn toward the player at 35 a frame, height 50 above the
// player, and a countdown in actor_rec.hit_count whose end detonates it. A contact of link
// kind 1 detonates it, one of kind 0xB destroys it (both states).
//
//   0x8013D3B4  the looping-sound stop: res_stop_loop_sound (the s8 handle) unless it is -1;
//               v0 = -1 then; the handle byte is left. Frame 24: ra +16.
//   0x8013D3E4  the destruction: effect burst 0x8013D180 (actor, 0, 0, 0), sound 0x5F at the
//               actor, sound 0x15, res_remove_actor (actor, 1), the sound stop. Frame 24.
//   0x8013D43C  the detonation: res_spawn_effect (0x102, the position's low halves at sp+32),
//               sound 0x6E at the actor, the blast sphere (300, aux_point x, y - 100, z,
//               0x201, 0x201), res_remove_actor (actor, 1), the sound stop. Frame 48.
//   0x8013D4D8  the contact test: link kind 0xB: the scene query at the position, then the
//               destruction; kind 1: the detonation; else nothing. Frame 24.
//   0x8013D538  the chase step: the height step, res_turn_actor_toward (actor, dx, dz, 0,
//               stack: turn_rate), then x, z += (35 work_vec x, z) >> 12. Frame 32.
//   0x8013D62C  the trail: res_spawn_effect_group (0xCA, then 0xCB, the attached object,
//               a14_effect_params, 0). Frame 32: s0 (the object) +16, s1 (the block) +20.
//   0x8013D684  the set-up: shadow 50, turn rate 91, res_param2 5, radius 80, height 130,
//               vel y 0, y = home y - 300, flags bits 12 and 13 cleared (stored each),
//               attach = res_attach_actor_object (actor, 7, 0x5E), sound -1,
//               res_init_actor_flight (actor, 6), state 1, animation 0 from its first frame.
//   0x8013D738  the update (frame 32: the stack words at sp+16, s0 +24, ra +28).
//
// Where the guest goes on with an actor its detonation or destruction has just removed, the
// update ends the frame instead: after the hover state's contact test (no patrol, no chase
// start with a sound nothing would stop) and after the countdown's detonation (no chase step,
// trail or second contact test, so one blast and one removal).
#include "psx_routine.h"
#include "guest/area14/homing.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area14/homing_steps.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t update_exit = 0x8013D8E0;
constexpr uint32_t after_countdown_detonation = 0x8013D8C8;

// Back from the contact test with the link kind it acted on: the actor was just removed.
PSX_INLINE bool removed_by_contact(const Cpu& r) {
    const uint32_t kind = r.ctx->read32(r.get(s0) + actor_rec::link) >> 28;
    return kind == contact_detonate || kind == contact_destroy;
}
// ra is the detonation's return address only when the countdown's call came back (the join
// after the decrement is reached by a jump, ra still res_step_actor_anim_to's).
PSX_INLINE bool back_from_detonation(const Cpu& r) { return r.get(ra) == after_countdown_detonation; }
}  // namespace

// The body holds every block of the unit but those "only in the plain function": 0x8013D3B4, 0x8013D3CC.
PSX_BODY_FROM(8013D3B4, 0x8013D3D4)
PSX_ROUTINE(8013D3B4, 8013D3D4)
  BLOCK(0x8013D3B4, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lb(a0, actor_rec::sound, a0);
    r.li(v1, -1);
    BEQ(a0, v1, 0x8013D3D4, r.li(v0, -1));            // no looping sound: v0 = -1
  BLOCK(0x8013D3CC, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013D3D4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013D3E4, 8013D404, 8013D410, 8013D418, 8013D424, 8013D42C)
  BLOCK(0x8013D3E4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(a14_actor_burst, r.move(a3, zero));
  BLOCK(0x8013D404, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, wreck_sound));
  BLOCK(0x8013D410, 2)
    JAL(res_play_sound, r.li(a0, wreck_sound_b));
  BLOCK(0x8013D418, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013D424, 2)
    JAL(chaser_sound_stop, r.move(a0, s0));
  BLOCK(0x8013D42C, 4)
    RETURN_S0(24, 16, 20);
PSX_END

PSX_ROUTINE(8013D43C, 8013D474, 8013D480, 8013D4B4, 8013D4C0, 8013D4C8)
  BLOCK(0x8013D43C, 14)
    BLAST_EFFECT_BLOCK();
  BLOCK(0x8013D474, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, blast_sound));
  BLOCK(0x8013D480, 13)
    BLAST_SPHERE_CALL();
  BLOCK(0x8013D4B4, 3)
    r.move(a0, s0);
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013D4C0, 2)
    JAL(chaser_sound_stop, r.move(a0, s0));
  BLOCK(0x8013D4C8, 4)
    RETURN_S0(48, 40, 44);
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013D4D8, 0x8013D500,
// 0x8013D518, 0x8013D520.
PSX_BODY_ACCEPTS(8013D4D8, 8013D508, 8013D510, 8013D528)
PSX_ROUTINE(8013D4D8, 8013D508, 8013D510, 8013D528)
  BLOCK(0x8013D4D8, 10)
    CONTACT_KIND_TEST(0x8013D518);
  BLOCK(0x8013D500, 2)                                // kind 0xB: the scene query, destroyed
    JAL(a14_scene_query, r.addiu(a0, s0, actor_rec::pos));
  BLOCK(0x8013D508, 2)
    JAL(chaser_destroy, r.move(a0, s0));
  BLOCK(0x8013D510, 2)
    J(0x8013D528, r.nop());
  BLOCK(0x8013D518, 2)
    BNE(v0, v1, 0x8013D528, r.nop());                 // any other kind: nothing
  BLOCK(0x8013D520, 2)
    JAL(chaser_detonate, r.move(a0, s0));
  BLOCK(0x8013D528, 4)
    RETURN_S0(24, 16, 20);
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013D538, 0x8013D568,
// 0x8013D56C, 0x8013D578, 0x8013D580, 0x8013D588, 0x8013D58C, 0x8013D594.
PSX_BODY_FROM(8013D538, 0x8013D5D4)
PSX_ROUTINE(8013D538, 8013D5D4)
  HOMING_HEIGHT_STEP(0x8013D538, 32, 24, 28);
  BLOCK(0x8013D594, 16)                               // turned toward the player
    HOMING_TARGET_DIFF();
    r.lh(v0, actor_rec::turn_rate, s0);
    r.sw(v0, 16, sp);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.move(a0, s0));
  BLOCK(0x8013D5D4, 22)                               // 35 a frame along work_vec
    r.lh(v0, actor_rec::work_vec, s0);
    r.lh(v1, actor_rec::work_vec + 4, s0);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a1, a0, 2);
    r.addu(a0, a1, a0);
    r.sra(a0, a0, 12);
    r.lw(a1, actor_rec::pos, s0);
    r.sll(a2, v1, 3);
    r.subu(a2, a2, v1);
    r.sll(a3, a2, 2);
    r.addu(a2, a3, a2);
    r.sra(a2, a2, 12);
    r.lw(a3, actor_rec::pos + 8, s0);
    r.addu(a1, a1, a0);
    r.addu(a3, a3, a2);
    r.sw(a1, actor_rec::pos, s0);
    r.sw(a3, actor_rec::pos + 8, s0);
    RETURN_S0(32, 24, 28);
PSX_END

PSX_ROUTINE(8013D62C, 8013D65C, 8013D670)
  BLOCK(0x8013D62C, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.lw(s0, actor_rec::attach, a0);
    r.lui(s1, hi(a14_effect_params));
    r.addiu(s1, s1, lo(a14_effect_params));
    r.li(a0, trail_group_a);
    r.move(a1, s0);
    r.move(a2, s1);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013D65C, 5)
    r.li(a0, trail_group_b);
    r.move(a1, s0);
    r.move(a2, s1);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013D670, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013D684, 8013D6F4, 8013D70C)
  BLOCK(0x8013D684, 28)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, chaser_shadow);
    r.sh(v0, actor_rec::shadow_size, a0);
    r.li(v0, chaser_turn_rate);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.li(v0, chaser_near_param);
    r.sb(v0, actor_rec::res_param2, a0);
    r.li(v0, chaser_radius);
    r.sh(v0, actor_rec::radius, a0);
    r.li(v0, chaser_height);
    r.lh(v1, actor_rec::home + 2, a0);
    r.sh(v0, actor_rec::height, a0);
    r.sh(zero, actor_rec::vel + 2, a0);
    r.addiu(v1, v1, -chaser_float);
    r.sw(v1, actor_rec::pos + 4, a0);                 // 300 above home
    r.lw(v0, actor_rec::flags, a0);
    r.li(v1, ~chaser_flag_a);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, a0);
    r.li(v1, ~chaser_flag_chase);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, a0);
    r.li(a1, chaser_attach_kind);
    JAL(res_attach_actor_object, r.li(a2, chaser_attach_id));
  BLOCK(0x8013D6F4, 6)
    r.sw(v0, actor_rec::attach, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.li(a1, chaser_flight));
  BLOCK(0x8013D70C, 11)                               // hovering, animation 0
    r.li(v0, chaser_hover);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    RETURN_S0(24, 16, 20);
PSX_END

// The body holds every block of the unit but those "only in the plain function": 0x8013D738, 0x8013D760.
PSX_BODY_FROM(8013D738, 0x8013D768)
PSX_ROUTINE(8013D738, 8013D768, 8013D784, 8013D794, 8013D7D0, 8013D7EC, 8013D808, 8013D870, 8013D878,
            8013D8A8, 8013D8C8, 8013D8D0, 8013D8D8, 8013D8E0)
  BLOCK(0x8013D738, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, chaser_flag_setup);
    r.nop();
    BNE(v0, zero, 0x8013D778, r.nop());
  BLOCK(0x8013D760, 2)                                // the first frame: the set-up
    JAL(chaser_setup, r.move(a0, s0));
  BLOCK(0x8013D768, 4)
    r.lw(v0, actor_rec::flags, s0);                   // as the set-up left it
    r.nop();
    r.ori(v0, v0, chaser_flag_setup);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013D778, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013D784, 4)
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    JAL(res_test_player_near, r.li(a2, chaser_near));
  BLOCK(0x8013D794, 2)
    BEQ(v0, zero, 0x8013D7A0, r.move(v1, zero));
  BLOCK(0x8013D79C, 1)
    r.li(v1, chaser_near_param);
  BLOCK(0x8013D7A0, 5)
    r.sb(v1, actor_rec::res_param2, s0);
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, chaser_hover);
    BEQ(v1, v0, 0x8013D7C4, r.li(v0, chaser_chase));
  BLOCK(0x8013D7B4, 2)
    BEQ(v1, v0, 0x8013D88C, r.nop());
  BLOCK(0x8013D7BC, 2)                                // any other state: nothing more
    J(update_exit, r.nop());
  BLOCK(0x8013D7C4, 3)                                // hover
    r.move(a0, s0);
    JAL(chaser_contact, r.nop());
  BLOCK(0x8013D7D0, 7)
    if (removed_by_contact(r)) GOTO_BLOCK(update_exit);
    r.li(v0, chaser_patrol_rate);
    r.sw(v0, 16, sp);
    r.lh(a1, actor_rec::home, s0);
    r.lh(a2, actor_rec::home + 4, s0);
    r.lh(a3, actor_rec::range_b, s0);
    JAL(res_patrol_actor_home, r.move(a0, s0));
  BLOCK(0x8013D7EC, 7)
    r.li(v0, chaser_near_point);
    r.sw(v0, 16, sp);
    r.lw(a1, actor_rec::pos, s0);
    r.lw(a2, actor_rec::pos + 4, s0);
    r.lw(a3, actor_rec::pos + 8, s0);
    JAL(res_test_player_near_point, r.move(a0, s0));
  BLOCK(0x8013D808, 2)
    BEQ(v0, zero, 0x8013D818, r.lui(v0, hi(player_y)));
  BLOCK(0x8013D810, 2)
    J(update_exit, r.nop());
  BLOCK(0x8013D818, 6)                                // within 511 in height?
    r.lw(v0, lo(player_y), v0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.nop();
    r.subu(a0, v0, v1);
    BLTZ(a0, 0x8013D838, r.subu(a1, v1, v0));
  BLOCK(0x8013D830, 2)
    J(0x8013D83C, r.slti(v0, a0, chaser_start_height));
  BLOCK(0x8013D838, 1)
    r.slti(v0, a1, chaser_start_height);               // the player above: the other way round
  BLOCK(0x8013D83C, 2)
    BNE(v0, zero, 0x8013D84C, r.li(a1, chaser_timer));
  BLOCK(0x8013D844, 2)
    J(update_exit, r.nop());
  BLOCK(0x8013D84C, 9)                                // the chase starts: animation 1
    r.li(v0, chaser_chase);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.move(a0, s0);
    r.lhu(v0, anim_entry::size + anim_entry::first, v1);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013D870, 2)
    JAL(a14_loop_start, r.move(a0, s0));
  BLOCK(0x8013D878, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, chaser_flag_chase);
    J(update_exit, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013D88C, 7)                                // chase
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013D8A8, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x8013D8C0, r.addiu(v0, v0, -1));
  BLOCK(0x8013D8B8, 2)
    J(0x8013D8C8, r.sb(v0, actor_rec::hit_count, s0));
  BLOCK(0x8013D8C0, 2)                                // the countdown is over
    JAL(chaser_detonate, r.move(a0, s0));
  BLOCK(0x8013D8C8, 2)
    if (back_from_detonation(r)) GOTO_BLOCK(update_exit);
    JAL(chaser_chase_step, r.move(a0, s0));
  BLOCK(0x8013D8D0, 2)
    JAL(chaser_trail, r.move(a0, s0));
  BLOCK(0x8013D8D8, 2)
    JAL(chaser_contact, r.move(a0, s0));
  BLOCK(0x8013D8E0, 4)
    RETURN_S0(32, 24, 28);
PSX_END
