// Root-counter-2 time-outs: the pair in frontend (0x80142114 / 0x80142134) and its copy in
// region_main (0x8012C180 / 0x8012C1A0, words 0x80170E48 / 0x80170E4C), one table run in
// both modules; and the frontend's byte send 0x801421D4.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "guest/frontend/sio.h"
#include "host/testing/psxhost_gtest.h"
#include "host/standins/frontend_driver.h"

namespace {

using namespace psxhost;

struct Pair {
    const char* module;
    uint32_t arm, test, start, limit;
};
const Pair kPairs[] = {
    {"frontend", sio_timer_arm, sio_timer_test, sio_timer_start, sio_timer_limit},
    {"region_main", 0x8012C180, 0x8012C1A0, 0x80170E48, 0x80170E4C},
};

class Timeouts : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        h.load(PSX_MODULE_DIR "/region_main.so");
        // Root counter 2 as each case sets it.
        h.io_device(kRc2Count, 12, [this](uint32_t addr, unsigned) -> uint32_t {
            if (addr == kRc2Count) return count;
            if (addr == kRc2Mode) return mode;
            return target;
        }, nullptr);
    }
    uint32_t count = 0, mode = 0, target = 0;
};

TEST_F(Timeouts, ArmThenTestInBothModules) {
    struct Case {
        const char* name;
        uint32_t start, now, target, mode, limit, expired;
    };
    const std::vector<Case> cases = {
        {"no time passed, limit 0", 0x1234, 0x1234, 0, 0, 0, 1},
        {"no time passed, limit 1", 0x1234, 0x1234, 0, 0, 1, 0},
        {"eight counts a unit: 16 units", 0x100, 0x180, 0, 0, 16, 1},
        {"eight counts a unit: 17 not yet", 0x100, 0x180, 0, 0, 17, 0},
        {"wrapped at 0x10000: 4 units", 0xFFF0, 0x0010, 0, 0, 4, 1},
        {"wrapped at 0x10000: 5 not yet", 0xFFF0, 0x0010, 0, 0, 5, 0},
        {"mode bit 9: counts are units, 32", 0xFFF0, 0x0010, 0, 0x200, 32, 1},
        {"mode bit 9: 33 not yet", 0xFFF0, 0x0010, 0, 0x200, 33, 0},
        {"other mode bits scale", 0xFFF0, 0x0010, 0, 0x1FF, 5, 0},
        {"wrapped at the target", 0x7FF0, 0x0010, 0x8000, 0, 4, 1},
        {"wrapped at the target: 5 not yet", 0x7FF0, 0x0010, 0x8000, 0, 5, 0},
        {"a target short of the start: run out", 0xFFF0, 0x0010, 0x0100, 0, 0xFFFFFFF, 1},
        // 0x0110 - 0xFFF0 = 0xFFFF0120 unscaled: far past 60 as an unsigned count.
        {"mode bit 9, a target short of the start: run out", 0xFFF0, 0x0010, 0x0100, 0x200, 60, 1},
    };
    for (const Pair& p : kPairs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.module) + ": " + c.name);
            count = c.start;
            target = c.target;
            mode = c.mode;
            h.clear_records();
            EXPECT_EQ(h.call(p.arm, {c.limit}), c.start);
            EXPECT_EQ(h.read32(p.start), c.start);
            EXPECT_EQ(h.read32(p.limit), c.limit);
            ASSERT_EQ(h.writes().size(), 2u);
            EXPECT_EQ(h.writes()[0].norm, p.limit) << "the limit first";
            count = c.now;
            EXPECT_EQ(h.call(p.test), c.expired);
            EXPECT_EQ(h.writes().size(), 2u) << "the test writes nothing";
        }
    }
}

// The byte send, with the port registers scripted and root counter 2 counting.
class ByteSend : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/frontend.so");
        install_frontend_image(h);
        h.stand_in(sio_timer_test, [this](Host& host) {
            ++tests;
            host.ret(tests >= expire_after ? 1 : 0);
        }, "timer test");
    }
    std::vector<std::pair<uint32_t, uint32_t>> port_writes() {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const WriteRecord& w : h.writes_in(hw_joy_data, hw_joy_data + 16)) v.emplace_back(w.addr, w.value);
        return v;
    }
    uint32_t tests = 0, expire_after = 1000;
};

