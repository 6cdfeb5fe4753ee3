// area05's pushing object: a large actor (radius 300, height 780) with two linked parts of
// its own (slot_b/area05/linked_part.cpp). It sleeps until the resident program delivers
// event 1, wakes, and then cycles through idle, strike and flinch states. While the player
// stands in its view cone (90 degrees, 0x400 units) its blast releases two effect groups
// 710 above it and starts a push: for twelve frames the player's displacement is written
// from actor_rec.speed (120, then 10 less each frame) while a looping sound plays. A part
// that is hit sets its bit in gv_part_hit_mask; the object then flinches, and with both
// bits set it collapses into its final state.
//
//   root          0x8013E9D8 (a0 = actor_rec): set-up once (flags bit 3), res_actor_begin_frame,
//                 gv_part_hit_wait counted down, the push step, then the case of
//                 push_state_table[state - 1] (states 1..9). Frame 32: s0 (the actor) +16,
//                 s1 (-1 from the sound test on) +20, ra +24.
//   set-up        0x8013E8A8: sizes, flags, the two attached records, two objects of kind 0x50
//                 (the parts), the shared words cleared, state 1 with animation 4 at its last
//                 frame - 1, model 120, the spinning-quad pool cleared and its routine
//                 registered. Frame 24: s0 +16, ra +20.
//   blast         0x8013E560: the view test unless a push runs, two effect groups (201 in scene
//                 9, else 200) at pos + 15/1024 work_vec, 710 up; a new push with its sound when
//                 none plays. Frame 40: s0 (effect_group_params) +24, s1 (the actor) +28, ra +32;
//                 the point at sp+16.
//   contact       0x8013E688: on link kind 11 a hit effect at the linked body, sound 183, the
//                 body contact, hit mark 20, then sound 182 while hit_timer runs, else state 6
//                 (animation 4, model 120) and sound 184. Frame 32: s0 +24, ra +28.
//   part-hit      0x8013E768: gv_part_hit_mask 1 or 2 starts the flinch (state 5, animation 2
//                 or 3) with sound 182, v0 = 1; any other mask v0 = 0. Frame 24: ra +16.
//   idle entry    0x8013E7EC: state 4, animation 1, countdown 30 + (seed >> 10).
//   flinch end    0x8013E848: after animation 2 or 3 the idle entry, else state 9 (animation 9,
//                 countdown 60); gv_part_hit_mask cleared either way.
#include "psx_routine.h"
#include "guest/area05/pusher.h"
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
constexpr int16_t facing_x = actor_rec::work_vec, facing_z = actor_rec::work_vec + 4;
constexpr int16_t own_index = actor_rec::index;        // s8: handed to the parts it spawns
constexpr uint32_t player_delta_x = gv_player + actor_rec::delta;
constexpr uint32_t player_delta_z = gv_player + actor_rec::delta + 8;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
constexpr int16_t last_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::last); }

constexpr int16_t push_start = 120, push_fall = 10;   // the push ramp
constexpr int16_t diagonal_scene = 9;
constexpr int16_t push_sound = 0x7065, push_sound_range = 0x1000;
constexpr int16_t blast_kind = 200, blast_kind_diagonal = 201;
constexpr int16_t blast_rise = 710;
constexpr int16_t view_angle = 90, view_param = 0xB50, view_range = 0x400;
constexpr int16_t model_awake = 78, model_closed = 120;
constexpr int16_t sound_strike = 26, sound_flinch = 182, sound_hit = 183, sound_contact = 184;
constexpr int16_t strike_sound_offset = 27, strike_blast_offset = 16;
constexpr int16_t both_hit = 3, fast_forward = 3, fast_forward_span = 31;
constexpr int16_t part_kind = 0x50;
constexpr int16_t hold_timer = 10, finished_timer = 60, idle_timer_base = 30;
constexpr uint32_t setup_done = 8;
}  // namespace

