// The effect sprite pass (0x8010C2FC) and one effect's sprite (0x8010C0A4), run from
// region_main with the program's own GTE library loading a view and its GPU library filling
// the draw mode and linking the packets. The views look straight down +z from the origin, so
// a record at z = 4 d lands at depth d, and at (x, y) on screen at
// (160 + x 2048 / 4d, 112 + y 2048 / 4d).
#include "meter_fixture.h"

namespace {

using namespace region;
using namespace region_test;
using namespace psxhost;

constexpr uint32_t kEffects = 0x801685C8;
constexpr uint32_t kTableA = 0x801473F8, kTableB = 0x801483F8;   // the two 3D tables of buffer 0
constexpr uint32_t kPackets = 0x80135D58;
constexpr uint32_t kSprite = gv_image_table + 16 * 20;           // the records' descriptor
constexpr uint16_t kDesc[8] = {0x01F5, 0x7A3C, 4, 32, 0x2010, 0x202F, 0x3F10, 0x3F2F};

struct Effect {
    int16_t x, y, z;
    uint8_t life, size, scale;
};

class MeterEffectSprites : public MeterHost {
protected:
    void SetUp() override {
        MeterHost::SetUp();
        for (uint32_t k = 0; k < 8; ++k) h.write16(kSprite + 2 * k, kDesc[k]);
        for (uint32_t m : {gv_region_view_matrix, gv_region_view_matrix2}) {
            for (uint32_t i = 0; i < 9; ++i) h.write16(m + 2 * i, i % 4 == 0 ? 4096 : 0);
            set_translation(m, {0, 0, 0});
        }
        h.write32(gv_ot3d_a, kTableA);
        h.write32(gv_ot3d_b, kTableB);
        h.write32(gv_packet_ptr, kPackets);
        for (uint32_t i = 0; i < 8; ++i) h.write8(kEffects + 40 * i + 33, 0);
    }
    void effect(uint32_t i, const Effect& e) {
        const uint32_t a = kEffects + 40 * i;
        h.write16(a + 0, static_cast<uint16_t>(e.x));
        h.write16(a + 2, static_cast<uint16_t>(e.y));
        h.write16(a + 4, static_cast<uint16_t>(e.z));
        h.write8(a + 33, e.life);
        h.write8(a + 34, e.size);
        h.write8(a + 35, e.scale);
        h.write32(a + 36, kSprite);
    }
    // The GTE set for view A as the pass sets it, then one sprite.
    void draw_one(const Effect& e, uint32_t shrink) {
        h.call(rg_set_projection, {2048});
        h.call(rg_set_screen_offset, {160, 112});
        h.call(rg_load_rotation, {gv_region_view_matrix});
        h.call(rg_load_translation, {gv_region_view_matrix});
        effect(0, e);
        h.clear_records();
        h.call(rg_effect_sprite, {kEffects, kTableA + 4092, shrink});
    }
    psxhost::Recorded<std::pair<uint32_t, uint32_t>> links() const {
        psxhost::Recorded<std::pair<uint32_t, uint32_t>> v{"the ordering table links"};
        for (const CallRecord& c : h.calls_to(rg_ot_link)) v.push_back({c.arg(0), c.arg(1)});
        return v;
    }
    // Half-size of the quad at q from its top-left and bottom-right corners.
    int32_t half_size(uint32_t q) { return (s16_at(q + 32) - s16_at(q + 8)) / 2; }
};

TEST_F(MeterEffectSprites, Exports) {
    for (uint32_t pc : {rg_effect_sprite, rg_effect_sprites}) {
        expect_exports(module(), {pc, {}});
        expect_refused_entry(h, pc, pc + 2, pc);
    }
    // Both resume at the return addresses of their calls and the pass at its loop blocks.
    for (uint32_t pc : {0x8010C208, 0x8010C21C, 0x8010C2C8})
        expect_body_entry(rg_effect_sprite, pc, true);
    for (uint32_t pc : {0x8010C330, 0x8010C33C, 0x8010C34C, 0x8010C354, 0x8010C384, 0x8010C3B8, 0x8010C3C0,
                        0x8010C3F4})
        expect_body_entry(rg_effect_sprites, pc, true);
}

TEST_F(MeterEffectSprites, BuildsTheDrawModeAndTheQuad) {
    // (100, -60) at depth 1024: screen (210, 82); size 16 x scale 12 >> 4 = 12, s = 12 x 2048 / 1024 = 24
    draw_one({100, -60, 4096, 3, 16, 12}, 0);
    const uint32_t p = kPackets, q = kPackets + 12;
    EXPECT_EQ(h.read32(gv_packet_ptr), kPackets + 52);
    // the draw mode: length 2, dither on, the page without its semi-transparency bits, no window
    EXPECT_EQ(h.read8(p + 3), 2u);
    EXPECT_EQ(h.read32(p + 4), 0xE1000000u | 0x200u | (kDesc[0] & 0x99Fu));
    EXPECT_EQ(h.read32(p + 8), 0u);
    const auto modes = h.calls_to(rg_draw_mode_packet);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].arg(0), p);
    EXPECT_EQ(modes[0].arg(1), 0u);
    EXPECT_EQ(modes[0].arg(2), 1u);
    EXPECT_EQ(modes[0].arg(3), kDesc[0] & 0xFF9Fu);
    EXPECT_EQ(modes[0].arg(4), 0u);
    // the quad: length 9, grey 16 x 3 + 32 = 80, corners around (210, 82) by 24
    EXPECT_EQ(h.read8(q + 3), 9u);
    EXPECT_EQ(h.read32(q + 4), 0x2F505050u);
    const int32_t corners[4][2] = {{186, 58}, {234, 58}, {186, 106}, {234, 106}};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s16_at(q + 8 + 8 * k), corners[k][0]) << k;
        EXPECT_EQ(s16_at(q + 10 + 8 * k), corners[k][1]) << k;
        EXPECT_EQ(h.read16(q + 12 + 8 * k), kDesc[4 + k]) << k;
    }
    EXPECT_EQ(h.read16(q + 14), kDesc[1]);
    EXPECT_EQ(h.read16(q + 22), kDesc[0]);
    // both linked at entry 1023 - (1024 - 516) = 515: the quad last, so the GPU meets it first
    const uint32_t entry = kTableA + 4092 - 4 * (1024 - 516);
    EXPECT_EQ(links(), (std::vector<std::pair<uint32_t, uint32_t>>{{entry, p}, {entry, q}}));
    EXPECT_EQ(h.read32(entry) & 0xFFFFFF, q & 0xFFFFFF);
    EXPECT_EQ(h.read32(q) & 0xFFFFFF, p & 0xFFFFFF);
}

