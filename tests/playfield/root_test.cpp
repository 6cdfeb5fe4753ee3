// The playfield root (0x80137654) and its per-frame callback (0x801365A8), run from the
// playfield module in the reference host. The module routines the root calls are test-side
// stand-ins here (the menu answering as each case scripts it, the loops storing a variant
// and a result); the resident routines are the host library's frame, vertical-blank, load,
// heap and audio services, with recorded stand-ins for the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/file_load.h"
#include "host/resident/heap.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"

namespace {

using namespace psxhost;

constexpr uint32_t root = 0x80137654;

constexpr uint32_t variant = gv_play + play_rec::variant;
constexpr uint32_t best_score = gv_play + play_rec::best_score;
constexpr uint32_t saved_2 = gv_play + play_rec::saved_best_2;
constexpr uint32_t saved_3 = gv_play + play_rec::saved_best_3;
constexpr uint32_t game_mode = gv_main + main_rec::game_mode;
constexpr uint32_t frame_count = gv_main + main_rec::frame_count;

class PlayfieldRoot : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        frames = install_frame_services(h);
        install_vsync_services(h);
        loads = install_load_services(h);
        heap = install_heap(h);
        audio = install_audio_services(h);
        for (uint32_t pc : {res_game_reset_a, res_game_reset_b, res_set_projection_distance, res_loader_reset,
                            res_loader_leave, res_vsync_task_a}) {
            h.stand_in_value(pc, 0);
        }
        h.stand_in_value(res_vsync_task_b, 0x7B);
        for (uint32_t pc : {pad_setup, backdrop_setup, shots_alloc, player_shots_clear, object_shots_clear,
                            obj_slots_free, gameplay_setup, entry_screen, loop_b}) {
            h.stand_in_value(pc, 0);
        }
        menu_answers.clear();
        h.stand_in(main_menu, [this](Host& host) {
            const uint32_t a = menu_answers.empty() ? 0xFFFFFFFF : menu_answers.front();
            if (!menu_answers.empty()) menu_answers.pop_front();
            host.ret(a);
        });
        games.clear();
        h.stand_in(loop_a, [this](Host& host) {
            const Game g = games.empty() ? Game{2, 0} : games.front();
            if (!games.empty()) games.pop_front();
            host.write16(variant, g.variant);
            host.write32(best_score, g.result);
            host.ret(0);
        });
        h.write_string(gv_playfield_file_name, "\\PLAY\\FIELD.BIN;1");
        h.write_bytes(gv_exit_clear_rect, kRect, sizeof kRect);
    }

    // The pcs of the calls made, in order, among those given.
    psxhost::Recorded<uint32_t> sequence_of(std::initializer_list<uint32_t> pcs) const {
        psxhost::Recorded<uint32_t> out{"the calls among those watched"};
        for (const CallRecord& c : h.calls()) {
            for (uint32_t pc : pcs) {
                if (c.pc == pc) out.push_back(pc);
            }
        }
        return out;
    }

    // A call of the root's line of execution, not of the callback at a vertical blank (which
    // runs on the host's interrupt stack).
    static bool on_main_line(const CallRecord& c) { return !c.interrupt && c.sp > 0x80100000; }

    struct Game {
        uint32_t variant;     // play_rec.variant as loop A leaves it (halfword)
        uint32_t result;      // play_rec.best_score as loop A leaves it
    };
    static constexpr uint8_t kRect[8] = {0, 0, 0, 0, 0x80, 1, 0xE0, 1};   // 0, 0, 384, 480

    std::shared_ptr<FrameService> frames;
    std::shared_ptr<LoadService> loads;
    std::shared_ptr<HeapService> heap;
    std::shared_ptr<AudioService> audio;
    std::deque<uint32_t> menu_answers;
    std::deque<Game> games;
};

