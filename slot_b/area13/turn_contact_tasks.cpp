// Two scene-task handlers of area13 (a0 = task_rec T, v0 = 0 on every path); E is the task's
// scene entry (main_rec.scene_entries + 56 x T.entry).
//
//   0x8013F6FC  the quarter-turn. Step 0 waits until E+0x34 or E+0x36 is non-zero, then
//               marks E (flags bit 15), moves its base z back by half its z extent and
//               starts the turn: step 1, angle (T.timer) 0, turn code (T.link) 7. Step 1
//               raises the angle by 0x80; at 0x400 it ends the turn (step 2) and turns E's
//               box by the code in T.link - 2 and 3 swap the x and y extents (x = half
//               the old y, y = twice the old x, base y up by the old x, base x down (2) or
//               up (3) by half the old y), 6 and 7 the z and y extents the same way on base
//               z (7 down, 6 up), any other code none - and E's rate word becomes 0x20.
//               Steps 1 and 2 hand res_task_update_entry(code, E.model, angle) the values
//               after their changes on every call; step 2 stays for good. Other steps:
//               nothing. Halves are s16 halved toward zero; every sum is stored in 16 bits.
//   0x8013FA8C  the contact task: T+0x0A names a second entry S (negative: the task is
//               off). At step 0, once S's base point lies in E's box (|dx| < E's x extent,
//               |dz| < its z extent, |dy| < its y extent + 0x80, signed), step 1, a camera
//               shake (0), a pad vibration (0, 1, 3), then E and S each in turn: flags bit 15
//               set, its scene model's word +0x16 := 0 (when its model index is not
//               negative), res_model_at_point(entry, model index, 1).
// Frames: the quarter-turn 24 bytes, s0 (T) at sp+16, ra at sp+20, E in a1; the contact
// task 32 bytes, s0 (T), s1 (E), s2 (S) at sp+16, ra at sp+28.
#include "slot_b/area13/task_steps.h"

using namespace psx;
using namespace area13_tasks;

namespace {
constexpr int16_t turning = 1, turned = 2;
constexpr int16_t quarter = 0x400;   // a quarter turn, 4096 per turn
}  // namespace

// 13 instructions: E's (in a1) box turned on the extent at SIDE (x 0x06 or z 0x0A) and the
// base coordinate at MOVED (x 0x00 or z 0x04): SIDE := half the old y extent, base y := old
// base y + old SIDE, MOVED := old MOVED OP half the old y extent; a2 is left holding twice
// the old SIDE, the new y extent, for the caller to store.
#define TURN_BOX(SIDE, MOVED, OP)                         \
    r.lh(v0, scene_entry_rec::base_vec + 2, a1);          \
    r.lhu(a0, scene_entry_rec::base_pos + 2, a1);         \
    r.srl(v1, v0, 31);                                    \
    r.addu(v1, v0, v1);                                   \
    r.sra(v1, v1, 1);                                     \
    r.lhu(a2, (SIDE), a1);                                \
    r.sh(v1, (SIDE), a1);                                 \
    r.addu(a0, a0, a2);                                   \
    r.sh(a0, scene_entry_rec::base_pos + 2, a1);          \
    r.lhu(a0, (MOVED), a1);                               \
    r.sll(a2, a2, 1);                                     \
    r.OP(a0, a0, v1);                                     \
    r.sh(a0, (MOVED), a1)

