// The falling breakable actor (update routine 0x8013E200, a0 = actor) and its sway
// (0x8013E02C). The actor comes into play 2000 units above its placement, drifting by
// (49 work_vec) >> 12, falls under gravity 7 a frame and lands on the floor. Its variant
// (work_dd, bit 8 of an advanced gv_rand_seed) decides the rest: variant 0 comes to rest at
// its first landing, gives its cue (effect 6, sound 0xAF, motion mode 0) whenever its
// animation stands at frame 0 and, at rest, sways across its direction of launch; variant 1
// bounces at half its speed with the cue at each landing and comes to rest at the fifth
// with a looping sound (0x707C). At rest, once the resident area test around it fires, it
// is destroyed (0x8013E11C: effect, debris pool A, sound, removal) and the frame ends there;
// otherwise it keeps a contact sphere of radius 200 at its aux point, renewed whenever no
// 10-frame wait after a contact is running. Its shadow is 300 - 100 (pos y - aux y) / 1024.
//
// Update frame 56 bytes: s0 at sp+32, s1 (the actor) at +36, s2 at +40, s3 at +44, ra at +48;
// sp+16..+24 carry the fifth to seventh arguments. s0 = 1 in the set-up, then the state read
// at the dispatch; s2 = the variant read at a landing; s3 = class word A of the falling
// sphere (0, or 0xA00 in the frame of a variant-1 landing).
//
// Sway (a0 = actor, a1 = step, a2 = amplitude, a3 = mode): B = amplitude sin(heading) >> 12,
// res_apply_actor_step (actor, step as s16), A likewise from the new heading; mode 0 adds
// (work_vec z (A - B)) >> 12 to vel x and takes (work_vec x (A - B)) >> 12 from vel z, any
// other mode sets vel y := A. Frame 40 bytes: s0 to s4 at sp+16..+32, ra at +36; s2 the
// actor, s0 the step, s3 the amplitude, s1 the mode, s4 = B.
//
// The update routine is a variant of area01's falling object's root: its fall start, variant
// draw, shadow and cue test, falling sphere, area test and contact are the same guest code and
// are written once in slot_b/area01/falling_object.h.
#include "psx_routine.h"
#include "guest/area04/flyer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area01/falling_object.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t clear_bit6 = ~0x40;
constexpr int16_t shadow_base = 300;
constexpr int16_t actor_height = 800;
constexpr uint16_t actor_class = 0x8103;
constexpr int16_t gravity = 7;
constexpr int16_t cue_effect = 6;
constexpr int16_t cue_sound = 0xAF;
constexpr int16_t rest_landing = 5;
constexpr uint16_t bounce_class = 0xA00;
constexpr int16_t loop_sound = 0x707C;
constexpr int16_t loop_range = 0x1000;
constexpr int16_t rest_speed = 0x31;
constexpr int16_t sway_step = 0x10;
constexpr int16_t sway_amplitude = 200;
constexpr uint32_t epilogue = 0x8013E5E0;
}  // namespace

