// The fighters over real frames, with both region modules: a test frame driver does what the
// match and frame routines of the main program do. At the start of a match: both records set
// up by the player set-up and the hit meter's HUD packets built. Then per frame: this buffer's
// 2D table and both 3D tables cleared and its packet area reset, the players' update
// (0x8010858C), the effect step, the meter update (in a round's intro the animation step of
// both players instead), a camera, the effect sprites and the meter drawing; the tables are
// then decoded (every chain from its first entry to the end marker). Every routine the fighters
// call, the sounds, vibration words, hit statistics and effect step among them, runs as itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "guest/region/body.h"
#include "guest/region/down_state.h"
#include "guest/region/game_services.h"
#include "guest/region/gpu.h"
#include "guest/region/hits.h"
#include "guest/region/render.h"
#include "fighter_punch_data.h"
#include "meter_fixture.h"
#include "ot_walk.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
namespace N = region_hud_number_rec;

constexpr uint32_t kOt2d = 0x80147028;                       // 16 entries per buffer
constexpr uint32_t kOt3dA = 0x801473F8, kOt3dB = 0x801483F8;  // 1024 entries per buffer
constexpr uint32_t kEffects = 0x801685C8, kEffectCount = 8, kEffectSize = 40;

enum class Camera { game, orbit, sweep };

// One frame's decoded tables: the packets of each chain by command byte.
struct Tables {
    std::map<uint32_t, unsigned> by_code;   // command byte -> packets
    unsigned packets = 0;
};

class FighterFlow : public MeterHost {
protected:
    Camera camera = Camera::game;
    bool intro = false;   // a round's intro: the animation step in place of the update and meter

    void SetUp() override {
        set_up_fighters({"region_extra"});
        meter_image::write_tables(h);
        for (uint32_t m : {gv_region_view_matrix, gv_region_view_matrix2}) {
            for (uint32_t i = 0; i < 9; ++i) h.write16(m + 2 * i, i % 4 == 0 ? 4096 : 0);
            set_translation(m, {0, 0, 0});
        }
        h.write16(gv_region_seed, 0x2345);
        h.log_writes(false);
    }

    uint32_t buffer() { return h.read16(gv_buffer) & 1; }
    uint32_t ot2d() { return kOt2d + 64 * buffer(); }
    uint32_t ot3d_a() { return kOt3dA + 8192 * buffer(); }
    uint32_t ot3d_b() { return kOt3dB + 8192 * buffer(); }

    // The match's start: both records by the player set-up, the meter's packets.
    void start_match(uint16_t scene) {
        h.call(rg_players_setup);
        h.call(rg_meter_setup);
        h.write16(gv_scene_flags, scene);
    }

    // One frame of the main program's frame routine, the tables decoded at its end.
    Tables frame() {
        h.write32(gv_ot2d, ot2d());
        h.write32(gv_ot3d_a, ot3d_a());
        h.write32(gv_ot3d_b, ot3d_b());
        h.call(rg_ot_clear, {ot2d(), 16});
        h.call(rg_ot_clear, {ot3d_a(), 1024});
        h.call(rg_ot_clear, {ot3d_b(), 1024});
        h.call(rg_packet_reset);
        if (intro) {
            h.call(rg_anim_step_both);
        } else {
            h.call(rg_players_update);
            h.call(rg_effect_step);
            h.call(rg_meter_update);
        }
        switch (camera) {
            case Camera::game: h.call(rg_camera_game); break;
            case Camera::orbit: h.call(rg_camera_orbit); break;
            case Camera::sweep: h.call(rg_camera_sweep); break;
        }
        h.call(rg_effect_sprites);
        h.call(rg_meter_draw);
        h.write16(gv_screen_counter, static_cast<uint16_t>(h.read16(gv_screen_counter) + 1));
        Tables t;
        decode(t, ot2d());
        decode(t, ot3d_a());
        decode(t, ot3d_b());
        h.write16(gv_buffer, buffer() ^ 1);
        return t;
    }
    // The table's walk from entry 0 to the end marker (ot_walk.h), each packet with words noted
    // (a node of no words, such as another table's entry, draws nothing).
    void decode(Tables& t, uint32_t table) {
        const ot_walk::Walk w = ot_walk::table_packets(h, table, table == ot2d() ? 16 : 1024, 20000);
        EXPECT_TRUE(w.ended) << "a table's chain does not end";
        for (const ot_walk::Packet& p : w.packets) {
            if (p.words == 0) continue;
            ++t.packets;
            ++t.by_code[p.code];
        }
    }

