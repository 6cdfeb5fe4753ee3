// The queue append of the sound-RAM transfer engine, written once for every routine that
// queues a request behind a running transfer: the count raised (and put back when the 16
// entries are taken) and the new entry's address. Run inside the request's critical
// section, so that the DMA channel 4 completion handler cannot come between the busy test
// and the append.
#pragma once

#include "psx_routine.h"
#include "guest/region/sound.h"

namespace snd_xfer_queue {
constexpr uint32_t st = region::gv_snd_state;
constexpr uint32_t q = region::gv_snd_xfer_queue;
constexpr int16_t count = region::snd_state_rec::xfer_count;
}  // namespace snd_xfer_queue

// The count raised, inside the critical section with a0 = the high half of gv_snd_state:
// the count loaded into v1, raised and stored; at most 16 on at FILL with v1 = the index of
// the new entry, else on in the next block (the full path) with v1 = the old count to store
// back. Six instructions ending a block.
#define SND_QUEUE_COUNT_UP(FILL)                                                   \
    r.lbu(v1, lo(snd_xfer_queue::st + snd_xfer_queue::count), a0);                 \
    r.nop();                                                                       \
    r.addiu(v1, v1, 1);                                                            \
    r.sb(v1, lo(snd_xfer_queue::st + snd_xfer_queue::count), a0);                  \
    r.sltiu(v0, v1, region::snd_xfer_capacity + 1);                                \
    BNE(v0, zero, FILL, r.addiu(v1, v1, -1))

// The queue step of a request: the count raised (SND_QUEUE_COUNT_UP); over 16 the old count
// stored back and -1 kept as the result (then on to EXIT), else on at FILL. The full path is
// the block at G; the result lies at sp+20 of the request's 24-byte frame.
#define SND_QUEUE_RAISE(G, FILL, EXIT)                                             \
    SND_QUEUE_COUNT_UP(FILL);                                                      \
  BLOCK(G, 4)                                                                      \
    r.sb(v1, lo(snd_xfer_queue::st + snd_xfer_queue::count), a0);       /* full */ \
    r.addiu(v0, zero, -1);                                                         \
    J(EXIT, r.sw(v0, 20, sp))

// The entry address of the queue index in v1, into v0.
#define SND_QUEUE_ENTRY()                                                          \
    r.sll(v0, v1, 1);                                                              \
    r.addu(v0, v0, v1);                                                            \
    r.sll(v0, v0, 2);                                                              \
    r.lui(v1, hi(snd_xfer_queue::q));                                              \
    r.addiu(v1, v1, lo(snd_xfer_queue::q));                                        \
    r.addu(v0, v0, v1)
