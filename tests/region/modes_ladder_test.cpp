// The series' opponent ladder (0x80117484), run from region_main: keys from the strengths and
// two draws each, the sort, the five sampled opponents (never player 1's character) and their
// generated records, row 5 for player 1. Cases that need chosen jitter script the generator;
// the program's own generator shows the draw count and that a state gives one ladder.
#include "modes_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

class SeriesLadder : public ModesHost {
protected:
    void build(int16_t player) { h.call(rg_series_ladder, {static_cast<uint16_t>(player)}); }
    static std::array<int16_t, roster_size> strengths(int16_t (*f)(int)) {
        std::array<int16_t, roster_size> s{};
        for (int i = 0; i < static_cast<int>(roster_size); ++i) s[i] = f(i);
        return s;
    }
    // 40 key draws (two per character), then five per row.
    void queue(const std::vector<uint16_t>& keys, const std::vector<std::array<uint16_t, 5>>& rows) {
        draws.clear();
        for (uint32_t i = 0; i < 2 * roster_size; ++i) draws.push_back(i < keys.size() ? keys[i] : 0);
        for (const auto& r : rows) draws.insert(draws.end(), r.begin(), r.end());
    }
};

TEST_F(SeriesLadder, Exports) {
    expect_exports(module(), {rg_series_ladder, {}});
    expect_refused_entry(h, rg_series_ladder, rg_series_ladder + 2, rg_series_ladder);
}

// Strength i for character i, no jitter: the sorted order is 19 down to 0, so the rows sample
// 19, 15, 10, 5 and 0, and player 1's own character gives way to the one a place above.
TEST_F(SeriesLadder, OpponentsSkipPlayerOne) {
    set_strengths(strengths([](int i) { return static_cast<int16_t>(i); }));
    script_draws();
    struct Case {
        int16_t player;
        std::array<int16_t, 5> opponents;
    };
    const Case cases[] = {
        {7, {19, 15, 10, 5, 0}},    // not sampled: nothing shifted
        {19, {18, 15, 10, 5, 0}},   // position 0 takes position 1
        {15, {19, 16, 10, 5, 0}},   // position 4 takes 3
        {10, {19, 15, 11, 5, 0}},
        {5, {19, 15, 10, 6, 0}},
        {0, {19, 15, 10, 5, 1}},    // position 19 takes 18
        {20, {19, 15, 10, 5, 0}},   // the challenge opponent never matches the roster
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player);
        queue({}, {});
        build(c.player);
        for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(row(k).character, c.opponents[k]) << "row " << k;
        EXPECT_EQ(row(5), (Row{c.player, 0, 0, 0}));
    }
}

// Equal strengths: the jitter alone orders the roster, and equal keys keep their order.
TEST_F(SeriesLadder, JitterOrdersEqualStrengths) {
    set_strengths(strengths([](int) { return static_cast<int16_t>(3); }));
    script_draws();
    queue({}, {});                               // every key the same: the roster's own order
    build(2);
    EXPECT_EQ(row(0).character, 0);
    EXPECT_EQ(row(1).character, 4);
    EXPECT_EQ(row(4).character, 19);

    std::vector<uint16_t> keys;                  // character i jitter 63 - 3 i: 19 lowest
    for (int i = 0; i < static_cast<int>(roster_size); ++i) {
        keys.push_back(static_cast<uint16_t>(0xFFC0 | (63 - 3 * i)));   // only the low 6 bits count
        keys.push_back(0);
    }
    queue(keys, {});
    build(2);
    const std::array<int16_t, 5> expect = {19, 15, 10, 5, 0};
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(row(k).character, expect[k]) << "row " << k;
}

// Two strength steps can be outweighed by the jitter, three cannot.
TEST_F(SeriesLadder, JitterAgainstStrength) {
    script_draws();
    struct Case {
        int16_t stronger;    // character 1's strength, character 0's is 0
        bool swapped;        // character 0 sorted first although weaker
    };
    const Case cases[] = {{2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "strength " << c.stronger);
        std::array<int16_t, roster_size> s{};
        for (auto& v : s) v = -10;               // the rest far below
        s[0] = 0;
        s[1] = c.stronger;
        set_strengths(s);
        queue({0, 0, 63, 63}, {});               // character 0 no jitter, character 1 the most
        build(19);
        EXPECT_EQ(row(0).character, c.swapped ? 0 : 1);
    }
}

