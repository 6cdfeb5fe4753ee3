// The character model renderer func_80101620 on the host GTE: the parts' projection with
// their matrices, the alternate vertex set, the pulse sprite and the floor patches.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;
namespace pr = region_player_rec;

constexpr uint32_t player = gv_region_players;
constexpr uint32_t model = 0x80180000, model_b = 0x80184000;
constexpr uint32_t parts = 0x80188000;
constexpr uint32_t block = 0x80189000;
constexpr uint32_t view = gv_region_view_matrix;

class Character : public RenderHost {
protected:
    void SetUp() override {
        RenderHost::SetUp();
        reset();
    }
    void reset() {
        for (unsigned i = 0; i < 14; ++i) write_identity(player + pr::xform + 32 * i, 0, 0, 0);
        write_identity(view, 0, 0, 4096);
        h.write32(player + pr::data + 0, model);
        h.write32(player + pr::data + 4, model_b);
        h.write32(player + pr::data + 8, parts);
        h.write16(player + pr::anim_mark, 0);
        h.write16(player + pr::mode, 25);   // no pulse sprite, one floor patch
        h.write16(player + pr::frame, 0);
        h.write32(player + pr::hud_vals, 0x4000);
        for (uint32_t m : {model, model_b}) {
            h.write32(m + poly_model::vertices, 0x40);
            h.write32(m + poly_model::group_count, 0);
        }
        h.write32(gv_model_block, block);
        set_parts({1});
    }
    // Part vertex counts; vertex i of the model at (8 i, 0, 0).
    void set_parts(const std::vector<int16_t>& counts) {
        h.write16(parts, static_cast<uint16_t>(counts.size()));
        int total = 0;
        for (size_t i = 0; i < counts.size(); ++i) {
            h.write16(parts + 2 + 10 * i, static_cast<uint16_t>(counts[i]));
            total += counts[i] > 0 ? counts[i] : 0;
        }
        for (int i = 0; i <= total; ++i)
            for (uint32_t m : {model, model_b}) write_vertex(m + 0x40 + 8 * i, 8 * i, 0, 0);
    }
    uint32_t buffer_base() const { return kDefaultStackTop - 2200 + 16; }
    void draw(uint32_t copy = 0, uint32_t table = ot3d_a0, uint32_t pass = 0, uint32_t alt = 0) {
        h.call(rg_char_render, {player, copy, view, table, pass, alt});
    }
    uint32_t position(unsigned i) { return h.read32(buffer_base() + 4 * i); }
    uint16_t depth(unsigned i) { return static_cast<uint16_t>(h.read16(depth_array + 2 * i)); }
};

TEST_F(Character, ExportsThePlainRoutineAlone) {
    expect_exports(*h.modules()[0], ExportedRoutine{rg_char_render, {}});
    expect_refused_entry(h, rg_char_render, rg_char_render + 8, rg_char_render);
}

TEST_F(Character, DepthIndexIsScreenDepthLess2048) {
    struct Case {
        int sz;
        uint16_t depth;
    };
    const Case cases[] = {{1000, 0}, {2047, 0}, {2048, 0}, {3000, 952}, {6139, 4091}, {6140, 0}, {9000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sz);
        fresh();
        reset();
        write_identity(view, 0, 0, c.sz);
        draw();
        EXPECT_EQ(depth(0), c.depth);
    }
}

TEST_F(Character, EachPartUsesItsMatrixWithTheView) {
    set_parts({1, 1});
    write_identity(player + pr::xform + 32, 64, 0, 0);   // part 1 moved by 64 in x
    draw(1, ot3d_b0);
    // part 0's vertex (0, 0, 0) at the centre; part 1's (8 + 64, 0, 0) at depth 4096: x / 2
    EXPECT_EQ(position(0), screen_xy(160, 112));
    EXPECT_EQ(position(1), screen_xy(160 + 36, 112));
    const auto c = h.calls_to(rg_prim_render);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].arg(0), model_b) << "copy 1";
    EXPECT_EQ(c[0].arg(1), buffer_base());
    EXPECT_EQ(c[0].arg(2), depth_array);
    EXPECT_EQ(c[0].arg(3), ot3d_b0 + 4092);
    EXPECT_EQ(h.calls_to(rg_matrix_product)[1].arg(1), player + pr::xform + 32);
}

