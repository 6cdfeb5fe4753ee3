// The scrolling backdrop, run from the playfield module in the reference host: the dot
// table's set-up (0x80137874) and the backdrop of one frame (0x80137934), checked on the
// packets it links at the head of the last ordering-table entry of the current buffer (the
// pictures and small sprites the scroll word places, the 64 dots with their colours, falls
// and respawns, the black field) and on the scroll word it leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/resident/heap.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t dot_setup_resume = 0x8013788C;
constexpr uint32_t backdrop_resume = 0x80137F24;

constexpr uint32_t kPackets = 0x80160000;
constexpr uint32_t kDots = 0x80170000;
constexpr uint32_t packet_ptr = gv_main + main_rec::packet_ptr;
constexpr uint32_t buf_index = gv_main + main_rec::buf_index;
constexpr uint32_t last_entry = 4095;

constexpr uint32_t ot_of(uint32_t buffer) { return gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot; }
constexpr uint32_t dot_addr(uint32_t i) { return kDots + dot_rec::size * i; }
constexpr uint32_t in_play(uint32_t slot) { return gv_slots + slot_rec::size * slot + slot_rec::state; }
uint16_t step(uint16_t seed) { return static_cast<uint16_t>(seed * 5 + 1); }

// What each sprite of the backdrop is made of (all but y).
struct SpriteLook {
    int16_t x;
    uint8_t u, v;
    uint16_t w, h, clut;
    uint32_t mode;
};
const std::map<char, SpriteLook> kLooks = {
    {'a', {0, 0, 0, 256, 128, 0x3FA0, 0x2AB}},  // picture A, left and right part
    {'A', {256, 0, 0, 128, 128, 0x3FA0, 0x2AD}},
    {'b', {0, 0, 0, 256, 128, 0x3FE0, 0x2A8}},  // picture B
    {'B', {256, 0, 0, 128, 128, 0x3FE0, 0x2AA}},
    {'1', {256, 0x40, 0x80, 64, 64, 0x36B7, 0x229}},
    {'2', {32, 0x00, 0x80, 64, 64, 0x3677, 0x229}},
    {'3', {256, 0x00, 0x80, 80, 80, 0x3737, 0x22A}},
    {'4', {196, 0x60, 0x80, 64, 64, 0x3777, 0x228}},
    {'5', {32, 0xA0, 0x80, 80, 64, 0x37B7, 0x228}},
    {'6', {256, 0x00, 0x80, 96, 96, 0x37F7, 0x228}},
};

