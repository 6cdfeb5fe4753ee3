// Per-frame input steps of the front-end menus: the two-choice step (guest 0x80139F08)
// and the card-menu input step (guest 0x80139FC8). Both take input only while
// fe_fade_phase is 1.
//
// Sounds: 0 on a cursor move, 3 on an accepted confirm, 1 when the slot choice is left,
// 11 on a new shoulder press, 48 when a choice is refused.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_edge = gv_input + input_rec::edge;
constexpr uint32_t pad_repeat = gv_input + input_rec::repeat;
constexpr uint32_t card_slot = gv_card_status + card_status_rec::slot;

constexpr uint32_t confirm_test = 0x8013A400;
constexpr uint32_t cancel_test = 0x8013A43C;
constexpr uint32_t page_change = 0x8013784C;   // (page, arg)
constexpr uint32_t draw_answers = 0x8013FFEC;  // (answer index): the two answers and the cursor box

constexpr uint32_t pad_input_hi = 0x800E0000;  // upper half of the gv_input words
static_assert((uint32_t{hi(pad_repeat)} << 16) == pad_input_hi && hi(pad_held) == hi(pad_repeat));
static_assert(hi(fe_fade_phase) == hi(fe_choice_index) && hi(fe_menu_index) == hi(fe_item_enabled));
}  // namespace

