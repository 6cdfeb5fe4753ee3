// area04's two debris walkers, registered with res_register_routine and called by the
// resident program once per frame with no argument: 0x8013DE2C runs pool A (20 records of
// 136 bytes), 0x8013FAB8 pool B (16 records of 132 bytes). For every live record (life byte
// non-zero) a walker counts the life down, moves the fragment by its velocity, adds gravity
// 7 to vel y, bounces it off its floor level (pos y := the level, vel y := -vel y / 2 toward
// zero), turns its angles by its spins (remainder by 4096, toward zero) and, unless
// res_test_point_culled rejects its position, draws it: rotation into its matrix (pool A
// also scales it uniformly by its scale word), res_prepare_model (record, 3),
// res_update_model and res_draw_model into the ordering table of the buffer being built.
//
// Pool A's floor level is each record's own floor word and a fragment bounces when the
// level is above it (level < pos y); pool B's level is -2560 for every record and a
// fragment bounces once it is not above the level (pos y >= -2560).
//
// Both keep their loop in s0 (the record), s1 (its number), s2 (gv_main) and s3 (the
// ordering table of buffer 0) across the calls. Pool A's frame is 64 bytes (s0 to s3 at
// sp+40..+52, ra at +56, the scale vector at sp+16..+24), pool B's 40 bytes (s0 to s3 at
// sp+16..+28, ra at +32).
#include "psx_routine.h"
#include "guest/area04/debris.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/fragment_steps.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t gravity = 7;
constexpr int16_t ot_offset = main_rec::buf + frame_buf_rec::ot;
static_assert(gv_main + ot_offset == 0x800EC3D0);
constexpr uint16_t floor_b_hi = 0xFFFF, floor_b_lo = 0xF600;
static_assert(static_cast<int32_t>((uint32_t{floor_b_hi} << 16) | floor_b_lo) == debris_b_floor);
}  // namespace

// One angle of the tumble in pool A: angle += spin, remainder by 4096 toward zero. 11
// instructions in three blocks from AT.
#define TUMBLE_A(AT, OFF)                                      \
    r.lh(v0, debris_rec::angles + OFF, s0);                    \
    r.lh(v1, debris_rec::spin + OFF, s0);                      \
    r.nop();                                                   \
    r.addu(v0, v0, v1);                                        \
    BGEZ(v0, AT + 0x1C, r.move(v1, v0));                       \
  BLOCK(AT + 0x18, 1)                                          \
    r.addiu(v1, v0, 4095);                                     \
  BLOCK(AT + 0x1C, 4 + ((OFF) == 4 ? 4 : 6))                   \
    r.sra(v1, v1, 12);                                         \
    r.sll(v1, v1, 12);                                         \
    r.subu(v0, v0, v1);                                        \
    r.sh(v0, debris_rec::angles + OFF, s0)

