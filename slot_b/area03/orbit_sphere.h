// The orbiting sphere actor kind: one update routine that area03 and area08 carry as the same
// guest code, area08's passing the floor height whole to res_draw_shadow (one instruction
// fewer before the exit block, which thus lies 4 bytes closer to the start there).
//
//   A::root  update routine (a0 = actor_rec), once per frame from the resident actor table.
//            Set-up while flags bit 3 is clear: shadow 60, turn rate 91, radius 100, class
//            words 0 / 0xC101, animation 0, pos y := home y - 215 (home is left alone), flags
//            bit 9 set and bit 12 cleared, the first frame of animation 0; types 89 to 91 set
//            flags bit 19 and start at the middle frame (first + last) >> 1, the others clear
//            it; res_run_actor_timer(actor, 0), flags bit 3 set. Every call then:
//            res_actor_begin_frame(actor, radius); the countdown byte +0xC9 lowered by one,
//            or at 0 res_run_actor_timer(actor, 22) and, when res_test_player_near(home x,
//            home z, 0x800), res_play_actor_sound(actor, 129); with bit 19 the frame steps
//            back by 2, wrapping below the first frame to the top of the range; with flags
//            bit 2 set nothing more. Else the sphere's angle: q := ((frame - first) << 12) /
//            (last - first + 1) (the guest's divide: a zero divisor gives -1, or +1 below the
//            first frame), angle := (q + 1530) rem 4096 (truncating: a negative value stays
//            negative); a sphere of radius 120 (classes 1 / 0x203) at 797 from the position in
//            that direction, from the position words' low halves; a shadow of size 100 under
//            the same point taken from the whole words, at the floor height
//            res_get_floor_height answers (its low half sign-extended, or the whole word when
//            A::whole_floor), with the scratchpad word 0x1F8003FC.
//            Frame 64 bytes: the fifth to seventh sphere arguments at sp+16..24, the shadow
//            point at sp+32..40, s0 (the angle, then dz) at sp+48, s1 (dx) at +52, s2 (the
//            actor) at +56, ra at +60.
//
// Layout: A::root, A::whole_floor.
#pragma once

#include "psx_routine.h"
#include "shared/anim_entry.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace orbit {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t home_x = actor_rec::home, home_y = actor_rec::home + 2, home_z = actor_rec::home + 4;
constexpr int16_t countdown = actor_rec::hit_count;
constexpr uint32_t setup_done = 8;             // flags bit 3
constexpr uint32_t no_sphere = 4;              // flags bit 2
constexpr uint16_t reverse_hi = 0x0008;        // flags bit 19, as the upper half of a word
constexpr int16_t first_reverse_type = 89, reverse_types = 3;
constexpr int16_t lift = 215;                  // pos y lies this far above home y
constexpr int16_t phase = 1530;                // the angle at the first frame
constexpr int16_t sphere_radius = 120, sphere_class_a = 1, sphere_class_b = 0x203;
constexpr int16_t shadow = 100;
constexpr int16_t near_range = 0x800, rearm = 22, near_sound = 129;
constexpr uint32_t sp_word = gv_sp_ground_word;
}  // namespace orbit

// v1 := 797 x v0 (low 32 bits) by shifts and adds, through a0: 3x, 25x, 800x, 800x - 3x.
#define ORBIT_TIMES_797()        \
    r.sll(v1, v0, 1);            \
    r.addu(v1, v1, v0);          \
    r.sll(a0, v1, 3);            \
    r.addu(a0, a0, v0);          \
    r.sll(a0, a0, 5);            \
    r.subu(a0, a0, v1)

