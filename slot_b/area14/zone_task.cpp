// area14's presence zone task 0x80140574 (a0 = task_rec T; v0 = 0 on every path) and its two
// chain walks. The zone is the upright cylinder on T's scene entry E (main_rec.scene_entries
// + 56 x T.entry): centre s16 x, y, z at E +0, radius E +0x06, height E +0x08 (the top at
// y - height, y growing downward).
//   step 0  d = res_sqrt(dx^2 + dz^2) of the player's offset (each product and the sum kept
//           to 32 bits); d below the radius (compared unsigned, the radius sign-extended)
//           and the player's top (y - height) below the zone's top (signed): the set walk
//           from T, then step 1;
//   step 1  the radius below d (unsigned): the clear walk from T, then step 0;
//   other   nothing.
// Frame 32: s0 (E) +16, s1 (gv_player, step 0) +20, s2 (T) +24, ra +28.
//
// 0x80140710 / 0x801407AC (a0 = the index of the next chain member in main_rec.tasks, a1 =
// the scene entry to mark; only their low 16 bits count, signed; v0 = 0): a1 not negative
// sets (clears) bit 15 of that entry's flags; a0 not negative goes on with the member's
// link and first arg word, a guest call of the walk to itself (24 bytes of guest stack a
// level; the scene data's chains end in a negative link). Frame 24: ra +16.
#include "psx_routine.h"
#include "guest/area14/stomper.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area07/task_steps.h"

using namespace psx;
using namespace area14;

namespace {
constexpr uint32_t done = 0x801406F4;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = player_x + 8;

// The two walks: A::code their address, A::set whether the walk sets bit 15 (OR 0x8000) or
// clears it (AND 0x7FFF).
struct MarkChain {
    static constexpr uint32_t code = a14_zone_mark_chain;
    static constexpr bool set = true;
};
struct ClearChain {
    static constexpr uint32_t code = a14_zone_clear_chain;
    static constexpr bool set = false;
};
}  // namespace

// 14 instructions: a0 := dx^2 + dz^2 of the player (x at XO(B), z at ZO(B)) from E (s0) up
// to the last product, a0 its low word and v0 the first, for the sum in the call's delay slot.
#define ZONE_SQUARES(B, XO, ZO)           \
    r.lw(v0, (XO), B);                    \
    r.lh(v1, 0, s0);                      \
    r.lw(a0, (ZO), B);                    \
    r.lh(a1, 4, s0);                      \
    r.nop();                              \
    r.subu(v0, v0, v1);                   \
    r.subu(a0, a0, a1);                   \
    r.mult(v0, v0);                       \
    r.mflo(v0);                           \
    r.nop();                              \
    r.nop();                              \
    r.mult(a0, a0);                       \
    r.mflo(a0);                           \
    r.nop()

namespace area14 {
PSX_CODE(zone_chain_walk)
  static constexpr uint32_t C = A::code;
  BLOCK(C, 5)
    r.addiu(sp, sp, -24);
    r.sll(a1, a1, 16);
    r.sra(a1, a1, 16);
    BLTZ(a1, C + 0x40, r.sw(ra, 16, sp));             // no entry to mark
  BLOCK(C + 0x14, 11)
    r.lui(v0, hi(area07::scene_entries_word));
    r.lw(v0, lo(area07::scene_entries_word), v0);
    r.nop();
    r.sll(v1, a1, 3);
    r.subu(v1, v1, a1);
    r.sll(v1, v1, 3);
    r.addu(v1, v0, v1);
    r.lhu(v0, scene_entry_rec::flags, v1);
    r.nop();
    if constexpr (A::set)
        r.ori(v0, v0, scene_mark);
    else
        r.andi(v0, v0, 0x7FFF);
    r.sh(v0, scene_entry_rec::flags, v1);
  BLOCK(C + 0x40, 4)
    r.sll(a0, a0, 16);
    r.sra(a0, a0, 16);
    BLTZ(a0, C + 0x88, r.nop());                      // the chain ends here
  BLOCK(C + 0x50, 14)
    r.lui(v0, hi(area07::tasks_word));
    r.lw(v0, lo(area07::tasks_word), v0);
    r.nop();
    r.sll(v1, a0, 1);
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 3);
    r.addu(v1, v0, v1);                               // the member, main_rec.tasks + 24 a0
    r.lh(a0, task_rec::link, v1);
    r.lh(a1, task_rec::arg_0a, v1);
    r.nop();                                          // filler
    r.nop();
    r.nop();
    JAL(C, r.nop());                                  // the walk goes on with the member
  BLOCK(C + 0x88, 5)
    r.move(v0, zero);
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
}  // namespace area14

