// The status-removed actor (guest 0x80141C90): no state machine. After its set-up (shadow
// 100, turn rate 91, flags bit 12 cleared and bit 9 set, the two resident placement calls
// for a linked actor - actor_rec.spawn_param non-zero - and animation 0 from its first
// frame) it asks the area status check 0x8013D0C8 every update: while that answers 0 the
// actor takes part in the resident frame (res_actor_begin_frame) and, unlinked, has its
// animation stepped; once it answers non-zero the actor is removed (res_remove_actor
// (actor, 0)) and nothing more runs on it.
//
// Frame: 24 bytes, s0 (the actor) at sp+16, ra at +20.
#include "psx_routine.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t shadow = 100;
constexpr int16_t turn_rate = 91;
constexpr int16_t clear_bit12 = ~0x1000;
constexpr uint16_t bit9 = 0x200;
}  // namespace

PSX_ROUTINE(80141C90, 80141CE8, 80141CF4, 80141D18, 80141D28, 80141D3C, 80141D54)
  BLOCK(0x80141C90, 9)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, 8);
    BNE(v0, zero, 0x80141D10, r.li(v0, shadow));
  BLOCK(0x80141CB4, 10)                               // one-time set-up
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.lhu(v1, actor_rec::spawn_param, s0);
    r.ori(v0, v0, bit9);
    BEQ(v1, zero, 0x80141CF4, r.sw(v0, actor_rec::flags, s0));   // unlinked: no placement
  BLOCK(0x80141CDC, 3)
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x80141CE8, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x80141CF4, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, anim_entry::first, v1);
    r.ori(v0, v0, 8);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80141D10, 2)                                // every update: the area status
    JAL(area_status_on, r.move(a0, s0));
  BLOCK(0x80141D18, 2)
    BEQ(v0, zero, 0x80141D30, r.move(a0, s0));
  BLOCK(0x80141D20, 2)
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x80141D28, 2)
    J(0x80141D54, r.nop());
  BLOCK(0x80141D30, 3)
    r.lh(a1, actor_rec::radius, s0);
    JAL(res_actor_begin_frame, r.move(a0, s0));
  BLOCK(0x80141D3C, 4)
    r.lhu(v0, actor_rec::spawn_param, s0);
    r.nop();
    BNE(v0, zero, 0x80141D54, r.nop());
  BLOCK(0x80141D4C, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x80141D54, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
