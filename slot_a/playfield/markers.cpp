// The power-up markers gv_markers (five marker_rec): the list cleared (guest 0x8013B890), a
// marker added (0x8013B8B8), all markers moved and drawn (0x8013B92C), and one ship's
// pick-up test (0x8013BAC0).
//
// Clear, a leaf: kind := 0 for entries 4, 3, 2, 1, 0.
//
// Add, a leaf: a0 = kind, a1 = s32 x, y (their low halfwords are read, at +0 and +4),
// a2 = s16 dx, dy. The first free entry (kind 0) becomes {x, y, 0xA40, kind, -dx, -dy};
// with all five live nothing is written.
//
// Move and draw, once a frame from both gameplay loops: the view matrix into the GTE
// (res_load_rotation, res_load_translation of gv_view_matrix); then each live marker moves
// to nx = x + (vx >> 9), ny = y + (vy >> 9); outside -0x600..0x600 x -0x4C0..0x4C0 it is
// freed where it stood, undrawn; else the scratchpad vertex (nx - 0x80, ny - 0x80, 0xA40)
// at 0x1F800020 is projected (RTPS), the position stored and a 24-byte sprite built at the
// packet cursor: draw mode 0xE1000238, the raw-textured rectangle 0x65 at SXY2, texture
// (32 k, 64) with palette 0x3A5F, 32 x 32, k = (frame_count >> 2) & 31 but 0 above 6;
// linked at the head of the entry main_rec.ot_ptr. The cursor is stored back at the end.
// Frame 40: s0 +16 ... s4 +32, ra +36; s0 = gv_view_matrix, s1 = 0x800F0000 (gv_main's
// words below it), s2 = the packet cursor, s3 = 0x1F800000, s4 = the ordering-table entry.
//
// Pick-up test: a0 = slot i, its ship M at (sx, sy) read once. For each live marker with
// dx = x - sx, dy = y - sy: the GTE squares them (SQR on their low 16 bits); a sum of
// 0x8FFF or less takes it. A kind-1 marker raises M's weapon below 2 by one, or at 2
// shows gv_bonus_text at ((M.x >> 3) + 192, (M.y >> 3) + 120) in the slot's colour
// (func_8013825C) and adds 500 to the slot's score; every marker taken is freed with
// res_play_sound(13). Frame 48: s0 +16 ... s6 +40, ra +44; s0 = the marker, s1 = M,
// s2 = gv_pad_words + 56 i (the slot - 0x10), s3 = i, s4 = gv_markers, s5 = sy, s6 = sx.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t last_marker = gv_markers + marker_rec::size * (marker_count - 1);
constexpr uint32_t markers_end = gv_markers + marker_rec::size * marker_count;
constexpr int16_t vertex = 0x20;                      // scratchpad x, y, z of the projection
constexpr uint16_t main_page = 0x800F;                // s1: gv_main's words at negative offsets
constexpr uint32_t page_base = static_cast<uint32_t>(main_page) << 16;
constexpr int16_t page_off(uint32_t a) { return static_cast<int16_t>(a - page_base); }
constexpr int16_t frame_count_at = page_off(gv_main + main_rec::frame_count);
constexpr int16_t packet_ptr_at = page_off(gv_main + main_rec::packet_ptr);
constexpr int16_t ot_ptr_at = page_off(gv_main + main_rec::ot_ptr);
constexpr int16_t area_x = 0x600, area_y = 0x4C0;
constexpr int16_t vertex_shift = 0x80;
constexpr uint32_t sprite_words = 5;
constexpr uint32_t sprite_mode = 0xE1000238;
constexpr uint32_t gp0_raw_rect = 0x65;
constexpr uint32_t sprite_v = 0x4000, sprite_clut = 0x3A5F;
constexpr uint32_t sprite_size = 0x00200020;
constexpr int16_t sprite_packet = 24;
constexpr uint32_t last_cell = 6;
constexpr uint32_t gte_cmd_rtps = 0x180001;           // RTPS, sf = 1
constexpr uint32_t take_below = 0x9000;               // taken when dx^2 + dy^2 <= 0x8FFF
constexpr int16_t slot_score_at = slot_rec::score + 0x10;   // from s2 = the slot - 0x10
constexpr uint32_t top_weapon = 2;
constexpr int16_t bonus_points = 500;
constexpr uint32_t sound_pick_up = 13;
constexpr int16_t message_x = 192, message_y = 120;
}  // namespace

