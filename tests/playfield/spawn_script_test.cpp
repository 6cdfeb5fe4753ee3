// The spawn script step (0x8013B530) over a synthetic script with the real spawner, word
// copy, slot count, edge-warning setters and text routines of the module: the start delay,
// edge spawns and their warnings, waits, wait until clear, direction, level up, the level
// shown in the text box (nothing at 101), restart from the next frame, the spawner's limit
// and the refusal of kinds and edges a script may not hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
using Cmd = std::array<int, 4>;                   // opcode, A, B, C

constexpr uint32_t scratch = 0x1F800000;
constexpr uint32_t slot(uint32_t i) { return gv_obj_slots + obj_slot_rec::size * i; }
constexpr uint32_t obj(uint32_t i) { return slot(i) + obj_slot_rec::obj; }
constexpr uint32_t play(uint32_t field) { return gv_play + field; }
constexpr uint32_t kGuardWord = 0xC0FFEE11;        // around gv_edge_warn and after the templates

class SpawnScript : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        // Five templates, word n of kind k = k << 16 | n; z is not 0xA40 in any of them.
        for (uint32_t k = 0; k <= obj_kind_count; ++k)
            for (uint32_t n = 0; n < obj_rec::size / 4; ++n)
                h.write32(gv_obj_templates + obj_rec::size * k + 4 * n, k < obj_kind_count ? k << 16 | n : kGuardWord);
        h.write32(gv_edge_warn - 4, kGuardWord);
        h.write32(gv_edge_warn, 0);
        h.write32(gv_edge_warn + 4, kGuardWord);
        h.write_string(gv_level_text, "LEVEL ???");
        h.fill(gv_text_box, text_box_rec::size, 0);
        h.write32(play(play_rec::time_left), 0xFFFFFFFF);
        h.write16(play(play_rec::variant), play_variant_free);
        h.fill(gv_slots, slot_rec::size * 2, 0);
        h.write8(gv_slots + slot_rec::state, slot_state_playing);
        h.call(init_play);
    }
    void script(const std::vector<Cmd>& cmds) {
        for (size_t i = 0; i < cmds.size(); ++i)
            for (size_t b = 0; b < 4; ++b)
                h.write8(gv_spawn_script + 4 * static_cast<uint32_t>(i) + static_cast<uint32_t>(b),
                         static_cast<uint32_t>(cmds[i][b]) & 0xFF);
    }
    // Past the start delay: the next step runs the first command.
    void start_now() { h.write32(play(play_rec::start_delay), 0); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) h.call(spawn_step);
    }
    uint32_t at() { return h.read32(play(play_rec::script)); }
    uint32_t command(uint32_t n) { return gv_spawn_script + 4 * n; }
    int32_t level() { return static_cast<int32_t>(h.read32(play(play_rec::level))); }
    std::vector<uint8_t> edges() { return h.read_bytes(gv_edge_warn, edge_count); }
    psxhost::Recorded<uint32_t> kinds() {
        psxhost::Recorded<uint32_t> k{"the kind words of the object slots"};
        for (uint32_t i = 0; i < obj_slot_count; ++i) k.push_back(h.read32(slot(i)));
        return k;
    }
};

TEST_F(SpawnScript, TheSetUpStartsTheScriptWithItsDelayAndLeavesTheRest) {
    h.write32(play(play_rec::level), 77);
    h.write32(play(play_rec::wait), 9);
    h.write32(play(play_rec::best_score), 1234);
    h.call(init_play);
    EXPECT_EQ(at(), gv_spawn_script);
    EXPECT_EQ(h.read_bytes(play(play_rec::spawn_dir), 6), (std::vector<uint8_t>{0, 0, 0, 0x10, 0, 0}));
    EXPECT_EQ(h.read32(play(play_rec::wait)), 0u);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(h.read32(play(play_rec::level_text)), gv_level_text);
    EXPECT_EQ(h.read32(play(play_rec::start_delay)), 300u);
    EXPECT_EQ(h.read32(play(play_rec::time_left)), 0xFFFFFFFFu);
    EXPECT_EQ(h.read16(play(play_rec::variant)), play_variant_free);
    EXPECT_EQ(h.read32(play(play_rec::best_score)), 1234u);
}

TEST_F(SpawnScript, TheDelayRunsOnlyWhileASlotIsInUseAndTheFirstCommandRunsOnFrame301) {
    script({{spawn_op_level_up, 0, 0, 0}, {spawn_op_restart, 0, 0, 0}});
    h.write8(gv_slots + slot_rec::state, slot_state_out);
    step(400);
    EXPECT_EQ(h.read32(play(play_rec::start_delay)), 300u) << "halted with no slot in use";
    h.write8(gv_slots + slot_rec::size + slot_rec::state, slot_state_joined);
    step(300);
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(at(), gv_spawn_script);
    step();
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(at(), command(1));
}

