// Guest data of the frontend overlay's card menu screen (the first screen of a visit to the
// card screens) and of the card comparison view (icons, value rows, button marks) that
// guest/frontend/records.h, guest/frontend/card_loops.h and guest/records.h do not already name.
// The values live in guest RAM; these are their addresses and layouts.
#pragma once

#include <cstdint>

// ---- card menu screen ----
constexpr uint32_t fe_card_menu_cursor = 0x8013FB20;  // s32: selected list entry 2..4 (row = cursor - 2)
constexpr uint32_t fe_card_menu_flags = 0x8013FB24;   // 6 x s16: show flags of list entries 0..5 (1 = shown)
constexpr uint32_t fe_card_menu_flag_count = 6;
constexpr uint32_t fe_card_menu_rect = 0x8013FB10;    // 4 x s16: x, y, w, h blanked black when the screen ends
constexpr uint32_t fe_card_menu_first = 2;            // cursor of row 0 (leave the card screens)
constexpr uint32_t fe_card_menu_last = 4;             // cursor of row 2 (second card loop)

// The screen's packets in ordering-table entry 0.
constexpr uint32_t gp0_draw_mode_card_menu = 0xE1000217;   // before the menu: page x 448, y 256, 4-bit texels, dithering
constexpr uint32_t gp0_draw_mode_card_pointer = 0xE100023A;  // pointer: page x 640, y 256, blend mode 1, dithering
constexpr uint16_t fe_card_pointer_clut = 0x7DEB;     // palette at VRAM (688, 503)
constexpr int16_t fe_card_pointer_x = 76;
constexpr int16_t fe_card_pointer_y = 81;             // row 0; each row 25 lower
constexpr int16_t fe_card_pointer_row_step = 25;
constexpr uint8_t fe_card_pointer_uv = 160;
constexpr uint16_t fe_card_pointer_size = 32;
// Icons beside the menu (icon sprite 0x8013946C).
constexpr uint32_t fe_card_menu_icon_y = 200;
constexpr uint32_t fe_card_menu_icon0_x = 254;
constexpr uint32_t fe_card_menu_icon1_x = 274;

// ---- card comparison view ----
// card_sprite_rec: one sprite of the view (an icon, or the label and digit origin of a value row).
struct card_sprite_rec {
    static constexpr uint32_t size = 22;
    static constexpr uint32_t group = 0x00;    // s16: fe_card_choice value it belongs to (lit on page 29 when equal)
    static constexpr uint32_t tpage_x = 0x02;  // u16: VRAM x of the texture page (icons only)
    static constexpr uint32_t tpage_y = 0x04;  // u16: VRAM y of the texture page (icons only)
    static constexpr uint32_t clut_x = 0x06;   // u16: VRAM x of the palette
    static constexpr uint32_t clut_y = 0x08;   // u16: VRAM y of the palette
    static constexpr uint32_t x = 0x0A;        // u16: screen x
    static constexpr uint32_t y = 0x0C;        // u16: screen y
    static constexpr uint32_t w = 0x0E;        // u16: width (icons only)
    static constexpr uint32_t h = 0x10;        // u16: height (icons only)
    static constexpr uint32_t u = 0x12;        // u8: texture u
    static constexpr uint32_t v = 0x14;        // u16: texture v (the drawers read the low byte)
};
// card_anim_rec: a frame strip of one icon, stepped once per drawn frame.
struct card_anim_rec {
    static constexpr uint32_t size = 14;
    static constexpr uint32_t sprite = 0x00;   // s16: index in fe_card_icons
    static constexpr uint32_t v_step = 0x02;   // u16: texture rows from one frame to the next
    static constexpr uint32_t frame = 0x04;    // s16: current frame
    static constexpr uint32_t frames = 0x06;   // s16: number of frames
    static constexpr uint32_t tick = 0x08;     // u16: calls since the last frame change
    static constexpr uint32_t delay = 0x0A;    // s16: the frame changes on the call that takes tick above it
    static constexpr uint32_t v_base = 0x0C;   // u16: texture v of frame 0
};
// card_glyph_rec: one glyph of the value rows' bitmap font.
struct card_glyph_rec {
    static constexpr uint32_t size = 6;
    static constexpr uint32_t u = 0x00;        // u8: u offset inside the font
    static constexpr uint32_t v = 0x02;        // u8: v offset inside the font
    static constexpr uint32_t w = 0x04;        // u16: width
};

constexpr uint32_t fe_card_icons = 0x8013F29C;       // 20 x card_sprite_rec
constexpr uint32_t fe_card_icon_count = 20;
constexpr uint32_t fe_card_value_rows = 0x8013F454;  // 12 x card_sprite_rec, one per fe_card_value word
constexpr uint32_t fe_card_icon_anims = 0x8013F55C;  // 4 x card_anim_rec
constexpr uint32_t fe_card_icon_anim_count = 4;
constexpr uint32_t fe_card_glyphs = 0x8013F594;      // 13 x card_glyph_rec
constexpr uint32_t fe_card_glyph_count = 13;
constexpr uint32_t fe_card_glyph_zero = 9;           // glyph of the digit 0 (glyph d - 1 for the digits 1..9)
constexpr uint32_t fe_card_glyph_label = 10;         // label of rows whose group is not 0
constexpr uint32_t fe_card_glyph_label0 = 12;        // label of rows whose group is 0
constexpr int16_t fe_card_lit_page = 29;             // the page on which the chosen group is lit
constexpr uint8_t fe_card_dim = 48;                  // colour of dimmed sprites

// Packets of the view.
constexpr uint8_t gp0_sprite_modulated = 0x64;       // textured rectangle of free size, colour-modulated
constexpr uint32_t gp0_draw_mode_card_icons = 0xE1000200;  // OR the texture-page bits of the icon
constexpr uint32_t gp0_draw_mode_value_rows = 0xE1000209;  // page x 576, y 0, 4-bit texels, dithering
constexpr uint32_t gp0_draw_mode_button_marks = 0xE1000217;
constexpr uint16_t fe_button_mark_clut0 = 0x7C5D;    // palette at VRAM (464, 497)
constexpr uint16_t fe_button_mark_clut1 = 0x7C1D;    // palette at VRAM (464, 496)
