// setpiece4's typing panel in the reference host: the cursor and glyph packets decoded from
// the ordering table, and the typing (growth, pauses, new rows, scrolling, clearing) checked
// against a model of the panel over many frames.
#include "setpiece4_fixture.h"

#include <array>

#include "host/testing/gpu_packets.h"

namespace sp4test {
namespace {

constexpr uint32_t kOt = 0x800EC3D0;   // buffer 0
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kPanel = sp4_panel;

struct Panel {
    int32_t row = 0, pause = 0;
    std::array<uint8_t, 18> seed{}, len{};
};

// One typing step of the panel, as the mode types on (draws from the shared seed).
void type_step(Panel& p, uint16_t& seed) {
    auto draw = [&seed] {
        seed = advance(seed);
        return static_cast<uint32_t>(seed >> 8);
    };
    int n = 0;
    if (p.pause != 0) {
        if (--p.pause == 0) n = 1 + static_cast<int>(draw() & 1);
    } else {
        const uint8_t l = ++p.len[p.row];
        if (l > 5 && (draw() & 15) == 0) p.pause = static_cast<int32_t>(draw() & 63);
        if (l > 29) n = 1;
    }
    while (n-- > 0) {
        const uint32_t r = draw();
        ++p.row;
        if ((r & 31) == 0) {
            p.row = 0;
            p.len.fill(0);
        } else if (p.row == 18) {
            p.row = 17;
            for (int i = 1; i < 18; ++i) {
                p.seed[i - 1] = p.seed[i];
                p.len[i - 1] = p.len[i];
            }
        }
        p.len[p.row] = 0;
        p.seed[p.row] = static_cast<uint8_t>(draw());
    }
}

class Stage4Panel : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        h.write32(gv_main + main_rec::buf_index, 0);
        h.fill(kPanel, 44, 0);
    }
    void put(const Panel& p) {
        h.write32(kPanel + 0, static_cast<uint32_t>(p.row));
        h.write32(kPanel + 4, static_cast<uint32_t>(p.pause));
        for (uint32_t i = 0; i < 18; ++i) {
            h.write8(kPanel + 8 + i, p.seed[i]);
            h.write8(kPanel + 0x1A + i, p.len[i]);
        }
    }
    Panel get() {
        Panel p;
        p.row = s32(kPanel);
        p.pause = s32(kPanel + 4);
        for (uint32_t i = 0; i < 18; ++i) {
            p.seed[i] = static_cast<uint8_t>(h.read8(kPanel + 8 + i));
            p.len[i] = static_cast<uint8_t>(h.read8(kPanel + 0x1A + i));
        }
        return p;
    }
    psxhost::Recorded<GpuPrim> run(uint32_t frame_count) {
        h.write32(kMode + sp4_mode_rec::frame_count, frame_count);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(kOt + 0, 0x00FFFFFF);
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        h.clear_records();
        set_callee_saved();
        h.call(typing_panel);
        expect_callee_saved();
        EXPECT_TRUE(h.calls().empty());
        return walk_ot(h, kOt, 2);
    }
};

TEST_F(Stage4Panel, FirstFrameDrawsOnlyTheCursorThenTypes) {
    for (uint32_t fc : {0u, 3u, 4u, 7u, 8u}) {
        h.fill(kPanel, 44, 0);
        const auto prims = run(fc);
        if ((fc & 7) <= 3) {
            ASSERT_EQ(prims.size(), 1u);
            EXPECT_EQ(prims[0].kind, GpuPrim::Kind::Line);
            EXPECT_EQ(prims[0].code, 0x42);
            EXPECT_EQ(prims[0].color, 0x0C280Au);
            EXPECT_EQ(prims[0].v[0].x, 252);
            EXPECT_EQ(prims[0].v[1].x, 255);
            EXPECT_EQ(prims[0].v[0].y, 92);
            EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 16);
        } else {
            EXPECT_TRUE(prims.empty());
            EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets);
        }
        EXPECT_EQ(h.read8(kPanel + 0x1A), 1u) << "row 0 gets its first glyph";
    }
}

