// The moving platform's five helpers, each with the platform's actor_rec in a0 and called
// only by its frame routine (platform.cpp):
//   0x8013D2B8 motion value for the animation phase: with F, L the first and last frames of
//              the current animation and f the frame, n = L - F, r = (f - F + 26) rem n,
//              angle = ((r << 12) / n + 3072) rem 4096 (both toward zero; a zero n takes the
//              guest's divide-by-zero results), v0 = (sin(angle) x (h - l)) >> 13 + (h + l) / 2
//              as s16, h and l the low halves of a1 and a2;
//   0x8013D3D0 publishes x, the top height (aux_point y - 170) and z in gv_platform_point;
//   0x8013D3FC v0 = 1 when the player's pos y lies from the top height up to 49 above it and
//              res_test_player_near_point(actor, pos, 200) answers 0, else 0;
//   0x8013D454 res_turn_actor_toward along the route's first leg (halfword differences of
//              route +0x10 - +0x00 and +0x14 - +0x04) at the actor's turn rate;
//   0x8013D4A8 flag_8e := 2, move_result := 0, state := 2 (back to the timed travel).
#include "psx_routine.h"
#include "guest/area04/platform.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/sin_span.h"

using namespace psx;
using namespace area04;

namespace {
constexpr int16_t anim_at = actor_rec::anim, table_at = actor_rec::anim_table, frame_at = actor_rec::anim_frame;
constexpr int16_t top_y_at = actor_rec::aux_point + 2;
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr uint32_t point_base = gv_platform_point - 8;   // the point as the code reaches it: base + 8, 10, 12
constexpr uint32_t player_y = gv_player + actor_rec::pos + 4;
constexpr int16_t neg(uint32_t v) { return static_cast<int16_t>(-static_cast<int32_t>(v)); }
}  // namespace

// ---- motion value ----
PSX_ROUTINE(8013D2B8, 8013D380)
  BLOCK(0x8013D2B8, 17)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a1);                                   // h
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lbu(v0, anim_at, a0);
    r.lw(v1, table_at, a0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);                               // the animation's entry
    r.lhu(a1, anim_entry::first, v0);             // F
    r.lhu(v1, anim_entry::last, v0);              // L
    r.lhu(v0, frame_at, a0);                          // f
    r.subu(v1, v1, a1);                               // n
    r.subu(v0, v0, a1);
    r.addiu(v0, v0, static_cast<int16_t>(platform_phase_lead));  // t
    DIV_CHECKED(0x8013D2F4, v0, v1)
  BLOCK(0x8013D318, 4)
    r.mfhi(v0);                                       // r = t rem n
    r.sll(v0, v0, 12);
    DIV_CHECKED(0x8013D320, v0, v1)
  BLOCK(0x8013D344, 5)
    r.mflo(v0);                                       // phase p
    r.move(s1, a2);                                   // l
    r.addiu(v0, v0, 0xC00);                           // three quarters of a turn on
    BGEZ(v0, 0x8013D35C, r.move(v1, v0));
  BLOCK(0x8013D358, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(0x8013D35C, 9)                                // angle rem 4096, as s16
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(v0, v0, v1);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.nop();
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x8013D380, 20)
    SIN_SPAN_RETURN(s0, s1);                          // h in s0, l in s1
PSX_END

// ---- publish the position ----
PSX_ROUTINE(8013D3D0)
  BLOCK(0x8013D3D0, 11)
    r.lhu(v0, top_y_at, a0);
    r.lui(v1, hi(point_base));
    r.addiu(v1, v1, lo(point_base));
    r.addiu(v0, v0, neg(platform_top));
    r.sh(v0, 10, v1);
    r.lw(v0, pos_x, a0);
    r.nop();
    r.sh(v0, 8, v1);
    r.lw(v0, pos_z, a0);
    JR(ra, r.sh(v0, 12, v1));
PSX_END

// ---- the player on top ----
PSX_ROUTINE(8013D3FC, 8013D440)
  BLOCK(0x8013D3FC, 10)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(player_y));
    r.lw(v0, lo(player_y), v0);                       // P
    r.lh(v1, top_y_at, a0);                           // A
    r.addiu(v0, v0, static_cast<int16_t>(platform_top));
    r.subu(v1, v1, v0);                               // A - (P + 170)
    r.sltiu(v1, v1, static_cast<int16_t>(platform_top_band));
    BEQ(v1, zero, 0x8013D444, r.move(v1, zero));
  BLOCK(0x8013D424, 7)
    r.li(v0, platform_near);
    r.sw(v0, 16, sp);
    r.lw(a1, pos_x, a0);
    r.lw(a2, pos_y, a0);
    r.lw(a3, pos_z, a0);
    JAL(res_test_player_near_point, r.nop());
  BLOCK(0x8013D440, 1)
    r.sltiu(v1, v0, 1);
  BLOCK(0x8013D444, 4)
    r.lw(ra, 24, sp);
    r.move(v0, v1);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- turn along the route ----
PSX_ROUTINE(8013D454, 8013D498)
  BLOCK(0x8013D454, 17)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    r.lw(v1, actor_rec::path, a0);
    r.lh(v0, actor_rec::turn_rate, a0);
    r.lhu(a1, 0x10, v1);
    r.lhu(t0, 0x00, v1);
    r.lhu(a2, 0x14, v1);
    r.lhu(t1, 0x04, v1);
    r.subu(a1, a1, t0);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);                                // dx
    r.subu(a2, a2, t1);
    r.sll(a2, a2, 16);
    r.sw(v0, 16, sp);
    r.move(a3, zero);
    JAL(res_turn_actor_toward, r.sra(a2, a2, 16));    // dz
  BLOCK(0x8013D498, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- back to the timed travel ----
PSX_ROUTINE(8013D4A8)
  BLOCK(0x8013D4A8, 5)
    r.li(v0, 2);
    r.sb(v0, actor_rec::flag_8e, a0);
    r.sh(zero, actor_rec::move_result, a0);
    JR(ra, r.sb(v0, actor_rec::state, a0));
PSX_END
