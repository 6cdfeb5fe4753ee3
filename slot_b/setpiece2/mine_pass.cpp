// The hovering mine pass (guest 0x8013F8B8): steps and draws the four entries of sp2_pieces,
// entry 0 first.
//
// A free mine (state 0) is skipped; a held-back one counts its delay down. V is the point
// before the frame's move and S the scale (1.0). By the state:
// - 1 appear: the burst effects 0x8013F838 at V, shake 1, sound 0x8F; state 2, the embedded
//   body linked in list 5 (class words 1 and 0x200, radius and height 0x80) and the marker
//   point added; the tail sees state 2.
// - 3 burst: S = (1.0 - age/8, 1.0 + age/2, 1.0 - age/8), 64 lower down; from age 8 on the
//   mine is free, its body unlinked and its marker removed (it is drawn once more).
// - any other: pos += vel. It bursts (effects at V, age 0, state 3, sound 0x90) once its age
//   passes its life or its proximity body touches a kind-6 body. Flying (2), a kind-11
//   contact of the embedded body is a hit (effect 0x113, one hit point less): the last
//   bursts it (sounds 0x90, 0x6E and, while sp2_ctrl_rec.query_done is 0 and bit 8 of a draw
//   is clear, the scene query 0x8013DB04 with query_done := 1); an earlier one knocks it back
//   (state 4, another 0x113, recoil 20, vel = 128 away from the player and 32 up, sound
//   0x60). Every such frame leaves the trail group 0xD3 at V. Knocked back (4), vel x 7 / 8
//   and the recoil counts down to flying again; otherwise the mine bobs (sin of its bob angle
//   / 256, +227 a frame). With recoil below 2 it steers: the seeker (kind 0) turns vel toward
//   the player (31 vel / 32 + the unit direction / 1024, clamped to 28, 16, 28), gets a life
//   of 240 the first time it is found farther than 1024 away and, every 32 frames by
//   chance, sound 0x96; the roamer (kind 1) circles (cos and sin of its orbit angle / 256,
//   +113 a frame, vel y once more) until z < 2700 or the end of a knock-back, then takes a
//   random velocity (sound 0x96) and stays in the box x -1536..1536, z -512..2560,
//   bouncing off its walls.
// Tail, every stepped mine: marker := the point, age + 1; flying within 512 of the player in
// x and z, the proximity body 0x8013D500 (radius 80, class 0x200); at one hit point smoke
// (effect 7 and res_emit_at_point beside it) every fourth frame, the blink colour on odd
// frames and the heading kept, else the heading along a non-zero vel; the animation loops
// over entry 0; the model draw 0x8013E9C8 with S and a shadow.
//
// Frame 104: S (three s32) at sp+16, V at sp+32, the seeker's direction at sp+40, the smoke
// point copy at sp+48 and the smoke point at sp+56; s0..s7 at sp+64..+92, fp at +96, ra at
// +100. s2 = the entry, s1 = its embedded body (entry + 0x24), fp = mines left after this
// one, s3 = the seed's page, s4 = 1, s5 = &V, s6 = gv_player, s7 = 0x1000; s0 = the smoke
// point, then the colour word.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t mine_burst = 0x8013F838;     // a0 = point: the mine's burst effects
constexpr uint32_t body_request = 0x8013D500;   // a0 = body slot, a1 = owner, a2 = radius, a3 = class word
constexpr uint32_t scene_query = 0x8013DB04;    // a0 = point
constexpr uint32_t model_draw = 0x8013E9C8;     // a0 = record, a1 = scale, a2 = colour, a3 = tilt
constexpr uint32_t query_done = sp2_ctrl + sp2_ctrl_rec::query_done;
constexpr int16_t seed = lo(gv_rand_seed);
// The frame.
constexpr int16_t scale = 16, frame_point = 32, to_player = 40, smoke_copy = 48, smoke_point = 56;
// Spawning and bursting.
constexpr uint32_t appear_sound = 0x8F, burst_sound = 0x90, last_hit_sound = 0x6E, knock_sound = 0x60;
constexpr uint32_t hit_effect = 0x113, trail_group = 0xD3, smoke_effect = 7;
constexpr uint32_t body_class = 0x200, body_size = 0x80;
constexpr int16_t sink = 64;
constexpr uint32_t burst_frames = 8;
constexpr uint32_t kind_touch = 6, kind_hit = 11;
constexpr int16_t recoil_frames = 20, knock_lift = -32;
// Flight.
constexpr int16_t bob_step = 227, orbit_step = 113;
constexpr uint32_t seeker_life = 240;
constexpr int16_t seek_speed = 28, seek_climb = 16;
constexpr uint32_t seek_sound = 0x96;
constexpr int16_t launch_z = 2700, box_x = 1536, box_near = -512, box_far = 2560;
// The tail.
constexpr int16_t near = 512;
constexpr uint32_t near_radius = 80, near_class = 0x200;
constexpr uint32_t shadow_size = 0x80;
}  // namespace

