// setpiece4's projectile pass in the reference host: the glow quads and the label of each
// active projectile, decoded from the ordering table, and the end of a projectile's life.
// The view is the identity with projection distance 1000 and offset (160, 120): a record at
// (x, y, 1000) lands at (160 + x, 120 + y - 128).
#include "setpiece4_fixture.h"

#include "host/testing/gpu_packets.h"

namespace sp4test {
namespace {

constexpr uint32_t kOt = 0x800EC3D0 + 16504;   // buffer 1's ordering table
constexpr uint32_t kPackets = 0x80180000;

class Stage4Projectiles : public Stage4Test {
protected:
    void SetUp() override {
        Stage4Test::SetUp();
        h.write32(gv_main + main_rec::buf_index, 1);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(kOt + 0, 0x00FFFFFF);
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        for (uint32_t k = 0; k < 4; ++k) h.write8(sp4_projectile(k) + sp4_projectile_rec::active, 0);
        for (uint32_t k = 0; k < 4; ++k) h.write8(sp4_chain(k) + sp4_chain_rec::active, 0);
        h.write8(sp4_effect + sp4_effect_rec::state, 0);
        h.write8(kMode + sp4_mode_rec::impact_count, 0);
        for (uint32_t i = 0; i < 8; ++i) h.write8(sp4_effect_point + i, static_cast<uint8_t>(0x40 + i));
    }
    void put(uint32_t k, int16_t x, int16_t y, uint8_t life, uint8_t size) {
        const uint32_t p = sp4_projectile(k);
        h.write16(p + 0, static_cast<uint16_t>(x));
        h.write16(p + 2, static_cast<uint16_t>(y));
        h.write16(p + 4, 1000);
        h.write8(p + sp4_projectile_rec::active, 1);
        h.write8(p + sp4_projectile_rec::life, life);
        h.write8(p + sp4_projectile_rec::glow, size);
    }
    psxhost::Recorded<GpuPrim> run() {
        h.clear_records();
        set_callee_saved();
        h.call(projectile_pass);
        expect_callee_saved();
        return walk_ot(h, kOt, 2);
    }
    static void expect_quad(const GpuPrim& q, int sx, int sy, int hx, int hy, uint8_t level, uint8_t u0) {
        SCOPED_TRACE(testing::Message() << "quad " << hx << "x" << hy);
        EXPECT_EQ(q.kind, GpuPrim::Kind::TexturedQuad);
        EXPECT_EQ(q.code, 0x2E);
        EXPECT_EQ(q.color, 0x010101u * level);
        ASSERT_EQ(q.v.size(), 4u);
        const int xs[4] = {sx - hx, sx + hx, sx - hx, sx + hx}, ys[4] = {sy - hy, sy - hy, sy + hy, sy + hy};
        const int us[4] = {u0, u0 + 47, u0, u0 + 47}, vs[4] = {128, 128, 167, 167};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q.v[i].x, xs[i]) << i;
            EXPECT_EQ(q.v[i].y, ys[i]) << i;
            EXPECT_EQ(q.v[i].u, us[i]) << i;
            EXPECT_EQ(q.v[i].v, vs[i]) << i;
        }
        EXPECT_EQ(q.clut, 0x3877u);
        EXPECT_EQ(q.tpage, 0x0028u);
    }
};

TEST_F(Stage4Projectiles, NewProjectileGlowsWithFourQuads) {
    put(0, 20, 150, 27, 64);   // screen (180, 142)
    const auto prims = run();
    ASSERT_EQ(prims.size(), 4u);
    // Linked last, drawn first: the largest quad leads.
    const int ext[4][2] = {{136, 132}, {108, 104}, {87, 83}, {71, 67}};
    const uint8_t level[4] = {16, 32, 48, 64};
    for (int i = 0; i < 4; ++i) expect_quad(prims[i], 180, 142, ext[i][0], ext[i][1], level[i], 96);
    EXPECT_EQ(h.read8(sp4_projectile(0) + sp4_projectile_rec::glow), 48u);
    EXPECT_EQ(h.read8(sp4_projectile(0) + sp4_projectile_rec::life), 26u);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 160);
    expect_calls(h.calls(), {{res_load_rotation, {gv_view_matrix}}, {res_load_translation, {gv_view_matrix}}});
}

