// The player set-up (both records, the record head with its GPU primitives, the motion
// state) and the round resets and small player routines.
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

// The opponent's phase restart only records its call: it reads the opponent's profile, which
// the round reset's case leaves as the fill pattern.
void pending_callees(Host& h) { h.stand_in_value(rg_cpu_phase_reset, 0, "opponent phase restart"); }

constexpr uint8_t pattern = 0xA5;

class FighterSetup : public FighterHost {
protected:
    void SetUp() override {
        FighterHost::SetUp();
        pending_callees(h);
    }
    void fill_records() {
        for (uint32_t i = 0; i < 2; ++i) h.fill(player(i), region_player_size, pattern);
    }
    uint32_t byte(uint32_t i, int32_t off) { return h.read8(player(i) + static_cast<uint32_t>(off)); }
    uint32_t half(uint32_t i, int32_t off) { return h.read16(player(i) + static_cast<uint32_t>(off)); }
    std::vector<uint32_t> calls_among(std::initializer_list<uint32_t> pcs) {
        std::vector<uint32_t> v;
        for (uint32_t pc : h.call_sequence())
            for (uint32_t p : pcs)
                if (pc == p) v.push_back(pc);
        return v;
    }
};

TEST_F(FighterSetup, ExportsTheSetUpAndTheResets) {
    const Module& m = *h.modules().front();
    for (uint32_t pc : {rg_player_clear_motion, rg_player_head, rg_players_setup, rg_round_reset, rg_players_empty_a,
                        rg_player_first_anim, rg_players_empty_b, rg_players_refill, rg_players_first_anim,
                        rg_players_place, rg_angle_diff}) {
        expect_exports(m, {pc, {}});
        expect_refusals(h, {pc, {}});
    }
    // The angle difference resumes at each of its blocks.
    for (uint32_t pc : {0x8010A1E0, 0x8010A1E8, 0x8010A1EC})
        expect_body_entry(rg_angle_diff, pc, true);
}

// Player 1's mode, read before anything is written, decides its distance: the set-up and the
// placement for the fights place alike.
TEST_F(FighterSetup, BothPlayersArePlacedFacingEachOther) {
    struct Case {
        int16_t mode1, mode0;
        int16_t z1;
    };
    const Case cases[] = {{19, 0, 128}, {20, 0, 120}, {-1, 0, 128}, {0x7FFF, 0, 120}, {0, 30, 128}};
    for (uint32_t routine : {rg_players_setup, rg_players_place}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(routine) << " mode " << c.mode1);
            fill_records();
            set16(0, P::mode, c.mode0);
            set16(1, P::mode, c.mode1);
            h.call(routine);
            EXPECT_EQ(field16(0, P::place), 0);
            EXPECT_EQ(field16(0, P::place + 2), 0);
            EXPECT_EQ(field16(0, P::place + 4), -128);
            EXPECT_EQ(field16(0, P::heading), 0);
            EXPECT_EQ(field16(0, P::index), 0);
            EXPECT_EQ(field16(1, P::place), 0);
            EXPECT_EQ(field16(1, P::place + 2), 0);
            EXPECT_EQ(field16(1, P::place + 4), c.z1);
            EXPECT_EQ(field16(1, P::heading), 2048);
            EXPECT_EQ(field16(1, P::index), 1);
            EXPECT_EQ(field16(1, P::mode), c.mode1);
            EXPECT_EQ(field16(0, P::mode), c.mode0);
        }
    }
}

TEST_F(FighterSetup, SetUpGivesThePortsByTheSceneOrTheTitle) {
    struct Case {
        uint16_t scene, title;
        int16_t port0, port1;
    };
    const Case cases[] = {{0x1000, 1, 0, 1}, {0x1000, 0, 0, 1}, {0x0000, 1, 1, 0}, {0x0000, 0, 0, 1}, {0xEFFF, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << std::hex << c.scene << " title " << c.title);
        h.write16(gv_scene_flags, c.scene);
        h.write16(gv_title_flag, c.title);
        h.call(rg_players_setup);
        EXPECT_EQ(field16(0, P::port), c.port0);
        EXPECT_EQ(field16(1, P::port), c.port1);
    }
}

