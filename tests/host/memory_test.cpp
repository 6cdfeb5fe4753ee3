// Guest memory of the reference host: the mirrors of main RAM, the scratchpad, the I/O
// range and the report of accesses outside them; the timing of its load slots.
#include <gtest/gtest.h>

#include "host/testing/psxhost_gtest.h"

namespace psxhost {
namespace {

const std::string kScheme = PSX_TEST_MODULE_DIR "/test_scheme.so";

using MemoryTest = HostTest;

TEST_F(MemoryTest, MainRamIsSeenAtAllThreeMirrors) {
    psx_cpu_ctx& c = h.cpu();
    const uint32_t bases[] = {0x00000000, 0x80000000, 0xA0000000};
    for (uint32_t written : bases) {
        c.write32(written + 0x1F00, 0x11223344 ^ written);
        for (uint32_t read : bases) {
            SCOPED_TRACE(testing::Message() << std::hex << "written at " << written << ", read at " << read);
            EXPECT_EQ(c.read32(read + 0x1F00), 0x11223344u ^ written);
            EXPECT_EQ(c.read16(read + 0x1F02), (0x1122u ^ (written >> 16)) & 0xFFFF);
            EXPECT_EQ(c.read8(read + 0x1F00), 0x44u);
        }
    }
    // The last byte of RAM is reachable; the word that would run past it is not.
    c.write8(0x801FFFFF, 0xAB);
    EXPECT_EQ(h.read8(0x001FFFFF), 0xABu);
}

TEST_F(MemoryTest, ScratchpadIsItsOwnKilobyte) {
    psx_cpu_ctx& c = h.cpu();
    c.write32(0x1F800000, 0xCAFEF00D);
    c.write16(0x1F8003FE, 0xBEEF);
    EXPECT_EQ(c.read32(0x1F800000), 0xCAFEF00Du);
    EXPECT_EQ(c.read16(0x1F8003FE), 0xBEEFu);
    EXPECT_EQ(h.read32(0x80000000), 0u);  // no alias of main RAM
    EXPECT_EQ(h.read32(0x00000000), 0u);
}

TEST_F(MemoryTest, AccessOutsideGuestMemoryIsAFault) {
    struct Case {
        uint32_t addr;
        unsigned width;
    };
    const Case cases[] = {
        {0x00200000, 4},  // just past main RAM
        {0x80200000, 1},  // just past each of its mirrors
        {0xA0200000, 2},
        {0x801FFFFE, 4},  // a word that runs past the end of main RAM
        {0xA01FFFFF, 2},
        {0x1F7FFFFF, 1},  // just below the scratchpad
        {0x1F800400, 1},  // just past the scratchpad
        {0x1F803000, 2},  // just past the I/O range
        {0x9F800000, 4},  // the scratchpad is only seen at 0x1F800000
        {0xBFC00000, 4},  // BIOS ROM is not guest memory here
    };
    psx_cpu_ctx& c = h.cpu();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.addr);
        char addr[16];
        std::snprintf(addr, sizeof addr, "%08X", k.addr);
        auto faults = faults_of([&] {
            const uint32_t v = k.width == 4 ? c.read32(k.addr) : k.width == 2 ? c.read16(k.addr) : c.read8(k.addr);
            EXPECT_EQ(v, 0u);
            if (k.width == 4) c.write32(k.addr, 1);
            else if (k.width == 2) c.write16(k.addr, 1);
            else c.write8(k.addr, 1);
        });
        ASSERT_EQ(faults.size(), 2u);
        EXPECT_NE(faults[0].find(addr), std::string::npos) << faults[0];
        EXPECT_NE(faults[1].find(addr), std::string::npos) << faults[1];
    }
    EXPECT_TRUE(h.writes().empty());
}

