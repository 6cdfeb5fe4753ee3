// area09's bomb thrower: an actor bound to a host actor, the gv_actor_table entry its
// actor_rec.offset_ca byte names (trusted as it is). Every frame it takes the host's position,
// direction words and angle2 and shows a marker 220 below its second attached record. In step
// with the host (state 1) it plays the host's animation + 4; on a frame on which the host's
// animation frame is 0 it looks for the player (a 90-degree cone out to 1536) and, seeing the
// player, creates a bomb (res_spawn_object kind 79 with its own +0xCB byte) placed on its hold
// point, and throws (state 2: animation 9, sound 83) until that animation has ended or the host
// has left its state 1; then back in step, the animation frame synchronised to the host's. When
// the host's byte +0x81 is 0 it removes itself. It never calls res_actor_begin_frame.
//
//   marker  0x8013EE34: slot_b/area04/follower_marker.h over the record at actor_rec +0x78.
//   follow  0x8013EE80 (a0 = thrower, a1 = host; leaf): the host's pos words, its eight bytes
//           +0x60..+0x67 (unaligned word pairs) and angle2.
//   update  0x8013EED0: the set-up once (flags bit 3): shadow 50, turn rate 91, the follow step,
//           flags | 0x2000, res_attach_actor_object (18, -1) into +0x74 and (6, 69) into +0x78,
//           state 1, animation 4; then every frame the follow and marker steps, the removal
//           when the host's +0x81 is 0, and the state. A host animation of 252 and up gives an
//           animation number past a byte, stored as its low byte and so written again every
//           frame. Frame 32: s0 (the thrower) +16, s1 (the host) +20, ra +24.
//
// One mend: a thrower that has just removed itself ends its frame there; the guest code went on
// with the state step, in which the removed actor could still throw a bomb.
#include "psx_routine.h"
#include "guest/area09/bomb.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "shared/copy8.h"
#include "slot_b/area04/follower_marker.h"
#include "slot_b/area09/actor_entry.h"

using namespace psx;
using namespace area09;

namespace {
struct Marker {
    static constexpr uint32_t marker = 0x8013EE34;
    static constexpr int16_t record = actor_rec::attach_b;
};
static_assert(Marker::marker == thrower_marker);
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t host_life = actor_rec::hit_timer;   // the host's byte +0x81 (0: the host is done)
constexpr int16_t shadow = 50, turn_rate = 91;
constexpr int16_t hold_kind = 18, hold_id = -1;       // the record of the hold point (+0x74)
constexpr int16_t marker_kind = 6, marker_id = 69;    // the record of the marker's base (+0x78)
constexpr uint16_t bit13 = 0x2000;
constexpr uint32_t setup_done = 8;
constexpr int16_t in_step = 1, throwing = 2;
constexpr int16_t anim_shift = 4;                     // in step: the host's animation + 4
constexpr int16_t throw_anim = 9, throw_sound = 83;
constexpr int16_t view_angle = 90, view_cos = 2896, view_range = 1536;   // 4096 cos 45 degrees
constexpr int16_t first_of(int anim) { return static_cast<int16_t>(anim_entry::size * anim + anim_entry::first); }

constexpr uint32_t update_return = 0x8013F0E8;
// Back from the thrower's own removal: ra is then the dispatch's address (the way around the
// removal follows the marker step's return).
PSX_INLINE bool back_from_removal(const Cpu& r) { return r.get(ra) == 0x8013EFC0; }
}  // namespace

PSX_ROUTINE_USING(8013EE34, area04::place_follower_marker<Marker>, 8013EE70)

// ---- follow step ----

PSX_ROUTINE(8013EE80)
  BLOCK(0x8013EE80, 20)
    r.lw(v0, pos_x, a1);
    r.nop();
    r.sw(v0, pos_x, a0);
    r.lw(v0, pos_y, a1);
    r.nop();
    r.sw(v0, pos_y, a0);
    r.lw(v0, pos_z, a1);
    r.nop();
    r.sw(v0, pos_z, a0);
    COPY8_VIA(v1, a2, actor_rec::work_vec, a1, actor_rec::work_vec, a0);
    r.lhu(v0, actor_rec::angle2, a1);
    JR(ra, r.sh(v0, actor_rec::angle2, a0));
PSX_END

// ---- update routine ----

