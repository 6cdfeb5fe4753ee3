// The caption block's set-up (guest 0x8013A8A0) and the palette restore (0x8013AA70).
//
// Set-up (a0 = caption_block_rec): gv_ss_caption_list := block + 4, gv_ss_caption_index :=
// 0, gv_ss_caption_count := the count. For each entry while i < the count (signed): in its
// text (block + text_ofs, caption_rec.lines bytes long) every 13 that is not the first byte
// and follows a byte of 16 or more (as already rewritten) becomes 0, and caption_rec.lines
// := 1 + those breaks, modulo 256. Then the pixels of gv_ss_palette_rect (at most 32) are
// saved to gv_ss_palette_save with res_store_image and replaced by a palette of 32
// halfwords, 0 (transparent) at 0, 4, 8, 12 and 16-19 and 0x0421 elsewhere, with
// res_load_image; res_wait_gpu_idle(0) lets both transfers finish while the table is on
// the stack. Frame 96: rectangle at sp+16, table at sp+24, ra at sp+88.
//
// Restore: gv_ss_palette_save loaded back into the rectangle, then res_wait_gpu_idle(0).
// Frame 32: rectangle at sp+16, ra at sp+24.
//
// The rectangle is copied to the stack with unaligned word loads and stores.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/scene_data.h"

using namespace psx;

namespace {
constexpr uint16_t ss_hi = hi(gv_ss_palette_rect);
static_assert(hi(gv_ss_caption_list) == ss_hi && hi(gv_ss_caption_index) == ss_hi &&
              hi(gv_ss_caption_count) == ss_hi && hi(gv_ss_palette_save) == ss_hi);
constexpr int16_t rect_lo(int k) { return static_cast<int16_t>(lo(gv_ss_palette_rect) + k); }
}  // namespace

// gv_ss_palette_rect copied to the local rectangle at sp+16 (v0, v1, a2 change).
#define SAVE_RECT()                                          \
    r.lui(v0, ss_hi);                                        \
    r.lwl(v1, rect_lo(3), v0);                               \
    r.lwr(v1, rect_lo(0), v0);                               \
    r.lwl(a2, rect_lo(7), v0);                               \
    r.lwr(a2, rect_lo(4), v0);                               \
    r.swl(v1, 19, sp);                                       \
    r.swr(v1, 16, sp);                                       \
    r.swl(a2, 23, sp);                                       \
    r.swr(a2, 20, sp);

// Four palette entries from sp+24 + 2K: the first transparent, the others v0.
#define INK_ROW(K)                                           \
    r.sh(zero, 24 + 2 * (K), sp);                            \
    r.sh(v0, 26 + 2 * (K), sp);                              \
    r.sh(v0, 28 + 2 * (K), sp);                              \
    r.sh(v0, 30 + 2 * (K), sp);
// The 32-entry replacement palette (v0 = the grey).
#define PALETTE_TABLE()                                      \
    INK_ROW(0)                                               \
    INK_ROW(4)                                               \
    INK_ROW(8)                                               \
    INK_ROW(12)                                              \
    r.sh(zero, 24 + 32, sp);                                 \
    r.sh(zero, 24 + 34, sp);                                 \
    r.sh(zero, 24 + 36, sp);                                 \
    r.sh(zero, 24 + 38, sp);                                 \
    r.sh(v0, 24 + 40, sp);                                   \
    r.sh(v0, 24 + 42, sp);                                   \
    r.sh(v0, 24 + 44, sp);                                   \
    r.sh(v0, 24 + 46, sp);                                   \
    r.sh(v0, 24 + 48, sp);                                   \
    r.sh(v0, 24 + 50, sp);                                   \
    r.sh(v0, 24 + 52, sp);                                   \
    r.sh(v0, 24 + 54, sp);                                   \
    r.sh(v0, 24 + 56, sp);                                   \
    r.sh(v0, 24 + 58, sp);                                   \
    r.sh(v0, 24 + 60, sp);                                   \
    r.sh(v0, 24 + 62, sp);

