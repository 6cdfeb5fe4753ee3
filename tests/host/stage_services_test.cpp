// The host's stand-ins for the resident routines of the set-piece modes
// (host/resident/stage_services.h): points copied at the call, the body look-ups on the pool and
// the scripted transition.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/psxhost_gtest.h"
#include "host/resident/stage_services.h"

namespace psxhost {
namespace {

constexpr uint32_t kPoint = 0x80180000, kVector = 0x80180010, kBuffer = 0x80180100;
using Point = StageService::Point;

void put_xyz(Host& h, uint32_t at, int16_t x, int16_t y, int16_t z) {
    h.write16(at, static_cast<uint16_t>(x));
    h.write16(at + 2, static_cast<uint16_t>(y));
    h.write16(at + 4, static_cast<uint16_t>(z));
}

class StageServices : public HostTest {
protected:
    void SetUp() override {
        bodies = install_scene_body_services(h);
        svc = install_stage_services(h, bodies);
    }
    std::shared_ptr<SceneBodyService> bodies;
    std::shared_ptr<StageService> svc;
};

TEST_F(StageServices, PointsAreCopiedAsTheyWereAtTheCall) {
    put_xyz(h, kPoint, -5, 6, -7);
    put_xyz(h, kVector, 4096, 0, -1);
    h.call(res_emit_effect, {kPoint, 0x80143F6C, 1, 0});                 // no vector (sp+16 = 0)
    h.write32(0x801FFF00 + 16, kVector);                                 // the caller's fifth argument
    h.call(res_emit_effect, {kPoint, 0x80143F6C, 1, 0});
    put_xyz(h, kPoint, 100, 200, 300);                                   // the scratch point reused
    h.call(res_spawn_puffs, {kPoint, 80, 3, 0x606060});
    h.call(res_spawn_effect_xyz, {0xFFFFFF00, 0xFFFFCF00, 5});
    h.write32(kPoint, 0xFFFF0000);                                       // s32 x, y, z for the shadow
    h.write32(kPoint + 4, 0x00012345);
    h.write32(kPoint + 8, 7);
    h.call(res_draw_shadow, {kPoint, 0xFFFFCFF0, 0x80, 0});
    put_xyz(h, gv_sp_look_goal, 1, 2, 3);
    put_xyz(h, gv_sp_eye_goal, -1, -2, -3);
    h.call(res_ease_camera_target, {0x80170000, 0x10, 0x18, 0x10});
    h.call(res_ease_camera_eye, {0x80170000, 8, 0x18, 8});

    ASSERT_EQ(svc->calls.size(), 7u);
    EXPECT_EQ(svc->calls[0].points, (std::vector<Point>{{-5, 6, -7}}));
    EXPECT_EQ(svc->calls[1].points, (std::vector<Point>{{-5, 6, -7}, {4096, 0, -1}}));
    EXPECT_EQ(svc->calls[1].args[4], kVector);
    EXPECT_EQ(svc->calls[2].points, (std::vector<Point>{{100, 200, 300}}));
    EXPECT_EQ(svc->calls[2].args[3], 0x606060u);
    EXPECT_EQ(svc->calls[3].points, (std::vector<Point>{{-256, -12544, 5}}));
    EXPECT_EQ(svc->calls[4].points, (std::vector<Point>{{-65536, 0x12345, 7}}));
    EXPECT_EQ(svc->of(res_ease_camera_target).at(0).points, (std::vector<Point>{{1, 2, 3}}));
    EXPECT_EQ(svc->of(res_ease_camera_eye).at(0).points, (std::vector<Point>{{-1, -2, -3}}));
    EXPECT_EQ(svc->of(res_ease_camera_eye).at(0).args[1], 8u);
}

// The vector effect gets a stack copy that the guest reuses: its four words are kept as they
// were at the call. The floor answers from the scripted floor at the sign-extended point.
TEST_F(StageServices, VectorRecordAndFloorAreTakenAtTheCall) {
    h.write32(kPoint, 0xFFFFFF00);
    h.write32(kPoint + 4, 0xFFFFF600);
    h.write32(kPoint + 8, 0x12345);
    h.write32(kPoint + 12, 0);
    h.call(res_spawn_vector_effect, {kPoint});
    h.write32(kPoint, 7);                                                // reused after the call
    svc->floor_height = [](int32_t x, int32_t, int32_t z) { return x < 0 ? -2560 : -2560 + z; };
    EXPECT_EQ(h.call(res_get_floor_height, {0xFFFFFF00, 0xFFFFF000, 0x10}), static_cast<uint32_t>(-2560));
    EXPECT_EQ(h.call(res_get_floor_height, {5, 0, 0x10}), static_cast<uint32_t>(-2544));
    put_xyz(h, kVector, -300, -2560, 40);
    h.call(res_start_area_effect, {kVector, 0, 0x101, 0x1000});

    const auto vec = svc->of(res_spawn_vector_effect);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].words, (std::vector<uint32_t>{0xFFFFFF00, 0xFFFFF600, 0x12345, 0}));
    const auto floors = svc->of(res_get_floor_height);
    ASSERT_EQ(floors.size(), 2u);
    EXPECT_EQ(floors[0].points, (std::vector<Point>{{-256, -4096, 16}}));
    const auto area = svc->of(res_start_area_effect);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].points, (std::vector<Point>{{-300, -2560, 40}}));
    EXPECT_EQ(area[0].args[3], 0x1000u);
}

