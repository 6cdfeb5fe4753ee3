// The three game modes (0x80117828 series, 0x80117BB8 two-player match, 0x80117C78 challenge
// mode), run from region_main with the real opponent ladder and game sounds. The selection
// screen, the ranking screen, the selection image load and the match controller answer as
// each case scripts them (pending_callees); the series' closing waits, the display blanking
// and its ending sequence are answered by the host too, as only their order and arguments
// concern the mode (each has its own tests).
#include <deque>
#include <functional>

#include "guest/region/frames.h"
#include "guest/region/game_services.h"
#include "guest/region/main.h"
#include "guest/region/match.h"
#include "guest/region/modes.h"
#include "guest/region/opponent.h"
#include "guest/region/screens.h"
#include "guest/region/services.h"
#include "guest/region/sound_services.h"
#include "guest/region/system.h"
#include "modes_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

// A played match as the match controller leaves it.
struct Outcome {
    int32_t result = 0;
    int16_t winner = 0, round = 4, clock = 0, kos = 0;   // kos: knock-outs added
};

// What a mode handed to a callee, with the words it had set by then.
struct MatchCall {
    uint32_t flags;
    int16_t opponent, script, player1;
};
struct SelectCall {
    int16_t start, player, flags, record0;
};

class GameModes : public ModesHost {
protected:
    std::deque<Outcome> outcomes;
    std::deque<int32_t> choices;
    psxhost::Recorded<MatchCall> matches{"the calls of rg_match"};
    psxhost::Recorded<SelectCall> selects{"the calls of rg_select_screen"};
    psxhost::Recorded<std::pair<int16_t, Ranking>> ranking_shows{"the calls of rg_ranking_screen"};

    void SetUp() override {
        ModesHost::SetUp();
        pending_callees(h);
        h.stand_in_value(rg_frame_sync, 0, "frame sync");
        h.stand_in_value(rg_clear_display, 0, "display blanked");
        h.stand_in_value(rg_series_ending, 0, "series ending");
        // Strength i for character i and no jitter: player 1 with character 7 faces the
        // characters 0, 5, 10, 15 and 19 from row 4 up (the ladder's own tests show why).
        set_strengths(strength_table());
        script_draws();
        h.write16(gv_p1_char, 7);
        h.write16(gv_p2_char, 1);
        h.write32(gv_options, 0);
        put_unlocked({0, 1, 2, 3, 7}, {1024, 1024, 1024, 1024, 1024}, 5);
    }
    static std::array<int16_t, roster_size> strength_table() {
        std::array<int16_t, roster_size> s{};
        for (uint32_t i = 0; i < roster_size; ++i) s[i] = static_cast<int16_t>(i);
        return s;
    }

    // These stay stand-ins: the cases choose the screens' answers and the matches' outcomes,
    // and the selection file's load would need a disc these cases do not set up.
    void pending_callees(Host& x) {
        x.stand_in_value(rg_selection_file_load, 0, "selection image load");
        x.stand_in(rg_select_screen, [this](Host& y) {
            selects.push_back({static_cast<int16_t>(y.arg(0)), static_cast<int16_t>(y.arg(1)), static_cast<int16_t>(y.arg(2)),
                               static_cast<int16_t>(s16_at(player(0) + region_player_rec::mode))});
            int32_t c = 0;
            if (!choices.empty()) {
                c = choices.front();
                choices.pop_front();
            }
            y.ret(static_cast<uint32_t>(c));
        }, "selection screen");
        x.stand_in(rg_ranking_screen, [this](Host& y) {
            ranking_shows.push_back({static_cast<int16_t>(y.arg(0)), ranking()});
            y.ret(0);
        }, "ranking screen");
        x.stand_in(rg_match, [this](Host& y) {
            matches.push_back({y.arg(0), static_cast<int16_t>(s16_at(player(1) + region_player_rec::mode)),
                               static_cast<int16_t>(s16_at(gv_cpu_profile_index)),
                               static_cast<int16_t>(s16_at(player(0) + region_player_rec::mode))});
            Outcome o;
            if (!outcomes.empty()) {
                o = outcomes.front();
                outcomes.pop_front();
            }
            if ((o.result & 0xFFFF) == 0 || y.arg(0) != match_series) {
                y.write16(gv_match_winner, static_cast<uint16_t>(o.winner));
                y.write16(gv_round_index, static_cast<uint16_t>(o.round));
                y.write16(gv_clock_seconds, static_cast<uint16_t>(o.clock));
                y.write16(gv_ko_count, static_cast<uint16_t>(y.read16(gv_ko_count) + o.kos));
            }
            y.ret(static_cast<uint32_t>(o.result));
        }, "match controller");
    }

