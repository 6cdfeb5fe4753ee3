// area01's effect-pool kind routines in the reference host: the shade ring (one RTPS, sixteen
// subtractive quads), the ribbon segment and its quad builder (RTPT and RTPS, additive), and
// the moving effect point, their packets read back from the ordering table.
#include <cstdint>
#include <vector>

#include "fx_fixture.h"

namespace fxtest {
namespace {

// ---- the shade ring ----

class ShadeRing : public AreaFxTest {
protected:
    void SetUp() override {
        AreaFxTest::SetUp();
        pool(actor_slot(14), 22);
    }
    // The ring of record 0 around (x, y, z) with the given life; returns the table's primitives.
    psxhost::Recorded<GpuPrim> ring(const Vec& centre, int8_t life) {
        set(0, centre, centre, life, 0, 3, 2);
        h.call(shade_ring, {rec(0)});
        return drawn();
    }
};

TEST_F(ShadeRing, DrawnOnlyForDepthsOneTo4095) {
    struct Case {
        int16_t z;
        int depth;   // -1: not drawn
    };
    const Case cases[] = {{3, -1}, {4, 1}, {16380, 4095}, {16384, -1}, {-200, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        empty_table();
        const uint32_t before = cursor();
        const auto prims = ring({0, 0, c.z}, 4);
        if (c.depth < 0) {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(cursor(), before);
        } else {
            ASSERT_EQ(prims.size(), 17u);
            for (const GpuPrim& p : prims) EXPECT_EQ(p.ot_entry, c.depth);
            EXPECT_EQ(cursor(), before + 16 * 36 + 8);
            h.write32(gv_main + main_rec::packet_ptr, before);
        }
    }
}

TEST_F(ShadeRing, SixteenSubtractiveSegmentsAfterTheirDrawMode) {
    const auto prims = ring({0, 0, 1000}, 1);           // centre (160, 120), radii 16 and 32
    ASSERT_EQ(prims.size(), 17u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[0].words.at(0), 0xE1000240u);
    for (size_t i = 1; i < prims.size(); ++i) {
        SCOPED_TRACE(i);
        const GpuPrim& q = prims[i];
        ASSERT_EQ(q.kind, GpuPrim::Kind::ShadedQuad);
        EXPECT_EQ(q.code, 0x3B);
        EXPECT_TRUE(q.semi_transparent);
        EXPECT_EQ(q.ot_entry, 250);
        const uint32_t colours[4] = {q.v[0].color, q.v[1].color, q.v[2].color, q.v[3].color};
        EXPECT_EQ(colours[0], 0u);
        EXPECT_EQ(colours[1], 0x404040u);
        EXPECT_EQ(colours[2], 0u);
        EXPECT_EQ(colours[3], 0x404040u);
    }
    // The last segment built (k = 1: angles 256 to 0) comes first; the first (4096 to 3840) last.
    struct Want {
        size_t prim, vertex;
        int16_t x, y;
    };
    const Want wants[] = {
        {1, 2, 176, 120}, {1, 3, 192, 120},             // angle 0: +x
        {16, 0, 176, 120}, {16, 1, 192, 120},           // angle 4096, handed over unreduced
        {5, 2, 160, 136}, {5, 3, 160, 152},             // angle 1024: +y
        {9, 2, 144, 120}, {9, 3, 128, 120},             // angle 2048
        {13, 2, 160, 104}, {13, 3, 160, 88},            // angle 3072
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(testing::Message() << "prim " << w.prim << " vertex " << w.vertex);
        EXPECT_EQ(prims[w.prim].v[w.vertex].x, w.x);
        EXPECT_EQ(prims[w.prim].v[w.vertex].y, w.y);
    }
    EXPECT_EQ(h.call_count(res_cos), 64u);
    EXPECT_EQ(h.call_count(res_sin), 64u);
    std::vector<uint32_t> seq;
    for (uint32_t pc : h.call_sequence()) {
        if (pc == res_load_rotation || pc == res_load_translation || pc == res_cos || pc == res_sin) seq.push_back(pc);
    }
    ASSERT_GE(seq.size(), 5u);
    EXPECT_EQ((std::vector<uint32_t>(seq.begin(), seq.begin() + 5)),
              (std::vector<uint32_t>{res_load_rotation, res_load_translation, res_cos, res_sin, res_cos}));
    std::vector<uint32_t> angles;
    for (const CallRecord& c : h.calls()) {
        if (c.pc == res_cos || c.pc == res_sin) angles.push_back(c.a[0]);
    }
    EXPECT_EQ((std::vector<uint32_t>(angles.begin(), angles.begin() + 8)),
              (std::vector<uint32_t>{4096, 4096, 4096, 4096, 3840, 3840, 3840, 3840}));
    EXPECT_EQ((std::vector<uint32_t>(angles.end() - 4, angles.end())), (std::vector<uint32_t>{0, 0, 0, 0}));
}

TEST_F(ShadeRing, RadiiFollowTheLife) {
    struct Case {
        int8_t life;
        int16_t inner, outer;
    };
    const Case cases[] = {{1, 16, 32}, {15, 240, 256}, {8, 128, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.life));
        empty_table();
        const auto prims = ring({0, 0, 1000}, c.life);
        ASSERT_EQ(prims.size(), 17u);
        EXPECT_EQ(prims[16].v[0].x, 160 + c.inner);
        EXPECT_EQ(prims[16].v[1].x, 160 + c.outer);
        EXPECT_EQ(prims[5].v[2].y, 120 + c.inner);
        EXPECT_EQ(prims[5].v[3].y, 120 + c.outer);
    }
}

TEST_F(ShadeRing, AnXSumOutsideSixteenBitsStaysInTheLowHalf) {
    // centre x -600 at z 1024: SX = 160 - 150 = 10; life 6: radii 96 and 112.
    const auto left = ring({-600, 0, 1024}, 6);
    ASSERT_EQ(left.size(), 17u);
    EXPECT_EQ(left[9].v[2].x, 10 - 96);                 // angle 2048: the sum is negative
    EXPECT_EQ(left[9].v[2].y, 120);                     // and the y half is the centre's
    EXPECT_EQ(left[9].words.at(5), (120u << 16) | 0xFFAAu);   // vertex 2's word
    empty_table();
    // centre at SX = -16 (0xFFF0 as the low half of SXY): +32 at angle 0 gives 16, y unchanged.
    const auto right = ring({-704, 0, 1024}, 1);
    ASSERT_EQ(right.size(), 17u);
    EXPECT_EQ(right[1].v[3].x, 16);
    EXPECT_EQ(right[1].v[3].y, 120);
}

// The ordering table is the one of the frame buffer being built: with buffer 1 the ring's
// segments and draw mode and the ribbon quad with its draw mode all go into buffer 1's table.
TEST_F(AreaFxTest, RingAndRibbonQuadGoIntoTheTableOfBufferOne) {
    pool(actor_slot(14), 22);
    h.write32(gv_main + main_rec::buf_index, 1);
    empty_table(1);
    set(0, {0, 0, 1000}, {0, 0, 1000}, 1, 0, 3, 2);
    h.call(shade_ring, {rec(0)});
    put(kScratch, {-100, 0, 1024});
    put(kScratch + 8, {100, 0, 1024});
    put(kScratch + 16, {-256, 64, 2048});
    put(kScratch + 24, {256, -64, 2048});
    h.call(ribbon_quad, {kScratch, 1, 2, 4});
    const auto prims = drawn(1);
    ASSERT_EQ(prims.size(), 17u + 2u);
    size_t modes = 0;
    for (const GpuPrim& p : prims) modes += p.kind == GpuPrim::Kind::DrawMode;
    EXPECT_EQ(modes, 2u);
    EXPECT_TRUE(drawn(0).empty());
}

// ---- the ribbon quad builder ----

class RibbonQuad : public AreaFxTest {
protected:
    // The vertex block at kScratch: the four points.
    void block(const Vec& p0, const Vec& p1, const Vec& p2, const Vec& p3) {
        put(kScratch, p0);
        put(kScratch + 8, p1);
        put(kScratch + 16, p2);
        put(kScratch + 24, p3);
    }
};

TEST_F(RibbonQuad, LevelsByDivisor) {
    struct Case {
        uint32_t divisor, level;
        uint32_t want, partner_want;   // the partner edge has level value 6: (255 x 6) & 0xFF = 250
    };
    const Case cases[] = {
        {4, 0, 0, 62},   {4, 1, 63, 62},  {4, 4, 63, 62},  {4, 5, 62, 62},  {4, 8, 62, 62},
        {4, 9, 61, 62},  {4, 12, 61, 62}, {4, 13, 60, 62}, {4, 16, 60, 62}, {8, 0, 0, 31},
        {8, 1, 31, 31},  {8, 8, 31, 31},  {8, 9, 30, 31},  {8, 16, 30, 31},
        // divisors the segment never passes: a zero divisor gives the quotient -1, -1 negates
        {0, 1, 255, 255}, {0xFFFFFFFF, 1, 1, 6},
    };
    block({-100, 0, 1000}, {100, 0, 1000}, {-100, 50, 1000}, {100, 50, 1000});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor << " level " << c.level);
        empty_table();
        h.call(ribbon_quad, {kScratch, c.level, 6, c.divisor});
        const auto prims = drawn();
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_EQ(prims[1].v[0].color, grey(c.want >> 1));
        EXPECT_EQ(prims[1].v[1].color, grey(c.want));
        EXPECT_EQ(prims[1].v[2].color, grey(c.partner_want >> 1));
        EXPECT_EQ(prims[1].v[3].color, grey(c.partner_want));
    }
}

