// area07's shot pool step routine 0x8013D974, which the guardian's set-up registers with the
// resident program (through the pool start 0x8013DB38), and its burst 0x8013D890.
//
// 0x8013D974 (no argument): every live record (age not 0) from 3 down to 0 ages by 1, adds its
// gravity to vel y, leaves its trail effect (0x8013D810) where it was and moves. Its owner is
// gv_actor_table entry shot_rec.owner (trusted). A contact of the owner's sphere
// (res_actor_sphere_contact(owner, 0) = 6) or a fall more than 0x600 below the owner's y word
// bursts it with flag 0; else a shot below the floor (0x8013D7CC) bursts with flag 1; either
// ends its visit. Else the shot model record 0x80141F90 takes its position and its normalised
// velocity and is drawn (0x8013D208, index 3), and the owner's actor_rec.sphere gets a
// res_actor_add_sphere_alt sphere of radius 100 at the shot (class words 0x201, 0x203).
// Frame 72: s0 +48 (the record), s2 +52 (the owner), s3 +56 (the shot model), s4 +60 (the
// index), s5 +64 (gv_actor_table), ra +68.
//
// 0x8013D890 (a0 = record, a1 = flag): the record's position copied (sp+24, then sp+16), age
// 0, the burst effect (0x8013D850) at it and sound 0x4D there (res_play_sound_at). With the
// flag and shot_rec.floor_query both non-zero gv_rand_seed advances (5 seed + 1), and when its
// bits 8-15 are below 0x80, res_scene_query(1, fresh copy of the position, 3, 0). Frame 48:
// s0 +32 (the record), s1 +36 (the flag), ra +40.
#include "guest/area07/shots.h"
#include "shared/seed_advance.h"
#include "slot_b/area02/shot_library.h"

using namespace psx;
using namespace area07;

namespace {
constexpr int16_t stride = shot_rec::size;
constexpr int16_t pos_x = shot_rec::pos, pos_y = pos_x + 2, pos_z = pos_x + 4;
constexpr int16_t owner_y = actor_rec::pos + 4;
constexpr int16_t hit_code = 6, owner_drop = 0x600;
constexpr int16_t burst_sound = 0x4D, query_kind = 1, query_arg = 3;
constexpr uint32_t each = 0x8013D9B0, draw = 0x8013DA84, skip = 0x8013DB08, burst_end = 0x8013D960;
constexpr uint32_t after_hit_burst = 0x8013DA60;

// The floor test's block is also where the burst after a contact or a fall returns (ra is then
// that block's own address): that visit is over, so the floor test, draw and sphere are not
// made for the shot just freed.
PSX_INLINE bool back_from_hit_burst(Cpu& r) { return r.get(ra) == after_hit_burst; }
}  // namespace

