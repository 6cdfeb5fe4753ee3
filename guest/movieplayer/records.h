// Guest data of the movie player overlay (slot A, guest 0x80136000): the decode record
// movie_rec, the stream's frame header and coded frame, the register pointer words and the
// table blocks of the motion-decoder driver, the coefficient code table and the packed
// built-in table of the frame decoder, the buffers and the texts. Everything lies in the
// overlay's guest image behind (or between) its routines; the routines read and write it
// where it lies. The module's routine addresses are named here too, for the callers and
// the tests.
#pragma once

#include <cstdint>

#include "guest/records.h"

// ---- routines of the module ----
// Screen root and playback.
constexpr uint32_t mv_root = 0x801385B0;              // entered by a register jump; no body of its own
constexpr uint32_t mv_play = 0x801386FC;              // the playback loop
constexpr uint32_t mv_rec_setup = 0x801389CC;         // movie_rec set-up (a1..a3, sp+16 = area origins)
constexpr uint32_t mv_frame_wait = 0x80138D70;        // waits for movie_rec.frame_done
// Stream start and restart.
constexpr uint32_t mv_stream_start = 0x80138A34;      // a0 = cd file record, a1 = completion routine
constexpr uint32_t mv_stream_restart = 0x80138E30;    // a0 = disc position record
constexpr uint32_t mv_slice_done = 0x80138AA0;        // decoder-output completion routine (guest code, untranslated)
constexpr uint32_t mv_slice_done_end = 0x80138BCC;    // its code runs up to here (exclusive)
// Frame fetch.
constexpr uint32_t mv_frame_fetch = 0x80138BCC;       // a0 = movie_rec; v0 = -1 when no frame came
constexpr uint32_t mv_frame_poll = 0x80138C50;        // a0 = movie_rec; v0 = coded frame or 0
// Frame decode.
constexpr uint32_t mv_frame_decode = 0x80137720;      // a0 = coded frame, a1 = decoder input buffer
constexpr uint32_t mv_plane_unpack = 0x801379B0;      // a0 = dest, a1 = packed planes, a2 = bytes
// Built-in table.
constexpr uint32_t mv_table_unpack = 0x80136820;      // a0 = 0x11000-byte buffer
// Motion-decoder driver.
constexpr uint32_t mv_dec_reset = 0x80136000;         // a0 = mode (0: callbacks reset too)
constexpr uint32_t mv_dec_set_quant = 0x801360C0;     // a0 = 32 words of quantisation tables
constexpr uint32_t mv_dec_start = 0x80136158;         // a0 = decoder input buffer, a1 = flags
constexpr uint32_t mv_dec_out_start = 0x801361D4;     // a0 = destination, a1 = words
constexpr uint32_t mv_dec_in_callback = 0x8013626C;   // a0 = routine for channel 0's end
constexpr uint32_t mv_dec_out_callback = 0x80136290;  // a0 = routine for channel 1's end
constexpr uint32_t mv_dec_reset_mode = 0x801362B4;    // a0 = mode 0 or 1
constexpr uint32_t mv_dec_send = 0x801363A4;          // a0 = input block, a1 = parameter words
constexpr uint32_t mv_dec_receive = 0x80136434;       // a0 = destination, a1 = words
constexpr uint32_t mv_dec_in_wait = 0x801364C0;       // v0 = 0 free, -1 after the time-out
constexpr uint32_t mv_dec_out_wait = 0x80136554;      // v0 = 0 free, -1 after the time-out
constexpr uint32_t mv_dec_status = 0x801365E8;        // v0 = the decoder status word
constexpr uint32_t mv_dec_recover = 0x80136600;       // a0 = name of the wait that timed out
// Guest words between the driver's routines that belong to no routine.
constexpr uint32_t mv_untranslated_a = 0x80136034, mv_untranslated_a_end = 0x801360C0;
constexpr uint32_t mv_untranslated_b = 0x801361F4, mv_untranslated_b_end = 0x8013626C;

