// The control block's animation and sequencing helpers (guest 0x801406F8 .. 0x8014092C,
// with the burst of bursts.cpp between them):
//
//   0x801406F8  start animation a0: nothing when seq_ctl_rec.anim already equals a0; else
//               anim = a0, anim_frame = the first frame of table entry a0, anim_running = 1,
//               anim_hold = 0 (written in that order).
//   0x80140738  advance the animation one frame: the new frame is stored; stepping exactly
//               onto the entry's last frame clears anim_running; stepping past it (unsigned)
//               holds the old frame when anim_hold is 1, else wraps to the first frame.
//   0x801407B4  choose the active part: slot a0 (0 or 1) when object 3 + a0 stands, else
//               the other one (not looked at); active_slot and active_part take it.
//   0x801408AC  back to state 0: state 0, animation 0, then one seed step r = seed >> 8
//               and timer = a0 + ((r * a1) >> 8), stored as 16 bits. Frame 32 bytes: s0
//               (base) at sp+16, s1 (spread) at sp+20, ra at sp+24.
//
// Animation tables hold 4-byte entries {u16 first frame, u16 last frame}.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr uint32_t start_anim = 0x801406F8;
constexpr uint32_t first_frame = stage_anim_block::first_frame;
constexpr uint32_t last_frame = stage_anim_block::last_frame;
constexpr uint32_t seq_state = seq_ctl + seq_ctl_rec::state;
constexpr uint32_t seq_timer = seq_ctl + seq_ctl_rec::timer;
constexpr uint32_t active_first = 3;    // objects 3 and 4 carry the two weak points
static_assert(hi(seq_ctl) == hi(seq_state) && hi(seq_ctl) == hi(seq_timer));
}  // namespace

// ---- start animation a0 ----
PSX_ROUTINE(801406F8)
  BLOCK(0x801406F8, 5)
    r.lui(a1, hi(seq_ctl));
    r.lhu(v0, lo(seq_ctl + seq_ctl_rec::anim), a1);
    r.addiu(a1, a1, lo(seq_ctl));
    BEQ(v0, a0, 0x80140730, r.nop());                 // already playing: the frame runs on
  BLOCK(0x8014070C, 9)
    r.lw(v1, seq_ctl_rec::anim_table, a1);
    r.sll(v0, a0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, first_frame, v0);
    r.sh(a0, seq_ctl_rec::anim, a1);
    r.sh(v1, seq_ctl_rec::anim_frame, a1);
    r.li(v0, 1);
    r.sb(v0, seq_ctl_rec::anim_running, a1);
    r.sb(zero, seq_ctl_rec::anim_hold, a1);
  BLOCK(0x80140730, 2)
    JR(ra, r.nop());
PSX_END

// ---- advance the animation ----
PSX_ROUTINE(80140738)
  BLOCK(0x80140738, 15)
    r.lui(a2, hi(seq_ctl));
    r.addiu(a2, a2, lo(seq_ctl));
    r.lhu(a0, seq_ctl_rec::anim_frame, a2);            // old
    r.lhu(v0, seq_ctl_rec::anim, a2);
    r.lw(v1, seq_ctl_rec::anim_table, a2);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(a1, v0, v1);                               // the animation's entry
    r.addiu(v0, a0, 1);
    r.andi(v1, v0, 0xFFFF);                           // new
    r.sh(v0, seq_ctl_rec::anim_frame, a2);
    r.lhu(v0, last_frame, a1);
    r.nop();
    BNE(v1, v0, 0x8014077C, r.sltu(v0, v0, v1));      // v0: past the last frame
  BLOCK(0x80140774, 2)                                // exactly onto the last frame
    J(0x801407AC, r.sb(zero, seq_ctl_rec::anim_running, a2));
  BLOCK(0x8014077C, 2)
    BEQ(v0, zero, 0x801407AC, r.nop());               // before the last frame: done
  BLOCK(0x80140784, 5)
    r.lbu(v1, seq_ctl_rec::anim_hold, a2);
    r.nop();
    r.li(v0, 1);
    BNE(v1, v0, 0x801407A0, r.nop());
  BLOCK(0x80140798, 2)                                // hold: the old frame again
    J(0x801407AC, r.sh(a0, seq_ctl_rec::anim_frame, a2));
  BLOCK(0x801407A0, 3)                                // wrap to the first frame
    r.lhu(v0, first_frame, a1);
    r.nop();
    r.sh(v0, seq_ctl_rec::anim_frame, a2);
  BLOCK(0x801407AC, 2)
    JR(ra, r.nop());
PSX_END

// ---- choose the active part ----
PSX_ROUTINE(801407B4)
  BLOCK(0x801407B4, 14)
    r.andi(a0, a0, 0xFF);
    r.lui(a1, hi(gv_stage_objs));
    r.addiu(a1, a1, lo(gv_stage_objs));
    r.addiu(v0, a0, active_first);
    r.sll(v1, v0, 3);                                 // 152 * (3 + slot)
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, a1);
    r.lbu(v0, stage_obj_rec::status, v1);
    r.li(v1, stage_obj_standing);
    BEQ(v0, v1, 0x801407F0, r.lui(a2, hi(seq_ctl)));
  BLOCK(0x801407EC, 1)                                // not standing: the other slot
    r.xori(a0, a0, 1);
  BLOCK(0x801407F0, 11)
    r.addiu(a2, a2, lo(seq_ctl));
    r.sb(a0, seq_ctl_rec::active_slot, a2);
    r.addiu(v0, a0, active_first);
    r.sll(v1, v0, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 1);
    r.addu(v1, v1, v0);
    r.sll(v0, v1, 3);
    r.addu(v0, v0, a1);
    JR(ra, r.sw(v0, seq_ctl_rec::active_part, a2));
PSX_END

// ---- back to state 0 with a random countdown ----
PSX_ROUTINE(801408AC, 801408DC)
  BLOCK(0x801408AC, 12)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.lui(v0, hi(seq_ctl));
    r.addiu(v0, v0, lo(seq_ctl));
    r.sb(zero, seq_ctl_rec::state, v0);
    r.move(a0, zero);
    JAL(start_anim, r.nop());
  BLOCK(0x801408DC, 20)
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                 // r
    r.mult(v0, s1);
    r.lui(v1, hi(seq_timer));
    r.mflo(a0);
    r.sra(a0, a0, 8);
    r.addu(a0, a0, s0);
    r.sh(a0, lo(seq_timer), v1);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
