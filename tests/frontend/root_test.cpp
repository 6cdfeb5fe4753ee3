// The front end's root (0x80136AB8) and its vertical-blank callback (0x80136D58), run from
// the frontend module in the reference host.
//
// Real routines: the root, the callback, the scene set-up (0x80136D90), the worker helpers
// and the serial driver's installation, tick and removal. Stand-ins: the resident routines
// (recorded; res_poll_file_load and res_start_file_choice scripted, res_set_vsync_callback,
// res_wait_vsync and the interrupt chains from the host library, so the installed callback
// and the driver's tick run at every vertical blank) and the four front-end screens, each
// of which records its call and writes the next game mode from the test's script.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "guest/frontend/records.h"
#include "guest/frontend/root.h"
#include "guest/bios.h"
#include "guest/frontend/worker.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/standins/frontend_driver.h"
#include "frontend_routines.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t previous_callback = 0x80051000;   // callback installed before the front end
constexpr uint32_t model_table_block = 0x80160000;   // res_alloc's answer to the scene set-up
constexpr uint8_t kRect[8] = {8, 0, 16, 0, 0x80, 1, 240, 0};   // fe_screen_rect: 8, 16, 384, 240

// Modes of the test's mode table.
constexpr uint32_t m_card_menu = 1, m_card_save = 2, m_carousel = 3, m_confirm = 4, m_exit = 5, m_reread = 6;

struct ScreenCall {
    uint32_t pc;
    uint32_t a0;
    int16_t entry_mode;   // fe_entry_mode while the screen ran
};

// A call with the arguments that matter (a0.. in order; none = not looked at).
struct Expect {
    uint32_t pc;
    std::vector<uint32_t> args = {};
};

class Root : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_thread_services(h);
        install_vsync_services(h);
        install_frontend_driver(h);
        install_3d_services(h);
        for (uint32_t pc : {res_stop_pads, res_init_pad_buffers, res_pad_restart_a, res_pad_restart_b, res_loader_reset,
                            res_start_file_load, res_service_file_load, res_reset_gpu, res_wait_gpu_idle, res_audio_init,
                            res_audio_stop, res_vsync_task_a, res_vsync_task_b, res_vsync_task_c, res_reset_heap,
                            res_bind_instance_model, res_set_projection_distance, res_init_3d_screen,
                            res_init_3d_screen_b}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in_value(res_alloc, model_table_block);
        h.stand_in_value(res_start_file_choice, 0);
        h.stand_in_values(res_poll_file_load, {0, 7, 0xFFFFFFFF});
        h.stand_in(res_clear_vram_rect, [this](Host& host) { rects.push_back(host.read_bytes(host.arg(0), 8)); });
        h.stand_in(previous_callback, [this](Host&) { ++previous_callback_runs; }, "previous callback");
        for (uint32_t pc : {carousel_loop, confirm_loop, card_menu_loop, card_entry}) {
            h.stand_in(pc, [this, pc](Host& host) { screen(host, pc); });
        }

        h.write_bytes(fe_screen_rect, kRect, sizeof kRect);
        for (uint32_t m = 0; m < fe_mode_count; ++m) h.write32(fe_mode_table + 4 * m, to_exit);
        mode_target(m_card_menu, to_card_menu);
        mode_target(m_card_save, to_card_save);
        mode_target(m_carousel, to_carousel);
        mode_target(m_confirm, to_confirm);
        mode_target(m_reread, to_reread);
        h.write8(fe_model_block, 0);
        h.write32(fe_saved_vsync_callback, 0xDEADBEEF);
        h.write16(fe_entry_mode, 0x1234);
        h.set_interrupt_routine(previous_callback);
    }

    void mode_target(uint32_t mode, uint32_t target) { h.write32(fe_mode_table + 4 * mode, target); }

    void screen(Host& host, uint32_t pc) {
        screens.push_back({pc, host.arg(0), static_cast<int16_t>(host.read16(fe_entry_mode))});
        if (on_screen) on_screen(host);
        uint32_t next = m_exit;
        if (!next_modes.empty()) {
            next = next_modes.front();
            next_modes.pop_front();
        }
        host.write16(game_mode, next);
        host.ret(0);
    }

    // Runs the root entered with game mode `mode`; returns v0.
    uint32_t run_root(uint32_t mode) {
        h.write16(game_mode, mode);
        return h.call(root);
    }

    // The guest calls the root itself made, in order.
    psxhost::Recorded<CallRecord> root_calls() const {
        psxhost::Recorded<CallRecord> out{"the root's calls"};
        for (const CallRecord& c : h.calls())
            if (!c.interrupt && c.ra > root && c.ra < root_end) out.push_back(c);
        return out;
    }

    static void expect_calls(const std::vector<CallRecord>& got, const std::vector<Expect>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].pc, want[i].pc) << what << ": call " << i;
            for (size_t a = 0; a < want[i].args.size(); ++a)
                EXPECT_EQ(got[i].a[a], want[i].args[a]) << what << ": call " << i << " argument " << a;
        }
    }

    std::vector<std::vector<uint8_t>> rects;
    psxhost::Recorded<ScreenCall> screens{"the screens run"};
    std::deque<uint32_t> next_modes;
    std::function<void(Host&)> on_screen;
    int previous_callback_runs = 0;
};

