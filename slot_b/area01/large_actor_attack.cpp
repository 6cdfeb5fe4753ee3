// The large actor's attack: the attack-frame step of state 5 (0x801403FC), the strike burst
// at the first attached object (0x801400B4) and the area effects at a point (0x80140398) or
// at both attached objects (0x801403C0). An attached object is a resident record whose
// first halfwords are its point: s16 x at +0, y at +2, z at +4.
//
// Attack frames, 56-byte frame (s0 at sp+32 the actor, s1 at sp+36 the second object Q,
// s2 at sp+40 the first object P, s3 at sp+44 d, s4 at sp+48 the work-word page, ra at
// sp+52; outgoing words at sp+16, sp+20, sp+24). d = anim_frame - first frame of the
// animation. Once charged, both objects glow (size 250) on every call. For d in 48..76 a
// sphere of radius 250 sits midway between P and Q (each sum shifted right, signed; class
// words 1 and 0x203), d 55 adds actor sound 26, d 65 the strike burst, and every frame of
// the window starts a ribbon record of kind 0 from P to Q whose partner is the actor's
// previous one (actor_rec.fx_link), the new index replacing it (0xFF when the pool is full).
//
// Strike burst, 48-byte frame (s0 at sp+32 P, s1 at sp+36 the actor, s2 at sp+40 the
// charged flag, ra at sp+44): the point V at sp+24 = (P.x, pos y - 90, P.z); the strike
// effect there, actor sound 121, motion mode 2, the mark at P's own point, the three charged
// definitions when a1 is set, then one seed draw: bit 8 of the new seed asks scene query 1.
#include "psx_routine.h"
#include "guest/area01/large_actor.h"
#include "guest/resident.h"
#include "shared/seed_advance.h"
#include "slot_b/area01/large_actor_code.h"

using namespace psx;

namespace {
constexpr uint16_t work_hi = hi(ov_charged_flag);
constexpr uint16_t seed_hi = hi(gv_rand_seed);
constexpr uint32_t attack_window_frames = 29;          // 48..76
constexpr uint32_t sphere_class_a = 1;
constexpr uint32_t sphere_class_b = 0x203;
static_assert(hi(ov_burst_defs) == hi(ov_burst_defs + 2 * effect_def_size));
}  // namespace

