// The figures' set-up and the small routines the sequencers drive them with.
//
// 0x8013F75C selects animation a1 of the figure a0: when stage_figure_rec.anim already
// holds it nothing is written (the frame keeps running); otherwise anim := a1 and the frame
// restarts at the first frame of entry a1 of the figure's animation table. Leaf, no frame.
//
// 0x8013F86C puts both figures into their start state: pack entry 8 bound to each
// (0x8013D000), animation 0 selected, home x and position x -526 / 526 (the upper halfword
// of s3 and s2 step by 1052 per figure), y -12800, z 3026, state 0, timer 0.
// Frame 48: s0..s6 at sp+16..+40, ra at +44. Across the calls s1 = the figure, s0 = the
// figure + 0x9C, s4 = the loop index, s2 = x as a halfword, s3 = x in its upper halfword,
// s5 = 3026, s6 = -12800.
//
// 0x8013F930 puts both figures into state 1 with the timer at 0 (activation).
// 0x8013F964 moves a figure waiting in state 3 into state 4 (countdown) with the timer at 0
// and offscreen 1: in mode 1 only the figure on the player's side (figure 1 when the
// player's x is above 0), in any other mode both. Both are leaves without a frame.
//
// 0x8013F9FC bursts at both figures' aim_base: effect 0x102, a point effect of strength
// 0x200 and twelve effect groups of kind 0xCD per figure, then sound 0xBA (its v0 handed
// back). Frame 40: s0..s3 at sp+16..+28, ra at +32; s1 = the figure, s2 = the figure
// counter, s3 = 0x80140000 (the page of gv_stage_group_params), s0 = &aim_base for the
// first two calls of a figure, then the group counter.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t bind_pack_entry = 0x8013D000;   // a0 = entry, a1 = record, a2 = its animation-table word
constexpr uint32_t select_anim = 0x8013F75C;       // a0 = figure, a1 = animation

constexpr uint32_t figure_pack_entry = 8;
constexpr int32_t figure0_x = -526, figure_x_step = 1052, figure_y = -12800, figure_z = 3026;
constexpr uint32_t figure0_x_high = 0xFDF20000;    // -526 in the upper halfword
constexpr uint32_t figure_x_step_high = 0x041C;    // 1052 in the upper halfword (lui)

constexpr uint8_t state_appear = 0, state_reappear = 1, state_wait = 3, state_countdown = 4;

constexpr uint32_t ctl_mode = seq_ctl + seq_ctl_rec::mode;                    // 0x80144BF7
constexpr uint32_t player_x = gv_player + actor_rec::pos;                     // 0x800EC204

// Fields from s0 = figure + 0x9C (the timer).
constexpr int16_t from_timer(uint32_t field) { return static_cast<int16_t>(field - stage_figure_rec::timer); }

// The burst.
constexpr uint32_t burst_effect = 0x102, burst_group = 0xCD, burst_groups = 12, burst_sound = 0xBA;
constexpr uint32_t point_strength = 0x200;
constexpr uint32_t group_page = 0x80140000;

static_assert(hi(gv_stage_figures) == 0x8014 && lo(gv_stage_figures) > 0 && hi(ctl_mode) == 0x8014);
static_assert(gv_stage_group_params - group_page == 0x3F00);
}  // namespace

