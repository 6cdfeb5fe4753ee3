// Whole-flow run of the playfield module: the root from its entry, over real frames, through
// the main menu, the player entry screen and gameplay loop A for the game without a limit
// (variant 2) and the timed game (variant 3), back to the menu each time and out through the
// menu's question with game mode 13. Every routine of the module runs as translated (the
// objects, markers, spawn script, HUD, panels, end-of-game sequence and tally too), and the
// resident program is the host library's (frames and presentation, vertical blanks, loader
// with the model pack, heap, sounds, effects, 3D, model and view routines, the controller
// library and the results record).
//
// The pads are the resident receive buffers, written at each vertical blank by a director
// that follows the screens (it sees which screen the root entered last) and taps buttons a
// few frames into each screen. In loop A player 1 aims straight up with the right stick, so
// its ship fires at the objects of a synthetic spawn script that come down on it from the
// top edge; every eighth one destroyed drops a marker that drifts down onto the ship. In
// the game without a limit the objects' shots take player 1's ships one after the other
// and play ends; a press ends the end-of-game sequence. In the timed game the director keeps
// the spare ships topped up, so its three minutes run out into the sequence and the bonus
// tally, which a press on its totals page ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flow_services.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/effect_services.h"
#include "host/resident/file_load.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/gpu_setup.h"
#include "host/resident/heap.h"
#include "host/resident/model_draw_services.h"
#include "host/testing/pad_buffers.h"
#include "host/resident/pad_library.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/resident.h"
#include "host/resident/results_record.h"
#include "host/resident/scene_body_services.h"
#include "host/standins/playfield.h"
#include "host/resident/text_services.h"
#include "host/resident/view_services.h"

namespace {

using namespace psxhost;

constexpr uint32_t root = 0x80137654;

constexpr uint32_t kFileName = gv_playfield_file_name;
constexpr uint32_t kShipMatrix = 0x80141000;
constexpr uint32_t kAwardText = 0x80120F00;       // the kinds' message
constexpr uint16_t kHits = 3;                     // hits an object takes
constexpr uint32_t kFlashTriangle = 0x8013A934, kFlashQuad = 0x8013AB4C, kFlashListEnd = 0x8013A920;   // matrix_rec of each ship (the set-up's binding leaves +0x14)

constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }
constexpr uint32_t play(uint32_t field) { return gv_play + field; }

enum class Screen { none, menu, entry, loop_a, prompt, other };

// One scripted button press: in frame `at` of a screen (frames counted from 0 at its
// entry) the pad holds `buttons`; the next frame releases them.
struct Tap {
    uint32_t at;
    int pad;            // 1 or 2
    uint16_t buttons;
};

class PlayfieldFlow : public pftest::FlowTest {
protected:
    void SetUp() override {
        load_with_services(true);     // some 13000 frames
        loads->polls_while_loading = 3;
        for (uint32_t pc : {res_game_reset_a, res_game_reset_b, res_loader_reset, res_loader_leave, res_vsync_task_a,
                            res_vsync_task_b, res_printf, res_draw_world, res_draw_world_b, res_prepare_model,
                            res_prepare_model_b, res_update_model, res_draw_model_d, res_set_audio_mode})
            h.stand_in_value(pc, 0, h.name_of(pc));

        provide_model_pack(*loads, h.read_string(kFileName), make_model_pack(kKeyCounts));
        lay_out_module_data();

        // Port 1: an analog controller with two motors; port 2: none.
        PadController& p1 = pads->ports.at(0x00);
        p1.states = {0, 0, 6};
        p1.modes = {4, 7};
        p1.actuators = {{1, 2}, {1, 1}};
        pads->ports.at(0x10).states = {0};

        h.on_vblank([this] { direct(); });
    }

