// Guest data of the frontend overlay that the card-screen entry and the two card loops
// use: the card-screen state words, the snapshot of the running game's values and the
// VRAM rectangle blanked when a card loop ends. The values live in guest RAM.
#pragma once

#include <cstdint>

// ---- card-screen state words ----
constexpr uint32_t fe_card_screen = 0x8013F280;      // u32, read signed: 0 card menu screen, 1 first card loop, 2 second card loop
constexpr uint32_t fe_card_req_failed = 0x8013F284;  // u16: card-driver request failure flag; 1 when a visit starts
constexpr uint32_t fe_card_choice = 0x8013F288;      // u32: choice of the card screens' two-choice selector

// ---- the values the card screens show and compare ----
// 12 x s16: words 0..5 the running game's (filled once per visit), 6..11 a card record's.
constexpr uint32_t fe_card_value = 0x8013F5E4;
constexpr uint32_t fe_card_value_count = 12;
// Where words 1..5 of the snapshot come from (offsets from gv_main).
constexpr uint32_t card_snapshot_src1 = 0x813C;      // u16
constexpr uint32_t card_snapshot_src2 = 0x8154;      // u16
constexpr uint32_t card_snapshot_src3 = 0x8156;      // u16
constexpr uint32_t card_snapshot_src4 = 0x8E71;      // u8 (first byte of main_rec.counter_8e71)
constexpr uint32_t card_snapshot_src5 = 0x8E72;      // u8

// ---- card loops ----
constexpr uint32_t fe_card_clear_rect = 0x8013EEE0;  // 4 x s16: x, y, w, h blanked black when a card loop ends
constexpr uint32_t card_work_block = 0x80158000;     // the card loops' work block (card_status_rec.data_ptr)
