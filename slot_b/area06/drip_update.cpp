// area06's drip point update and draw (0x80140124, no arguments, v0 = 0), called once per
// frame through a routine pointer of the resident program after the set-up (0x8013FFC8) built
// gv_drip_count records at 0x801422E8 (shared/drip_setup.h). No records: nothing at all.
// Otherwise three passes over the records, the count read again after every record:
//   1  a waiting record counts its countdown down (16 bits); at 0 a drop starts at the
//      origin: frame 0, active, countdown := interval, speed and the halfwords +16, +20 0,
//      stage 0, texture word 0x170F60C0 (u 0xC0, v 0x60).
//   2  an active drop in stage 0 steps u by 16 at frames 10 and 34 and hangs below frame
//      34; then speed + 15 (at most 96) is added to y, and a y below the floor (greater than
//      floor_y) puts it on the floor: frame 0, texture word 0x070F20B0, stage + 1 and sound
//      0xB3 at the record. Stage 1 steps v by 8 and ends the drop (active 0) from frame 3 on.
//      Every active drop's frame then counts on by one; a drop still falling stops at 255,
//      so that a long fall never takes its frame back below 34 (where it would hang in the
//      air and step its u past 0xE0).
//   3  res_load_rotation and res_load_translation (gv_view_matrix); each active drop is
//      projected (RTPS on the words at +0 and +4; SXY2 to 0x1F800004, SZ3 >> 2 to 0x1F800000)
//      and drawn when its depth is 1..2047, x -32..416 (u16) and y -32..272 (s16): a GP0 0x2E
//      packet of 40 bytes at main_rec.packet_ptr, W = 3280 / depth and H = 3116 / depth
//      around the point, linked at the head of ordering-table entry depth of the frame built.
//      Stage 1 draws colour 0x2E6E4B3C with texture height 7, stage 0 0x2E5A3728 with 23,
//      another stage nothing. The cursor is stored back at the end. No room check.
//
// Frame 40 bytes: s0 at sp+16 (the record + 15 in passes 1 and 2, the matrix for the loads),
// s1 (the record) at +20, s2 (the index) at +24, s3 (0x1F800000) at +28, ra at +32. In the
// draw t4 is the cursor and t5 the ordering table.
#include "psx_routine.h"
#include "shared/drip_setup.h"
#include "shared/ot_link.h"
#include "guest/gte.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using shared::drip_rec;

