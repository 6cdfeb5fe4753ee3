// The region program's frame wait, root counters, kernel call stubs, register save pair and
// video-mode word (region_main, guest base 0x80100000), the root-counter set-up that
// region_extra carries, and the addresses that region_other's fragments of the second
// program (also loaded at 0x80100000) hand control to.
#pragma once

#include <cstdint>

namespace region {

// ---- frame counter and frame wait ----
constexpr uint32_t rg_frame_sync = 0x80120814;        // a0 = mode (-1, 0, 1 or frames); v0 = counter or advance
constexpr uint32_t rg_vsync_wait = 0x8012098C;        // a0 = target count, a1 = frames of time-out
constexpr uint32_t rg_console_text = 0x8011F2E4;      // prints a zero-terminated text (0: the default)
constexpr uint32_t gv_display_status_reg = 0x80133AE8; // u32 -> display status (bit 22 interlaced, bit 31 field)
constexpr uint32_t gv_frame_timer_reg = 0x80133AEC;   // u32 -> the frame timer, read as a word
constexpr uint32_t gv_frame_wait_mark = 0x80133AF0;   // u32: frame-timer reading at the end of the last wait
constexpr uint32_t gv_frame_wait_vsync = 0x80133AF4;  // u32: gv_vsync_count at the end of the last wait
constexpr uint32_t txt_frame_timeout = 0x801009C4;    // the time-out message
constexpr uint32_t polls_per_frame_shift = 15;        // time-out budget: 32768 polls per frame

// ---- kernel call stubs (t2 = table, t1 = function) ----
constexpr uint32_t kernel_table_a = 0xA0, kernel_table_b = 0xB0;
constexpr uint32_t kfn_a72 = 0x72, kfn_b5b = 0x5B, kfn_return_from_exception = 0x17,
                   kfn_set_default_exit = 0x18, kfn_set_custom_exit = 0x19;
constexpr uint32_t rg_restore_regs = 0x80121180;      // a0 = reg_save_rec, a1 = v0 to deliver

// reg_save_rec: the callee-saved registers of a save call.
namespace reg_save_rec {
constexpr int16_t ra = 0, sp = 4, fp = 8, s0 = 12, gp = 44;   // s1..s7 follow s0
constexpr uint32_t size = 48;
}  // namespace reg_save_rec

// ---- video mode ----
constexpr uint32_t rg_set_video_mode = 0x80121584;    // a0 = new value; v0 = old
constexpr uint32_t rg_get_video_mode = 0x80121598;
constexpr uint32_t gv_video_mode = 0x80134C60;        // u32: 1 = 50-Hz display

// ---- root counters ----
constexpr uint32_t rg_rcnt_read = 0x801183A0;         // a0 = counter; v0 = its count (0: none)
constexpr uint32_t rg_rcnt_irq_on = 0x801183D8;       // a0 = counter; v0 = 1 for 0..2
constexpr uint32_t rg_rcnt_irq_off = 0x80118408;      // a0 = counter; v0 = 1
constexpr uint32_t rg_rcnt_reset = 0x8011843C;        // a0 = counter; v0 = 1 for 0..2
constexpr uint32_t rg_rcnt_setup = 0x80118304;        // region_extra: a0 = counter, a1 = target, a2 = options
constexpr uint32_t gv_intr_regs_ptr = 0x8012F2C0;     // u32 -> status/mask pair (mask at +4)
constexpr uint32_t gv_rcnt_regs_ptr = 0x8012F2C4;     // u32 -> root-counter block, 16 bytes per counter
constexpr uint32_t gv_rcnt_irq_bits = 0x8012F2C8;     // u32[4]: mask bit per counter 0..3
constexpr uint32_t region_gp = 0x80135888;            // the region program's global pointer
// Offset of a region word from region_gp, for the routines that reach their words through gp.
constexpr int16_t gp_rel(uint32_t a) { return static_cast<int16_t>(static_cast<int32_t>(a - region_gp)); }
constexpr uint32_t rcnt_count = 0, rcnt_mode = 4, rcnt_target = 8, rcnt_stride = 16;
constexpr uint32_t rcnt_count_limit = 3;              // counters 0..2 have registers
constexpr uint32_t rcnt_irq_limit = 4;                // entries of gv_rcnt_irq_bits

// Option bits of the set-up and the mode words it writes.
constexpr uint32_t rcnt_opt_no_prescale = 0x1, rcnt_opt_alt_clock = 0x10, rcnt_opt_irq = 0x1000;
constexpr uint32_t rcnt_mode_base = 0x48, rcnt_mode_alt_clock = 0x49, rcnt_mode_prescale = 0x100,
                   rcnt_mode_div8 = 0x248, rcnt_mode_irq = 0x10;

// ---- the second program (region_other) ----
constexpr uint32_t alt_start = 0x80101180;            // entry point
constexpr uint32_t alt_main = 0x80120048;             // its main, in no module
constexpr uint32_t alt_angle = 0x8011DDD0;            // angle-lookup fragment
constexpr uint32_t alt_lookup_head = 0x8011DD78;      // where the fragment's other case continues
constexpr uint32_t alt_gp = 0x80140190;
constexpr uint32_t alt_bss = 0x80140270, alt_bss_end = 0x80180AF8;   // zeroed at start
constexpr uint32_t alt_atan_table = 0x80138768;       // u16 per index 0..1024
constexpr uint32_t alt_rcnt_setup = 0x80123728;       // region_other's copy of the set-up
constexpr uint32_t alt_rcnt_regs_ptr = 0x80139BBC;    // its block pointer word

}  // namespace region