PSX_ROUTINE(80140574, 80140614, 8014065C, 801406CC, 801406F0)
  BLOCK(0x80140574, 10)
    r.addiu(sp, sp, -32);
    r.sw(s2, 24, sp);
    r.move(s2, a0);
    r.sw(ra, 28, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lh(v1, task_rec::step, a0);
    r.nop();
    BEQ(v1, zero, 0x801405AC, r.li(v0, 1));
  BLOCK(0x8014059C, 2)
    BEQ(v1, v0, 0x80140668, r.nop());
  BLOCK(0x801405A4, 2)
    J(done, r.nop());                                 // any other step: nothing
  BLOCK(0x801405AC, 26)                               // 0: outside, waiting for the entry
    TASK_SCENE_ENTRY(s0, s2, task_rec::entry, v1, a0);
    r.lui(s1, hi(gv_player));
    r.addiu(s1, s1, lo(gv_player));
    ZONE_SQUARES(s1, actor_rec::pos, actor_rec::pos + 8);
    JAL(res_sqrt, r.addu(a0, v0, a0));
  BLOCK(0x80140614, 5)
    r.lh(v1, zone_radius, s0);
    r.nop();
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, done, r.nop());                     // not within the radius
  BLOCK(0x80140628, 9)
    r.lh(v0, 2, s0);
    r.lh(v1, zone_height, s0);
    r.lw(a0, actor_rec::pos + 4, s1);
    r.lh(a1, actor_rec::height, s1);
    r.subu(v0, v0, v1);                               // the zone's top
    r.subu(a0, a0, a1);                               // the player's top
    r.slt(v0, v0, a0);
    BEQ(v0, zero, done, r.nop());                     // the player's top not below it
  BLOCK(0x8014064C, 4)
    r.lh(a0, task_rec::link, s2);
    r.lh(a1, task_rec::arg_0a, s2);
    JAL(a14_zone_mark_chain, r.nop());
  BLOCK(0x8014065C, 3)
    r.li(v0, 1);
    J(done, r.sh(v0, task_rec::step, s2));
  BLOCK(0x80140668, 25)                               // 1: inside, waiting for the exit
    TASK_SCENE_ENTRY(s0, s2, task_rec::entry, v1, a0);
    r.lui(t0, hi(player_x));
    ZONE_SQUARES(t0, lo(player_x), lo(player_z));
    JAL(res_sqrt, r.addu(a0, v0, a0));
  BLOCK(0x801406CC, 5)
    r.lh(v1, zone_radius, s0);
    r.nop();
    r.sltu(v0, v1, v0);
    BEQ(v0, zero, done, r.nop());                     // still within the radius
  BLOCK(0x801406E0, 4)
    r.lh(a0, task_rec::link, s2);
    r.lh(a1, task_rec::arg_0a, s2);
    JAL(a14_zone_clear_chain, r.nop());
  BLOCK(0x801406F0, 1)
    r.sh(zero, task_rec::step, s2);
  BLOCK(done, 7)
    r.move(v0, zero);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE_USING(80140710, area14::zone_chain_walk<MarkChain>, 80140798)
PSX_ROUTINE_USING(801407AC, area14::zone_chain_walk<ClearChain>, 80140834)
