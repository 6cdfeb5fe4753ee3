// setpiece4's screen overlay builder in the reference host, its packets decoded from the
// ordering table: the closing dot lines, the blinking screen sprite, the label, the warning
// quad, the gradient's colour and the large sprite at the aim point.
#include "setpiece4_fixture.h"

#include <algorithm>

#include "host/testing/gpu_packets.h"

namespace sp4test {
namespace {

constexpr uint32_t kOt = 0x800EC3D0 + 16504;   // buffer 1
constexpr uint32_t kPackets = 0x80180000;
using K = GpuPrim::Kind;

class Stage4Overlay : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        h.write32(gv_main + main_rec::buf_index, 1);
        h.fill(kMode, 0x40, 0);
        h.write32(kMode + sp4_mode_rec::player_dist, 5000);
        h.write32(kMode + sp4_mode_rec::launch_wait, 5);   // the screen sprite hidden
        h.write8(sp4_effect + sp4_effect_rec::state, 0);
        aim(0, 60, 1000);                                    // screen (160, 180)
        const uint8_t sprite[8] = {16, 32, 40, 24, 0x2C, 0x01, 0x10, 0x00};   // u, v, w, h, x 300, y 16
        for (uint32_t i = 0; i < 8; ++i) h.write8(sp4_screen_sprite + i, sprite[i]);
    }
    void aim(int16_t x, int16_t y, int16_t z) {
        h.write16(kMode + sp4_mode_rec::aim_point + 0, static_cast<uint16_t>(x));
        h.write16(kMode + sp4_mode_rec::aim_point + 2, static_cast<uint16_t>(y));
        h.write16(kMode + sp4_mode_rec::aim_point + 4, static_cast<uint16_t>(z));
    }
    psxhost::Recorded<GpuPrim> run(uint32_t frame) {
        h.write32(kMode + sp4_mode_rec::frame_count, frame);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(kOt + 0, 0x00FFFFFF);
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        h.clear_records();
        set_callee_saved();
        h.call(screen_overlay);
        expect_callee_saved();
        expect_calls(h.calls(), {{res_load_rotation, {gv_view_matrix}}, {res_load_translation, {gv_view_matrix}}});
        return walk_ot(h, kOt, 2);
    }
    static psxhost::Recorded<const GpuPrim*> of(const std::vector<GpuPrim>& prims, K kind, uint8_t code) {
        psxhost::Recorded<const GpuPrim*> out{psxhost::selection_name("the packets drawn with code", code)};
        for (const GpuPrim& p : prims) {
            if (p.kind == kind && p.code == code) out.push_back(&p);
        }
        return out;
    }
};

TEST_F(Stage4Overlay, DotsCloseInOnTheCentreInAThreeFrameCycle) {
    struct Case {
        uint32_t frame;
        int h_pairs, v_pairs, first, last_h;
    };
    for (const Case& c : {Case{0, 62, 38, 0, 183}, Case{1, 61, 37, 1, 181}, Case{5, 61, 37, 2, 182}, Case{6, 62, 38, 0, 183}}) {
        SCOPED_TRACE(c.frame);
        const auto prims = run(c.frame);
        const auto dots = of(prims, K::Dot, 0x69);
        ASSERT_EQ(dots.size(), static_cast<size_t>(2 * (c.h_pairs + c.v_pairs)));
        // Linked in order, drawn in reverse: the vertical pairs first, the first horizontal pair last.
        psxhost::Recorded<std::pair<int, int>> got{"the dots in drawing order"};
        for (auto it = dots.rbegin(); it != dots.rend(); ++it) got.push_back({(*it)->v[0].x, (*it)->v[0].y});
        EXPECT_EQ(got[0], std::make_pair(c.first, 120));
        EXPECT_EQ(got[1], std::make_pair(384 - c.first, 120));
        EXPECT_EQ(got[2 * c.h_pairs - 2], std::make_pair(c.last_h, 120));
        EXPECT_EQ(got[2 * c.h_pairs - 1], std::make_pair(384 - c.last_h, 120));
        EXPECT_EQ(got[2 * c.h_pairs], std::make_pair(192, c.first));
        EXPECT_EQ(got[2 * c.h_pairs + 1], std::make_pair(192, 240 - c.first));
        EXPECT_EQ(dots[0]->color, 0xFFFFFFu);
    }
}

TEST_F(Stage4Overlay, ScreenSpriteBlinksWithTheLaunchHoldAndTheLabelFollowsThePlayer) {
    struct Case {
        uint32_t wait;
        int16_t sx;
    };
    // sx 10: the label starts left of the screen, at x -54, and keeps its y.
    const Case cases[] = {{0, 200}, {4, 200}, {5, 200}, {7, 200}, {12, 200}, {13, 200}, {0, 10}};
    h.write16(kMode + sp4_mode_rec::player_sy, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wait << " sx " << c.sx);
        h.write16(kMode + sp4_mode_rec::player_sx, static_cast<uint16_t>(c.sx));
        h.write32(kMode + sp4_mode_rec::launch_wait, c.wait);
        const auto prims = run(0);
        const auto sprites = of(prims, K::Sprite, 0x67);
        const bool shown = (c.wait & 7) < 5;
        ASSERT_EQ(sprites.size(), shown ? 2u : 1u);
        const GpuPrim& label = *sprites[0];   // linked after the screen sprite: drawn first
        EXPECT_EQ(label.v[0].x, c.sx - 64);
        EXPECT_EQ(label.v[0].y, 10 - 32);
        EXPECT_EQ(label.v[0].u, 48);
        EXPECT_EQ(label.v[0].v, 168);
        EXPECT_EQ(label.clut, 0x3877u);
        EXPECT_EQ(label.w, 48u);
        EXPECT_EQ(label.h, 16u);
        if (shown) {
            const GpuPrim& s = *sprites[1];
            EXPECT_EQ(s.v[0].x, 300);
            EXPECT_EQ(s.v[0].y, 16);
            EXPECT_EQ(s.v[0].u, 16);
            EXPECT_EQ(s.v[0].v, 32);
            EXPECT_EQ(s.w, 40u);
            EXPECT_EQ(s.h, 24u);
        }
    }
}