struct Placed {
    char id;
    int16_t y;
    bool operator==(const Placed& o) const { return id == o.id && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Placed& p) { return os << p.id << "@" << p.y; }

class ScrollingBackdrop : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        // The eased value is the test's choice, so that its store shows apart from the step.
        h.stand_in(res_approach_value, [this](Host& host) { host.ret(static_cast<uint32_t>(eased)); }, "res_approach_value");
        for (uint32_t b : {0u, 1u}) clear_ot(b);
        h.write32(packet_ptr, kPackets);
        h.write32(buf_index, 0);
        h.write32(gv_dot_table, kDots);
        // Dots that fall from y 0 by 1 and never respawn, at x = 2 i.
        for (uint32_t i = 0; i < dot_count; ++i) set_dot(i, static_cast<uint16_t>(2 * i), 0, 1);
        h.write16(gv_rand_seed, 0xABCD);
        h.write16(gv_rand_seed2, 0x1234);
        set_in_play(0, 0);
    }
    void clear_ot(uint32_t b) {
        h.write32(ot_of(b), 0xFFFFFF);
        for (uint32_t e = 1; e < frame_buf_rec::ot_entries; ++e) h.write32(ot_of(b) + 4 * e, (ot_of(b) + 4 * (e - 1)) & 0xFFFFFF);
    }
    void set_dot(uint32_t i, uint16_t x, uint16_t y, uint16_t speed) {
        h.write16(dot_addr(i) + dot_rec::x, x);
        h.write16(dot_addr(i) + dot_rec::y, y);
        h.write16(dot_addr(i) + dot_rec::speed, speed);
        h.write32(dot_addr(i) + dot_rec::colour, 0x11111111);
    }
    void set_in_play(uint8_t slot0, uint8_t slot1) {
        h.write8(in_play(0), slot0);
        h.write8(in_play(1), slot1);
    }
    int32_t scroll() { return static_cast<int32_t>(h.read32(gv_backdrop_scroll)); }
    void draw(int32_t c) {
        h.write32(gv_backdrop_scroll, static_cast<uint32_t>(c));
        h.call(backdrop);
    }
    // The packets of the last entry, in drawing order.
    psxhost::Recorded<GpuPrim> last_entry_prims(uint32_t b) {
        psxhost::Recorded<GpuPrim> out{"packets drawn at the last entry"};
        for (GpuPrim& p : walk_ot(h, ot_of(b), frame_buf_rec::ot_entries)) {
            if (p.ot_entry == static_cast<int>(last_entry)) out.push_back(p);
        }
        return out;
    }
    // The sprites drawn, identified by their looks, in the order they were linked; every
    // sprite's fields are checked against its look.
    std::vector<Placed> sprites_linked(uint32_t b) {
        std::vector<Placed> out;
        const auto prims = last_entry_prims(b);
        for (size_t i = 0; i < prims.size(); ++i) {
            if (prims[i].kind != GpuPrim::Kind::Sprite) continue;
            const GpuPrim& s = prims[i];
            char id = '?';
            for (const auto& [k, look] : kLooks) {
                if (look.x == s.v[0].x && look.clut == s.clut && look.w == s.w) id = k;
            }
            EXPECT_NE(id, '?') << to_string(s);
            if (id == '?') continue;
            const SpriteLook& look = kLooks.at(id);
            EXPECT_EQ(s.code, 0x65) << id;
            EXPECT_EQ(s.v[0].u, look.u) << id;
            EXPECT_EQ(s.v[0].v, look.v) << id;
            EXPECT_EQ(s.h, look.h) << id;
            EXPECT_EQ(h.read32(s.packet) >> 24, 5u) << id;
            // The draw-mode word comes first in the same packet.
            EXPECT_TRUE(i > 0 && prims[i - 1].kind == GpuPrim::Kind::DrawMode && prims[i - 1].packet == s.packet) << id;
            if (i > 0) {
                EXPECT_EQ(prims[i - 1].mode, look.mode) << id;
            }
            out.insert(out.begin(), Placed{id, s.v[0].y});
        }
        return out;
    }
    int32_t eased = 0;
};