    // The module image's data the routines read: texts, the two case tables, kind stats.
    void lay_out_module_data() {
        h.write_string(kFileName, "\\PLAY\\FIELD.BIN;1");
        const uint8_t rect[8] = {0, 0, 0, 0, 0x80, 1, 0xE0, 1};
        h.write_bytes(gv_exit_clear_rect, rect, sizeof rect);
        const uint32_t menu[12] = {0x80137478, 0x801374E8, 0x80137574, 0x80137558, 0x80137598, 0x801375F0,
                                   0x801375F0, 0x801375F0, 0x801375F0, 0x801375F0, 0x801375B4, 0x801375D8};
        for (uint32_t i = 0; i < 12; ++i) h.write32(gv_menu_cases + 4 * i, menu[i]);
        const uint32_t glyph12[] = {0x801383EC, 0x801383F4, 0x801383FC, 0x80138404, 0x8013840C, 0x80138414, 0x80138418};
        for (uint32_t c = 0x20; c <= 0x64; ++c) {
            const uint32_t k = (c >= '0' && c <= '9') ? 0 : (c >= 'A' && c <= 'Z') ? 1 : 6;
            h.write32(gv_glyph_cases_12 + 4 * (c - 0x20), glyph12[k]);
        }
        for (uint32_t c = 0x20; c <= 0x5A; ++c) {
            const uint32_t k = (c >= '0' && c <= '9') ? 0x8013852C : (c >= 'A' && c <= 'Z') ? 0x80138534 : 0x80138538;
            h.write32(gv_glyph_cases_8 + 4 * (c - 0x20), k);
        }
        // The menu, entry screen, start and quit texts: short upper-case words.
        const std::pair<uint32_t, const char*> strings[] = {
            {0x8013EA90, "P1"}, {0x8013EA94, "PRESS"}, {0x8013EA9C, "START"}, {0x8013EAAC, "P2"},
            {0x8013EAB0, "READY"}, {0x8013EAD0, "YES"}, {0x8013EAD4, "NO"}, {0x8013EB60, "GAME"},
            {0x8013EB6C, "TIMED"}, {0x8013EB84, "SETUP"}, {0x8013EB8C, "DEMO"}, {0x8013EB94, "EXIT"},
            {0x8013EB9C, "LEAVE"}, {gv_setup_message, "NEW RESULTS"}, {gv_start_text_1, "READY"},
            {gv_start_text_2, "GO"}, {gv_quit_heading, "PAUSE"}, {gv_quit_choice_1, "PLAY"},
            {gv_level_text, "LEVEL 000"}, {gv_score1_label, "1UP"}, {gv_score2_label, "2UP"},
            {gv_hud_high_label, "HI"}, {gv_bonus_text, "BONUS"}, {gv_prompt_text, "PRESS"},
            {gv_tally_title, "TALLY"}, {gv_lives_mark, "X"}, {gv_count_label, "COUNT"}, {gv_totals_title, "TOTAL"},
            {gv_endgame_caption, "GAME OVER"}, {kAwardText, "HIT"}};
        for (const auto& s : strings) h.write_string(s.first, s.second);
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            h.write16(gv_kind_stats + 4 * k, kHits);
            h.write16(gv_kind_stats + 4 * k + 2, 100);
        }
        // The object loop's call block per kind and the flash renderer's case per primitive
        // code (triangles and quads at codes with bits 0 and 1 clear, the list's end else).
        const uint32_t call_blocks[5] = {0x8013A5BC, 0x8013A5CC, 0x8013A5DC, 0x8013A5EC, 0x8013A5FC};
        for (uint32_t k = 0; k < obj_kind_count; ++k) h.write32(gv_object_kind_table + 4 * k, call_blocks[k]);
        for (uint32_t i = 0; i < prim_table_words; ++i) {
            const uint32_t code = 0x20 + i;
            uint32_t target = kFlashListEnd;
            if (code % 4 == 0) target = (code & 0x08) ? kFlashQuad : kFlashTriangle;
            h.write32(gv_prim_table + 4 * i, target);
        }
        // Each kind pays 1000 points with the same message.
        for (uint32_t k = 0; k < obj_kind_count; ++k) {
            h.write32(gv_kind_award + 8 * k, 1000);
            h.write32(gv_kind_award + 8 * k + 4, kAwardText);
        }
        // The spawn script: every kind in turn above player 1's ship (x = 19 * -27), the
        // first at y = 12 * -60 inside the markers' area, the second from the top edge, with
        // warnings, a wait, waits until the field is clear, a level up and the level shown,
        // then the script from its start again.
        const int8_t cmds[][4] = {
            {spawn_op_direction, 0, 0, 16},         {spawn_op_edge_warn, edge_right, 12, 0},
            {spawn_op_spawn, 0, -27, -60},          {spawn_op_wait, 0, 10, 6},
            {spawn_op_spawn, 1, -27, -127},         {spawn_op_wait_clear, 0, 0, 0},
            {spawn_op_level_up, 0, 0, 0},           {spawn_op_show_level, 0, 0, 0},
            {spawn_op_spawn, 2, -27, -60},          {spawn_op_wait_clear, 0, 0, 0},
            {spawn_op_spawn, 3, -27, -60},          {spawn_op_wait_clear, 0, 0, 0},
            {spawn_op_spawn, 4, -27, -60},          {spawn_op_wait_clear, 0, 0, 0},
            {static_cast<int8_t>(spawn_op_restart), 0, 0, 0}};
        h.write_bytes(gv_spawn_script, cmds, sizeof cmds);
        script_end = gv_spawn_script + sizeof cmds - 4;
        h.write32(ship(0) + obj_rec::matrix, kShipMatrix);
        h.write32(ship(1) + obj_rec::matrix, kShipMatrix + matrix_rec::size);
    }

    // ---- the director: at every vertical blank, the pads for the next frame ----
    void direct() {
        follow_screens();
        ++frame_in_screen;
        PadBufFrame p1, p2;
        const std::vector<Tap>* taps = nullptr;
        const auto it = script.find({screen, visits[screen]});
        if (it != script.end()) taps = &it->second;
        if (taps) {
            for (const Tap& t : *taps) {
                if (t.at != frame_in_screen) continue;
                (t.pad == 1 ? p1 : p2).buttons |= t.buttons;
            }
        }
        if (screen == Screen::loop_a || screen == Screen::prompt) play_frame(p1);
        write_pad_buf(h, gv_pad_buf, p1);
        write_pad_buf(h, gv_pad_buf2, p2);
    }

    // Which screen the root entered last (the trace hook sees each entry).
    void follow_screens() {
        const auto& e = h.entries();
        for (; seen_entries < e.size(); ++seen_entries) {
            Screen s = Screen::none;
            switch (e[seen_entries]) {
                case main_menu: s = Screen::menu; break;
                case entry_screen: s = Screen::entry; break;
                case loop_a: s = Screen::loop_a; break;
                case quit_prompt: s = Screen::prompt; break;
                case loop_b: s = Screen::other; break;
                default: continue;
            }
            screen = s;
            ++visits[s];
            frame_in_screen = 0;
            if (s == Screen::menu) variant_at_menu.push_back(static_cast<int16_t>(h.read16(play(play_rec::variant))));
            if (s == Screen::loop_a) {
                order.push_back(static_cast<int16_t>(h.read16(play(play_rec::variant))));
                ship_entries.push_back(static_cast<uint32_t>(h.calls_to(lose_ship).size()));
            }
        }
    }

    // In loop A: player 1 aims up; points for player 1 once its ship plays; in the game
    // without a limit a press 200 frames into the end-of-game sequence; in the timed game its
    // spare ships kept at 3 (so that the time runs out), and a press on the tally's totals
    // page.
    void play_frame(PadBufFrame& p1) {
        const int run = visits[Screen::loop_a];
        if (frames_by_variant.size() < order.size()) {
            frames_by_variant.push_back(0);
            runs.push_back(Run{});
        }
        ++frames_by_variant.back();
        Run& r = runs.back();
        p1.axes[1] = 0x00;                        // aim straight up: the ship fires upward
        const uint32_t state = h.read8(slot(0) + slot_rec::state);
        if (state == slot_state_playing && h.read32(slot(0) + slot_rec::score) == 0) {
            h.write32(slot(0) + slot_rec::score, points[run]);
        }
        // What the script, the objects, the markers and the panels did so far.
        for (uint32_t e = 0; e < 4; ++e) r.edge_max[e] = std::max<uint32_t>(r.edge_max[e], h.read8(gv_edge_warn + e));
        r.level_max = std::max(r.level_max, h.read32(play(play_rec::level)));
        if (h.read32(play(play_rec::script)) == script_end) r.reached_restart = true;
        r.weapon_max = std::max(r.weapon_max, h.read32(ship(0) + obj_rec::weapon));
        uint32_t live = 0;
        for (uint32_t i = 0; i < obj_slot_count; ++i) live += h.read32(gv_obj_slots + obj_slot_rec::size * i) != 0;
        r.live_max = std::max(r.live_max, live);
        for (uint32_t i = 0; i < marker_count; ++i)
            if (h.read16(gv_markers + marker_rec::size * i + marker_rec::kind) != 0) r.marker_seen = true;
        const int32_t t = static_cast<int32_t>(h.read32(play(play_rec::time_left)));
        if (t == 0) r.time_zero = true;
        if (state != slot_state_out) r.score_in_play = h.read32(slot(0) + slot_rec::score);
        r.score_last = h.read32(slot(0) + slot_rec::score);
        const bool over = state == slot_state_out && h.read8(slot(1) + slot_rec::state) == slot_state_out;
        if (over) ++r.end_frames;
        const int16_t tally = static_cast<int16_t>(h.read16(gv_tally + tally_rec::frame));
        if (run == 1 && r.end_frames == kEndPress) p1.buttons |= button_cross;
        if (run == 2 && !over) h.write16(slot(0) + slot_rec::lives, 3);
        if (run == 2 && over && tally >= 1980) {
            ++r.totals_frames;
            if (r.totals_frames == 10) p1.buttons |= button_cross;
        }
    }

    struct Run {
        uint32_t edge_max[4] = {};
        uint32_t level_max = 0, weapon_max = 0, live_max = 0;
        bool reached_restart = false, marker_seen = false, time_zero = false;
        uint32_t score_in_play = 0;               // player 1's score in the last frame in play
        uint32_t score_last = 0;                  // and in the run's last frame
        uint32_t end_frames = 0;                  // frames with both slots out of play
        uint32_t totals_frames = 0;               // frames on the tally's totals page
    };
    static constexpr uint32_t kEndPress = 200;    // end-of-game frame of the press in variant 2

    static constexpr uint32_t kKeyCounts[3] = {2, 1, 3};


    std::map<std::pair<Screen, int>, std::vector<Tap>> script;
    std::map<Screen, int> visits;
    std::map<int, uint32_t> points;           // points handed to player 1 in loop A run n
    Screen screen = Screen::none;
    uint32_t frame_in_screen = 0;
    size_t seen_entries = 0;
    std::vector<int16_t> order;               // the variant of each loop A run
    psxhost::Recorded<uint32_t> frames_by_variant{"the frames of each loop A run"};
    psxhost::Recorded<int16_t> variant_at_menu{"the variants the menu runs found"};  // play_rec.variant as each menu run found it
    psxhost::Recorded<uint32_t> ship_entries{"the ship entries started before each loop A run"};
    psxhost::Recorded<Run> runs{"the loop A runs"};           // what each loop A run showed
    uint32_t script_end = 0;                  // the script's restart command
};

