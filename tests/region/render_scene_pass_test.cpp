// The scene pass func_801027E0 / func_801027E4 with its layouts and the overlay step, with
// the character renderer and the primitive-list renderer recorded at their pcs, on the host
// GTE.
#include <gtest/gtest.h>

#include "render_fixture.h"
#include "tests/support/export_checks.h"

namespace {

using namespace region_test;
namespace pr = region_player_rec;

constexpr uint32_t models = 0x80190000;   // the scene model table
constexpr uint32_t view_a = gv_region_view_matrix, view_b = gv_region_view_matrix2;
constexpr uint32_t p0 = gv_region_players, p1 = gv_region_players + region_player_size;
constexpr uint32_t frame_sp = kDefaultStackTop - 4144;
constexpr uint32_t buffer0 = frame_sp + 24;

struct Drawn {
    int model;          // scene model number, -1 for none of them
    uint32_t positions, depths, table;
    uint16_t depth0;
    uint32_t position0;
};
struct Player {
    uint32_t rec, copy, view, table, pass, alt;
};

class ScenePass : public RenderHost {
protected:
    psxhost::Recorded<Drawn> drawn{"the models drawn"};
    psxhost::Recorded<Player> players{"the characters rendered"};
    std::vector<std::string> order;   // "P0A", "P1B", "m6" ... in call order

