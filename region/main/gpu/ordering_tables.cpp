// Ordering tables: the forward clear (guest 0x80119944, its loop and tail entered again at
// 0x8011999C, 0x801199B8 and 0x801199C4), the backward clear by DMA channel 6 (0x80119A0C),
// and the linking of a packet (0x8011C204) or of a chain (0x8011C244) into an entry.
//
// Forward clear, a0 = table, a1 = n entries: its line through the print hook at debug level
// 2 and above; entry i (i < n - 1) gets length 0 and links to entry i + 1; the end packet's
// tag becomes 0x0412F47C (length 4, to the tail packet) and entry n - 1 0x0012F490 (to the
// end packet); v0 = entry n - 1. The loop keeps 0x00FFFFFF in a1, 0xFF000000 in a2 and the
// next entry in a0. A count of 0 writes nothing (the loop would run 2^32 passes): v0 = the
// table. Frame: 32 bytes, s0 at sp+16 (the entry), s1 at sp+20 (entries still to link),
// ra at sp+24.
//
// Backward clear, a0 = table, a1 = n: its line at debug level 2 and above; the device
// table's ot_clear links entry i to entry i - 1 (channel 6; its result not looked at); then
// the end packet's tag and entry 0 as above; v0 = the table. A count of 0 writes nothing
// and starts no transfer. Same frame.
//
// Linking (leaves), a0 = entry word, a1 = first element, a2 = the last (the chain form):
// the last element's tag keeps its length byte and takes the entry's link, the entry keeps
// its length byte and links to the first element; v0 = the entry's new word.
#include "psx_routine.h"
#include "guest/region/gpu.h"
#include "region/main/gpu/gpu_lib.h"

using namespace psx;
using namespace region;
using gpulib::fld;
using gpulib::lib_hi;

namespace {
constexpr uint32_t fwd_loop = 0x8011999C;
constexpr uint32_t fwd_tail = 0x801199C4;
constexpr uint32_t fwd_epilogue = 0x801199F0;
constexpr uint32_t back_epilogue = 0x80119A8C;

// A clear of no entries: the routine goes straight to its epilogue.
PSX_INLINE bool no_entries(Cpu& r) { return r.get(s1) == 0; }

// Opening of both clears: frame, s0 = table, s1 = n, the debug-level test toward `after`
// (the return address of the print), `delay` in the branch's delay slot.
#define OT_CLEAR_HEAD(X, after, delay)                       \
  BLOCK(X, 11)                                               \
    r.addiu(sp, sp, -32);                                    \
    r.sw(s0, 16, sp);                                        \
    r.move(s0, a0);                                          \
    r.sw(s1, 20, sp);                                        \
    r.move(s1, a1);                                          \
    r.lui(v0, lib_hi);                                       \
    r.lbu(v0, fld(gpu_lib_rec::debug_level), v0);            \
    r.sw(ra, 24, sp);                                        \
    r.sltiu(v0, v0, 2);                                      \
    BNE(v0, zero, after, delay);

#define OT_CLEAR_EPILOGUE(E)                                 \
  BLOCK(E, 6)                                                \
    r.move(v0, s0);                                          \
    r.lw(ra, 24, sp);                                        \
    r.lw(s1, 20, sp);                                        \
    r.lw(s0, 16, sp);                                        \
    JR(ra, r.addiu(sp, sp, 32));
}  // namespace