// ---- pool A ----
PSX_ROUTINE(8013DE2C, 8013DF8C, 8013DFA0, 8013DFC0, 8013DFCC, 8013DFD4, 8013E000)
  BLOCK(0x8013DE2C, 12)
    FRAGMENT_WALK_OPEN_64(ov_debris_pool_a);
  BLOCK(0x8013DE5C, 4)                                // per record
    r.lbu(v0, debris_rec::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E000, r.addiu(v0, v0, -1));   // idle
  BLOCK(0x8013DE6C, 26)
    r.sb(v0, debris_rec::life, s0);
    r.lw(v0, debris_rec::pos, s0);
    r.lh(v1, debris_rec::vel, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, debris_rec::pos, s0);
    r.lw(v0, debris_rec::pos + 4, s0);
    r.lh(v1, debris_rec::vel + 2, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, debris_rec::pos + 4, s0);
    r.lw(v0, debris_rec::pos + 8, s0);
    r.lh(v1, debris_rec::vel + 4, s0);
    r.nop();
    r.addu(v0, v0, v1);
    r.sw(v0, debris_rec::pos + 8, s0);
    r.lhu(v0, debris_rec::vel + 2, s0);               // gravity
    r.nop();
    r.addiu(v0, v0, gravity);
    r.sh(v0, debris_rec::vel + 2, s0);
    r.lh(v1, debris_rec::floor, s0);
    r.lw(v0, debris_rec::pos + 4, s0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x8013DEF8, r.nop());               // on or above its floor level
  BLOCK(0x8013DED4, 9)                                // below it: bounce at half speed
    r.lh(v0, debris_rec::floor, s0);
    r.lh(v1, debris_rec::vel + 2, s0);
    r.nop();
    r.sw(v0, debris_rec::pos + 4, s0);
    r.negu(v1, v1);
    r.srl(v0, v1, 31);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 1);
    r.sh(v1, debris_rec::vel + 2, s0);
  BLOCK(0x8013DEF8, 6)                                // tumble
    TUMBLE_A(0x8013DEF8, 0);
    TUMBLE_A(0x8013DF24, 2);
    TUMBLE_A(0x8013DF50, 4);
    r.addiu(a0, s0, debris_rec::pos);
    r.move(a1, zero);
    JAL(res_test_point_culled, r.move(a2, zero));
  FRAGMENT_ROTATE(0x8013DF8C, 0x8013E000, debris_rec::angles, debris_rec::matrix);   // culled: not drawn
  FRAGMENT_SCALE(0x8013DFA0, debris_rec::scale, debris_rec::matrix);   // the uniform scale vector at sp+16
  FRAGMENT_MODEL_DRAW(0x8013DFC0, s2, s3);
  FRAGMENT_WALK_CLOSE_64(0x8013E000, 0x8013DE5C, debris_a_count, debris_a_size);
PSX_END

#undef TUMBLE_A

// ---- pool B ----
PSX_ROUTINE(8013FAB8, 8013FBF8, 8013FC0C, 8013FC18, 8013FC20, 8013FC4C)
  BLOCK(0x8013FAB8, 12)
    r.addiu(sp, sp, -40);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_main));
    r.addiu(s2, s2, lo(gv_main));
    r.addiu(s3, s2, ot_offset);
    r.sw(ra, 32, sp);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(ov_debris_pool_b));
    r.addiu(s0, s0, lo(ov_debris_pool_b));
  BLOCK(0x8013FAE8, 4)                                // per record
    r.lbu(v0, debris_rec::life, s0);
    r.nop();
    BEQ(v0, zero, 0x8013FC4C, r.addiu(v0, v0, -1));   // idle
  BLOCK(0x8013FAF8, 20)
    r.sb(v0, debris_rec::life, s0);
    FRAGMENT_MOVE_FALL(debris_rec::pos, debris_rec::vel, gravity);
    r.lui(v1, floor_b_hi);
    r.ori(v1, v1, floor_b_lo);
    r.slt(v0, a0, v1);
    BNE(v0, zero, 0x8013FB6C, r.nop());               // above the level
  BLOCK(0x8013FB48, 9)                                // on or below it: bounce at half speed
    r.lh(v1, debris_rec::vel + 2, s0);
    r.lui(v0, floor_b_hi);
    r.ori(v0, v0, floor_b_lo);
    r.sw(v0, debris_rec::pos + 4, s0);
    r.negu(v1, v1);
    r.srl(v0, v1, 31);
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 1);
    r.sh(v1, debris_rec::vel + 2, s0);
  BLOCK(0x8013FB6C, 6)                                // tumble
    FRAGMENT_TUMBLE_CULL(0x8013FB6C, debris_rec::angles, debris_rec::spin, debris_rec::pos);
  FRAGMENT_ROTATE(0x8013FBF8, 0x8013FC4C, debris_rec::angles, debris_rec::matrix);   // culled: not drawn
  FRAGMENT_MODEL_DRAW(0x8013FC0C, s2, s3);
  BLOCK(0x8013FC4C, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, debris_b_count);
    BNE(v0, zero, 0x8013FAE8, r.addiu(s0, s0, debris_b_size));
  BLOCK(0x8013FC5C, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
