// area15's falling-flake renderer 0x8013F678: the drift request and its frame parameters, the
// placing draws, the fall and drop-out, the screen and depth tests, and the 0x2F packets
// linked into ordering-table entry 2 (decoded from guest memory).

#include "guest/area15/riders.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/actor_services.h"
#include "host/resident/scene_draw_services.h"
#include "host/testing/gpu_packets.h"
#include "tests/support/seed_draws.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
using namespace area15_riders;

constexpr uint32_t kFlakes = gv_area15_flakes;
constexpr uint32_t kEye = gv_main + main_rec::view_eye, kAt = gv_main + main_rec::view_at;

class Flakes : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/area15.so");
        svc = install_actor_services(h);
        svc->run_frame();   // the frame's packet cursor and an empty table
        // Every flake live and far left of the screen at any depth, so only the ones a case
        // sets up draw.
        for (uint32_t k = 0; k < flake_count; ++k) set_flake(k, -16000, -2000, 0, 1, 0);
        set_drift(-3, -3);
        put_point(kEye, 0, 0, 0);
        put_point(kAt, 0, 0, 500);
        view(1000);
        screen(200, 100);
    }
    // The view: identity rotation, translation (0, 0, tz); plane distance 1000.
    void view(int32_t tz) {
        MatrixValue v;
        v.t[2] = tz;
        write_matrix(h, gv_view_matrix, v);
        gte_slots::write_ctrl(&h.cpu(), 26, 1000);
    }
    void screen(int32_t ofx, int32_t ofy) {
        gte_slots::write_ctrl(&h.cpu(), 24, static_cast<uint32_t>(ofx) << 16);
        gte_slots::write_ctrl(&h.cpu(), 25, static_cast<uint32_t>(ofy) << 16);
    }
    void set_flake(uint32_t k, int16_t x, int16_t y, int16_t z, int8_t live, uint8_t bonus) {
        const uint32_t f = kFlakes + 8 * k;
        h.write16(f, static_cast<uint16_t>(x));
        h.write16(f + 2, static_cast<uint16_t>(y));
        h.write16(f + 4, static_cast<uint16_t>(z));
        h.write8(f + 6, static_cast<uint8_t>(live));
        h.write8(f + 7, bonus);
    }
    int16_t fx(uint32_t k, unsigned axis) { return static_cast<int16_t>(h.read16(kFlakes + 8 * k + 2 * axis)); }
    uint8_t live(uint32_t k) { return h.read8(kFlakes + 8 * k + 6); }
    void set_drift(int16_t x, int16_t z) {
        h.write16(gv_area15_drift, static_cast<uint16_t>(x));
        h.write16(gv_area15_drift + 2, static_cast<uint16_t>(z));
    }
    void put_point(uint32_t at, int16_t x, int16_t y, int16_t z) {
        h.write16(at, static_cast<uint16_t>(x));
        h.write16(at + 2, static_cast<uint16_t>(y));
        h.write16(at + 4, static_cast<uint16_t>(z));
        h.write16(at + 6, 0x7777);
    }
    void run() { EXPECT_EQ(h.call(flake_renderer, {}), 0u); }
    psxhost::Recorded<GpuPrim> flakes_drawn() {
        psxhost::Recorded<GpuPrim> v{"the flakes drawn"};
        for (const GpuPrim& p : walk_frame(h, h.read32(gv_main + main_rec::buf_index)))
            if (p.ot_entry == 2) v.push_back(p);
        return v;
    }
    std::shared_ptr<ActorService> svc;
};