TEST_F(MemoryTest, TheLastUnitsOfEachWindowAreInside) {
    struct Case {
        uint32_t addr;
        unsigned width;
    };
    const Case cases[] = {
        {0x001FFFFC, 4}, {0x801FFFFC, 4}, {0xA01FFFFC, 4}, {0xA01FFFFE, 2}, {0x801FFFFF, 1},  // main RAM
        {0x1F8003FC, 4}, {0x1F8003FF, 1},                                                   // scratchpad
        {0x1F802FFC, 4}, {0x1F802FFF, 1},                                                   // I/O
    };
    psx_cpu_ctx& c = h.cpu();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.addr);
        const uint32_t v = 0x5A6B7C8D & (k.width == 4 ? 0xFFFFFFFFu : (1u << (8 * k.width)) - 1);
        auto faults = faults_of([&] {
            if (k.width == 4) c.write32(k.addr, v);
            else if (k.width == 2) c.write16(k.addr, v);
            else c.write8(k.addr, v);
            const uint32_t got = k.width == 4 ? c.read32(k.addr) : k.width == 2 ? c.read16(k.addr) : c.read8(k.addr);
            const bool io = k.addr - 0x1F801000u < 0x2000u;
            if (!io) {
                EXPECT_EQ(got, v);  // memory keeps it; I/O answers as its devices do
            }
        });
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

TEST_F(MemoryTest, OutOfRangeAccessOfATranslatedRoutineNamesTheRoutine) {
    h.load(kScheme);
    // 0x80120400: v0 = word at a0; word at a0 + 4 = a1; byte at a0 + 8 = a2.
    auto faults = faults_of([&] { h.call(0x80120400, {0x00300000, 1, 2}); });
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("guest read32 at 00300000"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("guest write32 of 00000001 at 00300004"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("guest write8 of 00000002 at 00300008"), std::string::npos) << faults[2];
    EXPECT_NE(faults[0].find("pc 80120400"), std::string::npos) << faults[0];
    EXPECT_TRUE(h.finished());
}

TEST_F(MemoryTest, IoReadsScriptedValuesThenTheLastWrite) {
    psx_cpu_ctx& c = h.cpu();
    EXPECT_EQ(c.read32(0x1F801060), 0u);
    c.write32(0x1F801060, 0xFFFFFFFE);
    h.script_io(0x1F801060, {0x80, 0x81});
    EXPECT_EQ(c.read32(0x1F801060), 0x80u);
    EXPECT_EQ(c.read32(0x1F801060), 0x81u);
    EXPECT_EQ(c.read32(0x1F801060), 0xFFFFFFFEu);
    c.write16(0x1F80104A, 0x12345);  // a halfword register keeps 16 bits
    EXPECT_EQ(c.read16(0x1F80104A), 0x2345u);

    ASSERT_EQ(h.writes().size(), 2u);
    EXPECT_EQ(h.writes()[0].addr, 0x1F801060u);
    EXPECT_EQ(h.writes()[0].value, 0xFFFFFFFEu);
    EXPECT_EQ(h.writes()[1].width, 2);
    EXPECT_EQ(h.writes()[1].value, 0x2345u);
}

TEST_F(MemoryTest, IoDeviceStandInReplacesTheDefault) {
    Recorded<std::pair<uint32_t, uint32_t>> sent{"the writes the device was sent"};
    h.io_device(
        0x1F801040, 16, [](uint32_t addr, unsigned) { return addr == 0x1F801044 ? 0x7u : 0x55u; },
        [&](uint32_t addr, unsigned, uint32_t v) { sent.emplace_back(addr, v); });
    psx_cpu_ctx& c = h.cpu();
    c.write8(0x1F801040, 0x81);
    EXPECT_EQ(c.read8(0x1F801040), 0x55u);
    EXPECT_EQ(c.read16(0x1F801044), 0x7u);
    EXPECT_EQ(c.read32(0x1F801050), 0u);  // outside the device: the default
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(0x1F801040u, 0x81u));
}

TEST_F(MemoryTest, WritesAreFoundInAnyMirror) {
    psx_cpu_ctx& c = h.cpu();
    c.write32(0x00010000, 1);
    c.write16(0xA0010006, 2);
    c.write8(0x80010009, 3);
    const auto w = h.writes_in(0x80010004, 0x80010008);  // [4, 8): only the halfword
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].addr, 0xA0010006u);
    EXPECT_EQ(w[0].norm, 0x80010006u);
    EXPECT_EQ(h.writes_in(0x00010000, 0x00010010).size(), 3u);
    EXPECT_LT(h.writes()[0].seq, h.writes()[1].seq);
}

