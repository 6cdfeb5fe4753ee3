// setpiece3's camera pass (guest 0x8013E4B4) with its late-phase camera, the closing
// sequence it runs once the trigger (0x8013EA24) has started it, and the trigger itself:
// the goals handed to the easing routines, the rates, the resident requests, and the frames
// of the closing sequence over its whole course.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/setpiece/setpiece3_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kCamRec = 0x80172000;

int32_t rounded_trig(bool sine, uint32_t angle) {
    const double a = 2.0 * 3.14159265358979323846 * (angle & 0xFFF) / 4096.0;
    return static_cast<int32_t>(std::lround(4096.0 * (sine ? std::sin(a) : std::cos(a))));
}

class Stage3Camera : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        h.write8(gv_player + player_rec::status_f2, 0);
        h.write8(gv_alt_mode, 0);
    }
    void set_ctl(uint8_t phase, uint8_t gate, uint8_t end_seq, uint16_t spiral) {
        h.write8(gv_sp3_ctl + sp3_ctl_rec::phase, phase);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::gate, gate);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::end_seq, end_seq);
        h.write16(gv_sp3_ctl + sp3_ctl_rec::spiral_count, spiral);
    }
    struct Eased {
        Xyz look, eye;
        uint32_t rates[3];
    };
    // The one pair of easing calls of a frame: the look-at first, the eye with the same rates.
    Eased eased() {
        const auto t = sp->of(res_ease_camera_target), e = sp->of(res_ease_camera_eye);
        EXPECT_EQ(t.size(), 1u);
        EXPECT_EQ(e.size(), 1u);
        Eased r{};
        if (t.size() != 1 || e.size() != 1) return r;
        EXPECT_EQ(t[0].args[0], kCamRec);
        EXPECT_EQ(e[0].args[0], kCamRec);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(t[0].args[1 + i], e[0].args[1 + i]);
        EXPECT_EQ(order_of({res_ease_camera_target, res_ease_camera_eye}),
                  (std::vector<uint32_t>{res_ease_camera_target, res_ease_camera_eye}));
        auto xyz = [](const StageService::Point& p) {
            return Xyz{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<int16_t>(p.z)};
        };
        r.look = xyz(t[0].points.at(0));
        r.eye = xyz(e[0].points.at(0));
        for (int i = 0; i < 3; ++i) r.rates[i] = t[0].args[1 + i];
        return r;
    }
};

