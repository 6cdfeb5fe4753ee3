// The vertical-blank callback (0x801136D4) over stand-ins of the GPU library and the sound
// steps: what it presents, the loading display's alternation, the sound steps at every
// blank; and the saved values' defaults (0x801137F0).
#include <gtest/gtest.h>

#include "main_fixture.h"
#include "guest/region/main.h"
#include "guest/region/pads.h"

namespace {

using namespace region;
using namespace region_test;

class MainVsync : public RegionHost {
protected:
    uint32_t gpu_busy = 0;
    void SetUp() override {
        RegionHost::SetUp();
        h.set_reg(psxhost::reg::gp, region_gp);
        h.stand_in(rg_gpu_sync, [this](psxhost::Host& hh) { hh.ret(hh.arg(0) == 1 ? gpu_busy : 0); }, "gpu_sync");
        for (auto [pc, name] : {std::pair{rg_disp_env_apply, "disp_env_apply"}, {rg_draw_env_apply, "draw_env_apply"},
                                {rg_gpu_draw_list, "draw_list"}, {rg_music_fade_step, "fade_step"},
                                {rg_seq_tick, "seq_tick"}})
            h.stand_in_value(pc, 0, name);
    }
    std::vector<uint32_t> callees() const {
        std::vector<uint32_t> v;
        for (uint32_t pc : h.call_sequence())
            if (pc != rg_vsync_callback) v.push_back(pc);
        return v;
    }
};

TEST_F(MainVsync, PresentsAFinishedFrameOrAlternatesTheLoadingDisplay) {
    struct Case {
        const char* what;
        uint16_t flags;
        uint32_t busy;
        uint16_t buffer;
        std::vector<uint32_t> calls;
        uint16_t flags_after;
    };
    const uint32_t D = rg_disp_env_apply, E = rg_draw_env_apply, L = rg_gpu_draw_list, F = rg_music_fade_step,
                   T = rg_seq_tick, G = rg_gpu_sync;
    const Case cases[] = {
        {"nothing to do", 0x0, 0, 0, {G, F}, 0x0},
        {"sequencer only", 0x2, 0, 0, {G, F, T}, 0x2},
        {"frame of buffer 0", 0x5, 0, 0, {G, D, E, L, F}, 0x1},
        {"frame of buffer 1, sequencer", 0x7, 0, 1, {G, D, E, L, F, T}, 0x3},
        {"frame wins over the loading display", 0xC, 0, 0, {G, D, E, L, F}, 0x8},
        {"loading display", 0x8, 0, 0, {G, D, F}, 0x8},
        {"busy GPU: sound only", 0xE, 1, 0, {G, F, T}, 0xE},
        {"busy GPU, loading display", 0x8, 1, 0, {G, F}, 0x8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        h.write16(gv_frame_flags, c.flags);
        h.write16(gv_buffer, c.buffer);
        h.write16(gv_load_blink, 0);
        h.write32(gv_ot2d, 0x80147068);
        gpu_busy = c.busy;
        h.call(rg_vsync_callback);
        EXPECT_EQ(callees(), c.calls);
        EXPECT_EQ(h.read16(gv_frame_flags), c.flags_after);
        const bool presented = (c.flags & frame_flag::ready) && !c.busy;
        if (presented) {
            EXPECT_EQ(h.calls_to(D)[0].arg(0), gv_region_envs + 20u * c.buffer);
            EXPECT_EQ(h.calls_to(E)[0].arg(0), gv_region_draw_envs + 92u * c.buffer);
            EXPECT_EQ(h.calls_to(L)[0].arg(0), 0x80147068u) << "the table gv_ot2d names";
        }
        const bool blinked = (c.flags & 0xC) == frame_flag::blink && !c.busy;
        EXPECT_EQ(h.read16(gv_load_blink), blinked ? 1 : 0);
        EXPECT_EQ(h.calls_to(G)[0].arg(0), 1u);
    }
}

// Counts 1..15 show buffer 1's display (0x8016A0E4), 16..31 buffer 0's, 32..47 buffer 1's;
// the count wraps at 65536.
TEST_F(MainVsync, TheLoadingDisplaySwitchesEverySixteenBlanks) {
    struct Case {
        uint16_t before;
        uint32_t shown;
    };
    const Case cases[] = {
        {0, 0x8016A0E4},  {14, 0x8016A0E4}, {15, 0x8016A0D0}, {30, 0x8016A0D0},
        {31, 0x8016A0E4}, {46, 0x8016A0E4}, {47, 0x8016A0D0}, {0xFFFF, 0x8016A0E4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        h.clear_records();
        h.write16(gv_frame_flags, frame_flag::blink);
        h.write16(gv_load_blink, c.before);
        h.call(rg_vsync_callback);
        ASSERT_EQ(h.calls_to(rg_disp_env_apply).size(), 1u);
        EXPECT_EQ(h.calls_to(rg_disp_env_apply)[0].arg(0), c.shown);
        EXPECT_EQ(h.read16(gv_load_blink), static_cast<uint16_t>(c.before + 1));
    }
}

TEST_F(MainVsync, SavedValuesDefaultsReplaceWhateverTheyHeld) {
    for (uint32_t i = 0; i < 5; ++i) h.write16(gv_default_chars + 2 * i, main_image::kDefaultChars[i]);
    h.write16(gv_param30, 17);
    for (uint32_t i = 0; i < 20; ++i) {
        h.write16(gv_unlocked_chars + 2 * i, static_cast<uint16_t>(100 + i));
        h.write16(gv_best_ko + 2 * i, static_cast<uint16_t>(200 + i));
    }
    h.write16(gv_param16, 9999);
    h.write16(gv_param18, 999);
    h.write32(gv_options, 0x00050003);
    h.call(rg_saved_defaults);
    EXPECT_EQ(h.read16(gv_param30), 5);
    for (uint32_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read16(gv_unlocked_chars + 2 * i), i < 5 ? main_image::kDefaultChars[i] : 0);
        EXPECT_EQ(h.read16(gv_best_ko + 2 * i), 1024);
    }
    EXPECT_EQ(h.read16(gv_param16), 2000);
    EXPECT_EQ(h.read16(gv_param18), 50);
    EXPECT_EQ(h.read32(gv_options), 0x00050003u);
}

}  // namespace