// 6 instructions: state STATE and animation ANIM for the actor in s0, then v1 := the frame
// halfword at FIELD of its animation table (first_of(ANIM) or last_of(ANIM)).
#define STATE_ANIM_FRAME(STATE, ANIM, FIELD)    \
    r.li(v0, STATE);                            \
    r.sb(v0, actor_rec::state, s0);             \
    r.lw(v1, actor_rec::anim_table, s0);        \
    r.li(v0, ANIM);                             \
    r.sb(v0, actor_rec::anim, s0);              \
    r.lhu(v1, FIELD, v1)

// 4 instructions: animation ANIM for the actor in A, v1 := its animation table (the load's
// delay slot a nop); the caller reads the animation's first frame off v1.
#define ANIM_AND_TABLE(A, ANIM)                 \
    r.li(v0, ANIM);                             \
    r.sb(v0, actor_rec::anim, A);               \
    r.lw(v1, actor_rec::anim_table, A);         \
    r.nop()

// 4 instructions: v1 := the first frame of animation ANIM (the table through a1), the
// animation stored for the actor in s0; the caller stores the frame.
#define ANIM_FIRST_VIA_A1(ANIM)                 \
    r.lw(a1, actor_rec::anim_table, s0);        \
    r.li(v0, ANIM);                             \
    r.lhu(v1, first_of(ANIM), a1);              \
    r.sb(v0, actor_rec::anim, s0)

// 7 instructions: res_step_actor_anim_to(actor in s0, the last frame of its animation).
#define STEP_ANIM_TO_LAST()                     \
    ANIM_ENTRY(v0, v1, s0);                     \
    r.lhu(a1, anim_entry::last, v0);            \
    JAL(res_step_actor_anim_to, r.move(a0, s0))

// 7 instructions: the halfword at sp+OUT := the low half of the actor's (s1) POS + 15/1024 of
// its FACING component.
#define BLAST_COORD(FACING, POS, OUT)           \
    r.lh(v0, FACING, s1);                       \
    r.lhu(v1, POS, s1);                         \
    r.sll(a0, v0, 4);                           \
    r.subu(a0, a0, v0);                         \
    r.sra(a0, a0, 10);                          \
    r.addu(v1, v1, a0);                         \
    r.sh(v1, OUT, sp)

// 6 instructions: the first effect group of KIND at the blast point.
#define FIRST_GROUP(KIND)                       \
    r.li(a0, KIND);                             \
    r.addiu(a1, sp, 16);                        \
    r.move(a2, s0);                             \
    r.move(a3, zero);                           \
    JAL(res_spawn_effect_group, r.nop())

// ---- the blast and push ----