// The calls per player in their order, the character data, animation 0 and the count words.
TEST_F(FighterSetup, SetUpPreparesEachPlayerInTurn) {
    fill_records();
    h.write16(gv_down_count, 450);
    h.write16(gv_count_display, 0x0320);
    h.call(rg_players_setup, {0x1234, 0x5678});
    expect_calls(h.calls_to(rg_player_head), {{rg_player_head, {player(0), 0}}, {rg_player_head, {player(1), 1}}});
    expect_calls(h.calls_to(rg_player_clear_motion),
                 {{rg_player_clear_motion, {player(0), 0}}, {rg_player_clear_motion, {player(1), 0}}});
    expect_calls(h.calls_to(rg_cpu_setup), {{rg_cpu_setup, {player(0), 0}}, {rg_cpu_setup, {player(1), 0}}});
    EXPECT_EQ(calls_among({rg_player_head, rg_player_clear_motion, rg_cpu_setup}),
              (std::vector<uint32_t>{rg_player_head, rg_player_clear_motion, rg_cpu_setup, rg_player_head,
                                     rg_player_clear_motion, rg_cpu_setup}));
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field32(i, P::data), fighter_image::char_file[i] + fighter_image::file_word0[i]);
        EXPECT_EQ(field32(i, P::data + 4), fighter_image::char_block[i] + fighter_image::block_word0[i]);
        EXPECT_EQ(field32(i, P::data + 8), fighter_image::char_file[i] + fighter_image::file_word1[i]);
        EXPECT_EQ(field32(i, P::anim), anim_at(0));
        EXPECT_EQ(field16(i, P::anim_pos), 0);
        EXPECT_EQ(field16(i, P::anim_mark), 0);
        EXPECT_EQ(field16(i, P::frame), 0);
        EXPECT_EQ(field16(i, P::flags), 0x80);
        EXPECT_EQ(field32(i, P::hud_vals), 0x4000u);
    }
    EXPECT_EQ(h.read16(gv_down_count), 0u);
    EXPECT_EQ(h.read16(gv_count_display), 0u);
}

// ---- the record head and its primitives ----

TEST_F(FighterSetup, HeadSetsFlagsHealthAndTheMeters) {
    fill_records();
    h.call(rg_player_head, {player(1), 0xDEAD});
    EXPECT_EQ(half(1, P::flags), 0x0080u);
    EXPECT_EQ(field32(1, P::hud_vals), 0x4000u);
    EXPECT_EQ(field32(1, P::hud_vals + 4), 0x4000u);
    EXPECT_EQ(half(1, P::fatigue), 0u);
    EXPECT_EQ(half(1, P::exertion), 0u);
    EXPECT_EQ(field32(1, P::anim), 0u);
    EXPECT_EQ(half(1, P::anim_pos), 0u);
    EXPECT_EQ(half(1, P::anim_mark), 0u);
    EXPECT_EQ(field32(1, P::anim_cursor), 0xA5A5A5A5u);   // the cursor is not the head's
    EXPECT_EQ(half(1, P::frame), 0xA5A5u);
    EXPECT_EQ(h.read32(player(0) + P::hud_vals), 0xA5A5A5A5u);   // the other record untouched
}

