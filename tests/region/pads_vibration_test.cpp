// The vibration levels (0x80112FD4) and the vibration requests (0x80117DA4, 0x80117DF4,
// 0x80117E0C, 0x80117E24): the timers and the strength of gv_vib_level turned into the
// actuator bytes of gv_pad_actuators, per controller kind, player and option.
#include <gtest/gtest.h>

#include "pads_fixture.h"

namespace pads_test {
namespace {

class Vibration : public PadsHost {
protected:
    void SetUp() override {
        PadsHost::SetUp();
        for (uint32_t n = 0; n < 2; ++n) h.write16(records[n] + region_player_rec::port, n);
        h.write32(gv_options, region_image::vib_option_mask(0) | region_image::vib_option_mask(1));
        h.write16(gv_ctrl_flags, ctrl_human0 | ctrl_human1);
    }
    void kind(uint32_t k, uint16_t bits) {
        const uint16_t f = static_cast<uint16_t>(h.read16(gv_ctrl_flags) & ~(ctrl_kinds << (2 * k)));
        h.write16(gv_ctrl_flags, f | static_cast<uint16_t>(bits << (2 * k)));
    }
    void timers(uint32_t k, uint16_t p, uint16_t s, uint16_t r) {
        h.write16(pulse(k), p);
        h.write16(strength(k), s);
        h.write16(rumble(k), r);
    }
    std::vector<uint32_t> timers(uint32_t k) {
        return {h.read16(pulse(k)), h.read16(strength(k)), h.read16(rumble(k))};
    }
    // One pass, with the frame end's clearing of the actuator bytes before it.
    void pass() {
        for (uint32_t k = 0; k < 2; ++k) {
            h.write8(act(k) + pad_act::first, 0);
            h.write8(act(k) + pad_act::second, 0);
        }
        h.call(rg_vib_update);
    }
    std::pair<uint32_t, uint32_t> bytes(uint32_t k) {
        return {h.read8(act(k) + pad_act::first), h.read8(act(k) + pad_act::second)};
    }
};

// An extended pad: a pulse switches byte +2 on for its frames; a rumble raises the strength to
// its timer + 128 (255 from 256 on), which goes out as byte +3; the larger of the two wins.
TEST_F(Vibration, AnExtendedPadGetsTheSwitchAndTheStrength) {
    struct Case {
        uint16_t pulse, strength, rumble;
        uint32_t first, second;
        std::vector<uint32_t> after;   // pulse, strength, rumble
    };
    const Case cases[] = {
        {3, 0, 0, 1, 0, {2, 0, 0}},
        {1, 0, 0, 1, 0, {0, 0, 0}},
        {0, 0, 0, 0, 0, {0, 0, 0}},
        {0, 0, 200, 0, 255, {0, 0, 199}},      // 328: capped
        {0, 0, 128, 0, 255, {0, 0, 127}},      // 256, the first value capped (not its low byte 0)
        {0, 0, 127, 0, 255, {0, 0, 126}},      // 255, the last one not capped
        {0, 0, 50, 0, 178, {0, 0, 49}},
        {0, 200, 50, 0, 200, {0, 0, 49}},      // a stronger request wins
        {0, 178, 50, 0, 178, {0, 0, 49}},
        {2, 0x1A0, 0, 1, 0xA0, {1, 0, 0}},     // the strength's low byte
    };
    for (uint32_t k = 0; k < 2; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << k << " pulse " << c.pulse << " strength " << c.strength
                                            << " rumble " << c.rumble);
            kind(k, ctrl_extended);
            kind(1 - k, 0);
            timers(k, c.pulse, c.strength, c.rumble);
            pass();
            EXPECT_EQ(bytes(k), std::make_pair(c.first, c.second));
            EXPECT_EQ(timers(k), c.after);
        }
    }
}

// A rumble fades by one a frame once its floor is below 255; a pulse of three frames.
TEST_F(Vibration, ARumbleFadesAndAPulseEnds) {
    kind(0, ctrl_extended);
    kind(1, ctrl_extended);
    timers(0, 3, 0, 0);
    timers(1, 0, 0, 129);
    std::vector<uint32_t> first, second;
    for (int i = 0; i < 5; ++i) {
        pass();
        first.push_back(bytes(0).first);
        second.push_back(bytes(1).second);
    }
    EXPECT_EQ(first, (std::vector<uint32_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(second, (std::vector<uint32_t>{255, 255, 255, 254, 253}));
}

// A plain pad: the level (192 for a pulse, plus the strength) in classes of 32, at most 7,
// sends the class's pattern byte of the frame as byte +2; class 0 sends nothing.
TEST_F(Vibration, APlainPadGetsThePatternOfItsClass) {
    struct Case {
        uint16_t pulse, strength, rumble, frame;
        uint32_t first;
    };
    using region_image::vib_pattern;
    const Case cases[] = {
        {1, 0, 0, 0, vib_pattern(6, 0)},          // the pulse alone: 192
        {0, 255, 0, 0, vib_pattern(7, 0)},
        {0, 31, 0, 0, 0},                         // class 0
        {0, 32, 0, 0, vib_pattern(1, 0)},
        {0, 255, 0, 0, vib_pattern(7, 0)},        // the last of class 7 below the cap
        {0, 256, 0, 0, vib_pattern(7, 0)},        // class 8, held at 7
        {1, 255, 0, 0, vib_pattern(7, 0)},        // 447
        {0, 0, 10, 0, vib_pattern(4, 0)},         // the rumble's floor 138
        {0, 0, 200, 0, vib_pattern(7, 0)},        // the floor 328, capped at 255
        {1, 0, 0, 5, vib_pattern(6, 2)},          // column (frame >> 1) & 7
        {1, 0, 0, 15, vib_pattern(6, 7)},
        {1, 0, 0, 16, vib_pattern(6, 0)},
    };
    for (uint32_t k = 0; k < 2; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << k << " pulse " << c.pulse << " strength " << c.strength
                                            << " rumble " << c.rumble << " frame " << c.frame);
            kind(k, ctrl_plain);
            kind(1 - k, 0);
            timers(k, c.pulse, c.strength, c.rumble);
            h.write16(gv_frame_count, c.frame);
            pass();
            EXPECT_EQ(bytes(k), std::make_pair(c.first, 0u));
            EXPECT_EQ(h.read16(strength(k)), 0u);
            EXPECT_EQ(h.read16(pulse(k)), c.pulse ? c.pulse - 1u : 0u);
        }
    }
}

