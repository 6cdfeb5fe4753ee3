// area01's effect pool: 20-byte fx_rec records in the tail of the resident actor table that
// the area's actors leave free. Actor routines start records (0x8013D54C, through the
// free-record search 0x8013D4F8); a walker registered by the set-up (0x8013D13C) ages every
// live record once per call and runs the routine of its kind (a word of ov_fx_routines)
// with the record in a0.
//
// Record life: 0 = free. A start gives 8 (16 for kind 2); each walker call lowers it by one
// and runs the kind's routine while the lowered life is not 0 and bit 2 of the owner
// actor's flags is clear, so a record started with life L runs at most L - 1 times and is
// free after L calls.
#include "psx_routine.h"
#include "shared/copy8.h"
#include "guest/area01/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "slot_b/area01/fx_search.h"

using namespace psx;

namespace {
constexpr uint32_t fx_walker = 0x8013DAFC;
constexpr uint32_t fx_search_at = 0x8013D4F8;
constexpr uint32_t actor_count = gv_area_vars;        // s16: entries the area's actors occupy
constexpr uint32_t table_bytes = actor_rec::size * actor_table_entries;  // 3648
static_assert(hi(ov_fx_count) == hi(ov_fx_pool) && hi(ov_fx_pool) == hi(ov_fx_routines));
static_assert(actor_rec::size == 228 && fx_rec::size == 20);

struct Area01Pool {
    static constexpr uint32_t code = fx_search_at;
    static constexpr uint32_t count = ov_fx_count;
    static constexpr uint32_t pool = ov_fx_pool;
};
}  // namespace

