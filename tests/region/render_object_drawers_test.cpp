// The object drawers, the drift-table builder, the empty routine and the drifting-triangle
// drawer, on the host GTE with synthetic models and records.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

constexpr uint32_t model = 0x80180000;
constexpr uint32_t matrix = 0x80182000;

class ObjectDrawers : public RenderHost {
protected:
    // A model of n vertices at (i, 2i, z_i); no groups.
    void build(const std::vector<int>& zs) {
        h.write16(model + poly_model::vertex_count, static_cast<uint16_t>(zs.size()));
        h.write32(model + poly_model::vertices, 0x40);
        h.write32(model + poly_model::group_count, 0);
        for (size_t i = 0; i < zs.size(); ++i) write_vertex(model + 0x40 + 8 * i, static_cast<int>(i), static_cast<int>(2 * i), zs[i]);
        // the word pair after the last vertex, which the pipelined loop also projects
        write_vertex(model + 0x40 + 8 * zs.size(), 0, 0, 100);
    }
    uint16_t depth(unsigned i) { return static_cast<uint16_t>(h.read16(depth_array + 2 * i)); }
};

TEST_F(ObjectDrawers, ExportsThePlainRoutinesAlone) {
    for (uint32_t pc : {rg_empty_routine, rg_draw_sorted, rg_draw_flat, rg_drift_build, rg_drift_draw})
        expect_exports(*h.modules()[0], ExportedRoutine{pc, {}});
    expect_refused_entry(h, rg_draw_sorted, rg_draw_sorted + 4, rg_draw_sorted);
}

TEST_F(ObjectDrawers, TheEmptyRoutineChangesNothing) {
    h.set_reg(psxhost::reg::v0, 0x1234);
    h.call(rg_empty_routine);
    EXPECT_EQ(h.reg(psxhost::reg::v0), 0x1234u);
    EXPECT_TRUE(h.call_sequence().empty());
}

TEST_F(ObjectDrawers, SortedDepthIndexIsScreenDepthPlusOffset) {
    struct Case {
        int16_t offset;
        int sz;
        uint16_t depth;
    };
    const Case cases[] = {
        {-2000, 5000, 952}, {-2000, 3000, 0}, {-2000, 8139, 4091}, {-2000, 8140, 0},
        {0, 2048, 0}, {0, 2049, 1}, {0, 2047, 0}, {0, 6139, 4091}, {0, 6140, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.sz);
        fresh();
        write_identity(matrix, 0, 0, c.sz);
        build({0, 0});
        h.write16(depth_array + 4, 0xBEEF);
        h.call(rg_draw_sorted, {model, matrix, ot3d_a0, static_cast<uint16_t>(c.offset) | 0x70000u});
        EXPECT_EQ(depth(0), c.depth);
        EXPECT_EQ(depth(1), c.depth);
        EXPECT_EQ(depth(2), 0xBEEF) << "the extra projection is not stored";
    }
}

TEST_F(ObjectDrawers, SortedDrawerProjectsEachVertexAndHandsTheModelOn) {
    write_identity(matrix, 0, 0, 4096);
    build({0, 0, 0});
    h.call(rg_draw_sorted, {model, matrix, ot3d_a0, 0});
    const auto c = h.calls_to(rg_prim_render);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].arg(0), model);
    EXPECT_EQ(c[0].arg(2), depth_array);
    EXPECT_EQ(c[0].arg(3), ot3d_a0 + 4092);
    const uint32_t buf = c[0].arg(1);
    EXPECT_EQ(buf, kDefaultStackTop - 2088 + 16);
    // x, y at depth 4096 with H = 2048: half, about the centre (160, 112)
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(h.read32(buf + 4 * i), screen_xy(160 + i / 2, 112 + i)) << i;
    EXPECT_EQ(h.calls_to(rg_set_projection)[0].arg(0), 2048u);
    EXPECT_EQ(h.calls_to(rg_set_screen_offset)[0].arg(0), 160u);
    EXPECT_EQ(h.calls_to(rg_set_screen_offset)[0].arg(1), 112u);
    EXPECT_EQ(h.calls_to(rg_load_rotation)[0].arg(0), matrix);
    EXPECT_EQ(h.calls_to(rg_load_translation)[0].arg(0), matrix);
}

TEST_F(ObjectDrawers, ModelWithoutVerticesIsStillHandedOn) {
    for (uint32_t pc : {rg_draw_sorted, rg_draw_flat}) {
        fresh();
        write_identity(matrix, 0, 0, 4096);
        build({});
        h.write16(depth_array, 0xBEEF);
        h.call(pc, {model, matrix, ot3d_a0, 0});
        EXPECT_EQ(calls(rg_prim_render), 1u);
        EXPECT_EQ(depth(0), 0xBEEF);
    }
}