TEST_F(PlayfieldRoot, StartUpRunsTheResetsInOrderThenLoadsAndSetsUp) {
    h.write32(gv_render_cfg + render_cfg_rec::word_24, 0x55);
    h.write32(frame_count, 0x1234);
    uint32_t frame_count_at_audio = 0xFFFF;
    h.stand_in(res_audio_init, [&](Host& host) {
        frame_count_at_audio = host.read32(frame_count);
        host.ret(0);
    });
    loads->polls_while_loading = 0;
    menu_answers = {0xFFFFFFFF};
    h.call(root);

    const std::vector<uint32_t> want = {
        res_set_vsync_callback, res_begin_screen, res_reset_heap, backdrop_setup, shots_alloc,
        player_shots_clear, object_shots_clear, obj_slots_free, res_game_reset_a, res_game_reset_b,
        pad_setup, pad_setup, res_wait_vsync, res_start_file_load, res_poll_file_load,
        res_set_projection_distance, gameplay_setup, res_audio_init, main_menu};
    std::vector<uint32_t> got;
    for (const CallRecord& c : h.calls()) {
        if (on_main_line(c)) got.push_back(c.pc);
        if (c.pc == main_menu) break;
    }
    EXPECT_EQ(got, want);

    const CallRecord install = h.calls_to(res_set_vsync_callback).at(0);
    EXPECT_EQ(install.a[0], vsync_callback);
    const auto pads = h.calls_to(pad_setup);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(pads[0].a, pads[0].a + 3), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint32_t>(pads[1].a, pads[1].a + 3), (std::vector<uint32_t>{0, 1, 0x10}));
    EXPECT_EQ(h.calls_to(res_wait_vsync).at(0).a[0], 0u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_24), 0u);
    EXPECT_EQ(h.read32(gv_render_cfg + render_cfg_rec::word_28), 4096u);
    EXPECT_EQ(loads->file_names(), (std::vector<std::string>{"\\PLAY\\FIELD.BIN;1"}));
    EXPECT_EQ(h.calls_to(res_set_projection_distance).at(0).a[0], 328u);
    EXPECT_EQ(frame_count_at_audio, 0u) << "the frame count is cleared before the audio starts";
    EXPECT_EQ(heap->resets, 1u);
}

TEST_F(PlayfieldRoot, TheLoadWaitPollsUntilTheFirstNegativeAnswer) {
    struct Case {
        uint32_t polls_loading;   // polls answering 0 before the load is over
    };
    for (const Case c : {Case{0}, Case{1}, Case{4}}) {
        SCOPED_TRACE(c.polls_loading);
        SetUp();
        h.clear_records();
        loads->polls_while_loading = c.polls_loading;
        menu_answers = {0xFFFFFFFF};
        h.call(root);
        EXPECT_EQ(h.calls_to(res_poll_file_load).size(), c.polls_loading + 1);
        EXPECT_EQ(loads->loads.at(0).services, c.polls_loading);
        // Each poll that answers 0 is followed by a loader step and a wait of 2.
        std::vector<uint32_t> waits;
        for (const CallRecord& w : h.calls_to(res_wait_vsync)) waits.push_back(w.a[0]);
        std::vector<uint32_t> want = {0};
        want.insert(want.end(), c.polls_loading, 2u);
        want.push_back(0);   // the exit's wait
        EXPECT_EQ(waits, want);
        // The set-up follows the last poll.
        const auto order = sequence_of({res_poll_file_load, gameplay_setup});
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.back(), gameplay_setup);
        EXPECT_EQ(order[order.size() - 2], res_poll_file_load);
    }
}

TEST_F(PlayfieldRoot, AnyNegativePollAnswerEndsTheWait) {
    // Polls answer 0, 5, then a negative value other than -1.
    h.stand_in_values(res_poll_file_load, {0, 5, 0x80000000});
    menu_answers = {0xFFFFFFFF};
    h.call(root);
    EXPECT_EQ(h.calls_to(res_poll_file_load).size(), 3u);
    EXPECT_EQ(h.calls_to(res_service_file_load).size(), 2u);
    EXPECT_EQ(h.calls_to(gameplay_setup).size(), 1u);
}