// One component of the seeker's direction to the player (5 instructions): the player's low
// half minus the mine's, at sp + to_player.
#define MINE_TO_PLAYER(K)                                      \
    r.lhu(v0, actor_rec::pos + 4 * (K), s6);                   \
    r.lhu(v1, sp2_piece_rec::pos + 4 * (K), s2);               \
    r.nop();                                                   \
    r.subu(v0, v0, v1);                                        \
    r.sh(v0, to_player + 2 * (K), sp)

// One axis of the seeker's steering (8 instructions): v := (31 v >> 5) + (D >> 10).
#define MINE_SEEK_AXIS(K)                                      \
    r.lh(v0, sp2_piece_rec::vel + 2 * (K), s2);                \
    r.lh(v1, to_player + 2 * (K), sp);                         \
    r.sll(a0, v0, 5);                                          \
    r.subu(v0, a0, v0);                                        \
    r.sra(v0, v0, 5);                                          \
    r.sra(v1, v1, 10);                                         \
    r.addu(v0, v0, v1);                                        \
    r.sh(v0, sp2_piece_rec::vel + 2 * (K), s2)

// One draw of the smoke's offset (10 instructions): v0 := bits 8-15 of a draw, v1 := the low
// half of the mine's position word FIELD.
#define MINE_SMOKE_DRAW(FIELD)                                 \
    SEED_ADVANCE(v0, v1, seed, s3, r.nop());                   \
    r.andi(v0, v0, 0xFFFF);                                    \
    r.srl(v0, v0, 8);                                          \
    r.lhu(v1, (FIELD), s2);                                    \
    r.nop()

// The clamp of one velocity component to -LIM..LIM: its head (5 instructions) branches past
// the lower bound's block at B to the upper test at B + 0xC; both bounds store and join at
// B + 0x18.
#define MINE_CLAMP_HEAD(K, LIM, B)                             \
    r.lh(v0, sp2_piece_rec::vel + 2 * (K), s2);                \
    r.nop();                                                   \
    r.slti(v1, v0, -(LIM));                                    \
    BEQ(v1, zero, (B) + 0xC, r.slti(v1, v0, (LIM) + 1))
#define MINE_CLAMP(B, K, LIM)                                  \
  BLOCK((B), 3)                                                \
    r.li(v0, -(LIM));                                          \
    J((B) + 0x18, r.sh(v0, sp2_piece_rec::vel + 2 * (K), s2)); \
  BLOCK((B) + 0xC, 2)                                          \
    BNE(v1, zero, (B) + 0x18, r.li(v0, (LIM)));                \
  BLOCK((B) + 0x14, 1)                                         \
    r.sh(v0, sp2_piece_rec::vel + 2 * (K), s2);