PSX_ROUTINE(8013A8A0, 8013A9C8, 8013AA58, 8013AA60)
  BLOCK(0x8013A8A0, 13)
    r.addiu(sp, sp, -96);
    r.sw(ra, 88, sp);
    r.lui(v1, ss_hi);
    r.addiu(v0, a0, caption_block_rec::entries);
    r.sw(v0, lo(gv_ss_caption_list), v1);
    r.sw(zero, lo(gv_ss_caption_index), v1);
    r.lw(v0, caption_block_rec::count, a0);
    r.nop();
    r.sw(v0, lo(gv_ss_caption_count), v1);
    r.lw(v0, lo(gv_ss_caption_count), v1);
    r.nop();
    BLEZ(v0, 0x8013A980, r.move(t0, zero));
  BLOCK(0x8013A8D4, 13)
    // entry i: its text's line breaks become string ends
    r.lui(v1, ss_hi);
    r.lw(t1, lo(gv_ss_caption_list), v1);
    r.sll(v0, t0, 3);
    r.addu(t1, t1, v0);                                 // the caption_rec
    r.lhu(v0, caption_rec::text_ofs, t1);
    r.lhu(t3, caption_rec::lines, t1);                  // n: still the length
    r.lw(t2, lo(gv_ss_caption_list), v1);
    r.nop();
    r.addiu(t2, t2, -static_cast<int16_t>(caption_block_rec::entries));
    r.addu(t2, t2, v0);                                 // the text
    r.li(t4, 1);                                        // lines
    BEQ(t3, zero, 0x8013A95C, r.move(t5, zero));
  BLOCK(0x8013A908, 5)
    r.addu(v0, t2, t5);
    r.lbu(v1, 0, v0);
    r.li(a2, caption_break);
    BNE(v1, a2, 0x8013A94C, r.nop());
  BLOCK(0x8013A91C, 2)
    BEQ(t5, zero, 0x8013A94C, r.nop());
  BLOCK(0x8013A924, 6)
    r.addu(v0, t2, t5);
    r.lbu(v1, -1, v0);                                  // the byte before, as already rewritten
    r.nop();
    r.sltiu(v1, v1, 16);
    BNE(v1, zero, 0x8013A94C, r.nop());
  BLOCK(0x8013A93C, 4)
    r.addu(v0, t2, t5);
    r.sb(zero, 0, v0);
    r.addiu(t4, t4, 1);
    r.andi(t4, t4, 0xFF);
  BLOCK(0x8013A94C, 4)
    r.addiu(t5, t5, 1);
    r.slt(v0, t5, t3);
    BNE(v0, zero, 0x8013A908, r.nop());
  BLOCK(0x8013A95C, 9)
    r.andi(t4, t4, 0xFF);
    r.sh(t4, caption_rec::lines, t1);
    r.addiu(t0, t0, 1);
    r.lui(v0, ss_hi);
    r.lw(v0, lo(gv_ss_caption_count), v0);
    r.nop();
    r.slt(v0, t0, v0);
    BNE(v0, zero, 0x8013A8D4, r.nop());
  BLOCK(0x8013A980, 18)
    // the rectangle's pixels saved
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    SAVE_RECT()
    r.addiu(a0, sp, 16);
    r.lui(a1, hi(gv_ss_palette_save));
    JAL(res_store_image, r.addiu(a1, a1, lo(gv_ss_palette_save)));
  BLOCK(0x8013A9C8, 36)
    r.li(v0, ss_caption_ink);
    PALETTE_TABLE()
    r.addiu(a0, sp, 16);
    JAL(res_load_image, r.addiu(a1, sp, 24));
  BLOCK(0x8013AA58, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013AA60, 4)
    r.lw(ra, 88, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 96));
PSX_END

PSX_ROUTINE(8013AA70, 8013AAB0, 8013AAB8)
  BLOCK(0x8013AA70, 16)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    SAVE_RECT()
    r.addiu(a0, sp, 16);
    r.lui(a1, ss_hi);
    r.addiu(a1, a1, lo(gv_ss_palette_save));
    JAL(res_load_image, r.nop());
  BLOCK(0x8013AAB0, 2)
    JAL(res_wait_gpu_idle, r.move(a0, zero));
  BLOCK(0x8013AAB8, 4)
    r.lw(ra, 24, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
