// The shots' step (guest 0x8013E8D4): every entry of gv_stage_shots advances by one step,
// then every entry that is not free hands its streak on.
//
// Launch flash (1): the launch point (at origin) is copied into the tail and the tail into
// the head, width 80; puffs at the tail (spread timer x 24, count kind + 3, grey
// (64 - timer) & 0xFF in each colour byte, with the timer before its decay); timer = 3 timer
// / 4. At 0 the shot launches in the same step: vel = tail - rear, normalised, each
// component / 24 toward zero; state 2, flight time 0, width 22; a kind-0 shot starts a push
// of the objects along z (recoil_step = recoil_accel = -32, axis z); effect 0x114 - kind and
// definition kind of gv_stage_effect_defs (with vel as fifth argument) at the tail, camera
// shake 0; kind 0: flash kind 0 for 9 + (bits 8-10 of a draw) frames and sounds 0x8F, 0x77,
// 0x93, other kinds sound 0xA0.
// Flight (2): flight time + 1; the width grows (kind 0 in mode 1: +8 below 92, with effect
// 0x2F and three grey puffs 0x606060 of spread 80 + 0..127 at the head; kind 0 otherwise +4
// below 44; other kinds +3 below 34); the head moves by vel; effect group 0xC8 + kind at the
// head. The flight ends when the head is not above y -12288, after 32 steps, or when the
// body of the last step has contact kind 6 (bits 28-31 of its link word); otherwise the shot
// asks for a body (0x8013D450: owner gv_stage_objs, radius 80, class 0x200).
// Impact: a head within 256 of y -12320 is put on it; state 3, timer = flight time; effect
// 0x114 - kind and the definition at the head; a kind-1 shot may issue the scene query
// (0x8013DA54, cue_sent set first) on two draws (bits 8-9 below 3, then bit 8); a kind-0 shot
// in mode 1 makes the sequencer's impact burst (0x80142528).
// Fade-out (3): the tail moves by vel, the width narrows by 10 down to 8, the timer counts
// down to free.
// Streak: sixteen points from the tail toward the head ((tail k + head (16 - k)) / 16 toward
// zero, k = 16 down to 1) to res_emit_from_table with entry kind of gv_stage_shot_trails and
// the width.
//
// Frame 200: s0..s7 at sp+160..+188, fp at +192, ra at +196; 0x2AAAAAAB at sp+152, the
// fifth argument word at sp+16, the point buffer at sp+24..151. In the step loop s4 = the
// entry, s0 = the entry + 0x14, s3 = the entry + 4 (the head), s2 = the entry + 0x0C (the
// tail, from the flash on), s1 = the entry + 0x24 (vel, at the launch); in the streak loop
// s0 = the entry + 0x16, s1 = 16, s2 = gv_stage_shot_trails; s5 = seq_ctl, s6 = entries
// left after this one, s7 = the seed's page, fp = 1.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t body_request = 0x8013D450;   // a0 = holder, a1 = owner, a2 = radius, a3 = class
constexpr uint32_t scene_query = 0x8013DA54;    // a0 = point
constexpr uint32_t impact_burst = 0x80142528;   // a0 = point
constexpr int16_t seed = lo(gv_rand_seed);
// Fields from s0 = the entry + 0x14.
constexpr int16_t f(uint32_t field) { return static_cast<int16_t>(field - stage_shot_rec::state); }
constexpr int16_t fstate = 0, fkind = f(stage_shot_rec::kind), fwidth = f(stage_shot_rec::width),
                  ftimer = f(stage_shot_rec::timer), fflight = f(stage_shot_rec::flight_time),
                  frear = f(stage_shot_rec::rear), forigin = f(stage_shot_rec::origin),
                  fvel = f(stage_shot_rec::vel), fbody = f(stage_shot_rec::body), ftail = f(stage_shot_rec::tail);
// Fields from s0 = the entry + 0x16 in the streak loop.
constexpr int16_t g(uint32_t field) { return static_cast<int16_t>(field - stage_shot_rec::width); }
constexpr int16_t sp_third = 152, sp_buf = 24;
constexpr uint32_t flash_width = 80, launch_width = 22, flight_limit = 32, contact_kind = 6;
constexpr int32_t ground_test = -0x3000, ground = -0x3020;
constexpr uint32_t launch_effect = 0x114, flight_effect = 0x2F, group_base = 0xC8;
constexpr uint32_t push_start = 0xE0;             // -32 as a byte
constexpr uint32_t flight_grey = 0x606060;
constexpr uint32_t body_radius = 80, body_class = 0x200;
constexpr uint32_t link_word = 0x2C;              // body_rec: the link word
constexpr uint32_t streak_points = 16;
static_assert(hi(gv_stage_effect_defs) == 0x8014 && hi(gv_stage_group_params) == 0x8014);
static_assert(hi(gv_stage_shot_trails) == 0x8014 && hi(gv_stage_objs) == 0x8014);
}  // namespace

