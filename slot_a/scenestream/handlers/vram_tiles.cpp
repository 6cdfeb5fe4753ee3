// The six VRAM rectangles of scene_vram_rects: saved before the scene and put back after it
// (guest 0x8013BA80), and filled with tiles of the picture by a stream command handler
// (0x8013BBA8).
//
//   0x8013BA80  a0 = 0 saves (res_store_image), any other value restores (res_load_image).
//               scene_vram_rect_count := 6; then for entry i = 0, 1 .. (the first transfer
//               before the count is tested, the count re-read after every one) the transfer
//               of entry i with the buffer position, which starts at 0x80196000 and moves on
//               by 4 x ((w x h + 1) / 2) bytes (signed product and halving): whole words, as
//               the transfers move them, so a rectangle of an odd pixel count does not lose
//               its last pixel to the next one. Frame 40: s0 (entry) at sp+16, s1 (index) at
//               sp+20, s2 (buffer) at sp+24, s3 (0x80140000) at sp+28, ra at sp+32. The
//               transfers return to 0x8013BACC (save) and 0x8013BB30 (restore).
//   0x8013BBA8  tile copy (reads nothing of its record): the tile = scene_tile_rect (copied
//               with unaligned word loads and stores) with y = the current buffer's drawing
//               offset y. For tile i while i < scene_vram_rect_count (signed, re-read): x =
//               64 i, res_init_vram_copy_prim(P, tile, entry i's x, y) linked at entry 0 of the
//               current buffer (buf_index re-read), P + 24. Then a drawing-state primitive
//               (res_init_flag_prim(P, 1)) linked there too, and packet_ptr = P + 12. Frame 56:
//               the tile at sp+16, s0..s5 at sp+24..sp+44, ra at sp+48; s0 = entry, s1 = tile
//               index, s2 = P, s3 = &gv_main, s4 = 0x80140000, s5 = 0x800EC3D0. The calls
//               return to 0x8013BC60 (copy) and 0x8013BCB4 (drawing state).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/prims.h"
#include "shared/frame_buffer.h"

using namespace psx;

namespace {
constexpr uint16_t words_hi = hi(scene_vram_rect_count);   // 0x8014
static_assert(hi(scene_vram_rects) == words_hi && hi(scene_tile_rect) == words_hi);
constexpr int16_t rect_count = lo(scene_vram_rect_count);
constexpr int16_t rects = lo(scene_vram_rects);
constexpr int16_t rect_w = 4, rect_h = 6;
constexpr int16_t fr_tile = 16;
}  // namespace

// The step of the save buffer after entry s0 - 8: 4 x ((w x h + 1) / 2), then the next entry
// while the index is below the count. 16 instructions.
#define SS_SAVE_STEP(HEAD)                                                  \
    r.lh(v0, rect_w, s0);                                                   \
    r.lh(v1, rect_h, s0);                                                   \
    r.addiu(s0, s0, 8);                                                     \
    r.mult(v0, v1);                                                         \
    r.mflo(v0);                                                             \
    r.addiu(v0, v0, 1);                                                     \
    r.srl(v1, v0, 31);                                                      \
    r.addu(v0, v0, v1);                                                     \
    r.sra(v0, v0, 1);                                                       \
    r.sll(v0, v0, 2);                                                       \
    r.addu(s2, s2, v0);                                                     \
    r.lw(v0, rect_count, s3);                                               \
    r.nop();                                                                \
    r.slt(v0, s1, v0);                                                      \
    BNE(v0, zero, HEAD, r.nop())

// Blocks of 3, 4 and 16 instructions from B: FN(entry i, the buffer position) for every
// entry from the first, the buffer moved on after each transfer.
#define SS_TRANSFER_ALL(B, FN)                                              \
  BLOCK((B), 3)                                                             \
    r.move(s1, zero);                                                       \
    r.lui(s0, words_hi);                                                    \
    r.addiu(s0, s0, rects);                                                 \
  BLOCK((B) + 12, 4)                                                        \
    r.move(a0, s0);                                                         \
    r.move(a1, s2);                                                         \
    JAL(FN, r.addiu(s1, s1, 1));                                            \
  BLOCK((B) + 28, 16)                                                       \
    SS_SAVE_STEP((B) + 12);

