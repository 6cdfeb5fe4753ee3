// Stream frame fetch of the movie player: the fetch (guest 0x80138BCC) and the stream frame
// poll (0x80138C50).
//
// Fetch (a0 = movie_rec): up to 2000 calls of the poll. When one delivers a frame,
// movie_rec.in_index flips (1 if it was 0, else 0), the frame is decoded into the input
// buffer the new index names and handed back to the stream; v0 = res_cd_free_stream_frame's
// result. After 2000 empty polls v0 = -1 and nothing has changed. Frame: 32 bytes, s0 (the
// frame data), s1 (the record), s2 (calls left), ra at sp+16..28.
//
// Poll (a0 = movie_rec): up to 2000 calls of res_cd_next_stream_frame, one right after the
// other; none delivered: v0 = 0 and nothing written outside the frame. A delivered frame
// numbered 3790 or more (unsigned) sets gv_movie_end; a picture size other than the one of
// the last change (gv_movie_width / gv_movie_height) clears the 480 x 480 VRAM rectangle at
// (0, 0) to black and becomes the stored size. Then, from the stored size, both frame areas
// get the width 3w / 2 (VRAM units of 24-bit pixels, halved toward zero) and, with the
// slice, the height. v0 = the frame data address. Frame: 48 bytes, the clear rectangle at
// sp+16, the frame data word at sp+24, the header word at sp+28, s0 (polls left), s1 (the
// record), ra at sp+32..40.
#include "psx_routine.h"
#include "guest/movieplayer/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t words_hi = 0x80140000;
static_assert(hi(gv_movie_end) == 0x8014 && hi(gv_movie_width) == 0x8014 && hi(gv_movie_height) == 0x8014);
constexpr int16_t lo_words(uint32_t a) { return static_cast<int16_t>(a - words_hi); }
static_assert(gv_movie_height == gv_movie_width + 4);

constexpr int16_t clear_rect = 16;
constexpr int16_t data_word = 24;
constexpr int16_t hdr_word = 28;
constexpr int16_t f_area0 = movie_rec::area;
constexpr int16_t f_area1 = movie_rec::area + movie_rec::area_size;
constexpr int16_t f_slice = movie_rec::slice;
}  // namespace

// ---- fetch ----
PSX_ROUTINE(80138BCC, 80138BF0, 80138C20, 80138C28)
  BLOCK(0x80138BCC, 7)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.li(s2, mv_fetch_tries);
    r.sw(ra, 28, sp);
    r.sw(s0, 16, sp);
  BLOCK(0x80138BE8, 2)
    JAL(mv_frame_poll, r.move(a0, s1));
  BLOCK(0x80138BF0, 3)
    r.addiu(s2, s2, -1);
    BEQ(v0, zero, 0x80138C40, r.move(s0, v0));
  BLOCK(0x80138BFC, 9)                                 // a frame: into the other buffer
    r.lw(v0, movie_rec::in_index, s1);
    r.nop();
    r.sltiu(v0, v0, 1);
    r.sw(v0, movie_rec::in_index, s1);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, s1);
    r.lw(a1, movie_rec::in_buf, v0);
    JAL(mv_frame_decode, r.move(a0, s0));
  BLOCK(0x80138C20, 2)
    JAL(res_cd_free_stream_frame, r.move(a0, s0));
  BLOCK(0x80138C28, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
  BLOCK(0x80138C40, 2)                                 // none yet: poll again while calls are left
    BNE(s2, zero, 0x80138BE8, r.nop());
  BLOCK(0x80138C48, 2)
    J(0x80138C28, r.li(v0, 0xFFFFFFFFu));
PSX_END

// ---- poll ----
PSX_ROUTINE(80138C50, 80138C74, 80138D04)
  BLOCK(0x80138C50, 6)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a0);
    r.sw(s0, 32, sp);
    r.li(s0, mv_fetch_tries);
    r.sw(ra, 40, sp);
  BLOCK(0x80138C68, 3)
    r.addiu(a0, sp, data_word);
    JAL(res_cd_next_stream_frame, r.addiu(a1, sp, hdr_word));
  BLOCK(0x80138C74, 3)
    r.addiu(s0, s0, -1);
    BEQ(v0, zero, 0x80138C90, r.nop());
  BLOCK(0x80138C80, 2)                                 // none: at once again while polls are left
    BNE(s0, zero, 0x80138C68, r.nop());
  BLOCK(0x80138C88, 2)
    J(0x80138D5C, r.move(v0, zero));
  BLOCK(0x80138C90, 7)                                 // the movie's last frames
    r.lw(v1, hdr_word, sp);
    r.lui(a1, hi(words_hi));
    r.lw(v0, frame_hdr_rec::frame_no, v1);
    r.nop();
    r.sltiu(v0, v0, mv_last_frame);
    BNE(v0, zero, 0x80138CB4, r.nop());
  BLOCK(0x80138CAC, 2)
    r.li(v0, 1);
    r.sw(v0, lo_words(gv_movie_end), a1);
  BLOCK(0x80138CB4, 5)                                 // the size of the last change?
    r.lhu(a0, frame_hdr_rec::width, v1);
    r.lw(v0, lo_words(gv_movie_width), a1);
    r.nop();
    BNE(a0, v0, 0x80138CDC, r.nop());
  BLOCK(0x80138CC8, 5)
    r.lhu(a0, frame_hdr_rec::height, v1);
    r.lw(v0, lo_words(gv_movie_height), a1);
    r.nop();
    BEQ(a0, v0, 0x80138D24, r.nop());
  BLOCK(0x80138CDC, 10)                                // a new size: both areas cleared
    r.li(v0, mv_clear_wh);
    r.sh(zero, clear_rect + 0, sp);
    r.sh(zero, clear_rect + 2, sp);
    r.sh(v0, clear_rect + 4, sp);
    r.sh(v0, clear_rect + 6, sp);
    r.addiu(a0, sp, clear_rect);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_clear_vram_rect, r.move(a3, zero));
  BLOCK(0x80138D04, 8)                                 // and stored
    r.lw(v0, hdr_word, sp);
    r.nop();
    r.lhu(v1, frame_hdr_rec::width, v0);
    r.lhu(v0, frame_hdr_rec::height, v0);
    r.la(a0, gv_movie_width);
    r.sw(v1, 0, a0);
    r.sw(v0, 4, a0);
  BLOCK(0x80138D24, 14)                                // the areas' and the slice's sizes
    r.lui(v0, hi(gv_movie_width));
    r.lw(v1, lo(gv_movie_width), v0);
    r.lw(a0, lo(gv_movie_height), v0);
    r.sll(v0, v1, 1);
    r.addu(v0, v0, v1);
    r.srl(v1, v0, 31);
    r.addu(v0, v0, v1);
    r.sra(v0, v0, 1);
    r.sh(v0, f_area1 + vram_rect::w, s1);
    r.sh(v0, f_area0 + vram_rect::w, s1);
    r.sh(a0, f_area1 + vram_rect::h, s1);
    r.sh(a0, f_area0 + vram_rect::h, s1);
    r.sh(a0, f_slice + vram_rect::h, s1);
    r.lw(v0, data_word, sp);
  BLOCK(0x80138D5C, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
