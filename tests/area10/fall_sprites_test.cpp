// The falling-sprite renderer in each carrier (area10 and area11 at 0x8013D15C, area18 at
// 0x8013E33C), each loaded alone: nothing without records; the start from the start point
// after the wait; the fall with its speed cap, u steps and the freeze from age 34 on (its age
// held at 255); the landing below the floor, its three drawn frames and the switch-off; the
// wait after it; the depth and screen limits, sizes, packet words and the order of sprites
// sharing a depth.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "shared/drip_setup.h"
#include "tests/area10/fall_sprite_carriers.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using shared::drip_rec;

namespace {

constexpr uint32_t kCursor = 0x80180000;
using Carrier = FallSpriteCarrier;
constexpr uint32_t kBlock = kDripEffectBlock, kOt0 = kDripOt0;


class FallSprites : public HostTest, public ::testing::WithParamInterface<Carrier> {
protected:
    const Module* module = nullptr;
    int16_t floor_answer = 1000;

    void SetUp() override {
        module = &h.load(std::string(PSX_MODULE_DIR) + "/" + GetParam().module + ".so");
        h.stand_in(res_get_floor_height, [this](Host& host) { host.ret(static_cast<uint32_t>(static_cast<int32_t>(floor_answer))); },
                   "res_get_floor_height");
        install_view_loads(h);
        h.write32(gv_main + main_rec::effect_data, kBlock);
        prepare();
    }
    void prepare() {
        set_drip_projection(h);
        h.write32(gv_main + main_rec::buf_index, 0);
    }
    void screen(int32_t x, int32_t y) { set_drip_screen(h, x, y); }
    uint32_t rec(unsigned i) const { return GetParam().records + 32 * i; }
    uint32_t count_byte() const { return GetParam().records + 0x400; }
    // n sprites at x 0, y `y`, depth `depth` (z = 4 depth), floor `floor`, period `period`,
    // filled by the module's own filler.
    void sprites(uint8_t n, int32_t depth = 500, int16_t floor = 1000, uint16_t period = 5, int16_t y = 0) {
        write_drip_block(h, n);
        for (unsigned i = 0; i < n; ++i) write_drip_point(h, i, 0, y, static_cast<int16_t>(4 * depth), period);
        floor_answer = floor;
        h.call(GetParam().filler, {});
    }
    // Record i active in `phase` at `age`, projected at depth `depth`.
    void active(unsigned i, uint8_t phase, uint8_t age, int32_t depth = 500) {
        h.write8(rec(i) + drip_rec::active, 1);
        h.write8(rec(i) + drip_rec::stage, phase);
        h.write8(rec(i) + drip_rec::frame, age);
        h.write16(rec(i) + drip_rec::pos + 4, static_cast<uint16_t>(4 * depth));
    }
    // One call on an emptied ordering table with the cursor at its start.
    void draw() {
        h.write32(gv_main + main_rec::packet_ptr, kCursor);
        empty_ordering_table(h, kOt0);
        h.clear_records();
        EXPECT_EQ(h.call(GetParam().code, {}), 0u);
    }
    psxhost::Recorded<GpuPrim> drawn() { return walk_ot(h, kOt0, 2048); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
    int16_t y(unsigned i) { return static_cast<int16_t>(h.read16(rec(i) + drip_rec::pos + 2)); }
    uint8_t age(unsigned i) { return h.read8(rec(i) + drip_rec::frame); }
    uint8_t u(unsigned i) { return h.read8(rec(i) + drip_rec::tex); }
    uint8_t v(unsigned i) { return h.read8(rec(i) + drip_rec::tex + 1); }
    bool is_active(unsigned i) { return h.read8(rec(i) + drip_rec::active) != 0; }
};

INSTANTIATE_TEST_SUITE_P(Carriers, FallSprites, ::testing::ValuesIn(kFallSpriteCarriers),
                         [](const auto& info) { return std::string(info.param.module); });

TEST_P(FallSprites, ExportsTheStartAndItsReturnPoints) {
    expect_exports(*module, {GetParam().code, {GetParam().code + 0x264, GetParam().code + 0x26C}});
}

TEST_P(FallSprites, RefusesAnEntryBeforeItsFirstReturnPoint) {
    expect_refused_entry(h, GetParam().code + 0x264, GetParam().code + 0xE0, GetParam().code + 0x264);
}

TEST_P(FallSprites, DoesNothingWithoutRecords) {
    h.write8(count_byte(), 0);
    h.write32(gv_main + main_rec::packet_ptr, 0x80181234);
    h.clear_records();
    EXPECT_EQ(h.call(GetParam().code, {}), 0u);
    EXPECT_TRUE(h.calls_to(res_load_rotation).empty());
    EXPECT_TRUE(h.writes_in(gv_main + main_rec::packet_ptr, gv_main + main_rec::packet_ptr + 4).empty());
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), 0x80181234u);
}