PSX_ROUTINE(8013F6FC, 8013F9B0)
  BLOCK(0x8013F6FC, 16)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    TASK_SCENE_ENTRY(a1, s0, task_rec::entry, v1, a1);
    r.lh(v1, task_rec::step, s0);
    r.li(v0, turning);
    BEQ(v1, v0, 0x8013F904, r.slti(v0, v1, 2));
  BLOCK(0x8013F73C, 2)
    BEQ(v0, zero, 0x8013F83C, r.nop());
  BLOCK(0x8013F744, 2)
    BNE(v1, zero, 0x8013F9B0, r.nop());
  BLOCK(0x8013F74C, 4)                                // step 0: either trigger word starts the turn
    r.lh(v0, entry_trigger_a, a1);
    r.nop();
    BNE(v0, zero, 0x8013F76C, r.nop());
  BLOCK(0x8013F75C, 4)
    r.lh(v0, entry_trigger_b, a1);
    r.nop();
    BEQ(v0, zero, 0x8013F9B0, r.nop());
  BLOCK(0x8013F76C, 52)                               // marked, base z back by half the z extent, turn code 7
    r.li(v0, turning);
    r.sh(v0, task_rec::step, s0);
    r.sh(zero, task_rec::timer, s0);
    SCENE_ENTRY_MARK(a1, v0, r.nop());
    r.lh(v0, scene_entry_rec::base_vec + 4, a1);
    r.lhu(v1, scene_entry_rec::base_pos + 4, a1);
    r.srl(a0, v0, 31);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 1);
    r.subu(v1, v1, v0);
    r.sh(v1, scene_entry_rec::base_pos + 4, a1);
    _Pragma("GCC unroll 128") for (int i = 0; i < 35; ++i) r.nop();   // filler
    r.li(v0, 7);
    J(0x8013F9B0, r.sh(v0, task_rec::link, s0));
  BLOCK(0x8013F83C, 3)
    r.li(v0, turned);
    BEQ(v1, v0, 0x8013F99C, r.nop());
  BLOCK(0x8013F848, 2)
    J(0x8013F9B0, r.nop());
  BLOCK(0x8013F850, 15)
    TURN_BOX(0x06, 0x00, subu);
    J(0x8013F994, r.sh(a2, scene_entry_rec::base_vec + 2, a1));
  BLOCK(0x8013F88C, 15)
    TURN_BOX(0x06, 0x00, addu);
    J(0x8013F994, r.sh(a2, scene_entry_rec::base_vec + 2, a1));
  BLOCK(0x8013F8C8, 15)
    TURN_BOX(0x0A, 0x04, addu);
    J(0x8013F994, r.sh(a2, scene_entry_rec::base_vec + 2, a1));
  BLOCK(0x8013F904, 9)                                // step 1: the angle up by 0x80
    r.lhu(v0, task_rec::timer, s0);
    r.nop();
    r.addiu(v0, v0, 0x80);
    r.sh(v0, task_rec::timer, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, quarter);
    BNE(v0, zero, 0x8013F99C, r.li(v0, quarter));
  BLOCK(0x8013F928, 7)                                // the turn is done: the box turned by the code
    r.sh(v0, task_rec::timer, s0);
    r.li(v0, turned);
    r.sh(v0, task_rec::step, s0);
    r.lh(v1, task_rec::link, s0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x8013F850, r.li(v0, 3));
  BLOCK(0x8013F944, 2)
    BEQ(v1, v0, 0x8013F88C, r.li(v0, 6));
  BLOCK(0x8013F94C, 2)
    BEQ(v1, v0, 0x8013F8C8, r.li(v0, 7));
  BLOCK(0x8013F954, 2)
    BNE(v1, v0, 0x8013F994, r.nop());
  BLOCK(0x8013F95C, 14)
    TURN_BOX(0x0A, 0x04, subu);
    r.sh(a2, scene_entry_rec::base_vec + 2, a1);
  BLOCK(0x8013F994, 2)
    r.li(v0, 0x20);
    r.sh(v0, entry_rate, a1);
  BLOCK(0x8013F99C, 5)                                // every call of steps 1 and 2
    r.lh(a0, task_rec::link, s0);
    r.lh(a1, scene_entry_rec::model, a1);
    r.lh(a2, task_rec::timer, s0);
    JAL(res_task_update_entry, r.nop());
  BLOCK(0x8013F9B0, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END


// 7 instructions: v0 := |S.AXIS - E.AXIS| (s16 values, the difference in 32 bits; S in s2,
// E in s1), a0 := E.EXTENT.
#define CONTACT_AXIS_DISTANCE(AXIS, EXTENT)               \
    r.lh(v0, (AXIS), s2);                                 \
    r.lh(v1, (AXIS), s1);                                 \
    r.lh(a0, (EXTENT), s1);                               \
    r.subu(v0, v0, v1);                                   \
    r.sra(v1, v0, 31);                                    \
    r.xor_(v0, v0, v1);                                   \
    r.subu(v0, v0, v1)

// 8 instructions: v0 := 1 when |S.AXIS - E.AXIS| < E.EXTENT.
#define CONTACT_AXIS(AXIS, EXTENT)                        \
    CONTACT_AXIS_DISTANCE(AXIS, EXTENT);                  \
    r.slt(v0, v0, a0)

// 9 instructions: the same with the extent widened by WIDEN.
#define CONTACT_AXIS_WIDE(AXIS, EXTENT, WIDEN)            \
    CONTACT_AXIS_DISTANCE(AXIS, EXTENT);                  \
    r.addiu(a0, a0, (WIDEN));                             \
    r.slt(v0, v0, a0)

// 6 instructions: the entry in ENT marked, a1 := its model index, v0 := 32 x that index; a
// negative index goes on at CALL.
#define CONTACT_HAND_OVER(ENT, CALL)                                      \
    SCENE_ENTRY_MARK(ENT, v0, r.lh(a1, scene_entry_rec::model, ENT));     \
    BLTZ(a1, (CALL), r.sll(v0, a1, 5))

// 5 instructions: the word +0x16 of the scene model at offset v0 cleared.
#define CONTACT_MODEL_WORD()                              \
    r.lui(v1, hi(gv_scene_models));                       \
    r.lw(v1, lo(gv_scene_models), v1);                    \
    r.nop();                                              \
    r.addu(v0, v0, v1);                                   \
    r.sh(zero, scene_model_rec::value_16, v0)

PSX_ROUTINE(8013FA8C, 8013FB80, 8013FB90, 8013FBC8, 8013FC00)
  BLOCK(0x8013FA8C, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    r.lh(v1, task_rec::arg_0a, s0);
    r.nop();
    BLTZ(v1, 0x8013FC00, r.lui(v0, hi(entries_word)));
  BLOCK(0x8013FAB4, 13)                               // s1 := the own entry E, s2 := the second entry S
    r.lw(v0, lo(entries_word), v0);
    r.lh(a0, task_rec::entry, s0);
    r.lh(a2, task_rec::step, s0);
    r.sll(a1, v1, 3);
    r.subu(a1, a1, v1);
    r.sll(a1, a1, 3);
    r.addu(s2, a1, v0);
    r.sll(s1, a0, 3);
    r.subu(s1, s1, a0);
    r.sll(s1, s1, 3);
    r.addu(s1, s1, v0);
    BNE(a2, zero, 0x8013FC00, r.nop());
  BLOCK(0x8013FAE8, 10)                               // S's base point in E's box: x, z, then y widened by 0x80
    CONTACT_AXIS(0x00, 0x06);
    BEQ(v0, zero, 0x8013FC00, r.nop());
  BLOCK(0x8013FB10, 10)
    CONTACT_AXIS(0x04, 0x0A);
    BEQ(v0, zero, 0x8013FC00, r.nop());
  BLOCK(0x8013FB38, 11)
    CONTACT_AXIS_WIDE(0x02, 0x08, 0x80);
    BEQ(v0, zero, 0x8013FC00, r.li(v0, 1));
  BLOCK(0x8013FB64, 7)
    r.sh(v0, task_rec::step, s0);
    _Pragma("GCC unroll 128") for (int i = 0; i < 4; ++i) r.nop();   // filler
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013FB80, 4)
    r.move(a0, zero);
    r.li(a1, 1);
    JAL(res_start_vibration, r.li(a2, 3));
  BLOCK(0x8013FB90, 6)                                // E, then S: marked, model word cleared, handed to res_model_at_point
    CONTACT_HAND_OVER(s1, 0x8013FBBC);
  BLOCK(0x8013FBA8, 5)
    CONTACT_MODEL_WORD();
  BLOCK(0x8013FBBC, 3)
    r.move(a0, s1);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x8013FBC8, 6)
    CONTACT_HAND_OVER(s2, 0x8013FBF4);
  BLOCK(0x8013FBE0, 5)
    CONTACT_MODEL_WORD();
  BLOCK(0x8013FBF4, 3)
    r.move(a0, s2);
    JAL(res_model_at_point, r.li(a2, 1));
  BLOCK(0x8013FC00, 7)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

