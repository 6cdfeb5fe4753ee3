// The figures' per-frame step (guest 0x8013FAA4): both figures of gv_stage_figures, figure 0
// first, advance their animation, run their state, move, turn toward the player and draw.
//
// Per figure: fx_point := the position's low halves; the frame advances and wraps from the
// last frame of the animation's entry back to its first; then the state's case block, taken
// through the table gv_stage_figure_cases (states 7 and above take the hover block):
//   0 appear: wide trail points (fx + ((r1 - 128) 8, -r2 8), z 0x7D2 + r3 8) at t = 0, 4, 8,
//     effect 0x112 at t = 0, 8, and at t = 9 the burst: effect 6 twenty times, effect 0x112,
//     the emitted definition 2 (facing as fifth argument), state 2, timer 0, sound 0x74;
//   1 reappear: sound 0x5B at t & 3 = 0; from t = 31 state 3 with home x s6 and sound 0x2E;
//     small trail points (fx + ((r1 - 128) 2, -(r2 - 128) 2), z 0xAD2 + r3 2) at t = 0..16;
//   2 hover: a kick of the drift when bits 8-13 of a gv_rand_seed2 draw are below 3 (three
//     draws, (r - 128) / 2 each), the position moves by the drift, a pull of d / 128 toward
//     the home point (home x, -0x3300, 0xBD2) when it is farther than 128, drift x 63 / 64;
//   3 wait: once the last plain draw drew it, state 5 with animation 1, timer 0;
//   4 countdown: sound 0x5B with chance 1/4 while t < 70, small trail points at t & 3 = 0
//     below 80, and at t = 80 a shot of kind 1 (0x8013E81C), state 6, timer 0;
//   5 lunge: from t = 60 state 3 with animation 0;
//   6 stopped.
// The common part: in states 4 and 5 a chase of d / 256 toward the player at y -0x3320;
// the range limit puts a figure farther than 1200 from its home point on that sphere
// (75 / 256 of the unit vector); the floor limit keeps y at -0x3080 or above; outside state
// 6 the facing turns toward the player and aim_base / aim_tip (base + facing / 64) follow.
// Draw: states 0 and 1 nothing; state 2 tinted with gv_stage_figure_flash_scale (stretched
// below timer 8: (t 16, (8 - t) 4096 + 4096, 4096)) and tint 0xFF0000 / 0x0000FF by the
// timer's parity; every other state plainly with gv_stage_figure_scale, offscreen := the
// draw's result, and a shadow. s6 moves on to figure 1's home x, the timer counts one up.
//
// Frame 88: s0..s7 at sp+0x30..+0x4C, fp at +0x50, ra at +0x54; the fifth argument word at
// sp+0x10, a vector at sp+0x18, the tinted scale block at sp+0x20 (fp). s3 = the figure,
// s1 = the figure + 0x9C (its timer), s4 = its fx_point, s7 = its index, s2 = the seeds'
// page, s5 = gv_player, s6 = the home x state 1 gives at its end, s0 = the count of the
// twenty effects.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t trail_start = 0x8013E4D0;    // a0 = fixed point, a1 = moving point
constexpr uint32_t shot_start = 0x8013E81C;     // a0 = record, a1 = kind
constexpr uint32_t select_anim = 0x8013F75C;    // a0 = figure, a1 = animation
constexpr uint32_t model_draw = 0x8013D1FC;     // a0 = record, a1 = scale, a2 = tint; v0 = 1 when culled
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
// Fields from s1 = the figure + 0x9C.
constexpr int16_t f(uint32_t field) { return static_cast<int16_t>(field - stage_figure_rec::timer); }
constexpr int16_t fx = f(stage_figure_rec::pos), fy = f(stage_figure_rec::pos + 4), fz = f(stage_figure_rec::pos + 8),
                  fframe = f(stage_figure_rec::anim_frame), ffacing = f(stage_figure_rec::facing),
                  fbase = f(stage_figure_rec::aim_base), ftip = f(stage_figure_rec::aim_tip),
                  ftable = f(stage_figure_rec::anim_table), fanim = f(stage_figure_rec::anim),
                  fstate = f(stage_figure_rec::state), foff = f(stage_figure_rec::offscreen),
                  fdrift = f(stage_figure_rec::drift), fhome = f(stage_figure_rec::home_x);
