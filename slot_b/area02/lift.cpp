// The lift platform task (guest 0x8013E774; a0 = task_rec T, v0 = 0 on every return). The
// lift is T's scene entry E: its y (E.pos + 2) is the height, the y of E.leg_start the top
// stop, top + param_0a the bottom stop (y grows downward).
//
// Nothing at all while main_rec.event_word is 8 or task 18's step is 1. Otherwise the step,
// first match winning:
//   1 rise    the partner task (index work_16) is in step 1;
//   2 sink    the player touches E, or res_task_test_player_on(link) answers non-zero;
//   4         the step is 4 already (the return goes on);
//   3 wait    otherwise: a running lift sound is stopped.
// Steps 1 and 2 start sound 177 when none runs. One handle word, gv_a02_lift_sound (negative
// = no sound), serves every lift task. The step (stored on every call past the gates but
// for the kept 4) picks its case through gv_a02_lift_step_table (a step above 4, unsigned,
// goes to the tail; a table word that is none of the five cases leaves for that address):
//   1  timer 30; y -= param_0c; top clamp
//   2  timer 30; the player's displacement y (s32) += param_0e; y += param_0e; bottom clamp
//   3  timer - 1; below 0: step 4
//   4  y -= param_0c / 2 (toward zero); top clamp
// A clamp stores the stop over the new y (stored first, compared as s16) and stops the
// lift sound if one runs. The tail, for a step other than 0: the model of E (when not
// negative) gets y, and with link not negative res_task_set_model(link, E, &param_10).
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (E) at sp+20, s2 at sp+24 (0x800F0000 for the
// resident words, then the high half of gv_a02_lift_sound), ra at sp+28. a3 holds T's
// entry index, t0 the partner task.
#include "psx_routine.h"
#include "guest/area02/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/entry_height_to_model.h"

using namespace psx;

namespace {
constexpr uint32_t resident_page = 0x800F0000;
constexpr int16_t page_off(uint32_t a) { return static_cast<int16_t>(a - resident_page); }
constexpr int16_t event_word_at = page_off(gv_main + main_rec::event_word);
constexpr int16_t tasks_at = page_off(gv_main + main_rec::tasks);
constexpr int16_t entries_at = page_off(gv_main + main_rec::scene_entries);
constexpr int16_t gate_step_at = static_cast<int16_t>(task_rec::size * a02_lift_gate_task + task_rec::step);
constexpr uint32_t player_touch = gv_player + actor_rec::touch_entry;
constexpr uint32_t player_delta_y = gv_player + actor_rec::delta + 4;
constexpr int16_t sound = lo(gv_a02_lift_sound);
constexpr int16_t lift_y = scene_entry_rec::pos + 2;
constexpr int16_t top_y = scene_entry_rec::leg_start + 2;
constexpr int16_t sound_id = static_cast<int16_t>(a02_lift_sound_id);
constexpr int16_t wait_length = static_cast<int16_t>(a02_lift_wait);
static_assert(hi(gv_main + main_rec::tasks) == 0x800F && hi(gv_main + main_rec::event_word) == 0x800F);
}  // namespace

PSX_ROUTINE(8013E774, 8013E818, 8013E840, 8013E864, 8013E894, 8013E8CC, 8013E8E4, 8013E954, 8013E978,
            8013E9D4, 8013E9DC, 8013EA28)
  BLOCK(0x8013E774, 11)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(resident_page));
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.lhu(v1, event_word_at, s2);
    r.li(v0, static_cast<int16_t>(a02_trigger_event_word));
    BEQ(v1, v0, 0x8013EA28, r.nop());
  BLOCK(0x8013E7A0, 6)                                // task 18 in step 1: nothing
    r.lw(v0, tasks_at, s2);
    r.li(v1, 1);
    r.lh(v0, gate_step_at, v0);
    r.nop();
    BEQ(v0, v1, 0x8013EA28, r.nop());
  BLOCK(0x8013E7B8, 18)
    r.lh(a3, task_rec::entry, s0);
    r.lw(v0, entries_at, s2);
    r.sll(s1, a3, 3);
    r.subu(s1, s1, a3);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);                               // E
    r.lh(v1, task_rec::work_16, s0);
    r.lw(v0, tasks_at, s2);
    r.sll(t0, v1, 1);
    r.addu(t0, t0, v1);
    r.sll(t0, t0, 3);
    r.addu(t0, t0, v0);                               // the partner task
    r.lh(v1, task_rec::step, t0);
    r.li(v0, a02_lift_rise);
    r.move(a0, zero);
    r.lui(s2, hi(gv_a02_lift_sound));
    BNE(v1, v0, 0x8013E824, r.li(a1, sound_id));
    // ---- the partner drives the lift up ----
  BLOCK(0x8013E800, 4)
    r.lw(v1, sound, s2);
    r.nop();
    BGEZ(v1, 0x8013E89C, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8013E810, 2)
    JAL(res_start_sound, r.nop());
  BLOCK(0x8013E818, 3)
    r.sw(v0, sound, s2);
    J(0x8013E89C, r.nop());
    // ---- the player on the lift ----
  BLOCK(0x8013E824, 5)
    r.lui(v0, hi(player_touch));
    r.lh(v0, lo(player_touch), v0);
    r.nop();
    BEQ(v0, a3, 0x8013E848, r.lh(a0, task_rec::link, s0));
  BLOCK(0x8013E838, 2)
    JAL(res_task_test_player_on, r.nop());
  BLOCK(0x8013E840, 2)
    BEQ(v0, zero, 0x8013E870, r.nop());
  BLOCK(0x8013E848, 5)
    r.li(v0, a02_lift_sink);
    r.lw(v1, sound, s2);
    r.sh(v0, task_rec::step, s0);
    BGEZ(v1, 0x8013E89C, r.li(a1, sound_id));
  BLOCK(0x8013E85C, 2)
    JAL(res_start_sound, r.move(a0, zero));
  BLOCK(0x8013E864, 3)
    r.sw(v0, sound, s2);
    J(0x8013E89C, r.nop());
    // ---- neither: a return goes on, anything else waits ----
  BLOCK(0x8013E870, 4)
    r.lh(v0, task_rec::step, s0);
    r.li(v1, a02_lift_return);
    BEQ(v0, v1, 0x8013E89C, r.li(v0, a02_lift_wait_step));
  BLOCK(0x8013E880, 3)
    r.lw(a1, sound, s2);
    BLTZ(a1, 0x8013E89C, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8013E88C, 2)
    JAL(res_stop_sound, r.li(a0, sound_id));
  BLOCK(0x8013E894, 2)
    r.li(v0, -1);
    r.sw(v0, sound, s2);
    // ---- the step's case ----
  BLOCK(0x8013E89C, 5)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    r.sltiu(v1, v0, static_cast<int16_t>(a02_lift_step_count));
    BEQ(v1, zero, 0x8013E9DC, r.sll(v0, v0, 2));
  BLOCK(0x8013E8B0, 7)
    r.lui(v1, hi(gv_a02_lift_step_table));
    r.addiu(v1, v1, lo(gv_a02_lift_step_table));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR_TABLE(v0, r.nop(), 0x8013E8CC, 0x8013E8E4, 0x8013E954, 0x8013E978, 0x8013E9DC);
  BLOCK(0x8013E8CC, 6)                                // 1: rise
    r.li(v0, wait_length);
    r.sh(v0, task_rec::timer, s0);
    r.lhu(v0, lift_y, s1);
    r.lhu(v1, task_rec::param_0c, s0);
    J(0x8013E990, r.subu(v0, v0, v1));
  BLOCK(0x8013E8E4, 21)                               // 2: sink, the player carried along
    r.li(v0, wait_length);
    r.sh(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::param_0e, s0);
    r.lui(a0, hi(player_delta_y));
    r.lw(v0, lo(player_delta_y), a0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, lo(player_delta_y), a0);
    r.lhu(v0, lift_y, s1);
    r.lhu(v1, task_rec::param_0e, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, lift_y, s1);
    r.lh(v1, top_y, s1);
    r.lh(a0, task_rec::param_0a, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, a0);                               // the bottom stop
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013E9DC, r.nop());
  BLOCK(0x8013E938, 5)                                // past the bottom: clamp
    r.sh(v1, lift_y, s1);
    r.lw(v0, sound, s2);
    r.nop();
    BLTZ(v0, 0x8013E9DC, r.nop());
  BLOCK(0x8013E94C, 2)
    J(0x8013E9C0, r.nop());
  BLOCK(0x8013E954, 7)                                // 3: wait
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013E9DC, r.li(v0, a02_lift_return));
  BLOCK(0x8013E970, 2)
    J(0x8013E9DC, r.sh(v0, task_rec::step, s0));
  BLOCK(0x8013E978, 6)                                // 4: return at half the rising speed
    r.lh(v1, task_rec::param_0c, s0);
    r.lhu(v0, lift_y, s1);
    r.srl(a0, v1, 31);
    r.addu(v1, v1, a0);
    r.sra(v1, v1, 1);
    r.subu(v0, v0, v1);
  BLOCK(0x8013E990, 7)                                // the new y, then the top clamp
    r.sh(v0, lift_y, s1);
    r.lh(v1, top_y, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, 0x8013E9DC, r.nop());
  BLOCK(0x8013E9AC, 5)
    r.sh(v1, lift_y, s1);
    r.lw(v0, sound, s2);
    r.nop();
    BLTZ(v0, 0x8013E9DC, r.nop());
  BLOCK(0x8013E9C0, 5)                                // a stop: the lift sound ends
    r.lw(a1, sound, s2);
    r.nop();
    r.li(a0, sound_id);
    JAL(res_stop_sound, r.nop());
  BLOCK(0x8013E9D4, 2)
    r.li(v0, -1);
    r.sw(v0, sound, s2);
    // ---- tail: the model and the resident model update ----
  BLOCK(0x8013E9DC, 4)
    r.lh(v0, task_rec::step, s0);
    r.nop();
    BEQ(v0, zero, 0x8013EA28, r.nop());
  ENTRY_HEIGHT_TO_MODEL(0x8013E9EC, s0, s1);
  BLOCK(0x8013EA28, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
