// The player slots' ships: the slot reset (guest 0x8013AE1C), the entry start
// (0x8013AE64), the ship draw (0x8013AF14) and the fly-in step (0x8013AFC0).
//
// Slot reset, a leaf: a0 = slot i. state := 0, ship i's weapon := 0, lives := 3, score := 0;
// v0 = 3.
//
// Entry start, a leaf: a0 = slot i. Lives (s16) 0 or less: state := 0, nothing else. Else
// lives - 1, weapon 0, the ship at (500, 300, 984) for slot 0 and (-500, -60, 984) for any
// other slot, up (0, 4096, 0), dir (0, 0, -4096), state 2 (entering), entry phase 0.
//
// Ship draw: a0 = the ship. res_make_model_matrix_c(dir, up, its matrix, 0); with f =
// main_rec.frame_count the three main_rec.dir_vecs := (0, 8f, 0), (0, 32f, 0), (0, -64f, 0)
// (halfwords; each vector's fourth halfword kept); res_prepare_model_b(ship, 1, -64f),
// res_update_model(ship), res_draw_model_b(main_rec.ot_ptr, gv_model_view, ship).
// Frame 32: s0 +16, s1 +20, ra +24; s1 = the ship, s0 = gv_main from the second call on.
//
// Fly-in step: a0 = slot i (S), its ship M. Phase 0: x := res_approach_value(x, 0, 16); the
// phase becomes 1 in the call whose value comes back unchanged. Phase 1: x, y, z toward
// (-512 for slot 0 and 512 for any other, 984, 0xA40) by 16, then dir toward (0, -4096, 0)
// and up toward (0, 0, 4096) by 63, one component per call, each stored before the next
// call; z at 0xA40 then puts the slot in play (state 3) with 180 guard frames. Both phases
// end with the ship's draw; any other phase returns at once without a draw.
// Frame 32: s0 +16, s1 +20, s2 +24, ra +28; s2 = S, s1 = M, s0 = phase 0's x before its call.
#include "psx_routine.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t spare_ships = 3;
constexpr int16_t start_x0 = 500, start_y0 = 300, start_x1 = -500, start_y1 = -60;
constexpr int16_t start_z = 0x3D8;
constexpr int16_t unit = 0x1000;
constexpr int16_t glide_x = 0x200;                   // phase 1's x goal: -0x200 slot 0, +0x200 others
constexpr int16_t glide_y = 0x3D8;                   // phase 1's y goal
constexpr uint32_t move_rate = 16, turn_rate = 63;
constexpr int16_t guard_frames = 180;
constexpr uint32_t dir_vecs = gv_main + main_rec::dir_vecs;
static_assert(hi(gv_main) == hi(dir_vecs));

// a0 = slot i: S := gv_slots + 56 i into `s` (56 i through `t`), 7 i into v0 (kept for
// the ship's 116 i).
#define SLOT_OF(s, t)                    \
    r.sll(v0, a0, 3);                    \
    r.subu(v0, v0, a0);                  \
    r.sll(t, v0, 3);                     \
    r.lui(s, hi(gv_slots));              \
    r.addiu(s, s, lo(gv_slots));         \
    r.addu(s, t, s);
}  // namespace

// ---- slot reset ----
PSX_ROUTINE(8013AE1C)
  BLOCK(0x8013AE1C, 18)
    SLOT_OF(v1, a1)
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 116 i
    r.lui(a1, hi(gv_player_models));
    r.addiu(a1, a1, lo(gv_player_models));
    r.addu(v0, v0, a1);
    r.sb(zero, slot_rec::state, v1);
    r.sw(zero, obj_rec::weapon, v0);
    r.li(v0, spare_ships);
    r.sh(v0, slot_rec::lives, v1);
    JR(ra, r.sw(zero, slot_rec::score, v1));
PSX_END