TEST_F(Character, AlternateVerticesReplacePartTwoOnlyWithTheFlagAndASet) {
    // set 3: [block + 8] = 0x100, vertices from block + 0x104
    h.write32(block + 8, 0x100);
    write_vertex(block + 0x104, -200, 0, 0);
    write_vertex(block + 0x10C, 0, 0, 0);
    struct Case {
        int16_t mark;
        uint32_t flag;
        int part2_x;
    };
    const Case cases[] = {{3, 1, -200}, {3, 0, 16}, {0, 1, 16}, {3, 0x10000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mark << " " << c.flag);
        fresh();
        reset();
        h.write32(block + 8, 0x100);
        set_parts({1, 1, 1, 1});
        h.write16(player + pr::anim_mark, static_cast<uint16_t>(c.mark));
        draw(0, ot3d_a0, 0, c.flag);
        EXPECT_EQ(position(2), screen_xy(160 + c.part2_x / 2, 112));
        EXPECT_EQ(position(3), screen_xy(160 + 12, 112)) << "part 3 goes on after part 2's own vertices";
    }
}

TEST_F(Character, AtMost512VerticesAreStoredOverAllParts) {
    set_parts({300, 300});
    h.write32(buffer_base() + 4 * 511, 0xDEADBEEF);
    h.set_reg(psxhost::reg::s0, 0x5A5A0001);
    h.set_reg(psxhost::reg::fp, 0x5A5A0009);
    draw();
    EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A5A0001u);
    EXPECT_EQ(h.reg(psxhost::reg::fp), 0x5A5A0009u);
    EXPECT_NE(position(511), 0xDEADBEEFu) << "the last word of the buffer is stored";
    EXPECT_EQ(calls(rg_prim_render), 1u);
}

TEST_F(Character, ANegativePartCountProjectsNothing) {
    set_parts({-1, 1});
    h.write32(buffer_base(), 0xDEADBEEF);
    draw();
    EXPECT_EQ(calls(rg_prim_render), 1u);
    // part 1 takes its vertices from the array moved back by one vertex; it is the first stored
    EXPECT_NE(position(0), 0xDEADBEEFu);
    EXPECT_EQ(calls(rg_load_rotation), 2u + 1u);
}

class Pulse : public Character {
protected:
    void show(int16_t mode, int16_t frame, int32_t hud) {
        h.write16(player + pr::mode, static_cast<uint16_t>(mode));
        h.write16(player + pr::frame, static_cast<uint16_t>(frame));
        h.write32(player + pr::hud_vals, static_cast<uint32_t>(hud));
    }
    uint32_t quad(unsigned buf, unsigned pass) { return player + pr::quads_b + 80 * buf + 40 * pass; }
    uint32_t mode_packet(unsigned buf, unsigned pass) { return player + pr::modes_b + 24 * buf + 12 * pass; }
};

TEST_F(Pulse, ShownBelowMode20WhileFrameRunsOrHealthIsLow) {
    struct Case {
        int16_t mode, frame;
        int32_t hud;
        bool shown;
    };
    const Case cases[] = {{19, 1, 0x4000, true}, {19, 0, 0x17FF, true}, {19, 0, 0x1800, false},
                          {20, 1, 0, false}, {-1, -5, 0x4000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.frame << " " << c.hud);
        fresh();
        reset();
        show(c.mode, c.frame, c.hud);
        draw();
        EXPECT_EQ(calls(rg_project_point), (c.shown ? 1u : 0u) + (c.mode < 20 ? 5u * 2 : 5u));
        EXPECT_EQ(calls(rg_ot_link), (c.shown ? 2u : 0u) + (c.mode < 20 ? 6u : 3u));
    }
}

