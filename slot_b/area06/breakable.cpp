// area06's breakable moving object: update routine 0x8013DD40, a0 = actor, once per frame.
//
// The first update runs the kind's set-up (flags bit 3): turn rate 91, shadow 400, height 800,
// classes 1 and 0x8103, radius 1, actor_rec.flag_8e 1, velocity, timer and heading 0, flags
// bits 12 and 6 cleared, no looping sound yet (actor_rec.sound -1), res_actor_init_linked
// (actor, 0), res_actor_init_free (actor, 2), the debris pool's set-up 0x8013D804 (which
// registers the pool's draw routine once), animation 0 from its first frame; the same call
// goes on with the frame. Every frame then res_actor_begin_frame (actor, radius) and, on
// actor_rec.state (neither the suspend byte nor the hit bit is read):
//   1 quiet: flag_8e 2 starts the looping sound 0x707C (range 0x1000) at the actor, keeps
//     its handle in actor_rec.sound, makes the state 2 (the byte read) and the timer 17; on
//     as state 2 in the same frame;
//   2 moving: the timer counted down unless 0; res_actor_prepare_move (actor, 110 while
//     flag_8e is 1, else 40, 0, 1); res_actor_test_area (actor, &pos, 100, spawn_param's low
//     byte - 1, as a byte): a non-zero low half of v0 makes the state 3 and ends the frame;
//     else res_move_actor, a sphere of radius 400 centred 400 above the actor (classes
//     0xA01, 0x200; its body not kept) and actor_rec.move_result 0;
//   3 burst: the debris burst 0x8013D89C around the actor, the looping sound stopped when
//     there is one (actor_rec.sound then -1), sound 189, gv_spawn_count - 1 (not below 0)
//     and res_remove_actor (actor, 0);
//   any other state: nothing more.
//
// Frame 48 bytes: s0 (the actor) at sp+32, s1 (the flag byte of state 1) at +36, ra at +40;
// sp+16..+24 carry the sphere's fifth to seventh arguments.
#include "psx_routine.h"
#include "guest/area06/breakable.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/actor_mends.h"

using namespace psx;
using namespace area06;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t turn_rate = 91, shadow = 400, object_height = 800;
constexpr uint16_t class_b = 0x8103;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr int16_t clear_bits12_6 = ~0x1040;
constexpr int16_t free_mode = 2;
constexpr int16_t quiet = 1, moving = 2, burst = 3;
constexpr int16_t moving_flag = 2, slow_flag = 1;    // actor_rec.flag_8e
constexpr int16_t loop_sound = 0x707C;
constexpr int16_t loop_range = 0x1000;
constexpr int16_t moving_timer = 17;
constexpr int16_t slow_motion = 110, fast_motion = 40;
constexpr int16_t area_range = 100;
constexpr int16_t sphere_radius = 400;
constexpr int16_t sphere_above = 400;
constexpr int16_t sphere_class_a = 0xA01, sphere_class_b = 0x200;
constexpr int16_t burst_sound = 189;
constexpr uint32_t exit_block = 0x8013DF64;

}  // namespace

