// The drip points: the set-up from the area's effect block in area06 and its copies in area10,
// area11 and area18 (header checks, the 32-record cut, the floor queries, the interval), and
// area06's update and draw (drops started, hanging, falling, landing with their sound,
// splashing, the long fall) with the packets it links (depth and screen limits, sizes, words).
#include <cstdint>
#include <string>
#include <vector>

#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/scene_draw_services.h"
#include "host/resident/view_services.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/psxhost_gtest.h"
#include "shared/drip_setup.h"
#include "tests/support/drip_draw.h"
#include "tests/support/export_checks.h"

using namespace psxhost;
using shared::drip_rec;

namespace {

constexpr uint32_t kBlock = kDripEffectBlock;
constexpr uint32_t kEffectWord = gv_main + main_rec::effect_data;
constexpr uint32_t kOt0 = kDripOt0;
constexpr uint32_t kCursor = 0x80180000;

struct Carrier {
    const char* module;
    uint32_t setup;
    uint32_t records;
    std::vector<uint32_t> wrappers;
};
const Carrier kCarriers[] = {
    {"area06", 0x8013FFC8, 0x801422E8, {0x801400A8, 0x801400D4}},
    {"area10", 0x8013D000, 0x80141350, {}},
    {"area11", 0x8013D000, 0x801414F0, {}},
    {"area18", 0x8013E1E0, 0x8013F3B0, {0x8013E2C0, 0x8013E2EC}},
};

constexpr uint32_t kSetup = 0x8013FFC8, kUpdate = 0x80140124;
constexpr uint32_t kRecords = 0x801422E8, kCount = 0x801426E8;

class DripTest : public HostTest {
protected:
    const Module* module = nullptr;
    uint32_t records = kRecords, count_byte = kCount;
    int16_t floor_answer = 1000;
    std::vector<int16_t> floor_answers;