// The follow and late-phase cameras from chosen positions. With the object straight ahead
// along +z the unit vector is (0, 0, 4096); (-1, 0, 4096) gives nx = -1.
struct FollowCase {
    const char* name;
    uint8_t phase;
    int32_t dx, dz;                    // O - P
    Xyz eye, look;
    uint32_t rates[3];
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class Stage3Follow : public Stage3Camera, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Stage3Follow, GoalsAndRates) {
    const FollowCase& c = GetParam();
    set_ctl(c.phase, 0, 0, 7);
    put_player(1000, -2500, 2000);
    put_object(1000 + c.dx, -2500, 2000 + c.dz);
    EXPECT_EQ(h.call(kCamera, {kCamRec}), 1u);
    const Eased e = eased();
    EXPECT_EQ(e.eye, c.eye);
    EXPECT_EQ(e.look, c.look);
    EXPECT_EQ(std::vector<uint32_t>(e.rates, e.rates + 3), std::vector<uint32_t>(c.rates, c.rates + 3));
    EXPECT_TRUE(calls(res_prepare_camera).empty());
    EXPECT_TRUE(calls(res_issue_request).empty());
    EXPECT_EQ(ctl16(sp3_ctl_rec::spiral_count), 7u) << "only the spiral counts";
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, Stage3Follow,
    ::testing::Values(
        FollowCase{"Phase1", 1, 0, 1000, {1000, -2760, 1280}, {1000, -2500, 3000}, {8, 16, 8}},
        FollowCase{"Phase11", 11, 0, 1000, {1000, -2760, 1280}, {1000, -2500, 3000}, {8, 16, 8}},
        FollowCase{"Phase14", 14, 0, 1000, {1000, -2760, 1280}, {1000, -2500, 3000}, {8, 16, 8}},
        FollowCase{"Phase12", 12, 0, 1000, {1000, -4024, 2100}, {1000, -2800, 3000}, {8, 16, 8}},
        FollowCase{"Phase13", 13, 0, 1000, {1000, -5184, 976}, {1000, -100, 2250}, {8, 16, 8}},
        FollowCase{"Phase13NxMinus1", 13, -1, 4096, {1000, -5184, 976}, {999, -100, 3024}, {8, 16, 8}},
        FollowCase{"Phase20", 20, 0, 1000, {1000, -3824, 476}, {1000, -2500, 3000}, {12, 16, 12}},
        FollowCase{"Phase21", 21, 0, 1000, {1000, -3824, 476}, {1000, -2500, 3000}, {12, 16, 12}},
        FollowCase{"Phase22NxMinus1", 22, -1, 4096, {1001, -2800, 1488}, {999, -2500, 6096}, {12, 16, 12}},
        FollowCase{"Phase26", 26, 0, 1000, {1000, -2800, 1488}, {1000, -2500, 3000}, {12, 16, 12}},
        FollowCase{"Phase27", 27, 0, 1000, {1000, -3824, 476}, {1000, -2500, 3000}, {12, 16, 12}}),
    [](const ::testing::TestParamInfo<FollowCase>& i) { return std::string(i.param.name); });

// The intro spiral while the gate holds and the player is above y = -2592.
struct SpiralCase {
    const char* name;
    int32_t player_y;
    uint16_t count;
    bool spiral;
    uint16_t count_after;
    bool request;
};
void PrintTo(const SpiralCase& c, std::ostream* os) { *os << c.name; }

class Stage3Spiral : public Stage3Camera, public ::testing::WithParamInterface<SpiralCase> {};

TEST_P(Stage3Spiral, ClosesInAndAsksTheRequestLate) {
    const SpiralCase& c = GetParam();
    set_ctl(1, 1, 0, c.count);
    put_player(1000, c.player_y, 2000);
    put_object(1000, -2500, 3000);
    EXPECT_EQ(h.call(kCamera, {kCamRec}), 1u);
    const Eased e = eased();
    EXPECT_EQ(ctl16(sp3_ctl_rec::spiral_count), c.count_after);
    EXPECT_EQ(calls(res_issue_request).size(), c.request ? 1u : 0u);
    if (c.request) {
        EXPECT_EQ(calls(res_issue_request)[0].arg(0), 4u);
    }
    if (!c.spiral) {
        EXPECT_EQ(e.rates[0], 8u);
        return;
    }
    const uint32_t angle = (48u * c.count + 1024) & 0xFFF;
    const int32_t radius = 32 * c.count + 800, rise = 32 * c.count + 500;
    const int16_t look_y = static_cast<int16_t>(c.player_y - 64);
    EXPECT_EQ(e.look, (Xyz{1000, look_y, 2000}));
    EXPECT_EQ(e.eye, (Xyz{static_cast<int16_t>(1000 + ((rounded_trig(false, angle) * radius) >> 12)),
                          static_cast<int16_t>(look_y - rise),
                          static_cast<int16_t>(2000 + ((rounded_trig(true, angle) * radius) >> 12))}));
    EXPECT_EQ(std::vector<uint32_t>(e.rates, e.rates + 3), (std::vector<uint32_t>{2, 2, 2}));
    EXPECT_EQ(order_of({res_cos, res_sin, res_ease_camera_target}), (std::vector<uint32_t>{res_cos, res_sin, res_ease_camera_target}));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Stage3Spiral,
    ::testing::Values(SpiralCase{"Start100", -3000, 100, true, 99, false},
                      SpiralCase{"Settled0", -3000, 0, true, 0, true},
                      SpiralCase{"Count51Requests", -3000, 51, true, 50, true},
                      SpiralCase{"Count52DoesNot", -3000, 52, true, 51, false},
                      SpiralCase{"Above2592Spirals", -2593, 60, true, 59, false},
                      SpiralCase{"At2592Follows", -2592, 60, false, 60, false}),
    [](const ::testing::TestParamInfo<SpiralCase>& i) { return std::string(i.param.name); });

