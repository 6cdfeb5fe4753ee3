// setpiece1's debris flight (guest 0x80142A48) in the reference host: every active fragment
// moves under gravity, may rattle, turns and is drawn, or lands with its effects.
#include "tests/setpiece/setpiece1_fixture.h"

#include "host/resident/resident.h"

namespace {

using namespace sp1test;

constexpr uint32_t flight = 0x80142A48;
constexpr uint32_t strong_vibration = 0x8013D9DC;
constexpr uint32_t kOt = 0x800F0000;
constexpr uint32_t kModel = 0x80162040;

class DebrisFlight : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        install_3d_services(h);
        h.stand_in(res_set_model_view, [this](Host& host) {
            views.push_back({host.arg(0), host.arg(1), host.arg(2), host.read_bytes(host.arg(1), 32)});
        }, "res_set_model_view");
        h.stand_in_value(strong_vibration, 0, "strong vibration");
        h.write32(gv_main + main_rec::ot_ptr, kOt);
        // The view matrix: the identity, so the drawn 3x3 part is the fragment's own rotation.
        for (uint32_t i = 0; i < 32; i += 4) h.write32(gv_view_matrix + i, 0);
        h.write16(gv_view_matrix + 0, 0x1000);
        h.write16(gv_view_matrix + 8, 0x1000);
        h.write16(gv_view_matrix + 16, 0x1000);
        for (uint32_t k = 0; k < sp_debris_count; ++k) h.write8(sp_debris_frag(k) + sp_debris_rec::active, 0);
        set_seed(0x0101);   // first draws: no rattle
    }
    void fragment(uint32_t k, const Xyz& pos, const Xyz& vel, const Xyz& rot = {}, const Xyz& spin = {}) {
        const uint32_t d = sp_debris_frag(k);
        h.write32(d + sp_debris_rec::model, kModel + 32 * k);
        put(d + sp_debris_rec::pos, pos);
        put(d + sp_debris_rec::vel, vel);
        put(d + sp_debris_rec::rot, rot);
        put(d + sp_debris_rec::spin, spin);
        h.write8(d + sp_debris_rec::active, 1);
    }
    struct View {
        uint32_t model, matrix, view;
        std::vector<uint8_t> m;
        int32_t t(unsigned i) const {
            return static_cast<int32_t>(m[20 + 4 * i] | m[21 + 4 * i] << 8 | m[22 + 4 * i] << 16 | m[23 + 4 * i] << 24);
        }
        int16_t e(unsigned i) const { return static_cast<int16_t>(m[2 * i] | m[2 * i + 1] << 8); }
    };
    psxhost::Recorded<View> views{"the views set by res_set_model_view"};
};

TEST_F(DebrisFlight, NoActiveFragmentCostsNothing) {
    h.call(flight);
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(seed(), 0x0101);
}