TEST_F(RibbonQuad, AdditiveQuadOfTheProjectedPointsAtVertexTwosDepth) {
    block({-100, 0, 1024}, {100, 0, 1024}, {-256, 64, 2048}, {256, -64, 2048});
    const uint32_t before = cursor();
    h.call(ribbon_quad, {kScratch, 1, 2, 4});
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
    EXPECT_EQ(prims[0].words.at(0), 0xE1000220u);
    const GpuPrim& q = prims[1];
    ASSERT_EQ(q.kind, GpuPrim::Kind::ShadedQuad);
    EXPECT_EQ(q.code, 0x3B);
    EXPECT_EQ(q.ot_entry, 512);
    const int16_t want[4][2] = {{135, 120}, {185, 120}, {128, 128}, {192, 112}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.v[i].x, want[i][0]) << i;
        EXPECT_EQ(q.v[i].y, want[i][1]) << i;
    }
    EXPECT_EQ(cursor(), before + 44);
    expect_calls(h.calls_to(res_load_rotation), {{res_load_rotation, {gv_view_matrix}}});
    expect_calls(h.calls_to(res_load_translation), {{res_load_translation, {gv_view_matrix}}});
}

TEST_F(RibbonQuad, DrawnOnlyForDepthsOneTo4095) {
    struct Case {
        int16_t z2;
        int depth;
    };
    const Case cases[] = {{3, -1}, {4, 1}, {16380, 4095}, {16384, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z2);
        empty_table();
        block({0, 0, 1000}, {10, 0, 1000}, {0, 0, c.z2}, {10, 0, 1000});
        const uint32_t before = cursor();
        h.call(ribbon_quad, {kScratch, 1, 1, 4});
        const auto prims = drawn();
        if (c.depth < 0) {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(cursor(), before);
        } else {
            ASSERT_EQ(prims.size(), 2u);
            EXPECT_EQ(prims[1].ot_entry, c.depth);
        }
    }
}

