// The vertical mover task (guest 0x80143E54; a0 = task_rec T, v0 = 0). It moves the y of its
// scene entry E (main_rec.scene_entries + 56 T.entry) and never writes T.step:
//   1  y -= T.arg_0c (16-bit); below E.home_pos y + T.arg_0a (the 32-bit sum, compared with
//      y as s16) it has arrived and y := that sum;
//   2  y += T.arg_0e; above E.home_pos y it has arrived and y := home y;
//   other  nothing.
// Arriving with a travel loop running (T.work_16 not negative): res_play_sound_at(193, E),
// the loop stopped with the id it was started with, res_stop_sound(193, handle), and
// T.work_16 := -1. Travelling with none: res_start_sound(0, 193) into T.work_16. Then, in
// steps 1 and 2: E's model (E.model not negative) gets y, and with T.link not negative
// res_task_set_model(T.link, E, &T.arg_10).
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
#include "psx_routine.h"
#include "guest/area03/task_events.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/entry_height_to_model.h"

using namespace psx;

namespace {
constexpr uint32_t page = 0x800F0000;
constexpr int16_t entries_at = static_cast<int16_t>(gv_main + main_rec::scene_entries - page);
constexpr int16_t pos_y = scene_entry_rec::pos + 2;
constexpr int16_t home_y = scene_entry_rec::leg_start + 2;   // the entry's rest height
constexpr int16_t sound = static_cast<int16_t>(mover_sound);
}  // namespace

// Arrived with a travel loop running (E in s0, T in s1, a0 = the sound id): sound at E, the
// loop stopped, T.work_16 := -1, on at NEXT. Blocks B, B + 8, B + 0x14.
#define ARRIVED_LOOP_ENDS(B, NEXT)                                \
  BLOCK((B), 2)                                                   \
    JAL(res_play_sound_at, r.move(a1, s0));                       \
  BLOCK((B) + 8, 3)                                               \
    r.lh(a1, task_rec::work_16, s1);                              \
    JAL(res_stop_sound, r.li(a0, sound));                         \
  BLOCK((B) + 0x14, 3)                                            \
    r.li(v0, -1);                                                 \
    J((NEXT), r.sh(v0, task_rec::work_16, s1))

PSX_ROUTINE(80143E54, 80143F10, 80143F1C, 80143F70, 80143F7C, 80143F9C, 80143FDC)
  BLOCK(0x80143E54, 16)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s0, 16, sp);
    r.sw(ra, 24, sp);
    r.lh(v1, task_rec::entry, s1);
    r.lui(v0, hi(page));
    r.lw(v0, entries_at, v0);
    r.sll(s0, v1, 3);
    r.subu(s0, s0, v1);
    r.sll(s0, s0, 3);
    r.addu(s0, s0, v0);                               // E
    r.lh(v1, task_rec::step, s1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80143EA4, r.li(v0, 2));
  BLOCK(0x80143E94, 2)
    BEQ(v1, v0, 0x80143F28, r.nop());
  BLOCK(0x80143E9C, 2)
    J(0x80143FDC, r.nop());
    // ---- 1: out towards the far height ----
  BLOCK(0x80143EA4, 13)
    r.lhu(v0, pos_y, s0);
    r.lhu(v1, task_rec::arg, s1);
    r.nop();
    r.subu(v0, v0, v1);
    r.sh(v0, pos_y, s0);
    r.lh(v1, home_y, s0);
    r.lh(a0, task_rec::arg_0a, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.addu(v1, v1, a0);                               // the far height
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x80143EF0, r.nop());
    // ---- travelling: the loop, unless one runs ----
  BLOCK(0x80143ED8, 4)
    r.lh(v0, task_rec::work_16, s1);
    r.nop();
    BGEZ(v0, 0x80143FA0, r.nop());
  BLOCK(0x80143EE8, 2)
    J(0x80143F88, r.nop());
    // ---- arrived out there ----
  BLOCK(0x80143EF0, 6)
    r.sh(v1, pos_y, s0);
    r.lh(v0, task_rec::work_16, s1);
    r.nop();
    r.nop();
    BLTZ(v0, 0x80143FA0, r.li(a0, sound));
  ARRIVED_LOOP_ENDS(0x80143F08, 0x80143FA0);
    // ---- 2: back home ----
  BLOCK(0x80143F28, 11)
    r.lhu(v0, pos_y, s0);
    r.lhu(v1, task_rec::arg_0e, s1);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, pos_y, s0);
    r.lh(v1, home_y, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80143ED8, r.nop());
  BLOCK(0x80143F54, 5)
    r.sh(v1, pos_y, s0);
    r.lh(v0, task_rec::work_16, s1);
    r.nop();
    BLTZ(v0, 0x80143FA0, r.li(a0, sound));
  ARRIVED_LOOP_ENDS(0x80143F68, 0x80143FA0);
  BLOCK(0x80143F88, 5)
    r.move(a0, zero);
    r.li(a1, sound);
    r.nop();
    JAL(res_start_sound, r.nop());
  BLOCK(0x80143F9C, 1)
    r.sh(v0, task_rec::work_16, s1);
    // ---- the model and the resident's record follow ----
  ENTRY_HEIGHT_TO_MODEL(0x80143FA0, s1, s0);
  BLOCK(0x80143FDC, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
