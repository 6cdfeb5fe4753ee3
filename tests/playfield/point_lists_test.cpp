// The playfield's shot lists: allocation and clearing, the player-shot and object-shot
// adders, the double shot, the rotation loader and the three-way spreads (MVMVA on the
// host's GTE).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "host/hardware/gte_slots.h"
#include "host/resident/heap.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t spread_object = 0x801395B8;

constexpr uint32_t kPlayerList = 0x80120000;
constexpr uint32_t kObjectList = 0x80121000;
constexpr uint32_t kPos = 0x80100300;
constexpr uint32_t kDir = 0x80100310;

struct Shot {
    int16_t x = 0, y = 0, z = 0;
    uint8_t owner = 0, active = 0;
    int16_t dx = 0, dy = 0;
    bool operator==(const Shot& o) const {
        return x == o.x && y == o.y && z == o.z && owner == o.owner && active == o.active && dx == o.dx && dy == o.dy;
    }
};
std::ostream& operator<<(std::ostream& os, const Shot& s) {
    return os << "{" << s.x << "," << s.y << "," << s.z << " own " << int{s.owner} << " act " << int{s.active}
              << " dir " << s.dx << "," << s.dy << "}";
}

class PointLists : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.write32(gv_player_shots, kPlayerList);
        h.write32(gv_object_shots, kObjectList);
        free_all();
    }
    void free_all() {
        h.fill(kPlayerList, player_shot_count * 12, 0);
        h.fill(kObjectList, object_shot_count * 12, 0);
    }
    Shot shot(uint32_t list, uint32_t i) {
        const uint32_t e = list + 12 * i;
        return Shot{static_cast<int16_t>(h.read16(e)),     static_cast<int16_t>(h.read16(e + 2)),
                    static_cast<int16_t>(h.read16(e + 4)), static_cast<uint8_t>(h.read8(e + 6)),
                    static_cast<uint8_t>(h.read8(e + 7)),  static_cast<int16_t>(h.read16(e + 8)),
                    static_cast<int16_t>(h.read16(e + 10))};
    }
    std::vector<uint32_t> active(uint32_t list, uint32_t n) {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < n; ++i)
            if (h.read8(list + 12 * i + 7) != 0) out.push_back(i);
        return out;
    }
    void set_pos(uint32_t x, uint32_t y) {
        h.write32(kPos, x);
        h.write32(kPos + 4, y);
    }
    void set_dir(int16_t x, int16_t y, int16_t z = 0) {
        h.write16(kDir, static_cast<uint16_t>(x));
        h.write16(kDir + 2, static_cast<uint16_t>(y));
        h.write16(kDir + 4, static_cast<uint16_t>(z));
        h.write16(kDir + 6, 0);
    }
    std::array<uint32_t, 5> rotation() {
        std::array<uint32_t, 5> rt{};
        for (uint8_t i = 0; i < 5; ++i) rt[i] = gte_slots::read_ctrl(&h.cpu(), i);
        rt[4] &= 0xFFFF;
        return rt;
    }
};

TEST_F(PointLists, AllocationTakesBothBlocksFromTheHeap) {
    auto heap = install_heap(h);
    h.call(shots_alloc);
    ASSERT_EQ(heap->blocks.size(), 2u);
    EXPECT_EQ(heap->blocks[0].size, 0x120u);
    EXPECT_EQ(heap->blocks[1].size, 0x180u);
    EXPECT_EQ(h.read32(gv_player_shots), heap->blocks[0].addr);
    EXPECT_EQ(h.read32(gv_object_shots), heap->blocks[1].addr);
}

// The clears write only the active byte of each entry of their own list.
TEST_F(PointLists, ClearsTouchOnlyTheActiveBytes) {
    struct Case {
        uint32_t routine, list, entries;
    };
    for (const Case& c : {Case{player_shots_clear, kPlayerList, 24}, Case{object_shots_clear, kObjectList, 32}}) {
        SCOPED_TRACE(c.entries);
        h.fill(kPlayerList, 0x400, 0xAB);
        h.fill(kObjectList, 0x400, 0xAB);
        h.clear_records();
        h.call(c.routine);
        const auto w = h.writes();
        ASSERT_EQ(w.size(), c.entries);
        for (uint32_t i = 0; i < c.entries; ++i) EXPECT_EQ(w[i].addr, c.list + 12 * i + 7);
        for (uint32_t a = c.list; a < c.list + 0x400; ++a) {
            const bool cleared = a < c.list + 12 * c.entries && (a - c.list) % 12 == 7;
            ASSERT_EQ(h.read8(a), cleared ? 0u : 0xABu) << std::hex << a;
        }
    }
}

