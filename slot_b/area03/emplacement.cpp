// The firing emplacement (root guest 0x80140800), a stationary actor kind of area03, with its
// muzzle effects and the routines that serve it. Every frame it turns its aim
// (actor_rec.work_vec, area01's aim routine carried at 0x80140694) toward the player. While
// the player is in range of its home point it opens (animation 1, sound 92), charges for 144
// frames with its muzzle effects (state 3, animation 2), fires one shot at the player (sound
// 160), pauses 30 frames and then charges again at once, or closes (animation 3, sound 92)
// when the player has left the range. A contact with a body of link kind 11 while closed
// only raises a burst toward the body (sound 103), unless the body's class is 0x08xx; while
// open, or with such a class, it sends the actor back to idle and ends the frame.
//
// States (actor_rec.state, dispatched through the overlay's five-word table): 1 closed, 2
// opening, 3 charging, 4 pause, 5 closing; any other state runs no state code. The kind never
// moves, makes no sphere and never tests actor_rec.suspend.
//
// The muzzle effects read the effect level actor_rec.hit_count, raised from outside: below 65
// grey puffs at the muzzle point (actor_rec.vel) whose spread shrinks and grey brightens as
// the level decays to three quarters each frame (sound 142 at exactly 64); from 65 on a plume
// from a point 114 ahead of the body to the jittered muzzle point on every fourth level, and
// from 75 on sound 91 on one frame in four.
//
// Frames: the root 24 bytes (s0 = the actor at sp+16, ra at +20); the shot 48 bytes (the
// fifth argument at sp+16, the shot vector at sp+24, s0 = &actor_rec.vel at +32, s1 = the
// actor at +36, ra at +40); the range test 32 bytes (the fifth argument at sp+16, ra at +24);
// the contact test 24 bytes (s0 = the actor at +16, ra at +20; a3 the body found until the
// burst); the muzzle step 48 bytes (plume target at sp+16, plume origin at sp+24, s0 at +32:
// 64 - level on the puff path, the origin's address on the plume path; s1 = the actor at +36,
// ra at +40). The point-ahead routine is a leaf.
#include "psx_routine.h"
#include "guest/area03/emplace.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t aim_x = actor_rec::work_vec, aim_y = actor_rec::work_vec + 2, aim_z = actor_rec::work_vec + 4;
constexpr int16_t vel_x = actor_rec::vel, vel_y = actor_rec::vel + 2, vel_z = actor_rec::vel + 4;
constexpr int16_t home_x = actor_rec::home, home_z = actor_rec::home + 4;
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
static_assert(hi(player_x) == hi(player_z));
constexpr int16_t seed = lo(gv_rand_seed);
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

// set-up
constexpr int16_t shadow = 100, turn_rate = 91, size = 200, param3 = 4, param2 = 6;
constexpr uint32_t setup_done = 8;                  // flags bit 3
constexpr uint16_t clear_22_23 = 0xFF3F, set_23 = 0x0080;
constexpr int16_t clear_12 = ~0x1000;
constexpr uint16_t clear_24_25 = 0xFCFF, set_25 = 0x0200;
// states and animations
constexpr int16_t closed = 1, opening = 2, charging = 3, pause = 4, closing = 5;
constexpr int16_t anim_open = 2, anim_closing = 3;
constexpr int16_t charge_frames = 144, pause_frames = 30;
constexpr int16_t snd_open_close = 92, snd_burst = 103, snd_shot = 160;
constexpr int16_t range = 0x800;
constexpr int16_t muzzle_distance = 162;
// the shot and the contacts
constexpr int16_t aim_above = 52;
constexpr int16_t shot_particles = 2;
constexpr int16_t contact_kind = 11;
constexpr uint16_t id_mask = 0xFFF, class_mask = 0xFF00;
constexpr int16_t class_no_burst = 0x800;
// muzzle effects
constexpr int16_t level_plumes = 65, level_sound_142 = 64, level_sound_91 = 75;
constexpr int16_t origin_distance = 114;
constexpr int16_t puff_count = 4;
constexpr int16_t snd_charge_top = 142, snd_crackle = 91;
constexpr uint16_t crackle_bits = 0x300;            // (seed >> 8) & 3
constexpr int16_t jitter_centre = 128;
constexpr int16_t point_lift = 76;

