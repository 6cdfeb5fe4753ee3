// area10's follower: an actor kind that rides on the actor of gv_actor_table entry
// actor_rec.offset_ca (s8), a stationary shooter, and gives it area10_fire_signal. It calls
// no res_actor_begin_frame and never reads actor_rec.suspend.
//
//   root   0x8013FF9C (a0 = actor_rec): the one-time set-up while flags bit 3 is clear (turn
//          rate 68, shadow 0, flags | 0x42000, attach := res_attach_actor_object(actor, 6, 69),
//          state 1, animation 0, flags | 8); a followed actor in state 3 removes the follower,
//          and nothing more runs on it that frame; else it takes the followed actor's place
//          (0x8013FF44), shows its marker (0x8013FEF8, area04's source) and steps its own
//          states: 1 waits for the followed actor's state 4, then animation 2 and sound 82
//          (state 2); 2 at or past animation 2's last frame raises the signal, animation 1
//          (state 3); 3 goes back to animation 0 (state 1) once the followed actor has left
//          its state 2. Frame 32: s0 (the actor) +16, s1 (the followed actor) +20, s2 (3)
//          +24, ra +28.
//   place  0x8013FF44 (a0 = the follower, a1 = the followed actor; leaf): pos := the three s16
//          of a1's attached record as words; the 8 bytes +0x60..+0x67 copied by unaligned
//          word moves; actor_rec.angle2 copied.
#include "psx_routine.h"
#include "guest/area10/sprites.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "shared/anim_entry.h"
#include "slot_b/area10/actor_code.h"

using namespace psx;
using namespace area10;

namespace {
constexpr int16_t pos_x = actor_rec::pos, pos_y = actor_rec::pos + 4, pos_z = actor_rec::pos + 8;
constexpr int16_t vec = actor_rec::work_vec;          // 8 bytes: x, y, z and the halfword after
constexpr int16_t followed_index = actor_rec::offset_ca;
constexpr int16_t turn_rate = 68, attach_kind = 6, attach_id = 69, work_sound = 82;
constexpr int16_t armed = 4, firing = 2, wreck = 3;
constexpr uint32_t setup_done = 8;
constexpr uint32_t after_removal = 0x80140060, exit = 0x801400D8;

// Back from res_remove_actor: ra is its return address only after that call (the other way
// into the block is a branch with ra still the actor loop's).
PSX_INLINE bool back_from_removal(const Cpu& r) { return r.get(ra) == after_removal; }
}  // namespace

// ---- taking the followed actor's place ----

PSX_ROUTINE(8013FF44)
  BLOCK(0x8013FF44, 22)
    r.lw(v0, actor_rec::attach, a1);
    r.nop();
    r.lh(v1, 0, v0);
    r.nop();
    r.sw(v1, pos_x, a0);
    r.lh(v1, 2, v0);
    r.nop();
    r.sw(v1, pos_y, a0);
    r.lh(v0, 4, v0);
    r.nop();
    r.sw(v0, pos_z, a0);
    r.lwl(t0, vec + 3, a1);
    r.lwr(t0, vec, a1);
    r.lwl(t1, vec + 7, a1);
    r.lwr(t1, vec + 4, a1);
    r.swl(t0, vec + 3, a0);
    r.swr(t0, vec, a0);
    r.swl(t1, vec + 7, a0);
    r.swr(t1, vec + 4, a0);
    r.lhu(v0, actor_rec::angle2, a1);
    JR(ra, r.sh(v0, actor_rec::angle2, a0));
PSX_END

// ---- the update routine ----

PSX_ROUTINE(8013FF9C, 8014001C, 80140060, 8014006C, 80140074, 801400D8)
  BLOCK(0x8013FF9C, 21)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s2, 24, sp);
    r.li(s2, wreck);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.lb(v1, followed_index, a0);
    r.nop();
    r.lw(t0, actor_rec::flags, a0);
    r.sll(v0, v1, 3);                                  // followed = table + 228 i
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_actor_table));
    r.addiu(v1, v1, lo(gv_actor_table));
    r.addu(s1, v0, v1);
    r.andi(t0, t0, setup_done);
    BNE(t0, zero, 0x80140044, r.li(v0, turn_rate));
  BLOCK(0x8013FFF0, 11)                                // the one-time set-up
    r.sh(v0, actor_rec::turn_rate, s0);
    r.sh(zero, actor_rec::shadow_size, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lui(v1, 4);
    r.ori(v1, v1, 0x2000);
    r.or_(v0, v0, v1);                                 // bits 13 and 18
    r.sw(v0, actor_rec::flags, s0);
    r.move(a0, s0);
    r.li(a1, attach_kind);
    JAL(res_attach_actor_object, r.li(a2, attach_id));
  BLOCK(0x8014001C, 10)
    r.sw(v0, actor_rec::attach, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lw(v0, actor_rec::flags, s0);
    r.lhu(v1, first_of(0), v1);
    r.ori(v0, v0, setup_done);
    r.sw(v0, actor_rec::flags, s0);
    r.sh(v1, actor_rec::anim_frame, s0);
  BLOCK(0x80140044, 4)
    r.lbu(v0, actor_rec::state, s1);
    r.nop();
    BNE(v0, s2, 0x80140060, r.nop());
  BLOCK(0x80140054, 3)                                 // the followed actor is a wreck
    r.move(a0, s0);
    JAL(res_remove_actor, r.move(a1, zero));
  BLOCK(0x80140060, 3)
    if (back_from_removal(r)) GOTO_BLOCK(exit);        // removed: its frame ends here
    r.move(a0, s0);
    JAL(follower_take_place, r.move(a1, s1));
  BLOCK(0x8014006C, 2)
    JAL(follower_marker, r.move(a0, s0));
  BLOCK(0x80140074, 4)
    r.lbu(v1, actor_rec::state, s0);
    r.li(v0, firing);
    BEQ(v1, v0, 0x801400F0, r.nop());
  BLOCK(0x80140084, 2)
    BEQ(v1, s2, 0x8014013C, r.nop());
  BLOCK(0x8014008C, 3)
    r.li(v0, 1);
    BNE(v1, v0, exit, r.nop());
  BLOCK(0x80140098, 8)                                 // state 1: waiting for the armed state
    r.lbu(v0, actor_rec::state, s1);
    r.li(v1, armed);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    BNE(v0, v1, exit, r.li(v0, 2));
  BLOCK(0x801400B8, 8)
    START_STATE_ANIM_FOR_CALL(v0, 2);
    JAL(res_play_actor_sound, r.li(a1, work_sound));
  BLOCK(0x801400D8, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x801400F0, 10)                                // state 2: animation 2 played out?
    ANIM_BELOW_LAST(exit, r.nop());
  BLOCK(0x80140118, 9)                                 // the signal, then done
    r.li(v0, 1);
    r.lui(at, hi(area10_fire_signal));
    r.sw(v0, lo(area10_fire_signal), at);
    r.sb(s2, actor_rec::state, s0);
    r.lw(v1, actor_rec::anim_table, s0);
    r.sb(v0, actor_rec::anim, s0);
    r.lhu(v1, first_of(1), v1);
    J(exit, r.sh(v1, actor_rec::anim_frame, s0));
  BLOCK(0x8014013C, 4)                                 // state 3: until the firing is over
    r.lbu(v0, actor_rec::state, s1);
    r.li(v1, firing);
    BEQ(v0, v1, exit, r.nop());
  BLOCK(0x8014014C, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v1, first_of(0), v1);
    J(exit, r.sh(v1, actor_rec::anim_frame, s0));
PSX_END
