// The vector-angle routine of the region program (guest 0x80110A74 up to 0x80110D64): the
// direction of (x, y) in 4096 units per turn, 0 along +y, 1024 along +x, 2048 along -y,
// 3072 along -x, from one division of the smaller magnitude by the larger and one read of
// the u16 arctangent table gv_atan_table (entry r = atan(r / 1024)). The guest code is cut
// into segments that pass control by guest jumps; only the dispatcher is called:
//   0x80110A74 dispatcher: x, y = the low halves of a0, a1 sign-extended (x in a2,
//              v0 = a1 << 16); x < 0 on to 0x80110BF4 (region_extra); y < 0 on to
//              0x80110B4C; x < y on to 0x80110B04 with v0 = x << 10; the zero vector
//              returns 0; else on to 0x80110AB0 with v0 = y << 10.
//   0x80110AB0 x >= y >= 0: 1024 - T[(y << 10) / x], through the tails at its end:
//              0x80110AF4 v0 -= v1, 0x80110AF8 v0 sign-extended from 16 bits, jr ra.
//              The other segments jump into the tails, which have exports of their own
//              (wrappers of the body that holds only these four instructions).
//   0x80110B04 0 <= x < y: T[(x << 10) / y], read signed.
//   0x80110B4C x >= 0, y < 0: x < |y| gives 2048 - T[(x << 10) / |y|] (tail 0x80110AF4),
//              else 1024 + T[(|y| << 10) / x] (tail 0x80110AF8, v1 = the table).
//   0x80110CAC x < 0, y < 0 (the block region_extra's negative-x half runs too).
// Leaves: no frame, no calls, no stores. The divisor is always the larger magnitude of a
// vector that is not zero, so the compiler's divide traps never fire.
#include "psx_routine.h"
#include "guest/region/vector.h"
#include "shared/vector_angle_quadrants.h"

using namespace psx;
using namespace region;

PSX_ROUTINE(80110A74)
  BLOCK(0x80110A74, 4)
    r.sll(a2, a0, 16);
    r.sra(a2, a2, 16);                                  // x
    BLTZ(a2, rg_vec_angle_x_neg, r.sll(v0, a1, 16));
  BLOCK(0x80110A84, 3)
    r.sra(v1, v0, 16);                                  // y
    BLTZ(v1, rg_vec_angle_y_neg, r.slt(v0, a2, v1));
  BLOCK(0x80110A90, 2)
    BNE(v0, zero, rg_vec_angle_x_lt_y, r.sll(v0, a2, ratio_shift));
  BLOCK(0x80110A98, 4)                                  // x >= y >= 0
    r.or_(v0, a0, a1);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, rg_vec_angle_x_ge_y, r.sll(v0, v1, ratio_shift));
  BLOCK(0x80110AA8, 2)                                  // the zero vector: v0 = 0 << 10
    JR(ra, r.nop());
PSX_END

// The tails are entered only at 0x80110AF4 and 0x80110AF8.
// "The body holds only the instructions 0x80110AF4..0x80110B00 of guest routine 0x80110AB0".
PSX_BODY_ACCEPTS(80110AB0, 80110AF4, 80110AF8)
PSX_ROUTINE(80110AB0, 80110AF4, 80110AF8)
  BLOCK(0x80110AB0, 2)
    DIV_CHECKED(0x80110AB0, v0, a2)
  BLOCK(0x80110AD4, 8)
    r.mflo(v0);
    r.lui(v1, hi(gv_atan_table));
    r.addiu(v1, v1, lo(gv_atan_table));
    r.sll(v0, v0, 1);
    r.addu(v0, v0, v1);
    r.lhu(v1, 0, v0);
    r.nop();
    r.li(v0, quarter_turn);
  BLOCK(0x80110AF4, 1)                                  // tail: base angle less the entry
    r.subu(v0, v0, v1);
  BLOCK(0x80110AF8, 3)                                  // tail: the angle as a halfword
    r.sll(v0, v0, 16);
    JR(ra, r.sra(v0, v0, 16));
PSX_END

PSX_ROUTINE(80110B04)
  BLOCK(0x80110B04, 2)
    DIV_CHECKED(0x80110B04, v0, v1)
  BLOCK(0x80110B28, 7)
    r.mflo(v0);
    r.lui(at, hi(gv_atan_table));
    r.sll(v0, v0, 1);
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_atan_table), at);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80110B4C)
  BLOCK(0x80110B4C, 4)
    r.negu(v1, v1);                                     // |y|
    r.slt(v0, a2, v1);
    BEQ(v0, zero, 0x80110B9C, r.sll(v0, a2, ratio_shift));
  BLOCK(0x80110B5C, 2)                                  // x < |y|: 2048 - T[r]
    DIV_CHECKED(0x80110B5C, v0, v1)
  BLOCK(0x80110B80, 7)
    r.mflo(v0);
    r.lui(at, hi(gv_atan_table));
    r.sll(v0, v0, 1);
    r.addu(at, at, v0);
    r.lhu(v1, lo(gv_atan_table), at);
    J(rg_vec_angle_tail_sub, r.li(v0, half_turn));
  BLOCK(0x80110B9C, 3)                                  // x >= |y|: 1024 + T[r]
    r.sll(v0, v1, ratio_shift);
    DIV_CHECKED(0x80110BA0, v0, a2)
  VECTOR_ANGLE_PLUS(0x80110BC4, quarter_turn)
PSX_END

PSX_ROUTINE(80110CAC)
  VECTOR_ANGLE_BOTH_NEGATIVE
PSX_END