// ---- clear ----
PSX_ROUTINE(8013B890)
  BLOCK(0x8013B890, 4)
    r.lui(v0, hi(last_marker));
    r.addiu(v0, v0, lo(last_marker));
    r.lui(v1, hi(gv_markers));
    r.addiu(v1, v1, lo(gv_markers));
  BLOCK(0x8013B8A0, 4)
    r.sh(zero, marker_rec::kind, v0);
    r.sltu(a0, v1, v0);
    BNE(a0, zero, 0x8013B8A0, r.addiu(v0, v0, -static_cast<int16_t>(marker_rec::size)));
  BLOCK(0x8013B8B0, 2)
    JR(ra, r.nop());
PSX_END

// ---- add ----
PSX_ROUTINE(8013B8B8)
  BLOCK(0x8013B8B8, 4)
    r.lui(v1, hi(gv_markers));
    r.addiu(v1, v1, lo(gv_markers));
    r.lui(t0, hi(markers_end));
    r.addiu(t0, t0, lo(markers_end));
  BLOCK(0x8013B8C8, 4)
    r.lh(v0, marker_rec::kind, v1);
    r.nop();
    BEQ(v0, zero, 0x8013B8F0, r.nop());
  BLOCK(0x8013B8D8, 4)
    r.addiu(v1, v1, marker_rec::size);
    r.sltu(v0, v1, t0);
    BNE(v0, zero, 0x8013B8C8, r.nop());
  BLOCK(0x8013B8E8, 2)                                // all five live: lost
    JR(ra, r.nop());
  BLOCK(0x8013B8F0, 15)
    r.lhu(v0, 0, a1);
    r.sh(a0, marker_rec::kind, v1);
    r.sh(v0, marker_rec::x, v1);
    r.lhu(v0, 4, a1);
    r.li(t1, play_plane_z);
    r.sh(t1, marker_rec::z, v1);
    r.sh(v0, marker_rec::y, v1);
    r.lhu(v0, 0, a2);
    r.lhu(a3, 2, a2);
    r.nop();
    r.subu(v0, zero, v0);
    r.sh(v0, marker_rec::vx, v1);
    r.subu(a3, zero, a3);
    JR(ra, r.sh(a3, marker_rec::vy, v1));
PSX_END

// ---- move and draw ----
// The body, "from 0x8013B96C to the return (resume pcs: its block starts 0x8013B96C, 0x8013B974, ...
// 0x8013BA8C, 0x8013BA9C)".
PSX_BODY_ACCEPTS(8013B92C, 8013B96C, 8013B974, 8013B9A4, 8013B9B4, 8013B9EC, 8013B9F4, 8013B9FC,
                 8013BA04, 8013BA58, 8013BA60, 8013BA8C, 8013BA9C)