    int32_t run(uint32_t mode) { return static_cast<int32_t>(h.call(mode)); }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(rg_sound_play)) v.push_back(c.arg(0));
        return v;
    }
    std::vector<uint32_t> args_of(uint32_t pc) const {
        std::vector<uint32_t> v;
        for (const CallRecord& c : h.calls_to(pc)) v.push_back(c.arg(0));
        return v;
    }
    // The ladder as the real routine builds it for player 1's character 7 here.
    static Ranking ladder() {
        return {{{19, 5, 0, 5}, {15, 4, 0, 4}, {10, 3, 0, 3}, {5, 1, 0, 1}, {0, 1, 0, 1}, {7, 0, 0, 0}}};
    }
};

TEST_F(GameModes, Exports) {
    for (uint32_t pc : {rg_series_mode, rg_versus_mode, rg_challenge_mode}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
}

// Every mode marks both character slots empty, slot 1 first, before the selection image is
// loaded and the first selection screen shown.
TEST_F(GameModes, StartMarksBothSlotsEmpty) {
    for (uint32_t mode : {rg_series_mode, rg_versus_mode, rg_challenge_mode}) {
        SCOPED_TRACE(hex8(mode));
        h.write32(gv_loaded_char, 0x00030002);
        outcomes = {{.winner = 1}};
        choices.clear();
        const uint64_t start = h.call_count(rg_selection_file_load);
        run(mode);
        EXPECT_EQ(h.read32(gv_loaded_char), 0xFFFFFFFFu);
        const auto w = h.writes_in(gv_loaded_char, gv_loaded_char + 4);
        ASSERT_GE(w.size(), 2u);
        EXPECT_EQ(w[w.size() - 2].addr, gv_loaded_char + 2);
        EXPECT_EQ(w.back().addr, gv_loaded_char);
        EXPECT_EQ(h.call_count(rg_selection_file_load), start + 1);
        const auto seq = h.call_sequence();
        const auto load = std::find(seq.rbegin(), seq.rend(), rg_selection_file_load);
        const auto select = std::find(seq.rbegin(), seq.rend(), rg_select_screen);
        EXPECT_GT(load - seq.rbegin(), select - seq.rbegin()) << "the load comes before the selection";
    }
}

// A choice that is negative as a halfword leaves the previous character; record 0 gets the
// character in effect either way.
TEST_F(GameModes, SelectionKeepsTheCharacterOnANegativeChoice) {
    struct Case {
        int32_t choice;
        int16_t p1;
    };
    const Case cases[] = {{4, 4}, {0, 0}, {-1, 7}, {0x8000, 7}, {0x17FFF, 0x7FFF}, {0x10003, 3}};
    for (uint32_t mode : {rg_series_mode, rg_versus_mode, rg_challenge_mode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(mode) << " choice " << c.choice);
            h.write16(gv_p1_char, 7);
            choices = {c.choice, 2};
            outcomes = {{.winner = 1}};
            run(mode);
            EXPECT_EQ(s16_at(gv_p1_char), c.p1);
            EXPECT_EQ(field16(0, region_player_rec::mode), c.p1);
        }
    }
}

