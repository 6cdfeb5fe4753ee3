// The controller library's mode machine, reply decoding and actuator planning: the record
// fields and routine addresses these use beyond guest/region/ports.h (region_main).
#pragma once

#include <cstdint>

#include "guest/region/ports.h"

namespace region {

// Further port_rec fields.
struct port_rec_more {
    static constexpr uint32_t hold = 0x50;           // u8: tested; nothing writes it after the clear
    static constexpr uint32_t info_end = 0xE3;       // end of the 128-byte information area
    static constexpr uint32_t info_size = 128;
};

// The list header of the information tables (8 bytes per list).
struct port_list_hdr {
    static constexpr int16_t count = 0;              // u8: bytes in the list
    static constexpr int16_t bytes = 4;              // u32 -> the list's bytes
};

// Reply work buffer bytes and the configuration-mode id.
constexpr uint32_t port_id_config = 0xF3;
constexpr uint32_t port_step_idle = 0xFF, port_step_leave = 0xFE;
constexpr uint32_t port_check_none = 0xFFFF;
constexpr uint32_t port_state_probing = 1, port_state_given_up = 2, port_state_reading = 4,
                   port_state_ready = 6;
constexpr uint32_t port_retry_max = 11;               // failures in a row tolerated
constexpr uint32_t port_power_budget = 60;            // actuator units a vertical blank
constexpr uint32_t port_act_positions = 6;

// Controller commands.
constexpr uint32_t pad_cmd_config = 0x43, pad_cmd_set_mode = 0x44, pad_cmd_mode_info = 0x45,
                   pad_cmd_act_info = 0x46, pad_cmd_list_info = 0x47, pad_cmd_list_more = 0x4B,
                   pad_cmd_mode_id = 0x4C, pad_cmd_act_map = 0x4D;

// Routines.
constexpr uint32_t rg_port_id_build = 0x8012A41C;      // identification: command of the step
constexpr uint32_t rg_port_id_reply = 0x8012A4A0;      // identification: v0 = step increment
constexpr uint32_t rg_port_info_room = 0x8012A710;     // v0 = bytes the tables need
constexpr uint32_t rg_port_read_info = 0x8012A748;     // a1 = storage; v0 = 1 installed
constexpr uint32_t rg_port_info_build = 0x8012A81C;
constexpr uint32_t rg_port_info_reply = 0x8012A8C4;
constexpr uint32_t rg_port_act_map_build = 0x8012AD24;
constexpr uint32_t rg_port_act_map_reply = 0x8012AD40;
constexpr uint32_t rg_port_mode_build = 0x8012AEA0;
constexpr uint32_t rg_port_mode_reply = 0x8012AEF4;
constexpr uint32_t rg_port_cmd_config = 0x8012AF54;    // 0x43, a1 = 1 enter / 0 leave
constexpr uint32_t rg_port_cmd_mode_info = 0x8012AF74; // 0x45
constexpr uint32_t rg_port_cmd_mode_id = 0x8012AF88;   // 0x4C, a1 = mode index
constexpr uint32_t rg_port_cmd_act_info = 0x8012AFA8;  // 0x46, a1 = actuator
constexpr uint32_t rg_port_cmd_list_info = 0x8012AFC8; // 0x47, a1 = list
constexpr uint32_t rg_port_cmd_list_more = 0x8012AFE8; // 0x4B

}  // namespace region
