// The point-pair actor (root guest 0x80141AE0) and the five routines that serve it. It
// draws no model, makes no sphere and never calls res_actor_begin_frame. Each actor of
// the kind owns row actor_rec.timer of ov_point_pairs (taken from gv_spawn_count at its
// set-up): the row's source is the actor's placement lifted by 300, its target a point
// drawn at every burst on a circle of radius 100 around ov_effect_point, raised by 0..255.
//
// While ov_phase is non-zero the actor alternates between waiting (state 2: on about one
// update in five a size-100 area effect at its source - none while flags bit 2 is set -
// and a random wait counted down by res_run_actor_timer) and bursting (state 3: sound 120,
// a new target, then four updates each running res_run_pool_entry with the row's target and
// source); ov_phase 2 shortens the waits (0..9 instead of 0..31). With ov_phase 0 it drops
// back to idling (state 1). Other states do nothing after the set-up.
//
// Frames: the root 24 bytes (s0 = the actor at sp+16, ra at +20); 0x80141A38, 0x8014198C
// and 0x8014194C 24 bytes (ra at sp+16); 0x8014183C 32 bytes (s0 = the angle at sp+16, s1 =
// the row's target at +20, s2 = the seeds' page at +24, ra at +28); 0x801419DC is a leaf.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t new_target = 0x8014183C;
constexpr uint32_t burst_step = 0x8014194C;
constexpr uint32_t source_effect = 0x8014198C;
constexpr uint32_t take_row = 0x801419DC;
constexpr uint32_t start_wait = 0x80141A38;
constexpr int16_t seed = lo(gv_rand_seed);
constexpr int16_t source_lift = 300;
constexpr int16_t effect_size = 100;
constexpr int16_t raised_phase = 2;
constexpr uint32_t by_255 = 0x80808081;               // ((x * this >> 32) + x) >> 7 = x / 255
constexpr uint32_t by_10 = 0x66666667;                // (x * this >> 32) >> 2 = x / 10
constexpr uint32_t by_5 = 0xCCCCCCCD;                 // x * this >> 34 = x / 5
constexpr int16_t circle = 100;
constexpr int16_t burst_count = 4;
constexpr int16_t burst_sound = 120;
constexpr int16_t no_effect_bit = 4;
constexpr uint32_t centre_x = ov_effect_point, centre_y = ov_effect_point + 2;
constexpr uint32_t centre_z = ov_effect_point + 4;
static_assert(hi(centre_x) == hi(centre_y) && hi(centre_x) == hi(centre_z));
}  // namespace

// ---- a new target for the actor's row ----
PSX_ROUTINE(8014183C, 801418B4, 80141910)
  BLOCK(0x8014183C, 30)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_rand_seed));
    r.sw(s1, 20, sp);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
    SEED_ADVANCE(v0, a1, seed, s2, r.lbu(v1, actor_rec::timer, a0));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(a0, v0, 12);                                // angle = h1 * 4096 / 255
    r.li(v0, by_255);
    r.mult(a0, v0);
    r.sll(v1, v1, 4);
    r.lui(a1, hi(ov_point_pairs));
    r.addiu(a1, a1, lo(ov_point_pairs));
    r.addu(v1, v1, a1);
    r.addiu(s1, v1, point_pair_rec::target);
    r.mfhi(v0);
    r.addu(v0, v0, a0);
    r.sra(v0, v0, 7);
    r.sra(a0, a0, 31);
    r.subu(s0, v0, a0);
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x801418B4, 23)                               // x on the circle, y raised by h2
    r.sll(v1, v0, 1);                                 // cos * 100
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.lui(a0, hi(centre_x));
    r.lhu(v0, lo(centre_x), a0);
    r.nop();
    r.sra(v1, v1, 12);
    r.addu(v0, v0, v1);
    r.sh(v0, 0, s1);
    SEED_ADVANCE(v0, v1, seed, s2, r.lhu(a1, lo(centre_y), a0));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.subu(a1, a1, v0);
    r.move(a0, s0);
    JAL(res_sin, r.sh(a1, 2, s1));
  BLOCK(0x80141910, 15)                               // z on the circle
    r.li(v1, circle);
    r.mult(v0, v1);
    r.lui(a0, hi(centre_z));
    r.lhu(a0, lo(centre_z), a0);
    r.mflo(v1);
    r.nop();
    r.sra(v1, v1, 12);
    r.addu(v0, a0, v1);
    r.sh(v0, 4, s1);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- one burst step: the resident pool entry with the row's target and source ----
