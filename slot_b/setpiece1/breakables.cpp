// The three breakable objects of the fight's second part (sp_breakables, 12 bytes each) and
// their twelve debris fragments (sp_debris, 44 bytes each): the sector choice, the strike,
// the per-frame life cycle, the fragment launch and the two resets.
//
// Every report to the resident program is res_post_event(9, n, value) with n = object + 1.
// Object 0 owns fragments 6..11, object 1 fragments 0..2, object 2 fragments 3..5.
//
// Random draws advance gv_rand_seed inline (seed * 5 + 1, stored back before use) and take
// bits 8-15 (0..0xFF), bits 8-13 (0..0x3F) or seed >> 9 (0..0x7F) of the new seed.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t set_breakable_state = 0x80142508;
constexpr uint32_t launch_fragment = 0x80142924;
constexpr uint32_t particles_burst = 0x8013D4A4;

constexpr uint32_t event_breakable = 9;
constexpr uint32_t hit_count = 0x32;               // frames of the hit state
constexpr uint32_t broken_wait = 0xB4;             // frames broken before returning
constexpr uint32_t return_count = 0x1E;            // frames of the return
constexpr uint32_t hit_fx_kind = 6;                // the four effects around a hit object, every frame
constexpr uint32_t hit_fx_count = 4;
constexpr uint32_t break_sound = 0x6C;

// Strike: the object is chosen by the point's x alone.
constexpr int16_t strike_band = 0x3E8;             // |x| up to here: object 0
constexpr uint32_t strike_shake = 2;
constexpr uint32_t strike_sounds[3] = {0x80, 0x6C, 0x60};

// Sector choice: the diagonals through x 0, z 0x1000.
constexpr int16_t sector_apex_z = 0x1000;

// Fragment launch.
constexpr int16_t launch_vel_bias = 0x20;          // vel x, z = (bits 8-13) - 0x20
constexpr int16_t launch_rise = 0x1A;              // vel y = -(bits 8-13) - 0x1A

// Fixed places of the objects (a breakable reset writes them every time).
constexpr int16_t obj0_z = 0x8FC, side_x = 0x708, side_z = 0xCD0, obj_y = -0x3000;

constexpr uint32_t seed_hi = hi(gv_rand_seed);
constexpr int16_t seed_lo = lo(gv_rand_seed);
constexpr int16_t b_state = sp_breakable_rec::state;
constexpr int16_t b_count = sp_breakable_rec::count;
constexpr int16_t b_wait = sp_breakable_rec::wait;

static_assert(hi(sp_breakables) == 0x8014 && hi(sp_debris) == 0x8014);
static_assert(hi(sp_debris_homes) == 0x8014 && hi(sp_debris_model_ids) == 0x8014);
}  // namespace

