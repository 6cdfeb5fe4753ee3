// One frame of the memory-card menu's state machine (guest 0x80137E4C up to 0x8013829C).
//
// The state is the card page fe_card_page: its word in fe_card_page_handlers names the
// handler block, reached by an indirect jump (the host comes back in at that block). A
// handler draws its page (page texts or the waiting message, the standard window
// 0x80139A3C, the 3D backdrop 0x80139A68), reads the menu input, makes card requests and
// moves to other pages through 0x8013784C. Result: 0 stays on the screen; -1, -2, -4, -5
// leave it (the card-menu input step's -4 is passed on). Every handler draws before it
// acts, so a page is drawn once more in the frame in which it is left. Handlers share
// call sites: the draw of the page without input (0x801381C8), the page change (1, 5)
// (0x801380A4), the page change (1, 2) with request 7 (0x80137FA0), request 2
// (0x80137FB0), a page change with a1 = 0 (0x80137FC0) and the confirm sound that leaves
// with -4 (0x80138050).
//
// s0 carries a handler's answer across its later calls. Frame 24 bytes: s0 at sp+16, ra
// at sp+20, restored at the common exit 0x8013828C; 0x80138288 returns 0.
#include "page_draw.h"
#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t card_result = gv_card_status + card_status_rec::result;
constexpr uint32_t card_info = gv_card_status + card_status_rec::info;
constexpr uint32_t card_slot = gv_card_status + card_status_rec::slot;

constexpr uint32_t page_change = 0x8013784C;      // (page, arg)
constexpr uint32_t card_menu_page = 0x8013888C;   // draws the card menu page
constexpr uint32_t card_menu_input = 0x80139FC8;  // card-menu input step: 0 or -4
constexpr uint32_t confirm_test = 0x8013A400;
constexpr uint32_t slot_panel = 0x801391B0;
constexpr uint32_t card_messages = 0x8013FEFC;    // a0 = 1: the waiting message
constexpr uint32_t name_entry_draw = 0x8013BC64;
constexpr uint32_t name_entry_step = 0x8013B6C4;  // non-zero in the frame the entry ends
constexpr uint32_t name_save_step = 0x8013B47C;

constexpr uint32_t ret_zero = 0x80138288;
constexpr uint32_t common_exit = 0x8013828C;
constexpr int16_t card_ready = 4;                 // gv_card_status.info once the card answers
}  // namespace

// 12 blocks, 28 instructions from B: a page that waits on the card. Until the card has
// answered (info 4) or its result is 1, the waiting message with s0 := 0; after that the
// page texts and s0 := the answer of STEP (two-choice step or confirm test). Then the
// standard window and the backdrop.
#define CARD_ANSWER_PAGE(B, STEP)                                            \
  BLOCK((B), 5)                                                              \
    r.lui(v0, hi(card_info));                                                \
    r.lh(v1, lo(card_info), v0);                                             \
    r.li(v0, card_ready);                                                    \
    BEQ(v1, v0, (B) + 0x38, r.nop());                                        \
  BLOCK((B) + 0x14, 5)                                                       \
    r.lui(v0, hi(card_result));                                              \
    r.lh(v1, lo(card_result), v0);                                           \
    r.li(v0, 1);                                                             \
    BEQ(v1, v0, (B) + 0x38, r.nop());                                        \
  BLOCK((B) + 0x28, 2)                                                       \
    JAL(card_messages, r.li(a0, 1));                                         \
  BLOCK((B) + 0x30, 2)                                                       \
    J((B) + 0x4C, r.move(s0, zero));                                         \
  BLOCK((B) + 0x38, 2)                                                       \
    JAL(page_draw::page_texts, r.nop());                                     \
  BLOCK((B) + 0x40, 2)                                                       \
    JAL(STEP, r.nop());                                                      \
  BLOCK((B) + 0x48, 1)                                                       \
    r.move(s0, v0);                                                          \
  PAGE_WINDOW_AND_BACKDROP((B) + 0x4C)

// 8 instructions: v1 := the selected slot (gv_card_status.slot), v0 := 1952 times it, the
// offset of its card_slot_rec.
#define SELECTED_SLOT_OFFSET                                                 \
    r.lui(v0, hi(card_slot));                                                \
    r.lh(v1, lo(card_slot), v0);                                             \
    r.nop();                                                                 \
    r.sll(v0, v1, 4);                                                        \
    r.subu(v0, v0, v1);                                                      \
    r.sll(v0, v0, 2);                                                        \
    r.addu(v0, v0, v1);                                                      \
    r.sll(v0, v0, 5)

