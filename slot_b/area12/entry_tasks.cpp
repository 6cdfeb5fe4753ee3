// area12's entry-moving task handlers and the two routines they share. The resident task
// loop calls each handler with a0 = its task_rec T; E is T's scene entry
// (main_rec.scene_entries + 56 T.entry, the index used as stored). Both handlers return
// v0 = 0.
#include "psx_routine.h"
#include "slot_b/area12/task_steps.h"
#include "guest/area12/tasks.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t script = task_rec::arg;                 // +0x0C: the scripted event
constexpr int16_t first_setting = task_rec::arg_0e;       // +0x0E: setting of the first position
constexpr int16_t second_setting = task_rec::arg_10;      // +0x10: setting of the second position
constexpr int16_t position = task_rec::arg_0a;            // +0x0A: 0 = first position
constexpr int16_t instance = scene_entry_rec::model;      // +0x0E of E
}  // namespace

// ---------------------------------------------------------------------------------------
// Set the position (0x801402A0), the whole action on every call. With T +0x0A non-zero:
// res_start_script(T +0x0C, T), then step 1 and the setting T +0x10; else the setting
// T +0x0E and step 0, no script. Then func_80140404(E's instance, setting, T +0x0E,
// T +0x10) and func_80140454(T, E, 128), which moves E by +128 at step 1 and by -128 at
// step 0.
//
// Frame 32 bytes: s0 (T) at sp+16, s1 (the setting; 1 across the script call) at sp+20,
// s2 (E) at sp+24, ra at sp+28.
PSX_ROUTINE(801402A0, 80140308, 80140324, 80140334)
  BLOCK(0x801402A0, 19)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    A12_TASK_ENTRY(s0, s2, position);                  // E, and the position parameter
    BNE(v1, zero, 0x801402F8, r.nop());
  BLOCK(0x801402EC, 3)                                 // the first position
    r.lh(s1, first_setting, s0);
    J(0x80140310, r.sh(zero, task_rec::step, s0));
  BLOCK(0x801402F8, 4)                                 // the second position, with the script
    r.lh(a0, script, s0);
    r.li(s1, 1);
    JAL(res_start_script, r.move(a1, s0));
  BLOCK(0x80140308, 2)
    r.sh(s1, task_rec::step, s0);
    r.lh(s1, second_setting, s0);
  BLOCK(0x80140310, 5)
    r.lh(a0, instance, s2);
    r.lh(a2, first_setting, s0);
    r.lh(a3, second_setting, s0);
    JAL(a12_instance_change, r.move(a1, s1));
  BLOCK(0x80140324, 4)
    r.move(a0, s0);
    r.move(a1, s2);
    JAL(a12_axis_move, r.li(a2, a12_setter_amount));
  BLOCK(0x80140334, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---------------------------------------------------------------------------------------
// One-shot move (0x80140350). Only at step 0 and once E +0x1E is not negative:
// res_start_script(T +0x0C, T), step 1, func_80140454(T, E, 256) (so +256),
// res_play_sound_at(0x75, E) at the moved position, func_80140404(E's instance, T +0x10,
// T +0x0E, T +0x10). Any other step, or E +0x1E negative: nothing.
//
// Frame 32 bytes: s0 (E) at sp+16, s1 (T) at sp+20, ra at sp+24.
PSX_ROUTINE(80140350, 801403B4, 801403CC, 801403D8, 801403EC)
  BLOCK(0x80140350, 18)
    A12_TASK_FRAME_OPEN();
    A12_TASK_ENTRY(s1, s0, task_rec::step);            // E, and the step
    BNE(v1, zero, 0x801403EC, r.nop());
  BLOCK(0x80140398, 4)                                 // step 0: wait for the entry's release
    r.lh(v0, a12_entry_gate, s0);
    r.nop();
    BLTZ(v0, 0x801403EC, r.nop());
  BLOCK(0x801403A8, 3)
    r.lh(a0, script, s1);
    JAL(res_start_script, r.move(a1, s1));
  BLOCK(0x801403B4, 6)
    r.li(v0, 1);
    r.sh(v0, task_rec::step, s1);
    r.move(a0, s1);
    r.move(a1, s0);
    JAL(a12_axis_move, r.li(a2, a12_one_shot_amount));
  BLOCK(0x801403CC, 3)
    r.li(a0, a12_one_shot_sound);
    JAL(res_play_sound_at, r.move(a1, s0));
  BLOCK(0x801403D8, 5)
    r.lh(a0, instance, s0);
    r.lh(a1, second_setting, s1);
    r.lh(a2, first_setting, s1);
    JAL(a12_instance_change, r.lh(a3, second_setting, s1));
  BLOCK(0x801403EC, 6)
    A12_TASK_FRAME_CLOSE();
PSX_END

// ---------------------------------------------------------------------------------------
// Guarded instance change (0x80140404): a0 = instance index, a1 = setting, a2 and a3 = two
// guards, each taken as the s16 of its low half. A negative a2, a3 or index (tested in this
// order): nothing. Else res_set_instance_state(gv_scene_models word + 32 index, setting).
// v0 = 0.
//
// Frame 24 bytes: ra at sp+16.
PSX_ROUTINE(80140404, 80140444)
  BLOCK(0x80140404, 8)
    r.addiu(sp, sp, -24);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, a2, 16);                                 // the low half's sign in bit 31
    BLTZ(a2, 0x80140444, r.sw(ra, 16, sp));
  BLOCK(0x80140424, 3)
    r.sll(a3, a3, 16);
    BLTZ(a3, 0x80140444, r.lui(v0, hi(gv_scene_models)));
  BLOCK(0x80140430, 2)
    BLTZ(a0, 0x80140444, r.lw(v0, lo(gv_scene_models), v0));
  BLOCK(0x80140438, 3)
    r.sll(a0, a0, 5);
    JAL(res_set_instance_state, r.addu(a0, a0, v0));
  BLOCK(0x80140444, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---------------------------------------------------------------------------------------
// Move along the task's axis (0x80140454, leaf): a0 = T, a1 = E, a2 = amount. The
// component of E's base position that T.link names (41 x, 51 y, 40 z; any other code:
// nothing) becomes component - amount at step 0, else component + amount, read as a u16
// and stored as its low 16 bits. v0 = 0.
PSX_ROUTINE(80140454)
  BLOCK(0x80140454, 4)
    r.lh(v1, task_rec::link, a0);
    r.li(v0, a12_axis_x);
    BEQ(v1, v0, 0x80140488, r.move(a3, a1));
  BLOCK(0x80140464, 3)
    r.li(v0, a12_axis_y);
    BEQ(v1, v0, 0x80140480, r.li(v0, a12_axis_z));
  BLOCK(0x80140470, 2)
    BNE(v1, v0, 0x801404A4, r.move(v0, zero));
  BLOCK(0x80140478, 2)                                 // z
    J(0x80140488, r.addiu(a3, a1, 4));
  BLOCK(0x80140480, 2)                                 // y
    J(0x80140488, r.addiu(a3, a1, 2));
  BLOCK(0x80140488, 4)                                 // the component at a3
    r.lh(v0, task_rec::step, a0);
    r.lhu(v1, 0, a3);
    BNE(v0, zero, 0x8014049C, r.addu(v0, v1, a2));
  BLOCK(0x80140498, 1)
    r.subu(v0, v1, a2);
  BLOCK(0x8014049C, 2)
    r.sh(v0, 0, a3);
    r.move(v0, zero);
  BLOCK(0x801404A4, 2)
    JR(ra, r.nop());
PSX_END
