// The burst mover (update routine 0x80140BC8, a0 = actor, once per frame) and its puff
// routine 0x80140A70.
//
// The update routine runs the kind's set-up once (flags bit 3): shadow 400, turn rate 91,
// height 800, classes 1 and 0x8103, radius 1, actor_rec.flag_8e 1, velocity and heading 0,
// flags bits 12 and 6 cleared, no looping sound yet (actor_rec.sound -1),
// res_actor_init_linked (actor, 0), animation 0 from its first frame. Every frame then
// res_actor_begin_frame and, on actor_rec.state:
//   1 quiet run: flag_8e 2 starts the looping sound 0x707C (range 0x1000) at the actor and
//     makes the state 2, the same frame going on as state 2;
//   2 sounding run: res_actor_prepare_move (actor, 60, 0, 1); with flag_8e 2 or more,
//     animation 0 at its last frame switches to animation 1; flag_8e 0 makes the state 3 and
//     ends the frame; else res_move_actor, a sphere of radius 400 centred 400 above the actor
//     (classes 0xA01, 0x200) and, unless flags bit 2 is set, a puff;
//   3 burst: effect 0x801426F8 at the actor, nine effects of kind 6 128 above it, the looping
//     sound stopped when there is one, sound 0x4D, gv_spawn_count - 1 (not below 0) and
//     res_remove_actor (actor, 0);
//   any other state: nothing more.
// The puff call does not load a1: the divisor is what res_actor_add_sphere leaves there (its
// radius argument, 400).
//
// Update frame 64 bytes: s0 (the flag byte in state 1, the burst's effect count) at sp+48, s1
// (the actor) at +52, ra at +56; sp+16..+24 carry the sphere's fifth to seventh arguments;
// point A at sp+40, its copy B at sp+32.
//
// The puff (a0 = actor, a1 = divisor): effect 5 at pos x - dx + j1, pos y - (s2 >> 8), pos z
// - dz + j3, with dx, dz = ((25 work_vec x, z) >> 9) / divisor and j = ((s >> 8) - 128) / 2
// toward zero, s1..s3 three advances of gv_rand_seed. Frame 32 bytes: ra at sp+24, the point
// at sp+16.
#include "psx_routine.h"
#include "guest/area05/flyer_kinds.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/actor_mends.h"
#include "shared/copy8.h"
#include "shared/seed_advance.h"
#include "slot_b/area05/kind_steps.h"

using namespace psx;
using namespace area05;

namespace {
constexpr int16_t set_up_bit = 8;
constexpr int16_t shadow = 400, turn_rate = 91, mover_height = 800;
constexpr uint16_t class_b = 0x8103;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr int16_t clear_bits12_6 = ~0x1040;
constexpr int16_t no_puff_bit = 4;
constexpr int16_t loop_sound = 0x707C;
constexpr int16_t loop_range = 0x1000;
constexpr int16_t prepare_speed = 60;
constexpr int16_t sphere_radius = 400;               // also the puff's divisor
constexpr int16_t sphere_above = 400;
constexpr int16_t sphere_class_a = 0xA01, sphere_class_b = 0x200;
constexpr int16_t burst_lift = 128;
constexpr int16_t burst_kind = 6, burst_effects = 9;
constexpr int16_t burst_sound = 0x4D;
constexpr int16_t puff_kind = 5;
constexpr int16_t jitter_centre = 128;
constexpr int16_t point_a = 40, point_b = 32;        // the burst's points in the frame
constexpr int16_t puff_point = 16;
constexpr uint32_t exit_block = 0x80140E88;
}  // namespace

// v1 := (25 x the s16 at OFF(a0)) >> 9, the dividend of a puff offset. 7 instructions.
#define PUFF_SCALED(OFF)                              \
    r.lh(v0, (OFF), a0);                              \
    r.nop();                                          \
    r.sll(v1, v0, 1);                                 \
    r.addu(v1, v1, v0);                               \
    r.sll(v1, v1, 3);                                 \
    r.addu(v1, v1, v0);                               \
    r.sra(v1, v1, 9)

// A seed value in v0 (its upper bits cleared) becomes (v0 >> 8) - 128, raised by 1 when
// negative, so that the halving (sra 1) that follows rounds toward zero; T is scratch. 4
// instructions.
#define PUFF_JITTER(T)                                \
    r.srl(v0, v0, 8);                                 \
    r.addiu(v0, v0, -jitter_centre);                  \
    r.srl(T, v0, 31);                                 \
    r.addu(v0, v0, T)