const std::vector<Expect> kStartUp = {
    {res_stop_pads},
    {fe_serial_install},
    {res_init_pad_buffers, {gv_pad_buf, gv_pad_buf2}},
    {res_pad_restart_a},
    {res_pad_restart_b, {0}},
    {res_loader_reset, {0}},
    {res_start_file_choice},
    {res_start_file_load, {fe_start_file}},
    {res_poll_file_load},
    {res_service_file_load},
    {res_wait_vsync, {2}},
    {res_poll_file_load},
    {res_service_file_load},
    {res_wait_vsync, {2}},
    {res_poll_file_load},
    {fe_worker_clear_flag},
    {res_set_vsync_callback, {vsync_callback}},
    {res_reset_gpu, {1}},
    {res_clear_vram_rect, {kDefaultStackTop - 40 + 16, 0, 0, 0}},
    {res_wait_gpu_idle, {0}},
    {res_audio_init},
    {scene_setup},
};

std::vector<Expect> exit_calls(std::vector<Expect> audio) {
    std::vector<Expect> out = {
        {res_stop_pads},
        {fe_serial_remove},
        {res_init_pad_buffers, {gv_pad_buf, gv_pad_buf2}},
        {res_pad_restart_a},
        {res_pad_restart_b, {0}},
        {res_loader_reset, {0}},
    };
    out.insert(out.end(), audio.begin(), audio.end());
    out.push_back({res_set_vsync_callback, {previous_callback}});
    out.push_back({res_clear_vram_rect, {kDefaultStackTop - 40 + 16, 0, 0, 0}});
    out.push_back({res_wait_gpu_idle, {0}});
    return out;
}

