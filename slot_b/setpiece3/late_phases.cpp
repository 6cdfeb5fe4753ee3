// The late phases of setpiece3 (guest 0x80140FFC .. 0x80141C4F): the whole frame of the central
// object in its second form, phases 20 to 26, called by the phase machine with no arguments.
//
// Frame entry: gv_sp3_fx_point := the object's position raised by 128 (low halves); the
// horizontal vector to the player is scaled to 4096 at sp+16 and its length (the square root
// of res_normalize_vector's squared length) kept in s7. Smoke (effect group 0xD0 on frame
// counts = 0 mod 4, 0xD1 on = 2 mod 4) while the object reels (phases 22-24) or lies dead
// before the closing sequence. A dead object only plays its death (action 5, then 6 looping),
// is posed and shadowed while gv_sp3_ctl.show_dead holds, and the call returns. Otherwise the
// phase picks its case from gv_sp3_phase_table (phases 20-25; any other phase goes to the
// tail):
//   20 the bounce: velocity added, gravity 6, lands on y -2560 (phase 21, timer 120);
//   21 roaming: knock-back, a new waypoint now and then, flee the near player or head for the
//      waypoint, speed clamped to 80 and damped, kept within 1536 of (-256, -256), the shield
//      shown as puffs, area effect and effect group, the body sized to it;
//   22-24 the reel: when the action has shown its last frame, the next phase and action
//      (2, 3, 4, held); 25 back to roaming with action 0 and the shield raised again.
// The tail (0x8014178C): the timer counts down in phase 21 only, and running out with no
// shield up raises the shield; with the timer out and the player within 1536 a shot starts
// (16 effect groups 0xCD and effects 0x2E, the next try 20 frames on) or, all four shots busy,
// the launch cue is set and the timer waits 300 frames; either way it costs a shield point,
// and the last one breaks the shield (the next raise 16 x hits + 150 frames on); the facing
// turns by 113 toward the velocity unless within about 10 degrees of it; the guard counts
// down; a contact of link kind 0xB with the guard down drains the shield (-2, guard 24,
// shards, a push away from the player of dir / 32) or without shield costs a hit point (reel
// from phase 22, guard 120, a push away of dir / 48); the last one puts the object out of play
// (phase 26, action 5, its body entered again in list 3 with a new shape). End of frame
// (0x80141BC0): effect 7 below 4 hits, animation step, model pass, shadow, particles, shards,
// streak lines and shots.
//
// Frame: 128 bytes. sp+16 the direction to the player (y 0), sp+24 the direction to the
// waypoint, sp+32 the arena vector or the facing's copy, sp+40 the velocity direction, sp+48
// a matrix_rec; s0 .. s7 at sp+88 .. sp+116, ra at sp+120. s4 holds gv_sp3_obj, s1
// gv_sp3_fx_point and s7 the distance to the player for the whole call; s2 and s3 the shield
// size and pulse of the shield display, s5 the turn angle, s6 the contact's body id, s0 the
// burst count.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
using ob = sp3_obj_rec;
constexpr int16_t field(uint32_t off) { return static_cast<int16_t>(off); }
constexpr int16_t pos = field(ob::pos), pos_x = field(ob::pos_x), pos_y = field(ob::pos_y), pos_z = field(ob::pos_z);
constexpr int16_t radius = field(ob::radius), height = field(ob::height);
constexpr int16_t class_a = field(ob::hit_class), class_b = field(ob::hit_class + 2);
constexpr int16_t link = field(ob::link), facing = field(ob::facing);
constexpr int16_t facing_x = field(ob::facing_x), facing_z = field(ob::facing_z);
constexpr int16_t action = field(ob::action), anim_playing = field(ob::anim_playing), anim_hold = field(ob::anim_hold);
constexpr int16_t alive = field(ob::alive), hits = field(ob::hits);
constexpr int16_t vel_x = field(ob::vel_x), vel_y = field(ob::vel_y), vel_z = field(ob::vel_z);
constexpr int16_t tick = field(ob::tick), timer = field(ob::timer), guard = field(ob::guard), shield = field(ob::shield);
constexpr int16_t waypoint_x = field(ob::waypoint_x), waypoint_y = field(ob::waypoint_y), waypoint_z = field(ob::waypoint_z);
constexpr int16_t push_x = field(ob::push_x), push_z = field(ob::push_z);

constexpr uint32_t ctl_phase = gv_sp3_ctl + sp3_ctl_rec::phase;
constexpr uint32_t ctl_launch_cue = gv_sp3_ctl + sp3_ctl_rec::launch_cue;
constexpr uint32_t ctl_show_dead = gv_sp3_ctl + sp3_ctl_rec::show_dead;
constexpr uint32_t ctl_countdown = gv_sp3_ctl + sp3_ctl_rec::countdown;
constexpr uint32_t ctl_end_seq = gv_sp3_ctl + sp3_ctl_rec::end_seq;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = player_x + 8;
static_assert(hi(ctl_phase) == hi(ctl_end_seq) && hi(player_x) == hi(player_z));

