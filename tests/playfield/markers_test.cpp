// The power-up markers, run from the playfield module: the list cleared and filled, the
// markers' drift with the area they may stay in, their sprites projected through the view
// matrix by the host's GTE (RTPS) and linked into the entry, and the pick-up test of a ship
// with the weapon levels, the bonus points and message and the sound of every pick-up.
#include <string>
#include <vector>

#include "glyph_fixture.h"
#include "gte_view.h"
#include "guest/resident.h"
#include "host/resident/audio_services.h"
#include "host/resident/view_services.h"

namespace pftest {
namespace {

constexpr uint32_t marker(uint32_t n) { return gv_markers + marker_rec::size * n; }
constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }
constexpr uint32_t ship(uint32_t i) { return gv_player_models + obj_rec::size * i; }
constexpr uint32_t kPoint = 0x80120000;           // s32 x, y for the adder
constexpr uint32_t kDir = 0x80120010;             // s16 dx, dy for the adder

class Markers : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        install_view_loads(h);
        install_audio_services(h);         // res_play_sound
        h.fill(gv_markers, marker_rec::size * marker_count, 0);
        h.write32(gv_markers + marker_rec::size * marker_count, 0x5A5A5A5A);   // gv_edge_warn
        h.fill(gv_messages, message_rec::size * message_count, 0);
        h.fill(gv_slots, slot_rec::size * 2, 0);
        h.fill(gv_player_models, obj_rec::size * 2, 0);
        write_matrix(h, gv_view_matrix, MatrixValue{});
        set_screen(h, 192, 120, 328);
        h.write32(kFrameCount, 0);
    }
    void put(uint32_t n, int16_t x, int16_t y, int16_t vx, int16_t vy, uint16_t kind = 1) {
        h.write16(marker(n) + marker_rec::x, static_cast<uint16_t>(x));
        h.write16(marker(n) + marker_rec::y, static_cast<uint16_t>(y));
        h.write16(marker(n) + marker_rec::z, play_plane_z);
        h.write16(marker(n) + marker_rec::kind, kind);
        h.write16(marker(n) + marker_rec::vx, static_cast<uint16_t>(vx));
        h.write16(marker(n) + marker_rec::vy, static_cast<uint16_t>(vy));
    }
    int16_t field(uint32_t n, uint32_t off) { return static_cast<int16_t>(h.read16(marker(n) + off)); }
    void add(uint32_t kind, int32_t x, int32_t y, int16_t dx, int16_t dy) {
        h.write32(kPoint, static_cast<uint32_t>(x));
        h.write32(kPoint + 4, static_cast<uint32_t>(y));
        h.write16(kDir, static_cast<uint16_t>(dx));
        h.write16(kDir + 2, static_cast<uint16_t>(dy));
        h.call(add_marker, {kind, kPoint, kDir});
    }
    void place_ship(uint32_t i, int32_t x, int32_t y, uint32_t weapon) {
        h.write32(ship(i) + obj_rec::pos, static_cast<uint32_t>(x));
        h.write32(ship(i) + obj_rec::pos + 4, static_cast<uint32_t>(y));
        h.write32(ship(i) + obj_rec::weapon, weapon);
    }
};

TEST_F(Markers, AddingFillsTheFirstFreeEntryAndASixthIsLost) {
    add(1, 0x12345, -3, 4096, 0);
    EXPECT_EQ(h.read_bytes(marker(0), 12),
              (std::vector<uint8_t>{0x45, 0x23, 0xFD, 0xFF, 0x40, 0x0A, 1, 0, 0x00, 0xF0, 0, 0}));
    put(2, 7, 7, 0, 0);
    add(1, 10, 20, -5, 6);
    EXPECT_EQ(field(1, marker_rec::x), 10);
    EXPECT_EQ(field(1, marker_rec::vx), 5);
    EXPECT_EQ(field(1, marker_rec::vy), -6);
    EXPECT_EQ(field(2, marker_rec::x), 7) << "a live entry is passed over";
    add(1, 30, 30, 0, 0);
    add(1, 40, 40, 0, 0);
    EXPECT_EQ(field(4, marker_rec::x), 40);
    const std::vector<uint8_t> full = h.read_bytes(gv_markers, marker_rec::size * marker_count + 4);
    add(1, 50, 50, 1, 1);
    EXPECT_EQ(h.read_bytes(gv_markers, marker_rec::size * marker_count + 4), full) << "a full list drops it";
    h.call(clear_markers);
    for (uint32_t n = 0; n < marker_count; ++n) EXPECT_EQ(field(n, marker_rec::kind), 0) << n;
    EXPECT_EQ(field(4, marker_rec::x), 40) << "only the kinds are cleared";
    EXPECT_EQ(h.read32(gv_markers + marker_rec::size * marker_count), 0x5A5A5A5Au);
}