// ---- the sway ----
PSX_ROUTINE(8013E02C, 8013E060, 8013E07C, 8013E090, 8013E0EC)
  BLOCK(0x8013E02C, 13)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(ra, 36, sp);
    r.move(s2, a0);
    r.move(s3, a2);
    r.move(s1, a3);
    r.lh(a0, actor_rec::heading, a0);
    JAL(res_sin, r.move(s0, a1));
  BLOCK(0x8013E060, 7)                                // B, then the step
    r.mult(v0, s3);
    r.mflo(v0);
    r.sll(s0, s0, 16);
    r.sra(s4, v0, 12);
    r.move(a0, s2);
    JAL(res_apply_actor_step, r.sra(a1, s0, 16));
  BLOCK(0x8013E07C, 3)
    r.lh(a0, actor_rec::heading, s2);
    BNE(s1, zero, 0x8013E0E4, r.nop());
  BLOCK(0x8013E088, 2)
    JAL(res_sin, r.nop());
  BLOCK(0x8013E090, 21)                               // mode 0: across the launch direction
    r.mult(v0, s3);
    r.lh(v1, actor_rec::work_vec + 4, s2);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.subu(v0, v0, s4);                               // A - B
    r.mult(v1, v0);
    r.lhu(a0, actor_rec::vel, s2);
    r.lh(v1, actor_rec::work_vec, s2);
    r.mflo(a1);
    r.sra(a1, a1, 12);
    r.addu(a0, a0, a1);
    r.sh(a0, actor_rec::vel, s2);
    r.mult(v1, v0);
    r.lhu(a0, actor_rec::vel + 4, s2);
    r.nop();
    r.mflo(a1);
    r.sra(a1, a1, 12);
    r.subu(a0, a0, a1);
    r.sh(a0, actor_rec::vel + 4, s2);
    J(0x8013E0FC, r.nop());
  BLOCK(0x8013E0E4, 2)
    JAL(res_sin, r.nop());
  BLOCK(0x8013E0EC, 4)                                // any other mode: vertical speed A
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, actor_rec::vel + 2, s2);
  BLOCK(0x8013E0FC, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the update routine ----
PSX_ROUTINE(8013E200, 8013E274, 8013E280, 8013E310, 8013E338, 8013E3A4, 8013E3B0, 8013E3BC,
            8013E3F4, 8013E408, 8013E480, 8013E48C, 8013E498, 8013E4D8, 8013E52C, 8013E544,
            8013E560, 8013E574, 8013E59C, 8013E5A4, 8013E5B0, 8013E5C4, 8013E5D0, 8013E5E0)
  BLOCK(0x8013E200, 12)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s0, 32, sp);
    r.lw(v0, actor_rec::flags, s1);
    r.move(a1, zero);
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x8013E32C, r.li(s0, 1));
  // ---- one-time set-up ----
  BLOCK(0x8013E230, 17)
    r.li(v0, shadow_base);
    r.sh(v0, actor_rec::shadow_size, s1);
    r.li(v0, actor_height);
    r.sh(v0, actor_rec::height, s1);
    r.li(v0, actor_class);
    r.sh(v0, actor_rec::hit_class_b, s1);
    r.sb(zero, actor_rec::timer, s1);
    r.sh(s0, actor_rec::radius, s1);
    r.sh(s0, actor_rec::hit_class, s1);
    r.sb(s0, actor_rec::flag_8e, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.li(v1, clear_bit6);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    r.move(a0, s1);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013E274, 3)
    r.move(a0, s1);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013E280, 36)
    FALLING_FALL_START();
    r.sll(v0, v1, 1);                                 // drift: work_vec * 49 >> 12
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 12);
    r.sh(v0, actor_rec::vel, s1);
    r.sll(v0, a1, 1);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 4);
    r.addu(v0, v0, a1);
    r.sra(v0, v0, 12);
    r.sh(v0, actor_rec::vel + 4, s1);
    FALLING_DRAW_VARIANT();                           // the variant: bit 8 of a new seed
    JAL(debris_a_setup, r.move(a0, s1));
  BLOCK(0x8013E310, 7)
    r.sb(s0, actor_rec::anim, s1);
    r.lw(v1, actor_rec::anim_table, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.lhu(v1, anim_entry::size + anim_entry::first, v1);
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
  // ---- every frame ----
  BLOCK(0x8013E32C, 3)
    r.lh(a1, actor_rec::radius, s1);
    JAL(res_actor_begin_frame, r.move(a0, s1));
  FALLING_SHADOW_CUE_TEST(0x8013E338, 0x8013E3BC);   // shadow: 300 - d * 100 / 1024
  BLOCK(0x8013E390, 5)                                // variant 0 at frame 0: the cue
    r.li(a1, cue_effect);
    r.move(a2, zero);
    r.sw(zero, 16, sp);
    JAL(res_spawn_actor_effect, r.move(a3, zero));
  BLOCK(0x8013E3A4, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013E3B0, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013E3BC, 4)                                // state dispatch
    r.lbu(s0, actor_rec::state, s1);
    r.li(v0, breakable_falling);
    BEQ(s0, v0, 0x8013E3E0, r.move(a0, s1));
  BLOCK(0x8013E3CC, 3)
    r.li(v0, breakable_resting);
    BEQ(s0, v0, 0x8013E534, r.nop());
  BLOCK(0x8013E3D8, 2)
    J(epilogue, r.nop());
  // ---- state 1: falling ----
  BLOCK(0x8013E3E0, 5)
    r.lhu(v0, actor_rec::vel + 2, s1);
    r.move(s3, zero);
    r.addiu(v0, v0, gravity);
    JAL(res_move_actor, r.sh(v0, actor_rec::vel + 2, s1));
  BLOCK(0x8013E3F4, 5)
    r.move(a0, s1);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013E408, 6)
    r.lw(v1, actor_rec::pos + 4, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // the floor height
    r.slt(v1, v0, v1);
    BEQ(v1, zero, 0x8013E500, r.nop());               // not landed
  BLOCK(0x8013E420, 6)                                // landed
    r.sw(v0, actor_rec::pos + 4, s1);
    r.lbu(v0, actor_rec::timer, s1);
    r.lbu(s2, actor_rec::work_dd, s1);
    r.addiu(v0, v0, 1);
    BEQ(s2, s0, 0x8013E468, r.sb(v0, actor_rec::timer, s1));
  BLOCK(0x8013E438, 2)
    BNE(s2, zero, 0x8013E500, r.nop());               // no other variant reacts
  BLOCK(0x8013E440, 10)                               // variant 0 rests at once
    r.sh(zero, actor_rec::vel + 4, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.li(v1, breakable_resting);
    r.sb(v1, actor_rec::state, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::first, v0);
    J(0x8013E500, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013E468, 6)                                // variant 1: the landing cue
    r.move(a0, s1);
    r.li(a1, cue_effect);
    r.move(a2, zero);
    r.move(a3, zero);
    JAL(res_spawn_actor_effect, r.sw(zero, 16, sp));
  BLOCK(0x8013E480, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013E48C, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013E498, 4)
    r.lbu(v0, actor_rec::timer, s1);
    r.li(v1, rest_landing);
    BNE(v0, v1, 0x8013E4E4, r.li(s3, bounce_class));  // not the fifth: a bounce
  BLOCK(0x8013E4A8, 12)                               // the fifth landing: at rest
    r.sh(zero, actor_rec::vel + 4, s1);
    r.sw(zero, actor_rec::vel, s1);                   // vel y and x
    r.li(v1, breakable_resting);
    r.sb(v1, actor_rec::state, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.sb(s0, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.li(a0, loop_sound);
    r.li(a1, loop_range);
    r.addiu(a2, s1, actor_rec::pos);
    JAL(res_start_loop_sound, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013E4D8, 3)
    r.sb(v0, actor_rec::sound, s1);
    J(0x8013E500, r.nop());
  BLOCK(0x8013E4E4, 7)                                // bounce: vel y = -vel y / 2
    r.lh(v0, actor_rec::vel + 2, s1);
    r.nop();
    r.negu(v0, v0);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, actor_rec::vel + 2, s1);
  BLOCK(0x8013E500, 11)                               // the falling sphere (not kept)
    FALLING_SPHERE();
  BLOCK(0x8013E52C, 2)
    J(epilogue, r.nop());
  // ---- state 2: at rest ----
  // the area test: destroyed, the record gone
  FALLING_REST_AREA_TEST(0x8013E534, rest_speed, breakable_destroy, epilogue);
  BLOCK(0x8013E57C, 4)
    r.lbu(v0, actor_rec::work_dd, s1);
    r.nop();
    BNE(v0, zero, 0x8013E59C, r.move(a0, s1));
  BLOCK(0x8013E58C, 4)                                // variant 0 sways
    r.li(a1, sway_step);
    r.li(a2, sway_amplitude);
    JAL(breakable_sway, r.move(a3, zero));
  BLOCK(0x8013E59C, 2)
    JAL(res_move_actor, r.move(a0, s1));
  FALLING_REST_CONTACT(0x8013E5A4, epilogue, breakable_sphere);   // waiting: no sphere
  BLOCK(0x8013E5E0, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
