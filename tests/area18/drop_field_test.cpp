// area18's falling-drop field: the exports, the set-up (anchor, splash level, seeds, drift), the
// drops' placement, fall, landing and splash frames, the screen and depth limits, and the streak
// and splash packets linked into the ordering table.
#include <cstdint>
#include <vector>

#include "guest/area18/drops.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "tests/support/actor_fixture.h"
#include "tests/support/export_checks.h"
#include "tests/support/seed_draws.h"

using namespace psxhost;
using namespace area18;

namespace {

constexpr uint8_t kOfx = 24, kOfy = 25, kH = 26;
constexpr uint32_t kOt0 = gv_main + main_rec::buf + frame_buf_rec::ot;
constexpr uint32_t kCursor = 0x80180000;
constexpr uint32_t kLevelWord = kDefaultStackTop - 64 + 16;
constexpr int16_t kEyeY = -3000;     // the anchor's y: drops 600 above it are well above either level

uint32_t drop(unsigned i) { return drop_field + drop_rec::size * i; }

class DropFieldTest : public ActorTest {
protected:
    void SetUp() override {
        load_with_actors("area18");
        h.stand_in(res_query_ground, [this](Host& host) { host.ret(ground); }, "res_query_ground");
        MatrixValue view;
        view.t[1] = -kEyeY;                               // camera space: y relative to the eye
        write_matrix(h, gv_view_matrix, view);
        // Screen: SX = 288 + 1024 x X / Z, SY = 120 + 1024 x Y / Z.
        gte_slots::write_ctrl(&h.cpu(), kH, 1024);
        gte_slots::write_ctrl(&h.cpu(), kOfx, 288u << 16);
        gte_slots::write_ctrl(&h.cpu(), kOfy, 120u << 16);
        look(0, kEyeY, 0, 0, kEyeY, 1000);               // the anchor at (0, -3000, 1024)
        h.write32(gv_main + main_rec::buf_index, 0);
        h.write32(gv_main + main_rec::packet_ptr, kCursor);
        clear_ot();
        h.write32(kDefaultStackTop, 0);
        for (unsigned i = 0; i < drop_count; ++i) set_drop(i, 0, 0, 0, 5, 0);   // over: freed unseen
        drift(0, 0);
    }
    void look(int16_t ex, int16_t ey, int16_t ez, int16_t ax, int16_t ay, int16_t az) {
        const int16_t v[6] = {ex, ey, ez, ax, ay, az};
        for (int k = 0; k < 3; ++k) {
            set16(gv_main + main_rec::view_eye + 2 * k, v[k]);
            set16(gv_main + main_rec::view_at + 2 * k, v[3 + k]);
        }
    }
    void drift(int16_t x, int16_t z) {
        set16(drop_drift, x);
        set16(drop_drift + 2, z);
    }
    void set_drop(unsigned i, int16_t x, int16_t y, int16_t z, int8_t state, uint8_t speed) {
        set16(drop(i) + drop_rec::x, x);
        set16(drop(i) + drop_rec::y, y);
        set16(drop(i) + drop_rec::z, z);
        h.write8(drop(i) + drop_rec::state, static_cast<uint8_t>(state));
        h.write8(drop(i) + drop_rec::speed, speed);
    }
    // An empty ordering table: each entry leads to the one below, entry 0 ends the chain.
    void clear_ot() {
        h.write32(kOt0, 0x00FFFFFF);
        for (uint32_t e = 1; e < 4096; ++e) h.write32(kOt0 + 4 * e, (kOt0 + 4 * (e - 1)) & 0x00FFFFFF);
    }
    int8_t state(unsigned i) { return static_cast<int8_t>(h.read8(drop(i) + drop_rec::state)); }
    // One call with every drop from `kept` on over (freed unseen, no draws).
    void run() {
        for (unsigned i = kept; i < drop_count; ++i) h.write8(drop(i) + drop_rec::state, 5);
        h.call(drop_renderer, {});
    }
    unsigned kept = 1;
    psxhost::Recorded<GpuPrim> prims() { return walk_ot(h, kOt0, 4096); }
    uint32_t ground = 0;
};

TEST_F(DropFieldTest, ExportsTheReturnsOfItsFourCalls) {
    expect_exports(*module, {drop_renderer, {0x8013EA08, 0x8013EA70, 0x8013EB00, 0x8013EB08}});
    expect_refused_entry(h, 0x8013EA08, 0x8013E950, 0x8013EA08);
    expect_refused_entry(h, 0x8013EA08, 0x8013E9A0, 0x8013EA08);
}

TEST_F(DropFieldTest, SetUpFindsTheAnchorAndTakesTheDriftForOneCall) {
    look(100, kEyeY, -50, 100, kEyeY, 2000);
    drift(7, -9);
    set_drop(0, 0, -100, 0, 3, 0);                     // a splash: projected where it lies
    EXPECT_EQ(h.call(drop_renderer, {}), 0u);
    const auto q = h.calls_to(res_query_ground).at(0);
    EXPECT_EQ(static_cast<int32_t>(q.a[0]), 100);
    EXPECT_EQ(static_cast<int32_t>(q.a[1]), kEyeY + 500);
    EXPECT_EQ(static_cast<int32_t>(q.a[2]), -50 + 1024);
    EXPECT_EQ(s16(drop_drift), -3);
    EXPECT_EQ(s16(drop_drift + 2), -3);
    const auto n = h.calls_to(res_normalize_vector).at(0);
    EXPECT_EQ(n.a[0], drop_vec);
    EXPECT_EQ(n.a[1], drop_vec);
    std::vector<uint32_t> order;
    for (uint32_t pc : h.call_sequence()) order.push_back(pc);
    EXPECT_EQ(order, (std::vector<uint32_t>{res_normalize_vector, res_query_ground, res_load_rotation, res_load_translation}));
    EXPECT_EQ(h.calls_to(res_load_rotation).at(0).a[0], gv_view_matrix);
    EXPECT_EQ(h.calls_to(res_load_translation).at(0).a[0], gv_view_matrix);
}

TEST_F(DropFieldTest, SplashLevelFromGroundClassMotionClassAndSurfaceFlag) {
    struct Case { uint16_t ground; uint32_t motion; uint8_t flag; int32_t level; };
    const Case cases[] = {
        {0x1000, 0x00, 1, -2061},
        {0xF123, 0x00, 1, -2061},
        {0x0FFF, 0x00, 1, -2573},    // class 0
        {0x0000, 0xC0, 0, -2061},
        {0x0000, 0xCF, 2, -2061},    // only bits 4-7 of the motion word
        {0x1000, 0x40, 0, -2061},
        {0x0000, 0x40, 1, -2573},
        {0x1000, 0x80, 0, -2573},
        {0x1000, 0x00, 2, -2573},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.ground << " " << c.motion << " " << int(c.flag));
        ground = 0xABCD0000u | c.ground;
        h.write32(gv_player + player_rec::motion, c.motion);
        h.write8(gv_view_flag, c.flag);
        run();
        EXPECT_EQ(static_cast<int32_t>(h.read32(kLevelWord)), c.level);
    }
}

