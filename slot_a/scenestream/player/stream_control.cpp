// Disc stream control of the scene player: the stream start (guest 0x80136454), the audio
// section loop (0x801364B0), the frame fetch (0x80136E00) and the audio channel select
// (0x80136E68). Every drive command, wait and stream step is a guest call of the resident
// drive routines; these routines add the order of the commands, the retries and their
// bounds, the position arithmetic and the loop around them.
//
// Stream start (a0 = cd_pos_rec, a1 = stream mode word): command 2 with the position until
// the drive accepts it, res_cd_wait_command(0, 0), then res_cd_start_stream_read(mode); a
// stream that did not start begins again with command 2. v0 = the start's non-zero result.
// Frame: 32 bytes, s0 at sp+16 (the position), s1 at sp+20 (the mode), ra at sp+24.
//
// Frame fetch (a0, a1 = the frame-data and header words): res_cd_next_stream_frame until it
// delivers (v0 = 0); after 1,500,002 refused attempts v0 = 1. Frame: 32 bytes, s0 at sp+16
// (attempts), s1 at sp+20, s2 at sp+24 (the two words), ra at sp+28.
//
// Channel select (a0 = channel): command 13 with the block {1, channel, 0} until the drive
// reports it done; v0 = that non-zero result. Frame: 24 bytes, the block at sp+16, ra at
// sp+20.
//
// Audio section loop (a0 = start, a1 = end cd_pos_rec, a2 = channel, a3 = start flag): each
// pass first runs the restart sequence when it is due (up to 100 tries of commands 13, 21
// and 27 and res_cd_wait_command until it reports 2, then res_cd_wait_data), asks the drive
// for its position (command 16) and makes the restart due once that position has passed the
// end sector; then res_begin_frame(0), and the loop ends once a button is held (the low
// halves of input_rec.held and input_rec.held2). The drive is paused with command 9 (its
// result is the routine's). Frame: 64 bytes: the command 13 block at sp+16, the command 16
// result at sp+20, a cd_pos_rec at sp+28; s0 (start), s1 (end sector), s2 (restart due),
// s3 (tries), s4 (&input_rec.held), s5 (2, a completed command) at sp+32..52, ra at sp+56.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/disc.h"

using namespace psx;

namespace {
constexpr uint32_t pad_held = gv_input + input_rec::held;     // 0x800E5478
static_assert(input_rec::held2 == input_rec::held + 4);
constexpr uint32_t restart_tries = 100;
}  // namespace