TEST_F(MeterEffectSprites, TheLifeSetsTheGrey) {
    struct Case {
        uint8_t life;
        uint32_t grey;
    };
    const Case cases[] = {{1, 48}, {5, 112}, {6, 128}, {7, 128}, {255, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "life " << int(c.life));
        h.write32(gv_packet_ptr, kPackets);
        draw_one({0, 0, 4096, c.life, 16, 16}, 0);
        EXPECT_EQ(h.read32(kPackets + 16), 0x2F000000u | c.grey << 16 | c.grey << 8 | c.grey);
    }
}

TEST_F(MeterEffectSprites, HalfSizeIsHeldAt96AndShrunkInTheSecondView) {
    struct Case {
        int16_t z;          // 4 x depth
        uint8_t size, scale;
        uint32_t shrink;
        int32_t half;
    };
    const Case cases[] = {
        {4096, 16, 48, 0, 96},          // 48 x 2048 / 1024 = 96: the last size kept
        {4096, 16, 49, 0, 96},          // 98: held at 96
        {4800, 16, 57, 0, 96},          // 57 x 2048 / 1200 = 97: the first size held
        {4800, 16, 56, 0, 95},
        {2064, 255, 255, 0, 96},        // (4064 << 11) / 516 = 16129
        {4096, 16, 48, 0x1000, 56},     // (96 + 16) >> 1
        {4096, 16, 8, 0x1000, 16},      // 16 stays
        {4096, 16, 9, 0x1000, 17},      // 18: (18 + 16) >> 1
        {4816, 16, 10, 0x1000, 16},     // 20480 / 1204 = 17: (17 + 16) >> 1
        {4096, 16, 48, 0x10000, 96},    // only the flag's low 16 bits count
        {4096, 15, 1, 0, 0},            // (15 >> 4) = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z << " size " << int(c.size) << " x " << int(c.scale) << " shrink " << c.shrink);
        h.write32(gv_packet_ptr, kPackets);
        draw_one({0, 0, c.z, 4, c.size, c.scale}, c.shrink);
        EXPECT_EQ(half_size(kPackets + 12), c.half);
    }
}

