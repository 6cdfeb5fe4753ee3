// The body key points: the previous frame's points kept, the contact points, the ground
// points and part 0's position from the posed part matrices, for both vector sets.
#include <gtest/gtest.h>

#include <cstdint>

#include "body_fixture.h"
#include "guest/region/gte.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;
namespace P = region_player_rec;
namespace bp = body_player;
using body_image::key_vectors;
using body_image::turn;
using Vec3 = body_image::Vec3;
using Mat3 = body_image::Mat3;

constexpr Mat3 rotations[4] = {
    {4096, 0, 0, 0, 4096, 0, 0, 0, 4096},
    {0, 0, 4096, 0, 4096, 0, -4096, 0, 0},
    {2896, -2896, 0, 2896, 2896, 0, 0, 0, 4096},
    {4096, 0, 0, 0, 0, -4096, 0, 4096, 0},
};
// Body part n: rotation n & 3; translation words whose high halves must not count.
Vec3 part_translation(uint32_t n) {
    return {static_cast<int32_t>(0x00012345 + 16 * n), -static_cast<int32_t>(7 + n), static_cast<int32_t>(0x7FFF0000 + 100 * n)};
}
int32_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
Vec3 vec(uint32_t n) { return {key_vectors[n][0], key_vectors[n][1], key_vectors[n][2]}; }
// Offset n turned by part p, plus its translation's low halves.
Vec3 on_part(uint32_t n, uint32_t p) {
    const Vec3 t = turn(rotations[p & 3], vec(n));
    const Vec3 tr = part_translation(p);
    return {wrap16(t[0] + tr[0]), wrap16(t[1] + tr[1]), wrap16(t[2] + tr[2])};
}
// Ground offset n on part p: x and z translated, y the turned value alone.
Vec3 ground_on(uint32_t n, uint32_t p) {
    const Vec3 t = turn(rotations[p & 3], vec(n));
    const Vec3 tr = part_translation(p);
    return {wrap16(t[0] + tr[0]), t[1], wrap16(t[2] + tr[2])};
}

class BodyKeyPoints : public BodyHost {
protected:
    void SetUp() override {
        BodyHost::SetUp();
        prepare();
    }
    void prepare() {
        for (uint32_t n = 0; n < 14; ++n) put_matrix(xform(0, n), rotations[n & 3], part_translation(n));
        // The three point entries and the ground points hold a pattern: halfword k at +732 + 2k.
        for (uint32_t k = 0; k < 36; ++k) set16(0, P::hit_point + 2 * k, static_cast<int32_t>(0x4000 + k));
    }
    Vec3 at(int32_t offset) { return s16x3(player(0) + static_cast<uint32_t>(offset)); }
};

TEST_F(BodyKeyPoints, ExportsThePlainRoutine) {
    const ExportedRoutine r{rg_body_points, {}};
    expect_exports(*h.modules().front(), r);
    expect_refusals(h, r);
    // It resumes at the return addresses of its calls.
    for (uint32_t pc : {0x8010B8EC, 0x8010B944, 0x8010B9A0, 0x8010B9E4, 0x8010BA24, 0x8010BA68, 0x8010BA98})
        expect_body_entry(rg_body_points, pc, true);
}

// Below 20 the first vector set on parts 2, 5, 6, 11 and 12; from 20 on the second on parts
// 2 and 0, the gloves at 0 and both ground points equal.
TEST_F(BodyKeyPoints, PointsFromTheVectorSetOfTheMode) {
    struct Case {
        int16_t mode;
        bool second_set;
    };
    const Case cases[] = {{0, false}, {19, false}, {-32768, false}, {20, true}, {300, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        prepare();
        h.clear_records();
        set16(0, P::mode, c.mode);
        h.call(rg_body_points, {player(0)});
        const uint32_t rotate_calls = static_cast<uint32_t>(h.calls_to(rg_rotate_v16).size());
        if (!c.second_set) {
            EXPECT_EQ(rotate_calls, 5u);
            EXPECT_EQ(at(P::hit_point), on_part(0, 2));
            EXPECT_EQ(at(P::glove), on_part(1, 5));
            EXPECT_EQ(at(P::glove + 16), on_part(1, 6));
            EXPECT_EQ(at(bp::ground_pts), ground_on(2, 11));
            EXPECT_EQ(at(bp::ground_pts + 8), ground_on(2, 12));
            EXPECT_EQ(field16(0, bp::ground_pts + 14), 0x4000 + 35) << "ground point 1's pad";
        } else {
            EXPECT_EQ(rotate_calls, 2u);
            EXPECT_EQ(at(P::hit_point), on_part(3, 2));
            EXPECT_EQ(at(P::glove), (Vec3{0, 0, 0}));
            EXPECT_EQ(at(P::glove + 16), (Vec3{0, 0, 0}));
            EXPECT_EQ(at(bp::ground_pts), ground_on(4, 0));
            EXPECT_EQ(at(bp::ground_pts + 8), ground_on(4, 0));
            EXPECT_EQ(field16(0, bp::ground_pts + 14), 0x4000 + 31) << "ground point 0's pad, copied";
        }
        EXPECT_EQ(field16(0, P::glove + 6), 0x4000 + 11) << "the gloves' pads are kept";
        EXPECT_EQ(field16(0, P::glove + 22), 0x4000 + 19);
        EXPECT_EQ(field16(0, bp::ground_pts + 6), 0x4000 + 31);
        EXPECT_EQ(at(bp::part0_pos), (Vec3{0x2345, -7, 0}));
    }
}

// The previous frame's 8 bytes of each point entry (pads included) are taken before any new
// point is written, so they hold the points of the preceding call even across a switch of
// the vector set.
TEST_F(BodyKeyPoints, KeepsThePreviousPointsOfEachEntry) {
    h.call(rg_body_points, {player(0)});
    for (uint32_t n = 0; n < 3; ++n)
        for (uint32_t k = 0; k < 4; ++k)
            EXPECT_EQ(field16(0, P::hit_point + 16 * n + 8 + 2 * k), static_cast<int32_t>(0x4000 + 8 * n + k));
    set16(0, P::mode, 20);
    h.call(rg_body_points, {player(0)});
    EXPECT_EQ(at(P::hit_point + 8), on_part(0, 2));
    EXPECT_EQ(at(P::glove + 8), on_part(1, 5));
    EXPECT_EQ(at(P::glove + 24), on_part(1, 6));
    EXPECT_EQ(field16(0, P::glove + 14), 0x4000 + 11) << "the pad travels with the copy";
}

// The turned offsets go through the library's vector turn into the entries themselves.
TEST_F(BodyKeyPoints, TurnsEachOffsetByItsPart) {
    h.call(rg_body_points, {player(0)});
    const auto calls = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(calls.size(), 5u);
    const uint32_t parts[] = {2, 5, 6, 11, 12};
    const uint32_t vectors[] = {0, 1, 1, 2, 2};
    const int32_t dests[] = {P::hit_point, P::glove, P::glove + 16, bp::ground_pts, bp::ground_pts + 8};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(calls[k].arg(0), xform(0, parts[k]));
        EXPECT_EQ(calls[k].arg(1), gv_key_point_vectors + 8 * vectors[k]);
        EXPECT_EQ(calls[k].arg(2), player(0) + static_cast<uint32_t>(dests[k]));
    }
}

}  // namespace