// ---- places in the routine ----
constexpr uint32_t dispatch = 0x80141174;
constexpr uint32_t reel_action = 0x80141210;       // phases 22-24: start the action in a1, hold it
constexpr uint32_t tail = 0x8014178C;
constexpr uint32_t shot_test = 0x801417E0, facing_turn = 0x8014189C, guard_count = 0x80141978;
constexpr uint32_t shield_hit = 0x80141B04, end_of_frame = 0x80141BC0, leave = 0x80141C24;
constexpr uint32_t case_bounce = 0x80141260, case_roam = 0x801412DC;
constexpr uint32_t case_reel1 = 0x801411A8, case_reel2 = 0x801411CC, case_reel3 = 0x801411F0;
constexpr uint32_t case_recover = 0x80141224;

constexpr int16_t frame = 128, saves = 88;
constexpr int16_t to_player = 16, to_waypoint = 24, arena = 32, facing_copy = 32, vel_dir = 40, turn_matrix = 48;

constexpr int16_t ground_y = -2560, shadow_size = 64;
constexpr int16_t fx_raise = -128;
constexpr uint32_t smoke_even = 0xD0, smoke_odd = 0xD1;
constexpr uint32_t death_action = 5, dead_loop_action = 6;
constexpr int16_t gravity = 6, landing_wait = 120;
constexpr int16_t arena_centre = -256, close_range = 800, flee_base = 550, flee_min = 400;
constexpr int16_t near_waypoint = 96 * 96, speed_max = 80;
constexpr uint32_t arena_limit_hi = 0x24;          // 1536^2 = 0x240000
constexpr uint32_t shield_group = 0xCE, shot_group = 0xCD, shot_effect = 0x2E;
constexpr int16_t shot_range = 1536, shot_gap = 20, shots_busy_wait = 300, shot_bursts = 16;
constexpr int16_t turn_cos = 4034, turn_step = 113;
constexpr uint32_t hit_kind = 0xB;
constexpr int16_t hit_guard = 120, shield_guard = 24, hit_countdown = 30;
constexpr uint32_t dead_list = 3;
constexpr int16_t dead_radius = 128, dead_height = 256;
constexpr uint32_t dead_class = 0x8000;
constexpr uint32_t shield_effect_a = 0x112, shield_effect_b = 0x109, low_hits_effect = 7;
constexpr uint32_t hit_sound_a = 0xB3, hit_sound_b = 0x6C, shield_sound_a = 0x60, shield_sound_b = 0x69;
constexpr int16_t shield_shards = 32;
}  // namespace

// 9 instructions in 3 blocks from AT: the animation step, the model pass and the shadow.
#define POSE_AND_SHADOW(AT)                                 \
  BLOCK((AT), 2)                                            \
    JAL(anim_step, r.move(a0, s4));                         \
  BLOCK((AT) + 8, 2)                                        \
    JAL(model_pass, r.move(a0, s4));                        \
  BLOCK((AT) + 16, 5)                                       \
    r.addiu(a0, s4, pos);                                   \
    r.li(a1, ground_y);                                     \
    r.li(a2, shadow_size);                                  \
    JAL(res_draw_shadow, r.move(a3, zero))

// 6 instructions in 2 blocks from AT: on to the tail while the action plays, else phase NEXT.
#define WAIT_THEN_PHASE(AT, NEXT)                           \
  BLOCK((AT), 4)                                            \
    r.lbu(v0, anim_playing, s4);                            \
    r.nop();                                                \
    BNE(v0, zero, tail, r.nop());                           \
  BLOCK((AT) + 16, 2)                                       \
    JAL(set_phase, r.li(a0, NEXT))

// 21 instructions in 5 blocks from AT: the position moved by the halfwords at FX and FZ, which
// are then damped to 7/8 (rounded toward zero).
#define MOVE_AND_DAMP(AT, FX, FZ)                           \
  BLOCK((AT), 12)                                           \
    r.lh(v0, FX, s4);                                       \
    r.lw(v1, pos_x, s4);                                    \
    r.lh(a0, FZ, s4);                                       \
    r.addu(v1, v1, v0);                                     \
    r.sw(v1, pos_x, s4);                                    \
    r.lw(v1, pos_z, s4);                                    \
    r.sll(a1, v0, 3);                                       \
    r.subu(a1, a1, v0);                                     \
    r.addu(v1, v1, a0);                                     \
    r.sw(v1, pos_z, s4);                                    \
    BGEZ(a1, (AT) + 52, r.sll(v0, a0, 3));                  \
  BLOCK((AT) + 48, 1)                                       \
    r.addiu(a1, a1, 7);                                     \
  BLOCK((AT) + 52, 5)                                       \
    r.sra(a1, a1, 3);                                       \
    r.subu(v0, v0, a0);                                     \
    r.sh(a1, FX, s4);                                       \
    BGEZ(v0, (AT) + 76, r.nop());                           \
  BLOCK((AT) + 72, 1)                                       \
    r.addiu(v0, v0, 7);                                     \
  BLOCK((AT) + 76, 2)                                       \
    r.sra(v0, v0, 3);                                       \
    r.sh(v0, FZ, s4)