// The filled records wait one call: all start and are drawn at their start points in the
// first call, falling one step.
TEST_P(FallSprites, TheFirstCallStartsEverySpriteAndDrawsIt) {
    sprites(2, 500, 1000, 5, -300);
    h.write32(rec(1) + drip_rec::word_10, 0xAAAAAAAA);
    h.set_reg(reg::s1, 0x1111);
    h.set_reg(reg::s3, 0x3333);
    draw();
    EXPECT_EQ(h.reg(reg::s1), 0x1111u);
    EXPECT_EQ(h.reg(reg::s3), 0x3333u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(is_active(i));
        EXPECT_EQ(age(i), 1u);
        EXPECT_EQ(y(i), -300 + 15);
        EXPECT_EQ(h.read32(rec(i) + drip_rec::tex), 0x170F60C0u);
        EXPECT_EQ(h.read16(rec(i) + drip_rec::countdown), 5u);
        EXPECT_EQ(h.read16(rec(i) + drip_rec::word_10), 0u);
        EXPECT_EQ(h.read16(rec(i) + drip_rec::word_14), 0u);
    }
    const auto rot = h.calls_to(res_load_rotation);
    ASSERT_EQ(rot.size(), 1u);
    EXPECT_EQ(rot[0].arg(0), gv_view_matrix);
    ASSERT_EQ(h.calls_to(res_load_translation).size(), 1u);
    EXPECT_EQ(h.calls_to(res_load_translation)[0].arg(0), gv_view_matrix);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    const GpuPrim& p = prims[0];
    EXPECT_EQ(p.code, 0x2E);
    EXPECT_TRUE(p.semi_transparent);
    EXPECT_EQ(p.color, 0x5A3728u);
    EXPECT_EQ(p.clut, 0x7CAC);
    EXPECT_EQ(p.tpage, 0x003C);
    EXPECT_EQ(p.ot_entry, 500);
    EXPECT_EQ(h.read8(p.packet + 3), 9u);
    ASSERT_EQ(p.v.size(), 4u);
    const int w = 3280 / 500, hh = 3116 / 500;
    EXPECT_EQ(p.v[0].x, 160 - w / 2);
    EXPECT_EQ(p.v[3].x, 160 - w / 2 + w);
    EXPECT_EQ(p.v[3].y - p.v[0].y, hh);
    EXPECT_LT(p.v[0].y, 120) << "above the screen centre: y < 0";
    EXPECT_EQ(p.v[0].u, 0xC0);
    EXPECT_EQ(p.v[0].v, 0x60);
    EXPECT_EQ(p.v[1].u, 0xC0 + 15);
    EXPECT_EQ(p.v[3].v, 0x60 + 23);
    EXPECT_EQ(h.read16(p.packet + 30), 0u) << "the halfwords at +30 and +38 are not written";
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kCursor + 80);
}

// Speed 15, 30, ... up to 96; u steps at ages 10 and 34; from age 34 on no more movement
// (depth 2000: the whole fall stays on the screen).
TEST_P(FallSprites, ASpriteFallsFasterUpToTheCapThenFreezesFromAge34) {
    sprites(1, 2000, 30000, 5, -2000);
    psxhost::Recorded<int16_t> ys{"the sprite's y over the frames"};
    psxhost::Recorded<uint8_t> us{"the sprite's u over the frames"};
    for (int f = 0; f < 40; ++f) {
        draw();
        ys.push_back(y(0));
        us.push_back(u(0));
    }
    const int16_t expected[] = {15, 45, 90, 150, 225, 315, 411, 507};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ys[k], -2000 + expected[k]) << k;
    EXPECT_EQ(get16(rec(0) + drip_rec::fall_speed), 96);
    EXPECT_EQ(ys[33], ys[34]) << "age 34: frozen";
    EXPECT_EQ(ys[33], -2000 + 315 + 96 * 28);
    EXPECT_EQ(ys[39], ys[33]);
    EXPECT_EQ(us[9], 0xC0) << "ages 0..9";
    EXPECT_EQ(us[10], 0xD0);
    EXPECT_EQ(us[33], 0xD0);
    EXPECT_EQ(us[34], 0xE0);
    EXPECT_EQ(drawn().size(), 1u) << "a frozen sprite is still drawn";
}

// A frozen sprite's age stops at 255: it neither falls again nor steps its u past 0xE0.
TEST_P(FallSprites, AFrozenSpriteStaysFrozenWithItsAgeAt255) {
    sprites(1, 2000, 30000, 5, -2000);
    int16_t frozen = 0;
    for (int f = 0; f < 300; ++f) {
        draw();
        if (f == 40) frozen = y(0);
        if (f > 40) {
            ASSERT_EQ(y(0), frozen) << f;
        }
        ASSERT_LE(u(0), 0xE0) << f;
    }
    EXPECT_EQ(age(0), 255u);
    EXPECT_EQ(u(0), 0xE0);
    EXPECT_TRUE(is_active(0));
    EXPECT_EQ(drawn().size(), 1u);
}