    void SetUp() override {
        RenderHost::SetUp();
        h.stand_in(rg_prim_render, [this](Host& x) {
            Drawn d{-1, x.arg(1), x.arg(2), x.arg(3), static_cast<uint16_t>(x.read16(depth_array)), x.read32(x.arg(1))};
            for (int k = 0; k <= 10; ++k)
                if (x.arg(0) == model_at(k)) d.model = k;
            drawn.push_back(d);
            order.push_back("m" + std::to_string(d.model) + (d.table == ot3d_b0 || d.table == ot3d_b0 + 4092 ? "B" : "A"));
        }, "prim_render");
        h.stand_in(rg_char_render, [this](Host& x) {
            Player p{x.arg(0), x.arg(1), x.arg(2), x.arg(3), x.arg(4), x.arg(5)};
            players.push_back(p);
            order.push_back(std::string(p.rec == p0 ? "P0" : "P1") + (p.view == view_b ? "B" : "A"));
        }, "char_render");
        reset();
    }
    uint32_t model_at(int k) { return models + 0x100 + 0x200 * k; }
    void reset() {
        drawn.clear();
        players.clear();
        order.clear();
        h.write32(gv_anim_block, models);
        for (int k = 0; k <= 10; ++k) {
            h.write32(models + 4 * k, model_at(k) - models);
            set_model(k, {0});
        }
        write_identity(view_a, 0, 0, 4000);
        write_identity(view_b, 0, 0, 4000);
        h.write16(gv_scene_flags, 0);
        h.write16(gv_ctrl_flags, 0);
        h.write16(gv_down_count, 0);
        h.write16(gv_count_display, 0);
        h.write16(p0 + pr::flags, 0);
        h.write16(p1 + pr::flags, 0);
    }
    void set_model(int k, const std::vector<int>& zs) {
        const uint32_t m = model_at(k);
        h.write16(m + poly_model::vertex_count, static_cast<uint16_t>(zs.size()));
        h.write32(m + poly_model::vertices, 0x10);
        for (size_t i = 0; i < zs.size(); ++i) write_vertex(m + 0x10 + 8 * i, 0, 0, zs[i]);
        write_vertex(m + 0x10 + 8 * zs.size(), 0, 0, 0);
    }
    void pass(uint32_t layout, uint16_t flags) {
        h.write16(gv_scene_flags, flags);
        h.call(rg_scene_pass, {0x1234, layout});
    }
    std::string sequence() const {
        std::string s;
        for (const std::string& o : order) s += (s.empty() ? "" : " ") + o;
        return s;
    }
};

TEST_F(ScenePass, ExportsTheEntryTheBodyAndItsWrappers) {
    expect_exports(*h.modules()[0], ExportedRoutine{rg_scene_pass, {}});
    expect_exports(*h.modules()[0],
                   ExportedRoutine{rg_scene_pass_body,
                                   {0x80102874, 0x80102878, 0x8010287C, 0x80102880, 0x80102888, 0x8010289C, 0x80102D74,
                                    0x80102F70, 0x8010316C, 0x80103170, 0x80103188, 0x80103380, 0x8010377C, 0x80103790,
                                    0x80103A04}});
    expect_refused_entry(h, 0x80103790, rg_scene_pass_body, 0x80102874);
    expect_refused_entry(h, rg_scene_pass_body, 0x80102870, rg_scene_pass_body);
}

TEST_F(ScenePass, TheLayoutNumberPicksTheSteps) {
    struct Case {
        uint32_t layout;
        const char* steps;
    };
    const char* l0 = "P0A P1A m2A P0B P1B m4B";
    const Case cases[] = {
        {0, l0}, {0xFFFFFFFF, l0}, {5, l0}, {0x10000, l0}, {0x7FFF, l0},
        {1, "P0A m0A P1B m1B"}, {0x10001, "P0A m0A P1B m1B"},
        {2, "P0A P1A m2A m5A"},
        {3, "P0A m8A P1B m9B"},
        {4, "P0A m10A m2A m5A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fresh();
        reset();
        pass(c.layout, 0x2000);
        EXPECT_EQ(sequence(), c.steps);
    }
}

// Resumed at the delay slots of the first two layout tests, with the registers as the body
// left them there, the pass goes on with the slot and then the next test: layout 1 through
// the first, layout 0 through either.
TEST_F(ScenePass, ResumesAtTheLayoutTestsDelaySlots) {
    struct Case {
        uint32_t entry, layout, v0;
        const char* steps;
    };
    const Case cases[] = {
        {0x80102874, 1, 0, "P0A m0A P1B m1B"},
        {0x80102874, 0, 0, "P0A P1A m2A P0B P1B m4B"},
        {0x8010287C, 0, 1, "P0A P1A m2A P0B P1B m4B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex8(c.entry));
        fresh();
        reset();
        // The frame and registers of the body after its prologue and the player-0 set-up.
        h.write16(gv_scene_flags, 0x2000);
        h.write32(frame_sp + 4136, kReturnSentinel);
        h.write32(frame_sp + 16, 0);
        h.set_stack_top(frame_sp);
        h.set_reg(reg::v0, c.v0);
        h.set_reg(reg::v1, c.layout);
        h.set_reg(reg::s0, model_at(2));
        h.set_reg(reg::s2, view_a);
        h.set_reg(reg::s3, static_cast<uint32_t>(-1824));
        h.call(c.entry, {0, 0, view_a, ot3d_a0});
        h.set_stack_top(kDefaultStackTop);
        EXPECT_EQ(sequence(), c.steps);
    }
}

TEST_F(ScenePass, FlagsChooseTheBaseModel) {
    struct Case {
        uint16_t flags;
        int base;
    };
    const Case cases[] = {{0x1010, 7}, {0x0010, 7}, {0x1000, 3}, {0, 2}, {0x3FEF, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fresh();
        reset();
        pass(2, c.flags);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].model, c.base);
    }
}

TEST_F(ScenePass, LayoutZeroFollowsItsFlags) {
    struct Case {
        uint16_t flags;
        const char* steps;
        bool backdrop;
    };
    const Case cases[] = {
        {0x20 | 0x1000 | 0x80 | 0x40, "P0A P1A m3A P0B P1B m4B", true},
        {0x20 | 0x1000 | 0x80, "P0A P1A m3A m6A P0B P1B m4B", true},
        {0x20, "P0A P1A m2A m6A P0B P1B m4B", true},
        {0x2000, "P0A P1A m2A P0B P1B m4B", false},
        {0, "P0A P1A m2A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        fresh();
        reset();
        h.write16(gv_buffer, 1);
        pass(0, c.flags);
        EXPECT_EQ(sequence(), c.steps);
        const auto links = h.calls_to(rg_ot_link);
        ASSERT_EQ(links.size(), c.backdrop ? 1u : 0u);
        if (c.backdrop) {
            EXPECT_EQ(links[0].arg(0), ot2d0);
            EXPECT_EQ(links[0].arg(1), gv_backdrop_packets + 16);
        }
    }
}

TEST_F(ScenePass, PlayerStepsGetTheirViewsTablesAndPasses) {
    pass(1, 0);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].rec, p0);
    EXPECT_EQ(players[0].copy, 0u);
    EXPECT_EQ(players[0].view, view_a);
    EXPECT_EQ(players[0].table, ot3d_a0);
    EXPECT_EQ(players[0].pass, 0u);
    EXPECT_EQ(players[0].alt, 1u);
    EXPECT_EQ(players[1].rec, p1);
    EXPECT_EQ(players[1].copy, 1u);
    EXPECT_EQ(players[1].view, view_b);
    EXPECT_EQ(players[1].table, ot3d_b0);
    EXPECT_EQ(players[1].pass, 1u);
    EXPECT_EQ(players[1].alt, 1u);
    fresh();
    reset();
    pass(0, 0x20);
    ASSERT_EQ(players.size(), 4u);
    for (const Player& p : players) EXPECT_EQ(p.alt, 0u);
    EXPECT_EQ(players[2].copy, 1u);
    EXPECT_EQ(players[2].pass, 1u);
}

TEST_F(ScenePass, SortedStepsOffsetTheDepth) {
    struct Case {
        int sz;
        uint16_t depth;
    };
    // model 0 in layout 1: offset -1824
    const Case cases[] = {{1823, 0}, {1824, 0}, {1825, 1}, {5915, 4091}, {5916, 0}, {9000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sz);
        fresh();
        reset();
        write_identity(view_a, 0, 0, c.sz);
        pass(1, 0);
        ASSERT_GE(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].depth0, c.depth);
        EXPECT_EQ(drawn[0].table, ot3d_a0 + 4092);
        EXPECT_EQ(drawn[0].positions, buffer0);
    }
}

