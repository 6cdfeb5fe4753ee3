// The CD-ROM library's command protocol: sending a command (guest 0x8011E620), the completion
// wait (0x8011E0D8) and the data wait (0x8011E358), the abort (0x8011EAB4), their three
// forwarding entries (0x8011D60C, 0x8011D6A8, 0x8011D6C8) and the string print (0x8011F2E4).
//
// Send, a0 = code (low byte), a1 = parameter bytes or 0, a2 = 8-byte response buffer or 0,
// a3 non-zero = return once written. With debug level 2 the command's name is printed; a
// command that takes parameter bytes but has none answers -2 (its name printed at level 1).
// Otherwise the previous command's final result is waited for (its answer not looked at), the
// parameters of command 2 (four bytes) and 0x0E (one) are kept, gv_cd_done_result := 0 (and
// gv_cd_ready_result := 0 for a command that clears it), bank 0 is selected, the parameter
// bytes written to register 2, gv_cd_last_command := code and the code written to register
// 1. Then 0 at once with a3, else the wait until the drive has answered: the response copied
// to a2 (when given), -1 for a failure (result 5), else 0.
//
// Completion wait, a0 = 0 wait / else test once, a1 = response buffer or 0: a final result
// (2 or 5) is taken (gv_cd_done_result back to 2, the response copied) and answered; a test
// once answers 0 without one. Data wait, same arguments: a data end is taken first (4 with the
// end response; gv_cd_ready_result stays 4), else a data event (1, 4 or 5 with the ready
// response). Each pass of a wait first checks the time-out (960 blanks from the arming, or
// more than 0x3C0000 passes: the message, the abort, -1) and serves the drive itself when it
// runs inside the interrupt dispatcher (cd_wait.h).
//
// Abort: the drive's pending interrupts acknowledged until none is left, the three results
// idle (end 0, ready 0, done 2), bank 0, no data request, the bus delay 0x1325 (cd_idle.h).
//
// String print, a0 = string or 0 (the default text): each byte, sign-extended, to the console
// put-char, then the console flushed.
//
// Frames: send and the waits 56 bytes (sp + 16 the time-out message's fifth value, s0-s6 from
// sp + 24, ra at sp + 52); send keeps the code in s0, a1 in s1 (then the label), a2 in s6 and
// a3 in s5; the waits a0 in s5 and a1 in s6, the result taken in s0. Forwarding entries and
// the string print 24 bytes (s0 the string, ra at sp + 20).
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/console.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region/main/cdrom/cd_front.h"
#include "region/main/cdrom/cd_idle.h"
#include "region/main/cdrom/cd_wait.h"

using namespace psx;
using namespace region;
using namespace region_cd;

namespace {
static_assert(hi(gv_cd_cmd_clears_ready) == cd_data_hi && hi(gv_cd_cmd_param_count) == cd_data_hi);
}  // namespace

// The frame of the send and the waits, and their arming of the time-out with the label in
// `label_reg` once the vertical-blank count is in v0; goes on at `next`.
#define CD_WAIT_SAVE()                                                    \
    r.sw(s0, 24, sp);                                                     \
    r.sw(s1, 28, sp);                                                     \
    r.sw(s2, 32, sp);                                                     \
    r.sw(s3, 36, sp);                                                     \
    r.sw(s4, 40, sp);                                                     \
    r.sw(s5, 44, sp);                                                     \
    r.sw(s6, 48, sp);                                                     \
    r.sw(ra, 52, sp);
#define CD_WAIT_EPILOGUE(B)                                               \
  BLOCK((B), 10)                                                          \
    r.lw(ra, 52, sp);                                                     \
    r.lw(s6, 48, sp);                                                     \
    r.lw(s5, 44, sp);                                                     \
    r.lw(s4, 40, sp);                                                     \
    r.lw(s3, 36, sp);                                                     \
    r.lw(s2, 32, sp);                                                     \
    r.lw(s1, 28, sp);                                                     \
    r.lw(s0, 24, sp);                                                     \
    JR(ra, r.addiu(sp, sp, 56));
#define CD_ARM(B, label_reg, next)                                        \
  BLOCK((B), 7)                                                           \
    r.addiu(v0, v0, cd_wait_blanks);                                      \
    r.lui(v1, hi(gv_cd_wait_deadline));                                   \
    r.sw(v0, lo(gv_cd_wait_deadline), v1);                                \
    r.sw(zero, lo(gv_cd_wait_polls), v1);                                 \
    r.sw(label_reg, lo(gv_cd_wait_label), v1);                            \
    J((next), r.nop());
