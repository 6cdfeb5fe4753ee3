// The slot panel 0x801391B0, run from the frontend module in the reference host: the
// shoulder indicator, the single-slot panel and banner calls (standing in here), and the
// slot picture's textured quad linked at entry 0 of the current ordering table.
#include <gtest/gtest.h>

#include <vector>

#include "guest/frontend/records.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"
#include "resident_words.h"

namespace {

using namespace fetest;
using namespace psxhost;

constexpr uint32_t slot_panel = 0x801391B0;
constexpr uint32_t slot_row_panel = 0x80138DC0;
constexpr uint32_t banner_bar = 0x80139570;
constexpr uint32_t packet_area = 0x80120000;

uint32_t ot_of(uint32_t buffer) { return gv_main + main_rec::buf + frame_buf_rec::size * buffer + frame_buf_rec::ot; }

class SlotPanel : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.stand_in_value(res_play_sound, 0, "res_play_sound");
        h.stand_in_value(slot_row_panel, 0, "slot row panel");
        h.stand_in_value(banner_bar, 0, "banner bar");
        // The slot pictures' descriptors, entries 11..14 of the texture-descriptor table.
        GuestData(h, fe_bar_tex + 4 * 11)
            .u16(0x7F00).bytes({0, 0})
            .u16(0x7F08).bytes({64, 0})
            .u16(0x7F1C).bytes({64, 96})
            .u16(0x7F30).bytes({200, 230});
        for (uint32_t b : {0u, 1u}) clear_ot(b);
        h.fill(packet_area, 256, 0xEE);
        GuestRecord(h, gv_main).set32(main_rec::packet_ptr, packet_area).set32(main_rec::buf_index, 1);
        h.write16(card_slot, 2);
        h.write16(fe_fade_phase, 1);
    }

    // Entry i links to entry i - 1; entry 0 ends the chain.
    void clear_ot(uint32_t buffer) {
        GuestData d(h, ot_of(buffer));
        d.u32(0x00FFFFFF);
        for (uint32_t i = 1; i < frame_buf_rec::ot_entries; ++i) d.u32((ot_of(buffer) + 4 * (i - 1)) & 0xFFFFFF);
    }
    std::vector<uint32_t> sounds() const {
        std::vector<uint32_t> out;
        for (const CallRecord& c : h.calls_to(res_play_sound)) out.push_back(c.a[0]);
        return out;
    }
};

TEST_F(SlotPanel, DrawsThePanelTheBannerAndTheSlotPictureQuad) {
    EXPECT_EQ(h.call(slot_panel), 0u);
    ASSERT_EQ(h.call_sequence(), (std::vector<uint32_t>{slot_row_panel, banner_bar}));
    EXPECT_EQ(h.calls()[0].a[0], 1u);
    EXPECT_EQ(h.calls()[0].a[1], 2u);
    EXPECT_EQ(h.calls()[1].a[0], 56u);
    EXPECT_EQ(h.calls()[1].a[1], 72u);

    const auto prims = walk_frame(h, 1);
    ASSERT_EQ(prims.size(), 1u);
    const GpuPrim& q = prims[0];
    EXPECT_EQ(q.kind, GpuPrim::Kind::TexturedQuad);
    EXPECT_EQ(q.code, 0x2D);
    EXPECT_TRUE(q.raw_texture);
    EXPECT_EQ(q.ot_entry, 0);
    EXPECT_EQ(q.packet, packet_area);
    EXPECT_EQ(q.clut, 0x7F1C);
    EXPECT_EQ(q.tpage, 0x87);
    const int16_t xs[] = {248, 312, 248, 312}, ys[] = {80, 80, 112, 112};
    const uint8_t us[] = {64, 127, 64, 127}, vs[] = {96, 96, 127, 127};
    ASSERT_EQ(q.v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q.v[i].x, xs[i]);
        EXPECT_EQ(q.v[i].y, ys[i]);
        EXPECT_EQ(q.v[i].u, us[i]);
        EXPECT_EQ(q.v[i].v, vs[i]);
    }
    EXPECT_EQ(h.read32(gv_main + main_rec::packet_ptr), packet_area + 40);
    EXPECT_TRUE(walk_frame(h, 0).empty());  // the other buffer's table is untouched
}