TEST_F(ScenePass, EachModelHasItsDepthOffset) {
    struct Case {
        uint32_t layout;
        uint16_t flags;
        size_t step;
        int model, offset;
    };
    const Case cases[] = {
        {0, 0x20, 1, 6, -2080}, {1, 0, 1, 1, -1824}, {2, 0, 0, 2, -1824}, {2, 0, 1, 5, -2112},
        {3, 0, 0, 8, -1824}, {3, 0, 1, 9, -1824}, {4, 0, 1, 2, -1824}, {4, 0, 2, 5, -2112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " model " << c.model);
        fresh();
        reset();
        write_identity(view_a, 0, 0, 3000);
        write_identity(view_b, 0, 0, 3000);
        pass(c.layout, c.flags);
        ASSERT_GT(drawn.size(), c.step);
        EXPECT_EQ(drawn[c.step].model, c.model);
        EXPECT_EQ(drawn[c.step].depth0, 3000 + c.offset);
    }
}

TEST_F(ScenePass, FlatStepsPutEveryVertexAtDepthZero) {
    write_identity(view_a, 0, 0, 5000);
    write_identity(view_b, 0, 0, 5000);
    set_model(2, {0, 100});
    set_model(4, {0, 100});
    h.write16(depth_array + 2, 0xBEEF);
    pass(0, 0x2000);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].depth0, 0u);
    EXPECT_EQ(drawn[0].table, ot3d_a0);
    EXPECT_EQ(drawn[1].table, ot3d_b0);
    EXPECT_EQ(h.read16(depth_array + 2), 0u);
    EXPECT_EQ(drawn[0].position0, screen_xy(160, 112));
}

TEST_F(ScenePass, EverySortedStepSetsNearAndFarVerticesToZero) {
    struct Case {
        uint32_t layout;
        uint16_t flags;
    };
    const Case cases[] = {{0, 0x20}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        fresh();
        reset();
        // SZ3 1000 (in front of every offset's range), 4000 (inside), 13000 (beyond)
        for (int k = 0; k <= 10; ++k) set_model(k, {-3000, 0, 9000});
        write_identity(p0 + pr::xform + 32, 0, 0, 0);   // the carried object's view is view A
        for (int i = 0; i < 9; ++i) h.write16(p0 + pr::xform + 2 * i, 0);
        std::vector<std::vector<uint16_t>> depths;
        h.stand_in(rg_prim_render, [&](Host& x) {
            depths.push_back({static_cast<uint16_t>(x.read16(depth_array)), static_cast<uint16_t>(x.read16(depth_array + 2)),
                              static_cast<uint16_t>(x.read16(depth_array + 4))});
        }, "prim_render");
        pass(c.layout, c.flags);
        ASSERT_FALSE(depths.empty());
        for (const auto& d : depths) {
            EXPECT_EQ(d[0], 0u);
            EXPECT_EQ(d[2], 0u);
        }
    }
}