// Who is vibrated: a computer player's timers count and its strength clears, but no byte is
// sent; with its option off, or without a known controller, nothing of the player changes.
// Each player drives the port of its record, and player 1 reads bit 0x8000.
TEST_F(Vibration, OnlyAHumanWithItsOptionOnIsVibrated) {
    struct Case {
        const char* what;
        uint16_t ctrl;
        uint32_t options;
        uint16_t port0;      // player 0's port (player 1 keeps port 1)
        std::vector<uint32_t> timers0, timers1;
        std::pair<uint32_t, uint32_t> bytes0, bytes1;
    };
    const uint32_t both = region_image::vib_option_mask(0) | region_image::vib_option_mask(1);
    const uint16_t ext = ctrl_extended | ctrl_extended << 2;
    const Case cases[] = {
        {"both humans", ctrl_human0 | ctrl_human1 | ext, both, 0, {1, 0, 1}, {1, 0, 1}, {1, 130}, {1, 130}},
        {"player 1 a computer", ctrl_human0 | ext, both, 0, {1, 0, 1}, {1, 0, 1}, {1, 130}, {0, 0}},
        {"player 0 a computer", ctrl_human1 | ext, both, 0, {1, 0, 1}, {1, 0, 1}, {0, 0}, {1, 130}},
        {"player 0's option off", ctrl_human0 | ctrl_human1 | ext, region_image::vib_option_mask(1), 0,
         {2, 7, 2}, {1, 0, 1}, {0, 0}, {1, 130}},
        {"port 1 without a known kind", ctrl_human0 | ctrl_human1 | ctrl_extended | ctrl_kinds << 2, both, 0,
         {1, 0, 1}, {2, 7, 2}, {1, 130}, {0, 0}},
        {"player 1 a computer on a plain pad", ctrl_human0 | ctrl_extended | ctrl_plain << 2, both, 0,
         {1, 0, 1}, {1, 0, 1}, {1, 130}, {0, 0}},
        {"player 0 on port 1: two passes over it", ctrl_human0 | ctrl_human1 | ext, both, 1,
         {2, 7, 2}, {0, 0, 0}, {0, 0}, {1, 129}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.write16(gv_ctrl_flags, c.ctrl);
        h.write32(gv_options, c.options);
        h.write16(records[0] + region_player_rec::port, c.port0);
        timers(0, 2, 7, 2);
        timers(1, 2, 7, 2);
        pass();
        EXPECT_EQ(timers(0), c.timers0);
        EXPECT_EQ(timers(1), c.timers1);
        EXPECT_EQ(bytes(0), c.bytes0);
        EXPECT_EQ(bytes(1), c.bytes1);
    }
}

// The setters: the pulse and rumble by the port's bit 0, the strength by its s16 index (port 2
// reaches port 0's rumble timer); 16 bits kept; v0 the array's base. The clear: the six words.
TEST_F(Vibration, TheRequestsReplaceWhatWasThere) {
    struct Case {
        uint32_t routine, a0, a1;
        uint32_t word, value, v0;
    };
    const Case cases[] = {
        {rg_vib_pulse, 0, 9, pulse(0), 9, pulse(0)},
        {rg_vib_pulse, 3, 9, pulse(1), 9, pulse(0)},
        {rg_vib_pulse, 1, 0x12345, pulse(1), 0x2345, pulse(0)},
        {rg_vib_pulse, 0, 0, pulse(0), 0, pulse(0)},
        {rg_vib_rumble, 2, 40, rumble(0), 40, rumble(0)},
        {rg_vib_rumble, 1, 40, rumble(1), 40, rumble(0)},
        {rg_vib_strength, 1, 200, strength(1), 200, strength(0)},
        {rg_vib_strength, 2, 200, rumble(0), 200, strength(0)},
        {rg_vib_strength, 0x10000, 200, strength(0), 200, strength(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.routine << " a0 " << c.a0);
        for (uint32_t k = 0; k < 2; ++k) timers(k, 0x5555, 0x5555, 0x5555);
        h.clear_records();
        EXPECT_EQ(h.call(c.routine, {c.a0, c.a1}), c.v0);
        const auto w = h.writes();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].addr, c.word);
        EXPECT_EQ(w[0].width, 2u);
        EXPECT_EQ(h.read16(c.word), c.value);
    }
    for (uint32_t k = 0; k < 2; ++k) timers(k, 1, 2, 3);
    h.write16(gv_vib_level - 2, 0x7777);
    h.write16(gv_vib_level + 12, 0x7777);
    EXPECT_EQ(h.call(rg_vib_clear), rumble(1));
    EXPECT_EQ(timers(0), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(timers(1), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(h.read16(gv_vib_level - 2), 0x7777u);
    EXPECT_EQ(h.read16(gv_vib_level + 12), 0x7777u);
}

}  // namespace
}  // namespace pads_test
