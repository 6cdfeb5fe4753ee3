// The scene entry (0x80137AC0), run from the scenestream module in the reference host:
// the scene played by selector, the reload of archive entry 12, and the next game mode
// (and scene number) that each case block of gv_ss_next_mode_cases writes.
//
// Stand-ins: the scene player (recorded, answering as the test says), the resident loader
// (res_poll_file_load answers from a script) and mode routines. The test's case table maps
// selector s to the case blocks in reverse order, to show that the table decides.
#include <gtest/gtest.h>

#include <vector>

#include "player_fixture.h"

namespace {

using namespace sstest;
using namespace psxhost;

struct CaseBlock {
    uint32_t pc;
    uint16_t mode;
    int scene;           // -1: scene_id not written
    int option;          // -1: res_set_mode_option not called, else its a0
    bool status;         // res_set_status(11, 5) before the mode
    bool loads_scene;    // res_start_entry_load(1, scene) and its wait
};
const CaseBlock blocks[9] = {
    {0x80137B5C, 8, 1, -1, false, false},  {0x80137B80, 13, -1, 1, false, false},
    {0x80137BA8, 3, -1, -1, false, false}, {0x80137BC4, 11, 78, -1, false, true},
    {0x80137C18, 29, -1, 4, false, false}, {0x80137C40, 13, -1, 5, false, false},
    {0x80137C68, 35, -1, -1, false, false}, {0x80137C84, 10, 6, -1, true, false},
    {0x80137CB4, 11, 86, -1, false, true},
};
constexpr uint16_t old_mode = 0x4444, old_scene = 0x5555;

class SceneEntry : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        stub({res_wait_vsync, res_start_entry_load, res_service_file_load, res_set_mode_option, res_set_status});
        h.stand_in(scene_player, [this](Host& host) { host.ret(player_result); });
        h.stand_in_value(res_poll_file_load, 0xFFFFFFFF);
        for (uint32_t s = 0; s < 9; ++s) h.write32(gv_ss_next_mode_cases + 4 * s, blocks[8 - s].pc);
        h.write16(game_mode, old_mode);
        h.write16(scene_id, old_scene);
    }
    uint32_t run(uint32_t selector) {
        h.clear_records();
        h.write16(game_mode, old_mode);
        h.write16(scene_id, old_scene);
        h.write16(menu_sel, selector);
        return h.call(scene_entry);
    }
    uint32_t player_result = 0;
};

