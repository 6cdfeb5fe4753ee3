// area05's forward-body walker: an actor that rests at the start of a route leg, wakes when
// the player comes within actor_rec.range of its home point and walks the leg; at the leg's
// end it watches a ground point 1560 ahead of itself and, while the player stands within 0x400
// of that point, sprays timed two-point effects there (the plume pool at 0x801431B0, whose
// routine 0x8013FA20 its set-up registers through 0x8013F904) and keeps a contact sphere of
// radius 0x400 on it until the sphere reports contact; then it settles for 60 frames and
// watches again. A player that leaves the home range sends it back to the leg's start. One
// large collision body, walker_front_body (0x80143170, shared by every walker), is kept 600
// ahead of it and 530 below.
//
//   front      0x8013F844 (a0 = actor), leaf: the front body's x, z = pos + (75 work_vec >> 9),
//              y = pos y + 530. Scratch v0, v1.
//   link front 0x8013F8A4 (a0 = actor): the body's radius 600, height 800, class words 0 /
//              0xC000, placed, then res_link_body(4, body, actor). Frame 32: s0 (the body)
//              +16, s1 (the actor) +20, ra +24.
//   ahead      0x8013FA90 (a0 = actor, a1 = three s16), leaf: x, z = the low halves of pos +
//              (195 work_vec >> 9), y = pos y - 100, each cut to 16 bits.
//   spray      0x8013FAF4 (a0 = actor, a1 = 8-byte point): sound 0x5B on every fifth frame,
//              else on a 1-in-4 draw; every third frame while the action is open an effect to
//              the player; eight effects to random points up to 1024 away; while open, the
//              sphere, or on contact 6 flags bit 0 and a 30-frame timer. Frame 64: the
//              outgoing sphere words +16..+24, the work point +32, s0 (0x800B0000, the seed's
//              page) +40, s1 (the spray count) +44, s2 (the point) +48, s3 (the actor) +52,
//              ra +56.
//   switch     0x8013FD9C (a0 = actor, a1 = n), leaf: animation n from its first frame once
//              the current other animation stands on its last frame.
//   wake       0x8013FDF0 (a0 = actor): player within range of home: state 2, speed 0x280,
//              flags bit 16 cleared. Frame 24: s0 (the actor) +16, ra +20.
//   end action 0x8013FE4C (a0 = actor): model 0x52, state 6, animation 3. Frame 24 as wake.
//   action     0x8013FE94 (a0 = actor): the point ahead at sp+16; player near it: the spray
//              and model 0x52 on odd frames, 0x8A on even ones; else the end of the action.
//              Frame 32: the point +16, s0 (the actor) +24, ra +28.
//   face       0x8013FF1C (a0 = actor): the turn toward the player at actor_rec.turn_rate;
//              a turn still running is voided when the heading lies 683 or more from the
//              centre direction angle2 + angle_base (no wrap at 4096); player out of the home
//              range: state 7, animation 3 unless 0, turn rate 22, model 0x52. Frame 32: the
//              rate +16, s0 (the actor) +24, ra +28.
//   leg done   0x80140044 (a0 = actor), leaf: v0 1 when the actor is farther from the leg's
//              start P0 than its end P1 (route record at actor_rec.path: s16 P0 x +0, P0 z
//              +4, P1 x +8, P1 z +12), in 32-bit squares.
//   leg walk   0x801400B0 (a0 = actor): the leg ends (state 3, heading := angle2) when
//              res_pick_actor_target or the leg-end test says so; else velocity x, z =
//              work_vec (speed >> 3) >> 12 and res_move_actor. Frame 24: s0 +16, ra +20.
//   walk back  0x80140150 (a0 = actor): the 16-bit difference to P0 (y 0) at sp+16; arrived
//              when dx dx + 2 dz < 400: on P0, state 1, flag_8e 1, flags bit 6 cleared; else
//              res_set_actor_velocity(actor, vector, 0x14, 0x800) and res_move_actor. Frame
//              32: the vector +16, s0 +24, ra +28.
//   set-up     0x80140214 (a0 = actor): turn rate 22, res_param2 27, class words 0x400 /
//              0xC101, shadow and height 300, radius 270, speed 0, timer 0, flag_8e 1, flags
//              bits 16 and 9 set and 6 cleared; the placement calls when spawn_param is
//              non-zero; the plume pool's set-up; state 1, animation 0; the front body.
//              Frame 32: s0 (the actor) +16, s1 (1) +20, ra +24.
//   root       0x801402E8 (a0 = actor): the set-up while flags bit 3 is clear, then
//              res_actor_begin_frame, the front body and the case of the state through
//              walker_state_table (state 1..7; any other runs no case). Frame 32: the point
//              ahead +16, s0 (the actor) +24, ra +28.
#include "psx_routine.h"
#include "guest/area05/walker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area05/object_root.h"
#include "shared/anim_entry.h"
#include "shared/seed_advance.h"
#include "shared/state_dispatch.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vel_x = actor_rec::vel, vel_z = actor_rec::vel + 4;
constexpr int16_t dir_x = actor_rec::work_vec, dir_z = actor_rec::work_vec + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t seed_page = 0x800B0000;              // s0 of the spray; the seed lies below it
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - seed_page);
static_assert(hi(gv_rand_seed) == seed_page >> 16 && seed_off == -5904);