// An 8-byte point from the address in `from` (+0) to `to` (+0), as two unaligned words.
#define SHOT_COPY(from, to)                       \
    r.lwl(v0, 3, from);                           \
    r.lwr(v0, 0, from);                           \
    r.lwl(a0, 7, from);                           \
    r.lwr(a0, 4, from);                           \
    r.swl(v0, 3, to);                             \
    r.swr(v0, 0, to);                             \
    r.swl(a0, 7, to);                             \
    r.swr(a0, 4, to)

// One velocity component at s1 + o: c / 24 toward zero (t2 = 0x2AAAAAAB).
#define SHOT_THIRD(o)                             \
    r.lh(v0, (o), s1);                            \
    r.nop();                                      \
    r.mult(v0, t2);                               \
    r.sra(v0, v0, 31);                            \
    r.mfhi(a0);                                   \
    r.sra(a0, a0, 2);                             \
    r.subu(a0, a0, v0);                           \
    r.sh(a0, (o), s1)

// a1 := the definition of the entry's kind in gv_stage_effect_defs.
#define SHOT_DEFINITION()                         \
    r.lbu(v0, fkind, s0);                         \
    r.li(v1, stage_effect_def_size);              \
    r.mult(v0, v1);                               \
    r.lui(a1, hi(gv_stage_effect_defs));          \
    r.addiu(a1, a1, lo(gv_stage_effect_defs));    \
    r.mflo(v1);                                   \
    r.addu(a1, a1, v1)

// One axis of a streak point at t0 + O: (tail k + head (16 - k)) / 16 toward zero (a3 = k,
// t1 = 16 - k); the blocks at NEG (a negative sum) and POS (N instructions from there on).
#define SHOT_STREAK_AXIS(O, NEG, POS, N)             \
    r.lh(v0, g(stage_shot_rec::tail) + (O), s0);     \
    r.lh(v1, g(stage_shot_rec::head) + (O), s0);     \
    r.mult(v0, a3);                                  \
    r.mflo(v0);                                      \
    r.mult(v1, t1);                                  \
    r.mflo(v1);                                      \
    r.addu(v0, v0, v1);                              \
    BGEZ(v0, POS, r.nop());                          \
  BLOCK(NEG, 1)                                      \
    r.addiu(v0, v0, 15);                             \
  BLOCK(POS, N)                                      \
    r.sra(v0, v0, 4);                                \
    r.sh(v0, (O), t0)

// The body "handles the nineteen resume entries and every block start except 0x8013E8D4".
PSX_BODY_ACCEPTS(8013E8D4, 8013E930, 8013E940, 8013E94C, 8013E954, 8013E95C, 8013EA04, 8013EA1C, 8013EA20, 8013EA34, 8013EA84,
                 8013EB0C, 8013EB18, 8013EB3C, 8013EB74, 8013EB7C, 8013EB8C, 8013EBB8, 8013EBC0, 8013EBC8,
                 8013EBD0, 8013EBD8, 8013EBE0, 8013EC00, 8013EC10, 8013EC18, 8013EC1C, 8013EC28, 8013EC5C,
                 8013EC64, 8013EC70, 8013EC78, 8013EC84, 8013EC88, 8013ECE4, 8013ECF8, 8013ED0C,
                 8013ED1C, 8013ED34, 8013ED40, 8013ED48, 8013ED54, 8013ED5C, 8013ED60, 8013ED90, 8013EDC8, 8013EDD8,
                 8013EE04, 8013EE10, 8013EE38, 8013EE44, 8013EE54, 8013EE64, 8013EE6C, 8013EE74, 8013EE8C, 8013EE94, 8013EEEC,
                 8013EEF0, 8013EF0C, 8013EF10, 8013EF24, 8013EF3C, 8013EF4C, 8013EF74, 8013EF98, 8013EF9C, 8013EFC8,
                 8013EFCC, 8013EFF8, 8013EFFC, 8013F018, 8013F044, 8013F050)
