// The main sequencer (guest 0x80140A60 .. 0x80141F70), which the resident program calls
// once per frame of the mode: its frame entry, the handlers of the states of the first part
// of the fight, and the common tail they all continue into - the pass over the body's
// objects and weak points and the end of the frame.
//
// Frame entry: in mode 1 the second sequencer (0x80142C40) runs instead, unless the hold is
// set, and the frame ends at the epilogue. Otherwise the state byte picks a handler through
// the table gv_stage_seq_cases (states above 14 go straight to the tail):
//   0  countdown, then a pattern drawn at random (again while it repeats the last one; at
//      most 64 draws), the active side switched, pattern 2 only with both weak parts on;
//   1  the opening after the fight starts;           2  pattern 3;
//   3  pattern 2: effects at both weak parts, the blast at timer 0x2D;
//   4, 10, 11  pattern 0 (the active weak point takes strikes in 10 and 11);
//   6, 7, 8  pattern 1;  12 after an accepted strike;  13, 14 the break-up, then mode 1.
// Every draw is one step of gv_rand_seed (seed * 5 + 1), r = the new seed >> 8.
//
// The tail: the shared frame is advanced and copied into the seven objects; object 0 is
// drawn and then pinned at the rest origin (0, -0x3000, 0x10B8); a standing object is pinned
// and drawn, a falling one moves (then gravity 0xB), trails effects, lands when falling at
// y -0x2DFF or lower (effects at S, scene queries for objects 3 and 4, state 13 once objects
// 3 and 4 are both down), spins about x and is drawn until it is down. Each weak point
// (unit u beside object 3 + u) smokes at its mount point once its object is off; while the
// object has hits and no cool-down runs the unit's body follows anchor_b + (0, 0x50, 0),
// and a strike (contact kind 0xB in its link) is accepted only on the active part, from a
// body whose class high byte is not 0x0D or 0x0F, in states 10 and 11, when the kind of the
// object's own link id is 1; else it is deflected (cool-down 12). An accepted strike sets
// state 12 with animation 0xB + u and cool-down 0x1E; the last hit unlinks the unit's body
// and launches the object. The frame ends with the timers and the other entities' steps.
//
// Frame: 0x70 bytes. sp+16, sp+20: fifth and sixth arguments; sp+0x18 point P (state 13),
// sp+0x20 the copy of D handed over, sp+0x28 D while built (state 13) or point Q (state 14),
// sp+0x30 / sp+0x38 state 14's D as handed over / while built; in the tail R at sp+0x18, H
// at sp+0x20, D handed over at sp+0x28 and built at sp+0x30, the word sp+0x40 = sp+0x28 and
// sp+0x44 the unit's fall speed x in its upper half; s0, s1, s2, s3, s4, s5, s6, s7, fp, ra
// saved at sp+0x48 .. sp+0x6C. s3 holds the scratchpad point S (0x1F800000) from the entry
// on; the handlers keep seq_ctl in s0.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
// ---- routines of the module ----
constexpr uint32_t start_anim = 0x801406F8;        // a0 = animation
constexpr uint32_t advance_anim = 0x80140738;
constexpr uint32_t set_clut_timer = 0x80140630;    // a0 = frames of fast palette cycling
constexpr uint32_t choose_active = 0x801407B4;     // a0 = slot wanted
constexpr uint32_t back_to_idle = 0x801408AC;      // a0 = base, a1 = spread of the countdown
constexpr uint32_t first_row_copy = 0x80140498;    // a0 = prepared palette row
constexpr uint32_t row_cycle = 0x8014063C;
constexpr uint32_t burst = 0x8014081C;
constexpr uint32_t enter_pattern_3 = 0x8014092C;
constexpr uint32_t enter_weak_stage = 0x801409AC;
constexpr uint32_t second_sequencer = 0x80142C40;
constexpr uint32_t second_setup = 0x80141F70;
constexpr uint32_t bind_pack_entry = 0x8013D000;   // a0 = entry, a1 = record, a2 = its table word
constexpr uint32_t particles_burst = 0x8013D4A4;   // a0 = point
constexpr uint32_t particles_step = 0x8013D60C;
constexpr uint32_t vibration_strong = 0x8013D9DC;
constexpr uint32_t vibration_weak = 0x8013DA04;
constexpr uint32_t obj_draw = 0x8013DD44;          // a0 = object
constexpr uint32_t launch_obj = 0x8013F78C;        // a0 = object, a1..a3 = velocity
constexpr uint32_t trail_start = 0x8013E4D0;       // a0 = point, a1 = moving end
constexpr uint32_t trails_step = 0x8013E564;
constexpr uint32_t effects_step = 0x8013E22C;
constexpr uint32_t shot_start = 0x8013E81C;        // a0 = object, a1 = kind
constexpr uint32_t shots_step = 0x8013E8D4;
constexpr uint32_t debris_start = 0x8013F0A4;      // a0 = object
constexpr uint32_t debris_step = 0x8013F198;
constexpr uint32_t figures_wake = 0x8013F930;
constexpr uint32_t figures_advance = 0x8013F964;
constexpr uint32_t figures_step = 0x8013FAA4;
constexpr uint32_t push_back = 0x8013F598;         // a0 = the object kept away from

// ---- the state handlers (targets of gv_stage_seq_cases) ----
constexpr uint32_t st1 = 0x80140AF4, st0 = 0x80140B94, st2 = 0x80140D6C, st3 = 0x80140DE8;
constexpr uint32_t st4 = 0x8014103C, st6 = 0x801410A4, st7 = 0x80141240, st8 = 0x80141354;
constexpr uint32_t st10 = 0x80141370, st11 = 0x801413EC, st12 = 0x80141408, st13 = 0x80141440;
constexpr uint32_t st14 = 0x801415E4;
constexpr uint32_t tail = 0x80141708;              // also the table's word of states 5 and 9
constexpr uint32_t epilogue = 0x80141F40;
constexpr uint32_t idle_again = 0x80141430;        // back to state 0, a0 = base (states 8, 11, 12)

// ---- the control block and the objects ----
constexpr int16_t seed_lo = lo(gv_rand_seed);     // gv_rand_seed from its upper address half
constexpr uint32_t scratch = 0x1F800000;           // S: 8-byte point
constexpr int16_t ctl_hi_timer = static_cast<int16_t>(lo(seq_ctl + seq_ctl_rec::timer));
constexpr int16_t ctl_hi_running = static_cast<int16_t>(lo(seq_ctl + seq_ctl_rec::anim_running));
constexpr uint32_t obj0 = stage_obj(0);
constexpr uint32_t obj3_status = stage_obj(3) + stage_obj_rec::status;   // 0x801446B4
constexpr uint32_t obj4_status = stage_obj(4) + stage_obj_rec::status;   // 0x8014474C
constexpr uint32_t obj3_anchor_b = stage_obj(3) + stage_obj_rec::anchor_b;
constexpr uint32_t obj0_radius = obj0 + stage_obj_rec::radius;           // 0x801444A4
constexpr int16_t obj_off(uint32_t i) { return static_cast<int16_t>(stage_obj_rec::size * i); }
constexpr uint32_t player_x = gv_player + actor_rec::pos;                // low halves read
constexpr uint32_t player_y = player_x + 4, player_z = player_x + 8;
constexpr uint32_t def_strike = stage_effect_def(2);                     // 0x80144014
constexpr uint32_t def_blast = stage_effect_def(6);                      // 0x80144164
static_assert(def_strike == 0x80144014 && def_blast == 0x80144164);
static_assert(hi(seq_ctl) == hi(seq_ctl + seq_ctl_rec::timer) && hi(obj3_status) == hi(obj4_status));
static_assert(hi(player_x) == hi(player_z));

