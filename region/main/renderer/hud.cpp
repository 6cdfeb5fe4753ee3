// The region program's head-up display and its sprite group panel (guest 0x80103A20..
// 0x801040CB).
//
//   0x80103A20 head-up display (a0 = count-down flag). While (gv_scene_flags & 0x0B10) ==
//              0x0200: player 0's name (gv_label_table[(s16) mode], at most 15 bytes) at
//              (8, 180) and player 1's right-aligned at 312 (x 0x4138), in palette 3 with the
//              standard font arguments; per player the bar of its hud_tiles in this buffer's
//              copies: value +76 gives L0, frac0 and value +80 L1, frac1 (h = (value >> 1) &
//              0xFFFF, frac = h & 63, L = (s16) h >> 6; L < 0 gives 0, 0); widths L0, L1 -
//              L0, 128 - L1; x from the centre side (player 0: 140 - L0, 140 - L1, 12, 139 -
//              L0, 139 - L1; player 1: 180, 180 + L0, 180 + L1, 180 + L0, 180 + L1); an edge
//              slot with a fraction takes the colour between its neighbours' buffer-0 colours
//              and is linked; then slots 0, 1, 2 into entry 14; then image 30 centred on x
//              160 at y 192. Every frame last the banner step (a0 as its flag).
//              Frame 104: the name text +24, s0..s7 +64, ra +96. s0 flag, s1 player, s2 its
//              number, s3 its copies, s4 frac0, s5 L0, s6 frac1, s7 L1.
//   0x80103F14 sprite group panel (a0 = entry, a1 = x, a2 = y, a3 = group): a sprite_packet
//              (tag 0x04000000, code 0x65) per entry of the group at (x + dx, y + (s8) dy),
//              textured from image 17, then a draw_mode_packet of image 17's page, all into
//              a0. Frame 48: s0..s3 +24, ra +40. s0 entry, s1 x, s2 y, s3 group entry.
#include "psx_routine.h"
#include "guest/region/player.h"
#include "guest/region/screen.h"
#include "screen_steps.h"

using namespace psx;
using namespace region;
using namespace region_screen;

namespace {
namespace pl = region_player_rec;
constexpr int16_t slot(int n) { return static_cast<int16_t>(pl::hud_tiles + hud_slot_size * n); }
constexpr uint32_t sheet = gv_image_table + image_rec::size * group_sheet;

// 5 instructions: L := the bar length of the value at OFF of the record at s1 (s16 h >> 6,
// h = (value >> 1) & 0xFFFF) and FRAC := h & 63.
PSX_INLINE void bar_value(Cpu& r, int16_t off, Reg len, Reg frac) {
    r.lw(v0, off, s1);
    r.nop();
    r.sra(v0, v0, 1);
    r.andi(frac, v0, 63);
    r.sll(v0, v0, 16);
    r.sra(len, v0, 22);
}

// 3 instructions ending a block: slot N's copy at s3 linked into entry 14 of gv_ot2d.
#define LINK_SLOT(n)                                                    \
    r.lw(a0, gp_rel(gv_ot2d), gp);                                      \
    r.addiu(a1, s3, slot(n));                                           \
    JAL(rg_ot_link, r.addiu(a0, a0, ot2d_text));
}  // namespace

// A player's name: blocks at B (9), B + 0x24 and B + 0x34 (the label copy) and B + 0x4C (19):
// the label of the record REC's mode at (X, 180) in palette 3, drawn with the standard font
// arguments; the renderer returns to B + 0x98.
#define HUD_NAME(B, rec, x)                                             \
  BLOCK((B), 9)                                                         \
    r.lui(v0, hi((rec) + pl::mode));                                    \
    r.lh(a2, lo((rec) + pl::mode), v0);                                 \
    label_lookup(r, a2, 24);                                            \
  LABEL_COPY((B) + 0x24)                                                \
  BLOCK((B) + 0x4C, 19)                                                 \
    label_close(r, 24);                                                 \
    r.li(v0, x);                                                        \
    r.sh(v0, 26, sp);                                                   \
    r.li(v0, hud_name_y);                                               \
    r.sh(v0, 28, sp);                                                   \
    r.addiu(a0, sp, 24);                                                \
    TEXT_CALL()

