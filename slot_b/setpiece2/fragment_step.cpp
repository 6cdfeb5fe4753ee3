// The fragment step (guest 0x8013EE1C, a0 = the owner of the fragments' collision bodies):
// both entries of sp2_fragments, 0 then 1; an idle entry (state 0) is skipped, any other is
// moved by its velocity (16-bit sums) and then, by its state:
// - 1 flying: vx := 31 vx / 32 (toward zero), vy += 5; once y is -4128 or lower down it
//   lands - y := -4128, vx = vy := 0, vz := -48 - bits 8-12 of a draw of gv_rand_seed,
//   state 2, sound 148; every flying frame ends with effect group 207 and res_emit_at_point
//   at the fragment;
// - 2 sliding: camera shake 0; past z -512 the entry is freed (the frame still runs on);
//   2 or 3 dust groups (bit 8 of a draw), each at x + 4 (bits 8-15 of a draw - 128) of kind
//   207 + bit 8 of another draw; a draw with bits 8-12 clear rumbles (sound 149), once per
//   call at most; then the body set-up 0x8013D3EC (radius 256, class words 512 | 1 and 512)
//   at x - 640, x and x + 640, the position put back;
// - any other state: moved only.
//
// Frame 72: the fifth argument word at sp+16 (512 for the body set-ups), the dust point s16
// x, y, z at sp+24; s0..s7 at sp+32..+60, fp at +64, ra at +68. s0 = the entry, s1 = the
// owner, s2 = the rumble flag, s3 = the seed's page, s4 = the entry index, s5 = the dust
// groups to make, fp = those made, s6 = 0x80140000.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t body_set_up = 0x8013D3EC;     // a0 = body slot, a1 = owner, a2 = radius, a3, sp+16 = class words
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t mode_page = 0x80140000;
constexpr int16_t floor_y = -4128, slide_end = -512;
constexpr int16_t gravity = 5;
constexpr uint32_t slide_speed = 0xFFD0;          // -48 as a halfword
constexpr uint32_t trail_group = 207, landing_sound = 148, rumble_sound = 149;
constexpr int16_t row = 640;
constexpr uint32_t body_radius = 256, body_class = 512;
constexpr int16_t fifth = 16, dust = 24;
constexpr int16_t fx = sp2_fragment_rec::pos_x, fy = sp2_fragment_rec::pos_y, fz = sp2_fragment_rec::pos_z;
constexpr int16_t fvx = sp2_fragment_rec::vel_x, fvy = sp2_fragment_rec::vel_y, fvz = sp2_fragment_rec::vel_z;
static_assert(hi(sp2_group_params) == hi(mode_page));
}  // namespace

// x := x + D (16 bits), four instructions.
#define FRAGMENT_SHIFT_X(D)                          \
    r.lhu(v0, fx, s0);                               \
    r.nop();                                         \
    r.addiu(v0, v0, (D));                            \
    r.sh(v0, fx, s0)

// The body set-up at the entry's point: four instructions and the call.
#define FRAGMENT_BODY()                              \
    r.move(a0, s0);                                  \
    r.move(a1, s1);                                  \
    r.li(a2, body_radius);                           \
    JAL(body_set_up, r.li(a3, body_class))

// The body "is a second translation of the same guest code, covering every block from the loop
// head on": the loop head 0x8013EE6C and what follows it.
PSX_BODY_ACCEPTS(8013EE1C, 8013EE6C, 8013EE7C, 8013EEBC, 8013EEC4, 8013EECC, 8013EEE4, 8013EEE8, 8013EF08,
                 8013EF50, 8013EF64, 8013EF6C, 8013EF74, 8013EF7C, 8013EF90, 8013EF94, 8013EFBC, 8013F030,
                 8013F040, 8013F06C, 8013F074, 8013F098, 8013F0BC, 8013F0E0, 8013F0F0, 8013F100)
