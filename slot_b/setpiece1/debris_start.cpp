// The debris start (guest 0x8013F0A4): a0 = the record whose point at +0x7C the debris
// starts from. The first free entry of gv_stage_debris in address order takes state 1
// (rising), pos = (anchor x + b1 - 128, anchor y, anchor z + b2 - 128) with b1, b2 bits 8-15
// of two advances of gv_rand_seed, vel = (0, -96 - bits 8-13 of a third, 0), and effect
// 0x112 starts at its position. With no free entry nothing happens.
//
// Frame 24: ra at sp+16. a1 = the entry + 4 (its position), v1 = entries left after it,
// t0 = 1, a2 = the seed's page, a3 = 0xFF80 (-128 as a halfword).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"
#include "shared/seed_advance.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed);
constexpr uint32_t debris_effect = 0x112;
constexpr uint32_t rise_speed = 0xFFA0;               // -96 as a halfword
// Fields from a1 = the entry + 4.
constexpr int16_t from_pos(uint32_t field) { return static_cast<int16_t>(field - stage_debris_rec::pos); }
constexpr int16_t anchor_x = stage_obj_rec::anchor_b, anchor_y = anchor_x + 2, anchor_z = anchor_x + 4;
}  // namespace

// The body "also accepts the block start 0x8013F188, and reports any other pc with 0x8013F178 as
// the expected entry": the busy step 0x8013F180 belongs to the search loop before the call.
PSX_BODY_ACCEPTS(8013F0A4, 8013F178, 8013F188)
PSX_ROUTINE(8013F0A4, 8013F178)
  BLOCK(0x8013F0A4, 9)
    r.addiu(sp, sp, -24);
    r.li(v1, stage_debris_count - 1);
    r.lui(a1, hi(gv_stage_debris));
    r.addiu(a1, a1, lo(gv_stage_debris));
    r.addiu(a1, a1, stage_debris_rec::pos);
    r.li(t0, 1);
    r.lui(a2, hi(gv_rand_seed));
    r.li(a3, 0xFF80);
    r.sw(ra, 16, sp);
  BLOCK(0x8013F0C8, 4)                                // loop head
    r.lbu(v0, from_pos(stage_debris_rec::state), a1);
    r.nop();
    BNE(v0, zero, 0x8013F180, r.addiu(v1, v1, -1));
  BLOCK(0x8013F0D8, 40)                               // free: start it
    r.sb(t0, from_pos(stage_debris_rec::state), a1);
    SEED_ADVANCE(v0, v1, seed, a2, r.lhu(t1, anchor_x, a0));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addu(v0, v0, a3);
    r.addu(v0, t1, v0);
    r.sh(v0, 0, a1);                                  // x
    r.lhu(v0, anchor_y, a0);
    r.lhu(t1, anchor_z, a0);
    r.sh(v0, 2, a1);                                  // y
    SEED_ADVANCE(v0, v1, seed, a2, r.li(t2, rise_speed));
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addu(v0, v0, a3);
    r.addu(v0, t1, v0);
    r.sh(v0, 4, a1);                                  // z
    r.sh(zero, from_pos(stage_debris_rec::vel), a1);
    r.sh(zero, from_pos(stage_debris_rec::vel + 4), a1);
    SEED_ADVANCE(v0, v1, seed, a2, r.li(a0, debris_effect));
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x3F);
    r.subu(v0, t2, v0);
    r.sh(v0, from_pos(stage_debris_rec::vel + 2), a1);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013F178, 2)
    J(0x8013F188, r.nop());
  BLOCK(0x8013F180, 2)                                // busy: the next entry
    BGEZ(v1, 0x8013F0C8, r.addiu(a1, a1, stage_debris_rec::size));
  BLOCK(0x8013F188, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

