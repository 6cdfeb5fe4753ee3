// What a streamed scene reads from disc: the stream ring set-up (guest 0x80136000) and the
// scene file lookup (0x80136884).
//
// Ring set-up (a0 not read, a1 = ring size in sectors, 0 meaning 40): allocates the ring
// buffer (sectors x 2048 bytes) only while gv_ss_stream_ring is 0 (whoever frees it clears
// the word), hands it to res_cd_set_stream_ring with the size asked for now, then sets the
// stream parameters res_cd_set_stream(0, 0, -1, 0, 0). v0 as that call leaves it. Frame:
// 32 bytes, the fifth argument at sp+16, s0 (sectors) at sp+20, s1 (the ring word's upper
// half) at sp+24, ra at sp+28.
//
// File lookup (a0 not read; the scene is gv_ss_cur_desc's): finds the data file (looked up
// again until found, the descriptor read afresh for every attempt), reads its header sector
// to 0x80148000 and copies the header's word, flags and frame limit into the descriptor;
// reads the install part, when it has one, to 0x80148024 and hands it to res_install_data;
// reads the scene data part to 0x80148000 (over the header, whose words were read before);
// then finds the stream file the same way and copies its position into the descriptor's
// stream_pos. Every read goes through the reader func_8013ADA0 with the file record
// rewritten (position and size of the part) and is waited for with func_8013AE80. v0 = 0.
// Frame: 64 bytes, the cd_file_rec at sp+16, s0 (&record) at sp+40, s1 (0x80148000) at
// sp+44, s2 (the file's first sector) at sp+48, s3 (gv_ss_cur_desc's upper half) at sp+52,
// ra at sp+56.
#include "psx_routine.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"

using namespace psx;

namespace {
constexpr uint32_t read_start = 0x8013ADA0;   // a0 = destination, a1 = cd_file_rec
constexpr uint32_t read_busy = 0x8013AE80;    // v0 != 0 while that read runs
constexpr uint32_t rec = 16;                  // the file record in the lookup's frame
constexpr int16_t install_off = static_cast<int16_t>(gv_ss_install_area - ss_scene_data_buf);
}  // namespace

// Blocks of 2 and 2 instructions at B: read_busy() again until it answers 0 (no time-out).
#define WAIT_READ(B)                                         \
  BLOCK((B), 2)                                              \
    JAL(read_busy, r.nop());                                 \
  BLOCK((B) + 8, 2)                                          \
    BNE(v0, zero, (B), r.nop());