TEST_F(SlotPanel, LeavesTheBytesItDoesNotWriteAndLinksKeepingTheLengthAndHighBytes) {
    // Entry 0 already holds a packet and carries a high byte of its own.
    const uint32_t entry0 = ot_of(0);
    h.write32(entry0, 0x12000000 | 0x00123450);
    GuestRecord(h, gv_main).set32(main_rec::buf_index, 0);
    h.call(slot_panel);
    EXPECT_EQ(h.read32(packet_area), 0x09000000u | 0x00123450u);  // length 9, the entry's old link
    EXPECT_EQ(h.read32(entry0), 0x12000000u | (packet_area & 0xFFFFFF));
    const auto bytes = h.read_bytes(packet_area, 40);
    for (int i : {4, 5, 6, 30, 31, 38, 39}) EXPECT_EQ(bytes[i], 0xEE) << "byte +" << i;
    EXPECT_EQ(bytes[7], 0x2D);
    EXPECT_EQ(h.read8(packet_area + 40), 0xEEu);  // nothing past the packet
}

TEST_F(SlotPanel, TexelSumsWrapAtAByte) {
    h.write16(card_slot, 3);  // u 200, v 230
    h.call(slot_panel);
    const auto q = decode_packet(h, packet_area).at(0);
    EXPECT_EQ(q.clut, 0x7F30);
    const uint8_t us[] = {200, 7, 200, 7}, vs[] = {230, 230, 5, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q.v[i].u, us[i]) << i;
        EXPECT_EQ(q.v[i].v, vs[i]) << i;
    }
}

TEST_F(SlotPanel, EachSlotUsesItsOwnDescriptor) {
    const uint16_t cluts[] = {0x7F00, 0x7F08, 0x7F1C, 0x7F30};
    const uint8_t u0[] = {0, 64, 64, 200};
    for (uint32_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        h.write16(card_slot, s);
        GuestRecord(h, gv_main).set32(main_rec::packet_ptr, packet_area + 64 * s);
        h.call(slot_panel);
        const auto q = decode_packet(h, packet_area + 64 * s).at(0);
        EXPECT_EQ(q.clut, cluts[s]);
        EXPECT_EQ(q.v[0].u, u0[s]);
    }
    // Linked last, drawn first.
    const auto prims = walk_frame(h, 1);
    ASSERT_EQ(prims.size(), 4u);
    EXPECT_EQ(prims[0].packet, packet_area + 64 * 3);
    EXPECT_EQ(prims[3].packet, packet_area);
}

TEST_F(SlotPanel, KeepsTheShoulderIndicatorWithSound4EvenWhileFading) {
    struct Case {
        const char* what;
        int16_t phase;
        PadFrame pad;
        int16_t shoulder;
        bool sound;
    };
    const Case cases[] = {
        {"none", 1, idle(), 0, false},
        {"0x4 newly pressed", 1, press(0x4), 1, true},
        {"0x4 held", 1, hold(0x4), 1, false},
        {"0x8 newly pressed while fading in", 0, press(0x8), 2, true},
        {"0x8 held while fading out", 2, hold(0x8), 2, false},
        {"both held, 0x8 newly pressed", 1, PadFrame{0xC, 0x8, 0}, 1, false},
        {"both newly pressed", 1, press(0xC), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clear_records();
        h.write16(fe_fade_phase, static_cast<uint16_t>(c.phase));
        h.write16(fe_shoulder_held, 9);
        PadScript(h, {c.pad}, PadScript::Apply::Manual).apply_next();
        h.call(slot_panel);
        EXPECT_EQ(static_cast<int16_t>(h.read16(fe_shoulder_held)), c.shoulder);
        EXPECT_EQ(sounds(), c.sound ? std::vector<uint32_t>{4} : std::vector<uint32_t>{});
        if (c.sound) {
            EXPECT_EQ(h.call_sequence().front(), res_play_sound);  // before the panel
        }
    }
}

}  // namespace