TEST_F(DropFieldTest, PlacementFromTheWorkingSeedsWrittenBackAtTheEnd) {
    h.write16(gv_rand_seed, 0);
    h.write16(gv_rand_seed2, 0);
    set_drop(0, 0, 0, 0, 0, 0);
    run();
    EXPECT_EQ(s16(drop(0) + drop_rec::x), -2560);
    EXPECT_EQ(s16(drop(0) + drop_rec::z), -2560);
    EXPECT_EQ(s16(drop(0) + drop_rec::y), -600 + 128) << "placed and fallen in the same call";
    EXPECT_EQ(h.read8(drop(0) + drop_rec::speed), 128);
    EXPECT_EQ(state(0), 0) << "behind the camera (z -2560): freed";
    EXPECT_EQ(h.read16(gv_rand_seed), 31);
    EXPECT_EQ(h.read16(gv_rand_seed2), 6);

    h.write16(gv_rand_seed, 0);
    h.write16(gv_rand_seed2, 0);
    drift(0, 0);
    kept = 2;
    set_drop(0, 0, 0, 0, 0, 0);
    set_drop(1, 0, 0, 0, 0, 0);
    run();
    EXPECT_EQ(s16(drop(1) + drop_rec::x), -2560);
    EXPECT_EQ(s16(drop(1) + drop_rec::z), -2512);
    EXPECT_EQ(h.read8(drop(1) + drop_rec::speed), 143);
    EXPECT_EQ(h.read16(gv_rand_seed), 3906);
    EXPECT_EQ(h.read16(gv_rand_seed2), 156);
}

