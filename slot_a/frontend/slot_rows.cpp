// Save-slot rows (guest 0x80138DC0) and the string finder (guest 0x80136A88).
//
// 0x80138DC0(a0 = layout, a1 = slot s) draws what the front end shows about one save slot:
// a list row (a0 = 0, anchor x 150, y 32 + 48 s) or the single panel (anchor 110, 80). The
// view follows fe_shoulder_held, read once: 1 shows the two count texts of the slot's
// summary with icons 17 and 16; 2 shows icons 15 and 18, one icon per flag bit 0..7 of
// the summary's flag word and the two number texts; anything else shows the save's name,
// its progress description and its completion percentage, right-aligned on x + 126. The
// two alternative views link a draw-mode packet (texture page 8) after their icons.
//
// Frame: 48 bytes, s0..s6 at sp+16..40, ra at sp+44. Registers across the calls: s2 = x
// (x + 30 in view 1 from its first text on), s4 = y, s3 = y + 16, s5 = slot (120 s in
// view 2 after its two icons), s6 = the left x of the flag icons or of the name, s1 = the
// view number (in the normal view the progress description), s0 = the summary's base in
// view 2 and 15 s, then the percentage text, in the normal view. Every view's last text goes through the one call block at 0x8013917C.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/frontend/screens.h"
#include "guest/records.h"
#include "shared/string_list.h"

using namespace psx;

namespace {
constexpr uint32_t draw_icon = 0x8013946C;       // a0 = icon, a1 = x, a2 = y
constexpr uint32_t draw_text = 0x80136000;       // a0 = text, a1 = x, a2 = y, a3 = palette
constexpr uint32_t text_width = 0x80136120;      // a0 = text: v0 = width
constexpr uint32_t progress_index = 0x801399E4;  // a0 = slot: v0 = progress index 0..24
constexpr uint32_t find_string = 0x80136A88;     // a0 = block, a1 = n: v0 = string n
constexpr uint32_t last_text = 0x8013917C;       // the shared call of every view's last text
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t summary(uint32_t field) { return fe_slot_info + field; }
}  // namespace

// The string finder: shared/string_list.h, here at 0x80136A88.
namespace {
struct FrontendStringList {
    static constexpr uint32_t code = find_string;
};
}  // namespace
PSX_ROUTINE_USING(80136A88, shared::string_list_find<FrontendStringList>)

// One flag icon of view 2, blocks B (5 instructions) and B + 20 (3): the summary's flag
// word is read afresh (s0 = its base); with BIT set, icon ICON at (s6 + DX, s4).
#define FLAG_ICON(B, BIT, ICON, DX)                                           \
  BLOCK((B), 5)                                                               \
    r.lw(v0, lo(summary(slot_info_rec::flags)), s0);                          \
    r.nop();                                                                  \
    r.andi(v0, v0, BIT);                                                      \
    BEQ(v0, zero, (B) + 32, r.li(a0, ICON));                                  \
  BLOCK((B) + 20, 3)                                                          \
    r.addiu(a1, s6, DX);                                                      \
    JAL(draw_icon, r.move(a2, s4));

// 22 instructions: link the 8-byte draw-mode packet at a0 at the head of entry 0 of the
// current buffer's ordering table and move the packet cursor past it; a3 = 0x800F0000.
#define SLOT_ROW_LINK_MODE                                                    \
    r.lw(v0, lo(buf_index), a3);                                              \
    r.ori(v1, zero, frame_buf_rec::size);                                     \
    r.mult(v0, v1);                                                           \
    r.lui(t0, 0x00FF);                                                        \
    r.ori(t0, t0, 0xFFFF);                                                    \
    r.lui(v1, hi(gv_ot_first0));                                              \
    r.mflo(v0);                                                               \
    r.addu(v1, v1, v0);                                                       \
    r.lw(v0, lo(gv_ot_first0), v1);                                           \
    r.lw(a1, 0, a0);                                                          \
    r.and_(v0, v0, t0);                                                       \
    r.lui(at, 0xFF00);                                                        \
    r.and_(a1, a1, at);                                                       \
    r.or_(a1, a1, v0);                                                        \
    r.sw(a1, 0, a0);                   /* the packet takes the entry's link */\
    r.lw(v0, lo(gv_ot_first0), v1);                                           \
    r.and_(a2, a0, t0);                                                       \
    r.and_(v0, v0, at);                                                       \
    r.or_(v0, v0, a2);                                                        \
    r.sw(v0, lo(gv_ot_first0), v1);    /* the entry points at it */           \
    r.addiu(a0, a0, 8);                                                       \
    r.sw(a0, lo(packet_ptr), a3)