PSX_ROUTINE(8013D890, 8013D8E8, 8013D8F4, 8013D960)
  BLOCK(0x8013D890, 22)
    r.addiu(sp, sp, -48);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sw(ra, 40, sp);
    SHOT_POINT_ON_STACK(24, 16);                      // the point at sp+24, then at sp+16
    r.sh(zero, shot_rec::age, s0);                    // free from now on
    JAL(shot_burst_fx, r.move(a0, s0));
  BLOCK(0x8013D8E8, 3)
    r.li(a0, burst_sound);
    JAL(res_play_sound_at, r.addiu(a1, sp, 16));
  BLOCK(0x8013D8F4, 2)
    BEQ(s1, zero, burst_end, r.lh(v0, shot_rec::floor_query, s0));
  BLOCK(0x8013D8FC, 3)
    r.nop();
    BEQ(v0, zero, burst_end, r.lui(v1, hi(gv_rand_seed)));
  BLOCK(0x8013D908, 11)
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sltiu(v0, v0, 0x80);
    BEQ(v0, zero, burst_end, r.nop());                // one chance in two
  BLOCK(0x8013D934, 11)
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a0, pos_z, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.li(a0, query_kind);
    r.addiu(a1, sp, 16);
    r.li(a2, query_arg);
    JAL(res_scene_query, r.move(a3, zero));
  BLOCK(burst_end, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

PSX_ROUTINE(8013D974, 8013D9F8, 8013DA34, 8013DA60, 8013DA68, 8013DA7C, 8013DAD0, 8013DAD8, 8013DB04)
  BLOCK(0x8013D974, 15)
    r.addiu(sp, sp, -72);
    r.sw(s3, 56, sp);
    r.lui(s3, hi(gv_shot_model));
    r.addiu(s3, s3, lo(gv_shot_model));
    r.sw(s4, 60, sp);
    r.li(s4, shot_count - 1);
    r.sw(s5, 64, sp);
    r.lui(s5, hi(gv_actor_table));
    r.addiu(s5, s5, lo(gv_actor_table));
    r.sw(s0, 48, sp);
    r.lui(s0, hi(gv_shots));
    r.addiu(s0, s0, lo(gv_shots));
    r.addiu(s0, s0, (shot_count - 1) * stride);       // record 3 first
    r.sw(ra, 68, sp);
    r.sw(s2, 52, sp);
  BLOCK(each, 4)                                      // each record
    r.lh(v0, shot_rec::age, s0);
    r.nop();
    BEQ(v0, zero, skip, r.addiu(v0, v0, 1));          // free
  BLOCK(0x8013D9C0, 14)
    r.sh(v0, shot_rec::age, s0);
    r.lhu(v0, shot_rec::vel + 2, s0);
    r.lhu(v1, shot_rec::gravity, s0);
    r.lh(a0, shot_rec::owner, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, shot_rec::vel + 2, s0);
    r.sll(v0, a0, 3);                                 // owner = table + 228 i
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.addu(s2, v0, s5);
    JAL(shot_trail_fx, r.move(a0, s0));               // where the shot was
  BLOCK(0x8013D9F8, 15)
    SHOT_ADVANCE();
    r.move(a0, s2);
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013DA34, 3)
    r.li(v1, hit_code);
    BEQ(v0, v1, 0x8013DA58, r.move(a1, zero));        // a contact
  BLOCK(0x8013DA40, 6)
    r.lw(v0, owner_y, s2);
    r.lh(v1, pos_y, s0);
    r.addiu(v0, v0, owner_drop);
    r.slt(v0, v0, v1);
    BEQ(v0, zero, after_hit_burst, r.nop());          // not fallen below the owner
  BLOCK(0x8013DA58, 2)
    JAL(shot_burst, r.move(a0, s0));
  BLOCK(after_hit_burst, 2)
    if (back_from_hit_burst(r)) GOTO_BLOCK(skip);
    JAL(shot_floor_test, r.move(a0, s0));
  BLOCK(0x8013DA68, 2)
    BEQ(v0, zero, draw, r.move(a0, s0));
  BLOCK(0x8013DA70, 3)                                // below the floor
    r.li(a1, 1);
    JAL(shot_burst, r.nop());
  BLOCK(0x8013DA7C, 2)
    J(0x8013DB0C, r.addiu(s4, s4, -1));
  BLOCK(draw, 19)                                     // flight goes on: the shot model there
    SHOT_MODEL_AT(s3);
  BLOCK(0x8013DAD0, 2)
    JAL(model_slot_draw, r.li(a0, shot_model_index));
  BLOCK(0x8013DAD8, 11)
    SHOT_SPHERE_AT(s2, area02::shots::shot_radius, area02::shots::shot_class_a, area02::shots::shot_class_b);
  BLOCK(0x8013DB04, 1)
    r.sw(v0, actor_rec::sphere, s2);
  BLOCK(skip, 1)
    r.addiu(s4, s4, -1);
  BLOCK(0x8013DB0C, 2)
    BGEZ(s4, each, r.addiu(s0, s0, -stride));
  BLOCK(0x8013DB14, 8)
    r.lw(ra, 68, sp);
    r.lw(s5, 64, sp);
    r.lw(s4, 60, sp);
    r.lw(s3, 56, sp);
    r.lw(s2, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