PSX_ROUTINE(8013F8B8, 8013F978, 8013F980, 8013F988, 8013F9A0, 8013F9C0, 8013FA30, 8013FA38, 8013FAAC, 8013FAF0,
            8013FB14, 8013FB28, 8013FB30, 8013FB78, 8013FB98, 8013FBD0, 8013FC04, 8013FC1C, 8013FCBC, 8013FD64,
            8013FEB8, 8013FECC, 8013FEF4, 8013FFB0, 80140100, 80140130, 801401E4, 801401EC, 80140270, 80140284,
            80140298)
  BLOCK(0x8013F8B8, 21)  // 
    r.addiu(sp, sp, -104);
    r.sw(s0, 64, sp);
    r.sw(s1, 68, sp);
    r.sw(s2, 72, sp);
    r.sw(s3, 76, sp);
    r.sw(s4, 80, sp);
    r.sw(s5, 84, sp);
    r.sw(s6, 88, sp);
    r.sw(s7, 92, sp);
    r.sw(fp, 96, sp);
    r.sw(ra, 100, sp);
    r.lui(s2, hi(sp2_pieces));
    r.addiu(s2, s2, lo(sp2_pieces));
    r.addiu(s1, s2, sp2_piece_rec::body);
    r.li(fp, sp2_piece_count - 1);
    r.lui(s3, hi(gv_rand_seed));
    r.li(s4, 1);
    r.addiu(s5, sp, frame_point);
    r.lui(s6, hi(gv_player));
    r.addiu(s6, s6, lo(gv_player));
    r.li(s7, 0x1000);
  BLOCK(0x8013F90C, 4)  // loop head: free and held-back mines are skipped
    r.lbu(v0, sp2_piece_rec::state, s2);
    r.nop();
    BEQ(v0, zero, 0x80140298, r.nop());
  BLOCK(0x8013F91C, 4)
    r.lbu(v0, sp2_piece_rec::delay, s2);
    r.nop();
    BEQ(v0, zero, 0x8013F934, r.addiu(v0, v0, -1));
  BLOCK(0x8013F92C, 2)
    J(0x80140298, r.sb(v0, sp2_piece_rec::delay, s2));
  BLOCK(0x8013F934, 13)  // V: the point before the move; S: scale 1.0; by the state
    r.lhu(v0, sp2_piece_rec::pos_x, s2);
    r.lhu(v1, sp2_piece_rec::pos_y, s2);
    r.lhu(a0, sp2_piece_rec::pos_z, s2);
    r.sh(v0, frame_point + 0, sp);
    r.sh(v1, frame_point + 2, sp);
    r.sh(a0, frame_point + 4, sp);
    r.lbu(v1, sp2_piece_rec::state, s2);
    r.sw(s7, scale + 0, sp);
    r.sw(s7, scale + 4, sp);
    r.sw(s7, scale + 8, sp);
    r.li(v0, sp2_piece_burst);
    BEQ(v1, v0, 0x8013F9E4, r.nop());
  BLOCK(0x8013F968, 2)
    BNE(v1, s4, 0x8013FA40, r.nop());
  BLOCK(0x8013F970, 2)  // appear: burst effects, shake, sound; body in list 5 and marker
    JAL(mine_burst, r.move(a0, s5));
  BLOCK(0x8013F978, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013F980, 2)
    JAL(res_play_sound, r.li(a0, appear_sound));
  BLOCK(0x8013F988, 6)
    r.li(v0, sp2_piece_fly);
    r.sb(v0, sp2_piece_rec::state, s2);
    r.li(a0, 5);
    r.move(a1, s1);
    JAL(res_link_body, r.move(a2, s2));
  BLOCK(0x8013F9A0, 8)
    r.li(v0, body_class);
    r.sh(v0, sp2_piece_rec::hit_class + 2, s2);
    r.sh(s4, sp2_piece_rec::hit_class, s2);
    r.li(v0, body_size);
    r.sh(v0, sp2_piece_rec::radius, s2);
    r.sh(v0, sp2_piece_rec::height, s2);
    JAL(res_add_point_marker, r.addiu(a0, s2, sp2_piece_rec::marker));
  BLOCK(0x8013F9C0, 2)
    J(0x80140064, r.nop());
  BLOCK(0x8013F9C8, 4)  // a roamer not yet launched drifts
    r.lbu(v0, sp2_piece_rec::launched, s2);
    r.nop();
    BEQ(v0, zero, 0x80140064, r.nop());
  BLOCK(0x8013F9D8, 2)
    J(0x8013FFB0, r.nop());
  BLOCK(0x8013F9E0, 1)
    r.nop();
  BLOCK(0x8013F9E4, 16)  // burst: squash and sink for eight frames
    r.lbu(v0, sp2_piece_rec::age, s2);
    r.nop();
    r.sll(v1, v0, 9);
    r.subu(v1, s7, v1);
    r.sll(a0, v0, 11);
    r.addu(a0, s7, a0);
    r.sw(v1, scale + 0, sp);
    r.sw(a0, scale + 4, sp);
    r.sw(v1, scale + 8, sp);
    r.lw(a1, sp2_piece_rec::pos_y, s2);
    r.nop();
    r.addiu(a1, a1, sink);
    r.sw(a1, sp2_piece_rec::pos_y, s2);
    r.sltiu(v0, v0, burst_frames);
    BNE(v0, zero, 0x80140064, r.nop());
  BLOCK(0x8013FA24, 3)  // over: free, body and marker removed
    r.sb(zero, sp2_piece_rec::state, s2);
    JAL(res_unlink_body, r.move(a0, s1));
  BLOCK(0x8013FA30, 2)
    JAL(res_remove_point_marker, r.addiu(a0, s2, sp2_piece_rec::marker));
  BLOCK(0x8013FA38, 2)
    J(0x80140064, r.nop());
  BLOCK(0x8013FA40, 18)  // moving: pos += vel; burst on life or a touch of the proximity body
    r.lh(v0, sp2_piece_rec::vel, s2);
    r.lw(v1, sp2_piece_rec::pos_x, s2);
    r.lh(a0, sp2_piece_rec::vel + 2, s2);
    r.addu(v1, v1, v0);
    r.lw(v0, sp2_piece_rec::pos_y, s2);
    r.sw(v1, sp2_piece_rec::pos_x, s2);
    r.addu(v0, v0, a0);
    r.lh(a0, sp2_piece_rec::vel + 4, s2);
    r.lw(v1, sp2_piece_rec::pos_z, s2);
    r.sw(v0, sp2_piece_rec::pos_y, s2);
    r.addu(v1, v1, a0);
    r.sw(v1, sp2_piece_rec::pos_z, s2);
    r.lbu(v0, sp2_piece_rec::age, s2);
    r.lbu(v1, sp2_piece_rec::life, s2);
    r.lw(a0, sp2_piece_rec::near_body, s2);
    r.sltu(v0, v1, v0);
    BNE(v0, zero, 0x8013FAA4, r.nop());
  BLOCK(0x8013FA88, 2)
    BEQ(a0, zero, 0x8013FAC0, r.li(v1, kind_touch));
  BLOCK(0x8013FA90, 5)
    r.lw(v0, body_rec::link, a0);
    r.nop();
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013FAC0, r.nop());
  BLOCK(0x8013FAA4, 2)
    JAL(mine_burst, r.move(a0, s5));
  BLOCK(0x8013FAAC, 5)
    r.sb(zero, sp2_piece_rec::age, s2);
    r.li(v0, sp2_piece_burst);
    r.sb(v0, sp2_piece_rec::state, s2);
    J(0x8013FBFC, r.li(a0, burst_sound));
  BLOCK(0x8013FAC0, 4)  // flying: a kind-11 contact of the embedded body is a hit
    r.lbu(v0, sp2_piece_rec::state, s2);
    r.li(v1, sp2_piece_fly);
    BNE(v0, v1, 0x8013FC04, r.nop());
  BLOCK(0x8013FAD0, 6)
    r.lw(v0, sp2_piece_rec::link, s2);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, kind_hit);
    BNE(v0, v1, 0x8013FC04, r.li(a0, hit_effect));
  BLOCK(0x8013FAE8, 2)
    JAL(res_spawn_effect, r.move(a1, s5));
  BLOCK(0x8013FAF0, 7)
    r.lbu(v0, sp2_piece_rec::hits, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, sp2_piece_rec::hits, s2);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x8013FB88, r.li(v0, sp2_piece_recoil));
  BLOCK(0x8013FB0C, 2)  // the last hit: burst, two sounds, maybe the scene query
    JAL(mine_burst, r.move(a0, s5));
  BLOCK(0x8013FB14, 5)
    r.sb(zero, sp2_piece_rec::age, s2);
    r.li(v0, sp2_piece_burst);
    r.sb(v0, sp2_piece_rec::state, s2);
    JAL(res_play_sound, r.li(a0, burst_sound));
  BLOCK(0x8013FB28, 2)
    JAL(res_play_sound, r.li(a0, last_hit_sound));
  BLOCK(0x8013FB30, 5)
    r.lui(v0, hi(query_done));
    r.lbu(v0, lo(query_done), v0);
    r.nop();
    BNE(v0, zero, 0x8013FC04, r.nop());
  BLOCK(0x8013FB44, 10)
    SEED_ADVANCE(v0, v1, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013FC04, r.nop());
  BLOCK(0x8013FB6C, 3)
    r.move(a0, s5);
    JAL(scene_query, r.nop());
  BLOCK(0x8013FB78, 4)
    r.lui(v1, hi(query_done));
    r.li(v0, 1);
    J(0x8013FC04, r.sb(v0, lo(query_done), v1));
  BLOCK(0x8013FB88, 4)  // a hit with points left: knocked back from the player
    r.sb(v0, sp2_piece_rec::state, s2);
    r.li(a0, hit_effect);
    JAL(res_spawn_effect, r.move(a1, s5));
  BLOCK(0x8013FB98, 14)
    r.li(v0, recoil_frames);
    r.sh(v0, sp2_piece_rec::recoil, s2);
    r.lhu(v0, sp2_piece_rec::pos_x, s2);
    r.lhu(v1, actor_rec::pos + 0, s6);
    r.lhu(a0, sp2_piece_rec::pos_z, s2);
    r.subu(v0, v0, v1);
    r.lhu(v1, actor_rec::pos + 8, s6);
    r.sh(v0, sp2_piece_rec::vel, s2);
    r.subu(a0, a0, v1);
    r.sh(a0, sp2_piece_rec::vel + 4, s2);
    r.sh(zero, sp2_piece_rec::vel + 2, s2);
    r.addiu(a0, s2, sp2_piece_rec::vel);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013FBD0, 11)
    r.li(v0, knock_lift);
    r.sh(v0, sp2_piece_rec::vel + 2, s2);
    r.lh(v0, sp2_piece_rec::vel, s2);
    r.nop();
    r.sra(v0, v0, 5);
    r.sh(v0, sp2_piece_rec::vel, s2);
    r.lh(v0, sp2_piece_rec::vel + 4, s2);
    r.nop();
    r.sra(v0, v0, 5);
    r.sh(v0, sp2_piece_rec::vel + 4, s2);
    r.li(a0, knock_sound);
  BLOCK(0x8013FBFC, 2)
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013FC04, 6)  // the trail, every moving frame
    r.li(a0, trail_group);
    r.move(a1, s5);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FC1C, 4)
    r.lbu(v0, sp2_piece_rec::state, s2);
    r.li(v1, sp2_piece_recoil);
    BNE(v0, v1, 0x8013FCB4, r.nop());
  BLOCK(0x8013FC2C, 6)  // knocked back: vel x 7 / 8, recoil - 1, flying again at 0
    r.lh(v0, sp2_piece_rec::vel, s2);
    r.lh(a1, sp2_piece_rec::vel + 2, s2);
    r.sll(v1, v0, 3);
    r.subu(v0, v1, v0);
    BGEZ(v0, 0x8013FC48, r.nop());
  BLOCK(0x8013FC44, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013FC48, 6)
    r.sra(v0, v0, 3);
    r.sh(v0, sp2_piece_rec::vel, s2);
    r.sll(v1, a1, 3);
    r.subu(a1, v1, a1);
    BGEZ(a1, 0x8013FC64, r.nop());
  BLOCK(0x8013FC60, 1)
    r.addiu(a1, a1, 7);
  BLOCK(0x8013FC64, 8)
    r.sra(a1, a1, 3);
    r.sh(a1, sp2_piece_rec::vel + 2, s2);
    r.lh(v0, sp2_piece_rec::vel + 4, s2);
    r.nop();
    r.sll(v1, v0, 3);
    r.subu(v0, v1, v0);
    BGEZ(v0, 0x8013FC88, r.nop());
  BLOCK(0x8013FC84, 1)
    r.addiu(v0, v0, 7);
  BLOCK(0x8013FC88, 9)
    r.sra(v0, v0, 3);
    r.sh(v0, sp2_piece_rec::vel + 4, s2);
    r.lhu(v0, sp2_piece_rec::recoil, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, sp2_piece_rec::recoil, s2);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013FCF8, r.li(v1, sp2_piece_fly));
  BLOCK(0x8013FCAC, 2)
    J(0x8013FCF8, r.sb(v1, sp2_piece_rec::state, s2));
  BLOCK(0x8013FCB4, 2)  // otherwise the bob
    JAL(res_sin, r.lh(a0, sp2_piece_rec::bob_angle, s2));
  BLOCK(0x8013FCBC, 10)
    r.sra(v0, v0, 8);
    r.lw(v1, sp2_piece_rec::pos_y, s2);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, sp2_piece_rec::pos_y, s2);
    r.lh(a0, sp2_piece_rec::bob_angle, s2);
    r.nop();
    r.addiu(a0, a0, bob_step);
    BGEZ(a0, 0x8013FCE8, r.move(v0, a0));
  BLOCK(0x8013FCE4, 1)
    r.addiu(v0, a0, 4095);
  BLOCK(0x8013FCE8, 4)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(a0, a0, v0);
    r.sh(a0, sp2_piece_rec::bob_angle, s2);
  BLOCK(0x8013FCF8, 5)  // no steering while knocked back
    r.lh(v0, sp2_piece_rec::recoil, s2);
    r.nop();
    r.slti(v0, v0, 2);
    BEQ(v0, zero, 0x80140064, r.nop());
  BLOCK(0x8013FD0C, 4)
    r.lbu(v0, sp2_piece_rec::kind, s2);
    r.nop();
    BNE(v0, zero, 0x80140054, r.nop());
  BLOCK(0x8013FD1C, 18)  // the seeker homes on the player
    MINE_TO_PLAYER(0);
    MINE_TO_PLAYER(1);
    MINE_TO_PLAYER(2);
    r.addiu(a0, sp, to_player);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013FD64, 4)  // a seeker found farther than 1024 gets a life
    r.lui(v1, 0x10);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013FD8C, r.nop());
  BLOCK(0x8013FD74, 5)
    r.lbu(v0, sp2_piece_rec::life, s2);
    r.nop();
    r.li(v1, 255);
    BNE(v0, v1, 0x8013FD8C, r.li(v0, seeker_life));
  BLOCK(0x8013FD88, 1)
    r.sb(v0, sp2_piece_rec::life, s2);
  BLOCK(0x8013FD8C, 30)  // vel := 31 vel / 32 + D / 1024, clamped
    MINE_SEEK_AXIS(0);
    r.nop();
    MINE_SEEK_AXIS(1);
    MINE_SEEK_AXIS(2);
    MINE_CLAMP_HEAD(0, seek_speed, 0x8013FE04);
    MINE_CLAMP(0x8013FE04, 0, seek_speed)
  BLOCK(0x8013FE1C, 5)
    MINE_CLAMP_HEAD(1, seek_climb, 0x8013FE30);
    MINE_CLAMP(0x8013FE30, 1, seek_climb)
  BLOCK(0x8013FE48, 5)
    MINE_CLAMP_HEAD(2, seek_speed, 0x8013FE5C);
    MINE_CLAMP(0x8013FE5C, 2, seek_speed)
  BLOCK(0x8013FE74, 5)  // every 32 frames, by chance, a sound
    r.lbu(v0, sp2_piece_rec::age, s2);
    r.nop();
    r.andi(v0, v0, 0x1F);
    BNE(v0, zero, 0x80140064, r.nop());
  BLOCK(0x8013FE88, 10)
    SEED_ADVANCE(v0, v1, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80140064, r.nop());
  BLOCK(0x8013FEB0, 2)
    JAL(res_play_sound, r.li(a0, seek_sound));
  BLOCK(0x8013FEB8, 2)
    J(0x80140064, r.nop());
  BLOCK(0x8013FEC0, 3)  // the roamer circles, sinks by vel y once more
    r.lh(a0, sp2_piece_rec::orbit_angle, s2);
    JAL(res_cos, r.nop());
  BLOCK(0x8013FECC, 10)
    r.sra(v0, v0, 8);
    r.lw(v1, sp2_piece_rec::pos_x, s2);
    r.lh(a0, sp2_piece_rec::vel + 2, s2);
    r.addu(v1, v1, v0);
    r.lw(v0, sp2_piece_rec::pos_y, s2);
    r.sw(v1, sp2_piece_rec::pos_x, s2);
    r.addu(v0, v0, a0);
    r.sw(v0, sp2_piece_rec::pos_y, s2);
    JAL(res_sin, r.lh(a0, sp2_piece_rec::orbit_angle, s2));
  BLOCK(0x8013FEF4, 8)  // its angle on; then the launch or the box
    r.sra(v0, v0, 8);
    r.lw(v1, sp2_piece_rec::pos_z, s2);
    r.lh(a0, sp2_piece_rec::orbit_angle, s2);
    r.addu(v1, v1, v0);
    r.addiu(a0, a0, orbit_step);
    r.sw(v1, sp2_piece_rec::pos_z, s2);
    BGEZ(a0, 0x8013FF18, r.move(v0, a0));
  BLOCK(0x8013FF14, 1)
    r.addiu(v0, a0, 4095);
  BLOCK(0x8013FF18, 7)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(a0, a0, v0);
    r.lh(v0, sp2_piece_rec::recoil, s2);
    r.sh(a0, sp2_piece_rec::orbit_angle, s2);
    BEQ(v0, s4, 0x8013FF4C, r.slti(v1, v1, launch_z));
  BLOCK(0x8013FF34, 2)
    BEQ(v1, zero, 0x8013F9C8, r.nop());
  BLOCK(0x8013FF3C, 4)
    r.lbu(v0, sp2_piece_rec::launched, s2);
    r.nop();
    BNE(v0, zero, 0x8013FFB0, r.nop());
  BLOCK(0x8013FF4C, 25)  // launched: a random velocity
    r.sb(s4, sp2_piece_rec::launched, s2);
    r.sh(zero, sp2_piece_rec::vel + 2, s2);
    r.nop();
    SEED_ADVANCE(v0, v1, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x7F);
    r.addiu(v0, v0, -64);
    r.sh(v0, sp2_piece_rec::vel, s2);
    SEED_ADVANCE(v0, v1, seed, s3, r.li(a0, -8));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.subu(v0, a0, v0);
    r.sh(v0, sp2_piece_rec::vel + 4, s2);
    JAL(res_play_sound, r.li(a0, seek_sound));
  BLOCK(0x8013FFB0, 5)  // the box: off a wall, bounced back
    r.lw(v0, sp2_piece_rec::pos_x, s2);
    r.nop();
    r.slti(v1, v0, -box_x);
    BEQ(v1, zero, 0x8013FFD8, r.li(v1, -box_x));
  BLOCK(0x8013FFC4, 5)
    r.sw(v1, sp2_piece_rec::pos_x, s2);
    r.lhu(v0, sp2_piece_rec::vel, s2);
    r.nop();
    r.negu(v0, v0);
    r.sh(v0, sp2_piece_rec::vel, s2);
  BLOCK(0x8013FFD8, 5)
    r.lw(v0, sp2_piece_rec::pos_x, s2);
    r.nop();
    r.slti(v1, v0, box_x + 1);
    BNE(v1, zero, 0x80140000, r.li(v1, box_x));
  BLOCK(0x8013FFEC, 5)
    r.sw(v1, sp2_piece_rec::pos_x, s2);
    r.lhu(v0, sp2_piece_rec::vel, s2);
    r.nop();
    r.negu(v0, v0);
    r.sh(v0, sp2_piece_rec::vel, s2);
  BLOCK(0x80140000, 5)
    r.lw(v0, sp2_piece_rec::pos_z, s2);
    r.nop();
    r.slti(v1, v0, box_near);
    BEQ(v1, zero, 0x80140028, r.li(v1, box_near));
  BLOCK(0x80140014, 5)
    r.sw(v1, sp2_piece_rec::pos_z, s2);
    r.lhu(v0, sp2_piece_rec::vel + 4, s2);
    r.nop();
    r.negu(v0, v0);
    r.sh(v0, sp2_piece_rec::vel + 4, s2);
  BLOCK(0x80140028, 5)
    r.lw(v0, sp2_piece_rec::pos_z, s2);
    r.nop();
    r.slti(v1, v0, box_far + 1);
    BNE(v1, zero, 0x80140064, r.li(v1, box_far));
  BLOCK(0x8014003C, 6)
    r.sw(v1, sp2_piece_rec::pos_z, s2);
    r.lhu(v0, sp2_piece_rec::vel + 4, s2);
    r.nop();
    r.negu(v0, v0);
    J(0x80140064, r.sh(v0, sp2_piece_rec::vel + 4, s2));
  BLOCK(0x80140054, 2)  // kind 1 roams; other kinds do not steer
    BNE(v0, s4, 0x80140064, r.nop());
  BLOCK(0x8014005C, 2)
    J(0x8013FEC0, r.nop());
  BLOCK(0x80140064, 14)  // tail: marker, age; the proximity body while flying near the player
    r.lhu(v0, sp2_piece_rec::pos_x, s2);
    r.lhu(v1, sp2_piece_rec::pos_y, s2);
    r.lhu(a0, sp2_piece_rec::pos_z, s2);
    r.sh(v0, sp2_piece_rec::marker, s2);
    r.sh(v1, sp2_piece_rec::marker + 2, s2);
    r.sh(a0, sp2_piece_rec::marker + 4, s2);
    r.lbu(v0, sp2_piece_rec::age, s2);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, sp2_piece_rec::age, s2);
    r.lbu(v0, sp2_piece_rec::state, s2);
    r.li(v1, sp2_piece_fly);
    BNE(v0, v1, 0x80140100, r.nop());
  BLOCK(0x8014009C, 6)
    r.lw(v0, actor_rec::pos + 0, s6);
    r.lw(v1, sp2_piece_rec::pos_x, s2);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x801400BC, r.slti(v1, v0, near));
  BLOCK(0x801400B4, 2)
    r.negu(v0, v0);
    r.slti(v1, v0, near);
  BLOCK(0x801400BC, 2)
    BEQ(v1, zero, 0x80140100, r.nop());
  BLOCK(0x801400C4, 6)
    r.lw(v0, actor_rec::pos + 8, s6);
    r.lw(v1, sp2_piece_rec::pos_z, s2);
    r.nop();
    r.subu(v0, v0, v1);
    BGEZ(v0, 0x801400E4, r.slti(v1, v0, near));
  BLOCK(0x801400DC, 2)
    r.negu(v0, v0);
    r.slti(v1, v0, near);
  BLOCK(0x801400E4, 2)
    BEQ(v1, zero, 0x80140100, r.nop());
  BLOCK(0x801400EC, 5)
    r.addiu(a0, s2, sp2_piece_rec::near_body);
    r.move(a1, s2);
    r.li(a2, near_radius);
    JAL(body_request, r.li(a3, near_class));
  BLOCK(0x80140100, 4)  // one hit point left: smoke every fourth frame
    r.lbu(v0, sp2_piece_rec::hits, s2);
    r.nop();
    BNE(v0, s4, 0x801401EC, r.lbu(v1, sp2_piece_rec::age, s2));
  BLOCK(0x80140110, 4)
    r.nop();
    r.andi(v1, v1, 3);
    BNE(v1, zero, 0x801401EC, r.addiu(s0, sp, smoke_point));
  BLOCK(0x80140120, 4)
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140130, 45)
    MINE_SMOKE_DRAW(sp2_piece_rec::pos_x);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, -128);
    r.sh(v0, 0, s0);
    MINE_SMOKE_DRAW(sp2_piece_rec::pos_y);
    r.subu(v0, v1, v0);
    r.sh(v0, 2, s0);
    MINE_SMOKE_DRAW(sp2_piece_rec::pos_z);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, -128);
    r.sh(v0, 4, s0);
    r.lw(v0, 0, s0);
    r.lw(v1, 4, s0);
    r.sw(v0, smoke_copy + 0, sp);
    r.sw(v1, smoke_copy + 4, sp);
    r.li(a0, smoke_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, smoke_copy));
  BLOCK(0x801401E4, 2)
    JAL(res_emit_at_point, r.addiu(a0, sp, smoke_copy));
  BLOCK(0x801401EC, 9)  // the animation loops over entry 0
    r.lhu(v0, sp2_piece_rec::anim_frame, s2);
    r.lw(v1, sp2_piece_rec::anim_table, s2);
    r.addiu(v0, v0, 1);
    r.sh(v0, sp2_piece_rec::anim_frame, s2);
    r.lhu(a0, 2, v1);
    r.andi(v0, v0, 0xFFFF);
    r.sltu(a0, a0, v0);
    BEQ(a0, zero, 0x8014021C, r.move(s0, zero));
  BLOCK(0x80140210, 3)
    r.lhu(v0, 0, v1);
    r.nop();
    r.sh(v0, sp2_piece_rec::anim_frame, s2);
  BLOCK(0x8014021C, 4)  // damaged: blinks and keeps its heading
    r.lbu(v0, sp2_piece_rec::hits, s2);
    r.nop();
    BNE(v0, s4, 0x8014024C, r.nop());
  BLOCK(0x8014022C, 5)
    r.lbu(v0, sp2_piece_rec::age, s2);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80140270, r.nop());
  BLOCK(0x80140240, 3)
    r.lui(s0, hi(sp2_blink_colour));
    J(0x80140270, r.ori(s0, s0, sp2_blink_colour & 0xFFFF));
  BLOCK(0x8014024C, 7)  // heading along a non-zero velocity
    r.lh(v0, sp2_piece_rec::vel, s2);
    r.lh(v1, sp2_piece_rec::vel + 2, s2);
    r.lh(a0, sp2_piece_rec::vel + 4, s2);
    r.or_(v0, v0, v1);
    r.or_(v0, v0, a0);
    BEQ(v0, zero, 0x80140270, r.addiu(a0, s2, sp2_piece_rec::vel));
  BLOCK(0x80140268, 2)
    JAL(res_normalize_vector, r.addiu(a1, s2, sp2_piece_rec::dir));
  BLOCK(0x80140270, 5)
    r.move(a0, s2);
    r.addiu(a1, sp, scale);
    r.move(a2, s0);
    JAL(model_draw, r.move(a3, zero));
  BLOCK(0x80140284, 5)
    r.move(a0, s1);
    r.li(a1, sp2_shadow_y);
    r.li(a2, shadow_size);
    JAL(res_draw_shadow, r.move(a3, zero));
  BLOCK(0x80140298, 4)  // the next mine
    r.addiu(fp, fp, -1);
    r.addiu(s2, s2, sp2_piece_rec::size);
    BGEZ(fp, 0x8013F90C, r.addiu(s1, s1, sp2_piece_rec::size));
  BLOCK(0x801402A8, 12)
    r.lw(ra, 100, sp);
    r.lw(fp, 96, sp);
    r.lw(s7, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END