// route record
constexpr int16_t p0_x = 0, p0_z = 4, p1_x = 8, p1_z = 12;

// states
constexpr int16_t resting = 1, walking = 2, watching = 3, leading_in = 4, acting = 5, settling = 6,
                  returning = 7;
// animations
constexpr int16_t anim_lead_in = 2, anim_act = 1, anim_end = 3;

constexpr uint32_t setup_done = 8;
constexpr uint32_t action_closed = 1;                  // flags bit 0: the sphere reported contact
constexpr int16_t contact_hit = 6;
constexpr int16_t front_radius = 0x258, front_height = 0x320, front_rise = 0x212;
constexpr uint16_t front_class_b = 0xC000;
constexpr int16_t front_factor = 75;                   // 75 x 4096 >> 9 = 600
constexpr int16_t ahead_rise = 100;
constexpr int16_t near_point = 0x400;                  // the player near the point ahead
constexpr int16_t model_plain = 0x52, model_lit = 0x8A;
constexpr int16_t spray_sound = 0x5B;
constexpr int16_t spray_count = 8;
constexpr int16_t sphere_radius = 0x400, sphere_class_a = 0x401, sphere_class_b = 0x103;
constexpr int16_t close_frames = 30, settle_frames = 60;
constexpr int16_t facing_limit = 683;
constexpr int16_t back_turn_rate = 22;
constexpr int16_t walk_speed = 0x280;
constexpr int16_t lead_in_turn_rate = 5;
constexpr int16_t target_a = 0x50, target_c = -10;     // res_pick_actor_target's a1, a3
constexpr int16_t arrive_limit = 400;
constexpr int16_t back_limit = 0x14, back_mode = 0x800;
constexpr int16_t turn_rate = 0x16, res_param2 = 0x1B, class_a = 0x400;
constexpr uint16_t class_b = 0xC101;
constexpr int16_t shadow = 0x12C, height = 0x12C, radius = 0x10E;
}  // namespace

// 9 instructions: one draw from the seed below s0 (s0 = seed_page), its bits 8-15 less 128
// left in RD; T is scratch; FILL in the load's delay slot.
#define SPRAY_COMPONENT(RD, T, FILL)             \
    SEED_ADVANCE(RD, T, seed_off, s0, FILL);     \
    r.andi(RD, RD, 0xFFFF);                      \
    r.srl(RD, RD, 8);                            \
    r.addiu(RD, RD, -128)

// 9 instructions: the front body's coordinate at OUT := the position word at POS(a0) + (75 x
// the s16 at DIR(a0)) >> 9; leaves v0 = the body's page. Uses v0 and v1 only.
#define FRONT_COORD(POS, DIR, OUT)                       \
    r.lh(v0, DIR, a0);                                   \
    r.li(v1, front_factor);                              \
    r.mult(v0, v1);                                      \
    r.lw(v1, POS, a0);                                   \
    r.mflo(v0);                                          \
    r.sra(v0, v0, 9);                                    \
    r.addu(v1, v1, v0);                                  \
    r.lui(v0, hi(walker_front_body));                    \
    r.sw(v1, lo(walker_front_body + (OUT)), v0)

