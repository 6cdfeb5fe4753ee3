// Fixture of the gameplay loop A and quit prompt tests: the playfield module in the
// reference host with the frame, vertical-blank, sound, loader and GPU set-up services,
// the view and text services, the module's own object, marker, spawn-script, HUD, panel and
// end-of-play routines, and test-side stand-ins for the module's other routines these loops
// call (text, shots, player step, sticks, controller ports, backdrop). The pad decoder is a
// test-side stand-in too: it writes
// gv_pad_words from a script of held words per decode (changed = the previous held XOR
// the new one), the last entry repeating.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/resident/gpu_setup.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/text_services.h"
#include "host/resident/view_services.h"
#include "tests/playfield/frame_bufs.h"
#include "tests/playfield/pad_words.h"

namespace psxhost {

struct Pads {
    uint32_t pad1 = 0, pad2 = 0;   // held buttons after this decode
};

class PlayTest : public HostTest {
protected:
    std::shared_ptr<FrameService> frames;
    std::shared_ptr<AudioService> audio;
    std::shared_ptr<GpuSetupService> gpu;
    std::shared_ptr<LoadService> loads;
    std::shared_ptr<ViewService> view;
    std::shared_ptr<TextService> texts;
    std::vector<Pads> pads{Pads{}};
    size_t decodes = 0;
    std::vector<uint32_t> text_box_frames;     // main_rec.frame_count at each start text

    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        install_vsync_services(h);
        frames = install_frame_services(h);
        frames->service_starts_frames = true;
        audio = install_audio_services(h);
        gpu = install_gpu_setup(h);
        loads = install_load_services(h);
        view = install_view_services(h);
        texts = install_text_services(h);
        // The world drawers and the game resets: no library model; recorded in the call trace.
        for (uint32_t pc : {res_draw_world, res_draw_world_b, res_game_reset_a, res_game_reset_b})
            h.stand_in_value(pc, 0, h.name_of(pc));
        // Routines of the module that other code provides: recorded in the call trace only.
        for (uint32_t pc : {pad_upkeep, read_sticks, player_step, draw_player_shots, draw_object_shots, backdrop,
                            set_text_style, step_text_box, draw_messages, draw_text_12, obj_slots_free,
                            player_shots_clear, object_shots_clear, reset_texts, burst_objects})
            h.stand_in_value(pc, 0, "func_" + hex8(pc));
        h.stand_in(
            open_text_box, [this](Host& host) { text_box_frames.push_back(host.read32(gv_main + main_rec::frame_count)); },
            "func_801380E0");
        h.stand_in(
            pad_decode,
            [this](Host& host) {
                const Pads& p = pads[std::min(decodes, pads.size() - 1)];
                ++decodes;
                write_pad_words(host, p.pad1, p.pad2);
            },
            "func_801360F0");
        h.write32(gv_main + main_rec::frame_count, 0);
        h.write16(gv_play + play_rec::variant, play_variant_free);
        h.write32(gv_play + play_rec::time_left, 0xFFFFFFFF);
        h.write32(gv_endgame_sound, 0xFFFFFFFF);
    }

    void set_slots(uint8_t state0, uint8_t state1) {
        h.write8(gv_slots + slot_rec::state, state0);
        h.write8(gv_slots + slot_rec::size + slot_rec::state, state1);
    }
    uint32_t end_request() { return h.read16(gv_play + play_rec::end_request); }
    int16_t variant() { return static_cast<int16_t>(h.read16(gv_play + play_rec::variant)); }
    size_t prompts() const { return h.calls_to(quit_prompt).size(); }
    // Glyph numbers the time panel handed the segment-digit drawer, in order (five a frame:
    // tens of minutes, minutes, the separator 10, tens of seconds, seconds).
    psxhost::Recorded<uint32_t> time_glyphs() const {
        psxhost::Recorded<uint32_t> out{"the time panel's glyphs"};
        for (const CallRecord& c : h.calls_to(segment_digit))
            if (c.ra > time_panel && c.ra < time_panel + 0x1C0) out.push_back(c.a[0]);
        return out;
    }
    size_t sounds(uint32_t id) const {
        size_t n = 0;
        for (uint32_t s : audio->played) n += s == id;
        return n;
    }
};

}  // namespace psxhost
