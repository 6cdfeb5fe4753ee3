// The large actor's charge: the charge step (0x80140778), the common tail of the update
// routine in every frame that is not suspended, with the effect point (0x80140610), the
// random sound (0x801405BC) and the model flicker (0x80140554).
//
// Charge step, 48-byte frame (s0 at sp+32 the actor, s1 at sp+36 the work-word page
// 0x80140000, s2 at sp+40 the value 8, ra at sp+44; outgoing words at sp+16..sp+24). While
// ov_charge_timer runs: actor sound 91 one time in 16, the effect point (blended toward the
// first object below 30), the timer lowered by one; outside state 8 the contact test of
// actor_rec.sphere: a contact (6) outside state 3 re-arms the charge at 31 and enters state
// 8 with animation 10 and actor sound 181, no contact places a new sphere of radius 250
// centred 350 above the position (class words 0x401 and 0x203). Last the model: a charge
// that has just ended, or one running outside states 3 and 8, shows model 30 and arms the
// actor timer with 120 frames; states 3 and 8 flicker. The countdown test at 0x8014085C
// begins with the load that the branches to 0x80140860 carry in their delay slots.
//
// Effect point, 24-byte frame (s0 at sp+16 &ov_effect_point, ra at sp+20): with a1 set,
// each coordinate is (actor * w + object * (30 - w)) / 30 for w = ov_charge_timer, the
// actor's y taken 350 higher, 32-bit products and a signed division rounding toward zero
// (multiply-high by 0x88888889, plus the dividend, shift right 4, minus its sign); with a1
// 0 the actor's point itself. Then three area effects there, sizes 250, 280 and 300.
//
// Random sound (24-byte frame): one seed draw; actor sound 91 when the draw's high byte AND
// the mask's low byte is 0. Model flicker (24-byte frame): models 30, 137, 139, 140 for
// main_rec.frame_count AND 3 = 0..3.
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "slot_b/area01/large_actor_code.h"

using namespace psx;

namespace {
constexpr uint16_t work_hi = hi(ov_charge_timer);
static_assert(hi(ov_effect_point) == work_hi);
constexpr uint16_t seed_hi = hi(gv_rand_seed);
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr int16_t first_of(uint32_t anim) { return static_cast<int16_t>(4 * anim); }
constexpr int16_t lift = -static_cast<int16_t>(large_point_lift);
constexpr uint32_t sphere_class_a = 0x401;
constexpr uint32_t sphere_class_b = 0x203;
}  // namespace

// 8 instructions: v0 := v0 * w (t0) + a1 * k (t1), the low words of the products; a1 is
// scratch. The nops keep each mult two instructions clear of the mflo before it.
#define WEIGHTED_SUM()                                \
    r.mult(v0, t0);                                   \
    r.mflo(v0);                                       \
    r.nop();                                          \
    r.nop();                                          \
    r.mult(a1, t1);                                   \
    r.mflo(a1);                                       \
    r.addu(v0, v0, a1);                               \
    r.nop()

