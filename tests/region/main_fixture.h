// The region host with main's callees answered by stand-ins: main runs alone, every routine it
// hands work to is recorded with its arguments, and the files it loads are small synthetic
// tables in guest memory. A test scripts the loader's refusals, the banks' registrations, the
// attract runs' codes, the title's choices and the random values, then reads main's globals
// and launch_rec after main has returned to the sentinel (or at a stand-in's call).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "guest/region/console.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/gpu_env.h"
#include "guest/region/gte.h"
#include "guest/region/hit_meter.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/players.h"
#include "guest/region/ports.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"
#include "launch_block.h"
#include "region_host.h"
#include "tests/support/export_checks.h"

namespace main_image {

using namespace region;

using region_launch::block_sum;
using region_launch::kDefaultChars;
using region_launch::kTag;
using region_launch::Launch;
using region_launch::write_launch;

// The synthetic files: where the stand-in loader "loads" each and the words of its table.
constexpr uint32_t kSplashFile = 0x80180000, kImageFile = 0x80181000, kSeqFile = 0x80182000,
                   kSampleFile = 0x80183000, kCommonFile = 0x80184000;
constexpr uint32_t kSampleBank1 = 0x2400;   // entry 1's offset in the sample file

inline void write_files(psxhost::Host& h) {
    h.write32(kSplashFile, 8);
    h.write32(kSplashFile + 4, 0x40);
    h.write32(kSeqFile, 8);
    h.write32(kSeqFile + 4, 0x60);
    h.write32(kSampleFile, 8);
    h.write32(kSampleFile + 4, kSampleBank1);
    h.write32(kCommonFile, 12);
    h.write32(kCommonFile + 4, 0x100);
    h.write32(kCommonFile + 8, 0x200);
}

// The image file's table: word i = offset of entry i (entries = word 0 / 4), then the word
// that follows it (entry 0's data).
inline void write_image_table(psxhost::Host& h, const std::vector<uint32_t>& words) {
    for (size_t i = 0; i < words.size(); ++i) h.write32(kImageFile + 4 * static_cast<uint32_t>(i), words[i]);
}
inline psxhost::Recorded<uint32_t> image_table(uint32_t entries) {
    psxhost::Recorded<uint32_t> w{"the image file's table words"};
    for (uint32_t i = 0; i <= entries; ++i) w.push_back(4 * entries + 0x20 * i);
    return w;
}

// What the stand-in upload leaves for the image at `tim`: values that name it.
inline uint16_t tim_value(uint32_t tim, uint32_t k) { return static_cast<uint16_t>(((tim & 0xFFF) << 4) | k); }

}  // namespace main_image

namespace region_test {

using namespace region;

class MainHost : public RegionHost {
protected:
    std::map<uint32_t, uint32_t> file_at = {
        {txt_file_splash, main_image::kSplashFile}, {txt_file_images, main_image::kImageFile},
        {txt_file_seq, main_image::kSeqFile},       {txt_file_samples, main_image::kSampleFile},
        {txt_file_common, main_image::kCommonFile},
    };
    std::set<uint32_t> refused_tims;           // TIM addresses the upload refuses (v0 = 1)
    std::vector<uint32_t> attract_codes = {0xFFFFFFFF};   // the match controller's results, last repeated
    std::vector<uint32_t> title_choices = {99};
    std::vector<uint32_t> series_results = {0};
    std::vector<uint32_t> randoms = {0};
    std::vector<uint32_t> bank_results = {1, 2};
    std::vector<uint32_t> busy_results = {0};
    static constexpr uint32_t kPrevCallback = 0x8012ABC0;
    std::vector<uint32_t> stand_in_pcs;

    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(psxhost::reg::gp, region_gp);
        region_launch::write_image_words(h);
        for (uint32_t i = 0; i < image_entries; ++i) h.write16(gv_image_page_bits + 2 * i, static_cast<uint16_t>(0x1000 + i));
        main_image::write_files(h);
        main_image::write_image_table(h, main_image::image_table(2));
        main_image::write_launch(h, main_image::Launch{});
        stand_ins();
    }

    void quiet(uint32_t pc, const char* name, uint32_t v0 = 0) {
        h.stand_in_value(pc, v0, name);
        stand_in_pcs.push_back(pc);
    }
    template <class F>
    void answer(uint32_t pc, const char* name, F f) {
        h.stand_in(pc, f, name);
        stand_in_pcs.push_back(pc);
    }
    // The next of a script's values, the last one again once it runs out.
    static uint32_t next(std::vector<uint32_t>& v, size_t& i) { return v[std::min(i++, v.size() - 1)]; }

    size_t attract_i = 0, title_i = 0, series_i = 0, random_i = 0, bank_i = 0, busy_i = 0;