TEST_F(Flakes, TheDriftRequestSetsTheFallTheDriftAndTheCentre) {
    struct Case {
        int16_t dx, dz;
        int16_t drift_x, drift_z, fall;
        int32_t centre_z;    // the centre's z: the eye's 0 or the target's 500
    };
    const Case cases[] = {
        {-3, -3, -3, -3, 12, 0},    {16, 0, 64, 0, 32, 500},   {100, 0, 64, 0, 200, 500},
        {-100, 0, -64, 0, 200, 500}, {2, 1, 8, 4, 12, 500},    {5, -3, 5, -3, 12, 0},
        {-3, 7, -3, 7, 12, 0},      {0, 0, 0, 0, 12, 500},     {16, -16, 64, -64, 44, 500},
        {-17, 17, -64, 64, 48, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.dx << ", " << c.dz);
        set_flake(0, 100, 0, -50, 1, 3);
        set_drift(c.dx, c.dz);
        svc->run_frame();
        run();
        EXPECT_EQ(fx(0, 0), 100 + c.drift_x);
        EXPECT_EQ(fx(0, 1), 3 + c.fall);
        EXPECT_EQ(fx(0, 2), -50 + c.drift_z);
        EXPECT_EQ(static_cast<int16_t>(h.read16(gv_area15_drift)), -3);
        EXPECT_EQ(static_cast<int16_t>(h.read16(gv_area15_drift + 2)), -3);
        const auto drawn = flakes_drawn();
        ASSERT_EQ(drawn.size(), 1u);
        const int32_t depth = (1000 + c.centre_z + fx(0, 2)) >> 2;   // SZ3 >> 2
        EXPECT_EQ(drawn[0].v[1].x - drawn[0].v[0].x, 4592 / depth);
    }
}

TEST_F(Flakes, AFreeFlakeIsPlacedFromThreeDrawsOfEachSeed) {
    struct Case {
        uint16_t seed, seed2;
        int16_t dx;          // the request: -3 (none) or a drift x of 4 dx
    };
    const Case cases[] = {{0x1234, 0x5678, -3}, {0xFFFF, 0x0000, -3}, {0x8000, 0x7FFF, 16}};   // 16: with dz 0
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seed << " " << c.seed2);
        set_flake(5, 0, 0, 0, 0, 0);
        h.write16(gv_rand_seed, c.seed);
        h.write16(gv_rand_seed2, c.seed2);
        set_drift(c.dx, c.dx == -3 ? -3 : 0);
        run();
        const uint16_t a1 = seeddraws::advance(c.seed), a2 = seeddraws::advance(c.seed, 2);
        const uint16_t b1 = seeddraws::advance(c.seed2), b2 = seeddraws::advance(c.seed2, 2), b3 = seeddraws::advance(c.seed2, 3);
        const int16_t drift_x = c.dx == -3 ? -3 : 64, drift_z = c.dx == -3 ? -3 : 0;
        const int16_t ox = static_cast<int16_t>(8 * drift_x), oz = static_cast<int16_t>(8 * drift_z);
        const int fall = c.dx == -3 ? 12 : 32;
        EXPECT_EQ(live(5), 1);
        EXPECT_EQ(fx(5, 0), static_cast<int16_t>(((a1 >> 8) - 128) * 16 + (b1 >> 8) * 4 - ox + drift_x));
        EXPECT_EQ(fx(5, 2), static_cast<int16_t>(((b2 >> 8) - 128) * 16 + (a2 >> 8) * 4 - oz + drift_z));
        EXPECT_EQ(h.read8(kFlakes + 8 * 5 + 7), (b3 >> 8) & 15);
        EXPECT_EQ(fx(5, 1), -1124 + ((b3 >> 8) & 15) + fall);
        EXPECT_EQ(h.read16(gv_rand_seed), a2);
        EXPECT_EQ(h.read16(gv_rand_seed2), b3);
    }
    run();
    EXPECT_EQ(h.read16(gv_rand_seed), seeddraws::advance(cases[2].seed, 2)) << "no placing: no draw";
}