TEST_F(Stage4Panel, GlyphsFollowTheirRowsSeedAndTheCursorTheRowsEnd) {
    Panel p;
    p.row = 2;
    p.pause = 9;   // no typing in this frame
    p.len[0] = 3;
    p.seed[0] = 0x41;
    p.len[2] = 2;
    p.seed[2] = 0xFE;
    put(p);
    const auto prims = run(1);
    // Linked last, drawn first: row 2's glyphs in reverse, then row 0's, then the cursor.
    ASSERT_EQ(prims.size(), 2u * 5 + 1);
    std::vector<std::array<int, 3>> glyphs;   // x, y, u in drawing order
    for (size_t i = 0; i + 1 < prims.size(); i += 2) {
        EXPECT_EQ(prims[i].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(prims[i].mode, 0x000228u);
        const GpuPrim& g = prims[i + 1];
        EXPECT_EQ(g.kind, GpuPrim::Kind::Sprite);
        EXPECT_EQ(g.code, 0x66);
        EXPECT_EQ(g.color, 0x0C280Au);
        EXPECT_EQ(g.clut, 0x3877u);
        EXPECT_EQ(g.v[0].v, 0xB8);
        EXPECT_EQ(g.w, 2u);
        EXPECT_EQ(g.h, 5u);
        glyphs.push_back({g.v[0].x, g.v[0].y, g.v[0].u});
    }
    std::vector<std::array<int, 3>> want;
    for (int r : {0, 2}) {
        uint32_t v = p.seed[r];
        for (int j = 0; j < p.len[r]; ++j) {
            v = (v & 0xFFFF) * 5 + 1;
            want.push_back({252 + 3 * j, 88 + 6 * r, static_cast<int>(4 * (v & 7))});
        }
    }
    std::reverse(want.begin(), want.end());
    EXPECT_EQ(glyphs, want);
    const GpuPrim& cursor = prims.back();
    EXPECT_EQ(cursor.kind, GpuPrim::Kind::Line);
    EXPECT_EQ(cursor.v[0].x, 252 + 3 * 2);
    EXPECT_EQ(cursor.v[1].x, 255 + 3 * 2);
    EXPECT_EQ(cursor.v[0].y, 92 + 6 * 2);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 16 + 5 * 24);
    EXPECT_EQ(s32(kPanel + 4), 8);
}

// Many frames from several starts against the model: growth, pauses (also of 0 frames),
// rows of 30, one or two new rows, scrolling past row 17 and the random clear.
TEST_F(Stage4Panel, TypingFollowsTheModel) {
    struct Start {
        uint16_t seed;
        int32_t row;
        uint8_t len;
    };
    int scrolls = 0, clears = 0, pauses = 0;
    for (const Start& st : {Start{0x0001, 0, 0}, Start{0x7777, 17, 25}, Start{0xBEEF, 16, 29}, Start{0x1234, 5, 0}}) {
        Panel model;
        model.row = st.row;
        model.len[st.row] = st.len;
        for (uint32_t i = 0; i < 18; ++i) model.seed[i] = static_cast<uint8_t>(i * 13);
        put(model);
        uint16_t seed = st.seed;
        h.write16(gv_rand_seed, seed);
        for (int f = 0; f < 1500; ++f) {
            const Panel before = model;
            run(static_cast<uint32_t>(f));
            type_step(model, seed);
            const Panel got = get();
            ASSERT_EQ(got.row, model.row) << "frame " << f;
            ASSERT_EQ(got.pause, model.pause) << "frame " << f;
            ASSERT_EQ(got.len, model.len) << "frame " << f;
            ASSERT_EQ(got.seed, model.seed) << "frame " << f;
            ASSERT_EQ(h.read16(gv_rand_seed), seed) << "frame " << f;
            if (before.row == 17 && model.row == 17 && model.len[17] == 0 && before.len[17] != 0) ++scrolls;
            if (model.row == 0 && before.row != 0) ++clears;
            if (model.pause > before.pause) ++pauses;
        }
    }
    EXPECT_GT(scrolls, 0);
    EXPECT_GT(clears, 0);
    EXPECT_GT(pauses, 0);
}

}  // namespace
}  // namespace sp4test
