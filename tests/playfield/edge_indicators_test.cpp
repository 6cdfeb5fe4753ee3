// The edge indicators of loop A (0x8013C810): on even frames the sprites along every edge
// whose flash time is set, counted down; odd frames leave everything as it is.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "glyph_fixture.h"
#include "guest/playfield/routines.h"

namespace {

using namespace pftest;

struct Corner {
    int16_t x, y;
    bool operator==(const Corner& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Corner& c) { return os << "(" << c.x << "," << c.y << ")"; }

// The sprites of one edge, in building order: rows from x 0 to 352, columns from y 8 to 200.
std::vector<Corner> edge_sprites(int edge) {
    std::vector<Corner> out;
    if (edge < 2) {
        for (int16_t x = 0; x <= 352; x += 32) out.push_back({x, static_cast<int16_t>(edge == 0 ? 8 : 224)});
    } else {
        for (int16_t y = 8; y <= 200; y += 32) out.push_back({static_cast<int16_t>(edge == 2 ? 0 : 352), y});
    }
    return out;
}

class EdgeIndicators : public GlyphTest {
protected:
    void set_flash(std::array<uint8_t, 4> t) {
        for (uint32_t e = 0; e < 4; ++e) h.write8(gv_edge_warn + e, t[e]);
    }
    std::array<uint8_t, 4> flash() {
        std::array<uint8_t, 4> t{};
        for (uint32_t e = 0; e < 4; ++e) t[e] = static_cast<uint8_t>(h.read8(gv_edge_warn + e));
        return t;
    }
    // Runs the routine on `frame`; the sprites linked at the entry in building order, each
    // checked field by field.
    std::vector<Corner> run(uint32_t frame) {
        reset_frame();
        h.write32(kFrameCount, frame);
        h.call(edge_warnings);
        std::vector<Corner> out;
        const std::vector<uint32_t> c = chain();
        for (auto it = c.rbegin(); it != c.rend(); ++it) {
            SCOPED_TRACE(*it);
            EXPECT_EQ(h.read8(*it + 3), 5u);
            const auto prims = decode_packet(h, *it);
            EXPECT_EQ(prims.size(), 2u);
            if (prims.size() != 2) continue;
            EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
            EXPECT_EQ(prims[0].mode, 0x000238u);
            const GpuPrim& s = prims[1];
            EXPECT_EQ(s.code, 0x66);
            EXPECT_EQ(s.color, 0x606060u);
            EXPECT_EQ(s.w, 32);
            EXPECT_EQ(s.h, 32);
            EXPECT_EQ(s.clut, 0x3A9F);
            EXPECT_EQ(s.v[0].u, 0);
            EXPECT_EQ(s.v[0].v, 32);
            out.push_back({s.v[0].x, s.v[0].y});
        }
        return out;
    }
};

TEST_F(EdgeIndicators, EvenFramesDrawTheFlashingEdgesAndCountThemDown) {
    struct Case {
        const char* what;
        std::array<uint8_t, 4> before, after;
        std::vector<int> edges;   // drawn, in this order
    };
    const Case cases[] = {
        {"none", {0, 0, 0, 0}, {0, 0, 0, 0}, {}},
        {"top", {30, 0, 0, 0}, {29, 0, 0, 0}, {0}},
        {"bottom, last frame", {0, 1, 0, 0}, {0, 0, 0, 0}, {1}},
        {"left, read unsigned", {0, 0, 255, 0}, {0, 0, 254, 0}, {2}},
        {"right", {0, 0, 0, 2}, {0, 0, 0, 1}, {3}},
        {"all four", {1, 2, 3, 4}, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_flash(c.before);
        const std::vector<Corner> drawn = run(6);
        std::vector<Corner> want;
        for (int e : c.edges) {
            const std::vector<Corner> s = edge_sprites(e);
            want.insert(want.end(), s.begin(), s.end());
        }
        EXPECT_EQ(drawn, want);
        EXPECT_EQ(flash(), c.after);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + 24 * want.size()) << "the cursor is stored back";
        EXPECT_EQ(h.read32(kOtWord) >> 24, kOtWordTop >> 24);
    }
    EXPECT_EQ(h.read32(kPacketPtr), kPackets + 912) << "all four edges: 38 sprites";
}

// A flash time of 2 shows on the next two even frames; odd frames write nothing at all.
TEST_F(EdgeIndicators, OddFramesWriteNothing) {
    set_flash({2, 0, 0, 0});
    const size_t top = edge_sprites(0).size();
    const struct {
        uint32_t frame;
        size_t sprites;
        uint8_t left;
    } frames[] = {{11, 0, 2}, {12, top, 1}, {13, 0, 1}, {14, top, 0}, {16, 0, 0}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        h.clear_records();
        EXPECT_EQ(run(f.frame).size(), f.sprites);
        EXPECT_EQ(h.read8(gv_edge_warn), f.left);
        if (f.frame & 1) {
            EXPECT_TRUE(h.writes().empty());
        }
    }
}

}  // namespace