// ---- motion-decoder driver data ----
// Register pointer words: each holds the address of one hardware register; the driver
// loads the pointer word at every use.
constexpr uint32_t gv_dma0_addr_reg = 0x801367E0;     // channel 0 memory address
constexpr uint32_t gv_dma0_block_reg = 0x801367E4;    // channel 0 block control
constexpr uint32_t gv_dma0_ctrl_reg = 0x801367E8;     // channel 0 control
constexpr uint32_t gv_dma1_addr_reg = 0x801367EC;     // channel 1 memory address
constexpr uint32_t gv_dma1_block_reg = 0x801367F0;    // channel 1 block control
constexpr uint32_t gv_dma1_ctrl_reg = 0x801367F4;     // channel 1 control
constexpr uint32_t gv_dec_data_reg = 0x80136810;      // decoder command/parameter register
constexpr uint32_t gv_dec_ctrl_reg = 0x80136814;      // decoder control (write) / status (read)
constexpr uint32_t gv_dma_enable_reg = 0x80136818;    // DMA control register (channel enables)
// The register addresses the image's pointer words hold.
constexpr uint32_t io_dma0_addr = 0x1F801080;
constexpr uint32_t io_dma0_block = 0x1F801084;
constexpr uint32_t io_dma0_ctrl = 0x1F801088;
constexpr uint32_t io_dma1_addr = 0x1F801090;
constexpr uint32_t io_dma1_block = 0x1F801094;
constexpr uint32_t io_dma1_ctrl = 0x1F801098;
constexpr uint32_t io_dma_enable = 0x1F8010F0;
constexpr uint32_t io_dec_data = 0x1F801820;
constexpr uint32_t io_dec_ctrl = 0x1F801824;
// Register values.
constexpr uint32_t dec_ctrl_reset = 0x80000000;       // decoder control: reset
constexpr uint32_t dec_ctrl_requests_on = 0x60000000; // decoder control: data-in and data-out requests on
constexpr uint32_t dec_status_busy = 0x20000000;      // decoder status bit 29: a command's input is outstanding
constexpr uint32_t dma_enable_dec_bits = 0x88;        // DMA control bits 3 (channel 0) and 7 (channel 1)
constexpr uint32_t dma0_ctrl_start = 0x01000201;      // start, block requests, memory to device
constexpr uint32_t dma1_ctrl_start = 0x01000200;      // start, block requests, device to memory
constexpr uint32_t dma_ctrl_running = 0x01000000;     // control bit 24: the transfer runs
constexpr uint32_t dma_block_words = 32;              // block control low half: whole blocks of 32 words
constexpr uint32_t dec_in_wait_count = 0x100000;      // polls of the driver's waits before the time-out
// Table blocks: a command word, then 32 parameter words.
constexpr uint32_t gv_dec_quant_block = 0x801366D0;   // quantisation tables: words 0-15 at +4, 16-31 at +0x44
constexpr uint32_t gv_dec_quant_words = 0x801366D4;
constexpr uint32_t gv_dec_quant_words_hi = 0x80136714;
constexpr uint32_t gv_dec_scale_block = 0x80136754;   // scale table at +4
constexpr uint32_t gv_dec_scale_words = 0x80136758;
constexpr uint32_t dec_table_words = 32;
// Texts.
constexpr uint32_t gv_dec_msg_bad_mode = 0x80136680;  // format, one value: the mode
constexpr uint32_t gv_dec_name_in_wait = 0x8013669C;  // name of the input wait
constexpr uint32_t gv_dec_name_out_wait = 0x801366AC; // name of the output wait
constexpr uint32_t gv_dec_msg_timeout = 0x801366BC;   // format, one string: the wait's name
// Decode command word: bits 15-0 the parameter words; the decode start rewrites these two.
constexpr uint32_t dec_cmd_depth15 = 0x08000000;      // bit 27: 15-bit output (clear with bit 28: 24-bit)
constexpr uint32_t dec_cmd_set_bit15 = 0x02000000;    // bit 25: bit 15 of each 15-bit pixel
constexpr uint32_t dec_flags_24bit = 3;               // flags of the playback loop's decode start

// ---- the built-in table ----
constexpr uint32_t gv_packed_table = 0x80136910;      // packed bytes, right after the unpacker's code
constexpr uint32_t mv_table_bytes = 0x11000;          // 0x8800 halfwords unpacked
constexpr uint32_t mv_table_halfwords = 0x8800;

// ---- frame decode ----
// gv_coef_code_table: rows of 64 u32 entries; row z (z = 1..11) at gv_coef_code_rows + 256 * z.
// An entry holds the bits to consume in bits 31-26 and the output halfword in bits 15-0.
constexpr uint32_t gv_coef_code_rows = 0x801379B0;    // row 0 would lie here (never read)
constexpr uint32_t gv_coef_code_table = 0x80137AB0;   // row 1
constexpr uint32_t gv_coef_code_table_end = 0x801385B0;
constexpr uint32_t coef_row_bytes = 256;
constexpr uint32_t coef_rows_first = 1, coef_rows_last = 11;
constexpr uint16_t dec_end_of_block = 0xFE00;         // run-level code ending a block
// coded_frame_rec: the frame data the stream delivers.
struct coded_frame_rec {
    static constexpr uint32_t data_words = 0x00;  // u16: N, words of the decoded frame after its first
    static constexpr uint32_t cmd_hi = 0x02;      // u16: upper half of the decode command word
    static constexpr uint32_t width = 0x04;       // u16: pixels
    static constexpr uint32_t height = 0x06;      // u16: pixels
    static constexpr uint32_t plane_len = 0x08;   // u16: P, bytes of the packed block-header planes
    static constexpr uint32_t planes = 0x0A;      // P bytes, then the coefficient bitstream (halfwords)
};
constexpr uint32_t mv_max_frame_width = 320;          // a frame area holds 320 x 240 pixels
constexpr uint32_t mv_max_frame_height = 240;

