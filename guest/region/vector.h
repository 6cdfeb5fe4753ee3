// The region program's table-driven vector arithmetic (region_main, with the negative-x half
// of the angle routine in region_extra): the angle of a 2-D vector, the lengths of 2-D and
// 3-D vectors, the integer square root, and the tables they read (program data, read only).
#pragma once

#include <cstdint>

namespace region {

// ---- vector angle: 0x80110A74 up to 0x80110D64, segments entered by guest jumps ----
constexpr uint32_t rg_vec_angle = 0x80110A74;           // a0 = x, a1 = y (low halves): v0 = 0..4095
constexpr uint32_t rg_vec_angle_x_ge_y = 0x80110AB0;    // x >= y >= 0, not both 0
constexpr uint32_t rg_vec_angle_tail_sub = 0x80110AF4;  // v0 - v1, then as the tail below
constexpr uint32_t rg_vec_angle_tail = 0x80110AF8;      // v0 sign-extended from 16 bits, jr ra
constexpr uint32_t rg_vec_angle_x_lt_y = 0x80110B04;    // 0 <= x < y
constexpr uint32_t rg_vec_angle_y_neg = 0x80110B4C;     // x >= 0, y < 0
constexpr uint32_t rg_vec_angle_x_neg = 0x80110BF4;     // x < 0 (region_extra)
constexpr uint32_t rg_vec_angle_both_neg = 0x80110CAC;  // x < 0, y < 0

// ---- vector lengths and the square root ----
constexpr uint32_t rg_vec_length3 = 0x801108B4;         // a0, a1, a2 = x, y, z (s32): v0 = length
constexpr uint32_t rg_vec_length3_last = 0x80110A14;    // a0 = L, a2 = |z| <= L
constexpr uint32_t rg_vec_length3_zero = 0x80110A6C;    // v0 = 0: jr ra
constexpr uint32_t rg_vec_length = 0x80111A14;          // a0 = x, a1 = y (s32): v0 = length
constexpr uint32_t rg_vec_length_y_major = 0x80111AA0;  // a0 = |x| < a1 = |y|
constexpr uint32_t rg_vec_length_zero = 0x80111AF8;     // v0 = 0: jr ra
constexpr uint32_t rg_vec_length_ordered = 0x80111B00;  // a0 = larger, a1 = smaller (0 <= a1 <= a0)
constexpr uint32_t rg_square_root = 0x80111B58;         // a0 = n: v0 = the integer nearest sqrt |n|
constexpr uint32_t rg_square_root_search = 0x80111B74;  // a0 = |n| > 0, t2 = 12

// ---- tables of the program data ----
constexpr uint32_t gv_hypot_table = 0x8012CD6C;         // s16[1025]: 1024 sqrt(1 + (i/1024)^2)
constexpr uint32_t gv_hypot_table_256 = 0x8012D570;     // s16[257]: 256 sqrt(1 + (i/256)^2)
constexpr uint32_t gv_atan_table = 0x8012D774;          // u16[1025]: atan(i/1024), 4096 a turn
constexpr uint32_t gv_square_table = 0x8012DF78;        // u32[13]: 4^k

constexpr uint32_t ratio_shift = 10;                    // ratios of the 1025-entry tables in 1/1024
constexpr uint32_t ratio_shift_256 = 8;                 // of the 257-entry table in 1/256
constexpr int16_t quarter_turn = 0x400, half_turn = 0x800, three_quarters = 0xC00, full_turn = 0x1000;
constexpr int32_t square_levels = 12;                   // the root's search starts at step 2^12

}  // namespace region