TEST_F(ScenePass, AModelWithoutVerticesIsStillDrawn) {
    set_model(0, {});
    h.write16(depth_array, 0xBEEF);
    pass(1, 0);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].model, 0);
    EXPECT_EQ(drawn[0].depth0, 0xBEEF);
}

TEST_F(ScenePass, AtMost512VerticesAreStored) {
    struct Case {
        uint32_t layout;
        int model;
    };
    const Case cases[] = {{1, 0}, {1, 1}, {0, 2}, {4, 10}, {4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " model " << c.model);
        fresh();
        reset();
        set_model(c.model, std::vector<int>(700, 0));
        h.set_reg(psxhost::reg::s0, 0x5A5A0001);
        pass(c.layout, 0);
        EXPECT_EQ(h.reg(psxhost::reg::s0), 0x5A5A0001u);
        EXPECT_EQ(drawn.size(), c.layout == 0 ? 1u : c.layout == 1 ? 2u : 3u);
    }
}

TEST_F(ScenePass, LayoutFourPlacesTheCarriedObject) {
    h.write16(p0 + pr::xform + 0, 0x1000);
    h.write16(p0 + pr::xform + 32, 0x1800);
    h.write16(p0 + pr::xform + 32 + 2, 0xFFFE);
    h.write16(p0 + pr::xform + 2, 0xFFFB);   // -5 >> 1 = -3
    h.write32(p0 + pr::xform + 32 + 20, 77);
    h.write32(view_a + 24, 9);
    psxhost::Recorded<uint16_t> m{"the matrix halves the basis was handed"};
    h.stand_in(rg_basis, [&](Host& x) {
        for (int j = 0; j < 9; ++j) m.push_back(static_cast<uint16_t>(x.read16(x.arg(0) + 2 * j)));
    }, "gte_orthonormal");
    pass(4, 0);
    const uint32_t mm = buffer0, c = buffer0 + 32;
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[0], 0x1800 - 0x800);
    EXPECT_EQ(static_cast<int16_t>(m[1]), -2 + 3);
    EXPECT_EQ(h.calls_to(rg_basis)[0].arg(1), mm);
    EXPECT_EQ(h.calls_to(rg_matrix_product)[0].arg(0), c);
    EXPECT_EQ(h.calls_to(rg_matrix_product)[0].arg(1), mm);
    const CallRecord rl = h.calls_to(rg_rotate_v32_full)[0];
    EXPECT_EQ(rl.arg(0), view_a);
    EXPECT_EQ(rl.arg(1), mm + 20);
    EXPECT_EQ(rl.arg(2), c + 20);
    EXPECT_EQ(h.read32(c + 20), 77u) << "view A x M's translation plus view A's";
    EXPECT_EQ(h.read32(c + 24), 9u);
    EXPECT_EQ(h.calls_to(rg_load_rotation)[0].arg(0), c);
    const auto drift = h.calls_to(rg_drift_draw);
    ASSERT_EQ(drift.size(), 1u);
    EXPECT_EQ(drift[0].arg(0), view_a);
    EXPECT_EQ(drift[0].arg(1), ot3d_a0 + 4092);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].positions, buffer0 + 4 * 512);
    EXPECT_EQ(drawn[1].positions, buffer0 + 4 * 16);
    EXPECT_EQ(drawn[2].positions, buffer0 + 4 * 16);
    EXPECT_EQ(drawn[2].table, ot3d_a0 + 4092);
}

TEST_F(ScenePass, LayoutsTwoAndFourNeverReachTheOverlayStep) {
    for (uint32_t layout : {2u, 4u}) {
        fresh();
        reset();
        h.write16(p0 + pr::flags, 0x20);
        pass(layout, 0x820);
        EXPECT_EQ(calls(rg_sprite_draw), 0u);
    }
    fresh();
    reset();
    h.write16(p0 + pr::flags, 0x20);
    pass(3, 0x820);
    EXPECT_EQ(calls(rg_sprite_draw), 1u);
}

// ---- the overlay step ----