constexpr int16_t player_x = actor_rec::pos, player_y = actor_rec::pos + 4, player_z = actor_rec::pos + 8;
constexpr int16_t sp_vec = 0x18, sp_scale = 0x20;
constexpr int32_t home_y = -0x3300, home_z = 0xBD2, chase_y = -0x3320, floor_y = -0x3080;
constexpr int32_t reappear_home0 = -0x62C, home_step = 0xC58;
constexpr uint32_t range_squared = 0x15F900, pull_squared = 0x4000;
constexpr uint32_t burst_def = gv_stage_effect_defs + 2 * stage_effect_def_size;   // 0x80144014
constexpr uint32_t shadow_floor = 0xFFFFCFF0, shadow_size = 0x80;
static_assert(burst_def == 0x80144014 && hi(gv_stage_figure_cases) == 0x8014 && hi(gv_stage_figure_scale) == 0x8014);
static_assert(hi(gv_player) == 0x800F && hi(gv_rand_seed) == hi(gv_rand_seed2));
}  // namespace

// A small trail point from three draws, (fx.x + (r1 - 128) 2, fx.y - (r2 - 128) 2, 0xAD2 + r3 2)
// at sp+0x18, and the trail from it to the fx point (a2 = the seed, a0 = fx.x, loaded).
#define FIG_SMALL_TRAIL()                                     \
    r.sll(v1, a2, 2);                                         \
    r.addu(v0, v1, a2);                                       \
    r.addiu(v0, v0, 1);                                       \
    r.sh(v0, seed, s2);                                       \
    r.srl(v0, v0, 8);                                         \
    r.andi(v0, v0, 0xFF);                                     \
    r.addiu(v0, v0, -128);                                    \
    r.sll(v0, v0, 1);                                         \
    r.addu(v0, a0, v0);                                       \
    r.sh(v0, sp_vec, sp);                                     \
    SEED_ADVANCE(v0, v1, seed, s2, r.lhu(a0, 2, s4));         \
    r.srl(v0, v0, 8);                                         \
    r.andi(v0, v0, 0xFF);                                     \
    r.addiu(v0, v0, -128);                                    \
    r.sll(v0, v0, 1);                                         \
    r.subu(v0, a0, v0);                                       \
    r.sh(v0, sp_vec + 2, sp);                                 \
    SEED_ADVANCE(v0, v1, seed, s2, r.addiu(a0, sp, sp_vec));  \
    r.srl(v0, v0, 8);                                         \
    r.andi(v0, v0, 0xFF);                                     \
    r.sll(v0, v0, 1);                                         \
    r.addiu(v0, v0, 0xAD2);                                   \
    r.move(a1, s4);                                           \
    JAL(trail_start, r.sh(v0, sp_vec + 4, sp));

// One axis of a move by a 4.12 unit vector: the position word at FIELD += the vector's
// component at sp+0x18+O shifted right by SHIFT toward zero; NEG is the block of a negative
// component, POS (N instructions) the rest.
#define FIG_MOVE_AXIS(O, FIELD, SHIFT, NEG, POS, N)    \
    r.lh(v0, sp_vec + (O), sp);                        \
    r.lw(v1, FIELD, s1);                               \
    BGEZ(v0, POS, r.nop());                            \
  BLOCK(NEG, 1)                                        \
    r.addiu(v0, v0, (1 << (SHIFT)) - 1);               \
  BLOCK(POS, N)                                        \
    r.sra(v0, v0, SHIFT);                              \
    r.addu(v1, v1, v0);                                \
    r.sw(v1, FIELD, s1)

