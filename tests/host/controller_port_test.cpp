// The controller port: frames exchanged byte by byte from the test side, with guest time
// passed by a counting loop of the test module between the bytes.
#include <gtest/gtest.h>

#include <vector>

#include "host/hardware/controller_port.h"
#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

constexpr uint32_t kCountLoop = 0x80120200;   // v0 = a0 after a0 passes of three cycles
constexpr uint32_t kData = 0x1F801040, kStat = 0x1F801044, kCtrl = 0x1F80104A;
using Bytes = std::vector<uint8_t>;

class ControllerPortTest : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_TEST_MODULE_DIR "/test_scheme.so");
        port = install_controller_port(h);
    }
    // One frame on a connector: each byte written, its reply read, then 1200 cycles (past the
    // acknowledge and its release) and the interrupt request cleared; then deselected.
    Recorded<uint8_t> frame(int connector, const Bytes& bytes) {
        psx_cpu_ctx& c = h.cpu();
        const uint32_t select = connector == 0 ? 0x1003 : 0x3003;
        c.write16(kCtrl, select);
        Recorded<uint8_t> replies{"the bytes the port replied"};
        for (uint8_t b : bytes) {
            c.write8(kData, b);
            replies.push_back(static_cast<uint8_t>(c.read8(kData)));
            h.call(kCountLoop, {400});
            c.write16(kCtrl, select | 0x10);
        }
        c.write16(kCtrl, 0);
        return replies;
    }
    std::shared_ptr<ControllerPort> port;
};

