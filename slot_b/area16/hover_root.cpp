// The main actor's update routine 0x8013EDBC (a0 = actor, kept in s0; frame 40: fifth argument
// +16, point +24..+29, s0 +32, ra +36). The set-up once (0x8013ECE8, then flags bit 3), then every
// frame res_actor_begin_frame, the model points (0x8013E134), the contact routine (0x8013EB3C),
// the block of the state through ov16_state_table (states 1-10; any other: none) and last the
// damage effects (0x8013EC44).
//   1 wait     the player within 0x800 and higher (smaller y): state 2, res_param2 15, vel.y
//              -112, heading 0, the animation from its first frame, the looping sound on;
//   2 rise     the animation stepped, effect pair 0, pos.y += vel.y, vel.y + 7; at vel.y 0
//              state 3 with animation 1, the sound off and sound 159;
//   3 settle   hover, pair 1, animation step; at its end state 4 (0x8013EB00) and
//              res_apply_actor_param;
//   4 launch   hover, pair 1, animation step, the record pair; timer out and animation over:
//              state 5, animation 3;
//   5 prepare  hover, pair 1, animation step, a leg begins (state 6);
//   6 leg      hover, pair 0, accelerating glide; at the animation's end state 7 with
//              animation 8 (keep-away) or 5;
//   7 glide    hover, pair 0, accelerating glide; once it stops: state 8 with animation 9 or
//              6, the sound off and sound 159;
//   8 brake    hover, braking glide, pair 0; at the animation's end state 4;
//   9 hurt     pair 1; at the animation's end a new leg and 60 frames of immunity;
//   10 dying   flags bit 22 set and 23 cleared, +0xD4/+0xD6 turned by 3 and 5, the animation
//              looped over its first four frames, pair 0 on a quarter of the frames, the
//              bursts; timer out: removal, defeat note, sound 110, a point effect 200 above and
//              the resident emission 328 above the position.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area16;

namespace {
constexpr uint32_t done = 0x8013F348;               // the damage effects, every block's end
constexpr uint32_t sound_off_pair = 0x8013F13C;     // sound off, then sound 159
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr uint32_t dying_bursts = 0x8013DAC8;
constexpr uint32_t final_effect = 0x800B1C28;
constexpr int16_t work_a = actor_rec::work_d4, work_b = actor_rec::work_d4 + 2;

// v0 := anim_frame below the last frame of the current animation (1: not over).
PSX_INLINE void anim_running(Cpu& r) {
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::last, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.nop();
    r.sltu(v0, v0, v1);
}

}  // namespace

// Two blocks from `at`: the hover, then the side pair with a1 set by `pair_a1` (0 or 1).
#define A16_HOVER_AND_PAIR(at, pair_a1)          \
  BLOCK((at), 2)                                 \
    JAL(a16_hover, r.move(a0, s0));              \
  BLOCK((at) + 8, 3)                             \
    r.move(a0, s0);                              \
    JAL(a16_side_pair, pair_a1);