namespace {
constexpr uint32_t records = 0x801422E8;
constexpr uint32_t count = 0x801426E8;
constexpr int16_t active_of = static_cast<int16_t>(int(drip_rec::active) - int(drip_rec::frame));   // from the record + 15
constexpr uint32_t start_tex = 0x170F60C0, splash_tex = 0x070F20B0;
constexpr int16_t u_step_1 = 10, u_step_2 = 34, hang_frames = 34;
constexpr int16_t u_step = 16, v_step = 8, splash_frames = 3;
constexpr int16_t speed_step = 15, speed_max = 96;
constexpr int16_t splash_sound = 0xB3;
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
constexpr uint32_t pass_2 = 0x80140204, pass_3 = 0x80140378;
constexpr uint32_t next_2 = 0x80140358, frame_on = 0x80140348;
constexpr uint32_t next_3 = 0x801406F4, link_packet = 0x80140698;

// The frame just counted on (v0) of a drop still falling stays at 255.
PSX_INLINE void falling_frame_stops_at_255(Cpu& r) {
    if (r.get(v0) == 0x100 && r.ctx->read8(r.get(s1) + drip_rec::stage) == 0) r.set(v0, 0xFF);
}

// 7 instructions: the vertex words at OFF and OFF + 8 of the packet at t4, left (t2) and
// right (a3) at the y in Y (high halves).
PSX_INLINE void vertex_row(Cpu& r, Reg y, int16_t off) {
    r.sll(v0, y, 16);
    r.andi(a0, t2, 0xFFFF);
    r.or_(a0, a0, v0);
    r.sw(a0, off, t4);
    r.andi(a2, a3, 0xFFFF);
    r.or_(a2, a2, v0);
    r.sw(a2, off + 8, t4);
}

// 44 instructions: the packet at t4 for the sprite left t2, top t3, right a3, bottom t1 with
// the record's u and v (s1) and the texture height HEIGHT; its tag keeps the link for later.
PSX_INLINE void drop_packet(Cpu& r, uint32_t colour, int16_t height) {
    r.lui(at, tag_words >> 16);
    r.sw(at, 0, t4);
    r.lui(at, hi(colour));
    r.ori(at, at, colour & 0xFFFF);
    r.sw(at, 4, t4);
    vertex_row(r, t3, 8);                             // top row
    vertex_row(r, t1, 24);                            // bottom row
    r.lbu(a0, drip_rec::tex, s1);                     // u
    r.lbu(v0, drip_rec::tex + 1, s1);                 // v
    r.nop();
    r.sll(v1, v0, 8);
    r.or_(a2, v1, a0);
    r.lui(at, clut);
    r.or_(a2, a2, at);
    r.sw(a2, 12, t4);
    r.addiu(a1, a0, 15);
    r.or_(a2, v1, a1);
    r.lui(at, tpage);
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
}  // namespace

// 8 instructions at AT: the next record of passes 1 and 2 (s2, s1 and s0 on), back to HEAD
// while the index is below the count read again.
#define NEXT_RECORD(AT, HEAD)                                    \
  BLOCK((AT), 8)                                                 \
    r.lui(v0, hi(count));                                        \
    r.lbu(v0, lo(count), v0);                                    \
    r.addiu(s2, s2, 1);                                          \
    r.addiu(s1, s1, drip_rec::size);                             \
    r.slt(v0, s2, v0);                                           \
    r.nop();                                                     \
    BNE(v0, zero, (HEAD), r.addiu(s0, s0, drip_rec::size))

PSX_BODY_FROM(80140124, 0x80140324)
PSX_ROUTINE(80140124, 80140324, 80140388, 80140390)
  BLOCK(0x80140124, 10)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    BEQ(v0, zero, 0x80140718, r.move(s2, zero));      // no points: nothing drawn
  // ---- pass 1: waiting points count down and start their drops ----
  BLOCK(0x8014014C, 6)
    r.lui(s1, hi(records));
    r.addiu(s1, s1, lo(records));
    r.addiu(s0, s1, drip_rec::frame);
    r.lui(s3, hi(scratch));
    J(0x80140164, r.nop());
  BLOCK(0x80140164, 6)
    r.lbu(v0, active_of, s0);
    r.lhu(v1, drip_rec::countdown, s1);
    r.nop();
    r.addiu(v1, v1, -1);
    BNE(v0, zero, 0x801401E4, r.nop());
  BLOCK(0x8014017C, 4)
    r.sh(v1, drip_rec::countdown, s1);
    r.andi(v1, v1, 0xFFFF);
    BNE(v1, zero, 0x801401E4, r.nop());
  BLOCK(0x8014018C, 7)                                // a new drop at the origin
    r.li(v0, 1);
    r.sb(zero, 0, s0);
    r.sb(v0, active_of, s0);
    r.lhu(v0, drip_rec::interval, s1);
    r.nop();
    J(0x801401A8, r.sh(v0, drip_rec::countdown, s1));
  BLOCK(0x801401A8, 15)
    r.lhu(v0, drip_rec::origin, s1);
    r.lhu(v1, drip_rec::origin + 2, s1);
    r.lhu(a0, drip_rec::origin + 4, s1);
    r.nop();
    r.sh(v0, drip_rec::pos, s1);
    r.sh(v1, drip_rec::pos + 2, s1);
    r.sh(a0, drip_rec::pos + 4, s1);
    r.sh(zero, drip_rec::word_10, s1);
    r.sh(zero, drip_rec::fall_speed, s1);
    r.sh(zero, drip_rec::word_14, s1);
    r.sb(zero, drip_rec::stage, s1);
    r.lui(v0, hi(start_tex));
    r.ori(v0, v0, start_tex & 0xFFFF);
    r.sw(v0, drip_rec::tex, s1);
    r.nop();
  NEXT_RECORD(0x801401E4, 0x80140164);
  // ---- pass 2: the drops form, fall and splash ----
  BLOCK(0x80140204, 7)
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    r.move(s2, zero);
    r.lui(s1, hi(records));
    r.addiu(s1, s1, lo(records));
    BEQ(v0, zero, pass_3, r.nop());
  BLOCK(0x80140220, 1)
    r.addiu(s0, s1, drip_rec::frame);
  BLOCK(0x80140224, 4)
    r.lbu(v0, active_of, s0);
    r.nop();
    BEQ(v0, zero, next_2, r.nop());
  BLOCK(0x80140234, 4)
    r.lbu(v1, drip_rec::stage, s1);
    r.li(v0, 1);
    BEQ(v1, zero, 0x80140254, r.nop());
  BLOCK(0x80140244, 2)
    BNE(v1, v0, frame_on, r.nop());                   // neither forming nor splashing
  BLOCK(0x8014024C, 2)
    J(0x8014032C, r.nop());
  // ---- stage 0: forming at the origin, then falling ----
  BLOCK(0x80140254, 4)
    r.lbu(v1, 0, s0);
    r.li(v0, u_step_1);
    BNE(v1, v0, 0x8014027C, r.li(v0, u_step_2));
  BLOCK(0x80140264, 6)
    r.lbu(v0, drip_rec::tex, s1);
    r.nop();
    r.addiu(v0, v0, u_step);
    r.sb(v0, drip_rec::tex, s1);
    r.lbu(v1, 0, s0);
    r.li(v0, u_step_2);
  BLOCK(0x8014027C, 2)
    BNE(v1, v0, 0x80140294, r.nop());
  BLOCK(0x80140284, 4)
    r.lbu(v0, drip_rec::tex, s1);
    r.nop();
    r.addiu(v0, v0, u_step);
    r.sb(v0, drip_rec::tex, s1);
  BLOCK(0x80140294, 5)
    r.lbu(v0, 0, s0);
    r.nop();
    r.sltiu(v0, v0, hang_frames);
    BNE(v0, zero, frame_on, r.li(t1, speed_max));     // still hanging
  BLOCK(0x801402A8, 9)
    r.lhu(v0, drip_rec::fall_speed, s1);
    r.nop();
    r.addiu(v0, v0, speed_step);
    r.sh(v0, drip_rec::fall_speed, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, speed_max + 1);
    BNE(v0, zero, 0x801402D0, r.nop());
  BLOCK(0x801402CC, 1)
    r.sh(t1, drip_rec::fall_speed, s1);
  BLOCK(0x801402D0, 11)
    r.lhu(v0, drip_rec::pos + 2, s1);
    r.lhu(v1, drip_rec::fall_speed, s1);
    r.lbu(t2, drip_rec::stage, s1);
    r.addu(v0, v0, v1);
    r.sh(v0, drip_rec::pos + 2, s1);
    r.lh(a0, drip_rec::floor_y, s1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
    BEQ(v0, zero, frame_on, r.nop());                 // not below the floor yet
  BLOCK(0x801402FC, 10)                               // on the floor: the splash
    r.sh(a0, drip_rec::pos + 2, s1);
    r.sb(zero, 0, s0);
    r.lui(v0, hi(splash_tex));
    r.ori(v0, v0, splash_tex & 0xFFFF);
    r.sw(v0, drip_rec::tex, s1);
    r.addiu(t2, t2, 1);
    r.sb(t2, drip_rec::stage, s1);
    r.li(a0, splash_sound);
    JAL(res_play_sound_at, r.move(a1, s1));
  BLOCK(0x80140324, 2)
    J(frame_on, r.nop());
  // ---- stage 1: the splash ----
  BLOCK(0x8014032C, 6)
    r.lbu(v0, drip_rec::tex + 1, s1);
    r.lbu(v1, 0, s0);
    r.addiu(v0, v0, v_step);
    r.sltiu(v1, v1, splash_frames);
    BNE(v1, zero, frame_on, r.sb(v0, drip_rec::tex + 1, s1));
  BLOCK(0x80140344, 1)
    r.sb(zero, drip_rec::active, s1);                 // the drop is over
  BLOCK(0x80140348, 4)
    r.lbu(v0, 0, s0);
    r.nop();
    r.addiu(v0, v0, 1);
    falling_frame_stops_at_255(r);
    r.sb(v0, 0, s0);
  NEXT_RECORD(0x80140358, 0x80140224);
  // ---- pass 3: the draw ----
  BLOCK(0x80140378, 4)
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    JAL(res_load_rotation, r.move(a0, s0));
  BLOCK(0x80140388, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x80140390, 18)
    r.lui(a3, hi(gv_main));
    r.lw(t4, lo(packet_ptr), a3);                     // the cursor
    r.lw(v0, lo(buf_index), a3);
    r.li(v1, frame_stride);
    r.mult(v0, v1);
    r.mflo(v0);
    r.lui(v1, hi(ot_base));
    r.addiu(v1, v1, lo(ot_base));
    r.addu(t5, v0, v1);                               // the frame's ordering table
    r.lui(s3, hi(scratch));
    r.move(s2, zero);
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    r.nop();
    r.nop();
    r.nop();
    BEQ(v0, zero, 0x80140710, r.nop());
  BLOCK(0x801403D8, 8)
    r.lui(v1, hi(records));
    r.addiu(v1, v1, lo(records));
    r.sll(v0, s2, 5);
    r.addu(s1, v1, v0);
    r.lbu(v0, drip_rec::active, s1);
    r.nop();
    BEQ(v0, zero, next_3, r.nop());
  BLOCK(0x801403F8, 4)
    r.lwc2(gte_vxy0, drip_rec::pos, s1);
    r.lwc2(gte_vz0, drip_rec::pos + 4, s1);
    J(0x80140408, r.cop2(gte_cmd_rtps));
  BLOCK(0x80140408, 17)
    r.swc2(gte_sxy2, 4, s3);
    r.mfc2(v0, gte_sz3);
    r.nop();
    r.sra(v0, v0, 2);
    r.sw(v0, 0, s3);                                  // depth
    r.lw(a0, 0, s3);
    r.lui(t8, 0xFF00);                                // the tag's length byte
    r.lui(t9, 0x00FF);
    r.ori(t9, t9, 0xFFFF);                            // a link
    r.addiu(v1, a0, -1);
    r.sltiu(v1, v1, depth_span);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    BEQ(v1, zero, next_3, r.nop());                   // too near or too far
  BLOCK(0x8014044C, 8)
    r.lhu(a1, 4, s3);                                 // sx (u16)
    r.lh(a2, 6, s3);                                  // sy (s16)
    r.nop();
    r.addiu(v0, a1, edge);
    r.andi(v0, v0, 0xFFFF);
    r.sltiu(v0, v0, screen_w + edge + 1);               // x -32..416
    BEQ(v0, zero, next_3, r.nop());
  BLOCK(0x8014046C, 3)
    r.slti(v0, a2, -edge);
    BNE(v0, zero, next_3, r.slti(v0, a2, screen_h + 1));
  BLOCK(0x80140478, 2)
    BEQ(v0, zero, next_3, r.nop());
  BLOCK(0x80140480, 3)
    r.li(t6, width_of_1);
    DIV_CHECKED(0x80140484, t6, a0);
  BLOCK(0x801404A8, 6)
    r.mflo(t0);
    r.li(t7, height_of_1);
    r.sll(t0, t0, 16);
    r.sra(t0, t0, 16);                                // W
    DIV_CHECKED(0x801404B8, t7, a0);
  BLOCK(0x801404DC, 16)
    r.mflo(t1);
    r.lbu(v0, drip_rec::stage, s1);
    r.sll(t1, t1, 16);
    r.sra(t1, t1, 16);                                // H
    r.srl(v1, t0, 31);
    r.addu(v1, t0, v1);
    r.sra(v1, v1, 1);
    r.subu(t2, a1, v1);                               // left
    r.srl(v1, t1, 31);
    r.addu(v1, t1, v1);
    r.sra(v1, v1, 1);
    r.subu(t3, a2, v1);                               // top
    r.addu(a3, t2, t0);                               // right
    r.nop();
    BEQ(v0, zero, 0x80140530, r.addu(t1, t3, t1));    // bottom; stage 0
  BLOCK(0x8014051C, 3)
    r.li(v1, 1);
    BNE(v0, v1, next_3, r.nop());                     // neither stage: not drawn
  BLOCK(0x80140528, 2)
    J(0x801405E8, r.nop());
  BLOCK(0x80140530, 46)
    drop_packet(r, colour_falling, height_falling);
    J(link_packet, r.nop());
  BLOCK(0x801405E8, 44)
    drop_packet(r, colour_splash, height_splash);
  BLOCK(0x80140698, 22)
    shared::ot_link_packet(r, 0, s3, t5, t4, t9, t8);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x801406F0, 1)
    r.addiu(t4, t4, 40);
  BLOCK(0x801406F4, 7)
    r.addiu(s2, s2, 1);
    r.lui(v0, hi(count));
    r.lbu(v0, lo(count), v0);
    r.nop();
    r.slt(v0, s2, v0);
    BNE(v0, zero, 0x801403D8, r.nop());
  BLOCK(0x80140710, 2)
    r.lui(at, hi(packet_ptr));
    r.sw(t4, lo(packet_ptr), at);
  BLOCK(0x80140718, 8)
    r.move(v0, zero);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
