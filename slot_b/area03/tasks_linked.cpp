// The linked triggers of area03's scene tasks (a0 = task_rec T, v0 = 0 on every return). In
// step 0 each watches a task (main_rec.tasks + 24 * index; a negative index never fires) and
// fires on a call that finds it in step 1 exactly; other steps than 0 and 1 do nothing.
//
// The chime (0x80141B4C; index in arg_0a): firing sets E's model value_16 := -1 (E.model not
// negative), puts T's scene entry E into mode 2 and T into step 1; in step 1 every call on
// which E.path_count equals arg_0e plays sound 155 at E. Frame 24 bytes, ra at sp+16; T in
// a3, E in a1.
//
// The event trigger (0x8014205C; index in link): firing sets step 1, E to mode 2, event item
// 0 with main_rec.play_state 7 after it; step 1 waits for E.path_count >= 2 * arg (signed),
// then E holds (mode 1) and T is in step 2. Frame 24 bytes, s0 (main_rec + 0x8000) at sp+16,
// ra at sp+20; T in a1, E in a0.
//
// The collapse (0x801421E4; index in link): firing sets step 1, timer 0, plays sound 170 and
// starts event item 0 (play_state 7). Step 1 counts the timer up to C = arg: below C, with
// k = C - timer, E.base_vec y := E.path_count y (+0x34) * k / C and E's model is scaled by
// (4096, k * 4096 / C, 4096); at C the model's value_16 := 0, bit 15 of E.flags is set and T
// is in step 2. Frame 32 bytes, the scale vector at sp+16, s0 (main_rec + 0x8000) at sp+24,
// ra at sp+28; T in a2, E in a1.
#include "psx_routine.h"
#include "shared/scene_entry_mode.h"
#include "guest/area03/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t entries_word = gv_main + main_rec::scene_entries;
constexpr uint32_t tasks_word = gv_main + main_rec::tasks;
constexpr uint32_t main_hi = gv_main + 0x8000;     // 0x800F4350
constexpr int16_t entries_off = static_cast<int16_t>(main_rec::scene_entries - 0x8000);
constexpr int16_t tasks_off = static_cast<int16_t>(main_rec::tasks - 0x8000);
constexpr int16_t play_state_off = static_cast<int16_t>(main_rec::play_state - 0x8000);
constexpr int16_t chime_link = task_rec::arg_0a;
constexpr int16_t chime_at = task_rec::arg_0e;
constexpr int16_t progress = scene_entry_rec::path_count;
constexpr int16_t full_height = scene_entry_rec::path_count + 2;
constexpr int16_t height = scene_entry_rec::base_vec + 2;
constexpr int16_t one = 0x1000;
}  // namespace

// The opening the event trigger and the collapse share, blocks B to B + 0x60: the FRAME-byte
// frame with s0 := main_rec + 0x8000 (s0 at sp + FRAME - 8, ra at sp + FRAME - 4), T (a0) in
// T, its scene entry in E; step 1 goes on at STEP1, steps other than 0 and 1 at END; in step 0
// the task numbered T.link goes into L and, unless its step is 1 (or the index is negative),
// on at END. It runs on with v0 = 1 into the firing block at B + 0x84.
#define LINKED_TRIGGER_OPENING(B, FRAME, T, E, L, STEP1, END)       \
  BLOCK((B), 16)                                                    \
    r.addiu(sp, sp, -(FRAME));                                      \
    r.sw(s0, (FRAME) - 8, sp);                                      \
    r.lui(s0, hi(main_hi));                                         \
    r.addiu(s0, s0, lo(main_hi));                                   \
    r.sw(ra, (FRAME) - 4, sp);                                      \
    r.move(T, a0);                                                  \
    r.lh(v1, task_rec::entry, T);                                   \
    r.lw(v0, entries_off, s0);                                      \
    r.sll(E, v1, 3);                                                \
    r.subu(E, E, v1);                                               \
    r.sll(E, E, 3);                                                 \
    r.addu(E, E, v0);                                               \
    r.lh(v0, task_rec::step, T);                                    \
    r.nop();                                                        \
    BEQ(v0, zero, (B) + 0x50, r.li(v1, 1));                         \
  BLOCK((B) + 0x40, 2)                                              \
    BEQ(v0, v1, (STEP1), r.nop());                                  \
  BLOCK((B) + 0x48, 2)                                              \
    J((END), r.nop());                                              \
  BLOCK((B) + 0x50, 4)                                              \
    r.lh(v1, task_rec::link, T);                                    \
    r.nop();                                                        \
    BLTZ(v1, (END), r.nop());                                       \
  BLOCK((B) + 0x60, 9)                                              \
    r.lw(v0, tasks_off, s0);                                        \
    r.sll(L, v1, 1);                                                \
    r.addu(L, L, v1);                                               \
    r.sll(L, L, 3);                                                 \
    r.addu(L, L, v0);                                               \
    r.lh(v1, task_rec::step, L);                                    \
    r.li(v0, 1);                                                    \
    BNE(v1, v0, (END), r.nop())

