// The falling scenery task handler 0x80140730 (a0 = task_rec in s1, the scene entry
// main_rec.scene_entries + 56 task_rec.entry in s0; frame 40 bytes, s0/s1/ra at
// sp+24/28/32), one step of task_rec.step per call, v0 = 0:
//   0 armed: once the player touches the entry, step 1 with the timer 0;
//   1 delay: timer + 1; past task_rec.link, step 2, timer 0, sound 0xB1 at the entry;
//   2 falling: the speed (timer) grows by +0x0A; past the limit +0x0C the fall ends (step
//     3, timer 0, flags bit 15 set, the entry back at its saved y, its model instance too
//     with mark 0); else the entry (and its instance) drops by the speed;
//   3 away: once the player is farther than +0x0E from the entry (res_sqrt of the 32-bit
//     sum of squares), step 0, timer 0, flags bit 15 cleared, the instance's mark -1.
// Any other step does nothing. A negative scene_entry_rec.model skips the instance.
#include "psx_routine.h"
#include "guest/area08/burst08.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area08/burst08_code.h"

using namespace psx;
using namespace area08;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr uint32_t player_pos = gv_player + actor_rec::pos;
static_assert(hi(player_pos) == hi(player_pos + 8));
constexpr int16_t limit = task_rec::arg;          // +0x0C: the speed limit
constexpr int16_t accel = task_rec::arg_0a;       // +0x0A: the fall's acceleration
constexpr int16_t distance = task_rec::arg_0e;    // +0x0E: the return distance
constexpr int16_t saved_y = scene_entry_rec::cur_pos + 2;
}  // namespace

// 4 instructions: v0 := the entry's scene_model_rec (v0 = 32 model on entry) through a0.
#define SCENE_MODEL_OF_V0()                   \
    r.lui(a0, hi(gv_scene_models));           \
    r.lw(a0, lo(gv_scene_models), a0);        \
    r.nop();                                  \
    r.addu(v0, a0, v0)

PSX_ROUTINE(80140730, 80140800, 80140908)
  BLOCK(0x80140730, 16)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(ra, 32, sp);
    r.sw(s0, 24, sp);
    r.lh(v0, task_rec::entry, s1);
    r.lui(v1, hi(entries_word));
    r.lw(v1, lo(entries_word), v1);
    r.sll(a0, v0, 3);
    r.subu(a0, a0, v0);
    r.sll(a0, a0, 3);                                 // 56 entry
    r.addu(s0, v1, a0);
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x801407C0, r.slti(v0, v1, 2));
  BLOCK(0x80140770, 2)
    BEQ(v0, zero, 0x801407A4, r.nop());
  BLOCK(0x80140778, 2)
    BNE(v1, zero, 0x80140958, r.nop());
    // ---- 0: armed ----
  BLOCK(0x80140780, 6)
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.lh(v1, task_rec::entry, s1);
    r.nop();
    BNE(v0, v1, 0x80140958, r.li(v0, 1));
  BLOCK(0x80140798, 3)
    r.sh(v0, task_rec::step, s1);
    J(0x80140958, r.sh(zero, task_rec::timer, s1));
  BLOCK(0x801407A4, 3)
    r.li(v0, 2);
    BEQ(v1, v0, 0x80140808, r.li(v0, 3));
  BLOCK(0x801407B0, 2)
    BEQ(v1, v0, 0x801408B8, r.nop());
  BLOCK(0x801407B8, 2)
    J(0x80140958, r.nop());
    // ---- 1: delay ----
  BLOCK(0x801407C0, 11)
    TASK_TIMER_ADD(1);
    r.lh(v1, task_rec::link, s1);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80140958, r.li(v0, 2));
  BLOCK(0x801407EC, 5)                                // the drop starts
    r.sh(v0, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.li(a0, scenery_drop_sound);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x80140800, 2)
    J(0x80140958, r.nop());
    // ---- 2: falling ----
  BLOCK(0x80140808, 11)
    r.lhu(v0, task_rec::timer, s1);
    r.lhu(v1, accel, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s1);
    r.lh(v1, limit, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v1, v1, v0);
    BNE(v1, zero, 0x8014086C, r.nop());
  BLOCK(0x80140834, 8)                                // drops by the speed
    r.lhu(v1, scene_entry_rec::pos + 2, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sh(v1, scene_entry_rec::pos + 2, s0);
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, 0x80140958, r.sll(v0, v0, 5));
  BLOCK(0x80140854, 6)
    SCENE_MODEL_OF_V0();
    J(0x80140958, r.sh(v1, scene_model_rec::pos + 2, v0));
  BLOCK(0x8014086C, 12)                               // end of the fall: back, marked away
    r.li(v0, 3);
    r.sh(v0, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 0x8000);
    r.sh(v0, scene_entry_rec::flags, s0);
    r.lhu(v1, saved_y, s0);
    r.lh(v0, scene_entry_rec::model, s0);
    r.sh(v1, scene_entry_rec::pos + 2, s0);
    BLTZ(v0, 0x80140958, r.sll(v0, v0, 5));
  BLOCK(0x8014089C, 7)
    SCENE_MODEL_OF_V0();
    r.sh(v1, scene_model_rec::pos + 2, v0);
    J(0x80140958, r.sh(zero, scene_model_rec::flag_16, v0));
    // ---- 3: away ----
  BLOCK(0x801408B8, 20)
    r.lui(t0, hi(player_pos));
    r.lw(a0, lo(player_pos), t0);
    r.lh(v0, scene_entry_rec::pos, s0);
    r.lw(a1, lo(player_pos + 4), t0);
    r.lh(v1, scene_entry_rec::pos + 2, s0);
    r.lw(a2, lo(player_pos + 8), t0);
    r.lh(t1, scene_entry_rec::pos + 4, s0);
    r.subu(a0, a0, v0);
    r.subu(a1, a1, v1);
    r.subu(a2, a2, t1);
    r.mult(a0, a0);
    r.mflo(a0);
    r.mult(a1, a1);
    r.mflo(a1);
    r.mult(a2, a2);
    r.addu(a0, a0, a1);
    r.mflo(a2);
    r.nop();
    JAL(res_sqrt, r.addu(a0, a0, a2));               // 32-bit sum of the squares
  BLOCK(0x80140908, 5)
    r.lh(v1, distance, s1);
    r.nop();
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80140958, r.nop());
  BLOCK(0x8014091C, 10)                               // the fixture comes back
    r.sh(zero, task_rec::step, s1);
    r.sh(zero, task_rec::timer, s1);
    r.lhu(v0, scene_entry_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 0x7FFF);
    r.sh(v0, scene_entry_rec::flags, s0);
    r.lh(v0, scene_entry_rec::model, s0);
    r.nop();
    BLTZ(v0, 0x80140958, r.sll(v0, v0, 5));
  BLOCK(0x80140944, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.li(v1, 0xFFFF);
    r.addu(v0, a0, v0);
    r.sh(v1, scene_model_rec::flag_16, v0);           // marked back
  BLOCK(0x80140958, 6)
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