// 9 instructions: v0 := the low half of the position word at OFF(a0) + (195 x the s16 at
// DOFF(a0)) >> 9, the factor formed as 3c << 6 + 3c without a multiply; uses v1.
#define AHEAD_COORD(OFF, DOFF)                       \
    r.lh(v1, DOFF, a0);                              \
    r.nop();                                         \
    r.sll(v0, v1, 1);                                \
    r.addu(v0, v0, v1);                              \
    r.sll(v1, v0, 6);                                \
    r.addu(v1, v1, v0);                              \
    r.lhu(v0, OFF, a0);                              \
    r.sra(v1, v1, 9);                                \
    r.addu(v0, v0, v1)

// 4 instructions: res_test_player_near(home x, home z, actor_rec.range) for the walker in s0.
#define PLAYER_IN_HOME_RANGE()                       \
    r.lh(a0, home_x, s0);                            \
    r.lh(a1, home_z, s0);                            \
    r.lh(a2, actor_rec::range, s0);                  \
    JAL(res_test_player_near, r.nop())

// 4 instructions: animation anim_end (in v0) stored for the walker in s0, v0 := its first
// frame; the caller stores the frame.
#define ANIM_END_FIRST()                             \
    r.sb(v0, actor_rec::anim, s0);                   \
    r.lw(v0, actor_rec::anim_table, s0);             \
    r.nop();                                         \
    r.lhu(v0, anim_entry::size * anim_end + anim_entry::first, v0)

// ---- the front body ----

