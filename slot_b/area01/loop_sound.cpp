// The positioned loop-sound task, two routines sharing the task's handle word +0x08
// (a0 = task_rec, v0 = 0): neither has steps, neither stops the sound.
//   0x8014483C  res_start_sound(1, 0xB1); the handle's low half goes to +0x08 (a sound
//               started before is neither stopped nor tracked any more). Frame 24 bytes:
//               s0 (the task) at sp+16, ra at sp+20.
//   0x80144870  res_move_sound(0xB1, the handle sign-extended, 0x1000, E) with E the task's
//               scene entry (main_rec.scene_entries + 56 * task_rec.entry), whatever the
//               handle word holds. Frame 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t handle = task_rec::link;
constexpr int16_t loop_sound = 0xB1;
constexpr uint32_t sound_range = 0x1000;
}  // namespace

PSX_ROUTINE(8014483C, 80144858)
  BLOCK(0x8014483C, 7)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(a0, 1);
    JAL(res_start_sound, r.li(a1, loop_sound));
  BLOCK(0x80144858, 6)
    r.sh(v0, handle, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80144870, 801448B4)
  BLOCK(0x80144870, 17)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);
    r.li(a2, sound_range);
    r.sw(ra, 16, sp);
    r.lh(a0, task_rec::entry, a1);
    r.la(v0, gv_main);
    r.ori(v1, zero, 0x8000);
    r.addu(v0, v0, v1);
    r.lw(v0, entries_off, v0);
    r.lh(a1, handle, a1);
    r.sll(v1, a0, 3);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 3);
    r.li(a0, loop_sound);
    JAL(res_move_sound, r.addu(a3, v1, v0));          // E, formed in the delay slot
  BLOCK(0x801448B4, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
