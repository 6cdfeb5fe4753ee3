// The model primitive-list renderer func_80100CC0 on synthetic poly_model data: the group
// walk with its type table, the eight record layouts, the facing tests, the buffer's
// packet, the ordering index and the links.
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;

constexpr uint32_t model = 0x80180000;
constexpr uint32_t positions = 0x80181000;
constexpr uint32_t depths = depth_array;
constexpr uint32_t table_end = ot3d_a0 + 4092;

// Facing winding, its mirror, and a degenerate triangle.
const uint32_t facing[4] = {screen_xy(0, 0), screen_xy(10, 0), screen_xy(0, 10), screen_xy(10, 10)};

class PrimLists : public RenderHost {
protected:
    // Vertex k of every record: position word and depth index.
    void set_vertex(unsigned k, uint32_t pos, uint16_t depth) {
        h.write32(positions + 4 * k, pos);
        h.write16(depths + 2 * k, depth);
    }
    // A model with the given groups, each (type, records); record j of a group uses the
    // vertices listed; returns the record addresses per group.
    struct Group {
        uint16_t type;
        std::vector<std::vector<unsigned>> records;   // vertex indices per record
    };
    psxhost::Recorded<psxhost::Recorded<uint32_t>> build(const std::vector<Group>& groups) {
        psxhost::Recorded<psxhost::Recorded<uint32_t>> recs{"the groups built"};
        h.write32(model + poly_model::group_count, static_cast<uint32_t>(groups.size()));
        uint32_t at = model + 0x100;
        for (size_t g = 0; g < groups.size(); ++g) {
            h.write32(model + poly_model::groups + 4 * g, at - model);
            h.write16(at, static_cast<uint16_t>(groups[g].records.size()));
            h.write16(at + 2, groups[g].type);
            const unsigned t = groups[g].type - 8u;
            const PrimLayout& l = prim_layouts[t < 8 ? t : 0];
            psxhost::Recorded<uint32_t> rs{"the records built in group " + std::to_string(g)};
            uint32_t rec = at + 4;
            for (const auto& vs : groups[g].records) {
                h.fill(rec, l.stride, 0xEE);
                for (int b = 0; b < 2; ++b) h.write32(rec + b * l.packet, (l.packet / 4 - 1) << 24);
                for (size_t k = 0; k < vs.size(); ++k) h.write32(rec + l.vo[k], 4 * vs[k]);
                rs.push_back(rec);
                rec += l.stride;
            }
            recs.push_back(rs);
            at = rec + 0x40;
        }
        return recs;
    }
    void draw() { h.call(rg_prim_render, {model, positions, depths, table_end}); }
};

TEST_F(PrimLists, ExportsThePlainRoutineAlone) {
    expect_exports(*h.modules()[0], ExportedRoutine{rg_prim_render, {}});
    expect_refused_entry(h, rg_prim_render, 0x80100CC4, rg_prim_render);
}

TEST_F(PrimLists, EachLayoutWritesItsPositionsAndLinksByDepth) {
    for (unsigned t = 0; t < 8; ++t) {
        const PrimLayout& l = prim_layouts[t];
        SCOPED_TRACE(l.name);
        fresh();
        const unsigned n = l.quad ? 4 : 3;
        for (unsigned k = 0; k < n; ++k) set_vertex(k, facing[k], 40);
        const std::vector<unsigned> vs = l.quad ? std::vector<unsigned>{0, 1, 2, 3} : std::vector<unsigned>{0, 1, 2};
        const auto recs = build({{static_cast<uint16_t>(8 + t), {vs}}});
        draw();
        const uint32_t rec = recs[0][0];
        for (unsigned k = 0; k < n; ++k) EXPECT_EQ(h.read32(rec + l.pos[k]), facing[k]) << k;
        // triangle: (341 x 120) >> 12 = 9; quad: 160 >> 4 = 10
        const unsigned q = l.quad ? 10 : 9;
        EXPECT_EQ(chain3d(ot3d_a0, 1023 - q), (std::vector<uint32_t>{rec}));
        EXPECT_EQ(h.read32(rec + l.packet + l.pos[0]), 0xEEEEEEEEu) << "buffer 1's packet untouched";
        EXPECT_EQ(h.read32(rec) >> 24, l.packet / 4 - 1) << "the tag keeps its length";
    }
}