// 12 instructions in 5 blocks from AT: the halfword at F kept within -80 .. 80.
#define CLAMP_SPEED(AT, F)                                  \
  BLOCK((AT), 5)                                            \
    r.lh(v0, F, s4);                                        \
    r.nop();                                                \
    r.slti(v1, v0, speed_max + 1);                          \
    BNE(v1, zero, (AT) + 28, r.nop());                      \
  BLOCK((AT) + 20, 2)                                       \
    J((AT) + 44, r.li(v0, speed_max));                      \
  BLOCK((AT) + 28, 3)                                       \
    r.slti(v1, v0, -speed_max);                             \
    BEQ(v1, zero, (AT) + 48, r.nop());                      \
  BLOCK((AT) + 40, 1)                                       \
    r.li(v0, -speed_max);                                   \
  BLOCK((AT) + 44, 1)                                       \
    r.sh(v0, F, s4)

// 11 instructions: FIELD += (the s16 at OFF(sp)) div 800, by the product with 0x51EB851F.
#define ADD_DIV800(OFF, FIELD)                              \
    r.lh(v0, OFF, sp);                                      \
    r.lui(a0, 0x51EB);                                      \
    r.ori(a0, a0, 0x851F);                                  \
    r.mult(v0, a0);                                         \
    r.sra(v0, v0, 31);                                      \
    r.mfhi(a1);                                             \
    r.lhu(v1, FIELD, s4);                                   \
    r.sra(a1, a1, 8);                                       \
    r.subu(a1, a1, v0);                                     \
    r.addu(v1, v1, a1);                                     \
    r.sh(v1, FIELD, s4)

// 9 instructions: a waypoint coordinate from the seed's new value in v0 into v1,
// ((19 x r) >> 1) - 256 with r = (n & 0xFFFF) >> 8 - 128.
#define WAYPOINT_COORD()                                    \
    r.andi(v0, v0, 0xFFFF);                                 \
    r.srl(v0, v0, 8);                                       \
    r.addiu(v0, v0, -128);                                  \
    r.sll(v1, v0, 3);                                       \
    r.addu(v1, v1, v0);                                     \
    r.sll(v1, v1, 1);                                       \
    r.addu(v1, v1, v0);                                     \
    r.sra(v1, v1, 1);                                       \
    r.addiu(v1, v1, arena_centre)

// 7 instructions: res_spawn_effect_group(KIND, fx, gv_sp3_fx_params, 0).
#define FX_GROUP(KIND)                                      \
    r.li(a0, KIND);                                         \
    r.move(a1, s1);                                         \
    r.la(a2, gv_sp3_fx_params);                             \
    r.move(a3, zero);                                       \
    JAL(res_spawn_effect_group, r.nop())