PSX_ROUTINE(8013B92C, 8013B96C, 8013B974)
  BLOCK(0x8013B92C, 16)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(gv_view_matrix));
    r.addiu(s0, s0, lo(gv_view_matrix));
    r.sw(s1, 20, sp);
    r.lui(s1, main_page);
    r.sw(s2, 24, sp);
    r.lw(s2, packet_ptr_at, s1);
    r.sw(s3, 28, sp);
    r.lui(s3, hi(scratch));
    r.sw(s4, 32, sp);
    r.lw(s4, ot_ptr_at, s1);
    r.sw(ra, 36, sp);
    r.move(a0, s0);
    JAL(res_load_rotation, r.nop());
  BLOCK(0x8013B96C, 2)
    JAL(res_load_translation, r.move(a0, s0));
  BLOCK(0x8013B974, 12)
    r.lw(v0, frame_count_at, s1);
    r.lui(t1, hi(gv_markers));
    r.addiu(t1, t1, lo(gv_markers));
    r.lui(t2, hi(markers_end));
    r.addiu(t2, t2, lo(markers_end));
    r.srl(v0, v0, 2);
    r.andi(t4, v0, 31);                               // the animation cell, before its limit
    r.lui(t6, sprite_mode >> 16);
    r.ori(t6, t6, sprite_mode & 0xFFFF);
    r.li(t7, sprite_clut);
    r.lui(t8, sprite_size >> 16);
    r.ori(t8, t8, sprite_size & 0xFFFF);
  // ---- per marker ----
  BLOCK(0x8013B9A4, 4)
    r.lh(v0, marker_rec::kind, t1);
    r.nop();
    BEQ(v0, zero, 0x8013BA8C, r.nop());
  BLOCK(0x8013B9B4, 14)
    r.lh(v0, marker_rec::vx, t1);
    r.lh(a0, marker_rec::x, t1);
    r.sra(v0, v0, 9);
    r.addu(a0, a0, v0);                               // nx
    r.lh(v0, marker_rec::vy, t1);
    r.lh(a1, marker_rec::y, t1);
    r.sra(v0, v0, 9);
    r.addu(a1, a1, v0);                               // ny
    r.addiu(v0, a0, area_x);
    r.sltiu(v0, v0, 2 * area_x + 1);
    r.addiu(v1, a1, area_y);
    r.sltiu(v1, v1, 2 * area_y + 1);
    BEQ(v0, zero, 0x8013BA58, r.nop());
  BLOCK(0x8013B9EC, 2)
    BEQ(v1, zero, 0x8013BA58, r.sltiu(v0, t4, last_cell + 1));
  BLOCK(0x8013B9F4, 2)
    BNE(v0, zero, 0x8013BA04, r.sll(t5, t4, 5));      // u = 32 k
  BLOCK(0x8013B9FC, 2)                                // cells above 6 show cell 0
    r.move(t5, zero);
    r.nop();
  BLOCK(0x8013BA04, 21)
    r.addiu(v0, a0, -vertex_shift);
    r.sh(v0, vertex + 0, s3);
    r.addiu(v0, a1, -vertex_shift);
    r.sh(v0, vertex + 2, s3);
    r.li(v0, play_plane_z);
    r.sh(v0, vertex + 4, s3);
    r.lwc2(gte_vxy0, vertex + 0, s3);
    r.lwc2(gte_vz0, vertex + 4, s3);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_rtps);
    r.nop();
    r.sh(a0, marker_rec::x, t1);
    r.sh(a1, marker_rec::y, t1);
    r.li(v0, sprite_words);
    r.sb(v0, 3, s2);
    r.sw(t6, 4, s2);
    r.li(v0, gp0_raw_rect);
    r.sb(v0, 11, s2);
    J(0x8013BA60, r.ori(t5, t5, sprite_v));
  BLOCK(0x8013BA58, 2)                                // out of the area: freed, undrawn
    J(0x8013BA8C, r.sh(zero, marker_rec::kind, t1));
  BLOCK(0x8013BA60, 11)
    r.sh(t5, 16, s2);
    r.sh(t7, 18, s2);
    r.sw(t8, 20, s2);
    r.nop();
    r.swc2(gte_sxy2, 12, s2);
    r.lwl(v0, 2, s4);                                 // the sprite's link := the entry's, the entry's := it
    r.sll(v1, s2, 8);
    r.swl(v1, 2, s4);
    r.swl(v0, 2, s2);
    r.addiu(s2, s2, sprite_packet);
    r.nop();
  BLOCK(0x8013BA8C, 4)
    r.addiu(t1, t1, marker_rec::size);
    r.sltu(v0, t1, t2);
    BNE(v0, zero, 0x8013B9A4, r.nop());
  BLOCK(0x8013BA9C, 9)
    r.sw(s2, packet_ptr_at, s1);
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- one ship's pick-ups ----
// The body, "the loop from 0x8013BB2C to the return (resume pcs: its block starts 0x8013BB2C,
// 0x8013BB3C, ... 0x8013BBEC, 0x8013BC00)".
PSX_BODY_ACCEPTS(8013BAC0, 8013BBD0, 8013BBEC, 8013BB2C, 8013BB3C, 8013BB84, 8013BB8C, 8013BBA0,
                 8013BBA8, 8013BBE0, 8013BC00)
