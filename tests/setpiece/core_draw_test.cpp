// The screen flash (setpiece1 0x80142310, setpiece2 0x8013E464: one source) and setpiece1's
// core draw (0x801420BC) in the reference host.
#include "tests/setpiece/setpiece1_fixture.h"

#include "host/testing/gpu_packets.h"

namespace {

using namespace sp1test;

constexpr uint32_t core_draw = 0x801420BC;
constexpr uint32_t model_draw = 0x8013D1FC;
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kVertices = 0x80164000;
constexpr uint32_t kPart5 = gv_main + main_rec::part_matrices + 5 * matrix_rec::size;

uint32_t ot_entry0(uint32_t buffer) {
    return gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot;
}

// ---- the screen flash, in both modules ----

struct FlashCopy {
    const char* module;
    uint32_t code;
};

class ScreenFlash : public HostTest, public testing::WithParamInterface<FlashCopy> {
protected:
    void SetUp() override { h.load(std::string(PSX_MODULE_DIR "/") + GetParam().module + ".so"); }
    void flash(uint32_t colour) { h.call(GetParam().code, {colour}); }
};

TEST_P(ScreenFlash, LinksADrawModeAndAnAdditiveRectangleAtEntryZero) {
    for (uint32_t buffer : {0u, 1u}) {
        const uint32_t t = ot_entry0(buffer);
        h.write32(gv_main + main_rec::buf_index, buffer);
        h.write32(gv_main + main_rec::packet_ptr, kPackets);
        h.write32(t, 0xAB123456);
        h.write32(ot_entry0(buffer ^ 1), 0x00777777);
        h.write32(kPackets, 0xCD000000);
        flash(0xE6F0FF);
        SCOPED_TRACE(testing::Message() << "buffer " << buffer);
        EXPECT_EQ(h.read32(kPackets + 0x00), 0x03123456u) << "the rectangle takes the entry's old link";
        EXPECT_EQ(h.read32(kPackets + 0x04), 0x62E6F0FFu);
        EXPECT_EQ(h.read32(kPackets + 0x08), 0u);
        EXPECT_EQ(h.read32(kPackets + 0x0C), 0x00F00180u);
        EXPECT_EQ(h.read32(kPackets + 0x10), 0x01000000u | (kPackets & 0xFFFFFF));
        EXPECT_EQ(h.read32(kPackets + 0x14), 0xE1000220u);
        EXPECT_EQ(h.read32(t), 0xAB000000u | ((kPackets + 0x10) & 0xFFFFFF)) << "bits 24-31 of the entry stay";
        EXPECT_EQ(h.read32(ot_entry0(buffer ^ 1)), 0x00777777u);
        EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 0x18);
        const auto mode = decode_packet(h, kPackets + 0x10);
        ASSERT_EQ(mode.size(), 1u);
        EXPECT_EQ(mode[0].kind, GpuPrim::Kind::DrawMode);
        EXPECT_EQ(mode[0].mode, 0x000220u);
        const auto rect = decode_packet(h, kPackets);
        ASSERT_EQ(rect.size(), 1u);
        EXPECT_EQ(rect[0].kind, GpuPrim::Kind::Rect);
        EXPECT_TRUE(rect[0].semi_transparent);
        EXPECT_EQ(rect[0].color, 0xE6F0FFu);
        EXPECT_EQ(rect[0].w, 0x180u);
        EXPECT_EQ(rect[0].h, 0xF0u);
    }
}

TEST_P(ScreenFlash, ASecondFlashIsLinkedInFrontOfTheFirst) {
    h.write32(gv_main + main_rec::buf_index, 0);
    h.write32(gv_main + main_rec::packet_ptr, kPackets);
    h.write32(ot_entry0(0), 0x00FFFFFF);
    flash(0x000000);                                  // a colour of 0 is still drawn
    flash(0x102030);
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), kPackets + 0x30);
    EXPECT_EQ(h.read32(kPackets + 0x04), 0x62000000u);
    EXPECT_EQ(h.read32(kPackets + 0x1C), 0x62102030u);
    // Entry 0 -> second mode -> second rectangle -> first mode -> first rectangle -> the end.
    EXPECT_EQ(h.read32(ot_entry0(0)) & 0xFFFFFF, (kPackets + 0x28) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 0x28) & 0xFFFFFF, (kPackets + 0x18) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 0x18) & 0xFFFFFF, (kPackets + 0x10) & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 0x10) & 0xFFFFFF, kPackets & 0xFFFFFF);
    EXPECT_EQ(h.read32(kPackets + 0x00) & 0xFFFFFF, 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Copies, ScreenFlash,
                         testing::Values(FlashCopy{"setpiece1", 0x80142310}, FlashCopy{"setpiece2", 0x8013E464}),
                         [](const testing::TestParamInfo<FlashCopy>& i) { return std::string(i.param.module); });