// ---- head-up display ----
PSX_ROUTINE(80103A20)
  BLOCK(0x80103A20, 17)
    r.addiu(sp, sp, -104);
    r.sw(s0, 64, sp);
    r.move(s0, a0);                                   // the count-down flag
    r.sw(s1, 68, sp);
    r.sw(s2, 72, sp);
    r.sw(s3, 76, sp);
    r.sw(s4, 80, sp);
    r.sw(s5, 84, sp);
    r.sw(s6, 88, sp);
    r.sw(s7, 92, sp);
    r.sw(ra, 96, sp);
    r.lhu(v0, gp_rel(gv_scene_flags), gp);
    r.nop();
    r.andi(v0, v0, hud_gate_mask);
    r.li(v1, hud_gate);
    BNE(v0, v1, 0x80103DD0, r.nop());                 // no round display
  HUD_NAME(0x80103A64, gv_region_players, hud_name_x0)  // player 0's at (8, 180)
  HUD_NAME(0x80103AFC, gv_region_players + region_player_size, hud_name_x1)  // player 1's, ending at 312
  BLOCK(0x80103B94, 3)
    r.lui(s1, hi(gv_region_players));
    r.addiu(s1, s1, lo(gv_region_players));
    r.move(s2, zero);
  BLOCK(0x80103BA0, 12)                               // player s2's bar
    r.lhu(v0, gp_rel(gv_buffer), gp);
    r.nop();
    r.sll(v0, v0, 4);
    r.addu(s3, s1, v0);                               // this buffer's copies
    bar_value(r, pl::hud_vals, s5, s4);
    BGEZ(s5, 0x80103BD8, r.nop());
  BLOCK(0x80103BD0, 2)
    r.move(s5, zero);
    r.move(s4, zero);
  BLOCK(0x80103BD8, 8)
    bar_value(r, pl::hud_vals + 4, s7, s6);
    BGEZ(s7, 0x80103C00, r.nop());
  BLOCK(0x80103BF8, 2)
    r.move(s7, zero);
    r.move(s6, zero);
  BLOCK(0x80103C00, 7)
    r.sh(s5, slot(0) + tile_packet::w, s3);
    r.subu(v0, s7, s5);
    r.sh(v0, slot(1) + tile_packet::w, s3);
    r.li(v0, 128);
    r.subu(v0, v0, s7);
    BNE(s2, zero, 0x80103C50, r.sh(v0, slot(2) + tile_packet::w, s3));
  BLOCK(0x80103C1C, 13)                               // player 0: filled from x 140 down
    r.li(v1, 140);
    r.subu(v0, v1, s5);
    r.sh(v0, slot(0) + tile_packet::x, s3);
    r.subu(v0, v1, s7);
    r.sh(v0, slot(1) + tile_packet::x, s3);
    r.li(v0, 12);
    r.sh(v0, slot(2) + tile_packet::x, s3);
    r.li(v1, 139);
    r.subu(v0, v1, s5);
    r.sh(v0, slot(3) + tile_packet::x, s3);
    r.subu(v0, v1, s7);
    J(0x80103C70, r.sh(v0, slot(4) + tile_packet::x, s3));
  BLOCK(0x80103C50, 8)                                // player 1: filled from x 180 up
    r.li(v1, 180);
    r.sh(v1, slot(0) + tile_packet::x, s3);
    r.addu(v0, v1, s5);
    r.sh(v0, slot(1) + tile_packet::x, s3);
    r.sh(v0, slot(3) + tile_packet::x, s3);
    r.addu(v0, v1, s7);
    r.sh(v0, slot(2) + tile_packet::x, s3);
    r.sh(v0, slot(4) + tile_packet::x, s3);
  BLOCK(0x80103C70, 2)                                // between the value and the trail
    BEQ(s4, zero, 0x80103CF4, r.nop());
  BLOCK(0x80103C78, 31)
    edge_colour(r, 0, s4, slot(1), slot(0), slot(3));
    edge_colour(r, 1, s4, slot(1), slot(0), slot(3));
    edge_colour(r, 2, s4, slot(1), slot(0), slot(3));
    LINK_SLOT(3)
  BLOCK(0x80103CF4, 2)                                // between the trail and the rest
    BEQ(s6, zero, 0x80103D78, r.nop());
  BLOCK(0x80103CFC, 31)
    edge_colour(r, 0, s6, slot(2), slot(1), slot(4));
    edge_colour(r, 1, s6, slot(2), slot(1), slot(4));
    edge_colour(r, 2, s6, slot(2), slot(1), slot(4));
    LINK_SLOT(4)
  BLOCK(0x80103D78, 4)
    LINK_SLOT(0)
  BLOCK(0x80103D88, 4)
    LINK_SLOT(1)
  BLOCK(0x80103D98, 4)
    LINK_SLOT(2)
  BLOCK(0x80103DA8, 4)
    r.addiu(s2, s2, 1);
    r.slti(v0, s2, 2);
    BNE(v0, zero, 0x80103BA0, r.addiu(s1, s1, region_player_size));
  BLOCK(0x80103DB8, 6)                                // image 30 centred on x 160
    r.lw(a0, gp_rel(gv_ot2d), gp);
    r.li(a1, hud_centre_x);
    r.li(a2, hud_centre_y);
    r.addiu(a0, a0, ot2d_text);
    JAL(rg_sprite_draw, r.li(a3, hud_centre_image));
  BLOCK(0x80103DD0, 2)                                // every frame: the banner
    r.lh(v0, gp_rel(gv_banner_time), gp);
    r.lhu(v1, gp_rel(gv_banner_time), gp);
  BANNER_STEP(0x80103DD8, s0, 0x80103DF8)
  BLOCK(0x80103DF8, 11)
    r.lw(ra, 96, sp);
    r.lw(s7, 92, sp);
    r.lw(s6, 88, sp);
    r.lw(s5, 84, sp);
    r.lw(s4, 80, sp);
    r.lw(s3, 76, sp);
    r.lw(s2, 72, sp);
    r.lw(s1, 68, sp);
    r.lw(s0, 64, sp);
    JR(ra, r.addiu(sp, sp, 104));