// ---- sounds, effects, timings ----
constexpr uint32_t snd_opening = 0x6A, snd_pattern = 0x74, snd_pattern_b = 0x8E, snd_blast_call = 0x82;
constexpr uint32_t snd_wake_a = 0xC, snd_wake_b = 0x80, snd_spark = 0x58, snd_recoil = 0x77;
constexpr uint32_t snd_blast_a = 0x80, snd_blast_b = 0x79, snd_blast_c = 0x60;
constexpr uint32_t snd_break_a = 0x82, snd_break_b = 0xBA, snd_fall = 0x79;
constexpr uint32_t fx_glow = 6, fx_break = 0x105, fx_smash = 0x109;
constexpr int32_t blast_y = -0x3010, blast_rise = 0x80, field_y = -0x3000;
constexpr int32_t field_z = 0xEB8, field_x_bias = 0x7F0, particle_z = 0xADC;
constexpr int32_t break_y13 = -0x3300, break_y14 = -0x3370, break_z = 0xEB8;
constexpr int32_t recoil_start = -24;
constexpr uint32_t core_radius = 0xC8;
constexpr int32_t rest_y = -0x3000, rest_z = 0x10B8;           // the rest origin of the objects
constexpr int16_t fall_gravity = 0xB, land_y = -0x2DFF, spin_x = 0xB;
constexpr int16_t group_from_objs = static_cast<int16_t>(gv_stage_group_params - gv_stage_objs);
constexpr uint32_t fx_trail_group = 0xCD, fx_smoke = 7, fx_sparks = 0x31;
constexpr uint32_t def_land_a = stage_effect_def(4), def_land_b = stage_effect_def(3);
static_assert(def_land_a == 0x801440BC && def_land_b == 0x80144068);
constexpr uint32_t snd_land = 0xBA, snd_deflect = 0x60, snd_hit_a = 0x4D, snd_hit_b = 0x82;
constexpr uint32_t smoke_grey = 0x303030;
constexpr int16_t body_rise = 0x50;                              // unit body above anchor_b
constexpr uint32_t contact_struck = 0xB;                         // link bits 28-31
constexpr uint32_t strike_anim = 0xB;                            // + u
constexpr uint32_t fall_x_word = 0x140000, fall_x_turn = 0xFFD80000;   // +0x14 << 16, then -0x14
static_assert(lo(fall_x_word) == 0 && lo(fall_x_turn) == 0);

// Frame of the routine.
constexpr int16_t frame = 0x70;
constexpr int16_t arg5 = 16, arg6 = 20;
constexpr int16_t p13 = 0x18, dsent13 = 0x20, dbuilt13 = 0x28;
constexpr int16_t q14 = 0x28, dsent14 = 0x30, dbuilt14 = 0x38;
constexpr int16_t r_point = 0x18, h_point = 0x20, dsent = 0x28, dbuilt = 0x30;   // the tail's
constexpr int16_t d_word = 0x40, fall_word = 0x44;
constexpr int16_t spin_matrix = 8;                               // scratchpad matrix of the spin
constexpr int16_t saved = 0x48;   // s0 s1 s2 s3 s4 s5 s6 s7 fp ra
}  // namespace


// 18 instructions: the s16 vector from the point at sp+FROM to the player's position (low
// halves of its words) into sp+TO.
#define PLAYER_VECTOR(FROM, TO)                  \
    r.lui(v1, hi(player_x));                     \
    r.lhu(v0, lo(player_x), v1);                 \
    r.lhu(a0, (FROM) + 0, sp);                   \
    r.nop();                                     \
    r.subu(v0, v0, a0);                          \
    r.sh(v0, (TO) + 0, sp);                      \
    r.lui(v1, hi(player_y));                     \
    r.lhu(v0, lo(player_y), v1);                 \
    r.lhu(a0, (FROM) + 2, sp);                   \
    r.nop();                                     \
    r.subu(v0, v0, a0);                          \
    r.sh(v0, (TO) + 2, sp);                      \
    r.lui(v1, hi(player_z));                     \
    r.lhu(v0, lo(player_z), v1);                 \
    r.lhu(a0, (FROM) + 4, sp);                   \
    r.nop();                                     \
    r.subu(v0, v0, a0);                          \
    r.sh(v0, (TO) + 4, sp)
// 22 instructions: that vector built at sp+BUILT, then copied whole to sp+SENT.
#define PLAYER_VECTOR_SENT(FROM, BUILT, SENT)    \
    PLAYER_VECTOR(FROM, BUILT);                  \
    r.lw(v0, (BUILT) + 0, sp);                   \
    r.lw(v1, (BUILT) + 4, sp);                   \
    r.sw(v0, (SENT) + 0, sp);                    \
    r.sw(v1, (SENT) + 4, sp)

// Four blocks from guest address d (13 instructions): a point effect of the given strength
// at sp+P, a particle burst there and a light camera shake, then the 8 bytes at sp+BUILT
// cleared for the vector toward the player.
#define STRIKE_BURST(d, P, STRENGTH, BUILT)                  \
  BLOCK((d), 5)                                              \
    r.addiu(a0, sp, (P));                                    \
    r.move(a1, zero);                                        \
    r.li(a2, (STRENGTH));                                    \
    JAL(res_start_point_effect, r.move(a3, zero));           \
  BLOCK((d) + 0x14, 2)                                       \
    JAL(particles_burst, r.addiu(a0, sp, (P)));              \
  BLOCK((d) + 0x1C, 2)                                       \
    JAL(res_shake_camera, r.li(a0, 1));                      \
  BLOCK((d) + 0x24, 4)                                       \
    r.addiu(a0, sp, (BUILT));                                \
    r.move(a1, zero);                                        \
    JAL(res_memset, r.li(a2, 8));

// 11 instructions: the halfword at SRC + SOFF plus r - 0x80 (a seed step on the way; upper
// seed half in SEEDHI) into the halfword at DST + DOFF.
#define JITTER_AXIS_AT(SOFF, SRC, DOFF, DST, SEEDHI)      \
    SEED_ADVANCE(v0, a0, seed_lo, SEEDHI, r.lhu(v1, SOFF, SRC)); \
    r.andi(v0, v0, 0xFFFF);                               \
    r.srl(v0, v0, 8);                                     \
    r.addiu(v0, v0, -0x80);                               \
    r.addu(v0, v1, v0);                                   \
    r.sh(v0, DOFF, DST)
// 12 instructions: the same with the offset (r - 0x80) << SHIFT.
#define JITTER_AXIS(SOFF, SRC, DOFF, DST, SHIFT, SEEDHI)  \
    SEED_ADVANCE(v0, a0, seed_lo, SEEDHI, r.lhu(v1, SOFF, SRC)); \
    r.andi(v0, v0, 0xFFFF);                               \
    r.srl(v0, v0, 8);                                     \
    r.addiu(v0, v0, -0x80);                               \
    r.sll(v0, v0, SHIFT);                                 \
    r.addu(v0, v1, v0);                                   \
    r.sh(v0, DOFF, DST)

// The body "carries the same guest code in both halves except the five blocks of the frame entry
// and the dispatch (0x80140A60, 0x80140AA4, 0x80140AB4, 0x80140AC4, 0x80140AD8), which only the
// plain entry reaches; it resumes at any other block start".
template <>
struct psx::body_set<0x80140A60u> : psx::listed_body_set<psx::body_set<0x80140A60u>> {
    static constexpr bool accepts(uint32_t pc) {
        return pc != 0x80140AA4 && pc != 0x80140AB4 && pc != 0x80140AC4 && pc != 0x80140AD8;
    }
};