// ---- stream start ----
PSX_ROUTINE(80136454, 8013647C, 8013648C, 80136494)
  BLOCK(0x80136454, 6)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(ra, 24, sp);
  BLOCK(0x8013646C, 4)                               // set the position, until accepted
    r.li(a0, cd_cmd_set_pos);
    r.move(a1, s0);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x8013647C, 2)
    BEQ(v0, zero, 0x8013646C, r.move(a0, zero));
  BLOCK(0x80136484, 2)
    JAL(res_cd_wait_command, r.move(a1, zero));
  BLOCK(0x8013648C, 2)
    JAL(res_cd_start_stream_read, r.move(a0, s1));
  BLOCK(0x80136494, 2)                               // not started: from the position again
    BEQ(v0, zero, 0x8013646C, r.nop());
  BLOCK(0x8013649C, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- audio section loop ----
PSX_ROUTINE(801364B0, 801364F0, 801364F8, 80136524, 80136534, 80136544, 80136550, 80136570, 80136584,
            801365A4, 801365BC, 801365E0)
  BLOCK(0x801364B0, 16)
    r.addiu(sp, sp, -64);
    r.sw(s0, 32, sp);
    r.move(s0, a0);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sw(s2, 40, sp);
    r.move(s2, a3);                                  // restart due
    r.li(v0, 1);
    r.sw(ra, 56, sp);
    r.sw(s5, 52, sp);
    r.sw(s4, 48, sp);
    r.sw(s3, 44, sp);
    r.sb(v0, 16 + cd_channel_block::file, sp);       // the command 13 block
    r.sb(a2, 16 + cd_channel_block::channel, sp);
    JAL(res_cd_pos_to_int, r.sh(zero, 16 + cd_channel_block::pad, sp));   // the start (unused)
  BLOCK(0x801364F0, 2)
    JAL(res_cd_pos_to_int, r.move(a0, s1));
  BLOCK(0x801364F8, 4)
    r.move(s1, v0);                                  // end sector
    r.li(s5, cd_status_done);
    r.lui(s4, hi(pad_held));
    r.addiu(s4, s4, lo(pad_held));
  BLOCK(0x80136508, 2)                               // one pass
    BEQ(s2, zero, 0x80136574, r.nop());
  BLOCK(0x80136510, 1)                               // restart: seek to the start, play
    r.move(s3, zero);
  BLOCK(0x80136514, 4)
    r.li(a0, cd_cmd_channel);
    r.addiu(a1, sp, 16);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x80136524, 4)
    r.li(a0, cd_cmd_seek);
    r.move(a1, s0);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x80136534, 4)
    r.li(a0, cd_cmd_play);
    r.move(a1, zero);
    JAL(res_cd_command, r.move(a2, zero));
  BLOCK(0x80136544, 3)
    r.move(a0, zero);
    JAL(res_cd_wait_command, r.move(a1, zero));
  BLOCK(0x80136550, 3)                               // another try unless done or 100 made
    r.addiu(s3, s3, 1);
    BEQ(v0, s5, 0x80136564, r.slti(v0, s3, restart_tries));
  BLOCK(0x8013655C, 2)
    BNE(v0, zero, 0x80136514, r.nop());
  BLOCK(0x80136564, 3)
    r.move(a0, zero);
    JAL(res_cd_wait_data, r.move(a1, zero));
  BLOCK(0x80136570, 1)
    r.move(s2, zero);
  BLOCK(0x80136574, 4)                               // where is the drive?
    r.li(a0, cd_cmd_get_pos);
    r.move(a1, zero);
    JAL(res_cd_command, r.addiu(a2, sp, 20));
  BLOCK(0x80136584, 8)
    r.lbu(v0, 20, sp);
    r.lbu(v1, 21, sp);
    r.lbu(a1, 22, sp);
    r.sb(v0, 28 + cd_pos_rec::minute, sp);
    r.sb(v1, 28 + cd_pos_rec::second, sp);
    r.sb(a1, 28 + cd_pos_rec::sector, sp);
    JAL(res_cd_pos_to_int, r.addiu(a0, sp, 28));
  BLOCK(0x801365A4, 3)                               // past the end: restart next pass
    r.sltu(v0, s1, v0);
    BEQ(v0, zero, 0x801365B4, r.nop());
  BLOCK(0x801365B0, 1)
    r.li(s2, 1);
  BLOCK(0x801365B4, 2)
    JAL(res_begin_frame, r.move(a0, zero));
  BLOCK(0x801365BC, 6)                               // until a button is held
    r.lw(v0, input_rec::held2 - input_rec::held, s4);
    r.lhu(v1, 0, s4);
    r.sll(v0, v0, 16);
    r.or_(v0, v1, v0);
    BEQ(v0, zero, 0x80136508, r.li(a0, cd_cmd_pause));
  BLOCK(0x801365D4, 3)
    r.move(a1, zero);
    JAL(res_cd_command_wait, r.move(a2, zero));
  BLOCK(0x801365E0, 9)
    r.lw(ra, 56, sp);
    r.lw(s5, 52, sp);
    r.lw(s4, 48, sp);
    r.lw(s3, 44, sp);
    r.lw(s2, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

// ---- frame fetch ----
PSX_ROUTINE(80136E00, 80136E2C)
  BLOCK(0x80136E00, 8)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.sw(s0, 16, sp);
    r.move(s0, zero);                                // attempts that failed
    r.sw(ra, 28, sp);
  BLOCK(0x80136E20, 3)
    r.move(a0, s1);
    JAL(res_cd_next_stream_frame, r.move(a1, s2));
  BLOCK(0x80136E2C, 2)
    BEQ(v0, zero, 0x80136E4C, r.lui(v1, static_cast<uint16_t>(ss_frame_fetch_limit >> 16)));
  BLOCK(0x80136E34, 4)
    r.ori(v1, v1, static_cast<uint16_t>(ss_frame_fetch_limit));
    r.sltu(v1, v1, s0);
    BEQ(v1, zero, 0x80136E20, r.addiu(s0, s0, 1));
  BLOCK(0x80136E44, 2)                               // no frame came: give up
    J(0x80136E50, r.li(v0, 1));
  BLOCK(0x80136E4C, 1)
    r.move(v0, zero);
  BLOCK(0x80136E50, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- audio channel select ----
PSX_ROUTINE(80136E68, 80136E90)
  BLOCK(0x80136E68, 6)
    r.addiu(sp, sp, -24);
    r.li(v0, 1);
    r.sw(ra, 20, sp);
    r.sb(v0, 16 + cd_channel_block::file, sp);
    r.sb(a0, 16 + cd_channel_block::channel, sp);
    r.sh(zero, 16 + cd_channel_block::pad, sp);
  BLOCK(0x80136E80, 4)                               // until the drive reports it done
    r.li(a0, cd_cmd_channel);
    r.addiu(a1, sp, 16);
    JAL(res_cd_command_wait, r.move(a2, zero));
  BLOCK(0x80136E90, 2)
    BEQ(v0, zero, 0x80136E80, r.nop());
  BLOCK(0x80136E98, 4)
    r.lw(ra, 20, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
