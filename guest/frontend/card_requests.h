// Guest data and routines of the frontend overlay around the first card loop's worker
// thread: its page table, the card result handlers with their tables and counters, the
// four card-driver request wrappers, and the serial-port driver entries they call.
#pragma once

#include <cstdint>

#include "guest/frontend/sio.h"

// ---- card-screen words the result handlers read ----
constexpr uint32_t fe_card_attempts = 0x8013F28C;  // u16, tested signed: calls of the retry handler since the page entry cleared it
constexpr uint32_t fe_card_confirm = 0x8013F290;   // u32: set once the player confirmed; cleared by the page entry

// ---- tables (guest data that comes with the overlay) ----
// Guest code address of the worker thread's case for each page 14..48 (entry k: page 14 + k).
constexpr uint32_t fe_card_thread_tab = 0x8013F008;
constexpr uint32_t fe_card_thread_first_page = 14;
constexpr uint32_t fe_card_thread_pages = 35;
// Eight tables of ten code addresses, one per result handler (table k at +40k belongs to
// handler k + 1); word i is the reaction to result code i - 8.
constexpr uint32_t fe_card_result_tabs = 0x8013F140;
constexpr uint32_t fe_card_result_tab_size = 40;
constexpr uint32_t fe_card_result_tab(uint32_t handler) { return fe_card_result_tabs + fe_card_result_tab_size * (handler - 1); }

// ---- routines ----
constexpr uint32_t fe_card_thread_body = 0x8013D688;  // worker-thread body of the first card loop
constexpr uint32_t fe_card_page_enter = 0x8013CD1C;   // a0 = page, a1 = 0: the card screens' page entry
constexpr uint32_t fe_card_page_change = 0x8013784C;  // a0 = page, a1 = argument: the front end's card-data step
// The result handlers 1..8 and the retry handler.
constexpr uint32_t fe_card_result_handlers[8] = {0x8013D92C, 0x8013DA00, 0x8013DA7C, 0x8013DB48,
                                                 0x8013DBF0, 0x8013DC78, 0x8013DDF0, 0x8013DEB4};
constexpr uint32_t fe_card_retry_handler = 0x8013DF40;
// The card-driver request wrappers: one blocking request on port 0 each.
constexpr uint32_t fe_card_request19 = 0x8013E098;  // sets fe_card_req_failed from the outcome
constexpr uint32_t fe_card_request12 = 0x8013E114;  // v0 = first halfword of the 32-byte reply
constexpr uint32_t fe_card_request6 = 0x8013E188;   // a0 non-zero: clears the work block's counts first
constexpr uint32_t fe_card_request7 = 0x8013E22C;

// ---- the work block's count words that request 6 resets (card_status_rec.data_ptr + ...) ----
constexpr uint32_t card_block_counts = 0x110;       // seven s32: five counts, one kept word, the single value
constexpr uint32_t card_block_single = 0x128;       // word 6