// The load slots count the load's own cycle and give the loaded register one instruction
// of overlap credit for main RAM and none for other memory. 0x80120400 is lw v0; sw a1;
// sb a2; jr ra; nop: the sb (which does not name v0) overlaps the load when it read RAM.
TEST_F(MemoryTest, LoadCreditIsOneInstructionForMainRamOnly) {
    h.load(kScheme);
    struct Case {
        uint32_t addr;
        uint64_t cycles;
    };
    const Case cases[] = {{0x80010000, 4}, {0x1F800000, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.addr);
        const uint64_t before = h.cycles();
        h.call(0x80120400, {k.addr, 0, 0});
        EXPECT_EQ(h.cycles() - before, k.cycles);
    }
    // The slot leaves the credit pending for the loaded register, to be committed by the
    // next instruction's timing step.
    psx_cpu_ctx& c = h.cpu();
    const psx_host_callbacks& t = h.callbacks();
    for (const Case& k : cases) {
        c.pend_load_reg = PSX_NO_LOAD_REG;
        c.slack_reg = 9;
        t.load32(&c, k.addr, 5, 1u << 4);
        EXPECT_EQ(c.pend_load_reg, 5);
        EXPECT_EQ(c.pend_load_slack, k.addr == 0x80010000 ? 1u : 0u);
        EXPECT_EQ(c.slack_reg, 0);
    }
}

// The store routine at 0x80110200 (sw a1 at a0, sh at a0 + 4, sb at a0 + 6, swr / swl of the
// word at a0 + 9) with a buffer that is not word aligned: the processor refuses the word
// store, so nothing of it is carried out, neither is anything stored after it, and the run
// ends naming the address and the store's pc. Byte stores and the unaligned-word pair never
// are refused.
TEST_F(MemoryTest, UnalignedHalfwordOrWordStoreEndsTheRunAsAnAddressError) {
    h.load(kScheme);
    struct Case {
        uint32_t buffer;
        bool refused;
    };
    const Case cases[] = {
        {0x80001000, false},   // aligned: every store carried out
        {0x80001002, true},    // a halfword boundary is no word boundary
        {0x80001001, true},
        {0x80001003, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.buffer);
        h.fill(k.buffer, 16, 0xEE);
        h.clear_records();
        const size_t before = h.address_errors().size();
        h.expect_address_errors(true);
        h.call(0x80110200, {k.buffer, 0x11223344});
        h.expect_address_errors(false);
        EXPECT_EQ(h.stopped(), k.refused);
        if (!k.refused) {
            EXPECT_EQ(h.address_errors().size(), before);
            EXPECT_EQ(h.read32(k.buffer), 0x11223344u);
            EXPECT_EQ(h.read16(k.buffer + 4), 0x3344u);
            continue;
        }
        ASSERT_EQ(h.address_errors().size(), before + 1);
        const AddressError& e = h.address_errors().back();
        EXPECT_EQ(e.addr, k.buffer);
        EXPECT_EQ(e.width, 4u);
        EXPECT_EQ(e.value, 0x11223344u);
        EXPECT_EQ(e.pc, 0x80110200u) << "the pc of the refused store";
        EXPECT_EQ(e.routine, 0x80110200u);
        EXPECT_NE(h.stop_reason().find("80110200"), std::string::npos) << h.stop_reason();
        EXPECT_EQ(h.read_bytes(k.buffer, 16), std::vector<uint8_t>(16, 0xEE)) << "nothing stored";
        EXPECT_TRUE(h.writes().empty());
    }
}

// An address error the test does not expect fails it, as every other host fault does.
TEST_F(MemoryTest, UnexpectedAddressErrorIsAFault) {
    h.load(kScheme);
    const auto faults = faults_of([&] { h.call(0x80110200, {0x80001006, 0}); });
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("address error"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("80001006"), std::string::npos) << faults[0];
    // The next run starts afresh: its stores are carried out.
    h.call(0x80110200, {0x80001000, 0x55});
    EXPECT_EQ(h.read32(0x80001000), 0x55u);
}

}  // namespace
}  // namespace psxhost