TEST_F(DropFieldTest, AFallingDropMovesByItsSpeedAndTheDriftReadAtTheStart) {
    drift(5, -7);
    set_drop(0, 10, -500, 20, 1, 150);
    run();
    EXPECT_EQ(s16(drop(0) + drop_rec::x), 15);
    EXPECT_EQ(s16(drop(0) + drop_rec::y), -350);
    EXPECT_EQ(s16(drop(0) + drop_rec::z), 13);
    run();
    EXPECT_EQ(s16(drop(0) + drop_rec::x), 12) << "the drift is -3 from the second call on";
    EXPECT_EQ(s16(drop(0) + drop_rec::z), 10);
}

TEST_F(DropFieldTest, BelowTheLevelADropLandsNearTheAnchorOrIsFreed) {
    // The low level -2573: anchor y -3000 + y above it lands.
    struct Case { int16_t x, z; bool lands; };
    const Case cases[] = {{0, 0, true}, {1023, -1023, true}, {-1023, 1023, true}, {1024, 0, false}, {-1024, 0, false},
                          {0, 1024, false}, {0, -1024, false}};
    // Seen from 2048 further back with a narrower lens, so that every landing point is on screen.
    MatrixValue view;
    view.t[1] = -kEyeY;
    view.t[2] = 2048;
    write_matrix(h, gv_view_matrix, view);
    gte_slots::write_ctrl(&h.cpu(), kH, 256);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        h.write16(gv_rand_seed, 100);
        h.write16(gv_rand_seed2, 200);
        clear_ot();
        drift(0, 0);
        set_drop(0, c.x, 420, c.z, 1, 10);           // 430 + -3000 = -2570: below -2573
        run();
        EXPECT_EQ(state(0), c.lands ? 3 : 0);
        EXPECT_EQ(h.read16(gv_rand_seed), c.lands ? 501 : 100) << "one extra draw of each copy on landing";
        EXPECT_EQ(h.read16(gv_rand_seed2), c.lands ? 1001 : 200);
        const auto p = prims();
        ASSERT_EQ(p.size(), c.lands ? 1u : 0u);
        if (c.lands) {
            EXPECT_EQ(s16(drop(0) + drop_rec::y), 427) << "clamped to the level";
            EXPECT_EQ(p[0].kind, GpuPrim::Kind::TexturedQuad);
        }
    }
}

TEST_F(DropFieldTest, ADropStillAboveTheLevelIsDrawnAsAStreak) {
    set_drop(0, 0, 410, 0, 1, 10);                     // -3000 + 420 = -2580: still above
    drift(0, 0);
    run();
    EXPECT_EQ(state(0), 1);
    const auto p = prims();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(p[1].kind, GpuPrim::Kind::ShadedLine);
    const uint32_t pkt = kCursor;
    EXPECT_EQ(h.read32(pkt) >> 24, 5u);
    EXPECT_EQ(h.read32(pkt + 4), 0xE100027Cu);
    EXPECT_EQ(h.read32(pkt + 8), 0x53FEB446u);
    EXPECT_EQ(h.read32(pkt + 16), 0x005A3C28u);
    // Drop 420 below the anchor at depth 1024: SX 288, SY 120 + 420; trail 15 higher (speed 10 x
    // 3 / 2).
    EXPECT_EQ(h.read32(pkt + 12), (540u << 16) | 288u);
    EXPECT_EQ(h.read32(pkt + 20), (525u << 16) | 288u);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kCursor + 24);
    EXPECT_EQ(h.read32(kOt0 + 4 * 256) & 0xFFFFFF, kCursor & 0xFFFFFF) << "linked at depth 1024 / 4";
}

