// The controller library's hook-up to the kernel: the start (0x80129170, body 0x80129960)
// and stop (0x80129190, body 0x80129A2C) entries, the vertical-blank flag (0x80129150, body
// 0x8012994C), the kernel handler record gv_port_int_rec with its test (0x80129754) and
// handler (0x801297BC), and the two kernel call stubs C 0x02 / C 0x03.
//
// The record {link, handler, test, 0} is installed at priority 2. Its test answers 1 when
// the vertical blank is both enabled in the interrupt mask and pending in the status (it
// calls gv_port_hook_vblank first when that word is set) and acknowledges nothing. The
// handler, once per vertical blank: a port still selected by an unfinished transfer is
// deselected and the blank is skipped; otherwise gv_port_vblank_seen := 1, the idle counter
// of each unselected port grows up to 150, and while gv_port_enabled is set and some port
// is selected the first selected port's transfer is started (ended at once with 0xFFFF
// through gv_port_hook_finish when it does not start), gv_port_power_used := 0, and the
// stepper runs until the finish hook has moved gv_port_cur past gv_port_last; then the baud
// reload goes back to 0x88. The handler answers 0.
//
// The start installs the record afresh (removed first) and enables the vertical blank in a
// critical section with the kernel's own acknowledgement of counter 3 off, then resets
// both records through gv_port_hook_reset, clears the idle counters and sets
// gv_port_enabled; gv_port_enabled stays 0 from its first instruction until then. The stop
// turns the kernel's acknowledgement back on and removes the record, in a critical section.
//
// Frames: entries, start and stop bodies, test and handler 24 bytes with ra at sp+16 (the
// start body keeps s0 = the record at sp+16 and ra at sp+20).
#include "psx_routine.h"
#include "guest/region/ports.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t idle1 = gv_port_idle_frames, idle2 = gv_port_idle_frames + 4;
constexpr uint32_t c0_install = 2, c0_remove = 3, int_priority = 2, rcnt3 = 3;
static_assert(hi(idle1) == hi(idle2) && hi(idle1) == hi(gv_port_int_rec));
}  // namespace