std::vector<Expect> concat(std::vector<Expect> a, const std::vector<Expect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Entered with a mode that has no entry screen and whose table entry is the exit: the whole
// start-up, then the whole exit, with the exact resident calls; the machine is left as found.
TEST_F(Root, StartUpAndExitMakeTheirCallsInOrder) {
    for (unsigned r : {reg::s0, reg::s1, reg::s2}) h.set_reg(r, 0x5EED0000 + r);
    EXPECT_EQ(run_root(7), 0u);
    expect_calls(root_calls(), concat(kStartUp, exit_calls({{res_audio_stop, {1}}})), "root");
    EXPECT_TRUE(screens.empty());

    // The rectangle cleared at both ends is fe_screen_rect, byte for byte.
    ASSERT_EQ(rects.size(), 2u);
    for (const auto& r : rects) EXPECT_EQ(r, std::vector<uint8_t>(kRect, kRect + 8));
    // The previous callback is kept, then reinstalled; the front end's ran in between only.
    EXPECT_EQ(h.read32(fe_saved_vsync_callback), previous_callback);
    EXPECT_EQ(h.interrupt_routine(), previous_callback);
    EXPECT_EQ(previous_callback_runs, 2);   // the two waits of the start-up load
    // The resident word 0x800E54E0 is cleared at the start and at the end.
    const auto w = h.writes_in(gv_input_word_1c0, gv_input_word_1c0 + 4);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].value, 0u);
    EXPECT_EQ(w[0].width, 4);
    EXPECT_EQ(w[1].value, 0u);
    const auto calls = root_calls();
    EXPECT_LT(w[0].seq, calls[6].seq);                       // before res_start_file_choice
    EXPECT_GT(w[1].seq, calls[kStartUp.size() + 5].seq);     // after the exit's res_loader_reset
    EXPECT_EQ(h.calls_to(fe_serial_install).size(), 1u);
    EXPECT_EQ(h.calls_to(fe_serial_remove).size(), 1u);
    // Installed between the two, the driver's tick ran at each vertical blank of the load.
    EXPECT_EQ(h.calls_to(sio_tick).size(), 2u);
    EXPECT_EQ(h.read32(h.read32(bios_kernel_dir) + 16), 0u) << "the tick's record is unlinked at the exit";
    // The scene set-up ran (its words) and nothing gave an entry mode.
    EXPECT_EQ(static_cast<int16_t>(h.read16(fe_entry_mode)), -1);
    EXPECT_EQ(h.read32(fe_model_table), model_table_block);
    for (unsigned r : {reg::s0, reg::s1, reg::s2}) EXPECT_EQ(h.reg(r), 0x5EED0000 + r);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Root, StartUpFileFollowsTheSignOfTheChoice) {
    const struct {
        uint32_t answer;
        uint32_t file;
    } cases[] = {
        {0, fe_start_file}, {1, fe_start_file}, {0x7FFFFFFF, fe_start_file},
        {0xFFFFFFFF, fe_start_file_alt}, {0x80000000, fe_start_file_alt},
    };
    for (const auto& c : cases) {
        h.clear_records();
        h.stand_in_value(res_start_file_choice, c.answer);
        h.stand_in_value(res_poll_file_load, 0xFFFFFFFF);
        run_root(7);
        const auto loads = h.calls_to(res_start_file_load);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].a[0], c.file) << std::hex << c.answer;
    }
}

// The load is polled until the poll answers negative, with a service call and one
// vertical-blank wait between polls.
TEST_F(Root, LoadWaitPollsUntilNegative) {
    const struct {
        std::vector<uint32_t> polls;
        size_t waits;
    } cases[] = {
        {{0xFFFFFFFF}, 0},
        {{0x80000000}, 0},
        {{0, 0xFFFFFFFE}, 1},
        {{5, 0, 0x7FFFFFFF, 0xFFFFFFFF}, 3},
    };
    for (const auto& c : cases) {
        h.clear_records();
        h.stand_in_values(res_poll_file_load, c.polls);
        run_root(7);
        EXPECT_EQ(h.calls_to(res_poll_file_load).size(), c.waits + 1);
        EXPECT_EQ(h.calls_to(res_service_file_load).size(), c.waits);
        EXPECT_EQ(h.calls_to(res_wait_vsync).size(), c.waits);
    }
}

TEST_F(Root, EntryModeSelectsTheEntryScreen) {
    const struct {
        uint32_t mode;
        std::vector<uint32_t> screens;
        int16_t entry_mode;
    } cases[] = {
        {fe_mode_carousel, {carousel_loop}, 21},
        {fe_mode_confirm, {confirm_loop}, 35},
        {0, {}, -1},
        {20, {}, -1},
        {22, {}, -1},
        {34, {}, -1},
        {0x8015, {}, -1},   // 21 in the low byte only
    };
    for (const auto& c : cases) {
        h.clear_records();
        screens.clear();
        EXPECT_EQ(run_root(c.mode), 0u);
        ASSERT_EQ(screens.size(), c.screens.size()) << c.mode;
        for (size_t i = 0; i < screens.size(); ++i) {
            EXPECT_EQ(screens[i].pc, c.screens[i]);
            EXPECT_EQ(screens[i].entry_mode, c.entry_mode) << c.mode;   // written before the screen runs
        }
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_entry_mode)), c.entry_mode) << c.mode;
        EXPECT_EQ(h.calls_to(res_audio_stop).size(), 1u);
    }
}

