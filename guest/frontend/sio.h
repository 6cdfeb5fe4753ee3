// The frontend overlay's serial-port (memory-card) driver: its routines, its state block
// and the guest data of the overlay image it reads (pointer words, handler records, the
// fast byte handler's hook words). The worker-thread helpers are in worker.h.
#pragma once

#include <cstdint>

// ---- installation and removal ----
constexpr uint32_t fe_serial_install = 0x80141B90;
constexpr uint32_t fe_serial_remove = 0x80141C00;
constexpr uint32_t sio_append_handler = 0x80141C40;  // a0 = priority, a1 = handler record
constexpr uint32_t sio_unhook = 0x80145374;          // takes the fast byte handler's hook out
constexpr uint32_t sio_hook_test = 0x80145400;       // v0 = address; v0 = 1 when it holds the hook

// ---- the engine ----
constexpr uint32_t sio_tick = 0x80141D14;            // run through sio_tick_rec (priority 2)
constexpr uint32_t sio_byte_event = 0x80141EBC;      // run through sio_byte_rec (priority 1)
constexpr uint32_t sio_select = 0x80142040;          // a0 = connector
constexpr uint32_t sio_timer_arm = 0x80142114;       // a0 = limit in time-out units
constexpr uint32_t sio_timer_test = 0x80142134;      // v0 = 1 once the armed time-out has run out
constexpr uint32_t sio_send_byte = 0x801421D4;       // a0 = byte, or its complement for a first byte
constexpr uint32_t sio_prepare = 0x801424E0;         // a0 = port word; v0 = 1 prepared, 0 busy
constexpr uint32_t sio_byte_step = 0x80142530;       // v0 = 0 go on, 1 complete, negative failure
constexpr uint32_t sio_fast_byte = 0x80145440;       // the fast byte handler

// ---- the request layer ----
constexpr uint32_t fe_serial_sync = 0x8014236C;       // a0 = 0 wait / else look once, a1 = &code, a2 = &result
constexpr uint32_t fe_serial_request4 = 0x80142BE4;   // a0 = port, a1 = buffer, a2 = device address, a3 = length
constexpr uint32_t fe_serial_request5 = 0x80142E7C;   // the same, writing the device
constexpr uint32_t fe_serial_request6 = 0x80143F54;   // a0 = port, a1, a2 = parameters
constexpr uint32_t fe_serial_request7 = 0x80144084;   // a0 = port
constexpr uint32_t fe_serial_request12 = 0x8014464C;  // a0 = port, a1 = 32-byte reply buffer
constexpr uint32_t fe_serial_request19 = 0x801444D4;  // a0 = port: request 19 with the module's two words
constexpr uint32_t fe_serial_request19_with = 0x80144500;  // a0 = port, a1, a2 = the two parameters
constexpr uint32_t sio_address_check = 0x80144F80;    // a0 = mode (0 read), a1 = device address; v0 = 1 allowed

// Step routines of each request: guest code of the overlay that no module carries.
constexpr uint32_t sio_send_step4 = 0x80142CF8, sio_recv_step4 = 0x80142D98;
constexpr uint32_t sio_send_step5 = 0x80142F90, sio_recv_step5 = 0x80143054;
constexpr uint32_t sio_send_step6 = 0x80144004, sio_recv_step6 = 0x80142A68;  // requests 6 and 7
constexpr uint32_t sio_send_step12 = 0x801446EC, sio_recv_step12 = 0x80144710;
constexpr uint32_t sio_send_step19 = 0x801445A8, sio_recv_step19 = 0x801445CC;