    int32_t health(uint32_t i) { return static_cast<int32_t>(field32(i, P::hud_vals)); }
    std::vector<uint32_t> live_effects() {
        std::vector<uint32_t> v;
        for (uint32_t k = 0; k < kEffectCount; ++k)
            if (h.read8(kEffects + kEffectSize * k + 33) != 0) v.push_back(k);
        return v;
    }
    // The best-peak record's words, each sprite packet's tag by its length byte alone (the
    // link is the table's).
    std::vector<uint32_t> best_record_words() {
        std::vector<uint32_t> v;
        for (uint32_t k = 0; k < N::size; k += 4) {
            const uint32_t w = h.read32(gv_meter_num_best + k);
            const bool tag = k >= static_cast<uint32_t>(N::sprites) && (k - N::sprites) % 20 == 0;
            v.push_back(tag ? w & 0xFF000000u : w);
        }
        return v;
    }
};

// The match's first frame: the set-up leaves every glove and hit point at the records' origin,
// so both players' gloves meet: each clash calls its sound with levels, pulses and rumbles
// both ports and fills the effect pool; both players lose the same health. The effects live
// out their lives in the following frames (drawn as textured quads while they live), the
// health comes back to full, and nothing sounds again while the computer players guard.
TEST_F(FighterFlow, FirstFrameClashThenTheEffectsDieAndHealthReturns) {
    // The attract run's timed phase: the glove passes run and nobody is knocked down. The body is
    // built from the record there, so both records stand on one spot for the first frame, for
    // their gloves to meet, and go back to the set-up's places afterwards.
    start_match(scene_bit::fight_open);
    int32_t placed[2][3];
    for (uint32_t i = 0; i < 2; ++i)
        for (int32_t c = 0; c < 3; ++c) {
            placed[i][c] = field16(i, P::place + 2 * c);
            set16(i, P::place + 2 * c, 0);
        }
    h.clear_records();
    Tables t = frame();
    for (uint32_t i = 0; i < 2; ++i)
        for (int32_t c = 0; c < 3; ++c) set16(i, P::place + 2 * c, placed[i][c]);
    std::vector<uint32_t> best;   // as the first drawing of each buffer placed its copy
    const auto sounds = h.calls_to(rg_sound_play_levels);
    ASSERT_EQ(sounds.size(), 4u);
    for (const CallRecord& c : sounds) EXPECT_EQ(c.arg(1), c.arg(2)) << "a clash between the players sounds centred";
    EXPECT_GT(h.calls_to(rg_vib_pulse).size(), 0u);
    EXPECT_GT(h.calls_to(rg_vib_rumble).size(), 0u);
    EXPECT_EQ(live_effects().size(), kEffectCount);
    EXPECT_EQ(t.by_code[0x2F], kEffectCount);
    EXPECT_EQ(t.by_code[0x38], 2u);                    // the meter's two needles
    EXPECT_LT(health(0), health_full);
    EXPECT_EQ(health(0), health(1));
    EXPECT_EQ(h.calls_to(rg_hit_statistics).size(), 0u);   // a clash is no hit

    int32_t last = health(0);
    unsigned quiet = 0;
    for (unsigned f = 1; f < 60; ++f) {
        h.clear_records();
        t = frame();
        EXPECT_EQ(t.by_code[0x2F], live_effects().size()) << "frame " << f;
        EXPECT_GE(health(0), last) << "frame " << f;
        EXPECT_EQ(health(0), health(1));
        last = health(0);
        quiet += h.calls_to(rg_sound_play_levels).empty() ? 1 : 0;
        if (f == 1) best = best_record_words();
        EXPECT_EQ(best_record_words(), best) << "frame " << f;
    }
    EXPECT_EQ(quiet, 59u);
    EXPECT_TRUE(live_effects().empty());
    EXPECT_EQ(health(0), health_full);
    EXPECT_EQ(s16_at(gv_round_score), 0);
}

