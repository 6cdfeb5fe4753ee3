// The satellite carrier's helpers: the satellites' set-up, growth and activation, the clear-out
// and removal, the state entries, the aim vector, the remains and the two event posts.
//
// func_8013D910 (no argument; frame 40: s0 +16 record, s1 +20 slot, s2 +24 the divisor 3, s3
// +28 launch delay, ra +32): records 4 down to 0: res_set_object_model with 95, 97 or 99 for
// slot mod 3 = 0, 1, 2; the anim table = res_link_object_model(record, 95); body radius 80,
// height 130, +0x66 = 3, class words 1 and 0x8103, state 1, slot number, stage 0, not linked,
// launch delay 51 x slot, no sound; animation 0 started.
//
// func_8013E2C4 (a0 = record; frame 24: s0 +16, ra +20): once, while not linked: the embedded
// body into collision list 4 with the record as owner, its marker added, linked = 1.
//
// func_8013E650 (a1 = n, a0 unread; frame 40: point +16, s0 +24 record, s1 +28 n / 5, s2 +32
// n mod 5, ra +36): record n / 5 (toward zero) gets stage 5 - n mod 5, state 1 and animation 0
// again; at stage 5 an effect 5 at its position, the activation and the launch delay 51 x
// (n / 5). An n below -4 would name a record before the array: nothing is written then.
//
// func_8013E730 (no argument; frame 32: s0 +16 record, s1 +20 slot, ra +24): from slot
// a14_satellite_count - 1 down to 0 every record whose stage is not 0 detonated.
//
// func_8013E88C (a0 = the carrier; frame 24: ra +16): res_remove_actor(actor, 0), the head
// body unlinked, the head marker removed, the satellites cleared out.
//
// func_8013E83C / func_8013E864 / func_8013E7A0 (frame 24: ra +16): the remains object 0x39
// at the carrier's own index; the events (11, 1, 0) and (6, 0, 0); v0 as the call leaves it.
//
// func_8013E7C8 / func_8013E7F0 / func_8013E814 (leaves, a0 = the carrier): state 2 with
// animation 4 and turn rate 56; state 6 with animation 0 and turn rate 91; state 3 with
// animation 5 and the head disarmed.
//
// func_8013EBC0 (a0 = the carrier; frame 32: s0 +16, s1 +20 the angle, ra +24): angle2 +
// 0xC00 less 4096 x its quotient by 4096 (toward zero); wait := cos, aim_z := sin of it.
#include "psx_routine.h"
#include "guest/area14/owner.h"
#include "guest/area14/words.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area14;

namespace {
namespace sat = a14_satellite_rec;
constexpr uint32_t last_record = a14_satellites + 4 * sat::size;
constexpr int16_t record_step = -static_cast<int16_t>(sat::size);
constexpr int16_t model_a = 0x5F, model_b = 0x61, model_c = 0x63;   // slot mod 3 = 0, 1, 2
constexpr int16_t anim_model = 0x5F;
constexpr int16_t body_radius = 80, body_height = 130;
constexpr uint16_t class_b = 0x8103;
constexpr int16_t body_list = 4;
constexpr int16_t grown = 5, grow_effect = 5;
constexpr uint16_t fifth_hi = 0x6666, fifth_lo = 0x6667;   // signed n / 5: (n x 0x66666667) >> 33
constexpr int16_t remains_object = 0x39;
constexpr int16_t full_turn = 4096, aim_offset = 0xC00;

// The growth step's n names a record before the array below -4 (n / 5 toward zero is -1).
PSX_INLINE bool growth_before_array(const Cpu& r) { return static_cast<int32_t>(r.get(a1)) < -4; }

// 10 instructions with the delay slot: res_post_event(A0, A1, 0) from a frame of 24 (ra +16),
// v0 as the call leaves it. The block after the call starts at AT + 0x18.
#define EVENT_POST(AT, A0, A1)             \
  BLOCK(AT, 6)                             \
    r.addiu(sp, sp, -24);                  \
    r.sw(ra, 16, sp);                      \
    r.li(a0, A0);                          \
    A1;                                    \
    JAL(res_post_event, r.move(a2, zero)); \
  BLOCK((AT) + 0x18, 4)                    \
    r.lw(ra, 16, sp);                      \
    r.nop();                               \
    JR(ra, r.addiu(sp, sp, 24));
}  // namespace