TEST_F(ByteSend, AnyOtherByteAcknowledgesArmsAndWaitsForTheLine) {
    struct Case {
        const char* name;
        std::vector<uint32_t> stat;     // JOY_STAT reads
        uint32_t expire_after;
        uint32_t v0, tests;
        bool acked;
    };
    const std::vector<Case> cases = {
        {"line already clear", {0x0}, 1000, 0x5C, 0, true},
        {"line drops after two tests", {0x80, 0x80, 0x80, 0x0}, 1000, 0x5C, 3, true},
        {"line held past the time-out", {0x80, 0x80, 0x80}, 2, static_cast<uint32_t>(-768 - 0x5C), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        tests = 0;
        expire_after = c.expire_after;
        h.script_io(hw_joy_data, {0x5C});
        h.script_io(hw_joy_stat, c.stat);
        h.set_irq_status(0xFF);
        EXPECT_EQ(h.call(sio_send_byte, {0x3C}), c.v0);
        EXPECT_EQ(tests, c.tests);
        EXPECT_EQ(h.read32(sio_last_rx), 0x5Cu);
        EXPECT_EQ(h.read32(sio_timer_limit), 60u);
        EXPECT_EQ(h.irq_status(), 0x7Fu);
        std::vector<std::pair<uint32_t, uint32_t>> want = {{hw_joy_data, 0x3C}};
        if (c.acked) want.push_back({hw_joy_ctrl, 0x10});
        EXPECT_EQ(port_writes(), want);
        EXPECT_GT(h.writes_in(kIrqStatus, kIrqStatus + 4).at(0).seq, h.writes_in(hw_joy_data, hw_joy_data + 1).at(0).seq);
    }
}

// The first byte waits for the transmitter and the guard time, then goes out alone.
TEST_F(ByteSend, FirstByteWaitsForTheTransmitterAndTheGuardTime) {
    h.write16(kRc2Mode, 0);                      // counts cycles from now
    h.write32(sio_timer_start, 0);
    h.write32(sio_timer_limit, 145);
    h.script_io(hw_joy_stat, {0x0, 0x0, 0x1});   // ready at the third look
    h.script_io(hw_joy_data, {0x33});
    h.set_irq_status(0xFF);
    h.clear_records();
    EXPECT_EQ(h.call(sio_send_byte, {~0x81u}), 0x33u);
    EXPECT_EQ(port_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{hw_joy_data, 0x81}}));
    EXPECT_GE(h.rc2_count() / 8, 145u) << "sent only once the guard time had passed";
    EXPECT_EQ(h.irq_status(), 0xFFu);
    EXPECT_TRUE(h.writes_in(sio_timer_start, sio_timer_start + 8).empty());
    EXPECT_EQ(tests, 0u);
}

// The guard-time wait computes the elapsed time as the test routine does, across a wrap of
// the counter at 0x10000 or at its target.
TEST_F(ByteSend, GuardTimeAcrossAWrapOfTheCounter) {
    struct Case {
        uint32_t start, target;
        std::vector<uint32_t> counts;
    };
    for (const Case& c : {Case{0xFFF0, 0, {0xFFF0, 0xFFFF, 0x0008}}, Case{0x7FF0, 0x8000, {0x7FF0, 0x0000, 0x0008}}}) {
        SCOPED_TRACE(c.target);
        auto counts = std::make_shared<std::vector<uint32_t>>(c.counts);
        auto reads = std::make_shared<size_t>(0);
        h.io_device(kRc2Count, 12, [c, counts, reads](uint32_t addr, unsigned) -> uint32_t {
            if (addr == kRc2Target) return c.target;
            if (addr == kRc2Mode) return 0;
            const size_t i = (*reads)++;
            return (*counts)[std::min(i, counts->size() - 1)];
        }, nullptr);
        h.write32(sio_timer_start, c.start);
        h.write32(sio_timer_limit, 3);   // 0x18 counts: reached at the last count
        h.script_io(hw_joy_stat, {0x1});
        h.clear_records();
        h.call(sio_send_byte, {~0x81u});
        EXPECT_EQ(*reads, c.counts.size()) << "sent at the first count past the guard time";
        EXPECT_EQ(port_writes(), (std::vector<std::pair<uint32_t, uint32_t>>{{hw_joy_data, 0x81}}));
    }
}

}  // namespace
