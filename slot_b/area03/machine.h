// The triggered machine actor kind and the looping-sound pair it shares with other kinds.
// area03, area05, area06 and area12 carry the four routines; area07, area11, area13, area14
// and area16 only the pair, each start with its own sound code; area03 carries the pair a
// second time for the drop-in actor, that start taking its code from a1.
//
//   A::loop_start  a0 = actor_rec: when actor_rec.sound (s8) is -1,
//                  res_start_loop_sound(code, 0x1000, &actor_rec.pos) and its handle's low
//                  byte into actor_rec.sound, v0 = the handle; else no call and v0 = -1. The
//                  code is A::sound_code, or a1 OR 0x7000 when A::code_from_a1. A handle
//                  whose low byte is 0xFF reads back as none. Frame 24 bytes: s0 (the actor)
//                  at sp+16, ra at sp+20.
//   A::loop_stop   a0 = actor_rec: when actor_rec.sound is not -1,
//                  res_stop_loop_sound(the byte sign-extended), v0 its answer; either way
//                  actor_rec.sound := -1 (v0 left alone without the call). Frame 32 bytes:
//                  s0 (-1) at sp+16, s1 (the actor) at sp+20, ra at sp+24.
//   A::run_effect  a0 = actor_rec: res_memset(sp+24, 0, 8), the low halves of pos x, y, z
//                  at sp+24, 26, 28, the 8 bytes copied to sp+16 as two unaligned words
//                  (the second ending in a3), res_spawn_effect_b(sp+16) with a1 and a2 as
//                  res_memset left them. Frame 40 bytes: s0 (the actor) at sp+32, ra at sp+36.
//   A::root        update routine (a0 = actor_rec), once per frame from the resident actor
//                  table. Set-up while flags bit 3 is clear: radius 250, height 512, sound -1,
//                  state 1, shadow 0, animation 0, flags bit 12 cleared, the first frame of
//                  animation 0, res_enter_actor_state, res_set_object_model(actor, 132),
//                  wait (+0xC2) 0, flags bit 3 set. Every call: event byte +0xCF = 1 (in any
//                  state) starts the machine: state 2, animation 1 at its first frame,
//                  res_apply_actor_param, model 132, sound 92. Then event := 0 and
//                  res_actor_begin_frame(actor, radius); by the state byte: 2 at the last
//                  frame of the current animation or beyond (unsigned): state 3, animation 2,
//                  wait 300, the loop start and the run effect; 3: wait lowered while not 0,
//                  at 0 state 4, animation 3, the loop stop and sound 94; 4 at the last frame
//                  or beyond: state 1, animation 0, model 25, res_enter_actor_state; any
//                  other state: nothing. Frame 32 bytes: s0 (the actor) at sp+16, s1 (the
//                  constant 1) at sp+20, ra at sp+24.
//
// Layout: A::loop_start with A::sound_code and A::code_from_a1; A::loop_stop; for the kind
// also A::root and A::run_effect.
#pragma once

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace machine {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr uint32_t setup_done = 8;             // flags bit 3
constexpr int16_t code_base = 0x7000, sound_range = 0x1000;
constexpr int16_t model_running = 132, model_resting = 25;
constexpr int16_t start_sound = 92, stop_sound = 94;
constexpr int16_t run_time = 300;
constexpr int16_t resting = 1, starting = 2, running = 3, stopping = 4;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(4 * anim); }
constexpr int16_t last_of(int anim) { return static_cast<int16_t>(4 * anim + 2); }
// The s8 handle byte of the looping sound: actor_rec.sound, unless the layout names another
// (a record that keeps its handle elsewhere, as area14's satellites at +0x7E).
template <class A>
constexpr int16_t sound_of() {
    if constexpr (requires { A::sound_field; }) return A::sound_field;
    else return actor_rec::sound;
}
}  // namespace machine

