// The region program's controller-port library: its words, the hook table, the port record
// and its routines' addresses (region_main, guest base 0x80100000).
#pragma once

#include <cstdint>

#include "guest/region/system.h"   // the critical-section calls and the C 0x0A stub

namespace region {

// ---- hook-up to the kernel ----
constexpr uint32_t gv_port_int_rec = 0x80170BA8;       // kernel handler record {link, handler, test, 0}
constexpr uint32_t gv_port_idle_frames = 0x80170BB8;   // s32 per port: blanks unselected, up to 150
constexpr uint32_t gv_port_enabled = 0x80135808;       // s32: 1 = the handler runs the transfers
constexpr uint32_t gv_port_first = 0x80135820;         // s32: first port index exchanged
constexpr uint32_t gv_port_last = 0x80135824;          // s32: last port index exchanged
constexpr uint32_t gv_port_vblank_seen = 0x80135838;   // s32: set at each blank the handler takes
constexpr uint32_t gv_port_power_used = 0x80135818;    // s32: actuator units granted this blank
constexpr uint32_t gv_port_intc_regs = 0x80135830;     // -> interrupt status (+0) and mask (+4)
constexpr uint32_t gv_port_sio_regs = 0x80135834;      // -> serial port 0's register block
constexpr uint32_t gv_port_sio_regs2 = 0x8013584C;     // the same block, for the data step
constexpr uint32_t gv_port_sio_regs3 = 0x80135878;     // the same block, for the finish routine
constexpr uint32_t idle_frames_max = 150;

// ---- hook table ----
constexpr uint32_t gv_port_hook_finish = 0x801357D0;        // a0 = result code
constexpr uint32_t gv_port_hook_reset = 0x801357D4;         // a0 = record
constexpr uint32_t gv_port_hook_tx_byte = 0x801357D8;       // a0 = record; v0 = byte
constexpr uint32_t gv_port_hook_act_plan = 0x801357DC;      // a0 = record
constexpr uint32_t gv_port_hook_rec_to_port = 0x801357E0;   // a0 = record; v0 = port code
constexpr uint32_t gv_port_hook_port_to_rec = 0x801357E4;   // a0 = port code; v0 = record
constexpr uint32_t gv_port_hook_pre_exchange = 0x801357E8;  // a0 = record
constexpr uint32_t gv_port_hook_cmd_blocked = 0x801357EC;   // a0 = record; v0 = 0 when free
constexpr uint32_t gv_port_hook_decode = 0x801357F0;        // a0 = record
constexpr uint32_t gv_port_hook_cmd_taken = 0x801357F4;     // a0 = record
constexpr uint32_t gv_port_hook_vblank = 0x801357F8;        // no arguments; 0 = none
constexpr uint32_t gv_port_hook_frame2 = 0x801357FC;
constexpr uint32_t gv_port_hook_frame1 = 0x80135800;
constexpr uint32_t gv_port_recs = 0x80135804;               // -> the two records
constexpr uint32_t gv_port_expand_mode = 0x8013581C;        // s32: never set by the program

// ---- the transfer ----
constexpr uint32_t gv_port_frame_hooks_on = 0x8013580C;     // s32: image data, 0
constexpr uint32_t gv_port_cur = 0x80135810;                // s32: port index of the running transfer
constexpr uint32_t gv_port_step = 0x80135814;               // s32: next step of the transfer
constexpr uint32_t gv_port_decode_due = 0x80135828;         // s32 per port: 0 = a reply to decode
constexpr uint32_t gv_port_rx_left = 0x80135848;            // s32: data bytes of the reply to come
constexpr uint32_t gv_port_step_table = 0x80135858;         // 5 words: the step routines
constexpr uint32_t gv_port_list_cursor = 0x80170BC8;
constexpr uint32_t gv_port_rx_work = 0x80170BD8;            // 2 x 35 bytes
constexpr uint32_t gv_port_tx_buf = 0x80170C20;             // 2 x 35 bytes
constexpr uint32_t gv_port_rec_table = 0x80170C68;          // 2 x 240 bytes
constexpr uint32_t gv_port_timeout_start = 0x80170E48;
constexpr uint32_t gv_port_timeout_limit = 0x80170E4C;
constexpr uint32_t port_work_size = 35;

// Result codes of a port's transfer.
constexpr int32_t port_err_header_ack = -2;    // no acknowledge of a header byte within 400 units
constexpr int32_t port_err_release = -3;       // the acknowledge line stayed active 60 units
constexpr int32_t port_err_third = -4;         // the reply to the third byte was not 0x5A or 0x00
constexpr int32_t port_err_data_ack = -20;     // no acknowledge of a data byte within 430 units
constexpr uint32_t port_not_started = 0xFFFF;

// Time-out lengths in units of 8 cycles.
constexpr uint32_t port_select_delay = 145, port_select_delay_expander = 80;
constexpr uint32_t port_header_ack = 400, port_data_ack = 430, port_release = 60, port_recovery = 2000;

// Serial port 0 registers (offsets in the block) and the values the library writes.
struct sio_reg {
    static constexpr int16_t data = 0x0, stat = 0x4, mode = 0x8, ctrl = 0xA, baud = 0xE;
};
constexpr uint32_t sio_stat_tx_ready = 0x0001, sio_stat_rx_ready = 0x0002, sio_stat_ack = 0x0080,
                   sio_stat_irq = 0x0200;
constexpr uint32_t sio_ctrl_reset = 0x0040, sio_ctrl_irq_ack = 0x0010, sio_ctrl_selected = 0x0002;
constexpr uint32_t sio_ctrl_port1 = 0x1003, sio_ctrl_port2 = 0x3003;
constexpr uint32_t sio_mode_pads = 0x000D, sio_baud_normal = 0x0088, sio_baud_fast = 0x0022;
constexpr uint32_t intc_port_clear = 0xFFFFFF7F;    // written to the status: clears bit 7 alone

// ---- the port record (240 bytes; port index p's at gv_port_rec_table + 240 p) ----
struct port_rec {
    static constexpr uint32_t size = 240;
    static constexpr uint32_t mode_ids = 0x00;        // u32 -> u16 per mode
    static constexpr uint32_t act_descs = 0x04;       // u32 -> 5 bytes per actuator
    static constexpr uint32_t list_table = 0x08;      // u32 -> 8-byte list headers
    static constexpr uint32_t link_rec = 0x10;        // u32: the record's own address
    static constexpr uint32_t step_build = 0x14;      // u32: builder of the mode step's command
    static constexpr uint32_t step_reply = 0x18;      // u32: handler of the mode step's reply
    static constexpr uint32_t act_params = 0x20;      // u32 -> the caller's 6-byte actuator table
    static constexpr uint32_t cmd_arg = 0x24;         // u8
    static constexpr uint32_t act_buf = 0x28;         // u32 -> actuator levels
    static constexpr uint32_t cmd_params = 0x2C;      // u32 -> parameter bytes
    static constexpr uint32_t rx_buf = 0x30;          // u32 -> the caller's 34-byte receive buffer
    static constexpr uint32_t act_len = 0x34;         // u8
    static constexpr uint32_t rx_len = 0x35;          // u8
    static constexpr uint32_t cmd_param_count = 0x36; // u8
    static constexpr uint32_t cmd = 0x37;             // u8: command of the next transfer (0 = poll)
    static constexpr uint32_t cmd_sent = 0x38;        // u8
    static constexpr uint32_t rx_work = 0x3C;         // u32 -> the 35-byte reply work buffer
    static constexpr uint32_t tx_buf = 0x40;          // u32 -> the 35-byte transmit buffer
    static constexpr uint32_t rx_count = 0x44;        // u8: next reply byte's place (0xFF: drop it)
    static constexpr uint32_t tx_index = 0x45;        // u8: position of the byte being exchanged
    static constexpr uint32_t mode_step = 0x46;       // u8
    static constexpr uint32_t step_index = 0x47;      // u8
    static constexpr uint32_t list_left = 0x48;       // u8
    static constexpr uint32_t state = 0x49;           // u8
    static constexpr uint32_t retries = 0x4A;         // u8
    static constexpr uint32_t error_count = 0x4C;     // u32
    static constexpr uint32_t req_mode = 0x51;        // u8
    static constexpr uint32_t req_flags = 0x52;       // u8
    static constexpr uint32_t same_mode = 0x53;       // u8
    static constexpr uint32_t act_send = 0x57;        // u8[6]
    static constexpr uint32_t act_map = 0x5D;         // u8[6]
    static constexpr uint32_t info_area = 0x63;       // 128 bytes
    static constexpr uint32_t mode_count = 0xE3;      // u8
    static constexpr uint32_t mode_index = 0xE4;      // u8
    static constexpr uint32_t mode_id = 0xE6;         // u16
    static constexpr uint32_t type = 0xE8;            // u8: device type (8 = expansion device)
    static constexpr uint32_t act_count = 0xE9;       // u8
    static constexpr uint32_t list_count = 0xEA;      // u8
    static constexpr uint32_t entry_flag = 0xEB;      // u8
    static constexpr uint32_t list_bytes = 0xEC;      // u16
    static constexpr uint32_t check = 0xEE;           // u16
};
constexpr uint32_t port_type_expander = 8;

// ---- routines ----
// Start, stop and the kernel handler.
constexpr uint32_t rg_port_vblank_flag = 0x80129150;   // v0 = rg_port_take_flag()
constexpr uint32_t rg_port_start = 0x80129170;         // v0 = 1
constexpr uint32_t rg_port_stop = 0x80129190;
constexpr uint32_t rg_port_fill_int_rec = 0x80129728;
constexpr uint32_t rg_port_int_test = 0x80129754;      // v0 = 1 at a pending vertical blank
constexpr uint32_t rg_port_vblank = 0x801297BC;        // the handler: one transfer per selected port
constexpr uint32_t rg_port_take_flag = 0x8012994C;
constexpr uint32_t rg_port_start_body = 0x80129960;
constexpr uint32_t rg_port_stop_body = 0x80129A2C;
constexpr uint32_t rg_bios_install_int = 0x8012A3E0;   // kernel call C 0x02 (a0 = priority, a1 = record)
constexpr uint32_t rg_bios_remove_int = 0x8012A3F0;    // kernel call C 0x03
// The transfer.
constexpr uint32_t rg_port_begin = 0x80129A70;         // a0 = record; v0 = 1 started, 0 not
constexpr uint32_t rg_port_next_step = 0x80129DA4;     // a0 = record
constexpr uint32_t rg_port_exchange = 0x80129E94;      // a0 = record, a1 = byte (< 0: address)
constexpr uint32_t rg_port_header_exchange = 0x8012A0A4;
constexpr uint32_t rg_port_release_wait = 0x8012A31C;  // v0 = 1 released, 0 time-out
constexpr uint32_t rg_port_rx_wait = 0x8012A3AC;
constexpr uint32_t rg_port_step0 = 0x8012B000, rg_port_step1 = 0x8012B048, rg_port_step2 = 0x8012B120,
                   rg_port_step3 = 0x8012B1CC, rg_port_step4 = 0x8012B290;
constexpr uint32_t rg_port_timeout_arm = 0x8012C180;   // a0 = units
constexpr uint32_t rg_port_timeout_test = 0x8012C1A0;  // v0 = 1 when run out
// Records and queries.
constexpr uint32_t rg_port_expander = 0x801291B0;
constexpr uint32_t rg_port_state = 0x801291FC;
constexpr uint32_t rg_port_info = 0x801292C8;
constexpr uint32_t rg_port_act_info = 0x801293C0;
constexpr uint32_t rg_port_list_info = 0x80129494;
constexpr uint32_t rg_port_set_act_params = 0x8012953C;
constexpr uint32_t rg_port_set_mode = 0x80129574;
constexpr uint32_t rg_port_set_act_buf = 0x801295BC;
constexpr uint32_t rg_port_select = 0x80129610;
constexpr uint32_t rg_port_store_act_buf = 0x8012A400;
constexpr uint32_t rg_port_set_cmd = 0x8012A40C;
constexpr uint32_t rg_port_register = 0x8012B630;
constexpr uint32_t rg_port_reset = 0x8012B790;
constexpr uint32_t rg_port_finish = 0x8012B7F8;
constexpr uint32_t rg_port_cmd_taken = 0x8012B8EC;
constexpr uint32_t rg_port_tx_byte = 0x8012B8FC;
// Routines of the rest of the library that these call or install.
constexpr uint32_t rg_port_act_plan = 0x8012B9B8;
constexpr uint32_t rg_port_rec_to_port = 0x8012BC34;
constexpr uint32_t rg_port_port_to_rec = 0x8012BC6C;
constexpr uint32_t rg_port_zero_fill = 0x8012BC90;
constexpr uint32_t rg_port_install_hooks = 0x8012BCC0;
constexpr uint32_t rg_port_pre_exchange = 0x8012BCF4;
constexpr uint32_t rg_port_decode = 0x8012BE04;
constexpr uint32_t rg_port_book_error = 0x8012C068;
constexpr uint32_t rg_port_cmd_blocked = 0x8012C148;
constexpr uint32_t rg_port_start_act_map = 0x8012ACBC;
constexpr uint32_t rg_port_start_mode_switch = 0x8012AE08;

}  // namespace region
