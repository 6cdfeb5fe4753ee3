// main's attract loop, title dispatch and shut-down (main over stand-ins, main_fixture.h): what
// each attract code leads to, the character draw, the title's choices and the modes they
// start, and the shut-down's order.
#include <gtest/gtest.h>

#include "main_fixture.h"
#include "guest/region/frames.h"

namespace {

using namespace region;
using namespace region_test;
using namespace main_image;
using psxhost::CallRecord;

class MainAttract : public MainHost {
protected:
    // The characters of both records at each attract run.
    std::vector<std::pair<int16_t, int16_t>> run_chars;
    void SetUp() override {
        MainHost::SetUp();
        answer(rg_match, "match", [this](psxhost::Host& hh) {
            run_chars.push_back({character(0), character(1)});
            hh.ret(next(attract_codes, attract_i));
        });
    }
    // The callees whose a0 is an argument.
    const std::set<uint32_t> takes_a0 = {
        rg_match, rg_sound_play, rg_gpu_blank, rg_frame_sync, rg_title_screen, rg_music_play,
        rg_snd_fx_stop_all, rg_snd_bank_release, rg_heap_free, rg_set_vsync4_front, rg_str_copy_n,
        rg_rcnt_irq_off, rg_gpu_reset,
    };
    // The calls after the start-up (from the first attract run on) among `pcs`, with a0.
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> flow(const std::set<uint32_t>& pcs) const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the attract calls"};
        bool started = false;
        for (const CallRecord& c : h.calls()) {
            started = started || c.pc == rg_match;
            if (started && pcs.count(c.pc)) v.push_back({c.pc, takes_a0.count(c.pc) ? c.arg(0) : 0});
        }
        return v;
    }
};

using Flow = std::vector<std::pair<uint32_t, uint32_t>>;

// What each attract code leads to before the next run: 0 the draw, a positive code the menu
// sound and a cleared screen, 0x100 the title, 0x400 the defaults; a negative code ends main.
TEST_F(MainAttract, EachAttractCodeLeadsOnAsItSays) {
    const uint32_t M = rg_match, S = rg_sound_play, Z = rg_event_slots_stop, B = rg_gpu_blank,
                   C = rg_clear_display, D = rg_saved_defaults, T = rg_title_screen,
                   R = rg_menu_choice_reset, X = rg_clear_vram;
    const std::set<uint32_t> pcs = {M, S, Z, B, C, D, T, R, X, rg_rand_next};
    struct Case {
        uint32_t code;
        Flow between;   // after the first run, up to the second
    };
    const Case cases[] = {
        {0, {{C, 0}, {rg_rand_next, 0}, {rg_rand_next, 0}}},
        {0x100, {{S, 3}, {Z, 0}, {B, 0}, {C, 0}, {R, 0}, {T, 0}, {B, 0}, {C, 0}}},
        {0x400, {{S, 3}, {Z, 0}, {B, 0}, {C, 0}, {D, 0}}},
        {0x200, {{S, 3}, {Z, 0}, {B, 0}, {C, 0}}},
        {0x7FFF, {{S, 3}, {Z, 0}, {B, 0}, {C, 0}}},
    };
    randoms = {0, 1};   // characters 3 and 7
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        h.clear_records();
        attract_codes = {c.code, 0xFFFF8000};   // then a negative code (s16)
        attract_i = random_i = title_i = 0;
        run_main();
        const auto got = flow(pcs);
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.front(), (std::pair{M, 0x6000u}));
        Flow mid(got.begin() + 1, got.end());
        auto second = std::find(mid.begin(), mid.end(), std::pair{M, 0x6000u});
        ASSERT_NE(second, mid.end());
        EXPECT_EQ(Flow(mid.begin(), second), c.between);
        EXPECT_EQ(*(second + 1), (std::pair{X, 0u})) << "the shut-down follows the negative code";
    }
    EXPECT_EQ(h.calls_to(rg_frame_sync)[0].arg(0), 0u);
}

TEST_F(MainAttract, TheDefaultsCodeKeepsTheCharacters) {
    attract_codes = {0x400, 0x200, 0, 0xFFFFFFFF};
    randoms = {2, 3};
    answer(rg_match, "match", [this](psxhost::Host& hh) {
        run_chars.push_back({character(0), character(1)});
        hh.write16(gv_param18, 77);   // changed by the run
        hh.ret(next(attract_codes, attract_i));
    });
    run_main();
    using P = std::pair<int16_t, int16_t>;
    EXPECT_EQ(run_chars, (std::vector<P>{{0, 1}, {0, 1}, {0, 1}, {11, 2}}));
    EXPECT_EQ(h.calls_to(rg_saved_defaults).size(), 2u);
}

