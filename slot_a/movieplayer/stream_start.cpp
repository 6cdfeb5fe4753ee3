// Stream start (guest 0x80138A34) and stream restart (0x80138E30) of the movie player.
//
// Stream start (a0 = the movie file's cd file record, a1 = the decoder-output completion
// routine): the decoder reset with its tables (mode 0), the routine installed for channel
// 1's end, a stream ring of 32 sectors at the buffer gv_movie_ring_ptr names, the stream
// parameters (1, 2, -1, 0, 0), and streamed reading started at the file's first sector -
// the record's first four bytes are its disc position record. No result is checked; v0 is
// what the restart left. Frame: 40 bytes, sp+16 the fifth argument word, s0 (the routine),
// s1 (the record) and ra at sp+24, +28, +32.
//
// Stream restart (a0 = disc position record): drive command 2 with the position until the
// drive accepts it, command 14 with the mode byte 0x80 (double speed, written afresh on
// every entry) until accepted, one vertical-blank wait of 3, then
// res_cd_start_stream_read(0x1E0); a read that did not start goes round again from the
// position command. v0 = the start's non-zero result. Frame: 32 bytes, the mode byte at
// sp+16, s0 (the record) and ra at sp+24, +28.
#include "psx_routine.h"
#include "guest/movieplayer/records.h"
#include "guest/resident.h"

using namespace psx;

// ---- stream start ----
PSX_ROUTINE(80138A34, 80138A54, 80138A5C, 80138A6C, 80138A84, 80138A8C)
  BLOCK(0x80138A34, 8)
    r.addiu(sp, sp, -40);
    r.sw(s1, 28, sp);
    r.move(s1, a0);
    r.sw(s0, 24, sp);
    r.move(s0, a1);
    r.sw(ra, 32, sp);
    JAL(mv_dec_reset, r.move(a0, zero));               // mode 0: with the tables
  BLOCK(0x80138A54, 2)
    JAL(mv_dec_out_callback, r.move(a0, s0));
  BLOCK(0x80138A5C, 4)
    r.lui(v0, hi(gv_movie_ring_ptr));
    r.lw(a0, lo(gv_movie_ring_ptr), v0);
    JAL(res_cd_set_stream_ring, r.li(a1, mv_ring_sectors));
  BLOCK(0x80138A6C, 6)
    r.li(a0, 1);
    r.li(a1, 2);
    r.li(a2, 0xFFFFFFFFu);
    r.move(a3, zero);
    JAL(res_cd_set_stream, r.sw(zero, 16, sp));
  BLOCK(0x80138A84, 2)                                 // from the file's own position
    JAL(mv_stream_restart, r.move(a0, s1));
  BLOCK(0x80138A8C, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

// ---- stream restart ----
PSX_ROUTINE(80138E30, 80138E58, 80138E70, 80138E80, 80138E88)
  BLOCK(0x80138E30, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 24, sp);
    r.move(s0, a0);
    r.sw(ra, 28, sp);
    r.li(v0, mv_drive_mode);
    r.sb(v0, 16, sp);
  BLOCK(0x80138E48, 1)                                 // the position, until accepted
    r.li(a0, mv_cd_set_pos);
  BLOCK(0x80138E4C, 3)
    r.move(a1, s0);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x80138E58, 2)
    BEQ(v0, zero, 0x80138E4C, r.li(a0, mv_cd_set_pos));
  BLOCK(0x80138E60, 1)                                 // the mode, until accepted
    r.li(a0, mv_cd_set_mode);
  BLOCK(0x80138E64, 3)
    r.addiu(a1, sp, 16);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x80138E70, 2)
    BEQ(v0, zero, 0x80138E64, r.li(a0, mv_cd_set_mode));
  BLOCK(0x80138E78, 2)
    JAL(res_wait_vsync, r.li(a0, mv_restart_vsyncs));
  BLOCK(0x80138E80, 2)
    JAL(res_cd_start_stream_read, r.li(a0, mv_stream_read_mode));
  BLOCK(0x80138E88, 2)                                 // not started: from the position again
    BEQ(v0, zero, 0x80138E48, r.nop());
  BLOCK(0x80138E90, 4)
    r.lw(ra, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
