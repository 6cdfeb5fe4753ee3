// The bursts and state entries that the sequencers and the scene-exit task call when the
// fight changes course (guest 0x8014081C and 0x8014092C .. 0x80140A60):
//
//   0x8014081C  the burst: the 8-byte point gv_stage_burst_point copied once into the frame
//               (unaligned word pairs), twenty effect groups 0xCA there with the parameter
//               block gv_stage_group_params, camera shake 1, sounds 0x28 and 0x80.
//               Frame 40 bytes: point at sp+16, s0 (count) at sp+24, s1 (the block) at
//               sp+28, ra at sp+32.
//   0x8014092C  state 2: state = 2, animation 1, the burst, then res_emit_effect of
//               gv_stage_burst_effect at (0, -0x3300, 0xEB8) along object 0's facing,
//               sounds 0x81 and 0x82. Frame 40 bytes: the fifth argument at sp+16, the
//               point at sp+24 (its fourth halfword is not written), s0 at sp+32 (the
//               overlay's upper address half 0x8014), ra at sp+36.
//   0x801409AC  state 0xA: state = 0xA, timer = 90, animation 9 + active_slot, then the
//               effect at the active part's anchor_b along its facing, sounds 0x27, 0x28.
//               Frame 32 bytes: the fifth argument at sp+16, s0 (seq_ctl) at sp+24, ra at
//               sp+28.
//   0x80140A20  the fight starts: the state-2 entry, then state 1, timer 0, hold 0 (in this
//               order) and 50 frames of fast palette cycling. Frame 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t start_anim = 0x801406F8;
constexpr uint32_t set_clut_timer = 0x80140630;
constexpr uint32_t burst = 0x8014081C;
constexpr uint32_t enter_state_2 = 0x8014092C;

constexpr uint32_t burst_group = 0xCA, burst_groups = 20, burst_shake = 1;
constexpr uint32_t burst_sound_a = 0x28, burst_sound_b = 0x80;
constexpr int32_t blast_y = -0x3300, blast_z = 0xEB8;
constexpr uint32_t state2_sound_a = 0x81, state2_sound_b = 0x82;
constexpr uint32_t weak_anim_base = 9, weak_timer = 90;
constexpr uint32_t weak_sound_a = 0x27, weak_sound_b = 0x28;
constexpr uint32_t start_clut_frames = 0x32;
constexpr uint32_t overlay_hi = 0x80140000;          // s0 of the state-2 entry
constexpr uint32_t obj0_facing = gv_stage_objs + stage_obj_rec::facing;   // 0x801444C0

constexpr int16_t from_overlay(uint32_t a) { return static_cast<int16_t>(a - overlay_hi); }
constexpr int16_t group_params_from_point = static_cast<int16_t>(gv_stage_group_params - gv_stage_burst_point);
static_assert(hi(gv_stage_burst_point) == 0x8014 && hi(overlay_hi) == 0x8014);
static_assert(gv_stage_burst_effect - overlay_hi < 0x8000 && obj0_facing - overlay_hi < 0x8000 &&
              seq_ctl - overlay_hi < 0x8000);
}  // namespace