// The draw: entry (random AND 4095) remainder gv_param30, repeated while it gives the first
// drawn character or one of the run's two.
TEST_F(MainAttract, DrawsTwoNewCharactersDifferentFromTheRunBefore) {
    attract_codes = {0, 0, 0xFFFFFFFF};
    randoms = {
        0x1005,      // & 4095 = 5: entry 0, character 3 for record 0
        0xFFFF8000,  // & 4095 = 0: character 3 again, drawn before
        4094,        // remainder 4: character 9 for record 1
        // the second draw, after 3 and 9
        0,           // 3: the run's
        4,           // 9: the run's
        1,           // 7 for record 0
        1,           // 7 again
        2,           // 11 for record 1
    };
    run_main();
    using P = std::pair<int16_t, int16_t>;
    EXPECT_EQ(run_chars, (std::vector<P>{{0, 1}, {3, 9}, {7, 11}}));
    EXPECT_EQ(h.calls_to(rg_rand_next).size(), 8u);
}

TEST_F(MainAttract, TheMusicStartsUnlessTuneOnePlays) {
    struct Case {
        bool plays_sets_tune;
        size_t starts;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 3}}) {
        SCOPED_TRACE(c.starts);
        h.clear_records();
        h.write16(gv_tune, 0xFFFF);
        attract_codes = {0x200, 0, 0xFFFFFFFF};
        randoms = {0, 1};
        attract_i = random_i = 0;
        answer(rg_music_play, "music_play", [&](psxhost::Host& hh) {
            if (c.plays_sets_tune) hh.write16(gv_tune, static_cast<uint16_t>(hh.arg(0)));
        });
        run_main();
        size_t starts = 0;
        for (const CallRecord& k : h.calls_to(rg_music_play)) starts += k.arg(0) == 1;
        EXPECT_EQ(starts, c.starts);
    }
}