TEST_F(PlayfieldRoot, TheMenuAnswerChoosesLoopBAGameOrTheExit) {
    struct Case {
        std::vector<uint32_t> answers;      // menu answers in order (the last one leaves)
        std::vector<uint32_t> runs;         // the screens run, in order
    };
    const Case cases[] = {
        {{0xFFFFFFFF}, {}},
        {{0xFFFFFFFE}, {}},
        {{0x80000000}, {}},                                        // the most negative answer
        {{1, 0xFFFFFFFF}, {loop_b}},
        {{0, 0xFFFFFFFF}, {entry_screen, loop_a}},
        {{2, 0xFFFFFFFF}, {entry_screen, loop_a}},
        {{3, 0xFFFFFFFF}, {entry_screen, loop_a}},
        {{0x7FFFFFFF, 0xFFFFFFFF}, {entry_screen, loop_a}},
        {{1, 1, 0, 0xFFFFFFFF}, {loop_b, loop_b, entry_screen, loop_a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers));
        SetUp();
        h.clear_records();
        menu_answers.assign(c.answers.begin(), c.answers.end());
        h.call(root);
        EXPECT_EQ(h.calls_to(main_menu).size(), c.answers.size());
        EXPECT_EQ(sequence_of({loop_b, entry_screen, loop_a}), c.runs);
        EXPECT_EQ(h.read16(game_mode), 13u);
    }
}

TEST_F(PlayfieldRoot, AfterLoopAItsResultReplacesTheKeptOneOfVariantsTwoAndThree) {
    struct Case {
        uint32_t variant;          // halfword loop A leaves
        uint32_t result;
        uint32_t want_2, want_3;   // kept results afterwards (both start at 5000 / 6000)
    };
    const Case cases[] = {
        {2, 7000, 7000, 6000},
        {3, 9000, 5000, 9000},
        {2, 10, 10, 6000},          // a lower result replaces the kept one as well
        {3, 0, 5000, 0},
        {4, 7000, 5000, 6000},      // ended through the quit prompt
        {1, 7000, 5000, 6000},
        {0, 7000, 5000, 6000},
        {0xFFFE, 7000, 5000, 6000}, // -2 as a signed halfword
        {0x8002, 7000, 5000, 6000}, // its low bits are those of 2, but it is negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        SetUp();
        h.write32(saved_2, 5000);
        h.write32(saved_3, 6000);
        games = {Game{c.variant, c.result}};
        menu_answers = {0, 0xFFFFFFFF};
        h.call(root);
        EXPECT_EQ(h.read32(saved_2), c.want_2);
        EXPECT_EQ(h.read32(saved_3), c.want_3);
    }
}

TEST_F(PlayfieldRoot, LoopBFilesNoResultWhateverTheVariantHolds) {
    h.write32(saved_2, 5000);
    h.write32(saved_3, 6000);
    h.write16(variant, 2);
    h.write32(best_score, 99);
    menu_answers = {1, 0xFFFFFFFF};
    h.log_writes(true);
    h.call(root);
    EXPECT_EQ(h.read32(saved_2), 5000u);
    EXPECT_EQ(h.read32(saved_3), 6000u);
    EXPECT_TRUE(h.writes_in(saved_2, saved_3 + 4).empty());
}

TEST_F(PlayfieldRoot, TwoGamesInARowKeepOneResultPerVariant) {
    games = {Game{2, 1111}, Game{3, 2222}, Game{2, 3333}};
    menu_answers = {0, 0, 0, 0xFFFFFFFF};
    h.call(root);
    EXPECT_EQ(h.read32(saved_2), 3333u);
    EXPECT_EQ(h.read32(saved_3), 2222u);
}

