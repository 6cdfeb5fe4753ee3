// The movie playback loop (guest 0x801386FC), the decode record set-up (0x801389CC) and the
// frame wait (0x80138D70).
//
// Playback loop, no arguments, v0 = 0 on every path. Frame: 208 bytes. sp+16 the fifth
// argument word of its calls; sp+24 movie_disp_env, a 20-byte disp_env_rec rebuilt every
// frame; sp+144 the movie file's cd file record (its first four bytes are the file's disc
// position); sp+168 the disc position the stream is restarted from; s0..s5, ra saved at
// sp+176..200. s0 = movie_rec, s1 = the file record, s2 = -1 (the fetch's failure), s3 =
// the restart position record, s4 = 0x80140000 (upper half of the module's words and
// texts), s5 = the frame number the stream reports while no frame comes.
//
// The file is looked up (not found: one line, return 0, nothing else touched); movie_rec is
// set up with frame area 0 at (0, 0) and area 1 at (0, 240); the decoder is reset and the
// stream started at the file's position with the completion routine 0x80138AA0; the built-in
// table is unpacked; the drive is demuted (command 12, repeated until accepted). The first
// frame is fetched, the stream restarted at the file's position after each failure, without
// limit; gv_movie_end is cleared after it, so a first frame numbered 3790 or more does not
// end the movie. Each iteration then: res_begin_frame(0); the decoder starts on the frame
// fetched last (flags 3: 24-bit output) and the first slice's output transfer of
// (slice w x h) / 2 words is armed; the next frame is fetched into the other input buffer
// while the decoder works (after a failure the stream restarts at the position
// res_cd_get_stream_pos reports when its frame number n is 1..3790, else at the file's);
// the frame wait; res_wait_vsync(4); the area just completed (the one movie_rec.area_index
// no longer names) is shown 320 pixels wide in 24-bit colour and the display switched on.
// The loop ends once gv_movie_end is 1 or start, cross or circle is newly pressed and held,
// tested after the frame is shown. Stop: the completion routine removed, the stream ended,
// the drive muted (11) and paused (9), each command repeated until accepted.
//
// Record set-up: a0 = record, a1, a2 = x, y of frame area 0, a3 = x of area 1, caller's
// sp+16 = y of area 1. Area 0's origin is the first slice's; both indices, area_index and
// frame_done are 0, the slice 24 units wide, the four buffers copied from gv_movie_buf_ptrs.
// Sizes are left for the frame fetch.
//
// Frame wait: a0 = record. Frame: 40 bytes, the countdown word at sp+16, s0, s1, s2, ra at
// sp+24..36 (s0 = the record, s1 = 1, s2 = 0x80140000). Without frame_done the countdown
// (0x800000, a guest word written and read back on every pass) runs down while the flag is
// polled; when it reaches 0 one line is printed and the frame is ended here as the
// completion routine would end it: frame_done set, area_index flipped, the slice at the new
// area's origin. frame_done is cleared on the way out.
#include "psx_routine.h"
#include "guest/movieplayer/records.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t words_hi = 0x80140000;           // upper half shared by the module's words and texts
static_assert(hi(gv_movie) == 0x8014 && hi(gv_movie_file_name) == 0x8014 && hi(gv_movie_end) == 0x8014);
static_assert(hi(gv_msg_no_first_frame) == 0x8014 && hi(gv_msg_no_next_frame) == 0x8014);
static_assert(hi(gv_msg_frame_timeout) == 0x8014 && hi(gv_movie_buf_ptrs) == 0x8014);
constexpr int16_t lo_words(uint32_t a) { return static_cast<int16_t>(a - words_hi); }

constexpr uint32_t pad_held = gv_input + input_rec::held;   // 0x800E5478
constexpr uint32_t pad_edge = gv_input + input_rec::edge;   // 0x800E5480
static_assert(hi(pad_held) == hi(pad_edge));

// Frame of the loop.
constexpr int16_t disp_env = 24;                    // movie_disp_env
constexpr int16_t file_rec = 144;                   // the movie file's record
constexpr int16_t restart_pos = 168;                // disc position of a restart

// movie_rec fields.
constexpr int16_t f_in_buf = movie_rec::in_buf;
constexpr int16_t f_in_index = movie_rec::in_index;
constexpr int16_t f_out_buf = movie_rec::out_buf;
constexpr int16_t f_out_index = movie_rec::out_index;
constexpr int16_t f_area0 = movie_rec::area;
constexpr int16_t f_area1 = movie_rec::area + movie_rec::area_size;
constexpr int16_t f_area_index = movie_rec::area_index;
constexpr int16_t f_slice = movie_rec::slice;
constexpr int16_t f_frame_done = movie_rec::frame_done;