// The body "holds the blocks from 0x8013FAF8 up to 0x80140498".
PSX_BODY_ACCEPTS(8013FAA4, 8013FAF8, 8013FB44, 8013FB50, 8013FB64, 8013FB7C, 8013FB90, 8013FC14, 8013FC28, 8013FC30, 8013FC44, 8013FC50, 8013FC5C, 8013FC68, 8013FC88, 8013FC9C, 8013FCA4, 8013FCB8, 8013FCC0, 8013FCD4, 8013FCE4, 8013FCF8, 8013FD00, 8013FD8C, 8013FD94, 8013FDC0, 8013FE50, 8013FEC0, 8013FECC, 8013FEDC, 8013FEE0, 8013FEFC, 8013FF00, 8013FF1C, 8013FF20, 8013FF2C, 8013FF44, 8013FF48, 8013FF60, 8013FF64, 8013FF7C, 8013FF80, 8013FFA0, 8013FFB0, 8013FFC0, 8013FFC8, 8013FFDC, 80140000, 8014000C, 80140020, 80140028, 801400B4, 801400C4, 801400CC, 801400DC, 801400F0, 80140100, 80140118, 80140154, 80140164, 80140168, 80140184, 80140188, 801401A4, 801401A8, 801401B4, 801401F8, 8014020C, 80140264, 80140278, 8014027C, 8014028C, 801402E4, 8014030C, 80140310, 8014032C, 80140330, 8014034C, 80140350, 8014035C, 80140370, 80140378, 80140384, 8014039C, 801403A4, 801403E0, 80140404, 80140440, 80140468)
PSX_ROUTINE(8013FAA4, 8013FB7C, 8013FC14, 8013FC30, 8013FC50, 8013FC68, 8013FC88, 8013FC9C, 8013FCA4, 8013FCC0,
            8013FCE4, 8013FD8C, 8013FD94, 8013FEC0, 8013FFA0, 8013FFC0, 8013FFC8, 8014000C, 801400B4, 801400CC,
            801400DC, 80140100, 80140154, 801401F8, 801402E4, 80140384, 8014039C, 80140440)
  BLOCK(0x8013FAA4, 21)
    r.addiu(sp, sp, -88);
    r.sw(s7, 0x4C, sp);
    r.move(s7, zero);
    r.sw(s3, 0x3C, sp);
    r.lui(s3, hi(gv_stage_figures));
    r.addiu(s3, s3, lo(gv_stage_figures));
    r.sw(s1, 0x34, sp);
    r.addiu(s1, s3, stage_figure_rec::timer);
    r.sw(s4, 0x40, sp);
    r.addiu(s4, s3, stage_figure_rec::fx_point);
    r.sw(s2, 0x38, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s5, 0x44, sp);
    r.lui(s5, hi(gv_player));
    r.addiu(s5, s5, lo(gv_player));
    r.sw(s6, 0x48, sp);
    r.li(s6, static_cast<uint32_t>(reappear_home0));
    r.sw(fp, 0x50, sp);
    r.addiu(fp, sp, sp_scale);
    r.sw(ra, 0x54, sp);
    r.sw(s0, 0x30, sp);
  BLOCK(0x8013FAF8, 19)                                // loop head: the figure at s3
    r.lhu(v0, fx, s1);
    r.lhu(v1, fy, s1);
    r.lhu(a0, fz, s1);
    r.sh(v0, 0, s4);
    r.sh(v1, 2, s4);
    r.sh(a0, 4, s4);                                  // fx_point
    r.lhu(v0, fframe, s1);
    r.lhu(v1, fanim, s1);
    r.lw(a0, ftable, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, fframe, s1);
    r.andi(v0, v0, 0xFFFF);
    r.sll(v1, v1, 2);
    r.addu(a0, a0, v1);                               // the animation's entry
    r.lhu(v1, stage_anim_block::last_frame, a0);
    r.nop();
    r.sltu(v1, v1, v0);
    BEQ(v1, zero, 0x8013FB50, r.nop());
  BLOCK(0x8013FB44, 3)                                     // past the last frame: back to the first
    r.lhu(v0, stage_anim_block::first_frame, a0);
    r.nop();
    r.sh(v0, fframe, s1);
  BLOCK(0x8013FB50, 5)
    r.lbu(v0, fstate, s1);
    r.nop();
    r.sltiu(v1, v0, 7);
    BEQ(v1, zero, 0x8013FD94, r.sll(v0, v0, 2));      // 7 and above: hover
  BLOCK(0x8013FB64, 6)
    r.lui(at, hi(gv_stage_figure_cases));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_stage_figure_cases), at);
    r.nop();
    JR_TABLE(v0, r.move(a1, s4), 0x8013FB7Cu, 0x8013FCA4u, 0x8013FD94u, 0x8013FFA0u, 0x8013FFC8u, 0x801400DCu,
             0x80140100u);
  // ---- state 0: appear ----
  BLOCK(0x8013FB7C, 5)
    r.lhu(v0, 0, s1);
    r.lhu(a2, seed, s2);
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x8013FC14, r.lhu(a0, 0, s4));
  BLOCK(0x8013FB90, 33)                               // a wide trail point
    r.sll(v1, a2, 2);
    r.addu(v0, v1, a2);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed, s2);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 3);
    r.addu(v0, a0, v0);
    r.sh(v0, sp_vec, sp);
    SEED_ADVANCE(v0, v1, seed, s2, r.lhu(a0, 2, s4));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 3);
    r.subu(v0, a0, v0);
    r.sh(v0, sp_vec + 2, sp);
    SEED_ADVANCE(v0, v1, seed, s2, r.addiu(a0, sp, sp_vec));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 3);
    r.addiu(v0, v0, 0x7D2);
    JAL(trail_start, r.sh(v0, sp_vec + 4, sp));
  BLOCK(0x8013FC14, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x8013FC30, r.li(a0, 0x112));
  BLOCK(0x8013FC28, 2)
    JAL(res_spawn_effect, r.move(a1, s4));
  BLOCK(0x8013FC30, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltiu(v0, v0, 9);
    BNE(v0, zero, 0x80140100, r.li(s0, 20));
  BLOCK(0x8013FC44, 3)                                    // the burst: twenty of effect 6
    r.li(a0, 6);
    JAL(res_spawn_effect, r.move(a1, s4));
  BLOCK(0x8013FC50, 3)
    r.addiu(s0, s0, -1);
    BGTZ(s0, 0x8013FC44, r.nop());
  BLOCK(0x8013FC5C, 3)
    r.li(a0, 0x112);
    JAL(res_spawn_effect, r.move(a1, s4));
  BLOCK(0x8013FC68, 8)
    r.addiu(v0, s3, stage_figure_rec::facing);
    r.sw(v0, 0x10, sp);
    r.move(a0, s4);
    r.lui(a1, hi(burst_def));
    r.addiu(a1, a1, lo(burst_def));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013FC88, 5)
    r.li(v0, 2);
    r.sb(v0, fstate, s1);
    r.sh(zero, 0, s1);
    JAL(res_play_sound, r.li(a0, 0x74));
  BLOCK(0x8013FC9C, 2)
    J(0x80140100, r.nop());
  // ---- state 1: reappear ----
  BLOCK(0x8013FCA4, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x8013FCC0, r.nop());
  BLOCK(0x8013FCB8, 2)
    JAL(res_play_sound, r.li(a0, 0x5B));
  BLOCK(0x8013FCC0, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltiu(v0, v0, 31);
    BNE(v0, zero, 0x8013FCE4, r.li(v0, 3));
  BLOCK(0x8013FCD4, 4)                             // to the wait, with the new home x
    r.sb(v0, fstate, s1);
    r.sh(s6, fhome, s1);
    JAL(res_play_sound, r.li(a0, 0x2E));
  BLOCK(0x8013FCE4, 5)
    r.lhu(v0, 0, s1);
    r.lhu(a2, seed, s2);
    r.sltiu(v1, v0, 20);
    BEQ(v1, zero, 0x8013FD8C, r.andi(v0, v0, 3));
  BLOCK(0x8013FCF8, 2)
    BNE(v0, zero, 0x8013FD8C, r.lhu(a0, 0, s4));
  BLOCK(0x8013FD00, 35)                           // a small trail point
    FIG_SMALL_TRAIL();
  BLOCK(0x8013FD8C, 2)
    J(0x80140100, r.nop());
  // ---- state 2 (and 7 on): hover ----
  BLOCK(0x8013FD94, 11)
    SEED_ADVANCE(v0, v1, seed2, s2, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.sltiu(v0, v0, 3);
    BEQ(v0, zero, 0x8013FE50, r.lhu(v0, seed, s2));
  BLOCK(0x8013FDC0, 36)                               // a kick: three draws, (r - 128) / 2 each
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed, s2);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -128);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    SEED_ADVANCE(a0, v1, seed, s2, r.sh(v0, fdrift, s1));
    r.srl(a0, a0, 8);
    r.andi(a0, a0, 0xFF);
    r.addiu(a0, a0, -128);
    r.srl(v1, a0, 31);
    r.addu(a0, a0, v1);
    r.sra(a0, a0, 1);
    SEED_ADVANCE(v0, v1, seed, s2, r.sh(a0, fdrift + 2, s1));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -128);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, fdrift + 4, s1);
  BLOCK(0x8013FE50, 28)                               // the drift, then the pull's vector
    r.lw(v0, fx, s1);
    r.lh(v1, fdrift, s1);
    r.lw(a0, fy, s1);
    r.addu(v0, v0, v1);
    r.sw(v0, fx, s1);
    r.lh(v1, fdrift + 2, s1);
    r.lw(v0, fz, s1);
    r.addu(a0, a0, v1);
    r.sw(a0, fy, s1);
    r.lh(v1, fdrift + 4, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, fz, s1);
    r.lhu(v0, fhome, s1);
    r.lhu(v1, fx, s1);
    r.li(a0, static_cast<uint32_t>(home_y));
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec, sp);
    r.lhu(v1, fy, s1);
    r.li(v0, home_z);
    r.subu(a0, a0, v1);
    r.sh(a0, sp_vec + 2, sp);
    r.lhu(v1, fz, s1);
    r.addiu(a0, sp, sp_vec);
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec + 4, sp);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x8013FEC0, 3)
    r.slti(v0, v0, pull_squared + 1);
    BNE(v0, zero, 0x8013FF2C, r.nop());
  BLOCK(0x8013FECC, 4)                                   // farther than 128: a pull of d / 128
    FIG_MOVE_AXIS(0, fx, 7, 0x8013FEDC, 0x8013FEE0, 7);
    FIG_MOVE_AXIS(2, fy, 7, 0x8013FEFC, 0x8013FF00, 7);
    FIG_MOVE_AXIS(4, fz, 7, 0x8013FF1C, 0x8013FF20, 3);
  BLOCK(0x8013FF2C, 6)                                     // the drift x 63 / 64
    r.lh(v0, fdrift, s1);
    r.lh(a0, fdrift + 2, s1);
    r.sll(v1, v0, 6);
    r.subu(v0, v1, v0);
    BGEZ(v0, 0x8013FF48, r.lh(a1, fdrift + 4, s1));
  BLOCK(0x8013FF44, 1)
    r.addiu(v0, v0, 63);
  BLOCK(0x8013FF48, 6)
    r.sra(v0, v0, 6);
    r.sh(v0, fdrift, s1);
    r.sll(v1, a0, 6);
    r.subu(v0, v1, a0);
    BGEZ(v0, 0x8013FF64, r.nop());
  BLOCK(0x8013FF60, 1)
    r.addiu(v0, v0, 63);
  BLOCK(0x8013FF64, 6)
    r.sra(v0, v0, 6);
    r.sh(v0, fdrift + 2, s1);
    r.sll(v1, a1, 6);
    r.subu(v0, v1, a1);
    BGEZ(v0, 0x8013FF80, r.nop());
  BLOCK(0x8013FF7C, 1)
    r.addiu(v0, v0, 63);
  BLOCK(0x8013FF80, 8)
    r.sra(v0, v0, 6);
    r.sh(v0, fdrift + 4, s1);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    J(0x80140100, r.nop());
  // ---- state 3: wait ----
  BLOCK(0x8013FFA0, 4)
    r.lbu(v0, foff, s1);
    r.nop();
    BNE(v0, zero, 0x80140100, r.li(v0, 5));          // not drawn last time: wait on
  BLOCK(0x8013FFB0, 4)
    r.sb(v0, fstate, s1);
    r.move(a0, s3);
    JAL(select_anim, r.li(a1, 1));
  BLOCK(0x8013FFC0, 2)
    J(0x80140100, r.sh(zero, 0, s1));
  // ---- state 4: countdown ----
  BLOCK(0x8013FFC8, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltiu(v0, v0, 70);
    BEQ(v0, zero, 0x8014000C, r.nop());
  BLOCK(0x8013FFDC, 9)
    SEED_ADVANCE(v0, v1, seed, s2, r.nop());
    r.andi(v0, v0, 0x300);
    BNE(v0, zero, 0x8014000C, r.nop());
  BLOCK(0x80140000, 3)
    r.nop();
    JAL(res_play_sound, r.li(a0, 0x5B));
  BLOCK(0x8014000C, 5)
    r.lhu(v0, 0, s1);
    r.lhu(a2, seed, s2);
    r.sltiu(v1, v0, 80);
    BEQ(v1, zero, 0x801400B4, r.andi(v0, v0, 3));
  BLOCK(0x80140020, 2)
    BNE(v0, zero, 0x801400B4, r.lhu(a0, 0, s4));
  BLOCK(0x80140028, 35)                              // a small trail point
    FIG_SMALL_TRAIL();
  BLOCK(0x801400B4, 4)
    r.lhu(v0, 0, s1);
    r.li(v1, 80);
    BNE(v0, v1, 0x80140100, r.move(a0, s3));
  BLOCK(0x801400C4, 2)                               // t = 80: the figure's shot
    JAL(shot_start, r.li(a1, 1));
  BLOCK(0x801400CC, 4)
    r.li(v0, 6);
    r.sb(v0, fstate, s1);
    J(0x80140100, r.sh(zero, 0, s1));
  // ---- state 5: lunge ----
  BLOCK(0x801400DC, 5)
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltiu(v0, v0, 60);
    BNE(v0, zero, 0x80140100, r.li(v0, 3));
  BLOCK(0x801400F0, 4)
    r.sb(v0, fstate, s1);
    r.move(a0, s3);
    JAL(select_anim, r.move(a1, zero));
  // ---- the common part ----
  BLOCK(0x80140100, 6)
    r.lbu(v0, fstate, s1);
    r.nop();
    r.addiu(v0, v0, -4);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x801401B4, r.nop());
  BLOCK(0x80140118, 15)                                    // states 4 and 5: toward the player
    r.lhu(v0, player_x, s5);
    r.lhu(v1, fx, s1);
    r.li(a0, static_cast<uint32_t>(chase_y));
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec, sp);
    r.lhu(v1, fy, s1);
    r.lhu(v0, player_z, s5);
    r.subu(a0, a0, v1);
    r.sh(a0, sp_vec + 2, sp);
    r.lhu(v1, fz, s1);
    r.addiu(a0, sp, sp_vec);
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec + 4, sp);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80140154, 4)                                // d / 256
    FIG_MOVE_AXIS(0, fx, 8, 0x80140164, 0x80140168, 7);
    FIG_MOVE_AXIS(2, fy, 8, 0x80140184, 0x80140188, 7);
    FIG_MOVE_AXIS(4, fz, 8, 0x801401A4, 0x801401A8, 3);
  BLOCK(0x801401B4, 17)                                    // the range around the home point
    r.lhu(v0, fx, s1);
    r.lhu(v1, fhome, s1);
    r.lhu(a0, fy, s1);
    r.subu(v0, v0, v1);
    r.sh(v0, sp_vec, sp);
    r.addiu(a0, a0, static_cast<int16_t>(-home_y));
    r.sh(a0, sp_vec + 2, sp);
    r.lhu(v0, fz, s1);
    r.nop();
    r.addiu(v0, v0, -home_z);
    r.sh(v0, sp_vec + 4, sp);
    r.addiu(a0, sp, sp_vec);
    r.nop();
    r.nop();
    r.nop();
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x801401F8, 5)
    r.lui(v1, static_cast<uint16_t>(range_squared >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(range_squared));
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80140264, r.nop());
  BLOCK(0x8014020C, 22)                                // onto the sphere of radius 1200
    r.lh(v0, sp_vec, sp);
    r.li(t0, 75);
    r.mult(v0, t0);
    r.lh(a0, fhome, s1);
    r.mflo(v0);
    r.sra(v0, v0, 8);
    r.addu(v0, a0, v0);
    r.sw(v0, fx, s1);
    r.lh(v0, sp_vec + 2, sp);
    r.nop();
    r.mult(v0, t0);
    r.mflo(v0);
    r.sra(v0, v0, 8);
    r.addiu(v0, v0, static_cast<int16_t>(home_y));
    r.sw(v0, fy, s1);
    r.lh(v0, sp_vec + 4, sp);
    r.nop();
    r.mult(v0, t0);
    r.mflo(v0);
    r.sra(v0, v0, 8);
    r.addiu(v0, v0, home_z);
    r.sw(v0, fz, s1);
  BLOCK(0x80140264, 5)
    r.lw(v0, fy, s1);
    r.nop();
    r.slti(v0, v0, floor_y + 1);
    BNE(v0, zero, 0x8014027C, r.li(v0, static_cast<uint32_t>(floor_y)));
  BLOCK(0x80140278, 1)
    r.sw(v0, fy, s1);
  BLOCK(0x8014027C, 4)                                   // outside state 6: turn toward the player
    r.lbu(v0, fstate, s1);
    r.li(v1, 6);
    BEQ(v0, v1, 0x8014035C, r.nop());
  BLOCK(0x8014028C, 22)
    r.lhu(v0, player_x, s5);
    r.lhu(v1, fx, s1);
    r.lhu(a0, player_y, s5);
    r.subu(v0, v0, v1);
    r.sh(v0, ffacing, s1);
    r.lhu(v1, fy, s1);
    r.lhu(v0, player_z, s5);
    r.subu(a0, a0, v1);
    r.sh(a0, ffacing + 2, s1);
    r.lhu(v1, fz, s1);
    r.addiu(a0, s3, stage_figure_rec::facing);
    r.subu(v0, v0, v1);
    r.sh(v0, ffacing + 4, s1);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x801402E4, 10)                                // aim_base and aim_tip
    r.lhu(v0, fx, s1);
    r.lhu(v1, fy, s1);
    r.lhu(a0, fz, s1);
    r.sh(v0, fbase, s1);
    r.sh(v1, fbase + 2, s1);
    r.sh(a0, fbase + 4, s1);
    r.lh(t0, ffacing, s1);
    r.lhu(v1, fbase, s1);
    BGEZ(t0, 0x80140310, r.nop());
  BLOCK(0x8014030C, 1)
    r.addiu(t0, t0, 63);
  BLOCK(0x80140310, 7)
    r.sra(t0, t0, 6);
    r.addu(t0, v1, t0);
    r.sh(t0, ftip, s1);
    r.lh(t0, ffacing + 2, s1);
    r.lhu(v1, fbase + 2, s1);
    BGEZ(t0, 0x80140330, r.nop());
  BLOCK(0x8014032C, 1)
    r.addiu(t0, t0, 63);
  BLOCK(0x80140330, 7)
    r.sra(t0, t0, 6);
    r.addu(t0, v1, t0);
    r.sh(t0, ftip + 2, s1);
    r.lh(t0, ffacing + 4, s1);
    r.lhu(v1, fbase + 4, s1);
    BGEZ(t0, 0x80140350, r.nop());
  BLOCK(0x8014034C, 1)
    r.addiu(t0, t0, 63);
  BLOCK(0x80140350, 3)
    r.sra(t0, t0, 6);
    r.addu(t0, v1, t0);
    r.sh(t0, ftip + 4, s1);
  BLOCK(0x8014035C, 5)                              // 0, 1: none; 2: tinted; else plain
    r.lbu(v0, fstate, s1);
    r.lui(a1, hi(gv_stage_figure_scale));
    r.sltiu(v1, v0, 2);
    BNE(v1, zero, 0x80140440, r.li(v1, 2));
  BLOCK(0x80140370, 2)
    BEQ(v0, v1, 0x801403A4, r.move(a0, s3));
  BLOCK(0x80140378, 3)
    r.addiu(a1, a1, lo(gv_stage_figure_scale));
    JAL(model_draw, r.move(a2, zero));
  BLOCK(0x80140384, 6)
    r.sb(v0, foff, s1);
    r.addiu(a0, s3, stage_figure_rec::pos);
    r.li(a1, shadow_floor);
    r.li(a2, shadow_size);
    JAL(res_draw_shadow, r.move(a3, zero));
  BLOCK(0x8014039C, 2)
    J(0x80140440, r.nop());
  BLOCK(0x801403A4, 15)                                   // the flash scale block, stretched below 8
    r.lui(v0, hi(gv_stage_figure_flash_scale));
    r.addiu(v0, v0, lo(gv_stage_figure_flash_scale));
    r.lw(v1, 0, v0);
    r.lw(a0, 4, v0);
    r.lw(a1, 8, v0);
    r.lw(a2, 12, v0);
    r.sw(v1, 0, fp);
    r.sw(a0, 4, fp);
    r.sw(a1, 8, fp);
    r.sw(a2, 12, fp);
    r.lhu(v0, 0, s1);
    r.nop();
    r.sltiu(v1, v0, 8);
    BEQ(v1, zero, 0x80140404, r.nop());
  BLOCK(0x801403E0, 9)
    r.sll(v1, v0, 4);
    r.sw(v1, 0, fp);
    r.li(v1, 8);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 12);
    r.addiu(v1, v1, 0x1000);
    r.sw(v1, 4, fp);
    r.li(v1, 0x1000);
    r.sw(v1, 8, fp);
  BLOCK(0x80140404, 15)                                // 0xFF0000 on even, 0x0000FF on odd steps
    r.lhu(v0, 0, s1);
    r.nop();
    r.andi(v0, v0, 1);
    r.sll(v1, v0, 8);
    r.subu(v0, v1, v0);
    r.nor(v1, zero, v0);
    r.andi(v1, v1, 0xFF);
    r.sll(v1, v1, 16);
    r.andi(v0, v0, 0xFF);
    r.or_(a2, v1, v0);
    r.move(a0, s3);
    r.nop();
    r.nop();
    JAL(model_draw, r.move(a1, fp));
  BLOCK(0x80140440, 10)                                // the next figure
    r.lhu(v0, 0, s1);
    r.addiu(s6, s6, home_step);
    r.addiu(v0, v0, 1);
    r.sh(v0, 0, s1);
    r.addiu(s7, s7, 1);
    r.addiu(s3, s3, stage_figure_rec::size);
    r.addiu(s4, s4, stage_figure_rec::size);
    r.slti(v0, s7, stage_figure_count);
    BNE(v0, zero, 0x8013FAF8, r.addiu(s1, s1, stage_figure_rec::size));
  BLOCK(0x80140468, 12)
    r.lw(ra, 0x54, sp);
    r.lw(fp, 0x50, sp);
    r.lw(s7, 0x4C, sp);
    r.lw(s6, 0x48, sp);
    r.lw(s5, 0x44, sp);
    r.lw(s4, 0x40, sp);
    r.lw(s3, 0x3C, sp);
    r.lw(s2, 0x38, sp);
    r.lw(s1, 0x34, sp);
    r.lw(s0, 0x30, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END

#undef FIG_SMALL_TRAIL
#undef FIG_MOVE_AXIS