// quads_a from image 8 (+8 0x2010, +10 0x203F, +12 0x9010, +14 0x903F, page 0x0108, table
// 0x7FC0): corner 1 the midpoint (0x27, 0x58); corners with v of 128 or more leave 0xFFFF in
// the pad halfword after them; the positions are not written.
TEST_F(FighterSetup, HeadBuildsTheQuadsOfBothBuffers) {
    fill_records();
    h.write16(player(0) + P::index, 0);
    h.call(rg_player_head, {player(0), 0});
    for (uint32_t b = 0; b < 2; ++b) {
        for (uint32_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "quads_a " << b << " " << i);
            const int32_t q = P::quads_a + static_cast<int32_t>(320 * b + 40 * i);
            EXPECT_EQ(field32(0, q), 0x09000000u);
            EXPECT_EQ(field32(0, q + 4), 0x2E505050u);
            EXPECT_EQ(field32(0, q + 12), 0x7FC02010u);
            EXPECT_EQ(field32(0, q + 20), 0x01085827u);
            EXPECT_EQ(field32(0, q + 28), i % 2 == 0 ? 0x0000203Fu : 0xFFFF9010u);
            EXPECT_EQ(field32(0, q + 36), 0xFFFF903Fu);
            for (int32_t pos : {8, 16, 24, 32}) EXPECT_EQ(field32(0, q + pos), 0xA5A5A5A5u) << pos;
        }
        for (uint32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "quads_b " << b << " " << i);
            const int32_t q = P::quads_b + static_cast<int32_t>(80 * b + 40 * i);
            EXPECT_EQ(field32(0, q), 0x09A5A5A5u);     // the length only
            EXPECT_EQ(field32(0, q + 4), 0xA5A5A5A5u); // colour and code not written
            EXPECT_EQ(field32(0, q + 12), 0x7F804000u);
            EXPECT_EQ(field32(0, q + 20), 0x0106401Fu);
            EXPECT_EQ(field32(0, q + 28), 0xA5A55F00u);
            EXPECT_EQ(field32(0, q + 36), 0xA5A55F1Fu);
        }
    }
}

TEST_F(FighterSetup, PlayerOnesColourTablesAreOneHigher) {
    h.call(rg_player_head, {player(0), 0});
    h.call(rg_player_head, {player(1), 1});
    for (uint32_t b = 0; b < 2; ++b)
        for (uint32_t i = 0; i < 2; ++i) {
            const int32_t clut = P::quads_b + static_cast<int32_t>(80 * b + 40 * i) + 14;
            EXPECT_EQ(half(0, clut), 0x7F80u);
            EXPECT_EQ(half(1, clut), 0x7F81u);
        }
}

// Twelve draw modes per record: a buffer's four of modes_a, then its two of modes_b, each
// (mode, 0, 1, 21, window 0): length 2, the command 0xE1000215, no window.
TEST_F(FighterSetup, HeadFillsTheDrawModesInOrder) {
    fill_records();
    h.call(rg_player_head, {player(1), 1});
    std::vector<ExpectedCall> want;
    for (uint32_t b = 0; b < 2; ++b) {
        for (uint32_t i = 0; i < 4; ++i) want.push_back({rg_draw_mode_packet, {player(1) + P::modes_a + 48 * b + 12 * i, 0, 1, 21, 0}});
        for (uint32_t i = 0; i < 2; ++i) want.push_back({rg_draw_mode_packet, {player(1) + P::modes_b + 24 * b + 12 * i, 0, 1, 21, 0}});
    }
    expect_calls(h.calls_to(rg_draw_mode_packet), want);
    for (const ExpectedCall& c : want) {
        EXPECT_EQ(h.read8(c.args[0] + 3), 2u);
        EXPECT_EQ(h.read32(c.args[0] + 4), 0xE1000215u);
        EXPECT_EQ(h.read32(c.args[0] + 8), 0u);
    }
    // a quads_b comes before its draw mode: the colour-table store precedes the call
    const auto w = h.writes_in(player(1) + P::quads_b + 14, player(1) + P::quads_b + 16);
    ASSERT_FALSE(w.empty());
    EXPECT_LT(w.back().seq, h.calls_to(rg_draw_mode_packet)[4].seq);
}