    void load(const Carrier& c) {
        module = &h.load(std::string(PSX_MODULE_DIR) + "/" + c.module + ".so");
        records = c.records;
        count_byte = c.records + 0x400;
        h.stand_in(res_get_floor_height, [this](Host& host) {
            int16_t f = floor_answer;
            if (!floor_answers.empty()) {
                f = floor_answers.front();
                if (floor_answers.size() > 1) floor_answers.erase(floor_answers.begin());
            }
            host.ret(static_cast<uint32_t>(static_cast<int32_t>(f)));
        }, "res_get_floor_height");
        h.stand_in_value(res_play_sound_at, 0, "res_play_sound_at");
        install_view_loads(h);
        h.write32(kEffectWord, kBlock);
    }
    uint32_t rec(unsigned i) const { return records + 32 * i; }
    void block(uint16_t tag, uint8_t header, uint8_t n) { write_drip_block(h, n, tag, header); }
    void entry(unsigned i, int16_t x, int16_t y, int16_t z, uint16_t interval) { write_drip_point(h, i, x, y, z, interval); }
    int16_t get16(uint32_t at) { return static_cast<int16_t>(h.read16(at)); }
};

// ---- the set-up, in every carrier ----
class DripSetup : public DripTest, public ::testing::WithParamInterface<Carrier> {
protected:
    void SetUp() override { load(GetParam()); }
    uint32_t run() { return h.call(GetParam().setup, {}); }
};

TEST_P(DripSetup, ExportsTheStartAndItsReturnPoints) {
    expect_exports(*module, {GetParam().setup, GetParam().wrappers});
}

TEST_P(DripSetup, RefusesABlockWithoutTheHeader) {
    struct Case { uint16_t tag; uint8_t header; uint32_t v0; };
    const Case cases[] = {{0x452E, 0x46, 0}, {0x452E, 0x47, 1}, {0x452F, 0x46, 1}, {0x462E, 0x46, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        block(c.tag, c.header, 3);
        h.write8(count_byte, 7);
        h.clear_records();
        EXPECT_EQ(run(), c.v0);
        EXPECT_EQ(h.read8(count_byte), c.v0 ? 0u : 3u);
        EXPECT_EQ(h.calls_to(res_get_floor_height).size(), c.v0 ? 0u : 3u) << "three points under their floors";
    }
}

TEST_P(DripSetup, UsesAtMost32Entries) {
    struct Case { uint8_t n; uint32_t count; };
    const Case cases[] = {{0, 0}, {1, 1}, {32, 32}, {33, 32}, {40, 32}};
    floor_answer = 2000;                             // below every point: one query each
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        block(0x452E, 0x46, c.n);
        h.write16(rec(c.count) + drip_rec::interval, 0x7777);   // the record after the last used
        h.clear_records();
        EXPECT_EQ(run(), 0u);
        EXPECT_EQ(h.read8(count_byte), c.count);
        EXPECT_EQ(h.calls_to(res_get_floor_height).size(), c.count);
        if (c.count < 32) {
            EXPECT_EQ(h.read16(rec(c.count) + drip_rec::interval), 0x7777u);
        }
    }
}

TEST_P(DripSetup, CopiesEachPointAndAsksForTheFloorBelowIt) {
    block(0x452E, 0x46, 2);
    entry(0, 100, -200, 300, 5);
    entry(1, -7, 50, 9, 0xFFFF);
    h.write8(rec(0) + drip_rec::active, 1);
    h.set_reg(reg::s0, 0x1111);
    h.set_reg(reg::s2, 0x2222);
    run();
    EXPECT_EQ(h.reg(reg::s0), 0x1111u);
    EXPECT_EQ(h.reg(reg::s2), 0x2222u);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    const auto q = h.calls_to(res_get_floor_height);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(static_cast<int32_t>(q[0].arg(1)), -200 + 512);
    EXPECT_EQ(static_cast<int32_t>(q[0].arg(0)), 100);
    EXPECT_EQ(static_cast<int32_t>(q[0].arg(2)), 300);
    EXPECT_EQ(static_cast<int32_t>(q[1].arg(0)), -7);
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(h.read16(rec(0) + drip_rec::pos + 2 * k), h.read16(rec(0) + drip_rec::origin + 2 * k));
    EXPECT_EQ(get16(rec(0) + drip_rec::origin + 2), -200);
    EXPECT_EQ(get16(rec(1) + drip_rec::pos), -7);
    EXPECT_EQ(h.read8(rec(0) + drip_rec::active), 0u);
    EXPECT_EQ(h.read16(rec(0) + drip_rec::countdown), 1u);
    EXPECT_EQ(h.read16(rec(0) + drip_rec::interval), 5u);
    EXPECT_EQ(h.read16(rec(1) + drip_rec::interval), 0xFFFFu);
    EXPECT_EQ(get16(rec(0) + drip_rec::floor_y), 1000);
}

// A floor above the point (less than its y) is asked for again from 4096 further down; the
// second answer is kept whatever it is. Both queries hand the point's y plus the step as a
// whole word, past 32767 too.
TEST_P(DripSetup, AsksAgainWhenTheFloorIsAboveThePoint) {
    struct Case { int16_t first, second; int16_t kept; size_t queries; int16_t y = 500; };
    const Case cases[] = {{500, 0, 500, 1},      {499, 900, 900, 2},           {499, 100, 100, 2},
                          {-32768, 7000, 7000, 2}, {500, 7000, 7000, 2, 32767}, {32767, 0, 32767, 1, 32767}};
    block(0x452E, 0x46, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " y " << c.y);
        entry(0, 0, c.y, 0, 1);
        floor_answers = {c.first, c.second};
        h.clear_records();
        run();
        const auto q = h.calls_to(res_get_floor_height);
        ASSERT_EQ(q.size(), c.queries);
        EXPECT_EQ(q[0].arg(1), static_cast<uint32_t>(c.y + 512));
        if (c.queries == 2) {
            EXPECT_EQ(q[1].arg(1), static_cast<uint32_t>(c.y + 4096));
        }
        EXPECT_EQ(get16(rec(0) + drip_rec::floor_y), c.kept);
    }
}