// ---- func_801423E8: breakable reset ----
// All three objects ready, each reported with value 0 (the counter is incremented before
// the call, so object i reports i + 1), then their fixed places. Count and wait bytes keep
// their values. Frame 32 bytes: s0 the object, s1 the counter, s2 the limit 3, at
// sp+16..sp+24, ra at sp+28.
PSX_ROUTINE(801423E8, 80142434)
  BLOCK(0x801423E8, 10)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.li(s2, sp_breakable_count);
    r.sw(s1, 20, sp);
    r.move(s1, zero);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(sp_breakables));
    r.addiu(s0, s0, lo(sp_breakables));
    r.sw(ra, 28, sp);
    r.nop();
  BLOCK(0x80142410, 9)                                // object s1: ready, then reported
    r.li(v0, sp_breakable_ready);
    r.sb(v0, b_state, s0);
    r.addiu(s1, s1, 1);
    r.li(a0, event_breakable);
    r.move(a1, s1);
    r.move(a2, zero);
    r.nop();
    JAL(res_post_event, r.addiu(s0, s0, sp_breakable_rec::size));
  BLOCK(0x80142434, 3)
    r.slt(v0, s1, s2);
    BNE(v0, zero, 0x80142410, r.nop());
  BLOCK(0x80142440, 24)                               // the places, in the guest's store order
    r.lui(v1, hi(sp_breakables));
    r.addiu(v1, v1, lo(sp_breakables));
    r.li(v0, obj0_z);
    r.sh(zero, sp_breakable_rec::pos_x, v1);
    r.sh(v0, sp_breakable_rec::pos_z, v1);
    r.li(v0, -side_x);
    r.sh(v0, sp_breakable_rec::size + sp_breakable_rec::pos_x, v1);
    r.li(a0, obj_y);
    r.sh(a0, sp_breakable_rec::pos_y, v1);
    r.sh(a0, sp_breakable_rec::size + sp_breakable_rec::pos_y, v1);
    r.li(v0, side_z);
    r.sh(v0, sp_breakable_rec::size + sp_breakable_rec::pos_z, v1);
    r.li(a1, side_x);
    r.sh(a1, 2 * sp_breakable_rec::size + sp_breakable_rec::pos_x, v1);
    r.sh(a0, 2 * sp_breakable_rec::size + sp_breakable_rec::pos_y, v1);
    r.sh(v0, 2 * sp_breakable_rec::size + sp_breakable_rec::pos_z, v1);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.nop();
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- func_801424A0: sector of a point ----
// x = (s16) a0, d = (s16) (a1 - 0x1000), signed: x > 0 gives 2 when -x < d, x < 0 gives 1
// when x < d, anything else 0. Only the low 16 bits of a0 and a1 count. Leaf.
PSX_ROUTINE(801424A0)
  BLOCK(0x801424A0, 7)
    r.sll(v0, a0, 16);
    r.sra(a0, v0, 16);                                // x
    r.addiu(v0, a1, -sector_apex_z);
    r.sll(v0, v0, 16);
    r.sra(a1, v0, 16);                                // d
    BLEZ(a0, 0x801424D8, r.nop());
  BLOCK(0x801424BC, 4)                                // x > 0
    r.subu(v0, zero, a0);
    r.slt(v0, v0, a1);
    BEQ(v0, zero, 0x801424F8, r.nop());
  BLOCK(0x801424CC, 3)
    r.li(v0, 2);
    J(0x801424FC, r.nop());
  BLOCK(0x801424D8, 2)                                // x = 0: sector 0
    BGEZ(a0, 0x801424F8, r.nop());
  BLOCK(0x801424E0, 3)                                // x < 0
    r.slt(v0, a0, a1);
    BEQ(v0, zero, 0x801424F8, r.nop());
  BLOCK(0x801424EC, 3)
    r.li(v0, 1);
    J(0x801424FC, r.nop());
  BLOCK(0x801424F8, 1)
    r.move(v0, zero);
  BLOCK(0x801424FC, 3)
    r.andi(v0, v0, 0xFF);
    JR(ra, r.nop());
PSX_END

// ---- func_80142508: state of object a0 := low byte of a1; v0 = the object. Leaf. ----
PSX_ROUTINE(80142508)
  BLOCK(0x80142508, 8)
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 12 * a0
    r.lui(v1, hi(sp_breakables));
    r.addiu(v1, v1, lo(sp_breakables));
    r.addu(v0, v0, v1);
    JR(ra, r.sb(a1, b_state, v0));
PSX_END

