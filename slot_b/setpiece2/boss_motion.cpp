// The boss's motion helpers (guest 0x80140794 .. 0x80140978), leaf routines without a frame
// that the sequencer and the state entries call with the boss record in a0.
//
// Range test (0x80140794): v0 = 1 when dx*dx + dy*dy + dz*dz < a1*a1 (signed, 32-bit
// products and sums), the differences taken from the s16 target point to the s32 position.
//
// Target step (0x801407FC): a1, a2, a3 = the frame's steps along x, y, z. Each axis in turn:
// d = target - position; when |d| < step the position lands on the target, otherwise it
// moves by (step * direction) >> 12, the directions being the scratchpad vectors toward the
// target (x and z of gv_sp_to_target, y of gv_sp_to_target_y) written at the start of the
// sequencer's call. A step of 0 leaves its axis alone.
//
// Animation start (0x80140948): a1 = animation; unless it is the current one the record
// gets it, the running flag and the animation's first frame from its table.
#include "psx_routine.h"
#include "slot_b/setpiece2/boss_code.h"

using namespace psx;
using namespace boss;

// 27 instructions in five blocks from guest address d: one axis of the target step (position
// at POS, target at TGT, step in STEP, direction s16 at DIR on the scratchpad); the code goes
// on at d + 0x6C.
#define STEP_AXIS(d, POS, TGT, STEP, DIR)                     \
  BLOCK((d), 8)                                               \
    r.lw(v1, (POS), a0);                                      \
    r.lhu(v0, (TGT), a0);                                     \
    r.nop();                                                  \
    r.sll(v0, v0, 16);                                        \
    r.sra(v0, v0, 16);                                        \
    r.subu(t0, v0, v1);                          /* d */      \
    BGEZ(t0, (d) + 0x24, r.move(t1, t0));                     \
  BLOCK((d) + 0x20, 1)                                        \
    r.negu(t1, t0);                                           \
  BLOCK((d) + 0x24, 3)                                        \
    r.slt(t1, t1, STEP);                         /* within */ \
    BEQ(t1, zero, (d) + 0x48, r.nop());                       \
  BLOCK((d) + 0x30, 6)                                        \
    r.lhu(v0, (TGT), a0);                                     \
    r.nop();                                                  \
    r.sll(v0, v0, 16);                                        \
    r.sra(v0, v0, 16);                                        \
    J((d) + 0x6C, r.sw(v0, (POS), a0));                       \
  BLOCK((d) + 0x48, 9)                                        \
    r.lui(t2, hi(DIR));                                       \
    r.lh(t2, lo(DIR), t2);                                    \
    r.nop();                                                  \
    r.mult(STEP, t2);                                         \
    r.lw(v1, (POS), a0);                                      \
    r.mflo(t2);                                               \
    r.sra(t2, t2, 12);                                        \
    r.addu(v1, v1, t2);                                       \
    r.sw(v1, (POS), a0);

PSX_ROUTINE(80140794)
  BLOCK(0x80140794, 26)
    r.lh(v1, target_x, a0);
    r.lw(v0, pos_x, a0);
    r.lh(a2, target_y, a0);
    r.subu(v1, v1, v0);                               // dx
    r.lw(v0, pos_y, a0);
    r.mult(v1, v1);
    r.subu(a2, a2, v0);                               // dy
    r.lh(v0, target_z, a0);
    r.lw(a3, pos_z, a0);
    r.mflo(v1);
    r.subu(v0, v0, a3);                               // dz
    r.nop();
    r.mult(a2, a2);
    r.mflo(t0);
    r.addu(v1, v1, t0);
    r.nop();
    r.mult(v0, v0);
    r.mflo(a2);
    r.addu(v1, v1, a2);                               // s
    r.nop();
    r.mult(a1, a1);
    r.mflo(a2);                                       // q
    r.nop();
    r.slt(v0, v1, a2);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(801407FC)
  STEP_AXIS(0x801407FC, pos_x, target_x, a1, gv_sp_to_target)
  STEP_AXIS(0x80140868, pos_y, target_y, a2, gv_sp_to_target_y + 2)
  STEP_AXIS(0x801408D4, pos_z, target_z, a3, gv_sp_to_target + 4)
  BLOCK(0x80140940, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80140948)
  BLOCK(0x80140948, 4)
    r.lhu(v0, anim, a0);
    r.nop();
    BEQ(v0, a1, 0x80140974, r.li(v1, 1));            // already the current animation
  BLOCK(0x80140958, 7)
    r.sh(a1, anim, a0);
    r.lw(v0, anim_table, a0);
    r.sll(a1, a1, 2);
    r.addu(v0, v0, a1);
    r.lhu(v0, 0, v0);                                 // its first frame
    r.sb(v1, anim_new, a0);
    r.sh(v0, anim_frame, a0);
  BLOCK(0x80140974, 2)
    JR(ra, r.nop());
PSX_END