// Each screen writes the next mode; the loop runs the table's target for it, the card menu
// with the entry mode; the loop leaves only through the exit target.
TEST_F(Root, DispatchRunsTheScreensTheModesAskFor) {
    next_modes = {m_card_menu, m_card_save, m_carousel, m_confirm, m_card_menu, m_exit};
    EXPECT_EQ(run_root(fe_mode_carousel), 0u);
    const std::vector<uint32_t> want = {carousel_loop, card_menu_loop, card_entry, carousel_loop,
                                        confirm_loop, card_menu_loop};
    ASSERT_EQ(screens.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(screens[i].pc, want[i]) << i;
    EXPECT_EQ(screens[1].a0, 21u);
    EXPECT_EQ(screens[5].a0, 21u);
    // After the last screen: the exit, and nothing else.
    const auto calls = root_calls();
    const auto last_screen = std::find_if(calls.rbegin(), calls.rend(), [](const CallRecord& c) { return c.pc == card_menu_loop; });
    std::vector<CallRecord> after(last_screen.base(), calls.end());
    expect_calls(after, exit_calls({{res_audio_stop, {1}}}), "exit");
}

// Entered without an entry screen, the card menu receives fe_entry_mode = -1 sign-extended.
TEST_F(Root, CardMenuGetsTheSignExtendedEntryMode) {
    mode_target(7, to_card_menu);
    next_modes = {m_exit};
    run_root(7);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].pc, card_menu_loop);
    EXPECT_EQ(screens[0].a0, 0xFFFFFFFFu);
}

// A mode whose target is the loop head reads the mode again: the root keeps reading until
// something else (here the vertical blank) changes it. The front end's callback runs at that
// blank.
TEST_F(Root, RereadTargetWaitsForTheModeToChange) {
    h.on_vblank([this] {
        if (h.read16(game_mode) == m_reread) h.write16(game_mode, m_confirm);
    });
    next_modes = {m_reread, m_exit};
    run_root(fe_mode_carousel);
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].pc, carousel_loop);
    EXPECT_EQ(screens[1].pc, confirm_loop);
    const auto cb = h.calls_to(vsync_callback);
    ASSERT_FALSE(cb.empty());
    EXPECT_TRUE(cb.back().interrupt);
    EXPECT_EQ(previous_callback_runs, 2);   // only during the start-up load
}

// Modes 36 and above have no table entry: the root leaves through its normal exit (the
// guest code would stay at its bound test for ever).
TEST_F(Root, ModeBeyondTheTableLeavesThroughTheExit) {
    for (uint32_t mode : {36u, 37u, 0x100u, 0xFFFFu}) {
        h.clear_records();
        screens.clear();
        next_modes = {mode};
        h.set_cycles_per_vblank(2000);   // a root stuck at its bound test becomes a runaway fast
        h.set_step_limit(20000);
        EXPECT_EQ(run_root(fe_mode_carousel), 0u) << mode;
        EXPECT_FALSE(h.stopped()) << mode;
        ASSERT_EQ(screens.size(), 1u);
        const auto calls = root_calls();
        std::vector<CallRecord> after(calls.end() - static_cast<std::ptrdiff_t>(exit_calls({{res_audio_stop}}).size()), calls.end());
        expect_calls(after, exit_calls({{res_audio_stop, {1}}}), "exit");
        EXPECT_EQ(calls[calls.size() - after.size() - 1].pc, carousel_loop) << mode;
        // Entered with such a mode: no entry screen, straight to the exit.
        h.clear_records();
        screens.clear();
        h.stand_in_values(res_poll_file_load, {0, 7, 0xFFFFFFFF});
        EXPECT_EQ(run_root(mode), 0u);
        EXPECT_TRUE(screens.empty());
        expect_calls(root_calls(), concat(kStartUp, exit_calls({{res_audio_stop, {1}}})), "direct");
    }
}

