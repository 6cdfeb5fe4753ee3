// The shot start (guest 0x8013E81C): a0 = the launching record (rear point at +0x74, launch
// point with a fourth halfword at +0x7C), a1 = the kind (0 the sequencers', 1 the
// figures'; its low byte is stored). The first free entry of gv_stage_shots in address
// order takes state 1 (launch flash), the kind, timer 64 and the addresses of the two
// points; the spark burst (0x8013E098) starts at the launch point, and sound 0x92 plays
// unless seq_ctl_rec.mode is 1 and the kind is 0. With no free entry nothing happens.
// The entry's body word is cleared as it is taken, so that its first flight step cannot
// test the body a previous flight of the entry left there.
//
// Frame 32: s0..s2 at sp+16..+24, ra at +28. s0 = the entry + 0x15 (its kind byte; it walks
// the table), s1 = seq_ctl, s2 = 1; before the take a0 = the launch point, t0 = the rear
// point, t2 = 64, v1 = entries left after the one looked at.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t spark_burst = 0x8013E098;
constexpr uint32_t shot_sound = 0x92;
constexpr uint32_t flash_timer = 0x40;
constexpr uint8_t state_flash = 1;
// Fields from s0 = the entry + 0x15.
constexpr int16_t from_kind(uint32_t field) { return static_cast<int16_t>(field - stage_shot_rec::kind); }
constexpr uint32_t first_kind = gv_stage_shots + stage_shot_rec::kind;   // 0x801452F5
}  // namespace

// The body "also accepts the block starts 0x8013E894, 0x8013E8A4 and 0x8013E8BC, and reports any
// other pc with 0x8013E884 as the expected entry": the busy step 0x8013E8B4 belongs to the
// search loop before the first return point.
PSX_BODY_ACCEPTS(8013E81C, 8013E884, 8013E894, 8013E8A4, 8013E8AC, 8013E8BC)
PSX_ROUTINE(8013E81C, 8013E884, 8013E8AC)
  BLOCK(0x8013E81C, 16)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.li(s2, 1);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(seq_ctl));
    r.addiu(s1, s1, lo(seq_ctl));
    r.sw(s0, 16, sp);
    r.lui(s0, hi(first_kind));
    r.addiu(s0, s0, lo(first_kind));
    r.sw(ra, 28, sp);
    r.andi(a1, a1, 0xFF);
    r.move(t1, a0);
    r.addiu(t0, t1, stage_obj_rec::anchor_a);        // rear
    r.addiu(a0, t1, stage_obj_rec::anchor_b);        // launch point
    r.li(t2, flash_timer);
    r.li(v1, stage_shot_count - 1);
  BLOCK(0x8013E85C, 4)                                // loop head: the entry at s0 - 0x15
    r.lbu(v0, from_kind(stage_shot_rec::state), s0);
    r.nop();
    BNE(v0, zero, 0x8013E8B4, r.addiu(v1, v1, -1));
  BLOCK(0x8013E86C, 6)                                // free: take it
    r.sb(s2, from_kind(stage_shot_rec::state), s0);
    r.sb(a1, 0, s0);
    r.sh(t2, from_kind(stage_shot_rec::timer), s0);
    r.sw(t0, from_kind(stage_shot_rec::rear), s0);
    JAL(spark_burst, r.sw(a0, from_kind(stage_shot_rec::origin), s0));
  BLOCK(0x8013E884, 4)
    r.lbu(v0, seq_ctl_rec::mode, s1);
    r.nop();
    BNE(v0, s2, 0x8013E8A4, r.sw(zero, from_kind(stage_shot_rec::body), s0));
  BLOCK(0x8013E894, 4)                                // mode 1: a kind-0 shot starts silently
    r.lbu(v0, 0, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E8BC, r.nop());
  BLOCK(0x8013E8A4, 2)
    JAL(res_play_sound, r.li(a0, shot_sound));
  BLOCK(0x8013E8AC, 2)
    J(0x8013E8BC, r.nop());
  BLOCK(0x8013E8B4, 2)                                // busy: the next entry
    BGEZ(v1, 0x8013E85C, r.addiu(s0, s0, stage_shot_rec::size));
  BLOCK(0x8013E8BC, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