PSX_ROUTINE(8013F844)
  BLOCK(0x8013F844, 24)
    FRONT_COORD(pos_x, dir_x, body_rec::pos);
    r.lw(v1, pos_y, a0);
    r.nop();
    r.addiu(v1, v1, front_rise);                         // 530 below (y grows downward)
    r.sw(v1, lo(walker_front_body + body_rec::pos + 4), v0);
    FRONT_COORD(pos_z, dir_z, body_rec::pos + 8);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013F8A4, 8013F8E0, 8013F8F0)
  BLOCK(0x8013F8A4, 15)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.la(s0, walker_front_body);
    r.sw(ra, 24, sp);
    r.li(v0, front_class_b);
    r.sh(v0, body_rec::class_b, s0);
    r.li(v0, front_radius);
    r.sh(v0, body_rec::radius, s0);
    r.sh(zero, body_rec::class_a, s0);
    r.li(v0, front_height);
    JAL(walker_place_front, r.sh(v0, body_rec::height, s0));
  BLOCK(0x8013F8E0, 4)                                   // into collision list 4, the walker its owner
    r.li(a0, walker_front_list);
    r.move(a1, s0);
    JAL(res_link_body, r.move(a2, s1));
  BLOCK(0x8013F8F0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the point ahead ----

PSX_ROUTINE(8013FA90)
  BLOCK(0x8013FA90, 25)
    AHEAD_COORD(pos_x, dir_x);
    r.sh(v0, 0, a1);
    r.lhu(v0, pos_y, a0);
    r.nop();
    r.addiu(v0, v0, -ahead_rise);                        // 100 above
    r.sh(v0, 2, a1);
    AHEAD_COORD(pos_z, dir_z);
    JR(ra, r.sh(v0, 4, a1));
PSX_END

// ---- the spray and the contact sphere ----

PSX_ROUTINE(8013FAF4, 8013FB74, 8013FBE0, 8013FC60, 8013FD08, 8013FD2C, 8013FD4C, 8013FD7C)
  BLOCK(0x8013FAF4, 20)
    r.addiu(sp, sp, -64);
    r.sw(s3, 52, sp);
    r.move(s3, a0);
    r.sw(s2, 48, sp);
    r.move(s2, a1);
    r.sw(ra, 56, sp);
    r.sw(s1, 44, sp);
    r.sw(s0, 40, sp);
    r.lui(v1, hi(frame_count));
    r.lw(v1, lo(frame_count), v1);
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    r.multu(v1, v0);
    r.lui(s0, seed_page >> 16);
    r.mfhi(a0);
    r.srl(v0, a0, 2);                                    // frame / 5
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    BEQ(v1, a0, 0x8013FB68, r.nop());                    // every fifth frame: the sound at once
  BLOCK(0x8013FB44, 9)                                   // else a 1-in-4 draw
    SEED_ADVANCE(v0, v1, seed_off, s0, r.nop());
    r.andi(v0, v0, 0x300);
    BNE(v0, zero, 0x8013FB74, r.nop());
  BLOCK(0x8013FB68, 3)
    r.move(a0, s3);
    JAL(res_play_actor_sound, r.li(a1, spray_sound));
  BLOCK(0x8013FB74, 5)                                   // every third frame while open: to the player
    r.lw(v0, actor_rec::flags, s3);
    r.li(s1, spray_count);
    r.andi(v0, v0, action_closed);
    BNE(v0, zero, 0x8013FBE4, r.lui(v0, 0xAAAA));
  BLOCK(0x8013FB88, 10)
    r.lui(v1, hi(frame_count));
    r.lw(v1, lo(frame_count), v1);
    r.ori(v0, v0, 0xAAAB);
    r.multu(v1, v0);
    r.mfhi(a0);
    r.srl(v0, a0, 1);                                    // frame / 3
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    BNE(v1, a0, 0x8013FBE4, r.nop());
  BLOCK(0x8013FBB0, 12)
    r.lui(v1, hi(player_x));
    r.lhu(v0, lo(player_x), v1);
    r.nop();
    r.sh(v0, 32, sp);
    r.lhu(v0, lo(player_y), v1);
    r.nop();
    r.sh(v0, 34, sp);
    r.lhu(v0, lo(player_z), v1);
    r.move(a0, s2);
    r.sh(v0, 36, sp);
    JAL(two_point_effect_start, r.addiu(a1, sp, 32));
  BLOCK(0x8013FBE0, 1)
    r.li(s1, spray_count);
  BLOCK(0x8013FBE4, 31)                                  // a spray pass: a random direction
    SPRAY_COMPONENT(v0, v1, r.nop());
    SPRAY_COMPONENT(a0, v1, r.sh(v0, 32, sp));
    SPRAY_COMPONENT(v0, v1, r.sh(a0, 34, sp));
    r.sh(v0, 36, sp);
    r.addiu(a0, sp, 32);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013FC60, 42)                                  // a length 0..1024, the end point
    r.lhu(v0, seed_off, s0);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(a0, v0, 1);
    r.andi(v0, a0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 10);                                   // n = high byte x 1024
    r.lui(v1, 0x8080);
    r.ori(v1, v1, 0x8081);
    r.mult(v0, v1);
    r.sra(a1, v0, 31);
    r.mfhi(a2);
    r.addu(a2, a2, v0);
    r.sra(a2, a2, 7);
    r.subu(a2, a2, a1);                                  // L = n / 255
    r.lh(v0, 32, sp);
    r.lh(v1, 34, sp);
    r.mult(v0, a2);
    r.lh(a1, 36, sp);
    r.mflo(v0);
    r.mult(v1, a2);
    r.mflo(v1);
    r.mult(a1, a2);
    r.sh(a0, seed_off, s0);                              // the fourth draw stored
    r.lhu(a0, 0, s2);
    r.sra(v0, v0, 12);
    r.addu(a0, a0, v0);
    r.sh(a0, 32, sp);
    r.lhu(a0, 2, s2);
    r.sra(v1, v1, 12);
    r.addu(a0, a0, v1);
    r.sh(a0, 34, sp);
    r.mflo(a1);
    r.lhu(a0, 4, s2);
    r.sra(a1, a1, 12);
    r.addu(a0, a0, a1);
    r.sh(a0, 36, sp);
    r.addiu(s1, s1, -1);
    r.move(a0, s2);
    JAL(two_point_effect_start, r.addiu(a1, sp, 32));
  BLOCK(0x8013FD08, 2)
    BGTZ(s1, 0x8013FBE4, r.nop());
  BLOCK(0x8013FD10, 5)                                   // the sphere while the action is open
    r.lw(v0, actor_rec::flags, s3);
    r.nop();
    r.andi(v0, v0, action_closed);
    BNE(v0, zero, 0x8013FD80, r.move(a1, zero));
  BLOCK(0x8013FD24, 2)
    JAL(res_actor_sphere_contact, r.move(a0, s3));
  BLOCK(0x8013FD2C, 3)
    r.li(v1, contact_hit);
    BNE(v0, v1, 0x8013FD54, r.move(a0, s3));
  BLOCK(0x8013FD38, 5)                                   // contact: the action closes
    r.lw(v0, actor_rec::flags, s3);
    r.li(a1, close_frames);
    r.ori(v0, v0, action_closed);
    JAL(res_run_actor_timer, r.sw(v0, actor_rec::flags, s3));
  BLOCK(0x8013FD4C, 2)
    J(0x8013FD80, r.nop());
  BLOCK(0x8013FD54, 10)                                  // a new sphere on the point
    r.lh(a2, 0, s2);
    r.lh(a3, 2, s2);
    r.lh(v0, 4, s2);
    r.li(v1, sphere_class_a);
    r.sw(v0, 16, sp);
    r.li(v0, sphere_class_b);
    r.sw(v1, 20, sp);
    r.sw(v0, 24, sp);
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(0x8013FD7C, 1)
    r.sw(v0, actor_rec::sphere, s3);
  BLOCK(0x8013FD80, 7)
    r.lw(ra, 56, sp);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- the animation switch ----