// A human player on port 0 from scripted stick values: each frame's control vectors are the
// sticks turned by 32/1024 of a turn (see FighterUpdate.HumanControlsComeFromTheSticks), the
// computer keeps player 1, and the stick moves the figure: the record differs from a match
// with the stick left centred.
TEST_F(FighterFlow, HumanPlayerFollowsScriptedSticks) {
    struct Stick {
        int16_t lx, ly, rx, ry;
        std::vector<int32_t> control;
    };
    const Stick script[] = {{64, 0, 0, 0, {62, 12, 0, 0}}, {0, 64, 0, 0, {12, -62, 0, 0}}, {0, 0, 64, 0, {0, 0, 62, -12}},
                            {0, 0, 0, 0, {0, 0, 0, 0}}};
    auto run = [&](bool move) {
        start_match(scene_bit::fight);
        h.write16(gv_ctrl_flags, ctrl_human0);
        std::vector<uint8_t> rec;
        for (const Stick& s : script) {
            for (unsigned f = 0; f < 8; ++f) {
                h.write16(gv_sticks + sticks::left_x, static_cast<uint16_t>(move ? s.lx : 0));
                h.write16(gv_sticks + sticks::left_y, static_cast<uint16_t>(move ? s.ly : 0));
                h.write16(gv_sticks + sticks::right_x, static_cast<uint16_t>(move ? s.rx : 0));
                h.write16(gv_sticks + sticks::right_y, static_cast<uint16_t>(move ? s.ry : 0));
                h.clear_records();
                frame();
                if (move) {
                    std::vector<int32_t> c;
                    for (int k = 0; k < 4; ++k) c.push_back(field16(0, P::control + 2 * k));
                    EXPECT_EQ(c, s.control);
                }
                EXPECT_EQ(h.calls_to(rg_cpu_step).size(), 1u);
            }
        }
        for (uint32_t k = 0; k < region_player_size; ++k) rec.push_back(static_cast<uint8_t>(h.read8(player(0) + k)));
        return rec;
    };
    const std::vector<uint8_t> moved = run(true);
    const std::vector<uint8_t> still = run(false);
    EXPECT_NE(moved, still);
}

// The hit meter over a match: a hit of force 600 entering through the hit statistics drives
// the needle up toward it (its speed carries it past), then it falls back to 0; the peak and the best
// peak (halved in its number) follow the needle, the hit count's number shows 1, the count
// above the best flashes the record label, and the best-peak record keeps its packets
// through every later frame's two skeleton builds.
TEST_F(FighterFlow, MeterMatchNeedleNumbersAndRecordFlash) {
    start_match(0);
    // outside the fight state every frame step builds the skeleton from the record; with an
    // aim joint on part 1 and limbs on part 2 the cross product runs beside the meter's records
    const uint16_t skip = 0x0300;
    for (uint32_t n = 0; n < 22; ++n) h.write16(gv_joint_cmd_table + 2 * n, n == 0 ? 0x0200 : n == 1 ? 5 : n == 2 ? 0x0400 : n == 3 ? 8 : skip);
    for (uint32_t n = 0; n < 13; ++n) h.write16(gv_joint_cmd_table_b + 2 * n, skip);
    h.write32(gv_limb_length, 100);
    h.write32(gv_limb_length + 4, 90);
    for (unsigned f = 0; f < 40; ++f) frame();        // the first frame's clash has died out
    std::vector<uint32_t> best;
    h.call(rg_hit_statistics, {600});
    int32_t shown = s16_at(gv_meter_value), highest = 0;
    bool flashed = false;
    for (unsigned f = 0; f < 60; ++f) {
        h.clear_records();
        Tables t = frame();
        EXPECT_EQ(t.by_code[0x38], 2u) << "frame " << f;
        if (f < 8) {
            EXPECT_GE(s16_at(gv_meter_value), shown) << "frame " << f;
        }
        shown = s16_at(gv_meter_value);
        flashed = flashed || s16_at(gv_record_flash) != 0;
        EXPECT_EQ(h.calls_to(rg_body_build).size(), 2u) << "frame " << f;
        EXPECT_GT(h.calls_to(rg_cross_unit).size(), 0u) << "frame " << f;
        for (uint32_t b = 0; b < 2; ++b)   // each copy's first digit packet keeps its sprite tag
            EXPECT_EQ(h.read32(gv_meter_num_best + N::sprites + N::group_size * b) >> 24, 4u) << "frame " << f;
        if (f == 30) best = best_record_words();
        if (f > 30) {
            EXPECT_EQ(best_record_words(), best) << "frame " << f;
        }
        highest = std::max(highest, s16_at(gv_meter_value));
    }
    EXPECT_GT(highest, 600);                      // the needle's speed carries it past the target
    EXPECT_EQ(s16_at(gv_meter_peak), highest);
    EXPECT_EQ(s16_at(gv_meter_num_best + N::value), s16_at(gv_param16) / 2);   // the best peak, halved
    EXPECT_EQ(shown, 0);                                                     // the needle has fallen back
    EXPECT_EQ(s16_at(gv_hit_count), 1);
    EXPECT_EQ(s16_at(gv_meter_num_hits + N::value), 1);
    EXPECT_TRUE(flashed);
}