TEST_F(ObjectDrawers, AtMost512VerticesAreStored) {
    for (uint32_t pc : {rg_draw_sorted, rg_draw_flat}) {
        SCOPED_TRACE(h.name_of(pc));
        fresh();
        write_identity(matrix, 0, 0, 3000);
        build(std::vector<int>(600, 0));
        h.set_reg(psxhost::reg::s0, 0x5A5A0001);
        h.set_reg(psxhost::reg::s2, 0x5A5A0003);
        h.call(pc, {model, matrix, ot3d_a0, 0});
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A5A0001u) << "the saved registers above the buffer survive";
        EXPECT_EQ(h.reg(psxhost::reg::s2), 0x5A5A0003u);
        EXPECT_EQ(depth(511), pc == rg_draw_flat ? 0 : 952);
        EXPECT_EQ(calls(rg_prim_render), 1u);
    }
}

TEST_F(ObjectDrawers, FlatDrawerPutsTheModelIntoOneEntryInReverseOrder) {
    write_identity(matrix, 0, 0, 9000);
    build({0, 0, 0});
    // vertices 0 (160, 112), 1 (160, 113), 2 (161, 114): one facing triangle per record
    write_vertex(model + 0x40, 0, 0, 0);
    write_vertex(model + 0x48, 40, 0, 0);
    write_vertex(model + 0x50, 0, 40, 0);
    h.write32(model + poly_model::group_count, 1);
    h.write32(model + poly_model::groups, 0x100);
    h.write16(model + 0x100, 2);
    h.write16(model + 0x102, 12);   // flat triangles
    for (unsigned r = 0; r < 2; ++r) {
        const uint32_t rec = model + 0x104 + 52 * r;
        h.write32(rec, 0x04000000);
        h.write32(rec + 40, 0);
        h.write32(rec + 44, 4);
        h.write32(rec + 48, 8);
    }
    const uint32_t entry = ot3d_a0 + 4 * 100;
    h.call(rg_draw_flat, {model, matrix, entry});
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(depth(i), 0u);
    EXPECT_EQ(h.calls_to(rg_prim_render)[0].arg(3), entry);
    EXPECT_EQ(chain3d(ot3d_a0, 100), (std::vector<uint32_t>{model + 0x104 + 52, model + 0x104}));
}

// ---- the drift tables ----

TEST_F(ObjectDrawers, DriftBuilderTakesFourRandomValuesPerRecord) {
    struct Case {
        uint32_t r[4];
        int16_t x, y, z;
        uint16_t phase;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, -512, -512, -512, 0},
        {{1023, 0xFFFF, 1023, 255}, 511, -1, 511, 255},
        {{1024, 0x01FF, 0x7FF, 0x1FF}, -512, -1, 511, 255},
        {{512, 0x0200, 511, 0x100}, 0, -512, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        fresh();
        std::vector<uint32_t> values;
        for (unsigned i = 0; i < drift_count; ++i) values.insert(values.end(), c.r, c.r + 4);
        h.stand_in_values(rg_rand_next, values, "random");
        h.call(rg_drift_build);
        EXPECT_EQ(calls(rg_rand_next), 320u);
        for (uint32_t rec : {gv_drift_recs, gv_drift_recs + 8 * 79}) {
            EXPECT_EQ(static_cast<int16_t>(h.read16(rec + drift_rec::x)), c.x);
            EXPECT_EQ(static_cast<int16_t>(h.read16(rec + drift_rec::y)), c.y);
            EXPECT_EQ(static_cast<int16_t>(h.read16(rec + drift_rec::z)), c.z);
            EXPECT_EQ(h.read16(rec + drift_rec::phase), c.phase);
        }
    }
}

TEST_F(ObjectDrawers, DriftBuilderTurnsTheBaseTriangleThirtyTwoTimes) {
    psxhost::Recorded<std::array<int16_t, 3>> angles{"the angles handed to rg_rotation_xyz"};
    h.stand_in(rg_rotation_xyz, [&](Host& x) {
        angles.push_back({static_cast<int16_t>(x.read16(x.arg(0))), static_cast<int16_t>(x.read16(x.arg(0) + 2)),
                          static_cast<int16_t>(x.read16(x.arg(0) + 4))});
    }, "gte_rotation_from_angles");
    h.call(rg_drift_build);
    ASSERT_EQ(angles.size(), 32u);
    for (int n : {0, 1, 31}) {
        EXPECT_EQ(angles[n][0], 128 * n);
        EXPECT_EQ(angles[n][1], -128 * n);
        EXPECT_EQ(angles[n][2], 64 * n);
    }
    const auto turns = h.calls_to(rg_rotate_v16);
    ASSERT_EQ(turns.size(), 96u);
    const uint32_t m = h.calls_to(rg_rotation_xyz)[0].arg(1);
    for (unsigned n : {0u, 31u})
        for (unsigned j = 0; j < 3; ++j) {
            const CallRecord& t = turns[3 * n + j];
            EXPECT_EQ(t.arg(0), m);
            EXPECT_EQ(t.arg(1), gv_drift_base + 8 * j);
            EXPECT_EQ(t.arg(2), gv_drift_shapes + 24 * n + 8 * j);
        }
}

