// The region program's 2D screen builders: the packet area and its cursor, the sprite, sprite
// list and sprite group builders, the text renderer and its layout, the banner, the head-up
// display, and the TIM image upload with its results (region_main, guest base 0x80100000):
// routines, words, records and packet formats.
#pragma once

#include <cstdint>

#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/time.h"

namespace region {

// ---- routines ----
constexpr uint32_t rg_sprite_list_draw = 0x80101D1C;   // a0 = sprite_list; into gv_ot2d entry 13
constexpr uint32_t rg_sprite_draw = 0x80101F00;        // a0 = entry, a1 = x, a2 = y, a3 = image number; v0 = cursor
constexpr uint32_t rg_text_width = 0x80102034;         // a0 = first code, a1 = font; v0 = s16 width
constexpr uint32_t rg_text_draw = 0x80102150;          // a0 = text, a1 = entry, a2 = font; a3, sp+16, sp+20
constexpr uint32_t rg_text_layout = 0x80102540;        // a0 = text, a1 = rect_rec, a2 = font
constexpr uint32_t rg_hud_draw = 0x80103A20;           // a0 = count-down flag
constexpr uint32_t rg_group_draw = 0x80103F14;         // a0 = entry, a1 = x, a2 = y, a3 = group
constexpr uint32_t rg_group_draw_scaled = 0x801040CC;  // a0 = entry, a1 = x, a2 = y, a3 = group, sp+16 = scale
constexpr uint32_t rg_banner_stop = 0x801049F8;
constexpr uint32_t rg_banner_start = 0x80104A04;       // a0 = banner index, a1 = count; v0 = list
constexpr uint32_t rg_banner_step = 0x80104A34;        // v0, v1 = gv_banner_time, a0 = count-down flag
constexpr uint32_t rg_sprite_draw_code = 0x80104A6C;   // as rg_sprite_draw, sp+16 = mode 0..3
constexpr uint32_t rg_text_print = 0x80104BA4;         // a0 = text: the standard font arguments
constexpr uint32_t rg_label_print = 0x80104BE4;        // a0 = x, a1 = y, a2 = label number
constexpr uint32_t rg_text_rect = 0x80104CB4;          // a0 = text, a1 = rect_rec
constexpr uint32_t rg_packet_reset = 0x80104CD8;       // gv_packet_ptr := this buffer's area
constexpr uint32_t rg_empty_a = 0x80104CF8, rg_empty_b = 0x80104D00, rg_empty_c = 0x80104D08;
constexpr uint32_t rg_group_width = 0x80104D10;        // a0 = group; v0 = width
constexpr uint32_t rg_tim_upload = 0x80110690;         // a0 = TIM, a1/a2 image x/y, a3/sp+16 colour table x/y

// The GPU library's routines these call (rg_ot_link, rg_draw_mode_packet, rg_vram_upload,
// rg_clut_id) are named in guest/region/gpu.h and gpu_env.h.

// ---- gp words ----
constexpr uint32_t gv_text_extent = region_gp + 200;   // s16 min x, min y, max x, max y
constexpr uint32_t gv_scene_flags = region_gp + 216;   // u16
constexpr uint32_t gv_banner_time = region_gp + 222;   // u16: frames the banner is still shown
constexpr uint32_t gv_banner_list = region_gp + 224;   // u32 -> sprite_list of the banner
constexpr uint32_t gv_font_tpage = region_gp + 236;    // u16: the font's texture-page value
constexpr uint32_t gv_packet_ptr = region_gp + 248;    // u32: packet cursor
constexpr uint32_t gv_font_clut = region_gp + 256;     // u16: CLUT id of the font's palette 0
constexpr uint32_t gv_ot2d = region_gp + 288;          // u32 -> the 16-entry 2D table of this buffer
constexpr uint32_t gv_buffer = region_gp + 360;        // u16: buffer being built, 0 or 1

// gv_tim_ids and gv_tim_uv: the results of the last TIM upload (u16 each).
namespace tim_result {
constexpr uint32_t clut_h = region_gp + 294, clut_word = region_gp + 296, image_h = region_gp + 298,
                   clut_w = region_gp + 302, clut_x = region_gp + 304, clut_y = region_gp + 306,
                   tpage = region_gp + 308, image_w = region_gp + 310, image_x = region_gp + 312,
                   image_y = region_gp + 314;
constexpr uint32_t uv_tl = region_gp + 332, uv_tr = region_gp + 334, uv_bl = region_gp + 336,
                   uv_br = region_gp + 338;
}  // namespace tim_result
constexpr uint32_t gv_tim_ids = tim_result::clut_h;
constexpr uint32_t gv_tim_uv = tim_result::uv_tl;

// ---- fixed words and program data ----
constexpr uint32_t gv_banner_table = 0x8012C340;       // u32[5] -> sprite_list
constexpr uint32_t gv_font_table = 0x8012C354;         // glyph_rec of code 32
constexpr uint32_t gv_sprite_groups = 0x8012C5B4;      // group_entry per entry, groups ended by end entries
constexpr uint32_t gv_tim_texel_factor = 0x8012CD5C;   // u16[8]: texels per VRAM unit by pixel mode
constexpr uint32_t gv_label_table = 0x8012ECA8;        // u32 -> zero-terminated byte string
constexpr uint32_t gv_image_table = 0x80135AF8;        // image_rec[36]
constexpr uint32_t gv_packet_area = 0x80135D58;        // two 0x8000-byte areas, one per buffer
constexpr uint32_t packet_area_size = 0x8000;
constexpr uint32_t group_sheet = 17;                   // image of the sprite groups
constexpr uint32_t ot2d_sprites = 52, ot2d_text = 56;  // byte offsets of entries 13 and 14

// image_rec: a picture in VRAM (16 bytes).
namespace image_rec {
constexpr int16_t tpage = 0;   // u16: texture-page bits (bits 7-8 colour depth)
constexpr int16_t clut = 2;    // u16
constexpr int16_t w = 4;       // s16: width in VRAM units
constexpr int16_t h = 6;       // u16: height in pixels
constexpr int16_t u = 8, v = 9;
constexpr uint32_t size = 16;
}  // namespace image_rec

// glyph_rec: one code's font entry (6 bytes).
namespace glyph_rec {
constexpr int16_t dx = 0, dy = 1, uv = 2, w = 4, h = 5;
constexpr uint32_t size = 6;
constexpr int32_t blank_width = -188;   // width byte of the entry of code 0, before code 32's
}  // namespace glyph_rec

// text_string control codes (code & 0xFFF0; n = code & 15).
namespace text_code {
constexpr uint16_t end = 0xFFFF, position = 0xFF00, palette = 0xFF10, box = 0xFF20, extent = 0xFF30,
                   repeat = 0xFF40, skip = 0xFF50;
constexpr uint16_t right = 0x4000, centre = 0x8000, flag_mask = 0xC000;
}  // namespace text_code

// sprite_list element: u16 x, u16 y, s16 image, s16 form; form >= 0 adds the part fields.
namespace sprite_elem {
constexpr int16_t x = 0, y = 2, image = 4, form = 6, du = 6, dv = 8, w = 10, h = 12;
constexpr uint32_t whole_size = 8, part_size = 14;
}  // namespace sprite_elem

// group_entry: one sprite of a sprite group (8 bytes); an entry whose halfword +4 is 0x0202
// ends its group.
namespace group_entry {
constexpr int16_t dx = 0, dy = 1, du = 2, dv = 3, w = 4, h = 5;
constexpr uint32_t size = 8;
constexpr uint16_t end_mark = 0x0202;
}  // namespace group_entry

// Packet formats (each headed by an ot_tag).
namespace sprite_packet {
constexpr int16_t code = 7, x = 8, y = 10, u = 12, v = 13, uv = 12, clut = 14, w = 16, h = 18;
constexpr uint32_t size = 20, words = 4;
constexpr uint8_t raw = 0x65;
}  // namespace sprite_packet
namespace tile_packet {
constexpr int16_t r = 4, g = 5, b = 6, code = 7, x = 8, y = 10, w = 12, h = 14;
constexpr uint32_t size = 16, words = 3;
constexpr uint32_t shade_box = 0x62000000;
}  // namespace tile_packet
namespace quad_packet {
constexpr int16_t code = 7, clut = 14, tpage = 22;
constexpr int16_t vx = 8, vy = 10, vu = 12, vv = 13, stride = 8;
constexpr uint32_t size = 40, tag = 0x09000000;
constexpr uint8_t raw = 0x2D;
}  // namespace quad_packet
constexpr uint32_t draw_mode_packet_size = 12;

// The head-up display's bar: five slots of two tile_packets in region_player_rec.hud_tiles.
constexpr int32_t hud_slot_size = 32, hud_copy_size = 16;
constexpr int16_t hud_name_y = 180, hud_name_x0 = 8, hud_name_x1 = 0x4138;
constexpr uint32_t hud_centre_x = 0x80A0, hud_centre_y = 192, hud_centre_image = 30;
constexpr uint16_t hud_gate_mask = 0x0B10, hud_gate = 0x0200;
constexpr uint32_t text_name_max = 15;

// The TIM image header as the upload reads it.
namespace tim_rec {
constexpr int16_t id = 0, flags = 4, first_block = 8;
constexpr uint32_t magic = 0x10, has_clut = 8;
}  // namespace tim_rec
namespace tim_block {
constexpr int16_t length = 0, x = 4, y = 6, w = 8, h = 10, data = 12;
}  // namespace tim_block

}  // namespace region