// Two-choice step: draws the answers with the cursor on the answer held before this
// frame's input; up and down each toggle fe_choice_index; a confirm returns the answer + 1
// (1 first, 2 second), else 0. s1 = 0x80140000 (upper half of the front-end words),
// s0 = 0x800E0000 (upper half of the pad words). Frame 32 bytes: s0, s1, ra at sp+16,
// sp+20, sp+24.
PSX_ROUTINE(80139F08, 80139F24, 80139F58, 80139F80, 80139F98, 80139FA8)
  BLOCK(0x80139F08, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(fe_choice_index));
    r.sw(ra, 24, sp);
    r.lh(a0, lo(fe_choice_index), s1);
    JAL(draw_answers, r.sw(s0, 16, sp));
  BLOCK(0x80139F24, 4)
    r.lh(v1, lo(fe_fade_phase), s1);
    r.li(v0, 1);
    BNE(v1, v0, 0x80139FB4, r.move(v0, zero));
  BLOCK(0x80139F34, 6)
    r.lui(s0, hi(pad_repeat));
    r.lw(v1, lo(pad_repeat), s0);
    r.nop();
    r.li(v0, pad_up);
    BNE(v1, v0, 0x80139F68, r.nop());
  BLOCK(0x80139F4C, 3)
    r.move(a0, zero);
    JAL(res_play_sound, r.nop());
  BLOCK(0x80139F58, 4)                     // toggle
    r.lh(v0, lo(fe_choice_index), s1);
    r.nop();
    r.sltiu(v0, v0, 1);
    r.sh(v0, lo(fe_choice_index), s1);
  BLOCK(0x80139F68, 4)                     // the repeat word is read again
    r.lw(v1, lo(pad_repeat), s0);
    r.li(v0, pad_down);
    BNE(v1, v0, 0x80139F90, r.move(a0, zero));
  BLOCK(0x80139F78, 2)
    JAL(res_play_sound, r.nop());
  BLOCK(0x80139F80, 4)                     // toggle
    r.lh(v0, lo(fe_choice_index), s1);
    r.nop();
    r.sltiu(v0, v0, 1);
    r.sh(v0, lo(fe_choice_index), s1);
  BLOCK(0x80139F90, 2)
    JAL(confirm_test, r.nop());
  BLOCK(0x80139F98, 2)
    BEQ(v0, zero, 0x80139FB4, r.li(a0, 3));
  BLOCK(0x80139FA0, 2)
    JAL(res_play_sound, r.nop());
  BLOCK(0x80139FA8, 3)
    r.lh(v0, lo(fe_choice_index), s1);
    r.nop();
    r.addiu(v0, v0, 1);
  BLOCK(0x80139FB4, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Address of card_slot_rec.state of the selected slot, 0x800E1A00 + 1952*s, into at; the
// state is then read with lh v0, 0x1A00(at). Eleven instructions with the load.
#define SELECTED_SLOT_STATE()                  \
    r.lui(v1, hi(card_slot));                  \
    r.lh(v1, lo(card_slot), v1);               \
    r.nop();                                   \
    r.sll(v0, v1, 4);                          \
    r.subu(v0, v0, v1);                        \
    r.sll(v0, v0, 2);                          \
    r.addu(v0, v0, v1);                        \
    r.sll(v0, v0, 5);                          \
    r.lui(at, hi(gv_card_slots));              \
    r.addu(at, at, v0);                        \
    r.lh(v0, lo(gv_card_slots), at);

// Items 2, 3 and 4 of the slot choice, blocks B (3), B + 12 (13) and B + 64 (2): any item
// but ITEM goes on to NEXT; ITEM needs a save in the selected slot, so an empty slot is
// refused (sound 48 at 0x8013A350), else sound 3 before the item's page.
#define SLOT_ITEM_NEEDING_SAVE(B, ITEM, NEXT)  \
  BLOCK((B), 3)                                \
    r.li(v0, ITEM);                            \
    BNE(v1, v0, NEXT, r.nop());                \
  BLOCK((B) + 12, 13)                          \
    SELECTED_SLOT_STATE()                      \
    BLTZ(v0, 0x8013A350, r.li(a0, 48));        \
  BLOCK((B) + 64, 2)                           \
    JAL(res_play_sound, r.li(a0, 3));

// Card-menu input step: keeps fe_shoulder_held current, moves the cursor over the enabled
// items of the five-item list, and in the slot choice (fe_slot_mode = 1) picks one of the
// four save slots and acts on the item for it. Returns -4 when item 0 is confirmed, else
// 0. s0 = 0x80140000 (upper half of the front-end words). Frame 24 bytes: s0 at sp+16, ra
// at sp+20.
//
// The search for the next enabled item stops after one full turn of the list (five
// steps), so a list with no enabled item leaves the cursor where it was instead of
// searching for ever; a1 counts the steps.
PSX_ROUTINE(80139FC8, 8013A044, 8013A070, 8013A0DC, 8013A14C, 8013A15C, 8013A17C, 8013A19C,
            8013A1AC, 8013A1C0, 8013A1D0, 8013A1F0, 8013A29C, 8013A2EC, 8013A33C, 8013A24C,
            8013A348, 8013A358, 8013A37C, 8013A3BC)
  BLOCK(0x80139FC8, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, hi(fe_fade_phase));
    r.sw(ra, 20, sp);
    r.lh(v1, lo(fe_fade_phase), s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013A3EC, r.move(v0, zero));   // not steady: nothing is touched
  BLOCK(0x80139FE8, 7)                     // shoulder indicator
    r.sh(zero, lo(fe_shoulder_held), s0);
    r.lui(v0, hi(pad_held));
    r.lw(a0, lo(pad_held), v0);
    r.nop();
    r.andi(a1, a0, 0x4);
    BEQ(a1, zero, 0x8013A018, r.nop());
  BLOCK(0x8013A004, 5)                     // 0x4 held: the indicator takes fe_fade_phase (1)
    r.sh(v1, lo(fe_shoulder_held), s0);
    r.lui(v0, hi(pad_edge));
    r.lw(v0, lo(pad_edge), v0);
    J(0x8013A034, r.and_(v0, v0, a1));
  BLOCK(0x8013A018, 3)
    r.andi(a1, a0, 0x8);
    BEQ(a1, zero, 0x8013A044, r.li(v0, 2));
  BLOCK(0x8013A024, 4)                     // 0x8 held
    r.sh(v0, lo(fe_shoulder_held), s0);
    r.lui(v0, hi(pad_edge));
    r.lw(v0, lo(pad_edge), v0);
    r.and_(v0, v0, a1);
  BLOCK(0x8013A034, 2)                     // newly pressed: sound 11
    BEQ(v0, zero, 0x8013A044, r.nop());
  BLOCK(0x8013A03C, 2)
    JAL(res_play_sound, r.li(a0, 11));
  BLOCK(0x8013A044, 4)
    r.lh(v0, lo(fe_slot_mode), s0);
    r.nop();
    BNE(v0, zero, 0x8013A1A4, r.nop());
  BLOCK(0x8013A054, 5)                     // item list: up
    r.lui(v0, hi(pad_repeat));
    r.lw(v1, lo(pad_repeat), v0);
    r.li(v0, pad_up);
    BNE(v1, v0, 0x8013A0C0, r.nop());
  BLOCK(0x8013A068, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013A070, 1)
    r.li(a1, 5);
  BLOCK(0x8013A074, 7)                     // previous item, 4 after 0
    r.lhu(v0, lo(fe_menu_index), s0);
    r.addiu(a1, a1, -1);
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(fe_menu_index), s0);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013A098, r.sra(v0, v0, 16));
  BLOCK(0x8013A090, 2)
    r.li(v0, 4);
    r.sh(v0, lo(fe_menu_index), s0);
  BLOCK(0x8013A098, 6)
    r.sll(v0, v0, 1);
    r.addu(v0, v0, s0);
    r.lh(v1, lo(fe_item_enabled), v0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013A134, r.nop());
  BLOCK(0x8013A0B0, 2)
    BGTZ(a1, 0x8013A074, r.nop());
  BLOCK(0x8013A0B8, 2)
    J(0x8013A134, r.nop());
  BLOCK(0x8013A0C0, 5)                     // item list: down
    r.lui(v0, hi(pad_repeat));
    r.lw(v1, lo(pad_repeat), v0);
    r.li(v0, pad_down);
    BNE(v1, v0, 0x8013A134, r.nop());
  BLOCK(0x8013A0D4, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013A0DC, 1)
    r.li(a1, 5);
  BLOCK(0x8013A0E0, 9)                     // next item, 0 after 4
    r.lhu(v0, lo(fe_menu_index), s0);
    r.addiu(a1, a1, -1);
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(fe_menu_index), s0);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v1, v0, 5);
    BNE(v1, zero, 0x8013A10C, r.nop());
  BLOCK(0x8013A104, 2)
    r.sh(zero, lo(fe_menu_index), s0);
    r.move(v0, zero);
  BLOCK(0x8013A10C, 6)
    r.sll(v0, v0, 1);
    r.addu(v0, v0, s0);
    r.lh(v1, lo(fe_item_enabled), v0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x8013A134, r.nop());
  BLOCK(0x8013A124, 2)
    BGTZ(a1, 0x8013A0E0, r.nop());
  BLOCK(0x8013A12C, 2)
    J(0x8013A134, r.nop());
  BLOCK(0x8013A134, 4)                     // the item under the cursor
    r.lh(v0, lo(fe_menu_index), s0);
    r.nop();
    BNE(v0, zero, 0x8013A164, r.nop());
  BLOCK(0x8013A144, 2)                     // item 0: confirm leaves the card menu
    JAL(confirm_test, r.nop());
  BLOCK(0x8013A14C, 2)
    BEQ(v0, zero, 0x8013A3EC, r.nop());
  BLOCK(0x8013A154, 2)
    JAL(res_play_sound, r.li(a0, 3));
  BLOCK(0x8013A15C, 2)
    J(0x8013A3F0, r.li(v0, -4));
  BLOCK(0x8013A164, 2)
    BLTZ(v0, 0x8013A3EC, r.slti(v0, v0, 5));
  BLOCK(0x8013A16C, 2)
    BEQ(v0, zero, 0x8013A3EC, r.nop());
  BLOCK(0x8013A174, 2)                     // items 1-4: confirm opens the slot choice
    JAL(confirm_test, r.nop());
  BLOCK(0x8013A17C, 2)
    BEQ(v0, zero, 0x8013A3EC, r.nop());
  BLOCK(0x8013A184, 6)
    r.li(v0, 1);
    r.lui(at, hi(fe_slot_mode));
    r.sh(v0, lo(fe_slot_mode), at);
    r.li(a0, 3);
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013A19C, 2)                     // the slot choice starts on slot 0
    J(0x8013A3E4, r.lui(v1, hi(card_slot)));
  BLOCK(0x8013A1A4, 2)                     // slot choice: cancel first
    JAL(cancel_test, r.nop());
  BLOCK(0x8013A1AC, 2)
    BEQ(v0, zero, 0x8013A1C8, r.nop());
  BLOCK(0x8013A1B4, 3)
    r.sh(zero, lo(fe_slot_mode), s0);
    JAL(res_play_sound, r.li(a0, 1));
  BLOCK(0x8013A1C0, 2)
    J(0x8013A3EC, r.nop());
  BLOCK(0x8013A1C8, 2)
    JAL(confirm_test, r.nop());
  BLOCK(0x8013A1D0, 2)
    BEQ(v0, zero, 0x8013A360, r.nop());
  BLOCK(0x8013A1D8, 4)                     // v1 = the item for the whole dispatch
    r.lh(v1, lo(fe_menu_index), s0);
    r.li(v0, 1);
    BNE(v1, v0, 0x8013A254, r.nop());
  BLOCK(0x8013A1E8, 2)                     // item 1
    JAL(res_play_sound, r.li(a0, 3));
  BLOCK(0x8013A1F0, 15)
    r.lui(v1, hi(card_slot));
    r.lh(v1, lo(card_slot), v1);
    r.nop();
    r.sll(v0, v1, 4);
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(gv_card_slots));
    r.addiu(v1, v1, lo(gv_card_slots));
    r.addu(v0, v0, v1);
    r.lh(v0, card_slot_rec::state, v0);
    r.nop();
    BGEZ(v0, 0x8013A340, r.li(a0, 13));          // a save: page 13
  BLOCK(0x8013A22C, 4)
    r.lh(v0, lo(fe_card_flag), s0);
    r.nop();
    BNE(v0, zero, 0x8013A340, r.li(a0, 4));      // empty, flag set: page 4
  BLOCK(0x8013A23C, 4)                           // empty: request 0, then page 6
    r.move(a0, zero);
    r.move(a1, zero);
    JAL(res_card_request, r.nop());
  BLOCK(0x8013A24C, 2)
    J(0x8013A340, r.li(a0, 6));
  SLOT_ITEM_NEEDING_SAVE(0x8013A254, 2, 0x8013A2A4)   // item 2: page 5
  BLOCK(0x8013A29C, 2)
    J(0x8013A340, r.li(a0, 5));
  SLOT_ITEM_NEEDING_SAVE(0x8013A2A4, 3, 0x8013A2F4)   // item 3: page 15
  BLOCK(0x8013A2EC, 2)
    J(0x8013A340, r.li(a0, 15));
  SLOT_ITEM_NEEDING_SAVE(0x8013A2F4, 4, 0x8013A3EC)   // item 4: page 7; any other item does nothing
  BLOCK(0x8013A33C, 1)
    r.li(a0, 7);
  BLOCK(0x8013A340, 2)                           // the page change of every item
    JAL(page_change, r.move(a1, zero));
  BLOCK(0x8013A348, 2)
    J(0x8013A3EC, r.nop());
  BLOCK(0x8013A350, 2)                           // refusal
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013A358, 2)
    J(0x8013A3EC, r.nop());
  BLOCK(0x8013A360, 5)                           // slot choice: up
    r.lui(v0, hi(pad_repeat));
    r.lw(v1, lo(pad_repeat), v0);
    r.li(v0, pad_up);
    BNE(v1, v0, 0x8013A3A4, r.nop());
  BLOCK(0x8013A374, 2)
    JAL(res_play_sound, r.move(a0, zero));
  BLOCK(0x8013A37C, 8)                           // previous slot, 3 after 0
    r.lui(v1, hi(card_slot));
    r.lhu(v0, lo(card_slot), v1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, lo(card_slot), v1);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x8013A3EC, r.nop());
  BLOCK(0x8013A39C, 2)
    J(0x8013A3E8, r.li(v0, 3));
  BLOCK(0x8013A3A4, 3)                           // slot choice: down
    r.li(v0, pad_down);
    BNE(v1, v0, 0x8013A3EC, r.nop());
  BLOCK(0x8013A3B0, 3)
    r.move(a0, zero);
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013A3BC, 10)                          // next slot, 0 after 3
    r.lui(v1, hi(card_slot));
    r.lhu(v0, lo(card_slot), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, lo(card_slot), v1);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, 4);
    BNE(v0, zero, 0x8013A3EC, r.nop());
  BLOCK(0x8013A3E4, 1)
    r.move(v0, zero);
  BLOCK(0x8013A3E8, 1)                           // store the wrapped slot
    r.sh(v0, lo(card_slot), v1);
  BLOCK(0x8013A3EC, 1)
    r.move(v0, zero);
  BLOCK(0x8013A3F0, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
