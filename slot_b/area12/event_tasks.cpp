// area12's event trigger (area02's handler, slot_b/area02/event_trigger.h, at 0x80140590,
// with its play state 7 set whether or not an event item was requested) and its
// model-update task handler. The resident task loop calls each with
// a0 = its task_rec T; both return v0 = 0.
#include "psx_routine.h"
#include "slot_b/area02/event_trigger.h"
#include "slot_b/area12/task_steps.h"
#include "guest/area12/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
struct EventTrigger {
    static constexpr uint32_t code = a12_event_trigger;
    static constexpr bool state_without_item = true;
};
}  // namespace

PSX_ROUTINE_USING(80140590, area02::event_trigger<EventTrigger>, 80140644, 80140650, 80140680)

// ---------------------------------------------------------------------------------------
// Model update (0x80140714). E = main_rec.scene_entries + 56 T.entry. Only at step 1 (the
// handler never writes the step): res_play_sound_at(0x9C, E) when E +0x32 is 85 or 189,
// then res_task_set_model(T +0x0A, E, &T +0x0E), on every such call.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(80140714, 8014078C, 8014079C)
  BLOCK(0x80140714, 19)
    A12_TASK_FRAME_OPEN();
    A12_TASK_ENTRY(s1, s0, task_rec::step);            // E, and the step
    r.li(v0, 1);
    BNE(v1, v0, 0x8014079C, r.nop());
  BLOCK(0x80140760, 4)
    r.lh(v1, a12_entry_vector, s0);
    r.li(v0, a12_model_sound_at_a);
    BEQ(v1, v0, 0x8014077C, r.nop());
  BLOCK(0x80140770, 3)
    r.li(v0, a12_model_sound_at_b);
    BNE(v1, v0, 0x8014078C, r.nop());
  BLOCK(0x8014077C, 4)                                 // the sound at the entry
    r.li(a0, a12_model_sound);
    r.move(a1, s0);
    JAL(res_play_sound_at, r.nop());
  BLOCK(0x8014078C, 4)
    r.lh(a0, task_rec::arg_0a, s1);
    r.move(a1, s0);
    JAL(res_task_set_model, r.addiu(a2, s1, task_rec::arg_0e));
  BLOCK(0x8014079C, 6)
    A12_TASK_FRAME_CLOSE();
PSX_END