// A wait's opening from B: the frame, a0 to s5, a1 to s6, the label in s0, the count.
#define CD_WAIT_OPEN(B, label)                                            \
  BLOCK((B), 15)                                                          \
    r.addiu(sp, sp, -56);                                                 \
    CD_WAIT_SAVE()                                                        \
    r.move(s5, a0);                                                       \
    r.move(s6, a1);                                                       \
    r.la(s0, label);                                                      \
    JAL(rg_frame_sync, r.li(a0, static_cast<uint32_t>(-1)));

// ---- completion wait ----
PSX_ROUTINE(8011E0D8)
  CD_WAIT_OPEN(0x8011E0D8, txt_cd_label_done)
  CD_ARM(0x8011E114, s0, 0x8011E158)
  BLOCK(0x8011E130, 5)                                // a final result?
    r.lui(v0, hi(gv_cd_done_result));
    r.lbu(s0, lo(gv_cd_done_result), v0);
    r.li(v1, cd_result_complete);
    BEQ(s0, v1, 0x8011E2C0, r.nop());
  BLOCK(0x8011E144, 3)
    r.li(v1, cd_result_failed);
    BEQ(s0, v1, 0x8011E2C0, r.nop());
  BLOCK(0x8011E150, 2)                                // tested once: none yet
    BNE(s5, zero, 0x8011E2FC, r.move(v0, zero));
  CD_WAIT_PASS(0x8011E158, 0x8011E130, 0x8011E2FC)
  BLOCK(0x8011E2C0, 5)                                // taken: idle again
    r.li(v0, cd_result_complete);
    r.lui(at, hi(gv_cd_done_result));
    r.sb(v0, lo(gv_cd_done_result), at);
    BEQ(s6, zero, 0x8011E2F8, r.nop());
  CD_COPY_RESPONSE(0x8011E2D4, gv_cd_done_response, s6)
  BLOCK(0x8011E2F8, 1)
    r.move(v0, s0);
  CD_WAIT_EPILOGUE(0x8011E2FC)
PSX_END

// ---- data wait ----
PSX_ROUTINE(8011E358)
  CD_WAIT_OPEN(0x8011E358, txt_cd_label_data)
  CD_ARM(0x8011E394, s0, 0x8011E3D8)
  BLOCK(0x8011E3B0, 6)                                // a data end, else a data event?
    r.lui(v0, hi(gv_cd_end_result));
    r.lbu(s0, lo(gv_cd_end_result), v0);
    r.lbu(v1, lo(gv_cd_ready_result), v0);
    r.nop();
    BNE(s0, zero, 0x8011E540, r.nop());
  BLOCK(0x8011E3C8, 2)
    BNE(v1, zero, 0x8011E57C, r.move(s0, v1));
  BLOCK(0x8011E3D0, 2)                                // tested once: none yet
    BNE(s5, zero, 0x8011E5B4, r.move(v0, zero));
  CD_WAIT_PASS(0x8011E3D8, 0x8011E3B0, 0x8011E5B4)
  BLOCK(0x8011E540, 4)                                // the data end taken
    r.lui(at, hi(gv_cd_end_result));
    r.sb(zero, lo(gv_cd_end_result), at);
    BEQ(s6, zero, 0x8011E5B0, r.nop());
  CD_COPY_RESPONSE(0x8011E550, gv_cd_end_response, s6)
  BLOCK(0x8011E574, 2)
    J(0x8011E5B0, r.nop());
  BLOCK(0x8011E57C, 4)                                // the data event taken
    r.lui(at, hi(gv_cd_ready_result));
    r.sb(zero, lo(gv_cd_ready_result), at);
    BEQ(s6, zero, 0x8011E5B0, r.nop());
  CD_COPY_RESPONSE(0x8011E58C, gv_cd_ready_response, s6)
  BLOCK(0x8011E5B0, 1)
    r.move(v0, s0);
  CD_WAIT_EPILOGUE(0x8011E5B4)
PSX_END