PSX_ROUTINE(8013FD9C)
  BLOCK(0x8013FD9C, 4)
    r.lbu(v0, actor_rec::anim, a0);
    r.nop();
    BEQ(a1, v0, 0x8013FDE8, r.sll(v0, v0, 2));           // already that animation
  BLOCK(0x8013FDAC, 8)
    r.lw(v1, actor_rec::anim_table, a0);
    r.nop();
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, a0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    BNE(v1, v0, 0x8013FDE8, r.andi(v0, a1, 0xFF));       // not yet on the last frame
  BLOCK(0x8013FDCC, 7)
    r.sb(a1, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, a0);
  BLOCK(0x8013FDE8, 2)
    JR(ra, r.nop());
PSX_END

// ---- the wake test ----

PSX_ROUTINE(8013FDF0, 8013FE14)
  BLOCK(0x8013FDF0, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    PLAYER_IN_HOME_RANGE();
  BLOCK(0x8013FE14, 2)
    BEQ(v0, zero, 0x8013FE3C, r.li(v1, walking));
  BLOCK(0x8013FE1C, 8)                                   // the player in range: walk
    r.sb(v1, actor_rec::state, s0);
    r.li(v0, walk_speed);
    r.sh(v0, actor_rec::speed, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 0xFFFE);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);                                  // bit 16 cleared
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x8013FE3C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the end of the action ----

PSX_ROUTINE(8013FE4C, 8013FE64)
  BLOCK(0x8013FE4C, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    JAL(res_set_object_model, r.li(a1, model_plain));
  BLOCK(0x8013FE64, 12)
    r.li(v0, settling);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_end);
    ANIM_END_FIRST();
    r.lw(ra, 20, sp);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the action ----

