// The frame end (0x80113434 / 0x80113438): the hand-over wait, the buffer flip with the new
// frame's 2D table and packet area, the actuator bytes spent, and the decode of both ports'
// receive buffers into held and newly pressed words.
#include <gtest/gtest.h>

#include "guest/region/gpu.h"
#include "pads_fixture.h"

namespace pads_test {
namespace {

class FrameEnd : public PadsHost {};

// What a port's reply decodes to: only a ready port (gv_pad_state 2) with an analog reply
// (status 0, type nibble 7) gives buttons; any other reply gives 0 and puts its axes at rest.
TEST_F(FrameEnd, OnlyAReadyPortWithAnAnalogReplyGivesButtons) {
    struct Case {
        const char* what;
        int16_t state;
        uint8_t status, type;
        uint16_t pressed;
        uint32_t held;
        bool at_rest;
    };
    const Case cases[] = {
        {"nothing pressed: bits 16-31 alone", 2, 0, 0x73, 0, 0xFFFF0000, false},
        {"Start and Cross", 2, 0, 0x73, 0x0840, 0xFFFF0840, false},
        {"the type's low nibble is not looked at", 2, 0, 0x79, 0x0001, 0xFFFF0001, false},
        {"a digital reply (type 4)", 2, 0, 0x41, 0x0800, 0, true},
        {"a failed reply", 2, 0xFF, 0x73, 0x0800, 0, true},
        {"parameters taken, not yet ready", 1, 0, 0x73, 0x0800, 0, true},
        {"not set up", 0, 0, 0x73, 0x0800, 0, true},
    };
    const std::array<uint8_t, 4> axes = {0x10, 0x20, 0x30, 0x40}, rest = {0x80, 0x80, 0x80, 0x80};
    for (uint32_t p = 0; p < 2; ++p) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << p + 1 << ": " << c.what);
            h.write16(gv_pad_state + 2 * p, static_cast<uint16_t>(c.state));
            h.write16(gv_pad_state + 2 * (1 - p), 0);
            h.write32(gv_pad_held_port + 4 * p, 0);
            put_reply(p, Reply{c.status, c.type, c.pressed, axes});
            const auto [held, pressed] = frame_end(0);
            EXPECT_EQ(h.read32(gv_pad_held_port + 4 * p), c.held);
            EXPECT_EQ(h.read32(gv_pad_pressed_port + 4 * p), c.held) << "nothing was held before";
            EXPECT_EQ(h.read32(gv_pad_held_port + 4 * (1 - p)), 0u);
            EXPECT_EQ(held, c.held);
            EXPECT_EQ(pressed, c.held);
            EXPECT_EQ(h.read32(gv_pad_held), c.held);
            EXPECT_EQ(h.read32(gv_pad_pressed), c.held);
            EXPECT_EQ(this->axes(p), c.at_rest ? rest : axes);
        }
    }
}

// The left stick's directions, with the switch on (its low 16 bits): below 32 left / up,
// from 225 on right / down; the stick at rest and the switch off give none.
TEST_F(FrameEnd, TheLeftStickSetsDirectionsPastItsThresholds) {
    struct Case {
        uint8_t x, y;
        uint32_t a0, dirs;
    };
    const Case cases[] = {
        {31, 128, 1, btn_left},   {32, 128, 1, 0},       {224, 128, 1, 0},         {225, 128, 1, btn_right},
        {128, 31, 1, btn_up},     {128, 32, 1, 0},       {128, 224, 1, 0},         {128, 225, 1, btn_down},
        {0, 255, 1, btn_left | btn_down},                {255, 0, 1, btn_right | btn_up},
        {128, 128, 1, 0},         {0, 255, 0, 0},        {0, 255, 0x10000, 0},     {0, 255, 0x8000, btn_left | btn_down},
    };
    for (uint32_t p = 0; p < 2; ++p) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << p + 1 << " x " << int{c.x} << " y " << int{c.y} << " a0 " << c.a0);
            h.write16(gv_pad_state + 2 * p, pad_ready);
            h.write32(gv_pad_held_port + 4 * p, 0);
            put_reply(p, Reply{0, 0x73, 0x0020, {0x80, 0x80, c.x, c.y}});
            frame_end(c.a0);
            EXPECT_EQ(h.read32(gv_pad_held_port + 4 * p), 0xFFFF0020 | c.dirs);
        }
    }
}