// Each row's record from its five draws: the wins held at 1 at least, knock-out wins within
// 0..wins, losses at least 0.
TEST_F(SeriesLadder, RecordsFromTheirDraws) {
    set_strengths(strengths([](int i) { return static_cast<int16_t>(i); }));
    script_draws();
    struct Case {
        const char* name;
        std::array<std::array<uint16_t, 5>, 5> draws;
        std::array<std::array<int16_t, 3>, 5> records;   // wins, losses, kos
    };
    const Case cases[] = {
        {"all 0",
         {},
         {{{5, 0, 5}, {4, 0, 4}, {3, 0, 3}, {1, 0, 1}, {1, 0, 1}}}},   // row 4: (5 - 3) / 4 = 0, held at 1
        {"all 3",
         {{{3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}}},
         {{{7, 3, 4}, {5, 3, 2}, {4, 3, 1}, {3, 3, 0}, {2, 3, 0}}}},   // rows 3, 4: x reaches w
        {"masked bits",
         {{{0xFFFC, 0x0004, 0xFFFF, 0x0002, 0x0001}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 2}}},
         {{{5, 0, 2}, {4, 0, 4}, {3, 0, 3}, {1, 0, 1}, {1, 0, 1}}}},   // only the low two bits: row 0 x = 3
        {"one loss",
         {{{0, 0, 0, 2, 2}, {0, 0, 0, 1, 1}, {0, 0, 0, 3, 1}, {0, 0, 0, 0, 3}, {0, 0, 0, 0, 0}}},
         {{{5, 1, 5}, {4, 0, 4}, {3, 1, 3}, {1, 0, 1}, {1, 0, 1}}}},   // 1 + 1 - 3 = -1 held at 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue({}, {c.draws.begin(), c.draws.end()});
        build(7);
        for (uint32_t k = 0; k < 5; ++k) {
            const Row r = row(k);
            EXPECT_EQ((std::array<int16_t, 3>{r.wins, r.losses, r.kos}), c.records[k]) << "row " << k;
        }
        EXPECT_TRUE(draws.empty()) << "65 draws";
    }
}

// The program's generator: 65 draws; the same state gives the same ladder and leaves the same
// state; whatever the jitter, five different opponents, none of them player 1's.
TEST_F(SeriesLadder, OneStateOneLadder) {
    set_strengths(strengths([](int i) { return static_cast<int16_t>((i * 7) % 5); }));
    for (uint16_t seed : {0x1234, 0x0001, 0xBEEF}) {
        SCOPED_TRACE(seed);
        h.write16(gv_region_seed, seed);
        const size_t before = h.call_count(rg_rand_next);
        build(3);
        EXPECT_EQ(h.call_count(rg_rand_next) - before, 65u);
        const Ranking first = ranking();
        const uint16_t after = h.read16(gv_region_seed);
        h.fill(gv_ranking, ranking_rows * ranking_size, 0xAA);
        h.write16(gv_region_seed, seed);
        build(3);
        EXPECT_EQ(ranking(), first);
        EXPECT_EQ(h.read16(gv_region_seed), after);
        for (uint32_t k = 0; k < 5; ++k) {
            EXPECT_NE(first[k].character, 3);
            for (uint32_t m = k + 1; m < 5; ++m) EXPECT_NE(first[k].character, first[m].character);
            EXPECT_GE(first[k].wins, 1);
            EXPECT_LE(first[k].wins, 9);
            EXPECT_GE(first[k].kos, 0);
            EXPECT_LE(first[k].kos, first[k].wins);
        }
        EXPECT_EQ(h.reg(reg::v0), gv_ranking);
    }
}

}  // namespace