constexpr uint32_t third_recip = 0x55555556;        // signed division by 3 through the high word
}  // namespace

// A drive command without parameters, repeated until accepted: three blocks of 1, 3 and 2
// instructions from B, res_cd_command_wait(CMD, 0, 0) until it answers non-zero.
#define MV_CD_UNTIL_ACCEPTED(B, CMD)                      \
  BLOCK((B), 1)                                           \
    r.li(a0, (CMD));                                      \
  BLOCK((B) + 4, 3)                                       \
    r.move(a1, zero);                                     \
    JAL(res_cd_command_wait, r.move(a2, zero));           \
  BLOCK((B) + 16, 2)                                      \
    BEQ(v0, zero, (B) + 4, r.li(a0, (CMD)));

// ---- playback loop ----
PSX_ROUTINE(801386FC, 80138730, 80138744, 80138768, 80138778, 80138788, 80138798, 801387B4, 801387C4,
            801387E0, 80138808, 80138824, 8013885C, 80138864, 80138874, 80138884, 801388B0, 801388C0,
            801388C8, 801388F4, 80138928, 80138930, 8013896C, 80138974, 80138984, 8013899C)
  BLOCK(0x801386FC, 13)
    r.addiu(sp, sp, -208);
    r.sw(s0, 176, sp);
    r.sw(s1, 180, sp);
    r.sw(s2, 184, sp);
    r.sw(s3, 188, sp);
    r.sw(s4, 192, sp);
    r.sw(s5, 196, sp);
    r.sw(ra, 200, sp);
    r.addiu(s1, sp, file_rec);
    r.lui(s0, hi(words_hi));
    r.move(a0, s1);
    JAL(res_cd_find_file, r.addiu(a1, s0, lo_words(gv_movie_file_name)));
  BLOCK(0x80138730, 2)
    BNE(v0, zero, 0x8013874C, r.addiu(s0, s0, lo_words(gv_movie)));
  BLOCK(0x80138738, 3)                                 // no movie file: one line, return 0
    r.lui(a0, hi(gv_msg_no_movie));
    JAL(res_printf, r.addiu(a0, a0, lo(gv_msg_no_movie)));
  BLOCK(0x80138744, 2)
    J(0x801389A8, r.move(v0, zero));
  BLOCK(0x8013874C, 7)                                 // areas at (0, 0) and (0, 240)
    r.li(v0, mv_area1_y);
    r.sw(v0, 16, sp);
    r.move(a0, s0);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(mv_rec_setup, r.move(a3, zero));
  BLOCK(0x80138768, 4)                                 // decoder reset, stream start
    r.move(a0, s1);
    r.lui(a1, hi(mv_slice_done));
    JAL(mv_stream_start, r.addiu(a1, a1, lo(mv_slice_done)));
  BLOCK(0x80138778, 4)
    r.lui(v0, hi(gv_movie_table_ptr));
    r.lw(a0, lo(gv_movie_table_ptr), v0);
    JAL(mv_table_unpack, r.nop());
  MV_CD_UNTIL_ACCEPTED(0x80138788, mv_cd_demute)       // demute
  BLOCK(0x801387A0, 3)
    r.li(s2, 0xFFFFFFFFu);
    r.addiu(s3, sp, restart_pos);
    r.lui(s4, hi(words_hi));
  // ---- the first frame, the stream restarted at the file's position until one comes ----
  BLOCK(0x801387AC, 2)
    JAL(mv_frame_fetch, r.move(a0, s0));
  BLOCK(0x801387B4, 2)
    BNE(v0, s2, 0x801387E8, r.nop());
  BLOCK(0x801387BC, 2)
    JAL(res_printf, r.addiu(a0, s4, lo_words(gv_msg_no_first_frame)));
  BLOCK(0x801387C4, 7)
    r.lwl(v0, 3, s1);                                  // the file's position
    r.lwr(v0, 0, s1);
    r.nop();
    r.swl(v0, 3, s3);
    r.swr(v0, 0, s3);
    JAL(mv_stream_restart, r.move(a0, s3));
  BLOCK(0x801387E0, 2)
    J(0x801387AC, r.nop());
  BLOCK(0x801387E8, 6)
    r.sw(zero, lo_words(gv_movie_end), s4);
    r.nop();                                           // the iteration's head is aligned to its cache line
    r.nop();
    r.nop();
    r.nop();
    r.nop();
  // ---- one iteration per frame ----
  BLOCK(0x80138800, 2)
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x80138808, 7)                                 // decode the frame fetched last
    r.lw(v0, f_in_index, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s0);
    r.lw(a0, f_in_buf, v0);
    JAL(mv_dec_start, r.li(a1, dec_flags_24bit));
  BLOCK(0x80138824, 14)                                // arm the first slice's output
    r.lw(v0, f_out_index, s0);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s0);
    r.lw(a0, f_out_buf, v0);
    r.lh(v1, f_slice + vram_rect::w, s0);
    r.lh(v0, f_slice + vram_rect::h, s0);
    r.nop();
    r.mult(v1, v0);
    r.mflo(v1);
    r.srl(v0, v1, 31);                                 // halved toward zero
    r.addu(v1, v1, v0);
    JAL(mv_dec_out_start, r.sra(a1, v1, 1));
  BLOCK(0x8013885C, 2)                                 // the next frame, into the other buffer
    JAL(mv_frame_fetch, r.move(a0, s0));
  BLOCK(0x80138864, 2)
    BNE(v0, s2, 0x801388B8, r.move(a0, s0));
  BLOCK(0x8013886C, 2)                                 // none came: where is the stream?
    JAL(res_cd_get_stream_pos, r.move(a0, s3));
  BLOCK(0x80138874, 4)
    r.move(s5, v0);
    r.move(a1, v0);
    JAL(res_printf, r.addiu(a0, s4, lo_words(gv_msg_no_next_frame)));
  BLOCK(0x80138884, 4)                                 // 1..3790: restart where it is
    r.addiu(v0, s5, -1);
    r.sltiu(v0, v0, mv_last_frame);
    BNE(v0, zero, 0x801388A8, r.nop());
  BLOCK(0x80138894, 5)                                 // else at the file's position
    r.lwl(v0, 3, s1);
    r.lwr(v0, 0, s1);
    r.nop();
    r.swl(v0, 3, s3);
    r.swr(v0, 0, s3);
  BLOCK(0x801388A8, 2)
    JAL(mv_stream_restart, r.move(a0, s3));
  BLOCK(0x801388B0, 2)
    J(0x8013885C, r.nop());
  BLOCK(0x801388B8, 2)                                 // wait for the frame's end
    JAL(mv_frame_wait, r.move(a1, zero));
  BLOCK(0x801388C0, 2)
    JAL(res_wait_vsync, r.li(a0, 4));
  BLOCK(0x801388C8, 11)                                // show the area just completed
    r.lw(v0, f_area_index, s0);
    r.addiu(a0, sp, disp_env);
    r.move(a1, zero);
    r.li(a3, mv_disp_w);
    r.sltiu(v0, v0, 1);                                // y = 240 for area index 0, else 0
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(a2, v1, 4);
    r.li(v0, mv_disp_h);
    JAL(res_set_disp_env, r.sw(v0, 16, sp));
  BLOCK(0x801388F4, 13)                                // width 2w / 3 pixels, 24-bit colour
    r.lh(v0, disp_env + disp_env_rec::w, sp);
    r.lui(v1, third_recip >> 16);
    r.ori(v1, v1, third_recip & 0xFFFF);
    r.sll(v0, v0, 1);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(v1);
    r.subu(v1, v1, v0);
    r.li(v0, 1);
    r.sb(v0, disp_env + disp_env_rec::color24, sp);
    r.sh(v1, disp_env + disp_env_rec::w, sp);
    JAL(res_put_disp_env, r.addiu(a0, sp, disp_env));
  BLOCK(0x80138928, 2)
    JAL(res_set_display_enabled, r.li(a0, 1));
  BLOCK(0x80138930, 5)                                 // the last frame was fetched
    r.lui(v0, hi(gv_movie_end));
    r.lw(v1, lo(gv_movie_end), v0);
    r.li(v0, 1);
    BEQ(v1, v0, 0x80138964, r.nop());
  BLOCK(0x80138944, 8)                                 // start, cross or circle newly pressed and held
    r.lui(v0, hi(pad_held));
    r.lw(v1, lo(pad_edge), v0);
    r.lw(v0, lo(pad_held), v0);
    r.nop();
    r.and_(v1, v1, v0);
    r.andi(v1, v1, mv_stop_buttons);
    BEQ(v1, zero, 0x80138800, r.nop());
  // ---- stop ----
  BLOCK(0x80138964, 2)
    JAL(mv_dec_out_callback, r.move(a0, zero));
  BLOCK(0x8013896C, 2)
    JAL(res_cd_end_stream, r.nop());
  MV_CD_UNTIL_ACCEPTED(0x80138974, mv_cd_mute)         // mute
  MV_CD_UNTIL_ACCEPTED(0x8013898C, mv_cd_pause)        // pause
  BLOCK(0x801389A4, 1)
    r.move(v0, zero);
  BLOCK(0x801389A8, 9)
    r.lw(ra, 200, sp);
    r.lw(s5, 196, sp);
    r.lw(s4, 192, sp);
    r.lw(s3, 188, sp);
    r.lw(s2, 184, sp);
    r.lw(s1, 180, sp);
    r.lw(s0, 176, sp);
    JR(ra, r.addiu(sp, sp, 208));