TEST_F(PlayfieldFlow, TwoGamesFileTheirBestScoresUnderTheirVariantsAndTheMenuLeavesWithMode13) {
    constexpr uint16_t start = button_start, down = pad_down, up = pad_up;
    // Menu 1: the first item (no limit) with START. Entry 1: player 1 confirms at once.
    script[{Screen::menu, 1}] = {{4, 1, start}};
    script[{Screen::entry, 1}] = {{4, 1, start}};
    // Menu 2: down to the timed game, START. Entry 2: player 1 confirms.
    script[{Screen::menu, 2}] = {{4, 1, down}, {8, 1, start}};
    script[{Screen::entry, 2}] = {{4, 1, start}};
    // Loop A 2: the time runs out after the start delay (300 + 10801 frames) and the tally
    // takes over 480 frames later: cross pays the rest at once, then moves on to the totals
    // page, which the director ends with a press in its tenth frame.
    script[{Screen::loop_a, 2}] = {{11900, 1, button_cross}, {12000, 1, button_cross}};
    // Menu 3: up to the last item (the question), START; up to the first answer, START.
    script[{Screen::menu, 3}] = {{4, 1, up}, {8, 1, start}, {12, 1, up}, {16, 1, start}};
    points[1] = 61234;          // above the default best of variant 2 (50000) from the start
    points[2] = 25000;          // above the default best of variant 3 (20000)

    h.write16(gv_main + main_rec::game_mode, 0);
    h.call(root);
    // The screens in order: menu, entry, loop A (2), menu, entry, loop A (3), menu.
    EXPECT_EQ(visits[Screen::menu], 3);
    EXPECT_EQ(visits[Screen::entry], 2);
    EXPECT_EQ(visits[Screen::loop_a], 2);
    EXPECT_EQ(visits[Screen::other], 0);
    EXPECT_EQ(order, (std::vector<int16_t>{2, 3}));
    EXPECT_TRUE(h.calls_to(quit_prompt).empty());
    EXPECT_EQ(h.read16(gv_main + main_rec::game_mode), 13u);

    // Fresh results record: the set-up printed its message, marked it used and stored the
    // defaults; each game's best score is filed under its variant, and the menu saved both
    // into the record before it left.
    EXPECT_EQ(h.calls_to(res_printf).size(), 1u);
    EXPECT_EQ(h.read32(results->addr + results_rec::used), 1u);
    EXPECT_EQ(h.read32(results->addr + results_rec::best_2), h.read32(play(play_rec::saved_best_2)));
    EXPECT_EQ(h.read32(results->addr + results_rec::best_3), h.read32(play(play_rec::saved_best_3)));

    ASSERT_EQ(runs.size(), 2u);
    // The script ran in both games: the warnings of its top-edge spawn (30 flashes, counted
    // down by the drawer on even frames) and of its command for the right edge, its level
    // ups with the level shown, its restart; objects of all five kinds were spawned, passed,
    // hit and destroyed with their points and effects, within the spawner's limit.
    for (const Run& r : runs) {
        EXPECT_GE(r.edge_max[edge_top], 29u);
        EXPECT_EQ(r.edge_max[edge_bottom], 0u);
        EXPECT_GE(r.edge_max[edge_right], 11u);
        EXPECT_GE(r.level_max, 2u);
        EXPECT_TRUE(r.reached_restart);
        EXPECT_LE(r.live_max, r.level_max / 10 + 2);
        EXPECT_GT(r.score_in_play, 0u);
        // Markers were dropped and picked up: two power-ups took the weapon to its top level.
        EXPECT_TRUE(r.marker_seen);
        EXPECT_EQ(r.weapon_max, 2u);
    }
    for (uint32_t pc : {key_pass_1, key_pass_2, key_pass_3, homing_pass, spinning_pass}) EXPECT_GT(h.calls_to(pc).size(), 0u);
    EXPECT_GT(h.read32(gv_destroy_count), 8u) << "in the timed game";
    size_t bursts = 0;
    for (const EffectService::Effect& e : effects->spawned) bursts += e.kind == 0x105;
    EXPECT_GE(bursts, h.read32(gv_destroy_count));
    EXPECT_FALSE(h.calls_to(add_marker).empty());
    EXPECT_GT(std::count(audio->played.begin(), audio->played.end(), 13u), 0) << "the pick-up sound";
    size_t shown = 0;
    for (const CallRecord& c : h.calls_to(open_text_box)) shown += c.a[2] == gv_level_text;
    EXPECT_GT(shown, 0u);
    // The HUD ran in every frame of loop A.
    EXPECT_EQ(h.calls_to(hud_panel).size(), frames_by_variant.at(0) + frames_by_variant.at(1));

    // Variant 2 ended when player 1's last ship was lost: four entries (three spare ships);
    // a press 200 frames into the end-of-game sequence ended it.
    ASSERT_EQ(ship_entries.size(), 2u);
    EXPECT_EQ(ship_entries[1] - ship_entries[0], 4u);
    EXPECT_EQ(runs[0].end_frames, kEndPress + 1);
    EXPECT_EQ(h.read32(play(play_rec::saved_best_2)), runs[0].score_last);
    EXPECT_GT(runs[0].score_last, 61234u);
    // Variant 3 ran out its three minutes after the start delay into the end-of-game
    // sequence; the tally paid the bonuses and showed its totals page until the press.
    EXPECT_TRUE(runs[1].time_zero);
    EXPECT_GT(frames_by_variant[1], static_cast<uint32_t>(play_time_timed + 300 + 480));
    EXPECT_EQ(runs[1].totals_frames, 11u) << "the press in its tenth frame ended it";
    EXPECT_GT(runs[1].score_last, runs[1].score_in_play) << "the bonuses paid";
    EXPECT_EQ(h.read32(play(play_rec::saved_best_3)), runs[1].score_last);

    // The end-of-play step's looping sound was started and stopped in both games.
    EXPECT_EQ(h.calls_to(res_start_sound).size(), 2u);
    EXPECT_EQ(h.calls_to(res_stop_sound).size(), 2u);

    // The per-frame callback ran at every vertical blank while the module was in charge.
    const uint64_t blanks = h.vblanks();
    const size_t callbacks = h.calls_to(vsync_callback).size();
    EXPECT_GE(callbacks + 2, blanks);
    EXPECT_EQ(h.calls_to(res_vsync_task_a).size(), callbacks);
    EXPECT_EQ(h.calls_to(res_vsync_task_b).size(), callbacks);

    // Port 1's controller was switched to its analog mode and its motors mapped; port 2,
    // without a controller, was reset every frame.
    EXPECT_EQ(h.read8(slot(0) + slot_rec::pad_flags), pad_flags_done);
    EXPECT_EQ(pads->ports.at(0x00).maps_sent.back(), (std::vector<uint8_t>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(h.read8(slot(1) + slot_rec::pad_flags), 0u);
    EXPECT_GT(pads->ports.at(0x10).binds, 100u);

    // One frame started and presented per vertical blank, except the root's own waits: one
    // at the start, one per poll of the load, one at the exit.
    EXPECT_EQ(frames->presented.size(), frames->begun);
    EXPECT_EQ(h.vblanks(), frames->presented.size() + 1 + loads->polls_while_loading + 1);
    EXPECT_EQ(heap->resets, 1u);

    // The last frame: the menu's question with the first answer under the cursor, over the
    // backdrop, whose black rectangle is drawn first.
    const auto& last = frames->presented.back().prims;
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front().kind, GpuPrim::Kind::Rect);
    EXPECT_EQ(last.front().w, 384);
    EXPECT_EQ(last.front().h, 240);
    EXPECT_EQ(last.front().color, 0u);
    struct Line {
        int y;
        size_t glyphs;
        uint16_t clut;
        uint32_t colour;
    };
    const Line lines[] = {{158, 5, 0x3C77, 0x808080}, {172, 3, 0x3C37, 0x808080}, {186, 2, 0x3C37, 0x202020}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.y);
        size_t glyphs = 0;
        for (const GpuPrim& p : last) {
            if (p.kind != GpuPrim::Kind::Sprite || p.w != 12 || p.v.empty() || p.v[0].y != l.y) continue;
            ++glyphs;
            EXPECT_EQ(p.clut, l.clut);
            EXPECT_EQ(p.color, l.colour);
        }
        EXPECT_EQ(glyphs, l.glyphs);
    }
}