// The body is "the same guest code from its first return point on": it also resumes at the
// heads of view 2 and of the normal view, which only the plain entry's view test reaches.
PSX_BODY_FROM(80138DC0, 0x80138E34)
PSX_ROUTINE(80138DC0, 80138E34, 80138E48, 80138EE4, 80138F1C, 80138F2C, 80138F64, 80138F84,
            80138FA4, 80138FC4, 80138FE4, 80139004, 80139024, 80139044, 801390D0, 801390F4,
            80139108, 8013913C, 80139150, 80139168, 80139184)
  BLOCK(0x80138DC0, 11)
    r.addiu(sp, sp, -48);
    r.sw(s5, 36, sp);
    r.move(s5, a1);
    r.sw(ra, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s2, 24, sp);
    r.sw(s1, 20, sp);
    BEQ(a0, zero, 0x80138DF8, r.sw(s0, 16, sp));
  BLOCK(0x80138DEC, 3)                     // single panel
    r.li(s2, 110);
    J(0x80138E0C, r.li(s4, 80));
  BLOCK(0x80138DF8, 5)                     // list row
    r.li(s2, 150);
    r.sll(v0, s5, 1);
    r.addu(v0, v0, s5);
    r.sll(v0, v0, 4);
    r.addiu(s4, v0, 32);
  BLOCK(0x80138E0C, 5)                     // the view
    r.lui(v1, hi(fe_shoulder_held));
    r.lh(s1, lo(fe_shoulder_held), v1);
    r.li(v0, 2);
    BEQ(s1, v0, 0x80138F0C, r.li(v0, 1));
  BLOCK(0x80138E20, 2)
    BNE(s1, v0, 0x801390E4, r.move(a2, s4));

  // ---- view 1: icons 17 and 16, the two count texts ----
  BLOCK(0x80138E28, 3)
    r.addiu(a1, s2, -36);
    JAL(draw_icon, r.li(a0, 17));
  BLOCK(0x80138E34, 5)
    r.addiu(s3, s4, 16);
    r.li(a0, 16);
    r.addiu(a1, s2, -36);
    JAL(draw_icon, r.move(a2, s3));
  BLOCK(0x80138E48, 39)                    // draw mode for the icons, then the first count text
    r.lui(a3, hi(gv_main));
    r.lw(a0, lo(packet_ptr), a3);
    r.lui(v0, hi(gp0_draw_mode_slot_row));
    r.sb(s1, 3, a0);                       // one word follows the tag (the view number, 1)
    r.ori(v0, v0, lo(gp0_draw_mode_slot_row));
    r.sw(v0, 4, a0);
    SLOT_ROW_LINK_MODE;
    r.sll(v0, s5, 4);
    r.subu(v0, v0, s5);
    r.sll(v0, v0, 3);                      // 120 s
    r.lui(a0, hi(summary(slot_info_rec::text_count1)));
    r.addiu(a0, a0, lo(summary(slot_info_rec::text_count1)));
    r.addu(a0, v0, a0);
    r.addiu(s2, s2, 30);
    r.move(a1, s2);
    r.move(a2, s4);
    JAL(draw_text, r.li(a3, 1));
  BLOCK(0x80138EE4, 10)
    r.sll(v0, s5, 4);
    r.subu(v0, v0, s5);
    r.sll(v0, v0, 3);
    r.lui(a0, hi(summary(slot_info_rec::text_count2)));
    r.addiu(a0, a0, lo(summary(slot_info_rec::text_count2)));
    r.addu(a0, v0, a0);
    r.move(a1, s2);
    r.move(a2, s3);
    J(last_text, r.li(a3, 1));

  // ---- view 2: icons 15 and 18, one icon per flag bit, the two number texts ----
  BLOCK(0x80138F0C, 4)
    r.li(a0, 15);
    r.addiu(a1, s2, -36);
    JAL(draw_icon, r.addiu(a2, s4, 16));
  BLOCK(0x80138F1C, 4)
    r.li(a0, 18);
    r.addiu(a1, s2, 52);
    JAL(draw_icon, r.addiu(a2, s4, 16));
  BLOCK(0x80138F2C, 11)                    // the flag icons, flag word re-read before each test
    r.addiu(s6, s2, -36);                  // left x
    r.sll(v0, s5, 4);
    r.subu(v0, v0, s5);
    r.sll(s5, v0, 3);                      // 120 s
    r.lui(s0, hi(fe_slot_info));
    r.addu(s0, s0, s5);                    // summary s at s0 + lo(fe_slot_info)
    r.lw(v0, lo(summary(slot_info_rec::flags)), s0);
    r.nop();
    r.andi(v0, v0, 0x01);
    BEQ(v0, zero, 0x80138F64, r.li(a0, 8));
  BLOCK(0x80138F58, 3)                     // flag 0x01: icon 8 at x -36
    r.move(a1, s6);
    JAL(draw_icon, r.move(a2, s4));
  // the other flags, in the order 0x02, 0x04, 0x08, 0x10, 0x40, 0x80, 0x20: one icon every
  // 18 pixels from x - 18
  FLAG_ICON(0x80138F64, 0x02, 7, 18)
  FLAG_ICON(0x80138F84, 0x04, 12, 36)
  FLAG_ICON(0x80138FA4, 0x08, 11, 54)
  FLAG_ICON(0x80138FC4, 0x10, 9, 72)
  FLAG_ICON(0x80138FE4, 0x40, 14, 90)
  FLAG_ICON(0x80139004, 0x80, 13, 108)
  FLAG_ICON(0x80139024, 0x20, 10, 126)
  BLOCK(0x80139044, 35)                    // draw mode for the icons, then the first number text
    r.lui(a3, hi(gv_main));
    r.lw(a0, lo(packet_ptr), a3);
    r.li(v0, 1);
    r.sb(v0, 3, a0);
    r.lui(v0, hi(gp0_draw_mode_slot_row));
    r.ori(v0, v0, lo(gp0_draw_mode_slot_row));
    r.sw(v0, 4, a0);
    SLOT_ROW_LINK_MODE;
    r.addiu(s3, s4, 16);
    r.addiu(a0, s0, lo(summary(slot_info_rec::text_high)));
    r.addiu(a1, s2, 72);
    r.move(a2, s3);
    JAL(draw_text, r.li(a3, 1));
  BLOCK(0x801390D0, 5)
    r.addiu(a0, s0, lo(summary(slot_info_rec::text_low)));
    r.addiu(a1, s2, -16);
    r.move(a2, s3);
    J(last_text, r.li(a3, 1));

  // ---- normal view: name, progress description, completion percentage ----
  BLOCK(0x801390E4, 4)
    r.sll(s0, s5, 4);
    r.subu(s0, s0, s5);                    // 15 s
    JAL(progress_index, r.move(a0, s5));
  BLOCK(0x801390F4, 5)
    r.lui(a0, hi(fe_progress_name_of_progress));
    r.addu(v0, v0, a0);
    r.lb(a1, lo(fe_progress_name_of_progress), v0);
    JAL(find_string, r.addiu(a0, a0, lo(fe_progress_names)));
  BLOCK(0x80139108, 13)
    r.move(s1, v0);                        // the progress description
    r.li(v1, card_slot_rec::size);
    r.mult(s5, v1);
    r.addiu(s3, s4, 16);
    r.addiu(s6, s2, -46);                  // left x
    r.lui(a0, hi(gv_card_slots + card_slot_rec::name));
    r.addiu(a0, a0, lo(gv_card_slots + card_slot_rec::name));
    r.mflo(v0);                            // 1952 s
    r.addu(a0, v0, a0);
    r.move(a1, s6);
    r.move(a2, s4);
    JAL(draw_text, r.li(a3, 1));
  BLOCK(0x8013913C, 5)
    r.move(a0, s1);
    r.addiu(a1, s2, -30);
    r.move(a2, s3);
    JAL(draw_text, r.move(a3, zero));
  BLOCK(0x80139150, 6)
    r.sll(s0, s0, 3);                      // 120 s
    r.lui(v0, hi(summary(slot_info_rec::text_percent)));
    r.addiu(v0, v0, lo(summary(slot_info_rec::text_percent)));
    r.addu(s0, s0, v0);                    // the percentage text
    JAL(text_width, r.move(a0, s0));
  BLOCK(0x80139168, 5)                     // ends at x + 126
    r.addiu(a1, s2, 126);
    r.subu(a1, a1, v0);
    r.move(a0, s0);
    r.move(a2, s4);
    r.move(a3, zero);
  BLOCK(0x8013917C, 2)                     // the last text of every view
    JAL(draw_text, r.nop());
  BLOCK(0x80139184, 11)
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
