// The CD-ROM library's sector read engine (guest 0x8011FCB4 .. 0x80120653): a run of
// consecutive sectors from the position of the last set-position command into one area,
// restarted from its first sector until all of it has arrived or 1200 blanks have passed
// since the read's start.
//
// The start 0x801203B4 (a0 = sectors, a1 = destination, a2 = mode) waits up to 120 blanks
// for an outstanding closing pause (then puts the saved done callback back itself), keeps
// the mode with bit 5 and the layout's words per sector (mode & 0x30: 0 -> 512 words after
// a header check, 0x20 -> 585, else 582), saves the done and ready callbacks (and, with the
// background-DMA option, gv_cd_read_flags bit 0, the DMA channel 3 handler), takes the
// start time, pauses an active drive and runs the first (re)start step; v0 = 1 when the
// run is under way.
//
// The (re)start step 0x8012002C (a0 = 0 first start, else restart) removes the engine's
// callbacks, gives up while the lid is open (command 1 sent, start time taken again, the
// lid message on every 64th blank), on a restart pauses the drive and sends the first
// position again, clears the drive's pending results, sends the mode when it differs from
// the last one (always on a restart), takes the expected sector number, installs the ready
// callback (and the DMA handler), clears gv_cd_read_response, sends the read command and
// sets the run going: v0 = gv_cd_read_left, -1 on failure.
//
// The ready callback 0x8011FCE8 (a0 = data result, a1 = response bytes) takes one sector:
// in the 512-word layout its 12 header bytes into a stack buffer and the position checked,
// then the data to gv_cd_read_ptr (counted here, or with the option by the DMA completion
// 0x8011FF5C once moved); a failed event or check restarts the run. The run ends at its last
// sector (user callback a0 = 2) or at the first event past the time limit (a0 = 5): the
// saved ready (and DMA) callbacks back, 0x8011FCB4 as done callback, the closing pause sent.
// 0x8011FCB4 puts the saved done callback back when the pause completes.
//
// The wait 0x80120550 (a0 = 0 wait, else look once; a1 = 8-byte buffer or 0) answers -1
// past the time limit, after stopping the read as 0x80120214 does, so that nothing more
// lands in the destination; restarts a failed run and a run with sectors left but no event
// for 60 blanks (a complete run is not read again); else the sectors left as the pass read
// them before its stall check (a run that fails during the check is restarted by the next
// pass, not answered as given up while the drive reads on), or 1 while a complete run's
// pause is outstanding. A restart it makes answers the run length. The stop
// 0x80120214 waits for a running background transfer, ends the run and sends the closing
// pause (only waits for it when one is outstanding), waiting up to 120 blanks.
//
// A DMA completion counts only after a sector event of the current (re)start: the
// (re)start step clears gv_cd_read_response, so a transfer started before a restart that
// ends after it is not taken for a sector of the new run.
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/time.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t words_hi = hi(gv_cd_read_left);
static_assert(hi(gv_cd_read_callback) == words_hi && hi(gv_cd_read_flags) == words_hi &&
              hi(gv_cd_read_count) == words_hi && hi(gv_cd_read_response) == words_hi);
constexpr int16_t count = lo(gv_cd_read_count), dest = lo(gv_cd_read_dest), ptr = lo(gv_cd_read_ptr),
                  mode = lo(gv_cd_read_mode), words = lo(gv_cd_read_words), left = lo(gv_cd_read_left),
                  event_time = lo(gv_cd_read_event_time), start_time = lo(gv_cd_read_start_time),
                  sector = lo(gv_cd_read_sector), pausing = lo(gv_cd_read_pausing),
                  saved_done = lo(gv_cd_read_saved_done), saved_ready = lo(gv_cd_read_saved_ready),
                  saved_dma = lo(gv_cd_read_saved_dma), response = lo(gv_cd_read_response),
                  flags = lo(gv_cd_read_flags), user_callback = lo(gv_cd_read_callback);