TEST_F(PlayfieldRoot, TheExitClearsTheScreenStopsAudioPutsTheResidentCallbackBackAndWritesMode13) {
    h.set_reg(reg::s0, 0x1000);
    h.set_reg(reg::s1, 0x1001);
    h.set_reg(reg::s2, 0x1002);
    h.set_reg(reg::s3, 0x1003);
    uint32_t mode_at_leave = 0;
    h.stand_in(res_loader_leave, [&](Host& host) {
        mode_at_leave = host.read16(game_mode);
        host.ret(0);
    });
    h.write16(game_mode, 0);
    menu_answers = {0xFFFFFFFF};
    h.call(root);

    const std::vector<uint32_t> want = {main_menu, res_wait_gpu_idle, res_wait_vsync, res_clear_vram_rect,
                                        res_wait_gpu_idle, res_audio_stop, res_set_vsync_callback,
                                        res_loader_reset, res_loader_leave};
    std::vector<uint32_t> tail;
    bool after_menu = false;
    for (const CallRecord& c : h.calls()) {
        if (!on_main_line(c)) continue;
        after_menu = after_menu || c.pc == main_menu;
        if (after_menu) tail.push_back(c.pc);
    }
    EXPECT_EQ(tail, want);
    const CallRecord clear = h.calls_to(res_clear_vram_rect).at(0);
    EXPECT_EQ(clear.a[0], kDefaultStackTop - 48 + 16) << "the rectangle is copied into the frame";
    EXPECT_EQ(std::vector<uint32_t>(clear.a + 1, clear.a + 4), (std::vector<uint32_t>{0, 0, 0}));
    ASSERT_EQ(frames->cleared.size(), 1u);
    EXPECT_EQ(frames->cleared[0], std::vector<uint8_t>(kRect, kRect + 8));
    for (uint32_t pc : {res_wait_gpu_idle, res_audio_stop, res_loader_reset}) {
        for (const CallRecord& c : h.calls_to(pc)) EXPECT_EQ(c.a[0], 0u) << h.name_of(pc);
    }
    const auto installs = h.calls_to(res_set_vsync_callback);
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[1].a[0], res_default_vsync_callback);
    EXPECT_EQ(mode_at_leave, 13u) << "the mode is written before the loader is left";
    EXPECT_EQ(h.read16(game_mode), 13u);
    EXPECT_EQ(audio->stops, (std::vector<uint32_t>{0}));
    EXPECT_EQ(h.reg(reg::s0), 0x1000u);
    EXPECT_EQ(h.reg(reg::s1), 0x1001u);
    EXPECT_EQ(h.reg(reg::s2), 0x1002u);
    EXPECT_EQ(h.reg(reg::s3), 0x1003u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(PlayfieldRoot, TheExitReinstallsTheResidentCallbackWhateverWasInstalledBefore) {
    h.write32(gv_main, 0);
    // A callback already installed before the module started.
    h.call(0x8002E7C0, {0x80050000});   // res_set_vsync_callback stand-in
    h.clear_records();
    menu_answers = {0xFFFFFFFF};
    h.call(root);
    const auto installs = h.calls_to(res_set_vsync_callback);
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[0].v0, 0x80050000u);
    EXPECT_EQ(installs[1].a[0], res_default_vsync_callback);
}