// The body is "one native body for the guest code of func_80119944 from 0x8011999C to its return (the clearing
// loop and the tail)".
PSX_BODY_FROM(80119944, 0x8011999C)
PSX_ROUTINE(80119944, 8011999C, 801199B8, 801199C4)
  OT_CLEAR_HEAD(0x80119944, 0x80119988, r.move(a1, s0))
  BLOCK(0x80119970, 6)
    gpulib::print_hook_with(r, txt_ot_clear);
    JALR(ra, v0, r.move(a2, s1));
  BLOCK(0x80119988, 5)
    if (no_entries(r)) GOTO_BLOCK(fwd_epilogue);
    r.addiu(s1, s1, -1);
    r.lui(a1, 0x00FF);
    r.ori(a1, a1, 0xFFFF);
    BEQ(s1, zero, fwd_tail, r.lui(a2, 0xFF00));
  // ---- a pass: entry s0 links to the next one ----
  BLOCK(0x8011999C, 7)
    r.addiu(s1, s1, -1);
    r.sb(zero, ot_tag::length_byte, s0);
    r.lw(v0, 0, s0);
    r.addiu(a0, s0, 4);
    r.and_(v1, a0, a1);
    r.and_(v0, v0, a2);
    r.or_(v0, v0, v1);
  BLOCK(0x801199B8, 3)
    r.sw(v0, 0, s0);
    BNE(s1, zero, fwd_loop, r.move(s0, a0));
  // ---- the end packet, then the last entry ----
  BLOCK(0x801199C4, 11)
    r.lui(v0, hi(gpu_ot_tail_packet));
    r.addiu(v0, v0, lo(gpu_ot_tail_packet));
    r.and_(v0, v0, a1);
    r.lui(v1, 0x0400);
    r.or_(v0, v0, v1);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::ot_end_packet), at);
    r.lui(v0, hi(gpu_ot_end_packet));
    r.addiu(v0, v0, lo(gpu_ot_end_packet));
    r.and_(v0, v0, a1);
    r.sw(v0, 0, s0);
  OT_CLEAR_EPILOGUE(0x801199F0)
PSX_END

PSX_ROUTINE(80119A0C)
  OT_CLEAR_HEAD(0x80119A0C, 0x80119A54, r.nop())
  BLOCK(0x80119A38, 7)
    gpulib::print_hook_with(r, txt_ot_clear_back);
    r.move(a1, s0);
    JALR(ra, v0, r.move(a2, s1));
  BLOCK(0x80119A54, 7)                                   // channel 6 links the entries downward
    if (no_entries(r)) GOTO_BLOCK(back_epilogue);
    gpulib::load_lib_word(r, v0, gpu_lib_rec::dev_ops);
    r.nop();
    r.lw(v0, gpu_dev_ops_rec::ot_clear, v0);
    r.move(a0, s0);
    JALR(ra, v0, r.move(a1, s1));
  BLOCK(0x80119A70, 7)
    r.lui(v0, gpu_end_packet_tag >> 16);
    r.ori(v0, v0, gpu_end_packet_tag & 0xFFFF);
    r.lui(at, lib_hi);
    r.sw(v0, fld(gpu_lib_rec::ot_end_packet), at);
    r.lui(v0, gpu_end_link >> 16);
    r.ori(v0, v0, gpu_end_link & 0xFFFF);
    r.sw(v0, 0, s0);
  OT_CLEAR_EPILOGUE(0x80119A8C)
PSX_END

namespace {
// The last element (`last`) takes the entry's link, the entry at a0 the first element's
// (a1) address; both keep their length bytes. v0 = the entry's new word (15).
PSX_INLINE void ot_link_into(Cpu& r, Reg last) {
    r.lw(v0, 0, last);
    r.lw(v1, 0, a0);
    r.lui(t0, 0xFF00);
    r.and_(v0, v0, t0);
    r.lui(t1, 0x00FF);
    r.ori(t1, t1, 0xFFFF);
    r.and_(v1, v1, t1);
    r.or_(v0, v0, v1);
    r.sw(v0, 0, last);
    r.lw(v0, 0, a0);                                     // the entry read again
    r.and_(a1, a1, t1);
    r.and_(v0, v0, t0);
    r.or_(v0, v0, a1);
}
}  // namespace

PSX_ROUTINE(8011C204)
  BLOCK(0x8011C204, 15)
    ot_link_into(r, a1);
    JR(ra, r.sw(v0, 0, a0));
PSX_END

PSX_ROUTINE(8011C244)
  BLOCK(0x8011C244, 15)
    ot_link_into(r, a2);
    JR(ra, r.sw(v0, 0, a0));
PSX_END