// HUD tiles: tile 0's head, then each tile a copy of the one before (colour, x and width
// of tile 0 as they stood), widths 1 for tiles 3 and 4, the colours of tiles 0..2 last.
TEST_F(FighterSetup, HeadBuildsTheHudTiles) {
    fill_records();
    for (uint32_t b = 0; b < 2; ++b) {
        const uint32_t t0 = player(0) + P::hud_tiles + 16 * b;
        h.write16(t0 + 8, 100 + b);       // x
        h.write16(t0 + 12, 50 + b);       // width
        h.write32(t0 + 4, 0x11223344);    // colour and code
    }
    h.call(rg_player_head, {player(0), 0});
    for (uint32_t b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        auto tile = [&](uint32_t k) { return player(0) + P::hud_tiles + 32 * k + 16 * b; };
        const uint32_t colour[5] = {0x6040FFF0, 0x600040E0, 0x600000C8, 0x60223344, 0x60223344};
        const uint32_t width[5] = {50 + b, 50 + b, 50 + b, 1, 1};
        for (uint32_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(h.read32(tile(k)), 0x03A5A5A5u);
            EXPECT_EQ(h.read32(tile(k) + 4), colour[k]);
            EXPECT_EQ(h.read16(tile(k) + 8), 100 + b);
            EXPECT_EQ(h.read16(tile(k) + 10), 200u);
            EXPECT_EQ(h.read16(tile(k) + 12), width[k]);
            EXPECT_EQ(h.read16(tile(k) + 14), 6u);
        }
    }
}

// ---- the motion state ----

// Every listed field 0, both root matrices the program's matrix, the gloves at the cleared
// hit point with the hit point's fourth halfwords; every other byte as it was.
TEST_F(FighterSetup, ClearMotionZeroesTheMotionStateOnly) {
    fill_records();
    h.write16(player(1) + P::hit_point + 6, 0x1234);
    h.write16(player(1) + P::hit_point + 14, 0x5678);
    const std::vector<uint8_t> before = h.read_bytes(player(1), region_player_size);
    h.call(rg_player_clear_motion, {player(1), 0xFFFFFFFF});
    std::vector<uint8_t> want = before;
    auto zero = [&](int32_t off, int32_t n) {
        for (int32_t k = 0; k < n; ++k) want[static_cast<size_t>(off + k)] = 0;
    };
    auto put16 = [&](int32_t off, uint32_t v) {
        want[static_cast<size_t>(off)] = v & 0xFF;
        want[static_cast<size_t>(off + 1)] = (v >> 8) & 0xFF;
    };
    zero(P::ctl, 8);
    zero(P::point_a, 32);
    zero(P::sway, 20);
    const auto matrix = h.read_bytes(gv_player_root_matrix, 32);
    for (size_t k = 0; k < 32; ++k) want[P::matrix + k] = want[P::matrix + 32 + k] = matrix[k];
    zero(P::hit_point, 6);
    zero(P::hit_point + 8, 6);
    for (int32_t g = 0; g < 2; ++g) {
        zero(P::glove + 16 * g, 6);
        put16(P::glove + 16 * g + 6, 0x1234);
        zero(P::glove + 16 * g + 8, 6);
        put16(P::glove + 16 * g + 14, 0x5678);
    }
    for (int32_t k = 0; k < 17; ++k) zero(P::pose + 8 * k, 6);
    zero(P::shake_time, 8);        // shake_time, shake_level, frame, down_depth
    zero(P::cycle_phase, 4);       // cycle_phase, cycle_rate
    zero(P::spin, 12);             // spin, stick_angle, turn_rate
    zero(P::hist_y1, 34);          // both rings and hist_index
    zero(P::control, 8);
    const auto got = h.read_bytes(player(1), region_player_size);
    for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]) << "byte +" << k;
}

// ---- round resets ----

