// The falling object (guest 0x8013F740) and its shard pool: an object that comes into play
// 2000 units above its placement, falls under gravity (7 a frame) onto the floor and rests
// there - at once in variant 0, after one bounce at a quarter of its speed in variant 1,
// which keeps a looping sound while it rests - guarding its place with a contact sphere;
// when the resident area test fires it breaks into 20 tumbling shards and leaves play.
//
// Root frame: 56 bytes, s0 at sp+32, s1 (the actor) at +36, s2 at +40, s3 at +44, ra at
// +48; sp+16..+24 carry the fifth to seventh arguments. s0 = 1 and s2 = 2 (the two states,
// the variant that bounces, the landing that stops it), s3 = class word A of the frame's
// sphere (0, or 0xA00 in the frame of a variant-1 landing).
//
// The set-up (flags bit 3 clear) runs both resident placement calls, lifts the object by
// 2000, gives it a drift of (work_vec * 35) >> 13, draws its variant from bit 8 of
// gv_rand_seed and registers the shard routine; the resident program's state (1 falling,
// 2 resting) is left as it is. Every frame: res_actor_begin_frame, the shadow
// 300 - (pos y - aux y) * 100 / 1024 (toward zero) and, for variant 0 at animation frame 0,
// the frame cue (effect 6, sound 178, motion mode 0). After the break-up nothing more runs
// on the removed record in that frame.
//
// The shard routine (0x8013F4B4, registered, no arguments) moves every live shard (life
// byte non-zero) by its velocity, adds gravity 7, turns its angles by its spins (modulo
// 4096, toward zero) and, unless res_test_point_culled says otherwise, draws it: rotation
// and uniform scale into its matrix, then res_prepare_model, res_update_model and
// res_draw_model into the ordering table of the buffer being built. Frame 56 bytes: s0 (the
// record) at sp+32, s1 (its number) at +36, s2 (gv_main) at +40, s3 (gv_main + 0x80) at
// +44, ra at +48; the scale vector at sp+16..+24.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area01/falling_object.h"
#include "shared/fragment_steps.h"

using namespace psx;

namespace {
struct FallingObject {
    static constexpr uint32_t shard_setup = 0x8013F124;
    static constexpr uint32_t shard_burst = 0x8013F1CC;
    static constexpr uint32_t shard_walker = 0x8013F4B4;
    static constexpr uint32_t breakup = 0x8013F65C;
    static constexpr uint32_t sphere = 0x8013F6DC;
    static constexpr uint32_t shard_pool = ov_shard_pool;
};
using L = FallingObject;

constexpr int16_t set_up_bit = 8;
constexpr int16_t clear_bit6 = ~0x40;
constexpr int16_t shadow_base = 300;
constexpr int16_t object_height = 800;
constexpr uint16_t object_class = 0x8103;
constexpr int16_t gravity = 7;
constexpr int16_t cue_effect = 6;
constexpr int16_t cue_sound = 178;
constexpr int16_t rest_move_speed = 35;
constexpr uint16_t bounce_class = 0xA00;
constexpr int16_t loop_sound = 0x707C;
constexpr int16_t loop_volume = 0x1000;
constexpr int16_t ot_offset = main_rec::buf + frame_buf_rec::ot;
static_assert(gv_main + ot_offset == 0x800EC3D0);
}  // namespace

PSX_ROUTINE_USING(8013F124, area01::shard_setup<L>, 8013F14C, 8013F17C, 8013F188)
PSX_ROUTINE_USING(8013F1CC, area01::shard_burst<L>)