PSX_ROUTINE(8013EDBC, 8013EDEC, 8013EE08, 8013EE10, 8013EE18, 8013EE4C, 8013EE5C, 8013EEB4, 8013EEBC, 8013EED8,
            8013EEE0, 8013EEEC, 8013EF34, 8013EF3C, 8013EF48, 8013EF50, 8013EF80, 8013EF88, 8013EF90, 8013EF98,
            8013EFA4, 8013EFAC, 8013EFB4, 8013EFC0, 8013F00C, 8013F014, 8013F020, 8013F028, 8013F030, 8013F038,
            8013F040, 8013F04C, 8013F058, 8013F0C8, 8013F0D0, 8013F0DC, 8013F0E8, 8013F144, 8013F150, 8013F158,
            8013F160, 8013F168, 8013F174, 8013F1A4, 8013F1AC, 8013F1B8, 8013F1E8, 8013F1F4, 8013F2B8, 8013F2C0,
            8013F2CC, 8013F2DC, 8013F2E4, 8013F2F0, 8013F320, 8013F348, 8013F350)
  BLOCK(0x8013EDBC, 9)
    r.addiu(sp, sp, -40);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x8013EDFC, r.nop());               // set up already
  BLOCK(0x8013EDE0, 3)
    r.move(a0, s0);
    JAL(a16_set_up, r.nop());
  BLOCK(0x8013EDEC, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013EDFC, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013EE08, 2)
    JAL(a16_model_points, r.move(a0, s0));
  BLOCK(0x8013EE10, 2)
    JAL(a16_contact, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8013EE18, a16_state_count, ov16_state_table, done,
                       a16_wait, a16_rise, a16_settle, a16_launch, a16_prepare, a16_leg_start, a16_gliding,
                       a16_braking, a16_hurt, a16_dying);
  BLOCK(a16_wait, 4)                                  // 1: waiting
    r.lw(a0, actor_rec::pos, s0);
    r.lw(a1, actor_rec::pos + 8, s0);
    JAL(res_test_player_near, r.li(a2, a16_near));
  BLOCK(0x8013EE5C, 2)
    BEQ(v0, zero, done, r.lui(v0, hi(player_y)));     // not near
  BLOCK(0x8013EE64, 6)
    r.lw(v0, lo(player_y), v0);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.nop();
    r.slt(v0, v0, v1);
    BEQ(v0, zero, done, r.li(v0, 2));                 // not higher up
  BLOCK(0x8013EE7C, 14)                               // the rise begins
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 15);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, -112);
    r.sh(v0, actor_rec::vel + 2, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(a16_loop_on, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013EEB4, 2)
    J(done, r.nop());
  BLOCK(a16_rise, 7)                                  // 2: rising
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(a1, anim_entry::last, v0);
    JAL(res_step_actor_anim_to, r.move(a0, s0));
  BLOCK(0x8013EED8, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013EEE0, 3)
    r.move(a0, s0);
    JAL(a16_side_pair, r.move(a1, zero));
  BLOCK(0x8013EEEC, 10)
    r.lh(v1, actor_rec::vel + 2, s0);
    r.lw(v0, actor_rec::pos + 4, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, actor_rec::pos + 4, s0);
    r.addiu(a0, v1, 7);
    r.sh(a0, actor_rec::vel + 2, s0);
    r.sll(a0, a0, 16);
    BLTZ(a0, done, r.li(v0, 3));                      // still rising
  BLOCK(0x8013EF14, 8)                                // settled: state 3, animation 1
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.nop();
    r.lhu(v1, anim_entry::size + anim_entry::first, v1);
    J(sound_off_pair, r.sh(v1, actor_rec::anim_frame, s0));
  A16_HOVER_AND_PAIR(a16_settle, r.li(a1, 1))   // 3: settling
  BLOCK(0x8013EF48, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013EF50, 10)
    anim_running(r);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x8013EF78, 2)
    JAL(a16_enter_launch, r.move(a0, s0));
  BLOCK(0x8013EF80, 2)
    JAL(res_apply_actor_param, r.move(a0, s0));
  BLOCK(0x8013EF88, 2)
    J(done, r.nop());
  A16_HOVER_AND_PAIR(a16_launch, r.li(a1, 1))   // 4: launching
  BLOCK(0x8013EFA4, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013EFAC, 2)
    JAL(a16_launch_pair, r.move(a0, s0));
  BLOCK(0x8013EFB4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EFC0, 2)
    BNE(v0, zero, done, r.nop());                     // the timer runs
  BLOCK(0x8013EFC8, 10)
    anim_running(r);
    BNE(v0, zero, done, r.lw(v1, actor_rec::anim_table, s0));
  BLOCK(0x8013EFF0, 7)                                // state 5, animation 3
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, 3 * anim_entry::size + anim_entry::first, v1);
    J(done, r.sh(v1, actor_rec::anim_frame, s0));
  A16_HOVER_AND_PAIR(a16_prepare, r.li(a1, 1))   // 5: preparing a leg
  BLOCK(0x8013F020, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x8013F028, 2)
    JAL(a16_begin_leg, r.move(a0, s0));
  BLOCK(0x8013F030, 2)
    J(done, r.nop());
  A16_HOVER_AND_PAIR(a16_leg_start, r.move(a1, zero))   // 6: leg start
  BLOCK(0x8013F04C, 3)
    r.move(a0, s0);
    JAL(a16_glide, r.li(a1, a16_glide_limit));
  BLOCK(0x8013F058, 10)
    anim_running(r);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x8013F080, 7)                                // state 7: animation 8 or 5
    r.li(v0, 7);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 0x40);
    BEQ(v0, zero, 0x8013F0A8, r.nop());
  BLOCK(0x8013F09C, 3)
    r.li(v0, 8);                                      // keep-away leg
    J(0x8013F0AC, r.nop());
  BLOCK(0x8013F0A8, 1)
    r.li(v0, 5);
  BLOCK(0x8013F0AC, 7)
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    J(done, r.sh(v0, actor_rec::anim_frame, s0));
  A16_HOVER_AND_PAIR(a16_gliding, r.move(a1, zero))   // 7: gliding
  BLOCK(0x8013F0DC, 3)
    r.move(a0, s0);
    JAL(a16_glide, r.li(a1, a16_glide_limit));
  BLOCK(0x8013F0E8, 2)
    BEQ(v0, zero, done, r.nop());                     // still accelerating
  BLOCK(0x8013F0F0, 7)                                // state 8: animation 9 or 6
    r.li(v0, 8);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 0x40);
    BEQ(v0, zero, 0x8013F118, r.nop());
  BLOCK(0x8013F10C, 3)
    r.li(v0, 9);
    J(0x8013F11C, r.nop());
  BLOCK(0x8013F118, 1)
    r.li(v0, 6);
  BLOCK(0x8013F11C, 8)
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(sound_off_pair, 2)                            // states 2 and 7 end here
    JAL(a16_loop_off, r.move(a0, s0));
  BLOCK(0x8013F144, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, 159));
  BLOCK(0x8013F150, 2)
    J(done, r.nop());
  BLOCK(a16_braking, 2)                               // 8: braking
    JAL(a16_hover, r.move(a0, s0));
  BLOCK(0x8013F160, 2)
    JAL(a16_brake, r.move(a0, s0));
  BLOCK(0x8013F168, 3)
    r.move(a0, s0);
    JAL(a16_side_pair, r.move(a1, zero));
  BLOCK(0x8013F174, 10)
    anim_running(r);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x8013F19C, 2)
    JAL(a16_enter_launch, r.move(a0, s0));
  BLOCK(0x8013F1A4, 2)
    J(done, r.nop());
  BLOCK(a16_hurt, 3)                                  // 9: hurt
    r.move(a0, s0);
    JAL(a16_side_pair, r.li(a1, 1));
  BLOCK(0x8013F1B8, 10)
    anim_running(r);
    BNE(v0, zero, done, r.nop());
  BLOCK(0x8013F1E0, 2)
    JAL(a16_begin_leg, r.move(a0, s0));
  BLOCK(0x8013F1E8, 3)
    r.li(v0, 60);                                     // immune for 60 frames
    J(done, r.sb(v0, actor_rec::timer, s0));
  BLOCK(a16_dying, 12)                                // 10: dying
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 0xFF3F);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, 0x0040);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lh(v0, work_a, s0);
    r.lh(a0, work_b, s0);
    r.addiu(v0, v0, 3);                               // +0xD4 turned by 3, modulo 4096
    BGEZ(v0, 0x8013F228, r.move(v1, v0));
  BLOCK(0x8013F224, 1)
    r.addiu(v1, v0, 0xFFF);
  BLOCK(0x8013F228, 7)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sh(v0, work_a, s0);
    r.addiu(v0, a0, 5);                               // +0xD6 by 5
    BGEZ(v0, 0x8013F248, r.move(v1, v0));
  BLOCK(0x8013F244, 1)
    r.addiu(v1, v0, 0xFFF);
  BLOCK(0x8013F248, 14)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sh(v0, work_b, s0);
    r.lbu(v0, actor_rec::anim, s0);                   // the first four frames looped
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(a0, v1, 3);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, 0x8013F284, r.nop());
  BLOCK(0x8013F280, 1)
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013F284, 10)                               // the seed: a pair on bits 8-9 clear
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);
    r.andi(v0, v0, 0x300);
    BNE(v0, zero, 0x8013F2B8, r.nop());
  BLOCK(0x8013F2AC, 3)
    r.move(a0, s0);
    JAL(a16_side_pair, r.move(a1, zero));
  BLOCK(0x8013F2B8, 2)
    JAL(dying_bursts, r.move(a0, s0));
  BLOCK(0x8013F2C0, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013F2CC, 2)
    BNE(v0, zero, done, r.move(a0, s0));              // still dying
  BLOCK(0x8013F2D4, 2)
    JAL(res_remove_actor, r.li(a1, 1));
  BLOCK(0x8013F2DC, 2)
    JAL(res_note_actor_defeat, r.move(a0, s0));
  BLOCK(0x8013F2E4, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, 110));
  BLOCK(0x8013F2F0, 12)                               // the point 200 above the position
    r.lhu(v0, actor_rec::pos, s0);
    r.lhu(v1, actor_rec::pos + 4, s0);
    r.lhu(a0, actor_rec::pos + 8, s0);
    r.sh(v0, 24, sp);
    r.addiu(v1, v1, -200);
    r.sh(v1, 26, sp);
    r.sh(a0, 28, sp);
    r.addiu(a0, sp, 24);
    r.move(a1, zero);
    r.li(a2, 800);
    JAL(res_start_point_effect, r.li(a3, 8));
  BLOCK(0x8013F320, 10)                               // 128 higher: the resident emission
    r.lhu(v0, 26, sp);
    r.lui(a1, hi(final_effect));
    r.addiu(v0, v0, -128);
    r.sh(v0, 26, sp);
    r.addiu(a1, a1, lo(final_effect));
    r.li(a2, 1);
    r.sw(zero, 16, sp);
    r.addiu(a0, sp, 24);
    JAL(res_emit_effect, r.li(a3, 8));
  BLOCK(done, 2)
    JAL(a16_damage, r.move(a0, s0));
  BLOCK(0x8013F350, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
