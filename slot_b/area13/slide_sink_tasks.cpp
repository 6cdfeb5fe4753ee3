// Four more of area13's scene-task routines (a0 = task_rec T, v0 = 0 on every path but the
// box test's); E is the task's scene entry (main_rec.scene_entries + 56 x T.entry).
//   0x80140BF4  the slide: at step 1 the offset T.timer grows by span / T+0x0C (span = 2 x
//               E's z half extent; the guest's division, a zero divisor giving -1 or +1);
//               past the span it stays at the span, step 2 and res_play_sound(0x80); E's
//               base z and its model's z := rest z (E+0x28) + offset. Other steps: nothing.
//   0x80140D4C  the sinking platform: step 0 waits for the player on E or an object in its
//               box (0x80141034): step 1, timer 0. Step 1 counts T.timer past T.link: step 2,
//               speed and sunk (T+0x14) 0; with the staying flag T+0x10 an effect burst
//               (res_spawn_effect(0x100, E), res_start_entry_effect(E), res_emit_effect(E,
//               0x800B1D24, 1, 0, 0)) and res_play_sound(0x72). Step 2 adds the acceleration
//               T+0x0A to the speed and the speed to sunk; past the depth T+0x0C: step 3 -
//               vanishing (flag 0): E marked, shown at rest (E+0x26), model word +0x16 := 0;
//               staying: shown at rest + depth; else shown at rest + sunk. Step 3 waits for
//               the player beyond T+0x0E of E's base point (res_sqrt of the squared s32
//               distances): step 0 - vanishing: mark cleared, model word -1; staying: shown
//               at rest. "Shown at h" is E's base y and its model's y := h.
//   0x80141034  the box test (leaf; changes v0, v1, a1, a2, a3, t0): v0 := 1 for the first
//               of the eight gv_object_slots of kind 4 with |z - E.z| < E's z half extent,
//               |x - E.x| < E's x half extent and E.y - E's height - 16 <= y < E.y; else 0.
//   0x801410F4  the match sound: res_play_sound_at(0xAE, E) on every call that finds E+0x32
//               equal to T.link.
// Frames 32 bytes, s0 (T) and s1 (E) at sp+16, ra at sp+24 (the match sound 24 bytes, ra at
// sp+20); the sinking platform's emit takes its fifth argument at sp+16.
#include "slot_b/area13/task_steps.h"

using namespace psx;
using namespace area13_tasks;

namespace {
constexpr int16_t sliding = 1, slid = 2;
constexpr int16_t delaying = 1, sinking = 2, releasing = 3;
constexpr int16_t rest_y = scene_entry_rec::cur_pos + 2, rest_z = scene_entry_rec::cur_pos + 4;
constexpr int16_t sunk = task_rec::work + 2;
constexpr int16_t box_object_kind = 4, box_margin = 16;
}  // namespace