// ---- the core draw ----

class CoreDraw : public Stage1Test {
protected:
    void SetUp() override {
        Stage1Test::SetUp();
        h.stand_in(model_draw, [this](Host& host) {
            tints.push_back(host.arg(2));
            EXPECT_EQ(host.arg(0), sp_core);
            EXPECT_EQ(host.arg(1), gv_stage_core_scale);
            host.ret(drawn ? 0 : 1);
        }, "model draw");
        using C = seq_ctl_rec;
        for (uint32_t f : {C::core_hidden, C::recoil_step, C::recoil_accel, C::recoil_axis, C::flash_timer, C::flash_kind})
            h.write8(seq_ctl + f, 0);
        h.write16(seq_ctl + C::frame_tick, 0);
        h.write8(sp_core + stage_obj_rec::hits_left, 3);
        h.write32(sp_core + stage_obj_rec::pos_y, static_cast<uint32_t>(-0x3000));
        h.write32(sp_core + stage_obj_rec::pos_z, 0x10B8);
        h.write32(sp_core + stage_obj_rec::model_points, kVertices);
        put(kVertices + 0x800, {0x100, 0, 0});
        put(kVertices + 0x750, {0, 0x200, -0x40});
        // Part matrix 5: a quarter turn about z, translation (0x10000 + 5, -0x3000, 0xEB8).
        const int16_t m[9] = {0, -0x1000, 0, 0x1000, 0, 0, 0, 0, 0x1000};
        for (uint32_t i = 0; i < 9; ++i) h.write16(kPart5 + 2 * i, static_cast<uint16_t>(m[i]));
        h.write32(kPart5 + 0x14, 0x10005);
        h.write32(kPart5 + 0x18, static_cast<uint32_t>(-0x3000));
        h.write32(kPart5 + 0x1C, 0xEB8);
    }
    void draw() { h.call(core_draw, {sp_core}); }
    bool drawn = true;
    psxhost::Recorded<uint32_t> tints{"the tints handed to the model draw"};
};

TEST_F(CoreDraw, AHiddenCoreIsNeitherMovedNorDrawn) {
    h.write8(seq_ctl + seq_ctl_rec::core_hidden, 1);
    h.write8(seq_ctl + seq_ctl_rec::recoil_step, 0xE0);
    h.write8(seq_ctl + seq_ctl_rec::recoil_accel, 0xE0);
    put(sp_core + stage_obj_rec::anchor_a, {1, 2, 3});
    draw();
    EXPECT_TRUE(h.call_sequence().empty());
    EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_step), 0xE0u);
    EXPECT_EQ(h.read32(sp_core + stage_obj_rec::pos_z), 0x10B8u);
    EXPECT_EQ(get(sp_core + stage_obj_rec::anchor_a), (Xyz{1, 2, 3}));
}

TEST_F(CoreDraw, TheRecoilWaveDisplacesTheCoreAndDiesOut) {
    struct Wave {
        int8_t start;
        uint8_t axis;
        std::vector<int32_t> shifts;
    };
    const Wave waves[] = {
        {-24, 0, {24, 48, 64, 72, 72, 64, 48, 24, 0, 0}},
        {-32, 1, {32, 64, 88, 104, 112, 112, 104, 88, 64, 32, 0}},
    };
    for (const Wave& w : waves) {
        h.write8(seq_ctl + seq_ctl_rec::recoil_step, static_cast<uint8_t>(w.start));
        h.write8(seq_ctl + seq_ctl_rec::recoil_accel, static_cast<uint8_t>(w.start));
        h.write8(seq_ctl + seq_ctl_rec::recoil_axis, w.axis);
        const uint32_t moved = sp_core + (w.axis == 0 ? stage_obj_rec::pos_z : stage_obj_rec::pos_y);
        const uint32_t kept = sp_core + (w.axis == 0 ? stage_obj_rec::pos_y : stage_obj_rec::pos_z);
        const int32_t rest = static_cast<int32_t>(h.read32(moved)), kept_value = static_cast<int32_t>(h.read32(kept));
        for (int32_t shift : w.shifts) {
            draw();
            EXPECT_EQ(static_cast<int32_t>(h.read32(moved)), rest + shift) << "axis " << int{w.axis};
            EXPECT_EQ(static_cast<int32_t>(h.read32(kept)), kept_value);
            h.write32(moved, static_cast<uint32_t>(rest));   // the sequencer puts the core back
        }
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_step), 0u);
    }
}

