// The test helpers of the host: ordering-table walk and GPU packet decoding, pad input
// scripted per frame, guest records by field.
#include <gtest/gtest.h>

#include "guest/records.h"
#include "host/testing/gpu_packets.h"
#include "host/testing/guest_data.h"
#include "host/testing/pad_buffers.h"
#include "host/testing/pad_script.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";

class OrderingTableTest : public HostTest {
protected:
    static constexpr uint32_t kOt = 0x80180000;  // four entries

    // Entry i links to entry i - 1, entry 0 ends the chain.
    void clear_ot() {
        GuestData(h, kOt).u32(0x00FFFFFF).u32(kOt & 0xFFFFFF).u32((kOt + 4) & 0xFFFFFF).u32((kOt + 8) & 0xFFFFFF);
    }
    // Links the packet at the head of entry e, as the front end's packet builders do.
    void link(uint32_t packet, unsigned words, unsigned e) {
        const uint32_t entry = kOt + 4 * e;
        const uint32_t old = h.read32(entry);
        h.write32(packet, (words << 24) | (old & 0xFFFFFF));
        h.write32(entry, (old & 0xFF000000) | (packet & 0xFFFFFF));
    }
};

// Monochrome lines and dots, one packet each and both in one packet with a shaded quad.
TEST_F(OrderingTableTest, DecodesMonochromeLinesAndDots) {
    clear_ot();
    GuestData(h, 0x80180104).u32(0x42102030).s16(-5).s16(6).s16(300).s16(-7);
    link(0x80180100, 3, 1);
    GuestData d(h, 0x80180204);
    d.u32(0x6A0000FF).s16(12).s16(34);
    d.u32(0x3A010203).s16(0).s16(0).u32(0x040506).s16(8).s16(0).u32(0x070809).s16(0).s16(8).u32(0x0A0B0C).s16(8).s16(8);
    d.u32(0x68ABCDEF).s16(-1).s16(-2);
    link(0x80180200, 12, 2);
    const auto prims = walk_ot(h, kOt, 4);
    ASSERT_EQ(prims.size(), 4u);
    using K = GpuPrim::Kind;
    EXPECT_EQ(prims[0].kind, K::Dot);
    EXPECT_EQ(prims[0].code, 0x6A);
    EXPECT_TRUE(prims[0].semi_transparent);
    EXPECT_EQ(prims[0].color, 0x0000FFu);
    EXPECT_EQ(prims[0].v[0].x, 12);
    EXPECT_EQ(prims[0].v[0].y, 34);
    EXPECT_EQ(prims[1].kind, K::ShadedQuad);
    EXPECT_EQ(prims[1].v[3].color, 0x0A0B0Cu);
    EXPECT_EQ(prims[2].kind, K::Dot);
    EXPECT_FALSE(prims[2].semi_transparent);
    EXPECT_EQ(prims[2].color, 0xABCDEFu);
    EXPECT_EQ(prims[2].v[0].y, -2);
    EXPECT_EQ(prims[3].kind, K::Line);
    EXPECT_EQ(prims[3].code, 0x42);
    EXPECT_EQ(prims[3].color, 0x102030u);
    ASSERT_EQ(prims[3].v.size(), 2u);
    EXPECT_EQ(prims[3].v[0].x, -5);
    EXPECT_EQ(prims[3].v[1].x, 300);
    EXPECT_EQ(prims[3].v[1].y, -7);
    EXPECT_EQ(to_string(prims[3]), "mono line 42 (-5,6)-(300,-7) colour 102030");
    EXPECT_EQ(to_string(prims[0]), "dot 6A at 12,34 colour 0000FF");
}