TEST_F(SpawnScript, ASpawnCopiesTheTemplateAtThePointWithTheDirectionAndAdvances) {
    script({{spawn_op_direction, 0, 2, -3}, {spawn_op_spawn, 2, 10, -5}, {spawn_op_spawn, 4, -1, 1}});
    start_now();
    step();
    EXPECT_EQ(h.read16(play(play_rec::spawn_dir)), 128u);
    EXPECT_EQ(h.read16(play(play_rec::spawn_dir) + 2), static_cast<uint16_t>(-192));
    step(2);
    EXPECT_EQ(at(), command(3));
    EXPECT_EQ(kinds()[0], 3u);
    EXPECT_EQ(kinds()[1], 5u);
    EXPECT_EQ(h.read16(scratch), static_cast<uint16_t>(-19)) << "the last point stays in the scratchpad";
    EXPECT_EQ(h.read16(scratch + 2), 12u);
    // Slot 0: kind 2's template with the point (190, -60), z 0xA40, no velocity, the
    // direction of command 3 and chase target 0; slot 1 targets the second point.
    for (uint32_t n = 0; n < obj_rec::size / 4; ++n) {
        const uint32_t off = 4 * n;
        uint32_t want = 2u << 16 | n;
        if (off == obj_rec::pos) want = 190;
        if (off == obj_rec::pos + 4) want = static_cast<uint32_t>(-60);
        if (off == obj_rec::pos + 8) want = play_plane_z;
        if (off == obj_rec::vel || off == obj_rec::vel + 4) want = 0;
        if (off == obj_rec::dir) want = 0xFF400080;
        if (off == (obj_rec::target & ~3u)) want = (want & 0xFFFF) | 0u << 16;
        EXPECT_EQ(h.read32(obj(0) + off), want) << "offset " << off;
    }
    EXPECT_EQ(h.read16(obj(1) + obj_rec::target), 1u);
    EXPECT_EQ(h.read32(obj(1) + obj_rec::pos + 4), 12u);
    EXPECT_EQ(h.read32(slot(2)), 0u);
}

TEST_F(SpawnScript, AnEdgeSpawnWarnsAtTheFirstEdgeItsPointLiesOn) {
    struct Case {
        int b, c;
        int edge;                                 // -1: none
    };
    const Case cases[] = {{127, 5, edge_right},  {-127, 127, edge_left}, {5, 127, edge_bottom},
                          {5, -127, edge_top},   {127, -127, edge_right}, {126, 5, -1},
                          {-126, -126, -1},      {5, 5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.b) + ", " + std::to_string(c.c));
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        h.write32(gv_edge_warn, 0);
        script({{spawn_op_spawn, 1, c.b, c.c}});
        h.write32(play(play_rec::script), gv_spawn_script);
        start_now();
        step();
        EXPECT_EQ(at(), command(1));
        EXPECT_EQ(h.read32(obj(0) + obj_rec::pos), static_cast<uint32_t>(19 * c.b));
        EXPECT_EQ(h.read32(obj(0) + obj_rec::pos + 4), static_cast<uint32_t>(12 * c.c));
        std::vector<uint8_t> want(edge_count, 0);
        if (c.edge >= 0) want[static_cast<size_t>(c.edge)] = edge_spawn_warning;
        EXPECT_EQ(edges(), want);
    }
    // The same edge spawn with no free slot below the limit: nothing placed, no warning.
    h.write32(gv_edge_warn, 0);
    h.write32(slot(0), 1);
    h.write32(slot(1), 1);
    h.write32(play(play_rec::script), gv_spawn_script);
    script({{spawn_op_spawn, 1, 127, 0}});
    step();
    EXPECT_EQ(at(), command(1));
    EXPECT_EQ(edges(), std::vector<uint8_t>(edge_count, 0));
    EXPECT_EQ(kinds()[2], 0u);
}

TEST_F(SpawnScript, AWaitIdlesItsProductOfFrames) {
    struct Case {
        int b, c;
        int idle;
    };
    for (const Case& c : {Case{10, 6, 60}, Case{-1, 5, 0}, Case{0, 9, 0}, Case{-3, -2, 6}}) {
        SCOPED_TRACE(std::to_string(c.b) + " x " + std::to_string(c.c));
        script({{spawn_op_wait, 0, c.b, c.c}, {spawn_op_level_up, 0, 0, 0}, {spawn_op_restart, 0, 0, 0}});
        h.call(init_play);
        start_now();
        step(1 + c.idle);
        EXPECT_EQ(level(), 0) << "still idle";
        step();
        EXPECT_EQ(level(), 1);
    }
}

