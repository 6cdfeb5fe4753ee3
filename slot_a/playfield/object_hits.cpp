// The object hit step (guest 0x8013A2C8): a0 = object slot e, no result. The object update
// pass runs it for every used slot after the slot's pass and before its draw.
//
// obj = e + 4. An object outside the field (x + 3072 above 6144 unsigned, or y outside
// -1920..1920) frees its slot (kind word 0) and nothing else happens. Otherwise each of
// the 24 player shots that is active is tested: dx^2 + dy^2 < r^2 (dx, dy from the shot's
// s16 position, r = obj_rec.radius; the squares from the GTE's SQR on IR1..IR3) is a hit:
// the shot ends, obj_rec.flash := 1 and the owner's slot scores 1; kind word 1 is pushed
// by the shot's direction >> 9; obj_rec.hits - 1 at 0 or below destroys the object:
// the kind's gv_kind_award points to the owner, its message at (x >> 3) + 192,
// (y >> 3) + 120 in the owner's colour (func_8013825C), the slot freed, effect 0x105 at
// half the position (three s16 at sp+16), a marker (func_8013B8B8(1, &pos, &shot dir)) when
// gv_destroy_count was a multiple of 8 before its increment, sound 0x6E, and the step
// returns without testing the remaining shots.
//
// Frame 48: s0 +24 (obj), s1 +28 (the shot's direction field), s2 +32 (e), s3 +36
// (gv_chase_targets, the base of gv_destroy_count), ra +40. The shot loop keeps x in a1,
// y in a2, r in t1 and the shots left in t0; it makes no call until the destruction.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t slot_x = obj_slot_rec::obj + obj_rec::pos + 0;
constexpr int16_t slot_y = obj_slot_rec::obj + obj_rec::pos + 4;
constexpr int16_t field_half_width = 3072, field_width = 6144;
constexpr int16_t field_half_height = 1920;
// Shot fields from the direction field that s1 points at.
constexpr int16_t shot_x = static_cast<int16_t>(shot_rec::pos + 0 - shot_rec::dir);
constexpr int16_t shot_y = static_cast<int16_t>(shot_rec::pos + 2 - shot_rec::dir);
constexpr int16_t shot_owner = static_cast<int16_t>(shot_rec::owner - shot_rec::dir);
constexpr int16_t shot_active = static_cast<int16_t>(shot_rec::active - shot_rec::dir);
constexpr uint32_t first_score = gv_slots + slot_rec::score;
constexpr int16_t award_points = 0, award_text = 4;
constexpr int16_t destroy_count_from_base = gv_destroy_count - gv_chase_targets;
}  // namespace