TEST_F(Flakes, AFlakePastTheLowerLimitDropsOut) {
    struct Case {
        int16_t y, cy;
        uint8_t live_after;
    };
    // Fall 12: a y offset above 512 after the step drops it; near cy's 16-bit limit the limit
    // itself wraps, and the flake drops at once.
    const Case cases[] = {{500, 0, 1}, {501, 0, 0}, {500, -1000, 1}, {501, -1000, 0}, {0, 32767, 0}, {500, 32255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " cy " << c.cy);
        set_flake(0, 0, c.y, 0, 1, 0);
        put_point(kEye, 0, c.cy, 0);
        run();
        EXPECT_EQ(live(0), c.live_after);
    }
}

TEST_F(Flakes, TheScreenWindowAndTheDepthRange) {
    struct Case {
        int32_t ofx, ofy, tz;
        bool drawn;
        uint8_t live_after;
    };
    // The flake at the centre: screen point (ofx, ofy), SZ3 = tz.
    const Case cases[] = {
        {0, 100, 1000, true, 1},    {416, 100, 1000, true, 1},   {417, 100, 1000, false, 1},
        {-1, 100, 1000, false, 1},  {200, -32, 1000, true, 1},   {200, -33, 1000, false, 1},
        {200, 272, 1000, true, 1},  {200, 273, 1000, false, 1},
        {200, 100, 4, true, 1},     {200, 100, 3, false, 0},     {200, 100, 16383, true, 1},
        {200, 100, 16384, false, 0}, {500, 100, 3, false, 1},    {500, 100, 16384, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ofx " << c.ofx << " ofy " << c.ofy << " tz " << c.tz);
        svc->run_frame();
        set_flake(0, 3, -12, 3, 1, 0);   // after the step (drift -3, fall 12): at the centre
        view(c.tz);
        screen(c.ofx, c.ofy);
        run();
        EXPECT_EQ(flakes_drawn().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(live(0), c.live_after);
    }
}

TEST_F(Flakes, EachDrawnFlakeIsATexturedQuadAtTheHeadOfEntryTwo) {
    struct Case {
        int32_t tz;
        uint16_t w, h;
    };
    const Case cases[] = {{4, 4592, 3936}, {16380, 1, 0}, {1000, 18, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        svc->run_frame();
        const uint32_t start = h.read32(gv_main + main_rec::packet_ptr);
        set_flake(0, 3, -12, 3, 1, 0);
        set_flake(7, 3, -12, 3, 1, 0);
        view(c.tz);
        screen(200, 100);
        run();
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), start + 80);
        const auto drawn = flakes_drawn();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].packet, start + 40) << "the last record's packet comes first";
        EXPECT_EQ(drawn[1].packet, start);
        for (const GpuPrim& p : drawn) {
            EXPECT_EQ(p.code, 0x2F);
            EXPECT_EQ(p.kind, GpuPrim::Kind::TexturedQuad);
            EXPECT_TRUE(p.semi_transparent);
            EXPECT_TRUE(p.raw_texture);
            EXPECT_EQ(p.color, 0u);
            EXPECT_EQ(p.clut, 0x7CAC);
            EXPECT_EQ(p.tpage, 0x007C);
            EXPECT_EQ(h.read8(p.packet + 3), 9) << "nine words follow the tag";
            ASSERT_EQ(p.v.size(), 4u);
            const int16_t xs[4] = {200, static_cast<int16_t>(200 + c.w), 200, static_cast<int16_t>(200 + c.w)};
            const int16_t ys[4] = {100, 100, static_cast<int16_t>(100 + c.h), static_cast<int16_t>(100 + c.h)};
            const uint8_t us[4] = {0xC0, 0xEF, 0xC0, 0xEF}, vs[4] = {0x00, 0x00, 0x2F, 0x2F};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(p.v[i].x, xs[i]) << i;
                EXPECT_EQ(p.v[i].y, ys[i]) << i;
                EXPECT_EQ(p.v[i].u, us[i]) << i;
                EXPECT_EQ(p.v[i].v, vs[i]) << i;
            }
        }
    }
}

}  // namespace