constexpr uint32_t end_of_frame = 0x80140A8C;
constexpr uint32_t open_sound = 0x80140A40;         // sound 92, shared by opening and closing
}  // namespace

// ---- the point `a2` units ahead along actor_rec.work_vec, raised by 76 ----
// a1[0..2] := pos + ((work_vec * d) >> 12) (y 76 less), each kept to 16 bits. v0 is left with
// the last sum, a3 with the low word of the last product.
PSX_ROUTINE(80140380)
  BLOCK(0x80140380, 26)
    r.lh(v0, aim_x, a0);
    r.nop();
    r.mult(v0, a2);
    r.lhu(v1, pos_x, a0);
    r.mflo(a3);
    r.sra(v0, a3, 12);
    r.addu(v1, v1, v0);
    r.sh(v1, 0, a1);
    r.lh(v0, aim_y, a0);
    r.nop();
    r.mult(v0, a2);
    r.lhu(v1, pos_y, a0);
    r.mflo(a3);
    r.sra(v0, a3, 12);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, -point_lift);
    r.sh(v1, 2, a1);
    r.lh(v0, aim_z, a0);
    r.nop();
    r.mult(v0, a2);
    r.lhu(v1, pos_z, a0);
    r.mflo(a3);
    r.sra(v0, a3, 12);
    r.addu(v0, v1, v0);
    JR(ra, r.sh(v0, 4, a1));
PSX_END

// ---- the muzzle effects of one charging frame ----
// "The body also accepts ctx.pc at its own later block starts (0x801404E4, 0x8014050C, 0x80140578,
// 0x8014057C, 0x80140584)".
PSX_BODY_ACCEPTS(801403E8, 801404C4, 801404D0, 80140514, 80140530, 80140560, 801404E4, 8014050C, 80140578,
                 8014057C, 80140584)
