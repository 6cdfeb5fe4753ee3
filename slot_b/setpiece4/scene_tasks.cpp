// The set-piece mode's scene-exit task (set-up 0x8014149C, step handler 0x801414F8) and the
// touch switch task (0x801416D8), which the resident task pass calls with the task_rec in
// a0. Every routine returns 0.
//
// Scene-exit set-up: the first step is task_rec.link (timer 0); a first step of 5 becomes 2
// unless res_query_status(3) answers 5. Frame: 32 bytes, s0 at sp+16, s1 at sp+20, ra at
// sp+24; s0 = the task, s1 = the step read back.
//
// Scene-exit step handler: one step per call through the step table at 0x80141830 (steps
// 0..5; any other step does nothing):
//   - touch with transition: once the player touches the task's entry, step 1, audio fade
//     (2, 40), transition 9;
//   - first transition wait: once the transition is over, audio fade (0, 0), step 3 and the
//     mode wakes (func_8013FC74);
//   - touch without transition: once touched, step 3 and the mode wakes;
//   - the wait for gv_mode_done = 1: step 5, mode code 11, scene request 0x1F with the two
//     scene numbers;
//   - second transition wait: step 5, audio fade (0, 0), mode code 11, and the first record
//     of kind 3 of main_rec.rec40_table becomes a kind-0 record at the player.
// Each step write comes before the calls that follow it. Frame: 24 bytes, s0 at sp+16, ra at
// sp+20; s0 = the task.
//
// Touch switch: the scene entry E = main_rec.scene_entries + 56 x task_rec.entry. Step 0:
// a player off the entry clears the latch (task_rec.timer); a player on it with the latch
// clear starts a run: E's mode 2, latch 1, step 3, sound 0x9C at E. Step 3: sound at E when
// E's value (+0x32) is 2 p + 1 (arg +0x10) or else 2 q + 1 (work +0x12); once the value,
// read again, is at least 2 k + 1 (arg +0x0E): E's mode 1, step 0, sound, and the latch set
// while the player still stands on the entry. Frame: 32 bytes, s0 at sp+16, s1 at sp+20, ra
// at sp+24; s1 = the task, s0 = E.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t wake = 0x8013FC74;
constexpr uint32_t step_table = 0x80141830;

constexpr uint32_t first_step_checked = 5, first_step_instead = 2, status_selector = 3;
constexpr uint32_t step_touched = 1, step_running = 3, step_over = 5;
constexpr uint32_t fade_out = 2, fade_frames = 40, transition_code = 9;
constexpr uint32_t mode_code = 11, scene_request = 0x1F;

constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t touch_entry = static_cast<int16_t>(gv_player + actor_rec::touch_entry - player_page);
constexpr uint32_t main_hi_base = gv_main + 0x8000;   // 0x800F4350
constexpr int16_t from_hi(uint32_t field) { return static_cast<int16_t>(field - 0x8000); }

// The reused record of the ending without scene request.
struct rec40 {
    static constexpr int16_t kind = 0x00, x = 0x04, y = 0x08, z = 0x0C, w10 = 0x10, w14 = 0x14, w18 = 0x18,
                             w1c = 0x1C, w20 = 0x20, w24 = 0x24, size = 40;
};
constexpr uint32_t rec_kind = 3, rec_w10 = 0x800, rec_w14 = 0x200, rec_w20 = 0x56;

constexpr uint32_t switch_sound = 0x9C;
constexpr uint32_t mode_mask = 0xFFF0, mode_run = 2, mode_rest = 1;
}  // namespace

