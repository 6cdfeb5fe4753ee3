// The ramped mover: an actor kind whose whole behaviour is its update routine and the
// contact reaction that routine calls at the end of every frame.
//
// Update (0x80140E94, a0 = the actor): while flags bit 3 is clear the kind's set-up runs
// (turn rate 91, shadow and radius 220, height 430, res_param2 13, hit_timer 30, anim2 1,
// res_param3 1, class words 0 / 0x8101, res_param1 10, animation 0 from its first frame,
// flags bit 12 cleared, then bit 3 set); then res_actor_begin_frame(actor, radius). In
// state 1 the actor moves at the speed res_ramp_actor_speed ramps toward 18 by 2:
// res_actor_prepare_move(actor, speed, 0, 0), then res_move_actor unless
// actor_rec.move_result is non-zero. Every other state only reacts to contacts. The kind
// never writes actor_rec.state. Frame 24 bytes: s0 (the actor) at sp+16, ra at sp+20.
//
// Contact reaction (0x80140DAC, a0 = the actor): a link of kind 0xB names a body
// (res_find_body of the link's low 12 bits, trusted to exist). A body whose first class
// word has the high byte 0x08 sends the actor to animation anim2 (anim_prev := anim) and
// through res_return_actor_idle and res_reset_actor_action; any other body draws sound 0x67
// and res_spawn_actor_burst_b(actor, body x - x, y - body y, body z - z), each difference
// of the low halves taken as s16. The link stays, so the reaction repeats while it does.
// Frame 32 bytes: s0 (the actor) at sp+16, s1 (the body) at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/rest_anim.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t body_x = body_rec::pos, body_y = body_rec::pos + 4, body_z = body_rec::pos + 8;

constexpr uint32_t contact = 0x80140DAC;
constexpr uint32_t contact_call = 0x80140F88;
constexpr uint32_t reaction_exit = 0x80140E80;

constexpr int16_t moving = 1;
constexpr int16_t goal_speed = 18, speed_step = 2;
constexpr int16_t link_kind = 0xB;
constexpr int16_t resting_class = 0x800;       // high byte of the body's first class word
constexpr int16_t contact_sound = 0x67;
constexpr int16_t keep_bit12 = -0x1001;        // 0xFFFFEFFF
constexpr int16_t setup_done = 8;              // flags bit 3
}  // namespace

// The body holds "blocks 0x80140DE0 to 0x80140E80".
PSX_BODY_ACCEPTS(80140DAC, 80140DE0, 80140DF8, 80140E24, 80140E2C, 80140E34, 80140E3C, 80140E80)
PSX_ROUTINE(80140DAC, 80140DE0, 80140E24, 80140E2C, 80140E3C, 80140E80)
  BLOCK(0x80140DAC, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, link_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, reaction_exit, r.nop());             // no body of kind 0xB in contact
  BLOCK(0x80140DD4, 3)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x80140DE0, 6)
    r.move(s1, v0);                                   // the body, used as handed out
    r.lh(v0, body_rec::class_a, v0);
    r.li(v1, resting_class);
    r.andi(v0, v0, 0xFF00);
    BNE(v0, v1, 0x80140E34, r.move(a0, s0));
  BLOCK(0x80140DF8, 11)                               // back to anim2 and to rest
    REST_ANIM_START();
    r.sh(v0, actor_rec::anim_frame, s0);
    JAL(res_return_actor_idle, r.move(a0, s0));
  BLOCK(0x80140E24, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x80140E2C, 2)
    J(reaction_exit, r.nop());
  BLOCK(0x80140E34, 2)                                // any other body: sound and a burst
    JAL(res_play_actor_sound, r.li(a1, contact_sound));
  BLOCK(0x80140E3C, 17)
    r.lhu(v0, body_x, s1);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, pos_y, s0);
    r.lhu(a0, body_y, s1);
    r.subu(a1, v0, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, a0);                               // y the other way round
    r.lhu(v0, body_z, s1);
    r.lhu(v1, pos_z, s0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.subu(a3, v0, v1);
    r.sll(a3, a3, 16);
    r.move(a0, s0);
    JAL(res_spawn_actor_burst_b, r.sra(a3, a3, 16));
  BLOCK(0x80140E80, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The body holds "blocks 0x80140F38 to 0x80140F90, the ones reachable from the extra
// entries".
PSX_BODY_ACCEPTS(80140E94, 80140F38, 80140F48, 80140F58, 80140F70, 80140F80, 80140F88, 80140F90)
PSX_ROUTINE(80140E94, 80140F38, 80140F58, 80140F70, 80140F88, 80140F90)
  BLOCK(0x80140E94, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v1, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v1, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x80140F2C, r.nop());              // set up already
  BLOCK(0x80140EBC, 28)                               // the kind's set-up (flags in v1)
    r.li(v0, 0x5B);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 220);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 430);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 13);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, 30);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim2, s0);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, 0x8101);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 10);
    r.sb(v0, actor_rec::res_param1, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.li(v0, keep_bit12);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.ori(v1, v1, setup_done);
    r.lhu(v0, anim_entry::first, v0);
    r.sw(v1, actor_rec::flags, s0);
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x80140F2C, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x80140F38, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, moving);
    BNE(v1, v0, contact_call, r.move(a3, zero));     // only state 1 moves
  BLOCK(0x80140F48, 4)
    r.move(a0, s0);
    r.li(a1, goal_speed);
    JAL(res_ramp_actor_speed, r.li(a2, speed_step));
  BLOCK(0x80140F58, 6)
    r.move(a0, s0);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.move(a3, zero));
  BLOCK(0x80140F70, 4)
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BNE(v0, zero, contact_call, r.nop());            // no move this frame
  BLOCK(0x80140F80, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140F88, 2)
    JAL(contact, r.move(a0, s0));
  BLOCK(0x80140F90, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