TEST_F(PointLists, APlayerShotStartsOneStepAhead) {
    struct Case {
        const char* what;
        uint32_t x, y;
        int16_t dx, dy;
        Shot expected;
    };
    const Case cases[] = {
        {"along +x", 100, 200, 0x1000, 0, {228, 200, 0xA40, 2, 1, 0x1000, 0}},
        {"along -x", 100, 200, -0x1000, 0, {-28, 200, 0xA40, 2, 1, -0x1000, 0}},
        {"a component of -1 moves by -1", 100, 200, -1, -0x800, {99, 136, 0xA40, 2, 1, -1, -0x800}},
        {"no direction stays put", 5, 6, 0, 0, {5, 6, 0xA40, 2, 1, 0, 0}},
        {"words past 16 bits keep their low halves", 0x10064, 0xFFFF0001, 0x1000, 0x1000,
         {0xE4, 0x81, 0xA40, 2, 1, 0x1000, 0x1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all();
        set_pos(c.x, c.y);
        set_dir(c.dx, c.dy, 0x777);
        h.call(emit_single, {kPos, kDir, 0x102});
        EXPECT_EQ(shot(kPlayerList, 0), c.expected);
        EXPECT_EQ(active(kPlayerList, 24), std::vector<uint32_t>{0});
    }
}

// The adders take the lowest free entry; a full list drops the shot without a write.
TEST_F(PointLists, TheLowestFreeEntryTakesTheShot) {
    set_pos(1, 2);
    set_dir(0, 0x1000);
    for (uint32_t i : {0u, 1u, 3u}) h.write8(kPlayerList + 12 * i + 7, 1);
    h.call(emit_single, {kPos, kDir, 1});
    EXPECT_EQ(active(kPlayerList, 24), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(shot(kPlayerList, 2).y, 2 + 128);
    for (uint32_t i = 0; i < 24; ++i) h.write8(kPlayerList + 12 * i + 7, 1);
    h.clear_records();
    h.call(emit_single, {kPos, kDir, 1});
    EXPECT_TRUE(h.writes().empty());
    EXPECT_EQ(h.read8(kPlayerList + 12 * 24 + 7), 0u);   // the word after the list stays
}

// How many entries of the object list a level opens: (level * 32) / 100, at most 32.
TEST_F(PointLists, TheLevelBoundsTheObjectList) {
    struct Case {
        int32_t level;
        uint32_t n;
    };
    const Case cases[] = {{-5, 0},  {0, 0},   {3, 0},   {4, 1},   {6, 1},    {7, 2},    {9, 2},   {10, 3},
                          {50, 16}, {96, 30}, {97, 31}, {99, 31}, {100, 32}, {101, 32}, {200, 32}};
    set_pos(0x40, 0x50);
    set_dir(0x100, -0x200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        free_all();
        h.write32(gv_play + play_rec::level, static_cast<uint32_t>(c.level));
        for (int k = 0; k < 34; ++k) h.call(add_object_shot, {kPos, kDir, 1});
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < c.n; ++i) expected.push_back(i);
        EXPECT_EQ(active(kObjectList, 32), expected);
    }
}

TEST_F(PointLists, AnObjectShotStartsWhereItIsFired) {
    struct Case {
        const char* what;
        int16_t dx, dy;
        Shot expected;
    };
    const Case cases[] = {
        {"aimed", 0x0B50, -0x0B50, {-300, 0x7FF, 0xA40, 1, 1, 0x0B50, -0x0B50}},
        {"no direction flies along +y", 0, 0, {-300, 0x7FF, 0xA40, 1, 1, 0, 0x1000}},
        {"x only keeps its direction", 0x1000, 0, {-300, 0x7FF, 0xA40, 1, 1, 0x1000, 0}},
        {"y only keeps its direction", 0, -0x1000, {-300, 0x7FF, 0xA40, 1, 1, 0, -0x1000}},
    };
    h.write32(gv_play + play_rec::level, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all();
        set_pos(static_cast<uint32_t>(-300), 0x107FF);
        set_dir(c.dx, c.dy);
        h.call(add_object_shot, {kPos, kDir, 1});
        EXPECT_EQ(shot(kObjectList, 0), c.expected);
        EXPECT_EQ(h.read16(kDir + 2), static_cast<uint16_t>(c.dy));   // the caller's vector stays
    }
}

TEST_F(PointLists, TheRotationLoaderTurnsBySixteenDegrees) {
    const std::array<uint32_t, 5> toward_minus_y = {0x04690F61, 0xFB970000, 0x00000F61, 0, 0x1000};
    const std::array<uint32_t, 5> toward_plus_y = {0xFB970F61, 0x04690000, 0x00000F61, 0, 0x1000};
    for (uint32_t a0 : {0u, 1u, 0x80000000u}) {
        SCOPED_TRACE(a0);
        for (uint8_t i = 0; i < 5; ++i) gte_slots::write_ctrl(&h.cpu(), i, 0x55555555);
        h.call(load_turn, {a0});
        EXPECT_EQ(rotation(), a0 == 0 ? toward_minus_y : toward_plus_y);
    }
}

TEST_F(PointLists, TheDoubleShotFiresBesideTheLine) {
    struct Case {
        int32_t x, y;
        int16_t dx, dy;
        int16_t ax, ay, bx, by;   // the two shots' starts
    };
    const Case cases[] = {
        {0, 0, 0x1000, 0, 128, 64, 128, -64},
        {1000, -1000, 0, 0x1000, 1000 - 64, -1000 + 128, 1000 + 64, -1000 + 128},
        {0, 0, -1, -1, -1 + 1, -1 - 1, -1 - 1, -1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        free_all();
        set_pos(static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y));
        set_dir(c.dx, c.dy);
        h.call(emit_double, {kPos, kDir, 2});
        ASSERT_EQ(active(kPlayerList, 24), (std::vector<uint32_t>{0, 1}));
        EXPECT_EQ(shot(kPlayerList, 0), (Shot{c.ax, c.ay, 0xA40, 2, 1, c.dx, c.dy}));
        EXPECT_EQ(shot(kPlayerList, 1), (Shot{c.bx, c.by, 0xA40, 2, 1, c.dx, c.dy}));
    }
    const auto calls = h.calls_to(emit_single);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].a[0], 0x1F800040u);
    EXPECT_EQ(calls.back().a[0], 0x1F800050u);
}