TEST_F(FighterSetup, RoundResetClearsBothPlayersAndTheFightCounters) {
    fill_records();
    h.write16(gv_count_display, 0x0305);
    h.write16(gv_down_count, 300);
    h.write16(gv_control_freeze, 30);
    h.write16(gv_round_score, 0xC000);
    const std::vector<uint8_t> place0 = h.read_bytes(player(0) + P::place, 8);
    h.call(rg_round_reset);
    EXPECT_EQ(calls_among({rg_player_clear_motion, rg_cpu_phase_reset}),
              (std::vector<uint32_t>{rg_player_clear_motion, rg_cpu_phase_reset, rg_player_clear_motion, rg_cpu_phase_reset}));
    expect_calls(h.calls_to(rg_player_clear_motion),
                 {{rg_player_clear_motion, {player(0), 0}}, {rg_player_clear_motion, {player(1), 1}}});
    expect_calls(h.calls_to(rg_cpu_phase_reset), {{rg_cpu_phase_reset, {player(0), 0}}, {rg_cpu_phase_reset, {player(1), 0}}});
    for (uint32_t w : {gv_count_display, gv_down_count, gv_control_freeze, gv_round_score}) EXPECT_EQ(h.read16(w), 0u) << hex8(w);
    EXPECT_EQ(h.read_bytes(player(0) + P::place, 8), place0);
    EXPECT_EQ(field32(1, P::control), 0u);
    EXPECT_EQ(field16(1, P::index), static_cast<int16_t>(0xA5A5));
}

TEST_F(FighterSetup, EmptyRoutinesWriteNothing) {
    for (uint32_t pc : {rg_players_empty_a, rg_players_empty_b}) {
        h.clear_records();
        h.set_reg(reg::v0, 0x77);
        h.call(pc, {1, 2});
        EXPECT_TRUE(h.writes().empty()) << hex8(pc);
        EXPECT_EQ(h.reg(reg::v0), 0x77u);
    }
}

// Animation 0 from frame 0; the script cursor stays; twice is as once.
TEST_F(FighterSetup, FirstAnimationResetsPlayback) {
    for (uint32_t routine : {rg_player_first_anim, rg_players_first_anim}) {
        SCOPED_TRACE(hex8(routine));
        fill_records();
        h.call(routine, {player(1)});
        const std::vector<uint8_t> once = h.read_bytes(gv_region_players, 2 * region_player_size);
        h.call(routine, {player(1)});
        EXPECT_EQ(h.read_bytes(gv_region_players, 2 * region_player_size), once);
        for (uint32_t i = 0; i < 2; ++i) {
            const bool reset = routine == rg_players_first_anim || i == 1;
            SCOPED_TRACE(i);
            EXPECT_EQ(field32(i, P::anim), reset ? anim_at(0) : 0xA5A5A5A5u);
            EXPECT_EQ(half(i, P::anim_pos), reset ? 0u : 0xA5A5u);
            EXPECT_EQ(half(i, P::anim_mark), reset ? 0u : 0xA5A5u);
            EXPECT_EQ(half(i, P::frame), reset ? 0u : 0xA5A5u);
            EXPECT_EQ(field32(i, P::anim_cursor), 0xA5A5A5A5u);
        }
    }
}

TEST_F(FighterSetup, RefillGivesBothPlayersFullHealth) {
    fill_records();
    h.call(rg_players_refill);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(field32(i, P::hud_vals), 0x4000u);
        EXPECT_EQ(field32(i, P::hud_vals + 4), 0x4000u);
        EXPECT_EQ(half(i, P::hud_vals + 8), 0xA5A5u);   // xform[0] begins after them
    }
}

// The angle difference a1 - a0 the shorter way round, -2048..2047.
TEST_F(FighterSetup, AngleDifferenceWrapsIntoHalfATurn) {
    struct Case {
        int32_t a0, a1, diff;
    };
    const Case cases[] = {
        {0, 2047, 2047},   {0, 2048, -2048},   {100, 50, -50},   {4000, 100, 196},
        {0, 6144, -2048},  {0, -2048, -2048},  {0, -2049, 2047}, {0x10000, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a0 << ", " << c.a1);
        EXPECT_EQ(static_cast<int32_t>(h.call(rg_angle_diff, {static_cast<uint32_t>(c.a0), static_cast<uint32_t>(c.a1)})), c.diff);
    }
}

}  // namespace
