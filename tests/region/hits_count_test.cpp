// The referee's count clock and display, and the recovery pass with the knock-down count, as
// the per-frame update runs them (the glove passes stay closed or find nothing in reach).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hits_fixture.h"

namespace hits_test {
namespace {

class HitsCount : public HitsHost {};

// ---- the count clock and the display ----

// The display runs down and is cleared once its low byte reaches 0; the clock runs while a
// player is down and stops at 0; with nobody down both words are cleared.
TEST_F(HitsCount, ClockAndDisplayRunDown) {
    struct Case {
        uint16_t flags, display, clock;
        uint16_t display_after, clock_after;
    };
    const Case cases[] = {
        {0x0000, 0x0305, 300, 0, 0},            // nobody down: both cleared
        {0x0040, 0x0305, 300, 0x0304, 299},
        {0x0080, 0x0301, 300, 0, 299},           // low byte 1 -> the word 0
        {0x0040, 0x0100, 300, 0x00FF, 299},      // low byte 0 -> 0xFF stays
        {0x0040, 0, 0, 0, 0},                    // the clock stops at 0
        {0x00C0, 0, 660, 0, 659},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.display << " " << c.clock);
        h.write16(gv_scene_flags, c.flags);
        h.write16(gv_count_display, c.display);
        h.write16(gv_down_count, c.clock);
        update();
        EXPECT_EQ(h.read16(gv_count_display), c.display_after);
        EXPECT_EQ(h.read16(gv_down_count), c.clock_after);
        EXPECT_EQ(sounds().size(), 0u);
    }
}

// A call comes when the new clock value lies in 0..539 and leaves 59 modulo 60: sound
// gv_count_sounds[r2 & 7] + 16 at levels 4096 with the third value 2816 + (r1 & 0x1FF), and
// the number (540 - clock) / 60 for 60 frames.
TEST_F(HitsCount, CountCallsAndNumbers) {
    struct Case {
        uint16_t clock;      // before the frame
        bool call;
        uint16_t display;    // after the frame, with a call
    };
    const Case cases[] = {
        {541, false, 0}, {540, true, 0x003C}, {480, true, 0x013C}, {420, true, 0x023C},
        {120, true, 0x073C}, {60, true, 0x083C}, {59, false, 0}, {1, false, 0}, {0, false, 0}, {61, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        h.write16(gv_scene_flags, 0x0020 | 0x0040);
        h.write16(gv_count_display, 0);
        h.write16(gv_down_count, c.clock);
        update();
        const auto s = sounds();
        ASSERT_EQ(s.size(), c.call ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_count_display), c.display);
        if (!c.call) {
            EXPECT_EQ(draws().size(), 0u);
            continue;
        }
        const auto d = draws();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(s16(s[0].arg(0)), count_sound(d[1] & 7) + 16);
        EXPECT_EQ(s16(s[0].arg(1)), 4096);
        EXPECT_EQ(s16(s[0].arg(2)), 4096);
        EXPECT_EQ(s16(s[0].arg(3)), static_cast<int32_t>(2816 + (d[0] & 0x1FF)));
    }
}

// The calls need bit 0x20 with 0x100, 0x400 and 0x800 clear; the clock runs regardless.
TEST_F(HitsCount, CallsOnlyWhileLyingOutsideTheFight) {
    struct Case {
        uint16_t flags;
        bool call;
    };
    const Case cases[] = {{0x0060, true}, {0x0040, false}, {0x0160, false}, {0x0460, false}, {0x0860, false}, {0x0260, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        h.write16(gv_scene_flags, c.flags);
        h.write16(gv_down_count, 540);
        h.write16(gv_count_display, 0);
        update();
        EXPECT_EQ(sounds().size(), c.call ? 1u : 0u);
        EXPECT_EQ(h.read16(gv_down_count), 539u);
    }
}

// A knock-down's count over real frames: the first call 121 frames after 660, then every 60,
// numbers 0 to 8, each up for 60 frames.
TEST_F(HitsCount, CallsOfAWholeCount) {
    h.write16(gv_down_count, 660);
    std::vector<uint32_t> call_frames, numbers;
    for (uint32_t f = 1; f <= 660; ++f) {
        h.write16(gv_scene_flags, 0x0060);
        update();
        if (!sounds().empty()) {
            call_frames.push_back(f);
            numbers.push_back(h.read16(gv_count_display) >> 8);
        }
        if (f == 181) {
            EXPECT_EQ(h.read16(gv_count_display), 0x013Cu);
        }
        if (f == 180) {
            EXPECT_EQ(h.read16(gv_count_display), 0x0001u) << "the first number shows until 59 frames after its call";
        }
    }
    EXPECT_EQ(call_frames, (std::vector<uint32_t>{121, 181, 241, 301, 361, 421, 481, 541, 601}));
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// ---- the recovery pass ----

// The cap grows back by the fast step (a player down or the fight bit) or the standing step
// (slower with fatigue), up to 16384; the health by ((cap - health) >> 7) - 4 within 6..32,
// plus the cap's step, up to the cap.
TEST_F(HitsCount, HealthAndCapRecover) {
    struct Case {
        uint16_t flags;
        int32_t cap, health;
        int16_t fatigue;
        int32_t cap_after, health_after;
    };
    const Case cases[] = {
        {0x0000, 16384, 16384, 0, 16384, 16384},   // full: nothing
        {0x0000, 0, 0, 0, 1, 1},                   // standing: 1 a frame; the health held at the cap
        {0x0000, 16383, 16000, 144, 16384, 16007}, // t = -1 -> 6, plus 1
        {0x0000, -16383, -16383, 0, -16372, -16372}, // d = 32767: q = 704 / 64 = 11
        {0x0000, -16383, -16383, -20, -16367, -16367}, // 704 / 44 = 16
        {0x0000, -16383, -16383, -30, -16367, -16367}, // 704 / 34 = 20 -> 16
        {0x0000, 0, 0, -65, 16, 16},               // the divisor -1: -256 / -1 = 256 -> 16
        {0x0000, 0, 0, -64, 1, 1},                 // the divisor 0: the guest's break, a quotient of at most 1
        {0x0080, 0, 100, 0, 13, 100},              // down: (6144 + 768) >> 9 = 13; health above the cap
        {0x0080, 10000, 0, 0, 10006, 38},          // e < 0 -> 0: 1 -> 6; t = 78 - 4 -> 32, plus 6
        {0x0100, 16380, 16000, 0, 16384, 16012},   // the fight bit: 6, the cap cut at 16384; t = 6
        {0x0080, -16383, -20000, 0, -16351, -19944}, // c = 45 -> 32; t = 28 - 4, plus 32
        {0x0000, 16384, 0, 0, 16384, 32},          // g = 16384: t = 124 -> 32
        {0x0000, 16384, 16300, 0, 16384, 16306},   // t = -4 -> 6
        {0x0000, 16384, 16380, 0, 16384, 16384},   // 16386 cut to the cap
        {0x0000, 16384, 16384 + 100, 0, 16384, 16484}, // above the cap: g < 0, nothing
        {0x0080, 16384, 17000, 0, 16384, 17000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " cap " << c.cap << " health " << c.health << " fatigue " << c.fatigue);
        for (uint32_t i = 0; i < 2; ++i) {
            set32(i, P::hud_vals + 4, static_cast<uint32_t>(c.cap));
            set32(i, P::hud_vals, static_cast<uint32_t>(c.health));
            set16(i, P::fatigue, c.fatigue);
        }
        h.write16(gv_scene_flags, c.flags);
        update();
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(static_cast<int32_t>(field32(i, P::hud_vals + 4)), c.cap_after) << i;
            EXPECT_EQ(static_cast<int32_t>(field32(i, P::hud_vals)), c.health_after) << i;
        }
    }
}

// Bit 0x800: neither player's values, frame or down bit change.
TEST_F(HitsCount, StopBitSkipsThePass) {
    set32(0, P::hud_vals, 0);
    set32(1, P::hud_vals + 4, 0);
    set16(0, P::frame, 5);
    h.write16(gv_scene_flags, 0x0A00);
    update();
    EXPECT_EQ(field32(0, P::hud_vals), 0u);
    EXPECT_EQ(field32(1, P::hud_vals + 4), 0u);
    EXPECT_EQ(field16(0, P::frame), 5);
    EXPECT_EQ(h.read16(gv_scene_flags), 0x0A20u) << "only the frame step's bit 0x20 (player 0 lies)";
}

// The count: frame runs down only in the counting state; 1 counts the player out; the down
// bit follows whether frame is 0.
TEST_F(HitsCount, KnockDownCount) {
    struct Case {
        uint16_t flags;
        int16_t frame;
        int16_t frame_after;
        bool out;
    };
    const Case cases[] = {
        {0x0200, 660, 659, false}, {0x0600, 660, 660, false}, {0x0300, 100, 100, false},
        {0x0200, 2, 1, false}, {0x0200, 1, -1, true}, {0x0200, -1, -2, false}, {0x0200, 0, 0, false},
    };
    for (uint32_t k = 0; k < 2; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "player " << k << " flags " << c.flags << " frame " << c.frame);
            reset();
            set16(k, P::frame, c.frame);
            h.write16(gv_scene_flags, static_cast<uint16_t>(c.flags | (c.frame == 0 ? (0x40u << k) : 0u)));
            h.write16(gv_count_display, 0);
            h.write16(gv_down_count, 0);
            update();
            EXPECT_EQ(field16(k, P::frame), c.frame_after);
            const uint16_t flags = static_cast<uint16_t>(h.read16(gv_scene_flags));
            EXPECT_EQ((flags & (0x40u << k)) != 0, c.frame != 0) << "down bit";
            EXPECT_EQ((flags & (0x4000u << k)) != 0, c.out);
            EXPECT_EQ((field16(k, P::flags) & 0x10) != 0, c.out);
            if (c.out) {
                EXPECT_EQ(h.read16(gv_count_display), 0x093Cu) << "9 for 60 frames";
            }
            EXPECT_EQ(field16(k ^ 1, P::frame), 0);
        }
    }
}