// The body's lowest extra entry 0x8013E590 is "also the start of the body's region"; its "other block
// starts" are 0x8013E598, 0x8013E600, 0x8013E620, 0x8013E63C, 0x8013E65C, 0x8013E674.
PSX_BODY_FROM(8013E560, 0x8013E590)
PSX_ROUTINE(8013E560, 8013E590, 8013E618, 8013E638, 8013E64C, 8013E668)
  BLOCK(0x8013E560, 9)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lh(v0, actor_rec::speed, s1);
    r.nop();
    BNE(v0, zero, 0x8013E598, r.li(a1, view_angle));   // a push runs: no view test
  BLOCK(0x8013E584, 3)
    r.li(a2, view_param);
    JAL(res_test_player_in_view, r.li(a3, view_range));
  BLOCK(0x8013E590, 2)
    BEQ(v0, zero, 0x8013E674, r.nop());                // not seen
  BLOCK(0x8013E598, 26)                                // the blast point, 710 above
    BLAST_COORD(facing_x, pos_x, 16);
    r.lhu(v0, pos_y, s1);
    r.nop();
    r.addiu(v0, v0, -blast_rise);
    r.sh(v0, 18, sp);
    BLAST_COORD(facing_z, pos_z, 20);
    r.lui(s0, hi(effect_group_params));
    r.addiu(s0, s0, lo(effect_group_params));
    r.lui(v0, hi(scene_id));
    r.lhu(v0, lo(scene_id), v0);
    r.nop();
    r.li(v1, diagonal_scene);
    BNE(v0, v1, 0x8013E620, r.nop());
  BLOCK(0x8013E600, 6)                                 // scene 9: the diagonal blast
    FIRST_GROUP(blast_kind_diagonal);
  BLOCK(0x8013E618, 2)
    J(0x8013E63C, r.li(a0, blast_kind_diagonal));
  BLOCK(0x8013E620, 6)
    FIRST_GROUP(blast_kind);
  BLOCK(0x8013E638, 1)
    r.li(a0, blast_kind);
  BLOCK(0x8013E63C, 4)                                 // the second group
    r.addiu(a1, sp, 16);
    r.move(a2, s0);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013E64C, 4)                                 // a push starts only without a sound
    r.lb(v1, actor_rec::sound, s1);
    r.li(v0, -1);
    BNE(v1, v0, 0x8013E674, r.li(a0, push_sound));
  BLOCK(0x8013E65C, 3)
    r.li(a1, push_sound_range);
    JAL(res_start_loop_sound, r.addiu(a2, s1, actor_rec::pos));
  BLOCK(0x8013E668, 3)
    r.sb(v0, actor_rec::sound, s1);
    r.li(v0, push_start);
    r.sh(v0, actor_rec::speed, s1);
  BLOCK(0x8013E674, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the contact reaction ----

// The body's lowest extra entry 0x8013E6B8 is "also the start of the body's region"; its "other block
// starts" are 0x8013E714, 0x8013E748, 0x8013E750.
PSX_BODY_FROM(8013E688, 0x8013E6B8)
PSX_ROUTINE(8013E688, 8013E6B8, 8013E6E0, 8013E6EC, 8013E6F8, 8013E704, 8013E73C, 8013E758)
  BLOCK(0x8013E688, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::link, s0);
    r.nop();
    r.srl(v1, v0, 28);
    r.li(a1, 11);
    BNE(v1, a1, 0x8013E758, r.andi(a0, v0, 0xFFF));    // no contact of kind 11
  BLOCK(0x8013E6B0, 2)
    JAL(res_find_body, r.nop());
  BLOCK(0x8013E6B8, 10)                                // a hit effect at the body
    r.lhu(v1, 0, v0);
    r.lhu(a0, 4, v0);
    r.lhu(v0, 8, v0);
    r.nop();
    r.sh(v1, 16, sp);
    r.sh(a0, 18, sp);
    r.sh(v0, 20, sp);
    r.addiu(a0, sp, 16);
    JAL(res_spawn_hit_effect, r.nop());
  BLOCK(0x8013E6E0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, sound_hit));
  BLOCK(0x8013E6EC, 3)
    r.lhu(a0, actor_rec::link, s0);
    JAL(res_find_body, r.andi(a0, a0, 0xFFF));
  BLOCK(0x8013E6F8, 3)
    r.move(a0, s0);
    JAL(res_test_body_contact, r.move(a1, v0));
  BLOCK(0x8013E704, 4)
    r.lbu(v1, actor_rec::hit_timer, s0);
    r.li(v0, 20);
    BNE(v1, zero, 0x8013E748, r.sb(v0, actor_rec::hit_mark, s0));
  BLOCK(0x8013E714, 10)                                // state 6: animation 4, model 120
    STATE_ANIM_FRAME(6, 4, first_of(4));
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_set_object_model, r.li(a1, model_closed));
  BLOCK(0x8013E73C, 3)
    r.move(a0, s0);
    J(0x8013E750, r.li(a1, sound_contact));
  BLOCK(0x8013E748, 2)                                 // hit_timer still runs
    r.move(a0, s0);
    r.li(a1, sound_flinch);
  BLOCK(0x8013E750, 2)
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013E758, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the part-hit check ----