PSX_END

// ---- decode record set-up: one block, no guest call ----
PSX_ROUTINE(801389CC)
  BLOCK(0x801389CC, 26)
    r.sh(a1, f_area0 + vram_rect::x, a0);
    r.sh(a1, f_slice + vram_rect::x, a0);
    r.sh(a2, f_area0 + vram_rect::y, a0);
    r.sh(a2, f_slice + vram_rect::y, a0);
    r.sw(zero, f_in_index, a0);
    r.sw(zero, f_out_index, a0);
    r.sh(a3, f_area1 + vram_rect::x, a0);
    r.sw(zero, f_area_index, a0);
    r.li(v1, mv_slice_width);
    r.sh(v1, f_slice + vram_rect::w, a0);
    r.sw(zero, f_frame_done, a0);
    r.lui(v0, hi(gv_movie_buf_ptrs));                  // the four buffers
    r.lw(v1, lo(gv_movie_buf_ptrs), v0);
    r.nop();
    r.sw(v1, f_in_buf, a0);
    r.lw(v1, lo(gv_movie_buf_ptrs + 4), v0);
    r.nop();
    r.sw(v1, f_in_buf + 4, a0);
    r.lw(v1, lo(gv_movie_buf_ptrs + 8), v0);
    r.nop();
    r.sw(v1, f_out_buf, a0);
    r.lw(v1, lo(gv_movie_buf_ptrs + 12), v0);
    r.lw(v0, 16, sp);                                  // y of area 1
    r.sw(v1, f_out_buf + 4, a0);
    JR(ra, r.sh(v0, f_area1 + vram_rect::y, a0));