PSX_CODE(loop_start)
  using namespace machine;
  static constexpr uint32_t S = A::loop_start;
  BLOCK(S, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lb(v1, sound_of<A>(), s0);
    r.li(v0, -1);
    if constexpr (A::code_from_a1)
        BNE(v1, v0, S + 0x30, r.ori(a0, a1, code_base));
    else
        BNE(v1, v0, S + 0x30, r.li(a0, A::sound_code));
  BLOCK(S + 0x20, 3)                                  // none running: start one
    r.li(a1, sound_range);
    JAL(res_start_loop_sound, r.addiu(a2, s0, pos_x));
  BLOCK(S + 0x2C, 1)
    r.sb(v0, sound_of<A>(), s0);                      // the handle's low byte
  BLOCK(S + 0x30, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(loop_stop)
  using namespace machine;
  static constexpr uint32_t S = A::loop_stop;
  BLOCK(S, 9)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lb(a0, actor_rec::sound, s1);
    r.li(s0, -1);
    BEQ(a0, s0, S + 0x2C, r.nop());
  BLOCK(S + 0x24, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(S + 0x2C, 6)
    r.sb(s0, actor_rec::sound, s1);                   // none, whatever ran
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(run_effect)
  using namespace machine;
  static constexpr uint32_t S = A::run_effect;
  BLOCK(S, 8)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.sw(ra, 36, sp);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(S + 0x20, 19)
    r.lhu(v0, pos_x, s0);
    r.nop();
    r.sh(v0, 24, sp);
    r.lhu(v0, pos_y, s0);
    r.nop();
    r.sh(v0, 26, sp);
    r.lhu(v0, pos_z, s0);
    r.nop();
    r.sh(v0, 28, sp);
    r.lwl(v0, 24 + 3, sp);                            // the 8 bytes to sp+16, through v0 and a3
    r.lwr(v0, 24, sp);
    r.lwl(a3, 24 + 7, sp);
    r.lwr(a3, 24 + 4, sp);
    r.swl(v0, 16 + 3, sp);
    r.swr(v0, 16, sp);
    r.swl(a3, 16 + 7, sp);
    r.swr(a3, 16 + 4, sp);
    JAL(res_spawn_effect_b, r.addiu(a0, sp, 16));
  BLOCK(S + 0x6C, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(machine_root)
  using namespace machine;
  static constexpr uint32_t R = A::root;
  static constexpr uint32_t exit_block = R + 0x208;
  BLOCK(R, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, R + 0x90, r.nop());
    // ---- set-up ----
  BLOCK(R + 0x28, 19)
    r.li(v0, 250);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 512);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);
    r.li(v0, resting);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(0), v1);
    r.li(a1, 0xFFFFEFFF);                             // NOT bit 12
    r.and_(v0, v0, a1);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(R + 0x74, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, model_running));
  BLOCK(R + 0x80, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.sh(zero, actor_rec::wait, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    // ---- every frame: event 1 starts the machine, in any state ----
  BLOCK(R + 0x90, 5)
    r.lbu(v0, actor_rec::event, s0);
    r.li(s1, 1);
    r.lw(v1, actor_rec::anim_table, s0);
    BNE(v0, s1, R + 0xD4, r.li(v0, starting));
  BLOCK(R + 0xA4, 6)
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v1, first_of(1), v1);
    r.sb(s1, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(R + 0xBC, 3)
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, model_running));
  BLOCK(R + 0xC8, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, start_sound));
  BLOCK(R + 0xD4, 4)
    r.sb(zero, actor_rec::event, s0);                 // any other code is dropped
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(R + 0xE4, 4)                                  // by the state: 2, then 3 and 4
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, starting);
    BEQ(v1, v0, R + 0x114, r.slti(v0, v1, running));
  BLOCK(R + 0xF4, 2)
    BNE(v0, zero, exit_block, r.li(v0, running));
  BLOCK(R + 0xFC, 2)
    BEQ(v1, v0, R + 0x170, r.li(v0, stopping));
  BLOCK(R + 0x104, 2)
    BEQ(v1, v0, R + 0x1BC, r.nop());
  BLOCK(R + 0x10C, 2)
    J(exit_block, r.nop());
    // ---- 2: starting, until the animation's last frame ----
  BLOCK(R + 0x114, 10)
    ANIM_ENTRY(v0, a0, s0);
    r.lhu(a1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, a1);
    BNE(v0, zero, exit_block, r.li(v0, running));
  BLOCK(R + 0x13C, 9)
    r.sb(v0, actor_rec::state, s0);
    r.sb(v1, actor_rec::anim, s0);                    // 2: the state just left
    r.li(v0, run_time);
    r.sh(v0, actor_rec::wait, s0);
    r.lhu(v0, first_of(2), a0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(A::loop_start, r.move(a0, s0));
  BLOCK(R + 0x160, 2)
    JAL(A::run_effect, r.move(a0, s0));
  BLOCK(R + 0x168, 2)
    J(exit_block, r.nop());
    // ---- 3: running, until the wait has run out ----
  BLOCK(R + 0x170, 4)
    r.lh(v0, actor_rec::wait, s0);
    r.lw(a0, actor_rec::anim_table, s0);
    BEQ(v0, zero, R + 0x188, r.addiu(v0, v0, -1));
  BLOCK(R + 0x180, 2)
    J(exit_block, r.sh(v0, actor_rec::wait, s0));
  BLOCK(R + 0x188, 8)
    r.li(v0, stopping);
    r.lhu(a1, first_of(3), a0);
    r.sb(v0, actor_rec::state, s0);
    r.sb(v1, actor_rec::anim, s0);                    // 3: the state just left
    r.nop();
    r.sh(a1, actor_rec::anim_frame, s0);
    JAL(A::loop_stop, r.move(a0, s0));
  BLOCK(R + 0x1A8, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, stop_sound));
  BLOCK(R + 0x1B4, 2)
    J(exit_block, r.nop());
    // ---- 4: stopping, until the animation's last frame ----
  BLOCK(R + 0x1BC, 10)
    ANIM_ENTRY(v0, a0, s0);
    r.lhu(a1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, a1);
    BNE(v0, zero, exit_block, r.nop());
  BLOCK(R + 0x1E4, 7)
    r.sb(s1, actor_rec::state, s0);                   // back at rest
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, first_of(0), a0);
    r.move(a0, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_set_object_model, r.li(a1, model_resting));
  BLOCK(R + 0x200, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(exit_block, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area03