// The spreads: straight, turned toward +y, turned toward -y, each in its own free entry;
// the rotation of the last turn stays loaded.
TEST_F(PointLists, SpreadsAddThreeTurnedShots) {
    struct Case {
        const char* what;
        uint32_t routine, list, entries;
        int16_t dx, dy, dz;
        uint32_t free_entries;
        std::vector<std::array<int16_t, 2>> dirs;
    };
    const Case cases[] = {
        {"player, along +x", emit_three, kPlayerList, 24, 0x1000, 0, 0, 24,
         {{0x1000, 0}, {0x0F61, 0x0469}, {0x0F61, -0x0469}}},
        {"object, along +x", spread_object, kObjectList, 32, 0x1000, 0, 0, 32,
         {{0x1000, 0}, {0x0F61, 0x0469}, {0x0F61, -0x0469}}},
        {"player, along +y", emit_three, kPlayerList, 24, 0, 0x1000, 0x123, 24,
         {{0, 0x1000}, {-0x0469, 0x0F61}, {0x0469, 0x0F61}}},
        {"one free entry: the straight shot", emit_three, kPlayerList, 24, 0x1000, 0, 0, 1, {{0x1000, 0}}},
        {"two free entries: straight and toward +y", spread_object, kObjectList, 32, 0x1000, 0, 0, 2,
         {{0x1000, 0}, {0x0F61, 0x0469}}},
    };
    h.write32(gv_play + play_rec::level, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        free_all();
        for (uint32_t i = c.free_entries; i < c.entries; ++i) h.write8(c.list + 12 * i + 7, 1);
        set_pos(0, 0);
        set_dir(c.dx, c.dy, c.dz);
        h.call(c.routine, {kPos, kDir, 1});
        for (size_t k = 0; k < c.dirs.size(); ++k) {
            SCOPED_TRACE(k);
            const Shot s = shot(c.list, static_cast<uint32_t>(k));
            EXPECT_EQ(s.active, 1);
            EXPECT_EQ(s.dx, c.dirs[k][0]);
            EXPECT_EQ(s.dy, c.dirs[k][1]);
        }
        EXPECT_EQ(static_cast<int16_t>(h.read16(0x1F800024)), c.dz);   // z passes through
        EXPECT_EQ(rotation(), (std::array<uint32_t, 5>{0x04690F61, 0xFB970000, 0x00000F61, 0, 0x1000}));
    }
}

}  // namespace
