// The controller input decoding (0x801360F0), run from the playfield module in the reference
// host: the four pad words it forms from the two receive buffers (buttons active-low, stick
// direction bits past the thresholds, none when the status byte is 0xFF), the changed words
// against the previous call, the buffer pointers of both slots and the actuator timer step
// it ends with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "host/testing/pad_buffers.h"
#include "host/testing/psxhost_gtest.h"

namespace {

using namespace psxhost;
constexpr uint32_t decode_resume = 0x8013625C;
constexpr uint32_t high_ones = 0xFFFF0000;   // bits 16..31 of every held word

struct PadWords {
    uint32_t held, changed;
};

class PadDecode : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/playfield.so");
        // The timer step: notes the pad words it finds, as the next routine to read them.
        h.stand_in(vibration_timer, [this](Host& host) {
            seen_at_step.push_back({host.read32(gv_pad1_held), host.read32(gv_pad1_changed)});
            seen_at_step.push_back({host.read32(gv_pad2_held), host.read32(gv_pad2_changed)});
        }, "actuator timer step");
    }
    void decode_frame(const PadBufFrame& p1, const PadBufFrame& p2 = PadBufFrame{}) {
        write_pad_buf(h, gv_pad_buf, p1);
        write_pad_buf(h, gv_pad_buf2, p2);
        h.call(pad_decode);
    }
    PadWords pad(int n) {
        const uint32_t base = n == 1 ? gv_pad1_held : gv_pad2_held;
        return {h.read32(base), h.read32(base + 4)};
    }
    psxhost::Recorded<PadWords> seen_at_step{"the pad words at each timer step"};
};

TEST_F(PadDecode, StickBytesSetDirectionBitsOnlyPastTheThresholds) {
    struct Case {
        uint8_t status, x, y;
        uint32_t directions;
    };
    const Case cases[] = {
        {0, 0x80, 0x80, 0},
        {0, 248, 248, 0},                      // the last values that set nothing
        {0, 8, 8, 0},
        {0, 249, 128, pad_right},
        {0, 255, 128, pad_right},
        {0, 7, 128, pad_left},
        {0, 0, 128, pad_left},
        {0, 128, 249, pad_down},
        {0, 128, 7, pad_up},
        {0, 255, 0, pad_right | pad_up},
        {0, 0, 255, pad_left | pad_down},
        {0xFF, 255, 0, 0},                     // no valid reply: the stick is not read
        {0xFF, 0, 255, 0},
        {0xFE, 255, 255, pad_right | pad_down},  // only 0xFF counts as no reply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << int(c.status) << " x " << int(c.x) << " y " << int(c.y));
        PadBufFrame f = pad_left_stick(c.x, c.y, button_cross);
        f.status = c.status;
        f.axes[0] = f.axes[1] = 0;             // the right stick never sets a bit
        decode_frame(f, f);
        for (int n : {1, 2}) {
            EXPECT_EQ(pad(n).held, high_ones | button_cross | c.directions) << "pad " << n;
        }
    }
}

TEST_F(PadDecode, ButtonsComeFromBytesTwoAndThreeActiveLow) {
    struct Case {
        uint8_t byte2, byte3;
        uint32_t held;
    };
    const Case cases[] = {
        {0xFF, 0xFF, high_ones},                        // nothing pressed
        {0x00, 0x00, 0xFFFFFFFF},                       // everything pressed
        {0xF7, 0xFF, high_ones | button_start},         // byte 2 gives bits 8..15
        {0xFF, 0xDF, high_ones | button_circle},        // byte 3 gives bits 0..7
        {0x0F, 0xFF, high_ones | 0xF000},               // the direction buttons, as from the stick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte2) << " " << int(c.byte3));
        decode_frame(PadBufFrame{});
        h.write8(gv_pad_buf + 2, c.byte2);
        h.write8(gv_pad_buf + 3, c.byte3);
        h.call(pad_decode);
        EXPECT_EQ(pad(1).held, c.held);
        EXPECT_EQ(pad(2).held, high_ones);
    }
}