// ---- 0x801400B4: the strike burst ----
PSX_ROUTINE(801400B4, 80140100, 8014010C, 80140118, 8014012C, 80140150, 80140168, 80140180,
            801401BC)
  BLOCK(0x801400B4, 19)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(s2, 40, sp);
    r.move(s2, a1);
    r.sw(ra, 44, sp);
    r.sw(s0, 32, sp);
    r.lw(s0, actor_rec::attach, s1);                  // P
    r.lhu(v1, actor_rec::pos + 4, s1);
    r.lhu(v0, 0, s0);
    r.addiu(v1, v1, -90);
    r.sh(v1, 26, sp);                                 // V = (P.x, pos y - 90, P.z)
    r.sh(v0, 24, sp);
    r.lhu(v0, 4, s0);
    r.addiu(a0, sp, 24);
    r.sh(v0, 28, sp);
    r.lui(a1, hi(ov_strike_effect));
    JAL(res_emit_effect_at, r.addiu(a1, a1, lo(ov_strike_effect)));
  BLOCK(0x80140100, 3)
    r.move(a0, s1);
    JAL(res_play_actor_sound, r.li(a1, 121));
  BLOCK(0x8014010C, 3)
    r.move(a0, s1);
    JAL(res_set_actor_motion_mode, r.li(a1, 2));
  BLOCK(0x80140118, 5)                                // the mark at P's own point
    r.lh(a0, 0, s0);
    r.lh(a1, 2, s0);
    r.lh(a2, 4, s0);
    JAL(res_mark_point, r.nop());
  BLOCK(0x8014012C, 2)
    BEQ(s2, zero, 0x80140180, r.nop());               // not charged
  BLOCK(0x80140134, 7)
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(ov_burst_defs));
    r.addiu(a1, a1, lo(ov_burst_defs));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x80140150, 6)
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(ov_burst_defs));
    r.addiu(a1, a1, lo(ov_burst_defs + effect_def_size));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140168, 6)
    r.addiu(a0, sp, 24);
    r.lui(a1, hi(ov_burst_defs));
    r.addiu(a1, a1, lo(ov_burst_defs + 2 * effect_def_size));
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x80140180, 11)                               // one seed draw: bit 8 asks the query
    r.lui(v1, seed_hi);
    SEED_ADVANCE(v0, a0, lo(gv_rand_seed), v1, r.nop());
    r.andi(v0, v0, 0x100);
    r.li(a0, 1);
    BEQ(v0, zero, 0x801401BC, r.addiu(a1, sp, 24));
  BLOCK(0x801401AC, 4)
    r.li(a2, 3);
    r.move(a3, zero);
    JAL(res_scene_query, r.nop());
  BLOCK(0x801401BC, 6)
    r.lw(ra, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- 0x80140398: an area effect at a point, size a1 + 250 ----
PSX_ROUTINE(80140398, 801403B0)
  BLOCK(0x80140398, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.addiu(a3, a1, large_area_size);
    r.move(a1, zero);
    JAL(res_start_area_effect, r.move(a2, zero));
  BLOCK(0x801403B0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x801403C0: area effects at both attached objects ----
PSX_ROUTINE(801403C0, 801403E0, 801403EC)
  BLOCK(0x801403C0, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::attach, a0);
    r.lw(s0, actor_rec::attach_b, a0);
    r.move(a0, v0);
    JAL(large_area_effect, r.move(a1, zero));
  BLOCK(0x801403E0, 3)
    r.move(a0, s0);
    JAL(large_area_effect, r.move(a1, zero));
  BLOCK(0x801403EC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- 0x801403FC: the attack frames of state 5 ----
// The body's "Accepted block starts: all of the plain translation's but 0x801403FC and
// 0x80140450".
PSX_BODY_ACCEPTS(801403FC, 80140458, 80140464, 80140474, 801404C0, 801404CC, 801404D8, 801404DC,
                 801404E4, 801404F0, 801404F4, 8014050C, 80140510)
PSX_ROUTINE(801403FC, 80140458, 80140464, 801404C0, 801404D8, 801404F0, 8014050C)
  BLOCK(0x801403FC, 21)
    r.addiu(sp, sp, -56);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s4, 48, sp);
    r.lui(s4, work_hi);
    r.sw(ra, 52, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    ANIM_ENTRY(v0, v1, s0);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, 0, v0);
    r.lw(s2, actor_rec::attach, s0);                  // P
    r.subu(s3, v1, v0);                               // d
    r.lw(v0, lo(ov_charged_flag), s4);
    r.lw(s1, actor_rec::attach_b, s0);                // Q
    BEQ(v0, zero, 0x80140464, r.move(a0, s2));
  BLOCK(0x80140450, 2)                                // charged: both objects glow
    JAL(large_area_effect, r.move(a1, zero));
  BLOCK(0x80140458, 3)
    r.move(a0, s1);
    JAL(large_area_effect, r.move(a1, zero));
  BLOCK(0x80140464, 4)                                // d outside 48..76: nothing more
    r.addiu(v0, s3, -48);                          // d - 48 below 29 unsigned
    r.sltiu(v0, v0, attack_window_frames);
    BEQ(v0, zero, 0x80140510, r.li(a1, 250));
  BLOCK(0x80140474, 19)                               // the sphere midway between P and Q
    r.lh(v0, 4, s2);
    r.lh(v1, 4, s1);
    r.lh(a2, 0, s2);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sw(v0, 16, sp);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    r.lh(v0, 0, s1);
    r.lh(a3, 2, s2);
    r.lh(v1, 2, s1);
    r.addu(a2, a2, v0);
    r.sra(a2, a2, 1);
    r.addu(a3, a3, v1);
    r.move(a0, s0);
    JAL(res_actor_add_sphere, r.sra(a3, a3, 1));
  BLOCK(0x801404C0, 3)
    r.li(v0, 55);
    BNE(s3, v0, 0x801404DC, r.li(v0, 65));
  BLOCK(0x801404CC, 3)
    r.move(a0, s0);
    JAL(res_play_actor_sound, r.li(a1, 26));
  BLOCK(0x801404D8, 1)
    r.li(v0, 65);
  BLOCK(0x801404DC, 2)
    BNE(s3, v0, 0x801404F4, r.move(a0, zero));
  BLOCK(0x801404E4, 3)
    r.move(a0, s0);
    JAL(large_strike_burst, r.lw(a1, lo(ov_charged_flag), s4));
  BLOCK(0x801404F0, 1)
    r.move(a0, zero);
  BLOCK(0x801404F4, 6)                                // ribbon record of kind 0 from P to Q
    r.lbu(v0, actor_rec::fx_link, s0);
    r.lb(a1, actor_rec::index, s0);
    r.move(a2, s2);
    r.sw(v0, 16, sp);
    JAL(fx_start_record, r.move(a3, s1));
  BLOCK(0x8014050C, 1)
    r.sb(v0, actor_rec::fx_link, s0);
  BLOCK(0x80140510, 8)
    r.lw(ra, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