TEST_F(Stage3Camera, SpiralOfTheFirstFrame) {
    // The intro spiral's first frame: player at (1000, -3000, 2000), spiral count e = 100.
    set_ctl(5, 1, 0, 100);
    put_player(1000, -3000, 2000);
    h.call(kCamera, {kCamRec});
    const Eased e = eased();
    EXPECT_EQ(e.look, (Xyz{1000, -3064, 2000}));
    EXPECT_EQ(e.eye.y, -6764);
    EXPECT_EQ(calls(res_cos).at(0).arg(0), 1728u);
    EXPECT_EQ(calls(res_sin).at(0).arg(0), 1728u);
}

// The player's status 3 asks the resident camera preparation before the easing, unless
// the alternative mode is on.
TEST_F(Stage3Camera, PreparationBeforeTheEasingOnStatusThree) {
    struct Case {
        int8_t status;
        uint8_t alt;
        bool prepared;
    };
    for (const Case& c : {Case{3, 0, true}, Case{3, 1, false}, Case{2, 0, false}, Case{3, 2, true}}) {
        h.clear_records();
        sp->calls.clear();
        set_ctl(1, 0, 0, 0);
        put_player(0, -2000, 0);
        put_object(0, -2000, 1000);
        h.write8(gv_player + player_rec::status_f2, static_cast<uint8_t>(c.status));
        h.write8(gv_alt_mode, c.alt);
        h.call(kCamera, {kCamRec});
        ASSERT_EQ(calls(res_prepare_camera).size(), c.prepared ? 1u : 0u) << int(c.status) << " " << int(c.alt);
        if (c.prepared) {
            EXPECT_EQ(calls(res_prepare_camera)[0].arg(0), kCamRec);
            EXPECT_EQ(calls(res_prepare_camera)[0].arg(1), 8u);
            EXPECT_EQ(order_of({res_prepare_camera, res_ease_camera_target}),
                      (std::vector<uint32_t>{res_prepare_camera, res_ease_camera_target}));
        }
    }
}

// ---- the trigger ----
TEST_F(Stage3Camera, TriggerActsOnce) {
    h.write8(gv_sp3_ctl + sp3_ctl_rec::end_seq, 0);
    h.call(kTrigger);
    EXPECT_EQ(ctl8(sp3_ctl_rec::end_seq), 1u);
    EXPECT_EQ(ctl8(sp3_ctl_rec::end_stage), 2u);
    EXPECT_EQ(ctl16(sp3_ctl_rec::end_timer), 16u);
    ASSERT_EQ(calls(res_unlink_body).size(), 1u);
    EXPECT_EQ(calls(res_unlink_body)[0].arg(0), sp3_obj_body);
    ASSERT_EQ(bodies->vibrations.size(), 1u);
    EXPECT_EQ(bodies->vibrations[0].port, 1u);
    EXPECT_EQ(bodies->vibrations[0].strength, 200u);
    EXPECT_EQ(bodies->vibrations[0].duration, 3u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{55, 56}));
    // The unlink comes before the flags, the sounds after the vibration.
    const uint64_t unlink = calls(res_unlink_body)[0].seq;
    for (const WriteRecord& w : h.writes_in(gv_sp3_ctl + 8, gv_sp3_ctl + 12)) EXPECT_GT(w.seq, unlink);
    EXPECT_EQ(order_of({res_start_vibration, res_play_sound}),
              (std::vector<uint32_t>{res_start_vibration, res_play_sound, res_play_sound}));

    // Later calls change nothing, whatever the sequence has made of its fields.
    h.write8(gv_sp3_ctl + sp3_ctl_rec::end_stage, 1);
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_timer, 5);
    h.clear_records();
    h.call(kTrigger);
    EXPECT_TRUE(h.writes_in(0x80000000, 0x801FF000).empty()) << "nothing but its own frame";
    EXPECT_EQ(h.calls().size(), 0u);
}

