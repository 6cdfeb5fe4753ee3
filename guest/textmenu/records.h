// Guest data of the textmenu overlay (the sound test screen at 0x80136000): the page and
// selection words, the file list, the file name the main page loads, the item labels, the
// two sound value records, and the fixed texts and formats the pages print. It lies behind
// the overlay's code (0x80136000-0x80136A73) in its guest image; the routines read and
// write it in guest memory.
#pragma once

#include <cstdint>

// ---- words ----
constexpr uint32_t gv_clear_rect = 0x80136A80;     // 4 x s16 x, y, w, h: VRAM cleared when the screen starts
constexpr uint32_t gv_file_index = 0x80136B40;     // s32: chosen entry of the file list, 0..42
constexpr uint32_t gv_sound_id = 0x80136B44;       // s32: sound id of the sound test pages
constexpr uint32_t gv_sound_flag = 0x80136B48;     // s32: 0/1 toggle of the second sound test page
constexpr uint32_t gv_menu_page = 0x80136B4C;      // s32: 0 main page, 1 first sound test page, 2 second
constexpr uint32_t gv_menu_item = 0x80136B50;      // s32: highlighted item of the main page, 0..2
constexpr uint32_t gv_file_entries = 0x80136B54;   // 43 x file_entry_rec
constexpr uint32_t gv_file_name = 0x80136FB4;      // zero-terminated name (16 bytes) of the file the main page loads
constexpr uint32_t gv_item_labels = 0x80136FC4;    // 3 x u32: label strings of the main page's items
constexpr uint32_t gv_sound_info1 = 0x80136FD0;    // sound_info_rec of the first sound test page
constexpr uint32_t gv_sound_info2 = 0x80136FDC;    // sound_info_rec of the second sound test page

// ---- file_entry_rec: one entry of the file list, 26 bytes ----
struct file_entry_rec {
    static constexpr uint32_t size = 26;
    static constexpr uint32_t title = 0;           // char[16]: first string shown for the entry
    static constexpr uint32_t label = 16;          // char[8]: second string shown
    static constexpr uint32_t code = 24;           // 2 bytes (one u16): put over the first two bytes of gv_file_name
};
constexpr uint32_t tm_file_count = 43;

// ---- sound_info_rec: values shown by a sound test page, three u32 ----
struct sound_info_rec {
    static constexpr uint32_t value_a = 0;         // filled by res_get_sound_info
    static constexpr uint32_t value_b = 4;         // filled by res_get_sound_info
    static constexpr uint32_t play_result = 8;     // v0 of the page's last res_play_sound of a chosen id
};

// ---- texts and formats (contents come with the guest image) ----
constexpr uint32_t tm_title_main = 0x80136AA0;     // main page title, no value
constexpr uint32_t tm_fmt_string = 0x80136AB8;     // main page: one value, the address of the string shown
constexpr uint32_t tm_title_sound1 = 0x80136ABC;   // first sound test page title
constexpr uint32_t tm_line_196 = 0x80136ACC;       // fixed line of both sound test pages at y = 196
constexpr uint32_t tm_line_210 = 0x80136AE4;       // fixed line of both sound test pages at y = 210
constexpr uint32_t tm_fmt_status = 0x80136AF8;     // status line: sound id, value_a, value_b, play_result
constexpr uint32_t tm_title_sound2 = 0x80136B18;   // second sound test page title
constexpr uint32_t tm_line_180 = 0x80136B28;       // second sound test page's extra line at y = 180

// ---- sound ids of the two sound test pages ----
constexpr int32_t tm_sound1_first = 0, tm_sound1_last = 171;
constexpr int32_t tm_sound2_first = 172, tm_sound2_last = 196;

// ---- the main page's highlight bar: a semi-transparent four-vertex shaded polygon ----
constexpr uint32_t tm_bar_size = 36;
constexpr int16_t tm_bar_left = 144, tm_bar_right = 264;
constexpr int16_t tm_bar_top = 102, tm_bar_bottom = 109, tm_bar_step = 20;   // y of item s: top + 20 s