PSX_ROUTINE(80140BF4, 80140CB4)
  BLOCK(0x80140BF4, 17)
    TASK_FRAME_WITH_ENTRY();
    r.lh(v1, task_rec::step, s0);
    r.li(v0, sliding);
    BNE(v1, v0, 0x80140CEC, r.nop());
  BLOCK(0x80140C38, 5)                                // span 2 x the half span; the speed span / duration
    r.lh(v0, scene_entry_rec::base_vec + 4, s1);
    r.lh(v1, task_rec::arg, s0);
    r.sll(v0, v0, 1);
    DIV_CHECKED(0x80140C44, v0, v1);
  BLOCK(0x80140C68, 10)
    r.mflo(v1);
    r.lhu(a0, task_rec::timer, s0);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(a0, task_rec::timer, s0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.slt(a0, v0, a0);
    BEQ(a0, zero, 0x80140CB4, r.nop());
  BLOCK(0x80140C90, 9)                                // past the span: at the span, step 2, the sound
    r.sh(v0, task_rec::timer, s0);
    r.li(v0, slid);
    r.sh(v0, task_rec::step, s0);
    _Pragma("GCC unroll 128") for (int i = 0; i < 4; ++i) r.nop();   // filler
    JAL(res_play_sound, r.li(a0, slide_end_sound));
  BLOCK(0x80140CB4, 9)                                // z := rest z + offset, to the entry and its model
    r.lhu(v0, rest_z, s1);
    r.lhu(v1, task_rec::timer, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sh(v0, scene_entry_rec::pos + 4, s1);
    r.lh(v1, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v1, 0x80140CEC, r.sll(v1, v1, 5));
  BLOCK(0x80140CD8, 5)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v1, v1, a0);
    r.sh(v0, scene_model_rec::pos + 4, v1);
  BLOCK(0x80140CEC, 6)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80140D4C, 80140DD4, 80140E44, 80140E4C, 80140E68, 80140E70, 80140F9C)
  BLOCK(0x80140D4C, 17)
    // the saves lie above the stack word sp+16, which the burst's res_emit_effect takes as its
    // fifth argument: saved there, the caller's s0 came back as that 0
    TASK_FRAME_WITH_ENTRY_ABOVE_ARGS();
    r.lh(v1, task_rec::step, s0);
    r.li(v0, delaying);
    BEQ(v1, v0, 0x80140E00, r.slti(v0, v1, 2));
  BLOCK(0x80140D90, 2)
    BNE(v0, zero, 0x80140DB0, r.li(v0, sinking));
  BLOCK(0x80140D98, 2)
    BEQ(v1, v0, 0x80140E78, r.li(v0, releasing));
  BLOCK(0x80140DA0, 2)
    BEQ(v1, v0, 0x80140F44, r.nop());
  BLOCK(0x80140DA8, 2)
    J(0x80141010, r.nop());
  BLOCK(0x80140DB0, 7)
    _Pragma("GCC unroll 128") for (int i = 0; i < 5; ++i) r.nop();   // filler
    BNE(v1, zero, 0x80141010, r.nop());
  BLOCK(0x80140DCC, 2)                                // step 0: the player on the entry, or an object in its box, starts the delay
    JAL(sink_box_test, r.move(a0, s1));
  BLOCK(0x80140DD4, 6)
    r.lui(v1, hi(player_touch));
    r.lh(v1, lo(player_touch), v1);
    r.lh(a0, task_rec::entry, s0);
    r.nop();
    BEQ(v1, a0, 0x80140DF4, r.li(v1, delaying));
  BLOCK(0x80140DEC, 2)
    BEQ(v0, zero, 0x80141010, r.nop());
  BLOCK(0x80140DF4, 3)
    r.sh(v1, task_rec::step, s0);
    J(0x80141010, r.sh(zero, task_rec::timer, s0));
  BLOCK(0x80140E00, 9)                                // step 1: timer + 1; past the delay length: the sinking, a burst in the staying variant
    r.lhu(v0, task_rec::timer, s0);
    r.lh(v1, task_rec::link, s0);
    r.addiu(v0, v0, 1);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80141010, r.li(v0, sinking));
  BLOCK(0x80140E24, 6)
    r.sh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::arg_10, s0);
    r.sh(zero, task_rec::timer, s0);
    r.sh(zero, sunk, s0);
    BEQ(v1, zero, 0x80141010, r.li(a0, sink_effect));
  BLOCK(0x80140E3C, 2)
    JAL(res_spawn_effect, r.move(a1, s1));
  BLOCK(0x80140E44, 2)
    JAL(res_start_entry_effect, r.move(a0, s1));
  BLOCK(0x80140E4C, 7)
    r.move(a0, s1);
    r.la(a1, sink_effect_def);
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x80140E68, 2)
    JAL(res_play_sound, r.li(a0, sink_sound));
  BLOCK(0x80140E70, 2)
    J(0x80141010, r.nop());
  BLOCK(0x80140E78, 13)                               // step 2: speed + acceleration, sunk + speed; past the depth: the bottom
    r.lhu(v0, task_rec::timer, s0);
    r.lhu(v1, task_rec::arg_0a, s0);
    r.lhu(a0, sunk, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, task_rec::timer, s0);
    r.addu(a0, a0, v0);
    r.sh(a0, sunk, s0);
    r.lh(v1, task_rec::arg, s0);
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    r.slt(v1, v1, a0);
    BNE(v1, zero, 0x80140EE4, r.nop());
  BLOCK(0x80140EAC, 3)
    r.lhu(v0, rest_y, s1);
    r.nop();
    r.addu(v0, v0, a0);
  BLOCK(0x80140EB8, 5)                                // v0: the height shown, to the entry and its model
    r.sh(v0, scene_entry_rec::pos + 2, s1);
    r.lh(v1, scene_entry_rec::model, s1);
    r.nop();
    BLTZ(v1, 0x80141010, r.sll(v1, v1, 5));
  BLOCK(0x80140ECC, 6)
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v1, v1, a0);
    J(0x80141010, r.sh(v0, scene_model_rec::pos + 2, v1));
  BLOCK(0x80140EE4, 7)
    r.li(v0, releasing);
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    r.lh(v0, task_rec::arg_10, s0);
    r.nop();
    BNE(v0, zero, 0x80140F24, r.nop());
  BLOCK(0x80140F00, 7)                                // the vanishing variant: marked, back at rest at once, model word 0
    SCENE_ENTRY_MARK(s1, v0, r.lh(v1, scene_entry_rec::model, s1));
    r.lhu(v0, rest_y, s1);
    BGEZ(v1, 0x80140FF0, r.sh(v0, scene_entry_rec::pos + 2, s1));
  BLOCK(0x80140F1C, 2)
    J(0x80141010, r.nop());
  BLOCK(0x80140F24, 5)                                // the staying variant: at rest + depth
    r.lhu(v0, rest_y, s1);
    r.lhu(v1, task_rec::arg, s0);
    r.nop();
    J(0x80140EB8, r.addu(v0, v0, v1));
  BLOCK(0x80140F38, 3)
    r.lhu(v0, rest_y, s1);
    J(0x80140EB8, r.nop());
  BLOCK(0x80140F44, 22)                               // step 3: the player's distance from the entry
    r.lui(v0, hi(player_pos));
    r.lw(v1, lo(player_pos), v0);
    r.lh(a0, scene_entry_rec::pos, s1);
    r.lw(a1, lo(player_pos) + 4, v0);
    r.subu(v1, v1, a0);
    r.mult(v1, v1);
    r.lh(a2, scene_entry_rec::pos + 2, s1);
    r.lw(a3, lo(player_pos) + 8, v0);
    r.lh(t0, scene_entry_rec::pos + 4, s1);
    r.subu(a1, a1, a2);
    r.mflo(a0);
    r.subu(a3, a3, t0);
    r.nop();
    r.mult(a1, a1);
    r.mflo(a1);
    r.addu(a0, a0, a1);
    r.nop();
    r.mult(a3, a3);
    r.mflo(a3);
    r.nop();                                           // filler
    JAL(res_sqrt, r.addu(a0, a0, a3));
  BLOCK(0x80140F9C, 5)                                // beyond the release distance: back to waiting
    r.lh(v1, task_rec::arg_0e, s0);
    r.lh(a0, task_rec::arg_10, s0);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x80141010, r.nop());
  BLOCK(0x80140FB0, 4)
    r.sh(zero, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    BNE(a0, zero, 0x80140F38, r.nop());
  BLOCK(0x80140FC0, 5)                                // the vanishing variant: mark cleared, model word -1
    r.lhu(v0, scene_entry_rec::flags, s1);
    r.lh(v1, scene_entry_rec::model, s1);
    r.andi(v0, v0, 0x7FFF);
    BLTZ(v1, 0x80141010, r.sh(v0, scene_entry_rec::flags, s1));
  BLOCK(0x80140FD4, 7)
    r.sll(v1, v1, 5);
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.li(v0, -1);
    r.addu(v1, v1, a0);
    J(0x80141010, r.sh(v0, scene_model_rec::value_16, v1));
  BLOCK(0x80140FF0, 8)
    r.sll(v1, v1, 5);
    r.lui(a0, hi(gv_scene_models));
    r.lw(a0, lo(gv_scene_models), a0);
    r.nop();
    r.addu(v1, v1, a0);
    r.sh(v0, scene_model_rec::pos + 2, v1);
    J(0x80141010, r.sh(zero, scene_model_rec::value_16, v1));
  BLOCK(0x80141010, 6)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// Three blocks from AT: the object's (v1) word at object_slot_rec::pos + SLOT less the
// entry's (a0) halfword at scene_entry_rec::pos + ENTRY, made positive, below the entry's
// half extent at scene_entry_rec::base_vec + ENTRY, else on at OUT.
#define BOX_AXIS_INSIDE(AT, SLOT, ENTRY, OUT)                     \
  BLOCK((AT), 6)                                                  \
    r.lw(v0, object_slot_rec::pos + (SLOT), v1);                  \
    r.lh(a2, scene_entry_rec::pos + (ENTRY), a0);                 \
    r.lh(a3, scene_entry_rec::base_vec + (ENTRY), a0);            \
    r.subu(v0, v0, a2);                                           \
    BGEZ(v0, (AT) + 0x1C, r.nop());                               \
  BLOCK((AT) + 0x18, 1)                                           \
    r.negu(v0, v0);                                               \
  BLOCK((AT) + 0x1C, 3)                                           \
    r.slt(v0, v0, a3);                                            \
    BEQ(v0, zero, (OUT), r.nop())

PSX_ROUTINE(80141034)
  BLOCK(0x80141034, 3)
    r.move(a1, zero);
    r.lui(v1, hi(gv_object_slots));
    r.addiu(v1, v1, lo(gv_object_slots));
  BLOCK(0x80141040, 4)                                // objects of kind 4 only
    r.lbu(v0, object_slot_rec::kind, v1);
    r.li(a2, box_object_kind);
    BNE(v0, a2, 0x801410CC, r.nop());
  BOX_AXIS_INSIDE(0x80141050, 8, 4, 0x801410CC);      // |dz| below the z half extent
  BOX_AXIS_INSIDE(0x80141078, 0, 0, 0x801410CC);      // |dx| below the x half extent
  BLOCK(0x801410A0, 8)                                // y from the height less 16 up to the entry's y
    r.lh(a2, scene_entry_rec::pos + 2, a0);
    r.lh(a3, scene_entry_rec::base_vec + 2, a0);
    r.lw(v0, object_slot_rec::pos + 4, v1);
    r.subu(t0, a2, a3);
    r.addiu(t0, t0, -box_margin);
    r.slt(t0, v0, t0);
    BNE(t0, zero, 0x801410CC, r.nop());
  BLOCK(0x801410C0, 3)
    r.slt(v0, v0, a2);
    BNE(v0, zero, 0x801410E4, r.nop());
  BLOCK(0x801410CC, 4)
    r.addiu(a1, a1, 1);
    r.slti(v0, a1, object_slot_count);
    BNE(v0, zero, 0x80141040, r.addiu(v1, v1, object_slot_rec::size));
  BLOCK(0x801410DC, 2)
    JR(ra, r.move(v0, zero));
  BLOCK(0x801410E4, 2)
    JR(ra, r.li(v0, 1));
PSX_END

PSX_ROUTINE(801410F4, 80141140)
  BLOCK(0x801410F4, 17)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(a1, s0, task_rec::entry, v1, a1);
    r.lh(v0, scene_entry_rec::path_count, a1);
    r.lh(v1, task_rec::link, s0);
    r.nop();
    BNE(v0, v1, 0x80141140, r.nop());
  BLOCK(0x80141138, 2)
    JAL(res_play_sound_at, r.li(a0, match_sound));
  BLOCK(0x80141140, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