class Overlay : public ScenePass {
protected:
    void overlay(uint16_t flags) {
        h.write16(gv_scene_flags, flags);
        h.start(rg_overlay_step);
        h.write32(frame_sp + 4136, h.reg(psxhost::reg::ra));   // the frame's saved ra: back to the test
        h.set_reg(psxhost::reg::sp, frame_sp);
        h.run();
    }
};

TEST_F(Overlay, ItsPartsFollowTheFlags) {
    struct Case {
        uint16_t flags, ctrl, frame, marked;
        int16_t banner_time;
        uint16_t zoom;
        unsigned sprite, banner, text, zoom_links;
    };
    const Case cases[] = {
        {0x0000, 0xC000, 8, 0x20, 5, 0x0300, 0, 0, 0, 0},   // no 0x20: nothing
        {0x0820, 0xC000, 8, 0x20, 5, 0x0300, 1, 0, 0, 1},
        {0x0820, 0xC000, 8, 0x00, 5, 0x0300, 0, 0, 0, 1},
        {0x0020, 0x0000, 8, 0x20, 5, 0x0300, 0, 1, 0, 1},
        {0x0060, 0x4000, 8, 0x20, 5, 0x0000, 0, 1, 1, 0},
        {0x00A0, 0x8000, 8, 0x00, 1, 0x0000, 0, 1, 1, 0},
        {0x00A0, 0x4000, 8, 0x00, 1, 0x0000, 0, 1, 0, 0},
        {0x0060, 0x4000, 8, 0x00, 0, 0x0000, 0, 0, 0, 0},   // time 0: neither banner nor text
        {0x0060, 0x4000, 8, 0x00, -1, 0x0000, 0, 0, 0, 0},
        {0x0420, 0xC000, 8, 0x20, 5, 0x0300, 0, 0, 0, 0},
        {0x0C20, 0xC000, 8, 0x20, 5, 0x0300, 1, 0, 0, 0},   // 0x400: no zoom; sprite 14 still
        {0x0120, 0xC000, 8, 0x20, 5, 0x0300, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << c.ctrl << " " << c.banner_time);
        fresh();
        reset();
        h.write16(gv_ctrl_flags, c.ctrl);
        h.write16(gv_frame_count, c.frame);
        h.write16(p1 + pr::flags, c.marked);
        h.write16(gv_down_count, static_cast<uint16_t>(c.banner_time));
        h.write16(gv_count_display, c.zoom);
        overlay(c.flags);
        EXPECT_EQ(calls(rg_sprite_draw), c.sprite);
        EXPECT_EQ(calls(rg_sprite_list_draw), c.banner);
        EXPECT_EQ(calls(rg_text_draw), c.text);
        size_t zoom_links = 0;   // the step's own links (the sprite and text routines link theirs)
        for (const CallRecord& l : h.calls_to(rg_ot_link))
            if (l.ra >= rg_overlay_step && l.ra < 0x80103A04) ++zoom_links;
        EXPECT_EQ(zoom_links, c.zoom_links);
    }
}