TEST_F(Stage4Overlay, WarningQuadWhileNearOnThreeFramesOfEight) {
    struct Case {
        int32_t dist;
        uint32_t frame;
        bool shown;
    };
    for (const Case& c : {Case{1147, 2, true}, Case{1148, 2, false}, Case{1147, 3, false}, Case{0, 8, true}, Case{-5, 15, false}}) {
        SCOPED_TRACE(testing::Message() << c.dist << " frame " << c.frame);
        h.write32(kMode + sp4_mode_rec::player_dist, static_cast<uint32_t>(c.dist));
        const auto prims = run(c.frame);
        const auto quads = of(prims, K::TexturedQuad, 0x2E);
        ASSERT_EQ(quads.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        const GpuPrim& q = *quads[0];
        EXPECT_EQ(q.color, 0x000040u);
        const int xs[4] = {88, 296, 88, 296}, ys[4] = {56, 56, 184, 184}, us[4] = {0, 104, 0, 104}, vs[4] = {192, 192, 211, 211};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q.v[i].x, xs[i]);
            EXPECT_EQ(q.v[i].y, ys[i]);
            EXPECT_EQ(q.v[i].u, us[i]);
            EXPECT_EQ(q.v[i].v, vs[i]);
        }
        EXPECT_EQ(q.clut, 0x3877u);
        EXPECT_EQ(q.tpage, 0x0028u);
    }
}

TEST_F(Stage4Overlay, GradientColourFollowsTheHitTimerOrPulses) {
    struct Case {
        uint32_t hit_timer;
        uint8_t state;
        uint16_t counter;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, 0, 0x00AA3C28}, {30, 0, 0, 0x003200DC}, {31, 0, 0, 0xFFFFFEE2}, {31, 3, 24, 0xFFFFFEE2},
        {9, 2, 24, 0x0072247C}, {9, 2, 0, 0x00AA4028}, {9, 2, 16, 0x00AA4028}, {9, 2, 7, 0x0072247C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit_timer << " state " << int(c.state) << " counter " << c.counter);
        h.write32(kMode + sp4_mode_rec::hit_timer, c.hit_timer);
        h.write8(sp4_effect + sp4_effect_rec::state, c.state);
        h.write16(sp4_effect + sp4_effect_rec::counter, c.counter);
        const auto prims = run(0);
        const auto grads = of(prims, K::ShadedQuad, 0x3A);
        ASSERT_EQ(grads.size(), 1u);
        const GpuPrim& g = *grads[0];
        EXPECT_EQ(g.words, (std::vector<uint32_t>{0x3A000000, 0, c.colour, 0x180, c.colour, 0x00F00000, 0, 0x00F00180}));
        // Its draw mode is linked after it: drawn just before it.
        const auto it = std::find_if(prims.begin(), prims.end(), [](const GpuPrim& p) { return p.code == 0x3A; });
        ASSERT_NE(it, prims.begin());
        EXPECT_EQ((it - 1)->kind, K::DrawMode);
        EXPECT_EQ((it - 1)->mode, 0x000220u);
    }
}

TEST_F(Stage4Overlay, LargeSpriteAtTheAimPointMovedByShakeAndImpact) {
    struct Case {
        int16_t ax, ay;
        int32_t shake;
        int16_t impact;
        int x, y;
    };
    const Case cases[] = {
        {0, 60, 0, 0, 160 - 46, 180 - 32},
        {10, -20, 0, 0, 170 - 46, 130},          // sy 100: no higher than row 130
        {10, -20, -9, 16, 170 - 36 - 46, 130 - 9 + 16},
        {-100, 100, 11, 0, 60 + 44 - 46, 220 - 32 + 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay);
        aim(c.ax, c.ay, 1000);
        h.write32(kMode + sp4_mode_rec::shake_offset, static_cast<uint32_t>(c.shake));
        h.write16(kMode + sp4_mode_rec::impact, static_cast<uint16_t>(c.impact));
        const auto prims = run(0);
        ASSERT_GE(prims.size(), 2u);
        EXPECT_EQ(prims[0].kind, K::DrawMode);
        EXPECT_EQ(prims[0].mode, 0x000286u);
        const GpuPrim& s = prims[1];
        EXPECT_EQ(s.kind, K::Sprite);
        EXPECT_EQ(s.code, 0x65);
        EXPECT_EQ(s.v[0].x, c.x);
        EXPECT_EQ(s.v[0].y, c.y);
        EXPECT_EQ(s.v[0].u, 82);
        EXPECT_EQ(s.v[0].v, 72);
        EXPECT_EQ(s.clut, 0x3FE0u);
        EXPECT_EQ(s.w, 92u);
        EXPECT_EQ(s.h, 113u);
    }
    // At most 2556 bytes of packets per frame.
    h.write32(kMode + sp4_mode_rec::launch_wait, 0);
    h.write32(kMode + sp4_mode_rec::player_dist, 0);
    run(0);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 2556);
    for (uint32_t pc : {0x8013EE20u, 0x8013EE28u}) expect_body_entry(0x8013EE20, pc, true);
    expect_body_entry(0x8013EE20, screen_overlay, false);
}

}  // namespace
}  // namespace sp4test