TEST_F(ScrollingBackdrop, ScrollWordPlacesThePicturesAndTheSmallSprites) {
    // c: p = c >> 4 places the pictures, q = c >> 3 the small sprites.
    struct Case {
        int32_t c;
        std::vector<Placed> linked;
    };
    const Case cases[] = {
        {0, {{'a', 128}, {'A', 128}}},                                  // q - 1 is negative: no small sprite
        {8, {{'a', 128}, {'A', 128}, {'1', -63}}},
        {3064, {{'a', 319}, {'A', 319}, {'1', 319}, {'2', 79}}},         // q 383: sprite 1's last
        {3072, {{'a', 320}, {'A', 320}, {'2', 80}}},
        {3712, {{'a', 360}, {'A', 360}, {'2', 160}}},                   // q 464
        {3720, {{'a', 360}, {'A', 360}, {'2', 161}, {'3', -79}}},       // q 465: sprite 3's first
        {4080, {{'a', 383}, {'A', 383}, {'2', 206}, {'3', -34}}},       // p 255: picture A's last
        {4095, {{'a', 383}, {'A', 383}, {'2', 207}, {'3', -33}}},
        {4096, {{'2', 208}, {'3', -32}}},                               // p 256
        {4984, {{'2', 319}, {'3', 79}}},                                // q 623: sprite 2's last
        {5128, {{'3', 97}, {'4', -63}}},                                // q 641
        {6408, {{'3', 257}, {'4', 97}, {'5', -63}}},                    // q 801
        {7032, {{'3', 335}, {'4', 175}, {'5', 15}}},                    // q 879: sprite 3's last
        {7040, {{'4', 176}, {'5', 16}}},
        {7688, {{'4', 257}, {'5', 97}, {'6', -95}}},                    // q 961
        {8191, {{'4', 319}, {'5', 159}, {'6', -33}}},                   // p 511, q 1023
        {8192, {{'5', 160}, {'6', -32}}},                               // p 512: no picture B yet
        {8208, {{'b', -127}, {'B', -127}, {'5', 162}, {'6', -30}}},     // p 513
        {9470, {{'b', -49}, {'B', -49}, {'5', 319}, {'6', 127}}},       // q 1183: sprite 5's last
        {10240, {{'b', 0}, {'B', 0}, {'6', 224}}},                      // p 640
        {10256, {{'b', 0}, {'B', 0}, {'6', 226}}},                      // p 641: B stays at 0
        {11256, {{'b', 0}, {'B', 0}, {'6', 351}}},                      // q 1407: sprite 6's last
        {11264, {{'b', 0}, {'B', 0}}},
        {14400, {{'b', 0}, {'B', 0}}},
        {-4080, {{'a', -127}, {'A', -127}}},                            // p -255
        {-4081, {}},                                                    // p -256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        SetUp();
        draw(c.c);
        EXPECT_EQ(sprites_linked(0), c.linked);
        EXPECT_EQ(h.read32(packet_ptr), kPackets + 24 * c.linked.size() + 12 * dot_count + 16);
    }
}

