// The swooping flyer (update routine 0x8013E6BC, a0 = actor): it hovers at its home point
// with a looping sound (0x70BA) and swoops at the player when the player is below it within
// 2048 units of height, not below the floor under it and in view within 1024 units; for a
// random 40 to 59 frames it closes in on 256 units above the player (at most 50 a frame),
// weaving by 30 sin(heading) while its heading turns by 170 a frame, and it is removed (the
// removal 0x8013E620) as soon as its contact sphere of radius 50 touches something. Below
// its floor or at the end of the swoop it flies home (turning at its turn rate, speed 18,
// closing in on home height at most 20 a frame) and hovers again once within its arrival
// radius and 20 units of home height, its heading then a quarter turn from the direction
// home -> actor. Every frame but the removal's ends with the release check 0x8013E670.
//
// Frame 48 bytes: s0 (the actor) at sp+32, s1 at +36, s2 at +40, ra at +44; sp+16..+24
// carry the fifth to seventh arguments. s2 = 2 from the state dispatch on; s1 = gv_player in
// the hover's tests, the clamped vertical step across res_sin in the swoop and the return.
#include "psx_routine.h"
#include "guest/area04/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area04/swoop_steps.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr int16_t shadow = 50;
constexpr int16_t hover_turn_rate = 125;
constexpr int16_t swoop_turn_rate = 113;
constexpr uint16_t flyer_class = 0x8103;
constexpr int16_t param2 = 4;
constexpr int16_t flyer_height = 100;
constexpr int16_t loop_sound = 0x70BA;
constexpr int16_t loop_range = 0x600;
constexpr int16_t flight = 50;
constexpr int16_t reach = 2048;                      // the player at most this far below home
constexpr int16_t view_angle = 360;
constexpr int16_t view_cos = -4096;
constexpr int16_t view_range = 1024;
constexpr int16_t timer_base = 40;
constexpr int16_t rate = 18;
constexpr int16_t weave_turn = 170;
constexpr int16_t swoop_above = 256;
constexpr int16_t swoop_step = 50;
constexpr int16_t home_step = 20;
constexpr int16_t sphere_radius = 50;
constexpr int16_t contact_hit = 6;
constexpr int16_t arrival_height = 20;
constexpr int16_t quarter_turn = 5120;               // 4096 + 1024
constexpr int16_t player_y = actor_rec::pos + 4;    // the player's pos y, off gv_player
static_assert(gv_player + player_y == 0x800EC208);
constexpr uint32_t tail = 0x8013EB4C;                // the release check, then the epilogue
}  // namespace

// heading := (heading + 170) remainder 4096, through v0 and v1; from AT (5 + 1 + 4
// instructions, the last block running on with COUNT instructions in all).
#define WEAVE_TURN(AT, COUNT)                                  \
    r.lh(v0, actor_rec::heading, s0);                          \
    r.nop();                                                   \
    r.addiu(v0, v0, weave_turn);                               \
    BGEZ(v0, AT + 0x18, r.move(v1, v0));                       \
  BLOCK(AT + 0x14, 1)                                          \
    r.addiu(v1, v0, 4095);                                     \
  BLOCK(AT + 0x18, COUNT)                                      \
    r.sra(v1, v1, 12);                                         \
    r.sll(v1, v1, 12);                                         \
    r.subu(v0, v0, v1);                                        \
    r.sh(v0, actor_rec::heading, s0)

// vel y := s1 + (30 * sine) >> 12 (the sine in v0), then res_move_actor. 8 instructions.
#define WEAVE_MOVE()                                           \
    r.sll(v1, v0, 4);                                          \
    r.subu(v1, v1, v0);                                        \
    r.sll(v1, v1, 1);                                          \
    r.sra(v1, v1, 12);                                         \
    r.addu(v1, s1, v1);                                        \
    r.sh(v1, actor_rec::vel + 2, s0);                          \
    JAL(res_move_actor, r.move(a0, s0))