PSX_ROUTINE(8013BAC0, 8013BBD0, 8013BBEC)
  BLOCK(0x8013BAC0, 27)
    r.addiu(sp, sp, -48);
    r.sw(s3, 28, sp);
    r.move(s3, a0);
    r.sll(v0, a0, 3);
    r.subu(v0, v0, a0);
    r.sll(v1, v0, 3);                                 // 56 i
    r.sw(s2, 24, sp);
    r.lui(s2, hi(gv_pad_words));
    r.addiu(s2, s2, lo(gv_pad_words));
    r.addu(s2, v1, s2);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);                                 // 116 i
    r.sw(s1, 20, sp);
    r.lui(s1, hi(gv_player_models));
    r.addiu(s1, s1, lo(gv_player_models));
    r.addu(s1, v0, s1);
    r.sw(s4, 32, sp);
    r.lui(s4, hi(gv_markers));
    r.addiu(s4, s4, lo(gv_markers));
    r.sw(s0, 16, sp);
    r.move(s0, s4);
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.lw(s6, obj_rec::pos + 0, s1);
    r.sw(s5, 36, sp);
    r.lw(s5, obj_rec::pos + 4, s1);
  BLOCK(0x8013BB2C, 4)
    r.lh(a1, marker_rec::kind, s0);
    r.nop();
    BEQ(a1, zero, 0x8013BBEC, r.nop());
  BLOCK(0x8013BB3C, 18)
    r.lh(v0, marker_rec::x, s0);
    r.lh(v1, marker_rec::y, s0);
    r.subu(v0, v0, s6);
    r.subu(v1, v1, s5);
    r.mtc2(v0, gte_ir1);
    r.mtc2(v1, gte_ir2);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_sqr);
    r.nop();
    r.nop();
    r.mfc2(v0, gte_mac1);
    r.mfc2(v1, gte_mac2);
    r.li(a0, take_below);
    r.addu(v0, v0, v1);
    r.slt(v0, v0, a0);
    BEQ(v0, zero, 0x8013BBEC, r.li(v0, 1));           // out of reach
  BLOCK(0x8013BB84, 2)
    BNE(a1, v0, 0x8013BBE0, r.nop());                 // not a power-up: only freed
  BLOCK(0x8013BB8C, 5)
    r.lw(v0, obj_rec::weapon, s1);
    r.nop();
    r.slti(v1, v0, top_weapon);
    BEQ(v1, zero, 0x8013BBA8, r.addiu(v0, v0, 1));
  BLOCK(0x8013BBA0, 2)
    J(0x8013BBE0, r.sw(v0, obj_rec::weapon, s1));
  BLOCK(0x8013BBA8, 10)                               // at the top level: the bonus
    r.lw(a0, obj_rec::pos + 0, s1);
    r.lw(a1, obj_rec::pos + 4, s1);
    r.sra(a0, a0, 3);
    r.sra(a1, a1, 3);
    r.addiu(a0, a0, message_x);
    r.addiu(a1, a1, message_y);
    r.lui(a2, hi(gv_bonus_text));
    r.addiu(a2, a2, lo(gv_bonus_text));
    JAL(add_message, r.move(a3, s3));
  BLOCK(0x8013BBD0, 4)
    r.lw(v0, slot_score_at, s2);
    r.nop();
    r.addiu(v0, v0, bonus_points);
    r.sw(v0, slot_score_at, s2);
  BLOCK(0x8013BBE0, 3)
    r.sh(zero, marker_rec::kind, s0);
    JAL(res_play_sound, r.li(a0, sound_pick_up));
  BLOCK(0x8013BBEC, 5)
    r.addiu(s0, s0, marker_rec::size);
    r.addiu(v0, s4, static_cast<int16_t>(markers_end - gv_markers));
    r.sltu(v0, s0, v0);
    BNE(v0, zero, 0x8013BB2C, r.nop());
  BLOCK(0x8013BC00, 10)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
