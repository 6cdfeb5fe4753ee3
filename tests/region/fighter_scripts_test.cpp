// The animation scripts: the two walkers (the start from a script header and the step to the
// next animation) with the alias bodies behind their inner entries, and the animation step
// of one player and of both.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fighter_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
using fighter_image::anim_at;

constexpr uint32_t scratch = 0x80186000;        // a script written by a case
constexpr uint32_t anim_long = 0x80187000;      // an animation record of 256 frames
constexpr uint16_t mark_before = 77;            // anim_mark before a step walk
constexpr uint32_t anim_before = 0x80188880;    // anim before a walk

class FighterScripts : public FighterHost {
protected:
    void SetUp() override {
        FighterHost::SetUp();
        h.write16(anim_long + anim_rec::frames, 256);
    }
    uint32_t half(uint32_t k) const { return scratch + 2 * k; }
    void write_halves(const std::vector<uint16_t>& v) {
        for (uint32_t k = 0; k < v.size(); ++k) h.write16(half(k), v[k]);
    }
};

TEST_F(FighterScripts, ExportsTheWalkersAndTheirInnerEntries) {
    const Module& m = *h.modules().front();
    const ExportedRoutine routines[] = {
        {rg_script_step, {rg_script_step_loop}},
        {rg_script_step_mark, {rg_script_step_next, rg_script_step_select}},
        {rg_script_start, {rg_script_start_loop}},
        {rg_script_start_mark, {rg_script_start_next, rg_script_start_select}},
        {rg_anim_step, {}},
        {rg_anim_step_both, {}},
    };
    for (const ExportedRoutine& r : routines) {
        expect_exports(m, r);
        expect_refusals(h, r);
    }
    // The alias bodies take only their own stretch: not the blocks before their first entry.
    expect_body_entry(rg_script_start_loop, 0x8010A2BC, false);
    expect_body_entry(rg_script_start_loop, 0x8010A354, true);
    expect_body_entry(rg_script_start_next, rg_script_start_mark, false);
    expect_body_entry(rg_script_start_next, rg_script_start_select, true);
    expect_body_entry(rg_script_step_loop, 0x8010A218, false);
    expect_body_entry(rg_script_step_loop, 0x8010A24C, true);
    expect_body_entry(rg_script_step_next, rg_script_step_mark, false);
    // The plain routines resume at every block of the walk.
    const std::pair<uint32_t, std::vector<uint32_t>> blocks[] = {
        {rg_script_step, {0x8010A218, 0x8010A220, 0x8010A238, 0x8010A24C}},
        {rg_script_step_mark, {0x8010A268, 0x8010A284}},
        {rg_script_start, {0x8010A2BC, 0x8010A2C8, 0x8010A2D4, 0x8010A2E4, 0x8010A2EC, 0x8010A2FC, 0x8010A304,
                           0x8010A310, 0x8010A334, 0x8010A33C, 0x8010A34C, 0x8010A354, 0x8010A368}},
        {rg_script_start_mark, {0x8010A384, 0x8010A3A0}},
        {rg_anim_step, {0x80109F70, 0x80109F98, 0x80109FA0, 0x80109FB0, 0x80109FB8, 0x80109FCC, 0x80109FE0,
                        0x80109FE8, 0x8010A004, 0x8010A024, 0x8010A030, 0x8010A034, 0x8010A060, 0x8010A068}},
    };
    for (const auto& [routine, pcs] : blocks)
        for (uint32_t pc : pcs) expect_body_entry(routine, pc, true);
}