constexpr uint32_t option_bit = 1;
constexpr int16_t header_buf = 16;     // the ready callback's 12 header bytes
constexpr int16_t mode_buf = 16;       // the (re)start step's parameter byte of command 0x0E
}  // namespace

// A sector counted (s0 the words' base; 10 instructions): gv_cd_read_ptr on by its words,
// gv_cd_read_sector + 1, and v1 = gv_cd_read_left - 1 for the caller to store.
PSX_INLINE void count_sector(Cpu& r) {
    r.lw(v1, words, s0);
    r.lw(v0, ptr, s0);
    r.sll(v1, v1, 2);
    r.addu(v0, v0, v1);
    r.sw(v0, ptr, s0);
    r.lw(v0, sector, s0);
    r.lw(v1, left, s0);
    r.addiu(v0, v0, 1);
    r.sw(v0, sector, s0);
    r.addiu(v1, v1, -1);
}

// Goes on at `target` when the background-DMA option (gv_cd_read_flags bit 0) is off; five
// instructions ending a block.
#define UNLESS_OPTION(target)                                          \
    r.lui(v0, words_hi);                                               \
    r.lw(v0, flags, v0);                                               \
    r.nop();                                                           \
    r.andi(v0, v0, option_bit);                                        \
    BEQ(v0, zero, target, r.nop())

// The end of a read after the saved ready callback is back (four blocks from `at`, 15
// instructions; s0 the words' base): with the option the saved DMA handler back, the pause
// completion as done callback, the closing pause sent without a wait.
#define CLOSING_PAUSE(at)                                              \
  BLOCK(at, 6)                                                         \
    UNLESS_OPTION(at + 0x24);                                          \
  BLOCK(at + 0x18, 3)                                                  \
    r.lw(a0, saved_dma, s0);                                           \
    JAL(rg_cd_dma_handler, r.nop());                                   \
  BLOCK(at + 0x24, 3)                                                  \
    r.lui(a0, hi(rg_cd_read_pause_done));                              \
    JAL(rg_cd_set_done_callback, r.addiu(a0, a0, lo(rg_cd_read_pause_done))); \
  BLOCK(at + 0x30, 3)                                                  \
    r.li(a0, cd_cmd_pause);                                            \
    JAL(rg_cd_command_sent, r.move(a1, zero));

// The wait for an outstanding closing pause, from the block at `at` with v0 = the blank count
// the wait began at (four blocks, 15 instructions; s0 the words' base, s1 keeps the count):
// goes on at `done` as soon as gv_cd_read_pausing is 0, at `late` once more than 120 blanks
// have passed; the blank counts return to at + 0x1C.
#define PAUSE_WAIT(at, late, done)                                     \
  BLOCK(at, 5)                                                         \
    r.move(s1, v0);                                                    \
    r.lw(v0, pausing, s0);                                             \
    r.nop();                                                           \
    BEQ(v0, zero, done, r.nop());                                      \
  BLOCK(at + 0x14, 2)                                                  \
    JAL(rg_frame_sync, r.li(a0, -1));                                  \
  BLOCK(at + 0x1C, 4)                                                  \
    r.subu(v0, v0, s1);                                                \
    r.sltiu(v0, v0, cd_read_pause_blanks + 1);                         \
    BEQ(v0, zero, late, r.nop());                                      \
  BLOCK(at + 0x2C, 4)                                                  \
    r.lw(v0, pausing, s0);                                             \
    r.nop();                                                           \
    BNE(v0, zero, at + 0x14, r.nop());

