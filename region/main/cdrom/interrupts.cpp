// The CD-ROM drive's interrupts: the interrupt core (guest 0x8011DB74) and the handler of
// interrupt source 2 (0x8011F204).
//
// Core: bank 1 selected and register 3 read; type 0 answers 0 with nothing else touched.
// The type settles once two readings in a row agree (a differing reading is followed by a
// fresh one as the type). The response: register 1 read while the index register shows bit 5
// and fewer than 8 bytes were read, the rest of the 8 bytes zero. Acknowledged (bank 1, 7 to
// register 3, 7 to register 2). The status is updated (the lid-open count when bit 4 newly
// shows) unless an acknowledgement of a command whose gv_cd_cmd_ack_status word is 0; the
// error flag is then the status byte AND 0x1D, else 0. An error interrupt prints its two lines
// at debug level 3. Then by type through the table at 0x801006C4:
//   1 data ready: the flag cleared for a one-byte response; ready result 5 or 1, its response;
//     bank 0, no data request; 4.
//   2 completed: done result 5 or 2, its response; 2.
//   3 acknowledged: done result 5 (flag), 2 (no completion to follow) or 3 (answers 1), its
//     response; 2 or 1.
//   4 data end: end result 4, ready result 4, both responses; 4.
//   5 error: ready result 5, done result 5, the done then the ready response; 6.
// Any other type (0 after settling, 6, 7) is reported at every level and answers 0.
//
// Handler: the bank of the interrupted code kept, the core and the callbacks run until the
// core answers 0 (cd_wait.h), the bank put back.
//
// Frames: core 40 bytes (the response at sp + 16, the error flag at sp + 24, s0 the type at
// sp + 28, s1 the bytes read (the answer in the acknowledgement's block) at sp + 32, ra at
// sp + 36); handler 40 bytes (s0 the core's answer, s1 the index register as read, s2 / s3
// the ready / done response buffers, from sp + 16; ra at sp + 32).
#include "psx_routine.h"
#include "guest/region/cdrom.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "region/main/cdrom/cd_wait.h"

using namespace psx;
using namespace region;
using namespace region_cd;

namespace {
static_assert(hi(gv_cd_cmd_ack_status) == cd_data_hi && hi(gv_cd_cmd_two_replies) == cd_data_hi &&
              hi(gv_cd_status) == cd_data_hi && hi(gv_cd_lid_open_count) == cd_data_hi &&
              hi(gv_cd_status_detail) == cd_data_hi && hi(gv_cd_debug_level) == cd_data_hi);
constexpr int16_t resp = 16, flag = 24;
constexpr uint32_t error_bits = 0x1D, response_ready = 0x20;
constexpr uint32_t core_epilogue = 0x8011E0C4;

// The 8 response bytes on the frame, as two words, into the buffer at `buf`.
PSX_INLINE void copy_response(Cpu& r, uint32_t buf) {
    r.lw(v0, resp, sp);
    r.lw(v1, resp + 4, sp);
    r.lui(at, hi(buf));
    r.sw(v0, lo(buf), at);
    r.sw(v1, lo(buf) + 4, at);
}
// The register address a pointer word holds, into rt.
PSX_INLINE void reg_address(Cpu& r, Reg rt, uint32_t word) {
    r.lui(rt, hi(word));
    r.lw(rt, lo(word), rt);
}
}  // namespace