// Each camera over frames of a match: the in-game camera's pose, the orbit's yaw growing by
// three a frame, the intro sweep turning with the screen counter; the effect sprites and the
// meter are drawn under each.
TEST_F(FighterFlow, EachCameraOverFrames) {
    for (Camera c : {Camera::game, Camera::orbit, Camera::sweep}) {
        SCOPED_TRACE(static_cast<int>(c));
        camera = c;
        start_match(scene_bit::fight);
        h.write16(gv_screen_counter, 0);
        h.write16(gv_camera_spin, 0);
        std::vector<int32_t> yaw;
        for (unsigned f = 0; f < 4; ++f) {
            Tables t = frame();
            EXPECT_EQ(t.by_code[0x38], 2u);
            yaw.push_back(s16_at(gv_camera_vec + 2));
            if (c == Camera::game) {
            EXPECT_EQ(s16_at(gv_camera_vec), camera_game_pitch);
        }
            if (c == Camera::orbit) {
            EXPECT_EQ(h.read16(gv_camera_spin), camera_spin_step * (f + 1));
        }
        }
        if (c == Camera::game) {
            EXPECT_EQ(yaw, (std::vector<int32_t>{0, 0, 0, 0}));   // player 0 faces heading 0
        } else if (c == Camera::orbit) {
            EXPECT_EQ(yaw, (std::vector<int32_t>{3, 6, 9, 12}));  // the base yaw 0 plus the spin
        } else {
            EXPECT_LE(yaw.front(), yaw.back());                   // the sweep turns with the counter
            EXPECT_NE(yaw.front(), 0);
        }
    }
}