PSX_CODE(orbit_sphere)
  using namespace orbit;
  static constexpr uint32_t R = A::root;
  static constexpr uint32_t exit_block = R + 0x31C - (A::whole_floor ? 4 : 0);
  BLOCK(R, 12)
    r.addiu(sp, sp, -64);
    r.sw(s2, 56, sp);
    r.move(s2, a0);
    r.sw(ra, 60, sp);
    r.sw(s1, 52, sp);
    r.sw(s0, 48, sp);
    r.lw(v0, actor_rec::flags, s2);
    r.nop();
    r.andi(v0, v0, setup_done);
    r.nop();
    BNE(v0, zero, R + 0x104, r.li(v0, 60));
    // ---- set-up ----
  BLOCK(R + 0x30, 29)
    r.sh(v0, actor_rec::shadow_size, s2);
    r.li(v0, 91);
    r.sh(v0, actor_rec::turn_rate, s2);
    r.li(v0, 100);
    r.sh(v0, actor_rec::radius, s2);
    r.li(v0, 0xC101);
    r.sh(v0, actor_rec::hit_class_b, s2);
    r.sh(zero, actor_rec::hit_class, s2);
    r.lh(v0, home_y, s2);
    r.sb(zero, actor_rec::anim, s2);
    r.addiu(v0, v0, -lift);
    r.sw(v0, pos_y, s2);
    r.lw(v0, actor_rec::flags, s2);
    r.li(v1, 0xFFFFEFFF);                             // NOT bit 12
    r.ori(v0, v0, 0x200);                             // bit 9
    r.sw(v0, actor_rec::flags, s2);
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s2);
    r.lw(v1, actor_rec::anim_table, s2);
    r.nop();
    r.lhu(v1, anim_entry::first, v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s2);
    r.lbu(v1, actor_rec::type, s2);
    r.nop();
    r.addiu(v1, v1, -first_reverse_type);
    r.sltiu(v1, v1, reverse_types);
    BEQ(v1, zero, R + 0xD8, r.lui(v1, reverse_hi));
  BLOCK(R + 0xA4, 13)                                 // types 89-91: run backward from the middle
    r.or_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s2);
    ANIM_ENTRY(v0, v1, s2);
    r.lhu(v1, anim_entry::first, v0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sra(v1, v1, 1);
    J(R + 0xE8, r.sh(v1, actor_rec::anim_frame, s2));
  BLOCK(R + 0xD8, 4)
    r.lui(v1, 0xFFF7);
    r.ori(v1, v1, 0xFFFF);                            // NOT bit 19
    r.and_(v0, v0, v1);
    r.sw(v0, actor_rec::flags, s2);
  BLOCK(R + 0xE8, 3)
    r.move(a0, s2);
    JAL(res_run_actor_timer, r.move(a1, zero));
  BLOCK(R + 0xF4, 4)
    r.lw(v0, actor_rec::flags, s2);
    r.nop();
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s2);
    // ---- every frame ----
  BLOCK(R + 0x104, 3)
    r.lh(a1, actor_rec::radius, s2);
    JAL(res_actor_begin_frame, r.move(a0, s2));
  BLOCK(R + 0x110, 4)
    r.lbu(v0, countdown, s2);
    r.nop();
    BEQ(v0, zero, R + 0x128, r.addiu(v0, v0, -1));
  BLOCK(R + 0x120, 2)
    J(R + 0x154, r.sb(v0, countdown, s2));
  BLOCK(R + 0x128, 3)                                 // run down: re-arm, and the sound when near
    r.move(a0, s2);
    JAL(res_run_actor_timer, r.li(a1, rearm));
  BLOCK(R + 0x134, 4)
    r.lh(a0, home_x, s2);
    r.lh(a1, home_z, s2);
    JAL(res_test_player_near, r.li(a2, near_range));
  BLOCK(R + 0x144, 2)
    BEQ(v0, zero, R + 0x154, r.move(a0, s2));
  BLOCK(R + 0x14C, 2)
    JAL(res_play_actor_sound, r.li(a1, near_sound));
  BLOCK(R + 0x154, 5)
    r.lw(v0, actor_rec::flags, s2);
    r.lui(v1, reverse_hi);
    r.and_(v0, v0, v1);
    BEQ(v0, zero, R + 0x1A4, r.nop());
  BLOCK(R + 0x168, 10)                                // backward by 2, wrapping below the first frame
    r.lbu(v0, actor_rec::anim, s2);
    r.lw(v1, actor_rec::anim_table, s2);
    r.sll(v0, v0, 2);
    r.addu(v1, v0, v1);
    r.lhu(a0, actor_rec::anim_frame, s2);
    r.lhu(v0, anim_entry::first, v1);
    r.addiu(a0, a0, -2);
    r.slt(a1, a0, v0);
    BEQ(a1, zero, R + 0x1A0, r.nop());
  BLOCK(R + 0x190, 4)
    r.lhu(v1, anim_entry::last, v1);
    r.subu(v0, v0, a0);
    r.addiu(v1, v1, 1);
    r.subu(a0, v1, v0);
  BLOCK(R + 0x1A0, 1)
    r.sh(a0, actor_rec::anim_frame, s2);
  BLOCK(R + 0x1A4, 5)
    r.lw(v0, actor_rec::flags, s2);
    r.nop();
    r.andi(v0, v0, no_sphere);
    BNE(v0, zero, exit_block, r.nop());
  BLOCK(R + 0x1B8, 13)                                // the angle from the frame's progress
    r.lbu(v0, actor_rec::anim, s2);
    r.lw(v1, actor_rec::anim_table, s2);
    r.sll(v0, v0, 2);
    r.addu(v1, v0, v1);
    r.lhu(a0, anim_entry::first, v1);
    r.lhu(v1, anim_entry::last, v1);
    r.lhu(v0, actor_rec::anim_frame, s2);
    r.subu(v1, v1, a0);
    r.addiu(v1, v1, 1);
    r.subu(v0, v0, a0);
    r.sll(v0, v0, 12);
    DIV_CHECKED(R + 0x1E4, v0, v1)
  BLOCK(R + 0x208, 6)
    r.mflo(v0);
    r.nop();
    r.nop();
    r.addiu(v0, v0, phase);
    BGEZ(v0, R + 0x224, r.move(v1, v0));
  BLOCK(R + 0x220, 1)
    r.addiu(v1, v0, 4095);
  BLOCK(R + 0x224, 6)
    r.sra(v1, v1, 12);
    r.sll(v1, v1, 12);
    r.subu(s0, v0, v1);                               // the remainder, with the sign of v
    r.move(a0, s0);
    JAL(res_cos, r.nop());
  BLOCK(R + 0x23C, 11)
    ORBIT_TIMES_797();
    r.sra(s1, a0, 12);                                // dx
    r.move(a0, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(R + 0x268, 26)
    ORBIT_TIMES_797();
    r.sra(s0, a0, 12);                                // dz
    r.lhu(v0, pos_x, s2);
    r.lhu(v1, pos_z, s2);
    r.addu(v0, v0, s1);
    r.sll(a2, v0, 16);
    r.sra(a2, a2, 16);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.sw(v1, 16, sp);
    r.li(v0, sphere_class_a);
    r.sw(v0, 20, sp);
    r.li(v0, sphere_class_b);
    r.sw(v0, 24, sp);
    r.lh(a3, pos_y, s2);
    r.move(a0, s2);
    r.nop();
    r.nop();
    JAL(res_actor_add_sphere, r.li(a1, sphere_radius));
  BLOCK(R + 0x2D0, 12)                                // the shadow point, from the whole words
    r.lw(v0, pos_x, s2);
    r.lw(a1, pos_y, s2);
    r.lw(v1, pos_z, s2);
    r.addu(a0, v0, s1);
    r.addu(a2, v1, s0);
    r.sw(a0, 32, sp);
    r.sw(a1, 36, sp);
    r.sw(a2, 40, sp);
    r.nop();
    r.nop();
    JAL(res_get_floor_height, r.nop());
  BLOCK(R + 0x300, A::whole_floor ? 6 : 7)
    r.lui(a3, hi(sp_word));
    r.lw(a3, lo(sp_word), a3);
    r.addiu(a0, sp, 32);
    if constexpr (A::whole_floor) {
        r.li(a2, shadow);
        JAL(res_draw_shadow, r.move(a1, v0));         // the floor word as answered
    } else {
        r.sll(a1, v0, 16);
        r.li(a2, shadow);
        JAL(res_draw_shadow, r.sra(a1, a1, 16));      // its low half, sign-extended
    }
  BLOCK(exit_block, 6)
    r.lw(ra, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

#undef ORBIT_TIMES_797

}  // namespace area03
