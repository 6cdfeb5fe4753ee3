// Card page change (guest 0x8013784C) and the entry counter of the save-slot summaries
// (guest 0x801377F8).
//
// The page change stores the page into fe_card_page and runs the page's entry action
// through the guest table fe_card_page_cases: an indirect jump, so the seven action pcs
// are block starts that the host re-enters. The main action (0x801378A8) builds the card
// menu: which of the five menu items are offered, and the four 120-byte summaries of
// fe_slot_info from the slot records of gv_card_buf.
//
// Frame of 0x8013784C: 72 bytes, s0..s7 at sp+32..60, fp at sp+64, ra at sp+68, restored
// at the common exit 0x80137C50 (also the return point of the name-entry set-up, which is
// entered with a0, a1 and s0 as the page change received them). The summary loop keeps
// k in s0 (a short), the summary S in s1, the slot record R in s2, the glyph codes 127,
// 141 and 140 in s3..s5, 204 and 60 in s6 and s7, S + 112 (the percentage text) in fp, and
// three running values in the frame: S + 64 at sp+16, 1952 * k at sp+20, S + 32 at sp+24.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/card_menu.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t progress_index = 0x801399E4;   // a0 = slot: the slot's progress index
constexpr uint32_t upload_picture = 0x8013A478;   // a0 = slot, a1 = state: slot picture to video memory
constexpr uint32_t count_entries = 0x801377F8;    // a0 = entry list, a1 = flag word
constexpr uint32_t number_text = 0x80137C84;      // a0 = value, a1 = 4-byte destination
constexpr uint32_t name_entry_setup = 0x8013B550;
constexpr uint32_t page_exit = 0x80137C50;
constexpr uint32_t summary_text32 = fe_slot_info + slot_info_rec::text_count2;
constexpr uint32_t summary_text64 = fe_slot_info + slot_info_rec::text_low;
}  // namespace

