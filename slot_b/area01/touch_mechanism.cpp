// The touch-started mechanism task (guest 0x801446D4; a0 = task_rec, v0 = 0 on every
// return). The task's scene entry E (main_rec.scene_entries + 56 * task_rec.entry) runs its
// mechanism when the player touches it (the player's touched entry, gv_player's
// actor_rec.touch_entry, equals task_rec.entry).
//   step 0  with the latch (the timer) clear and the player on E: E's mode nibble := 2, latch
//           1, step 1, E's position copied to +0x0E/+0x10/+0x12, res_start_sound(1, 0xAE)
//           whose handle's low half goes to +0x08. With the player on no entry (a negative
//           index) the latch is cleared; on another entry, or on E with the latch set,
//           nothing;
//   step 1  while E's +0x32 is below 2N + 1 (N = +0x0C) res_move_sound(0xAE, handle, 0x1000,
//           E); after that E's mode nibble := 1, step 0, the latch 1 if the player is on E
//           now, else 0, and res_stop_sound(0xAE, handle);
//   other   nothing.
// The flags' upper twelve bits are kept; the handle is passed sign-extended.
//
// Frame 24 bytes: s0 (the task) at sp+16, ra at sp+20; a1 holds the entry index and a3 E.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr int16_t latch = task_rec::timer;
constexpr int16_t handle = task_rec::link;
constexpr int16_t run_length = task_rec::arg;       // N
constexpr int16_t copy_x = task_rec::arg_0e, copy_y = task_rec::arg_10, copy_z = task_rec::work;
constexpr int16_t progress = scene_entry_rec::path_count;   // +0x32
constexpr int16_t mech_sound = 0xAE;
constexpr uint32_t sound_range = 0x1000;
}  // namespace

PSX_ROUTINE(801446D4, 80144790, 80144814, 80144828)
  BLOCK(0x801446D4, 18)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lh(a1, task_rec::entry, s0);
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.lw(v0, entries_off, v0);
    r.sll(a3, a1, 3);
    r.subu(a3, a3, a1);
    r.sll(a3, a3, 3);
    r.addu(a3, a3, v0);                               // E
    r.lh(v1, task_rec::step, s0);
    r.nop();
    BEQ(v1, zero, 0x8014472C, r.li(v0, 1));
  BLOCK(0x8014471C, 2)
    BEQ(v1, v0, 0x801447B4, r.nop());
  BLOCK(0x80144724, 2)
    J(0x80144828, r.nop());
    // ---- 0: wait for a touch ----
  BLOCK(0x8014472C, 6)
    r.lh(v0, latch, s0);
    r.lui(v1, hi(player_touch));
    r.lh(v1, lo(player_touch), v1);
    r.nop();
    BNE(v0, zero, 0x80144798, r.nop());
  BLOCK(0x80144744, 2)
    BNE(v1, a1, 0x80144798, r.nop());
  BLOCK(0x8014474C, 17)
    SCENE_ENTRY_MODE(a3, scene_mode_travel, r.nop()); // start a run
    r.li(v0, 1);
    r.sh(v0, latch, s0);
    r.sh(v0, task_rec::step, s0);
    r.lhu(v0, scene_entry_rec::base_pos, a3);
    r.lhu(v1, scene_entry_rec::base_pos + 2, a3);
    r.lhu(a2, scene_entry_rec::base_pos + 4, a3);
    r.sh(v0, copy_x, s0);
    r.sh(v1, copy_y, s0);
    r.li(a0, 1);
    r.sh(a2, copy_z, s0);
    JAL(res_start_sound, r.li(a1, mech_sound));
  BLOCK(0x80144790, 2)
    J(0x80144828, r.sh(v0, handle, s0));
  BLOCK(0x80144798, 2)
    BGEZ(v1, 0x80144828, r.nop());                         // on an entry: nothing
  BLOCK(0x801447A0, 2)
    BEQ(v0, zero, 0x80144828, r.nop());
  BLOCK(0x801447A8, 2)
    J(0x80144828, r.sh(zero, latch, s0));                  // on no entry: the latch opens
  BLOCK(0x801447B0, 1)
    r.nop();
    // ---- 1: run until the entry's progress meets the limit ----
  BLOCK(0x801447B4, 8)
    r.lh(v0, progress, a3);
    r.lh(v1, run_length, s0);
    r.nop();
    r.sll(v1, v1, 1);
    r.addiu(v1, v1, 1);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8014481C, r.li(a0, mech_sound));
  BLOCK(0x801447D4, 16)
    SCENE_ENTRY_MODE(a3, scene_mode_hold, r.nop());   // the run ends
    r.sh(zero, task_rec::step, s0);
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s0);
    r.nop();
    r.xor_(v0, v0, v1);
    r.sltiu(v0, v0, 1);
    r.sh(v0, latch, s0);
    r.lh(a1, handle, s0);
    JAL(res_stop_sound, r.nop());
  BLOCK(0x80144814, 2)
    J(0x80144828, r.nop());
  BLOCK(0x8014481C, 3)
    r.lh(a1, handle, s0);
    JAL(res_move_sound, r.li(a2, sound_range));
  BLOCK(0x80144828, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