TEST_F(Markers, MarkersDriftAndAreFreedUndrawnOnceOutsideTheArea) {
    struct Case {
        int16_t x, y, vx, vy;
        int16_t nx, ny;
        bool stays;
    };
    const Case cases[] = {
        {0x5F8, 0, 0x1000, 0, 0x600, 0, true},     {0x5F9, 0, 0x1000, 0, 0x601, 0, false},
        {-0x5F8, 0, -0x1000, 0, -0x600, 0, true},  {-0x5F9, 0, -0x1000, 0, -0x601, 0, false},
        {0, 0x4C0, 0, 0x1FF, 0, 0x4C0, true},      {0, 0x4C0, 0, 0x200, 0, 0x4C1, false},
        {0, -0x4C0, 0, 0, 0, -0x4C0, true},        {0, -0x4C0, 0, -1, 0, -0x4C1, false},
        {100, 100, -1, 1, 99, 100, true},          {0x600, 0, 0, 0, 0x600, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        reset_frame();
        put(3, c.x, c.y, c.vx, c.vy);
        h.call(marker_pass);
        EXPECT_EQ(field(3, marker_rec::kind), c.stays ? 1 : 0);
        EXPECT_EQ(field(3, marker_rec::x), c.stays ? c.nx : c.x);
        EXPECT_EQ(field(3, marker_rec::y), c.stays ? c.ny : c.y);
        EXPECT_EQ(chain().size(), c.stays ? 1u : 0u);
        EXPECT_EQ(h.read32(kPacketPtr), kPackets + (c.stays ? 24u : 0u));
    }
}

TEST_F(Markers, EachLiveMarkerIsAProjectedSpriteLinkedAtTheHeadOfTheEntry) {
    MatrixValue view;
    view.t[0] = 40;
    view.t[1] = -24;
    view.t[2] = 0x200;
    write_matrix(h, gv_view_matrix, view);
    put(0, 0x100, -0x80, -0x1000, 0);
    put(2, -0x300, 0x200, 0, 0x1000);
    put(4, 0x10, 0x20, 0, 0, 2);
    h.write32(kFrameCount, 20);                   // cell 5
    h.call(marker_pass);
    const auto loads = h.calls_to(res_load_rotation);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].a[0], gv_view_matrix);
    ASSERT_EQ(h.calls_to(res_load_translation).size(), 1u);
    EXPECT_EQ(h.calls_to(res_load_translation)[0].a[0], gv_view_matrix);
    // Built in list order, so the chain runs from entry 4 back to entry 0.
    const std::vector<uint32_t> c = chain();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c, (std::vector<uint32_t>{kPackets + 48, kPackets + 24, kPackets}));
    const int16_t at[3][2] = {{0x100 - 8, -0x80}, {-0x300, 0x200 + 8}, {0x10, 0x20}};
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const uint32_t p = kPackets + 24 * k;
        const auto s = project(h, static_cast<int16_t>(at[k][0] - 0x80), static_cast<int16_t>(at[k][1] - 0x80), 0xA40);
        EXPECT_EQ(h.read8(p + 3), 5u);
        EXPECT_EQ(h.read32(p + 4), 0xE1000238u);
        EXPECT_EQ(h.read32(p + 8), 0x65CCCCCCu) << "the colour is not written";
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 12)), s[0]);
        EXPECT_EQ(static_cast<int16_t>(h.read16(p + 14)), s[1]);
        EXPECT_EQ(h.read32(p + 16), 0x3A5F40A0u);
        EXPECT_EQ(h.read32(p + 20), 0x00200020u);
    }
    EXPECT_EQ(h.read32(kOtWord) & 0xFF000000u, kOtWordTop);
    EXPECT_EQ(h.read32(kPacketPtr), kPackets + 72);
    EXPECT_EQ(h.read_bytes(0x1F800020, 6), (std::vector<uint8_t>{0x90, 0xFF, 0xA0, 0xFF, 0x40, 0x0A}))
        << "the last vertex stays in the scratchpad";
}