TEST_F(CoreDraw, TheRecoilStepEndsAtZeroOrAbove) {
    struct Case {
        int8_t step, accel;
        uint8_t step_after, accel_after;
    };
    const Case cases[] = {{-8, 8, 0, 16}, {-8, 9, 0, 17}, {-8, 7, 0xFF, 15}, {0, 5, 0, 5}, {0x7F, 1, 0x80, 9}};   // 0x7F + 1 wraps negative and stays
    for (const Case& c : cases) {
        h.write8(seq_ctl + seq_ctl_rec::recoil_step, static_cast<uint8_t>(c.step));
        h.write8(seq_ctl + seq_ctl_rec::recoil_accel, static_cast<uint8_t>(c.accel));
        draw();
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_step), c.step_after) << int{c.step} << " + " << int{c.accel};
        EXPECT_EQ(h.read8(seq_ctl + seq_ctl_rec::recoil_accel), c.accel_after);
    }
}

TEST_F(CoreDraw, TheTintFollowsTheFlashOrTheDamage) {
    struct Case {
        uint8_t flash_timer, flash_kind, hits;
        uint16_t tick;
        uint32_t tint;
    };
    const Case cases[] = {
        {1, 0, 3, 0x0, 0x808080},  {1, 0, 3, 0x7, 0x8080B8},  {1, 0, 3, 0x8, 0x8080B8},  {1, 0, 3, 0xF, 0x808080},
        {9, 0, 1, 0x13, 0x808098},                                                          // the flash wins over damage
        {1, 1, 3, 0x0, 0x808080},  {1, 1, 3, 0x7, 0xB88780},  {1, 1, 3, 0x18, 0xB88780},
        {1, 2, 0, 0x5, 0},         {1, 0xFF, 2, 0x5, 0},                                    // other kinds: no tint
        {0, 0, 2, 0x0, 0x10000},   {0, 0, 2, 0x7, 0x10070},   {0, 0, 2, 0x8, 0x10070},   {0, 0, 2, 0xF, 0x10000},
        {0, 0, 1, 0x4, 0x10060},   {0, 0, 1, 0x7, 0x10000},   {0, 0, 0, 0x3, 0x10060},   {0, 0, 0, 0x1A, 0x10040},
        {0, 0, 3, 0x7, 0},         {0, 0, 0xFF, 0x7, 0},
    };
    for (const Case& c : cases) {
        tints.clear();
        h.write8(seq_ctl + seq_ctl_rec::flash_timer, c.flash_timer);
        h.write8(seq_ctl + seq_ctl_rec::flash_kind, c.flash_kind);
        h.write8(sp_core + stage_obj_rec::hits_left, c.hits);
        h.write16(seq_ctl + seq_ctl_rec::frame_tick, c.tick);
        draw();
        ASSERT_EQ(tints.size(), 1u);
        EXPECT_EQ(tints[0], c.tint) << "flash " << int{c.flash_timer} << " kind " << int{c.flash_kind} << " hits "
                                    << int{c.hits} << " tick " << c.tick;
    }
}

TEST_F(CoreDraw, ADrawnCoreGetsItsTwoPointsFromPartMatrixFive) {
    draw();
    // (0x100, 0, 0) turned a quarter: (0, 0x100, 0); plus the translation's low halves.
    EXPECT_EQ(get(sp_core + stage_obj_rec::anchor_a), (Xyz{5, -0x3000 + 0x100, 0xEB8}));
    // (0, 0x200, -0x40) turned: (-0x200, 0, -0x40).
    EXPECT_EQ(get(sp_core + stage_obj_rec::anchor_b), (Xyz{5 - 0x200, -0x3000, 0xEB8 - 0x40}));
    const auto applied = h.calls_to(res_apply_matrix);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].a[0], kPart5);
    EXPECT_EQ(applied[0].a[1], kVertices + 0x800);
    EXPECT_EQ(applied[1].a[1], kVertices + 0x750);
}

TEST_F(CoreDraw, AnOffScreenCoreKeepsItsPoints) {
    drawn = false;
    put(sp_core + stage_obj_rec::anchor_a, {1, 2, 3});
    put(sp_core + stage_obj_rec::anchor_b, {4, 5, 6});
    draw();
    EXPECT_EQ(get(sp_core + stage_obj_rec::anchor_a), (Xyz{1, 2, 3}));
    EXPECT_EQ(get(sp_core + stage_obj_rec::anchor_b), (Xyz{4, 5, 6}));
    EXPECT_TRUE(h.calls_to(res_apply_matrix).empty());
}

}  // namespace
