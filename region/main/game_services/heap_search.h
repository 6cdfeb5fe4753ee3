// The region heap's first-fit search, as the allocator (0x80111CA4) carries it and as the
// file loader and the LZ unpacker carry it inline; the fatal stop and its message.
//
// The search, from S: a0 := (IN + K) & ~3, the block size with its 8-byte header; a1 := the
// head (gv_heap.first). At the loop head S + 0x10, for the block b at a1: a2 := b.next, v1 :=
// b + b.size (the end of b), a3 := b.next, or gv_heap.end for the last block. When a3 - v1 <
// a0 (signed) the space after b is too small and the search goes on at FAIL (where
// HEAP_SEARCH_NEXT takes the next block); otherwise the new block goes at v1: v1.next := a2,
// v1.size := a0, and b.next := v1 unless v1 is b (a free head rewritten in place). The macro
// ends by opening the block at S + 0x4C of DONE_COUNT instructions, which the caller writes
// after it (v1 = the new block's header). Changes a0-a3, v0, v1.
#pragma once

#include "psx_routine.h"
#include "guest/region/game_services.h"
#include "guest/region/system.h"
#include "guest/region/time.h"

#define HEAP_SEARCH(S, IN, K, FAIL, DONE_COUNT)                                             \
  BLOCK((S), 4)                                                                           \
    r.addiu(a0, IN, K);                                                                   \
    r.li(v0, -4);                                                                         \
    r.lw(a1, gp_rel(gv_heap + heap_rec::first), gp);                                      \
    r.and_(a0, a0, v0);                                   /* the block size */            \
  BLOCK((S) + 0x10, 4)                                    /* the block at a1 */           \
    r.lw(a2, region_block_rec::next, a1);                                                 \
    r.lw(v1, region_block_rec::size, a1);                                                 \
    BNE(a2, zero, (S) + 0x28, r.move(a3, a2));            /* up to the next block */      \
  BLOCK((S) + 0x20, 2)                                                                    \
    r.lw(a3, gp_rel(gv_heap + heap_rec::end), gp);        /* the last: up to the end */   \
    r.nop();                                                                              \
  BLOCK((S) + 0x28, 5)                                                                    \
    r.addu(v1, a1, v1);                                   /* the end of the block */      \
    r.subu(v0, a3, v1);                                                                   \
    r.slt(v0, v0, a0);                                                                    \
    BNE(v0, zero, FAIL, r.nop());                         /* too small */                 \
  BLOCK((S) + 0x3C, 3)                                                                    \
    r.sw(a2, region_block_rec::next, v1);                                                 \
    BEQ(v1, a1, (S) + 0x4C, r.sw(a0, region_block_rec::size, v1));                        \
  BLOCK((S) + 0x48, 1)                                                                    \
    r.sw(v1, region_block_rec::next, a1);                 /* linked in after b */         \
  BLOCK((S) + 0x4C, DONE_COUNT)

// At N: the search goes on with the next block (loop head H) while there is one; else on at N + 8.
#define HEAP_SEARCH_NEXT(N, H)                                                            \
  BLOCK((N), 2)                                                                           \
    BNE(a2, zero, (H), r.move(a1, a2));

// The fatal stop: a halfword store of 0 to the odd address 0x801FFFFF. The program ends there.
#define FAULT_STORE(R)                                                                    \
    r.lui(R, hi(fault_store_base));                                                       \
    r.sh(zero, fault_store_offset, R);

// The message of the fatal stop, from B (the caller's block holds the branch): gv_stop_format
// printed with the string in STR, skipped when STR is 0; on at B + 0x14 either way.
#define STOP_PRINT(B, STR)                                                                \
    BEQ(STR, zero, (B) + 0x14, r.move(a1, STR));                                          \
  BLOCK((B) + 0x08, 3)                                                                    \
    r.lui(a0, hi(gv_stop_format));                                                        \
    JAL(rg_print, r.addiu(a0, a0, lo(gv_stop_format)));