// The title's choices: the mode each starts and where main goes after it.
TEST_F(MainAttract, TheTitleStartsTheModesAndComesBack) {
    const uint32_t T = rg_title_screen, S = rg_series_mode, V = rg_versus_mode, K = rg_challenge_mode,
                   D = rg_demo_screen, M = rg_match;
    const std::set<uint32_t> pcs = {T, S, V, K, D, M};
    struct Case {
        const char* what;
        std::vector<uint32_t> choices, series;
        uint16_t port2;
        Flow want;
        size_t clears;   // the attract code's, one after each title, one after each mode that goes back to it
    };
    const Case cases[] = {
        {"series to its end", {0}, {0}, 2, {{M, 0x6000}, {T, 0}, {S, 0}, {M, 0x6000}}, 2},
        {"series, low half 0", {0}, {0x10000}, 2, {{M, 0x6000}, {T, 0}, {S, 0}, {M, 0x6000}}, 2},
        {"series quit", {0, 7}, {1}, 2, {{M, 0x6000}, {T, 0}, {S, 0}, {T, 0}, {M, 0x6000}}, 4},
        {"two players", {1, 7}, {0}, 2, {{M, 0x6000}, {T, 0}, {V, 0}, {T, 0}, {M, 0x6000}}, 4},
        {"two players, port 2 not ready", {1}, {0}, 0, {{M, 0x6000}, {T, 0}, {M, 0x6000}}, 2},
        {"challenge", {2, 0xFFFF}, {0}, 2, {{M, 0x6000}, {T, 0}, {K, 0}, {T, 0}, {M, 0x6000}}, 4},
        {"demonstration", {3, 2, 4}, {0}, 2, {{M, 0x6000}, {T, 0}, {D, 0}, {T, 1}, {K, 0}, {T, 0}, {M, 0x6000}}, 6},
        {"a negative choice", {0xFFFFFFFF}, {0}, 2, {{M, 0x6000}, {T, 0}, {M, 0x6000}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        attract_codes = {0x100, 0xFFFFFFFF};
        title_choices = c.choices;
        series_results = c.series;
        attract_i = title_i = series_i = 0;
        answer(T, "title", [&, this](psxhost::Host& hh) {
            hh.write16(gv_pad_state + 2, c.port2);
            hh.ret(next(title_choices, title_i));
        });
        run_main();
        EXPECT_EQ(flow(pcs), c.want);
        // every screen change blanks and clears the display
        EXPECT_EQ(h.calls_to(rg_clear_display).size(), c.clears);
        EXPECT_EQ(h.calls_to(rg_gpu_blank).size(), 2 + c.clears);   // with the start-up's display on and off
    }
}

// Slot 0 gets a roster character before the demonstration: gv_p1_char when the slot holds an
// entry from 40 on.
TEST_F(MainAttract, TheDemonstrationLoadsACharacterIntoSlotZero) {
    struct Case {
        uint16_t slot0, p1;
        int loaded;   // archive entry loaded into slot 0, or -1
    };
    const Case cases[] = {{40, 6, 6}, {39, 6, -1}, {0, 6, -1}, {0xFFFF, 6, 6}, {40, 40, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot0);
        h.clear_records();
        attract_codes = {0x100, 0xFFFFFFFF};
        title_choices = {3, 9};
        attract_i = title_i = 0;
        answer(rg_menu_choice_reset, "menu_choice", [&](psxhost::Host& hh) {
            hh.write16(gv_loaded_char, c.slot0);
            hh.write16(gv_p1_char, c.p1);
        });
        run_main();
        psxhost::Recorded<CallRecord> slot0_loads{"loads into slot 0 before the demo"};
        bool demo = false;
        for (const CallRecord& k : h.calls()) {
            demo = demo || k.pc == rg_demo_screen;
            if (!demo && k.pc == rg_load_file && k.arg(1) == gv_char_data && h.calls_to(rg_menu_choice_reset)[0].seq < k.seq)
                slot0_loads.push_back(k);
        }
        ASSERT_EQ(slot0_loads.size(), c.loaded < 0 ? 0u : 1u);
        if (c.loaded >= 0) {
            EXPECT_EQ(slot0_loads[0].arg(0), gv_char_file_name);
            EXPECT_EQ(h.read8(gv_char_file_name), 0);
            EXPECT_EQ(h.read8(gv_char_file_name + 1), c.loaded);
            EXPECT_EQ(u16(gv_loaded_char), c.loaded);
        } else {
            EXPECT_EQ(u16(gv_loaded_char), c.slot0);
        }
    }
}

// The shut-down in its order, the frame flags cleared before the banks go, v0 = 0 and the
// saved registers and the stack as the launcher left them.
TEST_F(MainAttract, ShutsDownInOrderAndReturnsZero) {
    uint16_t flags_at_release = 0xFFFF;
    answer(rg_snd_bank_release, "bank_release", [&](psxhost::Host&) {
        if (flags_at_release == 0xFFFF) flags_at_release = u16(gv_frame_flags);
    });
    const unsigned saved[] = {psxhost::reg::s0, psxhost::reg::s1, psxhost::reg::s2, psxhost::reg::s3,
                                       psxhost::reg::s4, psxhost::reg::s5, psxhost::reg::s6, psxhost::reg::s7,
                                       psxhost::reg::fp};
    for (unsigned k = 0; k < 9; ++k) h.set_reg(saved[k], 0x1000 + k);
    EXPECT_EQ(run_main(), 0u);
    for (unsigned k = 0; k < 9; ++k) EXPECT_EQ(h.reg(saved[k]), 0x1000u + k) << k;
    EXPECT_EQ(h.reg(psxhost::reg::sp), psxhost::kDefaultStackTop);
    EXPECT_EQ(flags_at_release, 0);
    const uint32_t se = h.read16(gv_se_bank), music = h.read16(gv_music_bank);
    const Flow want = {
        {rg_clear_vram, 0}, {rg_music_play, 0xFFFFFFFF}, {rg_frame_sync, 30}, {rg_snd_fx_stop_all, 1},
        {rg_snd_bank_release, se}, {rg_snd_bank_release, music}, {rg_snd_stop, 0}, {rg_heap_free, kSeqFile},
        {rg_frame_sync, 10}, {rg_set_vsync4_front, kPrevCallback}, {rg_str_copy_n, 0x1F800002},
        {rg_frame_sync, 0}, {rg_rcnt_irq_off, 0xF2000000}, {rg_rcnt_irq_off, 0xF2000001},
        {rg_rcnt_irq_off, 0xF2000002}, {rg_rcnt_irq_off, 0xF2000003}, {rg_gpu_reset, 3}, {rg_port_stop, 0},
        {rg_intr_stop_front, 0},
    };
    std::set<uint32_t> pcs;
    for (auto [pc, a] : want) pcs.insert(pc);
    Flow got = flow(pcs);
    ASSERT_GE(got.size(), want.size());
    // the stand-in frame wait and the blank after the start-up's loading precede the run
    EXPECT_EQ(Flow(got.end() - static_cast<long>(want.size()), got.end()), want);
    for (uint32_t pc : {rg_snd_fx_stop_all, rg_snd_stop, rg_port_stop, rg_intr_stop_front})
        EXPECT_EQ(h.calls_to(pc).size(), 1u) << h.name_of(pc);
}

}  // namespace
