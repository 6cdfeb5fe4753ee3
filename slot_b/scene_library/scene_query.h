// The scene library's random scene query, carried by every set-piece overlay at its own
// address:
//
//   A::scene_query  (a0 = point, three s16 x, y, z): res_scene_query(kind, point, 3, 0),
//                   whose v0 it hands back. The kind is 1 while player_rec.value_e8 (s16)
//                   is below 3. From 3 on gv_rand_seed advances once (n = 5 seed + 1 from
//                   the zero-extended seed, its low half stored back) and bit 8 of n
//                   chooses: 0 keeps kind 1, 1 asks for kind 3 when main_rec.counter_8154
//                   (u16) equals main_rec.counter_8e71 (u8), else kind 6.
//
// The point is handed on unread (in a1 from the start). Frame 24 bytes, ra at sp+16; no
// callee-saved register is used. Blocks start at +0x20 (the seed), +0x4C (the counters),
// +0x70 (kind 3), +0x74 (the call) and +0x84 (the call's return address, the exit).
//
// Layout: A::scene_query (code).
#pragma once

#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace scene_library {
using namespace psx;

namespace query {
constexpr uint32_t value_e8 = gv_player + player_rec::value_e8;
constexpr uint32_t counter_8154 = gv_main + main_rec::counter_8154;
constexpr uint32_t counter_8e71 = gv_main + main_rec::counter_8e71;
constexpr int16_t kind_plain = 1, kind_same = 3, kind_other = 6;
constexpr int16_t player_level = 3;                   // value_e8 from which other kinds are drawn
}  // namespace query

PSX_CODE(scene_query)
  BLOCK(A::scene_query, 8)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);                                   // the point
    r.lui(v0, hi(query::value_e8));
    r.lh(v0, lo(query::value_e8), v0);
    r.sw(ra, 16, sp);
    r.slti(v0, v0, query::player_level);
    BNE(v0, zero, A::scene_query + 0x74, r.li(a0, query::kind_plain));
  BLOCK(A::scene_query + 0x20, 11)                    // one draw from the seed
    r.lui(a2, hi(gv_rand_seed));
    r.lhu(v0, lo(gv_rand_seed), a2);
    r.nop();
    r.sll(v1, v0, 2);
    r.addu(v1, v1, v0);
    r.addiu(v1, v1, 1);                               // n = 5 seed + 1
    r.sh(v1, lo(gv_rand_seed), a2);
    r.srl(v1, v1, 8);
    r.andi(v1, v1, 1);
    BEQ(v1, zero, A::scene_query + 0x74, r.nop());    // bit 8 clear: kind 1
  BLOCK(A::scene_query + 0x4C, 9)
    r.lui(v0, hi(query::counter_8154));
    r.lhu(v0, lo(query::counter_8154), v0);
    r.lui(v1, hi(query::counter_8e71));
    r.lbu(v1, lo(query::counter_8e71), v1);
    r.sll(v0, v0, 16);
    r.srl(v0, v0, 16);
    r.andi(v1, v1, 0xFF);
    BNE(v0, v1, A::scene_query + 0x74, r.li(a0, query::kind_other));
  BLOCK(A::scene_query + 0x70, 1)
    r.li(a0, query::kind_same);
  BLOCK(A::scene_query + 0x74, 4)
    r.li(a2, 3);
    r.move(a3, zero);
    JAL(res_scene_query, r.nop());
  BLOCK(A::scene_query + 0x84, 4)                     // its v0 goes back as it is
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

}  // namespace scene_library
