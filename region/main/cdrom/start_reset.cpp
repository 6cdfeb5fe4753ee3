// The CD-ROM library's start (0x8011D404) with its start attempt (0x8011D494), the reset by
// mode (0x8011D5A0), the drive reset (0x8011ECC4), the hook-up (0x8011EC78) and the CD audio
// path (0x8011EB88); the three default callbacks (0x8011D4D0 done, 0x8011D4F8 ready,
// 0x8011D520 read end), each delivering a kernel event of class 0xF0000003 through the kernel
// call stub 0x8011D554 (B 0x07); and the library's accessors of single words.
//
// The start makes up to five attempts, one after the other: an attempt is the drive reset and,
// when it succeeds, the audio path. On the first success it installs the default callbacks and
// read options 0; after the fifth failure it prints its message and answers 0. The drive reset
// prints the two start-up lines, clears the state, puts the interrupt service into operation
// and registers the drive handler 0x8011F204 for source 2, flushes the drive's pending
// interrupts (no bound) and puts the drive idle as the abort does (cd_idle.h, with the ready
// result read back from the end result), sends commands 1 (once more when the lid shows
// open), 0x0A and 0x0C, then waits for the final result: 0 when it is 2, else -1.
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region/main/cdrom/cd_idle.h"
#include "region/main/cdrom/cd_steps.h"
#include "shared/kernel_call_stub.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint16_t words_hi = hi(gv_cd_done_callback);
static_assert(hi(gv_cd_status) == words_hi && hi(gv_cd_last_command) == words_hi &&
              hi(gv_cd_read_flags) == hi(gv_cd_read_callback) && hi(gv_cd_done_result) == words_hi);

struct DeliverEvent {
    static constexpr uint32_t code = rg_cd_deliver_event, table = kernel_table_b, function = kfn_deliver_event;
};
}  // namespace