// ---- the shard routine ----
PSX_ROUTINE(8013F4B4, 8013F5BC, 8013F5D0, 8013F5F0, 8013F5FC, 8013F604, 8013F630)
  BLOCK(0x8013F4B4, 12)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, zero);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.lui(s2, hi(gv_main));
    r.addiu(s2, s2, lo(gv_main));
    r.addiu(s3, s2, ot_offset);
    r.sw(ra, 48, sp);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(ov_shard_pool));
    r.addiu(s0, s0, lo(ov_shard_pool));
  BLOCK(0x8013F4E4, 4)                                // per record
    r.lbu(v0, shard_rec::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F630, r.addiu(v0, v0, -1));   // not live
  BLOCK(0x8013F4F4, 21)
    r.sb(v0, shard_rec::life, s0);
    FRAGMENT_MOVE_FALL(shard_rec::pos, shard_rec::vel, gravity);
    // the angles turn by the spins, mod 4096; the culling query
    FRAGMENT_TUMBLE_CULL(0x8013F530, shard_rec::angle, shard_rec::spin, shard_rec::pos);
  FRAGMENT_ROTATE(0x8013F5BC, 0x8013F630, shard_rec::angle, shard_rec::matrix);   // culled: not drawn
  BLOCK(0x8013F5D0, 8)                                // the uniform scale vector at sp+16
    r.lh(v0, shard_rec::scale, s0);
    r.lw(a0, shard_rec::matrix, s0);
    r.addiu(a1, sp, 16);
    r.sw(v0, 16, sp);
    r.sw(v0, 20, sp);
    r.sw(v0, 24, sp);
    JAL(res_scale_matrix, r.nop());
  FRAGMENT_MODEL_DRAW(0x8013F5F0, s2, s3);
  BLOCK(0x8013F630, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, shard_count);
    BNE(v0, zero, 0x8013F4E4, r.addiu(s0, s0, shard_rec::size));
  BLOCK(0x8013F640, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END

PSX_ROUTINE_USING(8013F65C, area01::breakup<L>, 8013F680, 8013F688, 8013F694, 8013F6B4, 8013F6CC)
PSX_ROUTINE_USING(8013F6DC, area01::sphere<L>, 8013F72C)

// ---- the root ----
// The body accepts "every block start of the plain translation except 0x8013F740 and
// 0x8013F774".
PSX_BODY_ACCEPTS(8013F740, 8013F7B4, 8013F7C0, 8013F860, 8013F870, 8013F87C, 8013F8A8, 8013F8AC,
                 8013F8CC, 8013F8D4, 8013F8E8, 8013F8F4, 8013F900, 8013F910, 8013F918, 8013F920,
                 8013F938, 8013F94C, 8013F964, 8013F97C, 8013F984, 8013F9A8, 8013F9C4, 8013F9D0,
                 8013F9DC, 8013F9EC, 8013FA18, 8013FA24, 8013FA38, 8013FA3C, 8013FA44, 8013FA70,
                 8013FA78, 8013FA88, 8013FAA4, 8013FAB0, 8013FAB8, 8013FAC0, 8013FAC8, 8013FAD4,
                 8013FAE0, 8013FAE8, 8013FAF4, 8013FAFC, 8013FB04)
PSX_ROUTINE(8013F740, 8013F7B4, 8013F7C0, 8013F860, 8013F87C, 8013F8E8, 8013F8F4, 8013F900,
            8013F938, 8013F94C, 8013F9C4, 8013F9D0, 8013F9DC, 8013FA18, 8013FA70, 8013FA88,
            8013FAA4, 8013FAB8, 8013FAC8, 8013FAD4, 8013FAE8, 8013FAF4, 8013FB04)
  BLOCK(0x8013F740, 13)
    r.addiu(sp, sp, -56);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(ra, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s0, 32, sp);
    r.lw(v0, actor_rec::flags, s1);
    r.li(s2, 2);
    r.li(s0, 1);
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x8013F870, r.nop());
  // ---- one-time set-up ----
  BLOCK(0x8013F774, 16)
    r.li(v0, shadow_base);
    r.sh(v0, actor_rec::shadow_size, s1);
    r.li(v0, object_height);
    r.sh(v0, actor_rec::height, s1);
    r.sh(s0, actor_rec::hit_class, s1);
    r.li(v0, object_class);
    r.sh(v0, actor_rec::hit_class_b, s1);
    r.sb(zero, actor_rec::timer, s1);
    r.sh(s0, actor_rec::radius, s1);
    r.sb(s0, actor_rec::flag_8e, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.li(v1, clear_bit6);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s1);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013F7B4, 3)
    r.move(a0, s1);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013F7C0, 40)
    FALLING_FALL_START();
    r.sll(v0, v1, 3);                                 // drift: work_vec * 35 >> 13
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, v1);
    r.sra(v0, v0, 13);
    r.sh(v0, actor_rec::vel, s1);
    r.sll(v0, a1, 3);
    r.addu(v0, v0, a1);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, a1);
    r.sra(v0, v0, 13);
    r.sh(v0, actor_rec::vel + 4, s1);
    FALLING_DRAW_VARIANT();                           // the variant: bit 8 of a new seed
    r.lw(v0, actor_rec::anim_table, s1);
    r.sb(s0, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.move(a0, s1);
    JAL(L::shard_setup, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013F860, 4)
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s1);
  // ---- every frame ----
  BLOCK(0x8013F870, 3)
    r.lh(a1, actor_rec::radius, s1);
    JAL(res_actor_begin_frame, r.move(a0, s1));
  FALLING_SHADOW_CUE_TEST(0x8013F87C, 0x8013F900);   // shadow: 300 - d * 100 / 1024
  BLOCK(0x8013F8D4, 5)                                // variant 0 at frame 0: the frame cue
    r.li(a1, cue_effect);
    r.move(a2, zero);
    r.sw(zero, 16, sp);
    JAL(res_spawn_actor_effect, r.move(a3, zero));
  BLOCK(0x8013F8E8, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013F8F4, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013F900, 4)                                // state dispatch
    r.lbu(v1, actor_rec::state, s1);
    r.move(a0, s1);
    BEQ(v1, s0, 0x8013F920, r.nop());
  BLOCK(0x8013F910, 2)
    BEQ(v1, s2, 0x8013FA78, r.nop());
  BLOCK(0x8013F918, 2)
    J(0x8013FB04, r.nop());
  // ---- state 1: falling ----
  BLOCK(0x8013F920, 6)
    r.lhu(v0, actor_rec::vel + 2, s1);
    r.nop();
    r.addiu(v0, v0, gravity);
    r.sh(v0, actor_rec::vel + 2, s1);
    JAL(res_move_actor, r.move(a0, s1));
  BLOCK(0x8013F938, 5)
    r.move(a0, s1);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_get_actor_floor, r.move(a3, zero));
  BLOCK(0x8013F94C, 6)
    r.lw(v1, actor_rec::pos + 4, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // the floor height
    r.slt(v1, v0, v1);
    BEQ(v1, zero, 0x8013FA44, r.move(s3, zero));      // not landed
  BLOCK(0x8013F964, 6)                                // landed
    r.sw(v0, actor_rec::pos + 4, s1);
    r.lbu(v0, actor_rec::timer, s1);
    r.lbu(v1, actor_rec::work_dd, s1);
    r.addiu(v0, v0, 1);
    BEQ(v1, s0, 0x8013F9A8, r.sb(v0, actor_rec::timer, s1));
  BLOCK(0x8013F97C, 2)
    BNE(v1, zero, 0x8013FA44, r.nop());               // no other variant reacts
  BLOCK(0x8013F984, 9)                                // variant 0 stops at once
    r.sh(zero, actor_rec::vel, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.sb(s2, actor_rec::state, s1);
    r.sb(zero, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::first, v0);
    J(0x8013FA44, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013F9A8, 7)                                // variant 1: the landing cue
    r.move(a0, s1);
    r.li(a1, cue_effect);
    r.move(a2, zero);
    r.move(a3, zero);
    r.sw(zero, 16, sp);
    JAL(res_spawn_actor_effect, r.nop());
  BLOCK(0x8013F9C4, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, cue_sound));
  BLOCK(0x8013F9D0, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.move(a1, zero));
  BLOCK(0x8013F9DC, 4)
    r.lbu(v0, actor_rec::timer, s1);
    r.addiu(a2, s1, actor_rec::pos);
    BNE(v0, s2, 0x8013FA24, r.li(s3, bounce_class));  // first landing: a bounce
  BLOCK(0x8013F9EC, 11)                               // second landing: at rest
    r.sh(zero, actor_rec::vel, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.lw(v0, actor_rec::anim_table, s1);
    r.sb(s2, actor_rec::state, s1);
    r.sb(s0, actor_rec::anim, s1);
    r.lhu(v0, anim_entry::size + anim_entry::first, v0);
    r.li(a1, loop_volume);
    r.li(a0, loop_sound);
    JAL(res_start_loop_sound, r.sh(v0, actor_rec::anim_frame, s1));
  BLOCK(0x8013FA18, 3)
    r.sb(v0, actor_rec::sound, s1);
    J(0x8013FA44, r.li(s3, bounce_class));
  BLOCK(0x8013FA24, 5)                                // bounce: vel y = -vel y / 4
    r.lh(v0, actor_rec::vel + 2, s1);
    r.nop();
    r.negu(v0, v0);
    BGEZ(v0, 0x8013FA3C, r.nop());
  BLOCK(0x8013FA38, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013FA3C, 2)
    r.sra(v0, v0, 2);
    r.sh(v0, actor_rec::vel + 2, s1);
  BLOCK(0x8013FA44, 11)                               // the falling object's sphere
    FALLING_SPHERE();
  BLOCK(0x8013FA70, 2)
    J(0x8013FB04, r.nop());
  // ---- state 2: resting ----
  // the area test: a break-up ends the frame, the record gone
  FALLING_REST_AREA_TEST(0x8013FA78, rest_move_speed, L::breakup, 0x8013FB04);
  BLOCK(0x8013FAC0, 2)
    JAL(res_move_actor, r.move(a0, s1));
  FALLING_REST_CONTACT(0x8013FAC8, 0x8013FB04, L::sphere);  // cooling down: no sphere
  BLOCK(0x8013FB04, 7)
    r.lw(ra, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