// ---- 0x8013F75C: the figure's animation selector ----
PSX_ROUTINE(8013F75C)
  BLOCK(0x8013F75C, 4)
    r.lhu(v0, stage_figure_rec::anim, a0);
    r.nop();
    BEQ(v0, a1, 0x8013F784, r.sll(v1, a1, 2));        // already selected: the frame runs on
  BLOCK(0x8013F76C, 6)
    r.lw(v0, stage_figure_rec::anim_table, a0);
    r.sh(a1, stage_figure_rec::anim, a0);
    r.addu(v0, v0, v1);
    r.lhu(v0, stage_anim_block::first_frame, v0);
    r.nop();
    r.sh(v0, stage_figure_rec::anim_frame, a0);
  BLOCK(0x8013F784, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x8013F86C: set-up of both figures ----
// The body "carries the guest code from the loop head 0x8013F8B0 to the end".
PSX_BODY_ACCEPTS(8013F86C, 8013F8B0, 8013F8C0, 8013F8CC, 8013F908)
PSX_ROUTINE(8013F86C, 8013F8C0, 8013F8CC)
  BLOCK(0x8013F86C, 17)
    r.addiu(sp, sp, -48);
    r.sw(s4, 32, sp);
    r.move(s4, zero);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_stage_figures));
    r.addiu(s1, s1, lo(gv_stage_figures));
    r.sw(s6, 40, sp);
    r.li(s6, static_cast<uint32_t>(figure_y));
    r.sw(s5, 36, sp);
    r.li(s5, figure_z);
    r.sw(s0, 16, sp);
    r.addiu(s0, s1, stage_figure_rec::timer);
    r.sw(s3, 28, sp);
    r.lui(s3, static_cast<uint16_t>(figure0_x_high >> 16));
    r.sw(s2, 24, sp);
    r.li(s2, static_cast<uint32_t>(figure0_x));
    r.sw(ra, 44, sp);
  BLOCK(0x8013F8B0, 4)                                // loop head: pack entry 8 for the figure
    r.li(a0, figure_pack_entry);
    r.move(a1, s1);
    JAL(bind_pack_entry, r.addiu(a2, s1, stage_figure_rec::anim_table));
  BLOCK(0x8013F8C0, 3)
    r.move(a0, s1);
    JAL(select_anim, r.move(a1, zero));
  BLOCK(0x8013F8CC, 15)                               // its place and start state
    r.sra(v0, s3, 16);
    r.lui(v1, figure_x_step_high);
    r.addu(s3, s3, v1);
    r.sh(s2, from_timer(stage_figure_rec::home_x), s0);
    r.addiu(s2, s2, figure_x_step);
    r.addiu(s4, s4, 1);
    r.sb(zero, from_timer(stage_figure_rec::state), s0);
    r.sw(v0, from_timer(stage_figure_rec::pos), s0);
    r.sw(s6, from_timer(stage_figure_rec::pos + 4), s0);
    r.sw(s5, from_timer(stage_figure_rec::pos + 8), s0);
    r.sh(zero, 0, s0);
    r.addiu(s0, s0, stage_figure_rec::size);
    r.slti(v0, s4, stage_figure_count);
    BNE(v0, zero, 0x8013F8B0, r.addiu(s1, s1, stage_figure_rec::size));
  BLOCK(0x8013F908, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- 0x8013F930: both figures into state 1 ----
PSX_ROUTINE(8013F930)
  BLOCK(0x8013F930, 5)
    r.move(v1, zero);
    r.li(a1, state_reappear);
    r.li(a2, stage_figure_count);
    r.lui(v0, hi(gv_stage_figures));
    r.addiu(v0, v0, lo(gv_stage_figures));
  BLOCK(0x8013F944, 6)
    r.sb(a1, stage_figure_rec::state, v0);
    r.sh(zero, stage_figure_rec::timer, v0);
    r.addiu(v1, v1, 1);
    r.slt(a0, v1, a2);
    BNE(a0, zero, 0x8013F944, r.addiu(v0, v0, stage_figure_rec::size));
  BLOCK(0x8013F95C, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x8013F964: waiting figures into the countdown ----
PSX_ROUTINE(8013F964)
  BLOCK(0x8013F964, 5)
    r.lui(v0, hi(ctl_mode));
    r.lbu(v1, lo(ctl_mode), v0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013F9B0, r.li(a2, state_wait));   // any mode but 1: both figures
  BLOCK(0x8013F978, 5)                                // mode 1: the figure on the player's side
    r.lui(v0, hi(player_x));
    r.lw(v0, lo(player_x), v0);
    r.lui(a0, hi(gv_stage_figures));
    BLEZ(v0, 0x8013F990, r.addiu(a0, a0, lo(gv_stage_figures)));
  BLOCK(0x8013F98C, 1)
    r.addiu(a0, a0, stage_figure_rec::size);
  BLOCK(0x8013F990, 4)
    r.lbu(v0, stage_figure_rec::state, a0);
    r.li(a3, state_countdown);
    BNE(v0, a2, 0x8013F9F4, r.nop());
  BLOCK(0x8013F9A0, 4)
    r.sb(a3, stage_figure_rec::state, a0);
    r.sh(zero, stage_figure_rec::timer, a0);
    J(0x8013F9F4, r.sb(v1, stage_figure_rec::offscreen, a0));   // the mode byte: 1
  BLOCK(0x8013F9B0, 6)
    r.move(v1, zero);
    r.li(a1, 1);
    r.li(a3, state_countdown);
    r.lui(a0, hi(gv_stage_figures));
    r.addiu(a0, a0, lo(gv_stage_figures));
    r.li(t0, stage_figure_count);
  BLOCK(0x8013F9C8, 4)                                // loop head
    r.lbu(v0, stage_figure_rec::state, a0);
    r.nop();
    BNE(v0, a2, 0x8013F9E4, r.nop());
  BLOCK(0x8013F9D8, 3)
    r.sb(a3, stage_figure_rec::state, a0);
    r.sh(zero, stage_figure_rec::timer, a0);
    r.sb(a1, stage_figure_rec::offscreen, a0);
  BLOCK(0x8013F9E4, 4)
    r.addiu(v1, v1, 1);
    r.slt(v0, v1, t0);
    BNE(v0, zero, 0x8013F9C8, r.addiu(a0, a0, stage_figure_rec::size));
  BLOCK(0x8013F9F4, 2)
    JR(ra, r.nop());
PSX_END

// ---- 0x8013F9FC: burst at both figures ----
PSX_ROUTINE(8013F9FC, 8013FA34, 8013FA48, 8013FA60, 8013FA88)
  BLOCK(0x8013F9FC, 10)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.move(s2, zero);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_stage_figures));
    r.addiu(s1, s1, lo(gv_stage_figures));
    r.sw(s3, 28, sp);
    r.lui(s3, static_cast<uint16_t>(group_page >> 16));
    r.sw(ra, 32, sp);
    r.sw(s0, 16, sp);
  BLOCK(0x8013FA24, 4)                                // loop head: figure s2
    r.addiu(s0, s1, stage_figure_rec::aim_base);
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013FA34, 5)
    r.move(a0, s0);
    r.move(a1, zero);
    r.li(a2, point_strength);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013FA48, 2)
    r.move(s0, zero);
    r.li(a0, burst_group);
  BLOCK(0x8013FA50, 4)                                // twelve groups
    r.addiu(a1, s1, stage_figure_rec::aim_base);
    r.addiu(a2, s3, static_cast<int16_t>(gv_stage_group_params - group_page));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013FA60, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, burst_groups);
    BNE(v0, zero, 0x8013FA50, r.li(a0, burst_group));
  BLOCK(0x8013FA70, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, stage_figure_count);
    BNE(v0, zero, 0x8013FA24, r.addiu(s1, s1, stage_figure_rec::size));
  BLOCK(0x8013FA80, 2)
    JAL(res_play_sound, r.li(a0, burst_sound));
  BLOCK(0x8013FA88, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