// The body holds "the same guest code for the blocks 801414D4, 801414DC and 801414E0".
PSX_BODY_ACCEPTS(8014149C, 801414D4, 801414DC, 801414E0)
PSX_ROUTINE(8014149C, 801414D4)
  BLOCK(0x8014149C, 12)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lhu(v0, task_rec::link, s0);
    r.sh(zero, task_rec::timer, s0);
    r.sh(v0, task_rec::step, s0);
    r.lh(s1, task_rec::step, s0);                     // read back sign-extended
    r.li(v0, first_step_checked);
    BNE(s1, v0, 0x801414E0, r.nop());
  BLOCK(0x801414CC, 2)
    JAL(res_query_status, r.li(a0, status_selector));
  BLOCK(0x801414D4, 2)
    BEQ(v0, s1, 0x801414E0, r.li(v0, first_step_instead));
  BLOCK(0x801414DC, 1)
    r.sh(v0, task_rec::step, s0);
  BLOCK(0x801414E0, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// The body holds "the same guest code for all blocks but 801414F8 and 8014151C".
PSX_BODY_ACCEPTS(801414F8, 80141538, 80141550, 80141560, 80141568, 80141570, 80141578, 80141580, 8014158C,
                 80141594, 801415AC, 801415B4, 801415BC, 801415D0, 801415DC, 801415FC, 80141604, 80141658,
                 80141660, 80141668, 80141678, 80141680, 801416A0, 801416A8, 801416B8, 801416C4)
PSX_ROUTINE(801414F8, 80141538, 80141560, 80141568, 80141570, 80141578, 8014158C, 80141594, 801415B4, 801415BC,
            801415DC, 801415FC, 80141658, 80141660, 80141678, 80141680, 801416C4)
  BLOCK(0x801414F8, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(v0, task_rec::step, s0);
    r.nop();
    r.sltiu(v1, v0, 6);
    BEQ(v1, zero, 0x801416C4, r.sll(v0, v0, 2));      // no such step
  BLOCK(0x8014151C, 7)                                // through the step table
    r.lui(v1, hi(step_table));
    r.addiu(v1, v1, lo(step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x80141538, 0x80141570, 0x80141594, 0x801415BC, 0x80141658, 0x801416C4);
  // ---- touch with transition ----
  BLOCK(0x80141538, 6)
    r.lui(v0, player_page >> 16);
    r.lh(v1, touch_entry, v0);
    r.lh(v0, task_rec::entry, s0);
    r.nop();
    BNE(v1, v0, 0x801416C4, r.li(v0, step_touched));
  BLOCK(0x80141550, 4)
    r.sh(v0, task_rec::step, s0);
    r.li(a0, fade_out);
    JAL(res_audio_fade, r.li(a1, fade_frames));
  BLOCK(0x80141560, 2)
    JAL(res_start_transition, r.li(a0, transition_code));
  BLOCK(0x80141568, 2)
    J(0x801416C4, r.nop());
  // ---- first transition wait ----
  BLOCK(0x80141570, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80141578, 2)
    BNE(v0, zero, 0x801416C4, r.nop());
  BLOCK(0x80141580, 3)
    r.move(a0, zero);
    JAL(res_audio_fade, r.move(a1, zero));
  BLOCK(0x8014158C, 2)
    J(0x801415AC, r.li(v0, step_running));
  // ---- touch without transition ----
  BLOCK(0x80141594, 6)
    r.lui(v0, player_page >> 16);
    r.lh(v1, touch_entry, v0);
    r.lh(v0, task_rec::entry, s0);
    r.nop();
    BNE(v1, v0, 0x801416C4, r.li(v0, step_running));
  BLOCK(0x801415AC, 2)                                // the mode wakes
    JAL(wake, r.sh(v0, task_rec::step, s0));
  BLOCK(0x801415B4, 2)
    J(0x801416C4, r.nop());
  // ---- the wait for the end of the set piece ----
  BLOCK(0x801415BC, 5)
    r.lui(v0, hi(gv_mode_done));
    r.lhu(v0, lo(gv_mode_done), v0);
    r.li(v1, 1);
    BNE(v0, v1, 0x801416C4, r.li(v0, step_over));
  BLOCK(0x801415D0, 3)
    r.sh(v0, task_rec::step, s0);
    JAL(res_set_mode_code, r.li(a0, mode_code));
  BLOCK(0x801415DC, 8)
    r.lui(v0, static_cast<uint16_t>(main_hi_base >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi_base));
    r.lhu(a1, from_hi(main_rec::scene_id), v0);
    r.lhu(a2, from_hi(main_rec::scene_sub), v0);
    r.li(a0, scene_request);
    r.nop();
    JAL(res_request_scene, r.nop());
  BLOCK(0x801415FC, 2)
    J(0x801416C4, r.nop());
  // ---- the kind-3 record found: a kind-0 record at the player ----
  BLOCK(0x80141604, 21)
    r.sw(zero, rec40::kind, a2);
    r.lw(v0, actor_rec::pos + 0, t0);
    r.nop();
    r.sw(v0, rec40::x, a2);
    r.lw(v0, actor_rec::pos + 4, t0);
    r.nop();
    r.sw(v0, rec40::y, a2);
    r.li(v0, rec_w10);
    r.sw(v0, rec40::w10, a2);
    r.li(v0, rec_w14);
    r.sw(v0, rec40::w14, a2);
    r.sw(v0, rec40::w18, a2);
    r.sw(v0, rec40::w1c, a2);
    r.li(v0, rec_w20);
    r.sw(v0, rec40::w20, a2);
    r.sw(zero, rec40::w24, a2);
    r.lw(v0, actor_rec::pos + 8, t0);
    r.nop();
    r.sw(v0, rec40::z, a2);
    J(0x801416C4, r.nop());
  // ---- second transition wait: the ending without scene request ----
  BLOCK(0x80141658, 2)
    JAL(res_transition_busy, r.nop());
  BLOCK(0x80141660, 2)
    BNE(v0, zero, 0x801416C4, r.li(v0, step_over));
  BLOCK(0x80141668, 4)
    r.sh(v0, task_rec::step, s0);
    r.move(a0, zero);
    JAL(res_audio_fade, r.move(a1, zero));
  BLOCK(0x80141678, 2)
    JAL(res_set_mode_code, r.li(a0, mode_code));
  BLOCK(0x80141680, 8)
    r.lui(v1, static_cast<uint16_t>(main_hi_base >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(main_hi_base));
    r.lw(a1, from_hi(main_rec::rec40_count), v1);
    r.lw(a2, from_hi(main_rec::rec40_table), v1);
    r.move(a0, zero);
    r.li(a3, rec_kind);
    BLEZ(a1, 0x801416C4, r.nop());
  BLOCK(0x801416A0, 2)
    r.lui(t0, hi(gv_player));
    r.addiu(t0, t0, lo(gv_player));
  BLOCK(0x801416A8, 4)                                // loop head: a record of kind 3?
    r.lw(v0, rec40::kind, a2);
    r.nop();
    BEQ(v0, a3, 0x80141604, r.addiu(a0, a0, 1));
  BLOCK(0x801416B8, 3)
    r.slt(v0, a0, a1);
    BNE(v0, zero, 0x801416A8, r.addiu(a2, a2, rec40::size));
  // ---- nothing to do, and the common exit ----
  BLOCK(0x801416C4, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The body "carries the same guest code for the blocks 8014177C, 801417C4, 801417E0, 801417FC and
// 80141818".
PSX_BODY_ACCEPTS(801416D8, 8014177C, 801417C4, 801417E0, 801417FC, 80141818)
PSX_ROUTINE(801416D8, 8014177C, 801417C4, 801417FC)
  BLOCK(0x801416D8, 17)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.lh(a2, task_rec::entry, s1);                    // e
    r.lui(v0, static_cast<uint16_t>(main_hi_base >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(main_hi_base));
    r.lw(v0, from_hi(main_rec::scene_entries), v0);
    r.sll(v1, a2, 3);
    r.subu(v1, v1, a2);
    r.sll(v1, v1, 3);                                 // 56 e
    r.addu(s0, v0, v1);                               // E
    r.lh(v0, task_rec::step, s1);
    r.nop();
    BEQ(v0, zero, 0x80141730, r.nop());
  BLOCK(0x8014171C, 3)
    r.li(v1, step_running);
    BEQ(v0, v1, 0x8014178C, r.lh(a3, scene_entry_rec::path_count, s0));
  BLOCK(0x80141728, 2)                                // any other step: nothing
    J(0x80141818, r.nop());
  // ---- step 0: waiting for a touch ----
  BLOCK(0x80141730, 5)
    r.lui(v0, player_page >> 16);
    r.lh(v0, touch_entry, v0);
    r.nop();
    BNE(v0, a2, 0x80141784, r.nop());                 // off the entry
  BLOCK(0x80141744, 4)
    r.lh(v0, task_rec::timer, s1);
    r.nop();
    BNE(v0, zero, 0x80141818, r.lhu(v0, scene_entry_rec::flags, s0));   // not left since the last run
  BLOCK(0x80141754, 10)                               // a run starts: mode 2
    r.andi(v0, v0, mode_mask);
    r.ori(v0, v0, mode_run);
    r.sh(v0, scene_entry_rec::flags, s0);
    r.li(v1, 1);
    r.sh(v1, task_rec::timer, s1);
    r.li(v1, step_running);
    r.sh(v1, task_rec::step, s1);
    r.li(a0, switch_sound);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x8014177C, 2)
    J(0x80141818, r.nop());
  BLOCK(0x80141784, 2)
    J(0x80141818, r.sh(zero, task_rec::timer, s1));
  // ---- step 3: running ----
  BLOCK(0x8014178C, 6)
    r.lh(v1, task_rec::arg_10, s1);
    r.nop();
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 1);
    BEQ(a3, v1, 0x801417BC, r.li(a0, switch_sound));  // on the first mark
  BLOCK(0x801417A4, 6)
    r.lh(v1, task_rec::work, s1);
    r.nop();
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 1);
    BNE(a3, v1, 0x801417C4, r.li(a0, switch_sound));  // not on the second either
  BLOCK(0x801417BC, 2)
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x801417C4, 7)                                // the end mark, the value read again
    r.lh(v1, task_rec::arg_0e, s1);
    r.lh(v0, scene_entry_rec::path_count, s0);
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 1);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x80141818, r.li(a0, switch_sound));
  BLOCK(0x801417E0, 7)                                // the run ends: mode 1, step 0
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.move(a1, s0);
    r.andi(v0, v0, mode_mask);
    r.ori(v0, v0, mode_rest);
    r.sh(v0, scene_entry_rec::flags, s0);
    JAL(res_play_sound_at, r.sh(zero, task_rec::step, s1));
  BLOCK(0x801417FC, 7)                                // the latch: still on the entry?
    r.lui(v0, player_page >> 16);
    r.lh(v0, touch_entry, v0);
    r.lh(v1, task_rec::entry, s1);
    r.nop();
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s1);
  BLOCK(0x80141818, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