TEST_F(PadDecode, ChangedWordsCompareWithThePreviousCall) {
    // Pad 1 presses cross, holds it, adds start through the stick's up bit, releases all;
    // pad 2 does the opposite. A new press is held AND changed for one frame only.
    struct Frame {
        PadBufFrame p1, p2;
        uint32_t new1, released1, new2, released2;
    };
    const Frame frames[] = {
        {pad_buttons(button_cross), pad_buttons(0), button_cross, 0, 0, 0},
        {pad_buttons(button_cross), pad_buttons(button_start), 0, 0, button_start, 0},
        {pad_left_stick(128, 0, button_cross), pad_buttons(button_start), pad_up, 0, 0, 0},
        {pad_buttons(0), pad_buttons(0), 0, button_cross | pad_up, 0, button_start},
        {pad_no_reply(pad_left_stick(0, 0)), pad_left_stick(0, 0), 0, 0, pad_left | pad_up, 0},
    };
    decode_frame(pad_buttons(0), pad_buttons(0));   // the previous frame: nothing pressed
    int i = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(i++);
        decode_frame(f.p1, f.p2);
        const PadWords p1 = pad(1), p2 = pad(2);
        EXPECT_EQ(p1.held & p1.changed, f.new1);
        EXPECT_EQ(~p1.held & p1.changed, f.released1);
        EXPECT_EQ(p2.held & p2.changed, f.new2);
        EXPECT_EQ(~p2.held & p2.changed, f.released2);
        EXPECT_EQ(p1.changed & high_ones, 0u);
        EXPECT_EQ(p2.changed & high_ones, 0u);
    }
}

TEST_F(PadDecode, FirstCallComparesWithWhateverTheHeldWordsHeld) {
    h.write32(gv_pad1_held, 0x12345678);
    h.write32(gv_pad2_held, 0);
    decode_frame(pad_buttons(button_circle), pad_buttons(0));
    EXPECT_EQ(pad(1).changed, 0x12345678u ^ (high_ones | button_circle));
    EXPECT_EQ(pad(2).changed, high_ones);
}

TEST_F(PadDecode, EachSlotIsPointedAtItsBufferAndTheTimerStepRunsLast) {
    h.write32(gv_slots + slot_rec::pad_buf, 0x80100000);
    h.write32(gv_slots + slot_rec::size + slot_rec::pad_buf, 0);
    h.set_reg(reg::s0, 0x5050);
    h.clear_records();
    decode_frame(pad_buttons(button_start), pad_left_stick(255, 128));
    EXPECT_EQ(h.read32(gv_slots + slot_rec::pad_buf), gv_pad_buf);
    EXPECT_EQ(h.read32(gv_slots + slot_rec::size + slot_rec::pad_buf), gv_pad_buf2);
    // Pad 2's buffer was read through the pointer just written.
    EXPECT_EQ(pad(2).held, high_ones | pad_right);

    ASSERT_EQ(h.call_sequence(), std::vector<uint32_t>{vibration_timer});
    ASSERT_EQ(seen_at_step.size(), 2u);
    EXPECT_EQ(seen_at_step[0].held, high_ones | button_start);
    EXPECT_EQ(seen_at_step[1].held, high_ones | pad_right);
    EXPECT_EQ(seen_at_step[1].changed, pad(2).changed);
    const CallRecord step = h.calls_to(vibration_timer).at(0);
    EXPECT_EQ(step.ra, decode_resume);
    EXPECT_EQ(step.sp, kDefaultStackTop - 24);
    EXPECT_EQ(h.read32(step.sp + 16), kReturnSentinel);   // ra saved in the frame
    // No write after the timer step; the frame is given back.
    for (const WriteRecord& w : h.writes()) EXPECT_LT(w.seq, step.seq);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
    EXPECT_EQ(h.reg(reg::s0), 0x5050u);
}

TEST_F(PadDecode, ReturnPointServesOnlyItsOwnBlock) {
    expect_body_entry(decode_resume, decode_resume, true);
    expect_body_entry(decode_resume, 0x80136120, false);   // pad 1's block: the plain routine's
    expect_body_entry(decode_resume, 0x80136244, false);
}

}  // namespace