TEST_F(DropFieldTest, SplashFramesThreeToFiveThenFreedAndPlacedAgain) {
    set_drop(0, 0, -100, 0, 2, 0);
    for (int s : {3, 4, 5}) {
        SCOPED_TRACE(s);
        clear_ot();
        h.write32(gv_main + main_rec::packet_ptr, kCursor);
        run();
        EXPECT_EQ(state(0), s);
        const uint32_t pkt = kCursor;
        EXPECT_EQ(h.read32(pkt) >> 24, 9u);
        EXPECT_EQ(h.read32(pkt + 4), 0x2F000000u);
        // depth 1024 >> 2 = 256: h = 2624 / 256 = 10, w = 1968 / 256 = 7; SX 288, SY 120 - 100.
        const uint32_t top = static_cast<uint32_t>(20 - 10) << 16, bottom = 20u << 16;
        EXPECT_EQ(h.read32(pkt + 8), top | (288 - 7));
        EXPECT_EQ(h.read32(pkt + 16), top | (288 + 7));
        EXPECT_EQ(h.read32(pkt + 24), bottom | (288 - 7));
        EXPECT_EQ(h.read32(pkt + 32), bottom | (288 + 7));
        EXPECT_EQ(h.read32(pkt + 12), 0x7CAC00B0u | static_cast<uint32_t>((8 * s + 8) << 8));
        EXPECT_EQ(h.read32(pkt + 20), 0x007C00BFu | static_cast<uint32_t>((8 * s + 8) << 8));
        EXPECT_EQ(h.read16(pkt + 28), 176u | static_cast<uint32_t>((8 * s + 15) << 8));
        EXPECT_EQ(h.read16(pkt + 36), 191u | static_cast<uint32_t>((8 * s + 15) << 8));
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kCursor + 40);
    }
    run();
    EXPECT_EQ(state(0), 0) << "freed after frame 5";
    const uint16_t seed = h.read16(gv_rand_seed);
    run();
    EXPECT_EQ(s16(drop(0) + drop_rec::y), -600 + h.read8(drop(0) + drop_rec::speed)) << "placed on the call after";
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(seed, 3));
}

TEST_F(DropFieldTest, ScreenAndDepthLimitsFreeTheDrop) {
    // A splash drop at (x, -100, z): SX = 288 + 1024 x x / (1024 + z), depth (1024 + z) / 4.
    struct Case { int16_t x, z; bool drawn; };
    const Case cases[] = {
        {-288, 0, true}, {288, 0, true},            // SX 0 and 576
        {-289, 0, false}, {289, 0, false},          // SX -1 and 577
        {0, 4 - 1024, true}, {0, 3 - 1024, false},  // depth 1 and 0
        {0, 8191 - 1024, true}, {0, 8192 - 1024, false},  // depth 2047 and 2048
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        clear_ot();
        h.write32(gv_main + main_rec::packet_ptr, kCursor);
        set_drop(0, c.x, -100, c.z, 2, 0);
        run();
        EXPECT_EQ(state(0), c.drawn ? 3 : 0);
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), c.drawn ? kCursor + 40 : kCursor);
        if (c.drawn) {
            const uint32_t depth = static_cast<uint32_t>(1024 + c.z) >> 2;
            EXPECT_EQ(h.read32(kOt0 + 4 * depth) & 0xFFFFFF, kCursor & 0xFFFFFF);
        }
    }
}

TEST_F(DropFieldTest, NewestPacketOfADepthIsDrawnFirst) {
    kept = 2;
    set_drop(0, -10, -100, 0, 2, 0);
    set_drop(1, 10, -100, 0, 2, 0);
    run();
    const auto p = prims();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].packet, kCursor + 40);
    EXPECT_EQ(p[1].packet, kCursor);
    EXPECT_EQ(h.read32(kCursor + 40) & 0xFFFFFF, kCursor & 0xFFFFFF);
}

}  // namespace