// ---- stream ring set-up ----
PSX_ROUTINE(80136000, 80136038, 80136048, 80136060)
  BLOCK(0x80136000, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 20, sp);
    r.move(s0, a1);
    r.sw(s1, 24, sp);
    BNE(s0, zero, 0x8013601C, r.sw(ra, 28, sp));
  BLOCK(0x80136018, 1)
    r.li(s0, ss_ring_default_sectors);
  BLOCK(0x8013601C, 5)
    r.lui(s1, hi(gv_ss_stream_ring));
    r.lw(v0, lo(gv_ss_stream_ring), s1);
    r.nop();
    BNE(v0, zero, 0x8013603C, r.nop());              // a ring is held: reuse it
  BLOCK(0x80136030, 2)
    JAL(res_alloc, r.sll(a0, s0, cd_sector_shift));
  BLOCK(0x80136038, 1)
    r.sw(v0, lo(gv_ss_stream_ring), s1);
  BLOCK(0x8013603C, 3)
    r.move(a0, v0);
    JAL(res_cd_set_stream_ring, r.move(a1, s0));
  BLOCK(0x80136048, 6)
    r.move(a0, zero);
    r.move(a1, zero);
    r.li(a2, static_cast<uint32_t>(-1));
    r.move(a3, zero);
    JAL(res_cd_set_stream, r.sw(zero, 16, sp));
  BLOCK(0x80136060, 5)
    r.lw(ra, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- scene file lookup ----
PSX_ROUTINE(80136884, 801368C0, 801368D8, 801368E0, 8013690C, 8013692C, 80136940, 80136948, 80136958,
            80136968, 80136980, 80136988, 801369A4)
  BLOCK(0x80136884, 10)
    r.addiu(sp, sp, -64);
    r.sw(s3, 52, sp);
    r.lui(s3, hi(gv_ss_cur_desc));
    r.sw(s1, 44, sp);
    r.la(s1, ss_scene_data_buf);
    r.sw(s0, 40, sp);
    r.addiu(s0, sp, rec);
    r.sw(ra, 56, sp);
    r.sw(s2, 48, sp);
  BLOCK(0x801368AC, 5)                               // the data file, until found
    r.lw(v0, lo(gv_ss_cur_desc), s3);
    r.move(a0, s0);
    r.lw(a1, scene_desc_rec::data_name, v0);
    JAL(res_cd_find_file, r.nop());
  BLOCK(0x801368C0, 2)
    BEQ(v0, zero, 0x801368AC, r.li(v0, cd_sector_bytes));
  BLOCK(0x801368C8, 4)                               // its header sector
    r.sw(v0, rec + cd_file_rec::size, sp);
    r.move(a0, s1);
    JAL(read_start, r.move(a1, s0));
  WAIT_READ(0x801368D8)
  BLOCK(0x801368E8, 9)                               // the header's words into the descriptor
    r.lw(v1, lo(gv_ss_cur_desc), s3);
    r.lw(v0, scene_file_hdr::hdr_word, s1);
    r.lw(a0, scene_file_hdr::flags, s1);
    r.sw(v0, scene_desc_rec::hdr_word, v1);
    r.lw(v0, scene_file_hdr::frame_limit, s1);
    r.sw(a0, scene_desc_rec::flags, v1);
    r.sw(v0, scene_desc_rec::frame_limit, v1);
    JAL(res_cd_pos_to_int, r.move(a0, s0));
  BLOCK(0x8013690C, 4)
    r.lw(v1, scene_file_hdr::install_size, s1);
    r.move(s2, v0);                                  // the file's first sector
    BEQ(v1, zero, 0x80136958, r.nop());              // no install part
  BLOCK(0x8013691C, 4)
    r.lw(v0, scene_file_hdr::install_sector, s1);
    r.move(a1, s0);
    JAL(res_cd_int_to_pos, r.addu(a0, s2, v0));
  BLOCK(0x8013692C, 5)
    r.lw(v0, scene_file_hdr::install_size, s1);
    r.addiu(a0, s1, install_off);
    r.sw(v0, rec + cd_file_rec::size, sp);
    JAL(read_start, r.move(a1, s0));
  WAIT_READ(0x80136940)
  BLOCK(0x80136950, 2)
    JAL(res_install_data, r.addiu(a0, s1, install_off));
  BLOCK(0x80136958, 4)                               // the scene data part, over the header
    r.lw(v0, scene_file_hdr::data_sector, s1);
    r.move(a1, s0);
    JAL(res_cd_int_to_pos, r.addu(a0, s2, v0));
  BLOCK(0x80136968, 6)
    r.lw(v0, scene_file_hdr::data_size, s1);
    r.nop();
    r.sw(v0, rec + cd_file_rec::size, sp);
    r.move(a0, s1);
    JAL(read_start, r.move(a1, s0));
  WAIT_READ(0x80136980)
  BLOCK(0x80136990, 5)                               // the stream file, until found
    r.lw(v0, lo(gv_ss_cur_desc), s3);
    r.move(a0, s0);
    r.lw(a1, scene_desc_rec::stream_name, v0);
    JAL(res_cd_find_file, r.nop());
  BLOCK(0x801369A4, 2)
    BEQ(v0, zero, 0x80136990, r.nop());
  BLOCK(0x801369AC, 13)                              // its position, as one unaligned word
    r.lw(v0, lo(gv_ss_cur_desc), s3);
    r.lwl(v1, rec + cd_file_rec::pos + 3, sp);
    r.lwr(v1, rec + cd_file_rec::pos, sp);
    r.lw(ra, 56, sp);
    r.swl(v1, scene_desc_rec::stream_pos + 3, v0);
    r.swr(v1, scene_desc_rec::stream_pos, v0);
    r.lw(s3, 52, sp);
    r.lw(s2, 48, sp);
    r.lw(s1, 44, sp);
    r.lw(s0, 40, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
