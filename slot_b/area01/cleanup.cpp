// area01's clean-up, entered at the overlay's first address through a routine word in guest
// data (no argument is read): one active actor of each of the types 100, 101 and 81, looked
// up in that order with res_find_actor_by_type (type, 1), is removed with res_remove_actor
// (its table entry 0x800E6960 + 228 index, 0). A lookup answering -1 removes nothing; each
// type is looked up once, so a second actor of a type stays.
// Frame: 24 bytes, s0 at sp+16 (-1, the not-found answer), ra at sp+20.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t type_a = 100, type_b = 101, type_c = 81;
}  // namespace

// v0 = the found actor's index, v1 = index * 8 (set in the branch's delay slot): removes table
// entry gv_actor_table + 228 index with res_remove_actor (entry, 0).
#define REMOVE_FOUND_ACTOR()                      \
    r.subu(v1, v1, v0);                           \
    r.sll(v1, v1, 3);                             \
    r.addu(v1, v1, v0);                           \
    r.sll(v1, v1, 2);                             \
    r.lui(a0, hi(gv_actor_table));                \
    r.addiu(a0, a0, lo(gv_actor_table));          \
    r.addu(a0, v1, a0);                           \
    JAL(res_remove_actor, r.move(a1, zero))

PSX_ROUTINE(8013D000)
  BLOCK(0x8013D000, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.li(a0, type_a);
    JAL(res_find_actor_by_type, r.li(a1, 1));
  BLOCK(0x8013D018, 3)
    r.li(s0, -1);
    BEQ(v0, s0, 0x8013D048, r.sll(v1, v0, 3));          // none of this type
  BLOCK(0x8013D024, 9)
    REMOVE_FOUND_ACTOR();
  BLOCK(0x8013D048, 3)
    r.li(a0, type_b);
    JAL(res_find_actor_by_type, r.li(a1, 1));
  BLOCK(0x8013D054, 2)
    BEQ(v0, s0, 0x8013D080, r.sll(v1, v0, 3));
  BLOCK(0x8013D05C, 9)
    REMOVE_FOUND_ACTOR();
  BLOCK(0x8013D080, 3)
    r.li(a0, type_c);
    JAL(res_find_actor_by_type, r.li(a1, 1));
  BLOCK(0x8013D08C, 2)
    BEQ(v0, s0, 0x8013D0B8, r.sll(v1, v0, 3));
  BLOCK(0x8013D094, 9)
    REMOVE_FOUND_ACTOR();
  BLOCK(0x8013D0B8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