PSX_ROUTINE(8014194C, 8014197C)
  BLOCK(0x8014194C, 12)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lbu(v0, actor_rec::timer, a0);
    r.lui(v1, hi(ov_point_pairs));
    r.addiu(v1, v1, lo(ov_point_pairs));
    r.sll(v0, v0, 4);
    r.addu(a1, v0, v1);
    r.lui(v0, hi(gv_main + main_rec::frame_count));
    r.lhu(a2, lo(gv_main + main_rec::frame_count), v0);
    r.addiu(a0, a1, point_pair_rec::target);
    JAL(res_run_pool_entry, r.nop());
  BLOCK(0x8014197C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the area effect at the row's source ----
PSX_ROUTINE(8014198C, 801419CC)
  BLOCK(0x8014198C, 7)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.lbu(v1, actor_rec::timer, a0);
    r.andi(v0, v0, no_effect_bit);
    BEQ(v0, zero, 0x801419B0, r.li(a3, effect_size));
  BLOCK(0x801419A8, 2)
    J(0x801419CC, r.li(v0, 1));
  BLOCK(0x801419B0, 7)
    r.lui(v0, hi(ov_point_pairs));
    r.addiu(v0, v0, lo(ov_point_pairs));
    r.sll(v1, v1, 4);
    r.addu(a0, v1, v0);
    r.move(a1, zero);
    JAL(res_start_area_effect, r.move(a2, zero));
  BLOCK(0x801419CC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- set-up: take the next row, write the source point ----
PSX_ROUTINE(801419DC)
  BLOCK(0x801419DC, 23)
    r.lui(v1, hi(gv_spawn_count));
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.sb(v0, actor_rec::timer, a0);
    r.lbu(v0, lo(gv_spawn_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, lo(gv_spawn_count), v1);
    r.lbu(v0, actor_rec::timer, a0);
    r.lui(v1, hi(ov_point_pairs));
    r.addiu(v1, v1, lo(ov_point_pairs));
    r.sll(v0, v0, 4);
    r.addu(v1, v0, v1);
    r.lhu(v0, actor_rec::pos, a0);
    r.nop();
    r.sh(v0, point_pair_rec::source, v1);
    r.lhu(v0, actor_rec::pos + 4, a0);
    r.nop();
    r.addiu(v0, v0, source_lift);
    r.sh(v0, point_pair_rec::source + 2, v1);
    r.lhu(v0, actor_rec::pos + 8, a0);
    JR(ra, r.sh(v0, point_pair_rec::source + 4, v1));
PSX_END

// ---- enter waiting with a random wait ----
PSX_ROUTINE(80141A38, 80141AD0)
  BLOCK(0x80141A38, 17)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, a0);
    r.lui(a1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed, a1, r.nop());
    r.lui(v1, hi(ov_phase));
    r.lw(v1, lo(ov_phase), v1);
    r.nop();
    r.li(v0, raised_phase);
    BNE(v1, v0, 0x80141AB4, r.nop());
  BLOCK(0x80141A7C, 14)                               // raised: (seed >> 8) mod 10
    r.lhu(v0, seed, a1);
    r.lui(v1, static_cast<uint16_t>(by_10 >> 16));
    r.srl(v0, v0, 8);
    r.ori(v1, v1, static_cast<uint16_t>(by_10));
    r.mult(v0, v1);
    r.sra(a2, v0, 31);
    r.mfhi(v1);
    r.sra(v1, v1, 2);
    r.subu(v1, v1, a2);
    r.sll(a1, v1, 2);
    r.addu(a1, a1, v1);
    r.sll(a1, a1, 1);
    J(0x80141AC0, r.subu(v0, v0, a1));
  BLOCK(0x80141AB4, 3)                                // otherwise: seed >> 11
    r.lhu(v0, seed, a1);
    r.nop();
    r.srl(v0, v0, 11);
  BLOCK(0x80141AC0, 4)
    r.sll(a1, v0, 16);
    r.sra(a1, a1, 16);
    JAL(res_run_actor_timer, r.nop());
  BLOCK(0x80141AD0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the root ----
PSX_ROUTINE(80141AE0, 80141B14, 80141B78, 80141BD4, 80141BF8, 80141C10, 80141C1C, 80141C24,
            80141C44, 80141C68)
  BLOCK(0x80141AE0, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x80141B24, r.li(v0, 5));
  BLOCK(0x80141B04, 4)                                // one-time set-up: take a row
    r.sh(zero, actor_rec::shadow_size, s0);
    r.move(a0, s0);
    JAL(take_row, r.sb(v0, actor_rec::res_param2, s0));
  BLOCK(0x80141B14, 4)
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
  BLOCK(0x80141B24, 4)                                // state dispatch
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 2);
    BEQ(v1, v0, 0x80141B80, r.slti(v0, v1, 3));
  BLOCK(0x80141B34, 2)
    BNE(v0, zero, 0x80141B50, r.li(v0, 1));
  BLOCK(0x80141B3C, 3)
    r.li(v0, 3);
    BEQ(v1, v0, 0x80141C2C, r.nop());
  BLOCK(0x80141B48, 2)
    J(0x80141C80, r.nop());
  BLOCK(0x80141B50, 2)
    BNE(v1, v0, 0x80141C80, r.nop());
  // ---- state 1: idle until the phase word is set ----
  BLOCK(0x80141B58, 5)
    r.lui(v0, hi(ov_phase));
    r.lw(v0, lo(ov_phase), v0);
    r.nop();
    BEQ(v0, zero, 0x80141C80, r.nop());
  BLOCK(0x80141B6C, 3)
    r.move(a0, s0);
    JAL(start_wait, r.nop());
  BLOCK(0x80141B78, 2)
    J(0x80141C80, r.nop());
  // ---- state 2: waiting ----
  BLOCK(0x80141B80, 19)                               // an area effect on one draw in five
    r.lui(a0, hi(gv_rand_seed));
    SEED_ADVANCE(v0, v1, seed, a0, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.li(v1, by_5);
    r.multu(v0, v1);
    r.mfhi(v1);
    r.srl(v1, v1, 2);
    r.sll(a0, v1, 2);
    r.addu(a0, a0, v1);
    r.subu(v0, v0, a0);
    BNE(v0, zero, 0x80141BD4, r.nop());
  BLOCK(0x80141BCC, 2)
    JAL(source_effect, r.move(a0, s0));
  BLOCK(0x80141BD4, 5)
    r.lui(v0, hi(ov_phase));
    r.lw(v0, lo(ov_phase), v0);
    r.nop();
    BNE(v0, zero, 0x80141BEC, r.li(v0, 1));
  BLOCK(0x80141BE8, 1)                                // the phase is over: idle next
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x80141BEC, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, -1));
  BLOCK(0x80141BF8, 2)
    BNE(v0, zero, 0x80141C80, r.li(v0, 3));           // still waiting
  BLOCK(0x80141C00, 4)                                // the wait is over: a burst
    r.sb(v0, actor_rec::state, s0);
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, burst_count));
  BLOCK(0x80141C10, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, burst_sound));
  BLOCK(0x80141C1C, 2)
    JAL(new_target, r.move(a0, s0));
  BLOCK(0x80141C24, 2)
    J(0x80141C80, r.nop());
  // ---- state 3: bursting ----
  BLOCK(0x80141C2C, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x80141C68, r.nop());
  BLOCK(0x80141C3C, 2)
    JAL(burst_step, r.move(a0, s0));
  BLOCK(0x80141C44, 7)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sb(v0, actor_rec::hit_count, s0);
    r.andi(v0, v0, 0xFF);
    BNE(v0, zero, 0x80141C68, r.nop());
  BLOCK(0x80141C60, 2)                                // the count ran out: a new wait
    JAL(start_wait, r.move(a0, s0));
  BLOCK(0x80141C68, 5)
    r.lui(v0, hi(ov_phase));
    r.lw(v0, lo(ov_phase), v0);
    r.nop();
    BNE(v0, zero, 0x80141C80, r.li(v0, 1));
  BLOCK(0x80141C7C, 1)
    r.sb(v0, actor_rec::state, s0);
  BLOCK(0x80141C80, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