// ---- the stream ----
// frame_hdr_rec: the header the stream delivers with each frame.
struct frame_hdr_rec {
    static constexpr uint32_t frame_no = 0x08;    // u32: number of the frame within the movie
    static constexpr uint32_t width = 0x10;       // u16: pixels
    static constexpr uint32_t height = 0x12;      // u16: pixels
};
constexpr uint32_t mv_last_frame = 3790;              // a frame numbered this or higher ends the movie
constexpr uint32_t mv_fetch_tries = 2000;             // polls per call of the frame poll, and calls of it per fetch
constexpr uint32_t mv_ring_sectors = 32;              // stream ring size
constexpr uint32_t mv_stream_read_mode = 0x1E0;       // value handed to res_cd_start_stream_read
constexpr uint32_t mv_drive_mode = 0x80;              // mode byte of drive command 14: double speed
constexpr uint32_t mv_restart_vsyncs = 3;             // vertical blanks waited before the read starts
// Drive commands.
constexpr uint32_t mv_cd_set_pos = 2;
constexpr uint32_t mv_cd_set_mode = 14;
constexpr uint32_t mv_cd_demute = 12;
constexpr uint32_t mv_cd_mute = 11;
constexpr uint32_t mv_cd_pause = 9;

// ---- movie_rec: the decode record (56 bytes at 0x80138F90) ----
constexpr uint32_t gv_movie = 0x80138F90;
struct movie_rec {
    static constexpr uint32_t size = 56;
    static constexpr uint32_t in_buf = 0x00;      // 2 x u32: decoder input buffers
    static constexpr uint32_t in_index = 0x08;    // u32: input buffer of the frame fetched last
    static constexpr uint32_t out_buf = 0x0C;     // 2 x u32: decoder output buffers (one slice each)
    static constexpr uint32_t out_index = 0x14;   // u32: output buffer that receives the next slice
    static constexpr uint32_t area = 0x18;        // 2 x rectangle (x, y, w, h s16): the VRAM frame areas
    static constexpr uint32_t area_size = 8;
    static constexpr uint32_t area_index = 0x28;  // u32: area the decoder fills next
    static constexpr uint32_t slice = 0x2C;       // rectangle (x, y, w, h s16): the next slice's place
    static constexpr uint32_t frame_done = 0x34;  // u32: non-zero once the frame is complete in VRAM
};
// Rectangle fields (VRAM units of 16 bits).
struct vram_rect {
    static constexpr uint32_t x = 0, y = 2, w = 4, h = 6;
    static constexpr uint32_t size = 8;
};
constexpr uint32_t mv_slice_width = 24;               // VRAM units per slice: 16 pixels of 24 bits
constexpr uint32_t mv_area1_y = 240;                  // frame area 1 at (0, 240); area 0 at (0, 0)
constexpr uint32_t mv_disp_w = 480, mv_disp_h = 240;  // display rectangle in VRAM units
constexpr uint32_t mv_clear_wh = 480;                 // the frame-size clear: 480 x 480 at (0, 0)
constexpr uint32_t mv_frame_wait_count = 0x800000;    // countdown of the frame wait
constexpr uint32_t mv_stop_buttons = button_start | button_cross | button_circle;   // 0x0860

// ---- module words and texts (behind the code, from 0x80138EA0) ----
constexpr uint32_t gv_movie_clear_rect = 0x80138EA0;  // 4 x s16: cleared before and after playback
constexpr uint32_t gv_movie_file_name = 0x80138EA8;   // the movie file's name
constexpr uint32_t gv_msg_no_movie = 0x80138EBC;      // format: file not found
constexpr uint32_t gv_msg_no_first_frame = 0x80138ECC;  // format: no first frame, stream restarted
constexpr uint32_t gv_msg_no_next_frame = 0x80138EE4;   // format, one value: the stream's frame number
constexpr uint32_t gv_msg_frame_timeout = 0x80138F00;   // format: frame wait timed out
constexpr uint32_t gv_next_file_name = 0x80138F20;    // file loaded after the movie
constexpr uint32_t gv_movie_ring_ptr = 0x80138F68;    // u32: ring buffer of the stream
constexpr uint32_t gv_movie_table_ptr = 0x80138F6C;   // u32: buffer of the built-in table
constexpr uint32_t gv_movie_buf_ptrs = 0x80138F70;    // 4 x u32: input 0, input 1, output 0, output 1
constexpr uint32_t gv_movie_width = 0x80138F80;       // u32: picture width of the last size change
constexpr uint32_t gv_movie_height = 0x80138F84;      // u32: picture height of the last size change
constexpr uint32_t gv_movie_end = 0x80138FC8;         // u32: 1 once the last frame was fetched

// Resident words the root writes besides main_rec's own fields: the display and drawing
// environments of frame buffer 0 it puts back.
constexpr uint32_t mv_std_draw_env = gv_main + main_rec::buf + frame_buf_rec::draw_env;   // 0x800EC360
constexpr uint32_t mv_std_disp_env = gv_main + main_rec::buf + frame_buf_rec::disp_env;   // 0x800EC3BC
constexpr uint32_t mv_next_game_mode = 3;
constexpr uint32_t mv_screen_flag_movie = 0x0002;    // main_rec.screen_flags bit 1