TEST_F(SceneEntry, EachCaseBlockWritesItsModeAndScene) {
    for (uint32_t s = 0; s < 9; ++s) {
        const CaseBlock& b = blocks[8 - s];
        SCOPED_TRACE(testing::Message() << "selector " << s << " block " << std::hex << b.pc);
        EXPECT_EQ(run(s), 0u);
        EXPECT_EQ(h.read16(game_mode), b.mode);
        EXPECT_EQ(h.read16(scene_id), b.scene < 0 ? old_scene : static_cast<uint32_t>(b.scene));
        EXPECT_EQ(h.read16(menu_sel), s) << "the selector is only read";

        const auto options = h.calls_to(res_set_mode_option);
        ASSERT_EQ(options.size(), b.option < 0 ? 0u : 1u);
        if (b.option >= 0) {
            EXPECT_EQ(options[0].a[0], static_cast<uint32_t>(b.option));
            EXPECT_GT(options[0].seq, first_write(game_mode));
        }
        const auto status = h.calls_to(res_set_status);
        ASSERT_EQ(status.size(), b.status ? 1u : 0u);
        if (b.status) {
            EXPECT_EQ(status[0].a[0], 11u);
            EXPECT_EQ(status[0].a[1], 5u);
            EXPECT_LT(status[0].seq, first_write(game_mode)) << "the status comes first";
        }
        const auto loads = h.calls_to(res_start_entry_load);
        ASSERT_EQ(loads.size(), b.loads_scene ? 2u : 1u);
        EXPECT_EQ(loads[0].a[0], 0u);
        EXPECT_EQ(loads[0].a[1], 12u);
        if (b.loads_scene) {
            EXPECT_EQ(loads[1].a[0], 1u);
            EXPECT_EQ(loads[1].a[1], static_cast<uint32_t>(b.scene));
            EXPECT_LT(first_write(game_mode), loads[1].seq);
            EXPECT_LT(first_write(scene_id), loads[1].seq);
            EXPECT_EQ(h.calls_to(res_poll_file_load).size(), 2u) << "the load is waited for";
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SceneEntry, PlaysTheSceneThenReloadsEntryTwelveWaitingForTheLoader) {
    h.stand_in_values(res_poll_file_load, {0, 0, 7});
    run(6);   // the block writing mode 3 only
    const std::vector<uint32_t> want = {res_wait_vsync,       scene_player,      res_start_entry_load,
                                        res_poll_file_load,   res_service_file_load, res_wait_vsync,
                                        res_poll_file_load,   res_service_file_load, res_wait_vsync,
                                        res_poll_file_load};
    EXPECT_EQ(h.call_sequence(), want);
    for (const CallRecord& c : h.calls_to(res_wait_vsync)) EXPECT_EQ(c.a[0], 2u);
    EXPECT_EQ(h.calls_to(scene_player)[0].a[0], 6u);
    EXPECT_LT(h.calls_to(scene_player)[0].seq, first_write(game_mode));
}

TEST_F(SceneEntry, SecondLoadWaitsLikeTheFirst) {
    // Selectors 5 and 0 reach the two loading blocks (scenes 78 and 86): the second wait
    // polls 0 twice before the load is over.
    struct Case {
        uint32_t selector, scene;
    };
    for (const Case& c : {Case{5, 78}, Case{0, 86}}) {
        SCOPED_TRACE(c.selector);
        h.stand_in_values(res_poll_file_load, {0, 1, 0, 0, 0xFFFFFFFF});
        run(c.selector);
        EXPECT_EQ(h.calls_to(res_poll_file_load).size(), 5u);
        EXPECT_EQ(h.calls_to(res_service_file_load).size(), 3u);
        EXPECT_EQ(h.calls_to(res_wait_vsync).size(), 4u);
        EXPECT_EQ(h.read16(scene_id), c.scene);
        EXPECT_EQ(h.calls_to(res_start_entry_load).back().a[1], c.scene);
    }
}

TEST_F(SceneEntry, PlayerResultDoesNotChangeTheNextMode) {
    for (uint32_t result : {0u, 1u}) {
        player_result = result;
        run(6);   // the block writing mode 3
        EXPECT_EQ(h.read16(game_mode), 3u) << result;
    }
}

TEST_F(SceneEntry, SelectorsPastTheCasesWriteNoModeAndPastTheDescriptorsPlayNothing) {
    struct Case {
        uint32_t selector;
        bool played;
    };
    for (const Case& c : {Case{9, true}, Case{10, false}, Case{0xFFFF, false}}) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(run(c.selector), 0u);
        EXPECT_EQ(h.calls_to(scene_player).size(), c.played ? 1u : 0u);
        EXPECT_EQ(h.read16(game_mode), old_mode);
        EXPECT_EQ(h.read16(scene_id), old_scene);
        EXPECT_EQ(h.calls_to(res_start_entry_load).size(), 1u) << "entry 12 is reloaded all the same";
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

TEST_F(SceneEntry, UnknownCaseAddressLeavesAsARegisterJump) {
    constexpr uint32_t elsewhere = 0x80150000;
    const auto reached = h.ends_run_at(elsewhere);
    h.write32(gv_ss_next_mode_cases + 4 * 2, elsewhere);
    run(2);
    EXPECT_EQ(*reached, 1u);
    EXPECT_EQ(h.read16(game_mode), old_mode);
}

}  // namespace