// ---- send a command ----
PSX_ROUTINE(8011E620)
  BLOCK(0x8011E620, 13)
    r.addiu(sp, sp, -56);
    r.sw(s0, 24, sp);
    r.andi(s0, a0, 0xFF);
    r.sw(s1, 28, sp);
    r.move(s1, a1);
    r.sw(s2, 32, sp);
    r.sw(s3, 36, sp);
    r.sw(s4, 40, sp);
    r.sw(s5, 44, sp);
    r.sw(s6, 48, sp);
    r.move(s6, a2);
    r.sw(ra, 52, sp);
    r.move(s5, a3);
  BLOCK(0x8011E654, 6)                                // the trace at level 2
    r.lui(v0, hi(gv_cd_debug_level));
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    r.slti(v0, v0, 2);
    BNE(v0, zero, 0x8011E684, r.sll(v1, s0, 2));
  BLOCK(0x8011E66C, 6)
    r.lui(at, hi(gv_cd_command_names));
    r.addu(at, at, v1);
    r.lw(a1, lo(gv_cd_command_names), at);
    r.lui(a0, hi(txt_cd_command_trace));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_command_trace)));
  BLOCK(0x8011E684, 7)                                // parameter bytes it needs?
    r.sll(v1, s0, 2);
    r.lui(at, hi(gv_cd_cmd_param_count));
    r.addu(at, at, v1);
    r.lw(v0, lo(gv_cd_cmd_param_count), at);
    r.nop();
    BEQ(v0, zero, 0x8011E6E0, r.move(a1, zero));
  BLOCK(0x8011E6A0, 2)
    BNE(s1, zero, 0x8011E6E0, r.move(a1, zero));
  BLOCK(0x8011E6A8, 5)                                // none given
    r.lui(v0, hi(gv_cd_debug_level));
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    BLEZ(v0, 0x8011E6D8, r.nop());
  BLOCK(0x8011E6BC, 7)
    r.sll(v1, s0, 2);
    r.lui(at, hi(gv_cd_command_names));
    r.addu(at, at, v1);
    r.lw(a1, lo(gv_cd_command_names), at);
    r.lui(a0, hi(txt_cd_missing_params));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_missing_params)));
  BLOCK(0x8011E6D8, 2)
    J(0x8011E9D0, r.li(v0, static_cast<uint32_t>(-2)));
  BLOCK(0x8011E6E0, 2)                                // the previous command's end
    JAL(rg_cd_wait_done, r.move(a0, zero));
  BLOCK(0x8011E6E8, 3)
    r.li(v0, cd_cmd_set_pos);
    BNE(s0, v0, 0x8011E71C, r.nop());
  BLOCK(0x8011E6F4, 10)                               // command 2: its position kept
    r.lbu(v0, 0, s1);
    r.lbu(v1, 1, s1);
    r.lui(at, hi(gv_cd_last_pos));
    r.sb(v0, lo(gv_cd_last_pos), at);
    r.sb(v1, lo(gv_cd_last_pos) + 1, at);
    r.lbu(v0, 2, s1);
    r.lbu(v1, 3, s1);
    r.sb(v0, lo(gv_cd_last_pos) + 2, at);
    J(0x8011E734, r.sb(v1, lo(gv_cd_last_pos) + 3, at));
  BLOCK(0x8011E71C, 3)
    r.li(v0, cd_cmd_set_mode);
    BNE(s0, v0, 0x8011E734, r.nop());
  BLOCK(0x8011E728, 3)                                // command 0x0E: its mode kept
    r.lbu(v0, 0, s1);
    r.lui(at, hi(gv_cd_last_mode));
    r.sb(v0, lo(gv_cd_last_mode), at);
  BLOCK(0x8011E734, 8)                                // sent, no answer yet
    r.lui(v1, cd_data_hi);
    r.sb(zero, lo(gv_cd_done_result), v1);
    r.sll(v0, s0, 2);
    r.addu(v0, v0, v1);
    r.lw(v0, lo(gv_cd_cmd_clears_ready), v0);
    r.nop();
    BEQ(v0, zero, 0x8011E758, r.nop());
  BLOCK(0x8011E754, 1)
    r.sb(zero, lo(gv_cd_ready_result), v1);
  BLOCK(0x8011E758, 11)                               // bank 0, the parameter bytes
    r.lui(v0, hi(gv_cd_reg_index));
    r.lw(v0, lo(gv_cd_reg_index), v0);
    r.nop();
    r.sb(zero, 0, v0);
    r.sll(v0, s0, 2);
    r.lui(at, hi(gv_cd_cmd_param_count));
    r.addu(at, at, v0);
    r.lw(a0, lo(gv_cd_cmd_param_count), at);
    r.nop();
    BLEZ(a0, 0x8011E7A8, r.move(v1, zero));
  BLOCK(0x8011E784, 9)
    r.lui(v0, hi(gv_cd_reg_param));
    r.lw(v0, lo(gv_cd_reg_param), v0);
    r.addu(a1, s1, v1);
    r.lbu(a1, 0, a1);
    r.addiu(v1, v1, 1);
    r.sb(a1, 0, v0);
    r.slt(v0, v1, a0);
    BNE(v0, zero, 0x8011E784, r.nop());
  BLOCK(0x8011E7A8, 6)                                // the code starts the command
    r.lui(at, hi(gv_cd_last_command));
    r.sb(s0, lo(gv_cd_last_command), at);
    r.lui(v0, hi(gv_cd_reg_cmd));
    r.lw(v0, lo(gv_cd_reg_cmd), v0);
    r.nop();
    r.sb(s0, 0, v0);
  BLOCK(0x8011E7C0, 2)
    BEQ(s5, zero, 0x8011E7D0, r.nop());
  BLOCK(0x8011E7C8, 2)                                // not waited for
    J(0x8011E9D0, r.move(v0, zero));
  BLOCK(0x8011E7D0, 5)
    r.la(s1, txt_cd_label_command);
    r.nop();
    JAL(rg_frame_sync, r.li(a0, static_cast<uint32_t>(-1)));
  CD_ARM(0x8011E7E4, s1, 0x8011E99C)
  BLOCK(0x8011E800, 2)                                // answered: the response
    BEQ(s6, zero, 0x8011E82C, r.nop());
  CD_COPY_RESPONSE(0x8011E808, gv_cd_done_response, s6)
  BLOCK(0x8011E82C, 2)
    J(0x8011E9B8, r.nop());
  CD_WAIT_PASS(0x8011E834, 0x8011E99C, 0x8011E9D0)
  BLOCK(0x8011E99C, 5)                                // still no answer?
    r.lui(v0, hi(gv_cd_done_result));
    r.lbu(v0, lo(gv_cd_done_result), v0);
    r.nop();
    BEQ(v0, zero, 0x8011E834, r.nop());
  BLOCK(0x8011E9B0, 2)
    J(0x8011E800, r.nop());
  BLOCK(0x8011E9B8, 5)                                // -1 for a failure, else 0
    r.lui(v0, hi(gv_cd_done_result));
    r.lbu(v1, lo(gv_cd_done_result), v0);
    r.li(v0, cd_result_failed);
    BNE(v1, v0, 0x8011E9D0, r.move(v0, zero));
  BLOCK(0x8011E9CC, 1)
    r.li(v0, static_cast<uint32_t>(-1));
  CD_WAIT_EPILOGUE(0x8011E9D0)