TEST_F(MeterEffectSprites, OnlyDepths516To1538AreDrawn) {
    struct Case {
        int16_t z;
        bool drawn;
        uint32_t entry;   // index in the table
    };
    const Case cases[] = {
        {4 * 515 + 3, false, 0},   // depth 515
        {4 * 516, true, 1023},
        {4 * 1538 + 3, true, 1},
        {4 * 1539, false, 0},
        {-400, false, 0},          // behind the viewer: depth 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "z " << c.z);
        h.write32(gv_packet_ptr, kPackets);
        h.write8(kPackets + 15, 0);
        h.write32(kPackets + 16, 0);
        draw_one({0, 0, c.z, 2, 16, 16}, 0);
        if (!c.drawn) {
            EXPECT_EQ(h.read32(gv_packet_ptr), kPackets + 12) << "the draw mode's 12 bytes stay used";
            EXPECT_EQ(h.read8(kPackets + 15), 9u);
            EXPECT_EQ(h.read32(kPackets + 16), 0x2F404040u);
            EXPECT_TRUE(links().empty());
            EXPECT_TRUE(h.calls_to(rg_draw_mode_packet).empty());
            continue;
        }
        EXPECT_EQ(h.read32(gv_packet_ptr), kPackets + 52);
        ASSERT_EQ(links().size(), 2u);
        EXPECT_EQ(links()[0].first, kTableA + 4 * c.entry);
    }
}

TEST_F(MeterEffectSprites, PassDrawsEveryLiveRecordIntoTheFirstView) {
    effect(0, {0, 0, 4096, 3, 16, 16});
    effect(2, {50, 0, 4096, 0, 16, 16});    // free: skipped
    effect(5, {-50, 20, 3000, 1, 16, 16});
    effect(7, {0, 0, 100, 2, 16, 16});      // too near: culled, 12 bytes used
    h.write16(gv_scene_flags, 0x0FFF);
    h.call(rg_effect_sprites, {});
    const auto calls = h.calls_to(rg_effect_sprite);
    ASSERT_EQ(calls.size(), 3u);
    const uint32_t recs[3] = {kEffects, kEffects + 200, kEffects + 280};
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(calls[k].arg(0), recs[k]);
        EXPECT_EQ(calls[k].arg(1), kTableA + 4092);
        EXPECT_EQ(calls[k].arg(2), 0u);
    }
    EXPECT_EQ(h.read32(gv_packet_ptr), kPackets + 52 + 52 + 12);
    const auto proj = h.calls_to(rg_set_projection);
    ASSERT_EQ(proj.size(), 1u);
    EXPECT_EQ(proj[0].arg(0), 2048u);
    const auto offs = h.calls_to(rg_set_screen_offset);
    ASSERT_EQ(offs.size(), 1u);
    EXPECT_EQ(offs[0].arg(0), 160u);
    EXPECT_EQ(offs[0].arg(1), 112u);
    EXPECT_EQ(h.calls_to(rg_load_rotation).size(), 1u);
    EXPECT_EQ(h.calls_to(rg_load_rotation)[0].arg(0), gv_region_view_matrix);
    EXPECT_EQ(h.calls_to(rg_load_translation)[0].arg(0), gv_region_view_matrix);
}

TEST_F(MeterEffectSprites, SecondViewDrawsEachRecordTwiceShrunk) {
    effect(1, {0, 0, 4096, 3, 16, 48});
    effect(6, {0, 0, 4096, 3, 16, 8});
    set_translation(gv_region_view_matrix2, {0, 0, 1000});   // view B: 250 deeper
    h.write16(gv_scene_flags, 0x1000);
    h.call(rg_effect_sprites, {});
    const auto calls = h.calls_to(rg_effect_sprite);
    ASSERT_EQ(calls.size(), 4u);
    const uint32_t tables[4] = {kTableA + 4092, kTableA + 4092, kTableB + 4092, kTableB + 4092};
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].arg(0), kEffects + 40 * (k % 2 == 0 ? 1 : 6)) << k;
        EXPECT_EQ(calls[k].arg(1), tables[k]) << k;
        EXPECT_EQ(calls[k].arg(2), 0x1000u) << k;
    }
    EXPECT_EQ(h.read32(gv_packet_ptr), kPackets + 4 * 52);
    // view A: 96 -> 56 and 16 stays; view B at depth 1274: 48 x 2048 / 1274 = 77 -> 46, 8 x 2048 / 1274 = 12
    const int32_t halves[4] = {56, 16, 46, 12};
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(half_size(kPackets + 52 * k + 12), halves[k]) << k;
    const auto rot = h.calls_to(rg_load_rotation);
    ASSERT_EQ(rot.size(), 2u);
    EXPECT_EQ(rot[1].arg(0), gv_region_view_matrix2);
    EXPECT_EQ(h.calls_to(rg_load_translation)[1].arg(0), gv_region_view_matrix2);
    EXPECT_EQ(h.calls_to(rg_set_projection).size(), 1u) << "distance and offset stay as set";
    EXPECT_EQ(static_cast<int32_t>(h.cpu().gte_ctrl[7]), 1000) << "the GTE keeps view B";
}

}  // namespace
