// The region program's C runtime: the memory and string routines, the formatted console
// print with its engine, the console line output and the words and read-only data they use
// (region_main, guest base 0x80100000). The print routine itself is region::rg_print
// (guest/region/system.h).
#pragma once

#include <cstdint>

namespace region {

// ---- memory and string routines (a0..a2 in, v0 out) ----
constexpr uint32_t rg_copy_from = 0x80118474;      // a0 = source, a1 = destination, a2 = count; v0 = source
constexpr uint32_t rg_copy = 0x801184B4;           // a0 = destination, a1 = source, a2 = count; v0 = destination
constexpr uint32_t rg_str_append = 0x801184F4;     // a0 = destination, a1 = source; v0 = destination or 0
constexpr uint32_t rg_str_compare = 0x801185A4;    // a0, a1 = strings; v0 = byte1 - byte2 (signed bytes)
constexpr uint32_t rg_str_copy = 0x80118614;       // a0 = destination, a1 = source; v0 = destination or 0
constexpr uint32_t rg_str_length = 0x80118664;     // a0 = string; v0 = bytes before the zero byte
constexpr uint32_t rg_str_compare_n = 0x801186A4;  // a0, a1 = strings, a2 = count
constexpr uint32_t rg_str_copy_n = 0x80118724;     // a0 = destination, a1 = source, a2 = count
constexpr uint32_t rg_to_upper = 0x80118E74;       // a0 = character; v0 = sign-extended low byte
constexpr uint32_t rg_to_lower = 0x80118EA8;
constexpr uint32_t rg_byte_search = 0x80118EE4;    // a0 = area, a1 = byte, a2 = count; v0 = match or 0

// ---- formatted output ----
constexpr uint32_t rg_fmt_engine = 0x801187D4;     // a1 = format, a2 = argument words; v0 = count
constexpr uint32_t rg_fmt_scan = 0x80118824;       // the engine's loop head
constexpr uint32_t rg_fmt_dispatch = 0x80118850;   // read the next conversion character and dispatch
constexpr uint32_t rg_fmt_put = 0x80118E28;        // put-char of a literal or echoed character
constexpr uint32_t rg_fmt_next = 0x80118E30;       // past the character, back to the loop head
constexpr uint32_t rg_fmt_return = 0x80118E38;     // the engine's epilogue
constexpr uint32_t gv_fmt_digits = 0x801000A4;     // digit characters 0..15 (image data)
constexpr uint32_t gv_fmt_null_text = 0x801000B8;  // printed for a null string (image data)
constexpr uint32_t gv_fmt_digits_alt = 0x801000C0; // second digit set (image data)
constexpr uint32_t gv_fmt_table = 0x801000D4;      // u32[121]: path per character after '%' (image data)
constexpr uint32_t fmt_table_size = 121;

// The engine's 120-byte frame.
namespace fmt_frame {
constexpr int16_t buf = 16;        // 40-byte conversion buffer; digits end below +56
constexpr int16_t count = 56;      // s32 result
constexpr int16_t precision = 60;  // s32 precision of a numeric conversion (-1 none), else 0
constexpr int16_t width = 68;      // s32 field width (0 none)
constexpr int16_t digits = 72;     // u32 -> digit set of the next numeric conversion
constexpr int16_t saved = 80;      // s0..s7, fp, ra
constexpr int16_t size = 120;
}  // namespace fmt_frame

// ---- console line output ----
constexpr uint32_t rg_put_char = 0x80118F34;       // a0 = character
constexpr uint32_t rg_console_flush = 0x80119030;
constexpr uint32_t rg_put_char_flush = 0x8011906C; // a0 = character, then a flush
constexpr uint32_t rg_bios_write = 0x80119194;     // kernel call B 0x35 (a0 = file, a1 = buffer, a2 = count)
constexpr uint32_t gv_console_column = 0x8012F370; // s32 column of the console line
constexpr uint32_t gv_console_count = 0x8012F374;  // s32 bytes waiting, 0..32
constexpr uint32_t gv_console_buf = 0x8016A210;    // 32 bytes
constexpr uint32_t console_buf_size = 32;

// ---- character classes (image data) ----
constexpr uint32_t gv_char_class = 0x8012F2E0;     // the class byte of character c is at +1 + c
constexpr uint32_t char_class_of0 = gv_char_class + 1;
constexpr uint8_t class_upper = 0x01, class_lower = 0x02, class_digit = 0x04, class_space = 0x08,
                  class_punct = 0x10, class_control = 0x20, class_hex = 0x40, class_blank = 0x80;
constexpr uint8_t class_advances_column = 0x97;

}  // namespace region