TEST_F(ScrollingBackdrop, LastEntryDrawsTheFieldThenTheDotsThenTheSpritesThenWhatItHeld) {
    for (uint32_t b : {0u, 1u}) {
        SCOPED_TRACE(b);
        SetUp();
        h.write32(buf_index, b);
        // A packet already linked at the last entry, and one at the entry below.
        const uint32_t earlier = 0x80150000, below = 0x80150010;
        const uint32_t e = ot_of(b) + 4 * last_entry;
        h.write32(earlier, 0x03000000 | (h.read32(e) & 0xFFFFFF));
        h.write32(earlier + 4, 0x60102030);
        h.write32(earlier + 8, 0);
        h.write32(earlier + 12, 0x00100010);
        h.write32(e, earlier & 0xFFFFFF);
        h.write32(below, 0x03000000 | (h.read32(e - 4) & 0xFFFFFF));
        h.write32(below + 4, 0x60405060);
        h.write32(below + 8, 0);
        h.write32(below + 12, 0x00100010);
        h.write32(e - 4, below & 0xFFFFFF);
        h.clear_records();
        draw(3064);   // picture A, sprites 1 and 2

        const auto all = walk_ot(h, ot_of(b), frame_buf_rec::ot_entries);
        ASSERT_EQ(all.size(), 1u + 64u + 4u * 2u + 1u + 1u);
        size_t i = 0;
        // The black field.
        EXPECT_EQ(all[i].kind, GpuPrim::Kind::Rect);
        EXPECT_EQ(all[i].code, 0x60);
        EXPECT_EQ(all[i].color, 0u);
        EXPECT_EQ(all[i].v[0].x, 0);
        EXPECT_EQ(all[i].v[0].y, 0);
        EXPECT_EQ(all[i].w, 384);
        EXPECT_EQ(all[i].h, 240);
        EXPECT_EQ(all[i].packet, kPackets + 24 * 4 + 12 * 64);
        EXPECT_EQ(h.read32(all[i].packet) >> 24, 3u);
        ++i;
        // Dots 63 down to 0.
        for (int d = 63; d >= 0; --d, ++i) {
            EXPECT_EQ(all[i].code, 0x68);
            EXPECT_EQ(all[i].packet, kPackets + 24 * 4 + 12 * static_cast<uint32_t>(d)) << d;
        }
        // Sprite 2, sprite 1, picture A right, left: each a draw mode and a sprite.
        const int16_t xs[] = {32, 256, 256, 0};
        for (int s = 3; s >= 0; --s) {
            EXPECT_EQ(all[i].kind, GpuPrim::Kind::DrawMode);
            EXPECT_EQ(all[i + 1].kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(all[i + 1].v[0].x, xs[3 - s]);
            EXPECT_EQ(all[i].packet, kPackets + 24 * static_cast<uint32_t>(s));
            i += 2;
        }
        // Then what the entry held, then the entry below.
        EXPECT_EQ(all[i].packet, earlier);
        EXPECT_EQ(all[i].ot_entry, static_cast<int>(last_entry));
        EXPECT_EQ(all[i + 1].packet, below);
        EXPECT_EQ(all[i + 1].ot_entry, static_cast<int>(last_entry - 1));
        // The other buffer's table is not touched.
        EXPECT_TRUE(h.writes_in(ot_of(1 - b), ot_of(1 - b) + 4 * frame_buf_rec::ot_entries).empty());
    }
}

TEST_F(ScrollingBackdrop, EveryDotIsDrawnWhereItWasInAFreshBrightColourAndFalls) {
    draw(0);
    psxhost::Recorded<GpuPrim> dots{"the dots drawn"};
    for (const GpuPrim& p : last_entry_prims(0)) {
        if (p.code == 0x68) dots.insert(dots.begin(), p);
    }
    ASSERT_EQ(dots.size(), dot_count);
    uint16_t seed = 0xABCD, seed2 = 0x1234;
    for (uint32_t i = 0; i < dot_count; ++i) {
        SCOPED_TRACE(i);
        seed2 = step(seed2);
        seed = step(seed);
        ASSERT_EQ(dots[i].words.size(), 2u);
        const uint32_t colour = dots[i].words[0] & 0xFFFFFF;
        EXPECT_EQ(colour & 0xFF, (seed >> 8) | 0x80u) << "red";
        EXPECT_EQ((colour >> 8) & 0xFF, (seed2 & 0xFF) | 0x80u) << "green";
        EXPECT_EQ(colour >> 16, (seed2 >> 8) | 0x80u) << "blue";
        EXPECT_EQ(dots[i].words[1], 2 * i) << "x 2i, y 0: before the move";
        EXPECT_EQ(h.read32(dots[i].packet) >> 24, 2u);
        EXPECT_EQ(h.read16(dot_addr(i) + dot_rec::y), 1u);
        EXPECT_EQ(h.read16(dot_addr(i) + dot_rec::x), 2 * i);
        EXPECT_EQ(h.read32(dot_addr(i) + dot_rec::colour), 0x11111111u) << "kept while the dot falls";
    }
    // The first dot's colour from seeds 0x1234 and 0xABCD: 0x5B05 and 0x5B02.
    EXPECT_EQ(dots[0].words[0], 0x68DB85DBu);
    EXPECT_EQ(h.read16(gv_rand_seed2), seed2);
    EXPECT_EQ(h.read16(gv_rand_seed), seed);
}

TEST_F(ScrollingBackdrop, DotPastTheBottomStartsAgainAtTheTop) {
    struct Case {
        uint16_t y, speed;
        uint16_t y_after;    // when it does not respawn
        bool respawns;
    };
    const Case cases[] = {
        {237, 3, 240, false},
        {238, 3, 0, true},          // 241
        {240, 0, 240, false},
        {240, 1, 0, true},
        {250, 1, 0, true},          // seeded below the screen: drawn once, then respawned
        {0xFFF0, 4, 0xFFF4, false}, // -16: still above
        {0x7FFF, 1, 0x8000, false}, // the sum as s16 is negative
        {0xFFFF, 0xFFFF, 0xFFFE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " speed " << c.speed);
        SetUp();
        set_dot(0, 300, c.y, c.speed);
        h.clear_records();
        draw(0);
        // Dot 0 is drawn at its old position.
        psxhost::Recorded<GpuPrim> dots{"the dots drawn"};   // in table order
        for (const GpuPrim& p : last_entry_prims(0)) {
            if (p.code == 0x68) dots.insert(dots.begin(), p);
        }
        ASSERT_EQ(dots.size(), dot_count);
        EXPECT_EQ(dots[0].words[1], static_cast<uint32_t>(c.y) << 16 | 300u);

        const uint16_t s2 = step(0x1234), s1 = step(0xABCD);   // stepped for the colour
        if (!c.respawns) {
            EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::y), c.y_after);
            EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::x), 300u);
            EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::speed), c.speed);
            EXPECT_EQ(h.read32(dot_addr(0) + dot_rec::colour), 0x11111111u);
            continue;
        }
        const uint16_t x_seed = step(s2), speed_seed = step(s1), colour_seed = step(speed_seed);
        EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::x), x_seed & 511u);
        EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::y), 0u);
        EXPECT_EQ(h.read16(dot_addr(0) + dot_rec::speed), ((speed_seed >> 8) & 3u) + 1);
        EXPECT_EQ(h.read32(dot_addr(0) + dot_rec::colour), (colour_seed & 0xFF00u) | 0x00FF00FFu);
        // Write order for dot 0: both seeds, the fall, then the respawn's.
        const std::map<uint32_t, const char*> names = {
            {gv_rand_seed2, "seed2"}, {gv_rand_seed, "seed"}, {dot_addr(0) + dot_rec::x, "x"},
            {dot_addr(0) + dot_rec::y, "y"}, {dot_addr(0) + dot_rec::speed, "speed"},
            {dot_addr(0) + dot_rec::colour, "colour"}};
        std::vector<std::string> order;
        for (const WriteRecord& w : h.writes()) {
            const auto it = names.find(w.norm);
            if (it != names.end() && order.size() < 10) order.push_back(it->second);
        }
        EXPECT_EQ(order, (std::vector<std::string>{"seed2", "seed", "y", "seed2", "x", "y", "seed", "speed", "seed",
                                                   "colour"}));
        // Dot 1 went on from the seeds the respawn left.
        EXPECT_EQ(dots[1].words[0] & 0xFF, (step(colour_seed) >> 8) | 0x80u);
    }
}