TEST_F(PrimLists, EachLayoutSkipsWhatFacesAway) {
    // triangles wind away; quads: the first half away, then both halves away
    const uint32_t second_half[4] = {screen_xy(0, 0), screen_xy(10, 0), screen_xy(0, -10), screen_xy(0, 0)};
    const uint32_t away[4] = {facing[0], facing[2], facing[1], facing[3]};
    for (unsigned t = 0; t < 8; ++t) {
        const PrimLayout& l = prim_layouts[t];
        SCOPED_TRACE(l.name);
        fresh();
        const unsigned n = l.quad ? 4 : 3;
        for (unsigned k = 0; k < n; ++k) {
            set_vertex(k, away[k], 0);
            set_vertex(4 + k, second_half[k], 0);
        }
        const std::vector<unsigned> a = l.quad ? std::vector<unsigned>{0, 1, 2, 3} : std::vector<unsigned>{0, 1, 2};
        const std::vector<unsigned> b = l.quad ? std::vector<unsigned>{4, 5, 6, 7} : std::vector<unsigned>{0, 1, 2};
        const auto recs = build({{static_cast<uint16_t>(8 + t), {a, b}}});
        draw();
        EXPECT_EQ(h.read32(recs[0][0] + l.pos[0]), 0xEEEEEEEEu);
        EXPECT_EQ(chain3d(ot3d_a0, 1023), l.quad ? std::vector<uint32_t>{recs[0][1]} : std::vector<uint32_t>{});
        EXPECT_EQ(calls(rg_winding), l.quad ? 4u : 2u);
    }
}

TEST_F(PrimLists, BufferOneWritesTheSecondPacket) {
    h.write16(gv_buffer, 1);
    for (unsigned k = 0; k < 3; ++k) set_vertex(k, facing[k], 12);
    const uint32_t rec = build({{8, {{0, 1, 2}}}})[0][0];
    draw();
    EXPECT_EQ(h.read32(rec + 40), facing[0]);
    EXPECT_EQ(h.read32(rec + 48), facing[1]);
    EXPECT_EQ(h.read32(rec + 56), facing[2]);
    EXPECT_EQ(h.read32(rec + 8), 0xEEEEEEEEu);
    // (341 x 36) >> 12 = 2
    EXPECT_EQ(chain3d(ot3d_a0, 1021), (std::vector<uint32_t>{rec + 32}));
}