// ---- func_80142528: strike at the point a0 ----
// The object of the point's x band (x < -0x3E8: 1; x <= 0x3E8: 0; else 2) goes into the hit
// state with count 0x32 whatever its state; then the strike effect at the point, a
// particle burst around it, camera shake 2 and sounds 0x80, 0x6C, 0x60. Frame 40 bytes:
// the fifth argument at sp+16, s0 (the point) at sp+24, s1 (the object) at sp+28, ra at
// sp+32.
PSX_ROUTINE(80142528, 80142574, 801425B0, 801425B8, 801425C0, 801425C8, 801425D0, 801425D8)
  BLOCK(0x80142528, 10)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 32, sp);
    r.sw(s1, 28, sp);
    r.lh(v1, 0, s0);                                  // x
    r.nop();
    r.slti(v0, v1, -strike_band);
    BEQ(v0, zero, 0x80142558, r.nop());
  BLOCK(0x80142550, 2)
    J(0x80142568, r.li(a0, 1));
  BLOCK(0x80142558, 3)
    r.slti(v0, v1, strike_band + 1);
    BNE(v0, zero, 0x80142568, r.move(a0, zero));
  BLOCK(0x80142564, 1)
    r.li(a0, 2);
  BLOCK(0x80142568, 3)
    r.move(s1, a0);
    JAL(set_breakable_state, r.li(a1, sp_breakable_hit));
  BLOCK(0x80142574, 15)
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(sp_breakables));
    r.addiu(v1, v1, lo(sp_breakables));
    r.addu(v0, v0, v1);
    r.li(v1, hit_count);
    r.sb(v1, b_count, v0);
    r.move(a0, s0);
    r.lui(a1, hi(gv_stage_strike_fx));
    r.addiu(a1, a1, lo(gv_stage_strike_fx));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x801425B0, 2)
    JAL(particles_burst, r.move(a0, s0));
  BLOCK(0x801425B8, 2)
    JAL(res_shake_camera, r.li(a0, strike_shake));
  BLOCK(0x801425C0, 2)
    JAL(res_play_sound, r.li(a0, strike_sounds[0]));
  BLOCK(0x801425C8, 2)
    JAL(res_play_sound, r.li(a0, strike_sounds[1]));
  BLOCK(0x801425D0, 2)
    JAL(res_play_sound, r.li(a0, strike_sounds[2]));
  BLOCK(0x801425D8, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- func_801425EC: one frame of the three objects ----
// For each object r with n = its index + 1, by r.state:
//   1 or above 3  nothing;
//   0 broken      wait - 1; at 0: state 3, count 0x1E (no report);
//   3 returning   count - 1; not 0: report 2 | (count & 1); 0: report 0, then state 1;
//   2 hit         count - 1; not 0: report count & 1, then four effects of kind 6 at
//                 (x + 12 (b1 - 0x80), y, z + 12 (b2 - 0x80)) around r; 0: report 3,
//                 state 0, wait 0xB4, the object's fragments launched in ascending order,
//                 sound 0x6C.
// Frame 64 bytes: the effect point at sp+16 (s16 x, y, z), s0..s7 at sp+24..sp+52, ra at
// sp+56. s0 the object index, s1 the object, s2 n, s3 the effects left, s4 the last
// fragment of the launching group, s5 the fragment, s6 the seed's upper half, s7 = 2.
PSX_ROUTINE(801425EC, 801426C4, 80142708, 8014272C, 8014274C, 80142764, 8014277C, 80142808, 80142844,
            80142860)
  BLOCK(0x801425EC, 15)
    r.addiu(sp, sp, -64);
    r.sw(s7, 52, sp);
    r.li(s7, sp_breakable_hit);
    r.sw(s6, 48, sp);
    r.lui(s6, seed_hi);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.lui(s1, hi(sp_breakables));
    r.addiu(s1, s1, lo(sp_breakables));
    r.sw(s0, 24, sp);
    r.move(s0, zero);
    r.sw(ra, 56, sp);
  // ---- object s0: dispatch on its state ----
  BLOCK(0x80142628, 5)
    r.lbu(v1, b_state, s1);
    r.addiu(s2, s0, 1);                               // n
    r.sltiu(v0, v1, 4);
    BEQ(v0, zero, 0x80142868, r.nop());               // above 3: nothing
  BLOCK(0x8014263C, 3)
    r.li(v0, sp_breakable_ready);
    BEQ(v1, v0, 0x80142868, r.nop());                 // ready: nothing
  BLOCK(0x80142648, 2)
    BEQ(v1, zero, 0x801426CC, r.nop());
  BLOCK(0x80142650, 2)
    BEQ(v1, s7, 0x80142688, r.nop());
  BLOCK(0x80142658, 2)
    J(0x80142810, r.nop());                           // returning
  // ---- the group of the breaking object: s5 = its first fragment, s4 = its last ----
  BLOCK(0x80142660, 4)
    r.li(v0, 1);
    r.li(s4, 2);
    BEQ(s0, v0, 0x8014275C, r.move(s5, zero));        // object 1: fragments 0..2
  BLOCK(0x80142670, 4)
    r.li(v0, 2);
    r.li(s4, 5);
    BEQ(s0, v0, 0x80142774, r.li(s5, 3));             // object 2: fragments 3..5
  BLOCK(0x80142680, 2)
    J(0x8014273C, r.nop());                           // object 0: fragments 6..11
  // ---- hit ----
  BLOCK(0x80142688, 8)
    r.lbu(v0, b_count, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, b_count, s1);
    r.lbu(v0, b_count, s1);
    r.nop();
    BEQ(v0, zero, 0x8014271C, r.nop());               // the count ran out: the object breaks
  BLOCK(0x801426A8, 7)
    r.li(s3, hit_fx_count);
    r.andi(a2, v0, 1);
    r.li(a0, event_breakable);
    r.move(a1, s2);
    r.nop();
    JAL(res_post_event, r.nop());
  BLOCK(0x801426C4, 2)
    J(0x8014278C, r.lhu(v0, seed_lo, s6));            // the first effect's point
  // ---- broken ----
  BLOCK(0x801426CC, 7)
    r.lbu(v0, b_wait, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, b_wait, s1);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x80142868, r.li(v0, sp_breakable_returning));
  BLOCK(0x801426E8, 4)                                // the wait is over: returning
    r.sb(v0, b_state, s1);
    r.li(v0, return_count);
    J(0x80142868, r.sb(v0, b_count, s1));
  // ---- hit: one effect at the point on the stack (x, z drawn; y copied) ----
  BLOCK(0x801426F8, 4)
    r.lhu(v0, sp_breakable_rec::pos_y, s1);
    r.li(a0, hit_fx_kind);
    JAL(res_spawn_effect, r.sh(v0, 18, sp));
  BLOCK(0x80142708, 3)
    r.addiu(s3, s3, -1);
    BNE(s3, zero, 0x8014278C, r.lhu(v0, seed_lo, s6));
  BLOCK(0x80142714, 2)
    J(0x80142868, r.nop());
  // ---- hit: the count ran out, the object breaks ----
  BLOCK(0x8014271C, 4)
    r.li(a0, event_breakable);
    r.move(a1, s2);
    JAL(res_post_event, r.li(a2, 3));
  BLOCK(0x8014272C, 4)
    r.sb(zero, b_state, s1);                          // broken
    r.li(v0, broken_wait);
    J(0x80142660, r.sb(v0, b_wait, s1));
  BLOCK(0x8014273C, 2)
    r.li(s5, 6);
    r.li(s4, 11);
  BLOCK(0x80142744, 2)                                // object 0's fragments
    JAL(launch_fragment, r.move(a0, s5));
  BLOCK(0x8014274C, 2)
    BNE(s5, s4, 0x80142744, r.addiu(s5, s5, 1));
  BLOCK(0x80142754, 2)
    J(0x80142800, r.nop());
  BLOCK(0x8014275C, 2)                                // object 1's fragments
    JAL(launch_fragment, r.move(a0, s5));
  BLOCK(0x80142764, 2)
    BNE(s5, s4, 0x8014275C, r.addiu(s5, s5, 1));
  BLOCK(0x8014276C, 2)
    J(0x80142800, r.nop());
  BLOCK(0x80142774, 2)                                // object 2's fragments
    JAL(launch_fragment, r.move(a0, s5));
  BLOCK(0x8014277C, 2)
    BNE(s5, s4, 0x80142774, r.addiu(s5, s5, 1));
  BLOCK(0x80142784, 2)
    J(0x80142800, r.nop());
  // ---- hit: the next effect's point; v0 holds the seed ----
  BLOCK(0x8014278C, 29)
    r.lhu(t0, sp_breakable_rec::pos_x, s1);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.sh(v0, seed_lo, s6);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.addiu(v0, v0, -0x80);
    r.sll(v1, v0, 1);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 2);                                 // 12 (b1 - 0x80)
    r.addu(v0, t0, v0);
    r.sh(v0, 16, sp);
    SEED_ADVANCE(v1, v0, seed_lo, s6, r.lhu(t0, sp_breakable_rec::pos_z, s1));
    r.srl(v1, v1, 8);
    r.andi(v1, v1, 0xFF);
    r.addiu(v1, v1, -0x80);
    r.sll(v0, v1, 1);
    r.addu(v1, v0, v1);
    r.sll(v1, v1, 2);                                 // 12 (b2 - 0x80)
    r.addu(v1, t0, v1);
    r.sh(v1, 20, sp);
    J(0x801426F8, r.addiu(a1, sp, 16));
  // ---- the break's sound ----
  BLOCK(0x80142800, 2)
    JAL(res_play_sound, r.li(a0, break_sound));
  BLOCK(0x80142808, 2)
    J(0x80142868, r.nop());
  // ---- returning ----
  BLOCK(0x80142810, 8)
    r.lbu(v0, b_count, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, b_count, s1);
    r.lbu(v0, b_count, s1);
    r.nop();
    BEQ(v0, zero, 0x8014284C, r.andi(a2, v0, 1));
  BLOCK(0x80142830, 5)
    r.ori(a2, a2, 2);
    r.li(a0, event_breakable);
    r.move(a1, s2);
    JAL(res_post_event, r.nop());
  BLOCK(0x80142844, 2)
    J(0x80142868, r.nop());
  BLOCK(0x8014284C, 5)                                // back: reported ready, then ready
    r.li(a0, event_breakable);
    r.move(a1, s2);
    r.move(a2, zero);
    JAL(res_post_event, r.nop());
  BLOCK(0x80142860, 2)
    r.li(v0, sp_breakable_ready);
    r.sb(v0, b_state, s1);
  // ---- next object ----
  BLOCK(0x80142868, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, sp_breakable_count);
    BNE(v0, zero, 0x80142628, r.addiu(s1, s1, sp_breakable_rec::size));
  BLOCK(0x80142878, 11)
    r.lw(ra, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- func_801428A4: debris reset ----
// Every fragment inactive, with its model entry (gv_scene_models + 32 * its id, taken now)
// and the eight bytes of its home entry copied as two unaligned words. Leaf.
PSX_ROUTINE(801428A4)
  BLOCK(0x801428A4, 9)
    r.move(a0, zero);
    r.lui(a1, hi(sp_debris));
    r.addiu(a1, a1, lo(sp_debris));
    r.lui(a2, hi(sp_debris_homes));
    r.addiu(a2, a2, lo(sp_debris_homes));
    r.lui(a3, hi(sp_debris_model_ids));
    r.addiu(a3, a3, lo(sp_debris_model_ids));
    r.lui(t1, hi(gv_scene_models));
    r.addiu(t1, t1, lo(gv_scene_models));
  BLOCK(0x801428C8, 21)
    r.sb(zero, sp_debris_rec::active, a1);
    r.lbu(v0, 0, a3);
    r.lw(v1, 0, t1);
    r.sll(v0, v0, 5);
    r.addu(v0, v1, v0);
    r.sw(v0, sp_debris_rec::model, a1);
    r.lwl(v0, 3, a2);
    r.lwr(v0, 0, a2);
    r.lwl(v1, 7, a2);
    r.lwr(v1, 4, a2);
    r.swl(v0, sp_debris_rec::home + 3, a1);
    r.swr(v0, sp_debris_rec::home, a1);
    r.swl(v1, sp_debris_rec::home + 7, a1);
    r.swr(v1, sp_debris_rec::home + 4, a1);
    r.addiu(a0, a0, 1);
    r.addiu(a1, a1, sp_debris_rec::size);
    r.addiu(a2, a2, 8);
    r.addiu(a3, a3, 1);
    r.slti(v0, a0, sp_debris_count);
    BNE(v0, zero, 0x801428C8, r.nop());
  BLOCK(0x8014291C, 2)
    JR(ra, r.nop());
PSX_END

// ---- func_80142924: launch fragment a0 ----
// Active, angles 0, position = home, then six draws: vel x = (bits 8-13) - 0x20,
// vel y = -(bits 8-13) - 0x1A, vel z = (bits 8-13) - 0x20, spin x, y, z = seed >> 9. The
// seed is kept in v0 (16 bits) between the draws. Leaf, one block.
PSX_ROUTINE(80142924)
  BLOCK(0x80142924, 73)
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 44 * a0
    r.lui(v1, hi(sp_debris));
    r.addiu(v1, v1, lo(sp_debris));
    r.addu(a1, v0, v1);
    r.li(v0, 1);
    r.sb(v0, sp_debris_rec::active, a1);
    r.sh(zero, sp_debris_rec::rot, a1);
    r.sh(zero, sp_debris_rec::rot + 2, a1);
    r.sh(zero, sp_debris_rec::rot + 4, a1);
    r.lhu(v0, sp_debris_rec::home, a1);
    r.lhu(v1, sp_debris_rec::home + 2, a1);
    r.lhu(a0, sp_debris_rec::home + 4, a1);
    r.sh(v0, sp_debris_rec::pos, a1);
    r.sh(v1, sp_debris_rec::pos + 2, a1);
    r.sh(a0, sp_debris_rec::pos + 4, a1);
    r.lui(t0, seed_hi);
    r.lhu(v0, seed_lo, t0);
    r.nop();
    // vel x
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 8);
    r.andi(v1, v1, 0x3F);
    r.addiu(v1, v1, -launch_vel_bias);
    r.sh(v1, sp_debris_rec::vel, a1);
    // vel y: upward
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 8);
    r.andi(v1, v1, 0x3F);
    r.subu(v1, zero, v1);
    r.addiu(v1, v1, -launch_rise);
    r.sh(v1, sp_debris_rec::vel + 2, a1);
    // vel z
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 8);
    r.andi(v1, v1, 0x3F);
    r.addiu(v1, v1, -launch_vel_bias);
    r.sh(v1, sp_debris_rec::vel + 4, a1);
    // spin x, y, z
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 9);
    r.sh(v1, sp_debris_rec::spin, a1);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 9);
    r.sh(v1, sp_debris_rec::spin + 2, a1);
    r.sll(v1, v0, 2);
    r.addu(v0, v0, v1);
    r.addiu(v0, v0, 1);
    r.andi(v0, v0, 0xFFFF);
    r.sh(v0, seed_lo, t0);
    r.srl(v1, v0, 9);
    r.sh(v1, sp_debris_rec::spin + 4, a1);
    JR(ra, r.nop());
PSX_END