PSX_ROUTINE(801403E8, 801404C4, 801404D0, 80140514, 80140530, 80140560)
  BLOCK(0x801403E8, 10)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 40, sp);
    r.sw(s0, 32, sp);
    r.lbu(v1, actor_rec::hit_count, s1);
    r.nop();
    r.sltiu(v0, v1, level_plumes);
    BNE(v0, zero, 0x8014051C, r.li(v0, level_sound_142));
  BLOCK(0x80140410, 3)                                // plumes on every fourth level
    r.andi(v0, v1, 3);
    BNE(v0, zero, 0x801404D0, r.addiu(s0, sp, 24));
  BLOCK(0x8014041C, 42)                               // the target: the muzzle point jittered
    r.lui(a2, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed, a2, r.lhu(a1, vel_x, s1));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -jitter_centre);
    r.sll(v0, v0, 1);
    r.addu(a1, a1, v0);
    r.sh(a1, 16, sp);
    SEED_ADVANCE(v0, v1, seed, a2, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -jitter_centre);
    r.lhu(a1, vel_y, s1);
    r.sll(v0, v0, 1);
    r.subu(a1, a1, v0);                               // y: the draw subtracted
    r.sh(a1, 18, sp);
    SEED_ADVANCE(v0, v1, seed, a2, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -jitter_centre);
    r.lhu(a1, vel_z, s1);
    r.sll(v0, v0, 1);
    r.addu(a1, a1, v0);
    r.sh(a1, 20, sp);
    r.move(a1, s0);                                   // the origin ahead of the body
    JAL(point_ahead, r.li(a2, origin_distance));
  BLOCK(0x801404C4, 3)
    r.move(a0, s0);
    JAL(plume_start, r.addiu(a1, sp, 16));            // a full pool starts nothing
  BLOCK(0x801404D0, 5)
    r.lbu(v0, actor_rec::hit_count, s1);
    r.nop();
    r.sltiu(v0, v0, level_sound_91);
    BNE(v0, zero, 0x80140584, r.nop());
  BLOCK(0x801404E4, 10)                               // sound 91 on one frame in four
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed, v1, r.nop());
    r.andi(v0, v0, crackle_bits);
    BNE(v0, zero, 0x80140584, r.move(a0, s1));
  BLOCK(0x8014050C, 2)
    JAL(res_play_actor_sound, r.li(a1, snd_crackle));
  BLOCK(0x80140514, 2)
    J(0x80140584, r.nop());
  // ---- puffs, below level 65 ----
  BLOCK(0x8014051C, 2)
    BNE(v1, v0, 0x80140530, r.subu(s0, v0, v1));      // s0 = 64 - level
  BLOCK(0x80140524, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, snd_charge_top));
  BLOCK(0x80140530, 12)                               // spread 24 level, grey (64 - level) x 3
    r.lbu(v0, actor_rec::hit_count, s1);
    r.andi(a3, s0, 0xFF);
    r.sll(v1, v0, 1);
    r.addu(v1, v1, v0);
    r.sll(a1, v1, 3);
    r.sll(v0, a3, 8);
    r.addu(v0, a3, v0);
    r.sll(v1, a3, 16);
    r.addu(a3, v0, v1);
    r.addiu(a0, s1, actor_rec::vel);
    JAL(res_spawn_puffs, r.li(a2, puff_count));
  BLOCK(0x80140560, 6)                                // the level decays to three quarters
    r.lbu(v0, actor_rec::hit_count, s1);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    BGEZ(v0, 0x8014057C, r.nop());
  BLOCK(0x80140578, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8014057C, 2)
    r.sra(v0, v0, 2);
    r.sb(v0, actor_rec::hit_count, s1);
  BLOCK(0x80140584, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the shot: particles and an effect toward 52 units above the player, sound 160 ----
PSX_ROUTINE(80140598, 801405F8, 80140654, 80140674, 80140680)
  BLOCK(0x80140598, 24)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 40, sp);
    r.sw(s0, 32, sp);
    r.lui(v0, hi(player_x));
    r.lhu(v1, lo(player_x), v0);
    r.lhu(a0, pos_x, s1);
    r.lhu(a1, lo(player_y), v0);
    r.subu(v1, v1, a0);
    r.sh(v1, 24, sp);
    r.lhu(a0, pos_y, s1);
    r.lhu(v1, lo(player_z), v0);
    r.subu(a1, a1, a0);
    r.addiu(a1, a1, -aim_above);
    r.sh(a1, 26, sp);
    r.lhu(a0, pos_z, s1);
    r.nop();
    r.subu(v1, v1, a0);
    r.sh(v1, 28, sp);
    r.addiu(s0, s1, actor_rec::vel);
    r.addiu(a0, sp, 24);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x801405F8, 4)                                // each component / 16 toward zero
    r.lh(v0, 24, sp);
    r.nop();
    BGEZ(v0, 0x8014060C, r.nop());
  BLOCK(0x80140608, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8014060C, 5)
    r.sra(v0, v0, 4);
    r.lh(v1, 26, sp);
    r.sh(v0, 24, sp);
    BGEZ(v1, 0x80140624, r.nop());
  BLOCK(0x80140620, 1)
    r.addiu(v1, v1, 15);
  BLOCK(0x80140624, 5)
    r.sra(v1, v1, 4);
    r.lh(v0, 28, sp);
    r.sh(v1, 26, sp);
    BGEZ(v0, 0x8014063C, r.move(a0, s0));
  BLOCK(0x80140638, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8014063C, 6)
    r.sra(v0, v0, 4);
    r.sh(v0, 28, sp);
    r.move(a1, s1);
    r.li(a2, shot_particles);
    JAL(res_actor_emit_particles, r.addiu(a3, sp, 24));
  BLOCK(0x80140654, 8)                                // the effect along the aim
    r.addiu(v0, s1, actor_rec::work_vec);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    r.lui(a1, hi(gv_emplacement_shot_effect));
    r.addiu(a1, a1, lo(gv_emplacement_shot_effect));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140674, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, snd_shot));
  BLOCK(0x80140680, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the range test: v0 = 1 while the player is within 0x800 of the home point ----
PSX_ROUTINE(801406FC, 80140720)
  BLOCK(0x801406FC, 9)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lh(a1, home_x, a0);
    r.lw(a2, pos_y, a0);
    r.lh(a3, home_z, a0);
    r.li(v0, range);
    r.sw(v0, 16, sp);
    JAL(res_test_player_near_point, r.nop());
  BLOCK(0x80140720, 4)
    r.lw(ra, 24, sp);
    r.sltiu(v0, v0, 1);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the contact test: v0 = 1 when a contact sent the actor back to idle ----
PSX_ROUTINE(80140730, 80140760, 80140790, 80140798, 801407E0, 801407EC)
  BLOCK(0x80140730, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::link, s0);
    r.li(v1, contact_kind);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x801407F0, r.move(v0, zero));
  BLOCK(0x80140754, 3)                                // the body in contact (trusted)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, id_mask));
  BLOCK(0x80140760, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(a0, closed);
    BNE(v1, a0, 0x80140784, r.move(a3, v0));
  BLOCK(0x80140770, 5)                                // closed: a class 0x08xx body still counts
    r.lh(v0, body_rec::class_a, a3);
    r.li(v1, class_no_burst);
    r.andi(v0, v0, class_mask);
    BNE(v0, v1, 0x801407A0, r.move(a0, s0));
  BLOCK(0x80140784, 3)
    r.move(a0, s0);
    JAL(res_return_actor_idle, r.nop());
  BLOCK(0x80140790, 2)
    JAL(res_reset_actor_action, r.move(a0, s0));
  BLOCK(0x80140798, 2)
    J(0x801407F0, r.li(v0, 1));
  BLOCK(0x801407A0, 16)                               // a burst toward the body, y reversed
    r.lhu(v0, body_rec::pos, a3);
    r.lhu(v1, pos_x, s0);
    r.lhu(a2, pos_y, s0);
    r.subu(v0, v0, v1);
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    r.lhu(v0, body_rec::pos + 4, a3);
    r.lhu(v1, body_rec::pos + 8, a3);
    r.subu(a2, a2, v0);
    r.sll(a2, a2, 16);
    r.sra(a2, a2, 16);
    r.lhu(v0, pos_z, s0);
    r.subu(v1, v1, v0);
    r.sll(a3, v1, 16);
    JAL(res_spawn_actor_burst_b, r.sra(a3, a3, 16));
  BLOCK(0x801407E0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, snd_burst));
  BLOCK(0x801407EC, 1)
    r.move(v0, zero);
  BLOCK(0x801407F0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// 11 instructions: below the last frame of the current animation the frame ends, DELAY in the
// branch's delay slot; v1 is left with the animation table.
#define BEFORE_LAST_FRAME_ENDS(DELAY)                 \
    r.lw(v1, actor_rec::anim_table, s0);              \
    r.lbu(v0, actor_rec::anim, s0);                   \
    r.nop();                                          \
    r.sll(v0, v0, 2);                                 \
    r.addu(v0, v0, v1);                               \
    r.lhu(a0, anim_entry::last, v0);                  \
    r.lhu(v0, actor_rec::anim_frame, s0);             \
    r.nop();                                          \
    r.sltu(v0, v0, a0);                               \
    BNE(v0, zero, end_of_frame, DELAY)

// ---- the update routine ----
PSX_ROUTINE(80140800, 80140894, 801408C4, 801408CC, 801408DC, 80140910, 80140918, 80140940, 8014098C,
            80140994, 801409A4, 801409AC, 801409B8, 801409C8, 801409DC, 801409E4, 801409F0, 80140A00,
            80140A18, 80140A48, 80140A50)
  BLOCK(0x80140800, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x801408B8, r.li(v0, shadow));
  BLOCK(0x80140824, 28)                               // one-time set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, size);
    r.sh(v0, actor_rec::radius, s0);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, clear_22_23);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, set_23);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, clear_12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.lui(v1, clear_24_25);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, set_25);
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    JAL(plume_setup, r.nop());                        // a0 is left as it was
  BLOCK(0x80140894, 9)                                // closed, animation 0
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, closed);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(0), v1);
    r.ori(v0, v0, setup_done);
    r.sb(zero, actor_rec::anim, s0);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x801408B8, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x801408C4, 2)
    JAL(emplacement_contact, r.move(a0, s0));
  BLOCK(0x801408CC, 2)
    BNE(v0, zero, end_of_frame, r.nop());
  BLOCK(0x801408D4, 2)
    JAL(emplacement_aim, r.move(a0, s0));
  BLOCK(0x801408DC, 6)                                // states 1 to 5 through the table
    r.lbu(v1, actor_rec::state, s0);
    r.nop();
    r.addiu(v0, v1, -1);
    r.sltiu(v0, v0, emplacement_state_count);
    BEQ(v0, zero, end_of_frame, r.nop());
  BLOCK(0x801408F4, 7)
    r.sll(v0, v1, 2);
    r.lui(at, hi(gv_emplacement_state_table - 4));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_emplacement_state_table - 4), at);
    r.nop();
    JR_TABLE(v0, r.nop(), emplacement_case_closed, emplacement_case_opening, emplacement_case_charging,
             emplacement_case_pause, emplacement_case_closing);
  // ---- state 1: closed, opens while the player is in range ----
  BLOCK(0x80140910, 2)
    JAL(emplacement_range_test, r.move(a0, s0));
  BLOCK(0x80140918, 2)
    BEQ(v0, zero, end_of_frame, r.li(v0, opening));
  BLOCK(0x80140920, 8)
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(1), v1);
    r.move(a0, s0);
    J(open_sound, r.sh(v1, actor_rec::anim_frame, s0));
  // ---- state 2: opening, until the animation's last frame ----
  BLOCK(0x80140940, 11)
    BEFORE_LAST_FRAME_ENDS(r.li(v0, charging));
  BLOCK(0x8014096C, 8)
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_open);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(anim_open), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_run_actor_timer, r.li(a1, charge_frames));
  BLOCK(0x8014098C, 2)
    J(end_of_frame, r.nop());
  // ---- state 3: charging with the muzzle effects, then the shot ----
  BLOCK(0x80140994, 4)
    r.move(a0, s0);
    r.addiu(a1, s0, actor_rec::vel);
    JAL(point_ahead, r.li(a2, muzzle_distance));
  BLOCK(0x801409A4, 2)
    JAL(muzzle_step, r.move(a0, s0));
  BLOCK(0x801409AC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x801409B8, 2)
    BNE(v0, zero, end_of_frame, r.nop());
  BLOCK(0x801409C0, 2)
    JAL(emplacement_shot, r.move(a0, s0));
  BLOCK(0x801409C8, 5)
    r.li(v0, pause);
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, pause_frames));
  BLOCK(0x801409DC, 2)
    J(end_of_frame, r.nop());
  // ---- state 4: the pause, then charge again or close ----
  BLOCK(0x801409E4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x801409F0, 2)
    BNE(v0, zero, end_of_frame, r.nop());
  BLOCK(0x801409F8, 2)
    JAL(emplacement_range_test, r.move(a0, s0));
  BLOCK(0x80140A00, 2)
    BEQ(v0, zero, 0x80140A20, r.li(v0, charging));
  BLOCK(0x80140A08, 4)                                // still in range: charge again
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, charge_frames));
  BLOCK(0x80140A18, 2)
    J(end_of_frame, r.nop());
  BLOCK(0x80140A20, 8)                                // out of range: close
    r.li(v0, closing);
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_closing);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(anim_closing), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140A40, 2)
    JAL(res_play_actor_sound, r.li(a1, snd_open_close));
  BLOCK(0x80140A48, 2)
    J(end_of_frame, r.nop());
  // ---- state 5: closing, until the animation's last frame ----
  BLOCK(0x80140A50, 11)
    BEFORE_LAST_FRAME_ENDS(r.li(v0, closed));
  BLOCK(0x80140A7C, 4)
    r.sb(v0, actor_rec::state, s0);
    r.lhu(v1, first_of(0), v1);
    r.sb(zero, actor_rec::anim, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140A8C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
