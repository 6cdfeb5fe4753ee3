// The GTE library's start-up (guest 0x8011C344, entered by main at 0x8011C34C), its kernel
// patch (0x8011D2F4) and the kernel call stub A 0x44 (0x8011D3D4).
//
// Start-up: no stack frame; ra waits in gv_gte_start_ra across the call of the kernel patch.
// Then coprocessor 2 is made usable (status register bit 30, every other bit kept) and the
// library's default control registers are loaded: ZSF3 341, ZSF4 256, H 1000, DQA -4194,
// DQB 0x01400000, OFX = OFY = 0, in this order. From its first address the routine first
// copies hi into t6 and runs an instruction that only names a1; main enters it at the
// second entry, whose body resumes at the return address 0x8011C35C.
//
// Kernel patch: ra waits in gv_kernel_patch_ra. Inside a critical section it asks the
// kernel (B 0x56, called in line) for its table of routine addresses; at P = word +24 of the
// table + 40 it compares six words with gv_kernel_patch_old in increasing order and, only when
// all six agree, copies gv_kernel_patch_new over them one word store each. A 0x44 is called
// either way before the critical section is left.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"
#include "guest/region/system.h"
#include "guest/region/time.h"
#include "shared/kernel_call_stub.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t patch_compare = 0x8011D32C;   // compare loop
constexpr uint32_t patch_skip = 0x8011D37C;      // the A 0x44 call, also reached on a difference
static_assert(gv_kernel_patch_new == gv_kernel_patch_old + 4 * kernel_patch_words,
              "the copy runs on from the compared block's end");
}  // namespace

// The body is "the body of the start-up from 0x8011C34C on. It accepts entry 0x8011C34C and the resume pc
// 0x8011C35C".
PSX_BODY_ACCEPTS(8011C344, 8011C34C, 8011C35C)
PSX_ROUTINE(8011C344, 8011C34C)
  BLOCK(0x8011C344, 2)
    r.mfhi(t6);
    r.sll(a1, a1, 0);
  BLOCK(0x8011C34C, 4)                                  // main's entry
    r.lui(at, hi(gv_gte_start_ra));
    r.sw(ra, lo(gv_gte_start_ra), at);
    JAL(rg_kernel_patch, r.nop());
  BLOCK_COP0(0x8011C35C, 20)
    r.lui(at, hi(gv_gte_start_ra));
    r.lw(ra, lo(gv_gte_start_ra), at);
    r.mfc0_status(v0);                                  // coprocessor 2 usable
    r.lui(v1, status_cu2 >> 16);
    r.or_(v0, v0, v1);
    r.mtc0_status(v0);
    r.li(v1, gte_default_zsf3);
    r.ctc2(v1, gte_zsf3);
    r.li(v1, gte_default_zsf4);
    r.ctc2(v1, gte_zsf4);
    r.li(v1, gte_default_h);
    r.ctc2(v1, gte_h);
    r.li(v1, static_cast<uint32_t>(gte_default_dqa));
    r.ctc2(v1, gte_dqa);
    r.li(v1, gte_default_dqb);
    r.ctc2(v1, gte_dqb);
    r.ctc2(zero, gte_ofx);
    r.ctc2(zero, gte_ofy);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011D2F4)
  BLOCK(0x8011D2F4, 4)
    r.lui(at, hi(gv_kernel_patch_ra));
    r.sw(ra, lo(gv_kernel_patch_ra), at);
    JAL(rg_enter_critical, r.nop());
  BLOCK(0x8011D304, 4)                                  // the kernel's routine table
    r.li(t1, kfn_b56);
    r.li(t2, kernel_table_b);
    JALR(ra, t2, r.nop());
  BLOCK(0x8011D314, 6)                                  // t0 = P, t1 = the expected words
    r.lw(v0, kernel_table_patch_slot, v0);
    r.lui(t1, hi(gv_kernel_patch_old));
    r.addiu(t1, t1, lo(gv_kernel_patch_old));
    r.addiu(v0, v0, kernel_patch_offset);
    r.move(t0, v0);
    r.li(t2, kernel_patch_words);
  BLOCK(0x8011D32C, 5)                                  // a difference: no patch
    r.lw(t3, 0, t0);
    r.lw(t4, 0, t1);
    r.addiu(t2, t2, -1);
    BNE(t3, t4, patch_skip, r.addiu(t0, t0, 4));
  BLOCK(0x8011D340, 3)
    r.addiu(t1, t1, 4);
    BGTZ(t2, patch_compare, r.nop());
  BLOCK(0x8011D34C, 12)                                 // all equal: t1 = the new words
    r.lw(t3, 0, t1);
    r.lw(t4, 4, t1);
    r.sw(t3, 0, v0);
    r.lw(t3, 8, t1);
    r.sw(t4, 4, v0);
    r.lw(t4, 12, t1);
    r.sw(t3, 8, v0);
    r.lw(t3, 16, t1);
    r.sw(t4, 12, v0);
    r.lw(t4, 20, t1);
    r.sw(t3, 16, v0);
    r.sw(t4, 20, v0);
  BLOCK(0x8011D37C, 2)
    JAL(rg_bios_a44, r.nop());
  BLOCK(0x8011D384, 2)
    JAL(rg_exit_critical, r.nop());
  BLOCK(0x8011D38C, 5)
    r.lui(at, hi(gv_kernel_patch_ra));
    r.lw(ra, lo(gv_kernel_patch_ra), at);
    r.nop();
    JR(ra, r.nop());
PSX_END

// Kernel call A 0x44: no arguments; the kernel returns to the stub's caller.
namespace {
struct A44Stub {
    static constexpr uint32_t code = rg_bios_a44, table = kernel_table_a, function = kfn_a44;
};
}  // namespace
PSX_ROUTINE_USING(8011D3D4, shared::kernel_call_stub<A44Stub>)