TEST_F(PlayfieldRoot, TheCallbackRunsAtEveryVerticalBlankFromTheStartToTheExit) {
    // The menu waits three vertical blanks before it answers.
    h.stand_in(main_menu, [](Host& host) {
        for (int i = 0; i < 3; ++i) host.advance_to_next_vblank();
        host.ret(0xFFFFFFFF);
    });
    h.call(root);
    // Every vertical blank between the install and the exit's reinstall ran the callback,
    // which runs its two tasks in order.
    const auto tasks = sequence_of({res_vsync_task_a, res_vsync_task_b});
    ASSERT_GE(tasks.size(), 2u * 3);
    for (size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(tasks[i], i % 2 == 0 ? res_vsync_task_a : res_vsync_task_b);
    const auto cb = h.calls_to(vsync_callback);
    ASSERT_FALSE(cb.empty());
    for (const CallRecord& c : cb) EXPECT_TRUE(c.interrupt);
    // After the resident callback is back no playfield code runs at a vertical blank.
    const uint64_t reinstalled = h.calls_to(res_set_vsync_callback).at(1).seq;
    for (const CallRecord& c : cb) EXPECT_LT(c.seq, reinstalled);
}

TEST_F(PlayfieldRoot, TheCallbackHandsBackTheSecondTasksResultAndLeavesTheArgumentsAlone) {
    for (unsigned r = reg::a0; r <= reg::a3; ++r) h.set_reg(r, 0xA0 + r);
    h.set_reg(reg::ra, 0);
    const uint32_t v0 = h.call(vsync_callback);
    EXPECT_EQ(v0, 0x7Bu);
    EXPECT_EQ(sequence_of({res_vsync_task_a, res_vsync_task_b}),
              (std::vector<uint32_t>{res_vsync_task_a, res_vsync_task_b}));
    for (const CallRecord& c : h.calls()) {
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(c.a[i], 0xA0 + reg::a0 + i);
    }
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

TEST_F(PlayfieldRoot, AResumeAtAPcTheBodyDoesNotOwnIsABadEntry) {
    struct Case {
        uint32_t wrapper, pc, expected;
    };
    const Case cases[] = {
        {0x80137678, 0x8013767C, 0x80137678},   // inside a block of the root
        {0x80137858, 0x80137654, 0x80137678},   // the root's own start belongs to the plain routine
        {0x801365B8, 0x801365AC, 0x801365B8},   // inside the callback's first block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        h.clear_records();
        psx_func_fn f = h.export_at(c.wrapper);
        ASSERT_NE(f, nullptr);
        h.cpu().pc = c.pc;
        h.expect_bad_entries(true);
        f(&h.cpu());
        h.expect_bad_entries(false);
        ASSERT_EQ(h.bad_entries().size(), 1u);
        EXPECT_EQ(h.bad_entries()[0].expected, c.expected);
        EXPECT_EQ(h.bad_entries()[0].received, c.pc);
        EXPECT_EQ(h.cpu().pc, c.pc);
    }
}

TEST_F(PlayfieldRoot, EveryReturnPointOfTheRootTheCallbackAndTheActuatorSetUpIsAWrapperThatResumesThere) {
    struct Unit {
        uint32_t plain;
        std::vector<uint32_t> wrappers;
    };
    const Unit units[] = {
        {root,
         {0x80137678, 0x80137680, 0x80137688, 0x80137690, 0x80137698, 0x801376A0, 0x801376A8, 0x801376B0,
          0x801376B8, 0x801376C0, 0x801376D0, 0x801376E0, 0x801376FC, 0x80137708, 0x80137710, 0x80137720,
          0x80137728, 0x80137738, 0x80137740, 0x8013774C, 0x80137764, 0x8013777C, 0x8013778C, 0x80137794,
          0x801377D4, 0x80137804, 0x80137818, 0x80137820, 0x80137828, 0x80137834, 0x8013783C, 0x80137858}},
        {vsync_callback, {0x801365B8, 0x801365C0}},
        {pad_setup,
         {0x801362C4, 0x80136344, 0x8013635C, 0x80136380, 0x80136394, 0x801363C8, 0x801363D8, 0x801363F4,
          0x8013641C, 0x80136434, 0x80136480}},
        {0x801364CC, {0x80136508, 0x80136574}},
    };
    std::vector<uint32_t> all_wrappers;
    for (const auto& m : h.modules()) all_wrappers.insert(all_wrappers.end(), m->wrappers.begin(), m->wrappers.end());
    for (const Unit& u : units) {
        SCOPED_TRACE(h.name_of(u.plain));
        EXPECT_NE(h.owner_of(u.plain), 0u);
        EXPECT_EQ(h.owner_of(u.plain), u.plain) << "a plain routine starts here";
        for (uint32_t w : u.wrappers) {
            SCOPED_TRACE(w);
            EXPECT_NE(std::find(all_wrappers.begin(), all_wrappers.end(), w), all_wrappers.end());
            EXPECT_EQ(h.owner_of(w), u.plain);
            // Entered at its own pc, the wrapper resumes there: the time slice stops it at once.
            psx_func_fn f = h.export_at(w);
            ASSERT_NE(f, nullptr);
            h.clear_records();
            h.stop_at_block(w);
            h.cpu().pc = w;
            f(&h.cpu());
            EXPECT_TRUE(h.bad_entries().empty());
            EXPECT_EQ(h.entries(), (std::vector<uint32_t>{w})) << "the wrapper reports its entry";
        }
    }
}

}  // namespace