TEST_F(Markers, TheSpriteShowsSevenCellsForFourFramesEachInEvery128) {
    struct Case {
        uint32_t frame, u;
    };
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 32}, Case{20, 160}, Case{24, 192}, Case{27, 192}, Case{28, 0},
                          Case{127, 0}, Case{128, 0}, Case{132, 32}}) {
        SCOPED_TRACE(c.frame);
        reset_frame();
        put(0, 0, 0, 0, 0);
        h.write32(kFrameCount, c.frame);
        h.call(marker_pass);
        EXPECT_EQ(h.read8(kPackets + 16), c.u);
        EXPECT_EQ(h.read8(kPackets + 17), 0x40u);
    }
}

TEST_F(Markers, AShipTakesTheMarkersWithinItsReach) {
    struct Case {
        int16_t x, y;
        bool taken;
    };
    const Case cases[] = {{191, 0, true},   {192, 0, false}, {135, 135, true}, {136, 136, false},
                          {-191, 0, true},  {0, -192, false}, {0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        h.clear_records();
        place_ship(1, 1000, -500, 0);
        put(0, static_cast<int16_t>(1000 + c.x), static_cast<int16_t>(-500 + c.y), 0, 0);
        h.call(take_markers, {1});
        EXPECT_EQ(field(0, marker_rec::kind), c.taken ? 0 : 1);
        EXPECT_EQ(h.read32(ship(1) + obj_rec::weapon), c.taken ? 1u : 0u);
        EXPECT_EQ(h.calls_to(res_play_sound).size(), c.taken ? 1u : 0u);
    }
}

TEST_F(Markers, PowerUpsRaiseTheWeaponToTwoThenGiveTheBonusWithItsMessage) {
    place_ship(0, 800, -240, 0);
    h.write32(slot(0) + slot_rec::score, 1000);
    std::vector<uint32_t> weapons, scores;
    for (int n = 0; n < 4; ++n) {
        put(0, 800, -240, 0, 0);
        h.call(take_markers, {0});
        weapons.push_back(h.read32(ship(0) + obj_rec::weapon));
        scores.push_back(h.read32(slot(0) + slot_rec::score));
    }
    EXPECT_EQ(weapons, (std::vector<uint32_t>{1, 2, 2, 2}));
    EXPECT_EQ(scores, (std::vector<uint32_t>{1000, 1000, 1500, 2000}));
    const auto msgs = h.calls_to(add_message);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{msgs[0].a[0], msgs[0].a[1], msgs[0].a[2], msgs[0].a[3]}),
              (std::vector<uint32_t>{800 / 8 + 192, static_cast<uint32_t>(-240 / 8 + 120), gv_bonus_text, 0}));
    EXPECT_EQ(h.read32(gv_messages + message_rec::text), gv_bonus_text);
    const auto sounds = h.calls_to(res_play_sound);
    ASSERT_EQ(sounds.size(), 4u);
    for (const CallRecord& s : sounds) EXPECT_EQ(s.a[0], 13u);
    EXPECT_LT(msgs[0].seq, sounds[2].seq) << "the message, then the sound";
}

TEST_F(Markers, SeveralMarkersInOneCallEachPlayTheSoundAndOtherKindsGiveNothing) {
    place_ship(1, 0, 0, 2);
    put(0, 10, 10, 0, 0, 3);
    put(1, 500, 0, 0, 0);
    put(3, -10, 0, 0, 0, 0x7FFF);
    put(4, 0, 100, 0, 0, 0);                      // a free entry near the ship
    h.call(take_markers, {1});
    EXPECT_EQ(field(0, marker_rec::kind), 0);
    EXPECT_EQ(field(1, marker_rec::kind), 1);
    EXPECT_EQ(field(3, marker_rec::kind), 0);
    EXPECT_EQ(h.calls_to(res_play_sound).size(), 2u);
    EXPECT_TRUE(h.calls_to(add_message).empty());
    EXPECT_EQ(h.read32(slot(1) + slot_rec::score), 0u);
    EXPECT_EQ(h.read32(ship(1) + obj_rec::weapon), 2u);
}

}  // namespace
}  // namespace pftest