// ---- save and restore ----
PSX_ROUTINE(8013BA80, 8013BACC, 8013BB30)
  BLOCK(0x8013BA80, 12)
    r.addiu(sp, sp, -40);
    r.sw(s2, 24, sp);
    r.lui(s2, hi(scene_vram_save_buf));
    r.addiu(s2, s2, lo(scene_vram_save_buf));
    r.li(v0, ss_vram_rect_total);
    r.sw(s3, 28, sp);
    r.lui(s3, words_hi);
    r.sw(ra, 32, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    BNE(a0, zero, 0x8013BB14, r.sw(v0, rect_count, s3));
  SS_TRANSFER_ALL(0x8013BAB0, res_store_image)        // save
  BLOCK(0x8013BB0C, 2)
    J(0x8013BB70, r.nop());
  SS_TRANSFER_ALL(0x8013BB14, res_load_image)         // restore
  BLOCK(0x8013BB70, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef SS_SAVE_STEP
#undef SS_TRANSFER_ALL

// ---- tile copy ----
PSX_ROUTINE(8013BBA8, 8013BC60, 8013BCB4)
  BLOCK(0x8013BBA8, 35)
    r.addiu(sp, sp, -56);
    r.sw(s3, 36, sp);
    r.lui(s3, hi(gv_main));
    r.addiu(s3, s3, lo(gv_main));                     // &gv_main
    r.sw(s2, 32, sp);
    r.lw(s2, main_rec::packet_ptr, s3);               // P
    r.lw(v1, main_rec::buf_index, s3);
    r.lui(v0, words_hi);
    r.addiu(v0, v0, lo(scene_tile_rect));
    r.lwl(a0, 3, v0);                                 // the tile template, unaligned
    r.lwr(a0, 0, v0);
    r.lwl(a1, 7, v0);
    r.lwr(a1, 4, v0);
    r.swl(a0, fr_tile + 3, sp);
    r.swr(a0, fr_tile, sp);
    r.swl(a1, fr_tile + 7, sp);
    r.swr(a1, fr_tile + 4, sp);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s3);
    r.lhu(v0, ss_main_to_draw_ofs_y, v0);             // y = the buffer's drawing offset y
    r.sw(s4, 40, sp);
    r.sh(v0, fr_tile + 2, sp);
    r.lui(s4, words_hi);
    r.sw(ra, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lw(v0, rect_count, s4);
    r.lui(s5, hi(ss_ot0));
    BLEZ(v0, 0x8013BCA8, r.addiu(s5, s5, lo(ss_ot0)));   // no tiles
  BLOCK(0x8013BC34, 2)
    r.move(s1, zero);
    r.addiu(s0, s4, rects);
  BLOCK(0x8013BC3C, 9)                                // tile i
    r.sll(v0, s1, 6);
    r.sh(v0, fr_tile, sp);                            // x = 64 i
    r.move(a0, s2);
    r.addiu(a1, sp, fr_tile);
    r.lh(a2, 0, s0);                                  // to entry i's x, y
    r.lh(a3, 2, s0);
    r.nop();
    JAL(res_init_vram_copy_prim, r.addiu(s0, s0, 8));
  BLOCK(0x8013BC60, 18)
    r.lw(v1, main_rec::buf_index, s3);
    r.sll(a1, s2, 8);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s5);                               // entry 0 of the current table
    r.lwl(a0, 2, v0);
    r.swl(a1, 2, v0);
    r.swl(a0, 2, s2);
    r.addiu(s2, s2, ss_copy_prim_size);
    r.addiu(s1, s1, 1);
    r.lw(v0, rect_count, s4);
    r.nop();
    r.slt(v0, s1, v0);
    BNE(v0, zero, 0x8013BC3C, r.nop());
  BLOCK(0x8013BCA8, 3)                                // the drawing-state primitive
    r.move(a0, s2);
    JAL(res_init_flag_prim, r.li(a1, 1));
  BLOCK(0x8013BCB4, 22)
    r.lw(v1, main_rec::buf_index, s3);
    r.sll(a1, s2, 8);
    FB_TIMES_BUF(v0, v1);
    r.addu(v0, v0, s5);
    r.lwl(a0, 2, v0);
    r.swl(a1, 2, v0);
    r.swl(a0, 2, s2);
    r.addiu(s2, s2, ss_flag_prim_size);
    r.sw(s2, main_rec::packet_ptr, s3);
    r.lw(ra, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
