// The scene library's collision-body request, carried by setpiece1 to setpiece3 at their own
// addresses. A holder record begins with {u32 body, s16 x, y, z}.
//
//   A::body_near_player  (a0 = holder, a1 = owner, a2 = radius, a3 = first class word,
//                        sp+16 = second class word): with dx, dz the player's position
//                        words less the holder's x and z (s16), each squared by a signed
//                        multiply and the two low words summed (all 32-bit wrapping; y takes
//                        no part), a sum above 0x24000 (384 x 384, signed) stores 0 in the
//                        holder's body word. Otherwise the body word takes res_alloc_body's
//                        v0; unless that is 0 the body gets the holder's x, y, z
//                        (sign-extended) at +0x00/+0x04/+0x08, radius +0x20, first class
//                        word | 1 at +0x24 and the second at +0x26 (the low 16 bits of each),
//                        its address read back from the holder before every store, and
//                        res_link_body(7, body, owner) enters it into collision list 7.
//                        Frame 40 bytes: s0-s4 at sp+16..+32, ra at +36; s0 = holder, s1 =
//                        second class word, s2 = first, s3 = radius, s4 = owner.
//   A::body_request      (a0 = holder, a1 = owner, a2 = radius, a3 = second class word): the
//                        behaviours' form, A::body_near_player with first class word 0 and
//                        the low half of a3, sign-extended, as the second. Frame 32 bytes:
//                        the fifth argument at sp+16, ra at sp+24.
//
// Bodies are never unlinked or freed here: each call in range takes a new one, and a call
// out of range or without a free body leaves 0 in the holder.
//
// Layout: A::body_near_player and A::body_request (code).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace scene_library {
using namespace psx;

namespace bodies {
constexpr uint32_t player_x = gv_player + actor_rec::pos;
constexpr uint32_t player_z = gv_player + actor_rec::pos + 8;
constexpr uint16_t range_sq_hi = 0x0002, range_sq_lo = 0x4000;  // 0x24000 = 384 * 384
constexpr int16_t list = 7;                           // the collision list the bodies enter
// The holder record.
constexpr int16_t holder_body = 0x00, holder_x = 0x04, holder_y = 0x06, holder_z = 0x08;
}  // namespace bodies

PSX_CODE(body_near_player)
  BLOCK(A::body_near_player, 31)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);                                   // holder
    r.sw(s4, 32, sp);
    r.move(s4, a1);                                   // owner
    r.sw(s3, 28, sp);
    r.move(s3, a2);                                   // radius
    r.sw(s2, 24, sp);
    r.move(s2, a3);                                   // first class word
    r.sw(s1, 20, sp);
    r.lw(s1, 56, sp);                                 // second class word (fifth argument)
    r.sw(ra, 36, sp);
    r.lui(v0, hi(bodies::player_x));
    r.lw(v0, lo(bodies::player_x), v0);
    r.lh(v1, bodies::holder_x, s0);
    r.lui(a0, hi(bodies::player_z));
    r.lw(a0, lo(bodies::player_z), a0);
    r.subu(v0, v0, v1);                               // dx
    r.mult(v0, v0);
    r.lh(v1, bodies::holder_z, s0);
    r.nop();
    r.subu(a0, a0, v1);                               // dz
    r.mflo(v0);                                       // dx * dx, low word
    r.lui(v1, bodies::range_sq_hi);
    r.ori(v1, v1, bodies::range_sq_lo);
    r.mult(a0, a0);
    r.mflo(a0);
    r.addu(v0, v0, a0);                               // d
    r.slt(v1, v1, v0);
    BEQ(v1, zero, A::body_near_player + 0x84, r.nop());
  BLOCK(A::body_near_player + 0x7C, 2)                // out of range: no body
    J(A::body_near_player + 0xF4, r.sw(zero, bodies::holder_body, s0));
  BLOCK(A::body_near_player + 0x84, 2)                // in range
    JAL(res_alloc_body, r.nop());
  BLOCK(A::body_near_player + 0x8C, 3)
    r.sw(v0, bodies::holder_body, s0);
    BEQ(v0, zero, A::body_near_player + 0xF4, r.nop());
  BLOCK(A::body_near_player + 0x98, 23)               // fill the body, its address read back each time
    r.lh(v1, bodies::holder_x, s0);
    r.lw(v0, bodies::holder_body, s0);
    r.lh(a0, bodies::holder_y, s0);
    r.sw(v1, body_rec::pos, v0);
    r.lw(v0, bodies::holder_body, s0);
    r.lh(v1, bodies::holder_z, s0);
    r.sw(a0, body_rec::pos + 4, v0);
    r.lw(v0, bodies::holder_body, s0);
    r.nop();
    r.sw(v1, body_rec::pos + 8, v0);
    r.lw(v0, bodies::holder_body, s0);
    r.nop();
    r.sh(s3, body_rec::radius, v0);
    r.lw(v0, bodies::holder_body, s0);
    r.ori(v1, s2, 1);
    r.sh(v1, body_rec::class_a, v0);
    r.lw(v0, bodies::holder_body, s0);
    r.nop();
    r.sh(s1, body_rec::class_b, v0);
    r.lw(a1, bodies::holder_body, s0);
    r.li(a0, bodies::list);
    JAL(res_link_body, r.move(a2, s4));
  BLOCK(A::body_near_player + 0xF4, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_CODE(body_request)
  BLOCK(A::body_request, 7)
    r.addiu(sp, sp, -32);
    r.sll(a3, a3, 16);
    r.sra(a3, a3, 16);
    r.sw(a3, 16, sp);                                 // the second class word
    r.sw(ra, 24, sp);
    JAL(A::body_near_player, r.move(a3, zero));       // first class word 0
  BLOCK(A::body_request + 0x1C, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace scene_library
