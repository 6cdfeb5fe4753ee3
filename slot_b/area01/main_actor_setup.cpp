// The main actor's one-time set-up (0x8013E930, a0 = the actor), run by the actor
// routine while flags bit 3 is clear (the caller sets the bit). It writes the kind's
// constants (turn rate 91, hit delay 16, height 700, resident parameters 11, 8 and 6,
// shadow and radius 200, class word 0xC000 at +0x4A, flag_8e 1), sets flags bits 24, 13
// and 21 and clears 25, 12 and 6 (four stores), attaches the two carried objects
// (res_attach_actor_object (actor, 18, 231) into attach +0x74, then (actor, 18, 210) into
// +0x78), runs res_actor_init_linked (actor, 0) and res_actor_init_free (actor, 1) when
// the actor was placed with a spawn parameter, sets up the effect pool (func_8013D13C,
// which takes no arguments), clears fx_link and starts animation 3. The state is left as
// the resident program gave it.
// Frame: 24 bytes, s0 (the actor) at sp+16, ra at sp+20.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t fx_pool_setup = 0x8013D13C;

constexpr int16_t object_kind = 18;
constexpr int16_t object_first = 231;
constexpr int16_t object_second = 210;
constexpr int16_t turn_rate = 91;
constexpr int16_t hit_delay = 16;
constexpr int16_t height = 700;
constexpr int16_t param2 = 11;
constexpr int16_t size = 200;                       // shadow and contact radius
constexpr int16_t param1 = 8;
constexpr int16_t param3 = 6;
constexpr int16_t hit_class_b = -0x4000;            // 0xC000
constexpr int16_t anim_rest = 3;
constexpr uint32_t keep_but_24_25 = 0xFCFFFFFF;
constexpr uint32_t bit24 = 0x01000000;
constexpr uint32_t bits13_21 = 0x00202000;
constexpr int16_t clear_bit12 = -4097;              // 0xFFFFEFFF
constexpr int16_t clear_bit6 = -65;                 // 0xFFFFFFBF
}  // namespace

PSX_ROUTINE(8013E930, 8013E9B4, 8013E9C8, 8013EA0C, 8013EA18, 8013EA20)
  BLOCK(0x8013E930, 33)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.li(a1, object_kind);
    r.li(a2, object_first);
    r.sw(ra, 20, sp);
    r.li(v0, turn_rate);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, hit_delay);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, height);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, param2);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v1, actor_rec::flags, s0);                   // F
    r.li(v0, size);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, param1);
    r.sb(v0, actor_rec::res_param1, s0);
    r.lui(v0, static_cast<uint16_t>(keep_but_24_25 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(keep_but_24_25));
    r.and_(v1, v1, v0);
    r.lui(v0, static_cast<uint16_t>(bit24 >> 16));
    r.or_(v1, v1, v0);
    r.sw(v1, actor_rec::flags, s0);                   // bit 25 cleared, bit 24 set
    r.li(v0, param3);
    r.sb(v0, actor_rec::res_param3, s0);
    r.lui(v0, static_cast<uint16_t>(bits13_21 >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(bits13_21));
    r.or_(v1, v1, v0);
    JAL(res_attach_actor_object, r.sw(v1, actor_rec::flags, s0));   // bits 13 and 21 set
  BLOCK(0x8013E9B4, 5)
    r.move(a0, s0);
    r.li(a1, object_kind);
    r.li(a2, object_second);
    JAL(res_attach_actor_object, r.sw(v0, actor_rec::attach, s0));
  BLOCK(0x8013E9C8, 14)
    r.sw(v0, actor_rec::attach_b, s0);
    r.li(v0, hit_class_b);
    r.sh(v0, actor_rec::hit_class_b, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::flag_8e, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(a0, actor_rec::spawn_param, s0);
    r.li(v1, clear_bit12);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s0);
    r.li(v1, clear_bit6);
    r.and_(v0, v0, v1);
    BEQ(a0, zero, 0x8013EA18, r.sw(v0, actor_rec::flags, s0));   // no spawn parameter
  BLOCK(0x8013EA00, 3)                                // placed with a parameter
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013EA0C, 3)
    r.move(a0, s0);
    JAL(res_actor_init_free, r.li(a1, 1));
  BLOCK(0x8013EA18, 2)
    JAL(fx_pool_setup, r.nop());
  BLOCK(0x8013EA20, 11)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, anim_rest);
    r.sb(zero, actor_rec::fx_link, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, 4 * anim_rest, v1);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
