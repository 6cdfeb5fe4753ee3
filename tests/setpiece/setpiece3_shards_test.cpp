// setpiece3's shield shards: the spawn (guest 0x801407E4) around a point over the floor under
// it, and the update and draw (0x801409D4): each live shard moved under gravity, bounced on
// its floor or ended there, turned by its life, projected on the host's GTE and drawn as an
// additive shaded triangle with its draw-mode packet at the slot of its depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/testing/gpu_packets.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/resident.h"
#include "tests/setpiece/setpiece3_phase_fixture.h"

namespace sp3test {
namespace {

constexpr uint32_t kUpdate = 0x801409D4;
constexpr uint32_t kScratch = 0x1F800000;
constexpr uint32_t kPoint = 0x80170000;
constexpr int kOfx = 160, kOfy = 120, kH = 256;   // screen offset and projection distance

struct Shard {
    int16_t x = 0, y = 0, z = 0, floor_y = 0;
    int8_t vel_x = 0, vel_y = 0, vel_z = 0;
    uint8_t life = 0;
    bool operator==(const Shard& o) const {
        return x == o.x && y == o.y && z == o.z && floor_y == o.floor_y && vel_x == o.vel_x && vel_y == o.vel_y &&
               vel_z == o.vel_z && life == o.life;
    }
};
std::ostream& operator<<(std::ostream& os, const Shard& s) {
    return os << "{" << s.x << ", " << s.y << ", " << s.z << " floor " << s.floor_y << " vel " << int{s.vel_x} << ", "
              << int{s.vel_y} << ", " << int{s.vel_z} << " life " << int{s.life} << "}";
}
uint32_t sxy(int x, int y) { return (static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFF); }

class Stage3Shards : public Stage3Test {
protected:
    void SetUp() override {
        Stage3Test::SetUp();
        frames = install_frame_services(h);
        gte_slots::write_ctrl(&h.cpu(), 24, static_cast<uint32_t>(kOfx) << 16);
        gte_slots::write_ctrl(&h.cpu(), 25, static_cast<uint32_t>(kOfy) << 16);
        gte_slots::write_ctrl(&h.cpu(), 26, kH);
        for (uint32_t i = 0; i < 9; ++i) h.write16(gv_view_matrix + 2 * i, i % 4 == 0 ? 4096 : 0);
        h.call(res_begin_frame);
        h.fill(gv_sp3_shards, sp3_shard_count * sp3_shard_rec::size, 0);
    }
    void put_shard(uint32_t i, const Shard& s) {
        const uint32_t a = sp3_shard(i);
        put(a, {s.x, s.y, s.z});
        h.write16(a + sp3_shard_rec::floor_y, static_cast<uint16_t>(s.floor_y));
        h.write8(a + sp3_shard_rec::vel, static_cast<uint8_t>(s.vel_x));
        h.write8(a + sp3_shard_rec::vel + 1, static_cast<uint8_t>(s.vel_y));
        h.write8(a + sp3_shard_rec::vel + 2, static_cast<uint8_t>(s.vel_z));
        h.write8(a + sp3_shard_rec::life, s.life);
    }
    Shard shard(uint32_t i) {
        const uint32_t a = sp3_shard(i);
        Shard s;
        s.x = s16(a);
        s.y = s16(a + 2);
        s.z = s16(a + 4);
        s.floor_y = s16(a + sp3_shard_rec::floor_y);
        s.vel_x = static_cast<int8_t>(h.read8(a + sp3_shard_rec::vel));
        s.vel_y = static_cast<int8_t>(h.read8(a + sp3_shard_rec::vel + 1));
        s.vel_z = static_cast<int8_t>(h.read8(a + sp3_shard_rec::vel + 2));
        s.life = static_cast<uint8_t>(h.read8(a + sp3_shard_rec::life));
        return s;
    }
    void spawn(const Xyz& p, uint32_t count) {
        put(kPoint, p);
        h.call(kSpawnShards, {kPoint, count});
    }
    uint32_t cursor() { return h.read32(gv_main + main_rec::packet_ptr); }
    psxhost::Recorded<GpuPrim> drawn() { return walk_frame(h, h.read32(gv_main + main_rec::buf_index)); }