TEST_F(OrderingTableTest, WalkDecodesPacketsInDrawingOrder) {
    clear_ot();
    // Entry 3: draw mode and a textured sprite in one packet.
    GuestData(h, 0x80180104).u32(0xE1000226).u32(0x65808080).s16(-8).s16(20).bytes({16, 32}).u16(0x7F1C).u16(16).u16(24);
    link(0x80180100, 5, 3);
    // Entry 2: a shaded textured quad.
    GuestData d(h, 0x80180404);
    d.u32(0x3E010203).s16(0).s16(0).bytes({0, 0}).u16(0x77AB);
    d.u32(0x040506).s16(8).s16(0).bytes({8, 0}).u16(0x005A);
    d.u32(0x070809).s16(0).s16(8).bytes({0, 8}).u16(0);
    d.u32(0x0A0B0C).s16(8).s16(8).bytes({8, 8}).u16(0);
    link(0x80180400, 12, 2);
    // Entry 1: a flat textured quad, then (linked later, drawn first) a rectangle and an
    // undecoded command.
    GuestData q(h, 0x80180204);
    q.u32(0x2C102030).s16(1).s16(2).bytes({3, 4}).u16(0x1234).s16(5).s16(6).bytes({7, 8}).u16(0x0056);
    q.s16(9).s16(10).bytes({11, 12}).u16(0).s16(13).s16(14).bytes({15, 16}).u16(0);
    link(0x80180200, 9, 1);
    GuestData(h, 0x80180304).u32(0x620000FF).s16(10).s16(20).u16(30).u16(40).u32(0x80000000).u32(0).u32(0);
    link(0x80180300, 6, 1);

    const auto prims = walk_ot(h, kOt, 4);
    ASSERT_EQ(prims.size(), 6u);
    using K = GpuPrim::Kind;

    EXPECT_EQ(prims[0].kind, K::DrawMode);
    EXPECT_EQ(prims[0].mode, 0x000226u);
    EXPECT_EQ(prims[0].ot_entry, 3);
    EXPECT_EQ(prims[0].packet, 0x80180100u);

    const GpuPrim& sprite = prims[1];
    EXPECT_EQ(sprite.kind, K::Sprite);
    EXPECT_EQ(sprite.code, 0x65);
    EXPECT_TRUE(sprite.raw_texture);
    EXPECT_FALSE(sprite.semi_transparent);
    EXPECT_EQ(sprite.color, 0x808080u);
    EXPECT_EQ(sprite.v[0].x, -8);
    EXPECT_EQ(sprite.v[0].y, 20);
    EXPECT_EQ(sprite.v[0].u, 16);
    EXPECT_EQ(sprite.v[0].v, 32);
    EXPECT_EQ(sprite.clut, 0x7F1C);
    EXPECT_EQ(sprite.w, 16);
    EXPECT_EQ(sprite.h, 24);
    EXPECT_EQ(sprite.ot_entry, 3);

    const GpuPrim& shaded = prims[2];
    EXPECT_EQ(shaded.kind, K::ShadedTexturedQuad);
    EXPECT_EQ(shaded.ot_entry, 2);
    EXPECT_TRUE(shaded.semi_transparent);
    ASSERT_EQ(shaded.v.size(), 4u);
    EXPECT_EQ(shaded.v[0].color, 0x010203u);
    EXPECT_EQ(shaded.v[3].color, 0x0A0B0Cu);
    EXPECT_EQ(shaded.v[3].x, 8);
    EXPECT_EQ(shaded.v[2].v, 8);
    EXPECT_EQ(shaded.clut, 0x77AB);
    EXPECT_EQ(shaded.tpage, 0x005A);

    EXPECT_EQ(prims[3].kind, K::Rect);
    EXPECT_EQ(prims[3].ot_entry, 1);
    EXPECT_EQ(prims[3].color, 0x0000FFu);
    EXPECT_EQ(prims[3].v[0].x, 10);
    EXPECT_EQ(prims[3].w, 30);
    EXPECT_EQ(prims[3].h, 40);

    EXPECT_EQ(prims[4].kind, K::Raw);
    EXPECT_EQ(prims[4].code, 0x80);
    EXPECT_EQ(prims[4].words, (std::vector<uint32_t>{0x80000000, 0, 0}));

    const GpuPrim& quad = prims[5];
    EXPECT_EQ(quad.kind, K::TexturedQuad);
    EXPECT_EQ(quad.ot_entry, 1);
    ASSERT_EQ(quad.v.size(), 4u);
    EXPECT_EQ(quad.v[1].x, 5);
    EXPECT_EQ(quad.v[1].u, 7);
    EXPECT_EQ(quad.v[3].y, 14);
    EXPECT_EQ(quad.v[3].v, 16);
    EXPECT_EQ(quad.clut, 0x1234);
    EXPECT_EQ(quad.tpage, 0x0056);
}