TEST_F(StageServices, TrailTakesItsCountOfEightBytePoints) {
    for (int16_t i = 0; i < 10; ++i) put_xyz(h, kBuffer + 8 * static_cast<uint32_t>(i), i, static_cast<int16_t>(-i), 3);
    for (uint32_t count : {0u, 1u, 9u}) h.call(res_emit_from_table, {kBuffer, count, 0x8014435C, 22});
    const auto trails = svc->of(res_emit_from_table);
    ASSERT_EQ(trails.size(), 3u);
    EXPECT_TRUE(trails[0].points.empty());
    EXPECT_EQ(trails[1].points, (std::vector<Point>{{0, 0, 3}}));
    ASSERT_EQ(trails[2].points.size(), 9u);
    EXPECT_EQ(trails[2].points[8], (Point{8, -8, 3}));
}

TEST_F(StageServices, FindBodyHandsOutThePoolBodyWithItsChosenClass) {
    svc->body_class[3] = 0x0D00;
    h.write16(bodies->body(4) + body_rec::class_a, 0x0700);
    EXPECT_EQ(h.call(res_find_body, {3}), bodies->body(3));
    EXPECT_EQ(h.read16(bodies->body(3) + body_rec::class_a), 0x0D00u);
    EXPECT_EQ(h.call(res_find_body, {4}), bodies->body(4));               // class left as it is
    EXPECT_EQ(h.read16(bodies->body(4) + body_rec::class_a), 0x0700u);
    EXPECT_EQ(h.call(res_find_body, {bodies->count - 1}), bodies->body(bodies->count - 1));
    const auto faults = faults_of([&] { EXPECT_EQ(h.call(res_find_body, {bodies->count}), 0u); });
    EXPECT_EQ(faults.size(), 1u);
}

// A link set on a body outside the pool (an overlay's own body) names the touching body by
// its id: res_find_body answers that body before the pool's, and the link word keeps the
// bits the collision pass does not own here.
TEST_F(StageServices, LinkOnAnyBodyIsAnsweredByFindBody) {
    const uint32_t slot = 0x80143780, toucher = 0x80150000;
    h.write32(slot + body_rec::link, 0x5ABCD777);
    svc->set_link(h, slot, 11, 0x123, toucher);
    EXPECT_EQ(h.read32(slot + body_rec::link), 0xBABCD123u) << "kind 11 in bits 28-31, id in 0-11";
    EXPECT_EQ(h.call(res_find_body, {0x123}), toucher);
    svc->set_link(h, slot, 10, 0x123);                                   // the id keeps its body
    EXPECT_EQ(h.read32(slot + body_rec::link), 0xABCD123u | 0xA0000000u);
    EXPECT_EQ(h.call(res_find_body, {0x123}), toucher);
    svc->set_link(h, slot, 11, 2);                                       // an unnamed id: the pool's
    EXPECT_EQ(h.call(res_find_body, {2}), bodies->body(2));
    svc->named_bodies[bodies->count] = toucher;                          // beyond the pool, named
    EXPECT_EQ(h.call(res_find_body, {bodies->count}), toucher);
    EXPECT_EQ(svc->of(res_find_body).size(), 4u);
}