PSX_END

// ---- frame wait ----
PSX_ROUTINE(80138D70, 80138DC8)
  BLOCK(0x80138D70, 11)
    r.addiu(sp, sp, -40);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(ra, 36, sp);
    r.lw(v1, f_frame_done, a0);
    r.lui(v0, mv_frame_wait_count >> 16);
    r.sw(v0, 16, sp);                                  // the countdown
    BNE(v1, zero, 0x80138E14, r.li(s1, 1));            // already done: only clear it
  BLOCK(0x80138D9C, 1)
    r.lui(s2, hi(words_hi));
  BLOCK(0x80138DA0, 8)                                 // count down, then test the flag
    r.lw(v0, 16, sp);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sw(v0, 16, sp);
    r.lw(v0, 16, sp);
    r.nop();
    BNE(v0, zero, 0x80138E04, r.nop());
  BLOCK(0x80138DC0, 2)                                 // time-out: one line ...
    JAL(res_printf, r.addiu(a0, s2, lo_words(gv_msg_frame_timeout)));
  BLOCK(0x80138DC8, 15)                                // ... and the frame ended here
    r.sw(s1, f_frame_done, s0);
    r.lw(v0, f_area_index, s0);
    r.nop();
    r.sltiu(v0, v0, 1);
    r.sw(v0, f_area_index, s0);
    r.lw(v0, f_area_index, s0);
    r.nop();
    r.sll(v0, v0, 3);
    r.addu(v0, s0, v0);
    r.lhu(v1, f_area0 + vram_rect::x, v0);
    r.nop();
    r.sh(v1, f_slice + vram_rect::x, s0);
    r.lhu(v1, f_area0 + vram_rect::y, v0);
    r.nop();
    r.sh(v1, f_slice + vram_rect::y, s0);
  BLOCK(0x80138E04, 4)
    r.lw(v0, f_frame_done, s0);
    r.nop();
    BEQ(v0, zero, 0x80138DA0, r.nop());
  BLOCK(0x80138E14, 7)
    r.sw(zero, f_frame_done, s0);
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef MV_CD_UNTIL_ACCEPTED