// The header's flags choose the placement halfwords that follow it; other bits are ignored.
TEST_F(FighterScripts, StartTakesThePlacementTheHeaderCarries) {
    struct Case {
        uint16_t flags;
        std::vector<uint16_t> values;
        int16_t x, y, z, heading;   // expected; 1, 2, 3, 4 where untouched
    };
    const Case cases[] = {
        {0x0000, {}, 1, 2, 3, 4},
        {0x0001, {100}, 100, 2, 3, 4},
        {0x0002, {0xFFE5}, 1, -27, 3, 4},
        {0x0004, {0xFF80}, 1, 2, -128, 4},
        {0x0008, {0xF800}, 1, 2, 3, -2048},
        {0x0005, {7, 9}, 7, 2, 9, 4},
        {0x000F, {10, 20, 30, 40}, 10, 20, 30, 40},
        {0xFFF0, {}, 1, 2, 3, 4},
        {0xFFFA, {11, 12}, 1, 11, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        const uint32_t r = player(0);
        set16(0, P::place, 1);
        set16(0, P::place + 2, 2);
        set16(0, P::place + 4, 3);
        set16(0, P::heading, 4);
        set16(0, P::anim_pos, 999);
        set16(0, P::anim_mark, 5);
        std::vector<uint16_t> v{c.flags};
        v.insert(v.end(), c.values.begin(), c.values.end());
        v.push_back(2);    // animation 2 at speed 40
        v.push_back(40);
        write_halves(v);
        h.call(rg_script_start, {r, scratch});
        EXPECT_EQ(field16(0, P::place), c.x);
        EXPECT_EQ(field16(0, P::place + 2), c.y);
        EXPECT_EQ(field16(0, P::place + 4), c.z);
        EXPECT_EQ(field16(0, P::heading), c.heading);
        EXPECT_EQ(field32(0, P::anim), anim_at(2));
        EXPECT_EQ(field32(0, P::anim_cursor), half(static_cast<uint32_t>(v.size()) - 1));   // the speed
        EXPECT_EQ(field16(0, P::anim_pos), 0);
        EXPECT_EQ(field16(0, P::anim_mark), 0);
    }
}

// One walk, taken by both walkers from the same first entry: the start from a header of
// flags 0 just before it, the step from a cursor on it.
struct Walk {
    const char* name;
    std::vector<uint16_t> halves;
    uint32_t first;      // the first entry walked (the start's header is the halfword before)
    int anim;            // the animation selected, -1: an end entry
    int32_t cursor;      // halfword the cursor is left on (relative to the script)
    int mark;            // the last mark walked, -1: none
};
const Walk walks[] = {
    {"index", {0, 2, 40}, 1, 2, 2, -1},
    {"mark, index", {0, 0x8007, 1, 10}, 1, 1, 3, 7},
    {"marks 255 and 0", {0, 0x80FF, 0x8000, 3, 5}, 1, 3, 4, 0},
    {"mark 255", {0, 0x80FF, 2, 1}, 1, 2, 3, 255},
    {"end", {7, 0, 0x8100}, 2, -1, 1, -1},
    {"mark, end", {0, 0x8003, 0x81AA}, 1, -1, 1, 3},
    {"jump back to an index", {3, 7, 0, 0xFFFC}, 3, 3, 1, -1},
    {"mark, jump, index", {3, 7, 0, 0x8009, 0xFFFB}, 3, 3, 1, 9},
    {"mark, jump, mark, index", {1, 0x8004, 2, 4, 0, 0x8005, 0xFFFA}, 5, 2, 3, 4},
    {"jump to an end", {0x8123, 0, 0xFFFD}, 2, -1, -1, -1},
    {"mark, jump to an end", {0x8100, 0, 0x8001, 0xFFFC}, 2, -1, -1, 1},
    {"jump, jump, index", {2, 6, 0xFFFD, 0, 0xFFFD}, 4, 2, 1, -1},
};

TEST_F(FighterScripts, StartWalksToTheFirstAnimation) {
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        write_halves(w.halves);
        set32(0, P::anim, anim_before);
        set16(0, P::anim_mark, mark_before);
        h.call(rg_script_start, {player(0), half(w.first - 1)});
        EXPECT_EQ(field32(0, P::anim), w.anim < 0 ? anim_before : anim_at(static_cast<uint32_t>(w.anim)));
        EXPECT_EQ(field32(0, P::anim_cursor), scratch + static_cast<uint32_t>(2 * w.cursor));
        EXPECT_EQ(field16(0, P::anim_mark), w.mark < 0 ? 0 : w.mark);
        EXPECT_EQ(field16(0, P::anim_pos), 0);
    }
}

TEST_F(FighterScripts, StepWalksFromTheCursorAndReportsTheEnd) {
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        write_halves(w.halves);
        set32(1, P::anim, anim_before);
        set16(1, P::anim_mark, mark_before);
        set16(1, P::anim_pos, 1234);
        set32(1, P::anim_cursor, half(w.first));
        EXPECT_EQ(h.call(rg_script_step, {player(1)}), w.anim < 0 ? 1u : 0u);
        EXPECT_EQ(field32(1, P::anim), w.anim < 0 ? anim_before : anim_at(static_cast<uint32_t>(w.anim)));
        EXPECT_EQ(field32(1, P::anim_cursor), scratch + static_cast<uint32_t>(2 * w.cursor));
        EXPECT_EQ(field16(1, P::anim_mark), w.mark < 0 ? mark_before : w.mark);
        EXPECT_EQ(field16(1, P::anim_pos), 1234);   // the step leaves the position alone
    }
}

// The fixture's scripts as the round flow starts them.
TEST_F(FighterScripts, StartPlacesAndSelectsFromTheCharactersScripts) {
    using fighter_image::script_half;
    h.call(rg_script_start, {player(1), fighter_image::script_end.at});
    EXPECT_EQ(field16(1, P::place), 10);
    EXPECT_EQ(field16(1, P::place + 2), -27);
    EXPECT_EQ(field16(1, P::place + 4), -128);
    EXPECT_EQ(field16(1, P::heading), -2048);
    EXPECT_EQ(field32(1, P::anim), anim_at(3));
    EXPECT_EQ(field32(1, P::anim_cursor), script_half(fighter_image::script_end, 6));
    h.call(rg_script_start, {player(0), fighter_image::script_marks.at});
    EXPECT_EQ(field16(0, P::place), 5);
    EXPECT_EQ(field16(0, P::place + 2), 6);
    EXPECT_EQ(field16(0, P::place + 4), fighter_image::place_z0);
    EXPECT_EQ(field16(0, P::anim_mark), 2);
    EXPECT_EQ(field32(0, P::anim), anim_at(0));
}

