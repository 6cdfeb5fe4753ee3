// The region heap (guest 0x80111C74..0x80111F18): blocks of variable size between 0x80172000
// and 0x801E4000, one list of the blocks in use in address order from a permanent head block
// at the heap start (gv_heap.first); the free space is what lies between blocks. Each block
// starts with a region_block_rec (next, size with the header; size 0 marks a free head).
// Leaf routines without a frame; the words of gv_heap are reached through gp.
//
//   0x80111C74 initialise: gv_heap.first := start, gv_heap.end := end, the head's next and size
//              := 0, gv_heap.first_ref := &gv_heap.first (v0 = that, v1 = end).
//   0x80111CA4 allocate a0 bytes by first fit (heap_search.h); v0 = the data address (header
//              + 8) or 0. A space too small leaves for 0x80111CFC, which takes the next block
//              and goes back to the loop head 0x80111CB4 (a wrapper of the body), or answers 0.
//   0x80111D0C, 0x80111E80 free (the same code twice): h := a0 - 8 is searched from the head;
//              not listed, or listed with size 0 (the head freed twice): the fatal stop. Else
//              h.size := 0 and a sweep from the head unlinks every later block of size 0 (the
//              head stays, free).
//   0x80111DD4 free, nothing for a0 = 0.
//   0x80111E74 v0 = gv_last_file_size (the loader's word; nothing of the heap).
#include "heap_search.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t first = gp_rel(gv_heap + heap_rec::first);
}  // namespace

// The free from F (the instruction that forms the header address, opened by OPEN): 39
// instructions. Changes a0, a1, v0, v1.
#define HEAP_FREE(F, OPEN)                                                                \
  OPEN                                                                                    \
    r.lw(v1, first, gp);                                                                  \
    r.nop();                                                                              \
    BEQ(v1, a0, (F) + 0x34, r.nop());                     /* the head */                  \
  BLOCK((F) + 0x14, 4)                                    /* down the list */             \
    r.lw(v1, region_block_rec::next, v1);                                                 \
    r.nop();                                                                              \
    BNE(v1, zero, (F) + 0x2C, r.nop());                                                   \
  BLOCK((F) + 0x24, 2)                                    /* not a listed block */        \
    FAULT_STORE(v0)                                                                       \
  BLOCK((F) + 0x2C, 2)                                                                    \
    BNE(v1, a0, (F) + 0x14, r.nop());                                                     \
  BLOCK((F) + 0x34, 4)                                    /* found */                     \
    r.lw(v0, region_block_rec::size, a0);                                                 \
    r.nop();                                                                              \
    BNE(v0, zero, (F) + 0x4C, r.nop());                                                   \
  BLOCK((F) + 0x44, 2)                                    /* the head freed twice */      \
    FAULT_STORE(v0)                                                                       \
  BLOCK((F) + 0x4C, 6)                                                                    \
    r.lw(a1, first, gp);                                  /* the sweep from the head */   \
    r.sw(zero, region_block_rec::size, a0);                                               \
    r.lw(v1, region_block_rec::next, a1);                                                 \
    r.nop();                                                                              \
    BEQ(v1, zero, (F) + 0x94, r.nop());                                                   \
  BLOCK((F) + 0x64, 4)                                                                    \
    r.lw(v0, region_block_rec::size, v1);                                                 \
    r.nop();                                                                              \
    BNE(v0, zero, (F) + 0x80, r.nop());                                                   \
  BLOCK((F) + 0x74, 3)                                    /* a freed block leaves */      \
    r.lw(v0, region_block_rec::next, v1);                                                 \
    J((F) + 0x84, r.sw(v0, region_block_rec::next, a1));                                 \
  BLOCK((F) + 0x80, 1)                                                                    \
    r.move(a1, v1);                                                                       \
  BLOCK((F) + 0x84, 4)                                                                    \
    r.lw(v1, region_block_rec::next, a1);                                                 \
    r.nop();                                                                              \
    BNE(v1, zero, (F) + 0x64, r.nop());                                                   \
  BLOCK((F) + 0x94, 2)                                                                    \
    JR(ra, r.nop());

#define OPEN_AT(F)                                                                        \
  BLOCK((F), 5)                                                                           \
    r.addiu(a0, a0, -static_cast<int16_t>(region_block_rec::header));

PSX_ROUTINE(80111C74)
  BLOCK(0x80111C74, 12)
    r.lui(v0, hi(heap_start));
    r.ori(v0, v0, heap_start & 0xFFFF);
    r.lui(v1, hi(heap_end));
    r.ori(v1, v1, heap_end & 0xFFFF);
    r.sw(v0, first, gp);
    r.sw(v1, gp_rel(gv_heap + heap_rec::end), gp);
    r.sw(zero, region_block_rec::next, v0);               // the head: no successor, free
    r.sw(zero, region_block_rec::size, v0);
    r.addiu(v0, gp, first);
    r.sw(v0, gp_rel(gv_heap + heap_rec::first_ref), gp);
    JR(ra, r.nop());
PSX_END

// The body holds "the same guest code from 0x80111CB4 to the return as func_80111CA4".
PSX_BODY_FROM(80111CA4, 0x80111CB4)
PSX_ROUTINE(80111CA4, 80111CB4)
  HEAP_SEARCH(0x80111CA4, a0, 11, rg_heap_alloc_next, 3)
    r.addiu(v0, v1, region_block_rec::header);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111CFC)
  HEAP_SEARCH_NEXT(0x80111CFC, rg_heap_alloc_loop)
  BLOCK(0x80111D04, 2)
    JR(ra, r.move(v0, zero));                             // no space large enough
PSX_END

PSX_ROUTINE(80111D0C)
  HEAP_FREE(0x80111D0C, OPEN_AT(0x80111D0C))
PSX_END

PSX_ROUTINE(80111DD4)
  HEAP_FREE(0x80111DD8,
    BLOCK(0x80111DD4, 2)
      BEQ(a0, zero, 0x80111E6C, r.addiu(a0, a0, -static_cast<int16_t>(region_block_rec::header)));  // 0: nothing
    BLOCK(0x80111DDC, 4))
PSX_END

PSX_ROUTINE(80111E74)
  BLOCK(0x80111E74, 3)
    r.lw(v0, gp_rel(gv_last_file_size), gp);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(80111E80)
  HEAP_FREE(0x80111E80, OPEN_AT(0x80111E80))
PSX_END