// The body's lowest extra entry 0x8013E7D8 is "also the start of the body's region"; its "other block
// starts" are 0x8013E7DC.
PSX_BODY_FROM(8013E768, 0x8013E7D8)
PSX_ROUTINE(8013E768, 8013E7D8)
  BLOCK(0x8013E768, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(gv_part_hit_mask));
    r.lw(v1, lo(gv_part_hit_mask), v0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013E7B0, r.li(v0, 2));
  BLOCK(0x8013E784, 2)
    BNE(v1, v0, 0x8013E7DC, r.move(v0, zero));         // neither part alone: no flinch
  BLOCK(0x8013E78C, 9)                                 // part 1 hit: animation 3
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, a0);
    ANIM_AND_TABLE(a0, 3);
    r.lhu(v1, first_of(3), v1);
    J(0x8013E7CC, r.nop());
  BLOCK(0x8013E7B0, 7)                                 // part 0 hit: animation 2
    r.li(v0, 5);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 2);
    r.lw(v1, actor_rec::anim_table, a0);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v1, first_of(2), v1);
    r.nop();
  BLOCK(0x8013E7CC, 3)
    r.sh(v1, actor_rec::anim_frame, a0);
    JAL(res_play_actor_sound, r.li(a1, sound_flinch));
  BLOCK(0x8013E7D8, 1)
    r.li(v0, 1);
  BLOCK(0x8013E7DC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the idle entry ----

// The body's lowest extra entry 0x8013E838 is "also the start of the body's region"; its "other block
// starts": none.
PSX_BODY_FROM(8013E7EC, 0x8013E838)
PSX_ROUTINE(8013E7EC, 8013E838)
  BLOCK(0x8013E7EC, 19)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 4);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, a0);
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.lw(a1, actor_rec::anim_table, a0);
    SEED_STEP(v0, a2, lo(gv_rand_seed), v1);           // seed 5 + 1
    r.lhu(a1, first_of(1), a1);
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 10);
    r.sh(a1, actor_rec::anim_frame, a0);
    JAL(res_run_actor_timer, r.addiu(a1, v0, idle_timer_base));   // 30..93 frames
  BLOCK(0x8013E838, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the flinch end ----

// The body starts at its lowest extra entry 0x8013E870; its "other block starts": none.
PSX_BODY_ACCEPTS(8013E848, 8013E870, 8013E894)
PSX_ROUTINE(8013E848, 8013E870, 8013E894)
  BLOCK(0x8013E848, 8)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::anim, a0);
    r.lw(v1, actor_rec::anim_table, a0);
    r.addiu(v0, v0, -2);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013E878, r.li(v0, 9));             // after animation 7 or 8: finished
  BLOCK(0x8013E868, 2)                                 // after animation 2 or 3: idle again
    JAL(push_idle_entry, r.nop());
  BLOCK(0x8013E870, 2)
    J(0x8013E894, r.nop());
  BLOCK(0x8013E878, 7)                                 // state 9 with animation 9
    r.sb(v0, actor_rec::state, a0);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v1, first_of(9), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, a0);
    JAL(res_run_actor_timer, r.li(a1, finished_timer));
  BLOCK(0x8013E894, 5)                                 // the flinch is over: mask cleared
    r.lw(ra, 16, sp);
    r.lui(v0, hi(gv_part_hit_mask));
    r.sw(zero, lo(gv_part_hit_mask), v0);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the set-up ----

