// The whole region program on the reference host: both region modules over the synthetic
// image, and one call that installs every device the region program's libraries drive -
// the kernel with its exceptions and the DMA interrupt register (region_host.h), the root
// counters, the serial port with a controller on each connector, the GPU with its DMA
// channels, the drive at register level over an ISO image with its DMA channel and bus
// registers, the sound chip with its DMA channel - with the image data those libraries read,
// and the program data of the game itself (the fighters', the meter's, the match's and the
// screens' tables, texts, menus and scripts).
// The launcher's side: launch_rec written before the run (launch_block.h), the program
// entered at its start code with ra at the sentinel, and v0 and the block read back after
// main's return.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cd_fixture.h"
#include "guest/region/main.h"
#include "guest/region/menus.h"
#include "guest/region/modes.h"
#include "guest/region/screen.h"
#include "guest/region/screens.h"
#include "guest/region/players.h"
#include "host/hardware/controller_port.h"
#include "host/hardware/timers.h"
#include "host/testing/iso9660.h"
#include "launch_block.h"
#include "main_disc.h"
#include "match_fixture.h"
#include "meter_fixture.h"

namespace region_test {

class ProgramHost : public CdHost {
protected:
    std::shared_ptr<Timers> timers;
    std::shared_ptr<ControllerPort> pads;
    IsoImage iso;
    static constexpr uint32_t kFrame = 200000;   // cycles per vertical blank

    void SetUp() override { install_region_devices(); }

    // Every device of the region libraries with the synthetic image, and the disc's files.
    void install_region_devices() {
        set_up({"region_extra"});
        h.log_writes(false);
        set_up_graphics();
        set_up_sound();
        disc = install_disc_drive(h);
        drive = install_cd_drive(h, disc);
        region_image::write_cd(h);
        region_image::write_cd_start(h);
        set_up_cd_dma();
        timers = install_timers(h);
        region_image::write_ports(h);
        pads = install_controller_port(h);
        h.use_kernel_exceptions(true);
        h.cpu().cop0[PSX_COP0_STATUS] = 0x00000401;
        h.set_cycles_per_vblank(kFrame);
        h.set_step_limit(50'000'000);
        disc->read_start_cycles = disc->sector_cycles = 20000;   // ten sectors a frame: the loads take few frames
        std::vector<uint8_t> prefix(region::path_prefix_bytes, 0);
        prefix[0] = '\\';
        h.write_bytes(region::gv_path_prefix, prefix.data(), prefix.size());
        h.write_string(region::gv_stop_format, "load: %s\n");
        region_launch::write_image_words(h);
        write_program_data();
        region_disc::write_names(h);
        region_disc::lay_out(iso, h);
        iso.lay_out();
        iso.place(*disc);
    }

    // The program data the fighters, the meter and the match read, as the image holds it: the
    // fighters' tables (sine, length, arctangent, opponent, sound and effect tables, the rest
    // pose, the root matrix), the meter's digit tables, the match's texts, menu lists and
    // pictures, and the scripts the round loop hands the players. The image descriptors these
    // fixtures also write are the image file's to set: main's uploads record them.
    void write_program_data() {
        fighter_image::write_tables(h);
        meter_image::write_tables(h);
        match_image::write_texts(h);
        match_image::write_pictures(h);
        write_scripts();
        write_screen_data();
    }

