// Guest words of area22's swing-pair task: its three routines, its step table and the
// values the resident program sees.
#pragma once

#include <cstdint>

constexpr uint32_t swing_pair_init = 0x8013D000;     // a0 = task_rec
constexpr uint32_t swing_pair_step = 0x8013D020;     // a0 = task_rec, once per frame
constexpr uint32_t swing_pair_place = 0x8013D1C4;    // a0 = task_rec: matrices and the body
constexpr uint32_t swing_pair_table = 0x8013D3A0;    // six code words, entry step - 1 for steps 1..6
constexpr uint32_t swing_pair_cases = 6;
// The four cases the table's words name.
constexpr uint32_t swing_case_open = 0x8013D090;
constexpr uint32_t swing_case_close = 0x8013D108;
constexpr uint32_t swing_case_hold = 0x8013D17C;
constexpr uint32_t swing_case_end = 0x8013D1B0;

constexpr int16_t swing_first_step = 4;              // the set-up's step
constexpr int16_t swing_open_limit = 1251;           // opening limit after the set-up and after a short closing
constexpr int16_t swing_wide_limit = 512;            // from here on a closing divides the limit by 3
constexpr int16_t swing_sound_limit = 513;           // an opening from angle 0 plays its sound from this limit on
constexpr int16_t swing_sound = 0x77;                // res_play_sound_at at the task's scene entry
constexpr int16_t swing_no_body_step = 6;            // the step in which the placer makes no body
constexpr uint32_t swing_model_state = 3;            // low nibble of the instance's state word the placer needs
constexpr int16_t swing_body_radius = 0x100;
constexpr uint16_t swing_body_class_a = 1;
constexpr uint16_t swing_body_class_b = 0x203;
constexpr int16_t swing_body_dir_z = -4096;          // body_rec.push: (0, 0, -4096)
constexpr int16_t swing_body_list = 6;               // res_link_body list kind