TEST_F(PrimLists, TrianglesFacingAwayAreSkipped) {
    struct Case {
        const char* what;
        uint32_t p[3];
        bool drawn;
    };
    const Case cases[] = {
        {"facing", {screen_xy(0, 0), screen_xy(10, 0), screen_xy(0, 10)}, true},
        {"normal clip 0", {screen_xy(5, 5), screen_xy(5, 5), screen_xy(5, 5)}, true},
        {"normal clip -1", {screen_xy(0, 0), screen_xy(1, 1), screen_xy(1, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        for (unsigned k = 0; k < 3; ++k) set_vertex(k, c.p[k], 0);
        const uint32_t rec = build({{12, {{0, 1, 2}}}})[0][0];
        draw();
        EXPECT_EQ(chain3d(ot3d_a0, 1023).size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(h.read32(rec + 8), c.drawn ? c.p[0] : 0xEEEEEEEEu);
        EXPECT_EQ(calls(rg_average_z3), c.drawn ? 1u : 0u);
    }
}

TEST_F(PrimLists, AQuadIsDrawnWhenEitherHalfFaces) {
    struct Case {
        const char* what;
        uint32_t p[4];
        size_t clips;
        bool drawn;
    };
    const Case cases[] = {
        {"first half faces", {facing[0], facing[1], facing[2], facing[3]}, 1, true},
        // 0, 1, 2 winds away; 1, 3, 2 faces
        {"second half faces", {screen_xy(0, 0), screen_xy(10, 0), screen_xy(0, -10), screen_xy(0, 0)}, 2, true},
        {"both away", {facing[0], facing[2], facing[1], facing[3]}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        for (unsigned k = 0; k < 4; ++k) set_vertex(k, c.p[k], 0);
        const uint32_t rec = build({{9, {{0, 1, 2, 3}}}})[0][0];
        draw();
        EXPECT_EQ(calls(rg_winding), c.clips);
        if (c.clips == 2) {
            const CallRecord second = h.calls_to(rg_winding)[1];
            EXPECT_EQ(second.arg(0), c.p[1]);
            EXPECT_EQ(second.arg(1), c.p[3]);
            EXPECT_EQ(second.arg(2), c.p[2]);
        }
        EXPECT_EQ(chain3d(ot3d_a0, 1023).size(), c.drawn ? 1u : 0u);
        for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(h.read32(rec + 8 + 8 * k), c.drawn ? c.p[k] : 0xEEEEEEEEu);
    }
}

TEST_F(PrimLists, QuadDepthsGiveTheEntry) {
    struct Case {
        uint16_t depth;
        unsigned entry;
    };
    const Case cases[] = {{4092, 1023 - 1023}, {0, 1023}, {16, 1019}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        fresh();
        for (unsigned k = 0; k < 4; ++k) set_vertex(k, facing[k], c.depth);
        const uint32_t rec = build({{9, {{0, 1, 2, 3}}}})[0][0];
        draw();
        EXPECT_EQ(chain3d(ot3d_a0, c.entry), (std::vector<uint32_t>{rec}));
    }
}

TEST_F(PrimLists, GroupsOutsideTheTypesAreSkipped) {
    for (unsigned k = 0; k < 3; ++k) set_vertex(k, facing[k], 0);
    const auto recs = build({{7, {{0, 1, 2}}}, {16, {{0, 1, 2}}}, {12, {}}, {12, {{0, 1, 2}}}, {15, {{0, 1, 2, 0}}}});
    draw();
    EXPECT_EQ(h.read32(recs[0][0] + 8), 0xEEEEEEEEu);
    EXPECT_EQ(h.read32(recs[1][0] + 8), 0xEEEEEEEEu);
    EXPECT_EQ(h.read32(recs[3][0] + 8), facing[0]) << "the group after the skipped ones is drawn";
    EXPECT_EQ(h.read32(recs[4][0] + 8), facing[0]) << "type 15, the last layout";
}

TEST_F(PrimLists, ModelWithoutGroupsDrawsNothing) {
    h.write32(model + poly_model::group_count, 0);
    draw();
    EXPECT_EQ(calls(rg_winding), 0u);
    EXPECT_EQ(calls(rg_ot_link), 0u);
    EXPECT_TRUE(table_packets(ot3d_a0).empty());
}

TEST_F(PrimLists, EqualIndicesDrawTheLaterRecordFirst) {
    for (unsigned k = 0; k < 3; ++k) set_vertex(k, facing[k], 0);
    const auto recs = build({{12, {{0, 1, 2}, {0, 1, 2}}}, {12, {{0, 1, 2}}}});
    draw();
    EXPECT_EQ(chain3d(ot3d_a0, 1023), (std::vector<uint32_t>{recs[1][0], recs[0][1], recs[0][0]}));
}

TEST_F(PrimLists, AnUnknownHandlerLeavesThroughTheTable) {
    for (unsigned k = 0; k < 3; ++k) set_vertex(k, facing[k], 0);
    build({{8, {{0, 1, 2}}}});
    h.write32(rg_prim_types, 0x80170000);
    bool reached = false;
    h.stand_in(0x80170000, [&](Host& x) { reached = true; x.jump(0x80100D64); }, "other handler");
    draw();
    EXPECT_TRUE(reached);
    EXPECT_EQ(calls(rg_winding), 0u);
}

}  // namespace