// The update reloads the countdown from the interval and takes one off before it tests for
// 0: an interval of 0 would hold the next drop back for 65536 frames, so it is kept as 1.
TEST_P(DripSetup, KeepsAnIntervalOf0As1) {
    block(0x452E, 0x46, 2);
    entry(0, 0, 0, 0, 0);
    entry(1, 0, 0, 0, 1);
    run();
    EXPECT_EQ(h.read16(rec(0) + drip_rec::interval), 1u);
    EXPECT_EQ(h.read16(rec(1) + drip_rec::interval), 1u);
}

INSTANTIATE_TEST_SUITE_P(Carriers, DripSetup, ::testing::ValuesIn(kCarriers),
                         [](const auto& info) { return std::string(info.param.module); });

// ---- area06's update and draw ----
class DripUpdate : public DripTest {
protected:
    void SetUp() override {
        load(kCarriers[0]);
        prepare();
    }
    // The view, the screen, an empty ordering table and the cursor.
    void prepare() {
        set_drip_projection(h);
        h.write32(gv_main + main_rec::buf_index, 0);
    }
    void screen(int32_t x, int32_t y) { set_drip_screen(h, x, y); }
    // n points at x 0, y 0, depth `depth` (z = 4 x depth), floor `floor`, interval `interval`.
    void points(uint8_t n, int32_t depth = 500, int16_t floor = 1000, uint16_t interval = 5) {
        block(0x452E, 0x46, n);
        for (unsigned i = 0; i < n; ++i) entry(i, 0, 0, static_cast<int16_t>(4 * depth), interval);
        floor_answer = floor;
        h.call(kSetup, {});
    }
    // A drop under way in `stage` at frame `frame`, projected at depth `depth`.
    void drop(unsigned i, uint8_t stage, uint8_t frame, int32_t depth = 500) {
        h.write8(rec(i) + drip_rec::active, 1);
        h.write8(rec(i) + drip_rec::stage, stage);
        h.write8(rec(i) + drip_rec::frame, frame);
        h.write16(rec(i) + drip_rec::pos + 4, static_cast<uint16_t>(4 * depth));
    }
    // One frame: the ordering table emptied and the cursor at its start, as the resident
    // program leaves them for the frame's packet builders.
    void update() {
        h.write32(gv_main + main_rec::packet_ptr, kCursor);
        empty_ordering_table(h, kOt0);
        h.clear_records();
        EXPECT_EQ(h.call(kUpdate, {}), 0u);
    }
    psxhost::Recorded<GpuPrim> drawn() { return walk_ot(h, kOt0, 2048); }
    uint8_t frame(unsigned i) { return h.read8(rec(i) + drip_rec::frame); }
    uint8_t u(unsigned i) { return h.read8(rec(i) + drip_rec::tex); }
    uint8_t v(unsigned i) { return h.read8(rec(i) + drip_rec::tex + 1); }
};

TEST_F(DripUpdate, ExportsTheStartAndItsReturnPoints) {
    expect_exports(*module, {kUpdate, {0x80140324, 0x80140388, 0x80140390}});
}

TEST_F(DripUpdate, DoesNothingWithoutPoints) {
    h.write8(kCount, 0);
    h.write32(gv_main + main_rec::packet_ptr, 0x80181234);
    EXPECT_EQ(h.call(kUpdate, {}), 0u);
    EXPECT_TRUE(h.calls_to(res_load_rotation).empty());
    EXPECT_TRUE(h.writes_in(gv_main + main_rec::packet_ptr, gv_main + main_rec::packet_ptr + 4).empty());
}

