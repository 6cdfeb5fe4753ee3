// What the scene player's tests share: the entry addresses of the player's routines and of
// the module routines they call (run here as test-side stand-ins), the resident words they
// read and write, and a fixture that loads the scenestream module and records calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "guest/scenestream/player.h"
#include "host/testing/psxhost_gtest.h"

namespace sstest {

// ---- the player's routines ----
constexpr uint32_t scene_entry = 0x80137AC0;
constexpr uint32_t scene_player = 0x80136074;
constexpr uint32_t scene_setup = 0x8013668C;
constexpr uint32_t screen_save = 0x80136604;
constexpr uint32_t display_copy = 0x801367DC;
constexpr uint32_t scene_teardown = 0x801369E0;
constexpr uint32_t display_setup = 0x80136BD4;
constexpr uint32_t opening_transition = 0x80136EA8;
constexpr uint32_t closing_fade = 0x80136FF0;
constexpr uint32_t root_exit = 0x801378F0;

// ---- module routines the player calls (stand-ins here) ----
constexpr uint32_t ring_setup = 0x80136000;
constexpr uint32_t stream_start = 0x80136454;
constexpr uint32_t audio_section_loop = 0x801364B0;
constexpr uint32_t file_lookup = 0x80136884;
constexpr uint32_t frame_fetch = 0x80136E00;
constexpr uint32_t channel_filter = 0x80136E68;
constexpr uint32_t model_work_block = 0x80137D20;
constexpr uint32_t fade_rect = 0x80138354;
constexpr uint32_t scene_data_loader = 0x8013990C;
constexpr uint32_t free_scene_data = 0x80139DAC;
constexpr uint32_t scene_pass = 0x80139E00;
constexpr uint32_t palette_restore = 0x8013AA70;
constexpr uint32_t vram_areas = 0x8013BA80;

// ---- resident words ----
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t scene_id = gv_main + main_rec::scene_id;
constexpr uint32_t menu_sel = gv_main + main_rec::menu_sel;
constexpr uint32_t instance_count = gv_main + main_rec::instance_count;
constexpr uint32_t pad_held = gv_input + input_rec::held;
constexpr uint32_t pad_held2 = gv_input + input_rec::held2;
constexpr uint32_t cfg(uint32_t field) { return gv_render_cfg + field; }
constexpr uint32_t desc(uint32_t selector) { return gv_ss_scene_descs + scene_desc_rec::size * selector; }
constexpr uint32_t frame_field(uint32_t buffer, uint32_t field) { return ss_frame_field(buffer, field); }

class PlayerTest : public psxhost::HostTest {
protected:
    void SetUp() override { h.load(PSX_MODULE_DIR "/scenestream.so"); }

    // Stand-ins that only answer v0 (their calls are in the call trace).
    void stub(std::initializer_list<uint32_t> pcs, uint32_t v0 = 0) {
        for (uint32_t pc : pcs) h.stand_in_value(pc, v0);
    }

    // The calls made to any of the given routines, in order.
    psxhost::Recorded<uint32_t> calls_among(std::initializer_list<uint32_t> pcs) const {
        psxhost::Recorded<uint32_t> out{"the calls among those watched"};
        for (uint32_t pc : h.call_sequence()) {
            if (std::find(pcs.begin(), pcs.end(), pc) != pcs.end()) out.push_back(pc);
        }
        return out;
    }
    // The sequence number of the first call to pc (UINT64_MAX: none).
    uint64_t first_call(uint32_t pc) const {
        const auto c = h.calls_to(pc);
        return c.empty() ? UINT64_MAX : c.front().seq;
    }
    // The sequence number of the first write to addr (UINT64_MAX: none).
    uint64_t first_write(uint32_t addr) const {
        const auto w = h.writes_in(addr, addr + 1);
        return w.empty() ? UINT64_MAX : w.front().seq;
    }
};

}  // namespace sstest