TEST_F(ScrollingBackdrop, ScrollMovesOnInPlayAndEasesBackOtherwiseUpTo14400) {
    struct Case {
        int32_t c;
        uint8_t slot0, slot1;
        int32_t eased;       // what res_approach_value answers
        int32_t after;
        bool eases;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 1, false},
        {0, 0, 1, 0, 1, false},
        {500, 255, 255, 0, 501, false},      // the bytes are added unsigned
        {14399, 1, 1, 0, 14400, false},
        {14400, 1, 0, 0, 14400, false},      // 14401 is cut back
        {-20, 3, 0, 0, -19, false},
        {0, 0, 0, 0, 0, true},
        {800, 0, 0, 792, 792, true},
        {-40, 0, 0, -32, -32, true},
        {14400, 0, 0, 14401, 14400, true},   // only cut from above
        {14400, 0, 0, 20000, 14400, true},
        {14400, 0, 0, 14400, 14400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " slots " << int(c.slot0) << "," << int(c.slot1));
        SetUp();
        set_in_play(c.slot0, c.slot1);
        eased = c.eased;
        h.clear_records();
        draw(c.c);
        EXPECT_EQ(scroll(), c.after);
        const auto calls = h.calls_to(res_approach_value);
        ASSERT_EQ(calls.size(), c.eases ? 1u : 0u);
        if (c.eases) {
            EXPECT_EQ(static_cast<int32_t>(calls[0].arg(0)), c.c);
            EXPECT_EQ(calls[0].arg(1), 0u);
            EXPECT_EQ(calls[0].arg(2), 8u);
            EXPECT_EQ(calls[0].ra, backdrop_resume);
            // The cursor is stored before the call.
            for (const WriteRecord& w : h.writes()) {
                if (w.norm == packet_ptr) {
                    EXPECT_LT(w.seq, calls[0].seq);
                }
            }
        }
    }
}

