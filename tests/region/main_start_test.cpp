// main's start-up (0x801138B8) up to its first attract run, with every callee answered by a
// stand-in (main_fixture.h) but the drawing and display environments' defaults, the saved
// values' defaults and the string routines, which run: the order of the steps with their
// arguments, the image table, the banks, the split-screen packets and the state it leaves;
// and the start code of region_extra (0x80100C84).
#include <gtest/gtest.h>

#include "main_fixture.h"
#include "guest/region/frames.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/pads.h"
#include "guest/region/services.h"

namespace {

using namespace region;
using namespace region_test;
using namespace main_image;
using psxhost::CallRecord;

constexpr uint32_t kSp = psxhost::kDefaultStackTop - 120;   // main's frame

class MainStart : public MainHost {
protected:
    void SetUp() override {
        MainHost::SetUp();
        h.remove_stand_in(rg_disp_env_default);
        h.remove_stand_in(rg_draw_env_default);
        answer(rg_area_packet, "area_packet", [this](psxhost::Host& hh) { areas.push_back(rect(hh, hh.arg(1))); });
        answer(rg_offset_packet, "offset_packet", [this](psxhost::Host& hh) {
            offsets.push_back({static_cast<int16_t>(hh.read16(hh.arg(1))), static_cast<int16_t>(hh.read16(hh.arg(1) + 2))});
        });
        // The first attract run: the state the start-up left, then the program ends.
        answer(rg_match, "match", [this](psxhost::Host& hh) {
            at_run = {u16(gv_frame_flags), u16(gv_buffer), u16(gv_p1_char), u16(gv_p2_char),
                      static_cast<uint16_t>(character(0)), static_cast<uint16_t>(character(1)),
                      u16(gv_loaded_char), u16(gv_loaded_char + 2)};
            hh.ret(0xFFFF);
        });
    }
    static std::vector<int16_t> rect(psxhost::Host& hh, uint32_t a) {
        std::vector<int16_t> v;
        for (uint32_t k = 0; k < 4; ++k) v.push_back(static_cast<int16_t>(hh.read16(a + 2 * k)));
        return v;
    }
    std::vector<std::vector<int16_t>> areas, offsets;
    std::vector<uint16_t> at_run;