PSX_ROUTINE(8013EE1C, 8013EF50, 8013EF64, 8013EF6C, 8013EF7C, 8013F030, 8013F074, 8013F098, 8013F0BC, 8013F0E0)
  BLOCK(0x8013EE1C, 20)
    r.addiu(sp, sp, -72);
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    r.sw(s0, 32, sp);
    r.move(s1, a0);
    r.move(s2, zero);                                 // no rumble yet
    r.lui(s0, hi(sp2_fragments));
    r.addiu(s0, s0, lo(sp2_fragments));
    r.move(s4, zero);
    r.lui(s3, hi(gv_rand_seed));
    r.lui(s6, hi(mode_page));
    r.li(v0, body_class);
    r.sw(v0, fifth, sp);
  BLOCK(0x8013EE6C, 4)                                // loop head: idle entries are skipped
    r.lbu(v0, sp2_fragment_rec::state, s0);
    r.nop();
    BEQ(v0, zero, 0x8013F0F0, r.nop());
  BLOCK(0x8013EE7C, 16)                               // move, then by the state
    r.lhu(v0, fx, s0);
    r.lhu(v1, fvx, s0);
    r.lhu(a0, fy, s0);
    r.addu(v0, v0, v1);
    r.lhu(v1, fvy, s0);
    r.sh(v0, fx, s0);
    r.addu(a0, a0, v1);
    r.lhu(v0, fz, s0);
    r.lhu(v1, fvz, s0);
    r.sh(a0, fy, s0);
    r.addu(v0, v0, v1);
    r.sh(v0, fz, s0);
    r.lbu(v1, sp2_fragment_rec::state, s0);
    r.li(v0, sp2_fragment_flying);
    BEQ(v1, v0, 0x8013EECC, r.li(v0, sp2_fragment_sliding));
  BLOCK(0x8013EEBC, 2)
    BEQ(v1, v0, 0x8013EF74, r.nop());
  BLOCK(0x8013EEC4, 2)                                // any other state: moved only
    J(0x8013F0F0, r.nop());
  BLOCK(0x8013EECC, 6)                                // flying: vx x 31 / 32, vy + 5
    r.lh(v0, fvx, s0);
    r.lhu(a1, fvy, s0);
    r.sll(v1, v0, 5);
    r.subu(v0, v1, v0);
    BGEZ(v0, 0x8013EEE8, r.addiu(a1, a1, gravity));
  BLOCK(0x8013EEE4, 1)
    r.addiu(v0, v0, 31);
  BLOCK(0x8013EEE8, 8)
    r.sra(v0, v0, 5);
    r.sh(v0, fvx, s0);
    r.sh(a1, fvy, s0);
    r.lh(v0, fy, s0);
    r.nop();
    r.slti(v0, v0, floor_y);
    BNE(v0, zero, 0x8013EF50, r.nop());               // still above the floor
  BLOCK(0x8013EF08, 18)                               // lands: it slides on toward -z
    r.li(v0, floor_y);
    r.sh(v0, fy, s0);
    r.sh(zero, fvx, s0);
    r.sh(zero, fvy, s0);
    SEED_ADVANCE(v0, a0, seed, s3, r.li(v1, slide_speed));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x1F);
    r.subu(v0, v1, v0);
    r.sh(v0, fvz, s0);
    r.li(v0, sp2_fragment_sliding);
    r.sb(v0, sp2_fragment_rec::state, s0);
    JAL(res_play_sound, r.li(a0, landing_sound));
  BLOCK(0x8013EF50, 5)                                // the trail of a flying frame
    r.li(a0, trail_group);
    r.addiu(a1, s0, fx);
    r.addiu(a2, s6, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013EF64, 2)
    JAL(res_emit_at_point, r.addiu(a0, s0, fx));
  BLOCK(0x8013EF6C, 2)
    J(0x8013F0F0, r.nop());
  BLOCK(0x8013EF74, 2)                                // sliding: shake
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013EF7C, 5)
    r.lh(v0, fz, s0);
    r.nop();
    r.slti(v0, v0, slide_end);
    BEQ(v0, zero, 0x8013EF94, r.nop());
  BLOCK(0x8013EF90, 1)                                // past the end: free (the frame runs on)
    r.sb(zero, sp2_fragment_rec::state, s0);
  BLOCK(0x8013EF94, 10)                               // 2 or 3 dust groups
    SEED_ADVANCE(v0, a0, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    r.addiu(s5, v0, 2);
    r.move(fp, zero);
  BLOCK(0x8013EFBC, 29)                               // one dust group beside the fragment
    SEED_ADVANCE(v0, a0, seed, s3, r.lhu(v1, fx, s0));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 2);
    r.addu(v0, v1, v0);
    r.sh(v0, dust + 0, sp);
    r.lhu(v0, fy, s0);
    r.lhu(v1, fz, s0);
    r.sh(v0, dust + 2, sp);
    r.sh(v1, dust + 4, sp);
    SEED_ADVANCE(v0, a0, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 1);
    r.addiu(a0, v0, trail_group);                     // 207 or 208
    r.addiu(a1, sp, dust);
    r.addiu(a2, s6, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013F030, 4)
    r.addiu(fp, fp, 1);
    r.slt(v0, fp, s5);
    BNE(v0, zero, 0x8013EFBC, r.nop());
  BLOCK(0x8013F040, 11)                               // one chance in 32 of a rumble, once a call
    SEED_ADVANCE(v0, a0, seed, s3, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x1F);
    r.or_(v0, v0, s2);
    BNE(v0, zero, 0x8013F074, r.li(a0, rumble_sound));
  BLOCK(0x8013F06C, 2)
    JAL(res_play_sound, r.li(s2, 1));
  BLOCK(0x8013F074, 9)                                // bodies at x - 640, x, x + 640
    FRAGMENT_SHIFT_X(-row);
    FRAGMENT_BODY();
  BLOCK(0x8013F098, 9)
    FRAGMENT_SHIFT_X(row);
    FRAGMENT_BODY();
  BLOCK(0x8013F0BC, 9)
    FRAGMENT_SHIFT_X(row);
    FRAGMENT_BODY();
  BLOCK(0x8013F0E0, 4)                                // back where it was
    FRAGMENT_SHIFT_X(-row);
  BLOCK(0x8013F0F0, 4)                                // the next entry
    r.addiu(s4, s4, 1);
    r.slti(v0, s4, sp2_fragment_count);
    BNE(v0, zero, 0x8013EE6C, r.addiu(s0, s0, sp2_fragment_rec::size));
  BLOCK(0x8013F100, 12)
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