// ---- set-up: place the pool, free every record, register the walker ----
// n = the area's actor count (s16); the pool starts at table entry n and holds
// 228 (16 - n) / 20 records (an unsigned division by the reciprocal 0xCCCCCCCD), at most 32.
// A count outside 0..16 would put the records outside the table: the pool is then empty.
// Records are freed from the last to the first, the base word read again for every store:
// life 0, partner 0, owner 0xFF. Returns res_register_routine's v0.
// Frame: 24 bytes, ra at sp+16.
PSX_ROUTINE(8013D13C, 8013D220)
  BLOCK(0x8013D13C, 31)
    r.addiu(sp, sp, -24);
    r.lui(v1, hi(actor_count));
    r.lh(v1, lo(actor_count), v1);                      // n
    r.sw(ra, 16, sp);
    r.lui(a0, hi(ov_fx_pool));
    r.sll(v0, v1, 3);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 3);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 2);                                   // 228 n
    r.lui(at, hi(gv_actor_table));
    r.addiu(at, at, lo(gv_actor_table));
    r.addu(a1, v0, at);
    r.sw(a1, lo(ov_fx_pool), a0);                       // the pool: entry n
    r.li(a1, table_bytes);
    r.subu(a1, a1, v0);                                 // 228 (16 - n)
    r.lui(at, 0xCCCC);
    r.ori(at, at, 0xCCCD);
    r.multu(a1, at);
    r.sltiu(v0, v1, actor_table_entries + 1);           // n inside 0..16?
    r.negu(v0, v0);
    r.nop();
    r.mfhi(a1);
    r.srl(a1, a1, 4);                                   // / 20
    r.and_(a1, a1, v0);                                 // outside the table: no records
    r.lui(v1, hi(ov_fx_count));
    r.sw(a1, lo(ov_fx_count), v1);
    r.slti(v0, a1, fx_pool_max + 1);
    r.nop();
    BNE(v0, zero, 0x8013D1BC, r.li(v0, fx_pool_max));
  BLOCK(0x8013D1B8, 1)                                  // at most 32
    r.sw(v0, lo(ov_fx_count), v1);
  BLOCK(0x8013D1BC, 5)
    r.lw(v0, lo(ov_fx_count), v1);
    r.nop();
    r.addiu(a1, v0, -1);                                // i = count - 1
    BLTZ(a1, 0x8013D214, r.li(a3, 0xFF));
  BLOCK(0x8013D1D0, 3)
    r.sll(v0, a1, 2);
    r.addu(v0, v0, a1);
    r.sll(a2, v0, 2);                                   // 20 i
  BLOCK(0x8013D1DC, 14)                                 // free record i
    r.lw(v0, lo(ov_fx_pool), a0);
    r.nop();
    r.addu(v0, a2, v0);
    r.sb(zero, fx_rec::life, v0);
    r.lw(v0, lo(ov_fx_pool), a0);
    r.nop();
    r.addu(v0, a2, v0);
    r.sb(zero, fx_rec::partner, v0);
    r.lw(v0, lo(ov_fx_pool), a0);
    r.addiu(a1, a1, -1);
    r.addu(v0, a2, v0);
    r.addiu(a2, a2, -20);
    BGEZ(a1, 0x8013D1DC, r.sb(a3, fx_rec::owner, v0));
  BLOCK(0x8013D214, 3)
    r.lui(a0, hi(fx_walker));
    JAL(res_register_routine, r.addiu(a0, a0, lo(fx_walker)));
  BLOCK(0x8013D220, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE_USING(8013D4F8, area01::fx_search<Area01Pool>)

// ---- start of a record ----
// a0 = kind (compared whole with 2, its low byte stored), a1 = owner's table index, a2, a3 =
// addresses of the 8 bytes of vec_a and vec_b (any alignment), fifth argument (sp+16 of the
// caller) = partner. Takes the first free record: life 8 (16 for kind 2), the two vectors
// copied with unaligned word pairs, then owner, kind and partner bytes. v0 = its index, or
// -1 with nothing written when the pool is full.
// Frame: 40 bytes, s0 at sp+16, s1 +20, s2 +24, s3 +28, ra +32; the fifth argument at sp+56.
PSX_ROUTINE(8013D54C, 8013D578)
  BLOCK(0x8013D54C, 11)
    r.addiu(sp, sp, -40);
    r.sw(s3, 28, sp);
    r.move(s3, a1);                                     // owner
    r.sw(s1, 20, sp);
    r.move(s1, a2);                                     // vec_a source
    r.sw(s2, 24, sp);
    r.move(s2, a3);                                     // vec_b source
    r.sw(ra, 32, sp);
    r.sw(s0, 16, sp);
    JAL(fx_search_at, r.move(s0, a0));                  // kind
  BLOCK(0x8013D578, 3)
    r.li(v1, -1);
    BEQ(v0, v1, 0x8013D608, r.sll(v1, v0, 2));          // none free
  BLOCK(0x8013D584, 29)
    r.addu(v1, v1, v0);
    r.lui(a0, hi(ov_fx_pool));
    r.lw(a0, lo(ov_fx_pool), a0);
    r.sll(v1, v1, 2);                                   // 20 index
    r.addu(a0, v1, a0);                                 // the record
    r.li(v1, 8);
    r.sb(v1, fx_rec::life, a0);
    COPY8_VIA(v1, a1, 0, s1, fx_rec::vec_a, a0);
    COPY8_VIA(v1, a1, 0, s2, fx_rec::vec_b, a0);
    r.lw(a1, 56, sp);                                   // partner
    r.sb(s3, fx_rec::owner, a0);
    r.li(v1, 2);
    r.sb(s0, fx_rec::kind, a0);
    BNE(s0, v1, 0x8013D60C, r.sb(a1, fx_rec::partner, a0));
  BLOCK(0x8013D5F8, 4)                                  // kind 2 lives twice as long
    r.li(v1, 16);
    r.sb(v1, fx_rec::life, a0);
    J(0x8013D60C, r.nop());
  BLOCK(0x8013D608, 1)
    r.li(v0, -1);
  BLOCK(0x8013D60C, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- the walker (registered; reads no argument) ----
// For every record i < ov_fx_count (read again after every record; the base word read again
// for every record): a live record loses one life; while life remains and its owner's
// flags bit 2 is clear, the routine of its kind runs with a0 = the record. The call goes
// through the guest word of ov_fx_routines and comes back at 0x8013DBCC.
// Frame: 48 bytes, s0 +16 (i), s1 +20 (20 i), s2 +24 (&ov_fx_pool), s3 +28 (the actor
// table), s4 +32 (ov_fx_routines), s5 +36 (the record), ra +40.
PSX_ROUTINE(8013DAFC, 8013DBCC)
  BLOCK(0x8013DAFC, 12)
    r.addiu(sp, sp, -48);
    r.lui(v0, hi(ov_fx_count));
    r.lw(v0, lo(ov_fx_count), v0);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(s5, 36, sp);
    r.sw(ra, 40, sp);
    BLEZ(v0, 0x8013DBE0, r.move(s0, zero));             // an empty pool
  BLOCK(0x8013DB2C, 7)
    r.move(s1, zero);
    r.lui(s2, hi(ov_fx_pool));
    r.addiu(s2, s2, lo(ov_fx_pool));
    r.lui(s3, hi(gv_actor_table));
    r.addiu(s3, s3, lo(gv_actor_table));
    r.lui(s4, hi(ov_fx_routines));
    r.addiu(s4, s4, lo(ov_fx_routines));
  BLOCK(0x8013DB48, 7)                                  // record i
    r.lw(v0, 0, s2);
    r.nop();
    r.addu(a0, v0, s1);
    r.lb(v1, fx_rec::life, a0);
    r.nop();
    BEQ(v1, zero, 0x8013DBCC, r.addiu(v0, v1, -1));     // free
  BLOCK(0x8013DB64, 4)
    r.sb(v0, fx_rec::life, a0);
    r.andi(v0, v0, 0xFF);
    BEQ(v0, zero, 0x8013DBCC, r.nop());                 // its last call: free from now on
  BLOCK(0x8013DB74, 14)
    r.move(s5, a0);
    r.lb(v0, fx_rec::owner, a0);
    r.nop();
    r.sll(v1, v0, 3);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 3);
    r.addu(v1, v1, v0);
    r.sll(v1, v1, 2);
    r.addu(v1, v1, s3);                                 // the owner's actor_rec
    r.lw(v0, actor_rec::flags, v1);
    r.nop();
    r.andi(v0, v0, 4);
    BNE(v0, zero, 0x8013DBCC, r.nop());                 // owner held: aged only
  BLOCK(0x8013DBAC, 8)
    r.lb(v0, fx_rec::kind, a0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s4);
    r.lw(v0, 0, v0);                                    // the kind's routine
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x8013DBCC, 5)                                  // next record
    r.lw(v0, -4, s2);                                   // ov_fx_count
    r.addiu(s0, s0, 1);
    r.slt(v0, s0, v0);
    BNE(v0, zero, 0x8013DB48, r.addiu(s1, s1, 20));
  BLOCK(0x8013DBE0, 9)
    r.lw(ra, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
