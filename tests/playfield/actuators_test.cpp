// The actuator pulses of the controller slots: the starter (0x8013E874) with its gate and
// its two motors, and the timer (0x8013E8D0) counting pulses out, for both slots.
#include <gtest/gtest.h>

#include <cstdint>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;

constexpr uint32_t slot(uint32_t i) { return gv_slots + slot_rec::size * i; }

class Actuators : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        h.fill(gv_slots, slot_rec::size * 2, 0);
    }
    void set(uint32_t i, uint16_t gate, uint8_t m0, uint8_t m1, uint16_t t0, uint16_t t1) {
        h.write16(slot(i) + slot_rec::vibration, gate);
        h.write8(slot(i) + slot_rec::motor, m0);
        h.write8(slot(i) + slot_rec::motor + 1, m1);
        h.write16(slot(i) + slot_rec::motor_time, t0);
        h.write16(slot(i) + slot_rec::motor_time + 2, t1);
    }
    uint8_t motor(uint32_t i, uint32_t m) { return static_cast<uint8_t>(h.read8(slot(i) + slot_rec::motor + m)); }
    uint16_t time(uint32_t i, uint32_t m) { return static_cast<uint16_t>(h.read16(slot(i) + slot_rec::motor_time + 2 * m)); }
};

TEST_F(Actuators, StarterStoresLevelAndFramesOnlyThroughAnOpenGate) {
    struct Case {
        uint32_t slot;
        uint16_t gate;
        uint32_t motor, level, frames;
        uint32_t v0;
        uint8_t m0, m1;
        uint16_t t0, t1;
    };
    const Case cases[] = {
        {0, 0, 1, 200, 15, 0, 0x11, 0x22, 3, 4},        // gate closed: nothing
        {1, 1, 1, 200, 15, 1, 0x11, 200, 3, 15},
        {0, 0xFFFF, 0, 1, 5, 1, 1, 0x22, 5, 4},         // any non-zero gate is open
        {1, 1, 0, 0x1C8, 0x10005, 1, 0xC8, 0x22, 5, 4}, // low byte, low halfword
        {0, 1, 2, 200, 15, 1, 0x11, 0x22, 3, 4},        // no third motor: nothing, still 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " gate " << c.gate << " motor " << c.motor);
        set(0, 0, 0x77, 0x77, 9, 9);
        set(1, 0, 0x77, 0x77, 9, 9);
        set(c.slot, c.gate, 0x11, 0x22, 3, 4);
        EXPECT_EQ(h.call(set_vibration, {c.slot, c.motor, c.level, c.frames}), c.v0);
        EXPECT_EQ(motor(c.slot, 0), c.m0);
        EXPECT_EQ(motor(c.slot, 1), c.m1);
        EXPECT_EQ(time(c.slot, 0), c.t0);
        EXPECT_EQ(time(c.slot, 1), c.t1);
        EXPECT_EQ(motor(1 - c.slot, 0), 0x77u) << "the other slot is left";
        if (c.gate) {
            EXPECT_EQ(h.reg(reg::v1), slot(c.slot));
        }
    }
    // A second pulse on the same motor replaces the first.
    set(0, 1, 0, 0, 0, 0);
    h.call(set_vibration, {0, 1, 200, 15});
    h.call(set_vibration, {0, 1, 50, 2});
    EXPECT_EQ(motor(0, 1), 50u);
    EXPECT_EQ(time(0, 1), 2u);
}

TEST_F(Actuators, TimerCountsPulsesOutAndAClosedGateSilencesBothMotors) {
    struct Case {
        uint16_t gate;
        uint16_t t0, t1;
        uint8_t m0, m1;              // after one call
        uint16_t t0_after, t1_after;
    };
    const Case cases[] = {
        {0, 5, 0x8000, 0, 0, 5, 0x8000},        // closed: levels 0, times kept
        {1, 1, 2, 0x80, 0x40, 0, 1},            // counting down, levels kept
        {1, 0, 0x8000, 0, 0, 0, 0x8000},        // out (0 or negative): level 0, time kept
        {1, 0x7FFF, 0xFFFF, 0x80, 0, 0x7FFE, 0xFFFF},
    };
    for (uint32_t s : {0u, 1u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << s << " gate " << c.gate << " times " << c.t0 << ", " << c.t1);
            set(0, 1, 0x33, 0x33, 50, 50);
            set(1, 1, 0x33, 0x33, 50, 50);
            set(s, c.gate, 0x80, 0x40, c.t0, c.t1);
            h.call(vibration_timer);
            EXPECT_EQ(motor(s, 0), c.m0);
            EXPECT_EQ(motor(s, 1), c.m1);
            EXPECT_EQ(time(s, 0), c.t0_after);
            EXPECT_EQ(time(s, 1), c.t1_after);
            EXPECT_EQ(time(1 - s, 0), 49u) << "the other slot counts too";
        }
    }
    // A pulse of 2 frames keeps its level for two calls and is off after the third.
    set(0, 1, 0x80, 0, 2, 0);
    const uint8_t levels[3] = {0x80, 0x80, 0};
    for (uint8_t l : levels) {
        h.call(vibration_timer);
        EXPECT_EQ(motor(0, 0), l);
    }
}

}  // namespace