TEST_F(ScrollingBackdrop, RegistersAndFrameAsTheCallersRelyOn) {
    const unsigned kept[] = {reg::s0, reg::s1, reg::s2, reg::s3, reg::s4, reg::s5, reg::s6, reg::s7, reg::fp, reg::gp, reg::at};
    for (uint8_t slots : {0, 1}) {
        SCOPED_TRACE(int(slots));
        SetUp();
        set_in_play(slots, 0);
        for (unsigned r : kept) h.set_reg(r, 0x1000 + r);
        draw(100);
        for (unsigned r : kept) {
            EXPECT_EQ(h.reg(r), 0x1000 + r) << r;
        }
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        EXPECT_EQ(h.read32(kDefaultStackTop - 24 + 16), 0x1000u + reg::s0);
        EXPECT_EQ(h.read32(kDefaultStackTop - 24 + 20), kReturnSentinel);
    }
}

TEST_F(ScrollingBackdrop, DotSetUpSeedsAllSixtyFourDots) {
    struct Case {
        uint16_t seed, seed2;
    };
    const Case cases[] = {{0xABCD, 0x1234}, {0, 0}, {0xFFFF, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seed << " " << c.seed2);
        SetUp();
        h.write32(gv_dot_table, 0);
        h.fill(kDots, dot_count * dot_rec::size, 0xEE);
        h.write16(gv_rand_seed, c.seed);
        h.write16(gv_rand_seed2, c.seed2);
        const auto heap = install_heap(h);
        heap->base = heap->next = kDots;                  // the table's block lands at kDots
        heap->end = kDots + 0x1000;
        h.set_reg(reg::s0, 0x4242);
        h.clear_records();
        h.call(backdrop_setup);

        const auto allocs = h.calls_to(res_alloc);
        ASSERT_EQ(allocs.size(), 1u);
        EXPECT_EQ(allocs[0].arg(0), 768u);
        EXPECT_EQ(allocs[0].ra, dot_setup_resume);
        ASSERT_EQ(heap->live().size(), 1u);
        EXPECT_EQ(heap->live()[0].size, 768u);
        EXPECT_EQ(h.read32(gv_dot_table), kDots);
        uint16_t seed = c.seed, seed2 = c.seed2;
        for (uint32_t i = 0; i < dot_count; ++i) {
            SCOPED_TRACE(i);
            seed2 = step(seed2);
            EXPECT_EQ(h.read16(dot_addr(i) + dot_rec::x), seed2 & 511u);
            seed = step(seed);
            EXPECT_EQ(h.read16(dot_addr(i) + dot_rec::speed), ((seed >> 8) & 3u) + 1);
            seed2 = step(seed2);
            EXPECT_EQ(h.read16(dot_addr(i) + dot_rec::y), seed2 >> 8u);
            EXPECT_EQ(h.read16(dot_addr(i) + 6), 0xEEEEu) << "never written";
            EXPECT_EQ(h.read32(dot_addr(i) + dot_rec::colour), 0x00FFFFFFu);
        }
        EXPECT_EQ(h.read8(dot_addr(dot_count)), 0u) << "nothing past the table";
        EXPECT_EQ(h.read16(gv_rand_seed), seed);
        EXPECT_EQ(h.read16(gv_rand_seed2), seed2);
        EXPECT_EQ(h.reg(reg::s0), 0x4242u);
        EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
        // One pass writes seed2, x, seed, speed, seed2, y, colour.
        std::vector<uint32_t> first_pass;
        for (const WriteRecord& w : h.writes()) {
            if (w.norm >= kDefaultStackTop - 24 && w.norm < kDefaultStackTop) continue;
            if (w.norm == gv_dot_table) continue;
            if (first_pass.size() < 7) first_pass.push_back(w.norm);
        }
        EXPECT_EQ(first_pass, (std::vector<uint32_t>{gv_rand_seed2, dot_addr(0) + dot_rec::x, gv_rand_seed,
                                                     dot_addr(0) + dot_rec::speed, gv_rand_seed2,
                                                     dot_addr(0) + dot_rec::y, dot_addr(0) + dot_rec::colour}));
    }
}

}  // namespace
