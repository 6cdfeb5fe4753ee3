// The passes that area06's drip point update and the falling-sprite renderer of area10 (with
// its copies in area11 and area18) share: the same guest code at the same distances from
// each routine's start S, over the routine's own 32 drip_rec records and count byte. Only the
// animation pass between them differs, and the registers that hold the record and the
// scratchpad base in the draw.
//
//   S + 0x000 .. S + 0x0E0  the frame, the count test (none: straight to the exit at
//                           S + 0x5F4, nothing drawn), then the start pass: a waiting record
//                           counts its countdown down (16 bits); at 0 it starts again at its
//                           origin: frame 0, active, countdown := interval, the halfwords +16,
//                           +18 (speed) and +20 0, stage 0, texture word 0x170F60C0.
//   S + 0x254 .. S + 0x614  res_load_rotation and res_load_translation (gv_view_matrix, with
//                           its address in s0; they return to S + 0x264 and S + 0x26C); each
//                           active record is projected (RTPS on the words at +0 and +4; SXY2 to
//                           scratch + 4, SZ3 >> 2 to scratch + 0) and drawn when its depth is
//                           1..2047, x -32..416 (u16) and y -32..272 (s16): a GP0 0x2E packet of
//                           40 bytes at main_rec.packet_ptr, W = 3280 / depth and H = 3116 /
//                           depth around the point, linked at the head of ordering-table entry
//                           depth of the frame built. Stage 1 draws colour 0x2E6E4B3C with
//                           texture height 7, stage 0 0x2E5A3728 with 23, another stage nothing.
//                           The cursor is stored back at the end. No room check.
//
// Frame 40 bytes: s0 +16, s1 +20, s2 (the index) +24, s3 +28, ra +32. In the draw t4 is the
// cursor and t5 the ordering table.
#pragma once

#include "psx_routine.h"
#include "shared/drip_setup.h"
#include "shared/ot_link.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"

namespace shared {
using namespace psx;

namespace drip {
constexpr int16_t active_of = static_cast<int16_t>(int(drip_rec::active) - int(drip_rec::frame));   // from the record + 15
constexpr uint32_t start_tex = 0x170F60C0, splash_tex = 0x070F20B0;
constexpr uint32_t scratch = 0x1F800000;          // s16 depth at +0, SXY2 at +4
constexpr uint32_t gte_cmd_rtps = 0x4A180001;
constexpr int16_t width_of_1 = 3280, height_of_1 = 3116;
constexpr int16_t depth_span = 2047;
constexpr int16_t edge = 32, screen_w = 416, screen_h = 272;
constexpr uint32_t tag_words = 0x09000000;
constexpr uint32_t colour_falling = 0x2E5A3728, colour_splash = 0x2E6E4B3C;
constexpr int16_t height_falling = 23, height_splash = 7;
constexpr uint32_t clut = 0x7CAC, tpage = 0x003C;
constexpr uint32_t ot_base = 0x800EC3D0;
constexpr int16_t frame_stride = 16504;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
// Distances from the routine's start.
constexpr uint32_t animation_pass = 0xE0, draw_pass = 0x254, exit = 0x5F4;
constexpr uint32_t after_rotation = 0x264, after_translation = 0x26C;
}  // namespace drip

// The frame just counted on (v0) of a record still in stage 0 (the record in REC) stays at
// 255: a long fall never takes its frame back below 34.
PSX_INLINE void falling_frame_stops_at_255(Cpu& r, Reg rec) {
    if (r.get(v0) == 0x100 && r.ctx->read8(r.get(rec) + drip_rec::stage) == 0) r.set(v0, 0xFF);
}

// 7 instructions: the vertex words at OFF and OFF + 8 of the packet at t4, left (t2) and
// right (a3) at the y in Y (high halves).
PSX_INLINE void drip_vertex_row(Cpu& r, Reg y, int16_t off) {
    r.sll(v0, y, 16);
    r.andi(a0, t2, 0xFFFF);
    r.or_(a0, a0, v0);
    r.sw(a0, off, t4);
    r.andi(a2, a3, 0xFFFF);
    r.or_(a2, a2, v0);
    r.sw(a2, off + 8, t4);
}

// 44 instructions: the packet at t4 for the sprite left t2, top t3, right a3, bottom t1 with
// the u and v of the record in REC and the texture height HEIGHT; its tag keeps the link for
// later.
PSX_INLINE void drip_packet(Cpu& r, Reg rec, uint32_t colour, int16_t height) {
    r.lui(at, drip::tag_words >> 16);
    r.sw(at, 0, t4);
    r.lui(at, hi(colour));
    r.ori(at, at, colour & 0xFFFF);
    r.sw(at, 4, t4);
    drip_vertex_row(r, t3, 8);                        // top row
    drip_vertex_row(r, t1, 24);                       // bottom row
    r.lbu(a0, drip_rec::tex, rec);                    // u
    r.lbu(v0, drip_rec::tex + 1, rec);                // v
    r.nop();
    r.sll(v1, v0, 8);
    r.or_(a2, v1, a0);
    r.lui(at, drip::clut);
    r.or_(a2, a2, at);
    r.sw(a2, 12, t4);
    r.addiu(a1, a0, 15);
    r.or_(a2, v1, a1);
    r.lui(at, drip::tpage);
    r.or_(a2, a2, at);
    r.sw(a2, 20, t4);
    r.addiu(v0, v0, height);
    r.sll(v0, v0, 8);
    r.or_(a2, v0, a0);
    r.sh(a2, 28, t4);
    r.or_(a2, v0, a1);
    r.sh(a2, 36, t4);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
}

}  // namespace shared