TEST_F(DripUpdate, TheFirstCallStartsEveryDropAndDrawsIt) {
    points(2);
    h.write32(rec(1) + drip_rec::word_10, 0xAAAAAAAA);
    h.set_reg(reg::s3, 0x3333);
    update();
    EXPECT_EQ(h.reg(reg::s3), 0x3333u);
    for (unsigned i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.read8(rec(i) + drip_rec::active), 1u);
        EXPECT_EQ(frame(i), 1u);
        EXPECT_EQ(h.read32(rec(i) + drip_rec::tex), 0x170F60C0u);
        EXPECT_EQ(h.read16(rec(i) + drip_rec::countdown), 5u);
        EXPECT_EQ(h.read32(rec(i) + drip_rec::word_10), 0u);
        EXPECT_EQ(h.read16(rec(i) + drip_rec::word_14), 0u);
    }
    const auto calls = h.calls_to(res_load_rotation);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(0), gv_view_matrix);
    ASSERT_EQ(h.calls_to(res_load_translation).size(), 1u);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    const GpuPrim& p = prims[0];
    EXPECT_EQ(p.code, 0x2E);
    EXPECT_TRUE(p.semi_transparent);
    EXPECT_FALSE(p.raw_texture);
    EXPECT_EQ(p.color, 0x5A3728u);
    EXPECT_EQ(p.clut, 0x7CAC);
    EXPECT_EQ(p.tpage, 0x003C);
    EXPECT_EQ(p.ot_entry, 500);
    EXPECT_EQ(h.read8(p.packet + 3), 9u);
    ASSERT_EQ(p.v.size(), 4u);
    const int w = 3280 / 500, hh = 3116 / 500;       // 6 and 6
    const int left = 160 - w / 2, top = 120 - hh / 2;
    EXPECT_EQ(p.v[0].x, left);
    EXPECT_EQ(p.v[0].y, top);
    EXPECT_EQ(p.v[3].x, left + w);
    EXPECT_EQ(p.v[3].y, top + hh);
    EXPECT_EQ(p.v[0].u, 0xC0);
    EXPECT_EQ(p.v[0].v, 0x60);
    EXPECT_EQ(p.v[3].u, 0xC0 + 15);
    EXPECT_EQ(p.v[3].v, 0x60 + 23);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kCursor + 80);
}

TEST_F(DripUpdate, ADropHangsThenFallsFasterUpToTheCap) {
    points(1, 500, 30000);
    psxhost::Recorded<int16_t> ys{"the drop's heights in each frame"};
    psxhost::Recorded<uint8_t> us{"the drop's u in each frame"};
    for (int f = 0; f < 45; ++f) {
        update();
        ys.push_back(get16(rec(0) + drip_rec::pos + 2));
        us.push_back(u(0));
    }
    for (int f = 0; f < 34; ++f) EXPECT_EQ(ys[f], 0) << f;
    EXPECT_EQ(us[9], 0xC0);
    EXPECT_EQ(us[10], 0xD0);
    EXPECT_EQ(us[34], 0xE0);
    const int16_t expected[] = {15, 45, 90, 150, 225, 315, 411, 507};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ys[34 + k], expected[k]) << k;
    EXPECT_EQ(get16(rec(0) + drip_rec::fall_speed), 96);
}

// A y equal to the floor keeps falling; one unit below lands with the splash sound.
TEST_F(DripUpdate, ADropLandsOnlyBelowTheFloor) {
    struct Case { int16_t y_before; bool lands; };
    const Case cases[] = {{85, false}, {86, true}};  // speed 15 to a floor at 100
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y_before);
        points(1, 500, 100);
        drop(0, 0, 40);
        h.write16(rec(0) + drip_rec::pos + 2, static_cast<uint16_t>(c.y_before));
        update();
        const auto sounds = h.calls_to(res_play_sound_at);
        ASSERT_EQ(sounds.size(), c.lands ? 1u : 0u);
        if (!c.lands) {
            EXPECT_EQ(get16(rec(0) + drip_rec::pos + 2), 100);
            EXPECT_EQ(h.read8(rec(0) + drip_rec::stage), 0u);
            continue;
        }
        EXPECT_EQ(sounds[0].arg(0), 0xB3u);
        EXPECT_EQ(sounds[0].arg(1), rec(0));
        EXPECT_EQ(get16(rec(0) + drip_rec::pos + 2), 100);
        EXPECT_EQ(h.read8(rec(0) + drip_rec::stage), 1u);
        EXPECT_EQ(frame(0), 1u);
        EXPECT_EQ(h.read32(rec(0) + drip_rec::tex), 0x070F20B0u);
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].color, 0x6E4B3Cu);
        EXPECT_EQ(prims[0].v[3].v, 0x20 + 7);
    }
}