// ---- the burst ----
PSX_ROUTINE(8014081C, 80140870, 80140888, 80140890, 80140898)
  BLOCK(0x8014081C, 17)
    r.addiu(sp, sp, -40);
    r.lui(v0, hi(gv_stage_burst_point));
    r.addiu(v0, v0, lo(gv_stage_burst_point));
    r.lwl(v1, 3, v0);                                 // the point, copied once
    r.lwr(v1, 0, v0);
    r.lwl(a0, 7, v0);
    r.lwr(a0, 4, v0);
    r.swl(v1, 19, sp);
    r.swr(v1, 16, sp);
    r.swl(a0, 23, sp);
    r.swr(a0, 20, sp);
    r.sw(s1, 28, sp);
    r.addiu(s1, v0, group_params_from_point);
    r.sw(s0, 24, sp);
    r.move(s0, zero);
    r.sw(ra, 32, sp);
    r.move(a2, s1);
  BLOCK(0x80140860, 4)                                // loop head: one effect group
    r.li(a0, burst_group);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x80140870, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, burst_groups);
    BNE(v0, zero, 0x80140860, r.move(a2, s1));
  BLOCK(0x80140880, 2)
    JAL(res_shake_camera, r.li(a0, burst_shake));
  BLOCK(0x80140888, 2)
    JAL(res_play_sound, r.li(a0, burst_sound_a));
  BLOCK(0x80140890, 2)
    JAL(res_play_sound, r.li(a0, burst_sound_b));
  BLOCK(0x80140898, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- state 2 ----
PSX_ROUTINE(8014092C, 80140954, 8014095C, 8014098C, 80140994, 8014099C)
  BLOCK(0x8014092C, 10)
    r.addiu(sp, sp, -40);
    r.sw(ra, 36, sp);
    r.sw(s0, 32, sp);
    r.lui(s0, hi(overlay_hi));
    r.addiu(v1, s0, from_overlay(seq_ctl));
    r.li(v0, 2);
    r.sb(v0, seq_ctl_rec::state, v1);
    r.li(a0, 1);
    JAL(start_anim, r.nop());
  BLOCK(0x80140954, 2)
    JAL(burst, r.nop());
  BLOCK(0x8014095C, 12)
    r.li(v0, static_cast<uint32_t>(blast_y));
    r.sh(v0, 26, sp);
    r.li(v0, blast_z);
    r.sh(v0, 28, sp);
    r.sh(zero, 24, sp);
    r.addiu(a1, s0, from_overlay(gv_stage_burst_effect));
    r.addiu(v0, s0, from_overlay(obj0_facing));
    r.sw(v0, 16, sp);                                 // fifth argument: object 0's facing
    r.addiu(a0, sp, 24);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8014098C, 2)
    JAL(res_play_sound, r.li(a0, state2_sound_a));
  BLOCK(0x80140994, 2)
    JAL(res_play_sound, r.li(a0, state2_sound_b));
  BLOCK(0x8014099C, 4)
    r.lw(ra, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- state 0xA ----
PSX_ROUTINE(801409AC, 801409DC, 80140A00, 80140A08, 80140A10)
  BLOCK(0x801409AC, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.sw(ra, 28, sp);
    r.lbu(a0, seq_ctl_rec::active_slot, s0);
    r.li(v0, 0xA);
    r.sb(v0, seq_ctl_rec::state, s0);
    r.li(v0, weak_timer);
    r.sh(v0, seq_ctl_rec::timer, s0);
    JAL(start_anim, r.addiu(a0, a0, weak_anim_base));
  BLOCK(0x801409DC, 9)
    r.lw(v0, seq_ctl_rec::active_part, s0);          // read after the animation start
    r.lui(a1, hi(gv_stage_burst_effect));
    r.addiu(a1, a1, lo(gv_stage_burst_effect));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v1, v0, stage_obj_rec::facing);
    r.sw(v1, 16, sp);
    JAL(res_emit_effect, r.addiu(a0, v0, stage_obj_rec::anchor_b));
  BLOCK(0x80140A00, 2)
    JAL(res_play_sound, r.li(a0, weak_sound_a));
  BLOCK(0x80140A08, 2)
    JAL(res_play_sound, r.li(a0, weak_sound_b));
  BLOCK(0x80140A10, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the fight starts ----
PSX_ROUTINE(80140A20, 80140A30, 80140A50)
  BLOCK(0x80140A20, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(enter_state_2, r.nop());
  BLOCK(0x80140A30, 8)
    r.lui(v0, hi(seq_ctl));
    r.addiu(v0, v0, lo(seq_ctl));
    r.li(v1, 1);
    r.sb(v1, seq_ctl_rec::state, v0);
    r.sh(zero, seq_ctl_rec::timer, v0);
    r.sb(zero, seq_ctl_rec::hold, v0);
    JAL(set_clut_timer, r.li(a0, start_clut_frames));
  BLOCK(0x80140A50, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