// ---- the animation step ----

// One step: the speed at the cursor added; at the end of the animation the entry after the
// speed walked, the fraction carried (or the last position kept at an end entry).
TEST_F(FighterScripts, AnimationStepAdvancesAndWalksOnAtTheEnd) {
    struct Case {
        const char* name;
        uint32_t anim;       // animation playing
        uint16_t pos, speed;
        std::vector<uint16_t> after;   // entries after the speed
        uint32_t anim_after;
        uint16_t pos_after;
        uint32_t cursor_after;   // halfword of the script (the speed is halfword 1)
        int mark;
    };
    const uint32_t a0 = anim_at(0), a1 = anim_at(1), a2 = anim_at(2);   // 10, 4, 1 frames
    const Case cases[] = {
        {"speed 0", a0, 100, 0, {1, 8}, a0, 100, 1, -1},
        {"last position inside", a0, 1263, 16, {1, 8}, a0, 1279, 1, -1},
        {"first position outside", a0, 1264, 16, {1, 8}, a1, 0, 3, -1},
        {"the fraction carries", a0, 1270, 20, {1, 8}, a1, 10, 3, -1},
        {"whole frames past the end are dropped", a0, 1200, 300, {2, 8}, a2, 92, 3, -1},
        {"an end keeps the last frame", a1, 500, 20, {0x8100}, a1, 511, 1, -1},
        {"an end after a mark", a2, 120, 8, {0x8004, 0x81FF}, a2, 127, 2, 4},
        {"a mark, then an index", a1, 500, 20, {0x80FE, 2, 5}, a2, 8, 4, 0xFE},
        {"a jump back to the animation", a1, 500, 20, {0xFFFD}, a1, 8, 1, -1},
        {"256 frames never end", anim_long, 0x7FF0, 0x20, {1, 8}, anim_long, 0x8010, 1, -1},
        {"256 frames past 0x10000", anim_long, 0xFFF0, 0x20, {1, 8}, anim_long, 0x0010, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> v{1, c.speed};   // animation 1 and the speed
        v.insert(v.end(), c.after.begin(), c.after.end());
        write_halves(v);
        set32(0, P::anim, c.anim);
        set16(0, P::anim_pos, c.pos);
        set16(0, P::anim_mark, mark_before);
        set32(0, P::anim_cursor, half(1));
        h.call(rg_anim_step, {player(0)});
        EXPECT_EQ(field32(0, P::anim), c.anim_after);
        EXPECT_EQ(h.read16(player(0) + P::anim_pos), c.pos_after);
        EXPECT_EQ(field32(0, P::anim_cursor), half(c.cursor_after));
        EXPECT_EQ(field16(0, P::anim_mark), c.mark < 0 ? mark_before : c.mark);
    }
}

// After the playback the body is built at the placement (read signed) with pose[1] cleared,
// then its points derived.
TEST_F(FighterScripts, AnimationStepBuildsTheBodyAtThePlacement) {
    write_halves({0, 16, 0x8100});
    set32(1, P::anim_cursor, half(1));
    set16(1, P::place, -300);
    set16(1, P::place + 2, -27);
    set16(1, P::place + 4, 340);
    set16(1, P::heading, 0xF800);
    for (int k = 0; k < 4; ++k) set16(1, P::pose + 8 + 2 * k, 0x1111 * (k + 1));
    h.call(rg_anim_step, {player(1)});
    EXPECT_EQ(field16(1, P::pose + 8), 0);
    EXPECT_EQ(field16(1, P::pose + 10), 0);
    EXPECT_EQ(field16(1, P::pose + 12), 0);
    EXPECT_EQ(field16(1, P::pose + 14), 0x4444);   // the fourth halfword stays
    expect_calls(h.calls_to(rg_body_placed), {{rg_body_placed, {player(1), 0xFFFFFED4, 0xFFFFFFE5, 340, 0xFFFFF800, 0}}});
    expect_calls(h.calls_to(rg_body_points), {{rg_body_points, {player(1)}}});
    EXPECT_LT(h.calls_to(rg_body_placed)[0].seq, h.calls_to(rg_body_points)[0].seq);
}

TEST_F(FighterScripts, BothPlayersStepPlayer0First) {
    for (uint32_t i = 0; i < 2; ++i) {
        set32(i, P::anim_cursor, fighter_image::script_half(fighter_image::script_loop, 2));   // speed 32
        set16(i, P::anim_pos, 0);
    }
    h.call(rg_anim_step_both);
    expect_calls(h.calls_to(rg_anim_step), {{rg_anim_step, {player(0)}}, {rg_anim_step, {player(1)}}});
    expect_calls(h.calls_to(rg_body_placed), {{rg_body_placed, {player(0)}}, {rg_body_placed, {player(1)}}});
    EXPECT_EQ(field16(0, P::anim_pos), 32);
    EXPECT_EQ(field16(1, P::anim_pos), 32);
}

}  // namespace