PSX_END

// ---- sprite group panel ----
PSX_ROUTINE(80103F14)
  BLOCK(0x80103F14, 13)
    r.addiu(sp, sp, -48);
    r.sw(s0, 24, sp);
    r.move(s0, a0);                                   // the entry
    r.sw(s1, 28, sp);
    r.move(s1, a1);                                   // x
    r.sw(s2, 32, sp);
    r.move(s2, a2);                                   // y
    r.sw(ra, 40, sp);
    r.sw(s3, 36, sp);
    GROUP_WALK(a3, s3, 0x80103F48, 0x80103F64)
  BLOCK(0x80103F64, 4)
    r.lhu(v0, group_entry::w, s3);
    r.li(v1, group_entry::end_mark);
    BEQ(v0, v1, 0x80104008, r.nop());                 // an empty group: the draw mode alone
  BLOCK(0x80103F74, 29)
    r.lui(t9, hi(sheet));
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    r.li(v0, sprite_packet::raw);
    r.sb(v0, sprite_packet::code, a1);
    r.lui(v0, sprite_packet::words << 8);
    r.sw(v0, 0, a1);                                  // length 4, link 0
    r.lbu(v0, group_entry::dx, s3);
    r.lb(v1, group_entry::dy, s3);
    r.addu(v0, s1, v0);
    r.addu(v1, s2, v1);
    r.sh(v0, sprite_packet::x, a1);
    r.sh(v1, sprite_packet::y, a1);
    r.lbu(v0, group_entry::du, s3);
    r.lbu(t8, lo(sheet + image_rec::u), t9);
    r.lbu(v1, group_entry::dv, s3);
    r.lbu(t7, lo(sheet + image_rec::v), t9);
    r.addu(v0, v0, t8);
    r.addu(v1, v1, t7);
    r.sb(v0, sprite_packet::u, a1);
    r.sb(v1, sprite_packet::v, a1);
    r.lbu(v0, group_entry::w, s3);
    r.lbu(v1, group_entry::h, s3);
    r.sh(v0, sprite_packet::w, a1);
    r.sh(v1, sprite_packet::h, a1);
    r.lhu(v0, lo(sheet + image_rec::clut), t9);
    r.nop();
    r.sh(v0, sprite_packet::clut, a1);
    JAL(rg_ot_link, r.move(a0, s0));
  BLOCK(0x80103FE8, 8)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.addiu(s3, s3, group_entry::size);
    r.addiu(v0, v0, sprite_packet::size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
    r.lhu(v0, group_entry::w, s3);
    r.li(v1, group_entry::end_mark);
    BNE(v0, v1, 0x80103F74, r.nop());
  BLOCK(0x80104008, 7)                                // the sheet's page, drawn first
    r.lui(v0, hi(sheet));
    r.lh(a3, lo(sheet + image_rec::tpage), v0);
    r.lw(a0, gp_rel(gv_packet_ptr), gp);
    r.sw(zero, 16, sp);
    r.move(a1, zero);
    JAL(rg_draw_mode_packet, r.li(a2, 1));
  BLOCK(0x80104024, 3)
    r.lw(a1, gp_rel(gv_packet_ptr), gp);
    JAL(rg_ot_link, r.move(a0, s0));
  BLOCK(0x80104030, 10)
    r.lw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(ra, 40, sp);
    r.addiu(v0, v0, draw_mode_packet_size);
    r.sw(v0, gp_rel(gv_packet_ptr), gp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
