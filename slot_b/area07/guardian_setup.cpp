// The guardian's one-time set-up, called by its update routine in the first frame in which
// bit 3 of actor_rec.flags is clear (the update routine sets that bit and enters the first
// state itself).
//
// 0x8013FA24, the kind set-up (a0 = actor): turn rate 91, hit timer 20, res_param1 10,
// height 700, class words 0x0800 / 0xC101, shadow size and radius 200, anim2 1; flags bit 21
// set, res_param3 6, then flags bits 13 and 24 set and 25 cleared in the delay slot of
// res_attach_actor_object(actor, 0x16, 0x14E), whose record is kept unchecked in
// actor_rec.attach; range 800, no looping sound (-1, none is stopped), flag_8e 1, the
// module's body-sphere countdown 0; flags bits 6 and 12 cleared from the word as the call
// left it. A non-zero spawn_param hands the actor to res_actor_init_linked(actor, 0) and
// res_actor_init_free(actor, 1). Last the shot set-up. Frame 32: s0 +16 (1, the byte of
// flag_8e), s1 +20 (the actor), ra +24.
//
// 0x8013F9F4, the shot set-up (a0 = actor): the shot model record takes model 0xA0 at the
// actor (0x8013D168), then the pool start frees the four shots and registers the shot pool
// step routine 0x8013D974 (0x8013DB38). Frame 24: ra +16.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/area07/shots.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area07;

namespace {
constexpr uint32_t shot_setup = 0x8013F9F4;
constexpr int16_t turn_rate = 0x5B, hit_timer = 0x14, res_param1 = 0x0A, height = 0x2BC;
constexpr int16_t class_a = 0x0800;
constexpr uint32_t class_b = 0xC101;
constexpr int16_t size = 0xC8, res_param3 = 6, range = 0x320;
constexpr int16_t attach_kind = 0x16, attach_id = 0x14E;
constexpr uint32_t flag_21 = 0x00200000, clear_25 = 0xFCFFFFFF, set_24_13 = 0x01002000;
constexpr int16_t clear_6 = ~0x40, clear_12 = ~0x1000;
}  // namespace

PSX_ROUTINE(8013FA24, 8013FABC, 8013FB0C, 8013FB18, 8013FB20)
  BLOCK(0x8013FA24, 38)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(ra, 24, sp);
    r.sw(s0, 16, sp);
    r.li(s0, 1);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s1);
    r.li(v0, hit_timer);
    r.sb(v0, actor_rec::hit_timer, s1);
    r.li(v0, res_param1);
    r.sb(v0, actor_rec::res_param1, s1);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s1);
    r.li(v0, class_a);
    r.sh(v0, actor_rec::hit_class, s1);
    r.li(v0, class_b);
    r.sh(v0, actor_rec::hit_class_b, s1);
    r.lw(v1, actor_rec::flags, s1);                   // F
    r.li(v0, size);
    r.sh(v0, actor_rec::shadow_size, s1);
    r.sh(v0, actor_rec::radius, s1);
    r.sb(s0, actor_rec::anim2, s1);
    r.lui(v0, hi(flag_21));
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s1);                   // F | bit 21
    r.li(v0, res_param3);
    r.sb(v0, actor_rec::res_param3, s1);
    r.li(v0, clear_25);
    r.and_(v1, v1, v0);
    r.li(v0, set_24_13);
    r.or_(v1, v1, v0);
    r.li(a1, attach_kind);
    r.li(a2, attach_id);
    JAL(res_attach_actor_object, r.sw(v1, actor_rec::flags, s1));
  BLOCK(0x8013FABC, 17)
    r.sw(v0, actor_rec::attach, s1);                  // kept unchecked
    r.li(v0, range);
    r.sh(v0, actor_rec::range, s1);
    r.li(v0, -1);
    r.sb(v0, actor_rec::sound, s1);                   // no looping sound
    r.sb(s0, actor_rec::flag_8e, s1);
    r.lui(v0, hi(gv_sphere2_cooldown));
    r.sw(zero, lo(gv_sphere2_cooldown), v0);
    r.lw(v1, actor_rec::flags, s1);                   // G: as the call left it
    r.lhu(a0, actor_rec::spawn_param, s1);
    r.li(v0, clear_6);
    r.and_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s1);
    r.li(v0, clear_12);
    r.and_(v1, v1, v0);
    BEQ(a0, zero, 0x8013FB18, r.sw(v1, actor_rec::flags, s1));
  BLOCK(0x8013FB00, 3)
    r.move(a0, s1);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013FB0C, 3)
    r.move(a0, s1);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013FB18, 2)
    JAL(shot_setup, r.move(a0, s1));
  BLOCK(0x8013FB20, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013F9F4, 8013FA0C, 8013FA14)
  BLOCK(0x8013F9F4, 6)
    r.addiu(sp, sp, -24);
    r.lui(a1, hi(gv_shot_model));
    r.addiu(a1, a1, lo(gv_shot_model));
    r.sw(ra, 16, sp);
    JAL(model_slot_setup, r.li(a2, shot_model_id));
  BLOCK(0x8013FA0C, 2)
    JAL(shot_pool_start, r.nop());
  BLOCK(0x8013FA14, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