PSX_ROUTINE(80140A60,
            80140ABC,
            80140AF4, 80140B3C, 80140B5C, 80140B74, 80140B7C, 80140B84, 80140B8C,
            80140B94, 80140B9C, 80140C1C, 80140C68, 80140CB4, 80140CD0, 80140CEC, 80140CF4, 80140D04,
            80140D14, 80140D24, 80140D5C, 80140D64,
            80140D6C, 80140D94, 80140DC4, 80140DE0,
            80140DE8, 80140E58, 80140E88, 80140F10, 80140F30, 80140FAC, 80140FD0, 80140FD8, 80140FE0,
            80140FE8, 80140FF0, 80140FF8, 8014101C, 80141034,
            8014103C, 80141084, 8014109C,
            801410A4, 80141100, 801411B4, 801411F4,
            80141240, 8014126C, 80141320, 80141328, 80141348,
            80141354, 801413EC, 80141408, 80141438,
            80141370, 801413A0, 801413B8, 801413D4, 801413E4,
            80141440, 80141480, 80141494, 8014149C, 801414A4, 801414B4, 8014152C, 80141534, 8014153C,
            80141558, 8014156C, 80141580, 80141594, 8014159C, 801415C0, 801415DC,
            801415E4, 80141628, 8014163C, 80141644, 80141650, 80141658, 80141660, 80141670, 801416E8,
            801416F0, 801416F8,
            80141708, 80141710, 80141744, 801417B8, 801417DC, 80141850, 80141878, 80141898, 801418A0,
            80141904, 80141948, 8014195C, 80141968, 8014197C, 80141994, 8014199C, 801419A4, 80141A10,
            80141A24, 80141A30, 80141A78, 80141B98, 80141BC8, 80141BD4, 80141C18, 80141C78, 80141C88,
            80141CEC, 80141CF4, 80141CFC, 80141D04, 80141D18, 80141D64, 80141D80, 80141D94, 80141D9C,
            80141DA4, 80141DB4, 80141E2C, 80141E34, 80141E3C, 80141E44, 80141E4C, 80141E70, 80141E88,
            80141E90, 80141F08, 80141F10, 80141F18, 80141F20, 80141F28, 80141F30, 80141F38, 80141F40)
  // ---- frame entry ----
  BLOCK(0x80140A60, 17)
    r.addiu(sp, sp, -frame);
    r.sw(s3, saved + 12, sp);
    r.sw(ra, saved + 36, sp);
    r.sw(fp, saved + 32, sp);
    r.sw(s7, saved + 28, sp);
    r.sw(s6, saved + 24, sp);
    r.sw(s5, saved + 20, sp);
    r.sw(s4, saved + 16, sp);
    r.sw(s2, saved + 8, sp);
    r.sw(s1, saved + 4, sp);
    r.sw(s0, saved + 0, sp);
    r.lui(a0, hi(seq_ctl));
    r.addiu(a0, a0, lo(seq_ctl));
    r.lbu(v1, seq_ctl_rec::mode, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80140AC4, r.lui(s3, hi(scratch)));
  BLOCK(0x80140AA4, 4)                                // mode 1: the second sequencer, unless held
    r.lbu(v0, seq_ctl_rec::hold, a0);
    r.nop();
    BNE(v0, zero, epilogue, r.nop());
  BLOCK(0x80140AB4, 2)
    JAL(second_sequencer, r.nop());
  BLOCK(0x80140ABC, 2)
    J(epilogue, r.nop());
  BLOCK(0x80140AC4, 5)                                // mode 0: the state's handler
    r.lbu(v1, seq_ctl_rec::state, a0);
    r.nop();
    r.sltiu(v0, v1, stage_seq_states);
    BEQ(v0, zero, tail, r.sll(v0, v1, 2));
  BLOCK(0x80140AD8, 7)
    r.la(at, gv_stage_seq_cases);
    r.addu(v0, v0, at);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), st0, st1, st2, st3, st4, st6, st7, st8, st10, st11, st12, st13, st14, tail);

  // ---- state 1: the opening ----
  BLOCK(0x80140AF4, 11)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.lh(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.slti(v0, v0, 0x30);
    BEQ(v0, zero, 0x80140B3C, r.nop());
  BLOCK(0x80140B20, 5)                                // a tick on every 8th frame below 0x30
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x80140B3C, r.nop());
  BLOCK(0x80140B34, 2)
    JAL(res_play_sound, r.li(a0, snd_opening));
  BLOCK(0x80140B3C, 4)
    r.lbu(v0, seq_ctl_rec::anim_running, s0);
    r.nop();
    BNE(v0, zero, 0x80140B5C, r.nop());
  BLOCK(0x80140B4C, 4)                                // the opening animation is over
    r.li(a0, 0x1E);
    r.li(a1, 0xA);
    JAL(back_to_idle, r.nop());
  BLOCK(0x80140B5C, 4)
    r.lh(v1, seq_ctl_rec::timer, s0);
    r.li(v0, 0x32);
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x80140B6C, 2)                                // timer 0x32: the figures wake
    JAL(figures_wake, r.nop());
  BLOCK(0x80140B74, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x80140B7C, 2)
    JAL(res_play_sound, r.li(a0, snd_wake_a));
  BLOCK(0x80140B84, 2)
    JAL(res_play_sound, r.li(a0, snd_wake_b));
  BLOCK(0x80140B8C, 2)
    J(tail, r.nop());

  // ---- state 0: countdown and pattern choice ----
  BLOCK(0x80140B94, 2)
    JAL(start_anim, r.move(a0, zero));
  BLOCK(0x80140B9C, 6)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lbu(v0, seq_ctl_rec::hold, s0);
    r.nop();
    BNE(v0, zero, tail, r.nop());                     // held: the countdown waits
  BLOCK(0x80140BB4, 7)
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.sll(v0, v0, 16);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80140BD0, 4)                                // draw a pattern, again while it repeats
    r.li(a3, 0x40);
    r.lui(a1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a1);
    r.lbu(a2, seq_ctl_rec::last_pattern, s0);
  BLOCK(0x80140BE0, 9)
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, lo(gv_rand_seed), a1);
    r.srl(v1, v0, 8);
    r.andi(s2, v1, 3);                                // c
    BNE(s2, a2, 0x80140C10, r.lbu(a0, seq_ctl_rec::active_slot, s0));
  BLOCK(0x80140C04, 3)
    r.addiu(a3, a3, -1);
    BGTZ(a3, 0x80140BE0, r.nop());
  BLOCK(0x80140C10, 3)                                // the other side, if it is on
    r.nop();
    JAL(choose_active, r.xori(a0, a0, 1));
  BLOCK(0x80140C1C, 3)
    r.li(v0, 2);
    BNE(s2, v0, 0x80140C54, r.nop());
  BLOCK(0x80140C28, 5)                                // pattern 2 needs both weak parts on
    r.lui(v1, hi(obj3_status));
    r.lbu(v0, lo(obj3_status), v1);
    r.li(a0, stage_obj_standing);
    BNE(v0, a0, 0x80140C50, r.nop());
  BLOCK(0x80140C3C, 5)
    r.lui(v1, hi(obj4_status));
    r.lbu(v0, lo(obj4_status), v1);
    r.nop();
    BEQ(v0, a0, 0x80140C54, r.nop());
  BLOCK(0x80140C50, 1)
    r.move(s2, zero);
  BLOCK(0x80140C54, 5)
    r.sb(s2, seq_ctl_rec::last_pattern, s0);
    r.sb(zero, seq_ctl_rec::cue_sent, s0);
    r.li(a0, 0x1E);
    JAL(set_clut_timer, r.nop());
  BLOCK(0x80140C68, 3)                                // by pattern
    r.li(v0, 1);
    BEQ(s2, v0, 0x80140CC0, r.slti(v0, s2, 2));
  BLOCK(0x80140C74, 2)
    BEQ(v0, zero, 0x80140C8C, r.li(v0, 2));
  BLOCK(0x80140C7C, 2)
    BEQ(s2, zero, 0x80140CA4, r.nop());
  BLOCK(0x80140C84, 2)
    J(0x80140D28, r.nop());
  BLOCK(0x80140C8C, 2)
    BEQ(s2, v0, 0x80140CFC, r.li(v0, 3));
  BLOCK(0x80140C94, 2)
    BEQ(s2, v0, 0x80140D1C, r.nop());
  BLOCK(0x80140C9C, 2)
    J(0x80140D28, r.nop());
  BLOCK(0x80140CA4, 4)                                // pattern 0
    r.lbu(a0, seq_ctl_rec::active_slot, s0);
    r.nop();
    JAL(start_anim, r.addiu(a0, a0, 3));
  BLOCK(0x80140CB4, 3)
    r.li(v0, 4);
    J(0x80140CE4, r.sb(v0, seq_ctl_rec::state, s0));
  BLOCK(0x80140CC0, 4)                                // pattern 1
    r.lbu(a0, seq_ctl_rec::active_slot, s0);
    r.nop();
    JAL(start_anim, r.addiu(a0, a0, 5));
  BLOCK(0x80140CD0, 5)
    r.li(v0, 1);
    r.sb(v0, seq_ctl_rec::anim_hold, s0);
    r.li(v0, 6);
    r.sb(v0, seq_ctl_rec::state, s0);
    r.sh(zero, seq_ctl_rec::timer, s0);
  BLOCK(0x80140CE4, 2)                                // patterns 0 and 1
    JAL(res_play_sound, r.li(a0, snd_pattern));
  BLOCK(0x80140CEC, 2)
    JAL(res_play_sound, r.li(a0, snd_pattern_b));
  BLOCK(0x80140CF4, 2)
    J(0x80140D28, r.nop());
  BLOCK(0x80140CFC, 2)                                // pattern 2
    JAL(start_anim, r.li(a0, 2));
  BLOCK(0x80140D04, 4)
    r.li(v0, 3);
    r.sb(v0, seq_ctl_rec::state, s0);
    JAL(res_play_sound, r.li(a0, snd_blast_call));
  BLOCK(0x80140D14, 2)
    J(0x80140D28, r.nop());
  BLOCK(0x80140D1C, 2)                                // pattern 3
    JAL(enter_pattern_3, r.nop());
  BLOCK(0x80140D24, 1)
    r.sh(zero, seq_ctl_rec::timer, s0);
  BLOCK(0x80140D28, 11)                               // a burst on an odd draw
    r.lui(a1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed_lo, a1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80140D5C, r.nop());
  BLOCK(0x80140D54, 2)
    JAL(burst, r.nop());
  BLOCK(0x80140D5C, 2)
    JAL(first_row_copy, r.li(a0, 2));
  BLOCK(0x80140D64, 2)
    J(tail, r.nop());

  // ---- state 2: pattern 3 ----
  BLOCK(0x80140D6C, 7)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.lbu(v1, seq_ctl_rec::anim_running, s0);
    r.addiu(v0, v0, 1);
    BNE(v1, zero, 0x80140D94, r.sh(v0, seq_ctl_rec::timer, s0));
  BLOCK(0x80140D88, 3)
    r.li(a0, 0x46);
    JAL(back_to_idle, r.li(a1, 0x1E));
  BLOCK(0x80140D94, 5)
    r.lh(v1, seq_ctl_rec::timer, s0);
    r.nop();
    r.slti(v0, v1, 0x30);
    BEQ(v0, zero, 0x80140DC4, r.nop());
  BLOCK(0x80140DA8, 5)
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x80140DC4, r.nop());
  BLOCK(0x80140DBC, 2)
    JAL(res_play_sound, r.li(a0, snd_opening));
  BLOCK(0x80140DC4, 5)
    r.lh(v1, seq_ctl_rec::timer, s0);
    r.nop();
    r.li(v0, 0x1E);
    BNE(v1, v0, tail, r.nop());
  BLOCK(0x80140DD8, 2)                                // timer 0x1E: waiting figures move on
    JAL(figures_advance, r.nop());
  BLOCK(0x80140DE0, 2)
    J(tail, r.nop());

  // ---- state 3: pattern 2 ----
  BLOCK(0x80140DE8, 11)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);                                // n
    r.slti(v1, v0, 0x2D);
    BEQ(v1, zero, 0x80140EA4, r.nop());
  BLOCK(0x80140E14, 6)                                // n up to 0x2C: glow at both weak parts
    r.move(s1, zero);
    r.la(s2, obj3_anchor_b);
    r.lui(s4, hi(gv_rand_seed));
    r.la(s5, gv_stage_glow_mark);
  BLOCK(0x80140E2C, 11)
    r.lwl(v0, 3, s2);
    r.lwr(v0, 0, s2);
    r.lwl(v1, 7, s2);
    r.lwr(v1, 4, s2);
    r.swl(v0, 3, s3);
    r.swr(v0, 0, s3);
    r.swl(v1, 7, s3);
    r.swr(v1, 4, s3);
    r.li(a0, fx_glow);
    JAL(res_spawn_effect, r.move(a1, s3));
  BLOCK(0x80140E58, 10)
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x80140E88, r.move(a1, s5));
  BLOCK(0x80140E80, 2)
    JAL(res_emit_effect_at, r.move(a0, s3));
  BLOCK(0x80140E88, 5)
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, obj_off(1));
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80140E2C, r.nop());
  BLOCK(0x80140E9C, 2)
    J(0x80140FF8, r.nop());
  BLOCK(0x80140EA4, 3)                                // n 0x2D: the blast
    r.li(v1, 0x2D);
    BNE(v0, v1, 0x80140FF8, r.nop());
  BLOCK(0x80140EB0, 5)
    r.move(s1, zero);
    r.la(s2, obj3_anchor_b);
    r.la(s5, gv_stage_blast_mark);
  BLOCK(0x80140EC4, 19)                               // at each weak part, at blast height
    r.lwl(v0, 3, s2);
    r.lwr(v0, 0, s2);
    r.lwl(v1, 7, s2);
    r.lwr(v1, 4, s2);
    r.swl(v0, 3, s3);
    r.swr(v0, 0, s3);
    r.swl(v1, 7, s3);
    r.swr(v1, 4, s3);
    r.li(v0, static_cast<uint32_t>(blast_y));
    r.sh(v0, 2, s3);
    r.la(a1, def_blast);
    r.li(a2, 2);
    r.li(a3, 1);
    r.li(v0, 2);
    r.sw(v0, arg5, sp);
    r.sw(zero, arg6, sp);
    JAL(res_emit_effect_ex, r.move(a0, s3));
  BLOCK(0x80140F10, 8)
    r.lhu(v0, 2, s3);
    r.nop();
    r.addiu(v0, v0, blast_rise);
    r.sh(v0, 2, s3);
    r.move(a0, s3);
    r.move(a1, s5);
    JAL(res_emit_effect_at, r.nop());
  BLOCK(0x80140F30, 5)
    r.addiu(s1, s1, 1);
    r.addiu(s2, s2, obj_off(1));
    r.slti(v0, s1, 2);
    BNE(v0, zero, 0x80140EC4, r.nop());
  BLOCK(0x80140F44, 4)                                // 48 glows over the field
    r.li(s1, 48);
    r.lui(s4, hi(gv_rand_seed));
    r.li(s5, field_z);
    r.li(v0, static_cast<uint32_t>(field_y));
  BLOCK(0x80140F54, 22)
    SEED_ADVANCE(v1, v0, seed_lo, s4, r.sh(v0, 2, s3));
    r.andi(v1, v1, 0xFF00);
    r.srl(v1, v1, 4);
    r.addiu(v1, v1, -field_x_bias);                   // (r - 0x7F) * 16
    r.sh(v1, 0, s3);
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.li(a0, fx_glow));
    r.andi(v0, v0, 0xFF00);
    r.srl(v0, v0, 5);
    r.subu(v0, s5, v0);                               // 0xEB8 - r * 8
    r.sh(v0, 4, s3);
    JAL(res_spawn_effect, r.move(a1, s3));
  BLOCK(0x80140FAC, 3)
    r.addiu(s1, s1, -1);
    BNE(s1, zero, 0x80140F54, r.li(v0, static_cast<uint32_t>(field_y)));
  BLOCK(0x80140FB8, 6)
    r.sh(zero, 0, s3);
    r.sh(v0, 2, s3);
    r.li(v0, particle_z);
    r.sh(v0, 4, s3);
    JAL(particles_burst, r.move(a0, s3));
  BLOCK(0x80140FD0, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x80140FD8, 2)
    JAL(res_play_sound, r.li(a0, snd_blast_a));
  BLOCK(0x80140FE0, 2)
    JAL(res_play_sound, r.li(a0, snd_blast_b));
  BLOCK(0x80140FE8, 2)
    JAL(res_play_sound, r.li(a0, snd_blast_c));
  BLOCK(0x80140FF0, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x80140FF8, 7)                                // after 0x34: the weak vibration
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 0x35);
    BNE(v0, zero, 0x8014101C, r.nop());
  BLOCK(0x80141014, 2)
    JAL(vibration_weak, r.nop());
  BLOCK(0x8014101C, 4)
    r.lbu(v0, seq_ctl_rec::anim_running, s0);
    r.li(a0, 0x28);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8014102C, 2)
    JAL(back_to_idle, r.li(a1, 0x14));
  BLOCK(0x80141034, 2)
    J(tail, r.nop());

  // ---- state 4: pattern 0, first stage ----
  BLOCK(0x8014103C, 16)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.li(v0, 1);
    r.sb(v0, seq_ctl_rec::anim_hold, s0);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sltiu(v0, v0, 0x20);
    BEQ(v0, zero, 0x80141084, r.lw(a0, seq_ctl_rec::active_part, s0));
  BLOCK(0x8014107C, 2)                                // one frame in eight: a shot
    JAL(shot_start, r.move(a1, zero));
  BLOCK(0x80141084, 4)
    r.lbu(v0, seq_ctl_rec::anim_running, s0);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141094, 2)
    JAL(enter_weak_stage, r.nop());
  BLOCK(0x8014109C, 2)
    J(tail, r.nop());

  // ---- state 6: pattern 1, first stage ----
  BLOCK(0x801410A4, 10)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lw(v0, seq_ctl_rec::active_part, s0);
    r.lh(v1, seq_ctl_rec::timer, s0);
    r.addiu(s1, v0, stage_obj_rec::anchor_b);         // H
    r.addiu(v1, v1, 1);                               // c
    r.sh(v1, seq_ctl_rec::timer, s0);
    r.andi(v0, v1, 1);
    BEQ(v0, zero, 0x80141100, r.nop());
  BLOCK(0x801410CC, 13)                               // odd: puffs
    r.sll(a1, v1, 1);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 3);                                 // c * 0x18
    r.sll(v0, v1, 1);
    r.addiu(v0, v0, 0x20);
    r.andi(v0, v0, 0xFF);                             // g
    r.sll(a3, v0, 8);
    r.addu(a3, a3, v0);
    r.sll(a3, a3, 8);
    r.addu(a3, a3, v0);                               // g * 0x010101
    r.move(a0, s1);
    JAL(res_spawn_puffs, r.li(a2, 5));
  BLOCK(0x80141100, 5)
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x801411F4, r.nop());
  BLOCK(0x80141114, 40)                               // even: a trail from near H, a flash
    r.lui(a2, hi(gv_rand_seed));
    JITTER_AXIS(0, s1, 0, s3, 4, a2);
    JITTER_AXIS(2, s1, 2, s3, 4, a2);
    JITTER_AXIS(4, s1, 4, s3, 4, a2);
    r.move(a0, s3);
    JAL(trail_start, r.move(a1, s1));
  BLOCK(0x801411B4, 16)
    r.li(v0, 1);
    r.sb(v0, seq_ctl_rec::flash_kind, s0);
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 7);
    r.addiu(v0, v0, 9);
    r.sb(v0, seq_ctl_rec::flash_timer, s0);
    JAL(res_play_sound, r.li(a0, snd_spark));
  BLOCK(0x801411F4, 4)
    r.lbu(v0, seq_ctl_rec::anim_running, s0);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141204, 15)                               // on to state 7 for 16..28 frames
    r.lui(a1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed_lo, a1, r.li(v1, 7));
    r.sb(v1, seq_ctl_rec::state, s0);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 3);
    r.addiu(v0, v0, 4);
    r.sll(v0, v0, 2);
    r.sh(v0, seq_ctl_rec::timer, s0);
    J(tail, r.nop());

  // ---- state 7: pattern 1, second stage ----
  BLOCK(0x80141240, 9)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.lw(s1, seq_ctl_rec::active_part, s0);           // P
    r.addiu(v0, v0, -1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.andi(v0, v0, 3);
    BNE(v0, zero, 0x80141328, r.nop());
  BLOCK(0x80141264, 2)
    JAL(debris_start, r.move(a0, s1));
  BLOCK(0x8014126C, 45)                               // recoil along y, a trail near H
    r.li(v0, static_cast<uint32_t>(recoil_start));
    r.sb(v0, seq_ctl_rec::recoil_accel, s0);
    r.sb(v0, seq_ctl_rec::recoil_step, s0);
    r.li(v0, 1);
    r.sb(v0, seq_ctl_rec::recoil_axis, s0);
    r.lui(a2, hi(gv_rand_seed));
    JITTER_AXIS(stage_obj_rec::anchor_b + 0, s1, 0, s3, 2, a2);
    JITTER_AXIS(stage_obj_rec::anchor_b + 2, s1, 2, s3, 2, a2);
    JITTER_AXIS(stage_obj_rec::anchor_b + 4, s1, 4, s3, 2, a2);
    r.move(a0, s3);
    JAL(trail_start, r.addiu(a1, s1, stage_obj_rec::anchor_b));
  BLOCK(0x80141320, 2)
    JAL(res_play_sound, r.li(a0, snd_recoil));
  BLOCK(0x80141328, 4)
    r.lh(v0, seq_ctl_rec::timer, s0);
    r.lbu(a0, seq_ctl_rec::active_slot, s0);
    BNE(v0, zero, tail, r.li(v1, 8));
  BLOCK(0x80141338, 4)                                // on to state 8
    r.sb(v1, seq_ctl_rec::state, s0);
    r.addiu(a0, a0, 7);
    JAL(start_anim, r.nop());
  BLOCK(0x80141348, 3)
    r.li(v0, 1);
    J(tail, r.sb(v0, seq_ctl_rec::anim_hold, s0));

  // ---- state 8: pattern 1, end ----
  BLOCK(0x80141354, 5)
    r.lui(s0, hi(seq_ctl));
    r.lbu(v0, ctl_hi_running, s0);
    r.addiu(s0, s0, lo(seq_ctl));
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141368, 2)
    J(idle_again, r.li(a0, 0x1E));

  // ---- state 10: pattern 0, the weak point open ----
  BLOCK(0x80141370, 10)
    r.lui(s0, hi(seq_ctl));
    r.lhu(v0, ctl_hi_timer, s0);
    r.addiu(s0, s0, lo(seq_ctl));
    r.addiu(v0, v0, -1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.li(v0, 0x43);
    BNE(v1, v0, 0x801413A0, r.nop());
  BLOCK(0x80141398, 2)
    JAL(first_row_copy, r.move(a0, zero));
  BLOCK(0x801413A0, 4)
    r.lh(v1, seq_ctl_rec::timer, s0);
    r.li(v0, 0x14);
    BNE(v1, v0, 0x801413B8, r.nop());
  BLOCK(0x801413B0, 2)
    JAL(burst, r.nop());
  BLOCK(0x801413B8, 4)
    r.lh(v0, seq_ctl_rec::timer, s0);
    r.lbu(a0, seq_ctl_rec::active_slot, s0);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x801413C8, 3)                                // on to state 11
    r.addiu(a0, a0, 0xD);
    JAL(start_anim, r.nop());
  BLOCK(0x801413D4, 4)
    r.li(v0, 0xB);
    r.sb(v0, seq_ctl_rec::state, s0);
    JAL(first_row_copy, r.li(a0, 1));
  BLOCK(0x801413E4, 2)
    J(tail, r.nop());

  // ---- state 11: pattern 0, end ----
  BLOCK(0x801413EC, 5)
    r.lui(s0, hi(seq_ctl));
    r.lbu(v0, ctl_hi_running, s0);
    r.addiu(s0, s0, lo(seq_ctl));
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141400, 2)
    J(idle_again, r.li(a0, 0x1E));

  // ---- state 12: after an accepted strike ----
  BLOCK(0x80141408, 5)
    r.lui(s0, hi(seq_ctl));
    r.lbu(v0, ctl_hi_running, s0);
    r.addiu(s0, s0, lo(seq_ctl));
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8014141C, 4)
    r.lbu(v0, seq_ctl_rec::hit_cooldown, s0);
    r.nop();
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x8014142C, 1)
    r.li(a0, 0x3C);
  BLOCK(0x80141430, 2)                                // back to state 0 (states 8, 11, 12)
    JAL(back_to_idle, r.li(a1, 0x3C));
  BLOCK(0x80141438, 2)
    J(tail, r.nop());

  // ---- state 13: the break-up countdown ----
  BLOCK(0x80141440, 8)
    r.lui(s0, hi(seq_ctl));
    r.lhu(v0, ctl_hi_timer, s0);
    r.addiu(s0, s0, lo(seq_ctl));
    r.addiu(v0, v0, -1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.sll(v0, v0, 16);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141460, 8)
    r.sh(zero, p13 + 0, sp);
    r.li(v0, static_cast<uint32_t>(break_y13));
    r.sh(v0, p13 + 2, sp);
    r.li(v0, break_z);
    r.sh(v0, p13 + 4, sp);
    r.li(a0, fx_break);
    JAL(res_spawn_effect, r.addiu(a1, sp, p13));
  STRIKE_BURST(0x80141480, p13, 0x3E8, dbuilt13)
  BLOCK(0x801414B4, 30)                               // D: from P toward the player
    PLAYER_VECTOR_SENT(p13, dbuilt13, dsent13);
    r.addiu(v0, sp, dsent13);
    r.sw(v0, arg5, sp);
    r.addiu(a0, sp, p13);
    r.la(a1, def_strike);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8014152C, 2)
    JAL(res_play_sound, r.li(a0, snd_break_a));
  BLOCK(0x80141534, 2)
    JAL(res_play_sound, r.li(a0, snd_break_b));
  BLOCK(0x8014153C, 7)                                // objects 1, 2, 5 and 6 fall
    r.la(s1, gv_stage_objs);
    r.addiu(a0, s1, obj_off(1));
    r.li(a1, 0x1E);
    r.li(a2, static_cast<uint32_t>(-0x94));
    JAL(launch_obj, r.li(a3, static_cast<uint32_t>(-0x1E)));
  BLOCK(0x80141558, 5)
    r.addiu(a0, s1, obj_off(2));
    r.li(a1, static_cast<uint32_t>(-0x19));
    r.li(a2, static_cast<uint32_t>(-0x41));
    JAL(launch_obj, r.li(a3, static_cast<uint32_t>(-0x28)));
  BLOCK(0x8014156C, 5)
    r.addiu(a0, s1, obj_off(5));
    r.li(a1, 0x1C);
    r.li(a2, static_cast<uint32_t>(-0x6E));
    JAL(launch_obj, r.li(a3, static_cast<uint32_t>(-0x3C)));
  BLOCK(0x80141580, 5)
    r.addiu(a0, s1, obj_off(6));
    r.li(a1, static_cast<uint32_t>(-0x24));
    r.li(a2, static_cast<uint32_t>(-0x50));
    JAL(launch_obj, r.li(a3, static_cast<uint32_t>(-0xC)));
  BLOCK(0x80141594, 2)
    JAL(res_play_sound, r.li(a0, snd_fall));
  BLOCK(0x8014159C, 9)                                // state 14; object 0 takes pack entry 7
    r.li(v0, 0x3C);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.li(v0, 0xE);
    r.sb(v0, seq_ctl_rec::state, s0);
    r.li(a0, 7);
    r.move(a1, s1);
    r.addiu(a2, s1, stage_obj_rec::anim_table);
    JAL(bind_pack_entry, r.nop());
  BLOCK(0x801415C0, 7)                                // its table, the frame of entry 0
    r.lw(v0, stage_obj_rec::anim_table, s1);
    r.nop();
    r.sw(v0, seq_ctl_rec::anim_table, s0);
    r.lhu(v1, stage_anim_block::first_frame, v0);
    r.sb(zero, seq_ctl_rec::anim_hold, s0);
    JAL(vibration_strong, r.sh(v1, seq_ctl_rec::anim_frame, s0));
  BLOCK(0x801415DC, 2)
    J(tail, r.nop());

  // ---- state 14: the final countdown ----
  BLOCK(0x801415E4, 9)
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.lhu(v0, seq_ctl_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.sll(v0, v0, 16);
    BNE(v0, zero, tail, r.nop());
  BLOCK(0x80141608, 8)
    r.sh(zero, q14 + 0, sp);
    r.li(v0, static_cast<uint32_t>(break_y14));
    r.sh(v0, q14 + 2, sp);
    r.li(v0, break_z);
    r.sh(v0, q14 + 4, sp);
    r.li(a0, fx_break);
    JAL(res_spawn_effect, r.addiu(a1, sp, q14));
  BLOCK(0x80141628, 5)
    r.addiu(a0, sp, q14);
    r.move(a1, zero);
    r.li(a2, 0x640);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8014163C, 2)
    JAL(particles_burst, r.addiu(a0, sp, q14));
  BLOCK(0x80141644, 3)
    r.li(a0, fx_smash);
    JAL(res_spawn_effect, r.addiu(a1, sp, q14));
  BLOCK(0x80141650, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x80141658, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x80141660, 4)
    r.addiu(a0, sp, dbuilt14);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80141670, 30)                               // D: from Q toward the player
    PLAYER_VECTOR_SENT(q14, dbuilt14, dsent14);
    r.addiu(v0, sp, dsent14);
    r.sw(v0, arg5, sp);
    r.addiu(a0, sp, q14);
    r.la(a1, def_strike);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x801416E8, 2)
    JAL(res_play_sound, r.li(a0, snd_break_a));
  BLOCK(0x801416F0, 2)
    JAL(res_play_sound, r.li(a0, snd_break_b));
  BLOCK(0x801416F8, 4)                                // object 0's body grows; the second part
    r.li(v0, core_radius);
    r.lui(v1, hi(obj0_radius));
    JAL(second_setup, r.sh(v0, lo(obj0_radius), v1));

  // ==== the common tail: the pass over the parts and weak points, the end of the frame ====
  // s0 the object, s1 its index (the unit's in the weak-point loop), s2 the unit or a loop
  // count, s4 the upper half of gv_rand_seed, s5 seq_ctl, s6 the group parameter block, s7
  // gv_stage_objs, fp the striking body; sp+0x40 holds the address of D (sp+0x28), sp+0x44
  // the unit's fall speed x in its upper half.
  BLOCK(0x80141708, 2)
    JAL(advance_anim, r.nop());
  BLOCK(0x80141710, 8)
    r.la(s5, seq_ctl);
    r.la(s7, gv_stage_objs);
    r.move(s0, s7);
    r.move(s1, zero);
    r.lui(s4, hi(gv_rand_seed));
    r.addiu(s6, s7, group_from_objs);
  BLOCK(0x80141730, 3)                                // part loop: the shared frame
    r.lhu(v0, seq_ctl_rec::anim_frame, s5);
    BNE(s1, zero, 0x8014175C, r.sh(v0, stage_obj_rec::anim_frame, s0));
  BLOCK(0x8014173C, 2)                                // object 0: drawn, then pinned
    JAL(obj_draw, r.move(a0, s0));
  BLOCK(0x80141744, 6)
    r.li(v0, static_cast<uint32_t>(rest_y));
    r.sw(zero, stage_obj_rec::pos_x, s0);
    r.sw(v0, stage_obj_rec::pos_y, s0);
    r.li(v0, rest_z);
    J(0x80141A78, r.sw(v0, stage_obj_rec::pos_z, s0));
  BLOCK(0x8014175C, 4)                                // objects 1..6
    r.lbu(v0, stage_obj_rec::status, s0);
    r.li(v1, stage_obj_flying);
    BNE(v0, v1, 0x80141A44, r.nop());
  BLOCK(0x8014176C, 19)                               // falling: frame 2, move, then gravity
    r.sh(v1, stage_obj_rec::anim_frame, s0);
    r.lw(v0, stage_obj_rec::pos_x, s0);
    r.lh(v1, stage_obj_rec::fly_vel + 0, s0);
    r.lw(a1, stage_obj_rec::pos_y, s0);
    r.addu(v0, v0, v1);
    r.sw(v0, stage_obj_rec::pos_x, s0);
    r.lh(v1, stage_obj_rec::fly_vel + 2, s0);
    r.nop();
    r.addu(a1, a1, v1);
    r.sw(a1, stage_obj_rec::pos_y, s0);
    r.lw(v0, stage_obj_rec::pos_z, s0);
    r.lh(a0, stage_obj_rec::fly_vel + 4, s0);
    r.addiu(v1, v1, fall_gravity);
    r.addu(v0, v0, a0);
    r.sw(v0, stage_obj_rec::pos_z, s0);
    r.sh(v1, stage_obj_rec::fly_vel + 2, s0);
    r.li(a0, fx_glow);
    JAL(res_spawn_effect, r.addiu(a1, s0, stage_obj_rec::anchor_a));
  BLOCK(0x801417B8, 5)                                // a trail group on odd ticks
    r.lhu(v0, seq_ctl_rec::frame_tick, s5);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x801417DC, r.li(a0, fx_trail_group));
  BLOCK(0x801417CC, 4)
    r.addiu(a1, s0, stage_obj_rec::anchor_a);
    r.move(a2, s6);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x801417DC, 4)                                // lands: falling, and down to -0x2DFF
    r.lh(v0, stage_obj_rec::fly_vel + 2, s0);
    r.nop();
    BLEZ(v0, 0x801419F4, r.lw(v1, stage_obj_rec::pos_y, s0));
  BLOCK(0x801417EC, 4)
    r.nop();
    r.slti(v0, v1, land_y);
    BNE(v0, zero, 0x801419F4, r.nop());
  BLOCK(0x801417FC, 15)                               // the landing at S
    r.sb(zero, stage_obj_rec::status, s0);
    r.lwl(v0, stage_obj_rec::anchor_b + 3, s0);
    r.lwr(v0, stage_obj_rec::anchor_b + 0, s0);
    r.lwl(v1, stage_obj_rec::anchor_b + 7, s0);
    r.lwr(v1, stage_obj_rec::anchor_b + 4, s0);
    r.swl(v0, 3, s3);
    r.swr(v0, 0, s3);
    r.swl(v1, 7, s3);
    r.swr(v1, 4, s3);
    r.li(v0, static_cast<uint32_t>(blast_y));
    r.sh(v0, 2, s3);
    r.addiu(v0, s1, -3);
    r.sltiu(v0, v0, 2);
    BEQ(v0, zero, 0x80141898, r.nop());               // scene queries for objects 3 and 4 only
  BLOCK(0x80141838, 1)
    r.move(s2, zero);
  BLOCK(0x8014183C, 5)
    r.li(a0, 1);
    r.move(a1, s3);
    r.li(a2, 3);
    JAL(res_scene_query, r.move(a3, zero));
  BLOCK(0x80141850, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 3);
    BNE(v0, zero, 0x8014183C, r.nop());
  BLOCK(0x80141860, 1)
    r.move(s2, zero);
  BLOCK(0x80141864, 5)
    r.li(a0, 3);
    r.move(a1, s3);
    r.li(a2, 3);
    JAL(res_scene_query, r.move(a3, zero));
  BLOCK(0x80141878, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x80141864, r.move(a1, s3));
  BLOCK(0x80141888, 4)
    r.li(a0, 5);
    r.li(a2, 3);
    JAL(res_scene_query, r.move(a3, zero));
  BLOCK(0x80141898, 2)
    JAL(particles_burst, r.move(a0, s3));
  BLOCK(0x801418A0, 25)                               // two effects rising from S
    SEED_ADVANCE(v0, a0, seed_lo, s4, r.lhu(a1, 2, s3));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 9);
    r.addiu(v0, v0, 0x60);
    r.subu(a1, a1, v0);
    r.sh(a1, 2, s3);
    SEED_ADVANCE(v0, a3, seed_lo, s4, r.move(a0, s3));
    r.srl(v0, v0, 8);
    r.andi(a3, v0, 7);
    r.la(a1, def_land_a);
    r.li(a2, 1);
    r.sw(zero, arg5, sp);
    JAL(res_emit_effect, r.nop());
  BLOCK(0x80141904, 17)
    SEED_ADVANCE(v0, a0, seed_lo, s4, r.lhu(a1, 2, s3));
    r.addiu(a1, a1, -0x60);
    r.sh(a1, 2, s3);
    r.move(s2, zero);
    r.srl(v0, v0, 8);
    r.andi(a3, v0, 3);
    r.move(a0, s3);
    r.la(a1, def_land_b);
    r.li(a2, 2);
    JAL(res_emit_effect, r.sw(zero, arg5, sp));
  BLOCK(0x80141948, 5)
    r.move(a0, s3);
    r.move(a1, zero);
    r.li(a2, 0x578);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8014195C, 3)
    r.li(a0, fx_smash);
    JAL(res_spawn_effect, r.addiu(a1, s0, stage_obj_rec::anchor_a));
  BLOCK(0x80141968, 5)                                // fifteen groups at S
    r.li(a0, fx_trail_group);
    r.move(a1, s3);
    r.move(a2, s6);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8014197C, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 15);
    BNE(v0, zero, 0x80141968, r.nop());
  BLOCK(0x8014198C, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x80141994, 2)
    JAL(res_play_sound, r.li(a0, snd_land));
  BLOCK(0x8014199C, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x801419A4, 4)                                // both weak parts down: the break-up
    r.lbu(v0, seq_ctl_rec::state, s5);
    r.li(v1, 13);
    BEQ(v0, v1, 0x801419F4, r.li(v1, 14));
  BLOCK(0x801419B4, 2)
    BEQ(v0, v1, 0x801419F4, r.nop());
  BLOCK(0x801419BC, 5)
    r.lui(v1, hi(obj3_status));
    r.lbu(v0, lo(obj3_status), v1);
    r.nop();
    BNE(v0, zero, 0x801419F4, r.nop());
  BLOCK(0x801419D0, 5)
    r.lui(v1, hi(obj4_status));
    r.lbu(v0, lo(obj4_status), v1);
    r.nop();
    BNE(v0, zero, 0x801419F4, r.nop());
  BLOCK(0x801419E4, 4)
    r.li(v0, 13);
    r.sb(v0, seq_ctl_rec::state, s5);
    r.li(v0, 0x1E);
    r.sh(v0, seq_ctl_rec::timer, s5);
  BLOCK(0x801419F4, 7)                                // the spin: angles (0xB, 0, 0) at S
    r.li(v0, spin_x);
    r.sh(v0, 0, s3);
    r.sh(zero, 2, s3);
    r.sh(zero, 4, s3);
    r.move(a0, s3);
    JAL(res_rotate_matrix_by_angles, r.addiu(a1, s3, spin_matrix));
  BLOCK(0x80141A10, 5)
    r.addiu(a0, s3, spin_matrix);
    r.addiu(a1, s0, stage_obj_rec::facing);
    r.move(a2, a1);
    JAL(res_apply_matrix, r.nop());
  BLOCK(0x80141A24, 3)
    r.addiu(a0, s0, stage_obj_rec::facing);
    JAL(res_normalize_vector, r.move(a1, a0));
  BLOCK(0x80141A30, 5)
    r.lhu(v0, stage_obj_rec::fall_time, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    J(0x80141A60, r.sh(v0, stage_obj_rec::fall_time, s0));
  BLOCK(0x80141A44, 3)                                // standing: pinned
    r.li(v1, stage_obj_standing);
    BNE(v0, v1, 0x80141A60, r.li(v0, static_cast<uint32_t>(rest_y)));
  BLOCK(0x80141A50, 4)
    r.sw(zero, stage_obj_rec::pos_x, s0);
    r.sw(v0, stage_obj_rec::pos_y, s0);
    r.li(v0, rest_z);
    r.sw(v0, stage_obj_rec::pos_z, s0);
  BLOCK(0x80141A60, 4)                                // drawn unless down
    r.lbu(v0, stage_obj_rec::status, s0);
    r.nop();
    BEQ(v0, zero, 0x80141A78, r.nop());
  BLOCK(0x80141A70, 2)
    JAL(obj_draw, r.move(a0, s0));
  BLOCK(0x80141A78, 5)
    r.addiu(s1, s1, 1);
    r.addiu(s0, s0, obj_off(1));
    r.slti(v0, s1, stage_obj_count);
    BNE(v0, zero, 0x80141730, r.nop());
  BLOCK(0x80141A8C, 5)                                // weak-point loop
    r.move(s1, zero);
    r.addiu(v0, sp, dsent);
    r.sw(v0, d_word, sp);
    r.lui(v0, hi(fall_x_word));
    r.sw(v0, fall_word, sp);
  BLOCK(0x80141AA0, 17)
    r.addiu(v0, s1, 3);                               // the object: 152 * (3 + u)
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(s0, v1, s7);
    r.la(v1, gv_stage_units);                         // the unit: 120 * u
    r.sll(v0, s1, 4);
    r.subu(v0, v0, s1);
    r.sll(v0, v0, 3);
    r.addu(s2, v0, v1);
    r.lbu(v0, stage_obj_rec::status, s0);
    r.li(v1, stage_obj_standing);
    BEQ(v0, v1, 0x80141C18, r.nop());
  BLOCK(0x80141AE4, 42)                               // off: R near the mount point
    JITTER_AXIS_AT(stage_unit_rec::point_x, s2, r_point + 0, sp, s4);
    JITTER_AXIS_AT(stage_unit_rec::point_y, s2, r_point + 2, sp, s4);
    JITTER_AXIS_AT(stage_unit_rec::point_z, s2, r_point + 4, sp, s4);
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.nop());
    r.andi(v0, v0, 0x700);                            // r & 7
    BNE(v0, zero, 0x80141B98, r.nop());
  BLOCK(0x80141B8C, 3)                                // a trail back to the mount point
    r.addiu(a0, sp, r_point);
    JAL(trail_start, r.addiu(a1, s2, stage_unit_rec::point));
  BLOCK(0x80141B98, 10)
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.li(a0, fx_smoke));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x80141BD4, r.nop());
  BLOCK(0x80141BC0, 2)
    JAL(res_spawn_effect, r.addiu(a1, sp, r_point));
  BLOCK(0x80141BC8, 3)
    r.li(a0, fx_sparks);
    JAL(res_spawn_effect, r.addiu(a1, sp, r_point));
  BLOCK(0x80141BD4, 5)                                // puffs on odd ticks
    r.lhu(v0, seq_ctl_rec::frame_tick, s5);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x80141C18, r.lhu(v1, lo(gv_rand_seed), s4));
  BLOCK(0x80141BE8, 12)
    r.sll(a0, v1, 2);
    r.addu(v1, v1, a0);
    r.addiu(v1, v1, 1);
    r.sh(v1, lo(gv_rand_seed), s4);
    r.andi(v1, v1, 0xFFFF);
    r.srl(v1, v1, 9);
    r.ori(a1, v1, 0x80);
    r.addiu(a0, s2, stage_unit_rec::point);
    r.move(a2, zero);
    r.lui(a3, hi(smoke_grey));
    JAL(res_spawn_puffs, r.ori(a3, a3, static_cast<uint16_t>(smoke_grey)));
  BLOCK(0x80141C18, 4)                                // hits left and no cool-down
    r.lbu(v0, stage_obj_rec::hits_left, s0);
    r.nop();
    BEQ(v0, zero, 0x80141E90, r.nop());
  BLOCK(0x80141C28, 4)
    r.lbu(v0, seq_ctl_rec::hit_cooldown, s5);
    r.nop();
    BNE(v0, zero, 0x80141E90, r.nop());
  BLOCK(0x80141C38, 14)                               // the unit's body follows anchor_b
    r.lh(v0, stage_obj_rec::anchor_b + 0, s0);
    r.lh(v1, stage_obj_rec::anchor_b + 2, s0);
    r.lh(a0, stage_obj_rec::anchor_b + 4, s0);
    r.addiu(v1, v1, body_rise);
    r.nop();
    r.sw(v0, stage_unit_rec::pos + 0, s2);
    r.sw(v1, stage_unit_rec::pos + 4, s2);
    r.sw(a0, stage_unit_rec::pos + 8, s2);
    r.lw(v0, stage_unit_rec::link, s2);
    r.nop();
    r.srl(v1, v0, 28);
    r.li(a0, contact_struck);
    BNE(v1, a0, 0x80141E90, r.andi(a0, v0, 0xFFF));
  BLOCK(0x80141C70, 2)                                // struck: by what
    JAL(res_find_body, r.nop());
  BLOCK(0x80141C78, 4)
    r.lw(a0, stage_obj_rec::link, s0);
    r.move(fp, v0);
    JAL(res_get_body_kind, r.andi(a0, a0, 0xFFF));
  BLOCK(0x80141C88, 4)                                // accepted only on the active part ...
    r.lw(v1, seq_ctl_rec::active_part, s5);
    r.nop();
    BNE(v1, s0, 0x80141CD8, r.nop());
  BLOCK(0x80141C98, 6)                                // ... from a body of another class ...
    r.lh(v1, body_rec::class_a, fp);
    r.nop();
    r.andi(v1, v1, 0xFF00);
    r.li(a0, 0xD00);
    BEQ(v1, a0, 0x80141CD8, r.li(a0, 0xF00));
  BLOCK(0x80141CB0, 2)
    BEQ(v1, a0, 0x80141CD8, r.nop());
  BLOCK(0x80141CB8, 6)                                // ... in states 10 and 11 ...
    r.lbu(v1, seq_ctl_rec::state, s5);
    r.nop();
    r.addiu(v1, v1, -10);
    r.sltiu(v1, v1, 2);
    BEQ(v1, zero, 0x80141CD8, r.li(v1, 1));
  BLOCK(0x80141CD0, 2)                                // ... of kind 1
    BEQ(v0, v1, 0x80141D0C, r.move(a1, zero));
  BLOCK(0x80141CD8, 5)                                // deflected
    r.li(v0, 0xC);
    r.sb(v0, seq_ctl_rec::hit_cooldown, s5);
    r.li(a0, fx_smash);
    JAL(res_spawn_effect, r.addiu(a1, s0, stage_obj_rec::anchor_b));
  BLOCK(0x80141CEC, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x80141CF4, 2)
    JAL(res_play_sound, r.li(a0, snd_deflect));
  BLOCK(0x80141CFC, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x80141D04, 2)
    J(0x80141E90, r.nop());
  BLOCK(0x80141D0C, 3)                                // accepted: H cleared, then filled
    r.addiu(a0, sp, h_point);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80141D18, 19)
    r.addiu(v0, s1, 3);
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, s7);
    r.lhu(v0, stage_obj_rec::anchor_b + 0, v1);
    r.nop();
    r.sh(v0, h_point + 0, sp);
    r.lhu(v0, stage_obj_rec::anchor_b + 2, v1);
    r.nop();
    r.sh(v0, h_point + 2, sp);
    r.lhu(v0, stage_obj_rec::anchor_b + 4, v1);
    r.nop();
    r.sh(v0, h_point + 4, sp);
    r.addiu(a0, s1, strike_anim);
    JAL(start_anim, r.nop());
  BLOCK(0x80141D64, 7)
    r.li(v0, 0x1E);
    r.sb(v0, seq_ctl_rec::hit_cooldown, s5);
    r.li(v0, 0xC);
    r.sb(v0, seq_ctl_rec::state, s5);
    r.li(a0, fx_break);
    JAL(res_spawn_effect, r.addiu(a1, sp, h_point));
  STRIKE_BURST(0x80141D80, h_point, 0x300, dbuilt)
  BLOCK(0x80141DB4, 30)                               // D: from H toward the player
    PLAYER_VECTOR_SENT(h_point, dbuilt, dsent);
    r.lw(v0, d_word, sp);
    r.addiu(a0, sp, h_point);
    r.sw(v0, arg5, sp);
    r.la(a1, def_strike);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80141E2C, 2)
    JAL(res_play_sound, r.li(a0, snd_hit_a));
  BLOCK(0x80141E34, 2)
    JAL(res_play_sound, r.li(a0, snd_hit_b));
  BLOCK(0x80141E3C, 2)
    JAL(set_clut_timer, r.li(a0, 0x32));
  BLOCK(0x80141E44, 2)
    JAL(vibration_strong, r.nop());
  BLOCK(0x80141E4C, 7)                                // the last hit breaks the part off
    r.lbu(v0, stage_obj_rec::hits_left, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, stage_obj_rec::hits_left, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x80141E90, r.nop());
  BLOCK(0x80141E68, 2)
    JAL(res_unlink_body, r.addiu(a0, s2, stage_unit_rec::body));
  BLOCK(0x80141E70, 6)
    r.lw(a1, fall_word, sp);
    r.move(a0, s0);
    r.sra(a1, a1, 16);
    r.li(a2, static_cast<uint32_t>(-0x50));
    JAL(launch_obj, r.li(a3, static_cast<uint32_t>(-8)));
  BLOCK(0x80141E88, 2)
    JAL(res_play_sound, r.li(a0, snd_fall));
  BLOCK(0x80141E90, 9)                                // next unit: the fall speed turns
    r.addiu(s1, s1, 1);
    r.lw(v0, fall_word, sp);
    r.nop();
    r.lui(v1, hi(fall_x_turn));
    r.addu(v0, v0, v1);
    r.sw(v0, fall_word, sp);
    r.slti(v0, s1, stage_unit_count);
    BNE(v0, zero, 0x80141AA0, r.nop());
  // ---- the end of the frame ----
  BLOCK(0x80141EB4, 6)
    r.lui(s5, hi(seq_ctl));
    r.addiu(s5, s5, lo(seq_ctl));
    r.lbu(v0, seq_ctl_rec::hit_cooldown, s5);
    r.nop();
    BEQ(v0, zero, 0x80141ED4, r.nop());
  BLOCK(0x80141ECC, 2)
    r.addiu(v0, v0, -1);
    r.sb(v0, seq_ctl_rec::hit_cooldown, s5);
  BLOCK(0x80141ED4, 4)
    r.lbu(v0, seq_ctl_rec::flash_timer, s5);
    r.nop();
    BEQ(v0, zero, 0x80141EEC, r.nop());
  BLOCK(0x80141EE4, 2)
    r.addiu(v0, v0, -1);
    r.sb(v0, seq_ctl_rec::flash_timer, s5);
  BLOCK(0x80141EEC, 7)
    r.lhu(v0, seq_ctl_rec::frame_tick, s5);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, seq_ctl_rec::frame_tick, s5);
    r.nop();
    JAL(figures_step, r.nop());
  BLOCK(0x80141F08, 2)
    JAL(shots_step, r.nop());
  BLOCK(0x80141F10, 2)
    JAL(debris_step, r.nop());
  BLOCK(0x80141F18, 2)
    JAL(particles_step, r.nop());
  BLOCK(0x80141F20, 2)
    JAL(effects_step, r.nop());
  BLOCK(0x80141F28, 2)
    JAL(trails_step, r.nop());
  BLOCK(0x80141F30, 2)
    JAL(row_cycle, r.nop());
  BLOCK(0x80141F38, 2)                                // the player kept away from object 0
    JAL(push_back, r.move(a0, s7));
  BLOCK(0x80141F40, 12)                               // epilogue
    r.lw(ra, saved + 36, sp);
    r.lw(fp, saved + 32, sp);
    r.lw(s7, saved + 28, sp);
    r.lw(s6, saved + 24, sp);
    r.lw(s5, saved + 20, sp);
    r.lw(s4, saved + 16, sp);
    r.lw(s3, saved + 12, sp);
    r.lw(s2, saved + 8, sp);
    r.lw(s1, saved + 4, sp);
    r.lw(s0, saved + 0, sp);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