TEST_F(Pulse, SizeAndEntryFollowTheDepth) {
    struct Case {
        int sz;
        int16_t half;
        unsigned entry;
    };
    // q = SZ3 >> 2: 300 -> 56 and index 0; 1024 -> 28 and 496; 2000 -> 14 and 1023
    const Case cases[] = {{1200, 56, 1023}, {4096, 28, 1023 - 496}, {8000, 14, 0}, {2112, 54, 1023}, {2116, 54, 1022}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sz);
        fresh();
        reset();
        show(5, 1, 0);
        write_identity(view, 0, 0, c.sz);
        draw();
        const uint32_t q = quad(0, 0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 8)), 160 - c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 10)), 112 - c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 16)), 160 + c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 18)), 112 - c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 24)), 160 - c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 26)), 112 + c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 32)), 160 + c.half);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 34)), 112 + c.half);
        const auto links = h.calls_to(rg_ot_link);
        EXPECT_EQ(links[0].arg(0), ot3d_a0 + 4 * c.entry);
        EXPECT_EQ(links[0].arg(1), mode_packet(0, 0));
        EXPECT_EQ(links[1].arg(1), q);
    }
}

TEST_F(Pulse, GreyFollowsTheSineOfThePhase) {
    h.write16(gv_sine_table + 2 * 700, static_cast<uint16_t>(1024));
    h.write16(player + pr::cycle_phase, 700 * 4 + 3);
    show(0, 1, 0);
    draw();
    // 1024 >> 4 = 64, + 64
    EXPECT_EQ(h.read32(quad(0, 0) + 4), 0x2E808080u);
    h.write16(gv_sine_table + 2 * 700, static_cast<uint16_t>(-1024));
    draw();
    EXPECT_EQ(h.read32(quad(0, 0) + 4), 0x2E000000u);
}

TEST_F(Pulse, PassAndBufferPickThePackets) {
    show(0, 1, 0);
    h.write16(gv_buffer, 1);
    h.fill(quad(0, 0), 160, 0xEE);
    draw(1, ot3d_b0, 1, 0);
    EXPECT_EQ(quad(1, 1), player + 1816);
    EXPECT_EQ(mode_packet(1, 1), player + 1892);
    EXPECT_EQ(h.calls_to(rg_ot_link)[0].arg(1), player + 1892);
    EXPECT_EQ(h.calls_to(rg_ot_link)[1].arg(1), player + 1816);
    for (unsigned b = 0; b < 2; ++b)
        for (unsigned p = 0; p < 2; ++p)
            if (b != 1 || p != 1) {
                EXPECT_EQ(h.read32(quad(b, p) + 8), 0xEEEEEEEEu) << b << p;
            }
}

class Floor : public Character {
protected:
    struct Point {
        int16_t x, y, z;
    };
    psxhost::Recorded<Point> projected{"the points projected"};
    void SetUp() override {
        Character::SetUp();
        h.stand_in(rg_project_point, [this](Host& x) {
            const uint32_t v = x.arg(0);
            projected.push_back({static_cast<int16_t>(x.read16(v)), static_cast<int16_t>(x.read16(v + 2)),
                                 static_cast<int16_t>(x.read16(v + 4))});
            x.write32(x.arg(1), 0x10000u * projected.size() + 7);
            x.ret(static_cast<uint32_t>(next_q));
        }, "gte_project");
    }
    int next_q = 600;
    void anchor(unsigned k, int x, int z) {
        h.write16(player + 788 + 8 * k, static_cast<uint16_t>(x));
        h.write16(player + 792 + 8 * k, static_cast<uint16_t>(z));
    }
    uint32_t quads(unsigned buf, unsigned pass, unsigned k) { return player + pr::quads_a + 320 * buf + 160 * pass + 80 * k; }
};