// The body's lowest extra entry 0x8013E920 is "also the start of the body's region"; its "other block
// starts" are 0x8013E97C.
PSX_BODY_FROM(8013E8A8, 0x8013E920)
PSX_ROUTINE(8013E8A8, 8013E920, 8013E934, 8013E948, 8013E958, 8013E988, 8013E9B4, 8013E9BC, 8013E9C8)
  BLOCK(0x8013E8A8, 30)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, 350);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 300);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, 780);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 0xC100);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.sh(zero, actor_rec::hit_class, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x1000u);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, ~0x8000u);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.ori(v0, v0, 0x2000);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v0, 36);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s0);                    // no looping sound
    r.li(a1, 10);
    JAL(res_attach_actor_object, r.li(a2, 120));
  BLOCK(0x8013E920, 5)
    r.sw(v0, actor_rec::attach, s0);
    r.move(a0, s0);
    r.li(a1, 9);
    JAL(res_attach_actor_object, r.li(a2, 111));
  BLOCK(0x8013E934, 5)                                 // the two parts
    r.sw(v0, actor_rec::attach_b, s0);
    r.lb(a2, own_index, s0);
    r.li(a0, part_kind);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013E948, 4)
    r.lb(a2, own_index, s0);
    r.li(a0, part_kind);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013E958, 9)
    r.lui(v0, hi(gv_part_hit_mask));
    r.sw(zero, lo(gv_part_strike_sel), v0);
    r.sw(zero, lo(gv_part_hit_mask), v0);
    r.sw(zero, lo(gv_part_hit_wait), v0);
    r.sh(zero, actor_rec::speed, s0);
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E988, r.nop());
  BLOCK(0x8013E97C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013E988, 11)                                // asleep: animation 4 held at its end
    STATE_ANIM_FRAME(1, 4, last_of(4));
    r.move(a0, s0);
    r.addiu(v1, v1, -1);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_set_object_model, r.li(a1, model_closed));
  BLOCK(0x8013E9B4, 2)
    JAL(debris_clear, r.nop());
  BLOCK(0x8013E9BC, 3)
    r.lui(a0, hi(debris_routine));
    JAL(res_register_routine, r.addiu(a0, a0, lo(debris_routine)));
  BLOCK(0x8013E9C8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the update routine ----

// The body of "the guest region that starts at 0x8013EA0C"; "Besides its thirty extra entries it
// resumes at the 38 other block starts of the region"; "0x8013E9D8 and 0x8013EA04 (the set-up test
// and the set-up call) belong to the plain translation only".
PSX_BODY_FROM(8013E9D8, 0x8013EA0C)
PSX_ROUTINE(8013E9D8, 8013EA0C, 8013EA28, 8013EAF0, 8013EB28, 8013EB44, 8013EB74, 8013EB7C, 8013EBB4,
            8013EBBC, 8013EBD8, 8013EBE4, 8013EBF4, 8013EBFC, 8013EC04, 8013EC18, 8013EC3C, 8013ECFC,
            8013ED04, 8013ED0C, 8013ED18, 8013ED74, 8013EDAC, 8013EDC8, 8013EDD0, 8013EE08, 8013EE10,
            8013EE18, 8013EE78, 8013EE80, 8013EE9C)
  BLOCK(0x8013E9D8, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 3);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EA1C, r.nop());
  BLOCK(0x8013EA04, 2)
    JAL(push_setup, r.move(a0, s0));
  BLOCK(0x8013EA0C, 4)
    ACTOR_SET_UP_DONE();
  BLOCK(0x8013EA1C, 3)
    r.move(a0, s0);
    JAL(res_actor_begin_frame, r.lh(a1, actor_rec::radius, s0));
  BLOCK(0x8013EA28, 5)                                 // the parts' hit hold-off
    r.lui(v1, hi(gv_part_hit_wait));
    r.lw(v0, lo(gv_part_hit_wait), v1);
    r.nop();
    BEQ(v0, zero, 0x8013EA40, r.addiu(v0, v0, -1));
  BLOCK(0x8013EA3C, 1)
    r.sw(v0, lo(gv_part_hit_wait), v1);
  BLOCK(0x8013EA40, 4)                                 // the push step
    r.lhu(v0, actor_rec::speed, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EAF4, r.nop());
  BLOCK(0x8013EA50, 9)
    r.addiu(v0, v0, -push_fall);
    r.sh(v0, actor_rec::speed, s0);
    r.lui(v1, hi(scene_id));
    r.lhu(v1, lo(scene_id), v1);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);                                 // the new ramp, s16
    r.li(v0, diagonal_scene);
    BNE(v1, v0, 0x8013EABC, r.nop());
  BLOCK(0x8013EA74, 18)                                // scene 9: x and z by half the ramp
    r.lui(a0, hi(gv_player));
    r.negu(v0, a1);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sw(v0, lo(player_delta_x), a0);
    r.lhu(v0, actor_rec::speed, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.negu(v0, v0);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.addiu(v0, v0, -10);
    r.sw(v0, lo(player_delta_z), a0);
    J(0x8013EAC8, r.nop());
  BLOCK(0x8013EABC, 3)                                 // elsewhere: along z
    r.lui(v1, hi(gv_player));
    r.addiu(v1, v1, lo(gv_player));
    r.sw(a1, actor_rec::delta + 8, v1);
  BLOCK(0x8013EAC8, 4)                                 // the ramp's end stops the sound
    r.lhu(v0, actor_rec::speed, s0);
    r.li(s1, -1);
    BNE(v0, zero, 0x8013EAF4, r.nop());
  BLOCK(0x8013EAD8, 4)
    r.lb(a0, actor_rec::sound, s0);
    r.nop();
    BEQ(a0, s1, 0x8013EAF4, r.nop());
  BLOCK(0x8013EAE8, 2)
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x8013EAF0, 1)
    r.sb(s1, actor_rec::sound, s0);
  STATE_TABLE_DISPATCH(0x8013EAF4, push_state_count, push_state_table, 0x8013EEA4,
                       push_case_asleep, push_case_waking, push_case_awake, push_case_idle,
                       push_case_flinch, push_case_contact, push_case_single, push_case_double,
                       push_case_finished);
  BLOCK(0x8013EB28, 7)                                 // asleep: until event 1
    STEP_ANIM_TO_LAST();
  BLOCK(0x8013EB44, 4)
    r.lbu(v1, actor_rec::event, s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013EEA4, r.li(v0, 2));
  BLOCK(0x8013EB54, 8)                                 // waking: animation 0, model 78
    r.sb(v0, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(0), v1);
    r.move(a0, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
    JAL(res_set_object_model, r.li(a1, model_awake));
  BLOCK(0x8013EB74, 2)
    J(0x8013EEA4, r.sb(zero, actor_rec::event, s0));
  BLOCK(0x8013EB7C, 10)                                // waking: past last - 2 it is awake
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.addiu(v0, v0, -2);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013EEA4, r.li(v0, 3));
  BLOCK(0x8013EBA4, 4)
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, hold_timer));
  BLOCK(0x8013EBB4, 2)
    J(0x8013EEA4, r.nop());
  BLOCK(0x8013EBBC, 7)                                 // awake: until the countdown ends
    STEP_ANIM_TO_LAST();
  BLOCK(0x8013EBD8, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EBE4, 2)
    BNE(v0, zero, 0x8013EEA4, r.nop());
  BLOCK(0x8013EBEC, 2)
    J(0x8013EE70, r.nop());
  BLOCK(0x8013EBF4, 2)                                 // idle: blasts until the countdown ends
    JAL(push_blast, r.move(a0, s0));
  BLOCK(0x8013EBFC, 2)
    JAL(push_part_hit_check, r.move(a0, s0));
  BLOCK(0x8013EC04, 2)
    BNE(v0, zero, 0x8013EEA4, r.nop());
  BLOCK(0x8013EC0C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013EC18, 2)
    BNE(v0, zero, 0x8013EEA4, r.li(v0, 8));
  BLOCK(0x8013EC20, 7)                                 // the double strike, part 0 first
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, 5);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.move(a0, zero);
    J(0x8013EE60, r.lhu(v1, first_of(5), v1));
  BLOCK(0x8013EC3C, 6)                                 // flinch
    r.lbu(v1, actor_rec::anim, s0);
    r.li(a0, both_hit);
    r.addiu(v0, v1, -2);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013ECCC, r.lui(a1, hi(gv_part_hit_mask)));
  BLOCK(0x8013EC54, 4)
    r.lw(v0, lo(gv_part_hit_mask), a1);
    r.nop();
    BNE(v0, a0, 0x8013ECCC, r.nop());
  BLOCK(0x8013EC64, 13)                                // both parts hit: fast forward
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.lw(a2, actor_rec::anim_table, s0);
    r.addiu(v0, v0, fast_forward);
    r.sh(v0, actor_rec::anim_frame, s0);
    r.sll(a1, v1, 2);
    r.addu(a1, a1, a2);
    r.lhu(a1, anim_entry::first, a1);
    r.lhu(v0, actor_rec::anim_frame, s0);
    r.addiu(a1, a1, fast_forward_span);
    r.slt(a1, v0, a1);
    r.li(a3, 2);
    BNE(a1, zero, 0x8013ECCC, r.nop());
  BLOCK(0x8013EC98, 2)
    BNE(v1, a3, 0x8013ECB8, r.nop());
  BLOCK(0x8013ECA0, 6)                                 // animation 2 becomes 8
    ANIM_FIRST_VIA_A1(8);
    J(0x8013ECCC, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013ECB8, 5)                                 // animation 3 becomes 7
    ANIM_FIRST_VIA_A1(7);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013ECCC, 10)
    ANIM_BELOW_LAST(0x8013EEA4, r.nop());
  BLOCK(0x8013ECF4, 2)
    JAL(push_flinch_end, r.move(a0, s0));
  BLOCK(0x8013ECFC, 2)
    J(0x8013EEA4, r.nop());
  BLOCK(0x8013ED04, 2)                                 // contact: until the countdown ends
    JAL(push_contact, r.move(a0, s0));
  BLOCK(0x8013ED0C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x8013ED18, 2)
    BNE(v0, zero, 0x8013EEA4, r.li(v0, 7));
  BLOCK(0x8013ED20, 7)                                 // the single strike: the frame's parity
    r.sb(v0, actor_rec::state, s0);                    // picks the part
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.nop();
    r.andi(a0, v0, 1);
    BEQ(a0, zero, 0x8013ED54, r.lui(a1, hi(gv_part_strike_sel)));
  BLOCK(0x8013ED3C, 6)                                 // odd: part 1, animation 10
    ANIM_AND_TABLE(s0, 10);
    J(0x8013ED68, r.lhu(v1, first_of(10), v1));
  BLOCK(0x8013ED54, 5)                                 // even: part 0, animation 11
    ANIM_AND_TABLE(s0, 11);
    r.lhu(v1, first_of(11), v1);
  BLOCK(0x8013ED68, 3)
    r.sw(a0, lo(gv_part_strike_sel), a1);
    J(0x8013EEA4, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013ED74, 11)                                // single strike
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.subu(v0, v1, v0);                                // the frame offset
    r.li(v1, strike_sound_offset);
    BNE(v0, v1, 0x8013EDB4, r.addiu(v0, v0, -strike_blast_offset));
  BLOCK(0x8013EDA0, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, sound_strike));
  BLOCK(0x8013EDAC, 2)
    J(0x8013EDC8, r.nop());
  BLOCK(0x8013EDB4, 3)                                 // offsets 16 and 17 blast
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x8013EDC8, r.nop());
  BLOCK(0x8013EDC0, 2)
    JAL(push_blast, r.move(a0, s0));
  BLOCK(0x8013EDC8, 2)
    JAL(push_part_hit_check, r.move(a0, s0));
  BLOCK(0x8013EDD0, 2)
    BNE(v0, zero, 0x8013EEA4, r.nop());
  BLOCK(0x8013EDD8, 10)
    ANIM_BELOW_LAST(0x8013EEA4, r.nop());
  BLOCK(0x8013EE00, 2)
    J(0x8013EE70, r.nop());
  BLOCK(0x8013EE08, 2)                                 // double strike: blasts every frame
    JAL(push_blast, r.move(a0, s0));
  BLOCK(0x8013EE10, 2)
    JAL(push_part_hit_check, r.move(a0, s0));
  BLOCK(0x8013EE18, 2)
    BNE(v0, zero, 0x8013EEA4, r.nop());
  BLOCK(0x8013EE20, 10)
    r.lbu(a0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.li(a1, 5);
    r.sltu(v1, v1, v0);
    BNE(v1, zero, 0x8013EEA4, r.nop());
  BLOCK(0x8013EE48, 2)
    BNE(a0, a1, 0x8013EE70, r.li(a0, 1));              // the second part's strike was the last
  BLOCK(0x8013EE50, 4)                                 // animation 5 ends: part 1, animation 6
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(6), v1);
  BLOCK(0x8013EE60, 4)                                 // a0 = the striking part
    r.lui(a1, hi(gv_part_strike_sel));
    r.sw(a0, lo(gv_part_strike_sel), a1);
    J(0x8013EEA4, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013EE70, 2)
    JAL(push_idle_entry, r.move(a0, s0));
  BLOCK(0x8013EE78, 2)
    J(0x8013EEA4, r.nop());
  BLOCK(0x8013EE80, 7)                                 // finished
    STEP_ANIM_TO_LAST();
  BLOCK(0x8013EE9C, 2)
    r.li(v0, 1);
    r.sh(v0, actor_rec::aux_count, s0);
  BLOCK(0x8013EEA4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