// ---- the closing sequence over its whole course, through the camera pass ----
class Stage3Closing : public Stage3Camera {
protected:
    void SetUp() override {
        Stage3Camera::SetUp();
        set_ctl(26, 0, 0, 0);
        put_player(-1000, -2560, 3000);
        put32(gv_player + actor_rec::work_vec, 0, 0, 0);
        h.write16(gv_player + actor_rec::work_vec, static_cast<uint16_t>(-1));       // W.x = -1
        h.write16(gv_player + actor_rec::work_vec + 4, 4096);                          // W.z
        put_object(500, -2560, 500);
        h.write8(gv_sp3_ctl + sp3_ctl_rec::show_dead, 1);
        h.write16(gv_main + main_rec::scene_id, 0x21);
        h.write16(gv_main + main_rec::scene_sub, 0x03);
        h.write16(gv_mode_done, 0);
        h.log_writes(false);
        h.call(kTrigger);
    }
    void put_camera(const Xyz& eye, const Xyz& look) {
        put(kCamRec + camera_rec::eye, eye);
        put(kCamRec + camera_rec::look_at, look);
    }
};

TEST_F(Stage3Closing, BurstsCutsAndTheExit) {
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, 7);   // the image's value: vibration runs during the bursts
    put_camera({0, 0, 0}, {0, 0, 0});
    std::vector<unsigned> burst_calls, vibration_calls;
    unsigned show_dead_off = 0, done_on = 0, request_on = 0;
    Xyz eye_after_first{}, look_after_first{};
    for (unsigned n = 1; n <= 80; ++n) {
        const size_t effects = fx->spawned.size(), vibrations = bodies->vibrations.size() - 1;
        const size_t requests = sp->of(res_request_scene).size();
        EXPECT_EQ(h.call(kCamera, {kCamRec}), 1u);
        if (fx->spawned.size() > effects) burst_calls.push_back(n);
        if (bodies->vibrations.size() - 1 > vibrations) vibration_calls.push_back(n);
        if (show_dead_off == 0 && ctl8(sp3_ctl_rec::show_dead) == 0) show_dead_off = n;
        if (done_on == 0 && h.read16(gv_mode_done) == 1) done_on = n;
        if (sp->of(res_request_scene).size() > requests) {
            EXPECT_EQ(request_on, 0u) << "one request";
            request_on = n;
        }
        if (n == 1) {
            eye_after_first = get(kCamRec + camera_rec::eye);
            look_after_first = get(kCamRec + camera_rec::look_at);
        }
        if (n == 32) {
            EXPECT_EQ(ctl8(sp3_ctl_rec::end_stage), 0u);
            EXPECT_EQ(ctl16(sp3_ctl_rec::end_timer), 0xFFFFu);
            EXPECT_EQ(ctl16(sp3_ctl_rec::end_squash), 1u) << "raised in the final burst's call";
        }
    }
    EXPECT_EQ(burst_calls, (std::vector<unsigned>{1, 17}));
    EXPECT_EQ(vibration_calls, (std::vector<unsigned>{3, 8, 13, 19, 24, 29, 34, 39, 44, 49, 54, 59, 64, 69, 74, 79}));
    EXPECT_EQ(show_dead_off, 64u);
    EXPECT_EQ(done_on, 74u);
    EXPECT_EQ(request_on, 76u);
    const auto req = sp->of(res_request_scene);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].args[0], 0x1Du);
    EXPECT_EQ(req[0].args[1], 0x21u);
    EXPECT_EQ(req[0].args[2], 0x03u);
    EXPECT_TRUE(sp->of(res_ease_camera_eye).empty()) << "the sequence sets the camera itself";

    // The object in front of the player: W >> 4 rounds down (x: -1 >> 4 = -1).
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_x)), -1001);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_y)), -2560);
    EXPECT_EQ(s32(obj(sp3_obj_rec::pos_z)), 3256);
    // The first cut uses entry 2, and the eye has already glided once.
    const Xyz o{-1001, -2560, 3256}, off = cut_offset(2);
    const Xyz look{o.x, static_cast<int16_t>(o.y - 128), o.z};
    EXPECT_EQ(look_after_first, look);
    auto glide = [](int32_t eye, int32_t at) { return static_cast<int16_t>((7 * eye + at) / 8); };
    EXPECT_EQ(eye_after_first, (Xyz{glide(o.x + off.x, look.x), glide(o.y + off.y, look.y), glide(o.z + off.z, look.z)}));

    // The burst's effects and sounds, and the final burst's record: W / 16 truncates (x = P.x).
    ASSERT_EQ(fx->spawned.size(), 2u);
    EXPECT_EQ(fx->spawned[0].kind, 0x113u);
    EXPECT_EQ(fx->spawned[0], (EffectService::Effect{0x113, -1001, -2560, 3256}));
    const auto emits = sp->of(res_emit_effect);
    ASSERT_EQ(emits.size(), 4u);
    EXPECT_EQ(emits[0].args[1], sp3_closing_defs);
    EXPECT_EQ(emits[1].args[1], sp3_closing_defs + sp3_emit_def_size);
    EXPECT_EQ(std::vector<uint32_t>(emits[1].args.begin() + 2, emits[1].args.begin() + 5), (std::vector<uint32_t>{2, 3, 0}));
    const auto vec = sp->of(res_spawn_vector_effect);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].words, (std::vector<uint32_t>{static_cast<uint32_t>(-1000), static_cast<uint32_t>(-2560), 3256, 0}));
    EXPECT_EQ(sp->of(res_begin_final_burst).size(), 1u);
    const auto shakes = sp->of(res_shake_camera);
    ASSERT_EQ(shakes.size(), 3u);
    EXPECT_EQ(shakes[2].args[0], 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{55, 56, 0x36, 0x39, 0x3B, 0x6C, 0x36, 0x39, 0x3B, 0x6C, 0x6C}));
}