// One quad at level 120 from life 19 on, the label on odd lives; the texture column.
TEST_F(Stage4Projectiles, LaterFramesOneQuadAndABlinkingLabel) {
    struct Case {
        uint8_t life, size;
        uint8_t u0;
        bool label;
        int quads;
    };
    const Case cases[] = {
        {20, 8, 48, false, 4},  {19, 8, 96, true, 1},  {18, 8, 96, false, 1}, {9, 4, 48, true, 1},
        {8, 4, 48, false, 1},   {7, 0, 144, true, 1},  {2, 0, 48, false, 1},  {21, 0, 48, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << int(c.life));
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        put(2, -30, 100, c.life, c.size);   // screen (130, 92)
        const auto prims = run();
        ASSERT_EQ(prims.size(), static_cast<size_t>(c.quads + (c.label ? 2 : 0)));
        size_t q = 0;
        if (c.label) {
            EXPECT_EQ(prims[0].kind, GpuPrim::Kind::DrawMode);
            EXPECT_EQ(prims[0].mode, 0x000208u);
            EXPECT_EQ(prims[1].kind, GpuPrim::Kind::Sprite);
            EXPECT_EQ(prims[1].code, 0x67);
            EXPECT_EQ(prims[1].v[0].x, 130 - 64);
            EXPECT_EQ(prims[1].v[0].y, 92 - 32);
            EXPECT_EQ(prims[1].v[0].u, 0);
            EXPECT_EQ(prims[1].v[0].v, 168);
            EXPECT_EQ(prims[1].clut, 0x3877u);
            EXPECT_EQ(prims[1].w, 48u);
            EXPECT_EQ(prims[1].h, 16u);
            q = 2;
        }
        const int s = c.size * 3 / 4;
        if (c.quads == 1) expect_quad(prims[q], 130, 92, s + 23, s + 19, 120, c.u0);
        if (c.quads == 4) expect_quad(prims[q + 3], 130, 92, s + 23, s + 19, 64, c.u0);
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr),
                  kPackets + 40u * static_cast<uint32_t>(c.quads) + (c.label ? 24u : 0u));
    }
}

TEST_F(Stage4Projectiles, EndOfLifeStartsAChainAndCountsTowardTheRing) {
    struct Case {
        uint8_t count_before;
        uint16_t seed;       // the threshold from the advanced seed
        bool ring;
    };
    // Thresholds from the advanced seed's bits 8..10.
    std::vector<Case> cases;
    for (uint16_t s : {0x0000, 0x0700, 0x1234}) {
        const int t = 17 + ((advance(s) >> 8) & 7);
        cases.push_back({static_cast<uint8_t>(t - 1), s, false});   // count reaches t: not past it
        cases.push_back({static_cast<uint8_t>(t), s, true});        // count t + 1: past
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << int(c.count_before) << " seed " << c.seed);
        for (uint32_t k = 0; k < 4; ++k) h.write8(sp4_chain(k) + sp4_chain_rec::active, 0);
        h.write8(sp4_effect + sp4_effect_rec::state, 0);
        h.write8(kMode + sp4_mode_rec::impact_count, c.count_before);
        h.write16(kMode + sp4_mode_rec::impact, 3);
        h.write16(gv_rand_seed, c.seed);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(kOt + 4, kOt & 0xFFFFFF);
        put(1, 5, 6, 1, 0);
        h.write16(sp4_projectile(1) + 4, 777);
        run();
        EXPECT_EQ(h.read8(sp4_projectile(1) + sp4_projectile_rec::active), 0u);
        EXPECT_EQ(s16(kMode + sp4_mode_rec::impact), 16);
        EXPECT_EQ(h.read8(sp4_chain(0) + sp4_chain_rec::active), 1u) << "a chain toward the projectile";
        EXPECT_EQ(s16(sp4_chain(0) + sp4_chain_rec::goal + 4), 777);
        expect_calls(h.calls_to(res_shake_camera), {{res_shake_camera, {0}}});
        EXPECT_EQ(h.read8(kMode + sp4_mode_rec::impact_count), c.ring ? 0u : c.count_before + 1u);
        EXPECT_EQ(h.read8(sp4_effect + sp4_effect_rec::state), c.ring ? 1u : 0u);
        if (c.ring) {
            for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(h.read8(sp4_effect + i), 0x40u + i);
        }
    }
}

TEST_F(Stage4Projectiles, EveryActiveRecordInOrderAndTheRestSkipped) {
    put(0, 0, 128, 10, 0);
    put(3, 10, 138, 10, 0);
    const auto prims = run();
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].v[0].x, 170 - 23) << "record 3 linked last, drawn first";
    EXPECT_EQ(prims[1].v[0].x, 160 - 23);
    EXPECT_EQ(h.read8(sp4_projectile(1) + sp4_projectile_rec::active), 0u);
    for (uint32_t pc : {0x8013E9C0u, 0x8013ED30u, 0x8013EDBCu}) expect_body_entry(0x8013E9B8, pc, true);
    expect_body_entry(0x8013E9B8, projectile_pass, false);
}

}  // namespace
}  // namespace sp4test