TEST_F(StageServices, BodyContactAnswersTheScriptThenTheFunction) {
    svc->contact_results = {1, 0};
    svc->body_contact = [](uint32_t actor, uint32_t body) { return actor == 0x800E6960 && body == 0x80150000 ? 7u : 0u; };
    EXPECT_EQ(h.call(res_test_body_contact, {0x800E6A44, 0x80150000}), 1u);
    EXPECT_EQ(h.call(res_test_body_contact, {0x800E6960, 0x80150000}), 0u);
    EXPECT_EQ(h.call(res_test_body_contact, {0x800E6960, 0x80150000}), 7u);
    EXPECT_EQ(h.call(res_test_body_contact, {0x800E6960, 0x80150040}), 0u);
    const auto calls = svc->of(res_test_body_contact);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args[0], 0x800E6A44u);
    EXPECT_EQ(calls[3].args[1], 0x80150040u);
}

TEST_F(StageServices, BodyKindAndTransitionAnswerAsScripted) {
    svc->body_kind = [](uint32_t id) { return id == 5 ? 1u : 2u; };
    EXPECT_EQ(h.call(res_get_body_kind, {5}), 1u);
    EXPECT_EQ(h.call(res_get_body_kind, {6}), 2u);
    svc->busy_results = {1, 1};
    svc->busy_otherwise = 0;
    EXPECT_EQ(h.call(res_transition_busy), 1u);
    EXPECT_EQ(h.call(res_transition_busy), 1u);
    EXPECT_EQ(h.call(res_transition_busy), 0u);
    EXPECT_EQ(svc->of(res_transition_busy).size(), 3u);
}

TEST_F(StageServices, UnlinkTakesEveryLinkOfThatBodyOnly) {
    const uint32_t a = 0x80144484, b = 0x80144A34;
    h.call(res_link_body, {5, a, 0});
    h.call(res_link_body, {5, b, 0});
    h.call(res_link_body, {6, a, 0});
    h.call(res_unlink_body, {a});
    EXPECT_EQ(bodies->list(5), (std::vector<uint32_t>{b}));
    EXPECT_TRUE(bodies->list(6).empty());
    ASSERT_EQ(svc->of(res_unlink_body).size(), 1u);
}

// A mine started again while it is still linked enters its body and its marker a second time:
// both lists keep the second entry, and one removal takes out every entry of that record.
TEST_F(StageServices, ARecordEnteredTwiceHasTwoEntriesUntilItIsRemoved) {
    const uint32_t mine = 0x80143B14, other = 0x80143BAC;
    const uint32_t marker = 0x80143B64, other_marker = 0x80143BFC;
    put_xyz(h, marker, 100, -4500, 2600);
    h.call(res_link_body, {5, mine, mine - 0x24});
    h.call(res_add_point_marker, {marker});
    h.call(res_link_body, {5, other, other - 0x24});
    h.call(res_add_point_marker, {other_marker});
    put_xyz(h, marker, 101, -4501, 2601);
    h.call(res_link_body, {5, mine, mine - 0x24});
    h.call(res_add_point_marker, {marker});
    EXPECT_EQ(bodies->list(5), (std::vector<uint32_t>{mine, other, mine}));
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{marker, other_marker, marker}));
    const auto adds = svc->of(res_add_point_marker);
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ(adds[0].points, (std::vector<Point>{{100, -4500, 2600}}));
    EXPECT_EQ(adds[2].points, (std::vector<Point>{{101, -4501, 2601}}));

    h.call(res_unlink_body, {mine});
    h.call(res_remove_point_marker, {marker});
    EXPECT_EQ(bodies->list(5), (std::vector<uint32_t>{other}));
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{other_marker}));
    h.call(res_remove_point_marker, {marker});                          // no longer registered: nothing
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{other_marker}));
    bodies->reset();                                                    // a new frame keeps the markers
    EXPECT_EQ(bodies->markers, (std::vector<uint32_t>{other_marker}));
}

}  // namespace
}  // namespace psxhost