TEST_F(SpawnScript, WaitUntilClearHoldsTheScriptWhileAnySlotIsUsed) {
    script({{spawn_op_wait_clear, 0, 0, 0}, {spawn_op_level_up, 0, 0, 0}});
    start_now();
    h.write32(slot(15), 4);                       // above any limit, still counted
    step(3);
    EXPECT_EQ(at(), gv_spawn_script);
    h.write32(slot(15), 0);
    EXPECT_EQ(h.call(count_objects), 0u);
    step();
    EXPECT_EQ(at(), command(1));
    EXPECT_EQ(level(), 0) << "the next command runs the frame after";
    step();
    EXPECT_EQ(level(), 1);
}

TEST_F(SpawnScript, TheSlotCountCountsAllSixteen) {
    for (uint32_t i : {0u, 7u, 15u}) h.write32(slot(i), 0x100);
    EXPECT_EQ(h.call(count_objects), 3u);
}

TEST_F(SpawnScript, LevelUpStopsAt101AndShowLevelWritesThreeCharacters) {
    struct Case {
        int32_t level;
        const char* text;                          // nullptr: nothing shown
    };
    const Case cases[] = {{0, "LEVEL 000"}, {7, "LEVEL 007"}, {42, "LEVEL 042"}, {99, "LEVEL 099"},
                          {100, "LEVEL MAX"}, {101, nullptr}};
    start_now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        h.write_string(gv_level_text, "LEVEL ???");
        h.fill(gv_text_box, text_box_rec::size, 0);
        script({{spawn_op_show_level, 0, 0, 0}});
        h.write32(play(play_rec::script), gv_spawn_script);
        h.write32(play(play_rec::level), static_cast<uint32_t>(c.level));
        h.clear_records();
        step();
        EXPECT_EQ(at(), command(1));
        if (!c.text) {
            EXPECT_EQ(h.read_string(gv_level_text), "LEVEL ???");
            EXPECT_TRUE(h.calls_to(open_text_box).empty());
            EXPECT_TRUE(h.calls_to(set_text_style).empty());
            continue;
        }
        EXPECT_EQ(h.read_string(gv_level_text), c.text);
        ASSERT_EQ(h.calls_to(set_text_style).size(), 1u);
        EXPECT_EQ(h.calls_to(set_text_style)[0].a[0], 2u);
        ASSERT_EQ(h.calls_to(open_text_box).size(), 1u);
        const CallRecord box = h.calls_to(open_text_box)[0];
        EXPECT_EQ((std::vector<uint32_t>{box.a[0], box.a[1], box.a[2], box.a[3]}),
                  (std::vector<uint32_t>{136, 112, gv_level_text, 140}));
        EXPECT_EQ(h.read32(gv_text_box + text_box_rec::text), gv_level_text);
    }
    // Level up from 99: 100, then 101, then it stays.
    script({{spawn_op_level_up, 0, 0, 0}, {spawn_op_level_up, 0, 0, 0}, {spawn_op_level_up, 0, 0, 0}});
    h.write32(play(play_rec::script), gv_spawn_script);
    h.write32(play(play_rec::level), 99);
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        step();
        seen.push_back(level());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{100, 101, 101}));
}

TEST_F(SpawnScript, RestartRunsTheFirstCommandFromTheNextFrame) {
    script({{spawn_op_level_up, 0, 0, 0}, {0, 0, 0, 0}, {0x42, 0, 0, 0}, {spawn_op_restart, 0, 0, 0}});
    start_now();
    std::vector<int32_t> levels;
    std::vector<uint32_t> ats;
    for (int i = 0; i < 6; ++i) {
        step();
        levels.push_back(level());
        ats.push_back(at());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 1, 1, 1, 2, 2}));
    EXPECT_EQ(ats, (std::vector<uint32_t>{command(1), command(2), command(3), command(0), command(1), command(2)}));
}