// The body "covers all blocks from 0x8013DDD0 on".
PSX_BODY_FROM(8013DD40, 0x8013DDD0)
PSX_ROUTINE(8013DD40, 8013DDD0, 8013DDDC, 8013DDE4, 8013DE0C, 8013DE64, 8013DEAC, 8013DEC8,
            8013DEE4, 8013DF1C, 8013DF2C, 8013DF38, 8013DF44, 8013DF64)
  BLOCK(0x8013DD40, 11)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, set_up_bit);
    r.move(a1, zero);
    BNE(v0, zero, 0x8013DE00, r.nop());
  // ---- one-time set-up (a0 is still the actor) ----
  BLOCK(0x8013DD6C, 25)
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, object_height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.lw(v1, actor_rec::flags, s0);
    r.li(v0, 1);
    r.sh(v0, actor_rec::radius, s0);
    r.sh(v0, actor_rec::hit_class, s0);
    r.sb(v0, actor_rec::flag_8e, s0);
    r.li(v0, clear_bit12);
    r.and_(v1, v1, v0);
    r.sh(zero, actor_rec::vel + 4, s0);
    r.sh(zero, actor_rec::vel + 2, s0);
    r.sh(zero, actor_rec::vel, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.sw(v1, actor_rec::flags, s0);
    r.li(v0, clear_bits12_6);
    r.and_(v1, v1, v0);
    shared::drop_sound_handle(r, s0);                 // the burst stops only a sound the run started
    JAL(res_actor_init_linked, r.sw(v1, actor_rec::flags, s0));
  BLOCK(0x8013DDD0, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, free_mode));
  BLOCK(0x8013DDDC, 2)
    JAL(debris_setup, r.nop());
  BLOCK(0x8013DDE4, 7)                                // animation 0 from its first frame
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s0);
  // ---- every frame ----
  BLOCK(0x8013DE00, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013DE0C, 4)                                // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, moving);
    BEQ(v1, v0, 0x8013DE74, r.slti(v0, v1, burst));
  BLOCK(0x8013DE1C, 2)
    BEQ(v0, zero, 0x8013DE34, r.li(v0, quiet));
  BLOCK(0x8013DE24, 2)
    BEQ(v1, v0, 0x8013DE48, r.nop());
  BLOCK(0x8013DE2C, 2)                                // state 0
    J(exit_block, r.nop());
  BLOCK(0x8013DE34, 3)
    r.li(v0, burst);
    BEQ(v1, v0, 0x8013DF24, r.nop());
  BLOCK(0x8013DE40, 2)                                // state 4 or above
    J(exit_block, r.nop());
  // ---- state 1: quiet until flag_8e reads 2 ----
  BLOCK(0x8013DE48, 4)
    r.lbu(s1, actor_rec::flag_8e, s0);
    r.li(v0, moving_flag);
    BNE(s1, v0, 0x8013DE74, r.li(a0, loop_sound));
  BLOCK(0x8013DE58, 3)
    r.li(a1, loop_range);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(0x8013DE64, 4)
    r.sb(v0, actor_rec::sound, s0);
    r.sb(s1, actor_rec::state, s0);
    r.li(v0, moving_timer);
    r.sb(v0, actor_rec::timer, s0);
  // ---- the moving frame (states 1 and 2) ----
  BLOCK(0x8013DE74, 4)
    r.lbu(v0, actor_rec::timer, s0);
    r.nop();
    BEQ(v0, zero, 0x8013DE88, r.addiu(v0, v0, -1));   // a zero timer stays 0
  BLOCK(0x8013DE84, 1)
    r.sb(v0, actor_rec::timer, s0);
  BLOCK(0x8013DE88, 4)
    r.lbu(v1, actor_rec::flag_8e, s0);
    r.li(v0, slow_flag);
    BNE(v1, v0, 0x8013DE9C, r.li(a1, fast_motion));
  BLOCK(0x8013DE98, 1)
    r.li(a1, slow_motion);
  BLOCK(0x8013DE9C, 4)
    r.move(a0, s0);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x8013DEAC, 7)                                // the area test of spawn_param's byte - 1
    r.lbu(a3, actor_rec::spawn_param, s0);
    r.move(a0, s0);
    r.addiu(a1, s0, actor_rec::pos);
    r.li(a2, area_range);
    r.addiu(a3, a3, -1);
    JAL(res_actor_test_area, r.andi(a3, a3, 0xFF));
  BLOCK(0x8013DEC8, 3)
    r.andi(v0, v0, 0xFFFF);
    BEQ(v0, zero, 0x8013DEDC, r.li(v0, burst));
  BLOCK(0x8013DED4, 2)                                // a hit: the burst comes next frame
    J(exit_block, r.sb(v0, actor_rec::state, s0));
  BLOCK(0x8013DEDC, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013DEE4, 14)                               // this frame's contact sphere
    r.lh(a2, actor_rec::pos, s0);
    r.lhu(a3, actor_rec::pos + 4, s0);
    r.lh(v0, actor_rec::pos + 8, s0);
    r.li(v1, sphere_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, sphere_class_b);
    r.sw(v1, 24, sp);
    r.addiu(a3, a3, -sphere_above);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013DF1C, 2)
    J(exit_block, r.sh(zero, actor_rec::move_result, s0));
  // ---- state 3: the burst and the way out of play ----
  BLOCK(0x8013DF24, 2)
    JAL(debris_burst, r.move(a0, s0));
  BLOCK(0x8013DF2C, 3)
    r.lb(a0, actor_rec::sound, s0);
    if (shared::no_sound(r)) GOTO_BLOCK(0x8013DF38);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013DF38, 3)
    shared::drop_sound_handle(r, s0);                 // the record holds no handle any more
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, burst_sound));
  BLOCK(0x8013DF44, 8)
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.move(a0, s0);
    r.move(a1, zero);
    r.nop();
    r.addiu(v0, v0, -1);
    shared::keep_spawn_count_at_zero(r);
    JAL(res_remove_actor, r.sb(v0, lo(gv_spawn_count), v1));
  BLOCK(0x8013DF64, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