// ---- the ribbon segment ----

class RibbonSegment : public AreaFxTest {
protected:
    void SetUp() override {
        AreaFxTest::SetUp();
        pool(actor_slot(15), 11);
        actors->place(2, 0x80190300, {.type = 7});
        actors->place(4, 0x80190300, {.type = 60});
    }
};

TEST_F(RibbonSegment, JoinsTheRecordToItsPartner) {
    set(3, {-100, 0, 1000, 0x0A0B}, {100, 0, 1000, 0x0C0D}, 5, 7, 2, 0);
    set(7, {-200, 40, 2000, 0x0E0F}, {200, 40, 2000, 0x1011}, 2, 0xFF, 2, 0);
    h.call(ribbon_segment, {rec(3)});
    expect_calls(h.calls_to(ribbon_quad), {{ribbon_quad, {kDefaultStackTop - 56 + 16, 4, 1, 4}}});
    EXPECT_EQ(h.read_bytes(kDefaultStackTop - 56 + 16, 32),
              (std::vector<uint8_t>{0x9C, 0xFF, 0, 0, 0xE8, 3, 0x0B, 0x0A, 100, 0, 0, 0, 0xE8, 3, 0x0D, 0x0C,
                                    0x38, 0xFF, 40, 0, 0xD0, 7, 0x0F, 0x0E, 200, 0, 40, 0, 0xD0, 7, 0x11, 0x10}));
    const auto prims = drawn();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[1].ot_entry, 500);
}