// Both counted out in one frame: player 0's bits first, then player 1's.
TEST_F(HitsCount, BothCountedOut) {
    set16(0, P::frame, 1);
    set16(1, P::frame, 1);
    h.write16(gv_scene_flags, 0x02C0);
    update();
    EXPECT_EQ(h.read16(gv_scene_flags), 0xC2E0u) << "0x20 from the frame steps of the lying players";
    uint32_t first_out = 0;
    for (const WriteRecord& w : h.writes_in(gv_scene_flags, gv_scene_flags + 2))
        if (first_out == 0 && (w.value & 0xC000u) != 0) first_out = w.value & 0xC000u;
    EXPECT_EQ(first_out, 0x4000u);
}

// Over real frames in the fight (bit 0x200 alone, bit 0x20 cleared before each frame as the round
// frame routine does): a punch knocks player 1 down, the referee counts 0 to 8 while player 1
// lies and recovers, and counts it out 660 frames on.
TEST_F(HitsCount, KnockDownCountedOut) {
    set32(1, P::hud_vals, 0);
    glove(0, 1, {0, 0, 0}, {0, 0, -10});
    hit_point(1, {0, 0, 30});
    h.write16(gv_scene_flags, 0x0200);
    update();
    ASSERT_EQ(field16(1, P::frame), knocked_frame);
    ASSERT_EQ(s16_at(gv_down_count), 660);
    EXPECT_EQ(h.read16(gv_scene_flags) & 0xC0u, 0x80u);
    const int32_t health_down = static_cast<int32_t>(field32(1, P::hud_vals));
    EXPECT_LT(health_down, 0);
    set_apart();
    std::vector<uint32_t> numbers;
    uint32_t out_frame = 0;
    for (uint32_t f = 1; f <= 661; ++f) {
        const uint16_t flags = static_cast<uint16_t>((h.read16(gv_scene_flags) & ~0x0120u) | 0x0200u);
        h.write16(gv_scene_flags, flags);
        update();
        if (!sounds().empty()) numbers.push_back(h.read16(gv_count_display) >> 8);
        if (out_frame == 0 && (h.read16(gv_scene_flags) & 0x8000u)) out_frame = f;
    }
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(out_frame, 660u);
    EXPECT_EQ(field16(1, P::frame), -2) << "still counting after the count-out";
    EXPECT_TRUE(field16(1, P::flags) & 0x10);
    EXPECT_EQ(h.read16(gv_scene_flags) & 0x40u, 0u) << "player 0 stands";
    EXPECT_GT(static_cast<int32_t>(field32(1, P::hud_vals)), health_down) << "the health recovered while down";
}

}  // namespace
}  // namespace hits_test