// ---- entry start ----
PSX_ROUTINE(8013AE64)
  BLOCK(0x8013AE64, 10)
    SLOT_OF(v1, a1)
    r.lh(a1, slot_rec::lives, v1);
    r.nop();
    BGTZ(a1, 0x8013AE94, r.sll(v0, v0, 2));
  BLOCK(0x8013AE8C, 2)                                // no spare ship: out of play
    JR(ra, r.sb(zero, slot_rec::state, v1));
  BLOCK(0x8013AE94, 9)
    r.addiu(a1, a1, -1);
    r.sh(a1, slot_rec::lives, v1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 116 i
    r.lui(a1, hi(gv_player_models));
    r.addiu(a1, a1, lo(gv_player_models));
    r.addu(v0, v0, a1);
    BNE(a0, zero, 0x8013AECC, r.sw(zero, obj_rec::weapon, v0));
  BLOCK(0x8013AEB8, 5)
    r.li(a1, start_x0);
    r.sw(a1, obj_rec::pos + 0, v0);
    r.li(a1, start_y0);
    J(0x8013AEDC, r.sw(a1, obj_rec::pos + 4, v0));
  BLOCK(0x8013AECC, 4)
    r.li(a1, static_cast<uint32_t>(start_x1));
    r.sw(a1, obj_rec::pos + 0, v0);
    r.li(a1, static_cast<uint32_t>(start_y1));
    r.sw(a1, obj_rec::pos + 4, v0);
  BLOCK(0x8013AEDC, 14)
    r.li(a1, start_z);
    r.sw(a1, obj_rec::pos + 8, v0);
    r.li(a1, unit);
    r.sh(a1, obj_rec::up + 2, v0);
    r.sh(zero, obj_rec::up + 0, v0);
    r.sh(zero, obj_rec::up + 4, v0);
    r.li(a1, static_cast<uint32_t>(-unit));
    r.sh(zero, obj_rec::dir + 0, v0);
    r.sh(zero, obj_rec::dir + 2, v0);
    r.sh(a1, obj_rec::dir + 4, v0);
    r.li(a1, slot_state_entering);
    r.sb(a1, slot_rec::state, v1);
    JR(ra, r.sb(zero, slot_rec::entry_phase, v1));
PSX_END

// ---- ship draw ----
// The body, "from 0x8013AF3C to the return (resume pcs: its blocks 0x8013AF3C, 0x8013AF90, 0x8013AF98,
// 0x8013AFAC, which are also its entries)".
PSX_BODY_ACCEPTS(8013AF14, 8013AF3C, 8013AF90, 8013AF98, 8013AFAC)
PSX_ROUTINE(8013AF14, 8013AF3C, 8013AF90, 8013AF98, 8013AFAC)
  BLOCK(0x8013AF14, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.addiu(a0, s1, obj_rec::dir);
    r.addiu(a1, s1, obj_rec::up);
    r.lw(a2, obj_rec::matrix, s1);
    JAL(res_make_model_matrix_c, r.move(a3, zero));
  BLOCK(0x8013AF3C, 21)
    r.lui(s0, hi(gv_main));
    r.addiu(s0, s0, lo(gv_main));
    r.lw(v1, main_rec::frame_count, s0);              // f
    r.lui(v0, hi(dir_vecs));
    r.sh(zero, lo(dir_vecs + 0x00), v0);
    r.sh(zero, lo(dir_vecs + 0x04), v0);
    r.sh(zero, lo(dir_vecs + 0x08), v0);
    r.sh(zero, lo(dir_vecs + 0x0C), v0);
    r.sh(zero, lo(dir_vecs + 0x10), v0);
    r.sh(zero, lo(dir_vecs + 0x14), v0);
    r.sll(a0, v1, 3);
    r.sh(a0, lo(dir_vecs + 0x02), v0);                // 8f
    r.sll(a0, v1, 5);
    r.sh(a0, lo(dir_vecs + 0x0A), v0);                // 32f
    r.sll(a2, v1, 6);
    r.subu(a2, zero, a2);
    r.sh(a2, lo(dir_vecs + 0x12), v0);                // -64f
    r.move(a0, s1);
    r.nop();
    JAL(res_prepare_model_b, r.li(a1, 1));
  BLOCK(0x8013AF90, 2)
    JAL(res_update_model, r.move(a0, s1));
  BLOCK(0x8013AF98, 5)
    r.lw(a0, main_rec::ot_ptr, s0);
    r.lui(a1, hi(gv_model_view));
    r.addiu(a1, a1, lo(gv_model_view));
    JAL(res_draw_model_b, r.move(a2, s1));
  BLOCK(0x8013AFAC, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- fly-in step ----
// Phase 1's return blocks: the value just eased (v0) stored with `store` at `stored`, the
// next one read with `load` from `next` and eased toward `goal` by `rate`.
#define EASE_NEXT(at, store, stored, load, next, goal, rate)    \
  BLOCK(at, 5)                                                  \
    r.store(v0, stored, s1);                                    \
    r.load(a0, next, s1);                                       \
    r.li(a1, static_cast<uint32_t>(goal));                      \
    JAL(res_approach_value, r.li(a2, rate));

// The body holds "the blocks that its extra entries reach, whose starts it accepts as resume pcs:
// 0x8013B03C, 0x8013B048, 0x8013B04C, ... 0x8013B12C, 0x8013B134".
PSX_BODY_ACCEPTS(8013AFC0, 8013B03C, 8013B06C, 8013B080, 8013B094, 8013B0A8, 8013B0BC, 8013B0D0,
                 8013B0E4, 8013B0F8, 8013B10C, 8013B134, 8013B048, 8013B04C, 8013B120, 8013B12C)
PSX_ROUTINE(8013AFC0, 8013B03C, 8013B06C, 8013B080, 8013B094, 8013B0A8, 8013B0BC, 8013B0D0,
            8013B0E4, 8013B0F8, 8013B10C, 8013B134)
  BLOCK(0x8013AFC0, 21)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    SLOT_OF(s2, v1)
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 116 i
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_player_models));
    r.addiu(s1, s1, lo(gv_player_models));
    r.addu(s1, v0, s1);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
    r.lbu(v0, slot_rec::entry_phase, s2);
    r.nop();
    BEQ(v0, zero, 0x8013B024, r.li(v1, 1));
  BLOCK(0x8013B014, 2)
    BEQ(v0, v1, 0x8013B054, r.nop());
  BLOCK(0x8013B01C, 2)                                // any other phase: no draw
    J(0x8013B134, r.nop());
  // ---- phase 0: sideways to x = 0 ----
  BLOCK(0x8013B024, 6)
    r.lw(s0, obj_rec::pos + 0, s1);
    r.nop();
    r.move(a1, zero);
    r.li(a2, move_rate);
    JAL(res_approach_value, r.move(a0, s0));
  BLOCK(0x8013B03C, 3)
    r.li(v1, 1);
    BNE(v0, s0, 0x8013B04C, r.sw(v0, obj_rec::pos + 0, s1));
  BLOCK(0x8013B048, 1)                                // unchanged: phase 1 from the next frame
    r.sb(v1, slot_rec::entry_phase, s2);
  BLOCK(0x8013B04C, 2)
    J(0x8013B12C, r.nop());
  // ---- phase 1: into the play plane, turning ----
  BLOCK(0x8013B054, 6)
    r.sltu(v0, zero, a0);
    r.sll(v0, v0, 10);
    r.addiu(a1, v0, -glide_x);                        // slot 0: -0x200, others: +0x200
    r.lw(a0, obj_rec::pos + 0, s1);
    JAL(res_approach_value, r.li(a2, move_rate));
  EASE_NEXT(0x8013B06C, sw, obj_rec::pos + 0, lw, obj_rec::pos + 4, glide_y, move_rate)
  EASE_NEXT(0x8013B080, sw, obj_rec::pos + 4, lw, obj_rec::pos + 8, play_plane_z, move_rate)
  EASE_NEXT(0x8013B094, sw, obj_rec::pos + 8, lh, obj_rec::dir + 0, 0, turn_rate)
  EASE_NEXT(0x8013B0A8, sh, obj_rec::dir + 0, lh, obj_rec::dir + 2, -unit, turn_rate)
  EASE_NEXT(0x8013B0BC, sh, obj_rec::dir + 2, lh, obj_rec::dir + 4, 0, turn_rate)
  EASE_NEXT(0x8013B0D0, sh, obj_rec::dir + 4, lh, obj_rec::up + 0, 0, turn_rate)
  EASE_NEXT(0x8013B0E4, sh, obj_rec::up + 0, lh, obj_rec::up + 2, 0, turn_rate)
  EASE_NEXT(0x8013B0F8, sh, obj_rec::up + 2, lh, obj_rec::up + 4, unit, turn_rate)
  BLOCK(0x8013B10C, 5)
    r.sh(v0, obj_rec::up + 4, s1);
    r.lw(v1, obj_rec::pos + 8, s1);
    r.li(v0, play_plane_z);
    BNE(v1, v0, 0x8013B12C, r.li(v0, slot_state_playing));
  BLOCK(0x8013B120, 3)                                // in the plane: in play, guarded
    r.sb(v0, slot_rec::state, s2);
    r.li(v0, guard_frames);
    r.sh(v0, obj_rec::guard, s1);
  BLOCK(0x8013B12C, 2)
    JAL(draw_ship, r.move(a0, s1));
  BLOCK(0x8013B134, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

#undef SLOT_OF
#undef EASE_NEXT