PSX_ROUTINE(8013EED0, 8013EF38, 8013EF54, 8013EF68, 8013EFA0, 8013EFA8, 8013EFC0, 8013F034, 8013F048, 8013F054,
            8013F07C)
  BLOCK(0x8013EED0, 19)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.lb(v1, actor_rec::offset_ca, s0);
    r.sw(ra, 24, sp);
    ACTOR_TABLE_ENTRY(s1);                             // the host
    r.lw(v0, actor_rec::flags, s0);
    r.nop();
    r.andi(v0, v0, setup_done);
    BNE(v0, zero, 0x8013EF94, r.nop());
  BLOCK(0x8013EF1C, 7)                                 // the one-time set-up
    r.li(v0, shadow);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, turn_rate);
    r.move(a0, s0);
    r.move(a1, s1);
    JAL(0x8013EE80, r.sh(v0, actor_rec::turn_rate, s0));
  BLOCK(0x8013EF38, 7)
    r.lw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, hold_kind);
    r.li(a2, hold_id);
    r.ori(v0, v0, bit13);
    JAL(res_attach_actor_object, r.sw(v0, actor_rec::flags, s0));
  BLOCK(0x8013EF54, 5)
    r.move(a0, s0);
    r.li(a1, marker_kind);
    r.li(a2, marker_id);
    JAL(res_attach_actor_object, r.sw(v0, actor_rec::attach, s0));
  BLOCK(0x8013EF68, 11)
    r.sw(v0, actor_rec::attach_b, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, in_step);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, anim_shift);
    r.sb(v0, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(anim_shift), v1);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x8013EF94, 3)                                 // every frame: on the host, the marker
    r.move(a0, s0);
    JAL(0x8013EE80, r.move(a1, s1));
  BLOCK(0x8013EFA0, 2)
    JAL(0x8013EE34, r.move(a0, s0));
  BLOCK(0x8013EFA8, 4)
    r.lbu(v0, host_life, s1);
    r.nop();
    BNE(v0, zero, 0x8013EFC0, r.move(a0, s0));
  BLOCK(0x8013EFB8, 2)                                 // the host is done: so is the thrower
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x8013EFC0, 4)
    if (back_from_removal(r)) GOTO_BLOCK(update_return);   // removed: its frame ends
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, in_step);
    BEQ(v1, v0, 0x8013EFE0, r.li(v0, throwing));
  BLOCK(0x8013EFD0, 2)
    BEQ(v1, v0, 0x8013F084, r.nop());
  BLOCK(0x8013EFD8, 2)
    J(update_return, r.nop());
  BLOCK(0x8013EFE0, 5)                                 // state 1: in step with the host
    r.lbu(v0, actor_rec::anim, s1);
    r.lbu(v1, actor_rec::anim, s0);
    r.addiu(v0, v0, anim_shift);
    BEQ(v0, v1, 0x8013F014, r.nop());
  BLOCK(0x8013EFF4, 8)                                 // the host's animation changed
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lhu(v0, anim_entry::first, v0);
    r.nop();
    r.sh(v0, actor_rec::anim_frame, s0);
  BLOCK(0x8013F014, 4)
    r.lhu(v0, actor_rec::anim_frame, s1);
    r.nop();
    BNE(v0, zero, update_return, r.move(a0, s0));      // only on the host's frame 0
  BLOCK(0x8013F024, 4)
    r.li(a1, view_angle);
    r.li(a2, view_cos);
    JAL(res_test_player_in_view, r.li(a3, view_range));
  BLOCK(0x8013F034, 2)
    BEQ(v0, zero, update_return, r.li(a0, bomb_object_kind));
  BLOCK(0x8013F03C, 3)                                 // the throw: a bomb on the hold point
    r.lb(a2, actor_rec::index, s0);
    JAL(res_spawn_object, r.move(a1, zero));
  BLOCK(0x8013F048, 3)
    r.move(a0, v0);
    JAL(0x8013E934, r.move(a1, s0));
  BLOCK(0x8013F054, 10)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, throwing);
    r.sb(v0, actor_rec::state, s0);
    r.li(v0, throw_anim);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(throw_anim), v1);
    r.move(a0, s0);
    r.li(a1, throw_sound);
    JAL(res_play_actor_sound, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8013F07C, 2)
    J(update_return, r.nop());
  BLOCK(0x8013F084, 4)                                 // state 2: throwing
    r.lbu(v1, actor_rec::state, s1);
    r.li(v0, in_step);
    BNE(v1, v0, 0x8013F0BC, r.nop());                  // the host left its state 1
  BLOCK(0x8013F094, 10)
    ANIM_BELOW_LAST_OF(s0, update_return, r.nop());    // the throw goes on
  BLOCK(0x8013F0BC, 11)                                // back in step, synchronised
    r.li(v0, in_step);
    r.sb(v0, actor_rec::state, s0);
    r.lbu(v0, actor_rec::anim, s1);
    r.lw(v1, actor_rec::anim_table, s0);
    r.addiu(v0, v0, anim_shift);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(a0, actor_rec::anim_frame, s1);
    r.lhu(v1, first_of(anim_shift), v1);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(a0, actor_rec::anim_frame, s0);
  BLOCK(0x8013F0E8, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
