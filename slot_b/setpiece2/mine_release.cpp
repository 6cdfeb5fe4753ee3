// The mine release (guest 0x8013F6EC, a0 = a point, three s16): all four entries of
// sp2_pieces are put at the point (read again for each, sign-extended) in their appear state
// 1, whatever state they were in, with the hold-back delay 30 x i, no proximity body, bob,
// orbit, age and recoil 0, two hits and animation frame 0. Mine 0 is the seeker (kind 0,
// life 255 = never ages out, vel (0, 0, -12 - bits 8-11 of the third of three draws of
// gv_rand_seed; the first two only advance the seed); mines 1-3 are roamers (kind 1, life
// 240, not launched, vel (0, 7, -24)). Mine 0's launched byte is not written.
//
// A leaf without a frame. t0 = the entry, t1 = its delay, t2 = i; t3 = 1, t4 = 2, t5 = the
// seed's page, t6 = 240, t7 = 7, t8 = -24, t9 = 30, a1 = 0xFFFF, a2 = 0xFFF4, a3 = 0xF.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/setpiece2/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t delay_step = 30;
constexpr uint32_t hits = 2;
constexpr uint32_t seeker_life = 255, roamer_life = 240;
constexpr int16_t roamer_vy = 7, roamer_vz = -24;
constexpr uint32_t seeker_vz = 0xFFF4;                // -12 as a halfword
}  // namespace

// RD := the next draw of the seed, its low half (seven instructions).
#define MINE_DRAW(RD, FILL)                          \
    SEED_ADVANCE(RD, v1, seed, t5, FILL);            \
    r.and_(RD, RD, a1)

PSX_ROUTINE(8013F6EC)
  BLOCK(0x8013F6EC, 15)
    r.lui(t0, hi(sp2_pieces));
    r.addiu(t0, t0, lo(sp2_pieces));
    r.move(t1, zero);
    r.move(t2, zero);
    r.li(t3, sp2_piece_appear);
    r.li(t4, hits);
    r.lui(t5, hi(gv_rand_seed));
    r.li(t6, roamer_life);
    r.li(t7, roamer_vy);
    r.li(t8, roamer_vz);
    r.li(t9, delay_step);
    r.li(a1, 0xFFFF);
    r.li(a2, seeker_vz);
    r.li(a3, 0xF);
    r.nop();
  BLOCK(0x8013F728, 18)                               // loop head: every mine appears at the point
    r.sb(t3, sp2_piece_rec::state, t0);
    r.sb(t1, sp2_piece_rec::delay, t0);
    r.sw(zero, sp2_piece_rec::near_body, t0);
    r.lh(v0, 0, a0);
    r.lh(v1, 2, a0);
    r.sw(v0, sp2_piece_rec::pos_x, t0);
    r.lh(v0, 4, a0);
    r.sw(v1, sp2_piece_rec::pos_y, t0);
    r.sw(v0, sp2_piece_rec::pos_z, t0);
    r.sh(zero, sp2_piece_rec::bob_angle, t0);
    r.sh(zero, sp2_piece_rec::orbit_angle, t0);
    r.sb(zero, sp2_piece_rec::age, t0);
    r.sh(zero, sp2_piece_rec::recoil, t0);
    r.sb(t4, sp2_piece_rec::hits, t0);
    r.sltu(v0, zero, t2);                             // kind: 0 for mine 0, else 1
    r.sb(v0, sp2_piece_rec::kind, t0);
    BNE(t2, zero, 0x8013F778, r.nop());
  BLOCK(0x8013F770, 2)
    J(0x8013F780, r.nop());
  BLOCK(0x8013F778, 2)
    J(0x8013F800, r.sb(t6, sp2_piece_rec::life, t0));
  BLOCK(0x8013F780, 32)                               // the seeker: three draws
    MINE_DRAW(v0, r.nop());
    r.srl(v0, v0, 16);                                // 0
    r.sh(v0, sp2_piece_rec::vel + 0, t0);
    MINE_DRAW(v0, r.nop());
    r.srl(v0, v0, 16);                                // 0
    r.sh(v0, sp2_piece_rec::vel + 2, t0);
    MINE_DRAW(v0, r.nop());
    r.srl(v0, v0, 8);
    r.and_(v0, v0, a3);
    r.subu(v0, a2, v0);
    r.sh(v0, sp2_piece_rec::vel + 4, t0);
    r.li(v0, seeker_life);
    J(0x8013F814, r.nop());
  BLOCK(0x8013F800, 5)                                // a roamer
    r.sb(zero, sp2_piece_rec::launched, t0);
    r.sh(zero, sp2_piece_rec::vel + 0, t0);
    r.sh(t7, sp2_piece_rec::vel + 2, t0);
    J(0x8013F818, r.sh(t8, sp2_piece_rec::vel + 4, t0));
  BLOCK(0x8013F814, 1)
    r.sb(v0, sp2_piece_rec::life, t0);
  BLOCK(0x8013F818, 6)                                // the next mine
    r.sh(zero, sp2_piece_rec::anim_frame, t0);
    r.addiu(t2, t2, 1);
    r.addu(t1, t1, t9);
    r.slti(v0, t2, sp2_piece_count);
    BNE(v0, zero, 0x8013F728, r.addiu(t0, t0, sp2_piece_rec::size));
  BLOCK(0x8013F830, 2)
    JR(ra, r.nop());
PSX_END