TEST_F(Floor, APatchIsTwoQuadsAroundTheAnchor) {
    h.write16(player + pr::hit_point + 0, 100);
    h.write16(player + pr::hit_point + 4, -50);
    anchor(1, 300, 50);
    draw();
    ASSERT_EQ(projected.size(), 5u);
    // x' = 300 - 96 - (200 >> 1) = 104; z' = 50 - 112 - (100 >> 1) = -112
    const Point want[5] = {{300, 0, 50}, {104, 0, -112}, {296, 0, -112}, {104, 0, 112}, {296, 0, 112}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(projected[i].x, want[i].x) << i;
        EXPECT_EQ(projected[i].y, 0) << i;
        EXPECT_EQ(projected[i].z, want[i].z) << i;
    }
    const uint32_t a = quads(0, 0, 1), b = a + 40;
    auto word = [](unsigned n) { return 0x10000u * n + 7; };   // the screen word of point n (1..5)
    EXPECT_EQ(h.read32(a + 8), word(2));
    EXPECT_EQ(h.read32(a + 16), word(1));
    EXPECT_EQ(h.read32(a + 24), word(3));
    EXPECT_EQ(h.read32(a + 32), word(5));
    EXPECT_EQ(h.read32(b + 8), word(2));
    EXPECT_EQ(h.read32(b + 16), word(1));
    EXPECT_EQ(h.read32(b + 24), word(4));
    EXPECT_EQ(h.read32(b + 32), word(5));
    const auto links = h.calls_to(rg_ot_link);
    ASSERT_EQ(links.size(), 3u);
    // e = 600 - 500 = 100
    for (const CallRecord& l : links) EXPECT_EQ(l.arg(0), ot3d_a0 + 4092 - 400);
    EXPECT_EQ(links[0].arg(1), player + pr::modes_a + 12 * 1);
    EXPECT_EQ(links[1].arg(1), a);
    EXPECT_EQ(links[2].arg(1), b);
}

TEST_F(Floor, AnAnchorAtTheReferenceSpansTheWholePatch) {
    h.write16(player + pr::hit_point + 0, 40);
    h.write16(player + pr::hit_point + 4, 60);
    anchor(1, 40, 60);
    draw();
    EXPECT_EQ(projected[1].x, 40 - 96);
    EXPECT_EQ(projected[1].z, 60 - 112);
    EXPECT_EQ(projected[4].x, 40 + 96);
    EXPECT_EQ(projected[4].z, 60 + 112);
}

TEST_F(Floor, BelowMode20BothAnchorsAreDrawn) {
    h.write16(player + pr::mode, 3);
    h.write32(player + pr::hud_vals, 0x4000);
    anchor(0, 10, 10);
    anchor(1, 20, 20);
    h.write16(gv_buffer, 1);
    draw(1, ot3d_b0, 1, 0);
    ASSERT_EQ(projected.size(), 10u);
    EXPECT_EQ(projected[0].x, 10);
    EXPECT_EQ(projected[5].x, 20);
    const auto links = h.calls_to(rg_ot_link);
    ASSERT_EQ(links.size(), 6u);
    EXPECT_EQ(links[0].arg(1), player + pr::modes_a + 48 + 12 * 2);
    EXPECT_EQ(links[1].arg(1), quads(1, 1, 0));
    EXPECT_EQ(links[3].arg(1), player + pr::modes_a + 48 + 12 * 3);
    EXPECT_EQ(links[5].arg(1), quads(1, 1, 1) + 40);
}

TEST_F(Floor, OrderingIndexIsClamped) {
    struct Case {
        int q;
        unsigned entry;
    };
    const Case cases[] = {{499, 1023}, {500, 1023}, {501, 1022}, {1523, 0}, {1524, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        fresh();
        reset();
        next_q = c.q;
        draw();
        EXPECT_EQ(h.calls_to(rg_ot_link)[0].arg(0), ot3d_a0 + 4 * c.entry);
    }
}

}  // namespace