// The body: "With a pc it accepts 0x8013A4A4, 0x8013A4DC, 0x8013A4F8, 0x8013A508, 0x8013A510 and
// 0x8013A52C".
PSX_BODY_ACCEPTS(8013A2C8, 8013A4A4, 8013A4DC, 8013A4F8, 8013A508, 8013A510, 8013A52C)
PSX_ROUTINE(8013A2C8, 8013A4A4, 8013A4DC, 8013A508, 8013A510)
  BLOCK(0x8013A2C8, 13)
    r.addiu(sp, sp, -48);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lw(a1, slot_x, s2);                             // x
    r.nop();
    r.addiu(v0, a1, field_half_width);
    r.sltiu(v0, v0, field_width + 1);                 // -3072 <= x <= 3072 in one unsigned test
    BEQ(v0, zero, 0x8013A518, r.addiu(s0, s2, obj_slot_rec::obj));
  BLOCK(0x8013A2FC, 5)
    r.lw(a2, slot_y, s2);                             // y
    r.nop();
    r.slti(v0, a2, -field_half_height);
    BNE(v0, zero, 0x8013A518, r.slti(v0, a2, field_half_height + 1));
  BLOCK(0x8013A310, 2)
    BEQ(v0, zero, 0x8013A518, r.lui(v0, hi(gv_player_shots)));
  BLOCK(0x8013A318, 6)
    r.lw(s1, lo(gv_player_shots), v0);
    r.lh(t1, obj_rec::radius, s0);                    // r, once for all shots
    r.lui(s3, hi(gv_chase_targets));
    r.addiu(s3, s3, lo(gv_chase_targets));
    r.addiu(s1, s1, shot_rec::dir);
    r.li(t0, 24);
  BLOCK(0x8013A330, 4)
    // shot entry: s1 = its direction field
    r.lbu(v0, shot_active, s1);
    r.nop();
    BEQ(v0, zero, 0x8013A520, r.nop());
  BLOCK(0x8013A340, 19)
    r.lh(v0, shot_x, s1);
    r.nop();
    r.subu(v0, v0, a1);
    r.mtc2(v0, gte_ir1);
    r.lh(v1, shot_y, s1);
    r.nop();
    r.subu(v1, v1, a2);
    r.mtc2(v1, gte_ir2);
    r.mtc2(t1, gte_ir3);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_sqr);
    r.mfc2(v0, gte_mac1);
    r.mfc2(v1, gte_mac2);
    r.mfc2(a0, gte_mac3);
    r.addu(v0, v0, v1);
    r.slt(v0, v0, a0);                                // dx^2 + dy^2 < r^2
    BEQ(v0, zero, 0x8013A520, r.nop());
  BLOCK(0x8013A38C, 20)
    // a hit: the shot ends, the object flashes, the owner scores 1
    r.sb(zero, shot_active, s1);
    r.li(v0, 1);
    r.sb(v0, obj_rec::flash, s0);
    r.lbu(v0, shot_owner, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sll(v1, v0, 3);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);                                 // 56 (owner - 1)
    r.lui(v0, hi(first_score));
    r.addiu(v0, v0, lo(first_score));
    r.addu(v1, v1, v0);
    r.lw(v0, 0, v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, 0, v1);
    r.lw(v1, obj_slot_rec::kind, s2);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013A414, r.nop());
  BLOCK(0x8013A3DC, 14)
    // kind word 1: pushed along the shot by dir >> 9
    r.lh(v0, 0, s1);
    r.nop();
    r.sra(v0, v0, 9);
    r.lw(v1, obj_rec::vel + 0, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::vel + 0, s0);
    r.lh(v0, 2, s1);
    r.nop();
    r.sra(v0, v0, 9);
    r.lw(v1, obj_rec::vel + 4, s0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sw(v1, obj_rec::vel + 4, s0);
  BLOCK(0x8013A414, 8)
    r.lhu(v0, obj_rec::hits, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, obj_rec::hits, s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    BGTZ(v0, 0x8013A520, r.nop());                        // hits left: the next shot
  BLOCK(0x8013A434, 28)
    // destroyed: the kind's points to the owner, and its message at (x >> 3) + 192, (y >> 3) + 120
    r.lbu(v0, shot_owner, s1);
    r.lw(v1, obj_slot_rec::kind, s2);
    r.addiu(a3, v0, -1);                              // p, also the message's colour index
    r.addiu(v1, v1, -1);                              // k
    r.sll(v1, v1, 3);
    r.lui(v0, hi(gv_kind_award));
    r.addiu(v0, v0, lo(gv_kind_award));
    r.addu(v1, v1, v0);
    r.lw(t2, award_points, v1);
    r.lw(a2, award_text, v1);
    r.sll(v0, a3, 3);
    r.subu(v0, v0, a3);
    r.sll(v0, v0, 3);
    r.lui(v1, hi(first_score));
    r.addiu(v1, v1, lo(first_score));
    r.addu(v0, v0, v1);
    r.lw(v1, 0, v0);
    r.nop();
    r.addu(v1, v1, t2);
    r.sw(v1, 0, v0);
    r.lw(a0, obj_rec::pos + 0, s0);
    r.lw(a1, obj_rec::pos + 4, s0);
    r.nop();
    r.sra(a0, a0, 3);
    r.sra(a1, a1, 3);
    r.addiu(a0, a0, 192);
    JAL(add_message, r.addiu(a1, a1, 120));
  BLOCK(0x8013A4A4, 14)
    // the slot is free; the burst at half the position
    r.sw(zero, obj_slot_rec::kind, s2);
    r.lw(v0, obj_rec::pos + 0, s0);
    r.lw(v1, obj_rec::pos + 4, s0);
    r.lw(a0, obj_rec::pos + 8, s0);
    r.sra(v0, v0, 1);
    r.sra(v1, v1, 1);
    r.sra(a0, a0, 1);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.li(a0, 0x105);
    r.addiu(a1, sp, 16);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013A4DC, 7)
    r.lw(v0, destroy_count_from_base, s3);
    r.nop();
    r.addiu(v1, v0, 1);
    r.sw(v1, destroy_count_from_base, s3);
    r.andi(v0, v0, 7);
    BNE(v0, zero, 0x8013A508, r.nop());                   // a marker after every eighth
  BLOCK(0x8013A4F8, 4)
    r.li(a0, 1);
    r.addiu(a1, s0, obj_rec::pos);
    JAL(add_marker, r.move(a2, s1));
  BLOCK(0x8013A508, 2)
    JAL(res_play_sound, r.li(a0, 0x6E));
  BLOCK(0x8013A510, 2)
    J(0x8013A52C, r.nop());
  BLOCK(0x8013A518, 2)
    // outside the field: the slot is freed, nothing else
    J(0x8013A52C, r.sw(zero, obj_slot_rec::kind, s2));
  BLOCK(0x8013A520, 3)
    r.addiu(t0, t0, -1);
    BNE(t0, zero, 0x8013A330, r.addiu(s1, s1, shot_rec::size));
  BLOCK(0x8013A52C, 7)
    r.lw(ra, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