// The series: a loss at the first rung, a draw, and the result of an abandoned match.
TEST_F(GameModes, SeriesEndsOnALossADrawOrAQuit) {
    struct Case {
        const char* name;
        Outcome match;
        int32_t result;
        Row row4, row5;
    };
    const Case cases[] = {
        {"lost", {.winner = 1, .kos = 2}, 0, {0, 2, 0, 1}, {7, 0, 1, 2}},
        {"draw", {.winner = 2, .kos = 1}, 0, {0, 1, 0, 1}, {7, 0, 0, 1}},
        {"quit", {.result = 1}, 1, {0, 1, 0, 1}, {7, 0, 0, 0}},
        {"low half 0 is played", {.result = 0x10000, .winner = 1}, 0, {0, 2, 0, 1}, {7, 0, 1, 0}},
        {"sign-extended", {.result = 0x18001}, static_cast<int32_t>(0xFFFF8001), {0, 1, 0, 1}, {7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes = {c.match};
        choices = {7};
        ranking_shows.clear();
        matches.clear();
        h.write16(gv_ko_count, 9);
        EXPECT_EQ(run(rg_series_mode), c.result);
        Ranking expect = ladder();
        expect[4] = c.row4;
        expect[5] = c.row5;
        EXPECT_EQ(ranking(), expect);
        EXPECT_EQ(s16_at(gv_ladder_pos), 5);
        ASSERT_EQ(ranking_shows.size(), 1u);
        EXPECT_EQ(ranking_shows[0].first, 5);
        EXPECT_EQ(ranking_shows[0].second, ladder());
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(matches[0].flags, match_series);
        EXPECT_EQ(unlocked(5), (Unlocked{5, {0, 1, 2, 3, 7}, {1024, 1024, 1024, 1024, 1024}}));
        EXPECT_TRUE(h.calls_to(rg_series_ending).empty());
    }
}

// Five rungs won: each opponent plays with its strength as its script but the last one with
// 7; player 1 climbs a row per match and the ranking is shown with the new row; at the top
// the series is complete: bit 18 of the options, the display blanked between the two waits,
// the ending with the knock-out count.
TEST_F(GameModes, SeriesClimbsToTheTop) {
    choices = {7};
    for (int i = 0; i < 5; ++i) outcomes.push_back({.winner = 0, .kos = static_cast<int16_t>(i % 2)});
    h.write32(gv_options, 0x40001);             // a second completion changes nothing there
    h.write16(gv_ko_count, 5);
    EXPECT_EQ(run(rg_series_mode), 0);
    ASSERT_EQ(matches.size(), 5u);
    const int16_t opponents[5] = {0, 5, 10, 15, 19};
    const int16_t scripts[5] = {0, 5, 10, 15, 7};
    for (uint32_t m = 0; m < 5; ++m) {
        EXPECT_EQ(matches[m].opponent, opponents[m]) << m;
        EXPECT_EQ(matches[m].script, scripts[m]) << m;
    }
    std::vector<int16_t> rows;
    for (const auto& s : ranking_shows) rows.push_back(s.first);
    EXPECT_EQ(rows, (std::vector<int16_t>{5, 4, 3, 2, 1}));
    // The third show (row 3): player 1 has beaten rows 4 and 3 and holds row 3.
    EXPECT_EQ(ranking_shows[2].second[3], (Row{7, 2, 0, 1}));
    EXPECT_EQ(ranking_shows[2].second[4], (Row{5, 1, 1, 1}));
    EXPECT_EQ(ranking_shows[2].second[5], (Row{0, 1, 1, 1}));
    EXPECT_EQ(row(0), (Row{7, 5, 0, 2}));
    EXPECT_EQ(row(1), (Row{19, 5, 1, 5}));
    EXPECT_EQ(s16_at(gv_ladder_pos), 0);
    EXPECT_EQ(h.read32(gv_options), 0x40001u);
    EXPECT_EQ(args_of(rg_frame_sync), (std::vector<uint32_t>{0, 30}));
    const auto seq = h.call_sequence();
    std::vector<uint32_t> tail;
    for (uint32_t pc : seq)
        if (pc == rg_frame_sync || pc == rg_clear_display || pc == rg_series_ending) tail.push_back(pc);
    EXPECT_EQ(tail, (std::vector<uint32_t>{rg_frame_sync, rg_clear_display, rg_frame_sync, rg_series_ending}));
    EXPECT_EQ(args_of(rg_series_ending), (std::vector<uint32_t>{2}));
    // The roster characters beaten that the list lacked were appended (0 was there).
    EXPECT_EQ(unlocked(9).chars, (std::vector<int16_t>{0, 1, 2, 3, 7, 5, 10, 15, 19}));

    h.write32(gv_options, 0);
    choices = {7};
    for (int i = 0; i < 5; ++i) outcomes.push_back({.winner = 0});
    run(rg_series_mode);
    EXPECT_EQ(h.read32(gv_options), options_series_done);
}

// The winner of the first rung's match counts a win for one row and a loss for the other.
TEST_F(GameModes, SeriesCountsTheWinner) {
    struct Case {
        int16_t winner;
        Row row4, row5;
    };
    const Case cases[] = {
        {0, {7, 1, 0, 0}, {0, 1, 1, 1}},   // rows exchanged after the count
        {1, {0, 2, 0, 1}, {7, 0, 1, 0}},
        {2, {0, 1, 0, 1}, {7, 0, 0, 0}},
        {3, {0, 1, 0, 1}, {7, 0, 0, 0}},   // any other value counts nothing, and ends the series
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        choices = {7};
        outcomes = {{.winner = c.winner}, {.winner = 1}};
        h.write16(gv_ko_count, 0);
        ranking_shows.clear();
        run(rg_series_mode);
        const Ranking& after = ranking_shows.size() > 1 ? ranking_shows[1].second : ranking();
        EXPECT_EQ(after[4], c.row4);
        EXPECT_EQ(after[5], c.row5);
    }
}

// The beaten opponent's entry of the unlocked list: appended when missing, its knock-out
// record lowered to round x 256 + clock steps. The list never grows past its 20 entries: a
// full list keeps every entry and record (the entry past the end would be the image table's
// first word, the record past the end the list's first entry).
TEST_F(GameModes, SeriesUnlocksTheBeatenOpponent) {
    struct Case {
        const char* name;
        std::vector<int16_t> chars, best;
        int16_t count;
        int16_t round, clock;
        Unlocked after;
    };
    std::vector<int16_t> full_chars, full_best;
    for (int16_t i = 1; i <= 20; ++i) {
        full_chars.push_back(i);
        full_best.push_back(1024);
    }
    full_chars[0] = 19;   // character 0, the first opponent, not among them
    const Case cases[] = {
        {"listed, knock-out", {3, 0, 7}, {1024, 1024, 1024}, 3, 1, 17, {3, {3, 0, 7}, {1024, 273, 1024}}},
        {"listed, points", {3, 0, 7}, {1024, 273, 1024}, 3, 4, 0, {3, {3, 0, 7}, {1024, 273, 1024}}},
        {"listed, better", {3, 0, 7}, {1024, 273, 1024}, 3, 0, 40, {3, {3, 0, 7}, {1024, 40, 1024}}},
        {"appended, knock-out", {3, 7}, {1024, 1024}, 2, 2, 5, {3, {3, 7, 0}, {1024, 1024, 517}}},
        {"appended, points", {3, 7}, {1024, 1024}, 2, 4, 0, {3, {3, 7, 0}, {1024, 1024, 1024}}},
        {"empty list", {}, {}, 0, 0, 3, {1, {0}, {3}}},
        {"19 entries", std::vector<int16_t>(full_chars.begin(), full_chars.end() - 1), full_best, 19, 0, 9,
         {20, [&] { auto v = full_chars; v[19] = 0; return v; }(), [&] { auto v = full_best; v[19] = 9; return v; }()}},
        {"full list", full_chars, full_best, 20, 0, 9, {20, full_chars, full_best}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_unlocked(c.chars, c.best, c.count);
        h.write32(gv_image_table, 0x12345678);
        choices = {7};
        outcomes = {{.winner = 0, .round = c.round, .clock = c.clock}, {.winner = 1}};
        run(rg_series_mode);
        EXPECT_EQ(unlocked(static_cast<uint32_t>(c.after.chars.size())), c.after);
        EXPECT_EQ(h.read32(gv_image_table), 0x12345678u);
    }
}

// A challenge opponent (character 20) or any value above 19 as record 1's character is not a
// roster character: nothing is appended.
TEST_F(GameModes, SeriesUnlocksOnlyRosterCharacters) {
    h.stand_in(rg_series_ladder, [this](Host&) {
        Ranking t = ladder();
        t[4].character = 20;
        put_ranking(t);
    }, "ladder with the challenge opponent");
    choices = {7};
    outcomes = {{.winner = 0, .round = 0, .clock = 1}, {.winner = 1}};
    run(rg_series_mode);
    EXPECT_EQ(unlocked(5), (Unlocked{5, {0, 1, 2, 3, 7}, {1024, 1024, 1024, 1024, 1024}}));
}

// The two-player match: player 1 chooses with flags 9 and its caption, record 0 takes the
// choice before player 2 chooses with flags 10; matches repeat while the result is -2.
TEST_F(GameModes, VersusAndChallengeRepeatOnARematch) {
    struct Case {
        std::vector<int32_t> results;
        int32_t result;
    };
    const Case cases[] = {
        {{0}, 0},
        {{-1}, -1},
        {{-2, -2, 0}, 0},
        {{-2, -1}, -1},
        {{0x1FFFE, 0x20000}, 0},   // the low halves: a rematch, then 0
    };
    for (uint32_t mode : {rg_versus_mode, rg_challenge_mode}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << hex8(mode) << " " << c.results.size() << " matches");
            matches.clear();
            selects.clear();
            outcomes.clear();
            for (int32_t r : c.results) outcomes.push_back({.result = r});
            choices = {4, 9};
            h.write16(gv_p2_char, 1);
            h.write16(gv_cpu_profile_index, 6);
            const size_t sounds_before = sounds().size();
            EXPECT_EQ(run(mode), c.result);
            ASSERT_EQ(matches.size(), c.results.size());
            const bool versus = mode == rg_versus_mode;
            for (const MatchCall& m : matches) {
                EXPECT_EQ(m.flags, versus ? match_versus : match_challenge);
                EXPECT_EQ(m.player1, 4);
                EXPECT_EQ(m.script, 6) << "the opponent's script is left as it was";
                if (versus) {
                    EXPECT_EQ(m.opponent, 9);
                }
            }
            const auto s = sounds();
            EXPECT_EQ(std::vector<uint32_t>(s.begin() + static_cast<long>(sounds_before), s.end()),
                      std::vector<uint32_t>(c.results.size() - 1, 3u));
            if (versus) {
                ASSERT_EQ(selects.size(), 2u);
                EXPECT_EQ((std::array<int16_t, 4>{selects[0].start, selects[0].player, selects[0].flags, 0}),
                          (std::array<int16_t, 4>{7, 0, 9, 0}));
                EXPECT_EQ((std::array<int16_t, 4>{selects[1].start, selects[1].player, selects[1].flags, selects[1].record0}),
                          (std::array<int16_t, 4>{1, 1, 10, 4}));
                EXPECT_EQ(s16_at(gv_p2_char), 9);
                EXPECT_EQ(field16(1, region_player_rec::mode), 9);
            } else {
                ASSERT_EQ(selects.size(), 1u);
                EXPECT_EQ(selects[0].flags, 3);
                EXPECT_EQ(selects[0].player, 0);
            }
            h.write16(gv_p1_char, 7);
        }
    }
}

// The series' selection is steered from both ports and shows the records (flags 7).
TEST_F(GameModes, SeriesSelectionFlags) {
    choices = {7};
    outcomes = {{.winner = 1}};
    h.write16(gv_p1_char, 3);
    run(rg_series_mode);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ((std::array<int16_t, 3>{selects[0].start, selects[0].player, selects[0].flags}),
              (std::array<int16_t, 3>{3, 0, 7}));
    EXPECT_EQ(args_of(rg_series_ladder), (std::vector<uint32_t>{7}));
}

}  // namespace