PSX_ROUTINE(80140FFC,
    80141080, 80141088, 80141104, 80141148, 80141150, 80141158, 8014116C, 801411A8, 801411C0,
    801411CC, 801411E4, 801411F0, 80141208, 80141218, 80141224, 8014123C, 80141248, 80141258,
    80141260, 8014126C, 801412C4, 801412D0, 801412DC, 801412E8, 80141514, 80141648, 80141710,
    80141738, 8014176C, 80141788, 801417E0, 80141804, 80141844, 80141850, 80141888, 801418DC,
    80141950, 8014195C, 8014196C, 80141978, 801419BC, 801419C8, 801419E8, 801419F0, 80141A04,
    80141A0C, 80141A18, 80141A84, 80141A8C, 80141AB4, 80141AC0, 80141AC8, 80141AD8, 80141AFC,
    80141B14, 80141B20, 80141B34, 80141B7C, 80141B84, 80141B90, 80141BB8, 80141BC0, 80141BE0,
    80141BE8, 80141BF0, 80141C04, 80141C0C, 80141C14, 80141C1C, 80141C24)
  // ---- frame entry: the effect point and the way to the player ----
  BLOCK(0x80140FFC, 33)
    r.addiu(sp, sp, -frame);
    r.save(saves, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.la(s4, gv_sp3_obj);
    r.lhu(v0, pos_x, s4);
    r.lhu(v1, pos_y, s4);
    r.lhu(a0, pos_z, s4);
    r.la(s1, gv_sp3_fx_point);
    r.addiu(v1, v1, fx_raise);
    r.sh(v0, 0, s1);
    r.sh(v1, 2, s1);
    r.sh(a0, 4, s1);
    r.lui(v1, hi(player_x));
    r.lhu(a1, lo(player_x), v1);
    r.lhu(v1, lo(player_z), v1);
    r.nop();
    r.subu(a1, a1, v0);
    r.subu(v1, v1, a0);
    r.sh(a1, to_player, sp);
    r.sh(zero, to_player + 2, sp);
    r.sh(v1, to_player + 4, sp);
    r.addiu(a0, sp, to_player);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80141080, 2)
    JAL(res_sqrt, r.move(a0, v0));                    // the squared length
  // ---- smoke: reeling, or dead before the closing sequence ----
  BLOCK(0x80141088, 8)
    r.move(s7, v0);                                   // the distance to the player
    r.lui(v0, hi(ctl_phase));
    r.lbu(v1, lo(ctl_phase), v0);
    r.nop();
    r.addiu(v1, v1, -22);
    r.sltiu(v1, v1, 3);
    BNE(v1, zero, 0x801410C8, r.nop());               // phases 22-24
  BLOCK(0x801410A8, 4)
    r.lbu(v1, alive, s4);
    r.nop();
    BNE(v1, zero, 0x80141104, r.nop());
  BLOCK(0x801410B8, 4)
    r.lbu(v0, lo(ctl_end_seq), v0);
    r.nop();
    BNE(v0, zero, 0x80141104, r.nop());
  BLOCK(0x801410C8, 6)
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(v1, v0, 3);
    BEQ(v1, zero, 0x801410F0, r.li(a0, smoke_even));
  BLOCK(0x801410E0, 3)
    r.li(v0, 2);
    BNE(v1, v0, 0x80141104, r.nop());                 // odd frames: none
  BLOCK(0x801410EC, 1)
    r.li(a0, smoke_odd);
  BLOCK(0x801410F0, 5)
    r.move(a1, s1);
    r.la(a2, gv_sp3_fx_params);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x80141104, 4)
    r.lbu(v0, alive, s4);
    r.nop();
    BNE(v0, zero, dispatch, r.nop());
  // ---- the dead path ----
  BLOCK(0x80141114, 5)
    r.lui(v0, hi(ctl_show_dead));
    r.lbu(v0, lo(ctl_show_dead), v0);
    r.lui(v1, 0xFF);
    BEQ(v0, zero, leave, r.ori(v1, v1, 0xFFFF));
  BLOCK(0x80141128, 6)                                // action 5 that has ended: 6
    r.lw(v0, action, s4);
    r.nop();
    r.and_(v0, v0, v1);
    r.li(v1, death_action);
    BNE(v0, v1, 0x80141148, r.move(a0, s4));
  BLOCK(0x80141140, 2)
    JAL(start_action, r.li(a1, dead_loop_action));
  POSE_AND_SHADOW(0x80141148);
  BLOCK(0x8014116C, 2)
    J(leave, r.nop());
  // ---- dispatch: phases 20-25 through the table ----
  BLOCK(0x80141174, 7)
    r.lui(v0, hi(ctl_phase));
    r.lbu(v0, lo(ctl_phase), v0);
    r.nop();
    r.addiu(v1, v0, -20);
    r.sltiu(v0, v1, sp3_late_phases);
    BEQ(v0, zero, tail, r.sll(v0, v1, 2));
  BLOCK(0x80141190, 6)
    r.lui(at, hi(gv_sp3_phase_table));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_sp3_phase_table), at);
    r.nop();
    JR_TABLE(v0, r.nop(), case_bounce, case_roam, case_reel1, case_reel2, case_reel3, case_recover);
  // ---- phases 22-24: the reel, one held action after the other ----
  WAIT_THEN_PHASE(0x801411A8, 23);
  BLOCK(0x801411C0, 3)
    r.move(a0, s4);
    J(reel_action, r.li(a1, 2));
  WAIT_THEN_PHASE(0x801411CC, 24);
  BLOCK(0x801411E4, 3)
    r.move(a0, s4);
    J(reel_action, r.li(a1, 3));
  WAIT_THEN_PHASE(0x801411F0, 25);
  BLOCK(0x80141208, 2)
    r.move(a0, s4);
    r.li(a1, 4);
  BLOCK(0x80141210, 2)
    JAL(start_action, r.nop());
  BLOCK(0x80141218, 3)
    r.li(v0, 1);
    J(tail, r.sb(v0, anim_hold, s4));
  // ---- phase 25: back to roaming, the shield raised ----
  WAIT_THEN_PHASE(0x80141224, 21);
  BLOCK(0x8014123C, 3)
    r.move(a0, s4);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x80141248, 4)
    r.move(a0, s4);
    r.move(a1, s1);
    JAL(shield_raise, r.nop());
  BLOCK(0x80141258, 2)
    J(tail, r.nop());
  // ---- phase 20: the bounce ----
  BLOCK(0x80141260, 3)
    r.move(a0, s4);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x8014126C, 18)
    r.lh(v0, vel_x, s4);
    r.lw(v1, pos_x, s4);
    r.lh(a0, vel_y, s4);
    r.addu(v1, v1, v0);
    r.sw(v1, pos_x, s4);
    r.lw(v0, pos_y, s4);
    r.lh(a1, vel_z, s4);
    r.addu(v0, v0, a0);
    r.sw(v0, pos_y, s4);
    r.lw(v1, pos_z, s4);
    r.nop();
    r.addu(v1, v1, a1);
    r.sw(v1, pos_z, s4);
    r.addiu(a0, a0, gravity);
    r.sh(a0, vel_y, s4);
    r.slti(v0, v0, ground_y);
    BNE(v0, zero, tail, r.nop());                     // still in the air
  BLOCK(0x801412B4, 4)                                // landed
    r.li(v0, ground_y);
    r.sw(v0, pos_y, s4);
    JAL(set_phase, r.li(a0, 21));
  BLOCK(0x801412C4, 3)
    r.move(a0, s4);
    JAL(start_action, r.move(a1, zero));
  BLOCK(0x801412D0, 3)
    r.li(v0, landing_wait);
    J(tail, r.sh(v0, timer, s4));
  // ---- phase 21: roaming ----
  BLOCK(0x801412DC, 3)
    r.move(a0, s4);
    JAL(start_action, r.move(a1, zero));
  MOVE_AND_DAMP(0x801412E8, push_x, push_z);          // the knock-back
  BLOCK(0x8014133C, 10)                               // 1 in 64: a new waypoint
    r.lui(a2, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a2, r.nop());
    r.andi(v0, v0, 0x3F00);
    BEQ(v0, zero, 0x801413A8, r.nop());
  BLOCK(0x80141364, 17)                               // or the waypoint within 96
    r.lh(v0, waypoint_x, s4);
    r.lw(v1, pos_x, s4);
    r.lh(a0, waypoint_z, s4);
    r.subu(v0, v0, v1);
    r.mult(v0, v0);
    r.lw(v1, pos_z, s4);
    r.nop();
    r.subu(a0, a0, v1);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a0);
    r.mflo(v1);
    r.addu(v0, v0, v1);
    r.slti(v0, v0, near_waypoint);
    BEQ(v0, zero, 0x8014142C, r.nop());
  BLOCK(0x801413A8, 33)                               // the new waypoint
    r.sh(zero, waypoint_y, s4);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a2, r.nop());
    WAYPOINT_COORD();
    r.sh(v1, waypoint_x, s4);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a2, r.nop());
    WAYPOINT_COORD();
    r.sh(v1, waypoint_z, s4);
  BLOCK(0x8014142C, 3)                                // steering
    r.slti(v0, s7, close_range);
    BEQ(v0, zero, 0x801414E4, r.nop());
  BLOCK(0x80141438, 11)                               // the player near: back away
    r.lbu(v0, hits, s4);
    r.lh(v1, shield, s4);
    r.sll(a0, v0, 2);
    r.addu(a0, a0, v0);
    r.sll(a0, a0, 2);                                 // 20 x hits
    r.sll(v1, v1, 3);                                 // 8 x shield
    r.addu(a0, a0, v1);
    r.addiu(a0, a0, flee_base);
    r.slti(v0, a0, flee_min);
    BEQ(v0, zero, 0x80141468, r.nop());
  BLOCK(0x80141464, 1)
    r.li(a0, flee_min);
  BLOCK(0x80141468, 3)
    r.lh(v0, to_player, sp);
    DIV_CHECKED(0x8014146C, v0, a0);
  BLOCK(0x80141490, 7)
    r.mflo(v0);
    r.lhu(v1, vel_x, s4);
    r.lh(a1, to_player + 4, sp);
    r.subu(v1, v1, v0);
    r.sh(v1, vel_x, s4);
    DIV_CHECKED(0x801414A4, a1, a0);
  BLOCK(0x801414C8, 7)
    r.mflo(v0);
    r.lhu(v1, vel_z, s4);
    r.nop();
    r.subu(v1, v1, v0);
    r.sh(v1, vel_z, s4);
    J(0x8014156C, r.nop());
  BLOCK(0x801414E4, 12)                               // else toward the waypoint
    r.lhu(v0, waypoint_x, s4);
    r.lhu(v1, pos_x, s4);
    r.lhu(a0, waypoint_z, s4);
    r.lhu(a1, pos_z, s4);
    r.subu(v0, v0, v1);
    r.subu(a0, a0, a1);
    r.sh(v0, to_waypoint, sp);
    r.sh(zero, to_waypoint + 2, sp);
    r.sh(a0, to_waypoint + 4, sp);
    r.addiu(a0, sp, to_waypoint);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80141514, 22)
    ADD_DIV800(to_waypoint, vel_x);
    ADD_DIV800(to_waypoint + 4, vel_z);
  CLAMP_SPEED(0x8014156C, vel_x);
  CLAMP_SPEED(0x8014159C, vel_z);
  MOVE_AND_DAMP(0x801415CC, vel_x, vel_z);            // the move
  BLOCK(0x80141620, 10)                               // the arena circle
    r.lhu(v0, pos_x, s4);
    r.lhu(v1, pos_z, s4);
    r.addiu(v0, v0, -arena_centre);
    r.addiu(v1, v1, -arena_centre);
    r.sh(v0, arena, sp);
    r.sh(zero, arena + 2, sp);
    r.sh(v1, arena + 4, sp);
    r.addiu(a0, sp, arena);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80141648, 4)
    r.lui(v1, arena_limit_hi);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80141688, r.nop());
  BLOCK(0x80141658, 12)                               // outside: back onto the circle
    r.lh(v0, arena, sp);
    r.lh(v1, arena + 4, sp);
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    r.sra(a0, a0, 3);
    r.addiu(a0, a0, arena_centre);
    r.sw(a0, pos_x, s4);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sra(a0, a0, 3);
    r.addiu(a0, a0, arena_centre);
    r.sw(a0, pos_z, s4);
  BLOCK(0x80141688, 5)
    r.lbu(v0, tick, s4);
    r.lh(v1, shield, s4);
    r.addiu(v0, v0, 1);
    BEQ(v1, zero, tail, r.sb(v0, tick, s4));          // no shield: nothing shown
  // ---- the shield display ----
  BLOCK(0x8014169C, 4)
    r.andi(s3, v0, 31);
    r.slti(a0, s3, 16);
    BNE(a0, zero, 0x801416B4, r.sll(v0, v1, 2));
  BLOCK(0x801416AC, 2)
    r.li(a0, 31);
    r.subu(s3, a0, s3);                               // the pulse t, 0 .. 15 .. 0
  BLOCK(0x801416B4, 7)
    r.lhu(a0, guard, s4);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 1);
    r.addiu(s2, v0, 50);                              // s = 10 x shield + 50
    r.andi(a0, a0, 1);
    BNE(a0, zero, 0x80141738, r.nop());               // odd guard: no puffs
  BLOCK(0x801416D0, 16)
    r.sll(v0, s3, 1);                                 // the second colour's high and low bytes
    r.addiu(v0, v0, 48);
    r.sll(v0, v0, 16);
    r.ori(s5, v0, 48);
    r.sll(v0, s3, 2);
    r.addiu(a3, v0, 24);
    r.sll(a3, a3, 16);
    r.sll(v1, s3, 1);
    r.addiu(v1, v1, 24);
    r.sll(v1, v1, 8);
    r.or_(a3, a3, v1);
    r.ori(a3, a3, 24);
    r.addu(a1, v0, s2);
    r.move(a0, s1);
    JAL(res_spawn_puffs, r.li(a2, 1));
  BLOCK(0x80141710, 10)
    r.sll(v0, s3, 1);
    r.addiu(a1, v0, 24);
    r.addu(a1, a1, s2);
    r.sll(v1, s3, 2);
    r.addiu(v1, v1, 48);
    r.sll(v1, v1, 8);
    r.or_(a3, s5, v1);
    r.move(a0, s1);
    JAL(res_spawn_puffs, r.li(a2, 5));
  BLOCK(0x80141738, 5)
    r.lbu(v0, tick, s4);
    r.nop();
    r.andi(v0, v0, 2);
    BNE(v0, zero, 0x8014176C, r.nop());
  BLOCK(0x8014174C, 8)
    r.sll(a3, s3, 2);
    r.sra(v0, s2, 1);
    r.addu(a3, a3, v0);
    r.move(a0, s1);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_start_area_effect, r.nop());
  BLOCK(0x8014176C, 7)
    FX_GROUP(shield_group);
  BLOCK(0x80141788, 1)
    r.sh(s2, radius, s4);                             // the body as large as the shield
  // ---- the tail: shield timer ----
  BLOCK(0x8014178C, 4)
    r.lh(v0, timer, s4);
    r.nop();
    BEQ(v0, zero, shot_test, r.nop());
  BLOCK(0x8014179C, 5)
    r.lui(v1, hi(ctl_phase));
    r.lbu(v1, lo(ctl_phase), v1);
    r.li(a0, 21);
    BNE(v1, a0, shot_test, r.addiu(v0, v0, -1));      // counts in phase 21 only
  BLOCK(0x801417B0, 4)
    r.sh(v0, timer, s4);
    r.sll(v0, v0, 16);
    BNE(v0, zero, shot_test, r.nop());
  BLOCK(0x801417C0, 4)
    r.lh(v0, shield, s4);
    r.nop();
    BNE(v0, zero, shot_test, r.nop());
  BLOCK(0x801417D0, 4)
    r.move(a0, s4);
    r.move(a1, s1);
    JAL(shield_raise, r.nop());
  // ---- shot start ----
  BLOCK(0x801417E0, 3)
    r.slti(v0, s7, shot_range);
    BEQ(v0, zero, facing_turn, r.nop());
  BLOCK(0x801417EC, 4)
    r.lh(v0, timer, s4);
    r.nop();
    BNE(v0, zero, facing_turn, r.li(v0, shot_gap));
  BLOCK(0x801417FC, 2)
    JAL(shot_start, r.sh(v0, timer, s4));
  BLOCK(0x80141804, 2)
    BEQ(v0, zero, 0x80141824, r.nop());
  BLOCK(0x8014180C, 6)                                // all four busy
    r.li(v0, shots_busy_wait);
    r.sh(v0, timer, s4);
    r.li(v0, 1);
    r.lui(v1, hi(ctl_launch_cue));
    J(0x80141860, r.sb(v0, lo(ctl_launch_cue), v1));
  BLOCK(0x80141824, 1)                                // started: its bursts
    r.move(s0, zero);
  BLOCK(0x80141828, 7)
    FX_GROUP(shot_group);
  BLOCK(0x80141844, 3)
    r.li(a0, shot_effect);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x80141850, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, shot_bursts);
    BNE(v0, zero, 0x80141828, r.nop());
  BLOCK(0x80141860, 7)                                // either way a shield point
    r.lhu(v0, shield, s4);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, shield, s4);
    r.sll(v0, v0, 16);
    BNE(v0, zero, facing_turn, r.nop());
  BLOCK(0x8014187C, 3)
    r.move(a0, s4);
    JAL(shield_break, r.move(a1, s1));
  BLOCK(0x80141888, 5)
    r.lbu(v0, hits, s4);
    r.nop();
    r.sll(v0, v0, 4);
    r.addiu(v0, v0, 150);
    r.sh(v0, timer, s4);                              // 16 x hits + 150 to the next raise
  // ---- the facing turns toward the velocity ----
  BLOCK(0x8014189C, 16)
    COPY8(facing, s4, facing_copy, sp);
    r.lhu(v0, vel_x, s4);
    r.lhu(v1, vel_z, s4);
    r.sh(v0, vel_dir, sp);
    r.sh(zero, vel_dir + 2, sp);
    r.sh(v1, vel_dir + 4, sp);
    r.addiu(a0, sp, vel_dir);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x801418DC, 15)
    r.lh(v0, facing_x, s4);
    r.lh(v1, vel_dir, sp);
    r.lh(a0, facing_z, s4);
    r.mult(v0, v1);
    r.lh(a1, vel_dir + 4, sp);
    r.mflo(a2);
    r.nop();
    r.nop();
    r.mult(a0, a1);
    r.mflo(a3);
    r.addu(a2, a2, a3);
    r.sra(a2, a2, 12);
    r.slti(a2, a2, turn_cos);
    BEQ(a2, zero, guard_count, r.nop());              // within about 10 degrees
  BLOCK(0x80141918, 9)
    r.mult(a0, v1);
    r.mflo(a2);
    r.nop();
    r.nop();
    r.mult(v0, a1);
    r.mflo(a3);
    r.subu(a2, a2, a3);
    BGEZ(a2, 0x80141940, r.li(s5, turn_step));
  BLOCK(0x8014193C, 1)
    r.li(s5, -turn_step);
  BLOCK(0x80141940, 4)
    r.nop();
    r.addiu(a0, sp, turn_matrix);
    JAL(res_make_identity_matrix, r.nop());
  BLOCK(0x80141950, 3)
    r.move(a0, s5);
    JAL(res_rotate_matrix_y, r.addiu(a1, sp, turn_matrix));
  BLOCK(0x8014195C, 4)
    r.addiu(a0, sp, turn_matrix);
    r.addiu(a1, sp, facing_copy);
    JAL(res_apply_matrix, r.addiu(a2, s4, facing));
  BLOCK(0x8014196C, 3)
    r.addiu(a0, s4, facing);
    JAL(res_normalize_vector, r.move(a1, a0));
  // ---- guard and contact ----
  BLOCK(0x80141978, 4)
    r.lhu(v0, guard, s4);
    r.nop();
    BEQ(v0, zero, 0x8014198C, r.addiu(v0, v0, -1));
  BLOCK(0x80141988, 1)
    r.sh(v0, guard, s4);
  BLOCK(0x8014198C, 6)
    r.lw(v0, link, s4);
    r.nop();
    r.srl(v1, v0, 28);
    r.li(a0, hit_kind);
    BNE(v1, a0, end_of_frame, r.nop());
  BLOCK(0x801419A4, 4)
    r.lhu(v1, guard, s4);
    r.nop();
    BNE(v1, zero, end_of_frame, r.andi(s6, v0, 0xFFF));
  BLOCK(0x801419B4, 2)
    JAL(res_find_body, r.move(a0, s6));
  BLOCK(0x801419BC, 3)
    r.move(a0, s6);
    JAL(res_get_body_kind, r.nop());
  BLOCK(0x801419C8, 4)
    r.lh(v0, shield, s4);
    r.nop();
    BEQ(v0, zero, 0x801419E0, r.nop());
  BLOCK(0x801419D8, 2)
    J(shield_hit, r.nop());
  // ---- a hit point taken: the reel from its start ----
  BLOCK(0x801419E0, 2)
    JAL(particles_burst, r.move(a0, s1));
  BLOCK(0x801419E8, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x801419F0, 5)
    r.lh(a0, 0, s1);
    r.lh(a1, 2, s1);
    r.lh(a2, 4, s1);
    JAL(res_spawn_effect_xyz, r.nop());
  BLOCK(0x80141A04, 2)
    JAL(set_phase, r.li(a0, 22));
  BLOCK(0x80141A0C, 3)
    r.move(a0, s4);
    JAL(start_action, r.li(a1, 1));
  BLOCK(0x80141A18, 27)
    r.li(v0, 1);
    r.sb(v0, anim_hold, s4);
    r.li(v0, hit_countdown);
    r.lui(v1, hi(ctl_countdown));
    r.sw(v0, lo(ctl_countdown), v1);
    r.li(v0, hit_guard);
    r.sh(v0, guard, s4);
    r.lh(v0, to_player, sp);                          // the push: -dir / 48
    r.lh(a1, to_player + 4, sp);
    r.lui(a0, 0x2AAA);
    r.ori(a0, a0, 0xAAAB);
    r.negu(v0, v0);
    r.mult(v0, a0);
    r.negu(a1, a1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 3);
    r.subu(v1, v1, v0);
    r.mult(a1, a0);
    r.sh(v1, push_x, s4);
    r.sra(a1, a1, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 3);
    r.subu(v1, v1, a1);
    r.sh(v1, push_z, s4);
    JAL(res_play_sound, r.li(a0, hit_sound_a));
  BLOCK(0x80141A84, 2)
    JAL(res_play_sound, r.li(a0, hit_sound_b));
  BLOCK(0x80141A8C, 7)
    r.lbu(v0, hits, s4);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, hits, s4);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x80141AF4, r.nop());
  BLOCK(0x80141AA8, 3)                                // the last one: out of play
    r.sb(zero, alive, s4);
    JAL(res_unlink_body, r.addiu(a0, s4, pos));
  BLOCK(0x80141AB4, 3)
    r.move(a0, s4);
    JAL(start_action, r.li(a1, death_action));
  BLOCK(0x80141AC0, 2)
    JAL(set_phase, r.li(a0, 26));
  BLOCK(0x80141AC8, 4)
    r.li(a0, dead_list);
    r.addiu(a1, s4, pos);
    JAL(res_link_body, r.move(a2, s4));
  BLOCK(0x80141AD8, 7)
    r.li(v0, dead_class);
    r.sh(v0, class_b, s4);
    r.li(v0, dead_radius);
    r.sh(v0, radius, s4);
    r.li(v0, dead_height);
    r.sh(zero, class_a, s4);
    r.sh(v0, height, s4);
  BLOCK(0x80141AF4, 2)
    JAL(strong_vibration, r.nop());
  BLOCK(0x80141AFC, 2)
    J(end_of_frame, r.nop());
  // ---- a hit on the shield ----
  BLOCK(0x80141B04, 4)
    r.move(a1, s1);
    r.li(a0, shield_effect_a);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x80141B14, 3)
    r.li(a0, shield_effect_b);
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x80141B20, 5)
    r.move(a0, s1);
    r.li(a1, 1);
    r.li(a2, 0x200);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x80141B34, 8)
    r.li(v0, shield_guard);
    r.sh(v0, guard, s4);
    r.lh(v0, to_player, sp);                          // the push: -dir / 32
    r.lh(v1, to_player + 4, sp);
    r.nop();
    r.negu(v0, v0);
    BGEZ(v0, 0x80141B58, r.negu(v1, v1));
  BLOCK(0x80141B54, 1)
    r.addiu(v0, v0, 31);
  BLOCK(0x80141B58, 4)
    r.sra(v0, v0, 5);
    r.sh(v0, push_x, s4);
    BGEZ(v1, 0x80141B6C, r.nop());
  BLOCK(0x80141B68, 1)
    r.addiu(v1, v1, 31);
  BLOCK(0x80141B6C, 4)
    r.sra(v1, v1, 5);
    r.sh(v1, push_z, s4);
    JAL(res_play_sound, r.li(a0, shield_sound_a));
  BLOCK(0x80141B7C, 2)
    JAL(res_play_sound, r.li(a0, shield_sound_b));
  BLOCK(0x80141B84, 3)
    r.move(a0, s1);
    JAL(spawn_shards, r.li(a1, shield_shards));
  BLOCK(0x80141B90, 7)
    r.lhu(v0, shield, s4);
    r.nop();
    r.addiu(v0, v0, -2);
    r.sh(v0, shield, s4);
    r.sll(v0, v0, 16);
    BGTZ(v0, 0x80141BB8, r.nop());
  BLOCK(0x80141BAC, 3)                                // drained: it breaks
    r.move(a0, s4);
    JAL(shield_break, r.move(a1, s1));
  BLOCK(0x80141BB8, 2)
    JAL(shield_vibration, r.nop());
  // ---- end of frame ----
  BLOCK(0x80141BC0, 5)
    r.lbu(v0, hits, s4);
    r.nop();
    r.sltiu(v0, v0, 4);
    BEQ(v0, zero, 0x80141BE0, r.nop());
  BLOCK(0x80141BD4, 3)
    r.li(a0, low_hits_effect);
    JAL(res_spawn_effect, r.move(a1, s1));
  POSE_AND_SHADOW(0x80141BE0);
  BLOCK(0x80141C04, 2)
    JAL(particles_step, r.nop());
  BLOCK(0x80141C0C, 2)
    JAL(shards_step, r.nop());
  BLOCK(0x80141C14, 2)
    JAL(streak_pass, r.move(a0, s4));
  BLOCK(0x80141C1C, 2)
    JAL(shots_step, r.nop());
  BLOCK(0x80141C24, 11)
    r.restore(saves, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
