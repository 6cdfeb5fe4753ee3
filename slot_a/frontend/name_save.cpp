// The name's way to the memory card: the save-confirmation step (guest 0x8013B47C) and the
// save-result step (guest 0x8013B400).
//
// 0x8013B47C runs one frame of the save-confirmation page: the page texts 0x8014016C, the
// two-choice step 0x80139F08 (its answer kept in s0), the frame window 0x80139A3C(4) and
// the backdrop 0x80139A68. The first answer writes the edited name into the selected
// slot's record of gv_card_buf (slot gv_card_status.slot, re-read for every byte): the
// five typed characters, then zeros up to the field's 16 bytes, so that the saved name
// ends after them; then it asks for card request 2 and moves to page 17. The second answer
// goes back to page 1 with the name entry's return page. v0 = 0. Frame 24 bytes: s0 at
// sp+16, ra at sp+20.
//
// 0x8013B400 runs in the card worker: for a result code of gv_card_status in -8..1 it
// takes the outcome block that fe_save_result_tab names for result + 8 (the guest's own
// indirect jump; the host comes back in at that block): page 1 with the return page,
// page 2, page 44, or nothing. v0 = 0. Frame 24 bytes: ra at sp+16.
#include "page_draw.h"
#include "guest/frontend/name_entry.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t ne_return_page = name_entry + name_entry_rec::return_page;
constexpr uint32_t ne_name = name_entry + name_entry_rec::name;
constexpr uint32_t card_result = gv_card_status + card_status_rec::result;

constexpr uint32_t page_change = 0x8013784C;  // (page, arg)

constexpr uint32_t card_req_save = 2;
constexpr int16_t page_saving = 17;
constexpr int16_t page_back = 1;
constexpr int16_t page_result_b = 2;
constexpr int16_t page_result_c = 44;
constexpr int16_t save_results = 10;          // result codes -8..1
}  // namespace

// ---- save-confirmation step ----------------------------------------------------------------

PSX_ROUTINE(8013B47C, 8013B48C, 8013B494, 8013B4A0, 8013B4A8, 8013B520, 8013B53C)
  BLOCK(0x8013B47C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    JAL(page_draw::page_texts, r.sw(s0, 16, sp));
  PAGE_CHOICE_WINDOW_BACKDROP(0x8013B48C)
  BLOCK(0x8013B4A8, 2)
    BEQ(s0, zero, 0x8013B53C, r.li(v0, 1));     // nothing chosen yet
  BLOCK(0x8013B4B0, 2)
    BNE(s0, v0, 0x8013B52C, r.li(a0, page_back));
  BLOCK(0x8013B4B8, 7)                          // first answer: the name into the slot record
    r.li(v1, -static_cast<int16_t>(name_entry_rec::name_typed));  // k = i - 5
    r.lui(a2, hi(gv_card_status));
    r.addiu(a2, a2, lo(gv_card_status));
    r.lui(a3, hi(gv_card_buf));
    r.addiu(a3, a3, lo(gv_card_buf));
    r.lui(t0, hi(ne_name + name_entry_rec::name_typed));
    r.addiu(t0, t0, lo(ne_name + name_entry_rec::name_typed));
  BLOCK(0x8013B4D4, 16)                         // byte i = k + 5: name[i] while i < 5, then 0
    r.lh(v0, card_status_rec::slot, a2);
    r.addu(t1, t0, v1);
    r.sll(a0, v0, 1);                           // slot * 1952
    r.addu(a0, a0, v0);
    r.sll(v0, v0, 6);
    r.subu(a0, v0, a0);
    r.sll(a0, a0, 5);
    r.addu(a0, a0, v1);
    r.addu(a0, a0, a3);
    r.lbu(v0, 0, t1);
    r.sra(t1, v1, 31);                          // all ones for the typed characters
    r.and_(v0, v0, t1);
    r.addiu(v1, v1, 1);
    r.slti(t2, v1, name_entry_rec::name_size - name_entry_rec::name_typed);
    BNE(t2, zero, 0x8013B4D4,
        r.sb(v0, card_buf_head_size + card_slot_rec::name + name_entry_rec::name_typed, a0));
  BLOCK(0x8013B514, 3)
    r.li(a0, card_req_save);
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x8013B520, 3)
    r.li(a0, page_saving);
    J(0x8013B534, r.move(a1, zero));
  BLOCK(0x8013B52C, 2)                          // second answer: back with the return page
    r.lui(v0, hi(ne_return_page));
    r.lh(a1, lo(ne_return_page), v0);
  BLOCK(0x8013B534, 2)
    JAL(page_change, r.nop());
  BLOCK(0x8013B53C, 5)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- save-result step ------------------------------------------------------------------------

PSX_ROUTINE(8013B400)
  BLOCK(0x8013B400, 9)
    r.lui(v0, hi(card_result));
    r.lhu(v0, lo(card_result), v0);
    r.addiu(sp, sp, -24);
    r.addiu(v0, v0, 8);                         // k = result + 8, in 16 bits
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);
    r.sltiu(v0, v1, save_results);
    BEQ(v0, zero, 0x8013B46C, r.sw(ra, 16, sp));
  BLOCK(0x8013B424, 8)
    r.sll(v0, v1, 2);
    r.lui(v1, hi(fe_save_result_tab));
    r.addiu(v1, v1, lo(fe_save_result_tab));
    r.addu(v0, v0, v1);
    r.lw(v0, 0, v0);
    r.nop();
    JR(v0, r.nop());
  BLOCK(0x8013B444, 4)                          // page 1 with the return page
    r.lui(v0, hi(ne_return_page));
    r.lh(a1, lo(ne_return_page), v0);
    J(0x8013B464, r.li(a0, page_back));
  BLOCK(0x8013B454, 2)                          // page 2
    J(0x8013B460, r.li(a0, page_result_b));
  BLOCK(0x8013B45C, 1)                          // page 44
    r.li(a0, page_result_c);
  BLOCK(0x8013B460, 1)
    r.move(a1, zero);
  BLOCK(0x8013B464, 2)
    JAL(page_change, r.nop());
  BLOCK(0x8013B46C, 4)                          // also the outcome that changes nothing
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