    // The recorded calls of `pcs` up to the first attract run, each with its first n arguments.
    struct Step {
        uint32_t pc;
        std::vector<uint32_t> args;
        bool operator==(const Step&) const = default;
    };
    psxhost::Recorded<Step> steps(const std::vector<Step>& expected) const {
        std::set<uint32_t> pcs;
        for (const Step& s : expected) pcs.insert(s.pc);
        psxhost::Recorded<Step> got{"the start-up steps"};
        size_t k = 0;
        for (const CallRecord& c : h.calls()) {
            if (!pcs.count(c.pc) || c.interrupt) continue;
            Step s{c.pc, {}};
            const size_t n = k < expected.size() && expected[k].pc == c.pc ? expected[k].args.size() : 0;
            for (unsigned i = 0; i < n; ++i) s.args.push_back(c.arg(i));
            got.push_back(s);
            ++k;
            if (c.pc == rg_match) break;
        }
        return got;
    }
};

TEST_F(MainStart, ExportsItsRoutines) {
    const psxhost::Module& m = *h.modules().front();
    for (uint32_t pc : {rg_main, rg_vsync_callback, rg_saved_defaults}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
}

TEST_F(MainStart, BringsTheProgramUpInOrder) {
    const uint32_t ff = 0xFFFFFFFF;
    const std::vector<Step> expected = {
        {rg_empty_routine, {}}, {rg_intr_start_front, {}}, {rg_gpu_reset, {0}}, {rg_gpu_set_debug, {0}},
        {rg_set_video_mode, {0}}, {rg_gte_start, {}}, {rg_heap_init, {}}, {rg_cd_access_start, {}},
        {rg_set_vsync4_front, {rg_vsync_callback}},
        {rg_port_register, {0x80169FF8, 0x8016A01A}},
        {rg_port_set_act_buf, {0x00, 0x8016A0C2, 2}}, {rg_port_set_act_buf, {0x10, 0x8016A0CA, 2}},
        {rg_port_start, {}}, {rg_bios_b5b, {0}},
        {rg_disp_env_default, {0x8016A0D0, 0, 0, 320, 240}}, {rg_disp_env_default, {0x8016A0E4, 0, 256, 320, 240}},
        {rg_draw_env_default, {0x8016A128, 0, 264, 320, 224}}, {rg_draw_env_default, {0x8016A184, 0, 8, 320, 224}},
        {rg_ot_clear, {0x80147028, 16}}, {rg_ot_clear, {0x801473F8, 1024}}, {rg_ot_clear, {0x801483F8, 1024}},
        {rg_ot_clear, {0x80147068, 16}}, {rg_ot_clear, {0x801493F8, 1024}}, {rg_ot_clear, {0x8014A3F8, 1024}},
        {rg_clear_vram, {}}, {rg_load_file, {0x80100060, 0}},
        {rg_tim_upload, {kSplashFile + 8, 512, 0, 512, 510}}, {rg_tim_upload, {kSplashFile + 0x40, 512, 256, 512, 511}},
        {rg_gpu_sync, {0}}, {rg_heap_free, {kSplashFile}},
        {rg_draw_mode_packet, {kSp + 24, 0, 0, 0x108, 0}}, {rg_draw_mode_packet, {kSp + 36, 0, 0, 0x10C, 0}},
        {rg_draw_mode_packet, {kSp + 48, 0, 0, 0x18, 0}},
        {rg_frame_sync, {0}}, {rg_draw_env_apply, {0x8016A128}},
        {rg_gpu_draw_packet, {kSp + 24}}, {rg_gpu_draw_packet, {0x8012EAE0}},
        {rg_gpu_draw_packet, {kSp + 36}}, {rg_gpu_draw_packet, {0x8012EAF4}},
        {rg_frame_sync, {0}}, {rg_draw_env_apply, {0x8016A184}},
        {rg_gpu_draw_packet, {kSp + 24}}, {rg_gpu_draw_packet, {0x8012EAE0}},
        {rg_gpu_draw_packet, {kSp + 36}}, {rg_gpu_draw_packet, {0x8012EAF4}},
        {rg_gpu_draw_packet, {kSp + 48}}, {rg_gpu_draw_packet, {0x8012EB08}},
        {rg_frame_sync, {0}}, {rg_frame_sync, {0}}, {rg_gpu_blank, {1}},
        {rg_env_packet_buffer, {0x8016A040, 0x8016A128}}, {rg_area_packet, {0x8016A0F8, kSp + 64}},
        {rg_area_packet, {0x8016A104, kSp + 64}}, {rg_offset_packet, {0x8016A1E0, kSp + 72}},
        {rg_offset_packet, {0x8016A1EC, kSp + 72}},
        {rg_env_packet_buffer, {0x8016A080, 0x8016A184}}, {rg_area_packet, {0x8016A110}},
        {rg_area_packet, {0x8016A11C}}, {rg_offset_packet, {0x8016A1F8}}, {rg_offset_packet, {0x8016A204}},
        {rg_saved_defaults, {}}, {rg_str_compare_n, {0x1F800002, gv_launch_tag, 12}},
        {rg_sound_apply_output, {}}, {rg_snd_start, {}}, {rg_snd_tick_rate, {0}}, {rg_snd_set_mono, {0}},
        {rg_snd_master_volume, {127, 127}}, {rg_snd_reverb_type, {4}}, {rg_snd_reverb_depth, {0, 0}},
        {rg_snd_reverb_delay, {0}}, {rg_snd_reverb_feedback, {0}},
        {rg_load_file, {0x80100070, 0}}, {rg_tim_upload, {kImageFile + 8, ff, ff, ff, ff}},
        {rg_tim_upload, {kImageFile + 0x28, ff, ff, ff, ff}}, {rg_gpu_sync, {0}}, {rg_heap_free, {kImageFile}},
        {rg_load_file, {0x8010007C, 0}}, {rg_load_file, {0x8010008C, 0}},
        {rg_snd_bank_register, {kSampleFile + 8, kSeqFile + 8, 0x1010}}, {rg_snd_bank_busy, {}},
        {rg_snd_bank_register, {kSampleFile + kSampleBank1, kSeqFile + 0x60, 0x1010 + kSampleBank1 - 8}},
        {rg_snd_bank_busy, {}}, {rg_heap_free, {kSampleFile}},
        {rg_snd_set_voice_limit, {16}}, {rg_snd_bank_volume, {1, 127}}, {rg_sound_apply_output, {}},
        {rg_music_reset, {}}, {rg_load_file, {0x80100098, 0}}, {rg_stick_tables, {48, 64}},
        {rg_snd_reverb_depth, {20, 20}},
        {rg_load_file, {0x8012EAC4, 0x8014B3F8}}, {rg_load_file, {0x8012EAC4, 0x801527F8}},
        {rg_frame_sync, {0}}, {rg_gpu_blank, {0}}, {rg_music_play, {1}}, {rg_match, {0x6000}},
    };
    EXPECT_EQ(run_main(), 0u);
    const auto got = steps(expected);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "step " << k << " " << h.name_of(expected[k].pc));
        EXPECT_EQ(got[k].pc, expected[k].pc);
        EXPECT_EQ(got[k].args, expected[k].args);
    }
}

