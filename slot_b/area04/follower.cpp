// area04's parent-bound follower: an actor kind that every frame mirrors its parent's
// res_param2 (10 when non-zero, else 0), asks to leave play while its parent's state is 6
// (and still finishes the frame), steps its animation, places itself 190 units below the
// point its parent's attached record carries, shows a marker 220 below its own attached
// point, and at the end of each animation (after a hold-off of actor_rec.hit_count frames)
// starts one of four at random. It calls no collision routine and no res_actor_begin_frame.
//
//   root    0x80140264 (a0 = actor_rec): the parent = gv_actor_table entry actor_rec.offset_ca
//           (s8), taken every call; the one-time set-up while flags bit 3 is clear (turn rate
//           68, shadow 0, res_param2 12, flags | 0x42000, attach := res_attach_actor_object
//           (actor, 6, 69), animation 0 and its first frame, flags | 8), then the frame. The
//           new animation for r = bits 8-9 of the advanced gv_rand_seed: 2, 0, 1, 3 for r = 0,
//           1, 2, 3, with res_run_actor_timer(actor, 20). Frame 32: s0 (the actor) +16, s1 (the
//           parent) +20, ra +24.
//   follow  0x80140234 (a0 = actor, a1 = parent; leaf): pos := the parent's attached point as
//           s32 words, y + 190, written x, y, z.
//   marker  0x801401E8: slot_b/area04/follower_marker.h.
#include "psx_routine.h"
#include "guest/area04/bouncer.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area04/follower_marker.h"

using namespace psx;
using namespace area04;

namespace {
struct Marker {
    static constexpr uint32_t marker = follower_marker;
};
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t parent_index = actor_rec::offset_ca;   // s8: the parent's table index
constexpr int16_t follow_drop = 190;                  // the actor sits this far below the point
constexpr int16_t turn_rate = 68, setup_param = 12, mirror_param = 10;
constexpr int16_t attach_kind = 6, attach_id = 69;
constexpr int16_t parent_leaving = 6;                 // the parent's state that removes the actor
constexpr int16_t anim_timer = 20;
constexpr uint32_t setup_done = 8;
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }
}  // namespace

PSX_ROUTINE_USING(801401E8, area04::place_follower_marker<Marker>, 80140224)

// ---- the follow routine ----

PSX_ROUTINE(80140234)
  BLOCK(0x80140234, 12)
    r.lw(v0, actor_rec::attach, a1);
    r.nop();
    r.lh(v1, 0, v0);
    r.nop();
    r.sw(v1, pos_x, a0);
    r.lh(v1, 2, v0);
    r.nop();
    r.addiu(v1, v1, follow_drop);
    r.sw(v1, pos_y, a0);
    r.lh(v0, 4, v0);
    JR(ra, r.sw(v0, pos_z, a0));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(80140264, 801402E8, 80140340, 80140348, 80140354, 8014035C, 80140448)
  BLOCK(0x80140264, 20)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 24, sp);
    r.sw(s1, 20, sp);
    r.lb(v1, parent_index, s0);
    r.nop();
    r.sll(v0, v1, 3);                                  // parent = table + 228 i
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_actor_table));
    r.addiu(v1, v1, lo(gv_actor_table));
    r.addu(s1, v0, v1);
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x80140308, r.li(v0, turn_rate));
  BLOCK(0x801402B4, 13)                                // the one-time set-up
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, setup_param);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 4);
    r.ori(v1, v1, 0x2000);
    r.or_(v0, v0, v1);                                 // bits 13 and 18
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id));
  BLOCK(0x801402E8, 8)
    r.sw(v0, actor_rec::attach, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(0), v1);
    r.sb(zero, actor_rec::anim, s0);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140308, 11)                                // res_param2: 10 while the parent's is set
    r.lbu(v0, actor_rec::res_param2, s1);
    r.nop();
    r.sltu(v0, zero, v0);
    r.sll(v1, v0, 2);
    r.addu(v0, v1, v0);
    r.sll(v0, v0, 1);
    r.sb(v0, actor_rec::res_param2, s0);
    r.lbu(v1, actor_rec::state, s1);
    r.li(v0, parent_leaving);
    BNE(v1, v0, 0x80140340, r.nop());
  BLOCK(0x80140334, 3)                                 // the parent leaves: so does the actor,
    r.move(a0, s0);                                    // after this frame
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x80140340, 2)
    JAL(res_step_actor_anim, r.move(a0, s0));
  BLOCK(0x80140348, 3)
    r.move(a0, s0);
    JAL(follower_follow, r.move(a1, s1));
  BLOCK(0x80140354, 2)
    JAL(follower_marker, r.move(a0, s0));
  BLOCK(0x8014035C, 4)
    r.lbu(v0, actor_rec::hit_count, s0);
    r.nop();
    BEQ(v0, zero, 0x80140374, r.addiu(v0, v0, -1));
  BLOCK(0x8014036C, 2)                                 // holding off
    J(0x80140448, r.sb(v0, actor_rec::hit_count, s0));
  BLOCK(0x80140374, 9)
    r.lbu(v0, actor_rec::anim, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v1, actor_rec::anim_frame, s0);
    r.lhu(v0, anim_entry::last, v0);
    r.nop();
    BNE(v1, v0, 0x80140448, r.nop());                  // not at the last frame
  BLOCK(0x80140398, 13)                                // a new animation at random
    r.lui(v1, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), v1);
    r.nop();
    r.sll(a0, v0, 2);
    r.addu(v0, v0, a0);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(gv_rand_seed), v1);                    // seed 5 + 1
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.andi(a0, v0, 3);                                 // r
    r.li(v0, 1);
    BEQ(a0, v0, 0x80140410, r.slti(v0, a0, 2));
  BLOCK(0x801403CC, 2)
    BEQ(v0, zero, 0x801403EC, r.nop());
  BLOCK(0x801403D4, 6)                                 // r = 0: animation 2
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 2);
    r.lhu(v1, first_of(2), v1);
    r.sb(v0, actor_rec::anim, s0);
    J(0x8014043C, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x801403EC, 3)
    r.li(v0, 2);
    BEQ(a0, v0, 0x80140424, r.nop());
  BLOCK(0x801403F8, 6)                                 // r = 3: animation 3
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 3);
    r.lhu(v1, first_of(3), v1);
    r.sb(v0, actor_rec::anim, s0);
    J(0x8014043C, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x80140410, 5)                                 // r = 1: animation 0
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(0), v1);
    J(0x8014043C, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x80140424, 6)                                 // r = 2: animation 1
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(1), v1);
    r.nop();
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8014043C, 3)
    r.move(a0, s0);
    JAL(res_run_actor_timer, r.li(a1, anim_timer));
  BLOCK(0x80140448, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