// Flat and textured triangles, flat quads, shaded textured triangles, poly-lines up to their
// end word, the fill and the setting commands E2-E6, decoded from a word stream.
TEST(GpuWords, DecodesPolygonsPolyLinesFillAndSettings) {
    using K = GpuPrim::Kind;
    struct Case {
        const char* what;
        std::vector<uint32_t> words;
        K kind;
        size_t points;
        uint32_t last_xy;   // the last point's position word (0: none)
    };
    const Case cases[] = {
        {"flat triangle", {0x20112233, 0x00010002, 0x00030004, 0x00050006}, K::Triangle, 3, 0x00050006},
        {"flat quad", {0x2A112233, 1, 2, 3, 0x00080007}, K::Quad, 4, 0x00080007},
        {"textured triangle", {0x25808080, 1, 0x7F000201, 2, 0x00560403, 0x00090008, 0x0605}, K::TexturedTriangle, 3,
         0x00090008},
        {"shaded textured triangle", {0x34010203, 1, 0x7F000201, 0x040506, 2, 0x00560403, 0x070809, 0x000B000A, 0},
         K::ShadedTexturedTriangle, 3, 0x000B000A},
        {"poly-line of three points", {0x48FFFFFF, 1, 2, 0x00030003, 0x55555555}, K::PolyLine, 3, 0x00030003},
        {"poly-line ended by another 5xxx5xxx word", {0x4800FF00, 1, 0x00020002, 0x50005000}, K::PolyLine, 2,
         0x00020002},
        {"fill", {0x02102030, 0x00100020, 0x00300040}, K::Fill, 1, 0x00100020},
        {"texture window", {0xE2012345}, K::Setting, 0, 0},
        {"mask", {0xE6000003}, K::Setting, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto prims = decode_words(c.words);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0].kind, c.kind);
        EXPECT_EQ(prims[0].words, c.words);
        ASSERT_EQ(prims[0].v.size(), c.points);
        if (c.points != 0) {
            const GpuVertex& last = prims[0].v.back();
            EXPECT_EQ(static_cast<uint16_t>(last.x) | static_cast<uint32_t>(static_cast<uint16_t>(last.y)) << 16, c.last_xy);
        }
    }
    EXPECT_EQ(decode_words({0x25808080, 1, 0x7F000201, 2, 0x00560403, 3, 0})[0].tpage, 0x0056);
    EXPECT_EQ(decode_words({0x02102030, 0x00100020, 0x00300040})[0].w, 0x40);
    EXPECT_EQ(decode_words({0xE6000003})[0].mode, 3u);
    // A poly-line without its end word is kept raw.
    const auto open = decode_words({0x48FFFFFF, 1, 2, 3});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].kind, K::Raw);
    EXPECT_EQ(open[0].words.size(), 4u);
}

TEST_F(OrderingTableTest, BrokenChainsAreFaults) {
    struct Case {
        const char* what;
        uint32_t entry0;
        const char* message;
    };
    const Case cases[] = {
        {"a loop", kOt & 0xFFFFFF, "loops"},
        {"a link past main RAM", 0x00300000, "outside main RAM"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear_ot();
        h.write32(kOt, k.entry0);
        auto faults = faults_of([&] { walk_ot(h, kOt, 4); });
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(k.message), std::string::npos) << faults[0];
    }
    // A command cut short by its packet's word count is kept raw.
    clear_ot();
    GuestData(h, 0x80180104).u32(0x65808080).u32(0);
    link(0x80180100, 2, 0);
    const auto prims = walk_ot(h, kOt, 4);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0].kind, GpuPrim::Kind::Raw);
    EXPECT_EQ(prims[0].words.size(), 2u);
}