// Pause completion: the done callback of before the read back, the pause over. 24-byte
// frame: s0 at sp+16, ra at sp+20.
PSX_ROUTINE(8011FCB4)
  BLOCK(0x8011FCB4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(s0, words_hi);
    r.lw(a0, saved_done, s0);
    r.nop();
    JAL(rg_cd_set_done_callback, r.nop());
  BLOCK(0x8011FCD4, 5)
    r.sw(zero, pausing, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Sector event, a0 = data result, a1 = response bytes. 48-byte frame: the header buffer at
// sp+16..27, s0 (the words' base) at sp+32, s1 (a1) at sp+36, ra at sp+40.
PSX_ROUTINE(8011FCE8)
  BLOCK(0x8011FCE8, 11)
    r.addiu(sp, sp, -48);
    r.sw(s1, 36, sp);
    r.move(s1, a1);
    r.sw(s0, 32, sp);
    r.lui(s0, words_hi);
    r.sw(ra, 40, sp);
    r.sw(s1, response, s0);
    r.andi(a0, a0, 0xFF);
    r.li(v0, cd_result_data_ready);
    BNE(a0, v0, 0x8011FE40, r.nop());                 // not sector data: the run failed
  BLOCK(0x8011FD14, 4)
    r.lw(v0, left, s0);
    r.nop();
    BLEZ(v0, 0x8011FE48, r.nop());                    // nothing left to take
  BLOCK(0x8011FD24, 4)
    r.lw(v1, words, s0);
    r.li(v0, cd_read_words_data);
    BNE(v1, v0, 0x8011FDBC, r.nop());                 // whole-sector layouts: no header check
  // ---- the 12 header bytes into the stack buffer ----
  BLOCK(0x8011FD34, 6)
    r.lui(v0, words_hi);
    r.lw(v0, flags, v0);
    r.nop();
    r.andi(v0, v0, option_bit);
    BEQ(v0, zero, 0x8011FD80, r.addiu(a0, sp, header_buf));
  BLOCK(0x8011FD4C, 3)                                // option: with no handler, this end is no sector
    r.move(a0, zero);
    JAL(rg_cd_dma_handler, r.nop());
  BLOCK(0x8011FD58, 3)
    r.addiu(a0, sp, header_buf);
    JAL(rg_cd_dma_begin, r.li(a1, cd_read_header_words));
  BLOCK(0x8011FD64, 2)
    JAL(rg_cd_dma_wait, r.move(a0, zero));
  BLOCK(0x8011FD6C, 3)
    r.lui(a0, hi(rg_cd_read_dma_done));
    JAL(rg_cd_dma_handler, r.addiu(a0, a0, lo(rg_cd_read_dma_done)));
  BLOCK(0x8011FD78, 2)
    J(0x8011FD88, r.nop());
  BLOCK(0x8011FD80, 2)                                // without: a waited transfer
    JAL(rg_cd_dma_read, r.li(a1, cd_read_header_words));
  BLOCK(0x8011FD88, 2)                                // the header's position
    JAL(rg_cd_pos_to_sector, r.addiu(a0, sp, header_buf));
  BLOCK(0x8011FD90, 4)
    r.lw(v1, sector, s0);
    r.nop();
    BEQ(v0, v1, 0x8011FDBC, r.nop());
  BLOCK(0x8011FDA0, 5)                                // a wrong sector: the run failed
    r.lui(a0, hi(txt_cd_read_wrong_sector));
    r.addiu(a0, a0, lo(txt_cd_read_wrong_sector));
    r.nop();
    JAL(rg_console_text, r.nop());
  BLOCK(0x8011FDB4, 2)
    r.li(v0, -1);
    r.sw(v0, left, s0);
  // ---- the data, moved like any other after a failed check ----
  BLOCK(0x8011FDBC, 6)
    UNLESS_OPTION(0x8011FDF8);
  BLOCK(0x8011FDD4, 7)                                // option: counted at the DMA completion
    r.lw(a0, ptr, s0);
    r.lw(a1, words, s0);
    r.nop();
    r.nop();
    r.nop();
    JAL(rg_cd_dma_begin, r.nop());
  BLOCK(0x8011FDF0, 2)
    J(0x8011FE48, r.nop());
  BLOCK(0x8011FDF8, 6)                                // without: moved, then counted
    r.lw(a0, ptr, s0);
    r.lw(a1, words, s0);
    r.nop();
    r.nop();
    JAL(rg_cd_dma_read, r.nop());
  BLOCK(0x8011FE10, 12)
    count_sector(r);
    J(0x8011FE48, r.sw(v1, left, s0));
  BLOCK(0x8011FE40, 2)                                // a failed event
    r.li(v0, -1);
    r.sw(v0, left, s0);
  // ---- the event's time; a failed run restarted ----
  BLOCK(0x8011FE48, 4)
    r.nop();
    r.li(a0, -1);
    JAL(rg_frame_sync, r.nop());
  BLOCK(0x8011FE58, 5)
    r.sw(v0, event_time, s0);
    r.lw(v0, left, s0);
    r.nop();
    BGEZ(v0, 0x8011FE7C, r.nop());
  BLOCK(0x8011FE6C, 4)
    r.nop();
    r.li(a0, 1);
    JAL(rg_cd_read_restart, r.nop());
  BLOCK(0x8011FE7C, 2)                                // past the time limit: given up
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x8011FE84, 6)
    r.lw(v1, start_time, s0);
    r.nop();
    r.addiu(v1, v1, cd_read_time_limit);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8011FEA0, r.li(v0, -1));
  BLOCK(0x8011FE9C, 1)
    r.sw(v0, left, s0);
  BLOCK(0x8011FEA0, 4)                                // more to come: wait for it, within the limit
    r.lw(v0, left, s0);
    r.nop();
    BEQ(v0, zero, 0x8011FED0, r.nop());
  BLOCK(0x8011FEB0, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x8011FEB8, 6)
    r.lw(v1, start_time, s0);
    r.nop();
    r.addiu(v1, v1, cd_read_time_limit);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8011FF48, r.nop());
  // ---- the end of the read: callbacks back, the closing pause, the user callback ----
  BLOCK(0x8011FED0, 3)
    r.lw(a0, saved_ready, s0);
    JAL(rg_cd_set_ready_callback, r.nop());
  CLOSING_PAUSE(0x8011FEDC)
  BLOCK(0x8011FF18, 7)
    r.li(v0, 1);
    r.sw(v0, pausing, s0);
    r.lui(v1, words_hi);
    r.lw(v1, user_callback, v1);
    r.lw(v0, left, s0);
    BEQ(v1, zero, 0x8011FF48, r.li(a0, cd_result_failed));
  BLOCK(0x8011FF34, 2)
    BNE(v0, zero, 0x8011FF40, r.move(a1, s1));
  BLOCK(0x8011FF3C, 1)
    r.li(a0, cd_result_complete);
  BLOCK(0x8011FF40, 2)
    JALR(ra, v1, r.nop());
  BLOCK(0x8011FF48, 5)
    r.lw(ra, 40, sp);
    r.lw(s1, 36, sp);
    r.lw(s0, 32, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// DMA completion (background-DMA option): one sector moved. 24-byte frame: s0 at sp+16,
// ra at sp+20.
PSX_ROUTINE(8011FF5C)
  BLOCK(0x8011FF5C, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.lui(s0, words_hi);
    r.sw(ra, 20, sp);
    r.lw(v0, response, s0);
    r.nop();
    BEQ(v0, zero, 0x8012001C, r.nop());               // no sector event since the (re)start
  BLOCK(0x8011FF7C, 12)
    count_sector(r);
    BNE(v1, zero, 0x8012001C, r.sw(v1, left, s0));
  // ---- the last sector: the end of the read ----
  BLOCK(0x8011FFAC, 5)
    r.lw(a0, saved_ready, s0);
    r.nop();
    r.nop();
    JAL(rg_cd_set_ready_callback, r.nop());
  CLOSING_PAUSE(0x8011FFC0)
  BLOCK(0x8011FFFC, 6)
    r.li(v0, 1);
    r.lui(v1, words_hi);
    r.lw(v1, user_callback, v1);
    r.sw(v0, pausing, s0);
    BEQ(v1, zero, 0x8012001C, r.lw(a1, response, s0));
  BLOCK(0x80120014, 2)
    JALR(ra, v1, r.li(a0, cd_result_complete));
  BLOCK(0x8012001C, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// (Re)start step, a0 = 0 for the first start. 32-byte frame: the mode byte at sp+16, s0 (a0)
// at sp+20, s1 (the words' base) at sp+24, ra at sp+28.
PSX_ROUTINE(8012002C)
  BLOCK(0x8012002C, 8)                                // no drive or DMA event reaches the engine
    r.addiu(sp, sp, -32);
    r.sw(s0, 20, sp);
    r.move(s0, a0);
    r.sw(s1, 24, sp);
    r.lui(s1, words_hi);
    r.sw(ra, 28, sp);
    JAL(rg_cd_set_done_callback, r.move(a0, zero));
  BLOCK(0x8012004C, 2)
    JAL(rg_cd_set_ready_callback, r.move(a0, zero));
  BLOCK(0x80120054, 6)
    UNLESS_OPTION(0x80120074);
  BLOCK(0x8012006C, 2)
    JAL(rg_cd_dma_handler, r.move(a0, zero));
  BLOCK(0x80120074, 2)
    JAL(rg_cd_get_status, r.nop());
  BLOCK(0x8012007C, 3)
    r.andi(v0, v0, cd_status_lid_open);
    BEQ(v0, zero, 0x801200D0, r.nop());
  // ---- the lid is open: ask for the status, the time limit from now ----
  BLOCK(0x80120088, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x80120090, 3)
    r.andi(v0, v0, 63);
    BNE(v0, zero, 0x801200A8, r.nop());
  BLOCK(0x8012009C, 3)
    r.lui(a0, hi(txt_cd_read_lid_open));
    JAL(rg_console_text, r.addiu(a0, a0, lo(txt_cd_read_lid_open)));
  BLOCK(0x801200A8, 3)
    r.li(a0, cd_cmd_status);
    JAL(rg_cd_command_sent, r.move(a1, zero));
  BLOCK(0x801200B4, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x801200BC, 5)
    r.sw(v0, start_time, s1);
    r.li(v0, -1);
    r.sw(v0, left, s1);
    J(0x80120200, r.li(v0, -1));
  // ---- a restart: pause, then the run's first position again ----
  BLOCK(0x801200D0, 2)
    BEQ(s0, zero, 0x80120120, r.nop());
  BLOCK(0x801200D8, 6)
    r.nop();
    r.nop();
    r.lui(a0, hi(txt_cd_read_retry));
    r.addiu(a0, a0, lo(txt_cd_read_retry));
    JAL(rg_console_text, r.nop());
  BLOCK(0x801200F0, 4)
    r.li(a0, cd_cmd_pause);
    r.move(a1, zero);
    JAL(rg_cd_command_acked, r.move(a2, zero));
  BLOCK(0x80120100, 2)
    JAL(rg_cd_get_last_pos, r.nop());
  BLOCK(0x80120108, 4)
    r.move(a1, v0);
    r.li(a0, cd_cmd_set_pos);
    JAL(rg_cd_command_acked, r.move(a2, zero));
  BLOCK(0x80120118, 2)
    BEQ(v0, zero, 0x80120168, r.nop());
  // ---- the drive's pending results cleared; the mode when it differs, or on a restart ----
  BLOCK(0x80120120, 2)
    JAL(rg_cd_abort_front, r.nop());
  BLOCK(0x80120128, 7)
    r.lw(v0, mode, s1);
    r.nop();
    r.andi(v0, v0, 0xFF);
    r.sb(v0, mode_buf, sp);
    r.nop();
    JAL(rg_cd_get_last_mode, r.nop());
  BLOCK(0x80120144, 5)
    r.lbu(v1, mode_buf, sp);
    r.addiu(a1, sp, mode_buf);
    r.move(a2, zero);
    BEQ(v1, v0, 0x80120174, r.li(a0, cd_cmd_set_mode));
  BLOCK(0x80120158, 2)
    JAL(rg_cd_command_acked, r.nop());
  BLOCK(0x80120160, 2)
    BNE(v0, zero, 0x8012017C, r.nop());
  BLOCK(0x80120168, 3)                                // a command refused: halted
    r.li(v0, -1);
    J(0x80120200, r.sw(v0, left, s1));
  BLOCK(0x80120174, 2)                                // the same mode: sent again only on a restart
    BNE(s0, zero, 0x80120158, r.nop());
  // ---- the run set going: expected sector, callbacks, the read command ----
  BLOCK(0x8012017C, 4)
    r.nop();
    r.nop();
    JAL(rg_cd_get_last_pos, r.nop());
  BLOCK(0x8012018C, 2)
    JAL(rg_cd_pos_to_sector, r.move(a0, v0));
  BLOCK(0x80120194, 6)
    r.sw(v0, sector, s1);
    r.sw(zero, response, s1);                         // no sector event of this run yet
    r.nop();
    r.lui(a0, hi(rg_cd_read_event));
    JAL(rg_cd_set_ready_callback, r.addiu(a0, a0, lo(rg_cd_read_event)));
  BLOCK(0x801201AC, 6)
    UNLESS_OPTION(0x801201D0);
  BLOCK(0x801201C4, 3)
    r.lui(a0, hi(rg_cd_read_dma_done));
    JAL(rg_cd_dma_handler, r.addiu(a0, a0, lo(rg_cd_read_dma_done)));
  BLOCK(0x801201D0, 5)
    r.lw(v0, dest, s1);
    r.li(a0, cd_cmd_read);
    r.sw(v0, ptr, s1);
    JAL(rg_cd_command_sent, r.move(a1, zero));
  BLOCK(0x801201E4, 4)
    r.lw(v0, count, s1);
    r.li(a0, -1);
    JAL(rg_frame_sync, r.sw(v0, left, s1));
  BLOCK(0x801201F4, 3)
    r.sw(v0, event_time, s1);
    r.lw(v0, left, s1);
    r.nop();
  BLOCK(0x80120200, 5)
    r.lw(ra, 28, sp);
    r.lw(s1, 24, sp);
    r.lw(s0, 20, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Stop: no arguments, no result. 32-byte frame: s0 (the words' base) at sp+16, s1 (the
// time the wait for the pause began) at sp+20, ra at sp+24.
PSX_ROUTINE(80120214)
  BLOCK(0x80120214, 8)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.lui(s0, words_hi);
    r.lw(v0, flags, s0);
    r.sw(ra, 24, sp);
    r.andi(v0, v0, option_bit);
    BEQ(v0, zero, 0x8012023C, r.sw(s1, 20, sp));
  BLOCK(0x80120234, 2)                                // option: a running transfer ends first
    JAL(rg_cd_dma_wait, r.move(a0, zero));
  BLOCK(0x8012023C, 5)
    r.sw(zero, left, s0);
    r.lw(v0, pausing, s0);
    r.nop();
    BNE(v0, zero, 0x801202A0, r.nop());
  BLOCK(0x80120250, 2)
    J(0x801202EC, r.nop());
  BLOCK(0x80120258, 7)                                // the pause never completed: put back here
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.lw(a0, saved_done, s0);
    JAL(rg_cd_set_done_callback, r.nop());
  BLOCK(0x80120274, 3)
    r.sw(zero, pausing, s0);
    J(0x801202EC, r.nop());
  BLOCK(0x80120280, 5)                                // the stop's own pause never completed
    r.nop();
    r.nop();
    r.lw(a0, saved_done, s0);
    JAL(rg_cd_set_done_callback, r.nop());
  BLOCK(0x80120294, 3)
    r.sw(zero, pausing, s0);
    J(0x801203A0, r.nop());
  // ---- an outstanding pause: wait for it, up to 120 blanks ----
  BLOCK(0x801202A0, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  PAUSE_WAIT(0x801202A8, 0x80120258, 0x801203A0)
  BLOCK(0x801202E4, 2)                                // it completed: nothing more to do
    J(0x801203A0, r.nop());
  // ---- callbacks back, the closing pause ----
  BLOCK(0x801202EC, 6)
    r.lui(a0, words_hi);
    r.lw(a0, saved_ready, a0);
    r.nop();
    r.nop();
    JAL(rg_cd_set_ready_callback, r.nop());
  CLOSING_PAUSE(0x80120304)
  BLOCK(0x80120340, 9)
    r.li(v0, 1);
    r.sw(v0, pausing, s0);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(rg_frame_sync, r.li(a0, -1));
  PAUSE_WAIT(0x80120364, 0x80120280, 0x801203A0)     // wait for it, up to 120 blanks
  BLOCK(0x801203A0, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// Start, a0 = sectors, a1 = destination, a2 = mode. 48-byte frame: s0 (the words' base) at
// sp+16, s1 (a0) at sp+20, s2 (a1) at sp+24, s3 (a2) at sp+28, s4 (the time the wait for an
// outstanding pause began) at sp+32, ra at sp+36.
PSX_ROUTINE(801203B4)
  BLOCK(0x801203B4, 14)
    r.addiu(sp, sp, -48);
    r.sw(s0, 16, sp);
    r.lui(s0, words_hi);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.sw(s3, 28, sp);
    r.move(s3, a2);
    r.sw(ra, 36, sp);
    r.lw(v0, pausing, s0);
    r.sw(s4, 32, sp);
    BEQ(v0, zero, 0x80120478, r.nop());
  // ---- the last read's pause still outstanding: wait for it, up to 120 blanks ----
  BLOCK(0x801203EC, 3)
    r.nop();
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x801203F8, 4)
    r.move(s4, v0);
    r.nop();
    r.nop();
    r.nop();
  BLOCK(0x80120408, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x80120410, 4)
    r.subu(v0, v0, s4);
    r.sltiu(v0, v0, cd_read_pause_blanks + 1);
    BEQ(v0, zero, 0x80120438, r.nop());
  BLOCK(0x80120420, 4)
    r.lw(v0, pausing, s0);
    r.nop();
    BNE(v0, zero, 0x80120408, r.nop());
  BLOCK(0x80120430, 2)
    J(0x80120478, r.nop());
  BLOCK(0x80120438, 15)                               // it never completed: put back here
    _Pragma("GCC unroll 64") for (int i = 0; i < 11; ++i) r.nop();
    r.lw(a0, saved_done, s0);
    r.nop();
    JAL(rg_cd_set_done_callback, r.nop());
  BLOCK(0x80120474, 1)
    r.sw(zero, pausing, s0);
  // ---- the mode, the layout, the run ----
  BLOCK(0x80120478, 4)
    r.andi(v0, s3, cd_read_layout_bits);
    r.li(v1, 0x20);
    BEQ(v0, v1, 0x80120498, r.sw(s3, mode, s0));
  BLOCK(0x80120488, 2)
    BNE(v0, zero, 0x8012049C, r.li(v0, cd_read_words_other));
  BLOCK(0x80120490, 2)
    J(0x8012049C, r.li(v0, cd_read_words_data));
  BLOCK(0x80120498, 1)
    r.li(v0, cd_read_words_whole);
  BLOCK(0x8012049C, 11)
    r.sw(v0, words, s0);
    r.lw(v0, mode, s0);
    r.sw(s2, dest, s0);
    r.ori(v0, v0, cd_read_mode_bits);
    r.sw(v0, mode, s0);
    r.sw(s1, count, s0);
    r.nop();
    r.nop();
    r.nop();
    JAL(rg_cd_set_done_callback, r.move(a0, zero));
  // ---- the callbacks in force saved, the time limit from now ----
  BLOCK(0x801204C8, 3)
    r.sw(v0, saved_done, s0);
    JAL(rg_cd_set_ready_callback, r.move(a0, zero));
  BLOCK(0x801204D4, 6)
    r.sw(v0, saved_ready, s0);
    r.lw(v0, flags, s0);
    r.nop();
    r.andi(v0, v0, option_bit);
    BEQ(v0, zero, 0x801204F8, r.nop());
  BLOCK(0x801204EC, 2)
    JAL(rg_cd_dma_handler, r.move(a0, zero));
  BLOCK(0x801204F4, 1)
    r.sw(v0, saved_dma, s0);
  BLOCK(0x801204F8, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x80120500, 3)
    r.sw(v0, start_time, s0);
    JAL(rg_cd_get_status, r.nop());
  BLOCK(0x8012050C, 3)                                // an active drive paused first
    r.andi(v0, v0, cd_status_active);
    BEQ(v0, zero, 0x80120524, r.move(a1, zero));
  BLOCK(0x80120518, 3)
    r.li(a0, cd_cmd_pause);
    JAL(rg_cd_command_done, r.move(a2, zero));
  BLOCK(0x80120524, 2)
    JAL(rg_cd_read_restart, r.move(a0, zero));
  BLOCK(0x8012052C, 9)
    r.slt(v0, zero, v0);
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// Wait or poll, a0 = 0 to wait, a1 = 8-byte response buffer or 0. 40-byte frame: s0 (the
// words' base) at sp+16, s1 (a0) at sp+20, s2 (a1) at sp+24, s3 (the answer) at sp+28, ra at
// sp+32.
PSX_ROUTINE(80120550)
  BLOCK(0x80120550, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.lui(s0, words_hi);
    r.sw(s1, 20, sp);
    r.move(s1, a0);
    r.sw(s2, 24, sp);
    r.move(s2, a1);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    r.nop();
    r.nop();
    r.nop();
  // ---- past the time limit? ----
  BLOCK(0x80120580, 2)
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x80120588, 6)
    r.lw(v1, start_time, s0);
    r.lw(a0, left, s0);
    r.addiu(v1, v1, cd_read_time_limit);
    r.slt(v1, v1, v0);
    BNE(v1, zero, 0x801205E0, r.move(s3, a0));
  // ---- a failed run restarted; a complete one answers 0 ----
  BLOCK(0x801205A0, 2)
    BLTZ(a0, 0x801205D0, r.nop());
  BLOCK(0x801205A8, 2)
    BEQ(a0, zero, 0x801205E8, r.nop());
  BLOCK(0x801205B0, 2)                                // sectors left: a stall?
    JAL(rg_frame_sync, r.li(a0, -1));
  BLOCK(0x801205B8, 6)                                // no stall: the answer is the count read above
    r.lw(v1, event_time, s0);
    r.nop();
    r.addiu(v1, v1, cd_read_stall_blanks);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x801205E8, r.nop());
  BLOCK(0x801205D0, 2)
    JAL(rg_cd_read_restart, r.li(a0, 1));
  BLOCK(0x801205D8, 2)                                // the answer is the run length, whatever came of it
    J(0x801205E8, r.lw(s3, count, s0));
  BLOCK(0x801205E0, 2)                                // given up: the read stopped, -1
    JAL(rg_cd_read_stop, r.li(s3, -1));
  // ---- waiting: on while sectors are to come or the closing pause is outstanding ----
  BLOCK(0x801205E8, 2)
    BNE(s1, zero, 0x8012060C, r.nop());
  BLOCK(0x801205F0, 2)
    BGTZ(s3, 0x80120580, r.nop());
  BLOCK(0x801205F8, 2)
    BNE(s3, zero, 0x8012060C, r.lw(v0, pausing, s0));
  BLOCK(0x80120600, 3)
    r.nop();
    BNE(v0, zero, 0x80120580, r.nop());
  // ---- the latest data result into the buffer; the answer ----
  BLOCK(0x8012060C, 3)
    r.move(a1, s2);
    JAL(rg_cd_wait_data_front, r.li(a0, 1));
  BLOCK(0x80120618, 3)
    r.move(v0, s3);
    BNE(s3, zero, 0x80120638, r.nop());
  BLOCK(0x80120624, 4)                                // 0 with the pause outstanding: 1
    r.lw(v0, pausing, s0);
    r.nop();
    BEQ(v0, zero, 0x80120638, r.move(v0, zero));
  BLOCK(0x80120634, 1)
    r.li(v0, 1);
  BLOCK(0x80120638, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