// A configurable pad through a whole configuration: every command's reply from the tables,
// the mode, map and list state it leaves, and the acknowledges (all bytes but the last).
TEST_F(ControllerPortTest, AnalogPadAnswersEveryCommandFromItsTables) {
    Controller& pad = port->pads[0];
    pad.kind = analog_pad();
    pad.mode = 1;
    pad.otherwise.pressed = 0x0810;
    pad.otherwise.axes = {0x10, 0x20, 0x30, 0x40};
    struct Case {
        Bytes sent, replies;
    };
    const Case cases[] = {
        {{0x01, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0x73, 0x5A, 0xEF, 0xF7, 0x10, 0x20, 0x30, 0x40}},
        {{0x01, 0x43, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},      // enter: answered as a poll
         {0xFF, 0x73, 0x5A, 0xEF, 0xF7, 0x10, 0x20, 0x30, 0x40}},
        {{0x01, 0x42, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0xEF, 0xF7, 0x10, 0x20, 0x30, 0x40}},
        {{0x01, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x03, 0x02, 0x01, 0x02, 0x02, 0x00}},
        {{0x01, 0x4C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00}},
        {{0x01, 0x4C, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00},      // past the mode table
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x46, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x01, 0x01, 0x01, 0x14}},
        {{0x01, 0x46, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00},      // past the actuators
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x47, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x07, 0x11, 0x12, 0x13}},
        {{0x01, 0x4B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      // bytes 3-6 of list 1, then 0
         {0xFF, 0xF3, 0x5A, 0x00, 0x14, 0x15, 0x16, 0x17, 0x00}},
        {{0x01, 0x4B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x47, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      // a list shorter than 3
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x02, 0x01, 0x02, 0x00}},
        {{0x01, 0x4D, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF},
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x44, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00},      // to mode 0
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0xFF, 0xF3, 0x5A, 0x03, 0x02, 0x00, 0x02, 0x02, 0x00}},
        {{0x01, 0x44, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00},      // no mode 2: stays
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      // leave
         {0xFF, 0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0x01, 0x42, 0x00, 0x00, 0x00}, {0xFF, 0x41, 0x5A, 0xEF, 0xF7}},
    };
    uint32_t acks = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "command " << std::hex << int(k.sent[1]));
        EXPECT_EQ(frame(0, k.sent), k.replies);
        acks += static_cast<uint32_t>(k.sent.size()) - 1;
        EXPECT_EQ(pad.acks, acks);
        EXPECT_EQ(pad.sent.back(), k.sent);
        EXPECT_EQ(pad.replied.back(), k.replies);
    }
    EXPECT_EQ(pad.mode, 0u);
    EXPECT_FALSE(pad.config);
    EXPECT_EQ(pad.act_map, (std::array<uint8_t, 6>{0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(h.irq_status() & 0x80, 0x80u);
}

// A pad without a configuration mode answers every command as a poll and stays out of it; the
// other connector and another address get 0xFF and no acknowledge.
TEST_F(ControllerPortTest, DigitalPadAndFramesNotItsOwn) {
    Controller& pad = port->pads[0];
    pad.otherwise.pressed = 0x0001;
    EXPECT_EQ(frame(0, {0x01, 0x43, 0x00, 0x01, 0x00}), (Bytes{0xFF, 0x41, 0x5A, 0xFE, 0xFF}));
    EXPECT_EQ(frame(0, {0x01, 0x45, 0x00, 0x00, 0x00}), (Bytes{0xFF, 0x41, 0x5A, 0xFE, 0xFF}));
    EXPECT_FALSE(pad.config);
    EXPECT_EQ(pad.acks, 8u);
    EXPECT_EQ(frame(0, {0x81, 0x42, 0x00}), (Bytes{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(pad.replied.back().empty());
    port->pads[1].otherwise.pressed = 0x0002;
    EXPECT_EQ(frame(1, {0x01, 0x42, 0x00, 0x00, 0x00}), (Bytes{0xFF, 0x41, 0x5A, 0xFD, 0xFF}));
    EXPECT_EQ(pad.acks, 8u);
    EXPECT_EQ(pad.sent.size(), 3u);
    EXPECT_EQ(port->pads[1].acks, 4u);
}

// The faults of a frame, scripted per selection: what is answered, how many bytes are
// acknowledged and whether the line is left active.
TEST_F(ControllerPortTest, ScriptedFaultsOfAFrame) {
    struct Case {
        const char* name;
        ControllerFrame f;
        Bytes replies;
        uint32_t acks;
        bool line_left;
    };
    auto with = [](auto set) {
        ControllerFrame f;
        set(f);
        return f;
    };
    const Bytes poll = {0x01, 0x42, 0x00, 0x00, 0x00};
    const Case cases[] = {
        {"plain", {}, {0xFF, 0x41, 0x5A, 0xFF, 0xFF}, 4, false},
        {"absent", with([](ControllerFrame& f) { f.absent = true; }), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, false},
        {"silent at 0", with([](ControllerFrame& f) { f.silent_from = 0; }), {0xFF, 0x41, 0x5A, 0xFF, 0xFF}, 0, false},
        {"silent at 3", with([](ControllerFrame& f) { f.silent_from = 3; }), {0xFF, 0x41, 0x5A, 0xFF, 0xFF}, 3, false},
        {"held at 2", with([](ControllerFrame& f) { f.held_from = 2; }), {0xFF, 0x41, 0x5A, 0xFF, 0xFF}, 4, true},
        {"third byte", with([](ControllerFrame& f) { f.third = 0x00; }), {0xFF, 0x41, 0x00, 0xFF, 0xFF}, 4, false},
        {"replies", with([](ControllerFrame& f) { f.replies = {0xFF, 0x12, 0x34}; }),
         {0xFF, 0x12, 0x34, 0xFF, 0xFF}, 2, false},
    };
    psx_cpu_ctx& c = h.cpu();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Controller& pad = port->pads[1];
        pad.frames = {k.f};
        const uint32_t before = pad.acks;
        c.write16(kCtrl, 0x3003);
        Bytes replies;
        for (uint8_t b : poll) {
            c.write8(kData, b);
            replies.push_back(static_cast<uint8_t>(c.read8(kData)));
            h.call(kCountLoop, {400});
        }
        EXPECT_EQ(replies, k.replies);
        EXPECT_EQ(pad.acks - before, k.acks);
        EXPECT_EQ((c.read16(kStat) & 0x80) != 0, k.line_left);
        c.write16(kCtrl, 0x40);   // reset: drops the line, leaves the request
        EXPECT_EQ(c.read16(kStat) & 0x280, k.acks != 0 ? 0x200u : 0u);
        c.write16(kCtrl, 0x10);
        EXPECT_EQ(c.read16(kStat) & 0x200, 0u);
    }
    EXPECT_EQ(port->resets, 7u);
}

// The acknowledge comes `ack_delay` units after its byte and stays `ack_hold` units; the
// request stays pending against bit 4 while the port says so.
TEST_F(ControllerPortTest, AcknowledgeTimingAndAStuckRequest) {
    Controller& pad = port->pads[0];
    pad.ack_delay = 100;
    pad.ack_hold = 50;
    psx_cpu_ctx& c = h.cpu();
    c.write16(kCtrl, 0x1003);
    const uint64_t t0 = h.cycles();
    c.write8(kData, 0x01);
    h.call(kCountLoop, {260});   // 780 cycles: before the acknowledge at 800
    EXPECT_LT(h.cycles() - t0, 800u);
    EXPECT_EQ(c.read16(kStat) & 0x280, 0u);
    h.call(kCountLoop, {20});
    EXPECT_EQ(c.read16(kStat) & 0x280, 0x280u);
    h.call(kCountLoop, {140});   // past 800 + 400
    EXPECT_EQ(c.read16(kStat) & 0x280, 0x200u) << "line released, request pending";
    port->irq_stuck = true;
    c.write16(kCtrl, 0x1013);
    EXPECT_EQ(c.read16(kStat) & 0x200, 0x200u);
    port->irq_stuck = false;
    c.write16(kCtrl, 0x1013);
    EXPECT_EQ(c.read16(kStat) & 0x200, 0u);
    EXPECT_EQ(c.read16(kCtrl), 0x1003u);
}

// A card on the same connector: frames to the card's address are the card's, frames to 0x01 the
// pad's; the card sees every byte written.
TEST_F(ControllerPortTest, ACardSharesThePort) {
    auto card = install_card_port(h);
    card->frames = {CardFrame{{0x00, 0x5A, 0x5D}}};
    port = install_controller_port(h, card);
    EXPECT_EQ(frame(0, {0x81, 0x52, 0x00}), (Bytes{0x00, 0x5A, 0x5D}));
    EXPECT_EQ(frame(0, {0x01, 0x42, 0x00, 0x00, 0x00}), (Bytes{0xFF, 0x41, 0x5A, 0xFF, 0xFF}));
    EXPECT_EQ(card->acks, 2u);
    EXPECT_EQ(port->pads[0].acks, 4u);
    EXPECT_EQ(card->sent, (std::vector<Bytes>{{0x81, 0x52, 0x00}, {0x01, 0x42, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(port->pads[0].replied, (std::vector<Bytes>{{}, {0xFF, 0x41, 0x5A, 0xFF, 0xFF}}));
}

// A script's waiting steps: the first waits for a guest word, the second for a routine's
// entry, which counts only once the frames before it have been answered; each releases its
// frames one per selection, then its `then` frame stands in for `otherwise`.
TEST_F(ControllerPortTest, ScriptStepsWaitForAWordAndForAnEntry) {
    constexpr uint32_t kWord = 0x80100000, kMarker = 0x80001000;
    h.stand_in_value(kMarker, 0, "marker");
    Controller& pad = port->pads[0];
    ControllerFrame cross, circle, start, up;
    cross.pressed = 0x0040;
    circle.pressed = 0x0020;
    start.pressed = 0x0800;
    up.pressed = 0x1000;
    pad.steps.push_back(when_word(kWord, 2, 0x00FF, 0x34, {cross, circle}, start));
    pad.steps.push_back(after_entry(kMarker, {up}));
    const Bytes poll = {0x01, 0x42, 0x00, 0x00, 0x00};
    auto buttons = [&] {
        const auto r = frame(0, poll);
        return static_cast<uint16_t>(~(r[3] | r[4] << 8));
    };
    EXPECT_EQ(buttons(), 0u) << "the word is not there yet";
    h.write32(kWord, 0xAB34);
    EXPECT_EQ(buttons(), 0x0040u);
    h.call(kMarker);                                      // before the second step comes up
    EXPECT_EQ(buttons(), 0x0020u);
    EXPECT_EQ(buttons(), 0x0800u) << "the first step's then-frame";
    EXPECT_EQ(buttons(), 0x0800u) << "an entry before the step came up does not count";
    h.call(kMarker);
    EXPECT_EQ(buttons(), 0x1000u);
    EXPECT_EQ(buttons(), 0x0800u);
    EXPECT_TRUE(pad.steps.empty());
}

}  // namespace
}  // namespace psxhost