// Start. No arguments; v0 = 1 started, 0 after five failed attempts. 24-byte frame: s0 at
// sp+16 (the attempts left after this one, 4 .. 0), ra at sp+20.
PSX_ROUTINE(8011D404)
  BLOCK(0x8011D404, 4)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.addiu(s0, zero, cd_start_attempts - 1);
  BLOCK(0x8011D414, 2)                              // an attempt
    JAL(rg_cd_start_attempt, r.nop());
  BLOCK(0x8011D41C, 3)
    r.addiu(v1, zero, 1);
    BNE(v0, v1, 0x8011D464, r.nop());
  BLOCK(0x8011D428, 15)                             // started: the default callbacks, options 0
    r.la(v0, rg_cd_done_event);
    r.lui(at, words_hi);
    r.sw(v0, lo(gv_cd_done_callback), at);
    r.la(v0, rg_cd_ready_event);
    r.lui(at, words_hi);
    r.sw(v0, lo(gv_cd_ready_callback), at);
    r.la(v0, rg_cd_read_end_event);
    r.lui(at, hi(gv_cd_read_callback));
    r.sw(v0, lo(gv_cd_read_callback), at);
    r.sw(zero, lo(gv_cd_read_flags), at);
    J(0x8011D484, r.addiu(v0, zero, 1));
  BLOCK(0x8011D464, 4)                              // failed: the next attempt at once
    r.addiu(s0, s0, -1);
    r.addiu(v0, zero, -1);
    BNE(s0, v0, 0x8011D414, r.nop());
  BLOCK(0x8011D474, 3)                              // five failed: the message
    r.lui(a0, hi(txt_cd_start_failed));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_start_failed)));
  BLOCK(0x8011D480, 1)
    r.move(v0, zero);
  BLOCK(0x8011D484, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// One start attempt: v0 = 1 when the drive reset answers 0 and the audio path answers 0 after
// it, else 0 (no audio path after a failed reset). 24-byte frame, ra at sp+16.
PSX_ROUTINE(8011D494)
  BLOCK(0x8011D494, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_cd_reset, r.nop());
  BLOCK(0x8011D4A4, 2)
    BNE(v0, zero, 0x8011D4C0, r.move(v0, zero));
  BLOCK(0x8011D4AC, 2)
    JAL(rg_cd_audio_path, r.nop());
  BLOCK(0x8011D4B4, 2)
    BNE(v0, zero, 0x8011D4C0, r.move(v0, zero));
  BLOCK(0x8011D4BC, 1)
    r.addiu(v0, zero, 1);
  BLOCK(0x8011D4C0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The default callbacks: a0 = result code and a1 = response bytes are not read; each delivers
// the kernel event (0xF0000003, code) and returns the kernel's v0. 24-byte frame, ra at sp+16.
#define CD_EVENT_CALLBACK(X, code)                  \
  PSX_ROUTINE(X)                                    \
    BLOCK(0x##X, 6)                                 \
      r.addiu(sp, sp, -24);                         \
      r.sw(ra, 16, sp);                             \
      r.li(a0, cd_event_class);                     \
      JAL(rg_cd_deliver_event, r.addiu(a1, zero, code)); \
    BLOCK(0x##X + 0x18, 4)                          \
      r.lw(ra, 16, sp);                             \
      r.nop();                                      \
      JR(ra, r.addiu(sp, sp, 24));                  \
  PSX_END

CD_EVENT_CALLBACK(8011D4D0, cd_event_done)
CD_EVENT_CALLBACK(8011D4F8, cd_event_ready)
CD_EVENT_CALLBACK(8011D520, cd_event_ready)
#undef CD_EVENT_CALLBACK

// Kernel call B 0x07: a0 = event class, a1 = event code.
PSX_ROUTINE_USING(8011D554, shared::kernel_call_stub<DeliverEvent>)

// Byte getters: v0 = the byte, zero-extended (gv_cd_status: its low byte).
#define CD_BYTE_GETTER(X, word)                     \
  PSX_ROUTINE(X)                                    \
    BLOCK(0x##X, 4)                                 \
      r.lui(v0, hi(word));                          \
      r.lbu(v0, lo(word), v0);                      \
      JR(ra, r.nop());                              \
  PSX_END

CD_BYTE_GETTER(8011D564, gv_cd_status)
CD_BYTE_GETTER(8011D574, gv_cd_last_mode)
CD_BYTE_GETTER(8011D584, gv_cd_last_command)
#undef CD_BYTE_GETTER

// v0 = the address of gv_cd_last_pos.
PSX_ROUTINE(8011D594)
  BLOCK(0x8011D594, 3)
    r.lui(v0, hi(gv_cd_last_pos));
    JR(ra, r.addiu(v0, v0, lo(gv_cd_last_pos)));
PSX_END

// Reset by mode: a0 = 2 hook-up only (v0 = 1); 1 drive reset and audio path; any other value
// drive reset only; v0 = 1 done, 0 failed. No mode installs callbacks. 24-byte frame: s0 at
// sp+16 (the mode), ra at sp+20.
PSX_ROUTINE(8011D5A0)
  BLOCK(0x8011D5A0, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.addiu(v0, zero, 2);
    BNE(a0, v0, 0x8011D5C8, r.sw(ra, 20, sp));
  BLOCK(0x8011D5B8, 2)                              // mode 2: the hook-up, its result unused
    JAL(rg_cd_hook_up, r.nop());
  BLOCK(0x8011D5C0, 2)
    J(0x8011D5F8, r.addiu(v0, zero, 1));
  BLOCK(0x8011D5C8, 2)
    JAL(rg_cd_reset, r.nop());
  BLOCK(0x8011D5D0, 2)
    BNE(v0, zero, 0x8011D5F4, r.nop());
  BLOCK(0x8011D5D8, 3)
    r.addiu(v0, zero, 1);
    BNE(s0, v0, 0x8011D5F8, r.nop());
  BLOCK(0x8011D5E4, 2)                              // mode 1: the audio path
    JAL(rg_cd_audio_path, r.nop());
  BLOCK(0x8011D5EC, 2)
    J(0x8011D5F8, r.sltiu(v0, v0, 1));
  BLOCK(0x8011D5F4, 1)
    r.move(v0, zero);
  BLOCK(0x8011D5F8, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Word setters: the word := a0; v0 = its old value.
#define CD_WORD_SETTER(X, word)                     \
  PSX_ROUTINE(X)                                    \
    BLOCK(0x##X, 5)                                 \
      r.la(v1, word);                               \
      r.lw(v0, 0, v1);                              \
      JR(ra, r.sw(a0, 0, v1));                      \
  PSX_END

CD_WORD_SETTER(8011D62C, gv_cd_debug_level)
CD_WORD_SETTER(8011D6E8, gv_cd_done_callback)
CD_WORD_SETTER(8011D6FC, gv_cd_ready_callback)
CD_WORD_SETTER(80120654, gv_cd_read_callback)
CD_WORD_SETTER(80120668, gv_cd_read_flags)
#undef CD_WORD_SETTER

// Name lookups: n = a0 & 0xFF; v0 = entry n of the table when n < bound, else the unknown
// name's text.
#define CD_NAME_LOOKUP(X, table, bound)             \
  PSX_ROUTINE(X)                                    \
    BLOCK(0x##X, 4)                                 \
      r.andi(a0, a0, 0xFF);                         \
      r.sltiu(v0, a0, bound);                       \
      BEQ(v0, zero, 0x##X + 0x24, r.sll(v0, a0, 2)); \
    BLOCK(0x##X + 0x10, 5)                          \
      r.lui(at, hi(table));                         \
      r.addu(at, at, v0);                           \
      r.lw(v0, lo(table), at);                      \
      JR(ra, r.nop());                              \
    BLOCK(0x##X + 0x24, 3)                          \
      r.lui(v0, hi(txt_cd_unknown_name));           \
      JR(ra, r.addiu(v0, v0, lo(txt_cd_unknown_name))); \
  PSX_END

CD_NAME_LOOKUP(8011D640, gv_cd_command_names, cd_command_names)
CD_NAME_LOOKUP(8011D674, gv_cd_intr_names, cd_result_names)
#undef CD_NAME_LOOKUP

// Entry 0x19 of gv_cd_cmd_param_count := a0; v0 is left as it was.
PSX_ROUTINE(8011F1F8)
  BLOCK(0x8011F1F8, 3)
    r.lui(at, hi(gv_cd_cmd_param_count + 4 * 0x19));
    JR(ra, r.sw(a0, lo(gv_cd_cmd_param_count + 4 * 0x19), at));
PSX_END

// CD audio path, a leaf: the main volume 0x3FFF on both sides when the current main volume
// reads 0 on both, the CD input volume 0x3FFF on both, the sound chip's control 0xC001 (CD
// audio input on), then the drive's volumes {0x80, 0, 0x80, 0} from a block on the stack.
// v0 = 0. 8-byte frame: the volume block at sp+0.
PSX_ROUTINE(8011EB88)
  BLOCK(0x8011EB88, 8)
    r.addiu(sp, sp, -8);
    r.lui(a1, hi(gv_cd_sound_regs));
    r.lw(a1, lo(gv_cd_sound_regs), a1);
    r.nop();
    r.lhu(v0, 0x1B8, a1);                           // current main volume, left
    r.nop();
    BNE(v0, zero, 0x8011EBC4, r.nop());
  BLOCK(0x8011EBA8, 4)
    r.lhu(v0, 0x1BA, a1);                           // and right
    r.nop();
    BNE(v0, zero, 0x8011EBC4, r.nop());
  BLOCK(0x8011EBB8, 3)                              // silent: the main volume up
    r.addiu(v0, zero, 0x3FFF);
    r.sh(v0, 0x180, a1);
    r.sh(v0, 0x182, a1);
  BLOCK(0x8011EBC4, 45)
    r.addiu(v0, zero, 0x3FFF);                      // CD input volume
    r.sh(v0, 0x1B0, a1);
    r.sh(v0, 0x1B2, a1);
    r.li(v0, 0xC001);                               // the driver's control value, CD audio on
    r.sh(v0, 0x1AA, a1);
    r.addiu(v0, zero, 0x80);                        // left to left and right to right, full
    r.sb(v0, 0, sp);
    r.sb(zero, 1, sp);
    r.sb(v0, 2, sp);
    r.sb(zero, 3, sp);
    cd_steps::set_volumes(r, sp, 0);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 8));
PSX_END

// Both library callbacks and the status pair cleared, the interrupt service put into operation
// (its front end returning to R) and the drive handler registered for source 2: 9 instructions
// that end the caller's block, then the block at R.
#define CD_CLEAR_AND_HOOK(R)                                                \
    r.lui(at, words_hi);                                                    \
    r.sw(zero, lo(gv_cd_ready_callback), at);                               \
    r.lui(at, words_hi);                                                    \
    r.sw(zero, lo(gv_cd_done_callback), at);                                \
    r.lui(at, words_hi);                                                    \
    r.sw(zero, lo(gv_cd_status_detail), at);                                \
    r.lui(at, words_hi);                                                    \
    JAL(rg_intr_start_front, r.sw(zero, lo(gv_cd_status), at));            \
  BLOCK(R, 4)                          /* the drive handler, source 2 */   \
    r.addiu(a0, zero, 2);                                                   \
    r.lui(a1, hi(rg_cd_intr_handler));                                      \
    JAL(rg_set_callback_front, r.addiu(a1, a1, lo(rg_cd_intr_handler)))

// Hook-up: both library callbacks and the status pair cleared, the interrupt service put into
// operation and the drive handler registered for source 2; v0 = the previous handler.
// 24-byte frame, ra at sp+16.
PSX_ROUTINE(8011EC78)
  BLOCK(0x8011EC78, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    CD_CLEAR_AND_HOOK(0x8011ECA4);
  BLOCK(0x8011ECB4, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// Drive reset: v0 = 0 reset, -1 when command 0x0A or 0x0C fails or the final result is not 2.
// The two status commands 1 may fail. 24-byte frame, ra at sp+16.
PSX_ROUTINE(8011ECC4)
  BLOCK(0x8011ECC4, 6)
    r.lui(a0, hi(txt_cd_reset_banner));
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.addiu(a0, a0, lo(txt_cd_reset_banner));
    JAL(rg_console_text, r.nop());
  BLOCK(0x8011ECDC, 5)                              // the second line names the library
    r.la(a0, txt_cd_reset_ident);
    r.lui(a1, hi(gv_cd_ident_text));
    JAL(rg_print, r.addiu(a1, a1, lo(gv_cd_ident_text)));
  BLOCK(0x8011ECF0, 13)                             // the state cleared, the handler hooked up
    r.lui(at, words_hi);
    r.sb(zero, lo(gv_cd_last_command), at);
    r.lui(at, words_hi);
    r.sb(zero, lo(gv_cd_last_mode), at);
    CD_CLEAR_AND_HOOK(0x8011ED24);
  CD_FLUSH_INTERRUPTS(0x8011ED34, 0x8011ED90)       // the drive's pending interrupts
  BLOCK(0x8011ED90, 32)                             // results idle, drive idle, then command 1
    r.lui(v1, hi(gv_cd_done_result));
    r.sb(zero, lo(gv_cd_end_result), v1);
    r.lbu(v0, lo(gv_cd_end_result), v1);
    r.addiu(a2, zero, 2);                           // completed: nothing pending
    r.sb(v0, lo(gv_cd_ready_result), v1);
    r.sb(a2, lo(gv_cd_done_result), v1);
    region_cd::cd_idle_drive(r);
    _Pragma("GCC unroll 16") for (int i = 0; i < 14; ++i) r.nop();   // the room of the reset's own copy of these steps
    r.addiu(a0, zero, cd_cmd_status);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_cd_command, r.move(a3, zero));
  BLOCK(0x8011EE10, 6)                              // the lid open: command 1 once more
    r.lui(v0, words_hi);
    r.lw(v0, lo(gv_cd_status), v0);
    r.nop();
    r.andi(v0, v0, cd_status_lid_open);
    BEQ(v0, zero, 0x8011EE38, r.move(a1, zero));
  BLOCK(0x8011EE28, 4)
    r.addiu(a0, zero, cd_cmd_status);
    r.move(a2, zero);
    JAL(rg_cd_command, r.move(a3, zero));
  BLOCK(0x8011EE38, 5)                              // command 0x0A
    r.addiu(a0, zero, cd_cmd_reset);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_cd_command, r.move(a3, zero));
  BLOCK(0x8011EE4C, 2)
    BNE(v0, zero, 0x8011EE90, r.nop());
  BLOCK(0x8011EE54, 5)                              // command 0x0C
    r.addiu(a0, zero, cd_cmd_init);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(rg_cd_command, r.move(a3, zero));
  BLOCK(0x8011EE68, 2)
    BNE(v0, zero, 0x8011EE90, r.move(a0, zero));
  BLOCK(0x8011EE70, 2)                              // the final result
    JAL(rg_cd_wait_done, r.move(a1, zero));
  BLOCK(0x8011EE78, 3)
    r.addiu(v1, zero, 2);
    BNE(v0, v1, 0x8011EE90, r.nop());
  BLOCK(0x8011EE84, 3)
    r.move(v0, zero);
    J(0x8011EE94, r.nop());
  BLOCK(0x8011EE90, 1)
    r.addiu(v0, zero, -1);
  BLOCK(0x8011EE94, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
