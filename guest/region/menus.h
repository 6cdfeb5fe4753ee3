// The region program's menu drawing (region_main): the panel box behind the menus and the
// captions, the blinking arrow pair beside a changeable value, the menu list drawer and the
// one-frame menu step; the menu state words, the panel colours and the menu list record
// (gp = 0x80135888). Words another header names keep that name: gv_packet_ptr, gv_ot2d,
// gv_image_table and the packet formats in screen.h, rect_rec and polyline3_rec in
// gpu_env.h, gv_options and rg_sound_play in sound_services.h.
#pragma once

#include <cstdint>

#include "guest/region/screen.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_panel_draw = 0x80114DD4;      // a0 = rect_rec, a1 = table entry, a2 = style
constexpr uint32_t rg_arrows_draw = 0x80115170;     // a0 = rect_rec, a1 = table entry, a2 = bit 0 left, bit 1 right
constexpr uint32_t rg_menu_list_draw = 0x80115328;  // a0 = menu_list_rec, a1 = flags (bit 3 shows the cursor's item), a2 = rect_rec out
constexpr uint32_t rg_panel_draw_text = 0x801180CC; // a0 = rect_rec: the full style into gv_ot2d entry 14
constexpr uint32_t rg_menu_step = 0x801180F4;       // a0 = menu_list_rec, a1 = box flag (low 16 bits); v0 = -1 chosen, else 0

// ---- gp words ----
constexpr uint32_t gv_menu_cursor = region_gp + 516;  // s16: selected item of the menu on screen
constexpr uint32_t gv_menu_frames = region_gp + 518;  // u16: frames the menu is open (bit 3 the blink)

// ---- program data ----
constexpr uint32_t gv_panel_colours = 0x8012EB1C;     // u32[2]: frame colour 0x00BBGGRR by style bits 8-11
constexpr uint32_t arrow_image = 28;                  // gv_image_table entry of the arrow pair

// menu_list_rec: s32 count, u32 text[count], s32 select[count] (a value -4096..-1 names bit
// (value & 31) of gv_options that switches the item to the text after its first end code).
namespace menu_list_rec {
constexpr int16_t count = 0, text = 4;
}

namespace menu {
// The panel's style word.
constexpr uint32_t style_shade = 1, style_frame = 2, style_outline = 4, style_full = 15;
constexpr uint32_t style_colour_shift = 8, style_colour_mask = 15;
// The list drawer's flags: the selected item is drawn only with this bit.
constexpr uint32_t flag_show_cursor = 8;
constexpr uint32_t arrow_left = 1, arrow_right = 2;
// Buttons of gv_pad_pressed the menu step reads.
constexpr uint32_t pad_up = 0x1000, pad_down = 0x4000, pad_confirm = 0x0860;
// Game sounds (rg_sound_play).
constexpr uint32_t sound_move = 1, sound_choose = 2;
// The selector words that name an option bit: their top 20 bits set.
constexpr int32_t select_option_min = -4096;
}  // namespace menu

// The panel's packets: a shade and four frame bands as tile_packets, two outline polylines.
namespace panel_line {
constexpr int16_t colour = 4, x0 = 8, y0 = 10, x1 = 12, y1 = 14, x2 = 16, y2 = 18;
constexpr uint32_t size = 24;
constexpr uint32_t command = 0x48000000;  // black, opaque
}  // namespace panel_line
constexpr uint32_t panel_bytes_full = 140;  // shade 16, frame 64, outline 48, draw mode 12

// The arrow sprites: sprite_packets with command 0x64 and this modulation colour.
namespace arrow_sprite {
constexpr uint32_t command = 0x64008070;  // red 0x70, green 0x80, blue 0
constexpr int16_t w = 12, h = 18;
constexpr int16_t gap = 14;               // between the rectangle and the nearer arrow edge
}  // namespace arrow_sprite

}  // namespace region
