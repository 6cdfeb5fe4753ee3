// The guardian's two extra collision spheres, both 0x190 above its position with radius
// 0x104.
//
// 0x8013EEA8 (a0 = the guardian, frames of the opening charge): the attack sphere, slot 0.
// Once flags bit 0 is set nothing more is asked; contact 6 on the sphere of an earlier frame
// sets the bit (no new sphere); otherwise actor_rec.sphere := res_actor_add_sphere_atc
// (guardian, &centre, 0x104, 0x201), the centre {x, y - 0x190, z} from the position's low
// halves. Frame 32 bytes: the centre at sp+16, s0 (the guardian) +24, ra +28.
//
// 0x8013EF34 (a0 = the guardian, every frame's common tail): the body sphere, slot 1. While
// the module-wide gv_sphere2_cooldown is non-zero it only counts it down; otherwise contact 6
// on the earlier sphere starts the cool-down at 10 (not in state 17, the charge) and makes no
// sphere; with flags bit 1 clear actor_rec.sphere2 := res_actor_add_sphere_alt (guardian,
// 0x104, x, y - 0x190, z; class words 0x801 / 0x203 in state 17, else 0x800 / 0x101). One word
// for every guardian: a contact of either starts it for both. Frame 48 bytes: z at sp+16,
// the class words +20, +24, s0 (the guardian) +32, s1 (the word's page) +36, ra +40.
#include "psx_routine.h"
#include "guest/area07/guardian_fx.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t sphere_lift = 0x190;
constexpr int16_t sphere_radius = 0x104;
constexpr int16_t contact_touched = 6;
constexpr int16_t attack_class = 0x201;
constexpr int16_t state_charge = 0x11;
constexpr int16_t charge_class_a = 0x801, charge_class_b = 0x203;
constexpr int16_t body_class_a = 0x800, body_class_b = 0x101;
constexpr int16_t cooldown_frames = 10;
constexpr uint16_t cooldown_page = 0x8014;            // the word is page + 0x2000
constexpr int16_t cooldown = static_cast<int16_t>(area07::gv_sphere2_cooldown - (uint32_t{cooldown_page} << 16));
static_assert(cooldown == 0x2000);
}  // namespace

PSX_ROUTINE(8013EEA8, 8013EED4, 8013EF20)
  BLOCK(0x8013EEA8, 9)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EF24, r.nop());               // a contact latched this charge
  BLOCK(0x8013EECC, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x8013EED4, 3)
    r.li(v1, contact_touched);
    BNE(v0, v1, 0x8013EEF4, r.move(a0, s0));
  BLOCK(0x8013EEE0, 5)                                // touched: latch it
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.ori(v0, v0, 1);
    J(0x8013EF24, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013EEF4, 11)                               // a new sphere at the centre record
    r.lhu(v0, pos_x, s0);
    r.lhu(v1, pos_y, s0);
    r.lhu(a2, pos_z, s0);
    r.addiu(v1, v1, -sphere_lift);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a2, 20, sp);
    r.addiu(a1, sp, 16);
    r.li(a2, sphere_radius);
    JAL(res_actor_add_sphere_atc, r.li(a3, attack_class));
  BLOCK(0x8013EF20, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8013EF24, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(8013EF34, 8013EF6C, 8013EFF8)
  BLOCK(0x8013EF34, 8)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.lui(s1, cooldown_page);
    r.lw(v0, cooldown, s1);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    BEQ(v0, zero, 0x8013EF60, r.sw(ra, 40, sp));
  BLOCK(0x8013EF54, 3)                                // cooling down: count only
    r.addiu(v0, v0, -1);
    J(0x8013EFFC, r.sw(v0, cooldown, s1));
  BLOCK(0x8013EF60, 3)
    r.move(a0, s0);
    JAL(res_actor_sphere_contact, r.li(a1, 1));
  BLOCK(0x8013EF6C, 3)
    r.li(v1, contact_touched);
    BNE(v0, v1, 0x8013EF90, r.nop());
  BLOCK(0x8013EF78, 4)                                // touched: no sphere this frame
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_charge);
    BEQ(v1, v0, 0x8013EFFC, r.li(v0, cooldown_frames));
  BLOCK(0x8013EF88, 2)
    J(0x8013EFFC, r.sw(v0, cooldown, s1));
  BLOCK(0x8013EF90, 6)                                // flags bit 1: no body sphere
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.srl(v0, v0, 1);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013EFFC, r.nop());
  BLOCK(0x8013EFA8, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, state_charge);
    BNE(v1, v0, 0x8013EFC4, r.li(v1, body_class_b));
  BLOCK(0x8013EFB8, 3)
    r.li(v0, charge_class_a);
    J(0x8013EFC8, r.li(v1, charge_class_b));
  BLOCK(0x8013EFC4, 1)
    r.li(v0, body_class_a);
  BLOCK(0x8013EFC8, 12)
    r.sw(v0, 20, sp);
    r.sw(v1, 24, sp);
    r.lhu(v0, pos_y, s0);
    r.lh(a2, pos_x, s0);
    r.lh(v1, pos_z, s0);
    r.addiu(v0, v0, -sphere_lift);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    r.sw(v1, 16, sp);
    r.move(a0, s0);
    JAL(res_actor_add_sphere_alt, r.li(a1, sphere_radius));
  BLOCK(0x8013EFF8, 1)
    r.sw(v0, actor_rec::sphere2, s0);
  BLOCK(0x8013EFFC, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