// A y equal to the floor keeps falling; one unit below lands: y := floor, age 0 (then 1),
// the landing texture, phase 1, drawn with the landing colour.
TEST_P(FallSprites, ASpriteLandsOnlyBelowItsFloor) {
    struct Case { int16_t y_before; bool lands; };
    const Case cases[] = {{85, false}, {86, true}};  // speed 15 to a floor at 100
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y_before);
        sprites(1, 500, 100);
        active(0, 0, 20);
        h.write16(rec(0) + drip_rec::pos + 2, static_cast<uint16_t>(c.y_before));
        h.write16(rec(0) + drip_rec::fall_speed, 0);
        draw();
        EXPECT_EQ(y(0), 100);
        EXPECT_EQ(h.read8(rec(0) + drip_rec::stage), c.lands ? 1u : 0u);
        EXPECT_EQ(age(0), c.lands ? 1u : 21u);
        if (!c.lands) continue;
        EXPECT_EQ(h.read32(rec(0) + drip_rec::tex), 0x070F20B0u);
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].color, 0x6E4B3Cu);
        EXPECT_EQ(prims[0].v[0].u, 0xB0);
        EXPECT_EQ(prims[0].v[0].v, 0x20);
        EXPECT_EQ(prims[0].v[3].v, 0x20 + 7);
    }
}

// A start point below its floor lands in the first motion step.
TEST_P(FallSprites, AStartBelowTheFloorLandsAtOnce) {
    sprites(1, 500, 100, 5, 200);
    draw();
    EXPECT_EQ(y(0), 100);
    EXPECT_EQ(h.read8(rec(0) + drip_rec::stage), 1u);
}

// The landing is drawn with v 0x20, 0x28, 0x30 and switched off in the fourth call; the next
// start comes `period` calls later.
TEST_P(FallSprites, ALandingShowsThreeFramesThenTheSpriteWaitsItsPeriod) {
    sprites(1, 500, 100, 5, 200);
    std::vector<uint8_t> vs;
    for (int f = 0; f < 3; ++f) {
        draw();
        ASSERT_EQ(drawn().size(), 1u) << f;
        vs.push_back(drawn()[0].v[0].v);
    }
    EXPECT_EQ(vs, (std::vector<uint8_t>{0x20, 0x28, 0x30}));
    draw();
    EXPECT_FALSE(is_active(0));
    EXPECT_EQ(v(0), 0x38);
    EXPECT_TRUE(drawn().empty());
    for (int f = 1; f <= 5; ++f) {
        draw();
        EXPECT_EQ(is_active(0), f == 5) << f;
    }
    EXPECT_EQ(y(0), 100) << "started again at the start point, landing at once";
}

// A period of 0 in the effect block is kept as 1 by the filler: the sprite starts again in the
// call after its switch-off, not 65536 calls later.
TEST_P(FallSprites, APeriodOf0StartsAgainInTheNextCall) {
    sprites(1, 500, 100, 0, 200);
    for (int f = 0; f < 4; ++f) draw();
    ASSERT_FALSE(is_active(0));
    draw();
    EXPECT_TRUE(is_active(0));
}

TEST_P(FallSprites, OtherPhasesAreNeitherMovedNorDrawn) {
    sprites(1);
    active(0, 2, 7);
    h.write16(rec(0) + drip_rec::pos + 2, 50);
    draw();
    EXPECT_EQ(y(0), 50);
    EXPECT_EQ(age(0), 8u);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kCursor);
}

TEST_P(FallSprites, DrawsDepthsFrom1To2047) {
    for (const DripDepthCase& c : kDripDepthCases) {
        SCOPED_TRACE(c.depth);
        sprites(1);
        active(0, 0, 40, c.depth);
        draw();
        expect_depth_case(h, c, kCursor, drawn());
    }
}

TEST_P(FallSprites, DrawsInsideTheScreenWindow) {
    for (const DripWindowCase& c : kDripWindowCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        screen(c.x, c.y);
        sprites(1);
        active(0, 0, 40);
        draw();
        EXPECT_EQ(drawn().size(), c.drawn ? 1u : 0u);
    }
}

// Sprites sharing a depth: the higher record is linked last, so it is drawn first.
TEST_P(FallSprites, AtOneDepthTheHigherRecordIsDrawnFirst) {
    sprites(2);
    active(0, 0, 40);
    active(1, 1, 1);
    draw();
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].packet, kCursor + 40);
    EXPECT_EQ(prims[0].color, 0x6E4B3Cu);
    EXPECT_EQ(prims[1].packet, kCursor);
}

TEST_P(FallSprites, DrawsIntoTheFrameBufferBeingBuilt) {
    const uint32_t ot1 = kOt0 + 16504;
    sprites(1);
    active(0, 0, 40);
    h.write32(gv_main + main_rec::buf_index, 1);
    empty_ordering_table(h, ot1);
    draw();
    EXPECT_TRUE(drawn().empty());
    const auto prims = walk_ot(h, ot1, 2048);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].ot_entry, 500);
}

}  // namespace
