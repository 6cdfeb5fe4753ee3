// The region program's console line output: the put-char (0x80118F34), the flush
// (0x80119030), the put-char with flush (0x8011906C) and the bios_write stub (0x80119194),
// run in the reference host: the line buffer, its count and the column they keep, and
// the writes that reach the kernel for file 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guest/region/console.h"
#include "host/hardware/kernel.h"
#include "host/testing/psxhost_gtest.h"
#include "region_image.h"

namespace {

using namespace psxhost;
using namespace region;

class RegionConsole : public HostTest {
protected:
    void SetUp() override {
        h.load(PSX_MODULE_DIR "/region_main.so");
        region_image::install_region_image(h);
        kernel = install_kernel(h);
    }
    // The console as a test starts it: `waiting` bytes 'w' in the buffer, the column.
    void start(uint32_t column, uint32_t waiting = 0) {
        h.write32(gv_console_column, column);
        h.write32(gv_console_count, waiting);
        for (uint32_t i = 0; i < waiting; ++i) h.write8(gv_console_buf + i, 'w');
        kernel->console.clear();
        kernel->writes.clear();
    }
    uint32_t column() { return h.read32(gv_console_column); }
    std::string buffered() {
        const uint32_t n = h.read32(gv_console_count);
        std::string s;
        for (uint32_t i = 0; i < n; ++i) s += static_cast<char>(h.read8(gv_console_buf + i));
        return s;
    }

    std::shared_ptr<KernelRecord> kernel;
};

TEST_F(RegionConsole, PutCharBuffersExpandsTabsAndPrecedesNewlineWithReturn) {
    struct Case {
        const char* what;
        uint32_t column, waiting;
        std::vector<uint32_t> chars;
        std::string buffered;
        uint32_t column_after;
        std::string written;
        std::vector<uint32_t> writes;
    };
    const std::string forty(40, 'a');
    std::vector<uint32_t> forty_chars(forty.begin(), forty.end());
    const Case cases[] = {
        {"printable", 0, 0, {'A', '1', '.', 'z'}, "A1.z", 4, "", {}},
        {"space advances", 2, 0, {' '}, " ", 3, "", {}},
        {"control and high bytes do not", 3, 0, {'\r', 0x01, 0xA9}, "\r\x01\xA9", 3, "", {}},
        {"only the low byte", 0, 0, {0x141}, "A", 1, "", {}},
        {"newline", 5, 0, {'\n'}, "\r\n", 0, "", {}},
        {"tab at column 0", 0, 0, {'\t'}, "        ", 8, "", {}},
        {"tab at column 5", 5, 0, {'\t'}, "   ", 8, "", {}},
        {"tab at column 7", 7, 0, {'\t'}, " ", 8, "", {}},
        {"tab at column 8", 8, 0, {'\t'}, "        ", 16, "", {}},
        {"tab by its low byte", 0, 0, {0x309}, "        ", 8, "", {}},
        {"40 characters", 0, 0, forty_chars, std::string(8, 'a'), 40, std::string(32, 'a'), {32}},
        {"31 waiting: the 32nd fills the buffer", 0, 31, {'b'}, std::string(31, 'w') + "b", 1, "", {}},
        {"32 waiting: the next one starts a new buffer", 0, 32, {'b'}, "b", 1, std::string(32, 'w'), {32}},
        {"a tab over a full buffer", 6, 31, {'\t'}, " ", 8, std::string(31, 'w') + " ", {32}},
        {"a newline over a full buffer", 0, 32, {'\n'}, "\r\n", 0, std::string(32, 'w'), {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.column, c.waiting);
        for (uint32_t ch : c.chars) h.call(rg_put_char, {ch});
        EXPECT_EQ(buffered(), c.buffered);
        EXPECT_EQ(column(), c.column_after);
        EXPECT_EQ(kernel->console, c.written);
        EXPECT_EQ(kernel->writes, c.writes);
    }
}

TEST_F(RegionConsole, FlushWritesWhatWaitsToFileOne) {
    struct Case {
        uint32_t waiting;
        std::vector<uint32_t> writes;
    };
    const Case cases[] = {{0, {}}, {1, {1}}, {5, {5}}, {32, {32}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waiting);
        start(9, c.waiting);
        h.clear_records();
        h.start(rg_console_flush);
        h.set_reg(reg::v0, 0x1234);
        h.run();
        EXPECT_EQ(kernel->writes, c.writes);
        EXPECT_EQ(kernel->console, std::string(c.waiting, 'w'));
        EXPECT_EQ(h.read32(gv_console_count), 0u);
        EXPECT_EQ(column(), 9u) << "the column stays";
        EXPECT_EQ(h.reg(reg::v0), c.waiting == 0 ? 0x1234u : c.waiting) << "the kernel's answer, if asked";
        if (c.waiting == 0) {
            EXPECT_TRUE(h.calls_to(rg_bios_write).empty());
        } else {
            expect_calls(h.calls_to(rg_bios_write), {{rg_bios_write, {1, gv_console_buf, c.waiting}}});
        }
    }
}

TEST_F(RegionConsole, PutCharWithFlushWritesAtOnceOnEveryPath) {
    struct Case {
        const char* what;
        uint32_t column, waiting, ch;
        std::string written;
        std::vector<uint32_t> writes;
        uint32_t column_after;
    };
    const Case cases[] = {
        {"printable", 0, 0, 'a', "a", {1}, 1},
        {"newline", 4, 0, '\n', "\r\n", {2}, 0},
        {"tab", 5, 0, '\t', "   ", {3}, 8},
        {"with bytes waiting", 0, 3, 'b', "wwwb", {4}, 1},
        {"over a full buffer", 0, 32, 'b', std::string(32, 'w') + "b", {32, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.column, c.waiting);
        h.clear_records();
        h.call(rg_put_char_flush, {c.ch});
        EXPECT_EQ(kernel->console, c.written);
        EXPECT_EQ(kernel->writes, c.writes);
        EXPECT_EQ(h.read32(gv_console_count), 0u);
        EXPECT_EQ(column(), c.column_after);
    }
    // Its carriage return and spaces go through the put-char.
    start(5);
    h.clear_records();
    h.call(rg_put_char_flush, {'\t'});
    EXPECT_EQ(h.calls_to(rg_put_char).size(), 3u);
}

TEST_F(RegionConsole, PutCharKeepsS0AndItsFrame) {
    h.start(rg_put_char, {'\t'});
    h.set_reg(reg::s0, 0x5A5A);
    h.run();
    EXPECT_EQ(h.reg(reg::s0), 0x5A5Au);
    EXPECT_EQ(h.reg(reg::sp), kDefaultStackTop);
}

// The stub reaches the kernel's B-table function 0x35 with the caller's arguments and
// returns to the caller's ra.
TEST_F(RegionConsole, WriteStubCallsTheKernel) {
    h.write_string(0x80160000, "hello");
    EXPECT_EQ(h.call(rg_bios_write, {1, 0x80160000, 5}), 5u);
    EXPECT_EQ(kernel->console, "hello");
    EXPECT_EQ(h.reg(reg::t1), 0x35u);
    EXPECT_EQ(h.reg(reg::t2), 0xB0u);
}

}  // namespace