    // ---- the screens' program data ----
    // Texts (halfword codes: 0xFF00 x y places the pen, 0xFFFF ends) and strings the tables
    // point at lie from kTextArea on, a stretch of the image's data no routine names.
    static constexpr uint32_t kTextArea = 0x80131000;
    uint32_t text_end_ = kTextArea;
    static std::vector<uint16_t> codes(int16_t x, int16_t y, const std::string& s) {
        std::vector<uint16_t> v = {0xFF00, static_cast<uint16_t>(x), static_cast<uint16_t>(y)};
        for (char c : s) v.push_back(static_cast<uint8_t>(c));
        v.push_back(0xFFFF);
        return v;
    }
    void put_codes(uint32_t at, const std::vector<uint16_t>& v) {
        for (size_t i = 0; i < v.size(); ++i) h.write16(at + 2 * static_cast<uint32_t>(i), v[i]);
    }
    // A text at (x, y) in the text area; its address.
    uint32_t new_text(int16_t x, int16_t y, const std::string& s) {
        const uint32_t at = text_end_;
        const auto v = codes(x, y, s);
        put_codes(at, v);
        text_end_ = (at + 2 * static_cast<uint32_t>(v.size()) + 3) & ~3u;
        return at;
    }
    // A menu_list_rec at `at`: the count, the item texts (each with its second form after the
    // first end code, for an item an option switches) and, when `selects` is given, the items'
    // selector words.
    // Item i's text starts at (kMenuTextX, kMenuTextY + kMenuTextStep i).
    static constexpr int16_t kMenuTextX = 120, kMenuTextY = 90, kMenuTextStep = 20;
    void menu_list(uint32_t at, const std::vector<std::string>& items, const std::vector<int32_t>& selects = {}) {
        h.write32(at + menu_list_rec::count, static_cast<uint32_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            const int16_t y = static_cast<int16_t>(kMenuTextY + kMenuTextStep * i);
            auto v = codes(kMenuTextX, y, items[i]);
            const auto alt = codes(kMenuTextX, y, items[i] + "*");   // the switched form
            v.insert(v.end(), alt.begin(), alt.end());
            put_codes(text_end_, v);
            h.write32(at + 4 + 4 * static_cast<uint32_t>(i), text_end_);
            text_end_ = (text_end_ + 2 * static_cast<uint32_t>(v.size()) + 3) & ~3u;
        }
        for (size_t i = 0; i < selects.size(); ++i)
            h.write32(at + 4 + 4 * static_cast<uint32_t>(items.size() + i), static_cast<uint32_t>(selects[i]));
    }
    // What the screens, menus and texts read: the font (codes 32..127, 8 x 10 cells of the
    // font page), the texel factors of the pixel modes, the banners, the labels (the
    // characters' names), the panel colours, the title's, selection's, ranking's and
    // demonstration's tables and texts, the attract menus (menu 1: the title, the defaults),
    // the pause and after-match lists (item 1 quits), the match and ending texts, and the
    // characters' strengths.
    void write_screen_data() {
        for (uint32_t c = 32; c < 128; ++c) {
            const uint32_t e = gv_font_table + glyph_rec::size * (c - 32);
            h.write8(e + glyph_rec::dx, 0);
            h.write8(e + glyph_rec::dy, 0);
            h.write16(e + glyph_rec::uv, static_cast<uint16_t>((8 * (c % 32)) | ((10 * (c / 32)) << 8)));
            h.write8(e + glyph_rec::w, 8);
            h.write8(e + glyph_rec::h, 10);
        }
        const uint16_t texel_factor[8] = {4, 2, 1, 1, 4, 2, 1, 1};
        for (uint32_t k = 0; k < 8; ++k) h.write16(gv_tim_texel_factor + 2 * k, texel_factor[k]);
        for (uint32_t n = 0; n < 5; ++n) {   // banner n: picture 28 + n centred at (160, 100)
            const uint32_t list = text_end_;
            h.write16(list + sprite_elem::x, 0x8000 | 160);
            h.write16(list + sprite_elem::y, 0x8000 | 100);
            h.write16(list + sprite_elem::image, static_cast<uint16_t>(28 + (n % 4)));
            h.write16(list + sprite_elem::form, 0xFFFF);
            h.write16(list + sprite_elem::whole_size, 0);
            text_end_ += 12;
            h.write32(gv_banner_table + 4 * n, list);
        }
        for (uint32_t n = 0; n < 32; ++n) {   // label n: "FIGHTER n"
            const std::string name = "FIGHTER " + std::to_string(n);
            h.write32(gv_label_table + 4 * n, text_end_);
            h.write_bytes(text_end_, name.c_str(), name.size() + 1);
            text_end_ = (text_end_ + static_cast<uint32_t>(name.size()) + 4) & ~3u;
        }
        h.write32(gv_panel_colours, 0x00806040);
        h.write32(gv_panel_colours + 4, 0x00C0A080);
        // the title
        for (uint32_t k = 0; k <= 16; ++k) h.write16(gv_title_slide_table + 2 * k, static_cast<uint16_t>(8 * k));
        const char* items[3] = {"SERIES", "VERSUS", "CHALLENGE"};
        for (uint32_t k = 0; k < 3; ++k) h.write32(gv_title_item_texts + 4 * k, new_text(130, 150, items[k]));
        h.write32(gv_title_row_texts, new_text(130, 170, "DEMONSTRATION"));
        h.write32(gv_title_row_texts + 4, new_text(130, 190, "BACK"));
        const int16_t row_results[4] = {title_demo, -1, -2, -2};
        for (uint32_t k = 0; k < 4; ++k) h.write16(gv_title_row_results + 2 * k, static_cast<uint16_t>(row_results[k]));
        put_codes(gv_title_pad_message, {'P', '1', ' ', 'N', 'O', ' ', 'P', 'A', 'D', 0xFFFF});   // halfword 1: the port
        // the selection
        for (uint32_t k = 0; k < 16; ++k) h.write16(gv_sel_slide_table + 2 * k, static_cast<uint16_t>(8 * k));
        put_codes(gv_sel_name_text, {0xFF00, 110, 180, 0xFFFF});
        put_codes(gv_sel_value_text, {0xFF00, 110, 200, 'V', '0', ':', '0', '0', 0xFFFF});
        put_codes(gv_sel_header_text_p1, codes(100, 30, "PLAYER 1"));
        put_codes(gv_sel_header_text_p2, codes(100, 30, "PLAYER 2"));
        // the ranking: text a's digits at halfwords 1 and 2, its y at 5; text b's digit at 1, y at 4
        put_codes(gv_rank_text_a, {'W', '0', '0', 0xFF00, 200, 0, 'L', 0xFFFF});
        put_codes(gv_rank_text_b, {'K', '0', 0xFF00, 240, 0, 'X', 0xFFFF});
        for (uint32_t k = 0; k < 6; ++k) {
            const uint32_t r = gv_rank_row_sprites + rank_row_rec::size * k;
            const uint16_t row[7] = {static_cast<uint16_t>(40), static_cast<uint16_t>(24 * k), 0,
                                     static_cast<uint16_t>(2 * k), 16, 2, static_cast<uint16_t>(k)};
            for (uint32_t f = 0; f < 7; ++f) h.write16(r + 2 * f, row[f]);
            h.write32(gv_rank_bar_colours + 4 * k, 0x60000000u | (0x203040u + 0x101010u * k));
        }
        // the demonstration: per page a text and an input script (value records of a
        // countdown and four targets, then a control record jumping back to byte 0)
        put_codes(gv_demo_heading, codes(100, 30, "CONTROLS"));
        for (uint32_t page = 0; page < 4; ++page) {
            h.write32(gv_demo_page_texts + 4 * page, new_text(40, 170, "PAGE " + std::to_string(page + 1)));
            const uint32_t script = text_end_;
            const uint8_t bytes[] = {20, static_cast<uint8_t>(10 * page), 40, 0, 80,
                                     20, 0, static_cast<uint8_t>(0xC0 - 10 * page), 60, 0, 0, 0};
            h.write_bytes(script, bytes, sizeof bytes);
            text_end_ += 12;
            h.write32(gv_demo_scripts + 4 * page, script);
        }
        // the attract menus: menu 1 leaves for the title (0x100) or restores the defaults (0x400)
        const uint32_t attract_menu = text_end_;
        text_end_ += 32;
        menu_list(attract_menu, {"GAME", "DEFAULTS"}, {code_title, code_defaults});
        for (uint32_t n = 0; n < 5; ++n) h.write32(gv_attract_menus + 4 * n, attract_menu);
        put_codes(gv_attract_prompt, codes(100, 180, "PRESS START"));
        // the match's lists: continue / quit in the pause menus, again / back after a match
        menu_list(menu_pause_cpu, {"CONTINUE", "QUIT"});
        menu_list(menu_pause_challenge, {"CONTINUE", "QUIT"});
        menu_list(menu_pause_two, {"CONTINUE", "QUIT"});
        menu_list(menu_after_challenge, {"AGAIN", "BACK"});
        menu_list(menu_after_two, {"AGAIN", "BACK"});
        put_codes(gv_pause_heading, codes(120, 60, "PAUSE"));
        put_codes(gv_winner_text, codes(120, 80, "WINS"));
        put_codes(gv_no_winner_text, codes(120, 80, "DRAW"));
        put_codes(gv_ending_text, codes(100, 40, "CHAMPION"));
        put_codes(gv_ending_count_text, {'K', '0', 0xFFFF});
        for (uint32_t c = 0; c < 20; ++c) h.write16(gv_char_strength + 2 * c, static_cast<uint16_t>(100 + 10 * c));
    }
    // The start scripts place both players (x, y, z and the heading the round loop patches at
    // +8) and play the punch (script A) and the guard (script B): the record that gets script A
    // punches for the whole fight, its glove landing every 16 frames (fighter_punch_data.h).
    // The endings' scripts play the guard.
    void write_scripts() {
        using namespace region;
        const uint16_t a[] = {0x000F, 0, 0, static_cast<uint16_t>(place_z0), 0, punch_image::anim_jab, 16, script_end};
        const uint16_t b[] = {0x000F, 0, 0, static_cast<uint16_t>(place_z1), 0, punch_image::anim_guard, 16, script_end};
        for (uint32_t k = 0; k < 8; ++k) {
            h.write16(script_start_a + 2 * k, a[k]);
            h.write16(script_start_b + 2 * k, b[k]);
        }
        for (uint32_t s : {script_decision_win, script_decision_close, script_decision_odd, script_decision_even,
                           script_ko_fresh, script_ko_tired, script_ko_spent, script_ko_champion, gv_ending_anim}) {
            const uint16_t halves[] = {0x0000, punch_image::anim_guard, 16, script_end};
            for (uint32_t k = 0; k < 4; ++k) h.write16(s + 2 * k, halves[k]);
        }
    }

    // The launcher: the program entered at its start code, run until main returns to the
    // sentinel; v0. The start code sets the program's gp and jumps to main, whose return goes
    // straight to the launcher: the launcher gets the program's gp back.
    uint32_t launch() {
        h.changes_saved_registers(region::rg_start_code, {psxhost::reg::gp});
        return h.call(region::rg_start_code);
    }
};

}  // namespace region_test
