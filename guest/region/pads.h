// The region program's frame end with its controller decode, the controller poll, the
// vibration levels and the vibration requests, and the direct button read (region_main,
// guest base 0x80100000): routines, words and buffers (gp = 0x80135888).
// The three vibration setters keep their names of guest/region/players.h (rg_vib_pulse,
// rg_vib_rumble, rg_vib_strength) and gv_vib_level its layout there; gv_ctrl_flags and
// gv_frame_count are named in render.h, gv_buffer, gv_ot2d and gv_packet_ptr in screen.h,
// gv_options in sound_services.h.
#pragma once

#include <cstdint>

#include "guest/region/gpu.h"
#include "guest/region/players.h"
#include "guest/region/ports.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/sound_services.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_vib_update = 0x80112FD4;        // no arguments: gv_vib_level into the actuator bytes
constexpr uint32_t rg_pad_poll = 0x80113294;          // no arguments: both ports' states and set-up
constexpr uint32_t rg_frame_end = 0x80113434;         // a0 = analog switch: loads gv_frame_flags, runs on
constexpr uint32_t rg_frame_end_body = 0x80113438;    // v0 = gv_frame_flags, a0 as above; v0 held, v1 pressed
constexpr uint32_t rg_vib_clear = 0x80117DA4;         // no arguments: all six words of gv_vib_level := 0
constexpr uint32_t rg_pad_read = 0x80117E3C;          // a0 = port (bit 0); v0 = its buttons or 0
constexpr uint32_t rg_pad_read_none = 0x80117E84;     // v0 = 0: the direct read of a port not ready

// The routines these call are named in time.h (rg_frame_sync), gpu.h (rg_ot_clear), screen.h
// (rg_packet_reset) and ports.h (the controller library).

// ---- gp words ----
constexpr uint32_t gv_act_params = region_gp + 48;       // 6 bytes: the actuator table for an extended pad
constexpr uint32_t gv_vib_option_mask = region_gp + 56;  // u32 per player: gv_options bits of its vibration
constexpr uint32_t gv_pad_held = region_gp + 240;        // u32: held on either port
constexpr uint32_t gv_pad_held_port = region_gp + 260;   // u32 per port
constexpr uint32_t gv_pad_pressed = region_gp + 348;     // u32: newly pressed on either port
constexpr uint32_t gv_pad_pressed_port = region_gp + 372;   // u32 per port
constexpr uint32_t gv_pad_state = region_gp + 508;       // s16 per port: 0 none, 1 parameters taken, 2 ready
constexpr uint32_t gv_frame_flags = region_gp + 512;     // u16

// gv_frame_flags bits.
namespace frame_flag {
constexpr uint16_t handing_over = 0x1, music = 0x2, ready = 0x4, blink = 0x8;
constexpr uint16_t end_set = handing_over | ready;       // set by the frame end, cleared after the swap
}  // namespace frame_flag

// gv_pad_state values.
constexpr int16_t pad_none = 0, pad_params_taken = 1, pad_ready = 2;

// gv_ctrl_flags: the kind bits of port k are kind << 2k (rewritten by every poll).
constexpr uint16_t ctrl_kind_mask = 0xF0FF;              // & mask: the kind bits of both ports cleared
constexpr uint16_t ctrl_extended = 0x100, ctrl_plain = 0x200, ctrl_kinds = 0x300;

// Library states of func_801291FC the poll tells apart.
constexpr int16_t port_state_plain = 2, port_state_extended_idle = 6;
constexpr uint32_t pad_mode_analog = 1, pad_mode_lock = 3;

// ---- fixed words and program data ----
constexpr uint32_t gv_region_pad_buf = 0x80169FF8;       // two 34-byte receive buffers
constexpr uint32_t region_pad_buf_size = 34;
constexpr uint32_t gv_pad_actuators = 0x8016A0C0;        // 8 bytes per port
constexpr uint32_t pad_actuators_size = 8;
constexpr uint32_t gv_vib_pattern_table = 0x8012EA84;    // 8 rows (strength class) of 8 bytes

// Receive buffer bytes.
namespace pad_buf {
constexpr int16_t status = 0, type = 1, buttons_hi = 2, buttons_lo = 3;
constexpr int16_t right_x = 4, right_y = 5, left_x = 6, left_y = 7;
}  // namespace pad_buf
constexpr uint16_t pad_head_mask = 0xF0FF, pad_head_analog = 0x7000;   // s16 +0 & mask: status 0, type 7
// Button bits of the decoded words (a port's word has bits 16-31 set besides).
constexpr uint32_t btn_start = 0x0800, btn_up = 0x1000, btn_right = 0x2000, btn_down = 0x4000, btn_left = 0x8000;
constexpr uint32_t btn_confirm = 0x0860;                // Start, cross, circle: what confirms a screen or menu
constexpr uint32_t stick_low = 32, stick_high = 225;     // below low / from high on: a direction
constexpr uint8_t stick_rest = 128;

// gv_pad_actuators bytes.
namespace pad_act {
constexpr int16_t plain_first = 1;                       // a plain pad's three bytes from +1
constexpr int16_t first = 2, second = 3;                 // switch (or pattern) byte, strength byte
}  // namespace pad_act
constexpr uint32_t plain_act_count = 3, extended_act_count = 2;

// Vibration levels.
constexpr int16_t vib_pulse_level = 192;                 // a plain pad's level while a pulse runs
constexpr int16_t vib_rumble_floor = 128, vib_level_max = 255;
constexpr uint32_t vib_class_shift = 5, vib_class_max = 7, vib_pattern_row = 8;

}  // namespace region