// ---- the satellites' set-up ----

PSX_ROUTINE(8013D910, 8013D9B8, 8013D9C4, 8013DA14)
  BLOCK(0x8013D910, 11)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.li(s3, 4 * a14_launch_gap);
    r.sw(s2, 24, sp);
    r.li(s2, 3);
    r.sw(s1, 20, sp);
    r.li(s1, 4);
    r.sw(s0, 16, sp);
    r.lui(v0, hi(last_record));
    r.sw(ra, 32, sp);
    r.addiu(s0, v0, lo(last_record));
  BLOCK(0x8013D93C, 2)                                 // each record: its model by slot mod 3
    DIV_CHECKED(0x8013D93C, s1, s2)
  BLOCK(0x8013D960, 4)
    r.mfhi(v1);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013D9A4, r.slti(v0, v1, 2));
  BLOCK(0x8013D970, 2)
    BEQ(v0, zero, 0x8013D988, r.nop());
  BLOCK(0x8013D978, 2)
    BEQ(v1, zero, 0x8013D99C, r.nop());
  BLOCK(0x8013D980, 2)
    J(0x8013D9B0, r.nop());
  BLOCK(0x8013D988, 3)
    r.li(v0, 2);
    BEQ(v1, v0, 0x8013D9AC, r.nop());
  BLOCK(0x8013D994, 2)
    J(0x8013D9B0, r.nop());
  BLOCK(0x8013D99C, 2)
    J(0x8013D9B0, r.li(a1, model_a));
  BLOCK(0x8013D9A4, 2)
    J(0x8013D9B0, r.li(a1, model_b));
  BLOCK(0x8013D9AC, 1)
    r.li(a1, model_c);
  BLOCK(0x8013D9B0, 2)
    JAL(res_set_object_model, r.move(a0, s0));
  BLOCK(0x8013D9B8, 3)
    r.move(a0, s0);
    JAL(res_link_object_model, r.li(a1, anim_model));
  BLOCK(0x8013D9C4, 20)                                // the record's fields
    r.sw(v0, sat::anim_table, s0);
    r.li(v0, body_radius);
    r.sh(v0, sat::radius, s0);
    r.li(v0, body_height);
    r.sh(v0, sat::height, s0);
    r.sh(s2, sat::dir + 6, s0);
    r.li(v0, 1);
    r.sh(v0, sat::class_a, s0);
    r.sb(v0, sat::state, s0);
    r.ori(v0, zero, class_b);
    r.sh(v0, sat::class_b, s0);
    r.sb(s1, sat::index, s0);
    r.sb(zero, sat::stage, s0);
    r.sb(zero, sat::body_linked, s0);
    r.sb(s3, sat::timer, s0);
    r.li(v0, -1);
    r.sb(v0, sat::sound, s0);
    r.move(a1, zero);
    JAL(sat_anim_start, r.move(a0, s0));
  BLOCK(0x8013DA14, 5)                                 // the record below
    r.addiu(s3, s3, -static_cast<int16_t>(a14_launch_gap));
    r.addiu(s0, s0, record_step);
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013D93C, r.nop());
  BLOCK(0x8013DA28, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- one satellite's activation ----

// The body holds every block of the unit but those "only in the plain function": 0x8013E2C4, 0x8013E2E4.
PSX_BODY_FROM(8013E2C4, 0x8013E2F0)
PSX_ROUTINE(8013E2C4, 8013E2F0, 8013E2F8)
  BLOCK(0x8013E2C4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lb(v0, sat::body_linked, a0);
    r.nop();
    BNE(v0, zero, 0x8013E300, r.li(a0, body_list));    // linked already
  BLOCK(0x8013E2E4, 3)
    r.addiu(a1, s0, sat::body);
    JAL(res_link_body, r.move(a2, s0));
  BLOCK(0x8013E2F0, 2)
    JAL(res_add_point_marker, r.addiu(a0, s0, sat::marker));
  BLOCK(0x8013E2F8, 2)
    r.li(v0, 1);
    r.sb(v0, sat::body_linked, s0);
  BLOCK(0x8013E300, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the growth step ----

PSX_ROUTINE(8013E650, 8013E6CC, 8013E6F8, 8013E700)
  BLOCK(0x8013E650, 31)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.lui(v0, fifth_hi);
    r.ori(v0, v0, fifth_lo);
    r.mult(a1, v0);
    r.sw(s0, 24, sp);
    r.sw(ra, 36, sp);
    r.sw(s2, 32, sp);
    if (growth_before_array(r)) GOTO_BLOCK(0x8013E718);
    r.sra(v1, a1, 31);
    r.mfhi(v0);
    r.sra(v0, v0, 1);
    r.subu(s1, v0, v1);                                // q = n / 5
    r.sll(v0, s1, 2);
    r.addu(v0, v0, s1);
    r.subu(s2, a1, v0);                                // n - 5q
    r.sll(v0, s1, 5);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(a14_satellites));
    r.addiu(v1, v1, lo(a14_satellites));
    r.addu(s0, v0, v1);                                // record q
    r.li(v0, grown);
    r.subu(v0, v0, s2);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, sat::stage, s0);
    r.li(v0, 1);
    r.sb(v0, sat::state, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(sat_anim_start, r.nop());
  BLOCK(0x8013E6CC, 2)
    BNE(s2, zero, 0x8013E718, r.nop());                // not full grown yet
  BLOCK(0x8013E6D4, 9)                                 // full grown: the effect at its position
    r.lhu(v0, sat::pos, s0);
    r.lhu(v1, sat::pos + 4, s0);
    r.lhu(a0, sat::pos + 8, s0);
    r.sh(v0, 16, sp);
    r.sh(v1, 18, sp);
    r.sh(a0, 20, sp);
    r.li(a0, grow_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013E6F8, 2)
    JAL(a14_satellite_activate, r.move(a0, s0));
  BLOCK(0x8013E700, 6)                                 // its launch delay 51 q
    r.sll(v0, s1, 1);
    r.addu(v0, v0, s1);
    r.sll(v1, v0, 4);
    r.addu(v0, v1, v0);
    r.andi(v0, v0, 0xFF);
    r.sb(v0, sat::timer, s0);
  BLOCK(0x8013E718, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the clear-out ----

// The body holds every block of the unit but those "only in the plain function": 0x8013E730, 0x8013E750.
PSX_BODY_ACCEPTS(8013E730, 8013E768, 8013E778, 8013E780, 8013E78C)
PSX_ROUTINE(8013E730, 8013E780)
  BLOCK(0x8013E730, 8)
    r.addiu(sp, sp, -32);
    r.lui(v0, hi(a14_satellite_count));
    r.lw(v0, lo(a14_satellite_count), v0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    r.addiu(s1, v0, -1);
    BLTZ(s1, 0x8013E78C, r.sw(s0, 16, sp));            // none in use
  BLOCK(0x8013E750, 6)
    r.sll(v0, s1, 5);
    r.addu(v0, v0, s1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(a14_satellites));
    r.addiu(v1, v1, lo(a14_satellites));
    r.addu(s0, v0, v1);                                // the last record in use
  BLOCK(0x8013E768, 4)
    r.lbu(v0, sat::stage, s0);
    r.nop();
    BEQ(v0, zero, 0x8013E780, r.nop());                // absent
  BLOCK(0x8013E778, 2)
    JAL(sat_detonate, r.move(a0, s0));
  BLOCK(0x8013E780, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, 0x8013E768, r.addiu(s0, s0, record_step));
  BLOCK(0x8013E78C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- the stomper's event ----

PSX_ROUTINE(8013E7A0, 8013E7B8)
  EVENT_POST(0x8013E7A0, 6, r.move(a1, zero))
PSX_END

// ---- the state entries ----

PSX_ROUTINE(8013E7C8)
  BLOCK(0x8013E7C8, 10)                                // state 2, animation 4
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, 0x38);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.li(v0, 2);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 4);
    r.sb(v0, actor_rec::anim, a0);
    r.lhu(v0, 4 * anim_entry::size + anim_entry::first, v1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

PSX_ROUTINE(8013E7F0)
  BLOCK(0x8013E7F0, 9)                                 // state 6, animation 0
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, 6);
    r.sb(v0, actor_rec::state, a0);
    r.sb(zero, actor_rec::anim, a0);
    r.li(v0, 0x5B);
    r.sh(v0, actor_rec::turn_rate, a0);
    r.lhu(v0, anim_entry::first, v1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

PSX_ROUTINE(8013E814)
  BLOCK(0x8013E814, 10)                                // state 3, animation 5, head disarmed
    r.lw(v1, actor_rec::anim_table, a0);
    r.li(v0, 3);
    r.sb(v0, actor_rec::state, a0);
    r.li(v0, 5);
    r.sb(v0, actor_rec::anim, a0);
    r.lui(v0, hi(a14_head_armed));
    r.sw(zero, lo(a14_head_armed), v0);
    r.lhu(v0, 5 * anim_entry::size + anim_entry::first, v1);
    JR(ra, r.sh(v0, actor_rec::anim_frame, a0));
PSX_END

// ---- the remains and the carrier's event ----

PSX_ROUTINE(8013E83C, 8013E854)
  BLOCK(0x8013E83C, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lb(a2, actor_rec::index, a0);
    r.li(a0, remains_object);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013E854, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(8013E864, 8013E87C)
  EVENT_POST(0x8013E864, 11, r.li(a1, 1))
PSX_END

// ---- the removal ----

PSX_ROUTINE(8013E88C, 8013E89C, 8013E8A8, 8013E8B4, 8013E8BC)
  BLOCK(0x8013E88C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013E89C, 3)
    r.lui(a0, hi(a14_head_body));
    JAL(res_unlink_body, r.addiu(a0, a0, lo(a14_head_body)));
  BLOCK(0x8013E8A8, 3)
    r.lui(a0, hi(a14_head_marker));
    JAL(res_remove_point_marker, r.addiu(a0, a0, lo(a14_head_marker)));
  BLOCK(0x8013E8B4, 2)
    JAL(a14_satellites_clear, r.nop());
  BLOCK(0x8013E8BC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the aim vector ----

// The body holds every block of the unit but those "only in the plain function": 0x8013EBC0, 0x8013EBE8,
// 0x8013EBEC.
PSX_BODY_FROM(8013EBC0, 0x8013EC00)
PSX_ROUTINE(8013EBC0, 8013EC00, 8013EC0C)
  BLOCK(0x8013EBC0, 10)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.lh(v1, actor_rec::angle2, a0);
    r.sw(s1, 20, sp);
    r.addiu(v1, v1, aim_offset);
    r.move(v0, v1);
    BGEZ(v1, 0x8013EBEC, r.nop());
  BLOCK(0x8013EBE8, 1)
    r.addiu(v0, v1, full_turn - 1);
  BLOCK(0x8013EBEC, 5)                                 // less 4096 x trunc(a / 4096)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s1, v1, v0);
    JAL(res_cos, r.move(a0, s1));
  BLOCK(0x8013EC00, 3)
    r.sh(v0, actor_rec::wait, s0);
    JAL(res_sin, r.move(a0, s1));
  BLOCK(0x8013EC0C, 6)
    r.sh(v0, a14_owner_aim_z, s0);
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