PSX_ROUTINE(8011DB74)
  BLOCK(0x8011DB74, 17)                               // bank 1: a pending type?
    r.addiu(sp, sp, -40);
    r.sw(s0, 28, sp);
    r.sw(s1, 32, sp);
    r.sw(ra, 36, sp);
    r.sw(zero, flag, sp);
    reg_address(r, v0, gv_cd_reg_index);
    r.li(v1, 1);
    r.sb(v1, 0, v0);
    reg_address(r, v0, gv_cd_reg_intr);
    r.nop();
    r.lbu(v0, 0, v0);
    r.nop();
    r.andi(s0, v0, 7);
    BNE(s0, zero, 0x8011DBC0, r.nop());
  BLOCK(0x8011DBB8, 2)
    J(core_epilogue, r.move(v0, zero));
  BLOCK(0x8011DBC0, 8)                                // settle: the next reading agrees?
    reg_address(r, v0, gv_cd_reg_intr);
    r.nop();
    r.lbu(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, 7);
    BEQ(v0, s0, 0x8011DBFC, r.nop());
  BLOCK(0x8011DBE0, 7)                                // no: a fresh reading is the type
    reg_address(r, v0, gv_cd_reg_intr);
    r.nop();
    r.lbu(v0, 0, v0);
    r.nop();
    J(0x8011DBC0, r.andi(s0, v0, 7));
  BLOCK(0x8011DBFC, 1)
    r.move(s1, zero);
  BLOCK(0x8011DC00, 8)                                // response bytes while bit 5 shows
    reg_address(r, v0, gv_cd_reg_index);
    r.nop();
    r.lbu(v0, 0, v0);
    r.nop();
    r.andi(v0, v0, response_ready);
    BEQ(v0, zero, 0x8011DC44, r.nop());
  BLOCK(0x8011DC20, 9)
    reg_address(r, v0, gv_cd_reg_cmd);
    r.addu(v1, sp, s1);
    r.lbu(v0, 0, v0);
    r.addiu(s1, s1, 1);
    r.sb(v0, resp, v1);
    r.slti(v0, s1, 8);
    BNE(v0, zero, 0x8011DC00, r.nop());
  BLOCK(0x8011DC44, 3)                                // the rest zero
    r.slti(v0, s1, 8);
    BEQ(v0, zero, 0x8011DC68, r.move(a1, s1));
  BLOCK(0x8011DC50, 6)
    r.addu(v1, sp, a1);
    r.sb(zero, resp, v1);
    r.addiu(a1, a1, 1);
    r.slti(v0, a1, 8);
    BNE(v0, zero, 0x8011DC50, r.nop());
  BLOCK(0x8011DC68, 12)                               // acknowledged, the enable bits
    reg_address(r, v0, gv_cd_reg_index);
    r.li(v1, 1);
    r.sb(v1, 0, v0);
    reg_address(r, v0, gv_cd_reg_intr);
    r.li(v1, 7);
    r.sb(v1, 0, v0);
    reg_address(r, v0, gv_cd_reg_param);
    r.nop();
    r.sb(v1, 0, v0);
  BLOCK(0x8011DC98, 3)                                // an acknowledgement with no status?
    r.li(v0, cd_result_acked);
    BNE(s0, v0, 0x8011DCC4, r.lui(v1, cd_data_hi));
  BLOCK(0x8011DCA4, 8)
    r.lbu(v0, lo(gv_cd_last_command), v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lw(v0, lo(gv_cd_cmd_ack_status), v0);
    r.nop();
    BEQ(v0, zero, 0x8011DD04, r.nop());
  BLOCK(0x8011DCC4, 5)                                // the status: lid newly open?
    r.lw(v0, lo(gv_cd_status), v1);
    r.lbu(a0, resp, sp);
    r.andi(v0, v0, cd_status_lid_open);
    BNE(v0, zero, 0x8011DCF0, r.andi(v0, a0, cd_status_lid_open));
  BLOCK(0x8011DCD8, 2)
    BEQ(v0, zero, 0x8011DCF0, r.nop());
  BLOCK(0x8011DCE0, 4)
    r.lw(v0, lo(gv_cd_lid_open_count), v1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sw(v0, lo(gv_cd_lid_open_count), v1);
  BLOCK(0x8011DCF0, 5)
    r.lbu(v0, resp + 1, sp);
    r.sw(a0, lo(gv_cd_status), v1);
    r.sw(v0, lo(gv_cd_status_detail), v1);
    r.andi(a0, a0, error_bits);
    r.sw(a0, flag, sp);
  BLOCK(0x8011DD04, 3)                                // an error: its lines at level 3
    r.li(v0, cd_result_failed);
    BNE(s0, v0, 0x8011DDA8, r.nop());
  BLOCK(0x8011DD10, 6)
    r.lui(v0, hi(gv_cd_debug_level));
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    r.slti(v0, v0, 3);
    BNE(v0, zero, 0x8011DDA8, r.nop());
  BLOCK(0x8011DD28, 13)
    #pragma GCC unroll 64
    for (int i = 0; i < 9; ++i) r.nop();
    r.la(a0, txt_cd_error_banner);
    JAL(rg_print, r.nop());
  BLOCK(0x8011DD5C, 6)
    r.lui(v0, hi(gv_cd_debug_level));
    r.lw(v0, lo(gv_cd_debug_level), v0);
    r.nop();
    r.slti(v0, v0, 3);
    BNE(v0, zero, 0x8011DDA8, r.nop());
  BLOCK(0x8011DD74, 13)
    r.lui(t0, cd_data_hi);
    r.lbu(v0, lo(gv_cd_last_command), t0);
    r.lw(a2, lo(gv_cd_status), t0);
    r.sll(v0, v0, 2);
    r.addu(v0, v0, t0);
    r.lw(a1, lo(gv_cd_command_names), v0);
    r.lw(a3, lo(gv_cd_status_detail), t0);
    r.nop();
    r.nop();
    r.la(a0, txt_cd_error);
    JAL(rg_print, r.nop());
  BLOCK(0x8011DDA8, 4)                                // by type
    r.addiu(v0, s0, -1);
    r.sltiu(v1, v0, 5);
    BEQ(v1, zero, 0x8011E0A0, r.sll(v0, v0, 2));
  BLOCK(0x8011DDB8, 6)
    r.lui(at, hi(gv_cd_intr_blocks));
    r.addu(at, at, v0);
    r.lw(v0, lo(gv_cd_intr_blocks), at);
    r.nop();
    JR_TABLE(v0, r.nop(), cd_core_data_ready, cd_core_complete, cd_core_acknowledge, cd_core_data_end,
             cd_core_error);
  BLOCK(0x8011DDD8, 4)                                // acknowledged
    r.lw(v0, flag, sp);
    r.nop();
    BEQ(v0, zero, 0x8011DDF8, r.li(s1, 2));
  BLOCK(0x8011DDE8, 4)                                // ... with an error
    r.li(v0, cd_result_failed);
    r.lui(at, hi(gv_cd_done_result));
    J(0x8011DE30, r.sb(v0, lo(gv_cd_done_result), at));
  BLOCK(0x8011DDF8, 9)                                // a completion to follow?
    r.lui(v1, cd_data_hi);
    r.lbu(v0, lo(gv_cd_last_command), v1);
    r.nop();
    r.sll(v0, v0, 2);
    r.addu(v0, v0, v1);
    r.lw(v0, lo(gv_cd_cmd_two_replies), v0);
    r.nop();
    BNE(v0, zero, 0x8011DE24, r.li(v0, 2));
  BLOCK(0x8011DE1C, 2)
    J(0x8011DE30, r.sb(v0, lo(gv_cd_done_result), v1));
  BLOCK(0x8011DE24, 3)
    r.li(v0, cd_result_acked);
    r.sb(v0, lo(gv_cd_done_result), v1);
    r.li(s1, 1);
  BLOCK(0x8011DE30, 7)                                // ... its response
    copy_response(r, gv_cd_done_response);
    J(core_epilogue, r.move(v0, s1));
  BLOCK(0x8011DED8, 4)                                // completed
    r.lw(v0, flag, sp);
    r.li(v1, 2);
    BEQ(v0, zero, 0x8011DEEC, r.nop());
  BLOCK(0x8011DEE8, 1)
    r.li(v1, cd_result_failed);
  BLOCK(0x8011DEEC, 9)
    r.lui(at, hi(gv_cd_done_result));
    r.sb(v1, lo(gv_cd_done_result), at);
    copy_response(r, gv_cd_done_response);
    J(core_epilogue, r.li(v0, 2));
  BLOCK(0x8011DF24, 4)                                // data ready: one byte is no error
    r.lw(v0, flag, sp);
    r.li(v1, 1);
    BNE(s1, v1, 0x8011DF38, r.nop());
  BLOCK(0x8011DF34, 1)
    r.move(v0, zero);
  BLOCK(0x8011DF38, 3)
    r.li(v1, 1);
    BEQ(v0, zero, 0x8011DF48, r.nop());
  BLOCK(0x8011DF44, 1)
    r.li(v1, cd_result_failed);
  BLOCK(0x8011DF48, 15)
    r.lui(at, hi(gv_cd_ready_result));
    r.sb(v1, lo(gv_cd_ready_result), at);
    copy_response(r, gv_cd_ready_response);
    reg_address(r, v0, gv_cd_reg_index);
    reg_address(r, v1, gv_cd_reg_intr);
    r.sb(zero, 0, v0);
    r.sb(zero, 0, v1);
    J(core_epilogue, r.li(v0, 4));
  BLOCK(0x8011DFA4, 14)                               // data end
    r.li(v0, 4);
    r.lui(at, cd_data_hi);
    r.sb(v0, lo(gv_cd_end_result), at);
    r.sb(v0, lo(gv_cd_ready_result), at);
    copy_response(r, gv_cd_end_response);
    r.lui(at, hi(gv_cd_ready_response));
    r.sw(v0, lo(gv_cd_ready_response), at);
    r.sw(v1, lo(gv_cd_ready_response) + 4, at);
    J(core_epilogue, r.li(v0, 4));
  BLOCK(0x8011E024, 14)                               // error
    r.li(v0, cd_result_failed);
    r.lui(at, cd_data_hi);
    r.sb(v0, lo(gv_cd_ready_result), at);
    r.sb(v0, lo(gv_cd_done_result), at);
    copy_response(r, gv_cd_done_response);
    r.lui(at, hi(gv_cd_ready_response));
    r.sw(v0, lo(gv_cd_ready_response), at);
    r.sw(v1, lo(gv_cd_ready_response) + 4, at);
    J(core_epilogue, r.li(v0, 6));
  BLOCK(0x8011E0A0, 4)                                // any other type
    r.la(a0, txt_cd_odd_intr_banner);
    JAL(rg_console_text, r.nop());
  BLOCK(0x8011E0B0, 4)
    r.move(a1, s0);
    r.lui(a0, hi(txt_cd_odd_intr));
    JAL(rg_print, r.addiu(a0, a0, lo(txt_cd_odd_intr)));
  BLOCK(0x8011E0C0, 1)
    r.move(v0, zero);
  BLOCK(0x8011E0C4, 5)
    r.lw(ra, 36, sp);
    r.lw(s1, 32, sp);
    r.lw(s0, 28, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8011F204)
  BLOCK(0x8011F204, 13)                               // the interrupted code's bank kept
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(ra, 32, sp);
    reg_address(r, v0, gv_cd_reg_index);
    r.lui(s2, hi(gv_cd_ready_response));
    r.lbu(s1, 0, v0);
    r.lui(s3, hi(gv_cd_done_response));
    r.addiu(s2, s2, lo(gv_cd_ready_response));
    r.addiu(s3, s3, lo(gv_cd_done_response));
  CD_SERVE(0x8011F238, s2, s3)
  BLOCK(0x8011F2B0, 11)                               // none left: the bank put back
    reg_address(r, v0, gv_cd_reg_index);
    r.andi(s1, s1, 3);
    r.sb(s1, 0, v0);
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END