    std::shared_ptr<FrameService> frames;
};

// The shard that seven draws from `seed` make at point p over floor f (the spawn's formulas).
Shard spawned_from(uint16_t& seed, const Xyz& p, int16_t f) {
    auto b = [&seed]() {
        seed = advance(seed);
        return static_cast<int>(seed >> 8);
    };
    auto toward_zero = [](int v, int d) { return v / d; };
    Shard s;
    s.life = static_cast<uint8_t>((b() & 31) + 40);
    s.floor_y = f;
    s.x = static_cast<int16_t>(p.x + toward_zero(b() - 128, 2));
    s.y = static_cast<int16_t>(p.y - toward_zero(b() - 128, 2));
    s.z = static_cast<int16_t>(p.z + toward_zero(b() - 128, 2));
    s.vel_x = static_cast<int8_t>(toward_zero(b() - 128, 4));
    s.vel_y = static_cast<int8_t>(-(b() & 31) - 24);
    s.vel_z = static_cast<int8_t>(toward_zero(b() - 128, 4));
    return s;
}

// ================= spawn =================

// Which shards a request fills: the free ones from the highest index down, until the wanted
// count is used up; live shards keep everything.
TEST_F(Stage3Shards, ARequestFillsFreeShardsFromTheTopUntilItIsUsedUp) {
    struct Case {
        const char* what;
        std::vector<uint32_t> live;
        uint32_t wanted;
        std::vector<uint32_t> filled;   // in fill order
    };
    std::vector<uint32_t> all_but_five;
    for (int i = 31; i >= 0; --i) {
        if (i != 31 && i != 20 && i != 7 && i != 3 && i != 0) all_but_five.push_back(static_cast<uint32_t>(i));
    }
    std::vector<uint32_t> all;
    for (int i = 31; i >= 0; --i) all.push_back(static_cast<uint32_t>(i));
    const Case cases[] = {
        {"32 wanted, 5 live", {31, 20, 7, 3, 0}, 32, all_but_five},
        {"1 wanted takes the highest free", {31}, 1, {30}},
        {"3 wanted, all free", {}, 3, {31, 30, 29}},
        {"all free, 32 wanted", {}, 32, all},
        {"none free", all, 32, {}},
    };
    const Xyz p{-300, -2688, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fill(gv_sp3_shards, sp3_shard_count * sp3_shard_rec::size, 0);
        const Shard old{1, 2, 3, 4, 5, 6, 7, 99};
        for (uint32_t i : c.live) put_shard(i, old);
        sp->floor_height = [](int32_t, int32_t, int32_t) { return -2560; };
        uint16_t s = 0x1234;
        set_seed(s);
        spawn(p, c.wanted);
        std::vector<Shard> want(sp3_shard_count);
        for (uint32_t i : c.live) want[i] = old;
        for (uint32_t i : c.filled) want[i] = spawned_from(s, p, -2560);
        for (uint32_t i = 0; i < sp3_shard_count; ++i) EXPECT_EQ(shard(i), want[i]) << "shard " << i;
        EXPECT_EQ(seed(), s);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    }
}

// The floor is asked once, under the point (sign-extended), and its low half holds for the
// whole burst; positions wrap at 16 bits.
TEST_F(Stage3Shards, TheFloorUnderThePointHoldsForTheBurst) {
    const Xyz p{32767, -32768, -5};
    int32_t asked[3] = {0, 0, 0};
    sp->floor_height = [&](int32_t x, int32_t y, int32_t z) {
        asked[0] = x;
        asked[1] = y;
        asked[2] = z;
        return -70000;
    };
    uint16_t s = seed_giving(2, 0xFF);   // the second draw (x) gives b = 255: o = 63
    set_seed(s);
    spawn(p, 2);
    EXPECT_EQ(h.calls_to(res_get_floor_height).size(), 1u);
    EXPECT_EQ(asked[0], 32767);
    EXPECT_EQ(asked[1], -32768);
    EXPECT_EQ(asked[2], -5);
    const Shard first = spawned_from(s, p, static_cast<int16_t>(-70000));
    EXPECT_EQ(shard(31), first);
    EXPECT_EQ(shard(31).x, static_cast<int16_t>(32767 + 63)) << "wraps";
    EXPECT_EQ(shard(31).floor_y, static_cast<int16_t>(-70000 & 0xFFFF));
    EXPECT_EQ(shard(30).floor_y, shard(31).floor_y);
}

// ================= update and draw =================

// This call's shapes on the scratchpad, from its one draw of the seed: r = (b & 31) + 11,
// t = r / 3, h = r / 2.
TEST_F(Stage3Shards, TheShapesComeFromOneDrawPerCall) {
    struct Case {
        uint8_t b;
        int r, t, hh;
    };
    for (const Case& c : {Case{0x20, 11, 3, 5}, Case{0x1F, 42, 14, 21}, Case{0x45, 16, 5, 8}}) {
        SCOPED_TRACE(c.r);
        const uint16_t s = seed_giving(1, c.b);
        set_seed(s);
        h.fill(kScratch, 0x100, 0xA5);
        h.call(kUpdate);
        EXPECT_EQ(seed(), advance(s));
        const int shapes[4][3][2] = {{{-c.r, -c.r}, {c.r, -c.r}, {0, c.r}},
                                     {{-2 * c.r, -2 * c.r}, {2 * c.r, -2 * c.r}, {0, 2 * c.r}},
                                     {{-c.t, -2 * c.r}, {c.t, -2 * c.r}, {0, 3 * c.r}},
                                     {{-c.hh, -c.hh}, {c.hh, -c.hh}, {0, c.hh}}};
        for (uint32_t k = 0; k < 4; ++k) {
            for (uint32_t v = 0; v < 3; ++v) {
                const uint32_t at = kScratch + 0x48 + 32 * k + 8 * v;
                EXPECT_EQ(s16(at), shapes[k][v][0]) << k << "/" << v;
                EXPECT_EQ(s16(at + 2), shapes[k][v][1]) << k << "/" << v;
                EXPECT_EQ(s16(at + 4), 0);
                EXPECT_EQ(h.read16(at + 6), 0xA5A5u) << "not written";
            }
        }
        for (uint32_t w = 0; w < 8; ++w) EXPECT_EQ(h.read32(kScratch + 0x20 + 4 * w), h.read32(gv_view_matrix + 4 * w));
        EXPECT_TRUE(drawn().empty()) << "no live shard: nothing drawn";
    }
}

// A live shard moved, turned by its life and drawn: the triangle and the draw mode at the
// slot of its depth, the draw mode first in the slot.
TEST_F(Stage3Shards, ALiveShardIsMovedTurnedAndDrawnWithItsDrawMode) {
    set_seed(seed_giving(1, 0x21));   // r = 12
    put_shard(28, {100, -20, 512, 1000, 0, -20, 0, 1});   // shape 0; life 1: drawn unturned
    const uint32_t start = cursor();
    h.call(kUpdate);
    EXPECT_EQ(shard(28), (Shard{100, -40, 512, 1000, 0, -16, 0, 0}));
    EXPECT_EQ(cursor(), start + 36);
    const uint32_t words[] = {0x32EE9628, sxy(204, 94), 0x00B86E14, sxy(216, 94), 0x003A1E00, sxy(210, 106)};
    EXPECT_EQ(h.read32(start) >> 24, 6u);
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(h.read32(start + 4 + 4 * k), words[k]) << k;
    EXPECT_EQ(h.read32(start + 28) >> 24, 1u);
    EXPECT_EQ(h.read32(start + 32), 0xE1000220u);
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[0].ot_entry, 128);
    EXPECT_EQ(prims[0].packet, start + 28);
    EXPECT_EQ(prims[1].kind, GpuPrim::Kind::ShadedTriangle);
    EXPECT_TRUE(prims[1].semi_transparent);
    EXPECT_EQ(prims[1].ot_entry, 128);
    EXPECT_EQ(prims[1].packet, start);
    EXPECT_EQ(h.read32(kScratch + 0xD4), 128u);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), 0u);

    // The angle is (life x 128) & 0xFFF of the life left: 33 -> 0x1080 & 0xFFF.
    put_shard(5, {0, -500, 512, 1000, 0, 0, 0, 34});
    h.call(kUpdate);
    const auto turns = h.calls_to(res_make_rot_matrix);
    ASSERT_FALSE(turns.empty());
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(h.read16(kScratch + 0x40 + 2 * k), (33u * 128) & 0xFFF);
    EXPECT_EQ(h.call_sequence().back(), res_load_translation);
}