// A knock-down over real frames, player 1 as the knock-down leaves it (the frame and the
// referee's clock at 660, its depth, the first fall entry and speed, the down bit 0x80), the
// frames in the counting state (0x200, with 0x20 and 0x100 cleared before each as the round
// frame routine does). A shallow knock-down runs its depth out and gets up before the first
// call: frame 0, the down bit gone, no count. A deep one lies (the step raises 0x20 once the
// fall is over), the referee calls 0 to 8 (each a sound
// of the count-call table) and counts it out 660 frames on, the frame still
// counting below -1.
TEST_F(FighterFlow, KnockDownFallGetUpAndCountOut) {
    struct Case {
        int16_t depth;
        unsigned up;                     // the frame player 1 stands again (0: never)
        std::vector<uint32_t> numbers;   // the count's numbers as called
        unsigned out;                    // the frame of the count-out (0: none)
    };
    const Case cases[] = {
        {1024, 56, {}, 0},
        {32767, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        start_match(scene_bit::fight);
        frame();
        set16(1, P::frame, 660);
        h.write16(gv_down_count, 660);
        set16(1, P::down_depth, c.depth);
        set16(1, P::down_depth_at_fall, c.depth);
        set32(1, P::down_clock, 0);
        set16(1, P::fall_vel + 0, -72);
        set16(1, P::fall_vel + 2, -63);
        set16(1, P::fall_vel + 4, -72);
        set16(1, P::fall_speed, -140);
        h.write16(gv_scene_flags, static_cast<uint16_t>(h.read16(gv_scene_flags) | 0x80));
        std::vector<uint32_t> numbers;
        unsigned out = 0, up = 0, lying = 0;
        int32_t depth = c.depth;
        const unsigned last = c.out != 0 ? c.out + 1 : c.up + 4;
        for (unsigned f = 1; f <= last; ++f) {
            h.write16(gv_scene_flags, static_cast<uint16_t>((h.read16(gv_scene_flags) & ~0x0120u) | 0x0200u));
            h.clear_records();
            frame();
            for (const CallRecord& s : h.calls_to(rg_sound_play_levels)) {
                const int32_t n = static_cast<int16_t>(s.arg(0)) - 16;   // a count call drawn from its table
                EXPECT_TRUE(n >= 0 && n <= 6) << n;
                numbers.push_back(h.read16(gv_count_display) >> 8);
            }
            if (out == 0 && (h.read16(gv_scene_flags) & 0x8000u)) out = f;
            if (up == 0 && field16(1, P::frame) == 0) {
                up = f;
                EXPECT_EQ(h.read16(gv_scene_flags) & 0x80u, 0u);
            }
            if (lying == 0 && (h.read16(gv_scene_flags) & scene_bit::lying)) lying = f;
            if (up == 0) {
                EXPECT_LT(field16(1, P::down_depth), depth) << "frame " << f;   // the depth runs down
                depth = field16(1, P::down_depth);
            }
        }
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(out, c.out);
        if (c.out != 0) {
            EXPECT_GT(lying, 1u);                 // not before the fall
            EXPECT_EQ(field16(1, P::frame), -2);  // still counting after the count-out
        }
    }
}

// A round's intro over real frames: each player's script started through the script walker,
// then per frame the tables cleared, the animation step of both players (each body built at
// its placement), the intro sweep, the effect sprites and the meter drawing, the tables
// decoded. Player 0's loop
// plays animation 1 (4 frames at speed 32: 16 frames), its mark 3, animation 2 (1 frame at 64:
// 2 frames) and jumps back to animation 1; player 1's script places it, plays animation 3
// (2 frames at 16: 16 frames) and holds its last position at the end.
TEST_F(FighterFlow, RoundScriptsThroughTheWalkersAndTheAnimationStep) {
    using fighter_image::anim_at;
    start_match(0);
    camera = Camera::sweep;
    intro = true;
    h.call(rg_script_start, {player(0), fighter_image::script_loop.at});
    h.call(rg_script_start, {player(1), fighter_image::script_end.at});
    EXPECT_EQ(field16(1, P::place), 10);
    struct Change {
        unsigned frame;
        uint32_t anim;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> changes[2];
    uint32_t playing[2] = {field32(0, P::anim), field32(1, P::anim)};
    for (unsigned f = 1; f <= 40; ++f) {
        Tables t = frame();
        EXPECT_EQ(t.by_code[0x38], 2u);
        for (uint32_t i = 0; i < 2; ++i)
            if (field32(i, P::anim) != playing[i]) {
                playing[i] = field32(i, P::anim);
                changes[i].push_back({f, playing[i]});
            }
    }
    EXPECT_EQ(changes[0], (std::vector<Change>{{16, anim_at(2)}, {18, anim_at(1)}, {34, anim_at(2)}, {36, anim_at(1)}}));
    EXPECT_TRUE(changes[1].empty());
    EXPECT_EQ(field32(1, P::anim), anim_at(3));
    EXPECT_EQ(h.read16(player(1) + P::anim_pos), 255u);   // the last position of 2 frames, held
    EXPECT_EQ(field16(0, P::anim_mark), 3);
}

// Two computer players over real frames until punches land, in the fight (scene 0x200: the
// glove passes run, health may fall below zero, a downed player is counted). The round-start
// scripts put player 0 on the synthetic character's punch and player 1 on its guard; the frame
// step builds both bodies from their records, with the joint commands, joint offsets and the
// opponent profile of fighter_punch_data.h (write_fight_bodies): the computer opponent drives
// player 0's second glove through player 1's hit point with every strike of its part 1, and
// player 1's gloves stay out of reach. Each hit gives its punch force F (read back from the hit
// sound's levels 2 F + 1024) to the round score (F / 256 + 1), takes 2 F from the victim's
// health and 16 D (the punch damage) into its down depth, vibrates the attacker by D / 64 + 4
// and the victim by D / 32 + 4 and D / 32 + 8, throws the large effect (a flash and particles)
// at the midpoint of the glove and the hit point, and plays the hit, heavy-hit and follow-up
// sounds with their random draws. The hit that takes the health below zero knocks player 1
// down (count 660, its frame counted to 659 in the same frame, its down bit, the knock-down
// sound first, the bonus on the score); then, counted on, the body flies up, lands on the
// floor, is thrown back away from the puncher, and lies (bit 0x20, the lying loop) when its
// frame passes 601.
TEST_F(FighterFlow, TwoComputerPlayersPunchUntilAKnockDownAndItsFall) {
    namespace E = effect_rec;
    punch_image::write_punch_character(h);
    punch_image::write_fight_bodies(h);
    start_match(scene_bit::count);   // the fight
    h.call(rg_script_start, {player(0), punch_image::script_jab.at});
    h.call(rg_script_start, {player(1), punch_image::script_guard.at});
    ASSERT_EQ(field32(0, P::anim), punch_image::jab_at);
    ASSERT_EQ(field32(1, P::anim), punch_image::guard_at);

    psxhost::Recorded<unsigned> hits{"the frames of the landings"};
    int32_t score = 0, depth = 0, life = health_full, cap = health_full;
    bool down = false;
    unsigned quiet = 0;
    int32_t knocked_z = 0;   // player 1's hit point at the knock-down
    for (unsigned f = 0; f < 400 && !down; ++f) {
        SCOPED_TRACE(f);
        h.clear_records();
        frame();
        EXPECT_EQ(calls(rg_cpu_step), 2u);                 // the computer drives both players
        EXPECT_EQ(health(0), health_full);                 // player 0 is never hit
        auto sounds = h.calls_to(rg_sound_play_levels);
        down = field16(1, P::frame) != 0;
        const size_t at = down ? 1 : 0;                    // the knock-down sound comes first
        // the opponent code's own draws (its parts' starts and run-outs vary them by frame)
        const auto drawn = h.calls_to(rg_rand_next);
        quiet = static_cast<unsigned>(std::count_if(drawn.begin(), drawn.end(), [](const CallRecord& c) {
            return c.ra > rg_cpu_step && c.ra < rg_cpu_setup;
        }));
        if (sounds.size() <= at) {
            EXPECT_EQ(calls(rg_rand_next), quiet);
            EXPECT_TRUE(sounds.empty());
            EXPECT_EQ(calls(rg_effect_large) + calls(rg_effect_small), 0u);
            EXPECT_EQ(s16_at(gv_round_score), score);
            depth = field16(1, P::down_depth);
            life = health(1);
            cap = static_cast<int32_t>(field32(1, P::hud_vals + 4));
            continue;
        }
        hits.push_back(f);
        // the hit sound: 4 or 5 at levels 2 F + 1024, a3 falling to 4096 at F = 1024
        const CallRecord& hit = sounds[at];
        ASSERT_TRUE(hit.arg(0) == 4 || hit.arg(0) == 5) << hit.arg(0);
        const int32_t level = static_cast<int16_t>(hit.arg(1));
        const int32_t F = (level - 1024) / 2;
        const int32_t w = F < 1024 ? 2 * (1024 - F) + 4096 : 4096;
        EXPECT_EQ(hit.arg(2), hit.arg(1));
        EXPECT_EQ(static_cast<int16_t>(hit.arg(3)), w);
        ASSERT_EQ(sounds.size(), at + (F >= 1025 ? 3 : 1));
        if (F >= 1025) {   // the heavy hit and a follow-up drawn from its table (scene bit 0x10 clear)
            EXPECT_EQ(sounds[at + 1].arg(0), 6u);
            EXPECT_EQ(static_cast<int16_t>(sounds[at + 1].arg(1)), (F - 1024) << 2);
            const CallRecord& follow = sounds[at + 2];
            const int32_t n = static_cast<int32_t>(follow.arg(0)) - 16;
            EXPECT_TRUE(n >= 0 && n <= 6) << n;
            EXPECT_EQ(static_cast<int16_t>(follow.arg(1)), ((F - 1024) << 2) + 2048);
            EXPECT_GE(static_cast<int16_t>(follow.arg(3)), 3584);
            EXPECT_LE(static_cast<int16_t>(follow.arg(3)), 4607);
        }

        // the damage D from the down depth: the standing player's depth first runs down by
        // (depth + 43) / 32, then the hit adds 16 D (the knock-down 8 (F - D) + 1024 more)
        const int32_t decayed = depth == 0 ? 0 : std::max(0, depth - ((depth + 43) >> 5));
        const int32_t rise = field16(1, P::down_depth) - decayed - (down ? 8 * F + 1024 : 0);
        ASSERT_EQ(rise % (down ? 8 : 16), 0) << rise;
        const int32_t D = rise / (down ? 8 : 16);
        EXPECT_GT(D, 0);
        const auto pulses = h.calls_to(rg_vib_pulse), rumbles = h.calls_to(rg_vib_rumble);
        ASSERT_EQ(pulses.size(), 2u);
        ASSERT_EQ(rumbles.size(), 1u);
        EXPECT_EQ(pulses[0].arg(0), 0u);
        EXPECT_EQ(pulses[0].arg(1), static_cast<uint32_t>(D / 64 + 4));
        EXPECT_EQ(pulses[1].arg(0), 1u);
        EXPECT_EQ(pulses[1].arg(1), static_cast<uint32_t>(D / 32 + 4));
        EXPECT_EQ(rumbles[0].arg(0), 1u);
        EXPECT_EQ(rumbles[0].arg(1), static_cast<uint32_t>(D / 32 + 8));
        EXPECT_EQ(h.read16(gv_vib_level + 0), static_cast<uint32_t>(D / 64 + 4));   // the pulse words
        EXPECT_EQ(h.read16(gv_vib_level + 2), static_cast<uint32_t>(D / 32 + 4));
        EXPECT_EQ(h.read16(gv_vib_level + 10), static_cast<uint32_t>(D / 32 + 8));  // port 1's rumble

        // the random draws: the opponent code's, the knock-down's eight before its sound, then
        // the feedback's (after its vibration): one for the hit sound, two for the follow-up
        const auto draws = h.calls_to(rg_rand_next);
        const auto before = [&](uint64_t seq) {
            return static_cast<unsigned>(std::count_if(draws.begin(), draws.end(), [&](const CallRecord& c) { return c.seq < seq; }));
        };
        EXPECT_EQ(draws.size(), quiet + (down ? 8u : 0u) + (F >= 1025 ? 3u : 1u));
        EXPECT_EQ(before(pulses[0].seq), quiet + (down ? 8u : 0u));
        EXPECT_EQ(before(hit.seq), before(pulses[0].seq) + 1);

        // the health and its cap lose 2 F and 2 D, less the recovery pass of the same frame:
        // standing in the fight (no scene bit 0x100) the cap's step is 1..16, the health's
        // 6..32 more
        const int32_t lost = life - health(1);
        const int32_t cap_lost = cap - static_cast<int32_t>(field32(1, P::hud_vals + 4));
        EXPECT_GE(lost, 2 * F - 48);
        EXPECT_LE(lost, 2 * F - 7);
        EXPECT_GE(cap_lost, 2 * D - 16);
        EXPECT_LE(cap_lost, 2 * D - 1);
        life = health(1);
        cap = static_cast<int32_t>(field32(1, P::hud_vals + 4));
        depth = field16(1, P::down_depth);

        // the large effect at the midpoint of the glove and the hit point: the flash, sized
        // strength + 16, and its particles
        int32_t mid[3];
        for (int c = 0; c < 3; ++c) {
            const int32_t sum = field16(1, P::hit_point + 2 * c) + field16(0, P::glove + 16 + 2 * c);
            mid[c] = (sum < 0 ? sum + 1 : sum) >> 1;
        }
        const uint32_t strength = static_cast<uint32_t>(F >> 4) & 0xFF;
        const auto large = h.calls_to(rg_effect_large);
        ASSERT_EQ(large.size(), 1u);
        EXPECT_EQ(calls(rg_effect_small), 0u);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(static_cast<int16_t>(large[0].arg(c)), mid[c]);
        EXPECT_EQ(large[0].arg(3), strength);
        unsigned flashes = 0, particles = 0;
        for (uint32_t k : live_effects()) {
            const uint32_t e = kEffects + kEffectSize * k;
            if (h.read8(e + static_cast<uint32_t>(E::kind)) == 4) ++particles;
            if (h.read8(e + static_cast<uint32_t>(E::kind)) != 0) continue;
            ++flashes;
            for (int c = 0; c < 3; ++c) EXPECT_EQ(s16_at(e + static_cast<uint32_t>(E::pos) + 2 * c), mid[c]);
            EXPECT_EQ(h.read8(e + static_cast<uint32_t>(E::size)), (strength + 16) & 0xFF);
        }
        EXPECT_EQ(flashes, 1u);
        EXPECT_EQ(particles, strength >= 96 ? 3u : strength >= 32 ? 2u : 1u);

        // the score: F / 256 + 1 a hit, and at the knock-down the bonus depth / 1024 + 80
        score += F / 256 + 1;
        if (down) {
            EXPECT_EQ(sounds[0].arg(0), 12u);
            EXPECT_EQ(sounds[0].arg(1), hit.arg(1));
            EXPECT_EQ(static_cast<int16_t>(sounds[0].arg(3)), w);
            EXPECT_EQ(field16(1, P::frame), 659);            // 660, counted once in the same frame
            EXPECT_EQ(s16_at(gv_down_count), 660);
            knocked_z = field16(1, P::hit_point + 4);
            EXPECT_EQ(field16(1, P::down_depth_at_fall), depth);
            EXPECT_LT(std::min(health(1), static_cast<int32_t>(field32(1, P::hud_vals + 4))), 0);
            EXPECT_EQ(h.read16(gv_scene_flags) & 0xC0u, 0x80u);   // player 1's down bit
            score += depth / 1024 + 80;
        }
        EXPECT_EQ(s16_at(gv_round_score), score);
    }
    // part 1 strikes 20 of every 36 frames and starts again at once: one or two landings a
    // strike, each after the glove has left the reach (its hit lock run down)
    ASSERT_TRUE(down);
    ASSERT_EQ(hits.size(), 12u);
    EXPECT_LT(hits[0], 36u);
    for (size_t k = 1; k < hits.size(); ++k) {
        EXPECT_GT(hits[k] - hits[k - 1], 3u) << k;
        EXPECT_LE(hits[k] - hits[k - 1], 40u) << k;
    }

    // the fall, in the counting state (bits 0x20 and 0x100 cleared before each frame, as the
    // round's frame routine does): animation 1 plays while the frame runs from 659 to 601; the
    // body is built from its pose from the first fall frame on
    int32_t top = 0, last_y = 0, last_z = -32768;
    unsigned fall = 0;
    while (field16(1, P::frame) >= 601 && fall < 80) {
        SCOPED_TRACE(fall);
        h.write16(gv_scene_flags, static_cast<uint16_t>((h.read16(gv_scene_flags) & ~0x0120u) | scene_bit::count));
        h.clear_records();
        frame();
        ++fall;
        EXPECT_EQ(field32(1, P::anim), fighter_image::anim_at(1));
        EXPECT_EQ(h.read16(gv_scene_flags) & scene_bit::lying, 0u);
        last_y = field16(1, P::pose + 8 + 2);
        EXPECT_LE(last_y, 0);                                // above the floor or on it
        top = std::min(top, last_y);
        EXPECT_GE(field16(1, P::hit_point + 4), last_z);     // thrown back, away from player 0
        last_z = field16(1, P::hit_point + 4);
        EXPECT_TRUE(h.calls_to(rg_sound_play_levels).empty());
    }
    EXPECT_EQ(fall, 60u);
    EXPECT_LT(top, -16);                                     // the body flew up
    EXPECT_EQ(last_y, 0);                                    // and has landed
    EXPECT_GT(last_z, knocked_z);                            // behind where the punch met it
    h.write16(gv_scene_flags, static_cast<uint16_t>((h.read16(gv_scene_flags) & ~0x0120u) | scene_bit::count));
    frame();
    EXPECT_NE(h.read16(gv_scene_flags) & scene_bit::lying, 0u);   // the lying placement
    EXPECT_EQ(field32(1, P::anim), fighter_image::anim_at(2));    // the lying loop
}

}  // namespace