// 8 instructions at AT: the next record of the start and animation passes (s2, REC and s0
// on), back to HEAD while the index is below the count byte COUNT read again.
#define DRIP_NEXT_RECORD(AT, HEAD, COUNT, REC)                   \
  BLOCK((AT), 8)                                                 \
    r.lui(v0, hi(COUNT));                                        \
    r.lbu(v0, lo(COUNT), v0);                                    \
    r.addiu(s2, s2, 1);                                          \
    r.addiu(REC, REC, shared::drip_rec::size);                   \
    r.slt(v0, s2, v0);                                           \
    r.nop();                                                     \
    BNE(v0, zero, (HEAD), r.addiu(s0, s0, shared::drip_rec::size))

// S + 0x000 .. S + 0x0E0: the frame, the count test and the start pass over RECORDS (s1 the
// record, s0 the record + 15, s3 the scratchpad base); it runs on into the animation pass.
#define DRIP_START_PASS(S, RECORDS, COUNT)                                        \
  BLOCK((S), 10)                                                                  \
    r.addiu(sp, sp, -40);                                                         \
    r.sw(s0, 16, sp);                                                             \
    r.sw(s1, 20, sp);                                                             \
    r.sw(s2, 24, sp);                                                             \
    r.sw(s3, 28, sp);                                                             \
    r.sw(ra, 32, sp);                                                             \
    r.lui(v0, hi(COUNT));                                                         \
    r.lbu(v0, lo(COUNT), v0);                                                     \
    BEQ(v0, zero, (S) + shared::drip::exit, r.move(s2, zero));  /* no records */  \
  BLOCK((S) + 0x28, 6)                                                            \
    r.lui(s1, hi(RECORDS));                                                       \
    r.addiu(s1, s1, lo(RECORDS));                                                 \
    r.addiu(s0, s1, shared::drip_rec::frame);                                     \
    r.lui(s3, hi(shared::drip::scratch));                                         \
    J((S) + 0x40, r.nop());                                                       \
  BLOCK((S) + 0x40, 6)                                                            \
    r.lbu(v0, shared::drip::active_of, s0);                                       \
    r.lhu(v1, shared::drip_rec::countdown, s1);                                   \
    r.nop();                                                                      \
    r.addiu(v1, v1, -1);                                                          \
    BNE(v0, zero, (S) + 0xC0, r.nop());                                           \
  BLOCK((S) + 0x58, 4)                                                            \
    r.sh(v1, shared::drip_rec::countdown, s1);                                    \
    r.andi(v1, v1, 0xFFFF);                                                       \
    BNE(v1, zero, (S) + 0xC0, r.nop());                                           \
  BLOCK((S) + 0x68, 7)                            /* a new start at the origin */ \
    r.li(v0, 1);                                                                  \
    r.sb(zero, 0, s0);                                                            \
    r.sb(v0, shared::drip::active_of, s0);                                        \
    r.lhu(v0, shared::drip_rec::interval, s1);                                    \
    r.nop();                                                                      \
    J((S) + 0x84, r.sh(v0, shared::drip_rec::countdown, s1));                     \
  BLOCK((S) + 0x84, 15)                                                           \
    r.lhu(v0, shared::drip_rec::origin, s1);                                      \
    r.lhu(v1, shared::drip_rec::origin + 2, s1);                                  \
    r.lhu(a0, shared::drip_rec::origin + 4, s1);                                  \
    r.nop();                                                                      \
    r.sh(v0, shared::drip_rec::pos, s1);                                          \
    r.sh(v1, shared::drip_rec::pos + 2, s1);                                      \
    r.sh(a0, shared::drip_rec::pos + 4, s1);                                      \
    r.sh(zero, shared::drip_rec::word_10, s1);                                    \
    r.sh(zero, shared::drip_rec::fall_speed, s1);                                 \
    r.sh(zero, shared::drip_rec::word_14, s1);                                    \
    r.sb(zero, shared::drip_rec::stage, s1);                                      \
    r.lui(v0, hi(shared::drip::start_tex));                                       \
    r.ori(v0, v0, shared::drip::start_tex & 0xFFFF);                              \
    r.sw(v0, shared::drip_rec::tex, s1);                                          \
    r.nop();                                                                      \
  DRIP_NEXT_RECORD((S) + 0xC0, (S) + 0x40, COUNT, s1)