// Moves, gravity and the floor: the table holds each edge with its last value inside and
// its first outside.
TEST_F(Stage3Shards, GravityAndTheFloorDecideWhetherAShardGoesOn) {
    struct Case {
        const char* what;
        Shard before, after;
        bool drawn;
    };
    const Case cases[] = {
        {"falls on", {10, -100, 512, 0, 3, 10, -2, 50}, {13, -90, 510, 0, 3, 14, -2, 49}, true},
        {"vel y wraps from 127", {0, -3000, 512, 0, 0, 124, 0, 50}, {0, -2876, 512, 0, 0, -128, 0, 49}, true},
        {"on the floor exactly stays", {0, -5, 512, 0, 0, 5, 0, 50}, {0, 0, 512, 0, 0, 9, 0, 49}, true},
        {"rebound 35 ends", {0, -1, 512, 0, 0, 31, 0, 50}, {0, 0, 512, 0, 0, -11, 0, 0}, false},
        {"rebound 36 goes on", {0, -1, 512, 0, 0, 32, 0, 50}, {0, 0, 512, 0, 0, -12, 0, 49}, true},
        {"placed below its floor ends", {0, 10, 512, 0, 0, 0, 0, 50}, {0, 0, 512, 0, 0, -1, 0, 0}, false},
        {"life 1 is moved and drawn a last time", {0, -100, 512, 0, 0, 0, 0, 1}, {0, -100, 512, 0, 0, 4, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.fill(gv_sp3_shards, sp3_shard_count * sp3_shard_rec::size, 0);
        h.call(res_begin_frame);
        put_shard(17, c.before);
        h.clear_records();
        h.call(kUpdate);
        EXPECT_EQ(shard(17), c.after);
        EXPECT_EQ(drawn().size(), c.drawn ? 2u : 0u);
        EXPECT_EQ(h.calls_to(res_make_rot_matrix).size(), c.drawn ? 1u : 0u);
    }
}

// Only depths 1 to 4095 are drawn; the shard moves either way.
TEST_F(Stage3Shards, OnlyDepths1To4095AreDrawn) {
    struct Case {
        int16_t z;
        int entry;   // -1: none
    };
    for (const Case& c : {Case{3, -1}, Case{4, 1}, Case{16383, 4095}, Case{16384, -1}, Case{-8, -1}}) {
        SCOPED_TRACE(c.z);
        h.call(res_begin_frame);
        put_shard(2, {5, -100, c.z, 1000, 1, 0, 0, 1});   // life 1: unturned
        const uint32_t start = cursor();
        h.call(kUpdate);
        EXPECT_EQ(shard(2).x, 6);
        const auto prims = drawn();
        if (c.entry < 0) {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(cursor(), start);
        } else {
            ASSERT_EQ(prims.size(), 2u);
            EXPECT_EQ(prims[1].ot_entry, c.entry);
            EXPECT_EQ(cursor(), start + 36);
        }
    }
}

// A burst spawned and stepped until every shard has ended, as the frames would run it.
TEST_F(Stage3Shards, ABurstIsSteppedUntilEveryShardHasEnded) {
    set_seed(0x4321);
    sp->floor_height = [](int32_t, int32_t, int32_t) { return -2560; };
    spawn({-256, -2688, 300}, 32);
    int frames_run = 0;
    auto live = [&] {
        int n = 0;
        for (uint32_t i = 0; i < sp3_shard_count; ++i) n += shard(i).life != 0;
        return n;
    };
    EXPECT_EQ(live(), 32);
    while (live() > 0 && frames_run < 100) {
        h.call(res_begin_frame);
        h.call(kUpdate);
        ++frames_run;
    }
    EXPECT_EQ(live(), 0);
    EXPECT_LE(frames_run, 71);
}

}  // namespace
}  // namespace sp3test