// ---- 0x80140554: the model by frame counter ----
// The body's "Accepted block starts: 0x801405AC only".
PSX_BODY_ACCEPTS(80140554, 801405AC)
PSX_ROUTINE(80140554, 801405AC)
  BLOCK(0x80140554, 7)
    r.addiu(sp, sp, -24);
    r.lui(v0, hi(frame_count));
    r.lw(v0, lo(frame_count), v0);
    r.sw(ra, 16, sp);
    r.andi(v1, v0, 3);
    BEQ(v1, zero, 0x801405A0, r.li(v0, 1));
  BLOCK(0x80140570, 2)
    BEQ(v1, v0, 0x80140590, r.li(v0, 2));
  BLOCK(0x80140578, 2)
    BEQ(v1, v0, 0x80140598, r.li(v0, 3));
  BLOCK(0x80140580, 2)
    BNE(v1, v0, 0x801405A0, r.nop());
  BLOCK(0x80140588, 2)
    J(0x801405A4, r.li(a1, 140));
  BLOCK(0x80140590, 2)
    J(0x801405A4, r.li(a1, 137));
  BLOCK(0x80140598, 2)
    J(0x801405A4, r.li(a1, 139));
  BLOCK(0x801405A0, 1)
    r.li(a1, large_model_plain);
  BLOCK(0x801405A4, 2)
    JAL(res_set_object_model, r.nop());               // a0 as it came in
  BLOCK(0x801405AC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x801405BC: a random actor sound ----
// The body's "Accepted block starts: 0x80140600 only".
PSX_BODY_ACCEPTS(801405BC, 80140600)
PSX_ROUTINE(801405BC, 80140600)
  BLOCK(0x801405BC, 15)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, seed_hi);
    SEED_ADVANCE(v0, a2, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(a1, a1, 0xFF);
    r.and_(v0, v0, a1);
    BNE(v0, zero, 0x80140600, r.nop());
  BLOCK(0x801405F8, 2)
    JAL(res_play_actor_sound, r.li(a1, 91));
  BLOCK(0x80140600, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140610: the effect point and its three area effects ----
// The body's "Accepted block starts: all of the plain translation's but 0x80140610,
// 0x80140624, 0x80140714 and 0x8014073C".
PSX_BODY_ACCEPTS(80140610, 80140750, 8014075C, 80140768)
PSX_ROUTINE(80140610, 80140750, 8014075C, 80140768)
  BLOCK(0x80140610, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    BEQ(a1, zero, 0x80140714, r.lui(v1, work_hi));
  BLOCK(0x80140624, 60)                               // blend toward the first object
    r.lw(t0, lo(ov_charge_timer), v1);                // w
    r.li(t1, 30);
    r.lw(a2, actor_rec::attach, a0);                  // A
    r.subu(t1, t1, t0);                               // k = 30 - w
    r.lui(t2, 0x8888);
    r.ori(t2, t2, 0x8889);
    r.nop();
    // x
    r.lw(v0, actor_rec::pos, a0);
    r.lh(a1, 0, a2);
    WEIGHTED_SUM();
    DIV_BY_30(t3, v0, t2, a1);
    r.sh(t3, lo(ov_effect_point), v1);
    // y, 350 above the position
    r.lw(v0, actor_rec::pos + 4, a0);
    r.lh(a1, 2, a2);
    r.addiu(v0, v0, lift);
    WEIGHTED_SUM();
    DIV_BY_30(t3, v0, t2, a1);
    r.sh(t3, lo(ov_effect_point + 2), v1);
    // z
    r.lw(v0, actor_rec::pos + 8, a0);
    r.lh(a1, 4, a2);
    WEIGHTED_SUM();
    DIV_BY_30(t3, v0, t2, a1);
    J(0x8014073C, r.sh(t3, lo(ov_effect_point + 4), v1));
  BLOCK(0x80140714, 10)                               // the actor's own point
    r.lhu(v0, actor_rec::pos, a0);
    r.nop();
    r.sh(v0, lo(ov_effect_point), v1);
    r.lhu(v0, actor_rec::pos + 4, a0);
    r.nop();
    r.addiu(v0, v0, lift);
    r.sh(v0, lo(ov_effect_point + 2), v1);
    r.lhu(v0, actor_rec::pos + 8, a0);
    r.nop();
    r.sh(v0, lo(ov_effect_point + 4), v1);
  BLOCK(0x8014073C, 5)
    r.lui(s0, hi(ov_effect_point));
    r.addiu(s0, s0, lo(ov_effect_point));
    r.move(a0, s0);
    JAL(large_area_effect, r.move(a1, zero));
  BLOCK(0x80140750, 3)
    r.move(a0, s0);
    JAL(large_area_effect, r.li(a1, 30));
  BLOCK(0x8014075C, 3)
    r.move(a0, s0);
    JAL(large_area_effect, r.li(a1, 50));
  BLOCK(0x80140768, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x80140778: the charge step ----
// The body's "Accepted block starts: all of the plain translation's but 0x80140778 and
// 0x8014079C".
PSX_BODY_ACCEPTS(80140778, 801407A4, 801407B4, 801407D4, 801407DC, 801407E8, 801407F8, 8014081C,
                 80140824, 80140858, 8014085C, 80140860, 80140870, 80140880, 80140888, 80140890,
                 80140898, 8014089C, 801408A4, 801408B0)
PSX_ROUTINE(80140778, 801407A4, 801407B4, 801407DC, 8014081C, 80140858, 80140890, 801408A4,
            801408B0)
  BLOCK(0x80140778, 9)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.lui(s1, work_hi);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(ra, 44, sp);
    r.lw(v0, lo(ov_charge_timer), s1);
    BEQ(v0, zero, 0x801408B0, r.sw(s2, 40, sp));      // no charge: nothing this frame
  BLOCK(0x8014079C, 2)
    JAL(large_random_sound, r.li(a1, 15));
  BLOCK(0x801407A4, 4)
    r.lw(v0, lo(ov_charge_timer), s1);
    r.move(a0, s0);
    JAL(large_place_effect_point, r.sltiu(a1, v0, 30));
  BLOCK(0x801407B4, 8)
    r.lw(v0, lo(ov_charge_timer), s1);
    r.move(a0, s0);
    r.addiu(v0, v0, -1);
    r.sw(v0, lo(ov_charge_timer), s1);
    r.lbu(v0, actor_rec::state, s0);
    r.li(s2, 8);
    BEQ(v0, s2, 0x80140860, r.lw(v0, lo(ov_charge_timer), s1));   // state 8: no contact test
  BLOCK(0x801407D4, 2)
    JAL(res_actor_sphere_contact, r.move(a1, zero));
  BLOCK(0x801407DC, 3)
    r.li(v1, 6);
    BNE(v0, v1, 0x80140824, r.move(a0, s0));
  BLOCK(0x801407E8, 4)                                // contact: state 3 keeps its pose
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x8014085C, r.li(v0, static_cast<int16_t>(large_struck_hold)));
  BLOCK(0x801407F8, 9)                                // struck: state 8, animation 10
    r.sw(v0, lo(ov_charge_timer), s1);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 10);
    r.sb(s2, actor_rec::state, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v0, first_of(10), v1);
    r.li(a1, 181);
    JAL(res_play_actor_sound, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8014081C, 2)
    J(0x80140860, r.lw(v0, lo(ov_charge_timer), s1));
  BLOCK(0x80140824, 13)                               // a new sphere 350 above the position
    r.lh(v0, actor_rec::pos + 8, s0);
    r.li(v1, sphere_class_a);
    r.sw(v1, 20, sp);
    r.li(v1, sphere_class_b);
    r.sw(v1, 24, sp);
    r.sw(v0, 16, sp);
    r.lhu(v0, actor_rec::pos + 4, s0);
    r.lh(a2, actor_rec::pos, s0);
    r.addiu(v0, v0, lift);
    r.sll(a3, v0, 16);
    r.sra(a3, a3, 16);
    JAL(res_actor_add_sphere, r.li(a1, large_area_size));
  BLOCK(0x80140858, 1)
    r.sw(v0, actor_rec::sphere, s0);
  BLOCK(0x8014085C, 1)                                // the countdown test
    r.lw(v0, lo(ov_charge_timer), s1);
  BLOCK(0x80140860, 4)
    r.nop();
    r.move(a0, s0);
    BEQ(v0, zero, 0x8014089C, r.li(a1, large_model_plain));
  BLOCK(0x80140870, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, 3);
    BEQ(v1, v0, 0x80140888, r.nop());
  BLOCK(0x80140880, 2)
    BNE(v1, s2, 0x80140898, r.nop());
  BLOCK(0x80140888, 2)                                // states 3 and 8 flicker
    JAL(large_model_flicker, r.nop());
  BLOCK(0x80140890, 2)
    J(0x801408B0, r.nop());
  BLOCK(0x80140898, 1)
    r.li(a1, large_model_plain);
  BLOCK(0x8014089C, 2)
    JAL(res_set_object_model, r.nop());
  BLOCK(0x801408A4, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, 120));
  BLOCK(0x801408B0, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

#undef WEIGHTED_SUM