PSX_ROUTINE(8013E8D4, 8013EA04, 8013EA84, 8013EB3C, 8013EB74, 8013EB7C, 8013EBB8, 8013EBC0, 8013EBC8, 8013EBD8,
            8013EC28, 8013EC5C, 8013ECE4, 8013ED90, 8013EDC8, 8013EE10, 8013EE44, 8013EE6C, 8013EE8C, 8013F044)
  BLOCK(0x8013E8D4, 23)
    r.addiu(sp, sp, -200);
    r.save(160, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.lui(v0, 0x2AAA);
    r.ori(v0, v0, 0xAAAB);
    r.sw(v0, sp_third, sp);
    r.lui(s4, hi(gv_stage_shots));
    r.addiu(s4, s4, lo(gv_stage_shots));
    r.addiu(s0, s4, stage_shot_rec::state);
    r.addiu(s3, s4, stage_shot_rec::head);
    r.lui(s5, hi(seq_ctl));
    r.addiu(s5, s5, lo(seq_ctl));
    r.li(s6, stage_shot_count - 1);
    r.lui(s7, hi(gv_rand_seed));
    r.li(fp, 1);
  BLOCK(0x8013E930, 4)                                     // the step loop: the entry at s4
    r.lbu(v0, fstate, s0);
    r.nop();
    BEQ(v0, fp, 0x8013E95C, r.nop());
  BLOCK(0x8013E940, 3)
    r.li(v1, 2);
    BEQ(v0, v1, 0x8013EBE0, r.li(v1, 3));
  BLOCK(0x8013E94C, 2)
    BEQ(v0, v1, 0x8013EE94, r.nop());
  BLOCK(0x8013E954, 2)
    J(0x8013EF10, r.nop());                                // free, or 4 and above: no step
  // ---- launch flash ----
  BLOCK(0x8013E95C, 42)
    r.lw(v1, forigin, s0);
    r.addiu(s2, s4, stage_shot_rec::tail);
    SHOT_COPY(v1, s2);                                // the launch point into the tail,
    SHOT_COPY(s2, s3);                                // the tail into the head
    r.li(v0, flash_width);
    r.sb(v0, fwidth, s0);
    r.lhu(v0, ftimer, s0);
    r.lbu(a2, fkind, s0);
    r.sll(a1, v0, 1);
    r.addu(a1, a1, v0);
    r.sll(a1, a1, 3);                                 // spread: timer x 24
    r.andi(v0, v0, 0xFF);
    r.li(v1, 64);
    r.subu(v0, v1, v0);
    r.andi(v0, v0, 0xFF);                             // grey: (64 - timer) & 0xFF
    r.sll(v1, v0, 8);
    r.or_(v1, v1, v0);
    r.sll(v1, v1, 8);
    r.or_(a3, v1, v0);
    r.addiu(a2, a2, 3);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_spawn_puffs, r.move(a0, s2));
  BLOCK(0x8013EA04, 6)                                // timer x 3 / 4
    r.lhu(v0, ftimer, s0);
    r.nop();
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    BGEZ(v0, 0x8013EA20, r.nop());
  BLOCK(0x8013EA1C, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x8013EA20, 5)
    r.sra(v0, v0, 2);
    r.sh(v0, ftimer, s0);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013EF10, r.nop());
  BLOCK(0x8013EA34, 20)                                   // launch: vel = tail - rear, normalised
    r.lw(v1, frear, s0);
    r.addiu(s1, s4, stage_shot_rec::vel);
    r.lhu(v0, 0, s2);
    r.lhu(a0, 0, v1);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 0, s1);
    r.lhu(v0, 2, s2);
    r.lhu(a0, 2, v1);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 2, s1);
    r.lhu(v0, 4, s2);
    r.lhu(a0, 4, v1);
    r.nop();
    r.subu(v0, v0, a0);
    r.sh(v0, 4, s1);
    r.move(a0, s1);
    JAL(res_normalize_vector, r.move(a1, s1));
  BLOCK(0x8013EA84, 34)                                // / 24 toward zero
    r.lw(t2, sp_third, sp);
    SHOT_THIRD(0);
    SHOT_THIRD(2);
    SHOT_THIRD(4);
    r.li(v0, 2);
    r.sb(v0, fstate, s0);
    r.sh(zero, fflight, s0);
    r.li(v0, launch_width);
    r.sb(v0, fwidth, s0);
    r.lbu(v0, fkind, s0);
    r.nop();
    BNE(v0, zero, 0x8013EB18, r.li(v0, push_start));
  BLOCK(0x8013EB0C, 3)                                     // kind 0 pushes the objects along z
    r.sb(v0, seq_ctl_rec::recoil_accel, s5);
    r.sb(v0, seq_ctl_rec::recoil_step, s5);
    r.sb(zero, seq_ctl_rec::recoil_axis, s5);
  BLOCK(0x8013EB18, 9)
    r.lbu(v0, fkind, s0);
    r.nop();
    r.li(a0, launch_effect);
    r.subu(a0, a0, v0);
    r.nop();
    r.nop();
    r.nop();
    JAL(res_spawn_effect, r.move(a1, s2));
  BLOCK(0x8013EB3C, 14)
    SHOT_DEFINITION();
    r.sw(s1, 16, sp);                                 // fifth argument: vel
    r.move(a0, s2);
    r.li(a2, 1);
    r.nop();
    r.nop();
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013EB74, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013EB7C, 4)
    r.lbu(v0, fkind, s0);
    r.nop();
    BNE(v0, zero, 0x8013EBD0, r.lhu(v0, seed, s7));
  BLOCK(0x8013EB8C, 11)                             // kind 0: a flash tint and three sounds
    r.sb(zero, seq_ctl_rec::flash_kind, s5);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed, s7);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.addiu(v0, v0, 9);
    r.sb(v0, seq_ctl_rec::flash_timer, s5);
    JAL(res_play_sound, r.li(a0, 0x8F));
  BLOCK(0x8013EBB8, 2)
    JAL(res_play_sound, r.li(a0, 0x77));
  BLOCK(0x8013EBC0, 2)
    JAL(res_play_sound, r.li(a0, 0x93));
  BLOCK(0x8013EBC8, 2)
    J(0x8013EF10, r.nop());
  BLOCK(0x8013EBD0, 2)
    JAL(res_play_sound, r.li(a0, 0xA0));
  BLOCK(0x8013EBD8, 2)
    J(0x8013EF10, r.nop());
  // ---- flight ----
  BLOCK(0x8013EBE0, 8)
    r.lhu(v0, fflight, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, fflight, s0);
    r.lbu(v0, fkind, s0);
    r.lb(a0, fwidth, s0);
    BNE(v0, zero, 0x8013EC78, r.nop());
  BLOCK(0x8013EC00, 4)
    r.lbu(v0, seq_ctl_rec::mode, s5);
    r.nop();
    BNE(v0, fp, 0x8013EC64, r.slti(v0, a0, 92));
  BLOCK(0x8013EC10, 2)                                 // kind 0 in mode 1: +8 below 92, effects
    BEQ(v0, zero, 0x8013EC1C, r.addiu(a0, a0, 8));
  BLOCK(0x8013EC18, 1)
    r.sb(a0, fwidth, s0);
  BLOCK(0x8013EC1C, 3)
    r.li(a0, flight_effect);
    JAL(res_spawn_effect, r.move(a1, s3));
  BLOCK(0x8013EC28, 13)
    SEED_ADVANCE(v0, v1, seed, s7, r.move(a0, s3));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x7F);
    r.addiu(a1, v0, 80);
    r.li(a2, 3);
    r.lui(a3, static_cast<uint16_t>(flight_grey >> 16));
    JAL(res_spawn_puffs, r.ori(a3, a3, static_cast<uint16_t>(flight_grey)));
  BLOCK(0x8013EC5C, 2)
    J(0x8013EC88, r.nop());
  BLOCK(0x8013EC64, 3)                            // kind 0 in another mode: +4 below 44
    r.slti(v0, a0, 44);
    BEQ(v0, zero, 0x8013EC88, r.addiu(a0, a0, 4));
  BLOCK(0x8013EC70, 2)
    J(0x8013EC88, r.sb(a0, fwidth, s0));
  BLOCK(0x8013EC78, 3)                                  // other kinds: +3 below 34
    r.slti(v0, a0, 34);
    BEQ(v0, zero, 0x8013EC88, r.addiu(a0, a0, 3));
  BLOCK(0x8013EC84, 1)
    r.sb(a0, fwidth, s0);
  BLOCK(0x8013EC88, 23)                                     // the head moves; a group follows it
    r.lhu(v0, 0, s3);
    r.lhu(v1, fvel, s0);
    r.lhu(a0, 2, s3);
    r.addu(v0, v0, v1);
    r.sh(v0, 0, s3);
    r.lhu(v1, fvel + 2, s0);
    r.lhu(v0, 4, s3);
    r.addu(a0, a0, v1);
    r.sh(a0, 2, s3);
    r.lhu(v1, fvel + 4, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, 4, s3);
    r.lbu(v0, fkind, s0);
    r.move(a1, s3);
    r.addiu(a0, v0, group_base);
    r.lui(a2, hi(gv_stage_group_params));
    r.addiu(a2, a2, lo(gv_stage_group_params));
    r.nop();
    r.nop();
    r.nop();
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013ECE4, 5)                                // the end of the flight?
    r.lh(v1, 2, s3);
    r.nop();
    r.slti(v0, v1, ground_test);
    BEQ(v0, zero, 0x8013ED34, r.nop());
  BLOCK(0x8013ECF8, 5)
    r.lhu(v0, fflight, s0);
    r.nop();
    r.sltiu(v0, v0, flight_limit);
    BEQ(v0, zero, 0x8013ED34, r.nop());
  BLOCK(0x8013ED0C, 4)
    r.lw(v0, fbody, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EE74, r.nop());
  BLOCK(0x8013ED1C, 6)
    r.lw(v0, link_word, v0);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(a0, contact_kind);
    BNE(v0, a0, 0x8013EE74, r.nop());
  BLOCK(0x8013ED34, 3)                                   // impact: near the ground the head is put on it
    r.addiu(v0, v1, -ground);
    BLTZ(v0, 0x8013ED48, r.nop());
  BLOCK(0x8013ED40, 2)
    J(0x8013ED54, r.slti(v0, v0, 256));
  BLOCK(0x8013ED48, 3)
    r.li(v0, static_cast<uint32_t>(ground));
    r.subu(v0, v0, v1);
    r.slti(v0, v0, 256);
  BLOCK(0x8013ED54, 2)
    BEQ(v0, zero, 0x8013ED60, r.li(v0, static_cast<uint32_t>(ground)));
  BLOCK(0x8013ED5C, 1)
    r.sh(v0, 2, s3);
  BLOCK(0x8013ED60, 12)
    r.li(v0, 3);
    r.sb(v0, fstate, s0);
    r.lhu(v0, fflight, s0);
    r.nop();
    r.sh(v0, ftimer, s0);
    r.lbu(v0, fkind, s0);
    r.li(a0, launch_effect);
    r.subu(a0, a0, v0);
    r.nop();
    r.nop();
    JAL(res_spawn_effect, r.move(a1, s3));
  BLOCK(0x8013ED90, 14)
    SHOT_DEFINITION();
    r.sw(zero, 16, sp);
    r.move(a0, s3);
    r.li(a2, 1);
    r.nop();
    r.nop();
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013EDC8, 4)
    r.lbu(v0, fkind, s0);
    r.nop();
    BNE(v0, fp, 0x8013EE44, r.nop());
  BLOCK(0x8013EDD8, 11)                                    // kind 1: perhaps the scene query, twice
    SEED_ADVANCE(v0, v1, seed, s7, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    r.sltiu(v0, v0, 3);
    BEQ(v0, zero, 0x8013EE10, r.nop());
  BLOCK(0x8013EE04, 3)
    r.sb(fp, seq_ctl_rec::cue_sent, s5);
    JAL(scene_query, r.move(a0, s3));
  BLOCK(0x8013EE10, 10)
    SEED_ADVANCE(v0, v1, seed, s7, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013EE44, r.nop());
  BLOCK(0x8013EE38, 3)
    r.sb(fp, seq_ctl_rec::cue_sent, s5);
    JAL(scene_query, r.move(a0, s3));
  BLOCK(0x8013EE44, 4)
    r.lbu(v0, seq_ctl_rec::mode, s5);
    r.nop();
    BNE(v0, fp, 0x8013EF10, r.nop());
  BLOCK(0x8013EE54, 4)
    r.lbu(v0, fkind, s0);
    r.nop();
    BNE(v0, zero, 0x8013EF10, r.nop());
  BLOCK(0x8013EE64, 2)                                    // kind 0 in mode 1: the impact burst
    JAL(impact_burst, r.move(a0, s3));
  BLOCK(0x8013EE6C, 2)
    J(0x8013EF10, r.nop());
  BLOCK(0x8013EE74, 6)                                     // the flight goes on: a body at the head
    r.move(a0, s4);
    r.lui(a1, hi(gv_stage_objs));
    r.addiu(a1, a1, lo(gv_stage_objs));
    r.li(a2, body_radius);
    JAL(body_request, r.li(a3, body_class));
  BLOCK(0x8013EE8C, 2)
    J(0x8013EF10, r.nop());
  // ---- fade-out ----
  BLOCK(0x8013EE94, 22)
    r.lhu(v0, ftail, s0);
    r.lhu(v1, fvel, s0);
    r.lhu(a0, ftail + 2, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, ftail, s0);
    r.lhu(v1, fvel + 2, s0);
    r.lhu(v0, ftail + 4, s0);
    r.addu(a0, a0, v1);
    r.sh(a0, ftail + 2, s0);
    r.lhu(v1, fvel + 4, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, ftail + 4, s0);
    r.lbu(v0, fwidth, s0);
    r.nop();
    r.addiu(v0, v0, -10);
    r.sb(v0, fwidth, s0);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 24);
    r.slti(v0, v0, 8);
    BEQ(v0, zero, 0x8013EEF0, r.li(v0, 8));
  BLOCK(0x8013EEEC, 1)
    r.sb(v0, fwidth, s0);
  BLOCK(0x8013EEF0, 7)
    r.lhu(v0, ftimer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, ftimer, s0);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013EF10, r.nop());
  BLOCK(0x8013EF0C, 1)
    r.sb(zero, fstate, s0);
  BLOCK(0x8013EF10, 5)
    r.addiu(s6, s6, -1);
    r.addiu(s0, s0, stage_shot_rec::size);
    r.addiu(s3, s3, stage_shot_rec::size);
    BGEZ(s6, 0x8013E930, r.addiu(s4, s4, stage_shot_rec::size));
  // ---- the streaks ----
  BLOCK(0x8013EF24, 6)
    r.li(s6, stage_shot_count - 1);
    r.lui(s0, hi(gv_stage_shots + stage_shot_rec::width));
    r.addiu(s0, s0, lo(gv_stage_shots + stage_shot_rec::width));
    r.li(s1, streak_points);
    r.lui(s2, hi(gv_stage_shot_trails));
    r.addiu(s2, s2, lo(gv_stage_shot_trails));
  BLOCK(0x8013EF3C, 4)                                   // the entry at s0 - 0x16
    r.lbu(v0, g(stage_shot_rec::state), s0);
    r.move(a3, s1);                                   // k = 16
    BEQ(v0, zero, 0x8013F044, r.addiu(t0, sp, sp_buf));
  BLOCK(0x8013EF4C, 10)
    r.addiu(v1, s0, g(stage_shot_rec::tail));
    SHOT_COPY(v1, t0);                                // point 0 keeps the tail's fourth halfword
    r.move(t1, zero);                                 // 16 - k
  BLOCK(0x8013EF74, 9)
    SHOT_STREAK_AXIS(0, 0x8013EF98, 0x8013EF9C, 11);
    SHOT_STREAK_AXIS(2, 0x8013EFC8, 0x8013EFCC, 11);
    SHOT_STREAK_AXIS(4, 0x8013EFF8, 0x8013EFFC, 7);
    r.addiu(t0, t0, 8);
    r.addiu(t1, t1, 1);
    r.addiu(a3, a3, -1);
    BGTZ(a3, 0x8013EF74, r.nop());
  BLOCK(0x8013F018, 11)
    r.addiu(a0, sp, sp_buf);
    r.li(a1, streak_points);
    r.lbu(v0, g(stage_shot_rec::kind), s0);
    r.nop();
    r.sll(v0, v0, 3);
    r.addu(a2, s2, v0);
    r.lb(a3, 0, s0);                                  // the width, sign-extended
    r.nop();
    r.nop();
    JAL(res_emit_from_table, r.nop());
  BLOCK(0x8013F044, 3)
    r.addiu(s6, s6, -1);
    BGEZ(s6, 0x8013EF3C, r.addiu(s0, s0, stage_shot_rec::size));
  BLOCK(0x8013F050, 12)
    r.restore(160, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 200));
PSX_END

#undef SHOT_COPY
#undef SHOT_THIRD
#undef SHOT_DEFINITION
#undef SHOT_STREAK_AXIS