// S + 0x254 .. S + 0x614: the matrix loads, the draw over RECORDS (REC the record, SCR the
// scratchpad base) and the exit.
#define DRIP_DRAW_PASS(S, RECORDS, COUNT, SCR, REC)                                     \
  BLOCK((S) + 0x254, 4)                                                                 \
    r.lui(s0, hi(gv_view_matrix));                                                      \
    r.addiu(s0, s0, lo(gv_view_matrix));                                                \
    JAL(res_load_rotation, r.move(a0, s0));                                             \
  BLOCK((S) + 0x264, 2)                                                                 \
    JAL(res_load_translation, r.move(a0, s0));                                          \
  BLOCK((S) + 0x26C, 18)                                                                \
    r.lui(a3, hi(gv_main));                                                             \
    r.lw(t4, lo(shared::drip::packet_ptr), a3);             /* the cursor */            \
    r.lw(v0, lo(shared::drip::buf_index), a3);                                          \
    r.li(v1, shared::drip::frame_stride);                                               \
    r.mult(v0, v1);                                                                     \
    r.mflo(v0);                                                                         \
    r.lui(v1, hi(shared::drip::ot_base));                                               \
    r.addiu(v1, v1, lo(shared::drip::ot_base));                                         \
    r.addu(t5, v0, v1);                                     /* the frame's table */     \
    r.lui(SCR, hi(shared::drip::scratch));                                              \
    r.move(s2, zero);                                                                   \
    r.lui(v0, hi(COUNT));                                                               \
    r.lbu(v0, lo(COUNT), v0);                                                           \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    BEQ(v0, zero, (S) + 0x5EC, r.nop());                                                \
  BLOCK((S) + 0x2B4, 8)                                                                 \
    r.lui(v1, hi(RECORDS));                                                             \
    r.addiu(v1, v1, lo(RECORDS));                                                       \
    r.sll(v0, s2, 5);                                                                   \
    r.addu(REC, v1, v0);                                                                \
    r.lbu(v0, shared::drip_rec::active, REC);                                           \
    r.nop();                                                                            \
    BEQ(v0, zero, (S) + 0x5D0, r.nop());                                                \
  BLOCK((S) + 0x2D4, 4)                                                                 \
    r.lwc2(gte_vxy0, shared::drip_rec::pos, REC);                                       \
    r.lwc2(gte_vz0, shared::drip_rec::pos + 4, REC);                                    \
    J((S) + 0x2E4, r.cop2(shared::drip::gte_cmd_rtps));                                 \
  BLOCK((S) + 0x2E4, 17)                                                                \
    r.swc2(gte_sxy2, 4, SCR);                                                           \
    r.mfc2(v0, gte_sz3);                                                                \
    r.nop();                                                                            \
    r.sra(v0, v0, 2);                                                                   \
    r.sw(v0, 0, SCR);                                       /* depth */                 \
    r.lw(a0, 0, SCR);                                                                   \
    r.lui(t8, 0xFF00);                                      /* the tag's length byte */ \
    r.lui(t9, 0x00FF);                                                                  \
    r.ori(t9, t9, 0xFFFF);                                  /* a link */                \
    r.addiu(v1, a0, -1);                                                                \
    r.sltiu(v1, v1, shared::drip::depth_span);                                          \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    BEQ(v1, zero, (S) + 0x5D0, r.nop());                    /* too near or too far */   \
  BLOCK((S) + 0x328, 8)                                                                 \
    r.lhu(a1, 4, SCR);                                      /* sx (u16) */              \
    r.lh(a2, 6, SCR);                                       /* sy (s16) */              \
    r.nop();                                                                            \
    r.addiu(v0, a1, shared::drip::edge);                                                \
    r.andi(v0, v0, 0xFFFF);                                                             \
    r.sltiu(v0, v0, shared::drip::screen_w + shared::drip::edge + 1);  /* -32..416 */   \
    BEQ(v0, zero, (S) + 0x5D0, r.nop());                                                \
  BLOCK((S) + 0x348, 3)                                                                 \
    r.slti(v0, a2, -shared::drip::edge);                                                \
    BNE(v0, zero, (S) + 0x5D0, r.slti(v0, a2, shared::drip::screen_h + 1));             \
  BLOCK((S) + 0x354, 2)                                                                 \
    BEQ(v0, zero, (S) + 0x5D0, r.nop());                                                \
  BLOCK((S) + 0x35C, 3)                                                                 \
    r.li(t6, shared::drip::width_of_1);                                                 \
    DIV_CHECKED((S) + 0x360, t6, a0);                                                   \
  BLOCK((S) + 0x384, 6)                                                                 \
    r.mflo(t0);                                                                         \
    r.li(t7, shared::drip::height_of_1);                                                \
    r.sll(t0, t0, 16);                                                                  \
    r.sra(t0, t0, 16);                                      /* W */                     \
    DIV_CHECKED((S) + 0x394, t7, a0);                                                   \
  BLOCK((S) + 0x3B8, 16)                                                                \
    r.mflo(t1);                                                                         \
    r.lbu(v0, shared::drip_rec::stage, REC);                                            \
    r.sll(t1, t1, 16);                                                                  \
    r.sra(t1, t1, 16);                                      /* H */                     \
    r.srl(v1, t0, 31);                                                                  \
    r.addu(v1, t0, v1);                                                                 \
    r.sra(v1, v1, 1);                                                                   \
    r.subu(t2, a1, v1);                                     /* left */                  \
    r.srl(v1, t1, 31);                                                                  \
    r.addu(v1, t1, v1);                                                                 \
    r.sra(v1, v1, 1);                                                                   \
    r.subu(t3, a2, v1);                                     /* top */                   \
    r.addu(a3, t2, t0);                                     /* right */                 \
    r.nop();                                                                            \
    BEQ(v0, zero, (S) + 0x40C, r.addu(t1, t3, t1));         /* bottom; stage 0 */       \
  BLOCK((S) + 0x3F8, 3)                                                                 \
    r.li(v1, 1);                                                                        \
    BNE(v0, v1, (S) + 0x5D0, r.nop());                      /* neither: not drawn */    \
  BLOCK((S) + 0x404, 2)                                                                 \
    J((S) + 0x4C4, r.nop());                                                            \
  BLOCK((S) + 0x40C, 46)                                                                \
    shared::drip_packet(r, REC, shared::drip::colour_falling, shared::drip::height_falling); \
    J((S) + 0x574, r.nop());                                                            \
  BLOCK((S) + 0x4C4, 44)                                                                \
    shared::drip_packet(r, REC, shared::drip::colour_splash, shared::drip::height_splash); \
  BLOCK((S) + 0x574, 22)                                                                \
    shared::ot_link_packet(r, 0, SCR, t5, t4, t9, t8);                                  \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
    r.nop();                                                                            \
  BLOCK((S) + 0x5CC, 1)                                                                 \
    r.addiu(t4, t4, 40);                                                                \
  BLOCK((S) + 0x5D0, 7)                                                                 \
    r.addiu(s2, s2, 1);                                                                 \
    r.lui(v0, hi(COUNT));                                                               \
    r.lbu(v0, lo(COUNT), v0);                                                           \
    r.nop();                                                                            \
    r.slt(v0, s2, v0);                                                                  \
    BNE(v0, zero, (S) + 0x2B4, r.nop());                                                \
  BLOCK((S) + 0x5EC, 2)                                                                 \
    r.lui(at, hi(shared::drip::packet_ptr));                                            \
    r.sw(t4, lo(shared::drip::packet_ptr), at);                                         \
  BLOCK((S) + 0x5F4, 8)                                                                 \
    r.move(v0, zero);                                                                   \
    r.lw(ra, 32, sp);                                                                   \
    r.lw(s3, 28, sp);                                                                   \
    r.lw(s2, 24, sp);                                                                   \
    r.lw(s1, 20, sp);                                                                   \
    r.lw(s0, 16, sp);                                                                   \
    JR(ra, r.addiu(sp, sp, 40));