// ---- entries ----
PSX_ROUTINE(80129150)
  BLOCK(0x80129150, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_port_take_flag, r.nop());
  BLOCK(0x80129160, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80129170)
  BLOCK(0x80129170, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_port_start_body, r.nop());
  BLOCK(0x80129180, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

PSX_ROUTINE(80129190)
  BLOCK(0x80129190, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_port_stop_body, r.nop());
  BLOCK(0x801291A0, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the handler record: handler, test, then the link and the last word ----
PSX_ROUTINE(80129728)
  BLOCK(0x80129728, 11)
    r.la(v0, gv_port_int_rec);
    r.la(v1, rg_port_vblank);
    r.sw(v1, 4, v0);
    r.la(v1, rg_port_int_test);
    r.sw(v1, 8, v0);
    r.sw(zero, 0, v0);
    JR(ra, r.sw(zero, 12, v0));
PSX_END

// ---- the test: a vertical blank enabled and pending ----
PSX_ROUTINE(80129754)
  BLOCK(0x80129754, 10)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v1, hi(gv_port_intc_regs));
    r.lw(v1, lo(gv_port_intc_regs), v1);
    r.nop();
    r.lw(v0, 4, v1);                                  // mask
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x801297AC, r.nop());               // not enabled: 0
  BLOCK(0x8012977C, 5)
    r.lw(v0, 0, v1);                                  // status
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x801297AC, r.lui(v1, hi(gv_port_hook_vblank)));
  BLOCK(0x80129790, 4)
    r.lw(v1, lo(gv_port_hook_vblank), v1);
    r.nop();
    BEQ(v1, zero, 0x801297A8, r.nop());
  BLOCK(0x801297A0, 2)
    JALR(ra, v1, r.nop());
  BLOCK(0x801297A8, 1)
    r.li(v0, 1);
  BLOCK(0x801297AC, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the handler ----
PSX_ROUTINE(801297BC)
  BLOCK(0x801297BC, 10)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.nop();
    r.lhu(v1, sio_reg::ctrl, v0);
    r.nop();
    r.andi(v1, v1, sio_ctrl_selected);
    BEQ(v1, zero, 0x801297EC, r.nop());
  BLOCK(0x801297E4, 2)                                // a port left selected: deselect, skip
    J(0x8012993C, r.sh(zero, sio_reg::ctrl, v0));
  BLOCK(0x801297EC, 8)
    r.li(v1, 1);
    r.lui(at, hi(gv_port_vblank_seen));
    r.sw(v1, lo(gv_port_vblank_seen), at);
    r.lui(v0, hi(gv_port_first));
    r.lw(v0, lo(gv_port_first), v0);
    r.lui(a0, hi(idle1));
    BEQ(v0, zero, 0x80129824, r.nop());               // port 1 selected
  BLOCK(0x8012980C, 5)
    r.lw(v1, lo(idle1), a0);
    r.nop();
    r.slti(v0, v1, idle_frames_max);
    BEQ(v0, zero, 0x80129824, r.addiu(v1, v1, 1));
  BLOCK(0x80129820, 1)
    r.sw(v1, lo(idle1), a0);
  BLOCK(0x80129824, 5)
    r.lui(v0, hi(gv_port_last));
    r.lw(v0, lo(gv_port_last), v0);
    r.nop();
    BNE(v0, zero, 0x80129850, r.nop());               // port 2 selected
  BLOCK(0x80129838, 5)
    r.lw(v1, lo(idle2), a0);
    r.nop();
    r.slti(v0, v1, idle_frames_max);
    BEQ(v0, zero, 0x80129850, r.addiu(v1, v1, 1));
  BLOCK(0x8012984C, 1)
    r.sw(v1, lo(idle2), a0);
  BLOCK(0x80129850, 5)
    r.lui(v0, hi(gv_port_enabled));
    r.lw(v0, lo(gv_port_enabled), v0);
    r.nop();
    BEQ(v0, zero, 0x8012993C, r.nop());
  BLOCK(0x80129864, 8)
    r.lui(v1, hi(gv_port_first));
    r.lw(v1, lo(gv_port_first), v1);
    r.lui(v0, hi(gv_port_last));
    r.lw(v0, lo(gv_port_last), v0);
    r.nop();
    r.slt(v0, v0, v1);
    BNE(v0, zero, 0x8012993C, r.lui(at, hi(gv_port_step)));   // no port selected
  BLOCK(0x80129884, 11)                               // start the first port's transfer
    r.sw(zero, lo(gv_port_step), at);
    r.lui(at, hi(gv_port_cur));
    r.sw(v1, lo(gv_port_cur), at);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.sll(v0, v1, 4);                                 // 240 * first
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 4);
    r.addu(a0, a0, v0);
    JAL(rg_port_begin, r.nop());
  BLOCK(0x801298B0, 2)
    BNE(v0, zero, 0x801298CC, r.nop());
  BLOCK(0x801298B8, 5)                                // not started: end it with 0xFFFF
    r.lui(v0, hi(gv_port_hook_finish));
    r.lw(v0, lo(gv_port_hook_finish), v0);
    r.ori(a0, zero, port_not_started);
    JALR(ra, v0, r.nop());
  BLOCK(0x801298CC, 4)
    r.lui(at, hi(gv_port_power_used));
    r.sw(zero, lo(gv_port_power_used), at);
    J(0x8012990C, r.nop());
  BLOCK(0x801298DC, 12)                               // one step of the current port
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.nop();
    r.sll(v1, v0, 4);
    r.subu(v1, v1, v0);
    r.sll(v1, v1, 4);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.nop();
    r.addu(a0, a0, v1);
    JAL(rg_port_next_step, r.nop());
  BLOCK(0x8012990C, 8)                                // while cur <= last
    r.lui(v0, hi(gv_port_cur));
    r.lw(v0, lo(gv_port_cur), v0);
    r.lui(v1, hi(gv_port_last));
    r.lw(v1, lo(gv_port_last), v1);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x801298DC, r.nop());
  BLOCK(0x8012992C, 4)
    r.lui(v0, hi(gv_port_sio_regs));
    r.lw(v0, lo(gv_port_sio_regs), v0);
    r.li(v1, sio_baud_normal);
    r.sh(v1, sio_reg::baud, v0);
  BLOCK(0x8012993C, 4)
    r.lw(ra, 16, sp);
    r.move(v0, zero);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the flag: taken and cleared ----