PSX_END

// ---- abort ----
PSX_ROUTINE(8011EAB4)
  CD_FLUSH_INTERRUPTS(0x8011EAB4, 0x8011EB10)
  BLOCK(0x8011EB10, 14)                               // the results idle, the drive idle
    r.lui(v1, cd_data_hi);
    r.sb(zero, lo(gv_cd_end_result), v1);
    r.sb(zero, lo(gv_cd_ready_result), v1);
    r.li(v0, cd_result_complete);
    r.sb(v0, lo(gv_cd_done_result), v1);
    cd_idle_drive(r);
    JR(ra, r.nop());
PSX_END

// ---- forwarding entries ----
PSX_ROUTINE(8011D60C)
  CD_FORWARD(0x8011D60C, rg_cd_abort)
PSX_END

PSX_ROUTINE(8011D6A8)
  CD_FORWARD(0x8011D6A8, rg_cd_wait_done)
PSX_END

PSX_ROUTINE(8011D6C8)
  CD_FORWARD(0x8011D6C8, rg_cd_wait_data)
PSX_END

// ---- string print ----
PSX_ROUTINE(8011F2E4)
  BLOCK(0x8011F2E4, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    BNE(a0, zero, 0x8011F30C, r.move(s0, a0));
  BLOCK(0x8011F2F8, 3)                                // none: the default text
    r.lui(s0, hi(txt_cd_default));
    J(0x8011F30C, r.addiu(s0, s0, lo(txt_cd_default)));
  BLOCK(0x8011F304, 2)
    JAL(rg_put_char, r.addiu(s0, s0, 1));
  BLOCK(0x8011F30C, 5)                                // the next byte, sign-extended
    r.lbu(v0, 0, s0);
    r.nop();
    r.sll(a0, v0, 24);
    BNE(v0, zero, 0x8011F304, r.sra(a0, a0, 24));
  BLOCK(0x8011F320, 2)
    JAL(rg_console_flush, r.nop());
  BLOCK(0x8011F328, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