// ---- guest data of the overlay image: pointer words and handler records ----
constexpr uint32_t sio_regs_tick = 0x80142008;       // u32: JOY_DATA, for the tick and the byte event
constexpr uint32_t sio_irq_tick = 0x8014200C;        // u32: I_STAT (I_MASK 4 above it)
constexpr uint32_t sio_chains = 0x80142010;          // u32: system word holding the chain heads' base
constexpr uint32_t sio_tick_rec = 0x80142014;        // 16-byte handler record, priority 2
constexpr uint32_t sio_byte_rec = 0x80142024;        // 16-byte handler record, priority 1
constexpr uint32_t sio_regs_byte = 0x801424C0;       // u32: JOY_DATA, for the selection and the byte send
constexpr uint32_t sio_irq_byte = 0x801424C4;        // u32: I_STAT, for the selection and the byte send
constexpr uint32_t sio_regs_engine = 0x801450C0;     // u32: JOY_DATA, for the byte step
constexpr uint32_t sio_hook_code = 0x801453EC;       // 4 x u32: what the hook site holds while hooked
constexpr uint32_t sio_pass_on_code = 0x80145554;    // 3 x u32: the pass-on path's first no-op words
constexpr uint32_t sio_hook_site = 0x801455B0;       // u32: code address carrying the hook, 0 = none
constexpr uint32_t sio_saved_ra = 0x801455B4;        // u32

// ---- time-out words ----
constexpr uint32_t sio_last_rx = 0x801424D0;         // u32: byte read at the start of each byte send
constexpr uint32_t sio_timer_start = 0x801424D4;     // u32: root-counter-2 count when armed
constexpr uint32_t sio_timer_limit = 0x801424D8;     // u32: time-out length in units

// ---- the state block ----
constexpr uint32_t sio_state = 0x801450C8;           // transfer state; odd = idle
constexpr uint32_t sio_event_count = 0x801450CC;     // byte events of the running frame, 0 = none
constexpr uint32_t sio_port = 0x801450D0;            // low nibble device, >> 4 connector
constexpr uint32_t sio_repeat = 0x801450D4;          // further runs of a completed frame
constexpr uint32_t sio_retry = 0x801450D8;           // request-17 time-outs retried
constexpr uint32_t sio_sent_count = 0x801450DC;
constexpr uint32_t sio_recv_count = 0x801450E0;
constexpr uint32_t sio_value_a = 0x801450F8;         // request 19's parameter words (image data)
constexpr uint32_t sio_value_b = 0x801450FC;
constexpr uint32_t sio_buffer = 0x80145100;
constexpr uint32_t sio_param_a = 0x80145108;
constexpr uint32_t sio_param_b = 0x8014510C;
constexpr uint32_t sio_addr = 0x80145110;
constexpr uint32_t sio_data_len = 0x80145114;
constexpr uint32_t sio_variant = 0x80145118;
constexpr uint32_t sio_bytes_left = 0x8014511C;
constexpr uint32_t sio_send_step = 0x80145120;
constexpr uint32_t sio_recv_step = 0x80145124;
constexpr uint32_t sio_send_log = 0x80145130;        // 160 bytes
constexpr uint32_t sio_recv_log = 0x801451D0;        // 160 bytes
constexpr uint32_t sio_log_size = 160;
constexpr uint32_t sio_request = 0x80145270;         // request code, 0 = nothing to report

// ---- the fast byte handler's block ----
constexpr uint32_t sio_fast_send = 0x801455B8;       // non-zero: send the buffer
constexpr uint32_t sio_fast_ptr = 0x801455BC;
constexpr uint32_t sio_fast_sum_ptr = 0x801455C0;
constexpr uint32_t sio_fast_left = 0x801455C4;
constexpr uint32_t sio_fast_direct = 0x801455C8;     // 1 while the byte event calls the handler

// Transfer states.
constexpr uint32_t sio_queued = 2, sio_running = 4, sio_timed_out = 0x11, sio_failed = 0x21, sio_complete = 0x41;

// ---- hardware ----
constexpr uint32_t hw_joy_data = 0x1F801040;
constexpr uint32_t hw_joy_stat = 0x1F801044;
constexpr uint32_t hw_joy_mode = 0x1F801048;
constexpr uint32_t hw_joy_ctrl = 0x1F80104A;
constexpr uint32_t hw_joy_baud = 0x1F80104E;
constexpr uint32_t hw_irq_status = 0x1F801070;
constexpr uint32_t hw_irq_mask = 0x1F801074;
constexpr uint32_t hw_rc2_count = 0x1F801120;
constexpr uint32_t hw_rc2_mode = 0x1F801124;
constexpr uint32_t hw_rc2_target = 0x1F801128;
