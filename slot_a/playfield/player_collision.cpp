// The player collision test (guest 0x80139F80): a0 = slot number s (0 or 1), no result.
// The player step runs it for each slot in play (state 3 and above).
//
// P = gv_player_models + 116 s, the slot's ship.
// 1. P.guard not 0: P.guard -= 1 and return; the ship is protected this frame.
// 2. x, y = P.pos.x, P.pos.y.
// 3. Absorbing: each player shot E (gv_player_shots, 24 entries) that is active and not
//    the player's own (owner != s + 1) with dx^2 + dy^2 <= 0x8FFF (192 units) is freed,
//    res_spawn_effect(0x10A, E) marks it at its own position and func_8013E874(s, 0, 1, 1)
//    gives a one-frame pulse. The test goes on.
// 4. Shot hits: the first active object shot E (gv_object_shots, 32 entries) with
//    dx^2 + dy^2 <= 0x3FFF (128 units): E is freed, its x, y, z halved in place (sra 1),
//    res_spawn_effect(0x102, E), func_8013E874(s, 1, 200, 15), func_8013E874(s, 0, 1, 5),
//    res_play_sound(0x6C), func_8013AE64(s) and return.
// 5. Object hits: the first used object slot O (gv_obj_slots, 16) with dx^2 + dy^2 < r^2,
//    r = O's obj_rec.radius: the effect point (x >> 1, y >> 1, 0x520) at 0x1F800000,
//    res_spawn_effect(0x102, 0x1F800000), res_play_sound(0x6C), func_8013E874(s, 1, 200, 15),
//    func_8013E874(s, 0, 1, 5), func_8013AE64(s) and return.
// Every square comes from the GTE: the differences (and r) written to IR1..IR3, which keep
// their low 16 bits as s16, then SQR (sf = 0, lm = 1) and MAC1 + MAC2 (against MAC3).
//
// Frame 56: s0 +0x10 ... s7 +0x2C, ra +0x30. s5 = s, s6 = s + 1, s7 = 0x8FFF, s3 = x, s4 = y,
// s2 = entry counter, s0 = entry, s1 = the active byte of the player shot (entry + 7).
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;

constexpr int16_t ship_guard = lo(gv_player_models + obj_rec::guard);
constexpr int16_t ship_x = lo(gv_player_models + obj_rec::pos + 0);
constexpr int16_t ship_y = lo(gv_player_models + obj_rec::pos + 4);
static_assert(hi(gv_player_models) == hi(gv_player_models + obj_rec::guard));
static_assert(hi(gv_player_models) == hi(gv_player_models + obj_rec::pos + 4));
constexpr int16_t active_from_owner = static_cast<int16_t>(static_cast<int32_t>(shot_rec::owner) - static_cast<int32_t>(shot_rec::active));   // -1
constexpr int16_t slot_x = obj_slot_rec::obj + obj_rec::pos + 0;
constexpr int16_t slot_y = obj_slot_rec::obj + obj_rec::pos + 4;
constexpr int16_t slot_radius = obj_slot_rec::obj + obj_rec::radius;

constexpr uint32_t absorb_reach = 0x8FFF;           // 192^2 - 1
constexpr int16_t shot_reach = 0x4000;              // 128^2
constexpr int16_t effect_absorb = 0x10A, effect_hit = 0x102;
constexpr int16_t sound_hit = 0x6C;
constexpr int16_t hit_effect_z = 0x520;             // half the play plane's depth
}  // namespace

// 13 instructions: v0 := the squared distance in x and y of the shot at s0 from the ship
// at (s3, s4), squared by the GTE.
#define SHOT_DISTANCE_SQUARED()                \
    r.lh(v0, shot_rec::pos + 0, s0);           \
    r.lh(v1, shot_rec::pos + 2, s0);           \
    r.subu(v0, v0, s3);                        \
    r.subu(v1, v1, s4);                        \
    r.mtc2(v0, gte_ir1);                       \
    r.mtc2(v1, gte_ir2);                       \
    r.nop();                                   \
    r.nop();                                   \
    r.cop2(gte_cmd_sqr);                           \
    r.mfc2(v0, gte_mac1);                      \
    r.mfc2(v1, gte_mac2);                      \
    r.nop();                                   \
    r.addu(v0, v0, v1)

