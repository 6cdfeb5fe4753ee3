// The plume pool: a few 20-byte plume_rec, each two 8-byte points (origin, then target 8
// bytes further) and a life word. The set-up frees every record and hands the pool routine to
// res_register_routine; the starter fills the highest free record with life 3; the registered
// routine, once per frame, lowers every live record's life and then hands the record to
// res_run_pool_entry(origin, target, low half of main_rec.frame_count), so that a record runs
// on three frames (life 2, 1, 0) and is free after. Every walk runs from the last record down
// to record 0. area03 carries it with its six records, area05 with twelve of its own
// (slot_b/area03/plume_pool.cpp, slot_b/area05/plume_pool.cpp).
//
// Layout A (guest addresses and constants):
//   A::setup     no argument (a0 is ignored); v0 = what res_register_routine answered.
//                Frame 24 bytes, ra at sp+16.
//   A::search    no argument, leaf: v0 = the highest index whose life is 0, else -1; v1 and
//                a0 changed as well.
//   A::start     a0 = origin source, a1 = target source (8 bytes each, any alignment): the
//                bytes copied as two words each (lwl/lwr, swl/swr), life := 3, v0 = 3; with
//                no free record nothing is written and v0 = -1. Frame 32 bytes: s0 (a0) at
//                sp+16, s1 (a1) at sp+20, ra at sp+24.
//   A::routine   the registered routine, no argument. Frame 32 bytes: s0 (record) at sp+16,
//                s1 (index) at sp+20, s2 (0x800F0000, the frame counter's page) at sp+24,
//                ra at sp+28.
//   A::plumes    the records; A::count of them.
#pragma once

#include "psx_routine.h"
#include "shared/copy8.h"
#include "guest/area03/emplace.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace area03 {
using namespace psx;

namespace plumes {
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t frame_page = 0x800F0000;
static_assert(hi(frame_count) == frame_page >> 16);

template <class A>
constexpr int16_t last_record() { return static_cast<int16_t>(plume_rec::size * (A::count - 1)); }
template <class A>
constexpr int16_t last_life() { return static_cast<int16_t>(last_record<A>() + plume_rec::life); }
}  // namespace plumes

PSX_CODE(plume_setup)
  BLOCK(A::setup, 6)
    r.addiu(sp, sp, -24);
    r.li(v1, A::count - 1);
    r.lui(v0, hi(A::plumes));
    r.addiu(v0, v0, lo(A::plumes));
    r.addiu(v0, v0, plumes::last_life<A>());
    r.sw(ra, 16, sp);
  BLOCK(A::setup + 0x18, 4)                           // every record freed, the last first
    r.sw(zero, 0, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, A::setup + 0x18, r.addiu(v0, v0, -static_cast<int16_t>(plume_rec::size)));
  BLOCK(A::setup + 0x28, 3)
    r.lui(a0, hi(A::routine));
    JAL(res_register_routine, r.addiu(a0, a0, lo(A::routine)));
  BLOCK(A::setup + 0x34, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_CODE(plume_search)
  BLOCK(A::search, 4)
    r.li(v0, A::count - 1);
    r.lui(v1, hi(A::plumes));
    r.addiu(v1, v1, lo(A::plumes));
    r.addiu(a0, v1, plumes::last_life<A>());
  BLOCK(A::search + 0x10, 4)                          // a free record ends the walk
    r.lw(v1, 0, a0);
    r.nop();
    BEQ(v1, zero, A::search + 0x34, r.nop());
  BLOCK(A::search + 0x20, 3)
    r.addiu(v0, v0, -1);
    BGEZ(v0, A::search + 0x10, r.addiu(a0, a0, -static_cast<int16_t>(plume_rec::size)));
  BLOCK(A::search + 0x2C, 2)                          // every record is live
    JR(ra, r.li(v0, -1));
  BLOCK(A::search + 0x34, 2)
    JR(ra, r.nop());
PSX_END

PSX_CODE(plume_start)
  BLOCK(A::start, 7)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.sw(ra, 24, sp);
    JAL(A::search, r.move(s1, a1));
  BLOCK(A::start + 0x1C, 4)                           // v0 = -1: nothing is written, -1 answered
    r.move(a0, v0);
    r.li(v1, -1);
    BEQ(a0, v1, A::start + 0x88, r.sll(v1, a0, 2));
  BLOCK(A::start + 0x2C, 23)                          // record 20 i: both points, then life 3
    r.addu(v1, v1, a0);
    r.sll(v1, v1, 2);
    r.lui(v0, hi(A::plumes));
    r.addiu(v0, v0, lo(A::plumes));
    r.addu(v1, v1, v0);
    COPY8_VIA(v0, a0, 0, s0, plume_rec::origin, v1);
    COPY8_VIA(v0, a0, 0, s1, plume_rec::target, v1);
    r.li(v0, plume_start_life);
    r.sw(v0, plume_rec::life, v1);
  BLOCK(A::start + 0x88, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_CODE(plume_routine)
  BLOCK(A::routine, 10)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.li(s1, A::count - 1);
    r.sw(s2, 24, sp);
    r.lui(s2, plumes::frame_page >> 16);
    r.sw(s0, 16, sp);
    r.lui(v0, hi(A::plumes));
    r.addiu(v0, v0, lo(A::plumes));
    r.addiu(s0, v0, plumes::last_record<A>());
    r.sw(ra, 28, sp);
  BLOCK(A::routine + 0x28, 4)                         // a free record is passed over
    r.lw(v0, plume_rec::life, s0);
    r.nop();
    BEQ(v0, zero, A::routine + 0x4C, r.addiu(v0, v0, -1));
  BLOCK(A::routine + 0x38, 5)                         // life lowered first, then the record run
    r.sw(v0, plume_rec::life, s0);
    r.move(a0, s0);
    r.addiu(a1, s0, plume_rec::target);
    JAL(res_run_pool_entry, r.lhu(a2, lo(plumes::frame_count), s2));
  BLOCK(A::routine + 0x4C, 3)
    r.addiu(s1, s1, -1);
    BGEZ(s1, A::routine + 0x28, r.addiu(s0, s0, -static_cast<int16_t>(plume_rec::size)));
  BLOCK(A::routine + 0x58, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

}  // namespace area03