TEST_F(DebrisFlight, AFlyingFragmentMovesTurnsAndIsDrawnAtItsPosition) {
    fragment(4, {0x100, -0x3800, 0x200}, {0x10, -0x30, -0x8}, {0x400, 0, 0}, {0x10, 0x20, 0x30});
    h.call(flight);
    const uint32_t d = sp_debris_frag(4);
    EXPECT_EQ(get(d + sp_debris_rec::pos), (Xyz{0x110, -0x3830, 0x1F8}));
    EXPECT_EQ(get(d + sp_debris_rec::vel), (Xyz{0x10, -0x28, -0x8}));
    EXPECT_EQ(get(d + sp_debris_rec::rot), (Xyz{0x410, 0x20, 0x30}));
    EXPECT_EQ(seed(), advance(0x0101));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].model, kModel + 32 * 4);
    EXPECT_EQ(views[0].view, gv_model_view);
    EXPECT_EQ(views[0].t(0), 0x110);
    EXPECT_EQ(views[0].t(1), -0x3830);
    EXPECT_EQ(views[0].t(2), 0x1F8);
    // The 3x3 part is the rotation of the new angles (the identity view leaves it).
    const uint32_t m = 0x80163000;
    put(0x80163100, {0x410, 0x20, 0x30});
    h.call(res_make_identity_matrix, {m});
    h.call(res_make_rot_matrix, {0x80163100, m});
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(views[0].e(i), static_cast<int16_t>(h.read16(m + 2 * i))) << i;
    const auto draws = sp->of(res_draw_model_c);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], kOt);
    EXPECT_EQ(draws[0].args[1], gv_model_view);
    EXPECT_EQ(draws[0].args[2], kModel + 32 * 4);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(DebrisFlight, AFragmentLandsAtTheFloorLevel) {
    struct Case {
        int16_t y_after;
        bool lands;
    };
    const Case cases[] = {{-0x2E00, false}, {-0x2DFF, true}, {0x100, true}, {-0x7000, false}};
    for (const Case& c : cases) {
        views.clear();
        sp->calls.clear();
        audio->played.clear();
        fragment(0, {0x40, static_cast<int16_t>(c.y_after - 0x10), 0x50}, {0, 0x10, 0});
        set_seed(0x0101);
        const size_t vibrations = h.calls_to(strong_vibration).size();
        h.call(flight);
        SCOPED_TRACE(testing::Message() << "y after the move " << c.y_after);
        EXPECT_EQ(h.read8(sp_debris_frag(0) + sp_debris_rec::active), c.lands ? 0u : 1u);
        EXPECT_EQ(views.size(), c.lands ? 0u : 1u) << "a landing fragment is not drawn";
        const auto groups = sp->of(res_spawn_effect_group);
        EXPECT_EQ(groups.size(), c.lands ? 16u : 0u);
        for (const auto& g : groups) {
            EXPECT_EQ(g.args[0], 0xCDu);
            EXPECT_EQ(g.args[2], gv_stage_group_params);
            EXPECT_EQ(g.args[3], 0u);
            EXPECT_EQ(g.points[0], (StageService::Point{0x40, c.y_after, 0x50}));
        }
        const auto emits = sp->of(res_emit_effect);
        ASSERT_EQ(emits.size(), c.lands ? 1u : 0u);
        if (c.lands) {
            EXPECT_EQ(emits[0].args[0], sp_debris_frag(0) + sp_debris_rec::pos);
            EXPECT_EQ(emits[0].args[1], gv_stage_landing_fx);
            EXPECT_EQ(emits[0].args[2], 1u);
            EXPECT_EQ(emits[0].args[3], 0u);
            EXPECT_EQ(emits[0].args[4], 0u);
            EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xBA}));
            EXPECT_EQ(h.calls_to(strong_vibration).size(), vibrations + 1);
        }
    }
}

TEST_F(DebrisFlight, ARattleOnceInThirtyTwoDrawsAlsoOnTheLandingFrame) {
    fragment(2, {0, -0x2E00, 0}, {0, 0x10, 0});
    set_seed(seed_giving(1, 0xE0));   // bits 8-12 of the new seed are 0
    h.call(flight);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0x60, 0xBA}));
    fragment(2, {0, -0x4000, 0}, {0, 0, 0});
    audio->played.clear();
    set_seed(seed_giving(1, 0xE1));
    h.call(flight);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(DebrisFlight, FragmentsGoInOrderEachWithItsOwnLanding) {
    fragment(1, {1, -0x2E00, 0}, {0, 0x10, 0});
    fragment(3, {3, -0x5000, 0}, {0, 0, 0});
    fragment(9, {9, -0x2E00, 0}, {0, 0x10, 0});
    h.call(flight);
    const auto groups = sp->of(res_spawn_effect_group);
    ASSERT_EQ(groups.size(), 32u);
    EXPECT_EQ(groups[0].points[0].x, 1);
    EXPECT_EQ(groups[16].points[0].x, 9);
    EXPECT_EQ(views.size(), 1u);
    EXPECT_EQ(audio->played, (std::vector<uint32_t>{0xBA, 0xBA}));
    EXPECT_EQ(h.calls_to(strong_vibration).size(), 2u);
    EXPECT_EQ(seed(), advance(advance(advance(0x0101))));
    EXPECT_EQ(h.read8(sp_debris_frag(3) + sp_debris_rec::active), 1u);
}

TEST_F(DebrisFlight, PositionsAndAnglesWrapAtSixteenBits) {
    fragment(0, {0x7FF0, -0x8000 + 0x10, 0}, {0x20, -0x20, 0}, {0x7FFF, 0, 0}, {1, 0, 0});
    h.call(flight);
    const uint32_t d = sp_debris_frag(0);
    EXPECT_EQ(get(d + sp_debris_rec::pos), (Xyz{-0x7FF0, 0x7FF0, 0}));
    EXPECT_EQ(h.read8(d + sp_debris_rec::active), 0u) << "y wrapped below the floor: it lands";
    fragment(0, {0, -0x3000, 0}, {0, 0, 0}, {0x7FFF, 0, 0}, {1, 0, 0});
    h.call(flight);
    EXPECT_EQ(get(d + sp_debris_rec::rot).x, -0x8000);
}

}  // namespace