    void stand_ins() {
        const std::pair<uint32_t, const char*> plain[] = {
            {rg_empty_routine, "empty"}, {rg_intr_start_front, "intr_start"}, {rg_gpu_reset, "gpu_reset"},
            {rg_gpu_set_debug, "gpu_debug"}, {rg_set_video_mode, "video_mode"}, {rg_gte_start, "gte_start"},
            {rg_heap_init, "heap_init"}, {rg_cd_access_start, "cd_start"}, {rg_port_register, "port_register"},
            {rg_port_set_act_buf, "port_act_buf"}, {rg_port_start, "port_start"}, {rg_bios_b5b, "b5b"},
            {rg_disp_env_default, "disp_env"}, {rg_draw_env_default, "draw_env"}, {rg_ot_clear, "ot_clear"},
            {rg_clear_vram, "clear_vram"}, {rg_gpu_sync, "gpu_sync"}, {rg_heap_free, "heap_free"},
            {rg_draw_mode_packet, "draw_mode"}, {rg_frame_sync, "frame_sync"}, {rg_draw_env_apply, "draw_env_apply"},
            {rg_gpu_draw_packet, "draw_packet"}, {rg_gpu_blank, "gpu_blank"}, {rg_env_packet_buffer, "env_packet"},
            {rg_area_packet, "area_packet"}, {rg_offset_packet, "offset_packet"}, {rg_sound_apply_output, "output"},
            {rg_snd_start, "snd_start"}, {rg_snd_tick_rate, "tick_rate"}, {rg_snd_set_mono, "mono"},
            {rg_snd_master_volume, "master"}, {rg_snd_reverb_type, "reverb_type"}, {rg_snd_reverb_depth, "depth"},
            {rg_snd_reverb_delay, "delay"}, {rg_snd_reverb_feedback, "feedback"}, {rg_snd_set_voice_limit, "voices"},
            {rg_snd_bank_volume, "bank_volume"}, {rg_music_reset, "music_reset"}, {rg_stick_tables, "stick_tables"},
            {rg_music_play, "music_play"}, {rg_sound_play, "sound_play"}, {rg_event_slots_stop, "slots_stop"},
            {rg_clear_display, "clear_display"}, {rg_menu_choice_reset, "menu_choice"},
            {rg_demo_screen, "demonstration"}, {rg_versus_mode, "versus"}, {rg_challenge_mode, "challenge"},
            {rg_snd_fx_stop_all, "fx_stop_all"}, {rg_snd_bank_release, "bank_release"}, {rg_snd_stop, "snd_stop"},
            {rg_rcnt_irq_off, "rcnt_off"}, {rg_port_stop, "port_stop"}, {rg_intr_stop_front, "intr_stop"},
        };
        for (auto [pc, name] : plain) quiet(pc, name);
        quiet(rg_set_vsync4_front, "set_vsync", kPrevCallback);
        answer(rg_load_file, "load_file", [this](psxhost::Host& hh) {
            const uint32_t name = hh.arg(0), dest = hh.arg(1);
            hh.ret(dest != 0 ? dest : file_at.at(name));
        });
        answer(rg_tim_upload, "tim_upload", [this](psxhost::Host& hh) {
            const uint32_t tim = hh.arg(0);
            if (refused_tims.count(tim)) { hh.ret(1); return; }
            const uint32_t words[] = {tim_result::tpage, tim_result::clut_word, tim_result::image_w, tim_result::image_h,
                                      tim_result::uv_tl, tim_result::uv_tr, tim_result::uv_bl, tim_result::uv_br};
            for (uint32_t k = 0; k < 8; ++k) hh.write16(words[k], main_image::tim_value(tim, k));
            hh.ret(0);
        });
        answer(rg_snd_bank_register, "bank_register", [this](psxhost::Host& hh) { hh.ret(next(bank_results, bank_i)); });
        answer(rg_snd_bank_busy, "bank_busy", [this](psxhost::Host& hh) { hh.ret(next(busy_results, busy_i)); });
        answer(rg_match, "match", [this](psxhost::Host& hh) { hh.ret(next(attract_codes, attract_i)); });
        answer(rg_title_screen, "title", [this](psxhost::Host& hh) { hh.ret(next(title_choices, title_i)); });
        answer(rg_series_mode, "series", [this](psxhost::Host& hh) { hh.ret(next(series_results, series_i)); });
        answer(rg_rand_next, "rand", [this](psxhost::Host& hh) { hh.ret(next(randoms, random_i)); });
    }

    // main from its plain entry, as the start code's jump enters it; v0 at the sentinel.
    uint32_t run_main() {
        h.set_reg(psxhost::reg::gp, region_gp);
        return h.call(rg_main);
    }

    // The callees main reached, in order, only those of `pcs`.
    psxhost::Recorded<uint32_t> sequence_of(const std::set<uint32_t>& pcs) const {
        psxhost::Recorded<uint32_t> v{"the calls among those watched"};
        for (uint32_t pc : h.call_sequence())
            if (pcs.count(pc)) v.push_back(pc);
        return v;
    }
    psxhost::Recorded<uint32_t> first_args(uint32_t pc) const {
        psxhost::Recorded<uint32_t> v{psxhost::selection_name("first arguments of the calls to", pc)};
        for (const psxhost::CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(0));
        return v;
    }

    uint16_t u16(uint32_t a) { return h.read16(a); }
    int16_t s16(uint32_t a) { return static_cast<int16_t>(h.read16(a)); }
    int16_t character(unsigned record) {
        return s16(gv_region_players + region_player_size * record + region_player_rec::mode);
    }
};

}  // namespace region_test