PSX_ROUTINE(80141B4C, 80141C2C)
  BLOCK(0x80141B4C, 14)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a3, a0);
    r.lh(v1, task_rec::entry, a3);
    r.lui(v0, hi(entries_word));
    r.lw(v0, lo(entries_word), v0);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(a1, a1, v0);                            // E
    r.lh(v0, task_rec::step, a3);
    r.nop();
    BEQ(v0, zero, 0x80141B94, r.li(v1, 1));
  BLOCK(0x80141B84, 2)
    BEQ(v0, v1, 0x80141C10, r.nop());
  BLOCK(0x80141B8C, 2)
    J(0x80141C2C, r.nop());
  BLOCK(0x80141B94, 4)
    r.lh(v1, chime_link, a3);
    r.nop();
    BLTZ(v1, 0x80141C2C, r.nop());
  BLOCK(0x80141BA4, 10)
    r.lui(v0, hi(tasks_word));
    r.lw(v0, lo(tasks_word), v0);
    r.sll(a0, v1, 1);
    r.addu(a0, a0, v1);
    r.sll(a0, a0, 3);
    r.addu(a0, a0, v0);
    r.lh(v1, task_rec::step, a0);
    r.li(v0, 1);
    BNE(v1, v0, 0x80141C2C, r.nop());
  BLOCK(0x80141BCC, 4)
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x80141BF0, r.sll(v0, v0, 5));
  BLOCK(0x80141BDC, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.li(a0, -1);
    r.addu(v0, v0, v1);
    r.sh(a0, scene_model_rec::value_16, v0);
  BLOCK(0x80141BF0, 8)
    SCENE_ENTRY_MODE(a1, scene_mode_travel, r.nop());
    r.li(v0, 1);
    J(0x80141C2C, r.sh(v0, task_rec::step, a3));
  BLOCK(0x80141C10, 5)  // sound 155 whenever the progress matches
    r.lh(v0, progress, a1);
    r.lh(v1, chime_at, a3);
    r.nop();
    BNE(v0, v1, 0x80141C2C, r.nop());
  BLOCK(0x80141C24, 2)
    JAL(res_play_sound_at, r.li(a0, static_cast<int16_t>(a03_chime_sound)));
  BLOCK(0x80141C2C, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8014205C, 80142100)
  LINKED_TRIGGER_OPENING(0x8014205C, 24, a1, a0, a2, 0x8014210C, 0x80142140);
  BLOCK(0x801420E0, 8)
    r.sh(v0, task_rec::step, a1);
    SCENE_ENTRY_MODE(a0, scene_mode_travel, r.nop());
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x80142100, 3)
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    J(0x80142140, r.sw(v0, play_state_off, s0));
  BLOCK(0x8014210C, 6)  // until the progress reaches twice arg
    r.lh(v0, task_rec::arg, a1);
    r.lh(v1, progress, a0);
    r.sll(v0, v0, 1);
    r.slt(v1, v1, v0);
    BNE(v1, zero, 0x80142140, r.nop());
  BLOCK(0x80142124, 7)
    SCENE_ENTRY_MODE(a0, scene_mode_hold, r.nop());
    r.li(v1, 2);
    r.sh(v1, task_rec::step, a1);
  BLOCK(0x80142140, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(801421E4, 8014227C, 80142284, 801423B4)
  LINKED_TRIGGER_OPENING(0x801421E4, 32, a2, a1, a0, 0x80142290, 0x801423B4);
  BLOCK(0x80142268, 5)
    r.sh(v0, task_rec::step, a2);
    r.sh(zero, task_rec::timer, a2);
    r.nop();
    JAL(res_play_sound, r.li(a0, static_cast<int16_t>(a03_collapse_sound)));
  BLOCK(0x8014227C, 2)
    JAL(res_select_event_item, r.move(a0, zero));
  BLOCK(0x80142284, 3)
    r.li(v0, static_cast<int16_t>(event_start_play_state));
    J(0x801423B4, r.sw(v0, play_state_off, s0));
  BLOCK(0x80142290, 9)
    r.lhu(v0, task_rec::timer, a2);
    r.lh(v1, task_rec::arg, a2);                   // C
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, a2);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x801422F0, r.nop());
  // timer at C: the collapse ends
  BLOCK(0x801422B4, 4)
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x801422D8, r.sll(v0, v0, 5));
  BLOCK(0x801422C4, 5)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(zero, scene_model_rec::value_16, v0);
  BLOCK(0x801422D8, 6)
    SCENE_ENTRY_MARK(a1, v0, r.li(v1, 2));
    J(0x801423B4, r.sh(v1, task_rec::step, a2));
  BLOCK(0x801422F0, 7)  // k = C - timer calls left
    r.lh(v0, task_rec::timer, a2);
    r.lh(v1, task_rec::arg, a2);
    r.nop();
    r.subu(a0, v1, v0);
    r.sll(v0, a0, 12);
    DIV_CHECKED(0x80142304, v0, v1);
  BLOCK(0x80142328, 14)
    r.mflo(v0);
    r.nop();
    r.li(t0, one);
    r.sh(t0, 16, sp);
    r.sh(v0, 18, sp);
    r.sh(t0, 20, sp);
    r.lh(v0, full_height, a1);
    r.nop();
    r.mult(v0, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    DIV_CHECKED(0x80142358, v0, v1);
  BLOCK(0x8014237C, 7)
    r.mflo(v0);
    r.nop();
    r.sh(v0, height, a1);
    r.lh(v0, scene_entry_rec::model, a1);
    r.nop();
    BLTZ(v0, 0x801423B4, r.sll(v0, v0, 5));
  BLOCK(0x80142398, 7)
    r.lui(v1, hi(gv_scene_models));
    r.lw(v1, lo(gv_scene_models), v1);
    r.nop();
    r.addu(v0, v0, v1);
    r.lw(a1, scene_model_rec::matrix, v0);
    JAL(res_scale_instance_matrix, r.addiu(a0, sp, 16));
  BLOCK(0x801423B4, 5)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