// A button held over frames is newly pressed in its first frame only; the two ports' words
// are joined.
TEST_F(FrameEnd, APressCountsInTheFirstFrameOnly) {
    h.write16(gv_pad_state, pad_ready);
    h.write16(gv_pad_state + 2, pad_ready);
    struct Frame {
        uint16_t port1, port2;
        uint32_t held, pressed;
    };
    const Frame frames[] = {
        {0, 0, 0xFFFF0000, 0xFFFF0000},            // the first frame after the ports became ready
        {0x0040, 0, 0xFFFF0040, 0x0040},
        {0x0040, 0x1000, 0xFFFF1040, 0x1000},
        {0x0040, 0x1000, 0xFFFF1040, 0},
        {0, 0x1800, 0xFFFF1800, 0x0800},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        put_reply(0, Reply{0, 0x73, frames[i].port1});
        put_reply(1, Reply{0, 0x73, frames[i].port2});
        const auto [held, pressed] = frame_end();
        EXPECT_EQ(held, frames[i].held);
        EXPECT_EQ(pressed, frames[i].pressed);
        EXPECT_EQ(h.read32(gv_pad_pressed), frames[i].pressed);
        EXPECT_EQ(h.read32(gv_pad_pressed_port), frames[i].pressed & (0xFFFF0000 | frames[i].port1));
        EXPECT_EQ(h.read32(gv_pad_pressed_port + 4), frames[i].pressed & (0xFFFF0000 | frames[i].port2));
    }
}

// The hand-over: bits 0 and 2 set, one wait per vertical blank while bit 2 stays set, then the
// poll, the flip (gv_buffer, then the 3D table A, the 2D table, the 3D table B), the new 2D
// table cleared, the packet cursor reset, bits 0 and 2 cleared with the others kept, and the
// actuator bytes +2 and +3 of both records spent.
TEST_F(FrameEnd, HandsTheFrameOverAndPreparesTheNext) {
    struct Case {
        uint16_t buffer;
        int callback_after;
    };
    const Case cases[] = {{0, 1}, {1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "buffer " << c.buffer << ", taken at wait " << c.callback_after);
        const uint32_t b = c.buffer ^ 1u;
        h.write16(gv_buffer, c.buffer);
        h.write16(gv_frame_flags, 0x8A);                    // the music bit, the blink bit, bit 7
        h.write32(gv_packet_ptr, 0x80136000);
        h.fill(0x80147028 + 64 * b, 64, 0xEE);
        for (uint32_t p = 0; p < 2; ++p)
            for (uint32_t i = 0; i < 8; ++i) h.write8(act(p) + i, 0xA0 + i);
        callback_after = c.callback_after;
        h.clear_records();
        frame_end();
        EXPECT_EQ(flags_at_wait, std::vector<uint32_t>(c.callback_after, 0x8F));
        EXPECT_EQ(h.read16(gv_frame_flags), 0x8Au);
        EXPECT_EQ(h.read16(gv_buffer), b);
        EXPECT_EQ(h.read32(gv_ot3d_a), 0x801473F8 + 8192 * b);
        EXPECT_EQ(h.read32(gv_ot2d), 0x80147028 + 64 * b);
        EXPECT_EQ(h.read32(gv_ot3d_b), 0x801483F8 + 8192 * b);
        EXPECT_EQ(h.read32(gv_packet_ptr), gv_packet_area + packet_area_size * b);
        for (uint32_t e = 0; e < 15; ++e) EXPECT_EQ(h.read32(0x80147028 + 64 * b + 4 * e) & 0xFFFFFF, (0x80147028 + 64 * b + 4 * e + 4) & 0xFFFFFF);
        const auto seq = h.call_sequence();
        std::vector<uint32_t> expected(c.callback_after, rg_frame_sync);
        for (uint32_t pc : {rg_pad_poll, rg_port_state, rg_port_state, rg_ot_clear, rg_packet_reset}) expected.push_back(pc);
        EXPECT_EQ(seq, expected);
        EXPECT_EQ(h.calls_to(rg_ot_clear)[0].a[0], 0x80147028 + 64 * b);
        EXPECT_EQ(h.calls_to(rg_ot_clear)[0].a[1], 16u);
        EXPECT_EQ(h.calls_to(rg_frame_sync)[0].a[0], 0u);
        std::vector<uint32_t> order;
        for (const psxhost::WriteRecord& w : h.writes_in(gv_ot2d, gv_buffer + 2))
            if (w.addr != gv_pad_pressed) order.push_back(w.addr);
        EXPECT_EQ(order, (std::vector<uint32_t>{gv_buffer, gv_ot3d_a, gv_ot2d, gv_ot3d_b}));
        for (uint32_t p = 0; p < 2; ++p) {
            EXPECT_EQ(h.read_bytes(act(p), 8), (std::vector<uint8_t>{0xA0, 0xA1, 0, 0, 0xA4, 0xA5, 0xA6, 0xA7}));
        }
    }
}

}  // namespace
}  // namespace pads_test