TEST_F(PlayfieldFlow, AGameEndedThroughTheQuitPromptFilesNoBestScore) {
    constexpr uint16_t start = button_start, down = pad_down, up = pad_up;
    script[{Screen::menu, 1}] = {{4, 1, start}};
    script[{Screen::entry, 1}] = {{4, 1, start}};
    // In play, START asks to quit; the prompt's second choice ends the game.
    script[{Screen::loop_a, 1}] = {{200, 1, start}};
    script[{Screen::prompt, 1}] = {{4, 1, down}, {8, 1, start}};
    script[{Screen::menu, 2}] = {{4, 1, up}, {8, 1, start}, {12, 1, up}, {16, 1, start}};
    points[1] = 61234;

    h.call(root);

    EXPECT_EQ(visits[Screen::menu], 2);
    EXPECT_EQ(visits[Screen::loop_a], 1);
    EXPECT_EQ(visits[Screen::prompt], 1);
    ASSERT_EQ(variant_at_menu.size(), 2u);
    EXPECT_EQ(variant_at_menu[1], play_variant_quit) << "the prompt's second choice";
    EXPECT_EQ(h.read32(play(play_rec::best_score)), 61234u) << "the HUD raised it to the player's score";
    // Nothing filed for variant 4: the defaults stay, in the play record and in the results.
    EXPECT_EQ(h.read32(play(play_rec::saved_best_2)), default_best_2);
    EXPECT_EQ(h.read32(play(play_rec::saved_best_3)), default_best_3);
    EXPECT_EQ(h.read32(results->addr + results_rec::best_2), default_best_2);
    EXPECT_EQ(h.read32(results->addr + results_rec::best_3), default_best_3);
    // Play was on: the end-of-play step never ran, so no looping sound was started.
    EXPECT_TRUE(h.calls_to(end_of_play).empty());
    EXPECT_TRUE(h.calls_to(res_start_sound).empty());
    EXPECT_EQ(h.read16(gv_main + main_rec::game_mode), 13u);
}

}  // namespace