PSX_ROUTINE(80139F80, 8013A020, 8013A034, 8013A048, 8013A050, 8013A07C, 8013A084, 8013A098,
            8013A0AC, 8013A0B4, 8013A14C, 8013A160)
  BLOCK(0x80139F80, 20)
    r.addiu(sp, sp, -56);
    r.sw(s5, 0x24, sp);
    r.move(s5, a0);
    r.li(v0, obj_rec::size);
    r.mult(s5, v0);
    r.sw(ra, 0x30, sp);
    r.sw(s7, 0x2C, sp);
    r.sw(s6, 0x28, sp);
    r.sw(s4, 0x20, sp);
    r.sw(s3, 0x1C, sp);
    r.sw(s2, 0x18, sp);
    r.sw(s1, 0x14, sp);
    r.sw(s0, 0x10, sp);
    r.lui(v1, hi(gv_player_models));
    r.mflo(v0);
    r.addu(v1, v1, v0);                               // the ship's page, 116 s on
    r.lhu(v0, ship_guard, v1);
    r.addiu(s6, s5, 1);                               // owner number of the slot's own shots
    BNE(v0, zero, 0x8013A25C, r.li(s7, absorb_reach));   // protected
  BLOCK(0x80139FD0, 7)
    r.lw(s3, ship_x, v1);
    r.lw(s4, ship_y, v1);
    r.lui(v0, hi(gv_player_shots));
    r.lw(s0, lo(gv_player_shots), v0);
    r.move(s2, zero);
    J(0x8013A0E0, r.addiu(s1, s0, shot_rec::active));
  // ---- an object shot hit the ship (s0 = the shot) ----
  BLOCK(0x80139FEC, 13)
    r.sb(zero, shot_rec::active, s0);
    r.lh(v0, shot_rec::pos + 0, s0);
    r.lh(v1, shot_rec::pos + 2, s0);
    r.lh(a2, shot_rec::pos + 4, s0);
    r.sra(v0, v0, 1);
    r.sra(v1, v1, 1);
    r.sra(a2, a2, 1);
    r.sh(v0, shot_rec::pos + 0, s0);
    r.sh(v1, shot_rec::pos + 2, s0);
    r.sh(a2, shot_rec::pos + 4, s0);
    r.li(a0, effect_hit);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013A020, 5)
    r.move(a0, s5);
    r.li(a1, 1);
    r.li(a2, 200);
    JAL(set_vibration, r.li(a3, 15));
  BLOCK(0x8013A034, 5)
    r.move(a0, s5);
    r.move(a1, zero);
    r.li(a2, 1);
    JAL(set_vibration, r.li(a3, 5));
  BLOCK(0x8013A048, 2)
    JAL(res_play_sound, r.li(a0, sound_hit));
  BLOCK(0x8013A050, 2)
    J(0x8013A0AC, r.nop());
  // ---- an object ran into the ship ----
  BLOCK(0x8013A058, 9)
    r.sra(v0, s3, 1);
    r.sra(v1, s4, 1);
    r.lui(a1, hi(scratch));
    r.sh(v0, 0, a1);
    r.sh(v1, 2, a1);
    r.li(v0, hit_effect_z);
    r.sh(v0, 4, a1);
    JAL(res_spawn_effect, r.li(a0, effect_hit));
  BLOCK(0x8013A07C, 2)
    JAL(res_play_sound, r.li(a0, sound_hit));
  BLOCK(0x8013A084, 5)
    r.move(a0, s5);
    r.li(a1, 1);
    r.li(a2, 200);
    JAL(set_vibration, r.li(a3, 15));
  BLOCK(0x8013A098, 5)
    r.move(a0, s5);
    r.move(a1, zero);
    r.li(a2, 1);
    JAL(set_vibration, r.li(a3, 5));
  BLOCK(0x8013A0AC, 2)                                // either hit: the ship is lost
    JAL(lose_ship, r.move(a0, s5));
  BLOCK(0x8013A0B4, 11)
    r.lw(ra, 0x30, sp);
    r.lw(s7, 0x2C, sp);
    r.lw(s6, 0x28, sp);
    r.lw(s5, 0x24, sp);
    r.lw(s4, 0x20, sp);
    r.lw(s3, 0x1C, sp);
    r.lw(s2, 0x18, sp);
    r.lw(s1, 0x14, sp);
    r.lw(s0, 0x10, sp);
    JR(ra, r.addiu(sp, sp, 56));
  // ---- absorbing the other player's shots ----
  BLOCK(0x8013A0E0, 4)
    r.lbu(v0, 0, s1);
    r.nop();
    BEQ(v0, zero, 0x8013A160, r.nop());               // free entry
  BLOCK(0x8013A0F0, 4)
    r.lbu(v0, active_from_owner, s1);
    r.nop();
    BEQ(v0, s6, 0x8013A160, r.nop());                 // the player's own shot
  BLOCK(0x8013A100, 16)
    SHOT_DISTANCE_SQUARED();
    r.slt(v0, s7, v0);
    BNE(v0, zero, 0x8013A160, r.li(a0, effect_absorb));   // out of reach
  BLOCK(0x8013A140, 3)
    r.sb(zero, 0, s1);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013A14C, 5)
    r.move(a0, s5);
    r.move(a1, zero);
    r.li(a2, 1);
    JAL(set_vibration, r.li(a3, 1));
  BLOCK(0x8013A160, 5)
    r.addiu(s2, s2, 1);
    r.addiu(s1, s1, shot_rec::size);
    r.slti(v0, s2, player_shot_count);
    BNE(v0, zero, 0x8013A0E0, r.addiu(s0, s0, shot_rec::size));
  // ---- the objects' shots ----
  BLOCK(0x8013A174, 3)
    r.lui(v0, hi(gv_object_shots));
    r.lw(s0, lo(gv_object_shots), v0);
    r.move(s2, zero);
  BLOCK(0x8013A180, 4)
    r.lbu(v0, shot_rec::active, s0);
    r.nop();
    BEQ(v0, zero, 0x8013A1D0, r.nop());
  BLOCK(0x8013A190, 16)
    SHOT_DISTANCE_SQUARED();
    r.slti(v0, v0, shot_reach);
    BNE(v0, zero, 0x80139FEC, r.nop());               // a hit
  BLOCK(0x8013A1D0, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, object_shot_count);
    BNE(v0, zero, 0x8013A180, r.addiu(s0, s0, shot_rec::size));
  // ---- the objects ----
  BLOCK(0x8013A1E0, 3)
    r.lui(v0, hi(gv_obj_slots));
    r.addiu(s0, v0, lo(gv_obj_slots));
    r.move(s2, zero);
  BLOCK(0x8013A1EC, 4)
    r.lw(v0, obj_slot_rec::kind, s0);
    r.nop();
    BEQ(v0, zero, 0x8013A244, r.nop());               // free slot
  BLOCK(0x8013A1FC, 18)
    r.lw(v0, slot_x, s0);
    r.lw(v1, slot_y, s0);
    r.lh(a0, slot_radius, s0);
    r.subu(v0, v0, s3);
    r.subu(v1, v1, s4);
    r.mtc2(v0, gte_ir1);
    r.mtc2(v1, gte_ir2);
    r.mtc2(a0, gte_ir3);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_sqr);
    r.mfc2(v0, gte_mac1);
    r.mfc2(v1, gte_mac2);
    r.mfc2(a0, gte_mac3);
    r.addu(v0, v0, v1);
    r.slt(v0, v0, a0);
    BNE(v0, zero, 0x8013A058, r.nop());               // a hit
  BLOCK(0x8013A244, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, obj_slot_count);
    BNE(v0, zero, 0x8013A1EC, r.addiu(s0, s0, obj_slot_rec::size));
  BLOCK(0x8013A254, 2)
    J(0x8013A0B4, r.nop());
  // ---- protected: one frame less ----
  BLOCK(0x8013A25C, 4)
    r.addiu(v0, v0, -1);
    r.sh(v0, ship_guard, v1);
    J(0x8013A0B4, r.nop());
PSX_END