TEST_F(DripUpdate, ASplashShowsThreeFramesAndTheNextDropFollowsTheInterval) {
    points(1, 500, 100, 5);
    drop(0, 1, 1);
    h.write32(rec(0) + drip_rec::tex, 0x070F20B0);
    std::vector<uint8_t> vs;
    for (int f = 0; f < 2; ++f) {
        update();
        vs.push_back(v(0));
        EXPECT_EQ(drawn().size(), 1u);
    }
    EXPECT_EQ(vs, (std::vector<uint8_t>{0x28, 0x30}));
    h.write16(rec(0) + drip_rec::countdown, 5);
    update();                                        // frame 3: over before the draw
    EXPECT_EQ(h.read8(rec(0) + drip_rec::active), 0u);
    EXPECT_TRUE(drawn().empty());
    for (int f = 1; f <= 5; ++f) {
        update();
        EXPECT_EQ(h.read8(rec(0) + drip_rec::active), f == 5 ? 1u : 0u) << f;
    }
}

// A point whose entry gives an interval of 0 drops again in the call after its splash ended,
// not 65536 calls later.
TEST_F(DripUpdate, AnIntervalOf0StartsTheNextDropInTheNextCall) {
    points(1, 500, 100, 0);
    update();                                        // the first drop starts
    drop(0, 1, 3);                                   // its splash's last frame
    update();
    ASSERT_EQ(h.read8(rec(0) + drip_rec::active), 0u);
    update();
    EXPECT_EQ(h.read8(rec(0) + drip_rec::active), 1u);
    EXPECT_EQ(frame(0), 1u);
}

TEST_F(DripUpdate, OtherStagesAreNeitherAnimatedNorDrawn) {
    points(1);
    drop(0, 2, 40);
    update();
    EXPECT_EQ(get16(rec(0) + drip_rec::pos + 2), 0);
    EXPECT_TRUE(drawn().empty());
}

// A fall longer than 221 frames: the frame counter stops at 255 instead of wrapping, so the
// drop neither hangs in the air again nor steps its u past 0xE0.
TEST_F(DripUpdate, ALongFallKeepsFallingWithItsFrameAt255) {
    points(1, 500, 32000);
    h.write16(rec(0) + drip_rec::origin + 2, static_cast<uint16_t>(-32000));
    int16_t last = 0;
    for (int f = 0; f < 300; ++f) {
        update();
        const int16_t y = get16(rec(0) + drip_rec::pos + 2);
        if (f > 40) {
            EXPECT_EQ(y, last + 96) << f;
        }
        last = y;
        EXPECT_LE(u(0), 0xE0) << f;
    }
    EXPECT_EQ(frame(0), 255u);
    EXPECT_EQ(h.read8(rec(0) + drip_rec::stage), 0u);
}

TEST_F(DripUpdate, DrawsDepthsFrom1To2047) {
    for (const DripDepthCase& c : kDripDepthCases) {
        SCOPED_TRACE(c.depth);
        prepare();
        points(1);
        drop(0, 0, 20, c.depth);
        update();
        expect_depth_case(h, c, kCursor, drawn());
    }
}

TEST_F(DripUpdate, DrawsInsideTheScreenWindow) {
    for (const DripWindowCase& c : kDripWindowCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        prepare();
        screen(c.x, c.y);
        points(1);
        drop(0, 0, 20);
        update();
        EXPECT_EQ(drawn().size(), c.drawn ? 1u : 0u);
    }
}

}  // namespace