// A squash of 50 or more keeps the vibration off during the bursts; the glide rounds toward
// zero; after the final burst the camera is not written again.
TEST_F(Stage3Closing, GlideAndSquashEdges) {
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, 50);
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_timer, 9);     // not a burst frame
    put_camera({-9, 9, 100}, {0, 0, 0});
    h.call(kCamera, {kCamRec});
    EXPECT_EQ(get(kCamRec + camera_rec::eye), (Xyz{-7, 7, 87}));
    EXPECT_EQ(bodies->vibrations.size(), 1u) << "only the trigger's";
    EXPECT_EQ(ctl16(sp3_ctl_rec::end_timer), 8u);

    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_squash, 10);
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_timer, 9);
    h.call(kCamera, {kCamRec});
    EXPECT_EQ(bodies->vibrations.size(), 2u);

    h.write8(gv_sp3_ctl + sp3_ctl_rec::end_stage, 0);
    h.write16(gv_sp3_ctl + sp3_ctl_rec::end_timer, 0xFFF0);
    h.log_writes(true);
    h.clear_records();
    h.call(kCamera, {kCamRec});
    EXPECT_TRUE(h.writes_in(kCamRec, kCamRec + 0x18).empty());
    EXPECT_EQ(ctl16(sp3_ctl_rec::end_timer), 0xFFEFu);
}

}  // namespace
}  // namespace sp3test
