// Save-slot progress index (guest 0x801399E4) and slot picture upload (guest 0x8013A478).
//
// The progress index of slot s is the position of the last non-zero byte of the slot
// record's 25 progress bytes, or 1 when all are zero. The upload picks the picture
// fe_picture_of_progress[index] of fe_picture_bank and copies it into the slot's
// video-memory rectangle (fe_picture_rects[s]); pictures with a colour table first send
// 256 colour-table entries to row 252 + s at x 448.
//
// The picture bank is data that other code loads, so the upload checks what it would
// otherwise trust: a slot outside the four rectangles, a picture that does not lie wholly
// in main RAM, and a picture whose pixel block (found through its colour-table block
// length) or whose upload of the slot rectangle would run past the picture's
// fe_picture_size bytes are left alone: nothing is uploaded or reported, the result is 0.
#include "psx_routine.h"
#include "guest/frontend/records.h"
#include "guest/frontend/pictures.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t progress_of_slot0 = gv_card_slots + card_slot_rec::progress;
constexpr uint32_t progress_index = 0x801399E4;
constexpr uint32_t upload_exit = 0x8013A618;

// Frame of 0x8013A478 (72 bytes): the four rectangles at sp+16, the colour-table
// rectangle at sp+48, s0/s1/s2/ra at sp+56/60/64/68.
constexpr int16_t rects_at = 16;
constexpr int16_t clut_rect_at = 48;

// The slot number in s1 (low half of a0, sign-extended) names one of the rectangles.
PSX_INLINE bool slot_in_table(const Cpu& r) { return r.get(s1) < picture_slot_count; }

// The picture at s0 lies wholly in main RAM.
PSX_INLINE bool picture_in_bank(const Cpu& r) {
    return static_cast<uint64_t>(r.get(s0)) + fe_picture_size <= fe_picture_bank_end;
}

// The upload of slot s1's rectangle (w x h 16-bit units, read from the copy on the
// stack) from `offset` bytes into the picture stays inside the picture.
PSX_INLINE bool upload_in_picture(const Cpu& r, uint64_t offset) {
    const uint32_t rect = r.get(s2) + 8 * r.get(s1);
    const uint64_t w = r.ctx->read16(rect + 4) & 0xFFFFu;
    const uint64_t h = r.ctx->read16(rect + 6) & 0xFFFFu;
    return offset + 2 * w * h <= fe_picture_size;
}

// Kinds 8 and 9, with s0 = picture + 4: the pixel block behind the colour-table block.
PSX_INLINE bool pixel_block_in_picture(const Cpu& r) {
    const uint32_t len = r.ctx->read32(r.get(s0) + 4) & ~3u;
    return upload_in_picture(r, uint64_t{picture_rec::block_len} + len + picture_rec::block_header);
}
}  // namespace

// Leaf. a3 = the slot's progress bytes, a2 = byte index, v0 = result.
PSX_ROUTINE(801399E4)
  BLOCK(0x801399E4, 10)
    r.sll(v0, a0, 1);                      // v0 = 1952 * s
    r.addu(v0, v0, a0);
    r.sll(v1, a0, 6);
    r.subu(v0, v1, v0);
    r.sll(v0, v0, 5);
    r.lui(a3, hi(progress_of_slot0));
    r.addiu(a3, a3, lo(progress_of_slot0));
    r.addu(a3, v0, a3);
    r.li(v0, 1);
    r.move(a2, zero);
  BLOCK(0x80139A0C, 5)
    r.addu(v1, a3, a2);
    r.lbu(v1, 0, v1);
    r.nop();
    BEQ(v1, zero, 0x80139A24, r.nop());
  BLOCK(0x80139A20, 1)
    r.move(v0, a2);
  BLOCK(0x80139A24, 4)
    r.addiu(a2, a2, 1);
    r.slti(v1, a2, 25);
    BNE(v1, zero, 0x80139A0C, r.nop());
  BLOCK(0x80139A34, 2)
    JR(ra, r.nop());
PSX_END

