// Guest data of the card screens' page machine: the page step 0x8013D238 with its
// two-choice selector and timer row, and the page entry 0x8013CD1C with its entry actions
// (the transfer of counts between the running game and a card record).
#pragma once

#include <cstdint>

#include "guest/frontend/card_loops.h"     // fe_card_choice, fe_card_value, the game's count fields
#include "guest/frontend/card_requests.h"  // fe_card_attempts, fe_card_confirm, card_block_counts
#include "guest/records.h"

// ---- state words ----
constexpr uint32_t fe_card_anim_count = 0x8013F294;  // u32, compared signed: frame 1..90 of the count animation
constexpr uint32_t fe_card_page_stamp = 0x8013F298;  // u32: vertical-blank count when a timed page was entered
// 12 x s16 each, indexed like fe_card_value ([1..5] the game's counts, [7..11] the card's).
constexpr uint32_t fe_card_delta = 0x8013F5FC;       // the transfer amounts
constexpr uint32_t fe_card_base = 0x8013F614;        // fe_card_value as it was when the amounts were computed

// ---- page tables (guest data of the overlay), one code address per page 14..49 ----
constexpr uint32_t fe_card_enter_table = 0x8013EEE8;  // entry action of the page entry
constexpr uint32_t fe_card_step_table = 0x8013EF78;   // step block of the page step
constexpr uint32_t fe_card_first_page = 14;
constexpr uint32_t fe_card_page_count = 36;

// The count block (card_block_rec.counts, seven s32) of the card data block. Word order:
// count 1, count 5, count 4, count 3, count 2, a word carried unchanged, the single value.
constexpr uint32_t gv_card_counts = gv_card_buf + card_block_counts;  // 0x800E1990
constexpr uint32_t card_block_count_words = 7;

// ---- routines ----
constexpr uint32_t fe_card_page_step = 0x8013D238;  // v0 = 1: the player leaves the card screen
constexpr uint32_t fe_card_selector = 0x8013E30C;   // v0 = 1: start pressed
constexpr uint32_t fe_card_timer_row = 0x8013ED0C;

// Entry actions of the page entry (contents of fe_card_enter_table).
constexpr uint32_t fe_enter_stamp = 0x8013CD5C;         // fe_card_page_stamp := the vertical-blank count
constexpr uint32_t fe_enter_prepare = 0x8013CD70;       // amounts and the work block's count block
constexpr uint32_t fe_enter_load_values = 0x8013D030;   // the card's values into fe_card_value (a1 = 0)
constexpr uint32_t fe_enter_apply = 0x8013D08C;         // the game's counts grow; the card block takes the work block's
constexpr uint32_t fe_enter_cursor = 0x8013D150;        // fe_choice_index := 1
constexpr uint32_t fe_enter_confirmation = 0x8013D158;  // fe_card_confirm := 0, fe_choice_index := 1
constexpr uint32_t fe_enter_attempts = 0x8013D170;      // fe_card_attempts := 0
constexpr uint32_t fe_enter_status_kind = 0x8013D17C;   // card_status_rec.info := 11
constexpr uint32_t fe_enter_none = 0x8013D188;          // the common exit: no action

// Step blocks of the page step (contents of fe_card_step_table).
constexpr uint32_t fe_step_message = 0x8013D280;
constexpr uint32_t fe_step_leave = 0x8013D290;
constexpr uint32_t fe_step_selector = 0x8013D2A8;
constexpr uint32_t fe_step_panel_menu = 0x8013D2C8;
constexpr uint32_t fe_step_panel_confirm = 0x8013D318;
constexpr uint32_t fe_step_count_animation = 0x8013D368;
constexpr uint32_t fe_step_status = 0x8013D528;
constexpr uint32_t fe_step_timer = 0x8013D580;
constexpr uint32_t fe_step_confirm = 0x8013D598;
constexpr uint32_t fe_step_menu = 0x8013D5D0;
constexpr uint32_t fe_step_confirmation = 0x8013D60C;
constexpr uint32_t fe_step_plain = 0x8013D65C;

// ---- the pages the page machine names itself ----
constexpr uint32_t fe_page_timed = 21;           // the timer row lights only on this page
constexpr uint32_t fe_page_menu_first = 25;      // the menu step's first item
constexpr uint32_t fe_page_counts_kept = 29;     // entered with a1 = 1 (the shown values stay)
constexpr uint32_t fe_page_panel_first = 32;     // the panel menu's first item
constexpr uint32_t fe_page_single_down = 31;     // selector, choice 0: the card's single value is below the game's
constexpr uint32_t fe_page_counts = 40;          // selector, choice 1
constexpr uint32_t fe_page_single_up = 49;       // selector, choice 0 otherwise
constexpr uint32_t fe_card_kind_ready = 11;      // card_status_rec.info of a card the status page may confirm
constexpr uint32_t fe_card_anim_frames = 90;     // frames of the count animation

// ---- caps of the game's counts ----
constexpr int32_t fe_count1_cap = 100;
constexpr int32_t fe_count_cap = 99;             // counts 2..5 (counts 4 and 5 also by counts 2 and 3)