PSX_ROUTINE(8013E6BC, 8013E740, 8013E750, 8013E778, 8013E7BC, 8013E7C8, 8013E804, 8013E82C,
            8013E874, 8013E888, 8013E8FC, 8013E91C, 8013E928, 8013E93C, 8013E970, 8013E988,
            8013E9B0, 8013E9F8, 8013EA04, 8013EA70, 8013EA90, 8013EAB0, 8013EB0C, 8013EB54)
  BLOCK(0x8013E6BC, 11)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x8013E76C, r.nop());
  // ---- one-time set-up ----
  BLOCK(0x8013E6E8, 22)
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, hover_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 1);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, flyer_class);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, flyer_height);
    r.sh(v0, actor_rec::height, s0);
    r.sh(zero, actor_rec::heading, s0);
    r.sb(zero, actor_rec::res_param3, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(a0, loop_sound);
    r.li(a1, loop_range);
    JAL(res_start_loop_sound, r.addiu(a2, s0, actor_rec::pos));
  BLOCK(0x8013E740, 4)
    r.sb(v0, actor_rec::sound, s0);
    r.move(a0, s0);
    JAL(res_init_actor_flight, r.li(a1, flight));
  BLOCK(0x8013E750, 7)
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  // ---- every frame ----
  BLOCK(0x8013E76C, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x8013E778, 5)                                // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(s2, flyer_swoop);
    r.move(a0, s0);
    BEQ(v1, s2, 0x8013E87C, r.nop());
  BLOCK(0x8013E78C, 3)
    r.li(v0, flyer_hover);
    BEQ(v1, v0, 0x8013E7AC, r.nop());
  BLOCK(0x8013E798, 3)
    r.li(v0, flyer_return);
    BEQ(v1, v0, 0x8013E9C0, r.nop());
  BLOCK(0x8013E7A4, 2)
    J(tail, r.nop());
  // ---- state 1: hover ----
  BLOCK(0x8013E7AC, 4)
    r.move(a0, s0);
    r.li(a1, flight);
    JAL(res_update_actor_flight, r.nop());
  BLOCK(0x8013E7BC, 3)
    r.sh(zero, actor_rec::vel + 2, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x8013E7C8, 8)                                // the player lower than home, within reach
    r.lui(s1, hi(gv_player));
    r.addiu(s1, s1, lo(gv_player));
    r.lw(v1, player_y, s1);
    r.lh(v0, actor_rec::home + 2, s0);
    r.nop();
    r.slt(a0, v0, v1);
    BEQ(a0, zero, tail, r.subu(v1, v1, v0));
  BLOCK(0x8013E7E8, 3)
    r.slti(v1, v1, reach);
    BEQ(v1, zero, tail, r.move(a0, s0));
  BLOCK(0x8013E7F4, 4)
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013E804, 7)                                // the player not below the floor
    r.sll(v0, v0, 16);
    r.lw(v1, player_y, s1);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    r.move(a0, s0);
    BNE(v0, zero, tail, r.li(a1, view_angle));
  BLOCK(0x8013E820, 3)
    r.li(a2, view_cos);
    JAL(res_test_player_in_view, r.li(a3, view_range));
  BLOCK(0x8013E82C, 2)
    BEQ(v0, zero, tail, r.li(a2, swoop_turn_rate));
  BLOCK(0x8013E834, 16)                               // the swoop starts: 40..59 frames
    SWOOP_START(s2, timer_base);
  BLOCK(0x8013E874, 2)
    J(tail, r.nop());
  // ---- state 2: swoop ----
  BLOCK(0x8013E87C, 3)
    r.move(a0, s0);
    JAL(res_apply_actor_rate, r.li(a1, rate));
  BLOCK(0x8013E888, 5)
    WEAVE_TURN(0x8013E888, 14);
    r.lui(v1, hi(gv_player));                         // D: toward 256 above the player
    r.lw(v1, lo(gv_player) + player_y, v1);
    r.lw(a0, actor_rec::pos + 4, s0);
    r.nop();
    r.addiu(a0, a0, swoop_above);
    r.subu(v1, v1, a0);
    r.sra(s1, v1, 3);
    r.slti(v0, s1, swoop_step + 1);
    BNE(v0, zero, 0x8013E8DC, r.nop());
  BLOCK(0x8013E8D8, 1)
    r.li(s1, swoop_step);
  BLOCK(0x8013E8DC, 3)
    r.slti(v0, s1, -swoop_step);
    BEQ(v0, zero, 0x8013E8EC, r.nop());
  BLOCK(0x8013E8E8, 1)
    r.li(s1, -swoop_step);
  BLOCK(0x8013E8EC, 4)
    r.lh(a0, actor_rec::heading, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x8013E8FC, 8)
    WEAVE_MOVE();
  BLOCK(0x8013E91C, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013E928, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x8013E944, r.nop());
  BLOCK(0x8013E934, 2)                                // touched: removed, nothing more
    JAL(flyer_removal, r.move(a0, s0));
  BLOCK(0x8013E93C, 2)
    J(0x8013EB54, r.nop());
  BLOCK(0x8013E944, 11)                               // this frame's sphere at the moved position
    SWOOP_SPHERE(sphere_radius);
  BLOCK(0x8013E970, 6)
    r.sw(v0, actor_rec::sphere, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013E988, 6)
    r.sll(v0, v0, 16);
    r.lw(v1, actor_rec::pos + 4, s0);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013E9A8, r.move(a0, s0));
  BLOCK(0x8013E9A0, 2)                                // below the floor: home
    r.li(v0, flyer_return);
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x8013E9A8, 2)
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013E9B0, 2)
    BNE(v0, zero, tail, r.li(v0, flyer_return));
  BLOCK(0x8013E9B8, 2)                                // the swoop's time is up: home
    J(tail, r.sb(v0, actor_rec::state, s0));
  // ---- state 3: return home ----
  BLOCK(0x8013E9C0, 14)
    r.lhu(v0, actor_rec::home, s0);
    r.lhu(v1, actor_rec::pos, s0);
    r.lhu(a2, actor_rec::home + 4, s0);
    r.lhu(a3, actor_rec::pos + 8, s0);
    r.lh(t0, actor_rec::turn_rate, s0);
    r.subu(a1, v0, v1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.subu(a2, a2, a3);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.sw(t0, 16, sp);
    JAL(res_turn_actor_toward, r.move(a3, zero));
  BLOCK(0x8013E9F8, 3)
    r.move(a0, s0);
    JAL(res_set_actor_speed, r.li(a1, rate));
  BLOCK(0x8013EA04, 5)
    WEAVE_TURN(0x8013EA04, 12);
    r.lh(v1, actor_rec::home + 2, s0);                // D: toward home height
    r.lw(a0, actor_rec::pos + 4, s0);
    r.nop();
    r.subu(v1, v1, a0);
    r.sra(s1, v1, 2);
    r.slti(v0, s1, home_step + 1);
    BNE(v0, zero, 0x8013EA50, r.nop());
  BLOCK(0x8013EA4C, 1)
    r.li(s1, home_step);
  BLOCK(0x8013EA50, 3)
    r.slti(v0, s1, -home_step);
    BEQ(v0, zero, 0x8013EA60, r.nop());
  BLOCK(0x8013EA5C, 1)
    r.li(s1, -home_step);
  BLOCK(0x8013EA60, 4)
    r.lh(a0, actor_rec::heading, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x8013EA70, 8)
    WEAVE_MOVE();
  BLOCK(0x8013EA90, 8)
    SWOOP_HOME_TEST();
  BLOCK(0x8013EAB0, 2)
    BEQ(v0, zero, tail, r.nop());
  // within 20 of home height: arrived, hovering again a quarter turn from home -> actor
  SWOOP_ARRIVAL(0x8013EAB8, tail, arrival_height, quarter_turn, flyer_hover, hover_turn_rate);
  // ---- every frame but the removal's ----
  BLOCK(0x8013EB4C, 2)
    JAL(flyer_release, r.move(a0, s0));
  BLOCK(0x8013EB54, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