TEST_F(SpawnScript, AKindOrEdgeAScriptMayNotHoldIsRefusedAndTheScriptGoesOn) {
    script({{spawn_op_spawn, 5, 127, 0}, {spawn_op_spawn, 0xFF, 1, 1}, {spawn_op_edge_warn, 4, 9, 0},
            {spawn_op_edge_warn, 0xFF, 9, 0}, {spawn_op_edge_warn, 3, 9, 0}, {spawn_op_spawn, 4, 1, 1}});
    start_now();
    step(4);
    EXPECT_EQ(at(), command(4));
    EXPECT_EQ(kinds(), std::vector<uint32_t>(obj_slot_count, 0)) << "no object from kind 5 or 255";
    EXPECT_EQ(h.read32(gv_edge_warn), 0u);
    EXPECT_EQ(h.read32(gv_edge_warn + 4), kGuardWord) << "nothing stored past the last edge";
    EXPECT_EQ(h.read32(gv_edge_warn - 4), kGuardWord);
    step(2);
    EXPECT_EQ(edges(), (std::vector<uint8_t>{0, 0, 0, 9})) << "edge 3 is the last one";
    EXPECT_EQ(kinds()[0], 5u) << "kind 4 is the last one";
}

TEST_F(SpawnScript, TheSpawnerFillsTheFirstFreeSlotBelowItsLimit) {
    // limit = level / 10 + 2, at most 16: the first `used` slots are taken.
    struct Case {
        int32_t level;
        uint32_t used;
        int slot;                                  // -1: no slot (v0 = 1)
    };
    const Case cases[] = {{0, 1, 1},    {0, 2, -1},   {9, 2, -1},   {10, 2, 2},   {10, 3, -1},
                          {139, 14, 14}, {139, 15, -1}, {140, 15, 15}, {160, 15, 15}, {160, 16, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + ", " + std::to_string(c.used) + " used");
        h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
        for (uint32_t i = 0; i < c.used; ++i) h.write32(slot(i), 1);
        h.write32(play(play_rec::level), static_cast<uint32_t>(c.level));
        h.write16(scratch, 0x0123);
        h.write16(scratch + 2, 0xFFFE);
        const uint32_t v0 = h.call(spawn_object, {3, scratch});
        std::vector<uint32_t> want(obj_slot_count, 0);
        for (uint32_t i = 0; i < c.used; ++i) want[i] = 1;
        if (c.slot < 0) {
            EXPECT_EQ(v0, 1u);
        } else {
            EXPECT_EQ(v0, 0u);
            want[static_cast<size_t>(c.slot)] = 4;
            EXPECT_EQ(h.read32(obj(static_cast<uint32_t>(c.slot)) + obj_rec::pos + 4), 0xFFFFFFFEu);
            EXPECT_EQ(h.read16(obj(static_cast<uint32_t>(c.slot)) + obj_rec::target), static_cast<uint32_t>(c.slot) & 1);
        }
        EXPECT_EQ(kinds(), want);
    }
    // Level 0 with slots 0 and 1 used fails although 2..15 are free.
    h.fill(gv_obj_slots, obj_slot_rec::size * obj_slot_count, 0);
    h.write32(slot(0), 1);
    h.write32(slot(1), 2);
    h.write32(play(play_rec::level), 0);
    EXPECT_EQ(h.call(spawn_object, {0, scratch}), 1u);
}

TEST_F(SpawnScript, TheWordCopyCopiesTheRoundedUpWordCount) {
    constexpr uint32_t src = 0x80120000, dst = 0x80120100;
    for (uint32_t n = 0; n < 8; ++n) h.write32(src + 4 * n, 0xA0 + n);
    struct Case {
        int32_t bytes;
        uint32_t words;
    };
    for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{-4, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{28, 7}}) {
        SCOPED_TRACE(c.bytes);
        h.fill(dst, 32, 0xEE);
        h.call(copy_words, {dst, src, static_cast<uint32_t>(c.bytes)});
        for (uint32_t n = 0; n < 8; ++n) EXPECT_EQ(h.read32(dst + 4 * n), n < c.words ? 0xA0 + n : 0xEEEEEEEEu) << n;
    }
}

TEST_F(SpawnScript, TheEdgeSettersStoreOneTimerOrClearAllFour) {
    h.call(set_edge_warning, {2, 0x1234});
    EXPECT_EQ(edges(), (std::vector<uint8_t>{0, 0, 0x34, 0}));
    h.call(set_edge_warning, {0, 0xFFFFFFFF});
    EXPECT_EQ(edges(), (std::vector<uint8_t>{0xFF, 0, 0x34, 0}));
    h.call(clear_edge_warnings);
    EXPECT_EQ(h.read32(gv_edge_warn), 0u);
    EXPECT_EQ(h.read32(gv_edge_warn + 4), kGuardWord);
}

}  // namespace
