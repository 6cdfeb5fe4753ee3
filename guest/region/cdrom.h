// The region program's CD-ROM library: its words, records and routine addresses
// (region_main, guest base 0x80100000).
#pragma once

#include <cstdint>

namespace region {

// cdread: the sector read engine
// ---- the read engine's routines ----
constexpr uint32_t rg_cd_read_pause_done = 0x8011FCB4;   // done callback of the closing pause
constexpr uint32_t rg_cd_read_event = 0x8011FCE8;        // ready callback: a0 = data result, a1 = response bytes
constexpr uint32_t rg_cd_read_dma_done = 0x8011FF5C;     // DMA channel 3 completion (background-DMA option)
constexpr uint32_t rg_cd_read_restart = 0x8012002C;      // a0 = 0 first start, else restart; v0 = sectors left or -1
constexpr uint32_t rg_cd_read_stop = 0x80120214;         // ends a read early (no user callback)
constexpr uint32_t rg_cd_read_start = 0x801203B4;        // a0 = sectors, a1 = destination, a2 = mode; v0 = 1 under way
constexpr uint32_t rg_cd_read_wait = 0x80120550;         // a0 = 0 wait, else poll; a1 = 8-byte response buffer or 0

// ---- the read engine's words ----
constexpr uint32_t gv_cd_read_callback = 0x801336D0;     // u32 routine: a0 = 2 complete / 5 given up, a1 = response
constexpr uint32_t gv_cd_read_flags = 0x801336D4;        // u32: bit 0 the background-DMA option
constexpr uint32_t gv_cd_read_count = 0x80133AA0;        // s32 sectors in the run
constexpr uint32_t gv_cd_read_dest = 0x80133AA4;         // u32 where the first sector goes
constexpr uint32_t gv_cd_read_ptr = 0x80133AA8;          // u32 where the next sector goes
constexpr uint32_t gv_cd_read_mode = 0x80133AAC;         // u32 the start's mode with bit 5; low byte to the drive
constexpr uint32_t gv_cd_read_words = 0x80133AB0;        // s32 words moved per sector
constexpr uint32_t gv_cd_read_left = 0x80133AB4;         // s32 sectors to come; 0 complete, -1 failed
constexpr uint32_t gv_cd_read_event_time = 0x80133AB8;   // s32 blank count of the last sector event or start
constexpr uint32_t gv_cd_read_start_time = 0x80133ABC;   // s32 blank count the 1200-blank limit runs from
constexpr uint32_t gv_cd_read_sector = 0x80133AC0;       // s32 sector number the next header must hold
constexpr uint32_t gv_cd_read_pausing = 0x80133AC4;      // s32 1 while the closing pause is outstanding
constexpr uint32_t gv_cd_read_saved_done = 0x80133AC8;   // u32 done callback found by the start
constexpr uint32_t gv_cd_read_saved_ready = 0x80133ACC;  // u32 ready callback found by the start
constexpr uint32_t gv_cd_read_saved_dma = 0x80133AD0;    // u32 DMA channel 3 handler found by the start
constexpr uint32_t gv_cd_read_response = 0x80133AD4;     // u32 response bytes of the last sector event; 0 after a (re)start
constexpr uint32_t txt_cd_read_wrong_sector = 0x80100974;
constexpr uint32_t txt_cd_read_lid_open = 0x8010098C;
constexpr uint32_t txt_cd_read_retry = 0x801009A4;
constexpr uint32_t cd_read_mode_bits = 0x20;             // always in the drive mode: sectors from their header on
constexpr uint32_t cd_read_layout_bits = 0x30;           // of the start's mode: the sector layout
constexpr uint32_t cd_read_words_data = 512, cd_read_words_whole = 585, cd_read_words_other = 582;
constexpr uint32_t cd_read_header_words = 3;
constexpr int32_t cd_read_time_limit = 1200;             // blanks from the read's start
constexpr int32_t cd_read_stall_blanks = 60;             // blanks without a sector event
constexpr uint32_t cd_read_pause_blanks = 120;           // blanks a closing pause is waited for

// Routines of the library that the engine calls (built with the command layer, the start-up
// and the disc positions).
constexpr uint32_t rg_cd_get_status = 0x8011D564;        // v0 = gv_cd_status (low byte)
constexpr uint32_t rg_cd_get_last_mode = 0x8011D574;     // v0 = gv_cd_last_mode
constexpr uint32_t rg_cd_get_last_pos = 0x8011D594;      // v0 = address of gv_cd_last_pos
constexpr uint32_t rg_cd_abort = 0x8011D60C;             // the drive interface back to idle
constexpr uint32_t rg_cd_data_result = 0x8011D6C8;       // a0 = 0 wait / 1 look once, a1 = buffer or 0
constexpr uint32_t rg_cd_set_done_callback = 0x8011D6E8; // a0 = routine or 0; v0 = the previous one
constexpr uint32_t rg_cd_set_ready_callback = 0x8011D6FC;// a0 = routine or 0; v0 = the previous one
constexpr uint32_t rg_cd_command = 0x8011D710;           // a0 = code, a1 = parameters, a2 = response; v0 = 1 acknowledged
constexpr uint32_t rg_cd_command_sent = 0x8011D84C;      // a0 = code, a1 = parameters; v0 = 1 written
constexpr uint32_t rg_cd_command_done = 0x8011D980;      // as rg_cd_command; v0 = 1 completed
constexpr uint32_t rg_cd_dma_read = 0x8011DAEC;          // a0 = destination, a1 = words; returns when moved
constexpr uint32_t rg_cd_dma_begin = 0x8011DB0C;         // a0 = destination, a1 = words; returns with it running
constexpr uint32_t rg_cd_dma_handler = 0x8011DB2C;       // a0 = DMA channel 3 handler or 0; v0 = the previous one
constexpr uint32_t rg_cd_dma_wait = 0x8011DB50;          // a0 = 0 wait for the end, else look once
constexpr uint32_t rg_cd_pos_to_sector = 0x80120788;     // a0 = cd_pos_rec; v0 = sector (s32)
constexpr uint32_t cd_cmd_status = 1, cd_cmd_set_pos = 2, cd_cmd_read = 6, cd_cmd_pause = 9, cd_cmd_set_mode = 0x0E;
constexpr uint32_t cd_status_lid_open = 0x10, cd_status_active = 0xE0;
constexpr uint32_t cd_result_data_ready = 1, cd_result_complete = 2, cd_result_failed = 5;

}  // namespace region