TEST_F(MainStart, LeavesTheStateTheAttractLoopStartsFrom) {
    h.write16(gv_frame_flags, 0x55);   // whatever the launcher left
    h.write16(gv_cpu_profile_index, 7);
    h.write16(gv_title_flag, 1);
    run_main();
    // sequencer on, loading display off; buffer 0; the first characters in both slots
    EXPECT_EQ(at_run, (std::vector<uint16_t>{frame_flag::music, 0, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(u16(gv_cpu_profile_index), 0);
    EXPECT_EQ(u16(gv_title_flag), 0);
    EXPECT_EQ(u16(gv_font_tpage), 5);
    EXPECT_EQ(u16(gv_font_clut), 0x783C);
    EXPECT_EQ(h.read32(gv_prev_vsync_cb), kPrevCallback);
    EXPECT_EQ(h.read32(gv_seq_file), kSeqFile);
    EXPECT_EQ(u16(gv_se_bank), 1);
    EXPECT_EQ(u16(gv_music_bank), 2);
    EXPECT_EQ(h.read32(gv_common_data), kCommonFile);
    EXPECT_EQ(h.read32(gv_anim_block), kCommonFile + 12);
    EXPECT_EQ(h.read32(gv_anim_table), kCommonFile + 0x100);
    EXPECT_EQ(h.read32(gv_model_block), kCommonFile + 0x200);
    EXPECT_EQ(u16(gv_pad_state), 0);
    EXPECT_EQ(u16(gv_pad_state + 2), 0);
    for (uint32_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(h.read_bytes(gv_pad_actuators + 8 * p, 6), (std::vector<uint8_t>{1, 64, 0, 0, 0, 0}));
    }
    // the loading display: counter cleared, frame flags 8 while the screen loads
    const auto flag_writes = h.writes_in(gv_frame_flags, gv_frame_flags + 2);
    std::vector<uint32_t> values;
    for (const auto& w : flag_writes) values.push_back(w.value);
    EXPECT_EQ(values, (std::vector<uint32_t>{0, frame_flag::blink, frame_flag::blink | frame_flag::music,
                                             frame_flag::music, 0}));   // the last: the shut-down
    // neither drawing environment clears its buffer
    EXPECT_EQ(h.read8(gv_region_draw_envs + draw_env_rec::clear), 0);
    EXPECT_EQ(h.read8(gv_region_draw_envs + draw_env_rec::size + draw_env_rec::clear), 0);
    // the character files: entry 0 and entry 1 of the archive
    const auto loads = h.calls_to(rg_load_file);
    ASSERT_GE(loads.size(), 7u);
    EXPECT_EQ(h.read8(gv_char_file_name), 0);
    EXPECT_EQ(h.read8(gv_char_file_name + 1), 1);
}

TEST_F(MainStart, SplitsEachBuffersDrawingAreaInTwoHalves) {
    run_main();
    using V = std::vector<int16_t>;
    EXPECT_EQ(areas, (std::vector<V>{{0, 264, 160, 224}, {160, 264, 160, 224}, {0, 8, 160, 224}, {160, 8, 160, 224}}));
    EXPECT_EQ(offsets, (std::vector<V>{{-80, 264}, {80, 264}, {-80, 8}, {80, 8}}));
}

// The image file's entries: an empty one (its offset equal to the next) skipped, a refused one
// leaving its entry as it was, entries from 36 on uploaded but not recorded.
TEST_F(MainStart, RecordsEachUploadedImageInTheImageTable) {
    auto words = image_table(38);
    words[2] = words[3];                  // entry 2 empty
    write_image_table(h, words);
    refused_tims.insert(kImageFile + words[5]);   // entry 5 no TIM
    for (uint32_t k = 0; k < 8; ++k) {
        h.write16(gv_image_table + 16 * 2 + 2 * k, 0xAAAA);
        h.write16(gv_image_table + 16 * 5 + 2 * k, 0xBBBB);
    }
    run_main();
    std::vector<uint32_t> uploaded;
    for (const CallRecord& c : h.calls_to(rg_tim_upload))
        if (c.arg(1) == 0xFFFFFFFF) uploaded.push_back(c.arg(0) - kImageFile);
    std::vector<uint32_t> want;
    for (uint32_t i = 0; i < 38; ++i)
        if (i != 2) want.push_back(words[i]);
    EXPECT_EQ(uploaded, want);
    for (uint32_t i : {0u, 1u, 3u, 4u, 6u, 35u}) {
        SCOPED_TRACE(i);
        const uint32_t e = gv_image_table + 16 * i, tim = kImageFile + words[i];
        EXPECT_EQ(u16(e + image_rec::tpage), tim_value(tim, 0) | (0x1000 + i));
        for (uint32_t k = 1; k < 8; ++k) EXPECT_EQ(u16(e + 2 * k), tim_value(tim, k)) << k;
    }
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(u16(gv_image_table + 16 * 2 + 2 * k), 0xAAAA) << "the empty entry keeps its contents";
        EXPECT_EQ(u16(gv_image_table + 16 * 5 + 2 * k), 0xBBBB) << "the refused image keeps its entry";
    }
    EXPECT_EQ(u16(gv_image_table + 16 * 36), 0) << "entry 36 lies beyond the table";
}

// The loop's bound: word 0 / 4 entries, the last compared with the word after the table.
TEST_F(MainStart, ImageTableBounds) {
    struct Case {
        std::vector<uint32_t> words;
        size_t uploads;
    };
    const Case cases[] = {
        {{4, 0x40}, 1},          // one entry, not empty
        {{4, 4}, 0},             // one entry equal to the word after the table
        {{0}, 0},                // no entry
        {{0xFFFFFFF8}, 0},       // a negative count
        {{7, 0x20, 0x40}, 1},    // 7 / 4 rounds to one entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        h.clear_records();
        write_image_table(h, c.words);
        run_main();
        size_t n = 0;
        for (const CallRecord& call : h.calls_to(rg_tim_upload)) n += call.arg(1) == 0xFFFFFFFF;
        EXPECT_EQ(n, c.uploads);
    }
}

// A refused registration is repeated with the same arguments; each registration waits for
// its transfer; bank 1 follows bank 0's samples.
TEST_F(MainStart, RegistersBothBanksUntilTheDriverTakesThem) {
    bank_results = {0xFFFFFFFF, 0xFFFF, 3, 0x1FFFF, 4};   // -1, -1 (s16), 3; then -1 (s16), 4
    busy_results = {1, 1, 0, 0};
    run_main();
    const auto regs = h.calls_to(rg_snd_bank_register);
    ASSERT_EQ(regs.size(), 5u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(regs[k].arg(2), 0x1010u);
    for (size_t k = 3; k < 5; ++k) EXPECT_EQ(regs[k].arg(2), 0x1010u + kSampleBank1 - 8);
    EXPECT_EQ(h.calls_to(rg_snd_bank_busy).size(), 4u);
    EXPECT_EQ(u16(gv_se_bank), 3);
    EXPECT_EQ(u16(gv_music_bank), 4);
    EXPECT_EQ(h.calls_to(rg_snd_bank_volume)[0].arg(0), 3u);
}

// ---- the start code ----

class StartCode : public RegionHost {
protected:
    void SetUp() override { set_up({"region_extra"}); }
};

TEST_F(StartCode, ClearsTheZeroDataAndJumpsToMain) {
    const psxhost::Module& m = *h.modules()[1];
    expect_exports(m, {rg_start_code, {}});
    expect_refusals(h, {rg_start_code, {}});

    h.fill(zero_data_start - 0x40, zero_data_end - zero_data_start + 0x80, 0x5A);
    uint32_t gp_at_main = 0, v0_at_main = 0, v1_at_main = 0, at_at_main = 1, ra_at_main = 0, sp_at_main = 0;
    h.stand_in(rg_main, [&](psxhost::Host& hh) {
        gp_at_main = hh.reg(psxhost::reg::gp);
        v0_at_main = hh.reg(psxhost::reg::v0);
        v1_at_main = hh.reg(psxhost::reg::v1);
        at_at_main = hh.reg(psxhost::reg::at);
        ra_at_main = hh.reg(psxhost::reg::ra);
        sp_at_main = hh.reg(psxhost::reg::sp);
        hh.ret(0);
    }, "main");
    h.set_reg(psxhost::reg::gp, 0);
    h.changes_saved_registers(rg_start_code, {psxhost::reg::gp});   // the launcher gets the program's gp back
    h.call(rg_start_code);
    EXPECT_EQ(gp_at_main, region_gp);
    EXPECT_EQ(v0_at_main, zero_data_end);
    EXPECT_EQ(v1_at_main, zero_data_end);
    EXPECT_EQ(at_at_main, 0u);
    EXPECT_EQ(ra_at_main, psxhost::kReturnSentinel) << "a jump: main returns to the launcher";
    EXPECT_EQ(sp_at_main, psxhost::kDefaultStackTop);
    struct Case {
        uint32_t addr;
        uint32_t word;
    };
    const Case cases[] = {
        {zero_data_start - 4, 0x5A5A5A5A}, {zero_data_start, 0}, {region_gp + 512, 0},
        {zero_data_end - 4, 0},            {zero_data_end, 0x5A5A5A5A},
    };
    for (const Case& c : cases) EXPECT_EQ(h.read32(c.addr), c.word) << std::hex << c.addr;
    size_t stores = 0;
    for (const auto& w : h.writes()) stores += w.width == 4 && w.value == 0;
    EXPECT_EQ(stores, (zero_data_end - zero_data_start) / 4);
}

}  // namespace
