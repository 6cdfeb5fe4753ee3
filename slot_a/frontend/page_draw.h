// Pieces of guest code that the card pages draw their frame with, in the card menu's state
// machine, the card screens' page step and the name's save-confirmation step: the page
// texts 0x8014016C, the two-choice step 0x80139F08, the standard frame window 0x80139A3C
// (a0 = 4) and the 3D backdrop 0x80139A68. Each routine carries its own copy of these
// calls at its own addresses; the macros write the guest instructions of one copy.
#pragma once

#include "psx_routine.h"

namespace page_draw {
constexpr uint32_t page_texts = 0x8014016C;    // the texts of the current card page
constexpr uint32_t two_choice = 0x80139F08;    // 0, or the confirmed answer + 1
constexpr uint32_t frame_window = 0x80139A3C;  // the standard frame window, a0 = 4
constexpr uint32_t backdrop = 0x80139A68;      // the rotating 3D backdrop
}  // namespace page_draw

// Two blocks of 2 instructions from B: the standard window, then the backdrop.
#define PAGE_WINDOW_AND_BACKDROP(B)                                  \
  BLOCK((B), 2)                                                      \
    JAL(page_draw::frame_window, r.li(a0, 4));                       \
  BLOCK((B) + 8, 2)                                                  \
    JAL(page_draw::backdrop, r.nop());

// Three blocks of 2, 3 and 2 instructions from B: the two-choice step, its answer kept in
// s0, the standard window and the backdrop.
#define PAGE_CHOICE_WINDOW_BACKDROP(B)                               \
  BLOCK((B), 2)                                                      \
    JAL(page_draw::two_choice, r.nop());                             \
  BLOCK((B) + 8, 3)                                                  \
    r.move(s0, v0);                                                  \
    JAL(page_draw::frame_window, r.li(a0, 4));                       \
  BLOCK((B) + 20, 2)                                                 \
    JAL(page_draw::backdrop, r.nop());

// A question page, four blocks (9 instructions) from B: the page texts, then
// PAGE_CHOICE_WINDOW_BACKDROP at B + 8.
#define PAGE_QUESTION(B)                                             \
  BLOCK((B), 2)                                                      \
    JAL(page_draw::page_texts, r.nop());                             \
  PAGE_CHOICE_WINDOW_BACKDROP((B) + 8)