TEST_F(Overlay, TheTextBlinksWithTheFrameCount) {
    struct Case {
        uint16_t frame;
        bool shown;
    };
    const Case cases[] = {{7, false}, {8, true}, {31, true}, {32, false}, {0, false}, {0x10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        fresh();
        reset();
        h.write16(gv_ctrl_flags, 0x4000);
        h.write16(gv_down_count, 3);
        h.write16(gv_frame_count, c.frame);
        overlay(0x60);
        EXPECT_EQ(calls(rg_text_draw), c.shown ? 1u : 0u);
    }
}

TEST_F(Overlay, CallsCarryTheirArguments) {
    h.write32(gv_banner_table + 16, 0x80177000);
    h.write16(gv_font_clut, 0x783C);
    h.write16(gv_font_tpage, 5);
    h.write16(gv_ctrl_flags, 0x4000);
    h.write16(gv_down_count, 3);
    h.write16(gv_frame_count, 8);
    overlay(0x60);
    EXPECT_EQ(h.calls_to(rg_sprite_list_draw)[0].arg(0), 0x80177000u);
    const CallRecord t = h.calls_to(rg_text_draw)[0];
    EXPECT_EQ(t.arg(0), gv_blink_text);
    EXPECT_EQ(t.arg(1), ot2d0 + 56);
    EXPECT_EQ(t.arg(2), gv_font_table);
    EXPECT_EQ(t.arg(3), 0u);
    EXPECT_EQ(t.arg(4), 0x783Cu);
    EXPECT_EQ(t.arg(5), 5u);
    fresh();
    reset();
    h.write16(p0 + pr::flags, 0x20);
    overlay(0x820);
    const CallRecord s = h.calls_to(rg_sprite_draw)[0];
    EXPECT_EQ(s.arg(0), ot2d0 + 52);
    EXPECT_EQ(s.arg(1) & 0xFFFF, 0x80A0u);
    EXPECT_EQ(s.arg(2), 96u);
    EXPECT_EQ(s.arg(3), 14u);
}

TEST_F(Overlay, TheZoomQuadGrowsFromTheCentre) {
    // entry 3: x -10, y -8, offset (u 4, v 2), w 20, h 16; image 13 at u 0x40, v 0x80
    const uint32_t e = gv_zoom_table + 6 * 3;
    h.write8(e + 0, static_cast<uint8_t>(-10));
    h.write8(e + 1, static_cast<uint8_t>(-8));
    h.write16(e + 2, 0x0204);
    h.write8(e + 4, 20);
    h.write8(e + 5, 16);
    const uint32_t img = gv_image_table + 16 * 13;
    h.write16(img + 0, 0x0123);
    h.write16(img + 2, 0x7777);
    h.write16(img + 8, 0x8040);
    struct Case {
        uint16_t z;
        int16_t x0, y0, x1, y1;
    };
    const Case cases[] = {
        {0x0300, static_cast<int16_t>(((-10 * 60) >> 4) + 160), static_cast<int16_t>(((-8 * 60) >> 4) + 112),
         static_cast<int16_t>(((10 * 60) >> 4) + 160), static_cast<int16_t>(((8 * 60) >> 4) + 112)},
        {0x033C, 160, 112, 160, 112},
        {0x033B, -1 + 160, -1 + 112, 0 + 160, 0 + 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        fresh();
        h.write32(gv_packet_ptr, packet_area0);
        h.fill(packet_area0, 40, 0xEE);
        h.write16(gv_count_display, c.z);
        overlay(0x20);
        const uint32_t q = packet_area0;
        EXPECT_EQ(h.read8(q + 3), 9u);
        EXPECT_EQ(h.read8(q + 7), 0x2Fu);
        EXPECT_EQ(h.read8(q + 4), 0xEEu) << "colour bytes untouched";
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 8)), c.x0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 10)), c.y0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 16)), c.x1);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 18)), c.y0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 24)), c.x0);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 26)), c.y1);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 32)), c.x1);
        EXPECT_EQ(static_cast<int16_t>(h.read16(q + 34)), c.y1);
        EXPECT_EQ(h.read16(q + 12), 0x8244u);
        EXPECT_EQ(h.read16(q + 14), 0x7777u);
        EXPECT_EQ(h.read16(q + 20), 0x8244u + 19);
        EXPECT_EQ(h.read16(q + 22), 0x0123u);
        EXPECT_EQ(h.read16(q + 28), 0x8244u + (15 << 8));
        EXPECT_EQ(h.read16(q + 36), 0x8244u + (15 << 8) + 19);
        EXPECT_EQ(h.read16(q + 30), 0xEEEEu);
        EXPECT_EQ(h.calls_to(rg_ot_link)[0].arg(0), ot2d0 + 52);
        EXPECT_EQ(h.calls_to(rg_ot_link)[0].arg(1), q);
        EXPECT_EQ(h.read32(gv_packet_ptr), packet_area0 + 40);
    }
}

TEST_F(Overlay, ACarryOutOfUGoesIntoV) {
    const uint32_t e = gv_zoom_table + 6 * 9;
    h.write16(e + 2, 0x00F0);
    h.write8(e + 4, 0x20);
    h.write8(e + 5, 1);
    h.write16(gv_image_table + 16 * 13 + 8, 0x0020);
    h.write16(gv_count_display, 0x0901);
    overlay(0x20);
    EXPECT_EQ(h.read16(packet_area0 + 12), 0x0110u);
    EXPECT_EQ(h.read16(packet_area0 + 20), 0x0110u + 0x1F);
}

}  // namespace