// A table word that is none of the six targets is an indirect jump out of the root; the
// code there may come back to a dispatch target, where the root carries on.
TEST_F(Root, UnknownTableTargetLeavesTheRoot) {
    constexpr uint32_t elsewhere = 0x80150000;
    mode_target(8, elsewhere);
    uint32_t seen_mode = 0;
    h.stand_in(elsewhere, [&seen_mode](Host& host) {
        seen_mode = host.read16(game_mode);
        host.jump(to_exit);
    }, "elsewhere");
    next_modes = {8};
    EXPECT_EQ(run_root(fe_mode_confirm), 0u);
    ASSERT_EQ(h.calls_to(elsewhere).size(), 1u);
    EXPECT_EQ(seen_mode, 8u);
    EXPECT_EQ(h.calls_to(res_audio_stop).size(), 1u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(Root, ExitStopsTheAudioByMode) {
    const struct {
        uint32_t mode;
        std::vector<Expect> audio;
    } cases[] = {
        {28, {}},
        {0, {{res_audio_stop, {0}}}},
        {5, {{res_audio_stop, {1}}}},
        {27, {{res_audio_stop, {1}}}},
        {29, {{res_audio_stop, {1}}}},
    };
    for (const auto& c : cases) {
        h.clear_records();
        screens.clear();
        mode_target(c.mode, to_exit);
        next_modes = {c.mode};
        EXPECT_EQ(run_root(fe_mode_carousel), 0u);
        const auto calls = root_calls();
        const auto want = exit_calls(c.audio);
        ASSERT_GE(calls.size(), want.size());
        std::vector<CallRecord> after(calls.end() - static_cast<std::ptrdiff_t>(want.size()), calls.end());
        expect_calls(after, want, "exit");
    }
}

// Resuming at any of the 40 wrappers continues the root where its guest call or its
// dispatch left it: the next call is the one that follows there, and the run ends with the
// root's own return (v0 = 0, the caller's s0-s2 back from the frame).
TEST_F(Root, EveryWrapperResumesWhereTheRootLeftOff) {
    constexpr uint32_t frame = kDefaultStackTop;
    const struct {
        uint32_t entry;
        uint32_t v0;      // v0 at the resume (the result of the call that returned)
        uint32_t mode;    // main_rec.game_mode
        Expect next;
    } cases[] = {
        {0x80136AFC, 0, 7, {fe_serial_install}},
        {0x80136B04, 0, 7, {res_init_pad_buffers, {gv_pad_buf, gv_pad_buf2}}},
        {0x80136B14, 0, 7, {res_pad_restart_a}},
        {0x80136B1C, 0, 7, {res_pad_restart_b, {0}}},
        {0x80136B24, 0, 7, {res_loader_reset, {0}}},
        {0x80136B2C, 0, 7, {res_start_file_choice}},
        {0x80136B38, 0xFFFFFFFF, 7, {res_start_file_load, {fe_start_file_alt}}},
        {0x80136B38, 1, 7, {res_start_file_load, {fe_start_file}}},
        {0x80136B58, 0, 7, {res_poll_file_load}},
        {0x80136B60, 1, 7, {res_service_file_load}},
        {0x80136B60, 0xFFFFFFFF, 7, {fe_worker_clear_flag}},
        {0x80136B70, 0, 7, {res_wait_vsync, {2}}},
        {0x80136B78, 0, 7, {res_poll_file_load}},
        {0x80136B88, 0, 7, {res_set_vsync_callback, {vsync_callback}}},
        {0x80136B94, 0x80054321, 7, {res_reset_gpu, {1}}},
        {0x80136BA4, 0, 7, {res_clear_vram_rect, {frame + 16, 0, 0, 0}}},
        {0x80136BB8, 0, 7, {res_wait_gpu_idle, {0}}},
        {0x80136BC0, 0, 7, {res_audio_init}},
        {0x80136BC8, 0, 7, {scene_setup}},
        {0x80136BD0, 0, fe_mode_carousel, {carousel_loop}},
        {0x80136BD0, 0, fe_mode_confirm, {confirm_loop}},
        {0x80136BD0, 0, m_card_save, {card_entry}},
        {0x80136BFC, 0, m_card_menu, {card_menu_loop, {0xFFFFFFFF}}},
        {0x80136C18, 0, m_carousel, {carousel_loop}},
        {0x80136C64, 0, m_confirm, {confirm_loop}},
        {0x80136C74, 0, m_card_save, {card_entry}},
        {0x80136C84, 0, m_exit, {res_stop_pads}},
        {0x80136C94, 0, m_card_menu, {card_menu_loop, {0xFFFFFFFF}}},
        {0x80136C2C, 0, m_carousel, {carousel_loop}},
        {0x80136C58, 0, m_exit, {card_menu_loop, {0xFFFFFFFF}}},
        {0x80136C6C, 0, m_exit, {card_entry}},
        {0x80136C7C, 0, m_exit, {carousel_loop}},
        {0x80136C8C, 0, m_exit, {confirm_loop}},
        {0x80136C9C, 0, m_exit, {res_stop_pads}},
        {0x80136CA4, 0, m_exit, {fe_serial_remove}},
        {0x80136CAC, 0, m_exit, {res_init_pad_buffers, {gv_pad_buf, gv_pad_buf2}}},
        {0x80136CBC, 0, m_exit, {res_pad_restart_a}},
        {0x80136CC4, 0, m_exit, {res_pad_restart_b, {0}}},
        {0x80136CCC, 0, m_exit, {res_loader_reset, {0}}},
        {0x80136CD4, 0, 0, {res_audio_stop, {0}}},
        {0x80136CD4, 0, 28, {res_set_vsync_callback, {0x80057777}}},
        {0x80136D10, 0, m_exit, {res_set_vsync_callback, {0x80057777}}},
        {0x80136D20, 0, m_exit, {res_clear_vram_rect, {frame + 16, 0, 0, 0}}},
        {0x80136D34, 0, m_exit, {res_wait_gpu_idle, {0}}},
        {0x80136D3C, 0, m_exit, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "resume at " << c.entry);
        h.clear_records();
        screens.clear();
        next_modes = {m_exit};
        h.stand_in_value(res_poll_file_load, 0xFFFFFFFF);
        h.set_interrupt_routine(0);
        // The root's frame as the start-up left it, with the loop's registers.
        h.write_bytes(frame + 16, kRect, sizeof kRect);
        h.write32(frame + 24, 0xC0DE0010);
        h.write32(frame + 28, 0xC0DE0011);
        h.write32(frame + 32, 0xC0DE0012);
        h.write32(frame + 36, kReturnSentinel);
        h.set_reg(reg::s0, 0x80140000);
        h.set_reg(reg::s1, fe_mode_table);
        h.set_reg(reg::s2, gv_main_upper);
        h.set_reg(reg::v0, c.v0);
        h.write16(fe_entry_mode, 0xFFFF);
        h.write32(fe_saved_vsync_callback, 0x80057777);
        h.write16(game_mode, c.mode);

        EXPECT_EQ(h.call(c.entry), 0u);
        ASSERT_FALSE(h.stopped());
        ASSERT_FALSE(h.entries().empty());
        EXPECT_EQ(h.entries().front(), c.entry);   // the wrapper, not the plain routine
        const auto calls = root_calls();
        if (c.next.pc == 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_FALSE(calls.empty());
            expect_calls({calls.front()}, {c.next}, "first call");
        }
        if (c.entry == 0x80136B94) {
            EXPECT_EQ(h.read32(fe_saved_vsync_callback), 0x80054321u);
        }
        EXPECT_EQ(h.reg(reg::s0), 0xC0DE0010u);
        EXPECT_EQ(h.reg(reg::s1), 0xC0DE0011u);
        EXPECT_EQ(h.reg(reg::s2), 0xC0DE0012u);
        EXPECT_EQ(h.reg(reg::sp), frame + 40);
    }
}

// The block at 0x80136B2C (lui v0, 0x800E; jal 0x80086408; sw zero, 0x54E0(v0)) carries out
// the exact host sequence of the module scheme: slice, cache lines (the second one after the
// lui's cycle is flushed), the two further steps flushed before the store, the interrupt
// check with the call target.
TEST_F(Root, BlockBeforeTheStartUpFileChoice) {
    constexpr uint32_t frame = kDefaultStackTop;
    h.write32(frame + 36, kReturnSentinel);
    h.write32(gv_input_word_1c0, 0x12345678);
    h.log_slots(true);
    h.call(0x80136B2C);
    const std::string log =
        h.slot_log_text({"trace_call_entry", "slice_block", "icache_fetch", "add_cycles", "check_interrupts_at"});
    const std::string want =
        "trace_call_entry(80136B2C), slice_block(80136B2C,3,0), icache_fetch(80136B2C), add_cycles(1), "
        "icache_fetch(80136B30), add_cycles(2), check_interrupts_at(80086408)";
    EXPECT_EQ(log.substr(0, want.size()), want);
    EXPECT_EQ(h.read32(gv_input_word_1c0), 0u);
    const auto choice = h.calls_to(res_start_file_choice);
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].ra, 0x80136B38u);
    const auto w = h.writes_in(gv_input_word_1c0, gv_input_word_1c0 + 4);
    ASSERT_FALSE(w.empty());
    EXPECT_LT(w[0].seq, choice[0].seq);
}