TEST_F(RibbonSegment, PartnerOutsideThePoolOrFreeDrawsNothing) {
    struct Case {
        const char* what;
        uint8_t partner;
        int8_t partner_life;
        bool drawn;
    };
    const Case cases[] = {
        {"partner live", 10, 3, true},
        {"partner free", 10, 0, false},
        {"0xFF after a full pool", 0xFF, 3, false},
        {"the count itself", 11, 3, false},
        {"far outside", 0x7F, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty_table();
        h.clear_records();
        set(0, {0, 0, 1000}, {10, 0, 1000}, 4, c.partner, 2, 0);
        set(10, {0, 10, 1000}, {10, 10, 1000}, c.partner_life, 0, 2, 0);
        // what lies past the pool's end (the next actor entry) looks like a live record
        h.write8(rec(11) + fx_rec::life, 3);
        h.write8(rec(-1) + fx_rec::life, 3);
        const uint32_t before = cursor();
        h.call(ribbon_segment, {rec(0)});
        EXPECT_EQ(h.calls_to(ribbon_quad).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(drawn().size(), c.drawn ? 2u : 0u);
        if (!c.drawn) {
            EXPECT_EQ(cursor(), before);
        }
    }
}

TEST_F(RibbonSegment, AnOwnerOfType60DrawsWithDivisorEight) {
    struct Case {
        int8_t owner;
        uint32_t divisor;
    };
    for (const Case& c : {Case{2, 4}, Case{4, 8}}) {
        SCOPED_TRACE(static_cast<int>(c.owner));
        h.clear_records();
        set(0, {0, 0, 1000}, {10, 0, 1000}, 8, 1, c.owner, 0);
        set(1, {0, 10, 1000}, {10, 10, 1000}, 1, 0, c.owner, 0);
        h.call(ribbon_segment, {rec(0)});
        expect_calls(h.calls_to(ribbon_quad), {{ribbon_quad, {kDefaultStackTop - 40, 7, 0, c.divisor}}});
    }
}

// ---- the moving effect point ----

TEST_F(AreaFxTest, MovingPointStepsAndSpawnsAnEffectThere) {
    pool(actor_slot(15), 11);
    struct Case {
        Vec start, step, moved;
    };
    const Case cases[] = {
        {{10, 20, 30, 0x5555}, {0, 0, 0, 0x6666}, {10, 20, 30, 0x5555}},
        {{10, 20, 30}, {-11, 5, 100}, {-1, 25, 130}},
        {{0x7FFF, -32768, 0}, {1, -1, -32768}, {-32768, 0x7FFF, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.x);
        actors->effects->spawned.clear();
        set(4, c.start, c.step, 5, 0, 3, 1);
        h.call(moving_point, {rec(4)});
        const Vec got = get(rec(4));
        EXPECT_EQ(got.x, c.moved.x);
        EXPECT_EQ(got.y, c.moved.y);
        EXPECT_EQ(got.z, c.moved.z);
        EXPECT_EQ(got.pad, c.start.pad);
        const Vec step = get(rec(4) + fx_rec::vec_b);
        EXPECT_EQ(step.pad, c.step.pad);
        ASSERT_EQ(actors->effects->spawned.size(), 1u);
        const EffectService::Effect& e = actors->effects->spawned[0];
        EXPECT_EQ(e.kind, 43u);
        EXPECT_EQ(e.point, rec(4));
        EXPECT_EQ(e.x, c.moved.x);
        EXPECT_EQ(e.y, c.moved.y);
        EXPECT_EQ(e.z, c.moved.z);
    }
}

}  // namespace
}  // namespace fxtest