TEST_F(HostTest, PadScriptAppliesOneFramePerVerticalBlank) {
    h.load(kScheme);
    h.set_cycles_per_vblank(1000);
    PadScript pads(h, {press(0x20), repeat(pad_down)});
    const GuestRecord input(h, gv_input);
    h.start(0x80120200, {100000});  // a long loop
    ASSERT_EQ(h.run_frames(1), Outcome::FramesElapsed);
    EXPECT_EQ(input.u32(input_rec::held), 0x20u);
    EXPECT_EQ(input.u32(input_rec::edge), 0x20u);
    EXPECT_EQ(input.u32(input_rec::repeat), 0u);
    ASSERT_EQ(h.run_frames(1), Outcome::FramesElapsed);
    EXPECT_EQ(input.u32(input_rec::edge), 0u);
    EXPECT_EQ(input.u32(input_rec::repeat), pad_down);
    ASSERT_EQ(h.run_frames(1), Outcome::FramesElapsed);
    EXPECT_EQ(input.u32(input_rec::held), 0u);
    EXPECT_EQ(input.u32(input_rec::repeat), 0u);
    EXPECT_EQ(pads.applied(), 3u);
}

TEST_F(HostTest, PadBufScriptWritesBothReceiveBuffersPerVerticalBlank) {
    h.load(kScheme);
    h.set_cycles_per_vblank(1000);
    PadBufFrame absent = pad_no_reply(pad_left_stick(0, 255));
    absent.type = 0xFF;
    PadBufScript pads(h, {pad_buttons(button_start | button_circle), absent},
                      {pad_left_stick(7, 249, pad_up)});
    h.fill(gv_pad_buf + 8, 2, 0x5A);   // bytes past the report stay as they are
    h.start(0x80120200, {100000});     // a long loop
    struct Expect {
        std::vector<uint8_t> port1, port2;
    };
    const Expect frames[] = {
        {{0x00, 0x73, 0xF7, 0xDF, 0x80, 0x80, 0x80, 0x80}, {0x00, 0x73, 0xEF, 0xFF, 0x80, 0x80, 0x07, 0xF9}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x00, 0xFF}, {0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}},
        {{0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}, {0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}},
    };
    for (const Expect& e : frames) {
        ASSERT_EQ(h.run_frames(1), Outcome::FramesElapsed);
        EXPECT_EQ(h.read_bytes(gv_pad_buf, 8), e.port1);
        EXPECT_EQ(h.read_bytes(gv_pad_buf2, 8), e.port2);
    }
    EXPECT_EQ(h.read16(gv_pad_buf + 8), 0x5A5Au);
    EXPECT_EQ(pads.applied(), 3u);
}

TEST_F(HostTest, GuestRecordsByField) {
    const GuestRecord main(h, gv_main);
    main.set32(main_rec::packet_ptr, 0x80100000).set16(main_rec::game_mode, 0xFFFF);
    EXPECT_EQ(h.read32(0x800EC354), 0x80100000u);
    EXPECT_EQ(main.s16(main_rec::game_mode), -1);
    EXPECT_EQ(main.addr(main_rec::game_mode), 0x800F4470u);
    const GuestRecord buf1 = main.at(main_rec::buf + frame_buf_rec::size);
    EXPECT_EQ(buf1.addr(0), 0x800F03D8u);
    GuestData(h, gv_card_slots + card_slot_rec::size).s16(-1).zeros(card_slot_rec::name - 2).str_field("ABCDE", 16);
    const GuestRecord slot1(h, gv_card_slots + card_slot_rec::size);
    EXPECT_EQ(slot1.s16(card_slot_rec::state), -1);
    EXPECT_EQ(h.read_string(slot1.addr(card_slot_rec::name)), "ABCDE");
    EXPECT_EQ(h.read_string(gv_card_buf + card_slot_rec::size + 0x198), "ABCDE");
}

}  // namespace
}  // namespace psxhost