// ---- the vertical-blank callback ----

class VsyncCallback : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_thread_services(h);
        install_frontend_image(h);
        h.stand_in_value(res_vsync_task_c, 11);
        h.stand_in_value(res_vsync_task_a, 12);
        h.stand_in_value(res_vsync_task_b, 13);
    }
};

// The three services and the hand-back, in this order, each with whatever a0-a3 the
// interrupted code left; v0 as the hand-back leaves it.
TEST_F(VsyncCallback, RunsTheServicesThenTheHandBack) {
    for (unsigned r = reg::a0; r <= reg::a3; ++r) h.set_reg(r, 0xA0A00000 + r);
    h.set_reg(reg::v0, 0x1111);
    EXPECT_EQ(h.call(vsync_callback), 0u);
    const std::vector<uint32_t> want = {res_vsync_task_c, res_vsync_task_a, res_vsync_task_b, fe_worker_hand_back};
    EXPECT_EQ(h.call_sequence(), want);
    for (const CallRecord& c : h.calls())
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(c.a[i], 0xA0A00000 + reg::a0 + i) << std::hex << c.pc;
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.reg(reg::ra), kReturnSentinel);
    EXPECT_TRUE(h.writes_in(0x80136000, 0x80141A10).empty());   // no front-end word touched
}

TEST_F(VsyncCallback, WrappersResumeAfterEachCall) {
    const std::vector<uint32_t> rest = {res_vsync_task_a, res_vsync_task_b, fe_worker_hand_back};
    const uint32_t resumes[] = {0x80136D68, 0x80136D70, 0x80136D78, 0x80136D80};
    for (size_t i = 0; i < 4; ++i) {
        h.clear_records();
        h.write32(kDefaultStackTop + 16, kReturnSentinel);   // the saved ra of the 24-byte frame
        h.set_reg(reg::v0, 0x2222);
        const uint32_t v0 = h.call(resumes[i]);
        EXPECT_EQ(h.call_sequence(), std::vector<uint32_t>(rest.begin() + static_cast<std::ptrdiff_t>(i), rest.end()));
        EXPECT_EQ(v0, i == 3 ? 0x2222u : 0u);
        EXPECT_EQ(h.entries().front(), resumes[i]);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop + 24);
    }
}

}  // namespace