PSX_ROUTINE(8012994C)
  BLOCK(0x8012994C, 5)
    r.lui(v1, hi(gv_port_vblank_seen));
    r.lw(v0, lo(gv_port_vblank_seen), v1);
    r.nop();
    JR(ra, r.sw(zero, lo(gv_port_vblank_seen), v1));
PSX_END

// ---- start body ----
PSX_ROUTINE(80129960)
  BLOCK(0x80129960, 6)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    r.lui(at, hi(gv_port_enabled));
    JAL(rg_enter_critical, r.sw(zero, lo(gv_port_enabled), at));
  BLOCK(0x80129978, 5)                                // the record, removed then installed
    r.la(s0, gv_port_int_rec);
    r.move(a1, s0);
    JAL(rg_bios_remove_int, r.li(a0, int_priority));
  BLOCK(0x8012998C, 3)
    r.move(a1, s0);
    JAL(rg_bios_install_int, r.li(a0, int_priority));
  BLOCK(0x80129998, 10)                               // vertical blank: cleared and enabled
    r.lui(v1, hi(gv_port_intc_regs));
    r.lw(v1, lo(gv_port_intc_regs), v1);
    r.li(v0, -2);
    r.sw(v0, 0, v1);
    r.lw(v0, 4, v1);
    r.li(a0, rcnt3);
    r.ori(v0, v0, 1);
    r.sw(v0, 4, v1);
    JAL(rg_bios_c0a, r.move(a1, zero));
  BLOCK(0x801299C0, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x801299C8, 7)                                // both records reset
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.nop();
    JALR(ra, v0, r.nop());
  BLOCK(0x801299E4, 7)
    r.lui(v0, hi(gv_port_hook_reset));
    r.lw(v0, lo(gv_port_hook_reset), v0);
    r.lui(a0, hi(gv_port_recs));
    r.lw(a0, lo(gv_port_recs), a0);
    r.nop();
    JALR(ra, v0, r.addiu(a0, a0, port_rec::size));
  BLOCK(0x80129A00, 11)
    r.lui(at, hi(idle2));
    r.sw(zero, lo(idle2), at);
    r.lui(at, hi(idle1));
    r.sw(zero, lo(idle1), at);
    r.li(v0, 1);
    r.lui(at, hi(gv_port_enabled));
    r.sw(v0, lo(gv_port_enabled), at);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- stop body ----
PSX_ROUTINE(80129A2C)
  BLOCK(0x80129A2C, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_enter_critical, r.nop());
  BLOCK(0x80129A3C, 3)
    r.li(a0, rcnt3);
    JAL(rg_bios_c0a, r.li(a1, 1));
  BLOCK(0x80129A48, 4)
    r.la(a1, gv_port_int_rec);
    JAL(rg_bios_remove_int, r.li(a0, int_priority));
  BLOCK(0x80129A58, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x80129A60, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- kernel calls C 0x02 and C 0x03 (the arguments pass through) ----
PSX_ROUTINE(8012A3E0)
  BLOCK(0x8012A3E0, 3)
    r.li(t2, 0xC0);
    JR(t2, r.li(t1, c0_install));
PSX_END

PSX_ROUTINE(8012A3F0)
  BLOCK(0x8012A3F0, 3)
    r.li(t2, 0xC0);
    JR(t2, r.li(t1, c0_remove));
PSX_END