// count = entries of the list before the first whose first byte is 255 (at most 128),
// plus 5 for each of the flag bits 0x10 and 0x1000.
PSX_ROUTINE(801377F8)
  BLOCK(0x801377F8, 3)
    r.move(v0, zero);                      // count
    r.move(v1, zero);                      // i
    r.li(t0, 0xFF);
  BLOCK(0x80137804, 4)
    r.lbu(a2, 0, a0);
    r.nop();
    BEQ(a2, t0, 0x80137828, r.nop());
  BLOCK(0x80137814, 5)
    r.addiu(v1, v1, 1);
    r.slti(a2, v1, 128);
    r.addiu(v0, v0, 1);
    BNE(a2, zero, 0x80137804, r.addiu(a0, a0, 2));
  BLOCK(0x80137828, 3)
    r.andi(a2, a1, 0x10);
    BEQ(a2, zero, 0x80137838, r.andi(a1, a1, 0x1000));
  BLOCK(0x80137834, 1)
    r.addiu(v0, v0, 5);
  BLOCK(0x80137838, 2)
    BEQ(a1, zero, 0x80137844, r.nop());
  BLOCK(0x80137840, 1)
    r.addiu(v0, v0, 5);
  BLOCK(0x80137844, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013784C)
  BLOCK(0x8013784C, 15)
    r.addiu(sp, sp, -72);
    r.lui(at, hi(fe_card_page));
    r.sh(a0, lo(fe_card_page), at);        // stored before the range test
    r.sltiu(v0, a0, fe_card_pages);
    r.sw(ra, 68, sp);
    r.sw(fp, 64, sp);
    r.sw(s7, 60, sp);
    r.sw(s6, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sw(s2, 40, sp);
    r.sw(s1, 36, sp);
    BEQ(v0, zero, page_exit, r.sw(s0, 32, sp));
  BLOCK(0x80137888, 8)                     // the page's entry action
    r.sll(v0, a0, 2);
    r.lui(at, hi(fe_card_page_cases));
    r.addiu(at, at, lo(fe_card_page_cases));
    r.addu(v0, v0, at);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());

  // ---- build the card menu ----
  BLOCK(0x801378A8, 17)
    r.lui(at, hi(fe_card_page_arg));
    r.sh(a1, lo(fe_card_page_arg), at);
    r.lui(at, hi(fe_slot_mode));
    r.sh(zero, lo(fe_slot_mode), at);
    r.lui(v1, hi(fe_item_enabled));
    r.addiu(v1, v1, lo(fe_item_enabled));
    r.li(v0, 1);
    r.sh(v0, 8, v1);                       // items 4 down to 0 offered
    r.sh(v0, 6, v1);
    r.sh(v0, 4, v1);
    r.sh(v0, 2, v1);
    r.sh(v0, 0, v1);
    r.lui(v0, hi(fe_entry_mode));
    r.lh(v0, lo(fe_entry_mode), v0);
    r.nop();
    BGEZ(v0, 0x80137900, r.nop());
  BLOCK(0x801378EC, 5)                     // no entry mode: items 4, 3 and 1 withdrawn
    r.li(a0, -1);
    r.sh(a0, 8, v1);
    r.sh(a0, 6, v1);
    J(0x80137924, r.sh(a0, 2, v1));
  BLOCK(0x80137900, 3)
    r.li(at, 35);
    BEQ(v0, at, 0x80137914, r.li(at, 2));
  BLOCK(0x8013790C, 2)
    BNE(a1, at, 0x80137924, r.nop());
  BLOCK(0x80137914, 4)                     // entry mode 35 or argument 2: items 4, 3 and 2 withdrawn
    r.li(a0, -1);
    r.sh(a0, 8, v1);
    r.sh(a0, 6, v1);
    r.sh(a0, 4, v1);
  BLOCK(0x80137924, 20)
    r.lui(at, hi(fe_choice_index));
    r.sh(zero, lo(fe_choice_index), at);
    r.move(s0, zero);
    r.lui(s1, hi(fe_slot_info));
    r.addiu(s1, s1, lo(fe_slot_info));
    r.lui(s2, hi(gv_card_slots));
    r.addiu(s2, s2, lo(gv_card_slots));
    r.li(s3, fe_glyph_no_total);
    r.li(s4, fe_glyph_slash);
    r.li(s5, fe_glyph_number);
    r.li(s6, fe_slot_total1);
    r.li(s7, fe_slot_total2);
    r.addiu(fp, s1, slot_info_rec::text_percent);
    r.lui(v0, hi(summary_text64));
    r.addiu(v0, v0, lo(summary_text64));
    r.sw(v0, 16, sp);
    r.sw(zero, 20, sp);
    r.lui(v0, hi(summary_text32));
    r.addiu(v0, v0, lo(summary_text32));
    r.sw(v0, 24, sp);
  BLOCK(0x80137974, 12)                    // summary k: fixed fields, then the slot's picture
    r.sh(s6, slot_info_rec::total1, s1);
    r.sh(s7, slot_info_rec::total2, s1);
    r.li(v0, -1);
    r.sh(zero, slot_info_rec::count1, s1);
    r.sh(v0, slot_info_rec::picture, s1);
    r.lw(v0, 20, sp);
    r.lui(at, hi(gv_card_slots + card_slot_rec::state));
    r.addu(at, at, v0);
    r.lh(v0, lo(gv_card_slots + card_slot_rec::state), at);
    r.nop();
    BLTZ(v0, 0x801379C4, r.nop());
  BLOCK(0x801379A4, 3)
    r.sll(a0, s0, 16);
    JAL(progress_index, r.sra(a0, a0, 16));
  BLOCK(0x801379B0, 5)
    r.sh(v0, slot_info_rec::picture, s1);
    r.sll(a0, s0, 16);
    r.sra(a0, a0, 16);
    JAL(upload_picture, r.lh(a1, card_slot_rec::state, s2));
  BLOCK(0x801379C4, 5)                     // first count: the 25 tally bytes, one at a time
    r.lw(v0, 20, sp);
    r.lui(a2, hi(gv_card_slots + card_slot_rec::tally));
    r.addiu(a2, a2, lo(gv_card_slots + card_slot_rec::tally));
    r.addu(a2, v0, a2);
    r.move(v1, zero);
  BLOCK(0x801379D8, 10)
    r.lbu(a0, 0, a2);
    r.lhu(v0, slot_info_rec::count1, s1);
    r.addiu(v1, v1, 1);
    r.addu(v0, v0, a0);
    r.sh(v0, slot_info_rec::count1, s1);
    r.sll(v1, v1, 16);
    r.sra(v1, v1, 16);
    r.slti(v0, v1, card_slot_rec::tally_count);
    BNE(v0, zero, 0x801379D8, r.addiu(a2, a2, 1));
  BLOCK(0x80137A00, 4)                     // second count
    r.addiu(a0, s2, card_slot_rec::entries);
    r.lw(a1, card_slot_rec::entry_flags, s2);
    JAL(count_entries, r.nop());
  BLOCK(0x80137A10, 3)
    r.sh(v0, slot_info_rec::count2, s1);
    JAL(res_slot_completion, r.move(a0, s2));
  BLOCK(0x80137A1C, 6)                     // completion value and its percentage text
    r.sh(v0, slot_info_rec::completion, s1);
    r.sll(v1, v0, 16);
    r.sra(v1, v1, 16);
    r.li(v0, fe_completion_full);
    BNE(v1, v0, 0x80137A58, r.nop());
  BLOCK(0x80137A34, 9)                     // one hundred percent: "100%" without a decimal place
    r.li(v0, fe_glyph_one);
    r.sb(v0, 0, fp);
    r.li(v0, fe_glyph_zero);
    r.sb(v0, 1, fp);
    r.sb(v0, 2, fp);
    r.li(v0, fe_glyph_percent);
    r.sb(v0, 3, fp);
    J(0x80137A80, r.sb(zero, 4, fp));
  BLOCK(0x80137A58, 3)
    r.move(a0, v1);
    JAL(number_text, r.move(a1, fp));
  BLOCK(0x80137A64, 7)                     // put the point before the last digit, then "%"
    r.lbu(v0, 2, fp);
    r.li(v1, fe_glyph_point);
    r.sb(v1, 2, fp);
    r.sb(v0, 3, fp);
    r.li(v0, fe_glyph_percent);
    r.sb(v0, 4, fp);
    r.sb(zero, 5, fp);
  BLOCK(0x80137A80, 4)                     // digit texts of the counts and totals
    r.lh(a0, slot_info_rec::count1, s1);
    r.addiu(a1, s1, slot_info_rec::digits_count1);
    JAL(number_text, r.nop());
  BLOCK(0x80137A90, 4)
    r.lh(a0, slot_info_rec::total1, s1);
    r.addiu(a1, s1, slot_info_rec::digits_total1);
    JAL(number_text, r.nop());
  BLOCK(0x80137AA0, 4)
    r.lh(a0, slot_info_rec::count2, s1);
    r.addiu(a1, s1, slot_info_rec::digits_count2);
    JAL(number_text, r.nop());
  BLOCK(0x80137AB0, 4)
    r.lh(a0, slot_info_rec::total2, s1);
    r.addiu(a1, s1, slot_info_rec::digits_total2);
    JAL(number_text, r.nop());
  BLOCK(0x80137AC0, 3)
    r.lh(a0, slot_info_rec::count1, s1);
    JAL(number_text, r.addiu(a1, s1, slot_info_rec::text_count1));
  BLOCK(0x80137ACC, 7)                     // first count text: count, slash, total or three dashes
    r.lw(v1, 20, sp);
    r.lui(at, hi(gv_card_slots + card_slot_rec::totals_shown));
    r.addu(at, at, v1);
    r.lbu(v0, lo(gv_card_slots + card_slot_rec::totals_shown), at);
    r.sb(s4, slot_info_rec::text_count1 + 3, s1);
    BEQ(v0, zero, 0x80137B04, r.sb(zero, slot_info_rec::text_count1 + 7, s1));
  BLOCK(0x80137AE8, 7)
    r.lbu(v0, slot_info_rec::digits_total1 + 0, s1);
    r.lbu(v1, slot_info_rec::digits_total1 + 1, s1);
    r.lbu(a0, slot_info_rec::digits_total1 + 2, s1);
    r.sb(v0, slot_info_rec::text_count1 + 4, s1);
    r.sb(v1, slot_info_rec::text_count1 + 5, s1);
    J(0x80137B10, r.sb(a0, slot_info_rec::text_count1 + 6, s1));
  BLOCK(0x80137B04, 3)
    r.sb(s3, slot_info_rec::text_count1 + 4, s1);
    r.sb(s3, slot_info_rec::text_count1 + 5, s1);
    r.sb(s3, slot_info_rec::text_count1 + 6, s1);
  BLOCK(0x80137B10, 3)
    r.lh(a0, slot_info_rec::count2, s1);
    JAL(number_text, r.lw(a1, 24, sp));
  BLOCK(0x80137B1C, 7)                     // second count text (v1 = S + 32)
    r.lw(v1, 20, sp);
    r.lui(at, hi(gv_card_slots + card_slot_rec::totals_shown));
    r.addu(at, at, v1);
    r.lbu(v0, lo(gv_card_slots + card_slot_rec::totals_shown), at);
    r.lw(v1, 24, sp);
    BEQ(v0, zero, 0x80137B54, r.sb(s4, 3, v1));
  BLOCK(0x80137B38, 7)
    r.lbu(v0, slot_info_rec::digits_total2 + 0, s1);
    r.lbu(a0, slot_info_rec::digits_total2 + 1, s1);
    r.lbu(a1, slot_info_rec::digits_total2 + 2, s1);
    r.sb(v0, 4, v1);
    r.sb(a0, 5, v1);
    J(0x80137B60, r.sb(a1, 6, v1));
  BLOCK(0x80137B54, 3)
    r.sb(s3, 4, v1);
    r.sb(s3, 5, v1);
    r.sb(s3, 6, v1);
  BLOCK(0x80137B60, 17)                    // then the number text of the pair's high byte
    r.sb(zero, 7, v1);
    r.lw(v0, 24, sp);
    r.lw(v1, 20, sp);
    r.addiu(v0, v0, fe_slot_info_size);
    r.sw(v0, 24, sp);                      // S + 32 of the next summary
    r.sb(s5, slot_info_rec::text_high, s1);
    r.lui(at, hi(gv_card_slots + card_slot_rec::byte_pair));
    r.addu(at, at, v1);
    r.lhu(v0, lo(gv_card_slots + card_slot_rec::byte_pair), at);
    r.addiu(v1, v1, card_slot_rec::size);
    r.sw(v1, 20, sp);                      // 1952 * (k + 1)
    r.srl(v0, v0, 8);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.addiu(fp, fp, fe_slot_info_size);
    JAL(number_text, r.addiu(a1, s1, slot_info_rec::text_high + 1));
  BLOCK(0x80137BA4, 14)                    // drop the hundreds digit; number text of the low byte - 1
    r.lbu(v0, slot_info_rec::text_high + 2, s1);
    r.lbu(v1, slot_info_rec::text_high + 3, s1);
    r.sb(v0, slot_info_rec::text_high + 1, s1);
    r.sb(v1, slot_info_rec::text_high + 2, s1);
    r.sb(zero, slot_info_rec::text_high + 3, s1);
    r.lw(a1, 16, sp);
    r.lhu(v0, card_slot_rec::byte_pair, s2);
    r.sb(s5, 0, a1);
    r.addiu(v1, a1, fe_slot_info_size);
    r.sw(v1, 16, sp);                      // S + 64 of the next summary
    r.addiu(v0, v0, -1);
    r.andi(a0, v0, 0xFF);
    JAL(number_text, r.addiu(a1, a1, 1));
  BLOCK(0x80137BDC, 14)                    // drop its hundreds digit; copy the flag word; next slot
    r.lbu(v0, slot_info_rec::text_low + 2, s1);
    r.lbu(v1, slot_info_rec::text_low + 3, s1);
    r.sb(v0, slot_info_rec::text_low + 1, s1);
    r.sb(v1, slot_info_rec::text_low + 2, s1);
    r.sb(zero, slot_info_rec::text_low + 3, s1);
    r.lw(v0, card_slot_rec::flags, s2);
    r.addiu(v1, s0, 1);
    r.sw(v0, slot_info_rec::flags, s1);
    r.sll(s0, v1, 16);
    r.sra(s0, s0, 16);
    r.addiu(s2, s2, card_slot_rec::size);
    r.slti(v0, s0, 4);
    BNE(v0, zero, 0x80137974, r.addiu(s1, s1, fe_slot_info_size));

  // ---- the other entry actions ----
  BLOCK(0x80137C14, 3)                     // also the end of the build action
    r.lui(at, hi(fe_menu_index));
    J(page_exit, r.sh(zero, lo(fe_menu_index), at));
  BLOCK(0x80137C20, 4)
    r.li(v0, 1);
    r.lui(at, hi(fe_choice_index));
    J(page_exit, r.sh(v0, lo(fe_choice_index), at));
  BLOCK(0x80137C30, 3)
    r.lui(at, hi(fe_choice_index));
    J(page_exit, r.sh(zero, lo(fe_choice_index), at));
  BLOCK(0x80137C3C, 3)
    r.lui(at, hi(fe_card_poll_count));
    J(page_exit, r.sh(zero, lo(fe_card_poll_count), at));
  BLOCK(0x80137C48, 2)                     // name entry: a0, a1 as received
    JAL(name_entry_setup, r.nop());
  BLOCK(0x80137C50, 13)                    // common exit
    r.lw(ra, 68, sp);
    r.lw(fp, 64, sp);
    r.lw(s7, 60, sp);
    r.lw(s6, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