class DriftDraw : public ObjectDrawers {
protected:
    void SetUp() override {
        ObjectDrawers::SetUp();
        reset_records();
    }
    void reset_records() {
        for (unsigned i = 0; i < 8; ++i) h.write32(gv_drift_colours + 4 * i, 0x20000010u + i);
        for (unsigned n = 0; n < 32; ++n) {
            write_vertex(gv_drift_shapes + 24 * n, 0, 0, 0);
            write_vertex(gv_drift_shapes + 24 * n + 8, 8, 0, 0);
            write_vertex(gv_drift_shapes + 24 * n + 16, 0, 8, 0);
        }
        for (unsigned i = 0; i < drift_count; ++i) set_record(i, 0, -100, 0, 0);
    }
    void set_record(unsigned i, int x, int y, int z, unsigned phase) {
        const uint32_t r = gv_drift_recs + 8 * i;
        h.write16(r + 0, static_cast<uint16_t>(x));
        h.write16(r + 2, static_cast<uint16_t>(y));
        h.write16(r + 4, static_cast<uint16_t>(z));
        h.write16(r + 6, static_cast<uint16_t>(phase));
    }
    int16_t field(unsigned i, int16_t off) { return static_cast<int16_t>(h.read16(gv_drift_recs + 8 * i + off)); }
    void draw(int tz) {
        write_identity(matrix, 0, 0, tz);
        h.call(rg_drift_draw, {matrix, ot3d_a0 + 4092});
    }
};

TEST_F(DriftDraw, RecordsMoveByOneStep) {
    struct Case {
        unsigned i;
        int16_t off, before, after;
    };
    const Case cases[] = {
        {0, drift_rec::x, 510, -512}, {1, drift_rec::x, 509, -512}, {3, drift_rec::x, 508, 511},
        {0, drift_rec::x, -512, -510},
        {0, drift_rec::y, -2, -512}, {1, drift_rec::y, -1, -511}, {2, drift_rec::y, -512, -510},
        {0, drift_rec::z, 511, -512}, {1, drift_rec::z, 511, -511}, {79, drift_rec::z, 0, 2},
        {0, drift_rec::phase, 31, 32}, {5, drift_rec::phase, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " +" << c.off << " " << c.before);
        fresh();
        reset_records();
        h.write16(gv_drift_recs + 8 * c.i + c.off, static_cast<uint16_t>(c.before));
        draw(4000);
        EXPECT_EQ(field(c.i, c.off), c.after);
    }
}

TEST_F(DriftDraw, EachRecordDrawsItsShapeAtItsPosition) {
    // record 1 with phase 33 takes shape 1, which is moved by 16 in x
    for (unsigned k = 0; k < 3; ++k) write_vertex(gv_drift_shapes + 24 + 8 * k, 16 + 8 * (k == 1), 8 * (k == 2), 0);
    set_record(1, 32, -64, 0, 33);
    draw(4096);
    const auto links = h.calls_to(rg_ot_link);
    ASSERT_EQ(links.size(), 80u);
    const uint32_t p1 = links[1].arg(1);
    EXPECT_EQ(p1, packet_area0 + 20);
    EXPECT_EQ(h.read32(p1 + 0) >> 24, 4u);
    EXPECT_EQ(h.read32(p1 + 4), 0x20000011u) << "colour word 1 & 7";
    // x = 32 + 16 = 48 -> 160 + 24; y = -64 -> 112 - 32
    EXPECT_EQ(h.read32(p1 + 8), screen_xy(184, 80));
    EXPECT_EQ(h.read32(p1 + 12), screen_xy(188, 80));
    EXPECT_EQ(h.read32(p1 + 16), screen_xy(184, 84));
    EXPECT_EQ(h.read32(links[8].arg(1) + 4), 0x20000010u);
    EXPECT_EQ(h.read32(gv_packet_ptr), packet_area0 + 80 * 20);
}

TEST_F(DriftDraw, OnlyDepthsInTheTableAreLinked) {
    struct Case {
        int sz;
        bool linked;
        unsigned entry;
    };
    const Case cases[] = {{2047, false, 0}, {2048, true, 1023}, {2051, true, 1023}, {6143, true, 0}, {6144, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sz);
        fresh();
        reset_records();
        draw(c.sz);
        EXPECT_EQ(calls(rg_ot_link), c.linked ? 80u : 0u);
        EXPECT_EQ(h.read32(gv_packet_ptr), packet_area0 + (c.linked ? 80 * 20 : 0));
        if (c.linked) {
            EXPECT_EQ(h.calls_to(rg_ot_link)[0].arg(0), ot3d_a0 + 4 * c.entry);
        } else {
            EXPECT_EQ(h.read32(packet_area0 + 4), 0x20000017u) << "the last triangle's packet, written and dropped";
        }
    }
}

}  // namespace