PSX_ROUTINE(80137E4C)
  BLOCK(0x80137E4C, 9)                     // dispatch on the page
    r.addiu(sp, sp, -24);
    r.sw(ra, 20, sp);
    r.sw(s0, 16, sp);
    r.lui(v0, hi(fe_card_page));
    r.lh(v1, lo(fe_card_page), v0);
    r.nop();
    r.sltiu(v0, v1, 46);
    BEQ(v0, zero, ret_zero, r.sll(v0, v1, 2));
  BLOCK(0x80137E70, 6)
    r.lui(at, hi(fe_card_page_handlers));
    r.addu(at, at, v0);
    r.lw(v0, lo(fe_card_page_handlers), at);
    r.nop();
    JR(v0, r.nop());

  // ---- card wait page: the waiting message while info is 1; no input ----
  BLOCK(0x80137E88, 5)
    r.lui(v0, hi(card_info));
    r.lh(v1, lo(card_info), v0);
    r.li(v0, 1);
    BNE(v1, v0, 0x801381C8, r.nop());
  BLOCK(0x80137E9C, 2)
    JAL(card_messages, r.li(a0, 1));
  BLOCK(0x80137EA4, 2)
    J(0x801381C8, r.nop());

  // ---- card menu: the page, then the input step; a negative result leaves ----
  BLOCK(0x80137EAC, 2)
    JAL(card_menu_page, r.nop());
  BLOCK(0x80137EB4, 2)
    JAL(card_menu_input, r.nop());
  BLOCK(0x80137EBC, 2)
    BLTZ(v0, common_exit, r.nop());
  BLOCK(0x80137EC4, 2)
    J(ret_zero, r.nop());

  // ---- card result; a confirm leaves with -4 ----
  BLOCK(0x80137ECC, 5)
    r.lui(v0, hi(card_info));
    r.lh(v1, lo(card_info), v0);
    r.li(v0, card_ready);
    BEQ(v1, v0, 0x80137EF0, r.nop());
  BLOCK(0x80137EE0, 2)
    JAL(card_messages, r.li(a0, 1));
  BLOCK(0x80137EE8, 2)
    J(0x80137EF8, r.nop());
  BLOCK(0x80137EF0, 2)
    JAL(page_draw::page_texts, r.nop());
  PAGE_WINDOW_AND_BACKDROP(0x80137EF8)
  BLOCK(0x80137F08, 5)                     // info is read again
    r.lui(v0, hi(card_info));
    r.lh(v1, lo(card_info), v0);
    r.li(v0, card_ready);
    BNE(v1, v0, ret_zero, r.nop());
  BLOCK(0x80137F1C, 2)
    JAL(confirm_test, r.nop());
  BLOCK(0x80137F24, 2)
    BEQ(v0, zero, ret_zero, r.nop());
  BLOCK(0x80137F2C, 2)
    J(0x80138050, r.li(a0, 3));

  // ---- card question: second answer back to the menu, first answer page 10 ----
  CARD_ANSWER_PAGE(0x80137F34, page_draw::two_choice)
  BLOCK(0x80137F90, 2)
    BEQ(s0, zero, ret_zero, r.li(v0, 2));
  BLOCK(0x80137F98, 2)
    BNE(s0, v0, 0x80137FC0, r.li(a0, 10));
  BLOCK(0x80137FA0, 3)                     // page (1, 2), then request 7
    r.li(a0, 1);
    JAL(page_change, r.li(a1, 2));
  BLOCK(0x80137FAC, 1)
    r.li(a0, 7);
  BLOCK(0x80137FB0, 2)                     // a request, then 0
    JAL(res_card_request, r.move(a1, zero));
  BLOCK(0x80137FB8, 2)
    J(ret_zero, r.nop());
  BLOCK(0x80137FC0, 2)                     // page (a0, 0), then 0
    JAL(page_change, r.move(a1, zero));
  BLOCK(0x80137FC8, 2)
    J(ret_zero, r.nop());

  // ---- card result; a confirm returns to the menu, on page 41 it leaves with -4 ----
  CARD_ANSWER_PAGE(0x80137FD0, confirm_test)
  BLOCK(0x8013802C, 2)
    BEQ(s0, zero, ret_zero, r.nop());
  BLOCK(0x80138034, 2)
    JAL(res_play_sound, r.li(a0, 3));
  BLOCK(0x8013803C, 5)                     // the page is read again
    r.lui(v0, hi(fe_card_page));
    r.lh(v1, lo(fe_card_page), v0);
    r.li(v0, 41);
    BNE(v1, v0, 0x80137FA0, r.nop());
  BLOCK(0x80138050, 2)                     // sound 3 (a second time on page 41), then -4
    JAL(res_play_sound, r.li(a0, 3));
  BLOCK(0x80138058, 2)
    J(common_exit, r.li(v0, -4));

  // ---- question whose first answer leaves with -1 ----
  PAGE_QUESTION(0x80138060)
  BLOCK(0x80138084, 2)
    BEQ(s0, zero, ret_zero, r.li(v0, 1));
  BLOCK(0x8013808C, 2)
    BNE(s0, v0, 0x801380A4, r.li(a0, 1));
  BLOCK(0x80138094, 2)
    JAL(res_card_menu_leave, r.nop());
  BLOCK(0x8013809C, 2)
    J(common_exit, r.li(v0, -1));
  BLOCK(0x801380A4, 3)                     // page (1, 5), then 0
    r.li(a0, 1);
    JAL(page_change, r.li(a1, 5));
  BLOCK(0x801380B0, 2)
    J(ret_zero, r.nop());

  // ---- slot question with the slot panel; entered from the confirmation screen it
  //      leaves at once with -5 ----
  BLOCK(0x801380B8, 5)
    r.lui(v0, hi(fe_entry_mode));
    r.lh(v1, lo(fe_entry_mode), v0);
    r.li(v0, 35);
    BNE(v1, v0, 0x801380E4, r.nop());
  PAGE_WINDOW_AND_BACKDROP(0x801380CC)
  BLOCK(0x801380DC, 2)
    J(common_exit, r.li(v0, -5));
  BLOCK(0x801380E4, 2)
    JAL(page_draw::page_texts, r.nop());
  BLOCK(0x801380EC, 2)
    JAL(slot_panel, r.nop());
  PAGE_CHOICE_WINDOW_BACKDROP(0x801380F4)
  BLOCK(0x80138110, 2)
    BEQ(s0, zero, ret_zero, r.li(v0, 1));
  BLOCK(0x80138118, 2)
    BEQ(s0, v0, common_exit, r.li(v0, -1));
  BLOCK(0x80138120, 2)
    J(common_exit, r.li(v0, -2));

  // ---- question that empties the selected slot ----
  PAGE_QUESTION(0x80138128)
  BLOCK(0x8013814C, 2)
    BEQ(s0, zero, ret_zero, r.nop());
  BLOCK(0x80138154, 3)
    r.li(v0, 1);
    BEQ(s0, v0, 0x80138168, r.nop());
  BLOCK(0x80138160, 2)                     // second answer: page (1, 5)
    J(0x801380A4, r.nop());
  BLOCK(0x80138168, 20)                    // first answer: state -1, no name, request 2
    SELECTED_SLOT_OFFSET;
    r.lui(v1, hi(gv_card_slots));
    r.addiu(v1, v1, lo(gv_card_slots));
    r.addu(v0, v0, v1);
    r.li(v1, -1);
    r.sh(v1, card_slot_rec::state, v0);
    r.addiu(v0, v0, card_slot_rec::name);
    r.sb(zero, 0, v0);
    r.li(a0, 2);
    r.move(a1, zero);
    r.nop();
    JAL(res_card_request, r.nop());
  BLOCK(0x801381B8, 2)                     // then page 12
    J(0x80137FC0, r.li(a0, 12));

  // ---- page without input ----
  BLOCK(0x801381C0, 2)
    JAL(page_draw::page_texts, r.nop());
  PAGE_WINDOW_AND_BACKDROP(0x801381C8)
  BLOCK(0x801381D8, 2)
    J(ret_zero, r.nop());

  // ---- question that stores into the selected slot ----
  PAGE_QUESTION(0x801381E0)
  BLOCK(0x80138204, 2)
    BEQ(s0, zero, ret_zero, r.li(v0, 1));
  BLOCK(0x8013820C, 2)
    BNE(s0, v0, 0x801380A4, r.li(a0, 8));
  BLOCK(0x80138214, 2)                     // first answer: page 8 ...
    JAL(page_change, r.move(a1, zero));
  BLOCK(0x8013821C, 12)                    // ... the slot re-read after the page change
    SELECTED_SLOT_OFFSET;
    r.lui(a0, hi(gv_card_slots));
    r.addiu(a0, a0, lo(gv_card_slots));
    JAL(res_prepare_card_slot, r.addu(a0, v0, a0));
  BLOCK(0x8013824C, 2)                     // ... then request 2
    J(0x80137FB0, r.li(a0, 2));

  // ---- name entry: when it ends, page 16 with fe_name_exit_arg ----
  BLOCK(0x80138254, 2)
    JAL(name_entry_draw, r.nop());
  BLOCK(0x8013825C, 2)
    JAL(name_entry_step, r.nop());
  BLOCK(0x80138264, 2)
    BEQ(v0, zero, ret_zero, r.li(a0, 16));
  BLOCK(0x8013826C, 3)
    r.lui(v0, hi(fe_name_exit_arg));
    JAL(page_change, r.lh(a1, lo(fe_name_exit_arg), v0));
  BLOCK(0x80138278, 2)
    J(ret_zero, r.nop());

  // ---- name-saving question ----
  BLOCK(0x80138280, 2)
    JAL(name_save_step, r.nop());
  BLOCK(0x80138288, 1)
    r.move(v0, zero);
  BLOCK(0x8013828C, 4)                     // common exit
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
