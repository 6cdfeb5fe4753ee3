// The pre-game screens of the playfield module (main menu, options screen, player entry
// screen) run in the reference host. The routines of the module's other parts that they
// call are test-side stand-ins here: the pad decoding (it writes the four pad words from a
// script of held buttons per frame, changed = held XOR the previous held), the actuator
// upkeep, the backdrop (it keeps the scroll word it finds), the text style and the two text
// routines (each text kept with its style, position, string and colour) and the slot reset.
// The host library serves sound, text, model and loader calls; res_prepare_model_b keeps
// main_rec.dir_vecs as it finds them. res_wait_vsync advances to the next vertical blank,
// so a frame is a blank.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/playfield/screens.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/text_services.h"
#include "tests/playfield/frame_bufs.h"
#include "tests/playfield/pad_words.h"

namespace pftest {

using namespace psxhost;

constexpr uint32_t frame_count = gv_main + main_rec::frame_count;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t ot_ptr = gv_main + main_rec::ot_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t audio_mode = gv_main + main_rec::audio_mode;
constexpr uint32_t dir_vecs = gv_main + main_rec::dir_vecs;
constexpr uint32_t slot_state(int i) { return gv_slots + slot_rec::size * i + slot_rec::state; }
constexpr uint32_t vibration(int i) { return gv_slots + slot_rec::size * i + slot_rec::vibration; }
constexpr uint32_t ship(int i) { return gv_player_models + obj_rec::size * i; }
constexpr uint32_t play(uint32_t field) { return gv_play + field; }

constexpr uint32_t kPackets = 0x80110000;
constexpr uint32_t kOtEntry = 0x80118000;   // the entry main_rec.ot_ptr names
constexpr uint32_t kResults = 0x80119000;   // results_rec
constexpr uint32_t kShipMatrix = 0x80119100;


struct Text {
    uint64_t frame;       // vertical blanks before it was drawn
    int font;             // 12 or 8
    uint32_t style;       // the last style selected before it
    int32_t x, y;
    uint32_t str;
    uint32_t colour;
};

struct PrepareSeen {
    uint32_t record;
    int16_t vecs[9];      // x, y, z of the three dir_vecs rows
};

// Held buttons of pad 1 and pad 2 in one frame.
struct Held {
    uint32_t pad1 = 0, pad2 = 0;
};

class PreGame : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_vsync_services(h);
        install_3d_services(h);
        install_audio_services(h);
        install_text_services(h);
        install_model_draw_services(h);
        install_scene_draw_services(h);
        install_load_services(h);
        // Each frame starts with the same packet area and one ordering-table entry of the
        // test's own (a count byte of 4 that a link must keep): the host's frame service would
        // switch buffers and hand out the tables of main_rec, which these runs do not lay out.
        // The presentation calls only go into the call trace for the same reason.
        h.stand_in(res_service_frame, [](Host& x) {
            x.write32(packet_ptr, kPackets);
            x.write32(kOtEntry, 0x04ABCDEF);
        }, "res_service_frame");
        for (uint32_t pc : {res_wait_gpu_idle, res_put_disp_env, res_put_draw_env, res_draw_ot, pad_upkeep})
            h.stand_in_value(pc, 0);
        h.stand_in(res_set_audio_mode, [this](Host& x) { audio_seen.push_back(x.read16(audio_mode)); x.ret(0); },
                   "res_set_audio_mode");
        h.stand_in(pad_decode, [this](Host& x) { decode_pads(x); }, "pad_decode");
        h.stand_in(backdrop, [this](Host& x) { scroll_seen.push_back(x.read32(gv_backdrop_scroll)); }, "backdrop");
        h.stand_in(set_text_style, [this](Host& x) { style = x.arg(0); }, "set_text_style");
        h.stand_in(draw_text_12, [this](Host& x) { keep_text(x, 12); }, "draw_text_12");
        h.stand_in(draw_text_8, [this](Host& x) { keep_text(x, 8); }, "draw_text_8");
        h.stand_in(slot_reset, [](Host& x) {
            x.write8(slot_state(static_cast<int>(x.arg(0))), 0);
            x.ret(3);
        }, "slot_reset");
        h.stand_in(res_prepare_model_b, [this](Host& x) {
            PrepareSeen p{x.arg(0), {}};
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 3; ++k)
                    p.vecs[3 * i + k] = static_cast<int16_t>(x.read16(dir_vecs + 8 * i + 2 * k));
            prepared.push_back(p);
        }, "res_prepare_model_b");
        prepare();
    }

    // Guest memory as every run starts from: the module's data zero, then the words below.
    void prepare() {
        const std::vector<uint8_t> zeros(0x80140000 - 0x8013EA90, 0);
        h.write_bytes(0x8013EA90, zeros.data(), zeros.size());
        h.write16(audio_mode, 0);
        h.write32(packet_ptr, kPackets);
        h.write32(ot_ptr, kOtEntry);
        h.write32(kOtEntry, 0x04ABCDEF);
        h.write32(buf_index, 0);
        h.write32(frame_count, 100);
        h.write32(gv_results_ptr, kResults);
        h.write32(gv_backdrop_scroll, 777);
        h.write32(ship(0) + obj_rec::matrix, kShipMatrix);
        h.write32(ship(1) + obj_rec::matrix, kShipMatrix + 32);
        // The pairings of the two case tables.
        const uint32_t menu[menu_case_count] = {0x80137478, 0x801374E8, 0x80137574, 0x80137558, 0x80137598,
                                                0x801375F0, 0x801375F0, 0x801375F0, 0x801375F0, 0x801375F0,
                                                0x801375B4, 0x801375D8};
        for (uint32_t i = 0; i < menu_case_count; ++i) h.write32(gv_menu_cases + 4 * i, menu[i]);
        for (uint32_t i = 0; i < options_case_count; ++i) h.write32(gv_options_cases + 4 * i, 0x80136A44);
        const uint32_t options[] = {0x80136E08, 0x80136E30, 0x80136E58, 0x80136E84, 0x80136EA4};
        for (uint32_t i = 0; i < 5; ++i) h.write32(gv_options_cases + 4 * i, options[i]);
        h.write32(gv_options_cases + 4 * 16, 0x80136EC0);
        h.write32(gv_options_cases + 4 * 17, 0x80136EE4);
    }

    // A fresh run: the set-up again and nothing recorded or scripted.
    void fresh() {
        prepare();
        h.clear_records();
        pads.clear();
        pad_frame = 0;
        style = 0xFFFF;
        texts.clear();
        scroll_seen.clear();
        audio_seen.clear();
        prepared.clear();
    }

    // The screen at pc runs with these held buttons, one entry per frame (then nothing held).
    void script(std::vector<Held> frames) { pads = std::move(frames); }
    // A new press of `bits` on pad 1 (or 2) in one frame, released in the next.
    static std::vector<Held> taps(std::vector<uint32_t> bits, int pad = 1) {
        std::vector<Held> out;
        for (uint32_t b : bits) {
            out.push_back(pad == 1 ? Held{b, 0} : Held{0, b});
            out.push_back({});
        }
        return out;
    }

    // Texts drawn in frame f (vertical blanks before it).
    psxhost::Recorded<Text> texts_in(uint64_t f) const {
        psxhost::Recorded<Text> out{"the texts drawn in frame " + std::to_string(f)};
        for (const Text& t : texts)
            if (t.frame == f) out.push_back(t);
        return out;
    }
    // The strings drawn lit in frame f.
    std::vector<uint32_t> lit_in(uint64_t f, uint32_t except = 0) const {
        std::vector<uint32_t> out;
        for (const Text& t : texts_in(f))
            if (t.colour == colour_lit && t.str != except) out.push_back(t.str);
        return out;
    }
    psxhost::Recorded<uint32_t> sounds() const {
        psxhost::Recorded<uint32_t> out{"the sounds played"};
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.arg(0));
        return out;
    }
    size_t frames_shown() const { return h.calls_to(res_wait_vsync).size(); }
    // Every presentation (at least one) shows buffer b: its display and drawing environment
    // and its ordering table from the last entry.
    void expect_presents(uint32_t b) const {
        const auto disp = h.calls_to(res_put_disp_env), draw = h.calls_to(res_put_draw_env),
                                      ot = h.calls_to(res_draw_ot);
        ASSERT_FALSE(disp.empty());
        ASSERT_FALSE(draw.empty());
        ASSERT_FALSE(ot.empty());
        for (const CallRecord& c : disp) EXPECT_EQ(c.arg(0), frame_buf_field(b, frame_buf_rec::disp_env));
        for (const CallRecord& c : draw) EXPECT_EQ(c.arg(0), frame_buf_field(b, frame_buf_rec::draw_env));
        for (const CallRecord& c : ot) EXPECT_EQ(c.arg(0), frame_buf_field(b, frame_buf_rec::ot_last));
    }

    std::vector<Held> pads;
    size_t pad_frame = 0;
    uint32_t style = 0xFFFF;
    psxhost::Recorded<Text> texts{"the texts drawn"};
    std::vector<uint32_t> scroll_seen;
    std::vector<uint32_t> audio_seen;
    psxhost::Recorded<PrepareSeen> prepared{"the ship models prepared"};

private:
    void decode_pads(Host& x) {
        const Held now = pad_frame < pads.size() ? pads[pad_frame] : Held{};
        ++pad_frame;
        write_pad_words(x, now.pad1, now.pad2);
    }
    void keep_text(Host& x, int font) {
        texts.push_back({x.vblanks(), font, style, static_cast<int16_t>(x.arg(0)), static_cast<int16_t>(x.arg(1)),
                         x.arg(2), x.arg(3)});
    }
};

}  // namespace pftest