// s0 = the slot number (full a0), then the picture P, P + 4, the colour-table block
// (P + 8) and the pixel block across the uploads; s1 = the slot number's low half,
// sign-extended; s2 = sp + 16, the copied rectangles.
PSX_ROUTINE(8013A478, 8013A528, 8013A5B0, 8013A5E0, 8013A600, 8013A618)
  BLOCK(0x8013A478, 44)
    r.addiu(sp, sp, -72);
    r.sw(s2, 64, sp);
    r.sw(s1, 60, sp);
    r.sw(s0, 56, sp);
    r.sw(ra, 68, sp);
    r.lui(t0, hi(fe_picture_rects));       // copy the four rectangles, halfword by halfword
    r.lh(t1, lo(fe_picture_rects), t0);
    #pragma GCC unroll 64
    for (int16_t k = 1; k < 16; ++k) {
        r.lh((k & 1) ? t2 : t1, static_cast<int16_t>(lo(fe_picture_rects) + 2 * k), t0);
        r.sh((k & 1) ? t1 : t2, static_cast<int16_t>(rects_at + 2 * (k - 1)), sp);
    }
    r.sh(t2, rects_at + 30, sp);
    r.move(s0, a0);
    r.sll(s1, a0, 16);
    r.sra(s1, s1, 16);
    r.addiu(s2, sp, rects_at);
    if (!slot_in_table(r)) GOTO_BLOCK(upload_exit);
    JAL(progress_index, r.move(a0, s1));
  BLOCK(0x8013A528, 23)                    // v0 = progress index
    r.lui(v1, hi(fe_picture_of_progress));
    r.addu(v1, v1, v0);
    r.lbu(v1, lo(fe_picture_of_progress), v1);
    r.li(v0, picture_clut_x);
    r.sh(v0, clut_rect_at, sp);
    r.addiu(v0, s0, picture_clut_y);
    r.sh(v0, clut_rect_at + 2, sp);
    r.li(v0, picture_clut_w);
    r.sh(v0, clut_rect_at + 4, sp);
    r.li(v0, picture_clut_h);
    r.sh(v0, clut_rect_at + 6, sp);
    r.sll(v0, v1, 2);                      // v0 = 2592 * picture number
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.addu(v0, v0, v1);
    r.sll(v0, v0, 5);
    r.lui(v1, hi(fe_picture_bank));
    r.addu(s0, v0, v1);
    if (!picture_in_bank(r)) GOTO_BLOCK(upload_exit);
    r.li(v0, picture_rec::id_value);
    r.lw(v1, picture_rec::id, s0);
    r.nop();
    BNE(v1, v0, upload_exit, r.nop());
  BLOCK(0x8013A584, 7)                     // kind = flags & 0xF
    r.lw(v0, picture_rec::flags, s0);
    r.nop();
    r.andi(v1, v0, 0xF);
    r.addiu(s0, s0, 4);
    r.li(v0, picture_kind_16bit);
    BNE(v1, v0, 0x8013A5B8, r.slti(v0, v1, picture_kind_4bit));
  BLOCK(0x8013A5A0, 4)                     // 16-bit: the pixels from P + 20
    if (!upload_in_picture(r, picture_rec::data)) GOTO_BLOCK(upload_exit);
    r.sll(v0, s1, 3);
    r.addu(a0, s2, v0);
    JAL(res_load_image_b, r.addiu(a1, s0, 16));
  BLOCK(0x8013A5B0, 2)
    J(upload_exit, r.nop());
  BLOCK(0x8013A5B8, 2)
    BNE(v0, zero, 0x8013A5C8, r.slti(v0, v1, picture_kind_8bit + 1));
  BLOCK(0x8013A5C0, 2)
    BNE(v0, zero, 0x8013A5D0, r.nop());
  BLOCK(0x8013A5C8, 2)                     // any other kind is reported
    J(0x8013A608, r.nop());
  BLOCK(0x8013A5D0, 4)                     // 4- and 8-bit: colour table first
    if (!pixel_block_in_picture(r)) GOTO_BLOCK(upload_exit);
    r.addiu(a0, sp, clut_rect_at);
    r.addiu(s0, s0, 4);
    JAL(res_load_image_b, r.addiu(a1, s0, 12));
  BLOCK(0x8013A5E0, 8)                     // then the pixel block behind it
    r.lw(v0, 0, s0);
    r.li(v1, -4);
    r.and_(v0, v0, v1);
    r.addu(s0, s0, v0);
    r.sll(v0, s1, 3);
    r.addu(a0, s2, v0);
    JAL(res_load_image_b, r.addiu(a1, s0, 12));
  BLOCK(0x8013A600, 2)
    J(upload_exit, r.nop());
  BLOCK(0x8013A608, 4)
    r.lui(a0, hi(fe_msg_bad_picture));
    r.lw(a1, 0, s0);
    JAL(res_printf, r.addiu(a0, a0, lo(fe_msg_bad_picture)));
  BLOCK(0x8013A618, 7)
    r.lw(ra, 68, sp);
    r.lw(s2, 64, sp);
    r.lw(s1, 60, sp);
    r.lw(s0, 56, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