PSX_ROUTINE(80140A70, 80140BB8)
  BLOCK(0x80140A70, 11)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    PUFF_SCALED(actor_rec::work_vec);                 // dx
    DIV_CHECKED(0x80140A94, v1, a1)
  BLOCK(0x80140AB8, 10)
    r.mflo(t0);
    PUFF_SCALED(actor_rec::work_vec + 4);             // dz
    DIV_CHECKED(0x80140AD8, v1, a1)
  BLOCK(0x80140AFC, 47)
    r.mflo(t1);
    r.lui(a3, hi(gv_rand_seed));                      // s1, then s2
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a3, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(gv_rand_seed), a3);
    PUFF_JITTER(t3);                                  // x = pos x - dx + j1
    r.lhu(t2, actor_rec::pos, a0);
    r.sra(v0, v0, 1);
    r.subu(t2, t2, t0);
    r.addu(t2, t2, v0);
    r.sh(t2, puff_point, sp);
    r.andi(v1, v1, 0xFFFF);                           // y = pos y - (s2 >> 8)
    r.srl(v1, v1, 8);
    r.lhu(v0, actor_rec::pos + 4, a0);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, puff_point + 2, sp);
    SEED_ADVANCE(v0, v1, lo(gv_rand_seed), a3, r.nop());   // s3: z = pos z - dz + j3
    r.andi(v0, v0, 0xFFFF);
    PUFF_JITTER(t3);
    r.lhu(t2, actor_rec::pos + 8, a0);
    r.sra(v0, v0, 1);
    r.subu(t2, t2, t1);
    r.addu(t2, t2, v0);
    r.sh(t2, puff_point + 4, sp);
    r.li(a0, puff_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, puff_point));
  BLOCK(0x80140BB8, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80140BC8, 80140C54, 80140C7C, 80140CD8, 80140CF4, 80140D6C, 80140DA4, 80140DC4,
            80140DD8, 80140E24, 80140E40, 80140E5C, 80140E68, 80140E88)
  BLOCK(0x80140BC8, 10)
    r.addiu(sp, sp, -64);
    r.sw(s1, 52, sp);
    r.move(s1, a0);
    r.sw(ra, 56, sp);
    r.sw(s0, 48, sp);
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, set_up_bit);
    BNE(v0, zero, 0x80140C70, r.move(a1, zero));
  // ---- one-time set-up ----
  BLOCK(0x80140BF0, 25)
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s1);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s1);
    r.li(v0, mover_height);
    r.sh(v0, actor_rec::height, s1);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s1);
    r.lw(v1, actor_rec::flags, s1);
    r.li(v0, 1);
    r.sh(v0, actor_rec::radius, s1);
    r.sh(v0, actor_rec::hit_class, s1);
    r.sb(v0, actor_rec::flag_8e, s1);
    r.li(v0, clear_bit12);
    r.and_(v1, v1, v0);
    r.sh(zero, actor_rec::vel + 4, s1);
    r.sh(zero, actor_rec::vel + 2, s1);
    r.sh(zero, actor_rec::vel, s1);
    r.sh(zero, actor_rec::heading, s1);
    r.sw(v1, actor_rec::flags, s1);
    r.li(v0, clear_bits12_6);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s1);
    shared::drop_sound_handle(r, s1);                 // the burst stops only a sound the run started
    JAL(res_actor_init_linked, r.move(a0, s1));       // a1 = 0
  BLOCK(0x80140C54, 7)                                // animation 0 from its first frame
    r.lw(v1, actor_rec::anim_table, s1);
    r.lw(v0, actor_rec::flags, s1);
    r.lhu(v1, anim_entry::first, v1);
    r.sb(zero, actor_rec::anim, s1);
    r.ori(v0, v0, set_up_bit);
    r.sw(v0, actor_rec::flags, s1);
    r.sh(v1, actor_rec::anim_frame, s1);
  // ---- every frame ----
  BLOCK(0x80140C70, 3)
    r.lh(a1, actor_rec::radius, s1);
    JAL(res_actor_begin_frame, r.move(a0, s1));
  BLOCK(0x80140C7C, 4)                                // state dispatch
    r.lbu(v1, actor_rec::state, s1);
    r.li(v0, burst_sounding);
    BEQ(v1, v0, 0x80140CE0, r.slti(v0, v1, 3));
  BLOCK(0x80140C8C, 2)
    BEQ(v0, zero, 0x80140CA4, r.li(v0, burst_quiet));
  BLOCK(0x80140C94, 2)
    BEQ(v1, v0, 0x80140CB8, r.nop());
  BLOCK(0x80140C9C, 2)
    J(exit_block, r.nop());
  BLOCK(0x80140CA4, 3)
    r.li(v0, burst_bursting);
    BEQ(v1, v0, 0x80140DCC, r.addiu(a0, sp, point_a));
  BLOCK(0x80140CB0, 2)
    J(exit_block, r.nop());
  // ---- state 1: quiet run ----
  BLOCK(0x80140CB8, 4)
    r.lbu(s0, actor_rec::flag_8e, s1);
    r.li(v0, 2);
    BNE(s0, v0, 0x80140CE0, r.nop());
  BLOCK(0x80140CC8, 4)                                // flag 2: the sound starts
    r.li(a0, loop_sound);
    r.li(a1, loop_range);
    JAL(res_start_loop_sound, r.addiu(a2, s1, actor_rec::pos));
  BLOCK(0x80140CD8, 2)
    r.sb(v0, actor_rec::sound, s1);
    r.sb(s0, actor_rec::state, s1);
  // ---- state 2: sounding run ----
  BLOCK(0x80140CE0, 5)
    r.move(a0, s1);
    r.li(a1, prepare_speed);
    r.move(a2, zero);
    JAL(res_actor_prepare_move, r.li(a3, 1));
  BLOCK(0x80140CF4, 5)                                // animation 0 ended, flag 2 or more: animation 1
    r.lbu(v0, actor_rec::flag_8e, s1);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x80140D40, r.nop());
  BLOCK(0x80140D08, 4)
    r.lbu(v0, actor_rec::anim, s1);
    r.nop();
    BNE(v0, zero, 0x80140D40, r.nop());
  BLOCK(0x80140D18, 6)
    r.lw(v1, actor_rec::anim_table, s1);
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.lhu(a0, anim_entry::last, v1);
    r.nop();
    BNE(v0, a0, 0x80140D40, r.nop());
  BLOCK(0x80140D30, 4)
    r.lhu(v0, anim_entry::size + anim_entry::first, v1);
    r.li(a0, 1);
    r.sb(a0, actor_rec::anim, s1);
    r.sh(v0, actor_rec::anim_frame, s1);
  BLOCK(0x80140D40, 4)                                // flag 0: the burst next frame
    r.lbu(v0, actor_rec::flag_8e, s1);
    r.nop();
    BNE(v0, zero, 0x80140D5C, r.nop());
  BLOCK(0x80140D50, 3)
    r.li(v0, burst_bursting);
    J(exit_block, r.sb(v0, actor_rec::state, s1));
  BLOCK(0x80140D5C, 4)
    r.move(a0, s1);
    r.nop();
    JAL(res_move_actor, r.nop());
  BLOCK(0x80140D6C, 14)                               // the sphere, 400 above
    r.lh(a3, actor_rec::pos + 4, s1);
    SPHERE_ABOVE(s1, sphere_radius, sphere_above, sphere_class_a, sphere_class_b);
  BLOCK(0x80140DA4, 5)
    r.lw(v0, actor_rec::flags, s1);
    r.nop();
    r.andi(v0, v0, no_puff_bit);
    BNE(v0, zero, exit_block, r.nop());
  BLOCK(0x80140DB8, 3)                                // a1 as the sphere call left it
    r.move(a0, s1);
    JAL(burst_puff, r.nop());
  BLOCK(0x80140DC4, 2)
    J(exit_block, r.nop());
  // ---- state 3: burst ----
  BLOCK(0x80140DCC, 3)                                // a0 = point A
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140DD8, 19)
    r.lhu(v0, actor_rec::pos, s1);
    r.lhu(v1, actor_rec::pos + 4, s1);
    r.lhu(a0, actor_rec::pos + 8, s1);
    r.nop();
    r.sh(v0, point_a, sp);
    r.sh(v1, point_a + 2, sp);
    r.sh(a0, point_a + 4, sp);
    COPY8(point_a, sp, point_b, sp);
    r.addiu(a0, sp, point_b);
    r.lui(a1, hi(burst_effect_def));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(burst_effect_def)));
  BLOCK(0x80140E24, 4)
    r.lhu(v0, point_b + 2, sp);
    r.move(s0, zero);
    r.addiu(v0, v0, -burst_lift);
    r.sh(v0, point_b + 2, sp);
  BLOCK(0x80140E34, 3)                                // nine effects at B
    r.li(a0, burst_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, point_b));
  BLOCK(0x80140E40, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, burst_effects);
    BNE(v0, zero, 0x80140E34, r.nop());
  BLOCK(0x80140E50, 3)
    r.lb(a0, actor_rec::sound, s1);
    if (shared::no_sound(r)) GOTO_BLOCK(0x80140E5C);
    JAL(res_stop_loop_sound, r.nop());
  BLOCK(0x80140E5C, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, burst_sound));
  BLOCK(0x80140E68, 8)
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.move(a0, s1);
    r.addiu(v0, v0, -1);
    shared::keep_spawn_count_at_zero(r);
    r.sb(v0, lo(gv_spawn_count), v1);
    r.move(a1, zero);
    JAL(res_remove_actor, r.nop());
  BLOCK(0x80140E88, 5)
    r.lw(ra, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