PSX_ROUTINE(8013FE94, 8013FEAC, 8013FEBC, 8013FECC, 8013FEEC, 8013FEFC, 8013FF0C)
  BLOCK(0x8013FE94, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    JAL(walker_point_ahead, r.addiu(a1, sp, 16));
  BLOCK(0x8013FEAC, 4)
    r.lh(a0, 16, sp);
    r.lh(a1, 20, sp);
    JAL(res_test_player_near, r.li(a2, near_point));
  BLOCK(0x8013FEBC, 2)
    BEQ(v0, zero, 0x8013FF04, r.move(a0, s0));           // the player left the point
  BLOCK(0x8013FEC4, 2)
    JAL(walker_spray, r.addiu(a1, sp, 16));
  BLOCK(0x8013FECC, 6)                                   // the model by the frame's parity
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013FEF4, r.move(a0, s0));
  BLOCK(0x8013FEE4, 2)
    JAL(res_set_object_model, r.li(a1, model_plain));
  BLOCK(0x8013FEEC, 2)
    J(0x8013FF0C, r.nop());
  BLOCK(0x8013FEF4, 2)
    JAL(res_set_object_model, r.li(a1, model_lit));
  BLOCK(0x8013FEFC, 2)
    J(0x8013FF0C, r.nop());
  BLOCK(0x8013FF04, 2)
    JAL(walker_end_action, r.nop());
  BLOCK(0x8013FF0C, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- facing and the home range ----

PSX_ROUTINE(8013FF1C, 8013FF6C, 8013FFF0, 80140034)
  BLOCK(0x8013FF1C, 20)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a1, pos_x, s0);
    r.lhu(a2, pos_z, s0);
    r.lhu(v0, lo(player_z), v0);
    r.subu(a1, v1, a1);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                   // dx, s16
    r.subu(a2, v0, a2);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);                                   // dz, s16
    r.lh(v0, actor_rec::turn_rate, s0);
    r.move(a3, zero);
    r.sw(v0, 16, sp);
    JAL(res_turn_actor_toward, r.move(a0, s0));
  BLOCK(0x8013FF6C, 4)                                   // a turn still running: the facing check
    r.lh(v0, actor_rec::move_result, s0);
    r.nop();
    BEQ(v0, zero, 0x8013FFDC, r.nop());
  BLOCK(0x8013FF7C, 8)
    r.lh(v0, actor_rec::angle2, s0);
    r.lh(v1, actor_rec::angle_base, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.addiu(v1, v0, 4096);                               // a
    r.move(v0, v1);
    BGEZ(v1, 0x8013FFA0, r.nop());
  BLOCK(0x8013FF9C, 1)
    r.addiu(v0, v1, 4095);
  BLOCK(0x8013FFA0, 9)                                   // centre = a less a / 4096 x 4096
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(v1, v1, v0);
    r.lh(v0, actor_rec::heading, s0);
    r.nop();
    r.subu(a0, v0, v1);                                  // d = heading - centre, no wrap
    r.slti(a1, a0, facing_limit);
    BEQ(a1, zero, 0x8013FFD8, r.nop());
  BLOCK(0x8013FFC4, 2)
    BGEZ(a0, 0x8013FFDC, r.subu(v0, v1, v0));
  BLOCK(0x8013FFCC, 3)
    r.slti(v0, v0, facing_limit);
    BNE(v0, zero, 0x8013FFDC, r.nop());
  BLOCK(0x8013FFD8, 1)                                   // facing away: the turn's report voided
    r.sh(zero, actor_rec::move_result, s0);
  BLOCK(0x8013FFDC, 5)
    PLAYER_IN_HOME_RANGE();
  BLOCK(0x8013FFF0, 2)
    BNE(v0, zero, 0x80140034, r.li(v0, returning));
  BLOCK(0x8013FFF8, 4)                                   // out of the home range: back to the start
    r.lbu(v1, actor_rec::anim, s0);
    r.sb(v0, actor_rec::state, s0);
    BEQ(v1, zero, 0x80140020, r.li(v0, anim_end));       // animation 0 stays
  BLOCK(0x80140008, 6)
    ANIM_END_FIRST();
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x80140020, 5)
    r.li(v0, back_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.move(a0, s0);
    JAL(res_set_object_model, r.li(a1, model_plain));
  BLOCK(0x80140034, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the leg ----

PSX_ROUTINE(80140044)
  BLOCK(0x80140044, 27)
    r.lw(v0, actor_rec::path, a0);
    r.lw(a1, pos_x, a0);
    r.lh(v1, p0_x, v0);
    r.lw(t0, pos_z, a0);
    r.subu(a1, v1, a1);                                  // dx
    r.mult(a1, a1);
    r.lh(a2, p0_z, v0);
    r.lh(a3, p1_x, v0);
    r.lh(v0, p1_z, v0);
    r.subu(t0, a2, t0);                                  // dz
    r.mflo(a1);
    r.subu(v1, v1, a3);                                  // ex
    r.subu(a2, a2, v0);                                  // ez
    r.mult(t0, t0);
    r.mflo(t0);
    r.addu(a1, a1, t0);                                  // the walker's square from P0
    r.nop();
    r.mult(v1, v1);
    r.mflo(v1);
    r.nop();
    r.nop();
    r.mult(a2, a2);
    r.mflo(a2);
    r.addu(v1, v1, a2);                                  // the leg's square
    r.slt(v0, v1, a1);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(801400B0, 801400D0, 801400E0, 80140140)
  BLOCK(0x801400B0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a1, target_a);
    r.move(a2, zero);
    JAL(res_pick_actor_target, r.li(a3, target_c));
  BLOCK(0x801400D0, 2)
    BNE(v0, zero, 0x801400E8, r.nop());
  BLOCK(0x801400D8, 2)
    JAL(walker_leg_done, r.move(a0, s0));
  BLOCK(0x801400E0, 2)
    BEQ(v0, zero, 0x80140100, r.nop());
  BLOCK(0x801400E8, 6)                                   // the leg's end: watch along angle2
    r.lh(v0, actor_rec::angle2, s0);
    r.li(v1, watching);
    r.sb(v1, actor_rec::state, s0);
    r.sh(v0, actor_rec::heading, s0);
    J(0x80140140, r.nop());
  BLOCK(0x80140100, 16)                                  // a step along the direction vector
    r.lh(v0, actor_rec::speed, s0);
    r.lh(v1, dir_x, s0);
    r.sra(v0, v0, 3);
    r.mult(v1, v0);
    r.lh(v0, actor_rec::speed, s0);
    r.lh(a0, dir_z, s0);
    r.sra(v0, v0, 3);
    r.mflo(v1);
    r.sra(v1, v1, 12);
    r.sh(v1, vel_x, s0);
    r.mult(a0, v0);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, vel_z, s0);
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140140, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80140150, 801401FC, 80140204)
  BLOCK(0x80140150, 25)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(a1, actor_rec::path, s0);
    r.lhu(v1, pos_x, s0);
    r.lhu(v0, p0_x, a1);
    r.sh(zero, 18, sp);
    r.subu(v0, v0, v1);                                  // dx
    r.sh(v0, 16, sp);
    r.lhu(v1, pos_z, s0);
    r.lhu(a0, p0_z, a1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.mult(v0, v0);
    r.subu(a0, a0, v1);                                  // dz
    r.sh(a0, 20, sp);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(a0, a0, 1);                                    // z doubled, not squared
    r.mflo(v0);
    r.addu(v0, v0, a0);
    r.slti(v0, v0, arrive_limit);
    BEQ(v0, zero, 0x801401E4, r.li(v0, 1));
  BLOCK(0x801401B4, 12)                                  // arrived: on P0, at rest
    r.sb(v0, actor_rec::flag_8e, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -65);
    r.and_(v0, v0, v1);                                  // bit 6 cleared
    r.sw(v0, actor_rec::flags, s0);
    r.lh(v0, p0_x, a1);
    r.li(v1, resting);
    r.sw(v0, pos_x, s0);
    r.lh(v0, p0_z, a1);
    r.sb(v1, actor_rec::state, s0);
    J(0x80140204, r.sw(v0, pos_z, s0));
  BLOCK(0x801401E4, 6)
    r.move(a0, s0);
    r.addiu(a1, sp, 16);
    r.li(a2, back_limit);
    r.li(a3, back_mode);
    JAL(res_set_actor_velocity, r.nop());
  BLOCK(0x801401FC, 2)
    JAL(res_move_actor, r.move(a0, s0));
  BLOCK(0x80140204, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the set-up ----

PSX_ROUTINE(80140214, 801402A4, 801402B0, 801402B8, 801402D4)
  BLOCK(0x80140214, 33)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, res_param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s0);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, radius);
    r.sh(v0, actor_rec::radius, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(a0, actor_rec::spawn_param, s0);
    r.li(s1, resting);
    r.sh(zero, actor_rec::speed, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.sb(s1, actor_rec::flag_8e, s0);
    r.lui(v1, 1);
    r.or_(v0, v0, v1);                                   // bit 16 set
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, 0x200);                                // bit 9 set
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, -65);
    r.and_(v0, v0, v1);                                  // bit 6 cleared
    BEQ(a0, zero, 0x801402B0, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x80140298, 3)                                   // placed by a spawn parameter
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x801402A4, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x801402B0, 2)                                   // the plume pool freed and registered
    JAL(two_point_effect_setup, r.nop());
  BLOCK(0x801402B8, 7)
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(s1, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    JAL(walker_link_front, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801402D4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the update routine ----

// 7 instructions in three blocks from AT, in a case of the update routine (the actor in s0): the
// facing step, then the timer stepped; while it still runs the case ends.
#define FACE_THEN_TIMER(AT)                      \
  BLOCK(AT, 2)                                   \
    JAL(walker_face, r.move(a0, s0));            \
  BLOCK((AT) + 8, 3)                             \
    r.move(a0, s0);                              \
    JAL(res_run_actor_timer, r.li(a1, -1));      \
  BLOCK((AT) + 0x14, 2)                          \
    BNE(v0, zero, 0x801404F4, r.nop())

PSX_ROUTINE(801402E8, 80140318, 80140334, 8014033C, 80140370, 80140378, 80140380, 80140388, 80140394,
            801403A8, 801403B8, 801403F4, 801403FC, 80140440, 80140448, 80140450, 8014045C, 80140480,
            80140488, 801404D0, 801404D8, 801404E4, 801404EC, 801404F4)
  BLOCK(0x801402E8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x80140328, r.nop());
  BLOCK(0x8014030C, 3)
    r.move(a0, s0);
    JAL(walker_setup, r.nop());
  BLOCK(0x80140318, 4)
    AREA05_SET_UP_DONE();
  BLOCK(0x80140328, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x80140334, 2)
    JAL(walker_place_front, r.move(a0, s0));
  STATE_TABLE_DISPATCH(0x8014033C, walker_state_count, walker_state_table, 0x801404F4, walker_rest_block,
                       walker_leg_block, walker_scan_block, walker_lead_in_block, walker_action_block,
                       walker_settle_block, walker_return_block);
  BLOCK(0x80140370, 2)                                   // walking the leg
    JAL(walker_leg_walk, r.move(a0, s0));
  BLOCK(0x80140378, 2)
    J(0x801404F4, r.nop());
  FACE_THEN_TIMER(0x80140380);                           // watching the point ahead
  BLOCK(0x8014039C, 3)
    r.move(a0, s0);
    JAL(walker_point_ahead, r.addiu(a1, sp, 16));
  BLOCK(0x801403A8, 4)
    r.lh(a0, 16, sp);
    r.lh(a1, 20, sp);
    JAL(res_test_player_near, r.li(a2, near_point));
  BLOCK(0x801403B8, 2)
    BEQ(v0, zero, 0x801404F4, r.li(v0, leading_in));
  BLOCK(0x801403C0, 13)                                  // the player at the point: the lead-in
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_lead_in);
    r.sb(v0, actor_rec::anim, s0);
    r.li(v0, lead_in_turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, -2);
    r.and_(v0, v0, v1);                                  // the action open again
    r.lw(v1, actor_rec::anim_table, s0);
    r.sw(v0, actor_rec::flags, s0);
    r.lhu(v0, anim_entry::size * anim_lead_in + anim_entry::first, v1);
    J(0x801404F4, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801403F4, 2)                                   // the lead-in animation
    JAL(walker_face, r.move(a0, s0));
  BLOCK(0x801403FC, 10)
    ANIM_BELOW_LAST(0x801404F4, r.li(v0, acting));
  BLOCK(0x80140424, 7)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_act);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, anim_entry::size * anim_act + anim_entry::first, v1);
    J(0x801404F4, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x80140440, 2)                                   // the action
    JAL(walker_action, r.move(a0, s0));
  FACE_THEN_TIMER(0x80140448);
  BLOCK(0x80140464, 5)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, action_closed);
    BEQ(v0, zero, 0x801404F4, r.nop());
  BLOCK(0x80140478, 2)
    JAL(walker_end_action, r.move(a0, s0));
  BLOCK(0x80140480, 2)
    J(0x801404F4, r.nop());
  BLOCK(0x80140488, 10)                                  // settling after the action
    ANIM_BELOW_LAST(0x801404F4, r.li(v0, watching));
  BLOCK(0x801404B0, 8)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.move(a0, s0);
    r.li(a1, settle_frames);
    JAL(res_run_actor_timer, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x801404D0, 2)
    J(0x801404F4, r.nop());
  BLOCK(0x801404D8, 3)                                   // back to the leg's start
    r.move(a0, s0);
    JAL(walker_switch_anim, r.move(a1, zero));
  BLOCK(0x801404E4, 2)
    JAL(walker_walk_back, r.move(a0, s0));
  BLOCK(0x801404EC, 2)                                   // resting: the wake test
    JAL(walker_wake, r.move(a0, s0));
  BLOCK(0x801404F4, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
